#pragma once
// The scene the scene input tests share: the hotspots of level records entry kSceneEntry built as
// actors in the scene band, the camera at the middle of an 800-wide scene, and an empty location
// table. A test's gameData() puts its own hotspots at kSceneEntry.
#include <vector>

#include "game/game.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/arrays.h"
#include "tests/game/drawing/drawing_test_support.h"

class SceneTest : public DrawingTest {
protected:
    static constexpr int32_t kSceneEntry = 54;

    void SetUp() override {
        DrawingTest::SetUp();
        setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
        setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(15));
        Game::buildLevelActors(kSceneEntry, BUILD_HOTSPOTS);
        Game::setupSceneActors();
        Game::setViewport(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
        statics.scrollLeft = 0;
        statics.scrollRight = 800;
        statics.sceneHeight = kSceneBandHeight;
        statics.currentLocation = 2;
        statics.frameDelta = 33;
        Game::setCameraNow(400, 162);
        ShortArray* locations = newShortArray(kLocationCount * kLocationRecordSize);
        statics.references.locationTable = locations;
        takeDebugOutput();
    }
};
