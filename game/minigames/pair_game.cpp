// The pair game (state 17, sub-location 8): a board of face-down cards, turned two at a time to find
// pairs against the timer. A card is object actor i of the scene slot, with hotspot i at the same
// place; its symbol is its palette.
#include <algorithm>
#include <array>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/events.h"
#include "game/game.h"
#include "game/input.h"
#include "game/minigames/minigames.h"
#include "game/screens/popup_menu.h"
#include "game/script/actions.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"

using namespace minigames;

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// Cards: 44 x 44 in cells 54 pixels apart; at most six symbols on a board.
constexpr int32_t kCardSize = 44;
// The card size plus a gap of 10, the same 10 that dealCards adds back when it centres the board.
constexpr int32_t kCellPitch = 54;
constexpr int32_t kMaximumSymbols = 6;
constexpr int32_t kMinimumAcross = 3;
constexpr int32_t kMaximumAcross = 6;
constexpr int32_t kMinimumDown = 3;
constexpr int32_t kMaximumDown = 4;
// Object actors past this index are not cards.
constexpr int32_t kLastCardIndex = 72;
// The flags that size the board: entries 7 .. count - 7 of flag table 1, out of 28.
constexpr int32_t kBoardFlagTable = 1;
constexpr int32_t kFirstBoardFlag = 7;
constexpr int32_t kBoardFlagScale = 28;
// A board of 4 x 3 has six pairs and so starts from 120000 ms.
constexpr int32_t kMillisecondsPerPair = 20000;
constexpr int32_t kTimerBarWidth = 300;

// A card's animations (ActorWord::animation) and animation modes (ObjectWord::animationMode).
constexpr int32_t CARD_TURNED_BACK = 0;
constexpr int32_t CARD_TURNING = 1;
constexpr int32_t CARD_MATCHED = 2;
constexpr int32_t CARD_FACE_DOWN = 3;
constexpr int32_t MODE_DEALT = 2;
constexpr int32_t MODE_MATCHED = 4;
constexpr int32_t MODE_TURNED_BACK = 8;
constexpr int32_t STATE_SHOWN = 6;
constexpr int32_t STATE_HOTSPOT_OFF = 4;

constexpr int32_t SOUND_PAIR = 121;
constexpr int32_t TEXT_WON = 0x1B04;
constexpr int32_t TEXT_TIME_UP = 0x1B03;
constexpr int32_t RESULT_WON = 0x208;
constexpr int32_t PICK_LAYER_BOARD = 4;
constexpr int32_t PICK_LAYER_DONE = 6;

// The screen: the timer bar, the scene band, the found-pairs strip and its sprites. The timer's
// strip is drawn this far below its layer's place: across the top bar, under the bar's title.
constexpr int32_t kTimerDrop = 27;
constexpr int32_t kStripActor = 75;
constexpr int32_t kSymbolActor = 76;
// The timer's strip is 24 high and drawn 27 down, so it ends at 51, where this one begins.
constexpr int32_t kStripY = 51;
constexpr int32_t kStripHeight = 37;
constexpr int32_t kSlotY = 60;
constexpr int32_t kSlotPitch = 25;
constexpr int32_t FRAME_FREE_SLOT = 11;
constexpr int32_t FRAME_FOUND_SLOT = 12;
constexpr int32_t TEXT_BOARD_TITLE = 0x1E09;
constexpr int32_t TRACE_LEAVE_BOARD = 127;
constexpr int32_t TRACE_SELECT = 128;
constexpr int32_t TRACE_CARD_TAPPED = 129;

int32_t clamp(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(value, high)); }

ObjectArray* cards() { return slotTable(references.objectActors); }

void fullRedraw(int32_t layer) {
    if (IntArray* modes = references.guiRedrawMode; modes != nullptr) {
        (*modes)[layer] |= GUI_REDRAW_FULL;
    }
}

