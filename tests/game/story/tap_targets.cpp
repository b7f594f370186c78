/*
 * Decides whether a scripted gesture falls on something the picture shows, and fails the running
 * test when it does not. An Acting object records the stop whose act runs in one shared static,
 * and both checks read it there; an Unchecked object switches them off while it lives. For a
 * touch, the controls are gathered afresh from the game's statics and the current picture,
 * according to the state on top of the stack, and the point is compared with their rectangles. A
 * key passes only through a labelled softkey. Outside an Acting's lifetime a checked gesture
 * fails.
 */
#include "tests/game/story/tap_targets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/scene_views.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/controls_and_cues.h"
#include "tests/game/story/story_host.h"

namespace taptargets {

namespace {

// The stop whose act is running; a null test means that none is. Acting fills the first three
// members by position, so their order matters, and that assignment also puts unchecked back to
// false.
struct ActingStop {
    // Borrowed, not owned: the test must outlive the Acting that stored it.
    const StoryTest* test = nullptr;
    std::string stopName;
    std::string dumpName;
    bool unchecked = false;
};
// Returns a reference so that the guards write to the same object the checks read. There is room
// for one stop at a time.
ActingStop& acting() {
    static ActingStop stop;
    return stop;
}

// A screen that paints its own controls takes a touch where something is drawn this close to it.
constexpr int kAround = 15;

// An element as wide as the screen, or covering this share of it or more, is a backdrop (of a bar or
// a page), not a control.
constexpr int kBackdropArea = kGameWidth * kGameHeight * 2 / 5;

// Right and bottom are taken before x and y move; otherwise the part cut off would not shorten the
// box. At x = -10 and w = 30, right is 20, x becomes 0 and w 20. A box wholly outside ends with a
// size of 0.
ShownControl clipped(ShownControl control) {
    const int right = std::min(control.x + control.w, static_cast<int>(kGameWidth));
    const int bottom = std::min(control.y + control.h, static_cast<int>(kGameHeight));
    control.x = std::max(control.x, 0);
    control.y = std::max(control.y, 0);
    control.w = std::max(right - control.x, 0);
    control.h = std::max(bottom - control.y, 0);
    return control;
}

// Something is drawn in the rectangle: the picture there is not one flat colour.
bool drawn(const StoryTest& test, const ShownControl& control) {
    // Must come before the corner pixel is read: a box beyond the right edge, say at x = 810,
    // keeps that x after clipping and has only its width set to 0.
    if (control.w <= 0 || control.h <= 0) {
        return false;
    }
    // The top left pixel gives the colour to compare with, and one differing pixel is enough. A
    // control painted in a single flat colour therefore counts as not drawn.
    return test.pixelsNotIn(control.x, control.y, control.w, control.h, test.shown(control.x, control.y)) > 0;
}

// A softkey's button takes a touch where its drawn panel lies in the side's tap zone.
void addSoftkeys(const StoryTest& test, std::vector<ShownControl>& controls) {
    for (const controlsandcues::SoftkeyButton& side : controlsandcues::softkeyButtons(test)) {
        if (!side.labelled || !side.wordShown) {
            continue;
        }
        const bool left = std::string(side.name) == "left";
        const int zoneX = left ? kLeftSoftkeyZoneX : kRightSoftkeyZoneX;
        // Only the right zone moves with the offset; the left one stays at the bar's top.
        const int zoneY = kSoftkeyBarY + (left ? 0 : statics.rightSoftkeyOffsetY);
        const int x = std::max(side.x, zoneX);
        const int y = std::max(side.y, zoneY);
        // With the maxima above, this gives the overlap of panel and zone. Where they do not meet,
        // right - x or bottom - y is negative, clipped() makes it 0, and the entry can hold no
        // point.
        const int right = std::min(side.x + side.w, zoneX + kSoftkeyZoneWidth);
        const int bottom = std::min(side.y + side.h, zoneY + kSoftkeyBarHeight);
        const std::string name = std::string("the ") + side.name + " softkey's button";
        controls.push_back(clipped({name, x, y, right - x, bottom - y}));
    }
}

// An element is shown when neither it nor a parent of it is hidden.
bool elementShown(ShortArray* elements, int32_t layer, int32_t index) {
    // The depth limit ends the walk even if parents form a loop. A negative or out-of-range index
    // ends it too, and an element with no hidden ancestor found by then counts as shown.
    for (int depth = 0; depth <= kMaximumParentDepth && index >= 0 && index < drawing::elementCount(layer); ++depth) {
        if ((drawing::elementField(elements, index, GuiElement::FLAGS) & GUI_HIDDEN) != 0) {
            return false;
        }
        index = drawing::elementField(elements, index, GuiElement::PARENT);
    }
    return true;
}

// The shown elements of a layer that are drawn where they stand, backdrops left out.
void addElements(const StoryTest& test, int32_t layer, std::vector<ShownControl>& controls) {
    ShortArray* elements = drawing::guiLayer(layer);
    if (elements == nullptr) {
        return;
    }
    for (int32_t index = 0; index < drawing::elementCount(layer); ++index) {
        const int32_t type = drawing::elementField(elements, index, GuiElement::TYPE);
        if (type == GUI_TYPE_NOTHING || !elementShown(elements, layer, index)) {
            continue;
        }
        // The element's own X and Y are taken as screen coordinates, with no parent's position
        // added.
        const ShownControl control = clipped({"element " + std::to_string(index) + " of layer " + std::to_string(layer),
                                              drawing::elementField(elements, index, GuiElement::X),
                                              drawing::elementField(elements, index, GuiElement::Y),
                                              drawing::elementField(elements, index, GuiElement::WIDTH),
                                              drawing::elementField(elements, index, GuiElement::HEIGHT)});
        // Measured after clipping. On the 800 x 480 picture the area limit is 153600, so a 480 x
        // 320 panel is already a backdrop. Scrolling text is exempt because a ticker may span the
        // whole bar and still be a control.
        const bool backdrop =
            (control.w >= kGameWidth || control.w * control.h >= kBackdropArea) && type != GUI_TYPE_SCROLLING_TEXT;
        if (!backdrop && drawn(test, control)) {
            controls.push_back(control);
        }
    }
}

// The scene's hotspots a touch can pick, each where its highlight would frame it.
void addHotspots(const StoryTest& test, std::vector<ShownControl>& controls) {
    ObjectArray* hotspots = world::hotspotTable();
    IntArray* rect = statics.references.frameRect;
    if (hotspots == nullptr || rect == nullptr) {
        return;
    }
    // The game draws with this rectangle too: it is given back as it was.
    const int32_t kept[4] = {(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
    for (int32_t index = 0; index < hotspots->length; ++index) {
        CActor* hotspot = world::hotspotAt(index);
        if (hotspot == nullptr || !CActor::isSelectable(hotspot)) {
            continue;
        }
        // The answer arrives in the shared frameRect, so it has to be read before the next call
        // overwrites it.
        Game::getHotspotRect(index);
        const ShownControl control = clipped({"hotspot " + std::to_string(index), (*rect)[0], (*rect)[1], (*rect)[2],
                                              (*rect)[3]});
        if (drawn(test, control)) {
            controls.push_back(control);
        }
    }
    // Every path after the copy was taken must reach this line; a return added inside the loop
    // would leave the game with the last hotspot's rectangle.
    std::copy(std::begin(kept), std::end(kept), &(*rect)[0]);
}

// The location view's arrows at the view's edges, where they are shown and drawn.
void addEdgeArrows(const StoryTest& test, std::vector<ShownControl>& controls) {
    for (const bool right : {false, true}) {
        // A dimmed arrow is still a control here: goesOn changes only its name in the failure
        // text.
        const screens::EdgeArrow arrow = screens::sceneEdgeArrow(right);
        const ShownControl control =
            clipped({std::string("the view's ") + (arrow.goesOn ? "" : "dimmed ") + (right ? "right" : "left") +
                         " edge arrow",
                     arrow.x, arrow.y, arrow.w, arrow.h});
        if (arrow.shown && drawn(test, control)) {
            controls.push_back(control);
        }
    }
}

// The bottom bar's buttons while the bar is painted.
void addBar(const StoryTest& test, std::vector<ShownControl>& controls) {
    if (statics.showLayer10 != 0) {
        addElements(test, GUI_LAYER_BAR, controls);
    }
}

// The screens' arrows and brackets (the marker instances, the page and dialog arrows) where they are
// shown and drawn.
void addArrows(const StoryTest& test, std::vector<ShownControl>& controls) {
    const GameReferenceStatics& references = statics.references;
    // Each array holds sprite instance slots, not positions. The index in the name restarts with
    // each array, so one failure text can list the same name more than once.
    for (ShortArray* slots :
         {references.markerInstances, references.pageArrowInstances, references.dialogArrowInstances}) {
        for (int32_t index = 0; slots != nullptr && index < slots->length; ++index) {
            const int32_t slot = (*slots)[index];
            // The range check has to come first, since the slot then indexes the four box arrays.
            if (slot < 0 || slot >= kSpriteInstanceSlots || !Game::isSpriteInstanceVisible(slot)) {
                continue;
            }
            const ShownControl control = clipped(
                {"arrow or bracket " + std::to_string(index), (*references.spriteInstanceBoxX)[slot],
                 (*references.spriteInstanceBoxY)[slot], (*references.spriteInstanceBoxWidth)[slot],
                 (*references.spriteInstanceBoxHeight)[slot]});
            if (drawn(test, control)) {
                controls.push_back(control);
            }
        }
    }
}

// A shown text element of the layer that asks for a tap ("Tap to begin"); empty when none does.
std::string tapCue(int32_t layer) {
    ShortArray* elements = drawing::guiLayer(layer);
    for (int32_t index = 0; elements != nullptr && index < drawing::elementCount(layer); ++index) {
        if (drawing::elementField(elements, index, GuiElement::TYPE) != GUI_TYPE_TEXT ||
            !elementShown(elements, layer, index)) {
            continue;
        }
        const std::string text = textOf(drawing::elementField(elements, index, GuiElement::PARAM));
        // The space is part of the match: "Tap to begin" is a cue, "Tapestry" is not. The first
        // match in element order wins.
        if (text.starts_with("Tap ")) {
            return text;
        }
    }
    return {};
}

// Builds the tail of a failure message, one indented line for each control, or "none" so that an
// empty list is still visible.
std::string describe(const ShownControls& shown) {
    if (shown.anywhere) {
        return shown.anywhereName;
    }
    std::string list = shown.whereDrawn ? " (nothing drawn round the point)" : "";
    for (const ShownControl& control : shown.controls) {
        list += "\n  " + control.name + " at (" + std::to_string(control.x) + ", " + std::to_string(control.y) + ") " +
                std::to_string(control.w) + " x " + std::to_string(control.h);
    }
    return shown.controls.empty() ? list + " none" : list;
}

// ADD_FAILURE does not end the act, so the gestures after it still run. The picture can be saved
// only with a stop, since the dump goes through its test.
void failed(const std::string& what) {
    const ActingStop& stop = acting();
    ADD_FAILURE() << (stop.test != nullptr ? stop.stopName : std::string("(no stop)")) << ": " << what;
    if (stop.test != nullptr) {
        stop.test->dumpScreen(stop.dumpName + "-tap-on-nothing");
    }
}

}  // namespace

// Softkeys, bar and arrows are gathered in every state; the switch adds what belongs to the top
// one. When anywhere is set, the caller accepts the touch without looking at the list.
ShownControls shownControls(const StoryTest& test) {
    ShownControls shown;
    std::vector<ShownControl>& controls = shown.controls;
    addSoftkeys(test, controls);
    addBar(test, controls);
    addArrows(test, controls);
    switch (Game::topStateId()) {
        case STATE_LOADING_PROGRAM:
            // Before the screen waits for its tap, only the common controls count, so a tap that
            // comes too early fails.
            if (statics.loadingAwaitTap != 0) {
                shown.anywhere = true;
                shown.anywhereName = "the loading screen's \"Tap to continue\"";
            }
            break;
        case STATE_LOCATION_VIEW:
            addHotspots(test, controls);
            addEdgeArrows(test, controls);
            break;
        // The panel counts over its whole area without a drawn() test. Only the size is scaled: a
        // popupWidth of 102400 gives 400 pixels, while popupX and popupY are used as they are.
        case STATE_POPUP_MENU:
            // The panel's size is kept in 1/256 pixels while it opens.
            controls.push_back(clipped({"the popup's panel", statics.popupX, statics.popupY, statics.popupWidth >> 8,
                                        statics.popupHeight >> 8}));
            break;
        case STATE_DIALOG_BOX:
            controls.push_back(clipped(
                {"the dialog box", statics.dialogBoxX, statics.dialogBoxY, statics.dialogBoxWidth,
                 statics.dialogBoxHeight}));
            addElements(test, topLayer(), controls);
            break;
        case STATE_TEXT_SCROLLER:
            // The text rolls over the scene band, and a drag there moves it.
            if (drawn(test, {"", kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight})) {
                controls.push_back({"the scrolling text", kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight});
            }
            addElements(test, topLayer(), controls);
            break;
        case STATE_GUI_PAGE:
            if (const std::string cue = tapCue(topLayer()); !cue.empty()) {
                shown.anywhere = true;
                shown.anywhereName = "the page's \"" + cue + "\"";
            }
            addElements(test, topLayer(), controls);
            break;
        case STATE_PAGED_BROWSER:
        case STATE_INTERROGATION_VIEW:
        case STATE_EXAMINE_PANEL:
        case STATE_MAIN_MENU:
        case STATE_PICTURE_COMPARISON:
            addElements(test, topLayer(), controls);
            break;
        default:
            // States without a case, such as the focus view, are judged by the picture round the
            // point. The key box's digit 4, clicked at (328, 266), passes if x 313 to 343, y 251
            // to 281 is not one flat colour.
            shown.whereDrawn = true;
            break;
    }
    return shown;
}

Acting::Acting(const StoryTest& test, const std::string& stopName, const std::string& dumpName) {
    // Replaces the whole record, so an Unchecked has to be made after this object, within the act,
    // to take effect.
    acting() = {&test, stopName, dumpName};
}

// Drops the pointer to the test, so that a later checked gesture is reported as outside a stop
// instead of using the old one.
Acting::~Acting() { acting() = {}; }

Unchecked::Unchecked() { acting().unchecked = true; }

// The flag is not a count: with two of these alive, the first to end turns the checks back on for
// both.
Unchecked::~Unchecked() { acting().unchecked = false; }

void expectOnControl(const char* gesture, int x, int y) {
    const ActingStop& stop = acting();
    // Tested before the stop, so an unchecked gesture passes even where no stop is acting.
    if (stop.unchecked) {
        return;
    }
    if (stop.test == nullptr) {
        failed(std::string(gesture) + " outside a stop's act");
        return;
    }
    const ShownControls shown = shownControls(*stop.test);
    if (shown.anywhere) {
        return;
    }
    // A square of 31 pixels centred on the point, cut at the screen's edges: at (5, 5) it covers 0
    // to 20 both ways.
    const ShownControl around = clipped({"", x - kAround, y - kAround, 2 * kAround + 1, 2 * kAround + 1});
    if (shown.whereDrawn && drawn(*stop.test, around)) {
        return;
    }
    for (const ShownControl& control : shown.controls) {
        // The far edges are exclusive: a control at x = 100 with w = 50 takes 100 to 149, and one
        // of size 0 takes nothing.
        if (x >= control.x && x < control.x + control.w && y >= control.y && y < control.y + control.h) {
            return;
        }
    }
    failed(std::string(gesture) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") on nothing the picture " +
           "shows there (screen " + std::to_string(Game::topStateId()) + "); shown:" + describe(shown));
}

void expectKeyNamed(SDLKey key) {
    const ActingStop& stop = acting();
    if (stop.unchecked) {
        return;
    }
    if (stop.test == nullptr) {
        failed("a key outside a stop's act");
        return;
    }
    // F1 and F2 stand for the left and right softkeys. Any other key leaves side null and ends in
    // the last failure, whatever the screen shows.
    const char* side = key == SDLK_F1 ? "left" : key == SDLK_F2 ? "right" : nullptr;
    if (side != nullptr) {
        for (const controlsandcues::SoftkeyButton& button : controlsandcues::softkeyButtons(*stop.test)) {
            // The same two conditions as for a touch on the button, but the tap zone plays no part
            // for a key.
            if (std::string(button.name) == side && button.labelled && button.wordShown) {
                return;
            }
        }
        failed(std::string("the ") + side + " softkey's key where no labelled " + side + " softkey shows");
        return;
    }
    failed(std::string("the key ") + SDL_GetKeyName(key) + ", which the screen does not name");
}

}  // namespace taptargets
