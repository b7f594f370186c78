#include "platform/window_system.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/utf16_text.h"

namespace {

// The window manager nests client windows in frames a few levels below the root; deeper trees and
// very crowded desktops are not searched further.
constexpr int kSearchDepth = 4;
constexpr int kSearchLimit = 4096;

WindowHandle handleOf(::Window window) { return reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(window)); }
::Window windowOf(WindowHandle handle) { return static_cast<::Window>(reinterpret_cast<uintptr_t>(handle)); }

// Windows come and go while they are searched; an error about one that just went is no failure.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

class ErrorsIgnored {
public:
    explicit ErrorsIgnored(Display* display) : m_display(display), m_previous(XSetErrorHandler(ignoreErrors)) {}
    ~ErrorsIgnored() {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*);
};

std::optional<std::string> windowTitle(Display* display, ::Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &remaining, &data) ==
            Success &&
        data != nullptr) {
        std::string title(reinterpret_cast<const char*>(data), count);
        XFree(data);
        if (type == utf8) {
            return title;
        }
    }
    XTextProperty property{};
    if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
        std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
        return title;
    }
    return std::nullopt;
}

bool hasClass(Display* display, ::Window window, const std::string& className) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) {
        return false;
    }
    const bool matches = (hint.res_class != nullptr && className == hint.res_class) ||
                         (hint.res_name != nullptr && className == hint.res_name);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return matches;
}

struct Search {
    Display* display;
    const std::optional<std::string>& className;
    const std::optional<std::string>& title;
    int visited = 0;
};

