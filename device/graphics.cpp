// Graphics: colour, clip and translation, and every drawing operation over RGB565 targets.
//
// Each operation first cuts what it draws to the clip, in 64-bit coordinates so that no sum of a
// coordinate and a size can wrap, and only then fetches the pixel pointers; nothing allocates
// between that fetch and the last write. The clip always lies inside the target (x1, y1 >= 0,
// x2 <= width, y2 <= height), so whatever survives the cut is inside the pixel array.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "device/lcdui.h"
#include "runtime/debug.h"
#include "runtime/java_arithmetic.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDEWATCH_CHECK_ROWS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer through this macro and Clang through __has_feature. Defining the
// same macro twice with the same text is legal, so both tests may hold at once.
#define TIDEWATCH_CHECK_ROWS 1
#endif

#ifdef TIDEWATCH_CHECK_ROWS
#include <sanitizer/asan_interface.h>
// Under AddressSanitizer a solid fill checks each row it writes once, as a whole, instead of every
// store in it: the fills are most of what a screen costs to draw.
#define TIDEWATCH_ROWS_CHECKED_ONCE __attribute__((no_sanitize("address")))
#else
#define TIDEWATCH_ROWS_CHECKED_ONCE
#endif

// Indexed by the transform number; drawRegion reads it to see which end of the source a cut
// removes. Bit 0 says the source columns run backwards on the target, bit 2 that rows and columns
// change places. Bit 1 depends on bit 2: without it, a set bit means the source rows run
// backwards; with it, a set bit means the first source row lands at the left. Entries 4 and 6
// therefore carry bit 1 although blitRegion walks their rows forwards.
const uint8_t TransformFlags[8] = {0, 2, 1, 3, 6, 4, 7, 5};

