// The scene input's other modes and what the pick leaves behind: stepping from hotspot to hotspot
// by keys and by the map's stepping buttons, the arrow zones of the horizontal and vertical modes,
// the camera point gliding or held in the view, the view pushed at its edges, the bottom bar's text
// that a hotspot of its own replaces and gives back, and the pick that hands a focus script to the
// tool view's scan.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/frame.h"
#include "game/hint_word.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/script.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/application.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/world/scene_test_support.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kDefaultBarText = 0x1703;
constexpr int32_t kHubTexts = 21;

// Three hotspots in a row, 60 x 40 at y 100: the middle one shows a bottom-bar text of its own
// (layer 14); one more on layer 3, for the tool view's scan.
const HotspotRecord kLeft = {41, 100, 100, 60, 40, 2, 0, -1, 0x0201, -1};
const HotspotRecord kMiddle = {42, 400, 100, 60, 40, 2, 14, -1, 0x0202, 0x0302};
const HotspotRecord kRight = {43, 600, 100, 60, 40, 2, 0, -1, 0x0203, -1};
const HotspotRecord kScanned = {44, 200, 200, 60, 40, 2, 3, 12, 0x0204, -1};

class SceneModesTest : public SceneTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = SceneTest::gameData();
        packs[0].resize(kSceneEntry + 1);
        std::vector<std::string> hubTexts(18, "");
        hubTexts[17] = "Door";
        packs[0][kHubTexts] = buildTextPack(hubTexts);
        packs[0][kSceneEntry] = buildLevelRecords(
            {hotspotRecord(kLeft), hotspotRecord(kMiddle), hotspotRecord(kRight), hotspotRecord(kScanned)});
        return packs;
    }
    // The separator of the hub's door labels.
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        SceneTest::prepareResources(resources);
        std::vector<std::string> constants = gameTestConstants();
        constants[57] = ": ";
        resources["constants.bin"] = buildConstantsPool(constants);
    }
    // One frame of scene input: the keys pressed in it, then the synthetic keys it pressed latched
    // for the next, as the frame does.
    void sceneFrame(int32_t keys = 0) {
        statics.keysPressed = keys;
        Game::updateSceneInput();
        statics.keysPressed = 0;
        statics.keysHeld = statics.pendingHeld;
    }
    static int32_t barText() { return Game::getElementParam(GUI_LAYER_BAR, 7); }
};

// On the own-text layer a picked hotspot lends the bar its own text, if it names one, and the next
// hotspot gives the old text back; one that names none leaves the bar's text as it is.
TEST_F(SceneModesTest, AHotspotOfTheOwnTextLayerLendsTheBarItsTextIfItHasOne) {
    auto* middle = static_cast<CActor*>((*world::hotspotTable())[1]);
    ASSERT_NE(middle, nullptr);
    struct Case {
        const char* name;
        int32_t own;      // the middle hotspot's bar text
        int32_t lent;     // the bar's text while it is picked
        int32_t saved;    // the text kept to give back meanwhile
    };
    const Case cases[] = {
        {"with a text of its own", kMiddle.barText, kMiddle.barText, kDefaultBarText},
        {"without a text", -1, kDefaultBarText, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRecordWord(middle, HotspotWord::barText, c.own);
        statics.hintWord = 0x002;
        statics.pickLayer = 0;
        statics.savedBarText = -1;
        Game::setElementParam(GUI_LAYER_BAR, 7, kDefaultBarText);
        pickAt(430, 120);
        ASSERT_EQ(statics.selectedActor, 1);
        EXPECT_EQ(barText(), c.lent);
        EXPECT_EQ(statics.savedBarText, c.saved);
        pickAt(630, 120);
        ASSERT_EQ(statics.selectedActor, 2);
        EXPECT_EQ(barText(), kDefaultBarText) << "given back";
        EXPECT_EQ(statics.savedBarText, -1);
        pickAt(130, 120);
        EXPECT_EQ(barText(), kDefaultBarText);
    }
}

// On the fixed pick layers (9..11) the picked hotspot puts its own bar text on the bar when it has
// one and no name, the bar's default text otherwise; another pick layer that does not drive the bar
// leaves its text.
TEST_F(SceneModesTest, OnTheFixedLayersAPickedHotspotWithoutANameShowsItsOwnBarText) {
    CActor* middle = world::hotspotAt(1);
    ASSERT_NE(middle, nullptr);
    struct Case {
        int32_t layer;
        int32_t name, own;
        int32_t barText;  // afterwards, from 77
    };
    const Case cases[] = {
        {9, kMiddle.name, kMiddle.barText, kDefaultBarText},
        {10, -1, kMiddle.barText, kMiddle.barText},
        {11, -1, -1, kDefaultBarText},
        {11, kMiddle.name, -1, kDefaultBarText},
        {12, -1, kMiddle.barText, 77},
        {8, -1, kMiddle.barText, 77},
    };
    statics.hintWord = 0x002;
    statics.savedBarText = -1;
    for (const Case& c : cases) {
        setRecordWord(middle, HotspotWord::pickLayer, c.layer);
        setRecordWord(middle, HotspotWord::name, c.name);
        setRecordWord(middle, HotspotWord::barText, c.own);
        statics.pickLayer = c.layer;
        statics.selectedActor = -1;
        Game::setElementParam(GUI_LAYER_BAR, 7, 77);
        pickAt(430, 120);
        ASSERT_EQ(statics.selectedActor, 1) << c.layer;
        EXPECT_EQ(barText(), c.barText) << c.layer << " " << c.name << " " << c.own;
        EXPECT_EQ(statics.savedBarText, -1) << c.layer;
    }
    statics.pickLayer = 0;
}

TEST_F(SceneModesTest, HotspotSteppingGoesToTheNextOrPreviousSelectableHotspot) {
    struct Case {
        const char* name;
        int32_t location;
        int32_t keys;
        int32_t from;
        int32_t to;
    };
    const Case cases[] = {
        {"up steps forward off the map", 2, KEY_UP, 0, 1},
        {"right steps forward off the map", 2, KEY_RIGHT, 1, 2},
        {"down steps back off the map", 2, KEY_DOWN, 1, 0},
        {"left steps back off the map", 2, KEY_LEFT, 2, 1},
        {"right steps forward on the map", 1, KEY_RIGHT, 0, 1},
        {"left steps back on the map", 1, KEY_LEFT, 1, 0},
        {"up does not step on the map", 1, KEY_UP, 1, 1},
        {"down does not step on the map", 1, KEY_DOWN, 1, 1},
    };
    const int32_t centres[] = {130, 430, 630};
    statics.hintWord = 0x003;
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        pickAt(centres[c.from], 120);
        ASSERT_EQ(statics.selectedActor, c.from) << c.name;
        sceneFrame(c.keys);
        Game::pickHotspot();
        EXPECT_EQ(statics.selectedActor, c.to) << c.name;
    }
}

// With no hotspot that can be stepped to, a step either way leaves the camera's aim and the label
// where they were; on the map the step still shows the hint line without a parameter, as no sign is
// in focus.
TEST_F(SceneModesTest, WithNothingSelectableHotspotSteppingAimsNowhere) {
    for (int32_t index = 0; index < 4; ++index) {
        setRecordWord(world::hotspotAt(index), ActorWord::state, 0);
    }
    statics.hintWord = 0x003;
    for (const int32_t location : {2, 1}) {
        for (const int32_t keys : {KEY_RIGHT, KEY_LEFT}) {
            statics.currentLocation = location;
            Game::setCameraNow(300, 250);
            Game::setElementParam(GUI_LAYER_OVERLAY, 4, 77);
            Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM, 78);
            sceneFrame(keys);
            EXPECT_EQ(statics.cameraTargetX, 300) << location << " " << keys;
            EXPECT_EQ(statics.cameraTargetY, 250) << location << " " << keys;
            EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), 77) << location << " " << keys;
            EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM), location == 1 ? -1 : 78)
                << location << " " << keys;
        }
    }
    // A scene slot without a hotspot table the same.
    (*statics.references.hotspotActors)[0] = nullptr;
    statics.currentLocation = 2;
    for (const int32_t keys : {KEY_RIGHT, KEY_LEFT}) {
        Game::setCameraNow(300, 250);
        sceneFrame(keys);
        EXPECT_EQ(statics.cameraTargetX, 300) << "no table " << keys;
    }
}

