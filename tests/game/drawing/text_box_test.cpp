// Text boxes: the fit loop, anchors and the marquee, the typewriter's clock, the fonts, and the
// dialogue's queue and pages.
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
#include "game/game.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

using lcdui::Graphics;

// Text n of the test pack: n words "AAAA", each 20 pixels wide in font 0.
constexpr int32_t kWordWidth = 4 * kTestGlyphWidth;

std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? "AAAA" : " AAAA";
    }
    return text;
}

class TextBoxTest : public DrawingTest {
protected:
    // 0 "AB", 1..13 and 40 that many words, 14 "ABCDEFGH".
    static constexpr int32_t kAB = 0;
    static constexpr int32_t kEightLetters = 14;
    static constexpr int32_t kFortyWords = 15;
    std::vector<std::string> texts() const override {
        std::vector<std::string> all = {"AB"};
        for (int n = 1; n <= 13; ++n) {
            all.push_back(words(n));
        }
        all.push_back("ABCDEFGH");
        all.push_back(words(40));
        return all;
    }
    // Font 1 with a third palette, past the one it starts in.
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        packs[0][52] = solidFont({kYellow, kCyan, kWhite});
        return packs;
    }
    ByteArray* text(int32_t id) { return Game::getText(id); }
    Sprite* font(int32_t index) { return static_cast<Sprite*>((*statics.references.fonts)[index]); }

    // A stand-in for ui sprite 5, the page arrows: red in its first palette, green in its second.
    static Sprite* arrowSprite() {
        SpriteDefinition definition = markerSprite(22, kRed);
        definition.palettes.push_back({0, kGreen});
        return spriteOf(definition);
    }
    // The ink at the origin of the arrows' layer drawn on a canvas of its own.
    static uint16_t drawnArrowInk() {
        Canvas canvas(4, 4);
        statics.references.currentGraphics = canvas.g;
        Game::drawSpriteInstances(2, false);
        return canvas.pixel(0, 0);
    }

    // The dialogue panel that wraps at one word a line.
    void oneWordLines() {
        statics.dialogBoxWidth = kWordWidth + 54;
        statics.dialogTextInsetWidth = 0;
        statics.dialogueFirstLine = 0;
    }
};

TEST_F(TextBoxTest, LoadingTheFontsGivesThemTheCharacterMapSpacingAndPalettes) {
    ByteArray* charMap = statics.references.charMap;
    ASSERT_NE(charMap, nullptr);
    EXPECT_EQ((*charMap)[31], 0);
    EXPECT_EQ((*charMap)[32], 0);
    EXPECT_EQ((*charMap)['A'], 'A' - 32);
    EXPECT_EQ(static_cast<uint8_t>((*charMap)[255]), 255 - 32);
    for (int32_t index : {0, 1}) {
        ASSERT_NE(font(index), nullptr) << index;
        EXPECT_EQ(font(index)->charMap, charMap) << index;
        EXPECT_EQ(font(index)->lineSpacing, kFontLineSpacing) << index;
    }
    EXPECT_EQ(font(0)->currentPalette, 0);
    EXPECT_EQ(font(1)->currentPalette, 1);
    EXPECT_EQ(font(1)->charSpacing, -1);  // font 1's spacing for palette 1
}

// Loading the fonts again loads only those missing from the table: a font still there is kept as it
// is, one gone is read from its entry again (font 0 from entry 51, in red; font 1 from 52, in yellow)
// and set up as at the start, font 1 in its second palette.
TEST_F(TextBoxTest, LoadingTheFontsAgainLoadsOnlyTheMissingOnes) {
    struct Case {
        const char* name;
        bool drop0;
        bool drop1;
    };
    const Case cases[] = {
        {"both there", false, false},
        {"font 0 gone", true, false},
        {"font 1 gone", false, true},
        {"both gone", true, true},
    };
    for (const Case& c : cases) {
        Sprite* before[] = {font(0), font(1)};
        if (c.drop0) {
            (*statics.references.fonts)[0] = nullptr;
        }
        if (c.drop1) {
            (*statics.references.fonts)[1] = nullptr;
        }
        Game::loadFonts();
        const bool dropped[] = {c.drop0, c.drop1};
        for (int32_t index : {0, 1}) {
            ASSERT_NE(font(index), nullptr) << c.name << ", font " << index;
            if (!dropped[index]) {
                EXPECT_EQ(font(index), before[index]) << c.name << ", font " << index << " is kept";
            }
            EXPECT_EQ(font(index)->charMap, statics.references.charMap) << c.name << ", font " << index;
            EXPECT_EQ(font(index)->currentPalette, index) << c.name << ", font " << index;
        }
        for (const auto& [index, colour] : {std::pair<int32_t, char>{0, 'R'}, {1, 'Y'}}) {
            Canvas canvas = useCanvas();
            Game::drawTextBox(text(kAB), 0, 0, 60, 20, index, 0);
            EXPECT_EQ(row(canvas, 5, 0, 3), std::string(3, colour)) << c.name << ", font " << index;
        }
    }
}

