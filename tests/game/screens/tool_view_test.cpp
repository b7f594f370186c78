// The tool view: the parameter's mode with its cursor, layers and interaction mode; the rectangle it
// sweeps inside an open focus view (its corner and size rules) and the focused actors it paints
// there; the leave rules with the lens leaving the screen below it; the zoom's hold; the scanner's
// two lines and the script they run; the reach that only grows and the part it reveals; each tool's
// cursor sprite, looks, bounds and sound; the events dropped on entry; the scanner's band and the
// paint's overlay and bar buttons.
//
// The camera is put where the scene input would have moved it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/events.h"
#include "game/frame.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/sounds_heard.h"
#include "tests/support/java_values.h"

namespace {

// The softkeys of the tables run no action (-1): the screens here are left by the softkeys.
void withoutSoftkeyActions(GuiTables& tables) {
    for (std::size_t entry = 1; entry < tables.softkeyTable.size(); entry += 3) {
        tables.softkeyTable[entry] = -1;
    }
}

constexpr int32_t kBaseState = STATE_UNHANDLED_9;  // a state without a handler lies below
constexpr int32_t kCursorEntry = 60;
constexpr int32_t kFocusLayer = 5;
// The actor-table rows of the objects' and hotspots' types.
constexpr int32_t kObjectType = 11;
constexpr int32_t kHotspotType = 10;

class ToolViewTest : public DrawingTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack.resize(kCursorEntry + 1, buildTextPack({}));
        // Fifteen animations of one step: animations 1 and 5 show a 30 x 40 frame, 12 and 14 a
        // 40 x 15 one, the others 20 x 10.
        SpriteDefinition cursor;
        cursor.modules = {{20, 10, std::vector<uint8_t>(200, 1), std::nullopt},
                          {30, 40, std::vector<uint8_t>(1200, 1), std::nullopt},
                          {40, 15, std::vector<uint8_t>(600, 1), std::nullopt}};
        cursor.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
        cursor.frames = {{1, 0}, {1, 1}, {1, 2}};
        for (int16_t animation = 0; animation < 15; ++animation) {
            const int32_t frame = animation == 1 || animation == 5 ? 1 : (animation == 12 || animation == 14 ? 2 : 0);
            cursor.steps.push_back({static_cast<uint8_t>(frame), 1, 0, 0, 0});
            cursor.animations.push_back({1, animation});
        }
        cursor.palettes = {{0, 0xFFFFFFFF}};
        pack[kCursorEntry] = buildSprite(cursor);
        return packs;
    }
    void SetUp() override {
        DrawingTest::SetUp();
        GuiTables tables = guiTables();
        tables.layers[GUI_LAYER_BAR] = guiLayerShorts(std::vector<GuiElementDefinition>(8));
        withoutSoftkeyActions(tables);
        serve(tables);
        Game::loadGuiTables();
        m_cursor = Game::loadSprite(kCursorEntry, 0, false, true);
        for (int32_t entry = 6; entry <= 9; ++entry) {
            (*statics.references.uiSprites)[entry] = m_cursor;
        }
        statics.sceneWidth = 1600;
        statics.sceneHeight = 324;
        Game::setViewport(0, 64, 800, 324);
        statics.viewCentreX = 400;
        statics.viewCentreY = 162;
        Game::switchState(kBaseState, true);
        takeDebugOutput();
    }

    // The tool as a script names it (a ToolKind, or any other number for a scanner).
    void openTool(int32_t tool) {
        states::writeToolViewParams({.tool = tool});
        Game::pushState(STATE_TOOL_VIEW);
    }
    void update(int32_t keys = 0) {
        statics.keysPressed = keys;
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        statics.keysPressed = 0;
    }
    // An actor of the current scene slot's level table (and, for hotspots, of the hotspot table).
    CActor* addActor(ObjectArray*& tables, int32_t kind, const ActorRecord& record) {
        if (tables == nullptr) {
            ObjectArray* slots = newObjectArray(0, 4);
            tables = slots;
        }
        auto* old = static_cast<ObjectArray*>((*tables)[0]);
        const int32_t count = old != nullptr ? old->length : 0;
        ObjectArray* grown = newObjectArray(0, count + 1);
        old = static_cast<ObjectArray*>((*tables)[0]);
        for (int32_t i = 0; i < count; ++i) {
            (*grown)[i] = (*old)[i];
        }
        (*tables)[0] = grown;
        CActor* actor = record.build();
        (*static_cast<ObjectArray*>((*tables)[0]))[count] = actor;
        actor->kind = static_cast<int8_t>(kind);
        actor->index = count;
        actor->sprite = m_cursor;
        return actor;
    }
    // Scripts of the ids given that run for a good while once started.
    static void loadLongScripts(const std::vector<uint16_t>& ids) {
        ScriptTrack track;
        track.keyframes = {{0, {}}, {1000, {}}};
        std::vector<ScriptDefinition> scripts;
        for (uint16_t id : ids) {
            scripts.push_back({id, {track}});
        }
        Game::loadScripts(byteArrayOf(buildScripts(scripts)));
    }
    std::vector<int32_t> view() const {
        return {statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight};
    }
    // The look (animation) the tool's cursor shows: each look is a new sprite instance in slot 0.
    static int32_t cursorLook() { return Game::getSpriteInstanceAnim((*statics.references.cursorInstances)[0]); }
    // The arrow key held for a frame, which moves the camera.
    void moveCamera() {
        statics.frameDelta = 33;
        statics.keysHeld = KEY_RIGHT;
        update();
        statics.keysHeld = 0;
    }

    Sprite* m_cursor = nullptr;
};