// Every frame of hotspot stepping draws the bar's panel (element 0) and its right button's frame
// (element 3) again, whether it stepped or not; the bar's other elements wait for their own change.
TEST_F(SceneModesTest, HotspotSteppingRedrawsTheBarsPanelAndRightButtonFrame) {
    std::vector<GuiElementDefinition> bar(8);
    bar[0] = colourRect(0xF00, 0, 420, 10, 10);
    bar[3] = colourRect(0x0F0, 20, 420, 10, 10);
    bar[5] = colourRect(0x00F, 40, 420, 10, 10);
    setLayer(GUI_LAYER_BAR, bar);
    statics.hintWord = 0x003;
    for (const int32_t keys : {0, KEY_RIGHT}) {
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        (*statics.references.guiDirty)[GUI_LAYER_BAR] = 0;
        sceneFrame(keys);
        (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] = 0;
        Game::redrawGuiLayer(GUI_LAYER_BAR, 0, 0);
        EXPECT_EQ((std::vector<int32_t>{canvas.pixel(5, 425), canvas.pixel(25, 425), canvas.pixel(45, 425)}),
                  (std::vector<int32_t>{kRed565, kGreen565, 0}))
            << keys;
    }
}

TEST_F(SceneModesTest, TheMapsSteppingButtonsBesideTheHotspotStepToo) {
    // The buttons, 86 x 60, stand 93 left of the selected hotspot and 7 right of it, centred on it
    // in height: the left hotspot's rectangle is (100, 164, 60, 40) on the screen.
    statics.currentLocation = 1;
    statics.hintWord = 0x803;
    pickAt(130, 120);
    sceneFrame();
    stylusAt(100 + 60 + 7 + 43, 164 - 11 + 30, POINTER_RELEASED);
    sceneFrame();
    Game::pickHotspot();
    EXPECT_EQ(statics.selectedActor, 1) << "the right button";
    Game::resetPointer();
    sceneFrame();  // the buttons move beside the middle hotspot at (400, 164)
    stylusAt(400 - 93 + 43, 164 - 11 + 30, POINTER_RELEASED);
    sceneFrame();
    Game::pickHotspot();
    EXPECT_EQ(statics.selectedActor, 0) << "the left button";
}

// Beside a hotspot the stepping buttons print where they stand: the left one's x, the right one's x
// and their top, each after its own label.
TEST_F(SceneModesTest, TheSteppingButtonsPrintWhereTheyStand) {
    RuntimeReferenceStatics& runtime = getStaticClass()->m_references;
    java_io_PrintStream* console = runtime.java_lang_System_out;
    java_io_ByteArrayOutputStream* sink = java_io_ByteArrayOutputStream::make();
    java_io_PrintStream* printer = newObject<java_io_PrintStream>();
    ASSERT_NE(printer, nullptr);
    java_io_PrintStream::_init_(printer, sink);
    runtime.java_lang_System_out = printer;
    statics.currentLocation = 1;
    statics.hintWord = 0x803;
    pickAt(130, 120);
    sceneFrame();
    runtime.java_lang_System_out = console;
    ByteArray* bytes = java_io_ByteArrayOutputStream::toByteArray(sink);
    std::string printed;
    for (int32_t i = 0; bytes != nullptr && i < bytes->length; ++i) {
        printed.push_back(static_cast<char>((*bytes)[i]));
    }
    auto label = [](int32_t constant) { return toUtf8(StaticClass::getStringConstant(constant)); };
    // The left hotspot's rectangle is (100, 164, 60, 40) on the screen.
    const std::string expected = label(42) + "7\n" + label(43) + "167\n" + label(44) + "153\n";
    EXPECT_NE(printed.find(expected), std::string::npos) << printed;
}

// A tap counts on a stepping button's edges, not a pixel beyond: the right button beside the left
// hotspot covers (167..253, 153..213) on the screen, the left one beside the middle hotspot
// (307..393, 153..213).
TEST_F(SceneModesTest, TheSteppingButtonsTakeTapsUpToTheirEdges) {
    struct Case {
        const char* name;
        int32_t from;  // the hotspot selected
        int32_t x, y;  // the tap
        int32_t to;
    };
    const Case cases[] = {
        {"the right button's top left corner", 0, 167, 153, 1},
        {"the right button's bottom right corner", 0, 253, 213, 1},
        {"left of the right button", 0, 166, 183, 0},
        {"right of the right button", 0, 254, 183, 0},
        {"above the right button", 0, 200, 152, 0},
        {"below the right button", 0, 200, 214, 0},
        {"the left button's top left corner", 1, 307, 153, 0},
        {"the left button's bottom right corner", 1, 393, 213, 0},
        {"left of the left button", 1, 306, 183, 1},
        {"below the left button", 1, 350, 214, 1},
    };
    const int32_t centres[] = {130, 430};
    statics.currentLocation = 1;
    statics.hintWord = 0x803;
    for (const Case& c : cases) {
        Game::resetPointer();
        pickAt(centres[c.from], 120);
        ASSERT_EQ(statics.selectedActor, c.from) << c.name;
        sceneFrame();  // the buttons beside the selected hotspot
        stylusAt(c.x, c.y, POINTER_RELEASED);
        sceneFrame();
        Game::pickHotspot();
        EXPECT_EQ(statics.selectedActor, c.to) << c.name;
    }
}

// While the stylus is held on a stepping button that button shows pressed; the buttons are shown
// beside the hotspot (every frame, hidden before or not) only in the map's stepping mode.
TEST_F(SceneModesTest, ASteppingButtonHeldShowsPressed) {
    SpriteDefinition cursor = blockSprite(4, 1, {kRed});
    for (int16_t animation = 0; animation < 20; ++animation) {
        cursor.steps.push_back({0, 5, 0, 0, 0});
        cursor.animations.push_back({1, animation});
    }
    ObjectArray* sprites = newObjectArray(0, 13);
    statics.references.uiSprites = sprites;
    Sprite* sprite = spriteOf(cursor);
    (*statics.references.uiSprites)[2] = sprite;
    Game::resetCursor();
    auto look = [](int32_t index) { return Game::getSpriteInstanceAnim((*statics.references.cursorInstances)[index]); };
    struct Case {
        const char* name;
        int32_t x, y;  // the stylus held there; -1 none
        int32_t left, right;
    };
    // Beside the left hotspot: the left button covers (8..92, 154..212) inside its edges, the right one
    // (168..252, 154..212).
    const Case cases[] = {
        {"nothing held", -1, -1, 10, 11},
        {"the left button", 50, 183, 15, 11},
        {"the right button", 200, 183, 10, 16},
        {"the right button's last row", 200, 212, 10, 16},
        {"the right button's edge", 253, 183, 10, 11},
        {"below the right button", 200, 213, 10, 11},
    };
    statics.currentLocation = 1;
    statics.hintWord = 0x803;
    pickAt(130, 120);
    auto shown = [](int32_t index) { return Game::isSpriteInstanceVisible((*statics.references.cursorInstances)[index]); };
    for (const Case& c : cases) {
        Game::resetPointer();
        if (c.x >= 0) {
            stylusAt(c.x, c.y, POINTER_PRESSED);
        }
        Game::setCursorSlotsVisible(CURSOR_MAIN, CURSOR_FIRST_INDICATOR, false);  // hidden since the last frame
        sceneFrame();
        EXPECT_EQ((std::vector<int32_t>{look(CURSOR_MAIN), look(CURSOR_COMPANION)}),
                  (std::vector<int32_t>{c.left, c.right}))
            << c.name;
        EXPECT_TRUE(shown(CURSOR_MAIN) && shown(CURSOR_COMPANION)) << c.name << ": the buttons are shown";
        // The looks stand 52 left of the hotspot's left edge and 52 right of its right edge, at the
        // buttons' top.
        const int32_t mainSlot = (*statics.references.cursorInstances)[CURSOR_MAIN];
        const int32_t companionSlot = (*statics.references.cursorInstances)[CURSOR_COMPANION];
        EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceX)[mainSlot],
                                        (*statics.references.spriteInstanceY)[mainSlot],
                                        (*statics.references.spriteInstanceX)[companionSlot],
                                        (*statics.references.spriteInstanceY)[companionSlot]}),
                  (std::vector<int32_t>{100 - 52, 153, 160 + 52, 153}))
            << c.name;
    }
}

