// The main menu's arrows (a normal and a pressed look for each way, the pressed one while the
// stylus holds its zone) and the stylus held or dragged over a button, which moves the highlight
// there once the menu is armed, over every button in view.
#include <string>
#include <vector>

#include "game/drawing/sprite_instances.h"
#include "game/screens/main_menu.h"
#include "game/states.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/support/fixture_builder.h"

namespace {

// The button-list arrow markers the menu shows: up, up pressed, down, down pressed.
constexpr int32_t kArrowMarkers[] = {4, 5, 6, 7};

class MainMenuArrowsTest : public ScreenTest {
protected:
    // The stylus held or dragged onto a point of the menu (reach), and the highlight's button expected there
    // (-1: it does not move).
    struct HighlightCase {
        const char* name;
        bool dragged;
        int32_t x, y;
        int32_t button;
    };
    void reach(const HighlightCase& c) {
        if (c.dragged) {
            drag(c.x, c.y);
        } else {
            touch(c.x, c.y);
        }
        frame();
    }
    std::vector<std::string> texts() const override { return {"A0", "A1", "A2", "A3", "A4", "A5", "A6"}; }
    void SetUp() override {
        ScreenTest::SetUp();
        GuiTables tables = guiTables();
        // Seven actionable items, each starting a script that is not there.
        std::vector<int16_t> items;
        for (int16_t i = 0; i < 7; ++i) {
            items.insert(items.end(), {4, i, static_cast<int16_t>(60 + i), 0x1000});
        }
        tables.listSources[0] = items;
        // Layer 8: the buttons' list (variant 16) shows three items at a time.
        std::vector<GuiElementDefinition> elements(8);
        elements[0] = {4, -1, 16, 200, 237, 400, 180, -1};
        tables.layers[8] = guiLayerShorts(elements);
        serve(tables);
        Game::loadGuiTables();
        statics.references.saveSectionSizes = shortArrayOf({4});
        statics.references.saveBuffer = byteArrayOf({0, 0, 0, 0});
        statics.gameFlags = 0;
        makeMarkers();
        Game::switchState(STATE_UNHANDLED_9, true);
        states::writeMainMenuParams({.titlePage = false});
        Game::switchState(STATE_MAIN_MENU);
        frames(3);
    }
    int32_t arrow(int32_t which) const { return (*statics.references.markerInstances)[kArrowMarkers[which]]; }
    // The four looks, V shown or '.', in the order up, up pressed, down, down pressed.
    std::string looks() const {
        std::string text;
        for (int32_t which = 0; which < 4; ++which) {
            text += Game::isSpriteInstanceVisible(arrow(which)) ? 'V' : '.';
        }
        return text;
    }
    void drag(int32_t x, int32_t y) { Game::pointerDragged(game(), 480 - y, x); }
    // Both up looks stand at (400, 217), both down looks at (400, 435).
    void expectArrowsInPlace() const {
        const std::vector<int32_t> up = {400, 217};
        const std::vector<int32_t> down = {400, 435};
        for (int32_t which = 0; which < 4; ++which) {
            EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceX)[arrow(which)],
                                            (*statics.references.spriteInstanceY)[arrow(which)]}),
                      which < 2 ? up : down)
                << "arrow " << which;
        }
    }
};

