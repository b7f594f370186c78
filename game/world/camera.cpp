// The camera (camera.h): the view and its clamps, the camera point and its target, the view snapshots,
// aiming at a hotspot, the camera point over the HUD bar, the cursor's sprite-instance slots, and the
// three per-frame effects: the screen shake, the white flash and the timed transitions.
//
// Nothing here keeps an array across a call that allocates: creating a sprite instance does not
// allocate, and the arrays are read through the statics where they are used.
#include "game/events.h"
#include "game/world/camera.h"

#include "device/lcdui.h"
#include "game/action_ids.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/text_ids.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "runtime/java_arithmetic.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;


// The camera target may reach this far above the view and below its bottom less the cursor.
constexpr int32_t kTargetAboveView = 64;
constexpr int32_t kTargetBelowView = 20;

// The HUD bar: where it starts on the screen, the jump of the camera point on entering and leaving
// it, the height above which the point leaves it, and its two shortcut buttons.
constexpr int32_t kBarTop = 388;
constexpr int32_t kBarJump = 49;
constexpr int32_t kBarLeaveY = 339;
constexpr int32_t kBarButtonTop = 400;
constexpr int32_t kButtonBottom = 459;
constexpr int32_t kLeftButtonLeft = 158;
constexpr int32_t kLeftButtonRight = 220;
constexpr int32_t kRightButtonLeft = 575;
constexpr int32_t kRightButtonRight = 637;
// The texts the bar shows besides TEXT_SCENE_BAR; its buttons run ACTION_OPEN_POPUP_3 and
// ACTION_OPEN_CASE_FILE.
constexpr int32_t kCursorHintText = 11794;
constexpr int32_t kLeftButtonText = 7698;
constexpr int32_t kRightButtonText = 5888;
// Cursor animations.
constexpr int32_t CURSOR_IDLE = 0;
constexpr int32_t CURSOR_OVER_BAR = 1;
constexpr int32_t CURSOR_ON_BUTTON = 3;
constexpr int32_t CURSOR_PROMPT = 4;
constexpr int32_t CURSOR_PROMPT_ENDING = 5;
constexpr int32_t kIndicatorAnimationOffset = 4;
// The map, where aiming at a hotspot refreshes the counters and reveals the label.
constexpr int32_t kLabelRevealSpeed = 8;
// Effects: the shake's offsets, and the events that end the shake, the flash and a transition.
constexpr int32_t kShakeAmplitudeX = 3;
constexpr int32_t kShakeAmplitudeY = 2;
constexpr int32_t kFlashColour = static_cast<int32_t>(0xFFFFFFFE);
constexpr int32_t kTransitionRecord = 6;

int32_t half(int32_t value) { return value >> 1; }

// Lower bound first: when the bounds cross, values below the lower bound take it and all others the
// upper one.
int32_t clampLowFirst(int32_t value, int32_t low, int32_t high) {
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

int32_t hintValue() { return statics.hintWord & kHintValueBits; }

int32_t cursorSlot(int32_t index) { return (*references.cursorInstances)[index]; }
void setCursorSlot(int32_t index, int32_t slot) { (*references.cursorInstances)[index] = static_cast<int16_t>(slot); }

Sprite* cursorSprite() {
    ObjectArray* sprites = references.uiSprites;
    return sprites != nullptr && sprites->length > kCursorSprite ? static_cast<Sprite*>((*sprites)[kCursorSprite])
                                                                 : nullptr;
}

// The camera point on the screen.
int32_t cameraScreenX() { return statics.viewX + half(statics.viewWidth) + statics.cameraX - statics.viewCentreX; }
int32_t cameraScreenY() { return statics.viewY + half(statics.viewHeight) + statics.cameraY - statics.viewCentreY; }

void endCursorSlot(int32_t index) {
    const int32_t slot = cursorSlot(index);
    Game::endSpriteInstance(slot);
    Game::releaseHeldSpriteInstance(slot);
    setCursorSlot(index, -1);
}

void showCursorAnimation(int32_t animation) {
    Game::showCursorInstance(cursorSprite(), CURSOR_MAIN, animation, END_LOOP, 0);
}

bool cursorShowsCursorSprite() {
    const int32_t slot = cursorSlot(CURSOR_MAIN);
    return slot >= 0 && Game::getSpriteInstanceSprite(slot) != nullptr &&
           Game::getSpriteInstanceSprite(slot) == cursorSprite();
}

void requestBarRedraw(int32_t bits) { (*references.guiRedrawMode)[GUI_LAYER_BAR] |= bits; }

// The bar's own text while the point is on it or leaves it: a bar text that a layer-14 hotspot put
// aside (scene input) is then out of date.
void showBarText(int32_t text) {
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, text);
    statics.savedBarText = -1;
}

