// The sprite-instance pool: a full pool and the reuse of a released slot, the step timer's signed
// byte, the end modes with their events, the event queue's rules, releasing in one update pass, and
// drawing by layer with the boxes left behind.
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/game_test_support.h"

namespace {

// One step of an animation: its duration byte and its flags.
using Step = std::pair<uint8_t, uint8_t>;

// A 4 x 3 block of palette index 1 (red in palette 0, green in palette 1), drawn (dx, dy) from the
// instance's point; each animation shows it in every step.
SpriteDefinition blockSprite(const std::vector<std::vector<Step>>& animations, int8_t dx = 0, int8_t dy = 0) {
    SpriteDefinition definition;
    definition.modules = {solidModule(4, 3, 1)};
    definition.elements = {{0, dx, dy, 0}};
    definition.frames = {{1, 0}};
    for (const std::vector<Step>& steps : animations) {
        definition.animations.push_back(
            {static_cast<uint8_t>(steps.size()), static_cast<int16_t>(definition.steps.size())});
        for (const auto& [duration, flags] : steps) {
            definition.steps.push_back({0, duration, 0, 0, flags});
        }
    }
    definition.palettes = {{0, kRed}, {0, kGreen}};
    return definition;
}

class SpriteInstancesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
    }

    int32_t make(Sprite* sprite, int32_t animation, int32_t endMode, int32_t next = -1, int32_t endEvent = 0,
                 int32_t layer = 0) {
        return Game::newSpriteInstance(sprite, 0, 0, 0, animation, layer, endMode, false, false, next, END_LOOP,
                                       endEvent, 0);
    }
    int32_t step(int32_t slot) const { return (*statics.references.spriteInstanceStep)[slot]; }
    int32_t flags(int32_t slot) const { return (*statics.references.spriteInstanceFlags)[slot]; }
    std::vector<int32_t> events() const {
        std::vector<int32_t> codes;
        for (int32_t i = 0; i < statics.eventCount; ++i) {
            codes.push_back((*statics.references.eventQueue)[i]);
        }
        return codes;
    }
    void tick(int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) {
            Game::updateSpriteInstances(-1);
        }
    }
};

TEST_F(SpriteInstancesTest, TheSixtyFifthCreationFailsAndAReleasedSlotIsReused) {
    Sprite* sprite = spriteOf(blockSprite({{{5, 0}}}));
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < kSpriteInstanceSlots; ++i) {
        slots.push_back(make(sprite, 0, END_LOOP));
    }
    EXPECT_EQ(make(sprite, 0, END_LOOP), -1);
    EXPECT_EQ(statics.spriteInstanceCount, kSpriteInstanceSlots);

    // The released slot had step events, a clip and a drawn box of its own: none of it stays with
    // the slot.
    for (ShortArray* box : {statics.references.spriteInstanceBoxX, statics.references.spriteInstanceBoxY,
                            statics.references.spriteInstanceBoxWidth, statics.references.spriteInstanceBoxHeight}) {
        (*box)[slots[17]] = 9;
    }
    (*statics.references.spriteInstanceStepEventA)[slots[17]] = 0x1A;
    (*statics.references.spriteInstanceStepEventB)[slots[17]] = 0x1B;
    Game::setSpriteInstanceClip(slots[17], CLIP_VIEW);
    Game::endSpriteInstance(slots[17]);
    tick(2);  // ending, then removed and released at the next update
    EXPECT_EQ(statics.spriteInstanceCount, kSpriteInstanceSlots - 1);
    EXPECT_EQ(Game::getSpriteInstanceSprite(slots[17]), nullptr);
    Sprite* eventful = spriteOf(blockSprite({{{0, 0}, {5, STEP_EVENT_A | STEP_EVENT_B}}}));
    EXPECT_EQ(make(eventful, 0, END_LOOP), slots[17]);
    EXPECT_EQ((*statics.references.spriteInstanceClipArea)[slots[17]], CLIP_SCREEN);
    for (ShortArray* box : {statics.references.spriteInstanceBoxX, statics.references.spriteInstanceBoxY,
                            statics.references.spriteInstanceBoxWidth, statics.references.spriteInstanceBoxHeight}) {
        EXPECT_EQ((*box)[slots[17]], 0);
    }
    EXPECT_EQ(make(sprite, 0, END_LOOP), -1);
    statics.eventCount = 0;
    tick();
    EXPECT_EQ(step(slots[17]), 1) << "it lives and runs";
    EXPECT_TRUE(Game::isSpriteInstanceVisible(slots[17]));
    EXPECT_EQ(events(), std::vector<int32_t>{}) << "no step event of the slot's last instance";

    // A reset of the pool lets go of every slot's sprite.
    drawing::resetSpriteInstances();
    EXPECT_EQ(statics.spriteInstanceCount, 0);
    EXPECT_EQ(Game::getSpriteInstanceSprite(slots[0]), nullptr);
    EXPECT_EQ(Game::getSpriteInstanceSprite(slots[17]), nullptr);

    // Slot -1 changes nothing and answers nothing.
    Game::setSpriteInstanceVisible(-1, true);
    Game::endSpriteInstance(-1);
    EXPECT_EQ(Game::getSpriteInstanceAnim(-1), -1);
    EXPECT_EQ(Game::getSpriteInstanceSprite(-1), nullptr);
    EXPECT_FALSE(Game::isSpriteInstanceVisible(-1));
}

