// The script commands (opcodes 100..162) and the screen effects they start: the white flash, the
// jitter, the caption bars and the blink list. A command acts only on the tick of its keyframe and
// always answers its operand size, so the tick can step over it whatever it did. Under fast-forward
// the commands that only show, animate or sound something do nothing. Operands that index a table
// (a location, a case object, a flag, an object record, a menu template, a GUI layer or element,
// a hotspot) are checked against it: outside it the command does nothing.
#include <algorithm>
#include <iterator>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

constexpr int32_t kNotificationIcon = 133;
constexpr int32_t kLocationCount = 18;
constexpr int32_t kLocationRecordSize = 8;
constexpr int32_t kObjectRecordSize = 6;
constexpr int32_t kMenuTemplateSize = 14;
constexpr int32_t kMenuStackDepth = 16;
constexpr int32_t kBlinkListSize = 25;
constexpr int32_t GUI_BLINKING = 0x4000;
constexpr int32_t kHudBarLayer = 10;
constexpr int32_t kTopBarLayer = 12;
constexpr int32_t kInterrogationLayer = 3;
constexpr int32_t kHudLabelElement = 4;
constexpr int32_t kJitterSound = 120;
constexpr int32_t EVENT_SHAKE_ENDED = 12;
constexpr int32_t EVENT_FLASH_ENDED = 13;
constexpr int32_t EVENT_TOOL_VIEW_CLOSE = 0x10F;
constexpr int32_t EVENT_FOCUS_VIEW_CLOSE = 0x110;
constexpr int32_t EVENT_ONCE = 0x100;
constexpr int32_t WAIT_SCREEN_CLOSED = 8;
constexpr int32_t kCutSceneHint = 0x121;
constexpr int32_t kHintKeptBits = 0xF000;
constexpr int32_t kDifficulty = 16;

// The locations whose map state changes without a notification: the map, the rooms inside others and
// the interrogation rooms.
constexpr int32_t kQuietLocations[] = {1, 3, 4, 7, 8, 10, 15, 16, 17};

int32_t ticksOf(int32_t units) { return units * 30 / 12; }

int32_t word(ByteArray* track, int32_t position, int32_t index) {
    const int32_t at = position + 2 * index;
    return static_cast<int16_t>(static_cast<uint8_t>((*track)[at]) | (static_cast<uint8_t>((*track)[at + 1]) << 8));
}

int32_t byteAt(ByteArray* track, int32_t position) { return static_cast<uint8_t>((*track)[position]); }

int32_t intAt(ByteArray* track, int32_t position) {
    uint32_t value = 0;
    for (int32_t b = 3; b >= 0; --b) {
        value = (value << 8) | static_cast<uint8_t>((*track)[position + b]);
    }
    return static_cast<int32_t>(value);
}

bool isQuietLocation(int32_t location) {
    for (int32_t quiet : kQuietLocations) {
        if (location == quiet) {
            return true;
        }
    }
    return false;
}

bool isElement(int32_t layer, int32_t element) {
    ObjectArray* layers = references.guiLayers;
    if (layers == nullptr || layer < 0 || layer >= layers->length) {
        return false;
    }
    auto* elements = static_cast<ShortArray*>((*layers)[layer]);
    return elements != nullptr && element >= 0 && (element + 1) * 8 <= elements->length;
}

void orRedrawMode(int32_t layer, int32_t bits) {
    IntArray* modes = references.guiRedrawMode;
    if (modes != nullptr && layer >= 0 && layer < modes->length) {
        (*modes)[layer] |= bits;
    }
}

void hideListArrows() {
    ShortArray* arrows = references.pageArrowInstances;
    for (int32_t k = 4; arrows != nullptr && k <= 7 && k < arrows->length; ++k) {
        Game::setSpriteInstanceVisible((*arrows)[k], false);
    }
}

int32_t actorIndexById(int32_t id) {
    CActor* actor = CActor::findById(id);
    return actor != nullptr ? actor->index : -1;
}

