// GUI pages: what leaving each page does, the two-update confirm, the rating gauge, the option
// page's rows raised with the in-game menu and not, taps on a plain page, a tap turning an option, and the mode page's right
// soft key under the topics page.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/world/camera.h"
#include "tests/game/screens/screen_test_support.h"

namespace {

std::vector<int32_t> g_paintedStates;

class GuiPageTest : public GuiPageOverLocationTest {
protected:
    bool screenClosedEventQueued() const { return Game::findEvent(17) >= 0; }
    // Paints the top screen and says whether the paint drew the location view below it again.
    static bool paintDrawsTheLocationViewBelow() {
        g_paintedStates.clear();
        Game::stateObserver = [](int32_t id, int32_t, int32_t message) {
            if (message == MSG_PAINT) {
                g_paintedStates.push_back(id);
            }
        };
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        Game::stateObserver = nullptr;
        return std::find(g_paintedStates.begin(), g_paintedStates.end(), STATE_LOCATION_VIEW) != g_paintedStates.end();
    }
};

TEST_F(GuiPageTest, LeavingAPageFollowsItsTable) {
    struct Case {
        const char* name;
        int32_t page;
        int8_t inMainMenu;
        int32_t top;
        int32_t shownPage;  // the page on top when a page is
        bool event;
    };
    const Case cases[] = {
        {"page 7 pops", GUI_PAGE_TITLE, 0, STATE_LOCATION_VIEW, -1, false},
        {"page 19 pops", GUI_PAGE_PLAIN_19, 0, STATE_LOCATION_VIEW, -1, false},
        {"page 12 stays", 12, 0, STATE_GUI_PAGE, 12, false},
        {"page 25 stays", GUI_PAGE_TOPICS, 0, STATE_GUI_PAGE, GUI_PAGE_TOPICS, false},
        {"page 24 toggles its option and stays", GUI_PAGE_OPTIONS, 0, STATE_GUI_PAGE, GUI_PAGE_OPTIONS, false},
        {"page 23 in the game tells the scripts", GUI_PAGE_MODE, 0, STATE_LOCATION_VIEW, -1, true},
        {"page 23 in the main menu does not", GUI_PAGE_MODE, 1, STATE_LOCATION_VIEW, -1, false},
        {"page 22 before the case's end tells the scripts", GUI_PAGE_SUMMARY, 0, STATE_LOCATION_VIEW, -1, true},
        {"page 21 goes on to the summary", GUI_PAGE_SECOND_TIP_PICTURE, 0, STATE_GUI_PAGE, GUI_PAGE_SUMMARY, false},
    };
    for (const Case& c : cases) {
        enterLocationView();
        statics.eventCount = 0;
        statics.inMainMenu = c.inMainMenu;
        statics.highlightBarsEnabled = 0;
        Game::openGuiPage(c.page, 0, false);
        Game::leavePage(c.page);
        EXPECT_EQ(Game::topStateId(), c.top) << c.name;
        EXPECT_EQ(screenClosedEventQueued(), c.event) << c.name;
        if (c.top == STATE_GUI_PAGE) {
            EXPECT_EQ(statics.stateLevel, 1) << c.name << ": the page left is not kept below";
            EXPECT_EQ((*statics.references.stateLayer)[statics.stateLevel], c.shownPage) << c.name;
        }
        if (c.page == 22) {
            EXPECT_EQ((*statics.references.summaryWords)[1], 1) << "the summary has been shown";
            EXPECT_EQ(statics.highlightBarsEnabled, 1) << "the highlight rectangles come back";
        }
    }
}

TEST_F(GuiPageTest, AConfirmShowsOneRedrawnFrameAndLeavesOnTheNextUpdate) {
    statics.inMainMenu = 0;
    openPage(GUI_PAGE_MODE);
    statics.redrawBits = 0;
    statics.fullRedrawFrames = 0;  // the frames after its opening are drawn whole anyway
    statics.confirmBlink = 1;      // a blink an earlier screen left on
    updateWithKeys(KEY_SELECT);
    EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE);
    EXPECT_EQ(statics.confirmArmed, 1);
    EXPECT_EQ(statics.confirmCounter, 1);
    EXPECT_TRUE(paintDrawsTheLocationViewBelow()) << "the confirming frame is drawn whole";
    update();
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    EXPECT_EQ(statics.confirmArmed, 0);
    EXPECT_EQ(statics.confirmCounter, 0);
    EXPECT_EQ(statics.confirmBlink, 0) << "no blink is left for the next screen";
    EXPECT_TRUE(screenClosedEventQueued());
}

