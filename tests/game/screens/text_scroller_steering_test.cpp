// The text scroller under the player's hand: the stylus drags the text, a held stylus stops it, the
// keys steer it and it speeds up again on its own (a stylus held as a page over it left is no hold);
// the page shows its lines from where the text stands, whatever text window a dialogue left; its soft
// keys are its layer's pair unless a script gives it the skip soft key; the skip (the key, or a
// proceed event posted while it runs) starts the next lists at their top; its layer is drawn in
// place, the bars put away.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/events.h"
#include "game/frame.h"
#include "game/states.h"
#include "tests/game/screens/screen_test_support.h"

namespace {

constexpr int32_t kScrollerTexts = 45;
constexpr int32_t kSkipEntry = 22;
constexpr int32_t kFrameDelta = 40;
// Per frame of 40 ms: the steering rate 0xD00 and the automatic rate 0xF00 a second.
constexpr int32_t kSteer = kFrameDelta * 0xD00 / 1000;
constexpr int32_t kAuto = kFrameDelta * 0xF00 / 1000;

class TextScrollerSteeringTest : public ScreenTest {
protected:
    // Text n of pack 0 is "Kn", the label of soft key entry n.
    std::vector<std::string> texts() const override {
        std::vector<std::string> labels;
        for (int32_t n = 0; n < 24; ++n) {
            labels.push_back("K" + std::to_string(n));
        }
        return labels;
    }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = ScreenTest::gameData();
        packs[0][kScrollerTexts] = buildTextPack({m_text});
        return packs;
    }
    void scroll(const std::string& text) {
        m_text = text;
        GuiTables tables = guiTables();
        tables.softkeyTable.clear();
        for (int16_t entry = 0; entry < 24; ++entry) {
            tables.softkeyTable.insert(tables.softkeyTable.end(), {entry, entry, 0});
        }
        tables.softkeyPairs[GUI_LAYER_SCROLLER] = {7, 4, 0};
        if (!m_layer.empty()) {
            tables.layers[GUI_LAYER_SCROLLER] = guiLayerShorts(m_layer);
        }
        serve(tables);
        Game::loadGuiTables();
        Game::switchState(STATE_UNHANDLED_9, true);
        Game::loadTextPack(kScrollerTexts);
        Game::switchState(STATE_TEXT_SCROLLER, true);
        Game::sendStateMessage(statics.stateLevel, MSG_ACTIVATE);
        statics.frameDelta = kFrameDelta;
    }
    void update() { Game::scrollTextState(statics.stateLevel, MSG_UPDATE); }

    std::string m_text;
    std::vector<GuiElementDefinition> m_layer;  // the scroller's layer; none when empty
};

TEST_F(TextScrollerSteeringTest, TheStylusAndTheKeysSteerTheText) {
    struct Case {
        const char* name;
        int32_t keysHeld;
        int32_t pointerState;
        int32_t screenX;     // the stylus on the portrait screen; game y = 480 - screen x
        int32_t referenceX;  // where it was
        int32_t screenY;
        bool firstSample;
        int32_t speedBefore;
        int32_t speed;
    };
    const Case cases[] = {
        {"dragged two pixels", 0, POINTER_DRAGGED, 202, 200, 100, false, 0x100, 2 * kSteer * 5},
        {"dragged back three", 0, POINTER_DRAGGED, 197, 200, 100, false, 0x100, -3 * kSteer * 5},
        {"dragged far: at most 0x2100", 0, POINTER_DRAGGED, 260, 200, 100, false, 0, 0x2100},
        {"dragged far back: at least -0x2100", 0, POINTER_DRAGGED, 140, 200, 100, false, 0, -0x2100},
        {"held still: the text stops", 0, POINTER_PRESSED, 200, 200, 100, false, 0x180, 0},
        {"held on the skip button: unchanged", 0, POINTER_PRESSED, 40, 30, 750, false, 0x180, 0x180},
        {"dragged on the skip button: unchanged", 0, POINTER_DRAGGED, 42, 40, 750, false, 0x180, 0x180},
        {"dragged on the bar left of the skip button", 0, POINTER_DRAGGED, 52, 50, 450, false, 0x100, 2 * kSteer * 5},
        {"the first sample takes the reference", 0, POINTER_PRESSED, 202, 200, 100, true, 0x100, 0x100 + kAuto},
        {"left alone it speeds up", 0, POINTER_NONE, -1, -1, -1, false, 0x100, 0x100 + kAuto},
        {"on its own to two pixels at most", 0, POINTER_NONE, -1, -1, -1, false, 0x1F0, 0x200},
        {"the up key holds it back", KEY_UP, POINTER_NONE, -1, -1, -1, false, 0x100, 0x100 - kSteer},
        {"the down key speeds it up", KEY_DOWN, POINTER_NONE, -1, -1, -1, false, 0x100, 0x100 + kSteer},
        {"the down key past its limit", KEY_DOWN, POINTER_NONE, -1, -1, -1, false, 0x2080, 0x2100},
        {"a key before the stylus", KEY_DOWN, POINTER_DRAGGED, 260, 200, 100, false, 0x100, 0x100 + kSteer},
    };
    scroll("One\nTwo\nThree");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.keysHeld = c.keysHeld;
        statics.pointerState = c.pointerState;
        statics.pointerX = c.screenX;
        statics.pointerPrevX = c.referenceX;
        statics.pointerY = statics.pointerPrevY = c.screenY;
        statics.scrollFirstSample = c.firstSample ? 1 : 0;
        statics.scrollSpeed = c.speedBefore;
        statics.scrollPosFixed = -100 * 256;
        update();
        EXPECT_EQ(statics.scrollSpeed, c.speed);
        EXPECT_EQ(statics.scrollPosFixed, -100 * 256 + c.speed) << "the text moves by it";
        if (c.firstSample) {
            EXPECT_EQ(statics.pointerPrevX, c.screenX) << "the reference";
            EXPECT_EQ(statics.scrollFirstSample, 0);
        }
    }
    statics.keysHeld = 0;
}