// Step and timer go back to zero with the animation, because turnWrongPairsDown reads animStep to
// tell when a turn has finished. setWord accepts a missing card, but the direct field writes need
// the check.
void setAnimation(CActor* card, int32_t animation, int32_t mode) {
    setWord(card, ActorWord::animation, animation);
    setWord(card, ObjectWord::animationMode, mode);
    if (card != nullptr) {
        card->animStep = 0;
        card->animTimer = 0;
    }
}

// The share in percent, 0 where there is nothing to share.
int32_t percent(int32_t part, int32_t whole) { return whole != 0 ? part * 100 / whole : 0; }

// The corner {x, y} of a cell in screen coordinates, or null past the grid's edge or where an
// allocation failed. Row and column must not be negative.
IntArray* cardCell(int32_t row, int32_t column) {
    ObjectArray* rows = references.cardPositions;
    auto* columns = rows != nullptr && row < rows->length ? static_cast<ObjectArray*>((*rows)[row]) : nullptr;
    return columns != nullptr && column < columns->length ? static_cast<IntArray*>((*columns)[column]) : nullptr;
}

ObjectArray* newCardPositions(int32_t down, int32_t across) {
    ObjectArray* rows = newObjectArray(0, down);
    for (int32_t r = 0; rows != nullptr && r < down; ++r) {
        ObjectArray* columns = newObjectArray(0, across);
        (*rows)[r] = columns;
        for (int32_t c = 0; columns != nullptr && c < across; ++c) {
            IntArray* corner = newIntArray(2);
            (*columns)[c] = corner;
        }
    }
    return rows;
}

// stepMinigameTimer returns false once the time is used up. The loss is then announced and the
// phase moves to PHASE_LOST, whose branch in updateBoard no longer calls this, so the message
// opens once.
void timerStep() {
    if (!Game::stepMinigameTimer() && statics.timeUpHandled == 0) {
        SoundServer::playSound(SOUND_MINIGAME_LOST, 1);
        Game::openMenu(TEXT_TIME_UP, -1, kNotificationIcon, -1);
        statics.minigamePhase = PHASE_LOST;
    } else {
        fullRedraw(GUI_LAYER_OVERLAY);
        fullRedraw(GUI_LAYER_TIMER);
    }
}

// Taps and presses on the cards: a tap acts on its card and is used up, a press selects one.
void boardInput() {
    // dealCards makes this grid, so before the first deal there is nothing to hit.
    if (references.cardPositions == nullptr) {
        return;
    }
    // A quick way out when the pointer is nowhere in the scene band. The tap is tested with false
    // as the last argument because the same tap is tested again for the cards below.
    if (!Game::isPointerInArea(0, 64, 800, 324) && !Game::isAreaTapped(0, 64, 800, 324, false)) {
        return;
    }
    const int32_t across = statics.boardWidth;
    const int32_t count = across * statics.boardHeight;
    // The number i stands for the cell, the card actor and the hotspot alike: on a board 4 across,
    // 6 is row 1, column 2. Testing across first keeps the division from a zero width.
    for (int32_t i = 0; across > 0 && i < count; ++i) {
        IntArray* corner = cardCell(i / across, i % across);
        if (corner == nullptr) {
            continue;
        }
        const int32_t x = (*corner)[0];
        const int32_t y = (*corner)[1];
        // The action works on the actor in focus and not on i; this branch sets no focus itself,
        // the press branch below does.
        if (Game::isAreaTapped(x, y, kCardSize, kCardSize, false)) {
            Game::trace(TRACE_CARD_TAPPED);
            Game::doAction(ACTION_USE_FOCUSED_ACTOR, 0);
            // The pointer is cleared by hand, and -1, -1 lies outside the scene band, so the scene
            // input and hotspot picking later in this frame do not meet the tap again.
            statics.pointerState = POINTER_NONE;
            statics.pointerX = -1;
            statics.pointerY = -1;
            return;
        }
        if (Game::isPointerInArea(x, y, kCardSize, kCardSize)) {
            statics.selectedActor = i;
            Game::focusHotspot(i);
            return;
        }
    }
}

