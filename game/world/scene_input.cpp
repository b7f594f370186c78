// Scene input and hotspot picking: the per-frame cursor input of the scene views (keys and stylus,
// moved in 1/256 pixels and scaled by the frame time), the camera point's placement and the view's
// follow, the pick of the hotspot under the cursor with its label, bar text and focus script, the
// highlight's corner markers, the idle clue markers, and the cursor slots they use.
//
// The hotspot table and the actors are read through the statics at each use: creating a label string
// or a random generator allocates, and nothing here keeps an array across it.
#include <cstdlib>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
#include "game/events.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/input.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/application.h"
#include "runtime/java_arithmetic.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/string.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// The view centre's glide, in 1/256 pixels per second.
constexpr int32_t kCentreGlideX = 0xF000;
// At these rates the view glides 240 pixels a second across and 216 down, so a 50 ms frame moves
// it by at most 12 and 10.8 pixels.
constexpr int32_t kCentreGlideY = 0xD800;
// The strips at the view's left and right sides where a stylus held on the free cursor glides the view;
// held anywhere else it holds the view still, so that a place stays under the stylus that picked it.
constexpr int32_t kGlideStripWidth = 64;

// The arrow pulls of cursorPulls.
constexpr int32_t PULL_RIGHT = 0;
constexpr int32_t PULL_LEFT = 1;
constexpr int32_t PULL_DOWN = 2;
constexpr int32_t PULL_UP = 3;

// Synthetic keys the arrow modes press: up, down, left, right, select.
constexpr int32_t SYNTHETIC_UP = 19;
constexpr int32_t SYNTHETIC_DOWN = 20;
constexpr int32_t SYNTHETIC_LEFT = 21;
constexpr int32_t SYNTHETIC_RIGHT = 22;
constexpr int32_t SYNTHETIC_SELECT = 23;

// Hotspot layers the pick treats apart.
constexpr int32_t LAYER_SCENE = 0;
constexpr int32_t LAYER_SCREEN_1 = 1;
constexpr int32_t LAYER_SCREEN_3 = 3;
constexpr int32_t LAYER_ARRIVAL = 4;
// Layers 6 to 8 are taken without a cursor test, and leaveOneShotPickLayer puts the pick layer
// back to 0 after one pass over the table.
constexpr int32_t LAYER_FIRST_ONE_SHOT = 6;
constexpr int32_t LAYER_LAST_ONE_SHOT = 8;
// Hotspots on layers 9 to 11 are tested with the camera point as it stands, without the shift to
// the screen that the other layers get.
constexpr int32_t LAYER_FIXED_FIRST = 9;
constexpr int32_t LAYER_FIXED_LAST = 11;
constexpr int32_t LAYER_ZOOM = 13;
constexpr int32_t LAYER_OWN_BAR_TEXT = 14;

// The hub's door label: the text, and the hotspots (records 6..10 of the slot) it counts for.
constexpr int32_t kDoorLabelText = 21 << 8 | 17;
constexpr int32_t kDoorLabelSeparator = 57;
constexpr int32_t kDoorCountMask = 0x204;
constexpr int32_t kHubOwnRecord = 10;
constexpr int32_t kFirstDoorRecord = 6;
// Indexed by the record's distance from kFirstDoorRecord, so records 6, 7, 8 and 9 count for doors
// 0, 3, 2 and 1.
constexpr int32_t kDoorIndices[] = {0, 3, 2, 1};

// Highlight corners and the map's stepping buttons.
constexpr int32_t kCornerSlots = CURSOR_FIRST_INDICATOR + 4;
constexpr int32_t kCornerInset = 11;
constexpr int32_t kCornerBottomInset = 10;
constexpr int32_t kMinimumHighlightWidth = 16;
constexpr int32_t kMinimumHighlightHeight = 15;
// The hit test in stepThroughHotspots and the pressed look in placeSteppingButtons share this
// size, so that a button reacts exactly where it shows as pressed.
constexpr int32_t kSteppingButtonWidth = 86;
constexpr int32_t kSteppingButtonHeight = 60;
constexpr int32_t CURSOR_PLAIN = 0;
constexpr int32_t CURSOR_ON_HOTSPOT = 2;
constexpr int32_t CURSOR_STEP_LEFT = 10;
constexpr int32_t CURSOR_STEP_RIGHT = 11;
constexpr int32_t CURSOR_ON_BAR_HOTSPOT = 13;
constexpr int32_t CURSOR_STEP_LEFT_PRESSED = 15;
constexpr int32_t CURSOR_STEP_RIGHT_PRESSED = 16;

// Idle clue markers: uiSprites[10], animation 2; the time before they show per game mode.
constexpr int32_t kClueSprite = 10;
constexpr int32_t kClueAnimation = 2;
constexpr int32_t kIdleHintFirstMode = 10000;
constexpr int32_t kIdleHintOtherModes = 20000;

// The shift rounds down where a division would round towards zero: -5 gives -3, not -2. Positions
// on both sides of zero therefore move by even steps.
int32_t half(int32_t value) { return value >> 1; }