TEST_F(SpriteInstancesTest, AStepLastsItsDurationInTicksCountedInASignedByte) {
    struct Case {
        const char* name;
        uint8_t duration;
        int32_t ticks;
    };
    const std::vector<Case> cases = {
        {"0: the next tick moves on", 0, 1},
        {"5: 12 ticks", 5, 12},
        {"52: 130 ticks, stored as -126, end at the next tick", 52, 1},
        {"110: 275 ticks, stored as 19", 110, 19},
    };
    for (const Case& c : cases) {
        drawing::resetSpriteInstances();
        Sprite* sprite = spriteOf(blockSprite({{{c.duration, 0}, {5, 0}}}));
        const int32_t slot = make(sprite, 0, END_LOOP);
        int32_t ticks = 0;
        while (step(slot) == 0 && ticks < 300) {
            tick();
            ticks += 1;
        }
        EXPECT_EQ(ticks, c.ticks) << c.name;
    }
}

TEST_F(SpriteInstancesTest, EndModesChainLoopHoldOrEndAndPostTheirEvents) {
    constexpr int32_t kEndEvent = 0x31;
    constexpr int32_t kEventA = 0x1A;
    constexpr int32_t kEventB = 0x1B;
    struct Case {
        const char* name;
        int32_t endMode;
        int32_t next;
        // After two ticks: the animation, the step, the held and ending flags and the events.
        int32_t animation;
        int32_t step;
        int32_t flags;
        std::vector<int32_t> events;
        int32_t liveAfterTwoMore;
    };
    const std::vector<Case> cases = {
        {"chain into the next animation", END_CHAIN, 1, 1, 0, 0, {kEventA, kEventB}, 1},
        {"chain without a next animation ends the slot", END_CHAIN, -1, 0, 1, INSTANCE_ENDING,
         {kEventA, kEventB, kEndEvent}, 0},
        {"loop", END_LOOP, -1, 0, 0, 0, {kEventA, kEventB, kEndEvent}, 1},
        {"hold", END_HOLD, -1, 0, 1, INSTANCE_HELD, {kEventA, kEventB, kEndEvent}, 1},
        {"end mode 0 keeps the last step", 0, -1, 0, 1, 0, {kEventA, kEventB}, 1},
    };
    for (const Case& c : cases) {
        drawing::resetSpriteInstances();
        statics.eventCount = 0;
        Sprite* sprite = spriteOf(blockSprite({{{0, 0}, {0, STEP_EVENT_A | STEP_EVENT_B}}, {{5, 0}}}));
        const int32_t slot = make(sprite, 0, c.endMode, c.next, kEndEvent);
        (*statics.references.spriteInstanceStepEventA)[slot] = kEventA;
        (*statics.references.spriteInstanceStepEventB)[slot] = kEventB;
        tick(2);
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), c.animation) << c.name;
        EXPECT_EQ(step(slot), c.step) << c.name;
        EXPECT_EQ(flags(slot) & (INSTANCE_HELD | INSTANCE_ENDING), c.flags) << c.name;
        EXPECT_EQ(events(), c.events) << c.name;
        tick(2);
        EXPECT_EQ(statics.spriteInstanceCount, c.liveAfterTwoMore) << c.name;
    }
}

