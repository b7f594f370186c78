// The four hooks the device's package installer calls in the setup library, with C linkage. They
// are the library's only exports.
#pragma once

#include <cstdint>

#include "platform/message_box.h"

// The Windows types of the hooks' signatures, in our own spelling: text is 16-bit units (wchar_t
// is 32 bits here), a window is the handle the message boxes take.
typedef WindowHandle HWND;
typedef int32_t BOOL;
typedef uint16_t WORD;
typedef const char16_t* LPCWSTR;

// Every hook answers 0: continue for the two Init hooks, done for the two Exit hooks.
enum InstallInitResult : int32_t { InstallInitContinue = 0 };
enum InstallExitResult : int32_t { InstallExitDone = 0 };
enum UninstallInitResult : int32_t { UninstallInitContinue = 0 };
enum UninstallExitResult : int32_t { UninstallExitDone = 0 };

#define TIDEWATCH_SETUP_EXPORT __attribute__((visibility("default")))

extern "C" {

TIDEWATCH_SETUP_EXPORT InstallInitResult Install_Init(HWND parentWindow, BOOL firstCall, BOOL previouslyInstalled,
                                                      LPCWSTR installFolder) noexcept;

TIDEWATCH_SETUP_EXPORT InstallExitResult Install_Exit(HWND parentWindow, LPCWSTR installFolder, WORD failedFolders,
                                                      WORD failedFiles, WORD failedRegistryKeys,
                                                      WORD failedRegistryValues, WORD failedShortcuts) noexcept;

TIDEWATCH_SETUP_EXPORT UninstallInitResult Uninstall_Init(HWND parentWindow, LPCWSTR installFolder) noexcept;

TIDEWATCH_SETUP_EXPORT UninstallExitResult Uninstall_Exit(HWND parentWindow) noexcept;

}
