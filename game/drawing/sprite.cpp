// Sprites: reading the format, decoding modules into the shared pixel buffer, the per-palette image
// caches, the rectangle queries, loading and releasing, and painting.
//
// The data is checked once, when it is read: a sprite whose data ends early, has more palettes than
// its table holds, a module larger than the pixel buffer or a palette format it cannot read is
// refused, and reported as damaged data. References between the tables (an element's module or
// frame, a frame's elements, a step's frame) are checked where they are followed, so a bad one
// draws and measures nothing.
#include "game/drawing/sprite.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "device/lcdui.h"
#include "game/frame.h"
#include "game/game.h"
#include "runtime/application.h"
#include "runtime/debug.h"
#include "runtime/java_lang.h"

namespace {

using drawing::kFrameElementSize;
using drawing::unsignedByteAt;

// Turns a packed byte record into the tables of a Sprite, then measures and paints from them.
// loadSprite makes the object, parses the data in its stored order and can build images for the
// palettes, after which the raw pixels may be dropped. Painting and bounds walk down alike:
// animation step, frame, frame element, then a nested frame or a module, with one Nesting limiting
// the walk. A module is drawn from its cached image or else decoded into the one shared pixel
// buffer, so a decoded result must be used before the next decode. Bounds are in 1/256 pixels,
// painting in whole pixels.
constexpr int32_t kHeaderSize = 6;
// Bytes of one animation step, in the order animStepAt reads them: frame, duration, dx, dy, flags.
constexpr int32_t kStepSize = 5;
constexpr int32_t kRangeSize = 4;        // a frame's or animation's entry: count, unused, first
constexpr int32_t kFrameExtraSize = 4;   // per frame, after the frame table; not read
constexpr int32_t kMaximumColours = 256;
// The empty starting box of a frame's bounds.
constexpr int32_t kBoundsStartMinimum = 0xFF00;
// The maximum starts at 0 and not at a lowest value, so a frame that lies wholly left of or above
// its origin still gets a box reaching to 0.
constexpr int32_t kBoundsStartMaximum = 0;

template <class ArrayType>
bool inRange(ArrayType* array, int32_t index) {
    return array != nullptr && index >= 0 && index < array->length;
}

// ---- palettes

struct DecodedColour {
    uint32_t argb;
    // True for anything less than full alpha. One such colour makes readPalettes set hasAlpha for
    // the whole sprite.
    bool translucent;
};

DecodedColour decodeColour(int32_t format, uint32_t stored) {
    switch (format) {
    case Sprite::PALETTE_8888:
        return {stored, (stored >> 24) != 0xFF};
    case Sprite::PALETTE_4444: {
        // Multiplying by 17 repeats the four bits, so the range is filled: 0xF becomes 255 and 0x8
        // becomes 0x88. The shifts used for the 5- and 6-bit formats leave the low bits 0, so
        // their brightest 5-bit value is 248.
        auto nibble = [stored](int shift) { return ((stored >> shift) & 0xF) * 17; };
        return {nibble(12) << 24 | nibble(8) << 16 | nibble(4) << 8 | nibble(0), ((stored >> 12) & 0xF) != 0xF};
    }
    case Sprite::PALETTE_5515: {
        // The top bit set means opaque; a colour without it gets alpha 0 but keeps its rgb.
        const bool opaque = (stored & 0x8000) != 0;
        const uint32_t rgb =
            ((stored >> 10) & 0x1F) << 3 << 16 | ((stored >> 5) & 0x1F) << 3 << 8 | (stored & 0x1F) << 3;
        return {(opaque ? 0xFF000000u : 0u) | rgb, !opaque};
    }
    default: {  // PALETTE_6505
        // This format has no alpha bit, so one stored value stands for transparent. It decodes to
        // 0x00F800F8; the other values get full alpha.
        constexpr uint32_t kKeyColour = 0xF81F;
        const bool key = stored == kKeyColour;
        const uint32_t rgb =
            ((stored >> 11) & 0x1F) << 3 << 16 | ((stored >> 5) & 0x3F) << 2 << 8 | (stored & 0x1F) << 3;
        return {(key ? 0u : 0xFF000000u) | rgb, key};
    }
    }
}

// decodeColour treats an unknown format as 6505, so readPalettes has to ask here before it decodes
// a colour.
bool knownPaletteFormat(int32_t format) {
    return format == Sprite::PALETTE_8888 || format == Sprite::PALETTE_4444 || format == Sprite::PALETTE_5515 ||
           format == Sprite::PALETTE_6505;
}

// The number of index bits of the packed-run encoding: the smallest b with 2^b > colours - 1.
int32_t indexBitsFor(int32_t colours) {
    // 16 colours need 4 bits, 17 need 5 and 256 need 8. A single colour needs 0, which leaves the
    // whole byte of a packed run for its length.
    int32_t bits = 0;
    while ((1 << bits) <= colours - 1) {
        ++bits;
    }
    return bits;
}

// Every refusal of sprite data says why, then the sprite is not to be used. Data that breaks the
// format is damaged data; a table the heap has no room for is not.
bool refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool refuse(const char* format, ...) {
    char reason[160];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(reason, sizeof reason, format, arguments);
    va_end(arguments);
    // The reason is cut to the buffer's size, not overrun. Answering false lets a reader refuse
    // and return in one statement.
    reportDamagedData("Sprite: %s", reason);
    return false;
}

bool refuseNoRoom(const char* what) {
    debugPrint("Sprite: no room for the %s", what);
    return false;
}

// Reads the format's little-endian values from a byte array; any read past the end marks the data as
// ended early and answers 0. The read* members fill a sprite's tables, each answering false after a
// refusal. Each new array is stored in its field before the next allocation, so a collection in
// between keeps it.
class SpriteReader {
public:
    SpriteReader(ByteArray* data, int32_t offset) : m_data(data), m_position(offset) {
        // A bad offset counts as ended early from the start, so the first table read refuses the
        // data.
        m_endedEarly = offset < 0 || offset > data->length;
    }
    bool available(int64_t count) {
        // The counts are products of values from the data, so they are compared in 64 bits, where
        // they cannot overflow. A failure sticks: even a shorter read afterwards fails, so a
        // caller may read several values and test once at the end.
        if (m_endedEarly || count < 0 || count > static_cast<int64_t>(m_data->length) - m_position) {
            m_endedEarly = true;
            return false;
        }
        return true;
    }
    int32_t u8() { return available(1) ? static_cast<uint8_t>((*m_data)[m_position++]) : 0; }
    int32_t u16() {
        // Both bytes are needed: with one byte left the answer is 0 and the position does not
        // move.
        if (!available(2)) {
            return 0;
        }
        const int32_t low = static_cast<uint8_t>((*m_data)[m_position]);
        const int32_t high = static_cast<uint8_t>((*m_data)[m_position + 1]);
        m_position += 2;
        return low | high << 8;
    }
    int32_t s16() { return static_cast<int16_t>(u16()); }
    int32_t u32() {
        // The low half is read in a statement of its own because the operands of | have no fixed
        // order of evaluation, and both reads move the position.
        const int32_t low = u16();
        return static_cast<int32_t>(static_cast<uint32_t>(low) | static_cast<uint32_t>(u16()) << 16);
    }
    void skip(int64_t count) {
        if (available(count)) {
            m_position += static_cast<int32_t>(count);
        }
    }
    bool endedEarly() const { return m_endedEarly; }

