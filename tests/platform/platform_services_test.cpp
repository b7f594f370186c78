// The Linux stand-ins of the device services the setup library uses.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <tuple>

#include "platform/device_paths.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/ui_language.h"
#include "platform/utf16_text.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temporary_tree.h"

namespace fs = std::filesystem;

namespace {

TEST(Utf16Text, CopiesAndAppendsOnlyWhatFits) {
    // Room for five units and the terminator; every case below turns on that limit.
    std::array<char16_t, 6> buffer{};
    EXPECT_TRUE(copyText(buffer, u"abcde"));  // five units and the terminator: exactly full
    EXPECT_EQ(textInBuffer(buffer), u"abcde");
    // A copy that fails leaves the earlier text whole instead of cutting the new one short. A null
    // source counts as a failure too.
    EXPECT_FALSE(copyText(buffer, u"abcdef"));
    EXPECT_FALSE(copyText(buffer, nullptr));
    EXPECT_EQ(textInBuffer(buffer), u"abcde");

    EXPECT_TRUE(copyText(buffer, u"ab"));
    // Two units plus four would fill all six places and leave none for the terminator, so nothing
    // is appended. Three more units, as below, fit exactly.
    EXPECT_FALSE(appendText(buffer, u"cdef"));
    EXPECT_EQ(textInBuffer(buffer), u"ab");
    EXPECT_TRUE(appendText(buffer, u"cde"));
    EXPECT_EQ(textInBuffer(buffer), u"abcde");
    EXPECT_FALSE(appendText(buffer, u"f"));

    // A source without a terminator in reach is never read past the buffer's size plus one.
    const std::array<char16_t, 7> unterminated{u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    // The array is one unit longer than the buffer and has no terminator. The count stops at the
    // limit of 6, and a result equal to the limit tells the caller that the text does not fit.
    EXPECT_EQ(boundedTextLength(unterminated.data(), buffer.size()), buffer.size());
}

TEST(Utf16Text, ConvertsToAndFromUtf8) {
    // Covers both harder cases: the accented letter is one unit and becomes two bytes, while the
    // last character is a pair of units and becomes four.
    const std::u16string text = u"Jeu installé \U0001F3AE";
    const std::optional<std::string> utf8 = utf8FromUtf16(text);
    ASSERT_TRUE(utf8);
    EXPECT_EQ(*utf8, "Jeu install\xC3\xA9 \xF0\x9F\x8E\xAE");
    EXPECT_EQ(utf16FromUtf8(*utf8), text);

    // Half of a surrogate pair has no UTF-8 form, so the conversion fails and puts no replacement
    // character in its place.
    EXPECT_FALSE(utf8FromUtf16(std::u16string(1, u'\xD800')));
    EXPECT_FALSE(utf8FromUtf16(std::u16string(1, u'\xDC00')));
    // In order: a sequence cut short, an overlong form, an encoded surrogate, a value above
    // U+10FFFF, a continuation byte with no lead, and a byte that UTF-8 does not use.
    for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xFF"}) {
        EXPECT_FALSE(utf16FromUtf8(bad)) << bad;
    }
}

TEST(UserInterfaceLanguage, MapsLocalesToLanguageIds) {
    // The encoding and the modifier after the locale name are ignored, and a language without a
    // region gets its main variant. Languages the game has no texts for, like Italian, and the
    // neutral locales give US English, while British English keeps its own id.
    const std::pair<const char*, uint16_t> cases[] = {
        {"fr_FR.UTF-8", 0x040C}, {"fr_CA", 0x0C0C},         {"de_DE.UTF-8@euro", 0x0407}, {"de_CH.UTF-8", 0x0807},
        {"pt_BR.UTF-8", 0x0416}, {"pt_PT", 0x0816},         {"es_ES.UTF-8", 0x0C0A},      {"cs_CZ.UTF-8", 0x0405},
        {"en_GB.UTF-8", 0x0809}, {"it_IT.UTF-8", 0x0409},   {"C", 0x0409},                {"POSIX", 0x0409},
        {"", 0x0409},            {"de", 0x0407},
    };
    for (const auto& [locale, languageId] : cases) {
        EXPECT_EQ(languageIdFromLocale(locale), languageId) << locale;
    }
}

TEST(UserInterfaceLanguage, ReadsTheMessagesLocaleInTheLibraryOrder) {
    ScopedEnvironment environment;
    // All three variables are cleared first, so the locale of the machine running the test cannot
    // influence the result.
    environment.set("LC_ALL", std::nullopt);
    environment.set("LC_MESSAGES", std::nullopt);
    environment.set("LANG", std::nullopt);
    // A single object serves all the steps, so it has to read the environment on each call and may
    // not remember the first answer.
    LocaleUserInterfaceLanguage language;
    EXPECT_EQ(language.userDefaultLanguageId(), 0x0409);
    environment.set("LANG", "pt_BR.UTF-8");
    EXPECT_EQ(language.userDefaultLanguageId(), 0x0416);
    // Each variable set from here on outranks the ones before it, which are left in place: LC_ALL
    // comes before LC_MESSAGES, and that before LANG.
    environment.set("LC_MESSAGES", "fr_FR.UTF-8");
    EXPECT_EQ(language.userDefaultLanguageId(), 0x040C);
    environment.set("LC_ALL", "");  // empty counts as unset
    EXPECT_EQ(language.userDefaultLanguageId(), 0x040C);
    environment.set("LC_ALL", "de_CH.UTF-8");
    EXPECT_EQ(language.userDefaultLanguageId(), 0x0807);
}

TEST(ConsoleMessageBoxes, AnswerFromConfigurationTerminalOrDefaultButton) {
    struct Case {
        const char* configured;
        const char* typed;  // null: no terminal
        uint32_t style;
        int32_t answer;
    };
    // A configured yes or no decides first, in any letter case, even when a terminal is present.
    // Otherwise the terminal is asked, and lines it does not understand are skipped until one
    // fits: "maybe" is passed over and "n" is taken. An empty line or the end of input means the
    // default button, yes. A box with only an OK button returns OK whatever is configured or
    // typed. The 0 for a refused word without a terminal is the value the removal treats as
    // keeping saved data.
    const Case cases[] = {
        {"no", nullptr, MessageBoxYesNo | MessageBoxIconQuestion, MessageBoxAnswerNo},
        {"YES", nullptr, MessageBoxYesNo | MessageBoxIconQuestion, MessageBoxAnswerYes},
        {"", nullptr, MessageBoxYesNo | MessageBoxIconQuestion, MessageBoxAnswerYes},
        {"no", nullptr, MessageBoxOk | MessageBoxIconExclamation, MessageBoxAnswerOk},
        {"", "maybe\nn\n", MessageBoxYesNo | MessageBoxIconQuestion, MessageBoxAnswerNo},
        {"", "\n", MessageBoxYesNo | MessageBoxIconQuestion, MessageBoxAnswerYes},
        {"", "", MessageBoxYesNo | MessageBoxIconQuestion, MessageBoxAnswerYes},
        {"no", "yes\n", MessageBoxYesNo | MessageBoxIconQuestion, MessageBoxAnswerNo},
        {"", "whatever\n", MessageBoxOk | MessageBoxIconExclamation, MessageBoxAnswerOk},
        // A configured word that is neither yes nor no is refused, never taken for the default yes.
        {"keep", nullptr, MessageBoxYesNo | MessageBoxIconQuestion, 0},
        {"keep", "n\n", MessageBoxYesNo | MessageBoxIconQuestion, MessageBoxAnswerNo},
        {"keep", nullptr, MessageBoxOk | MessageBoxIconExclamation, MessageBoxAnswerOk},
    };
    for (const Case& box : cases) {
        // Temporary files stand in for the console. They are closed on every way out of the loop
        // body, including a failed ASSERT.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> output(std::tmpfile(), std::fclose);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> terminal(std::tmpfile(), std::fclose);
        ASSERT_TRUE(output && terminal);
        if (box.typed != nullptr) {
            std::fputs(box.typed, terminal.get());
            // Moves back to the start, since the text was just written through the same stream
            // that the box will read from.
            std::rewind(terminal.get());
        }
        ConsoleMessageBoxes messageBoxes(box.configured, box.typed != nullptr ? terminal.get() : nullptr, output.get());
        EXPECT_EQ(messageBoxes.show(nullptr, u"Voulez-vous conserver les données?", u"Tidewatch", box.style), box.answer)
            << box.configured << " / " << (box.typed != nullptr ? box.typed : "no terminal");

        std::rewind(output.get());
        // Read in one go and then cut down to the number of bytes that arrived.
        std::string shown(4096, '\0');
        shown.resize(std::fread(shown.data(), 1, shown.size(), output.get()));
        EXPECT_NE(shown.find("Tidewatch"), std::string::npos);
        // The literal is split after the accented letter because a hexadecimal escape takes in
        // every hex digit that follows, and the "e" of "es" is one.
        EXPECT_NE(shown.find("Voulez-vous conserver les donn\xC3\xA9" "es?"), std::string::npos) << shown;
        // The notice must appear for every box with this setting, even if the terminal or the lone
        // OK button supplies the answer, and must be absent for all other settings.
        const bool refused = std::string(box.configured) == "keep";
        EXPECT_EQ(shown.find("TIDEWATCH_MESSAGE_BOX_ANSWER is \"keep\", which is neither yes nor no") != std::string::npos,
                  refused)
            << shown;
    }
}

TEST(DevicePaths, MapUnderTheRootAndNeverAbove) {
    const DevicePaths paths("/device");
    EXPECT_EQ(paths.hostPath(u"\\Quorvex\\Tidewatch"), "/device/Quorvex/Tidewatch");
    // Repeated separators, forward slashes and a trailing separator all reduce to the same plain
    // path.
    EXPECT_EQ(paths.hostPath(u"\\Games\\\\Quorvex/Tidewatch\\"), "/device/Games/Quorvex/Tidewatch");
    EXPECT_EQ(paths.hostPath(u"\\"), "/device");
    EXPECT_EQ(paths.hostPath(u"\\Spiele\\Übersicht"), "/device/Spiele/\xC3\x9C" "bersicht");
    // Dot components are refused outright and not resolved. That covers the single dot in the next
    // case as well, although it would not leave the root.
    EXPECT_FALSE(paths.hostPath(u"\\Games\\..\\..\\etc"));
    EXPECT_FALSE(paths.hostPath(u"\\Games\\.\\x"));
    EXPECT_FALSE(paths.hostPath(std::u16string(u"\\a") + u'\xD800'));
    // With an empty root, "\Games" would turn into "/Games" on the host itself, so nothing is
    // mapped at all.
    EXPECT_FALSE(DevicePaths("").hostPath(u"\\Games"));
}

TEST(Wildcards, FollowTheDeviceRules) {
    // "*.*" also matches a name without a dot, and "abc.*" matches plain "abc". A question mark
    // stands for exactly one character, so "a?c" does not match "ac". The name "*ab" checks that a
    // star in the name is treated as an ordinary character and does not use up the star of the
    // pattern. An empty pattern does not match a name that has characters.
    const std::tuple<const char16_t*, const char16_t*, bool> cases[] = {
        {u"data.bar", u"*.*", true},      {u"README", u"*.*", true},        {u"rms_1.rec", u"rms_*", true},
        {u"rms_1.rec", u"*.rec", true},   {u"rms_1.rec", u"*.idx", false},  {u"a.b.c", u"*.c", true},
        {u"abc", u"a?c", true},           {u"ac", u"a?c", false},           {u"abc", u"abc.*", true},
        {u"*ab", u"*b", true},            {u"", u"*", true},                {u"x", u"", false},
    };
    for (const auto& [name, pattern, matches] : cases) {
        EXPECT_EQ(matchesWildcard(name, pattern), matches)
            << utf8FromUtf16(name).value() << " against " << utf8FromUtf16(pattern).value();
    }
}

// Builds a small device tree whose links all lead to "outside", once from inside the game folder
// and once as a folder name of its own. The tests use paths on both sides of those links.
class HostServices : public testing::Test {
protected:
    void SetUp() override {
        writeFile(device() / "outside/notes.txt", "not the game's");
        writeFile(device() / "game/data.bar", "data");
        writeFile(device() / "game/rms_1.rec", "saved");
        fs::create_directories(device() / "game/sub");
        fs::create_symlink(device() / "outside/notes.txt", device() / "game/notes_link");
        fs::create_directory_symlink(device() / "outside", device() / "game/outside_link");
        // A host name no device name can spell.
        writeFile(device() / "game/back\\slash", "odd");
        // A link in the place of the game folder itself, for paths in which a parent, not the last
        // name, is the link.
        fs::create_directory_symlink(device() / "outside", device() / "linked_game");
    }

