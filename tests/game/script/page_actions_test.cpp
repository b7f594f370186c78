// The options page's rows: the highlight steps over the rows a game mode locks, which show greyed;
// the summary page's label and mode name centred together; the map action, and the action that
// ends a question of the interview.
#include <map>
#include <string>
#include <vector>

#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/script/actions.h"
#include "game/script/script.h"
#include "game/world/location.h"
#include "tests/game/actor_records.h"
#include "tests/game/screens/menu_test_support.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kModeTexts = 24;  // text pack of the summary's label (5) and the modes' names (6..8)

// The fixture adds three things to the menu scene: a text pack with the summary's label and mode
// names, constants that let a save be made, and one table of case flags. A test picks a mode and a
// case progress, calls the page code or an action, and then reads the result back from the GUI
// elements and the statics.
class PageActionsTest : public MenuTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = MenuTest::gameData();
        // An entry's position is its text number, so the five empty strings put the label at 5.
        // With pack 24 in the high byte the ids are 0x1805 for the label and 0x1806 + mode for the
        // names.
        packs[0][kModeTexts] = buildTextPack({"", "", "", "", "", "GAME MODE:", "EASY", "NORMAL", "HARDEST"});
        return packs;
    }
    // The names of the game's record store, so that a save can be made.
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        MenuTest::prepareResources(resources);
        std::vector<std::string> constants = recordStoreTestConstants();
        constants[6] = "~";
        resources["constants.bin"] = buildConstantsPool(constants);
    }
    void SetUp() override {
        MenuTest::SetUp();
        Game::loadTextPack(kModeTexts);
        // Table 0 holds the case flags 6..11; the case progress is 2 when flag 9 is raised.
        ObjectArray* tables = newObjectArray(0, 1);
        statics.references.flagTables = tables;
        (*statics.references.flagTables)[0] = shortArrayOf(std::vector<int16_t>(24, 0));
    }
    void setMode(int32_t mode) { (*statics.references.statistics)[STAT_GAME_MODE] = static_cast<int16_t>(mode); }
    // Raises the one flag progress + 7 and clears the other flags of 6..11, so nothing is left
    // from an earlier case. Each flag takes two shorts and the first is the one set: progress 2
    // raises flag 9, at index 18.
    void setCaseProgress(int32_t progress) {
        auto* table = static_cast<ShortArray*>((*statics.references.flagTables)[0]);
        for (int32_t flag = 6; flag <= 11; ++flag) {
            (*table)[2 * flag] = static_cast<int16_t>(flag == progress + 7 ? 1 : 0);
        }
    }
    // getElementRect leaves its result in the shared frameRect, which the next call overwrites, so
    // the four values (x, y, width, height) are copied out at once.
    std::vector<int32_t> rect(int32_t layer, int32_t element) const {
        Game::getElementRect(layer, element);
        IntArray* r = statics.references.frameRect;
        return {(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
    }
    int32_t flags(int32_t layer, int32_t element) const { return field(layer, element, GuiElement::FLAGS); }
};

TEST_F(PageActionsTest, TheOptionsHighlightStepsOverTheRowsTheModeLocks) {
    struct Case {
        const char* name;
        int32_t mode, progress;
        int32_t from, to;  // pageRow before, the row asked for
        int32_t row;
    };
    // The direction from the current row to the one asked for decides where a locked row leads. In
    // mode 2, asking for row 2 from row 0 goes on down to 3, while asking for row 1 from row 3
    // goes on up to 0. Requests past either end stay on the end row.
    const std::vector<Case> cases = {
        {"mode 0: down one", 0, 3, 0, 1, 1},
        {"mode 0: past the last row", 0, 3, 3, 4, 3},
        {"mode 0: above the first row", 0, 3, 0, -1, 0},
        {"mode 1 early in the case: row 1 is free", 1, 1, 0, 1, 1},
        {"mode 1 late in the case: down over row 1", 1, 2, 0, 1, 2},
        {"mode 1 late in the case: up over row 1", 1, 2, 2, 1, 0},
        {"mode 2: down over rows 1 and 2", 2, 0, 0, 1, 3},
        {"mode 2: up over rows 2 and 1", 2, 0, 3, 2, 0},
        {"mode 2: row 3 to row 3", 2, 0, 3, 3, 3},
        {"mode 2: a jump to row 2 lands on the last row", 2, 0, 0, 2, 3},
        {"mode 2: a jump to row 1 lands on the first row", 2, 0, 3, 1, 0},
    };
    for (const Case& c : cases) {
        // Mode and progress have to be in place before the row is asked for, since together they
        // decide which rows are locked: mode 1 locks row 1 only from progress 2 on.
        setMode(c.mode);
        setCaseProgress(c.progress);
        statics.pageRow = static_cast<int8_t>(c.from);
        Game::selectPageItem(GUI_PAGE_OPTIONS, 0, c.to);
        EXPECT_EQ(statics.pageRow, c.row) << c.name;
        // Rows are 54 apart, so the bar's top is 233 for row 0 and 3 * 54 + 233 = 395 for row 3.
        // It must follow the row landed on, not the one asked for.
        EXPECT_EQ(rect(GUI_PAGE_OPTIONS, 7), (std::vector<int32_t>{0, 54 * c.row + 233, 800, 28}))
            << c.name << ": the highlight bar";
    }
}

TEST_F(PageActionsTest, TheLockedOptionRowsShowGreyed) {
    // The three values share the bits 0x201. Plain adds 0x4, selected adds 0x14 and greyed adds
    // 0x18, so a greyed row lacks the 0x4 that the other two have.
    constexpr int32_t kSelected = 533;
    constexpr int32_t kPlain = 517;
    constexpr int32_t kGreyed = 537;
    struct Case {
        const char* name;
        int32_t mode, progress;
        bool raised;
        std::vector<int32_t> rows;  // the flags of rows 0..3, row 0 selected
        int32_t background;         // element 1's flags
    };
    // Only the last case raises the menu, and only there is element 1 expected to have 1 instead
    // of 0xCC1.
    const std::vector<Case> cases = {
        {"mode 0", 0, 3, false, {kSelected, kPlain, kPlain, kPlain}, 0xCC1},
        {"mode 1 early in the case", 1, 1, false, {kSelected, kPlain, kPlain, kPlain}, 0xCC1},
        {"mode 1 late in the case", 1, 2, false, {kSelected, kGreyed, kPlain, kPlain}, 0xCC1},
        {"mode 2", 2, 0, true, {kSelected, kGreyed, kGreyed, kPlain}, 1},
    };
    for (const Case& c : cases) {
        setMode(c.mode);
        setCaseProgress(c.progress);
        statics.raisedMenu = c.raised ? 1 : 0;
        // Row 0 is free in every case here, so the selected flags can be expected on it
        // throughout.
        statics.pageRow = 0;
        (*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS] = 0;
        // The redraw mode was set to 0 just before, so a full redraw found afterwards must have
        // been asked for by this call.
        Game::fillOptionsPage();
        EXPECT_EQ((*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS], GUI_REDRAW_FULL)
            << c.name << ": the page drawn again whole";
        std::vector<int32_t> values, labels;
        for (int32_t row = 0; row < 4; ++row) {
            // A row has two elements, its label at 8 + row and its value at 12 + row, and both
            // must change together. The mask keeps the low twelve bits, so higher flag bits are
            // not compared.
            values.push_back(flags(GUI_PAGE_OPTIONS, 12 + row) & 0xFFF);
            labels.push_back(flags(GUI_PAGE_OPTIONS, 8 + row) & 0xFFF);
        }
        EXPECT_EQ(values, c.rows) << c.name << ": the values";
        EXPECT_EQ(labels, c.rows) << c.name << ": the labels";
        EXPECT_EQ(flags(GUI_PAGE_OPTIONS, 1) & 0xFFF, c.background) << c.name;
    }
    statics.raisedMenu = 0;
}

TEST_F(PageActionsTest, TheSummaryCentresItsLabelAndTheModesNameTogether) {
    auto* font = static_cast<Sprite*>((*statics.references.fonts)[0]);
    // The measured width comes back through a static of Sprite, so it is read straight after the
    // call, before another text is measured.
    auto width = [font](int32_t textId) {
        Sprite::measureString(font, Game::getText(textId), true);
        return Sprite::statics.measuredWidth;
    };
    for (int32_t mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        setMode(mode);
        // The two rects differ in every number, so the check can tell the values that are kept
        // from those the page computes: the label keeps its x, y and height, the name its y and
        // height.
        Game::setElementRect(GUI_PAGE_SUMMARY, 4, 10, 300, 50, 30);
        Game::setElementRect(GUI_PAGE_SUMMARY, 5, 20, 310, 60, 31);
        // Both start non-zero so that the zeros checked below can only come from opening the page.
        statics.highlightBarsEnabled = 1;
        statics.ratingStep = 3;
        Game::openSummaryPage();
        const int32_t label = width(0x1805);
        const int32_t name = width(0x1806 + mode);
        // A missing or empty text would measure 0 and the sums below could still agree, so both
        // widths must be real before they are used.
        ASSERT_GT(label, 0);
        ASSERT_GT(name, 0);
        // Label, a gap of 3 and name are centred as one block on the 800 wide screen. With widths
        // 50 and 31 the block is 84 wide, so the label starts at 358 and ends at 408, which is the
        // width its element gets.
        const int32_t left = (800 - (label + name + 3)) / 2;  // where the label starts
        EXPECT_EQ(rect(GUI_PAGE_SUMMARY, 4), (std::vector<int32_t>{10, 300, left + label, 30}));
        // This is the same place as left + label + 3, reached from the block's right end: with
        // widths 50 and 31, (31 + 50 + 803) / 2 - 31 = 411. The name's element then reaches to the
        // screen's right edge.
        const int32_t nameX = (name + label + 803) / 2 - name;
        EXPECT_EQ(rect(GUI_PAGE_SUMMARY, 5), (std::vector<int32_t>{nameX, 310, 800 - nameX, 31}));
        EXPECT_EQ(Game::getElementParam(GUI_PAGE_SUMMARY, 5), 0x1806 + mode);
        EXPECT_EQ(statics.highlightBarsEnabled, 0);
        EXPECT_EQ(statics.ratingStep, 0);
        EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE);
        EXPECT_EQ((*statics.references.stateLayer)[statics.stateLevel], GUI_PAGE_SUMMARY);
        // Closes the summary again, so that the next mode does not open its page on top of this
        // one.
        Game::popState();
    }
}

