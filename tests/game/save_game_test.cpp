// The save buffer and record 1 of the game's store: a fresh store, every section through a closed
// and reopened store, unwritten bytes and header bytes, damaged records, writes kept inside their
// sections and a failed save reported.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "device/device_statics.h"
#include "device/program_paths.h"
#include "device/record_store.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "game/drawing/gui.h"
#include "game/script/actions.h"
#include "game/script/script.h"
#include "game/states.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"

namespace {

using rms::RecordStore;

constexpr int32_t kLocations = 3;
constexpr int32_t kSection8Bytes = 67 + 134 + 72;
// Sizes of sections 0..31; sections 11..13 hold two script flags and two actors.
const std::vector<int16_t> kSizes = {31, 2, 2, 66, 3, kLocations, kLocations, 2, kSection8Bytes, 8, 4,
                                     4,  4, 4, 0,  0, 0,          0,          0, 0,              0, 0,
                                     0,  0, 0, 0,  0, 0, 0,       1,          1, 1};

class SaveGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        statics.references.saveSectionSizes = shorts(kSizes);
        statics.references.statistics = newShortArray(17);
        statics.references.progressValues = newShortArray(4);
        statics.references.modeValues = newObjectArray(0, 3);
        for (int32_t i = 0; i < 3; ++i) {
            ShortArray* values = newShortArray(4);
            (*statics.references.modeValues)[i] = values;
        }
        statics.references.progressFlags = newShortArray(3);
        statics.references.locationTable = newShortArray(kLocations * 8);
        statics.references.objectRecords = newShortArray(2 * 6);
        statics.references.caseObjects = newShortArray(67 * 12 + 36);
        statics.references.flagTables = newObjectArray(0, 2);
        for (int32_t i = 0; i < 2; ++i) {
            ShortArray* table = newShortArray(2);
            (*statics.references.flagTables)[i] = table;
        }
        statics.references.locationScriptFlags = newObjectArray(0, kLocations);
        for (int32_t i = 0; i < kLocations; ++i) {
            ByteArray* flags = newByteArray(2);
            (*statics.references.locationScriptFlags)[i] = flags;
        }
        statics.references.levelActors = newObjectArray(0, 4);
        ObjectArray* actors = newObjectArray(0, 2);
        (*statics.references.levelActors)[0] = actors;
        for (int32_t i = 0; i < 2; ++i) {
            CActor* actor = newObject<CActor>();
            (*actors)[i] = actor;
            CActor::_init_(actor);
            CActor::allocParams(actor, 1);
        }
        statics.sceneSlot = 0;
        statics.currentLocation = 1;
        statics.gameFlags = 0;
    }
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        GameTest::prepareResources(resources);
        std::vector<std::string> constants = recordStoreTestConstants();
        constants[5] = "store full";
        constants[6] = "~";
        constants[9] = "store failed";
        resources["constants.bin"] = buildConstantsPool(constants);
    }

    static ShortArray* shorts(const std::vector<int16_t>& values) {
        ShortArray* array = newShortArray(static_cast<int32_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            (*array)[static_cast<int32_t>(i)] = values[i];
        }
        return array;
    }
    int32_t total() const { return Game::saveSectionOffset(32); }
    int32_t byteAt(int32_t at) const { return (*statics.references.saveBuffer)[at]; }
    int32_t header(int32_t section) const { return byteAt(section - 1); }
    std::vector<int32_t> bufferBytes() const {
        std::vector<int32_t> bytes;
        for (int32_t i = 0; i < statics.references.saveBuffer->length; ++i) {
            bytes.push_back((*statics.references.saveBuffer)[i]);
        }
        return bytes;
    }
    // Every element of every array the sections cover, in one list.
    // The short arrays a save keeps whole: the statistics, progress, locations, object records and
    // case objects, and the mode values' and flag tables' arrays.
    static std::vector<ShortArray*> savedShortArrays() {
        const GameReferenceStatics& saved = statics.references;
        std::vector<ShortArray*> arrays = {saved.statistics,    saved.progressValues, saved.progressFlags,
                                           saved.locationTable, saved.objectRecords,  saved.caseObjects};
        for (ObjectArray* tables : {saved.modeValues, saved.flagTables}) {
            for (int32_t i = 0; i < tables->length; ++i) {
                arrays.push_back(static_cast<ShortArray*>((*tables)[i]));
            }
        }
        return arrays;
    }
    std::vector<int32_t> state() const {
        std::vector<int32_t> values{statics.gameFlags, statics.currentLocation};
        auto add = [&](ShortArray* array) {
            for (int32_t i = 0; i < array->length; ++i) {
                values.push_back((*array)[i]);
            }
        };
        for (ShortArray* array : savedShortArrays()) {
            add(array);
        }
        for (int32_t i = 0; i < 2; ++i) {
            values.push_back((*static_cast<ByteArray*>((*statics.references.locationScriptFlags)[1]))[i]);
            values.push_back(recordWord(levelActor(i), ActorWord::state));
        }
        return values;
    }
    // Sets every saved value to value + its position (small numbers: bytes keep them whole).
    void fillState(int32_t value) {
        int32_t n = value;
        auto fill = [&](ShortArray* array) {
            for (int32_t i = 0; i < array->length; ++i) {
                (*array)[i] = static_cast<int16_t>(value == 0 ? 0 : (n++ % 100) + 1);
            }
        };
        for (ShortArray* array : savedShortArrays()) {
            fill(array);
        }
        for (int32_t i = 0; i < 2; ++i) {
            (*static_cast<ByteArray*>((*statics.references.locationScriptFlags)[1]))[i] = static_cast<int8_t>(value == 0 ? 0 : 1);
            setRecordWord(levelActor(i), ActorWord::state, value == 0 ? 0 : 7 + i);
        }
        statics.gameFlags = value == 0 ? 0 : 0x1234;
    }
    CActor* levelActor(int32_t i) const {
        auto* actors = static_cast<ObjectArray*>((*statics.references.levelActors)[0]);
        return static_cast<CActor*>((*actors)[i]);
    }
    // What a new start sees: the buffer gone and no store open.
    void restart() {
        statics.references.saveBuffer = nullptr;
        deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
    }

};