TEST_F(TextBoxTest, TheFitLoopDrawsOnlyTheLinesThatFitTheHeight) {
    // Five words wrapped one a line; two lines need 10 + 7 + 10 = 27 rows.
    struct Case {
        const char* name;
        int32_t textId;
        int32_t flags;
        int32_t height;
        int32_t lines;
        int32_t inkHeight;
    };
    const Case cases[] = {
        {"five lines in a box of two", 5, TextBoxFlags::WRAP, 2 * kTestLineAdvance - kFontLineSpacing, 2, 27},
        {"a row short of two lines", 5, TextBoxFlags::WRAP, 26, 1, 10},
        {"five lines in a box of five", 5, TextBoxFlags::WRAP, 90, 5, 78},
        {"a box lower than one line", 5, TextBoxFlags::WRAP, 9, 0, 0},
        {"without wrapping one line", 2, 0, 90, 1, 10},
        {"one line, too low", 2, 0, 9, 0, 0},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas();
        EXPECT_EQ(Game::drawTextBox(text(c.textId), 10, 5, kWordWidth, c.height, c.flags, 0), c.lines) << c.name;
        EXPECT_EQ(canvas.inkBox()[3], c.inkHeight) << c.name;
    }
    // No text shows no line; nor does a text with nothing to draw on.
    [[maybe_unused]] Canvas canvas = useCanvas();  // held where the collector sees it
    EXPECT_EQ(Game::drawTextBox(nullptr, 10, 5, kWordWidth, 90, 0, 0), 0);
    statics.references.drawGraphics = nullptr;
    EXPECT_EQ(Game::drawTextBox(text(2), 10, 5, kWordWidth, 90, 0, 0), 0);
    // Without the font table (its allocation failed) a box draws nothing, and no font is named.
    Canvas again = useCanvas();
    statics.references.fonts = nullptr;
    EXPECT_EQ(Game::drawTextBox(text(2), 10, 5, kWordWidth, 90, 0, 0), 0);
    EXPECT_EQ(again.inkBox()[3], 0);
    EXPECT_EQ(drawing::textFont(1), nullptr);
}

TEST_F(TextBoxTest, AnchorsPlaceTheTextInTheBox) {
    // "AB" is 10 x 10 in the box (20, 10, 60, 30).
    struct Case {
        const char* name;
        int32_t flags;
        int32_t x;
        int32_t y;
    };
    const Case cases[] = {
        {"left, top", TextBoxFlags::LEFT | TextBoxFlags::TOP, 20, 10},
        {"right", TextBoxFlags::RIGHT, 70, 10},
        {"centre", TextBoxFlags::CENTRE, 45, 10},
        {"bottom", TextBoxFlags::BOTTOM, 20, 30},
        {"middle", TextBoxFlags::MIDDLE, 20, 20},
        {"0xC00 is the middle too", TextBoxFlags::VERTICAL, 20, 20},
        {"centre and middle", TextBoxFlags::CENTRE | TextBoxFlags::MIDDLE, 45, 20},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas();
        Game::drawTextBox(text(kAB), 20, 10, 60, 30, c.flags, 0);
        EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{c.x, c.y, 10, 10})) << c.name;
    }
}

// Font 0 as the test fonts are, in red, for a fixture to change one glyph of: module and element
// c - 32 draw character c.
SpriteDefinition redFont() {
    SpriteDefinition definition;
    definition.modules = {solidModule(kTestSpaceWidth, kTestGlyphHeight, 0)};
    definition.elements = {{0, 0, 0, 0}};
    for (int c = 33; c <= 126; ++c) {
        definition.modules.push_back(solidModule(kTestGlyphWidth, kTestGlyphHeight, 1));
        definition.elements.push_back({static_cast<uint8_t>(c - 32), 0, 0, 0});
    }
    definition.frames = {{static_cast<uint8_t>(definition.elements.size()), 0}};
    definition.palettes = {{0, kRed}};
    definition.encoding = 0x64F0;
    return definition;
}

// Font 0 with a 'B' that stands out of its line by 6 rows above and 6 below (22 rows tall).
class TallGlyphTest : public TextBoxTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = TextBoxTest::gameData();
        SpriteDefinition definition = redFont();
        definition.modules['B' - 32] = solidModule(kTestGlyphWidth, kTestGlyphHeight + 12, 1);
        definition.elements['B' - 32].dy = -6;
        packs[0][51] = buildSprite(definition);
        return packs;
    }
};

// Font 0 whose space (module 0) is 12 rows tall, its glyphs 10: the lines are the space's height and
// the spacing apart, 12 + 7.
class TallSpaceTest : public TextBoxTest {
protected:
    static constexpr int32_t kSpaceHeight = kTestGlyphHeight + 2;
    static constexpr int32_t kAdvance = kSpaceHeight + kFontLineSpacing;
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = TextBoxTest::gameData();
        SpriteDefinition definition = redFont();
        definition.modules[0] = solidModule(kTestSpaceWidth, kSpaceHeight, 0);
        packs[0][51] = buildSprite(definition);
        return packs;
    }
};

