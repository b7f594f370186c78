/*
 * Turns PNG bytes into 16-bit pixels through libpng, and separately reads header facts straight
 * from the chunks without it. decodePng checks the chunk lengths, starts libpng with the callbacks
 * defined here, and leaves the reading to readPicture, which passes rows through convertRow into a
 * malloc'd pixel array. Errors from libpng and from fail both leave by a long jump back into
 * readPicture. Every block in use therefore hangs off the PngDecode in decodePng's frame, which
 * frees the scratch rows on either outcome and the pixels only on failure.
 */
#include "device/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/lcdui.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"

namespace {

// Each byte is widened before its shift, because a byte of 0x80 or more would otherwise be shifted
// into the sign bit of an int. The bytes 00 00 01 2C give 300.
uint32_t bigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Chunk types are their four ASCII letters read as one big-endian number, so they compare directly
// with what bigEndian32 returns.
constexpr uint32_t kChunkIEND = 0x49454E44;
constexpr uint32_t kChunkIHDR = 0x49484452;
constexpr uint32_t kChunkIDAT = 0x49444154;
constexpr uint32_t kChunkPLTE = 0x504C5445;
constexpr uint32_t kChunkTRNS = 0x74524E53;

// libpng's I/O pointer: the PNG bytes and how far libpng has read.
struct PngCursor {
    const uint8_t* data;
    // Never passes length: readPngData checks the remaining bytes before it moves this on.
    std::size_t offset;
    std::size_t length;
};

// Everything one decode holds, outside the frame that sets the error return point, so that it is
// still right after libpng jumps back.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep rows = nullptr;  // one row, or all of them for an interlaced picture
    png_bytepp rowPointers = nullptr;
    DecodedPng* picture = nullptr;
};

void readPngData(png_structp png, png_bytep buffer, png_size_t count) {
    auto* cursor = static_cast<PngCursor*>(png_get_io_ptr(png));
    // Comparing with the bytes left, instead of adding count to offset, cannot wrap around.
    // png_error does not return, so the copy below runs only when the bytes are there.
    if (count > cursor->length - cursor->offset) {
        png_error(png, "unexpected end of the PNG data");
    }
    std::memcpy(buffer, cursor->data + cursor->offset, count);
    cursor->offset += count;
}

png_voidp pngMalloc(png_structp, png_alloc_size_t size) { return std::malloc(size); }

void pngFree(png_structp, png_voidp block) { std::free(block); }

// libpng requires that an error handler not return. The message is copied into the picture before
// the jump, cut to the size of its buffer, and the jump lands at the setjmp in readPicture.
[[noreturn]] void pngFailed(png_structp png, png_const_charp message) {
    auto* decode = static_cast<PngDecode*>(png_get_error_ptr(png));
    std::snprintf(decode->picture->error, sizeof decode->picture->error, "%s", message);
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp message) { debugPrint("png warning: %s", message); }

// Sends this decoder's own refusals through pngFailed too, so they store their message and unwind
// exactly as libpng's errors do.
[[noreturn]] void fail(PngDecode* decode, const char* message) { png_error(decode->png, message); }

// One row into the image's layout: RGBA with tRNS keyed (alpha 0 is the key, any other alpha
// opaque), RGBA without it to the top nibble of each channel, RGB to RGB565.
void convertKeyed(const uint8_t* __restrict in, uint16_t* __restrict out, int32_t width) {
    for (int32_t x = 0; x < width; ++x, in += 4) {
        out[x] = in[3] == 0 ? kTransparentKey : toRGB565(static_cast<uint32_t>(in[0]) << 16 | in[1] << 8 | in[2]);
    }
}

void convertTranslucent(const uint8_t* __restrict in, uint16_t* __restrict out, int32_t width) {
    for (int32_t x = 0; x < width; ++x, in += 4) {
        // Alpha lands in the top four bits, then red, green and blue: R 0x12, G 0x34, B 0x56, A
        // 0xFF becomes 0xF135.
        out[x] = static_cast<uint16_t>((in[3] & 0xF0) << 8 | (in[0] & 0xF0) << 4 | (in[1] & 0xF0) | in[2] >> 4);
    }
}

void convertOpaque(const uint8_t* __restrict in, uint16_t* __restrict out, int32_t width) {
    for (int32_t x = 0; x < width; ++x, in += 3) {
        const uint32_t red = in[0];
        const uint32_t green = in[1];
        const uint32_t blue = in[2];
        // Keeps the top 5, 6 and 5 bits: 255, 128, 0 becomes 31, 32, 0, which packs to 0xFC00.
        out[x] = static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
    }
}

// keyed is tested first because keyed rows have four channels as well.
void convertRow(const uint8_t* in, uint16_t* out, int32_t width, int32_t channels, bool keyed) {
    if (keyed) {
        convertKeyed(in, out, width);
    } else if (channels == 4) {
        convertTranslucent(in, out, width);
    } else {
        convertOpaque(in, out, width);
    }
}