TEST_F(SaveGameTest, AFreshStoreHoldsAZeroHeaderAndUnwrittenBytes) {
    Game::loadSaveData();
    ASSERT_NE(statics.references.saveBuffer, nullptr);
    ASSERT_EQ(statics.references.saveBuffer->length, total());
    for (int32_t i = 0; i < total(); ++i) {
        ASSERT_EQ(byteAt(i), i < 31 ? 0 : 'B') << i;
    }
    EXPECT_FALSE(Game::hasSaveData());
    const std::vector<int32_t> created = bufferBytes();
    restart();
    Game::loadSaveData();
    EXPECT_EQ(bufferBytes(), created);
}

TEST_F(SaveGameTest, EverySectionComesBackThroughAReopenedStore) {
    for (int32_t section : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) {
        SCOPED_TRACE(section);
        Game::loadSaveData();
        Game::clearSaveBuffer();
        fillState(section);
        const std::vector<int32_t> saved = state();
        Game::writeSaveSection(section);
        EXPECT_EQ(header(section), 1);
        ASSERT_TRUE(Game::writeSaveData());
        fillState(0);
        if (section == 2) {
            statics.currentLocation = 0;
        }
        const std::vector<int32_t> cleared = state();
        restart();
        Game::loadSaveData();
        EXPECT_TRUE(Game::hasSaveData());
        Game::readSaveSection(section);
        const std::vector<int32_t> restored = state();
        // What the section covers comes back; everything else stays cleared.
        int32_t changed = 0;
        for (std::size_t i = 0; i < restored.size(); ++i) {
            ASSERT_TRUE(restored[i] == saved[i] || restored[i] == cleared[i]) << i;
            changed += restored[i] != cleared[i] ? 1 : 0;
        }
        EXPECT_GT(changed, 0);
    }
}

// The game's sections 1..9 written in one go come back in one go, as each does on its own.
TEST_F(SaveGameTest, TheGamesSectionsComeBackTogether) {
    Game::loadSaveData();
    fillState(4);
    for (int32_t section = 1; section <= 9; ++section) {
        Game::writeSaveSection(section);
    }
    fillState(0);
    const std::vector<int32_t> cleared = state();
    for (int32_t section = 1; section <= 9; ++section) {
        Game::readSaveSection(section);
    }
    const std::vector<int32_t> oneByOne = state();
    ASSERT_NE(oneByOne, cleared);

    Game::clearSaveBuffer();
    fillState(4);
    Game::writeSaveSections();
    fillState(0);
    Game::readSaveSections();
    EXPECT_EQ(state(), oneByOne);
}

