// The setup hooks driven through whole installations and removals on a temporary device tree and
// registry, with the questions answered from a script. Every scenario compares a manifest of the
// whole temporary folder before and after: only what the scenario names may be gone, nothing may
// be changed or added.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "installer/setup_hooks.h"
#include "platform/utf16_text.h"
#include "tests/support/temporary_tree.h"

namespace fs = std::filesystem;

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace.
// Text that has no UTF-8 form prints as "?", and the stream is set back to decimal because the
// caller goes on using it.
void PrintTo(const AskedMessageBox& box, std::ostream* output) {
    *output << "{parent " << box.parent << ", \"" << utf8FromUtf16(box.text).value_or("?") << "\", \""
            << utf8FromUtf16(box.caption).value_or("?") << "\", style 0x" << std::hex << box.style << std::dec << "}";
}

namespace {

// Which hooks a scenario runs. UninstallExitAlone leaves out the init step, so the removal starts
// from a state in which no folder was stored.
enum class Hooks { InstallExit, UninstallInitAndExit, UninstallExitAlone };
enum class GameFolder { Full, Empty, Missing };

// The parent window and the caption are the same for every expected box, so the test adds them
// itself.
struct Question {
    std::u16string text;
    uint32_t style;
};

// One row of the table: the conditions come first (hooks, folder, language, answers), followed by
// everything that must be seen afterwards (boxes, start requests, vanished paths).
struct SetupScenario {
    std::string name;
    Hooks hooks;
    std::u16string installFolder;
    GameFolder gameFolder;
    uint16_t uiLanguage;
    // Handed out to the boxes in order. The list may be shorter than the questions: the box that
    // reports a failed launch gets no scripted answer.
    std::vector<int32_t> answers;
    // What the fake launcher reports for a start request; no program is really run.
    bool startsSucceed;
    std::vector<Question> questions;
    // Requests, not successes: a start that the launcher refuses is still listed here.
    std::vector<std::u16string> programsStarted;
    std::vector<std::string> removed;  // relative to the temporary folder
};

// Without this, GoogleTest would describe a failing parameter by dumping the object's bytes.
void PrintTo(const SetupScenario& scenario, std::ostream* output) { *output << scenario.name; }

constexpr uint16_t English = 0x0409;
constexpr uint16_t French = 0x040C;
constexpr uint32_t YesNoQuestion = MessageBoxYesNo | MessageBoxIconQuestion;
constexpr uint32_t Exclamation = MessageBoxOk | MessageBoxIconExclamation;
const std::u16string launchOffer = u"Game installed.\nDo you want to launch it?";
const std::u16string launchFailed = u"Could not launch the game.\nPlease launch it from Games folder.";
const std::u16string keepSavedData = u"Do you want to keep your saved data?";

// The files that the answer to the question decides about; a removal that keeps saved data must
// leave both in place.
const std::vector<std::string> savedDataNames = {"rms_save.idx", "rms_save_1.rec"};
// What a write killed half-way left of a record-store file is not saved data.
const std::string unfinishedWrite = "rms_save_1.rec:new";
// Everything in a full game folder that goes whatever the answer is. The two links are listed as
// entries of their own, since the links are removed and their targets are not.
const std::vector<std::string> otherNames = {"TIDEWATCH.exe", "data.bar",     "stdout.txt",
                                             "notes_link",    "outside_link", unfinishedWrite};

// The game folder of an install folder, relative to the temporary folder.
std::string gameFolderOf(const std::u16string& installFolder) {
    // The root "device" is relative, so "\Games" gives "device/Games/Quorvex/Tidewatch", the same
    // form as the keys of the manifest. A folder that cannot be mapped makes value() throw.
    return DevicePaths("device").hostPath(installFolder + u"\\Quorvex\\Tidewatch").value();
}

std::vector<std::string> entriesOf(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back(folder + "/" + name);
    }
    return paths;
}

