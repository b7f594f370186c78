// The program's start in its order and one headless run of the real main loop with the test MIDlet.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/connections.h"
#include "device/desktop_view.h"
#include "device/midlet.h"
#include "device/program.h"
#include "device/program_paths.h"
#include "messages/system_messages.h"
#include "platform/browser_launcher.h"
#include "platform/message_box.h"
#include "platform/output_redirection.h"
#include "platform/single_instance.h"
#include "platform/system_status.h"
#include "platform/ui_language.h"
#include "platform/utf16_text.h"
#include "platform/wave_out.h"
#include "runtime/string.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/device_host.h"

namespace {

using Calls = std::vector<std::string>;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Root reads and writes every file whatever its mode. For as long as this lives, the thread gives up
// the two capabilities that allow it (a process that is not root has nothing to give up).
class FileModesEnforced {
public:
    // Leaves m_dropped false when the process is not root or the present capabilities cannot be
    // read; the destructor then has nothing to put back and the file modes stand as they are.
    FileModesEnforced() {
        if (geteuid() != 0 || syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        // Version 3 of the call spreads the capability bits over two 32-bit words, hence two
        // elements. Working on a copy keeps m_saved as it was read, for the destructor.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            // Capability n sits in word n / 32 at bit n % 32: CAP_DAC_OVERRIDE is 1 and
            // CAP_DAC_READ_SEARCH is 2, so both clear a bit of word 0. The permitted set is left
            // alone, which is what allows the destructor to raise them again.
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        }
        // A refused capset leaves the process reading past file modes, so a caller has to probe
        // the file and cannot rely on this object alone.
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~FileModesEnforced() {
        if (m_dropped) {
            syscall(SYS_capset, &m_header, m_saved);
        }
    }
    // A copy would restore the capabilities a second time, perhaps while the first object still
    // needs them dropped.
    FileModesEnforced(const FileModesEnforced&) = delete;
    FileModesEnforced& operator=(const FileModesEnforced&) = delete;

private:
    // The 0 is the process id, which stands for the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// Standard error of the test process sent to a file for a while, as a terminal would receive it.
class CapturedStandardError {
public:
    // Takes descriptor 2 itself and not just the stream, so text written straight to the
    // descriptor is caught too. O_TRUNC starts the file afresh, which lets a loop reuse one file
    // name for its cases.
    explicit CapturedStandardError(std::string path) : m_path(std::move(path)) {
        // Text still buffered from before belongs to the old destination and has to leave before
        // the descriptor changes.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        // Appended wherever the writer's offset is, as a terminal shows it: the program keeps a copy of
        // the standard error it started with, which may be an earlier capture's.
        const int file = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        // Descriptor 2 now refers to the file by itself, so the descriptor that open returned is
        // not needed any more.
        dup2(file, STDERR_FILENO);
        close(file);
    }
    // Covers a test body that leaves early, for example through an ASSERT, before it calls stop().
    ~CapturedStandardError() { stop(); }
    void stop() {
        // stop() sets m_saved to -1, so the destructor's call after an explicit one does nothing.
        if (m_saved >= 0) {
            // Flushed while descriptor 2 is still the file, or the last words of the capture would
            // come out on the real standard error.
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }

private:
    std::string m_path;
    int m_saved = -1;
};

class ProgramTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A small valid archive lets a start get past the data file check; the archive test puts
        // its own broken files in its place.
        m_folder.write("data.bar", minimalArchive());
    }

    // Built anew for a run from the members as they are then, so a test may swap m_fakeOutput or
    // m_modulePath up to the call of run(). The pointers refer to fixture members, which have to
    // outlive the program's run.
    ProgramServices services() {
        ProgramServices services{};
        services.instanceLock = &m_lock;
        services.modulePath = &m_modulePath;
        // The two branches have different class types, so one is cast to the common base to give
        // the conditional a single type.
        services.output = m_fakeOutput ? static_cast<OutputRedirection*>(&m_fakeRedirection) : &m_output;
        services.language = &m_language;
        services.messageBoxes = &m_boxes;
        services.shell = m_fakes.services();
        services.layout = DesktopLayout::Turned;
        services.objectHeapSize = kDeviceTestObjectHeapSize;
        services.bufferHeapSize = kDeviceTestBufferHeapSize;
        return services;
    }

    // The program's status; a quit request that ended the process gives its status too.
    int run() {
        int status = -1;
        try {
            status = runProgram(services());
        } catch (const ProcessEnded& ended) {
            // A quit does not come back through runProgram's return value here: it arrives as a
            // ProcessEnded exception carrying the status, and the flag lets a test tell the two
            // ways out apart.
            m_processEnded = true;
            status = ended.status;
        }
        // Reached after either way out, because the tests go on to read "stdout.txt" and to write
        // to the standard streams themselves.
        m_output.end();
        return status;
    }

    // Declared before m_lock and m_modulePath, whose initialisers call m_folder.file(); members
    // are initialised in the order of declaration.
    TemporaryProgramFolder m_folder;
    FileSingleInstanceLock m_lock{m_folder.file("tidewatch.lock")};
    // The full path of the program file, name included. The folder that the other paths are built
    // from is what remains without "tidewatch".
    FakeModulePath m_modulePath{*utf16FromUtf8(m_folder.file("tidewatch"))};
    StandardStreamRedirection m_output;
    FakeOutputRedirection m_fakeRedirection;
    // False uses the real redirection, whose result is read back from "stdout.txt". True is for a
    // start that has no usable folder for a log, where the text is taken from the fake.
    bool m_fakeOutput = false;
    FakeUserInterfaceLanguage m_language{EnglishUnitedStates};
    FakeMessageBoxes m_boxes{{}};
    // run() sets this but does not clear it, so it tells of one run per test.
    bool m_processEnded = false;
};

TEST_F(ProgramTest, MemoryCheckPassesFromExactlyTenMegabytes) {
    struct Case {
        std::optional<uint64_t> available;
        bool starts;
    };
    // 0xA00000 is 10 * 1024 * 1024 = 10485760 bytes, the smallest amount that starts; 0x9FFFFF is
    // one byte less and is refused. An amount the system cannot tell counts as enough.
    const Case cases[] = {{0xA00000, true}, {0x9FFFFF, false}, {0, false}, {std::nullopt, true}};
    for (const Case& c : cases) {
        const std::string label = c.available ? std::to_string(*c.available) : "unknown";
        m_fakes.memory = FakeMemoryStatus(c.available, c.available);
        m_boxes = FakeMessageBoxes({});
        // The script is shared by the runs, so it is replaced per case; otherwise the "startApp"
        // of the first case would still be in calls when a refused case expects none.
        testGame() = TestGameScript{};
        testGame().frames = 0;
        // A refusal gives status 0 as well, so the status cannot tell the cases apart; the message
        // box and the game's calls do.
        EXPECT_EQ(run(), 0) << label;
        const std::string log = m_folder.read("stdout.txt");
        EXPECT_TRUE(contains(log, "game started\n")) << label;
        if (c.starts) {
            EXPECT_TRUE(m_boxes.asked().empty()) << label;
            EXPECT_EQ(testGame().calls.front(), "startApp") << label;
            EXPECT_TRUE(contains(log, "Application::close")) << label;
        } else {
            // ASSERT and not EXPECT, because the next check reads element 0.
            ASSERT_EQ(m_boxes.asked().size(), 1u) << label;
            EXPECT_EQ(m_boxes.asked()[0], (AskedMessageBox{nullptr, getSystemMessage(SysMessageNotEnoughMemory),
                                                           u"Tidewatch", MessageBoxOk | MessageBoxIconExclamation}))
                << label;
            EXPECT_TRUE(testGame().calls.empty()) << label;
            // The refusal has to come before the heaps are made and before SDL's video starts; the
            // log and SDL's state show that neither happened.
            EXPECT_FALSE(contains(log, "new MemoryManagers")) << label;
            EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << label;
        }
    }
}

TEST_F(ProgramTest, SecondStartRaisesTheRunningWindowSaysSoAndTouchesNothing) {
    // A second lock object on the same file plays the running copy. It is held to the end of the
    // test, so both cases find the game running.
    FileSingleInstanceLock runningCopy(m_folder.file("tidewatch.lock"));
    ASSERT_TRUE(runningCopy.acquire());
    // Stands for the log the running copy is writing. A second start that opened its own log
    // before checking the lock would truncate it.
    m_folder.write("stdout.txt", "the running copy's log\n");
    struct Case {
        const char* name;
        bool windowFound;
        std::string sentence;
    };
    const Case cases[] = {
        {"the window is found", true, "the game is already running; its window was brought to the front"},
        {"no display", false,
         "the game is already running; its window could not be brought to the front from here (no display, or not "
         "the one it runs on)"},
    };
    for (const Case& c : cases) {
        // A fresh window system per case, so that neither the window nor the list of raised
        // windows carries over into the case without one.
        m_fakes.windows = FakeWindowSystem();
        const WindowHandle running =
            c.windowFound ? m_fakes.windows.addWindow(u"QuorvexGame", u"Quorvex - Tidewatch") : nullptr;
        CapturedStandardError terminal(m_folder.file("terminal.txt"));
        // Finding the game already running is no failure: the status is 0 whether or not the
        // window could be raised.
        EXPECT_EQ(run(), 0) << c.name;
        terminal.stop();
        // The whole text is compared, so a further line on the terminal fails the test too.
        EXPECT_EQ(m_folder.read("terminal.txt"), "tidewatch: " + c.sentence + "\n") << c.name;
        EXPECT_EQ(m_folder.read("stdout.txt"), "the running copy's log\n") << c.name;
        EXPECT_EQ(m_fakes.windows.m_raised,
                  c.windowFound ? std::vector<WindowHandle>{running} : std::vector<WindowHandle>{})
            << c.name;
        EXPECT_TRUE(testGame().calls.empty()) << c.name;
        EXPECT_TRUE(m_boxes.asked().empty()) << c.name;
    }
}

TEST_F(ProgramTest, AProgramPathThatDoesNotFitIsRefused) {
    // With no usable folder there is no "stdout.txt" to read, so the fake collects the message for
    // the user.
    m_fakeOutput = true;
    // The folder is 1 + 300 + 1 = 302 bytes long, well over the 247 that still fit, as the next
    // test works out.
    m_modulePath = FakeModulePath(u"/" + std::u16string(300, u'a') + u"/tidewatch");
    EXPECT_NE(run(), 0);
    EXPECT_TRUE(contains(m_fakeRedirection.userErrorText(), "folder path is too long")) << m_fakeRedirection.userErrorText();
    EXPECT_EQ(m_fakeRedirection.m_filePath, "");
    EXPECT_TRUE(testGame().calls.empty());
}

// initProgramPaths fills shared buffers: the folder goes to programFolder, recordStoreFolder and
// modulePath, and archivePath gets "data.bar" added. The file name of the program is dropped and
// the slash before it is kept.
TEST(ProgramPaths, FolderArchiveAndRecordStoreFolderWithinTheirBuffers) {
    struct Case {
        std::u16string programFile;
        ProgramPathsResult result;
        std::string folder;
    };
    const std::string longest = "/" + std::string(245, 'f') + "/";  // 247 bytes: with "data.bar" and its zero, 256
    // The limit counts UTF-8 bytes, so the accented letter takes two of them, C3 A9, though it is
    // one UTF-16 unit. The last case is one byte longer than the longest that fits: 248 for the
    // folder, 8 for "data.bar" and 1 for the zero make 257.
    const Case cases[] = {
        {u"/opt/tidewatch/tidewatch", ProgramPathsResult::Filled, "/opt/tidewatch/"},
        {u"/home/jos\u00e9/tidewatch", ProgramPathsResult::Filled, "/home/jos\xc3\xa9/"},
        {*utf16FromUtf8(longest + "tidewatch"), ProgramPathsResult::Filled, longest},
        {*utf16FromUtf8("/" + std::string(246, 'f') + "/tidewatch"), ProgramPathsResult::TooLong, ""},
    };
    for (const Case& c : cases) {
        FakeModulePath source(c.programFile);
        EXPECT_EQ(initProgramPaths(source), c.result) << c.folder;
        // The refused path comes right after one that filled the buffers, so finding them empty
        // shows that a refusal clears them and does not leave the former folder behind.
        EXPECT_EQ(std::string(programFolder), c.folder);
        EXPECT_EQ(std::string(recordStoreFolder), c.folder);
        EXPECT_EQ(std::string(archivePath), c.folder.empty() ? "" : c.folder + "data.bar");
        EXPECT_EQ(std::u16string(modulePath), c.folder.empty() ? u"" : *utf16FromUtf8(c.folder));
    }
}

TEST_F(ProgramTest, AnUnusableDataArchiveIsNamedInOneSentenceAndTheProgramFails) {
    const std::string archive = minimalArchive();
    ASSERT_GT(archive.size(), 20u);  // an index of 25 bytes and an entry after it
    const std::string path = m_folder.file("data.bar");
    struct Case {
        const char* name;
        // Runs when "data.bar" has just been removed, so "missing" has nothing to do and the
        // others create what they need.
        std::function<void()> prepare;
        std::string sentence;
    };
    const Case cases[] = {
        {"missing", [] {},
         "the game's data file \"data.bar\" was not found beside the program (" + path +
             "); put it there and start the program again"},
        {"unreadable",
         [&] {
             m_folder.write("data.bar", archive);
             chmod(path.c_str(), 0);
         },
         "the game's data file " + path + " cannot be read (Permission denied)"},
        {"a folder", [&] { mkdir(path.c_str(), 0755); },
         "the game's data file " + path + " is a folder; put the game's data.bar in its place"},
        {"empty", [&] { m_folder.write("data.bar", ""); },
         "the game's data file " + path + " is empty; copy the game's data.bar there again"},
        {"cut inside the index", [&] { m_folder.write("data.bar", archive.substr(0, 10)); },
         "the game's data file " + path +
             " is cut short: it ends inside its index, after 10 bytes; copy the whole file there again"},
        {"cut inside an entry", [&] { m_folder.write("data.bar", archive.substr(0, archive.size() - 1)); },
         "the game's data file " + path + " is cut short: its index promises " + std::to_string(archive.size()) +
             " bytes, but it holds " + std::to_string(archive.size() - 1) + "; copy the whole file there again"},
        {"not an archive", [&] { m_folder.write("data.bar", "<!DOCTYPE html>\n<html><body>Download</body></html>\n"); },
         "the game's data file " + path + " is not the game's resource archive; put the game's data.bar in its place"},
    };
    // A case that cannot be set up in this process is noted here and reported after the loop, so
    // the remaining cases still run.
    std::vector<std::string> notRun;
    for (const Case& c : cases) {
        // remove_all copes with whatever the case before left, be it a file or a folder. Deleting
        // a file depends on its folder's permissions, so mode 0 does not hinder it.
        std::filesystem::remove_all(path);
        c.prepare();
        // Root reads a file whatever its mode unless it gives up that capability for a while.
        FileModesEnforced enforced;
        if (std::string(c.name) == "unreadable") {
            // Not access(): for root it answers with every capability the process could take back.
            const int probe = open(path.c_str(), O_RDONLY);
            // The file opened in spite of mode 0, so the program would read it as well and the
            // expected sentence could not appear.
            if (probe >= 0) {
                close(probe);
                notRun.push_back(c.name);
                continue;
            }
        }
        CapturedStandardError terminal(m_folder.file("terminal.txt"));
        const int status = run();
        terminal.stop();
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(m_folder.read("terminal.txt"), "tidewatch: " + c.sentence + "\n") << c.name;
        // The same sentence goes to both places, but the log has it without the "tidewatch: " in
        // front. The exact comparison also shows that the start went no further after it.
        EXPECT_EQ(m_folder.read("stdout.txt"), "game started\n" + c.sentence + "\n") << c.name;
        // The archive is checked before SDL's video is started, so no window flashes up for a
        // start that cannot succeed.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.name;
        EXPECT_TRUE(testGame().calls.empty()) << c.name;
    }
    // Skipping only now keeps the results of the cases that did run; a failed expectation among
    // them still fails the test.
    if (!notRun.empty()) {
        GTEST_SKIP() << "not run: " << notRun.front()
                     << " (this process reads every file whatever its mode: it runs as root and could not give up "
                        "CAP_DAC_OVERRIDE)";
    }
}

TEST_F(ProgramTest, AVideoThatCannotStartEndsWithAFailure) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    CapturedStandardError terminal(m_folder.file("terminal.txt"));
    const int status = run();
    terminal.stop();
    // Put back straight after the run and before the checks, since the environment belongs to the
    // whole test process and later tests need the dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_NE(status, 0);
    // The terminal gets a short sentence with the log's full path, while SDL's own reason stands
    // in the log.
    EXPECT_TRUE(contains(m_folder.read("terminal.txt"), "the game could not start; the reason is in " +
                                                            m_folder.file("stdout.txt")));
    EXPECT_TRUE(contains(m_folder.read("stdout.txt"), "SDL_Init failed: "));
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ProgramTest, WithoutADisplayTheProgramSaysSoInsteadOfDrawingOnTheTerminal) {
    // Left to itself, SDL would fall back to its text-mode driver here and draw into "stdout.txt".
    struct Case {
        std::optional<std::string> display;
        std::string named;
    };
    // An unset DISPLAY and one naming a display that cannot be opened fail alike in SDL, but the
    // sentence must tell the player which of the two it was.
    const Case cases[] = {{std::nullopt, "DISPLAY is not set"}, {":9999", "DISPLAY is \":9999\""}};
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        // The tests otherwise run with the dummy driver, which needs no display; without the
        // variable SDL has to choose a driver by itself.
        environment.set("SDL_VIDEODRIVER", std::nullopt);
        environment.set("DISPLAY", c.display);
        testGame().frames = 1;  // should the game start after all, it ends at once
        CapturedStandardError terminal(m_folder.file("terminal.txt"));
        const int status = run();
        terminal.stop();
        // Whatever the program does to keep SDL off the text-mode driver, the variable must be
        // unset again afterwards.
        EXPECT_EQ(getenv("SDL_VIDEODRIVER"), nullptr) << c.named;
        EXPECT_EQ(status, 1) << c.named;
        EXPECT_EQ(m_folder.read("terminal.txt"),
                  "tidewatch: no display could be opened (" + c.named +
                      "); start the game on a desktop, or choose one of SDL's video drivers with SDL_VIDEODRIVER\n");
        const std::string log = m_folder.read("stdout.txt");
        EXPECT_TRUE(contains(log, "SDL_Init failed: ")) << log;
        // 0x1B is the escape character that begins terminal control sequences; one in the log
        // would mean that a text-mode driver had drawn there.
        EXPECT_EQ(log.find('\x1B'), std::string::npos) << log;
        EXPECT_TRUE(testGame().calls.empty()) << c.named;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.named;
        EXPECT_EQ(Application::getInstance(), nullptr) << c.named;
    }
}

