// The lcdui drawing classes: Image in its five pixel formats, the screen's own Image over the SDL
// back buffer, and Graphics, which draws into an RGB565 image.
//
// Pixels of the image types 0..2 live in a ShortArray in heap 1 (the screen's excepted), so they can
// move during any allocation: drawing code fetches the pixel pointer after its last allocation and
// keeps it only while nothing allocates.
#pragma once

#include <cstdint>

#include "runtime/arrays.h"
#include "runtime/object_model.h"

struct javax_microedition_lcdui_Graphics;
struct java_io_InputStream;

// Pixel types of an Image.
inline constexpr int32_t kPixelTypeRgb565 = 0;
inline constexpr int32_t kPixelTypeRgb565Keyed = 1;
inline constexpr int32_t kPixelTypeArgb4444 = 2;
inline constexpr int32_t kPixelTypePalette8 = 3;
inline constexpr int32_t kPixelTypePalette4 = 4;
// Bit 24 of initImage's typeAndFlags asks for a mutable image.
inline constexpr int32_t kMutableImageFlag = 0x1000000;
// The RGB565 value that is transparent in a keyed image (magenta).
inline constexpr uint16_t kTransparentKey = 0xF81F;

// ARGB8888 to RGB565; alpha is ignored.
inline constexpr uint16_t toRGB565(uint32_t color) {
    return static_cast<uint16_t>(((color >> 8) & 0xF800) | ((color >> 5) & 0x07E0) | ((color & 0xFF) >> 3));
}

// Per MIDP transform: bit 1 and bit 2 say on which side the source region is cut when the drawn
// rectangle is clipped on the left or top; bit 4 says source columns run along destination rows.
extern const uint8_t TransformFlags[8];

// getRGB's widening of 4-, 5- and 6-bit channels to 8 bits.
extern const uint8_t Expand4To8[16];
extern const uint8_t Expand5To8[32];
extern const uint8_t Expand6To8[64];

struct javax_microedition_lcdui_Image : Object {
    Array* m_pixels;  // ShortArray for types 0..2, ByteArray for 3 and 4; the only reference field
    int32_t m_width;
    int32_t m_height;
    int32_t m_stride;  // bytes per row
    uint8_t m_mutable;
    int32_t m_pixelType;

    struct VirtualTable : ObjectVirtualTable {
        javax_microedition_lcdui_Graphics* (*getGraphics)(javax_microedition_lcdui_Image* self);
        int32_t (*getWidth)(javax_microedition_lcdui_Image* self);
        int32_t (*getHeight)(javax_microedition_lcdui_Image* self);
    };

    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_Image;
    static const VirtualTable virtualTable;
    static void registerFields(javax_microedition_lcdui_Image* self);

    // The common set-up: type, stride, a zeroed pixel array, size, and the mutable flag (bit 24).
    // False, with the reason printed, when the size is not positive or the pixels cannot fit the
    // pixel heap; the image then has no pixels.
    static bool initImage(javax_microedition_lcdui_Image* self, int32_t width, int32_t height, int32_t typeAndFlags,
                          int32_t paletteBytes);

    // Creation; null (reported) on bad arguments or data.
    static javax_microedition_lcdui_Image* createImage(int32_t width, int32_t height);
    static javax_microedition_lcdui_Image* createImage(javax_microedition_lcdui_Image* source, int32_t x, int32_t y,
                                                       int32_t width, int32_t height, int32_t transform);
    static javax_microedition_lcdui_Image* createImage(ByteArray* data, int32_t offset, int32_t length);
    static javax_microedition_lcdui_Image* createImage(java_io_InputStream* stream);
    static javax_microedition_lcdui_Image* createImage(String* name);
    static javax_microedition_lcdui_Image* createRGBImage(IntArray* rgb, int32_t width, int32_t height, bool processAlpha);

    static void getRGB(javax_microedition_lcdui_Image* self, IntArray* argb, int32_t offset, int32_t scanlength,
                       int32_t x, int32_t y, int32_t width, int32_t height);
    static javax_microedition_lcdui_Graphics* getGraphics(javax_microedition_lcdui_Image* self);
    static int32_t getWidth(javax_microedition_lcdui_Image* self);
    static int32_t getHeight(javax_microedition_lcdui_Image* self);
    static bool isMutable(javax_microedition_lcdui_Image* self);
    // Type 1 when any pixel slot holds the key, else type 0 (RGB565 images only).
    static void findKeyColor(javax_microedition_lcdui_Image* self);

    // Bytes per row of the 16-bit types: two per pixel, rows of odd width padded by one pixel.
    static int32_t strideOf(int32_t width) { return 2 * ((width + 1) & ~1); }
};

// The screen: a mutable RGB565 Image whose pixels are the SDL back buffer's memory, so the game's
// drawing lands in the frame that is shown and nothing is copied. The collector never moves or
// frees that memory: the pixel array only borrows it.
struct ScreenImage : javax_microedition_lcdui_Image {
    struct VirtualTable : javax_microedition_lcdui_Image::VirtualTable {
        void (*attachPixels)(ScreenImage* self, int32_t width, int32_t height, int16_t* pixels);
    };

