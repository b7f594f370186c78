// Image: set-up and creation in every form, PNG data through libpng, getRGB, and the screen's image
// over the SDL back buffer.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "device/lcdui.h"
#include "device/png_decoder.h"
#include "runtime/application.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "runtime/translated.h"
#include "runtime/virtual_memory_manager.h"

// v x 17, v x 255 / 31 and v x 255 / 63, rounded down.
const uint8_t Expand4To8[16] = {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255};
const uint8_t Expand5To8[32] = {0,   8,   16,  24,  32,  41,  49,  57,  65,  74,  82,  90,  98,  106, 115, 123,
                                131, 139, 148, 156, 164, 172, 180, 189, 197, 205, 213, 222, 230, 238, 246, 255};
const uint8_t Expand6To8[64] = {0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,  52,  56,  60,
                                64,  68,  72,  76,  80,  85,  89,  93,  97,  101, 105, 109, 113, 117, 121, 125,
                                129, 133, 137, 141, 145, 149, 153, 157, 161, 165, 170, 174, 178, 182, 186, 190,
                                194, 198, 202, 206, 210, 214, 218, 222, 226, 230, 234, 238, 242, 246, 250, 255};

namespace {

using lcdui::Graphics;
using lcdui::Image;

// The text is passed through "%s", so a percent sign in a message is printed as it stands and
// never read as a format.
void report(const char* message) {
    debugPrint("%s", message);
    fatalError();
}

// The largest pixel block heap 1 could hold.
int64_t pixelHeapLimit() {
    // Without an application or its buffer heap the limit falls back to INT32_MAX, so sizes still
    // have to fit the 32-bit lengths used for arrays. Otherwise the block's own header is taken
    // off, because it needs room in the same heap.
    Application* application = Application::getInstance();
    VirtualMemoryManager* heap = application != nullptr ? application->m_bufferHeap : nullptr;
    if (heap == nullptr) {
        return INT32_MAX;
    }
    return heap->m_heapSize - static_cast<int64_t>(kRelocatableHeaderSize);
}

// Separates two-byte pixels from byte-packed ones. initImage picks the row size and array class by
// it, and getRGB refuses whatever is not a short type.
bool isShortType(int32_t type) {
    return type == kPixelTypeRgb565 || type == kPixelTypeRgb565Keyed || type == kPixelTypeArgb4444;
}

// A Graphics on the image whatever its mutability.
Graphics* graphicsOn(Image* image) {
    // Skips the m_mutable check that getGraphics makes, so the factories can draw into an image
    // that is not flagged mutable. The result is null when the allocation fails.
    auto* graphics = newObject<Graphics>();
    if (graphics != nullptr) {
        Graphics::_init_(graphics, image);
    }
    return graphics;
}

// Alpha is forced to 0xFF, since the format has none. For 0xF81F the fields are 31, 0 and 31,
// which gives 0xFFFF00FF.
uint32_t expand565(uint16_t pixel) {
    return 0xFF000000u | static_cast<uint32_t>(Expand5To8[pixel >> 11]) << 16 |
           static_cast<uint32_t>(Expand6To8[(pixel >> 5) & 0x3F]) << 8 | Expand5To8[pixel & 0x1F];
}

// The top four bits are alpha. For 0x8F00, alpha 8 becomes 0x88 and red 15 becomes 0xFF, which
// gives 0x88FF0000.
uint32_t expand4444(uint16_t pixel) {
    return static_cast<uint32_t>(Expand4To8[pixel >> 12]) << 24 | static_cast<uint32_t>(Expand4To8[(pixel >> 8) & 0xF]) << 16 |
           static_cast<uint32_t>(Expand4To8[(pixel >> 4) & 0xF]) << 8 | Expand4To8[pixel & 0xF];
}

// What createImage(String) catches from the stream and the decoding.
const HandlerRecord kCatchException[] = {{ClassId::java_lang_Exception, 0, 2}, {0, 0, 0}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Image
// ---------------------------------------------------------------------------------------------

const Image::VirtualTable Image::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    Image::getGraphics,
    Image::getWidth,
    Image::getHeight,
};

// m_pixels is the one reference registered for an image. initImage and attachPixels call this
// before they allocate the pixel array.
void Image::registerFields(Image* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->m_pixels)};
    registerReferenceFields(self, fields, 1);
}