    // The module count, then each module's width and height (a byte each).
    bool readModuleTable(Sprite* self) {
        const int32_t modules = u16();
        // Checked before the arrays are made, so a count the data cannot back up fails without an
        // allocation.
        if (!available(static_cast<int64_t>(modules) * 2)) {
            return refuse("data ends early (modules)");
        }
        ByteArray* widths = newByteArray(modules);
        self->moduleWidths = widths;
        ByteArray* heights = newByteArray(modules);
        self->moduleHeights = heights;
        if (modules > 0 && (widths == nullptr || heights == nullptr)) {
            return refuseNoRoom("module table");
        }
        for (int32_t m = 0; m < modules; ++m) {
            const int32_t width = u8();
            const int32_t height = u8();
            // The later code relies on this limit: PixelWriter::finish and cacheModuleImage run
            // over width * height pixels of the shared buffer without a check of their own.
            if (width * height > Sprite::kPixelBufferSize) {
                return refuse("module %d is %d x %d, larger than the pixel buffer", static_cast<int>(m),
                              static_cast<int>(width), static_cast<int>(height));
            }
            (*self->moduleWidths)[m] = static_cast<int8_t>(width);
            (*self->moduleHeights)[m] = static_cast<int8_t>(height);
        }
        // Set last. Until then the count is 0 from initFields and validModule rejects the modules,
        // so a half-read table is not used.
        self->moduleCount = modules;
        return true;
    }

    // A count, then as many records of recordSize bytes, kept as they are stored.
    bool readRecords(int32_t recordSize, ByteArray*& records, const char* what) {
        const int32_t count = u16();
        if (!available(static_cast<int64_t>(count) * recordSize)) {
            return refuse("data ends early (%s)", what);
        }
        ByteArray* array = newByteArray(count * recordSize);
        records = array;
        // An empty table may be null, since the lookups test for null before they index.
        if (count > 0 && array == nullptr) {
            return refuseNoRoom(what);
        }
        copyTo(records, count * recordSize);
        return true;
    }

    // A count, then per entry how many records it takes (a byte), a byte not read and the first
    // record (16 bits); extraSize bytes per entry follow the table and are skipped.
    bool readRangeTable(ByteArray*& counts, ShortArray*& firsts, int32_t extraSize, const char* what) {
        const int32_t count = u16();
        if (!available(static_cast<int64_t>(count) * (kRangeSize + extraSize))) {
            return refuse("data ends early (%s)", what);
        }
        ByteArray* countArray = newByteArray(count);
        counts = countArray;
        ShortArray* firstArray = newShortArray(count);
        firsts = firstArray;
        if (count > 0 && (countArray == nullptr || firstArray == nullptr)) {
            return refuseNoRoom(what);
        }
        for (int32_t i = 0; i < count; ++i) {
            (*counts)[i] = static_cast<int8_t>(u8());
            skip(1);
            (*firsts)[i] = static_cast<int16_t>(s16());
        }
        skip(static_cast<int64_t>(count) * extraSize);
        return true;
    }

    // The palette format, the palette and colour counts, the colours, then the pixel encoding.
    bool readPalettes(Sprite* self) {
        const int32_t format = u16();
        const int32_t paletteCount = u8();
        int32_t colours = u8();
        // The count is a single byte, which cannot hold 256, so 0 stands for it.
        if (colours == 0) {
            colours = kMaximumColours;
        }
        if (endedEarly()) {
            return refuse("data ends early (palettes)");
        }
        if (!knownPaletteFormat(format)) {
            return refuse("unknown palette format 0x%04X", static_cast<unsigned>(format));
        }
        if (paletteCount > Sprite::kMaximumPalettes) {
            return refuse("%d palettes, at most %d fit", static_cast<int>(paletteCount),
                          static_cast<int>(Sprite::kMaximumPalettes));
        }
        const int32_t colourSize = format == Sprite::PALETTE_8888 ? 4 : 2;
        if (!available(static_cast<int64_t>(paletteCount) * colours * colourSize)) {
            return refuse("data ends early (palettes)");
        }
        // The table has room for the largest number of palettes, whatever the sprite has. Slots
        // past paletteCount stay null, which is why paletteAt tests the count as well as the
        // array's range.
        ObjectArray* palettes = newObjectArray(0, Sprite::kMaximumPalettes);
        self->palettes = palettes;
        if (palettes == nullptr) {
            return refuseNoRoom("palettes");
        }
        self->paletteCount = paletteCount;
        for (int32_t p = 0; p < paletteCount; ++p) {
            IntArray* palette = newIntArray(colours);
            if (palette == nullptr) {
                return refuseNoRoom("palettes");
            }
            (*self->palettes)[p] = palette;
            // Nothing in this loop allocates, so the palette pointer stays good until the last
            // colour is written.
            for (int32_t c = 0; c < colours; ++c) {
                const uint32_t stored = colourSize == 4 ? static_cast<uint32_t>(u32()) : static_cast<uint32_t>(u16());
                const DecodedColour colour = decodeColour(format, stored);
                (*palette)[c] = static_cast<int32_t>(colour.argb);
                if (colour.translucent) {
                    self->hasAlpha = 1;
                }
            }
        }
        self->encoding = static_cast<int16_t>(u16());
        // The field is a signed short, so an encoding with its top bit set reads as negative; the
        // cast back makes the comparison work. With 16 colours this gives 4 bits and the mask 15.
        if (static_cast<uint16_t>(self->encoding) == Sprite::ENCODING_PACKED_RUNS) {
            self->rleBits = indexBitsFor(colours);
            self->rleMask = (1 << self->rleBits) - 1;
        }
        return true;
    }

