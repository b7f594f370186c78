// The desktop's stand-ins for the system services of the game program.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/output_redirection.h"
#include "platform/phone_application.h"
#include "platform/single_instance.h"
#include "platform/system_status.h"
#include "platform/wave_out.h"
#include "platform/wave_out_volume.h"
#include "platform/window_keys.h"
#include "platform/window_system.h"
#include "tests/support/device_host.h"

namespace {

TEST(SingleInstanceLock, OnlyOneHolderAtATime) {
    TemporaryProgramFolder folder;
    const std::string path = folder.file("tidewatch.lock");
    {
        // Two lock objects on one path stand for two running copies of the program. Asking again
        // through the object that already holds the lock succeeds, while the other object is
        // refused.
        FileSingleInstanceLock first(path);
        FileSingleInstanceLock second(path);
        EXPECT_TRUE(first.acquire());
        EXPECT_TRUE(first.acquire());
        EXPECT_FALSE(second.acquire());
    }
    // A copy that ended, however it ended, leaves no lock behind.
    FileSingleInstanceLock third(path);
    // Both earlier objects are destroyed at the end of the block without an explicit release, and
    // that alone must free the lock.
    EXPECT_TRUE(third.acquire());
    const std::string defaultPath = FileSingleInstanceLock::defaultPath();
    EXPECT_EQ(defaultPath.substr(defaultPath.size() - 5), ".lock");
}

TEST(MemoryStatus, AvailableBytesFromMeminfo) {
    struct Case {
        const char* meminfo;
        std::optional<uint64_t> bytes;
    };
    // Figures are in units of 1024 bytes, so 10240 kB becomes 10485760. MemAvailable is preferred
    // and MemFree is the fallback. A label must match as a whole, so "MemAvailableX" is passed
    // over, and a last line without a line break still counts. A label with no number after it
    // gives no value rather than zero.
    const Case cases[] = {
        {"MemTotal:       16000 kB\nMemFree:         2000 kB\nMemAvailable:   10240 kB\n", 10240 * 1024},
        {"MemTotal:       16000 kB\nMemFree:         2000 kB\n", 2000 * 1024},
        {"MemAvailableX:  1 kB\nMemAvailable: 7 kB", 7 * 1024},
        {"MemTotal: 16000 kB\n", std::nullopt},
        {"MemAvailable:  kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(availableBytesFromMeminfo(c.meminfo), c.bytes) << c.meminfo;
    }
    // The same question put to the running system instead of a prepared text.
    EXPECT_TRUE(ProcMemoryStatus().availablePhysicalBytes().has_value());
}

TEST(ModulePath, TheRunningProgramsOwnFile) {
    const std::optional<std::u16string> path = ProcModulePath().programFilePath();
    ASSERT_TRUE(path.has_value());
    // Tied to the name of the test executable; renaming that program means changing this text too.
    const std::u16string name = u"/tidewatch_platform_desktop_tests";
    // Keeps the subtraction in the next line from wrapping around when the path is shorter than
    // the name.
    ASSERT_GE(path->size(), name.size());
    EXPECT_EQ(path->substr(path->size() - name.size()), name);
}

TEST(WindowKeys, SdlKeysReadAsDeviceVirtualKeys) {
    // SDL names letter keys by their lower-case character, while the device codes use the
    // upper-case one: SDLK_a is 97 and must become 65. Both Enter keys share code 13, yet the
    // digits of the keypad (96 to 105) stay apart from those of the main row (48 to 57). A key
    // without a counterpart gives 0.
    const std::pair<int32_t, uint32_t> cases[] = {
        {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_LEFT, 37},   {SDLK_UP, 38},      {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},     {SDLK_KP0, 96},      {SDLK_KP9, 105},   {SDLK_F1, 112},     {SDLK_F2, 113},
        {SDLK_F3, 114},      {SDLK_F8, 119},      {SDLK_F9, 120},    {SDLK_a, 65},       {SDLK_z, 90},
        {SDLK_0, 48},        {SDLK_9, 57},        {SDLK_BACKSPACE, 8}, {SDLK_LSHIFT, 16}, {SDLK_ESCAPE, 0x1B},
        {SDLK_HOME, 0x24},   {SDLK_CLEAR, 0x0C},  {SDLK_LSUPER, 0x5B}, {SDLK_RSUPER, 0x5C}, {SDLK_SLASH, 0xBF},
        {SDLK_WORLD_0, 0},   {SDLK_UNKNOWN, 0},
    };
    for (const auto& [sdlKey, virtualKey] : cases) {
        EXPECT_EQ(virtualKeyOfSdlKey(sdlKey), virtualKey) << sdlKey;
    }
}

class DesktopServicesTest : public DeviceTest {};

TEST_F(DesktopServicesTest, KeyMessagesComeFromSdlsQueueAheadOfItsOtherEvents) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SdlWindowKeyQueue keys;
    EXPECT_EQ(keys.peek(), std::nullopt);
    // The tap is queued before the keys, yet the first peek must already return a key: other
    // events are passed over and left in place.
    ScriptedInput::tap(1, 1);
    ScriptedInput::key(SDLK_a, true);
    ScriptedInput::key(SDLK_WORLD_0, false);
    EXPECT_EQ(keys.peek(), (WindowMessage{WindowMessageKeyDown, 'A'}));
    // Peeking takes nothing away; the same message comes back until remove is called.
    EXPECT_EQ(keys.peek(), (WindowMessage{WindowMessageKeyDown, 'A'}));
    keys.remove();
    // A key with no device code still occupies a place in the queue and reads as an empty message.
    // That differs from nullopt, which means no key event is waiting, so the caller has to remove
    // it like any other.
    EXPECT_EQ(keys.peek(), (WindowMessage{WindowMessageNone, 0}));
    keys.remove();
    EXPECT_EQ(keys.peek(), std::nullopt);
    // What is left is the tap, untouched by the key queue.
    EXPECT_EQ(ScriptedInput::queuedEvents(), 2);
    SDL_Quit();
}

TEST_F(DesktopServicesTest, WindowSystemWithoutADisplay) {
    const char* display = std::getenv("DISPLAY");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is removed.
    const std::string savedDisplay = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    {
        DesktopWindowSystem windows;
        windows.setGameWindowClassName("QuorvexGame");
        EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), "QuorvexGame");
        EXPECT_EQ(windows.findWindow(u"", u"Quorvex - Tidewatch"), nullptr);
        EXPECT_EQ(windows.findWindow(u"MS_SIPBUTTON", u""), nullptr);
        // The handle is an arbitrary number that belongs to no window. Without a display the call
        // has to report failure, and showWindow below merely has to return.
        EXPECT_FALSE(windows.setForegroundWindow(reinterpret_cast<WindowHandle>(0x10)));
        windows.showWindow(reinterpret_cast<WindowHandle>(0x10), ShowWindowMinimize);
        // The dummy video has no window of its own.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        EXPECT_EQ(windows.gameWindow(), nullptr);
        EXPECT_EQ(windows.foregroundWindow(), nullptr);
        SDL_Quit();
    }
    // The environment belongs to the whole process, so the display is put back for the tests that
    // follow.
    if (!savedDisplay.empty()) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    }
    EXPECT_EQ(DesktopDisplayOrientation().current(), 0);
}

