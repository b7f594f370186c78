// The slider of location 3: its steps and bounds with the five actors that move with it, the
// arrows held on an update, and the bar's case-file button over it.
#include <vector>

#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/game/minigames/minigame_scene.h"

namespace {

constexpr int32_t kCompanions[] = {17, 18, 19, 20, 21};

class SliderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        buildCardScene(0);
        for (int32_t index : {7, 9, 10, 17, 18, 19, 20, 21}) {
            newSceneActor(index, index, 6);
        }
        takeDebugOutput();
    }
    static CActor* actor(int32_t index) {
        return static_cast<CActor*>((*static_cast<ObjectArray*>((*statics.references.levelActors)[0]))[index]);
    }
    static int32_t x(int32_t index) { return recordWord(actor(index), ActorWord::x); }
    static void placeSlider(int32_t at) {
        setRecordWord(actor(7), ActorWord::x, at);
        for (int32_t index : kCompanions) {
            setRecordWord(actor(index), ActorWord::x, 1000 + index);
        }
    }
};

TEST_F(SliderTest, MovesWithinItsBounds) {
    struct Case {
        const char* name;
        int32_t location;
        int32_t from;
        int32_t step;
        int32_t to;
    };
    const Case cases[] = {
        {"right by one pixel per update", LOCATION_SLIDER, 500, 3, 501},
        {"a step of two moves one", LOCATION_SLIDER, 500, 2, 501},
        {"a step of one moves one", LOCATION_SLIDER, 500, 1, 501},
        {"left by three", LOCATION_SLIDER, 500, -3, 497},
        {"stops at the right bound", LOCATION_SLIDER, 666, 3, 666},
        {"reaches the left bound", LOCATION_SLIDER, 451, -3, 450},
        {"only in location 3", 2, 500, 3, 500},
    };
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        placeSlider(c.from);
        Game::moveSlider(c.step);
        EXPECT_EQ(x(7), c.to) << c.name;
        for (int32_t index : kCompanions) {
            EXPECT_EQ(x(index), 1000 + index + c.to - c.from) << c.name << " actor " << index;
        }
    }
}

// The arrows rest while nothing is held; a held one is pushed and the other idles, both played from
// their first step; with the bar's left shortcut button shown both idle from their first step.
TEST_F(SliderTest, HeldArrowsMoveTheSlider) {
    struct Case {
        const char* name;
        int32_t held;
        int32_t leftButton;
        int32_t to;
        int32_t leftArrow;
        int32_t rightArrow;
        bool restarted;
    };
    const Case cases[] = {
        {"nothing held", 0, -1, 500, 5, 8, false},
        {"left held", KEY_LEFT, -1, 497, 7, 9, true},
        {"right held", KEY_RIGHT, -1, 501, 6, 10, true},
        {"nothing held, the left button shown", 0, 3, 500, 6, 9, true},
    };
    for (const Case& c : cases) {
        statics.currentLocation = LOCATION_SLIDER;
        placeSlider(500);
        statics.keysHeld = c.held;
        statics.leftButtonInstance = c.leftButton;
        for (int32_t arrow : {9, 10}) {
            actor(arrow)->animStep = 2;
            actor(arrow)->animTimer = 5;
        }
        Game::sliderViewState(statics.stateLevel, MSG_UPDATE);
        EXPECT_EQ(x(7), c.to) << c.name;
        EXPECT_EQ(recordWord(actor(9), ActorWord::animation), c.leftArrow) << c.name;
        EXPECT_EQ(recordWord(actor(10), ActorWord::animation), c.rightArrow) << c.name;
        for (int32_t arrow : {9, 10}) {
            EXPECT_EQ(actor(arrow)->animStep, c.restarted ? 0 : 2) << c.name << ", arrow " << arrow;
            EXPECT_EQ(actor(arrow)->animTimer, c.restarted ? 0 : 5) << c.name << ", arrow " << arrow;
        }
    }
    statics.leftButtonInstance = -1;
}

// The stylus held on an arrow moves the slider: the left arrow's area is 700 .. 750 by 135 .. 210,
// the right one's 750 .. 800 by the same, each without its edges.
TEST_F(SliderTest, TheStylusHeldOnAnArrowMovesTheSlider) {
    struct Case {
        int32_t x;
        int32_t y;
        int32_t to;
    };
    const Case cases[] = {
        {701, 136, 497}, {749, 209, 497}, {700, 150, 500}, {725, 135, 500}, {725, 210, 500},
        {751, 136, 501}, {799, 209, 501}, {750, 150, 500}, {775, 135, 500}, {775, 210, 500},
    };
    for (const Case& c : cases) {
        statics.currentLocation = LOCATION_SLIDER;
        placeSlider(500);
        statics.keysHeld = 0;
        statics.leftButtonInstance = -1;
        statics.pointerState = POINTER_PRESSED;
        statics.pointerY = c.x;
        statics.pointerX = 480 - c.y;
        Game::sliderViewState(statics.stateLevel, MSG_UPDATE);
        EXPECT_EQ(x(7), c.to) << "the stylus at " << c.x << ", " << c.y;
    }
    Game::resetPointer();
}

