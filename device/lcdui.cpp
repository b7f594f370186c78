/*
 * Binds the Image and ScreenImage method tables, wraps outside pixel memory as a drawable screen
 * image, and keeps the colour, translation and clip that a Graphics holds for its target. A screen
 * image is made by create and is ready only after attachPixels, which sets its format, size and
 * pixel array; getGraphics then hands out a Graphics that _init_ ties to the image. The clip is
 * stored in target coordinates while callers speak in translated ones, so setClip adds the
 * translation and the position getters take it off again.
 */
#include "device/lcdui.h"

#include "runtime/debug.h"

// ---------------------------------------------------------------------------------------------
// Image
// ---------------------------------------------------------------------------------------------

const javax_microedition_lcdui_Image::VirtualTable javax_microedition_lcdui_Image::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    javax_microedition_lcdui_Image::getGraphics,
    javax_microedition_lcdui_Image::getWidth,
    javax_microedition_lcdui_Image::getHeight,
};

// The array and the count of 1 go together: another reference field in the struct needs an entry
// here and a higher count.
void javax_microedition_lcdui_Image::registerFields(javax_microedition_lcdui_Image* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->m_pixels)};
    registerReferenceFields(self, fields, 1);
}

// Each call makes a new Graphics with its own colour, clip and translation, so two of them on one
// image share only the pixels. An immutable image ends in fatalError; a failed allocation gives
// null, which the caller has to check.
javax_microedition_lcdui_Graphics* javax_microedition_lcdui_Image::getGraphics(javax_microedition_lcdui_Image* self) {
    if (self->m_mutable == 0) {
        debugPrint("!mutable");
        fatalError();
    }
    auto* graphics = newObject<javax_microedition_lcdui_Graphics>();
    if (graphics != nullptr) {
        javax_microedition_lcdui_Graphics::_init_(graphics, self);
    }
    return graphics;
}

int32_t javax_microedition_lcdui_Image::getWidth(javax_microedition_lcdui_Image* self) { return self->m_width; }

int32_t javax_microedition_lcdui_Image::getHeight(javax_microedition_lcdui_Image* self) { return self->m_height; }

bool javax_microedition_lcdui_Image::isMutable(javax_microedition_lcdui_Image* self) { return self->m_mutable != 0; }

// ---------------------------------------------------------------------------------------------
// ScreenImage
// ---------------------------------------------------------------------------------------------

const ScreenImage::VirtualTable ScreenImage::virtualTable = {
    {
        {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
        javax_microedition_lcdui_Image::getGraphics,
        javax_microedition_lcdui_Image::getWidth,
        javax_microedition_lcdui_Image::getHeight,
    },
    ScreenImage::attachPixels,
};

// The object has ScreenImage's size and method table but Image's class id, so by its id it is an
// ordinary Image.
ScreenImage* ScreenImage::create() {
    auto* image = static_cast<ScreenImage*>(newObjectOfClass(static_cast<int32_t>(sizeof(ScreenImage)), &virtualTable,
                                                             javax_microedition_lcdui_Image::kClassId));
    if (image != nullptr) {
        javax_microedition_lcdui_Image::registerFields(image);
    }
    return image;
}

// The memory must hold rows padded to an even width: 5 by 4 pixels give a stride of 12 bytes, so
// 12 / 2 * 4 = 24 shorts. It is borrowed, so it must outlive its use through this image.
void ScreenImage::attachPixels(ScreenImage* self, int32_t width, int32_t height, int16_t* pixels) {
    javax_microedition_lcdui_Image::registerFields(self);
    self->m_pixelType = kPixelTypeRgb565;
    self->m_stride = strideOf(width);
    self->m_width = width;
    self->m_height = height;
    // Without this flag getGraphics would refuse the screen.
    self->m_mutable = 1;
    // The array is made last: its allocation may collect, and self is held by the caller's frame.
    self->m_pixels = ShortArray::newExternal(pixels, self->m_stride / 2 * height);
}

// ---------------------------------------------------------------------------------------------
// Graphics
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable& javax_microedition_lcdui_Graphics::virtualTable = Object::virtualTable;

void javax_microedition_lcdui_Graphics::registerFields(javax_microedition_lcdui_Graphics* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->m_target)};
    registerReferenceFields(self, fields, 1);
}

