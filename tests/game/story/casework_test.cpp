// The sample story's casework: the case file browsed from the office's HUD, the quay swept with the
// scanner and the lens, and the night watchman questioned in the harbour master's house until the
// right piece of evidence from the case file makes him talk.
#include <cstdio>

#include "game/game.h"
#include "game/states.h"
#include "tests/game/story/story_host.h"

namespace {

class CaseworkTest : public StoryTest {};

TEST_F(CaseworkTest, Explore) {
    GameStatics& s = Game::statics;
    auto top = [] { return Game::topStateId(); };
    std::vector<StoryStop> stops = openingStops();
    stops.back().act = tapAt(600, 425);
    stops.push_back({"case file", [=] { return top() == STATE_PAGED_BROWSER; }, pressAt(640, 360), 400, 200,
                     [&s] { std::printf("mode %d empty %d tab %d\n", s.browserMode, s.browserEmpty, s.browserTab); }});
    stops.push_back({"evidence tab", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserTab == 2; }, releaseAt(640, 360), 400, 200, {}});
    stops.push_back({"evidence", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 2; }, tapAt(700, 360), 400, 200,
                     [&s] { std::printf("page %d count %d\n", s.browserPage, s.collectedObjectCount); }});
    stops.push_back({"evidence 2", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserPage == 1; }, tapAt(750, 440), 400, 200, {}});
    stops.push_back({"selector again", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 3; }, pressAt(400, 360), 400, 200, {}});
    stops.push_back({"people tab", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserTab == 1; }, releaseAt(400, 360), 400, 200, {}});
    stops.push_back({"people", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 1; }, tapAt(750, 440), 400, 200, {}});
    stops.push_back({"selector 3", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 3; }, tapAt(750, 440), 400, 200, {}});
    stops.push_back({"office", [=] { return top() == STATE_LOCATION_VIEW; }, pressAt(790, 250), 400, 200, {}});
    stops.push_back({"scrolled", [=, &s] { return s.viewCentreX >= 880; }, releaseAt(790, 250), 400, 200,
                         [&s] { std::printf("centre %d camera %d %d\n", s.viewCentreX, s.cameraX, s.cameraY); }});
    stops.push_back({"quay", [=, &s] { return top() == STATE_LOCATION_VIEW; }, {}, 400, 200,
                         [&s] { std::printf("centre %d camera %d %d\n", s.viewCentreX, s.cameraX, s.cameraY); }});

    const StoryRun run = play(stops, 60000);

    EXPECT_EQ(run.reached, names(stops));
    EXPECT_EQ(run.debugText.find("xception"), std::string::npos) << run.debugText;
    std::printf("%s\n", run.debugText.c_str());
}

}  // namespace
