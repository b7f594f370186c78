// The sound question (state 19): two buttons, sound on above and sound off below, the highlight
// starting on the stored setting. A tap on a button presses select, which confirms on the next
// frame; the answer switches the sound server and goes on to the main menu with parameter 1.
//
// The screen keeps its highlight in the GUI page's row byte as 4 + s, s being 1 while the upper
// button is highlighted: a row of 4 or 5 is what its paint recognises as its own.
#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "runtime/java_lang.h"

namespace {

using lcdui::Graphics;

// Asks for sound on or off and stores the answer, driven by the activate, update and paint
// messages that soundQuestionState passes on. Activation turns the stored setting into a
// highlight, update moves that highlight and confirms it, and paint only reads it. The three share
// no state of their own: the highlight is in statics.pageRow, and the confirmation runs on
// confirmArmed, confirmCounter and confirmBlink. Activation has to come first, because paint draws
// nothing until pageRow carries this screen's mark.
GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// Bit 2 marks the row as this screen's and the low two bits hold the highlight, so 5 & 3 gives 1
// (upper) and 4 & 3 gives 0 (lower).
constexpr int32_t kQuestionRow = 4;
constexpr int32_t kUpperButton = 1;
constexpr int32_t kQuestionButtonX = 200;
// The touch areas adjoin: the upper one starts at 190 and is 60 high, so the lower one begins at
// 250. Each label sits 23 below its button's top.
constexpr int32_t kUpperButtonY = 190;
constexpr int32_t kLowerButtonY = 250;
constexpr int32_t kQuestionButtonWidth = 400;
constexpr int32_t kQuestionButtonHeight = 60;
constexpr int32_t kButtonFrameX = 221;
constexpr int32_t kHighlightedFrame = 12;
constexpr int32_t kPlainFrame = 11;
constexpr int32_t kQuestionText = 0x1500;   // text pack 21, text 0
constexpr int32_t kQuestionY = 160;
constexpr int32_t kUpperLabelY = 213;
constexpr int32_t kLowerLabelY = 273;
constexpr int32_t kQuestionTapTrace = 108;
constexpr int32_t kUpperTrace = 133;
constexpr int32_t kLowerTrace = 134;
constexpr int32_t kQuestionConfirmTrace = 135;

bool pressedOrDraggedIn(int32_t y) {
    return Game::isPointerInArea(kQuestionButtonX, y, kQuestionButtonWidth, kQuestionButtonHeight) ||
           Game::isPointerDraggedInArea(kQuestionButtonX, y, kQuestionButtonWidth, kQuestionButtonHeight);
}

bool upperHighlighted() { return (statics.pageRow & 3) == kUpperButton; }

// Null when the table is missing, too short or has an empty slot, so callers test the result. Only
// the upper bound is checked; index must not be negative.
Sprite* font(int32_t index) {
    ObjectArray* fonts = references.fonts;
    return fonts != nullptr && index < fonts->length ? static_cast<Sprite*>((*fonts)[index]) : nullptr;
}

void activate() {
    Game::setSoftkeys(0, 0);
    if (Sprite* first = font(0); first != nullptr) {
        Sprite::setCurrentPalette(first, first->paletteCount > 0 ? 0 : -1);
        Game::setFontSpacing(first);
    }
    // Set even when the font is missing, since update and paint both depend on it.
    statics.pageRow = static_cast<int8_t>(kQuestionRow + (SoundServer::statics.soundEnabled != 0 ? kUpperButton : 0));
}

void update() {
    if (Game::isAreaTapped(kQuestionButtonX, kLowerButtonY, kQuestionButtonWidth, kQuestionButtonHeight, true) ||
        Game::isAreaTapped(kQuestionButtonX, kUpperButtonY, kQuestionButtonWidth, kQuestionButtonHeight, true)) {
        Game::trace(kQuestionTapTrace);
        // Feeding the tap in as a key press lets stylus and keys share the confirm branch below.
        Game::keyPressed(references.instance, kSelectKeyCode);
    }
    // Each move requires the other button to be highlighted, so a stylus held on the highlighted
    // one neither moves nor traces again. An update that moves the highlight does not look at
    // confirm.
    if ((statics.pageRow & 3) == 0 && (Game::isKeyPressed(KEYS_UP) || pressedOrDraggedIn(kUpperButtonY))) {
        Game::trace(kUpperTrace);
        statics.pageRow = kQuestionRow + kUpperButton;
    } else if ((statics.pageRow & 3) == kUpperButton &&
               (Game::isKeyPressed(KEYS_DOWN) || pressedOrDraggedIn(kLowerButtonY))) {
        Game::trace(kLowerTrace);
        statics.pageRow = kQuestionRow;
    } else if (Game::isKeyPressed(KEYS_CONFIRM) ||
               (Game::isAreaTapped(kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight, true) &&
                statics.leftSoftkey != 0)) {
        statics.confirmArmed = 1;
    }
    // Confirming spans two updates: from 0, the arming update raises the counter to 1, and the
    // next one takes the branch below and answers. The highlight can still move in that second
    // update, and the answer follows it.
    if (statics.confirmArmed != 0 && statics.confirmCounter <= 0) {
        if ((statics.confirmCounter & 1) != 0) {
            statics.confirmBlink = statics.confirmBlink != 0 ? 0 : 1;
        }
        statics.confirmCounter += 1;
    } else if (statics.confirmCounter > 0) {
        statics.confirmBlink = 0;
        statics.confirmArmed = 0;
        statics.confirmCounter = 0;
        statics.lastTapTime = java_lang_System::currentTimeMillis();
        Game::resetPointer();
        Game::trace(kQuestionConfirmTrace);
        // Must be read before pageRow is cleared, as row 0 would read as the lower button and
        // store sound off.
        SoundServer::statics.soundEnabled = upperHighlighted() ? 1 : 0;
        // Removes the mark, so a later paint message leaves the screen alone.
        statics.pageRow = 0;
        states::writeMainMenuParams({.titlePage = true});
        Game::switchState(STATE_MAIN_MENU);
    }
}

void paintQuestion() {
    Graphics* g = references.drawGraphics;
    // The mask drops the highlight bits: 4 and 5 both give 4 and pass, while 0 fails.
    if ((statics.pageRow & 0xFC) != kQuestionRow || g == nullptr) {
        return;
    }
    Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    Graphics::setColor(g, 0);
    Graphics::fillRect(g, 0, 0, kGameWidth, kGameHeight);
    ObjectArray* sprites = references.uiSprites;
    auto* buttons = sprites != nullptr && sprites->length > 0 ? static_cast<Sprite*>((*sprites)[0]) : nullptr;
    // A nonzero blink hides both button frames, but the texts are still drawn.
    if (statics.confirmBlink == 0 && buttons != nullptr) {
        const bool upper = upperHighlighted();
        Sprite::paintFrame(buttons, g, upper ? kHighlightedFrame : kPlainFrame, kButtonFrameX, kUpperButtonY, 0, 0, 0);
        Sprite::paintFrame(buttons, g, upper ? kPlainFrame : kHighlightedFrame, kButtonFrameX, kLowerButtonY, 0, 0, 0);
    }
    Sprite* labels = font(1);
    // Without the label font the cleared screen and the buttons stay, just without text.
    if (labels == nullptr) {
        return;
    }
    Sprite::drawString(labels, g, Game::getText(kQuestionText), kGameWidth / 2, kQuestionY,
                       Graphics::HCENTER | Graphics::VCENTER);
    labels = font(1);
    Sprite::drawString(labels, g, Game::getText(TEXT_ON), kGameWidth / 2, kUpperLabelY,
                       Graphics::HCENTER | Graphics::VCENTER);
    labels = font(1);
    Sprite::drawString(labels, g, Game::getText(TEXT_OFF), kGameWidth / 2, kLowerLabelY,
                       Graphics::HCENTER | Graphics::VCENTER);
}

}  // namespace

void Game::soundQuestionState(int32_t, int32_t message) {
    switch (message) {
        case MSG_ACTIVATE: activate(); break;
        case MSG_UPDATE: update(); break;
        case MSG_PAINT: paintQuestion(); break;
        default: break;
    }
}