// An animation without steps comes to its end too: held there, it stands before its first step
// (and shows nothing); in end mode 0 it stays on step 0.
TEST_F(SpriteInstancesTest, AnAnimationWithoutStepsHoldsBeforeItsFirstStep) {
    struct Case {
        int32_t endMode;
        int32_t step;
        std::vector<int32_t> ink;  // what drawing the slot paints: x, y, width, height
    };
    for (const Case& c : {Case{END_HOLD, -1, {0, 0, 0, 0}}, Case{0, 0, {0, 0, 4, 3}}}) {
        drawing::resetSpriteInstances();
        Sprite* sprite = spriteOf(blockSprite({{}, {{5, 0}}}));
        const int32_t slot = make(sprite, 0, c.endMode);
        tick(30);
        EXPECT_EQ(step(slot), c.step) << "end mode " << c.endMode;
        Canvas canvas(8, 8);
        statics.references.currentGraphics = canvas.g;
        Game::drawSpriteInstances(0, true);
        EXPECT_EQ(canvas.inkBox(), c.ink) << "end mode " << c.endMode;
    }
}

// A slot put on a step past its animation's last comes back to the last step when that step ends,
// held or in end mode 0, rather than running on into the steps of the next animation.
TEST_F(SpriteInstancesTest, AStepPastTheAnimationsLastComesBackToTheLast) {
    for (const int32_t endMode : {END_HOLD, 0}) {
        drawing::resetSpriteInstances();
        Sprite* sprite = spriteOf(blockSprite({{{0, 0}, {0, 0}}, {{5, 0}, {5, 0}, {5, 0}}}));
        const int32_t slot = make(sprite, 0, endMode);
        Game::setSpriteInstanceAnim(slot, 0, 3);  // step 3 lasts as the next animation's second
        tick(20);
        EXPECT_EQ(step(slot), 1) << "end mode " << endMode;
    }
}

// Each step entered posts the events its flags name, and only those.
TEST_F(SpriteInstancesTest, AStepPostsTheEventsOfItsFlags) {
    constexpr int32_t kEventA = 0x1A;
    constexpr int32_t kEventB = 0x1B;
    const std::vector<Step> steps = {
        {0, 0}, {0, STEP_EVENT_B}, {0, STEP_EVENT_A}, {0, 0}, {0, STEP_EVENT_A | STEP_EVENT_B}};
    const std::vector<std::vector<int32_t>> expected = {{kEventB}, {kEventA}, {}, {kEventA, kEventB}};
    Sprite* sprite = spriteOf(blockSprite({steps}));
    const int32_t slot = make(sprite, 0, 0);
    (*statics.references.spriteInstanceStepEventA)[slot] = kEventA;
    (*statics.references.spriteInstanceStepEventB)[slot] = kEventB;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        statics.eventCount = 0;
        tick();
        EXPECT_EQ(step(slot), static_cast<int32_t>(i + 1));
        EXPECT_EQ(events(), expected[i]) << "step " << i + 1;
    }
    // An animation whose steps start one before the table's: its second step is the table's first.
    SpriteDefinition early = blockSprite({{{0, STEP_EVENT_A}, {0, 0}}});
    early.animations = {{2, -1}};
    Sprite* earlySprite = spriteOf(early);
    ASSERT_NE(earlySprite, nullptr);
    drawing::resetSpriteInstances();
    const int32_t second = make(earlySprite, 0, 0);
    (*statics.references.spriteInstanceStepEventA)[second] = kEventA;
    statics.eventCount = 0;
    tick();
    EXPECT_EQ(events(), std::vector<int32_t>{kEventA});
}

