// A damaged archive that passes the start-up check and plays on: the program, started as the desktop
// starts it, says once on standard error that data.bar is damaged, and the details stay in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/program.h"
#include "device/program_paths.h"
#include "game/game.h"
#include "platform/message_box.h"
#include "platform/output_redirection.h"
#include "platform/single_instance.h"
#include "platform/system_status.h"
#include "platform/ui_language.h"
#include "platform/utf16_text.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/story_host.h"
#include "tests/support/fixture_builder.h"

namespace {

// Long enough for the start-up to read the data index, the packs it keeps and the first logo.
constexpr uint32_t kPlayMilliseconds = 5000;

Bytes& entryBytes(std::vector<ArchiveEntry>& entries, const std::string& name) {
    for (ArchiveEntry& entry : entries) {
        if (entry.name == name) {
            return entry.bytes;
        }
    }
    throw std::runtime_error("the sample has no entry " + name);
}

void cutToHalf(Bytes& bytes) { bytes.resize(bytes.size() / 2); }

// Changes one entry of the sample's game data and writes the pack that holds it again.
void damageGameEntry(std::vector<ArchiveEntry>& entries, int entry, const std::function<void(Bytes&)>& damage) {
    std::vector<std::vector<Bytes>> packs = sampleGamePacks();
    int first = 0;
    for (std::size_t pack = 0; pack < packs.size(); ++pack) {
        const int count = static_cast<int>(packs[pack].size());
        if (entry < first + count) {
            damage(packs[pack][static_cast<std::size_t>(entry - first)]);
            entryBytes(entries, gameDataPackName(static_cast<int>(pack))) = buildDataPack(packs[pack]);
            return;
        }
        first += count;
    }
    throw std::runtime_error("the sample has no data entry " + std::to_string(entry));
}

// How a case damages the sample's entries, and what the log says about it.
struct Damage {
    const char* name;
    std::function<void(std::vector<ArchiveEntry>&)> damage;
    std::string detail;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage damages[] = {
    {"StringConstantsCutShort",
     [](std::vector<ArchiveEntry>& entries) {
         std::vector<std::string> constants = sampleArchiveConstants();
         constants.resize(137);  // the resource names' constants are gone
         entryBytes(entries, "constants.bin") = buildConstantsPool(constants);
     },
     "string constant 137 missing"},
    {"DataIndexCutShort",
     [](std::vector<ArchiveEntry>& entries) { cutToHalf(entryBytes(entries, kGameDataIndexName)); },
     "Game data: data index: entry count "},
    {"PackEntryCountBroken",
     [](std::vector<ArchiveEntry>& entries) {
         Bytes& pack = entryBytes(entries, gameDataPackName(2));
         std::fill(pack.begin(), pack.begin() + 4, uint8_t{0xFF});
     },
     "Game data: data pack: entry count -1 does not fit"},
    // The logos' pack counts one entry more than it holds: the count fits the bytes, the entries do not.
    {"PackEntryCountOneTooLarge",
     [](std::vector<ArchiveEntry>& entries) {
         Bytes& pack = entryBytes(entries, gameDataPackName(8));
         pack[3] = static_cast<uint8_t>(pack[3] + 1);
     },
     "Game data: data pack: entry count " + std::to_string(sampleGamePacks()[8].size() + 1) + " does not fit"},
    {"EntryLengthBeyondItsPack",
     [](std::vector<ArchiveEntry>& entries) { cutToHalf(entryBytes(entries, gameDataPackName(8))); },
     "Game data: data pack: entry length"},
    {"LogosPackLeftOut",
     [](std::vector<ArchiveEntry>& entries) {
         std::erase_if(entries, [](const ArchiveEntry& entry) { return entry.name == gameDataPackName(8); });
     },
     "Sprite: data entry 47 is missing"},
    // The maker's logo, shown first, loses the last byte of its module pixels.
    {"SpriteCutShortInItsPixels",
     [](std::vector<ArchiveEntry>& entries) { damageGameEntry(entries, 47, [](Bytes& sprite) { sprite.pop_back(); }); },
     "Sprite: data ends early (module pixels)"},
};

class DamagedArchiveTest : public StoryTest {
protected:
    // Runs the program on the folder's archive for a few seconds of play, as the desktop starts it;
    // gives its status and what it said on standard error. Its log is the folder's "stdout.txt".
    int runProgramForAWhile(std::string& userErrors) {
        ScriptedClock clock;
        setCurrentClock(&clock);
        clock.onSleep = [](uint32_t now) {
            if (now > kPlayMilliseconds) {
                statics.references.gameThread = nullptr;
            }
        };
        const int status = runAsStarted(userErrors);
        setCurrentClock(&m_clock);
        return status;
    }