TEST_F(ToolViewTest, TheParameterChoosesTheTool) {
    struct Case {
        int32_t parameter;
        int32_t mode;
        int32_t layer;
        int32_t hint;
        int32_t ready;
        int32_t cameraX, cameraY;  // where entering puts the tool: the view's left at 0, its top at 64
        int32_t width, height;     // its first animation's frame: the stripes' (5) is 30 x 40
    };
    const Case cases[] = {
        {1, 1, 1, 0x662, 0, 10, 0, 20, 10},  {6, 2, 2, 0x666, 0, 15, 0, 30, 40}, {10, 3, 13, 0x662, 1, 390, 157, 20, 10},
        {7, 4, 3, 0x667, 0, 0, 18, 20, 10}, {0, 4, 3, 0x667, 0, 0, 18, 20, 10},
    };
    for (const Case& c : cases) {
        const std::string name = "parameter " + std::to_string(c.parameter);
        statics.pickLayer = 4;
        statics.hintWord = 0x2001 | HINT_CURSOR_HIDDEN;  // activating shows the cursor
        statics.scrollLeft = 0;  // the scene below lets the camera go anywhere across it
        statics.scrollRight = 1600;
        for (int32_t element : {GUI_BAR_LEFT_BUTTON, GUI_BAR_RIGHT_BUTTON, GUI_BAR_CENTRE_FRAME}) {
            Game::showElement(GUI_LAYER_BAR, element);
        }
        statics.leftBarButtonShown = 1;
        statics.rightBarButtonShown = 1;
        openTool(c.parameter);
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{c.cameraX, c.cameraY}))
            << name;
        update();
        EXPECT_EQ(statics.toolViewMode, c.mode) << name;
        EXPECT_EQ(statics.references.toolCursorSprite, m_cursor) << name;
        EXPECT_EQ(statics.pickLayer, c.layer) << name;
        EXPECT_EQ(statics.paintLayer, c.layer) << name;
        EXPECT_EQ(statics.previousPickLayer, 4) << name;
        EXPECT_EQ(statics.hintWord & 0xF000, 0x2000) << name << ": the flags stay, the cursor shown";
        EXPECT_EQ(statics.hintWord & 0xFFF, c.hint) << name;
        EXPECT_EQ(statics.toolReady, c.ready) << name;
        EXPECT_EQ(statics.toolCursorWidth, c.width) << name;
        EXPECT_EQ(statics.toolCursorHeight, c.height) << name;
        EXPECT_EQ((std::vector<bool>{Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON),
                                     Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON),
                                     Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME)}),
                  std::vector<bool>(3, false))
            << name << ": the bar's buttons and centre frame go";
        EXPECT_EQ(statics.rightSoftkey, 3) << name;
        EXPECT_EQ(statics.leftSoftkey, 0) << name;
        // A screen over the tool gives the hint back to the one the tool found; on top again, the
        // tool's own is back.
        Game::pushState(kBaseState);
        EXPECT_EQ(statics.hintWord & 0xFFF, 0x001) << name << ": covered";
        Game::showElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);  // as the screen over it may show it
        Game::popState();
        update();
        EXPECT_EQ(statics.hintWord & 0xFFF, c.hint) << name << ": on top again";
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME)) << name << ": on top again";
        Game::popState();
        EXPECT_EQ(statics.toolViewMode, 0) << name;
        EXPECT_EQ(statics.pickLayer, 0) << name;
        EXPECT_EQ((std::vector<int32_t>{statics.scrollLeft, statics.scrollRight}), (std::vector<int32_t>{0, -1}))
            << name << ": the bounds left for the screen below to set";
        EXPECT_EQ(statics.references.toolCursorSprite, nullptr) << name;
        EXPECT_EQ((std::vector<int32_t>{statics.toolCursorWidth, statics.toolCursorHeight}), (std::vector<int32_t>{0, 0}))
            << name << ": the scene's cursor has no tool size";
        EXPECT_EQ(std::vector<int32_t>(statics.sceneViewport, statics.sceneViewport + 4),
                  (std::vector<int32_t>{0, 64, 800, 324}))
            << name << ": the scene is painted over its whole band again";
    }
}

// Entering hides the bar's centre frame and nothing of another layer (here the timer's element 10).
TEST_F(ToolViewTest, EnteringHidesTheBarsCentreFrameAlone) {
    setLayer(GUI_LAYER_TIMER, std::vector<GuiElementDefinition>(11));
    Game::showElement(GUI_LAYER_TIMER, 10);
    Game::showElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
    openTool(1);
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME));
    EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_TIMER, 10));
}

TEST_F(ToolViewTest, InAFocusViewTheToolSweepsTheFocusRectangle) {
    statics.focusLayer = kFocusLayer;
    // Two selectable objects: animation 0 (20 x 10) at (100, 50) and animation 1 (30 x 40) at
    // (80, 70); the smallest corner and the largest size do not cover the first one's right edge.
    auto object = [](int32_t id, int32_t x, int32_t y, int32_t animation, int32_t state, int32_t layer) {
        return ActorRecord()
            .with(ActorWord::type, kObjectType)
            .with(ActorWord::id, id)
            .with(ActorWord::x, x)
            .with(ActorWord::y, y)
            .with(ActorWord::animation, animation)
            .with(ActorWord::state, state)
            .with(ObjectWord::layer, layer);
    };
    addActor(statics.references.levelActors, ACTOR_OBJECT, object(1, 100, 50, 0, ACTOR_SELECTABLE, kFocusLayer));
    addActor(statics.references.levelActors, ACTOR_OBJECT, object(2, 80, 70, 1, ACTOR_SELECTABLE, kFocusLayer));
    addActor(statics.references.levelActors, ACTOR_OBJECT, object(3, 0, 0, 1, 0, kFocusLayer));
    addActor(statics.references.levelActors, ACTOR_OBJECT, object(4, 0, 0, 1, ACTOR_SELECTABLE, 9));
    openTool(6);
    EXPECT_EQ(view(), (std::vector<int32_t>{80, 50 + 64, 30, 40}));
    EXPECT_EQ(statics.viewClip[2], 30);
    Game::popState();

    Game::setViewport(0, 64, 800, 324);
    openTool(7);
    EXPECT_EQ(view(), (std::vector<int32_t>{80, 50 + 64 - 20, 30, 80})) << "the scanner's view is taller";
    Game::popState();

    // A focused hotspot sweeps the rectangle of the hotspot it is linked to.
    CActor* focused = addActor(statics.references.hotspotActors, ACTOR_HOTSPOT,
                               ActorRecord(5).with(ActorWord::type, kHotspotType).with(ActorWord::id, 5));
    addActor(statics.references.hotspotActors, ACTOR_HOTSPOT,
             ActorRecord(5)
                 .with(ActorWord::type, kHotspotType)
                 .with(ActorWord::id, 6)
                 .with(ActorWord::x, 300)
                 .with(ActorWord::y, 20)
                 .with(HotspotWord::width, 50)
                 .with(HotspotWord::height, 60));
    focused->linkIndex = 1;
    statics.focusedHotspot = 0;
    openTool(10);
    EXPECT_EQ(view(), (std::vector<int32_t>{300, 84, 50, 60}));
    EXPECT_EQ(focused->highlight & 2, 2);
    Game::popState();
    EXPECT_EQ(focused->highlight & 2, 0);

    // A linked hotspot whose record stops before its height word sweeps a rectangle of no height.
    addActor(statics.references.hotspotActors, ACTOR_HOTSPOT,
             ActorRecord(4)
                 .with(ActorWord::type, kHotspotType)
                 .with(ActorWord::id, 7)
                 .with(ActorWord::x, 300)
                 .with(ActorWord::y, 20)
                 .with(HotspotWord::width, 50));
    focused->linkIndex = 2;
    openTool(10);
    EXPECT_EQ(view(), (std::vector<int32_t>{300, 84, 50, 0}));
    Game::popState();

    // A focused hotspot linked to the scene's first hotspot (index 0) sweeps that one's rectangle.
    setRecordWord(focused, ActorWord::x, 10);
    setRecordWord(focused, ActorWord::y, 30);
    setRecordWord(focused, HotspotWord::width, 70);
    setRecordWord(focused, HotspotWord::height, 80);
    world::hotspotAt(1)->linkIndex = 0;
    statics.focusedHotspot = 1;
    Game::setViewport(0, 64, 800, 324);
    openTool(10);
    EXPECT_EQ(view(), (std::vector<int32_t>{10, 94, 70, 80}));
    Game::popState();
    statics.focusedHotspot = 0;

    focused->linkIndex = -1;
    Game::setViewport(0, 64, 800, 324);
    openTool(1);
    EXPECT_EQ(view(), (std::vector<int32_t>{0, 64, 800, 324})) << "no rectangle found, the view stays";
    Game::popState();

    // A focused hotspot that is not in the scene's table gives no rectangle either.
    statics.focusedHotspot = 7;
    openTool(1);
    EXPECT_EQ(view(), (std::vector<int32_t>{0, 64, 800, 324})) << "no focused hotspot, the view stays";
}

