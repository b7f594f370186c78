// The headless host for device tests: a gtest main that records the stack base and selects SDL's
// dummy drivers, a temporary program folder, the fakes of the shell's services, a scripted event
// source that feeds SDL's queue, a small test MIDlet and Canvas at the game's class ids, and
// read-back of the screen's and the window's pixels. A test runs the real main loop frame by frame:
// the test canvas runs one frame per turn of the loop and calls the script before it.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/app_shell.h"
#include "platform/clock.h"
#include "platform/phone_application.h"
#include "platform/system_status.h"
#include "platform/wave_out_volume.h"
#include "platform/window_keys.h"
#include "platform/window_system.h"

inline constexpr int32_t kDeviceTestObjectHeapSize = 256 * 1024;
inline constexpr int32_t kDeviceTestBufferHeapSize = 512 * 1024;

// The frame of the host's main, below which every test runs.
const void* deviceTestStackBase();

// Everything debugPrint wrote while captureDebugOutput was in force.
std::string& capturedDebugText();
void captureDebugOutput();

// A folder of its own, removed with everything in it.
class TemporaryProgramFolder {
public:
    TemporaryProgramFolder();
    ~TemporaryProgramFolder();
    TemporaryProgramFolder(const TemporaryProgramFolder&) = delete;
    TemporaryProgramFolder& operator=(const TemporaryProgramFolder&) = delete;

    // With a trailing '/'.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + name; }
    void write(const std::string& name, const std::string& text) const;
    // The file's bytes; empty when it does not exist.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string m_path;
};

// The quit request of the shell ends the process; in tests it ends the test's run instead.
struct ProcessEnded {
    int status;
};
[[noreturn]] void throwProcessEnded(int status);

// The shell's services, faked. Keys come from the fake queue, or with useSdlKeys from SDL's queue
// through the desktop's own reader, so that scripted SDL key events travel the real way.
struct FakeShellServices {
    FakeWindowSystem windows;
    FakeWindowKeyQueue fakeKeys;
    SdlWindowKeyQueue sdlKeys;
    FakeDisplayOrientation orientation;
    FakeWaveOutVolume volume{0};
    FakePhoneApplication phone{false};
    FakeMemoryStatus memory{uint64_t{1} << 30, uint64_t{2} << 30};
    bool useSdlKeys = false;

    ShellServices services() {
        return {&windows, useSdlKeys ? static_cast<WindowKeyQueue*>(&sdlKeys) : &fakeKeys, &orientation, &volume, &phone,
                &memory, throwProcessEnded};
    }
};

// Events pushed into SDL's queue, at window coordinates.
namespace ScriptedInput {
void press(int x, int y, uint8_t button = SDL_BUTTON_LEFT);
void release(int x, int y, uint8_t button = SDL_BUTTON_LEFT);
void tap(int x, int y);
// Motion with the given buttons held (SDL_BUTTON masks).
void move(int x, int y, uint8_t buttonsHeld);
void key(SDLKey key, bool down);
void focus(bool gain, uint8_t state = SDL_APPINPUTFOCUS);
void orientation(FakeDisplayOrientation& display, int32_t value);
void quit();
// A window-system message about the window (FakeWindowSystem's): destroyed, or a property changed.
void windowMessage(WindowHandle window, bool destroyed);
// The game window destroyed.
void windowDestroyed();
int queuedEvents();
}  // namespace ScriptedInput

// What the test MIDlet and its canvas do. Calls are logged as text: "startApp", "destroyApp 1",
// "keyPressed -5", "pointerPressed 200 700", "showNotify", "paint 3", ...
struct TestGameScript {
    // Frames to paint before the MIDlet ends itself through destroyApp; negative: never.
    int frames = -1;
    // Runs at the start of every turn of the canvas's run, with the frame's number (1, 2, ...).
    std::function<void(int frame)> beforeFrame;
    std::vector<std::string> calls;
};
TestGameScript& testGame();

// The test canvas paints this into every pixel of the screen in frame n.
uint16_t testPixel(int frame, int x, int y);

// Registers the test MIDlet at the MIDlet's class id (QuorvTDWM); its canvas takes the game canvas's.
void registerTestMidlet();
void unregisterTestMidlet();

uint16_t surfacePixel(SDL_Surface* surface, int x, int y);

// A fake clock with a hook on every wait, which is where the program's main loop pumps its events: a
// test that runs the real loop acts from the hook.
class ScriptedClock final : public Clock {
public:
    uint32_t milliseconds() override { return m_now; }
    void sleep(uint32_t milliseconds) override {
        m_now += milliseconds;
        if (onSleep) {
            onSleep(m_now);
        }
    }
    std::function<void(uint32_t now)> onSleep;

private:
    uint32_t m_now = 1000;
};

// Fake clock, captured debug output, an empty script and the test MIDlet registered.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shell over the fakes whose stack scan reaches the host's main.
    AppShell& makeShell(DesktopLayout layout = DesktopLayout::Turned);
    // makeShell, then init on small heaps.
    AppShell& startShell(DesktopLayout layout = DesktopLayout::Turned);

    FakeClock m_clock;
    FakeShellServices m_fakes;
    std::unique_ptr<AppShell> m_shell;
    // The program's folder, with a "data.bar" that holds an empty string-constant pool.
    TemporaryProgramFolder m_programFolder;
};

// "data.bar" holding only an empty "/constants.bin": enough for the runtime to start.
std::string minimalArchive();