// The result, tip, summary and mode pages (20 to 23) take the select key as a confirmation and stay
// for the frame that shows it; the page before them leaves at once.
TEST_F(GuiPageTest, OnlyTheConfirmPagesStayForTheirConfirmation) {
    struct Case {
        int32_t page;
        bool confirm;
    };
    const Case cases[] = {{GUI_PAGE_PLAIN_19, false},
                          {GUI_PAGE_CASE_RESULT, true},
                          {GUI_PAGE_SECOND_TIP_PICTURE, true},
                          {GUI_PAGE_SUMMARY, true},
                          {GUI_PAGE_MODE, true}};
    statics.inMainMenu = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page);
        enterLocationView();
        openPage(c.page);
        const int32_t level = statics.stateLevel;
        updateWithKeys(KEY_SELECT);
        EXPECT_EQ(statics.stateLevel == level && (*statics.references.stateLayer)[level] == c.page, c.confirm);
        EXPECT_EQ(statics.confirmArmed, c.confirm ? 1 : 0);
        EXPECT_EQ(statics.confirmBlink, 0) << "the frame that shows the confirmation does not blink";
        statics.confirmArmed = 0;
        statics.confirmCounter = 0;
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

// A confirm page takes a tap on the left soft key's zone (100 x 82 from (0, 397), its edges included)
// as its confirmation while that key has an entry.
TEST_F(GuiPageTest, ATapOnTheLeftSoftkeyConfirmsWhileItHasAnEntry) {
    struct Case {
        const char* name;
        int16_t leftSoftkey;
        int32_t x, y;
        bool confirmed;
    };
    const Case cases[] = {
        {"the key", 1, 50, 440, true},
        {"the key without an entry", 0, 50, 440, false},
        {"its right edge", 1, 100, 440, true},
        {"right of it", 1, 101, 440, false},
        {"its top edge", 1, 50, 397, true},
        {"above it", 1, 50, 396, false},
        {"its bottom left corner", 1, 0, 479, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLocationView();
        openPage(GUI_PAGE_SUMMARY);
        statics.leftSoftkey = c.leftSoftkey;
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        stylusUp();
        EXPECT_EQ(statics.confirmArmed, c.confirmed ? 1 : 0);
        EXPECT_EQ(statics.confirmCounter, c.confirmed ? 1 : 0) << "the frame that shows it";
        statics.confirmArmed = 0;
        statics.confirmCounter = 0;
    }
}

// Leaving after the confirmation takes the stylus's last report away and stamps the time of the last
// tap: the screen below takes no tap in the next 100 milliseconds.
TEST_F(GuiPageTest, LeavingAfterAConfirmationSpendsTheStylus) {
    statics.inMainMenu = 1;
    openPage(GUI_PAGE_MODE);
    updateWithKeys(KEY_SELECT);
    stylusAt(400, 300, POINTER_RELEASED);
    statics.lastTapTime = -1000000;
    update();
    ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    EXPECT_EQ(statics.pointerState, POINTER_NONE);
    statics.pointerState = POINTER_RELEASED;
    statics.pointerX = kGameHeight - 300;
    statics.pointerY = 400;
    EXPECT_FALSE(Game::isAreaTapped(0, 0, kGameWidth, kGameHeight, false)) << "at once";
    m_clock.advance(100);
    EXPECT_TRUE(Game::isAreaTapped(0, 0, kGameWidth, kGameHeight, false)) << "100 milliseconds later";
    stylusUp();
    statics.inMainMenu = 0;
}

// A page brought back on top hides the scene's cursor.
TEST_F(GuiPageTest, APageBackOnTopHidesTheCursor) {
    openPage(GUI_PAGE_TITLE);
    Game::pushState(STATE_UNHANDLED_9);
    Game::popState();
    Game::showCursor();
    update();
    EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0);
}