// The fit loop counts the lines by the space's height: n lines need 19 n - 7 rows. A middle anchor
// centres the page by the same advance and the line by the space's height.
TEST_F(TallSpaceTest, LinesAreTheSpacesHeightAndTheSpacingApart) {
    struct Case {
        const char* name;
        int32_t flags;
        int32_t height;
        int32_t lines;
        int32_t top;  // of the ink, the box's top being row 5
        int32_t inkHeight;
    };
    const Case cases[] = {
        {"a row short of two lines", TextBoxFlags::TOP, 2 * kAdvance - kFontLineSpacing - 1, 1, 5, 10},
        {"two lines", TextBoxFlags::TOP, 2 * kAdvance - kFontLineSpacing, 2, 5, kAdvance + 10},
        {"a row short of three", TextBoxFlags::TOP, 3 * kAdvance - kFontLineSpacing - 1, 2, 5, kAdvance + 10},
        {"three lines", TextBoxFlags::TOP, 3 * kAdvance - kFontLineSpacing, 3, 5, 2 * kAdvance + 10},
        // Centred at 5 + 15, the page 19 / 2 rows up, the line half the space's 12 rows up.
        {"two lines in the middle", TextBoxFlags::MIDDLE, 2 * kAdvance - kFontLineSpacing, 2, 5, kAdvance + 10},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas();
        EXPECT_EQ(Game::drawTextBox(text(5), 10, 5, kWordWidth, c.height, TextBoxFlags::WRAP | c.flags, 0), c.lines)
            << c.name;
        EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{10, c.top, kWordWidth, c.inkHeight})) << c.name;
    }
}

// Font 0 with a 'B' whose left column alone is inked, its element mirrored.
class MirroredGlyphTest : public TextBoxTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = TextBoxTest::gameData();
        SpriteDefinition definition = redFont();
        std::vector<uint8_t>& pixels = definition.modules['B' - 32].pixels;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = i % kTestGlyphWidth == 0 ? 1 : 0;
        }
        definition.elements['B' - 32].flags = Sprite::FLIP_HORIZONTAL;
        packs[0][51] = buildSprite(definition);
        return packs;
    }
};

// Font 0 has its images made for its first palette when it loads; drawn from them a mirrored glyph
// shows mirrored (a module drawn without an image is not).
TEST_F(MirroredGlyphTest, FontZeroShowsAMirroredGlyphMirrored) {
    Canvas canvas = useCanvas();
    Game::drawTextBox(text(kAB), 20, 30, 60, kTestGlyphHeight, TextBoxFlags::TOP, 0);
    EXPECT_EQ(row(canvas, 35, 20, 2 * kTestGlyphWidth), "RRRRR....R");
}

// Font 1, the same, has no images made when it loads: its glyphs are drawn from their modules, where
// a mirrored element shows as its module is.
class MirroredGlyphInFontOneTest : public MirroredGlyphTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = MirroredGlyphTest::gameData();
        packs[0][52] = packs[0][51];
        return packs;
    }
};

TEST_F(MirroredGlyphInFontOneTest, FontOneShowsAMirroredGlyphAsItsModuleIs) {
    Canvas canvas = useCanvas();
    Game::drawTextBox(text(kAB), 20, 30, 60, kTestGlyphHeight, TextBoxFlags::TOP | 1, 0);
    EXPECT_EQ(row(canvas, 35, 20, 2 * kTestGlyphWidth), "RRRRRR....");
}

// Font 0 with an 'A' that stands 2 pixels left of its pen: "AB" advances 7 + 5.
class LeaningGlyphTest : public TextBoxTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = TextBoxTest::gameData();
        SpriteDefinition definition = redFont();
        definition.elements['A' - 32].dx = -2;
        packs[0][51] = buildSprite(definition);
        return packs;
    }
};

// A marquee's second copy comes only in a box wider than the text and its gap (12 + 20): in a box
// of exactly that width its 'A', leaning into the box, does not show.
TEST_F(LeaningGlyphTest, AMarqueeBoxJustWideEnoughForTheGapHasNoSecondCopy) {
    for (const int32_t width : {32, 33}) {
        Canvas canvas = useCanvas();
        statics.waveCounter = 0;
        Game::drawTextBox(text(kAB), 20, 10, width, 30, TextBoxFlags::MARQUEE, 0);
        const std::string copy = width == 33 ? "RRR" : "...";
        EXPECT_EQ(row(canvas, 15, 20, width), "RRR....RRRRR" + std::string(18, '.') + copy.substr(0, width - 30))
            << width;
    }
}

// A glyph that stands out of its line shows 3 rows of it above the box and 3 below, no more; the
// clip is given back afterwards.
TEST_F(TallGlyphTest, AGlyphShowsThreeRowsPastTheBoxAboveAndBelow) {
    Canvas canvas = useCanvas();
    Graphics::setClip(canvas.g, 1, 2, 150, 90);
    EXPECT_EQ(Game::drawTextBox(text(kAB), 20, 30, 60, kTestGlyphHeight, TextBoxFlags::TOP, 0), 1);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{20, 30 - 3, 2 * kTestGlyphWidth, kTestGlyphHeight + 2 * 3}));
    EXPECT_EQ((std::vector<int32_t>{Graphics::getClipX(canvas.g), Graphics::getClipY(canvas.g),
                                    Graphics::getClipWidth(canvas.g), Graphics::getClipHeight(canvas.g)}),
              (std::vector<int32_t>{1, 2, 150, 90}));
}

