// Actions: the dispatch of script ids, the close bit and the table; the new game against the
// overwrite question; continuing in the place that hosts the saved location; the sound option; the
// in-game menu pushed once and holding the scripts; the save notice only after a stored save; the
// options list's rows; an empty topic list; an options item that names its own action; the case progress and wrapInt.
#include <functional>
#include <string>
#include <vector>

#include "device/device_statics.h"
#include "game/drawing/gui.h"
#include "game/events.h"
#include "game/game.h"
#include "game/script/script.h"
#include "game/script/actions.h"
#include "game/world/location.h"
#include "game/sound_server.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/screens/menu_test_support.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

class ActionsTest : public MenuTest {
protected:
    // The names of the game's record store, so that a save can be stored.
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        MenuTest::prepareResources(resources);
        resources["constants.bin"] = buildConstantsPool(recordStoreTestConstants());
    }
    // A screen over the start-up state, for the close bit to pop.
    void pushScreen() {
        while (statics.stateLevel > 0) {
            Game::popState();
        }
        Game::pushState(STATE_GUI_PAGE);
    }
    // The game's record made in a fresh store, its first section (4 bytes) saying whether a game
    // was saved.
    void useSaveBuffer(bool saved) {
        statics.references.saveSectionSizes = shortArrayOf({4});
        Game::loadSaveData();
        (*statics.references.saveBuffer)[0] = static_cast<int8_t>(saved ? 1 : 0);
        statics.gameFlags &= ~1;
    }
    int32_t statistic(int32_t index) const { return (*statics.references.statistics)[index]; }
    // A location view on entry pushes the loading program of its location over itself.
    bool loadingOverLocationView() const {
        const int32_t below = (*statics.references.stateStack)[statics.stateLevel - 1] & ~kStateActivated;
        return Game::topStateId() == STATE_LOADING_PROGRAM && below == STATE_LOCATION_VIEW;
    }
    int32_t itemBits(int32_t source, int32_t item) const {
        return (*static_cast<ShortArray*>((*statics.references.listSources)[source]))[item * 4];
    }
};

TEST_F(ActionsTest, Dispatch) {
    // Scripts 52 and 11, each one keyframe long after a second; nothing else runs them.
    ScriptTrack track;
    track.keyframes = {{30, {scriptCommand(OP_ALLOW_TOOL_VIEW_EXIT)}}};
    Game::loadScripts(byteArrayOf(buildScripts({{52, {track}}, {11, {track}}})));
    struct Case {
        const char* name;
        int32_t action;
        int32_t flags;
        int32_t result;  // also the number of states popped
        int32_t script;  // the script that runs afterwards, -1 none
    };
    const std::vector<Case> cases = {
        {"a script id starts that script and never runs the table (52 would close)", 52, 0x1000, 0, 52},
        {"a script id with the close bit starts it and pops", 11, 0x3000, 1, 11},
        {"script id -1 does nothing", -1, 0x1000, 0, -1},
        {"ACTION_CLOSE closes the top state", ACTION_CLOSE, 0, 1, -1},
        {"ACTION_APPLY_OPTIONS pops whatever the flags", ACTION_APPLY_OPTIONS, 0, 1, -1},
        {"action 11, which has no row, does nothing", 11, 0, 0, -1},
        {"action 11 with the close bit pops", 11, 0x2000, 1, -1},
        {"action 53 is outside the table", 53, 0x2000, 1, -1},
        {"action -1 is outside the table", -1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::endAllScripts();
        pushScreen();
        EXPECT_EQ(Game::doAction(c.action, c.flags), c.result);
        EXPECT_EQ(statics.stateLevel, 1 - c.result);
        for (int32_t id : {52, 11}) {
            EXPECT_EQ(Game::isScriptRunning(Game::findScript(id)), id == c.script) << "script " << id;
        }
    }
}

// Restarting a mini-game counts a lost round and starts it over: its phase back to the first, not
// running.
TEST_F(ActionsTest, RestartingAMinigameCountsALossAndStartsItOver) {
    statics.minigamePhase = 3;
    statics.minigameRunning = 1;
    const int32_t lost = statistic(STAT_COMPARISONS_LOST);
    const int32_t won = statistic(STAT_COMPARISONS_WON);
    Game::doAction(ACTION_RESTART_MINIGAME, 0);
    EXPECT_EQ(statics.minigamePhase, 0);
    EXPECT_EQ(statics.minigameRunning, 0);
    EXPECT_EQ(statistic(STAT_COMPARISONS_LOST), lost + 1);
    EXPECT_EQ(statistic(STAT_COMPARISONS_WON), won);
}

TEST_F(ActionsTest, ANewGameAsksBeforeReplacingASavedOne) {
    useSaveBuffer(true);
    statics.gameFlags |= 0xE;
    EXPECT_EQ(Game::doAction(ACTION_CHOOSE_NEW_GAME_MODE, 2), 0);
    EXPECT_EQ(Game::topStateId(), STATE_POPUP_MENU) << "the question";
    EXPECT_EQ(topRecord(MenuTemplate::listSource), kChoiceSource) << "template 8";
    EXPECT_EQ(statics.pendingMode, 2);
    EXPECT_EQ(statistic(16), 0) << "the mode waits for the answer";

    Game::popState();
    statics.gameFlags |= 1;  // no game to continue, whatever the buffer holds
    EXPECT_FALSE(Game::hasSaveData());

    useSaveBuffer(false);
    statics.gameFlags |= 0xE;
    statics.previousLocation = 3;  // the new game comes from no location, whatever the menu had left
    EXPECT_EQ(Game::doAction(ACTION_CHOOSE_NEW_GAME_MODE, 2), 0);
    EXPECT_TRUE(loadingOverLocationView()) << "no question without a saved game";
    EXPECT_EQ(statistic(16), 2);
    EXPECT_EQ(statics.gameFlags & 0xE, 0) << "mode 2 starts with the options off";
    EXPECT_EQ(statics.previousLocation, -1);
}

TEST_F(ActionsTest, ContinuingGoesToThePlaceThatHostsTheSavedLocation) {
    // The game continued first comes from no location, whatever one the menu had left.
    statics.previousLocation = 3;
    statics.currentLocation = 7;
    Game::doAction(ACTION_CONTINUE_GAME, 0);
    EXPECT_EQ(statics.previousLocation, -1);
    const std::vector<std::pair<int32_t, int32_t>> cases = {{7, 5}, {8, 5}, {15, 6}, {16, 6}, {17, 6},
                                                            {0, 1}, {1, 1}, {4, 4}, {14, 14}};
    for (const auto& [saved, shown] : cases) {
        SCOPED_TRACE(saved);
        statics.loadingCount = 0;
        statics.currentLocation = saved;
        Game::doAction(ACTION_CONTINUE_GAME, 0);
        EXPECT_EQ(statics.currentLocation, shown);
        ASSERT_TRUE(loadingOverLocationView());
        EXPECT_EQ(states::readSceneParams(statics.stateLevel - 1).location, shown);
    }
}

// A game started or continued shows the HUD's clue and flag counters, wherever it goes, and
// changes no other element (but the loading screen's, which the loading program shows).
TEST_F(ActionsTest, AGameStartedOrContinuedShowsItsCountersAndNothingElse) {
    const int32_t counters[] = {GUI_OVERLAY_CLUE_SEPARATOR, GUI_OVERLAY_CLUE_TOTAL, GUI_OVERLAY_FLAG_SEPARATOR,
                                GUI_OVERLAY_FLAGS_SET};
    auto shown = [] {
        std::vector<bool> all;
        for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
            for (int32_t element = 0; element < 24; ++element) {
                all.push_back(layer != GUI_LAYER_LOADING && Game::isElementVisible(layer, element));
            }
        }
        return all;
    };
    const struct {
        const char* name;
        int32_t action;
        int32_t location;
    } cases[] = {{"a new game", ACTION_START_NEW_GAME, 2},
                 {"continued in a room", ACTION_CONTINUE_GAME, 2},
                 {"continued in a sub-location", ACTION_CONTINUE_GAME, 7},
                 {"continued in an interrogation room", ACTION_CONTINUE_GAME, 15}};
    for (const auto& c : cases) {
        for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
            for (int32_t element = 0; element < 24; ++element) {
                Game::hideElement(layer, element);
            }
        }
        statics.currentLocation = c.location;
        std::vector<bool> expected = shown();
        for (int32_t element : counters) {
            expected[GUI_LAYER_OVERLAY * 24 + element] = true;
        }
        Game::doAction(c.action, 0);
        EXPECT_EQ(shown(), expected) << c.name;
    }
}

