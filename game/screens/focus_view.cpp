// The focus view: the scene picture frozen in the tile cache, dimmed with stripes, with the hotspots
// of one hotspot layer drawn over it from undimmed snapshots. The player picks a hotspot and uses the
// context action on it; some scenes also type a four-digit code here.
//
// The snapshots are images the hotspots hold (CActor::snapshot) from the opening of the view until
// its exit. Arrays and actors are read through the statics on every access: the snapshots allocate.
#include <algorithm>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/events.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/input.h"
#include "game/screens/screens.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "game/world/camera.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;
using world::ActorWord;
using world::HotspotWord;

// Both names are references to the one shared game state, so a write through either changes that
// state directly and nothing here holds a copy of it.
GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// A bit of CActor::highlight. snapshotHotspot adds it with an OR so that other bits survive, while
// onExit clears the whole field.
constexpr int32_t HIGHLIGHT_SNAPSHOT = 0x1;

// The view's scene: the band under the top bar, the camera a quarter across and three quarters down.
constexpr int32_t kCameraX = 200;
constexpr int32_t kCameraY = 243;
// Takes the value part of the hint word while a chain is active; onExit puts the saved value back.
constexpr int32_t kChainHint = FOLLOW_NONE | CURSOR_KEYPAD;
// Counts entries of softkeyTable, not words: multiply by kSoftkeyLabelWords before indexing.
constexpr int32_t kRightSoftkeyEntry = 3;

constexpr int32_t EXIT_HOTSPOT_BITS = 16;

// The code entry: four digits, two codes of four, and the digit shown for "none yet".
constexpr int32_t kCodeDigits = 4;
// The digits 0 to 9 serve directly as animation numbers on the digit actors, so the blank is the
// next number after them.
constexpr int32_t kNoDigitFrame = 10;
constexpr int32_t kCodeRightSound = 117;
constexpr int32_t kCodeMessage = 5662;
constexpr int32_t kCodeMessageFlags = 2624;

// The context action's cursor answers: "nothing here" after an animation of its own, else "no".
constexpr int32_t kCursorNothing = 5;
constexpr int32_t kCursorNo = 4;
constexpr int32_t kUsedIcon = 7;

// Gives a reference so that callers can also write the digit. Neither the array nor the index is
// checked here: checkCodeEntry tests codeDigits for null first and keeps the index below
// kCodeDigits.
int16_t& digitAt(int32_t index) { return (*references.codeDigits)[index]; }

// The hint word's flags with a new value.
void setHintValue(int32_t value) { statics.hintWord = (statics.hintWord & kHintFlagBits) | value; }

// The highest game mode goes without the markers even when their flag is set.
void placeClueMarkersIfShown() {
    if (statistic(STAT_GAME_MODE) != kHighestGameMode &&
        (statics.gameFlags & GAME_FLAG_CLUE_MARKERS) != 0) {
        Game::placeClueMarkers();
    }
}

// The view drawn whole into the tile cache with the scene's actors; the cache stays the target.
void drawViewIntoTileCache() {
    // The redirection outlasts this function, so the caller has to point drawGraphics back, as
    // openFocusView does once the stripes are drawn.
    references.drawGraphics = references.tileCacheGraphics;
    Game::redrawTileCache();
    Game::paintActorsToTileCache(-1);
}