    fs::path device() const { return m_temporary.path() / "device"; }

    TemporaryFolder m_temporary;
};

TEST_F(HostServices, FindEntriesWithoutFollowingLinks) {
    HostFileSystem files{DevicePaths(device().string())};
    std::vector<std::u16string> found = files.findEntries(u"\\game\\*.*");
    // Folder entries come back in no fixed order, so they are sorted before the comparison.
    std::sort(found.begin(), found.end());
    // Links are listed under their own names, and the folder "sub" is listed too. The file with a
    // backslash in its name is left out, because the device would read that name as two
    // components.
    EXPECT_EQ(found, (std::vector<std::u16string>{u"data.bar", u"notes_link", u"outside_link", u"rms_1.rec", u"sub"}));
    EXPECT_EQ(files.findEntries(u"\\game\\rms_*"), std::vector<std::u16string>{u"rms_1.rec"});
    // A search does not enter a folder that is reached through a link; it finds nothing, just as
    // in a folder that does not exist.
    EXPECT_TRUE(files.findEntries(u"\\linked_game\\*.*").empty());
    EXPECT_TRUE(files.findEntries(u"\\game\\outside_link\\*.*").empty());
    EXPECT_TRUE(files.findEntries(u"\\missing\\*.*").empty());
}

TEST_F(HostServices, DeleteAndRemoveNeverReachThroughLinks) {
    HostFileSystem files{DevicePaths(device().string())};
    const Manifest outsideBefore = manifestOf(device() / "outside");

    // Refused because a parent folder in the path is a link, although the file behind it exists.
    EXPECT_FALSE(files.deleteFile(u"\\linked_game\\notes.txt"));
    EXPECT_FALSE(files.deleteFile(u"\\game\\outside_link\\notes.txt"));
    EXPECT_FALSE(files.deleteFile(u"\\game\\sub"));
    // The link points to a folder but is not one itself, so it can be deleted neither as a folder
    // nor, by this call, as a link.
    EXPECT_FALSE(files.removeDirectory(u"\\linked_game"));
    EXPECT_FALSE(files.removeDirectory(u"\\game"));  // not empty
    EXPECT_TRUE(files.deleteFile(u"\\game\\notes_link"));
    // As the last name in the path a link may be deleted, even one that leads to a folder. Only
    // the link goes, as the comparison of "outside" confirms.
    EXPECT_TRUE(files.deleteFile(u"\\game\\outside_link"));
    EXPECT_TRUE(files.deleteFile(u"\\game\\data.bar"));
    EXPECT_FALSE(files.deleteFile(u"\\game\\data.bar"));
    EXPECT_TRUE(files.removeDirectory(u"\\game\\sub"));

    EXPECT_EQ(manifestOf(device() / "outside"), outsideBefore);
    // Uses symlink_status because status would follow the link and describe the folder behind it.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(device() / "linked_game")));
    const Manifest game = manifestOf(device() / "game");
    // The folder "sub", both links and data.bar are gone. The oddly named file stays, since no
    // call above could name it.
    EXPECT_EQ(game, (Manifest{{"rms_1.rec", "file:saved"}, {"back\\slash", "file:odd"}}));
}

TEST_F(HostServices, RegistryDeletesAKeyTreeButNotWhatItsLinksReach) {
    const fs::path registryRoot = m_temporary.path() / "registry";
    const fs::path key = registryRoot / "HKEY_LOCAL_MACHINE/Software/Quorvex/Tidewatch";
    writeFile(key / "InstallDir", "\\Games");
    writeFile(key / "Settings/Volume", "5");
    fs::create_directory_symlink(device() / "outside", key / "Linked");
    writeFile(registryRoot / "HKEY_LOCAL_MACHINE/Software/Quorvex/Other/Value", "kept");
    const Manifest outsideBefore = manifestOf(device() / "outside");

    FileTreeRegistry registry(registryRoot.string());
    // A value is stored as a file and a key as a folder, so deleting a value's path as if it were
    // a key must fail and leave it in place.
    EXPECT_FALSE(registry.deleteKey(RegistryRootKey::LocalMachine, u"Software\\Quorvex\\Other\\Value"));
    // Resolved, this path would name the key "Quorvex" and take both programs with it. As with
    // file paths, ".." is refused.
    EXPECT_FALSE(registry.deleteKey(RegistryRootKey::LocalMachine, u"Software\\Quorvex\\..\\Quorvex"));
    EXPECT_TRUE(registry.deleteKey(RegistryRootKey::LocalMachine, u"Software\\Quorvex\\Tidewatch"));
    // The key is gone by now, and deleting a missing key reports failure.
    EXPECT_FALSE(registry.deleteKey(RegistryRootKey::LocalMachine, u"Software\\Quorvex\\Tidewatch"));

    // The key vanishes with all its subkeys and values, while its parents and the neighbouring key
    // keep their place.
    EXPECT_EQ(manifestOf(registryRoot), (Manifest{{"HKEY_LOCAL_MACHINE", "folder"},
                                                  {"HKEY_LOCAL_MACHINE/Software", "folder"},
                                                  {"HKEY_LOCAL_MACHINE/Software/Quorvex", "folder"},
                                                  {"HKEY_LOCAL_MACHINE/Software/Quorvex/Other", "folder"},
                                                  {"HKEY_LOCAL_MACHINE/Software/Quorvex/Other/Value", "file:kept"}}));
    EXPECT_EQ(manifestOf(device() / "outside"), outsideBefore);
}

TEST_F(HostServices, SpawnStartsTheProgramWithoutWaitingAndReportsFailures) {
    // The program blocks until the test writes to the pipe, so start must return while it runs.
    const fs::path pipe = m_temporary.path() / "go";
    // A named pipe gives the test control over how long the program runs: the script stops at its
    // read until a line arrives.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    writeFile(device() / "game/TIDEWATCH.exe", "#!/bin/sh\nread line < '" + pipe.string() + "'\nexit 42\n");
    fs::permissions(device() / "game/TIDEWATCH.exe", fs::perms::owner_all);
    writeFile(device() / "game/not_executable.exe", "data");

    SpawnProcessLauncher launcher{DevicePaths(device().string())};
    // If start waited for the program to end, the test would hang here, because the line that lets
    // it finish is written only afterwards.
    ASSERT_TRUE(launcher.startProcess(u"\\game\\TIDEWATCH.exe"));
    const int writer = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the program to open it
    ASSERT_GE(writer, 0);
    // The line break matters: it completes the line for which the script's read is waiting.
    ASSERT_EQ(write(writer, "go\n", 3), 3);
    close(writer);
    int status = 0;
    // The program is a direct child and the only one running, so waiting for any child reaps it.
    // Status 42 proves that the script ran to its end.
    ASSERT_GT(waitpid(-1, &status, 0), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << status;

    // Failures to start have to be known at the time of the call, not from a child's exit status.
    // The three cases are a missing file, a file that may not be executed, and a path refused
    // because of its ".." components.
    EXPECT_FALSE(launcher.startProcess(u"\\game\\missing.exe"));
    EXPECT_FALSE(launcher.startProcess(u"\\game\\not_executable.exe"));
    EXPECT_FALSE(launcher.startProcess(u"\\game\\..\\..\\bin\\true"));
}

}  // namespace
