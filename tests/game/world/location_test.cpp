// Locations: the programs the builders make, removing and adding steps within the capacity, going to
// a location by each kind, tile slots, the level-record walker, the loading tip, and the trigger
// rules made from a location's scripts.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_test_support.h"
#include "tests/game/sounds_heard.h"
#include "tests/support/java_values.h"

namespace {

using Program = std::vector<int32_t>;

class LocationTest : public GameTest {
protected:
    static constexpr int32_t kStartupSpritesEntry = 49;
    static constexpr int32_t kLevelEntry = 40;
    static constexpr int32_t kEmptyEntry = 45;

    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<Bytes> pack(kStartupSpritesEntry + 1);
        ByteWriter sprites;
        writeShortArray(sprites, m_startupSprites, 1);
        pack[kStartupSpritesEntry] = sprites.data();
        pack[kLevelEntry] = m_levelEntry;
        return {pack};
    }
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        Game::countDataEntries();
        // Location L: actors in entry 100 + L, scripts in 200 + L, texts in pack L.
        std::vector<int16_t> table;
        for (int16_t location = 0; location < kLocationCount; ++location) {
            table.insert(table.end(), {0, 0, static_cast<int16_t>(0x300 + location), static_cast<int16_t>(100 + location),
                                       static_cast<int16_t>(200 + location), static_cast<int16_t>(location << 8 | 1), 0,
                                       -1});
        }
        ShortArray* locations = shortArrayOf(table);
        statics.references.locationTable = locations;
        statics.loadingCount = 0;
        takeDebugOutput();
    }
    Program ops() const {
        Program program;
        for (int32_t i = 0; i < statics.loadingCount; ++i) {
            program.push_back((*statics.references.loadingOps)[i]);
        }
        return program;
    }
    int32_t arg(int32_t index) const { return (*statics.references.loadingArgs)[index]; }
    void program(const Program& steps) {
        statics.loadingCount = 0;
        for (int32_t op : steps) {
            Game::addLoadingStep(op, op * 10);
        }
    }

    void serveAgain() {
        for (const ArchiveEntry& entry : buildGameData(gameData())) {
            m_resources[entry.name] = entry.bytes;
        }
        publishResources();
        Game::freeDataPack(0);
    }

    Bytes m_levelEntry;
    std::vector<int16_t> m_startupSprites = {60, 61, 62};
};

Program repeat(int32_t op, int32_t times) { return Program(static_cast<std::size_t>(times), op); }
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const Program kActors = {32, 24, 25, 26, 27, 28, 29, 30, 31, 20};
const Program kClosing = {17, 51, 18, 52};

TEST_F(LocationTest, BuildersMakeTheirPrograms) {
    struct Case {
        const char* name;
        int32_t previous;
        std::function<void()> build;
        Program program;
    };
    const Program location5 = Program{39, 50, 2, 9, 9} + repeat(21, 6) + kActors + kActors + kActors +
                              Program{35, 46, 42, 19, 16} + kClosing + Program{10};
    const Program sub = Program{39, 32, 35, 46, 42, 20};
    const std::vector<Case> cases = {
        {"a location with a previous one, saving: 23 steps", 1, [] { Game::buildLocationProgram(9, true); },
         Program{39, 50, 2} + kActors + Program{35, 46, 42, 19, 16} + kClosing + Program{10}},
        {"without a previous location: no loading screen", -1, [] { Game::buildLocationProgram(9, true); },
         Program{50, 2} + kActors + Program{35, 46, 42, 19, 16} + kClosing + Program{10}},
        {"location 0 has its save step taken out", 1,
         [] {
             Game::buildLocationProgram(0, true);
             Game::removeLoadingStep(16, -1);
         },
         Program{39, 50, 2} + kActors + Program{35, 46, 42, 19} + kClosing + Program{10}},
        {"location 5: 51 steps", 1, [] { Game::buildLocationProgram(5, true); }, location5},
        {"location 6: 55 steps", 1, [] { Game::buildLocationProgram(6, true); },
         Program{39, 50, 2, 21, 21} + kActors + kActors + kActors + kActors + Program{35, 46, 42, 19, 16} + kClosing +
             Program{10}},
        {"a sub-location: 32 steps", 1, [] { Game::buildSubLocationProgram(15, true); },
         sub + Program{16} + kClosing + repeat(100, 20) + Program{10}},
        {"a sub-location without saving", 1, [] { Game::buildSubLocationProgram(15, false); },
         sub + kClosing + repeat(100, 20) + Program{10}},
        {"re-entering: 11 steps", 1, [] { Game::buildReenterProgram(6, true); },
         Program{39, 32, 35, 46, 42, 16} + kClosing + Program{10}},
        {"re-entering without saving", 1, [] { Game::buildReenterProgram(6, false); },
         Program{39, 32, 35, 46, 42} + kClosing + Program{10}},
        {"start-up: 25 steps and one per listed sprite", -1, [] { world::buildStartupProgram(); },
         Program{7, 40, 40, 40, 40, 2, 3, 0, 8, 22, 50, 37, 38, 34, 49, 47, 13, 14, 12, 5, 5, 5, 46, 4, 1, 48, 6, 44}},
        {"the menu's program to the title page", -1, [] { world::buildMenuProgram(true); }, Program{9, 45}},
        {"the menu's program", -1, [] { world::buildMenuProgram(false); }, Program{9, 10}},
    };
    for (const Case& c : cases) {
        statics.loadingCount = 0;
        statics.loadingMode = -1;
        statics.previousLocation = c.previous;
        c.build();
        EXPECT_EQ(ops(), c.program) << c.name;
        // The loading state runs a start-up, a menu or a location program each its own way.
        const std::string name = c.name;
        const int32_t mode = name.starts_with("start-up")   ? LOADING_STARTUP
                             : name.starts_with("the menu") ? LOADING_MENU
                                                            : LOADING_LOCATION;
        EXPECT_EQ(statics.loadingMode, mode) << c.name;
    }
    EXPECT_EQ(takeDebugOutput(), "");
}

