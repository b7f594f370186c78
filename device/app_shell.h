// The native host of the runtime: the shell object that owns the SDL window, creates the
// Application, runs the main loop and shows each frame; its input pump is in input.cpp.
//
// One AppShell exists, on main's stack: its own address is the outer end of the collector's stack
// scan (m_stackBase), and everything runs on the thread that entered main.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/message_box.h"
#include "runtime/application.h"
#include "runtime/debug.h"

class WindowSystem;
class WindowKeyQueue;
class DisplayOrientation;
class WaveOutVolume;
class PhoneApplication;
class MemoryStatus;

inline constexpr int32_t kScreenWidth = 480;
inline constexpr int32_t kScreenHeight = 800;
inline constexpr char kWindowTitle[] = "Quorvex - Tidewatch";
inline constexpr char16_t kWindowTitleUtf16[] = u"Quorvex - Tidewatch";
inline constexpr char kWindowClassName[] = "QuorvexGame";

// The device's own windows that the game hides or shows again around itself; a desktop has neither.
inline constexpr char16_t kInputPanelButtonClass[] = u"MS_SIPBUTTON";
inline constexpr char16_t kTaskBarClass[] = u"HHTaskBar";

// How the desktop window shows the portrait screen: turned back to the landscape picture the player
// sees holding the phone sideways, or as the portrait screen itself.
enum class DesktopLayout { Turned, Portrait };

// The system services the shell calls; the program passes the desktop's, tests pass fakes.
struct ShellServices {
    WindowSystem* windows;
    WindowKeyQueue* windowKeys;
    DisplayOrientation* orientation;
    WaveOutVolume* waveOutVolume;
    PhoneApplication* phoneApplication;
    MemoryStatus* memory;
    // Ends the process at once; the quit request does not return to the running frame loop.
    void (*endProcess)(int status);
};

// The program's end of the process, what its quit request and platform request call: the sound
// output stops (its thread ends), then the process exits with the status.
[[noreturn]] void endProgramProcess(int status);

// What one look at the window's key messages delivered.
struct KeyEventRecord {
    uint32_t virtualKey;
    uint32_t midpCode;
    uint32_t kind;  // kKeyPressKind, kKeyReleaseKind or kKeyNoneKind
};

inline constexpr uint32_t kKeyPressKind = 0;
inline constexpr uint32_t kKeyReleaseKind = 1;
inline constexpr uint32_t kKeyNoneKind = 4;
inline constexpr int32_t kNoKey = 0xFFFFFF;

class AppShell {
public:
    Application* m_application = nullptr;
    uint32_t m_videoFlags;
    uint8_t m_active = 0;
    uint8_t m_firstActivation = 1;
    uint8_t m_running = 1;
    SDL_Surface* m_videoSurface = nullptr;
    SDL_Surface* m_backBuffer = nullptr;
    WindowHandle m_window = nullptr;
    const void* m_stackBase = nullptr;
    int32_t m_orientation = 0;
    // Frames sent to the window since the start.
    uint32_t m_framesSent = 0;

    AppShell(const ShellServices& services, DesktopLayout layout);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // SDL's video, the Application on heaps of the given sizes, the back buffer as the screen image,
    // the window, the screen Graphics, then the game's MIDlet is created and started. False, with the
    // error printed, when SDL cannot give the video or a surface; the caller then closes the shell.
    // Unless SDL_VIDEODRIVER chooses a video driver, only a window on the desktop will do.
    bool init(int32_t objectHeapSize = kObjectHeapSize, int32_t bufferHeapSize = kBufferHeapSize);
    // After a failed init: no driver was chosen and the desktop's display could not be opened.
    bool noDisplay() const { return m_noDisplay; }
    // The main loop; returns after close.
    void run();
    // Paints the current displayable and shows the frame. A screen the window already shows is not
    // copied to the window's surface nor sent to the window again.
    void presentFrame();
    // The next frame goes to the window whatever it shows: the window was hidden, covered or lost
    // its picture.
    void showFrameAgain() { m_shownScreenValid = false; }
    // Takes the Application down and hands the screen back.
    void close();
    // The window is gone, destroyed by another program or with the display's connection: the game
    // ends as on close, with status 0, and nothing more is asked of the window.
    void endWithoutWindow();

    // Input (input.cpp).
    void processEvents(uint32_t delay);
    int32_t pumpWindowKeys(KeyEventRecord& record);
    static int32_t keyCodeMap(int32_t virtualKey);
    void rotatePointer(int32_t& x, int32_t& y) const;
    bool startPhoneApplication();

    static AppShell* getInstance();
    // An SDL software surface whose format code spells the bits of red, green and blue ("565");
    // width and height are rounded up to even.
    static SDL_Surface* createSurface(int32_t formatCode, int32_t width, int32_t height, int32_t bitsPerPixel);
    // Nearest-neighbour scaling of 16-bit pixels, never smoothed.
    static void blitScaled(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination,
                           const SDL_Rect* destinationRect);
    // The runtime's debug sink: the line goes to standard output, which the program sends to
    // "stdout.txt".
    static void debugPrint(const char* text);
    // The runtime's memory hooks (java.lang.Runtime); 0 when the system cannot tell.
    static int64_t availablePhysicalMemory();
    static int64_t totalPhysicalMemory();

    DesktopLayout layout() const { return m_layout; }

private:
    // Input (input.cpp).
    void handleEvent(const SDL_Event& event, bool& stopRound);
    void handleReleasedKey(uint32_t virtualKey);
    void minimise();
    // The game told it is seen again after a pause: focus back, or a click on its window.
    void showTheGameAgain();
    void hideSystemWindow(const char16_t* className);
    void showSystemWindowAgain(const char16_t* className);
    void changeVolume(bool up);

    void releaseSurfaces();
    bool startVideo();
    // Whether the back buffer holds the screen last copied to the window's surface.
    bool screenIsShown() const;
    void copyScreenToWindowSurface();

    // The screen as last copied to the window's surface, and whether the window was sent it since.
    std::vector<uint8_t> m_shownScreen;
    bool m_shownScreenValid = false;
    bool m_shownScreenSent = false;

    ShellServices m_services;
    DesktopLayout m_layout;
    DebugSink m_previousSink;
    RuntimeHooks m_previousHooks;
    bool m_noDisplay = false;
    // The window is gone: nothing is drawn into it or asked of it any more.
    bool m_windowGone = false;
    // The game was told it is hidden (hideNotify) and not yet that it is seen again.
    bool m_gameHidden = false;
    // The click that brought the paused game back: its drags and release are not the game's.
    bool m_ignoringResumingClick = false;
};
