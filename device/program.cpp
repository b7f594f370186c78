#include "device/program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/program_paths.h"
#include "device/resource_archive.h"
#include "messages/system_messages.h"
#include "platform/message_box.h"
#include "platform/output_redirection.h"
#include "platform/single_instance.h"
#include "platform/system_status.h"
#include "platform/ui_language.h"
#include "platform/window_system.h"
#include "runtime/debug.h"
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

// One sentence for the person who started the program: what is wrong with which file.
std::string archiveFaultSentence(const ArchiveCheck& check) {
    const std::string file = std::string("the game's data file ") + archivePath;
    switch (check.fault) {
        case ArchiveFault::None:
            break;
        case ArchiveFault::NotFound:
            return std::string("the game's data file \"") + kArchiveName + "\" was not found beside the program (" +
                   archivePath + "); put it there and start the program again";
        case ArchiveFault::NotReadable:
            return file + " cannot be read (" + check.reason + ")";
        case ArchiveFault::Folder:
            return file + " is a folder; put the game's " + kArchiveName + " in its place";
        case ArchiveFault::Empty:
            return file + " is empty; copy the game's " + kArchiveName + " there again";
        case ArchiveFault::CutShort:
            if (check.promisedBytes == 0) {
                return file + " is cut short: it ends inside its index, after " + std::to_string(check.fileBytes) +
                       " bytes; copy the whole file there again";
            }
            return file + " is cut short: its index promises " + std::to_string(check.promisedBytes) +
                   " bytes, but it holds " + std::to_string(check.fileBytes) + "; copy the whole file there again";
        case ArchiveFault::NotAnArchive:
            return file + " is not the game's resource archive; put the game's " + kArchiveName + " in its place";
    }
    return {};
}

// Where the notice below goes while the program runs: the terminal's stream of tellUser. Until the
// shell has started, the notice waits: a program that cannot start says only why it cannot.
std::FILE* damagedDataNoticeStream = nullptr;
bool damagedDataNoticeHeld = true;
bool damagedDataNoticeWaiting = false;

// The run's first report of damaged data in the archive, told in one sentence; the details of this
// and every later report are in "stdout.txt".
void noticeDamagedArchive() {
    if (damagedDataNoticeHeld) {
        damagedDataNoticeWaiting = true;
        return;
    }
    if (damagedDataNoticeStream == nullptr) {
        return;
    }
    std::fprintf(damagedDataNoticeStream,
                 "tidewatch: the game's data file %s is damaged: the game goes on without what it cannot read, "
                 "which %s%s names\n",
                 archivePath, programFolder, kOutputFileName);
    std::fflush(damagedDataNoticeStream);
}

// The notice is installed for the shell's start and run, and taken away when runProgram returns.
class DamagedArchiveNotice {
public:
    explicit DamagedArchiveNotice(std::FILE* stream) {
        damagedDataNoticeStream = stream;
        damagedDataNoticeHeld = true;
        damagedDataNoticeWaiting = false;
        m_previous = setDamagedDataNotice(noticeDamagedArchive);
    }
    ~DamagedArchiveNotice() {
        setDamagedDataNotice(m_previous);
        damagedDataNoticeStream = nullptr;
    }
    DamagedArchiveNotice(const DamagedArchiveNotice&) = delete;
    DamagedArchiveNotice& operator=(const DamagedArchiveNotice&) = delete;

    // The shell has started: a report met on the way is told now, a later one when it comes.
    void release() {
        damagedDataNoticeHeld = false;
        if (damagedDataNoticeWaiting) {
            noticeDamagedArchive();
        }
    }

private:
    DamagedDataNotice m_previous = nullptr;
};

// Where a failed save is told while runProgram runs (the terminal's stream of tellUser), and whether
// this run has told one.
std::FILE* failedSaveNoticeStream = nullptr;
bool failedSaveNoticed = false;

class FailedSaveNotice {
public:
    explicit FailedSaveNotice(std::FILE* stream) {
        failedSaveNoticeStream = stream;
        failedSaveNoticed = false;
    }
    ~FailedSaveNotice() { failedSaveNoticeStream = nullptr; }
    FailedSaveNotice(const FailedSaveNotice&) = delete;
    FailedSaveNotice& operator=(const FailedSaveNotice&) = delete;
};

}  // namespace

void noticeFailedSave() {
    if (failedSaveNoticeStream == nullptr || failedSaveNoticed) {
        return;
    }
    failedSaveNoticed = true;
    std::fprintf(failedSaveNoticeStream,
                 "tidewatch: the game could not be saved: its files in %s cannot be written; it goes on and tries "
                 "again at its next save; %s%s says what failed\n",
                 recordStoreFolder, programFolder, kOutputFileName);
    std::fflush(failedSaveNoticeStream);
}

int runProgram(const ProgramServices& services) {
    WindowSystem& windows = *services.shell.windows;

    // Before any file of ours is touched, so that a second start leaves the running copy's alone.
    if (!services.instanceLock->acquire()) {
        const WindowHandle running = windows.findWindow(u"", kWindowTitleUtf16);
        if (running != nullptr && windows.setForegroundWindow(running)) {
            tellUser(services, false, "the game is already running; its window was brought to the front");
        } else {
            tellUser(services, false,
                     "the game is already running; its window could not be brought to the front from here "
                     "(no display, or not the one it runs on)");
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

    if (const ArchiveCheck archive = checkArchiveFile(archivePath); archive.fault != ArchiveFault::None) {
        tellUser(services, true, archiveFaultSentence(archive));
        return kCannotStart;
    }

    // Nothing known about the memory means nothing says it is short.
    const std::optional<uint64_t> available = services.shell.memory->availablePhysicalBytes();
    if (available && *available < kRequiredPhysicalMemory) {
        services.messageBoxes->show(nullptr, getSystemMessage(SysMessageNotEnoughMemory), kMessageBoxCaption,
                                    MessageBoxOk | MessageBoxIconExclamation);
        return 0;
    }

    // From here on the archive is the runtime's and the game's to read: data they cannot use is said
    // once on the terminal.
    DamagedArchiveNotice notice(services.output->userErrors());
    FailedSaveNotice failedSaveNotice(services.output->userErrors());
    AppShell shell(services.shell, services.layout);
    shell.m_stackBase = &shell;
    if (!shell.init(services.objectHeapSize, services.bufferHeapSize)) {
        shell.close();
        if (shell.noDisplay()) {
            const char* display = std::getenv("DISPLAY");
            tellUser(services, false,
                     std::string("no display could be opened (") +
                         (display != nullptr && display[0] != '\0' ? "DISPLAY is \"" + std::string(display) + "\""
                                                                     : std::string("DISPLAY is not set")) +
                         "); start the game on a desktop, or choose one of SDL's video drivers with SDL_VIDEODRIVER");
        } else if (const std::string damage = firstDamagedDataReport(); !damage.empty()) {
            // Damaged data met on the way is what stopped the start: the data file and the fault.
            tellUser(services, false,
                     std::string("the game's data file ") + archivePath +
                         " is damaged and the game cannot start on it: " + damage + "; the details are in " +
                         outputPath);
        } else {
            tellUser(services, false, "the game could not start; the reason is in " + outputPath);
        }
        return kCannotStart;
    }
    notice.release();
    if (WindowHandle inputPanelButton = windows.findWindow(kInputPanelButtonClass, u"")) {
        windows.showWindow(inputPanelButton, ShowWindowHide);
    }
    shell.run();
    return 0;
}