// An animation naming steps its sprite's step table does not hold (here the table is empty) runs
// through them at a tick each and posts no step event, only its end event; no step is read.
TEST_F(SpriteInstancesTest, StepsPastTheStepTablePostNoEvents) {
    for (const int16_t first : {0, -2}) {
        drawing::resetSpriteInstances();
        statics.eventCount = 0;
        SpriteDefinition definition = blockSprite({});
        definition.animations = {{3, first}};
        Sprite* sprite = spriteOf(definition);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->animSteps, nullptr);
        const int32_t slot = make(sprite, 0, END_LOOP, -1, 0x31);
        (*statics.references.spriteInstanceStepEventA)[slot] = 0x1A;
        (*statics.references.spriteInstanceStepEventB)[slot] = 0x1B;
        tick(2);
        EXPECT_EQ(step(slot), 2) << "first step " << first;
        EXPECT_EQ(events(), std::vector<int32_t>{}) << "first step " << first;
        tick();
        EXPECT_EQ(step(slot), 0) << "first step " << first;
        EXPECT_EQ(events(), std::vector<int32_t>{0x31}) << "first step " << first;
    }
}

// A chain is followed once: the next animation runs in its own end mode, and chaining on from it
// ends the slot.
TEST_F(SpriteInstancesTest, AChainIsFollowedOnceInTheNextEndMode) {
    struct Case {
        const char* name;
        int32_t nextEndMode;
        int32_t flags;  // held or ending after the next animation's end
    };
    const Case cases[] = {{"chaining on", END_CHAIN, INSTANCE_ENDING}, {"holding", END_HOLD, INSTANCE_HELD}};
    for (const Case& c : cases) {
        drawing::resetSpriteInstances();
        statics.eventCount = 0;
        Sprite* sprite = spriteOf(blockSprite({{{0, 0}}, {{0, 0}}}));
        const int32_t slot =
            Game::newSpriteInstance(sprite, 0, 0, 0, 0, 0, END_CHAIN, false, false, 1, c.nextEndMode, 0x31, 0);
        tick();
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), 1) << c.name;
        EXPECT_EQ(flags(slot) & (INSTANCE_HELD | INSTANCE_ENDING), 0) << c.name;
        tick();
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), 1) << c.name;
        EXPECT_EQ(flags(slot) & (INSTANCE_HELD | INSTANCE_ENDING), c.flags) << c.name;
        EXPECT_EQ(events(), std::vector<int32_t>{0x31}) << c.name;
    }
}

TEST_F(SpriteInstancesTest, AHeldSlotHoldsUntilReleasedThenHoldsAgainWithItsEvent) {
    Sprite* sprite = spriteOf(blockSprite({{{0, 0}, {0, 0}}}));
    const int32_t slot = make(sprite, 0, END_HOLD, -1, 0x31);
    tick(2);
    ASSERT_NE(flags(slot) & INSTANCE_HELD, 0);
    tick(5);
    EXPECT_EQ(step(slot), 1);
    EXPECT_EQ(events(), std::vector<int32_t>{0x31});
    Game::releaseHeldSpriteInstance(slot);
    tick();
    EXPECT_EQ(step(slot), 1);
    EXPECT_NE(flags(slot) & INSTANCE_HELD, 0);
    EXPECT_EQ(events(), (std::vector<int32_t>{0x31, 0x31}));
}

TEST_F(SpriteInstancesTest, TheEventQueueDropsEmptyRepeatedOnceAndOverflowingCodes) {
    struct Case {
        const char* name;
        std::vector<int32_t> posted;
        std::vector<int32_t> queued;
    };
    std::vector<int32_t> twentyOne(21);
    for (int32_t i = 0; i < 21; ++i) {
        twentyOne[i] = i + 1;
    }
    const std::vector<Case> cases = {
        {"a code whose low byte is 0", {0x100, 0x200, 5}, {5}},
        {"once: not while its id is queued", {0x104, 0x104, 4, 0x104}, {0x104, 4}},
        {"a plain code is queued again", {7, 7}, {7, 7}},
        {"at most 20", twentyOne, std::vector<int32_t>(twentyOne.begin(), twentyOne.begin() + 20)},
    };
    for (const Case& c : cases) {
        statics.eventCount = 0;
        for (int32_t code : c.posted) {
            Game::postEvent(code);
        }
        EXPECT_EQ(events(), c.queued) << c.name;
    }

    statics.eventCount = 0;
    Game::postEvent(0x203);
    Game::postEvent(0x104);
    EXPECT_TRUE(Game::removeEvent(3));  // found, and kept
    EXPECT_TRUE(Game::removeEvent(4));
    EXPECT_FALSE(Game::removeEvent(4));
    EXPECT_EQ(events(), std::vector<int32_t>{0x203});
}

