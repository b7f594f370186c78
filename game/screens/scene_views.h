// What the two location views (location_view.cpp, interrogation_view.cpp) share: the pieces of their
// activation and exit that are the same in both. The room actor that configures the scene, and its
// words, are world's (actor.h).
#pragma once

#include <cstdint>

namespace screens {

// The view rectangles on the scene band, the scene's size from the background's map (the band's
// size without one) and, when no scroll range is set, the whole scene as the range.
void setUpSceneBand();
// The pick layers for one frame of the arrival pick, and the location's music when it is loaded.
void startPickAndMusic();
// The two scene timers (the flash and the shake) stop, and their end events with them.
void cancelSceneTimers();
// The game mode is not the third and the clue markers are on.
bool clueMarkersWanted();

}  // namespace screens
