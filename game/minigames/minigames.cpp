// What the mini-game screens share (minigames.h).
#include "game/minigames/minigames.h"

#include "game/drawing/gui.h"
#include "game/sound_server.h"
#include "game/states.h"

namespace minigames {

namespace {

GameStatics& statics = Game::statics;

constexpr int32_t kHudBarText = 0x1B07;
constexpr int32_t kHudBarIcon = 5;

}  // namespace

// The table number is the high byte of the record's second word, read as signed. For object 4 that
// is word 49: 0x0312 there gives table 3, while 0xFF12 gives -1 and so null. A number past the end
// of the table list gives null too.
ShortArray* objectFlagTable(int32_t object) {
    ShortArray* objects = statics.references.caseObjects;
    ObjectArray* tables = statics.references.flagTables;
    if (!has(objects, object * kCaseObjectWords + 1) || object < 0 || tables == nullptr) {
        return nullptr;
    }
    const int32_t table = static_cast<int8_t>((*objects)[object * kCaseObjectWords + 1] >> 8);
    return table >= 0 && table < tables->length ? static_cast<ShortArray*>((*tables)[table]) : nullptr;
}

// An entry is two words with the value second, so entry 7 is read from word 15. A stored -1 looks
// the same to the caller as a missing entry.
int32_t flagValue(ShortArray* table, int32_t entry) {
    return has(table, entry * 2 + 1) ? (*table)[entry * 2 + 1] : -1;
}

void activateSubViewScene() {
    Game::setViewport(0, 64, 800, 324);
    // The screens write -1 on entering and leaving to ask for the full scene width here; a range
    // that is already set survives a later activation.
    if (statics.scrollRight == -1) {
        statics.scrollLeft = 0;
        statics.scrollRight = statics.sceneWidth;
    }
    Game::resetCursor();
    Game::showCursorIndicators();
    CActor* background = backgroundActor();
    Game::setCameraNow(word(background, BackgroundWord::cameraX), word(background, BackgroundWord::cameraY));
    const int32_t hint = word(background, BackgroundWord::hint);
    statics.hintWord = keepHintFlags(hint);
    Game::showCursor();
    showSubViewHud();
}

void showSubViewHud() {
    CActor* background = backgroundActor();
    Game::showElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT);
    Game::showElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM);
    Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM, -1);
    const int32_t title = word(background, BackgroundWord::title);
    Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, title);
    Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT);
    statics.hudLabel = title;
    if (IntArray* modes = statics.references.guiRedrawMode; modes != nullptr) {
        (*modes)[GUI_LAYER_OVERLAY] |= GUI_REDRAW_FULL;
    }
    Game::setBar(kHudBarText, kHudBarIcon, word(background, BackgroundWord::leftButton),
                 word(background, BackgroundWord::rightButton));
    // The right word goes first here, the reverse of setBar above.
    Game::setSoftkeys(word(background, BackgroundWord::rightSoftkey), word(background, BackgroundWord::leftSoftkey));
    statics.softkeyLayerActive = 0;
}

void startSubViewMusic() {
    const int32_t music = word(backgroundActor(), BackgroundWord::music);
    // The pending flag is cleared only once a track has been started, so a background without
    // music leaves it set.
    if (statics.musicPending != 0 && music != -1) {
        SoundServer::stopSound();
        SoundServer::playSoundNow(music, -1, 1);
        statics.musicPending = 0;
    }
}

void leaveSubView() {
    Game::writeLocationSections();
    Game::writeSaveData();
    Game::buildReenterProgram(statics.previousLocation, false);
    // The step can be taken out only after the program has been built, and it has to be gone
    // before the loading state takes over.
    Game::removeLoadingStep(STEP_VIEW_SNAPSHOTS, -1);
    Game::switchState(STATE_LOADING_PROGRAM);
}

}  // namespace minigames
