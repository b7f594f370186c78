// The screens over the drawing test game: the location view at the bottom of the state stack, the
// back buffer drawn into, frames of update and paint, the stylus in game coordinates, and hotspots
// of the current scene slot made in code.
#pragma once

#include <vector>

#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/drawing_test_support.h"

// Named apart from the whole-frame ScreenTest of screen_test_support.h: both fixtures link into one
// test program, and two classes of one name would share whichever inline members the linker keeps.
class ScreenOverLocationTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The layers the screens use: seventeen elements each that draw nothing.
        for (int32_t layer = 4; layer < kGuiLayerCount; ++layer) {
            setLayer(layer, std::vector<GuiElementDefinition>(17));
        }
        enterLocationView();
        statics.frameDelta = 33;
    }

    // An ordinary location's view alone on the stack, as after its loading program: entering the view
    // pushes the loading state, which pops itself once its last step has run.
    static constexpr int32_t kOrdinaryLocation = 2;
    void enterLocationView() {
        Game::beginStateParams();
        Game::writeStateParam(kOrdinaryLocation);
        Game::switchState(STATE_LOCATION_VIEW, true);
        ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
        Game::popState();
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

    int32_t level() const { return statics.stateLevel; }
    void update() { Game::sendStateMessage(statics.stateLevel, MSG_UPDATE); }
    void paint() { Game::sendStateMessage(statics.stateLevel, MSG_PAINT); }
    void frame() {
        update();
        paint();
    }
    // Keys pressed in the next update only.
    void pressKeys(int32_t keys) {
        statics.keysPressed = keys;
        update();
        statics.keysPressed = 0;
    }

    // The stylus at a point of the 800 x 480 game picture: held down, or just lifted (a tap).
    void stylusAt(int32_t x, int32_t y, int32_t state) {
        statics.pointerState = state;
        statics.pointerY = x;
        statics.pointerX = kGameHeight - y;
        statics.lastTapTime = -1000000;
    }
    void stylusUp() { Game::resetPointer(); }

    // Actors of scene slot 0, for a table: linked to no other.
    CActor* makeActor(const ActorRecord& record) {
        CActor* actor = record.build();
        actor->linkIndex = -1;
        return actor;
    }
    // Puts the actors in as slot 0 of the per-slot table.
    void setSlotTable(ObjectArray*& tables, const std::vector<CActor*>& actors) {
        ObjectArray* slots = newObjectArray(0, 4);
        tables = slots;
        ObjectArray* table = newObjectArray(0, static_cast<int32_t>(actors.size()));
        (*slots)[0] = table;
        for (std::size_t i = 0; i < actors.size(); ++i) {
            (*table)[static_cast<int32_t>(i)] = actors[i];
        }
        statics.sceneSlot = 0;
    }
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