// Slots are found and ended by their sprite and animation (-1: any animation), the first live
// slot included.
TEST_F(SpriteInstancesTest, SlotsAreFoundAndEndedByTheirSpriteAndAnimation) {
    Sprite* sprite = spriteOf(blockSprite({{{5, 0}}, {{5, 0}}}));
    Sprite* other = spriteOf(blockSprite({{{5, 0}}}));
    const int32_t first = make(sprite, 0, END_LOOP);
    const int32_t second = make(sprite, 1, END_LOOP);
    const int32_t third = make(sprite, 0, END_LOOP);
    const int32_t another = make(other, 0, END_LOOP);
    EXPECT_EQ(Game::findSpriteInstance(sprite, 0), first);
    EXPECT_EQ(Game::findSpriteInstance(sprite, 1), second);
    EXPECT_EQ(Game::findSpriteInstance(other, -1), another);
    EXPECT_EQ(Game::findSpriteInstance(sprite, 5), -1);
    auto ending = [this](int32_t slot) { return (flags(slot) & INSTANCE_ENDING) != 0; };
    Game::endSpriteInstances(sprite, 0);
    EXPECT_EQ((std::vector<bool>{ending(first), ending(second), ending(third), ending(another)}),
              (std::vector<bool>{true, false, true, false}));
    Game::endSpriteInstances(sprite, -1);
    EXPECT_EQ((std::vector<bool>{ending(first), ending(second), ending(third), ending(another)}),
              (std::vector<bool>{true, true, true, false}));
}

TEST_F(SpriteInstancesTest, TwoSlotsReleasedInOnePassBothGo) {
    Sprite* sprite = spriteOf(blockSprite({{{5, 0}}}));
    const int32_t first = make(sprite, 0, END_LOOP);
    const int32_t second = make(sprite, 0, END_LOOP);
    const int32_t kept = make(sprite, 0, END_LOOP);
    const int32_t last = make(sprite, 0, END_LOOP);
    // The last one is swapped into the first one's place and is examined there before moving on.
    Game::endSpriteInstance(first);
    Game::endSpriteInstance(last);
    Game::endSpriteInstance(second);
    tick(2);
    EXPECT_EQ(statics.spriteInstanceCount, 1);
    EXPECT_EQ((*statics.references.spriteInstanceOrder)[0], kept);
    EXPECT_EQ(Game::findSpriteInstance(sprite, -1), kept);
}

