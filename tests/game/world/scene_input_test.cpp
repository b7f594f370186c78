// Scene input and hotspot picking: grid stepping, the cursor axis (hold, reverse, release, clamp), the
// geometry tests' edges, the free cursor under the stylus, the pick and its one-shot arrival pick, the
// highlight's least size, the idle clue markers and the keypad's four digits.
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/script.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "platform/clock.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/world/scene_test_support.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kMarkerEntry = 55;
constexpr int32_t kStepless = 56;
constexpr int32_t kClueSprite = 10;

// Hotspots of the scene: two on the scene layer (the second small), two arrival hotspots (layer 4).
const HotspotRecord kDoor = {21, 300, 100, 80, 60, 2, 0, 7, 0x0101, -1, -1};
const HotspotRecord kKey = {22, 100, 50, 10, 5, 2, 0, 8, 0x0102, -1, -1};
const HotspotRecord kFirstArrival = {23, 0, 0, 10, 10, 2, 4, 9, 0x0103, -1, 0};
const HotspotRecord kSecondArrival = {24, 0, 0, 10, 10, 2, 4, 10, 0x0104, -1, 0};

// A marker sprite with animations 0..2 (animation 2 has three steps), and one whose animation 2 has none.
Bytes markerSprite(uint8_t stepsOfAnimation2) {
    SpriteDefinition sprite;
    sprite.modules = {{4, 4, std::vector<uint8_t>(16, 1), std::nullopt}};
    sprite.elements = {{0, 0, 0, 0}};
    sprite.frames = {{1, 0}};
    sprite.steps = {{0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}};
    sprite.animations = {{1, 0}, {1, 0}, {stepsOfAnimation2, 0}};
    sprite.palettes = {{0, 0xFFFFFFFF}};
    return buildSprite(sprite);
}

class SceneInputTest : public SceneTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = SceneTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack.resize(kStepless + 1);
        pack[kSceneEntry] = buildLevelRecords({hotspotRecord(kDoor), hotspotRecord(kKey),
                                                hotspotRecord(kFirstArrival), hotspotRecord(kSecondArrival)});
        pack[kMarkerEntry] = markerSprite(3);
        pack[kStepless] = markerSprite(0);
        return packs;
    }
    void setMapState(int32_t location, int32_t value) {
        (*statics.references.locationTable)[location * kLocationRecordSize + LOCATION_MAP_STATE] =
            static_cast<int16_t>(value);
    }
    int32_t overlayLabel() { return Game::getElementParam(GUI_LAYER_OVERLAY, 4); }
    CActor* hotspot(int32_t index) {
        auto* table = static_cast<ObjectArray*>((*statics.references.hotspotActors)[0]);
        return static_cast<CActor*>((*table)[index]);
    }
};

TEST_F(SceneInputTest, StepGridIndexWrapsRound) {
    struct Case {
        const char* name;
        int32_t index, columns, rows, dx, dy, expected;
    };
    const Case cases[] = {
        {"right off the row wraps to its first column", 2, 3, 4, 1, 0, 0},
        {"up off the top wraps to the last row", 0, 3, 4, 0, -1, 9},
        {"left off the row wraps to its last column", 3, 3, 4, -1, 0, 5},
        {"down off the bottom wraps to the first row", 11, 3, 4, 0, 1, 2},
        {"a step inside the board", 4, 3, 4, 0, 1, 7},
        {"up inside the board", 7, 3, 4, 0, -1, 4},
        {"up onto the top row", 4, 3, 4, 0, -1, 1},
        {"left inside the row", 4, 3, 4, -1, 0, 3},
        {"right inside the row", 3, 3, 4, 1, 0, 4},
        {"down onto the last row", 7, 3, 4, 0, 1, 10},
        {"a sideways step past the last row comes back to the first row", 12, 3, 4, 1, 0, 1},
        {"no index", -1, 3, 4, 1, 0, -1},
        {"no board (no columns)", 5, 0, 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::stepGridIndex(c.index, c.columns, c.rows, c.dx, c.dy), c.expected) << c.name;
    }
}

TEST_F(SceneInputTest, CursorAxisHoldsReversesReleasesAndClamps) {
    // 33 ms at 0x300: 33 x 768 x 12 / 1000 = 304 a frame.
    struct Case {
        const char* name;
        int32_t held;
        int32_t speed;
        int32_t expected;
    };
    const Case cases[] = {
        {"holding right accelerates", KEY_RIGHT, 100, 404},
        {"pressing left while moving right starts from zero", KEY_LEFT, 2000, -304},
        {"holding both: plus wins", KEY_LEFT | KEY_RIGHT, -500, 304},
        {"releasing every key stops at once", 0, 2000, 0},
        {"the speed is held to its maximum", KEY_RIGHT, 0xB00 - 10, 0xB00},
        {"and to its minimum", KEY_LEFT, -0xB00, -0xB00},
    };
    statics.hintWord = 0x002;
    for (const Case& c : cases) {
        statics.keysHeld = c.held;
        EXPECT_EQ(Game::updateCursorAxis(c.speed, 0x2248, 0x892, 0x300, 0xB00), c.expected) << c.name;
    }
    EXPECT_EQ(statics.cursorPulls[0], 0) << "keys pull nothing";
    EXPECT_EQ(statics.cursorPulls[1], 0) << "keys pull nothing, the left keys neither";

    // A frame gap of four minutes (a clock jump) wraps as the game's own arithmetic does:
    // 240000 x 768 x 12 passes 2^31 and comes out negative, which the clamp holds to the minimum.
    statics.frameDelta = 240000;
    statics.keysHeld = KEY_RIGHT;
    EXPECT_EQ(Game::updateCursorAxis(0, 0x2248, 0x892, 0x300, 0xB00), -0xB00);
    // A 100 ms frame: 100 x 768 x 12 / 1000 = 921.6, cut to 921.
    statics.frameDelta = 100;
    EXPECT_EQ(Game::updateCursorAxis(0, 0x2248, 0x892, 0x300, 0xB00), 921);
    statics.frameDelta = 33;

    // In the free mode the stylus on the target (on the screen at (400, 226)) pulls neither way.
    statics.keysHeld = 0;
    touch(400, 226);
    EXPECT_EQ(Game::updateCursorAxis(0, 0x2248, 0x892, 0x300, 0xB00), 0);
    EXPECT_EQ(Game::updateCursorAxis(0, 0x1380, 0x40E, 0x300, 0xA00), 0);
    EXPECT_EQ((std::vector<int32_t>{statics.cursorPulls[0], statics.cursorPulls[1], statics.cursorPulls[2],
                                    statics.cursorPulls[3]}),
              (std::vector<int32_t>{0, 0, 0, 0}));
    // In the free mode the stylus right of the target pulls to the right.
    touch(600, 200);
    EXPECT_EQ(Game::updateCursorAxis(0, 0x2248, 0x892, 0x300, 0xB00), 304);
    EXPECT_EQ(statics.stylusInScene, 1);
    EXPECT_EQ(statics.cursorPulls[0], 1);
    // Left of the target it pulls to the left.
    touch(10, 200);
    EXPECT_EQ(Game::updateCursorAxis(0, 0x2248, 0x892, 0x300, 0xB00), -304);
    EXPECT_EQ(statics.cursorPulls[1], 1);
}