TEST_F(LocationTest, StepsCarryTheLocationsRecord) {
    statics.previousLocation = 1;
    Game::buildLocationProgram(9, true);
    EXPECT_EQ(statics.loadingMode, LOADING_LOCATION);
    EXPECT_EQ(arg(2), 20) << "the location pack";
    EXPECT_EQ(arg(3), 0) << "scene slot 0";
    EXPECT_EQ(arg(4), 109) << "the actor entry";
    EXPECT_EQ(arg(13), 209) << "the script entry";
    EXPECT_EQ(arg(15), 9) << "the text pack: the high byte of the TextId";

    // A sub-location's scene slot: the pairs take slot 2, each interrogation room its own (15 to 17
    // take 1 to 3), any other slot 1.
    for (const auto& [location, slot] : std::vector<std::pair<int32_t, int32_t>>{
             {8, 2}, {7, 1}, {14, 1}, {15, 1}, {16, 2}, {17, 3}, {18, 1}, {3, 1}}) {
        statics.loadingCount = 0;
        Game::buildSubLocationProgram(location, false);
        ASSERT_EQ((*statics.references.loadingOps)[1], STEP_SCENE_SLOT) << location;
        EXPECT_EQ(arg(1), slot) << "location " << location;
    }
    // Any location gone to from another, the first one (0) too, shows the loading screen first.
    for (const auto& [previous, screen] : std::vector<std::pair<int32_t, bool>>{{0, true}, {1, true}, {-1, false}}) {
        statics.loadingCount = 0;
        statics.previousLocation = previous;
        Game::buildLocationProgram(9, true);
        EXPECT_EQ((*statics.references.loadingOps)[0] == STEP_LOADING_SCREEN, screen) << "from " << previous;
    }
    statics.loadingCount = 0;
    world::buildStartupProgram();
    EXPECT_EQ(statics.loadingMode, LOADING_STARTUP);
    EXPECT_EQ(arg(19), 0 << 16 | 60);
    EXPECT_EQ(arg(21), 2 << 16 | 62);
    EXPECT_EQ((std::vector<int32_t>{arg(1), arg(2), arg(3), arg(4), arg(5), arg(22)}),
              (std::vector<int32_t>{1, 2, 3, 4, 10, 10}))
        << "the text packs 1..4, then pack 10 loaded for the start-up and forgotten after its sprites";
    // More start-up sprites than the interface holds: the first 13 are loaded, the rest refused; a
    // list that fills the 13 slots exactly is loaded whole, without a word.
    for (int32_t listed : {12, 13, 14}) {
        m_startupSprites.assign(static_cast<std::size_t>(listed), 60);
        m_startupSprites.back() = 61;
        serveAgain();
        takeDebugOutput();
        statics.loadingCount = 0;
        world::buildStartupProgram();
        EXPECT_EQ(statics.loadingCount, 25 + std::min(listed, 13)) << listed;
        EXPECT_EQ(arg(19 + std::min(listed, 13) - 1), (std::min(listed, 13) - 1) << 16 | (listed <= 13 ? 61 : 60))
            << listed << ": the last sprite loaded";
        const std::string report = takeDebugOutput();
        EXPECT_EQ(report.find("start-up sprites: " + std::to_string(listed) + " listed") != std::string::npos,
                  listed > 13)
            << listed << ": " << report;
    }

    statics.loadingCount = 0;
    world::buildMenuProgram(false);
    EXPECT_EQ(statics.loadingMode, LOADING_MENU);
    EXPECT_EQ(arg(0), 4 << 16 | 50);
}