// Takes the first hotspot of the layer that has a link, cuts its rectangle out of a freshly drawn
// view and scales it to the size of the linked hotspot. It stops after that one; if no hotspot
// fits, the state stays untouched. It has to run before the cache is dimmed, or the stripes would
// be in the snapshot.
void snapshotHotspot(int32_t layer) {
    for (int32_t index = 0;; ++index) {
        if (!has(world::hotspotTable(), index)) {
            return;
        }
        CActor* hotspot = world::hotspotAt(index);
        if (hotspot == nullptr || world::word(hotspot, HotspotWord::pickLayer) != layer || hotspot->linkIndex == -1) {
            continue;
        }
        CActor* provider = world::hotspotAt(hotspot->linkIndex);
        const int32_t savedCentre = statics.viewCentreX;
        const int32_t x = world::word(hotspot, ActorWord::x, 0);
        // The view is centred on the hotspot's x, but not nearer the left edge than half a view.
        // With a viewWidth of 800, x = 500 gives centre 500, while x = 100 gives centre 400.
        statics.viewCentreX = std::max(x, statics.viewWidth / 2);
        drawViewIntoTileCache();
        // Turns the scene x into a cache x for that centre. With a viewWidth of 800, x = 500 lands
        // at 400 + 500 - 500 = 400 and x = 100 at 400 + 100 - 400 = 100, each plus viewX.
        Image* snapshot = Game::snapshotRegion(statics.viewWidth / 2 + x - statics.viewCentreX + statics.viewX,
                                               world::word(hotspot, ActorWord::y, 0),
                                               world::word(hotspot, HotspotWord::width, 0),
                                               world::word(hotspot, HotspotWord::height, 0), references.tileCache);
        snapshot = Game::scaleImage(snapshot, world::word(hotspot, HotspotWord::width, 0),
                                    world::word(hotspot, HotspotWord::height, 0),
                                    world::word(provider, HotspotWord::width, 0),
                                    world::word(provider, HotspotWord::height, 0));
        hotspot->snapshot = snapshot;
        hotspot->highlight = static_cast<int8_t>(hotspot->highlight | HIGHLIGHT_SNAPSHOT);
        statics.focusedHotspot = index;
        // The centre was moved only for the snapshot. It goes back here so that openFocusView
        // draws the picture it dims from the player's own view position.
        statics.viewCentreX = savedCentre;
        return;
    }
}

void drawCodeMessage() {
    Graphics* g = references.drawGraphics;
    if (g == nullptr) {
        return;
    }
    // onPaint set the clip to the view before the actors were drawn, so it is opened to the whole
    // screen for the message box.
    Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    Graphics::setColor(g, 0);
    Graphics::drawRect(g, 16, 68, 767, 60);
    Graphics::setColor(g, 0xFFFFFF);
    Graphics::drawRect(g, 18, 70, 764, 58);
    Graphics::setColor(g, 0);
    // The fill comes after both outlines and starts inside them, at 20,71 against 18,70 and 16,68,
    // so the frame lines stay visible.
    Graphics::fillRect(g, 20, 71, 762, 57);
    Game::drawTextById(kCodeMessage, 25, 76, 750, 75, kCodeMessageFlags);
}

// Picking and painting both switch to the focus layer, so hotspots of the scene's former layer no
// longer answer. A focusLayer other than -1 also tells openFocusView that a view is already open.
void onEnter(int32_t level) {
    const int32_t layer = states::readFocusViewParams(level).layer;
    statics.previousPickLayer = statics.pickLayer;
    statics.previousPaintLayer = statics.paintLayer;
    statics.pickLayer = layer;
    statics.paintLayer = layer;
    statics.focusLayer = layer;
}