TEST_F(SceneInputTest, PointInRectTakesEdgesAndTouchingRectanglesDoNotOverlap) {
    struct Case {
        const char* name;
        bool inside;
        bool expected;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        {"the right and bottom edge", true, true, {20, 15, 10, 5, 10, 10}},
        {"the top left corner", true, true, {10, 5, 10, 5, 10, 10}},
        {"one past the right edge", true, false, {21, 15, 10, 5, 10, 10}},
        {"one above", true, false, {10, 4, 10, 5, 10, 10}},
        {"touching side by side", false, false, {0, 0, 10, 10, 10, 0, 10, 10}},
        {"touching one above the other", false, false, {0, 0, 10, 10, 0, 10, 10, 10}},
        {"one pixel shared", false, true, {0, 0, 10, 10, 9, 9, 10, 10}},
        {"one inside the other", false, true, {0, 0, 100, 100, 40, 40, 2, 2}},
    };
    for (const Case& c : cases) {
        const auto& v = c.values;
        const bool result = c.inside ? Game::pointInRect(v[0], v[1], v[2], v[3], v[4], v[5])
                                     : Game::rectsOverlap(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST_F(SceneInputTest, AStylusPressInTheFreeModePutsTheCursorAtThePoint) {
    statics.hintWord = 0x002;  // free cursor, the camera jumps to the target, no follow
    touch(340, 194);
    Game::updateSceneInput();
    EXPECT_EQ(statics.cameraTargetX, 340);
    EXPECT_EQ(statics.cameraTargetY, 130);
    EXPECT_EQ(statics.cameraX, 340);
    EXPECT_EQ(statics.cameraY, 130);
    EXPECT_EQ(statics.stylusSceneX, 340);
    EXPECT_EQ(statics.stylusSceneY, 130);
    // A view that starts 40 right of the screen's edge takes the scene point 40 further left.
    stylusUp();
    statics.viewX = 40;
    touch(340, 194);
    Game::updateSceneInput();
    EXPECT_EQ((std::vector<int32_t>{statics.stylusSceneX, statics.stylusSceneY, statics.cameraTargetX}),
              (std::vector<int32_t>{300, 130, 300}));
    statics.viewX = 0;
}

// A press and its release that both came between two frames (pressed no earlier than the previous
// frame's start, so no frame saw the stylus down) put the free cursor where the stylus was let go,
// inside the scene band only (its edges are outside); a release after a press some frame saw, or no
// release at all, leaves the cursor where it is.
TEST_F(SceneInputTest, AFreeCursorGoesToATapNoFrameSawDown) {
    struct Case {
        const char* name;
        int32_t state;
        int32_t pressedBefore;  // milliseconds before this frame's start
        int32_t x, y;           // where the stylus was let go
        bool moves;
    };
    const Case cases[] = {
        {"pressed during the last frame", POINTER_RELEASED, 10, 500, 250, true},
        {"pressed as the previous frame started", POINTER_RELEASED, 33, 500, 250, true},
        {"pressed before the previous frame started", POINTER_RELEASED, 34, 500, 250, false},
        {"no release", POINTER_NONE, 10, 500, 250, false},
        {"on the band's left edge", POINTER_RELEASED, 10, 0, 250, false},
        {"just inside its left edge", POINTER_RELEASED, 10, 1, 250, true},
        {"on its right edge", POINTER_RELEASED, 10, 800, 250, false},
        {"just inside its right edge", POINTER_RELEASED, 10, 799, 250, true},
        {"on its top edge", POINTER_RELEASED, 10, 500, 64, false},
        {"just below its top edge", POINTER_RELEASED, 10, 500, 65, true},
        {"on its bottom edge", POINTER_RELEASED, 10, 500, 388, false},
        {"just above its bottom edge", POINTER_RELEASED, 10, 500, 387, true},
    };
    statics.hintWord = 0x002;  // free cursor, the camera jumps to the target
    statics.frameStartTime = 100000;
    statics.frameDelta = 33;
    for (const Case& c : cases) {
        Game::setCameraNow(400, 162);
        statics.cameraTargetX = 400;
        statics.cameraTargetY = 162;
        stylusAt(c.x, c.y, c.state);
        statics.lastPressTime = statics.frameStartTime - c.pressedBefore;
        Game::updateSceneInput();
        const std::vector<int32_t> expected =
            c.moves ? std::vector<int32_t>{c.x, c.y - 64} : std::vector<int32_t>{400, 162};
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), expected) << c.name;
    }
    stylusUp();
}

// The stylus pulls the cursor towards its point; dragged off the scene and held, with an arrow key
// held the same way, the cursor goes no further than that point.
TEST_F(SceneInputTest, AKeyMovesThePulledCursorNoFurtherThanTheStylusPoint) {
    struct Case {
        const char* name;
        int32_t x, y;  // the stylus put down in the scene
        int32_t key;
    };
    const Case cases[] = {
        {"pulled down", 340, 250, KEY_DOWN},
        {"pulled right", 500, 194, KEY_RIGHT},
        {"pulled up", 340, 120, KEY_UP},
        {"pulled left", 200, 194, KEY_LEFT},
    };
    statics.hintWord = 0x002;
    statics.frameDelta = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stylusUp();
        Game::setCameraNow(340, 130);
        touch(c.x, c.y);
        Game::updateSceneInput();
        const int32_t x = statics.cameraTargetX;
        const int32_t y = statics.cameraTargetY;
        stylusAt(c.x, 450, POINTER_PRESSED);  // dragged down onto the bar, still held
        for (int32_t frame = 0; frame < 3; ++frame) {
            statics.keysHeld = c.key;
            Game::updateSceneInput();
        }
        statics.keysHeld = 0;
        EXPECT_EQ(statics.cameraTargetX, x);
        EXPECT_EQ(statics.cameraTargetY, y);
        lift(c.x, 450);  // the release ends the pulls
    }
    stylusUp();
}

TEST_F(SceneInputTest, ThePickSelectsTheHotspotUnderTheCursorAndNamesIt) {
    statics.hintWord = 0x002;
    Game::hideElement(GUI_LAYER_BAR, 6);
    pickAt(340, 130);
    EXPECT_EQ(statics.selectedActor, 0);
    EXPECT_EQ(overlayLabel(), kDoor.name);
    EXPECT_EQ(statics.hudLabel, kDoor.name);
    EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_BAR, 6));

    // Off every hotspot with the camera point at rest: the label and the centre frame stay.
    Game::setCameraNow(600, 300);
    Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TYPEWRITER);
    Game::pickHotspot();
    EXPECT_EQ(statics.selectedActor, -1);
    EXPECT_EQ(overlayLabel(), kDoor.name);
    EXPECT_EQ(statics.hudLabel, kDoor.name);
    EXPECT_EQ(field(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GuiElement::TYPE), GUI_TYPE_TYPEWRITER);
    EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_BAR, 6));

    // Off every hotspot while the cursor still moves: the label goes, plain text again.
    statics.selectedActor = 0;
    Game::setCamera(600, 300);
    statics.cameraSpeedX = 256;
    Game::pickHotspot();
    EXPECT_EQ(statics.selectedActor, -1);
    EXPECT_EQ(overlayLabel(), -1);
    EXPECT_EQ(statics.hudLabel, -1);
    EXPECT_EQ(field(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GuiElement::TYPE), GUI_TYPE_TEXT);
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, 6));

    statics.cameraSpeedX = 0;
    // A hotspot that is not selectable is passed over; a cut-scene or the fixed cursor picks nothing.
    setRecordWord(hotspot(0), ActorWord::state, 0);
    pickAt(340, 130);
    EXPECT_EQ(statics.selectedActor, -1);
    setRecordWord(hotspot(0), ActorWord::state, ACTOR_SELECTABLE);
    statics.hintWord = 0x001;
    statics.selectedActor = 5;
    pickAt(340, 130);
    EXPECT_EQ(statics.selectedActor, 5);
}

// A hotspot's focus script runs when the pick takes it anew, not again while it stays picked.
TEST_F(SceneInputTest, ThePickRunsTheFocusScriptOnlyWhenTheHotspotIsPickedAnew) {
    ScriptTrack track;
    track.keyframes = {{50, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{static_cast<uint16_t>(kDoor.focusScript), {track}}})));
    statics.hintWord = 0x002;
    struct Step {
        int32_t x, y;
        bool runs;
    };
    const Step steps[] = {{340, 130, true}, {345, 130, false}, {600, 300, false}, {340, 130, true}};
    for (const Step& step : steps) {
        Game::resetScripts();
        pickAt(step.x, step.y);
        EXPECT_EQ(Game::isScriptRunning(Game::findScript(kDoor.focusScript)), step.runs) << step.x;
    }
}

