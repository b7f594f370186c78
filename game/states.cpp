// The game's screens as a stack of states. Each state is a handler of eight messages; the top state
// gets the frame's update and paint, and Game::sendStateMessage does a fixed amount of common work
// around every handler call. Parameters for a pushed state travel as big-endian ints in stateParams.
//
// Arrays are read through their statics on every access: a handler may allocate, and any
// allocation may move element blocks.
#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "runtime/debug.h"

Game::StateObserver Game::stateObserver = nullptr;

namespace {

GameStatics& s = Game::statics;

int32_t topEntry() { return (*s.references.stateStack)[s.stateLevel]; }
void setTopEntry(int32_t value) { (*s.references.stateStack)[s.stateLevel] = value; }
bool topActivated() { return (topEntry() & kStateActivated) != 0; }

// The marker instances a deactivated state leaves hidden: arrows of animations 11, 13, 32 and 34,
// the four row brackets, the page arrows of animations 22 and 24, and the two spare brackets.
constexpr int32_t kMarkersHiddenOnDeactivate[] = {0, 2, 8, 10, 12, 13, 14, 15, 16, 18, 20, 21};

constexpr int32_t kTitleMusic = 102;
constexpr int32_t kMusicRestartStep = 75;

bool resumesWithoutMenu(int32_t id) {
    switch (id) {
        case 1: case 3: case 6: case 7: case 8: case 9: case 11: case 12: case 14: case 15: case 19:
            return true;
        default:
            return false;
    }
}

bool insideBounds(int32_t position, int32_t bytes) { return position >= 0 && position <= kStateParamsSize - bytes; }

void paintSoftkeyButtons() {
    javax_microedition_lcdui_Graphics* g = s.references.currentGraphics;
    if (g == nullptr) {
        return;
    }
    javax_microedition_lcdui_Graphics::setClip(g, 0, 397, 800, 82);
    auto* sprite = s.references.uiSprites != nullptr ? static_cast<Sprite*>((*s.references.uiSprites)[0]) : nullptr;
    if (sprite != nullptr && s.leftSoftkeyShown != 0 && s.leftSoftkeyFrame != 0) {
        const int32_t pressed = Game::isPointerInArea(0, 397, 100, 82) ? 1 : 0;
        Sprite::paintFrame(sprite, g, s.leftSoftkeyFrame + pressed, 16, 397, 0, 0, 0);
    }
    if (sprite != nullptr && s.rightSoftkeyShown != 0 && s.rightSoftkeyFrame != 0) {
        const int32_t pressed = Game::isPointerInArea(700, 397 + s.rightSoftkeyOffsetY, 100, 82) ? 1 : 0;
        Sprite::paintFrame(sprite, g, s.rightSoftkeyFrame + pressed, 716 + s.rightSoftkeyOffsetX,
                           397 + s.rightSoftkeyOffsetY, 0, 0, 0);
    }
    s.softkeyBarDirty = 0;
}

void hideMarkersAndPin() {
    for (int32_t marker : kMarkersHiddenOnDeactivate) {
        if (ShortArray* markers = s.references.markerInstances; markers != nullptr && marker < markers->length) {
            Game::setSpriteInstanceVisible((*markers)[marker], false);
        }
    }
    if (s.focusedPinInstance != -1) {
        ByteArray* flags = s.references.spriteInstanceFlags;
        if (flags != nullptr && s.focusedPinInstance >= 0 && s.focusedPinInstance < flags->length) {
            (*flags)[s.focusedPinInstance] = static_cast<int8_t>(((*flags)[s.focusedPinInstance] | 8) & ~4);
        }
        s.focusedPinInstance = -1;
    }
}

void restartLocationMusic() {
    ObjectArray* actors = s.references.backgroundActors;
    auto* room = actors != nullptr ? static_cast<CActor*>((*actors)[s.sceneSlot]) : nullptr;
    if (room == nullptr || room->extraParams == nullptr || room->extraParams->length <= 12) {
        return;
    }
    const int32_t music = (*room->extraParams)[12];
    if (music != -1) {
        SoundServer::stopSound();
        SoundServer::playSoundNow(music, -1, 1);
        s.locationMusicStarted = 0;
    }
}

void commonWorkAfter(int32_t level, int32_t message) {
    GameReferenceStatics& r = s.references;
    switch (message) {
        case MSG_EXIT:
            (*r.stateLayer)[level] = -1;
            break;
        case MSG_UPDATE:
            Game::updateSoftkeys();
            Game::updateFrameCommon();
            if (s.raisedMenu == 0) {
                Game::updateSpriteInstances(-1);
            }
            if (s.fullRedrawFrames > 0) {
                s.fullRedrawFrames -= 1;
                Game::invalidateScreen(level);
            }
            if (s.musicRestartDelay > 0) {
                s.musicRestartDelay -= s.frameDelta < kMusicRestartStep ? s.frameDelta : kMusicRestartStep;
                if (s.musicRestartDelay <= 0 && s.musicWasPlaying != 0) {
                    SoundServer::playSound(kTitleMusic, 1);
                    s.musicWasPlaying = 0;
                }
            }
            break;
        case MSG_PAINT:
            Game::redrawSoftkeyLayer();
            Game::drawHighlightRects();
            Game::drawSpriteInstances(1, true);
            Game::drawSpriteInstances(0, true);
            if (s.softkeyBarDirty != 0) {
                paintSoftkeyButtons();
            }
            break;
        case MSG_DEACTIVATE:
            (*r.drawListSavedSelection)[s.currentDrawList] = (*r.drawListSelection)[s.currentDrawList];
            Game::clearInput();
            hideMarkersAndPin();
            break;
        case MSG_ACTIVATE:
            Game::invalidateScreen(level);
            Game::clearInput();
            break;
        case MSG_PAUSE:
            if (s.musicWasPlaying == 0) {
                s.musicWasPlaying = SoundServer::isPlaying(kTitleMusic) ? 1 : 0;
            }
            Game::sendStateMessage(level, MSG_DEACTIVATE);
            SoundServer::stopSound();
            break;
        case MSG_RESUME: {
            Game::sendStateMessage(level, MSG_ACTIVATE);
            (*r.drawListSelection)[s.currentDrawList] = (*r.drawListSavedSelection)[s.currentDrawList];
            s.listScroll = 0;
            const int32_t top = Game::topStateId();
            if (!resumesWithoutMenu(top) && (*r.transitions)[5] != 2) {
                if (s.currentWitness != -1) {
                    Game::doAction(12, 0);
                } else if (s.currentLocation == 1) {
                    Game::doAction(21, 0);
                } else if (s.currentLocation != -1) {
                    Game::doAction(20, 0);
                }
            }
            const int32_t topNow = Game::topStateId();
            if (s.inMainMenu != 0) {
                s.musicRestartDelay = 1000;
            } else if (topNow != STATE_LOADING_PROGRAM && topNow != STATE_TEXT_SCROLLER && s.raisedMenu == 0) {
                restartLocationMusic();
            }
            s.fullRedrawFrames = 4;
            if (Game::topStateId() == STATE_GUI_PAGE) {
                Game::sendStateMessage(level, MSG_UPDATE);
                Game::sendStateMessage(level, MSG_PAINT);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

int32_t Game::topStateId() { return s.stateLevel >= 0 ? topEntry() & ~kStateActivated : -1; }

void Game::pushState(int32_t id) {
    if (s.stateLevel >= kMaximumStateLevel) {
        debugPrint("pushState %d: the state stack is full", id);
        fatalError();
        return;
    }
    if (s.stateLevel >= 0 && topActivated()) {
        setTopEntry(topEntry() & ~kStateActivated);
        sendStateMessage(s.stateLevel, MSG_DEACTIVATE);
    }
    s.stateLevel += 1;
    setTopEntry(id);
    (*s.references.stateLevelStarts)[s.stateLevel + 1] = s.stateParamsPos;
    sendStateMessage(s.stateLevel, MSG_ENTER);
    clearPointerHistory();
}

void Game::popState() {
    if (s.stateLevel < 0) {
        debugPrint("popState: the state stack is empty");
        fatalError();
        return;
    }
    if (topActivated()) {
        setTopEntry(topEntry() & ~kStateActivated);
        sendStateMessage(s.stateLevel, MSG_DEACTIVATE);
    }
    sendStateMessage(s.stateLevel, MSG_EXIT);
    setTopEntry(-1);
    s.stateLevel -= 1;
    s.stateParamsPos = (*s.references.stateLevelStarts)[s.stateLevel + 1];
    clearPointerHistory();
}

void Game::switchState(int32_t id, bool clearAll) {
    if (s.stateLevel >= 0) {
        popState();
    }
    if (clearAll) {
        while (s.stateLevel >= 0) {
            popState();
        }
    }
    pushState(id);
    clearPointerHistory();
}

void Game::popStatesUntil(int32_t id) {
    while (s.stateLevel >= 1 && topStateId() != id) {
        popState();
    }
}

void Game::sendStateMessage(int32_t level, int32_t message) {
    s.references.drawGraphics = s.references.currentGraphics;
    if (s.stateLevel < 0) {
        return;
    }
    if (!topActivated()) {
        if (message == MSG_PAINT) {
            return;
        }
        if (message == MSG_UPDATE) {
            setTopEntry(topEntry() | kStateActivated);
            sendStateMessage(level, MSG_ACTIVATE);
            if (s.stateLevel < 0) {
                return;
            }
        }
    }
    const int32_t id = topStateId();
    if (((message == MSG_ENTER || message == MSG_DEACTIVATE) && (id == STATE_FOCUS_VIEW || id == STATE_LOCATION_VIEW)) ||
        isKeyPressed(KEY_SELECT | KEY_LEFT_SOFTKEY | 0x20)) {
        trace(20);
        s.idleTime = 0;
        s.idleHintShown = 0;
    }
    dispatchState(id, level, message);
    commonWorkAfter(level, message);
}

void Game::dispatchState(int32_t id, int32_t level, int32_t message) {
    if (stateObserver != nullptr) {
        stateObserver(id, level, message);
    }
    switch (id) {
        case STATE_DIALOG_BOX: dialogBoxState(level, message); break;
        case STATE_FOCUS_VIEW: focusViewState(level, message); break;
        case STATE_LOCATION_VIEW: locationViewState(level, message); break;
        case STATE_PAGED_BROWSER: pagedBrowserState(level, message); break;
        case STATE_STARTUP: startupState(level, message); break;
        case STATE_INTERROGATION_VIEW: interrogationViewState(level, message); break;
        case STATE_LOADING_PROGRAM: loadingProgramState(level, message); break;
        case STATE_TEXT_SCROLLER: scrollTextState(level, message); break;
        case STATE_MAIN_MENU: mainMenuState(level, message); break;
        case STATE_GUI_PAGE: guiPageState(level, message); break;
        case STATE_POPUP_MENU: popupMenuState(level, message); break;
        case STATE_EXAMINE_PANEL: examinePanelState(level, message); break;
        case STATE_TOOL_VIEW: toolViewState(level, message); break;
        case STATE_PICTURE_COMPARISON: pictureComparisonState(level, message); break;
        case STATE_PAIR_GAME: pairGameState(level, message); break;
        case STATE_SLIDER: sliderState(level, message); break;
        case STATE_SOUND_QUESTION: soundQuestionState(level, message); break;
        default: break;  // 9, 10 and 13 have no handler
    }
}

void Game::updateFrameCommon() {
    updateShake();
    updateJitter();
    updateTransitions();
    if (s.raisedMenu == 0) {
        s.waveCounter += 6;
        if (s.waveCounter > 1000000) {
            s.waveCounter = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// State parameters
// ---------------------------------------------------------------------------------------------

void Game::beginStateParams() { s.stateParamsPos = (*s.references.stateLevelStarts)[s.stateLevel + 1]; }

void Game::beginReadingStateParams(int32_t level) { s.stateParamsPos = (*s.references.stateLevelStarts)[level]; }

void Game::writeStateParam(int32_t value) {
    if (!insideBounds(s.stateParamsPos, 4)) {
        debugPrint("state parameter at %d: the parameter buffer is full", s.stateParamsPos);
        fatalError();
        return;
    }
    ByteArray& params = *s.references.stateParams;
    const auto word = static_cast<uint32_t>(value);
    params[s.stateParamsPos] = static_cast<int8_t>(word >> 24);
    params[s.stateParamsPos + 1] = static_cast<int8_t>(word >> 16);
    params[s.stateParamsPos + 2] = static_cast<int8_t>(word >> 8);
    params[s.stateParamsPos + 3] = static_cast<int8_t>(word);
    s.stateParamsPos += 4;
}

int32_t Game::readStateParam() {
    if (!insideBounds(s.stateParamsPos, 4)) {
        debugPrint("state parameter at %d: outside the parameter buffer", s.stateParamsPos);
        fatalError();
        return 0;
    }
    ByteArray& params = *s.references.stateParams;
    uint32_t word = 0;
    for (int32_t i = 0; i < 4; ++i) {
        word = (word << 8) | static_cast<uint8_t>(params[s.stateParamsPos + i]);
    }
    s.stateParamsPos += 4;
    return static_cast<int32_t>(word);
}

void Game::openDialogBox(int32_t text, int32_t flags, int32_t speaker, int32_t animation) {
    beginStateParams();
    writeStateParam(text);
    writeStateParam(flags);
    writeStateParam(speaker);
    writeStateParam(750);  // the panel's width
    writeStateParam(animation);
    pushState(STATE_DIALOG_BOX);
}

void Game::openGuiPage(int32_t page, int32_t argument, bool replace) {
    s.pageOptions[0] = 0;
    s.pageOptions[1] = 0;
    if (page == 26) {
        ShortArray* summary = s.references.summaryWords;
        s.pageOptions[0] = summary != nullptr && summary->length > 1 && (*summary)[1] != 0 ? 2 : 1;
    }
    beginStateParams();
    writeStateParam(page);
    writeStateParam(argument);
    if (replace) {
        switchState(STATE_GUI_PAGE);
    } else {
        pushState(STATE_GUI_PAGE);
    }
}

void Game::paintLevelBelow(int32_t level, int32_t mask) {
    s.redrawBits |= mask;
    s.underlayPaintDepth += 1;
    if (level - 1 >= 0) {
        const int32_t layer = (*s.references.stateLayer)[level - 1];
        if (layer != -1) {
            (*s.references.guiRedrawMode)[layer] |= 1;
        }
        dispatchState((*s.references.stateStack)[level - 1] & ~kStateActivated, level - 1, MSG_PAINT);
    }
    s.redrawBits = 0;
    s.underlayPaintDepth -= 1;
}
