// What the player must see at every stop of the story, whichever chapter it belongs to: each loading
// screen that waits for a tap shows the place's name, the progress it has made and the cue to tap,
// the HUD bar's case-file button shows where it is tapped, and each softkey offered with a label
// shows its button with its word.
#pragma once

#include <string>

class StoryTest;

namespace controlsandcues {

// EXPECTs the above of the picture the player sees now, naming the stop on failure.
void expectAt(const StoryTest& test, const std::string& stopName);

}  // namespace controlsandcues