void onActivate() {
    Game::setViewport(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
    statics.sceneWidth = kSceneBandWidth;
    statics.sceneHeight = kSceneBandHeight;
    // The scroll range is exactly one band wide while the view is active; onExit sets it to 0 and
    // -1.
    statics.scrollLeft = 0;
    statics.scrollRight = kSceneBandWidth;
    Game::setCameraNow(kCameraX, kCameraY);
    Game::showCursor();
    statics.selectedActor = -1;
    // In chain mode the selection does not start empty: it is the hotspot of the actor at
    // chainPosition. A position outside chainActors reads as -1, and an actor that is not found
    // leaves the selection at -1.
    if (statics.focusChainMode != 0) {
        CActor* actor = world::levelActor(screens::shortAt(references.chainActors, statics.chainPosition, -1));
        const int32_t hotspot = actor != nullptr ? CActor::findHotspotIndexById(world::word(actor, ActorWord::id)) : -1;
        statics.selectedActor = hotspot;
        Game::focusHotspot(hotspot);
        setHintValue(kChainHint);
        // Forgets the last key, so that a key pressed before the view became active is not taken
        // for a code digit.
        statics.lastKeyCode = -1;
    }
    screens::setSceneBar(TEXT_SCENE_BAR, BAR_ICON_IDLE);
    statics.rightSoftkey = kRightSoftkeyEntry;
    statics.leftSoftkey = 0;
    Game::setSoftkeyTexts(screens::shortAt(references.softkeyTable, kRightSoftkeyEntry * kSoftkeyLabelWords, -1),
                          screens::shortAt(references.softkeyTable, 0, -1));
    drawing::setRightSoftkeyFrame(kRightSoftkeyFrame);
    statics.leftSoftkeyFrame = kLeftSoftkeyFrame;
    statics.softkeyBarDirty = 1;
    Game::redrawSoftkeyLayer();
    statics.softkeyLayerActive = 0;
    // Counterpart of the save under MSG_DEACTIVATE. It comes last, after the camera and selection
    // defaults above, so that these do not overwrite what it restores.
    Game::restoreView(SNAPSHOT_TARGET);
}

void onUpdate() {
    Game::updateSceneInput();
    Game::pickHotspot();
    Game::scriptTick();
    // A leave event from elsewhere skips the script test below; only the player's own wish to
    // leave has to wait for scripts.
    bool leave = Game::removeEvent(EVENT_LEAVE_FOCUS_VIEW);
    if (!leave) {
        const bool rightKey = Game::isKeyPressed(KEY_RIGHT_SOFTKEY);
        const bool scriptsMayLeave = statics.scriptWaiting == 1 || !Game::isAnyScriptRunning();
        // In chain mode the right softkey's key leaves even while a script blocks, once the
        // pending scripts have been run. A tap on the softkey zone does not have this power and
        // falls to the ordinary test.
        if (statics.focusChainMode != 0 && rightKey && !scriptsMayLeave) {
            Game::runPendingScripts();
            leave = true;
        } else {
            leave = scriptsMayLeave && (rightKey || Game::isAreaTapped(kRightSoftkeyZoneX, kSoftkeyBarY,
                                                                        kSoftkeyZoneWidth, kSoftkeyBarHeight));
        }
    }
    // An exit hotspot gets the first say: if one is activated, the state is not popped here and
    // the update carries on. The return after popState keeps the select handling below from acting
    // on a view that has just been left.
    if (leave && !CActor::activateFirstHotspot(EXIT_HOTSPOT_BITS)) {
        Game::popState();
        return;
    }
    screens::updateOkButtonLook();
    // The select key, the OK button and a tap inside the highlight rectangle, stored as x, y,
    // width, height, all lead to the same context action.
    if (Game::isKeyPressed(KEYS_SELECT) ||
        Game::isAreaTapped(screens::kOkButtonX, screens::kOkButtonY, screens::kOkButtonWidth,
                           screens::kOkButtonHeight) ||
        Game::isAreaTapped(statics.highlightRect[0], statics.highlightRect[1], statics.highlightRect[2],
                           statics.highlightRect[3])) {
        Game::contextAction();
    }
    Game::updateHudButtons();
}

void onPaint() {
    // The code is checked before the actors are painted, since checkCodeEntry sets the digit
    // actors' animations and this frame should already show them. A result of -1 means there is no
    // script to run.
    if (statics.focusChainMode != 0 && statics.codeChanged != 0) {
        if (const int32_t script = screens::checkCodeEntry(); script != -1) {
            Game::runScript(script);
        }
    }
    Graphics* g = references.drawGraphics;
    if (g != nullptr) {
        Game::setClipArea(g, CLIP_VIEW);
        if (references.tileCache != nullptr) {
            Graphics::drawImage(g, references.tileCache, kSceneBandX, kSceneBandY, Graphics::TOP | Graphics::LEFT);
        }
    }
    // Painted from back to front: the dimmed cache picture, the actors of the focus layer, the
    // code message, and the HUD last.
    Game::drawActorFrame(statics.paintLayer);
    Game::paintActors(statics.actorLayerMask, statics.paintLayer, true, 0);
    if (statics.focusChainMode != 0) {
        drawCodeMessage();
    }
    placeClueMarkersIfShown();
    drawing::paintHud();
    statics.softkeyBarDirty = 1;
}

void onExit() {
    ObjectArray* snapshots = references.viewSnapshots;
    auto* snapshot = has(snapshots, SNAPSHOT_TARGET) ? static_cast<IntArray*>((*snapshots)[SNAPSHOT_TARGET]) : nullptr;
    // Blanks the saved view with -1 values, so that the next opening does not return to the camera
    // and selection of this one.
    for (int32_t i = 0; snapshot != nullptr && i < snapshot->length; ++i) {
        (*snapshot)[i] = -1;
    }
    statics.previousPickLayer = statics.pickLayer;
    statics.previousPaintLayer = statics.paintLayer;
    statics.pickLayer = 0;
    statics.paintLayer = 0;
    statics.scrollLeft = 0;
    statics.scrollRight = -1;
    // With -1 here the next openFocusView makes new snapshots and a new dimmed picture instead of
    // reusing the old ones.
    statics.focusLayer = -1;
    statics.focusedHotspot = -1;
    // Has to come before focusChainMode is cleared below, or the keypad hint would stay in the
    // hint word. Without a saved value the hint becomes 0.
    if (statics.focusChainMode != 0) {
        auto* scroll = has(snapshots, SNAPSHOT_SCROLL) ? static_cast<IntArray*>((*snapshots)[SNAPSHOT_SCROLL]) : nullptr;
        statics.hintWord = (statics.hintWord & kHintFlagBits) | (has(scroll, SNAPSHOT_HINT) ? (*scroll)[SNAPSHOT_HINT] : 0);
    }
    // Goes through the whole table rather than just focusedHotspot, so no hotspot keeps a snapshot
    // or highlight after the view. The first index outside the table ends the loop.
    for (int32_t index = 0;; ++index) {
        if (!has(world::hotspotTable(), index)) {
            break;
        }
        if (CActor* hotspot = world::hotspotAt(index); hotspot != nullptr) {
            hotspot->snapshot = nullptr;
            hotspot->highlight = 0;
        }
    }
    statics.focusChainMode = 0;
    // The tile cache still holds the dimmed picture with the actors painted into it: the scene below
    // draws its whole background again on its next update.
    Game::resetTileScroll();
    if (statics.stationOpen != 0) {
        statics.selectedActor = -1;
        Game::hideCursor();
    }
    placeClueMarkersIfShown();
}

}  // namespace