// A pick that leaves a selected hotspot for nothing puts the bar's centre icon and its text's palette
// back to idle when the pick layer drives the bar (the scene's, the bar text's own and the fixed
// layers); on another layer, or with nothing selected before, the bar keeps them.
TEST_F(SceneInputTest, APickOffTheSelectionPutsTheBarBackToIdleOnTheLayersThatDriveIt) {
    struct Case {
        int32_t pickLayer;
        int32_t previous;
        bool idle;
    };
    const Case cases[] = {{0, 0, true},  {14, 0, true},  {9, 0, true},  {11, 0, true},
                          {2, 0, false}, {12, 0, false}, {0, -1, false}};
    for (const Case& c : cases) {
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, 99);
        Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, 0x24, TextBoxFlags::PALETTE);
        statics.hintWord = 0x002;
        statics.pickLayer = c.pickLayer;
        statics.selectedActor = c.previous;
        pickAt(600, 300);  // on no hotspot
        ASSERT_EQ(statics.selectedActor, -1);
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), c.idle ? BAR_ICON_IDLE : 99)
            << "layer " << c.pickLayer << ", previous " << c.previous;
        EXPECT_EQ(Game::testElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, c.idle ? 0x24 : BAR_TEXT_PALETTE), false)
            << "layer " << c.pickLayer << ", previous " << c.previous;
        EXPECT_TRUE(Game::testElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, c.idle ? BAR_TEXT_PALETTE : 0x24))
            << "layer " << c.pickLayer << ", previous " << c.previous;
    }
    statics.pickLayer = 0;
}

// In the tool's first mode a hotspot that follows an object is picked only while that object is at
// rest (state word 0); one that follows none, or one not there, is not picked; other modes pick it.
TEST_F(SceneInputTest, InTheToolsFirstModeAHotspotIsPickedOnlyWhileItsObjectRests) {
    statics.hintWord = 0x002;
    setRecordWord(hotspot(1), ActorWord::id, 0);  // the key stands for object 0
    ASSERT_EQ(CActor::findById(0), hotspot(1));
    struct Case {
        const char* name;
        int32_t toolMode;
        int32_t followed;
        int32_t objectState;
        int32_t selected;
    };
    const Case cases[] = {
        {"following object 0 at rest", 1, 0, 0, 0},
        {"following object 0 moving", 1, 0, ACTOR_SELECTABLE, -1},
        {"following none", 1, -1, 0, -1},
        {"following an object not there", 1, 77, 0, -1},
        {"another mode, following none", 0, -1, 0, 0},
        {"another mode, the object moving", 2, 0, ACTOR_SELECTABLE, 0},
    };
    for (const Case& c : cases) {
        statics.toolViewMode = c.toolMode;
        setRecordWord(hotspot(0), HotspotWord::followedObject, c.followed);
        setRecordWord(hotspot(1), ActorWord::state, c.objectState);
        statics.selectedActor = -1;
        pickAt(340, 130);
        EXPECT_EQ(statics.selectedActor, c.selected) << c.name;
    }
    statics.toolViewMode = 0;
}

// Each pick layer tests the door (80 x 60 at (300, 100)) against its own cursor point: the scene
// point on the fixed layers, the screen point on layers 1 and 3 (3 with the tool's rectangle centred on
// it), and on the zoom layer the screen point 19 above the rectangle's centre; a tool rectangle
// (W x H at (x - W / 2, y)) overlaps, a plain point lies in the door's edges; the scene layer moves the
// door by its parallax (here twice the view's scroll: 200). The view is scrolled 100 to the right, so
// that the screen is 100 left of the scene; a view that starts 40 right of the screen's edge (the tool
// view's) moves the screen points along.
TEST_F(SceneInputTest, EachPickLayerTestsItsOwnCursorPoint) {
    statics.scrollRight = 1600;
    Game::setViewCentre(500, 162);
    setRecordWord(hotspot(0), HotspotWord::parallax, 100);
    setRecordWord(hotspot(0), HotspotWord::leftLimit, 0);
    setRecordWord(hotspot(0), HotspotWord::rightLimit, 0);
    statics.hintWord = 0x002;
    statics.zoomHeld = 1;
    struct Case {
        const char* name;
        int32_t layer;
        int32_t toolW, toolH;
        int32_t x, y;  // the camera point
        bool taken;
        int32_t viewX = 0;
        int32_t shakeX = 0;
    };
    const Case cases[] = {
        {"fixed layer 9: the rectangle's last overlap", 9, 20, 10, 389, 120, true},
        {"fixed layer 9: beyond it", 9, 20, 10, 390, 120, false},
        {"fixed layer 11 as well", 11, 20, 10, 389, 120, true},
        {"fixed layer 11: beyond it", 11, 20, 10, 390, 120, false},
        {"fixed layer 10: a point on the door's edge", 10, 0, 0, 380, 160, true},
        {"fixed layer 10: a point past its right edge", 10, 0, 0, 381, 120, false},
        {"fixed layer 10: a point past its bottom edge", 10, 0, 0, 300, 161, false},
        {"fixed layer 10: a rectangle without width on the door's right edge", 10, 0, 10, 380, 120, false},
        {"fixed layer 10: a rectangle without height on the door's bottom edge", 10, 20, 0, 380, 160, false},
        {"fixed layer 9: not moved by the view", 9, 20, 10, 389, 120, true, 40},
        {"scene layer 0: the last overlap", 0, 20, 10, 289, 120, true},
        {"scene layer 0: beyond it", 0, 20, 10, 290, 120, false},
        {"screen layer 1: the last overlap", 1, 20, 10, 489, 120, true},
        {"screen layer 1: beyond it", 1, 20, 10, 490, 120, false},
        {"screen layer 1: above the door's bottom", 1, 20, 10, 450, 159, true},
        {"screen layer 1: on it", 1, 20, 10, 450, 160, false},
        {"screen layer 3: the last overlap", 3, 20, 10, 479, 120, true},
        {"screen layer 3: beyond it", 3, 20, 10, 480, 120, false},
        {"screen layer 3: lifted by half its height", 3, 20, 10, 450, 164, true},
        {"screen layer 3: below that", 3, 20, 10, 450, 165, false},
        {"zoom layer 13: the last overlap", 13, 20, 10, 479, 119, true},
        {"zoom layer 13: beyond it across", 13, 20, 10, 480, 80, false},
        {"zoom layer 13: beyond it down", 13, 20, 10, 479, 120, false},
        {"screen layer 1 in a view 40 across", 1, 20, 10, 449, 120, true, 40},
        {"screen layer 1 in a view 40 across: beyond", 1, 20, 10, 450, 120, false, 40},
        {"screen layer 3 in a view 40 across", 3, 20, 10, 439, 120, true, 40},
        {"screen layer 3 in a view 40 across: beyond", 3, 20, 10, 440, 120, false, 40},
        {"zoom layer 13 in a view 40 across", 13, 20, 10, 439, 119, true, 40},
        {"zoom layer 13 in a view 40 across: beyond", 13, 20, 10, 440, 80, false, 40},
        // A shake of 7 takes the screen layers' points 7 to the left.
        {"screen layer 1 shaken: the last overlap", 1, 20, 10, 496, 120, true, 0, 7},
        {"screen layer 1 shaken: beyond it", 1, 20, 10, 497, 120, false, 0, 7},
        {"zoom layer 13 shaken: the last overlap", 13, 20, 10, 486, 119, true, 0, 7},
        {"zoom layer 13 shaken: beyond it", 13, 20, 10, 487, 80, false, 0, 7},
    };
    for (const Case& c : cases) {
        setRecordWord(hotspot(0), HotspotWord::pickLayer, c.layer);
        statics.pickLayer = c.layer;
        statics.toolCursorWidth = c.toolW;
        statics.toolCursorHeight = c.toolH;
        statics.viewX = c.viewX;
        statics.shakeX = c.shakeX;
        statics.cameraX = c.x;
        statics.cameraY = c.y;
        statics.cameraTargetX = c.x;
        statics.cameraTargetY = c.y;
        Game::pickHotspot();
        EXPECT_EQ(statics.selectedActor, c.taken ? 0 : -1) << c.name;
    }
    // On the bar the point is tested at the cursor's bottom: 11 below a point 10 above the door's
    // bottom misses it.
    statics.viewX = 0;
    statics.shakeX = 0;
    setRecordWord(hotspot(0), HotspotWord::pickLayer, 10);
    statics.pickLayer = 10;
    statics.toolCursorWidth = statics.toolCursorHeight = 0;
    statics.cursorHeight = 11;
    statics.cameraX = statics.cameraTargetX = 350;
    statics.cameraY = statics.cameraTargetY = 150;
    for (int32_t hint : {0x002, HINT_ON_BAR}) {
        statics.hintWord = hint;
        Game::pickHotspot();
        EXPECT_EQ(statics.selectedActor, hint == HINT_ON_BAR ? -1 : 0) << hint;
    }
}