TEST_F(PageActionsTest, TheMapActionGoesToTheMapWithItsArgument) {
    statics.currentLocation = 3;
    Game::pushState(STATE_GUI_PAGE);
    // The argument has a bit above the low twelve (0x2000), which must not reach the scene's
    // location.
    Game::doAction(ACTION_RESTORE_AND_GO_TO_LOCATION, 0x2207);
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    EXPECT_EQ(states::readSceneParams(statics.stateLevel).location, 0x207) << "the flags' low twelve bits";
}

// The map action and the quit to the main menu first read the saved object records back (a quit
// with a flag, the scroller's own skip, does nothing).
TEST_F(PageActionsTest, TheMapActionAndTheQuitFirstReadTheSavedObjectRecordsBack) {
    // A save of the header and the object records (section 7, two records).
    std::vector<int16_t> sizes(32, 0);
    // Section 7 is sized for the two object records written below. Each record is six shorts, so
    // the second one starts at index 6.
    sizes[0] = 31;
    sizes[7] = 2;
    statics.references.saveSectionSizes = shortArrayOf(sizes);
    Game::loadSaveData();
    ASSERT_NE(statics.references.saveBuffer, nullptr);
    Game::clearSaveBuffer();
    statics.references.objectRecords = shortArrayOf({0x11, 0, 0, 0, 0, 0, 0x22, 0, 0, 0, 0, 0});
    // The save now holds 0x11 and 0x22 as the records' first shorts. Each case puts 0x33 and 0x44
    // into the live records, so the pair found after the action shows whether the save was read
    // back.
    Game::writeSaveSection(7);
    const struct {
        int32_t action, flags;
        bool restored;
    } cases[] = {{ACTION_RESTORE_AND_GO_TO_LOCATION, 0, true},
                 {ACTION_QUIT_TO_MAIN_MENU, 0, true},
                 {ACTION_QUIT_TO_MAIN_MENU, 1, false}};
    for (const auto& c : cases) {
        (*statics.references.objectRecords)[0] = 0x33;
        (*statics.references.objectRecords)[6] = 0x44;
        statics.currentLocation = 3;
        Game::pushState(STATE_GUI_PAGE);
        Game::doAction(c.action, c.flags);
        EXPECT_EQ((std::vector<int32_t>{(*statics.references.objectRecords)[0], (*statics.references.objectRecords)[6]}),
                  c.restored ? (std::vector<int32_t>{0x11, 0x22}) : (std::vector<int32_t>{0x33, 0x44}))
            << "action " << c.action << " flags " << c.flags;
    }
}