// All of libpng's work, under its error return point; false after a libpng error.
bool readPicture(PngDecode* decode, PngCursor* cursor, int64_t maximumPixelBytes) {
    png_structp png = decode->png;
    png_infop info = decode->info;
    // setjmp returns 0 when first called and non-zero after a jump from pngFailed. Locals changed
    // since then may be stale at that point, so this branch reads none of them and leaves the
    // freeing to decodePng.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, cursor, readPngData);
    // Has to precede png_read_info, which checks the sides against these limits as it reads IHDR.
    png_set_user_limits(png, kMaximumPngSide, kMaximumPngSide);
    png_read_info(png, info);

    PngInfo& read = decode->picture->info;
    // These values describe the file as stored. They are taken before the transformations, after
    // which the same getters report the converted format.
    read.width = static_cast<int32_t>(png_get_image_width(png, info));
    read.height = static_cast<int32_t>(png_get_image_height(png, info));
    read.bitDepth = png_get_bit_depth(png, info);
    read.colorType = png_get_color_type(png, info);
    read.hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_colorp palette = nullptr;
    int paletteEntries = 0;
    if (png_get_PLTE(png, info, &palette, &paletteEntries) != 0) {
        read.paletteEntries = paletteEntries;
    }

    // Palettes, low bit depths and tRNS become 8-bit RGB or RGBA, and grey becomes RGB, so that every
    // pixel is 3 or 4 bytes.
    png_set_expand(png);
    // Drops 16-bit samples to one byte, which is what the row converters step by.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Gives 1 for a plain picture and 7 for an interlaced one. It must be called before
    // png_read_update_info, which brings info in line with all the transformations requested so
    // far.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    DecodedPng& picture = *decode->picture;
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const int32_t channels = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (width < 1 || height < 1 || width > kMaximumPngSide || height > kMaximumPngSide) {
        fail(decode, "image size out of range");
    }
    // The converters advance 3 or 4 bytes a pixel without checking bounds, so a row must be
    // exactly that long: 5 RGB pixels are 15 bytes.
    if ((channels != 3 && channels != 4) || rowBytes != width * channels) {
        fail(decode, "unexpected pixel layout");
    }
    // strideOf counts bytes; halving it gives the step in uint16_t pixels that the row offsets
    // below use.
    const int32_t stride = javax_microedition_lcdui_Image::strideOf(static_cast<int32_t>(width)) / 2;
    // Computed in 64 bits and checked before anything is allocated for the pixels.
    if (2 * static_cast<int64_t>(stride) * height > maximumPixelBytes) {
        fail(decode, "image too large for the pixel heap");
    }
    picture.info.width = static_cast<int32_t>(width);
    picture.info.height = static_cast<int32_t>(height);
    // Expansion turns tRNS into a fourth channel, so four channels alone do not tell the two cases
    // apart. A palette picture with tRNS is keyed RGB565, while RGBA without tRNS becomes
    // ARGB4444.
    const bool keyed = picture.info.hasTransparency && channels == 4;
    picture.pixelType = channels == 4 && !keyed ? kPixelTypeArgb4444 : kPixelTypeRgb565;
    picture.pixels = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * stride * height));
    // Interlaced rows are complete only after the last pass, so all of them must be kept. At 100
    // by 50 in RGBA that is 20,000 bytes, against 400 for a single row.
    const uint32_t bufferedRows = passes > 1 ? height : 1;
    decode->rows = static_cast<png_bytep>(std::malloc(rowBytes * bufferedRows));
    if (picture.pixels == nullptr || decode->rows == nullptr) {
        fail(decode, "out of memory");
    }
    // malloc leaves the padding pixel unset, and the converters write only width pixels a row.
    if (stride > static_cast<int32_t>(width)) {
        for (uint32_t row = 0; row < height; ++row) {
            picture.pixels[row * stride + width] = 0;
        }
    }
    if (passes == 1) {
        // Each row is converted while it is still in the cache.
        for (uint32_t row = 0; row < height; ++row) {
            png_read_row(png, decode->rows, nullptr);
            convertRow(decode->rows, picture.pixels + row * stride, picture.info.width, channels, keyed);
        }
        return true;
    }
    decode->rowPointers = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (decode->rowPointers == nullptr) {
        fail(decode, "out of memory");
    }
    for (uint32_t row = 0; row < height; ++row) {
        decode->rowPointers[row] = decode->rows + row * rowBytes;
    }
    // Runs every pass over the same rows, so conversion has to wait until it returns.
    png_read_image(png, decode->rowPointers);
    for (uint32_t row = 0; row < height; ++row) {
        convertRow(decode->rowPointers[row], picture.pixels + row * stride, picture.info.width, channels, keyed);
    }
    return true;
}

