// PNG decoding through createImage(byte[], int, int): every colour type to RGB565, keyed RGB565 or
// ARGB4444, odd widths, interlacing, and data that is damaged, truncated or too large.
#include <random>
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "device/png_decoder.h"
#include "tests/device/lcdui_test_support.h"

namespace {

// Builds small PNG files in memory, decodes them and compares pixel type, stored pixels and debug
// text with values worked out by hand. Pictures are described by pictureOf, encoded by buildPng
// and passed to Image::createImage through decode. Damaged files start from a good one, which is
// either altered at one byte, cut short, or split by chunksOf and put together again by joined.
// Two tests also call readPngHeader directly, since it reports size and format without producing
// an image.
class PngTest : public LcduiTest {
protected:
    // Passes the whole array, offset 0 and full length; the last test calls createImage itself to
    // try other ranges.
    Image* decode(const Bytes& png) { return Image::createImage(byteArrayOf(png), 0, static_cast<int32_t>(png.size())); }
};

// Samples run row by row with the channels of a pixel side by side, so RGB needs width * height *
// 3 of them; for colour type 3 each sample is a palette index. They are 16 bits wide to hold
// 16-bit channels. Tests that only look at the header or the size leave them empty.
PngPicture pictureOf(uint32_t width, uint32_t height, int colorType, std::vector<uint16_t> samples, int bitDepth = 8) {
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colorType = colorType;
    picture.bitDepth = bitDepth;
    picture.samples = std::move(samples);
    return picture;
}

// Three alpha values for four palette entries: a PNG may leave out the trailing ones, and entry 3
// then counts as opaque.
PngPicture paletteWithTransparency() {
    PngPicture picture = pictureOf(4, 1, 3, {0, 1, 2, 3});
    picture.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    picture.paletteAlpha = {0, 128, 255};
    return picture;
}

// The chunks of a PNG file, each whole (length, type, data, CRC), after the signature.
std::vector<Bytes> chunksOf(const Bytes& png) {
    std::vector<Bytes> chunks;
    // A chunk is at least 12 bytes: 4 of length, 4 of type and 4 of CRC. Only that minimum is
    // checked against the end, so the lengths inside must be true; pass intact files only.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // The length is big-endian. The top byte is widened before the shift by 24, which could
        // overflow an int; the other shifts fit.
        const std::size_t length = static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        chunks.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at), png.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        at += 12 + length;
    }
    return chunks;
}

// Only the first 8 bytes of the first argument are used, so a whole PNG may be passed. Chunks are
// copied as they are, with whatever length and CRC they carry.
Bytes joined(const Bytes& signature, const std::vector<Bytes>& chunks) {
    Bytes png(signature.begin(), signature.begin() + 8);
    for (const Bytes& chunk : chunks) {
        png.insert(png.end(), chunk.begin(), chunk.end());
    }
    return png;
}

