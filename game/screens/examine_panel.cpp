// The examine panel: a reel of the held items next to the cursor, turned by the stylus or the keys,
// from which the player picks the item that fits the selected hotspot. A choice is judged 16 frames
// after it was confirmed: the right item runs the hotspot's script, a wrong one says so in a dialog.
//
// The reel lists Game::examineItems (word offsets of held object records); item indexes wrap around
// the list. With no held item the reel shows empty rows and nothing can be chosen.
#include <algorithm>
#include <cstdlib>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
#include "game/events.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/screens.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "game/world/camera.h"

namespace {

using lcdui::Graphics;
using world::HotspotWord;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

constexpr int32_t kOpenSound = 122;
constexpr int32_t kExamineHint = 0x421;
constexpr int32_t kExamineIcon = 8;
constexpr int32_t kChosenIcon = 7;

// The layout: rows of 54 pixels, at most 5, the panel placed beside the cursor inside the scene band.
constexpr int32_t kReelRowHeight = 54;
constexpr int32_t kMaximumRows = 5;
// Added to the rows to get the panel's height: five rows make 5 * 54 + 45 = 315 pixels, one row
// makes 99.
constexpr int32_t kPanelFrame = 45;
constexpr int32_t kPanelRightGap = 11;
constexpr int32_t kPanelLeftGap = 65;
constexpr int32_t kPanelReach = 128;
constexpr int32_t kSceneFoot = 388;
constexpr int32_t kReelListTop = 27;
constexpr int32_t kListWidth = 58;
// Ends the list's touch area at rows * 54 + 18 from the panel's top, exactly where the lower
// arrow's area begins.
constexpr int32_t kListTrim = 9;
constexpr int32_t kArrowHeight = 27;
// The upper arrow's area starts 27 pixels above the panel and so reaches 18 pixels into it, short
// of the list area that starts at 27.
constexpr int32_t kUpperArrowHeight = 45;
constexpr int32_t kReelTop = 23;
constexpr int32_t kReelWidth = 53;
constexpr int32_t kItemInset = 4;
constexpr int32_t kHintInset = 14;
// The frame's y for row 2, counted from the panel's top: that row starts at 23 + 2 * 54 = 131, and
// the frame's position lies 16 pixels below that.
constexpr int32_t kFrameRowBase = 147;

constexpr int32_t kTurnTicks = 11;
// Must stay above kTurnTicks: a turn under way when the choice is confirmed goes on running, and
// it has to reach selectExamineItem before judgeChoice reads examineSelected.
constexpr int32_t kConfirmDelay = 16;
constexpr int32_t kFirstWrongText = 10250;
constexpr int32_t kWrongTexts = 10251;
constexpr int32_t kWrongTextCount = 4;

// Object records: six words; word 1 the name, 2 the HUD label, 3 the description, 4 the item frame.
constexpr int32_t kRecordWords = 6;
constexpr int32_t WORD_NAME = 1;
constexpr int32_t WORD_LABEL = 2;
constexpr int32_t WORD_DESCRIPTION = 3;
constexpr int32_t WORD_FRAME = 4;

constexpr int32_t kItemSprite = 3;
constexpr int32_t kColumnSprite = 4;
constexpr int32_t kSlotFrame = 8;
constexpr int32_t kColumnTopFrame = 0;
constexpr int32_t kColumnRowFrame = 2;
constexpr int32_t kColumnFootFrame = 9;
constexpr int32_t kLowerArrowFrame = 13;
constexpr int32_t kUpperArrowFrame = 12;
constexpr int32_t kNamePanelWidth = 166;
constexpr int32_t kNamePanelHeight = 22;
constexpr int32_t kNameFlags = 2560;
constexpr int32_t kBlinkTicks = 12;
constexpr int32_t kBlinkOnTicks = 2;
// The frame over the selected row and the reel's arrow flashes (kColumnSprite's animations).
constexpr int32_t kRowsTop = 19;
constexpr int32_t kFrameRightX = 50;
constexpr int32_t kFrameLeftX = 3;
constexpr int32_t kFrameRightAnimation = 2;
constexpr int32_t kFrameLeftAnimation = 3;
constexpr int32_t kFlashX = 19;
constexpr int32_t kUpFlashY = 6;
constexpr int32_t kDownFlashY = 297;
constexpr int32_t kWaveRestart = -3;

// The stored count is limited to the array's length, so an index wrapped with it stays inside the
// array. A missing array counts as an empty list.
int32_t itemCount() {
    IntArray* items = references.examineItems;
    return items == nullptr ? 0 : std::clamp(statics.examineItemCount, 0, items->length);
}

// An item index wrapped into the list: one count added or taken away, then clamped.
int32_t wrapItem(int32_t index) {
    // With five items, index 6 becomes 1 and -1 becomes 4. One count is enough for the reel, whose
    // rows reach at most three items past the selected one when there are five or more. An empty
    // list gives high = -1; the max below then keeps the clamp's bounds in order and the result is
    // 0.
    const int32_t high = itemCount() - 1;
    if (index < 0) {
        index += high + 1;
    } else if (index > high) {
        index -= high + 1;
    }
    return std::clamp(index, 0, std::max(high, 0));
}

// A word of the held item's object record; the fallback when there is no such item.
int32_t itemWord(int32_t index, int32_t word, int32_t fallback) {
    if (itemCount() == 0) {
        return fallback;
    }
    // The list entry is already a word offset into objectRecords, so the word number is simply
    // added: entry 12 and word 4 read word 16.
    const int32_t offset = (*references.examineItems)[wrapItem(index)];
    return screens::shortAt(references.objectRecords, offset + word, fallback);
}

// examinePanelX holds both coordinates, x in element 0 and y in element 1. examineFrameX is laid
// out the same way.
int32_t panelX() { return statics.examinePanelX[0]; }
int32_t panelY() { return statics.examinePanelX[1]; }
int32_t panelHeight() { return statics.examineRows * kReelRowHeight + kPanelFrame; }

// Gives null when the sprite is absent; the paint methods test for that before they draw.
Sprite* uiSprite(int32_t index) {
    ObjectArray* sprites = references.uiSprites;
    return has(sprites, index) ? static_cast<Sprite*>((*sprites)[index]) : nullptr;
}

void endHintInstance() {
    Game::endSpriteInstance(statics.examineHintInstance);
    statics.examineHintInstance = -1;
}

// The camera point on the screen.
int32_t cameraScreenX() { return statics.viewX + (statics.viewWidth >> 1) + statics.cameraX - statics.viewCentreX; }
int32_t cameraScreenY() { return statics.viewY + (statics.viewHeight >> 1) + statics.cameraY - statics.viewCentreY; }

// Sets the row count, the scroll limits and the panel's place, which the painting, the touch areas
// and the frame all read. It has to run before placeExamineFrame.
void layOut() {
    // At least one row is kept for an empty list, so the panel still has a body.
    const int32_t rows = std::clamp(statics.examineItemCount, 1, kMaximumRows);
    statics.examineRows = rows;
    // For 1, 2, 3, 4 and 5 rows the offset is -2, -1, -1, 0, 0 and the limit -2, -2, -1, -1, 0.
    // The unscrolled frame sits on row 2 + offset, that is 0, 1, 1, 2, 2. The two differ for even
    // counts, where the frame has one row more above it than below.
    statics.examineRowOffset = -((kMaximumRows - rows) / 2);
    statics.examineRowLimit = -((kMaximumRows + 1 - rows) / 2);
    const int32_t height = panelHeight();
    const int32_t sx = cameraScreenX();
    const int32_t sy = cameraScreenY();
    // The panel goes to the right of the camera point unless fewer than 128 pixels or so remain
    // there; then it goes to the left.
    const int32_t x = sx + kPanelReach < kGameWidth ? sx + kPanelRightGap : sx - kPanelLeftGap;
    statics.examineOnRight = x > kGameWidth / 2 ? 1 : 0;
    statics.examinePanelX[0] = x;
    // Centres the panel on the camera point, then holds it in the band. The clamp needs
    // kSceneBandY to be no greater than kSceneFoot - height, which is 388 - 315 = 73 for five
    // rows.
    statics.examinePanelX[1] = std::clamp(sy - height / 2, kSceneBandY, kSceneFoot - height);
}

void onEnter() {
    SoundServer::playSound(kOpenSound);
    Game::setStateLayer(GUI_LAYER_EXAMINE_PANEL);
    Game::setElementFlags(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, TextBoxFlags::MARQUEE, TextBoxFlags::HORIZONTAL);
    Game::setInteractionMode(kExamineHint);
    layOut();
    // Equal target and selection mean that no turn is pending when the panel opens.
    statics.examineTarget = statics.examineSelected;
    statics.examineConfirmed = 0;
    statics.examineConfirmTicks = 0;
    // Reads the side, position and row offset that layOut has just stored.
    Game::placeExamineFrame();
    Game::hideRightBarButton();
    (*references.guiRedrawMode)[GUI_LAYER_BAR] |= GUI_REDRAW_FULL;
}

void onActivate() {
    Game::showCursor();
    Game::setLayer12Pair(world::word(world::hotspotAt(statics.selectedActor), HotspotWord::barText), kTitleIcon);
    screens::setSceneBar(TEXT_SCENE_BAR, BAR_ICON_IDLE);
    statics.savedBarText = -1;  // the bar shows the panel's own text now
    Game::setBarIcon(kExamineIcon);
    Game::showElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
    // selectExamineItem would cut short a turn under way. In that case the turn's last tick in
    // onUpdate calls it and so brings up the item's text.
    if (statics.examineTurning == 0) {
        Game::selectExamineItem(statics.examineSelected);
    }
    Game::setSpriteInstanceVisible(statics.examineFrameInstance, true);
    Game::hideCursor();
    (*references.guiRedrawMode)[GUI_LAYER_BAR] |= GUI_REDRAW_FULL;
}

// Steps of a turn: 2, 4, 6, 8, 10, 8, 6, 4, 2 and 1 pixels.
int32_t turnStep(int32_t tick) {
    // Integer arithmetic: tick 1 gives 27648 / 50 = 552 and 552 / 256 = 2, tick 5 gives 2764 / 256
    // = 10, and tick 10 would give 0 but for the max. The ten steps add up to 51 pixels; the last
    // 3 of the row's 54 are covered when tick 11 selects the target.
    return std::max(1, ((5 - std::abs(5 - tick)) * 27648 / 50) / 256);
}

// Compares the framed item with the one the hotspot expects, both as item frame numbers. onUpdate
// calls this once per confirmation, as the tick count equals kConfirmDelay in a single update.
void judgeChoice() {
    Game::setBarIcon(kChosenIcon);
    // The framed item is the selection plus the scroll, because moving the frame within the rows
    // leaves examineSelected alone.
    const int32_t chosen = itemWord(statics.examineScroll + statics.examineSelected, WORD_FRAME, -1);
    const bool right = chosen == Game::getSelectedHotspotItem();
    Game::countItemChoice(right);
    if (right) {
        if (statics.selectedActor != -1) {
            Game::runScript(world::word(world::hotspotAt(statics.selectedActor), HotspotWord::script));
        }
        // onUpdate takes this event as a request to close the panel. The confirmation stays set
        // meanwhile, so the reel remains locked.
        Game::postEvent(EVENT_PROCEED | EVENT_ONCE);
        statics.examineWrongCount = 0;
        return;
    }
    // Unlocks the reel for another try and restarts the delay from zero.
    statics.examineConfirmed = 0;
    statics.examineConfirmTicks = 0;
    // The first wrong choice shows text 10250, later ones a text from 10251 to 10254 picked by the
    // clock: at tick 7 it is 10251 + 7 % 4 = 10254.
    const int32_t text = statics.examineWrongCount == 0
                             ? kFirstWrongText
                             : kWrongTexts + statics.gameTick % kWrongTextCount;
    statics.examineWrongCount += 1;
    Game::openDialogBox(text, 0, -1, 0);
}

// Finishes the movement begun in the previous update before it reads the input, so that rows are
// worked out from a settled scroll and frame. Leaving comes before confirming, so an update that
// closes the panel takes no new choice.
void onUpdate() {
    // Uses the target, not the selection, so the label changes as soon as a turn starts, while the
    // name painted beside the frame waits for its end.
    Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL,
                          itemWord(statics.examineScroll + statics.examineTarget, WORD_LABEL, -1));
    statics.hudLabel = itemWord(statics.examineScroll + statics.examineTarget, WORD_LABEL, -1);

