// The sample story played from the start to its end as one player would, with a player's clicks through
// SDL's queue: the credits first, a new game to the case's end, saved, the program quit and started
// again, the saved game continued and the window closed.
#include <filesystem>
#include <memory>

#include "game/game.h"
#include "game/script/script.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "platform/wave_out.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/chapters.h"
#include "tests/support/sample_ids.h"

using namespace sample;

namespace {

class PlaythroughTest : public StoryTest {};

// What the chapters leave behind that a saved game keeps: the flags they raise, the states of the
// case file's pieces, the key held, the witness who owned up, the case closed.
struct Progress {
    std::vector<int> flags;
    std::vector<int> objectStates;
    int keyRecord = -1;
    int witnessTold = -1;
    int caseProgress = -1;
    int difficulty = -1;

    static Progress now() {
        Progress p;
        // The clerk at the door, the ledger, the ticket and the key noted, the case solved.
        for (const int flag : {kClerkFlag, kLedgerFlag, kTicketFlag, kKeyFlag, kCaseSolvedFlag}) {
            p.flags.push_back(Game::getFlagLevel(flag));
        }
        // The night log, the latch, the ticket, the key and the old chart.
        for (const int object : {kNightLog, kLatch, kTicket, kKey, kChart}) {
            p.objectStates.push_back(Game::getObjectState(object));
        }
        ShortArray* records = statics.references.objectRecords;
        constexpr int kKeyRecordAt = kKeyRecord * kObjectRecordWords;
        p.keyRecord = records != nullptr && records->length > kKeyRecordAt ? (*records)[kKeyRecordAt] : -1;
        p.witnessTold = (*statics.references.caseObjects)[kWitness * kCaseObjectWords + kBitFieldB] & 1;
        p.caseProgress = Game::caseProgress();
        p.difficulty = statistic(STAT_GAME_MODE);
        return p;
    }
    bool operator==(const Progress&) const = default;
};

// The player as a new user meets the game: the credits from "About" first, then "New game" and the whole
// story with ordinary clicks, a save, "Quit"; the program again, "Continue" into the town hall as it was
// saved, and the window closed, which ends the program with status 0. No audio device: the null sound
// output plays.
TEST_F(PlaythroughTest, TheWholeStoryIsPlayedSavedAndContinuedAfterTheProgramStartsAgain) {
    // No audio device: the null output, for this test only.
    struct NullSound {
        NullSound() { chooseSoundOutput(SoundOutputChoice::Null); }
        ~NullSound() { chooseSoundOutput(SoundOutputChoice::Automatic); }
        NullSound(const NullSound&) = delete;
        NullSound& operator=(const NullSound&) = delete;
    } nullSound;
    auto saved = std::make_shared<Progress>();
    auto savedScreen = std::make_shared<std::vector<uint16_t>>();
    const std::vector<StoryStop> opening = openingStops();
    // The sound question, the title page and the main menu, where "About" rolls the credits; then a
    // click on "New game" and on to the office.
    std::vector<StoryStop> first(opening.begin(), opening.begin() + 3);
    first.back().act = {};
    addCreditsStops(*this, first, "before the game");
    first.back().act = tapAt(400, 277);
    first.insert(first.end(), opening.begin() + 3, opening.end());
    // The middle difficulty, "Steady wind", the list's second row.
    for (StoryStop& stop : first) {
        if (stop.name == "difficulty list") {
            stop.act = tapAt(400, 290);
        }
    }
    addTalkStops(*this, first);
    first.back().check = [talked = first.back().check] {
        if (talked) {
            talked();
        }
        EXPECT_EQ(statistic(STAT_GAME_MODE), 1) << "the difficulty tapped";
    };
    addCaseworkStops(*this, first);
    addEndgameStops(*this, first);

    // After the case the player stays in the town hall, where the in-game menu saves the game.
    first.back().check = [saved, savedScreen, this] {
        *saved = Progress::now();
        *savedScreen = shownScreen();
        EXPECT_EQ(saved->flags, (std::vector<int>{1, 1, 1, 1, 1}));
        EXPECT_NE(saved->objectStates[2], 0) << "the ticket found";
        EXPECT_NE(saved->objectStates[3], 0) << "the key found";
        EXPECT_EQ(saved->keyRecord & 1, 1) << "the night key held";
        EXPECT_EQ(saved->witnessTold, 1);
        EXPECT_EQ(saved->caseProgress, 4);
    };
    addSaveStops(*this, first);
    // "Quit" is the main menu's last button: the up arrow (drawn above the first button) wraps the
    // highlight round to it, and the left softkey's corner confirms it, which ends the program.
    first.back().act = tapAt(400, 227);
    first.push_back({.name = "quit highlighted",
                     .reached = [] { return top() == STATE_MAIN_MENU && statics.listSelection == 5; },
                     .act = tapAt(50, 430),
                     .litX = 400,
                     .litY = 277});

    const StoryRun firstRun = play(first, 900000, 600);
    ASSERT_EQ(firstRun.reached, names(first));
    EXPECT_TRUE(firstRun.unlit.empty()) << testing::PrintToString(firstRun.unlit);
    EXPECT_EQ(firstRun.debugText.find("xception"), std::string::npos) << firstRun.debugText;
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

    // The program again: the main menu now offers "Continue" first, which leads back into the town
    // hall as it was saved, with the whole story's progress; there the player closes the window.
    const std::vector<StoryStop> second = {
        opening[0],
        opening[1],
        // "Continue" now stands first and selected: a click on it chooses it.
        {.name = "main menu with continue",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.loadingCount == 0; },
         .act = tapAt(400, 277),
         .litX = 400,
         .litY = 277,
         .check = [] { EXPECT_EQ(Game::findListSourceItem(0), 0); }},
        {.name = "loading the saved game",
         .reached = [] { return top() == STATE_LOADING_PROGRAM && statics.currentLocation == kTownHall; },
         .act = tapAt(400, 450),
         .litX = 400,
         .litY = 220},
        // The arrival scene does not play again, everything the chapters did is back, and the player
        // sees the town hall as it was when the game was saved.
        {.name = "town hall continued",
         .reached = [] { return inViewAtRest(kTownHall); },
         .act = closeWindow(),
         .litX = 100,
         .litY = 150,
         .check =
             [this, saved, savedScreen] {
                 EXPECT_EQ(Progress::now(), *saved);
                 EXPECT_TRUE(shownScreen() == *savedScreen) << "the town hall as it was saved";
                 EXPECT_EQ(statics.captionBarsShown, 0);
                 EXPECT_EQ(statics.menuDepth, 0);
                 EXPECT_EQ(runningSoundOutput(), &nullSoundOutput) << "the sound plays on the null output";
             }},
    };
    const StoryRun secondRun = play(second);
    EXPECT_EQ(secondRun.reached, names(second));
    EXPECT_TRUE(secondRun.unlit.empty()) << testing::PrintToString(secondRun.unlit);
    EXPECT_EQ(secondRun.debugText.find("xception"), std::string::npos) << secondRun.debugText;
    EXPECT_TRUE(secondRun.stopped);
    EXPECT_EQ(secondRun.exitStatus, 0) << "the window closed ends the program with status 0";
}

}  // namespace