// Command 101: the map state of a location.
void setLocationState(int32_t location, int32_t state) {
    ShortArray* table = references.locationTable;
    if (table == nullptr || location < 0 || location >= kLocationCount ||
        (location + 1) * kLocationRecordSize > table->length) {
        return;
    }
    const int32_t base = location * kLocationRecordSize;
    const int32_t old = (*table)[base];
    if (old < 1 && state >= 1 && !isQuietLocation(location) && statics.scriptFastForward == 0) {
        Game::openMenu(0x2804, (*table)[base + 2], kNotificationIcon, 30);
    }
    (*references.locationTable)[base] = static_cast<int16_t>(state);
    if (static_cast<int16_t>(state) != old) {
        Game::writeSaveSection(5);
        Game::writeSaveSection(6);
    }
}

// Command 105: what a script sets in an object record, and the examine list it changes.
void setObjectRecord(int32_t record, int32_t value) {
    ShortArray* records = references.objectRecords;
    if (records == nullptr || record < 0 || (record + 1) * kObjectRecordSize > records->length) {
        return;
    }
    if (!Game::setObjectStateByte(record * kObjectRecordSize, value)) {
        return;
    }
    Game::rebuildHeldItems();
    if (value == 1 && statics.scriptFastForward == 0 && references.objectRecords != nullptr) {
        Game::openMenu(0x2807, (*references.objectRecords)[record * kObjectRecordSize + 1], kNotificationIcon, 10);
    }
}

// Command 115: a popup from a menu template.
void openMenuTemplate(int32_t menuTemplate) {
    ShortArray* templates = references.menuTemplates;
    ShortArray* stack = references.menuStack;
    const int32_t depth = statics.menuDepth;
    if (templates == nullptr || stack == nullptr || menuTemplate < 0 ||
        (menuTemplate + 1) * kMenuTemplateSize > templates->length || depth < 0 || depth >= kMenuStackDepth ||
        (depth + 1) * kMenuTemplateSize > stack->length) {
        return;
    }
    for (int32_t i = 0; i < kMenuTemplateSize; ++i) {
        (*stack)[depth * kMenuTemplateSize + i] = (*templates)[menuTemplate * kMenuTemplateSize + i];
    }
    Game::pushState(STATE_POPUP_MENU);
}

// Command 149: the script numbers and the compared number of a case object's flag table.
void setObjectHeader(int32_t object, int32_t number, int32_t scriptA, int32_t scriptB, int32_t scriptC) {
    ShortArray* objects = references.caseObjects;
    if (objects == nullptr || object < 0 || object >= kCaseObjectCount ||
        (object + 1) * kCaseObjectWords > objects->length) {
        return;
    }
    const int32_t table = (*objects)[object * kCaseObjectWords + 1] >> 8;
    ObjectArray* tables = references.flagTables;
    auto* flags = tables != nullptr && table >= 0 && table < tables->length ? static_cast<ShortArray*>((*tables)[table])
                                                                            : nullptr;
    const int32_t values[] = {scriptA, scriptB, scriptC, number};
    for (int32_t entry = 1; entry <= 4; ++entry) {
        int32_t value = values[entry - 1];
        if (entry < 4 && value == 0) {
            value = -1;
        }
        if (flags != nullptr && 2 * entry + 1 < flags->length) {
            (*flags)[2 * entry + 1] = static_cast<int16_t>(value);
        }
    }
}

// Command 150: one of the three highlighted questions.
void setQuestionHighlight(int32_t index, int32_t value) {
    BoolArray* highlights = references.questionBlink;
    if (highlights == nullptr || index < 0 || index >= highlights->length) {
        return;
    }
    (*highlights)[index] = value == 1;
    bool any = false;
    for (int32_t i = 0; i < highlights->length; ++i) {
        any = any || (*highlights)[i];
    }
    statics.questionHighlighted = any ? 1 : 0;
    if (!any) {
        hideListArrows();
        IntArray* layers = references.stateLayer;
        const int32_t level = statics.stateLevel;
        if (layers != nullptr && level >= 0 && level < layers->length && isElement((*layers)[level], 1)) {
            Game::hideElement((*layers)[level], 1);
        }
    }
    statics.questionHighlightsChanged = 1;
}

