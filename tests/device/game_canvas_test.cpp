// GameCanvas: its off-screen image, and flushGraphics drawing only inside the given rectangle.
#include <gtest/gtest.h>

#include "device/midlet.h"
#include "tests/device/lcdui_test_support.h"

namespace {

using GameCanvasTest = DeviceTest;
using lcdui::GameCanvas;

// Fills the off-screen image red and the screen black, flushes one 5 x 6 rectangle, and reads the
// screen's pixels to see that red arrived inside it but not just beyond its right and bottom
// edges, with the screen's clip as it was before.
TEST_F(GameCanvasTest, FlushGraphicsDrawsTheImageInsideTheRectangleAndKeepsTheClip) {
    // The off-screen image is as large as the screen: give heap 1 room for it.
    ASSERT_TRUE(makeShell().init(kDeviceTestObjectHeapSize, 4 * 1024 * 1024));
    auto* canvas = static_cast<GameCanvas*>(
        newObjectOfClass(sizeof(GameCanvas), &Object::virtualTable, ClassId::javax_microedition_lcdui_game_GameCanvas));
    GameCanvas::_init_(canvas, false);
    ASSERT_NE(canvas->image, nullptr);
    EXPECT_EQ(canvas->image->m_width, 480);
    EXPECT_EQ(canvas->image->m_height, 800);

    Graphics* offscreen = GameCanvas::getGraphics(canvas);
    Graphics::setColor(offscreen, 0xFF0000);
    Graphics::fillRect(offscreen, 0, 0, 480, 800);
    auto* screen = static_cast<Image*>(Application::getInstance()->m_screenImage);
    auto* graphics = static_cast<Graphics*>(Application::getInstance()->m_screenGraphics);
    // A clip unlike the flushed rectangle, so a flush that left its own clip behind would show in
    // the last four checks.
    Graphics::setClip(graphics, 1, 2, 300, 400);
    Graphics::setColor(graphics, 0x000000);
    Graphics::fillRect(graphics, 0, 0, 480, 800);

    GameCanvas::flushGraphics(canvas, 10, 20, 5, 6);

    const auto* pixels = static_cast<const uint16_t*>(screen->m_pixels->m_data);
    // m_stride counts bytes and a pixel takes two.
    auto at = [&](int x, int y) { return pixels[y * screen->m_stride / 2 + x]; };
    // The rectangle covers columns 10 to 14 and rows 20 to 25; 15 and 26 are the first ones
    // outside.
    EXPECT_EQ(at(10, 20), 0xF800);
    EXPECT_EQ(at(14, 25), 0xF800);
    EXPECT_EQ(at(15, 25), 0x0000);
    EXPECT_EQ(at(14, 26), 0x0000);
    EXPECT_EQ(Graphics::getClipX(graphics), 1);
    EXPECT_EQ(Graphics::getClipY(graphics), 2);
    EXPECT_EQ(Graphics::getClipWidth(graphics), 300);
    EXPECT_EQ(Graphics::getClipHeight(graphics), 400);
}

}  // namespace
