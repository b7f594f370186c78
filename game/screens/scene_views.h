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

// The location view's arrows at the view's left and right edges, shown while the scene is wider than the
// view and the stylus moves the view (the free cursor, with the view following it, no cut-scene): lit
// while the scene goes on past that edge, dimmed at that end. The stylus held on a lit one glides the
// view that way, a click on it by half a screen; a tap on either uses nothing under it. Its box on the
// screen.
struct EdgeArrow {
    bool shown;
    bool goesOn;
    int32_t x, y, w, h;
};
EdgeArrow sceneEdgeArrow(bool right);

}  // namespace screens