TEST_F(PageActionsTest, EndingAQuestionClosesTheListAndCountsIt) {
    makeMarkers();
    // The markers and the list element are shown first, so that finding them hidden afterwards
    // proves the action hid them.
    for (int32_t marker : {4, 6}) {
        Game::setSpriteInstanceVisible((*statics.references.markerInstances)[marker], true);
    }
    Game::showElement(3, 0);
    Game::pushState(STATE_GUI_PAGE);
    // Taken after the push, so one level less at the end means that the page's own state was
    // closed.
    const int32_t level = statics.stateLevel;
    statics.scriptWaiting = 1;
    statics.eventCount = 0;
    statics.interrogationPhase = 3;
    (*statics.references.statistics)[15] = 4;
    Game::doAction(ACTION_ASK_QUESTION, 0);
    EXPECT_FALSE(Game::isElementVisible(3, 0));
    EXPECT_FALSE(Game::isSpriteInstanceVisible((*statics.references.markerInstances)[4]));
    EXPECT_FALSE(Game::isSpriteInstanceVisible((*statics.references.markerInstances)[6]));
    EXPECT_EQ(statics.stateLevel, level - 1);
    bool closed = false;
    for (int32_t i = 0; i < statics.eventCount; ++i) {
        // The event's id is the low byte of a queue entry; the bits above it are masked off and do
        // not matter here.
        closed = closed || ((*statics.references.eventQueue)[i] & 0xFF) == 17;
    }
    EXPECT_TRUE(closed) << "the waiting script hears the list close";
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_EQ((*statics.references.statistics)[15], 5);

    // Without a waiting script no event.
    Game::pushState(STATE_GUI_PAGE);
    // With the queue emptied and no script waiting, the question is still counted (5 becomes 6),
    // so the count does not depend on the event.
    statics.scriptWaiting = 0;
    statics.eventCount = 0;
    Game::doAction(ACTION_ASK_QUESTION, 0);
    EXPECT_EQ(statics.eventCount, 0);
    EXPECT_EQ((*statics.references.statistics)[15], 6);
}

