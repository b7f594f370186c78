// The program's start, in its order: one copy only, the program's paths, "stdout.txt", the
// language of the system messages, the data archive, the free-memory check, then the shell and its
// main loop. The program's entry builds the desktop's services and calls runProgram.
#pragma once

#include <cstdint>

#include "device/app_shell.h"

class SingleInstanceLock;
class ModulePath;
class OutputRedirection;
class UserInterfaceLanguage;
class MemoryStatus;
class MessageBoxes;

// The game needs this much free physical memory (10 MB).
inline constexpr uint64_t kRequiredPhysicalMemory = 0xA00000;
inline constexpr char16_t kMessageBoxCaption[] = u"Tidewatch";
inline constexpr char kOutputFileName[] = "stdout.txt";

struct ProgramServices {
    SingleInstanceLock* instanceLock;
    ModulePath* modulePath;
    OutputRedirection* output;
    UserInterfaceLanguage* language;
    MessageBoxes* messageBoxes;
    ShellServices shell;
    DesktopLayout layout;
    int32_t objectHeapSize;
    int32_t bufferHeapSize;
};

// A save of the game that could not be stored (the game tells the player on its screen and says why
// in its log): while runProgram runs, the run's first is also said once on the terminal, as damaged
// data is. Outside runProgram nothing is said.
void noticeFailedSave();

// The exit status of the program: 0 after a normal end, a second start or the low-memory message;
// non-zero when the program cannot start (no path, no "data.bar", no video).
int runProgram(const ProgramServices& services);