// Sets up a freshly allocated image: the type is split from the mutable flag, the size is checked,
// and the pixel array is made. paletteBytes counts only for the byte-packed types. On false the
// image has no usable pixels and the caller must drop it.
bool Image::initImage(Image* self, int32_t width, int32_t height, int32_t typeAndFlags, int32_t paletteBytes) {
    registerFields(self);
    const int32_t type = typeAndFlags & ~kMutableImageFlag;
    self->m_pixelType = type;
    if (width < 1 || height < 1 || paletteBytes < 0) {
        debugPrint("image size %d x %d", width, height);
        fatalError();
        return false;
    }
    // In 64 bits: a product that would overflow is simply too large.
    const int64_t stride = isShortType(type) ? 2 * ((static_cast<int64_t>(width) + 1) & ~int64_t{1})
                           : type == kPixelTypePalette8 ? width
                                                        : (static_cast<int64_t>(width) + 1) / 2;
    // Short rows are padded to an even number of pixels: for 5 x 3 the stride is 2 * 6 = 12 bytes
    // and the total 36. With 16 palette bytes, the 8-bit palette type needs 16 + 5 * 3 + 1 = 32,
    // and the remaining packed types, at two pixels a byte, 16 + 3 * 3 + 1 = 26.
    const int64_t bytes = isShortType(type) ? stride * height : paletteBytes + stride * height + 1;
    // This has to come before the casts to int32_t below, which would cut off a larger stride or
    // size.
    if (bytes > pixelHeapLimit()) {
        debugPrint("image size %d x %d does not fit the pixel heap", width, height);
        fatalError();
        return false;
    }
    self->m_stride = static_cast<int32_t>(stride);
    self->m_width = width;
    self->m_height = height;
    if ((typeAndFlags & kMutableImageFlag) != 0) {
        if (type != kPixelTypeRgb565) {
            report("imagetype");
        }
        self->m_mutable = 1;
    }
    // Last: the allocation may collect, and self is held by the caller's frame.
    self->m_pixels = isShortType(type) ? static_cast<Array*>(newShortArray(static_cast<int32_t>(bytes / 2)))
                                       : static_cast<Array*>(newByteArray(static_cast<int32_t>(bytes)));
    // An array object may exist while its data block is null, so both are tested.
    return self->m_pixels != nullptr && self->m_pixels->m_data != nullptr;
}

Image* Image::createImage(int32_t width, int32_t height) {
    Image* image = newObject<Image>();
    if (image == nullptr || !initImage(image, width, height, kMutableImageFlag | kPixelTypeRgb565, 0)) {
        return nullptr;
    }
    return image;
}

Image* Image::createImage(Image* source, int32_t x, int32_t y, int32_t width, int32_t height, int32_t transform) {
    // The range test relies on the four quarter-turn constants being consecutive. These swap the
    // sides: a 30 x 20 region turned by 90 degrees needs a 20 x 30 image.
    const bool turned = transform >= Graphics::TRANS_MIRROR_ROT270 && transform <= Graphics::TRANS_MIRROR_ROT90;
    Image* image = createImage(turned ? height : width, turned ? width : height);
    if (image == nullptr) {
        return nullptr;
    }
    Graphics* graphics = graphicsOn(image);
    if (graphics != nullptr) {
        Graphics::drawRegion(graphics, source, x, y, width, height, transform, 0, 0, Graphics::TOP | Graphics::LEFT);
    }
    return image;
}