// Lets a scenario build its list of removed paths from groups; a single path in braces counts as a
// group of one.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& list : lists) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

// Defined ahead of the list below because constants of one source file that need run-time
// initialization are set up in the order of their definition.
const std::string registryKey = "registry/HKEY_LOCAL_MACHINE/Software/Quorvex/Tidewatch";
// The key tree as manifest entries, the key itself included. "Linked" stands for the link alone,
// so whatever it points to has to stay in the manifest.
const std::vector<std::string> registryKeyEntries = {
    registryKey, registryKey + "/InstallDir", registryKey + "/Settings", registryKey + "/Settings/Volume",
    registryKey + "/Linked"};

// The device tree around the game, the game folder, and the registry. The game's neighbours, a
// saved game of another program and the targets of the game folder's links must all survive.
void buildDeviceTree(const fs::path& root, const std::u16string& installFolder, GameFolder contents) {
    // The target of every link in the tree. A removal that followed a link would delete or change
    // something here and so break the manifest comparison.
    const fs::path outside = root / "device/outside";
    writeFile(outside / "notes.txt", "not the game's");
    // Named like saved data on purpose, so that a search reaching through outside_link would find
    // a match.
    writeFile(outside / "rms_elsewhere.rec", "another program's saved game");
    const fs::path installed = root / DevicePaths("device").hostPath(installFolder).value();
    writeFile(installed / "readme.txt", "beside the game");
    // Lies beside the game folder under the same parent, so removing the parent or searching too
    // widely would be noticed.
    writeFile(installed / "Quorvex/Other/rms_other.rec", "the same maker's other game");

    const fs::path game = root / gameFolderOf(installFolder);
    // Missing skips the folder, Empty stops after creating it, and Full goes on to fill it.
    if (contents != GameFolder::Missing) {
        fs::create_directories(game);
    }
    if (contents == GameFolder::Full) {
        for (const std::string& name : savedDataNames) {
            writeFile(game / name, "record store " + name);
        }
        for (const char* name : {"TIDEWATCH.exe", "data.bar", "stdout.txt"}) {
            writeFile(game / name, std::string("contents of ") + name);
        }
        // Its name begins like saved data and its content is cut short; only the ":new" ending
        // tells it apart from the finished file.
        writeFile(game / unfinishedWrite, "record sto");
        fs::create_symlink(outside / "notes.txt", game / "notes_link");
        fs::create_directory_symlink(outside, game / "outside_link");
    }

    const fs::path key = root / registryKey;
    writeFile(key / "InstallDir", "\\Games");
    writeFile(key / "Settings/Volume", "5");
    // A link inside the key, so that deleting the key tree is also tested against following links.
    fs::create_directory_symlink(outside, key / "Linked");
    writeFile(root / "registry/HKEY_LOCAL_MACHINE/Software/Quorvex/Other/Value", "kept");
}

