// What the debug overlay's one-shot slots change once their flag is set (the three places solved,
// the case flags, the progress bit, the object records, the mini-game's object, the debug menu and
// the slot without an effect), what the save holds afterwards, and the signs of the map that slot ten
// shows.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/states.h"
#include "game/world/location.h"
#include "runtime/string.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/game/world/scene_test_support.h"

namespace {

constexpr int32_t kCaseObjects = 70;
constexpr int32_t kCaseObjectSize = 12;
constexpr int32_t kObjectRecordSize = 6;
constexpr int32_t kTemplateSize = 14;
constexpr int32_t kDebugMenuTemplate = 10;

class DebugSlotsTest : public DrawingTest {
protected:
    // Eleven menu templates: template t holds 100 t + field.
    GuiTables debugTables() const {
        GuiTables tables = guiTables();
        for (int16_t entry = 0; entry <= kDebugMenuTemplate; ++entry) {
            for (int16_t value = 0; value < kTemplateSize; ++value) {
                tables.menuTemplates.push_back(static_cast<int16_t>(100 * entry + value));
            }
        }
        return tables;
    }
    // The record store's names, for the saved game.
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        DrawingTest::prepareResources(resources);
        std::vector<std::string> constants = recordStoreTestConstants();
        constants[6] = "~";
        resources["constants.bin"] = buildConstantsPool(constants);
    }
    void SetUp() override {
        DrawingTest::SetUp();
        serve(debugTables());
        Game::loadGuiTables();
        ShortArray* objects = newShortArray(kCaseObjects * kCaseObjectSize);
        statics.references.caseObjects = objects;
        ObjectArray* tables = newObjectArray(0, 3);
        statics.references.flagTables = tables;
        // A saved game of the header and sections 7 (four object records), 8 (the case objects'
        // bytes, words and tail) and 9 (the flag tables' shorts).
        std::vector<int16_t> sizes(32, 0);
        sizes[0] = 31;
        sizes[7] = 4;
        sizes[8] = 67 + 134 + 72;
        sizes[9] = 128;
        statics.references.saveSectionSizes = shortArrayOf(sizes);
        Game::loadSaveData();
        Game::clearSaveBuffer();
        ASSERT_NE(statics.references.saveBuffer, nullptr);
        takeDebugOutput();
    }
    void raise(int32_t slot) {
        (*statics.references.debugFlags)[slot] = true;
        Game::applyCheatFlags();
        EXPECT_FALSE((*statics.references.debugFlags)[slot]) << "slot " << slot << " is one-shot";
    }
    int16_t& objectWord(int32_t object, int32_t word) {
        return (*statics.references.caseObjects)[object * kCaseObjectSize + word];
    }
    static String* line(int32_t slot) { return static_cast<String*>((*statics.references.debugLines)[slot]); }
};

// Slot six saves the case objects it solves and the flag tables.
TEST_F(DebugSlotsTest, SlotSixSolvesTheCaseObjectsAndSavesThem) {
    objectWord(4, 0) = 0x0400;
    objectWord(5, 0) = 0x0300;
    ShortArray* flags = shortArrayOf(std::vector<int16_t>(16, 0));
    (*statics.references.flagTables)[1] = flags;
    objectWord(5, 1) = 0x0100;
    (*flags)[14] = 0x301;  // a flag raised since the last save
    raise(6);
    // Cleared, they come back from the save.
    objectWord(4, 0) = 0;
    objectWord(5, 0) = 0;
    Game::readSaveSection(8);
    EXPECT_EQ((std::vector<int32_t>{objectWord(4, 0), objectWord(5, 0)}), (std::vector<int32_t>{0x0404, 0x0204}));
    (*flags)[14] = 0;
    Game::readSaveSection(9);
    EXPECT_EQ((*flags)[14], 0x301);
}

