// What the screen handlers of this folder share: safe reads of instance tables (the scene slot's
// actors and their words are world's, actor.h), and the small HUD steps several screens repeat. Every reader answers a
// fallback for a table, slot or word the loaded data does not hold, so a screen over incomplete data
// shows less instead of reading out of range.
#pragma once

#include <cstdint>

#include "game/drawing/gui.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/script.h"
#include "game/world/actor.h"

namespace screens {

// The HUD bar's OK button (its centre element, GUI_BAR_CENTRE).
inline constexpr int32_t kOkButtonX = 333;
inline constexpr int32_t kOkButtonY = 408;
inline constexpr int32_t kOkButtonWidth = 133;
inline constexpr int32_t kOkButtonHeight = 33;

inline int32_t shortAt(ShortArray* array, int32_t index, int32_t fallback) {
    return has(array, index) ? (*array)[index] : fallback;
}

// Shows or hides the sprite instance kept at `index` of a table of slots.
inline void showInstanceAt(ShortArray* instances, int32_t index, bool visible) {
    if (has(instances, index)) {
        Game::setSpriteInstanceVisible((*instances)[index], visible);
    }
}

inline void hideInstances(ShortArray* instances, int32_t first, int32_t last) {
    for (int32_t index = first; index <= last; ++index) {
        showInstanceAt(instances, index, false);
    }
}

// Switches a pair of looks that is up: the pressed look (at `released` + 1) while `pressed`, the
// released one otherwise. A pair neither of whose looks shows is left alone: nothing has placed it
// on this screen, and showing it would put an arrow wherever it was last.
inline void switchShownPair(ShortArray* instances, int32_t released, bool pressed) {
    if (!has(instances, released + 1) || (!Game::isSpriteInstanceVisible((*instances)[released]) &&
                                          !Game::isSpriteInstanceVisible((*instances)[released + 1]))) {
        return;
    }
    showInstanceAt(instances, released, !pressed);
    showInstanceAt(instances, released + 1, pressed);
}

// Tells a waiting script that the screen closed.
inline void notifyScriptsOfClose() {
    if (Game::statics.scriptWaiting != 0) {
        Game::postEvent(EVENT_SCREEN_CLOSED);
    }
}

// The HUD bar as the scene screens set it: a text with its icon and the room's shortcut buttons.
inline void setSceneBar(int32_t text, int32_t icon) {
    Game::setBar(text, icon, world::backgroundWord(world::BackgroundWord::leftButton, 0),
                 world::backgroundWord(world::BackgroundWord::rightButton, 0));
}

// A screen's own text in the HUD bar. The bar text a layer-14 hotspot's own text put aside (scene
// input) is then out of date and must not come back over this one.
inline void showBarText(int32_t text) {
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, text);
    Game::statics.hudHintIndex = -1;
    Game::statics.savedBarText = -1;
}

// The HUD label of the overlay layer shows the text, drawn as an element of the type.
inline void showHudLabel(int32_t text, int32_t type) {
    Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, text);
    Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, type);
    Game::statics.hudLabel = text;
}

// The OK button's look: pressed (the text unshaded) while the stylus is on it.
inline void updateOkButtonLook() {
    const bool pressed = Game::isPointerInArea(kOkButtonX, kOkButtonY, kOkButtonWidth, kOkButtonHeight);
    Game::setBarIcon(pressed ? BAR_ICON_PRESSED : BAR_ICON_IDLE);
}

// The focus view's code entry, once its digits have changed: the digit actors show the digits, and
// after the fourth digit the entry starts again and the script it calls for is answered (the first
// code's, the second code's or an ordinary wrong entry's, or every Nth wrong entry's); -1 before.
int32_t checkCodeEntry();

}  // namespace screens