// The rectangle the tool sweeps in a focus view: the smallest x and y of the selectable objects'
// corners, the largest width and height of their frames, whichever object comes first.
TEST_F(ToolViewTest, TheFocusRectangleTakesTheSmallestCornerAndTheLargestSize) {
    struct Placed {
        int32_t x, y, animation;  // animation 0: 20 x 10, 1: 30 x 40, 14: 40 x 15
    };
    struct Case {
        const char* name;
        Placed first, second;
        std::vector<int32_t> view;
    };
    const Case cases[] = {
        {"left and high apart", {200, 10, 0}, {150, 90, 1}, {150, 10 + 64, 30, 40}},
        {"the same, the other way round", {150, 90, 1}, {200, 10, 0}, {150, 10 + 64, 30, 40}},
        {"one left and high of the other", {120, 5, 1}, {300, 200, 0}, {120, 5 + 64, 30, 40}},
        {"the same, the other way round", {300, 200, 0}, {120, 5, 1}, {120, 5 + 64, 30, 40}},
        {"one wider, the other taller", {100, 50, 14}, {100, 50, 1}, {100, 50 + 64, 40, 40}},
        {"the same, the other way round", {100, 50, 1}, {100, 50, 14}, {100, 50 + 64, 40, 40}},
    };
    statics.focusLayer = kFocusLayer;
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        Game::setViewport(0, 64, 800, 324);
        statics.references.levelActors = nullptr;
        int32_t id = 1;
        for (const Placed& placed : {c.first, c.second}) {
            addActor(statics.references.levelActors, ACTOR_OBJECT,
                     ActorRecord()
                         .with(ActorWord::type, kObjectType)
                         .with(ActorWord::id, id++)
                         .with(ActorWord::x, placed.x)
                         .with(ActorWord::y, placed.y)
                         .with(ActorWord::animation, placed.animation)
                         .with(ActorWord::state, ACTOR_SELECTABLE)
                         .with(ObjectWord::layer, kFocusLayer));
        }
        openTool(6);
        EXPECT_EQ(view(), c.view) << c.name;
    }
    statics.focusLayer = -1;
}

// Inside a focus view the focused actors are painted over the whole view, not only the part the
// lens has revealed, and the view's frame is outlined into the tile cache; without a focus view the
// lens reveals only its reach and outlines nothing.
TEST_F(ToolViewTest, InAFocusViewTheFocusedActorsShowBeyondTheReach) {
    struct Case {
        const char* name;
        int32_t focusLayer;
        std::vector<int32_t> viewport;
    };
    const Case cases[] = {
        {"a focus view", kFocusLayer, {0, 64, 800, 324}},
        {"no focus view", -1, {0, 64, 0, 324}},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        statics.references.levelActors = nullptr;
        statics.focusLayer = c.focusLayer;
        // A shown object of the focus layer (not selectable, so the view stays whole): a 20 x 10
        // white block at (300, 100).
        CActor* object = addActor(statics.references.levelActors, ACTOR_OBJECT,
                                  ActorRecord()
                                      .with(ActorWord::type, kObjectType)
                                      .with(ActorWord::id, 1)
                                      .with(ActorWord::x, 300)
                                      .with(ActorWord::y, 100)
                                      .with(ActorWord::animation, 0)
                                      .with(ActorWord::state, ACTOR_VISIBLE)
                                      .with(ObjectWord::layer, kFocusLayer)
                                      .with(ObjectWord::animationMode, 1));
        object->spriteId = 0x80 | 6;
        object->typeFlag = 1;
        openTool(1);
        update();
        ASSERT_EQ(view(), (std::vector<int32_t>{0, 64, 800, 324})) << c.name;
        statics.toolReach = 0;
        statics.previousPaintLayer = kFocusLayer;
        statics.actorLayerMask = -1;
        // The focus view's frame (a kind-6 actor keyed by its layer), outlined into the tile cache.
        lcdui::Image* cache = lcdui::Image::createImage(64, 64);
        statics.references.tileCache = cache;
        lcdui::Graphics* cacheGraphics = lcdui::Image::getGraphics(cache);
        statics.references.tileCacheGraphics = cacheGraphics;
        ObjectArray* frameTables = newObjectArray(0, 4);
        statics.references.kind6Actors = frameTables;
        ObjectArray* frames = newObjectArray(0, 1);
        (*frameTables)[0] = frames;
        (*frames)[0] = ActorRecord()
                           .with(ActorWord::x, 40)
                           .with(ActorWord::y, 20)
                           .with(FrameWord::width, 12)
                           .with(FrameWord::height, 8)
                           .with(FrameWord::layer, kFocusLayer)
                           .build();
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(imagePixel(cache, 41, 21), c.focusLayer != -1 ? 0xFFFF : 0) << c.name << ": the frame's outline";
        EXPECT_EQ(imagePixel(cache, 42, 22), 0) << c.name;
        statics.references.kind6Actors = nullptr;
        statics.references.tileCache = nullptr;
        statics.references.tileCacheGraphics = nullptr;
        EXPECT_EQ(std::vector<int32_t>(statics.sceneViewport, statics.sceneViewport + 4), c.viewport) << c.name;
        // The object's block, seen on its first and last rows.
        const std::string block = c.focusLayer != -1 ? ".." + std::string(20, 'W') + ".." : std::string(24, '.');
        EXPECT_EQ(row(canvas, 164, 298, 24), block) << c.name;
        EXPECT_EQ(row(canvas, 173, 298, 24), block) << c.name;
        EXPECT_EQ(row(canvas, 174, 298, 24), std::string(24, '.')) << c.name;
    }
    statics.focusLayer = -1;
}

struct LeaveCase {
    const char* name;
    bool closeEvent;
    int32_t keys;
    bool tapRightSoftkey;
    bool exitAllowed;
    bool leaves;
};

TEST_F(ToolViewTest, TheLeaveRules) {
    const LeaveCase cases[] = {
        {"event 15", true, 0, false, false, true},
        {"right softkey", false, KEY_RIGHT_SOFTKEY, false, false, true},
        {"right softkey zone", false, 0, true, false, true},
        {"select", false, KEY_SELECT, false, false, false},
        {"select once the scripts allow it", false, KEY_SELECT, false, true, true},
        {"nothing", false, 0, false, false, false},
    };
    for (const LeaveCase& c : cases) {
        Game::switchState(kBaseState, true);
        statics.toolViewExitAllowed = 1;  // left allowed by an earlier tool: a new one starts closed
        openTool(7);
        update();
        if (c.exitAllowed) {
            statics.toolViewExitAllowed = 1;
        }
        if (c.closeEvent) {
            Game::postEvent(0x10F);
        }
        if (c.tapRightSoftkey) {
            statics.pointerState = POINTER_RELEASED;
            statics.lastTapTime = -1000;
            statics.pointerX = 480 - 397 - 41;
            statics.pointerY = 750;
        }
        update(c.keys);
        EXPECT_EQ(Game::topStateId(), c.leaves ? kBaseState : STATE_TOOL_VIEW) << c.name;
    }
}

// Entering draws the whole scene into the tile cache afresh from the view's left, whatever the view
// below left there and however far it had drawn (here a stale green, its last tiles the current ones).
TEST_F(ToolViewTest, EnteringDrawsTheWholeSceneIntoTheTileCache) {
    Canvas cache(800, 324);
    useStaleCacheOverAnEmptyScene(cache, 50);
    statics.lastTileColumn = 0;
    statics.lastTileRow = 0;
    openTool(7);
    EXPECT_EQ(cache.pixel(10, 10), 0);
    EXPECT_EQ(cache.pixel(790, 300), 0);
    Game::popState();
}