void updateBoard() {
    ShortArray* cursors = references.cursorInstances;
    // activateSubViewScene shows the cursor, but the board is played without it, so it is hidden
    // again whenever it turns up visible.
    if (cursors != nullptr && cursors->length > 0 && Game::isSpriteInstanceVisible((*cursors)[0])) {
        Game::setSpriteInstanceVisible((*cursors)[0], false);
    }
    if (Game::isKeyPressed(KEY_RIGHT_SOFTKEY) || Game::removeEvent(EVENT_RESULT) ||
        Game::isAreaTapped(kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight, true)) {
        Game::trace(TRACE_LEAVE_BOARD);
        // Before the first deal there is no game of this visit to score.
        if (statics.minigamePhase != PHASE_START) {
            // The result is counted before leaveSubView, which saves the progress. An empty board
            // counts as won; running out of time or leaving halfway counts as lost.
            Game::countPairResult(statics.cardsLeft < 1);
        }
        leaveSubView();
        return;
    }
    if (Game::isKeyPressed(KEY_SELECT | KEY_NUM5)) {
        Game::trace(TRACE_SELECT);
        Game::doAction(ACTION_USE_FOCUSED_ACTOR, 0);
    }
    boardInput();
    if (Game::removeEvent(EVENT_CURSOR_ANIMATION_ENDED)) {
        fullRedraw(GUI_LAYER_TIMER);
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, TEXT_BOARD_TITLE);
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT);
        statics.hudLabel = TEXT_BOARD_TITLE;
    }
    switch (statics.minigamePhase) {
        case PHASE_START:
            statics.minigameRunning = 1;
            Game::startPairGame();
            // The phase is set before timerStep, which may itself set PHASE_LOST; the other way
            // round, that loss would be overwritten. The next case keeps the same order.
            statics.minigamePhase = PHASE_DEALT;
            Game::resetMinigameTimer();
            timerStep();
            break;
        // This runs on the update after the deal, selects the first card and puts the background's
        // hint back before play goes on under the default case.
        case PHASE_DEALT: {
            statics.selectedActor = 0;
            statics.minigamePhase = PHASE_RUNNING;
            const int32_t hint = word(backgroundActor(), BackgroundWord::hint);
            statics.hintWord = keepHintFlags(hint);
            timerStep();
            break;
        }
        // The return skips scene input and scripts, so the board takes no further moves while the
        // phase stays lost.
        case PHASE_LOST:
            screens::openPopup(MENU_AFTER_LOSS);
            return;
        // The timer is no longer stepped after a win, but the shared input below still runs until
        // the player leaves.
        case PHASE_WON:
            break;
        default:
            timerStep();
            break;
    }
    Game::updateSceneInput();
    Game::updateHudButtons();
    Game::pickHotspot();
    Game::scriptTick();
}

// Wrong pairs whose turn-back animation has played go face down; one pair is counted off per frame.
void turnWrongPairsDown() {
    // pairMistakes is the number of wrong pairs still turning back: pairMatchStep adds to it and
    // this function takes away, so most frames end here without a scan.
    if (statics.currentLocation != LOCATION_PAIRS || statics.pairMistakes < 1) {
        return;
    }
    bool turned = false;
    ObjectArray* table = cards();
    for (int32_t i = 0; table != nullptr && i < table->length; ++i) {
        CActor* card = actorAt(table, i);
        if (card == nullptr) {
            continue;
        }
        if (card->index > kLastCardIndex) {
            // Stopping instead of skipping relies on the cards standing in front of the other
            // object actors in the table.
            break;
        }
        // With five steps the last is step 4. A card without a sprite gets 0 steps, so the test
        // below passes at once and the card does not stay stuck halfway.
        const int32_t steps = card->sprite != nullptr ? Sprite::getAnimStepCount(card->sprite, CARD_TURNED_BACK) : 0;
        if (word(card, ActorWord::state) != 0 && word(card, ActorWord::animation) == CARD_TURNED_BACK &&
            card->animStep >= steps - 1) {
            setAnimation(card, CARD_FACE_DOWN, MODE_DEALT);
            turned = true;
        }
    }
    // Both cards of a pair turn back together, so one flag for the whole scan subtracts one and
    // not two.
    if (turned) {
        statics.pairMistakes = static_cast<int8_t>(statics.pairMistakes - 1);
    }
}

