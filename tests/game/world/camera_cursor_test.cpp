// The camera aiming at a hotspot (its target and the top bar's label), and the cursor's slots: the
// four indicators, an animation restarted in place that chains back, and hiding and showing the
// cursor.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "tests/game/world/scene_test_support.h"

namespace {

constexpr int32_t kLabelElement = 4;  // of the top bar
constexpr int32_t kMapLocation = 1;
constexpr int32_t kCursorAnimations = 10;

// Two hotspots: one inside the scene, one far beyond its right edge (aiming does not clamp).
const HotspotRecord kInside = {41, 100, 80, 60, 40, 2, 0, -1, 0x0201, -1};
const HotspotRecord kBeyond = {42, 1500, 300, 31, 21, 2, 0, -1, 0x0202, -1};

class CameraCursorTest : public SceneTest {
protected:
    CameraCursorTest() : SceneTest(SceneSetup{.overlayElements = 15}) {}

    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = SceneTest::gameData();
        packs[0].resize(kSceneEntry + 1);
        packs[0][kSceneEntry] = buildLevelRecords({hotspotRecord(kInside), hotspotRecord(kBeyond)});
        return packs;
    }
    void SetUp() override {
        SceneTest::SetUp();
        // The cursor sprite: animation n is two steps of frame n, a 4 x 4 block.
        SpriteDefinition definition = blockSprite(4, kCursorAnimations, {kRed});
        for (int16_t animation = 0; animation < kCursorAnimations; ++animation) {
            definition.steps.push_back({static_cast<uint8_t>(animation), 1, 0, 0, 0});
            definition.steps.push_back({static_cast<uint8_t>(animation), 1, 0, 0, 0});
            definition.animations.push_back({2, static_cast<int16_t>(2 * animation)});
        }
        (*statics.references.uiSprites)[kCursorSprite] = spriteOf(definition);
        Game::resetCursor();
        statics.eventCount = 0;
        takeDebugOutput();
    }
    Sprite* cursorSprite() const { return static_cast<Sprite*>((*statics.references.uiSprites)[kCursorSprite]); }
    int32_t slot(int32_t index) const { return (*statics.references.cursorInstances)[index]; }
    bool visible(int32_t index) const { return Game::isSpriteInstanceVisible(slot(index)); }
    // Which cursor slots are visible, one character each: V or '.'.
    std::string visibility() const {
        std::string text;
        for (int32_t index = 0; index < kCursorSlots; ++index) {
            text += visible(index) ? 'V' : '.';
        }
        return text;
    }
    std::vector<int32_t> position(int32_t index) const {
        return {(*statics.references.spriteInstanceX)[slot(index)], (*statics.references.spriteInstanceY)[slot(index)]};
    }
    // Runs the pool for some ticks: true when the slot's animation came round to its first step
    // again (it loops), with the slot still there.
    bool loops(int32_t slot, Sprite* sprite) const {
        bool last = false;
        bool again = false;
        for (int32_t tick = 0; tick < 12; ++tick) {
            Game::updateSpriteInstances(-1);
            const int32_t step = (*statics.references.spriteInstanceStep)[slot];
            again = again || (last && step == 0);
            last = last || step == 1;
        }
        return again && Game::getSpriteInstanceSprite(slot) == sprite;
    }
    std::vector<int32_t> events() const {
        std::vector<int32_t> codes;
        for (int32_t i = 0; i < statics.eventCount; ++i) {
            codes.push_back((*statics.references.eventQueue)[i]);
        }
        return codes;
    }
};