// The location counters are hidden in the places that host other locations (5 and 6) and the game's
// counters show them again at once: in those places a started or continued game has them drawn
// afresh, elsewhere counters already shown are left as they are.
TEST_F(ActionsTest, AGameStartedOrContinuedInAHostPlaceDrawsItsLocationCountersAfresh) {
    const int32_t locationCounters[] = {GUI_OVERLAY_CLUE_SEPARATOR, GUI_OVERLAY_CLUE_TOTAL};
    for (int32_t action : {ACTION_START_NEW_GAME, ACTION_CONTINUE_GAME}) {
        for (int32_t location : {2, 5, 6, 7, 15}) {
            statics.currentLocation = location;
            for (int32_t element : locationCounters) {
                Game::showElement(GUI_LAYER_OVERLAY, element);
                drawing::clearDirty(GUI_LAYER_OVERLAY, element);
            }
            Game::doAction(action, 0);
            const bool host = location == LOCATION_SUB_HOST || location == LOCATION_INTERROGATION;
            for (int32_t element : locationCounters) {
                EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_OVERLAY, element))
                    << "action " << action << " in " << location << ", element " << element;
                EXPECT_EQ(drawing::isDirty(GUI_LAYER_OVERLAY, element), host)
                    << "action " << action << " in " << location << ", element " << element;
            }
        }
    }
}

// The scroller's action shows the location after the scroller (location 0, whose view puts the text
// scroller over itself), which comes from location 0 and goes back to the place the player was in.
TEST_F(ActionsTest, TheScrollerActionShowsTheLocationAfterIt) {
    statics.currentLocation = 4;
    statics.previousLocation = 3;
    statics.returnLocation = -1;
    Game::doAction(ACTION_SHOW_SCROLLER, 0);
    EXPECT_EQ(statics.returnLocation, 4);
    EXPECT_EQ(statics.previousLocation, 0);
    EXPECT_EQ((*statics.references.stateStack)[0] & ~kStateActivated, STATE_LOCATION_VIEW);
    EXPECT_EQ((*statics.references.stateStack)[1] & ~kStateActivated, STATE_TEXT_SCROLLER);
    EXPECT_EQ(states::readSceneParams(0).location, LOCATION_AFTER_SCROLLER);
}

TEST_F(ActionsTest, TheSoundOptionSwitchesTheSoundServer) {
    SoundServer::statics.soundEnabled = 1;
    statics.titleMusicPending = 0;
    statics.pageRow = 0;
    Game::setElementParam(24, 12, 0x1109);
    Game::doAction(ACTION_TOGGLE_OPTION, 0);
    EXPECT_EQ(Game::getElementParam(24, 12), 0x1104);
    EXPECT_EQ(SoundServer::statics.soundEnabled, 0);
    EXPECT_EQ(statics.titleMusicPending, 0);
    Game::doAction(ACTION_TOGGLE_OPTION, 0);
    EXPECT_EQ(Game::getElementParam(24, 12), 0x1109);
    EXPECT_EQ(SoundServer::statics.soundEnabled, 1);
    EXPECT_EQ(statics.titleMusicPending, 1) << "the main menu starts the title music again";

    statics.pageRow = 2;
    (*statics.references.guiRedrawMode)[24] = 0;
    Game::doAction(ACTION_TOGGLE_OPTION, 0);
    EXPECT_EQ(Game::getElementParam(24, 14), 0x1109) << "an option that was not on";
    EXPECT_EQ(SoundServer::statics.soundEnabled, 1);
    EXPECT_EQ((*statics.references.guiRedrawMode)[24], GUI_REDRAW_FULL) << "the page is drawn again";
}

