// Small images for the Graphics, Image and PNG tests: made from hex pixel lists, read back as lists
// or as coverage grids ('#' where a pixel differs from the background), on a started shell.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "runtime/arrays.h"
#include "tests/support/device_host.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

using lcdui::Image;
using lcdui::Graphics;
using Pixels = std::vector<uint16_t>;
using Grid = std::vector<std::string>;

// A type-0 (or the given type) image whose pixels, row by row without padding, are `pixels`.
inline Image* imageOf(int32_t width, int32_t height, const Pixels& pixels, int32_t type = kPixelTypeRgb565) {
    Image* image = Image::createImage(width, height);
    EXPECT_NE(image, nullptr);
    if (image == nullptr) {
        return nullptr;
    }
    image->m_pixelType = type;
    auto* slots = static_cast<uint16_t*>(image->m_pixels->m_data);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * width + x);
            slots[y * image->m_stride / 2 + x] = at < pixels.size() ? pixels[at] : 0;
        }
    }
    return image;
}

inline Image* filledImage(int32_t width, int32_t height, uint16_t pixel) {
    return imageOf(width, height, Pixels(static_cast<std::size_t>(width * height), pixel));
}

// The pixels row by row, the padding of odd widths left out.
inline Pixels pixelsOf(const Image* image) {
    Pixels pixels;
    const auto* slots = static_cast<const uint16_t*>(image->m_pixels->m_data);
    for (int32_t y = 0; y < image->m_height; ++y) {
        for (int32_t x = 0; x < image->m_width; ++x) {
            pixels.push_back(slots[y * image->m_stride / 2 + x]);
        }
    }
    return pixels;
}

inline Grid coverage(const Image* image, uint16_t background = 0) {
    Grid grid;
    const Pixels pixels = pixelsOf(image);
    for (int32_t y = 0; y < image->m_height; ++y) {
        std::string row;
        for (int32_t x = 0; x < image->m_width; ++x) {
            row += pixels[static_cast<std::size_t>(y * image->m_width + x)] != background ? '#' : '.';
        }
        grid.push_back(row);
    }
    return grid;
}

inline std::string hex(const Pixels& pixels) {
    std::string text;
    for (uint16_t pixel : pixels) {
        char item[8];
        std::snprintf(item, sizeof item, "%04X ", pixel);
        text += item;
    }
    return text;
}

// A Graphics on the image whatever its mutability.
inline Graphics* graphicsOn(Image* image) {
    auto* graphics = newObject<Graphics>();
    Graphics::_init_(graphics, image);
    return graphics;
}

// A started shell: the runtime on small heaps, with the screen image.
class LcduiTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        startShell();
        capturedDebugText().clear();
    }
    std::string takeDebugText() {
        std::string text = capturedDebugText();
        capturedDebugText().clear();
        return text;
    }
};