// Null for a missing actor or a sprite number outside the level's sprites; drawFoundPairs then
// leaves that part out.
Sprite* actorSprite(int32_t index) {
    CActor* actor = levelActor(index);
    ObjectArray* sprites = references.levelSprites;
    if (actor == nullptr || sprites == nullptr || actor->spriteId < 0 || actor->spriteId >= sprites->length) {
        return nullptr;
    }
    return static_cast<Sprite*>((*sprites)[actor->spriteId]);
}

void drawFoundPairs() {
    IntArray* symbols = references.matchedSymbols;
    lcdui::Graphics* g = references.currentGraphics;
    if (symbols == nullptr || g == nullptr) {
        return;
    }
    lcdui::Graphics::setClip(g, 0, kStripY, 800, kStripHeight);
    if (Sprite* strip = actorSprite(kStripActor); strip != nullptr) {
        Sprite::paintFrame(strip, g, 0, 0, kStripY, 0, 0, 0);
    }
    Sprite* symbolSprite = actorSprite(kSymbolActor);
    const int32_t n = symbols->length;
    for (int32_t i = 0; symbolSprite != nullptr && i < n; ++i) {
        // 32 slots of 25 pixels fill the 800 pixel width, so half of the unused slots goes to the
        // left. Six pairs start at 26 * 25 / 2 = 325 and end at 475, which leaves 325 on the right
        // as well.
        const int32_t x = (((32 - n) * kSlotPitch) >> 1) + kSlotPitch * i;
        const int32_t symbol = (*symbols)[i];
        // dealCards fills the list with -1 and pairMatchStep replaces the entries from the left,
        // so free slots follow the found ones.
        if (symbol == -1) {
            Sprite::paintFrame(symbolSprite, g, FRAME_FREE_SLOT, x, kSlotY, 0, 0, 0);
        } else {
            // One sprite serves every slot, so its palette has to be switched before each found
            // symbol is painted.
            Sprite::setCurrentPalette(symbolSprite, symbol);
            Sprite::paintFrame(symbolSprite, g, FRAME_FOUND_SLOT, x, kSlotY, 0, 0, 0);
        }
    }
}

// The top bar's title box keeps to the rows above the timer's strip (from its own top down to the
// strip) while the HUD paints, so that the title and the strip never cover each other. The box is
// put back as it was, and nothing is marked changed: the title is drawn in the same place on
// every frame of the board.
void paintHudAboveTimer() {
    // Data without either element paints the HUD as it is (and is told of where the elements are set).
    ShortArray* overlay =
        drawing::elementCount(GUI_LAYER_OVERLAY) > GUI_OVERLAY_LABEL ? drawing::guiLayer(GUI_LAYER_OVERLAY) : nullptr;
    ShortArray* timer =
        drawing::elementCount(GUI_LAYER_TIMER) > GUI_TIMER_FRAME ? drawing::guiLayer(GUI_LAYER_TIMER) : nullptr;
    // A layer is a flat array of fixed-size element records, so this is the position of the
    // label's height word.
    const int32_t at = GUI_OVERLAY_LABEL * GuiElement::SIZE + GuiElement::HEIGHT;
    const int16_t height = overlay != nullptr ? (*overlay)[at] : 0;
    const int32_t top = overlay != nullptr ? drawing::elementField(overlay, GUI_OVERLAY_LABEL, GuiElement::Y) : 0;
    const int32_t stripTop =
        timer != nullptr ? drawing::elementField(timer, GUI_TIMER_FRAME, GuiElement::Y) + kTimerDrop : 0;
    // Only a box that begins above the strip and reaches into it is cut. With its top at 4, a
    // height of 40 and the strip at 27, it is painted 23 high.
    const bool narrowed = overlay != nullptr && timer != nullptr && top < stripTop && top + height > stripTop;
    if (narrowed) {
        (*overlay)[at] = static_cast<int16_t>(stripTop - top);
    }
    drawing::paintHud();
    if (narrowed) {
        (*overlay)[at] = height;
    }
}