TEST_F(CameraCursorTest, AimingAtAHotspotTargetsItsMiddleAndNamesItInTheTopBar) {
    struct Case {
        const char* name;
        int32_t location;
        int32_t hotspot;
        int32_t labelBefore;  // Game::hudLabel before aiming
        int32_t targetX, targetY;
        int32_t labelType;
        bool revealRestarted;
    };
    const std::vector<Case> cases = {
        {"elsewhere: a plain label", 2, 0, -1, 130, 100, GUI_TYPE_TEXT, false},
        {"beyond the scene: not clamped", 2, 1, -1, 1515, 310, GUI_TYPE_TEXT, false},
        {"on the map a new name is revealed", kMapLocation, 0, -1, 130, 100, GUI_TYPE_TYPEWRITER, true},
        {"on the map the same name is not revealed again", kMapLocation, 0, 0x0201, 130, 100,
         GUI_TYPE_TYPEWRITER, false},
    };
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        statics.hudLabel = c.labelBefore;
        statics.textRevealRate = 0;
        statics.textRevealCount = 7;
        Game::setElementType(GUI_LAYER_OVERLAY, kLabelElement, 15);  // draws nothing
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM, 77);
        Game::focusHotspot(c.hotspot);
        // On the map, with no location's sign in focus, the hint line is shown without a parameter.
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM),
                  c.location == kMapLocation ? -1 : 77)
            << c.name;
        const HotspotRecord& record = c.hotspot == 0 ? kInside : kBeyond;
        EXPECT_EQ(statics.cameraTargetX, c.targetX) << c.name;
        EXPECT_EQ(statics.cameraTargetY, c.targetY) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, kLabelElement), record.name) << c.name;
        EXPECT_EQ(field(GUI_LAYER_OVERLAY, kLabelElement, 0), c.labelType) << c.name;
        EXPECT_EQ(statics.hudLabel, record.name) << c.name;
        EXPECT_EQ(statics.textRevealRate, c.revealRestarted ? 8 << 8 : 0) << c.name;
        EXPECT_EQ(statics.textRevealCount, c.revealRestarted ? 0 : 7) << c.name;
    }
}

// A cursor reset, and the camera put somewhere at once, forget the cursor's size: the camera point
// then reaches the scene's right edge and the lowest place below the view, as a point without a
// cursor does.
TEST_F(CameraCursorTest, ACursorResetOrTheCameraPutAtOnceLetsThePointReachTheScenesEdges) {
    struct Case {
        const char* name;
        void (*forget)();
    };
    const Case cases[] = {
        {"a cursor reset", [] { Game::resetCursor(); }},
        {"the camera put at once", [] { Game::setCameraNow(400, 162); }},
    };
    for (const Case& c : cases) {
        statics.cursorWidth = 100;
        statics.cursorHeight = 60;
        c.forget();
        Game::setCamera(5000, 5000);
        EXPECT_EQ(statics.cameraX, 800) << c.name;
        EXPECT_EQ(statics.cameraY, kSceneBandY + kSceneBandHeight + 20) << c.name;
    }
}

// An animation restarted in place shows the sprite in its first palette, whatever the slot showed.
TEST_F(CameraCursorTest, AnAnimationRestartedInPlaceShowsTheSpritesFirstPalette) {
    SpriteDefinition definition = blockSprite(4, 1, {kRed, kGreen});
    definition.steps = {{0, 1, 0, 0, 0}};
    definition.animations = {{1, 0}, {1, 0}};
    Sprite* sprite = spriteOf(definition);
    Game::setCamera(300, 100);
    Game::showCursorInstance(sprite, CURSOR_MAIN, 0, END_LOOP, 0);
    Game::setCursorAnim(CURSOR_MAIN, sprite, 1);
    statics.references.currentGraphics = lcdui::Image::getGraphics(game()->backBuffer);
    Game::drawSpriteInstances(0, false);
    EXPECT_EQ(backBufferPixel(301, 100 + kSceneBandY + 1), kRed565);
}

TEST_F(CameraCursorTest, TheFourIndicatorsAreMadeHiddenEachWithItsOwnAnimation) {
    Game::showCursorIndicators();
    std::vector<int32_t> animations;
    for (int32_t index = CURSOR_FIRST_INDICATOR; index < kCursorSlots; ++index) {
        ASSERT_GE(slot(index), 0) << "indicator " << index;
        EXPECT_EQ(Game::getSpriteInstanceSprite(slot(index)), cursorSprite()) << "indicator " << index;
        animations.push_back(Game::getSpriteInstanceAnim(slot(index)));
        EXPECT_EQ(position(index), (std::vector<int32_t>{400, 162 + kSceneBandY})) << "indicator " << index;
    }
    EXPECT_EQ(animations, (std::vector<int32_t>{6, 7, 8, 9}));
    EXPECT_EQ(visibility(), "......");
    EXPECT_TRUE(loops(slot(5), cursorSprite()));
    EXPECT_EQ(Game::getSpriteInstanceAnim(slot(5)), 9);
}