// The stripes tool stripes the freshly drawn scene in the cache every second row, from the view's top.
TEST_F(ToolViewTest, EnteringTheStripesStripesTheCacheEverySecondRow) {
    Canvas cache(800, 324);
    useStaleCacheOverAnEmptyScene(cache, 50);
    openTool(6);
    std::string column;
    for (int32_t y = 0; y < 8; ++y) {
        column += cache.pixel(400, y) == 0 ? '.' : 's';
    }
    EXPECT_EQ(column, "s.s.s.s.");
    Game::popState();
}

// The scene drawn into the cache on entering holds the actors of the scene's shown layers: an object
// on the scene's own layer shows (a white 20 x 10 block), one on the figures' layer, which the scene
// does not show, does not.
TEST_F(ToolViewTest, EnteringDrawsTheScenesShownActorsIntoTheTileCache) {
    struct Case {
        const char* name;
        int32_t layerBits;
        int32_t whitePixels;
    };
    const Case cases[] = {
        {"the scene's own layer", 0x1, 200},
        {"the figures' layer", ACTOR_LAYER_FIGURES, 0},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        Canvas cache(800, 324);
        useStaleCacheOverAnEmptyScene(cache, 50);
        statics.references.levelActors = nullptr;
        statics.actorLayerMask = ACTOR_LAYERS_SCENE;
        CActor* object = addActor(statics.references.levelActors, ACTOR_OBJECT,
                                  ActorRecord()
                                      .with(ActorWord::type, kObjectType)
                                      .with(ActorWord::id, 1)
                                      .with(ActorWord::x, 300)
                                      .with(ActorWord::y, 100)
                                      .with(ActorWord::animation, 0)
                                      .with(ActorWord::state, ACTOR_VISIBLE)
                                      .with(ActorWord::layerBits, c.layerBits)
                                      .with(ObjectWord::layer, statics.paintLayer)
                                      .with(ObjectWord::animationMode, 1));
        object->spriteId = 0x80 | 6;
        object->typeFlag = 1;
        openTool(7);
        int32_t white = 0;
        for (int32_t y = 0; y < 324; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                white += cache.pixel(x, y) == kWhite565 ? 1 : 0;
            }
        }
        EXPECT_EQ(white, c.whitePixels) << c.name;
        Game::popState();
        statics.references.levelActors = nullptr;
    }
}

// Entering draws the whole scene unwrapped into the tile cache and marks it up to date; leaving
// marks it stale again, so that the view below redraws every tile where its wrapped cache keeps it.
TEST_F(ToolViewTest, LeavingLetsTheViewBelowRedrawTheTileCache) {
    for (const bool inFocusView : {false, true}) {
        Game::switchState(kBaseState, true);
        statics.focusLayer = inFocusView ? kFocusLayer : -1;
        statics.pickLayer = kFocusLayer;
        statics.paintLayer = kFocusLayer;
        openTool(4);
        statics.lastTileColumn = 15;
        statics.lastTileRow = 2;
        Game::postEvent(0x10F);
        update();
        ASSERT_EQ(Game::topStateId(), kBaseState);
        // Without a background the reset gives 0; the focus view keeps its own cache as it was.
        EXPECT_EQ(statics.lastTileColumn, inFocusView ? 15 : 0) << inFocusView;
        EXPECT_EQ(statics.lastTileRow, inFocusView ? 2 : 0) << inFocusView;
        EXPECT_EQ(statics.toolReady, 0) << inFocusView << ": no scan waits for the focus scripts below";
        // The focus view gets its own layers back; the scene picks from layer 0 again.
        EXPECT_EQ(statics.pickLayer, inFocusView ? kFocusLayer : 0) << inFocusView;
        if (inFocusView) {
            EXPECT_EQ(statics.paintLayer, kFocusLayer);
        }
    }
    statics.focusLayer = -1;
}

TEST_F(ToolViewTest, WhileAScriptRunsOnlyTheCloseEventOrAWaitLeaves) {
    loadLongScripts({1});
    struct Case {
        const char* name;
        bool closeEvent;
        int32_t waiting;
        bool leaves;
    };
    const Case cases[] = {
        {"right softkey", false, 0, false},
        {"right softkey while the scripts wait", false, 1, true},
        {"event 15", true, 0, true},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        Game::resetScripts();
        Game::runScript(1);
        openTool(7);
        update();
        ASSERT_TRUE(Game::isAnyScriptRunning()) << c.name;
        statics.scriptWaiting = static_cast<int8_t>(c.waiting);
        if (c.closeEvent) {
            Game::postEvent(0x10F);
        }
        update(KEY_RIGHT_SOFTKEY);
        EXPECT_EQ(Game::topStateId(), c.leaves ? kBaseState : STATE_TOOL_VIEW) << c.name;
    }
}

TEST_F(ToolViewTest, LeavingRunsTheExitHotspotInsteadWhenTheSceneHasOne) {
    loadLongScripts({30});
    // The first exit hotspot has no script to run.
    auto exitHotspot = [](int32_t id, int32_t script) {
        return ActorRecord(9)
            .with(ActorWord::type, kHotspotType)
            .with(ActorWord::id, id)
            .with(ActorWord::state, ACTOR_SELECTABLE | 0x10)
            .with(HotspotWord::script, script);
    };
    addActor(statics.references.hotspotActors, ACTOR_HOTSPOT, exitHotspot(5, -1));
    CActor* exit = addActor(statics.references.hotspotActors, ACTOR_HOTSPOT, exitHotspot(6, 30));
    openTool(7);
    update();
    update(KEY_RIGHT_SOFTKEY);
    EXPECT_EQ(Game::topStateId(), STATE_TOOL_VIEW) << "the exit hotspot runs, the view stays";
    EXPECT_EQ(statics.selectedActor, exit->index);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(30)));

    setRecordWord(exit, ActorWord::state, ACTOR_SELECTABLE);
    Game::postEvent(0x10F);
    update();
    EXPECT_EQ(Game::topStateId(), kBaseState) << "without an exit hotspot the view is left";
}

TEST_F(ToolViewTest, TheLensLeavesTheScreenBelowItButNeverTheBottomOne) {
    struct Case {
        const char* name;
        int32_t parameter;
        int32_t statesBelow;
        int32_t levelAfter;
    };
    const Case cases[] = {
        {"lens over two states", 1, 2, 0},
        {"lens over the bottom state", 1, 1, 0},
        {"scanner over two states", 7, 2, 1},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        for (int32_t below = 1; below < c.statesBelow; ++below) {
            Game::pushState(kBaseState);
        }
        openTool(c.parameter);
        update();
        update(KEY_RIGHT_SOFTKEY);
        EXPECT_EQ(statics.stateLevel, c.levelAfter) << c.name;
    }
}

