#include "installer/setup_hooks.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "messages/system_messages.h"
#include "platform/utf16_text.h"

namespace {

constexpr char16_t caption[] = u"Tidewatch";
constexpr std::u16string_view gameFolderBelowInstallFolder = u"\\Quorvex\\Tidewatch";
constexpr std::u16string_view programBelowGameFolder = u"\\TIDEWATCH.exe";
constexpr std::u16string_view everyEntryBelowGameFolder = u"\\*.*";
constexpr std::u16string_view registryKey = u"Software\\Quorvex\\Tidewatch";
// Record-store files carry this in their names.
constexpr std::u16string_view savedDataMark = u"rms_";
// The game writes a record-store file's new contents beside it under the file's name and this ending,
// then renames them over the old file; one still there is what a killed write left, not saved data.
constexpr std::u16string_view unfinishedWriteEnding = u":new";

using PathBuffer = std::array<char16_t, InstallerPathUnits>;

void loadMessagesOfUserLanguage(SetupServices& services) {
    loadSystemMessages(primaryLanguageId(services.language.userDefaultLanguageId()));
}

// Zeroes the stored folder and copies the argument in; false, leaving it empty, when it does not fit.
bool storeInstallFolder(InstallerState& state, const char16_t* installFolder) {
    std::fill(std::begin(state.installFolder), std::end(state.installFolder), u'\0');
    return copyText(state.installFolder, installFolder);
}

// The stored folder followed by `parts`; false when the path does not fit, and then it is not used.
bool buildPath(PathBuffer& path, const InstallerState& state, std::initializer_list<std::u16string_view> parts) {
    path.fill(u'\0');
    if (!appendText(path, textInBuffer(state.installFolder))) {
        return false;
    }
    return std::all_of(parts.begin(), parts.end(), [&path](std::u16string_view part) { return appendText(path, part); });
}

}  // namespace

void offerLaunch(InstallerState& state, SetupServices& services, WindowHandle parent, const char16_t* installFolder) {
    loadMessagesOfUserLanguage(services);
    state.uninstallFolderStored = false;
    const bool folderStored = storeInstallFolder(state, installFolder);
    if (services.messageBoxes.show(parent, getSystemMessage(SysMessageInstalled), caption,
                                   MessageBoxYesNo | MessageBoxIconQuestion) != MessageBoxAnswerYes) {
        return;
    }
    PathBuffer program{};
    // A folder too long for the path cannot hold the program we would start, so that is a failed launch.
    const bool started = folderStored && buildPath(program, state, {gameFolderBelowInstallFolder, programBelowGameFolder}) &&
                         services.processes.startProcess(textInBuffer(program));
    if (!started) {
        services.messageBoxes.show(parent, getSystemMessage(SysMessageLaunchFailed), caption,
                                   MessageBoxOk | MessageBoxIconExclamation);
    }
    // The game runs on its own; nobody waits for it.
}

void askKeepSavedData(InstallerState& state, SetupServices& services, WindowHandle parent,
                      const char16_t* installFolder) {
    loadMessagesOfUserLanguage(services);
    state.uninstallFolderStored = storeInstallFolder(state, installFolder);
    PathBuffer searchPattern{};
    if (!state.uninstallFolderStored ||
        !buildPath(searchPattern, state, {gameFolderBelowInstallFolder, everyEntryBelowGameFolder}) ||
        services.files.findEntries(textInBuffer(searchPattern)).empty()) {
        return;
    }
    // Only a plain "no" deletes the player's saves: a question nobody answered (the box could not be
    // shown, or the answer setting was refused) keeps them.
    if (services.messageBoxes.show(parent, getSystemMessage(SysMessageKeepSavedData), caption,
                                   MessageBoxYesNo | MessageBoxIconQuestion) != MessageBoxAnswerNo) {
        state.keepSavedData = 1;
    }
}

void removeGameFiles(InstallerState& state, SetupServices& services) {
    loadMessagesOfUserLanguage(services);
    PathBuffer gameFolder{};
    PathBuffer searchPattern{};
    if (state.uninstallFolderStored && buildPath(gameFolder, state, {gameFolderBelowInstallFolder}) &&
        buildPath(searchPattern, state, {gameFolderBelowInstallFolder, everyEntryBelowGameFolder})) {
        for (const std::u16string& name : services.files.findEntries(textInBuffer(searchPattern))) {
            // Saved data is told by the entry's own name: the folders above it may say "rms_" too.
            const bool savedData =
                name.find(savedDataMark) != std::u16string::npos && !name.ends_with(unfinishedWriteEnding);
            PathBuffer entry{};
            if ((state.keepSavedData == 0 || !savedData) &&
                buildPath(entry, state, {gameFolderBelowInstallFolder, u"\\", name})) {
                services.files.deleteFile(textInBuffer(entry));
            }
        }
        // Only an empty folder goes, so an entry skipped for its too long path keeps the folder as well.
        if (state.keepSavedData == 0) {
            services.files.removeDirectory(textInBuffer(gameFolder));
        }
    }
    services.registry.deleteKey(RegistryRootKey::LocalMachine, registryKey);
}