TEST_F(GuiPageTest, TheModePageOfTheMainMenuShowsItsSoftKeysAndLowersTheRightOneUnderTheTopicsPage) {
    struct Case {
        const char* name;
        bool topicsOnTop;
        int32_t offsetY;
    };
    const Case cases[] = {
        {"the mode page alone", false, 0},
        {"the topics page over it", true, 15},
    };
    for (const Case& c : cases) {
        enterLocationView();
        statics.inMainMenu = 1;
        openPage(GUI_PAGE_MODE);
        const int32_t modeLevel = statics.stateLevel;
        if (c.topicsOnTop) {
            openPage(GUI_PAGE_TOPICS);
        }
        statics.redrawBits = 0;
        statics.rightSoftkeyOffsetY = -1;
        // The labels: entry 0's text (text 0) on the right, entry 1's on the left; the words beside
        // them name none.
        ShortArray* table = statics.references.softkeyTable;
        for (int32_t word = 0; word < 6; ++word) {
            (*table)[word] = static_cast<int16_t>(word == 0 || word == kSoftkeyLabelWords ? 0 : -1);
        }
        statics.references.leftSoftkeyShown = nullptr;
        statics.references.rightSoftkeyShown = nullptr;
        Game::loadTextPack(0);
        ASSERT_NE(Game::getText(0), nullptr);
        Game::sendStateMessage(modeLevel, MSG_PAINT);
        EXPECT_EQ(statics.references.rightSoftkeyShown, Game::getText(0)) << c.name;
        EXPECT_EQ(statics.references.leftSoftkeyShown, Game::getText(0)) << c.name;
        EXPECT_EQ(statics.rightSoftkeyOffsetY, c.offsetY) << c.name;
        // The main menu's soft keys: entries 0 and 1 with their own frames.
        EXPECT_EQ(statics.rightSoftkey, 0) << c.name;
        EXPECT_EQ(statics.leftSoftkey, 1) << c.name;
        EXPECT_EQ(statics.rightSoftkeyFrame, kRightSoftkeyFrame) << c.name;
        EXPECT_EQ(statics.leftSoftkeyFrame, kLeftSoftkeyFrame) << c.name;
    }
    // A soft-key table that ends before the left key's entry leaves that key without a label; the
    // right one shows the table's first entry, here none.
    const std::vector<int16_t> first(static_cast<std::size_t>(kSoftkeyLabelWords), -1);
    statics.references.softkeyTable = shortArrayOf(first);
    enterLocationView();
    statics.inMainMenu = 1;
    openPage(GUI_PAGE_MODE);
    Game::loadTextPack(0);
    ASSERT_NE(Game::getText(0), nullptr);
    paint();
    EXPECT_EQ(statics.references.rightSoftkeyShown, nullptr);
    EXPECT_EQ(statics.references.leftSoftkeyShown, nullptr);
    statics.inMainMenu = 0;
}

TEST_F(GuiPageTest, TheGaugeClimbsToItsValueInTenSteps) {
    (*statics.references.progressValues)[0] = 100;  // the case's last score
    statics.ratingStep = 0;
    std::vector<int32_t> shown;
    for (int32_t step = 0; step < 10; ++step) {
        ASSERT_TRUE(Game::stepRatingGauge()) << step;
        shown.push_back(Game::getElementParam(22, 16));
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{10, 11, 12, 14, 16, 20, 25, 33, 50, 100}));
    EXPECT_FALSE(Game::stepRatingGauge());
    EXPECT_EQ(Game::getElementParam(22, 16), 100);
}

