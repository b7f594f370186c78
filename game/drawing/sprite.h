// The game's sprites and bitmap fonts.
//
// A sprite is read from one data entry: modules (small palettised bitmaps), frames that place
// modules and other frames at offsets with flips, and animations that play frames for a number of
// ticks. Module pixels stay encoded until they are needed: they are decoded into the one shared
// pixel buffer, and from there either made into a cached image per palette or drawn directly.
// A font is a sprite with a character map; its glyphs are the elements of frame 0.
//
//   sprite.cpp  the format, decoding, image caches, rectangles, loading and painting
//   text.cpp    glyphs, in-text codes, measuring, drawing, wrapping and paging text
#pragma once

#include <cstdint>

#include "runtime/arrays.h"
#include "runtime/object_model.h"

struct String;
struct javax_microedition_lcdui_Graphics;

struct Sprite : Object {
    int32_t moduleCount;
    ByteArray* moduleWidths;        // read unsigned
    ByteArray* moduleHeights;       // read unsigned
    ByteArray* frameElementCounts;  // read unsigned
    ShortArray* frameFirstElement;
    ByteArray* frameElements;       // 4 bytes per element: index, dx, dy, flags
    ByteArray* animStepCounts;      // read unsigned
    ShortArray* animFirstStep;
    ByteArray* animSteps;           // 5 bytes per step: frame, duration, dx, dy, flags
    ObjectArray* palettes;          // Object[16], palette p = int[C] of ARGB colours
    int32_t paletteCount;
    int32_t currentPalette;
    int8_t hasAlpha;
    int16_t encoding;
    int32_t rleMask;
    int32_t rleBits;
    ByteArray* moduleData;          // every module's encoded pixels; null once dropped
    IntArray* moduleOffsets;        // start of each module in moduleData
    ObjectArray* imageCaches;       // Object[P] made on first use: per palette null or Image[M]
    ByteArray* charMap;             // byte[256], character -> glyph element (fonts only)
    int32_t lineSpacing;
    int32_t charSpacing;

    static constexpr int32_t kClassId = ClassId::Sprite;
    static const ObjectVirtualTable virtualTable;

    // The format's limits.
    static constexpr int32_t kPixelBufferSize = 12288;
    static constexpr int32_t kMaximumPalettes = 16;
    // Nested frames deeper than this are not followed (data whose frames contain themselves), and
    // one frame with everything nested in it draws or measures at most this many elements.
    static constexpr int32_t kMaximumNesting = 16;
    static constexpr int32_t kMaximumElementsVisited = 65536;

    // Pixel encodings and palette formats.
    static constexpr int32_t ENCODING_BYTE = 0x5602;
    static constexpr int32_t ENCODING_NIBBLE = 0x1600;
    static constexpr int32_t ENCODING_TWO_BITS = 0x0400;
    static constexpr int32_t ENCODING_ONE_BIT = 0x0200;
    static constexpr int32_t ENCODING_PACKED_RUNS = 0x64F0;
    static constexpr int32_t ENCODING_REPEAT_RUNS = 0x27F1;
    static constexpr int32_t ENCODING_MIXED_RUNS = 0x56F2;
    static constexpr int32_t PALETTE_8888 = 0x8888;
    static constexpr int32_t PALETTE_4444 = 0x4444;
    static constexpr int32_t PALETTE_5515 = 0x5515;
    static constexpr int32_t PALETTE_6505 = 0x6505;

    // Flip bits of frame elements, animation steps and callers.
    static constexpr int32_t FLIP_HORIZONTAL = 1;
    static constexpr int32_t FLIP_VERTICAL = 2;
    static constexpr int32_t ELEMENT_IS_FRAME = 0x10;

    struct ReferenceStatics {
        IntArray* pixelBuffer;  // int[12288]: the one decode buffer of all sprites
    };
    struct Statics {
        ReferenceStatics references;
        int32_t measuredWidth;
        int32_t measuredHeight;
        int32_t rangeFrom;  // -1: from the start
        int32_t rangeTo;    // -1: to the end
    };
    static Statics statics;

    static void registerFields(Sprite* self);
    static void initFields(Sprite* self);
    static void _init_(Sprite* self);
    static void _clinit_();
    static String* toString(Object* self);

