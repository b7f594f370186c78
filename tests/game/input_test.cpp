// Game input: key codes to bits, the latch, the synthetic hold, the stylus tap states, the area
// tests with their edges, and the softkeys.
#include "game/input.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/game/sounds_heard.h"

namespace {

class InputTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        nextFrame();  // the first state's activation frame, which clears input
    }
    void press(int32_t code) { javax_microedition_lcdui_Canvas::tableOf(game()).keyPressed(game(), code); }
    void release(int32_t code) { javax_microedition_lcdui_Canvas::tableOf(game()).keyReleased(game(), code); }
    void stylus(int32_t state, int32_t x, int32_t y) {
        auto& table = javax_microedition_lcdui_Canvas::tableOf(game());
        if (state == POINTER_PRESSED) {
            table.pointerPressed(game(), x, y);
        } else if (state == POINTER_RELEASED) {
            table.pointerReleased(game(), x, y);
        } else {
            table.pointerDragged(game(), x, y);
        }
    }
    void nextFrame() {
        m_clock.advance(40);
        paintFrame();
    }
};

TEST_F(InputTest, KeyCodesToBits) {
    const struct {
        int32_t code;
        int32_t bit;
    } keys[] = {
        {1, KEY_UP},     {19, KEY_UP},    {33, KEY_UP},    {2, KEY_LEFT},   {21, KEY_LEFT},  {29, KEY_LEFT},
        {20, KEY_DOWN},  {52, KEY_DOWN},  {5, KEY_RIGHT},  {22, KEY_RIGHT}, {34, KEY_RIGHT}, {7, KEY_RIGHT_SOFTKEY},
        {-7, KEY_RIGHT_SOFTKEY}, {6, KEY_LEFT_SOFTKEY}, {-6, KEY_LEFT_SOFTKEY}, {8, KEY_SELECT}, {23, KEY_SELECT},
        {66, KEY_SELECT}, {-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}, {-5, 0}, {0, 0}, {53, 0}, {65, 0},
    };
    for (const auto& key : keys) {
        EXPECT_EQ(Game::keyCodeToBit(key.code), key.bit) << key.code;
    }
}

TEST_F(InputTest, APressAndReleaseBetweenFramesShowInOneFrame) {
    press(23);
    release(23);
    nextFrame();
    EXPECT_TRUE(Game::isKeyPressed(KEY_SELECT));
    EXPECT_EQ(statics.keysReleased, KEY_SELECT);
    EXPECT_FALSE(Game::isKeyHeld(KEY_SELECT));
    nextFrame();
    EXPECT_FALSE(Game::isAnyKeyPressed());
    EXPECT_EQ(statics.keysReleased, 0) << "a release shows in one frame only";

    press(8);
    nextFrame();
    nextFrame();
    EXPECT_FALSE(Game::isKeyPressed(KEY_SELECT));
    EXPECT_TRUE(Game::isKeyHeld(KEY_SELECT));
}

TEST_F(InputTest, SyntheticHoldByStateAndMode) {
    struct Case {
        int32_t state;
        int32_t toolViewMode;
        int8_t focusChainMode;
        int32_t location;
        int32_t code;
        int32_t frames;  // 0: no hold
    };
    const Case cases[] = {
        {STATE_LOCATION_VIEW, 0, 0, 2, 19, 5},  {STATE_TEXT_SCROLLER, 0, 0, 2, 22, 5},
        {STATE_SLIDER, 0, 0, 2, 20, 8},         {STATE_TOOL_VIEW, 1, 0, 2, 21, 10},
        {STATE_TOOL_VIEW, 2, 0, 2, 21, 15},     {STATE_TOOL_VIEW, 4, 0, 2, 21, 15},
        {STATE_TOOL_VIEW, 3, 0, 2, 21, 8},      {STATE_FOCUS_VIEW, 0, 0, 2, 19, 5},
        {STATE_FOCUS_VIEW, 0, 1, 2, 19, 0},     {STATE_LOCATION_VIEW, 0, 0, 1, 19, 0},
        {STATE_LOCATION_VIEW, 0, 0, 2, 23, 0},  {STATE_MAIN_MENU, 0, 0, 2, 19, 0},
        {STATE_LOCATION_VIEW, 0, 0, 2, 18, 0},  // Alt, just below the arrows' codes
    };
    for (const Case& c : cases) {
        switchToState(c.state);
        Game::clearInput();
        statics.keyHoldCode = -1;
        statics.toolViewMode = c.toolViewMode;
        statics.focusChainMode = c.focusChainMode;
        statics.currentLocation = c.location;
        press(c.code);
        EXPECT_EQ(statics.keyHoldFrames, c.frames) << "state " << c.state << " mode " << c.toolViewMode;
        EXPECT_EQ(statics.keyHoldCode, c.frames > 0 ? c.code : -1) << "state " << c.state;
        EXPECT_EQ(statics.lastKeyCode, c.code);
    }
}