// The pick takes nothing (the selection stays) in a cut-scene, with the fixed cursor outside the
// interrogation rooms (15..17), or on the zoom layer while the zoom is not held.
TEST_F(SceneInputTest, ThePickTakesNothingInACutSceneOrWithTheFixedCursorOutsideTheRooms) {
    struct Case {
        const char* name;
        int32_t hint;
        int32_t location;
        int32_t cursorOff;
        int32_t pickLayer, zoomHeld;
        int32_t selected;  // after the pick, from 5
    };
    const Case cases[] = {
        {"the free cursor", 0x002, 2, 0, 0, 0, 0},
        {"a cut-scene", 0x002, 2, 1, 0, 0, 5},
        {"the fixed cursor", 0x001, 2, 0, 0, 0, 5},
        {"the fixed cursor before the rooms", 0x001, 14, 0, 0, 0, 5},
        {"the fixed cursor in the first room", 0x001, 15, 0, 0, 0, 0},
        {"the fixed cursor in the last room", 0x001, 17, 0, 0, 0, 0},
        {"the fixed cursor after the rooms", 0x001, 18, 0, 0, 0, 5},
        {"the zoom layer not held", 0x002, 2, 0, 13, 0, 5},
        {"the zoom layer held", 0x002, 2, 0, 13, 1, -1},
    };
    for (const Case& c : cases) {
        statics.hintWord = c.hint;
        statics.currentLocation = c.location;
        statics.cursorOff = c.cursorOff;
        statics.pickLayer = c.pickLayer;
        statics.zoomHeld = c.zoomHeld;
        statics.selectedActor = 5;
        pickAt(340, 130);
        EXPECT_EQ(statics.selectedActor, c.selected) << c.name;
    }
    statics.cursorOff = 0;
    statics.pickLayer = 0;
    statics.zoomHeld = 0;
}

// On a one-shot pick layer (6..8) the first selectable hotspot of the layer is picked wherever the
// cursor is, and the pick goes back to the scene's layer; on layer 5 only what is under the cursor.
TEST_F(SceneInputTest, AOneShotLayerPicksItsHotspotOnceWhereverTheCursorIs) {
    struct Case {
        int32_t layer;
        int32_t selected;
        int32_t layerAfter;
    };
    const Case cases[] = {{5, -1, 5}, {6, 1, 0}, {7, 1, 0}, {8, 1, 0}};
    statics.hintWord = 0x002;
    for (const Case& c : cases) {
        setRecordWord(hotspot(1), HotspotWord::pickLayer, c.layer);
        statics.pickLayer = c.layer;
        statics.previousPickLayer = -1;
        statics.selectedActor = -1;
        pickAt(600, 300);  // over no hotspot
        EXPECT_EQ(statics.selectedActor, c.selected) << c.layer;
        EXPECT_EQ(statics.pickLayer, c.layerAfter) << c.layer;
        EXPECT_EQ(statics.previousPickLayer, c.layerAfter == 0 ? c.layer : -1) << c.layer;
    }
    setRecordWord(hotspot(1), HotspotWord::pickLayer, 0);
    statics.pickLayer = 0;
}

// The idle hint shows once the player has picked nothing for ten seconds in the first game mode and
// twenty in the others, not a millisecond before.
TEST_F(SceneInputTest, TheIdleHintWaitsTenSecondsInTheFirstModeAndTwentyInTheOthers) {
    struct Case {
        int32_t mode;
        int32_t wait;
    };
    const Case cases[] = {{0, 10000}, {1, 20000}, {2, 20000}};
    statics.hintWord = 0x002;
    for (const Case& c : cases) {
        (*statics.references.statistics)[16] = static_cast<int16_t>(c.mode);
        statics.idleHintShown = 0;
        statics.idleTime = 0;
        statics.frameDelta = c.wait - 1;
        pickAt(600, 300);
        EXPECT_EQ(statics.idleHintShown, 0) << c.mode;
        statics.frameDelta = 1;
        pickAt(600, 300);
        EXPECT_EQ(statics.idleHintShown, 1) << c.mode;
    }
    statics.frameDelta = kFrameCapMilliseconds;
}

TEST_F(SceneInputTest, ASlotWithoutHotspotsLeavesTheSelectionAndItsName) {
    statics.hintWord = 0x002;
    pickAt(340, 130);
    ASSERT_EQ(statics.selectedActor, 0);
    struct Case {
        const char* name;
        ObjectArray* table;
    };
    const Case cases[] = {
        {"an empty table", newObjectArray(0, 0)},
        {"no table", nullptr},
    };
    for (const Case& c : cases) {
        (*statics.references.hotspotActors)[0] = c.table;
        Game::setCamera(600, 300);
        statics.cameraSpeedX = 256;  // the cursor moves on, which would clear the name
        Game::pickHotspot();
        EXPECT_EQ(statics.selectedActor, 0) << c.name;
        EXPECT_EQ(overlayLabel(), kDoor.name) << c.name;
    }
}

TEST_F(SceneInputTest, TheArrivalPickTakesTheHotspotTheMapStateNamesOnce) {
    struct Case {
        const char* name;
        int32_t mapState;
        int8_t picked;
        int32_t label;  // what the top bar names afterwards
    };
    const Case cases[] = {
        {"a location not visited: no arrival", 0, 0, -1},
        {"map state 2 takes the first arrival hotspot", 2, 0, kFirstArrival.name},
        {"map state 3 the second", 3, 0, kSecondArrival.name},
        {"only once per visit", 2, 1, -1},
    };
    statics.hintWord = 0x002;
    for (const Case& c : cases) {
        setMapState(2, c.mapState);
        statics.arrivalPicked = c.picked;
        statics.pickLayer = 4;
        statics.selectedActor = 1;
        Game::setElementParam(GUI_LAYER_OVERLAY, 4, -1);
        Game::setCameraNow(600, 300);
        Game::pickHotspot();
        EXPECT_EQ(overlayLabel(), c.label) << c.name;
        EXPECT_EQ(statics.arrivalPicked, c.mapState >= 2 ? 1 : 0) << c.name;
        EXPECT_EQ(statics.selectedActor, c.label != -1 ? 1 : -1) << c.name << ": the selection goes back";
        EXPECT_EQ(statics.pickLayer, 0) << c.name << ": the arrival layer is picked for one frame";
        EXPECT_EQ(statics.previousPickLayer, 4) << c.name;
    }
}