::Window searchTree(Search& search, ::Window window, int depth) {
    if (++search.visited > kSearchLimit) {
        return 0;
    }
    if (depth > 0) {
        const bool classMatches = !search.className || hasClass(search.display, window, *search.className);
        const bool titleMatches = !search.title || windowTitle(search.display, window) == *search.title;
        if (classMatches && titleMatches) {
            return window;
        }
    }
    if (depth == kSearchDepth) {
        return 0;
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(search.display, window, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    ::Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        found = searchTree(search, children[i], depth + 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Whether the message tells of one of the two windows destroyed.
bool destroys(const SDL_SysWMmsg* message, ::Window first, ::Window second) {
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || message->event.xevent.type != DestroyNotify) {
        return false;
    }
    const ::Window destroyed = message->event.xevent.xdestroywindow.window;
    return destroyed == first || destroyed == second;
}

// The display's connection broke: what the shell wants done then, and whether it happened. Xlib
// has one handler for every connection of the process, SDL's and ours alike.
void (*displayLostHandler)() = nullptr;
bool displayLost = false;

// Xlib calls this when a connection breaks, through SDL's own handler (which first lets go of its
// display) when SDL's video runs. Xlib ends the process when it returns: the shell's handler does
// that itself, and a break met again on the way out ends the process at once.
int connectionBroke(Display*) {
    if (displayLost) {
        std::_Exit(0);
    }
    displayLost = true;
    if (displayLostHandler != nullptr) {
        displayLostHandler();
    }
    std::_Exit(0);
}

}  // namespace

struct DesktopWindowSystem::Connection {
    Display* display;
};

DesktopWindowSystem::DesktopWindowSystem() = default;

DesktopWindowSystem::~DesktopWindowSystem() {
    if (m_connection != nullptr) {
        // A broken connection has nothing left to close.
        if (!displayLost) {
            XCloseDisplay(m_connection->display);
        }
        delete m_connection;
    }
}

DesktopWindowSystem::Connection* DesktopWindowSystem::connection() {
    if (displayLost) {
        return nullptr;
    }
    if (!m_triedToConnect) {
        m_triedToConnect = true;
        const char* name = std::getenv("DISPLAY");
        if (name != nullptr && name[0] != '\0') {
            if (Display* display = XOpenDisplay(name)) {
                m_connection = new Connection{display};
            }
        }
    }
    return m_connection;
}

void DesktopWindowSystem::setGameWindowClassName(std::string_view className) {
    // SDL's X11 video reads its class hint from here when it makes the window.
    setenv("SDL_VIDEO_X11_WMCLASS", std::string(className).c_str(), 1);
}

WindowHandle DesktopWindowSystem::gameWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return handleOf(info.info.x11.wmwindow);
}

WindowHandle DesktopWindowSystem::findWindow(std::u16string_view className, std::u16string_view title) {
    Connection* link = connection();
    if (link == nullptr) {
        return nullptr;
    }
    const std::optional<std::string> wantedClass = className.empty() ? std::nullopt : utf8FromUtf16(className);
    const std::optional<std::string> wantedTitle = title.empty() ? std::nullopt : utf8FromUtf16(title);
    if ((!className.empty() && !wantedClass) || (!title.empty() && !wantedTitle)) {
        return nullptr;
    }
    ErrorsIgnored errorsIgnored(link->display);
    Search search{link->display, wantedClass, wantedTitle};
    return handleOf(searchTree(search, DefaultRootWindow(link->display), 0));
}

void DesktopWindowSystem::showWindow(WindowHandle window, ShowWindowCommand command) {
    Connection* link = connection();
    if (link == nullptr || window == nullptr) {
        return;
    }
    ErrorsIgnored errorsIgnored(link->display);
    switch (command) {
        case ShowWindowHide:
            XUnmapWindow(link->display, windowOf(window));
            break;
        case ShowWindowShow:
            XMapWindow(link->display, windowOf(window));
            break;
        case ShowWindowMinimize:
            XIconifyWindow(link->display, windowOf(window), DefaultScreen(link->display));
            break;
    }
}

bool DesktopWindowSystem::setForegroundWindow(WindowHandle window) {
    Connection* link = connection();
    if (link == nullptr || window == nullptr) {
        return false;
    }
    Display* display = link->display;
    ErrorsIgnored errorsIgnored(display);
    XMapRaised(display, windowOf(window));
    // Window managers move the focus only on request through the root window.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowOf(window);
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // asked by an application
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    return true;
}

WindowHandle DesktopWindowSystem::foregroundWindow() {
    return (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0 ? gameWindow() : nullptr;
}

bool DesktopWindowSystem::gameWindowDestroyed(const SDL_SysWMmsg* message) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (message == nullptr || SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // SDL draws into a window of its own inside the one the desktop manages: either going ends the game.
    return destroys(message, info.info.x11.wmwindow, info.info.x11.window);
}

void DesktopWindowSystem::setDisplayLostHandler(void (*lost)()) {
    displayLostHandler = lost;
    XSetIOErrorHandler(connectionBroke);
}

const SDL_SysWMmsg* FakeWindowSystem::windowMessage(WindowHandle window, bool destroyed) {
    static SDL_SysWMmsg message;
    message = SDL_SysWMmsg{};
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    if (destroyed) {
        message.event.xevent.xdestroywindow.type = DestroyNotify;
        message.event.xevent.xdestroywindow.event = windowOf(window);
        message.event.xevent.xdestroywindow.window = windowOf(window);
    } else {
        message.event.xevent.xproperty.type = PropertyNotify;
        message.event.xevent.xproperty.window = windowOf(window);
    }
    return &message;
}

bool FakeWindowSystem::gameWindowDestroyed(const SDL_SysWMmsg* message) {
    return destroys(message, windowOf(kGameWindow), windowOf(kGameWindow));
}

WindowHandle FakeWindowSystem::findWindow(std::u16string_view className, std::u16string_view title) {
    for (const Window& window : m_windows) {
        if ((className.empty() || window.className == className) && (title.empty() || window.title == title)) {
            return window.handle;
        }
    }
    return nullptr;
}

WindowHandle FakeWindowSystem::addWindow(std::u16string className, std::u16string title) {
    WindowHandle handle = reinterpret_cast<WindowHandle>(0x2000 + 0x10 * m_windows.size());
    m_windows.push_back({std::move(className), std::move(title), handle});
    return handle;
}