TEST_F(InputTest, AHeldKeyShowsOnItsFramesThenReleasesOnce) {
    switchToState(STATE_LOCATION_VIEW);
    statics.currentLocation = 2;
    nextFrame();  // activation
    Game::clearInput();
    statics.keyHoldCode = -1;
    press(19);
    release(19);  // the real key-up does not end the hold
    for (int frame = 0; frame < 5; ++frame) {
        nextFrame();
        EXPECT_TRUE(Game::isKeyPressed(KEY_UP)) << frame;
    }
    nextFrame();
    EXPECT_FALSE(Game::isKeyPressed(KEY_UP));
    EXPECT_EQ(statics.keysReleased, KEY_UP);
    EXPECT_EQ(statics.keyHoldCode, -1);
}

TEST_F(InputTest, DoubleTapWithin500Milliseconds) {
    struct Case {
        uint32_t gap;
        int32_t afterSecondPress;
        int32_t afterSecondRelease;
    };
    const Case cases[] = {{500, 3, 4}, {501, 1, 2}};
    for (const Case& c : cases) {
        Game::clearTapState();
        stylus(POINTER_PRESSED, 100, 200);
        EXPECT_EQ(statics.tapState, 1);
        stylus(POINTER_RELEASED, 100, 200);
        EXPECT_EQ(statics.tapState, 2);
        m_clock.advance(c.gap);
        stylus(POINTER_PRESSED, 110, 210);
        EXPECT_EQ(statics.tapState, c.afterSecondPress) << c.gap;
        stylus(POINTER_RELEASED, 110, 210);
        EXPECT_EQ(statics.tapState, c.afterSecondRelease) << c.gap;
        if (c.afterSecondPress == 3) {
            EXPECT_EQ(statics.doubleTapX, 110);
            EXPECT_EQ(statics.doubleTapY, 210);
            // A third press starts again.
            m_clock.advance(10);
            stylus(POINTER_PRESSED, 100, 200);
            EXPECT_EQ(statics.tapState, 1);
        }
        m_clock.advance(1000);
    }
}

TEST_F(InputTest, AreaEdges) {
    // The game rectangle (100, 200, 50, 40) covers screen x 240..280 and screen y 100..150.
    m_clock.advance(1000);
    struct Case {
        int32_t x, y;
        bool pressedInside;  // isPointerInArea: strictly inside
        bool tapped;         // isAreaTapped: edges included
    };
    const Case cases[] = {
        {260, 125, true, true},   {240, 125, false, true}, {280, 125, false, true},  {260, 100, false, true},
        {260, 150, false, true},  {240, 100, false, true}, {239, 125, false, false}, {281, 125, false, false},
        {260, 99, false, false},  {260, 151, false, false},
    };
    for (const Case& c : cases) {
        stylus(POINTER_PRESSED, c.x, c.y);
        EXPECT_EQ(Game::isPointerInArea(100, 200, 50, 40), c.pressedInside) << c.x << ", " << c.y;
        EXPECT_FALSE(Game::isPointerDraggedInArea(100, 200, 50, 40));
        stylus(POINTER_DRAGGED, c.x, c.y);
        EXPECT_EQ(Game::isPointerDraggedInArea(100, 200, 50, 40), c.pressedInside) << c.x << ", " << c.y;
        stylus(POINTER_RELEASED, c.x, c.y);
        EXPECT_FALSE(Game::isPointerInArea(100, 200, 50, 40));
        EXPECT_EQ(Game::isAreaTapped(100, 200, 50, 40, false), c.tapped) << c.x << ", " << c.y;
        m_clock.advance(200);
    }
    // An area of no width or height is never tapped; one a pixel wide or high is, on its edge.
    stylus(POINTER_RELEASED, 260, 125);  // game (125, 220)
    const struct {
        int32_t x, y, w, h;
        bool tapped;
    } sizes[] = {{100, 200, 0, 40, false}, {100, 200, 50, 0, false}, {125, 200, 1, 40, true}, {100, 220, 50, 1, true}};
    for (const auto& a : sizes) {
        EXPECT_EQ(Game::isAreaTapped(a.x, a.y, a.w, a.h, false), a.tapped) << a.w << " x " << a.h;
    }
}