std::vector<SetupScenario> setupScenarios() {
    const std::u16string games = u"\\Games";
    const std::u16string program = u"\\Games\\Quorvex\\Tidewatch\\TIDEWATCH.exe";
    const std::string gamesFolder = gameFolderOf(games);
    // "Platforms_x" contains "rms_". Code that looked for saved data by searching the whole path
    // would take every file in this folder for saved data and keep it.
    const std::u16string namedWithRms = u"\\Platforms_x";
    const std::string namedWithRmsFolder = gameFolderOf(namedWithRms);
    // 302 units: not even the install folder fits the 260-unit buffer.
    const std::u16string tooLong = u"\\" + std::u16string(150, u'a') + u"\\" + std::u16string(150, u'b');
    // A game folder of 250 units: behind it, "\data.bar" makes exactly 259 units and the
    // terminator, and every longer entry name does not fit.
    const std::u16string atTheLimit = u"\\" + std::u16string(231, u'L');
    // The sum behind the limit: 1 + 231 units for the install folder and 18 for
    // "\Quorvex\Tidewatch" make 250. "\stdout.txt" adds 11, which gives 261 and is already too
    // long without the terminator. The 231 letters form a single folder name, which stays within
    // the 255 bytes common Linux file systems allow.
    const std::string atTheLimitFolder = gameFolderOf(atTheLimit);
    const int32_t yes = MessageBoxAnswerYes;
    const int32_t no = MessageBoxAnswerNo;

    // The over-long install folder still brings up the launch offer, but accepting it leads to the
    // failure box without any start request. In the removals an answer of 0 counts like yes and
    // keeps the saved data, and a game folder without entries raises no question. The game folder
    // itself is listed as removed only where nothing remains inside it. The registry key goes in
    // every removal, even when no file can be deleted.
    return {
        {"InstallAcceptedStartsTheProgram", Hooks::InstallExit, games, GameFolder::Full, English, {yes}, true,
         {{launchOffer, YesNoQuestion}}, {program}, {}},
        {"InstallAcceptedWithTheProgramMissing", Hooks::InstallExit, games, GameFolder::Missing, English, {yes}, false,
         {{launchOffer, YesNoQuestion}, {launchFailed, Exclamation}}, {program}, {}},
        {"InstallDeclinedStartsNothing", Hooks::InstallExit, games, GameFolder::Full, English, {no}, true,
         {{launchOffer, YesNoQuestion}}, {}, {}},
        {"InstallAsksInFrench", Hooks::InstallExit, games, GameFolder::Missing, French, {yes}, false,
         {{u"Jeu installé.\nLancer le jeu?", YesNoQuestion},
          {u"Impossible de lancer le jeu.\nVeuillez le lancer à partir du dossier Jeux.", Exclamation}},
         {program}, {}},
        {"InstallIntoAnOverLongFolderStartsNothing", Hooks::InstallExit, tooLong, GameFolder::Full, English, {yes},
         true, {{launchOffer, YesNoQuestion}, {launchFailed, Exclamation}}, {}, {}},
        {"UninstallKeepingSavedData", Hooks::UninstallInitAndExit, games, GameFolder::Full, English, {yes}, true,
         {{keepSavedData, YesNoQuestion}}, {}, joined({entriesOf(gamesFolder, otherNames), registryKeyEntries})},
        {"UninstallUnansweredKeepsSavedData", Hooks::UninstallInitAndExit, games, GameFolder::Full, English, {0}, true,
         {{keepSavedData, YesNoQuestion}}, {}, joined({entriesOf(gamesFolder, otherNames), registryKeyEntries})},
        {"UninstallNotKeepingSavedData", Hooks::UninstallInitAndExit, games, GameFolder::Full, English, {no}, true,
         {{keepSavedData, YesNoQuestion}}, {},
         joined({entriesOf(gamesFolder, otherNames), entriesOf(gamesFolder, savedDataNames), {gamesFolder},
                 registryKeyEntries})},
        {"UninstallEmptyFolderAsksNothing", Hooks::UninstallInitAndExit, games, GameFolder::Empty, English, {}, true,
         {}, {}, joined({{gamesFolder}, registryKeyEntries})},
        {"UninstallMissingFolderAsksNothing", Hooks::UninstallInitAndExit, games, GameFolder::Missing, English, {},
         true, {}, {}, registryKeyEntries},
        {"UninstallFolderNamedWithRmsKeepsOnlySavedData", Hooks::UninstallInitAndExit, namedWithRms, GameFolder::Full,
         English, {yes}, true, {{keepSavedData, YesNoQuestion}}, {},
         joined({entriesOf(namedWithRmsFolder, otherNames), registryKeyEntries})},
        // With no folder stored, the zeroed folder would name "\Quorvex\Tidewatch": the game lies there.
        {"UninstallExitAloneDeletesNoFiles", Hooks::UninstallExitAlone, u"", GameFolder::Full, English, {}, true, {},
         {}, registryKeyEntries},
        {"UninstallOverLongFolderDeletesNoFiles", Hooks::UninstallInitAndExit, tooLong, GameFolder::Full, English, {},
         true, {}, {}, registryKeyEntries},
        {"UninstallSkipsEntriesWhosePathsAreTooLong", Hooks::UninstallInitAndExit, atTheLimit, GameFolder::Full,
         English, {no}, true, {{keepSavedData, YesNoQuestion}}, {},
         joined({{atTheLimitFolder + "/data.bar"}, registryKeyEntries})},
    };
}