// The low limit is tested first. Should the limits cross, as with low 10 and high 3, a value of 5
// answers 10 and a value of 12 answers 3.
int32_t clamp(int32_t value, int32_t low, int32_t high) {
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

using world::ActorWord;
using world::HotspotWord;
using world::hotspotAt;
using world::word;

int32_t hotspotLayer(CActor* hotspot) { return word(hotspot, HotspotWord::pickLayer); }

// The pick layer's hotspots: layer 0 takes the scene's own (0) and those with a bar text (14).
bool onPickLayer(int32_t layer) {
    // A pick layer of 14 takes only layer 14; it is pick layer 0 that takes both. Any other pick
    // layer matches nothing but itself.
    return (statics.pickLayer == LAYER_SCENE && (layer == LAYER_SCENE || layer == LAYER_OWN_BAR_TEXT)) ||
           layer == statics.pickLayer;
}

// For other pick layers the button bar keeps its icon and text when the selection changes.
bool pickLayerDrivesBar() {
    const int32_t layer = statics.pickLayer;
    return layer == LAYER_SCENE || layer == LAYER_OWN_BAR_TEXT ||
           (layer >= LAYER_FIXED_FIRST && layer <= LAYER_FIXED_LAST);
}

Sprite* uiSprite(int32_t index) {
    ObjectArray* sprites = references.uiSprites;
    return has(sprites, index) ? static_cast<Sprite*>((*sprites)[index]) : nullptr;
}

// There is no bounds or null test here, so the slot table has to exist and the index has to lie
// inside it before any cursor code runs.
int32_t cursorSlot(int32_t index) { return (*references.cursorInstances)[index]; }

// The text and the number go out on one line. Without an output stream the call does nothing.
void traceValue(int32_t constant, int32_t value) {
    java_io_PrintStream* out = getStaticClass()->m_references.java_lang_System_out;
    if (out != nullptr) {
        java_io_PrintStream::print(out, StaticClass::getStringConstant(constant));
        java_io_PrintStream::println(out, value);
    }
}

// The arrow areas act through the game's own key entry points, so that stylus and keys meet in the
// same axis code afterwards.
void pressSyntheticKey(int32_t code) { Game::keyPressed(references.instance, code); }
void releaseSyntheticKey(int32_t code) { Game::keyReleased(references.instance, code); }

// The camera point on the screen.
int32_t cameraScreenX() { return half(statics.viewWidth) - statics.viewCentreX + statics.cameraX + statics.viewX; }
int32_t cameraScreenY() { return half(statics.viewHeight) - statics.viewCentreY + statics.cameraY + statics.viewY; }

// ---- cursor modes

// A press and its release that reached the game between two frames: no frame saw the stylus down.
bool releasedUnseen() {
    // The frame time is the distance back to the previous frame's start. With this frame starting
    // at 1050 and a delta of 50, a press at 1010 that is already released counts, while one at 990
    // does not, since the frame at 1000 could see it.
    const int64_t previousFrameStart = statics.frameStartTime - statics.frameDelta;
    return statics.pointerState == POINTER_RELEASED && statics.lastPressTime >= previousFrameStart;
}

// Such a tap takes the free cursor to where it was let go, as a press there would have taken it. The
// pick then takes the place under it, and the release, which stays until a tap test takes it, uses the
// place next frame.
bool releasedUnseenInSceneBand() {
    // The coordinates are those of the release. All four edges of the band are excluded.
    const int32_t x = Game::pointerGameX();
    const int32_t y = Game::pointerGameY();
    return releasedUnseen() && x > kSceneBandX && x < kSceneBandX + kSceneBandWidth && y > kSceneBandY &&
           y < kSceneBandY + kSceneBandHeight;
}

void moveFreeCursor() {
    // The speeds are worked out before the target moves, because updateCursorAxis compares the
    // stylus with the target of the last frame and raises the pull flags read below. They are in
    // 1/256 pixels per frame, so the limits 0xB00 and 0xA00 allow 11 pixels across and 10 down.
    statics.cameraSpeedX = Game::updateCursorAxis(statics.cameraSpeedX, 0x2248, 0x892, 0x300, 0xB00);
    statics.cameraSpeedY = Game::updateCursorAxis(statics.cameraSpeedY, 0x1380, 0x40E, 0x300, 0xA00);
    if (Game::isPointerInArea(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight) ||
        releasedUnseenInSceneBand()) {
        // This is cameraScreenX solved for the camera: the stylus position on the screen becomes a
        // place in the scene. The point is also kept after the stylus leaves, as the pull limits
        // below still compare with it.
        statics.stylusSceneX = Game::pointerGameX() - half(statics.viewWidth) - statics.viewX + statics.viewCentreX;
        statics.stylusSceneY = Game::pointerGameY() - half(statics.viewHeight) - statics.viewY + statics.viewCentreY;
        statics.cameraTargetX = statics.stylusSceneX;
        statics.cameraTargetY = statics.stylusSceneY;
    } else {
        // Without a stylus the keys move the target by whole pixels. The shift rounds down, so a
        // speed of 0x180 moves 1 pixel to the right while -0x180 moves 2 to the left.
        statics.cameraTargetX += statics.cameraSpeedX >> drawing::kFractionBits;
        statics.cameraTargetY += statics.cameraSpeedY >> drawing::kFractionBits;
    }
    // A pull stops the target at the stylus point it pulls towards.
    const int8_t* pulls = statics.cursorPulls;
    // With both flags of an axis raised, the two tests together pin the target to the stylus point
    // on that axis.
    if (pulls[PULL_RIGHT] != 0 && statics.cameraTargetX > statics.stylusSceneX) {
        statics.cameraTargetX = statics.stylusSceneX;
    }
    if (pulls[PULL_LEFT] != 0 && statics.cameraTargetX < statics.stylusSceneX) {
        statics.cameraTargetX = statics.stylusSceneX;
    }
    if (pulls[PULL_DOWN] != 0 && statics.cameraTargetY > statics.stylusSceneY) {
        statics.cameraTargetY = statics.stylusSceneY;
    }
    if (pulls[PULL_UP] != 0 && statics.cameraTargetY < statics.stylusSceneY) {
        statics.cameraTargetY = statics.stylusSceneY;
    }
}

// On the map only left, right and the two on-screen buttons step; elsewhere up also means next and
// down also means previous. The button places in hotspotArrowX are written when the highlight is
// drawn, which comes later in a frame, so a tap is tested against what the last frame showed.
void stepThroughHotspots() {
    const bool onMap = statics.currentLocation == LOCATION_MAP;
    const int32_t* buttons = statics.hotspotArrowX;
    auto buttonTapped = [buttons](int32_t which) {
        return Game::isAreaTapped(buttons[which], buttons[2], kSteppingButtonWidth, kSteppingButtonHeight);
    };
    // Next wins over previous. The tests stop at the first hit, so a key press leaves the tap test
    // undone, and the left button is not looked at once next has been chosen.
    const bool next = Game::isKeyPressed(onMap ? KEYS_RIGHT : KEYS_RIGHT | KEYS_UP) || (onMap && buttonTapped(1));
    const bool previous =
        !next && (Game::isKeyPressed(onMap ? KEYS_LEFT : KEYS_LEFT | KEYS_DOWN) || (onMap && buttonTapped(0)));
    if (next || previous) {
        int32_t target;
        if (next) {
            Game::trace(30);
            target = Game::nextSelectableHotspot(statics.selectedActor);
        } else {
            Game::trace(31);
            target = Game::previousSelectableHotspot(statics.selectedActor);
        }
        Game::updateMapProgress();
        // An answer of -1 leaves the focus where it is. Unlike the grid and the keypad, this mode
        // does not write selectedActor itself but leaves the change to focusHotspot.
        if (target != -1) {
            Game::focusHotspot(target);
        }
    }
    // The bar is redrawn in each frame of this mode, not just after a step.
    drawing::setDirty(GUI_LAYER_BAR, 0);
    drawing::setDirty(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME);
}

// Both the grid and the keypad may answer -1 when they have no target; the selection and the focus
// then stay as they were.
void selectAndFocus(int32_t target) {
    if (target != -1) {
        statics.selectedActor = target;
        Game::focusHotspot(target);
    }
}

void stepThroughGrid() {
    struct Step {
        int32_t keys, trace, dx, dy;
    };
    static constexpr Step kArrowSteps[] = {
        {KEYS_UP, 32, 0, -1}, {KEYS_DOWN, 33, 0, 1}, {KEYS_LEFT, 34, -1, 0}, {KEYS_RIGHT, 35, 1, 0}};
    // One step is taken per frame. When several arrows are pressed together, the first in the
    // table's order wins: up, down, left, right.
    for (const Step& step : kArrowSteps) {
        if (Game::isKeyPressed(step.keys)) {
            Game::trace(step.trace);
            selectAndFocus(Game::stepGridIndex(statics.selectedActor, statics.boardWidth, statics.boardHeight, step.dx,
                                               step.dy));
            return;
        }
    }
}

// The chain holds the level records of the keypad's buttons in button order. A button without an
// entry answers null, which the callers must test.
CActor* keypadButton(int32_t button) {
    ShortArray* chain = references.chainActors;
    if (!has(chain, button)) {
        return nullptr;
    }
    return world::levelActor((*chain)[button]);
}

// Four digits fill the code; further typing is dropped until the code is checked and cleared.
void typeDigit(int32_t value) {
    ShortArray* digits = references.codeDigits;
    if (!has(digits, statics.codeDigitCount)) {
        return;
    }
    (*digits)[statics.codeDigitCount] = static_cast<int16_t>(value);
    // The flag and the count change only together with a stored digit, so a dropped key leaves no
    // trace.
    statics.codeChanged = 1;
    statics.codeDigitCount += 1;
}

// Buttons 0 to 8 carry the digits 1 to 9 and button 10 carries 0. Buttons 9 and 11 have no digit
// and must be kept out by the caller.
int32_t keypadValue(int32_t button) { return button == 10 ? 0 : button + 1; }

// Typing and moving come first, then the stylus may override the position, and the selection
// follows last. A stylus tap takes two frames: the frame that sees the release sets keypadTapped
// and keeps the position on the button, and the next one types the digit of that position.
void useKeypad() {
    constexpr int32_t kButtons = 12;
    constexpr int32_t kColumns = 3;
    constexpr int32_t kRows = 4;
    const int32_t start = statics.chainPosition;
    int32_t row = start / kColumns;
    int32_t column = start % kColumns;
    if (statics.lastKeyCode >= 7 && statics.lastKeyCode <= 16) {
        // Key codes 8 to 16 are the digits 1 to 9 and code 7 is the digit 0. Code 8 becomes 7 and
        // so button 0, code 16 becomes button 8, and code 7 is first turned into 17 to land on
        // button 10.
        const int32_t code = statics.lastKeyCode == 7 ? 17 : statics.lastKeyCode - 1;
        const int32_t button = code - 7;
        row = button / kColumns;
        column = button % kColumns;
        typeDigit(keypadValue(button));
        // Clearing the code uses the key up; otherwise the same digit would be typed again in the
        // next frame.
        statics.lastKeyCode = 0;
    } else {
        // A tap is used up by the frame that looks at it, also one on a button without a digit: left
        // over, it would type the digit that the keys or the stylus move to next.
        const bool tapped = statics.keypadTapped != 0;
        statics.keypadTapped = 0;
        // The digit typed is that of the position at the frame's start, and buttons 9 and 11 are
        // skipped. Because a used select ends the chain, no arrow key moves the keypad in the same
        // frame.
        if ((tapped || Game::isKeyPressed(KEYS_SELECT)) && (start < 9 || start == 10)) {
            Game::trace(36);
            typeDigit(keypadValue(start));
        } else if (Game::isKeyPressed(KEYS_LEFT)) {
            Game::trace(37);
            // Adding 2 modulo 3 is a step back that wraps without going negative: column 0 goes to
            // 2. The 4 below is a step forward, and rows do the same modulo 4 with 3 and 5.
            column = (column + 2) % kColumns;
        } else if (Game::isKeyPressed(KEYS_RIGHT)) {
            Game::trace(38);
            column = (column + 4) % kColumns;
        } else if (Game::isKeyPressed(KEYS_UP)) {
            Game::trace(39);
            row = (row + 3) % kRows;
        } else if (Game::isKeyPressed(KEYS_DOWN)) {
            Game::trace(40);
            row = (row + 5) % kRows;
        }
    }
    int32_t position = row * kColumns + column;
    // Read before the tap test takes the release.
    const bool unseenTap = releasedUnseen();
    for (int32_t button = 0; button < kButtons; ++button) {
        CActor* actor = keypadButton(button);
        if (actor == nullptr) {
            continue;
        }
        // Keypad buttons are fixed to the view: only the view's offset is added, and neither the
        // view centre nor the camera counts.
        const int32_t x = word(actor, ActorWord::x, 0) + statics.viewX;
        const int32_t y = word(actor, ActorWord::y, 0) + statics.viewY;
        const int32_t w = word(actor, HotspotWord::width);
        const int32_t h = word(actor, HotspotWord::height);
        if (Game::isAreaTapped(x, y, w, h)) {
            statics.keypadTapped = 1;
            // No frame saw this tap's press move the keypad onto the button: the release does, so that
            // the next frame types the button tapped rather than the one the keypad was on.
            if (unseenTap) {
                position = button;
                break;
            }
        }
        // A held stylus moves the keypad onto the button under it at once, while the digit waits
        // for the release. The first matching button ends the search.
        if (Game::isPointerInArea(x, y, w, h)) {
            position = button;
            break;
        }
    }
    statics.chainPosition = position;
    // If the position did not change, the current selection is focused again. If it moved to a
    // button without an actor, the target is -1 and only chainPosition changes.
    int32_t target = statics.selectedActor;
    if (position != start) {
        CActor* actor = keypadButton(position);
        target = actor != nullptr ? CActor::findHotspotIndexById(word(actor, ActorWord::id, 0)) : -1;
    }
    selectAndFocus(target);
}

void useHorizontalArrows() {
    // Both keys are let go first and pressed again only while the stylus is on their area, so
    // lifting the stylus or sliding off ends the movement by the next frame.
    releaseSyntheticKey(SYNTHETIC_RIGHT);
    releaseSyntheticKey(SYNTHETIC_LEFT);
    const int32_t x0 = cameraScreenX();
    const int32_t y0 = cameraScreenY();
    traceValue(22, y0);
    traceValue(23, statics.cameraY);
    // The areas move with the camera point and leave a gap of 10 pixels between them. With the
    // point at 300, right covers 300 to 366 and left covers 224 to 290.
    if (Game::isPointerInArea(x0, y0 + 25, 66, 199)) {
        Game::trace(24);
        pressSyntheticKey(SYNTHETIC_RIGHT);
    }
    if (Game::isPointerInArea(x0 - 76, y0 + 25, 66, 199)) {
        Game::trace(25);
        pressSyntheticKey(SYNTHETIC_LEFT);
    }
    // The limit of 0x500 allows 5 pixels a frame. Only the horizontal target changes in this mode.
    statics.cameraSpeedX = Game::updateCursorAxis(statics.cameraSpeedX, KEYS_RIGHT, KEYS_LEFT, 0xD3, 0x500);
    statics.cameraTargetX += statics.cameraSpeedX >> drawing::kFractionBits;
}

void useVerticalArrows() {
    releaseSyntheticKey(SYNTHETIC_UP);
    releaseSyntheticKey(SYNTHETIC_DOWN);
    const int32_t y0 = cameraScreenY();
    // At most one direction is pressed per frame. The horizontal place is fixed on the screen
    // while the heights follow the camera point: up spans 63 to 18 pixels above it, down 25 to 70
    // below.
    if (Game::isPointerInArea(266, y0 - 63, 83, 45)) {
        Game::trace(26);
        pressSyntheticKey(SYNTHETIC_UP);
    } else if (Game::isPointerInArea(266, y0 + 25, 83, 45)) {
        Game::trace(27);
        pressSyntheticKey(SYNTHETIC_DOWN);
    } else if (statics.keyHoldCode == SYNTHETIC_DOWN) {
        traceValue(28, statics.lastKeyCode);
        pressSyntheticKey(SYNTHETIC_DOWN);
    } else if (statics.keyHoldCode == SYNTHETIC_UP) {
        pressSyntheticKey(SYNTHETIC_UP);
    }
    traceValue(29, y0);
    statics.cameraSpeedY = Game::updateCursorAxis(statics.cameraSpeedY, KEYS_DOWN, KEYS_UP, 0xD3, 0x500);
    statics.cameraTargetY += statics.cameraSpeedY >> drawing::kFractionBits;
}

// ---- placement and follow

// One axis of a glide towards target: the 1/256 copy moves by speed (1/256 pixels a second) scaled by
// the frame time, never past the target; answers the new copy.
int32_t glideFixed(int32_t fixed, int32_t target, int32_t speed) {
    // The sums are done in 64 bits so that a far target or a long frame cannot overflow. From 10
    // pixels (2560) towards 12, 512 remain; at 0xF000 a 50 ms frame would step 3072, so the step
    // is cut to 512 and lands on 3072, exactly 12 pixels.
    const int64_t remaining = (static_cast<int64_t>(target) << drawing::kFractionBits) - fixed;
    int64_t step = static_cast<int64_t>(speed) * statics.frameDelta / 1000;
    if (step > (remaining < 0 ? -remaining : remaining)) {
        step = remaining < 0 ? -remaining : remaining;
    }
    return static_cast<int32_t>(fixed + (remaining < 0 ? -step : step));
}

void placeCamera() {
    const int32_t viewX = statics.viewX;
    const int32_t viewY = statics.viewY;
    const int32_t viewW = statics.viewWidth;
    const int32_t viewH = statics.viewHeight;
    // The modes with limits write the limited value back into the target. The target therefore
    // cannot run on past an edge, which would have to be undone before the cursor moved back, and
    // the arrival test in updateSceneInput can still be met.
    switch (statics.hintWord & kPlacementBits) {
        case PLACE_JUMP:
            Game::setCamera(statics.cameraTargetX, statics.cameraTargetY);
            break;
        case PLACE_GLIDE:
            // The 1/256 copy carries the fraction between frames, so slow glides still move: at 10
            // pixels a second a 50 ms frame adds 128, and the camera shifts by one pixel in every
            // second frame. An axis stops as soon as its whole pixel matches, even if the copy has
            // a fraction left.
            if (statics.cameraX != statics.cameraTargetX) {
                statics.cameraXFixed =
                    glideFixed(statics.cameraXFixed, statics.cameraTargetX, statics.glideSpeedX << drawing::kFractionBits);
                statics.cameraX = statics.cameraXFixed >> drawing::kFractionBits;
            }
            if (statics.cameraY != statics.cameraTargetY) {
                statics.cameraYFixed =
                    glideFixed(statics.cameraYFixed, statics.cameraTargetY, statics.glideSpeedY << drawing::kFractionBits);
                statics.cameraY = statics.cameraYFixed >> drawing::kFractionBits;
            }
            break;
        case PLACE_CLAMPED: {
            const int32_t toolW = statics.toolCursorWidth;
            const int32_t toolH = statics.toolCursorHeight;
            // Only the height is limited in this mode. With viewY 20 and a view height of 400 the
            // target stays between -9 and 327.
            if (statics.toolViewMode == TOOL_MODE_SCANNER) {
                statics.cameraTargetY = clamp(statics.cameraTargetY, viewY - 29, viewY + viewH - 93);
            } else if (statics.toolViewMode == TOOL_MODE_ZOOM) {
                // The tool's width shortens the range to the right and half of its height shortens
                // it at the top and the bottom, so a larger tool has less room to move.
                statics.cameraTargetX = clamp(statics.cameraTargetX, viewX, viewX - toolW + viewW + 71);
                statics.cameraTargetY =
                    clamp(statics.cameraTargetY, viewY + half(toolH) - 79, viewY - half(toolH) + viewH - 14);
                // A tap inside this fixed part of the screen acts as the select key. It is not
                // tied to where the camera point is.
                if (Game::isAreaTapped(256, 127, 291, 177)) {
                    Game::trace(41);
                    pressSyntheticKey(SYNTHETIC_SELECT);
                }
            } else {
                // The range is the scene's scroll range, kept half a cursor away from both ends:
                // for 0 to 1000 and a cursor 40 wide the target stays between 20 and 980.
                const int32_t halfW = half(statics.cursorWidth);
                statics.cameraTargetX =
                    clamp(statics.cameraTargetX, statics.scrollLeft + halfW, statics.scrollRight - halfW);
                statics.cameraTargetY =
                    clamp(statics.cameraTargetY, viewY - 64, viewY - statics.cursorHeight + viewH - 64);
            }
            Game::setCamera(statics.cameraTargetX, statics.cameraTargetY);
            break;
        }
        case PLACE_IN_VIEW: {
            // The limits come from what the view shows now, not from the whole scene: a centre of
            // 500, a view 640 wide and a cursor 40 wide give 200 to 800. The height is left
            // unlimited.
            const int32_t halfW = half(statics.cursorWidth);
            statics.cameraTargetX = clamp(statics.cameraTargetX, statics.viewCentreX - half(viewW) + halfW,
                                          statics.viewCentreX + half(viewW) - halfW);
            Game::setCamera(statics.cameraTargetX, statics.cameraTargetY);
            break;
        }
        // Without a placement mode the camera stays put, even if the input has moved the target.
        default:
            break;
    }
}

// The player's stylus held on the scene between the glide strips while it takes the free cursor (a
// cut-scene's camera is followed whatever the stylus does). The glide after the cursor would move the
// place under a click or a hold away before the stylus is lifted (a click lasts a tenth of a second or
// two, in which the view glides 24 to 48 pixels), so that the release missed the place it had picked.
// In the other modes the stylus does not move the cursor, and the view follows the camera that the
// keys, the arrows or a script move.
bool stylusHoldsView() {
    // The strips are measured from the view's own left edge. In a view 640 wide, positions 64 to
    // 575 hold it still.
    const int32_t x = Game::pointerGameX() - statics.viewX;
    return (statics.hintWord & kCursorModeBits) == CURSOR_FREE && statics.cursorOff == 0 &&
           Game::isPointerInArea(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight) &&
           x >= kGlideStripWidth && x < statics.viewWidth - kGlideStripWidth;
}

void followCamera() {
    switch (statics.hintWord & kFollowBits) {
        case FOLLOW_AT_ONCE:
            // The centre is set from the camera in the same frame, so the view has no lag in this
            // mode.
            Game::setViewCentre(statics.cameraX, statics.cameraY);
            break;
        case FOLLOW_PUSHED: {
            // The view moves only when the point is near an edge and heading for it, and then by
            // the cursor's own speed. In a view 640 wide that starts more than 120 pixels from the
            // centre, which is less than 200 from the edge; vertically the margin is 75.
            const int32_t dx = statics.cameraX - statics.viewCentreX;
            const int32_t dy = statics.cameraY - statics.viewCentreY;
            const int32_t speedX = statics.cameraSpeedX;
            const int32_t speedY = statics.cameraSpeedY;
            if ((dx < 0 && dx - 200 < -half(statics.viewWidth) && speedX < 0) ||
                (dx >= 0 && half(statics.viewWidth) < dx + 200 && speedX > 0)) {
                Game::setViewCentre(statics.viewCentreX + (speedX >> drawing::kFractionBits), statics.viewCentreY);
            }
            if ((dy < 0 && dy - 75 < -half(statics.viewHeight) && speedY < 0) ||
                (dy >= 0 && half(statics.viewHeight) < dy + 75 && speedY > 0)) {
                // The horizontal centre is read again here, so that the step just made across is
                // kept when both axes move.
                Game::setViewCentre(statics.viewCentreX, statics.viewCentreY + (speedY >> drawing::kFractionBits));
            }
            break;
        }
        case FOLLOW_GLIDE:
            // Leaving early keeps the 1/256 copies as they are, so the glide goes on from the same
            // place once the stylus is lifted.
            if (stylusHoldsView()) {
                break;
            }
            statics.viewCentreXFixed = glideFixed(statics.viewCentreXFixed, statics.cameraX, kCentreGlideX);
            statics.viewCentreYFixed = glideFixed(statics.viewCentreYFixed, statics.cameraY, kCentreGlideY);
            Game::setViewCentre(statics.viewCentreXFixed >> drawing::kFractionBits, statics.viewCentreYFixed >> drawing::kFractionBits);
            break;
        default:
            break;
    }
}

// ---- picking

// The cursor point the hotspot's layer is tested with.
void cursorPointFor(CActor* hotspot, int32_t layer, int32_t& x, int32_t& y) {
    const int32_t w = statics.toolCursorWidth;
    const int32_t h = statics.toolCursorHeight;
    // The shake offset is taken off here, so that a hotspot is tested where the shaken scene shows
    // it.
    const int32_t sceneToScreenX = half(statics.viewWidth) - statics.shakeX - statics.viewCentreX;
    x = statics.cameraX;
    y = statics.cameraY;
    // These layers compare in scene coordinates, so the camera point needs no conversion.
    if (layer >= LAYER_FIXED_FIRST && layer <= LAYER_FIXED_LAST) {
        return;
    }
    // The zoom tool is tested on the screen in both directions, shifted right by half its width
    // and up by half its height plus 19 pixels.
    if (layer == LAYER_ZOOM) {
        x = sceneToScreenX + half(w) + statics.cameraX + statics.viewX;
        y = half(statics.viewHeight) - half(h) - statics.shakeY - statics.viewCentreY + statics.cameraY +
            statics.viewY - 19;
    } else if (layer == LAYER_SCREEN_1 || layer == LAYER_SCREEN_3) {
        // Only x is turned into a screen position; y stays in scene coordinates. Layer 3 moves the
        // point by half the tool's size, right and up.
        x = sceneToScreenX + statics.cameraX + statics.viewX;
        if (layer == LAYER_SCREEN_3) {
            x += half(w);
            y -= half(h);
        }
    } else {
        // The hotspot's parallax is added to the cursor, while getHotspotRect takes it off the
        // hotspot's x. A change to the sign in one place has to be made in the other too, or the
        // highlight and the pick drift apart.
        x = sceneToScreenX + CActor::getParallaxOffset(hotspot) + statics.cameraX;
    }
}

bool underCursor(CActor* hotspot, int32_t layer) {
    int32_t x = 0;
    int32_t y = 0;
    cursorPointFor(hotspot, layer, x, y);
    // With this hint value the test point sits one cursor height lower. cursorHeight is the size
    // of the frame last measured by showHotspotForm.
    if ((statics.hintWord & kHintValueBits) == HINT_ON_BAR) {
        y += statics.cursorHeight;
    }
    const int32_t hx = word(hotspot, ActorWord::x, 0);
    const int32_t hy = word(hotspot, ActorWord::y, 0);
    const int32_t hw = word(hotspot, HotspotWord::width);
    const int32_t hh = word(hotspot, HotspotWord::height);
    const int32_t w = statics.toolCursorWidth;
    const int32_t h = statics.toolCursorHeight;
    // Without a tool the single point is tested and the edges count as inside. With one, its
    // rectangle is centred across the point and hangs down from it: a 40 by 20 tool at (100, 50)
    // covers 80 to 120 and 50 to 70, and merely touching edges do not count.
    if (w == 0 && h == 0) {
        return Game::pointInRect(x, y, hx, hy, hw, hh);
    }
    return Game::rectsOverlap(x - half(w), y, w, h, hx, hy, hw, hh);
}

// In the tool's first mode a hotspot that follows an object answers only while that object is at
// rest (state word 0).
bool followedObjectAllows(CActor* hotspot) {
    if (statics.toolViewMode != TOOL_MODE_LENS) {
        return true;
    }
    // In this mode a hotspot that follows nothing is refused, and so is one whose object cannot be
    // found.
    const int32_t object = word(hotspot, HotspotWord::followedObject);
    if (object < 0) {
        return false;
    }
    CActor* actor = CActor::findById(object);
    return actor != nullptr && word(actor, ActorWord::state, 0) == 0;
}

// The hub's label over a door: the door's text, a separator and the count of its open objects.
String* doorLabel(CActor* hotspot) {
    // A missing record answers -1, so the comparisons below simply fail for it.
    auto recordId = [](int32_t record) {
        CActor* actor = world::levelActor(record);
        return actor != nullptr ? word(actor, ActorWord::id, 0) : -1;
    };
    const int32_t id = word(hotspot, ActorWord::id, 0);
    // The hub's own record has no door behind it and gets no label.
    if (id == recordId(kHubOwnRecord)) {
        return nullptr;
    }
    // A hotspot that matches none of the four records keeps -1, and the count is asked for with
    // that value.
    int32_t door = -1;
    for (int32_t i = 0; i < 4; ++i) {
        if (id == recordId(kFirstDoorRecord + i)) {
            door = kDoorIndices[i];
            break;
        }
    }
    ByteArray* text = Game::getText(kDoorLabelText);
    if (text == nullptr) {
        return nullptr;
    }
    auto* label = newObject<String>();
    if (label == nullptr) {
        return nullptr;
    }
    String::_init_(label, text);
    // concat answers the string to go on with, so the label variable has to be replaced by its
    // result.
    label = String::concat(label, StaticClass::getStringConstant(kDoorLabelSeparator));
    const int32_t count = Game::countObjectsOfKind(2, kDoorCountMask, door);
    return String::concat(label, String::valueOf(count));
}

void showBarTextOf(CActor* hotspot, int32_t name) {
    const int32_t layer = hotspotLayer(hotspot);
    const int32_t own = word(hotspot, HotspotWord::barText);
    if (statics.pickLayer >= LAYER_FIXED_FIRST && statics.pickLayer <= LAYER_FIXED_LAST) {
        // On the fixed layers the hotspot's own text shows only when it has one and has no name; a
        // named hotspot leaves the general scene text in the bar.
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, own == -1 || name != -1 ? TEXT_SCENE_BAR : own);
    } else if (layer == LAYER_OWN_BAR_TEXT) {
        // A saved text of -1 means that the bar still shows its ordinary text. Saving only in that
        // state keeps a hotspot's own text from being stored as the one to restore.
        if (own != -1 && statics.savedBarText == -1) {
            statics.savedBarText = Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT);
            Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, own);
        }
    } else if (statics.savedBarText != -1) {
        // The first ordinary hotspot after one with its own text brings the earlier bar text back,
        // and the -1 allows the next save.
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, statics.savedBarText);
        statics.savedBarText = -1;
    }
    Game::showElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
    if (statics.currentLocation == LOCATION_MAP) {
        Game::updateMapProgress();
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, name);
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TYPEWRITER);
        if (name != statics.hudLabel) {
            Game::restartTextReveal(8);
            statics.hudLabel = name;
        }
    }
}

