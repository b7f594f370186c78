// The location view: which loading program its entry builds (with the actor layers the clue markers
// option paints and the last selection forgotten), what its activation sets up (the scene and view by
// the map, the clue counter) and what a return keeps, what leaving saves and unloads, the softkey
// labels, and a location entered through its loading program whose hotspot the stylus selects and
// select or a tap on the highlight uses; the tooltip and hotspot label panels, the blinks and bar
// buttons leaving resets, and the caption bars' closing time.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "device/device_statics.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/events.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/input.h"
#include "game/screens/scene_views.h"
#include "game/script/script.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/string.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/sounds_heard.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kActorEntry = 60;
constexpr int32_t kScriptEntry = 61;
constexpr int32_t kTitle = 0x0003;
constexpr int16_t kDoorScript = 40;
const HotspotRecord kDoor = {21, 300, 100, 80, 60, 2, 0, 7, 0x0001, -1, -1, kDoorScript};
// A hotspot with a bottom-bar text of its own (layer 14).
const HotspotRecord kDesk = {22, 600, 200, 40, 40, 2, 14, -1, 0x0002, 0x0004, -1};
const BackgroundRecord kRoom = {250, 120, 0x002, kTitle, 1, 0, 2, 3, -1};

class LocationViewTest : public DrawingTest {
protected:
    std::vector<std::string> texts() const override { return {"AB", "DOOR", "LEFT", "TITLE", "RIGHT"}; }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack.resize(kScriptEntry + 1);
        pack[kActorEntry] = buildLevelRecords({backgroundRecord(kRoom), hotspotRecord(kDoor), hotspotRecord(kDesk)});
        // The door's script, long enough to be seen running.
        ScriptTrack track;
        track.keyframes = {{0, {}}, {1000, {}}};
        pack[kScriptEntry] = buildScripts({{kDoorScript, {track}}});
        return packs;
    }
    void SetUp() override {
        DrawingTest::SetUp();
        setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
        setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(15));
        setLayer(GUI_LAYER_LOADING, std::vector<GuiElementDefinition>(14));
        // Every location shows the same room; its text pack is none.
        std::vector<int16_t> records;
        for (int32_t location = 0; location < kLocationCount; ++location) {
            records.insert(records.end(), {0, 0, -1, kActorEntry, kScriptEntry, -1, 0, -1});
        }
        ShortArray* table = shortArrayOf(records);
        statics.references.locationTable = table;
        statics.frameDelta = 33;
        switchToState(STATE_UNHANDLED_9);
        takeDebugOutput();
    }
    std::vector<int32_t> program() const {
        std::vector<int32_t> ops;
        for (int32_t i = 0; i < statics.loadingCount; ++i) {
            ops.push_back((*statics.references.loadingOps)[i]);
        }
        return ops;
    }
    std::vector<int32_t> stack() const {
        std::vector<int32_t> ids;
        for (int32_t level = 0; level <= statics.stateLevel; ++level) {
            ids.push_back((*statics.references.stateStack)[level] & ~kStateActivated);
        }
        return ids;
    }
    void update() { Game::sendStateMessage(statics.stateLevel, MSG_UPDATE); }
    // Goes to the location and runs its loading program until the view has had its first frame.
    void enterLocation(int32_t location) {
        Game::goToLocation(1, location);
        for (int32_t frame = 0; frame < 80 && Game::topStateId() != STATE_LOCATION_VIEW; ++frame) {
            // Location 0's scrolling view, under the loading state, is closed by the player.
            if (Game::topStateId() == STATE_TEXT_SCROLLER) {
                Game::popState();
            }
            // The loading screen (after a first location) waits for a tap.
            statics.keysPressed = statics.loadingAwaitTap != 0 ? KEY_SELECT : 0;
            update();
        }
        statics.keysPressed = 0;
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
        update();
        takeDebugOutput();
    }
    // The stylus at a point of the game screen (which the device sees turned).
    void pressAt(int32_t x, int32_t y) { Game::pointerPressed(game(), 480 - y, x); }
    void releaseAt(int32_t x, int32_t y) { Game::pointerReleased(game(), 480 - y, x); }
};

TEST_F(LocationViewTest, TheEntryChoosesTheProgram) {
    struct Case {
        const char* name;
        int32_t location;
        int8_t sixLoaded;
        std::vector<int32_t> stack;
        bool actors;  // the program builds the scene's actors
        bool saves;
        int8_t sixLoadedAfter;
        int8_t sceneSlotAfter;
    };
    const Case cases[] = {
        {"a first visit to location 6 keeps its scenes", 6, 0, {2, 6}, true, true, 1, 3},
        {"location 6 again only re-enters", 6, 1, {2, 6}, false, false, 1, 3},
        {"leaving location 6 for another unloads its scenes", 4, 1, {2, 6}, true, true, 0, 0},
        {"location 0 shows the scrolling view first and does not save", 0, 0, {2, 7, 6}, true, false, 0, 3},
    };
    for (const Case& c : cases) {
        switchToState(STATE_UNHANDLED_9);
        statics.loadingCount = 0;
        statics.locationSixLoaded = c.sixLoaded;
        statics.sceneSlot = 3;
        statics.dialogInterrogation = 1;  // as an interrogation's dialogue left it
        statics.selectedActor = 1;
        statics.scrollLeft = 5;  // as a script's scroll limits left it
        Game::goToLocation(1, c.location);
        const std::vector<int32_t> ops = program();
        EXPECT_EQ(stack(), c.stack) << c.name;
        EXPECT_EQ(statics.currentLocation, c.location) << c.name;
        EXPECT_EQ(std::count(ops.begin(), ops.end(), STEP_FIRST_ACTORS) > 0, c.actors) << c.name;
        EXPECT_EQ(std::count(ops.begin(), ops.end(), STEP_SAVE) > 0, c.saves) << c.name;
        EXPECT_EQ(ops.back(), STEP_END) << c.name;
        EXPECT_EQ(statics.locationSixLoaded, c.sixLoadedAfter) << c.name;
        EXPECT_EQ(statics.sceneSlot, c.sceneSlotAfter) << c.name;
        EXPECT_EQ(statics.scrollLeft, 0) << c.name << ": the left scroll limit starts at the scene's edge";
        EXPECT_EQ(statics.scrollRight, -1) << c.name;
        EXPECT_EQ(statics.viewInitialised, 0) << c.name;
        EXPECT_EQ(statics.dialogInterrogation, 0) << c.name << ": a browser opened here is no interrogation's";
        EXPECT_EQ(statics.selectedActor, -1) << c.name << ": nothing selected";
    }
}

TEST_F(LocationViewTest, TheActivationSetsUpTheViewAndAReturnKeepsIt) {
    enterLocation(2);
    EXPECT_EQ(statics.viewWidth, kSceneBandWidth);
    EXPECT_EQ(statics.viewY, kSceneBandY);
    EXPECT_EQ(statics.scrollRight, kSceneBandWidth) << "no map: the scene is one band wide";
    EXPECT_EQ(statics.cameraX, kRoom.cameraX);
    EXPECT_EQ(statics.cameraY, kRoom.cameraY);
    EXPECT_EQ(statics.hintWord & 0xFFF, kRoom.hint);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), kTitle);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 7), 0x1703);
    EXPECT_EQ(statics.leftBarButtonShown, 1);
    EXPECT_EQ(statics.rightBarButtonShown, 0);
    EXPECT_EQ(statics.rightSoftkey, kRoom.rightSoftkey);
    EXPECT_EQ(statics.leftSoftkey, kRoom.leftSoftkey);
    EXPECT_EQ(statics.softkeyLayerActive, 0);
    EXPECT_EQ(statics.viewInitialised, 1);
    EXPECT_EQ(statics.pickLayer, 0) << "the arrival layer is picked in the first frame only";
    EXPECT_EQ(statics.previousPickLayer, 4);

    // Something pushed over the view and popped: camera and cursor stay where they were; the layer
    // it painted is put aside.
    Game::setCameraNow(500, 200);
    Game::pushState(STATE_UNHANDLED_9);
    update();
    EXPECT_EQ(statics.viewCoverCount, 1);
    statics.paintLayer = 9;
    Game::popState();
    update();
    EXPECT_EQ((std::vector<int32_t>{statics.previousPaintLayer, statics.paintLayer}), (std::vector<int32_t>{9, 0}))
        << "the paint layer put aside, the scene's own painted";
    EXPECT_EQ(statics.cameraX, 500);
    EXPECT_EQ(statics.cameraY, 200);
    EXPECT_EQ(statics.viewCentreX, 400);

    // Left and entered afresh, the view starts from the room's camera again.
    switchToState(STATE_UNHANDLED_9);
    enterLocation(2);
    EXPECT_EQ(statics.cameraX, kRoom.cameraX);
    EXPECT_EQ(statics.cameraY, kRoom.cameraY);

    // So does a view pushed over one that is shown (a script's go-to that pushes the state).
    Game::setCameraNow(500, 200);
    states::writeSceneParams({.location = 2});
    Game::pushState(STATE_LOCATION_VIEW);
    for (int32_t frame = 0; frame < 80 && Game::topStateId() != STATE_LOCATION_VIEW; ++frame) {
        statics.keysPressed = statics.loadingAwaitTap != 0 ? KEY_SELECT : 0;
        update();
    }
    statics.keysPressed = 0;
    ASSERT_EQ(stack(), (std::vector<int32_t>{STATE_LOCATION_VIEW, STATE_LOCATION_VIEW}));
    update();
    EXPECT_EQ(statics.cameraX, kRoom.cameraX);
    EXPECT_EQ(statics.cameraY, kRoom.cameraY);
}