class SetupScenarios : public testing::TestWithParam<SetupScenario> {};

TEST_P(SetupScenarios, AskStartAndRemoveOnlyWhatTheyShould) {
    const SetupScenario& scenario = GetParam();
    TemporaryFolder temporary;
    const fs::path& root = temporary.path();
    buildDeviceTree(root, scenario.installFolder, scenario.gameFolder);
    // Taken once the tree is complete and before any service exists, so every later difference
    // comes from the hooks.
    const Manifest before = manifestOf(root);

    // Language, message boxes and launcher are fakes that follow the scenario or record what was
    // asked of them. The file system and the registry are the real Linux implementations working
    // on the temporary folder, so deletions really take place.
    FakeUserInterfaceLanguage language(scenario.uiLanguage);
    FakeMessageBoxes messageBoxes(scenario.answers);
    FakeProcessLauncher processes(scenario.startsSucceed);
    HostFileSystem files(DevicePaths((root / "device").string()));
    FileTreeRegistry registry((root / "registry").string());
    SetupServices services{language, messageBoxes, processes, files, registry};
    // Zeroed as at the start, and shared by the two removal steps: askKeepSavedData leaves in it
    // what removeGameFiles acts on.
    InstallerState state{};
    // Any window will do; the boxes must be shown over the one handed in.
    const auto parent = reinterpret_cast<WindowHandle>(&temporary);

    switch (scenario.hooks) {
        case Hooks::InstallExit:
            offerLaunch(state, services, parent, scenario.installFolder.c_str());
            break;
        case Hooks::UninstallInitAndExit:
            // Has to come before removeGameFiles, which is given no folder and no answer of its
            // own and depends on the state for both.
            askKeepSavedData(state, services, parent, scenario.installFolder.c_str());
            removeGameFiles(state, services);
            break;
        case Hooks::UninstallExitAlone:
            // Runs on the zeroed state. The game lies where an empty install folder would lead, so
            // deleting without checking for a stored folder would be caught.
            removeGameFiles(state, services);
            break;
    }

    std::vector<AskedMessageBox> expectedBoxes;
    // The caption is the game's name in every language; only the text of the box is translated.
    for (const Question& question : scenario.questions) {
        expectedBoxes.push_back({parent, question.text, u"Tidewatch", question.style});
    }
    // Compares number, order, parent, text, caption and style of the boxes at once.
    EXPECT_EQ(messageBoxes.asked(), expectedBoxes);
    // A leftover answer means that a question the scenario counted on was not asked.
    EXPECT_EQ(messageBoxes.unusedAnswers(), 0u);
    EXPECT_EQ(processes.requested(), scenario.programsStarted);

    // The expected tree is the old one minus the listed paths, so anything added, altered or
    // wrongly deleted makes the two manifests differ.
    Manifest expected = before;
    for (const std::string& path : scenario.removed) {
        // Erasing must hit exactly one entry. A misspelled path in the table would otherwise
        // change nothing and hide the mistake.
        EXPECT_EQ(expected.erase(path), 1u) << path << " was not in the tree to begin with";
    }
    EXPECT_EQ(manifestOf(root), expected);
}

// The scenario's name becomes part of the test's name, so names must be unique and consist of
// ASCII letters and digits.
INSTANTIATE_TEST_SUITE_P(Installer, SetupScenarios, testing::ValuesIn(setupScenarios()),
                         [](const testing::TestParamInfo<SetupScenario>& scenario) { return scenario.param.name; });

}  // namespace
