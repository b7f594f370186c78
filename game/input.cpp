// Game input: the device layer calls the key and stylus callbacks between frames; they only write
// the pending key words and the stylus statics, which the next frame latches and the states test.
// Stylus points stay in the portrait screen's coordinates; a game rectangle (x, y, w, h) covers
// screen x from 480 - y - h to 480 - y and screen y from x to x + w.
#include "game/game.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "runtime/application.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"

namespace {

GameStatics& s = Game::statics;

constexpr int32_t kDoubleTapMilliseconds = 500;
constexpr int32_t kTapRepeatMilliseconds = 100;
constexpr int32_t kFlagBits = 0xF000;

constexpr int32_t kRightSoftkeyClick = 116;
constexpr int32_t kLeftSoftkeyClick = 115;

// The bottom bar is GUI layer 10; the overlay above the scene is layer 12.
constexpr int32_t kBarLayer = 10;
constexpr int32_t kOverlayLayer = 12;
constexpr int32_t kFullRedraw = 1;

bool pointerDown() { return s.pointerState == POINTER_PRESSED || s.pointerState == POINTER_DRAGGED; }

bool strictlyInside(int32_t x, int32_t y, int32_t w, int32_t h) {
    return 480 - y - h < s.pointerX && s.pointerX < 480 - y && x < s.pointerY && s.pointerY < x + w;
}

int32_t holdFramesFor(int32_t state) {
    if (state == STATE_TOOL_VIEW) {
        switch (s.toolViewMode) {
            case 2: case 4: return 15;
            case 3: return 8;
            default: return 10;
        }
    }
    return state == STATE_SLIDER ? 8 : 5;
}

bool holdsArrowKeys(int32_t state) {
    switch (state) {
        case STATE_LOCATION_VIEW: case STATE_TEXT_SCROLLER: case STATE_TOOL_VIEW: case STATE_SLIDER:
            return true;
        case STATE_FOCUS_VIEW:
            return s.focusChainMode == 0;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------

int32_t Game::keyCodeToBit(int32_t code) {
    switch (code) {
        case 1: case 19: case 33: return KEY_UP;
        case 2: case 21: case 29: return KEY_LEFT;
        case 20: case 52: return KEY_DOWN;
        case 5: case 22: case 34: return KEY_RIGHT;
        case 7: case -7: return KEY_RIGHT_SOFTKEY;
        case 6: case -6: return KEY_LEFT_SOFTKEY;
        case 8: case 23: case 66: return KEY_SELECT;
        default: return 0;
    }
}

void Game::keyPressed(javax_microedition_lcdui_Canvas*, int32_t code) {
    const int32_t state = topStateId();
    if (holdsArrowKeys(state) && code >= 19 && code <= 22 && s.keyHoldCode == -1 && s.currentLocation != 1) {
        s.keyHoldFrames = holdFramesFor(state);
        s.keyHoldCode = code;
    }
    s.lastKeyCode = code;
    const int32_t bit = keyCodeToBit(code);
    s.pendingPressed |= bit;
    s.pendingHeld |= bit;
}

void Game::keyReleased(javax_microedition_lcdui_Canvas*, int32_t code) {
    const int32_t bit = keyCodeToBit(code);
    s.pendingHeld &= ~bit;
    s.pendingReleased |= bit;
}

bool Game::isKeyPressed(int32_t mask) { return (s.keysPressed & mask) != 0; }
bool Game::isKeyHeld(int32_t mask) { return (s.keysHeld & mask) != 0; }
bool Game::isAnyKeyPressed() { return s.keysPressed != 0; }

void Game::clearInput() {
    s.pendingPressed = 0;
    s.pendingReleased = 0;
    s.pendingHeld = 0;
    s.keysPressed = 0;
    s.keysReleased = 0;
    s.keysHeld = 0;
    s.keyHoldFrames = 0;
    s.lastKeyCode = 0;
}

// ---------------------------------------------------------------------------------------------
// Stylus
// ---------------------------------------------------------------------------------------------

void Game::pointerPressed(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
    if (s.paused != 0) {
        return;
    }
    s.pointerState = POINTER_PRESSED;
    s.pointerX = s.pointerPrevX = x;
    s.pointerY = s.pointerPrevY = y;
    const int64_t now = java_lang_System::currentTimeMillis();
    if (s.tapState == 2 && now - s.lastPressTime <= kDoubleTapMilliseconds) {
        s.doubleTapX = x;
        s.doubleTapY = y;
        s.tapState = 3;
    } else {
        if (s.tapState == 4) {
            clearTapState();
        }
        s.tapState = 1;
    }
    s.lastPressTime = now;
}

void Game::pointerReleased(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
    if (s.paused != 0) {
        return;
    }
    s.pointerState = POINTER_RELEASED;
    if (java_io_PrintStream* out = getStaticClass()->m_references.java_lang_System_out; out != nullptr) {
        java_io_PrintStream::print(out, StaticClass::getStringConstant(136));
        java_io_PrintStream::println(out, topStateId());
    }
    for (int8_t& pull : s.cursorPulls) {
        pull = 0;
    }
    s.tapState = s.tapState == 3 ? 4 : 2;
    s.pointerX = s.pointerPrevX = x;
    s.pointerY = s.pointerPrevY = y;
}

void Game::pointerDragged(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
    if (s.paused != 0) {
        return;
    }
    s.pointerPrevX = s.pointerX;
    s.pointerPrevY = s.pointerY;
    s.pointerState = POINTER_DRAGGED;
    s.pointerX = x;
    s.pointerY = y;
}

bool Game::isPointerInArea(int32_t x, int32_t y, int32_t w, int32_t h) { return pointerDown() && strictlyInside(x, y, w, h); }

bool Game::isPointerDraggedInArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    return s.pointerState == POINTER_DRAGGED && strictlyInside(x, y, w, h);
}

bool Game::isAreaTapped(int32_t x, int32_t y, int32_t w, int32_t h, bool consume) {
    if (w < 1 || h < 1) {
        return false;
    }
    const int64_t now = java_lang_System::currentTimeMillis();
    const bool inside = 480 - y - h <= s.pointerX && s.pointerX <= 480 - y && x <= s.pointerY && s.pointerY <= x + w;
    if (s.pointerState != POINTER_RELEASED || !inside || now - s.lastTapTime < kTapRepeatMilliseconds) {
        return false;
    }
    if (consume) {
        // One release answers one test.
        s.lastTapTime = now;
        resetPointer();
    }
    return true;
}

void Game::resetPointer() {
    s.pointerState = POINTER_NONE;
    s.pointerX = -1;
    s.pointerY = -1;
}

void Game::clearTapState() {
    s.tapState = 0;
    for (int8_t& pull : s.cursorPulls) {
        pull = 0;
    }
}

void Game::clearPointerHistory() {
    s.pointerX = s.pointerY = 0;
    s.pointerPrevX = s.pointerPrevY = 0;
    s.doubleTapX = s.doubleTapY = 0;
    s.tapState = 0;
}

int32_t Game::pointerGameX() { return s.pointerY; }
int32_t Game::pointerGameY() { return 480 - s.pointerX; }
int32_t Game::pointerPrevGameY() { return 480 - s.pointerPrevX; }

// ---------------------------------------------------------------------------------------------
// Softkeys
// ---------------------------------------------------------------------------------------------

void Game::updateSoftkeys() {
    int32_t entry = -1;
    // The softkey is tested before the tap, so that a tap on a softkey without an entry stays for
    // whoever tests it next.
    if (s.rightSoftkey != -1 &&
        (isKeyPressed(KEY_RIGHT_SOFTKEY) || isAreaTapped(700, 397 + s.rightSoftkeyOffsetY, 100, 82, true))) {
        trace(59);
        entry = s.rightSoftkey;
    } else if (s.leftSoftkey != -1 && (isKeyPressed(KEY_LEFT_SOFTKEY) || isAreaTapped(0, 397, 100, 82, true))) {
        trace(60);
        s.pageScroll = 0;
        entry = s.leftSoftkey;
    }
    ShortArray* table = s.references.softkeyTable;
    if (entry == -1 || table == nullptr || entry < 0 || entry * 3 + 2 >= table->length) {
        return;
    }
    const int32_t action = (*table)[entry * 3 + 1];
    const int32_t soundKind = (*table)[entry * 3 + 2];
    s.listSelection = 0;
    s.listScroll = 0;
    doAction(action, 0);
    if (soundKind == 0) {
        SoundServer::playSound(kRightSoftkeyClick, 1);
    } else if (soundKind == 1) {
        SoundServer::playSound(kLeftSoftkeyClick, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// The bottom bar and layer 12
// ---------------------------------------------------------------------------------------------

void Game::showBarLabel() {
    showElement(kBarLayer, 5);
    showElement(kBarLayer, 7);
    showElement(kBarLayer, 6);
}

void Game::hideBarLabel() {
    hideElement(kBarLayer, 5);
    hideElement(kBarLayer, 7);
    hideElement(kBarLayer, 6);
}

void Game::showLeftBarButton() {
    showElement(kBarLayer, 1);
    showElement(kBarLayer, 4);
    s.leftBarButtonShown = 1;
    setSpriteInstanceVisible(s.leftButtonInstance, true);
}

void Game::showRightBarButton() {
    showElement(kBarLayer, 2);
    showElement(kBarLayer, 3);
    s.rightBarButtonShown = 1;
    setSpriteInstanceVisible(s.rightButtonInstance, true);
}

void Game::hideLeftBarButton() {
    hideElement(kBarLayer, 1);
    hideElement(kBarLayer, 4);
    s.leftBarButtonShown = 0;
    setSpriteInstanceVisible(s.leftButtonInstance, false);
}

void Game::hideRightBarButton() {
    hideElement(kBarLayer, 2);
    hideElement(kBarLayer, 3);
    s.rightBarButtonShown = 0;
    setSpriteInstanceVisible(s.rightButtonInstance, false);
}

void Game::setBarIcon(int32_t icon) {
    setElementParam(kBarLayer, 5, icon);
    setElementFlags(kBarLayer, 7, icon == 6 || icon == 7 ? 0 : 0x18, 0x3C);
}

void Game::setBar(int32_t text, int32_t icon, int32_t left, int32_t right) {
    setBarIcon(icon);
    setElementParam(kBarLayer, 7, text);
    if (text != -1) {
        showBarLabel();
    } else {
        hideBarLabel();
    }
    if (left == 1) {
        showLeftBarButton();
    } else {
        hideLeftBarButton();
    }
    if (right == 1) {
        showRightBarButton();
    } else {
        hideRightBarButton();
    }
    hideElement(kBarLayer, 6);
}

void Game::setLayer12Pair(int32_t a, int32_t b) {
    setElementParam(kOverlayLayer, 3, b);
    setElementParam(kOverlayLayer, 4, a);
    setElementType(kOverlayLayer, 4, 0);
    s.overlayLabelText = a;
    (*s.references.guiRedrawMode)[kOverlayLayer] |= kFullRedraw;
}

void Game::updateBarButtons() {
    if (s.hudBarShown == 0) {
        return;
    }
    setElementParam(kBarLayer, 4, isPointerInArea(141, 390, 100, 72) ? 9 : 3);
    setElementParam(kBarLayer, 3, isPointerInArea(558, 390, 100, 72) ? 10 : 4);
}

void Game::restoreBar() {
    if (s.cursorOff == 0) {
        return;
    }
    s.cursorOff = 0;
    restoreInteractionMode();
    closeCinemaBars(1);
    s.glideSpeedX = 11;
    s.glideSpeedY = 10;
    s.hudBarShown = 1;
    (*s.references.guiRedrawMode)[kOverlayLayer] |= kFullRedraw;
    (*s.references.guiRedrawMode)[kBarLayer] |= kFullRedraw;
}

// ---------------------------------------------------------------------------------------------
// The interaction mode: low 12 bits of hintWord, flags in bits 12-15
// ---------------------------------------------------------------------------------------------

void Game::setInteractionMode(int32_t mode) {
    const int32_t old = s.hintWord;
    s.previousHintWord = old;
    s.hintWord = (old & kFlagBits) | mode;
}

void Game::restoreInteractionMode() {
    if (s.previousHintWord != -1) {
        s.hintWord = (s.hintWord & kFlagBits) | s.previousHintWord;
        s.previousHintWord = -1;
    }
}

void Game::resetInteractionMode() {
    ObjectArray* actors = s.references.backgroundActors;
    auto* room = actors != nullptr ? static_cast<CActor*>((*actors)[s.sceneSlot]) : nullptr;
    if (room != nullptr && room->extraParams != nullptr && room->extraParams->length > 6) {
        s.hintWord = (*room->extraParams)[6] & ~kFlagBits;
    }
    s.toolCursorWidth = 0;
    s.toolCursorHeight = 0;
}

void Game::setToolCursorSize(int32_t width, int32_t height) {
    s.toolCursorWidth = width;
    s.toolCursorHeight = height;
}

void Game::clearFocusAndRestoreMode() {
    s.focusedActor = -1;
    restoreInteractionMode();
}