void paintBoard() {
    paintHudAboveTimer();
    Game::redrawGuiLayer(GUI_LAYER_TIMER, 0, kTimerDrop);
    // This runs before the actors are painted, so a card whose turn has ended already shows face
    // down in this frame. It also means that painting changes game state.
    turnWrongPairsDown();
    Game::paintActors(statics.actorLayerMask, statics.paintLayer, true, 0);
    // The strip covers rows 51 to 87 and the scene starts at 64, so it is painted last to stay on
    // top of the actors.
    drawFoundPairs();
}

void activateBoard() {
    Game::resetTileScroll();
    // The shared set-up comes first because it may fill the scroll range from the scene's own
    // width; the board's fixed values below must replace that.
    activateSubViewScene();
    // The board is one screen wide.
    statics.viewWidth = 800;
    statics.sceneWidth = 800;
    statics.scrollLeft = 0;
    statics.scrollRight = 800;
    fullRedraw(GUI_LAYER_TIMER);
    startSubViewMusic();
}

}  // namespace

void Game::pairGameViewState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: {
            setElementRect(GUI_LAYER_TIMER, GUI_TIMER_FRAME, 0, 0, 800, 24);
            // The bar is 300 wide, like kTimerBarWidth, and stands centred: (800 - 300) / 2 = 250.
            setElementRect(GUI_LAYER_TIMER, GUI_TIMER_BAR, 250, 6, 300, 13);
            // The old location is kept before it is overwritten: leaveSubView builds its program
            // from it and MSG_EXIT puts it back.
            statics.previousLocation = statics.currentLocation;
            const int32_t location = states::readSceneParams(level).location;
            statics.currentLocation = location;
            buildSubLocationProgram(location, false);
            pushState(STATE_LOADING_PROGRAM);
            statics.minigameObject = statics.browserObject - kFirstCaseObject;
            statics.scrollLeft = 0;
            // -1 marks the range as unset for activateSubViewScene.
            statics.scrollRight = -1;
            statics.minigameRunning = 0;
            statics.selectedActor = -1;
            // The deal waits for the first update, since the location's loading program is only
            // being started here.
            statics.minigamePhase = PHASE_START;
            statics.showLayer12 = 1;
            break;
        }
        case MSG_ACTIVATE: activateBoard(); break;
        case MSG_UPDATE: updateBoard(); break;
        case MSG_PAINT: paintBoard(); break;
        case MSG_DEACTIVATE: statics.viewInitialised = 0; break;
        case MSG_EXIT:
            statics.currentLocation = statics.previousLocation;
            statics.scrollLeft = 0;
            statics.scrollRight = -1;
            statics.viewInitialised = 0;
            break;
        default: break;
    }
}

void Game::startPairGame() {
    // This clears every statistic numbered between the two names, so their numbering matters: one
    // inserted in between would be reset with each game. countPairResult clears the same range.
    for (int32_t i = STAT_PAIRS_FOUND; i <= STAT_TIME_FULL; ++i) {
        setStatistic(i, 0);
    }
    int32_t raised = 0;
    ObjectArray* tables = references.flagTables;
    auto* flags = tables != nullptr && kBoardFlagTable < tables->length
                      ? static_cast<ShortArray*>((*tables)[kBoardFlagTable])
                      : nullptr;
    const int32_t entries = flags != nullptr ? flags->length / 2 : 0;
    // The first seven entries and the last six are left out: of 42 entries, 7 to 35 are looked at.
    // A flag counts as raised when the low byte of its first word is not zero.
    for (int32_t entry = kFirstBoardFlag; entry <= entries - kFirstBoardFlag && entry < entries; ++entry) {
        if (((*flags)[entry * 2] & 0xFF) != 0) {
            raised += 1;
        }
    }
    // The size has to be settled first, as dealCards reads the width and height from the statics.
    sizeBoard(raised);
    dealCards();
    ShortArray* locations = references.locationTable;
    const int32_t mapState = LOCATION_PAIRS * kLocationRecordSize + LOCATION_MAP_STATE;
    // The two sections are saved only when the state really changes, so later games skip the
    // writing.
    if (locations != nullptr && mapState < locations->length && (*locations)[mapState] != 2) {
        (*locations)[mapState] = 2;
        writeSaveSection(5);
        writeSaveSection(6);
    }
    statics.previousPickLayer = statics.pickLayer;
    statics.pickLayer = PICK_LAYER_BOARD;
    statics.timeUpHandled = 0;
}