// On the map the picked hotspot's name is typed out, and picking the sign of a location already on
// the map shows that location's case counters in place of the hint; elsewhere the name is plain text
// and the hint stays.
TEST_F(SceneInputTest, OnTheMapAPickedSignShowsItsCountersAndTheNameIsTypedOut) {
    // The door is the map sign of location 2, which is on the map.
    (*statics.references.locationTable)[2 * kLocationRecordSize + LOCATION_MAP_ACTOR] = kDoor.id;
    setMapState(2, 1);
    statics.hintWord = 0x002;
    struct Case {
        const char* name;
        int32_t location;
        int32_t x, y;
        int32_t label;
        bool hintShown;
        int32_t labelType;
    };
    const Case cases[] = {
        {"the sign of a location on the map", LOCATION_MAP, 340, 130, kDoor.name, false, GUI_TYPE_TYPEWRITER},
        {"another hotspot of the map", LOCATION_MAP, 105, 52, kKey.name, true, GUI_TYPE_TYPEWRITER},
        {"the same door elsewhere", 2, 340, 130, kDoor.name, true, GUI_TYPE_TEXT},
    };
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        pickAt(600, 300);  // off every hotspot, so that the next pick is a change
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TYPEWRITER);  // a name typed out before
        Game::showElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT);
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM, 77);
        pickAt(c.x, c.y);
        EXPECT_EQ(overlayLabel(), c.label) << c.name;
        EXPECT_EQ(Game::isElementVisible(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT), c.hintShown) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM), c.hintShown && c.location == LOCATION_MAP ? -1 : 77)
            << c.name;
        EXPECT_EQ(field(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GuiElement::TYPE), c.labelType) << c.name;
    }
}

// The four corners stand round the selected hotspot on the screen (the right ones 11 in from its right
// edge, the bottom ones 10 up from its bottom), inside the view's rows: a hotspot reaching above the
// view keeps its bottom corners where they are, one reaching below it has them on the view's bottom.
TEST_F(SceneInputTest, TheHighlightCornersStandRoundTheSelectedHotspot) {
    SpriteDefinition cursor;
    cursor.modules = {solidModule(4, 4, 1)};
    cursor.elements = {{0, 0, 0, 0}};
    cursor.frames = {{1, 0}};
    cursor.steps = {{0, 1, 0, 0, 0}};
    for (int32_t animation = 0; animation < 20; ++animation) {
        cursor.animations.push_back({1, 0});
    }
    cursor.palettes = {{0, 0xFFFFFFFF}};
    ObjectArray* sprites = newObjectArray(0, 13);
    statics.references.uiSprites = sprites;
    Sprite* sprite = spriteOf(cursor);
    (*statics.references.uiSprites)[2] = sprite;
    Game::resetCursor();
    Game::showCursorIndicators();
    auto at = [](int32_t index) {
        const int32_t slot = (*statics.references.cursorInstances)[index];
        return std::vector<int32_t>{(*statics.references.spriteInstanceX)[slot],
                                    (*statics.references.spriteInstanceY)[slot]};
    };
    struct Case {
        const char* name;
        int32_t sceneY;  // the door's top; 80 x 60 at x 300
        int32_t top, bottom;
    };
    const Case cases[] = {
        {"inside the view", 100, 164, 214},
        {"reaching above the view", -20, 64, 94},
        {"reaching below the view", 316, 380, 388},
        {"below the view", 330, 388, 388},
    };
    statics.hintWord = 0x002;
    statics.selectedActor = 0;
    for (const Case& c : cases) {
        setRecordWord(hotspot(0), ActorWord::y, c.sceneY);
        Game::drawHotspotHighlight();
        EXPECT_EQ(at(CURSOR_FIRST_INDICATOR), (std::vector<int32_t>{300, c.top})) << c.name;
        EXPECT_EQ(at(CURSOR_FIRST_INDICATOR + 2), (std::vector<int32_t>{369, c.top})) << c.name;
        EXPECT_EQ(at(CURSOR_FIRST_INDICATOR + 1), (std::vector<int32_t>{300, c.bottom})) << c.name;
        EXPECT_EQ(at(CURSOR_FIRST_INDICATOR + 3), (std::vector<int32_t>{369, c.bottom})) << c.name;
        EXPECT_TRUE(Game::areCursorSlotsVisible(CURSOR_FIRST_INDICATOR, CURSOR_FIRST_INDICATOR + 4)) << c.name;
        // The highlighted rectangle, which the views take taps on, is the hotspot's on the screen.
        EXPECT_EQ(std::vector<int32_t>(statics.highlightRect, statics.highlightRect + 4),
                  (std::vector<int32_t>{300, 64 + c.sceneY, 80, 60}))
            << c.name;
    }
    // With nothing selected the corners go.
    statics.selectedActor = -1;
    Game::drawHotspotHighlight();
    for (int32_t index = CURSOR_FIRST_INDICATOR; index < CURSOR_FIRST_INDICATOR + 4; ++index) {
        EXPECT_FALSE(Game::isSpriteInstanceVisible((*statics.references.cursorInstances)[index])) << index;
    }
    statics.selectedActor = 0;
    // Under the tool view a selected hotspot's corners are not put up; in the scene they are.
    ASSERT_GE(statics.stateLevel, 0);
    const int32_t entry = (*statics.references.stateStack)[statics.stateLevel];
    for (const int32_t state : {STATE_TOOL_VIEW, STATE_LOCATION_VIEW}) {
        (*statics.references.stateStack)[statics.stateLevel] = state;
        Game::drawHotspotHighlight();
        EXPECT_EQ(Game::areCursorSlotsVisible(CURSOR_FIRST_INDICATOR, CURSOR_FIRST_INDICATOR + 4),
                  state == STATE_LOCATION_VIEW)
            << state;
    }
    (*statics.references.stateStack)[statics.stateLevel] = entry;
    // Nor are those of a selected hotspot that is no longer selectable.
    Game::setCursorSlotsVisible(CURSOR_FIRST_INDICATOR, CURSOR_FIRST_INDICATOR + 4, false);
    setRecordWord(hotspot(0), ActorWord::state, 0);
    Game::drawHotspotHighlight();
    EXPECT_FALSE(Game::areCursorSlotsVisible(CURSOR_FIRST_INDICATOR, CURSOR_FIRST_INDICATOR + 4));
    setRecordWord(hotspot(0), ActorWord::state, ACTOR_SELECTABLE);
    // A hotspot that takes the whole view has no corners: those shown go. One as wide as the view but
    // lower keeps them.
    setRecordWord(hotspot(0), ActorWord::x, 0);
    setRecordWord(hotspot(0), ActorWord::y, 0);
    setRecordWord(hotspot(0), HotspotWord::width, 800);
    for (const int32_t height : {324, 100}) {
        setRecordWord(hotspot(0), HotspotWord::height, height);
        Game::drawHotspotHighlight();
        for (int32_t index = CURSOR_FIRST_INDICATOR; index < CURSOR_FIRST_INDICATOR + 4; ++index) {
            EXPECT_EQ(Game::isSpriteInstanceVisible((*statics.references.cursorInstances)[index]), height == 100)
                << height << " " << index;
        }
    }
    // Showing or hiding a run of the cursor's slots leaves the slots either side of it.
    auto shown = [] {
        std::string text;
        for (int32_t index = 0; index < CURSOR_FIRST_INDICATOR + 4; ++index) {
            text += Game::isSpriteInstanceVisible((*statics.references.cursorInstances)[index]) ? 'V' : '.';
        }
        return text;
    };
    Game::setCursorSlotsVisible(CURSOR_MAIN, CURSOR_FIRST_INDICATOR + 4, false);
    Game::setCursorSlotsVisible(CURSOR_FIRST_INDICATOR, CURSOR_FIRST_INDICATOR + 2, true);
    EXPECT_EQ(shown(), "..VV..");
    Game::setCursorSlotsVisible(CURSOR_MAIN, CURSOR_FIRST_INDICATOR + 4, true);
    Game::setCursorSlotsVisible(CURSOR_COMPANION, CURSOR_FIRST_INDICATOR, false);
    EXPECT_EQ(shown(), "V.VVVV");
    // The cursor and its companion stand on the camera point, the companion in whichever slot of the
    // pool it has (the first one too).
    ShortArray* slots = statics.references.cursorInstances;
    std::swap((*slots)[CURSOR_MAIN], (*slots)[CURSOR_COMPANION]);
    ASSERT_EQ((*slots)[CURSOR_COMPANION], 0);
    Game::setCamera(350, 150);
    Game::placeCursorSlots();
    EXPECT_EQ(at(CURSOR_MAIN), (std::vector<int32_t>{350, 214}));
    EXPECT_EQ(at(CURSOR_COMPANION), (std::vector<int32_t>{350, 214}));
}