TEST_F(ActionsTest, TheInGameMenuIsPushedOnceAndHoldsTheScriptsUntilItCloses) {
    statics.references.scriptTime = shortArrayOf({-1, 0});  // a script runs
    const int32_t level = statics.stateLevel;
    Game::doAction(ACTION_OPEN_WITNESS_MENU, 0);
    EXPECT_EQ(statics.stateLevel, level + 1);
    EXPECT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    EXPECT_EQ(statics.menuDepth, 1);
    EXPECT_EQ(statics.raisedMenu, 1);
    EXPECT_EQ(statics.scriptWaiting, 1);
    EXPECT_EQ(itemBits(1, 1), 4);
    EXPECT_EQ(itemBits(1, 2), 1);
    EXPECT_EQ(itemBits(1, 3), 1);

    Game::popState();
    EXPECT_EQ(statics.raisedMenu, 0);
    EXPECT_EQ(statics.scriptWaiting, 0);
    EXPECT_EQ(statics.menuDepth, 0);
}

// The in-game menu's rows are written only where the list source holds them whole: a source that
// ends inside its fourth item keeps its words.
TEST_F(ActionsTest, TheInGameMenuWritesOnlyTheRowsItsSourceHolds) {
    for (int32_t length : {16, 15}) {
        ShortArray* items = newShortArray(length);
        for (int32_t w = 0; w < length; ++w) {
            (*items)[w] = 0x55;
        }
        (*statics.references.listSources)[1] = items;
        Game::doAction(ACTION_OPEN_WITNESS_MENU, 0);
        std::vector<int32_t> rows;
        for (int32_t item = 1; item <= 3; ++item) {
            rows.push_back((*items)[item * 4]);
        }
        EXPECT_EQ(rows, (std::vector<int32_t>{LIST_ITEM_ENABLED, LIST_ITEM_DISABLED, length == 16 ? LIST_ITEM_DISABLED : 0x55}))
            << length;
        while (statics.stateLevel > 0) {
            Game::popState();
        }
    }
}

// Applying the options page stores them at once: the stored save's game flags are the page's.
TEST_F(ActionsTest, AppliedOptionsAreStored) {
    statics.references.saveSectionSizes = shortArrayOf({4, 2});
    Game::loadSaveData();
    pushScreen();
    statics.gameFlags = GAME_FLAG_CLUE_MARKERS;
    Game::doAction(ACTION_OPEN_OPTIONS_PAGE, 0);
    statics.gameFlags = 0;
    Game::doAction(ACTION_APPLY_OPTIONS, 0);
    statics.references.saveBuffer = nullptr;
    deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
    Game::loadSaveData();
    const int32_t at = Game::saveSectionOffset(1);
    EXPECT_EQ(((*statics.references.saveBuffer)[at] & 0xFF) | ((*statics.references.saveBuffer)[at + 1] & 0xFF) << 8,
              GAME_FLAG_CLUE_MARKERS);
}

// Quitting stores the save first, then lets the frame loop end.
TEST_F(ActionsTest, QuittingStoresTheSaveAndEndsTheLoop) {
    useSaveBuffer(true);
    ASSERT_NE(statics.references.gameThread, nullptr);
    Game::doAction(ACTION_QUIT, 0);
    EXPECT_EQ(statics.references.gameThread, nullptr);
    statics.references.saveBuffer = nullptr;
    deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
    Game::loadSaveData();
    EXPECT_EQ((*statics.references.saveBuffer)[0], 1) << "the stored save";
}

// The notice after a save says whether the game was stored: "saved" only when it was.
TEST_F(ActionsTest, TheSaveNoticeSaysWhetherTheGameWasStored) {
    const struct {
        const char* name;
        bool stored;
        int32_t notice;
    } cases[] = {{"a save that cannot be written", false, 0x1A04}, {"a stored save", true, 0x1A03}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        statics.references.saveBuffer = nullptr;  // the save cannot be written
        if (c.stored) {
            useSaveBuffer(true);
        }
        Game::doAction(ACTION_SAVE_GAME, 0);
        ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
        EXPECT_EQ(topRecord(MenuTemplate::title), c.notice);
        EXPECT_EQ(topRecord(MenuTemplate::body), -1) << "the title alone";
        EXPECT_EQ(topRecord(MenuTemplate::iconSprite), 133);
        EXPECT_EQ(topRecord(MenuTemplate::y), statics.viewY + 58);
        Game::popState();
    }
}

// Saving writes the game's nine sections itself, whether or not a location's sections follow: away
// from any location only those nine are marked written.
TEST_F(ActionsTest, SavingWritesTheNineGameSections) {
    statics.references.saveSectionSizes = shortArrayOf({32});
    Game::loadSaveData();
    ByteArray* buffer = statics.references.saveBuffer;
    ASSERT_EQ(buffer->length, 32);
    for (int32_t i = 0; i < buffer->length; ++i) {
        (*buffer)[i] = 0;
    }
    statics.currentLocation = -1;
    Game::doAction(ACTION_SAVE_GAME, 0);
    for (int32_t i = 0; i < buffer->length; ++i) {
        EXPECT_EQ((*buffer)[i], i < 9 ? 1 : 0) << "the header of section " << i + 1;
    }
}

