// The game's screens as a stack of states. Each state is a handler of eight messages; the top state
// gets the frame's update and paint, and Game::sendStateMessage does a fixed amount of common work
// around every handler call. Parameters for a pushed state travel big-endian in stateParams (states.h).
//
// Arrays are read through their statics on every access: a handler may allocate, and any
// allocation may move element blocks.
#include <initializer_list>

#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/actions.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "runtime/debug.h"

// Keeps a stack of screen states and a shared byte buffer of their parameters, and routes messages
// to the state on top. A caller writes the next level's parameters first and then pushes or
// switches, because the push records where those parameters end. A pushed state gets MSG_ENTER at
// once, but MSG_ACTIVATE only with its first MSG_UPDATE, and paints are dropped until then.
// sendStateMessage runs the handler through dispatchState and then commonWorkAfter, which can send
// further messages itself. stateParamsPos is one cursor shared by writing, reading, pushing and
// popping, so each of them must set it before relying on it.
Game::StateObserver Game::stateObserver = nullptr;

namespace {

// Needs stateLevel to be 0 or more; callers test for an empty stack first.
int32_t topEntry() { return (*Game::statics.references.stateStack)[Game::statics.stateLevel]; }
void setTopEntry(int32_t value) { (*Game::statics.references.stateStack)[Game::statics.stateLevel] = value; }
// The flag shares the word with the id: an active location view is stored as 0x80000002, an
// inactive one as 2.
bool topActivated() { return (topEntry() & kStateActivated) != 0; }

// The marker instances a deactivated state leaves hidden: arrows of animations 11, 13, 32 and 34,
// the four row brackets, the page arrows of animations 22 and 24, and the two spare brackets.
constexpr int32_t kMarkersHiddenOnDeactivate[] = {0, 2, 8, 10, 12, 13, 14, 15, 16, 18, 20, 21};

// The most that one update takes off the restart delay, so a single long frame cannot use it up: a
// delay of 1000 lasts at least 14 updates.
constexpr int32_t kMusicRestartStep = 75;

// Any id not listed gives false, including the -1 that topStateId returns for an empty stack.
bool resumesWithoutMenu(int32_t id) {
    switch (id) {
        case STATE_FOCUS_VIEW:
        case STATE_PAGED_BROWSER:
        case STATE_LOADING_PROGRAM:
        case STATE_TEXT_SCROLLER:
        case STATE_MAIN_MENU:
        case STATE_UNHANDLED_9:
        case STATE_GUI_PAGE:
        case STATE_POPUP_MENU:
        case STATE_EXAMINE_PANEL:
        case STATE_TOOL_VIEW:
        case STATE_SOUND_QUESTION:
            return true;
        default:
            return false;
    }
}

// Subtracting from the size avoids an overflow in position + bytes. A 4-byte value may start at
// 252 at the latest.
bool insideBounds(int32_t position, int32_t bytes) { return position >= 0 && position <= kStateParamsSize - bytes; }

// Moves the parameter bytes [from, end) to the write position, which then follows them. Bytes
// already in place (the replaced state had no parameters of its own) stay, and the write position
// still follows them: the next level's parameters go after them, not over them.
void moveStateParams(int32_t from, int32_t end) {
    // popState has already set this position to the start of the replaced level. With the old
    // parameters at 4..7 and the new ones written at 8..19, the bytes move to 4..15 and the
    // position becomes 16, which pushState then records as the end of the new state's parameters.
    const int32_t to = Game::statics.stateParamsPos;
    // An empty range means nothing was written for the new state, so the position stays at the
    // start of its level.
    if (from < to || end <= from || !insideBounds(from, end - from)) {
        return;
    }
    // The destination is never above the source here, so copying upwards reads each byte before it
    // is overwritten. The reference may be held because nothing in the loop allocates.
    ByteArray& params = *Game::statics.references.stateParams;
    for (int32_t i = 0; i < end - from; ++i) {
        params[to + i] = params[from + i];
    }
    Game::statics.stateParamsPos = to + (end - from);
}

// Without a graphics object this returns before clearing softkeyBarDirty, so the bar is still
// painted on a later frame. The clip stays set to the bar's area when it is done.
void paintSoftkeyButtons() {
    javax_microedition_lcdui_Graphics* g = Game::statics.references.currentGraphics;
    if (g == nullptr) {
        return;
    }
    javax_microedition_lcdui_Graphics::setClip(g, kSoftkeyBarX, kSoftkeyBarY, kSoftkeyBarWidth, kSoftkeyBarHeight);
    auto* sprite = Game::statics.references.uiSprites != nullptr
                       ? static_cast<Sprite*>((*Game::statics.references.uiSprites)[0])
                       : nullptr;
    const GameReferenceStatics& references = Game::statics.references;
    if (sprite != nullptr && references.leftSoftkeyShown != nullptr && Game::statics.leftSoftkeyFrame != 0) {
        // The pressed picture is the frame right after the normal one, and frame 0 stands for no
        // button.
        const int32_t pressed =
            Game::isPointerInArea(kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight) ? 1 : 0;
        Sprite::paintFrame(sprite, g, Game::statics.leftSoftkeyFrame + pressed, kLeftSoftkeyFrameX, kSoftkeyBarY, 0,
                           0, 0);
    }
    if (sprite != nullptr && references.rightSoftkeyShown != nullptr && Game::statics.rightSoftkeyFrame != 0) {
        const int32_t y = kSoftkeyBarY + Game::statics.rightSoftkeyOffsetY;
        const int32_t pressed =
            Game::isPointerInArea(kRightSoftkeyZoneX, y, kSoftkeyZoneWidth, kSoftkeyBarHeight) ? 1 : 0;
        Sprite::paintFrame(sprite, g, Game::statics.rightSoftkeyFrame + pressed,
                           kRightSoftkeyFrameX + Game::statics.rightSoftkeyOffsetX, y, 0, 0, 0);
    }
    Game::statics.softkeyBarDirty = 0;
}

void hideMarkersAndPin() {
    for (int32_t marker : kMarkersHiddenOnDeactivate) {
        // The array is fetched again for each marker, so no pointer to it is held across the call
        // below.
        if (ShortArray* markers = Game::statics.references.markerInstances;
            markers != nullptr && marker < markers->length) {
            Game::setSpriteInstanceVisible((*markers)[marker], false);
        }
    }
    // Sets bit 8 and clears bit 4 of the pin's flags, leaving the others: 5 becomes 9. The index
    // then goes back to -1, so a second deactivation leaves the pin alone.
    if (Game::statics.focusedPinInstance != -1) {
        ByteArray* flags = Game::statics.references.spriteInstanceFlags;
        if (flags != nullptr && Game::statics.focusedPinInstance >= 0 &&
            Game::statics.focusedPinInstance < flags->length) {
            (*flags)[Game::statics.focusedPinInstance] =
                static_cast<int8_t>(((*flags)[Game::statics.focusedPinInstance] | 8) & ~4);
        }
        Game::statics.focusedPinInstance = -1;
    }
}

// A background without a music word, or with -1 in it, leaves the current sound as it is.
// Otherwise the old sound is stopped before the new one starts.
void restartLocationMusic() {
    if (!world::hasWord(world::backgroundActor(), world::BackgroundWord::music)) {
        return;
    }
    const int32_t music = world::backgroundWord(world::BackgroundWord::music);
    if (music != -1) {
        SoundServer::stopSound();
        SoundServer::playSoundNow(music, -1, 1);
        Game::statics.locationMusicStarted = 0;
    }
}

// The title music comes back a while after a pause, if it was playing when the game paused.
void countDownMusicRestart() {
    // The delay may step below zero, hence the <= 0 test. This outer test then keeps the countdown
    // from running out twice.
    if (Game::statics.musicRestartDelay > 0) {
        Game::statics.musicRestartDelay -=
            Game::statics.frameDelta < kMusicRestartStep ? Game::statics.frameDelta : kMusicRestartStep;
        if (Game::statics.musicRestartDelay <= 0 && Game::statics.musicWasPlaying != 0) {
            SoundServer::playSound(kTitleMusic, 1);
            // Clearing the flag lets the next MSG_PAUSE ask the sound server afresh.
            Game::statics.musicWasPlaying = 0;
        }
    }
}

// Runs after the state's own update. While a menu is raised the sprite instances stand still, but
// softkeys, redraws and the music countdown go on.
void updateAfterEveryState(int32_t level) {
    Game::updateSoftkeys();
    Game::updateFrameCommon();
    if (Game::statics.raisedMenu == 0) {
        Game::updateSpriteInstances(-1);
    }
    if (Game::statics.fullRedrawFrames > 0) {
        Game::statics.fullRedrawFrames -= 1;
        Game::invalidateScreen(level);
    }
    countDownMusicRestart();
}

// The softkey buttons are painted last, so they lie over the sprite instances, and only when the
// bar is marked dirty.
void paintAfterEveryState() {
    Game::redrawSoftkeyLayer();
    Game::drawHighlightRects();
    Game::drawSpriteInstances(1, true);
    Game::drawSpriteInstances(0, true);
    if (Game::statics.softkeyBarDirty != 0) {
        paintSoftkeyButtons();
    }
}

// A state resumed over a scene (not one that resumes without it) opens the menu of the witness, the
// map or the location again.
void reopenSceneMenu(int32_t top) {
    // A current witness takes precedence over the location. Location 1 is the map, and -1 for both
    // opens nothing.
    GameReferenceStatics& references = Game::statics.references;
    if (!resumesWithoutMenu(top) && (*references.transitions)[5] != 2) {
        if (Game::statics.currentWitness != -1) {
            Game::doAction(ACTION_OPEN_WITNESS_MENU, 0);
        } else if (Game::statics.currentLocation == 1) {
            Game::doAction(ACTION_OPEN_MAP_MENU, 0);
        } else if (Game::statics.currentLocation != -1) {
            Game::doAction(ACTION_OPEN_LOCATION_MENU, 0);
        }
    }
}

// Undoes what MSG_PAUSE did. The pause sends MSG_DEACTIVATE without clearing the activated flag,
// so a later update would not reactivate the state; MSG_ACTIVATE has to be sent here. The list
// selection put back next is the one saved by that deactivation.
void resumeAfterPause(int32_t level) {
    GameReferenceStatics& references = Game::statics.references;
    Game::sendStateMessage(level, MSG_ACTIVATE);
    (*references.drawListSelection)[Game::statics.currentDrawList] =
        (*references.drawListSavedSelection)[Game::statics.currentDrawList];
    Game::statics.listScroll = 0;
    reopenSceneMenu(Game::topStateId());
    // Read again because opening a scene menu may have put another state on top, and the music
    // choice depends on the present one.
    const int32_t topNow = Game::topStateId();
    if (Game::statics.inMainMenu != 0) {
        // This only starts the countdown. The title tune plays at its end if musicWasPlaying was
        // set by the pause.
        Game::statics.musicRestartDelay = 1000;
    } else if (topNow != STATE_LOADING_PROGRAM && topNow != STATE_TEXT_SCROLLER && Game::statics.raisedMenu == 0) {
        restartLocationMusic();
    }
    // Each update uses up one of these, so the screen is invalidated on the next four updates.
    Game::statics.fullRedrawFrames = 4;
    if (Game::topStateId() == STATE_GUI_PAGE) {
        Game::sendStateMessage(level, MSG_UPDATE);
        Game::sendStateMessage(level, MSG_PAINT);
    }
}

// Runs after the handler has returned, so it sees any change the handler made to the stack or the
// lists. MSG_ENTER has no common work.
void commonWorkAfter(int32_t level, int32_t message) {
    GameReferenceStatics& references = Game::statics.references;
    switch (message) {
        // With -1 here, paintLevelBelow marks no GUI layer for redraw at this level until a state
        // sets one.
        case MSG_EXIT:
            (*references.stateLayer)[level] = -1;
            break;
        case MSG_UPDATE:
            updateAfterEveryState(level);
            break;
        case MSG_PAINT:
            paintAfterEveryState();
            break;
        case MSG_DEACTIVATE:
            (*references.drawListSavedSelection)[Game::statics.currentDrawList] =
                (*references.drawListSelection)[Game::statics.currentDrawList];
            Game::clearInput();
            hideMarkersAndPin();
            break;
        case MSG_ACTIVATE:
            Game::invalidateScreen(level);
            Game::clearInput();
            break;
        case MSG_PAUSE:
            // A flag already set is kept: when a second pause comes before the countdown has run
            // out, the tune is silent and asking again would lose the wish to restart it. The
            // question must come before stopSound for the same reason.
            if (Game::statics.musicWasPlaying == 0) {
                Game::statics.musicWasPlaying = SoundServer::isPlaying(kTitleMusic) ? 1 : 0;
            }
            Game::sendStateMessage(level, MSG_DEACTIVATE);
            SoundServer::stopSound();
            break;
        case MSG_RESUME:
            resumeAfterPause(level);
            break;
        default:
            break;
    }
}

}  // namespace

