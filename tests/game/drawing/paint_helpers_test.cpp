// What the screens paint with the shared helpers: the rounded panel and its tail, the browser's
// picture, the comparison's pips, the location figures, the tool cursor's clipped slot and the actors
// painted into the tile cache.
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "game/frame.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/drawing/hud_test_fixture.h"

namespace {

using lcdui::Graphics;

// Puts the inputs of a shared paint helper into `statics` and its reference arrays, calls the
// helper once per case, and checks what it left behind. The panel, picture, pip and figure tests
// read pixels back from a fresh canvas for each case, so ink from one case can't satisfy the next.
// The cursor and tile cache tests look at the recorded state instead: the sprite instance's
// fields, the current graphics and the view's clip. The helpers take little or nothing as
// arguments about where to paint, so the canvas and the statics must be in place before the call.
class PaintHelpersTest : public HudPiecesTest {};

// The border lies outside the rectangle passed in. For (10, 10, 40, 30) the fill covers x 10 to 49
// and y 10 to 39, and the border runs along x 9 and 50 and y 9 and 40, which gives the 42 x 32 ink
// box at (9, 9).
TEST_F(PaintHelpersTest, ARoundPanelHasAOnePixelBorderRoundCornersAndItsTail) {
    struct Case {
        const char* name;
        // A -1 in either coordinate is enough to leave the tail out, so the cases try each one
        // with the other still valid.
        int32_t tailX, tailY;
        bool tailLeft;
        std::string tailRow;  // row 45 from x 58
    };
    const std::vector<Case> cases = {
        {"a left tail", 60, 45, true, "..RR.."},
        {"a right tail", 60, 45, false, "..GG.."},
        {"no tail: x -1", -1, 45, true, "......"},
        {"no tail: y -1", 60, -1, false, "......"},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(100, 60);
        Game::drawRoundPanel(10, 10, 40, 30, c.tailX, c.tailY, 255, c.tailLeft, false, 0x0000FF, 0xFFFF00);
        EXPECT_EQ(row(canvas, 25, 7, 46), "..Y" + std::string(40, 'B') + "Y..") << c.name;
        EXPECT_EQ(column(canvas, 30, 7, 36), "..Y" + std::string(30, 'B') + "Y..") << c.name;
        EXPECT_EQ(canvas.pixel(9, 9), 0) << c.name << ": the corners are round";
        EXPECT_NE(canvas.pixel(10, 10), kBlue565) << c.name << ": so are the fill's";
        EXPECT_EQ(canvas.pixel(16, 16), kBlue565) << c.name;
        // The corner's curve: a circle of radius 5 (arcs 12 wide).
        std::vector<std::string> corner;
        for (int32_t y = 9; y < 13; ++y) {
            // Eight pixels from x 9, so the first character of each string is the border's column.
            // In the row of y 12 the border is down to x 9 and 10 and the fill starts at x 11.
            corner.push_back(row(canvas, y, 9, 8));
        }
        EXPECT_EQ(corner, (std::vector<std::string>{"...YYYYY", "..YYBBBB", ".YYBBBBB", "YYBBBBBB"})) << c.name;
        // Row 45 is below the bottom border at y 40, so ink here can only be the tail's.
        EXPECT_EQ(row(canvas, 45, 58, 6), c.tailRow) << c.name;
        if (c.tailRow == "......") {
            EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{9, 9, 42, 32})) << c.name << ": the panel alone";
        }
    }
}