TEST_F(TextBoxTest, AMarqueeScrollsOnePixelPerTenWaveCountsAndRepeatsAcrossTheBox) {
    // "AB" is 10 wide: a copy every 30 pixels, as many as reach into the box, so that the line
    // runs across the whole box. The box starts at x 20, where its clip cuts the first copy.
    struct Case {
        const char* name;
        int32_t waveCounter;
        int32_t boxWidth;
        std::vector<std::pair<int32_t, int32_t>> inked;  // [from, to) along row 15
    };
    const Case cases[] = {
        {"at rest", 0, 60, {{20, 30}, {50, 60}}},
        {"7 pixels on", 79, 60, {{20, 23}, {43, 53}, {73, 80}}},
        {"one whole period on", 300, 60, {{20, 30}, {50, 60}}},
        {"a box too narrow for the copy", 0, 30, {{20, 30}}},
        {"a box for three copies", 0, 80, {{20, 30}, {50, 60}, {80, 90}}},
        {"a box for three copies, 7 pixels on", 79, 80, {{20, 23}, {43, 53}, {73, 83}}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas();
        statics.waveCounter = c.waveCounter;
        EXPECT_EQ(Game::drawTextBox(text(kAB), 20, 10, c.boxWidth, 30, TextBoxFlags::MARQUEE, 0), 1) << c.name;
        std::string expected(100, '.');
        for (const auto& [from, to] : c.inked) {
            expected.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from),
                             static_cast<std::size_t>(to - from), 'R');
        }
        EXPECT_EQ(row(canvas, 15, 0, 100), expected) << c.name;
    }
}

TEST_F(TextBoxTest, AMarqueesSecondCopyShowsFromItsFirstColumnThatFitsTheBox) {
    // "AB" is 10 wide; the copy starts 20 after its end: at rest at x 50, 7 pixels on at x 43.
    struct Case {
        const char* name;
        int32_t waveCounter;
        int32_t boxWidth;
        std::string inked;  // row 15 from x 20, to the box's end
    };
    const Case cases[] = {
        {"at rest, one column of the copy", 0, 31, "RRRRRRRRRR" + std::string(20, '.') + "R"},
        {"7 pixels on, two columns of the copy", 79, 25, "RRR" + std::string(20, '.') + "RR"},
        {"7 pixels on, the copy just outside", 79, 23, "RRR" + std::string(20, '.')},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas();
        statics.waveCounter = c.waveCounter;
        Game::drawTextBox(text(kAB), 20, 10, c.boxWidth, 30, TextBoxFlags::MARQUEE, 0);
        EXPECT_EQ(row(canvas, 15, 20, c.boxWidth), c.inked) << c.name;
        EXPECT_EQ(row(canvas, 15, 20 + c.boxWidth, 10), std::string(10, '.')) << c.name << ": nothing past the box";
    }
}

TEST_F(TextBoxTest, TheFontIndexAndThePaletteComeFromTheFlags) {
    // "AB" is two glyphs and the palette's spacing wide: font 0's palettes space 0, 1, 0, 1,
    // font 1's 0, -1.
    struct Case {
        const char* name;
        int32_t flags;
        char colour;
        int32_t width;
    };
    const Case cases[] = {
        {"font 0, palette 0", 0, 'R', 10},
        {"font 0, palette 2", 2 << TextBoxFlags::PALETTE_SHIFT, 'B', 10},
        {"font 0, palette 9 is its last", 9 << TextBoxFlags::PALETTE_SHIFT, 'W', 11},
        {"font 1, palette 1", 1 | 1 << TextBoxFlags::PALETTE_SHIFT, 'C', 9},
        {"font 1, palette 0", 1, 'Y', 10},
        {"font index 2 is font 0", 2, 'R', 10},
        {"font index 3 is font 0", 3 | 1 << TextBoxFlags::PALETTE_SHIFT, 'G', 11},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas();
        Game::drawTextBox(text(kAB), 0, 0, 60, 20, c.flags, 0);
        EXPECT_EQ(row(canvas, 5, 0, 3), std::string(3, c.colour)) << c.name;
        EXPECT_EQ(canvas.inkBox()[2], c.width) << c.name;
    }
}

TEST_F(TextBoxTest, MeasuringRewrapsTheSharedTextInPlace) {
    ByteArray* two = text(2);
    EXPECT_EQ(Game::measureTextBox(two, 0, 0, kWordWidth, 5, TextBoxFlags::WRAP), 2);  // no height fit
    EXPECT_EQ(stringOf(two), "AAAA\nAAAA");
    EXPECT_EQ(Game::measureTextBox(two, 0, 0, 100, 5, TextBoxFlags::WRAP), 1);
    EXPECT_EQ(stringOf(two), "AAAA AAAA");
    EXPECT_EQ(Game::measureTextBox(two, 0, 0, kWordWidth, 5, 0), 1);
    EXPECT_EQ(Game::measureTextBox(nullptr, 0, 0, kWordWidth, 5, 0), 0);

    // Measuring leaves the clip as it was: what is drawn next is not cut to the box.
    Canvas canvas = useCanvas();
    Game::measureTextBox(two, 10, 20, kWordWidth, 5, TextBoxFlags::WRAP);
    Graphics::setColor(canvas.g, static_cast<int32_t>(kRed));
    Graphics::fillRect(canvas.g, 0, 0, kCanvasWidth, kCanvasHeight);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{0, 0, kCanvasWidth, kCanvasHeight}));
}

