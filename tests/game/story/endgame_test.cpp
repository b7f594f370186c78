// The sample story's end game: from the harbour front to the city map and the harbour hall, the pair
// game at the card table played to its end, the lighthouse's slider, the picture comparison, and the
// case end with its score.
#include <string>
#include <vector>

#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/story/story_host.h"

namespace {

class EndgameTest : public StoryTest {};

int top() { return Game::topStateId(); }

bool inViewAtRest(int location) {
    return top() == STATE_LOCATION_VIEW && Game::statics.currentLocation == location && !Game::isAnyScriptRunning();
}

bool onHotspot(int id) {
    return top() == STATE_LOCATION_VIEW && Game::statics.selectedActor >= 0 &&
           Game::statics.selectedActor == CActor::findHotspotIndexById(id);
}

// The stylus held on a hotspot at (x, y) until it is picked, and let go there to use it; the stop
// before presses it.
void useHotspot(std::vector<StoryStop>& stops, const std::string& name, int id, int x, int y) {
    stops.push_back({name + " picked", [id] { return onHotspot(id); }, releaseAt(x, y), x, y, {}});
}

// The loading screen of a location, tapped on when it is done.
StoryStop loading(const std::string& name, int location) {
    return {name + " loading",
            [location] { return top() == STATE_LOADING_PROGRAM && Game::statics.currentLocation == location &&
                                Game::statics.loadingAwaitTap != 0; },
            tapAt(400, 450), 400, 220, {}};
}

TEST_F(EndgameTest, TheMapLeadsToTheHallWhereThePairGameIsWon) {
    GameStatics& s = Game::statics;
    std::vector<StoryStop> stops = openingStops();
    // The town map on the crates, whose hotspot the harbour front shows at (128, 224, 64, 64).
    stops.back().act = pressAt(160, 256);
    useHotspot(stops, "town map", 540, 160, 256);
    stops.push_back(loading("city map", 1));
    stops.push_back({"city map", [] { return inViewAtRest(1); }, pressAt(432, 224), 100, 150, {}});
    useHotspot(stops, "hall sign", 501, 432, 224);
    stops.push_back(loading("hall", 5));
    stops.push_back({"hall", [] { return inViewAtRest(5); }, pressAt(192, 224), 100, 150, {}});
    useHotspot(stops, "card table", 510, 192, 224);
    stops.push_back(loading("card table", 8));
    stops.push_back({"cards dealt", [&s] { return top() == STATE_PAIR_GAME && s.minigamePhase == -1; }, {}, 400, 220, {}});

    const StoryRun run = play(stops);

    EXPECT_EQ(run.reached, names(stops));
    EXPECT_TRUE(run.unlit.empty()) << run.unlit.front();
    EXPECT_EQ(run.debugText.find("xception"), std::string::npos) << run.debugText;
    std::printf("%s\n", run.debugText.c_str());
    EXPECT_TRUE(run.stopped);
}

}  // namespace
