// Bitmap fonts: measuring, the in-text codes and what drawing leaves behind, anchors, wrapping and
// the page drawer's reveal.
#include <utility>

#include "game/drawing/sprite.h"
#include "game/game.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/game_test_support.h"

namespace {

using lcdui::Graphics;

constexpr int32_t kGlyphWidth = 5;
constexpr int32_t kGlyphHeight = 10;
constexpr int32_t kSpaceWidth = 4;
constexpr int32_t kLineSpacing = 7;

// A font of solid glyphs 5 x 10 for the characters 33..126 (element and module c - 32), a 4-pixel
// space, and one palette per ink colour; frame 1 holds the space's element alone, for a glyph that
// names a frame.
Sprite* testFont(const std::vector<uint32_t>& inks, int8_t spaceOffset = 0) {
    SpriteDefinition definition;
    definition.modules = {solidModule(kSpaceWidth, kGlyphHeight, 0)};
    definition.elements = {{0, spaceOffset, 0, 0}};
    for (int c = 33; c <= 126; ++c) {
        definition.modules.push_back(solidModule(kGlyphWidth, kGlyphHeight, 1));
        definition.elements.push_back({static_cast<uint8_t>(c - 32), 0, 0, 0});
    }
    definition.frames = {{static_cast<uint8_t>(definition.elements.size()), 0}, {1, 0}};
    for (uint32_t ink : inks) {
        definition.palettes.push_back({0, ink});
    }
    definition.encoding = 0x64F0;
    Sprite* font = spriteOf(definition);
    ByteArray* charMap = newByteArray(256);
    for (int32_t c = 32; c < 256; ++c) {
        (*charMap)[c] = static_cast<int8_t>(c - 32);
    }
    font->charMap = charMap;
    font->lineSpacing = kLineSpacing;
    return font;
}

class TextTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        // Game font 0: palettes 0..5 have the spacing 0, 1, 0, 1, 0, 1.
        font = testFont({kRed, kGreen, kBlue, kWhite});
        (*statics.references.fonts)[0] = font;
        Game::setFontSpacing(font);
    }
    Sprite* font = nullptr;
    Sprite::Statics& text = Sprite::statics;
};

TEST_F(TextTest, MeasuringCountsTheSpacingBetweenGlyphsOnly) {
    Sprite* plain = testFont({kRed});  // not a game font: its spacing stays 1
    struct Case {
        std::string text;
        int32_t from;
        int32_t to;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        {"", -1, -1, 0, kGlyphHeight},
        {"AB", -1, -1, 2 * 6 - 1, kGlyphHeight},
        {"A B", -1, -1, 6 + kSpaceWidth + 1 + 6 - 1, kGlyphHeight},
        {"AB\nA", -1, -1, 11, kGlyphHeight + kGlyphHeight + kLineSpacing},
        {"A\r\nABC", -1, -1, 17, kGlyphHeight + 2 * (kGlyphHeight + kLineSpacing)},
        // Codes are not glyphs: '^' and 1 and 2 take the byte after them.
        {"^1AB\x01" "A\x02" "AB", -1, -1, 3 * 6 - 1, kGlyphHeight},
        // '~' names the last element; 127 the one after it, which the font does not have.
        {"A~B", -1, -1, 3 * 6 - 1, kGlyphHeight},
        {"A\x7F" "B", -1, -1, 2 * 6 - 1, kGlyphHeight},
        {"ABCD", 1, 3, 11, kGlyphHeight},
        {"ABCD", 2, 99, 11, kGlyphHeight},
    };
    for (const Case& c : cases) {
        Sprite::setTextRange(c.from, c.to);
        Sprite::measureString(plain, byteArrayOf(c.text), false);
        EXPECT_EQ(text.measuredWidth, c.width) << c.text;
        EXPECT_EQ(text.measuredHeight, c.height) << c.text;
    }
    Sprite::setTextRange(-1, -1);
    // No text is as wide as the empty one.
    Sprite::measureString(plain, nullptr, false);
    EXPECT_EQ(text.measuredWidth, 0);
    EXPECT_EQ(Sprite::stringWidthRange(plain, nullptr, 0, -1, false, false), 0);
    // Nothing is 0 wide in a font of no spacing too.
    ASSERT_EQ(font->charSpacing, 0);
    Sprite::measureString(font, byteArrayOf(""), true);
    EXPECT_EQ(text.measuredWidth, 0);
    // The spacing subtracted is the one in force at the start: in the game font "A" has spacing 0,
    // then "^1" gives "B" spacing 1.
    Sprite::measureString(font, byteArrayOf("A^1B"), true);
    EXPECT_EQ(text.measuredWidth, 5 + 6);
    // A substring, inclusive, with its trailing spacing; the range and width stay as they were.
    text.measuredWidth = 123;
    EXPECT_EQ(Sprite::substringWidth(plain, byteArrayOf("ABCD"), 1, 2), 12);
    EXPECT_EQ(text.measuredWidth, 123);
    EXPECT_EQ(text.rangeFrom, -1);
    EXPECT_EQ(text.rangeTo, -1);
}

