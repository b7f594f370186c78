// The text scroller under the player's hand: the stylus drags the text, a held stylus stops it, the
// keys steer it and it speeds up again on its own (a stylus held as a page over it left is no hold).
#include <string>
#include <vector>

#include "game/states.h"
#include "tests/game/screens/text_scroller_test_support.h"

namespace {

class TextScrollerSteeringTest : public TextScrollerFixture {};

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

}  // namespace