void runFocusScript(int32_t script) {
    if (statics.pickLayer == LAYER_SCREEN_3) {
        // On layer 3 a ready scanner that has neither run nor is running starts its scan, and the
        // script is put aside in scanScript instead of being run. While the scan runs, or with the
        // tool still ready after it, the pick runs no script. Only with no scan running and the
        // tool not ready does the script run straight away.
        if (statics.scanRunning == 0 && statics.scanDone == 0 && statics.toolReady != 0) {
            Game::postEvent(EVENT_SCAN);
            statics.scanScript = script;
            return;
        }
        if (statics.scanRunning != 0 || statics.toolReady != 0) {
            return;
        }
    }
    Game::runScript(script);
}

// ---- the pick

// No hotspot to pick (a missing or an empty table) leaves the selection as it is.
bool nothingToPick(int32_t location) {
    // A fixed cursor still picks inside the room locations, but nowhere else. The zoom layer picks
    // only while zoomHeld is set.
    const bool inRooms = location >= LOCATION_FIRST_ROOM && location <= LOCATION_LAST_ROOM;
    return world::hotspotTable() == nullptr || world::hotspotTable()->length == 0 || statics.cursorOff != 0 ||
           ((statics.hintWord & kCursorModeBits) == CURSOR_FIXED && !inRooms) ||
           (statics.pickLayer == LAYER_ZOOM && statics.zoomHeld == 0);
}

