// What the player must see at every stop of the story, whichever chapter it belongs to: each loading
// screen that waits for a tap shows the place's name, the progress it has made and the cue to tap,
// the HUD bar's case-file button shows where it is tapped, each softkey offered with a label
// shows its button with its word, the HUD bar's label stands on the bar's centre button wherever a
// tap there answers, the case file's chosen tab shows its name clear between its two marks, the main
// menu's arrows point up and down, and a button list's arrows stand on their panel.
#pragma once

#include <string>
#include <utility>
#include <vector>

class StoryTest;

namespace controlsandcues {

// EXPECTs the above of the picture the player sees now, naming the stop on failure.
void expectAt(const StoryTest& test, const std::string& stopName);

// A softkey's button as the player sees it: whether the screen offers that side with a label, whether
// its word shows on the button, and the panel the button's frame covers (game coordinates).
struct SoftkeyButton {
    const char* name;  // "left" or "right"
    bool labelled;
    bool wordShown;
    int x, y, w, h;
};
// The two softkeys, left first.
std::vector<SoftkeyButton> softkeyButtons(const StoryTest& test);

// The rows of the screen where a list's arrow shows on the list's middle column (x 400): the arrows'
// light blue there but not 24 pixels to either side, where a button's border would have it too. The
// first and the last run of such rows (first row, last row) are the up and the down arrow.
std::vector<std::pair<int, int>> listArrowRows(const StoryTest& test);

}  // namespace controlsandcues
