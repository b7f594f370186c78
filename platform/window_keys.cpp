/*
 * Turns SDL's waiting key events into window messages. Peeking copies the first key event without
 * taking it and translates its key symbol, by range arithmetic first and then by table; removing
 * takes the first key event out. The two share no state but SDL's queue, so a removal matches the
 * last peek only if nothing else takes key events in between.
 */
#include "platform/window_keys.h"

#include <SDL.h>

namespace {

// Peek and remove must use the same mask, or remove could take a different event from the one peek
// answered.
constexpr Uint32 kKeyEvents = SDL_KEYDOWNMASK | SDL_KEYUPMASK;

struct KeyPair {
    int32_t sdlKey;
    uint32_t virtualKey;
};

// Keys with codes of their own; letters, digits, the number pad and the function keys follow rules.
constexpr KeyPair keyPairs[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},      {SDLK_CLEAR, 0x0C},    {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},  {SDLK_PAUSE, 0x13},    {SDLK_ESCAPE, 0x1B},   {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},    {SDLK_PAGEDOWN, 0x22}, {SDLK_END, 0x23},      {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},      {SDLK_UP, 0x26},       {SDLK_RIGHT, 0x27},    {SDLK_DOWN, 0x28},
    {SDLK_INSERT, 0x2D},    {SDLK_DELETE, 0x2E},   {SDLK_LSUPER, 0x5B},   {SDLK_RSUPER, 0x5C},
    {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B}, {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F}, {SDLK_LSHIFT, 0x10},   {SDLK_RSHIFT, 0x10},   {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},     {SDLK_LALT, 0x12},     {SDLK_RALT, 0x12},     {SDLK_SLASH, 0xBF},
};

std::optional<WindowMessage> messageOf(const SDL_Event& event) {
    const uint32_t virtualKey = virtualKeyOfSdlKey(event.key.keysym.sym);
    // An unmapped key still yields a message, so the caller can tell it from an empty queue.
    if (virtualKey == 0) {
        return WindowMessage{WindowMessageNone, 0};
    }
    return WindowMessage{event.type == SDL_KEYDOWN ? WindowMessageKeyDown : WindowMessageKeyUp, virtualKey};
}

}  // namespace

uint32_t virtualKeyOfSdlKey(int32_t sdlKey) {
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        return static_cast<uint32_t>('A' + (sdlKey - SDLK_a));
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        return static_cast<uint32_t>(sdlKey);
    }
    // The subtraction relies on SDL numbering these keys consecutively: SDLK_KP7 gives 0x60 + 7 =
    // 0x67.
    if (sdlKey >= SDLK_KP0 && sdlKey <= SDLK_KP9) {
        return static_cast<uint32_t>(0x60 + (sdlKey - SDLK_KP0));
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F15) {
        return static_cast<uint32_t>(0x70 + (sdlKey - SDLK_F1));
    }
    for (const KeyPair& pair : keyPairs) {
        if (pair.sdlKey == sdlKey) {
            return pair.virtualKey;
        }
    }
    return 0;
}

std::optional<WindowMessage> SdlWindowKeyQueue::peek() {
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, kKeyEvents) != 1) {
        return std::nullopt;
    }
    return messageOf(event);
}

void SdlWindowKeyQueue::remove() {
    SDL_Event event;
    // With no key event waiting this takes nothing.
    SDL_PeepEvents(&event, 1, SDL_GETEVENT, kKeyEvents);
}