// Each arrow shows its pressed look (and not its normal one) while the stylus is held in its zone,
// up to the zone's corners, and only its normal look otherwise and once the stylus lets go.
TEST_F(MainMenuArrowsTest, EachArrowLooksPressedWhileHeldInItsZone) {
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    expectArrowsInPlace();
    EXPECT_EQ(looks(), "V.V.") << "both arrows' normal looks, neither pressed one";
    struct Case {
        const char* name;
        int32_t x, y;
        const char* looks;  // up, up pressed, down, down pressed
    };
    const Case cases[] = {
        {"away from both", 700, 300, "V.V."},
        {"the down zone", 400, 450, "V..V"},
        {"the down zone's near corner", 317, 428, "V..V"},
        {"the down zone's far corner", 481, 478, "V..V"},
        {"left of the down zone", 316, 450, "V.V."},
        {"the up zone", 400, 200, ".VV."},
        {"the up zone's far corner", 465, 242, ".VV."},
        {"below the up zone", 400, 243, "V.V."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touch(c.x, c.y);
        frame();
        EXPECT_EQ(looks(), c.looks);
        EXPECT_EQ(statics.arrowUpPressed, c.looks[1] == 'V' ? 1 : 0);
        EXPECT_EQ(statics.arrowDownPressed, c.looks[3] == 'V' ? 1 : 0);
        drag(10, 10);  // away, then let go there
        lift(10, 10);
        frames(2);
        EXPECT_EQ(looks(), "V.V.") << "let go";
    }
}

// The button-list arrows another screen left up are taken down while the menu loads, and the menu
// puts up only their normal looks once it is on top.
TEST_F(MainMenuArrowsTest, TheArrowsAnotherScreenLeftUpAreHiddenWhileTheMenuLoads) {
    Game::switchState(STATE_UNHANDLED_9, true);
    for (int32_t which = 0; which < 4; ++which) {
        Game::setSpriteInstanceVisible(arrow(which), true);
    }
    states::writeMainMenuParams({.titlePage = false});
    Game::switchState(STATE_MAIN_MENU);
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    EXPECT_EQ(looks(), "....");
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    EXPECT_EQ(looks(), "V.V.");
}

// Back on top after another screen whose list moved the arrows and showed them, the menu puts them
// back over its buttons and shows only their normal looks.
TEST_F(MainMenuArrowsTest, BackOnTopTheMenuPutsTheArrowsBackInPlace) {
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    Game::pushState(STATE_UNHANDLED_9);
    frame();
    for (int32_t which = 0; which < 4; ++which) {
        Game::setSpriteInstancePosition(arrow(which), 100 + which, 50 + which);
        Game::setSpriteInstanceVisible(arrow(which), true);
    }
    Game::popState();
    frame();
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    expectArrowsInPlace();
    EXPECT_EQ(looks(), "V.V.");
}

// A screen coming over the menu takes the menu's arrows down.
TEST_F(MainMenuArrowsTest, AScreenOverTheMenuTakesItsArrowsDown) {
    ASSERT_EQ(looks(), "V.V.");
    Game::pushState(STATE_UNHANDLED_9);
    EXPECT_EQ(looks(), "....");
    Game::popState();
}

TEST_F(MainMenuArrowsTest, HoldingOrDraggingOverAButtonMovesTheHighlightOnceArmed) {
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    auto selection = [this] { return (*statics.references.drawListSelection)[statics.currentDrawList]; };
    // The first contact only arms the menu.
    touch(400, 340);  // button 1
    frame();
    EXPECT_EQ(statics.menuTouchArmed, 1);
    EXPECT_EQ(statics.listSelection, 0);
    const std::vector<HighlightCase> cases = {
        {"held on button 1", false, 400, 340, 1},
        {"dragged onto button 2", true, 400, 400, 2},
        {"dragged above the buttons' zone: no move", true, 400, 247, -1},
    };
    // Button i shows item first + i, first being the first item shown.
    for (const HighlightCase& c : cases) {
        const int32_t first = (*statics.references.drawListFirst)[statics.currentDrawList];
        const int32_t before = statics.listSelection;
        reach(c);
        const int32_t expected = c.button >= 0 ? first + c.button : before;
        EXPECT_EQ(statics.listSelection, expected) << c.name;
        EXPECT_EQ(selection(), expected) << c.name;
        EXPECT_EQ(statics.confirmArmed, 0) << c.name << ": nothing chosen";
    }
}

// With the buttons' font there, three buttons fit and the first one shown stays where the player sees
// it; the highlight follows the stylus back up and onto the last row of the lowest button.
TEST_F(MainMenuArrowsTest, TheHighlightFollowsTheStylusOverEveryButtonInView) {
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    Game::loadFonts();  // the buttons' font (font 1)
    frame();
    auto selection = [this] { return (*statics.references.drawListSelection)[statics.currentDrawList]; };
    auto first = [this] { return (*statics.references.drawListFirst)[statics.currentDrawList]; };
    touch(400, 340);  // the first contact only arms the menu
    frame();
    ASSERT_EQ(statics.menuTouchArmed, 1);
    // Buttons of 60 rows from y 247 and 400 columns from x 200; the stylus counts from y 248 to 426
    // and from x 201 to 599.
    const std::vector<HighlightCase> cases = {
        {"held on button 1", false, 400, 340, 1},
        {"dragged onto button 2", true, 400, 400, 2},
        {"dragged back onto button 0", true, 400, 277, 0},
        {"held on button 2's last row", false, 400, 426, 2},
        {"held on button 0's first row", false, 400, 248, 0},
        {"held below the zone: no move", false, 400, 427, 0},
        {"held on button 1's last column, the zone's right edge", false, 599, 340, 1},
        {"held on button 2's first column, left of the zone: no move", false, 200, 400, 1},
        {"held on button 2 at the zone's left edge", false, 201, 400, 2},
    };
    for (const HighlightCase& c : cases) {
        reach(c);
        EXPECT_EQ(first(), 0) << c.name << ": the buttons in view stay";
        EXPECT_EQ(statics.listSelection, c.button) << c.name;
        EXPECT_EQ(selection(), c.button) << c.name << ": the list's own highlight";
        EXPECT_EQ(statics.confirmArmed, 0) << c.name << ": nothing chosen";
    }
}

// The stylus held on a button wins over the down or up key of the same update: the highlight goes to
// that button and no further.
TEST_F(MainMenuArrowsTest, AButtonHeldWinsOverTheKeysOfTheSameUpdate) {
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    Game::loadFonts();  // the buttons' font: three buttons in view
    frame();
    statics.menuTouchArmed = 1;
    struct Case {
        const char* name;
        int32_t keys;
        int32_t button;
    };
    const Case cases[] = {
        {"the down key, held on the second button", KEY_DOWN, 1},
        {"the up key, held on the third button", KEY_UP, 2},
        {"the up key, held on the first button", KEY_UP, 0},
    };
    for (const Case& c : cases) {
        stylusAt(400, 247 + 60 * c.button + 30, POINTER_PRESSED);
        updateWithKeys(c.keys);
        stylusUp();
        EXPECT_EQ(statics.listSelection, c.button) << c.name;
    }
}

}  // namespace