// The right softkey, pressed or its button tapped, leaves the slider with the slider where it is; the
// view under it comes back, and a hotspot riding on the slider (actor 17 here) no longer answers
// there. The result event closes the slider as well, leaving the hotspot to the scripts.
TEST_F(SliderTest, TheRightSoftkeyLeavesTheSlider) {
    struct Case {
        const char* name;
        int32_t key;
        int32_t tapX;
        int32_t tapY;
        bool result;
        bool leaves;
        int32_t ridingState;
    };
    const Case cases[] = {
        {"the key", KEY_RIGHT_SOFTKEY, -1, -1, false, true, 4},
        {"a tap on its button", 0, 750, 440, false, true, 4},
        {"a tap beside it", 0, 650, 440, false, false, 6},
        {"the result", 0, -1, -1, true, true, 6},
    };
    actor(17)->kind = ACTOR_HOTSPOT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t below = Game::topStateId();
        states::writeSceneParams({.location = LOCATION_SLIDER});
        Game::pushState(STATE_SLIDER);
        Game::sliderViewState(statics.stateLevel, MSG_ACTIVATE);
        placeSlider(560);
        setRecordWord(actor(17), ActorWord::state, 6);
        if (c.result) {
            Game::postEvent(20);
        }
        statics.keysPressed = c.key;
        if (c.tapX >= 0) {
            statics.pointerState = POINTER_RELEASED;
            statics.pointerY = c.tapX;
            statics.pointerX = 480 - c.tapY;
            statics.lastTapTime = -1000;
        }
        Game::sliderViewState(statics.stateLevel, MSG_UPDATE);
        statics.keysPressed = 0;
        Game::resetPointer();
        EXPECT_EQ(Game::topStateId(), c.leaves ? below : STATE_SLIDER);
        EXPECT_EQ(x(7), 560) << "the slider where it was";
        EXPECT_EQ(recordWord(actor(17), ActorWord::state), c.ridingState) << "the riding hotspot";
        if (!c.leaves) {
            Game::popState();
        }
    }
}

// Entering the slider takes its location from the state's parameter, puts both arrows away until its
// activation and selects no hotspot.
TEST_F(SliderTest, EnteringPutsTheArrowsAwayAndSelectsNothing) {
    statics.currentLocation = 2;
    statics.selectedActor = 5;
    setRecordWord(actor(9), ActorWord::state, 6);
    setRecordWord(actor(10), ActorWord::state, 6);
    states::writeSceneParams({.location = LOCATION_SLIDER});
    Game::pushState(STATE_SLIDER);
    EXPECT_EQ(statics.currentLocation, LOCATION_SLIDER);
    EXPECT_EQ(statics.selectedActor, -1);
    EXPECT_EQ(recordWord(actor(9), ActorWord::state), 0);
    EXPECT_EQ(recordWord(actor(10), ActorWord::state), 0);
}

// Both arrows are shown while the slider is active and put away on its entry and when it is covered.
TEST_F(SliderTest, TheArrowsAreShownWhileTheSliderIsActive) {
    const struct {
        const char* name;
        int32_t message;
        int32_t state;
    } cases[] = {{"activated", MSG_ACTIVATE, 6}, {"deactivated", MSG_DEACTIVATE, 0}, {"activated again", MSG_ACTIVATE, 6}};
    for (const auto& c : cases) {
        Game::sliderViewState(statics.stateLevel, c.message);
        EXPECT_EQ(recordWord(actor(9), ActorWord::state), c.state) << c.name << ": the left arrow";
        EXPECT_EQ(recordWord(actor(10), ActorWord::state), c.state) << c.name << ": the right arrow";
    }
}

// The cursor only marks hotspots over the slider: once it is active none of the cursor's sprites shows.
TEST_F(SliderTest, TheActiveSliderHidesTheCursor) {
    ShortArray* cursor = statics.references.cursorInstances;
    ASSERT_NE(cursor, nullptr);
    for (int32_t i = 0; i < cursor->length; ++i) {
        Game::setSpriteInstanceVisible((*cursor)[i], true);
    }
    Game::sliderViewState(statics.stateLevel, MSG_ACTIVATE);
    for (int32_t i = 0; i < cursor->length; ++i) {
        EXPECT_FALSE(Game::isSpriteInstanceVisible((*cursor)[i])) << i;
    }
    EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0) << "the cursor stays hidden";
}

// The bar's case-file button works over the slider too: its key opens the case file's browser.
TEST_F(SliderTest, TheBarsCaseFileButtonOpensTheBrowser) {
    constexpr int32_t kCaseFileKey = 0x4000;
    statics.currentLocation = LOCATION_SLIDER;
    placeSlider(500);
    statics.hudBarShown = 1;
    statics.rightBarButtonShown = 1;
    statics.keysPressed = kCaseFileKey;
    const int32_t level = statics.stateLevel;
    Game::sliderViewState(level, MSG_UPDATE);
    EXPECT_EQ(statics.stateLevel, level + 1);
    EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER);
}

}  // namespace
