// PNG decoding for Image.createImage(byte[], int, int), through libpng's read side.
//
// decodePng works on native memory only and allocates nothing of the runtime, so a caller may hand
// it a pointer into a heap-1 array: no block moves while it runs. libpng's memory comes from the
// system heap. The picture is sized from what libpng reports once its transformations are set, and
// a corrupt or truncated stream frees everything and fails with libpng's reason. A chunk other than
// the image data whose declared length runs past the data is refused before libpng reads anything.
#pragma once

#include <cstddef>
#include <cstdint>

struct ByteArray;

// Neither side of a PNG may exceed this many pixels.
inline constexpr int32_t kMaximumPngSide = 4096;

struct PngInfo {
    int32_t width;
    int32_t height;
    int32_t bitDepth;
    int32_t colorType;
    int32_t paletteEntries;
    bool hasTransparency;  // a tRNS chunk
};

// Scans the chunks of data[offset, offset + length) up to IEND or the end of the data: the first
// IHDR gives size, depth and colour type, PLTE the palette size, tRNS the flag. The signature is not
// compared. False when no whole IHDR was found.
bool readPngHeader(const ByteArray* data, int32_t offset, int32_t length, PngInfo* info);

// A decoded picture in the layout of an Image's pixel array: RGB565 (pixel type 0; with tRNS, a
// transparent pixel becomes the key 0xF81F and any other alpha is opaque) or ARGB4444 (type 2,
// from an alpha channel); rows of strideOf(width) bytes, the padding pixel of odd widths 0.
struct DecodedPng {
    PngInfo info;  // as libpng read it; width and height are the picture's
    int32_t pixelType;
    uint16_t* pixels;  // system heap; freeDecodedPng releases it
    char error[128];   // why decoding failed
};

// False, with picture->error set and nothing left allocated, when the data is not a whole PNG,
// a side exceeds kMaximumPngSide, or the picture's image would take more than maximumPixelBytes.
bool decodePng(const uint8_t* data, std::size_t length, int64_t maximumPixelBytes, DecodedPng* picture);
void freeDecodedPng(DecodedPng* picture);
