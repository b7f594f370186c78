// The bar's side buttons' animations: each over its own element, and a start replaces the last.
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "tests/game/drawing/hud_test_fixture.h"

namespace {

class BarButtonAnimationTest : public HudPiecesTest {};

TEST_F(BarButtonAnimationTest, EachBarButtonAnimatesOverItsOwnElementAndAStartReplacesTheLast) {
    setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
    // Pointers to members let one loop check both buttons: `start` launches the animation, and
    // `instance` names the static that must then hold the slot it returned.
    struct Case {
        const char* name;
        int32_t (*start)();
        int16_t GameStatics::*instance;
        int32_t element, otherElement;
        std::vector<int32_t> place;
        int32_t animation;
    };
    // The element numbers cross over: left animates element 4 and must leave 3 alone, right the
    // reverse.
    const std::vector<Case> cases = {
        {"left", &Game::animateLeftBarButton, &GameStatics::leftButtonInstance, 4, 3, {158, 400}, 0},
        {"right", &Game::animateRightBarButton, &GameStatics::rightButtonInstance, 3, 4, {575, 400}, 1},
    };
    for (const Case& c : cases) {
        // A fresh array for each case starts with clear flags, so the check on `otherElement`
        // can't see a mark left by the case before.
        std::vector<GuiElementDefinition> bar(8);
        bar[static_cast<std::size_t>(c.element)].flags = 0x1;  // a flag of its own, which it keeps
        setLayer(GUI_LAYER_BAR, bar);
        const int32_t first = c.start();
        // Stops the test here on a negative result, since `first` indexes the instance arrays
        // below.
        ASSERT_GE(first, 0) << c.name;
        EXPECT_EQ(statics.*c.instance, first) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceSprite(first), uiSprite(0)) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(first), c.animation) << c.name;
        EXPECT_EQ(placed(first), c.place) << c.name;
        EXPECT_EQ((*statics.references.spriteInstanceLayer)[first], 1) << c.name;
        EXPECT_EQ((*statics.references.spriteInstancePalette)[first], 0) << c.name;
        EXPECT_TRUE(Game::isSpriteInstanceVisible(first)) << c.name;
        // Short 2 of an element holds its flags.
        EXPECT_NE(field(GUI_LAYER_BAR, c.element, 2) & GUI_ANIMATING, 0) << c.name;
        EXPECT_EQ(field(GUI_LAYER_BAR, c.element, 2) & 0x1, 0x1) << c.name;
        EXPECT_EQ(field(GUI_LAYER_BAR, c.otherElement, 2) & GUI_ANIMATING, 0) << c.name;
        // It loops; a second start ends the first slot.
        for (int32_t tick = 0; tick < 10; ++tick) {
            Game::updateSpriteInstances(-1);
        }
        EXPECT_EQ(Game::getSpriteInstanceSprite(first), uiSprite(0)) << c.name << ": still looping";
        const int32_t second = c.start();
        EXPECT_EQ(statics.*c.instance, second) << c.name;
        Game::updateSpriteInstances(-1);
        Game::updateSpriteInstances(-1);
        int32_t live = 0;
        // Walks the draw order, which maps positions to slots, and counts by sprite, so instances
        // of other sprites don't matter.
        for (int32_t position = 0; position < statics.spriteInstanceCount; ++position) {
            const int32_t slot = (*statics.references.spriteInstanceOrder)[position];
            live += Game::getSpriteInstanceSprite(slot) == uiSprite(0) ? 1 : 0;
        }
        EXPECT_EQ(live, 1) << c.name << ": the first slot ended";
        // Both cases use `uiSprite(0)`; left running, this instance would make the next case count
        // 2 instead of 1.
        Game::endSpriteInstance(second);
    }
    // A start ends the slot it names for good even while that slot holds its last step.
    drawing::resetSpriteInstances();
    const int32_t held = Game::newSpriteInstance(uiSprite(0), 0, 0, 0, 0, 1, END_HOLD, false, false, -1, -1, 0, 0);
    ASSERT_GE(held, 0);
    (*statics.references.spriteInstanceFlags)[held] |= INSTANCE_HELD;
    // Planting the held slot as the left button's current instance makes the next start replace
    // it.
    statics.leftButtonInstance = static_cast<int16_t>(held);
    Game::animateLeftBarButton();
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    // The reset emptied the list beforehand, so the one instance left is the new animation, and
    // the null sprite below shows that it isn't in the held slot.
    EXPECT_EQ(statics.spriteInstanceCount, 1);
    EXPECT_EQ(Game::getSpriteInstanceSprite(held), nullptr);
}

}  // namespace