    // Per module a 16-bit size and its pixel bytes, copied into one array with each module's offset.
    bool readModulePixels(Sprite* self) {
        const int32_t modules = self->moduleCount;
        IntArray* offsets = newIntArray(modules);
        self->moduleOffsets = offsets;
        if (offsets == nullptr) {
            return refuseNoRoom("module offsets");
        }
        // The sizes come first, to make the array once.
        const int32_t pixelStart = m_position;
        // First pass: sizes 10, 20 and 5 give the offsets 0, 10 and 30 and a total of 35. The
        // sizes themselves are not kept, since decodeModule takes a module's end from the next
        // offset.
        int32_t total = 0;
        for (int32_t m = 0; m < modules; ++m) {
            const int32_t size = u16();
            (*self->moduleOffsets)[m] = total;
            total += size;
            skip(size);
        }
        if (endedEarly()) {
            return refuse("data ends early (module pixels)");
        }
        ByteArray* pixels = newByteArray(total);
        self->moduleData = pixels;
        if (total > 0 && pixels == nullptr) {
            return refuseNoRoom("module pixels");
        }
        // Second pass over bytes the first one has already found to be present, so these reads
        // cannot end early.
        m_position = pixelStart;
        for (int32_t m = 0; m < modules; ++m) {
            const int32_t size = u16();
            const int32_t start = (*self->moduleOffsets)[m];
            for (int32_t i = 0; i < size; ++i) {
                (*self->moduleData)[start + i] = static_cast<int8_t>(u8());
            }
        }
        return true;
    }

private:
    // Copies count bytes into target from its start (target may be null when count is 0).
    void copyTo(ByteArray* target, int32_t count) {
        if (count == 0 || !available(count)) {
            return;
        }
        for (int32_t i = 0; i < count; ++i) {
            (*target)[i] = (*m_data)[m_position + i];
        }
        m_position += count;
    }