// Shows the entered digits on their actors and, once four are in, compares them with both codes,
// empties the entry and returns the script to run, or -1 while the entry is incomplete. The second
// code and an ordinary wrong entry both give codeScriptOther, but the second code is not counted
// as wrong.
int32_t screens::checkCodeEntry() {
    statics.codeChanged = 0;
    if (references.codeDigits == nullptr || references.codeTargets == nullptr) {
        return -1;
    }
    bool first = true;
    bool second = true;
    for (int32_t k = 0; k < kCodeDigits; ++k) {
        const int32_t digit = digitAt(k);
        CActor* actor = world::levelActor(screens::shortAt(references.codeDigitActors, k, -1));
        world::setWord(actor, ActorWord::animation, digit == -1 ? kNoDigitFrame : digit);
        // A missing target reads as -2, which differs from the -1 of an empty digit, so an absent
        // code cannot match an empty entry. The second code sits in words 4 to 7.
        first = first && digit == screens::shortAt(references.codeTargets, k, -2);
        second = second && digit == screens::shortAt(references.codeTargets, kCodeDigits + k, -2);
    }
    if (statics.codeDigitCount < kCodeDigits) {
        return -1;
    }
    for (int32_t k = 0; k < kCodeDigits; ++k) {
        digitAt(k) = -1;
    }
    statics.codeDigitCount = 0;
    int32_t script = statics.codeScriptOther;
    if (first) {
        SoundServer::playSound(kCodeRightSound);
        script = statics.codeScriptFirst;
    } else {
        // Asks for one more check on the next paint, which finds the emptied digits and shows the
        // blank frame. After the right code this is not set, so the digits stay on display.
        statics.codeChanged = 1;
        if (!second) {
            statics.codeWrongCount += 1;
            // An every-count of 0 or less names no Nth entry.
            if (statics.codeEveryCount > 0 && statics.codeWrongCount % statics.codeEveryCount == 0) {
                script = statics.codeScriptEvery;
            }
        }
    }
    return script;
}

// Prepares the cache picture once and pushes the state. The order matters: snapshots from the
// undimmed view, then a clean redraw, then the stripes. When a view is already open, only the
// parameters and the push remain.
void Game::openFocusView(int32_t layer, int32_t shadeColour) {
    if (statics.focusLayer == -1) {
        snapshotHotspot(layer);
        drawViewIntoTileCache();
        shadeRect(shadeColour, statics.viewX, 0, statics.viewWidth, statics.viewHeight, kStripeStep);
        references.drawGraphics = references.currentGraphics;
    }
    states::writeFocusViewParams({.layer = layer});
    pushState(STATE_FOCUS_VIEW);
    // Cleared after the push, so a caller that wants chain mode has to set it after this function
    // returns.
    statics.focusChainMode = 0;
}