TEST_F(InputTest, OneReleaseAnswersOneTestAndTapsNeed100Milliseconds) {
    m_clock.advance(1000);
    stylus(POINTER_RELEASED, 260, 125);
    EXPECT_TRUE(Game::isAreaTapped(100, 200, 50, 40));
    EXPECT_FALSE(Game::isAreaTapped(100, 200, 50, 40));
    EXPECT_EQ(statics.pointerState, POINTER_NONE);
    EXPECT_EQ((std::vector<int32_t>{statics.pointerX, statics.pointerY}), (std::vector<int32_t>{-1, -1}))
        << "the used release is at no point";

    m_clock.advance(99);
    stylus(POINTER_RELEASED, 260, 125);
    EXPECT_FALSE(Game::isAreaTapped(100, 200, 50, 40));
    m_clock.advance(1);
    EXPECT_TRUE(Game::isAreaTapped(100, 200, 50, 40));
}

// A release ends the hold it began with: when the screen on top changed while the stylus was down
// (a tool held while its find opens a popup), the release is no tap of the new screen; the next
// press and release are.
TEST_F(InputTest, AReleaseIsNoTapOfAScreenThatCameWhileTheStylusWasDown) {
    m_clock.advance(1000);
    for (const int32_t held : {POINTER_PRESSED, POINTER_DRAGGED}) {
        SCOPED_TRACE(held);
        stylus(POINTER_PRESSED, 260, 125);
        if (held == POINTER_DRAGGED) {
            stylus(POINTER_DRAGGED, 262, 127);
        }
        Game::clearPointerHistory();  // a push, pop or switch of the state on top
        stylus(POINTER_RELEASED, 260, 125);
        EXPECT_FALSE(Game::isAreaTapped(100, 200, 50, 40)) << "the release that ends the hold";
        stylus(POINTER_PRESSED, 260, 125);
        stylus(POINTER_RELEASED, 260, 125);
        EXPECT_TRUE(Game::isAreaTapped(100, 200, 50, 40)) << "a tap of the new screen";
        m_clock.advance(200);
    }
}

TEST_F(InputTest, StylusPointsInGameCoordinates) {
    stylus(POINTER_PRESSED, 100, 700);
    stylus(POINTER_DRAGGED, 90, 710);
    EXPECT_EQ(Game::pointerGameX(), 710);
    EXPECT_EQ(Game::pointerGameY(), 390);
    EXPECT_EQ(Game::pointerPrevGameY(), 380);
}

TEST_F(InputTest, APausedGameIgnoresTheStylusButRecordsKeys) {
    javax_microedition_midlet_MIDlet::tableOf(midlet()).pauseApp(midlet());
    stylus(POINTER_PRESSED, 100, 700);
    EXPECT_EQ(statics.pointerState, POINTER_NONE);
    press(23);
    EXPECT_EQ(statics.pendingPressed, KEY_SELECT);
}

TEST_F(InputTest, ARightSoftkeyTapWithoutAnEntryLeavesTheTapAndTheLeftSoftkeyActs) {
    m_application.m_pendingException = nullptr;
    statics.references.softkeyTable = newShortArray(6);
    (*statics.references.softkeyTable)[4] = ACTION_RUN_OPTIONS_LIST_ITEM;  // entry 1's action
    statics.rightSoftkey = -1;
    statics.leftSoftkey = 1;
    statics.pageScroll = 7;
    statics.listSelection = 2;
    statics.listScroll = 3;
    m_clock.advance(1000);
    // A tap on the right softkey's zone: game (750, 430) is screen (50, 750).
    stylus(POINTER_RELEASED, 50, 750);
    press(-6);
    nextFrame();  // the latch, then the update runs the softkeys
    EXPECT_EQ(statics.pageScroll, 0);
    EXPECT_EQ(statics.listSelection, 0);
    EXPECT_EQ(statics.listScroll, 0);
    EXPECT_EQ(statics.pointerState, POINTER_RELEASED);

    // With an entry the same tap is taken.
    statics.rightSoftkey = 1;
    nextFrame();
    EXPECT_EQ(statics.pointerState, POINTER_NONE);
}

