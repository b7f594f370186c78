#include "installer/setup_library.h"

#include "installer/setup_hooks.h"

namespace {

// Zero at load; carries the folder and the keep-saved-data answer from Uninstall_Init to
// Uninstall_Exit within one load.
InstallerState installerState;

// The Linux services, configured from the environment when a hook runs.
struct LinuxSetupServices {
    LocaleUserInterfaceLanguage language;
    ConsoleMessageBoxes messageBoxes = ConsoleMessageBoxes::fromEnvironment();
    SpawnProcessLauncher processes{DevicePaths::fromEnvironment()};
    HostFileSystem files{DevicePaths::fromEnvironment()};
    FileTreeRegistry registry = FileTreeRegistry::fromEnvironment();
    SetupServices services{language, messageBoxes, processes, files, registry};
};

}  // namespace

InstallInitResult Install_Init(HWND, BOOL, BOOL, LPCWSTR) noexcept { return InstallInitContinue; }

InstallExitResult Install_Exit(HWND parentWindow, LPCWSTR installFolder, WORD, WORD, WORD, WORD, WORD) noexcept {
    LinuxSetupServices platform;
    offerLaunch(installerState, platform.services, parentWindow, installFolder);
    return InstallExitDone;
}

UninstallInitResult Uninstall_Init(HWND parentWindow, LPCWSTR installFolder) noexcept {
    LinuxSetupServices platform;
    askKeepSavedData(installerState, platform.services, parentWindow, installFolder);
    return UninstallInitContinue;
}

UninstallExitResult Uninstall_Exit(HWND) noexcept {
    LinuxSetupServices platform;
    removeGameFiles(installerState, platform.services);
    return UninstallExitDone;
}