// The idle hint shows once the player has picked nothing for a while.
void countIdleTime() {
    // Once the hint shows, counting stops and the flag stays up until something else clears it.
    if (statics.idleHintShown != 0) {
        return;
    }
    statics.idleTime += statics.frameDelta;
    // Game mode 0 waits 10 seconds and the others 20. When the statistics table is missing, the
    // longer wait applies.
    const bool firstMode =
        has(references.statistics, STAT_GAME_MODE) && (*references.statistics)[STAT_GAME_MODE] == 0;
    if (statics.idleTime >= (firstMode ? kIdleHintFirstMode : kIdleHintOtherModes)) {
        statics.idleHintShown = 1;
    }
}

// Selects the first hotspot of the pick layer that the cursor (or the arrival, or a one-shot layer)
// takes; true when the arrival's hotspot was taken.
bool selectHotspotUnderCursor(int32_t location) {
    // The location's map state picks which arrival hotspot counts: state 2 gives 1, the first one
    // in the table, and state 3 the second. States 0 and 1 give no arrival, since the ordinal must
    // be at least 1.
    const int32_t arrivalOrdinal = world::locationValue(location, LOCATION_MAP_STATE) - 1;
    int32_t arrivalsSeen = 0;
    bool arrivalPick = false;
    const int32_t count = world::hotspotTable()->length;
    // Where hotspots overlap, the earlier one in the table wins, because the loop ends with the
    // first that is taken.
    for (int32_t i = 0; i < count; ++i) {
        CActor* hotspot = hotspotAt(i);
        if (hotspot == nullptr || !CActor::isSelectable(hotspot)) {
            continue;
        }
        const int32_t layer = hotspotLayer(hotspot);
        if (!onPickLayer(layer)) {
            continue;
        }
        bool taken = false;
        if (layer == LAYER_ARRIVAL) {
            // The count goes up only when all the tests before it hold, so it must stay last in
            // the condition. arrivalPicked then blocks another arrival until it is cleared.
            if (statics.pickLayer == LAYER_ARRIVAL && arrivalOrdinal >= 1 && statics.arrivalPicked == 0 &&
                ++arrivalsSeen == arrivalOrdinal) {
                statics.arrivalPicked = 1;
                arrivalPick = true;
                taken = true;
            }
        } else if (layer >= LAYER_FIRST_ONE_SHOT && layer <= LAYER_LAST_ONE_SHOT) {
            taken = true;
        } else {
            taken = underCursor(hotspot, layer);
        }
        const bool onLayer =
            layer == statics.pickLayer || (layer == LAYER_OWN_BAR_TEXT && statics.pickLayer == LAYER_SCENE);
        if (taken && onLayer && followedObjectAllows(hotspot)) {
            // The selection is an index into the hotspot table, not an actor id or a level record.
            statics.selectedActor = i;
            break;
        }
    }
    return arrivalPick;
}

