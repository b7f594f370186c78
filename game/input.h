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
// The number pad's keys: the masks below accept them beside the arrows and select, though no key
// code sets them.
inline constexpr int32_t KEY_NUM2 = 0x4;
inline constexpr int32_t KEY_NUM4 = 0x10;
inline constexpr int32_t KEY_NUM5 = 0x20;
inline constexpr int32_t KEY_NUM6 = 0x40;
inline constexpr int32_t KEY_NUM8 = 0x100;
// The bottom bar's two buttons, answered like keys.
inline constexpr int32_t KEY_RIGHT_BAR_BUTTON = 0x4000;
inline constexpr int32_t KEY_LEFT_BAR_BUTTON = 0x8000;

// Key masks the screens accept.
inline constexpr int32_t KEYS_UP = KEY_UP | KEY_NUM2;
inline constexpr int32_t KEYS_DOWN = KEY_DOWN | KEY_NUM8;
inline constexpr int32_t KEYS_LEFT = KEY_LEFT | KEY_NUM4;
inline constexpr int32_t KEYS_RIGHT = KEY_RIGHT | KEY_NUM6;
inline constexpr int32_t KEYS_SELECT = KEY_SELECT | KEY_NUM5;
inline constexpr int32_t KEYS_CONFIRM = KEY_SELECT | KEY_LEFT_SOFTKEY | KEY_NUM5;

// The key code of the select key, which a screen presses itself when the stylus chooses a row.
inline constexpr int32_t kSelectKeyCode = 23;

// Stylus states.
inline constexpr int32_t POINTER_NONE = 0;
inline constexpr int32_t POINTER_PRESSED = 1;
inline constexpr int32_t POINTER_RELEASED = 2;
inline constexpr int32_t POINTER_DRAGGED = 3;

// The softkey bar along the bottom of the game screen: a zone at each end is where its softkey's
// button is painted (its frame's point 16 pixels in from the zone's left) and where a tap or a press
// answers it, on every screen: a tap anywhere on a button the player sees is a tap on that softkey.
inline constexpr int32_t kSoftkeyBarX = 0;
inline constexpr int32_t kSoftkeyBarY = 397;
inline constexpr int32_t kSoftkeyBarWidth = 800;
inline constexpr int32_t kSoftkeyBarHeight = 82;
inline constexpr int32_t kSoftkeyZoneWidth = 100;
inline constexpr int32_t kLeftSoftkeyZoneX = 0;
inline constexpr int32_t kRightSoftkeyZoneX = 700;
inline constexpr int32_t kLeftSoftkeyFrameX = 16;
inline constexpr int32_t kRightSoftkeyFrameX = 716;
// The softkeys' frames in the interface sprite and the words of a softkey label.
inline constexpr int32_t kLeftSoftkeyFrame = 15;
inline constexpr int32_t kRightSoftkeyFrame = 17;
inline constexpr int32_t kSoftkeyLabelWords = 3;
