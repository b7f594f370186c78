// The stroke font: widths, glyph pixels against hand-made grids, anchors and line feeds, and the
// Font objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/device_statics.h"
#include "device/font.h"
#include "device/lcdui.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "tests/support/runtime_host.h"

namespace {

using lcdui::Font;
using lcdui::Graphics;

// Draws text with the stroke font into small pixel buffers owned by the fixture and compares what
// is lit with grids and boxes worked out by hand. In the drawing tests canvas builds a Graphics
// over m_pixels, a GraphicsText call draws in white, and grid or litBox reads m_pixels back. The
// width tests need no canvas and ask Font directly. Errors arrive as a pending exception on the
// application, which pendingClass takes and clears, so it has to be called after each operation
// whose outcome matters.
constexpr int32_t kHcenter = 1;
constexpr int32_t kLeft = 4;
constexpr int32_t kRight = 8;
constexpr int32_t kTop = 16;
constexpr int32_t kBottom = 32;
constexpr int32_t kBaseline = 64;

struct Box {
    int32_t left, top, right, bottom;  // inclusive; left > right when nothing is lit
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
}

class FontTest : public RuntimeTest {
protected:
    // The device classes' statics (the default font and the font cache) and factory.
    void installResourceHook() override {
        registerDeviceClasses();
        RuntimeTest::installResourceHook();
    }