TEST_F(SceneInputTest, ASmallHotspotGetsAHighlightOfSixteenByFifteen) {
    Game::getHotspotRect(1);  // 10 x 5 at (100, 50); the view shows the scene unscrolled
    IntArray* rect = statics.references.frameRect;
    EXPECT_EQ((*rect)[0], 97);
    EXPECT_EQ((*rect)[1], 64 + 50 - 5);
    EXPECT_EQ((*rect)[2], 16);
    EXPECT_EQ((*rect)[3], 15);
    // An index with no hotspot leaves the rectangle as it was.
    for (const int32_t index : {-1, 4}) {
        Game::getHotspotRect(index);
        EXPECT_EQ((std::vector<int32_t>{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}),
                  (std::vector<int32_t>{97, 64 + 50 - 5, 16, 15}))
            << index;
    }
}

// In the hub, while hotspot 40 or 44 is selected, highlights move by 92 hundredths of the view's
// scroll; everywhere else by all of it. The view is scrolled 100 to the right.
TEST_F(SceneInputTest, InTheHubTwoHotspotsHighlightsMoveLessWithTheView) {
    statics.scrollRight = 1600;
    Game::setViewCentre(500, 162);
    struct Case {
        const char* name;
        int32_t location;
        int32_t id;  // hotspot 0's
        int32_t selected;  // the selected hotspot's index
        int32_t x;  // the highlight's left edge, hotspot 0 at 300
    };
    const Case cases[] = {
        {"the hub, hotspot 40 selected", LOCATION_SUB_HOST, 40, 0, 208},
        {"the hub, hotspot 44 selected", LOCATION_SUB_HOST, 44, 0, 208},
        {"the hub, another hotspot selected", LOCATION_SUB_HOST, 41, 0, 200},
        {"the hub, hotspot 40 highlighted while another is selected", LOCATION_SUB_HOST, 40, 1, 200},
        {"elsewhere, hotspot 40 selected", 2, 40, 0, 200},
    };
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        setRecordWord(hotspot(0), ActorWord::id, c.id);
        statics.selectedActor = c.selected;
        Game::getHotspotRect(0);
        EXPECT_EQ((*statics.references.frameRect)[0], c.x) << c.name;
    }
}

TEST_F(SceneInputTest, CluesShowAfterTheIdleTimeAndGoWithTheNextSelect) {
    auto markers = [this] {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < 2; ++i) {
            values.push_back(recordWord(hotspot(i), ActorWord::clueMarker));
        }
        return values;
    };
    statics.hintWord = 0x002;
    statics.gameFlags = 8;
    (*statics.references.statistics)[16] = 1;
    for (int32_t i = 0; i < 2; ++i) {
        setRecordWord(hotspot(i), ActorWord::clueMarker, -1);
    }

    // Without the marker sprite, or with its animation 2 empty, no marker is made.
    statics.idleHintShown = 1;
    Game::placeClueMarkers();
    EXPECT_EQ(markers(), (std::vector<int32_t>{-1, -1}));
    (*statics.references.uiSprites)[kClueSprite] = Game::loadSprite(kStepless, -1, true, false);
    Game::placeClueMarkers();
    EXPECT_EQ(markers(), (std::vector<int32_t>{-1, -1}));

    // Twenty seconds without a select in game mode 1.
    (*statics.references.uiSprites)[kClueSprite] = Game::loadSprite(kMarkerEntry, -1, true, false);
    statics.idleHintShown = 0;
    statics.idleTime = 0;
    statics.frameDelta = 1000;
    for (int32_t second = 0; second < 19; ++second) {
        pickAt(600, 300);
    }
    EXPECT_EQ(statics.idleHintShown, 0);
    pickAt(600, 300);
    EXPECT_EQ(statics.idleHintShown, 1);
    Game::placeClueMarkers();
    const std::vector<int32_t> made = markers();
    ASSERT_GT(made[0], 0);
    ASSERT_GT(made[1], 0);
    EXPECT_TRUE(Game::isSpriteInstanceVisible(made[0] - 1));
    EXPECT_EQ((*statics.references.spriteInstanceX)[made[0] - 1], 300 + 40) << "the middle of the door";
    EXPECT_EQ((*statics.references.spriteInstanceY)[made[0] - 1], 64 + 100 + 30);

    // An animation that stands still on its last step in the slot after a marker's.
    const int32_t held = Game::newSpriteInstance(static_cast<Sprite*>((*statics.references.uiSprites)[kClueSprite]), 0, 0, 0, 2, 0,
                                                 END_HOLD, false);
    ASSERT_TRUE(held == made[0] || held == made[1]) << held;
    (*statics.references.spriteInstanceFlags)[held] |= INSTANCE_HELD;

    // The select clears the idle hint; the next paint ends the markers, a held one let go as well so
    // that it goes, and leaves the other slot held.
    (*statics.references.spriteInstanceFlags)[made[0] - 1] |= INSTANCE_HELD;
    statics.idleHintShown = 0;
    Game::placeClueMarkers();
    EXPECT_EQ(markers(), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ((*statics.references.spriteInstanceFlags)[made[0] - 1] & (INSTANCE_ENDING | INSTANCE_HELD),
              INSTANCE_ENDING);
    EXPECT_NE((*statics.references.spriteInstanceFlags)[held] & INSTANCE_HELD, 0);
}

// Clue markers stand only at the pick layer's hotspots: the scene's two on the scene layer, the two
// arrival hotspots on theirs.
TEST_F(SceneInputTest, CluesMarkOnlyThePickLayersHotspots) {
    (*statics.references.uiSprites)[kClueSprite] = Game::loadSprite(kMarkerEntry, -1, true, false);
    statics.idleHintShown = 1;
    const struct {
        int32_t pickLayer;
        std::vector<bool> marked;
    } cases[] = {{0, {true, true, false, false}}, {4, {false, false, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pickLayer);
        statics.pickLayer = c.pickLayer;
        for (int32_t i = 0; i < 4; ++i) {
            setRecordWord(hotspot(i), ActorWord::clueMarker, -1);
        }
        Game::placeClueMarkers();
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t marker = recordWord(hotspot(i), ActorWord::clueMarker);
            EXPECT_EQ(marker > 0, c.marked[static_cast<std::size_t>(i)]) << i << ": " << marker;
        }
    }
    // A hotspot whose clue word is 0 takes no marker, and clearing the markers leaves its word.
    statics.pickLayer = 0;
    setRecordWord(hotspot(0), ActorWord::clueMarker, 0);
    for (const int8_t shown : {0, 1, 0}) {
        statics.idleHintShown = shown;
        Game::placeClueMarkers();
        EXPECT_EQ(recordWord(hotspot(0), ActorWord::clueMarker), 0) << static_cast<int32_t>(shown);
    }
}

// The idle clue markers blink out of step: each next marker starts one to three of the blink's three
// steps on from the last, drawn from a generator seeded with the clock.
TEST_F(SceneInputTest, EachClueMarkerStartsSomeStepsOnFromTheLast) {
    struct Case {
        uint32_t clock;
        int32_t secondStep;
    };
    const Case cases[] = {{1000, 2}, {1001, 1}, {1003, 0}};
    Clock& previous = currentClock();
    (*statics.references.uiSprites)[kClueSprite] = Game::loadSprite(kMarkerEntry, -1, true, false);
    statics.hintWord = 0x002;
    for (const Case& c : cases) {
        for (int32_t i = 0; i < 2; ++i) {
            setRecordWord(hotspot(i), ActorWord::clueMarker, -1);
        }
        FakeClock clock(c.clock);
        setCurrentClock(&clock);
        statics.idleHintShown = 1;
        Game::placeClueMarkers();
        setCurrentClock(&previous);
        const int32_t first = recordWord(hotspot(0), ActorWord::clueMarker) - 1;
        const int32_t second = recordWord(hotspot(1), ActorWord::clueMarker) - 1;
        ASSERT_GE(first, 0) << c.clock;
        ASSERT_GE(second, 0) << c.clock;
        EXPECT_EQ((*statics.references.spriteInstanceStep)[first], 0) << c.clock;
        EXPECT_EQ((*statics.references.spriteInstanceStep)[second], c.secondStep) << c.clock;
        statics.idleHintShown = 0;
        Game::placeClueMarkers();  // the markers go for the next case
        Game::updateSpriteInstances(-1);
    }
}