// The arrival and the one-shot layers pick once; the scene's layer picks after them.
void leaveOneShotPickLayer() {
    // The layer is left even if the pass found nothing, so such a layer gets exactly one try. The
    // layer left is remembered in previousPickLayer.
    if (statics.pickLayer == LAYER_ARRIVAL ||
        (statics.pickLayer >= LAYER_FIRST_ONE_SHOT && statics.pickLayer <= LAYER_LAST_ONE_SHOT)) {
        statics.previousPickLayer = statics.pickLayer;
        statics.pickLayer = LAYER_SCENE;
    }
}

void clearPickedLabel(int32_t previous) {
    references.hotspotLabel = nullptr;
    // The bar is reset only in the frame that loses a selection, not in each frame that has none.
    if (previous != -1 && pickLayerDrivesBar()) {
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, BAR_ICON_IDLE);
        Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, BAR_TEXT_PALETTE, TextBoxFlags::PALETTE);
    }
    // While the camera moves over nothing, the name and the bar's centre frame go away; hudLabel
    // is cleared along with them, so it keeps matching the overlay.
    if (!Game::isCameraAtRest()) {
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, -1);
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT);
        statics.hudLabel = -1;
        Game::hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
    } else if (Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL) == -1 && statics.overlayLabelText != -1) {
        // The name was cleared while the cursor moved; come to rest on nothing, the top bar names the
        // screen again with the title its set-up gave it, instead of staying empty.
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, statics.overlayLabelText);
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT);
    }
}

// Names the newly selected hotspot in the overlay (and the bar) and runs its focus script.
void showPickedHotspot(int32_t location) {
    CActor* selected = hotspotAt(statics.selectedActor);
    const int32_t name = word(selected, HotspotWord::name);
    Game::trace(56);
    Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, name);
    Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT);
    statics.hudLabel = name;

    // The index is stored beside the label, so the label can be matched to the hotspot it was made
    // for. Any hotspot outside the hub stores null, which also drops the previous label.
    const int32_t selectedIndex = statics.selectedActor;
    String* label = location == LOCATION_SUB_HOST ? doorLabel(selected) : nullptr;
    references.hotspotLabel = label;
    statics.hotspotLabelIndex = selectedIndex;

    if (pickLayerDrivesBar()) {
        showBarTextOf(selected, name);
    }
    // The script runs last, so it starts with the label, the bar and hudLabel already describing
    // the new selection.
    runFocusScript(word(selected, HotspotWord::focusScript));
}

