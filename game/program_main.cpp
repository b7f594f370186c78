// The program's entry, the one place that knows every layer: it builds the desktop's services,
// registers the game's classes with the class factory, and runs the program.
#include <cstdlib>
#include <cstring>

#include "device/program.h"
#include "game/game.h"
#include "platform/message_box.h"
#include "platform/output_redirection.h"
#include "platform/phone_application.h"
#include "platform/single_instance.h"
#include "platform/system_status.h"
#include "platform/ui_language.h"
#include "platform/wave_out_volume.h"
#include "platform/window_keys.h"
#include "platform/window_system.h"

namespace {

// Outlives main: the quit request ends the process from inside the main loop, and the streams are
// put back (and an empty "stdout.txt" deleted) at exit either way.
StandardStreamRedirection standardStreams;

void restoreStandardStreams() { standardStreams.end(); }

bool settingIsOn(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

int main(int, char**) {
    std::atexit(restoreStandardStreams);

    FileSingleInstanceLock instanceLock(FileSingleInstanceLock::defaultPath());
    ProcModulePath modulePath;
    LocaleUserInterfaceLanguage language;
    ProcMemoryStatus memory;
    // The message box talks to the terminal the program was started from, not to "stdout.txt".
    const char* configuredAnswer = std::getenv("TIDEWATCH_MESSAGE_BOX_ANSWER");
    ConsoleMessageBoxes messageBoxes(configuredAnswer != nullptr ? configuredAnswer : "", nullptr,
                                     standardStreams.userErrors());
    DesktopWindowSystem windows;
    SdlWindowKeyQueue windowKeys;
    DesktopDisplayOrientation orientation;
    ProgramWaveOutVolume waveOutVolume;
    NoPhoneApplication phoneApplication;

    ProgramServices services{};
    services.instanceLock = &instanceLock;
    services.modulePath = &modulePath;
    services.output = &standardStreams;
    services.language = &language;
    services.messageBoxes = &messageBoxes;
    services.shell = {&windows, &windowKeys, &orientation, &waveOutVolume, &phoneApplication, &memory, endProgramProcess};
    services.layout = settingIsOn("TIDEWATCH_PORTRAIT") ? DesktopLayout::Portrait : DesktopLayout::Turned;
    services.objectHeapSize = kObjectHeapSize;
    services.bufferHeapSize = kBufferHeapSize;
    registerGameClasses();
    return runProgram(services);
}