TEST_F(TextScrollerSteeringTest, TheBandShowsTheLinesFromWhereTheTextStands) {
    // Line i holds i + 1 glyphs, so a line's ink tells which it is.
    std::string text = "M";
    for (int32_t line = 1; line < 30; ++line) {
        text += "\n" + std::string(static_cast<std::size_t>(line + 1), 'M');
    }
    scroll(text);
    const int32_t h = kFontLineSpacing + 10;
    struct Case {
        const char* name;
        int32_t position;
        int32_t firstY;  // the top of the first line drawn whole
        int32_t line;    // which line that is
    };
    const Case cases[] = {
        {"before the text: line 0 below the band's top", -100, 164, 0},
        {"at the start", 0, 64, 0},
        {"three lines and five pixels on", 3 * h + 5, 64 - 5 + h, 4},
        {"a whole number of lines on", 6 * h, 64, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.scrollPos = c.position;
        statics.scrollPosFixed = c.position * 256;
        statics.scrollSpeed = 0;
        statics.keysHeld = 0;
        Game::resetPointer();
        statics.textDrawFrom = 4;  // as a dialogue's page may leave it: the scroller draws its text whole
        frame();
        const uint16_t paper = backBufferPixel(20, 70);
        auto ink = [&](int32_t y) {
            int32_t count = 0;
            for (int32_t x = 0; x < kGameWidth; ++x) {
                count += backBufferPixel(x, y) != paper ? 1 : 0;
            }
            return count;
        };
        // Every glyph of the test font is a solid block of kTestGlyphWidth.
        EXPECT_EQ(ink(c.firstY + 2), (c.line + 1) * kTestGlyphWidth) << "line " << c.line;
        EXPECT_EQ(ink(c.firstY + h + 2), (c.line + 2) * kTestGlyphWidth) << "the line after it";
        if (c.position < 0) {
            EXPECT_EQ(ink(c.firstY - 3), 0) << "nothing before the text";
        }
        EXPECT_EQ(ink(63), 0) << "nothing above the band";
    }
}

TEST_F(TextScrollerSteeringTest, AScriptGivesTheScrollerItsSkipSoftkey) {
    struct Case {
        const char* name;
        int8_t scriptSoftkeys;
        bool skipKey;
    };
    const Case cases[] = {{"set by a script", 1, true}, {"not set", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll("One");
        Game::setSoftkeys(5, 3);
        statics.scrollerSoftkeys = c.scriptSoftkeys;
        statics.softkeyBarDirty = 0;
        update();
        EXPECT_EQ(statics.rightSoftkey == kSkipEntry, c.skipKey);
        EXPECT_EQ(stringOf(statics.references.rightSoftkeyShown) == "K22", c.skipKey) << "the skip key's label";
        if (!c.skipKey) {
            EXPECT_EQ(stringOf(statics.references.rightSoftkeyShown), "K7") << "the scroller layer's own pair";
            EXPECT_EQ(stringOf(statics.references.leftSoftkeyShown), "K4") << "the scroller layer's own pair";
        }
        if (c.skipKey) {
            EXPECT_EQ(stringOf(statics.references.leftSoftkeyShown), "K0");
            EXPECT_EQ(statics.leftSoftkey, 0);
            EXPECT_NE(statics.rightSoftkeyFrame, 0) << "the right button's look";
            EXPECT_EQ(statics.softkeyBarDirty, 1);
        }
    }
    // Leaving the scroller takes the script's choice back.
    statics.scrollerSoftkeys = 1;
    Game::switchState(STATE_UNHANDLED_9, true);
    EXPECT_EQ(statics.scrollerSoftkeys, 0);
}

// A proceed event (a script's skip) posted while the scroller runs skips it; one left from before it
// was entered does not.
TEST_F(TextScrollerSteeringTest, OnlyAProceedEventPostedWhileItRunsSkipsIt) {
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "posted before" : "posted while it runs");
        if (before) {
            Game::postEvent(EVENT_PROCEED);
        }
        scroll("One");
        if (!before) {
            Game::postEvent(EVENT_PROCEED);
        }
        statics.listScroll = 3;
        update();
        EXPECT_EQ(statics.listScroll, before ? 3 : 0) << "the skip starts the next list from its first row";
    }
}