    if (const int32_t step = statics.examinePendingStep; step != 0) {
        // The bounds keep the frame on a visible row: five rows allow -2 to 2, four rows -2 to 1,
        // and a single row only 0.
        statics.examineScroll = std::clamp(statics.examineScroll + step, -2 - statics.examineRowOffset,
                                           statics.examineRowLimit + 2);
        // The second half of the move begun in stepExamineReel. A step of one row is 27 pixels
        // there and 27 here.
        statics.examineFrameX[1] += step * kReelRowHeight / 2;
        Game::setSpriteInstancePosition(statics.examineFrameInstance, statics.examineFrameX[0],
                                        statics.examineFrameX[1]);
        screens::showBarText(itemWord(statics.examineScroll + statics.examineTarget, WORD_DESCRIPTION, -1));
        statics.examinePendingStep = 0;
    }
    // Puts back the panel's own icon after judgeChoice has shown the chosen one.
    if (Game::removeEvent(EVENT_CURSOR_ANIMATION_ENDED)) {
        Game::setBarIcon(kExamineIcon);
    }
    // Counted before the input is read, so the update that confirms counts as 0 and the choice is
    // judged in the 16th update after it.
    if (statics.examineConfirmed != 0) {
        statics.examineConfirmTicks += 1;
    }
    // Both tests are needed: in a list of one item a step sets examineTurning although the target
    // is still the selected item, and there is nothing to turn to.
    if (statics.examineTarget != statics.examineSelected && statics.examineTurning != 0) {
        statics.examineTurnTick += 1;
        if (statics.examineTurnTick < kTurnTicks) {
            statics.examineTurnOffset += turnStep(statics.examineTurnTick);
        } else {
            Game::selectExamineItem(statics.examineTarget);
        }
    }

