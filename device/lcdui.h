// The lcdui classes the shell needs to show a frame: the Image and the screen's own Image over the
// SDL back buffer, and the Graphics that the displayable paints with, reset to the whole screen
// before every frame.
#pragma once

#include <cstdint>

#include "runtime/arrays.h"
#include "runtime/object_model.h"

struct javax_microedition_lcdui_Graphics;

// Pixel types of an Image.
inline constexpr int32_t kPixelTypeRgb565 = 0;

struct javax_microedition_lcdui_Image : Object {
    Array* m_pixels;  // ShortArray for the RGB565 types; the only reference field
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

    static javax_microedition_lcdui_Graphics* getGraphics(javax_microedition_lcdui_Image* self);
    static int32_t getWidth(javax_microedition_lcdui_Image* self);
    static int32_t getHeight(javax_microedition_lcdui_Image* self);
    static bool isMutable(javax_microedition_lcdui_Image* self);

    // Bytes per row of an RGB565 image: two per pixel, rows of odd width padded by one pixel.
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

    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_Graphics;
    static const ObjectVirtualTable& virtualTable;
    static void registerFields(javax_microedition_lcdui_Graphics* self);

    // Translation 0, the whole image as the clip, colour 0.
    static void _init_(javax_microedition_lcdui_Graphics* self, javax_microedition_lcdui_Image* image);

    static void setColor(javax_microedition_lcdui_Graphics* self, int32_t rgb);
    static int32_t getColor(javax_microedition_lcdui_Graphics* self);
    static void translate(javax_microedition_lcdui_Graphics* self, int32_t dx, int32_t dy);
    static int32_t getTranslateX(javax_microedition_lcdui_Graphics* self);
    static int32_t getTranslateY(javax_microedition_lcdui_Graphics* self);
    static void setClip(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y, int32_t width, int32_t height);
    static int32_t getClipX(javax_microedition_lcdui_Graphics* self);
    static int32_t getClipY(javax_microedition_lcdui_Graphics* self);
    static int32_t getClipWidth(javax_microedition_lcdui_Graphics* self);
    static int32_t getClipHeight(javax_microedition_lcdui_Graphics* self);
};
