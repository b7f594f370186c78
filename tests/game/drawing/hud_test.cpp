// The shared drawing helpers: the triangle filler and the arrow head against hand-made grids, the
// aligned frame and the pips.
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "game/game.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

using lcdui::Graphics;

class HudTest : public DrawingTest {
protected:
    static std::vector<std::string> grid(const Canvas& canvas) {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < canvas.image->m_height; ++y) {
            rows.push_back(row(canvas, y));
        }
        return rows;
    }
};

TEST_F(HudTest, TrianglesFillOneLinePerRow) {
    struct Case {
        const char* name;
        std::vector<int32_t> vertices;
        std::vector<std::string> grid;
    };
    const std::vector<std::string> general = {
        "........", ".R......", ".RRR....", ".RRRRRR.", ".RRRRR..", ".RRRR...", "..R.....", "........",
    };
    const std::vector<Case> cases = {
        {"the top vertex first", {1, 1, 6, 3, 2, 6}, general},
        {"the top vertex second", {2, 6, 1, 1, 6, 3}, general},
        {"the top vertex third", {6, 3, 2, 6, 1, 1}, general},
        {"two vertices on the top row",
         {0, 0, 4, 0, 2, 4},
         {"RRRRR...", "RRRRR...", ".RRR....", ".RRR....", "..R.....", "........", "........", "........"}},
        {"all three on one row", {1, 2, 5, 2, 3, 2}, std::vector<std::string>(8, "........")},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(8, 8);
        Graphics::setColor(canvas.g, static_cast<int32_t>(kRed));
        const std::vector<int32_t>& v = c.vertices;
        Game::fillTriangle(canvas.g, v[0], v[1], v[2], v[3], v[4], v[5]);
        EXPECT_EQ(grid(canvas), c.grid) << c.name;
    }
}

TEST_F(HudTest, ArrowHeadsHaveAnEdgeAroundTheirFill) {
    struct Case {
        const char* name;
        int32_t cx;
        int32_t cy;
        int32_t size;
        int32_t direction;
        bool halfClip;
        std::vector<std::string> grid;
    };
    // The arrow tabs' left end: only the upper half, its cut row closed with the edge colour.
    const std::vector<std::string> leftHalf = {
        "........", "........", ".....RR.", "....RGR.", "...RGGR.", "..RRRRR.", "........", "........",
    };
    const std::vector<Case> cases = {
        {"up, whole",
         4, 4, 3, 0, false,
         {"........", "....R...", "...RGR..", "..RGGGR.", ".RRRRRRR", "........", "........", "........"}},
        {"left, upper half", 6, 5, 4, 3, true, leftHalf},
        {"any direction above 3 points left", 6, 5, 4, 5, true, leftHalf},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(8, 8);
        Game::drawArrowHead(canvas.g, c.cx, c.cy, c.size, c.direction, static_cast<int32_t>(kRed),
                            static_cast<int32_t>(kGreen), c.halfClip);
        EXPECT_EQ(grid(canvas), c.grid) << c.name;
    }
}

TEST_F(HudTest, AFrameIsAlignedInItsRectangleByTheFlags) {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed}};
    definition.modules = {solidModule(4, 2, 1)};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    Sprite* sprite = spriteOf(definition);
    struct Case {
        const char* name;
        int32_t flags;
        std::vector<int32_t> box;
    };
    const Case cases[] = {
        {"top left", 0, {10, 20, 4, 2}},
        {"right", 0x100, {26, 20, 4, 2}},
        {"centred", 0x200, {18, 20, 4, 2}},
        {"bottom", 0x400, {10, 28, 4, 2}},
        {"middle", 0x800, {10, 24, 4, 2}},
        {"centred in both", 0xA00, {18, 24, 4, 2}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(40, 40);
        Game::drawFrameAligned(sprite, 0, 10, 20, 20, 10, c.flags);
        EXPECT_EQ(canvas.inkBox(), c.box) << c.name;
    }
    Canvas canvas = useCanvas(40, 40);
    Game::drawFrameAligned(sprite, -1, 10, 20, 20, 10, 0);
    Game::drawFrameAligned(nullptr, 0, 10, 20, 20, 10, 0);
    EXPECT_EQ(canvas.inkBox()[2], 0);
}

TEST_F(HudTest, PipsAreFullUpToTheRatingStep) {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed, kGreen}};
    definition.modules = {solidModule(2, 2, 1), solidModule(2, 2, 2)};
    definition.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    definition.frames = {{1, 0}, {1, 1}};
    Sprite* pips = spriteOf(definition);
    (*statics.references.iconSprites)[1] = pips;
    statics.ratingStep = 2;
    Canvas canvas = useCanvas(20, 4);
    Game::drawPips(0, 0, 40, 2, 4);  // one pip every 4 pixels
    EXPECT_EQ(row(canvas, 0), "RR..RR..GG..GG......");
    Canvas none = useCanvas(20, 4);
    Game::drawPips(0, 0, 40, 2, 0);
    EXPECT_EQ(none.inkBox()[2], 0);
}

}  // namespace
