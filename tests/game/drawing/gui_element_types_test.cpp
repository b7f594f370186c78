// Which sprite each frame element type (16..25) draws from.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/input.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

constexpr int32_t kLayer = 3;

// A sprite whose frame 0 is a red block `width` wide and 2 high; with `animations` looping
// animations of that frame.
Sprite* blockSprite(uint8_t width, int32_t animations = 0) {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed}};
    definition.modules = {solidModule(width, 2, 1)};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    if (animations > 0) {
        definition.steps = {{0, 1, 0, 0, 0}};
    }
    for (int32_t animation = 0; animation < animations; ++animation) {
        definition.animations.push_back({1, 0});
    }
    return spriteOf(definition);
}

class GuiElementTypesTest : public DrawingTest {};

TEST_F(GuiElementTypesTest, EachFrameTypeDrawsFromItsOwnSprite) {
    // Each sprite slot gets a block of its own width: the width drawn tells the sprite.
    struct Slot {
        bool icons;
        int32_t index;
        uint8_t width;
    };
    const std::vector<Slot> slots = {{false, 0, 1}, {false, 1, 2}, {false, 3, 3}, {false, 4, 4}, {false, 5, 5},
                                     {true, 1, 6},  {true, 4, 7},  {true, 5, 8},  {true, 6, 9}};
    for (const Slot& slot : slots) {
        ObjectArray* table = slot.icons ? statics.references.iconSprites : statics.references.uiSprites;
        (*table)[slot.index] = blockSprite(slot.width);
    }
    struct Case {
        int32_t type;
        const char* sprite;
        int32_t width;
    };
    const std::vector<Case> cases = {
        {16, "uiSprites[5]", 5},   {17, "iconSprites[1]", 6}, {18, "uiSprites[1]", 2},   {19, "uiSprites[0]", 1},
        {20, "uiSprites[3]", 3},   {21, "uiSprites[4]", 4},   {22, "uiSprites[5]", 5},   {23, "iconSprites[4]", 7},
        {24, "iconSprites[5]", 8}, {25, "iconSprites[6]", 9},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(40, 10);
        setLayer(kLayer, {{static_cast<int16_t>(c.type), 0, 0, 10, 2, 20, 4, -1}});
        Game::drawGuiElement(kLayer, 0, false);
        EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{10, 2, c.width, 2})) << "type " << c.type << ": " << c.sprite;
    }
    // The progress and the badge types name a ui sprite too; the types around the sprite types none.
    Sprite* progress = blockSprite(1);
    (*statics.references.uiSprites)[11] = progress;
    Sprite* badge = blockSprite(1);
    (*statics.references.uiSprites)[2] = badge;
    EXPECT_EQ(Game::spriteForElementType(GUI_TYPE_PROGRESS, 0), progress);
    EXPECT_EQ(Game::spriteForElementType(GUI_TYPE_BADGE, 0), badge);
    EXPECT_EQ(Game::spriteForElementType(GUI_TYPE_NOTHING, 0), nullptr);
    EXPECT_EQ(Game::spriteForElementType(GUI_TYPE_TAB_ROW, 0), nullptr);
    // A table too short for the slot gives no sprite, whatever lies after its end.
    ObjectArray* icons = statics.references.iconSprites;
    const int32_t length = icons->length;
    icons->length = 6;
    EXPECT_EQ(Game::spriteForElementType(25, 0), nullptr);
    icons->length = length;
    EXPECT_NE(Game::spriteForElementType(25, 0), nullptr);
}

}  // namespace