// The activated flag is masked off, so the result compares directly with the STATE_ constants; an
// empty stack gives -1.
int32_t Game::topStateId() { return statics.stateLevel >= 0 ? topEntry() & ~kStateActivated : -1; }

// The level limit is 14 because a push also writes the parameter start of the level after its own,
// which for level 14 is entry 15.
void Game::pushState(int32_t id) {
    if (statics.stateLevel >= kMaximumStateLevel) {
        debugPrint("pushState %d: the state stack is full", id);
        fatalError();
        return;
    }
    if (statics.stateLevel >= 0 && topActivated()) {
        // The flag goes before the message, so a push or pop made inside the handler does not
        // deactivate this state a second time.
        setTopEntry(topEntry() & ~kStateActivated);
        sendStateMessage(statics.stateLevel, MSG_DEACTIVATE);
    }
    // The parameters already lie between this level's start and stateParamsPos. On an empty stack
    // with the position at 0, a main menu's one int takes 0..3 and level 1 starts at 4; a dialog
    // box pushed next takes 4..23 and level 2 starts at 24.
    statics.stateLevel += 1;
    setTopEntry(id);
    (*statics.references.stateLevelStarts)[statics.stateLevel + 1] = statics.stateParamsPos;
    sendStateMessage(statics.stateLevel, MSG_ENTER);
    clearPointerHistory();
}