TEST_F(ProgramTest, HeadlessRunOfTheMainLoop) {
    m_fakes.useSdlKeys = true;
    // A window of the platform that the game has to hide while it runs; the check of m_shown below
    // expects exactly one request, to hide it.
    const WindowHandle inputButton = m_fakes.windows.addWindow(u"MS_SIPBUTTON", u"");
    TestGameScript& game = testGame();
    game.frames = 6;
    int wrongPixels = 0;
    // Input queued before frame N is seen after "paint N": the tap of frame 2 follows "paint 2" in
    // the list of calls.
    game.beforeFrame = [&](int frame) {
        AppShell* shell = AppShell::getInstance();
        // The window shows the last frame painted, turned upright.
        for (int y = 0; y < 480 && frame > 1; y += 7) {
            for (int x = 0; x < 800; x += 5) {
                // The window is 800 by 480 and the game's screen 480 by 800, so window point (x,
                // y) shows game point (479 - y, x): the window's top left corner is (479, 0) of
                // the game. The steps of 7 and 5 sample 69 * 160 = 11040 points and not the full
                // 384000.
                if (surfacePixel(shell->m_videoSurface, x, y) != testPixel(frame - 1, 479 - y, x)) {
                    ++wrongPixels;
                }
            }
        }
        switch (frame) {
            case 2:
                // By the same turn, window point (100, 50) reaches the game as (479 - 50, 100) =
                // (429, 100).
                ScriptedInput::tap(100, 50);
                break;
            case 3:
                // Both events are queued at once, yet the game gets them on either side of "paint
                // 4": one key event is handed over per frame, so a quick press is not lost on a
                // game that looks at its keys once a frame.
                ScriptedInput::key(SDLK_RETURN, true);
                ScriptedInput::key(SDLK_RETURN, false);
                break;
            case 4:
                // The button mask marks this as a drag and not a plain move; (120, 60) becomes
                // (419, 120).
                ScriptedInput::move(120, 60, SDL_BUTTON(SDL_BUTTON_LEFT));
                break;
            case 5:
                ScriptedInput::key(SDLK_F1, true);
                break;
            default:
                break;
        }
    };
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(m_processEnded);
    EXPECT_EQ(wrongPixels, 0);
    // The order is part of the check, down to the end: when the game ends by its own frame count,
    // "destroyApp 1" is noted twice, while the quit in the next test gives it once.
    EXPECT_EQ(game.calls, (Calls{"startApp", "paint 1", "paint 2", "pointerPressed 429 100", "pointerReleased 429 100",
                                 "paint 3", "keyPressed -5", "paint 4", "keyReleased -5", "paint 5",
                                 // The key typed after the drag is read first: keys go ahead of SDL's other events.
                                 "keyPressed -6", "paint 6", "pointerDragged 419 120", "destroyApp 1", "destroyApp 1"}));
    EXPECT_EQ(m_fakes.windows.m_shown, (std::vector<ShownWindow>{{inputButton, ShowWindowHide}}));
    const std::string log = m_folder.read("stdout.txt");
    // rfind with position 0 can match nowhere but at the start, so this asks whether the log
    // begins with the line.
    EXPECT_EQ(log.rfind("game started\n", 0), 0u) << log;
    EXPECT_TRUE(contains(log, "Application::startApp\n"));
    EXPECT_TRUE(contains(log, "Application::close\nApplication::destoryMIDlet\n"));
    EXPECT_EQ(Application::getInstance(), nullptr);
    EXPECT_EQ(AppShell::getInstance(), nullptr);
}