TEST_F(LocationTest, RemovingAndAddingStepsKeepTheProgramInBounds) {
    struct Case {
        const char* name;
        Program before;
        std::function<void()> change;
        Program after;
    };
    const std::vector<Case> cases = {
        {"the first step of the opcode goes", {39, 16, 17, 16, 10}, [] { Game::removeLoadingStep(16, 99); },
         {39, 17, 16, 10}},
        {"an opcode the program does not hold", {39, 17, 10}, [] { Game::removeLoadingStep(16, -1); }, {39, 17, 10}},
        {"an empty program", {}, [] { Game::removeLoadingStep(16, -1); }, {}},
        {"a step goes in before the end step", {39, 17, 10}, [] { world::insertLoadingStepBeforeEnd(33, 5); },
         {39, 17, 33, 10}},
        {"without an end step at the end", {39, 17}, [] { world::insertLoadingStepBeforeEnd(33, 5); }, {39, 17, 33}},
        {"an end step first", {10, 39}, [] { world::insertLoadingStepBeforeEnd(33, 5); }, {33, 10, 39}},
        {"two end steps: before the first", {39, 10, 17, 10}, [] { world::insertLoadingStepBeforeEnd(33, 5); },
         {39, 33, 10, 17, 10}},
        {"the steps after the end step move on with their arguments", {39, 10, 17, 18},
         [] { world::insertLoadingStepBeforeEnd(33, 5); }, {39, 33, 10, 17, 18}},
        {"the steps after a removed one move back with their arguments", {39, 16, 17, 18, 10},
         [] { Game::removeLoadingStep(16, -1); }, {39, 17, 18, 10}},
    };
    for (const Case& c : cases) {
        program(c.before);
        c.change();
        EXPECT_EQ(ops(), c.after) << c.name;
        // Every step keeps its own argument (ten times its opcode here); the inserted one has 5.
        for (int32_t i = 0; i < static_cast<int32_t>(c.after.size()); ++i) {
            EXPECT_EQ(arg(i), c.after[i] == 33 ? 5 : c.after[i] * 10) << c.name << ": step " << i;
        }
    }
    program({39, 17, 10});
    world::insertLoadingStepBeforeEnd(33, 5);
    EXPECT_EQ(arg(2), 5);
    EXPECT_EQ(arg(3), 100) << "the end step keeps its argument";

    program(repeat(100, kLoadingCapacity));
    Game::addLoadingStep(10, -1);
    EXPECT_NE(takeDebugOutput().find("loading step 10: the program already holds 60 steps"), std::string::npos);
    world::insertLoadingStepBeforeEnd(33, -1);
    EXPECT_EQ(statics.loadingCount, kLoadingCapacity);
    EXPECT_EQ(ops(), repeat(100, kLoadingCapacity));
    // The refused insertion names its own step.
    EXPECT_NE(takeDebugOutput().find("loading step 33: the program already holds 60 steps"), std::string::npos);
}

TEST_F(LocationTest, GoingToALocationByKind) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t arg;
        std::vector<int32_t> stack;  // state ids from level 0
        int32_t parameter;           // what the top level reads, or the level above for sub-views
        std::vector<int32_t> events;
    };
    const std::vector<Case> cases = {
        // A view entered pushes the loading state over itself.
        {"to a location", 1, 4, {STATE_LOCATION_VIEW, STATE_LOADING_PROGRAM}, 4, {}},
        {"to an interrogation room", 1, 16, {STATE_INTERROGATION_VIEW, STATE_LOADING_PROGRAM}, 16, {}},
        {"to the first room", 1, 15, {STATE_INTERROGATION_VIEW, STATE_LOADING_PROGRAM}, 15, {}},
        {"to the last room", 1, 17, {STATE_INTERROGATION_VIEW, STATE_LOADING_PROGRAM}, 17, {}},
        {"to the place before the rooms", 1, 14, {STATE_LOCATION_VIEW, STATE_LOADING_PROGRAM}, 14, {}},
        {"to the place after the rooms", 1, 18, {STATE_LOCATION_VIEW, STATE_LOADING_PROGRAM}, 18, {}},
        {"back to the location left last", -1, 0, {STATE_LOCATION_VIEW, STATE_LOADING_PROGRAM}, 3, {}},
        {"to the map", 3, 0, {STATE_LOCATION_VIEW, STATE_LOADING_PROGRAM}, 1, {}},
        {"a sub-view of the slider", 2, 3, {STATE_LOCATION_VIEW, STATE_SLIDER}, 3, {}},
        // The two sub-location screens load their scripts through the loading state at once.
        {"a sub-view of the comparison", 2, 7,
         {STATE_LOCATION_VIEW, STATE_PICTURE_COMPARISON, STATE_LOADING_PROGRAM}, 7, {}},
        {"a sub-view of the pairs", 2, 8, {STATE_LOCATION_VIEW, STATE_PAIR_GAME, STATE_LOADING_PROGRAM}, 8, {}},
        {"a sub-view of nothing: the parameter only", 2, 5, {STATE_LOCATION_VIEW}, -1, {}},
        {"a state pushed as it is", 0, STATE_TOOL_VIEW, {STATE_LOCATION_VIEW, STATE_TOOL_VIEW}, -1, {}},
        {"the event that asks for a location", 4, 0, {STATE_LOCATION_VIEW}, -1, {0x114}},
    };
    for (const Case& c : cases) {
        // A location view, loaded, with a popup over it.
        switchToState(STATE_LOCATION_VIEW);
        Game::pushState(STATE_POPUP_MENU);
        Game::popState();
        statics.previousLocation = 3;
        statics.eventCount = 0;
        Game::goToLocation(c.kind, c.arg);
        std::vector<int32_t> stack;
        for (int32_t level = 0; level <= statics.stateLevel; ++level) {
            stack.push_back((*statics.references.stateStack)[level] & ~kStateActivated);
        }
        EXPECT_EQ(stack, c.stack) << c.name;
        if (c.parameter != -1) {
            EXPECT_EQ(states::readSceneParams(c.kind == GO_SUB_VIEW ? 1 : 0).location, c.parameter) << c.name;
        }
        std::vector<int32_t> events;
        for (int32_t i = 0; i < statics.eventCount; ++i) {
            events.push_back((*statics.references.eventQueue)[i]);
        }
        EXPECT_EQ(events, c.events) << c.name;
    }
    // A sub-view of nothing still writes its parameter at the start of the next level.
    switchToState(STATE_LOCATION_VIEW);
    Game::goToLocation(2, 5);
    EXPECT_EQ(states::readSceneParams(1).location, 5);
    // ... and the location gone to next reads its own parameter, not that one.
    switchToState(STATE_LOCATION_VIEW);
    Game::goToLocation(2, 5);
    Game::goToLocation(1, 4);
    EXPECT_EQ(states::readSceneParams(0).location, 4);
}

