// A popup's long list (five items or more, without the soft key style): its arrows (a normal and a
// pressed look for each way, shown beside the list and pressed while the stylus holds their area), what
// takes them down, and which rows and arrow areas take the stylus.
#include "tests/game/screens/popup_list_test_support.h"

namespace {

class PopupLongListTest : public PopupListTest {};

TEST_F(PopupLongListTest, ALongListShowsItsArrowsAndTheHeldOneLooksPressed) {
    screens::openPopup(kLongTemplate);
    frame();
    EXPECT_EQ(looks(), "V.V.") << "on opening";
    EXPECT_EQ(place(arrow(0)), (std::vector<int32_t>{400, 124}));
    EXPECT_EQ(place(arrow(1)), (std::vector<int32_t>{400, 124}));
    EXPECT_EQ(place(arrow(2)), (std::vector<int32_t>{400, 334}));
    EXPECT_EQ(place(arrow(3)), (std::vector<int32_t>{400, 334}));
    ASSERT_GT(framesUntilOpen(), 0);
    struct Case {
        const char* name;
        int32_t x, y;
        std::string looks;
    };
    const std::vector<Case> cases = {
        {"the down area", 400, 370, "V..V"},
        {"the down area's near corner", 334, 338, "V..V"},
        {"the down area's far corner", 465, 403, "V..V"},
        {"below the down area", 400, 404, "V.V."},
        {"the up area", 400, 115, ".VV."},
        {"the up area's near corner", 334, 86, ".VV."},
        {"the up area's far corner", 465, 144, ".VV."},
        {"right of the up area", 466, 115, "V.V."},
    };
    for (const Case& c : cases) {
        hold(c.x, c.y);
        frame();
        EXPECT_EQ(looks(), c.looks) << c.name;
        lift(1, 1);  // away from everything
        frame();
        statics.lastTapTime = 0;
        EXPECT_EQ(looks(), "V.V.") << c.name << ": let go";
    }
    // A pending choice hides them.
    pressKey(23);
    frame();
    EXPECT_EQ(looks(), "....") << "choosing";
}

// A choice armed, covered while it blinks and chosen again once on top (the arrows back up): the
// arrows go as the choice is carried out, the popup staying.
TEST_F(PopupLongListTest, AChoiceMadeAgainOverTheBlinkTakesTheArrowsDown) {
    auto* items = static_cast<ShortArray*>((*statics.references.listSources)[kLongSource]);
    for (int32_t item = 0; item * 4 + 2 < items->length; ++item) {
        (*items)[item * 4 + 2] = ACTION_NONE;
    }
    screens::openPopup(kLongTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    pressKey(23);
    frame();
    ASSERT_EQ(statics.confirmArmed, 1);
    Game::pushState(STATE_UNHANDLED_9);
    Game::popState();
    framesUntilOpen();
    ASSERT_EQ(statics.confirmArmed, 1);
    ASSERT_EQ(looks(), "V.V.") << "on top again";
    pressKey(23);
    frame();
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    ASSERT_EQ(statics.confirmArmed, 0) << "carried out";
    EXPECT_EQ(looks(), "....");
}

TEST_F(PopupLongListTest, FiveItemsMakeAListLong) {
    struct Case {
        const char* name;
        int32_t popup;
        std::string looks;
    };
    const std::vector<Case> cases = {
        {"three items", kChoiceTemplate, "...."},
        {"four items", kFourTemplate, "...."},
        {"five items", kFiveTemplate, "V..V"},
    };
    for (const Case& c : cases) {
        screens::openPopup(c.popup);
        ASSERT_GT(framesUntilOpen(), 0) << c.name;
        hold(400, 370);  // in the down area
        frame();
        EXPECT_EQ(looks(), c.looks) << c.name;
        lift(1, 1);
        Game::popState();
        frame();
    }
}

// The arrows stand only beside a long list without the soft key style, from its first frame, and go as
// soon as a row is tapped; arrows another screen left up do not stay over a popup that shows none.
TEST_F(PopupLongListTest, OnlyALongListWithoutTheSoftkeyStyleShowsItsArrowsUntilARowIsTapped) {
    struct Case {
        const char* name;
        int32_t popup;
        bool leftUp;    // all four looks up before the popup opens
        int32_t tapY;   // a row tapped after opening, -1 none
        int32_t holdY;  // a row held, -1 none
        std::string opening;  // the looks in the first frame, "" not checked
        std::string looks;
    };
    const std::vector<Case> cases = {
        {"five items", kFiveTemplate, false, -1, -1, "V.V.", "V.V."},
        {"five items, looks left up", kFiveTemplate, true, -1, -1, "V.V.", "V.V."},
        {"five items, a row held", kFiveTemplate, false, -1, 180, "V.V.", "V.V."},
        {"five items, a row tapped", kFiveTemplate, false, 180, -1, "V.V.", "...."},
        {"five items, the last row tapped", kFiveTemplate, false, 300, -1, "V.V.", "...."},
        {"four items, looks left up", kFourTemplate, true, -1, -1, "....", "...."},
        {"five in the soft key style, looks left up", kSoftkeyFiveTemplate, true, -1, -1, "", "...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.leftUp) {
            showAllArrows();
        }
        screens::openPopup(c.popup);
        frame();
        if (!c.opening.empty()) {
            EXPECT_EQ(looks(), c.opening) << "opening";
        }
        ASSERT_GT(framesUntilOpen(), 0);
        frame();
        if (c.tapY >= 0) {
            tap(400, c.tapY);
        }
        if (c.holdY >= 0) {
            hold(400, c.holdY);
        }
        frame();
        EXPECT_EQ(looks(), c.looks);
        lift(1, 1);
        statics.lastTapTime = 0;
        while (Game::topStateId() == STATE_POPUP_MENU) {
            Game::popState();
        }
        frame();
    }
}

// Covered by another screen or closed, also from below a screen that hid the bar's label and put up
// arrows, the popup ends its icon and the badge, takes down a long in-game menu's arrows and gives the
// bar its label back; on top again it hides the label and starts a new icon.
TEST_F(PopupLongListTest, CoveredOrClosedThePopupTakesItsIconArrowsAndBarLabelAway) {
    GuiTables tables = menuTables();
    tables.listSources[1].clear();
    for (int16_t item = 0; item < 5; ++item) {
        const std::vector<int16_t> entry = listItem(4, static_cast<int16_t>(kItemA + item % 3), ACTION_CLOSE, 0);
        tables.listSources[1].insert(tables.listSources[1].end(), entry.begin(), entry.end());
    }
    serve(tables);
    Game::loadGuiTables();
    auto barLabel = [] {
        std::string shown;
        for (int32_t element : {GUI_BAR_CENTRE, GUI_BAR_TEXT, GUI_BAR_CENTRE_FRAME}) {
            shown += Game::isElementVisible(GUI_LAYER_BAR, element) ? 'V' : '.';
        }
        return shown;
    };
    auto ending = [this](int32_t slot) { return ((*statics.references.spriteInstanceFlags)[slot] & INSTANCE_ENDING) != 0; };
    enum How { COVERED, CLOSED, CLOSED_BELOW };
    struct Case {
        const char* name;
        bool inGameMenu;  // else a message with an icon
        How how;
    };
    const Case cases[] = {{"a message covered", false, COVERED},
                          {"a message closed", false, CLOSED},
                          {"a message closed below another screen", false, CLOSED_BELOW},
                          {"the long in-game menu covered", true, COVERED},
                          {"the long in-game menu closed", true, CLOSED},
                          {"the long in-game menu closed below another screen", true, CLOSED_BELOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inGameMenu) {
            screens::openPopup(7);
        } else {
            Game::openMenu(kTitleText, -1, kIconSprite, 0);
        }
        ASSERT_GT(framesUntilOpen(), 0);
        frame();
        const int32_t icon = statics.popupIconInstance;
        ASSERT_EQ(icon >= 0, !c.inGameMenu);
        // A badge a GUI layer put up goes with the popup too.
        const int32_t badge = Game::newSpriteInstance(blocks({{4, 4}}, 1), 0, 0, 0, 0, 2, END_LOOP, false);
        statics.badgeInstance = static_cast<int16_t>(badge);
        int32_t lateBadge = -1;
        EXPECT_EQ(barLabel(), "...");
        EXPECT_EQ(looks(), c.inGameMenu ? "V.V." : "....");
        if (c.how == CLOSED) {
            Game::popState();
        } else {
            Game::pushState(STATE_UNHANDLED_9);
        }
        if (c.how == CLOSED_BELOW) {
            Game::hideBarLabel();
            showAllArrows();
            Game::popState();
            // Back on top but not yet activated, the popup closes at once; a badge put up again
            // meanwhile (by a layer painted below it) goes with it all the same.
            lateBadge = Game::newSpriteInstance(blocks({{4, 4}}, 1), 0, 0, 0, 0, 2, END_LOOP, false);
            statics.badgeInstance = static_cast<int16_t>(lateBadge);
            Game::popState();
            ASSERT_NE(Game::topStateId(), STATE_POPUP_MENU);
        }
        EXPECT_EQ(barLabel(), "VVV");
        if (c.inGameMenu || c.how != CLOSED_BELOW) {
            EXPECT_EQ(looks(), "....");  // a message leaves the arrows of the screen above as they are
        }
        EXPECT_EQ(statics.popupIconInstance, -1);
        if (icon >= 0) {
            EXPECT_TRUE(ending(icon)) << "the icon";
        }
        EXPECT_EQ(statics.badgeInstance, -1);
        EXPECT_TRUE(ending(badge)) << "the badge";
        if (lateBadge >= 0) {
            EXPECT_TRUE(ending(lateBadge)) << "the badge put up again";
        }
        if (c.how == COVERED) {
            Game::popState();
            frame();
            EXPECT_EQ(barLabel(), "...") << "on top again";
            EXPECT_EQ(looks(), c.inGameMenu ? "V.V." : "....") << "on top again";
            if (icon >= 0) {
                ASSERT_GE(statics.popupIconInstance, 0) << "on top again";
                EXPECT_FALSE(ending(statics.popupIconInstance)) << "the new icon";
            }
            Game::popState();
        }
        frame();
    }
}

// A long list's three rows take the stylus strictly inside x 200 to 600 and strictly inside their 60
// rows from y 150: a row's edge belongs to no row.
TEST_F(PopupLongListTest, ALongListsRowsTakeTheStylusFromY150) {
    struct Case {
        int32_t x, y;
        int32_t selected;  // from the second item
    };
    const Case cases[] = {{400, 150, 1}, {400, 151, 0}, {400, 209, 0}, {400, 210, 1}, {400, 270, 1},
                          {400, 271, 2}, {400, 329, 2}, {200, 180, 1}, {201, 180, 0}, {599, 300, 2},
                          {600, 300, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "the stylus at " << c.x << ", " << c.y);
        screens::openPopup(kFiveTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        pressKey(20);  // down
        frame();
        ASSERT_EQ(selection(), 1);
        hold(c.x, c.y);
        frame();
        EXPECT_EQ(selection(), c.selected);
        lift(1, 1);
        statics.lastTapTime = 0;
        Game::popState();
        frame();
    }
}

// A tap on a long list's down arrow (x 333 to 466, y 337 to 404, edges included) moves the choice
// down, one on its up arrow (y 85 to 145) up, round the list's start; a tap beside them moves nothing.
TEST_F(PopupLongListTest, ATapOnALongListsArrowMovesTheChoice) {
    struct Case {
        int32_t x, y;
        int32_t selected;  // from the first item
    };
    const Case cases[] = {{400, 370, 1}, {333, 337, 1}, {466, 404, 1}, {332, 370, 0}, {400, 405, 0},
                          {400, 115, 4}, {333, 85, 4},  {466, 145, 4}, {467, 115, 0}, {400, 84, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a tap at " << c.x << ", " << c.y);
        screens::openPopup(kFiveTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        ASSERT_EQ(selection(), 0);
        m_clock.advance(1000);
        tap(c.x, c.y);
        frame();
        EXPECT_EQ(selection(), c.selected);
        Game::popState();
        frame();
    }
}

// The stylus picks among the first three rows from the list's top only: in a list of four, a tap on
// the fourth row inside the rows' area (y 150 to 330) takes nothing.
TEST_F(PopupLongListTest, AListOfFoursFourthRowTakesNoTap) {
    screens::openPopup(kFourTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    frame();
    const int32_t level = statics.stateLevel;
    const int32_t y = statics.popupListY + 3 * 60 + 20;
    ASSERT_GT(y, 150);
    ASSERT_LT(y, 330);
    m_clock.advance(1000);
    tap(400, y);
    frames(3);
    EXPECT_EQ(statics.stateLevel, level) << "nothing chosen";
    EXPECT_EQ((*statics.references.drawListSelection)[1], 0);
    while (statics.stateLevel >= level) {
        Game::popState();
    }
    frame();
}

}  // namespace