// A game font takes the spacing of its current palette; a palette past its last takes the last's.
TEST_F(TextTest, AGameFontsSpacingFollowsItsPaletteUpToTheLast) {
    const std::pair<int32_t, int16_t> cases[] = {{2, 0}, {3, 1}, {4, 1}, {5, 1}};  // four palettes
    for (const auto& [palette, spacing] : cases) {
        Sprite::setCurrentPalette(font, palette);
        font->charSpacing = 9;
        Game::setFontSpacing(font);
        EXPECT_EQ(font->charSpacing, spacing) << "palette " << palette;
    }
}

TEST_F(TextTest, CodesChangeThePaletteWhileDrawingAndThePaletteIsRestored) {
    // A and B in palette 0 (spacing 0), C and D in palette 1 (spacing 1); byte 0xC1 is read
    // unsigned and maps to a glyph like any other.
    Canvas canvas(100, 40);
    (*font->charMap)[0xC1] = 'A' - 32;
    Sprite::drawString(font, canvas.g, byteArrayOf("AB^1CD\xC1"), 10, 20, 0);
    struct Expected {
        int32_t x;
        uint16_t colour;
    };
    const Expected expected[] = {{10, kRed565}, {14, kRed565}, {15, kRed565}, {20, kGreen565}, {24, kGreen565},
                                 {25, 0},       {26, kGreen565}, {32, kGreen565}, {36, kGreen565}, {37, 0}};
    for (const Expected& e : expected) {
        EXPECT_EQ(canvas.pixel(e.x, 22), e.colour) << e.x;
    }
    EXPECT_EQ(font->currentPalette, 0);
    EXPECT_EQ(font->charSpacing, 1);  // the spacing is not restored
}

// Code 2 paints the font element its next byte names where the pen stands.
TEST_F(TextTest, AnElementCodePaintsItsElementAtThePen) {
    Canvas canvas(40, 20);
    Sprite::drawString(font, canvas.g, byteArrayOf(std::string("A\x02" "\x05")), 10, 0, 0);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{10, 0, 2 * kGlyphWidth, kGlyphHeight}));
}