TEST_F(DebugSlotsTest, SlotSevenSolvesTheThreePlacesAndSavesThem) {
    for (int32_t object = 66; object < kCaseObjects; ++object) {
        objectWord(object, 0) = 0x0120;
    }
    statics.debugRevealHotspots = 0;
    ShortArray* flags = shortArrayOf(std::vector<int16_t>(16, 0));
    (*statics.references.flagTables)[1] = flags;
    objectWord(5, 1) = 0x0100;
    (*flags)[14] = 0x301;  // a flag raised since the last save
    raise(7);
    EXPECT_EQ((std::vector<int32_t>{objectWord(66, 0), objectWord(67, 0), objectWord(68, 0), objectWord(69, 0)}),
              (std::vector<int32_t>{0x0120, 4, 4, 4}));
    EXPECT_EQ(statics.debugRevealHotspots, 1);
    // The save holds them: cleared, they come back from it.
    for (int32_t object = 66; object < kCaseObjects; ++object) {
        objectWord(object, 0) = 0;
    }
    Game::readSaveSection(8);
    EXPECT_EQ((std::vector<int32_t>{objectWord(67, 0), objectWord(68, 0), objectWord(69, 0)}),
              (std::vector<int32_t>{4, 4, 4}));
    // And the flag tables as they stand.
    (*flags)[14] = 0;
    Game::readSaveSection(9);
    EXPECT_EQ((*flags)[14], 0x301);
}

TEST_F(DebugSlotsTest, SlotEightSetsTheCaseFlagsFromTheSixthOnAndSavesThem) {
    // Object 3 uses table 0 (seven pairs), object 5 table 1 (eight pairs), object 9 table 2 (six pairs: too
    // few), object 12 none.
    std::vector<int16_t> eight;
    for (int16_t pair = 0; pair < 8; ++pair) {
        eight.insert(eight.end(), {static_cast<int16_t>(0x0300 + (pair == 7 ? 2 : 0)), static_cast<int16_t>(pair)});
    }
    (*statics.references.flagTables)[0] = shortArrayOf(std::vector<int16_t>(14, 0));
    (*statics.references.flagTables)[1] = shortArrayOf(eight);
    (*statics.references.flagTables)[2] = shortArrayOf(std::vector<int16_t>(12, 0));
    for (int32_t object = 0; object < kCaseObjects; ++object) {
        objectWord(object, 1) = static_cast<int16_t>(0xFF00);
    }
    objectWord(3, 1) = 0x0000;
    objectWord(5, 1) = 0x0100;
    objectWord(9, 1) = 0x0200;
    raise(8);
    auto levels = [this](int32_t table) {
        std::vector<int32_t> values;
        auto* flags = static_cast<ShortArray*>((*statics.references.flagTables)[table]);
        for (int32_t pair = 0; pair < flags->length / 2; ++pair) {
            values.push_back((*flags)[2 * pair]);
        }
        return values;
    };
    EXPECT_EQ(levels(0), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(levels(1), (std::vector<int32_t>{0x300, 0x300, 0x300, 0x300, 0x300, 0x300, 0x301, 0x301}));
    EXPECT_EQ(levels(2), (std::vector<int32_t>{0, 0, 0, 0, 0, 0})) << "six pairs are too few";
    EXPECT_TRUE(Game::isFlagSet(1, 7));
    // The save holds them.
    (*static_cast<ShortArray*>((*statics.references.flagTables)[1]))[12] = 0x300;
    Game::readSaveSection(9);
    EXPECT_TRUE(Game::isFlagSet(1, 6));

    // Without the flag tables, or without the case objects, there is nothing to set.
    ObjectArray* tables = statics.references.flagTables;
    statics.references.flagTables = nullptr;
    raise(8);
    statics.references.flagTables = tables;
    statics.references.caseObjects = nullptr;
    raise(8);
    EXPECT_EQ(levels(2), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
}

TEST_F(DebugSlotsTest, SlotElevenSetsTheProgressBitOnlyInTheMainMenu) {
    const struct {
        const char* name;
        int32_t inMainMenu;
        int32_t flags;
    } cases[] = {
        {"in the main menu", 1, 0x0006 | 0x100},
        {"elsewhere", 0, 0x0006},
    };
    for (const auto& c : cases) {
        statics.gameFlags = 0x0006;
        statics.inMainMenu = static_cast<int8_t>(c.inMainMenu);
        raise(11);
        EXPECT_EQ(statics.gameFlags, c.flags) << c.name;
    }
}

TEST_F(DebugSlotsTest, SlotTwelveFlagsEveryObjectRecordListsThemAndSavesThem) {
    constexpr int32_t kRecords = 4;
    statics.references.objectRecords = shortArrayOf({0x0200, 1, 2, 3, 4, 5, 0x0301, 1, 2, 3, 4, 5,  //
                                                     0x0000, 1, 2, 3, 4, 5, 0x07FE, 1, 2, 3, 4, 5});
    raise(12);
    std::vector<int32_t> states;
    for (int32_t record = 0; record < kRecords; ++record) {
        states.push_back((*statics.references.objectRecords)[record * kObjectRecordSize]);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{0x0201, 0x0301, 0x0001, 0x0701}));
    EXPECT_EQ(statics.examineItemCount, kRecords) << "every record is held now";
    for (int32_t record = 0; record < kRecords; ++record) {
        (*statics.references.objectRecords)[record * kObjectRecordSize] = 0;
    }
    Game::readSaveSection(7);
    EXPECT_EQ((*statics.references.objectRecords)[3 * kObjectRecordSize] & 0xFF, 1);
}

TEST_F(DebugSlotsTest, SlotThirteenEndsTheMiniGameInItsTwoLocations) {
    const struct {
        const char* name;
        int32_t location;
        bool ended;
    } cases[] = {
        {"the comparison's location", 7, true},
        {"the pair game's location", 8, true},
        {"the sub-views' host", 5, false},
        {"the map", LOCATION_MAP, false},
    };
    for (const auto& c : cases) {
        statics.currentLocation = c.location;
        statics.minigameObject = 6;  // case object 10
        objectWord(10, 0) = 0x0100;
        statics.eventCount = 0;
        raise(13);
        EXPECT_EQ(objectWord(10, 0), c.ended ? 520 : 0x0100) << c.name;
        bool reported = false;
        for (int32_t i = 0; i < statics.eventCount; ++i) {
            reported = reported || (*statics.references.eventQueue)[i] == 0x114;
        }
        EXPECT_EQ(reported, c.ended) << c.name;
    }
}

TEST_F(DebugSlotsTest, SlotFourteenOpensTheDebugMenuAndFifteenTurnsOnTheTextSkip) {
    const int32_t depth = statics.menuDepth;
    raise(14);
    EXPECT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    std::vector<int32_t> record;
    for (int32_t field = 0; field < kTemplateSize; ++field) {
        record.push_back((*statics.references.menuStack)[depth * kTemplateSize + field]);
    }
    std::vector<int32_t> expected;
    for (int32_t field = 0; field < kTemplateSize; ++field) {
        expected.push_back(100 * kDebugMenuTemplate + field);
    }
    EXPECT_EQ(record, expected);

    const int32_t level = statics.stateLevel;
    statics.debugTextSkip = 0;
    raise(15);
    EXPECT_EQ(statics.stateLevel, level);
    EXPECT_EQ(statics.debugTextSkip, 1) << "the text skip, which lets Continue turn a page still being written";
    statics.debugTextSkip = 0;
}

// The map's scene: a hidden sign (21) and a shown one (22).
class DebugMapTest : public SceneTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = SceneTest::gameData();
        packs[0].resize(std::max<std::size_t>(packs[0].size(), kSceneEntry + 1));
        packs[0][kSceneEntry] = buildLevelRecords({hotspotRecord({21, 300, 100, 80, 60, 0, 0, -1, 0x0101, -1, -1}),
                                                   hotspotRecord({22, 100, 50, 10, 6, 2, 0, -1, 0x0102, -1, -1})});
        return packs;
    }
};