    const int32_t x = panelX();
    const int32_t y = panelY();
    const int32_t listHeight = statics.examineRows * kReelRowHeight - kListTrim;
    if (Game::isPointerInArea(x, y + kReelListTop, kListWidth, listHeight)) {
        // The row under the pointer minus the row of the frame gives the step. With five rows and
        // no scroll the frame is on row 2, so a pointer on row 4 asks for 2 and one on row 2 for
        // 0.
        const int32_t row = (Game::pointerGameY() - y - kReelListTop) / kReelRowHeight;
        Game::stepExamineReel(row - statics.examineScroll - statics.examineRowOffset - 2);
        statics.examineDragActive = 1;
    } else if (Game::isKeyPressed(KEYS_DOWN) ||
               Game::isAreaTapped(x, y + panelHeight() - kArrowHeight, kListWidth, kArrowHeight)) {
        Game::stepExamineReel(1);
    } else if (Game::isKeyPressed(KEYS_UP) ||
               Game::isAreaTapped(x, y - kArrowHeight, kListWidth, kUpperArrowHeight)) {
        Game::stepExamineReel(-1);
    }
    if (Game::isKeyPressed(KEY_RIGHT_SOFTKEY) ||
        Game::isAreaTapped(kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight) ||
        Game::removeEvent(EVENT_PROCEED)) {
        Game::popState();
        return;
    }
    screens::updateOkButtonLook();
    // A tap on the list confirms only once the pointer has been on it since the last confirmation;
    // the arrows' areas are no part of this.
    const bool confirm =
        Game::isKeyPressed(KEYS_CONFIRM) ||
        (statics.leftSoftkey != 0 &&
         Game::isAreaTapped(kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight)) ||
        Game::isAreaTapped(screens::kOkButtonX, screens::kOkButtonY, screens::kOkButtonWidth,
                           screens::kOkButtonHeight) ||
        (statics.examineDragActive != 0 && Game::isAreaTapped(x, y + kReelListTop, kListWidth, listHeight));
    // Without a held item there is nothing to choose.
    if (confirm && itemCount() > 0) {
        // Confirming again during the delay changes nothing, since the tick count is not restarted
        // here.
        statics.examineConfirmed = 1;
        statics.examineDragActive = 0;
    }
    if (statics.examineConfirmed != 0 && statics.examineConfirmTicks == kConfirmDelay) {
        judgeChoice();
    }
}

