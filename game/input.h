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
// The number pad's centre key: the masks that accept select test it too, though no key code sets it.
inline constexpr int32_t KEY_NUM5 = 0x20;

// Stylus states.
inline constexpr int32_t POINTER_NONE = 0;
inline constexpr int32_t POINTER_PRESSED = 1;
inline constexpr int32_t POINTER_RELEASED = 2;
inline constexpr int32_t POINTER_DRAGGED = 3;

// The softkey bar along the bottom of the game screen: a zone at each end answers taps, and the
// buttons' frames are painted inside the zones.
inline constexpr int32_t kSoftkeyBarX = 0;
inline constexpr int32_t kSoftkeyBarY = 397;
inline constexpr int32_t kSoftkeyBarWidth = 800;
inline constexpr int32_t kSoftkeyBarHeight = 82;
inline constexpr int32_t kSoftkeyZoneWidth = 100;
inline constexpr int32_t kLeftSoftkeyZoneX = 0;
inline constexpr int32_t kRightSoftkeyZoneX = 700;
inline constexpr int32_t kLeftSoftkeyFrameX = 16;
inline constexpr int32_t kRightSoftkeyFrameX = 716;
