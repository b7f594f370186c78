// The GUI pages' own controls: where the first tip page leads, the mode page's arrows, the buttons the
// options list puts up beside its rows, and the rows of the topic and options lists.
#include <vector>

#include "game/script/actions.h"
#include "game/world/location.h"
#include "tests/game/screens/screen_test_support.h"

namespace {

constexpr int32_t kModeNames = 0x1806;

// A tap on the page at (x, y), named, and the item or row it leaves selected.
struct TapCase {
    const char* name;
    int32_t x;
    int32_t y;
    int32_t selected;
};

class GuiPageControlsTest : public GuiPageOverLocationTest {
protected:
    // The options list's three items; the third has buttons beside the rows when its kind is 4 or 8.
    void setOptionsList(int16_t thirdKind) {
        ShortArray* items = shortArrayOf(
            {4, 0x300, ACTION_NONE, 0, 4, 0x301, ACTION_NONE, 0, thirdKind, 0x302, ACTION_NONE, 0});
        (*statics.references.listSources)[2] = items;
    }
};

TEST_F(GuiPageControlsTest, TheModePagesArrowsTurnThroughTheModes) {
    // From mode 0: right to mode 1, left round to mode 2.
    const TapCase cases[] = {
        {"the right arrow", 590, 150, 1},
        {"the right arrow's left edge", 550, 120, 1},
        {"the right arrow's far corner", 633, 195, 1},
        {"left of the right arrow", 549, 150, 0},
        {"the left arrow", 200, 150, 2},
        {"the left arrow's far corner", 249, 195, 2},
        {"below the left arrow", 200, 196, 0},
        {"right of the left arrow", 250, 150, 0},
    };
    statics.inMainMenu = 1;  // a tap elsewhere leaves nothing to follow up
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        statics.pageItem = 0;
        openPage(GUI_PAGE_MODE);
        stylusAt(c.x, c.y, POINTER_RELEASED);
        statics.redrawBits = 0;
        update();
        EXPECT_EQ(statics.pageItem, c.selected);
        EXPECT_EQ(Game::getElementParam(GUI_PAGE_MODE, 7), kModeNames + c.selected) << "the mode's name shown";
        EXPECT_EQ(statics.redrawBits & kRedrawEverything, c.selected != 0 ? kRedrawEverything : 0)
            << "the page is painted again when the mode changes";
        while (Game::topStateId() == STATE_GUI_PAGE) {
            Game::popState();
        }
    }
    statics.inMainMenu = 0;
}

// The left and right keys turn through the modes too, round either end.
TEST_F(GuiPageControlsTest, TheArrowKeysTurnThroughTheModes) {
    struct Case {
        const char* name;
        int32_t key;
        int32_t selected;  // from mode 0
    };
    const Case cases[] = {{"right", KEY_RIGHT, 1}, {"left", KEY_LEFT, 2}};
    statics.inMainMenu = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.pageItem = 0;
        openPage(GUI_PAGE_MODE);
        updateWithKeys(c.key);
        EXPECT_EQ(statics.pageItem, c.selected);
        EXPECT_EQ(Game::getElementParam(GUI_PAGE_MODE, 7), kModeNames + c.selected) << "the mode's name shown";
        while (Game::topStateId() == STATE_GUI_PAGE) {
            Game::popState();
        }
    }
    statics.inMainMenu = 0;
}

TEST_F(GuiPageControlsTest, TheOptionsListPutsUpItsButtonsOnlyForAnActionableThirdItem) {
    makeMarkers();
    struct Case {
        const char* name;
        int16_t thirdKind;
        bool buttons;
    };
    const Case cases[] = {{"kind 4", 4, true}, {"kind 8", 8, true}, {"kind 2", 2, false}, {"kind 1", 1, false}};
    ShortArray* instances = statics.references.pageArrowInstances;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t i = 0; i < 8; ++i) {
            Game::setSpriteInstanceVisible((*instances)[i], false);
        }
        setOptionsList(c.thirdKind);
        Game::openGuiPage(GUI_PAGE_OPTIONS_LIST, 0, false);
        // Up at (400, 165) and down at (400, 337), each in its released look.
        EXPECT_EQ(pageArrowVisible(4), c.buttons) << "up, released";
        EXPECT_FALSE(pageArrowVisible(5)) << "up, pressed";
        EXPECT_EQ(pageArrowVisible(6), c.buttons) << "down, released";
        EXPECT_FALSE(pageArrowVisible(7)) << "down, pressed";
        for (int32_t look = 4; c.buttons && look < 8; ++look) {
            EXPECT_EQ((*statics.references.spriteInstanceX)[(*instances)[look]], 400) << "look " << look;
            EXPECT_EQ((*statics.references.spriteInstanceY)[(*instances)[look]], look < 6 ? 165 : 337) << "look " << look;
        }
        // The pressed look while the stylus is on the down button (350, 330, 100, 60).
        stylusAt(400, 360, POINTER_PRESSED);
        update();
        EXPECT_EQ(pageArrowVisible(7), c.buttons) << "down, pressed";
        EXPECT_FALSE(pageArrowVisible(5)) << "up, not pressed";
        // And while it is on the up button (350, 123, 100, 60).
        stylusAt(400, 150, POINTER_PRESSED);
        update();
        EXPECT_EQ(pageArrowVisible(5), c.buttons) << "up, pressed";
        EXPECT_FALSE(pageArrowVisible(4)) << "up, released";
        EXPECT_FALSE(pageArrowVisible(7)) << "down, not pressed";
        stylusUp();
        Game::popState();
        for (int32_t i = 4; i < 8; ++i) {
            EXPECT_FALSE(pageArrowVisible(i)) << "the page took its buttons down, " << i;
        }
    }
}