// An active state gets MSG_DEACTIVATE and then MSG_EXIT, both while it is still the top entry. The
// state uncovered is told nothing here: its flag was cleared when it was covered, so its next
// MSG_UPDATE activates it.
void Game::popState() {
    if (statics.stateLevel < 0) {
        debugPrint("popState: the state stack is empty");
        fatalError();
        return;
    }
    if (topActivated()) {
        setTopEntry(topEntry() & ~kStateActivated);
        sendStateMessage(statics.stateLevel, MSG_DEACTIVATE);
    }
    sendStateMessage(statics.stateLevel, MSG_EXIT);
    setTopEntry(-1);
    statics.stateLevel -= 1;
    // stateLevel is already lowered, so this is the start of the popped state's own parameters.
    // Only the position moves; the bytes stay in the buffer, which switchState depends on.
    statics.stateParamsPos = (*statics.references.stateLevelStarts)[statics.stateLevel + 1];
    clearPointerHistory();
}

void Game::switchState(int32_t id, bool clearAll) {
    // Parameters written for the next level go with the new state, which reads them from the start of
    // its own level: the replaced state's level when one state is switched (its own parameters, if it
    // had any, would be read instead: the main menu that the credits left with its parameter word
    // made the next location view read that word as its location), level 0 when the stack is emptied.
    const int32_t written = statics.stateLevel >= 0 ? (*statics.references.stateLevelStarts)[statics.stateLevel + 1] : 0;
    // Must be taken before the pops, since each popState resets the position.
    const int32_t writtenEnd = statics.stateParamsPos;
    if (statics.stateLevel >= 0) {
        popState();
    }
    if (clearAll) {
        // Every state left gets its own closing messages, from the top down.
        while (statics.stateLevel >= 0) {
            popState();
        }
    }
    moveStateParams(written, writtenEnd);
    pushState(id);
    clearPointerHistory();
}