TEST_F(TextTest, PaletteCodes) {
    struct Case {
        const char* what;
        std::vector<uint32_t> inks;
        int32_t start;
        std::string codes;
        int32_t palette;
    };
    const std::vector<uint32_t> seven = {kRed, kGreen, kBlue, kWhite, kYellow, kCyan, kRed};
    const Case cases[] = {
        {"a digit is capped at the last palette", {kRed, kGreen, kBlue, kWhite}, 0, "^9", 3},
        {"a digit names its palette, 0 too", {kRed, kGreen, kBlue, kWhite}, 2, "^0", 0},
        {"highlight is capped at the last palette", {kRed, kGreen, kBlue, kWhite}, 0, "^H", 3},
        {"highlight is palette 5", seven, 0, "^H", 5},
        {"highlight off returns to the palette before it", seven, 1, "^H^2^h", 1},
        {"highlight in a highlight keeps the first one", seven, 2, "^H^H^h", 2},
        {"bold on from 2 is 3", seven, 2, "^B", 3},
        {"bold on from others is 1", seven, 4, "^B", 1},
        {"bold off from 3 is 2", seven, 3, "^b", 2},
        {"bold off from others is 0", seven, 5, "^b", 0},
        {"an unknown code changes nothing", seven, 4, "^x", 4},
        {"a font without palettes keeps its palette", {}, 0, "^3^B^H", 0},
        // Code 1 is not a '^' code: applying the codes skips it.
        {"code 1 is not applied", seven, 2, "\x01\x04", 2},
    };
    for (const Case& c : cases) {
        Sprite* sprite = testFont(c.inks);
        sprite->currentPalette = c.start;
        ByteArray* codes = byteArrayOf(c.codes);
        Sprite::applyTextCodes(sprite, codes, 0, codes->length);
        EXPECT_EQ(sprite->currentPalette, c.palette) << c.what;
    }
    // Code 1 with a palette the font lacks draws in the palette it had.
    Canvas canvas(40, 20);
    Sprite::drawString(font, canvas.g, byteArrayOf("\x01\x09" "A\x01\x02" "A"), 0, 0, 0);
    EXPECT_EQ(canvas.pixel(0, 0), kRed565);
    EXPECT_EQ(canvas.pixel(5, 0), kBlue565);
}

TEST_F(TextTest, Anchors) {
    // "AB" is 10 wide in palette 0 (spacing 0) and 10 high. The text is measured without its
    // codes: "^1AB" measures 10 too, and is then drawn with palette 1's spacing, 11 wide.
    struct Case {
        std::string text;
        int32_t anchor;
        std::vector<int32_t> box;
    };
    const Case cases[] = {
        {"AB", Graphics::TOP | Graphics::LEFT, {100, 50, 10, 10}},
        {"AB", Graphics::TOP | Graphics::RIGHT, {90, 50, 10, 10}},
        {"AB", Graphics::TOP | Graphics::HCENTER, {95, 50, 10, 10}},
        {"AB", Graphics::BOTTOM | Graphics::LEFT, {100, 40, 10, 10}},
        {"AB", Graphics::VCENTER | Graphics::HCENTER, {95, 45, 10, 10}},
        {"^1AB", Graphics::TOP | Graphics::RIGHT, {90, 50, 11, 10}},
        // A new line starts back at the text's left, a line advance (10 + 7) lower; the anchor
        // takes the height of all the lines.
        {"AB\nC", Graphics::TOP | Graphics::LEFT, {100, 50, 10, 27}},
        {"C\nAB", Graphics::BOTTOM | Graphics::LEFT, {100, 23, 10, 27}},
    };
    Canvas canvas(200, 100);
    for (const Case& c : cases) {
        canvas.clear();
        Game::setFontSpacing(font);
        Sprite::drawString(font, canvas.g, byteArrayOf(c.text), 100, 50, c.anchor);
        EXPECT_EQ(canvas.inkBox(), c.box) << c.text << " " << c.anchor;
    }
}

// A glyph element that names a frame is as wide as the module of that frame's first element; one
// that names a frame the font does not have has no width. (The space's element stands 1 right of
// its pen, which a character's width counts.)
TEST_F(TextTest, AGlyphThatNamesAFrameTakesTheWidthOfItsFirstModule) {
    struct Case {
        const char* name;
        int8_t frame;
        int32_t width;
    };
    const Case cases[] = {{"frame 1: the space's module", 1, kSpaceWidth}, {"a frame past the last", 7, 0}};
    for (const Case& c : cases) {
        Sprite* named = testFont({kRed}, 1);
        const int32_t b = ('B' - 32) * 4;
        (*named->frameElements)[b] = c.frame;
        (*named->frameElements)[b + 3] = Sprite::ELEMENT_IS_FRAME;
        EXPECT_EQ(Sprite::charWidth(named, 'B'), c.width + 1) << c.name;
        // "BA": B's width and spacing, then A's glyph (the last spacing is not counted).
        Sprite::measureString(named, byteArrayOf("BA"), false);
        EXPECT_EQ(text.measuredWidth, c.width + 1 + kGlyphWidth) << c.name;
    }
}

