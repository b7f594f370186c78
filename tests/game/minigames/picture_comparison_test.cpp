// The picture comparison: the outcome of a scan against the player's answer (with the 96 % rule on
// the cells), the candidates and their shuffle keeping the mini-game object first, a comparison
// without candidates, the look's time limit, the statistics of leaving early, and the start signal.
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/minigames/minigames.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_test_support.h"
#include "tests/game/sounds_heard.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kReference = 10;       // 5 x 5, all tile 1
constexpr int32_t kOneDiffers = 11;      // 24 of 25 cells match: 96 %
constexpr int32_t kTwoDiffer = 12;       // 23 of 25: 92 %
constexpr int32_t kLargeReference = 13;  // 11 x 10: a cell is worth less than 1 %
constexpr int32_t kLargeSame = 14;
constexpr int32_t kSmallReference = 15;  // 5 x 4, all tile 1
constexpr int32_t kOneOfTwenty = 16;     // 19 of 20 cells match: 95 %
constexpr int32_t kOneCell = 17;         // 1 x 1, tile 1

std::vector<int16_t> tiles(int32_t count, int32_t differing) {
    std::vector<int16_t> values(static_cast<std::size_t>(count), 1);
    for (int32_t i = 0; i < differing; ++i) {
        values[static_cast<std::size_t>(i * 3)] = 2;
    }
    return values;
}

class PictureComparisonTest : public GameTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<Bytes> pack(20);
        pack[kReference] = buildMapPiece(5, 5, tiles(25, 0));
        pack[kOneDiffers] = buildMapPiece(5, 5, tiles(25, 1));
        pack[kTwoDiffer] = buildMapPiece(5, 5, tiles(25, 2));
        pack[kLargeReference] = buildMapPiece(11, 10, tiles(110, 0));
        pack[kLargeSame] = buildMapPiece(11, 10, tiles(110, 0));
        pack[kSmallReference] = buildMapPiece(5, 4, tiles(20, 0));
        pack[kOneOfTwenty] = buildMapPiece(5, 4, tiles(20, 1));
        pack[kOneCell] = buildMapPiece(1, 1, tiles(1, 0));
        return {pack};
    }
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        takeDebugOutput();
    }
    void showPictures(uint32_t reference, uint32_t candidate) {
        if (statics.references.sceneMap != nullptr) {
            (*statics.references.sceneMap)[0] = nullptr;
        }
        Game::loadMap(intArrayOf({reference, candidate}), 0, 0, true);
    }
    void setCandidates(const std::vector<uint32_t>& objects, const std::vector<uint32_t>& maps) {
        IntArray* madeObjects = intArrayOf(objects);
        statics.references.compareObjects = madeObjects;
        IntArray* madeMaps = intArrayOf(maps);
        statics.references.compareMaps = madeMaps;
    }
    // Every object uses flag table 0 (category 5) but object 10, which uses table 1 (category 3);
    // the category is the value word of entry 6. The first view lists objects 2, 4 and 8 (numbers
    // minus 4) for object 2, the second 2, 5 and 9.
    void setCategoryObjects() {
        ShortArray* objects = newShortArray(66 * 12);
        statics.references.caseObjects = objects;
        ObjectArray* tables = newObjectArray(0, 2);
        statics.references.flagTables = tables;
        for (int32_t t = 0; t < 2; ++t) {
            ShortArray* table = newShortArray(16);
            (*statics.references.flagTables)[t] = table;
            (*table)[13] = static_cast<int16_t>(t == 0 ? 5 : 3);
        }
        (*statics.references.caseObjects)[10 * 12 + 1] = 1 << 8;
        const std::pair<int32_t, int32_t> states[] = {
            {8, 0x400}, {12, 0x400}, {9, 0x402}, {11, 0x401}, {13, 0x403}, {10, 0x402}, {14, 0x002}};
        for (const auto& [object, state] : states) {
            (*statics.references.caseObjects)[object * 12] = static_cast<int16_t>(state);
        }
    }
    std::vector<std::pair<int32_t, int32_t>> candidates() const {
        std::vector<std::pair<int32_t, int32_t>> entries;
        for (int32_t i = 0; i < statics.references.compareObjects->length; ++i) {
            entries.emplace_back((*statics.references.compareObjects)[i], (*statics.references.compareMaps)[i]);
        }
        return entries;
    }
};

