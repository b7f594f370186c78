// The story tests' own discipline: a touch on nothing the picture shows, or a key the screen does not
// name, fails the test at the moment of the touch, naming the stop and the point.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/states.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/story_host.h"

namespace {

class TapTargetsTest : public StoryTest {};

struct Misplaced {
    const char* name;
    std::size_t stop;              // the opening's stop whose act is replaced
    std::function<void()> act;     // what the player does there instead
    const char* failure;           // what the check says
};

TEST_F(TapTargetsTest, ATouchOnNothingOrAnUnnamedKeyFails) {
    const std::vector<Misplaced> cases = {
        // The office's bottom left corner: no control is drawn there.
        {"a tap on an empty corner of the office", 6, tapAt(2, 477), "a tap at (2, 477) on nothing the picture shows"},
        {"a press on an empty corner of the office", 6, pressAt(2, 477), "a press at (2, 477) on nothing"},
        // The sound question shows no right softkey: its key names nothing there.
        {"the right softkey's key where none shows", 0, pressKey(SDLK_F2), "the right softkey's key where no labelled"},
        {"a key the screen does not name", 0, pressKey(SDLK_a), "which the screen does not name"},
    };
    for (const Misplaced& misplaced : cases) {
        SCOPED_TRACE(misplaced.name);
        std::vector<StoryStop> opening = openingStops();
        const auto end = opening.begin() + static_cast<std::ptrdiff_t>(misplaced.stop) + 1;
        std::vector<StoryStop> stops(opening.begin(), end);
        stops.back().act = misplaced.act;
        stops.push_back({.name = "after",
                         .reached = [] { return true; },
                         .act = closeWindow(),
                         .litX = -1,
                         .litY = -1,
                         .frames = 1});
        EXPECT_NONFATAL_FAILURE(play(stops, 60000, 10), misplaced.failure);
        forgetSavedGame();
    }
}

}  // namespace
