// Image: set-up and its size checks, the creation forms, createRGBImage's three fills, getRGB's
// expansion and its bounds, and Graphics on immutable images.
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "tests/device/lcdui_test_support.h"

namespace {

// Checks images through what a caller can observe: the stored fields, the pixels read back and the
// debug text the calls leave behind. Most tests walk a table of cases, build an image for each row
// and compare the outcome with literal values. takeDebugText hands over the collected text and
// empties it, so each check covers only the calls made since the previous one, and moving or
// dropping a take shifts messages into a later check. ASSERT guards the results that are
// dereferenced next, while EXPECT lets the remaining rows run.
class ImageTest : public LcduiTest {};

// Reduces a report to its leading message. Without a newline, find gives npos and substr returns
// the whole text, so empty text stays empty and can be compared with "" in the tables.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(ImageTest, CreateImageIsMutableBlackAndPaddedToEvenWidths) {
    Image* image = Image::createImage(3, 2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_classId, ClassId::javax_microedition_lcdui_Image);
    // The stride is in bytes: 3 pixels are padded to 4, at 2 bytes each. The array length below
    // counts 16-bit slots instead, 4 x 2 rows, so both happen to be 8.
    EXPECT_EQ(image->m_stride, 8);
    EXPECT_EQ(image->m_pixels->m_classId, ClassId::ShortArray);
    EXPECT_EQ(image->m_pixels->length, 8);
    EXPECT_EQ(image->m_pixelType, kPixelTypeRgb565);
    EXPECT_TRUE(Image::isMutable(image));
    EXPECT_EQ(Image::getWidth(image), 3);
    EXPECT_EQ(Image::getHeight(image), 2);
    // Reads the raw slots rather than using pixelsOf, so that the padding slot at the end of each
    // row is checked to be zero too.
    const auto* slots = static_cast<const uint16_t*>(image->m_pixels->m_data);
    EXPECT_EQ(Pixels(slots, slots + 8), Pixels(8, 0));
    EXPECT_EQ(takeDebugText(), "");
}

TEST_F(ImageTest, InitImageLaysOutEveryType) {
    // Expected layout per pixel type. The palette types are not padded to even widths: one byte
    // per pixel gives stride 3, and 3 half-byte pixels round up to 2 bytes. Their length is the
    // palette bytes, plus stride times 2 rows, plus one further byte, so 12 + 6 + 1 and 12 + 4 +
    // 1.
    struct Case {
        int32_t typeAndFlags;
        int32_t paletteBytes;
        int32_t classId;
        int32_t stride;
        int32_t length;
        bool mutableImage;
        const char* message;
    };
    // A 3 x 2 image.
    const Case cases[] = {
        {kPixelTypeRgb565Keyed, 0, ClassId::ShortArray, 8, 8, false, ""},
        {kPixelTypeArgb4444, 0, ClassId::ShortArray, 8, 8, false, ""},
        {kPixelTypePalette8, 12, ClassId::ByteArray, 3, 12 + 6 + 1, false, ""},
        {kPixelTypePalette4, 12, ClassId::ByteArray, 2, 12 + 4 + 1, false, ""},
        {kMutableImageFlag | kPixelTypeArgb4444, 0, ClassId::ShortArray, 8, 8, true, "imagetype"},
    };
    for (const Case& c : cases) {
        Image* image = newObject<Image>();
        ASSERT_TRUE(Image::initImage(image, 3, 2, c.typeAndFlags, c.paletteBytes));
        // The mutable flag travels in the same argument as the type but must not be stored with
        // it, or comparisons of m_pixelType with a plain type constant would fail.
        EXPECT_EQ(image->m_pixelType, c.typeAndFlags & ~kMutableImageFlag);
        EXPECT_EQ(image->m_pixels->m_classId, c.classId);
        EXPECT_EQ(image->m_stride, c.stride);
        EXPECT_EQ(image->m_pixels->length, c.length);
        EXPECT_EQ(Image::isMutable(image), c.mutableImage);
        // Asking for a mutable image of a type other than plain RGB565 is reported, yet initImage
        // still succeeds and the image is mutable; the last row holds both halves of that.
        EXPECT_EQ(firstLine(takeDebugText()), c.message);
    }
}