// Command 154: the palette of an object or of the background.
void setActorPalette(int32_t id, int32_t palette) {
    CActor* actor = CActor::findById(id);
    if (actor == nullptr || (actor->kind != ACTOR_OBJECT && actor->kind != ACTOR_BACKGROUND) ||
        actor->extraParams == nullptr || actor->extraParams->length <= 3) {
        return;
    }
    (*actor->extraParams)[3] = static_cast<int16_t>(palette);
    if (actor->kind != ACTOR_BACKGROUND || references.tileCache == nullptr) {
        return;
    }
    ObjectArray* tilesets = references.sceneTileset;
    const int32_t slot = statics.sceneSlot;
    auto* tileset = tilesets != nullptr && slot >= 0 && slot < tilesets->length ? static_cast<Sprite*>((*tilesets)[slot])
                                                                                : nullptr;
    if (tileset != nullptr) {
        Sprite::setCurrentPalette(tileset, palette);
        // Every tile is drawn again, in the cache's ring, by the background's next update.
        Game::resetTileScroll();
    }
}

// Command 159: the code entry of the focus view.
void startCodeEntry(ByteArray* track, int32_t position) {
    statics.codeChanged = 1;
    statics.chainPosition = 0;
    statics.codeDigitCount = 0;
    statics.codeWrongCount = 0;
    ShortArray* targets = references.codeTargets;
    for (int32_t code = 0; code < 2 && targets != nullptr; ++code) {
        int32_t value = word(track, position, 1 + code);
        for (int32_t digit = 3; digit >= 0 && 4 * code + digit < targets->length; --digit) {
            (*targets)[4 * code + digit] = static_cast<int16_t>(value % 10);
            value /= 10;
        }
    }
    for (ShortArray* digits = references.codeDigits; digits != nullptr;) {
        for (int32_t k = 0; k < digits->length; ++k) {
            (*digits)[k] = -1;
        }
        break;
    }
    const int32_t digitActor = word(track, position, 3);
    for (int32_t k = 0; references.codeDigitActors != nullptr && k < references.codeDigitActors->length; ++k) {
        (*references.codeDigitActors)[k] = static_cast<int16_t>(actorIndexById(digitActor + k));
    }
    const int32_t chainActor = word(track, position, 4);
    for (int32_t k = 0; references.chainActors != nullptr && k < references.chainActors->length; ++k) {
        (*references.chainActors)[k] = static_cast<int16_t>(actorIndexById(chainActor + k));
    }
    statics.codeScriptFirst = word(track, position, 5);
    statics.codeScriptOther = word(track, position, 6);
    statics.codeScriptEvery = word(track, position, 7);
    statics.codeEveryCount = word(track, position, 8);
    Game::openFocusView(word(track, position, 0), 0);
    statics.focusChainMode = 1;
}

// Command 160: the case is closed and saved, and the game goes back to the map.
void endCase() {
    Game::clearSaveBuffer();
    const int32_t difficulty = references.statistics != nullptr && references.statistics->length > kDifficulty
                                   ? (*references.statistics)[kDifficulty]
                                   : 0;
    if (difficulty == 1) {
        statics.gameFlags |= 0x100;
    }
    if (difficulty >= 0 && difficulty < static_cast<int32_t>(std::size(statics.casesSolved))) {
        statics.casesSolved[difficulty] = 1;
    }
    statics.gameFlags |= 1;
    Game::writeSaveSection(1);
    Game::writeSaveSection(4);
    Game::writeSaveData();
    statics.scrollerSoftkeys = 1;
    Game::goToLocation(1, 0);
}