    ByteArray* m_data;
    int32_t m_position;
    bool m_endedEarly;
};

IntArray* paletteAt(Sprite* self, int32_t palette) {
    // Null here makes decodeModule answer null, so a current palette the sprite does not have
    // draws nothing.
    if (!inRange(self->palettes, palette) || palette >= self->paletteCount) {
        return nullptr;
    }
    return static_cast<IntArray*>((*self->palettes)[palette]);
}

// ---- module decoding: indices of the current palette into ARGB pixels of the shared buffer.

// Writes pixels into the buffer. Packed bytes and final runs may reach past the module's own pixels
// (the format allows it); writes stop at the end of the buffer.
class PixelWriter {
public:
    PixelWriter(int32_t* pixels, const int32_t* colours, int32_t colourCount)
        : m_pixels(pixels), m_colours(colours), m_colourCount(colourCount) {}
    void put(int32_t index) {
        // The count goes on past the end of the buffer although nothing is written there, so the
        // decoders' loops, which compare it with the module's pixel count, still come to an end.
        if (m_count < Sprite::kPixelBufferSize) {
            // An index beyond the palette is transparent.
            m_pixels[m_count] = index < m_colourCount ? m_colours[index] : 0;
        }
        ++m_count;
    }
    void repeat(int32_t index, int32_t times) {
        for (int32_t i = 0; i < times; ++i) {
            put(index);
        }
    }
    int32_t count() const { return m_count; }
    // Pixels the module's bytes did not reach are transparent.
    void finish(int32_t pixelCount) {
        // Needed because the buffer is shared: without it the rest of a short module would show
        // pixels of the one decoded before. pixelCount lies within the buffer by the check in
        // readModuleTable.
        for (int32_t i = m_count; i < pixelCount; ++i) {
            m_pixels[i] = 0;
        }
    }

private:
    int32_t* m_pixels;
    const int32_t* m_colours;
    int32_t m_colourCount;
    int32_t m_count = 0;
};

// The leftmost pixel sits in the highest bits: with 4 bits, 0x3A gives 3 and then 10. Rows are not
// padded to whole bytes, so a module 3 wide and 2 high takes three bytes. A last byte is written
// whole, even past the module's final pixel.
void decodePacked(PixelWriter& out, const int8_t* in, int32_t length, int32_t pixelCount, int32_t bits) {
    const int32_t perByte = 8 / bits;
    const int32_t mask = (1 << bits) - 1;
    for (int32_t source = 0; source < length && out.count() < pixelCount; ++source) {
        const auto byte = static_cast<uint8_t>(in[source]);
        for (int32_t k = perByte - 1; k >= 0; --k) {
            out.put((byte >> (k * bits)) & mask);
        }
    }
}

// One byte is one run, with the index in the low bits and the length less one above them: with 4
// bits, 0x23 is index 3 three times. With 256 colours no length bits remain and a run is a single
// pixel.
void decodePackedRuns(PixelWriter& out, const int8_t* in, int32_t length, int32_t pixelCount, int32_t bits,
                      int32_t mask) {
    for (int32_t source = 0; source < length && out.count() < pixelCount; ++source) {
        const auto byte = static_cast<uint8_t>(in[source]);
        out.repeat(byte & mask, (byte >> bits) + 1);
    }
}

// A byte up to 127 is one pixel of that index; a higher one gives a repeat count for the index
// after it. So 0x07 is one pixel, and 0x85 0x07 is index 7 five times. Indices above 127 must be
// written as a run, if need be of one (0x81). A run byte without its index ends the decoding.
void decodeRepeatRuns(PixelWriter& out, const int8_t* in, int32_t length, int32_t pixelCount) {
    int32_t source = 0;
    while (source < length && out.count() < pixelCount) {
        const auto byte = static_cast<uint8_t>(in[source++]);
        if (byte > 127) {
            if (source >= length) {
                break;
            }
            out.repeat(static_cast<uint8_t>(in[source++]), byte - 128);
        } else {
            out.put(byte);
        }
    }
}

// The high bit means the reverse of decodeRepeatRuns: above 127 a stretch of single pixels
// follows, otherwise a run. So 0x83 1 2 3 gives 1, 2, 3, and 0x05 7 gives index 7 five times. A
// run length of 0 writes nothing but still uses up its index byte.
void decodeMixedRuns(PixelWriter& out, const int8_t* in, int32_t length, int32_t pixelCount) {
    int32_t source = 0;
    while (source < length && out.count() < pixelCount) {
        const auto byte = static_cast<uint8_t>(in[source++]);
        if (byte > 127) {
            for (int32_t i = 0; i < byte - 128 && source < length; ++i) {
                out.put(static_cast<uint8_t>(in[source++]));
            }
        } else {
            if (source >= length) {
                break;
            }
            out.repeat(static_cast<uint8_t>(in[source++]), byte);
        }
    }
}

// ---- image caches

javax_microedition_lcdui_Image* cachedImage(Sprite* self, int32_t palette, int32_t module) {
    if (!inRange(self->imageCaches, palette)) {
        return nullptr;
    }
    auto* cache = static_cast<ObjectArray*>((*self->imageCaches)[palette]);
    return inRange(cache, module) ? static_cast<javax_microedition_lcdui_Image*>((*cache)[module]) : nullptr;
}

// The cache array of a palette, made (with the table of caches) when missing; null for a palette
// outside the table or when the heap has no room.
ObjectArray* paletteCache(Sprite* self, int32_t palette) {
    if (self->imageCaches == nullptr) {
        // Made on first use, and again after freeImageCaches has dropped the table. Its length is
        // the palette count, so a palette the sprite lacks fails the range test below.
        ObjectArray* caches = newObjectArray(0, self->paletteCount);
        self->imageCaches = caches;
    }
    if (!inRange(self->imageCaches, palette)) {
        return nullptr;
    }
    auto* cache = static_cast<ObjectArray*>((*self->imageCaches)[palette]);
    if (cache == nullptr) {
        cache = newObjectArray(0, self->moduleCount);
        (*self->imageCaches)[palette] = cache;
    }
    return cache;
}

// ---- the tables

bool validModule(Sprite* self, int32_t module) {
    // Asked before the sizes are read. It also covers a sprite without modules, whose count is 0.
    return module >= 0 && module < self->moduleCount && inRange(self->moduleWidths, module) &&
           inRange(self->moduleHeights, module);
}

int32_t moduleWidth(Sprite* self, int32_t module) { return Sprite::getModuleWidth(self, module); }
int32_t moduleHeight(Sprite* self, int32_t module) { return Sprite::getModuleHeight(self, module); }

bool validFrame(Sprite* self, int32_t frame) {
    return inRange(self->frameElementCounts, frame) && inRange(self->frameFirstElement, frame);
}

struct FrameElement {
    // A frame number when flags has ELEMENT_IS_FRAME, else a module number. It comes from one
    // byte, so an element can name numbers 0 to 255.
    int32_t index;
    int32_t dx;
    int32_t dy;
    int32_t flags;
};

// Element i of a frame; false when the frame or the element lies outside the tables.
bool frameElementAt(Sprite* self, int32_t frame, int32_t i, FrameElement& element) {
    if (!validFrame(self, frame) || self->frameElements == nullptr) {
        return false;
    }
    // Added in 64 bits so that a large i cannot wrap. firsts are signed shorts: a stored value
    // above 32767 comes out negative and, unless i makes up for it, is refused below. i is held
    // against the whole table and not the frame's own count, which the looping callers apply.
    const int64_t number = static_cast<int64_t>((*self->frameFirstElement)[frame]) + i;
    if (number < 0 || number >= self->frameElements->length / kFrameElementSize) {
        return false;
    }
    const auto at = static_cast<int32_t>(number * kFrameElementSize);
    ByteArray* records = self->frameElements;
    element = {unsignedByteAt(records, at), (*records)[at + 1], (*records)[at + 2], unsignedByteAt(records, at + 3)};
    return true;
}

int32_t frameElementCount(Sprite* self, int32_t frame) {
    // A bad frame number has no elements, which turns the loops that paint or measure it into
    // no-ops.
    return validFrame(self, frame) ? unsignedByteAt(self->frameElementCounts, frame) : 0;
}

struct AnimStep {
    int32_t frame;
    int32_t duration;
    int32_t dx;
    int32_t dy;
    int32_t flags;
};

bool animStepAt(Sprite* self, int32_t anim, int32_t step, AnimStep& result) {
    // The step is held against the whole step table, not against the animation's own count from
    // getAnimStepCount; a caller has to stay within that count, or it reads a neighbour's steps.
    if (!inRange(self->animFirstStep, anim) || self->animSteps == nullptr) {
        return false;
    }
    const int64_t number = static_cast<int64_t>((*self->animFirstStep)[anim]) + step;
    if (number < 0 || number >= self->animSteps->length / kStepSize) {
        return false;
    }
    // An animation that starts at step 4 has its step 2 at record 6, so at byte 30. The two
    // offsets are signed bytes, the other three values unsigned.
    const auto at = static_cast<int32_t>(number * kStepSize);
    ByteArray* records = self->animSteps;
    result = {unsignedByteAt(records, at), unsignedByteAt(records, at + 1), (*records)[at + 2], (*records)[at + 3],
              unsignedByteAt(records, at + 4)};
    return true;
}

// ---- rectangles: (x1, y1, x2, y2) in 1/256 pixels

struct Box {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
};

// A walk over a frame and the frames nested in it: frames that contain themselves stop at a fixed
// depth, and frames that fan out stop after a fixed number of elements.
struct Nesting {
    int32_t depth = 0;
    // One budget for the whole walk: it is not given back on leaving a nested frame, while depth
    // is. Nesting depth alone would not limit frames that name many others on each level.
    int32_t elementsLeft = Sprite::kMaximumElementsVisited;