// The debug reveal shows every hotspot of the scene (state 6, which the save keeps), each change
// checked against the trigger rules: a rule waiting for the door's state 6 starts its script.
TEST_F(SceneInputTest, TheRevealShowsEveryHotspotAndStartsTheScriptWaitingForIt) {
    ScriptTrack track;
    track.keyframes = {{50, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{12, {track}}})));
    ObjectArray* triggers = newObjectArray(0, 1);
    (*statics.references.kind8Actors)[0] = triggers;
    CActor* trigger = ActorRecord(2).with(ActorWord::state, ACTOR_SELECTABLE).build();
    (*static_cast<ObjectArray*>((*statics.references.kind8Actors)[0]))[0] = trigger;
    ObjectArray* rules = newObjectArray(0, 1);
    statics.references.actorTriggers = rules;
    IntArray* rule = intArrayOf({static_cast<uint32_t>(TRIGGER_ACTOR_STATE << 28 | 6 << 16 | kDoor.id), 0, 12});
    (*statics.references.actorTriggers)[0] = rule;
    setRecordWord(hotspot(1), ActorWord::state, 6);
    Game::revealLocationHotspots();
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recordWord(hotspot(i), ActorWord::state), 6) << i;
    }
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(12)));
}

// Shown clue markers follow their hotspots as the view moves, whichever slot of the pool they have
// (the first one included).
TEST_F(SceneInputTest, ShownClueMarkersFollowTheirHotspotsAsTheViewMoves) {
    (*statics.references.uiSprites)[kClueSprite] = Game::loadSprite(kMarkerEntry, -1, true, false);
    drawing::resetSpriteInstances();
    for (int32_t i = 0; i < 2; ++i) {
        setRecordWord(hotspot(i), ActorWord::clueMarker, -1);
    }
    statics.hintWord = 0x002;
    statics.idleHintShown = 1;
    Game::placeClueMarkers();
    const int32_t first = recordWord(hotspot(0), ActorWord::clueMarker) - 1;
    const int32_t second = recordWord(hotspot(1), ActorWord::clueMarker) - 1;
    ASSERT_EQ(std::min(first, second), 0) << "a marker in the pool's first slot";
    statics.viewCentreY += 30;
    statics.viewCentreX += 100;
    Game::placeClueMarkers();
    EXPECT_EQ((*statics.references.spriteInstanceY)[first], 64 + 100 + 30 - 30) << "the door's marker";
    EXPECT_EQ((*statics.references.spriteInstanceY)[second], 64 + 50 + 2 - 30) << "the key's marker";
    EXPECT_EQ((*statics.references.spriteInstanceX)[first], 300 + 40 - 100) << "the door's marker";
    EXPECT_EQ((*statics.references.spriteInstanceX)[second], 100 + 5 - 100) << "the key's marker";
    EXPECT_EQ(recordWord(hotspot(0), ActorWord::clueMarker), first + 1);
}

// The keypad's buttons are the first twelve actors of the chain: the stylus held on one moves the
// keypad there and aims at its hotspot (its name on the label); a thirteenth actor of the chain is no
// button, and the keypad stays on the hotspot selected before (the key).
TEST_F(SceneInputTest, TheStylusHeldOnAKeypadButtonMovesTheKeypadThere) {
    struct Case {
        int32_t place;  // of the door (level actor 0) in the chain
        int32_t position;
        int32_t selected;
        int32_t label;
        int32_t viewX = 0;  // the buttons move with a view that starts across the screen
        int32_t stylusX = 340;
    };
    const Case cases[] = {{0, 0, 0, kDoor.name},          {4, 4, 0, kDoor.name},
                          {11, 11, 0, kDoor.name},        {12, 0, 1, kKey.name},
                          {4, 4, 0, kDoor.name, 40, 380}, {4, 0, 1, kKey.name, 40, 310}};
    statics.hintWord = 0x005;
    for (const Case& c : cases) {
        std::vector<int16_t> chain(13, -1);
        chain[static_cast<std::size_t>(c.place)] = 0;
        ShortArray* actors = shortArrayOf(chain);
        statics.references.chainActors = actors;
        statics.chainPosition = c.place == 0 ? 1 : 0;
        statics.lastKeyCode = 0;
        statics.selectedActor = 1;
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, -1);
        statics.viewX = c.viewX;
        stylusAt(c.stylusX, 64 + 130, POINTER_PRESSED);  // over the door, or left of it
        Game::updateSceneInput();
        EXPECT_EQ(statics.chainPosition, c.position) << c.place << " " << c.viewX;
        EXPECT_EQ(statics.selectedActor, c.selected) << c.place << " " << c.viewX;
        EXPECT_EQ(overlayLabel(), c.label) << c.place << " " << c.viewX;
        stylusUp();
    }
    statics.viewX = 0;
    // A key that moves the keypad onto a button without an actor keeps the hotspot selected before.
    ShortArray* doorOnly = shortArrayOf(std::vector<int16_t>{-1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1});
    statics.references.chainActors = doorOnly;
    statics.chainPosition = 4;
    statics.selectedActor = 1;
    statics.keysPressed = KEY_RIGHT;
    Game::updateSceneInput();
    statics.keysPressed = 0;
    EXPECT_EQ(statics.chainPosition, 5);
    EXPECT_EQ(statics.selectedActor, 1);
    statics.references.chainActors = nullptr;
}

// A tap let go on a keypad button marks it tapped; the next frame types the digit of the keypad's
// button and clears the mark.
TEST_F(SceneInputTest, AKeypadButtonTappedTypesItsDigitNextFrame) {
    ShortArray* doorAt4 = shortArrayOf(std::vector<int16_t>{-1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, -1});
    statics.references.chainActors = doorAt4;
    statics.hintWord = 0x005;
    statics.chainPosition = 4;
    statics.codeDigitCount = 0;
    statics.keypadTapped = 0;
    stylusAt(340, 64 + 130, POINTER_RELEASED);  // let go over the door
    Game::updateSceneInput();
    EXPECT_EQ(statics.keypadTapped, 1);
    EXPECT_EQ(statics.codeDigitCount, 0);
    stylusUp();
    Game::updateSceneInput();
    EXPECT_EQ(statics.keypadTapped, 0);
    ASSERT_EQ(statics.codeDigitCount, 1);
    EXPECT_EQ((*statics.references.codeDigits)[0], 5);
    // Off the buttons a release marks nothing.
    stylusAt(600, 64 + 250, POINTER_RELEASED);
    Game::updateSceneInput();
    EXPECT_EQ(statics.keypadTapped, 0);
    stylusUp();
    statics.references.chainActors = nullptr;
}

// The keypad's frames as a player's taps reach them: the frame that starts at 100000 ms, 33 ms after
// the one before. A press at or after 99967 is one that no frame saw.
class KeypadTest : public SceneInputTest {
protected:
    static constexpr int64_t kFrameStart = 100000;
    static constexpr int64_t kPressSeenByAFrame = kFrameStart - 100;
    static constexpr int64_t kPressSeenByNoFrame = kFrameStart - 10;
    // The door (level actor 0) and the key (level actor 1) as the keypad's buttons.
    void useButtons(int32_t doorButton, int32_t keyButton) {
        std::vector<int16_t> chain(12, -1);
        chain[static_cast<std::size_t>(doorButton)] = 0;
        chain[static_cast<std::size_t>(keyButton)] = 1;
        ShortArray* actors = shortArrayOf(chain);
        statics.references.chainActors = actors;
        statics.hintWord = 0x005;
        statics.codeDigitCount = 0;
        statics.keypadTapped = 0;
        statics.lastKeyCode = 0;
        statics.frameStartTime = kFrameStart;
        statics.frameDelta = kFrameCapMilliseconds;
        statics.lastPressTime = kPressSeenByAFrame;
    }
    static void frame(int32_t keys = 0) {
        statics.keysPressed = keys;
        Game::updateSceneInput();
        statics.keysPressed = 0;
    }
    // The stylus held on a button for a frame, let go there the next, and away the frame after.
    void tapButton(int32_t x, int32_t y) {
        stylusAt(x, y, POINTER_PRESSED);
        frame();
        stylusAt(x, y, POINTER_RELEASED);
        frame();
        stylusUp();
        frame();
    }
    static std::vector<int32_t> typed() {
        std::vector<int32_t> digits;
        for (int32_t k = 0; k < statics.codeDigitCount; ++k) {
            digits.push_back((*statics.references.codeDigits)[k]);
        }
        return digits;
    }
    static constexpr int32_t kDoorX = 340, kDoorY = 64 + 130;
    static constexpr int32_t kKeyX = 105, kKeyY = 64 + 52;
};