void resetBarButtons() {
    Game::hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME, BAR_LEFT_BUTTON_IDLE);
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME, BAR_RIGHT_BUTTON_IDLE);
}

void leaveBar() {
    showCursorAnimation(CURSOR_IDLE);
    statics.hudButtonAction = -1;
    Game::restoreInteractionMode();
    showBarText(TEXT_SCENE_BAR);
    statics.hudHintIndex = -1;
    resetBarButtons();
    Game::setCamera(statics.cameraX, statics.cameraY + kBarJump);
    requestBarRedraw(GUI_REDRAW_FULL);
}

// Above the bar, the label says when the cursor prompts; it gets its text back when it stops.
void showCursorPrompt() {
    if (hintValue() == HINT_BAR_IGNORED) {
        return;
    }
    const int32_t slot = cursorSlot(CURSOR_MAIN);
    const bool prompting = cursorShowsCursorSprite() && Game::getSpriteInstanceAnim(slot) == CURSOR_PROMPT;
    const int32_t label = Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT);
    if (prompting && label != kCursorHintText) {
        statics.savedHudLabel = label;
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, kCursorHintText);
    } else if (!prompting && label == kCursorHintText) {
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, statics.savedHudLabel);
    }
}

// True when the point is over a shown shortcut button whose action is not yet set; sets it.
bool pressBarButton(int32_t px, int32_t py) {
    const int32_t bottom = py + statics.cursorHeight;
    if (bottom < kBarButtonTop || bottom > kButtonBottom) {
        return false;
    }
    struct Button {
        bool shown;
        int32_t left, right, action, text, element, pressedFrame;
    };
    const Button buttons[2] = {
        {statics.leftBarButtonShown != 0, kLeftButtonLeft, kLeftButtonRight, ACTION_OPEN_POPUP_3, kLeftButtonText,
         GUI_BAR_LEFT_BUTTON_FRAME, BAR_LEFT_BUTTON_PRESSED},
        {statics.rightBarButtonShown != 0, kRightButtonLeft, kRightButtonRight, ACTION_OPEN_CASE_FILE, kRightButtonText,
         GUI_BAR_RIGHT_BUTTON_FRAME, BAR_RIGHT_BUTTON_PRESSED},
    };
    for (const Button& button : buttons) {
        if (button.shown && px >= button.left && px <= button.right && statics.hudButtonAction != button.action) {
            showCursorAnimation(CURSOR_ON_BUTTON);
            statics.hudButtonAction = button.action;
            showBarText(button.text);
            Game::showElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
            Game::setElementParam(GUI_LAYER_BAR, button.element, button.pressedFrame);
            requestBarRedraw(GUI_REDRAW_CURSOR);
            return true;
        }
    }
    return false;
}

void onBar() {
    int32_t px = cameraScreenX();
    int32_t py = cameraScreenY();
    if (hintValue() != HINT_ON_BAR && hintValue() != HINT_BAR_FIXED) {
        Game::setCamera(statics.cameraX, statics.cameraY - kBarJump);
        px = cameraScreenX();
        py = cameraScreenY();
        Game::setInteractionMode(HINT_ON_BAR);
        showBarText(-1);
        Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE, GUI_CHANGED, 0);
    }
    // Over a button whose action is already set this clears the action and the next frame sets it
    // again, so action and cursor alternate frame by frame while the point rests there.
    if (pressBarButton(px, py)) {
        return;
    }
    statics.hudButtonAction = -1;
    if (cursorShowsCursorSprite()) {
        if (Game::getSpriteInstanceAnim(cursorSlot(CURSOR_MAIN)) == CURSOR_PROMPT_ENDING) {
            showBarText(kCursorHintText);
        } else {
            showBarText(-1);
            showCursorAnimation(CURSOR_OVER_BAR);
        }
    } else {
        showBarText(-1);
    }
    Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE, GUI_CHANGED, 0);
    resetBarButtons();
    requestBarRedraw(GUI_REDRAW_CURSOR);
}

// Snapshot fields pack two values: the high half with its sign, the low half as 0..65535.
int32_t pack(int32_t first, int32_t second) {
    return static_cast<int32_t>((static_cast<uint32_t>(first) << 16) | (static_cast<uint32_t>(second) & 0xFFFF));
}
int32_t highHalf(int32_t value) { return value >> 16; }
int32_t lowHalf(int32_t value) { return value & 0xFFFF; }