// The right softkey's tap zone goes down with its button (the topics page lowers it by 15): a tap
// on the button's place acts, a tap just above it does not.
TEST_F(InputTest, TheRightSoftkeysZoneGoesDownWithItsButton) {
    m_application.m_pendingException = nullptr;
    statics.references.softkeyTable = newShortArray(6);
    const struct {
        int32_t offset;
        int32_t gameY;
        bool taken;
    } cases[] = {
        {0, 400, true}, {0, 390, false}, {15, 405, false}, {15, 470, true}, {15, 490, true},
    };
    for (const auto& c : cases) {
        statics.rightSoftkey = 1;
        statics.leftSoftkey = -1;
        statics.rightSoftkeyOffsetY = c.offset;
        statics.listSelection = 2;
        m_clock.advance(1000);
        stylus(POINTER_RELEASED, 480 - c.gameY, 750);
        nextFrame();
        EXPECT_EQ(statics.listSelection == 0, c.taken) << "offset " << c.offset << ", y " << c.gameY;
        Game::resetPointer();
    }
    statics.rightSoftkeyOffsetY = 0;
}

// The left softkey's tap zone is the bar's first 100 pixels, from the bar's top to the screen's
// bottom, edges included.
TEST_F(InputTest, TheLeftSoftkeysZoneIsTheBarsFirstHundredPixels) {
    m_application.m_pendingException = nullptr;
    statics.references.softkeyTable = newShortArray(6);
    const struct {
        int32_t gameX, gameY;
        bool taken;
    } cases[] = {
        {0, 397, true}, {90, 430, true}, {100, 479, true}, {101, 430, false}, {50, 396, false}, {50, 480, false},
    };
    for (const auto& c : cases) {
        statics.rightSoftkey = -1;
        statics.leftSoftkey = 1;
        statics.listSelection = 2;
        m_clock.advance(1000);
        stylus(POINTER_RELEASED, 480 - c.gameY, c.gameX);
        nextFrame();
        EXPECT_EQ(statics.listSelection == 0, c.taken) << "x " << c.gameX << ", y " << c.gameY;
        Game::resetPointer();
    }
}

// A softkey whose entry the table lacks does nothing: a negative entry, an entry whose sound word lies
// past the table's end, or no table at all.
TEST_F(InputTest, ASoftkeyWithoutItsEntryDoesNothing) {
    m_application.m_pendingException = nullptr;
    const struct {
        const char* name;
        int32_t entry;
        int32_t tableLength;  // 0: no table
    } cases[] = {{"entry -2", -2, 6}, {"entry 1 of a table of 5", 1, 5}, {"no table", 1, 0}};
    for (const auto& c : cases) {
        statics.references.softkeyTable = c.tableLength > 0 ? newShortArray(c.tableLength) : nullptr;
        for (const int32_t key : {-7, -6}) {
            statics.rightSoftkey = key == -7 ? c.entry : -1;
            statics.leftSoftkey = key == -6 ? c.entry : -1;
            statics.listSelection = 2;
            press(key);
            nextFrame();
            release(key);
            EXPECT_EQ(statics.listSelection, 2) << c.name << ", key " << key;
        }
    }
}

// The input tests with the two softkey sounds among the data (115, a click; 116, the right softkey's
// click) and a sound output the test drives itself.
class SoftkeySoundTest : public WithSoundsHeard<InputTest> {
protected:
    std::vector<int32_t> soundEntries() const override { return {115, 116}; }
};

// A softkey's entry names its sound in its third word: 0 the right softkey's click, 1 the click,
// anything else none; the sound is played once.
TEST_F(SoftkeySoundTest, ASoftkeysEntryPlaysItsSoundOnce) {
    m_application.m_pendingException = nullptr;
    const struct {
        int16_t soundKind;
        int32_t heard;  // -1: none
    } cases[] = {{0, 116}, {1, 115}, {2, -1}};
    for (const auto& c : cases) {
        SoundServer::stopSound();
        m_clock.advance(1000);
        statics.references.softkeyTable = newShortArray(6);
        (*statics.references.softkeyTable)[5] = c.soundKind;
        statics.rightSoftkey = -1;
        statics.leftSoftkey = 1;
        press(-6);
        nextFrame();
        release(-6);
        for (const int32_t sound : {115, 116}) {
            EXPECT_EQ(SoundServer::isPlaying(sound), sound == c.heard) << "kind " << c.soundKind << ", sound " << sound;
        }
        if (c.heard != -1) {
            EXPECT_EQ((*SoundServer::statics.references.playerLoops)[SoundServer::statics.currentSound], 1)
                << "kind " << c.soundKind << ": played once";
        }
    }
}