// ---- highlight

void hideSlots(int32_t from, int32_t to) {
    // The range is hidden only if all of its slots are visible, so slots of one range should be
    // shown and hidden together.
    if (Game::areCursorSlotsVisible(from, to)) {
        Game::setCursorSlotsVisible(from, to, false);
    }
}

void showCursorLook(int32_t index, int32_t animation) {
    Game::showCursorInstance(uiSprite(kCursorSprite), index, animation, END_LOOP, 0);
}

void placeSteppingButtons(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t* buttons = statics.hotspotArrowX;
    // Both buttons stand 7 pixels off the hotspot. For x 200 and width 100 the left one covers 107
    // to 193 and the right one 307 to 393. The third entry is their common y, and
    // stepThroughHotspots reads all three in the next frame.
    buttons[0] = x - 93;
    buttons[1] = x + w + 7;
    buttons[2] = y + (h - 62) / 2;
    // The stylus tests change only the look; the step itself is made on the release by
    // stepThroughHotspots.
    const bool leftDown = Game::isPointerInArea(buttons[0], buttons[2], kSteppingButtonWidth, kSteppingButtonHeight);
    const bool rightDown = Game::isPointerInArea(buttons[1], buttons[2], kSteppingButtonWidth, kSteppingButtonHeight);
    showCursorLook(CURSOR_MAIN, leftDown ? CURSOR_STEP_LEFT_PRESSED : CURSOR_STEP_LEFT);
    showCursorLook(CURSOR_COMPANION, rightDown ? CURSOR_STEP_RIGHT_PRESSED : CURSOR_STEP_RIGHT);
    Game::setCursorSlotsVisible(CURSOR_MAIN, CURSOR_FIRST_INDICATOR, true);
    Game::setSpriteInstancePosition(cursorSlot(CURSOR_MAIN), x - 52, buttons[2]);
    Game::setSpriteInstancePosition(cursorSlot(CURSOR_COMPANION), x + w + 52, buttons[2]);
    traceValue(42, buttons[0]);
    traceValue(43, buttons[1]);
    traceValue(44, buttons[2]);
}

// Puts the corners round the selected hotspot; false when it takes the whole view (no corners).
bool placeCorners(int32_t selected) {
    // The answer is true only when the stepping buttons were placed as well. They occupy the main
    // and companion slots, so the caller must then leave the ordinary cursor alone.
    Game::getHotspotRect(selected);
    IntArray* rect = references.frameRect;
    // The rectangle is copied at once, because frameRect is shared scratch space that
    // showHotspotForm also has refilled with a sprite's frame.
    const int32_t x = (*rect)[0];
    const int32_t y = (*rect)[1];
    const int32_t w = (*rect)[2];
    const int32_t h = (*rect)[3];
    const int32_t viewY = statics.viewY;
    const int32_t viewBottom = statics.viewY + statics.viewHeight;
    if (w >= statics.viewWidth && h >= statics.viewHeight) {
        hideSlots(CURSOR_FIRST_INDICATOR, kCornerSlots);
        return false;
    }
    Game::setCursorSlotsVisible(CURSOR_FIRST_INDICATOR, kCornerSlots, true);
    // The stored rectangle is the hotspot's full one, before the corners are limited to the view.
    statics.highlightRect[0] = x;
    statics.highlightRect[1] = y;
    statics.highlightRect[2] = w;
    statics.highlightRect[3] = h;
    // With the view from 20 to 420, a hotspot at y -10 and 100 high gets its top corners at 20 and
    // its bottom ones at -10 + 100 - 10 = 80. One at y 350 would end at 440 and is held at 420.
    const int32_t top = clamp(y, viewY, viewBottom);
    // A hotspot reaching above the view keeps its bottom where it is.
    const int32_t bottom = clamp((top == viewY && y < viewY ? y : top) + h - kCornerBottomInset, viewY, viewBottom);
    Game::setSpriteInstancePosition(cursorSlot(CURSOR_FIRST_INDICATOR), x, top);
    // The slots run down the left side first: top left, bottom left, top right, bottom right.
    Game::setSpriteInstancePosition(cursorSlot(CURSOR_FIRST_INDICATOR + 2), x + w - kCornerInset, top);
    Game::setSpriteInstancePosition(cursorSlot(CURSOR_FIRST_INDICATOR + 1), x, bottom);
    Game::setSpriteInstancePosition(cursorSlot(CURSOR_FIRST_INDICATOR + 3), x + w - kCornerInset, bottom);
    if ((statics.hintWord & HINT_STEPPING_BUTTONS) != 0) {
        placeSteppingButtons(x, y, w, h);
        return true;
    }
    return false;
}

void showHotspotForm(CActor* selected) {
    if (!Game::areCursorSlotsVisible(CURSOR_MAIN, CURSOR_FIRST_INDICATOR)) {
        Game::setCursorSlotsVisible(CURSOR_MAIN, CURSOR_FIRST_INDICATOR, true);
    }
    Sprite* cursor = uiSprite(kCursorSprite);
    const int32_t slot = cursorSlot(CURSOR_MAIN);
    // The look is switched only when the main slot shows the cursor sprite in one of the looks
    // tested here. Another sprite or animation in that slot is left as it is.
    const bool showsCursor = cursor != nullptr && Game::getSpriteInstanceSprite(slot) == cursor;
    const int32_t animation = Game::getSpriteInstanceAnim(slot);
    const bool selectable = selected != nullptr && CActor::isSelectable(selected);
    // A pending HUD button action counts like a hotspot: the cursor takes its active look even
    // with nothing selectable under it.
    if (!selectable && statics.hudButtonAction == -1) {
        if (showsCursor && (animation == CURSOR_ON_HOTSPOT || animation == CURSOR_ON_BAR_HOTSPOT)) {
            showCursorLook(CURSOR_MAIN, CURSOR_PLAIN);
        }
    } else if (showsCursor && animation == CURSOR_PLAIN) {
        const bool ownBar = selected != nullptr && hotspotLayer(selected) == LAYER_OWN_BAR_TEXT;
        showCursorLook(CURSOR_MAIN, ownBar ? CURSOR_ON_BAR_HOTSPOT : CURSOR_ON_HOTSPOT);
    }
    // The slot and its animation are read again, since the look may have changed above and the
    // size has to belong to what is shown now.
    const int32_t shown = cursorSlot(CURSOR_MAIN);
    if (Sprite* sprite = Game::getSpriteInstanceSprite(shown); sprite != nullptr) {
        Game::getFrameRect(sprite, Game::getSpriteInstanceAnim(shown), (*references.spriteInstanceStep)[shown]);
        // This size sets the limits in placeCamera and the shift in underCursor, which therefore
        // follow the look drawn last.
        statics.cursorWidth = (*references.frameRect)[2];
        statics.cursorHeight = (*references.frameRect)[3];
    }
    Game::placeCursorSlots();
}

// ---- clue markers

int32_t markerStepCount() {
    Sprite* sprite = uiSprite(kClueSprite);
    // A missing sprite, or one with too few animations, answers 0, which placeClueMarkers takes as
    // a sign to create no markers.
    if (sprite == nullptr || sprite->animStepCounts == nullptr || sprite->animStepCounts->length <= kClueAnimation) {
        return 0;
    }
    return Sprite::getAnimStepCount(sprite, kClueAnimation);
}

// |r| mod 3 taken on the 64-bit magnitude, so that the smallest int has one too.
int32_t stepSpread(int32_t r) { return static_cast<int32_t>(std::llabs(static_cast<int64_t>(r)) % 3) + 1; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry and the cursor slots
// ---------------------------------------------------------------------------------------------

bool Game::pointInRect(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    // All four edges count as inside, so a rectangle at 10 with width 5 takes 10 to 15, and one of
    // width 0 still takes its own x.
    return x <= px && px <= x + w && y <= py && py <= y + h;
}

bool Game::rectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                        int32_t h2) {
    // The edges must really cross: 0 to 10 and 10 to 20 do not overlap.
    return x2 < x1 + w1 && x1 < x2 + w2 && y2 < y1 + h1 && y1 < y2 + h2;
}