// The bottom state is never popped, so if the id is not on the stack the result is a stack of one,
// whatever its id.
void Game::popStatesUntil(int32_t id) {
    while (statics.stateLevel >= 1 && topStateId() != id) {
        popState();
    }
}

// The handler is always chosen from the top of the stack; level is only passed along to it and to
// the common work.
void Game::sendStateMessage(int32_t level, int32_t message) {
    statics.references.drawGraphics = statics.references.currentGraphics;
    if (statics.stateLevel < 0) {
        return;
    }
    if (!topActivated()) {
        if (message == MSG_PAINT) {
            return;
        }
        if (message == MSG_UPDATE) {
            // Set before MSG_ACTIVATE is sent, so if that handler pushes a state, pushState finds
            // this one active and deactivates it properly.
            setTopEntry(topEntry() | kStateActivated);
            sendStateMessage(level, MSG_ACTIVATE);
            // The MSG_ACTIVATE handler may have popped the last state, which would leave no entry
            // to read.
            if (statics.stateLevel < 0) {
                return;
            }
        }
    }
    // Read only now, because activation may have changed the top state.
    const int32_t id = topStateId();
    if (((message == MSG_ENTER || message == MSG_DEACTIVATE) &&
         (id == STATE_FOCUS_VIEW || id == STATE_LOCATION_VIEW)) ||
        isKeyPressed(KEY_SELECT | KEY_LEFT_SOFTKEY | KEY_NUM5)) {
        trace(20);
        statics.idleTime = 0;
        statics.idleHintShown = 0;
    }
    dispatchState(id, level, message);
    commonWorkAfter(level, message);
}