// Each outcome of a scan: the phase it leads to, the notices it opens one over the other (0x1B01
// "wrong" and 0x1B0D "try again"; 0x1B05 "found" or 0x1B0C "none matched", then 0x1B09 "next"; "next"
// alone before another candidate) and the result written to the mini-game's object (0x208 found,
// 0x210 none matched).
TEST_F(PictureComparisonTest, ScanOutcomes) {
    constexpr int32_t kWrong = 0x1B01, kFound = 0x1B05, kNext = 0x1B09, kNoneMatched = 0x1B0C, kTryAgain = 0x1B0D;
    struct Case {
        const char* name;
        uint32_t reference;
        uint32_t candidate;
        int32_t answer;  // 1 the same
        int32_t round;
        int32_t phase;
        int32_t matched;
        std::vector<int32_t> notices;
        int32_t result;  // the object's state; 0 untouched
    };
    // Three candidates: the object itself and two others.
    const Case cases[] = {
        {"96 % is the same picture, answered so: the result is written", kReference, kOneDiffers, 1, 1, 2, 1,
         {kFound, kNext}, 0x208},
        {"92 % is another picture: answering the same is wrong", kReference, kTwoDiffer, 1, 1, 4, 0,
         {kWrong, kTryAgain}, 0},
        {"answered different with a candidate to come: the next one", kReference, kTwoDiffer, 0, 1, 3, 0, {kNext}, 0},
        {"answered different at the last candidate: the result is written", kReference, kTwoDiffer, 0, 2, 2, 0,
         {kNoneMatched, kNext}, 0x210},
        {"the same picture answered different is wrong", kReference, kOneDiffers, 0, 1, 4, 1, {kWrong, kTryAgain},
         0},
        {"110 matching cells are the same picture", kLargeReference, kLargeSame, 1, 1, 2, 1, {kFound, kNext}, 0x208},
        {"95 % is another picture: answering the same is wrong", kSmallReference, kOneOfTwenty, 1, 1, 4, 0,
         {kWrong, kTryAgain}, 0},
        {"95 % answered different with a candidate to come: the next one", kSmallReference, kOneOfTwenty, 0, 1, 3,
         0, {kNext}, 0},
        {"a matching picture of a single cell is the same", kOneCell, kOneCell, 1, 1, 2, 1, {kFound, kNext}, 0x208},
    };
    ShortArray* templates = newShortArray(3 * 14);
    statics.references.menuTemplates = templates;
    ShortArray* objects = newShortArray(66 * 12);
    statics.references.caseObjects = objects;
    statics.minigameObject = 3;
    for (const Case& c : cases) {
        showPictures(c.reference, c.candidate);
        setCandidates({3, 5, 6}, {0, 1, 2});
        (*statics.references.caseObjects)[(3 + 4) * 12] = 0;
        statics.compareRound = c.round;
        statics.compareAnswer = static_cast<int8_t>(c.answer);
        statics.compareMatched = 0;
        statics.compareStep = 0;
        statics.compareSum = 0;
        statics.compareMatchedCells = 0;
        statics.minigamePhase = 2;
        // One step per cell, and one that finds no cell left and judges.
        const std::map<uint32_t, int32_t> cellCounts = {{kLargeReference, 110}, {kSmallReference, 20}, {kOneCell, 1}};
        const int32_t cells = cellCounts.count(c.reference) != 0 ? cellCounts.at(c.reference) : 25;
        for (int32_t step = 0; step <= cells; ++step) {
            Game::sequenceGameStep();
        }
        EXPECT_EQ(statics.minigamePhase, c.phase) << c.name;
        EXPECT_EQ(statics.compareMatched, c.matched) << c.name;
        std::vector<int32_t> notices;
        for (int32_t depth = 0; depth < statics.menuDepth; ++depth) {
            notices.push_back((*statics.references.menuStack)[depth * 14]);
        }
        EXPECT_EQ(notices, c.notices) << c.name;
        EXPECT_EQ((*statics.references.caseObjects)[(3 + 4) * 12], c.result) << c.name;
        Game::popStatesUntil(STATE_STARTUP);
        statics.menuDepth = 0;
    }
}