TEST_F(ImageTest, SizesThatCannotBeMadeGiveNull) {
    // Zero and negative sizes get the short message, oversized ones the heap message. The large
    // rows also guard the arithmetic: 70000 x 70000 is 4,900,000,000, beyond 32 bits, and
    // INT32_MAX is odd, so padding it to an even width would overflow. 1000 x 1000 overflows
    // nothing and is refused for its size alone.
    struct Case {
        int32_t width;
        int32_t height;
        const char* message;
    };
    const Case cases[] = {
        {0, 5, "image size 0 x 5"},
        {5, -1, "image size 5 x -1"},
        {INT32_MIN, INT32_MIN, "image size -2147483648 x -2147483648"},
        {70000, 70000, "image size 70000 x 70000 does not fit the pixel heap"},
        {INT32_MAX, INT32_MAX, "image size 2147483647 x 2147483647 does not fit the pixel heap"},
        {1000, 1000, "image size 1000 x 1000 does not fit the pixel heap"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Image::createImage(c.width, c.height), nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(firstLine(takeDebugText()), c.message);
    }
    // The counterpart to the refusals: 90,000 pixels are accepted, and the even width needs no
    // padding.
    Image* large = Image::createImage(300, 300);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->m_pixels->length, 300 * 300);
    // The region form refuses an empty size as well, and the size message comes first even though
    // 3 rows also reach past the 2 x 2 source.
    EXPECT_EQ(Image::createImage(filledImage(2, 2, 1), 0, 0, 0, 3, 0), nullptr);
    EXPECT_EQ(firstLine(takeDebugText()), "image size 0 x 3");
}

TEST_F(ImageTest, CreateRGBImage) {
    // Each row pairs ARGB input with the pixel type it must select and the stored pixels. For
    // example 0x00123456 keeps the top nibbles 0, 1, 3 and 5 as 0x0135, because the 0x80 alpha
    // beside it makes the whole image ARGB4444.
    struct Case {
        std::vector<uint32_t> values;
        int32_t width;
        bool processAlpha;
        int32_t type;
        Pixels pixels;
        int32_t height = 0;  // 0: every value is a pixel
    };
    const Case cases[] = {
        // Transparent pixels become the key and make the image keyed.
        {{0x00000000, 0xFFFF0000}, 2, true, kPixelTypeRgb565Keyed, {kTransparentKey, 0xF800}},
        // Partial alpha makes it translucent, each value kept as its four top nibbles.
        {{0x80FF0000, 0x00123456}, 2, true, kPixelTypeArgb4444, {0x8F00, 0x0135}},
        // Without processAlpha, alpha is ignored.
        {{0x00FF0000}, 1, false, kPixelTypeRgb565, {0xF800}},
        // Only opaque pixels: no key, type 0.
        {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, 2, true, kPixelTypeRgb565, {0xF800, 0x07E0, 0x001F, 0xFFFF}},
        // Opaque magenta is the key as well, and partial alpha on magenta is not translucency.
        {{0xFFFF00FF, 0x80FF00FF}, 2, true, kPixelTypeRgb565Keyed, {kTransparentKey, kTransparentKey}},
        // Values beyond the image's pixels (a shared buffer's) do not choose its type.
        {{0xFFFF0000, 0x80FF0000}, 1, true, kPixelTypeRgb565, {0xF800}, 1},
    };
    for (const Case& c : cases) {
        // Derives the height from the value count, so 4 values at width 2 give 2 rows. The last
        // row sets it to 1 instead, leaving its second value outside the image.
        const auto height = c.height != 0 ? c.height : static_cast<int32_t>(c.values.size()) / c.width;
        Image* image = Image::createRGBImage(intArrayOf(c.values), c.width, height, c.processAlpha);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_pixelType, c.type) << hex(c.pixels);
        EXPECT_EQ(pixelsOf(image), c.pixels) << hex(pixelsOf(image));
        EXPECT_FALSE(Image::isMutable(image));
    }
    EXPECT_EQ(takeDebugText(), "");

    // Arguments that must yield null and a message. 65536 x 65536 is 2 to the 32nd, which wraps to
    // 0 in 32 bits and would then pass as fitting 4 values, so the product has to be compared in a
    // wider type.
    struct Refusal {
        bool nullArray;
        int32_t length;
        int32_t width;
        int32_t height;
        const char* message;
    };
    const Refusal refusals[] = {
        {true, 0, 1, 1, "createRGBImage rgbData"},
        {false, 4, 0, 4, "createRGBImage width, height"},
        {false, 4, 2, -2, "createRGBImage width, height"},
        {false, 4, 3, 2, "createRGBImage length"},
        {false, 4, 65536, 65536, "createRGBImage length"},
    };
    for (const Refusal& r : refusals) {
        IntArray* rgb = r.nullArray ? nullptr : newIntArray(r.length);
        EXPECT_EQ(Image::createRGBImage(rgb, r.width, r.height, true), nullptr) << r.message;
        EXPECT_EQ(firstLine(takeDebugText()), r.message);
    }
}

