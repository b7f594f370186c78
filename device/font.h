// Font and the one font behind it: a built-in stroke font whose characters are up to eight straight
// segments in an 8 x 8 cell on a 12-pixel grid, like a seven-segment display with diagonals. Every
// face, style and size gives the same glyphs and metrics.
//
// Text is handled as 8-bit characters: each UTF-16 unit is cut to its low byte, and a zero byte
// ends the text. Offsets and lengths are checked against the text before anything is read.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct CharArray;
struct javax_microedition_lcdui_Graphics;

inline constexpr int32_t kStrokeLineHeight = 12;

// Segment masks of the digits "0".."9", then of the letters "A".."Z" (lower case uses upper case).
extern const uint8_t StrokeGlyphs[36];

// The advance of one character, taken as a signed byte: tab 48, ",", "." and ";" 6, any other
// character from 32 up 12, everything else (control codes, and so every code from 128 up) 0.
int32_t strokeCharWidth(int32_t c);
// The width of the last line of up to `length` characters from `offset`: a line feed starts the
// count again. Stops early at a zero byte.
int32_t strokeTextWidth(const char* text, int32_t offset, int32_t length);
// The width from `offset` up to the first line feed or the end of the text.
int32_t strokeLineWidth(const char* text, int32_t offset);
// Draws with the Graphics' colour, translation and clip; the anchor places the first line (LEFT,
// HCENTER or RIGHT across; BOTTOM lifts the text by one line, every other vertical anchor draws
// down from y), and every line feed starts a new line placed by the same rule.
void drawStrokeText(javax_microedition_lcdui_Graphics* g, const char* text, int32_t offset, int32_t length, int32_t x,
                    int32_t y, int32_t anchor);
// One character with its cell's top-left corner at (x, y); characters without a glyph draw nothing.
void drawStrokeGlyph(javax_microedition_lcdui_Graphics* g, int32_t c, int32_t x, int32_t y);

struct javax_microedition_lcdui_Font : Object {
    int32_t m_face;
    int32_t m_style;
    int32_t m_size;
    int32_t m_baseline;  // always 0
    int32_t m_height;    // always 12

    struct VirtualTable : ObjectVirtualTable {
        int32_t (*getSize)(javax_microedition_lcdui_Font* self);
        int32_t (*getHeight)(javax_microedition_lcdui_Font* self);
    };

    static constexpr int32_t FACE_SYSTEM = 0;
    static constexpr int32_t FACE_MONOSPACE = 32;
    static constexpr int32_t FACE_PROPORTIONAL = 64;
    static constexpr int32_t STYLE_PLAIN = 0;
    static constexpr int32_t STYLE_BOLD = 1;
    static constexpr int32_t STYLE_ITALIC = 2;
    static constexpr int32_t STYLE_UNDERLINED = 4;
    static constexpr int32_t SIZE_MEDIUM = 0;
    static constexpr int32_t SIZE_SMALL = 8;
    static constexpr int32_t SIZE_LARGE = 16;
    static constexpr int32_t FONT_STATIC_TEXT = 0;
    static constexpr int32_t FONT_INPUT_TEXT = 1;

    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_Font;
    static const VirtualTable virtualTable;

    static void _init_(javax_microedition_lcdui_Font* self, int32_t face, int32_t style, int32_t size);

    // Made on first use: face, style and size 0.
    static javax_microedition_lcdui_Font* getDefaultFont();
    // 0 and 1 give the default font; any other specifier raises IllegalArgumentException.
    static javax_microedition_lcdui_Font* getFont(int32_t specifier);
    // One Font per value of face | style | size, kept in the font cache; the values are not checked.
    static javax_microedition_lcdui_Font* getFont(int32_t face, int32_t style, int32_t size);

    static int32_t getFace(javax_microedition_lcdui_Font* self);
    static int32_t getStyle(javax_microedition_lcdui_Font* self);
    static int32_t getSize(javax_microedition_lcdui_Font* self);
    static int32_t getHeight(javax_microedition_lcdui_Font* self);
    static int32_t getBaselinePosition(javax_microedition_lcdui_Font* self);
    static bool isPlain(javax_microedition_lcdui_Font* self);
    static bool isBold(javax_microedition_lcdui_Font* self);
    static bool isItalic(javax_microedition_lcdui_Font* self);
    static bool isUnderlined(javax_microedition_lcdui_Font* self);

    // Widths of the last line of the text. A null text raises NullPointerException; an offset or
    // length outside it raises IndexOutOfBoundsException and answers 0.
    static int32_t charWidth(javax_microedition_lcdui_Font* self, char16_t c);
    static int32_t charsWidth(javax_microedition_lcdui_Font* self, CharArray* chars, int32_t offset, int32_t length);
    static int32_t substringWidth(javax_microedition_lcdui_Font* self, String* str, int32_t offset, int32_t length);
    static int32_t stringWidth(javax_microedition_lcdui_Font* self, String* str);
};

// Graphics' text operations. They draw with the stroke font whatever font the Graphics holds.
struct GraphicsText {
    // Nothing for a null text.
    static void drawString(javax_microedition_lcdui_Graphics* self, String* str, int32_t x, int32_t y, int32_t anchor);
    // Nothing for a null array; a range outside it raises IndexOutOfBoundsException.
    static void drawChars(javax_microedition_lcdui_Graphics* self, CharArray* chars, int32_t offset, int32_t length,
                          int32_t x, int32_t y, int32_t anchor);
};

// Registers Font with the class-id factory.
void registerFontClasses();

// Short names for the classes above.
namespace lcdui {
using Font = javax_microedition_lcdui_Font;
}  // namespace lcdui