TEST_F(PictureComparisonTest, ShuffleKeepsTheObjectFirstAndPairsTogether) {
    statics.minigameObject = 7;
    std::set<std::vector<std::pair<int32_t, int32_t>>> orders;
    for (uint32_t time = 0; time < 12; ++time) {
        setCandidates({5, 9, 7, 3}, {20, 21, 22, 23});
        const auto before = candidates();
        Game::shuffleCandidates();
        const auto after = candidates();
        EXPECT_EQ(after[0], std::make_pair(7, 22)) << time;
        EXPECT_EQ(std::set(after.begin(), after.end()), std::set(before.begin(), before.end())) << time;
        orders.insert(after);
        m_clock.advance(1);
    }
    EXPECT_GT(orders.size(), 1u) << "the order follows the clock";
    // Two pictures of one map never come first and second.
    for (uint32_t time = 0; time < 6; ++time) {
        setCandidates({5, 7, 9}, {20, 20, 21});
        Game::shuffleCandidates();
        EXPECT_EQ(candidates()[0].first, 7) << time;
        EXPECT_EQ(candidates()[1], std::make_pair(9, 21)) << time;
        m_clock.advance(1);
    }
}

TEST_F(PictureComparisonTest, WithoutCandidatesTheScreenClosesAsIfLeft) {
    struct Case {
        const char* name;
        int32_t view;
        int32_t entries;
    };
    // No case object is in a state that makes it a candidate: at most the object itself is listed.
    const Case cases[] = {{"the first view lists the object alone", 1, 1}, {"another view lists nothing", 0, 0}};
    for (const Case& c : cases) {
        statics.minigameObject = 3;
        statics.browserValue = c.view;
        statics.minigamePhase = 0;
        Game::comparisonViewState(statics.stateLevel, MSG_UPDATE);
        ASSERT_NE(statics.references.compareObjects, nullptr) << c.name;
        EXPECT_EQ(statics.references.compareObjects->length, c.entries) << c.name;
        EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM) << c.name;
    }
}

TEST_F(PictureComparisonTest, CandidatesAreTheObjectAndTheListedOnesOfItsCategory) {
    setCategoryObjects();
    // The first and the last case objects (4 and 65) count too: 65 listed, 4 listed and solved.
    (*statics.references.caseObjects)[65 * 12] = 0x400;
    (*statics.references.caseObjects)[4 * 12] = 0x402;
    struct Case {
        const char* name;
        int32_t view;
        std::set<int32_t> expected;  // object numbers minus 4
    };
    const Case cases[] = {
        {"the first view: listed and neither done bit", 1, {2, 4, 8, 61}},
        {"the second view: listed and solved", 2, {0, 2, 5, 9}},
    };
    for (const Case& c : cases) {
        statics.minigameObject = 2;
        statics.browserValue = c.view;
        statics.compareRound = 0;
        Game::buildCandidates();
        const auto entries = candidates();
        std::set<int32_t> found;
        for (const auto& entry : entries) {
            found.insert(entry.first);
        }
        EXPECT_EQ(entries.size(), c.expected.size()) << c.name;
        EXPECT_EQ(statics.references.compareMaps->length, statics.references.compareObjects->length) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
        ASSERT_FALSE(entries.empty()) << c.name;
        EXPECT_EQ(entries[0].first, 2) << c.name;
        EXPECT_EQ(statics.compareRound, 1) << c.name;
    }
}

TEST_F(PictureComparisonTest, TheLookEndsAtItsTimeLimit) {
    (*statics.references.statistics)[16] = 1;  // a tenth less: 4500 ms
    setCandidates({3, 5, 6}, {kReference, kOneDiffers, kTwoDiffer});
    statics.compareRound = 0;
    statics.minigamePhase = 3;  // the next candidate: its look starts at once, without a signal
    statics.minigameRunning = 1;
    statics.timeUpHandled = 1;
    statics.frameDelta = 500;
    for (int32_t frame = 1; frame <= 9; ++frame) {
        Game::comparisonViewState(statics.stateLevel, MSG_UPDATE);
        EXPECT_EQ(statics.blinkActive, frame == 9 ? 1 : 0) << frame;
        EXPECT_EQ(statics.timeUpHandled, frame == 9 ? 1 : 0) << frame;
    }
    EXPECT_EQ(statics.compareRound, 1);
}