TEST_F(SceneModesTest, ArrowZonesBesideTheCursorMoveIt) {
    // The cursor at (400, 162) of the scene stands at (400, 226) on the screen.
    struct Case {
        const char* name;
        int32_t mode;
        int32_t x;  // the stylus held there
        int32_t y;
        int32_t dx;  // the direction the cursor target goes
        int32_t dy;
        int32_t viewX = 0;  // where the view starts on the screen
    };
    const Case cases[] = {
        {"horizontal: the zone right of the cursor", 6, 400 + 60, 226 + 25 + 100, 1, 0},
        {"horizontal: the zone left of it", 6, 400 - 76 + 60, 226 + 25 + 100, -1, 0},
        {"horizontal: between the zones", 6, 400 - 5, 226 + 25 + 100, 0, 0},
        {"horizontal: above the zones", 6, 400 + 60, 226 + 20, 0, 0},
        {"horizontal: below the zones", 6, 400 + 60, 226 + 25 + 205, 0, 0},
        {"horizontal: the zones move with a view 40 across", 6, 440 + 60, 226 + 25 + 100, 1, 0, 40},
        {"vertical: the zone above the cursor", 7, 266 + 75, 226 - 63 + 20, 0, -1},
        {"vertical: the zone below it", 7, 266 + 75, 226 + 25 + 20, 0, 1},
        {"vertical: right of the zones", 7, 266 + 90, 226 + 25 + 20, 0, 0},
        {"vertical: just inside the zones' left edge", 7, 267, 226 + 25 + 20, 0, 1},
        {"vertical: on their left edge", 7, 266, 226 + 25 + 20, 0, 0},
        {"vertical: just inside the upper zone's left edge", 7, 267, 226 - 63 + 20, 0, -1},
        {"vertical: on its left edge", 7, 266, 226 - 63 + 20, 0, 0},
    };
    for (const Case& c : cases) {
        statics.scrollRight = 1600;
        statics.sceneHeight = 800;
        statics.viewX = c.viewX;
        Game::setCameraNow(400, 162);
        statics.cameraTargetX = 400;
        statics.cameraTargetY = 162;
        statics.hintWord = 0x100 | c.mode;  // the camera glides after the target; the zones stay put
        statics.glideSpeedX = statics.glideSpeedY = 0;
        statics.keysHeld = statics.pendingHeld = 0;
        stylusAt(c.x, c.y, POINTER_PRESSED);
        for (int32_t frame = 0; frame < 12; ++frame) {
            sceneFrame();
        }
        const int32_t movedX = statics.cameraTargetX - 400;
        const int32_t movedY = statics.cameraTargetY - 162;
        EXPECT_EQ((movedX > 0) - (movedX < 0), c.dx) << c.name << ": moved " << movedX;
        EXPECT_EQ((movedY > 0) - (movedY < 0), c.dy) << c.name << ": moved " << movedY;
        Game::resetPointer();
        statics.keysHeld = statics.pendingHeld = 0;
    }
    statics.viewX = 0;
}

// Each arrow zone takes the stylus strictly inside its edges, not on them: beside the camera point
// at (x0, y0) on the screen, the horizontal mode's right zone is 66 x 199 at (x0, y0 + 25) and its
// left one the same 76 left of it; the vertical mode's zones are 83 x 45 at x 266, 63 above y0 and 25
// below it. A held zone presses its arrow in the same frame.
TEST_F(SceneModesTest, EachArrowZoneTakesTheStylusInsideItsEdges) {
    // The camera point (450, 190) off the view's centre (400, 162): on the screen at (450, 254).
    struct Case {
        int32_t mode;
        int32_t x, y;
        int32_t pressed;
    };
    const Case cases[] = {
        {6, 451, 300, KEY_RIGHT}, {6, 450, 300, 0}, {6, 515, 300, KEY_RIGHT}, {6, 516, 300, 0},
        {6, 480, 280, KEY_RIGHT}, {6, 480, 279, 0}, {6, 480, 477, KEY_RIGHT}, {6, 480, 478, 0},
        {6, 375, 300, KEY_LEFT},  {6, 374, 300, 0}, {6, 439, 300, KEY_LEFT},  {6, 440, 300, 0},
        {6, 400, 280, KEY_LEFT},  {6, 400, 279, 0}, {6, 400, 477, KEY_LEFT},  {6, 400, 478, 0},
        {7, 267, 200, KEY_UP},    {7, 266, 200, 0}, {7, 348, 200, KEY_UP},    {7, 349, 200, 0},
        {7, 300, 192, KEY_UP},    {7, 300, 191, 0}, {7, 300, 235, KEY_UP},    {7, 300, 236, 0},
        {7, 348, 300, KEY_DOWN},  {7, 349, 300, 0}, {7, 300, 280, KEY_DOWN},  {7, 300, 279, 0},
        {7, 300, 323, KEY_DOWN},  {7, 300, 324, 0},
    };
    for (const Case& c : cases) {
        Game::setCameraNow(400, 162);
        statics.cameraX = statics.cameraTargetX = 450;
        statics.cameraY = statics.cameraTargetY = 190;
        statics.hintWord = c.mode;
        statics.keyHoldCode = -1;
        statics.keysHeld = statics.pendingHeld = statics.pendingPressed = 0;
        stylusAt(c.x, c.y, POINTER_PRESSED);
        Game::updateSceneInput();
        EXPECT_EQ(statics.pendingHeld & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT), c.pressed)
            << "mode " << c.mode << " at " << c.x << "," << c.y;
        Game::resetPointer();
    }
    statics.keyHoldCode = -1;
    statics.keysHeld = statics.pendingHeld = statics.pendingPressed = 0;
}

// In the arrow modes a held arrow speeds the cursor target up by 0xD3 x 12 / 1000 of a 1/256 pixel a
// millisecond each frame (253 in a 100 ms frame), up to 0x500, and moves it by the speed's whole
// pixels (rounded down).
TEST_F(SceneModesTest, AHeldArrowSpeedsTheArrowModesCursorUpToItsMost) {
    struct Case {
        int32_t mode;
        int32_t key;
        int32_t firstSpeed, lastSpeed;
        int32_t movedX, movedY;  // after eight frames
    };
    const Case cases[] = {
        {6, KEY_RIGHT, 253, 0x500, 25, 0},
        {6, KEY_LEFT, -253, -0x500, -30, 0},
        {7, KEY_DOWN, 253, 0x500, 0, 25},
        {7, KEY_UP, -253, -0x500, 0, -30},
    };
    statics.scrollRight = 1600;
    statics.sceneHeight = 800;
    statics.frameDelta = 100;
    for (const Case& c : cases) {
        Game::setCameraNow(400, 300);
        statics.hintWord = c.mode;
        statics.keyHoldCode = -1;
        std::vector<int32_t> speeds;
        for (int32_t frame = 0; frame < 8; ++frame) {
            statics.keysHeld = c.key;
            Game::updateSceneInput();
            speeds.push_back(c.mode == 6 ? statics.cameraSpeedX : statics.cameraSpeedY);
        }
        statics.keysHeld = statics.pendingHeld = 0;
        EXPECT_EQ((std::vector<int32_t>{speeds.front(), speeds.back()}), (std::vector<int32_t>{c.firstSpeed, c.lastSpeed}))
            << c.mode << " " << c.key;
        EXPECT_EQ((std::vector<int32_t>{statics.cameraTargetX - 400, statics.cameraTargetY - 300}),
                  (std::vector<int32_t>{c.movedX, c.movedY}))
            << c.mode << " " << c.key;
    }
    statics.frameDelta = kFrameCapMilliseconds;
}

// The stylus slid off an arrow zone (held between or beside the zones) lets the zone's arrow go:
// after the frame that still had it held, the cursor target stands still.
TEST_F(SceneModesTest, AnArrowZoneLeftLetsItsArrowGo) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t x, y;  // in the zone
        int32_t offX, offY;  // off the zones
    };
    const Case cases[] = {
        {"horizontal: right", 6, 400 + 60, 226 + 25 + 100, 400 - 5, 226 + 25 + 100},
        {"horizontal: left", 6, 400 - 76 + 60, 226 + 25 + 100, 400 - 5, 226 + 25 + 100},
        {"vertical: up", 7, 266 + 75, 226 - 63 + 20, 266 + 90, 226 + 25 + 20},
        {"vertical: down", 7, 266 + 75, 226 + 25 + 20, 266 + 90, 226 + 25 + 20},
    };
    for (const Case& c : cases) {
        statics.scrollRight = 1600;
        statics.sceneHeight = 800;
        Game::setCameraNow(400, 162);
        statics.cameraTargetX = 400;
        statics.cameraTargetY = 162;
        statics.hintWord = 0x100 | c.mode;
        statics.glideSpeedX = statics.glideSpeedY = 0;
        statics.keysHeld = statics.pendingHeld = 0;
        stylusAt(c.x, c.y, POINTER_PRESSED);
        for (int32_t frame = 0; frame < 6; ++frame) {
            sceneFrame();
        }
        ASSERT_NE(std::vector<int32_t>({statics.cameraTargetX, statics.cameraTargetY}),
                  std::vector<int32_t>({400, 162}))
            << c.name;
        stylusAt(c.offX, c.offY, POINTER_PRESSED);
        sceneFrame();
        const std::vector<int32_t> target = {statics.cameraTargetX, statics.cameraTargetY};
        for (int32_t frame = 0; frame < 3; ++frame) {
            sceneFrame();
        }
        EXPECT_EQ(std::vector<int32_t>({statics.cameraTargetX, statics.cameraTargetY}), target) << c.name;
        Game::resetPointer();
        statics.keysHeld = statics.pendingHeld = 0;
    }
}

