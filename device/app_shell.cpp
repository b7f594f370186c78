#include "device/app_shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "device/desktop_view.h"
#include "platform/wave_out.h"
#include "device/device_statics.h"
#include "device/lcdui.h"
#include "device/midlet.h"
#include "platform/system_status.h"
#include "platform/window_system.h"

namespace {

AppShell* currentShell = nullptr;

// What the runtime reaches through its hooks while a shell runs.
const void* shellStackBase() { return currentShell != nullptr ? currentShell->m_stackBase : nullptr; }

void shellProcessEvents(int32_t milliseconds) {
    if (currentShell != nullptr) {
        currentShell->processEvents(static_cast<uint32_t>(milliseconds < 0 ? 0 : milliseconds));
    }
}

// The display's connection broke: the window went with it.
void shellDisplayLost() {
    if (currentShell != nullptr) {
        currentShell->endWithoutWindow();
    }
}

int64_t asHookValue(std::optional<uint64_t> bytes) {
    return bytes && *bytes <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(*bytes) : 0;
}

}  // namespace

int64_t AppShell::availablePhysicalMemory() {
    return currentShell != nullptr ? asHookValue(currentShell->m_services.memory->availablePhysicalBytes()) : 0;
}

int64_t AppShell::totalPhysicalMemory() {
    return currentShell != nullptr ? asHookValue(currentShell->m_services.memory->totalPhysicalBytes()) : 0;
}

AppShell::AppShell(const ShellServices& services, DesktopLayout layout)
    // The device asks for a full-screen mode; a desktop window keeps the rest of the desktop usable.
    : m_videoFlags(SDL_HWSURFACE | SDL_ASYNCBLIT),
      m_services(services),
      m_layout(layout),
      m_previousSink(setDebugSink(AppShell::debugPrint)),
      m_previousHooks(runtimeHooks()) {
    currentShell = this;
}

AppShell::~AppShell() {
    releaseSurfaces();
    // The mixer plays through SDL's audio: it stops before SDL does.
    shutdownSoundOutput();
    SDL_Quit();
    runtimeHooks() = m_previousHooks;
    setDebugSink(m_previousSink);
    if (currentShell == this) {
        currentShell = nullptr;
    }
}

void endProgramProcess(int status) {
    // The output's thread must not outlive main's statics: a thread still joinable when they go ends
    // the process with an abort instead of the status.
    shutdownSoundOutput();
    std::exit(status);
}

AppShell* AppShell::getInstance() { return currentShell; }

void AppShell::debugPrint(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

bool AppShell::startVideo() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0') {
        return SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    // Left to choose, SDL falls back from a desktop it cannot reach to a console driver, above all
    // to drawing the picture as coloured letters on the terminal, which for the program is
    // "stdout.txt": it would run unseen and never end. So it gets the desktop's window driver only;
    // any other one is the user's to choose. The setting is gone again before anything else runs.
    static char desktopDriver[] = "SDL_VIDEODRIVER=x11";
    static char noDriver[] = "SDL_VIDEODRIVER";  // without "=", putenv removes the variable
    SDL_putenv(desktopDriver);
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    SDL_putenv(noDriver);
    m_noDisplay = !started;
    return started;
}