// The gauge climbs to the score stored for the case's band: the highest of flags 8 to 11 of the
// first flag table that is raised names bands 0 to 3; none, or only flags 6 and 7, band 0.
TEST_F(GuiPageTest, TheGaugeClimbsToTheScoreOfTheCasesBand) {
    struct Case {
        const char* name;
        std::vector<int32_t> raised;
        int32_t score;
    };
    const Case cases[] = {
        {"none", {}, 10},       {"6", {6}, 10},          {"7", {7}, 10},    {"8", {8}, 10},
        {"9", {9}, 20},         {"8 and 10", {8, 10}, 30}, {"11", {11}, 40}, {"9 and 11", {9, 11}, 40},
    };
    ShortArray* scores = statics.references.progressValues;
    for (int32_t band = 0; band < 4; ++band) {
        (*scores)[band] = static_cast<int16_t>(10 * (band + 1));
    }
    ObjectArray* tables = statics.references.flagTables;
    for (const Case& c : cases) {
        std::vector<int16_t> flags(24, 0);
        for (int32_t flag : c.raised) {
            flags[static_cast<std::size_t>(2 * flag)] = 1;
        }
        ObjectArray* own = newObjectArray(0, 1);
        ShortArray* table = shortArrayOf(flags);
        (*own)[0] = table;
        statics.references.flagTables = own;
        statics.ratingStep = 0;
        while (Game::stepRatingGauge()) {
        }
        EXPECT_EQ(Game::getElementParam(22, 16), c.score) << "flags raised: " << c.name;
    }
    // A score table that ends before the case's band leaves the gauge empty at every step.
    ObjectArray* own = newObjectArray(0, 1);
    std::vector<int16_t> flags(24, 0);
    flags[2 * 11] = 1;  // band 3
    (*own)[0] = shortArrayOf(flags);
    statics.references.flagTables = own;
    statics.references.progressValues = shortArrayOf({10, 20});
    statics.ratingStep = 0;
    while (Game::stepRatingGauge()) {
        EXPECT_EQ(Game::getElementParam(22, 16), 0) << "step " << statics.ratingStep;
    }
    statics.references.progressValues = scores;
    statics.references.flagTables = tables;
}

TEST_F(GuiPageTest, TheOptionRowsStandHigherWhileTheInGameMenuIsRaised) {
    struct Case {
        const char* name;
        int8_t raised;
        int32_t y;
        int32_t row;
    };
    // The rows take the stylus strictly inside their 60 rows from y 139 raised, 204 not; away from
    // them the keys' row (the fourth) stays.
    const Case cases[] = {
        {"raised, third row", 1, 139 + 2 * 60 + 30, 2},
        {"raised, first row", 1, 150, 0},
        {"raised, the first row's first line", 1, 140, 0},
        {"raised, above the rows", 1, 139, 3},
        {"not raised, the same point is the second row", 0, 139 + 2 * 60 + 30, 1},
        {"not raised, fourth row", 0, 204 + 3 * 60 + 30, 3},
        {"not raised, the first row's first line", 0, 205, 0},
        {"not raised, above the rows", 0, 204, 3},
    };
    for (const Case& c : cases) {
        enterLocationView();
        statics.raisedMenu = c.raised;
        statics.pageScroll = -1;
        statics.pageRow = 3;
        openPage(GUI_PAGE_OPTIONS);
        stylusAt(400, c.y, POINTER_PRESSED);
        update();
        EXPECT_EQ(statics.pageScroll, c.row) << c.name;
        stylusUp();
    }
    statics.raisedMenu = 0;
}