// The next candidate's look: the timer bar 191 pixels at its fullest, and the screen's two names
// drawn again.
TEST_F(PictureComparisonTest, TheNextLookFillsItsTimerBarAndRedrawsTheNames) {
    setCandidates({3, 5, 6}, {kReference, kOneDiffers, kTwoDiffer});
    ASSERT_NE(statics.references.guiDirty, nullptr);
    // Whatever layer the screen has, its first and last included.
    for (const int32_t layer : {GUI_LAYER_COMPARISON, 0, statics.references.guiDirty->length - 1}) {
        SCOPED_TRACE(layer);
        (*statics.references.stateLayer)[statics.stateLevel] = layer;
        (*statics.references.guiDirty)[layer] = 0;
        statics.compareRound = 0;
        statics.minigamePhase = 3;  // the next candidate: its look starts at once
        statics.minigameRunning = 1;
        statics.timerBarWidth = 0;
        statics.compareStep = 25;  // the last scan's
        statics.compareMatchedCells = 24;
        Game::comparisonViewState(statics.stateLevel, MSG_UPDATE);
        EXPECT_EQ(statics.timerBarWidth, 191);
        EXPECT_EQ((*statics.references.guiDirty)[layer] & 0xC, 0xC) << "the names' elements";
        EXPECT_EQ((std::vector<int32_t>{statics.compareStep, statics.compareMatchedCells}), (std::vector<int32_t>{0, 0}))
            << "its scan starts at the first cell with none matched";
    }
}