// The question asked runs the script of the witness the sub-location view selected (none when its
// record names none).
TEST_F(PageActionsTest, AQuestionRunsTheScriptOfTheSelectedWitness) {
    ScriptTrack track;
    track.keyframes = {{30, {scriptCommand(OP_ALLOW_TOOL_VIEW_EXIT)}}};
    // Script 0 really exists, so a witness naming 0 must start it; only -1 means none. No witness
    // names 77, which therefore must not run in any case.
    Game::loadScripts(byteArrayOf(buildScripts({{0, {track}}, {77, {track}}, {78, {track}}})));
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.levelActors = slots;
    ObjectArray* actors = newObjectArray(0, 3);
    (*statics.references.levelActors)[0] = actors;
    (*actors)[0] = ActorRecord(4).with(world::QuestionWord::script, -1).build();
    (*actors)[1] = ActorRecord(4).with(world::QuestionWord::script, 78).build();
    (*actors)[2] = ActorRecord(4).with(world::QuestionWord::script, 0).build();
    statics.sceneSlot = 0;
    const int32_t running[] = {-1, 78, 0};  // the script each witness's question runs
    for (int32_t selected : {0, 1, 2}) {
        SCOPED_TRACE(selected);
        // Ends what the previous witness's question started, which would otherwise still be found
        // running in this round.
        Game::endAllScripts();
        statics.selectedActor = selected;
        Game::pushState(STATE_GUI_PAGE);
        Game::doAction(ACTION_ASK_QUESTION, 0);
        // All three scripts are checked, so a wrong one started beside the right one is noticed
        // too. The -1 of the first witness equals none of the ids, so there none may run.
        for (int32_t id : {0, 77, 78}) {
            EXPECT_EQ(Game::isScriptRunning(Game::findScript(id)), id == running[selected]) << "script " << id;
        }
    }
}