// A case-object table shorter than the saved records leaves the missing ones' bytes unwritten, and the
// words after them where they belong.
TEST_F(SaveGameTest, AShortCaseObjectTableComesBackWhole) {
    Game::loadSaveData();
    ShortArray* objects = newShortArray(3 * 12);
    statics.references.caseObjects = objects;
    for (int32_t i = 0; i < objects->length; ++i) {
        (*objects)[i] = static_cast<int16_t>(i % 12 == 2 ? 20 + i : 300 + i);
    }
    std::vector<int32_t> saved(objects->length);
    for (int32_t i = 0; i < objects->length; ++i) {
        saved[static_cast<std::size_t>(i)] = (*objects)[i];
    }
    Game::writeSaveSection(8);
    std::vector<int32_t> expected(objects->length, 0);
    for (int32_t i = 0; i < objects->length; ++i) {
        if (i % 12 == 0 || i % 12 == 2) {
            expected[static_cast<std::size_t>(i)] = saved[static_cast<std::size_t>(i)];  // the saved fields
        }
        (*objects)[i] = 0;
    }
    Game::readSaveSection(8);
    std::vector<int32_t> restored(objects->length);
    for (int32_t i = 0; i < objects->length; ++i) {
        restored[static_cast<std::size_t>(i)] = (*objects)[i];
    }
    EXPECT_EQ(restored, expected);
}

// A section written from the whole case object table and read into a shorter one, or into none,
// fills what the table holds and nothing past it; the section after it is still read.
TEST_F(SaveGameTest, CaseObjectsReadIntoAShorterTableOrNone) {
    Game::loadSaveData();
    fillState(1);
    Game::writeSaveSections();
    auto values = [](const ShortArray* array) {
        std::vector<int32_t> v;
        for (int32_t i = 0; array != nullptr && i < array->length; ++i) {
            v.push_back((*array)[i]);
        }
        return v;
    };
    const std::vector<int32_t> savedObjects = values(statics.references.caseObjects);
    auto* lastFlagTable = static_cast<ShortArray*>((*statics.references.flagTables)[1]);
    const std::vector<int32_t> savedFlags = values(lastFlagTable);
    for (const int32_t records : {2, 0}) {
        fillState(0);
        ShortArray* objects = records > 0 ? newShortArray(records * 12) : nullptr;
        ShortArray* after = newShortArray(67 * 12 + 36);  // may stand right after the table
        statics.references.caseObjects = objects;
        Game::readSaveSections();
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < records * 12; ++i) {
            expected.push_back(i % 12 == 0 || i % 12 == 2 ? savedObjects[static_cast<std::size_t>(i)] : 0);
        }
        EXPECT_EQ(values(objects), expected) << records << " records";
        EXPECT_EQ(values(after), std::vector<int32_t>(static_cast<std::size_t>(after->length), 0))
            << records << " records: nothing is written past the table";
        EXPECT_EQ(values(lastFlagTable), savedFlags) << records << " records";
    }
}

// The case objects' section holds 67 records and a tail of 36 values: in a section with room for
// more, the bytes after the tail stay unwritten, and the value after the tail is not read back.
TEST_F(SaveGameTest, TheCaseObjectsTailIs36Values) {
    (*statics.references.saveSectionSizes)[8] = static_cast<int16_t>(kSection8Bytes + 2);
    Game::loadSaveData();
    ShortArray* objects = newShortArray(67 * 12 + 37);
    statics.references.caseObjects = objects;
    for (int32_t i = 0; i < objects->length; ++i) {
        (*objects)[i] = 5;
    }
    Game::writeSaveSection(8);
    const int32_t end = Game::saveSectionOffset(8) + kSection8Bytes;
    EXPECT_EQ((std::vector<int32_t>{byteAt(end - 2), byteAt(end - 1), byteAt(end), byteAt(end + 1)}),
              (std::vector<int32_t>{5, 0, 'B', 'B'}));
    (*objects)[67 * 12 + 35] = 0;
    (*objects)[67 * 12 + 36] = 0;
    Game::readSaveSection(8);
    EXPECT_EQ((*objects)[67 * 12 + 35], 5);
    EXPECT_EQ((*objects)[67 * 12 + 36], 0);
}

// The game flags come back as their 16 bits, the lowest and the highest too, never sign-extended;
// the location as the signed value it was.
TEST_F(SaveGameTest, FlagsAndLocationComeBackWhole) {
    Game::loadSaveData();
    const struct {
        int32_t flags;
        int32_t location;
    } cases[] = {{0x0001, 0}, {0x8001, 2}, {0xFFFF, -1}, {0x7FFE, 0x7FFF}};
    for (const auto& c : cases) {
        statics.gameFlags = c.flags;
        statics.currentLocation = c.location;
        Game::writeSaveSection(1);
        Game::writeSaveSection(2);
        statics.gameFlags = 0;
        statics.currentLocation = 5;
        Game::readSaveSection(1);
        Game::readSaveSection(2);
        EXPECT_EQ(statics.gameFlags, c.flags) << c.flags;
        EXPECT_EQ(statics.currentLocation, c.location) << c.location;
    }
}