TEST_F(SceneModesTest, TheCameraPointGlidesOrIsHeldInTheView) {
    statics.scrollRight = 1600;
    struct Case {
        const char* name;
        int32_t placement;
        int32_t target;
        int32_t afterOneFrame;
        int32_t atRest;
        int32_t speed = 100;  // pixels a second
        int32_t from = 400;   // the camera point and the view's centre before
    };
    // The glide: 100 pixels a second over 33 ms frames is 844 / 256 pixels a frame; 1000 pixels a
    // second is 33 whole pixels.
    const Case cases[] = {
        {"0x000 jumps to the target", 0x000, 900, 900, 900},
        {"0x100 glides to it", 0x100, 500, 403, 500},
        {"0x100 glides back", 0x100, 300, 396, 300},
        {"0x100 at 1000 pixels a second", 0x100, 900, 433, 900, 1000},
        {"0x300 holds it in the view less half the highlight", 0x300, 900, 750, 750},
        {"0x300 on the left as well", 0x300, 10, 50, 50},
        {"0x300 on the left of a view further on", 0x300, 10, 650, 650, 100, 1000},
    };
    for (const Case& c : cases) {
        Game::setCameraNow(c.from, 162);
        statics.cursorWidth = 100;
        statics.glideSpeedX = c.speed;
        statics.hintWord = c.placement | 0x001;  // no cursor input: the target stays where it is put
        statics.cameraTargetX = c.target;
        statics.cameraTargetY = 162;
        Game::updateSceneInput();
        EXPECT_EQ(statics.cameraX, c.afterOneFrame) << c.name;
        if (c.placement == 0x100 && c.speed == 100) {
            // Ten frames of 844 / 256 pixels: 32 and some either way.
            for (int32_t frame = 1; frame < 10; ++frame) {
                Game::updateSceneInput();
            }
            EXPECT_EQ(statics.cameraX, c.target > 400 ? 432 : 367) << c.name << ": after ten frames";
        }
        for (int32_t frame = 0; frame < 60; ++frame) {
            Game::updateSceneInput();
        }
        EXPECT_EQ(statics.cameraX, c.atRest) << c.name;
    }
    // Down and up the same way, at the vertical speed.
    for (int32_t target : {262, 62}) {
        Game::setCameraNow(400, 162);
        statics.glideSpeedY = 100;
        statics.hintWord = 0x101;
        statics.cameraTargetX = 400;
        statics.cameraTargetY = target;
        Game::updateSceneInput();
        EXPECT_EQ(statics.cameraY, target > 162 ? 165 : 158) << target;
        for (int32_t frame = 0; frame < 60; ++frame) {
            Game::updateSceneInput();
        }
        EXPECT_EQ(statics.cameraY, target) << target;
        EXPECT_EQ(statics.cameraX, 400) << target;
    }
}

TEST_F(SceneModesTest, ThePushedViewFollowsACursorNearItsEdgeMovingOutwards) {
    statics.scrollRight = 1600;
    statics.sceneHeight = 648;
    struct Case {
        const char* name;
        int32_t cameraX, cameraY, speedX, speedY;
        int32_t centreX, centreY;
    };
    // The view is 800 x 324 around (800, 162): pushed within 200 of its sides and 75 of its top
    // and bottom, by the cursor's speed in whole pixels.
    const Case cases[] = {
        {"near the right side moving right", 1050, 162, 0x500, 0, 805, 162},
        {"near the right side moving left", 1050, 162, -0x500, 0, 800, 162},
        {"away from the sides", 950, 162, 0x500, 0, 800, 162},
        {"near the left side moving left", 550, 162, -0x500, 0, 795, 162},
        {"near the left side moving right", 550, 162, 0x500, 0, 800, 162},
        {"near the bottom moving down", 800, 260, 0, 0x300, 800, 165},
        {"away from the bottom", 800, 240, 0, 0x300, 800, 162},
        {"201 right of the centre", 1001, 162, 0x500, 0, 805, 162},
        {"200 right of it", 1000, 162, 0x500, 0, 800, 162},
        {"201 left of the centre", 599, 162, -0x500, 0, 795, 162},
        {"200 left of it", 600, 162, -0x500, 0, 800, 162},
        {"88 below the centre", 800, 250, 0, 0x300, 800, 165},
        {"87 below it", 800, 249, 0, 0x300, 800, 162},
        {"88 below the centre moving up", 800, 250, 0, -0x300, 800, 162},
        // From a view around (800, 300).
        {"88 above the centre moving up", 800, 212, 0, -0x300, 800, 297},
        {"87 above it", 800, 213, 0, -0x300, 800, 300},
        {"88 above the centre moving down", 800, 212, 0, 0x300, 800, 300},
    };
    for (const Case& c : cases) {
        Game::setCameraNow(800, c.centreY >= 297 ? 300 : 162);
        statics.hintWord = 0x031;
        statics.cameraTargetX = c.cameraX;
        statics.cameraTargetY = c.cameraY;
        statics.cameraSpeedX = c.speedX;
        statics.cameraSpeedY = c.speedY;
        Game::updateSceneInput();
        EXPECT_EQ(statics.viewCentreX, c.centreX) << c.name;
        EXPECT_EQ(statics.viewCentreY, c.centreY) << c.name;
    }
}

// The pushed view moves, and so is put back within the scroll range, only when the cursor moves
// outwards: a still cursor near a side leaves a centre that a narrowed range left outside it, a
// sub-pixel move (no whole pixel) brings it in. A view narrower than 400 (lower than 150) counts the
// point on its centre as near the right side (the bottom) only.
TEST_F(SceneModesTest, ThePushedViewIsPutBackInRangeOnlyByAnOutwardMove) {
    struct Case {
        const char* name;
        int32_t width, height;  // the view, centred on (800, 162) in a 1600 x 648 scene
        int32_t scrollLeft, scrollRight, sceneHeight, heightAfter;  // then changed
        int32_t cameraX, cameraY, speedX, speedY;
        int32_t centreX, centreY;
    };
    const Case cases[] = {
        {"near the right side, still", 800, 324, 0, 1100, 648, 324, 1050, 162, 0, 0, 800, 162},
        {"near the right side, a sub-pixel move right", 800, 324, 0, 1100, 648, 324, 1050, 162, 1, 0, 700, 162},
        {"near the left side, still", 800, 324, 500, 1600, 648, 324, 550, 162, 0, 0, 800, 162},
        {"near the left side, a sub-pixel move left", 800, 324, 500, 1600, 648, 324, 550, 162, -1, 0, 900, 162},
        {"near the bottom, still", 800, 324, 0, 1600, 300, 324, 800, 250, 0, 0, 800, 162},
        {"near the bottom, a sub-pixel move down", 800, 324, 0, 1600, 300, 324, 800, 250, 0, 1, 800, 138},
        {"near the top, still", 800, 324, 0, 1600, 648, 400, 800, 30, 0, 0, 800, 162},
        {"near the top, a sub-pixel move up", 800, 324, 0, 1600, 648, 400, 800, 30, 0, -1, 800, 200},
        {"a narrow view, the point on its centre moving right", 300, 100, 0, 1600, 648, 100, 800, 162, 0x500, 0, 805, 162},
        {"a narrow view, the point on its centre moving left", 300, 100, 0, 1600, 648, 100, 800, 162, -0x500, 0, 800, 162},
        {"a low view, the point on its centre moving down", 300, 100, 0, 1600, 648, 100, 800, 162, 0, 0x300, 800, 165},
        {"a low view, the point on its centre moving up", 300, 100, 0, 1600, 648, 100, 800, 162, 0, -0x300, 800, 162},
    };
    for (const Case& c : cases) {
        Game::setViewport(0, 64, c.width, c.height);
        statics.scrollLeft = 0;
        statics.scrollRight = 1600;
        statics.sceneHeight = 648;
        Game::setCameraNow(800, 162);
        ASSERT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), (std::vector<int32_t>{800, 162}));
        statics.scrollLeft = c.scrollLeft;
        statics.scrollRight = c.scrollRight;
        statics.sceneHeight = c.sceneHeight;
        Game::setViewport(0, 64, c.width, c.heightAfter);
        statics.hintWord = 0x031;
        statics.cameraTargetX = c.cameraX;
        statics.cameraTargetY = c.cameraY;
        statics.cameraSpeedX = c.speedX;
        statics.cameraSpeedY = c.speedY;
        Game::updateSceneInput();
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}),
                  (std::vector<int32_t>{c.centreX, c.centreY}))
            << c.name;
    }
    Game::setViewport(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
}