    static const VirtualTable virtualTable;

    // A new screen image with no pixels yet; null when the object heap has no room.
    static ScreenImage* create();
    static void attachPixels(ScreenImage* self, int32_t width, int32_t height, int16_t* pixels);
};

struct javax_microedition_lcdui_Graphics : Object {
    javax_microedition_lcdui_Image* m_target;  // the only reference field
    uint32_t m_color;                          // ARGB8888
    int32_t m_clipX1;                          // the clip in target coordinates, right and bottom exclusive
    int32_t m_clipY1;
    int32_t m_clipX2;
    int32_t m_clipY2;
    int32_t m_translateX;
    int32_t m_translateY;

    // Anchors.
    static constexpr int32_t HCENTER = 1;
    static constexpr int32_t VCENTER = 2;
    static constexpr int32_t LEFT = 4;
    static constexpr int32_t RIGHT = 8;
    static constexpr int32_t TOP = 16;
    static constexpr int32_t BOTTOM = 32;
    static constexpr int32_t BASELINE = 64;
    // Transforms of drawRegion (MIDP's Sprite constants).
    static constexpr int32_t TRANS_NONE = 0;
    static constexpr int32_t TRANS_MIRROR_ROT180 = 1;
    static constexpr int32_t TRANS_MIRROR = 2;
    static constexpr int32_t TRANS_ROT180 = 3;
    static constexpr int32_t TRANS_MIRROR_ROT270 = 4;
    static constexpr int32_t TRANS_ROT90 = 5;
    static constexpr int32_t TRANS_ROT270 = 6;
    static constexpr int32_t TRANS_MIRROR_ROT90 = 7;

    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_Graphics;
    static const ObjectVirtualTable& virtualTable;
    static void registerFields(javax_microedition_lcdui_Graphics* self);

    // Translation 0, the whole image as the clip, colour 0 (black with alpha 0: fills and lines
    // change nothing until a colour is set).
    static void _init_(javax_microedition_lcdui_Graphics* self, javax_microedition_lcdui_Image* image);

    static void setColor(javax_microedition_lcdui_Graphics* self, int32_t rgb);
    static void setColor(javax_microedition_lcdui_Graphics* self, int32_t red, int32_t green, int32_t blue);
    static int32_t getColor(javax_microedition_lcdui_Graphics* self);
    static int32_t getRedComponent(javax_microedition_lcdui_Graphics* self);
    static int32_t getGreenComponent(javax_microedition_lcdui_Graphics* self);
    static int32_t getBlueComponent(javax_microedition_lcdui_Graphics* self);

    static void translate(javax_microedition_lcdui_Graphics* self, int32_t dx, int32_t dy);
    static int32_t getTranslateX(javax_microedition_lcdui_Graphics* self);
    static int32_t getTranslateY(javax_microedition_lcdui_Graphics* self);
    static void setClip(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height);
    static void clipRect(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height);
    static int32_t getClipX(javax_microedition_lcdui_Graphics* self);
    static int32_t getClipY(javax_microedition_lcdui_Graphics* self);
    static int32_t getClipWidth(javax_microedition_lcdui_Graphics* self);
    static int32_t getClipHeight(javax_microedition_lcdui_Graphics* self);

    static void fillRect(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height);
    static void drawLine(javax_microedition_lcdui_Graphics* self, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Covers width + 1 by height + 1 pixels.
    static void drawRect(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height);
    // Cover width by height pixels; the corner radius comes from arcWidth alone.
    static void drawRoundRect(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t arcWidth, int32_t arcHeight);
    static void fillRoundRect(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t arcWidth, int32_t arcHeight);
    // The ellipse of the box, in whole quadrants: those the arc from startAngle over arcAngle
    // degrees (counter-clockwise from three o'clock) passes through.
    static void drawArc(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t startAngle, int32_t arcAngle);
    static void fillArc(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t startAngle, int32_t arcAngle);
    // The pixels whose centres lie inside the triangle or on its edges.
    static void fillTriangle(javax_microedition_lcdui_Graphics* self, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t x3, int32_t y3);

    static void drawImage(javax_microedition_lcdui_Graphics* self, javax_microedition_lcdui_Image* image, int32_t x,
                          int32_t y, int32_t anchor);
    static void drawRegion(javax_microedition_lcdui_Graphics* self, javax_microedition_lcdui_Image* source,
                           int32_t xSource, int32_t ySource, int32_t width, int32_t height, int32_t transform,
                           int32_t xDestination, int32_t yDestination, int32_t anchor);
    static void drawRGB(javax_microedition_lcdui_Graphics* self, IntArray* rgb, int32_t offset, int32_t scanlength,
                        int32_t x, int32_t y, int32_t width, int32_t height, bool processAlpha);
};

// Short names for the classes above.
namespace lcdui {
using Graphics = javax_microedition_lcdui_Graphics;
using Image = javax_microedition_lcdui_Image;
}  // namespace lcdui