// A comparison starts afresh whatever the last one left: no match found, no answer given, its scan at
// the first cell with none matched, and its look not begun (the start signal begins it).
TEST_F(PictureComparisonTest, AComparisonStartsAfresh) {
    setCategoryObjects();
    statics.minigameObject = 2;
    statics.browserValue = 1;
    statics.compareMatched = 1;
    statics.compareAnswer = 1;
    statics.compareStep = 25;
    statics.compareMatchedCells = 24;
    statics.minigameRunning = 1;
    Game::startComparison(statics.stateLevel);
    EXPECT_EQ((std::vector<int32_t>{statics.compareMatched, statics.compareAnswer, statics.compareStep,
                                    statics.compareMatchedCells, statics.minigameRunning}),
              (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

// An object naming a flag table past the tables has none: here the first table of none.
TEST_F(PictureComparisonTest, AnObjectNamingATablePastTheTablesHasNone) {
    ShortArray* objects = newShortArray(66 * 12);
    statics.references.caseObjects = objects;
    ObjectArray* tables = newObjectArray(0, 0);
    statics.references.flagTables = tables;
    (*objects)[5 * 12 + 1] = 0;  // table 0
    EXPECT_EQ(minigames::objectFlagTable(5), nullptr);
}

std::vector<int32_t> elementRect(int32_t element) {
    Game::getElementRect(GUI_LAYER_TIMER, element);
    const IntArray& rect = *Game::statics.references.frameRect;
    return {rect[0], rect[1], rect[2], rect[3]};
}

TEST_F(PictureComparisonTest, EveryComparisonStartsWithItsSignal) {
    setCategoryObjects();
    struct Case {
        const char* name;
        int8_t timeUpBefore;
    };
    // "Try again" and a second comparison start where the last look's time ran out.
    const Case cases[] = {{"the first comparison", 0}, {"after a look whose time ran out", 1}};
    // The timer's layer: its frame and its bar, filled rectangles.
    ObjectArray* layers = newObjectArray(0, 27);
    statics.references.guiLayers = layers;
    ShortArray* timer = shortArrayOf(guiLayerShorts({{9, 0xFFF, 1, 0, 0, 1, 1, -1}, {9, 0xF00, 1, 0, 0, 1, 1, -1}}));
    (*statics.references.guiLayers)[GUI_LAYER_TIMER] = timer;
    for (const Case& c : cases) {
        statics.minigameObject = 2;
        statics.browserValue = 1;
        statics.minigamePhase = 0;
        statics.blinkActive = 0;
        statics.timeUpHandled = c.timeUpBefore;
        // The timer as another game left it: a frame drawn and a bar of its own.
        statics.timerBarWidth = 300;
        Game::setElementRect(GUI_LAYER_TIMER, GUI_TIMER_FRAME, 0, 0, 800, 24);
        Game::setElementRect(GUI_LAYER_TIMER, GUI_TIMER_BAR, 250, 6, 300, 13);
        Game::comparisonViewState(statics.stateLevel, MSG_UPDATE);
        EXPECT_EQ(statics.minigamePhase, -1) << c.name;
        EXPECT_EQ(statics.blinkActive, 1) << c.name << ": the start signal";
        // The look's own timer from the start: no frame, its bar 191 wide and full.
        EXPECT_EQ(statics.timerBarWidth, 191) << c.name;
        EXPECT_EQ(elementRect(GUI_TIMER_FRAME), (std::vector<int32_t>{0, 0, 0, 0})) << c.name;
        EXPECT_EQ(elementRect(GUI_TIMER_BAR), (std::vector<int32_t>{310, 4, 191, 10})) << c.name;
    }
}

TEST_F(PictureComparisonTest, LeavingBeforeTheLastCandidateCountsTheComparison) {
    struct Case {
        const char* name;
        int32_t round;
        int32_t matched;
        int32_t found;    // statistics 9
        int32_t missed;   // statistics 10
    };
    const Case cases[] = {
        {"a matching candidate was met", 1, 1, 1, 0},
        {"none was met yet", 1, 0, 0, 1},
        {"at the last candidate nothing is counted", 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        (*statics.references.statistics)[9] = 0;
        (*statics.references.statistics)[10] = 0;
        setCandidates({3, 5, 6}, {0, 1, 2});
        statics.compareRound = c.round;
        statics.compareMatched = static_cast<int8_t>(c.matched);
        statics.minigamePhase = -1;
        statics.keysPressed = KEY_RIGHT_SOFTKEY;
        Game::comparisonViewState(statics.stateLevel, MSG_UPDATE);
        EXPECT_EQ((*statics.references.statistics)[9], c.found) << c.name;
        EXPECT_EQ((*statics.references.statistics)[10], c.missed) << c.name;
        EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM) << c.name;
    }
}

TEST_F(PictureComparisonTest, TheStartSignalBlinksThreeTimes) {
    struct Frame {
        int8_t active;
        int8_t on;
        int32_t colour;
    };
    const Frame frames[] = {{1, 1, 0},
                            {1, 0, 0},
                            {1, 1, static_cast<int32_t>(0xFFCCEEEE)},
                            {1, 0, static_cast<int32_t>(0xFFCCEEEE)},
                            {0, 0, static_cast<int32_t>(0xFFCCEEEE)}};
    statics.minigameRunning = 0;
    statics.pickLayer = 0;
    statics.previousPickLayer = 3;
    statics.timeUpHandled = 1;
    statics.arrivalPicked = 0;  // no arrival hotspot picked: the cache is drawn afresh all the same
    statics.lastTileColumn = 7;
    Game::startBlink(true);
    int32_t n = 0;
    for (const Frame& frame : frames) {
        Game::updateBlink();
        EXPECT_EQ(statics.blinkActive, frame.active) << n;
        EXPECT_EQ(statics.blinkOn, frame.on) << n;
        EXPECT_EQ(statics.blinkColour, frame.colour) << n;
        n += 1;
    }
    EXPECT_EQ(statics.minigameRunning, 1) << "the look starts";
    EXPECT_EQ(statics.pickLayer, 4);
    EXPECT_EQ(statics.previousPickLayer, 0) << "the layer before kept";
    EXPECT_NE(statics.lastTileColumn, 7) << "the tile cache drawn afresh";
    EXPECT_EQ(statics.timeUpHandled, 0);

    // At the end of the look the signal opens the answer popup (template 1) instead.
    ShortArray* templates = newShortArray(3 * 14);
    statics.references.menuTemplates = templates;
    (*templates)[14] = 0x1B00;
    statics.lastTileColumn = 7;
    Game::startBlink(true);
    for (int32_t i = 0; i < 5; ++i) {
        Game::updateBlink();
    }
    EXPECT_EQ(Game::topStateId(), 12);
    EXPECT_NE(statics.lastTileColumn, 7) << "the pictures drawn afresh after the signal before the answer";
    // The popup counts itself on entering: its record is the one below the depth.
    ASSERT_GE(statics.menuDepth, 1);
    EXPECT_EQ((*statics.references.menuStack)[(statics.menuDepth - 1) * 14], 0x1B00);
}

// Two candidates (the object and one other) are enough for a comparison; the screen's layer names
// the object over the left picture (element 1) and the candidate shown over the right one (element 2).
TEST_F(PictureComparisonTest, TwoCandidatesAreEnoughAndEachPictureIsNamed) {
    setCategoryObjects();
    // Object 8 (record 12) takes flag table 2: category 5 as table 0, its own name.
    ObjectArray* tables = newObjectArray(0, 3);
    for (int32_t t = 0; t < 2; ++t) {
        (*tables)[t] = (*statics.references.flagTables)[t];
    }
    (*tables)[2] = shortArrayOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0});
    statics.references.flagTables = tables;
    (*statics.references.caseObjects)[12 * 12 + 1] = 2 << 8;
    const int16_t names[] = {0x2100, 0x2101, 0x2102};
    for (int32_t t = 0; t < 3; ++t) {
        (*static_cast<ShortArray*>((*tables)[t]))[1] = names[t];
    }
    const int32_t layer = GUI_LAYER_COMPARISON;
    (*statics.references.stateLayer)[statics.stateLevel] = layer;
    if (statics.references.guiLayers == nullptr) {
        ObjectArray* layers = newObjectArray(0, kGuiLayerCount);
        statics.references.guiLayers = layers;
    }
    (*statics.references.guiLayers)[layer] = shortArrayOf(guiLayerShorts(std::vector<GuiElementDefinition>(3)));
    struct Case {
        const char* name;
        int16_t eighthState;  // of object 8
        int32_t candidates;
    };
    const Case cases[] = {{"three candidates", 0x400, 3}, {"two candidates", 0, 2}};
    for (const Case& c : cases) {
        (*statics.references.caseObjects)[12 * 12] = c.eighthState;
        statics.minigameObject = 2;
        statics.browserValue = 1;
        statics.minigamePhase = 0;
        Game::setElementParam(layer, 1, -1);
        Game::setElementParam(layer, 2, -1);
        Game::comparisonViewState(statics.stateLevel, MSG_UPDATE);
        ASSERT_NE(statics.references.compareObjects, nullptr) << c.name;
        ASSERT_EQ(statics.references.compareObjects->length, c.candidates) << c.name;
        EXPECT_NE(Game::topStateId(), STATE_LOADING_PROGRAM) << c.name << ": the screen stays";
        EXPECT_EQ(statics.minigamePhase, -1) << c.name;
        const int32_t shown = (*statics.references.compareObjects)[statics.compareRound];
        EXPECT_EQ(Game::getElementParam(layer, 1), names[0]) << c.name;
        EXPECT_EQ(Game::getElementParam(layer, 2), shown == 8 ? names[2] : names[0]) << c.name;
    }
}

// Objects of one list share one picture: the chosen map, which in the second view is map 3 for
// list 4's objects; every other candidate has a picture of its own. The lists hold record numbers,
// the candidates are counted from record 4.
TEST_F(PictureComparisonTest, ListedCandidatesShareTheChosenPicture) {
    setCategoryObjects();
    struct Case {
        const char* name;
        int32_t view;
        int32_t list;
        std::vector<int16_t> members;  // record numbers
        int32_t sharedMap;
    };
    const Case cases[] = {
        {"the second view, list 4", 2, 4, {6, 9}, 3},
        {"the second view, another list", 2, 0, {6, 9}, 0},
        {"the first view, list 4", 1, 4, {6, 8}, 0},
    };
    for (const Case& c : cases) {
        ObjectArray* lists = newObjectArray(0, 5);
        statics.references.objectLists = lists;
        ShortArray* members = newShortArray(static_cast<int32_t>(c.members.size()));
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            (*members)[static_cast<int32_t>(i)] = c.members[i];
        }
        (*lists)[c.list] = members;
        statics.gameTick = 0;
        statics.minigameObject = 2;
        statics.browserValue = c.view;
        Game::buildCandidates();
        const auto entries = candidates();
        ASSERT_EQ(entries.size(), 3U) << c.name;
        for (const auto& [object, map] : entries) {
            const bool listed =
                std::find(c.members.begin(), c.members.end(), object + kFirstCaseObject) != c.members.end();
            if (listed) {
                EXPECT_EQ(map, c.sharedMap) << c.name << ", object " << object;
            } else {
                EXPECT_NE(map, c.sharedMap) << c.name << ", object " << object;
            }
        }
    }
}