// Palette 2 marks the expected item for 2 ticks in every 12 while the game flag is set, and the
// framed row once the choice is confirmed. Otherwise the framed row takes palette 0 and the other
// rows 1.
int32_t rowPalette(int32_t item, int32_t row, int32_t frameRow) {
    if ((statics.gameFlags & GAME_FLAG_EXPECTED_ITEM) != 0 && item == Game::getSelectedHotspotItem() &&
        statics.gameTick % kBlinkTicks < kBlinkOnTicks) {
        return 2;
    }
    if (row == frameRow) {
        return statics.examineConfirmed != 0 ? 2 : 0;
    }
    return 1;
}

// Draws the slots and items under a clip that covers just the rows, so a row sliding past the top
// or foot is cut off there.
void paintReel(Graphics* g) {
    const int32_t x = panelX();
    const int32_t y = panelY();
    const int32_t rows = statics.examineRows;
    Graphics::setClip(g, x, y + kReelTop, kReelWidth, rows * kReelRowHeight);
    Sprite* items = uiSprite(kItemSprite);
    if (items == nullptr || itemCount() == 0) {
        return;
    }
    const bool turning = statics.examineTurning != 0 && statics.examineTarget != statics.examineSelected;
    // The item of the top row, chosen so that the framed row shows examineSelected +
    // examineScroll. With five rows and item 3 selected, the rows show items 1 to 5, wrapped into
    // the list.
    const int32_t first = statics.examineSelected - statics.examineRowOffset - 2;
    const int32_t shift = !turning ? 0
                          : wrapItem(statics.examineSelected + 1) == statics.examineTarget
                              ? statics.examineTurnOffset - kReelRowHeight
                              : -statics.examineTurnOffset;
    const int32_t frameRow = 2 + statics.examineRowOffset + statics.examineScroll;
    const int32_t expected = Game::getSelectedHotspotItem();
    // The shift during a turn lies between -54 and 0, so one more row is needed to fill the gap at
    // the foot.
    for (int32_t row = 0; row < rows + (turning ? 1 : 0); ++row) {
        const int32_t rowY = y + kReelTop + row * kReelRowHeight + shift;
        const int32_t item = itemWord(first + row, WORD_FRAME, -1);
        Sprite::setCurrentPalette(items, rowPalette(item, row, frameRow));
        Sprite::paintFrame(items, g, kSlotFrame, x + kItemInset, rowY, 0, 0, 0);
        // The slot is drawn even if no item frame could be read.
        if (item >= 0) {
            Sprite::paintFrame(items, g, item, x + kItemInset, rowY, 0, 0, 0);
        }
        if (item == expected && statics.examineHintInstance != -1) {
            // With five items the top row and the extra row of a turn show the same item. Ending
            // the hint here sets its instance to -1, so the later row does not move it.
            if (turning && row == 0) {
                endHintInstance();
            } else {
                Game::setSpriteInstancePosition(statics.examineHintInstance, x + kHintInset, rowY + kHintInset);
            }
        }
    }
}