    // ---- format and decoding (sprite.cpp)
    // False, with a message, for data this sprite cannot hold (it is then not to be used).
    static bool parseSpriteData(Sprite* self, ByteArray* data, int32_t offset);
    static IntArray* decodeModule(Sprite* self, int32_t module);
    static void cacheModuleImage(Sprite* self, int32_t palette, int32_t module);
    static void buildPaletteCaches(Sprite* self, int32_t palette, int32_t firstModule, int32_t lastModule,
                                   int32_t sharePalette);
    static void freeImageCaches(Sprite* self);

    static void setCurrentPalette(Sprite* self, int32_t palette) { self->currentPalette = palette; }
    static int32_t getCurrentPalette(Sprite* self) { return self->currentPalette; }
    static void setLineSpacing(Sprite* self, int32_t spacing) { self->lineSpacing = spacing; }
    static int32_t getLineSpacing(Sprite* self) { return self->lineSpacing; }
    static void setCharSpacing(Sprite* self, int32_t spacing) { self->charSpacing = spacing; }
    static int32_t getCharSpacing(Sprite* self) { return self->charSpacing; }
    // A module's size in pixels; 0 for a module the sprite does not have.
    static int32_t getModuleWidth(Sprite* self, int32_t module);
    static int32_t getModuleHeight(Sprite* self, int32_t module);
    static int32_t getAnimStepCount(Sprite* self, int32_t anim);
    // In game frames: the step's duration x 30 / 12.
    static int32_t getStepDuration(Sprite* self, int32_t anim, int32_t step);

    // Rectangles in 1/256 pixels, (x1, y1, x2, y2) into rect; x and y are in 1/256 pixels too.
    static void getModuleRect(Sprite* self, IntArray* rect, int32_t module, int32_t x, int32_t y);
    static void getFrameElementRect(Sprite* self, IntArray* rect, int32_t frame, int32_t element, int32_t x,
                                    int32_t y, int32_t flips);
    static void getFrameBounds(Sprite* self, IntArray* rect, int32_t frame, int32_t x, int32_t y, int32_t flips,
                               int32_t ox, int32_t oy);
    static void getAnimStepBounds(Sprite* self, IntArray* rect, int32_t anim, int32_t step, int32_t x, int32_t y,
                                  int32_t flips);

    // ---- painting (sprite.cpp)
    static void paintFrame(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t frame, int32_t x, int32_t y,
                           int32_t flips, int32_t ox, int32_t oy);
    static void paintFrameElement(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t frame, int32_t element,
                                  int32_t x, int32_t y, int32_t flips, int32_t ox, int32_t oy);
    static void paintModule(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t module, int32_t x, int32_t y,
                            int32_t flips);
    static void paintAnimStep(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t anim, int32_t step,
                              int32_t x, int32_t y, int32_t flips, int32_t ox, int32_t oy);

    // ---- bitmap fonts (text.cpp)
    static int32_t charWidth(Sprite* self, int32_t c);
    static int32_t stringWidthRange(Sprite* self, ByteArray* text, int32_t from, int32_t to, bool applyCodes,
                                    bool multiline);
    static void measureString(Sprite* self, ByteArray* text, bool applyCodes);
    static int32_t substringWidth(Sprite* self, ByteArray* text, int32_t from, int32_t to);
    static void setTextRange(int32_t from, int32_t to);
    static void applyTextCodes(Sprite* self, ByteArray* text, int32_t from, int32_t to);
    static void drawString(Sprite* self, javax_microedition_lcdui_Graphics* g, ByteArray* text, int32_t x, int32_t y,
                           int32_t anchor);
    static int32_t wrapText(Sprite* self, ByteArray* text, int32_t maxWidth, bool joinLines);
    static int32_t wrapText(Sprite* self, ByteArray* text, int32_t maxWidth) { return wrapText(self, text, maxWidth, true); }
    static int32_t drawTextPage(Sprite* self, javax_microedition_lcdui_Graphics* g, ByteArray* text, int32_t x,
                                int32_t y, int32_t anchor, int32_t firstLine, int32_t lineCount, int32_t anchorLines);
};

// What the sprite and font code of this folder share.
namespace drawing {

// A frame element's record: module or frame number (unsigned), x and y offsets (signed), flags.
inline constexpr int32_t kFrameElementSize = 4;
inline constexpr int32_t kFractionBits = 8;  // the fixed-point positions' fraction

inline int32_t unsignedByteAt(ByteArray* array, int32_t index) { return static_cast<uint8_t>((*array)[index]); }

}  // namespace drawing