// Tile slot 0's map list: `maps` pictures from `base` on.
void useTileSlotMaps(int32_t base, int32_t maps) {
    ObjectArray* slots = newObjectArray(0, 8);
    statics.references.tileSlotMaps = slots;
    IntArray* list = newIntArray(17);
    (*slots)[0] = list;
    (*list)[0] = base;
    (*list)[16] = maps;
}

// The scene slot 0's background, whose tile slot (its sprite) holds the pictures from `base` on.
void useSceneBackgroundSprite(int32_t base) {
    ObjectArray* backgrounds = newObjectArray(0, 1);
    statics.references.backgroundActors = backgrounds;
    CActor* background = ActorRecord(kBackgroundWords).build();
    background->spriteId = base;
    (*backgrounds)[0] = background;
    statics.sceneSlot = 0;
}

// Each look shows the object's picture (the first candidate's map) on the left and the candidate's on
// the right: here tile slot 0's four maps are one tile each, map i's tile 100 + i.
TEST_F(PictureComparisonTest, EachLookShowsTheObjectsPictureBesideTheCandidates) {
    constexpr int32_t kBase = 20;
    useTileSlotMaps(kBase, 4);
    for (int32_t i = 0; i < 4; ++i) {
        (*static_cast<IntArray*>((*statics.references.tileSlotMaps)[0]))[i] = kBase + i;
    }
    ObjectArray* slots = newObjectArray(0, kTileSlots);
    statics.references.tileSlotPieces = slots;
    ObjectArray* pieces = newObjectArray(0, 4);
    (*statics.references.tileSlotPieces)[0] = pieces;
    for (int32_t i = 0; i < 4; ++i) {
        ObjectArray* piece = newObjectArray(0, 1);
        (*static_cast<ObjectArray*>((*statics.references.tileSlotPieces)[0]))[i] = piece;
        ShortArray* row = shortArrayOf({static_cast<int16_t>(100 + i)});
        (*piece)[0] = row;
    }
    for (IntArray** table : {&statics.references.tileSlotTileWidth, &statics.references.tileSlotTileHeight,
                             &statics.references.tileSlotPieceWidth, &statics.references.tileSlotPieceHeight}) {
        IntArray* made = intArrayOf(std::vector<uint32_t>(kTileSlots, 1));
        *table = made;
    }
    statics.tileSlotCount = 0;
    statics.sceneSlot = 0;
    // The object (2) has map 2; the candidates 5, 9 and 7 maps 0, 3 and 1.
    const std::vector<int32_t> tilesShown[] = {{102, 100}, {102, 103}, {102, 101}};
    for (int32_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        setCandidates({2, 5, 9, 7}, {kBase + 2, kBase + 0, kBase + 3, kBase + 1});
        statics.compareRound = round - 1;
        statics.minigamePhase = 3;  // the next candidate
        statics.lastTileColumn = 7;
        Game::comparisonViewState(statics.stateLevel, MSG_UPDATE);
        ASSERT_EQ(statics.compareRound, round);
        EXPECT_NE(statics.lastTileColumn, 7) << "the tile cache is drawn afresh";
        auto* map = static_cast<ObjectArray*>((*statics.references.sceneMap)[0]);
        ASSERT_NE(map, nullptr);
        auto* row = static_cast<ShortArray*>((*map)[0]);
        ASSERT_EQ(row->length, 2);
        EXPECT_EQ((std::vector<int32_t>{(*row)[0], (*row)[1]}), tilesShown[round - 1]);
    }
    // A round past the last candidate has no picture to show: the last look's pictures stay.
    setCandidates({2, 5, 9, 7}, {kBase + 2, kBase + 0, kBase + 3, kBase + 1});
    IntArray* ids = statics.references.comparePairIds;
    ASSERT_NE(ids, nullptr);
    (*ids)[0] = -1;
    (*ids)[1] = -1;
    statics.compareRound = 3;
    statics.minigamePhase = 3;
    statics.lastTileColumn = 7;
    Game::comparisonViewState(statics.stateLevel, MSG_UPDATE);
    EXPECT_EQ(statics.lastTileColumn, 7) << "the tile cache is kept";
    EXPECT_EQ((std::vector<int32_t>{(*ids)[0], (*ids)[1]}), (std::vector<int32_t>{-1, -1})) << "no pictures asked for";
    auto* map = static_cast<ObjectArray*>((*statics.references.sceneMap)[0]);
    ASSERT_NE(map, nullptr);
    auto* row = static_cast<ShortArray*>((*map)[0]);
    EXPECT_EQ((std::vector<int32_t>{(*row)[0], (*row)[1]}), tilesShown[2]);
}