// A section read takes only what lies inside it: a value cut by the section's end is not read, and
// a section past the locations' (29) or the header (0) reads into nothing.
TEST_F(SaveGameTest, AReadTakesOnlyWhatTheSectionHolds) {
    const struct {
        const char* name;
        int32_t section;
        int16_t size;
        int32_t location;  // the current one while reading, not the saved one (1)
    } cases[] = {
        {"the game flags cut after their low byte", 1, 1, 1},
        {"the location cut after its low byte", 2, 1, 2},
        {"section 29, past the locations", 29, 2, 1},
        {"the header", 0, 31, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        statics.references.saveSectionSizes = shorts(kSizes);
        (*statics.references.saveSectionSizes)[c.section] = c.size;
        restart();
        Game::loadSaveData();
        fillState(4);
        for (int32_t section = 0; section < 32; ++section) {
            Game::writeSaveSection(section);
        }
        fillState(9);
        statics.currentLocation = c.location;
        const std::vector<int32_t> before = state();
        Game::readSaveSection(c.section);
        EXPECT_EQ(state(), before);
    }
}

// The buffer is as long as the sections together, down to a save of one header byte.
TEST_F(SaveGameTest, TheBufferIsAsLongAsItsSections) {
    for (const int16_t header : {1, 2}) {
        statics.references.saveSectionSizes = shorts({header});
        restart();
        Game::loadSaveData();
        EXPECT_EQ(statics.references.saveBuffer->length, header);
        Game::writeSaveSection(1);
        EXPECT_TRUE(Game::hasSaveData()) << header;
    }
    // A size table listing a 33rd section: the save holds 32.
    std::vector<int16_t> sizes = kSizes;
    sizes.push_back(5);
    statics.references.saveSectionSizes = shorts(sizes);
    restart();
    Game::loadSaveData();
    EXPECT_EQ(statics.references.saveBuffer->length, Game::saveSectionOffset(32));
    EXPECT_EQ(Game::saveSectionOffset(33), Game::saveSectionOffset(32));
}

TEST_F(SaveGameTest, SectionsWithoutDataWriteOnlyTheirHeaderByte) {
    Game::loadSaveData();
    const std::vector<int32_t> before = bufferBytes();
    for (int32_t section : {10, 29, 31}) {
        Game::writeSaveSection(section);
        EXPECT_EQ(header(section), 1);
    }
    std::vector<int32_t> after = bufferBytes();
    after[9] = after[28] = after[30] = 0;
    EXPECT_EQ(after, before);
}

TEST_F(SaveGameTest, ASectionWithHeaderByteZeroChangesNothing) {
    Game::loadSaveData();
    fillState(3);
    Game::writeSaveSections();
    for (int32_t i = 0; i < 31; ++i) {
        (*statics.references.saveBuffer)[i] = 0;
    }
    fillState(0);
    const std::vector<int32_t> cleared = state();
    Game::readSaveSections();
    Game::readSaveSection(12);
    EXPECT_EQ(state(), cleared);
    EXPECT_FALSE(Game::hasSaveData());
}

// A section is written whole, so inside it a byte of 66 ('B') is a value like any other: each byte
// field saved as 66 comes back as 66 through a reopened store, its high byte left as it was. Only what
// lies past what the table held when the section was written keeps the unwritten mark.
TEST_F(SaveGameTest, UnwrittenFieldsAreSkippedAndAWritten66IsKept) {
    const struct {
        const char* name;
        int32_t section;
        ShortArray* GameReferenceStatics::*table;
        int32_t element;
    } fields[] = {
        {"a progress flag", 4, &GameReferenceStatics::progressFlags, 1},
        {"a location's map state", 5, &GameReferenceStatics::locationTable, kLocationRecordSize},
        {"a location's second word", 6, &GameReferenceStatics::locationTable, kLocationRecordSize + 1},
        {"an object's state", 7, &GameReferenceStatics::objectRecords, kObjectRecordWords},
        {"a case object's flags 1 and 6", 8, &GameReferenceStatics::caseObjects, 12 + 2},
        {"a case object's first word", 8, &GameReferenceStatics::caseObjects, 12},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        restart();
        Game::loadSaveData();
        fillState(5);
        ShortArray* table = statics.references.*field.table;
        (*table)[field.element] = 66;
        Game::writeSaveSection(field.section);
        ASSERT_TRUE(Game::writeSaveData());
        fillState(0);
        (*table)[field.element] = 0x0300;
        restart();
        Game::loadSaveData();
        Game::readSaveSection(field.section);
        EXPECT_EQ((*table)[field.element], field.element % 12 == 0 && field.section == 8 ? 66 : 0x0342);
    }

    // Case objects written from a table of two records and read into the whole table: the records
    // the table did not hold then keep their values, and the two written ones come back.
    Game::clearSaveBuffer();
    ShortArray* whole = statics.references.caseObjects;
    ShortArray* two = newShortArray(2 * 12);
    (*two)[2] = 66;
    (*two)[12 + 2] = 66;
    statics.references.caseObjects = two;
    Game::writeSaveSection(8);
    statics.references.caseObjects = whole;
    for (int32_t i = 0; i < whole->length; ++i) {
        (*whole)[i] = 9;
    }
    Game::readSaveSection(8);
    EXPECT_EQ((std::vector<int32_t>{(*whole)[2], (*whole)[12 + 2], (*whole)[24 + 2], (*whole)[66 * 12 + 2],
                                    (*whole)[24], (*whole)[67 * 12]}),
              (std::vector<int32_t>{66, 66, 9, 9, 9, 9}));

    // Header set but nothing written: byte and 16-bit fields keep their values.
    Game::clearSaveBuffer();
    (*statics.references.saveBuffer)[7] = 1;
    (*statics.references.saveBuffer)[0] = 1;
    fillState(9);
    statics.gameFlags = 0x0F00;
    const std::vector<int32_t> kept = state();
    Game::readSaveSection(8);
    Game::readSaveSection(1);
    EXPECT_EQ(state(), kept);
}

TEST_F(SaveGameTest, ARecordOfAnotherSizeIsNotUsed) {
    for (int32_t length : {0, 5, total() - 1, total() + 40}) {
        SCOPED_TRACE(length);
        RecordStore* store = RecordStore::openRecordStore(StaticClass::getStringConstant(61), true);
        ByteArray* bytes = newByteArray(length);
        for (int32_t i = 0; i < length; ++i) {
            (*bytes)[i] = 1;
        }
        if (RecordStore::getNumRecords(store) == 0) {
            RecordStore::addRecord(store, bytes, 0, length);
        } else {
            RecordStore::setRecord(store, 1, bytes, 0, length);
        }
        RecordStore::closeRecordStore(store);
        // Loaded at a start, or over a save loaded before (which is dropped too).
        for (const bool loadedBefore : {false, true}) {
            SCOPED_TRACE(loadedBefore);
            restart();
            if (loadedBefore) {
                ByteArray* before = newByteArray(total());
                statics.references.saveBuffer = before;
                (*before)[0] = 1;
                ASSERT_TRUE(Game::hasSaveData());
            }
            Game::loadSaveData();
            ASSERT_EQ(statics.references.saveBuffer->length, total());
            EXPECT_FALSE(Game::hasSaveData());
            EXPECT_EQ(byteAt(31), 'B');
        }
        restart();
    }
}

TEST_F(SaveGameTest, WritesStayInsideTheirSection) {
    const struct {
        int32_t section;
        int16_t size;  // the table's size for it, smaller than its data; 0: no room at all
    } cases[] = {{3, 10}, {8, 100}, {9, 3}, {12, 1}, {5, 1}, {9, 0}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        statics.references.saveSectionSizes = shorts(kSizes);
        (*statics.references.saveSectionSizes)[c.section] = c.size;
        restart();
        Game::loadSaveData();
        fillState(4);
        Game::writeSaveSection(c.section);
        const int32_t end = Game::saveSectionOffset(c.section + 1);
        for (int32_t i = end; i < total(); ++i) {
            ASSERT_EQ(byteAt(i), 'B') << i;
        }
    }
    // Section 0 has no header byte, and neither has a section past the header.
    statics.references.saveSectionSizes = shorts(kSizes);
    restart();
    Game::loadSaveData();
    const std::vector<int32_t> before = bufferBytes();
    Game::writeSaveSection(0);
    Game::writeSaveSection(-3);
    Game::writeSaveSection(40);
    EXPECT_EQ(bufferBytes(), before);
}

// The statistics' section (3) packs its tables one after the other; a table that is missing takes no
// room, and the tables after it come back from where the write put them.
TEST_F(SaveGameTest, AMissingStatisticsTableTakesNoRoom) {
    const auto statisticsTables = [] {
        std::vector<ShortArray**> tables = {&statics.references.statistics, &statics.references.progressValues};
        for (int32_t mode = 0; mode < statics.references.modeValues->length; ++mode) {
            tables.push_back(reinterpret_cast<ShortArray**>(&(*statics.references.modeValues)[mode]));
        }
        return tables;
    };
    const auto values = [&] {
        std::vector<int32_t> all;
        for (ShortArray** table : statisticsTables()) {
            for (int32_t i = 0; *table != nullptr && i < (*table)->length; ++i) {
                all.push_back((**table)[i]);
            }
        }
        return all;
    };
    const struct {
        const char* name;
        int32_t length;
    } tables[] = {{"the statistics", 17}, {"the progress values", 4}, {"mode 0's values", 4},
                  {"mode 1's values", 4}, {"mode 2's values", 4}};
    Game::loadSaveData();
    for (std::size_t missing = 0; missing < std::size(tables); ++missing) {
        SCOPED_TRACE(tables[missing].name);
        fillState(4);
        *statisticsTables()[missing] = nullptr;
        Game::writeSaveSection(3);
        const std::vector<int32_t> saved = values();
        for (ShortArray** table : statisticsTables()) {
            for (int32_t i = 0; *table != nullptr && i < (*table)->length; ++i) {
                (**table)[i] = 0;
            }
        }
        Game::readSaveSection(3);
        EXPECT_EQ(values(), saved);
        ShortArray* whole = newShortArray(tables[missing].length);
        *statisticsTables()[missing] = whole;
    }
}

// The flag tables' section (9) packs every table's values one table after the other: a table that
// failed to load takes no room, so the next one starts the section and the room after it stays
// unwritten; a read puts the values back where the write took them from.
TEST_F(SaveGameTest, AMissingFlagTableTakesNoRoom) {
    Game::loadSaveData();
    ObjectArray* tables = statics.references.flagTables;
    auto* second = static_cast<ShortArray*>((*tables)[1]);
    (*tables)[0] = nullptr;
    (*second)[0] = 0x0102;
    (*second)[1] = -2;
    Game::writeSaveSection(9);
    const int32_t start = Game::saveSectionOffset(9);
    std::vector<int32_t> section;
    for (int32_t i = 0; i < 8; ++i) {
        section.push_back(byteAt(start + i));
    }
    EXPECT_EQ(section, (std::vector<int32_t>{2, 1, -2, -1, 'B', 'B', 'B', 'B'}));
    (*second)[0] = 0;
    (*second)[1] = 0;
    Game::readSaveSection(9);
    EXPECT_EQ((std::vector<int32_t>{(*second)[0], (*second)[1]}), (std::vector<int32_t>{0x0102, -2}));
}

// Room a section has past its values is left alone: a write leaves it unwritten, and a read gives the
// same whatever it holds.
TEST_F(SaveGameTest, RoomPastASectionsValuesIsNeitherWrittenNorRead) {
    for (int32_t section = 1; section <= 12; ++section) {
        SCOPED_TRACE(section);
        std::vector<int16_t> sizes = kSizes;
        sizes[static_cast<std::size_t>(section)] += 2;
        statics.references.saveSectionSizes = shorts(sizes);
        restart();
        Game::loadSaveData();
        fillState(4);
        Game::writeSaveSection(section);
        const int32_t room = Game::saveSectionOffset(section) + kSizes[static_cast<std::size_t>(section)];
        EXPECT_EQ((std::vector<int32_t>{byteAt(room), byteAt(room + 1)}), (std::vector<int32_t>{'B', 'B'}));
        fillState(0);
        Game::readSaveSection(section);
        const std::vector<int32_t> read = state();
        (*statics.references.saveBuffer)[room] = 7;
        (*statics.references.saveBuffer)[room + 1] = 7;
        fillState(0);
        Game::readSaveSection(section);
        EXPECT_EQ(state(), read);
    }
}

// A damaged size table whose last size is negative leaves the buffer shorter than the sections before
// it: the location sections lying past its end are neither written nor read back.
TEST_F(SaveGameTest, SectionsPastTheBuffersEndAreNeitherWrittenNorRead) {
    std::vector<int16_t> sizes = kSizes;
    sizes.back() = -20;
    statics.references.saveSectionSizes = shorts(sizes);
    restart();
    Game::loadSaveData();
    ASSERT_EQ(statics.references.saveBuffer->length, total());
    ASSERT_LT(total(), Game::saveSectionOffset(11));
    fillState(4);
    for (int32_t section = 11; section <= 13; ++section) {
        Game::writeSaveSection(section);
    }
    fillState(0);
    const std::vector<int32_t> before = state();
    for (int32_t section = 11; section <= 13; ++section) {
        Game::readSaveSection(section);
    }
    EXPECT_EQ(state(), before);
}

TEST_F(SaveGameTest, EveryLocationReadsItsOwnSectionsBack) {
    // Sections 11..28 belong to locations 0..17, each holding two script flags and two actors.
    constexpr int32_t kAllLocations = 18;
    std::vector<int16_t> sizes = kSizes;
    for (int32_t location = 0; location < kAllLocations; ++location) {
        sizes[static_cast<std::size_t>(11 + location)] = 4;
    }
    statics.references.saveSectionSizes = shorts(sizes);
    statics.references.locationScriptFlags = newObjectArray(0, kAllLocations);
    for (int32_t location = 0; location < kAllLocations; ++location) {
        ByteArray* flags = newByteArray(2);
        (*statics.references.locationScriptFlags)[location] = flags;
    }
    auto flag = [this](int32_t location) -> int8_t& {
        return (*static_cast<ByteArray*>((*statics.references.locationScriptFlags)[location]))[1];
    };
    restart();
    Game::loadSaveData();
    // Each location writes a flag and an actor state of its own, then they are cleared.
    for (int32_t location = 0; location < kAllLocations; ++location) {
        statics.currentLocation = location;
        flag(location) = static_cast<int8_t>(location + 1);
        setRecordWord(levelActor(1), ActorWord::state, location + 20);
        Game::writeLocationSections();
        flag(location) = 0;
    }
    ASSERT_TRUE(Game::writeSaveData());
    restart();
    Game::loadSaveData();
    for (int32_t location = 0; location < kAllLocations; ++location) {
        SCOPED_TRACE(location);
        statics.currentLocation = location;
        Game::writeSaveSection(2);  // the saved place is this location
        setRecordWord(levelActor(1), ActorWord::state, 0);
        Game::readLocationSections();
        EXPECT_EQ(statics.currentLocation, location);
        EXPECT_EQ(flag(location), location + 1);
        EXPECT_EQ(recordWord(levelActor(1), ActorWord::state), location + 20);
    }
}

TEST_F(SaveGameTest, AFailedSaveIsReported) {
    EXPECT_FALSE(Game::writeSaveData());  // no buffer yet
    Game::loadSaveData();
    EXPECT_TRUE(Game::writeSaveData());
    // A record file that cannot be replaced: a directory holding something stands in its place.
    const std::filesystem::path record = std::filesystem::path(recordStoreFolder) / "rms_tidewatch.db_1.db";
    ASSERT_TRUE(std::filesystem::remove(record));
    std::filesystem::create_directories(record / "in-the-way");
    EXPECT_FALSE(Game::writeSaveData());
}

// A store whose index cannot be written back as it closes still gives its record to the load, and
// the failure ends there: the next save, once the index can be written, goes through.
TEST_F(SaveGameTest, AStoreThatFailsToCloseStillLoadsAndTheNextSaveWorks) {
    Game::loadSaveData();
    fillState(4);
    Game::writeSaveSections();
    ASSERT_TRUE(Game::writeSaveData());
    const std::vector<int32_t> saved = bufferBytes();
    // The index's new copy cannot be made: a directory holding something stands in its place.
    const std::filesystem::path blocked =
        std::filesystem::path(recordStoreFolder) / (std::string("rms_tidewatch.db") + kReplacementSuffix);
    std::filesystem::create_directories(blocked / "in-the-way");
    restart();
    Game::loadSaveData();
    std::filesystem::remove_all(blocked);
    EXPECT_EQ(bufferBytes(), saved);
    EXPECT_TRUE(Game::writeSaveData());
}

// A new store whose first record cannot be written still has its index written as the load closes
// it, and the game plays on a cleared buffer.
TEST_F(SaveGameTest, ANewStoreWhoseRecordCannotBeWrittenIsStillWrittenAsItCloses) {
    const std::filesystem::path folder(recordStoreFolder);
    const std::filesystem::path blocked = folder / (std::string("rms_tidewatch.db_1.db") + kReplacementSuffix);
    std::filesystem::create_directories(blocked / "in-the-way");
    ASSERT_FALSE(std::filesystem::exists(folder / "rms_tidewatch.db"));
    Game::loadSaveData();
    std::filesystem::remove_all(blocked);
    EXPECT_TRUE(std::filesystem::exists(folder / "rms_tidewatch.db"));
    ASSERT_NE(statics.references.saveBuffer, nullptr);
    EXPECT_EQ(statics.references.saveBuffer->length, total());
}

// With the object heap full the store cannot even be opened: the save fails and goes no further.
TEST_F(SaveGameTest, ASaveThatCannotOpenTheStoreFails) {
    Game::loadSaveData();
    ASSERT_TRUE(Game::writeSaveData());
    deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
    // Holds arrays until no other fits, and lets them go afterwards.
    ObjectArray* volatile held = newObjectArray(0, 60000);
    const int32_t count = fillObjectHeap(held);
    ASSERT_LT(count, held->length) << "the heap never filled";
    EXPECT_FALSE(Game::writeSaveData());
    letGoOfHeap(held, count);
}

TEST_F(SaveGameTest, ClearingStatisticsKeepsTheGameMode) {
    fillState(2);
    Game::clearStatistics();
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ((*statics.references.statistics)[i], 0);
    }
    EXPECT_NE((*statics.references.statistics)[16], 0);
}