// Select holds the zoom in its holding look (2) until that animation has run; released, it counts
// its frames at rest from there (the frames it was held do not count) and shows its resting look (1)
// on the 26th; a move brings look 0 back and the count starts again.
TEST_F(ToolViewTest, TheZoomHoldsUntilItsAnimationHasRun) {
    openTool(10);
    update();
    ASSERT_EQ(statics.toolViewMode, TOOL_MODE_ZOOM);
    update(KEY_SELECT);
    EXPECT_EQ(cursorLook(), 2) << "held";
    update();
    EXPECT_EQ(cursorLook(), 2) << "held until the animation ends";
    Game::postEvent(EVENT_CURSOR_ANIMATION_ENDED);
    update();
    EXPECT_EQ(cursorLook(), 0) << "released";
    // The frame of the release counts as the first at rest.
    std::vector<int32_t> looks;
    for (int32_t frame = 2; frame <= 26; ++frame) {
        update();
        looks.push_back(cursorLook());
    }
    std::vector<int32_t> expected(25, 0);
    expected[24] = 1;
    EXPECT_EQ(looks, expected) << "the resting look from the 26th frame at rest";
    // An arrow key held moves the camera again.
    moveCamera();
    EXPECT_FALSE(Game::isCameraAtRest());
    EXPECT_EQ(cursorLook(), 0) << "moved";
    int32_t framesAtRest = 0;
    for (int32_t frame = 0; frame < 60 && cursorLook() != 1; ++frame) {
        update();
        framesAtRest += Game::isCameraAtRest() ? 1 : 0;
    }
    EXPECT_EQ(framesAtRest, 26) << "counted afresh after the move";
}

TEST_F(ToolViewTest, TheScanOpensTwoLinesAndRunsItsScriptAtTheEdges) {
    loadLongScripts({0, 5});
    for (const int32_t script : {5, -1, 0}) {
        const std::string name = "scan script " + std::to_string(script);
        Game::switchState(kBaseState, true);
        Game::resetScripts();
        statics.scanScript = 5;  // as a scan left unfinished may leave it
        openTool(7);
        update();
        EXPECT_EQ(statics.scanRunning, 0) << name;
        Game::postEvent(3);
        update();
        ASSERT_EQ(statics.scanRunning, 1) << name;
        EXPECT_EQ(statics.scanTop, 0) << name;
        EXPECT_EQ(statics.hintWord & 0xF, 1) << name;
        if (script != -1) {
            statics.scanScript = script;  // without one, the scanner has none from its entry
        }
        const int32_t topLimit = statics.viewY - statics.cameraY - 15;
        const int32_t bottomLimit = statics.viewY - statics.cameraY + statics.viewHeight - 105;
        update();
        EXPECT_EQ(statics.scanTop, std::max(-6, topLimit)) << name;
        EXPECT_EQ(statics.scanBottom, std::min(6, bottomLimit)) << name;
        for (int32_t frame = 0; frame < 100; ++frame) {
            update();
        }
        EXPECT_EQ(statics.scanTop, topLimit) << name;
        EXPECT_EQ(statics.scanBottom, bottomLimit) << name;
        EXPECT_EQ(statics.scanDone, script == -1 ? 0 : 1) << name;
        EXPECT_EQ(statics.scanRunning, script == -1 ? 1 : 0) << name;
        EXPECT_EQ(statics.scanScript, -1) << name;
        EXPECT_EQ(Game::isAnyScriptRunning(), script != -1) << name << ": the scan script runs at the edges";
        // Back on top after a screen over it, the scanner's hint still tells whether the scan is done.
        Game::pushState(kBaseState);
        Game::popState();
        update();  // activates the view again
        EXPECT_EQ(statics.hintWord & 0xFFF, script == -1 ? 0x667 : 0x661) << name;
    }
}

TEST_F(ToolViewTest, TheReachOnlyGrowsAndRevealsThatMuch) {
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    struct Case {
        const char* name;
        int32_t parameter;
        std::vector<int32_t> positions;
        std::vector<int32_t> reach;
        int32_t centreX = 400;  // the view's centre in the scene, and the shake moving it
        int32_t centreY = 162;
        int32_t shakeX = 0;
        int32_t shakeY = 0;
    };
    // The positions are from the view's left edge (its top for the scanner) as the scene shows it.
    const Case cases[] = {
        {"lens, across", 1, {0, 30, 120, 60}, {0, 30, 120, 120}},
        {"scanner, down", 7, {50, 20, 90}, {50, 50, 90}},
        {"lens, the scene scrolled and shaking", 1, {0, 30, 120, 60}, {0, 30, 120, 120}, 700, 162, 3, 0},
        {"scanner, the view lower and shaking", 7, {50, 20, 90}, {50, 50, 90}, 400, 200, 0, 2},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        statics.viewCentreX = c.centreX;
        statics.viewCentreY = c.centreY;
        statics.shakeX = c.shakeX;
        statics.shakeY = c.shakeY;
        openTool(c.parameter);
        update();
        Game::postEvent(4);  // the cursor's first animation has run
        const int32_t left = c.centreX + c.shakeX - statics.viewWidth / 2;
        const int32_t top = c.centreY + c.shakeY - statics.viewHeight / 2;
        statics.cameraX = left;
        statics.cameraY = top;
        update();
        ASSERT_EQ(statics.toolReady, 1) << c.name;
        std::vector<int32_t> reach;
        for (int32_t position : c.positions) {
            if (c.parameter == 7) {
                statics.cameraY = top + position;
            } else {
                statics.cameraX = left + position;
            }
            statics.cameraTargetX = statics.cameraX;
            statics.cameraTargetY = statics.cameraY;
            update();
            reach.push_back(statics.toolReach);
        }
        EXPECT_EQ(reach, c.reach) << c.name;
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        // The lens reveals what it passed over; the scanner the band between its two lines, which
        // before a scan lie on the cursor (10 high, centred on the last position, 90).
        const std::vector<int32_t> revealed = c.parameter == 7
                                                  ? std::vector<int32_t>{0, 64 + 90 - 5, 800, 10}
                                                  : std::vector<int32_t>{0, 64, c.reach.back(), 324};
        EXPECT_EQ(std::vector<int32_t>(statics.sceneViewport, statics.sceneViewport + 4), revealed) << c.name;
    }
}

