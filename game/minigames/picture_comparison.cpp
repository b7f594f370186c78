// The picture comparison (state 16, sub-location 7): the picture of the mini-game's case object beside
// the picture of one candidate after another. The player looks while the timer runs, answers whether
// the two are the same, and the two pictures are then compared cell by cell on screen.
//
// The two pictures are one two-piece map of the current tile slot: piece 0 the reference, piece 1 the
// candidate (tile_map.cpp compares and stripes the cells). Entry 0 of the candidate list is always the
// mini-game object itself, so a comparison needs at least two entries.
#include <algorithm>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/game.h"
#include "game/input.h"
#include "game/minigames/minigames.h"
#include "game/screens/popup_menu.h"
#include "game/script/actions.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/location.h"
#include "runtime/java_lang.h"

using namespace minigames;

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// A category's candidates: objects with 0x400 and neither 1 nor 2 in the case file's first view, with
// 0x400 and 2 in its second.
constexpr int32_t OBJECT_LISTED = 0x400;
constexpr int32_t OBJECT_DONE_BITS = 0x3;
constexpr int32_t OBJECT_SOLVED = 0x2;
constexpr int32_t kMaximumCandidates = kLastCaseObject - kFirstCaseObject + 2;
// In the second view the pictures of list 4 start at map 3.
constexpr int32_t kSecondViewList = 4;
constexpr int32_t kSecondViewFirstMap = 3;

// The look: 5 s less 10 % per difficulty step, a bar 191 pixels wide.
constexpr int32_t kLookTime = 5000;
constexpr int32_t kLookBarWidth = 191;
// Of the screen's own layer: the two names over the pictures.
constexpr int32_t kReferenceNameElement = 1;
constexpr int32_t kCandidateNameElement = 2;
constexpr int32_t kPictureX = 236;
constexpr int32_t kPictureY = 162;
constexpr int32_t kPictureGap = 40;
constexpr int32_t kTimerDrawOffset = 334;

// Cells that match count as the same picture from 96 % of the cells on.
constexpr int32_t kSamePercent = 96;
constexpr int32_t TEXT_WRONG = 0x1B01;
constexpr int32_t TEXT_FOUND = 0x1B05;
constexpr int32_t TEXT_NEXT = 0x1B09;
constexpr int32_t TEXT_NONE_MATCHED = 0x1B0C;
constexpr int32_t TEXT_TRY_AGAIN = 0x1B0D;
constexpr int32_t RESULT_FOUND = 0x208;
constexpr int32_t RESULT_NONE_MATCHED = 0x210;

constexpr int32_t kSignalBlinks = 3;
constexpr int32_t kSignalColourFirst = 0;
constexpr int32_t kSignalColourSecond = static_cast<int32_t>(0xFFCCEEEE);
constexpr int32_t kSignalColourOther = static_cast<int32_t>(0xFF333333);
constexpr int32_t kSignalTiles = 4;
constexpr int32_t kSignalLineStep = 3;
constexpr int32_t PICK_LAYER_LOOK = 4;

constexpr int32_t kComparisonDataPack = 12;
constexpr int32_t kSoftkeyPairsScreen = 5;
constexpr int32_t kScreenRightSoftkey = 2;
constexpr int32_t kScreenLeftSoftkey = 14;
constexpr int32_t TRACE_LEAVE_LOOK = 130;
constexpr int32_t TRACE_SKIP = 131;
constexpr int32_t DIRTY_NAMES = 0x4 | 0x8;

int32_t intAt(IntArray* array, int32_t index) {
    return array != nullptr && index >= 0 && index < array->length ? (*array)[index] : 0;
}

int32_t candidateCount() { return references.compareObjects != nullptr ? references.compareObjects->length : 0; }

void fullRedraw(int32_t layer) {
    if (IntArray* modes = references.guiRedrawMode; modes != nullptr && layer >= 0 && layer < modes->length) {
        (*modes)[layer] |= GUI_REDRAW_FULL;
    }
}

int32_t screenLayer(int32_t level) { return intAt(references.stateLayer, level); }

void armLookTimer() {
    Game::startMinigameTimer(kLookTime, kLookBarWidth);
    Game::setElementRect(GUI_LAYER_TIMER, GUI_TIMER_FRAME, 0, 0, 0, 0);
    Game::setElementRect(GUI_LAYER_TIMER, GUI_TIMER_BAR, 310, 4, kLookBarWidth, 10);
}

void notify(int32_t title) { Game::openMenu(title, -1, kNotificationIcon, -1); }