    // False once the walk has visited as many elements as it may.
    bool visitElement() { return elementsLeft-- > 0; }
    bool mayEnter() const { return depth < Sprite::kMaximumNesting; }
};

// Declared ahead because bounds and elements call each other: a frame measures its elements, and
// an element can be a frame.
Box frameBoundsAt(Sprite* self, int32_t frame, int32_t x, int32_t y, int32_t flips, int32_t ox, int32_t oy,
                  Nesting& nesting);

// The rectangle of an element, taken at (x, y) and not mirrored by the frame it belongs to (the
// frame mirrors the union of its elements); false when the element names nothing drawable.
bool frameElementBox(Sprite* self, int32_t frame, int32_t i, int32_t x, int32_t y, int32_t flips, Nesting& nesting,
                     Box& box) {
    FrameElement e{};
    // The budget is charged first, so elements that turn out to be bad use it up too.
    if (!nesting.visitElement() || !frameElementAt(self, frame, i, e)) {
        return false;
    }
    const int32_t left = x + (e.dx << drawing::kFractionBits);
    const int32_t top = y + (e.dy << drawing::kFractionBits);
    if ((e.flags & Sprite::ELEMENT_IS_FRAME) != 0) {
        if (!validFrame(self, e.index) || !nesting.mayEnter()) {
            return false;
        }
        ++nesting.depth;
        // Flips combine by exclusive or, so mirroring a mirrored frame gives back the original.
        // The nested frame is measured at the origin and its box is then moved by the element's
        // offset.
        const Box nested = frameBoundsAt(self, e.index, 0, 0, (e.flags & 15) ^ flips, 0, 0, nesting);
        --nesting.depth;
        box = {nested.x1 + left, nested.y1 + top, nested.x2 + left, nested.y2 + top};
        return true;
    }
    if (!validModule(self, e.index)) {
        return false;
    }
    box = {left, top, left + (moduleWidth(self, e.index) << drawing::kFractionBits),
           top + (moduleHeight(self, e.index) << drawing::kFractionBits)};
    return true;
}

Box frameBoundsAt(Sprite* self, int32_t frame, int32_t x, int32_t y, int32_t flips, int32_t ox, int32_t oy,
                  Nesting& nesting) {
    int32_t minX = kBoundsStartMinimum;
    int32_t minY = kBoundsStartMinimum;
    int32_t maxX = kBoundsStartMaximum;
    int32_t maxY = kBoundsStartMaximum;
    // A frame without a usable element keeps the starting values, so its box comes out inverted:
    // x2 is x1 - 0xFF00, a width of -255 pixels. Callers must expect a negative size and not 0.
    const int32_t count = frameElementCount(self, frame);
    for (int32_t i = 0; i < count && nesting.elementsLeft > 0; ++i) {
        Box element{};
        if (!frameElementBox(self, frame, i, 0, 0, 0, nesting, element)) {
            continue;
        }
        minX = std::min(minX, element.x1);
        minY = std::min(minY, element.y1);
        maxX = std::max(maxX, element.x2);
        maxY = std::max(maxY, element.y2);
    }
    Box box{};
    // Mirroring swaps the sides: elements from 2 to 10 pixels at x = 100 give 102 to 110, and
    // mirrored 90 to 98. The origin ox is taken off either way, and the size added below is the
    // same for both.
    box.x1 = (flips & Sprite::FLIP_HORIZONTAL) != 0 ? x - ((ox << drawing::kFractionBits) + maxX)
                                                   : x - ((ox << drawing::kFractionBits) - minX);
    box.y1 = (flips & Sprite::FLIP_VERTICAL) != 0 ? y - ((oy << drawing::kFractionBits) + maxY)
                                                 : y - ((oy << drawing::kFractionBits) - minY);
    box.x2 = box.x1 + (maxX - minX);
    box.y2 = box.y1 + (maxY - minY);
    return box;
}

void storeBox(IntArray* rect, const Box& box) {
    // A missing or short rect is left as it is, so the caller gets no sign that nothing was
    // stored.
    if (rect == nullptr || rect->length < 4) {
        return;
    }
    (*rect)[0] = box.x1;
    (*rect)[1] = box.y1;
    (*rect)[2] = box.x2;
    (*rect)[3] = box.y2;
}

// The drawRegion transform of a module's flips.
int32_t transformOf(int32_t flips) {
    using lcdui::Graphics;
    // Indexed by the two low flip bits. MIDP has no plain vertical flip: it is the mirror image
    // turned by 180 degrees, and both flips together are a half turn. Higher flag bits are
    // dropped.
    static constexpr int32_t kTransforms[4] = {Graphics::TRANS_NONE, Graphics::TRANS_MIRROR,
                                               Graphics::TRANS_MIRROR_ROT180, Graphics::TRANS_ROT180};
    return kTransforms[flips & 3];
}

void paintFrameAt(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t frame, int32_t x, int32_t y,
                  int32_t flips, int32_t ox, int32_t oy, Nesting& nesting);

void paintFrameElementAt(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t frame, int32_t i, int32_t x,
                         int32_t y, int32_t flips, int32_t ox, int32_t oy, Nesting& nesting) {
    FrameElement e{};
    if (!nesting.visitElement() || !frameElementAt(self, frame, i, e)) {
        return;
    }
    // The element's offset is reflected about the point (x, y).
    int32_t px = (flips & Sprite::FLIP_HORIZONTAL) != 0 ? x - e.dx : x + e.dx;
    int32_t py = (flips & Sprite::FLIP_VERTICAL) != 0 ? y - e.dy : y + e.dy;
    const int32_t combined = (e.flags & 15) ^ flips;
    if ((e.flags & Sprite::ELEMENT_IS_FRAME) != 0) {
        // Mirrored around the point: the nested frame's extent is not subtracted.
        if (nesting.mayEnter()) {
            ++nesting.depth;
            paintFrameAt(self, g, e.index, px, py, combined, ox, oy, nesting);
            --nesting.depth;
        }
        return;
    }
    if (!validModule(self, e.index)) {
        return;
    }
    // A module is painted from its top left corner, so a mirrored one must also move back by its
    // size. With x = 100, dx = 10 and a width of 20 it covers 110 to 129 unflipped, and 70 to 89
    // flipped.
    if ((flips & Sprite::FLIP_HORIZONTAL) != 0) {
        px -= moduleWidth(self, e.index);
    }
    if ((flips & Sprite::FLIP_VERTICAL) != 0) {
        py -= moduleHeight(self, e.index);
    }
    Sprite::paintModule(self, g, e.index, px, py, combined);
}

void paintFrameAt(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t frame, int32_t x, int32_t y,
                  int32_t flips, int32_t ox, int32_t oy, Nesting& nesting) {
    const int32_t count = frameElementCount(self, frame);
    // Elements are painted in table order, so a later one covers an earlier one.
    for (int32_t i = 0; i < count && nesting.elementsLeft > 0; ++i) {
        paintFrameElementAt(self, g, frame, i, x, y, flips, ox, oy, nesting);
    }
}

}  // namespace

// ---- the object

const ObjectVirtualTable Sprite::virtualTable = {Object::destroy,  Object::equals,   Object::clone,
                                                 Sprite::toString, Object::hashCode, Object::queryInterface};
Sprite::Statics Sprite::statics;

// Lists the sprite's reference fields for the collector. A new array field has to be added here
// and cleared in initFields, or a collection could lose what it holds.
void Sprite::registerFields(Sprite* self) {
    Object** const fields[] = {
        reinterpret_cast<Object**>(&self->moduleWidths),       reinterpret_cast<Object**>(&self->moduleHeights),
        reinterpret_cast<Object**>(&self->frameElementCounts), reinterpret_cast<Object**>(&self->frameFirstElement),
        reinterpret_cast<Object**>(&self->frameElements),      reinterpret_cast<Object**>(&self->animStepCounts),
        reinterpret_cast<Object**>(&self->animFirstStep),      reinterpret_cast<Object**>(&self->animSteps),
        reinterpret_cast<Object**>(&self->palettes),           reinterpret_cast<Object**>(&self->moduleData),
        reinterpret_cast<Object**>(&self->moduleOffsets),      reinterpret_cast<Object**>(&self->imageCaches),
        reinterpret_cast<Object**>(&self->charMap),
    };
    registerReferenceFields(self, fields, static_cast<int32_t>(std::size(fields)));
}