// A new game starts a new save, reads the tables and goes to the first location (9); a continued game
// reads the tables and goes to the saved location (each program then goes on with the location's own), or to the one that hosts it: the host (5) for the
// two sub-locations, the interrogation (6) for its rooms, the map (1) for the place after the credits.
TEST_F(LocationTest, ANewOrContinuedGameGoesToItsFirstLocation) {
    const Program tables = {STEP_LOCATIONS, STEP_TABLES, STEP_CASE_TABLES, STEP_OBJECT_RECORDS, STEP_TOPICS, STEP_TIPS};
    struct Case {
        const char* name;
        int32_t saved;  // -1: a new game
        Program program;
        int32_t location;
    };
    const Case cases[] = {
        {"a new game", -1, Program{STEP_LOADING_SCREEN, STEP_NEW_SAVE} + tables, 9},
        {"the saved place", 4, {STEP_LOADING_SCREEN, STEP_TABLES}, 4},
        {"the comparison", 7, {STEP_LOADING_SCREEN, STEP_TABLES}, 5},
        {"the pairs", 8, {STEP_LOADING_SCREEN, STEP_TABLES}, 5},
        {"the first room", 15, {STEP_LOADING_SCREEN, STEP_TABLES}, 6},
        {"the last room", 17, {STEP_LOADING_SCREEN, STEP_TABLES}, 6},
        {"the place after the credits", 0, {STEP_LOADING_SCREEN, STEP_TABLES}, 1},
        {"the interrogation itself", 6, {STEP_LOADING_SCREEN, STEP_TABLES}, 6},
        {"the place after the rooms", 18, {STEP_LOADING_SCREEN, STEP_TABLES}, 18},
    };
    for (const Case& c : cases) {
        switchToState(STATE_LOCATION_VIEW);
        statics.loadingCount = 0;
        if (c.saved == -1) {
            world::buildNewGameProgram();
        } else {
            world::buildContinueProgram(c.saved);
        }
        // Then the location's own program follows.
        const Program all = ops();
        EXPECT_EQ(Program(all.begin(), all.begin() + std::min(all.size(), c.program.size())), c.program) << c.name;
        EXPECT_EQ(states::readSceneParams(0).location, c.location) << c.name;
    }
}

// Leaving the map clicks, by any way of going to a location; a continued game is at the place it goes
// on from before it goes there, so one saved after the credits leaves the map with the click too.
class LocationSoundTest : public WithSoundsHeard<LocationTest> {
protected:
    std::vector<int32_t> soundEntries() const override { return {kClickSound}; }
};

TEST_F(LocationSoundTest, LeavingTheMapClicks) {
    const struct {
        const char* name;
        int32_t at;
        void (*go)();
        bool click;
    } cases[] = {
        {"from the map to a place", LOCATION_MAP, [] { Game::goToLocation(1, 4); }, true},
        {"from a place to the map", 4, [] { Game::goToLocation(1, LOCATION_MAP); }, false},
        {"from a place back", 4, [] { Game::goToLocation(-1, 0); }, false},
        {"continued after the credits: from the map", LOCATION_AFTER_SCROLLER,
         [] { world::buildContinueProgram(LOCATION_AFTER_SCROLLER); }, true},
        {"continued on the map", LOCATION_MAP, [] { world::buildContinueProgram(LOCATION_MAP); }, true},
        {"continued in a sub-location: from its host", LOCATION_COMPARISON,
         [] { world::buildContinueProgram(LOCATION_COMPARISON); }, false},
    };
    for (const auto& c : cases) {
        switchToState(STATE_LOCATION_VIEW);
        statics.loadingCount = 0;
        statics.previousLocation = 4;
        statics.currentLocation = c.at;
        SoundServer::stopSound();
        m_clock.advance(1000);
        c.go();
        EXPECT_EQ(SoundServer::isPlaying(kClickSound), c.click) << c.name;
    }
}

// The two sub-location screens load the scripts of the location they show into its scene slot, and
// do not save on the way in.
TEST_F(LocationTest, TheSubLocationScreensLoadTheirOwnScriptsWithoutSaving) {
    struct Case {
        const char* name;
        int32_t location;
        int32_t sceneSlot;
    };
    const Case cases[] = {{"the comparison", LOCATION_COMPARISON, 1}, {"the pairs", LOCATION_PAIRS, 2}};
    for (const Case& c : cases) {
        switchToState(STATE_LOCATION_VIEW);
        statics.loadingCount = 0;
        Game::goToLocation(2, c.location);
        std::map<int32_t, int32_t> steps;  // op -> its argument
        for (int32_t i = 0; i < statics.loadingCount; ++i) {
            steps.emplace((*statics.references.loadingOps)[i], arg(i));
        }
        EXPECT_EQ(steps.count(STEP_SAVE), 0u) << c.name;
        ASSERT_EQ(steps.count(STEP_SCRIPTS), 1u) << c.name;
        EXPECT_EQ(steps[STEP_SCRIPTS], 200 + c.location) << c.name << ": the location's script entry";
        EXPECT_EQ(steps[STEP_SCENE_SLOT], c.sceneSlot) << c.name;
    }
}

