// The game's view of keys and the stylus (input.cpp): the key bits of the pending and latched key
// words and the stylus states.
#pragma once

#include <cstdint>

// Key bits of the pending and latched key words.
inline constexpr int32_t KEY_UP = 0x400;
inline constexpr int32_t KEY_LEFT = 0x800;
inline constexpr int32_t KEY_DOWN = 0x1000;
inline constexpr int32_t KEY_RIGHT = 0x2000;
inline constexpr int32_t KEY_RIGHT_SOFTKEY = 0x10000;
inline constexpr int32_t KEY_LEFT_SOFTKEY = 0x20000;
inline constexpr int32_t KEY_SELECT = 0x40000;

// Stylus states.
inline constexpr int32_t POINTER_NONE = 0;
inline constexpr int32_t POINTER_PRESSED = 1;
inline constexpr int32_t POINTER_RELEASED = 2;
inline constexpr int32_t POINTER_DRAGGED = 3;