TEST(DesktopServices, PhoneApplicationAndVolume) {
    EXPECT_FALSE(NoPhoneApplication().startAndWait(u"\\windows\\cprog.exe"));
    ProgramWaveOutVolume volume;
    // Full volume on both channels, each held in one 16-bit half of the value.
    EXPECT_EQ(volume.volume(), 0xFFFFFFFFu);
    volume.setVolume(0x1234ABCD);
    EXPECT_EQ(volume.volume(), 0x1234ABCDu);
    // The free function reads the same setting that the object writes, so the volume is shared by
    // the process. The last line sets it back to full for that reason.
    EXPECT_EQ(waveOutMasterVolume(), 0x1234ABCDu);
    volume.setVolume(0xFFFFFFFF);
}

TEST(OutputRedirection, BothStreamsGoToTheFileWhichGoesWhenEmpty) {
    TemporaryProgramFolder folder;
    {
        StandardStreamRedirection output;
        // Fetched before the redirection starts, to show that begin does not change which stream
        // is handed out for the user's errors.
        std::FILE* user = output.userErrors();
        ASSERT_TRUE(output.begin(folder.file("stdout.txt")));
        EXPECT_EQ(output.userErrors(), user);
        std::printf("to standard output\n");
        std::fprintf(stderr, "to standard error\n");
        output.end();
    }
    // Both lines in the order they were written: the two streams share one file, and neither may
    // overwrite the other or come late through buffering.
    EXPECT_EQ(folder.read("stdout.txt"), "to standard output\nto standard error\n");
    {
        StandardStreamRedirection output;
        // Here end is not called. Leaving the block has to finish the redirection by itself and
        // delete the file, because nothing was written to it.
        ASSERT_TRUE(output.begin(folder.file("empty.txt")));
        EXPECT_TRUE(folder.exists("empty.txt"));
    }
    EXPECT_FALSE(folder.exists("empty.txt"));
}

}  // namespace