bool Game::areCursorSlotsVisible(int32_t from, int32_t to) {
    // The end of the range is excluded, and an empty range answers true.
    for (int32_t i = from; i < to; ++i) {
        if (!isSpriteInstanceVisible(cursorSlot(i))) {
            return false;
        }
    }
    return true;
}

void Game::setCursorSlotsVisible(int32_t from, int32_t to, bool visible) {
    for (int32_t i = from; i < to; ++i) {
        setSpriteInstanceVisible(cursorSlot(i), visible);
    }
}

void Game::placeCursorSlots() {
    const int32_t x = cameraScreenX();
    const int32_t y = cameraScreenY();
    setSpriteInstancePosition(cursorSlot(CURSOR_MAIN), x, y);
    // A negative entry means that there is no companion instance. The main slot has no such test
    // and must hold one.
    if (cursorSlot(CURSOR_COMPANION) >= 0) {
        setSpriteInstancePosition(cursorSlot(CURSOR_COMPANION), x, y);
    }
}

// Stepping off one side comes back on the other in the same row or column. On a board of 4 columns
// and 3 rows, index 3 with dx 1 answers 0, and index 1 with dy -1 goes to row 2 and answers 9. A
// start of -1, meaning no selection, is handed back as -1.
int32_t Game::stepGridIndex(int32_t index, int32_t columns, int32_t rows, int32_t dx, int32_t dy) {
    // Without a board there is nothing to step through.
    if (index == -1 || columns < 1) {
        return -1;
    }
    int32_t row = index / columns + dy;
    int32_t column = index % columns + dx;
    // A dy of 0 goes through the second test, so an index below the last row is brought back to
    // row 0 even by a sideways step.
    if (dy < 0 && row < 0) {
        row = rows - 1;
    } else if (dy >= 0 && row >= rows) {
        row = 0;
    }
    if (dx < 0 && column < 0) {
        column = columns - 1;
    } else if (dx >= 0 && column >= columns) {
        column = 0;
    }
    return row * columns + column;
}

// ---------------------------------------------------------------------------------------------
// Scene input
// ---------------------------------------------------------------------------------------------

int32_t Game::updateCursorAxis(int32_t speed, int32_t plusKeys, int32_t minusKeys, int32_t accel, int32_t maxSpeed) {
    // The axis is told by the plus keys alone: a mask containing KEY_RIGHT makes the call
    // horizontal, and any other mask makes it vertical. The caller's mask for the horizontal axis
    // has to include that bit.
    const bool horizontal = (plusKeys & KEY_RIGHT) != 0;
    // The stylus is compared with the target on the screen, not with the camera, which may still
    // be on its way there.
    const int32_t targetX = half(statics.viewWidth) - statics.viewCentreX + statics.cameraTargetX + statics.viewX;
    const int32_t targetY = half(statics.viewHeight) - statics.viewCentreY + statics.cameraTargetY + statics.viewY;
    statics.stylusInScene =
        isPointerInArea(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight) ? 1 : 0;
    // The stylus pulls only in the free mode; in the arrow modes it acts through the synthetic
    // keys.
    const bool pulling = (statics.hintWord & kCursorModeBits) == CURSOR_FREE && statics.stylusInScene != 0;
    int8_t* pulls = statics.cursorPulls;
    const int32_t stylus = horizontal ? pointerGameX() : pointerGameY();
    const int32_t target = horizontal ? targetX : targetY;
    // Plus wins when both sides are held. A vertical pull is not turned round by the stylus while
    // the opposite flag is up, whereas the horizontal one may reverse at any time.
    const bool plus = isKeyHeld(plusKeys) || (pulling && stylus > target && (horizontal || pulls[PULL_UP] == 0));
    const bool minus =
        !plus && (isKeyHeld(minusKeys) || (pulling && stylus < target && (horizontal || pulls[PULL_DOWN] == 0)));
    // A long frame gap (a clock jump, a long pause) wraps as the game's own arithmetic does.
    const int32_t change = java::idiv(java::imul(java::imul(statics.frameDelta, accel), 12), 1000);
    // The change is the frame time times the acceleration times 12, divided by 1000. For 50 ms and
    // 0x300 that is 460, or about 1.8 pixels a frame more in each frame. A held key raises the
    // pull flag too if the stylus is in the scene.
    if (plus) {
        if (statics.stylusInScene != 0) {
            pulls[horizontal ? PULL_RIGHT : PULL_DOWN] = 1;
        }
        // Turning round starts from zero: a speed of -500 is dropped before the change is added,
        // so there is no braking phase.
        speed = java::iadd(speed > 0 ? speed : 0, change);
    } else if (minus) {
        if (statics.stylusInScene != 0) {
            pulls[horizontal ? PULL_LEFT : PULL_UP] = 1;
        }
        speed = java::isub(speed < 0 ? speed : 0, change);
    } else {
        // With nothing held the axis stops at once and does not coast.
        speed = 0;
    }
    return clamp(speed, -maxSpeed, maxSpeed);
}

// The order matters: the cursor mode sets the target, the placement moves the camera to it, the
// view follows the camera, and the highlight is drawn from the final positions. Drawing earlier
// would leave the corners and the cursor one frame behind the scene.
void Game::updateSceneInput() {
    switch (statics.hintWord & kCursorModeBits) {
        case CURSOR_FIXED: break;
        case CURSOR_FREE: moveFreeCursor(); break;
        case CURSOR_HOTSPOTS: stepThroughHotspots(); break;
        case CURSOR_GRID: stepThroughGrid(); break;
        case CURSOR_KEYPAD: useKeypad(); break;
        case CURSOR_HORIZONTAL_ARROWS: useHorizontalArrows(); break;
        case CURSOR_VERTICAL_ARROWS: useVerticalArrows(); break;
        default: break;
    }
    placeCamera();
    // A cut-scene that moved the camera lets the scripts go on once the point has arrived.
    const bool arrived = statics.cameraX == statics.cameraTargetX && statics.cameraY == statics.cameraTargetY;
    // A scriptWaiting of 1 is cleared as soon as the point arrives; any other value only when no
    // script is running. A wait of another kind, shown by scriptWaitKind not being -1, is left
    // alone.
    if (statics.cursorOff != 0 && arrived && statics.scriptWaitKind == -1 &&
        (statics.scriptWaiting == 1 || !isAnyScriptRunning())) {
        statics.scriptWaiting = 0;
    }
    followCamera();
    // Hiding the cursor skips only the drawing. The movement and the follow above have run all the
    // same.
    if ((statics.hintWord & HINT_CURSOR_HIDDEN) == 0) {
        drawHotspotHighlight();
        updateCameraBar();
    }
}

// ---------------------------------------------------------------------------------------------
// The pick
// ---------------------------------------------------------------------------------------------

void Game::pickHotspot() {
    const int32_t location = statics.currentLocation;
    if (nothingToPick(location)) {
        return;
    }
    const int32_t previous = statics.selectedActor;
    // The old selection is cleared before the search, so that -1 afterwards means that nothing was
    // taken.
    statics.selectedActor = -1;
    countIdleTime();
    const bool arrivalPick = selectHotspotUnderCursor(location);
    // The pick layer changes before the label is shown or cleared. After an arrival or one-shot
    // pass the bar code already sees layer 0 and updates the bar.
    leaveOneShotPickLayer();
    if (statics.selectedActor == -1) {
        clearPickedLabel(previous);
        return;
    }
    // Resting on the same hotspot ends here, which keeps its focus script from running again in
    // each frame.
    if (statics.selectedActor == previous) {
        return;
    }
    showPickedHotspot(location);
    if (arrivalPick) {
        // The arrival's hotspot only lends its name and script; the selection goes back to what it
        // was, so the next pick starts as if it had not been taken.
        statics.selectedActor = previous;
    }
}