    // White on black over pixels of our own, which the collector never moves.
    Graphics* canvas(int32_t width, int32_t height) {
        // The image gets the address of m_pixels' storage. A later call may move or clear that
        // storage, so a Graphics from an earlier call must not be drawn with any more.
        m_width = width;
        m_height = height;
        m_pixels.assign(static_cast<std::size_t>(width * height), 0);
        ScreenImage* image = ScreenImage::create();
        ScreenImage::attachPixels(image, width, height, m_pixels.data());
        auto* g = newObject<Graphics>();
        Graphics::_init_(g, image);
        // Without this the new Graphics would have alpha 0 and its drawing would leave no trace.
        Graphics::setColor(g, 0xFFFFFF);
        return g;
    }
    bool lit(int32_t x, int32_t y) const { return m_pixels[static_cast<std::size_t>(y * m_width + x)] != 0; }
    std::vector<std::string> grid() const {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < m_height; ++y) {
            std::string row;
            for (int32_t x = 0; x < m_width; ++x) {
                row += lit(x, y) ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
    // A negative toRow stands for the last row. The box starts inside out, so with nothing lit it
    // comes back with right == -1, which serves as the test for a dark canvas.
    Box litBox(int32_t fromRow = 0, int32_t toRow = -1) const {
        Box box{m_width, m_height, -1, -1};
        for (int32_t y = fromRow; y <= (toRow < 0 ? m_height - 1 : toRow); ++y) {
            for (int32_t x = 0; x < m_width; ++x) {
                if (lit(x, y)) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
                }
            }
        }
        return box;
    }

    static String* text(const std::u16string& value) {
        return String::fromUnitPointer(value.data(), static_cast<int32_t>(value.size()));
    }
    static CharArray* chars(const std::u16string& value) { return String::toCharArray(text(value)); }
    // Clearing the exception keeps one failed operation from showing up in the next check. Zero
    // means that nothing was pending.
    int32_t pendingClass() {
        java_lang_Throwable* pending = m_application.m_pendingException;
        m_application.m_pendingException = nullptr;
        return pending != nullptr ? pending->m_classId : 0;
    }

    std::vector<int16_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

TEST_F(FontTest, WidthsAreThoseOfTheLastLine) {
    Font* font = Font::getDefaultFont();
    struct Case {
        std::u16string text;
        int32_t width;
    };
    // A letter or space advances 12, a comma, semicolon or full stop 6 and a tab 48, so "a,b" is
    // 12 + 6 + 12 = 30. A line feed starts the count again, which leaves 12 for the C after it.
    const Case cases[] = {
        {u"AB", 24},         {u"a,b", 30},        {u"AB\nC", 12},      {u"\t", 48},
        {u"x y", 36},        {u";.", 12},         {u"", 0},            {u"\u00C9", 0},
        {u"A\u00C9B", 24},   {u"A\u0141", 24},  // only the low byte counts: 0x41 is "A"
        {std::u16string(u"A\u0100B", 3), 12},  // a low byte of 0 ends the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Font::stringWidth(font, text(c.text)), c.width) << toUtf8(text(c.text));
    }
    const std::pair<char16_t, int32_t> characters[] = {{u'A', 12}, {u',', 6}, {u'\t', 48}, {u'\n', 0}, {u'\u00E9', 0}, {u' ', 12}};
    for (const auto& [c, width] : characters) {
        EXPECT_EQ(Font::charWidth(font, c), width) << static_cast<int>(c);
    }
    EXPECT_EQ(Font::substringWidth(font, text(u"ABCD"), 1, 2), 24);
    // Five units reach as far as D, so the last line measured is "CD": 2 x 12 = 24.
    EXPECT_EQ(Font::charsWidth(font, chars(u"AB\nCDE"), 0, 5), 24);
    EXPECT_EQ(Font::charsWidth(font, chars(u"AB\nCDE"), 1, 1), 12);
    EXPECT_EQ(pendingClass(), 0);
}

TEST_F(FontTest, RangesOutsideTheTextRaise) {
    Font* font = Font::getDefaultFont();
    Graphics* g = canvas(40, 20);
    // Each range runs past the two units, or starts or counts below zero. The offset 0x7FFFFFFF
    // plus 2 wraps to a negative number in 32 bits, so comparing a plain sum with the length would
    // accept it.
    const std::function<void()> operations[] = {
        [&] { Font::substringWidth(font, text(u"AB"), 1, 2); },
        [&] { Font::substringWidth(font, text(u"AB"), -1, 1); },
        [&] { Font::substringWidth(font, text(u"AB"), 0, -1); },
        [&] { Font::charsWidth(font, chars(u"AB"), 2, 1); },
        [&] { GraphicsText::drawChars(g, chars(u"AB"), 1, 2, 0, 0, kLeft | kTop); },
        [&] { GraphicsText::drawChars(g, chars(u"AB"), 0x7FFFFFFF, 2, 0, 0, kLeft | kTop); },
    };
    for (const auto& operation : operations) {
        operation();
        EXPECT_EQ(pendingClass(), ClassId::java_lang_IndexOutOfBoundsException);
    }
    EXPECT_EQ(litBox().right, -1);
    Font::stringWidth(font, nullptr);
    EXPECT_EQ(pendingClass(), ClassId::java_lang_NullPointerException);
    // Measuring null raises, while drawing null is ignored.
    GraphicsText::drawString(g, nullptr, 0, 0, kLeft | kTop);
    GraphicsText::drawChars(g, nullptr, 0, 0, 0, 0, kLeft | kTop);
    EXPECT_EQ(pendingClass(), 0);
}

TEST_F(FontTest, GlyphsMatchTheirGrids) {
    struct Case {
        char16_t glyph;
        std::vector<std::string> rows;  // the glyph drawn at (1, 0)
    };
    // The letters and digits span 9 x 9 pixels, from the drawing point (1, 0) to (9, 8). The comma
    // goes beyond that: its tail is in column 0, left of the drawing point, and runs down to row
    // 10. The dot of the question mark is in row 11, the last of the 12-pixel line.
    const Case cases[] = {
        {u'L', {".#........", ".#........", ".#........", ".#........", ".#........", ".#........", ".#........",
                ".#........", ".#########", "..........", "..........", ".........."}},
        {u'1', {".........#", ".........#", ".........#", ".........#", ".........#", ".........#", ".........#",
                ".........#", ".........#", "..........", "..........", ".........."}},
        {u'8', {".#########", ".#.......#", ".#.......#", ".#.......#", ".#########", ".#.......#", ".#.......#",
                ".#.......#", ".#########", "..........", "..........", ".........."}},
        {u'Z', {".#########", "........#.", ".......#..", "......#...", ".....#....", "....#.....", "...#......",
                "..#.......", ".#########", "..........", "..........", ".........."}},
        {u'?', {".#########", ".........#", ".........#", ".........#", ".....#####", ".....#....", ".....#....",
                ".....#....", ".....#....", "..........", "..........", ".....#...."}},
        {u',', {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
                ".#........", ".#........", "#.........", "#.........", ".........."}},
        {u'-', std::vector<std::string>(12, "..........")},  // no glyph
    };
    for (const Case& c : cases) {
        Graphics* g = canvas(10, 12);
        GraphicsText::drawString(g, text(std::u16string(1, c.glyph)), 1, 0, kLeft | kTop);
        EXPECT_EQ(grid(), c.rows) << static_cast<char>(c.glyph);
    }
}

TEST_F(FontTest, LowerCaseLooksLikeUpperCase) {
    Graphics* g = canvas(340, 12);
    GraphicsText::drawString(g, text(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 0, 0, kLeft | kTop);
    // Copied, because the next canvas call wipes m_pixels.
    const std::vector<int16_t> upper = m_pixels;
    g = canvas(340, 12);
    GraphicsText::drawString(g, text(u"abcdefghijklmnopqrstuvwxyz"), 0, 0, kLeft | kTop);
    EXPECT_EQ(m_pixels, upper);
}

TEST_F(FontTest, AnchorsPlaceTheText) {
    struct Case {
        std::u16string text;
        int32_t x, y, anchor;
        Box box;
    };
    // "HI" is 2 x 12 = 24 wide, so centred on 100 it starts at 88. "H" standing on 40 starts at
    // row 40 - 12 = 28, and right-aligned to 50 at column 38; its strokes light 9 of the 12
    // columns. The baseline anchor leaves y alone, in step with a baseline position of 0.
    const Case cases[] = {
        {u"HI", 100, 50, kHcenter | kTop, {88, 50, 104, 58}},
        {u"H", 20, 40, kLeft | kBottom, {20, 28, 28, 36}},
        {u"H", 50, 20, kRight | kTop, {38, 20, 46, 28}},
        {u"H", 50, 20, kHcenter | kBaseline, {44, 20, 52, 28}},
        {u"\tA", 0, 0, kLeft | kTop, {48, 0, 56, 8}},
        {u"\u00C9A", 0, 0, kLeft | kTop, {0, 0, 8, 8}},  // from 128 up: neither drawn nor advanced over
    };
    for (const Case& c : cases) {
        Graphics* g = canvas(200, 80);
        GraphicsText::drawString(g, text(c.text), c.x, c.y, c.anchor);
        EXPECT_EQ(litBox(), c.box) << toUtf8(text(c.text)) << " anchor " << c.anchor;
    }
}

TEST_F(FontTest, EachLinePlacesItselfByTheAnchor) {
    struct Case {
        std::u16string text;
        int32_t x, anchor;
        Box firstLine, secondLine;
    };
    // Centred on 50, "A" starts at 50 - 6 = 44 and "BB" at 50 - 12 = 38. The second line is 12
    // lower, at row 22, so splitting the rows at 21 keeps the two boxes apart.
    const Case cases[] = {
        {u"A\nBB", 50, kHcenter | kTop, {44, 10, 52, 18}, {38, 22, 58, 30}},
        {u"AA\nA", 100, kRight | kTop, {76, 10, 96, 18}, {88, 22, 96, 30}},
        {u"AA\nA", 10, kLeft | kTop, {10, 10, 30, 18}, {10, 22, 18, 30}},
    };
    for (const Case& c : cases) {
        Graphics* g = canvas(120, 40);
        GraphicsText::drawString(g, text(c.text), c.x, 10, c.anchor);
        EXPECT_EQ(litBox(0, 20), c.firstLine) << toUtf8(text(c.text));
        EXPECT_EQ(litBox(21, 39), c.secondLine) << toUtf8(text(c.text));
    }
    // drawChars places the characters it draws, not the whole array.
    Graphics* g = canvas(120, 40);
    // Two characters are 24 wide and start at 100 - 24 = 76; all four would have started at 52.
    GraphicsText::drawChars(g, chars(u"AAAA"), 1, 2, 100, 10, kRight | kTop);
    EXPECT_EQ(litBox(), (Box{76, 10, 96, 18}));
}

TEST_F(FontTest, TextKeepsToTheTranslationAndClip) {
    Graphics* g = canvas(60, 20);
    Graphics::translate(g, 10, 5);
    // Set after the translation, the clip covers columns 10 to 23 of the canvas. The second H
    // starts at column 22 and would reach 30, but is cut after 23.
    Graphics::setClip(g, 0, 0, 14, 20);
    GraphicsText::drawString(g, text(u"HH"), 0, 0, kLeft | kTop);
    EXPECT_EQ(litBox(), (Box{10, 5, 23, 13}));
}

TEST_F(FontTest, FontsAreCachedByTheirValues) {
    Font* font = Font::getFont(Font::FACE_PROPORTIONAL, Font::STYLE_BOLD, Font::SIZE_LARGE);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Font::getFont(64, 1, 16), font);
    EXPECT_NE(Font::getFont(64, 2, 16), font);
    EXPECT_EQ(Font::getFont(0), Font::getDefaultFont());
    EXPECT_EQ(Font::getFont(1), Font::getDefaultFont());
    // Specifiers 0 and 1 give the default font; 2 is refused with null and an exception.
    EXPECT_EQ(Font::getFont(2), nullptr);
    EXPECT_EQ(pendingClass(), ClassId::java_lang_IllegalArgumentException);

    EXPECT_EQ(Font::getFace(font), 64);
    EXPECT_EQ(Font::getStyle(font), 1);
    EXPECT_EQ(Font::getSize(font), 16);
    EXPECT_EQ(Font::getBaselinePosition(font), 0);
    EXPECT_EQ(Font::virtualTable.getHeight(font), 12);
    EXPECT_EQ(Font::virtualTable.getSize(font), 16);
    Font* italic = Font::getFont(0, Font::STYLE_ITALIC | Font::STYLE_UNDERLINED, 8);
    // Plain, bold, italic, underlined, in that order. Style is a set of bits, so italic and
    // underlined can hold together, while plain means that no bit is set.
    const std::pair<Font*, std::vector<bool>> styles[] = {
        {Font::getDefaultFont(), {true, false, false, false}},
        {font, {false, true, false, false}},
        {italic, {false, false, true, true}},
    };
    for (const auto& [f, expected] : styles) {
        EXPECT_EQ((std::vector<bool>{Font::isPlain(f), Font::isBold(f), Font::isItalic(f), Font::isUnderlined(f)}), expected);
    }
    Object* made = NewInstanceFactory(ClassId::javax_microedition_lcdui_Font);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_classId, ClassId::javax_microedition_lcdui_Font);
}

}  // namespace