TEST_F(CameraCursorTest, AnAnimationRestartedInPlaceChainsBackWithEventFourOnce) {
    Game::setCamera(300, 100);
    const int32_t before = slot(CURSOR_MAIN);
    Game::setCursorAnim(CURSOR_MAIN, cursorSprite(), 3);
    EXPECT_EQ(slot(CURSOR_MAIN), before) << "the same slot";
    EXPECT_EQ(Game::getSpriteInstanceAnim(before), 3);
    EXPECT_EQ(position(CURSOR_MAIN), (std::vector<int32_t>{300, 100 + kSceneBandY}));
    std::vector<int32_t> animations;
    for (int32_t tick = 0; tick < 8; ++tick) {
        Game::updateSpriteInstances(-1);
        animations.push_back(Game::getSpriteInstanceAnim(before));
    }
    EXPECT_EQ(animations.back(), 0) << "back to the animation it had";
    EXPECT_TRUE(loops(before, cursorSprite())) << "and it loops there";
    EXPECT_EQ(Game::getSpriteInstanceAnim(before), 0);
    EXPECT_EQ(events(), std::vector<int32_t>{0x104});

    // The animation it already shows is not restarted.
    Game::setCursorAnim(CURSOR_MAIN, cursorSprite(), 5);
    Game::updateSpriteInstances(-1);
    const int32_t step = (*statics.references.spriteInstanceTimer)[before];
    Game::setCursorAnim(CURSOR_MAIN, cursorSprite(), 5);
    EXPECT_EQ((*statics.references.spriteInstanceTimer)[before], step);
}

TEST_F(CameraCursorTest, HidingAndShowingTheCursorUnlessItIsOffOrBlocked) {
    struct Case {
        const char* name;
        int32_t cursorOff, cursorBlocked;
        std::string afterHide, afterShow;
        bool hiddenFlagAfterHide, hiddenFlagAfterShow;
    };
    const std::vector<Case> cases = {
        {"free", 0, 0, "......", "VV....", true, false},
        {"blocked: hides but does not show", 0, 1, "......", "......", true, true},
        {"off: neither hides nor shows", 1, 0, "VVVVVV", "VVVVVV", false, false},
    };
    for (const Case& c : cases) {
        Game::showCursorIndicators();
        for (int32_t index = 0; index < kCursorSlots; ++index) {
            Game::setSpriteInstanceVisible(slot(index), true);
        }
        statics.hintWord = 5;
        statics.cursorOff = c.cursorOff;
        statics.cursorBlocked = c.cursorBlocked;
        Game::hideCursor();
        EXPECT_EQ(visibility(), c.afterHide) << c.name;
        EXPECT_EQ((statics.hintWord & HINT_CURSOR_HIDDEN) != 0, c.hiddenFlagAfterHide) << c.name;
        EXPECT_EQ(statics.hintWord & kHintValueBits, 5) << c.name;

        Game::setCamera(250, 120);
        Game::showCursor();
        EXPECT_EQ(visibility(), c.afterShow) << c.name;
        EXPECT_EQ((statics.hintWord & HINT_CURSOR_HIDDEN) != 0, c.hiddenFlagAfterShow) << c.name;
        if (c.afterShow[0] == 'V' && c.cursorOff == 0) {
            EXPECT_EQ(position(CURSOR_MAIN), (std::vector<int32_t>{250, 120 + kSceneBandY})) << c.name;
            EXPECT_EQ(position(CURSOR_COMPANION), (std::vector<int32_t>{250, 120 + kSceneBandY})) << c.name;
        }
    }
}

// A cursor animation that ended holding its last step is let go when its slot is ended: by the slot
// showing another animation or by a cursor reset, the held instance leaves the pool at the next tick
// (a held one left there would stay for good, one more each time).
TEST_F(CameraCursorTest, AHeldCursorAnimationLeavesThePoolWhenItsSlotIsEnded) {
    struct Case {
        const char* name;
        void (*end)(Sprite* cursor);
    };
    const Case cases[] = {
        {"another animation", [](Sprite* cursor) { Game::showCursorInstance(cursor, CURSOR_MAIN, 3, END_LOOP, 0); }},
        {"a cursor reset", [](Sprite*) { Game::resetCursor(); }},
    };
    for (const Case& c : cases) {
        Game::showCursorInstance(cursorSprite(), CURSOR_MAIN, 2, END_HOLD, 0);
        const int32_t held = slot(CURSOR_MAIN);
        for (int32_t tick = 0; tick < 4; ++tick) {
            Game::updateSpriteInstances(-1);
        }
        ASSERT_NE((*statics.references.spriteInstanceFlags)[held] & INSTANCE_HELD, 0) << c.name;
        const int32_t count = statics.spriteInstanceCount;
        c.end(cursorSprite());
        Game::updateSpriteInstances(-1);
        Game::updateSpriteInstances(-1);
        EXPECT_EQ(Game::getSpriteInstanceSprite(held), nullptr) << c.name;
        EXPECT_EQ(statics.spriteInstanceCount, count) << c.name << ": each ended slot has its replacement";
    }
}

}  // namespace