// Back from a screen pushed over it, the view leaves the cursor alone while it shows one of its
// normal looks (animations up to 12); a cursor left in another look is placed afresh, in its idle look
// (animation 0).
TEST_F(LocationViewTest, AReturnPlacesTheCursorAfreshOnlyFromALookPastTheNormalOnes) {
    struct Case {
        int32_t look;
        int32_t lookAfter;
    };
    const Case cases[] = {{1, 1}, {12, 12}, {13, 0}, {20, 0}};
    enterLocation(2);
    const auto cursorLook = [] {
        return Game::getSpriteInstanceAnim((*statics.references.cursorInstances)[CURSOR_MAIN]);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look);
        Game::pushState(STATE_UNHANDLED_9);
        update();
        Game::setSpriteInstanceAnim((*statics.references.cursorInstances)[CURSOR_MAIN], c.look, 0);
        Game::popState();
        update();
        EXPECT_EQ(cursorLook(), c.lookAfter);
    }
}

// A scene lower or narrower than the scene band (800 x 324 at y 64) leaves the rest of the band to no
// one: what a screen drawn over the view put there (the examine panel's edge) stayed after it closed.
// The view keeps that part black, on every side, and leaves the view itself to the scene.
TEST_F(LocationViewTest, TheSceneBandOutsideTheViewIsKeptBlack) {
    struct Case {
        const char* name;
        int32_t x, y, w, h;  // the view
        std::vector<std::pair<int32_t, int32_t>> black;
        std::pair<int32_t, int32_t> edge;  // the view's own pixel beside them
    };
    const Case cases[] = {
        {"a lower scene", 0, 64, 800, 320, {{400, 384}, {400, 387}}, {400, 383}},
        {"a view that starts lower", 0, 70, 800, 318, {{400, 64}, {400, 69}}, {400, 70}},
        {"a narrower view", 0, 64, 790, 324, {{790, 200}, {799, 200}}, {789, 200}},
        {"a view that starts further right", 10, 64, 790, 324, {{0, 200}, {9, 200}}, {10, 200}},
    };
    enterLocation(2);
    lcdui::Graphics* screen = lcdui::Image::getGraphics(game()->backBuffer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::setViewport(c.x, c.y, c.w, c.h);
        statics.references.currentGraphics = screen;
        for (int32_t y = kSceneBandY; y < kSceneBandY + kSceneBandHeight; ++y) {
            for (int32_t x = 0; x < kSceneBandWidth; ++x) {
                backBufferPixel(x, y) = 0x8410;
            }
        }
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        for (const auto& [x, y] : c.black) {
            EXPECT_EQ(backBufferPixel(x, y), 0) << x << ", " << y;
        }
        EXPECT_EQ(backBufferPixel(c.edge.first, c.edge.second), 0x8410) << "the view's edge";
    }
}

TEST_F(LocationViewTest, TheActivationChoosesTheBarAndTitle) {
    struct Case {
        const char* name;
        int32_t location;
        int32_t selected;  // before the activation
        int32_t barText;
        int32_t savedBarTextAfter;
        int32_t titleIcon;
        int32_t cameraX;  // the map puts the cursor on a sign (here the first hotspot's middle)
        bool hintShown;   // the top bar's hint (elements 13 and 14): the map without a sign in focus
        int32_t hintWord;  // after a return with 0x0033 in it: the sub-locations' host reads the room's
        int32_t cursorLook;  // after a return in look 5: the sub-locations' host puts it back to idle (0)
    };
    const Case cases[] = {
        {"the scene's own bar text", 2, -1, 0x1703, -1, 4, kRoom.cameraX, false, 0x0033, 5},
        {"a hotspot with its own bar text keeps it", 2, 1, 0x2E54, 0x55, 4, kRoom.cameraX, false, 0x0033, 5},
        {"a hotspot of the scene layer", 2, 0, 0x1703, -1, 4, kRoom.cameraX, false, 0x0033, 5},
        {"the map", 1, -1, 0x1702, -1, 3, kDoor.x + kDoor.width / 2, true, 0x0033, 5},
        {"the sub-locations' host", LOCATION_SUB_HOST, -1, 0x1703, -1, 4, kRoom.cameraX, false, kRoom.hint, 0},
    };
    for (const Case& c : cases) {
        switchToState(STATE_UNHANDLED_9);
        enterLocation(c.location);
        Game::pushState(STATE_UNHANDLED_9);
        update();
        statics.selectedActor = c.selected;
        statics.savedBarText = 0x55;
        for (int32_t element : {13, 14}) {
            Game::showElement(GUI_LAYER_OVERLAY, element);
        }
        statics.hintWord = 0x0033;
        Game::setSpriteInstanceAnim((*statics.references.cursorInstances)[CURSOR_MAIN], 5, 0);
        Game::popState();
        update();
        EXPECT_EQ(statics.hintWord, c.hintWord) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim((*statics.references.cursorInstances)[CURSOR_MAIN]), c.cursorLook)
            << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 7), c.barText) << c.name;
        for (int32_t element : {13, 14}) {
            EXPECT_EQ(Game::isElementVisible(GUI_LAYER_OVERLAY, element), c.hintShown)
                << c.name << ": top bar element " << element;
        }
        EXPECT_EQ(statics.savedBarText, c.savedBarTextAfter) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 3), c.titleIcon) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), kTitle) << c.name;
        EXPECT_EQ(statics.cameraX, c.cameraX) << c.name;
    }
}

// Activated, the sub-locations' host starts the entry script of a case object ready to advance (state
// bits 0x208; here the door's script); another location does not.
TEST_F(LocationViewTest, TheSubLocationsHostStartsTheEntryScriptOfAnObjectReadyToAdvance) {
    for (const int32_t location : {LOCATION_SUB_HOST, 2}) {
        SCOPED_TRACE(location);
        switchToState(STATE_UNHANDLED_9);
        ShortArray* objects = newShortArray(kCaseObjectCount * kCaseObjectWords);
        statics.references.caseObjects = objects;
        for (int32_t object = 0; object < kCaseObjectCount; ++object) {
            (*objects)[object * kCaseObjectWords + 1] = -256;  // no flag table
        }
        (*objects)[kFirstCaseObject * kCaseObjectWords] = 0x208;
        (*objects)[kFirstCaseObject * kCaseObjectWords + 1] = 0;  // flag table 0
        ObjectArray* tables = newObjectArray(0, 1);
        statics.references.flagTables = tables;
        ShortArray* table = shortArrayOf({0, -1, 0, -1, 0, kDoorScript});
        (*tables)[0] = table;
        enterLocation(location);
        EXPECT_EQ(Game::isScriptRunning(Game::findScript(kDoorScript)), location == LOCATION_SUB_HOST);
    }
}