TEST_F(PngTest, EveryColourTypeBecomesRGB565OrARGB4444) {
    struct Case {
        const char* name;
        PngPicture picture;
        int32_t type;
        Pixels pixels;
    };
    // RGB565 keeps the top 5, 6 and 5 bits: 10, 20, 30 become 1, 5, 3, which pack to 0x08A3. For
    // 16-bit channels the high byte decides, so 0x1234 counts as 0x12. ARGB4444 keeps the top 4
    // bits with alpha first: red with alpha 128 gives 0x8F00. An opaque magenta pixel ends up as
    // the key, so that RGB image is expected to be keyed although it has no transparency of its
    // own.
    const Case cases[] = {
        // Transparent entries are the key; partial alpha is drawn opaque.
        {"palette with tRNS", paletteWithTransparency(), kPixelTypeRgb565Keyed, {kTransparentKey, 0x07E0, 0x001F, 0xFFFF}},
        {"palette of 2 bits", [] {
             // At 2 bits the four indices share one byte, first pixel in the high bits: 3, 2, 1, 0
             // is 0xE4. With no paletteAlpha the result is plain RGB565.
             PngPicture picture = pictureOf(4, 1, 3, {3, 2, 1, 0}, 2);
             picture.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
             return picture;
         }(), kPixelTypeRgb565, {0xFFFF, 0x001F, 0x07E0, 0xF800}},
        {"RGBA", pictureOf(4, 1, 6, {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 16}), kPixelTypeArgb4444,
         {0x8F00, 0xF0F0, 0x0000, 0x1FFF}},
        {"RGB with magenta", pictureOf(2, 1, 2, {255, 0, 255, 1, 2, 3}), kPixelTypeRgb565Keyed, {kTransparentKey, 0x0000}},
        {"RGB", pictureOf(2, 1, 2, {10, 20, 30, 200, 100, 50}), kPixelTypeRgb565, {0x08A3, 0xCB26}},
        {"RGB of 16 bits", pictureOf(2, 1, 2, {0xFFFF, 0, 0, 0x1234, 0x5678, 0x9ABC}, 16), kPixelTypeRgb565, {0xF800, 0x12B3}},
        {"grey", pictureOf(3, 1, 0, {0, 128, 255}), kPixelTypeRgb565, {0x0000, 0x8410, 0xFFFF}},
        {"grey of 1 bit", pictureOf(4, 1, 0, {0, 1, 1, 0}, 1), kPixelTypeRgb565, {0x0000, 0xFFFF, 0xFFFF, 0x0000}},
        {"grey with alpha", pictureOf(2, 1, 4, {255, 128, 0, 0}), kPixelTypeArgb4444, {0x8FFF, 0x0000}},
    };
    for (const Case& c : cases) {
        const Bytes png = buildPng(c.picture);
        ASSERT_FALSE(png.empty()) << c.name;
        Image* image = decode(png);
        ASSERT_NE(image, nullptr) << c.name << ": " << capturedDebugText();
        EXPECT_EQ(image->m_pixelType, c.type) << c.name;
        EXPECT_EQ(pixelsOf(image), c.pixels) << c.name << ": " << hex(pixelsOf(image));
        EXPECT_FALSE(Image::isMutable(image)) << c.name;
    }
    // Successful decodes must print nothing.
    EXPECT_EQ(takeDebugText(), "");
}

TEST_F(PngTest, OddWidthsLeaveThePaddingPixel) {
    Image* image = decode(buildPng(pictureOf(3, 2, 2, {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 8, 8, 8})));
    ASSERT_NE(image, nullptr);
    // The stride is in bytes: three 16-bit pixels take 6, and the row is 8 long. Each row
    // therefore has a fourth slot, expected to be 0, and the second row starts at slot 4.
    EXPECT_EQ(image->m_stride, 8);
    const auto* slots = static_cast<const uint16_t*>(image->m_pixels->m_data);
    EXPECT_EQ(Pixels(slots, slots + 8), (Pixels{0xFFFF, 0xF800, 0x07E0, 0, 0x001F, 0xFFFF, 0x0841, 0}));
}

TEST_F(PngTest, InterlacedDecodesToTheSamePixels) {
    // A fixed seed gives the same pictures on each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (int colorType : {2, 6, 3}) {
        // Neither 9 nor 7 is a multiple of 8, so the interlace pattern, which repeats every 8
        // pixels, is cut off at the right and bottom edges.
        PngPicture picture = pictureOf(9, 7, colorType, {});
        const int channels = colorType == 2 ? 3 : colorType == 6 ? 4 : 1;
        for (int i = 0; i < 9 * 7 * channels; ++i) {
            picture.samples.push_back(static_cast<uint16_t>(colorType == 3 ? random() % 4 : random() % 256));
        }
        if (colorType == 3) {
            // Entry 1 is opaque magenta and entry 2 is fully transparent, so both ways of reaching
            // the key colour go through the interlaced path.
            picture.palette = {0x102030, 0xFF00FF, 0xA0B0C0, 0x000000};
            picture.paletteAlpha = {255, 255, 0};
        }
        Image* plain = decode(buildPng(picture));
        picture.interlaced = true;
        Image* interlaced = decode(buildPng(picture));
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(interlaced, nullptr);
        EXPECT_EQ(interlaced->m_pixelType, plain->m_pixelType) << colorType;
        EXPECT_EQ(pixelsOf(interlaced), pixelsOf(plain)) << colorType;
    }
}