// The element's middle is (20 + 10, 10 + 6) = (30, 16). The 2 x 2 frame therefore starts at (29,
// 15). The 30 x 2 frame would start at x 15 and end at 44, and the clip leaves x 20 to 39 of it.
TEST_F(PaintHelpersTest, TheBrowserPictureIsCentredInItsElementAndClippedToIt) {
    // Element 11 of layer 20 is the picture's place, (20, 10, 20, 12).
    std::vector<GuiElementDefinition> elements(12);
    elements[11].x = 20;
    elements[11].y = 10;
    elements[11].width = 20;
    elements[11].height = 12;
    setLayer(20, elements);
    (*statics.references.stateLayer)[3] = 20;
    (*statics.references.stateLayer)[0] = 20;
    // Frame 0 is a 2 x 2 block, frame 1 a 30 x 2 one (wider than the element).
    SpriteDefinition definition;
    definition.palettes = {{0, kRed, kGreen}};
    definition.modules = {solidModule(2, 2, 1), solidModule(30, 2, 2)};
    definition.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    // Each pair is an element count and the first element, so frame 1 takes its single element
    // from index 1, the wide block.
    definition.frames = {{1, 0}, {1, 1}};
    statics.references.browserPicture = spriteOf(definition);
    struct Case {
        const char* name;
        int32_t page;
        int32_t frame;
        std::vector<int32_t> ink;  // x, y, width, height
        // Levels 0 and 3 are both given layer 20 above, so the same element is found from either;
        // -1 names no level and must paint nothing.
        int32_t level = 3;         // the state level whose layer holds the element
    };
    const std::vector<Case> cases = {
        {"a small frame in the middle", 0, 0, {29, 15, 2, 2}},
        {"a wide frame cut at the element's sides", 2, 1, {20, 15, 20, 2}},
        {"no page: nothing", -1, 0, {0, 0, 0, 0}},
        {"the first state level", 0, 0, {29, 15, 2, 2}, 0},
        {"level -1: nothing", 0, 0, {0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(60, 30);
        statics.browserPage = c.page;
        // The page only decides whether there is a picture; the frame is chosen here. The wide
        // case has page 2 with frame 1, so mixing the two up would show.
        statics.browserPictureFrame = static_cast<int16_t>(c.frame);
        Game::drawBrowserPicture(c.level);
        EXPECT_EQ(canvas.inkBox(), c.ink) << c.name;
    }
}

// The number of pips is the list's length less the round: 5 - 2 = 3, 5 - 4 = 1, 5 - 5 = 0. They
// are two pixels wide and stand 10 apart, at x 382, 392 and 402.
TEST_F(PaintHelpersTest, TheComparisonShowsOnePipPerCandidateLeft) {
    struct Case {
        const char* name;
        int32_t candidates, round;  // candidates -1: no list drawn up
        std::string pips;  // row 360 from x 380
    };
    const std::vector<Case> cases = {
        {"three left", 5, 2, "..BB........BB........BB........"},
        {"one left", 5, 4, "..BB............................"},
        {"none left", 5, 5, "................................"},
        {"no candidates drawn up", -1, 0, "................................"},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        Graphics::setClip(canvas.g, 0, 0, 10, 10);  // the pips open the clip to the whole screen
        // Only the length of the list matters here, so its entries are not filled in. A null list
        // must give no pips rather than be read.
        statics.references.compareObjects = c.candidates >= 0 ? newIntArray(c.candidates) : nullptr;
        statics.compareRound = c.round;
        Game::drawCandidatePips();
        EXPECT_EQ(row(canvas, 360, 380, 32), c.pips) << c.name;
        EXPECT_EQ(row(canvas, 358, 380, 32), std::string(32, '.')) << c.name << ": from row 359";
        EXPECT_EQ((std::vector<int32_t>{Graphics::getClipX(canvas.g), Graphics::getClipY(canvas.g)}),
                  (std::vector<int32_t>{0, 0}))
            << c.name;
    }
}

TEST_F(PaintHelpersTest, TheLocationFiguresStandWhereTheLocationPutsThem) {
    // Figure A shows red then green, figure B blue then white.
    auto figure = [](uint32_t left, uint32_t right) {
        SpriteDefinition definition;
        definition.palettes = {{0, left, right}};
        // The two halves differ in colour so that a mirrored figure can be told from a plain one.
        definition.modules = {SpriteModule{4, 2, {1, 1, 2, 2, 1, 1, 2, 2}, {}}};
        definition.elements = {{0, 0, 0, 0}};
        definition.frames = {{1, 0}};
        return definition;
    };
    ObjectArray* figures = newObjectArray(0, 2);
    statics.references.locationFigures = figures;
    (*statics.references.locationFigures)[0] = spriteOf(figure(kRed, kGreen));
    (*statics.references.locationFigures)[1] = spriteOf(figure(kBlue, kWhite));
    Game::setViewport(0, 0, 0, 0);  // no view: only the figures
    struct Placement {
        // `figure` is the index into `locationFigures`, and `flips` goes to `paintFrame`
        // unchanged.
        int32_t figure, x, y, flips;
    };
    struct Case {
        const char* name;
        int32_t location;
        // Location 2 appears under both states, so the missing figures in the dialog box case come
        // from the state on top and not from the location.
        int32_t topState;
        std::vector<Placement> placements;
    };
    const std::vector<Case> cases = {
        {"location 2", 2, STATE_LOCATION_VIEW, {{1, 145, 187, 1}, {0, 630, 199, 0}}},
        {"location 4", 4, STATE_LOCATION_VIEW, {{1, 145, 187, 1}, {0, 630, 199, 0}}},
        {"location 13", 13, STATE_LOCATION_VIEW, {{1, 223, 198, 1}, {0, 630, 199, 0}}},
        {"location 3", 3, STATE_LOCATION_VIEW, {{0, 158, 187, 1}}},
        {"location 5 has none", 5, STATE_LOCATION_VIEW, {}},
        {"under a dialog box none", 2, STATE_DIALOG_BOX, {}},
    };
    IntArray* stack = statics.references.stateStack;
    // The cases overwrite this entry of the state stack; it is put back after the loop.
    const int32_t entry = (*stack)[statics.stateLevel];
    for (const Case& c : cases) {
        (*statics.references.stateStack)[statics.stateLevel] = c.topState;
        statics.currentLocation = c.location;
        // The reference is painted straight from the placements, without `paintScene`, so it
        // doesn't depend on the code under test for its positions.
        Canvas expected(kGameWidth, kGameHeight);
        for (const Placement& p : c.placements) {
            auto* sprite = static_cast<Sprite*>((*statics.references.locationFigures)[p.figure]);
            Sprite::paintFrame(sprite, expected.g, 0, p.x, p.y, p.flips, 0, 0);
        }
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        Game::paintScene();
        // The ink box shows in numbers where a figure went wrong. It can't see a wrong flip, since
        // a mirrored figure fills the same box; the pixel comparison below catches that.
        EXPECT_EQ(canvas.inkBox(), expected.inkBox()) << c.name;
        EXPECT_TRUE(canvas.pixels() == expected.pixels()) << c.name;
    }
    (*statics.references.stateStack)[statics.stateLevel] = entry;
}

TEST_F(PaintHelpersTest, TheToolCursorsSlotIsClippedToTheView) {
    statics.references.toolCursorSprite = blocksSprite({kCyan}, 4);
    Game::setViewport(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
    // The scene is made exactly as large as the band it is seen through.
    statics.scrollRight = kSceneBandWidth;
    statics.sceneHeight = kSceneBandHeight;
    Game::setCameraNow(100, 50);
    Game::showCursorSlotClipped(1, 3, END_HOLD, 0x105);
    const int32_t slot = (*statics.references.cursorInstances)[1];
    // The checks below use the slot as an array index, so a negative one has to end the test here.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(Game::getSpriteInstanceSprite(slot), statics.references.toolCursorSprite);
    EXPECT_EQ(Game::getSpriteInstanceAnim(slot), 3);
    EXPECT_EQ((*statics.references.spriteInstanceEndMode)[slot], END_HOLD);
    EXPECT_EQ((*statics.references.spriteInstanceEndEvent)[slot], 0x105);
    EXPECT_EQ((*statics.references.spriteInstanceClipArea)[slot], CLIP_VIEW);
    // The expected place is the point given to `setCameraNow`, with the band's top added to y.
    EXPECT_EQ(placed(slot), (std::vector<int32_t>{100, 50 + kSceneBandY}));
}

TEST_F(PaintHelpersTest, ActorsGoIntoTheTileCacheWithTheViewAtItsTop) {
    Game::setViewport(0, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
    Canvas cache(kSceneBandWidth, kSceneBandHeight);
    Graphics* tileCache = cache.g;
    statics.references.tileCacheGraphics = tileCache;
    // The call leaves `drawGraphics` switched to the cache, while `viewY` and the clip hold the
    // values given to `setViewport` above. Code that wants to paint elsewhere afterwards has to
    // set `drawGraphics` itself.
    Game::paintActorsToTileCache(-1);
    EXPECT_EQ(statics.references.drawGraphics, tileCache) << "the callers go on drawing into the cache";
    EXPECT_EQ(statics.viewY, kSceneBandY);
    EXPECT_EQ((std::vector<int32_t>{statics.viewClip[0], statics.viewClip[1], statics.viewClip[2], statics.viewClip[3]}),
              (std::vector<int32_t>{0, kSceneBandY, kSceneBandWidth, kSceneBandHeight}));
}

}  // namespace