// Copies a rectangle of the source into a new image of that size. A missing source, a size below 1
// or a failed allocation gives null, which scaleImage passes on.
javax_microedition_lcdui_Image* Game::snapshotRegion(int32_t x, int32_t y, int32_t width, int32_t height,
                                                     javax_microedition_lcdui_Image* source) {
    if (source == nullptr || width < 1 || height < 1) {
        return nullptr;
    }
    Image* image = Image::createImage(width, height);
    if (image == nullptr) {
        return nullptr;
    }
    Graphics* g = Image::getGraphics(image);
    Graphics::drawRegion(g, source, x, y, width, height, Graphics::TRANS_NONE, 0, 0, Graphics::TOP | Graphics::LEFT);
    return image;
}

// Nearest-pixel scaling with one draw call per target pixel, so it suits work done once at
// opening, not every frame. Equal sizes return the source itself, not a copy.
javax_microedition_lcdui_Image* Game::scaleImage(javax_microedition_lcdui_Image* source, int32_t sourceWidth,
                                                 int32_t sourceHeight, int32_t width, int32_t height) {
    if (source == nullptr || (sourceWidth == width && sourceHeight == height)) {
        return source;
    }
    if (width < 1 || height < 1) {
        return nullptr;
    }
    Image* image = Image::createImage(width, height);
    if (image == nullptr) {
        return nullptr;
    }
    Graphics* g = Image::getGraphics(image);
    // Each target pixel takes the source pixel its position falls on, drawn through a one-pixel clip.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            Graphics::setClip(g, x, y, 1, 1);
            // Scaling 10 pixels to 20, target x = 7 needs source pixel 7 * 10 / 20 = 3, so the
            // image is drawn at 7 - 3 = 4 and pixel 3 falls into the clip at 7.
            Graphics::drawImage(g, source, x - x * sourceWidth / width, y - y * sourceHeight / height,
                                Graphics::TOP | Graphics::LEFT);
        }
    }
    return image;
}

void Game::focusViewState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: onEnter(level); break;
        case MSG_ACTIVATE: onActivate(); break;
        case MSG_UPDATE: onUpdate(); break;
        case MSG_PAINT: onPaint(); break;
        case MSG_DEACTIVATE:
            saveViewSnapshot(SNAPSHOT_TARGET);
            // Counts deactivations, not openings.
            statics.focusViewCount += 1;
            placeClueMarkersIfShown();
            break;
        case MSG_EXIT: onExit(); break;
        default: break;
    }
}

// With nothing selected, a waiting HUD button action runs, or else the cursor plays a refusal.
// With a hotspot selected, a held object opens the examine panel and anything else runs the
// hotspot's script.
void Game::contextAction() {
    const int32_t selected = statics.selectedActor;
    if (selected == -1) {
        if ((statics.hintWord & kHintValueBits) == HINT_ON_BAR && statics.hudButtonAction != -1) {
            const int32_t action = statics.hudButtonAction;
            // Cleared before the call, so the action runs once and a new one set by doAction is
            // not lost.
            statics.hudButtonAction = -1;
            doAction(action, 0);
            return;
        }
        const int32_t animation =
            getSpriteInstanceAnim(screens::shortAt(references.cursorInstances, CURSOR_MAIN, -1));
        // Animations 0, 2, 4 and 13 do not count as the cursor's own, and 4 is the "no" answer
        // itself, so a repeated try shows "no" again.
        const bool ownAnimation = animation != 0 && animation != 2 && animation != 4 && animation != 13;
        ObjectArray* sprites = references.uiSprites;
        setCursorAnim(CURSOR_MAIN, has(sprites, kCursorSprite) ? static_cast<Sprite*>((*sprites)[kCursorSprite]) : nullptr,
                      ownAnimation ? kCursorNothing : kCursorNo);
        return;
    }
    CActor* hotspot = world::hotspotAt(selected);
    setBarIcon(kUsedIcon);
    const int32_t record = world::word(hotspot, HotspotWord::objectRecord);
    const int32_t flags = screens::shortAt(references.objectRecords, record * kObjectRecordWords, 0);
    // A negative record means no object belongs to the hotspot, so it goes on to the script
    // whatever the flags read as.
    if (record >= 0 && (flags & OBJECT_HELD) != 0) {
        screens::showHudLabel(world::word(hotspot, HotspotWord::barText), 0);
        statics.examineSelected = 0;
        statics.examineTarget = 0;
        pushState(STATE_EXAMINE_PANEL);
        return;
    }
    runScript(world::word(hotspot, HotspotWord::script));
}