TEST_F(TextBoxTest, TheTypewriterRevealsAboutTwoCharactersPerFrameAt60PerSecond) {
    Game::restartTextReveal(kDialogueRevealSpeed);
    statics.frameDelta = 33;
    // 60 x 256 x 33 / 1000 = 506 counter units a frame.
    const int32_t counts[] = {1, 3, 5, 7, 9};
    for (int32_t frame = 0; frame < 5; ++frame) {
        Game::advanceTextReveal();
        EXPECT_EQ(statics.textRevealCounter, 506 * (frame + 1)) << frame;
        EXPECT_EQ(statics.textRevealCount, counts[frame]) << frame;
    }
    EXPECT_EQ(Game::textRevealLimit(20), 9);
    EXPECT_EQ(statics.textRevealState, 0);
    EXPECT_EQ(Game::textRevealLimit(8), 8);  // the end is reached: the typewriter stops
    EXPECT_EQ(statics.textRevealState, -1);
    Game::advanceTextReveal();
    EXPECT_EQ(statics.textRevealCount, 9);
    EXPECT_EQ(Game::textRevealLimit(20), 20);
    Game::restartTextReveal(0);
    EXPECT_EQ(statics.textRevealRate, 256);  // at least one character a second
    // A whole second reveals exactly the speed's characters.
    Game::restartTextReveal(kDialogueRevealSpeed);
    statics.frameDelta = 1000;
    Game::advanceTextReveal();
    EXPECT_EQ(statics.textRevealCount, kDialogueRevealSpeed);
}

TEST_F(TextBoxTest, ATypewriterBoxDrawsTheRevealedCharactersAndSaysWhileItRuns) {
    Game::restartTextReveal(kDialogueRevealSpeed);
    statics.frameDelta = 33;
    Game::advanceTextReveal();
    Game::advanceTextReveal();  // 3 characters
    {
        Canvas canvas = useCanvas();
        EXPECT_TRUE(Game::drawTextBoxTypewriter(text(kEightLetters), 0, 0, 100, 20, 0, 0));
        EXPECT_EQ(canvas.inkBox()[2], 3 * kTestGlyphWidth);
    }
    for (int frame = 0; frame < 3; ++frame) {
        Game::advanceTextReveal();
    }
    Canvas canvas = useCanvas();
    EXPECT_FALSE(Game::drawTextBoxTypewriter(text(kEightLetters), 0, 0, 100, 20, TextBoxFlags::MARQUEE, 0));
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{30, 0, 40, 10}));  // the marquee bits centre
    EXPECT_FALSE(Game::drawTextBoxTypewriter(nullptr, 0, 0, 100, 20, 0, 0));
}

TEST_F(TextBoxTest, DialoguePagesHoldThreeLinesAndNeverLeaveOneAlone) {
    struct Case {
        const char* name;
        int32_t lines;
        std::vector<int32_t> pages;
    };
    const Case cases[] = {
        {"1 line", 1, {3}},
        {"4 lines", 4, {2, 2}},
        {"5 lines: the last page holds the two left", 5, {3, 3}},
        {"6 lines", 6, {3, 3}},
        {"7 lines", 7, {3, 2, 2}},
    };
    for (const Case& c : cases) {
        oneWordLines();
        Game::clearDialogueQueue();
        Game::pushDialogueText(c.lines);  // text n has n words
        Game::setupDialoguePage(true);
        EXPECT_EQ(statics.dialogueLineCount, c.lines) << c.name;
        std::vector<int32_t> pages;
        std::vector<int32_t> firstLines;
        do {
            EXPECT_EQ(statics.dialoguePage, static_cast<int32_t>(pages.size())) << c.name;
            pages.push_back((*statics.references.dialoguePageLines)[statics.dialoguePage]);
            firstLines.push_back(statics.dialogueFirstLine);
            if (!Game::nextDialoguePage()) {
                break;
            }
            Game::setupDialoguePage(false);
        } while (pages.size() < 20);
        EXPECT_EQ(pages, c.pages) << c.name;
        EXPECT_FALSE(Game::moreDialogueText()) << c.name;
    }
}

// The dialogue wraps in font 0's first palette, whatever palette the font was left in: two words
// fit a line at its spacing of 0, and would not at the next palette's spacing of 1.
TEST_F(TextBoxTest, ADialogueWrapsInTheFontsFirstPalette) {
    Sprite* font = static_cast<Sprite*>((*statics.references.fonts)[0]);
    for (const int32_t palette : {0, 1}) {
        statics.dialogBoxWidth = 2 * kWordWidth + kTestSpaceWidth + 54;
        statics.dialogTextInsetWidth = 0;
        statics.dialogueFirstLine = 0;
        font->currentPalette = palette;
        Game::setFontSpacing(font);
        Game::clearDialogueQueue();
        Game::pushDialogueText(2);
        Game::setupDialoguePage(true);
        EXPECT_EQ(statics.dialogueLineCount, 1) << "left in palette " << palette;
    }
}