void Sprite::initFields(Sprite* self) {
    registerFields(self);
    self->moduleCount = 0;
    self->moduleWidths = nullptr;
    self->moduleHeights = nullptr;
    self->frameElementCounts = nullptr;
    self->frameFirstElement = nullptr;
    self->frameElements = nullptr;
    self->animStepCounts = nullptr;
    self->animFirstStep = nullptr;
    self->animSteps = nullptr;
    self->palettes = nullptr;
    self->paletteCount = 0;
    self->currentPalette = 0;
    self->hasAlpha = 0;
    self->encoding = 0;
    self->rleMask = 0;
    self->rleBits = 0;
    self->moduleData = nullptr;
    self->moduleOffsets = nullptr;
    self->imageCaches = nullptr;
    self->charMap = nullptr;
    self->lineSpacing = 0;
    self->charSpacing = 0;
}

void Sprite::_init_(Sprite* self) {
    initFields(self);
    self->lineSpacing = 0;
    // A new sprite starts with a spacing of 1, not the 0 that initFields sets. Code that wants
    // none has to say so, as measureInFont1 does.
    self->charSpacing = 1;
}

void Sprite::_clinit_() {
    // Must run before modules are decoded: while the buffer is missing, decodeModule answers null.
    // One buffer serves the sprites in turn.
    IntArray* buffer = newIntArray(kPixelBufferSize);
    statics.references.pixelBuffer = buffer;
    statics.measuredWidth = 0;
    statics.measuredHeight = 0;
    statics.rangeFrom = -1;
    statics.rangeTo = -1;
}

String* Sprite::toString(Object*) { return StaticClass::getStringConstant(0); }

// ---- the format

bool Sprite::parseSpriteData(Sprite* self, ByteArray* data, int32_t offset) {
    if (data == nullptr) {
        debugPrint("Sprite: no data");
        return false;
    }
    SpriteReader in(data, offset);
    in.skip(kHeaderSize);
    // The tables follow one another without any index, so they can be read in this order alone,
    // and the first refusal stops the chain. The tables read until then stay in the sprite, which
    // loadSprite gives up on false.
    if (!in.readModuleTable(self) || !in.readRecords(kFrameElementSize, self->frameElements, "frame elements") ||
        !in.readRangeTable(self->frameElementCounts, self->frameFirstElement, kFrameExtraSize, "frames") ||
        !in.readRecords(kStepSize, self->animSteps, "animation steps") ||
        !in.readRangeTable(self->animStepCounts, self->animFirstStep, 0, "animations")) {
        return false;
    }
    if (in.endedEarly()) {
        return refuse("data ends early");
    }
    // A sprite without modules ends here: it has no palettes and no pixels.
    return self->moduleCount == 0 || (in.readPalettes(self) && in.readModulePixels(self));
}

IntArray* Sprite::decodeModule(Sprite* self, int32_t module) {
    // The answer is this shared buffer and not a copy. It holds the module row by row, width
    // pixels to a row, until the next decode.
    IntArray* buffer = statics.references.pixelBuffer;
    IntArray* palette = paletteAt(self, self->currentPalette);
    if (self->moduleData == nullptr || self->moduleOffsets == nullptr || palette == nullptr || buffer == nullptr ||
        !validModule(self, module) || !inRange(self->moduleOffsets, module)) {
        return nullptr;
    }
    const int32_t start = (*self->moduleOffsets)[module];
    // A module ends where the next begins, and the last one at the end of the data: with the
    // offsets 0, 10 and 30 in 35 bytes, module 1 takes 10 to 29 and module 2 takes 30 to 34.
    const int32_t end = module + 1 < self->moduleOffsets->length ? (*self->moduleOffsets)[module + 1]
                                                                 : self->moduleData->length;
    if (start < 0 || end > self->moduleData->length || start > end) {
        return nullptr;
    }
    const int32_t pixelCount = moduleWidth(self, module) * moduleHeight(self, module);
    // Nothing below allocates, so the payloads stay where they are.
    const int8_t* in = self->moduleData->elements() + start;
    const int32_t length = end - start;
    PixelWriter out(buffer->elements(), palette->elements(), palette->length);
    switch (static_cast<uint16_t>(self->encoding)) {
    case ENCODING_BYTE:
        for (int32_t i = 0; i < length && out.count() < pixelCount; ++i) {
            out.put(static_cast<uint8_t>(in[i]));
        }
        break;
    case ENCODING_NIBBLE:
        decodePacked(out, in, length, pixelCount, 4);
        break;
    case ENCODING_TWO_BITS:
        decodePacked(out, in, length, pixelCount, 2);
        break;
    case ENCODING_ONE_BIT:
        decodePacked(out, in, length, pixelCount, 1);
        break;
    case ENCODING_PACKED_RUNS:
        decodePackedRuns(out, in, length, pixelCount, self->rleBits, self->rleMask);
        break;
    case ENCODING_REPEAT_RUNS:
        decodeRepeatRuns(out, in, length, pixelCount);
        break;
    case ENCODING_MIXED_RUNS:
        decodeMixedRuns(out, in, length, pixelCount);
        break;
    // The encoding is not checked at loading, so a sprite with an unknown one loads and can be
    // measured, but its uncached modules draw nothing.
    default:
        return nullptr;
    }
    out.finish(pixelCount);
    return buffer;
}

