// The main menu's arrows: a normal and a pressed look for each way, the pressed one while the stylus
// holds its zone; put in place over the buttons and taken down as other screens come and go.
#include <string>
#include <vector>

#include "game/drawing/sprite_instances.h"
#include "game/states.h"
#include "tests/game/screens/main_menu_test_support.h"

namespace {

// The menu's arrows are the button list's: up, up pressed, down, down pressed.
class MainMenuArrowsTest : public MainMenuOnTopTest {
protected:
    static int32_t arrow(int32_t which) { return buttonListArrow(which); }
    static std::string looks() { return buttonListArrowLooks(); }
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
// up to the zone's corners, and only its normal look otherwise and once the stylus lets go; in a menu
// whose layer holds its buttons' list, and in one whose layer does not (only the menu's update shows
// the arrows there).
TEST_F(MainMenuArrowsTest, EachArrowLooksPressedWhileHeldInItsZone) {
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
    for (const bool buttonList : {true, false}) {
        if (!buttonList) {
            serveTables(std::vector<GuiElementDefinition>(8));
            openMenu(false);
            frames(3);
        }
        ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
        expectArrowsInPlace();
        EXPECT_EQ(looks(), "V.V.") << "both arrows' normal looks, neither pressed one";
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (buttonList ? "" : ", a layer without the buttons' list"));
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

}  // namespace