// A location entered afresh forgets the hotspot selected in the last one: the bar shows the scene's
// own text, not that of the hotspot which had the same place in the last scene's table.
TEST_F(LocationViewTest, AFreshEntryForgetsTheLastSelection) {
    enterLocation(2);
    switchToState(STATE_UNHANDLED_9);
    statics.selectedActor = 1;  // the desk: a bar text of its own
    statics.savedBarText = 0x55;
    enterLocation(2);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 7), 0x1703);
    EXPECT_EQ(statics.savedBarText, -1);
}

// With the debug menu's reveal on, entering the interrogation host puts every hotspot in its revealed
// state (6); other locations, or the reveal off, leave them as the scene made them.
TEST_F(LocationViewTest, TheDebugRevealOpensTheInterrogationHostsHotspotsOnly) {
    struct Case {
        int32_t location;
        int8_t reveal;
        int32_t state;
    };
    const Case cases[] = {{LOCATION_INTERROGATION, 0, 2}, {LOCATION_INTERROGATION, 1, 6}, {2, 1, 2}, {LOCATION_SUB_HOST, 1, 2}};
    for (const Case& c : cases) {
        switchToState(STATE_UNHANDLED_9);
        statics.debugRevealHotspots = c.reveal;
        enterLocation(c.location);
        std::vector<int32_t> states;
        for (int32_t i = 0; i < 2; ++i) {
            states.push_back(world::word(world::hotspotAt(i), world::ActorWord::state) & 0xFFF);
        }
        EXPECT_EQ(states, std::vector<int32_t>(2, c.state)) << "location " << c.location << ", reveal " << int{c.reveal};
    }
    statics.debugRevealHotspots = 0;
}

// The debug slot that opens every location, raised on the map, focuses the first sign again: the camera
// back where the entry put it, the sign's name on the label.
TEST_F(LocationViewTest, OpeningEveryLocationOnTheMapFocusesItsSignAgain) {
    enterLocation(LOCATION_MAP);
    const int32_t cameraX = statics.cameraX;
    const int32_t cameraY = statics.cameraY;
    Game::setCameraNow(0, 0);
    ASSERT_NE(statics.cameraX, cameraX);
    Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, -1);
    (*statics.references.debugFlags)[10] = true;
    Game::applyCheatFlags();
    EXPECT_EQ(statics.cameraX, cameraX);
    EXPECT_EQ(statics.cameraY, cameraY);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), kDoor.name) << "the first sign's name";
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(world::word(world::hotspotAt(i), world::ActorWord::state) & 0xFFF, 6) << "sign " << i << " shown";
    }
    EXPECT_EQ((*statics.references.locationTable)[3 * kLocationRecordSize + LOCATION_MAP_STATE], 2) << "opened";
}

// The entry paints the figures' layer of actors with the scene's only while the clue markers option
// is on.
TEST_F(LocationViewTest, TheEntryTakesTheFiguresLayerWithTheClueMarkersOption) {
    struct Case {
        const char* name;
        int32_t gameFlags;
        int32_t mask;
    };
    const Case cases[] = {
        {"clue markers on", GAME_FLAG_CLUE_MARKERS, ACTOR_LAYERS_WITH_FIGURES},
        {"clue markers off", ~GAME_FLAG_CLUE_MARKERS & 0xFF, ACTOR_LAYERS_SCENE},
    };
    for (const Case& c : cases) {
        switchToState(STATE_UNHANDLED_9);
        statics.gameFlags = static_cast<decltype(statics.gameFlags)>(c.gameFlags);
        statics.actorLayerMask = -1;
        Game::goToLocation(1, 2);
        EXPECT_EQ(statics.actorLayerMask, c.mask) << c.name;
    }
}

// The scene is the size of its map (the band's while there is none, or the map is empty); the view is the band, or the
// map's width or height where that is smaller.
TEST_F(LocationViewTest, TheActivationSizesTheSceneAndTheViewByTheMap) {
    enterLocation(2);
    struct Case {
        const char* name;
        int32_t columns;  // of 10 pixels; 0: no map
        int32_t rows;
        std::vector<int32_t> scene;  // width, height
        std::vector<int32_t> view;
    };
    const Case cases[] = {
        {"a wide, low map", 100, 20, {1000, 200}, {800, 200}},
        {"a narrow, tall map", 50, 40, {500, 400}, {500, 324}},
        {"no map", 0, 0, {800, 324}, {800, 324}},
        {"a map of no rows, as the band", 30, 0, {800, 324}, {800, 324}},
    };
    const int32_t slot = statics.sceneSlot;
    for (const Case& c : cases) {
        (*statics.references.sceneMap)[slot] = c.columns > 0 ? newShortArray(c.columns * c.rows + 1) : nullptr;
        (*statics.references.sceneMapWidth)[slot] = c.columns;
        (*statics.references.sceneMapHeight)[slot] = c.rows;
        (*statics.references.sceneTileWidth)[slot] = 10;
        (*statics.references.sceneTileHeight)[slot] = 10;
        statics.scrollLeft = -10;  // as a tool left it
        statics.scrollRight = -1;
        screens::setUpSceneBand();
        EXPECT_EQ((std::vector<int32_t>{statics.sceneWidth, statics.sceneHeight}), c.scene) << c.name;
        EXPECT_EQ((std::vector<int32_t>{statics.viewWidth, statics.viewHeight}), c.view) << c.name;
        EXPECT_EQ((std::vector<int32_t>{statics.viewX, statics.viewY}), (std::vector<int32_t>{0, kSceneBandY}))
            << c.name;
        EXPECT_EQ((std::vector<int32_t>{statics.scrollLeft, statics.scrollRight}),
                  (std::vector<int32_t>{0, c.scene[0]}))
            << c.name;
    }
}

// The activation counts the location's clues: those still open (their object's first bit clear) and
// all of them.
TEST_F(LocationViewTest, TheActivationCountsTheLocationsClues) {
    enterLocation(2);
    ObjectArray* lists = newObjectArray(0, kLocationCount);
    statics.references.locationClueLists = lists;
    ShortArray* clues = shortArrayOf({10, 11, 12});
    (*statics.references.locationClueLists)[2] = clues;
    std::vector<int16_t> objects(20 * 12, 0);
    objects[11 * 12] = 1;  // clue 11 solved
    ShortArray* records = shortArrayOf(objects);
    statics.references.caseObjects = records;
    for (int32_t element : {GUI_OVERLAY_OPEN_CLUES, GUI_OVERLAY_CLUE_TOTAL}) {
        Game::setElementParam(GUI_LAYER_OVERLAY, element, -5);
    }
    Game::pushState(STATE_UNHANDLED_9);
    update();
    Game::popState();
    update();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_OPEN_CLUES), 2);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_CLUE_TOTAL), 3);
}

// Back on the map from a screen over it, with the sign of the place the player came from in focus
// again, the top bar shows that place's clue counter in place of the map's hint.
TEST_F(LocationViewTest, BackOnTheMapTheSignInFocusShowsItsPlacesCounter) {
    ShortArray* table = statics.references.locationTable;
    (*table)[2 * kLocationRecordSize + LOCATION_MAP_STATE] = 1;
    (*table)[2 * kLocationRecordSize + LOCATION_MAP_ACTOR] = static_cast<int16_t>(kDoor.id);
    ObjectArray* lists = newObjectArray(0, kLocationCount);
    statics.references.locationClueLists = lists;
    ShortArray* clues = shortArrayOf({10, 11, 12});
    (*statics.references.locationClueLists)[2] = clues;
    std::vector<int16_t> objects(20 * 12, 0);
    objects[11 * 12] = 1;  // clue 11 solved
    ShortArray* records = shortArrayOf(objects);
    statics.references.caseObjects = records;
    enterLocation(2);
    switchToState(STATE_UNHANDLED_9);
    enterLocation(LOCATION_MAP);
    update();  // past the arrival layer's pick
    ASSERT_EQ(statics.selectedActor, 0) << "the door, location 2's sign";
    Game::setCameraNow(500, 200);  // the camera moved off the sign while the screen was over the map
    Game::pushState(STATE_UNHANDLED_9);
    update();
    for (int32_t element : {GUI_OVERLAY_OPEN_CLUES, GUI_OVERLAY_CLUE_TOTAL}) {
        Game::setElementParam(GUI_LAYER_OVERLAY, element, -5);
    }
    Game::popState();
    update();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_OPEN_CLUES), 2);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_CLUE_TOTAL), 3);
    for (int32_t element : {GUI_OVERLAY_HINT, GUI_OVERLAY_HINT_PARAM}) {
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_OVERLAY, element)) << "the map's hint, element " << element;
    }
}

