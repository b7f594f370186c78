// The stylus over the main menu's buttons: once the first contact has armed the menu, the stylus held,
// dragged or tapped on a button moves the highlight there (a button held wins over the keys of the
// same update), over every button in view and to the edges of the buttons' zone; a tap there presses
// select and so chooses that button's item.
#include <vector>

#include "game/states.h"
#include "tests/game/screens/main_menu_test_support.h"

namespace {

class MainMenuButtonsTest : public MainMenuOnTopTest {
protected:
    int32_t selection() const { return (*statics.references.drawListSelection)[statics.currentDrawList]; }
    int32_t first() const { return (*statics.references.drawListFirst)[statics.currentDrawList]; }
};

enum Gesture { kHold, kDrag, kTap };

// Buttons of 60 rows from y 247 and 400 columns from x 200; the stylus counts from y 248 to 426 and
// from x 201 to 599, those edges too. Each gesture follows the one before, the stylus down between
// them but for a tap.
TEST_F(MainMenuButtonsTest, TheHighlightFollowsTheStylusOverEveryButtonInView) {
    struct Case {
        const char* name;
        Gesture gesture;
        int32_t keys;  // typed in the same frame
        int32_t x, y;
        int32_t button;  // where the highlight goes; -1: it does not move
    };
    const Case cases[] = {
        {"held on button 1", kHold, 0, 400, 340, 1},
        {"dragged onto button 2", kDrag, 0, 400, 400, 2},
        {"dragged above the buttons' zone", kDrag, 0, 400, 247, -1},
        {"dragged back onto button 0", kDrag, 0, 400, 277, 0},
        {"held on button 2's last row", kHold, 0, 400, 426, 2},
        {"held on button 0's first row", kHold, 0, 400, 248, 0},
        {"held below the zone", kHold, 0, 400, 427, -1},
        {"held on button 1's last column, the zone's right edge", kHold, 0, 599, 340, 1},
        {"held on button 2's first column, left of the zone", kHold, 0, 200, 400, -1},
        {"held on button 2 at the zone's left edge", kHold, 0, 201, 400, 2},
        {"held on button 1 with the down key", kHold, kDown, 400, 337, 1},
        {"held on button 2 with the up key", kHold, kUp, 400, 397, 2},
        {"held on button 0 with the up key", kHold, kUp, 400, 277, 0},
        {"a tap on the zone's left edge", kTap, 0, 201, 280, 0},
        {"a tap on its right edge", kTap, 0, 599, 280, 0},
        {"a tap left of it", kTap, 0, 200, 280, -1},
        {"a tap right of it", kTap, 0, 600, 280, -1},
        {"a tap on its top edge", kTap, 0, 400, 248, 0},
        {"a tap on its bottom edge", kTap, 0, 400, 426, 2},
        {"a tap above it", kTap, 0, 400, 247, -1},
        {"a tap below it, beside the down arrow", kTap, 0, 250, 427, -1},
    };
    // With the buttons' font three buttons fit, and the first one shown stays where the player sees it.
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    Game::loadFonts();
    frame();
    touch(400, 340);  // button 1: the first contact only arms the menu
    frame();
    EXPECT_EQ(statics.menuTouchArmed, 1);
    EXPECT_EQ(statics.listSelection, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = statics.listSelection;
        m_clock.advance(200);  // no tap just before
        if (c.keys != 0) {
            typeKey(c.keys);
        }
        switch (c.gesture) {
            case kHold: touch(c.x, c.y); break;
            case kDrag: drag(c.x, c.y); break;
            case kTap: tap(c.x, c.y); break;
        }
        frame();
        const int32_t expected = c.button >= 0 ? c.button : before;
        EXPECT_EQ(first(), 0) << "the buttons in view stay";
        EXPECT_EQ(statics.listSelection, expected);
        EXPECT_EQ(selection(), expected) << "the list's own highlight";
        EXPECT_EQ(statics.confirmArmed, 0) << "nothing chosen yet";
        EXPECT_EQ((statics.pendingPressed & KEY_SELECT) != 0, c.gesture == kTap && c.button >= 0)
            << "a tap on a button presses select";
        statics.pendingPressed = 0;  // the next gesture on the same menu
    }
}

// Once armed, a tap on a button (pressed and lifted within one frame) highlights that button and
// chooses its item, also over the down key pressed in the same frame: buttons of 60 rows from y 247,
// showing items 1, 2 and 4 (without a save and without the mode values that add the others).
TEST_F(MainMenuButtonsTest, ATapOnAButtonChoosesThatButtonsItem) {
    loadItemScripts();
    struct Case {
        const char* name;
        int32_t keys;  // typed in the frame of the tap
        int32_t button;
        int32_t item;
    };
    const Case cases[] = {
        {"the third button", 0, 2, 4},
        {"the second button", 0, 1, 2},
        {"the first button", 0, 0, 1},
        {"the second button, with the down key", kDown, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::endAllScripts();
        openMenu(false);
        frames(3);
        ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
        tap(400, 280);  // arms only
        frame();
        ASSERT_EQ(statics.menuTouchArmed, 1);
        m_clock.advance(200);
        if (c.keys != 0) {
            typeKey(c.keys);
        }
        tap(400, 247 + 60 * c.button + 30);
        frame();
        EXPECT_EQ(statics.listSelection, c.button) << "the highlight on the tapped button";
        statics.menuActionFired = 0;
        for (int32_t update = 0; update < 20 && statics.menuActionFired == 0; ++update) {
            frame();
        }
        EXPECT_EQ(runningItemScript(), kFirstScript + c.item);
    }
}

}  // namespace