TEST_F(ProgramTest, QuitClosesTheGameAndEndsTheProcess) {
    TestGameScript& game = testGame();
    game.beforeFrame = [](int frame) {
        if (frame == 2) {
            ScriptedInput::quit();
        }
    };
    EXPECT_EQ(run(), 0);
    // Unlike the run that ends with the game, a quit leaves through the request to end the
    // process; the status 0 above comes from that request.
    EXPECT_TRUE(m_processEnded);
    EXPECT_EQ(game.calls, (Calls{"startApp", "paint 1", "paint 2", "destroyApp 1"}));
    EXPECT_TRUE(contains(m_folder.read("stdout.txt"), "Application::close\n"));
    EXPECT_EQ(Application::getInstance(), nullptr);
}

// The end of the process as the program meets it, in a child process of its own: the program runs
// with a sound playing and is ended one way or another, and the child's exit status is what a
// player's shell would see. The sound output's thread must be stopped before the process's statics
// go, or the end aborts.
TEST_F(ProgramTest, TheProcessEndsWithStatusZeroWhileASoundPlays) {
    // The ways out that have to give status 0: through the window, the game, a platform request,
    // or the loss of the window or of the display.
    enum class Ending { WindowClosed, GameEndsItself, PlatformRequest, WindowDestroyed, DisplayLost };
    struct Case {
        const char* name;
        SoundOutputChoice output;
        const char* outputName;
        Ending ending;
    };
    const Case cases[] = {
        {"the window closed, no audio device", SoundOutputChoice::Null, "null", Ending::WindowClosed},
        {"the window closed, an audio device", SoundOutputChoice::Automatic, "sdl", Ending::WindowClosed},
        {"the game ended itself, no audio device", SoundOutputChoice::Null, "null", Ending::GameEndsItself},
        {"a platform request, no audio device", SoundOutputChoice::Null, "null", Ending::PlatformRequest},
        {"the window destroyed by another program, an audio device", SoundOutputChoice::Automatic, "sdl",
         Ending::WindowDestroyed},
        {"the display's connection lost, an audio device", SoundOutputChoice::Automatic, "sdl", Ending::DisplayLost},
    };
    // What the child reports when it could not get as far as the ending.
    constexpr int kNoSound = 90;
    // These codes stay clear of 0, the wanted status, and of 1, which a failed start gives, so the
    // parent can tell how far the child came.
    constexpr int kWrongOutput = 91;
    constexpr int kSoundNeverPlayed = 92;
    constexpr int kStillRunning = 93;
    for (const Case& c : cases) {
        // Nothing of the parent's may be running or locked when it forks.
        shutdownSoundOutput();
        // The child inherits unwritten stream buffers, and its std::exit would write them out a
        // second time.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0) << c.name;
        if (child == 0) {
            // Static because the sound output's thread goes on using the samples and the header
            // after beforeFrame has returned, up to the end of the process.
            static uint8_t silence[8000];
            static WaveHeader header;
            static FakeBrowserLauncher browser(true);
            chooseSoundOutput(c.output);
            setPlatformRequestServices({&browser, endProgramProcess});
            testGame() = TestGameScript{};
            // Just one ending gives the game a frame count. With -1 the others have to be ended by
            // what happens at frame 2.
            testGame().frames = c.ending == Ending::GameEndsItself ? 2 : -1;
            // Capturing c by reference holds, as the child leaves through an exit inside this turn
            // of the loop.
            testGame().beforeFrame = [this, &c](int frame) {
                if (frame == 1) {
                    // Plain PCM with one channel, 8000 samples a second and 8 bits a sample, so
                    // the 8000 bytes of silence last one second.
                    const WaveFormat format{kWaveFormatPcm, 1, 8000, 8000, 1, 8, 0};
                    WaveOutHandle stream = 0;
                    // 8-bit PCM is unsigned with its rest level at 128; the zeros of a static
                    // array would be the lowest level and not silence.
                    std::fill(std::begin(silence), std::end(silence), uint8_t{128});
                    // One block is both the beginning and the end of the loop and is played 1000
                    // times, about 1000 seconds, so the sound is still going when the ending
                    // comes.
                    header = WaveHeader{silence, sizeof silence, 0, 0, kWaveHeaderBeginLoop | kWaveHeaderEndLoop,
                                        1000, nullptr, 0};
                    if (waveOutOpen(&stream, 0, format, [](WaveOutHandle, uint32_t, void*, uintptr_t, uintptr_t) {},
                                    nullptr) != WaveOutResult::Ok ||
                        waveOutPrepareHeader(stream, &header) != WaveOutResult::Ok ||
                        waveOutWrite(stream, &header) != WaveOutResult::Ok) {
                        // _Exit skips the destructors of statics, so the code arrives unchanged
                        // even if that clean-up is what would abort.
                        std::_Exit(kNoSound);
                    }
                    const SoundOutput* running = runningSoundOutput();
                    // An automatic choice that quietly fell back to another output would pass
                    // without having tested the intended thread.
                    if (running == nullptr || std::string(running->name) != c.outputName) {
                        std::_Exit(kWrongOutput);
                    }
                    // The output's own thread plays in real time: wait until it has played some.
                    uint32_t played = 0;
                    // Up to 500 waits of 10 ms, so about five seconds before the sound counts as
                    // never played.
                    for (int wait = 0; wait < 500 && played == 0; ++wait) {
                        usleep(10000);
                        waveOutGetPosition(stream, &played);
                    }
                    if (played == 0) {
                        std::_Exit(kSoundNeverPlayed);
                    }
                } else if (frame == 2 && c.ending == Ending::WindowClosed) {
                    ScriptedInput::quit();
                } else if (frame == 2 && c.ending == Ending::WindowDestroyed) {
                    ScriptedInput::windowDestroyed();
                } else if (frame == 2 && c.ending == Ending::DisplayLost) {
                    // Invokes the callback registered with the window system, as if the connection
                    // had just gone.
                    m_fakes.windows.m_displayLost();
                } else if (frame == 2 && c.ending == Ending::PlatformRequest) {
                    javax_microedition_midlet_MIDlet::platformRequest(nullptr, String::fromCString("http://example.org/"));
                } else if (frame > 3) {
                    // The ending is asked for at frame 2, and frame 3 may still be painted; a
                    // later one means that the request was ignored.
                    std::_Exit(kStillRunning);
                }
            };
            ProgramServices childServices = services();
            // The fixture's own way to end the process throws ProcessEnded for run() to catch.
            // Here the process has to end in earnest, so the real function takes its place.
            childServices.shell.endProcess = endProgramProcess;
            // As the program's entry does: its status is the process's.
            std::exit(runProgram(childServices));
        }
        int status = 0;
        // The child is awaited before the next case begins, since the children share one folder
        // and one "stdout.txt".
        ASSERT_EQ(waitpid(child, &status, 0), child) << c.name;
        // An abort while statics are destroyed shows up here as an end by signal and not as an
        // exit status.
        EXPECT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status);
        // The exit status has a meaning only after a normal exit, so -1 stands in when a signal
        // ended the child.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0)
            << c.name << " (" << kNoSound << ": no sound could be played, " << kWrongOutput
            << ": another output played it, " << kSoundNeverPlayed << ": it never played, " << kStillRunning
            << ": the program did not end)";
        EXPECT_TRUE(contains(m_folder.read("stdout.txt"), "Application::close\n")) << c.name;
    }
}

}  // namespace