bool AppShell::init(int32_t objectHeapSize, int32_t bufferHeapSize) {
    m_services.windows->setGameWindowClassName(kWindowClassName);
    m_services.windows->setDisplayLostHandler(shellDisplayLost);
    if (!startVideo()) {
        ::debugPrint("SDL_Init failed: %s", SDL_GetError());
        return false;
    }
    // The window system's own messages tell when the window is destroyed without being closed.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);

    m_application = static_cast<Application*>(std::calloc(1, sizeof(Application)));
    if (m_application == nullptr) {
        ::debugPrint("no memory for the Application");
        return false;
    }
    Application::setInstance(m_application);
    RuntimeHooks& hooks = runtimeHooks();
    hooks.stackBase = shellStackBase;
    hooks.processEvents = shellProcessEvents;
    hooks.availablePhysicalMemory = availablePhysicalMemory;
    hooks.totalPhysicalMemory = totalPhysicalMemory;
    hooks.destroyMidlet = ApplicationMidlet::destoryMIDlet;
    registerDeviceClasses();
    if (!m_application->init(objectHeapSize, bufferHeapSize)) {
        ::debugPrint("the runtime could not start");
        return false;
    }

    m_backBuffer = createSurface(565, kScreenWidth, kScreenHeight, 16);
    if (m_backBuffer == nullptr) {
        ::debugPrint("SDL_CreateRGBSurface failed: %s", SDL_GetError());
        return false;
    }
    ScreenImage* screen = ScreenImage::create();
    if (screen != nullptr) {
        ScreenImage::virtualTable.attachPixels(screen, kScreenWidth, kScreenHeight,
                                               static_cast<int16_t*>(m_backBuffer->pixels));
    }

    const WindowSize window = desktopWindowSize(m_layout);
    m_videoSurface = SDL_SetVideoMode(window.width, window.height, 16, m_videoFlags);
    if (m_videoSurface == nullptr) {
        ::debugPrint("SDL_SetVideoMode failed: %s", SDL_GetError());
        return false;
    }
    SDL_WM_SetCaption(kWindowTitle, "");
    m_window = m_services.windows->gameWindow();
    // SDL starts out with the input focus and reports only its changes, so the window has it now.
    m_active = (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0 ? 1 : 0;

    ApplicationMidlet::setScreenImage(screen);
    ApplicationMidlet::startApp();
    return true;
}

void AppShell::run() {
    while (m_running != 0) {
        processEvents(5);
        if (m_application == nullptr) {
            break;
        }
        if (!callRunnable(m_application->m_currentDisplayable)) {
            callRunnable(m_application->m_midlet);
        }
    }
    close();
}

void AppShell::presentFrame() {
    if (m_windowGone) {
        return;
    }
    ApplicationMidlet::paint();
    // Turning, converting and sending a whole screen costs many times the comparison with the last
    // one (bench/present_bench.cpp); an idle screen, a menu waiting for a tap, changes no pixel.
    if (!screenIsShown()) {
        copyScreenToWindowSurface();
    }
    if (m_active == 0) {
        return;
    }
    if (m_window != nullptr && m_services.windows->foregroundWindow() != m_window) {
        // Another window came to the front without the focus change reaching us: step aside.
        m_services.windows->invalidateScreen();
        ApplicationMidlet::hideNotify();
        m_gameHidden = true;
        SDL_WM_IconifyWindow();
        return;
    }
    if (m_shownScreenSent) {
        return;
    }
    SDL_Flip(m_videoSurface);
    m_shownScreenSent = true;
    m_framesSent += 1;
}

bool AppShell::screenIsShown() const {
    const size_t size = static_cast<size_t>(m_backBuffer->pitch) * static_cast<size_t>(m_backBuffer->h);
    return m_shownScreenValid && m_shownScreen.size() == size &&
           std::memcmp(m_backBuffer->pixels, m_shownScreen.data(), size) == 0;
}

void AppShell::copyScreenToWindowSurface() {
    SDL_Rect sourceRect{0, 0, static_cast<Uint16>(m_backBuffer->w), static_cast<Uint16>(m_backBuffer->h)};
    SDL_Rect destinationRect{0, 0, static_cast<Uint16>(m_videoSurface->w), static_cast<Uint16>(m_videoSurface->h)};
    if (sourceRect.w == destinationRect.w && sourceRect.h == destinationRect.h) {
        SDL_UpperBlit(m_backBuffer, &sourceRect, m_videoSurface, &destinationRect);
    } else if (m_layout == DesktopLayout::Turned && sourceRect.w == destinationRect.h &&
               sourceRect.h == destinationRect.w) {
        blitTurned(m_backBuffer, m_videoSurface);
    } else {
        blitScaled(m_backBuffer, &sourceRect, m_videoSurface, &destinationRect);
    }
    const auto* pixels = static_cast<const uint8_t*>(m_backBuffer->pixels);
    m_shownScreen.assign(pixels, pixels + static_cast<size_t>(m_backBuffer->pitch) * static_cast<size_t>(m_backBuffer->h));
    m_shownScreenValid = true;
    m_shownScreenSent = false;
}

void AppShell::close() {
    m_running = 0;
    if (m_application != nullptr) {
        // The runtime destroys the MIDlet first, through its hook.
        m_application->close();
        Application::setInstance(nullptr);
        std::free(m_application);
        m_application = nullptr;
    }
    // Nothing is left to play: the output (and its thread, where it has one) ends with the game.
    shutdownSoundOutput();
    // Without a window (the video never started, or the window is gone) there is nothing to minimise.
    if (m_videoSurface != nullptr && !m_windowGone) {
        SDL_WM_IconifyWindow();
    }
    showSystemWindowAgain(kTaskBarClass);
}

void AppShell::endWithoutWindow() {
    m_windowGone = true;
    close();
    m_services.endProcess(0);
}

void AppShell::releaseSurfaces() {
    if (m_videoSurface != nullptr) {
        SDL_FreeSurface(m_videoSurface);
        m_videoSurface = nullptr;
    }
    if (m_backBuffer != nullptr) {
        SDL_FreeSurface(m_backBuffer);
        m_backBuffer = nullptr;
    }
}

SDL_Surface* AppShell::createSurface(int32_t formatCode, int32_t width, int32_t height, int32_t bitsPerPixel) {
    const int32_t redBits = formatCode / 100 % 10;
    const int32_t greenBits = formatCode / 10 % 10;
    const int32_t blueBits = formatCode % 10;
    const Uint32 redMask = (0xFFu >> (8 - redBits)) << (greenBits + blueBits);
    const Uint32 greenMask = (0xFFu >> (8 - greenBits)) << blueBits;
    const Uint32 blueMask = 0xFFu >> (8 - blueBits);
    const int32_t evenWidth = (width + 1) & ~1;
    const int32_t evenHeight = (height + 1) & ~1;
    return SDL_CreateRGBSurface(0, evenWidth, evenHeight, bitsPerPixel, redMask, greenMask, blueMask, 0);
}

namespace {

// Entry 0 is 0; entry k + 1 adds the step to the fraction of entry k, so its high 16 bits are the
// whole source pixels to advance after destination pixel k.
std::vector<uint32_t> stepTable(int32_t count, uint32_t step) {
    std::vector<uint32_t> table(static_cast<size_t>(count) + 1);
    table[0] = 0;
    for (int32_t k = 0; k < count; ++k) {
        table[static_cast<size_t>(k) + 1] = (table[static_cast<size_t>(k)] & 0xFFFF) + step;
    }
    return table;
}

}  // namespace

void AppShell::blitScaled(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination,
                          const SDL_Rect* destinationRect) {
    if (destinationRect->w == 0 || destinationRect->h == 0) {
        return;
    }
    const auto xStep = static_cast<uint32_t>(sourceRect->w * 65536.0 / destinationRect->w);
    const auto yStep = static_cast<uint32_t>(sourceRect->h * 65536.0 / destinationRect->h);
    const std::vector<uint32_t> columns = stepTable(destinationRect->w, xStep);
    const std::vector<uint32_t> rows = stepTable(destinationRect->h, yStep);

    if (SDL_MUSTLOCK(source) && SDL_LockSurface(source) < 0) {
        return;
    }
    if (SDL_MUSTLOCK(destination) && SDL_LockSurface(destination) < 0) {
        if (SDL_MUSTLOCK(source)) {
            SDL_UnlockSurface(source);
        }
        return;
    }
    const auto* sourceRow = static_cast<const uint8_t*>(source->pixels) + sourceRect->y * source->pitch + sourceRect->x * 2;
    auto* destinationRow = static_cast<uint8_t*>(destination->pixels) + destinationRect->y * destination->pitch +
                           destinationRect->x * 2;
    for (int32_t y = 0; y < destinationRect->h; ++y) {
        const auto* from = reinterpret_cast<const uint16_t*>(sourceRow);
        auto* to = reinterpret_cast<uint16_t*>(destinationRow);
        for (int32_t x = 0; x < destinationRect->w; ++x) {
            to[x] = *from;
            from += columns[static_cast<size_t>(x) + 1] >> 16;
        }
        sourceRow += static_cast<size_t>(rows[static_cast<size_t>(y) + 1] >> 16) * source->pitch;
        destinationRow += destination->pitch;
    }
    if (SDL_MUSTLOCK(destination)) {
        SDL_UnlockSurface(destination);
    }
    if (SDL_MUSTLOCK(source)) {
        SDL_UnlockSurface(source);
    }
}