// The options list (action 2) shows each of its three rows; a row the summary has marked shows its
// flag, and the third is greyed unless the game offers it.
TEST_F(ActionsTest, TheOptionsListShowsItsRowsMarkedByTheSummary) {
    struct Case {
        const char* name;
        std::vector<int16_t> summary;
        int32_t gameFlags;
        std::vector<int32_t> kinds;
    };
    const std::vector<Case> cases = {
        {"nothing marked", {0, 0, 0}, 0, {4, 4, 2}},
        {"the first marked", {1, 0, 1}, 0, {8, 4, 2}},
        {"all marked, the third offered", {1, 1, 1}, 0x100, {8, 8, 8}},
        {"the second marked, the third offered", {0, 1, 0}, 0x100, {4, 8, 4}},
    };
    for (const Case& c : cases) {
        statics.references.summaryWords = shortArrayOf(c.summary);
        statics.gameFlags = c.gameFlags;
        Game::doAction(ACTION_OPEN_OPTIONS_LIST, 0);
        std::vector<int32_t> texts;
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < (*statics.references.drawListCount)[0]; ++i) {
            texts.push_back((*static_cast<ShortArray*>((*statics.references.drawListText)[0]))[i]);
            kinds.push_back((*static_cast<ShortArray*>((*statics.references.drawListKind)[0]))[i]);
        }
        EXPECT_EQ(texts, (std::vector<int32_t>{kItemA, kItemB, kItemC})) << c.name;
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
    // A row chosen on the list redraws the whole page.
    (*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS_LIST] = 0;
    Game::selectPageItem(GUI_PAGE_OPTIONS_LIST, 0, 1);
    EXPECT_EQ((*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS_LIST] & GUI_REDRAW_FULL, GUI_REDRAW_FULL);
}

TEST_F(ActionsTest, AnEmptyTopicListSelectsNothing) {
    statics.references.topicLists = newObjectArray(0, 2);
    (*statics.references.topicLists)[0] = shortArrayOf({});
    statics.topicList = 0;
    statics.pageItem = 5;
    EXPECT_EQ(Game::selectPageItem(GUI_PAGE_TOPICS, 1, 0), 0);
    EXPECT_EQ(statics.pageItem, 5);
    // The page opened on an empty list still starts its text from the top.
    (*statics.references.topicLists)[1] = shortArrayOf({});
    pushScreen();
    statics.textScroll = 3;
    Game::doAction(ACTION_OPEN_TOPIC_LIST_1, 0);
    EXPECT_EQ(statics.textScroll, 0);
}

// Only a change of the mode page asks for the whole screen to be painted again; the other pages
// redraw their own layer.
TEST_F(ActionsTest, OnlyTheModePageAsksForARepaint) {
    statics.references.topicLists = newObjectArray(0, 1);
    (*statics.references.topicLists)[0] = shortArrayOf({0, 0, 0, 0});
    statics.topicList = 0;
    const struct {
        int32_t page, a, b, repaint;
    } cases[] = {{GUI_PAGE_MODE, 1, 0, 1},    {GUI_PAGE_OPTIONS, 0, 1, 0}, {GUI_PAGE_OPTIONS, 1, 0, 0},
                 {GUI_PAGE_TOPICS, 0, 0, 0},  {GUI_PAGE_OPTIONS_LIST, 0, 0, 0}, {GUI_PAGE_SUMMARY, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Game::selectPageItem(c.page, c.a, c.b), c.repaint) << "page " << c.page << " (" << c.a << ", " << c.b << ")";
    }
}

// A row step on the topic page scrolls its text, within the lines left below; only a new topic (row
// 0) fills the page afresh.
TEST_F(ActionsTest, TheTopicTextScrollsWithinWhatIsLeft) {
    statics.references.topicLists = newObjectArray(0, 1);
    (*statics.references.topicLists)[0] = shortArrayOf({-1, 0, 0x101, 0x102});
    statics.topicList = 0;
    const struct {
        const char* name;
        int32_t rest, row, scroll;
        bool filled;
    } cases[] = {
        {"one line down", 3, 1, 1, false},
        {"past the last line", 3, 5, 3, false},
        {"above the first", 3, -1, 0, false},
        {"no line left", -2, 2, 0, false},
        {"a new topic", 3, 0, 0, true},
    };
    for (const auto& c : cases) {
        statics.textScrollRest = c.rest;
        statics.textScroll = 9;
        Game::setElementParam(GUI_PAGE_TOPICS, 9, 0x77);
        (*statics.references.guiRedrawMode)[GUI_PAGE_TOPICS] = 0;
        Game::selectPageItem(GUI_PAGE_TOPICS, 0, c.row);
        EXPECT_EQ(statics.textScroll, c.scroll) << c.name;
        EXPECT_EQ(statics.pageRow, c.scroll) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_PAGE_TOPICS, 9), c.filled ? 0x101 : 0x77) << c.name;
        EXPECT_EQ((*statics.references.guiRedrawMode)[GUI_PAGE_TOPICS], GUI_REDRAW_FULL) << c.name;
    }
}

TEST_F(ActionsTest, TopicsWrapAtBothEnds) {
    statics.references.topicLists = newObjectArray(0, 1);
    (*statics.references.topicLists)[0] = shortArrayOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // three topics
    statics.topicList = 0;
    struct Case {
        const char* name;
        int32_t asked;
        int32_t shown;
    };
    const Case cases[] = {{"back from the first", -1, 2}, {"past the last", 3, 0}, {"the last", 2, 2}};
    for (const Case& c : cases) {
        statics.pageItem = 1;
        Game::selectPageItem(GUI_PAGE_TOPICS, c.asked, 1);
        EXPECT_EQ(statics.pageItem, c.shown) << c.name;
    }
}

TEST_F(ActionsTest, AnOptionsItemThatNamesTheOptionsItemActionIsRefused) {
    // The options list (source 2) holds one actionable item, text 7, whose action is 3 itself.
    statics.references.listSources = newObjectArray(0, 3);
    (*statics.references.listSources)[2] = shortArrayOf({LIST_ITEM_ACTIONABLE, 7, ACTION_RUN_OPTIONS_LIST_ITEM, 0});
    Game::resetDrawList(0);
    Game::addListItem(7, 0, 0, 0);
    statics.currentDrawList = 0;
    (*statics.references.drawListSelection)[0] = 0;
    ASSERT_EQ(Game::findListSourceItem(2), 0);
    takeDebugOutput();
    EXPECT_EQ(Game::doAction(ACTION_RUN_OPTIONS_LIST_ITEM, 0), 0);
    EXPECT_NE(takeDebugOutput().find("options item 0 names action 3 again"), std::string::npos);
}

