// Sprites made from the fixture builder's definitions, and a small RGB565 canvas to paint them on
// and read the result back.
#pragma once

#include <vector>

#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"
#include "tests/support/runtime_host.h"

// A sprite parsed from the bytes; null when the parser refuses them.
inline Sprite* spriteOf(const Bytes& bytes) {
    Sprite* sprite = newObject<Sprite>();
    Sprite::_init_(sprite);
    return Sprite::parseSpriteData(sprite, byteArrayOf(bytes), 0) ? sprite : nullptr;
}

inline Sprite* spriteOf(const SpriteDefinition& definition) { return spriteOf(buildSprite(definition)); }

// A module of one palette index.
inline SpriteModule solidModule(uint8_t width, uint8_t height, uint8_t index) {
    return {width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height, index), std::nullopt};
}

// A sprite of one solid size x size block (palette index 1): its one element, `frames` frames that each
// show it, and a palette for each ink (0xAARRGGBB). The steps and animations are the test's to add.
inline SpriteDefinition blockSprite(uint8_t size, int32_t frames, const std::vector<uint32_t>& inks) {
    SpriteDefinition definition;
    definition.modules = {solidModule(size, size, 1)};
    definition.elements = {{0, 0, 0, 0}};
    for (int32_t frame = 0; frame < frames; ++frame) {
        definition.frames.push_back({1, 0});
    }
    for (uint32_t ink : inks) {
        definition.palettes.push_back({0, ink});
    }
    return definition;
}

// A sprite whose first `animations` animations each show one 2 x 2 block of the ink: a stand-in for
// the markers' sprite, whose instances a test finds by their animations.
inline SpriteDefinition markerSprite(int16_t animations, uint32_t ink) {
    SpriteDefinition definition = blockSprite(2, 1, {ink});
    definition.steps = {{0, 1, 0, 0, 0}};
    for (int16_t animation = 0; animation < animations; ++animation) {
        definition.animations.push_back({1, 0});
    }
    return definition;
}

// A mutable image with its Graphics; pixels start at 0.
struct Canvas {
    javax_microedition_lcdui_Image* image;
    javax_microedition_lcdui_Graphics* g;

    Canvas(int32_t width, int32_t height)
        : image(javax_microedition_lcdui_Image::createImage(width, height)),
          g(javax_microedition_lcdui_Image::getGraphics(image)) {}

    uint16_t pixel(int32_t x, int32_t y) const {
        const auto* pixels = static_cast<const uint16_t*>(image->m_pixels->m_data);
        return pixels[y * (image->m_stride / 2) + x];
    }
    std::vector<uint16_t> pixels() const {
        std::vector<uint16_t> result;
        for (int32_t y = 0; y < image->m_height; ++y) {
            for (int32_t x = 0; x < image->m_width; ++x) {
                result.push_back(pixel(x, y));
            }
        }
        return result;
    }
    void clear() {
        javax_microedition_lcdui_Graphics::setClip(g, 0, 0, image->m_width, image->m_height);
        javax_microedition_lcdui_Graphics::setColor(g, 0);
        javax_microedition_lcdui_Graphics::fillRect(g, 0, 0, image->m_width, image->m_height);
    }
    // The smallest box (x, y, width, height) holding every non-zero pixel; width 0 when none is.
    std::vector<int32_t> inkBox() const {
        int32_t x1 = image->m_width, y1 = image->m_height, x2 = -1, y2 = -1;
        for (int32_t y = 0; y < image->m_height; ++y) {
            for (int32_t x = 0; x < image->m_width; ++x) {
                if (pixel(x, y) != 0) {
                    x1 = std::min(x1, x);
                    y1 = std::min(y1, y);
                    x2 = std::max(x2, x);
                    y2 = std::max(y2, y);
                }
            }
        }
        return x2 < 0 ? std::vector<int32_t>{0, 0, 0, 0} : std::vector<int32_t>{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
    }
};

// Opaque colours that RGB565 holds exactly, and their RGB565 values.
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kYellow = 0xFFFFFF00;
inline constexpr uint32_t kCyan = 0xFF00FFFF;
inline constexpr uint16_t kRed565 = 0xF800;
inline constexpr uint16_t kGreen565 = 0x07E0;
inline constexpr uint16_t kBlue565 = 0x001F;
inline constexpr uint16_t kWhite565 = 0xFFFF;
inline constexpr uint16_t kYellow565 = 0xFFE0;
inline constexpr uint16_t kCyan565 = 0x07FF;