// A tap on a button that types nothing (the tenth and the twelfth) leaves no tap behind: an arrow
// key then moving onto a digit types nothing, and the stylus on a digit types it once, when it is let
// go.
TEST_F(KeypadTest, ATapOnAButtonWithoutADigitLeavesNoTapBehind) {
    struct Case {
        const char* name;
        int32_t blankButton;  // where the door is
        int32_t arrow;        // the arrow key that goes on to the eleventh button (0); 0 the stylus on the key
        std::vector<int32_t> typed;
    };
    const Case cases[] = {
        {"the tenth, then right onto 0", 9, KEY_RIGHT, {}},
        {"the twelfth, then left onto 0", 11, KEY_LEFT, {}},
        {"the tenth, then the stylus on 5", 9, 0, {5}},
        {"the twelfth, then the stylus on 5", 11, 0, {5}},
    };
    for (const Case& c : cases) {
        useButtons(c.blankButton, 4);
        statics.chainPosition = 4;
        tapButton(kDoorX, kDoorY);
        ASSERT_EQ(statics.chainPosition, c.blankButton) << c.name;
        if (c.arrow != 0) {
            frame(c.arrow);
            EXPECT_EQ(statics.chainPosition, 10) << c.name;
        } else {
            stylusAt(kKeyX, kKeyY, POINTER_PRESSED);
            frame();
            frame();  // still held
            stylusAt(kKeyX, kKeyY, POINTER_RELEASED);
            frame();
            stylusUp();
        }
        frame();
        frame();
        EXPECT_EQ(typed(), c.typed) << c.name;
    }
    statics.references.chainActors = nullptr;
}

// A press and its release that reach the game between two frames: the frame after moves the keypad
// to the button let go on and aims at it, and the next types that button's digit, not the digit of the
// button the keypad was on.
TEST_F(KeypadTest, APressAndReleaseBetweenTwoFramesTypeTheButtonTapped) {
    useButtons(7, 4);  // the door types 8, the key 5
    statics.chainPosition = 4;
    statics.selectedActor = 1;
    statics.lastPressTime = kPressSeenByNoFrame;
    stylusAt(kDoorX, kDoorY, POINTER_RELEASED);
    frame();
    EXPECT_EQ(statics.chainPosition, 7);
    EXPECT_EQ(statics.selectedActor, 0) << "the door aimed at";
    EXPECT_EQ(overlayLabel(), kDoor.name);
    stylusUp();
    frame();
    EXPECT_EQ(typed(), std::vector<int32_t>{8});
    frame();
    EXPECT_EQ(typed(), std::vector<int32_t>{8}) << "typed once";
    statics.references.chainActors = nullptr;
}

TEST_F(SceneInputTest, TheKeypadTypesAtMostFourDigits) {
    statics.hintWord = 0x005;
    statics.chainPosition = 4;  // the button that types 5
    statics.codeDigitCount = 0;
    for (int32_t press = 0; press < 6; ++press) {
        statics.keysPressed = KEY_SELECT;
        Game::updateSceneInput();
    }
    EXPECT_EQ(statics.codeDigitCount, 4);
    ShortArray* digits = statics.references.codeDigits;
    EXPECT_EQ((std::vector<int32_t>{(*digits)[0], (*digits)[1], (*digits)[2], (*digits)[3]}),
              (std::vector<int32_t>{5, 5, 5, 5}));

    // A number key types its digit and moves to its button, from the middle button (5) to any row and
    // column; 0 is the eleventh button.
    struct Case {
        const char* name;
        int32_t keyCode;
        int32_t digit;
        int32_t button;
    };
    const Case cases[] = {
        {"0", 7, 0, 10},
        {"1", 8, 1, 0},
        {"6", 13, 6, 5},
        {"9", 16, 9, 8},
    };
    for (const Case& c : cases) {
        statics.chainPosition = 4;
        statics.codeDigitCount = 0;
        statics.codeChanged = 0;
        statics.keysPressed = 0;
        statics.lastKeyCode = c.keyCode;
        Game::updateSceneInput();
        EXPECT_EQ((*statics.references.codeDigits)[0], c.digit) << c.name;
        EXPECT_EQ(statics.codeDigitCount, 1) << c.name;
        EXPECT_EQ(statics.codeChanged, 1) << c.name;
        EXPECT_EQ(statics.chainPosition, c.button) << c.name;
        EXPECT_EQ(statics.lastKeyCode, 0) << c.name;
    }
    // The key codes either side of the number keys type nothing and move nowhere.
    for (const int32_t keyCode : {6, 17}) {
        statics.chainPosition = 4;
        statics.codeDigitCount = 0;
        statics.codeChanged = 0;
        statics.lastKeyCode = keyCode;
        Game::updateSceneInput();
        EXPECT_EQ(statics.codeDigitCount, 0) << keyCode;
        EXPECT_EQ(statics.codeChanged, 0) << keyCode;
        EXPECT_EQ(statics.chainPosition, 4) << keyCode;
    }
    statics.lastKeyCode = 0;

    // Select types the digit of the button the keypad is on: the digits 1..9 and 0 (the eleventh
    // button); the tenth and the twelfth buttons type nothing.
    struct Select {
        int32_t button;
        int32_t typed;  // -1 nothing
    };
    const Select selects[] = {{0, 1}, {8, 9}, {9, -1}, {10, 0}, {11, -1}};
    for (const Select& select : selects) {
        statics.chainPosition = select.button;
        statics.codeDigitCount = 0;
        statics.codeChanged = 0;
        (*statics.references.codeDigits)[0] = 77;
        statics.keysPressed = KEY_SELECT;
        Game::updateSceneInput();
        statics.keysPressed = 0;
        EXPECT_EQ(statics.codeDigitCount, select.typed == -1 ? 0 : 1) << select.button;
        EXPECT_EQ(statics.codeChanged, select.typed == -1 ? 0 : 1) << select.button;
        EXPECT_EQ((*statics.references.codeDigits)[0], select.typed == -1 ? 77 : select.typed) << select.button;
        EXPECT_EQ(statics.chainPosition, select.button) << select.button;
    }

    // The arrow keys move over the three columns and four rows, wrapping round.
    struct Step {
        const char* name;
        int32_t keys;
        int32_t from, to;
    };
    const Step steps[] = {
        {"left from the middle", KEY_LEFT, 4, 3},       {"left off the row", KEY_LEFT, 3, 5},
        {"right from the middle", KEY_RIGHT, 4, 5},     {"right off the row", KEY_RIGHT, 5, 3},
        {"up from the middle", KEY_UP, 4, 1},           {"up off the top", KEY_UP, 1, 10},
        {"down from the middle", KEY_DOWN, 4, 7},       {"down off the bottom", KEY_DOWN, 10, 1},
    };
    for (const Step& step : steps) {
        statics.chainPosition = step.from;
        statics.lastKeyCode = 0;
        statics.keysPressed = step.keys;
        Game::updateSceneInput();
        statics.keysPressed = 0;
        EXPECT_EQ(statics.chainPosition, step.to) << step.name;
    }
}

}  // namespace