int32_t objectName(int32_t object) { return flagValue(objectFlagTable(object), kNameEntry); }

// Whether candidate `object` (counted from record 4) is in the list; the lists hold record numbers.
bool inObjectList(int32_t object, int32_t list) {
    const int32_t record = object + kFirstCaseObject;
    ObjectArray* lists = references.objectLists;
    auto* members = list >= 0 && lists != nullptr && list < lists->length ? static_cast<ShortArray*>((*lists)[list])
                                                                           : nullptr;
    for (int32_t i = 0; members != nullptr && i < members->length; ++i) {
        if ((*members)[i] == record) {
            return true;
        }
    }
    return false;
}

void swapEntries(int32_t a, int32_t b) {
    IntArray* objects = references.compareObjects;
    IntArray* maps = references.compareMaps;
    std::swap((*objects)[a], (*objects)[b]);
    std::swap((*maps)[a], (*maps)[b]);
}

int32_t timeModulo(int32_t divisor) { return static_cast<int32_t>(java_lang_System::currentTimeMillis() % divisor); }

// The look has been skipped or has run out when the tile cache was drawn since its last reset.
bool tileCacheDrawn() {
    const int32_t slot = statics.sceneSlot;
    const int32_t tileWidth = intAt(references.sceneTileWidth, slot);
    const int32_t tileHeight = intAt(references.sceneTileHeight, slot);
    if (tileWidth <= 0 || tileHeight <= 0) {
        return true;
    }
    return statics.lastTileColumn != -(statics.tileCacheWidth / tileWidth) ||
           statics.lastTileRow != -(statics.tileCacheHeight / tileHeight);
}

void leave() {
    Game::trace(TRACE_LEAVE_LOOK);
    // Only a comparison of this visit that stops before its last candidate is counted.
    if (statics.minigamePhase != PHASE_START && statics.compareRound < candidateCount() - 1) {
        Game::countStatistic(statics.compareMatched != 0);
    }
    leaveSubView();
}

void nextCandidate(int32_t level) {
    statics.compareRound += 1;
    Game::showComparisonPair(level);
    if (IntArray* dirty = references.guiDirty; dirty != nullptr) {
        const int32_t layer = screenLayer(level);
        if (layer >= 0 && layer < dirty->length) {
            (*dirty)[layer] |= DIRTY_NAMES;
        }
    }
    armLookTimer();
    Game::resetMinigameTimer();
    statics.minigamePhase = PHASE_RUNNING;
    statics.timeUpHandled = 0;
    statics.compareSum = 0;
    statics.compareStep = 0;
    statics.compareMatchedCells = 0;
}

void updateComparison(int32_t level) {
    if (Game::isKeyPressed(KEY_RIGHT_SOFTKEY) ||
        Game::isAreaTapped(kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight, true) ||
        Game::removeEvent(EVENT_RESULT)) {
        leave();
        return;
    }
    if (Game::isKeyPressed(KEYS_CONFIRM) ||
        Game::isAreaTapped(kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight, true)) {
        Game::trace(TRACE_SKIP);
        Game::doAction(ACTION_END_MINIGAME_TIME, 0);
    }
    switch (statics.minigamePhase) {
        case PHASE_START:
            Game::startComparison(level);
            // Without a candidate beside the object there is nothing to compare: the screen closes
            // as if left, with no result and nothing counted.
            if (candidateCount() < 2) {
                leave();
                return;
            }
            statics.minigamePhase = PHASE_RUNNING;
            Game::startBlink(false);
            break;
        case PHASE_COMPARING:
            Game::setSoftkeys(word(backgroundActor(), BackgroundWord::rightSoftkey), 0);
            // The stripes go on a cache that has been drawn, or its full redraw would cover them.
            if (tileCacheDrawn()) {
                Game::sequenceGameStep();
            }
            return;
        case PHASE_NEXT_CANDIDATE: nextCandidate(level); break;
        case PHASE_LOST: screens::openPopup(MENU_AFTER_LOSS); return;
        default: break;
    }
    if (!Game::stepMinigameTimer() && statics.timeUpHandled == 0) {
        Game::startBlink(true);
        statics.timeUpHandled = 1;
    } else {
        fullRedraw(GUI_LAYER_COMPARISON);
    }
    Game::updateSceneInput();
    Game::updateHudButtons();
    Game::updateBlink();
    Game::pickHotspot();
    Game::scriptTick();
    ObjectArray* pairs = references.softkeyPairs;
    auto* screenPair = pairs != nullptr && kSoftkeyPairsScreen < pairs->length
                           ? static_cast<ShortArray*>((*pairs)[kSoftkeyPairsScreen])
                           : nullptr;
    if (screenPair != nullptr && screenPair->length >= 2 && (*screenPair)[0] == 0) {
        (*screenPair)[0] = kScreenRightSoftkey;
        (*screenPair)[1] = kScreenLeftSoftkey;
    }
}

