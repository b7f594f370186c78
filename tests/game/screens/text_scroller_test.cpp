// The text scroller: the version property put into the text where it fits, the text's height by its
// line breaks, the automatic speed of two pixels a frame, and the wrap at both ends.
#include <string>
#include <vector>

#include "game/states.h"
#include "runtime/java_util.h"
#include "runtime/string.h"
#include "tests/game/screens/screen_test_support.h"

namespace {

constexpr int32_t kScrollerTexts = 45;
constexpr int32_t kUpKey = 19;

class TextScrollerTest : public ScreenTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = ScreenTest::gameData();
        packs[0][kScrollerTexts] = buildTextPack({m_text});
        return packs;
    }
    void setVersion(const char* version) {
        java_util_Hashtable::put(static_cast<java_util_Hashtable*>(midlet()->properties),
                                 String::fromCString("constant 114"), String::fromCString(version));
    }
    // Loads the text pack as its data pack would, and shows the scroller.
    void scroll(const std::string& text) {
        m_text = text;
        serve(guiTables());
        // A scroller that leaves drops its text pack.
        Game::switchState(STATE_UNHANDLED_9, true);
        Game::loadTextPack(kScrollerTexts);
        Game::switchState(STATE_TEXT_SCROLLER, true);
    }
    std::string shownText() const { return stringOf(Game::getText(kScrollerTexts << 8)); }

    std::string m_text;
};

TEST_F(TextScrollerTest, TheVersionGoesIntoTheTextWhereItFits) {
    struct Case {
        const char* name;
        std::string text;
        const char* version;
        std::string shown;
        int32_t lines;
    };
    const Case cases[] = {
        {"the version and a line break over the text from X.", "Ver X.0 of the game", "2.5", "Ver 2.5\rof the game", 2},
        {"a version that would not fit leaves the text", "Ver X.0", "12.34.5", "Ver X.0", 1},
        {"the line break takes the last byte", "Ver X.0abc", "1.2.3", "Ver 1.2.3\r", 2},
        {"without room for the line break the text stays", "Ver X.0ab", "1.2.3", "Ver X.0ab", 1},
        {"a text without X. stays", "One\nTwo\rThree", "2.5", "One\nTwo\rThree", 3},
        {"X. as the text's last two bytes", "Ver X.", "7", "Ver 7\r", 2},
        {"X. as the text's first two bytes", "X.0 rest", "2.5", "2.5\rrest", 2},
    };
    for (const Case& c : cases) {
        setVersion(c.version);
        scroll(c.text);
        EXPECT_EQ(shownText(), c.shown) << c.name;
        EXPECT_EQ(statics.scrollTextHeight, c.lines * (kFontLineSpacing + 10)) << c.name;
    }
}

// Without a font a line takes only the 10 px gap.
TEST_F(TextScrollerTest, WithoutAFontALineTakesOnlyTheGap) {
    ObjectArray* fonts = statics.references.fonts;
    ASSERT_NE(fonts, nullptr);
    (*fonts)[0] = nullptr;
    scroll("One\nTwo\rThree");
    EXPECT_EQ(statics.scrollTextHeight, 3 * 10);
}

TEST_F(TextScrollerTest, TheTextMovesTwoPixelsAFrameAndWrapsAtBothEnds) {
    scroll("One\nTwo");
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < 4; ++i) {
        frame();
        positions.push_back(statics.scrollPos);
    }
    EXPECT_EQ(positions, (std::vector<int32_t>{-322, -320, -318, -316}));

    // Past the text's end it starts again below the band.
    statics.scrollPos = statics.scrollTextHeight;
    statics.scrollPosFixed = statics.scrollTextHeight * 256 + 255;
    frame();
    EXPECT_EQ(statics.scrollPos, -324);
    // Held back past the start it comes round to the text's end.
    statics.scrollPosFixed = -324 * 256;
    statics.scrollSpeed = -0x100;
    Game::keyPressed(game(), kUpKey);
    frame();
    EXPECT_LT(statics.scrollSpeed, -0x100);
    EXPECT_EQ(statics.scrollPos, statics.scrollTextHeight);
    EXPECT_EQ(statics.scrollPosFixed, statics.scrollTextHeight * 256);
}