void Sprite::cacheModuleImage(Sprite* self, int32_t palette, int32_t module) {
    if (self->moduleCount == 0 || !validModule(self, module) || cachedImage(self, palette, module) != nullptr) {
        return;
    }
    const int32_t width = moduleWidth(self, module);
    const int32_t height = moduleHeight(self, module);
    // A module without area has no pixels, and MIDP refuses to create an image with a width or
    // height of 0.
    if (width == 0 || height == 0) {
        return;
    }
    ObjectArray* cache = paletteCache(self, palette);
    if (cache == nullptr) {
        return;
    }
    // decodeModule reads the palette from the sprite, so it is switched for the call and put back
    // before the null test, which keeps a failed decode from leaving the wrong palette set.
    const int32_t saved = self->currentPalette;
    self->currentPalette = palette;
    IntArray* pixels = decodeModule(self, module);
    self->currentPalette = saved;
    if (pixels == nullptr) {
        return;
    }
    // Tested on this module's own pixels, so an opaque module gets an opaque image even if the
    // palette has translucent colours it does not use. The search stops at the first pixel that is
    // not opaque.
    bool alpha = false;
    for (int32_t i = 0; i < width * height && !alpha; ++i) {
        alpha = static_cast<uint32_t>((*pixels)[i]) >> 24 != 0xFF;
    }
    javax_microedition_lcdui_Image* image =
        javax_microedition_lcdui_Image::createRGBImage(pixels, width, height, alpha);
    (*cache)[module] = image;
}

void Sprite::buildPaletteCaches(Sprite* self, int32_t palette, int32_t firstModule, int32_t lastModule,
                                int32_t sharePalette) {
    // -1 stands for the last module. After the clamping a sprite without modules has lastModule -1
    // and the loops do not run.
    if (lastModule == -1) {
        lastModule = self->moduleCount - 1;
    }
    firstModule = std::max(firstModule, 0);
    lastModule = std::min(lastModule, self->moduleCount - 1);
    // A negative sharePalette builds images of the palette's own; otherwise it names a palette
    // whose images are to be reused.
    if (sharePalette < 0) {
        for (int32_t m = firstModule; m <= lastModule; ++m) {
            cacheModuleImage(self, palette, m);
        }
        return;
    }
    ObjectArray* target = paletteCache(self, palette);
    if (target == nullptr || !inRange(self->imageCaches, sharePalette)) {
        return;
    }
    auto* source = static_cast<ObjectArray*>((*self->imageCaches)[sharePalette]);
    if (source == nullptr) {
        return;
    }
    // The images are shared, not copied, so the source palette must have been built before.
    // Entries it lacks are taken over as null too and replace an image the target already had.
    for (int32_t m = firstModule; m <= lastModule; ++m) {
        if (inRange(source, m) && inRange(target, m)) {
            (*target)[m] = (*source)[m];
        }
    }
}

void Sprite::freeImageCaches(Sprite* self) {
    ObjectArray* caches = self->imageCaches;
    if (caches == nullptr) {
        return;
    }
    for (int32_t p = 0; p < caches->length; ++p) {
        if (auto* cache = static_cast<ObjectArray*>((*caches)[p]); cache != nullptr) {
            for (int32_t m = 0; m < cache->length; ++m) {
                (*cache)[m] = nullptr;
            }
        }
    }
    // With the table gone, paintModule falls back to decoding. A sprite whose moduleData was
    // dropped by loadSprite then has nothing left to draw from.
    self->imageCaches = nullptr;
}

int32_t Sprite::getModuleWidth(Sprite* self, int32_t module) {
    // The sizes are stored in signed bytes: 200 is held as -56 and comes back as 200 here.
    return validModule(self, module) ? unsignedByteAt(self->moduleWidths, module) : 0;
}

int32_t Sprite::getModuleHeight(Sprite* self, int32_t module) {
    return validModule(self, module) ? unsignedByteAt(self->moduleHeights, module) : 0;
}

int32_t Sprite::getAnimStepCount(Sprite* self, int32_t anim) {
    return inRange(self->animStepCounts, anim) ? unsignedByteAt(self->animStepCounts, anim) : 0;
}

int32_t Sprite::getStepDuration(Sprite* self, int32_t anim, int32_t step) {
    AnimStep s{};
    // Scales the stored duration by 30/12 in whole numbers, rounding down: 4 gives 10 and 5 gives
    // 12. A step outside the table gives 0, the same as a stored 0.
    return animStepAt(self, anim, step, s) ? s.duration * 30 / 12 : 0;
}

// ---- rectangles

void Sprite::getModuleRect(Sprite* self, IntArray* rect, int32_t module, int32_t x, int32_t y) {
    const int32_t width = validModule(self, module) ? moduleWidth(self, module) : 0;
    const int32_t height = validModule(self, module) ? moduleHeight(self, module) : 0;
    storeBox(rect, {x, y, x + (width << drawing::kFractionBits), y + (height << drawing::kFractionBits)});
}

void Sprite::getFrameElementRect(Sprite* self, IntArray* rect, int32_t frame, int32_t element, int32_t x, int32_t y,
                                 int32_t flips) {
    // Starts as an empty box at the point, which is what the caller gets if the element is bad,
    // unlike the inverted box of an empty frame.
    Box box{x, y, x, y};
    Nesting nesting;
    frameElementBox(self, frame, element, x, y, flips, nesting, box);
    storeBox(rect, box);
}

void Sprite::getFrameBounds(Sprite* self, IntArray* rect, int32_t frame, int32_t x, int32_t y, int32_t flips,
                            int32_t ox, int32_t oy) {
    Nesting nesting;
    storeBox(rect, frameBoundsAt(self, frame, x, y, flips, ox, oy, nesting));
}

void Sprite::getAnimStepBounds(Sprite* self, IntArray* rect, int32_t anim, int32_t step, int32_t x, int32_t y,
                               int32_t flips) {
    AnimStep s{};
    Nesting nesting;
    if (!animStepAt(self, anim, step, s)) {
        // Frame -1 does not exist, so this stores the same inverted box as a frame without
        // elements.
        storeBox(rect, frameBoundsAt(self, -1, x, y, flips, 0, 0, nesting));
        return;
    }
    // frameBoundsAt subtracts the origin, so the step's offset is passed negated: dx = 5 moves the
    // box 5 to the right, and 5 to the left when mirrored. The sign follows the caller's flips
    // alone, while the frame is mirrored by those combined with the step's.
    const int32_t ax = (flips & FLIP_HORIZONTAL) != 0 ? s.dx : -s.dx;
    const int32_t ay = (flips & FLIP_VERTICAL) != 0 ? s.dy : -s.dy;
    storeBox(rect, frameBoundsAt(self, s.frame, x, y, (s.flags & 15) ^ flips, ax, ay, nesting));
}

// ---- painting

void Sprite::paintFrame(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t frame, int32_t x, int32_t y,
                        int32_t flips, int32_t ox, int32_t oy) {
    Nesting nesting;
    paintFrameAt(self, g, frame, x, y, flips, ox, oy, nesting);
}

void Sprite::paintFrameElement(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t frame, int32_t element,
                               int32_t x, int32_t y, int32_t flips, int32_t ox, int32_t oy) {
    Nesting nesting;
    paintFrameElementAt(self, g, frame, element, x, y, flips, ox, oy, nesting);
}