TEST_F(LocationTest, TileSlotsListTheirMaps) {
    Game::setTileSlotRange(0, 71, 76, 8);
    Game::setTileSlot(4, 75, 94);
    Game::setTileSlotRange(2, 73, 100, 16);
    for (int32_t slot : {1, 3, 5, 6, 7}) {
        Game::setTileSlotRange(slot, 80, 200, 0);
    }
    struct Case {
        const char* name;
        int32_t map;
        int32_t slot;
    };
    const std::vector<Case> cases = {
        {"the first map of a range", 76, 0}, {"the last map of a range", 83, 0}, {"past the range", 84, -1},
        {"a slot of one map", 94, 4},        {"a map no slot holds", 500, -1},
        {"a map in a list's last place", 115, 2}, {"a list's count is not a map", 16, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::findTileSlot(c.map), c.slot) << c.name;
    }
    EXPECT_EQ(Game::tileSlotMapCount(0), 8);
    EXPECT_EQ(Game::tileSlotMapCount(4), 1);
    EXPECT_EQ(Game::tileSlotMapCount(-1), 0) << "no slot (a map no slot holds) has no maps";
    EXPECT_EQ(Game::tileSlotMapCount(kTileSlots), 0);
    EXPECT_EQ((*statics.references.tileSlotTilesets)[4], 75);
}

// The sub-location host (location 5) and the interrogation (location 6) describe their tile slots:
// each slot's tileset and its run of maps.
TEST_F(LocationTest, TheHostAndTheInterrogationDescribeTheirTileSlots) {
    struct Slot {
        int32_t tileset, firstMap, maps;
    };
    struct Case {
        int32_t location;
        std::vector<Slot> slots;
    };
    const Case cases[] = {
        {5, {{71, 76, 8}, {72, 84, 3}, {73, 87, 3}, {74, 90, 4}, {75, 94, 1}, {175, 187, 1}, {169, 180, 1}}},
        {6, {{175, 187, 1}, {171, 183, 1}}},
    };
    for (const Case& c : cases) {
        statics.references.tileSlotTilesets = nullptr;
        statics.references.tileSlotMaps = nullptr;
        statics.loadingCount = 0;
        statics.previousLocation = 1;
        Game::buildLocationProgram(c.location, true);
        for (std::size_t slot = 0; slot < kTileSlots; ++slot) {
            const Slot want = slot < c.slots.size() ? c.slots[slot] : Slot{0, 0, 0};
            const auto index = static_cast<int32_t>(slot);
            auto* list = static_cast<IntArray*>((*statics.references.tileSlotMaps)[index]);
            std::vector<int32_t> maps;
            for (int32_t i = 0; i < kTileSlotMaps; ++i) {
                if ((*list)[i] != -1 && (*list)[i] != 0) {
                    maps.push_back((*list)[i]);
                }
            }
            std::vector<int32_t> run;
            for (int32_t i = 0; i < want.maps; ++i) {
                run.push_back(want.firstMap + i);
            }
            EXPECT_EQ((*statics.references.tileSlotTilesets)[index], want.tileset) << c.location << " slot " << slot;
            EXPECT_EQ(maps, run) << c.location << " slot " << slot;
            EXPECT_EQ(Game::tileSlotMapCount(index), want.maps) << c.location << " slot " << slot;
        }
    }
}

// A location's save writes the place (section 2), its own section (11 + the location), the shared
// tables (5 to 9), the statistics (3) and the progress flags (4); a location past the table writes
// nothing.
TEST_F(LocationTest, ALocationsSaveWritesItsOwnSectionAndTheSharedOnes) {
    std::vector<int16_t> sizes(32, 0);
    sizes[0] = 31;  // the header: one byte per section after it
    statics.references.saveSectionSizes = shortArrayOf(sizes);
    struct Case {
        int32_t location;
        std::vector<int32_t> sections;
    };
    const Case cases[] = {
        {0, {2, 3, 4, 5, 6, 7, 8, 9, 11}},
        {17, {2, 3, 4, 5, 6, 7, 8, 9, 28}},
        {-1, {}},
        {18, {}},
    };
    for (const Case& c : cases) {
        ByteArray* buffer = newByteArray(31);
        statics.references.saveBuffer = buffer;
        statics.currentLocation = c.location;
        Game::writeLocationSections();
        std::vector<int32_t> written;
        for (int32_t section = 1; section < 32; ++section) {
            if ((*statics.references.saveBuffer)[section - 1] == 1) {
                written.push_back(section);
            }
        }
        EXPECT_EQ(written, c.sections) << c.location;
    }
    statics.references.saveBuffer = nullptr;
}

// A value of the location table: a location or a field outside it, a record past the table's end, or
// no table at all, reads 0 (no entry, no text).
TEST_F(LocationTest, AValueOutsideTheLocationTableReadsZero) {
    struct Case {
        const char* name;
        int32_t location, field;
        int32_t value;
    };
    const Case cases[] = {
        {"the actors of location 4", 4, LOCATION_ACTORS, 104},
        {"the first field of location 5", 5, 0, 55},
        {"the last field of the last location", kLocationCount - 1, kLocationRecordSize - 1, -1},
        {"a location before the table", -1, LOCATION_ACTORS, 0},
        {"a field before the record", 4, -1, 0},
        {"a field past the record", 4, kLocationRecordSize, 0},
        {"a location past the table", kLocationCount, LOCATION_ACTORS, 0},
    };
    (*statics.references.locationTable)[5 * kLocationRecordSize] = 55;  // what a field past location 4's would read
    for (const Case& c : cases) {
        EXPECT_EQ(world::locationValue(c.location, c.field), c.value) << c.name;
    }
    statics.references.locationTable = nullptr;
    EXPECT_EQ(world::locationValue(4, LOCATION_ACTORS), 0) << "no table";
}