namespace {

using lcdui::Graphics;
using lcdui::Image;

// Products of two 64-bit coordinates (line intercepts, row offsets, edge functions) need more.
__extension__ typedef __int128 WideInt;

// The text goes through "%s" so that a percent sign in it is not taken as a format. pixelsOf,
// drawImage and blitRegion return right after calling this, so they do not depend on fatalError
// staying away.
void report(const char* message) {
    debugPrint("%s", message);
    fatalError();
}

// The 16-bit pixels of an image of types 0..2. A palettised image has a ByteArray and is refused.
uint16_t* pixelsOf(Image* image) {
    Array* pixels = image->m_pixels;
    // The class id is checked before m_data is cast, because the cast is only right for 16-bit
    // elements. Callers test the answer for null and then draw nothing.
    if (pixels == nullptr || pixels->m_classId != ClassId::ShortArray || pixels->m_data == nullptr) {
        report("");
        return nullptr;
    }
    return static_cast<uint16_t*>(pixels->m_data);
}

// m_stride counts bytes and a pixel takes two, so a stride of 480 bytes is 240 pixels. The pixel
// loops step uint16_t pointers and need the second figure.
ptrdiff_t strideInPixels(const Image* image) { return image->m_stride / 2; }

// A rectangle of the target that lies inside the clip.
struct Area {
    // In target pixels, with the translation already added. cutToClip fills an Area only when
    // width and height are at least 1, so the loops that take one need no case for an empty
    // rectangle.
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The rectangle (x, y, width, height) in target coordinates cut to the clip; false when nothing is
// left.
bool cutToClip(const Graphics* g, int64_t x, int64_t y, int64_t width, int64_t height, Area* area) {
    // Moving x to the clip takes the same amount off the width, which keeps the right edge where
    // it was. With a clip starting at 10, x = 4 and width = 20 become x = 10 and width = 14; the
    // right edge stays 24.
    if (x < g->m_clipX1) {
        if (x + width < g->m_clipX1) {
            return false;
        }
        width -= g->m_clipX1 - x;
        x = g->m_clipX1;
    }
    // An empty clip also ends in the test below: when x2 is not above x1, the width comes out
    // below 1 whichever branches were taken.
    if (x + width > g->m_clipX2) {
        width = g->m_clipX2 - x;
    }
    if (width < 1) {
        return false;
    }
    // The rows are cut in the same way as the columns, once some columns are known to be left.
    if (y < g->m_clipY1) {
        if (y + height < g->m_clipY1) {
            return false;
        }
        height -= g->m_clipY1 - y;
        y = g->m_clipY1;
    }
    if (y + height > g->m_clipY2) {
        height = g->m_clipY2 - y;
    }
    // Past this test both sizes are at least 1 and the rectangle lies between clip edges that are
    // 32-bit themselves, so the narrowing casts below lose nothing.
    if (height < 1) {
        return false;
    }
    *area = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Pixel loops
// ---------------------------------------------------------------------------------------------

// Each RGB565 field moves from old toward new by a / 256, the fields kept in place:
// old + ((new - old) x a >> 8), masked back to the field.
inline uint16_t blendFields(uint32_t old, uint32_t color, int32_t alpha) {
    // The difference may be negative, and the shift then rounds down. Blue going from 31 to 0 at
    // alpha 128 gives -3968 >> 8 = -16 and so 15; from 0 to 31 it gives +15. At alpha 255 a field
    // still stops short of its goal: 0 toward 31 reaches 30. Callers that need the exact colour
    // must store it instead of blending.
    auto field = [old, color, alpha](int32_t mask) {
        const int32_t from = static_cast<int32_t>(old) & mask;
        const int32_t to = static_cast<int32_t>(color) & mask;
        return (from + (((to - from) * alpha) >> 8)) & mask;
    };
    return static_cast<uint16_t>(field(0xF800) | field(0x07E0) | field(0x001F));
}

// Reports a row that reaches memory the program may not write, as the sanitizer reports any
// such store: by making one (kept out of the unchecked fill, so that this store is checked).
__attribute__((noinline)) void checkRow([[maybe_unused]] uint16_t* row, [[maybe_unused]] int32_t count) {
#ifdef TIDEWATCH_CHECK_ROWS
    if (count > 0) {
        // The call answers the first poisoned address in the row, or null. The one-byte volatile
        // store then hits exactly that address, so the sanitizer's report points at the first bad
        // pixel.
        if (void* bad = __asan_region_is_poisoned(row, static_cast<std::size_t>(count) * sizeof(uint16_t))) {
            *static_cast<volatile char*>(bad) = 0;
        }
    }
#endif
}

// Rows narrower than this are filled pixel by pixel, each store checked as usual: for them the
// check of the whole row costs more than it saves.
constexpr int32_t kNarrowRow = 64;

void fillNarrowRows(uint16_t* first, ptrdiff_t stride, int32_t width, int32_t height, uint16_t color) {
    for (int32_t row = 0; row < height; ++row) {
        std::fill_n(first + row * stride, width, color);
    }
}

// Four pixels per 64-bit store once the row is 8-byte aligned.
TIDEWATCH_ROWS_CHECKED_ONCE void FillRect16(uint16_t* first, ptrdiff_t stride, int32_t width, int32_t height,
                                            uint16_t color) {
    if (width < kNarrowRow) {
        fillNarrowRows(first, stride, width, height, color);
        return;
    }
    // The multiplication repeats the pixel in each 16-bit lane: 0x1234 becomes 0x1234123412341234.
    // As the four lanes are equal, byte order does not matter when the value is stored.
    const uint64_t four = color * 0x0001000100010001ull;
    for (int32_t row = 0; row < height; ++row) {
        uint16_t* pixel = first + row * stride;
        checkRow(pixel, width);
        int32_t left = width;
        // A pixel pointer is 2-byte aligned, so at most three single stores are needed: an address
        // that leaves 2 when divided by 8 takes three, one that leaves 6 takes one.
        while (left > 0 && (reinterpret_cast<uintptr_t>(pixel) & 7) != 0) {
            *pixel++ = color;
            --left;
        }
        // A fixed-size memcpy stands for one 64-bit store without breaking the aliasing rules. An
        // aligned row of 70 pixels takes four turns here (64 pixels), one turn of the next loop
        // (4) and two single stores.
        for (; left >= 16; left -= 16, pixel += 16) {
            std::memcpy(pixel, &four, 8);
            std::memcpy(pixel + 4, &four, 8);
            std::memcpy(pixel + 8, &four, 8);
            std::memcpy(pixel + 12, &four, 8);
        }
        for (; left >= 4; left -= 4, pixel += 4) {
            std::memcpy(pixel, &four, 8);
        }
        while (left-- > 0) {
            *pixel++ = color;
        }
    }
}

// The translucent fill: each channel keeps (256 - a) / 256 of itself and gains a / 256 of the
// colour's 8-bit channel narrowed to the field.
void blendFillRect16(uint16_t* first, ptrdiff_t stride, int32_t width, int32_t height, uint32_t color) {
    // Here the alpha is the top byte of the colour. Alpha 0 makes keep 256 and the gains 0, which
    // leaves a pixel as it was.
    const uint32_t alpha = color >> 24;
    const uint32_t keep = 256 - alpha;
    // The shift drops the 8 bits of the alpha product and narrows the channel at once: 8 + 3 bits
    // for the 5-bit fields, 8 + 2 for the 6-bit green. Red 255 at alpha 128 gives 32640 >> 11 =
    // 15.
    const uint32_t red = ((color >> 16) & 0xFF) * alpha >> 11;
    const uint32_t green = ((color >> 8) & 0xFF) * alpha >> 10;
    const uint32_t blue = (color & 0xFF) * alpha >> 11;
    for (int32_t row = 0; row < height; ++row) {
        uint16_t* pixel = first + row * stride;
        for (int32_t i = 0; i < width; ++i) {
            // The two parts of a field cannot add up past its maximum, so no carry reaches the
            // neighbouring field. For red 31 under red 255 at alpha 128 the sum is 15 + 15 = 30,
            // and for any alpha it stays below 32.
            const uint32_t old = pixel[i];
            pixel[i] = static_cast<uint16_t>(((((old >> 11) * keep >> 8) + red) << 11) |
                                             (((((old >> 5) & 0x3F) * keep >> 8) + green) << 5) |
                                             (((old & 0x1F) * keep >> 8) + blue));
        }
    }
}

// Bresenham from `at` (an index into pixels): count pixels, the major axis stepping by majorStep,
// the minor one by minorStep whenever the error term allows.
template <class Plot>
void walkLine(uint16_t* pixels, ptrdiff_t at, int32_t major, int32_t minor, ptrdiff_t majorStep, ptrdiff_t minorStep,
              Plot plot) {
    // Needs 0 <= minor <= major. The sign of the error tells whether the ideal line has come at
    // least half a pixel toward the next minor position. With major 4 and minor 2 it runs 0, -4,
    // 0, -4, 0, and the five pixels lie at minor offsets 0, 1, 1, 2, 2.
    int32_t error = 2 * minor - major;
    // The bound is inclusive, so both end points are plotted and a line of length 0 gives one
    // pixel. The position is stepped once more after the last plot, possibly beyond the array,
    // which is why it is kept as an index and not as a pointer.
    for (int32_t i = 0; i <= major; ++i) {
        plot(pixels[at]);
        if (error >= 0) {
            at += minorStep;
            error -= 2 * major;
        }
        error += 2 * minor;
        at += majorStep;
    }
}

void drawLine16(uint16_t* pixels, ptrdiff_t at, int32_t major, int32_t minor, ptrdiff_t majorStep, ptrdiff_t minorStep,
                uint16_t color) {
    // A row is one run of pixels, filled four at a time; a column steps one row at a time. The
    // stripes and rounded panels the game draws are made of them.
    if (minor == 0 && (majorStep == 1 || majorStep == -1)) {
        // A run to the left is filled from its far end, at - major, because FillRect16 only goes
        // upward. There is a single row, so the stride of 0 is never used. A single point arrives
        // here too, with major 0, and fills one pixel.
        FillRect16(pixels + (majorStep == 1 ? at : at - major), 0, major + 1, 1, color);
        return;
    }
    if (minor == 0) {
        for (int32_t i = 0; i <= major; ++i, at += majorStep) {
            pixels[at] = color;
        }
        return;
    }
    walkLine(pixels, at, major, minor, majorStep, minorStep, [color](uint16_t& pixel) { pixel = color; });
}

void blendLine16(uint16_t* pixels, ptrdiff_t at, int32_t major, int32_t minor, ptrdiff_t majorStep,
                 ptrdiff_t minorStep, uint32_t color) {
    // The colour is narrowed once, outside the loop. walkLine visits each position one time, so no
    // pixel of a line is blended twice.
    const uint16_t target = toRGB565(color);
    const auto alpha = static_cast<int32_t>(color >> 24);
    walkLine(pixels, at, major, minor, majorStep, minorStep,
             [target, alpha](uint16_t& pixel) { pixel = blendFields(pixel, target, alpha); });
}

// Source rows become destination columns when rowStep is +1 or -1. Such walks go in tiles of
// kTile x kTile pixels, so that the lines a tile reads and writes stay in the first-level cache
// until the tile is done.
constexpr int32_t kTile = 64;

template <class Visit>
void forEachTile(int32_t width, int32_t height, Visit visit) {
    for (int32_t top = 0; top < height; top += kTile) {
        for (int32_t left = 0; left < width; left += kTile) {
            // The last tile of a row or column is cut to what is left: a width of 100 gives tiles
            // of 64 and 36. A width or height of 0 gives no visit at all.
            visit(left, top, std::min(kTile, width - left), std::min(kTile, height - top));
        }
    }
}

// The source region row by row; source pixel i of row r lands at destination[r x rowStep + i x columnStep].
template <class Put>
void walkRegion(const uint16_t* source, ptrdiff_t sourceStride, int32_t width, int32_t height, uint16_t* destination,
                ptrdiff_t columnStep, ptrdiff_t rowStep, Put put) {
    // Left and top are offsets within the region, so the same code serves the whole region or one
    // tile of it, and source and destination stay in step.
    auto walkRows = [&](int32_t left, int32_t top, int32_t columns, int32_t rows) {
        for (int32_t row = top; row < top + rows; ++row) {
            const uint16_t* from = source + row * sourceStride;
            uint16_t* to = destination + row * rowStep;
            for (int32_t i = left; i < left + columns; ++i) {
                put(to[i * columnStep], from[i]);
            }
        }
    };
    // With a row step of one pixel, a single source row runs down the target and touches another
    // target row at every pixel. Only then do tiles pay; otherwise source rows lie along target
    // rows and plain row order is already good for the cache.
    if (rowStep == 1 || rowStep == -1) {
        forEachTile(width, height, walkRows);
    } else {
        walkRows(0, 0, width, height);
    }
}

// Eight pixels in one vector register.
typedef uint16_t EightPixels __attribute__((vector_size(16)));

// memcpy is used because the pixels need not be 16-byte aligned, which dereferencing a vector
// pointer would demand. storeEight does the same for writing.
inline EightPixels loadEight(const uint16_t* pixels) {
    EightPixels eight;
    std::memcpy(&eight, pixels, sizeof eight);
    return eight;
}

inline void storeEight(uint16_t* pixels, EightPixels eight) { std::memcpy(pixels, &eight, sizeof eight); }

// Eight source rows of eight pixels become eight destination runs of eight pixels by the usual
// transposition in three rounds of interleaving; RowStep -1 reverses each run.
template <ptrdiff_t RowStep>
void copyTurnedBlock(const uint16_t* from, ptrdiff_t sourceStride, uint16_t* to, ptrdiff_t columnStep) {
    // r0..r7 in destination order.
    const ptrdiff_t step = RowStep > 0 ? sourceStride : -sourceStride;
    // With RowStep -1 the block's row 0 lands rightmost and row 7 leftmost. Reading the rows from
    // the last to the first makes r0 the leftmost one in both cases, so the shuffles below need no
    // second version.
    const uint16_t* first = RowStep > 0 ? from : from + 7 * sourceStride;
    const EightPixels r0 = loadEight(first);
    const EightPixels r1 = loadEight(first + step);
    const EightPixels r2 = loadEight(first + 2 * step);
    const EightPixels r3 = loadEight(first + 3 * step);
    const EightPixels r4 = loadEight(first + 4 * step);
    const EightPixels r5 = loadEight(first + 5 * step);
    const EightPixels r6 = loadEight(first + 6 * step);
    const EightPixels r7 = loadEight(first + 7 * step);
    // Indexes 0 to 7 pick from the first operand and 8 to 15 from the second. The first round
    // pairs two rows: t0 holds pixel 0 of r0, pixel 0 of r1, pixel 1 of r0, pixel 1 of r1, and so
    // on up to pixel 3.
    const EightPixels t0 = __builtin_shufflevector(r0, r1, 0, 8, 1, 9, 2, 10, 3, 11);
    const EightPixels t1 = __builtin_shufflevector(r0, r1, 4, 12, 5, 13, 6, 14, 7, 15);
    const EightPixels t2 = __builtin_shufflevector(r2, r3, 0, 8, 1, 9, 2, 10, 3, 11);
    const EightPixels t3 = __builtin_shufflevector(r2, r3, 4, 12, 5, 13, 6, 14, 7, 15);
    const EightPixels t4 = __builtin_shufflevector(r4, r5, 0, 8, 1, 9, 2, 10, 3, 11);
    const EightPixels t5 = __builtin_shufflevector(r4, r5, 4, 12, 5, 13, 6, 14, 7, 15);
    const EightPixels t6 = __builtin_shufflevector(r6, r7, 0, 8, 1, 9, 2, 10, 3, 11);
    const EightPixels t7 = __builtin_shufflevector(r6, r7, 4, 12, 5, 13, 6, 14, 7, 15);
    // The second round joins pairs into fours: u0 holds pixel 0 of r0 to r3 and then pixel 1 of r0
    // to r3. u1, u2 and u3 hold pixels 2 to 7 likewise, and u4 to u7 do the same for the rows r4
    // to r7.
    const EightPixels u0 = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 2, 3, 10, 11);
    const EightPixels u1 = __builtin_shufflevector(t0, t2, 4, 5, 12, 13, 6, 7, 14, 15);
    const EightPixels u2 = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 2, 3, 10, 11);
    const EightPixels u3 = __builtin_shufflevector(t1, t3, 4, 5, 12, 13, 6, 7, 14, 15);
    const EightPixels u4 = __builtin_shufflevector(t4, t6, 0, 1, 8, 9, 2, 3, 10, 11);
    const EightPixels u5 = __builtin_shufflevector(t4, t6, 4, 5, 12, 13, 6, 7, 14, 15);
    const EightPixels u6 = __builtin_shufflevector(t5, t7, 0, 1, 8, 9, 2, 3, 10, 11);
    const EightPixels u7 = __builtin_shufflevector(t5, t7, 4, 5, 12, 13, 6, 7, 14, 15);
    // For RowStep -1, `to` is where source row 0 lands, the right end of the run, so the store has
    // to begin seven pixels to its left.
    uint16_t* run = to - (RowStep > 0 ? 0 : 7);
    // The last round puts the halves together: u0 and u4 give source column 0 from all eight rows,
    // and source column k goes to run + k * columnStep.
    storeEight(run, __builtin_shufflevector(u0, u4, 0, 1, 2, 3, 8, 9, 10, 11));
    storeEight(run + columnStep, __builtin_shufflevector(u0, u4, 4, 5, 6, 7, 12, 13, 14, 15));
    storeEight(run + 2 * columnStep, __builtin_shufflevector(u1, u5, 0, 1, 2, 3, 8, 9, 10, 11));
    storeEight(run + 3 * columnStep, __builtin_shufflevector(u1, u5, 4, 5, 6, 7, 12, 13, 14, 15));
    storeEight(run + 4 * columnStep, __builtin_shufflevector(u2, u6, 0, 1, 2, 3, 8, 9, 10, 11));
    storeEight(run + 5 * columnStep, __builtin_shufflevector(u2, u6, 4, 5, 6, 7, 12, 13, 14, 15));
    storeEight(run + 6 * columnStep, __builtin_shufflevector(u3, u7, 0, 1, 2, 3, 8, 9, 10, 11));
    storeEight(run + 7 * columnStep, __builtin_shufflevector(u3, u7, 4, 5, 6, 7, 12, 13, 14, 15));
}

template <ptrdiff_t RowStep>
void copyTurned(const uint16_t* source, ptrdiff_t sourceStride, int32_t width, int32_t height, uint16_t* destination,
                ptrdiff_t columnStep) {
    // Rounds down to a multiple of 8: a 20 x 10 region has a 16 x 8 part done in blocks. Below 8
    // in either direction there are no blocks, and the two walks at the end copy everything.
    const int32_t blockWidth = width & ~7;
    const int32_t blockHeight = height & ~7;
    // The steps of 8 inside a tile fit because both the block area and kTile are multiples of 8. A
    // kTile that is not would make copyTurnedBlock run past the tile's edge.
    forEachTile(blockWidth, blockHeight, [&](int32_t left, int32_t top, int32_t columns, int32_t rows) {
        for (int32_t row = top; row < top + rows; row += 8) {
            for (int32_t i = left; i < left + columns; i += 8) {
                copyTurnedBlock<RowStep>(source + row * sourceStride + i, sourceStride,
                                         destination + row * RowStep + i * columnStep, columnStep);
            }
        }
    });
    // The rows and columns left over by the blocks.
    auto copy = [](uint16_t& to, uint16_t from) { to = from; };
    // The remaining rows are copied at full width and the remaining columns only down to
    // blockHeight, so the corner is copied once. For 20 x 10 these are rows 8 and 9 over all 20
    // columns, then columns 16 to 19 of rows 0 to 7.
    if (blockHeight < height) {
        walkRegion(source + blockHeight * sourceStride, sourceStride, width, height - blockHeight,
                   destination + blockHeight * RowStep, columnStep, RowStep, copy);
    }
    if (blockWidth < width) {
        walkRegion(source + blockWidth, sourceStride, width - blockWidth, blockHeight,
                   destination + blockWidth * columnStep, columnStep, RowStep, copy);
    }
}

void copyRegion565(const uint16_t* source, ptrdiff_t sourceStride, int32_t width, int32_t height,
                   uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep) {
    // With columnStep 1 a source row keeps its direction and can be moved as one piece, whether
    // the rows go down the target or, with a negative rowStep, up.
    if (columnStep == 1) {
        for (int32_t row = 0; row < height; ++row) {
            // An image drawn onto itself may overlap.
            std::memmove(destination + row * rowStep, source + row * sourceStride, static_cast<std::size_t>(width) * 2);
        }
    } else if (rowStep == 1) {
        copyTurned<1>(source, sourceStride, width, height, destination, columnStep);
    } else if (rowStep == -1) {
        copyTurned<-1>(source, sourceStride, width, height, destination, columnStep);
    } else {
        // What is left from blitRegion's table are the walks with columnStep -1 and a whole stride
        // between rows: mirrored rows, which have to be copied pixel by pixel.
        walkRegion(source, sourceStride, width, height, destination, columnStep, rowStep,
                   [](uint16_t& to, uint16_t from) { to = from; });
    }
}

void copyRegionKeyed(const uint16_t* source, ptrdiff_t sourceStride, int32_t width, int32_t height,
                     uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep) {
    walkRegion(source, sourceStride, width, height, destination, columnStep, rowStep, [](uint16_t& to, uint16_t from) {
        // A source pixel equal to the key is a hole, and the target keeps its own pixel there. The
        // test on every pixel rules out the block copies that copyRegion565 uses.
        if (from != kTransparentKey) {
            to = from;
        }
    });
}

// ARGB4444 over RGB565: alpha nibble n weighs 17 n / 256, the 4-bit channels widened by shifting.
void blendRegion4444(const uint16_t* source, ptrdiff_t sourceStride, int32_t width, int32_t height,
                     uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep) {
    walkRegion(source, sourceStride, width, height, destination, columnStep, rowStep, [](uint16_t& to, uint16_t from) {
        // The factor 17 spreads 0..15 over 0..255: nibble 8 gives 136 and 15 gives 255.
        const int32_t alpha = 17 * (from >> 12);
        if (alpha == 0) {
            return;
        }
        // Each 4-bit channel goes to the top of its RGB565 field and the free low bits stay 0, so
        // a full nibble becomes 30 in red and blue and 60 in green. After the blend by 255 / 256,
        // an opaque white pixel leaves red at 29 over black.
        const uint32_t color = ((from & 0x0F00u) << 4) | ((from & 0x00F0u) << 3) | ((from & 0x000Fu) << 1);
        to = blendFields(to, color, alpha);
    });
}

// Keeps the upper four bits of each 8-bit channel, alpha included: 0xFF804020 becomes 0xF842.
uint16_t toARGB4444(uint32_t color) {
    return static_cast<uint16_t>(((color >> 16) & 0xF000) | ((color >> 12) & 0x0F00) | ((color >> 8) & 0x00F0) |
                                 ((color >> 4) & 0x000F));
}

template <class Put>
void walkRGB(const int32_t* source, ptrdiff_t scanlength, uint16_t* destination, ptrdiff_t stride, int32_t width,
             int32_t height, Put put) {
    for (int32_t row = 0; row < height; ++row) {
        // The scan length may be zero or negative: zero reads the same source row each time, a
        // negative one walks up through the array. drawRGB has already checked the first and the
        // last row against the array's length.
        const int32_t* from = source + row * scanlength;
        uint16_t* to = destination + row * stride;
        for (int32_t i = 0; i < width; ++i) {
            put(to[i], static_cast<uint32_t>(from[i]));
        }
    }
}

void copyRGBTo4444(const int32_t* source, ptrdiff_t scanlength, uint16_t* destination, ptrdiff_t stride, int32_t width,
                   int32_t height) {
    walkRGB(source, scanlength, destination, stride, width, height,
            [](uint16_t& to, uint32_t from) { to = toARGB4444(from); });
}

void copyRGBTo565(const int32_t* source, ptrdiff_t scanlength, uint16_t* destination, ptrdiff_t stride, int32_t width,
                  int32_t height) {
    walkRGB(source, scanlength, destination, stride, width, height,
            [](uint16_t& to, uint32_t from) { to = toRGB565(from); });
}

void blendRGBTo565(const int32_t* source, ptrdiff_t scanlength, uint16_t* destination, ptrdiff_t stride, int32_t width,
                   int32_t height) {
    walkRGB(source, scanlength, destination, stride, width, height, [](uint16_t& to, uint32_t from) {
        const auto alpha = static_cast<int32_t>(from >> 24);
        // Opaque pixels are stored directly because blendFields at alpha 255 would stop one step
        // short of the colour, and alpha 0 needs no access to the target at all.
        if (alpha == 0xFF) {
            to = toRGB565(from);
        } else if (alpha != 0) {
            to = blendFields(to, toRGB565(from), alpha);
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------------------------

// Fills a rectangle given in target coordinates with the current colour.
void fillArea(Graphics* g, int64_t x, int64_t y, int64_t width, int64_t height) {
    Area area;
    // The cut comes before the image is touched, so a rectangle wholly outside the clip returns
    // without asking for the pixels.
    if (!cutToClip(g, x, y, width, height, &area)) {
        return;
    }
    uint16_t* pixels = pixelsOf(g->m_target);
    if (pixels == nullptr) {
        return;
    }
    const ptrdiff_t stride = strideInPixels(g->m_target);
    uint16_t* first = pixels + area.y * stride + area.x;
    // An opaque colour does not depend on the old pixels, so it takes the fill that only writes.
    if ((g->m_color >> 24) == 0xFF) {
        FillRect16(first, stride, area.width, area.height, toRGB565(g->m_color));
    } else {
        blendFillRect16(first, stride, area.width, area.height, g->m_color);
    }
}

// Outcode bits of a point relative to the clip's corner.
constexpr int kAbove = 1;
constexpr int kBelow = 2;
constexpr int kRight = 4;
constexpr int kLeft = 8;

int outcode(int64_t x, int64_t y, int64_t width, int64_t height) {
    // Code 0 means inside. The far edges are exclusive, so x == width already counts as right.
    // With width and height of at least 1, which drawTargetLine makes sure of, opposite bits
    // cannot be set together.
    int code = 0;
    if (y < 0) {
        code |= kAbove;
    }
    if (y >= height) {
        code |= kBelow;
    }
    if (x >= width) {
        code |= kRight;
    }
    if (x < 0) {
        code |= kLeft;
    }
    return code;
}

// Cohen-Sutherland against (0, 0, width, height). A moved end stays between its old place and the
// other end, so a bit once cleared stays clear and the loop ends after a few moves.
bool clipLine(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, int64_t width, int64_t height) {
    int code1 = outcode(x1, y1, width, height);
    int code2 = outcode(x2, y2, width, height);
    for (;;) {
        if ((code1 | code2) == 0) {
            return true;
        }
        // Both ends lie beyond the same edge, so the line cannot cross the rectangle. This test
        // also protects the divisions below: when an end is above, the other is not, so dy is not
        // 0, and the same holds for the other edges.
        if ((code1 & code2) != 0) {
            return false;
        }
        // One end is moved in each turn, the first one as long as it is outside. The references
        // write the new place straight into the caller's variables.
        const bool first = code1 != 0;
        int64_t& x = first ? x1 : x2;
        int64_t& y = first ? y1 : y2;
        const int64_t otherX = first ? x2 : x1;
        const int64_t otherY = first ? y2 : y1;
        const int code = first ? code1 : code2;
        const WideInt dx = otherX - x;
        const WideInt dy = otherY - y;
        // From (0, -10) to (20, 10) the first end moves to x = 0 - 20 * -10 / 20 = 10, y = 0.
        if ((code & kAbove) != 0) {
            x = static_cast<int64_t>(x - dx * y / dy);
            y = 0;
        } else if ((code & kBelow) != 0) {
            // The crossing is computed at y = height and the end is then put on the last row
            // inside, height - 1. With height 100, the end (100, 150) of a line from (0, 50) moves
            // to (50, 99).
            x = static_cast<int64_t>(x + dx * (height - y) / dy);
            y = height - 1;
        } else if ((code & kRight) != 0) {
            y = static_cast<int64_t>(y + dy * (width - x) / dx);
            x = width - 1;
        } else {
            y = static_cast<int64_t>(y - dy * x / dx);
            x = 0;
        }
        (first ? code1 : code2) = outcode(x, y, width, height);
    }
}

// The line between two points in target coordinates.
void drawTargetLine(Graphics* g, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    // An empty clip has to leave here, because outcode and clipLine count on a rectangle of at
    // least one pixel.
    const int64_t width = static_cast<int64_t>(g->m_clipX2) - g->m_clipX1;
    const int64_t height = static_cast<int64_t>(g->m_clipY2) - g->m_clipY1;
    if (width < 1 || height < 1) {
        return;
    }
    // Moved so that the clip's corner is the origin, as clipLine expects; the corner is added back
    // when the pixel index is formed.
    x1 -= g->m_clipX1;
    x2 -= g->m_clipX1;
    y1 -= g->m_clipY1;
    y2 -= g->m_clipY1;
    if (!clipLine(x1, y1, x2, y2, width, height)) {
        return;
    }
    uint16_t* pixels = pixelsOf(g->m_target);
    if (pixels == nullptr) {
        return;
    }
    const ptrdiff_t stride = strideInPixels(g->m_target);
    // Both ends now lie inside the clip, so the differences fit in 32 bits whatever the caller
    // passed.
    const auto dx = static_cast<int32_t>(x2 - x1);
    const auto dy = static_cast<int32_t>(y2 - y1);
    const ptrdiff_t xStep = dx < 0 ? -1 : 1;
    const ptrdiff_t yStep = dy < 0 ? -stride : stride;
    const int32_t xLength = std::abs(dx);
    const int32_t yLength = std::abs(dy);
    const ptrdiff_t at = (y1 + g->m_clipY1) * stride + (x1 + g->m_clipX1);
    // walkLine needs the longer direction as its major axis; a tie goes to x. The signs of the
    // steps carry the direction, so the two lengths can be given as plain distances.
    const bool alongX = xLength >= yLength;
    const int32_t major = alongX ? xLength : yLength;
    const int32_t minor = alongX ? yLength : xLength;
    const ptrdiff_t majorStep = alongX ? xStep : yStep;
    const ptrdiff_t minorStep = alongX ? yStep : xStep;
    if ((g->m_color >> 24) == 0xFF) {
        drawLine16(pixels, at, major, minor, majorStep, minorStep, toRGB565(g->m_color));
    } else {
        blendLine16(pixels, at, major, minor, majorStep, minorStep, g->m_color);
    }
}

// The corner circle of the rounded rectangles, by the midpoint algorithm: the start point (0, r)
// and every later point while a < b.
template <class Visit>
void cornerCircle(int32_t radius, Visit visit) {
    // Between visits, east is 2a + 3 and diagonal is 2(a - b) + 5, the amounts by which the
    // decision value changes for a step sideways or a diagonal one. Keeping them up by additions
    // avoids multiplying. Radius 4 visits (0, 4), (1, 4), (2, 3), (3, 3); radius 0 visits only (0,
    // 0). The callers get the rest of the circle by swapping a and b and changing signs.
    int32_t a = 0;
    int32_t b = radius;
    int32_t decision = 1 - radius;
    int32_t east = 3;
    int32_t diagonal = 5 - 2 * radius;
    visit(a, b);
    while (a < b) {
        ++a;
        // A negative value means the midpoint lies inside the circle, so b can stay; otherwise b
        // moves in by one. The old increments are applied first and then advanced to the new
        // point.
        if (decision < 0) {
            decision += east;
        } else {
            decision += diagonal;
            --b;
            diagonal += 2;
        }
        east += 2;
        diagonal += 2;
        visit(a, b);
    }
}

// The largest dx with dx^2 ry^2 + dy^2 rx^2 <= rx^2 ry^2: the ellipse's half-width dy rows from
// its centre.
int64_t ellipseHalfWidth(int64_t rx, int64_t ry, int64_t dy) {
    // A flat ellipse is a single row of the full half-width; the division by ry below would
    // otherwise be by zero.
    if (ry == 0) {
        return rx;
    }
    // The products have four coordinate factors, more than 64 bits may hold, so the exact test is
    // done in 128 bits.
    const WideInt limit = static_cast<WideInt>(rx) * rx * ry * ry;
    const WideInt rowPart = static_cast<WideInt>(dy) * dy * rx * rx;
    auto fits = [&](int64_t dx) { return static_cast<WideInt>(dx) * dx * ry * ry + rowPart <= limit; };
    // Floating point only supplies a close first guess, and the two loops correct it with the
    // exact integer test. For rx = ry = 5 and dy = 3 the answer is 4 even if the square root lands
    // just below it. The max keeps a rounding error from passing a negative number to sqrt.
    auto dx = static_cast<int64_t>(static_cast<double>(rx) * std::sqrt(std::max(0.0, 1.0 - static_cast<double>(dy) * dy / (static_cast<double>(ry) * ry))));
    dx = std::clamp<int64_t>(dx, 0, rx);
    while (dx < rx && fits(dx + 1)) {
        ++dx;
    }
    while (dx > 0 && !fits(dx)) {
        --dx;
    }
    return dx;
}

// Bit q set when the arc passes through quadrant q: 0 upper right, 1 upper left, 2 lower left,
// 3 lower right.
int arcQuadrants(int32_t startAngle, int32_t arcAngle) {
    int64_t start = startAngle;
    int64_t sweep = arcAngle;
    if (sweep == 0) {
        return 0;
    }
    // A negative sweep is turned into the same arc started from its other end: 90 with -90 becomes
    // 0 with 90. The 64-bit copies keep this free of overflow.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    if (sweep >= 360) {
        return 15;
    }
    // The first remainder may be negative, so a turn is added and the remainder taken again: -30
    // becomes 330.
    start = (start % 360 + 360) % 360;
    const int64_t end = start + sweep;
    int quadrants = 0;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        // The end may go past 360 but stays below 720, so each quadrant is also tried one turn
        // later. Start 330 with sweep 60 ends at 390: it meets quadrant 3 at 270..360 and quadrant
        // 0 at 360..450, giving mask 9.
        for (int64_t from = 90 * quadrant; from < 720; from += 360) {
            // Strict comparisons: an arc that only touches a quadrant's border does not enter it,
            // so 0 to 90 selects quadrant 0 alone.
            if (start < from + 90 && end > from) {
                quadrants |= 1 << quadrant;
            }
        }
    }
    return quadrants;
}

// Walks the rows of the ellipse in the box that meet the clip; span(dy, right run, left run) with
// each run given as its first and last dx from the centre, the upper half taking dy <= 0 and the
// right half dx >= 0 so that no pixel belongs to two quadrants.
template <class Row>
void ellipseRows(Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height, Row row) {
    if (width < 0 || height < 0) {
        return;
    }
    // The halves are whole numbers around one centre pixel, so the shape spans 2 * rx + 1 columns:
    // widths 10 and 11 both give rx = 5 and 11 columns.
    const int64_t rx = width / 2;
    const int64_t ry = height / 2;
    const int64_t centreX = static_cast<int64_t>(x) + g->m_translateX + rx;
    const int64_t centreY = static_cast<int64_t>(y) + g->m_translateY + ry;
    // Only rows inside the clip are walked, so an ellipse much larger than the target costs no
    // more than its visible rows.
    const int64_t firstDy = std::max(-ry, g->m_clipY1 - centreY);
    const int64_t lastDy = std::min(ry, g->m_clipY2 - 1 - centreY);
    for (int64_t dy = firstDy; dy <= lastDy; ++dy) {
        // The callback gets the centre, the row's offset and both half-axes; it works out its own
        // runs and hands them to fillRun, which cuts them horizontally.
        row(centreX, centreY, dy, rx, ry);
    }
}

void fillRun(Graphics* g, int64_t y, int64_t firstX, int64_t lastX) {
    // An empty run is normal: fillTriangle passes one for a row without pixels, and the arcs pass
    // one for the left half where the half-width is 0.
    if (lastX >= firstX) {
        fillArea(g, firstX, y, lastX - firstX + 1, 1);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Graphics
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable& javax_microedition_lcdui_Graphics::virtualTable = Object::virtualTable;

void Graphics::registerFields(Graphics* self) {
    // The list and the count passed below must be changed together when a reference field is
    // added.
    Object** const fields[] = {reinterpret_cast<Object**>(&self->m_target)};
    registerReferenceFields(self, fields, 1);
}

void Graphics::_init_(Graphics* self, Image* image) {
    registerFields(self);
    self->m_target = image;
    self->m_translateX = 0;
    self->m_translateY = 0;
    self->m_color = 0;
    self->m_clipX1 = 0;
    self->m_clipY1 = 0;
    // The image must not be null, as its size is read without a test. The first clip is the whole
    // image, which already keeps to the rule that the clip lies inside the target.
    self->m_clipX2 = image->m_width;
    self->m_clipY2 = image->m_height;
}

// The top byte is forced to 255, so one given by the caller is ignored and drawing takes the
// opaque paths.
void Graphics::setColor(Graphics* self, int32_t rgb) { self->m_color = static_cast<uint32_t>(rgb) | 0xFF000000u; }

void Graphics::setColor(Graphics* self, int32_t red, int32_t green, int32_t blue) {
    if (red < 0 || red > 255) {
        report("setColor r");
    }
    if (green < 0 || green > 255) {
        report("setColor g");
    }
    if (blue < 0 || blue > 255) {
        report("setColor b");
    }
    self->m_color = 0xFF000000u | (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
                    static_cast<uint32_t>(blue);
}

int32_t Graphics::getColor(Graphics* self) { return static_cast<int32_t>(self->m_color); }
int32_t Graphics::getRedComponent(Graphics* self) { return static_cast<int32_t>((self->m_color >> 16) & 0xFF); }
int32_t Graphics::getGreenComponent(Graphics* self) { return static_cast<int32_t>((self->m_color >> 8) & 0xFF); }
int32_t Graphics::getBlueComponent(Graphics* self) { return static_cast<int32_t>(self->m_color & 0xFF); }

void Graphics::translate(Graphics* self, int32_t dx, int32_t dy) {
    // Translations add up: two calls with dx = 5 shift by 10. The clip is kept in target
    // coordinates and does not move with them, so getClipX changes by -dx instead.
    self->m_translateX = java::iadd(self->m_translateX, dx);
    self->m_translateY = java::iadd(self->m_translateY, dy);
}

int32_t Graphics::getTranslateX(Graphics* self) { return self->m_translateX; }
int32_t Graphics::getTranslateY(Graphics* self) { return self->m_translateY; }

void Graphics::setClip(Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t x1 = java::iadd(x, self->m_translateX);
    const int32_t y1 = java::iadd(y, self->m_translateY);
    // The far edges come from the unclamped near ones.
    self->m_clipX1 = std::max(x1, 0);
    self->m_clipY1 = std::max(y1, 0);
    // For x = -10 and width = 30 without translation, the clip becomes 0..20; starting from the
    // clamped 0 would wrongly give 0..30. A rectangle off the target leaves x2 at or below x1,
    // which the drawing operations take as an empty clip.
    self->m_clipX2 = std::min(java::iadd(x1, width), self->m_target->m_width);
    self->m_clipY2 = std::min(java::iadd(y1, height), self->m_target->m_height);
}

void Graphics::clipRect(Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t left = java::iadd(x, self->m_translateX);
    const int32_t top = java::iadd(y, self->m_translateY);
    // Unlike setClip, this can only shrink the clip: each edge is the inner one of the old clip
    // and the new rectangle.
    const int32_t x1 = std::max(self->m_clipX1, left);
    const int32_t y1 = std::max(self->m_clipY1, top);
    const int32_t x2 = std::min(java::iadd(left, width), self->m_clipX2);
    const int32_t y2 = std::min(java::iadd(top, height), self->m_clipY2);
    // setClip adds the translation again, so it is taken off here. With translation 5, clip 10..50
    // and x = 0, width = 20, the rectangle is 5..25 and the cut 10..25; setClip gets x = 5 and
    // width = 15 and stores 10..25.
    setClip(self, java::isub(x1, self->m_translateX), java::isub(y1, self->m_translateY), java::isub(x2, x1),
            java::isub(y2, y1));
}

// The getters answer in translated coordinates, the form setClip takes. Passing all four values
// back to setClip under the same translation restores the clip.
int32_t Graphics::getClipX(Graphics* self) { return java::isub(self->m_clipX1, self->m_translateX); }
int32_t Graphics::getClipY(Graphics* self) { return java::isub(self->m_clipY1, self->m_translateY); }
int32_t Graphics::getClipWidth(Graphics* self) { return java::isub(self->m_clipX2, self->m_clipX1); }
int32_t Graphics::getClipHeight(Graphics* self) { return java::isub(self->m_clipY2, self->m_clipY1); }

void Graphics::fillRect(Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Widened before the translation is added, so the sum cannot wrap; fillArea then cuts in 64
    // bits.
    fillArea(self, static_cast<int64_t>(x) + self->m_translateX, static_cast<int64_t>(y) + self->m_translateY, width,
             height);
}

void Graphics::drawLine(Graphics* self, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    drawTargetLine(self, static_cast<int64_t>(x1) + self->m_translateX, static_cast<int64_t>(y1) + self->m_translateY,
                   static_cast<int64_t>(x2) + self->m_translateX, static_cast<int64_t>(y2) + self->m_translateY);
}

void Graphics::drawRect(Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height) {
    // The far edges are drawn at x + width and y + height themselves, so the outline covers width
    // + 1 columns and height + 1 rows: width 4 at x = 0 touches columns 0 to 4.
    const int32_t right = java::iadd(x, width);
    const int32_t bottom = java::iadd(y, height);
    drawLine(self, x, y, right, y);
    drawLine(self, x, y, x, bottom);
    drawLine(self, right, y, right, bottom);
    drawLine(self, x, bottom, right, bottom);
}

void Graphics::drawRoundRect(Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                             int32_t) {
    // Only arcWidth decides the corners, which are quarter circles; the unnamed last argument
    // plays no part. An arcWidth of 10 gives radius 4, and one of 3 or less gives radius 0, a
    // plain rectangle.
    const int32_t radius = std::max(java::isub(arcWidth, 2), 0) >> 1;
    const int32_t left = java::iadd(x, radius);
    // Left, right, top and bottom are the centres of the corner circles. The outline ends at x +
    // width - 1: for x = 0, width = 20 and radius 4, the centres are at 4 and 15 and the last
    // column is 19.
    const int32_t right = java::isub(java::iadd(x, width), 1 + radius);
    const int32_t top = java::iadd(y, radius);
    const int32_t bottom = java::isub(java::iadd(y, height), 1 + radius);
    const int32_t lastX = java::isub(java::iadd(x, width), 1);
    const int32_t lastY = java::isub(java::iadd(y, height), 1);
    drawLine(self, left, y, right, y);
    drawLine(self, left, lastY, right, lastY);
    drawLine(self, x, top, x, bottom);
    drawLine(self, lastX, top, lastX, bottom);
    cornerCircle(radius, [&](int32_t a, int32_t b) {
        using java::iadd;
        using java::isub;
        // Each visited point covers an eighth of the circle; with a and b swapped and the signs
        // changed it gives two pixels in each of the four corners. The first point (0, radius)
        // meets the ends of the straight sides.
        fillRect(self, iadd(right, a), iadd(bottom, b), 1, 1);
        fillRect(self, iadd(right, b), iadd(bottom, a), 1, 1);
        fillRect(self, iadd(right, a), isub(top, b), 1, 1);
        fillRect(self, iadd(right, b), isub(top, a), 1, 1);
        fillRect(self, isub(left, a), iadd(bottom, b), 1, 1);
        fillRect(self, isub(left, b), iadd(bottom, a), 1, 1);
        fillRect(self, isub(left, a), isub(top, b), 1, 1);
        fillRect(self, isub(left, b), isub(top, a), 1, 1);
    });
}

void Graphics::fillRoundRect(Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                             int32_t) {
    const int32_t radius = std::max(java::isub(arcWidth, 2), 0) >> 1;
    const int32_t left = java::iadd(x, radius);
    const int32_t right = java::isub(java::iadd(x, width), 1 + radius);
    const int32_t top = java::iadd(y, radius);
    const int32_t bottom = java::isub(java::iadd(y, height), 1 + radius);
    // The border is filled by rectangle outlines, one for each circle point and one for the point
    // swapped. Their top and bottom edges are full rows: for radius 4 the points (0, 4), (1, 4),
    // (2, 3), (3, 3) reach every row from 0 to 4 beyond the centres.
    cornerCircle(radius, [&](int32_t a, int32_t b) {
        using java::iadd;
        using java::isub;
        // The sizes are far minus near without adding 1, because drawRect draws its far edges at x
        // + width and y + height.
        drawRect(self, isub(left, a), isub(top, b), isub(iadd(right, a), isub(left, a)), isub(iadd(bottom, b), isub(top, b)));
        drawRect(self, isub(left, b), isub(top, a), isub(iadd(right, b), isub(left, b)), isub(iadd(bottom, a), isub(top, a)));
    });
    // The middle, from the first corner centre to the last inclusive: width - 2 * radius equals
    // right - left + 1.
    fillRect(self, left, top, java::isub(width, java::iadd(radius, radius)), java::isub(height, java::iadd(radius, radius)));
}

void Graphics::drawArc(Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) {
    // The angles only select whole quadrants, so an arc from 0 to 45 covers the same pixels as one
    // from 0 to 90. fillArc does the same.
    const int quadrants = arcQuadrants(startAngle, arcAngle);
    // Each row draws from the next row's half-width (toward the equator) out to its own, so the
    // outline stays connected where it runs steeply.
    ellipseRows(self, x, y, width, height, [&](int64_t centreX, int64_t centreY, int64_t dy, int64_t rx, int64_t ry) {
        const int64_t distance = dy < 0 ? -dy : dy;
        const int64_t outer = ellipseHalfWidth(rx, ry, distance);
        // The run starts just outside the half-width of the row one farther from the centre. For
        // rx = ry = 5, the row at distance 4 has half-width 3 and the one at distance 5 has 0, so
        // it draws 1..3. The outermost row starts at 0 and so closes the curve.
        const int64_t inner = distance < ry ? ellipseHalfWidth(rx, ry, distance + 1) + 1 : 0;
        // Two rows of equal half-width would give an inner end beyond the outer one; the minimum
        // keeps one pixel. For radius 5, distances 1 and 2 both have half-width 4, so inner is 5
        // and near becomes 4.
        const int64_t near = std::min(inner, outer);
        const bool upper = dy <= 0;
        if ((quadrants & (upper ? 1 : 8)) != 0) {
            fillRun(self, centreY + dy, centreX + near, centreX + outer);
        }
        if ((quadrants & (upper ? 2 : 4)) != 0) {
            // The centre column belongs to the right half, so the left run ends at dx 1 at the
            // nearest. When outer is 0, the run is empty and fillRun skips it.
            fillRun(self, centreY + dy, centreX - outer, centreX - std::max<int64_t>(near, 1));
        }
    });
}

void Graphics::fillArc(Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) {
    const int quadrants = arcQuadrants(startAngle, arcAngle);
    ellipseRows(self, x, y, width, height, [&](int64_t centreX, int64_t centreY, int64_t dy, int64_t rx, int64_t ry) {
        const int64_t halfWidth = ellipseHalfWidth(rx, ry, dy < 0 ? -dy : dy);
        // The row through the centre counts as upper, so an arc only in quadrants 2 and 3 leaves
        // it out.
        const bool upper = dy <= 0;
        if ((quadrants & (upper ? 1 : 8)) != 0) {
            fillRun(self, centreY + dy, centreX, centreX + halfWidth);
        }
        if ((quadrants & (upper ? 2 : 4)) != 0) {
            // Ends one short of the centre column, which the right half fills; otherwise a
            // translucent colour would be blended there twice.
            fillRun(self, centreY + dy, centreX - halfWidth, centreX - 1);
        }
    });
}

void Graphics::fillTriangle(Graphics* self, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    // Doubled coordinates put pixel centres on whole numbers.
    const int64_t xs[3] = {2 * (static_cast<int64_t>(x1) + self->m_translateX), 2 * (static_cast<int64_t>(x2) + self->m_translateX),
                           2 * (static_cast<int64_t>(x3) + self->m_translateX)};
    const int64_t ys[3] = {2 * (static_cast<int64_t>(y1) + self->m_translateY), 2 * (static_cast<int64_t>(y2) + self->m_translateY),
                           2 * (static_cast<int64_t>(y3) + self->m_translateY)};
    // The sign tells on which side of the line between two corners a point lies, and 0 means on
    // it. The factors can each exceed 32 bits, hence the 128-bit products.
    auto edge = [&](int from, int to, int64_t px, int64_t py) {
        return static_cast<WideInt>(xs[to] - xs[from]) * (py - ys[from]) - static_cast<WideInt>(ys[to] - ys[from]) * (px - xs[from]);
    };
    // Twice the signed area, in doubled coordinates. Zero means the corners lie on one line, and
    // nothing is drawn.
    const WideInt area = edge(0, 1, xs[2], ys[2]);
    if (area == 0) {
        return;
    }
    // Corners may come in either turning direction; multiplying by the sign makes the inside
    // non-negative for both.
    const int sign = area > 0 ? 1 : -1;
    // Halving undoes the doubling. The bounding box is widened by one pixel on each side, which
    // changes nothing in the result since the edge tests decide, and is then cut to the clip.
    const int64_t left = std::max<int64_t>(std::min({xs[0], xs[1], xs[2]}) / 2 - 1, self->m_clipX1);
    const int64_t right = std::min<int64_t>(std::max({xs[0], xs[1], xs[2]}) / 2 + 1, static_cast<int64_t>(self->m_clipX2) - 1);
    const int64_t top = std::max<int64_t>(std::min({ys[0], ys[1], ys[2]}) / 2 - 1, self->m_clipY1);
    const int64_t bottom = std::min<int64_t>(std::max({ys[0], ys[1], ys[2]}) / 2 + 1, static_cast<int64_t>(self->m_clipY2) - 1);
    for (int64_t row = top; row <= bottom; ++row) {
        // Starts as an empty range, so a row without inside pixels reaches fillRun with last below
        // first. A triangle is convex, so the inside pixels of a row form one unbroken run.
        int64_t first = right + 1;
        int64_t last = left - 1;
        for (int64_t column = left; column <= right; ++column) {
            const int64_t px = 2 * column + 1;
            const int64_t py = 2 * row + 1;
            // Centres exactly on an edge count as inside. For (0, 0), (2, 0), (0, 2) the centre of
            // pixel (1, 0), doubled (3, 1), lies on the slanted edge and is drawn: row 0 gets
            // columns 0 and 1, row 1 gets column 0.
            if (edge(0, 1, px, py) * sign >= 0 && edge(1, 2, px, py) * sign >= 0 && edge(2, 0, px, py) * sign >= 0) {
                first = std::min(first, column);
                last = column;
            }
        }
        fillRun(self, row, first, last);
    }
}

void Graphics::drawImage(Graphics* self, Image* image, int32_t x, int32_t y, int32_t anchor) {
    // Has to be tested here, since the image's size is read to build the call below.
    if (image == nullptr) {
        report("drawRegion pSrc");
        return;
    }
    drawRegion(self, image, 0, 0, image->m_width, image->m_height, TRANS_NONE, x, y, anchor);
}

namespace {

void blitRegion(Graphics* g, Image* source, int64_t xSource, int64_t ySource, int32_t width, int32_t height,
                int32_t transform, int32_t x, int32_t y) {
    if (source == nullptr) {
        return report("drawRegion pSrc");
    }
    // The region arrives already cut to the clip, so only the visible part must lie inside the
    // image. A region reaching beyond the image passes if the clip removes the excess. The 64-bit
    // sums cannot wrap.
    if (xSource < 0 || xSource + width > source->m_width) {
        return report("drawRegion x_src");
    }
    if (ySource < 0 || ySource + height > source->m_height) {
        return report("drawRegion y_src");
    }
    const int32_t type = source->m_pixelType;
    if (type != kPixelTypeRgb565 && type != kPixelTypeRgb565Keyed && type != kPixelTypeArgb4444) {
        return report("m_pixelType");
    }
    const uint16_t* sourcePixels = pixelsOf(source);
    // The target is only asked for its pixels when the source has some, so a refused source is
    // reported once.
    uint16_t* targetPixels = sourcePixels != nullptr ? pixelsOf(g->m_target) : nullptr;
    if (targetPixels == nullptr) {
        return;
    }
    const ptrdiff_t sourceStride = strideInPixels(source);
    const ptrdiff_t stride = strideInPixels(g->m_target);
    // Where the first source pixel lands, and the steps along a source row and to the next row.
    struct Walk {
        int32_t cornerX;
        int32_t cornerY;
        ptrdiff_t columnStep;
        ptrdiff_t rowStep;
    };
    const int32_t right = x + width - 1;
    const int32_t bottom = y + height - 1;
    // A turned region is `height` pixels wide and `width` tall on the target. For width 30, height
    // 10 at (5, 5), right and bottom are 34 and 14, while turnedRight and turnedBottom are 14 and
    // 34.
    const int32_t turnedRight = x + height - 1;
    const int32_t turnedBottom = y + width - 1;
    const Walk walks[8] = {
        {x, y, 1, stride},                         // TRANS_NONE
        {x, bottom, 1, -stride},                   // TRANS_MIRROR_ROT180
        {right, y, -1, stride},                    // TRANS_MIRROR
        {right, bottom, -1, -stride},              // TRANS_ROT180
        {x, y, stride, 1},                         // TRANS_MIRROR_ROT270
        {turnedRight, y, stride, -1},              // TRANS_ROT90
        {x, turnedBottom, -stride, 1},             // TRANS_ROT270
        {turnedRight, turnedBottom, -stride, -1},  // TRANS_MIRROR_ROT90
    };
    // Relies on drawRegion having checked that the transform is 0..7. For TRANS_ROT90 the first
    // source pixel goes to the top right corner, the source row runs down from there, and the next
    // row lies one column to the left.
    const Walk& walk = walks[transform];
    const uint16_t* from = sourcePixels + ySource * sourceStride + xSource;
    uint16_t* to = targetPixels + walk.cornerY * stride + walk.cornerX;
    if (type == kPixelTypeRgb565) {
        copyRegion565(from, sourceStride, width, height, to, walk.columnStep, walk.rowStep);
    } else if (type == kPixelTypeRgb565Keyed) {
        copyRegionKeyed(from, sourceStride, width, height, to, walk.columnStep, walk.rowStep);
    } else {
        blendRegion4444(from, sourceStride, width, height, to, walk.columnStep, walk.rowStep);
    }
}

}  // namespace

void Graphics::drawRegion(Graphics* self, Image* source, int32_t xSource, int32_t ySource, int32_t width,
                          int32_t height, int32_t transform, int32_t xDestination, int32_t yDestination,
                          int32_t anchor) {
    // Checked before the flags table is read.
    if (transform < 0 || transform > 7) {
        return report("drawRegion transform");
    }
    // The transforms from this one up to 7 exchange rows and columns, so the drawn size has width
    // and height swapped.
    const bool turned = transform >= TRANS_MIRROR_ROT270;
    const int64_t drawnWidth = turned ? height : width;
    const int64_t drawnHeight = turned ? width : height;
    // HCENTER is looked at before RIGHT and VCENTER before BOTTOM; with neither bit the point is
    // the left or top edge. Half of an odd size is rounded down: a width of 5 is moved left by 2.
    const int64_t offsetX = (anchor & HCENTER) != 0 ? -(drawnWidth >> 1) : (anchor & RIGHT) != 0 ? -drawnWidth : 0;
    const int64_t offsetY = (anchor & VCENTER) != 0 ? -(drawnHeight >> 1) : (anchor & BOTTOM) != 0 ? -drawnHeight : 0;
    int64_t x = static_cast<int64_t>(xDestination) + self->m_translateX + offsetX;
    int64_t y = static_cast<int64_t>(yDestination) + self->m_translateY + offsetY;
    int64_t sourceX = xSource;
    int64_t sourceY = ySource;
    int64_t w = width;
    int64_t h = height;
    // Cut the drawn rectangle to the clip and the source region with it: a cut on the left or top of
    // the destination removes the source's first or last columns or rows, as the flags say.
    const uint8_t flags = TransformFlags[transform];
    const bool cutFromEndX = (flags & 1) != 0;
    const bool cutFromEndY = (flags & 2) != 0;
    if ((flags & 4) == 0) {
        // With x = -3, width 10 and the clip at 0, three columns go. TRANS_NONE skips the first
        // three source columns; TRANS_MIRROR shows the last source columns at the left, so there
        // the source start stays and only the width drops to 7.
        if (int64_t d = self->m_clipX1 - x; d > 0) {
            sourceX += cutFromEndX ? 0 : d;
            w -= d;
            x = self->m_clipX1;
        }
        // Uses x and w as the left cut has left them, so the order of the two tests matters.
        if (int64_t d = x + w - self->m_clipX2; d > 0) {
            sourceX += cutFromEndX ? d : 0;
            w -= d;
        }
        if (int64_t d = self->m_clipY1 - y; d > 0) {
            sourceY += cutFromEndY ? 0 : d;
            h -= d;
            y = self->m_clipY1;
        }
        if (int64_t d = y + h - self->m_clipY2; d > 0) {
            sourceY += cutFromEndY ? d : 0;
            h -= d;
        }
    } else {
        // Here target columns stand for source rows, so horizontal cuts change sourceY and h. The
        // row flag works the other way round in this branch: set, the first source row is at the
        // left and a left cut moves sourceY on.
        if (int64_t d = self->m_clipX1 - x; d > 0) {
            sourceY += cutFromEndY ? d : 0;
            h -= d;
            x = self->m_clipX1;
        }
        if (int64_t d = x + h - self->m_clipX2; d > 0) {
            sourceY += cutFromEndY ? 0 : d;
            h -= d;
        }
        // Target rows stand for source columns, so vertical cuts change sourceX and w, with the
        // column flag read as in the other branch.
        if (int64_t d = self->m_clipY1 - y; d > 0) {
            sourceX += cutFromEndX ? 0 : d;
            w -= d;
            y = self->m_clipY1;
        }
        if (int64_t d = y + w - self->m_clipY2; d > 0) {
            sourceX += cutFromEndX ? d : 0;
            w -= d;
        }
    }
    // When nothing is visible, the source is not examined at all, not even for null. Otherwise the
    // rectangle lies inside the clip, so the casts below keep their values.
    if (w >= 1 && h >= 1) {
        blitRegion(self, source, sourceX, sourceY, static_cast<int32_t>(w), static_cast<int32_t>(h), transform,
                   static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
}

void Graphics::drawRGB(Graphics* self, IntArray* rgb, int32_t offset, int32_t scanlength, int32_t x, int32_t y,
                       int32_t width, int32_t height, bool processAlpha) {
    if (rgb == nullptr) {
        return report("drawRGB rgbData");
    }
    const int64_t left = static_cast<int64_t>(x) + self->m_translateX;
    const int64_t top = static_cast<int64_t>(y) + self->m_translateY;
    Area area;
    // A picture wholly outside the clip returns before offset and scanlength are checked.
    if (!cutToClip(self, left, top, width, height, &area)) {
        return;
    }
    // Every row that is read must lie inside the array; rows are evenly spaced, so the first and
    // the last decide.
    const WideInt first = static_cast<WideInt>(offset) + static_cast<WideInt>(area.y - top) * scanlength + (area.x - left);
    const WideInt last = first + static_cast<WideInt>(area.height - 1) * scanlength;
    // A negative scanlength puts the last row below the first, hence the minimum and maximum. An
    // uncut 10 x 4 area with offset 0 and scanlength 16 has rows starting at 0 and 48 and needs 58
    // elements.
    if (std::min(first, last) < 0 || std::max(first, last) + area.width > rgb->length) {
        return report("drawRGB offset, scanlength");
    }
    uint16_t* pixels = pixelsOf(self->m_target);
    if (pixels == nullptr) {
        return;
    }
    const ptrdiff_t stride = strideInPixels(self->m_target);
    const int32_t* from = rgb->elements() + static_cast<ptrdiff_t>(first);
    uint16_t* to = pixels + area.y * stride + area.x;
    // For an ARGB4444 target the pixels are replaced, alpha included, and processAlpha is not
    // consulted. For other targets, processAlpha chooses between ignoring the alpha and blending
    // by it.
    if (self->m_target->m_pixelType == kPixelTypeArgb4444) {
        copyRGBTo4444(from, scanlength, to, stride, area.width, area.height);
    } else if (!processAlpha) {
        copyRGBTo565(from, scanlength, to, stride, area.width, area.height);
    } else {
        blendRGBTo565(from, scanlength, to, stride, area.width, area.height);
    }
}