// The stylus over an option row highlights that row, counted from the row the keys last left at the
// top: after Down from the first row, the third row touched is the third option.
TEST_F(GuiPageTest, TheOptionRowUnderTheStylusIsHighlightedAfterTheKeysMovedIt) {
    statics.pageRow = 0;
    statics.pageScroll = 0;
    openPage(GUI_PAGE_OPTIONS);
    updateWithKeys(KEY_DOWN);
    ASSERT_EQ(statics.pageRow, 1);
    stylusAt(400, 204 + 2 * 60 + 30, POINTER_PRESSED);
    update();
    EXPECT_EQ(statics.pageRow, 2);
    stylusUp();
    update();
    updateWithKeys(KEY_UP);
    EXPECT_EQ(statics.pageRow, 1);
    stylusAt(400, 204 + 30, POINTER_PRESSED);
    update();
    EXPECT_EQ(statics.pageRow, 0);
    stylusUp();
    // The rows take the stylus strictly inside x 200 to 600.
    for (const int32_t x : {200, 600, 201, 599}) {
        stylusAt(x, 204 + 2 * 60 + 30, POINTER_PRESSED);
        update();
        EXPECT_EQ(statics.pageRow, x == 200 || x == 600 ? 0 : 2) << "x " << x;
        stylusUp();
        update();
        updateWithKeys(KEY_UP);
        updateWithKeys(KEY_UP);
    }
}

// A tap on an option row highlights it and turns that option: on the first row, the sound.
TEST_F(GuiPageTest, ATapOnAnOptionRowTurnsItsOption) {
    statics.pageRow = 1;
    statics.pageScroll = 0;
    openPage(GUI_PAGE_OPTIONS);
    const bool soundWasOn = SoundServer::statics.soundEnabled != 0;
    stylusAt(400, 204 + 30, POINTER_RELEASED);
    update();
    stylusUp();
    EXPECT_EQ(statics.pageRow, 0);
    EXPECT_EQ(SoundServer::statics.soundEnabled != 0, !soundWasOn);
}

// Each option row takes taps over its 400 x 60 from x 200, its edges included (a tap on the line two
// rows share goes to the upper one), from y 204, or 139 while the in-game menu is raised; a tap turns
// that row's option only and leaves the highlight on it. A tap beside the rows turns nothing.
TEST_F(GuiPageTest, ATapTurnsTheOptionOfTheRowItLandsOn) {
    struct Case {
        const char* name;
        int8_t raised;
        int32_t x, y;
        const char* turned;  // options 0..3, T turned
        int32_t row;         // the highlighted row afterwards
    };
    const Case cases[] = {
        {"the third row", 0, 400, 204 + 2 * 60 + 30, "..T.", 2},
        {"the fourth row", 0, 400, 204 + 3 * 60 + 30, "...T", 3},
        {"the second row", 0, 400, 204 + 60 + 30, ".T..", 1},
        {"the first row's top line", 0, 400, 204, "T...", 0},
        {"above the rows", 0, 400, 203, "....", 1},
        {"the line between the third and fourth rows", 0, 400, 204 + 3 * 60, "..T.", 2},
        {"the fourth row's last line", 0, 400, 204 + 4 * 60, "...T", 3},
        {"below the rows", 0, 400, 204 + 4 * 60 + 1, "....", 1},
        {"the third row's left edge", 0, 200, 204 + 2 * 60 + 30, "..T.", 2},
        {"left of the third row", 0, 199, 204 + 2 * 60 + 30, "....", 1},
        {"the third row's right edge", 0, 600, 204 + 2 * 60 + 30, "..T.", 2},
        {"right of the third row", 0, 601, 204 + 2 * 60 + 30, "....", 1},
        {"raised, the third row", 1, 400, 139 + 2 * 60 + 30, "..T.", 2},
        {"raised, the first row's top line", 1, 400, 139, "T...", 0},
        {"raised, above the rows", 1, 400, 138, "....", 1},
        {"raised, the fourth row's last line", 1, 400, 139 + 4 * 60, "...T", 3},
        {"raised, below the rows", 1, 400, 139 + 4 * 60 + 1, "....", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLocationView();
        statics.raisedMenu = c.raised;
        statics.pageRow = 1;
        openPage(GUI_PAGE_OPTIONS);
        constexpr int32_t kOff = 0x1104;
        for (int32_t option = 0; option < 4; ++option) {
            Game::setElementParam(GUI_PAGE_OPTIONS, 12 + option, kOff);
        }
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        stylusUp();
        std::string turned;
        for (int32_t option = 0; option < 4; ++option) {
            turned += Game::getElementParam(GUI_PAGE_OPTIONS, 12 + option) != kOff ? 'T' : '.';
        }
        EXPECT_EQ(turned, c.turned);
        EXPECT_EQ(statics.pageRow, c.row);
        EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE);
    }
    statics.raisedMenu = 0;
    SoundServer::statics.soundEnabled = 0;
}