// A font whose element table holds no whole element (one cut inside element 0, or none at all) has
// no glyphs, and its space is module 0's width alone: element 0's offset counts only when the table
// holds the whole element.
TEST_F(TextTest, ASpaceWhoseElementTheTableDoesNotHoldIsModuleZerosWidth) {
    struct Case {
        const char* name;
        bool withTable;  // a table of element 0's first three bytes: module 0, dx 3, dy 2
    };
    const Case cases[] = {{"a table cut inside element 0", true}, {"no element table", false}};
    for (const Case& c : cases) {
        Sprite* bare = testFont({kRed});
        ByteArray* elements = c.withTable ? byteArrayOf(Bytes{0, 3, 2}) : nullptr;
        bare->frameElements = elements;
        EXPECT_EQ(Sprite::charWidth(bare, ' '), kSpaceWidth) << c.name;
        EXPECT_EQ(Sprite::charWidth(bare, 'B'), 0) << c.name;
    }
}

// A character the font's map does not reach, or any character of a font without a map, has no glyph:
// it draws nothing, takes no room and has no width.
TEST_F(TextTest, CharactersPastTheFontsMapHaveNoGlyph) {
    struct Case {
        const char* name;
        int32_t mapLength;  // -1: no map
        std::string row;    // row 5 from x 10 after drawing "ABA" at (10, 0)
        int32_t width;      // "ABA" measured
    };
    const Case cases[] = {
        {"a map that ends after A", 'A' + 1, "RRRRR.RRRRR.", 2 * 6 - 1},
        {"no map", -1, "............", 0},
    };
    for (const Case& c : cases) {
        Sprite* cut = testFont({kRed});
        ByteArray* map = c.mapLength < 0 ? nullptr : newByteArray(c.mapLength);
        for (int32_t i = 32; i < c.mapLength; ++i) {
            (*map)[i] = static_cast<int8_t>(i - 32);
        }
        cut->charMap = map;
        Canvas canvas(40, 20);
        Sprite::drawString(cut, canvas.g, byteArrayOf("ABA"), 10, 0, 0);
        std::string row;
        for (int32_t x = 10; x < 22; ++x) {
            row += canvas.pixel(x, 5) == kRed565 ? 'R' : canvas.pixel(x, 5) == 0 ? '.' : '?';
        }
        EXPECT_EQ(row, c.row) << c.name;
        Sprite::measureString(cut, byteArrayOf("ABA"), false);
        EXPECT_EQ(text.measuredWidth, c.width) << c.name;
        EXPECT_EQ(Sprite::charWidth(cut, 'B'), 0) << c.name;
    }
}

