// Graphics: colour, clip and translation, fills, lines, rectangles, arcs and triangles, drawRegion in
// every transform over opaque, keyed and translucent sources, and drawRGB, on small images.
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "device/lcdui.h"
#include "runtime/application.h"
#include "runtime/object_manager.h"
#include "tests/device/lcdui_test_support.h"

namespace {

// Draws on small images and compares the resulting pixels with hand-made grids or with a slow
// reference computed in the test. A typical test makes an Image, gets a Graphics for it from
// graphicsOn, sets colour, clip and translation, draws, and reads the image back through coverage
// or pixelsOf. The larger tests use seeded random input and set the drawing against a simpler
// rule: a mask, a table of target positions or a blend worked out field by field. Refused calls
// are recognised by an untouched target and by the debug text they leave.
class GraphicsTest : public LcduiTest {};

TEST(ToRGB565, KeepsTheTopBitsOfEachChannel) {
    struct Case {
        uint32_t color;
        uint16_t expected;
    };
    // Alpha is dropped and each channel loses its low bits. In 0x12345678 red 0x34 gives 6, green
    // 0x56 gives 21 and blue 0x78 gives 15, and 6 << 11 | 21 << 5 | 15 is 0x32AF.
    const Case cases[] = {{0xFFFFFFFF, 0xFFFF}, {0x00000000, 0x0000}, {0xFFFF0000, 0xF800}, {0x0000FF00, 0x07E0},
                          {0x000000FF, 0x001F}, {0x00FF00FF, 0xF81F}, {0x80808080, 0x8410}, {0x12345678, 0x32AF}};
    for (const Case& c : cases) {
        EXPECT_EQ(toRGB565(c.color), c.expected) << std::hex << c.color;
    }
}

TEST_F(GraphicsTest, ColourKeepsItsAlphaForcedOpaqueAndReportsBadComponents) {
    Graphics* g = graphicsOn(Image::createImage(4, 4));
    EXPECT_EQ(Graphics::getColor(g), 0);
    Graphics::setColor(g, 0x123456);
    EXPECT_EQ(static_cast<uint32_t>(Graphics::getColor(g)), 0xFF123456u);
    Graphics::setColor(g, 0x00ABCDEF);
    EXPECT_EQ(static_cast<uint32_t>(Graphics::getColor(g)), 0xFFABCDEFu);
    EXPECT_EQ(Graphics::getRedComponent(g), 0xAB);
    EXPECT_EQ(Graphics::getGreenComponent(g), 0xCD);
    EXPECT_EQ(Graphics::getBlueComponent(g), 0xEF);

    struct Case {
        int32_t red;
        int32_t green;
        int32_t blue;
        uint32_t color;
        const char* messages;
    };
    // A component out of range is reported but still goes into the colour, unmasked. Blue 300 is
    // 0x12C and spills its top bit into green; green -1 shifted left by 8 sets all the bits above
    // blue; red 256 lands in the alpha byte, where that bit is set already.
    const Case cases[] = {
        {1, 2, 3, 0xFF010203, ""},
        {256, 0, 0, 0xFF000000 | (256u << 16), "setColor r\nstacktrace:\n"},
        {0, -1, 0, 0xFFFFFF00, "setColor g\nstacktrace:\n"},
        {0, 0, 300, 0xFF00012C, "setColor b\nstacktrace:\n"},
    };
    for (const Case& c : cases) {
        Graphics::setColor(g, c.red, c.green, c.blue);
        EXPECT_EQ(static_cast<uint32_t>(Graphics::getColor(g)), c.color) << c.red << " " << c.green << " " << c.blue;
        EXPECT_EQ(takeDebugText(), c.messages);
    }
}

// setClip takes its rectangle relative to the translation and cuts it to the target, and the
// getters answer relative to the translation again. With translation (5, 7) the clip (-10, -10,
// 20, 20) starts at (-5, -3) on the target and ends before (15, 17). Cut to start at (0, 0), it
// reads back as (-5, -7, 15, 17).
TEST_F(GraphicsTest, ClipAndTranslation) {
    struct Case {
        int32_t translateX;
        int32_t translateY;
        int32_t clip[4];      // setClip
        bool narrow;          // then clipRect
        // clipRect intersects with the current clip: columns 10 to 30 and 15 to 45 leave 15 to 30.
        // Rectangles that do not meet give a negative size, as in 30 - 50 = -20, rather than 0.
        int32_t narrowed[4];  // clipRect's rectangle
        int32_t expected[4];  // getClipX, getClipY, getClipWidth, getClipHeight
    };
    // The target is 100 x 50.
    const Case cases[] = {
        {0, 0, {-10, -10, 50, 50}, false, {}, {0, 0, 40, 40}},
        {0, 0, {90, 40, 30, 30}, false, {}, {90, 40, 10, 10}},
        {5, 7, {0, 0, 10, 10}, false, {}, {0, 0, 10, 10}},
        {5, 7, {-10, -10, 20, 20}, false, {}, {-5, -7, 15, 17}},
        {0, 0, {10, 10, -5, 20}, false, {}, {10, 10, -5, 20}},
        {0, 0, {10, 10, 20, 20}, true, {15, 5, 30, 10}, {15, 10, 15, 5}},
        {3, 4, {10, 10, 20, 20}, true, {0, 0, 12, 100}, {10, 10, 2, 20}},
        {0, 0, {10, 10, 20, 20}, true, {50, 50, 5, 5}, {50, 50, -20, -20}},
    };
    for (const Case& c : cases) {
        Graphics* g = graphicsOn(Image::createImage(100, 50));
        Graphics::translate(g, c.translateX, c.translateY);
        Graphics::setClip(g, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        if (c.narrow) {
            Graphics::clipRect(g, c.narrowed[0], c.narrowed[1], c.narrowed[2], c.narrowed[3]);
        }
        EXPECT_EQ(Graphics::getClipX(g), c.expected[0]) << c.clip[0] << "," << c.clip[1];
        EXPECT_EQ(Graphics::getClipY(g), c.expected[1]) << c.clip[0] << "," << c.clip[1];
        EXPECT_EQ(Graphics::getClipWidth(g), c.expected[2]) << c.clip[0] << "," << c.clip[1];
        EXPECT_EQ(Graphics::getClipHeight(g), c.expected[3]) << c.clip[0] << "," << c.clip[1];
        EXPECT_EQ(Graphics::getTranslateX(g), c.translateX);
        EXPECT_EQ(Graphics::getTranslateY(g), c.translateY);
    }
}

TEST_F(GraphicsTest, FillRectCoversTheRectangleInsideTheClip) {
    struct Case {
        int32_t clip[4];
        int32_t translate[2];
        int32_t rect[4];
    };
    // Among the cases are rectangles that end where the clip begins, sizes of 0 and -1, and one
    // whose x and width are both INT32_MAX, so that x + width does not fit in 32 bits.
    const Case cases[] = {
        {{0, 0, 9, 7}, {0, 0}, {2, 1, 3, 4}},     {{0, 0, 9, 7}, {0, 0}, {-3, -2, 5, 4}},
        {{0, 0, 9, 7}, {0, 0}, {6, 5, 10, 10}},   {{2, 1, 4, 3}, {0, 0}, {0, 0, 9, 7}},
        {{2, 1, 4, 3}, {0, 0}, {0, 0, 2, 7}},     {{2, 1, 4, 3}, {0, 0}, {0, 0, 3, 2}},
        {{0, 0, 9, 7}, {3, 2}, {-1, -1, 3, 3}},   {{0, 0, 9, 7}, {0, 0}, {3, 3, 0, 4}},
        {{0, 0, 9, 7}, {0, 0}, {3, 3, 4, -1}},    {{5, 5, 2, 2}, {0, 0}, {0, 0, 5, 5}},
        {{0, 0, 9, 7}, {0, 0}, {-20, 0, 20, 7}},  {{0, 0, 9, 7}, {0, 0}, {INT32_MAX, 0, INT32_MAX, 7}},
    };
    for (const Case& c : cases) {
        Image* image = Image::createImage(9, 7);
        Graphics* g = graphicsOn(image);
        Graphics::setColor(g, 0xFFFFFF);
        // The clip is set before the translation, so it stays in target coordinates and the check
        // below can use it unshifted; the rectangle is shifted.
        Graphics::setClip(g, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        Graphics::translate(g, c.translate[0], c.translate[1]);
        Graphics::fillRect(g, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        Grid expected;
        for (int32_t y = 0; y < 7; ++y) {
            std::string row;
            for (int32_t x = 0; x < 9; ++x) {
                // 64 bits, so that the INT32_MAX case does not overflow in the reference itself.
                const int64_t left = int64_t{c.rect[0]} + c.translate[0];
                const int64_t top = int64_t{c.rect[1]} + c.translate[1];
                const bool inRect = x >= left && x < left + c.rect[2] && y >= top && y < top + c.rect[3];
                const bool inClip = x >= c.clip[0] && x < c.clip[0] + c.clip[2] && y >= c.clip[1] && y < c.clip[1] + c.clip[3];
                row += inRect && inClip ? '#' : '.';
            }
            expected.push_back(row);
        }
        EXPECT_EQ(coverage(image), expected) << c.rect[0] << "," << c.rect[1] << " " << c.rect[2] << "x" << c.rect[3];
    }
}

TEST_F(GraphicsTest, TranslucentColoursBlendAndANewGraphicsDrawsNothing) {
    struct Case {
        uint32_t color;
        uint16_t old;
        uint16_t fill;  // fillRect's channel rule
        uint16_t line;  // drawLine's field rule
    };
    // At alpha 0x80 over white both rules bring green from 63 to 31 and blue from 31 to 15. They
    // part on red, which is full on both sides: the line keeps 31, the fill ends at 30. That is
    // the difference between 0xFBEF and 0xF3EF, so merging the two rules would change pixels.
    const Case cases[] = {
        {0x80FF0000, 0xFFFF, 0xF3EF, 0xFBEF},
        {0x80FFFFFF, 0x0000, 0x7BEF, 0x7BEF},
        {0x00FFFFFF, 0x1234, 0x1234, 0x1234},
        {0xFF00FF00, 0xFFFF, 0x07E0, 0x07E0},
    };
    for (const Case& c : cases) {
        Image* image = imageOf(2, 1, {c.old, c.old});
        Graphics* g = graphicsOn(image);
        // Written directly, because setColor would force the alpha to 255.
        g->m_color = c.color;
        Graphics::fillRect(g, 0, 0, 1, 1);
        Graphics::drawLine(g, 1, 0, 1, 0);
        EXPECT_EQ(pixelsOf(image), (Pixels{c.fill, c.line})) << std::hex << c.color;
    }
    Image* image = filledImage(3, 3, 0x5555);
    // No colour is set here: the initial colour 0 has alpha 0, so both calls leave the pixels as
    // they were.
    Graphics* g = Image::getGraphics(image);
    Graphics::fillRect(g, 0, 0, 3, 3);
    Graphics::drawLine(g, 0, 0, 2, 2);
    EXPECT_EQ(pixelsOf(image), Pixels(9, 0x5555));
}

TEST_F(GraphicsTest, Lines) {
    struct Case {
        const char* name;
        int32_t clip[4];
        int32_t line[4];
        Grid expected;
    };
    // Each step along the longer axis rounds the other coordinate to the nearest pixel: (0, 0)-(5,
    // 2) passes heights 0, 0.4, 0.8, 1.2, 1.6 and 2, which become rows 0 0 1 1 2 2. An exact half
    // depends on the direction. (1, 0)-(2, 4) has x = 1.5 in row 2, which becomes 2 drawn
    // downwards and 1 drawn upwards, so swapping a line's ends can change a pixel.
    const Case cases[] = {
        {"shallow", {0, 0, 8, 5}, {0, 0, 5, 2}, {"##......", "..##....", "....##..", "........", "........"}},
        {"reversed shallow", {0, 0, 8, 5}, {5, 2, 0, 0}, {"##......", "..##....", "....##..", "........", "........"}},
        {"steep", {0, 0, 8, 5}, {1, 0, 2, 4}, {".#......", ".#......", "..#.....", "..#.....", "..#....."}},
        {"reversed steep", {0, 0, 8, 5}, {2, 4, 1, 0}, {".#......", ".#......", ".#......", "..#.....", "..#....."}},
        {"tie", {0, 0, 8, 5}, {0, 0, 3, 3}, {"#.......", ".#......", "..#.....", "...#....", "........"}},
        {"point", {0, 0, 8, 5}, {4, 1, 4, 1}, {"........", "....#...", "........", "........", "........"}},
        {"row", {0, 0, 8, 5}, {1, 3, 6, 3}, {"........", "........", "........", ".######.", "........"}},
        {"reversed row", {0, 0, 8, 5}, {6, 3, 1, 3}, {"........", "........", "........", ".######.", "........"}},
        {"column", {0, 0, 8, 5}, {6, 1, 6, 3}, {"........", "......#.", "......#.", "......#.", "........"}},
        {"reversed column", {0, 0, 8, 5}, {6, 3, 6, 1}, {"........", "......#.", "......#.", "......#.", "........"}},
        {"column cut by the clip", {0, 1, 8, 3}, {2, -9, 2, 9}, {"........", "..#.....", "..#.....", "..#.....", "........"}},
        // The lower end is moved to the last row, which bends the line.
        {"from outside", {0, 0, 8, 5}, {-5, -5, 5, 5}, {"#.......", ".#......", "..##....", "....#...", ".....#.."}},
        {"cut on both sides", {2, 0, 4, 5}, {0, 2, 7, 2}, {"........", "........", "..####..", "........", "........"}},
        {"cut below", {0, 0, 8, 3}, {0, 0, 7, 7}, {"#.......", ".##.....", "...#....", "........", "........"}},
        {"outside", {0, 0, 8, 5}, {-3, -1, 9, -1}, {"........", "........", "........", "........", "........"}},
        {"empty clip", {3, 3, 0, 2}, {0, 0, 7, 4}, {"........", "........", "........", "........", "........"}},
    };
    // A line that leaves through the bottom ends on the clip's last row, in the column where it
    // meets the edge below that row. In "cut below" the line (0, 0)-(7, 7) meets row 3 at column
    // 3, so it is drawn as (0, 0)-(3, 2), through (1, 1) and (2, 1).
    for (const Case& c : cases) {
        Image* image = Image::createImage(8, 5);
        Graphics* g = graphicsOn(image);
        Graphics::setColor(g, 0xFFFFFF);
        Graphics::setClip(g, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        Graphics::drawLine(g, c.line[0], c.line[1], c.line[2], c.line[3]);
        EXPECT_EQ(coverage(image), c.expected) << c.name;
    }
}

// Random long lines against a wide clip: each end is moved onto the clip at most twice, and
// whatever is drawn lies inside the clip.
TEST_F(GraphicsTest, ClippedLinesStayInsideTheClip) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(-40, 60);
    Image* image = Image::createImage(20, 16);
    Graphics* g = graphicsOn(image);
    Graphics::setColor(g, 0xFFFFFF);
    Graphics::setClip(g, 3, 2, 12, 9);
    // The lines share one image that is checked once afterwards: a stray pixel stays lit,
    // whichever line set it.
    for (int i = 0; i < 2000; ++i) {
        Graphics::drawLine(g, coordinate(random), coordinate(random), coordinate(random), coordinate(random));
    }
    const Grid drawn = coverage(image);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            if (drawn[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') {
                EXPECT_TRUE(x >= 3 && x < 15 && y >= 2 && y < 11) << x << "," << y;
            }
        }
    }
}

TEST_F(GraphicsTest, RectanglesRoundedAndNot) {
    struct Case {
        const char* name;
        void (*draw)(Graphics* g);
        Grid expected;
    };
    // The radius comes from the arc width alone, as (arcWidth - 2) / 2: 6 gives 2, and 2 gives 0.
    // An arc height of 0 or 99 changes nothing. The sizes differ too: drawRect lights one more
    // column and row than w and h, while the rounded calls stay within w by h.
    const Case cases[] = {
        {"drawRect covers w + 1 by h + 1", [](Graphics* g) { Graphics::drawRect(g, 1, 1, 4, 3); },
         {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........", "........"}},
        {"drawRoundRect with radius 0 covers w by h", [](Graphics* g) { Graphics::drawRoundRect(g, 1, 1, 4, 3, 2, 2); },
         {"........", ".####...", ".#..#...", ".####...", "........", "........", "........"}},
        {"drawRoundRect with radius 2", [](Graphics* g) { Graphics::drawRoundRect(g, 0, 0, 8, 6, 6, 0); },
         {".######.", "#......#", "#......#", "#......#", "#......#", ".######.", "........"}},
        {"fillRoundRect with radius 2", [](Graphics* g) { Graphics::fillRoundRect(g, 0, 0, 8, 6, 6, 99); },
         {".######.", "########", "########", "########", "########", ".######.", "........"}},
        {"fillRoundRect with radius 0", [](Graphics* g) { Graphics::fillRoundRect(g, 2, 2, 3, 2, 0, 0); },
         {"........", "........", "..###...", "..###...", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        Image* image = Image::createImage(8, 7);
        Graphics* g = graphicsOn(image);
        Graphics::setColor(g, 0xFFFFFF);
        c.draw(g);
        EXPECT_EQ(coverage(image), c.expected) << c.name;
    }
    // drawRect (0, 0, 10, 10) touches 11 x 11 pixels, drawRoundRect (0, 0, 10, 10, 2, 2) 10 x 10.
    Image* square = Image::createImage(12, 12);
    Graphics* g = graphicsOn(square);
    Graphics::setColor(g, 0xFFFFFF);
    Graphics::drawRect(g, 0, 0, 10, 10);
    EXPECT_EQ(coverage(square)[10], "###########.");
    EXPECT_EQ(coverage(square)[11], "............");
    Image* rounded = Image::createImage(12, 12);
    g = graphicsOn(rounded);
    Graphics::setColor(g, 0xFFFFFF);
    Graphics::drawRoundRect(g, 0, 0, 10, 10, 2, 2);
    EXPECT_EQ(coverage(rounded)[9], "##########..");
    EXPECT_EQ(coverage(rounded)[10], "............");
}

// fillRoundRect against its rule drawn outline by outline, in a solid colour and over a
// translucent one: the same pixels, wherever the clip, the translation and the sizes fall.
TEST_F(GraphicsTest, FilledRoundRectanglesAreTheirOutlinesAndTheirMiddle) {
    // Builds the rounded rectangle from drawRect outlines, one pair per step of a midpoint circle
    // walk with radius r. The corner centres are (left, top) and (right, bottom); a and b are the
    // distances moved out from them in x and y, swapped for the second outline. For arcWidth 6, r
    // is 2 and the steps (0, 2), (1, 2), (2, 1) leave just the outermost pixel of each corner
    // unlit.
    auto byTheRule = [](Graphics* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcWidth) {
        const int32_t r = std::max(arcWidth - 2, 0) >> 1;
        const int32_t left = x + r;
        const int32_t right = x + w - 1 - r;
        const int32_t top = y + r;
        const int32_t bottom = y + h - 1 - r;
        int32_t a = 0;
        int32_t b = r;
        int32_t decision = 1 - r;
        int32_t east = 3;
        int32_t diagonal = 5 - 2 * r;
        while (true) {
            // drawRect covers one more pixel than its width and height, so the plain difference
            // between the two edges reaches the far edge exactly.
            Graphics::drawRect(g, left - a, top - b, right + a - (left - a), bottom + b - (top - b));
            Graphics::drawRect(g, left - b, top - a, right + b - (left - b), bottom + a - (top - a));
            // Tested after drawing, so that radius 0, where a == b at once, still gets its
            // outline.
            if (a >= b) {
                break;
            }
            ++a;
            // A negative decision means that the midpoint lies inside the circle, so b is kept;
            // otherwise b shrinks by one. The increments grow by 2 per step, and diagonal by 2
            // more when b shrank, which keeps the walk in integer additions.
            if (decision < 0) {
                decision += east;
            } else {
                decision += diagonal;
                --b;
                diagonal += 2;
            }
            east += 2;
            diagonal += 2;
        }
        // Fills what lies between the corner centres. With a radius too big for the rectangle a
        // size is zero or negative and this draws nothing.
        Graphics::fillRect(g, left, top, w - 2 * r, h - 2 * r);
    };
    std::mt19937 random(11);
    auto in = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int i = 0; i < 400; ++i) {
        const int32_t x = in(-30, 40);
        const int32_t y = in(-30, 40);
        const int32_t w = in(-8, 60);
        const int32_t h = in(-8, 60);
        // The last 20 cases allow arc widths up to 400, so a radius can be far larger than the
        // sides, which are at most 60.
        const int32_t arcWidth = in(0, i < 380 ? 40 : 400);
        const int32_t clip[4] = {in(-5, 30), in(-5, 30), in(0, 50), in(0, 50)};
        const int32_t shift[2] = {in(-10, 10), in(-10, 10)};
        // Every fourth case is half transparent. Outlines that share a pixel blend over it more
        // than once, so here fillRoundRect must match not just the shape but how often each pixel
        // is painted.
        const uint32_t colour = i % 4 == 3 ? 0x80E0A040u : 0xFFE0A040u;
        Image* images[2] = {Image::createImage(48, 40), Image::createImage(48, 40)};
        for (int which = 0; which < 2; ++which) {
            Graphics* g = graphicsOn(images[which]);
            Graphics::setColor(g, 0x203040);
            Graphics::fillRect(g, 0, 0, 48, 40);
            Graphics::setClip(g, clip[0], clip[1], clip[2], clip[3]);
            Graphics::translate(g, shift[0], shift[1]);
            g->m_color = colour;  // setColor makes every colour opaque; a fresh Graphics has alpha 0
            if (which == 0) {
                Graphics::fillRoundRect(g, x, y, w, h, arcWidth, 0);
            } else {
                byTheRule(g, x, y, w, h, arcWidth);
            }
        }
        ASSERT_EQ(pixelsOf(images[0]), pixelsOf(images[1]))
            << "case " << i << ": " << x << ", " << y << ", " << w << " x " << h << ", arc " << arcWidth;
    }
}

TEST_F(GraphicsTest, ArcsInWholeQuadrantsAndTriangles) {
    struct Case {
        const char* name;
        void (*draw)(Graphics* g);
        Grid expected;
    };
    // Angles start at three o'clock and grow counterclockwise, and an arc covers whole quadrants:
    // 10 to 40 degrees fills the entire upper right one, and 350 plus 20 crosses zero and takes
    // both on the right. Size 4 reaches 5 pixels. The triangle leaves out its far edges, so row 0
    // has 4 pixels instead of 5, and three points on one line fill nothing.
    const Case cases[] = {
        {"fillArc whole", [](Graphics* g) { Graphics::fillArc(g, 0, 0, 4, 4, 0, 360); },
         {"..#..", ".###.", "#####", ".###.", "..#.."}},
        {"fillArc upper right", [](Graphics* g) { Graphics::fillArc(g, 0, 0, 4, 4, 10, 30); },
         {"..#..", "..##.", "..###", ".....", "....."}},
        {"fillArc lower half, clockwise", [](Graphics* g) { Graphics::fillArc(g, 0, 0, 4, 4, 0, -180); },
         {".....", ".....", ".....", ".###.", "..#.."}},
        {"fillArc across three o'clock", [](Graphics* g) { Graphics::fillArc(g, 0, 0, 4, 4, 350, 20); },
         {"..#..", "..##.", "..###", "..##.", "..#.."}},
        {"drawArc whole", [](Graphics* g) { Graphics::drawArc(g, 0, 0, 4, 4, 0, 360); },
         {"..#..", ".#.#.", "#...#", ".#.#.", "..#.."}},
        {"drawArc nothing", [](Graphics* g) { Graphics::drawArc(g, 0, 0, 4, 4, 90, 0); },
         {".....", ".....", ".....", ".....", "....."}},
        {"fillTriangle", [](Graphics* g) { Graphics::fillTriangle(g, 0, 0, 4, 0, 0, 4); },
         {"####.", "###..", "##...", "#....", "....."}},
        {"fillTriangle flat", [](Graphics* g) { Graphics::fillTriangle(g, 0, 0, 2, 2, 4, 4); },
         {".....", ".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        Image* image = Image::createImage(5, 5);
        Graphics* g = graphicsOn(image);
        Graphics::setColor(g, 0xFFFFFF);
        c.draw(g);
        EXPECT_EQ(coverage(image), c.expected) << c.name;
    }
    // A wide ellipse's outline is one 8-connected piece, even where it runs steeply.
    Image* wide = Image::createImage(40, 11);
    Graphics* g = graphicsOn(wide);
    Graphics::setColor(g, 0xFFFFFF);
    Graphics::drawArc(g, 0, 0, 38, 10, 0, 360);
    // Pieces are counted by flood fill on this copy: a pixel still marked # starts a new piece,
    // and what can be reached from it through the eight neighbours is turned into o.
    Grid outline = coverage(wide);
    int pieces = 0;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (outline[y][x] != '#') {
                continue;
            }
            ++pieces;
            std::vector<std::pair<int, int>> pending = {{x, y}};
            // Marked when it is put on the stack, not when taken off, so no pixel is queued twice.
            outline[y][x] = 'o';
            while (!pending.empty()) {
                auto [px, py] = pending.back();
                pending.pop_back();
                for (int ny = std::max(py - 1, 0); ny <= std::min(py + 1, 10); ++ny) {
                    for (int nx = std::max(px - 1, 0); nx <= std::min(px + 1, 39); ++nx) {
                        if (outline[ny][nx] == '#') {
                            outline[ny][nx] = 'o';
                            pending.emplace_back(nx, ny);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(pieces, 1);
}

// The 3 x 2 source region (1 2 3 / 4 5 6) taken from (1, 1) of a larger image, drawn at (0, 0).
TEST_F(GraphicsTest, DrawRegionInTheEightTransforms) {
    struct Case {
        int32_t transform;
        int32_t width;
        Pixels expected;
    };
    // The expected pixels are read row by row. A quarter turn clockwise puts the lower source row
    // first: 1 2 3 / 4 5 6 becomes 4 1 / 5 2 / 6 3, which is TRANS_ROT90. The last four transforms
    // exchange width and height.
    const Case cases[] = {
        {Graphics::TRANS_NONE, 3, {1, 2, 3, 4, 5, 6}},
        {Graphics::TRANS_MIRROR_ROT180, 3, {4, 5, 6, 1, 2, 3}},
        {Graphics::TRANS_MIRROR, 3, {3, 2, 1, 6, 5, 4}},
        {Graphics::TRANS_ROT180, 3, {6, 5, 4, 3, 2, 1}},
        {Graphics::TRANS_MIRROR_ROT270, 2, {1, 4, 2, 5, 3, 6}},
        {Graphics::TRANS_ROT90, 2, {4, 1, 5, 2, 6, 3}},
        {Graphics::TRANS_ROT270, 2, {3, 6, 2, 5, 1, 4}},
        {Graphics::TRANS_MIRROR_ROT90, 2, {6, 3, 5, 2, 4, 1}},
    };
    for (const Case& c : cases) {
        // The 9s around the region would show up in the target if a walk read one pixel too far.
        Image* source = imageOf(5, 4, {9, 9, 9, 9, 9, 9, 1, 2, 3, 9, 9, 4, 5, 6, 9, 9, 9, 9, 9, 9});
        Image* target = Image::createImage(c.width, 6 / c.width);
        Graphics::drawRegion(graphicsOn(target), source, 1, 1, 3, 2, c.transform, 0, 0, 0);
        EXPECT_EQ(pixelsOf(target), c.expected) << "transform " << c.transform;
    }
}

// The reference for one source pixel of a region: copied, skipped when keyed, or blended field by
// field (alpha nibble n weighs 17 n / 256; channels widened by shifting; floor of the step).
uint16_t referencePut(int32_t type, uint16_t old, uint16_t source) {
    if (type == kPixelTypeRgb565) {
        return source;
    }
    if (type == kPixelTypeRgb565Keyed) {
        return source == kTransparentKey ? old : source;
    }
    // 17 x 15 = 255, so the heaviest weight is 255 / 256 and full alpha is not quite a copy.
    const int32_t alpha = 17 * (source >> 12);
    // The shift rounds down for a negative step too: green from 63 to 0 at alpha 136 is -8568 /
    // 256, taken as -34, which gives 29. Division would round towards zero and give 30.
    auto step = [alpha](int32_t from, int32_t to) { return from + (((to - from) * alpha) >> 8); };
    const int32_t red = step(old >> 11, ((source >> 8) & 0xF) << 1);
    const int32_t green = step((old >> 5) & 0x3F, ((source >> 4) & 0xF) << 2);
    const int32_t blue = step(old & 0x1F, (source & 0xF) << 1);
    return static_cast<uint16_t>(red << 11 | green << 5 | blue);
}

// Regions large enough for the blocked copies and the tiled walks, against the walk table applied
// pixel by pixel.
TEST_F(GraphicsTest, LargeRegionsFollowTheWalkTable) {
    std::mt19937 random(11);
    constexpr int32_t kSourceWidth = 75;
    constexpr int32_t kSourceHeight = 70;
    constexpr int32_t kTargetSide = 80;
    // The region fits inside the source (2 + 70 <= 75, 1 + 67 <= 70) and, straight or turned,
    // inside the target (at most 4 + 70 = 74 of 80). The reference below has no clip test and
    // relies on that.
    const int32_t x = 4, y = 3, xSource = 2, ySource = 1, w = 70, h = 67;
    for (int32_t type : {kPixelTypeRgb565, kPixelTypeRgb565Keyed, kPixelTypeArgb4444}) {
        for (int32_t transform = 0; transform < 8; ++transform) {
            Pixels sourcePixels(kSourceWidth * kSourceHeight);
            for (uint16_t& pixel : sourcePixels) {
                pixel = random() % 5 == 0 ? kTransparentKey : static_cast<uint16_t>(random());
            }
            Pixels expected(kTargetSide * kTargetSide);
            for (uint16_t& pixel : expected) {
                pixel = static_cast<uint16_t>(random());
            }
            Image* source = imageOf(kSourceWidth, kSourceHeight, sourcePixels, type);
            Image* target = imageOf(kTargetSide, kTargetSide, expected);
            Graphics::drawRegion(graphicsOn(target), source, xSource, ySource, w, h, transform, x, y, 0);
            // Up to here expected holds the background; the loop replays the draw over it one
            // source pixel at a time. Each lands on a target pixel of its own, so the order of the
            // loop makes no difference.
            for (int32_t r = 0; r < h; ++r) {
                for (int32_t i = 0; i < w; ++i) {
                    int32_t px = 0;
                    int32_t py = 0;
                    // The transform reads as three bits: 1 runs the source rows backwards, 2 the
                    // source columns, and 4 exchanges the axes, so that a source row becomes a
                    // target column. In 5, the region's first pixel goes to column 4 + 67 - 1 - 0
                    // = 70, the right end of row 3.
                    switch (transform) {
                        case 0: px = x + i; py = y + r; break;
                        case 1: px = x + i; py = y + h - 1 - r; break;
                        case 2: px = x + w - 1 - i; py = y + r; break;
                        case 3: px = x + w - 1 - i; py = y + h - 1 - r; break;
                        case 4: px = x + r; py = y + i; break;
                        case 5: px = x + h - 1 - r; py = y + i; break;
                        case 6: px = x + r; py = y + w - 1 - i; break;
                        default: px = x + h - 1 - r; py = y + w - 1 - i; break;
                    }
                    uint16_t& pixel = expected[static_cast<std::size_t>(py * kTargetSide + px)];
                    pixel = referencePut(type, pixel, sourcePixels[static_cast<std::size_t>((ySource + r) * kSourceWidth + xSource + i)]);
                }
            }
            ASSERT_EQ(pixelsOf(target), expected) << "type " << type << " transform " << transform;
        }
    }
}

TEST_F(GraphicsTest, AnchorsPlaceTheDrawnRectangle) {
    struct Case {
        int32_t anchor;
        int32_t transform;
        int32_t left;
        int32_t top;
    };
    // A 3 x 2 image drawn at (5, 5); turned, it is 2 x 3.
    const Case cases[] = {
        {0, 0, 5, 5},
        {Graphics::TOP | Graphics::LEFT, 0, 5, 5},
        {Graphics::HCENTER | Graphics::VCENTER, 0, 4, 4},
        {Graphics::RIGHT | Graphics::BOTTOM, 0, 2, 3},
        {Graphics::BASELINE | Graphics::HCENTER, 0, 4, 5},
        {Graphics::HCENTER | Graphics::RIGHT, 0, 4, 5},
        {Graphics::RIGHT | Graphics::VCENTER, Graphics::TRANS_ROT90, 3, 4},
    };
    // The translation moves the point (4, 6) to (5, 5), and the anchor takes off the drawn size,
    // halves rounded down: HCENTER gives 5 - 3 / 2 = 4 and RIGHT 5 - 3 = 2. BASELINE leaves y
    // alone, and HCENTER wins over RIGHT when both are set. After a quarter turn the turned size
    // counts, so RIGHT gives 5 - 2 = 3.
    for (const Case& c : cases) {
        Image* target = Image::createImage(10, 10);
        Graphics* g = graphicsOn(target);
        Graphics::translate(g, 1, -1);
        Image* source = filledImage(3, 2, 0xFFFF);
        if (c.transform == 0) {
            Graphics::drawImage(g, source, 4, 6, c.anchor);
        } else {
            Graphics::drawRegion(g, source, 0, 0, 3, 2, c.transform, 4, 6, c.anchor);
        }
        const Grid drawn = coverage(target);
        const int32_t width = c.transform == 0 ? 3 : 2;
        const int32_t height = c.transform == 0 ? 2 : 3;
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                const bool inside = x >= c.left && x < c.left + width && y >= c.top && y < c.top + height;
                EXPECT_EQ(drawn[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], inside ? '#' : '.')
                    << "anchor " << c.anchor << " at " << x << "," << y;
            }
        }
    }
}

// Drawing under a clip equals drawing without one and keeping only the pixels inside the clip, for
// every transform, source type, anchor and position.
TEST_F(GraphicsTest, AClippedDrawEqualsTheWholeDrawMaskedToTheClip) {
    std::mt19937 random(20261216);
    auto pick = [&random](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    const int32_t anchors[] = {0, Graphics::HCENTER | Graphics::VCENTER, Graphics::RIGHT | Graphics::BOTTOM,
                               Graphics::LEFT | Graphics::BOTTOM};
    for (int round = 0; round < 300; ++round) {
        Pixels sourcePixels(7 * 5);
        for (uint16_t& pixel : sourcePixels) {
            pixel = pick(0, 3) == 0 ? kTransparentKey : static_cast<uint16_t>(random());
        }
        const int32_t type = pick(0, 2);
        Pixels background(12 * 10);
        for (uint16_t& pixel : background) {
            pixel = static_cast<uint16_t>(random());
        }
        Image* source = imageOf(7, 5, sourcePixels, type);
        Image* whole = imageOf(12, 10, background);
        Image* clipped = imageOf(12, 10, background);
        const int32_t xSource = pick(0, 6);
        const int32_t ySource = pick(0, 4);
        // At most what is left of the source from xSource on, so that drawRegion's range checks
        // let each case through; the empty debug text at the end confirms it.
        const int32_t width = pick(1, 7 - xSource);
        const int32_t height = pick(1, 5 - ySource);
        const int32_t transform = pick(0, 7);
        const int32_t x = pick(-6, 14);
        const int32_t y = pick(-6, 12);
        const int32_t anchor = anchors[pick(0, 3)];
        const int32_t clip[4] = {pick(-2, 10), pick(-2, 8), pick(0, 10), pick(0, 10)};

        Graphics::drawRegion(graphicsOn(whole), source, xSource, ySource, width, height, transform, x, y, anchor);
        Graphics* g = graphicsOn(clipped);
        Graphics::setClip(g, clip[0], clip[1], clip[2], clip[3]);
        Graphics::drawRegion(g, source, xSource, ySource, width, height, transform, x, y, anchor);

        const Pixels drawnWhole = pixelsOf(whole);
        const Pixels drawnClipped = pixelsOf(clipped);
        for (int32_t py = 0; py < 10; ++py) {
            for (int32_t px = 0; px < 12; ++px) {
                const std::size_t at = static_cast<std::size_t>(py * 12 + px);
                const bool inClip = px >= clip[0] && px < clip[0] + clip[2] && py >= clip[1] && py < clip[1] + clip[3];
                // A pixel outside the clip must still be the background. One inside must equal the
                // unclipped drawing, which fails if clipping shifts the place in the source where
                // reading starts.
                ASSERT_EQ(drawnClipped[at], inClip ? drawnWhole[at] : background[at])
                    << "round " << round << " transform " << transform << " at " << px << "," << py;
            }
        }
    }
    EXPECT_EQ(takeDebugText(), "");
}

TEST_F(GraphicsTest, KeyedSourcesSkipTheKeyAndTranslucentOnesBlend) {
    struct Case {
        int32_t type;
        uint16_t source;
        uint16_t old;
        uint16_t expected;
    };
    // With the plain RGB565 type the key colour is copied like any other. In the blend of 0x8F00
    // over white, red is 31 - 1 = 30, green 63 - 34 = 29 and blue 31 - 17 = 14, together 0xF3AE.
    // For 0xFFFF over black the weight 255 turns 30 into 29 and 60 into 59, together 0xEF7D.
    const Case cases[] = {
        {kPixelTypeRgb565Keyed, kTransparentKey, 0x1234, 0x1234},
        {kPixelTypeRgb565Keyed, 0xF800, 0x1234, 0xF800},
        {kPixelTypeRgb565, kTransparentKey, 0x1234, kTransparentKey},
        // Alpha 8 weighs 136 / 256; the 4-bit channels are widened by shifting.
        {kPixelTypeArgb4444, 0x8F00, 0xFFFF, 0xF3AE},
        {kPixelTypeArgb4444, 0x0FFF, 0x1234, 0x1234},
        // Alpha 15 is 255 / 256: a remainder of the old value stays.
        {kPixelTypeArgb4444, 0xFF00, 0xFFFF, 0xF000},
        {kPixelTypeArgb4444, 0xFF00, 0x0000, 0xE800},
        {kPixelTypeArgb4444, 0xFFFF, 0x0000, 0xEF7D},
    };
    for (const Case& c : cases) {
        Image* source = imageOf(1, 1, {c.source}, c.type);
        Image* target = imageOf(1, 1, {c.old});
        Graphics::drawImage(graphicsOn(target), source, 0, 0, 0);
        EXPECT_EQ(pixelsOf(target), Pixels{c.expected}) << c.type << " " << std::hex << c.source;
    }
}

TEST_F(GraphicsTest, DrawRegionChecksDrawNothing) {
    struct Case {
        const char* name;
        int32_t xSource;
        int32_t ySource;
        int32_t width;
        int32_t height;
        int32_t transform;
        int32_t sourceType;
        bool nullSource;
        const char* message;
    };
    // The source is 3 x 2, so a width of 2 at x_src 2 would end at 4, past column 3. For INT32_MAX
    // the sum x_src + width wraps in 32 bits, so a range test must not rest on it. The last case
    // has a null source and a position out of range, yet is silent, because a drawing wholly
    // outside the clip returns first.
    const Case cases[] = {
        {"null source", 0, 0, 2, 2, 0, 0, true, "drawRegion pSrc\n"},
        {"x before the source", -1, 0, 2, 2, 0, 0, false, "drawRegion x_src\n"},
        {"x past the source", 2, 0, 2, 2, 0, 0, false, "drawRegion x_src\n"},
        {"x far past the source", INT32_MAX, 0, 2, 2, 0, 0, false, "drawRegion x_src\n"},
        {"y past the source", 0, 1, 2, 2, 0, 0, false, "drawRegion y_src\n"},
        {"transform 8", 0, 0, 2, 2, 8, 0, false, "drawRegion transform\n"},
        {"transform -1", 0, 0, 2, 2, -1, 0, false, "drawRegion transform\n"},
        {"palettised source", 0, 0, 2, 2, 0, kPixelTypePalette8, false, "m_pixelType\n"},
        {"clipped away before any check", 5, 5, 2, 2, 0, 0, true, ""},
    };
    for (const Case& c : cases) {
        Image* source = filledImage(3, 2, 0xFFFF);
        if (c.sourceType == kPixelTypePalette8) {
            source = newObject<Image>();
            ASSERT_TRUE(Image::initImage(source, 3, 2, kPixelTypePalette8, 12));
        }
        Image* target = Image::createImage(4, 4);
        Graphics* g = graphicsOn(target);
        // The case without a message is drawn at column 10 of a target 4 wide, which clips it
        // away.
        const int32_t x = c.message[0] == '\0' ? 10 : 0;
        Graphics::drawRegion(g, c.nullSource ? nullptr : source, c.xSource, c.ySource, c.width, c.height, c.transform,
                             x, 0, 0);
        EXPECT_EQ(pixelsOf(target), Pixels(16, 0)) << c.name;
        const std::string text = takeDebugText();
        // The text is compared up to the stack trace. Without that word find gives npos and substr
        // keeps the whole text, so the silent case must have left nothing at all.
        EXPECT_EQ(text.substr(0, text.find("stacktrace:")), c.message) << c.name;
    }
    Graphics::drawImage(graphicsOn(Image::createImage(2, 2)), nullptr, 0, 0, 0);
    EXPECT_NE(takeDebugText().find("drawRegion pSrc"), std::string::npos);

    // A palettised target has no 16-bit pixels: reported with an empty line, nothing drawn.
    Image* palettised = newObject<Image>();
    ASSERT_TRUE(Image::initImage(palettised, 3, 2, kPixelTypePalette4, 0));
    Graphics* g = graphicsOn(palettised);
    Graphics::setColor(g, 0xFFFFFF);
    Graphics::fillRect(g, 0, 0, 3, 2);
    EXPECT_EQ(takeDebugText().substr(0, 13), "\nstacktrace:\n");
    // The pixels of this palettised image are a byte array, checked whole for a stray write.
    auto* bytes = static_cast<ByteArray*>(palettised->m_pixels);
    for (int32_t i = 0; i < bytes->length; ++i) {
        EXPECT_EQ((*bytes)[i], 0);
    }
}

// The reference for drawRGB: the clipped rectangle, each pixel from offset + row x scanlength +
// column of the array.
TEST_F(GraphicsTest, DrawRGBReadsFromOffsetAndScanlength) {
    struct Case {
        int32_t offset;
        int32_t scanlength;
        int32_t rect[4];
        int32_t clip[4];
    };
    // Rows start scanlength apart, which may be negative or 0. Offset 9 with -4 reads rows from 9,
    // 5 and 1; scanlength 0 repeats the same four values in each row. For the rectangle at (-1,
    // -1) the first visible pixel is (0, 0), read from 0 + 1 x 4 + 1 = 5.
    const Case cases[] = {
        {0, 3, {0, 0, 3, 3}, {0, 0, 5, 4}},   {2, 4, {1, 1, 2, 2}, {0, 0, 5, 4}},
        {0, 4, {-1, -1, 3, 3}, {0, 0, 5, 4}}, {9, -4, {0, 0, 3, 3}, {0, 0, 5, 4}},
        {0, 5, {0, 0, 5, 4}, {1, 1, 2, 2}},   {3, 0, {0, 0, 4, 4}, {0, 0, 5, 4}},
        {0, 3, {3, 2, 3, 3}, {0, 0, 5, 4}},
    };
    std::vector<uint32_t> values(24);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Red grows by at least 10 from one value to the next, more than the 8 that RGB565 merges,
        // so no two values give the same pixel and a wrong index shows.
        values[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A0B0C + 0x010203);
    }
    for (const Case& c : cases) {
        IntArray* rgb = intArrayOf(values);
        Image* target = Image::createImage(5, 4);
        Graphics* g = graphicsOn(target);
        Graphics::setClip(g, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        Graphics::drawRGB(g, rgb, c.offset, c.scanlength, c.rect[0], c.rect[1], c.rect[2], c.rect[3], false);
        Pixels expected(20, 0);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                const bool inRect = x >= c.rect[0] && x < c.rect[0] + c.rect[2] && y >= c.rect[1] && y < c.rect[1] + c.rect[3];
                const bool inClip = x >= c.clip[0] && x < c.clip[0] + c.clip[2] && y >= c.clip[1] && y < c.clip[1] + c.clip[3];
                if (inRect && inClip) {
                    // Row and column count from the rectangle's own corner, not the clip's, so
                    // cutting the drawing does not change which value a pixel gets.
                    const int32_t at = c.offset + (y - c.rect[1]) * c.scanlength + (x - c.rect[0]);
                    expected[static_cast<std::size_t>(y * 5 + x)] = toRGB565(values[static_cast<std::size_t>(at)]);
                }
            }
        }
        EXPECT_EQ(pixelsOf(target), expected) << c.offset << " " << c.scanlength;
    }
    EXPECT_EQ(takeDebugText(), "");
}

// Both ends of the range to be read count. Offset 1 with scanlength 3 starts the fourth row at 10
// and ends it at 12, one past the last index 11; offset 4 with -4 has rows starting at 4, 0 and
// -4. INT32_MAX for both overflows if offset + row x scanlength is worked out in 32 bits.
TEST_F(GraphicsTest, DrawRGBNeverReadsOutsideTheArray) {
    struct Case {
        int32_t offset;
        int32_t scanlength;
        int32_t rect[4];
    };
    // The array holds 12 values; the target is 4 x 4.
    const Case cases[] = {
        {-1, 3, {0, 0, 3, 3}},
        {1, 3, {0, 0, 3, 4}},
        {0, 5, {0, 0, 3, 3}},
        {4, -4, {0, 0, 2, 3}},
        {10, 1, {0, 0, 3, 1}},
        {INT32_MAX, INT32_MAX, {0, 0, 2, 2}},
        {0, INT32_MIN, {0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        IntArray* rgb = intArrayOf(std::vector<uint32_t>(12, 0xFFFFFFFF));
        Image* target = Image::createImage(4, 4);
        Graphics::drawRGB(graphicsOn(target), rgb, c.offset, c.scanlength, c.rect[0], c.rect[1], c.rect[2], c.rect[3],
                          false);
        // The call is refused as a whole: rows that would have fitted are not drawn either.
        EXPECT_EQ(pixelsOf(target), Pixels(16, 0)) << c.offset << " " << c.scanlength;
        EXPECT_NE(takeDebugText().find("drawRGB offset, scanlength"), std::string::npos) << c.offset;
    }
    Graphics::drawRGB(graphicsOn(Image::createImage(2, 2)), nullptr, 0, 2, 0, 0, 2, 2, true);
    EXPECT_NE(takeDebugText().find("drawRGB rgbData"), std::string::npos);
}

TEST_F(GraphicsTest, DrawRGBAlphaAndTranslucentTargets) {
    struct Case {
        bool processAlpha;
        int32_t targetType;
        uint32_t value;
        uint16_t old;
        uint16_t expected;
    };
    // On an RGB565 target, processAlpha false treats a value as opaque, while true skips alpha 0
    // and blends 0x80 to 0xFBEF, the result drawLine gives for this colour over white. A
    // translucent target is overwritten rather than blended: each byte keeps its upper four bits,
    // so 0x12345678 becomes 0x1357, alpha included.
    const Case cases[] = {
        {true, kPixelTypeRgb565, 0x00FF0000, 0x1234, 0x1234},
        {true, kPixelTypeRgb565, 0xFFFF0000, 0x1234, 0xF800},
        {true, kPixelTypeRgb565, 0x80FF0000, 0xFFFF, 0xFBEF},
        {false, kPixelTypeRgb565, 0x00FF0000, 0x1234, 0xF800},
        {true, kPixelTypeArgb4444, 0x80FF0000, 0x1234, 0x8F00},
        {false, kPixelTypeArgb4444, 0x12345678, 0xFFFF, 0x1357},
    };
    for (const Case& c : cases) {
        Image* target = imageOf(1, 1, {c.old}, c.targetType);
        Graphics::drawRGB(graphicsOn(target), intArrayOf({c.value}), 0, 1, 0, 0, 1, 1, c.processAlpha);
        EXPECT_EQ(pixelsOf(target), Pixels{c.expected}) << std::hex << c.value;
    }
}

// The screen's pixels are the back buffer's: drawing shows there, and they stay put however much
// the collector moves.
TEST_F(GraphicsTest, TheScreenDrawsIntoTheBackBuffer) {
    Application* application = Application::getInstance();
    auto* screen = static_cast<Image*>(application->m_screenImage);
    auto* g = static_cast<Graphics*>(application->m_screenGraphics);
    void* backBuffer = m_shell->m_backBuffer->pixels;
    Graphics::setColor(g, 0xFF0000);
    // Runs past the 480 x 800 screen on the right and at the bottom; columns 470 to 479 and rows
    // 790 to 799 remain.
    Graphics::fillRect(g, 470, 790, 20, 20);
    // The arrays are not kept, so the collection after them has something to clear away.
    for (int i = 0; i < 50; ++i) {
        newShortArray(1000);
    }
    application->m_objectManager->gc(0);
    // Drawn after the collection: the lit pixel (0, 0), checked below, comes from this line and
    // not from the fill, so it shows that the Graphics still reaches the back buffer.
    Graphics::drawLine(g, 0, 0, 479, 799);
    EXPECT_EQ(screen->m_pixels->m_data, backBuffer);
    EXPECT_EQ(surfacePixel(m_shell->m_backBuffer, 479, 799), 0xF800);
    EXPECT_EQ(surfacePixel(m_shell->m_backBuffer, 470, 790), 0xF800);
    // One column left of the fill; the diagonal passes column 469 near row 782, so it does not
    // touch this pixel.
    EXPECT_EQ(surfacePixel(m_shell->m_backBuffer, 469, 790), 0x0000);
    EXPECT_EQ(surfacePixel(m_shell->m_backBuffer, 0, 0), 0xF800);
}

}  // namespace