TEST_F(LocationViewTest, LeavingSavesUnloadsAndStopsBlinking) {
    struct Case {
        const char* name;
        int32_t location;
        int32_t returnLocation;
        int32_t currentAfter;
        bool unloaded;
    };
    const Case cases[] = {
        {"a location is unloaded", 2, -1, 2, true},
        {"location 6 keeps its scenes for its rooms", 6, -1, 6, false},
        {"location 0 goes back to the location it was opened from", 0, 4, 4, true},
    };
    for (const Case& c : cases) {
        switchToState(STATE_UNHANDLED_9);
        statics.locationSixLoaded = 0;
        enterLocation(c.location);
        statics.returnLocation = c.returnLocation;
        statics.tooltipShown = 1;
        statics.cursorBlocked = 1;
        statics.flashTick = 3;
        statics.shakeTick = 3;
        Game::postEvent(EVENT_FLASH_ENDED);
        Game::postEvent(EVENT_SHAKE_ENDED);
        Game::setElementFlags(GUI_LAYER_BAR, 1, GUI_BLINK, 0);
        (*statics.references.blinkListLayers)[4] = GUI_LAYER_BAR;
        (*statics.references.blinkListElements)[4] = 1;
        const bool loadedBefore = CActor::findById(kDoor.id) != nullptr;
        Game::saveViewSnapshot(1);
        Game::switchState(STATE_UNHANDLED_9);
        EXPECT_TRUE(loadedBefore) << c.name;
        EXPECT_EQ(statics.currentLocation, c.currentAfter) << c.name;
        EXPECT_EQ(statics.previousLocation, c.location) << c.name;
        EXPECT_EQ(CActor::findById(kDoor.id) == nullptr, c.unloaded) << c.name;
        EXPECT_EQ(statics.tooltipShown, 0) << c.name;
        EXPECT_EQ(statics.cursorBlocked, 0) << c.name;
        EXPECT_EQ(statics.flashTick, -1) << c.name;
        EXPECT_EQ(statics.shakeTick, -1) << c.name;
        EXPECT_LT(Game::findEvent(EVENT_FLASH_ENDED), 0) << c.name;
        EXPECT_LT(Game::findEvent(EVENT_SHAKE_ENDED), 0) << c.name;
        EXPECT_FALSE(Game::testElementFlags(GUI_LAYER_BAR, 1, GUI_BLINK)) << c.name;
        EXPECT_EQ((*statics.references.blinkListLayers)[4], -1) << c.name;
        EXPECT_EQ(statics.viewInitialised, 0) << c.name;
        // The view's snapshot, taken as it was covered, is forgotten: none of its fields is kept.
        auto* snapshot = static_cast<IntArray*>((*statics.references.viewSnapshots)[1]);
        for (int32_t field = 0; field < snapshot->length; ++field) {
            EXPECT_EQ((*snapshot)[field], -1) << c.name << ": snapshot field " << field;
        }
    }
}

// Leaving closes the caption bars in one frame, the captions' font back in its first palette; left
// in the cinema mode (no cursor), it also gives the bottom bar and the cursor back.
TEST_F(LocationViewTest, LeavingClosesTheCaptionBarsAndEndsTheCinemaMode) {
    struct Case {
        const char* name;
        int8_t cursorOff;
        int8_t hudBarShownAfter;
    };
    const Case cases[] = {{"with the cursor", 0, 0}, {"in the cinema mode", 1, 1}};
    IntArray* bars = statics.references.highlightBars;
    auto* font = static_cast<Sprite*>((*statics.references.fonts)[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switchToState(STATE_UNHANDLED_9);
        enterLocation(2);
        Game::showCaptionBars(1, 92, 0);
        Game::updateTransitions();
        ASSERT_EQ((*bars)[4], 92) << "the upper bar shown";
        font->currentPalette = 2;
        statics.cursorOff = c.cursorOff;
        statics.hudBarShown = 0;
        switchToState(STATE_UNHANDLED_9);
        Game::updateTransitions();
        EXPECT_EQ((*bars)[4], 0) << "closed in one frame";
        EXPECT_EQ(font->currentPalette, 0);
        EXPECT_EQ(statics.cursorOff, 0);
        EXPECT_EQ(statics.hudBarShown, c.hudBarShownAfter);
    }
}

// Leaving a location writes it into the save: its actors' states in its own section (11 + the
// location) and the shared tables.
TEST_F(LocationViewTest, LeavingWritesTheLocationIntoTheSave) {
    std::vector<int16_t> sizes(32, 0);
    sizes[0] = 31;  // the header: one byte per section after it
    sizes[kFirstLocationSection + 2] = 8;
    statics.references.saveSectionSizes = shortArrayOf(sizes);
    ByteArray* save = newByteArray(Game::saveSectionOffset(32));
    statics.references.saveBuffer = save;
    enterLocation(2);
    CActor* door = CActor::findById(kDoor.id);
    ASSERT_NE(door, nullptr);
    constexpr int32_t kNewState = 0x5A;
    world::setWord(door, world::ActorWord::state, kNewState);
    for (int32_t i = 0; i < save->length; ++i) {
        (*save)[i] = 0;
    }
    switchToState(STATE_UNHANDLED_9);
    const int32_t at = Game::saveSectionOffset(kFirstLocationSection + 2);
    const std::vector<int8_t> section(&(*save)[at], &(*save)[at] + 8);
    EXPECT_TRUE(std::find(section.begin(), section.end(), kNewState) != section.end()) << "the door's new state";
    EXPECT_EQ((*save)[kFirstLocationSection + 2 - 1], 1) << "the location's section is marked written";
    EXPECT_EQ((*save)[4 - 1], 1) << "and so are the shared ones";
    statics.references.saveBuffer = nullptr;
}

// Entering a location puts it into the save at once as the place a saved game goes on from, even
// where its program stores no save (location 6 entered again); the credits' place is never saved.
TEST_F(LocationViewTest, EnteringPutsTheLocationIntoTheSave) {
    std::vector<int16_t> sizes(32, 0);
    sizes[0] = 31;
    sizes[2] = 2;
    statics.references.saveSectionSizes = shortArrayOf(sizes);
    ByteArray* save = newByteArray(Game::saveSectionOffset(32));
    statics.references.saveBuffer = save;
    struct Case {
        const char* name;
        int32_t location;
        int8_t sixLoaded;
        int32_t saved;
    };
    const Case cases[] = {
        {"a location", 4, 0, 4},
        {"location 6 entered again", 6, 1, 6},
        {"the credits' place", 0, 0, 3},
    };
    const int32_t at = Game::saveSectionOffset(2);
    for (const Case& c : cases) {
        switchToState(STATE_UNHANDLED_9);
        statics.loadingCount = 0;
        statics.locationSixLoaded = c.sixLoaded;
        (*save)[at] = 3;  // a short, low byte first
        (*save)[at + 1] = 0;
        Game::goToLocation(1, c.location);
        EXPECT_EQ(((*save)[at] & 0xFF) | ((*save)[at + 1] & 0xFF) << 8, c.saved) << c.name;
    }
    statics.references.saveBuffer = nullptr;
}

// The view over a record store the game can keep its save in.
class StoredSaveLocationViewTest : public LocationViewTest {
protected:
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        LocationViewTest::prepareResources(resources);
        resources["constants.bin"] = buildConstantsPool(recordStoreTestConstants());
    }
};