TEST_F(TextTest, GlyphOffsetsMoveGlyphsAndTheirAdvance) {
    // Element 0 (the space) at (1, 2), "B" at (-2, 0), "C" at (1, -1).
    Sprite* offsets = testFont({kRed});
    auto place = [offsets](int32_t element, int8_t dx, int8_t dy) {
        (*offsets->frameElements)[element * 4 + 1] = dx;
        (*offsets->frameElements)[element * 4 + 2] = dy;
    };
    place(0, 1, 2);
    place('B' - 32, -2, 0);
    place('C' - 32, 1, -1);
    EXPECT_EQ(Sprite::charWidth(offsets, 'B'), kGlyphWidth + 1 + 2);
    EXPECT_EQ(Sprite::charWidth(offsets, ' '), kSpaceWidth + 1);
    EXPECT_EQ(Sprite::charWidth(offsets, '\n'), 0);
    // A character beyond the font's glyphs has no width; one the map sends to the space's element
    // is as wide as its module, the space's offset counted once each way.
    EXPECT_EQ(Sprite::charWidth(offsets, 0xA0), 0);
    (*offsets->charMap)[0xA0] = 0;
    EXPECT_EQ(Sprite::charWidth(offsets, 0xA0), kSpaceWidth);
    // Between glyphs it advances by its module less its offset, and the spacing: "A", 0xA0, "B" are
    // 6 + 4 + 8 wide, less the last spacing.
    Sprite::measureString(offsets, byteArrayOf("A\xA0" "B"), false);
    EXPECT_EQ(text.measuredWidth, 6 + 4 + 8 - 1);

    // "B" advances 5 + 2 + 1, "A" 5 + 1; the last spacing is not counted.
    Sprite::measureString(offsets, byteArrayOf("BA"), false);
    EXPECT_EQ(text.measuredWidth, 8 + 6 - 1);

    // The line is raised by element 0's dy; each glyph is drawn at its own offset.
    Canvas canvas(100, 60);
    Sprite::drawString(offsets, canvas.g, byteArrayOf("BC"), 10, 20, 0);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{8, 17, 16, 11}));

    // Wrapping counts a space as module 0 plus element 0's dx, and the last word less that dx:
    // "aa bb" is 12 + 5 + 11 = 28 wide.
    EXPECT_EQ(Sprite::wrapText(offsets, byteArrayOf("aa bb"), 28), 1);
    EXPECT_EQ(Sprite::wrapText(offsets, byteArrayOf("aa bb"), 27), 2);
}

TEST_F(TextTest, WrappingReplacesSpacesInPlace) {
    Sprite* plain = testFont({kRed});  // words of n letters are 6n wide
    struct Case {
        std::string text;
        int32_t maxWidth;
        bool joinLines;
        std::string wrapped;
        int32_t lines;
    };
    const Case cases[] = {
        {"aaa bbb", 20, true, "aaa\nbbb", 2},
        {"aaa bbb", 100, true, "aaa bbb", 1},
        {"aa bb cc dd", 36, true, "aa bb\ncc dd", 2},
        // A word longer than the line stays where it starts: words are never broken.
        {"aaaaaaaa bb", 20, true, "aaaaaaaa\nbb", 2},
        {"aa\nbbbbbbbb", 20, false, "aa\nbbbbbbbb", 2},
        {"aa\nbb", 100, true, "aa bb", 1},
        {"\naa\n", 100, true, " aa ", 1},
        {"aa\rbb", 100, true, "aa\rbb", 2},
        {"", 10, true, "", 1},
    };
    for (const Case& c : cases) {
        ByteArray* bytes = byteArrayOf(c.text);
        EXPECT_EQ(Sprite::wrapText(plain, bytes, c.maxWidth, c.joinLines), c.lines) << c.text;
        EXPECT_EQ(stringOf(bytes), c.wrapped) << c.text;
    }
    EXPECT_EQ(Sprite::wrapText(plain, nullptr, 100, true), 0);  // no text has no lines
    // Only the text's last word goes without the space element's offset.
    Sprite* offset = testFont({kRed}, 2);
    for (const auto& [maxWidth, lines] : {std::pair{82, 1}, std::pair{81, 2}}) {
        ByteArray* bytes = byteArrayOf("aaaa bbbb cccc");
        EXPECT_EQ(Sprite::wrapText(offset, bytes, maxWidth, true), lines) << maxWidth;
    }
}

