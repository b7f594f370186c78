// The HUD's markers, counters and buttons over the drawing test game: the markers' sprite
// (uiSprites 5, white frames but for the tails, 9 red and 10 green, and the pip, 14 blue, with 36
// animations) and the bar buttons' sprite (uiSprites 0, one yellow frame).
#pragma once

#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "tests/game/drawing/drawing_test_support.h"

// A sprite of 2 x 2 blocks: frame f is a block of colour colours[f]; animation a is one looping step
// of frame 0.
inline Sprite* blocksSprite(const std::vector<uint32_t>& colours, int32_t animations) {
    SpriteDefinition definition;
    definition.palettes = {{0}};
    for (std::size_t frame = 0; frame < colours.size(); ++frame) {
        definition.palettes[0].push_back(colours[frame]);
        definition.modules.push_back(solidModule(2, 2, static_cast<uint8_t>(frame + 1)));
        definition.elements.push_back({static_cast<uint8_t>(frame), 0, 0, 0});
        definition.frames.push_back({1, static_cast<int16_t>(frame)});
    }
    definition.steps = {{0, 1, 0, 0, 0}};
    for (int32_t animation = 0; animation < animations; ++animation) {
        definition.animations.push_back({1, 0});
    }
    return spriteOf(definition);
}

class HudPiecesTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // uiSprites[5]: 15 frames, white but for the tails (9 red, 10 green) and the pip (14 blue);
        // 36 animations for the markers.
        std::vector<uint32_t> colours(15, kWhite);
        colours[9] = kRed;
        colours[10] = kGreen;
        colours[14] = kBlue;
        (*statics.references.uiSprites)[kMarkerSprite] = blocksSprite(colours, 36);
        (*statics.references.uiSprites)[0] = blocksSprite({kYellow}, 2);
        takeDebugOutput();
    }
    Sprite* uiSprite(int32_t slot) const { return static_cast<Sprite*>((*statics.references.uiSprites)[slot]); }
    std::vector<int32_t> placed(int32_t slot) const {
        return {(*statics.references.spriteInstanceX)[slot], (*statics.references.spriteInstanceY)[slot]};
    }
    static std::string column(const Canvas& canvas, int32_t x, int32_t y, int32_t height) {
        std::string text;
        for (int32_t i = y; i < y + height; ++i) {
            text += row(canvas, i, x, 1);
        }
        return text;
    }
};