// A cut-scene's script that glides the camera is held there until the camera point has arrived: on
// that frame it goes on with its next command (here one that widens the scroll range), not before;
// under a wait of its own kind the arrival lets nothing go.
TEST_F(SceneModesTest, ACutScenesScriptGoesOnOnceTheGlidingCameraHasArrived) {
    ScriptTrack track;
    track.keyframes = {{0, {scriptCommand(OP_GLIDE_CAMERA, {88, 102}), scriptCommand(OP_SET_SCROLL_LIMITS, {0, 960})}},
                       {50, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{12, {track}}})));
    struct Case {
        const char* name;
        int32_t cursorOff;
        int32_t waitKind;
        bool goesOn;  // on the frame the point arrives
    };
    const Case cases[] = {
        {"a cut-scene", 1, -1, true},
        {"a cut-scene waiting for an event", 1, WAIT_EVENT_10, false},
    };
    for (const Case& c : cases) {
        Game::resetScripts();
        Game::setCameraNow(400, 162);
        statics.scrollRight = 800;
        statics.glideSpeedY = 100;
        statics.hintWord = 0x101;  // the point glides; no cursor input
        statics.cursorOff = c.cursorOff;
        Game::runScript(12);
        Game::scriptTick();
        ASSERT_EQ(statics.cameraTargetY, 240) << c.name;
        ASSERT_EQ(statics.scrollRight, 800) << c.name << ": held at the glide";
        statics.scriptWaitKind = c.waitKind;
        int32_t frames = 0;
        while (statics.cameraY != 240 && frames < 60) {
            Game::updateSceneInput();
            Game::scriptTick();
            ++frames;
            if (statics.cameraY != 240) {
                ASSERT_EQ(statics.scrollRight, 800) << c.name << ": frame " << frames;
            }
        }
        ASSERT_EQ(statics.cameraY, 240) << c.name;
        EXPECT_EQ(statics.scrollRight, c.goesOn ? 1600 : 800) << c.name;
        statics.scriptWaitKind = -1;
        statics.cursorOff = 0;
    }
}

TEST_F(SceneModesTest, TheScanPickHandsTheFocusScriptToTheToolView) {
    // Scripts 12 and 13: the layer-3 hotspot's focus script is 12.
    ScriptTrack track;
    track.keyframes = {{50, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{12, {track}}, {13, {track}}})));
    struct Case {
        const char* name;
        int8_t ready, running, done;
        bool posted;     // event 3 queued and the script kept for the scan
        bool scriptRuns;
    };
    const Case cases[] = {
        {"a ready tool that has not scanned", 1, 0, 0, true, false},
        {"a scan under way", 1, 1, 0, false, false},
        {"a tool not ready", 0, 0, 0, false, true},
        {"a scan done with the tool ready", 1, 0, 1, false, false},
        {"a scan done, the tool not ready", 0, 0, 1, false, true},
    };
    statics.hintWord = 0x002;
    for (const Case& c : cases) {
        Game::resetScripts();
        statics.eventCount = 0;
        statics.scanScript = -1;
        statics.selectedActor = -1;
        statics.toolReady = c.ready;
        statics.scanRunning = c.running;
        statics.scanDone = c.done;
        statics.pickLayer = 3;
        pickAt(230, 220);
        ASSERT_EQ(statics.selectedActor, 3) << c.name;
        EXPECT_EQ(Game::findEvent(3) != -1, c.posted) << c.name;
        EXPECT_EQ(statics.scanScript, c.posted ? 12 : -1) << c.name;
        EXPECT_EQ(Game::isScriptRunning(Game::findScript(12)), c.scriptRuns) << c.name;
    }
}

TEST_F(SceneModesTest, InTheHubADoorIsLabelledWithTheOpenObjectsBehindIt) {
    // Level records 6..9 are the hub's doors 0, 3, 2 and 1, record 10 the hub itself: the left
    // hotspot has the id of record 6, the middle one that of record 7, the right one that of 10.
    // Record 8 has record 7's id too: a door is the first door record with the hotspot's id.
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.levelActors = slots;
    ObjectArray* records = newObjectArray(0, 11);
    (*slots)[0] = records;
    const int16_t recordIds[] = {kLeft.id, kMiddle.id, kMiddle.id, 99, kRight.id};
    for (int32_t record = 6; record <= 10; ++record) {
        CActor* actor = ActorRecord(1).with(ActorWord::id, recordIds[record - 6]).build();
        (*records)[record] = actor;
    }
    // Case objects 4..65 in state 0x204 behind doors 0 (two of them) and 3 (one); behind door 0 also
    // two that count not, with only a part of those bits.
    std::vector<int16_t> objects(static_cast<std::size_t>(kCaseObjectCount * kCaseObjectWords), 0);
    const std::vector<std::tuple<int32_t, int16_t, int16_t>> open = {
        {4, 0, 0x204}, {9, 0, 0x204}, {12, 3, 0x204}, {15, 0, 0x4}, {20, 0, 0x200}};
    ObjectArray* tables = newObjectArray(0, static_cast<int32_t>(open.size()));
    statics.references.flagTables = tables;
    for (int32_t o = 0; o < kCaseObjectCount; ++o) {
        objects[static_cast<std::size_t>(o * kCaseObjectWords + 1)] = -256;
    }
    for (std::size_t t = 0; t < open.size(); ++t) {
        const auto [object, door, state] = open[t];
        objects[static_cast<std::size_t>(object * kCaseObjectWords)] = state;
        objects[static_cast<std::size_t>(object * kCaseObjectWords + 1)] = static_cast<int16_t>(t << 8);
        ShortArray* table = shortArrayOf({0, 0, 0, 0, 0, 0, 0, 0, 0, door});
        (*statics.references.flagTables)[static_cast<int32_t>(t)] = table;
    }
    statics.references.caseObjects = shortArrayOf(objects);
    Game::loadTextPack(kHubTexts);
    statics.hintWord = 0x002;
    struct Case {
        const char* name;
        int32_t location;
        int32_t x;
        std::string label;  // empty: none
    };
    const Case cases[] = {
        {"door 0", LOCATION_SUB_HOST, 130, "Door: 2"},
        {"door 3", LOCATION_SUB_HOST, 430, "Door: 1"},
        {"the hub itself", LOCATION_SUB_HOST, 630, ""},
        {"a door elsewhere", 2, 130, ""},
        {"another hotspot of the hub: the open objects behind every door", LOCATION_SUB_HOST, -1, "Door: 3"},
    };
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        statics.references.hotspotLabel = nullptr;
        if (c.x == -1) {
            statics.pickLayer = 3;  // the scanned hotspot, in none of the door records
            pickAt(230, 220);
        } else {
            pickAt(c.x, 120);
        }
        String* label = statics.references.hotspotLabel;
        EXPECT_EQ(label == nullptr ? std::string() : std::string(String::toCString(label)), c.label) << c.name;
        pickAt(900, 300);  // off every hotspot, so that the next pick is a change
    }
    statics.pickLayer = 0;
}