// In the first view without an object list each candidate takes the next picture of the scene's
// tile slot that none has taken yet; when all are taken, the last one tried.
TEST_F(PictureComparisonTest, FirstViewCandidatesTakeThePicturesNotYetTaken) {
    setCategoryObjects();  // the first view's candidates: objects 2, 4 and 8
    constexpr int32_t kBase = 20;
    useSceneBackgroundSprite(kBase);
    struct Case {
        int32_t maps;
        bool fourCandidates;  // object 11 too
        std::multiset<int32_t> pictures;
    };
    // The tick chooses map 0; the next ones from map 1 on.
    const Case cases[] = {
        {4, false, {kBase + 0, kBase + 2, kBase + 3}},
        {3, false, {kBase + 0, kBase + 1, kBase + 2}},
        {2, false, {kBase + 0, kBase + 1, kBase + 1}},
        // Maps 2, 0 and 1 taken, the fourth tries 2, 0 and 1 again and keeps 1.
        {3, true, {kBase + 0, kBase + 1, kBase + 1, kBase + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maps);
        (*statics.references.caseObjects)[(11 + 4) * 12] = static_cast<int16_t>(c.fourCandidates ? 0x400 : 0);
        useTileSlotMaps(kBase, c.maps);
        statics.references.objectLists = nullptr;
        statics.gameTick = 0;
        statics.minigameObject = 2;
        statics.browserValue = 1;
        Game::buildCandidates();
        std::multiset<int32_t> pictures;
        for (const auto& entry : candidates()) {
            pictures.insert(entry.second);
        }
        EXPECT_EQ(pictures, c.pictures);
    }
}

}  // namespace