// The lens and the stripes move within the view; the zoom and the scanner over the whole scene, from
// 10 pixels left of it.
TEST_F(ToolViewTest, TheToolsMoveWithinTheirBounds) {
    struct Case {
        int32_t parameter;
        int32_t left;
        int32_t right;
    };
    // The view shows the scene from x 0 (centre 400, 800 wide); the scene is 1600 wide.
    const Case cases[] = {{1, 0, 800}, {6, 0, 800}, {10, -10, 1600}, {7, -10, 1600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        Game::switchState(kBaseState, true);
        Game::setViewport(0, 64, 800, 324);
        statics.viewCentreX = 400;
        statics.sceneWidth = 1600;
        openTool(c.parameter);
        update();
        EXPECT_EQ((std::vector<int32_t>{statics.scrollLeft, statics.scrollRight}),
                  (std::vector<int32_t>{c.left, c.right}));
    }
}

// Leaving (outside a focus view) paints the scene's layers as the clue markers option now stands,
// though it changed while the tool was open.
TEST_F(ToolViewTest, LeavingPaintsTheLayersOfTheOptionAsItNowStands) {
    for (const bool markers : {true, false}) {
        SCOPED_TRACE(markers);
        Game::switchState(kBaseState, true);
        statics.gameFlags = markers ? 0 : GAME_FLAG_CLUE_MARKERS;
        openTool(7);
        update();
        EXPECT_EQ(statics.actorLayerMask, markers ? ACTOR_LAYERS_SCENE : ACTOR_LAYERS_WITH_FIGURES)
            << "the tool paints the layers of the option as it stood on entering";
        statics.gameFlags = markers ? GAME_FLAG_CLUE_MARKERS : 0;
        Game::postEvent(0x10F);
        update();
        ASSERT_EQ(Game::topStateId(), kBaseState);
        EXPECT_EQ(statics.actorLayerMask, markers ? ACTOR_LAYERS_WITH_FIGURES : ACTOR_LAYERS_SCENE);
    }
    statics.gameFlags = 0;
}

// While the scan runs its two lines stand at its top and bottom from the cursor.
TEST_F(ToolViewTest, TheScanLinesFollowTheScan) {
    openTool(7);
    update();
    Game::postEvent(3);
    update();
    ASSERT_EQ(statics.scanRunning, 1);
    for (int32_t frame = 0; frame < 3; ++frame) {
        update();
        const int32_t y = statics.viewHeight / 2 - statics.viewCentreY + statics.cameraY + statics.viewY;
        ShortArray* cursors = statics.references.cursorInstances;
        // The upper line is cursor slot 0 in animation 2, the lower slot 1 in animation 3.
        EXPECT_EQ((std::vector<int32_t>{Game::getSpriteInstanceAnim((*cursors)[0]),
                                        Game::getSpriteInstanceAnim((*cursors)[1])}),
                  (std::vector<int32_t>{2, 3}))
            << frame;
        EXPECT_TRUE(Game::isSpriteInstanceVisible((*cursors)[1])) << frame;
        EXPECT_EQ((*statics.references.spriteInstanceY)[(*cursors)[0]], y + statics.scanTop) << frame;
        EXPECT_EQ((*statics.references.spriteInstanceY)[(*cursors)[1]], y + statics.scanBottom) << frame;
        EXPECT_EQ((*statics.references.spriteInstanceX)[(*cursors)[0]], statics.cameraX) << frame;
    }
}

// Each tool draws its cursor from a sprite of its own: uiSprites 6 to 9 for the lens, the stripes,
// the zoom and the scanner.
TEST_F(ToolViewTest, EachToolHasItsOwnCursorSprite) {
    Sprite* sprites[4] = {};
    for (int32_t k = 0; k < 4; ++k) {
        sprites[k] = Game::loadSprite(kCursorEntry, 0, false, true);
        (*statics.references.uiSprites)[6 + k] = sprites[k];
    }
    struct Case {
        int32_t parameter;
        int32_t entry;
    };
    const Case cases[] = {{1, 6}, {6, 7}, {10, 8}, {7, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        Game::switchState(kBaseState, true);
        openTool(c.parameter);
        update();
        EXPECT_EQ(statics.references.toolCursorSprite, sprites[c.entry - 6]);
        EXPECT_EQ(Game::getSpriteInstanceSprite((*statics.references.cursorInstances)[0]), sprites[c.entry - 6]);
    }
    // Without the UI sprites the tool has no cursor sprite, and opens all the same.
    ObjectArray* uiSprites = statics.references.uiSprites;
    statics.references.uiSprites = nullptr;
    Game::switchState(kBaseState, true);
    openTool(1);
    update();
    EXPECT_EQ(statics.references.toolCursorSprite, nullptr);
    EXPECT_EQ(Game::topStateId(), STATE_TOOL_VIEW);
    EXPECT_EQ((std::vector<int32_t>{statics.toolCursorWidth, statics.toolCursorHeight}), (std::vector<int32_t>{0, 0}))
        << "a cursor of no size";
    Game::switchState(kBaseState, true);
    statics.references.uiSprites = uiSprites;
}

// The scene's cursor companion (here a look of its own) does not come along into the tool: entering
// gives the cursor a fresh, empty companion.
TEST_F(ToolViewTest, EnteringLeavesTheScenesCursorCompanionBehind) {
    Sprite* look = Game::loadSprite(kCursorEntry, 0, false, true);
    const int32_t companion = Game::newSpriteInstance(look, 0, 10, 10, 0, 0, END_LOOP, false);
    ASSERT_GE(companion, 0);
    (*statics.references.cursorInstances)[CURSOR_COMPANION] = companion;
    openTool(1);
    update();
    EXPECT_NE(Game::getSpriteInstanceSprite((*statics.references.cursorInstances)[CURSOR_COMPANION]), look);
    EXPECT_NE((*statics.references.spriteInstanceFlags)[companion] & INSTANCE_ENDING, 0) << "the scene's companion ends";
}

// Entering drops what was queued of the cursor's end (4) and of the close (15), wherever in the
// queue: the new cursor's first animation is still to run, whatever the tool before left, and the
// view stays.
TEST_F(ToolViewTest, EnteringDropsTheQueuedCursorEndAndClose) {
    struct Case {
        const char* name;
        std::vector<int32_t> queued;
    };
    const Case cases[] = {
        {"the cursor's end alone", {4}},
        {"the cursor's end behind another event", {20, 4}},
        {"the cursor's end twice", {4, 4}},
        {"the close alone", {15}},
        {"the close behind the cursor's end", {4, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::switchState(kBaseState, true);
        statics.eventCount = 0;
        for (int32_t event : c.queued) {
            Game::postEvent(event);
        }
        statics.toolReady = 1;  // as the tool before it left it
        openTool(1);
        update();
        EXPECT_EQ(Game::topStateId(), STATE_TOOL_VIEW);
        EXPECT_EQ(statics.toolReady, 0) << "the lens waits for its first animation";
        EXPECT_EQ(Game::findEvent(20) >= 0, c.queued[0] == 20) << "other events stay";
    }
}

// While another screen is over the tool its cursor's animation stands still; back on top it runs
// again.
TEST_F(ToolViewTest, TheCursorStandsStillWhileAnotherScreenIsOverTheTool) {
    openTool(1);
    update();
    const int32_t cursor = (*statics.references.cursorInstances)[0];
    ASSERT_GE(cursor, 0);
    auto held = [cursor] { return ((*statics.references.spriteInstanceFlags)[cursor] & INSTANCE_HELD) != 0; };
    EXPECT_FALSE(held()) << "open";
    Game::pushState(kBaseState);
    update();
    EXPECT_TRUE(held()) << "covered";
    Game::popState();
    update();
    EXPECT_FALSE(held()) << "back on top";
}

// Once the first animation has run the cursor loops look 1, the zoom (after its hold) look 0.
TEST_F(ToolViewTest, TheCursorLoopsItsToolLookAfterTheFirstAnimation) {
    struct Case {
        int32_t parameter;
        int32_t look;
    };
    const Case cases[] = {{1, 1}, {6, 1}, {7, 1}, {10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        Game::switchState(kBaseState, true);
        openTool(c.parameter);
        update();
        // The cursor is a new sprite instance with each look.
        auto look = [] { return Game::getSpriteInstanceAnim((*statics.references.cursorInstances)[0]); };
        if (c.parameter == 10) {
            update(KEY_SELECT);  // the zoom held: its holding look 2
            EXPECT_EQ(look(), 2) << "held";
        }
        EXPECT_NE(look(), c.look) << "before";
        Game::postEvent(4);
        update();
        EXPECT_EQ(look(), c.look);
    }
}

// The zoom at rest shows its resting look (1) from its 26th frame at rest (the first update's
// counted); a move brings back look 0. However the zoom before it was left (resting past its resting
// look, or held), a new one starts released and counts afresh.
TEST_F(ToolViewTest, TheZoomShowsItsRestingLookAfterTwentyFiveFrames) {
    struct Case {
        const char* name;
        std::function<void()> earlierZoom;  // what the player did in a zoom before, left with the right softkey
    };
    const Case cases[] = {
        {"after a zoom left resting for 40 frames",
         [this] {
             for (int32_t frame = 0; frame < 40; ++frame) {
                 update();
             }
             ASSERT_EQ(cursorLook(), 1);
         }},
        {"after a zoom left held",
         [this] {
             update(KEY_SELECT);
             ASSERT_EQ(cursorLook(), 2);
         }},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        openTool(10);
        update();
        c.earlierZoom();
        update(KEY_RIGHT_SOFTKEY);
        ASSERT_EQ(Game::topStateId(), kBaseState) << c.name;
        openTool(10);
        update();
        std::vector<int32_t> looks;
        for (int32_t frame = 1; frame <= 27; ++frame) {
            update();
            looks.push_back(cursorLook());
        }
        std::vector<int32_t> expected(27, 0);
        expected[24] = expected[25] = expected[26] = 1;
        EXPECT_EQ(looks, expected) << c.name;
        moveCamera();
        EXPECT_EQ(cursorLook(), 0) << c.name;
    }
}

// Over the scanner's band, opened to 30 pixels above and below the cursor: the band is cleared,
// the rest of the view striped every second row.
TEST_F(ToolViewTest, TheScannerClearsItsBandAndStripesTheRest) {
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    openTool(7);
    update();
    statics.cameraY = 100;
    statics.scanRunning = 1;
    statics.scanTop = -30;
    statics.scanBottom = 30;
    statics.hintWord &= ~HINT_CURSOR_HIDDEN;
    fill(canvas, kWhite);
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    // The band from the cursor's top (64 + 100 - 5) less 30 to its bottom plus 30; the stripes from the
    // view's top (64) to 10 rows above its bottom (64 + 324), over the whole view.
    std::string column;
    for (int32_t y = 64; y < 388; ++y) {
        column += canvas.pixel(400, y) == 0 ? '.' : canvas.pixel(400, y) == kWhite565 ? 'W' : 's';
    }
    std::string expected;
    for (int32_t y = 64; y < 388; ++y) {
        const bool band = y >= 129 && y < 199;
        const bool striped = y >= 64 && y < 378;
        expected += band ? '.' : (striped && y % 2 == 1 ? 's' : 'W');
    }
    EXPECT_EQ(column, expected);
    EXPECT_EQ(row(canvas, 150, 0, 1) + row(canvas, 150, 799, 1), "..") << "the band across the view";
    // Below the band the stripes start one row under the cursor's bottom (here on the even rows, the
    // cursor one row lower) and stop ten rows above the view's bottom (64 + 324).
    statics.cameraY = 101;
    fill(canvas, kWhite);
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    std::string bottom;
    std::string expectedBottom;
    for (int32_t y = 360; y < 388; ++y) {
        bottom += canvas.pixel(400, y) == 0 ? '.' : canvas.pixel(400, y) == kWhite565 ? 'W' : 's';
        expectedBottom += y < 378 && y % 2 == 0 ? 's' : 'W';
    }
    EXPECT_EQ(bottom, expectedBottom);
}

// A scanner closed from outside (a script popping it), by the close event or by the right softkey
// leaves no scan behind: the next one opens its band at the cursor alone, as a fresh one does.
TEST_F(ToolViewTest, AScannerClosedFromOutsideLeavesNoBandForTheNext) {
    enum class Closing { fromOutside, closeEvent, rightSoftkey };
    for (const Closing closing : {Closing::fromOutside, Closing::closeEvent, Closing::rightSoftkey}) {
        SCOPED_TRACE(static_cast<int>(closing));
        Game::switchState(kBaseState, true);
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        openTool(7);
        update();
        statics.scanTop = -30;
        statics.scanBottom = 30;
        if (closing == Closing::fromOutside) {
            Game::popState();
        } else if (closing == Closing::closeEvent) {
            Game::postEvent(0x10F);
            update();
        } else {
            update(KEY_RIGHT_SOFTKEY);
        }
        ASSERT_EQ(Game::topStateId(), kBaseState);
        openTool(7);
        update();
        statics.cameraY = 100;
        statics.hintWord &= ~HINT_CURSOR_HIDDEN;
        fill(canvas, kWhite);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        // The band is the cursor's own rows (64 + 100 - 5 to 10 below), striped around it.
        std::string column;
        std::string expected;
        for (int32_t y = 120; y < 240; ++y) {
            column += canvas.pixel(400, y) == 0 ? '.' : canvas.pixel(400, y) == kWhite565 ? 'W' : 's';
            expected += y >= 159 && y < 169 ? '.' : (y % 2 == 1 ? 's' : 'W');
        }
        EXPECT_EQ(column, expected);
    }
}

// The scanner reveals its band, kept within the view, while its cursor shows or once the scan is done;
// with the cursor hidden before the scan is done it reveals nothing.
TEST_F(ToolViewTest, TheScannerRevealsItsBandWithinTheView) {
    struct Case {
        const char* name;
        int32_t cameraY;
        bool hidden;
        int8_t done;
        std::vector<int32_t> viewport;
    };
    // The band is the cursor's 10 rows, from 64 + cameraY - 5, kept from 64 to 64 + 324.
    const Case cases[] = {
        {"shown", 100, false, 0, {0, 159, 800, 10}},
        {"hidden", 100, true, 0, {0, 0, 0, 0}},
        {"hidden, the scan done", 100, true, 1, {0, 159, 800, 10}},
        {"shown, the scan done", 100, false, 1, {0, 159, 800, 10}},
        {"at the view's top", 5, false, 0, {0, 64, 800, 10}},
        {"above the view", 4, false, 0, {0, 64, 800, 10}},
        {"far above the view", -200, false, 0, {0, 64, 800, 10}},
        {"at the view's bottom", 329, false, 0, {0, 388, 800, 10}},
        {"below the view", 330, false, 0, {0, 388, 800, 10}},
        {"inside the view's bottom", 328, false, 0, {0, 387, 800, 10}},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        openTool(7);
        update();
        statics.cameraY = c.cameraY;
        statics.scanDone = c.done;
        if (c.hidden) {
            statics.hintWord |= HINT_CURSOR_HIDDEN;
        } else {
            statics.hintWord &= ~HINT_CURSOR_HIDDEN;
        }
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(std::vector<int32_t>(statics.sceneViewport, statics.sceneViewport + 4), c.viewport) << c.name;
    }
}

// A tap on the right softkey's zone (700, 397, 100 x 82, its far edges taken in) leaves the tool; one
// beside it does not.
TEST_F(ToolViewTest, TheRightSoftkeyZoneLeavesToItsEdges) {
    struct Case {
        int32_t x, y;
        bool leaves;
    };
    const Case cases[] = {
        {700, 397, true},  {800, 397, true},  {700, 479, true},  {800, 479, true},
        {699, 440, false}, {750, 396, false}, {750, 480, false}, {801, 440, false},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        openTool(7);
        update();
        statics.pointerState = POINTER_RELEASED;
        statics.lastTapTime = -1000;  // no tap just before
        statics.pointerX = 480 - c.y;
        statics.pointerY = c.x;
        update();
        Game::resetPointer();
        EXPECT_EQ(Game::topStateId(), c.leaves ? kBaseState : STATE_TOOL_VIEW) << "a tap at " << c.x << ", " << c.y;
    }
}

// Entering starts the scene cursor's four indicators (its looks 6 to 9 in cursor slots 2 to 5), hidden,
// whatever a screen before left in those slots (here a shown look of another sprite in slot 3).
TEST_F(ToolViewTest, EnteringStartsTheIndicatorCursorsHidden) {
    Sprite* sceneCursor = Game::loadSprite(kCursorEntry, 0, false, true);
    (*statics.references.uiSprites)[kCursorSprite] = sceneCursor;
    const int32_t left = Game::newSpriteInstance(m_cursor, 0, 10, 10, 1, 0, END_LOOP, false);
    ASSERT_GE(left, 0);
    (*statics.references.cursorInstances)[3] = static_cast<int16_t>(left);
    openTool(1);
    update();
    ShortArray* cursors = statics.references.cursorInstances;
    for (int32_t index = 2; index < 6; ++index) {
        SCOPED_TRACE(index);
        const int32_t slot = (*cursors)[index];
        ASSERT_GE(slot, 0);
        EXPECT_EQ(Game::getSpriteInstanceSprite(slot), sceneCursor);
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), index + 4);
        EXPECT_FALSE(Game::isSpriteInstanceVisible(slot));
    }
}

// Leaving the stripes inside a focus view gives the focus layer's objects and room back their own
// palette; other layers, other kinds, other tools and a view without focus keep theirs.
TEST_F(ToolViewTest, LeavingTheStripesResetsThePalettesOfTheFocusLayer) {
    struct Case {
        const char* name;
        int32_t parameter;
        int32_t focusLayer;
        int32_t kind;
        int32_t layer;
        int32_t palette;
    };
    const Case cases[] = {
        {"an object of the focus layer", 6, kFocusLayer, ACTOR_OBJECT, kFocusLayer, 0},
        {"the room of the focus layer", 6, kFocusLayer, ACTOR_BACKGROUND, kFocusLayer, 0},
        {"an object of another layer", 6, kFocusLayer, ACTOR_OBJECT, kFocusLayer + 1, 3},
        {"a hotspot of the focus layer", 6, kFocusLayer, ACTOR_HOTSPOT, kFocusLayer, 3},
        {"the lens", 1, kFocusLayer, ACTOR_OBJECT, kFocusLayer, 3},
        {"no focus view", 6, -1, ACTOR_OBJECT, kFocusLayer, 3},
    };
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        statics.references.objectActors = nullptr;
        statics.focusLayer = c.focusLayer;
        CActor* actor = addActor(statics.references.objectActors, c.kind,
                                 ActorRecord()
                                     .with(ActorWord::type, kObjectType)
                                     .with(ActorWord::id, 1)
                                     .with(ObjectWord::layer, c.layer)
                                     .with(ObjectWord::palette, 3));
        openTool(c.parameter);
        update();
        update(KEY_RIGHT_SOFTKEY);
        ASSERT_EQ(Game::topStateId(), kBaseState) << c.name;
        EXPECT_EQ(world::word(actor, ObjectWord::palette, -1), c.palette) << c.name;
    }
    statics.focusLayer = -1;
    statics.references.objectActors = nullptr;
}

// The tool's paint draws the bottom bar while it is shown, and the scene from the tile cache over its
// whole band whatever clip was left before.
TEST_F(ToolViewTest, ThePaintDrawsTheBarWhileShownAndTheWholeBand) {
    std::vector<GuiElementDefinition> bar(17);
    bar[0] = colourRect(0x0F0, 300, 420, 10, 2);  // a green bar at (300, 420), 10 x 2
    for (int8_t shown : {0, 1}) {
        SCOPED_TRACE(shown);
        Game::switchState(kBaseState, true);
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        openTool(1);
        update();
        Canvas cache(800, 324);  // the scene as the tile cache holds it: all red
        fill(cache, kRed);
        statics.references.tileCache = cache.image;
        setLayer(GUI_LAYER_BAR, bar);
        (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] |= 1;
        statics.showLayer10 = shown;
        javax_microedition_lcdui_Graphics::setClip(canvas.g, 0, 0, 1, 1);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(row(canvas, 420, 298, 14), shown != 0 ? "..GGGGGGGGGG.." : std::string(14, '.'));
        EXPECT_EQ(row(canvas, 100, 600, 4), "RRRR") << "the scene's band";
        EXPECT_EQ(row(canvas, 63, 798, 2) + "|" + row(canvas, 64, 798, 2), "..|RR") << "the band's top right";
        EXPECT_EQ(row(canvas, 387, 0, 2) + "|" + row(canvas, 388, 0, 2), "RR|..") << "the band's bottom left";
        statics.references.tileCache = nullptr;
    }
}

// Every paint of the tool shows the soft keys' buttons again, also one that redraws no layer whole.
TEST_F(ToolViewTest, EveryPaintOfTheToolShowsTheSoftkeyButtons) {
    openTool(7);
    update();
    EXPECT_TRUE(paintShowsTheLeftSoftkeyButton());
}

// Every update of the tool takes back what the HUD's buttons asked for.
TEST_F(ToolViewTest, EveryUpdateClearsTheHudButtonsAction) {
    for (int32_t parameter : {1, 10}) {
        Game::switchState(kBaseState, true);
        openTool(parameter);
        update();
        statics.hudBarShown = 1;
        statics.hudButtonAction = 5;
        update();
        EXPECT_EQ(statics.hudButtonAction, -1) << "parameter " << parameter;
        statics.hudBarShown = 0;
    }
}

// The tools' sound with the sounds heard: a test-driven sound output and a wave for sound 123.
class ToolViewSoundTest : public WithSoundsHeard<ToolViewTest> {
protected:
    static constexpr int32_t kToolSound = 123;
    std::vector<int32_t> soundEntries() const override { return {kToolSound}; }
};

// Every tool but the zoom is heard once as it opens.
TEST_F(ToolViewSoundTest, TheToolsButTheZoomAreHeardOpening) {
    struct Case {
        int32_t parameter;
        bool heard;
    };
    const Case cases[] = {{1, true}, {6, true}, {7, true}, {10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        SoundServer::stopSound();
        m_clock.advance(1000);
        Game::switchState(kBaseState, true);
        openTool(c.parameter);
        EXPECT_EQ(SoundServer::isPlaying(kToolSound), c.heard);
        if (c.heard) {
            EXPECT_EQ((*SoundServer::statics.references.playerLoops)[0], 1) << "played once";
        }
    }
}

}  // namespace

namespace {

// Once the scan is done its lines stay up at the scan's edges and go with the tool as it moves.
TEST_F(ToolViewTest, TheDoneScansLinesGoWithTheTool) {
    loadLongScripts({5});
    openTool(7);
    update();
    Game::postEvent(3);
    update();
    statics.scanScript = 5;
    for (int32_t frame = 0; frame < 100 && statics.scanDone == 0; ++frame) {
        update();
    }
    ASSERT_EQ(statics.scanDone, 1);
    // The tool's opening look may end after the scan: its end shows the tool's look, and the lines come
    // back over it.
    Game::postEvent(EVENT_CURSOR_ANIMATION_ENDED);
    const int32_t cameraBefore = statics.cameraY;
    Game::setCamera(statics.cameraX, statics.cameraY + 8);  // as the stylus moves it
    update();
    ASSERT_NE(statics.cameraY, cameraBefore) << "the tool moved";
    const int32_t y = statics.viewHeight / 2 - statics.viewCentreY + statics.cameraY + statics.viewY;
    ShortArray* cursors = statics.references.cursorInstances;
    for (int32_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(Game::isSpriteInstanceVisible((*cursors)[line]));
        EXPECT_EQ(Game::getSpriteInstanceAnim((*cursors)[line]), 2 + line);
        EXPECT_EQ((*statics.references.spriteInstanceX)[(*cursors)[line]], statics.cameraX);
        EXPECT_EQ((*statics.references.spriteInstanceY)[(*cursors)[line]],
                  y + (line == 0 ? statics.scanTop : statics.scanBottom));
    }
}

}  // namespace