    std::string noticeSentence() const {
        return "tidewatch: the game's data file " + m_programFolder.file("data.bar") +
               " is damaged: the game goes on without what it cannot read, which " +
               m_programFolder.file("stdout.txt") + " names\n";
    }
};

class DamagedArchiveCase : public DamagedArchiveTest, public testing::WithParamInterface<Damage> {};

// The damage is reported in the log as often as the game meets it; standard error says it once.
TEST_P(DamagedArchiveCase, TheFirstReportIsSaidOnceOnStandardError) {
    std::vector<ArchiveEntry> entries = sampleArchiveEntries();
    GetParam().damage(entries);
    const Bytes archive = buildArchive(entries);
    m_programFolder.write("data.bar", std::string(archive.begin(), archive.end()));
    std::string userErrors;
    EXPECT_EQ(runProgramForAWhile(userErrors), 0);
    EXPECT_EQ(userErrors, noticeSentence());
    const std::string log = m_programFolder.read("stdout.txt");
    EXPECT_NE(log.find(GetParam().detail), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedArchiveCase, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& damage) { return std::string(damage.param.name); });

TEST_F(DamagedArchiveTest, TheSampleAsItIsSaysNothing) {
    std::string userErrors;
    EXPECT_EQ(runProgramForAWhile(userErrors), 0);
    EXPECT_EQ(userErrors, "");
    const std::string log = m_programFolder.read("stdout.txt");
    EXPECT_NE(log.find("Application::startApp"), std::string::npos) << log;
}

// A string-constant pool the runtime cannot read in full stops the start: the program says in one
// sentence that data.bar is damaged and what is wrong with it.
struct PoolDamage {
    const char* name;
    std::function<void(std::vector<ArchiveEntry>&)> damage;
    std::string fault;
};

void PrintTo(const PoolDamage& damage, std::ostream* out) { *out << damage.name; }

// The sample's pool with constant 5 marked, and where the marked text starts in the pool's bytes.
Bytes markedPool(std::size_t& markAt) {
    std::vector<std::string> constants = sampleArchiveConstants();
    const std::string mark = "marked constant";
    constants[5] = mark;
    Bytes pool = buildConstantsPool(constants);
    markAt = static_cast<std::size_t>(std::search(pool.begin(), pool.end(), mark.begin(), mark.end()) - pool.begin());
    return pool;
}

const PoolDamage poolDamages[] = {
    {"WithoutItsCount", [](std::vector<ArchiveEntry>& entries) { entryBytes(entries, "constants.bin").resize(1); },
     "the string constants (/constants.bin) end before their count"},
    {"Renamed",
     [](std::vector<ArchiveEntry>& entries) {
         for (ArchiveEntry& entry : entries) {
             if (entry.name == "constants.bin") {
                 entry.name = "constants.bak";
             }
         }
     },
     "the string constants (/constants.bin) are missing"},
    {"FilledWithGarbage",
     [](std::vector<ArchiveEntry>& entries) {
         Bytes& pool = entryBytes(entries, "constants.bin");
         std::fill(pool.begin(), pool.end(), uint8_t{0x5A});
     },
     "the string constants (/constants.bin) count 1515870810 strings, more than their "},
    {"CountOneTooLarge",
     [](std::vector<ArchiveEntry>& entries) {
         Bytes& pool = entryBytes(entries, "constants.bin");
         pool[3] = static_cast<uint8_t>(pool[3] + 1);
     },
     "the string constants (/constants.bin) end inside string " + std::to_string(sampleArchiveConstants().size()) +
         " of " + std::to_string(sampleArchiveConstants().size() + 1)},
    // Constant 5 says it is longer than all the rest of the pool.
    {"AStringLongerThanThePool",
     [](std::vector<ArchiveEntry>& entries) {
         std::size_t markAt = 0;
         Bytes pool = markedPool(markAt);
         pool[markAt - 2] = 0xFF;
         pool[markAt - 1] = 0xFF;
         entryBytes(entries, "constants.bin") = pool;
     },
     "the string constants (/constants.bin) end inside string 5 of "},
    {"GarbageInsideAString",
     [](std::vector<ArchiveEntry>& entries) {
         std::size_t markAt = 0;
         Bytes pool = markedPool(markAt);
         std::fill_n(pool.begin() + static_cast<std::ptrdiff_t>(markAt), 8, uint8_t{0xFF});
         entryBytes(entries, "constants.bin") = pool;
     },
     "the string constants (/constants.bin) hold string 5 of "},
};

class DamagedPoolCase : public DamagedArchiveTest, public testing::WithParamInterface<PoolDamage> {};

TEST_P(DamagedPoolCase, TheSentenceNamesTheFileAndTheFault) {
    std::vector<ArchiveEntry> entries = sampleArchiveEntries();
    GetParam().damage(entries);
    const Bytes archive = buildArchive(entries);
    m_programFolder.write("data.bar", std::string(archive.begin(), archive.end()));
    std::string userErrors;
    EXPECT_EQ(runProgramForAWhile(userErrors), 1);
    const std::string said = "tidewatch: the game's data file " + m_programFolder.file("data.bar") +
                             " is damaged and the game cannot start on it: " + GetParam().fault;
    EXPECT_EQ(userErrors.substr(0, said.size()), said) << userErrors;
    const std::string details = "; the details are in " + m_programFolder.file("stdout.txt") + "\n";
    EXPECT_TRUE(userErrors.ends_with(details)) << userErrors;
    EXPECT_EQ(std::count(userErrors.begin(), userErrors.end(), '\n'), 1) << userErrors;
    const std::string log = m_programFolder.read("stdout.txt");
    EXPECT_NE(log.find(GetParam().fault), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(PoolDamages, DamagedPoolCase, testing::ValuesIn(poolDamages),
                         [](const testing::TestParamInfo<PoolDamage>& damage) { return std::string(damage.param.name); });

}  // namespace