// Painted after the reel, so its frames lie over the items. The clip is widened here from the rows
// to the whole height of the panel.
void paintColumn(Graphics* g) {
    const int32_t x = panelX();
    const int32_t y = panelY();
    const int32_t rows = statics.examineRows;
    Graphics::setClip(g, x, y, kReelWidth, panelHeight());
    Sprite* column = uiSprite(kColumnSprite);
    if (column == nullptr) {
        return;
    }
    Sprite::paintFrame(column, g, kColumnTopFrame, x, y, 0, 0, 0);
    for (int32_t row = 0; row < rows; ++row) {
        Sprite::paintFrame(column, g, kColumnRowFrame, x, y + kReelTop + kReelRowHeight * row, 0, 0, 0);
    }
    Sprite::paintFrame(column, g, kColumnFootFrame, x, y + rows * kReelRowHeight + kReelTop, 0, 0, 0);
    // The arrow lights up while the pointer is on the area that onUpdate tests for a tap.
    if (Game::isPointerInArea(x, y + panelHeight() - kArrowHeight, kListWidth, kArrowHeight)) {
        Sprite::paintFrame(column, g, kLowerArrowFrame, x + 19, y + rows * kReelRowHeight + 27, 0, 0, 0);
    }
    if (Game::isPointerInArea(x, y - kArrowHeight, kListWidth, kUpperArrowHeight)) {
        Sprite::paintFrame(column, g, kUpperArrowFrame, x + 20, y + 4, 0, 0, 0);
    }
}

