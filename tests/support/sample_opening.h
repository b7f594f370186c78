// The way into the sample story, as a player takes it from the start to the Harbour Office, shared by
// the story tests (StoryTest::openingStops) and the location view's benchmark: each step is a screen
// to wait for, the tap that leaves it and a point of it that is lit. The sample's ids the steps go by
// have names here and in sample_ids.h, so that a change to the sample's menus is mended in one place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/states.h"
#include "tests/game/game_statics.h"
#include "tests/support/sample_ids.h"

// A point of the game's 800 x 480 picture.
struct SamplePoint {
    int x;
    int y;
};

// Where the sample's controls of the opening are: the sound question's first answer, anywhere on the
// title page, "New game" (the main menu's first row while no game is saved; its rows start at y 247),
// the first difficulty, the loading screen's "Tap to continue" and the middle of the notification.
inline constexpr SamplePoint kSampleSoundAnswer{400, 220};
inline constexpr SamplePoint kSampleTitlePage{400, 300};
inline constexpr SamplePoint kSampleNewGame{400, 277};
inline constexpr SamplePoint kSampleFirstDifficulty{400, 228};
inline constexpr SamplePoint kSampleLoadingContinue{400, 450};
inline constexpr SamplePoint kSampleNotification{400, 200};

struct SampleOpeningStep {
    std::string name;
    // The screen is up (the player waits until this has held for a while).
    std::function<bool()> reached;
    // The tap that leaves it, none for the last step.
    bool taps;
    SamplePoint tap;
    // A point that is lit while the screen is up.
    SamplePoint lit;
};

// From the start to the Harbour Office: the logos, the sound question answered, the title page tapped
// away, "New game" chosen in the main menu (a click's press arms the menu, its release chooses), the
// first difficulty chosen, the loading screen tapped on, the notification the office's arrival script
// raises tapped away, and the office view with its script ended.
inline std::vector<SampleOpeningStep> sampleOpeningSteps() {
    auto top = [] { return Game::topStateId(); };
    return {
        {"sound question", [=] { return top() == STATE_SOUND_QUESTION; }, true, kSampleSoundAnswer, {300, 220}},
        {"title page", [=] { return top() == STATE_GUI_PAGE; }, true, kSampleTitlePage, {400, 180}},
        {"main menu", [=] { return top() == STATE_MAIN_MENU && statics.loadingCount == 0; }, true, kSampleNewGame,
         {400, 277}},
        // "New game" lists the difficulties with the first one highlighted; a tap on it chooses it.
        {"difficulty list",
         [=] {
             return top() == STATE_GUI_PAGE &&
                    (*statics.references.stateLayer)[statics.stateLevel] == sample::kDifficultyLayer;
         },
         true, kSampleFirstDifficulty, {400, 232}},
        // Tapped once it says "Tap to continue".
        {"loading screen",
         [=] {
             return top() == STATE_LOADING_PROGRAM && statics.currentLocation == sample::kHarbourOffice &&
                    statics.loadingAwaitTap != 0;
         },
         true,
         kSampleLoadingContinue, {400, 220}},
        // On arrival the office's script walks the clerk to the door and raises the clerk's flag once,
        // which tells of it in a notification.
        {"notification", [=] { return top() == STATE_POPUP_MENU && Game::getFlagLevel(sample::kClerkFlag) == 1; }, true,
         kSampleNotification, {400, 200}},
        {"harbour office",
         [=] {
             return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning() &&
                    Game::getFlagLevel(sample::kClerkFlag) == 1;
         },
         false, {}, {100, 150}},
    };
}