TEST_F(SceneModesTest, TheHotspotFormShowsTheCursorsLookForWhatIsUnderIt) {
    // The cursor sprite: animation 0 a frame of 8 x 8, 2 one of 20 x 10, 13 one of 30 x 12, every
    // other animation the small frame.
    SpriteDefinition cursor;
    cursor.modules = {solidModule(8, 8, 1), solidModule(20, 10, 1), solidModule(30, 12, 1)};
    cursor.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    cursor.frames = {{1, 0}, {1, 1}, {1, 2}};
    cursor.steps = {{0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 1, 0, 0, 0}};
    for (int32_t animation = 0; animation < 20; ++animation) {
        cursor.animations.push_back({1, static_cast<int16_t>(animation == 2 ? 1 : animation == 13 ? 2 : 0)});
    }
    cursor.palettes = {{0, 0xFFFFFFFF}};
    ObjectArray* sprites = newObjectArray(0, 13);
    statics.references.uiSprites = sprites;
    Sprite* sprite = spriteOf(cursor);
    (*statics.references.uiSprites)[2] = sprite;
    Game::resetCursor();
    Game::showCursorIndicators();
    statics.hudButtonAction = -1;
    auto slot = [this](int32_t index) { return static_cast<int32_t>((*statics.references.cursorInstances)[index]); };
    struct Case {
        const char* name;
        int32_t hint;
        int32_t x;  // the camera point, at y 120
        bool shown;
        int32_t animation;
        int32_t width, height;  // of the highlight frame
        bool selectable = true;  // the hotspot picked, when the form is drawn
        int32_t hudAction = -1;
    };
    const Case cases[] = {
        {"over a hotspot", 0x402, 130, true, 2, 20, 10},
        {"over it still", 0x402, 140, true, 2, 20, 10},
        {"over a hotspot no longer selectable", 0x402, 130, true, 0, 8, 8, false},
        {"over nothing", 0x402, 300, true, 0, 8, 8},
        {"over nothing with a bar button's action waiting", 0x402, 300, true, 2, 20, 10, true, 3},
        {"over nothing again", 0x402, 300, true, 0, 8, 8},
        {"over a hotspot with its own bar text", 0x402, 430, true, 13, 30, 12},
        {"without the form", 0x002, 130, false, 13, 30, 12},
        {"over nothing after the own bar text's look", 0x402, 300, true, 0, 8, 8},
    };
    for (const Case& c : cases) {
        statics.hintWord = c.hint;
        statics.hudButtonAction = c.hudAction;
        pickAt(c.x, 120);
        CActor* picked = world::hotspotAt(statics.selectedActor);
        if (!c.selectable) {
            ASSERT_NE(picked, nullptr) << c.name;
            setRecordWord(picked, ActorWord::state, 0);
        }
        Game::updateSceneInput();
        if (!c.selectable) {
            setRecordWord(picked, ActorWord::state, ACTOR_SELECTABLE);
        }
        EXPECT_EQ(Game::isSpriteInstanceVisible(slot(0)), c.shown) << c.name;
        EXPECT_EQ(Game::isSpriteInstanceVisible(slot(1)), c.shown) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot(0)), c.animation) << c.name;
        if (c.shown) {
            EXPECT_EQ((std::vector<int32_t>{statics.cursorWidth, statics.cursorHeight}),
                      (std::vector<int32_t>{c.width, c.height}))
                << c.name;
        }
    }
    statics.hudButtonAction = -1;
}

TEST_F(SceneModesTest, TheFreeCursorMovesWithTheHeldArrowKeyAlongBothAxes) {
    statics.scrollRight = 1600;
    statics.sceneHeight = 648;
    statics.frameDelta = 100;
    struct Case {
        const char* name;
        int32_t key;
        int32_t dx, dy;  // the sign of the cursor point's move
    };
    const Case cases[] = {
        {"right", KEY_RIGHT, 1, 0},
        {"left", KEY_LEFT, -1, 0},
        {"down", KEY_DOWN, 0, 1},
        {"up", KEY_UP, 0, -1},
    };
    auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        Game::setCameraNow(800, 300);
        statics.hintWord = 0x002;
        statics.cameraSpeedX = 0;
        statics.cameraSpeedY = 0;
        const int32_t x = statics.cameraTargetX;
        const int32_t y = statics.cameraTargetY;
        for (int32_t frame = 0; frame < 3; ++frame) {
            statics.keysHeld = c.key;
            Game::updateSceneInput();
        }
        statics.keysHeld = 0;
        EXPECT_EQ(sign(statics.cameraTargetX - x), c.dx) << c.name;
        EXPECT_EQ(sign(statics.cameraTargetY - y), c.dy) << c.name;
    }
}

// The free cursor's keys: the arrows and the number keys around 5 (1, 3, 7 and 9 on both axes), each
// speeding it 0x300 x 12 / 1000 of a 1/256 pixel a millisecond (921 in a 100 ms frame) its way, up to
// 0xB00 across and 0xA00 down or up; 0 and 5 move nothing.
TEST_F(SceneModesTest, EachKeyOfTheFreeCursorSpeedsItItsWay) {
    statics.scrollRight = 1600;
    statics.sceneHeight = 800;
    statics.frameDelta = 100;
    struct Case {
        int32_t key;
        int32_t dx, dy;  // the directions it speeds the cursor
    };
    const Case cases[] = {
        {KEY_RIGHT, 1, 0}, {KEY_LEFT, -1, 0}, {KEY_DOWN, 0, 1}, {KEY_UP, 0, -1},
        {1 << 0, 0, 0},    {1 << 1, -1, -1}, {1 << 2, 0, -1},   {1 << 3, 1, -1},  {1 << 4, -1, 0},
        {1 << 5, 0, 0},    {1 << 6, 1, 0},   {1 << 7, -1, 1},   {1 << 8, 0, 1},   {1 << 9, 1, 1},
    };
    for (const Case& c : cases) {
        Game::setCameraNow(800, 400);
        statics.hintWord = 0x002;
        statics.keysHeld = c.key;
        Game::updateSceneInput();
        EXPECT_EQ((std::vector<int32_t>{statics.cameraSpeedX, statics.cameraSpeedY}),
                  (std::vector<int32_t>{921 * c.dx, 921 * c.dy}))
            << std::hex << c.key;
        // 921 / 256 pixels: 3 right or down, 4 left or up (the shift rounds down).
        EXPECT_EQ((std::vector<int32_t>{statics.cameraTargetX - 800, statics.cameraTargetY - 400}),
                  (std::vector<int32_t>{c.dx > 0 ? 3 : c.dx < 0 ? -4 : 0, c.dy > 0 ? 3 : c.dy < 0 ? -4 : 0}))
            << std::hex << c.key;
    }
    // Held on, the speed stops at its most.
    struct Held {
        int32_t key;
        int32_t speedX, speedY;
    };
    const Held helds[] = {{KEY_RIGHT, 0xB00, 0}, {KEY_LEFT, -0xB00, 0}, {KEY_DOWN, 0, 0xA00}, {KEY_UP, 0, -0xA00}};
    for (const Held& held : helds) {
        Game::setCameraNow(800, 400);
        statics.hintWord = 0x002;
        for (int32_t frame = 0; frame < 5; ++frame) {
            statics.keysHeld = held.key;
            Game::updateSceneInput();
        }
        EXPECT_EQ((std::vector<int32_t>{statics.cameraSpeedX, statics.cameraSpeedY}),
                  (std::vector<int32_t>{held.speedX, held.speedY}))
            << std::hex << held.key;
    }
    statics.keysHeld = 0;
    statics.frameDelta = kFrameCapMilliseconds;
}

// The gliding view follows the camera point on each axis at its own speed (240 and 216 pixels a
// second: 2027 and 1824 / 256 pixels a 33 ms frame), never past it. In the cursor modes where the
// stylus does not take the cursor, a stylus held on the scene leaves the glide alone: a camera that a
// script moves, or the arrows of modes 6 and 7 carry, is followed whatever the stylus does.
TEST_F(SceneModesTest, TheGlidingViewFollowsTheCameraPointOnBothAxes) {
    statics.scrollRight = 1600;
    statics.sceneHeight = 648;
    struct Case {
        const char* name;
        int32_t mode;  // the cursor mode
        int32_t targetX, targetY;
        bool stylusHeld;  // on the scene between the side strips, clear of the arrows of modes 6 and 7
        int32_t cursorOff;
        std::vector<int32_t> afterOneFrame;
        std::vector<int32_t> atRest;
    };
    const Case cases[] = {
        {"right and down", 1, 1100, 400, false, 0, {807, 307}, {1100, 400}},
        {"left and up", 1, 500, 200, false, 0, {792, 292}, {500, 200}},
        {"only across", 1, 1100, 300, false, 0, {807, 300}, {1100, 300}},
        {"only down", 1, 800, 400, false, 0, {800, 307}, {800, 400}},
        {"a fixed cursor under a held stylus", 1, 1100, 400, true, 0, {807, 307}, {1100, 400}},
        {"a fixed cursor in a cut-scene under a held stylus", 1, 1100, 400, true, 1, {807, 307}, {1100, 400}},
        {"hotspot stepping under a held stylus", 3, 1100, 400, true, 0, {807, 307}, {1100, 400}},
        {"hotspot stepping in a cut-scene under a held stylus", 3, 500, 200, true, 1, {792, 292}, {500, 200}},
        {"the horizontal arrows under a held stylus", 6, 1100, 400, true, 0, {807, 307}, {1100, 400}},
        {"the vertical arrows under a held stylus", 7, 1100, 400, true, 0, {807, 307}, {1100, 400}},
    };
    for (const Case& c : cases) {
        Game::setCameraNow(800, 300);
        statics.hintWord = 0x040 | c.mode | HINT_CURSOR_HIDDEN;  // the point jumps to its target
        statics.cursorOff = c.cursorOff;
        statics.cameraTargetX = c.targetX;
        statics.cameraTargetY = c.targetY;
        if (c.stylusHeld) {
            stylusAt(600, 100, POINTER_PRESSED);
        }
        Game::updateSceneInput();
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), c.afterOneFrame) << c.name;
        for (int32_t frame = 0; frame < 60; ++frame) {
            Game::updateSceneInput();
        }
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), c.atRest) << c.name;
        Game::resetPointer();
        statics.cursorOff = 0;
    }
}