// Only calls the handler, without the activation check or the common work. paintLevelBelow uses it
// directly to paint a state that is not on top.
void Game::dispatchState(int32_t id, int32_t level, int32_t message) {
    if (stateObserver != nullptr) {
        stateObserver(id, level, message);
    }
    switch (id) {
        case STATE_DIALOG_BOX: dialogBoxState(level, message); break;
        case STATE_FOCUS_VIEW: focusViewState(level, message); break;
        case STATE_LOCATION_VIEW: locationViewState(level, message); break;
        case STATE_PAGED_BROWSER: browserState(level, message); break;
        case STATE_STARTUP: showStartupLogos(level, message); break;
        case STATE_INTERROGATION_VIEW: interrogationViewState(level, message); break;
        case STATE_LOADING_PROGRAM: loadingState(level, message); break;
        case STATE_TEXT_SCROLLER: scrollTextState(level, message); break;
        case STATE_MAIN_MENU: mainMenuState(level, message); break;
        case STATE_GUI_PAGE: guiPageState(level, message); break;
        case STATE_POPUP_MENU: popupMenuState(level, message); break;
        case STATE_EXAMINE_PANEL: examinePanelState(level, message); break;
        case STATE_TOOL_VIEW: toolViewState(level, message); break;
        case STATE_PICTURE_COMPARISON: comparisonViewState(level, message); break;
        case STATE_PAIR_GAME: pairGameViewState(level, message); break;
        case STATE_SLIDER: sliderViewState(level, message); break;
        case STATE_SOUND_QUESTION: soundQuestionState(level, message); break;
        default: break;  // 9, 10 and 13 have no handler
    }
}