TEST_F(ActionsTest, CaseProgressFollowsTheHighestRaisedCaseFlag) {
    const std::vector<std::pair<std::vector<int32_t>, int32_t>> cases = {
        {{}, 0}, {{6}, -1}, {{8}, 1}, {{6, 11}, 4}, {{7, 9}, 2}, {{12}, 0}, {{5}, 0}};
    for (const auto& [raised, progress] : cases) {
        std::vector<int16_t> table(26, 0);
        for (int32_t flag : raised) {
            table[2 * flag] = 0x0301;  // level 1 in the low byte
        }
        statics.references.flagTables = newObjectArray(0, 1);
        (*statics.references.flagTables)[0] = shortArrayOf(table);
        EXPECT_EQ(Game::caseProgress(), progress) << ::testing::PrintToString(raised);
    }
}

TEST_F(ActionsTest, TheOptionsPageShowsEachRowsOwnValueAndAppliesItBack) {
    constexpr int32_t kOn = 0x1109;
    constexpr int32_t kOff = 0x1104;
    // Rows 0..3 of the page: the sound, then the options of game-flag bits 4, 8 and 2.
    for (int32_t combination = 0; combination < 16; ++combination) {
        const bool sound = (combination & 1) != 0;
        const int32_t flags = (combination & 2) * 2 | (combination & 4) * 2 | (combination & 8) / 4;
        SCOPED_TRACE(::testing::Message() << "sound " << sound << ", game flags " << flags);
        pushScreen();
        SoundServer::statics.soundEnabled = sound ? 1 : 0;
        statics.gameFlags = flags;
        statics.pageRow = 3;
        Game::doAction(ACTION_OPEN_OPTIONS_PAGE, 0);
        ASSERT_EQ(Game::topStateId(), STATE_GUI_PAGE);
        EXPECT_EQ(statics.pageRow, 0) << "the page opens on its first row";
        Game::getElementRect(GUI_PAGE_OPTIONS, 7);
        EXPECT_EQ((*statics.references.frameRect)[1], 233) << "its highlight";
        const std::vector<int32_t> shown = {Game::getElementParam(24, 12), Game::getElementParam(24, 13),
                                            Game::getElementParam(24, 14), Game::getElementParam(24, 15)};
        EXPECT_EQ(shown, (std::vector<int32_t>{sound ? kOn : kOff, (flags & 4) != 0 ? kOn : kOff,
                                               (flags & 8) != 0 ? kOn : kOff, (flags & 2) != 0 ? kOn : kOff}));
        // Applying the page unchanged gives the same options back.
        SoundServer::statics.soundEnabled = sound ? 0 : 1;
        statics.gameFlags = flags ^ 0xE;
        EXPECT_EQ(Game::doAction(ACTION_APPLY_OPTIONS, 0), 1);
        EXPECT_EQ(SoundServer::statics.soundEnabled, sound ? 1 : 0);
        EXPECT_EQ(statics.gameFlags, flags);
    }
}

TEST(WrapInt, WrapsOneTurnThenClamps) {
    const struct {
        int32_t v, low, high, expected;
    } cases[] = {{-1, 0, 2, 2}, {3, 0, 2, 0}, {1, 0, 2, 1}, {-2, 0, 2, 1}, {7, 0, 2, 2}, {-9, 0, 2, 0}, {5, 5, 5, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(Game::wrapInt(c.v, c.low, c.high), c.expected) << c.v << " in " << c.low << ".." << c.high;
    }
}

// The main menu reads its own parameters (no title page) however the screen it replaces left the
// parameter buffer: here a page that read only two of the three words written for it; a quit with
// a flag (the scroller's own skip) changes nothing.
TEST_F(ActionsTest, QuittingToTheMainMenuHandsItTheMenusOwnParameter) {
    while (statics.stateLevel > 0) {
        Game::popState();
    }
    // Page 1, the word the main menu stores for its title page.
    states::writeGuiPageParams({.page = 1, .sprite = 0});
    Game::writeStateParam(7);
    Game::pushState(STATE_GUI_PAGE);
    ASSERT_EQ(statics.stateLevel, 1);

    Game::doAction(ACTION_QUIT_TO_MAIN_MENU, 1);
    EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE) << "a quit with a flag does nothing";

    Game::doAction(ACTION_QUIT_TO_MAIN_MENU, 0);
    ASSERT_EQ((*statics.references.stateStack)[0] & ~kStateActivated, STATE_MAIN_MENU);
    EXPECT_FALSE(states::readMainMenuParams(0).titlePage);
}