void Game::sizeBoard(int32_t n) {
    n = clamp(n, 0, kBoardFlagScale);
    // The division rounds down: 14 raised flags give 50 and 15 give 53, so the larger boards below
    // begin at 15.
    const int32_t share = n * 100 / kBoardFlagScale;
    const int32_t difficulty = statistic(STAT_GAME_MODE);
    int32_t across = statics.boardWidth;
    int32_t down = statics.boardHeight;
    switch (difficulty) {
        case 0:
            across = 4;
            down = 3;
            break;
        case 1:
            across = 4;
            down = share >= 51 ? 4 : 3;
            break;
        case 2:
            down = 4;
            across = share >= 51 ? 5 : 4;
            break;
        // Any other mode keeps the size already in the statics, which the clamps below bring into
        // range.
        default: break;
    }
    across = clamp(across, kMinimumAcross, kMaximumAcross);
    down = clamp(down, kMinimumDown, kMaximumDown);
    // Pairs need an even number of cells. Only 3 x 3 and 5 x 3 are odd within the limits, and they
    // become 4 x 3 and 6 x 3, so the clamp never undoes the added column.
    if ((across * down) % 2 != 0) {
        across = clamp(across + 1, kMinimumAcross, kMaximumAcross);
    }
    statics.boardWidth = static_cast<int8_t>(across);
    statics.boardHeight = static_cast<int8_t>(down);
    // The timer takes the tenth per difficulty off.
    startMinigameTimer(across * down / 2 * kMillisecondsPerPair, kTimerBarWidth);
    // The game counts as stopped until dealCards has finished and sets this again.
    statics.minigameRunning = 0;
}