TEST_F(LocationTest, TheLevelRecordWalkerStopsAtABadCount) {
    struct Case {
        const char* name;
        Bytes entry;
        int32_t records;
    };
    const std::vector<int16_t> seven(7, 1);
    const std::vector<int16_t> eight(8, 2);
    const Bytes two = buildLevelRecords({seven, eight});
    const std::vector<Case> cases = {
        {"two whole records", two, 2},
        {"a count below seven ends the walk", two + buildLevelRecords({{1, 2, 3}, seven}), 2},
        {"a negative count ends the walk", two + Bytes{0xFE, 0, 0}, 2},
        {"a record cut short is not counted", Bytes(two.begin(), two.end() - 1), 1},
        {"an empty entry", Bytes{}, 0},
    };
    for (const Case& c : cases) {
        m_levelEntry = c.entry;
        serveAgain();
        EXPECT_EQ(world::countLevelRecords(kLevelEntry), c.records) << c.name;
    }
    EXPECT_EQ(world::countLevelRecords(3000), 0) << "a missing entry";
}

TEST_F(LocationTest, ALoadingTipComesFromAListThatHasOne) {
    struct Case {
        const char* name;
        std::vector<std::vector<int16_t>> lists;
        int32_t tick;
        int32_t chosen;  // -1: nothing set
        int32_t text;
        int32_t animation;
    };
    const std::vector<int16_t> tip = {0x10, 0x11, 48, 6, 0x12, 7, 0x13};
    const std::vector<int16_t> shortList = {0x10, 0x11, 48, 6};
    const std::vector<Case> cases = {
        {"tick 7 picks list 2", {tip, tip, tip, tip, tip, tip}, 7, 2, 0x13, 7},
        {"a list without a pair is passed over", {tip, tip, shortList, tip}, 7, 3, 0x13, 7},
        {"the index wraps by the number of lists", {shortList, tip}, 4, 1, 0x12, 6},
        {"no list has a pair", {shortList, shortList}, 3, -1, -1, -1},
    };
    ObjectArray* layers = newObjectArray(0, 27);
    statics.references.guiLayers = layers;
    for (const Case& c : cases) {
        ObjectArray* lists = newObjectArray(0, static_cast<int32_t>(c.lists.size()));
        statics.references.loadingTips = lists;
        for (std::size_t i = 0; i < c.lists.size(); ++i) {
            ShortArray* list = shortArrayOf(c.lists[i]);
            (*statics.references.loadingTips)[static_cast<int32_t>(i)] = list;
        }
        statics.gameTick = c.tick;
        statics.tipAnim = -1;
        ShortArray* layer = shortArrayOf(std::vector<int16_t>(16 * 8, -1));
        (*statics.references.guiLayers)[14] = layer;
        Game::pickLoadingTip();
        EXPECT_EQ(Game::getElementParam(14, 3), c.chosen) << c.name;
        EXPECT_EQ(Game::getElementParam(14, 9), c.text) << c.name;
        EXPECT_EQ(statics.tipAnim, c.animation) << c.name;
    }
}

TEST_F(LocationTest, TriggerRulesComeFromTheScriptsConditions) {
    // Script 0 (id 70): one track whose keyframe at 4 holds a flag condition, a command that is not
    // one (with its operands), and an object-state condition; script 1 (id 71) has finished its only
    // track; script 2 (id 72) stands at a keyframe of no commands at its track's end.
    const Bytes track = {3, 0, 4, 0, /* keyframe */ 0, 0, 3, /* 0x8D */ 0x8D, 0, 5, 0, 2, 0,
                         /* 0x64 */ 0x64, 0, 1, 0, 9, 0,
                         /* 0x8F */ 0x8F, 0, 9, 0, 0x34, 0x12, /* start */ 4, 0};
    ObjectArray* scripts = newObjectArray(0, 3);
    statics.references.scriptTracks = scripts;
    for (int32_t script = 0; script < 3; ++script) {
        ObjectArray* tracks = newObjectArray(0, 1);
        (*statics.references.scriptTracks)[script] = tracks;
        ByteArray* bytes = byteArrayOf(script < 2 ? track : Bytes{3, 0, 4, 0, 0, 0, 0});
        (*tracks)[0] = bytes;
    }
    IntArray* positions = intArrayOf({4});
    IntArray* ended = intArrayOf({static_cast<uint32_t>(track.size() - 2)});
    IntArray* atTheEnd = intArrayOf({4});
    ObjectArray* pcs = newObjectArray(0, 3);
    statics.references.trackPc = pcs;
    (*pcs)[0] = positions;
    (*pcs)[1] = ended;
    (*pcs)[2] = atTheEnd;
    ShortArray* ids = shortArrayOf({70, 71, 72});
    statics.references.scriptIds = ids;

    // Scene slot 0 has seven trigger actors: script 70, script 71 (no conditions left), script 99
    // (missing), script 70 again, script 70 in a record too short for the script word, none, and
    // script 72.
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.kind8Actors = slots;
    ObjectArray* actors = newObjectArray(0, 7);
    (*slots)[0] = actors;
    const int16_t scriptIds[4] = {70, 71, 99, 70};
    for (int32_t i = 0; i < 4; ++i) {
        CActor* actor =
            ActorRecord().with(TriggerWord::conditions, scriptIds[i]).with(TriggerWord::script, 40 + i).build();
        (*actors)[i] = actor;
    }
    CActor* withoutScript = ActorRecord().with(TriggerWord::conditions, 70).build();
    (*actors)[4] = withoutScript;
    CActor* noConditions = ActorRecord().with(TriggerWord::conditions, 72).with(TriggerWord::script, 46).build();
    (*actors)[6] = noConditions;
    statics.sceneSlot = 0;
    // An empty script entry keeps the scripts set up above.
    Game::loadLocationScripts(kEmptyEntry);

    ObjectArray* rules = statics.references.actorTriggers;
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->length, 7);
    // A rule ends with its actor's place and the script the actor runs.
    for (int32_t at : {0, 3}) {
        auto* rule = static_cast<IntArray*>((*rules)[at]);
        ASSERT_NE(rule, nullptr) << at;
        std::vector<int32_t> values;
        for (int32_t i = 0; i < rule->length; ++i) {
            values.push_back((*rule)[i]);
        }
        EXPECT_EQ(values, (std::vector<int32_t>{1 << 28 | 5 << 16 | 2, 4 << 28 | 9 << 16 | 0x1234, at, 40 + at}))
            << at;
    }
    EXPECT_EQ((*rules)[1], nullptr) << "a script with no keyframe left";
    EXPECT_EQ((*rules)[2], nullptr) << "a missing script";
    EXPECT_EQ((*rules)[4], nullptr) << "no script word";
    EXPECT_EQ((*rules)[5], nullptr) << "no actor";
    // A rule of no conditions: its actor and script only.
    auto* bare = static_cast<IntArray*>((*rules)[6]);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ((std::vector<int32_t>(&(*bare)[0], &(*bare)[0] + bare->length)), (std::vector<int32_t>{6, 46}));
}