// Checks the range and the PNG header, decodes into a temporary buffer outside the runtime's heap,
// then copies the pixels into a new image. The other PNG overloads end up here.
Image* Image::createImage(ByteArray* data, int32_t offset, int32_t length) {
    if (data == nullptr) {
        report("createImage data");
        return nullptr;
    }
    // The sum is made in 64 bits: offset 2147483647 with length 1 would wrap to a negative number
    // in 32 bits and pass the test.
    if (offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > data->length) {
        report("createImage offset, length");
        return nullptr;
    }
    PngInfo header;
    if (!readPngHeader(data, offset, length, &header)) {
        report("createImage: no PNG header");
        return nullptr;
    }
    // decodePng allocates nothing of the runtime, so the array's bytes stay where they are meanwhile.
    DecodedPng picture;
    // A raw pointer into the array, valid only while nothing is allocated from the runtime. It
    // must not be used after the newObject call below.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data->elements()) + offset;
    if (!decodePng(bytes, static_cast<std::size_t>(length), pixelHeapLimit(), &picture)) {
        debugPrint("createImage: %s", picture.error);
        fatalError();
        return nullptr;
    }
    Image* image = newObject<Image>();
    // From here on the decoded buffer belongs to this method, so the failure path has to free it
    // as well as the normal one.
    if (image == nullptr || !initImage(image, picture.info.width, picture.info.height, picture.pixelType, 0)) {
        freeDecodedPng(&picture);
        return nullptr;
    }
    // One copy for the whole picture, so the decoder must lay out its rows with the same stride as
    // initImage, padding pixel included.
    std::memcpy(image->m_pixels->m_data, picture.pixels, static_cast<std::size_t>(image->m_stride) * image->m_height);
    freeDecodedPng(&picture);
    // ARGB4444 pixels carry their own alpha, so only plain RGB565 needs the search for the key
    // colour.
    if (image->m_pixelType == kPixelTypeRgb565) {
        findKeyColor(image);
    }
    return image;
}

// Gathers the stream's bytes in blocks of up to 512 and hands the whole array to the PNG overload,
// because the decoder needs all the data at once.
Image* Image::createImage(java_io_InputStream* stream) {
    if (stream == nullptr) {
        report("createImage stream");
        return nullptr;
    }
    auto* out = newObject<java_io_ByteArrayOutputStream>();
    if (out == nullptr) {
        return nullptr;
    }
    java_io_ByteArrayOutputStream::_init_(out, 32);
    ByteArray* buffer = newByteArray(512);
    if (buffer == nullptr) {
        return nullptr;
    }
    const auto* streamTable = java_io_InputStream::table(stream);
    for (;;) {
        const int32_t available = streamTable->available(stream);
        // A Java exception does not unwind C++ code, so it is looked for after each stream call,
        // before the returned number is trusted.
        if (checkPendingException(0) != 0 || available <= 0) {
            break;
        }
        const int32_t count = streamTable->readInto(stream, buffer, 0, 512);
        if (checkPendingException(1) != 0 || count <= 0) {
            break;
        }
        // Only count bytes are appended. If a 1000-byte stream gives 512 and then 488, the
        // buffer's tail still holds bytes of the first block in the second round.
        java_io_OutputStream::table(out)->writeFrom(out, buffer, 0, count);
    }
    // The exception stays pending while null is returned. createImage(String) relies on that to
    // find it after its call.
    if (getPendingException() != nullptr) {
        return nullptr;
    }
    ByteArray* bytes = java_io_ByteArrayOutputStream::toByteArray(out);
    if (bytes == nullptr) {
        return nullptr;
    }
    return createImage(bytes, 0, bytes->length);
}

// Opens the resource and decodes it through the stream overload. Null stands for a resource that
// was not found as well as for a caught exception.
Image* Image::createImage(String* name) {
    java_io_InputStream* stream = Class::getResourceAsStream(name);
    if (checkPendingException(0) != 0) {
        matchHandler(kCatchException);
        return nullptr;
    }
    if (stream == nullptr) {
        return nullptr;
    }
    Image* image = createImage(stream);
    // Tested before the image is used, since the stream overload also reports a failed read by
    // leaving an exception pending.
    if (checkPendingException(1) != 0) {
        matchHandler(kCatchException);
        return nullptr;
    }
    return image;
}