TEST_F(ImageTest, GetRGBExpandsEveryType) {
    // One pixel per type and its ARGB expansion. 0x8410 holds 16, 32 and 16: 16 * 255 / 31 is 131
    // (0x83) and 32 * 255 / 63 is 129 (0x81). The key colour turns into 0 only in a keyed image;
    // in plain RGB565 it is ordinary opaque magenta.
    struct Case {
        int32_t type;
        uint16_t pixel;
        uint32_t argb;
    };
    const Case cases[] = {
        {kPixelTypeRgb565, 0xFFFF, 0xFFFFFFFF},
        {kPixelTypeRgb565, 0x0000, 0xFF000000},
        {kPixelTypeRgb565, 0xF800, 0xFFFF0000},
        {kPixelTypeRgb565, 0x8410, 0xFF838183},
        {kPixelTypeRgb565, kTransparentKey, 0xFFFF00FF},
        {kPixelTypeRgb565Keyed, kTransparentKey, 0x00000000},
        {kPixelTypeRgb565Keyed, 0x07E0, 0xFF00FF00},
        {kPixelTypeArgb4444, 0x8F00, 0x88FF0000},
        {kPixelTypeArgb4444, 0x1234, 0x11223344},
    };
    for (const Case& c : cases) {
        Image* image = imageOf(1, 1, {c.pixel}, c.type);
        IntArray* argb = newIntArray(1);
        Image::getRGB(image, argb, 0, 1, 0, 0, 1, 1);
        EXPECT_EQ(static_cast<uint32_t>((*argb)[0]), c.argb) << c.type << " " << std::hex << c.pixel;
    }
    // The expansion tables widen 0 to 0 and the top value to 255, rounding down between.
    EXPECT_EQ(Expand4To8[15], 255);
    EXPECT_EQ(Expand5To8[31], 255);
    EXPECT_EQ(Expand6To8[63], 255);
    for (int v = 0; v < 32; ++v) {
        // Division and the common shortcut of repeating the high bits differ: for 16 this gives
        // 131, the shortcut 132. Swapping one for the other changes the pixels that callers read.
        EXPECT_EQ(Expand5To8[v], v * 255 / 31);
    }
    for (int v = 0; v < 64; ++v) {
        EXPECT_EQ(Expand6To8[v], v * 255 / 63);
    }
}

TEST_F(ImageTest, GetRGBPlacesRowsByOffsetAndScanlength) {
    // 3 x 2, odd width: the padding pixel of each row is never read.
    Image* image = imageOf(3, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0xF800});
    // The letters name the expanded colours of the image above; s is a filler that no pixel
    // expands to, so slots left unwritten stay recognisable.
    const uint32_t r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF, w = 0xFFFFFFFF, k = 0xFF000000, s = 0x5A5A5A5A;
    // Row n starts at offset + n * scanlength. With offset 1 and scanlength 4, two-pixel rows land
    // in slots 1-2 and 5-6 and the gap keeps its filler. A negative scanlength is legal while the
    // rows fit: offset 3 with -3 puts the first row in slots 3-5 and the second in 0-2.
    struct Case {
        int32_t length;
        int32_t offset;
        int32_t scanlength;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {6, 0, 3, 0, 0, 3, 2, {r, g, b, w, k, r}},
        {10, 1, 4, 1, 0, 2, 2, {s, g, b, s, s, k, r, s, s, s}},
        {9, 3, -3, 0, 0, 3, 2, {w, k, r, r, g, b, s, s, s}},
        {4, 0, 1, 2, 1, 1, 1, {r, s, s, s}},
    };
    for (const Case& c : cases) {
        IntArray* argb = intArrayOf(std::vector<uint32_t>(static_cast<std::size_t>(c.length), s));
        Image::getRGB(image, argb, c.offset, c.scanlength, c.x, c.y, c.width, c.height);
        std::vector<uint32_t> got;
        for (int32_t i = 0; i < argb->length; ++i) {
            got.push_back(static_cast<uint32_t>((*argb)[i]));
        }
        EXPECT_EQ(got, c.expected) << c.offset << " " << c.scanlength;
    }
    EXPECT_EQ(takeDebugText(), "");
}