void Game::dealCards() {
    const int32_t across = statics.boardWidth;
    const int32_t down = statics.boardHeight;
    const int32_t count = across * down;
    const int32_t pairs = count / 2;
    // The number of symbols that still have cards to deal; it shrinks as they run out.
    int32_t symbols = std::min(pairs, kMaximumSymbols);
    auto* random = newObject<java_util_Random>();
    if (random == nullptr) {
        return;
    }
    java_util_Random::_init_(random, java_lang_System::currentTimeMillis());
    // Rows of {symbol, cards of it still to deal}; a row dealt out takes the last row's place.
    std::array<std::array<int32_t, 2>, kMaximumSymbols> rows{};
    for (int32_t i = 0; symbols > 0 && i < pairs; ++i) {
        // Pairs go round the symbols from a start that depends on the tick. With 8 pairs, 6
        // symbols and a start at 4, symbols 4 and 5 get four cards and the others two. The counts
        // add up to the number of cells.
        const int32_t s = (statics.gameTick + i) % symbols;
        rows[s] = {s, rows[s][1] + 2};
    }
    ObjectArray* positions = newCardPositions(down, across);
    references.cardPositions = positions;
    // The last column needs no gap, hence the 10: four columns take 206 pixels and start at (800 -
    // 216 + 10) / 2 = 297. Downwards the 37 sets the board a little below the middle: three rows
    // in a view 324 high start at 99.
    const int32_t offsetX = static_cast<int16_t>((statics.viewWidth - across * kCellPitch + 10) / 2);
    const int32_t offsetY = static_cast<int16_t>((statics.viewHeight - down * kCellPitch + 37) / 2);
    ObjectArray* table = cards();
    for (int32_t j = 0; table != nullptr && j < table->length; ++j) {
        CActor* card = actorAt(table, j);
        if (card == nullptr) {
            continue;
        }
        if (card->index > kLastCardIndex) {
            break;
        }
        CActor* hotspot = actorAt(world::hotspotTable(), j);
        // The scene may hold more cards than the board needs. The surplus ones are switched off
        // together with their hotspots, so they can't be seen or picked from an earlier, larger
        // board.
        if (j >= count) {
            if (hotspot != nullptr) {
                setActorState2(hotspot->index, STATE_HOTSPOT_OFF, word(hotspot, ActorWord::id));
            }
            setActorState(card->index, 0, word(card, ActorWord::id));
            continue;
        }
        const int32_t x = j % across * kCellPitch + offsetX;
        const int32_t y = j / across * kCellPitch + offsetY;
        // Actors are placed relative to the scene, but input is tested on the screen, so the grid
        // adds the scene's top of 64. Card 5 of a 4 x 3 board is at 351, 153 in the scene and 351,
        // 217 here.
        if (IntArray* corner = cardCell(j / across, j % across); corner != nullptr) {
            (*corner)[0] = x;
            (*corner)[1] = y + 64;
        }
        if (symbols > 0) {
            // The remainder is taken before the absolute value, because the lowest 32-bit number
            // has no positive counterpart. With six symbols it gives -2 and so row 2.
            const int32_t k = std::abs(java_util_Random::next(random, 32) % symbols);
            setWord(card, ObjectWord::palette, rows[k][0]);
            rows[k][1] -= 1;
            // The rows in use stay packed at the front, so the next draw can again pick any number
            // below symbols.
            if (rows[k][1] == 0) {
                symbols -= 1;
                rows[k] = rows[symbols];
            }
        }
        setWord(hotspot, ActorWord::x, x);
        setWord(hotspot, ActorWord::y, y);
        setWord(card, ActorWord::x, x);
        setWord(card, ActorWord::y, y);
        setAnimation(card, CARD_FACE_DOWN, MODE_DEALT);
        if (hotspot != nullptr) {
            setActorState2(hotspot->index, STATE_SHOWN, word(hotspot, ActorWord::id));
        }
        setActorState(card->index, STATE_SHOWN, word(card, ActorWord::id));
    }
    // -1 means that no card is waiting for its partner.
    statics.firstCard = -1;
    statics.matchStreak = 0;
    statics.missStreak = 0;
    statics.cardsLeft = static_cast<int8_t>(count);
    IntArray* matched = newIntArray(pairs);
    references.matchedSymbols = matched;
    for (int32_t i = 0; matched != nullptr && i < pairs; ++i) {
        (*matched)[i] = -1;
    }
    // The focus is set after the hotspots have been moved and switched on for this board.
    focusHotspot(0);
    statics.minigameRunning = 1;
}