// Picks the pixel format from the alpha values, then lets Graphics convert the colours. Partly
// transparent pixels call for ARGB4444; otherwise RGB565 is enough, with the key colour marking
// transparent pixels.
Image* Image::createRGBImage(IntArray* rgb, int32_t width, int32_t height, bool processAlpha) {
    if (rgb == nullptr) {
        report("createRGBImage rgbData");
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        report("createRGBImage width, height");
        return nullptr;
    }
    // The rows lie without gaps, so width * height values are needed. In 32 bits, 65536 x 65536
    // would wrap to 0 and pass.
    if (rgb->length < static_cast<int64_t>(width) * height) {
        report("createRGBImage length");
        return nullptr;
    }
    bool translucent = false;
    if (processAlpha) {
        // Only the pixels the image takes: a shared buffer holds others' pixels beyond them.
        const int32_t used = width * height;
        for (int32_t i = 0; i < used; ++i) {
            const auto value = static_cast<uint32_t>((*rgb)[i]);
            const uint32_t alpha = value >> 24;
            // 0x80112233 makes the image translucent, while 0x00112233 and 0xFF112233 do not. A
            // pixel in the key colour 0xFF00FF is left out whatever its alpha.
            if (alpha != 0 && alpha != 0xFF && (value & 0xFFFFFF) != 0xFF00FF) {
                translucent = true;
                break;
            }
        }
    }
    Image* image = newObject<Image>();
    if (image == nullptr ||
        !initImage(image, width, height, translucent ? kPixelTypeArgb4444 : kPixelTypeRgb565, 0)) {
        return nullptr;
    }
    Graphics* graphics = graphicsOn(image);
    if (graphics == nullptr) {
        return nullptr;
    }
    // findKeyColor is not run on this path: ARGB4444 keeps alpha in the pixel, and without
    // processAlpha a magenta pixel must stay an ordinary colour.
    if (translucent || !processAlpha) {
        Graphics::drawRGB(graphics, rgb, 0, width, 0, 0, width, height, processAlpha);
        return image;
    }
    // Only fully transparent and opaque pixels: transparent ones keep the key colour.
    Graphics::setColor(graphics, 0xFF00FF);
    // The fill has to come before drawRGB, which leaves transparent pixels untouched, so the key
    // colour remains there for findKeyColor to find.
    Graphics::fillRect(graphics, 0, 0, width, height);
    Graphics::drawRGB(graphics, rgb, 0, width, 0, 0, width, height, true);
    findKeyColor(image);
    return image;
}

// Copies a region out as 32-bit ARGB, with row r starting at offset + r * scanlength. All checks
// come before the first write, so a refused call leaves the array unchanged.
void Image::getRGB(Image* self, IntArray* argb, int32_t offset, int32_t scanlength, int32_t x, int32_t y,
                   int32_t width, int32_t height) {
    if (argb == nullptr) {
        return report("getRGB argb null");
    }
    // A first test on the pixel count alone. It ignores scanlength, which the test on the first
    // and last row covers.
    if (argb->length < static_cast<int64_t>(offset) + static_cast<int64_t>(width) * height) {
        return report("getRGB length");
    }
    if (x < 0 || y < 0) {
        return report("getRGB x,y outside");
    }
    if (static_cast<int64_t>(x) + width > self->m_width || static_cast<int64_t>(y) + height > self->m_height) {
        return report("getRGB width,height outside");
    }
    const int32_t type = self->m_pixelType;
    if (!isShortType(type)) {
        return report("m_pixelType");
    }
    // An empty region inside the image is accepted and writes nothing. Leaving here also keeps
    // height - 1 from going negative below.
    if (width < 1 || height < 1) {
        return;
    }
    // Every row written must lie inside the array; rows are evenly spaced, so the first and the last
    // decide.
    const int64_t first = offset;
    // With offset 0, scanlength 10 and three rows, last is 20, and a width of 8 needs 28 elements.
    // A negative scanlength works too: offset 20 and -10 put the last row at 0.
    const int64_t last = first + static_cast<int64_t>(height - 1) * scanlength;
    if (std::min(first, last) < 0 || std::max(first, last) + width > argb->length) {
        return report("getRGB offset, scanlength");
    }
    Array* pixelArray = self->m_pixels;
    if (pixelArray == nullptr || pixelArray->m_classId != ClassId::ShortArray || pixelArray->m_data == nullptr) {
        return report("");
    }
    const auto* pixels = static_cast<const uint16_t*>(pixelArray->m_data);
    // m_stride counts bytes and the pointer steps in pixels: a width of 5 has a stride of 12
    // bytes, so rows are 6 pixels apart.
    const ptrdiff_t stride = self->m_stride / 2;
    int32_t* out = argb->elements();
    for (int32_t row = 0; row < height; ++row) {
        const uint16_t* in = pixels + (y + row) * stride + x;
        int32_t* to = out + first + static_cast<int64_t>(row) * scanlength;
        for (int32_t i = 0; i < width; ++i) {
            const uint16_t pixel = in[i];
            uint32_t value;
            if (type == kPixelTypeArgb4444) {
                value = expand4444(pixel);
            } else if (type == kPixelTypeRgb565Keyed && pixel == kTransparentKey) {
                // In a keyed image the key pixel reads back as fully transparent black. The same
                // value in a plain RGB565 image goes to expand565 and comes out opaque.
                value = 0;
            } else {
                value = expand565(pixel);
            }
            to[i] = static_cast<int32_t>(value);
        }
    }
}

