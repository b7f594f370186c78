// The key messages of the game window, read before anything else of the window's input, as
// PeekMessageW and a removing peek give them on the device.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

// Message numbers and the virtual-key codes in wParam are the device's.
inline constexpr uint32_t WindowMessageNone = 0x0000;
inline constexpr uint32_t WindowMessageKeyDown = 0x0100;
inline constexpr uint32_t WindowMessageKeyUp = 0x0101;
inline constexpr uint32_t WindowMessageChar = 0x0102;

struct WindowMessage {
    uint32_t message;
    uint32_t wParam;
    bool operator==(const WindowMessage&) const = default;
};

class WindowKeyQueue {
public:
    virtual ~WindowKeyQueue() = default;
    // The first waiting message, left in the queue; nothing when none waits.
    virtual std::optional<WindowMessage> peek() = 0;
    // Removes the message the last peek answered.
    virtual void remove() = 0;
};

// Linux: the key events in SDL's event queue, ahead of its other events, as key messages with the
// device's virtual-key codes. A key the device has no code for reads as WindowMessageNone and stays
// in SDL's queue with the other events. The queue is read as it stands: keys typed since reach it
// when the owner of the loop pumps it (the shell, once a turn).
class SdlWindowKeyQueue final : public WindowKeyQueue {
public:
    std::optional<WindowMessage> peek() override;
    void remove() override;
};

// The device's virtual-key code of an SDL key symbol, or 0 when it has none.
uint32_t virtualKeyOfSdlKey(int32_t sdlKey);

class FakeWindowKeyQueue final : public WindowKeyQueue {
public:
    std::optional<WindowMessage> peek() override {
        if (m_messages.empty()) {
            return std::nullopt;
        }
        return m_messages.front();
    }
    void remove() override {
        if (!m_messages.empty()) {
            m_messages.pop_front();
        }
    }

    std::deque<WindowMessage> m_messages;
};