// Leaving stores the save it has written the location into: a new start reads the door's state back.
TEST_F(StoredSaveLocationViewTest, LeavingStoresTheSave) {
    std::vector<int16_t> sizes(32, 0);
    sizes[0] = 31;
    sizes[kFirstLocationSection + 2] = 8;
    statics.references.saveSectionSizes = shortArrayOf(sizes);
    Game::loadSaveData();
    ASSERT_NE(statics.references.saveBuffer, nullptr);
    enterLocation(2);
    CActor* door = CActor::findById(kDoor.id);
    ASSERT_NE(door, nullptr);
    constexpr int32_t kNewState = 0x5A;
    world::setWord(door, world::ActorWord::state, kNewState);
    switchToState(STATE_UNHANDLED_9);
    statics.references.saveBuffer = nullptr;
    deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
    Game::loadSaveData();
    ByteArray* save = statics.references.saveBuffer;
    ASSERT_NE(save, nullptr);
    const int32_t at = Game::saveSectionOffset(kFirstLocationSection + 2);
    const std::vector<int8_t> section(&(*save)[at], &(*save)[at] + 8);
    EXPECT_TRUE(std::find(section.begin(), section.end(), kNewState) != section.end()) << "the door's new state";
    statics.references.saveBuffer = nullptr;
}

// Entering stores the save at once: a new start goes on from the location entered, though its
// loading program has not run yet.
TEST_F(StoredSaveLocationViewTest, EnteringStoresTheSave) {
    std::vector<int16_t> sizes(32, 0);
    sizes[0] = 31;
    sizes[2] = 2;
    statics.references.saveSectionSizes = shortArrayOf(sizes);
    Game::loadSaveData();
    ASSERT_NE(statics.references.saveBuffer, nullptr);
    Game::goToLocation(1, 4);
    statics.references.saveBuffer = nullptr;
    deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
    Game::loadSaveData();
    ByteArray* save = statics.references.saveBuffer;
    ASSERT_NE(save, nullptr);
    const int32_t at = Game::saveSectionOffset(2);
    EXPECT_EQ(((*save)[at] & 0xFF) | ((*save)[at + 1] & 0xFF) << 8, 4);
    statics.references.saveBuffer = nullptr;
}

TEST_F(LocationViewTest, SoftkeyLabelsAreTheTextsAndOnlyAChangeRepaints) {
    ByteArray* left = Game::getText(2);
    ByteArray* right = Game::getText(4);
    Game::setSoftkeyTexts(4, 2);
    EXPECT_EQ(statics.references.leftSoftkeyShown, left);
    EXPECT_EQ(statics.references.rightSoftkeyShown, right);
    EXPECT_EQ(statics.softkeyBarDirty, 1);
    statics.softkeyBarDirty = 0;
    Game::setSoftkeyTexts(4, 2);
    EXPECT_EQ(statics.softkeyBarDirty, 0);
    // The ids are 16-bit: 0xFFFF is no label.
    Game::setSoftkeyTexts(0xFFFF, 2);
    EXPECT_EQ(statics.references.rightSoftkeyShown, nullptr);
    EXPECT_EQ(statics.softkeyBarDirty, 1);
}

TEST_F(LocationViewTest, AStylusPressSelectsTheHotspotAndSelectOrATapUsesIt) {
    enterLocation(2);
    pressAt(340, 194);
    update();
    update();  // the highlight follows the pick of the frame before
    EXPECT_EQ(statics.cameraX, 340);
    EXPECT_EQ(statics.cameraY, 130);
    EXPECT_EQ(statics.selectedActor, 0);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), kDoor.name);
    EXPECT_EQ((std::vector<int32_t>(statics.highlightRect, statics.highlightRect + 4)),
              (std::vector<int32_t>{300, 164, 80, 60}));

    // Select uses the hotspot: the idle hint is reset and the hotspot's script runs.
    const int32_t doorScript = Game::findScript(kDoorScript);
    ASSERT_NE(doorScript, -1);
    ASSERT_FALSE(Game::isAnyScriptRunning());
    statics.idleHintShown = 1;
    statics.keysPressed = KEY_SELECT;
    update();
    statics.keysPressed = 0;
    EXPECT_EQ(statics.idleHintShown, 0);
    EXPECT_TRUE(Game::isScriptRunning(doorScript));

    // So does a tap on the highlight, but not one beside it.
    Game::resetScripts();
    statics.idleHintShown = 1;
    m_clock.advance(1000);
    releaseAt(100, 300);
    update();
    EXPECT_EQ(statics.idleHintShown, 1);
    EXPECT_FALSE(Game::isAnyScriptRunning());
    releaseAt(340, 194);
    update();
    EXPECT_EQ(statics.idleHintShown, 0);
    EXPECT_EQ(statics.selectedActor, 0);
    EXPECT_TRUE(Game::isScriptRunning(doorScript));

    // The highlight takes taps on its edges too: (300, 164) to (380, 224).
    struct Tap {
        int32_t x, y;
        bool used;
    };
    const Tap taps[] = {{300, 164, true}, {380, 224, true}, {381, 194, false}, {340, 225, false}, {299, 194, false}};
    for (const Tap& tap : taps) {
        Game::resetScripts();
        statics.idleHintShown = 1;
        m_clock.advance(1000);
        releaseAt(tap.x, tap.y);
        update();
        ASSERT_EQ((std::vector<int32_t>(statics.highlightRect, statics.highlightRect + 4)),
                  (std::vector<int32_t>{300, 164, 80, 60}));
        EXPECT_EQ(Game::isScriptRunning(doorScript), tap.used) << tap.x << ", " << tap.y;
        EXPECT_EQ(statics.idleHintShown, tap.used ? 0 : 1) << tap.x << ", " << tap.y << ": the idle hint";
    }
}

// The keys that use the selected hotspot: select and the number 5, not the left softkey's key (the
// softkey has its own action); and a tap on the bar's centre button (333, 408, 133 x 33).
TEST_F(LocationViewTest, TheSelectKeysAndTheCentreButtonUseTheHotspot) {
    enterLocation(2);
    pressAt(340, 194);
    update();
    update();
    ASSERT_EQ(statics.selectedActor, 0);
    const int32_t doorScript = Game::findScript(kDoorScript);
    ASSERT_NE(doorScript, -1);
    struct Case {
        const char* name;
        int32_t keys;
        int32_t tapX;  // -1: no tap
        int32_t tapY;
        bool uses;
    };
    const Case cases[] = {
        {"select", KEY_SELECT, -1, -1, true},
        {"number 5", KEY_NUM5, -1, -1, true},
        {"the left softkey", KEY_LEFT_SOFTKEY, -1, -1, false},
        {"a tap on the centre button", 0, 400, 425, true},
        {"a tap just inside its top left corner", 0, 334, 409, true},
        {"a tap below the bar's top, right of the button", 0, 480, 425, false},
    };
    for (const Case& c : cases) {
        Game::resetScripts();
        m_clock.advance(1000);
        statics.keysPressed = c.keys;
        if (c.tapX >= 0) {
            releaseAt(c.tapX, c.tapY);
        }
        update();
        statics.keysPressed = 0;
        Game::resetPointer();
        EXPECT_EQ(Game::isScriptRunning(doorScript), c.uses) << c.name;
    }
}

// A location's own text pack (the high byte of its text) is loaded with it and let go when it is
// left.
TEST_F(LocationViewTest, ALocationsTextsGoWithIt) {
    (*statics.references.locationTable)[2 * kLocationRecordSize + LOCATION_TEXT] = 0x0001;  // pack 0
    enterLocation(2);
    ASSERT_NE(Game::getText(1), nullptr);
    switchToState(STATE_UNHANDLED_9);
    EXPECT_EQ(Game::getText(1), nullptr);
}