TEST_F(TextScrollerTest, TheTextReachesItsEndBeforeItWraps) {
    scroll("One\nTwo");
    for (int32_t i = 0; i < 4; ++i) {
        frame();  // up to the steady two pixels a frame
    }
    statics.scrollPosFixed = (statics.scrollTextHeight - 2) * 256;
    frame();
    EXPECT_EQ(statics.scrollPos, statics.scrollTextHeight) << "the last position is shown";
    frame();
    EXPECT_EQ(statics.scrollPos, -324) << "then it starts again below the band";
    EXPECT_EQ(statics.scrollPosFixed, -324 * 256) << "from the start's first sub-pixel";
    // The start itself is no wrap: landing on it shows it.
    statics.scrollPosFixed = -324 * 256 - 0x200;
    frame();
    EXPECT_EQ(statics.scrollPos, -324);
    EXPECT_EQ(statics.scrollPosFixed, -324 * 256);
}

TEST_F(TextScrollerTest, TheBandDrawsItsPartlyVisibleBottomLine) {
    // Forty lines of ink centred on x 400; the band (y 64..387) holds 324 / h whole lines and the
    // top of one more.
    std::string text = "MMMMMMMM";
    for (int32_t line = 1; line < 40; ++line) {
        text += "\nMMMMMMMM";
    }
    scroll(text);
    const int32_t lineHeight = kFontLineSpacing + 10;
    for (const int32_t position : {0, 5, 9}) {
        SCOPED_TRACE(position);
        statics.scrollPos = position;
        statics.scrollPosFixed = position * 256;
        statics.scrollSpeed = 0;
        frame();
        // The bottom line starts where the whole lines end; its first glyph row is inside the band.
        const int32_t top = 64 - statics.scrollPos % lineHeight + (324 / lineHeight) * lineHeight;
        ASSERT_LE(top, 387);
        const uint16_t paper = backBufferPixel(20, top);
        EXPECT_NE(backBufferPixel(400, top), paper) << "the partly visible line at y " << top;
        EXPECT_NE(backBufferPixel(400, top - lineHeight), paper) << "the last whole line";
        EXPECT_EQ(backBufferPixel(400, 388), backBufferPixel(20, 388)) << "nothing below the band";
    }
}

// A line wider than the screen is drawn across the band's whole width, first column and last, and
// not above the band.
TEST_F(TextScrollerTest, ALineWiderThanTheScreenFillsTheBandsWidth) {
    scroll(std::string(200, 'M'));
    statics.scrollPos = 0;
    statics.scrollPosFixed = 0;
    statics.scrollSpeed = 0;
    frame();
    const uint16_t paper = backBufferPixel(0, 200);
    for (const int32_t x : {0, 1, 798, 799}) {
        EXPECT_NE(backBufferPixel(x, 66), paper) << "x " << x;
        EXPECT_EQ(backBufferPixel(x, 63), backBufferPixel(x, 200)) << "above the band, x " << x;
    }
}

}  // namespace

// Covered by another screen before its first update, the scroller under it shows its start: the text
// still below the band, whatever position an earlier scroll left.
TEST_F(TextScrollerTest, AScrollerPaintedBeforeItsFirstUpdateShowsItsStart) {
    std::string text = "MMMMMMMM";
    for (int32_t line = 1; line < 40; ++line) {
        text += "\nMMMMMMMM";
    }
    const Canvas backBuffer = useCanvas(kGameWidth, kGameHeight);
    statics.scrollPos = 0;  // as an earlier scroll left it
    scroll(text);
    auto inkInTheBand = [&backBuffer] {
        int32_t ink = 0;
        for (int32_t y = 64; y < 388; ++y) {
            ink += backBuffer.pixel(400, y) != backBuffer.pixel(20, y) ? 1 : 0;
        }
        return ink;
    };
    statics.references.currentGraphics = backBuffer.g;
    statics.references.drawGraphics = backBuffer.g;
    Game::paintLevelBelow(statics.stateLevel + 1, 0);
    EXPECT_EQ(inkInTheBand(), 0) << "the text starts below the band";
    // Moved into the band, the same paint shows it.
    statics.scrollPos = 0;
    statics.references.drawGraphics = backBuffer.g;
    Game::paintLevelBelow(statics.stateLevel + 1, 0);
    EXPECT_GT(inkInTheBand(), 0);
}
