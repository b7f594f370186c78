// Where the player of a story test may touch: at the moment of each tap, press, release or drag's start
// the point must lie on something the picture shows there that takes it (a labelled softkey's button,
// a drawn element of the screen on top, a hotspot of the scene drawn where it is, the panel of a popup or
// of the dialog box, or anywhere on a screen that asks for a tap anywhere), and a key is pressed only
// where the screen names it (the softkeys' keys where their labelled buttons show). A test that passes by
// touching an empty corner would prove nothing a player can do.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

class StoryTest;

namespace taptargets {

// A control the player sees: what it is, and the rectangle of the screen (game coordinates) it is
// drawn in and takes a touch in.
struct ShownControl {
    std::string name;
    int x, y, w, h;
};

// The controls the screen on top shows now. With anywhere true the screen asks for a tap anywhere and
// shows that it does (anywhereName says how). A screen that paints its controls itself, with no GUI
// layer or rectangle of its own to ask (the sound question, the focus view, the tool view, the pair game,
// the slider),
// takes a touch where the picture shows something: not one flat colour round the point.
struct ShownControls {
    std::vector<ShownControl> controls;
    bool anywhere = false;
    std::string anywhereName;
    bool whereDrawn = false;
};
ShownControls shownControls(const StoryTest& test);

// The stop whose act runs now; the play sets it around each act, so that a failure names the stop and
// the screen dump "<dumpName>-tap-on-nothing" shows what the player saw.
class Acting {
public:
    Acting(const StoryTest& test, const std::string& stopName, const std::string& dumpName);
    ~Acting();
    Acting(const Acting&) = delete;
    Acting& operator=(const Acting&) = delete;
};

// While one lives, the act's touches and keys are not checked: a place where the player has nothing
// drawn to touch for what the story must do (each use says why in a comment "stuck: ..."), or a touch
// off every control whose answer is the point of its test.
class Unchecked {
public:
    Unchecked();
    ~Unchecked();
    Unchecked(const Unchecked&) = delete;
    Unchecked& operator=(const Unchecked&) = delete;
};

// ADD_FAILUREs (naming the stop, the gesture and the point) unless (x, y) lies on a shown control.
void expectOnControl(const char* gesture, int x, int y);
// ADD_FAILUREs unless the screen names the key: F1 and F2 where the left and right softkey's labelled
// button shows; no other key anywhere.
void expectKeyNamed(SDLKey key);

}  // namespace taptargets