// Leaving stops every blink of the blink list, whichever layer it is on, and empties its entries;
// the bar's buttons stop animating and blinking and go back to their idle looks, and its shortcut is
// dropped; a hint word a tool put aside comes back under the flags.
TEST_F(LocationViewTest, LeavingStopsEveryBlinkAndPutsTheBarButtonsAtRest) {
    enterLocation(2);
    ShortArray* layers = statics.references.blinkListLayers;
    ShortArray* elements = statics.references.blinkListElements;
    const int32_t last = kBlinkListSize - 1;
    for (const auto& [entry, element] : {std::pair{0, 2}, std::pair{last, 3}}) {
        Game::setElementFlags(GUI_LAYER_OVERLAY, element, GUI_BLINK, 0);
        (*layers)[entry] = GUI_LAYER_OVERLAY;
        (*elements)[entry] = static_cast<int16_t>(element);
    }
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME, BAR_LEFT_BUTTON_PRESSED);
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME, 10);
    statics.hudButtonAction = 29;  // a shortcut the bar offered here
    statics.hintWord = 0x3055;
    statics.previousHintWord = 0x0123;
    // Both buttons animating and blinking.
    Sprite* sprite = spriteOf(blockSprite(4, 1, {kRed}));
    for (int16_t* instance : {&statics.leftButtonInstance, &statics.rightButtonInstance}) {
        *instance = static_cast<int16_t>(Game::newSpriteInstance(sprite, 0, 10, 10, 0, 0, END_LOOP, false, false, -1, -1, 0, 0));
    }
    const int32_t buttons[] = {statics.leftButtonInstance, statics.rightButtonInstance};
    for (int32_t element : {GUI_BAR_LEFT_BUTTON, GUI_BAR_RIGHT_BUTTON}) {
        Game::setElementFlags(GUI_LAYER_BAR, element, GUI_BLINK, 0);
    }
    for (int32_t element : {GUI_BAR_LEFT_BUTTON_FRAME, GUI_BAR_RIGHT_BUTTON_FRAME}) {
        Game::setElementFlags(GUI_LAYER_BAR, element, GUI_ANIMATING, 0);
    }
    Game::switchState(STATE_UNHANDLED_9);
    EXPECT_EQ(statics.leftButtonInstance, -1);
    EXPECT_EQ(statics.rightButtonInstance, -1);
    for (const int32_t slot : buttons) {
        EXPECT_NE((*statics.references.spriteInstanceFlags)[slot] & INSTANCE_ENDING, 0) << "slot " << slot;
    }
    for (int32_t element : {GUI_BAR_LEFT_BUTTON, GUI_BAR_RIGHT_BUTTON}) {
        EXPECT_FALSE(Game::testElementFlags(GUI_LAYER_BAR, element, GUI_BLINK)) << "bar element " << element;
    }
    for (int32_t element : {GUI_BAR_LEFT_BUTTON_FRAME, GUI_BAR_RIGHT_BUTTON_FRAME}) {
        EXPECT_FALSE(Game::testElementFlags(GUI_LAYER_BAR, element, GUI_ANIMATING)) << "bar element " << element;
    }
    EXPECT_EQ(statics.hudButtonAction, -1) << "no shortcut is carried away";
    EXPECT_EQ(statics.hintWord, 0x3123) << "the hint word put aside, under the flags";
    EXPECT_EQ(statics.previousHintWord, -1);
    for (const int32_t element : {2, 3}) {
        EXPECT_FALSE(Game::testElementFlags(GUI_LAYER_OVERLAY, element, GUI_BLINK)) << element;
    }
    for (const int32_t entry : {0, last}) {
        EXPECT_EQ((*layers)[entry], -1) << entry;
        EXPECT_EQ((*elements)[entry], -1) << entry;
    }
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME), BAR_LEFT_BUTTON_IDLE);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME), 4);
}

// The caption bars close in one frame for a duration of 1, else in duration x 30 / 12 frames.
TEST_F(LocationViewTest, TheCaptionBarsCloseInTheirDuration) {
    struct Case {
        int32_t duration;
        int32_t frames;
    };
    const Case cases[] = {{1, 1}, {2, 5}, {4, 10}, {12, 30}};
    IntArray* bars = statics.references.highlightBars;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Game::showCaptionBars(1, 92, 0);
        Game::updateTransitions();
        ASSERT_EQ((*bars)[4], 92) << "the upper bar shown";
        // The captions' font goes back to its first palette and that palette's spacing.
        auto* font = static_cast<Sprite*>((*statics.references.fonts)[0]);
        font->currentPalette = 2;
        font->charSpacing = 9;
        Game::closeCinemaBars(c.duration);
        IntArray* motions = statics.references.transitions;
        EXPECT_EQ((std::vector<int32_t>{(*motions)[5], (*motions)[11]}), (std::vector<int32_t>{1, 1})) << "both bars' mode";
        EXPECT_EQ(font->currentPalette, 0);
        EXPECT_EQ(font->charSpacing, (*statics.references.fontSpacingFont0)[0]);
        int32_t frames = 0;
        while ((*bars)[4] != 0 && frames < 100) {
            Game::updateTransitions();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ((*bars)[10], 0) << "the lower bar closed with it";
        // Colour, x, y, width and height: black, along the picture's top and bottom edges.
        EXPECT_EQ(std::vector<int32_t>(&(*bars)[0], &(*bars)[0] + 5), (std::vector<int32_t>{0, 0, 0, 800, 0}));
        EXPECT_EQ(std::vector<int32_t>(&(*bars)[6], &(*bars)[6] + 5), (std::vector<int32_t>{0, 0, 480, 800, 0}));
        EXPECT_EQ(statics.captionBarsShown, 0);
    }
}

// The captions' font goes back to its first palette when it has one, even its only one; a font of no
// palettes to none (-1).
TEST_F(LocationViewTest, ClosingTheCaptionBarsTakesTheFontsFirstPaletteIfAny) {
    auto* font = static_cast<Sprite*>((*statics.references.fonts)[0]);
    const int32_t palettes = font->paletteCount;
    for (const auto& [count, palette] : {std::pair{1, 0}, std::pair{0, -1}}) {
        font->paletteCount = count;
        font->currentPalette = 5;
        Game::closeCinemaBars(1);
        EXPECT_EQ(font->currentPalette, palette) << count << " palettes";
    }
    font->paletteCount = palettes;
    font->currentPalette = 0;
}

// A hotspot's label stands on a panel 200 wide centred over the hotspot, kept 1 pixel inside the
// view's sides.
TEST_F(LocationViewTest, TheHotspotLabelStandsCentredOverTheHotspotInsideTheView) {
    struct Case {
        const char* name;
        int32_t hotspotX;  // the door, 80 wide
        int32_t panelX;
    };
    const Case cases[] = {
        {"in the middle", 300, 240},
        {"its left edge at 1", 61, 1},
        {"held at 1", 60, 1},
        {"held at 1 from far left", 0, 1},
        {"its right edge one inside the view", 659, 599},
        {"held there", 660, 599},
    };
    enterLocation(2);
    CActor* door = CActor::findById(kDoor.id);
    ASSERT_NE(door, nullptr);
    String* label = String::fromCString("");
    statics.references.hotspotLabel = label;
    constexpr uint16_t border = (0xDD >> 3) << 11 | (0xDD >> 2) << 5 | 0xDD >> 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        setRecordWord(door, world::ActorWord::x, c.hotspotX);
        statics.hotspotLabelIndex = 0;
        statics.cursorOff = 0;
        statics.hintWord &= ~HINT_CURSOR_HIDDEN;
        fill(canvas, kGreen);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        // The panel's middle row, 11 above the hotspot's top (64 + 100): border, black inside, border.
        const int32_t y = 64 + 100 - 11;
        EXPECT_EQ(canvas.pixel(c.panelX - 1, y), border);
        EXPECT_EQ(canvas.pixel(c.panelX, y), 0);
        EXPECT_EQ(canvas.pixel(c.panelX + 199, y), 0);
        EXPECT_EQ(canvas.pixel(c.panelX + 200, y), border);
        // The panel is 22 high: its top border on row 141, row 142 inside.
        EXPECT_EQ(canvas.pixel(c.panelX + 100, 64 + 100 - 23), border);
        EXPECT_EQ(canvas.pixel(c.panelX + 100, 64 + 100 - 22), 0);
    }
    // The label's text is written on the panel (y 142 to 163) and nowhere below it.
    setRecordWord(door, world::ActorWord::x, 300);
    auto paintWith = [&](const char* text) {
        statics.references.hotspotLabel = String::fromCString(text);
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        fill(canvas, kGreen);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        std::vector<uint16_t> pixels;
        for (int32_t y = 142; y < 142 + 2 * 22; ++y) {
            for (int32_t x = 240; x < 440; ++x) {
                pixels.push_back(canvas.pixel(x, y));
            }
        }
        return pixels;
    };
    const std::vector<uint16_t> empty = paintWith("");
    const std::vector<uint16_t> named = paintWith("AB");
    const auto half = static_cast<std::ptrdiff_t>(empty.size() / 2);
    EXPECT_FALSE(std::equal(empty.begin(), empty.begin() + half, named.begin())) << "the text on the panel";
    EXPECT_TRUE(std::equal(empty.begin() + half, empty.end(), named.begin() + half)) << "nothing below it";
}