// One script (id 70) of one track whose keyframe at 4 holds the commands given, closed by the track's
// start as the loader's copy is; the track's resume word as given. Answers the condition list the
// script makes, or {-1} for none.
std::vector<int32_t> conditionsOf(const Bytes& commands, int32_t count, int32_t resume = 0) {
    Bytes track = {3, 0, 4, 0, /* keyframe */ 0, 0, static_cast<uint8_t>(count)};
    track.insert(track.end(), commands.begin(), commands.end());
    track.insert(track.end(), {4, 0});
    ObjectArray* scripts = newObjectArray(0, 1);
    Game::statics.references.scriptTracks = scripts;
    ObjectArray* tracks = newObjectArray(0, 1);
    (*Game::statics.references.scriptTracks)[0] = tracks;
    ByteArray* bytes = byteArrayOf(track);
    (*tracks)[0] = bytes;
    ObjectArray* pcs = newObjectArray(0, 1);
    Game::statics.references.trackPc = pcs;
    IntArray* positions = intArrayOf({4});
    (*pcs)[0] = positions;
    ObjectArray* resumes = newObjectArray(0, 1);
    Game::statics.references.trackResume = resumes;
    IntArray* resumeWords = intArrayOf({static_cast<uint32_t>(resume)});
    (*resumes)[0] = resumeWords;
    IntArray* list = Game::collectScriptConditions(0);
    if (list == nullptr) {
        return {-1};
    }
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list->length; ++i) {
        values.push_back((*list)[i]);
    }
    return values;
}

// A scene slot of one trigger actor gets its rule; one of none keeps the rules it had.
TEST_F(LocationTest, ASceneOfOneTriggerActorGetsItsRuleAndOneOfNoneKeepsTheRules) {
    const std::vector<int32_t> list = conditionsOf({0x8D, 0, 5, 0, 2, 0}, 1);
    ASSERT_EQ(list.size(), 3u);
    ShortArray* ids = shortArrayOf({70});
    statics.references.scriptIds = ids;
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.kind8Actors = slots;
    statics.sceneSlot = 0;
    for (int32_t count : {1, 0}) {
        ObjectArray* actors = newObjectArray(0, count);
        (*statics.references.kind8Actors)[0] = actors;
        if (count == 1) {
            CActor* actor = ActorRecord().with(TriggerWord::conditions, 70).with(TriggerWord::script, 40).build();
            (*actors)[0] = actor;
        }
        ObjectArray* before = newObjectArray(0, 2);
        statics.references.actorTriggers = before;
        Game::loadLocationScripts(kEmptyEntry);
        ObjectArray* rules = statics.references.actorTriggers;
        if (count == 0) {
            EXPECT_EQ(rules, before) << "no trigger actors";
            continue;
        }
        ASSERT_NE(rules, before);
        ASSERT_EQ(rules->length, 1);
        auto* rule = static_cast<IntArray*>((*rules)[0]);
        ASSERT_NE(rule, nullptr);
        std::vector<int32_t> values;
        for (int32_t i = 0; i < rule->length; ++i) {
            values.push_back((*rule)[i]);
        }
        EXPECT_EQ(values, (std::vector<int32_t>{1 << 28 | 5 << 16 | 2, 0, 40}));
    }
}