TEST_F(ImageTest, GetRGBNeverWritesOutsideTheArray) {
    // Every row must be refused before anything is written. In the rows that pass the length
    // check, scanlength 5 puts the second row in slots 5-7 of 6, and offset -2 starts before the
    // array. INT32_MAX and INT32_MIN make a 32-bit sum of the row ends unreliable.
    struct Case {
        bool nullArray;
        int32_t length;
        int32_t offset;
        int32_t scanlength;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        int32_t type;
        const char* message;
    };
    // The image is 3 x 2.
    const Case cases[] = {
        {true, 0, 0, 3, 0, 0, 3, 2, 0, "getRGB argb null"},
        {false, 5, 0, 3, 0, 0, 3, 2, 0, "getRGB length"},
        {false, 6, 0, 3, -1, 0, 3, 2, 0, "getRGB x,y outside"},
        {false, 6, 0, 3, 0, -1, 3, 2, 0, "getRGB x,y outside"},
        {false, 6, 0, 3, 1, 0, 3, 2, 0, "getRGB width,height outside"},
        {false, 6, 0, 3, 0, 1, 3, 2, 0, "getRGB width,height outside"},
        {false, 6, 0, 3, 0, 0, 3, 2, kPixelTypePalette8, "m_pixelType"},
        // Past the length check, the rows themselves must fit.
        {false, 6, -2, 3, 0, 0, 2, 2, 0, "getRGB offset, scanlength"},
        {false, 6, 0, 5, 0, 0, 3, 2, 0, "getRGB offset, scanlength"},
        {false, 6, 0, -3, 0, 0, 3, 2, 0, "getRGB offset, scanlength"},
        {false, 2, 0, INT32_MAX, 0, 0, 1, 2, 0, "getRGB offset, scanlength"},
        {false, 6, INT32_MIN, 3, 0, 0, 1, 1, 0, "getRGB offset, scanlength"},
    };
    for (const Case& c : cases) {
        Image* image = imageOf(3, 2, Pixels(6, 0xFFFF));
        // The palette row needs an image made directly through initImage; its pixel type is one
        // getRGB reports instead of expanding.
        if (c.type == kPixelTypePalette8) {
            image = newObject<Image>();
            ASSERT_TRUE(Image::initImage(image, 3, 2, kPixelTypePalette8, 0));
        }
        IntArray* argb = c.nullArray ? nullptr : intArrayOf(std::vector<uint32_t>(static_cast<std::size_t>(c.length), 7));
        Image::getRGB(image, argb, c.offset, c.scanlength, c.x, c.y, c.width, c.height);
        EXPECT_EQ(firstLine(takeDebugText()), c.message);
        // The array was filled with 7 and white pixels would expand to 0xFFFFFFFF, so any stray
        // write shows. The null row has no array to inspect.
        for (int32_t i = 0; argb != nullptr && i < argb->length; ++i) {
            EXPECT_EQ((*argb)[i], 7) << c.message;
        }
    }
}

TEST_F(ImageTest, GraphicsOnAnImmutableImageIsReportedAndStillDraws) {
    Image* image = Image::createRGBImage(intArrayOf({0xFF000000, 0xFF000000}), 2, 1, false);
    Graphics* g = Image::getGraphics(image);
    ASSERT_NE(g, nullptr);
    // The report does not stop the call: the Graphics is usable, and the fill below turns only the
    // second black pixel white.
    EXPECT_EQ(firstLine(takeDebugText()), "!mutable");
    Graphics::setColor(g, 0xFFFFFF);
    Graphics::fillRect(g, 1, 0, 1, 1);
    EXPECT_EQ(pixelsOf(image), (Pixels{0x0000, 0xFFFF}));
    Image* drawable = Image::createImage(2, 2);
    EXPECT_NE(Image::getGraphics(drawable), nullptr);
    EXPECT_EQ(takeDebugText(), "");
}