// With the free cursor the stylus takes the cursor, and a stylus held on the scene between the side
// strips holds the gliding view still, so that the place it picked stays under it. Held in a strip
// (64 pixels wide at each side of the view) the cursor goes there and the view glides after it to the
// scene's end; above the scene the stylus leaves the cursor, and the view glides to the cursor's
// target. A cut-scene's camera is followed whatever the stylus does.
TEST_F(SceneModesTest, WithTheFreeCursorAStylusHeldBetweenTheStripsHoldsTheGlidingView) {
    statics.scrollRight = 1600;
    statics.sceneHeight = 648;
    struct Case {
        const char* name;
        int32_t stylusX, stylusY;  // on the screen; y 226 is the view centre's height
        std::vector<int32_t> afterOneFrame;
        std::vector<int32_t> atRest;
        int32_t viewX = 0;  // where the view starts on the screen
        int32_t cursorOff = 0;
    };
    const Case cases[] = {
        {"held in the middle", 400, 226, {800, 300}, {800, 300}},
        {"held right of the middle", 600, 226, {800, 300}, {800, 300}},
        {"held low in the scene", 400, 380, {800, 300}, {800, 300}},
        {"held just right of the left strip", 64, 226, {800, 300}, {800, 300}},
        {"held just left of the right strip", 735, 226, {800, 300}, {800, 300}},
        {"held just right of the strip of a view 40 across", 104, 226, {800, 300}, {800, 300}, 40},
        {"held in the left strip", 63, 226, {792, 300}, {400, 300}},
        {"held in the right strip", 736, 226, {807, 300}, {1200, 300}},
        {"held in the left strip of a view 40 across", 103, 226, {792, 300}, {400, 300}, 40},
        {"held above the scene", 400, 40, {807, 307}, {1100, 400}},
        {"held in a cut-scene", 600, 226, {807, 300}, {1200, 300}, 0, 1},
    };
    for (const Case& c : cases) {
        statics.viewX = c.viewX;
        Game::setCameraNow(800, 300);
        statics.hintWord = 0x042 | HINT_CURSOR_HIDDEN;  // the point jumps to its target
        statics.cursorOff = c.cursorOff;
        statics.cameraTargetX = 1100;
        statics.cameraTargetY = 400;
        stylusAt(c.stylusX, c.stylusY, POINTER_PRESSED);
        Game::updateSceneInput();
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), c.afterOneFrame) << c.name;
        for (int32_t frame = 0; frame < 60; ++frame) {
            Game::updateSceneInput();
        }
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), c.atRest) << c.name;
        Game::resetPointer();
        Game::clearTapState();  // the hold's pulls end with it
        statics.cursorOff = 0;
    }
    statics.viewX = 0;
}

// Following at once, the view centres on the camera point in the same frame, on both axes.
TEST_F(SceneModesTest, TheViewFollowingAtOnceCentresOnTheCameraPoint) {
    statics.scrollRight = 1600;
    statics.sceneHeight = 648;
    const std::vector<std::vector<int32_t>> targets = {{1100, 400}, {500, 200}, {700, 350}};
    for (const std::vector<int32_t>& target : targets) {
        Game::setCameraNow(800, 300);
        statics.hintWord = 0x021 | HINT_CURSOR_HIDDEN;  // the point jumps to its target
        statics.cameraTargetX = target[0];
        statics.cameraTargetY = target[1];
        Game::updateSceneInput();
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), target);
    }
    // A view narrower than 400 and lower than 150, with the cursor moving: centred, not pushed on.
    Game::setViewport(0, 64, 300, 100);
    Game::setCameraNow(800, 300);
    statics.hintWord = 0x021 | HINT_CURSOR_HIDDEN;
    statics.cameraTargetX = 1100;
    statics.cameraTargetY = 150;
    statics.cameraSpeedX = 0x500;
    statics.cameraSpeedY = 0x300;
    Game::updateSceneInput();
    EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), (std::vector<int32_t>{1100, 150}));
}

// Each scene frame with the cursor shown checks the camera point against the bottom bar: a point
// moved onto the bar enters it (the bar's hint, the point lifted by 49); with the cursor hidden the
// bar is left alone.
TEST_F(SceneModesTest, ASceneFrameTakesTheCameraPointOntoTheBarUnlessTheCursorIsHidden) {
    struct Case {
        const char* name;
        int32_t hidden;
        bool onBar;
        int32_t cameraY;
    };
    const Case cases[] = {
        {"the cursor shown", 0, true, 330 - 49},
        {"the cursor hidden", HINT_CURSOR_HIDDEN, false, 330},
    };
    for (const Case& c : cases) {
        Game::setCameraNow(400, 162);
        statics.hintWord = 0x001 | c.hidden;
        Game::setCamera(400, 330);  // on the screen at y 394: on the bar
        Game::updateSceneInput();
        EXPECT_EQ((statics.hintWord & kHintValueBits) == HINT_ON_BAR, c.onBar) << c.name;
        EXPECT_EQ(statics.cameraY, c.cameraY) << c.name;
    }
}

// In the grid mode the arrow keys step the selection over a board of hotspots (here 2 x 2 in table
// order), wrapping round, and aim the camera at the hotspot stepped to; with nothing selected they do
// nothing.
TEST_F(SceneModesTest, GridSteppingSelectsAndAimsAtTheHotspotSteppedTo) {
    statics.boardWidth = 2;
    statics.boardHeight = 2;
    statics.hintWord = 0x004;
    struct Case {
        const char* name;
        int32_t from;
        int32_t keys;
        int32_t to;
        int32_t targetX, targetY;  // the middle of the hotspot stepped to
    };
    const Case cases[] = {
        {"right", 0, KEY_RIGHT, 1, 430, 120},
        {"right off the row wraps", 1, KEY_RIGHT, 0, 130, 120},
        {"left off the row wraps", 0, KEY_LEFT, 1, 430, 120},
        {"down", 0, KEY_DOWN, 2, 630, 120},
        {"up off the top wraps", 1, KEY_UP, 3, 230, 220},
        {"nothing selected: the point stays", -1, KEY_RIGHT, -1, 300, 200},
        {"no key", 1, 0, 1, 300, 200},
    };
    for (const Case& c : cases) {
        Game::setCameraNow(300, 200);
        statics.selectedActor = c.from;
        statics.keysPressed = c.keys;
        Game::updateSceneInput();
        statics.keysPressed = 0;
        EXPECT_EQ(statics.selectedActor, c.to) << c.name;
        EXPECT_EQ((std::vector<int32_t>{statics.cameraTargetX, statics.cameraTargetY}),
                  (std::vector<int32_t>{c.targetX, c.targetY}))
            << c.name;
    }
}