// The top bar (rows 0 to 63) is drawn again only where it changes: an instance drawn over it has all
// of its elements drawn again on the next frame, so that what the instance drew last does not stay
// when it blinks off, moves or ends. One drawn below the bar leaves it as it is.
// Where the block lands counts, not the instance's point: a frame drawn from above its point reaches
// the bar from below it, one drawn below its point stays clear of it from above.
TEST_F(SpriteInstancesTest, AnInstanceOverTheTopBarHasTheBarDrawnAgainUnderIt) {
    Canvas canvas(32, 100);
    statics.references.currentGraphics = canvas.g;
    struct Case {
        const char* what;
        int32_t y;
        int8_t dx;  // where the block is drawn from the point
        int8_t dy;
        bool barDrawnAgain;
    };
    for (const Case& c : {Case{"over the bar", 30, 0, 0, true}, Case{"over the bar's last row", 61, 0, 0, true},
                          Case{"below the bar", 64, 0, 0, false},
                          Case{"a point below the bar, the block drawn from 2 rows above it", 65, -3, -2, true},
                          Case{"a point in the bar, the block drawn 5 rows below it", 59, 3, 5, false},
                          Case{"its last row on the screen's first", -2, 0, 0, true},
                          Case{"ending just above the screen", -3, 0, 0, false}}) {
        drawing::resetSpriteInstances();
        (*statics.references.guiDirty)[GUI_LAYER_OVERLAY] = 0;
        canvas.clear();
        Sprite* sprite = spriteOf(blockSprite({{{5, 0}}}, c.dx, c.dy));
        const int32_t slot = Game::newSpriteInstance(sprite, 0, 4, c.y, 0, 0, END_LOOP, false);
        Game::drawSpriteInstances(0, true);
        EXPECT_EQ((*statics.references.guiDirty)[GUI_LAYER_OVERLAY], c.barDrawnAgain ? -1 : 0) << c.what;
        // The box left behind is where the block shows (where it is on the screen).
        const std::vector<int32_t> box = {(*statics.references.spriteInstanceBoxX)[slot],
                                          (*statics.references.spriteInstanceBoxY)[slot],
                                          (*statics.references.spriteInstanceBoxWidth)[slot],
                                          (*statics.references.spriteInstanceBoxHeight)[slot]};
        if (c.y + c.dy >= 0) {
            EXPECT_EQ(box, canvas.inkBox()) << c.what;
        }
        EXPECT_EQ(box, (std::vector<int32_t>{4 + c.dx, c.y + c.dy, 4, 3})) << c.what;
    }
    // An instance whose block has no rows draws nothing over the bar: the bar stays as it is.
    drawing::resetSpriteInstances();
    (*statics.references.guiDirty)[GUI_LAYER_OVERLAY] = 0;
    SpriteDefinition flat = blockSprite({{{5, 0}}});
    flat.modules = {solidModule(4, 0, 1)};
    Sprite* flatSprite = spriteOf(flat);
    ASSERT_NE(flatSprite, nullptr);
    const int32_t slot = Game::newSpriteInstance(flatSprite, 0, 4, 30, 0, 0, END_LOOP, false);
    Game::drawSpriteInstances(0, true);
    EXPECT_EQ((*statics.references.spriteInstanceBoxY)[slot], 30);
    EXPECT_EQ((*statics.references.spriteInstanceBoxHeight)[slot], 0);
    EXPECT_EQ((*statics.references.guiDirty)[GUI_LAYER_OVERLAY], 0) << "a block of no rows";
    // Without the bar's table (its allocation failed) an instance over the bar is drawn all the same.
    // It is drawn once before, so that nothing is made while the table is out of the statics.
    drawing::resetSpriteInstances();
    Game::newSpriteInstance(spriteOf(blockSprite({{{5, 0}}})), 0, 4, 30, 0, 0, END_LOOP, false);
    Game::drawSpriteInstances(0, true);
    canvas.clear();
    IntArray* dirty = statics.references.guiDirty;
    statics.references.guiDirty = nullptr;
    Game::drawSpriteInstances(0, true);
    statics.references.guiDirty = dirty;
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{4, 30, 4, 3})) << "no bar table";
}

// Each clip area cuts what an instance draws to its own rectangle: the screen, the view's clip, the
// scene band and the examine panel's item column (52 x 313, inside the panel's corner).
TEST_F(SpriteInstancesTest, AnInstanceIsDrawnInsideItsClipArea) {
    Canvas canvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    // A block 60 wide and 400 high, from 100 rows above the instance's point: a module of 60 x 200
    // drawn 100 rows above the point and 100 rows below it.
    SpriteDefinition definition;
    definition.modules = {solidModule(60, 200, 1)};
    definition.elements = {{0, 0, -100, 0}, {0, 0, 100, 0}};
    definition.frames = {{2, 0}};
    definition.steps = {{0, 5, 0, 0, 0}};
    definition.animations = {{1, 0}};
    definition.palettes = {{0, kRed}};
    Sprite* sprite = spriteOf(definition);
    ASSERT_NE(sprite, nullptr);
    statics.viewClip[0] = 30;
    statics.viewClip[1] = 50;
    statics.viewClip[2] = 20;
    statics.viewClip[3] = 100;
    statics.examinePanelX[0] = 10;
    statics.examinePanelX[1] = 20;
    struct Case {
        const char* what;
        int32_t area;
        int32_t x;
        int32_t y;
        std::vector<int32_t> box;
    };
    const Case cases[] = {
        {"the screen", CLIP_SCREEN, 770, 200, {770, 100, 30, 380}},
        {"the view", CLIP_VIEW, 0, 100, {30, 50, 20, 100}},
        {"the scene band", CLIP_SCENE_BAND, 0, 140, {0, 64, 60, 324}},
        {"the examine column", CLIP_EXAMINE_COLUMN, 5, 100, {11, 21, 52, 313}},
    };
    for (const Case& c : cases) {
        drawing::resetSpriteInstances();
        canvas.clear();
        const int32_t slot = Game::newSpriteInstance(sprite, 0, c.x, c.y, 0, 0, END_LOOP, false);
        Game::setSpriteInstanceClip(slot, c.area);
        Game::drawSpriteInstances(0, true);
        EXPECT_EQ(canvas.inkBox(), c.box) << c.what;
    }
}

