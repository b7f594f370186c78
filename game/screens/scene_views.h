// What the two location views (location_view.cpp, interrogation_view.cpp) share: the room actor that
// configures the scene, and the pieces of their activation and exit that are the same in both.
#pragma once

#include <cstdint>

struct CActor;

namespace screens {

// The background actor of the current scene slot (its extra words 4..12 configure the view), null
// when the slot has none.
CActor* backgroundActor();
// The background actor's extra word, -1 when it has no such word.
int32_t sceneSetting(int32_t index);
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
