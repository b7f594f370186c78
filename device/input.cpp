// The input pump: key messages of the game window first, one per round, else every SDL event that
// waits; keys and stylus go to the current displayable as MIDP callbacks.
#include "device/input.h"

#include "device/app_shell.h"
#include "device/desktop_view.h"
#include "device/midlet.h"
#include "platform/clock.h"
#include "platform/phone_application.h"
#include "platform/wave_out_volume.h"
#include "platform/window_keys.h"
#include "platform/window_system.h"

namespace {

// A channel this high would pass full with one more step.
constexpr uint32_t kLastVolumeStepBelow = 58981;

uint32_t raiseChannel(uint32_t channel) { return channel >= kLastVolumeStepBelow ? 0xFFFF : channel + kVolumeStep; }

uint32_t lowerChannel(uint32_t channel) { return channel <= kVolumeStep ? 0 : channel - kVolumeStep; }

bool minimisesTheGame(uint32_t virtualKey) {
    switch (virtualKey) {
        case VirtualKey::LeftWindows:
        case VirtualKey::RightWindows:
        case VirtualKey::Clear:
        case VirtualKey::Escape:
        case VirtualKey::Home:
        case VirtualKey::F4:
        case VirtualKey::Oem2:
            return true;
        default:
            return false;
    }
}

// The window keeps these for its own use; the game never sees them.
bool isKeptByTheWindow(uint32_t virtualKey) {
    return virtualKey == VirtualKey::Back || virtualKey == VirtualKey::Shift || virtualKey == VirtualKey::LetterB;
}

}  // namespace

uint32_t raiseWaveOutVolume(uint32_t volume) {
    return raiseChannel(volume & 0xFFFF) | raiseChannel(volume >> 16) << 16;
}

uint32_t lowerWaveOutVolume(uint32_t volume) {
    return lowerChannel(volume & 0xFFFF) | lowerChannel(volume >> 16) << 16;
}

int32_t AppShell::keyCodeMap(int32_t virtualKey) {
    switch (virtualKey) {
        case VirtualKey::Return: return -5;
        case VirtualKey::Left: return -3;
        case VirtualKey::Up: return -1;
        case VirtualKey::Right: return -4;
        case VirtualKey::Down: return -2;
        case VirtualKey::F1: return -6;
        case VirtualKey::F2: return -7;
        case VirtualKey::F8: return '*';
        case VirtualKey::F9: return '#';
        default: break;
    }
    if (virtualKey >= static_cast<int32_t>(VirtualKey::Numpad0) && virtualKey <= static_cast<int32_t>(VirtualKey::Numpad9)) {
        return '0' + (virtualKey - static_cast<int32_t>(VirtualKey::Numpad0));
    }
    return virtualKey;
}

int32_t AppShell::pumpWindowKeys(KeyEventRecord& record) {
    record = {kNoKey, kNoKey, kKeyNoneKind};
    const std::optional<WindowMessage> message = m_services.windowKeys->peek();
    if (!message) {
        return kNoKey;
    }
    const uint32_t virtualKey = message->wParam;
    if (message->message == WindowMessageKeyDown || message->message == WindowMessageKeyUp) {
        if (isKeptByTheWindow(virtualKey)) {
            return kNoKey;
        }
        const bool pressed = message->message == WindowMessageKeyDown;
        const int32_t code = keyCodeMap(static_cast<int32_t>(virtualKey));
        record = {virtualKey, static_cast<uint32_t>(code), pressed ? kKeyPressKind : kKeyReleaseKind};
        if (pressed) {
            ApplicationMidlet::keyPressed(code);
        } else {
            ApplicationMidlet::keyReleased(code);
        }
        m_services.windowKeys->remove();
        return code;
    }
    if (message->message == WindowMessageChar) {
        m_services.windowKeys->remove();
        return kNoKey;
    }
    if (isDeviceKeyMessage(message->message)) {
        const int32_t code = keyCodeMap(static_cast<int32_t>(virtualKey));
        record = {virtualKey, static_cast<uint32_t>(code), kKeyPressKind};
        ApplicationMidlet::keyPressed(code);
        m_services.windowKeys->remove();
        return code;
    }
    return kNoKey;
}

void AppShell::processEvents(uint32_t delay) {
    // What the desktop sent since the last turn enters SDL's queue here, once: the key look and the
    // events below read the queue as it stands. Each pump is a round of calls to the X server, and
    // the loop turns every few milliseconds even on an idle screen.
    SDL_PumpEvents();
    KeyEventRecord record;
    if (pumpWindowKeys(record) != kNoKey) {
        if (record.kind == kKeyReleaseKind) {
            handleReleasedKey(record.virtualKey);
        }
        currentClock().sleep(delay);
        return;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) == 1) {
        bool stopRound = false;
        handleEvent(event, stopRound);
        if (stopRound) {
            return;
        }
    }
    currentClock().sleep(delay);
}