TEST_F(GuiPageControlsTest, ATapOnTheTopicListsHighlightedRowKeepsThePageAndOnAnotherMovesTheHighlight) {
    struct Case {
        const char* name;
        int32_t state;
        int32_t x;
        int32_t y;
        int32_t highlightedBefore;
        int32_t highlighted;
    };
    const Case cases[] = {
        {"a tap on the second row", POINTER_RELEASED, 400, 198 + 60 + 30, 0, 1},
        {"a tap on the first row", POINTER_RELEASED, 400, 198 + 30, 1, 0},
        {"a tap on the highlighted row", POINTER_RELEASED, 400, 198 + 30, 0, 0},
        {"a press on the second row", POINTER_PRESSED, 400, 198 + 60 + 30, 0, 1},
        {"a press on the second row's last line", POINTER_PRESSED, 400, 317, 0, 1},
        {"a tap on the list's left edge", POINTER_RELEASED, 200, 198 + 60 + 30, 0, 0},
        {"a tap on its right edge", POINTER_RELEASED, 600, 198 + 60 + 30, 0, 0},
        {"a tap on its foot", POINTER_RELEASED, 400, 318, 0, 0},
        {"a tap on its head", POINTER_RELEASED, 400, 198, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLocationView();
        openPage(GUI_PAGE_TOPICS);
        // Five topics, the third shown: the highlight's move turns as many topics. Topic i's name is
        // text 0x500 + i.
        ObjectArray* lists = newObjectArray(0, 1);
        statics.references.topicLists = lists;
        std::vector<int16_t> topics;
        for (int16_t topic = 0; topic < 5; ++topic) {
            topics.insert(topics.end(), {-1, 0, static_cast<int16_t>(0x500 + topic), 0});
        }
        (*lists)[0] = shortArrayOf(topics);
        statics.topicList = 0;
        statics.pageItem = 2;
        statics.pageListRow = c.highlightedBefore;
        stylusAt(c.x, c.y, c.state);
        update();
        EXPECT_EQ(statics.pageListRow, c.highlighted);
        EXPECT_EQ(statics.pageItem, 2 + c.highlighted - c.highlightedBefore) << "the topic shown";
        if (c.highlighted != c.highlightedBefore) {
            EXPECT_EQ(Game::getElementParam(GUI_PAGE_TOPICS, 9), 0x500 + 2 + c.highlighted - c.highlightedBefore)
                << "its name on the page";
        }
        EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE) << "the topic page has no follow-up";
        stylusUp();
    }
}