void Sprite::paintModule(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t module, int32_t x, int32_t y,
                         int32_t flips) {
    if (!validModule(self, module)) {
        return;
    }
    const int32_t width = moduleWidth(self, module);
    const int32_t height = moduleHeight(self, module);
    if (width == 0 || height == 0) {
        return;
    }
    // A cached image of the current palette is preferred, since it needs no decoding and can be
    // flipped by drawRegion.
    if (javax_microedition_lcdui_Image* image = cachedImage(self, self->currentPalette, module); image != nullptr) {
        const int32_t w = javax_microedition_lcdui_Image::getWidth(image);
        const int32_t h = javax_microedition_lcdui_Image::getHeight(image);
        // A rough test that saves the call for images wholly off the screen; one that just touches
        // an edge still passes.
        if (x + w >= 0 && x <= kGameWidth && y + h >= 0 && y <= kGameHeight) {
            javax_microedition_lcdui_Graphics::drawRegion(g, image, 0, 0, w, h, transformOf(flips), x, y, 0);
        }
        return;
    }
    // Off-screen modules are not decoded. Uncached modules are drawn unflipped.
    if (x + width < 0 || x > kGameWidth || y + height < 0 || y > kGameHeight) {
        return;
    }
    IntArray* pixels = decodeModule(self, module);
    if (pixels == nullptr) {
        return;
    }
    // The buffer's rows are width long, so that is the scan length. The alpha flag is the
    // sprite's, not this module's: one translucent palette colour makes the uncached modules
    // blend.
    javax_microedition_lcdui_Graphics::drawRGB(g, pixels, 0, width, x, y, width, height, self->hasAlpha != 0);
}

void Sprite::paintAnimStep(Sprite* self, javax_microedition_lcdui_Graphics* g, int32_t anim, int32_t step,
                           int32_t x, int32_t y, int32_t flips, int32_t ox, int32_t oy) {
    AnimStep s{};
    if (!animStepAt(self, anim, step, s)) {
        return;
    }
    // Folds the step's offset into the origin. With x = 100, dx = 5 and ox = 0, ax is -5 and the
    // frame is painted at 105; mirrored, ax is 5 and it lands at 95.
    const int32_t ax = (flips & FLIP_HORIZONTAL) != 0 ? s.dx + ox : ox - s.dx;
    const int32_t ay = (flips & FLIP_VERTICAL) != 0 ? s.dy + oy : oy - s.dy;
    paintFrame(self, g, s.frame, x - ax, y - ay, (s.flags & 15) ^ flips, ax, ay);
}

// ---- the game's sprite operations

void Game::getFrameRect(IntArray* rect, Sprite* sprite, int32_t anim, int32_t frameOrStep) {
    if (rect == nullptr || rect->length < 4 || sprite == nullptr) {
        return;
    }
    // A negative anim makes frameOrStep a frame number; otherwise it is a step of that animation.
    if (anim < 0) {
        Sprite::getFrameBounds(sprite, rect, frameOrStep, 0, 0, 0, 0, 0);
    } else {
        Sprite::getAnimStepBounds(sprite, rect, anim, frameOrStep, 0, 0, 0);
    }
    // The corners are turned into whole pixels before the size is taken. Measured from (0, 0) they
    // are multiples of 256, so nothing is lost: 256, 512, 1280, 1536 become 1, 2, 5, 6 and then x
    // 1, y 2, width 4, height 4.
    for (int32_t i = 0; i < 4; ++i) {
        (*rect)[i] >>= drawing::kFractionBits;
    }
    (*rect)[2] -= (*rect)[0];
    (*rect)[3] -= (*rect)[1];
}

void Game::getFrameRect(Sprite* sprite, int32_t anim, int32_t frameOrStep) {
    // The result lands in the same array that the menu lists use for their item boxes, so it must
    // be read before one of them draws.
    getFrameRect(statics.references.frameRect, sprite, anim, frameOrStep);
}

Sprite* Game::loadSprite(int32_t entry, int32_t palette, bool buildCaches, bool keepData) {
    ByteArray* data = getDataEntry(entry);
    if (data == nullptr) {
        reportDamagedData("Sprite: data entry %d is missing", static_cast<int>(entry));
        return nullptr;
    }
    Sprite* sprite = newObject<Sprite>();
    if (sprite == nullptr) {
        return nullptr;
    }
    Sprite::_init_(sprite);
    if (!Sprite::parseSpriteData(sprite, data, 0)) {
        debugPrint("Sprite: data entry %d not loaded", static_cast<int>(entry));
        return nullptr;
    }
    if (buildCaches) {
        // -1 builds the images of the sprite's palettes one after another, each from its own
        // decoding. Another value builds that palette alone.
        if (palette == -1) {
            for (int32_t p = 0; p < sprite->paletteCount; ++p) {
                Sprite::buildPaletteCaches(sprite, p, 0, -1, -1);
            }
        } else {
            Sprite::buildPaletteCaches(sprite, palette, 0, -1, -1);
        }
        // The pixels are dropped only after images were built, so without buildCaches they are
        // kept whatever keepData says. Once dropped, a palette that was not built can no longer be
        // drawn.
        if (!keepData) {
            sprite->moduleData = nullptr;
        }
    }
    return sprite;
}

void Game::releaseIconSprite(int32_t icon) {
    ObjectArray* icons = statics.references.iconSprites;
    if (!inRange(icons, icon)) {
        return;
    }
    // The images are unlinked first, so they are let go even if something else still holds the
    // sprite. An empty slot is fine here, as is an icon number outside the table.
    if (auto* sprite = static_cast<Sprite*>((*icons)[icon]); sprite != nullptr) {
        Sprite::freeImageCaches(sprite);
    }
    (*icons)[icon] = nullptr;
}

void Game::releaseActorSprites() {
    // The caches are emptied sprite by sprite before the table is dropped, for the same reason as
    // in releaseIconSprite. Calling this twice does no harm: the table is then null and the two
    // icon slots are empty.
    if (ObjectArray* sprites = statics.references.levelSprites; sprites != nullptr) {
        for (int32_t i = 0; i < sprites->length; ++i) {
            if (auto* sprite = static_cast<Sprite*>((*sprites)[i]); sprite != nullptr) {
                Sprite::freeImageCaches(sprite);
            }
        }
    }
    statics.references.levelSprites = nullptr;
    releaseIconSprite(6);
    releaseIconSprite(5);
}
