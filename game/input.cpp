// Game input: the device layer calls the key and stylus callbacks between frames; they only write
// the pending key words and the stylus statics, which the next frame latches and the states test.
// Stylus points stay in the portrait screen's coordinates; a game rectangle (x, y, w, h) covers
// screen x from 480 - y - h to 480 - y and screen y from x to x + w.
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/text_box.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "runtime/application.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"

namespace {

// Joins two kinds of input into one set of tests. Key callbacks collect bits in pending words, and
// isKeyPressed and isKeyHeld read only the latched words; stylus callbacks write the pointer state
// directly, and isAreaTapped turns a release into a tap that it can use up. updateSoftkeys takes
// either source and runs the matching row of the softkey table. The bar functions keep GUI
// elements, sprite instances and shown flags in step, and the interaction mode functions swap
// hintWord's value while holding one earlier word to go back to.
constexpr int32_t kDoubleTapMilliseconds = 500;
// Counted from the last consumed tap, not from a press: a release tested 60 ms after it is
// refused, one tested at 100 ms passes.
constexpr int32_t kTapRepeatMilliseconds = 100;

constexpr int32_t kRightSoftkeyClick = 116;

bool pointerDown() {
    return Game::statics.pointerState == POINTER_PRESSED || Game::statics.pointerState == POINTER_DRAGGED;
}

// The edges do not count here, unlike in isAreaTapped. The left softkey zone (0, 397, 100, 82)
// gives 1 < pointerX < 83 and 0 < pointerY < 100.
bool strictlyInside(int32_t x, int32_t y, int32_t w, int32_t h) {
    return 480 - y - h < Game::statics.pointerX && Game::statics.pointerX < 480 - y && x < Game::statics.pointerY &&
           Game::statics.pointerY < x + w;
}

// The starting value of keyHoldFrames. Only states that holdsArrowKeys accepts reach it, so the 5
// serves the location view, the text scroller and the focus view.
int32_t holdFramesFor(int32_t state) {
    if (state == STATE_TOOL_VIEW) {
        switch (Game::statics.toolViewMode) {
            case TOOL_MODE_STRIPES: case TOOL_MODE_SCANNER: return 15;
            case TOOL_MODE_ZOOM: return 8;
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
            return Game::statics.focusChainMode == 0;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------

int32_t Game::keyCodeToBit(int32_t code) {
    // Several codes share one bit. An unknown code gives 0, which leaves the key words unchanged
    // in both callbacks.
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
    // A hold starts only while keyHoldCode is -1, so a second arrow cannot take over a running
    // one. Only codes 19 to 22 qualify: code 33 also gives KEY_UP but starts no hold.
    if (holdsArrowKeys(state) && code >= 19 && code <= 22 && statics.keyHoldCode == -1 &&
        statics.currentLocation != 1) {
        statics.keyHoldFrames = holdFramesFor(state);
        statics.keyHoldCode = code;
    }
    statics.lastKeyCode = code;
    const int32_t bit = keyCodeToBit(code);
    statics.pendingPressed |= bit;
    statics.pendingHeld |= bit;
}

void Game::keyReleased(javax_microedition_lcdui_Canvas*, int32_t code) {
    const int32_t bit = keyCodeToBit(code);
    // Only the held bit goes. pendingPressed keeps its bit, so a key pressed and let go between
    // two frames still counts as pressed.
    statics.pendingHeld &= ~bit;
    statics.pendingReleased |= bit;
}

// One matching bit is enough: KEYS_CONFIRM is answered by select alone.
bool Game::isKeyPressed(int32_t mask) { return (statics.keysPressed & mask) != 0; }
bool Game::isKeyHeld(int32_t mask) { return (statics.keysHeld & mask) != 0; }
bool Game::isAnyKeyPressed() { return statics.keysPressed != 0; }

// Pending and latched words go together; a pending bit left behind would return as a key press at
// the next latch. The stylus state is not touched.
void Game::clearInput() {
    statics.pendingPressed = 0;
    statics.pendingReleased = 0;
    statics.pendingHeld = 0;
    statics.keysPressed = 0;
    statics.keysReleased = 0;
    statics.keysHeld = 0;
    statics.keyHoldFrames = 0;
    statics.lastKeyCode = 0;
}

// ---------------------------------------------------------------------------------------------
// Stylus
// ---------------------------------------------------------------------------------------------

void Game::pointerPressed(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
    if (statics.paused != 0) {
        return;
    }
    statics.pointerState = POINTER_PRESSED;
    // This press belongs to the screen now on top, so its release may count as a tap again.
    statics.pressBeforeScreen = 0;
    // Both points start equal, so that the first drag is measured from this press and not from the
    // stroke before.
    statics.pointerX = statics.pointerPrevX = x;
    statics.pointerY = statics.pointerPrevY = y;
    const int64_t now = java_lang_System::currentTimeMillis();
    // tapState runs 1 (first press), 2 (released), 3 (second press in time), 4 (second release).
    // The time is taken from press to press: presses at 1000 and 1400 ms with a release between
    // them give 3, while a second press at 1501 ms starts again at 1.
    if (statics.tapState == 2 && now - statics.lastPressTime <= kDoubleTapMilliseconds) {
        statics.doubleTapX = x;
        statics.doubleTapY = y;
        statics.tapState = 3;
    } else {
        // The 0 set here is overwritten at once by 1; what lasts is that the cursor pulls are
        // cleared.
        if (statics.tapState == 4) {
            clearTapState();
        }
        statics.tapState = 1;
    }
    statics.lastPressTime = now;
}

void Game::pointerReleased(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
    if (statics.paused != 0) {
        return;
    }
    statics.pointerState = POINTER_RELEASED;
    if (java_io_PrintStream* out = getStaticClass()->m_references.java_lang_System_out; out != nullptr) {
        java_io_PrintStream::print(out, StaticClass::getStringConstant(136));
        java_io_PrintStream::println(out, topStateId());
    }
    for (int8_t& pull : statics.cursorPulls) {
        pull = 0;
    }
    // Only a second press ends in 4. Any other state becomes 2, even the 0 that
    // clearPointerHistory leaves while the stylus is down.
    statics.tapState = statics.tapState == 3 ? 4 : 2;
    statics.pointerX = statics.pointerPrevX = x;
    statics.pointerY = statics.pointerPrevY = y;
}

void Game::pointerDragged(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
    if (statics.paused != 0) {
        return;
    }
    // Must come before the new point is stored: the previous point is that of the last event, so
    // the difference is one drag step, not the whole stroke.
    statics.pointerPrevX = statics.pointerX;
    statics.pointerPrevY = statics.pointerY;
    statics.pointerState = POINTER_DRAGGED;
    statics.pointerX = x;
    statics.pointerY = y;
}

bool Game::isPointerInArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    return pointerDown() && strictlyInside(x, y, w, h);
}

bool Game::isPointerDraggedInArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    return statics.pointerState == POINTER_DRAGGED && strictlyInside(x, y, w, h);
}

// Answers on release, wherever the press began. Without consume nothing is changed, so several
// areas can be tested against the same release.
bool Game::isAreaTapped(int32_t x, int32_t y, int32_t w, int32_t h, bool consume) {
    // Since the edges count below, a width of 0 would still match at pointerY == x; empty areas
    // are therefore refused first.
    if (w < 1 || h < 1) {
        return false;
    }
    const int64_t now = java_lang_System::currentTimeMillis();
    const bool inside = 480 - y - h <= statics.pointerX && statics.pointerX <= 480 - y && x <= statics.pointerY &&
                        statics.pointerY <= x + w;
    // The release that ends a hold begun under another screen (a tool held while its find opens a
    // popup) is no tap of the screen now on top.
    if (statics.pointerState != POINTER_RELEASED || !inside || now - statics.lastTapTime < kTapRepeatMilliseconds ||
        statics.pressBeforeScreen != 0) {
        return false;
    }
    if (consume) {
        // One release answers one test.
        statics.lastTapTime = now;
        resetPointer();
    }
    return true;
}

// Only the current state and point go; the previous point, tapState and the double tap's point
// stay.
void Game::resetPointer() {
    statics.pointerState = POINTER_NONE;
    statics.pointerX = -1;
    statics.pointerY = -1;
}

void Game::clearTapState() {
    statics.tapState = 0;
    for (int8_t& pull : statics.cursorPulls) {
        pull = 0;
    }
}

void Game::clearPointerHistory() {
    // A release no tap test took belonged to the screen that is gone. Its point cleared to (0, 0), the
    // bottom left corner of the game's picture, it was the next screen's tap on the left softkey (the
    // main menu after a drag over the credits started the highlighted "New game"): it stays a release,
    // but at no point of the picture, where resetPointer leaves the pointer too.
    const int32_t cleared = statics.pointerState == POINTER_RELEASED ? -1 : 0;
    // The stylus is still down as the screens change. The mark makes isAreaTapped refuse the
    // coming release, and the next pointerPressed takes it away.
    if (statics.pointerState == POINTER_PRESSED || statics.pointerState == POINTER_DRAGGED) {
        statics.pressBeforeScreen = 1;
    }
    statics.pointerX = statics.pointerY = cleared;
    statics.pointerPrevX = statics.pointerPrevY = 0;
    statics.doubleTapX = statics.doubleTapY = 0;
    // A press that follows directly is a first press, however little time has passed since
    // lastPressTime, because a double tap needs state 2.
    statics.tapState = 0;
}

int32_t Game::pointerGameX() { return statics.pointerY; }
// Turns the portrait point into the game's picture: screen (83, 40) is game (40, 397), on the top
// edge of the softkey bar. After resetPointer this gives 481, below the picture.
int32_t Game::pointerGameY() { return 480 - statics.pointerX; }
int32_t Game::pointerPrevGameY() { return 480 - statics.pointerPrevX; }

// ---------------------------------------------------------------------------------------------
// Softkeys
// ---------------------------------------------------------------------------------------------

void Game::updateSoftkeys() {
    // -1 means that no softkey was answered. The right one is tried first and wins when both keys
    // are pressed in one frame.
    int32_t entry = -1;
    // The softkey is tested before the tap, so that a tap on a softkey without an entry stays for
    // whoever tests it next.
    if (statics.rightSoftkey != -1 &&
        (isKeyPressed(KEY_RIGHT_SOFTKEY) || isAreaTapped(kRightSoftkeyZoneX, kSoftkeyBarY + statics.rightSoftkeyOffsetY, kSoftkeyZoneWidth,
                                       kSoftkeyBarHeight, true))) {
        trace(59);
        entry = statics.rightSoftkey;
    } else if (statics.leftSoftkey != -1 && (isKeyPressed(KEY_LEFT_SOFTKEY) || isAreaTapped(kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight, true))) {
        trace(60);
        statics.pageScroll = 0;
        entry = statics.leftSoftkey;
    }
    // Each entry takes three shorts, of which the second and third are used here. Entry 4 reads
    // indexes 13 and 14, so the table needs at least 15 shorts; an entry beyond the end does
    // nothing, though its tap is already used up.
    ShortArray* table = statics.references.softkeyTable;
    if (entry == -1 || table == nullptr || entry < 0 || entry * 3 + 2 >= table->length) {
        return;
    }
    // Both values are read before doAction, so the sound stays that of the chosen entry whatever
    // the action does to the table.
    const int32_t action = (*table)[entry * 3 + 1];
    const int32_t soundKind = (*table)[entry * 3 + 2];
    // Cleared before the action runs, so a list position that the action sets is not lost.
    statics.listSelection = 0;
    statics.listScroll = 0;
    doAction(action, 0);
    // Kinds other than 0 and 1 play nothing.
    if (soundKind == 0) {
        SoundServer::playSound(kRightSoftkeyClick, 1);
    } else if (soundKind == 1) {
        SoundServer::playSound(kClickSound, 1);
    }
}

void Game::setSoftkeyTexts(int32_t right, int32_t left) {
    auto label = [](int32_t id) -> ByteArray* {
        // Narrowed before the test, so 0xFFFF also counts as -1 and gives no label.
        const auto textId = static_cast<int16_t>(id);
        return textId == -1 ? nullptr : getText(textId);
    };
    ByteArray* rightLabel = label(right);
    ByteArray* leftLabel = label(left);
    // Labels are compared by pointer, not by their text, and before the new ones are stored;
    // afterwards no change could be seen.
    if (statics.references.leftSoftkeyShown != leftLabel || statics.references.rightSoftkeyShown != rightLabel) {
        statics.softkeyBarDirty = 1;
    }
    statics.references.leftSoftkeyShown = leftLabel;
    statics.references.rightSoftkeyShown = rightLabel;
}

// ---------------------------------------------------------------------------------------------
// The bottom bar and layer 12
// ---------------------------------------------------------------------------------------------

void Game::showBarLabel() {
    showElement(GUI_LAYER_BAR, GUI_BAR_CENTRE);
    showElement(GUI_LAYER_BAR, GUI_BAR_TEXT);
    showElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
}

void Game::hideBarLabel() {
    hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE);
    hideElement(GUI_LAYER_BAR, GUI_BAR_TEXT);
    hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
}

// The two elements, the flag and the sprite instance change together here and in
// hideLeftBarButton; changing one alone would leave them out of step.
void Game::showLeftBarButton() {
    showElement(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON);
    showElement(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME);
    statics.leftBarButtonShown = 1;
    setSpriteInstanceVisible(statics.leftButtonInstance, true);
}

void Game::showRightBarButton() {
    showElement(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON);
    showElement(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME);
    statics.rightBarButtonShown = 1;
    setSpriteInstanceVisible(statics.rightButtonInstance, true);
}

void Game::hideLeftBarButton() {
    hideElement(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON);
    hideElement(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME);
    statics.leftBarButtonShown = 0;
    setSpriteInstanceVisible(statics.leftButtonInstance, false);
}

void Game::hideRightBarButton() {
    hideElement(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON);
    hideElement(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME);
    statics.rightBarButtonShown = 0;
    setSpriteInstanceVisible(statics.rightButtonInstance, false);
}

void Game::setBarIcon(int32_t icon) {
    setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, icon);
    // For icons 6 and 7 the text gets 0 as its palette value instead of BAR_TEXT_PALETTE.
    setElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, icon == 6 || icon == 7 ? 0 : BAR_TEXT_PALETTE, TextBoxFlags::PALETTE);
}

