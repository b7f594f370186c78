// What the setup library does for the package installer: after installation it offers to start
// the game; before removal it asks whether to keep the saved data; after removal it deletes the
// game's files (all, or all but the saved data), its folder when nothing is kept, and its registry
// key. The exported hooks (setup_library.h) call these with the Linux services; tests call them
// with fakes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/ui_language.h"

// The device's path limit, terminator included.
inline constexpr size_t InstallerPathUnits = 260;

// The library's process-wide data, all zero when the library is loaded. The chosen language's
// messages live with the system-message table.
struct InstallerState {
    char16_t installFolder[InstallerPathUnits];
    // Whether installFolder is the folder Uninstall_Init asked about: without it, Uninstall_Exit
    // knows neither the folder nor the user's answer, and deletes nothing.
    bool uninstallFolderStored;
    int32_t keepSavedData;
};

struct SetupServices {
    UserInterfaceLanguage& language;
    MessageBoxes& messageBoxes;
    ProcessLauncher& processes;
    FileSystem& files;
    Registry& registry;
};

// Install_Exit: the launch offer.
void offerLaunch(InstallerState& state, SetupServices& services, WindowHandle parent, const char16_t* installFolder);

// Uninstall_Init: the keep-the-saved-data question, asked only when the game folder holds entries.
void askKeepSavedData(InstallerState& state, SetupServices& services, WindowHandle parent,
                      const char16_t* installFolder);

// Uninstall_Exit: deletes the game's files, its folder and its registry key.
void removeGameFiles(InstallerState& state, SetupServices& services);