// Leaving the questions, and closing a popup whose list is the one of source 5, tell a waiting
// script that the screen closed; both close the top state.
TEST_F(PageActionsTest, ClosingTheQuestionsOrTheirPopupTellsAWaitingScript) {
    constexpr int32_t kScreenClosed = 17;
    struct Case {
        const char* name;
        int32_t action;
        int32_t depth, source, waiting;
        bool told;
    };
    // With two popups only the second record gets source 5 and the first stays 0, so it is the top
    // popup that counts. At depth 0 the source is not written anywhere, and no event may come even
    // though a script waits.
    const Case cases[] = {
        {"leaving, a script waits", ACTION_LEAVE_QUESTIONS, 0, 0, 1, true},
        {"leaving, none waits", ACTION_LEAVE_QUESTIONS, 0, 0, 0, false},
        {"closing a source-5 popup, a script waits", ACTION_CLOSE_MENU, 1, 5, 1, true},
        {"closing a source-5 popup, none waits", ACTION_CLOSE_MENU, 1, 5, 0, false},
        {"closing another popup, a script waits", ACTION_CLOSE_MENU, 1, 3, 1, false},
        {"closing the second popup, of source 5", ACTION_CLOSE_MENU, 2, 5, 1, true},
        {"closing with no popup record", ACTION_CLOSE_MENU, 0, 5, 1, false},
    };
    for (const Case& c : cases) {
        // Clears the records of the case before, whose source 5 could otherwise still be found.
        for (int32_t i = 0; i < statics.references.menuStack->length; ++i) {
            (*statics.references.menuStack)[i] = 0;
        }
        // The popup at depth n has its record at (n - 1) * SIZE, so depth 0 has none and would
        // give an index before the array.
        if (c.depth > 0) {
            (*statics.references.menuStack)[(c.depth - 1) * MenuTemplate::SIZE + MenuTemplate::listSource] =
                static_cast<int16_t>(c.source);
        }
        statics.menuDepth = c.depth;
        statics.interrogationPhase = 3;
        Game::pushState(STATE_GUI_PAGE);
        const int32_t level = statics.stateLevel;
        statics.scriptWaiting = static_cast<int8_t>(c.waiting);
        // Empties the queue, so that an event found afterwards belongs to this case.
        statics.eventCount = 0;
        Game::doAction(c.action, 0);
        EXPECT_EQ(Game::findEvent(kScreenClosed) != -1, c.told) << c.name;
        // The state closes in every case, whether or not a script is told.
        EXPECT_EQ(statics.stateLevel, level - 1) << c.name;
        if (c.action == ACTION_LEAVE_QUESTIONS) {
            EXPECT_EQ(statics.interrogationPhase, 0) << c.name;
        }
    }
    // Puts the shared menu depth and waiting flag back to 0 after the last case.
    statics.menuDepth = 0;
    statics.scriptWaiting = 0;
}

}  // namespace