void AppShell::handleEvent(const SDL_Event& event, bool& stopRound) {
    switch (event.type) {
        case SDL_ACTIVEEVENT: {
            // The pointer leaving the window is no change of focus (the device has no pointer to leave).
            if ((event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) == 0) {
                return;
            }
            if (event.active.gain != 0) {
                showTheGameAgain();
            } else if (m_firstActivation != 0) {
                // The first loss after start is let pass: the game stays active and drawing.
                m_firstActivation = 0;
                m_active = 1;
                stopRound = true;
            } else {
                m_active = 0;
                if (ApplicationMidlet::currentCanvas() != nullptr) {
                    minimise();
                }
                SDL_WM_IconifyWindow();
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            // A mouse moves without touching; only a drag with the stylus button down is the stylus.
            if ((event.motion.state & SDL_BUTTON(kStylusButton)) == 0 || m_ignoringResumingClick) {
                return;
            }
            int32_t x = event.motion.x;
            int32_t y = event.motion.y;
            screenPointOfWindowPoint(m_layout, x, y);
            rotatePointer(x, y);
            ApplicationMidlet::pointerDragged(x, y);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != kStylusButton) {
                return;
            }
            // Without a window manager the minimised window stays on the screen and no focus change
            // comes: a click on it brings the paused game back. The player could not aim at the paused
            // game, so that click is no tap of the game's, nor are its drags and its release.
            if (event.button.state == SDL_PRESSED && m_gameHidden) {
                showTheGameAgain();
                m_ignoringResumingClick = true;
                return;
            }
            if (m_ignoringResumingClick) {
                m_ignoringResumingClick = false;
                // A new press means that click's release was lost: this one is the game's.
                if (event.button.state != SDL_PRESSED) {
                    return;
                }
            }
            int32_t x = event.button.x;
            int32_t y = event.button.y;
            screenPointOfWindowPoint(m_layout, x, y);
            rotatePointer(x, y);
            // The button's state decides, not the event's type.
            if (event.button.state == SDL_PRESSED) {
                ApplicationMidlet::pointerPressed(x, y);
            } else {
                ApplicationMidlet::pointerReleased(x, y);
            }
            return;
        }
        case SDL_VIDEOEXPOSE:
            // The window lost its picture and the video driver could not restore it itself.
            showFrameAgain();
            return;
        case SDL_QUIT:
            close();
            m_services.endProcess(0);
            stopRound = true;
            return;
        case SDL_SYSWMEVENT:
            if (m_services.windows->gameWindowDestroyed(event.syswm.msg)) {
                endWithoutWindow();
                stopRound = true;
            }
            return;
        case kOrientationChangedEvent:
            m_orientation = m_services.orientation->current();
            hideSystemWindow(kInputPanelButtonClass);
            return;
        default:
            return;
    }
}

void AppShell::handleReleasedKey(uint32_t virtualKey) {
    if (minimisesTheGame(virtualKey)) {
        minimise();
    } else if (virtualKey == VirtualKey::F3) {
        minimise();
        startPhoneApplication();
    } else if (virtualKey == VirtualKey::F6) {
        changeVolume(true);
    } else if (virtualKey == VirtualKey::F7) {
        changeVolume(false);
    }
}

void AppShell::minimise() {
    SDL_WM_IconifyWindow();
    m_services.windows->showWindow(m_window, ShowWindowMinimize);
    showSystemWindowAgain(kInputPanelButtonClass);
    showSystemWindowAgain(kTaskBarClass);
    ApplicationMidlet::hideNotify();
    m_gameHidden = true;
}

void AppShell::showTheGameAgain() {
    m_active = 1;
    m_gameHidden = false;
    // Back from the task bar or from behind another window: show it the picture again.
    showFrameAgain();
    if (ApplicationMidlet::currentCanvas() != nullptr) {
        ApplicationMidlet::showNotify();
        hideSystemWindow(kInputPanelButtonClass);
    }
}

void AppShell::hideSystemWindow(const char16_t* className) {
    if (WindowHandle window = m_services.windows->findWindow(className, u"")) {
        m_services.windows->showWindow(window, ShowWindowHide);
    }
}

void AppShell::showSystemWindowAgain(const char16_t* className) {
    if (WindowHandle window = m_services.windows->findWindow(className, u"")) {
        m_services.windows->showWindow(window, ShowWindowHide);
        m_services.windows->showWindow(window, ShowWindowShow);
    }
}

void AppShell::changeVolume(bool up) {
    const uint32_t volume = m_services.waveOutVolume->volume();
    m_services.waveOutVolume->setVolume(up ? raiseWaveOutVolume(volume) : lowerWaveOutVolume(volume));
}

bool AppShell::startPhoneApplication() { return m_services.phoneApplication->startAndWait(kPhoneApplicationPath); }

void AppShell::rotatePointer(int32_t& x, int32_t& y) const {
    const int32_t originalX = x;
    if (m_orientation == 4) {
        x = kScreenWidth - y;
        y = originalX;
    } else if (m_orientation == 1) {
        x = y;
        y = kScreenHeight - originalX;
    }
}