// The clamped placement keeps the camera point inside the part of the view the tool view allows: its
// mode 4 a band of rows, its mode 3 the tool's rectangle inside the view (and a tap on its select
// area presses select), and elsewhere the scene less the cursor, 64 short of the view's bottom.
TEST_F(SceneModesTest, TheClampedPlacementKeepsThePointWhereTheToolViewAllows) {
    statics.scrollRight = 1600;
    struct Case {
        const char* name;
        int32_t toolMode;
        int32_t targetX, targetY;
        int32_t x, y;
        int32_t viewX = 0;
    };
    const Case cases[] = {
        {"elsewhere: below the view's bottom less 64", 0, 500, 380, 500, 324 - 10},
        {"mode 3: left of a view 60 across", 3, 10, 200, 60, 200, 60},
        {"mode 3: right of the tool's room in that view", 3, 900, 200, 60 + 871 - 40, 200, 60},
        {"elsewhere: above the view", 0, 500, -30, 500, 0},
        {"elsewhere: inside", 0, 500, 200, 500, 200},
        {"mode 4: above its rows", 4, 500, 10, 500, 35},
        {"mode 4: below them", 4, 500, 380, 500, 295},
        {"mode 4: across, only the scene's limit", 4, 1700, 200, 1600 - 20, 200},
        {"mode 3: right of the tool's room", 3, 900, 200, 871 - 40, 200},
        {"mode 3: above it", 3, 500, 10, 500, 64 + 100 - 79},
        {"mode 3: below it", 3, 500, 380, 500, 64 - 100 + 324 - 14},
        {"mode 3: inside", 3, 500, 200, 500, 200},
    };
    for (const Case& c : cases) {
        Game::setCameraNow(800, 162);
        statics.cursorWidth = 40;
        statics.cursorHeight = 10;
        statics.toolCursorWidth = 40;
        statics.toolCursorHeight = 200;
        statics.toolViewMode = c.toolMode;
        statics.viewX = c.viewX;
        statics.hintWord = 0x201 | HINT_CURSOR_HIDDEN;
        statics.cameraTargetX = c.targetX;
        statics.cameraTargetY = c.targetY;
        Game::updateSceneInput();
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{c.x, c.y}))
            << c.name;
    }
    statics.viewX = 0;
    // A scene that does not scroll across (both limits at 400) is narrower than the cursor: a target
    // right of the left limit plus half the cursor rests there, one left of it at the right limit less
    // half the cursor.
    const int32_t narrow[][2] = {{500, 400 + 20}, {300, 400 - 20}};
    for (const auto& n : narrow) {
        statics.scrollLeft = 400;
        statics.scrollRight = 400;
        Game::setCameraNow(400, 162);
        statics.cursorWidth = 40;
        statics.cursorHeight = 10;
        statics.toolViewMode = 0;
        statics.hintWord = 0x201 | HINT_CURSOR_HIDDEN;
        statics.cameraTargetX = n[0];
        statics.cameraTargetY = 200;
        Game::updateSceneInput();
        EXPECT_EQ(statics.cameraX, n[1]) << "target " << n[0];
    }
    statics.scrollLeft = 0;
    statics.scrollRight = 1600;
    // Mode 3's select area, 291 x 177 at (256, 127) on the screen, takes a tap on its edges as select.
    struct Tap {
        int32_t toolMode;
        int32_t x, y;
        bool select;
    };
    const Tap taps[] = {{3, 256, 127, true}, {3, 547, 304, true}, {3, 255, 150, false},
                        {3, 400, 305, false}, {0, 300, 150, false}};
    for (const Tap& tap : taps) {
        statics.toolViewMode = tap.toolMode;
        statics.pendingPressed = 0;
        stylusAt(tap.x, tap.y, POINTER_RELEASED);
        Game::updateSceneInput();
        EXPECT_EQ((statics.pendingPressed & KEY_SELECT) != 0, tap.select) << tap.toolMode << " " << tap.x << "," << tap.y;
        Game::resetPointer();
    }
    statics.toolViewMode = 0;
}

// Stopping a bar button's animation ends its sprite instance (even one held on its last step), stops
// its blinking (its flag and its entry in the blink list) and its animating flag, and leaves the
// other button alone.
TEST_F(SceneModesTest, StoppingABarButtonsAnimationStopsOnlyThatButton) {
    Sprite* sprite = spriteOf(blockSprite(4, 1, {kRed}));
    struct Case {
        const char* name;
        void (*stop)();
        int16_t GameStatics::*instance;
        int32_t blink, animating;            // its elements
        int32_t otherBlink, otherAnimating;  // the other button's
        int32_t endMode;                     // the instance's: running, or held on its last step
    };
    const Case cases[] = {
        {"left", &Game::stopLeftButtonAnim, &GameStatics::leftButtonInstance, GUI_BAR_LEFT_BUTTON,
         GUI_BAR_LEFT_BUTTON_FRAME, GUI_BAR_RIGHT_BUTTON, GUI_BAR_RIGHT_BUTTON_FRAME, END_LOOP},
        {"right", &Game::stopRightButtonAnim, &GameStatics::rightButtonInstance, GUI_BAR_RIGHT_BUTTON,
         GUI_BAR_RIGHT_BUTTON_FRAME, GUI_BAR_LEFT_BUTTON, GUI_BAR_LEFT_BUTTON_FRAME, END_LOOP},
        {"left, held", &Game::stopLeftButtonAnim, &GameStatics::leftButtonInstance, GUI_BAR_LEFT_BUTTON,
         GUI_BAR_LEFT_BUTTON_FRAME, GUI_BAR_RIGHT_BUTTON, GUI_BAR_RIGHT_BUTTON_FRAME, END_HOLD},
        {"right, held", &Game::stopRightButtonAnim, &GameStatics::rightButtonInstance, GUI_BAR_RIGHT_BUTTON,
         GUI_BAR_RIGHT_BUTTON_FRAME, GUI_BAR_LEFT_BUTTON, GUI_BAR_LEFT_BUTTON_FRAME, END_HOLD},
    };
    for (const Case& c : cases) {
        const int32_t slot = Game::newSpriteInstance(sprite, 0, 10, 10, 0, 0, c.endMode, false, false, -1, -1, 0, 0);
        ASSERT_GE(slot, 0);
        for (int32_t tick = 0; tick < 4; ++tick) {
            Game::updateSpriteInstances(-1);
        }
        ASSERT_EQ((*statics.references.spriteInstanceFlags)[slot] & INSTANCE_HELD,
                  c.endMode == END_HOLD ? INSTANCE_HELD : 0)
            << c.name;
        statics.*c.instance = static_cast<int16_t>(slot);
        for (int32_t element : {c.blink, c.otherBlink}) {
            Game::setElementFlags(GUI_LAYER_BAR, element, GUI_BLINK, 0);
        }
        for (int32_t element : {c.animating, c.otherAnimating}) {
            Game::setElementFlags(GUI_LAYER_BAR, element, GUI_ANIMATING, 0);
        }
        ShortArray* layers = statics.references.blinkListLayers;
        ShortArray* elements = statics.references.blinkListElements;
        (*layers)[2] = (*layers)[3] = GUI_LAYER_BAR;
        (*elements)[2] = static_cast<int16_t>(c.otherBlink);
        (*elements)[3] = static_cast<int16_t>(c.blink);
        c.stop();
        EXPECT_EQ(statics.*c.instance, -1) << c.name;
        Game::updateSpriteInstances(-1);
        Game::updateSpriteInstances(-1);
        EXPECT_NE(Game::getSpriteInstanceSprite(slot), sprite) << c.name << ": the instance ended";
        EXPECT_FALSE(Game::testElementFlags(GUI_LAYER_BAR, c.blink, GUI_BLINK)) << c.name;
        EXPECT_FALSE(Game::testElementFlags(GUI_LAYER_BAR, c.animating, GUI_ANIMATING)) << c.name;
        EXPECT_TRUE(Game::testElementFlags(GUI_LAYER_BAR, c.otherBlink, GUI_BLINK)) << c.name;
        EXPECT_TRUE(Game::testElementFlags(GUI_LAYER_BAR, c.otherAnimating, GUI_ANIMATING)) << c.name;
        EXPECT_EQ((std::vector<int32_t>{(*layers)[2], (*elements)[2], (*layers)[3], (*elements)[3]}),
                  (std::vector<int32_t>{GUI_LAYER_BAR, c.otherBlink, -1, -1}))
            << c.name;
        (*layers)[2] = (*elements)[2] = -1;
        Game::clearElementFlags(GUI_LAYER_BAR, c.otherBlink, GUI_BLINK);
        Game::clearElementFlags(GUI_LAYER_BAR, c.otherAnimating, GUI_ANIMATING);
    }
}

// In the vertical mode an arrow held (the synthetic key hold) presses its key again each frame while
// the stylus is off the zones.
TEST_F(SceneModesTest, TheVerticalModeRepeatsTheHeldArrow) {
    struct Case {
        int32_t holdCode;
        int32_t pressed;
    };
    const Case cases[] = {{20, KEY_DOWN}, {19, KEY_UP}, {-1, 0}};
    for (const Case& c : cases) {
        Game::resetPointer();
        statics.hintWord = 0x007;
        statics.keyHoldCode = c.holdCode;
        statics.pendingPressed = 0;
        Game::updateSceneInput();
        EXPECT_EQ(statics.pendingPressed & (KEY_DOWN | KEY_UP), c.pressed) << c.holdCode;
    }
    statics.keyHoldCode = -1;
}

}  // namespace