// A game resumed over a scene opens its menu again: the witness's while one is questioned, the
// map's on the map (location 1), the location's elsewhere, whose rows offer the bar buttons shown;
// none with no location, during a transition of kind 2, or over a screen that resumes without it.
TEST_F(ActionsTest, AResumedSceneOpensItsMenuAgain) {
    constexpr int32_t E = LIST_ITEM_ENABLED;
    constexpr int32_t D = LIST_ITEM_DISABLED;
    struct Case {
        const char* name;
        int32_t witness, location, transition, screen;  // screen: a state pushed over the scene, -1 none
        bool menu;
        std::vector<int32_t> rows;  // the in-game menu's rows 1..3
    };
    const Case cases[] = {
        {"a witness", 2, 3, 0, -1, true, {E, D, D}},
        {"the map", -1, 1, 0, -1, true, {D, D, D}},
        {"a location", -1, 3, 0, -1, true, {D, E, D}},
        {"no location", -1, -1, 0, -1, false, {}},
        {"a transition of kind 2", 2, 1, 2, -1, false, {}},
        {"over a GUI page", -1, 1, 0, STATE_GUI_PAGE, false, {}},
    };
    for (const Case& c : cases) {
        while (statics.stateLevel > 0) {
            Game::popState();
        }
        if (c.screen != -1) {
            Game::pushState(c.screen);
        }
        for (int32_t item = 1; item <= 3; ++item) {
            (*static_cast<ShortArray*>((*statics.references.listSources)[1]))[item * 4] = 0;
        }
        statics.currentWitness = c.witness;
        statics.currentLocation = c.location;
        (*statics.references.transitions)[5] = c.transition;
        statics.hudBarShown = 1;
        statics.leftBarButtonShown = 1;
        statics.rightBarButtonShown = 0;
        const int32_t level = statics.stateLevel;
        Game::sendStateMessage(level, MSG_PAUSE);
        Game::sendStateMessage(level, MSG_RESUME);
        EXPECT_EQ(Game::topStateId() == STATE_POPUP_MENU, c.menu) << c.name;
        if (c.menu) {
            EXPECT_EQ((std::vector<int32_t>{itemBits(1, 1), itemBits(1, 2), itemBits(1, 3)}), c.rows) << c.name;
            Game::popState();
        }
    }
    statics.currentWitness = -1;
    (*statics.references.transitions)[5] = 0;
}

// The mode page opens on the game's mode and shows that mode's four scores and their sum; the
// arrows turn round the three modes.
TEST_F(ActionsTest, TheModePageShowsTheModesFourScoresAndTheirSum) {
    const std::vector<std::vector<int16_t>> scores = {{1, 2, 3, 4}, {10, 20, 30, 40}, {100, 200, 300, 400}};
    for (int32_t m = 0; m < 3; ++m) {
        auto* values = static_cast<ShortArray*>((*statics.references.modeValues)[m]);
        for (int32_t i = 0; i < 4; ++i) {
            (*values)[i] = scores[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)];
        }
    }
    auto shown = [] {
        std::vector<int32_t> params;
        for (int32_t element : {7, 9, 12, 15, 18, 21}) {
            params.push_back(Game::getElementParam(GUI_PAGE_MODE, element));
        }
        return params;
    };
    auto expected = [&scores](int32_t m) {
        const std::vector<int16_t>& v = scores[static_cast<std::size_t>(m)];
        return std::vector<int32_t>{0x1806 + m, v[0], v[1], v[2], v[3], v[0] + v[1] + v[2] + v[3]};
    };
    for (int32_t mode = 0; mode < 3; ++mode) {
        pushScreen();
        (*statics.references.statistics)[STAT_GAME_MODE] = static_cast<int16_t>(mode);
        Game::doAction(ACTION_OPEN_MODE_PAGE, 0);
        EXPECT_EQ(statics.pageItem, mode);
        EXPECT_EQ(shown(), expected(mode)) << "mode " << mode;
    }
    const struct {
        int32_t asked, mode;
    } turns[] = {{3, 0}, {-1, 2}, {1, 1}};
    for (const auto& turn : turns) {
        Game::selectPageItem(GUI_PAGE_MODE, turn.asked, 0);
        EXPECT_EQ(shown(), expected(turn.mode)) << "asked " << turn.asked;
    }
    // A mode the value table has no row for (no table at all, or one of two rows) shows zeros.
    ObjectArray* modeValues = statics.references.modeValues;
    ObjectArray* twoRows = newObjectArray(0, 2);
    for (ObjectArray* table : {static_cast<ObjectArray*>(nullptr), twoRows}) {
        statics.references.modeValues = table;
        Game::selectPageItem(GUI_PAGE_MODE, 2, 0);
        EXPECT_EQ(shown(), (std::vector<int32_t>{0x1806 + 2, 0, 0, 0, 0, 0})) << (table == nullptr ? "none" : "two rows");
    }
    statics.references.modeValues = modeValues;
}