// Back from a screen over it the view picks afresh: the hotspot under the cursor is named again
// though it was the one selected before.
TEST_F(LocationViewTest, BackFromAScreenTheHotspotUnderTheCursorIsNamedAgain) {
    enterLocation(2);
    pressAt(340, 194);
    update();
    ASSERT_EQ(statics.selectedActor, 0);
    ASSERT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), kDoor.name);
    Game::pushState(STATE_UNHANDLED_9);
    Game::setElementParam(GUI_LAYER_OVERLAY, 4, -1);  // as the screen over it left the label
    Game::popState();
    update();  // the arrival layer's pick
    update();
    EXPECT_EQ(statics.selectedActor, 0);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), kDoor.name);
}

// The tooltip stands on a panel as wide as its text in the first font plus 16, kept inside the
// picture's sides, with its text in the middle; a text that is not there, or no font, leaves an empty
// panel 16 wide.
TEST_F(LocationViewTest, TheTooltipStandsOnAPanelAsWideAsItsTextInsideThePicture) {
    enterLocation(2);
    auto* font = static_cast<Sprite*>((*statics.references.fonts)[0]);
    ByteArray* text = Game::getText(1);
    ASSERT_NE(text, nullptr);
    const int32_t textWidth = Sprite::stringWidthRange(font, text, 0, text->length, false, false);
    ASSERT_GT(textWidth, 0);
    const int32_t width = textWidth + 16;
    (*statics.references.fonts)[1] = nullptr;  // only the first font measures
    constexpr int16_t kMissingText = 0x7F05;
    struct Case {
        const char* name;
        int16_t text;
        bool font;
        int32_t x;
        int32_t panelX;
        int32_t panelWidth;
    };
    const Case cases[] = {
        {"in the middle", 1, true, 300, 300, width},
        {"at the left side", 1, true, 0, 0, width},
        {"left of the picture", 1, true, -5, 0, width},
        {"just inside the right side", 1, true, 800 - width, 800 - width, width},
        {"past the right side", 1, true, 801 - width, 800 - width, width},
        {"a text that is not there", kMissingText, true, 300, 300, 16},
        {"no font", 1, false, 300, 300, 16},
    };
    constexpr uint16_t border = (0xDD >> 3) << 11 | (0xDD >> 2) << 5 | 0xDD >> 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*statics.references.fonts)[0] = c.font ? font : nullptr;
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        fill(canvas, kGreen);
        ShortArray* tooltip = shortArrayOf({static_cast<int16_t>(c.x), 200, c.text});
        statics.references.tooltip = tooltip;
        statics.tooltipShown = 1;
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        const int32_t y = 200 + 11;
        if (c.panelX > 0) {
            EXPECT_EQ(canvas.pixel(c.panelX - 1, y), border);
        }
        EXPECT_EQ(canvas.pixel(c.panelX, y), 0);
        EXPECT_EQ(canvas.pixel(c.panelX + c.panelWidth - 1, y), 0);
        // 22 high: rows 200 to 221 inside, the bottom border under them.
        EXPECT_EQ(canvas.pixel(c.panelX + c.panelWidth / 2, 200 + 21), 0);
        EXPECT_EQ(canvas.pixel(c.panelX + c.panelWidth / 2, 200 + 22), border);
        if (c.panelX + c.panelWidth < 800) {
            EXPECT_EQ(canvas.pixel(c.panelX + c.panelWidth, y), border);
        }
        // The text's red ink, 8 px in from either side of the panel.
        int32_t left = -1;
        int32_t right = -1;
        for (int32_t x = std::max(c.panelX, 0); x < c.panelX + c.panelWidth; ++x) {
            if (canvas.pixel(x, y) == kRed565) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        if (c.panelWidth > 16) {
            EXPECT_EQ(left, c.panelX + 8);
            EXPECT_EQ(right, c.panelX + c.panelWidth - 9);
        } else {
            EXPECT_EQ(left, -1) << "no text";
        }
    }
    (*statics.references.fonts)[0] = font;
}

// Placing the cursor makes the four hotspot indicators afresh, hidden, each with its own animation;
// the sub-locations' host makes them so again on every return.
TEST_F(LocationViewTest, TheViewMakesTheCursorIndicatorsHidden) {
    (*statics.references.uiSprites)[kCursorSprite] = spriteOf(markerSprite(22, kRed));
    ShortArray* slots = statics.references.cursorInstances;
    for (int32_t index = CURSOR_FIRST_INDICATOR; index < kCursorSlots; ++index) {
        (*slots)[index] = -1;
    }
    enterLocation(2);
    for (int32_t index = CURSOR_FIRST_INDICATOR; index < kCursorSlots; ++index) {
        const int32_t slot = (*slots)[index];
        ASSERT_GE(slot, 0) << "indicator " << index;
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), index + 4) << "indicator " << index;
        EXPECT_FALSE(Game::isSpriteInstanceVisible(slot)) << "indicator " << index;
    }

    // The sub-locations' host makes them afresh on every return too; another location keeps them.
    for (const int32_t location : {LOCATION_SUB_HOST, 2}) {
        SCOPED_TRACE(testing::Message() << "location " << location);
        switchToState(STATE_UNHANDLED_9);
        enterLocation(location);
        const int32_t slot = (*slots)[CURSOR_FIRST_INDICATOR];
        Game::pushState(STATE_UNHANDLED_9);
        update();
        Game::setSpriteInstanceVisible(slot, true);
        Game::popState();
        update();
        EXPECT_EQ(Game::isSpriteInstanceVisible(slot), location != LOCATION_SUB_HOST);
    }
}

// The bar's centre button looks pressed, its text in the pressed palette, while the stylus is inside
// it (333, 408, 133 x 33; its edges outside).
TEST_F(LocationViewTest, TheCentreButtonLooksPressedWhileTheStylusIsInside) {
    enterLocation(2);
    struct Case {
        const char* name;
        int32_t x;  // -1: the stylus up
        int32_t y;
        bool pressed;
    };
    const Case cases[] = {
        {"inside", 400, 425, true},
        {"just inside its top left corner", 334, 409, true},
        {"just inside its bottom right corner", 465, 440, true},
        {"on its left edge", 333, 425, false},
        {"on its right edge", 466, 425, false},
        {"on its bottom edge", 400, 441, false},
        {"the stylus up", -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::resetPointer();
        if (c.x >= 0) {
            pressAt(c.x, c.y);
        }
        update();
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 5), c.pressed ? 6 : 5);
        EXPECT_EQ(field(GUI_LAYER_BAR, GUI_BAR_TEXT, GuiElement::FLAGS) & 0x3C, c.pressed ? 0 : 0x18);
    }
    Game::resetPointer();
}

// Every paint of the view shows the soft keys' buttons again, also one that redraws no layer whole.
TEST_F(LocationViewTest, EveryPaintOfTheViewShowsTheSoftkeyButtons) {
    enterLocation(2);
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    (*statics.references.uiSprites)[0] = spriteOf(blockSprite(4, 3, {kRed}));
    statics.references.leftSoftkeyShown = byteArrayOf("L");
    statics.leftSoftkeyFrame = 1;
    statics.softkeyBarDirty = 0;
    statics.redrawBits = 0;
    fill(canvas, kWhite);
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(canvas.pixel(kLeftSoftkeyFrameX + 1, kSoftkeyBarY + 1), kRed565);
    statics.references.leftSoftkeyShown = nullptr;
}

// The room with music of its own, heard with a jingle beside it.
class MusicRoomTest : public LocationViewTest {
protected:
    static constexpr int16_t kMusic = 130;
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LocationViewTest::gameData();
        BackgroundRecord room = kRoom;
        room.music = kMusic;
        packs[0][kActorEntry] =
            buildLevelRecords({backgroundRecord(room), hotspotRecord(kDoor), hotspotRecord(kDesk)});
        return packs;
    }
};
class LocationMusicTest : public WithSoundsHeard<MusicRoomTest> {
protected:
    static constexpr int32_t kJingle = 131;
    std::vector<int32_t> soundEntries() const override { return {kMusic, kJingle}; }
};