IntArray* snapshot(int32_t index) {
    ObjectArray* snapshots = references.viewSnapshots;
    if (snapshots == nullptr || index < 0 || index >= snapshots->length) {
        return nullptr;
    }
    auto* fields = static_cast<IntArray*>((*snapshots)[index]);
    return fields != nullptr && fields->length >= kSnapshotFields ? fields : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The view and the camera point
// ---------------------------------------------------------------------------------------------

void Game::setViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    statics.viewX = x;
    statics.viewY = y;
    statics.viewWidth = width;
    statics.viewHeight = height;
    statics.viewClip[0] = x;
    statics.viewClip[1] = y;
    statics.viewClip[2] = width;
    statics.viewClip[3] = height;
}

void Game::setViewCentre(int32_t x, int32_t y) {
    const int32_t halfWidth = half(statics.viewWidth);
    const int32_t halfHeight = half(statics.viewHeight);
    statics.viewCentreX = clampLowFirst(x, statics.scrollLeft + halfWidth, statics.scrollRight - halfWidth);
    statics.viewCentreY = clampLowFirst(y, halfHeight, statics.sceneHeight - halfHeight);
    // Sub-pixel motion in progress survives a centre that did not change.
    if (statics.viewCentreXFixed >> drawing::kFractionBits != statics.viewCentreX) {
        statics.viewCentreXFixed = statics.viewCentreX << drawing::kFractionBits;
    }
    if (statics.viewCentreYFixed >> drawing::kFractionBits != statics.viewCentreY) {
        statics.viewCentreYFixed = statics.viewCentreY << drawing::kFractionBits;
    }
}

void Game::clampCameraTarget(int32_t x, int32_t y) {
    const int32_t halfCursor = half(statics.cursorWidth);
    statics.cameraTargetX = clampLowFirst(x, statics.scrollLeft + halfCursor, statics.scrollRight - halfCursor);
    statics.cameraTargetY = clampLowFirst(y, statics.viewY - kTargetAboveView,
                                          statics.viewY + statics.viewHeight - statics.cursorHeight + kTargetBelowView);
}

void Game::setCamera(int32_t x, int32_t y) {
    clampCameraTarget(x, y);
    statics.cameraXFixed = statics.cameraTargetX << drawing::kFractionBits;
    statics.cameraYFixed = statics.cameraTargetY << drawing::kFractionBits;
    statics.previousCameraX = statics.cameraX;
    statics.previousCameraY = statics.cameraY;
    statics.cameraX = statics.cameraTargetX;
    statics.cameraY = statics.cameraTargetY;
}

void Game::setCameraNow(int32_t x, int32_t y) {
    setCamera(x, y);
    setViewCentre(statics.cameraX, statics.cameraY);
    statics.cameraSpeedX = 0;
    statics.cameraSpeedY = 0;
    statics.toolCursorWidth = 0;
    statics.toolCursorHeight = 0;
    statics.cursorWidth = 0;
    statics.cursorHeight = 0;
}

bool Game::isCameraAtRest() {
    return statics.cameraX == statics.cameraTargetX && statics.cameraY == statics.cameraTargetY &&
           statics.cameraSpeedX == 0 && statics.cameraSpeedY == 0;
}

// ---------------------------------------------------------------------------------------------
// View snapshots
// ---------------------------------------------------------------------------------------------

void Game::saveViewSnapshot(int32_t index) {
    IntArray* fields = snapshot(index);
    if (fields == nullptr) {
        return;
    }
    (*fields)[SNAPSHOT_CAMERA] = pack(statics.cameraX, statics.cameraY);
    (*fields)[SNAPSHOT_SCROLL] = pack(statics.scrollLeft, statics.scrollRight);
    (*fields)[SNAPSHOT_TARGET] = pack(statics.cameraTargetX, statics.cameraTargetY);
    (*fields)[SNAPSHOT_HINT] = statics.hintWord;
    (*fields)[SNAPSHOT_CENTRE] = pack(statics.viewCentreX, statics.viewCentreY);
}

void Game::restoreView(int32_t index) {
    IntArray* fields = snapshot(index);
    if (fields == nullptr) {
        return;
    }
    if (const int32_t camera = (*fields)[SNAPSHOT_CAMERA]; camera != -1) {
        setCamera(highHalf(camera), lowHalf(camera));
    }
    if (const int32_t scroll = (*fields)[SNAPSHOT_SCROLL]; scroll != -1) {
        statics.scrollLeft = highHalf(scroll);
        statics.scrollRight = lowHalf(scroll);
    }
    if (const int32_t target = (*fields)[SNAPSHOT_TARGET]; target != -1) {
        clampCameraTarget(highHalf(target), lowHalf(target));
    }
    if (const int32_t hint = (*fields)[SNAPSHOT_HINT]; statics.cursorOff != 0 && hint != -1) {
        statics.hintWord = hint;
    }
    if (const int32_t centre = (*fields)[SNAPSHOT_CENTRE]; centre != -1) {
        setViewCentre(highHalf(centre), lowHalf(centre));
    }
}