// A text of -1 hides the label, and a button shows only for exactly 1; any other value hides it.
void Game::setBar(int32_t text, int32_t icon, int32_t left, int32_t right) {
    setBarIcon(icon);
    setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, text);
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
    // Must stay after showBarLabel, which shows this frame as well. A bar set here has no centre
    // frame, while a direct call of showBarLabel leaves it visible.
    hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
}

// The first argument is the label's text and the second the icon, the reverse of the order in
// which they are set.
void Game::setLayer12Pair(int32_t a, int32_t b) {
    setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_ICON, b);
    setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, a);
    setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, 0);
    statics.overlayLabelText = a;
    (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] |= GUI_REDRAW_FULL;
}

void Game::updateBarButtons() {
    if (statics.hudBarShown == 0) {
        return;
    }
    const auto pointerIn = [](const int32_t (&zone)[4]) {
        return isPointerInArea(zone[0], zone[1], zone[2], zone[3]);
    };
    // Chosen afresh on each call from the stylus being down inside the zone, so sliding off the
    // button or lifting the stylus brings the idle frame back.
    setElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME,
                    pointerIn(drawing::kLeftButtonZone) ? BAR_LEFT_BUTTON_PRESSED : BAR_LEFT_BUTTON_IDLE);
    setElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME,
                    pointerIn(drawing::kRightButtonZone) ? BAR_RIGHT_BUTTON_PRESSED : BAR_RIGHT_BUTTON_IDLE);
}