TEST_F(TextBoxTest, TheDialogueQueueRefusesATextPastItsTwelve) {
    EXPECT_EQ(Game::peekDialogueQueue(), -1);  // empty
    for (int32_t i = 0; i < kDialogueQueueSize; ++i) {
        Game::pushDialogueText(0x100 + i);
    }
    EXPECT_EQ(Game::peekDialogueQueue(), 0x10B);
    takeDebugOutput();
    Game::pushDialogueText(0x200);
    EXPECT_TRUE(debugOutputContains("dialogue queue is full"));
    EXPECT_EQ(statics.dialogueCount, kDialogueQueueSize);
    EXPECT_EQ(Game::peekDialogueQueue(), 0x10B);
    Game::clearDialogueQueue();
    EXPECT_EQ(Game::peekDialogueQueue(), -1);
}

TEST_F(TextBoxTest, ADialogueTextOfMoreThanTwelvePagesShowsTheFirstTwelve) {
    oneWordLines();
    // A page table with room past its twelve pages: what lies there is left alone.
    ByteArray* pageLines = byteArrayOf(Bytes(16, 0x55));
    statics.references.dialoguePageLines = pageLines;
    Game::pushDialogueText(kFortyWords);
    takeDebugOutput();
    Game::setupDialoguePage(true);
    EXPECT_TRUE(debugOutputContains("40 lines, only the first 36 are shown"));
    EXPECT_EQ(statics.dialogueLineCount, 36);
    EXPECT_EQ((std::vector<int32_t>{(*pageLines)[11], (*pageLines)[12], (*pageLines)[13]}),
              (std::vector<int32_t>{3, 0x55, 0x55}));
    int32_t pages = 1;
    while (Game::nextDialoguePage() && pages < 20) {
        Game::setupDialoguePage(false);
        pages += 1;
    }
    EXPECT_EQ(pages, kDialoguePageCount);
    EXPECT_EQ(statics.dialoguePage, kDialoguePageCount - 1);
}

// A page the page table does not hold (or no table at all) counts no lines: the dialogue has more
// while its first line is short of the line count, and the next page starts on that same line.
TEST_F(TextBoxTest, APageOutsideThePageTableCountsNoLines) {
    const struct {
        const char* name;
        bool withTable;
        int8_t page;
    } cases[] = {{"a page past the table", true, 2}, {"a negative page", true, -1}, {"no table", false, 0}};
    for (const auto& c : cases) {
        statics.references.dialoguePageLines = c.withTable ? byteArrayOf(Bytes{3, 3}) : nullptr;
        statics.dialoguePage = c.page;
        statics.dialogueLineCount = 3;
        statics.dialogueFirstLine = 2;
        EXPECT_TRUE(Game::moreDialogueText()) << c.name;
        EXPECT_TRUE(Game::nextDialoguePage()) << c.name;
        EXPECT_EQ(statics.dialogueFirstLine, 2) << c.name;
        statics.dialogueFirstLine = 3;
        EXPECT_FALSE(Game::moreDialogueText()) << c.name;
        EXPECT_FALSE(Game::nextDialoguePage()) << c.name;
    }
}

// A page of the dialogue offers the witness's right softkey while one is questioned, else the
// dialogue's; the left one shows nothing; and the whole screen is drawn again for it.
TEST_F(TextBoxTest, ADialoguePagesRightSoftkeyIsTheWitnesssWhileOneIsQuestioned) {
    const std::pair<int32_t, int32_t> cases[] = {{-1, kDialogueSoftkey}, {0, kWitnessSoftkey}, {3, kWitnessSoftkey}};
    Game::pushDialogueText(2);
    for (const auto& [witness, softkey] : cases) {
        statics.currentWitness = witness;
        statics.redrawBits = 0;
        Game::setupDialoguePage(true);
        EXPECT_EQ(statics.rightSoftkey, softkey) << witness;
        EXPECT_EQ(statics.leftSoftkey, 0) << witness;
        EXPECT_EQ(statics.redrawBits, kRedrawEverything) << witness << ": the screen is drawn anew";
    }
    statics.currentWitness = -1;
}

TEST_F(TextBoxTest, ADialoguePageCompletesWhenAllItsCharactersAreDrawnAndThenStopsTheTypewriter) {
    oneWordLines();
    statics.dialogPortraitY = 300;
    Game::pushDialogueText(2);  // two lines of four letters
    Game::setupDialoguePage(true);
    EXPECT_EQ(statics.dialogBoxY, 300 - 69);
    EXPECT_EQ(statics.rightSoftkey, 8);
    Canvas canvas = useCanvas();
    statics.frameDelta = 33;
    int32_t frames = 0;
    bool complete = false;
    while (!complete && frames < 20) {
        Game::advanceTextReveal();
        complete = Game::drawDialogueText(0, 0, 200, 60, 0, 3);
        frames += 1;
    }
    EXPECT_TRUE(complete);
    EXPECT_GT(frames, 2);  // revealed over several frames
    EXPECT_EQ(statics.textRevealState, -1);
    // The page is centred as if it had three lines, the text 27 pixels in.
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{27, 30 - kTestLineAdvance - 5, kWordWidth, 27}));
    statics.dialogueText = -1;
    EXPECT_TRUE(Game::drawDialogueText(0, 0, 200, 60, 0, 3));
}