namespace {

// In the second view, or for objects outside the list, each candidate takes the next map after the
// chosen one, skipping the chosen one and wrapping past the slot's last map to the first.
TEST_F(PictureComparisonTest, OtherCandidatesTakeTheNextPicturesAroundTheChosenOne) {
    setCategoryObjects();  // the second view's candidates: objects 2, 5 and 9
    constexpr int32_t kBase = 20;
    useSceneBackgroundSprite(kBase);
    struct Case {
        int32_t maps;
        int32_t tick;  // chooses map tick % maps
        std::vector<int32_t> pictures;  // of objects 2, 5 and 9
    };
    const Case cases[] = {
        {4, 0, {kBase + 1, kBase + 2, kBase + 3}},
        {3, 0, {kBase + 1, kBase + 2, kBase + 1}},
        {3, 1, {kBase + 2, kBase + 0, kBase + 2}},
        {2, 1, {kBase + 0, kBase + 0, kBase + 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maps * 10 + c.tick);
        useTileSlotMaps(kBase, c.maps);
        statics.references.objectLists = nullptr;
        statics.gameTick = c.tick;
        statics.minigameObject = 2;
        statics.browserValue = 2;
        Game::buildCandidates();
        std::map<int32_t, int32_t> byObject;
        for (const auto& entry : candidates()) {
            byObject[entry.first] = entry.second;
        }
        ASSERT_EQ(byObject.size(), 3U);
        EXPECT_EQ((std::vector<int32_t>{byObject[2], byObject[5], byObject[9]}), c.pictures);
    }
}

}  // namespace

namespace {

// The comparison with the won and lost sounds (entries 108 and 109) among its data and a sound output
// the test drives itself.
class PictureComparisonSoundTest : public WithSoundsHeard<PictureComparisonTest> {
protected:
    std::vector<int32_t> soundEntries() const override { return {SOUND_MINIGAME_WON, SOUND_MINIGAME_LOST}; }
};

// A scan's end is heard: the won sound for a match found and for none matched at the last candidate,
// the lost sound for a wrong answer, nothing before the next candidate.
TEST_F(PictureComparisonSoundTest, AScansEndIsHeard) {
    struct Case {
        const char* name;
        uint32_t candidate;
        int32_t answer;
        int32_t round;
        int32_t heard;  // -1 nothing
    };
    const Case cases[] = {
        {"a match found", kOneDiffers, 1, 1, SOUND_MINIGAME_WON},
        {"none matched at the last candidate", kTwoDiffer, 0, 2, SOUND_MINIGAME_WON},
        {"a wrong answer", kTwoDiffer, 1, 1, SOUND_MINIGAME_LOST},
        {"another candidate to come", kTwoDiffer, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SoundServer::stopSound();
        m_clock.advance(1000);
        showPictures(kReference, c.candidate);
        setCandidates({3, 5, 6}, {0, 1, 2});
        statics.compareRound = c.round;
        statics.compareAnswer = static_cast<int8_t>(c.answer);
        statics.compareMatched = 0;
        statics.compareStep = 0;
        statics.compareMatchedCells = 0;
        for (int32_t step = 0; step <= 25; ++step) {
            Game::sequenceGameStep();
        }
        for (int32_t sound : {SOUND_MINIGAME_WON, SOUND_MINIGAME_LOST}) {
            EXPECT_EQ(SoundServer::isPlaying(sound), sound == c.heard) << c.name << ", sound " << sound;
        }
        Game::popStatesUntil(STATE_STARTUP);
        statics.menuDepth = 0;
    }
}

}  // namespace