// The scroller's own layer is drawn where its elements stand; the top bar's overlay and the bottom
// bar are put away while the text scrolls.
TEST_F(TextScrollerSteeringTest, ItsLayerIsDrawnInPlace) {
    m_layer = {colourRect(0x0F0, 300, 20, 4, 2)};
    statics.showLayer12 = 1;
    statics.showLayer10 = 1;
    scroll("One");
    EXPECT_EQ((std::vector<int32_t>{statics.showLayer12, statics.showLayer10}), (std::vector<int32_t>{0, 0}));
    frame();
    std::vector<std::string> shown;
    for (int32_t y = 19; y < 23; ++y) {
        std::string line;
        for (int32_t x = 298; x < 306; ++x) {
            line += backBufferPixel(x, y) == kGreen565 ? 'G' : '.';
        }
        shown.push_back(line);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"........", "..GGGG..", "..GGGG..", "........"}));
}

// A confirmation page over the scroller that leaves while the stylus is held down leaves no held
// stylus behind (the pointer was put back where no screen sees it): the text goes on by itself.
TEST_F(TextScrollerSteeringTest, AStylusHeldAsAPageOverItLeavesDoesNotStopTheText) {
    scroll("One\nTwo\nThree");
    statics.inMainMenu = 1;
    Game::openGuiPage(GUI_PAGE_MODE, 0, false);
    Game::sendStateMessage(level(), MSG_UPDATE);
    ASSERT_EQ(Game::topStateId(), STATE_GUI_PAGE);
    updateWithKeys(KEY_SELECT);
    stylusAt(400, 240, POINTER_PRESSED);
    Game::sendStateMessage(level(), MSG_UPDATE);
    ASSERT_EQ(Game::topStateId(), STATE_TEXT_SCROLLER);
    statics.scrollSpeed = 0;
    Game::sendStateMessage(level(), MSG_UPDATE);
    const int32_t speed = statics.scrollSpeed;
    Game::sendStateMessage(level(), MSG_UPDATE);
    EXPECT_EQ(statics.scrollSpeed, speed + kAuto);
    statics.inMainMenu = 0;
}

// The right soft key skips the scroller; the next list and the options page start from their first
// rows, as after the left soft key.
TEST_F(TextScrollerSteeringTest, TheSkipStartsTheNextListsFromTheirFirstRows) {
    scroll("One");
    statics.listScroll = 3;
    statics.pageScroll = 3;
    statics.keysPressed = KEY_RIGHT_SOFTKEY;
    update();
    statics.keysPressed = 0;
    EXPECT_EQ(statics.listScroll, 0);
    EXPECT_EQ(statics.pageScroll, 0);
}

// Made active, the scroller takes the scene band as the view and puts the camera at once where its
// room says, when the room's record holds the camera's words.
TEST_F(TextScrollerSteeringTest, ItsActivationTakesTheBandAndTheRoomsCamera) {
    struct Case {
        const char* name;
        bool cameraWords;
        int32_t cameraX, cameraY;
    };
    const Case cases[] = {{"a room with its camera", true, 500, 200}, {"a room without", false, 123, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorRecord record(0);
        record.with(ActorWord::id, 1).with(BackgroundWord::cameraX, 500);
        if (c.cameraWords) {
            record.with(BackgroundWord::cameraY, 200);
        }
        CActor* room = record.build();
        room->linkIndex = -1;
        ObjectArray* slots = newObjectArray(0, 4);
        statics.references.backgroundActors = slots;
        statics.sceneSlot = 0;
        (*slots)[0] = room;
        statics.scrollLeft = 0;
        statics.scrollRight = 2000;
        statics.cursorWidth = 0;
        statics.cursorHeight = 0;
        statics.cameraX = 123;
        statics.cameraY = 150;
        Game::setViewport(5, 6, 7, 8);
        scroll("One");
        EXPECT_EQ((std::vector<int32_t>{statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight}),
                  (std::vector<int32_t>{0, 64, 800, 324}));
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{c.cameraX, c.cameraY}));
    }
    statics.references.backgroundActors = nullptr;
}

// The soft keys' own layer is not drawn over the scroller, though the screen before it left it on.
TEST_F(TextScrollerSteeringTest, TheSoftkeysLayerIsNotDrawnOverIt) {
    scroll("One");
    setLayer(GUI_LAYER_SOFTKEYS, {colourRect(0x0F0, 300, 420, 4, 2)});
    statics.softkeyLayerActive = 0;
    frame();
    EXPECT_NE(backBufferPixel(301, 420), kGreen565);
    EXPECT_EQ(statics.softkeyLayerActive, -1);
}

}  // namespace
