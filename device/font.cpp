/*
 * Measures and draws text with a built-in stroke font, and serves the Font class and Graphics'
 * text calls from it. Strings and char arrays are first copied to their low bytes; measuring then
 * adds up fixed cell widths, while drawing moves a pen along the text and turns each glyph into
 * line segments. Each segment is clipped and written straight into the target image's 16-bit
 * pixels. A Font only stores its face, style and size: neither widths nor glyphs depend on them.
 * The default font and the font cache live in the device statics, where the collector sees them.
 */
#include "device/font.h"

#include <string>

#include "device/device_statics.h"
#include "device/lcdui.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/string.h"

namespace {

// Graphics anchors the text placement looks at.
constexpr int32_t kAnchorHcenter = 1;
constexpr int32_t kAnchorLeft = 4;
constexpr int32_t kAnchorRight = 8;
constexpr int32_t kAnchorBottom = 32;

constexpr int32_t kTabWidth = 48;
constexpr int32_t kNarrowWidth = 6;
// The bars of a letter reach from x to x + 8, nine pixels with both ends drawn, so a cell of 12
// leaves three blank columns before the next letter.
constexpr int32_t kCharWidth = 12;

DeviceReferenceStatics& statics() { return deviceStatics().references; }

// The low bytes of the units, copied out so that nothing below depends on where the collector keeps
// the characters. A unit whose low byte is 0 ends the text for every reader (c_str).
std::string lowBytesOf(String* string) {
    std::string bytes(static_cast<std::size_t>(string->length()), '\0');
    for (int32_t i = 0; i < string->length(); ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(string->m_chars[i] & 0xFF);
    }
    return bytes;
}

// Does no range check of its own: callers pass offset and count through rangeInside first.
std::string lowBytesOf(CharArray* chars, int32_t offset, int32_t count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (int32_t i = 0; i < count; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((*chars)[offset + i] & 0xFF);
    }
    return bytes;
}

bool rangeInside(int32_t offset, int32_t length, int32_t textLength) {
    // The sum is taken in 64 bits. Offset 2147483647 with length 1 would wrap to a negative number
    // in 32 bits and pass the test.
    if (offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > textLength) {
        throwNewException(ClassId::java_lang_IndexOutOfBoundsException);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Segments: the line rule of Graphics (Cohen-Sutherland against the clip, then Bresenham with both
// ends drawn), written straight into the target's 16-bit pixels.
// ---------------------------------------------------------------------------------------------

constexpr uint16_t rgb565Of(uint32_t color) {
    // Drops the low bits of each channel and ignores the alpha byte: 0xFF8040 gives red 31, green
    // 32 and blue 8, packed as 0xFC08.
    return static_cast<uint16_t>(((color >> 8) & 0xF800) | ((color >> 5) & 0x07E0) | ((color & 0xFF) >> 3));
}

// Moves each colour field from the old value toward the new one by alpha / 256, without shifting
// the field down first; the mask then removes fraction bits that fell into the field below. Blue
// going from 0 to 31 at alpha 128 gives 15. At alpha 255 it gives 30, not 31, which is why
// drawSegment stores opaque colours directly.
uint16_t blend565(uint16_t old, uint16_t color, uint32_t alpha) {
    uint32_t result = 0;
    for (int32_t field : {0xF800, 0x07E0, 0x001F}) {
        const int32_t before = old & field;
        const int32_t after = before + (((static_cast<int32_t>(color & field) - before) * static_cast<int32_t>(alpha)) >> 8);
        result |= static_cast<uint32_t>(after & field);
    }
    return static_cast<uint16_t>(result);
}

// Says on which sides of the box a point lies: 1 above, 2 below, 4 right, 8 left, 0 inside. In a
// box 100 wide and 50 high, (-3, 60) gives 2 + 8 = 10.
int32_t outcode(int64_t x, int64_t y, int64_t width, int64_t height) {
    int32_t code = 0;
    if (y < 0) {
        code |= 1;
    } else if (y >= height) {
        code |= 2;
    }
    if (x >= width) {
        code |= 4;
    } else if (x < 0) {
        code |= 8;
    }
    return code;
}

// Cuts the segment to the box (0, 0, width, height); false when nothing of it is inside.
bool clipSegment(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, int64_t width, int64_t height) {
    int32_t code1 = outcode(x1, y1, width, height);
    int32_t code2 = outcode(x2, y2, width, height);
    // Each pass settles one side of one end; a handful of passes always decide.
    for (int32_t pass = 0; pass < 8; ++pass) {
        if ((code1 | code2) == 0) {
            return true;
        }
        // Both ends lie beyond the same side, so the whole segment does. This test also protects
        // the divisions below: once it has passed, the two ends are on different sides of the edge
        // being cut, so the divisor is not zero.
        if ((code1 & code2) != 0) {
            return false;
        }
        // The first end is brought inside before the second is touched.
        const int32_t code = code1 != 0 ? code1 : code2;
        int64_t x;
        int64_t y;
        if ((code & 1) != 0) {
            // The crossing with the top row: from (0, -10) to (20, 10), x = 0 - 20 * -10 / 20 =
            // 10. The formula starts from the first end whichever end is being replaced, since
            // both lie on the same line.
            x = x1 - (x2 - x1) * y1 / (y2 - y1);
            y = 0;
        } else if ((code & 2) != 0) {
            // The crossing is computed at y = height, the first row outside, and the new end is
            // put on the last row inside, so that its bottom bit clears. The right side below
            // works the same way with width.
            x = x1 + (x2 - x1) * (height - y1) / (y2 - y1);
            y = height - 1;
        } else if ((code & 4) != 0) {
            y = y1 + (y2 - y1) * (width - x1) / (x2 - x1);
            x = width - 1;
        } else {
            y = y1 - (y2 - y1) * x1 / (x2 - x1);
            x = 0;
        }
        if (code == code1) {
            x1 = x;
            y1 = y;
            code1 = outcode(x1, y1, width, height);
        } else {
            x2 = x;
            y2 = y;
            code2 = outcode(x2, y2, width, height);
        }
    }
    return false;
}

// Works relative to the corner of the clip: the ends are translated and shifted by left and top so
// that the box of clipSegment starts at 0, and the shift is added back when a pixel is addressed.
void drawSegment(javax_microedition_lcdui_Graphics* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    javax_microedition_lcdui_Image* target = g->m_target;
    // Pixels are written as 16-bit units, so a target whose pixel array is of another class is
    // left untouched.
    if (target == nullptr || target->m_pixels == nullptr || target->m_pixels->m_classId != ClassId::ShortArray) {
        return;
    }
    // The stride counts bytes, the array counts 16-bit units. The test below makes sure that a row
    // covers the width and that the array holds every row, because the pixel writes in the loop
    // are not checked.
    const int64_t rowUnits = target->m_stride / 2;
    if (rowUnits < target->m_width || static_cast<int64_t>(target->m_pixels->length) < rowUnits * target->m_height) {
        return;
    }
    // The clip, kept inside the image whatever it was set to.
    const int64_t left = g->m_clipX1 > 0 ? g->m_clipX1 : 0;
    const int64_t top = g->m_clipY1 > 0 ? g->m_clipY1 : 0;
    const int64_t right = g->m_clipX2 < target->m_width ? g->m_clipX2 : target->m_width;
    const int64_t bottom = g->m_clipY2 < target->m_height ? g->m_clipY2 : target->m_height;
    if (right <= left || bottom <= top) {
        return;
    }
    // Widened before adding, so that a large coordinate plus the translation cannot overflow.
    int64_t ax = static_cast<int64_t>(x1) + g->m_translateX - left;
    int64_t ay = static_cast<int64_t>(y1) + g->m_translateY - top;
    int64_t bx = static_cast<int64_t>(x2) + g->m_translateX - left;
    int64_t by = static_cast<int64_t>(y2) + g->m_translateY - top;
    if (!clipSegment(ax, ay, bx, by, right - left, bottom - top)) {
        return;
    }
    const uint32_t alpha = g->m_color >> 24;
    const uint16_t color = rgb565Of(g->m_color);
    auto* pixels = reinterpret_cast<uint16_t*>(static_cast<ShortArray*>(target->m_pixels)->elements());
    const int64_t dx = bx - ax;
    const int64_t dy = by - ay;
    const int64_t stepX = dx < 0 ? -1 : 1;
    const int64_t stepY = dy < 0 ? -1 : 1;
    // The loop takes one step per pixel along the longer axis, so the line has no gaps; exact
    // diagonals count as running along x.
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t major = alongX ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    const int64_t minor = alongX ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
    // The error is kept doubled to stay in whole numbers; the line steps sideways whenever it is
    // not negative. For dx = 4 and dy = 2 it starts at 0 and the pixels are (0,0), (1,1), (2,1),
    // (3,2), (4,2).
    int64_t error = 2 * minor - major;
    int64_t x = ax;
    int64_t y = ay;
    // The end is included, so a segment whose two ends are equal still draws one pixel; the dot of
    // the question mark relies on this.
    for (int64_t i = 0; i <= major; ++i) {
        uint16_t& pixel = pixels[(top + y) * rowUnits + left + x];
        pixel = alpha == 0xFF ? color : blend565(pixel, color, alpha);
        if (error >= 0) {
            if (alongX) {
                y += stepY;
            } else {
                x += stepX;
            }
            error -= 2 * major;
        }
        error += 2 * minor;
        if (alongX) {
            x += stepX;
        } else {
            y += stepY;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The stroke font
// ---------------------------------------------------------------------------------------------

const uint8_t StrokeGlyphs[36] = {
    0x3F, 0x0C, 0x76, 0x5E, 0x4D, 0x5B, 0x7B, 0x0E, 0x7F, 0x5F,                                      // 0..9
    0x6F, 0xDE, 0x33, 0x9E, 0x73, 0x63, 0x7B, 0x6D, 0x80, 0x3C, 0xA1, 0x31, 0xAF,                    // A..M
    0x2F, 0x3F, 0x67, 0xBF, 0xE7, 0x5B, 0x82, 0x3D, 0x8D, 0xBD, 0x80, 0x80, 0x92,                    // N..Z
};

int32_t strokeCharWidth(int32_t c) {
    // The cut to a signed byte makes codes 128 to 255 negative, so they fall under the control
    // code test and get width 0: 0xE9 becomes -23. Tab is a control code too and must be tested
    // first.
    const auto code = static_cast<int8_t>(c);
    if (code == '\t') {
        return kTabWidth;
    }
    if (code < 32) {
        return 0;
    }
    if (code == ',' || code == '.' || code == ';') {
        return kNarrowWidth;
    }
    return kCharWidth;
}

// A newline sets the sum back to 0, so the result is the width of the last line in the range, not
// of the widest: "AB" newline "C" gives 12. A zero byte ends the count early.
int32_t strokeTextWidth(const char* text, int32_t offset, int32_t length) {
    int32_t width = 0;
    for (int32_t i = 0; i < length && text[offset + i] != 0; ++i) {
        const char c = text[offset + i];
        width = c == '\n' ? 0 : width + strokeCharWidth(c);
    }
    return width;
}

// Takes no length: it runs to the next newline or the terminating zero, so the text must be
// zero-terminated. drawStrokeText uses it to align one line at a time.
int32_t strokeLineWidth(const char* text, int32_t offset) {
    int32_t width = 0;
    for (const char* c = text + offset; *c != 0 && *c != '\n'; ++c) {
        width += strokeCharWidth(*c);
    }
    return width;
}

// Draws one character with its top left corner at (x, y). Punctuation has strokes of its own;
// digits and letters are built from the bits of their StrokeGlyphs entry; other characters draw
// nothing.
void drawStrokeGlyph(javax_microedition_lcdui_Graphics* g, int32_t c, int32_t x, int32_t y) {
    const char code = static_cast<char>(c);
    switch (code) {
        case ',':
            drawSegment(g, x, y + 7, x - 1, y + 10);
            return;
        case '.':
            drawSegment(g, x, y + 7, x, y + 8);
            return;
        case ';':
            drawSegment(g, x, y + 3, x, y + 4);
            drawSegment(g, x, y + 7, x - 1, y + 10);
            return;
        case '?':
            drawSegment(g, x, y, x + 8, y);
            drawSegment(g, x + 8, y, x + 8, y + 4);
            drawSegment(g, x + 4, y + 4, x + 8, y + 4);
            drawSegment(g, x + 4, y + 4, x + 4, y + 8);
            drawSegment(g, x + 4, y + 11, x + 4, y + 11);
            return;
        default:
            break;
    }
    // Small letters share the strokes of the capitals.
    const char letter = code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : code;
    int32_t index;
    if (letter >= '0' && letter <= '9') {
        index = letter - '0';
    } else if (letter >= 'A' && letter <= 'Z') {
        // Letters follow the ten digits, so 'C' is at index 12 and 'Z' at 35, the last of the 36
        // entries.
        index = 10 + letter - 'A';
    } else {
        return;
    }
    // The bits 1 to 64 each switch on one bar of a figure made of two stacked squares: left, top
    // and right above, then right, bottom and left below, then the bar between them. Bit 128 asks
    // for extra strokes chosen by the letter.
    const uint8_t mask = StrokeGlyphs[index];
    if ((mask & 1) != 0) {
        drawSegment(g, x, y, x, y + 4);
    }
    if ((mask & 2) != 0) {
        // For N the top bar slopes down to the middle of the right side instead of running level.
        drawSegment(g, x, y, x + 8, letter == 'N' ? y + 4 : y);
    }
    if ((mask & 4) != 0) {
        drawSegment(g, x + 8, y, x + 8, y + 4);
    }
    if ((mask & 8) != 0) {
        drawSegment(g, x + 8, y + 4, x + 8, y + 8);
    }
    if ((mask & 16) != 0) {
        drawSegment(g, x, y + 8, x + 8, y + 8);
    }
    if ((mask & 32) != 0) {
        drawSegment(g, x, y + 4, x, y + 8);
    }
    if ((mask & 64) != 0) {
        // B and G get only the right half of the middle bar.
        drawSegment(g, letter == 'B' || letter == 'G' ? x + 4 : x, y + 4, x + 8, y + 4);
    }
    if ((mask & 128) == 0) {
        return;
    }
    // The extra strokes belong to the letter, not to the mask, so a letter given bit 128 without a
    // case of its own gets the default: a leg from the middle of the left side to the bottom right
    // corner.
    switch (letter) {
        case 'B':
        case 'D':
        case 'I':
        case 'M':
        case 'T':
        case 'W':
            drawSegment(g, x + 4, y, x + 4, y + 8);
            break;
        case 'K':
            drawSegment(g, x, y + 4, x + 8, y);
            drawSegment(g, x, y + 4, x + 8, y + 8);
            break;
        case 'Q':
            drawSegment(g, x, y + 4, x + 5, y + 8);
            break;
        case 'X':
            drawSegment(g, x + 4, y + 4, x + 8, y + 8);
            drawSegment(g, x, y, x + 4, y + 4);
            drawSegment(g, x + 8, y, x, y + 8);
            break;
        case 'Y':
            drawSegment(g, x, y, x + 4, y + 4);
            drawSegment(g, x + 8, y, x, y + 8);
            break;
        case 'Z':
            drawSegment(g, x + 8, y, x, y + 8);
            break;
        default:
            drawSegment(g, x, y + 4, x + 8, y + 8);
            break;
    }
}

// Draws up to length bytes, stopping at a zero byte. Each line is aligned to x by its own width,
// so with a centre or right anchor the lines of one text can start at different places.
void drawStrokeText(javax_microedition_lcdui_Graphics* g, const char* text, int32_t offset, int32_t length, int32_t x,
                    int32_t y, int32_t anchor) {
    if (g == nullptr || text == nullptr || length < 0) {
        return;
    }
    // Where a line starting at `from` begins across.
    auto lineStart = [&](int32_t from) {
        // The order decides when several bits are set: left wins over centre, centre over right,
        // and with none of them the line starts at x. A centred "ABC" is 36 wide and starts 18
        // left of x.
        if ((anchor & kAnchorLeft) != 0) {
            return x;
        }
        if ((anchor & kAnchorHcenter) != 0) {
            return x - strokeLineWidth(text, from) / 2;
        }
        if ((anchor & kAnchorRight) != 0) {
            return x - strokeLineWidth(text, from);
        }
        return x;
    };
    int32_t penX = lineStart(offset);
    // The bottom anchor lifts the text by one line only, however many lines follow: the first line
    // sits above y and later ones run on below it.
    int32_t penY = (anchor & kAnchorBottom) != 0 ? y - kStrokeLineHeight : y;
    for (int32_t i = 0; i < length && text[offset + i] != 0; ++i) {
        const char c = text[offset + i];
        if (c == '\n') {
            penY += kStrokeLineHeight;
            // Measured from the character after the newline, so the new line gets its own start.
            penX = lineStart(offset + i + 1);
        } else if (c > 32) {
            // A character without a glyph, such as '!', draws nothing but still moves the pen by a
            // full cell.
            drawStrokeGlyph(g, c, penX, penY);
            penX += strokeCharWidth(c);
        } else if (c == '\t' || c == ' ') {
            // Other control codes neither draw nor move the pen.
            penX += strokeCharWidth(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Font
// ---------------------------------------------------------------------------------------------

const javax_microedition_lcdui_Font::VirtualTable javax_microedition_lcdui_Font::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    javax_microedition_lcdui_Font::getSize,
    javax_microedition_lcdui_Font::getHeight,
};

// Height and baseline are the same for every font, whatever size is asked for, because there is
// one set of strokes.
void javax_microedition_lcdui_Font::_init_(javax_microedition_lcdui_Font* self, int32_t face, int32_t style,
                                           int32_t size) {
    self->m_face = face;
    self->m_style = style;
    self->m_size = size;
    self->m_baseline = 0;
    self->m_height = kStrokeLineHeight;
}

// Made on first use and then shared by each caller; the static reference keeps it alive. A failed
// allocation stores nothing, so the next call tries again.
javax_microedition_lcdui_Font* javax_microedition_lcdui_Font::getDefaultFont() {
    if (statics().javax_microedition_lcdui_Font_defaultFont == nullptr) {
        auto* font = newObject<javax_microedition_lcdui_Font>();
        if (font == nullptr) {
            return nullptr;
        }
        _init_(font, FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
        statics().javax_microedition_lcdui_Font_defaultFont = font;
    }
    return statics().javax_microedition_lcdui_Font_defaultFont;
}

javax_microedition_lcdui_Font* javax_microedition_lcdui_Font::getFont(int32_t specifier) {
    // Both known specifiers lead to the same default font; another value raises
    // IllegalArgumentException.
    if (specifier != FONT_STATIC_TEXT && specifier != FONT_INPUT_TEXT) {
        throwNewException(ClassId::java_lang_IllegalArgumentException);
        return nullptr;
    }
    return getDefaultFont();
}

javax_microedition_lcdui_Font* javax_microedition_lcdui_Font::getFont(int32_t face, int32_t style, int32_t size) {
    if (statics().javax_microedition_lcdui_Font_fontCache == nullptr) {
        statics().javax_microedition_lcdui_Font_fontCache = java_util_Hashtable::make(4);
    }
    java_util_Hashtable* cache = statics().javax_microedition_lcdui_Font_fontCache;
    // The three values are merged into one number, which relies on face, style and size using
    // separate bits. The key is a new object on each call, so the lookup depends on the table
    // comparing Integers by value.
    java_lang_Integer* key = java_lang_Integer::make(face | style | size);
    if (cache == nullptr || key == nullptr) {
        return nullptr;
    }
    if (Object* cached = java_util_Hashtable::get(cache, key); cached != nullptr) {
        return static_cast<javax_microedition_lcdui_Font*>(cached);
    }
    auto* font = newObject<javax_microedition_lcdui_Font>();
    if (font == nullptr) {
        return nullptr;
    }
    _init_(font, face, style, size);
    // Stored only once fully set up, so a later call with the same values gets this same object.
    java_util_Hashtable::put(cache, key, font);
    return font;
}

int32_t javax_microedition_lcdui_Font::getFace(javax_microedition_lcdui_Font* self) { return self->m_face; }

int32_t javax_microedition_lcdui_Font::getStyle(javax_microedition_lcdui_Font* self) { return self->m_style; }

int32_t javax_microedition_lcdui_Font::getSize(javax_microedition_lcdui_Font* self) { return self->m_size; }

int32_t javax_microedition_lcdui_Font::getHeight(javax_microedition_lcdui_Font* self) { return self->m_height; }

int32_t javax_microedition_lcdui_Font::getBaselinePosition(javax_microedition_lcdui_Font* self) {
    return self->m_baseline;
}

// Plain means that no style bit is set, so this compares the whole value while the other style
// tests look at one bit.
bool javax_microedition_lcdui_Font::isPlain(javax_microedition_lcdui_Font* self) { return self->m_style == STYLE_PLAIN; }

bool javax_microedition_lcdui_Font::isBold(javax_microedition_lcdui_Font* self) {
    return (self->m_style & STYLE_BOLD) != 0;
}

bool javax_microedition_lcdui_Font::isItalic(javax_microedition_lcdui_Font* self) {
    return (self->m_style & STYLE_ITALIC) != 0;
}

bool javax_microedition_lcdui_Font::isUnderlined(javax_microedition_lcdui_Font* self) {
    return (self->m_style & STYLE_UNDERLINED) != 0;
}

int32_t javax_microedition_lcdui_Font::charWidth(javax_microedition_lcdui_Font*, char16_t c) {
    // Only the low byte counts, as in drawing: U+0141 measures like 'A', 12 pixels.
    return strokeCharWidth(c & 0xFF);
}

int32_t javax_microedition_lcdui_Font::charsWidth(javax_microedition_lcdui_Font*, CharArray* chars, int32_t offset,
                                                  int32_t length) {
    if (chars == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return 0;
    }
    if (!rangeInside(offset, length, chars->length)) {
        return 0;
    }
    // Only the requested range is copied, so measuring starts at 0 here; substringWidth copies the
    // whole string and keeps its offset.
    const std::string text = lowBytesOf(chars, offset, length);
    return strokeTextWidth(text.c_str(), 0, length);
}

int32_t javax_microedition_lcdui_Font::substringWidth(javax_microedition_lcdui_Font*, String* str, int32_t offset,
                                                      int32_t length) {
    if (str == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return 0;
    }
    if (!rangeInside(offset, length, str->length())) {
        return 0;
    }
    const std::string text = lowBytesOf(str);
    return strokeTextWidth(text.c_str(), offset, length);
}

// Inherits the rule of strokeTextWidth: for text with newlines this is the width of the last line.
int32_t javax_microedition_lcdui_Font::stringWidth(javax_microedition_lcdui_Font* self, String* str) {
    if (str == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return 0;
    }
    return substringWidth(self, str, 0, str->length());
}

// ---------------------------------------------------------------------------------------------
// Graphics' text operations
// ---------------------------------------------------------------------------------------------

void GraphicsText::drawString(javax_microedition_lcdui_Graphics* self, String* str, int32_t x, int32_t y,
                              int32_t anchor) {
    // Drawing a null string does nothing, while the measuring calls raise NullPointerException for
    // it.
    if (str == nullptr) {
        return;
    }
    const std::string text = lowBytesOf(str);
    drawStrokeText(self, text.c_str(), 0, str->length(), x, y, anchor);
}

void GraphicsText::drawChars(javax_microedition_lcdui_Graphics* self, CharArray* chars, int32_t offset, int32_t length,
                             int32_t x, int32_t y, int32_t anchor) {
    // A null array is ignored quietly, but a range outside the array raises
    // IndexOutOfBoundsException through rangeInside.
    if (chars == nullptr || !rangeInside(offset, length, chars->length)) {
        return;
    }
    const std::string text = lowBytesOf(chars, offset, length);
    drawStrokeText(self, text.c_str(), 0, length, x, y, anchor);
}

// Called from registerDeviceClasses, so the runtime can create a Font from its class id.
void registerFontClasses() {
    registerInstanceFactory(ClassId::javax_microedition_lcdui_Font, makeInstance<javax_microedition_lcdui_Font>);
}
