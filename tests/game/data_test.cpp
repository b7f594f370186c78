// Game data: the index, held and streamed entries, pack names, text packs with the long-length
// escape, the typed readers and table loaders, and truncated or missing data giving null.
#include <filesystem>
#include <functional>
#include <string>

#include "game/drawing/gui.h"
#include "runtime/string.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/support/java_values.h"

namespace {

// The files the process holds open: a reader that gives up on damaged data closes what it opened.
int openFileCount() {
    // The directory iterator itself needs a descriptor open while it lists the directory, so the
    // count includes that one too. It is there in each call, so two counts compare fairly, but a
    // single count says nothing exact.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// The tests edit m_resources, the files by name, and call publishResources() before the game reads
// again. Tests that damage a file change these bytes after serve(), so the index read by serve()
// stays in use unless the test loads it anew.
class DataTest : public GameTest {
protected:
    // Serves these packs and their index, and reads the index.
    void serve(const std::vector<std::vector<Bytes>>& packs) {
        // Files are replaced by name. A second serve() in one test overwrites the index and the
        // packs it names again, while a pack with a higher number from the first call stays in
        // m_resources.
        for (const ArchiveEntry& entry : buildGameData(packs)) {
            m_resources[entry.name] = entry.bytes;
        }
        publishResources();
        // The index has to be read after publishing. It makes the tables (entryPack, entryIndex,
        // dataPacks) through which the entry numbers used below are resolved.
        Game::loadDataIndex();
    }
};

TEST_F(DataTest, AnIndexWordNamesPackAndPosition) {
    m_resources[kGameDataIndexName] = buildDataIndex(6, {0x85000010u, dataIndexWord(1, 2)});
    publishResources();
    Game::loadDataIndex();
    ASSERT_NE(statics.references.entryPack, nullptr);
    // The pack table is sized by the pack count stored in the index, 6 here, although the two
    // words name only packs 5 and 1.
    EXPECT_EQ(statics.references.dataPacks->length, 6);
    EXPECT_EQ((*statics.references.entryPack)[0], 5);  // bit 31 is not part of the pack number
    // The low part of the word is the position within the pack: 0x85000010 gives 0x10, which is
    // 16, and the top byte 0x85 without bit 31 gives pack 5.
    EXPECT_EQ((*statics.references.entryIndex)[0], 16);
    EXPECT_EQ((*statics.references.entryPack)[1], 1);
    EXPECT_EQ((*statics.references.entryIndex)[1], 2);
}

// A read that goes well closes its file too.
TEST_F(DataTest, EveryReaderClosesItsFile) {
    // The count is taken before serve(), so the file that loadDataIndex() opens is covered as well
    // as those of the calls below.
    const int openBefore = openFileCount();
    serve({{buildTextPack({"a"}), bytesOf("bc")}, {bytesOf("d")}});
    // Counting makes the table of text pack slots, which loadTextPack() and reloadTextPacks()
    // fill, so it comes before both.
    Game::countDataEntries();
    EXPECT_EQ(stringOf(Game::getDataEntry(1)), "bc");
    Game::loadDataPack(1);
    EXPECT_NE((*statics.references.dataPacks)[1], nullptr);
    EXPECT_NE(Game::loadTextPack(0), nullptr);
    Game::reloadTextPacks(0, -1);
    EXPECT_EQ(openFileCount(), openBefore);
}

// The game's own name and the one the test helper writes packs under are both checked. If they
// differed, the packs served here would not be found and the tests that expect null would pass for
// the wrong reason.
TEST_F(DataTest, PackNamesHaveThreeDigits) {
    const struct {
        int32_t pack;
        const char* name;
    } names[] = {{0, "pack000.dat"}, {7, "pack007.dat"}, {12, "pack012.dat"}, {123, "pack123.dat"}};
    for (const auto& n : names) {
        EXPECT_EQ(toUtf8(Game::dataPackName(n.pack)), n.name);
        EXPECT_EQ(gameDataPackName(n.pack), n.name);
    }
}

TEST_F(DataTest, AHeldPackAnswersWithItsOwnArrays) {
    serve({{bytesOf("one"), bytesOf("two"), bytesOf("three")}});
    // Loading keeps the whole pack as an array of byte arrays in its dataPacks slot. From then on
    // getDataEntry() hands out those arrays themselves, not copies, so a change a caller makes to
    // one is seen by the next caller.
    Game::loadDataPack(0);
    auto* held = static_cast<ObjectArray*>((*statics.references.dataPacks)[0]);
    ASSERT_NE(held, nullptr);
    ByteArray* entry = Game::getDataEntry(1);
    EXPECT_EQ(entry, (*held)[1]);
    EXPECT_EQ(Game::getDataEntry(1), entry);
    (*entry)[0] = 'T';
    EXPECT_EQ(stringOf(Game::getDataEntry(1)), "Two");
    // Loading a pack that is held must leave it as it is; reading the file again would bring back
    // "two" and lose the change.
    Game::loadDataPack(0);
    EXPECT_EQ(stringOf(Game::getDataEntry(1)), "Two") << "a held pack is not read again";
    // Freeing empties the slot, so the next fetch goes to the file and finds the unchanged bytes.
    Game::freeDataPack(0);
    EXPECT_EQ((*statics.references.dataPacks)[0], nullptr);
    EXPECT_EQ(stringOf(Game::getDataEntry(1)), "two");
}

TEST_F(DataTest, AnEntryIsStreamedFromTheMiddleOfItsPack) {
    // Entries are numbered on through the packs: pack 0 has entries 0 to 2 and pack 1 has 3 and 4,
    // so entry 4 is the second of pack 1.
    serve({{bytesOf("abc"), bytesOf("defgh"), bytesOf("ij")}, {bytesOf("k"), bytesOf("lmnop")}});
    ByteArray* first = Game::getDataEntry(1);
    EXPECT_EQ(stringOf(first), "defgh");
    EXPECT_NE(Game::getDataEntry(1), first);  // read again every time
    EXPECT_EQ(stringOf(Game::getDataEntry(2)), "ij");
    EXPECT_EQ(stringOf(Game::getDataEntry(4)), "lmnop");
    // Fetching single entries must not leave the pack held as a side effect.
    EXPECT_EQ((*statics.references.dataPacks)[0], nullptr);
}

TEST_F(DataTest, TruncatedOrCorruptPacksGiveNull) {
    // The stored pack is 26 bytes: the count in bytes 0 to 3, the first length in 4 to 7, "abcd"
    // in 8 to 11, the second length in 12 to 15 and ten bytes of data from 16. The damage below is
    // placed by these offsets.
    serve({{bytesOf("abcd"), bytesOf("0123456789")}});
    const std::string packName = gameDataPackName(0);
    const Bytes whole = m_resources[packName];
    struct Case {
        const char* name;
        Bytes pack;
        bool firstEntry;  // the entry before the damage is still read
    };
    Bytes negativeLength = whole;
    // Lengths are big-endian, so this byte is the highest one: 0x0000000A becomes 0xFF00000A,
    // which is negative as a signed int.
    negativeLength[12] = 0xFF;  // the second entry's length
    Bytes negativeFirstLength = whole;
    negativeFirstLength[4] = 0xFF;  // the first entry's length, skipped on the way to the second
    const Case cases[] = {
        {"cut inside the last entry", Bytes(whole.begin(), whole.end() - 3), true},
        {"cut inside a length", Bytes(whole.begin(), whole.begin() + 14), true},
        {"cut inside the count", Bytes(whole.begin(), whole.begin() + 2), false},
        {"a negative length", negativeLength, true},
        {"a negative length before the entry", negativeFirstLength, false},
        {"empty", Bytes{}, false},
    };
    // Only the pack changes from case to case; the index that serve() read still names both
    // entries. Since no damaged pack is held, each fetch reads the bytes of its own case.
    for (const Case& c : cases) {
        m_resources[packName] = c.pack;
        publishResources();
        const int openBefore = openFileCount();
        EXPECT_EQ(Game::getDataEntry(1), nullptr) << c.name;
        // A single fetch reads no further than its entry, so damage behind entry 0 does not touch
        // it. With its own length negative, or with no whole count, entry 0 is null too.
        EXPECT_EQ(Game::getDataEntry(0) != nullptr, c.firstEntry) << c.name;
        // Holding a pack is all or nothing: even where entry 0 alone can be fetched, one damaged
        // entry leaves the slot null.
        Game::loadDataPack(0);
        EXPECT_EQ((*statics.references.dataPacks)[0], nullptr) << c.name;
        EXPECT_EQ(openFileCount(), openBefore) << c.name << ": the pack file is closed on every way out";
    }
}

// The first entry's bytes look like an entry of their own ("hi"), so a fetch that skipped less than
// the first length claims and read on (a negative length skips nothing; a skip may stop at the end)
// would hand out something.
TEST_F(DataTest, ASkippedEntryLongerThanItsPackLeavesTheLaterEntriesNull) {
    serve({{Bytes{0, 0, 0, 2, 'h', 'i'}, bytesOf("ok"), bytesOf("xyz")}});
    const std::string packName = gameDataPackName(0);
    const Bytes whole = m_resources[packName];
    // The count and the first length take 8 bytes. The pack is 27 bytes long, so 19 follow the
    // first length, and the first case claims 20.
    const auto bytesAfterFirstLength = static_cast<uint32_t>(whole.size() - 8);
    struct Case {
        const char* name;
        uint32_t firstLength;
    };
    // The last case keeps the true length 6 in its low bits. A reader that merely dropped the sign
    // bit would skip the right distance and answer "ok", so this case shows that the length is
    // refused as a whole.
    const Case cases[] = {
        {"one byte more than the pack holds", bytesAfterFirstLength + 1},
        {"the largest length", 0x7FFFFFFF},
        {"a length with the sign bit set", 0x80000006},
    };
    for (const Case& c : cases) {
        Bytes pack = whole;
        for (int i = 0; i < 4; ++i) {
            // Writes the length big-endian over bytes 4 to 7, behind the pack's count; i = 0 takes
            // the top eight bits.
            pack[4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(c.firstLength >> (24 - 8 * i));
        }
        m_resources[packName] = pack;
        publishResources();
        EXPECT_EQ(Game::getDataEntry(1), nullptr) << c.name;
        EXPECT_EQ(Game::getDataEntry(2), nullptr) << c.name;
        // Entry 0 needs no skipping, but the false length is its own, so it cannot be read either.
        EXPECT_EQ(Game::getDataEntry(0), nullptr) << c.name;
    }
    // The pack as it was still answers, so the nulls came from the lengths.
    m_resources[packName] = whole;
    publishResources();
    EXPECT_EQ(stringOf(Game::getDataEntry(1)), "ok");
    EXPECT_EQ(stringOf(Game::getDataEntry(2)), "xyz");
}

TEST_F(DataTest, MissingDataAnswersNull) {
    // No index at all.
    m_resources.erase(kGameDataIndexName);
    publishResources();
    // With no index file entryPack stays null, and the calls that follow must answer null or 0
    // from that state and not use the tables.
    Game::loadDataIndex();
    EXPECT_EQ(statics.references.entryPack, nullptr);
    EXPECT_EQ(Game::getDataEntry(0), nullptr);
    Game::loadDataPack(0);
    EXPECT_EQ(Game::getText(0), nullptr);
    EXPECT_EQ(Game::countRecords(0), 0);
    // Without the GUI tables the game still has its 27 layers, all empty, and says none were read.
    takeDebugOutput();
    // Layers are set up as 27 empty arrays and not left null, so code that walks a layer finds
    // length 0 and needs no check of its own.
    Game::loadGuiTables();
    ASSERT_NE(statics.references.guiLayers, nullptr);
    ASSERT_EQ(statics.references.guiLayers->length, kGuiLayerCount);
    for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
        EXPECT_EQ(static_cast<ShortArray*>((*statics.references.guiLayers)[layer])->length, 0) << layer;
    }
    EXPECT_TRUE(debugOutputContains("GUI data: 0 layers instead of 27")) << capturedDebugOutput();

    serve({{bytesOf("x")}});
    // An empty index is not taken, and its file is closed.
    m_resources[kGameDataIndexName] = Bytes{};
    publishResources();
    // Cleared by hand because serve() has just filled it; the check after the load then shows that
    // the empty file brought no new table.
    statics.references.entryPack = nullptr;
    const int openBefore = openFileCount();
    Game::loadDataIndex();
    EXPECT_EQ(statics.references.entryPack, nullptr);
    EXPECT_EQ(openFileCount(), openBefore);

    serve({{bytesOf("x")}});
    // One entry was served, so 0 is the only valid number: -1 lies before it, 1 is the first past
    // the end and 7 is well beyond.
    EXPECT_EQ(Game::getDataEntry(-1), nullptr);
    EXPECT_EQ(Game::getDataEntry(1), nullptr);
    EXPECT_EQ(Game::openDataEntry(7), nullptr);
    // An index whose count promises more words than it has is not taken.
    m_resources[kGameDataIndexName] = Bytes{1, 0, 0, 0, 9, 0, 0, 0, 0};
    // The index changed above says one pack and nine entries, but four bytes follow, which is one
    // word where nine would need 36 bytes.
    publishResources();
    statics.references.entryPack = nullptr;
    Game::loadDataIndex();
    EXPECT_EQ(statics.references.entryPack, nullptr);
}

TEST_F(DataTest, ACountLargerThanTheBytesLeftIsDamagedDataAndSaidSo) {
    // A 32-bit big-endian number as bytes, the form in which the index and the packs store their
    // counts and lengths.
    auto word = [](uint32_t value) { return ByteWriter().u32be(value).data(); };
    auto joined = [](Bytes first, const Bytes& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    auto packOf = [](const Bytes& entry) { return buildDataPack({entry}); };
    // One pack, with entry 0 at its first position. Most cases damage the pack and keep this index
    // whole, so that the fetch gets as far as the damage.
    const Bytes oneEntryIndex = buildDataIndex(1, {dataIndexWord(0, 0)});
    struct Case {
        const char* name;
        Bytes index;
        Bytes pack;  // pack 0 as stored
        std::function<bool()> refused;
        const char* message;
    };
    // Each message gives the count as read and the bytes left after it. Short arrays store a count
    // of records: 0x01000000 records of 3 shorts are reported as 50331648 values. The array list
    // count 0x40000000 times 4 bytes is 2 to the power 32, which is 0 in 32 bits and would pass
    // against the 0 bytes left, so the check must not wrap.
    const Case cases[] = {
        {"index entry count", joined({1}, word(0x10000000)), packOf({}),
         [&] {
             // The loop has loaded this index once already and then dropped the messages, so the
             // case loads it again to produce its own.
             Game::loadDataIndex();
             return statics.references.entryPack == nullptr;
         },
         "data index: entry count 268435456 does not fit the 0 bytes left"},
        // Four words promised, one byte short of them: each count is held to its items' full size.
        {"index entry count, one byte short", joined(joined({1}, word(4)), Bytes(15, 0)), packOf({}),
         [&] {
             // Four words take 16 bytes and 15 are left. A check that divided the bytes carelessly
             // or compared the bare count with them would let this through.
             Game::loadDataIndex();
             return statics.references.entryPack == nullptr;
         },
         "data index: entry count 4 does not fit the 15 bytes left"},
        {"pack entry count, one byte short", oneEntryIndex, joined(word(2), Bytes(7, 0)),
         [&] {
             // An entry takes at least the 4 bytes of its length, so two need 8 and 7 are left.
             Game::loadDataPack(0);
             return (*statics.references.dataPacks)[0] == nullptr;
         },
         "data pack: entry count 2 does not fit the 7 bytes left"},
        {"text count, one byte short", oneEntryIndex, packOf({3, 0, 0}), [&] { return Game::loadTextPack(0) == nullptr; },
         "text pack: text count 3 does not fit the 2 bytes left"},
        {"short array count, one byte short", oneEntryIndex, packOf(joined(word(2), {0, 1, 0})),
         [&] { return Game::readShortArray(Game::openDataEntry(0), 1) == nullptr; },
         "short array: value count 2 does not fit the 3 bytes left"},
        {"array list count, one byte short", oneEntryIndex, packOf(joined(word(2), Bytes(7, 0))),
         [&] { return Game::readShortArrays(Game::openDataEntry(0), 1) == nullptr; },
         "array list: count 2 does not fit the 7 bytes left"},
        // A pack that cannot hold its count adds none of it to the text pack slots.
        {"pack entry count, one byte short, counting text packs", oneEntryIndex, joined(word(2), Bytes(7, 0)),
         [&] {
             Game::countDataEntries();
             // The table is still made, with no slots, so damage in a pack shows as length 0 and
             // not as a null table.
             return statics.references.textPacks != nullptr && statics.references.textPacks->length == 0;
         },
         "data pack: entry count 2 does not fit the 7 bytes left"},
        {"pack entry count", oneEntryIndex, joined(word(0x10000000), word(0)),
         [&] {
             Game::loadDataPack(0);
             return (*statics.references.dataPacks)[0] == nullptr;
         },
         "data pack: entry count 268435456 does not fit the 4 bytes left"},
        {"pack entry count, counting text packs", oneEntryIndex, joined(word(0x10000000), word(0)),
         [&] {
             Game::countDataEntries();
             return statics.references.textPacks != nullptr && statics.references.textPacks->length == 0;
         },
         "data pack: entry count 268435456"},
        // The count fits the bytes (each entry takes at least its length), but the entries end one short.
        {"pack entry count, one entry too many", oneEntryIndex, joined(word(2), joined(word(4), {'a', 'b', 'c', 'd'})),
         [&] {
             // Eight bytes follow the count, and two entries need at least 2 * 4 = 8, so the first
             // check passes. The first entry then uses all eight (its length and "abcd"), and the
             // second has nothing left to read.
             Game::loadDataPack(0);
             return (*statics.references.dataPacks)[0] == nullptr;
         },
         "data pack: entry count 2 does not fit: the data ends after 1 entries"},
        {"an entry past the pack's end", buildDataIndex(2, {dataIndexWord(0, 0), dataIndexWord(0, 1)}),
         packOf({'a', 'b', 'c', 'd'}), [&] { return Game::getDataEntry(1) == nullptr; },
         "data pack: the data ends before entry 1 of it"},
        {"entry length", oneEntryIndex, joined(word(1), joined(word(0x7FFFFFFF), {'x'})),
         [&] { return Game::getDataEntry(0) == nullptr; }, "data pack: entry length 2147483647 does not fit the 1 bytes left"},
        {"the length of an entry skipped", buildDataIndex(2, {dataIndexWord(0, 0), dataIndexWord(0, 1)}),
         joined(word(2), joined(word(0x7FFFFFFF), {'x'})), [&] { return Game::getDataEntry(1) == nullptr; },
         "data pack: entry length 2147483647 does not fit the 1 bytes left"},
        {"text count", oneEntryIndex, packOf({200, 1, 'a'}), [&] { return Game::loadTextPack(0) == nullptr; },
         "text pack: text count 200 does not fit the 2 bytes left"},
        {"text length", oneEntryIndex, packOf({1, 255, 0x10, 0x00, 'a'}), [&] { return Game::loadTextPack(0) == nullptr; },
         "text pack: text length 4096 does not fit the 1 bytes left"},
        {"short array count", oneEntryIndex, packOf(joined(word(0x01000000), {0, 1})),
         [&] { return Game::readShortArray(Game::openDataEntry(0), 3) == nullptr; },
         "short array: value count 50331648 does not fit the 2 bytes left"},
        {"array list count", oneEntryIndex, packOf(word(0x40000000)),
         [&] { return Game::readShortArrays(Game::openDataEntry(0), 1) == nullptr; },
         "array list: count 1073741824 does not fit the 0 bytes left"},
    };
    for (const Case& c : cases) {
        m_resources[kGameDataIndexName] = c.index;
        m_resources[gameDataPackName(0)] = c.pack;
        publishResources();
        // Cleared so that an index that is refused leaves null here and not the table of the case
        // before.
        statics.references.entryPack = nullptr;
        Game::loadDataIndex();
        // loadTextPack() needs the slots this makes. For a damaged pack it may complain as well,
        // which is why the output is dropped only after it.
        Game::countDataEntries();
        takeDebugOutput();
        // Counted after the preparation, so the comparison below covers just the call under test.
        const int openBefore = openFileCount();
        EXPECT_TRUE(c.refused()) << c.name;
        EXPECT_TRUE(debugOutputContains(c.message)) << c.name << ": " << capturedDebugOutput();
        EXPECT_EQ(openFileCount(), openBefore) << c.name << ": the file is closed";
    }
}

// The other side of the same checks: a count whose items end exactly with the data, each the
// smallest such an item can be, is taken whole.
TEST_F(DataTest, ACountThatJustFitsTheBytesLeftIsTaken) {
    struct Case {
        const char* name;
        Bytes pack;  // pack 0 as stored
        // Each pack is built to hold two items, so one expected number serves for all cases, and
        // -1 stands apart from an empty result of 0.
        std::function<int32_t()> taken;  // how many items were read, -1 for none
    };
    auto length = [](ObjectArray* array) { return array != nullptr ? array->length : -1; };
    // The smallest items are a 4-byte length for an entry, one length byte for a text, two bytes
    // for a short and a 4-byte count for a list. Two empty entries, for instance, are 8 bytes
    // behind the pack's count, exactly what the count asks for.
    const Case cases[] = {
        {"pack entry count", buildDataPack({Bytes{}, Bytes{}}),
         [&] {
             Game::loadDataPack(0);
             return length(static_cast<ObjectArray*>((*statics.references.dataPacks)[0]));
         }},
        {"pack entry count, counting text packs", buildDataPack({Bytes{}, Bytes{}}),
         [&] {
             Game::countDataEntries();
             return length(statics.references.textPacks);
         }},
        {"text count", buildDataPack({Bytes{2, 0, 0}}), [&] { return length(Game::loadTextPack(0)); }},
        {"short array count", buildDataPack({ByteWriter().u32be(2).u16be(1).u16be(2).data()}),
         [&] {
             ShortArray* values = Game::readShortArray(Game::openDataEntry(0), 1);
             return values != nullptr ? values->length : -1;
         }},
        {"array list count", buildDataPack({ByteWriter().u32be(2).u32be(0).u32be(0).data()}),
         [&] { return length(Game::readShortArrays(Game::openDataEntry(0), 1)); }},
    };
    for (const Case& c : cases) {
        // The second word matters only for the packs with two entries. The other packs have a
        // single entry, and their cases read entry 0.
        m_resources[kGameDataIndexName] = buildDataIndex(1, {dataIndexWord(0, 0), dataIndexWord(0, 1)});
        m_resources[gameDataPackName(0)] = c.pack;
        publishResources();
        Game::loadDataIndex();
        Game::countDataEntries();
        takeDebugOutput();
        EXPECT_EQ(c.taken(), 2) << c.name;
        // A count may be taken and still complained about if the limit is off by one in the
        // message's check, so silence is tested as well as the result.
        EXPECT_FALSE(debugOutputContains("does not fit")) << c.name << ": " << capturedDebugOutput();
    }
}

TEST_F(DataTest, TextPacks) {
    const std::string longText(300, 'w');
    const std::string longestShortText(254, 's');  // the longest length a single byte gives
    // The pack starts with the text count in byte 0, then the length 5 in byte 1 and "alpha" in
    // bytes 2 to 6. The second text therefore starts at byte 7 with its length, and 300 is too
    // long for a single byte.
    const Bytes pack = buildTextPack({"alpha", longText, longestShortText});
    // The escape: 255, then the 2-byte length 0x012C.
    ASSERT_EQ(pack[7], 255);
    EXPECT_EQ(pack[8], 0x01);
    EXPECT_EQ(pack[9], 0x2C);
    // The text entries are numbered like all data entries: 0 and 1 are in the first pack, 2 is in
    // the second, which makes the three slots expected below.
    serve({{pack, buildTextPack({})}, {buildTextPack({"beta"})}});
    Game::countDataEntries();
    ASSERT_NE(statics.references.textPacks, nullptr);
    EXPECT_EQ(statics.references.textPacks->length, 3);
    // A text number has the entry in its high byte and the text's place in that entry in its low
    // byte. getText() does not load anything by itself.
    EXPECT_EQ(Game::getText(0x0000), nullptr);  // not loaded yet
    ASSERT_NE(Game::loadTextPack(0), nullptr);
    EXPECT_EQ(stringOf(Game::getText(0x0000)), "alpha");
    EXPECT_EQ(stringOf(Game::getText(0x0001)), longText);
    EXPECT_EQ(stringOf(Game::getText(0x0002)), longestShortText);
    EXPECT_EQ(Game::getText(0x0003), nullptr);
    EXPECT_EQ(Game::getText(-1), nullptr);

    // A text pack without texts is a valid one: it gives an array of length 0, which must be told
    // apart from the null of a failed load.
    ObjectArray* empty = Game::loadTextPack(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length, 0);
    // With the file gone, only a kept array can still answer, so getting the same pointer back
    // shows that loading looks in the slot first.
    m_resources.erase(gameDataPackName(0));
    publishResources();
    EXPECT_EQ(Game::loadTextPack(1), empty);  // cached: the pack is not read again

    Game::unloadTextPack(0);
    EXPECT_EQ(Game::getText(0x0000), nullptr);
}

// Only packs 0..7 hold text-bearing entries: a ninth pack's entries get no text pack slot.
TEST_F(DataTest, TextPacksCountTheEntriesOfTheFirstEightPacks) {
    std::vector<std::vector<Bytes>> packs(9, std::vector<Bytes>{buildTextPack({})});
    packs[7].push_back(buildTextPack({}));
    packs[8].push_back(buildTextPack({}));
    // There are 11 entries in all. Packs 0 to 6 bring one each and pack 7 brings two, which makes
    // 9; the two in pack 8 are left out.
    serve(packs);
    Game::countDataEntries();
    ASSERT_NE(statics.references.textPacks, nullptr);
    EXPECT_EQ(statics.references.textPacks->length, 9);
}

// Counts the entries and loads text pack 0 well below the frames of the test and of a later count,
// so that no stale copy of their addresses left on the stack keeps them alive; answers how many texts
// the pack holds.
__attribute__((noinline)) int32_t countAndLoadDeep() {
    volatile char padding[16 * 1024];
    // The array is volatile and is touched at both ends, here and after the calls, so that the
    // compiler keeps it in the frame and the calls below run past its 16 KB. Without noinline the
    // frame could merge with the caller's.
    padding[0] = 0;
    Game::countDataEntries();
    ObjectArray* texts = Game::loadTextPack(0);
    padding[sizeof padding - 1] = padding[0];
    return texts != nullptr ? texts->length : -1;
}

// Counting the entries again lets go of the old text pack table first: with the object heap full, the
// texts it held are what makes room for reading the packs and for the new table.
TEST_F(DataTest, CountingAgainMakesRoomFromTheOldTextPacks) {
    // 255 is the largest count a text pack's single count byte can give, so the old table holds as
    // much as one entry can.
    serve({{buildTextPack(std::vector<std::string>(255, "t")), buildTextPack({})}});
    // The helper returns the number of texts and not the array, so that no pointer to the old
    // texts reaches this frame.
    ASSERT_EQ(countAndLoadDeep(), 255);
    // Holds arrays until no other fits, and lets them go afterwards.
    ObjectArray* volatile held = newObjectArray(0, 60000);
    const int32_t count = fillObjectHeap(held);
    // If all the slots of held were used, the array ran out before the heap did, and the count
    // below would prove nothing about a full heap.
    ASSERT_LT(count, held->length) << "the heap never filled";
    Game::countDataEntries();
    // Only the number is kept here. The heap is let go before the expectation runs, so a failure
    // is reported with room in the heap again.
    const int32_t length = statics.references.textPacks != nullptr ? statics.references.textPacks->length : -1;
    letGoOfHeap(held, count);
    EXPECT_EQ(length, 2);
}

// Every text entry of a pack, or only the one entry asked for (entry 0 too).
TEST_F(DataTest, ReloadingTheTextPacksOfAPack) {
    // Entries 0 and 1 are in pack 0, 2 and 3 in pack 1, and 4 in pack 2. Each text differs, so a
    // text put in the wrong slot would show.
    serve({{buildTextPack({"a"}), buildTextPack({"e"})},
           {buildTextPack({"b"}), buildTextPack({"c", "d"})},
           {buildTextPack({"f"})}});
    Game::countDataEntries();
    // -1 asks for all text entries of pack 1, so slots 2 and 3 are filled and those of its
    // neighbours on both sides stay empty.
    Game::reloadTextPacks(1, -1);
    EXPECT_EQ(Game::getText(0x0000), nullptr);
    EXPECT_EQ(Game::getText(0x0100), nullptr);
    EXPECT_EQ(stringOf(Game::getText(0x0200)), "b");
    EXPECT_EQ(stringOf(Game::getText(0x0301)), "d");
    EXPECT_EQ(Game::getText(0x0400), nullptr) << "the next pack's entry is not its";
    // The pack is held just while its texts are read and is let go afterwards; the texts stay in
    // their own slots.
    EXPECT_EQ((*statics.references.dataPacks)[1], nullptr);
    // Entry 0 is a real choice and must not be taken for "all", which is what -1 means.
    Game::reloadTextPacks(0, 0);
    EXPECT_EQ(stringOf(Game::getText(0x0000)), "a");
    EXPECT_EQ(Game::getText(0x0100), nullptr) << "only the entry asked for";
    EXPECT_EQ((*statics.references.dataPacks)[0], nullptr);
    // Every entry of the first pack.
    Game::unloadTextPack(0);
    Game::reloadTextPacks(0, -1);
    EXPECT_EQ(stringOf(Game::getText(0x0000)), "a");
    EXPECT_EQ(stringOf(Game::getText(0x0100)), "e");
    EXPECT_EQ((*statics.references.dataPacks)[0], nullptr);

    // A pack cut inside its last entry is not held, so none of its texts is read again (its first
    // entry, whole on the file, neither) and the damage is said.
    Game::unloadTextPack(0);
    // Both slots are emptied first. Texts still loaded from before would answer below and hide
    // that nothing was read again.
    Game::unloadTextPack(1);
    Bytes cut = m_resources[gameDataPackName(0)];
    // Takes the last byte of the text "e", so the length of the pack's last entry claims one byte
    // more than the file has.
    cut.pop_back();
    m_resources[gameDataPackName(0)] = cut;
    publishResources();
    takeDebugOutput();
    Game::reloadTextPacks(0, -1);
    EXPECT_EQ(Game::getText(0x0000), nullptr);
    EXPECT_EQ(Game::getText(0x0100), nullptr);
    EXPECT_TRUE(debugOutputContains("data pack: entry length")) << capturedDebugOutput();
}

TEST_F(DataTest, CountingRecordsStopsAtANegativeLength) {
    // The first two entries agree in their first six bytes, which make two records. The seventh
    // byte is 1 in one of them and counts as a third record; in the other it is 0xFF, which is -1
    // as a signed byte and ends the count.
    serve({{Bytes{2, 1, 0, 2, 0, 0, 1, 7, 7}, Bytes{2, 1, 0, 2, 0, 0, 0xFF, 9, 9}, Bytes{}}});
    EXPECT_EQ(Game::countRecords(0), 3);
    EXPECT_EQ(Game::countRecords(1), 2);
    EXPECT_EQ(Game::countRecords(2), 0);
}

TEST_F(DataTest, TypedReaders) {
    ByteWriter writer;
    // The last argument is the number of shorts in a record. The stored count is in records, so
    // these six shorts are stored as a count of 2, and the reader must be given the same 3 to get
    // six back.
    writeShortArray(writer, {1, -2, 3, -4, 5, -6}, 3);
    writeShortArrays(writer, {{7}, {8, 9}}, 1);
    writer.u32be(5).u16be(1);  // promises five records, holds one short
    serve({{writer.data()}});
    // The readers share one stream and each goes on where the one before stopped, so they must be
    // called in the order in which the runs were written.
    java_io_DataInputStream* stream = Game::openDataEntry(0);
    ShortArray* shorts = Game::readShortArray(stream, 3);
    ASSERT_NE(shorts, nullptr);
    ASSERT_EQ(shorts->length, 6);
    EXPECT_EQ((*shorts)[3], -4);
    ObjectArray* lists = Game::readShortArrays(stream, 1);
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->length, 2);
    EXPECT_EQ((*static_cast<ShortArray*>((*lists)[1]))[1], 9);
    // The count of 5 asks for 10 bytes and only 2 are left, so the reader gives null and not a
    // partly filled array.
    EXPECT_EQ(Game::readShortArray(stream, 1), nullptr);
    // At most two bytes can be left now, too few for the 4-byte count itself.
    EXPECT_EQ(Game::readShortArray(stream, 1), nullptr);  // at the end

    ShortArray* target = newShortArray(4);
    ByteWriter two;
    two.u16be(0x1234).u16be(0xFFFF);
    serve({{two.data()}});
    // Asks for three shorts from index 1 on, but the entry holds two: 0x1234 goes to index 1 and
    // 0xFFFF, read as signed, becomes -1 at index 2.
    Game::readShorts(target, 1, Game::openDataEntry(0), 3);
    EXPECT_EQ((*target)[0], 0);
    EXPECT_EQ((*target)[1], 0x1234);
    EXPECT_EQ((*target)[2], -1);
    EXPECT_EQ((*target)[3], 0);  // the data ended: the rest stays
}

TEST_F(DataTest, TheTableLoadersFillTheirStatics) {
    GuiTables gui;
    gui.softkeyPairs = {{3, 4, 0}, {-1, -1, 0}};
    gui.layers = {{0, 0x1203, 0, 10, 20, 30, 40, -1, 2, 0, 0, 0, 0, 5, 5, 0}};
    gui.menuTemplates = std::vector<int16_t>(28, 1);
    gui.listSources = {{4, 0x1100, 6, 0}};
    gui.softkeyTable = {0x1101, 7, 0, -1, 8, 1};
    ByteWriter caseTables;
    // The runs in an entry carry no names; a loader tells them apart by their order alone. Here
    // the first run comes back as flagTables, the second as caseObjects and the last as
    // objectLists, so the order of these calls matters.
    writeShortArrays(caseTables, {{1, 2, 3, 4}}, 2);
    writeShortArray(caseTables, std::vector<int16_t>(24, 6), 12);
    writeShortArrays(caseTables, {{1}}, 1);
    writeShortArrays(caseTables, {{4, 5}, {6}}, 1);
    ByteWriter objects;
    writeShortArray(objects, {1, 2, 3, 4, 5, 6}, 6);
    ByteWriter topics;
    writeShortArrays(topics, {{-1, 0, 1, 2}, {}}, 4);
    ByteWriter tips;
    writeShortArrays(tips, {{0x0500, 0x0501, 3, 0x0502}}, 1);
    ByteWriter views;
    writeShortArray(views, {1, 2, 3, 4, 5, 6, 7, 8}, 4);
    writeShortArrays(views, {{3}, {4, 5}}, 1);
    // These 53 empty entries take the numbers 0 to 52, so the entries of the second pack start at
    // 53 with the GUI tables. The case tables are then 55, the object records 56, the topics 57,
    // the tips 58 and the views 59.
    std::vector<Bytes> before(53);
    serve({before,
           {buildGuiTables(gui), Bytes{}, caseTables.data(), objects.data(), topics.data(), tips.data(), views.data()}});
    // Set to a number other than 0 so that a loader's reset can be seen.
    statics.examineItemCount = 3;

    Game::loadGuiTables();
    Game::loadCaseTables();
    statics.examineSelected = 2;
    Game::loadObjectRecords();
    // Both values are saved before they are set again for the later loaders. Read only at the end,
    // they could not show which loader had reset them.
    const int32_t selectedAfterRecords = statics.examineSelected;
    const int32_t countAfterRecords = statics.examineItemCount;
    statics.examineItemCount = 3;
    statics.examineSelected = 2;
    Game::loadTopicLists();
    Game::loadTipTable();
    Game::loadViewTable(59);
    struct Value {
        const char* name;
        int64_t actual;
        int64_t expected;
    };
    // Reads short j of array i. It checks nothing, so an array that failed to load would crash
    // here; the view tables are tested for null at their rows and give -1 instead.
    auto element = [](ObjectArray* arrays, int32_t i, int32_t j) -> int64_t {
        return (*static_cast<ShortArray*>((*arrays)[i]))[j];
    };
    // A GUI element takes 8 shorts, so the 16 in layer 0 are two elements, and index 11 is 8 + 3,
    // the x of the second.
    const Value values[] = {
        {"softkeyPairs", statics.references.softkeyPairs->length, 2},
        {"softkeyPairs[0][1]", element(statics.references.softkeyPairs, 0, 1), 4},
        {"guiLayers[0] shorts", static_cast<ShortArray*>((*statics.references.guiLayers)[0])->length, 16},
        {"element 1's x", element(statics.references.guiLayers, 0, 11), 0},
        {"element 0's param", element(statics.references.guiLayers, 0, 1), 0x1203},
        {"menuTemplates", statics.references.menuTemplates->length, 28},
        {"listSources[0][1]", element(statics.references.listSources, 0, 1), 0x1100},
        {"softkeyTable[4]", (*statics.references.softkeyTable)[4], 8},
        {"questionBlink", statics.references.questionBlink->length, 3},
        {"flagTables[0][3]", element(statics.references.flagTables, 0, 3), 4},
        {"caseObjects", statics.references.caseObjects->length, 24},
        {"objectLists", statics.references.objectLists->length, 2},
        {"objectLists[0][1]", element(statics.references.objectLists, 0, 1), 5},
        {"objectRecords[5]", (*statics.references.objectRecords)[5], 6},
        {"topicLists[0][0]", element(statics.references.topicLists, 0, 0), -1},
        {"topicLists[1]", static_cast<ShortArray*>((*statics.references.topicLists)[1])->length, 0},
        {"loadingTips[0][3]", element(statics.references.loadingTips, 0, 3), 0x0502},
        {"viewRecords", statics.references.viewRecords != nullptr ? statics.references.viewRecords->length : -1, 8},
        {"viewRecords[6]", statics.references.viewRecords != nullptr ? (*statics.references.viewRecords)[6] : -1, 7},
        {"viewLists[1][1]", statics.references.viewLists != nullptr ? element(statics.references.viewLists, 1, 1) : -1,
         5},
        {"the list counter the loaders reset", statics.examineItemCount, 0},
        {"the selection the object records reset", selectedAfterRecords, 0},
        {"the list counter the object records reset", countAfterRecords, 0},
        {"the selection the topic lists reset", statics.examineSelected, 0},
    };
    for (const Value& value : values) {
        EXPECT_EQ(value.actual, value.expected) << value.name;
    }
}

// The held-item list has room for every object record, never fewer than 13; a list already long
// enough is kept with what it holds.
TEST_F(DataTest, TheHeldItemListHasRoomForEveryObjectRecord) {
    struct Case {
        int32_t listBefore;  // 0: none
        int32_t records;
        int32_t length;
        bool kept;
    };
    // The length needed is the larger of 13 and the number of records. A list at least that long
    // is kept, so 20 stays for 14 records, while 13 is replaced by a new list of 14.
    const Case cases[] = {
        {0, 0, 13, false},  {0, 1, 13, false},  {0, 13, 13, false}, {0, 14, 14, false},
        {13, 13, 13, true}, {13, 14, 14, false}, {20, 14, 20, true}, {14, 15, 15, false},
    };
    for (const Case& c : cases) {
        ByteWriter objects;
        writeShortArray(objects, std::vector<int16_t>(static_cast<std::size_t>(6 * c.records), 1), 6);
        // The object records are read from entry 56, so the pack has 57 entries and the records
        // are the last; the others stay empty.
        std::vector<Bytes> pack(57);
        pack[56] = objects.data();
        serve({pack});
        IntArray* before = c.listBefore > 0 ? newIntArray(c.listBefore) : nullptr;
        // The mark in the first slot shows afterwards whether the list is the old one with its
        // contents.
        if (before != nullptr) {
            (*before)[0] = 77;
        }
        statics.references.examineItems = before;
        Game::loadObjectRecords();
        IntArray* after = statics.references.examineItems;
        ASSERT_NE(after, nullptr) << c.records;
        EXPECT_EQ(after->length, c.length) << c.listBefore << " for " << c.records;
        EXPECT_EQ(after == before, c.kept) << c.listBefore << " for " << c.records;
        // A replacement starts at 0: nothing is copied over from the shorter list, so the 77 is
        // gone when 13 grows to 14.
        EXPECT_EQ((*after)[0], c.kept ? 77 : 0) << c.listBefore << " for " << c.records;
    }
}

TEST_F(DataTest, ByteArrayNumbers) {
    ByteArray* data = newByteArray(6);
    // A write answers the offset just behind what it wrote, here 0 + 4, so that writes can be
    // chained; the next one starts at 4 and answers 6.
    EXPECT_EQ(Game::writeIntBE(data, 0, 0x01020304), 4);
    EXPECT_EQ(Game::writeShortLE(data, 4, 0xBEEF), 6);
    // The rows of a braced list are evaluated from top to bottom. The reads thus see the bytes
    // written above, and the short write near the end comes after them and just before the row
    // that reads it back. Little-endian 0xBEEF puts 0xEF in byte 4 and 0xBE in byte 5, and an int
    // at offset 3 would need byte 6, which is not there, so it reads 0.
    const struct {
        const char* name;
        int32_t actual;
        int32_t expected;
    } values[] = {
        {"unsigned byte", Game::readUnsignedByte(data, 5), 0xBE},
        {"unsigned byte, second form", Game::readUnsignedByteAt(data, 0), 1},
        {"unsigned short BE", Game::readUnsignedShortBE(data, 1), 0x0203},
        {"unsigned short LE", Game::readUnsignedShortLE(data, 4), 0xBEEF},
        {"int BE", Game::readIntBE(data, 0), 0x01020304},
        {"int LE", Game::readIntLE(data, 0), 0x04030201},
        {"outside", Game::readIntBE(data, 3), 0},
        {"write short BE", Game::writeShortBE(data, 0, 0x0A0B), 2},
        {"after it", Game::readUnsignedShortBE(data, 0), 0x0A0B},
    };
    for (const auto& value : values) {
        EXPECT_EQ(value.actual, value.expected) << value.name;
    }
}

// Each reader answers its value when the bytes end exactly with it and 0 one byte further; a write
// that would not fit changes nothing.
TEST_F(DataTest, ByteArrayNumbersAtTheEndOfTheArray) {
    ByteArray* data = byteArrayOf({1, 2, 3, 4, 5, 6});
    // Inside this test the name hides the helper that the other tests use to make bytes from text.
    // This one copies a game array, turning its elements into unsigned bytes so that they can be
    // compared.
    auto bytesOf = [](ByteArray* array) {
        Bytes bytes;
        for (int32_t i = 0; i < array->length; ++i) {
            bytes.push_back(static_cast<uint8_t>((*array)[i]));
        }
        return bytes;
    };
    // The last offset that works is the array's length less the size of the value: 6 - 2 = 4 for a
    // short and 6 - 4 = 2 for an int. One further, or below 0, gives 0.
    const struct {
        const char* name;
        int32_t actual;
        int32_t expected;
    } values[] = {
        {"unsigned byte, last", Game::readUnsignedByte(data, 5), 6},
        {"unsigned byte, past", Game::readUnsignedByte(data, 6), 0},
        {"unsigned byte, before", Game::readUnsignedByte(data, -1), 0},
        {"unsigned short BE, last", Game::readUnsignedShortBE(data, 4), 0x0506},
        {"unsigned short BE, past", Game::readUnsignedShortBE(data, 5), 0},
        {"unsigned short LE, last", Game::readUnsignedShortLE(data, 4), 0x0605},
        {"unsigned short LE, past", Game::readUnsignedShortLE(data, 5), 0},
        {"int BE, last", Game::readIntBE(data, 2), 0x03040506},
        {"int BE, past", Game::readIntBE(data, 3), 0},
        {"int LE, last", Game::readIntLE(data, 2), 0x06050403},
        {"int LE, past", Game::readIntLE(data, 3), 0},
        {"int BE, before", Game::readIntBE(data, -1), 0},
    };
    for (const auto& value : values) {
        EXPECT_EQ(value.actual, value.expected) << value.name;
    }
    const Bytes before = {1, 2, 3, 4, 5, 6};
    // The answer is the offset plus the size even when nothing is written: 5 + 2 = 7, 3 + 4 = 7
    // and -1 + 2 = 1. A caller therefore cannot tell from it whether the write took place.
    EXPECT_EQ(Game::writeShortBE(data, 5, 0x7F7F), 7);
    EXPECT_EQ(Game::writeShortLE(data, 5, 0x7F7F), 7);
    EXPECT_EQ(Game::writeIntBE(data, 3, 0x7F7F7F7F), 7);
    EXPECT_EQ(Game::writeShortBE(data, -1, 0x7F7F), 1);
    // A short at 5 would have one byte inside the array, and so would a short at -1. Neither byte
    // may change: a write is done whole or not at all.
    EXPECT_EQ(bytesOf(data), before) << "writes past the end change nothing";
    Game::writeShortBE(data, 4, 0x0A0B);
    Game::writeShortLE(data, 0, 0x0C0D);
    // The int covers bytes 2 to 5 and so replaces the short written at 4 just before, which leaves
    // the little-endian 0x0C0D in bytes 0 and 1 and the int's four bytes behind it.
    Game::writeIntBE(data, 2, 0x11121314);
    EXPECT_EQ(bytesOf(data), (Bytes{0x0D, 0x0C, 0x11, 0x12, 0x13, 0x14})) << "writes that end with the array";
}

}  // namespace
