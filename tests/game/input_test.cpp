// Game input: key codes to bits, the latch, the synthetic hold, the stylus tap states, the area
// tests with their edges, and the softkeys.
#include "game/input.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"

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
    stylus(POINTER_RELEASED, 260, 125);
    EXPECT_FALSE(Game::isAreaTapped(100, 200, 0, 40, false));
}

TEST_F(InputTest, OneReleaseAnswersOneTestAndTapsNeed100Milliseconds) {
    m_clock.advance(1000);
    stylus(POINTER_RELEASED, 260, 125);
    EXPECT_TRUE(Game::isAreaTapped(100, 200, 50, 40));
    EXPECT_FALSE(Game::isAreaTapped(100, 200, 50, 40));
    EXPECT_EQ(statics.pointerState, POINTER_NONE);

    m_clock.advance(99);
    stylus(POINTER_RELEASED, 260, 125);
    EXPECT_FALSE(Game::isAreaTapped(100, 200, 50, 40));
    m_clock.advance(1);
    EXPECT_TRUE(Game::isAreaTapped(100, 200, 50, 40));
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
    m_clock.advance(1000);
    // A tap on the right softkey's zone: game (750, 430) is screen (50, 750).
    stylus(POINTER_RELEASED, 50, 750);
    press(-6);
    nextFrame();  // the latch, then the update runs the softkeys
    EXPECT_EQ(statics.pageScroll, 0);
    EXPECT_EQ(statics.listSelection, 0);
    EXPECT_EQ(statics.pointerState, POINTER_RELEASED);

    // With an entry the same tap is taken.
    statics.rightSoftkey = 1;
    nextFrame();
    EXPECT_EQ(statics.pointerState, POINTER_NONE);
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

}  // namespace