TEST_F(SpriteInstancesTest, LayersOneThenZeroAreDrawnAndLeaveTheirBoxes) {
    Canvas canvas(32, 32);
    statics.references.currentGraphics = canvas.g;
    Sprite* sprite = spriteOf(blockSprite({{{5, 0}}, {{5, 0}}}));
    const int32_t under = Game::newSpriteInstance(sprite, 0, 3, 3, 0, 1, END_LOOP, false);
    const int32_t over = Game::newSpriteInstance(sprite, 1, 2, 2, 0, 0, END_LOOP, false);
    const int32_t neverDrawn = Game::newSpriteInstance(sprite, 0, 10, 10, 0, 2, END_LOOP, false);
    const int32_t hidden = Game::newSpriteInstance(sprite, 0, 20, 20, 1, 0, END_LOOP, false);
    Game::setSpriteInstanceVisible(hidden, false);
    const int32_t ended = Game::newSpriteInstance(sprite, 0, 26, 26, 0, 0, END_LOOP, false);
    Game::endSpriteInstance(ended);  // gone at its next tick, and not drawn before it
    for (const int32_t slot : {hidden, ended}) {  // boxes of an earlier draw, which go
        (*statics.references.spriteInstanceBoxX)[slot] = 9;
        (*statics.references.spriteInstanceBoxY)[slot] = 9;
        (*statics.references.spriteInstanceBoxWidth)[slot] = 9;
        (*statics.references.spriteInstanceBoxHeight)[slot] = 9;
    }

    Game::drawSpriteInstances(1, true);
    Game::drawSpriteInstances(0, true);

    EXPECT_EQ(canvas.pixel(3, 3), kGreen565) << "layer 0 over layer 1";
    EXPECT_EQ(canvas.pixel(6, 5), kRed565);
    EXPECT_EQ(canvas.pixel(10, 10), 0) << "layer 2 is left to the screens that draw it";
    EXPECT_EQ(canvas.pixel(20, 20), 0);
    EXPECT_EQ(canvas.pixel(27, 27), 0) << "an ended slot is not drawn";
    EXPECT_EQ(Sprite::getCurrentPalette(sprite), 0) << "the palette is given back";
    auto box = [&](int32_t slot) {
        return std::vector<int32_t>{(*statics.references.spriteInstanceBoxX)[slot],
                                    (*statics.references.spriteInstanceBoxY)[slot],
                                    (*statics.references.spriteInstanceBoxWidth)[slot],
                                    (*statics.references.spriteInstanceBoxHeight)[slot]};
    };
    EXPECT_EQ(box(over), (std::vector<int32_t>{2, 2, 4, 3}));
    EXPECT_EQ(box(under), (std::vector<int32_t>{3, 3, 4, 3}));
    EXPECT_EQ(box(hidden), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(box(ended), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(box(neverDrawn), (std::vector<int32_t>{0, 0, 0, 0}));

    // A slot on layer 2 still animates and posts its events.
    statics.eventCount = 0;
    drawing::resetSpriteInstances();
    Sprite* looping = spriteOf(blockSprite({{{0, 0}}}));
    Game::newSpriteInstance(looping, 0, 0, 0, 0, 2, END_LOOP, false, false, -1, -1, 0x22, 0);
    tick();
    EXPECT_EQ(events(), std::vector<int32_t>{0x22});
}

}  // namespace