TEST_F(PngTest, DamagedTruncatedOrOversizedDataGivesNull) {
    const Bytes good = buildPng(pictureOf(8, 8, 2, std::vector<uint16_t>(8 * 8 * 3, 77)));
    const std::vector<Bytes> chunks = chunksOf(good);
    // Stops the test here if the count differs, as the code below indexes chunks 0 to 2.
    ASSERT_EQ(chunks.size(), 3u);  // IHDR, IDAT, IEND
    auto withByteFlipped = [&good](std::size_t at) {
        Bytes damaged = good;
        damaged[at] ^= 0x40;
        return damaged;
    };
    // A text chunk that says it holds 2 GB; what follows is the image as it was.
    Bytes oversizedChunk = pngChunk("zTXt", Bytes{'k', 0, 0, 0x78, 0x9C});
    // The length was 5, so it now reads 0x7E000005, or 2113929221, the number expected in the
    // message. It still fits a signed 32-bit integer, and the CRC stays valid because it does not
    // cover the length.
    oversizedChunk[0] = 0x7E;
    // Drops length and type in front and the CRC behind, leaving the 13 header bytes; the first
    // four are the width.
    Bytes zeroWidthHeader(chunks[0].begin() + 8, chunks[0].end() - 4);
    zeroWidthHeader[0] = zeroWidthHeader[1] = zeroWidthHeader[2] = zeroWidthHeader[3] = 0;
    struct Case {
        const char* name;
        Bytes data;
        const char* says;  // part of the message
    };
    // Offsets count from the 8-byte signature. The header chunk is 12 + 13 = 25 bytes, so cutting
    // at 33 leaves signature and header only. The byte at 8 + 8 + 2 lies in the width, and the
    // last byte of chunk 1 belongs to its CRC.
    const Case cases[] = {
        {"truncated in the image data", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)),
         "createImage: "},
        {"truncated after the header", Bytes(good.begin(), good.begin() + 33), "createImage: "},
        {"damaged image data", withByteFlipped(8 + chunks[0].size() + 10), "createImage: "},
        {"bad CRC of the image data", withByteFlipped(8 + chunks[0].size() + chunks[1].size() - 1), "CRC"},
        {"bad CRC of the header", withByteFlipped(8 + 8 + 2), "CRC"},
        {"bad signature", withByteFlipped(1), "createImage: "},
        {"zero width", joined(good, {pngChunk("IHDR", zeroWidthHeader), chunks[1], chunks[2]}), "createImage: "},
        {"too wide", buildPng(pictureOf(kMaximumPngSide + 1, 1, 0, {})), "createImage: "},
        {"too large for the pixel heap", buildPng(pictureOf(600, 600, 0, {})), "image too large for the pixel heap"},
        {"no header at all", Bytes(good.begin(), good.begin() + 8), "createImage: no PNG header"},
        {"a chunk longer than the data", joined(good, {chunks[0], oversizedChunk, chunks[1], chunks[2]}),
         "createImage: chunk zTXt: length 2113929221 does not fit the"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.data), nullptr) << c.name;
        const std::string text = takeDebugText();
        EXPECT_NE(text.find(c.says), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find("stacktrace:"), std::string::npos) << c.name;
    }
    // Missing only its end, the image is whole.
    EXPECT_NE(decode(Bytes(good.begin(), good.end() - 12)), nullptr);
}