// The player's save (action 39) stores the game as it stands: after a new start, each kind of value
// the save holds comes back.
// Applying the options page stores the game flags it set.
TEST_F(SaveGameTest, AppliedOptionsAreSaved) {
    startGame();
    Game::loadSaveData();
    ObjectArray* layers = newObjectArray(0, 27);
    statics.references.guiLayers = layers;
    ShortArray* page = newShortArray(16 * GuiElement::SIZE);
    (*layers)[GUI_PAGE_OPTIONS] = page;
    for (int32_t row = 0; row < 4; ++row) {
        Game::setElementParam(GUI_PAGE_OPTIONS, 12 + row, row == 2 ? 0x1109 : 0x1104);  // clue markers on
    }
    statics.gameFlags = 0;
    Game::pushState(STATE_UNHANDLED_9);
    Game::doAction(ACTION_APPLY_OPTIONS, 0);
    ASSERT_EQ(statics.gameFlags, 8);
    statics.gameFlags = 0;
    restart();
    Game::loadSaveData();
    Game::readSaveSection(1);
    EXPECT_EQ(statics.gameFlags, 8);
}

TEST_F(SaveGameTest, TheSaveActionStoresTheWholeGame) {
    struct Value {
        const char* name;
        std::function<int32_t()> read;
    };
    const std::vector<Value> values = {
        {"the game flags", [] { return Game::statics.gameFlags; }},
        {"a statistic", [this] { return (*statics.references.statistics)[2]; }},
        {"a progress flag", [this] { return (*statics.references.progressFlags)[1]; }},
        {"a location's state", [this] { return (*statics.references.locationTable)[kLocationRecordSize]; }},
        {"a location's second word", [this] { return (*statics.references.locationTable)[kLocationRecordSize + 1]; }},
        {"an object's state", [this] { return (*statics.references.objectRecords)[6]; }},
        {"a case object's state", [this] { return (*statics.references.caseObjects)[12 + 2]; }},
        {"a case object's first word", [this] { return (*statics.references.caseObjects)[12]; }},
        {"a flag table", [this] { return (*static_cast<ShortArray*>((*statics.references.flagTables)[1]))[0]; }},
        {"a script flag of the location", [this] { return (*static_cast<ByteArray*>((*statics.references.locationScriptFlags)[1]))[0]; }},
        {"an actor's state", [this] { return recordWord(levelActor(1), ActorWord::state); }},
    };
    Game::loadSaveData();
    fillState(5);
    std::vector<int32_t> saved;
    for (const Value& value : values) {
        saved.push_back(value.read());
    }
    Game::doAction(ACTION_SAVE_GAME, 0);
    fillState(0);
    restart();
    Game::loadSaveData();
    Game::readSaveSections();
    Game::readLocationSections();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_NE(saved[i], 0) << values[i].name;
        EXPECT_EQ(values[i].read(), saved[i]) << values[i].name;
    }

    // The location's own read (the map's restore) brings back all of it but the options.
    fillState(0);
    restart();
    Game::loadSaveData();
    Game::readLocationSections();
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_EQ(values[i].read(), saved[i]) << values[i].name << ", read with the location";
    }

    // A place outside the locations (0..17) reads nothing back, not even the shared sections.
    for (int32_t location : {-1, 18}) {
        SCOPED_TRACE(location);
        fillState(0);
        restart();
        Game::loadSaveData();
        statics.currentLocation = location;
        Game::readLocationSections();
        for (std::size_t i = 1; i < values.size(); ++i) {
            EXPECT_EQ(values[i].read(), 0) << values[i].name << ", read outside the locations";
        }
    }
}

}  // namespace