// The result goes into the shared frameRect, in the order x, y, width, height. A missing hotspot
// leaves the old contents there, so callers should pass a valid index and read the result before
// the next call that fills it.
void Game::getHotspotRect(int32_t index) {
    IntArray* rect = references.frameRect;
    CActor* hotspot = hotspotAt(index);
    if (hotspot == nullptr || rect == nullptr) {
        return;
    }
    int32_t offset = CActor::getParallaxOffset(hotspot);
    if (statics.currentLocation == LOCATION_SUB_HOST) {
        // What counts is the hotspot selected now, not the one measured. With id 40 or 44 selected
        // the parallax shrinks to 92 percent, so an offset of 50 becomes 46.
        CActor* selected = hotspotAt(statics.selectedActor);
        const int32_t selectedId = selected != nullptr ? word(selected, ActorWord::id, 0) : -1;
        if (selectedId == 40 || selectedId == 44) {
            offset = offset * 92 / 100;
        }
    }
    int32_t x = word(hotspot, ActorWord::x, 0) - offset;
    int32_t y = half(statics.viewHeight) - statics.viewCentreY + word(hotspot, ActorWord::y, 0) + statics.viewY;
    int32_t w = word(hotspot, HotspotWord::width);
    int32_t h = word(hotspot, HotspotWord::height);
    if (w < kMinimumHighlightWidth) {
        // Small hotspots are widened around their middle: a width of 9 moves x left by 3 and
        // becomes 16. The height is treated the same way up to 15.
        x -= (kMinimumHighlightWidth - w) / 2;
        w = kMinimumHighlightWidth;
    }
    if (h < kMinimumHighlightHeight) {
        y -= (kMinimumHighlightHeight - h) / 2;
        h = kMinimumHighlightHeight;
    }
    (*rect)[0] = x;
    (*rect)[1] = y;
    (*rect)[2] = w;
    (*rect)[3] = h;
}

// Without a selection the corners are hidden. When placeCorners has used the main slots for the
// stepping buttons, the function ends before the cursor's form could overwrite them. In the tool
// view state the corners are neither placed nor hidden here.
void Game::drawHotspotHighlight() {
    CActor* selected = hotspotAt(statics.selectedActor);
    if (selected == nullptr) {
        hideSlots(CURSOR_FIRST_INDICATOR, kCornerSlots);
    } else if (CActor::isSelectable(selected) && topStateId() != STATE_TOOL_VIEW) {
        if (placeCorners(statics.selectedActor)) {
            return;
        }
    }
    if ((statics.hintWord & HINT_HOTSPOT_FORM) != 0) {
        showHotspotForm(selected);
    } else {
        hideSlots(CURSOR_MAIN, CURSOR_FIRST_INDICATOR);
    }
}

// The clueMarker word holds the marker's state: a positive value is the sprite instance plus one,
// so instance 0 is stored as 1, and -1 means that a marker may be made. Zero or another negative
// value gets no marker.
void Game::placeClueMarkers() {
    ObjectArray* table = world::hotspotTable();
    const int32_t count = table != nullptr ? table->length : 0;
    const int32_t steps = markerStepCount();
    java_util_Random* random = nullptr;
    int32_t step = 0;
    for (int32_t i = 0; i < count; ++i) {
        CActor* hotspot = hotspotAt(i);
        if (hotspot == nullptr || !CActor::isSelectable(hotspot) || !onPickLayer(hotspotLayer(hotspot)) ||
            !world::hasWord(hotspot, ActorWord::clueMarker)) {
            continue;
        }
        const int32_t marker = word(hotspot, ActorWord::clueMarker, 0);
        if (statics.idleHintShown == 0) {
            // When the hint is off, existing markers are ended and their instances released. Going
            // back to -1 lets the hotspot get a new one when the hint returns.
            if (marker > 0) {
                endSpriteInstance(marker - 1);
                releaseHeldSpriteInstance(marker - 1);
                world::setWord(hotspot, ActorWord::clueMarker, -1);
            }
            continue;
        }
        // The marker sits in the middle of the hotspot, and its place is worked out again in each
        // call so that it stays there while the view moves.
        const int32_t x =
            word(hotspot, HotspotWord::width) / 2 - CActor::getParallaxOffset(hotspot) + word(hotspot, ActorWord::x, 0);
        const int32_t y = word(hotspot, HotspotWord::height) / 2 + half(statics.viewHeight) +
                          word(hotspot, ActorWord::y, 0) - statics.viewCentreY + statics.viewY;
        if (marker > 0) {
            setSpriteInstancePosition(marker - 1, x, y);
            continue;
        }
        // A marker sprite without the blinking animation's steps shows no markers.
        if (marker != -1 || steps < 1) {
            continue;
        }
        // The generator is made only when the first new marker needs it, so calls that just move
        // markers allocate nothing. The hotspot is fetched again afterwards because the allocation
        // may have made the pointer stale.
        if (random == nullptr) {
            random = newObject<java_util_Random>();
            if (random == nullptr) {
                return;
            }
            java_util_Random::_init_(random, java_lang_System::currentTimeMillis());
            hotspot = hotspotAt(i);
            if (hotspot == nullptr) {
                return;
            }
        }
        const int32_t slot = newSpriteInstance(uiSprite(kClueSprite), 0, x, y, kClueAnimation, 0, END_LOOP, false);
        // Without a free instance the pass ends. The word is still -1, so a later call tries this
        // hotspot again.
        if (slot < 0) {
            return;
        }
        // Markers start at different steps of the animation, so that they do not blink together.
        setSpriteInstanceAnim(slot, kClueAnimation, step);
        world::setWord(hotspot, ActorWord::clueMarker, slot + 1);
        // The start moves on by 1 to 3 steps and wraps: with 8 steps, step 6 and a spread of 3
        // give 1.
        step = (step + stepSpread(java_util_Random::next(random, 32)) % steps) % steps;
    }
}

// ---------------------------------------------------------------------------------------------
// Revealing hotspots and the HUD buttons' animations
// ---------------------------------------------------------------------------------------------

void Game::revealLocationHotspots() {
    constexpr int32_t kRevealedState = 6;
    // The table is fetched again in each round instead of being kept across checkTriggers.
    for (int32_t i = 0; world::hotspotTable() != nullptr && i < world::hotspotTable()->length; ++i) {
        CActor* hotspot = hotspotAt(i);
        if (hotspot == nullptr) {
            continue;
        }
        const int32_t index = hotspot->index;
        ObjectArray* actors = world::slotTable(references.levelActors);
        // The level's own record is preferred to the hotspot entry; the entry itself is used only
        // when its index lies outside the level table.
        CActor* actor = has(actors, index) ? world::actorAt(actors, index) : hotspot;
        if (!world::hasWord(actor, ActorWord::state) || word(actor, ActorWord::state) == kRevealedState) {
            continue;
        }
        // The state is written before the triggers are checked, so they find the actor revealed.
        // Since actors already in state 6 are skipped above, a second call does not fire their
        // triggers again.
        world::setWord(actor, ActorWord::state, kRevealedState);
        const int32_t id = word(actor, ActorWord::id, 0);
        // The trigger code packs the kind 4 into the top four bits, the state into the middle and
        // the id into the low 16 bits: id 40 gives 0x40060028. The masks keep a negative id from
        // spilling into the state.
        const int32_t code = static_cast<int32_t>(4u << 28 | static_cast<uint32_t>(kRevealedState & 0xFFF) << 16 |
                                                  (static_cast<uint32_t>(id) & 0xFFFF));
        checkTriggers(references.actorTriggers, code, -1);
    }
}

namespace {

void stopButtonAnim(int16_t& instance, int32_t blinkElement, int32_t animatingElement) {
    // The instance is passed by reference and set to -1 once released, so calling this again does
    // not release it twice.
    if (instance != -1) {
        Game::endSpriteInstance(instance);
        Game::releaseHeldSpriteInstance(instance);
        instance = -1;
    }
    Game::clearElementFlags(GUI_LAYER_BAR, blinkElement, GUI_BLINK);
    ShortArray* layers = references.blinkListLayers;
    ShortArray* elements = references.blinkListElements;
    // The pair of lists is searched up to the shorter length and only the first match is blanked.
    // Both halves become -1 and the other entries keep their places.
    for (int32_t i = 0; layers != nullptr && elements != nullptr && i < layers->length && i < elements->length; ++i) {
        if ((*layers)[i] == GUI_LAYER_BAR && (*elements)[i] == blinkElement) {
            (*layers)[i] = -1;
            (*elements)[i] = -1;
            break;
        }
    }
    // The flags are cleared even when no instance was running, so the bar ends in the same state
    // either way.
    Game::clearElementFlags(GUI_LAYER_BAR, animatingElement, GUI_ANIMATING);
}

}  // namespace

void Game::stopLeftButtonAnim() {
    stopButtonAnim(statics.leftButtonInstance, GUI_BAR_LEFT_BUTTON, GUI_BAR_LEFT_BUTTON_FRAME);
}

void Game::stopRightButtonAnim() {
    stopButtonAnim(statics.rightButtonInstance, GUI_BAR_RIGHT_BUTTON, GUI_BAR_RIGHT_BUTTON_FRAME);
}