// Slot ten, on the map only, opens every location, shows every sign and focuses the first one it
// can step to: its name on the overlay's label, the camera on its middle.
TEST_F(DebugMapTest, SlotTenShowsEverySignOfTheMapAndFocusesTheFirst) {
    struct Case {
        const char* name;
        int32_t location;
        std::vector<int32_t> states;  // of the two signs
        int32_t label;
        int32_t mapState;  // of the last location
    };
    const Case cases[] = {
        {"elsewhere", 2, {0, 2}, 0x77, 0},
        {"on the map", LOCATION_MAP, {6, 6}, 0x0101, 2},
    };
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        statics.previousLocation = -1;
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, 0x77);
        (*statics.references.debugFlags)[10] = true;
        Game::applyCheatFlags();
        std::vector<int32_t> states;
        auto* signs = static_cast<ObjectArray*>((*statics.references.hotspotActors)[0]);
        for (int32_t i = 0; i < signs->length; ++i) {
            states.push_back(world::word(static_cast<CActor*>((*signs)[i]), world::ActorWord::state));
        }
        EXPECT_EQ(states, c.states) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), c.label) << c.name;
        EXPECT_EQ(world::locationValue(kLocationCount - 1, LOCATION_MAP_STATE), c.mapState) << c.name;
    }
    EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{340, 130}))
        << "the camera on the first sign's middle";
}

}  // namespace