void javax_microedition_lcdui_Graphics::_init_(javax_microedition_lcdui_Graphics* self,
                                               javax_microedition_lcdui_Image* image) {
    registerFields(self);
    self->m_target = image;
    self->m_translateX = 0;
    self->m_translateY = 0;
    self->m_color = 0;
    self->m_clipX1 = 0;
    self->m_clipY1 = 0;
    // The size is read once, so image must not be null, and a later attachPixels with another size
    // leaves this clip as it was until setClip is called.
    self->m_clipX2 = image->m_width;
    self->m_clipY2 = image->m_height;
}

void javax_microedition_lcdui_Graphics::setColor(javax_microedition_lcdui_Graphics* self, int32_t rgb) {
    // Alpha is forced to 0xFF, so setColor(0) stores 0xFF000000, opaque black, which differs from
    // the 0 that _init_ leaves.
    self->m_color = static_cast<uint32_t>(rgb) | 0xFF000000u;
}

int32_t javax_microedition_lcdui_Graphics::getColor(javax_microedition_lcdui_Graphics* self) {
    return static_cast<int32_t>(self->m_color);
}

// Steps add up. The clip stays where it is on the target, but its reported position shifts: with
// m_clipX1 at 10, translate(4, 0) turns getClipX from 10 into 6.
void javax_microedition_lcdui_Graphics::translate(javax_microedition_lcdui_Graphics* self, int32_t dx, int32_t dy) {
    self->m_translateX += dx;
    self->m_translateY += dy;
}

int32_t javax_microedition_lcdui_Graphics::getTranslateX(javax_microedition_lcdui_Graphics* self) {
    return self->m_translateX;
}

int32_t javax_microedition_lcdui_Graphics::getTranslateY(javax_microedition_lcdui_Graphics* self) {
    return self->m_translateY;
}

// Replaces the old clip instead of intersecting with it. The translation of this moment is worked
// in, so a later translate does not move the clip.
void javax_microedition_lcdui_Graphics::setClip(javax_microedition_lcdui_Graphics* self, int32_t x, int32_t y,
                                                int32_t width, int32_t height) {
    const int32_t x1 = x + self->m_translateX;
    const int32_t y1 = y + self->m_translateY;
    // The far edges come from the unclamped near ones, so a clip partly off the image keeps its size
    // on the image.
    self->m_clipX1 = x1 < 0 ? 0 : x1;
    self->m_clipY1 = y1 < 0 ? 0 : y1;
    // With no translation, x = -10 and width 50 give a left edge of 0 and a right edge of 40;
    // counting from the clamped 0 would give 50, ten columns too many.
    self->m_clipX2 = x1 + width;
    self->m_clipY2 = y1 + height;
    if (self->m_clipX2 > self->m_target->m_width) {
        self->m_clipX2 = self->m_target->m_width;
    }
    if (self->m_clipY2 > self->m_target->m_height) {
        self->m_clipY2 = self->m_target->m_height;
    }
}

// Under an unchanged translation, the four getter values passed back to setClip restore the same
// clip, which allows saving and restoring it.
int32_t javax_microedition_lcdui_Graphics::getClipX(javax_microedition_lcdui_Graphics* self) {
    return self->m_clipX1 - self->m_translateX;
}

int32_t javax_microedition_lcdui_Graphics::getClipY(javax_microedition_lcdui_Graphics* self) {
    return self->m_clipY1 - self->m_translateY;
}

// The right edge is exclusive, so no 1 is added, and the translation cancels out. The result is
// the width after cutting at the image, not the one asked for.
int32_t javax_microedition_lcdui_Graphics::getClipWidth(javax_microedition_lcdui_Graphics* self) {
    return self->m_clipX2 - self->m_clipX1;
}

int32_t javax_microedition_lcdui_Graphics::getClipHeight(javax_microedition_lcdui_Graphics* self) {
    return self->m_clipY2 - self->m_clipY1;
}