TEST_F(InputTest, TheInteractionModeIsRememberedOnce) {
    statics.hintWord = 0x1005;
    Game::setInteractionMode(0x121);
    EXPECT_EQ(statics.hintWord, 0x1121);
    EXPECT_EQ(statics.previousHintWord, 0x1005);
    statics.hintWord = 0x2121;
    Game::restoreInteractionMode();
    // The flags of the current word stay; the remembered word's own flags come along.
    EXPECT_EQ(statics.hintWord, 0x3005);
    EXPECT_EQ(statics.previousHintWord, -1);
    Game::restoreInteractionMode();
    EXPECT_EQ(statics.hintWord, 0x3005);
}

// The bottom bar: the label (centre icon, text) shows with a text, each side button with its frame
// when asked for, and the centre frame is left hidden whatever the bar showed before.
class BarTest : public DrawingTest {};

TEST_F(BarTest, TheBarShowsItsLabelAndTheButtonsItIsGiven) {
    struct Case {
        const char* name;
        int32_t text, icon, left, right;
    };
    const Case cases[] = {
        {"a text and both buttons", 0x0101, 3, 1, 1},
        {"a text, the left button only", 0x0102, 6, 1, 0},
        {"no text, the right button only", -1, 7, 0, 1},
        {"nothing", -1, 2, 0, 0},
    };
    const int32_t elements[] = {GUI_BAR_CENTRE,      GUI_BAR_TEXT,         GUI_BAR_CENTRE_FRAME,      GUI_BAR_LEFT_BUTTON,
                                GUI_BAR_LEFT_BUTTON_FRAME, GUI_BAR_RIGHT_BUTTON, GUI_BAR_RIGHT_BUTTON_FRAME};
    setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
    for (bool shownBefore : {true, false}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (shownBefore ? ", all shown before" : ", all hidden before");
            for (int32_t element : elements) {
                if (shownBefore) {
                    Game::showElement(GUI_LAYER_BAR, element);
                } else {
                    Game::hideElement(GUI_LAYER_BAR, element);
                }
            }
            statics.leftBarButtonShown = shownBefore ? 1 : 0;
            statics.rightBarButtonShown = shownBefore ? 1 : 0;
            // The buttons' pictures: sprite instances 3 and 4.
            statics.leftButtonInstance = 3;
            statics.rightButtonInstance = 4;
            Game::setSpriteInstanceVisible(3, shownBefore);
            Game::setSpriteInstanceVisible(4, shownBefore);
            Game::setBar(c.text, c.icon, c.left, c.right);
            EXPECT_EQ(Game::isSpriteInstanceVisible(3), c.left == 1) << name << ": the left button's picture";
            EXPECT_EQ(Game::isSpriteInstanceVisible(4), c.right == 1) << name << ": the right button's picture";
            const bool label = c.text != -1;
            const std::vector<bool> expected = {label, label, false, c.left == 1, c.left == 1, c.right == 1, c.right == 1};
            std::vector<bool> shown;
            for (int32_t element : elements) {
                shown.push_back(Game::isElementVisible(GUI_LAYER_BAR, element));
            }
            EXPECT_EQ(shown, expected) << name << " (centre, text, centre frame, left, left frame, right, right frame)";
            EXPECT_EQ(statics.leftBarButtonShown, c.left) << name;
            EXPECT_EQ(statics.rightBarButtonShown, c.right) << name;
            EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), c.icon) << name;
            EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), c.text) << name;
            statics.leftButtonInstance = statics.rightButtonInstance = -1;
            const bool plain = c.icon == 6 || c.icon == 7;
            EXPECT_EQ(field(GUI_LAYER_BAR, GUI_BAR_TEXT, GuiElement::FLAGS) & TextBoxFlags::PALETTE,
                      plain ? 0 : BAR_TEXT_PALETTE)
                << name << ": icons 6 and 7 keep the text's own palette";
        }
    }
}

