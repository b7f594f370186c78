// Where each sub-view puts its view and the camera as it comes in: centred on its background's camera
// point, whatever scroll range the location below left.
#include <vector>

#include "game/states.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "tests/game/minigames/sub_view_test_support.h"

namespace {

class SubViewCameraTest : public SubViewTest {};

// On activation each sub-view's view is the scene's band under the HUD, centred on its background's
// camera point (400, 162); the comparison and the pair game keep the camera there, the slider aims it
// at its own point (750, 195). Activated where nothing limits the scroll, or entered over a location
// with a scroll range of its own: entering drops that range, so the activation centres the view and
// the camera all the same.
TEST_F(SubViewCameraTest, EachSubViewCentresItsViewOnItsBackgroundsCameraPoint) {
    struct Case {
        const char* name;
        void (*handler)(int32_t, int32_t);
        int32_t state;     // pushed over the location view for its location; -1: activated where it is
        int32_t location;
        int32_t scrollLeft, scrollRight;  // the range before
        int32_t cameraX, cameraY;
    };
    const Case cases[] = {
        {"the picture comparison", &Game::comparisonViewState, -1, 0, 0, -1, 400, 162},
        {"the pair game", &Game::pairGameViewState, -1, 0, 0, -1, 400, 162},
        {"the slider", &Game::sliderViewState, -1, 0, 0, -1, 750, 195},
        {"the picture comparison entered over a range", &Game::comparisonViewState, STATE_PICTURE_COMPARISON,
         LOCATION_COMPARISON, 100, 700, 400, 162},
        {"the pair game entered over a range", &Game::pairGameViewState, STATE_PAIR_GAME, LOCATION_PAIRS, 100, 700,
         400, 162},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.scrollLeft = c.scrollLeft;
        statics.scrollRight = c.scrollRight;
        if (c.state >= 0) {
            states::writeSceneParams({.location = c.location});
            Game::pushState(c.state);
            ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
            Game::popState();
            ASSERT_EQ(Game::topStateId(), c.state);
        }
        statics.sceneSlot = 0;
        setBackground();
        statics.sceneWidth = 1200;
        statics.sceneHeight = 480;
        Game::setCameraNow(600, 300);
        Game::setViewport(10, 20, 300, 200);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_EQ((std::vector<int32_t>{statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight}),
                  (std::vector<int32_t>{0, 64, 800, 324}))
            << "the scene's band under the HUD";
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), (std::vector<int32_t>{400, 162}));
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{c.cameraX, c.cameraY}));
        if (c.state >= 0) {
            Game::popState();
        }
    }
}

}  // namespace