TEST_F(TextTest, PagesRevealTheirTextUpToTheEnd) {
    Canvas canvas(200, 200);
    ByteArray* line = byteArrayOf("ABCDEFGHIJKLMNOPQRST");

    // Nothing is drawn while the reveal end is -1.
    EXPECT_EQ(Sprite::drawTextPage(font, canvas.g, line, 0, 0, 0, 0, -1, -1), 1);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(statics.textCharsDrawn, 0);

    statics.textRevealEnd = 5;
    EXPECT_EQ(Sprite::drawTextPage(font, canvas.g, line, 0, 0, 0, 0, -1, -1), 1);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{0, 0, 5 * kGlyphWidth, kGlyphHeight}));
    EXPECT_EQ(statics.textCharsDrawn, 5);
    EXPECT_EQ(statics.textPageLength, 18);
    EXPECT_EQ(statics.textRevealEnd, -1);
    EXPECT_EQ(statics.textDrawFrom, -1);
    EXPECT_EQ(text.rangeFrom, -1);
    EXPECT_EQ(text.rangeTo, -1);

    // A code is never split: an end just after '^' takes the code's byte too.
    canvas.clear();
    statics.textRevealEnd = 3;
    Sprite::drawTextPage(font, canvas.g, byteArrayOf("AB^1CD"), 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(statics.textCharsDrawn, 4);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{0, 0, 2 * kGlyphWidth, kGlyphHeight}));

    // An end right at a line's start draws none of it but takes the codes that open it: the
    // highlight there saves the palette in use (0), which the page's close then goes back to.
    canvas.clear();
    font->currentPalette = 0;
    statics.savedFontPalette = 3;
    statics.textRevealEnd = 3;
    Sprite::drawTextPage(font, canvas.g, byteArrayOf("AB\n^HCD"), 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(statics.textCharsDrawn, 2);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{0, 0, 2 * kGlyphWidth, kGlyphHeight}));
    EXPECT_EQ(statics.savedFontPalette, 0);
    EXPECT_EQ(font->currentPalette, 0);

    // Lines from the second, with positions counted from its start: from 1 to 2 of "CDE".
    canvas.clear();
    statics.textDrawFrom = 1;
    statics.textRevealEnd = 2;
    EXPECT_EQ(Sprite::drawTextPage(font, canvas.g, byteArrayOf("AB\nCDE\nFG"), 10, 10, 0, 1, 1, -1), 3);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{10 + kGlyphWidth, 10, kGlyphWidth, kGlyphHeight}));
    EXPECT_EQ(statics.textCharsDrawn, 1);
}

