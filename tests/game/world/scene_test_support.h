#pragma once
// The scene the scene tests share: the hotspots of level records entry kSceneEntry built as actors in
// the scene band, the camera at the middle of an 800-wide scene, and an empty location table. A test's
// gameData() puts its own hotspots at kSceneEntry; what differs between the tests (the overlay's size,
// where the camera starts) is a SceneSetup given to the constructor.
#include <vector>

#include "game/frame.h"
#include "game/game.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/arrays.h"
#include "tests/game/screens/screen_test_support.h"

struct SceneSetup {
    // The elements of the top bar's overlay layer.
    int32_t overlayElements = 15;
    // The camera's start in scene points: with these the scene point (x, y) is on the screen at
    // (x, y + 64).
    int32_t cameraX = 400;
    int32_t cameraY = 162;
};

class SceneTest : public ScreenTest {
protected:
    static constexpr int32_t kSceneEntry = 54;

    explicit SceneTest(SceneSetup setup = {}) : m_setup(setup) {}

    void SetUp() override {
        ScreenTest::SetUp();
        setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
        const auto overlayElements = static_cast<std::size_t>(m_setup.overlayElements);
        setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(overlayElements));
        Game::buildLevelActors(kSceneEntry, BUILD_HOTSPOTS);
        Game::setupSceneActors();
        Game::setViewport(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
        statics.scrollLeft = 0;
        statics.scrollRight = 800;
        statics.sceneHeight = kSceneBandHeight;
        statics.currentLocation = 2;
        statics.frameDelta = kFrameCapMilliseconds;
        Game::setCameraNow(m_setup.cameraX, m_setup.cameraY);
        ShortArray* locations = newShortArray(kLocationCount * kLocationRecordSize);
        statics.references.locationTable = locations;
        takeDebugOutput();
    }

    // The camera put on a scene point, and the hotspot under it picked.
    static void pickAt(int32_t x, int32_t y) {
        Game::setCamera(x, y);
        Game::pickHotspot();
    }

private:
    SceneSetup m_setup;
};