// A page counts as complete a little before its last letter shows; the typewriter stops there, and
// the next frame shows the whole page, even at a reveal slower than a letter a frame.
TEST_F(TextBoxTest, ACompletedDialoguePageShowsWholeOnTheNextFrame) {
    oneWordLines();
    statics.dialogPortraitY = 300;
    Game::pushDialogueText(2);  // two lines of four letters
    Game::setupDialoguePage(true);
    statics.frameDelta = 5;  // a third of a letter a frame
    int32_t frames = 0;
    bool complete = false;
    while (!complete && frames < 100) {
        [[maybe_unused]] Canvas canvas = useCanvas();
        Game::advanceTextReveal();
        complete = Game::drawDialogueText(0, 0, 200, 60, 0, 3);
        frames += 1;
    }
    ASSERT_TRUE(complete);
    Canvas canvas = useCanvas();
    font(0)->currentPalette = 2;  // left in another palette: the dialogue draws in its first
    Game::advanceTextReveal();
    EXPECT_TRUE(Game::drawDialogueText(0, 0, 200, 60, 0, 3));
    const int32_t secondLine = 30 - 5 + 1;  // a row of the second line's letters
    EXPECT_EQ(row(canvas, secondLine, 27, kWordWidth + 1), std::string(kWordWidth, 'R') + ".");
    // And so on every frame after: both lines stay whole, from their first letters.
    for (int32_t frame = 0; frame < 3; ++frame) {
        Canvas again = useCanvas();
        Game::advanceTextReveal();
        EXPECT_TRUE(Game::drawDialogueText(0, 0, 200, 60, 0, 3));
        for (const int32_t y : {secondLine - 17, secondLine}) {
            EXPECT_EQ(row(again, y, 27, kWordWidth + 1), std::string(kWordWidth, 'R') + ".") << frame << ", row " << y;
        }
    }
}

// Without font 0 or a canvas to draw on, the dialogue's page draws nothing and counts as complete.
TEST_F(TextBoxTest, ADialoguePageWithoutItsFontOrACanvasCountsAsComplete) {
    for (const bool withFont : {true, false}) {
        oneWordLines();
        Game::clearDialogueQueue();
        Game::pushDialogueText(2);
        Game::setupDialoguePage(true);
        Canvas canvas = useCanvas();
        if (withFont) {
            statics.references.drawGraphics = nullptr;
        } else {
            (*statics.references.fonts)[0] = nullptr;
        }
        EXPECT_TRUE(Game::drawDialogueText(0, 0, 200, 60, 0, 3)) << (withFont ? "no canvas" : "no font");
        EXPECT_EQ(canvas.inkBox()[2], 0) << (withFont ? "no canvas" : "no font");
    }
}

// The dialogue wraps at the box's width less 54 and less the text's inset: two words of four
// letters and a space take 44 pixels.
TEST_F(TextBoxTest, TheDialogueWrapsAtTheBoxWidthLessItsMargins) {
    struct Case {
        const char* what;
        int16_t boxWidth;
        int16_t inset;
        int32_t lines;
    };
    const Case cases[] = {
        {"room for two words", 44 + 54, 0, 2},
        {"a pixel short of two", 43 + 54, 0, 4},
        {"room for two beside an inset", 44 + 54 + 10, 10, 2},
        {"the inset takes a pixel too many", 43 + 54 + 10, 10, 4},
    };
    for (const Case& c : cases) {
        statics.dialogBoxWidth = c.boxWidth;
        statics.dialogTextInsetWidth = c.inset;
        statics.dialogueFirstLine = 0;
        Game::clearDialogueQueue();
        Game::pushDialogueText(4);  // four words
        Game::setupDialoguePage(true);
        EXPECT_EQ(statics.dialogueLineCount, c.lines) << c.what;
    }
}

TEST_F(TextBoxTest, TheFirstTextOfThePackIsShownAsDialogueToo) {
    oneWordLines();
    Game::pushDialogueText(kAB);
    Game::setupDialoguePage(true);
    statics.frameDelta = 1000;
    Game::advanceTextReveal();
    Canvas canvas = useCanvas();
    Game::drawDialogueText(0, 0, 200, 60, 0, 3);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{27, 30 - kTestLineAdvance - 5, 2 * kTestGlyphWidth, 10}));
}