// The room's music, when its turn comes, first stops what plays: even when the music itself may not
// start yet (a sound started less than 50 ms before), the jingle does not play on. Once it may start,
// the music plays.
TEST_F(LocationMusicTest, TheMusicsTurnStopsWhatPlaysEvenWhenTheMusicMustWait) {
    enterLocation(2);
    m_clock.advance(1000);
    SoundServer::playSound(kJingle, 1);
    ASSERT_TRUE(SoundServer::isPlaying(kJingle));
    statics.musicPending = 1;
    m_clock.advance(10);
    screens::startPickAndMusic();
    EXPECT_FALSE(SoundServer::isPlaying(kJingle));
    EXPECT_FALSE(SoundServer::isPlaying(kMusic));
    // Its turn again when it may start: the room's music plays and is no longer pending.
    statics.musicPending = 1;
    m_clock.advance(1000);
    screens::startPickAndMusic();
    EXPECT_TRUE(SoundServer::isPlaying(kMusic));
    EXPECT_EQ((*SoundServer::statics.references.playerLoops)[0], 1) << "played once";
    EXPECT_EQ(statics.musicPending, 0);
    // A room without music of its own leaves what plays, and its music stays pending.
    setRecordWord(world::actorAt(statics.references.backgroundActors, statics.sceneSlot), world::BackgroundWord::music, -1);
    m_clock.advance(1000);
    SoundServer::playSound(kJingle, 1);
    statics.musicPending = 1;
    m_clock.advance(1000);
    screens::startPickAndMusic();
    EXPECT_TRUE(SoundServer::isPlaying(kJingle));
    EXPECT_EQ(statics.musicPending, 1);
}

// A room whose hint asks for the stepping buttons shows them as the cursor and its companion
// (animations 10 and 11, looping with no event) when the view places the cursor.
class SteppingRoomTest : public LocationViewTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LocationViewTest::gameData();
        BackgroundRecord room = kRoom;
        room.hint = 0x802;
        packs[0][kActorEntry] = buildLevelRecords({backgroundRecord(room), hotspotRecord(kDoor)});
        return packs;
    }
};

TEST_F(SteppingRoomTest, TheCursorShowsTheSteppingButtons) {
    (*statics.references.uiSprites)[kCursorSprite] = spriteOf(markerSprite(22, kRed));
    enterLocation(2);
    auto animation = [](int32_t cursor) {
        return Game::getSpriteInstanceAnim((*statics.references.cursorInstances)[cursor]);
    };
    EXPECT_EQ(animation(CURSOR_MAIN), 10);
    EXPECT_EQ(animation(CURSOR_COMPANION), 11);
    // They loop without raising an event each time round.
    for (const int32_t cursor : {CURSOR_MAIN, CURSOR_COMPANION}) {
        EXPECT_EQ((*statics.references.spriteInstanceEndEvent)[(*statics.references.cursorInstances)[cursor]], 0)
            << "cursor " << cursor;
    }
}

}  // namespace

// The map's view moves its texts' reveal on each frame; the other locations leave it where it is.
TEST_F(LocationViewTest, OnlyTheMapAdvancesTheTextReveal) {
    struct Case {
        const char* name;
        int32_t location;
        bool advances;
    };
    const Case cases[] = {
        {"the map", LOCATION_MAP, true},
        {"a room", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switchToState(STATE_UNHANDLED_9);
        enterLocation(c.location);
        statics.textRevealState = 0;
        statics.textRevealCounter = 0;
        statics.textRevealCount = 0;
        statics.textRevealRate = 256 * 100;
        update();
        EXPECT_EQ(statics.textRevealCount, c.advances ? 3 : 0);
    }
}

// With the clue markers option on below the highest game mode, the view takes the markers of its
// hotspots down once the idle hint is gone: when another screen comes over it (which ends the hint),
// as it is painted, and as location 6, whose scenes stay, is left (also from under another screen);
// otherwise it leaves them be.
TEST_F(LocationViewTest, AScreenOverTheViewTakesTheCluesMarkersDown) {
    struct Case {
        const char* name;
        int16_t mode;
        int8_t flags;
        bool takenDown;
    };
    const Case cases[] = {
        {"markers on, mode 1", 1, GAME_FLAG_CLUE_MARKERS, true},
        {"markers on, the highest mode", 2, GAME_FLAG_CLUE_MARKERS, false},
        {"markers off", 1, 0, false},
    };
    enum class When { Covered, Painted, Left };
    Sprite* sprite = spriteOf(blockSprite(4, 1, {kRed}));
    lcdui::Graphics* screen = lcdui::Image::getGraphics(game()->backBuffer);
    for (const When when : {When::Covered, When::Painted, When::Left}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << static_cast<int>(when));
            switchToState(STATE_UNHANDLED_9);
            statics.gameFlags = 0;
            statics.locationSixLoaded = 0;
            enterLocation(LOCATION_INTERROGATION);
            if (when == When::Left) {
                // Left from under another screen (the stack cleared): the leaving alone sees the marker.
                Game::pushState(STATE_UNHANDLED_9);
            }
            const int32_t marker = Game::newSpriteInstance(sprite, 0, 0, 0, 0, 0, END_HOLD, false);
            statics.idleHintShown = when == When::Covered ? 1 : 0;  // the cover itself ends the hint
            world::setWord(world::hotspotAt(0), ActorWord::clueMarker, marker + 1);
            (*statics.references.statistics)[STAT_GAME_MODE] = c.mode;
            statics.gameFlags = c.flags;
            CActor* hotspot = world::hotspotAt(0);
            switch (when) {
                case When::Covered: Game::pushState(STATE_UNHANDLED_9); break;
                case When::Painted:
                    statics.references.currentGraphics = screen;
                    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
                    break;
                case When::Left: switchToState(STATE_UNHANDLED_9); break;
            }
            ASSERT_EQ(world::hotspotAt(0), hotspot) << "the scene's hotspots stay";
            EXPECT_EQ(world::word(hotspot, ActorWord::clueMarker), c.takenDown ? -1 : marker + 1);
            EXPECT_EQ(((*statics.references.spriteInstanceFlags)[marker] & INSTANCE_ENDING) != 0, c.takenDown);
            statics.gameFlags = 0;
            Game::endSpriteInstance(marker);
        }
    }
    statics.locationSixLoaded = 0;
}

// Over a scene wider than the view, a tap on an edge's arrow only glides the view: the place that lies
// under the arrow is picked as the stylus passes, but not used.
TEST_F(LocationViewTest, ATapOnAnEdgeArrowUsesNoPlaceUnderIt) {
    enterLocation(2);
    // The free cursor with the view gliding after it, on a scene from -600 to 800 with the view's centre
    // at -50: the door (300 to 380 of the scene, 164 to 224 on the screen) lies under the right arrow.
    statics.hintWord = CURSOR_FREE | FOLLOW_GLIDE | HINT_HOTSPOT_FORM;
    statics.scrollLeft = -600;
    statics.scrollRight = 800;
    Game::setCameraNow(-50, 130);
    const screens::EdgeArrow arrow = screens::sceneEdgeArrow(true);
    ASSERT_TRUE(arrow.shown && arrow.goesOn);
    const int32_t x = arrow.x + arrow.w / 2;
    const int32_t y = 212;
    ASSERT_TRUE(y >= arrow.y && y < arrow.y + arrow.h);
    const int32_t doorScript = Game::findScript(kDoorScript);
    ASSERT_NE(doorScript, -1);
    pressAt(x, y);
    update();
    update();
    ASSERT_EQ(statics.selectedActor, 0) << "the door under the arrow is picked";
    m_clock.advance(1000);
    releaseAt(x, y);
    update();
    EXPECT_FALSE(Game::isScriptRunning(doorScript)) << "the door is not used";
    EXPECT_GT(statics.viewCentreX, -50) << "the view glides towards the arrow";
}