TEST_F(ImageTest, CreateImageOfARegionDrawsItOntoBlack) {
    // The result is a mutable RGB565 image whatever the source type. Key pixels are skipped and
    // stay black. ROT90 turns rows 1 2 3 and 4 5 6 into 4 1, 5 2 and 6 3, so the width becomes 2.
    // Translucent pixels are blended with black, and the values pin the rounding: red at full
    // alpha ends as 29 of 31, at alpha 8 as 15.
    struct Case {
        Pixels source;
        int32_t type;
        int32_t transform;
        int32_t width;
        Pixels expected;
    };
    const Case cases[] = {
        {{kTransparentKey, 0x1234, 3, 4, 5, 6}, kPixelTypeRgb565Keyed, Graphics::TRANS_NONE, 3, {0, 0x1234, 3, 4, 5, 6}},
        {{1, 2, 3, 4, 5, 6}, kPixelTypeRgb565, Graphics::TRANS_ROT90, 2, {4, 1, 5, 2, 6, 3}},
        {{0xFF00, 0x0FFF, 0x8F00, 0xF00F, 0, 0}, kPixelTypeArgb4444, Graphics::TRANS_NONE, 3, {0xE800, 0, 0x7800, 0x001D, 0, 0}},
    };
    for (const Case& c : cases) {
        Image* source = imageOf(3, 2, c.source, c.type);
        Image* image = Image::createImage(source, 0, 0, 3, 2, c.transform);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_width, c.width);
        EXPECT_TRUE(Image::isMutable(image));
        EXPECT_EQ(image->m_pixelType, kPixelTypeRgb565);
        EXPECT_EQ(pixelsOf(image), c.expected) << hex(pixelsOf(image));
    }
    // A missing source is drawRegion's to report; the black image is made all the same.
    Image* image = Image::createImage(nullptr, 0, 0, 2, 2, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixelsOf(image), Pixels(4, 0));
    EXPECT_EQ(firstLine(takeDebugText()), "drawRegion pSrc");
}

TEST_F(ImageTest, ImagesFromResourcesAndStreams) {
    PngPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.samples = {255, 0, 0, 0, 0, 255};
    const Bytes png = buildPng(picture);
    // The entries are stored without a leading slash but requested with one below. text.png
    // carries the extension without PNG content, so it is found and then fails on its header.
    const Bytes archive = buildArchive({{"constants.bin", buildConstantsPool({})}, {"pic.png", png}, {"text.png", {'h', 'i'}}});
    m_programFolder.write("data.bar", std::string(archive.begin(), archive.end()));
    startShell();
    // Drops whatever start-up printed, so that the message checks below see only the image calls.
    capturedDebugText().clear();

    Image* image = Image::createImage(String::fromCString("/pic.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixelsOf(image), (Pixels{0xF800, 0x001F}));
    EXPECT_FALSE(Image::isMutable(image));
    // No text is taken between this call and the next, so the header message being first also
    // shows that a missing resource gives null without a report ahead of it.
    EXPECT_EQ(Image::createImage(String::fromCString("/missing.png")), nullptr);
    EXPECT_EQ(Image::createImage(String::fromCString("/text.png")), nullptr);
    EXPECT_EQ(firstLine(takeDebugText()), "createImage: no PNG header");

    java_io_ByteArrayInputStream* stream = java_io_ByteArrayInputStream::make(byteArrayOf(png));
    image = Image::createImage(stream);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixelsOf(image), (Pixels{0xF800, 0x001F}));
    // The cast picks the stream overload; a bare nullptr would fit the String form equally well
    // and not compile.
    EXPECT_EQ(Image::createImage(static_cast<java_io_InputStream*>(nullptr)), nullptr);
    EXPECT_EQ(firstLine(takeDebugText()), "createImage stream");
}

}  // namespace