// ---------------------------------------------------------------------------------------------
// Aiming at a hotspot and the HUD bar
// ---------------------------------------------------------------------------------------------

void Game::focusHotspot(int32_t hotspotIndex) {
    // The hotspots of the current scene slot.
    using world::ActorWord;
    using world::HotspotWord;
    CActor* hotspot = world::hotspotAt(hotspotIndex);
    if (!world::hasWord(hotspot, ActorWord::y) || !world::hasWord(hotspot, HotspotWord::name)) {
        return;
    }
    statics.cameraTargetX = world::word(hotspot, ActorWord::x) + world::word(hotspot, HotspotWord::width) / 2;
    statics.cameraTargetY = world::word(hotspot, ActorWord::y) + world::word(hotspot, HotspotWord::height) / 2;
    const int32_t name = world::word(hotspot, HotspotWord::name);
    setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, name);
    if (statics.currentLocation == LOCATION_MAP) {
        updateMapProgress();
        setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TYPEWRITER);
        if (name != statics.hudLabel) {
            restartTextReveal(kLabelRevealSpeed);
        }
    } else {
        setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT);
    }
    statics.hudLabel = name;
}

void Game::updateCameraBar() {
    if (statics.sceneInputLocked != 0) {
        return;
    }
    const int32_t viewTop = statics.viewY + half(statics.viewHeight) - statics.viewCentreY;
    if (viewTop + statics.previousCameraY + statics.cursorHeight >= kBarTop) {
        requestBarRedraw(GUI_REDRAW_FULL);
    }
    const int32_t py = viewTop + statics.cameraY;
    if (py < kBarTop) {
        const bool onBarHint = hintValue() == HINT_ON_BAR;
        if (onBarHint && py + statics.cursorHeight < kBarTop && py < kBarLeaveY) {
            leaveBar();
            return;
        }
        if (!onBarHint || py + statics.cursorHeight < kBarTop) {
            showCursorPrompt();
            return;
        }
    }
    onBar();
}

// ---------------------------------------------------------------------------------------------
// The cursor's slots
// ---------------------------------------------------------------------------------------------

void Game::showCursorInstance(Sprite* sprite, int32_t cursorIndex, int32_t animation, int32_t endMode,
                              int32_t endEvent) {
    if (cursorIndex < 0 || cursorIndex >= kCursorSlots) {
        return;
    }
    const int32_t slot = cursorSlot(cursorIndex);
    if (slot >= 0 && getSpriteInstanceSprite(slot) == sprite && getSpriteInstanceAnim(slot) == animation) {
        return;
    }
    endCursorSlot(cursorIndex);
    setCursorSlot(cursorIndex, newSpriteInstance(sprite, 0, cameraScreenX(), cameraScreenY(), animation, 0, endMode,
                                                 false, false, -1, -1, endEvent, 0));
}

void Game::resetCursor() {
    endCursorSlot(CURSOR_MAIN);
    endCursorSlot(CURSOR_COMPANION);
    showCursorAnimation(CURSOR_IDLE);
    setCursorSlot(CURSOR_COMPANION, newSpriteInstance(nullptr, 0, cameraScreenX(), cameraScreenY(), 0, 0, END_LOOP,
                                                      false, false, -1, -1, 0, 0));
    setSpriteInstanceVisible(cursorSlot(CURSOR_MAIN), false);
    setSpriteInstanceVisible(cursorSlot(CURSOR_COMPANION), false);
    statics.cursorWidth = 0;
    statics.cursorHeight = 0;
}

void Game::showCursorIndicators() {
    for (int32_t index = CURSOR_FIRST_INDICATOR; index < kCursorSlots; ++index) {
        showCursorInstance(cursorSprite(), index, index + kIndicatorAnimationOffset, END_LOOP, 0);
        setSpriteInstanceVisible(cursorSlot(index), false);
    }
}