// The first card of a pair is just remembered. The second one settles the pair by comparing
// palettes, starts the animations for both and clears the memory. Both numbers index the card
// table.
void Game::pairMatchStep(int32_t card) {
    if (statics.firstCard == -1) {
        statics.firstCard = card;
        return;
    }
    ObjectArray* table = cards();
    const int32_t symbol = word(actorAt(table, card), ObjectWord::palette);
    const bool matched = symbol == word(actorAt(table, statics.firstCard), ObjectWord::palette);
    countPairAttempt(matched);
    if (matched) {
        IntArray* symbols = references.matchedSymbols;
        // The next free slot, worked out before cardsLeft goes down: on 16 cells with 12 cards
        // left, two pairs are found and this one goes into slot 2.
        const int32_t slot = (statics.boardWidth * statics.boardHeight - statics.cardsLeft) / 2;
        if (symbols != nullptr && slot >= 0 && slot < symbols->length) {
            (*symbols)[slot] = symbol;
        }
        statics.missStreak = 0;
        statics.matchStreak = static_cast<int8_t>(statics.matchStreak + 1);
        turnCards(card, statics.firstCard, true);
        statics.cardsLeft = static_cast<int8_t>(statics.cardsLeft - 2);
        SoundServer::playSound(SOUND_PAIR, 1);
        if (statics.cardsLeft < 1) {
            SoundServer::playSound(SOUND_MINIGAME_WON, 1);
            statics.previousPickLayer = statics.pickLayer;
            statics.pickLayer = PICK_LAYER_DONE;
            openMenu(TEXT_WON, -1, kNotificationIcon, -1);
            setMinigameObjectState(false, RESULT_WON);
            // The timer's fill is recorded at the moment of winning; countPairResult reads it
            // later, when the player leaves.
            setStatistic(STAT_TIME_LEFT, statics.timerBarFill);
            setStatistic(STAT_TIME_FULL, statics.timerBarWidth);
            statics.minigamePhase = PHASE_WON;
        }
    } else {
        statics.missStreak = static_cast<int8_t>(statics.missStreak + 1);
        statics.matchStreak = 0;
        turnCards(card, statics.firstCard, false);
        // The cards stay in their turn-back animation until turnWrongPairsDown sees it end and
        // takes this off again. Play goes on meanwhile.
        statics.pairMistakes = static_cast<int8_t>(statics.pairMistakes + 1);
    }
    // Cleared last, because turnCards above still needs the first card's number.
    statics.firstCard = -1;
}

// Both cards get the same animation from its first step, replacing the turn that setObjectMatched
// has just begun on the second one.
void Game::turnCards(int32_t a, int32_t b, bool matched) {
    ObjectArray* table = cards();
    for (int32_t index : {a, b}) {
        setAnimation(actorAt(table, index), matched ? CARD_MATCHED : CARD_TURNED_BACK,
                     matched ? MODE_MATCHED : MODE_TURNED_BACK);
    }
}

// A match raises both counters and a miss only the attempts, so pairs found can't exceed attempts
// and their share stays within 100 percent.
void Game::countPairAttempt(bool matched) {
    if (matched) {
        setStatistic(STAT_PAIRS_FOUND, statistic(STAT_PAIRS_FOUND) + 1);
    }
    setStatistic(STAT_PAIR_ATTEMPTS, statistic(STAT_PAIR_ATTEMPTS) + 1);
}

void Game::countPairResult(bool won) {
    if (won) {
        // Half the time left and 6 pairs in 10 attempts give 50 and 60, so 55 is added to the
        // running sum of ratings.
        const int32_t timeShare = percent(statistic(STAT_TIME_LEFT), statistic(STAT_TIME_FULL));
        const int32_t pairShare = percent(statistic(STAT_PAIRS_FOUND), statistic(STAT_PAIR_ATTEMPTS));
        setStatistic(STAT_PAIR_RATINGS, statistic(STAT_PAIR_RATINGS) + (timeShare + pairShare) / 2);
        setStatistic(STAT_PAIRS_WON, statistic(STAT_PAIRS_WON) + 1);
    } else {
        setStatistic(STAT_PAIRS_LOST, statistic(STAT_PAIRS_LOST) + 1);
    }
    // The figures of this game are cleared only after the shares have been taken from them.
    for (int32_t i = STAT_PAIRS_FOUND; i <= STAT_TIME_FULL; ++i) {
        setStatistic(i, 0);
    }
}

void Game::setObjectMatched() {
    // The selection may be a hotspot past the cards or none at all.
    CActor* card = actorAt(cards(), statics.selectedActor);
    // A missing card reads as -1 and stops here too, which is why the direct field writes below
    // need no null check. A first card that is already turning is also refused, so it can't be
    // matched with itself.
    if (word(card, ActorWord::animation) != CARD_FACE_DOWN) {
        return;
    }
    setWord(card, ActorWord::animation, CARD_TURNING);
    setWord(card, ObjectWord::animationMode, MODE_TURNED_BACK);
    card->animStep = 0;
    card->animTimer = 0;
    // This comes last, because for the second card of a pair it replaces the animation set above
    // with the matched or turned-back one.
    pairMatchStep(statics.selectedActor);
}
