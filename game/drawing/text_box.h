// Text boxes: every text of the game's screens is drawn into a rectangle whose flag word chooses the
// font, the palette, wrapping and the alignment; a typewriter reveals texts character by character,
// and the dialogue shows a queue of texts in pages of at most three lines (text_box.cpp). The glyphs,
// codes, wrapping and the page drawer are the bitmap fonts' (text.cpp).
#pragma once

#include <cstdint>

struct Sprite;

// The text-box flag word. In GUI elements it is the element's flags; bits not named here are free
// for the caller.
struct TextBoxFlags {
    static constexpr int32_t FONT = 0x3;  // index into the two game fonts; 2 and 3 fall back to 0
    static constexpr int32_t PALETTE = 0x3C;
    static constexpr int32_t PALETTE_SHIFT = 2;
    static constexpr int32_t WRAP = 0x40;
    static constexpr int32_t HORIZONTAL = 0x300;
    static constexpr int32_t LEFT = 0;
    static constexpr int32_t RIGHT = 0x100;
    static constexpr int32_t CENTRE = 0x200;
    static constexpr int32_t MARQUEE = 0x300;  // one line scrolling to the left, repeated across the box
    static constexpr int32_t VERTICAL = 0xC00;
    static constexpr int32_t TOP = 0;
    static constexpr int32_t BOTTOM = 0x400;
    static constexpr int32_t MIDDLE = 0x800;  // 0xC00 centres too
};

// The fonts' line spacing, and the dialogue's limits: 12 queued texts, 12 pages of up to 3 lines.
inline constexpr int32_t kFontLineSpacing = 7;
inline constexpr int32_t kDialogueQueueSize = 12;
inline constexpr int32_t kDialoguePageCount = 12;
inline constexpr int32_t kDialogueLinesPerPage = 3;
// The typewriter's speed for the dialogue, characters per second.
inline constexpr int32_t kDialogueRevealSpeed = 60;
// Control characters of the game's texts, and the dialogue's softkey labels.
inline constexpr int32_t kLineFeed = 10;
inline constexpr int32_t kCarriageReturn = 13;
inline constexpr int32_t kDialogueSoftkey = 8;
inline constexpr int32_t kWitnessSoftkey = 10;

namespace drawing {

// The font a flag word names: game font 0 or 1 (0 for 2 and 3); null before the fonts are loaded.
Sprite* textFont(int32_t flags);

}  // namespace drawing