// A code holds to the end of the page, over line breaks, and a page that starts at a later line
// draws in the palette the codes before it chose.
TEST_F(TextTest, ACodeHoldsOnTheLinesAfterIt) {
    struct Case {
        const char* what;
        std::string text;
        int32_t firstLine;
        std::vector<uint16_t> lines;  // the colour of each line drawn, from the top
    };
    const Case cases[] = {
        {"the whole page", "^1AB\nCD\nEF", 0, {kGreen565, kGreen565, kGreen565}},
        {"a code on the second line", "AB\nC^2D\nEF", 0, {kRed565, kRed565, kBlue565}},
        {"from the second line", "^3AB\nCD\nEF", 1, {kWhite565, kWhite565}},
    };
    for (const Case& c : cases) {
        Canvas canvas(100, 60);
        statics.textRevealEnd = 100;
        Sprite::drawTextPage(font, canvas.g, byteArrayOf(c.text), 0, 0, 0, c.firstLine, -1, -1);
        std::vector<uint16_t> lines;
        for (int32_t line = 0; line < static_cast<int32_t>(c.lines.size()); ++line) {
            lines.push_back(canvas.pixel(1, line * (kGlyphHeight + kLineSpacing) + 1));
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(font->currentPalette, 0) << c.what;
    }
}

// A reveal resuming right at a line's end draws nothing of that line, but the lines after it take
// the same palette as when it resumes inside it (here a relative code, bold from palette 2).
TEST_F(TextTest, TheLinesAfterAResumedRevealKeepTheirPaletteWhereverItResumes) {
    std::vector<uint16_t> colours;
    for (int32_t from : {6, 7}) {  // inside "CD", then right at its end
        Canvas canvas(100, 60);
        font->currentPalette = 2;
        statics.textDrawFrom = from;
        statics.textRevealEnd = 100;
        Sprite::drawTextPage(font, canvas.g, byteArrayOf("^BAB\nCD\nEF"), 0, 0, 0, 0, -1, -1);
        colours.push_back(canvas.pixel(1, 2 * (kGlyphHeight + kLineSpacing) + 1));
    }
    EXPECT_NE(colours[0], 0);
    EXPECT_EQ(colours[1], colours[0]);
}

TEST_F(TextTest, PagesAnchorVerticallyOnceAndKeepAtMost199Breaks) {
    // Three lines anchored at the bottom: the last line ends at y.
    Canvas canvas(200, 200);
    statics.textRevealEnd = 100;
    Sprite::drawTextPage(font, canvas.g, byteArrayOf("A\nA\nA"), 20, 100, Graphics::BOTTOM | Graphics::LEFT, 0, -1, -1);
    const int32_t lineHeight = kGlyphHeight + kLineSpacing;
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{20, 100 - 2 * lineHeight - kGlyphHeight, kGlyphWidth,
                                                     2 * lineHeight + kGlyphHeight}));

    // Vertically centred: half of the lines above the first less one line, and each line centred
    // on its own height. Horizontally each line is centred on its own width.
    canvas.clear();
    statics.textRevealEnd = 100;
    Sprite::drawTextPage(font, canvas.g, byteArrayOf("A\nAAA\nA"), 100, 100, Graphics::VCENTER | Graphics::HCENTER, 0, -1, -1);
    const int32_t top = 100 - lineHeight - kGlyphHeight / 2;
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{100 - 15 / 2, top, 15, 2 * lineHeight + kGlyphHeight}));
    EXPECT_EQ(canvas.pixel(100 - 5 / 2, top), kRed565);
    EXPECT_EQ(canvas.pixel(100 - 15 / 2, top), 0);

    // No line shown: the page length is the reveal end less one.
    statics.textRevealEnd = 7;
    Sprite::drawTextPage(font, canvas.g, byteArrayOf("ABCDEFGHIJ"), 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(statics.textPageLength, 6);
    EXPECT_EQ(statics.textCharsDrawn, 0);

    // A page ends with highlight, then bold, switched off.
    Sprite* seven = testFont({kRed, kGreen, kBlue, kWhite, kYellow, kCyan, kRed});
    seven->currentPalette = 5;
    statics.savedFontPalette = 3;
    Sprite::drawTextPage(seven, canvas.g, byteArrayOf("A"), 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(seven->currentPalette, 2);

    std::string many(250, '\n');
    statics.textRevealEnd = 0;
    EXPECT_EQ(Sprite::drawTextPage(font, canvas.g, byteArrayOf(many), 0, 0, 0, 0, -1, -1), 200);
    EXPECT_EQ((*statics.references.lineBreaks)[199], 250);
}

// The dialogue text on show is the queue's entry before the count shown; none (-1) before the first
// is shown, past the queue's end, or without a queue.
TEST_F(TextTest, TheCurrentDialogueTextIsTheLastOneShown) {
    ShortArray* queue = newShortArray(3);
    (*queue)[0] = 40;
    (*queue)[1] = 41;
    (*queue)[2] = 42;
    const struct {
        bool withQueue;
        int32_t shown;
        int32_t text;
    } cases[] = {{true, 0, -1}, {true, 1, 40}, {true, 2, 41}, {true, 3, 42}, {true, 4, -1}, {false, 1, -1}};
    for (const auto& c : cases) {
        statics.references.dialogueQueue = c.withQueue ? queue : nullptr;
        statics.dialogueShown = c.shown;
        EXPECT_EQ(Game::currentDialogueText(), c.text) << "shown " << c.shown << (c.withQueue ? "" : ", no queue");
    }
}

}  // namespace