// The level below is painted first, as the panel covers just a part of the screen.
void onPaint(int32_t level) {
    drawing::setDirty(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL);
    Game::paintLevelBelow(level, kRedrawEverything);
    Graphics* g = references.drawGraphics;
    if (g == nullptr) {
        return;
    }
    paintReel(g);
    paintColumn(g);
    // The item's name beside the frame; none while the in-game menu holds the screen still.
    if (statics.raisedMenu == 0 && itemCount() > 0) {
        // The name goes on the side away from the screen's edge. On the left it ends 10 pixels
        // before the panel: 176 - 166.
        const int32_t x = statics.examineOnRight != 0 ? panelX() - 176 : panelX() + 63;
        const int32_t y = panelY() + (statics.examineScroll + statics.examineRowOffset) * kReelRowHeight + kFrameRowBase;
        // paintColumn left the clip on the panel, and the name lies outside it.
        Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
        // A dark panel rimmed in light grey, as under every other label drawn with these flags (the
        // tooltip, a picked place's label), so that the name reads in the same ink as in its popup.
        Game::drawRoundPanel(x, y, kNamePanelWidth, kNamePanelHeight, -1, -1, 255, false, false, kPanelFill,
                             kPanelBorder);
        Game::drawTextById(itemWord(statics.examineScroll + statics.examineSelected, WORD_NAME, -1), x, y,
                           kNamePanelWidth, kNamePanelHeight, kNameFlags);
    }
}

// Undoes what onEnter and onActivate set up: the frame, the label's flags, the interaction mode
// and the bar's centre frame.
void onExit() {
    Game::endSpriteInstance(statics.examineFrameInstance);
    statics.examineFrameInstance = -1;
    Game::setElementFlags(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, TextBoxFlags::CENTRE, TextBoxFlags::HORIZONTAL);
    Game::restoreInteractionMode();
    Game::clearElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME, GUI_BLINK);
    ShortArray* layers = references.blinkListLayers;
    ShortArray* elements = references.blinkListElements;
    // Frees the first blink list entry for the bar's centre frame. Layer and element are matched
    // as a pair, because either number alone may belong to another entry.
    for (int32_t i = 0; i < kBlinkListSize && has(layers, i) && has(elements, i); ++i) {
        if ((*layers)[i] == GUI_LAYER_BAR && (*elements)[i] == GUI_BAR_CENTRE_FRAME) {
            (*layers)[i] = -1;
            (*elements)[i] = -1;
            break;
        }
    }
    // placeExamineFrame puts the frame on its unscrolled row, so the scroll must be back at 0 by
    // the next opening. examineSelected is kept.
    statics.examineScroll = 0;
}

}  // namespace

void Game::examinePanelState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: onEnter(); break;
        case MSG_ACTIVATE: onActivate(); break;
        case MSG_UPDATE: onUpdate(); break;
        case MSG_PAINT: onPaint(level); break;
        case MSG_DEACTIVATE:
            // The frame is just hidden, as onActivate shows the same instance again; the hint is
            // ended for good.
            setSpriteInstanceVisible(statics.examineFrameInstance, false);
            endHintInstance();
            break;
        case MSG_EXIT: onExit(); break;
        default: break;
    }
}

// Ends any turn and makes the item the selected one. The scroll is left as it is, so the
// description shown is that of the framed item, which may be a few rows away from index.
void Game::selectExamineItem(int32_t index) {
    statics.examineSelected = index;
    statics.examineTarget = index;
    statics.examineTurning = 0;
    statics.examineTurnOffset = 0;
    setSpriteInstanceVisible(statics.examineFrameInstance, true);
    endHintInstance();
    screens::showBarText(itemWord(statics.examineScroll + statics.examineTarget, WORD_DESCRIPTION, -1));
}

// A right choice raises both counters, a wrong one just the first. Each is tested separately, so
// an array too short for one of them is not written past its end.
void Game::countItemChoice(bool right) {
    ShortArray* counts = references.statistics;
    if (has(counts, STAT_ITEM_CHOICES)) {
        (*counts)[STAT_ITEM_CHOICES] = static_cast<int16_t>((*counts)[STAT_ITEM_CHOICES] + 1);
    }
    if (right && has(counts, STAT_RIGHT_ITEMS)) {
        (*counts)[STAT_RIGHT_ITEMS] = static_cast<int16_t>((*counts)[STAT_RIGHT_ITEMS] + 1);
    }
}