void drawPictures() {
    const int32_t slot = statics.sceneSlot;
    const int32_t pieceWidth = intAt(references.scenePieceWidth, slot);
    const int32_t tileWidth = intAt(references.sceneTileWidth, slot);
    const int32_t tileHeight = intAt(references.sceneTileHeight, slot);
    const int32_t height = intAt(references.sceneMapHeight, slot) * tileHeight;
    lcdui::Graphics* g = references.drawGraphics;
    if (pieceWidth <= 0 || g == nullptr || references.tileCache == nullptr) {
        return;
    }
    const int32_t pieces = intAt(references.sceneMapWidth, slot) / pieceWidth;
    const int32_t width = pieceWidth * tileWidth;
    for (int32_t k = 0; k < pieces; ++k) {
        const int32_t x = kPictureX + kPictureGap * k;
        lcdui::Graphics::setClip(g, k == 0 ? x : x + width, kPictureY, width, height);
        lcdui::Graphics::drawImage(g, references.tileCache, x, kPictureY, 20);
    }
}

void paintComparison(int32_t level) {
    drawing::paintHud();
    Game::updateTileCache(true);
    Game::drawStartSignal();
    Game::redrawGuiLayer(screenLayer(level), 0, 0);
    Game::drawCandidatePips();
    // The timer bar's frame is drawn every frame.
    Game::getElementRect(GUI_LAYER_TIMER, GUI_TIMER_FRAME);
    IntArray* rect = references.frameRect;
    Game::setElementRect(GUI_LAYER_TIMER, GUI_TIMER_FRAME, (*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
    Game::redrawGuiLayer(GUI_LAYER_TIMER, 0, kTimerDrawOffset);
    drawPictures();
    Game::paintActors(statics.actorLayerMask, statics.paintLayer, true, 0);
}

void activateComparison() {
    activateSubViewScene();
    Game::hideCursor();
    fullRedraw(GUI_LAYER_TIMER);
    Game::resetTileScroll();
    startSubViewMusic();
    Game::checkTriggers(references.actorTriggers, -1, -1);
}

void enterComparison(int32_t level) {
    statics.previousLocation = statics.currentLocation;
    const int32_t location = states::readSceneParams(level).location;
    statics.currentLocation = location;
    Game::addLoadingStep(STEP_LOAD_PACK, kComparisonDataPack);
    Game::buildSubLocationProgram(location, false);
    Game::setStateLayer(GUI_LAYER_COMPARISON);
    Game::removeLoadingStep(STEP_VIEW_SNAPSHOTS, -1);
    Game::pushState(STATE_LOADING_PROGRAM);
    statics.minigameObject = statics.browserObject - kFirstCaseObject;
    statics.scrollLeft = 0;
    statics.scrollRight = -1;
    statics.minigameRunning = 0;
    statics.selectedActor = -1;
    statics.minigamePhase = PHASE_START;
    ObjectArray* pairs = references.softkeyPairs;
    auto* screenPair = pairs != nullptr && kSoftkeyPairsScreen < pairs->length
                           ? static_cast<ShortArray*>((*pairs)[kSoftkeyPairsScreen])
                           : nullptr;
    if (screenPair != nullptr && screenPair->length >= 2) {
        (*screenPair)[0] = 0;
        (*screenPair)[1] = 0;
    }
}

}  // namespace

void Game::comparisonViewState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: enterComparison(level); break;
        case MSG_ACTIVATE: activateComparison(); break;
        case MSG_UPDATE: updateComparison(level); break;
        case MSG_PAINT: paintComparison(level); break;
        case MSG_DEACTIVATE: statics.viewInitialised = 0; break;
        case MSG_EXIT:
            if (references.dataPacks != nullptr && kComparisonDataPack < references.dataPacks->length) {
                (*references.dataPacks)[kComparisonDataPack] = nullptr;
            }
            statics.scrollLeft = 0;
            statics.scrollRight = -1;
            statics.currentLocation = statics.previousLocation;
            statics.viewInitialised = 0;
            break;
        default: break;
    }
}