TEST_F(GuiPageTest, APlainPageKeepsArrowTapsAndLeavesOnAnyOtherTap) {
    makeMarkers();
    openPage(GUI_PAGE_TITLE);
    stylusAt(30, 200, POINTER_PRESSED);
    update();
    EXPECT_FALSE(pageArrowVisible(0)) << "an arrow that nothing put up stays hidden";
    EXPECT_FALSE(pageArrowVisible(1));
    ASSERT_NE(statics.references.pageArrowInstances, nullptr) << "the start-up program makes the arrows";
    Game::setSpriteInstanceVisible((*statics.references.pageArrowInstances)[0], true);  // put up
    update();
    EXPECT_TRUE(pageArrowVisible(1)) << "the left arrow looks pressed";
    EXPECT_FALSE(pageArrowVisible(0));
    stylusAt(30, 200, POINTER_RELEASED);
    update();
    EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE) << "an arrow tap moves the selection";
    // The left arrow looks 83 pixels wide but takes taps over 75: a tap at x 80 leaves.
    stylusAt(80, 200, POINTER_RELEASED);
    update();
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
}

// A plain page keeps a tap on either arrow's zone (the left one's 75 x 67 at (0, 187), the right
// one's 83 x 67 at (716, 187)) and leaves on a tap just outside them.
TEST_F(GuiPageTest, APlainPageKeepsTapsOnEitherArrowsZone) {
    struct Case {
        const char* name;
        int32_t x, y;
        bool kept;
    };
    const Case cases[] = {
        {"the left arrow's far corner", 75, 254, true},
        {"right of the left arrow", 76, 200, false},
        {"below the left arrow", 30, 255, false},
        {"above the left arrow", 30, 186, false},
        {"the right arrow's far corner", 799, 254, true},
        {"below the right arrow", 750, 255, false},
        {"the right arrow", 750, 200, true},
        {"the right arrow's near corner", 716, 187, true},
        {"left of the right arrow", 715, 200, false},
        {"above the right arrow", 750, 186, false},
    };
    for (const Case& c : cases) {
        openPage(GUI_PAGE_TITLE);
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        EXPECT_EQ(Game::topStateId() == STATE_GUI_PAGE, c.kept) << c.name;
        stylusUp();
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

// A page paints the screen under it again only when everything is to be redrawn; otherwise it paints
// just its own layer over what is there.
TEST_F(GuiPageTest, APagePaintsTheScreenUnderItOnlyOnAFullRedraw) {
    Canvas canvas = useBackBuffer();
    openPage(GUI_PAGE_TITLE);
    for (const bool full : {false, true}) {
        fill(canvas, kWhite);
        statics.redrawBits = full ? kRedrawEverything : 0;
        paint();
        // The location's scene covers the middle of the screen.
        EXPECT_EQ(canvas.pixel(400, 240) != kWhite565, full) << (full ? "a full redraw" : "a plain paint");
    }
}

// Every paint of a page shows the soft keys' buttons again, also one that redraws nothing else.
TEST_F(GuiPageTest, EveryPaintOfAPageShowsTheSoftkeyButtons) {
    Canvas canvas = useBackBuffer();
    openPage(GUI_PAGE_TITLE);
    paint();
    (*statics.references.uiSprites)[0] = spriteOf(blockSprite(4, 3, {kRed}));
    statics.references.leftSoftkeyShown = byteArrayOf("L");
    statics.leftSoftkeyFrame = 1;
    statics.softkeyBarDirty = 0;
    statics.redrawBits = 0;
    fill(canvas, kWhite);
    paint();
    EXPECT_EQ(canvas.pixel(kLeftSoftkeyFrameX + 1, kSoftkeyBarY + 1), kRed565);
    statics.references.leftSoftkeyShown = nullptr;
}

// In a full redraw the mode page shown from the main menu puts the menu's backdrop (its layer's
// first element) under it; shown in the game it does not.
TEST_F(GuiPageTest, TheModePageOfTheMainMenuStandsOverTheMenusBackdrop) {
    setLayer(GUI_LAYER_MAIN_MENU, {colourRect(0x0F0, 700, 20, 10, 10)});
    Canvas canvas = useBackBuffer();
    for (const int8_t inMainMenu : {1, 0}) {
        statics.inMainMenu = inMainMenu;
        openPage(GUI_PAGE_MODE);
        fill(canvas, kWhite);
        statics.redrawBits = kRedrawEverything;
        paint();
        EXPECT_EQ(canvas.pixel(705, 25), inMainMenu != 0 ? kGreen565 : kWhite565) << "in the main menu: "
                                                                                  << int{inMainMenu};
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
    statics.inMainMenu = 0;
}

// While the in-game menu is raised the options page is painted 65 pixels higher, with its rows; the
// other pages stay in place.
TEST_F(GuiPageTest, TheOptionsPageIsPaintedHigherWhileTheMenuIsRaised) {
    struct Case {
        const char* name;
        int32_t page;
        int8_t raised;
        int32_t y;  // where the page's red bar, at y 300 in its layer, is painted
    };
    const Case cases[] = {
        {"the options page, raised", GUI_PAGE_OPTIONS, 1, 235},
        {"the options page", GUI_PAGE_OPTIONS, 0, 300},
        {"a plain page, raised", GUI_PAGE_TITLE, 1, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GuiElementDefinition> elements(17);
        elements[0] = colourRect(0xF00, 20, 300, 10, 2);
        setLayer(c.page, elements);
        enterLocationView();
        statics.raisedMenu = c.raised;
        openPage(c.page);
        Canvas canvas = useBackBuffer();
        statics.references.drawGraphics = canvas.g;
        fill(canvas, kWhite);
        statics.redrawBits = 0;
        paint();
        std::vector<int32_t> red;
        for (int32_t y = 0; y < kGameHeight; ++y) {
            if (canvas.pixel(25, y) == kRed565) {
                red.push_back(y);
            }
        }
        EXPECT_EQ(red, (std::vector<int32_t>{c.y, c.y + 1}));
    }
    statics.raisedMenu = 0;
}

// The result, tip and summary pages (20 to 22) paint without the soft keys' layer; the pages beside
// them keep it.
TEST_F(GuiPageTest, TheResultAndSummaryPagesPaintWithoutTheSoftkeyLayer) {
    struct Case {
        int32_t page;
        int32_t active;
    };
    const Case cases[] = {
        {GUI_PAGE_PLAIN_19, 0},
        {GUI_PAGE_CASE_RESULT, -1},
        {GUI_PAGE_SECOND_TIP_PICTURE, -1},
        {GUI_PAGE_SUMMARY, -1},
        {GUI_PAGE_MODE, 0},
    };
    for (const Case& c : cases) {
        openPage(c.page);
        statics.softkeyLayerActive = 0;
        paint();
        EXPECT_EQ(statics.softkeyLayerActive, c.active) << "page " << c.page;
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

// A plain page keeps a tap on a scroll arrow's area while its way can scroll, and leaves on a tap
// anywhere else. The scroll area: x 300, 100 wide; up at y 100, down at y 300, 40 high, each taking
// taps on its edges too.
TEST_F(GuiPageTest, APlainPageKeepsTapsOnAScrollArrowThatCanScroll) {
    struct Case {
        const char* name;
        int8_t canUp, canDown;
        int32_t x, y;
        bool kept;
    };
    const Case cases[] = {
        {"the up arrow", 1, 1, 350, 120, true},
        {"the up arrow's far corner", 1, 1, 400, 140, true},
        {"right of the up arrow", 1, 1, 401, 120, false},
        {"below the up arrow", 1, 1, 350, 141, false},
        {"the up arrow, nothing above", 0, 1, 350, 120, false},
        {"the down arrow", 1, 1, 350, 320, true},
        {"the down arrow's near corner", 1, 1, 300, 300, true},
        {"left of the down arrow", 1, 1, 299, 320, false},
        {"right of the down arrow", 1, 1, 401, 320, false},
        {"above the down arrow", 1, 1, 350, 299, false},
        {"below the down arrow", 1, 1, 350, 341, false},
        {"the down arrow, nothing below", 1, 0, 350, 320, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage(GUI_PAGE_TITLE);
        const int32_t area[] = {300, 100, 300, 100, 40};
        std::copy(std::begin(area), std::end(area), std::begin(statics.textScrollArea));
        statics.textScrollUp = c.canUp;
        statics.textScrollDown = c.canDown;
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        EXPECT_EQ(Game::topStateId() == STATE_GUI_PAGE, c.kept);
        stylusUp();
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

// A plain page's scroll arrows (page arrows 4 and 5 down, 6 and 7 up, released then pressed) look
// pressed while the stylus holds their area, each only while its way can scroll.
TEST_F(GuiPageTest, APlainPagesScrollArrowsLookPressedWhileHeldAndScrollable) {
    makeMarkers();
    struct Case {
        const char* name;
        int8_t canUp, canDown;
        int32_t y;
        std::string looks;  // arrows 4..7, V shown
    };
    // The scroll area: x 300, 100 wide; up at y 100, down at y 300, 40 high.
    const Case cases[] = {
        {"held on the down arrow", 1, 1, 320, ".VV."},
        {"held on the up arrow", 1, 1, 120, "V..V"},
        {"held on neither", 1, 1, 200, "V.V."},
        {"on the down arrow, nothing below", 1, 0, 320, "V.V."},
        {"on the up arrow, nothing above", 0, 1, 120, "V.V."},
    };
    for (const Case& c : cases) {
        openPage(GUI_PAGE_TITLE);
        const int32_t area[] = {300, 100, 300, 100, 40};
        std::copy(std::begin(area), std::end(area), std::begin(statics.textScrollArea));
        statics.textScrollUp = c.canUp;
        statics.textScrollDown = c.canDown;
        for (int32_t arrow : {4, 6}) {
            Game::setSpriteInstanceVisible((*statics.references.pageArrowInstances)[arrow], true);  // put up
        }
        stylusAt(350, c.y, POINTER_PRESSED);
        update();
        std::string looks;
        for (int32_t arrow = 4; arrow < 8; ++arrow) {
            looks += pageArrowVisible(arrow) ? 'V' : '.';
        }
        EXPECT_EQ(looks, c.looks) << c.name;
        stylusUp();
        Game::popStatesUntil(STATE_LOCATION_VIEW);
        for (int32_t arrow = 4; arrow < 8; ++arrow) {
            Game::setSpriteInstanceVisible((*statics.references.pageArrowInstances)[arrow], false);
        }
    }
}

}  // namespace

namespace {

// While the in-game menu is raised, opening the options page takes the bar's label down whole (its
// centre icon, text and centre frame); otherwise the label stays up.
TEST_F(GuiPageTest, TheOptionsPageTakesTheBarsLabelDownWhileTheMenuIsRaised) {
    for (int8_t raised : {int8_t{1}, int8_t{0}}) {
        enterLocationView();
        for (int32_t element : {GUI_BAR_CENTRE, GUI_BAR_TEXT, GUI_BAR_CENTRE_FRAME}) {
            Game::showElement(GUI_LAYER_BAR, element);
        }
        statics.raisedMenu = raised;
        openPage(GUI_PAGE_OPTIONS);
        std::vector<bool> shown;
        for (int32_t element : {GUI_BAR_CENTRE, GUI_BAR_TEXT, GUI_BAR_CENTRE_FRAME}) {
            shown.push_back(Game::isElementVisible(GUI_LAYER_BAR, element));
        }
        EXPECT_EQ(shown, std::vector<bool>(3, raised == 0)) << "raised " << int{raised} << " (centre, text, frame)";
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
    statics.raisedMenu = 0;
}

}  // namespace