// Gives the item frame the hotspot expects, or -1 if no hotspot is selected, it has no script or
// it names no object record.
int32_t Game::getSelectedHotspotItem() {
    if (statics.selectedActor == -1) {
        return -1;
    }
    CActor* hotspot = world::hotspotAt(statics.selectedActor);
    if (world::word(hotspot, HotspotWord::script) == world::kNoWord) {
        return -1;
    }
    const int32_t record = world::word(hotspot, HotspotWord::objectRecord);
    // The hotspot stores a record number, unlike the held items list with its word offsets, hence
    // the multiplication: record 3 has its item frame at word 3 * 6 + 4 = 22.
    return record < 0 ? -1 : screens::shortAt(references.objectRecords, record * kRecordWords + WORD_FRAME, -1);
}

void Game::shadeRect(int32_t colour, int32_t x, int32_t y, int32_t width, int32_t height, int32_t step) {
    drawStripes(colour, x, y, width, height, step, statics.references.drawGraphics);
}

// Any earlier frame instance is ended and released first, so that its slot is not left behind when
// the field is overwritten.
void Game::placeExamineFrame() {
    if (statics.examineFrameInstance != -1) {
        endSpriteInstance(statics.examineFrameInstance);
        releaseHeldSpriteInstance(statics.examineFrameInstance);
        statics.examineFrameInstance = -1;
    }
    const bool right = statics.examineOnRight != 0;
    statics.examineFrameX[0] = statics.examinePanelX[0] + (right ? kFrameRightX : kFrameLeftX);
    statics.examineFrameX[1] = statics.examinePanelX[1] + statics.examineRowOffset * kReelRowHeight + kFrameRowBase;
    const int32_t slot =
        newSpriteInstance(uiSprite(kColumnSprite), 0, statics.examineFrameX[0], statics.examineFrameX[1],
                          right ? kFrameRightAnimation : kFrameLeftAnimation, 0, END_LOOP, false, false, -1, -1, 0, 0);
    statics.examineFrameInstance = static_cast<int16_t>(slot);
    // A negative slot means that no instance was made, so there is nothing to clip.
    if (slot >= 0) {
        setSpriteInstanceClip(slot, CLIP_SCENE_BAND);
    }
}

// Moves the frame by n rows if it stays within the visible rows; otherwise the frame stays put and
// the reel turns beneath it. Either way onUpdate completes the movement.
void Game::stepExamineReel(int32_t n) {
    // A confirmed choice locks the reel until it is judged, so the item judged is the one the
    // player confirmed.
    if (statics.examineConfirmed != 0) {
        return;
    }
    const int32_t panelX = statics.examinePanelX[0];
    const int32_t panelY = statics.examinePanelX[1];
    const int32_t movedY = statics.examineFrameX[1] + kReelRowHeight * n;
    // On row r the frame is at panelY + 39 + 54 * r. With five rows the limits are 19 and 289,
    // which admit rows 0 (39) to 4 (255) and turn away -1 (-15) and 5 (309).
    if (panelY + kRowsTop < movedY && movedY < panelY + statics.examineRows * kReelRowHeight + kRowsTop) {
        // Half the step now; the panel's next update moves the other half.
        statics.examineTurning = 0;
        statics.examineFrameX[1] += kReelRowHeight * n / 2;
        statics.examinePendingStep = n;
        setSpriteInstancePosition(statics.examineFrameInstance, statics.examineFrameX[0], statics.examineFrameX[1]);
    } else {
        statics.examinePendingStep = 0;
        statics.examineTarget = wrapInt(statics.examineSelected + n, 0, statics.examineItemCount - 1);
        statics.examineTurning = 1;
    }
    statics.waveCounter = kWaveRestart;
    statics.examineTurnTick = 0;
    statics.examineTurnOffset = 0;
    if (statics.examineTarget != statics.examineSelected && statics.examineTurning != 0) {
        // With two items a step either way leads to the same target and counts as forward.
        const bool forward =
            statics.examineTarget == wrapInt(statics.examineSelected + 1, 0, statics.examineItemCount - 1);
        // The limit and the offset add up to rows - 5, so the lower flash follows the panel's
        // foot: 297 for five rows, 297 - 2 * 54 = 189 for three.
        const int32_t y = forward ? panelY + (statics.examineRowLimit + statics.examineRowOffset) * kReelRowHeight +
                                        kDownFlashY
                                  : panelY + kUpFlashY;
        newSpriteInstance(uiSprite(kColumnSprite), 0, panelX + kFlashX, y, forward ? 1 : 0, 0, END_CHAIN, false,
                          false, -1, -1, 0, 0);
        setSpriteInstanceClip(statics.examineFrameInstance, CLIP_SCENE_BAND);
    }
}
