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
    {"EntryLengthBeyondItsPack",
     [](std::vector<ArchiveEntry>& entries) { cutToHalf(entryBytes(entries, gameDataPackName(8))); },
     "Game data: data pack: entry length"},
    {"LogosPackLeftOut",
     [](std::vector<ArchiveEntry>& entries) {
         std::erase_if(entries, [](const ArchiveEntry& entry) { return entry.name == gameDataPackName(8); });
     },
     "Sprite: data entry 47 is missing"},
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
        FileSingleInstanceLock lock(m_programFolder.file("tidewatch.lock"));
        FakeModulePath modulePath(*utf16FromUtf8(m_programFolder.file("tidewatch")));
        FakeUserInterfaceLanguage language(EnglishUnitedStates);
        FakeMessageBoxes boxes{std::vector<int32_t>{}};
        OutputWithTerminal output;
        ProgramServices services{};
        services.instanceLock = &lock;
        services.modulePath = &modulePath;
        services.output = &output;
        services.language = &language;
        services.messageBoxes = &boxes;
        services.shell = m_fakes.services();
        services.layout = DesktopLayout::Turned;
        services.objectHeapSize = 2 * 1024 * 1024;
        services.bufferHeapSize = 4 * 1024 * 1024;
        const int status = runProgram(services);
        output.end();
        setCurrentClock(&m_clock);
        userErrors = output.terminalText();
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

// A string-constant pool without its count stops the runtime's start, after the runtime has asked for a
// constant it lacks: the program says only that it could not start.
TEST_F(DamagedArchiveTest, AnArchiveTheGameCannotStartOnIsToldOnlyAsThat) {
    std::vector<ArchiveEntry> entries = sampleArchiveEntries();
    entryBytes(entries, "constants.bin").resize(1);
    const Bytes archive = buildArchive(entries);
    m_programFolder.write("data.bar", std::string(archive.begin(), archive.end()));
    std::string userErrors;
    EXPECT_EQ(runProgramForAWhile(userErrors), 1);
    EXPECT_EQ(userErrors,
              "tidewatch: the game could not start; the reason is in " + m_programFolder.file("stdout.txt") + "\n");
    const std::string log = m_programFolder.read("stdout.txt");
    EXPECT_NE(log.find("string constant 0 missing"), std::string::npos) << log;
}

}  // namespace