void Game::restoreBar() {
    // Makes a repeated call harmless: the mode is restored and the cinema bars closed only once
    // for each time cursorOff was set.
    if (statics.cursorOff == 0) {
        return;
    }
    statics.cursorOff = 0;
    restoreInteractionMode();
    closeCinemaBars(1);
    statics.glideSpeedX = 11;
    statics.glideSpeedY = 10;
    statics.hudBarShown = 1;
    (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] |= GUI_REDRAW_FULL;
    (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] |= GUI_REDRAW_FULL;
}

// ---------------------------------------------------------------------------------------------
// The interaction mode: low 12 bits of hintWord, flags in bits 12-15
// ---------------------------------------------------------------------------------------------

void Game::setInteractionMode(int32_t mode) {
    const int32_t old = statics.hintWord;
    statics.previousHintWord = old;
    // mode is not masked, so it must fit in the low 12 bits. From 0x1123, setting 0x044 gives
    // 0x1044 and saves 0x1123.
    statics.hintWord = (old & kHintFlagBits) | mode;
}

void Game::restoreInteractionMode() {
    // There is one saved word, and -1 means none: a second restore does nothing, and two sets in a
    // row can only go back to the word before the second.
    if (statics.previousHintWord != -1) {
        statics.hintWord = (statics.hintWord & kHintFlagBits) | statics.previousHintWord;
        statics.previousHintWord = -1;
    }
}

void Game::resetInteractionMode() {
    if (CActor* room = world::backgroundActor(); world::hasWord(room, world::BackgroundWord::hint)) {
        // Unlike setInteractionMode, this drops the flag bits and saves nothing: a room word of
        // 0x1123 gives 0x0123. A room without the word leaves hintWord alone, but the tool
        // cursor's size is cleared either way.
        statics.hintWord = world::word(room, world::BackgroundWord::hint) & ~kHintFlagBits;
    }
    statics.toolCursorWidth = 0;
    statics.toolCursorHeight = 0;
}

void Game::setToolCursorSize(int32_t width, int32_t height) {
    statics.toolCursorWidth = width;
    statics.toolCursorHeight = height;
}

void Game::clearFocusAndRestoreMode() {
    // -1 stands for no focused actor.
    statics.focusedActor = -1;
    restoreInteractionMode();
}