void Game::startComparison(int32_t level) {
    statics.compareMatched = 0;
    statics.compareAnswer = 0;
    references.compareObjects = nullptr;
    statics.compareStep = 0;
    statics.compareSum = 0;
    statics.compareMatchedCells = 0;
    // A new timing: the look that ran out before ("try again", or the last comparison) is over.
    statics.timeUpHandled = 0;
    buildCandidates();
    if (candidateCount() >= 2) {
        showComparisonPair(level);
    }
    armLookTimer();
    statics.minigameRunning = 0;
    doAction(ACTION_END_MINIGAME_TIME, 0);
}

void Game::showComparisonPair(int32_t level) {
    IntArray* ids = references.comparePairIds;
    IntArray* objects = references.compareObjects;
    IntArray* maps = references.compareMaps;
    const int32_t round = statics.compareRound;
    if (ids == nullptr || ids->length < 2 || objects == nullptr || maps == nullptr || round < 1 ||
        round >= maps->length) {
        return;
    }
    (*ids)[0] = (*maps)[0];
    (*ids)[1] = (*maps)[round];
    buildMapFromTileSlot(ids, 0, 0, true);
    resetTileScroll();
    const int32_t layer = screenLayer(level);
    setElementParam(layer, kCandidateNameElement, objectName((*objects)[round] + kFirstCaseObject));
    setElementParam(layer, kReferenceNameElement, objectName(statics.minigameObject + kFirstCaseObject));
}

void Game::buildCandidates() {
    const int32_t own = statics.minigameObject;
    const int32_t list = findObjectList(own + kFirstCaseObject);
    const int32_t category = flagValue(objectFlagTable(own + kFirstCaseObject), kCategoryEntry);
    CActor* background = backgroundActor();
    const int32_t base = background != nullptr ? background->spriteId : 0;
    const int32_t maps = tileSlotMapCount(findTileSlot(base));
    int32_t chosen = maps > 0 ? statics.gameTick % maps : 0;
    int32_t next = chosen + 1;
    const int32_t view = statics.browserValue;
    if (view == 2 && list == kSecondViewList) {
        chosen = kSecondViewFirstMap;
    }
    // The list holds what is appended; it is cut to that length below.
    IntArray* objects = newIntArray(kMaximumCandidates);
    references.compareObjects = objects;
    IntArray* pictures = newIntArray(kMaximumCandidates);
    references.compareMaps = pictures;
    if (objects == nullptr || pictures == nullptr) {
        return;
    }
    int32_t count = 0;
    for (int32_t object = kFirstCaseObject; object <= kLastCaseObject; ++object) {
        const int32_t k = object - kFirstCaseObject;
        const int32_t state = getObjectState(object);
        const bool sameCategory = flagValue(objectFlagTable(object), kCategoryEntry) == category;
        bool candidate = false;
        if (view == 1) {
            candidate = sameCategory && (state & OBJECT_LISTED) != 0 && (state & OBJECT_DONE_BITS) == 0;
        } else if (view == 2) {
            candidate = sameCategory && (state & OBJECT_LISTED) != 0 && (state & OBJECT_SOLVED) != 0;
        }
        if (!candidate && k != own) {
            continue;
        }
        if (view != 1 && view != 2) {
            continue;
        }
        int32_t map = base + next;
        if (view == 1 && list == -1) {
            // Each map is tried once at most; when all are taken the last one tried is reused.
            for (int32_t tries = 0; maps > 0 && tries < maps; ++tries) {
                next = (next + 1) % maps;
                if (!isMapUsed(base + next, count)) {
                    break;
                }
            }
            map = base + next;
        } else if (inObjectList(k, list)) {
            map = base + chosen;
        } else {
            if (next == chosen) {
                next += 1;
            }
            if (next >= maps) {
                next = 0;
                if (next == chosen) {
                    next += 1;
                }
            }
            map = base + next;
            next += 1;
        }
        (*objects)[count] = k;
        (*pictures)[count] = map;
        count += 1;
    }
    IntArray* keptObjects = newIntArray(count);
    IntArray* keptMaps = newIntArray(count);
    objects = references.compareObjects;
    pictures = references.compareMaps;
    for (int32_t i = 0; keptObjects != nullptr && keptMaps != nullptr && i < count; ++i) {
        (*keptObjects)[i] = (*objects)[i];
        (*keptMaps)[i] = (*pictures)[i];
    }
    references.compareObjects = keptObjects;
    references.compareMaps = keptMaps;
    shuffleCandidates();
    statics.compareRound = 1;
}

bool Game::isMapUsed(int32_t map, int32_t count) {
    IntArray* maps = references.compareMaps;
    for (int32_t i = 0; maps != nullptr && i < count && i < maps->length; ++i) {
        if ((*maps)[i] == map) {
            return true;
        }
    }
    return false;
}

