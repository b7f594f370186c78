#include "device/program.h"

#include <cstdio>
#include <string>

#include "device/program_paths.h"
#include "messages/system_messages.h"
#include "platform/message_box.h"
#include "platform/output_redirection.h"
#include "platform/single_instance.h"
#include "platform/system_status.h"
#include "platform/ui_language.h"
#include "platform/window_system.h"
#include "runtime/object_manager.h"

namespace {

constexpr int kCannotStart = 1;

// A message for the person who started the program: on the terminal, and in "stdout.txt" once
// standard output goes there.
void tellUser(const ProgramServices& services, bool alsoToOutput, const std::string& text) {
    std::fprintf(services.output->userErrors(), "tidewatch: %s\n", text.c_str());
    std::fflush(services.output->userErrors());
    if (alsoToOutput) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
}

bool archiveIsReadable() {
    std::FILE* archive = std::fopen(archivePath, "rb");
    if (archive == nullptr) {
        return false;
    }
    std::fclose(archive);
    return true;
}

}  // namespace

int runProgram(const ProgramServices& services) {
    WindowSystem& windows = *services.shell.windows;

    // Before any file of ours is touched, so that a second start leaves the running copy's alone.
    if (!services.instanceLock->acquire()) {
        if (WindowHandle running = windows.findWindow(u"", kWindowTitleUtf16)) {
            windows.setForegroundWindow(running);
        }
        return 0;
    }

    switch (initProgramPaths(*services.modulePath)) {
        case ProgramPathsResult::Filled:
            break;
        case ProgramPathsResult::Unknown:
            tellUser(services, false, "the program's own path cannot be read");
            return kCannotStart;
        case ProgramPathsResult::TooLong:
            tellUser(services, false,
                     "the program's folder path is too long; move the program to a folder whose path has at most " +
                         std::to_string(kPathCapacity - sizeof kArchiveName) + " bytes");
            return kCannotStart;
    }

    const std::string outputPath = std::string(programFolder) + kOutputFileName;
    const bool redirected = services.output->begin(outputPath);
    std::printf("game started\n");
    std::fflush(stdout);
    if (!redirected) {
        tellUser(services, false, "cannot write " + outputPath + "; the log stays on the terminal");
    }
    installOutOfMemoryHandler();

    loadSystemMessages(services.language->userDefaultLanguageId() & 0x3FF);

    if (!archiveIsReadable()) {
        tellUser(services, true,
                 std::string("the game's data file \"") + kArchiveName + "\" was not found beside the program (" +
                     archivePath + "); put it there and start the program again");
        return kCannotStart;
    }

    // Nothing known about the memory means nothing says it is short.
    const std::optional<uint64_t> available = services.shell.memory->availablePhysicalBytes();
    if (available && *available < kRequiredPhysicalMemory) {
        services.messageBoxes->show(nullptr, getSystemMessage(SysMessageNotEnoughMemory), kMessageBoxCaption,
                                    MessageBoxOk | MessageBoxIconExclamation);
        return 0;
    }

    AppShell shell(services.shell, services.layout);
    shell.m_stackBase = &shell;
    if (!shell.init(services.objectHeapSize, services.bufferHeapSize)) {
        shell.close();
        tellUser(services, false, "the game could not start; the reason is in " + outputPath);
        return kCannotStart;
    }
    if (WindowHandle inputPanelButton = windows.findWindow(kInputPanelButtonClass, u"")) {
        windows.showWindow(inputPanelButton, ShowWindowHide);
    }
    shell.run();
    return 0;
}
