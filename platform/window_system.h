// The device's window services as the game uses them: finding a window by class or title,
// showing, hiding and minimising it, bringing it to the front, telling which window is in front,
// and the display's orientation. Values carry the device's numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

// A message of the window system as SDL's video layer passes it on (SDL_SYSWMEVENT).
struct SDL_SysWMmsg;

enum ShowWindowCommand : int32_t {
    ShowWindowHide = 0,
    ShowWindowShow = 5,
    ShowWindowMinimize = 6,
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Names the class the video layer registers the game window under; call before the video starts.
    virtual void setGameWindowClassName(std::string_view className) = 0;
    // The window of the video surface, once the video mode is set; null when there is none.
    virtual WindowHandle gameWindow() = 0;

    // The first window whose class and title match; an empty class or title matches any. Null when
    // none does.
    virtual WindowHandle findWindow(std::u16string_view className, std::u16string_view title) = 0;
    virtual void showWindow(WindowHandle window, ShowWindowCommand command) = 0;
    virtual bool setForegroundWindow(WindowHandle window) = 0;
    // The window that has the user's input; null when it is none of ours or cannot be told.
    virtual WindowHandle foregroundWindow() = 0;
    // Asks for every window to be drawn again.
    virtual void invalidateScreen() = 0;

    // Whether a window-system message says that the game window is gone: destroyed by another
    // program or with the window manager it lived in, not closed (SDL reports that as SDL_QUIT).
    virtual bool gameWindowDestroyed(const SDL_SysWMmsg* message) = 0;
    // Has `lost` called when the connection to the display breaks; set before the video starts.
    // From then on no call here reaches the display. `lost` must end the process: the display's
    // library has no way back into the call that met the break.
    virtual void setDisplayLostHandler(void (*lost)()) = 0;
};

// Linux: the game window is SDL's (its class through SDL's X11 class hint, the foreground from SDL's
// focus state, which follows the window manager's focus); other programs' windows are looked up
// and raised through X11 when a display is reachable. Without one nothing is found.
class DesktopWindowSystem final : public WindowSystem {
public:
    DesktopWindowSystem();
    ~DesktopWindowSystem() override;
    DesktopWindowSystem(const DesktopWindowSystem&) = delete;
    DesktopWindowSystem& operator=(const DesktopWindowSystem&) = delete;

    void setGameWindowClassName(std::string_view className) override;
    WindowHandle gameWindow() override;
    WindowHandle findWindow(std::u16string_view className, std::u16string_view title) override;
    void showWindow(WindowHandle window, ShowWindowCommand command) override;
    bool setForegroundWindow(WindowHandle window) override;
    WindowHandle foregroundWindow() override;
    void invalidateScreen() override {}
    bool gameWindowDestroyed(const SDL_SysWMmsg* message) override;
    void setDisplayLostHandler(void (*lost)()) override;

private:
    struct Connection;
    Connection* connection();
    Connection* m_connection = nullptr;
    bool m_triedToConnect = false;
};

struct ShownWindow {
    WindowHandle window;
    ShowWindowCommand command;
    bool operator==(const ShownWindow&) const = default;
};

// A scripted desktop: the game window has a fixed handle, other windows exist by class name, and
// every request is logged.
class FakeWindowSystem final : public WindowSystem {
public:
    static inline WindowHandle const kGameWindow = reinterpret_cast<WindowHandle>(0x1000);
    // A message as the desktop's window system sends it, about the window: that it was destroyed,
    // or that one of its properties changed. Valid until the next call (SDL's queue keeps a copy).
    static const SDL_SysWMmsg* windowMessage(WindowHandle window, bool destroyed);

    void setGameWindowClassName(std::string_view className) override { m_gameWindowClassName = className; }
    WindowHandle gameWindow() override { return kGameWindow; }
    WindowHandle findWindow(std::u16string_view className, std::u16string_view title) override;
    void showWindow(WindowHandle window, ShowWindowCommand command) override { m_shown.push_back({window, command}); }
    bool setForegroundWindow(WindowHandle window) override {
        m_raised.push_back(window);
        return true;
    }
    WindowHandle foregroundWindow() override {
        ++m_foregroundQueries;
        return m_foreground;
    }
    void invalidateScreen() override { ++m_invalidations; }
    bool gameWindowDestroyed(const SDL_SysWMmsg* message) override;
    void setDisplayLostHandler(void (*lost)()) override { m_displayLost = lost; }

    // A window that findWindow finds; its handle is returned.
    WindowHandle addWindow(std::u16string className, std::u16string title);

    std::string m_gameWindowClassName;
    WindowHandle m_foreground = kGameWindow;
    std::vector<ShownWindow> m_shown;
    std::vector<WindowHandle> m_raised;
    int m_invalidations = 0;
    int m_foregroundQueries = 0;
    // What the shell has called when the display's connection breaks.
    void (*m_displayLost)() = nullptr;

private:
    struct Window {
        std::u16string className;
        std::u16string title;
        WindowHandle handle;
    };
    std::vector<Window> m_windows;
};

// The display orientation as the device reports it: 0 none, 1 = 90 degrees, 2 = 180, 4 = 270.
class DisplayOrientation {
public:
    virtual ~DisplayOrientation() = default;
    virtual int32_t current() = 0;
};

// A desktop monitor is not turned.
class DesktopDisplayOrientation final : public DisplayOrientation {
public:
    int32_t current() override { return 0; }
};

class FakeDisplayOrientation final : public DisplayOrientation {
public:
    int32_t current() override { return m_orientation; }
    int32_t m_orientation = 0;
};