// The topics popup's rows replace it with a topic page (list 0 or 1, each with its title, the page's
// sprite in its fourth palette), and the page's own row goes back to the popup.
TEST_F(ActionsTest, TheTopicRowsReplaceThePopupWithTheirPage) {
    ObjectArray* uiSprites = newObjectArray(0, 4);
    statics.references.uiSprites = uiSprites;
    Sprite* pageSprite = spriteOf(blockSprite(4, 1, {0xFFFF0000}));
    (*statics.references.uiSprites)[3] = pageSprite;
    statics.references.topicLists = newObjectArray(0, 2);
    (*statics.references.topicLists)[0] = shortArrayOf({-1, 0, 0x101, 0x102});
    (*statics.references.topicLists)[1] = shortArrayOf({-1, 0, 0x103, 0x104});
    const struct {
        const char* name;
        int32_t action;
        int32_t title, list;
    } cases[] = {
        {"list 0", ACTION_OPEN_TOPIC_LIST_0, 0x0F06, 0},
        {"list 1", ACTION_OPEN_TOPIC_LIST_1, 0x1108, 1},
    };
    for (const auto& c : cases) {
        pushScreen();
        const int32_t level = statics.stateLevel;
        Sprite::setCurrentPalette(pageSprite, 0);
        Game::doAction(c.action, 0);
        EXPECT_EQ(Sprite::getCurrentPalette(pageSprite), 3) << c.name;
        EXPECT_EQ(statics.stateLevel, level) << c.name << ": the popup made way";
        EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE) << c.name;
        EXPECT_EQ((*statics.references.stateLayer)[statics.stateLevel], GUI_PAGE_TOPICS) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_PAGE_TOPICS, 6), c.title) << c.name;
        EXPECT_EQ(statics.topicList, c.list) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_PAGE_TOPICS, 9), 0x101 + 2 * c.list) << c.name << ": its first topic";
    }
    // The page's panel (element 1) takes its full look over the scene, a plain one over a raised menu.
    for (int8_t raised : {int8_t{0}, int8_t{1}}) {
        statics.raisedMenu = raised;
        Game::fillTopicPage();
        EXPECT_TRUE(Game::testElementFlags(GUI_PAGE_TOPICS, 1, 1)) << int{raised};
        for (int32_t bit : {0x40, 0x80, 0x400, 0x800}) {
            EXPECT_EQ(Game::testElementFlags(GUI_PAGE_TOPICS, 1, bit), raised == 0) << int{raised} << " bit " << bit;
        }
    }
    statics.raisedMenu = 0;
    // A topic of a type (0 and up) shows its picture element (8) of that type; type -1 hides it.
    (*statics.references.topicLists)[0] = shortArrayOf({5, 0x33, 0x201, 0x202, -1, 0x44, 0x203, 0x204, 0, 0x55, 0x205, 0x206});
    statics.topicList = 0;
    for (int32_t item : {0, 1, 2}) {
        statics.pageItem = item;
        Game::fillTopicPage();
        EXPECT_EQ(Game::isElementVisible(GUI_PAGE_TOPICS, 8), item != 1) << item;
        EXPECT_EQ((std::vector<int32_t>{Game::getElementParam(GUI_PAGE_TOPICS, 9), Game::getElementParam(GUI_PAGE_TOPICS, 10)}),
                  (std::vector<int32_t>{0x201 + 2 * item, 0x202 + 2 * item}))
            << item;
    }
    statics.pageItem = 0;
    Game::fillTopicPage();
    EXPECT_EQ(Game::getElementParam(GUI_PAGE_TOPICS, 8), 0x33);
    Game::getElementRect(GUI_PAGE_TOPICS, 9);
    IntArray* row = statics.references.frameRect;
    EXPECT_EQ((std::vector<int32_t>{(*row)[0], (*row)[1], (*row)[2], (*row)[3]}), (std::vector<int32_t>{0, 207, kGameWidth, 28}))
        << "the topic's row spans the screen under the picture";
    EXPECT_EQ((*static_cast<ShortArray*>((*statics.references.guiLayers)[GUI_PAGE_TOPICS]))[8 * GuiElement::SIZE + GuiElement::TYPE], 5);
    (*statics.references.menuTemplates)[9 * MenuTemplate::SIZE + MenuTemplate::title] = 0x77;  // the topics popup
    Game::doAction(ACTION_BACK_TO_TOPICS_MENU, 0);
    EXPECT_EQ(statics.stateLevel, 1);
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    EXPECT_EQ(topRecord(MenuTemplate::title), 0x77);
    pushScreen();
    Game::doAction(ACTION_OPEN_TOPICS_MENU, 0);
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    EXPECT_EQ(topRecord(MenuTemplate::title), 0x77);
}

// The mini-games' and the dialogue's small actions, each on what it names: the comparison's answer
// (only argument 1 is "the same") starts the judging, the time runs out, the result and a closed
// screen are told once however often they come, evidence is asked for with the list and its arrows
// put away, and a cut-scene is skipped only while it runs.
TEST_F(ActionsTest, SmallActionsChangeWhatTheyName) {
    ScriptTrack track;
    track.keyframes = {{50, {scriptCommand(OP_ALLOW_TOOL_VIEW_EXIT)}}};
    Game::loadScripts(byteArrayOf(buildScripts({{12, {track}}})));
    struct Case {
        const char* name;
        int32_t action;
        int32_t flags;
        std::function<void()> before;
        std::function<int32_t()> observe;
        int32_t expected;
    };
    // The answer also redraws the scene's tiles afresh (here without a background: from tile 0, 0).
    auto answer = [](int32_t before) {
        return [before] {
            statics.compareAnswer = static_cast<int8_t>(before);
            statics.lastTileColumn = 5;
            statics.lastTileRow = 5;
        };
    };
    auto answered = [] {
        return statics.compareAnswer * 10 + statics.minigamePhase + 100 * (statics.lastTileColumn + statics.lastTileRow);
    };
    auto queued = [] { return statics.eventCount * 1000 + (*statics.references.eventQueue)[0]; };
    auto startCutScene = [](int32_t cursorOff) {
        return [cursorOff] {
            Game::endAllScripts();
            statics.toolViewExitAllowed = 0;
            Game::runScript(12);
            statics.cursorOff = static_cast<int8_t>(cursorOff);
        };
    };
    auto cutScene = [] { return statics.toolViewExitAllowed * 10 + (Game::isAnyScriptRunning() ? 1 : 0); };
    const Case cases[] = {
        {"the same picture", ACTION_ANSWER_COMPARISON, 1, answer(0), answered, 12},
        {"not the same", ACTION_ANSWER_COMPARISON, 0, answer(1), answered, 2},
        {"an argument other than 1 is not the same", ACTION_ANSWER_COMPARISON, 2, answer(1), answered, 2},
        {"the time runs out", ACTION_END_MINIGAME_TIME, 0,
         [] {
             statics.minigameElapsed = 3;
             statics.minigameTimeLimit = 77;
         },
         [] { return statics.minigameElapsed * 1000 + statics.minigameTimeLimit; }, 77077},
        {"the result is told once", ACTION_REPORT_MINIGAME_RESULT, 0, [] { Game::doAction(ACTION_REPORT_MINIGAME_RESULT, 0); }, queued,
         1000 + (EVENT_ONCE | EVENT_RESULT)},
        {"a closed screen is told once", ACTION_REPORT_SCREEN_CLOSED, 0, [] { Game::doAction(ACTION_REPORT_SCREEN_CLOSED, 0); }, queued,
         1000 + (EVENT_ONCE | EVENT_SCREEN_CLOSED)},
        {"evidence asked for", ACTION_PRESENT_EVIDENCE, 0,
         [] {
             statics.presentRequest = 0;
             statics.references.markerInstances = shortArrayOf({20, 21, 22, 23, 24, 25, 26, 27});
             for (int32_t slot = 20; slot <= 27; ++slot) {
                 Game::setSpriteInstanceVisible(slot, true);
             }
             Game::showElement(4, 0);
         },
         [] {
             int32_t shown = statics.presentRequest * 10 + (Game::isElementVisible(4, 0) ? 1 : 0);
             for (int32_t slot = 20; slot <= 27; ++slot) {
                 shown = shown * 10 + (Game::isSpriteInstanceVisible(slot) ? 1 : 0);
             }
             return shown;
         },
         1011110101},  // the request, the list, arrows 4 and 6 of the markers hidden
        {"a running cut-scene skipped to its end", ACTION_SKIP_CUT_SCENE, 0, startCutScene(1), cutScene, 10},
        {"outside a cut-scene nothing is skipped", ACTION_SKIP_CUT_SCENE, 0, startCutScene(0), cutScene, 1},
    };
    for (const Case& c : cases) {
        statics.eventCount = 0;
        c.before();
        Game::doAction(c.action, c.flags);
        EXPECT_EQ(c.observe(), c.expected) << c.name;
    }
    statics.cursorOff = 0;
}

