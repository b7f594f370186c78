// The sample story's beginning: a new game into the Harbour Office, where the arrival script runs once
// as a cut-scene and the stylus then picks the door.
#include "game/game.h"
#include "game/states.h"
#include "tests/game/story/story_host.h"

namespace {

class HarbourOfficeTest : public StoryTest {};

TEST_F(HarbourOfficeTest, ANewGameLeadsIntoTheHarbourOfficeWhereTheDoorCanBePicked) {
    GameStatics& s = Game::statics;
    std::vector<StoryStop> stops = openingStops();
    // The arrival script: between caption bars the clerk walks to the door and waits there; the
    // bars hide the top bar's title and the HUD while the cursor is off.
    const StoryStop cutScene = {
        "cut-scene",
        [&s] { return s.cursorOff != 0 && s.captionBarsShown != 0 && s.scriptWaiting != 0; },
        {},
        400,
        200,
        [this] {
            EXPECT_EQ(shown(400, 30), 0) << "the upper bar covers the title";
            EXPECT_EQ(shown(400, 440), 0) << "the lower bar covers the HUD";
            EXPECT_EQ(Game::getFlagLevel(0x107), 0);
        }};
    stops.insert(stops.begin() + 5, cutScene);
    // The stylus held on the door, whose hotspot the view shows at (608, 192, 64, 96).
    stops.back().act = pressAt(640, 240);
    stops.push_back({"door picked", [&s] { return Game::topStateId() == STATE_LOCATION_VIEW && s.selectedActor >= 0; },
                     releaseAt(640, 240), 640, 240, {}});

    const StoryRun run = play(stops);

    EXPECT_EQ(run.reached, names(stops));
    EXPECT_TRUE(run.unlit.empty()) << run.unlit.front();
    EXPECT_EQ(s.currentLocation, 9);
    EXPECT_EQ(run.debugText.find("xception"), std::string::npos) << run.debugText;
    EXPECT_TRUE(run.stopped);
}

}  // namespace