void Game::moveToFront(int32_t object) {
    IntArray* objects = references.compareObjects;
    for (int32_t i = 0; objects != nullptr && references.compareMaps != nullptr && i < objects->length; ++i) {
        if ((*objects)[i] == object) {
            swapEntries(0, i);
            return;
        }
    }
}

void Game::shuffleCandidates() {
    IntArray* objects = references.compareObjects;
    if (objects == nullptr || references.compareMaps == nullptr ||
        references.compareMaps->length != objects->length) {
        return;
    }
    const int32_t count = objects->length;
    for (int32_t i = 0; i < count - 1; ++i) {
        swapEntries(i, i + timeModulo(count - 1 - i));
    }
    moveToFront(statics.minigameObject);
    // Two pictures of one map side by side would compare as the same: the second is swapped away.
    IntArray* maps = references.compareMaps;
    if (count > 2 && (*maps)[0] == (*maps)[1]) {
        swapEntries(1, 2 + timeModulo(count - 2));
    }
}

void Game::sequenceGameStep() {
    bool matched = false;
    const int32_t share = compareTileCell(statics.compareStep, &matched);
    statics.compareStep += 1;
    if (share != -1) {
        statics.compareSum += share;
        statics.compareMatchedCells += matched ? 1 : 0;
        return;
    }
    // Judged on the cells themselves: the shares are rounded down, so a sum of them misses a full
    // match on pictures whose cell count does not divide 100.
    const int32_t cells = statics.compareStep - 1;
    const bool same = cells > 0 && statics.compareMatchedCells * 100 >= kSamePercent * cells;
    if (same) {
        statics.compareMatched = 1;
    }
    if ((statics.compareAnswer != 0) != same) {
        notify(TEXT_WRONG);
        notify(TEXT_TRY_AGAIN);
        statics.minigamePhase = PHASE_LOST;
        SoundServer::playSound(SOUND_MINIGAME_LOST, 1);
        return;
    }
    if (statics.compareMatched != 0) {
        notify(TEXT_FOUND);
        notify(TEXT_NEXT);
        SoundServer::playSound(SOUND_MINIGAME_WON, 1);
        setMinigameObjectState(true, RESULT_FOUND);
    } else if (statics.compareRound < candidateCount() - 1) {
        notify(TEXT_NEXT);
        statics.minigamePhase = PHASE_NEXT_CANDIDATE;
    } else {
        notify(TEXT_NONE_MATCHED);
        notify(TEXT_NEXT);
        SoundServer::playSound(SOUND_MINIGAME_WON, 1);
        setMinigameObjectState(true, RESULT_NONE_MATCHED);
    }
}

void Game::startBlink(bool on) {
    statics.blinkOn = 0;
    statics.blinkActive = on ? 1 : 0;
    statics.blinkCount = -1;
}

void Game::updateBlink() {
    if (statics.blinkActive == 0) {
        return;
    }
    statics.blinkOn = statics.blinkOn != 0 ? 0 : 1;
    if (statics.blinkOn != 0) {
        statics.blinkCount += 1;
    }
    if (statics.blinkCount == kSignalBlinks - 1) {
        startBlink(false);
        // The signal stripes the pictures in the tile cache: once it is over they are drawn afresh,
        // so that the look shows them as they are and the answer is given on what the eye saw.
        resetTileScroll();
        if (statics.minigameRunning == 0) {
            statics.previousPickLayer = statics.pickLayer;
            statics.pickLayer = PICK_LAYER_LOOK;
            statics.minigameRunning = 1;
            armLookTimer();
            statics.timeUpHandled = 0;
        } else {
            screens::openPopup(MENU_ANSWER);
        }
        return;
    }
    statics.blinkColour = statics.blinkCount == 0   ? kSignalColourFirst
                          : statics.blinkCount == 1 ? kSignalColourSecond
                                                    : kSignalColourOther;
}

void Game::drawStartSignal() {
    if (statics.blinkActive == 0) {
        return;
    }
    const int32_t tileWidth = intAt(references.sceneTileWidth, statics.sceneSlot);
    const int32_t tileHeight = intAt(references.sceneTileHeight, statics.sceneSlot);
    const int32_t x = statics.blinkOn == 1 ? 0 : kSignalTiles * tileWidth;
    drawStripes(statics.blinkColour, x, statics.blinkCount, kSignalTiles * tileWidth, kSignalTiles * tileHeight,
                kSignalLineStep, references.tileCacheGraphics);
}