void Game::setCursorAnim(int32_t cursorIndex, Sprite* sprite, int32_t animation) {
    if (cursorIndex < 0 || cursorIndex >= kCursorSlots) {
        return;
    }
    const int32_t slot = cursorSlot(cursorIndex);
    const int32_t previous = getSpriteInstanceAnim(slot);
    if (slot < 0 || previous == animation) {
        return;
    }
    initSpriteInstance(slot, sprite, 0, cameraScreenX(), cameraScreenY(), animation, 0, END_CHAIN, false, false,
                       previous, END_LOOP, EVENT_CURSOR_ANIMATION_ENDED | EVENT_ONCE, 0);
}

void Game::hideCursor() {
    if (statics.cursorOff != 0) {
        return;
    }
    for (int32_t index = 0; index < kCursorSlots; ++index) {
        setSpriteInstanceVisible(cursorSlot(index), false);
    }
    statics.hintWord |= HINT_CURSOR_HIDDEN;
}

void Game::showCursor() {
    if (statics.cursorOff != 0 || statics.cursorBlocked != 0) {
        return;
    }
    placeCursorSlots();
    setSpriteInstanceVisible(cursorSlot(CURSOR_MAIN), true);
    setSpriteInstanceVisible(cursorSlot(CURSOR_COMPANION), true);
    statics.hintWord &= ~HINT_CURSOR_HIDDEN;
}

// ---------------------------------------------------------------------------------------------
// Shake, flash and transitions
// ---------------------------------------------------------------------------------------------

void Game::updateShake() {
    if (statics.shakeTick >= 0 && statics.shakeTick > statics.shakeDuration) {
        statics.shakeTick = -1;
        statics.shakeX = 0;
        statics.shakeY = 0;
        postEvent(EVENT_SHAKE_ENDED | EVENT_ONCE);
    }
    if (statics.shakeTick < 0) {
        return;
    }
    const int32_t tick = statics.shakeTick;
    const int32_t duration = statics.shakeDuration;
    const int32_t sign = (tick * 12 / 30) % 2 != 0 ? -1 : 1;
    // A shake of no length has its one tick without offsets.
    statics.shakeX = duration > 0 ? sign * ((duration - tick) * kShakeAmplitudeX / duration) : 0;
    statics.shakeY = duration > 0 ? sign * ((duration - tick) * kShakeAmplitudeY / duration) : 0;
    statics.shakeTick = tick + 1;
}

void Game::updateFlash() {
    if (statics.flashTick >= 0 && statics.flashTick > statics.flashDuration) {
        statics.flashTick = -1;
        postEvent(EVENT_FLASH_ENDED | EVENT_ONCE);
    }
    if (statics.flashTick < 0) {
        return;
    }
    // White for a period, clear for a period; a period of 0 is never white.
    const int32_t period = statics.flashPeriod;
    if (period > 0 && period > statics.flashTick % (2 * period)) {
        setClipArea(references.drawGraphics, CLIP_VIEW);
        if (Graphics* g = references.currentGraphics; g != nullptr) {
            Graphics::setColor(g, kFlashColour);
            Graphics::fillRect(g, statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight);
        }
    }
    if (statics.browserSelectorOpen == 0) {
        statics.flashTick += 1;
    }
}

void Game::updateTransitions() {
    IntArray* transitions = references.transitions;
    IntArray* values = references.highlightBars;
    if (transitions == nullptr || values == nullptr) {
        return;
    }
    for (int32_t record = 0; record < 2; ++record) {
        const int32_t base = kTransitionRecord * record;
        if ((*transitions)[base + 3] == kTransitionFinished) {
            continue;
        }
        const int32_t elapsed = (*transitions)[base + 2];
        for (int32_t which = 0; which < 2; ++which) {
            const int32_t duration = (*transitions)[base + which];
            const int32_t change = (*transitions)[base + 3 + which];
            if (elapsed < duration) {
                // The remainder on the last tick makes the total exactly the change.
                int32_t step = java::idiv(change, duration);
                if (elapsed + 1 == duration) {
                    step = java::iadd(step, java::irem(change, duration));
                }
                (*values)[base + 3 + which] = java::iadd((*values)[base + 3 + which], step);
            }
        }
        if ((*transitions)[base + 4] < 0) {
            (*references.guiRedrawMode)[GUI_LAYER_BAR] |= GUI_REDRAW_FULL;
            (*references.guiRedrawMode)[GUI_LAYER_OVERLAY] |= GUI_REDRAW_FULL;
        }
        if (elapsed >= (*transitions)[base + 1]) {
            postEvent((EVENT_TRANSITION_ENDED | EVENT_ONCE) + record);
            (*transitions)[base + 3] = kTransitionFinished;
        }
        (*transitions)[base + 2] = elapsed + 1;
    }
}
