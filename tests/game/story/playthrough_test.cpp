// The sample story played from the start to its end as one player would, then the program quit, started
// again, and the saved game continued.
#include <filesystem>

#include "game/game.h"
#include "game/states.h"
#include "tests/game/story/story_host.h"

namespace {

class PlaythroughTest : public StoryTest {};

TEST_F(PlaythroughTest, TheStoryIsSavedAndContinuedAfterTheProgramStartsAgain) {
    GameStatics& s = Game::statics;
    const std::vector<StoryStop> first = openingStops();
    const StoryRun firstRun = play(first);
    ASSERT_EQ(firstRun.reached, names(first));
    EXPECT_TRUE(firstRun.unlit.empty()) << firstRun.unlit.front();
    EXPECT_TRUE(firstRun.stopped);

    // The saved game lies in the program's folder, in files the setup library keeps as saved data: the
    // store's index and its record 1, which holds the whole save buffer.
    std::uintmax_t recordSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_programFolder.path())) {
        if (entry.path().filename() == "rms_tidewatch.db_1.db") {
            recordSize = entry.file_size();
        }
    }
    EXPECT_GT(recordSize, 300u);

    // The program again: the main menu now offers "Continue" first, which leads back into the office
    // as it was saved.
    auto top = [] { return Game::topStateId(); };
    const std::vector<StoryStop> second = {
        first[0],
        first[1],
        // "Continue" now stands first and selected: the first tap on it arms the menu, the second
        // chooses it.
        {"main menu with continue", [=, &s] { return top() == STATE_MAIN_MENU && s.loadingCount == 0; },
         tapAt(400, 277), 400, 277, [] { EXPECT_EQ(Game::findListSourceItem(0), 0); }},
        {"continue armed", [=, &s] { return top() == STATE_MAIN_MENU && s.menuTouchArmed != 0; }, tapAt(400, 277), 400,
         100, {}},
        {"loading screen", [=, &s] { return top() == STATE_LOADING_PROGRAM && s.currentLocation == 9; },
         tapAt(400, 450), 400, 220, {}},
        // The game was saved when the arrival scene ended: the clerk's flag is back, and the scene does
        // not play again.
        {"harbour office again", [=] { return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning(); }, {}, 100,
         150, [] {
             EXPECT_EQ(Game::getFlagLevel(0x107), 1);
             EXPECT_EQ(Game::statics.captionBarsShown, 0);
             EXPECT_EQ(Game::statics.menuDepth, 0);
         }},
    };
    const StoryRun secondRun = play(second);
    EXPECT_EQ(secondRun.reached, names(second));
    EXPECT_TRUE(secondRun.unlit.empty()) << secondRun.unlit.front();
    EXPECT_EQ(secondRun.debugText.find("xception"), std::string::npos) << secondRun.debugText;
}

}  // namespace