// Every chunk's declared length against the bytes left after its header, up to IEND: libpng reads
// some chunks whole into a block of their declared length, and goes on after saying a length is too
// large, so a length the data cannot hold is refused here, as damaged data, before libpng starts.
// The image data is streamed, not held whole: a picture cut short there decodes as far as it goes.
bool chunkLengthsFit(const uint8_t* data, std::size_t length, DecodedPng* picture) {
    // Starts after the 8-byte signature. The loop condition guarantees a whole chunk header, so
    // the subtraction for left cannot go below zero.
    for (std::size_t at = 8; at + 8 <= length;) {
        const uint32_t chunkLength = bigEndian32(data + at);
        const uint32_t type = bigEndian32(data + at + 4);
        const std::size_t left = length - at - 8;
        if (chunkLength > left && type != kChunkIDAT) {
            char name[5] = {};
            // Bytes that are not letters become '?', which keeps the error text printable for
            // damaged data.
            for (int i = 0; i < 4; ++i) {
                const uint8_t letter = data[at + 4 + static_cast<std::size_t>(i)];
                name[i] = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter) : '?';
            }
            std::snprintf(picture->error, sizeof picture->error, "chunk %s: length %u does not fit the %zu bytes left", name,
                          static_cast<unsigned>(chunkLength), left);
            return false;
        }
        if (type == kChunkIEND) {
            break;
        }
        // Steps over header, data and the 4-byte CRC: an IHDR of 13 bytes at 8 puts the next chunk
        // at 33. An overlong IDAT moves past the end and so ends the loop.
        at += 8 + static_cast<std::size_t>(chunkLength) + 4;
    }
    return true;
}

}  // namespace

bool readPngHeader(const ByteArray* data, int32_t offset, int32_t length, PngInfo* info) {
    *info = PngInfo{};
    // The sum is made in 64 bits, since offset plus length could overflow an int32_t.
    if (data == nullptr || offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > data->length) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data->elements()) + offset;
    const auto size = static_cast<uint64_t>(length);
    bool found = false;
    for (uint64_t at = 8; at + 8 <= size;) {
        const uint32_t chunkLength = bigEndian32(bytes + at);
        const uint32_t type = bigEndian32(bytes + at + 4);
        at += 8;
        if (type == kChunkIEND) {
            break;
        }
        // Only the first 10 bytes of IHDR are needed: two 4-byte sides, the depth and the colour
        // type.
        if (type == kChunkIHDR && !found && chunkLength >= 10 && at + 10 <= size) {
            info->width = static_cast<int32_t>(bigEndian32(bytes + at));
            info->height = static_cast<int32_t>(bigEndian32(bytes + at + 4));
            info->bitDepth = bytes[at + 8];
            info->colorType = bytes[at + 9];
            found = true;
        } else if (type == kChunkPLTE) {
            // A palette entry is three bytes, so a length of 768 means 256 entries.
            info->paletteEntries = static_cast<int32_t>(chunkLength / 3);
        } else if (type == kChunkTRNS) {
            info->hasTransparency = true;
        }
        at += static_cast<uint64_t>(chunkLength) + 4;
    }
    return found;
}

// The picture is overwritten without being released, so the caller must first free pixels from an
// earlier decode.
bool decodePng(const uint8_t* data, std::size_t length, int64_t maximumPixelBytes, DecodedPng* picture) {
    *picture = DecodedPng{};
    PngDecode decode;
    decode.picture = picture;
    PngCursor cursor{data, 0, length};
    if (!chunkLengthsFit(data, length, picture)) {
        return false;
    }
    // The PngDecode is passed as the error pointer, which is how pngFailed finds the picture to
    // write its message into.
    decode.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &decode, pngFailed, pngWarned, nullptr, pngMalloc,
                                          pngFree);
    if (decode.png != nullptr) {
        decode.info = png_create_info_struct(decode.png);
    }
    bool decoded = false;
    // Also covers a failed png_create_read_struct_2, since info then stays null.
    if (decode.info == nullptr) {
        std::snprintf(picture->error, sizeof picture->error, "%s", "libpng could not start");
    } else {
        decoded = readPicture(&decode, &cursor, maximumPixelBytes);
    }
    // Reached after success and failure alike; blocks that were never allocated are null, which
    // free accepts.
    std::free(decode.rowPointers);
    std::free(decode.rows);
    png_destroy_read_struct(&decode.png, decode.info != nullptr ? &decode.info : nullptr, nullptr);
    if (!decoded) {
        // Releases only the pixels, so the error text stays for the caller.
        freeDecodedPng(picture);
    }
    return decoded;
}

void freeDecodedPng(DecodedPng* picture) {
    std::free(picture->pixels);
    // Nulling the pointer makes a second call harmless.
    picture->pixels = nullptr;
}