// Command 122: an element's blink flag and its place in the blink list.
void toggleBlink(int32_t layer, int32_t element) {
    ShortArray* layers = references.blinkListLayers;
    ShortArray* elements = references.blinkListElements;
    if (!isElement(layer, element) || layers == nullptr || elements == nullptr) {
        return;
    }
    const int32_t size = std::min({layers->length, elements->length, kBlinkListSize});
    if (Game::testElementFlags(layer, element, GUI_BLINKING)) {
        Game::clearElementFlags(layer, element, GUI_BLINKING);
        for (int32_t i = 0; i < size; ++i) {
            if ((*layers)[i] == layer && (*elements)[i] == element) {
                (*layers)[i] = -1;
                (*elements)[i] = -1;
            }
        }
        return;
    }
    Game::setElementFlags(layer, element, GUI_BLINKING, 0);
    for (int32_t i = 0; i < size; ++i) {
        if ((*layers)[i] == -1 && (*elements)[i] == -1) {
            (*layers)[i] = static_cast<int16_t>(layer);
            (*elements)[i] = static_cast<int16_t>(element);
            return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Screen effects
// ---------------------------------------------------------------------------------------------

void Game::startFlash(int32_t duration, int32_t period) {
    statics.flashDuration = ticksOf(duration);
    statics.flashPeriod = ticksOf(period);
    statics.flashTick = 0;
    removeEvent(EVENT_FLASH_ENDED);
}

void Game::startJitter(int32_t duration, int32_t amplitude) {
    statics.jitterTick = 0;
    statics.jitterDuration = ticksOf(duration);
    statics.jitterAmplitude = amplitude;
    removeEvent(EVENT_JITTER_ENDED);
}

void Game::stopJitter() {
    statics.jitterTick = -1;
    statics.jitterX = 0;
    statics.jitterY = 0;
    statics.jitterAmplitude = 1;
    postEvent(EVENT_ONCE | EVENT_JITTER_ENDED);
}

void Game::updateJitter() {
    if (statics.jitterTick >= 0 && statics.jitterDuration < statics.jitterTick) {
        stopJitter();
    }
    if (statics.jitterTick < 0) {
        return;
    }
    const int32_t amplitude = statics.jitterAmplitude;
    const int32_t step = statics.jitterTick * 12 / 30;
    // No amplitude, no shaking: both offsets stay 0 for the jitter's duration.
    statics.jitterX = amplitude > 0 ? step % (amplitude + 1) : 0;
    statics.jitterY = amplitude > 0 ? (step + 1) % amplitude : 0;
    statics.jitterTick += 1;
}

void Game::setBarMotion(int32_t bar, int32_t widthTicks, int32_t heightTicks, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t colour, int32_t mode) {
    IntArray* transitions = references.transitions;
    IntArray* bars = references.highlightBars;
    constexpr int32_t kRecord = 6;
    if (transitions == nullptr || bars == nullptr || bar < 0 || (bar + 1) * kRecord > transitions->length ||
        (bar + 1) * kRecord > bars->length) {
        return;
    }
    const int32_t base = bar * kRecord;
    const int32_t values[kRecord] = {widthTicks, heightTicks, 0, width - (*bars)[base + 3], height - (*bars)[base + 4],
                                     mode};
    for (int32_t i = 0; i < kRecord; ++i) {
        (*transitions)[base + i] = values[i];
    }
    (*bars)[base] = colour;
    (*bars)[base + 1] = x;
    (*bars)[base + 2] = y;
}

void Game::showCaptionBars(int32_t duration, int32_t height, int32_t mode) {
    statics.captionBarsShown = 1;
    const int32_t ticks = duration == 1 ? 1 : ticksOf(duration);
    setBarMotion(0, ticks, ticks, 0, 0, 800, height, 0, mode);
    setBarMotion(1, ticks, ticks, 0, 480, 800, -92, 0, mode);
    for (ShortArray* labels = references.highlightBarLabels; labels != nullptr;) {
        for (int32_t i = 0; i < labels->length; ++i) {
            (*labels)[i] = -1;
        }
        break;
    }
    ObjectArray* fonts = references.fonts;
    auto* font = fonts != nullptr && fonts->length > 0 ? static_cast<Sprite*>((*fonts)[0]) : nullptr;
    if (font != nullptr) {
        Sprite::setCurrentPalette(font, font->paletteCount > 0 ? 0 : -1);
        setFontSpacing(font);
    }
}

// ---------------------------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------------------------

int32_t Game::execScriptCommand(int32_t opcode, ByteArray* track, int32_t position, int32_t t, int32_t kt) {
    const int32_t size = scriptOperandSize(opcode);
    if (t != kt || opcode < kFirstScriptCommand || opcode > kLastScriptCommand || track == nullptr ||
        position < 0 || position > track->length - size) {
        return size;
    }
    const bool fastForward = statics.scriptFastForward != 0;
    // Every operand is read before anything that may allocate: the track's bytes can move then.
    int32_t w[9] = {};
    for (int32_t i = 0; i < size / 2 && i < 9; ++i) {
        w[i] = word(track, position, i);
    }
    switch (opcode) {
        case 100:
            goToLocation(w[0], w[1]);
            break;
        case 101:
            setLocationState(w[0], w[1]);
            break;
        case 102:
            raiseCaseFlag(w[0] | w[1], byteAt(track, position + 4));
            break;
        case 103:
        case 104: {
            const int32_t index = actorIndexById(w[0]);
            if (index != -1) {
                opcode == 103 ? setActorState(index, w[1], w[0]) : setActorState2(index, w[1], w[0]);
            }
            break;
        }
        case 105:
            setObjectRecord(w[0], w[1]);
            break;
        case 106:
            if (w[0] >= 0 && w[0] < kCaseObjectCount && references.caseObjects != nullptr &&
                (w[0] + 1) * kCaseObjectWords <= references.caseObjects->length) {
                const int32_t old = setObjectState(w[0], w[1]);
                notifyObjectChange(w[0], old, w[1]);
            }
            break;
        case 109:
            if (!fastForward) {
                startFlash(w[0], w[1]);
            }
            break;
        case 110:
            if (!fastForward) {
                showCaptionBars(w[0], w[1] == 2 ? 480 : 64, w[1]);
            }
            break;
        case 111:
            if (!fastForward) {
                closeCinemaBars(w[0]);
            }
            break;
        case 112:
            if (!fastForward) {
                statics.scrollLeft = static_cast<int16_t>(w[0] * 800 / 480);
                statics.scrollRight = static_cast<int16_t>(w[1] * 800 / 480);
            }
            break;
        case 113:
            if (!fastForward) {
                SoundServer::playSound(w[0], 1);
            }
            break;
        case 114:
            if (fastForward) {
                statics.browserMode = w[0];
                statics.browserMask = w[1];
                statics.browserValue = w[2];
            } else {
                beginStateParams();
                states::writeParam<int32_t>(w[0]);
                states::writeParam<int32_t>(w[1]);
                states::writeParam<int32_t>(w[2]);
                states::writeParam<int8_t>(1);
                pushState(STATE_PAGED_BROWSER);
            }
            break;
        case 115:
            openMenuTemplate(w[0]);
            break;
        case 116:
            if (!fastForward) {
                if (w[0] == -1) {
                    hideCursor();
                    if (statics.currentLocation == 1) {
                        statics.cursorBlocked = 1;
                    }
                } else if (w[0] == 0) {
                    statics.cursorBlocked = 0;
                    showCursor();
                }
                updateSceneInput();
            }
            break;
        case 117:
            if (!fastForward) {
                statics.previousHintWord = statics.hintWord;
                statics.hintWord = (statics.hintWord & kHintKeptBits) | (w[0] & ~kHintKeptBits & 0xFFFF);
                updateSceneInput();
            }
            break;
        case 118:
            if (!fastForward && isElement(kTopBarLayer, kHudLabelElement)) {
                setElementParam(kTopBarLayer, kHudLabelElement, w[0]);
                setElementType(kTopBarLayer, kHudLabelElement, 0);
                statics.hudLabel = w[0];
            }
            break;
        case 120:
            if (!fastForward) {
                animateRightBarButton();
            }
            break;
        case 121:
            if (!fastForward) {
                animateLeftBarButton();
            }
            break;
        case 122:
            if (!fastForward) {
                toggleBlink(w[0], w[1]);
            }
            break;
        case 123:
            beginStateParams();
            states::writeParam<int32_t>(w[0]);
            pushState(STATE_INTERROGATION_VIEW);
            break;
        case 124:
            if (!fastForward) {
                beginStateParams();
                states::writeParam<int16_t>(w[0]);
                pushState(STATE_TOOL_VIEW);
            }
            break;
        case 125:
            if (!fastForward) {
                statics.gameFlags &= ~4;
                const int32_t hint = statics.examineHintInstance;
                ByteArray* flags = references.spriteInstanceFlags;
                if (hint != -1 && flags != nullptr && hint >= 0 && hint < flags->length) {
                    (*flags)[hint] = static_cast<int8_t>(((*flags)[hint] | INSTANCE_ENDING) & ~INSTANCE_HELD);
                }
                statics.examineHintInstance = -1;
            }
            break;
        case 126:
            setScriptWait(w[0], w[1]);
            break;
        case 127:
            if (!fastForward) {
                if ((w[1] == 0 || w[1] == 1) && references.highlightBarLabels != nullptr &&
                    w[1] < references.highlightBarLabels->length) {
                    (*references.highlightBarLabels)[w[1]] = static_cast<int16_t>(w[0]);
                } else if (w[1] == 2) {
                    openDialogBox(w[0], w[2], w[3], w[4]);
                    setScriptWait(WAIT_SCREEN_CLOSED, 0);
                }
            }
            break;
        case 128:
            statics.cursorOff = 1;
            statics.previousHintWord = statics.hintWord;
            statics.hintWord = (statics.hintWord & kHintKeptBits) | kCutSceneHint;
            statics.glideSpeedX = 10;
            statics.glideSpeedY = 10;
            statics.hudBarShown = 0;
            statics.selectedActor = -1;
            break;
        case 129:
            if (statics.cursorOff != 0) {
                statics.cursorOff = 0;
                restoreInteractionMode();
                closeCinemaBars(1);
                statics.glideSpeedX = 11;
                statics.glideSpeedY = 10;
                statics.hudBarShown = 1;
                orRedrawMode(kTopBarLayer, GUI_REDRAW_FULL);
                orRedrawMode(kHudBarLayer, GUI_REDRAW_FULL);
            }
            break;
        case 130: {
            const int32_t index = CActor::findHotspotIndexById(w[0]);
            ObjectArray* slots = references.hotspotActors;
            const int32_t slot = statics.sceneSlot;
            auto* hotspots = index != -1 && slots != nullptr && slot >= 0 && slot < slots->length
                                 ? static_cast<ObjectArray*>((*slots)[slot])
                                 : nullptr;
            auto* hotspot = hotspots != nullptr && index < hotspots->length ? static_cast<CActor*>((*hotspots)[index])
                                                                           : nullptr;
            if (hotspot == nullptr || hotspot->params == nullptr || hotspot->params->length < 4 ||
                hotspot->extraParams == nullptr || hotspot->extraParams->length < 5) {
                break;
            }
            statics.selectedActor = index;
            setCamera((*hotspot->params)[2] + (*hotspot->extraParams)[3] / 2,
                      (*hotspot->params)[3] + (*hotspot->extraParams)[4] / 2);
            saveViewSnapshot(1);
            break;
        }
        case 131:
            if (!fastForward) {
                statics.shakeDuration = ticksOf(w[0]);
                statics.shakeTick = 0;
                removeEvent(EVENT_SHAKE_ENDED);
            }
            break;
        case 132:
            if (!fastForward) {
                const int32_t index = actorIndexById(w[0]);
                if (index != -1) {
                    setObjectAnimMode(index, w[1]);
                }
            }
            break;
        case 133:
            if (!fastForward) {
                setCamera(w[0], w[1]);
                saveViewSnapshot(statics.focusLayer == -1 ? 1 : 2);
            }
            break;
        case 134:
            if (statics.cursorOff != 0 && statics.scriptWaiting != 1 && isAnyScriptRunning()) {
                statics.scriptWaiting = 1;
            }
            if (!fastForward) {
                clampCameraTarget(w[0] * 800 / 176, w[1] * 480 / 204);
            }
            break;
        case 135:
            setObjectMatched();
            break;
        case 136:
            if (!fastForward) {
                openFocusView(w[0], intAt(track, position + 2));
            }
            break;
        case 137:
            if (!fastForward) {
                postEvent(EVENT_FOCUS_VIEW_CLOSE);
            }
            break;
        case 138:
            if (w[3] == 1) {
                setObjectBitB(w[0], w[1], w[2]);
            } else {
                setObjectBitA(w[0], w[1], w[2]);
            }
            break;
        case 139:
            if (!fastForward) {
                startJitter(w[0], w[1]);
                SoundServer::playSound(kJitterSound, 1);
            }
            break;
        case 140:
            if (!fastForward) {
                stopJitter();
            }
            break;
        case 147:
            statics.interrogationPhase = 0;
            orRedrawMode(kInterrogationLayer, GUI_REDRAW_FULL);
            break;
        case 148:
            statics.interrogationPhase = 4;
            if (isElement(kInterrogationLayer, 0)) {
                hideElement(kInterrogationLayer, 0);
            }
            hideListArrows();
            orRedrawMode(kInterrogationLayer, GUI_REDRAW_FULL);
            break;
        case 149:
            setObjectHeader(w[0], w[1], w[2], w[3], w[4]);
            break;
        case 150:
            setQuestionHighlight(w[0], w[1]);
            break;
        case 151:
            if (references.statistics != nullptr && references.statistics->length > kDifficulty &&
                (*references.statistics)[kDifficulty] == 1 && caseProgress() >= 2) {
                statics.gameFlags &= ~4;
            }
            setProgressDigit();
            computeCaseScore();
            setScriptWait(WAIT_SCREEN_CLOSED, 0);
            break;
        case 154:
            if (!fastForward) {
                setActorPalette(w[0], w[1]);
            }
            break;
        case 155:
            if (!fastForward && references.tooltip != nullptr && references.tooltip->length >= 3) {
                (*references.tooltip)[0] =
                    static_cast<int16_t>(w[0] + statics.viewWidth / 2 - statics.viewCentreX + statics.viewX);
                (*references.tooltip)[1] =
                    static_cast<int16_t>(w[1] + statics.viewHeight / 2 - statics.viewCentreY + statics.viewY);
                (*references.tooltip)[2] = static_cast<int16_t>(w[2]);
                statics.tooltipShown = 1;
            }
            break;
        case 156:
            if (!fastForward) {
                statics.tooltipShown = 0;
            }
            break;
        case 157:
            if (CActor* actor = CActor::findById(w[0]); actor != nullptr && actor->params != nullptr &&
                                                        actor->params->length > 6) {
                (*actor->params)[6] = static_cast<int16_t>(w[1]);
            }
            break;
        case 158:
            if (!fastForward) {
                postEvent(EVENT_TOOL_VIEW_CLOSE);
            }
            break;
        case 159:
            startCodeEntry(track, position);
            break;
        case 160:
            endCase();
            break;
        case 161:
            advanceObjectStates(true, false);
            break;
        case 162:
            statics.toolViewExitAllowed = 1;
            break;
        default:
            // 107, 108, 119 and the trigger conditions 141..146 only hold their operands; 152 and 153
            // are the tick's.
            break;
    }
    return size;
}