Graphics* Image::getGraphics(Image* self) {
    if (self->m_mutable == 0) {
        report("!mutable");
    }
    return graphicsOn(self);
}

int32_t Image::getWidth(Image* self) { return self->m_width; }

int32_t Image::getHeight(Image* self) { return self->m_height; }

bool Image::isMutable(Image* self) { return self->m_mutable != 0; }

// Chooses between plain and keyed RGB565 by searching the pixels for kTransparentKey. ARGB4444
// pixels also sit in a ShortArray and would be relabelled, so call it only on RGB565 data.
void Image::findKeyColor(Image* self) {
    Array* pixels = self->m_pixels;
    if (pixels == nullptr || pixels->m_classId != ClassId::ShortArray) {
        return;
    }
    self->m_pixelType = kPixelTypeRgb565;
    const auto* values = static_cast<const uint16_t*>(pixels->m_data);
    // Counts whole rows, padding included: 5 x 3 gives 6 * 3 = 18 values. Null data gives 0, and
    // the type stays plain.
    const int64_t count = values != nullptr ? static_cast<int64_t>(self->m_stride / 2) * self->m_height : 0;
    // In blocks without an early exit, which the compiler can turn into vector compares.
    constexpr int64_t kBlock = 64;
    int64_t at = 0;
    bool keyed = false;
    // The search can stop only between blocks. For 150 values, two blocks cover 128 and the loop
    // after this one takes the remaining 22.
    for (; at + kBlock <= count && !keyed; at += kBlock) {
        uint32_t found = 0;
        for (int64_t i = 0; i < kBlock; ++i) {
            found |= values[at + i] == kTransparentKey ? 1u : 0u;
        }
        keyed = found != 0;
    }
    for (; at < count && !keyed; ++at) {
        keyed = values[at] == kTransparentKey;
    }
    if (keyed) {
        self->m_pixelType = kPixelTypeRgb565Keyed;
    }
}

// ---------------------------------------------------------------------------------------------
// ScreenImage
// ---------------------------------------------------------------------------------------------

const ScreenImage::VirtualTable ScreenImage::virtualTable = {
    {
        {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
        Image::getGraphics,
        Image::getWidth,
        Image::getHeight,
    },
    ScreenImage::attachPixels,
};

// The object gets ScreenImage's method table but Image's class id, so by its id it is an ordinary
// Image. It has no size or pixels until attachPixels is called.
ScreenImage* ScreenImage::create() {
    auto* image = static_cast<ScreenImage*>(
        newObjectOfClass(static_cast<int32_t>(sizeof(ScreenImage)), &virtualTable, Image::kClassId));
    if (image != nullptr) {
        Image::registerFields(image);
    }
    return image;
}

// Sets the fields directly instead of through initImage, so neither the size check nor the heap
// limit applies. The caller must pass a buffer of at least strideOf(width) * height bytes and keep
// it alive while the image uses it.
void ScreenImage::attachPixels(ScreenImage* self, int32_t width, int32_t height, int16_t* pixels) {
    Image::registerFields(self);
    self->m_pixelType = kPixelTypeRgb565;
    self->m_stride = strideOf(width);
    self->m_width = width;
    self->m_height = height;
    // getGraphics checks this flag, so it must be set for the screen to be drawn on.
    self->m_mutable = 1;
    // The array is made last: its allocation may collect, and self is held by the caller's frame.
    self->m_pixels = ShortArray::newExternal(pixels, self->m_stride / 2 * height);
}