// The screen on top makes way for the next mini-game, which is handed its location.
TEST_F(ActionsTest, AMinigameActionReplacesTheScreenWithTheGame) {
    const struct {
        const char* name;
        int32_t action, state, location;
    } cases[] = {{"the picture comparison", ACTION_START_PICTURE_COMPARISON, STATE_PICTURE_COMPARISON, LOCATION_COMPARISON},
                 {"the pair game", ACTION_START_PAIR_GAME, STATE_PAIR_GAME, LOCATION_PAIRS}};
    for (const auto& c : cases) {
        pushScreen();
        const int32_t level = statics.stateLevel;
        Game::doAction(c.action, 0);
        // The game takes the screen's level and puts its loading program over itself.
        EXPECT_EQ((*statics.references.stateStack)[level] & ~kStateActivated, c.state) << c.name;
        EXPECT_EQ(statics.stateLevel, level + 1) << c.name;
        EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM) << c.name;
        EXPECT_EQ(states::readSceneParams(level).location, c.location) << c.name;
    }
}

// The row brackets frame the selected row: the mode page's across its values, the topic page's
// across the screen.
TEST_F(ActionsTest, TheRowBracketsFrameEachPagesRow) {
    std::vector<int16_t> slots;
    for (int16_t slot = 0; slot < kMarkerCount; ++slot) {
        slots.push_back(slot);
    }
    statics.references.markerInstances = shortArrayOf(slots);
    statics.references.topicLists = newObjectArray(0, 1);
    (*statics.references.topicLists)[0] = shortArrayOf({-1, 0, 0x101, 0x102});
    statics.topicList = 0;
    statics.pageItem = 0;
    const struct {
        const char* name;
        std::function<void()> fill;
        std::vector<int32_t> expected;  // left x, y, right x, y
    } cases[] = {
        {"the mode page", [] { Game::selectPageItem(GUI_PAGE_MODE, 0, 0); }, {203, 144, 604, 144}},
        {"the topic page", [] { Game::fillTopicPage(); }, {27, 213, 773, 213}},
    };
    auto at = [](int32_t marker) {
        const int32_t slot = (*statics.references.markerInstances)[marker];
        return std::vector<int32_t>{(*statics.references.spriteInstanceX)[slot], (*statics.references.spriteInstanceY)[slot]};
    };
    for (const auto& c : cases) {
        for (int32_t slot = 0; slot < kMarkerCount; ++slot) {
            Game::setSpriteInstancePosition(slot, 0, 0);
        }
        c.fill();
        std::vector<int32_t> placed = at(12);  // the left bracket's marker
        const std::vector<int32_t> right = at(14);  // the right one's
        placed.insert(placed.end(), right.begin(), right.end());
        EXPECT_EQ(placed, c.expected) << c.name;
    }
}

// Each popup action opens its own template.
TEST_F(ActionsTest, EachPopupActionOpensItsOwnTemplate) {
    const struct {
        int32_t action, menuTemplate;
    } cases[] = {{ACTION_OPEN_POPUP_3, 3}, {ACTION_OPEN_POPUP_4, 4}, {ACTION_OPEN_POPUP_5, 5},
                 {ACTION_OPEN_POPUP_6, 6}, {ACTION_OPEN_TOPICS_MENU, 9}};
    for (int32_t t = 3; t <= 9; ++t) {
        (*statics.references.menuTemplates)[t * MenuTemplate::SIZE + MenuTemplate::title] = static_cast<int16_t>(0x70 + t);
    }
    for (const auto& c : cases) {
        pushScreen();
        Game::doAction(c.action, 0);
        ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU) << c.action;
        EXPECT_EQ(topRecord(MenuTemplate::title), 0x70 + c.menuTemplate) << c.action;
    }
}

}  // namespace

// A new game starts from cleared statistics in the chosen mode; the options flag follows the mode.
TEST_F(ActionsTest, ANewGameStartsFromClearedStatisticsInItsMode) {
    const struct {
        int32_t mode;
        bool options;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        ShortArray* statistics = statics.references.statistics;
        for (int32_t i = 0; i < statistics->length; ++i) {
            (*statistics)[i] = static_cast<int16_t>(i + 3);
        }
        statics.gameFlags = c.options ? 0 : GAME_FLAG_OPTIONS;
        statics.pendingMode = c.mode;
        statics.currentLocation = 2;
        Game::doAction(ACTION_START_NEW_GAME, 0);
        for (int32_t i = 0; i < statistics->length; ++i) {
            EXPECT_EQ(statistic(i), i == STAT_GAME_MODE ? c.mode : 0) << "mode " << c.mode << ", statistic " << i;
        }
        EXPECT_EQ(statics.gameFlags & GAME_FLAG_OPTIONS, c.options ? GAME_FLAG_OPTIONS : 0) << "mode " << c.mode;
    }
}
