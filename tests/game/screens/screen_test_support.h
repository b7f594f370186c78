// The screens over the drawing test game, in one fixture with two ways of running them:
// - whole frames as the device paints them: frame() moves the clock on by the game's frame length,
//   and the canvas latches the keys, updates and paints the top state. Input arrives through the
//   canvas's own callbacks at points of the game's 800 x 480 picture: touch, lift and tap for the
//   stylus, pressKey, releaseKey and typeKey for the keys.
// - the top state's messages alone: update(), paint() and updateAndPaint(), with the keys and the
//   stylus put in the statics for the next update (updateWithKeys, stylusAt, stylusUp).
// ScreenOverLocationTest puts the location view under the screens, GuiPageOverLocationTest opens GUI
// pages over it.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

#include "device/midlet.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/support/java_values.h"

class ScreenTest : public DrawingTest {
public:
    // One frame as the device paints it, the game's frame length after the last.
    void frame() {
        m_clock.advance(kFrameCapMilliseconds);
        paintFrame();
    }
    void frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            frame();
        }
    }

    // The stylus at a point of the game's picture: put down, lifted, or both (a tap). The screen is
    // turned: game point (x, y) is screen point (480 - y, x).
    void touch(int32_t x, int32_t y) { canvas().pointerPressed(game(), kGameHeight - y, x); }
    void lift(int32_t x, int32_t y) { canvas().pointerReleased(game(), kGameHeight - y, x); }
    void tap(int32_t x, int32_t y) {
        touch(x, y);
        lift(x, y);
    }
    // A key pressed, released, or both before the next frame.
    void pressKey(int32_t code) { canvas().keyPressed(game(), code); }
    void releaseKey(int32_t code) { canvas().keyReleased(game(), code); }
    void typeKey(int32_t code) {
        pressKey(code);
        releaseKey(code);
    }

protected:
    int32_t level() const { return statics.stateLevel; }
    void update() { Game::sendStateMessage(statics.stateLevel, MSG_UPDATE); }
    void paint() { Game::sendStateMessage(statics.stateLevel, MSG_PAINT); }
    void updateAndPaint() {
        update();
        paint();
    }
    // Keys pressed in the next update only.
    void updateWithKeys(int32_t keys) {
        statics.keysPressed = keys;
        update();
        statics.keysPressed = 0;
    }

    // The stylus at a point of the 800 x 480 game picture for the next update: held down, or just
    // lifted (a tap).
    void stylusAt(int32_t x, int32_t y, int32_t state) {
        statics.pointerState = state;
        statics.pointerY = x;
        statics.pointerX = kGameHeight - y;
        statics.lastTapTime = -1000000;
    }
    void stylusUp() { Game::resetPointer(); }

private:
    // The game's canvas callbacks, as the device calls them.
    const javax_microedition_lcdui_Canvas::VirtualTable& canvas() const {
        return javax_microedition_lcdui_Canvas::tableOf(game());
    }
};

// The screens over the location view: the location view at the bottom of the state stack, the back
// buffer drawn into, and hotspots of the current scene slot made in code.
class ScreenOverLocationTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The layers the screens use: seventeen elements each that draw nothing.
        for (int32_t layer = 4; layer < kGuiLayerCount; ++layer) {
            setLayer(layer, std::vector<GuiElementDefinition>(17));
        }
        enterLocationView();
        statics.frameDelta = kFrameCapMilliseconds;
    }

    // An ordinary location's view alone on the stack, as after its loading program: entering the view
    // pushes the loading state, which pops itself once its last step has run.
    static constexpr int32_t kOrdinaryLocation = 2;
    void enterLocationView() {
        states::writeSceneParams({.location = kOrdinaryLocation});
        Game::switchState(STATE_LOCATION_VIEW, true);
        ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
        Game::popState();
    }

    // Scripts of the given ids that run for a long while: the one keyframe of each is far off.
    static void loadLongScripts(const std::vector<uint16_t>& ids) {
        ScriptTrack track;
        track.keyframes = {{200, {}}};
        std::vector<ScriptDefinition> scripts;
        for (uint16_t id : ids) {
            scripts.push_back({id, {track}});
        }
        Game::loadScripts(byteArrayOf(buildScripts(scripts)));
    }

    // The focus view of the layer pushed over the location view, activated by its first update.
    void pushFocusView(int32_t layer) {
        states::writeFocusViewParams({.layer = layer});
        Game::pushState(STATE_FOCUS_VIEW);
        update();  // the first update activates the view
        ASSERT_EQ(Game::topStateId(), STATE_FOCUS_VIEW);
    }

    // A black 800 x 480 back buffer that the states draw into; keep it in a local of the test.
    Canvas useBackBuffer() {
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        return canvas;
    }

    // The view over the whole 800 x 480 game picture, centred.
    void useWholePictureView() {
        statics.viewX = 0;
        statics.viewWidth = kGameWidth;
        statics.viewCentreX = kGameWidth / 2;
        statics.viewY = 0;
        statics.viewHeight = kGameHeight;
        statics.viewCentreY = kGameHeight / 2;
    }

    // Hotspots of scene slot 0: each one's seven common words and extra words, for a table.
    CActor* makeActor(const ActorRecord& record) {
        CActor* actor = record.build();
        actor->linkIndex = -1;
        return actor;
    }
    // Puts the actors in as slot 0 of the per-slot table. Until the table holds them they are kept in
    // a local array, where the collector's stack scan sees them: the vector's buffer is not scanned.
    void setSlotTable(ObjectArray*& tables, const std::vector<CActor*>& actors) {
        CActor* held[kMaximumSlotActors] = {};
        const std::size_t count = std::min(actors.size(), std::size(held));
        std::copy_n(actors.begin(), count, held);
        ObjectArray* slots = newObjectArray(0, 4);
        tables = slots;
        ObjectArray* table = newObjectArray(0, static_cast<int32_t>(count));
        (*slots)[0] = table;
        for (std::size_t i = 0; i < count; ++i) {
            (*table)[static_cast<int32_t>(i)] = held[i];
        }
        statics.sceneSlot = 0;
    }
    static constexpr std::size_t kMaximumSlotActors = 64;
};

// The GUI pages over the location view, with an empty case summary.
class GuiPageOverLocationTest : public ScreenOverLocationTest {
protected:
    void SetUp() override {
        ScreenOverLocationTest::SetUp();
        ShortArray* summary = shortArrayOf({0, 0, 0, 0});
        statics.references.summaryWords = summary;
    }
    void openPage(int32_t page) {
        Game::openGuiPage(page, 0, false);
        update();  // the first update activates the page
    }
};