TEST_F(TextBoxTest, ThePreviousPageArrowIsThereWhileAnEarlierPageOrLineIs) {
    Sprite* sprite = arrowSprite();
    (*statics.references.uiSprites)[5] = sprite;
    ShortArray* instances = statics.references.dialogArrowInstances;
    for (int32_t i = 0; i < 4; ++i) {
        (*instances)[i] = -1;
    }
    auto previous = [this](int32_t which) { return (*statics.references.dialogArrowInstances)[which]; };
    struct Case {
        const char* name;
        int32_t lines;      // texts queued
        int32_t shown;      // the one shown, counted from 1
        int32_t firstLine;  // of the page shown
        bool arrow;
    };
    const Case cases[] = {
        {"the first page of the only line", 1, 1, 0, false},
        {"its second page", 1, 1, 3, true},
        {"still on a later page: the same arrow", 1, 1, 3, true},
        {"the first page again", 1, 1, 0, false},
        {"the first page of a later line", 2, 1, 0, true},
    };
    int32_t kept = -1;
    for (const Case& c : cases) {
        oneWordLines();
        Game::clearDialogueQueue();
        for (int32_t line = 0; line < c.lines; ++line) {
            Game::pushDialogueText(7);  // seven one-word lines: pages from lines 0, 3 and 5
        }
        statics.dialogueShown = c.shown;
        statics.dialogueFirstLine = c.firstLine;
        Game::setupDialoguePage(false);
        if (!c.arrow) {
            EXPECT_EQ(previous(0), -1) << c.name;
            EXPECT_EQ(previous(1), -1) << c.name;
            kept = -1;
            continue;
        }
        ASSERT_GE(previous(0), 0) << c.name;
        ASSERT_GE(previous(1), 0) << c.name;
        if (kept != -1) {
            EXPECT_EQ(previous(0), kept) << c.name;
        }
        kept = previous(0);
        EXPECT_EQ(Game::getSpriteInstanceSprite(previous(0)), sprite) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(previous(0)), 20) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(previous(1)), 21) << c.name;
        EXPECT_TRUE(Game::isSpriteInstanceVisible(previous(0))) << c.name;
        EXPECT_FALSE(Game::isSpriteInstanceVisible(previous(1))) << c.name << ": the pressed look waits";
        for (int32_t which : {0, 1}) {  // both looks of ui sprite 5 on layer 2, at the origin
            EXPECT_EQ(Game::getSpriteInstanceSprite(previous(which)), sprite) << c.name << which;
            EXPECT_EQ((*statics.references.spriteInstanceLayer)[previous(which)], 2) << c.name << which;
            EXPECT_EQ((*statics.references.spriteInstanceX)[previous(which)], 0) << c.name << which;
            EXPECT_EQ((*statics.references.spriteInstanceY)[previous(which)], 0) << c.name << which;
            EXPECT_EQ((*statics.references.spriteInstancePalette)[previous(which)], 0) << c.name << which;
        }
        EXPECT_EQ(drawnArrowInk(), kRed565) << c.name << ": in the sprite's first palette";
    }
}

// The next page arrow (animation 17, its pressed look 18 hidden) is there while a later page of
// the text shown is; on its last page both of its instances go.
TEST_F(TextBoxTest, TheNextPageArrowIsThereWhileALaterPageIs) {
    Sprite* sprite = arrowSprite();
    (*statics.references.uiSprites)[5] = sprite;
    ShortArray* instances = statics.references.dialogArrowInstances;
    for (int32_t i = 0; i < 4; ++i) {
        (*instances)[i] = -1;
    }
    auto next = [](int32_t which) { return (*statics.references.dialogArrowInstances)[2 + which]; };
    struct Case {
        const char* name;
        int32_t lines;      // texts queued
        int32_t firstLine;  // of the page shown of the first text
        bool arrow;
    };
    const Case cases[] = {
        {"the first of three pages", 1, 0, true},
        {"the second", 1, 3, true},
        {"the last page of the only text", 1, 5, false},
        {"the first page again", 1, 0, true},
        {"the last page of the first of two texts", 2, 5, false},
    };
    for (const Case& c : cases) {
        oneWordLines();
        Game::clearDialogueQueue();
        for (int32_t line = 0; line < c.lines; ++line) {
            Game::pushDialogueText(7);  // seven one-word lines: pages from lines 0, 3 and 5
        }
        statics.dialogueShown = 1;
        statics.dialogueFirstLine = c.firstLine;
        // Arrows going away end even when their animation was held.
        const std::vector<int32_t> former = {next(0), next(1)};
        for (const int32_t slot : former) {
            if (!c.arrow && slot >= 0) {
                (*statics.references.spriteInstanceFlags)[slot] |= INSTANCE_HELD;
            }
        }
        Game::setupDialoguePage(false);
        if (!c.arrow) {
            EXPECT_EQ(next(0), -1) << c.name;
            EXPECT_EQ(next(1), -1) << c.name;
            for (const int32_t slot : former) {
                if (slot >= 0) {
                    EXPECT_EQ((*statics.references.spriteInstanceFlags)[slot] & (INSTANCE_ENDING | INSTANCE_HELD),
                              INSTANCE_ENDING)
                        << c.name << ", slot " << slot;
                }
            }
            continue;
        }
        ASSERT_GE(next(0), 0) << c.name;
        ASSERT_GE(next(1), 0) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceSprite(next(0)), sprite) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(next(0)), 17) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(next(1)), 18) << c.name;
        EXPECT_TRUE(Game::isSpriteInstanceVisible(next(0))) << c.name;
        EXPECT_FALSE(Game::isSpriteInstanceVisible(next(1))) << c.name << ": the pressed look waits";
        for (int32_t which : {0, 1}) {  // both looks of ui sprite 5 on layer 2, at the origin
            EXPECT_EQ(Game::getSpriteInstanceSprite(next(which)), sprite) << c.name << which;
            EXPECT_EQ((*statics.references.spriteInstanceLayer)[next(which)], 2) << c.name << which;
            EXPECT_EQ((*statics.references.spriteInstanceX)[next(which)], 0) << c.name << which;
            EXPECT_EQ((*statics.references.spriteInstanceY)[next(which)], 0) << c.name << which;
            EXPECT_EQ((*statics.references.spriteInstancePalette)[next(which)], 0) << c.name << which;
        }
        EXPECT_EQ(drawnArrowInk(), kRed565) << c.name << ": in the sprite's first palette";
    }
}

}  // namespace