// The image is sized from what libpng reads: a second, larger IHDR after the image data changes
// nothing.
TEST_F(PngTest, ALaterHeaderCannotResizeTheImage) {
    const Bytes good = buildPng(pictureOf(2, 2, 2, std::vector<uint16_t>(12, 255)));
    std::vector<Bytes> chunks = chunksOf(good);
    ByteWriter header;
    // Width, height, bit depth 8, colour type 2, then compression, filter and interlace methods,
    // all 0.
    header.u32be(200).u32be(200).u8(8).u8(2).u8(0).u8(0).u8(0);
    // Goes in before the last chunk, IEND, and thus after the image data.
    chunks.insert(chunks.end() - 1, pngChunk("IHDR", header.data()));
    const Bytes png = joined(good, chunks);
    Image* image = decode(png);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_width, 2);
    EXPECT_EQ(image->m_height, 2);
    EXPECT_EQ(pixelsOf(image), Pixels(4, 0xFFFF));

    // readPngHeader must report the first header too, or its size would disagree with the decoded
    // image.
    ByteArray* data = byteArrayOf(png);
    PngInfo info;
    ASSERT_TRUE(readPngHeader(data, 0, data->length, &info));
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 2);
}

TEST_F(PngTest, ReadPngHeaderScansTheChunks) {
    struct Case {
        const char* name;
        Bytes png;
        bool found;
        PngInfo expected;
    };
    // Expected values are width, height, bit depth, colour type, palette entries and transparency.
    // The last one stands for a tRNS chunk: RGBA has an alpha channel and still expects false.
    // When no header is found, the fields must equal those of an empty PngInfo.
    const Case cases[] = {
        {"palette with tRNS", buildPng(paletteWithTransparency()), true, {4, 1, 8, 3, 4, true}},
        {"RGBA", buildPng(pictureOf(5, 3, 6, {})), true, {5, 3, 8, 6, 0, false}},
        {"grey of 1 bit", buildPng(pictureOf(9, 2, 0, {}, 1)), true, {9, 2, 1, 0, 0, false}},
        {"signature only", Bytes(8, 0x89), false, {}},
        {"empty", Bytes(), false, {}},
    };
    for (const Case& c : cases) {
        ByteArray* data = byteArrayOf(c.png);
        PngInfo info;
        EXPECT_EQ(readPngHeader(data, 0, data->length, &info), c.found) << c.name;
        EXPECT_EQ(info.width, c.expected.width) << c.name;
        EXPECT_EQ(info.height, c.expected.height) << c.name;
        EXPECT_EQ(info.bitDepth, c.expected.bitDepth) << c.name;
        EXPECT_EQ(info.colorType, c.expected.colorType) << c.name;
        EXPECT_EQ(info.paletteEntries, c.expected.paletteEntries) << c.name;
        EXPECT_EQ(info.hasTransparency, c.expected.hasTransparency) << c.name;
    }
}

TEST_F(PngTest, TheBytesMayLieInsideALargerArray) {
    const Bytes png = buildPng(pictureOf(1, 1, 2, {0, 0, 255}));
    // Five filler bytes in front and seven behind, so the PNG starts at offset 5.
    Bytes padded(5, 0xEE);
    padded.insert(padded.end(), png.begin(), png.end());
    padded.insert(padded.end(), 7, 0xEE);
    ByteArray* data = byteArrayOf(padded);
    Image* image = Image::createImage(data, 5, static_cast<int32_t>(png.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixelsOf(image), Pixels{0x001F});

    struct Case {
        ByteArray* data;
        int32_t offset;
        int32_t length;
        const char* message;
    };
    // Offset 5 with length - 4 ends one byte past the array. Twice INT32_MAX does not fit in 32
    // bits and would wrap to -2, so a range check that simply adds offset and length could let it
    // through.
    const Case cases[] = {
        {nullptr, 0, 10, "createImage data"},
        {data, -1, 10, "createImage offset, length"},
        {data, 5, -1, "createImage offset, length"},
        {data, 5, data->length - 4, "createImage offset, length"},
        {data, INT32_MAX, INT32_MAX, "createImage offset, length"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Image::createImage(c.data, c.offset, c.length), nullptr) << c.message;
        const std::string text = takeDebugText();
        // The first line must match exactly, so the text of one case must not carry over into the
        // next.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.message);
    }
}

}  // namespace
