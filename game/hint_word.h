// The hint word (GameStatics::hintWord): how the scene views take the player's input and how the view
// follows the camera. Its low twelve bits are the value that a location, a script or a screen sets;
// the flag bits above them are kept when a new value is set. Every bit is named here, once.
#pragma once

#include <cstdint>

// Bits 0-3: the cursor mode.
inline constexpr int32_t kCursorModeBits = 0xF;
inline constexpr int32_t CURSOR_NONE = 0;  // no cursor input
inline constexpr int32_t CURSOR_FIXED = 1;
inline constexpr int32_t CURSOR_FREE = 2;
inline constexpr int32_t CURSOR_HOTSPOTS = 3;
inline constexpr int32_t CURSOR_GRID = 4;
inline constexpr int32_t CURSOR_KEYPAD = 5;
inline constexpr int32_t CURSOR_HORIZONTAL_ARROWS = 6;
inline constexpr int32_t CURSOR_VERTICAL_ARROWS = 7;

// Bits 4-7: how the view follows the camera. Any other value holds the view still.
inline constexpr int32_t kFollowBits = 0xF0;
inline constexpr int32_t FOLLOW_AT_ONCE = 0x20;
inline constexpr int32_t FOLLOW_PUSHED = 0x30;
inline constexpr int32_t FOLLOW_GLIDE = 0x40;
inline constexpr int32_t FOLLOW_NONE = 0x60;

// Bits 8-9: how the camera point is placed on its target.
inline constexpr int32_t kPlacementBits = 0x300;
inline constexpr int32_t PLACE_JUMP = 0x000;
inline constexpr int32_t PLACE_GLIDE = 0x100;
inline constexpr int32_t PLACE_CLAMPED = 0x200;
inline constexpr int32_t PLACE_IN_VIEW = 0x300;

// Bit 10: the cursor and its companion show over the picked hotspot (else they are hidden); bit 11: the
// stepping buttons show beside the highlight's corners.
inline constexpr int32_t HINT_HOTSPOT_FORM = 0x400;
inline constexpr int32_t HINT_STEPPING_BUTTONS = 0x800;

// The value bits, and the flag bits above them (0x1000: the cursor is hidden).
inline constexpr int32_t kHintValueBits = 0xFFF;
inline constexpr int32_t kHintFlagBits = 0xF000;
inline constexpr int32_t HINT_CURSOR_HIDDEN = 0x1000;

// The values the camera reads: the cursor on the HUD bar, the bar with a fixed cursor, and the bar that
// ignores the cursor.
inline constexpr int32_t HINT_ON_BAR = HINT_HOTSPOT_FORM | PLACE_IN_VIEW | FOLLOW_NONE | CURSOR_FREE;
inline constexpr int32_t HINT_BAR_FIXED = FOLLOW_GLIDE | CURSOR_GRID;
inline constexpr int32_t HINT_BAR_IGNORED = HINT_STEPPING_BUTTONS | FOLLOW_GLIDE | CURSOR_HOTSPOTS;