// The bar's label comes and goes whole: its centre icon, text and centre frame.
TEST_F(BarTest, TheLabelShowsAndHidesWithItsFrame) {
    setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
    const auto label = [] {
        std::vector<bool> shown;
        for (int32_t element : {GUI_BAR_CENTRE, GUI_BAR_TEXT, GUI_BAR_CENTRE_FRAME}) {
            shown.push_back(Game::isElementVisible(GUI_LAYER_BAR, element));
        }
        return shown;
    };
    for (int32_t round = 0; round < 2; ++round) {
        Game::hideBarLabel();
        EXPECT_EQ(label(), std::vector<bool>(3, false));
        Game::showBarLabel();
        EXPECT_EQ(label(), std::vector<bool>(3, true));
    }
}

// After a cut-scene the bar and the cursor come back with the interaction mode from before it;
// without a cut-scene nothing changes.
TEST_F(BarTest, RestoringTheBarEndsACutSceneOnly) {
    struct Case {
        const char* name;
        int8_t cursorOff;
        // cursorOff, hudBarShown, hintWord, previousHintWord, glide x, glide y, the caption bars shown
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {"after a cut-scene", 1, {0, 1, 0x5042, -1, 11, 10, 0}},
        {"without one", 0, {0, 0, 0x5121, 0x042, 10, 10, 1}},
    };
    for (const Case& c : cases) {
        statics.cursorOff = c.cursorOff;
        statics.captionBarsShown = 1;
        statics.hudBarShown = 0;
        statics.hintWord = 0x5121;
        statics.previousHintWord = 0x042;
        statics.glideSpeedX = statics.glideSpeedY = 10;
        (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] = 0;
        (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] = 0;
        Game::restoreBar();
        const int32_t redraw = c.cursorOff != 0 ? GUI_REDRAW_FULL : 0;
        EXPECT_EQ((*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY], redraw) << c.name;
        EXPECT_EQ((*statics.references.guiRedrawMode)[GUI_LAYER_BAR], redraw) << c.name;
        EXPECT_EQ((std::vector<int32_t>{statics.cursorOff, statics.hudBarShown, statics.hintWord, statics.previousHintWord,
                                        statics.glideSpeedX, statics.glideSpeedY, statics.captionBarsShown}),
                  c.after)
            << c.name;
    }
}

// The title pair puts its icon and its text label in the overlay and repaints the whole overlay: the
// bar behind the title comes back over whatever the old title left.
TEST_F(BarTest, ANewTitleRepaintsTheWholeOverlay) {
    Canvas canvas = useCanvas();
    GuiElementDefinition label;
    label.x = 100;
    label.y = 50;
    label.width = 60;
    label.height = 12;
    setLayer(GUI_LAYER_OVERLAY, {colourRect(0xF00, 0, 0, 40, 4), {}, {}, {}, label});
    statics.showLayer12 = 1;
    fill(canvas, kGreen);  // the old picture
    Game::setLayer12Pair(0, 5);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_ICON), 5);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), 0);
    EXPECT_EQ(statics.overlayLabelText, 0);
    Game::redrawOverlayLayer();
    EXPECT_EQ(row(canvas, 1, 0, 42), std::string(40, 'R') + "GG") << "the bar";
    EXPECT_EQ(row(canvas, 51, 98, 16), "GGRRRRRRRRRRGGGG") << "the label: text 0, \"AB\"";
    statics.showLayer12 = 0;
}

// The room's own hint word sets the interaction mode (its flag bits dropped) and the tool cursor
// goes back to no size.
TEST_F(BarTest, TheRoomsHintSetsTheInteractionMode) {
    statics.sceneSlot = 1;
    auto* room = static_cast<CActor*>((*statics.references.backgroundActors)[1]);
    setRecordWord(room, BackgroundWord::hint, 0x7043);
    statics.hintWord = 0x5121;
    Game::setToolCursorSize(30, 40);
    EXPECT_EQ((std::vector<int32_t>{statics.toolCursorWidth, statics.toolCursorHeight}), (std::vector<int32_t>{30, 40}));
    Game::resetInteractionMode();
    EXPECT_EQ(statics.hintWord, 0x043);
    EXPECT_EQ(statics.toolCursorWidth, 0);
    EXPECT_EQ(statics.toolCursorHeight, 0);
    statics.sceneSlot = 0;
}

}  // namespace
