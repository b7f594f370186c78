// What the text scroller's screen shows: the band with the lines from where the text stands, whatever
// text window a dialogue left; its own layer in place with the bars put away and the soft keys' layer
// not drawn; and, made active, the scene band as the view with the camera where its room says.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/frame.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/screens/text_scroller_test_support.h"

namespace {

class TextScrollerScreenTest : public TextScrollerFixture {};

TEST_F(TextScrollerScreenTest, TheBandShowsTheLinesFromWhereTheTextStands) {
    // Line i holds i + 1 glyphs, so a line's ink tells which it is.
    std::string text = "M";
    for (int32_t line = 1; line < 30; ++line) {
        text += "\n" + std::string(static_cast<std::size_t>(line + 1), 'M');
    }
    scroll(text);
    const int32_t h = kFontLineSpacing + 10;
    struct Case {
        const char* name;
        int32_t position;
        int32_t firstY;  // the top of the first line drawn whole
        int32_t line;    // which line that is
    };
    const Case cases[] = {
        {"before the text: line 0 below the band's top", -100, 164, 0},
        {"at the start", 0, 64, 0},
        {"three lines and five pixels on", 3 * h + 5, 64 - 5 + h, 4},
        {"a whole number of lines on", 6 * h, 64, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.scrollPos = c.position;
        statics.scrollPosFixed = c.position * 256;
        statics.scrollSpeed = 0;
        statics.keysHeld = 0;
        Game::resetPointer();
        statics.textDrawFrom = 4;  // as a dialogue's page may leave it: the scroller draws its text whole
        frame();
        const uint16_t paper = backBufferPixel(20, 70);
        auto ink = [&](int32_t y) {
            int32_t count = 0;
            for (int32_t x = 0; x < kGameWidth; ++x) {
                count += backBufferPixel(x, y) != paper ? 1 : 0;
            }
            return count;
        };
        // Every glyph of the test font is a solid block of kTestGlyphWidth.
        EXPECT_EQ(ink(c.firstY + 2), (c.line + 1) * kTestGlyphWidth) << "line " << c.line;
        EXPECT_EQ(ink(c.firstY + h + 2), (c.line + 2) * kTestGlyphWidth) << "the line after it";
        if (c.position < 0) {
            EXPECT_EQ(ink(c.firstY - 3), 0) << "nothing before the text";
        }
        EXPECT_EQ(ink(63), 0) << "nothing above the band";
    }
}

// The scroller's own layer is drawn where its elements stand; the top bar's overlay and the bottom
// bar are put away while the text scrolls.
TEST_F(TextScrollerScreenTest, ItsLayerIsDrawnInPlace) {
    m_layer = {colourRect(0x0F0, 300, 20, 4, 2)};
    statics.showLayer12 = 1;
    statics.showLayer10 = 1;
    scroll("One");
    EXPECT_EQ((std::vector<int32_t>{statics.showLayer12, statics.showLayer10}), (std::vector<int32_t>{0, 0}));
    frame();
    std::vector<std::string> shown;
    for (int32_t y = 19; y < 23; ++y) {
        std::string line;
        for (int32_t x = 298; x < 306; ++x) {
            line += backBufferPixel(x, y) == kGreen565 ? 'G' : '.';
        }
        shown.push_back(line);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"........", "..GGGG..", "..GGGG..", "........"}));
}

// Made active, the scroller takes the scene band as the view and puts the camera at once where its
// room says, when the room's record holds the camera's words.
TEST_F(TextScrollerScreenTest, ItsActivationTakesTheBandAndTheRoomsCamera) {
    struct Case {
        const char* name;
        bool cameraWords;
        int32_t cameraX, cameraY;
    };
    const Case cases[] = {{"a room with its camera", true, 500, 200}, {"a room without", false, 123, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorRecord record(0);
        record.with(ActorWord::id, 1).with(BackgroundWord::cameraX, 500);
        if (c.cameraWords) {
            record.with(BackgroundWord::cameraY, 200);
        }
        CActor* room = record.build();
        room->linkIndex = -1;
        ObjectArray* slots = newObjectArray(0, 4);
        statics.references.backgroundActors = slots;
        statics.sceneSlot = 0;
        (*slots)[0] = room;
        statics.scrollLeft = 0;
        statics.scrollRight = 2000;
        statics.cursorWidth = 0;
        statics.cursorHeight = 0;
        statics.cameraX = 123;
        statics.cameraY = 150;
        Game::setViewport(5, 6, 7, 8);
        scroll("One");
        EXPECT_EQ((std::vector<int32_t>{statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight}),
                  (std::vector<int32_t>{0, 64, 800, 324}));
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{c.cameraX, c.cameraY}));
    }
    statics.references.backgroundActors = nullptr;
}

// The soft keys' own layer is not drawn over the scroller, though the screen before it left it on.
TEST_F(TextScrollerScreenTest, TheSoftkeysLayerIsNotDrawnOverIt) {
    scroll("One");
    setLayer(GUI_LAYER_SOFTKEYS, {colourRect(0x0F0, 300, 420, 4, 2)});
    statics.softkeyLayerActive = 0;
    frame();
    EXPECT_NE(backBufferPixel(301, 420), kGreen565);
    EXPECT_EQ(statics.softkeyLayerActive, -1);
}

}  // namespace