// The row a player taps on the options list (the difficulties) is the row carried out, whatever was
// highlighted before, and whatever row another list page left highlighted (the topics page shares the
// row it keeps); a press only moves the highlight.
TEST_F(GuiPageControlsTest, ATapOnAnOptionsListsRowCarriesItOutAndAPressMovesTheHighlight) {
    struct Case {
        const char* name;
        int32_t state;
        int32_t y;
        int32_t highlightedBefore;
        bool carriedOut;
        int32_t highlighted;  // the row, and the option the page names
        int32_t rowLeftBefore = -1;  // the row another list page left, -1: the highlighted one
    };
    // The options' action (leaving the questions) closes the page it is run from.
    const Case cases[] = {
        {"a tap on the highlighted row", POINTER_RELEASED, 198 + 30, 0, true, 0},
        {"a tap on the second row", POINTER_RELEASED, 198 + 60 + 30, 0, true, 1},
        {"a tap on the first row", POINTER_RELEASED, 198 + 30, 1, true, 0},
        {"a tap on the first row, the second left by the topics", POINTER_RELEASED, 198 + 30, 0, true, 0, 1},
        {"a tap on the second row, the first left by the topics", POINTER_RELEASED, 198 + 60 + 30, 1, true, 1, 0},
        {"a press on the second row", POINTER_PRESSED, 198 + 60 + 30, 0, false, 1},
        {"a press on the first row", POINTER_PRESSED, 198 + 30, 1, false, 0},
        {"a press on the highlighted row", POINTER_PRESSED, 198 + 60 + 30, 1, false, 1},
        {"a press on the first row, the second left by the topics", POINTER_PRESSED, 198 + 30, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLocationView();
        // Three options that can be chosen, so that a move the wrong way lands on another one.
        ShortArray* items = shortArrayOf({4, 0x300, ACTION_LEAVE_QUESTIONS, 0, 4, 0x301, ACTION_LEAVE_QUESTIONS, 0, 4,
                                          0x302, ACTION_LEAVE_QUESTIONS, 0});
        (*statics.references.listSources)[2] = items;
        Game::buildDrawList(2, 0xA15, 0);
        statics.pageListRow = c.rowLeftBefore == -1 ? c.highlightedBefore : c.rowLeftBefore;
        statics.pageRow = static_cast<int8_t>(c.highlightedBefore);
        openPage(GUI_PAGE_OPTIONS_LIST);
        paint();  // the rows the player sees
        ASSERT_EQ(statics.pageRow, c.highlightedBefore);
        stylusAt(400, c.y, c.state);
        update();
        EXPECT_EQ(Game::topStateId() != STATE_GUI_PAGE, c.carriedOut);
        EXPECT_EQ(statics.pageListRow, c.highlighted);
        EXPECT_EQ((*statics.references.drawListSelection)[0], c.highlighted) << "the option highlighted or carried out";
        if (!c.carriedOut) {
            EXPECT_EQ(statics.pageRow, c.highlighted);
            EXPECT_EQ(Game::getElementParam(GUI_PAGE_OPTIONS_LIST, 10), 0x180D + c.highlighted) << "the option's name";
        }
        stylusUp();
    }
}

// With its step buttons the options list repaints the scene below it every frame, and the page
// whole over it, also away from the cursor.
TEST_F(GuiPageControlsTest, TheOptionsListWithButtonsIsPaintedWholeEveryFrame) {
    // The page's element 0: a red bar at (20, 420), 10 x 2.
    std::vector<GuiElementDefinition> elements(12);
    elements[0] = colourRect(0xF00, 20, 420, 10, 2);
    enterLocationView();
    setOptionsList(4);
    Game::buildDrawList(2, 0xA15, 0);
    setLayer(GUI_PAGE_OPTIONS_LIST, elements);
    openPage(GUI_PAGE_OPTIONS_LIST);
    // Past the frames that any newly shown screen repaints whole.
    for (int32_t frame = 0; frame < 6; ++frame) {
        update();
        Canvas screen = useBackBuffer();
        statics.references.drawGraphics = screen.g;
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(row(screen, 420, 18, 14), "..RRRRRRRRRR..") << "frame " << frame;
    }
}

TEST_F(GuiPageControlsTest, TheOptionsListsButtonsStepTheHighlightedRow) {
    // From the middle row of three; the page names the highlighted option in element 10.
    const TapCase cases[] = {
        {"the down button", 400, 360, 2},
        {"the down button's lower corner", 450, 390, 2},
        {"the up button", 400, 150, 0},
        {"the up button's upper corner", 350, 123, 0},
        {"the up button's lower corner", 450, 183, 0},
        {"above the up button", 400, 122, 1},
        {"left of the up button", 349, 150, 1},
        {"the down button's upper corner", 350, 330, 2},
        {"between the down button and the rows", 400, 325, 1},
        {"right of the down button", 451, 360, 1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        enterLocationView();
        setOptionsList(4);
        Game::buildDrawList(2, 0xA15, 0);
        openPage(GUI_PAGE_OPTIONS_LIST);
        Game::selectPageItem(GUI_PAGE_OPTIONS_LIST, 0, 1);
        ASSERT_EQ(statics.pageRow, 1);
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        EXPECT_EQ(statics.pageRow, c.selected);
        EXPECT_EQ(Game::getElementParam(GUI_PAGE_OPTIONS_LIST, 10), 0x180D + c.selected) << "the option's name";
        EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE);
    }
}

}  // namespace