// Each condition command makes its trigger code from its two or three operands, and the command after
// it is read from past them: here each is followed by a flag condition (1, 1). Any other command is
// stepped over whole, operands and all, and leaves no place in the list.
TEST_F(LocationTest, EachConditionCommandReadsItsOwnOperands) {
    const int32_t marker = 1 << 28 | 1 << 16 | 1;
    struct Case {
        const char* name;
        Bytes command;
        int32_t code;
    };
    const Case cases[] = {
        {"a flag (0x8D)", {0x8D, 0, 0xBC, 0x1A, 2, 0}, 1 << 28 | 0xABC << 16 | 2},
        {"an object's state (0x8E): low byte of the object, the two values or-ed",
         {0x8E, 0, 0xFF, 0x01, 0x10, 0, 0x03, 0},
         2 << 28 | 0xFF << 16 | 0x13},
        {"a counter (0x8F)", {0x8F, 0, 9, 0, 0xFF, 0xFF}, 4 << 28 | 9 << 16 | 0xFFFF},
        {"a pair (0x90): high and low byte", {0x90, 0, 3, 0, 0x12, 0, 0x34, 0}, 5 << 28 | 3 << 16 | 0x1234},
        {"a pair (0x91): high and low byte", {0x91, 0, 4, 0, 0x56, 0, 0x78, 0}, 6 << 28 | 4 << 16 | 0x5678},
        {"the last condition (0x92)", {0x92, 0, 7, 0, 8, 0}, 7 << 28 | 7 << 16 | 8},
        {"not a condition (0x8C)", {0x8C, 0}, marker},
        {"not a condition (0x93)", {0x93, 0}, marker},
        // Operands that would read as a condition if the scan stepped over the opcode alone.
        {"a command of six operand bytes (0x72)", {0x72, 0, 0x8D, 0, 9, 0, 9, 0}, marker},
        {"a command of ten operand bytes (0x7F)", {0x7F, 0, 0x92, 0, 3, 0, 0x8D, 0, 9, 0, 9, 0}, marker},
        {"a track opcode of four operand bytes (11)", {11, 0, 0x8F, 0, 2, 0}, marker},
    };
    for (const Case& c : cases) {
        Bytes commands = c.command;
        commands.insert(commands.end(), {0x8D, 0, 1, 0, 1, 0});
        const bool condition = c.code != marker;
        // The conditions, then the two places of the rule's actor and script.
        std::vector<int32_t> expected = condition ? std::vector<int32_t>{c.code, marker, 0, 0}
                                                  : std::vector<int32_t>{marker, 0, 0};
        EXPECT_EQ(conditionsOf(commands, 2), expected) << c.name;
    }
}

// A track resumed inside its keyframe reads on from where it stopped, past the commands already run,
// and forgets the resume. A keyframe whose count promises more commands than it holds, or whose last
// command the track's end cuts, is damaged data: it is reported and makes no list, so no rule is built
// on part of its conditions; a negative count is a keyframe of none.
TEST_F(LocationTest, AConditionListResumesWhereItsTrackStoppedAndReportsADamagedKeyframe) {
    const Bytes commands = {0x64, 0, 1, 0, 9, 0, /* at 13 */ 0x8D, 0, 5, 0, 2, 0, /* at 19 */ 0x8F, 0, 9, 0, 0x34, 0x12};
    const int32_t flag = 1 << 28 | 5 << 16 | 2;
    const int32_t counter = 4 << 28 | 9 << 16 | 0x1234;
    EXPECT_EQ(conditionsOf(commands, 3), (std::vector<int32_t>{flag, counter, 0, 0}));
    EXPECT_EQ(conditionsOf(commands, 3, 13 << 16 | 1), (std::vector<int32_t>{flag, counter, 0, 0}));
    EXPECT_EQ((*static_cast<IntArray*>((*statics.references.trackResume)[0]))[0], 0) << "the resume is used once";
    EXPECT_EQ(conditionsOf(commands, 3, 19 << 16 | 2), (std::vector<int32_t>{counter, 0, 0}));
    // Resumed past one command, only the two left are read: not the flag condition after them.
    Bytes longer = commands;
    longer.insert(longer.end(), {0x8D, 0, 7, 0, 7, 0});
    EXPECT_EQ(conditionsOf(longer, 3, 13 << 16 | 1), (std::vector<int32_t>{flag, counter, 0, 0}));
    EXPECT_EQ(conditionsOf(longer, 4, 13 << 16 | 1), (std::vector<int32_t>{flag, counter, 1 << 28 | 7 << 16 | 7, 0, 0}));
    struct Damaged {
        const char* name;
        Bytes commands;
        int32_t count;
        int32_t resume;
        const char* report;
    };
    const Damaged damaged[] = {
        {"a count past the commands", commands, 100, 0, "script 0 track 0: command 4 of 100 at 25 runs past the keyframe"},
        {"resumed, a count past the commands", commands, 100, 13 << 16 | 1,
         "script 0 track 0: command 4 of 100 at 25 runs past the keyframe"},
        {"an operand the track's end cuts", {0x8F, 0, 9, 0, 0x34}, 1, 0,
         "script 0 track 0: command 1 of 1 at 7 runs past the keyframe"},
    };
    for (const Damaged& c : damaged) {
        takeDebugOutput();
        EXPECT_EQ(conditionsOf(c.commands, c.count, c.resume), (std::vector<int32_t>{-1})) << c.name;
        const std::string report = takeDebugOutput();
        EXPECT_NE(report.find(c.report), std::string::npos) << c.name << ": " << report;
    }
    takeDebugOutput();
    EXPECT_EQ(conditionsOf(commands, 0xF0), (std::vector<int32_t>{0, 0}));
    // A keyframe of no commands that ends the track still makes a list: no conditions, the places of
    // the rule's actor and script.
    EXPECT_EQ(conditionsOf({}, 0), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(takeDebugOutput(), "");
}

}  // namespace