void Game::updateFrameCommon() {
    updateShake();
    updateJitter();
    updateTransitions();
    if (statics.raisedMenu == 0) {
        statics.waveCounter += 6;
        // After a reset the counter climbs to 999996, and the next step, 1000002, puts it back to
        // 0.
        if (statics.waveCounter > 1000000) {
            statics.waveCounter = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// State parameters
// ---------------------------------------------------------------------------------------------

void Game::beginStateParams() {
    // Also valid on an empty stack, where level -1 gives entry 0. Reading moves the same position,
    // so a write that follows a read has to begin here again.
    statics.stateParamsPos = (*statics.references.stateLevelStarts)[statics.stateLevel + 1];
}

void Game::beginReadingStateParams(int32_t level) {
    statics.stateParamsPos = (*statics.references.stateLevelStarts)[level];
}

template <class Value>
void states::writeParam(Value value) {
    constexpr int32_t kBytes = sizeof(Value);
    const int32_t at = Game::statics.stateParamsPos;
    // Checked before the first byte, so a value is stored whole or not at all: an int32_t at 252
    // fits, one at 253 does not.
    if (!insideBounds(at, kBytes)) {
        debugPrint("state parameter at %d: the parameter buffer is full", at);
        fatalError();
        return;
    }
    ByteArray& params = *Game::statics.references.stateParams;
    // Going through int32_t sign-extends narrow values, and the unsigned word makes the shifts
    // well defined. The int 750 is 0x000002EE and is stored as 0, 0, 2, -18.
    const auto word = static_cast<uint32_t>(static_cast<int32_t>(value));
    for (int32_t i = 0; i < kBytes; ++i) {
        params[at + i] = static_cast<int8_t>(word >> (8 * (kBytes - 1 - i)));
    }
    Game::statics.stateParamsPos = at + kBytes;
}

template <class Value>
Value states::readParam() {
    constexpr int32_t kBytes = sizeof(Value);
    const int32_t at = Game::statics.stateParamsPos;
    if (!insideBounds(at, kBytes)) {
        debugPrint("state parameter at %d: outside the parameter buffer", at);
        fatalError();
        return 0;
    }
    ByteArray& params = *Game::statics.references.stateParams;
    uint32_t word = 0;
    for (int32_t i = 0; i < kBytes; ++i) {
        // The cast to uint8_t keeps a negative byte from filling the upper bits with ones. The
        // bytes 2 and -18 give 0x02EE, or 750.
        word = (word << 8) | static_cast<uint8_t>(params[at + i]);
    }
    Game::statics.stateParamsPos = at + kBytes;
    // Narrowing to the value's own type restores the sign: 0xFFFE read as int16_t is -2.
    return static_cast<Value>(word);
}

// The three widths there are.
template void states::writeParam<int8_t>(int8_t value);
// The template bodies are in this file and the header only declares them, so other files can link
// to just the widths instantiated here.
template void states::writeParam<int16_t>(int16_t value);
template void states::writeParam<int32_t>(int32_t value);
template int8_t states::readParam<int8_t>();
template int16_t states::readParam<int16_t>();
template int32_t states::readParam<int32_t>();

void Game::writeStateParam(int32_t value) { states::writeParam<int32_t>(value); }

int32_t Game::readStateParam() { return states::readParam<int32_t>(); }

namespace {

// Begins the next level's parameters with these ints.
void writeInts(std::initializer_list<int32_t> values) {
    Game::beginStateParams();
    for (const int32_t value : values) {
        states::writeParam<int32_t>(value);
    }
}

// Reads a level's ints into these fields, in their order.
void readInts(int32_t level, std::initializer_list<int32_t*> fields) {
    // The stored bytes carry no names or types, so the fields must be listed in the same order as
    // in the matching write.
    Game::beginReadingStateParams(level);
    for (int32_t* field : fields) {
        *field = states::readParam<int32_t>();
    }
}

constexpr int32_t kMainMenuTitlePage = 1;

}  // namespace

// Takes 13 bytes. The ints must go first because writeInts moves the position back to the start of
// the level; the byte then follows them.
void states::writePagedBrowserParams(const PagedBrowserParams& params) {
    writeInts({params.mode, params.mask, params.value});
    writeParam<int8_t>(params.keepSoftkey ? 1 : 0);
}

PagedBrowserParams states::readPagedBrowserParams(int32_t level) {
    PagedBrowserParams params;
    readInts(level, {&params.mode, &params.mask, &params.value});
    // Continues where readInts stopped, at byte 12 of the level; beginning again would read the
    // first byte of mode.
    params.keepSoftkey = readParam<int8_t>() != 0;
    return params;
}

void states::writeSceneParams(const SceneParams& params) { writeInts({params.location}); }

SceneParams states::readSceneParams(int32_t level) {
    SceneParams params;
    readInts(level, {&params.location});
    return params;
}

void states::writeDialogBoxParams(const DialogBoxParams& params) {
    writeInts({params.text, params.flags, params.speaker, params.width, params.animation});
}

DialogBoxParams states::readDialogBoxParams(int32_t level) {
    DialogBoxParams params;
    readInts(level, {&params.text, &params.flags, &params.speaker, &params.width, &params.animation});
    return params;
}

void states::writeGuiPageParams(const GuiPageParams& params) { writeInts({params.page, params.sprite}); }

GuiPageParams states::readGuiPageParams(int32_t level) {
    GuiPageParams params;
    readInts(level, {&params.page, &params.sprite});
    return params;
}

void states::writeFocusViewParams(const FocusViewParams& params) { writeInts({params.layer}); }

FocusViewParams states::readFocusViewParams(int32_t level) {
    FocusViewParams params;
    readInts(level, {&params.layer});
    return params;
}

// The scripts' command gives the tool as a 16-bit value, and so it is stored.
void states::writeToolViewParams(const ToolViewParams& params) {
    Game::beginStateParams();
    // Only values from -32768 to 32767 survive the trip: 40000 would be read back as -25536.
    writeParam<int16_t>(static_cast<int16_t>(params.tool));
}

ToolViewParams states::readToolViewParams(int32_t level) {
    Game::beginReadingStateParams(level);
    return {.tool = readParam<int16_t>()};
}

void states::writeMainMenuParams(const MainMenuParams& params) {
    writeInts({params.titlePage ? kMainMenuTitlePage : 0});
}

// Only a stored 1 asks for the title page; any other value reads as false.
MainMenuParams states::readMainMenuParams(int32_t level) {
    int32_t stored = 0;
    readInts(level, {&stored});
    return {.titlePage = stored == kMainMenuTitlePage};
}

// The parameters are written before the push because they belong to the level above the current
// one, and pushState takes the position after them as their end. The panel's width is fixed at 750
// here.
void Game::openDialogBox(int32_t text, int32_t flags, int32_t speaker, int32_t animation) {
    states::writeDialogBoxParams(
        {.text = text, .flags = flags, .speaker = speaker, .width = 750, .animation = animation});
    pushState(STATE_DIALOG_BOX);
}

void Game::openGuiPage(int32_t page, int32_t argument, bool replace) {
    // Both options are cleared first, so nothing carries over from the page opened before.
    statics.pageOptions[0] = 0;
    statics.pageOptions[1] = 0;
    if (page == 26) {
        ShortArray* summary = statics.references.summaryWords;
        // Page 26 gets 2 when the second summary word is not zero, and 1 when it is zero or the
        // array is null or too short to hold it.
        statics.pageOptions[0] = summary != nullptr && summary->length > 1 && (*summary)[1] != 0 ? 2 : 1;
    }
    states::writeGuiPageParams({.page = page, .sprite = argument});
    if (replace) {
        // When replacing, switchState moves the parameters just written down to the replaced
        // state's level, where the new page reads them.
        switchState(STATE_GUI_PAGE);
    } else {
        pushState(STATE_GUI_PAGE);
    }
}

// Lets a state paint the one beneath it as its background. A handler below may call this again for
// its own level, so underlayPaintDepth is a count and not a flag. At level 0 there is nothing
// beneath and no handler runs.
void Game::paintLevelBelow(int32_t level, int32_t mask) {
    statics.redrawBits |= mask;
    statics.underlayPaintDepth += 1;
    if (level - 1 >= 0) {
        const int32_t layer = (*statics.references.stateLayer)[level - 1];
        if (layer != -1) {
            (*statics.references.guiRedrawMode)[layer] |= 1;
        }
        // Goes round sendStateMessage, which would address the top state and drop the paint if
        // that state were inactive. The covered entry is masked so that the plain id reaches the
        // switch.
        dispatchState((*statics.references.stateStack)[level - 1] & ~kStateActivated, level - 1, MSG_PAINT);
    }
    // Reset to 0 rather than to its earlier value, so bits set before the call are gone
    // afterwards.
    statics.redrawBits = 0;
    statics.underlayPaintDepth -= 1;
}
