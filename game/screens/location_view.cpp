// The location view (state 2): the investigation screen. Entering it builds the location's loading
// program and pushes the loading state over it, so that its first activation finds the scene loaded;
// every activation (the first, and each return from a screen pushed over it) sets up the view, the
// cursor, the HUD, the softkeys and the music again from the background actor's extra words; each
// frame moves the cursor, picks the hotspot under it and runs the scripts.
//
// The softkey labels and the caption bars' closing live here too: the view is their main user.
#include <initializer_list>

#include "game/drawing/text_box.h"
#include "game/frame.h"
#include "game/screens/scene_views.h"
#include "game/screens/screens.h"

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/events.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/input.h"
#include "game/script/actions.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/string.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

using world::BackgroundWord;

constexpr int32_t kNormalCursorLooks = 12;

// HUD texts and icons.
constexpr int32_t kMapTitleIcon = 3;
constexpr int32_t kOwnBarText = 0x2E54;
constexpr int32_t kMapBarText = 0x1702;
constexpr int32_t kOwnBarTextLayer = 14;

// The bottom bar's side button frames at rest.
constexpr int32_t kRightButtonIdle = 4;
constexpr int32_t kLeftButtonIdle = 3;
// What a use of the side buttons writes to the trace.
constexpr int32_t kLeftButtonTrace = 55;
constexpr int32_t kRightButtonTrace = 54;

// The view's snapshot while something is pushed over it.
constexpr int32_t kViewSnapshot = 1;
constexpr int32_t kArrivalPickLayer = 4;

// The arrows at the view's edges: the head's half height (its width), its inset from the edge, and the
// dark outline round the head that keeps it seen on sky, stone and water alike; the head is yellow
// while the scene goes on that way, grey at its end.
constexpr int32_t kEdgeArrowSize = 24;
constexpr int32_t kEdgeArrowInset = 6;
constexpr int32_t kEdgeArrowOutline = 3;
constexpr int32_t kEdgeArrowInk = 0xFFE066;
constexpr int32_t kEdgeArrowEndInk = 0x9A9A9A;
constexpr int32_t kEdgeArrowOutlineInk = 0x17324D;

// Panels over the scene: the tooltip and the hotspot label.
constexpr int32_t kPanelHeight = 22;
constexpr int32_t kPanelPadding = 16;
constexpr int32_t kLabelWidth = 200;
constexpr int32_t kPanelTextFlags = 0xA00;


CActor* selectedHotspot() { return world::hotspotAt(statics.selectedActor); }

bool buttonUsed(int32_t key, const int32_t (&zone)[4]) {
    return Game::isKeyPressed(key) || Game::isAreaTapped(zone[0], zone[1], zone[2], zone[3], true);
}

int32_t keepHintFlags(int32_t value) { return (statics.hintWord & kHintFlagBits) | (value & ~kHintFlagBits); }

void placeCursorFromScene() {
    Game::resetCursor();
    Game::showCursorIndicators();
    Game::setCameraNow(world::backgroundWord(BackgroundWord::cameraX), world::backgroundWord(BackgroundWord::cameraY));
    statics.hintWord = keepHintFlags(world::backgroundWord(BackgroundWord::hint));
    if ((statics.hintWord & HINT_STEPPING_BUTTONS) != 0) {
        auto* cursor = static_cast<Sprite*>((*references.uiSprites)[kCursorSprite]);
        Game::showCursorInstance(cursor, CURSOR_MAIN, 10, END_LOOP, 0);
        Game::showCursorInstance(cursor, CURSOR_COMPANION, 11, END_LOOP, 0);
    }
}

void setUpHud() {
    const int32_t location = statics.currentLocation;
    Game::setLayer12Pair(world::backgroundWord(BackgroundWord::title), kTitleIcon);
    for (int32_t element : {GUI_OVERLAY_HINT, GUI_OVERLAY_HINT_PARAM}) {
        Game::hideElement(GUI_LAYER_OVERLAY, element);
    }
    CActor* selected = selectedHotspot();
    const bool ownBarText = world::hasWord(selected, world::HotspotWord::pickLayer) &&
                            world::word(selected, world::HotspotWord::pickLayer) == kOwnBarTextLayer;
    if (!ownBarText) {
        statics.savedBarText = -1;
    }
    const int32_t leftButton = world::backgroundWord(BackgroundWord::leftButton);
    const int32_t rightButton = world::backgroundWord(BackgroundWord::rightButton);
    Game::setBar(ownBarText ? kOwnBarText : TEXT_SCENE_BAR, BAR_ICON_IDLE, leftButton, rightButton);
    Game::updateCaseCounter(location);
    Game::updateFlagCounter();
    Game::setSoftkeys(world::backgroundWord(BackgroundWord::rightSoftkey),
                      world::backgroundWord(BackgroundWord::leftSoftkey));
    statics.softkeyLayerActive = 0;
    if (location == LOCATION_MAP) {
        Game::focusMapMarker();
        Game::setBar(kMapBarText, BAR_ICON_IDLE, leftButton, rightButton);
        Game::updateMapProgress();
        Game::setLayer12Pair(world::backgroundWord(BackgroundWord::title), kMapTitleIcon);
    } else if (location == LOCATION_SUB_HOST) {
        Game::advanceObjectStates(false, true);
        Game::resetCursor();
        Game::showCursorIndicators();
        statics.hintWord = keepHintFlags(world::backgroundWord(BackgroundWord::hint));
    } else if (location == LOCATION_INTERROGATION && statics.debugRevealHotspots != 0) {
        Game::revealLocationHotspots();
    }
}

void enterView(int32_t level) {
    const int32_t location = states::readSceneParams(level).location;
    statics.currentLocation = location;
    // The credits' place is none a saved game goes on from: seen from the main menu ("About"), it left
    // its number as the saved location, and the next start's "Continue" went to the city map instead.
    if (location != LOCATION_AFTER_SCROLLER) {
        Game::writeSaveSection(2);
        Game::writeSaveData();
    }
    statics.actorLayerMask = (statics.gameFlags & GAME_FLAG_CLUE_MARKERS) != 0 ? ACTOR_LAYERS_WITH_FIGURES : ACTOR_LAYERS_SCENE;
    if (statics.locationSixLoaded != 0 && location == LOCATION_INTERROGATION) {
        Game::buildReenterProgram(LOCATION_INTERROGATION, false);
    } else {
        if (statics.locationSixLoaded != 0) {
            Game::unloadScenes();
            statics.locationSixLoaded = 0;
        }
        Game::buildLocationProgram(location, true);
        if (location == LOCATION_INTERROGATION) {
            statics.locationSixLoaded = 1;
        }
    }
    if (location == LOCATION_AFTER_SCROLLER) {
        Game::removeLoadingStep(STEP_SAVE, -1);
        Game::pushState(STATE_TEXT_SCROLLER);
    }
    Game::pushState(STATE_LOADING_PROGRAM);
    statics.scrollLeft = 0;
    statics.scrollRight = -1;
    statics.selectedActor = -1;
    statics.viewInitialised = 0;
    statics.dialogInterrogation = 0;
}

void activateView() {
    screens::setUpSceneBand();
    const int32_t cursorSlot = (*references.cursorInstances)[CURSOR_MAIN];
    const bool cursorAtRest = Game::getSpriteInstanceAnim(cursorSlot) <= kNormalCursorLooks;
    if (statics.viewInitialised == 0 || !cursorAtRest) {
        placeCursorFromScene();
    }
    Game::showCursor();
    setUpHud();
    Game::restoreView(kViewSnapshot);
    screens::startPickAndMusic();
    statics.viewInitialised = 1;
}

// A tap on an edge arrow has glided the view (the scene input follows the stylus there): it uses
// nothing, not even the place the arrow lies over.
bool edgeArrowTapped() {
    for (const bool right : {false, true}) {
        const screens::EdgeArrow arrow = screens::sceneEdgeArrow(right);
        if (arrow.shown && Game::isAreaTapped(arrow.x, arrow.y, arrow.w, arrow.h)) {
            return true;
        }
    }
    return false;
}

void updateView() {
    Game::updateSceneInput();
    Game::pickHotspot();
    Game::scriptTick();
    screens::updateOkButtonLook();
    const int32_t* highlight = statics.highlightRect;
    const bool arrowTapped = edgeArrowTapped();
    if (!arrowTapped &&
        (Game::isKeyPressed(KEYS_SELECT) || Game::isAreaTapped(screens::kOkButtonX, screens::kOkButtonY, screens::kOkButtonWidth, screens::kOkButtonHeight) ||
         Game::isAreaTapped(highlight[0], highlight[1], highlight[2], highlight[3]))) {
        Game::trace(73);
        statics.idleHintShown = 0;
        Game::doAction(ACTION_USE_FOCUSED_ACTOR, 0);
    }
    Game::updateHudButtons();
    if (statics.currentLocation == LOCATION_MAP) {
        Game::advanceTextReveal();
    }
}

void paintTooltip() {
    ShortArray* tooltip = references.tooltip;
    auto* font = has(references.fonts, 0) ? static_cast<Sprite*>((*references.fonts)[0]) : nullptr;
    ByteArray* text = Game::getText((*tooltip)[2]);
    const int32_t width =
        (font != nullptr && text != nullptr ? Sprite::stringWidthRange(font, text, 0, text->length, false, false) : 0) +
        kPanelPadding;
    if ((*tooltip)[0] + width > kGameWidth) {
        (*tooltip)[0] = static_cast<int16_t>(kGameWidth - width);
    } else if ((*tooltip)[0] < 0) {
        (*tooltip)[0] = 0;
    }
    const int32_t x = (*tooltip)[0];
    const int32_t y = (*tooltip)[1];
    Game::drawRoundPanel(x, y, width, kPanelHeight, -1, -1, 200, false, false, kPanelFill, kPanelBorder);
    Game::drawTextById((*tooltip)[2], x, y, width, kPanelHeight, kPanelTextFlags);
}

void paintHotspotLabel() {
    Game::getHotspotRect(statics.hotspotLabelIndex);
    IntArray* rect = references.frameRect;
    int32_t x = (*rect)[0] + (*rect)[2] / 2 - kLabelWidth / 2;
    if (x < 1) {
        x = 1;
    } else if (x > statics.viewWidth - kLabelWidth - 1) {
        x = statics.viewWidth - kLabelWidth - 1;
    }
    const int32_t y = (*rect)[1];
    if (Graphics* g = references.drawGraphics; g != nullptr) {
        Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    }
    Game::drawRoundPanel(x, y - kPanelHeight, kLabelWidth, kPanelHeight, -1, -1, 200, false, false, kPanelFill,
                         kPanelBorder);
    ByteArray* bytes = String::getBytes(references.hotspotLabel);
    Game::drawTextBox(bytes, x, y - kPanelHeight, kLabelWidth, kPanelHeight, kPanelTextFlags, 0);
}

// A scene lower or narrower than the scene band leaves the rest of the band to no one: what a screen
// drawn over the view put there (the examine panel's edge, a popup's, the loading screen's title
// above the credits' scene) would stay after it closed. That part of the band is kept black.
void clearBandOutsideView() {
    Graphics* g = references.drawGraphics;
    if (g == nullptr) {
        return;
    }
    const int32_t viewRight = statics.viewX + statics.viewWidth;
    const int32_t viewBottom = statics.viewY + statics.viewHeight;
    const int32_t bandRight = kSceneBandX + kSceneBandWidth;
    const int32_t bandBottom = kSceneBandY + kSceneBandHeight;
    Graphics::setClip(g, kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
    Graphics::setColor(g, 0);
    if (statics.viewY > kSceneBandY) {
        Graphics::fillRect(g, kSceneBandX, kSceneBandY, kSceneBandWidth, statics.viewY - kSceneBandY);
    }
    if (viewBottom < bandBottom) {
        Graphics::fillRect(g, kSceneBandX, viewBottom, kSceneBandWidth, bandBottom - viewBottom);
    }
    if (statics.viewX > kSceneBandX) {
        Graphics::fillRect(g, kSceneBandX, kSceneBandY, statics.viewX - kSceneBandX, kSceneBandHeight);
    }
    if (viewRight < bandRight) {
        Graphics::fillRect(g, viewRight, kSceneBandY, bandRight - viewRight, kSceneBandHeight);
    }
}

void paintEdgeArrows() {
    Graphics* g = references.drawGraphics;
    for (const bool right : {false, true}) {
        const screens::EdgeArrow arrow = screens::sceneEdgeArrow(right);
        if (!arrow.shown) {
            continue;
        }
        const int32_t direction = right ? drawing::ARROW_RIGHT : drawing::ARROW_LEFT;
        // The head's base is its centre point: the outline's head starts that much behind it.
        const int32_t base = right ? arrow.x : arrow.x + arrow.w - 1;
        const int32_t back = right ? -kEdgeArrowOutline : kEdgeArrowOutline;
        const int32_t middle = arrow.y + arrow.h / 2;
        Game::drawArrowHead(g, base + back, middle, kEdgeArrowSize + 2 * kEdgeArrowOutline, direction,
                            kEdgeArrowOutlineInk, kEdgeArrowOutlineInk, false);
        Game::drawArrowHead(g, base, middle, kEdgeArrowSize, direction, kEdgeArrowOutlineInk,
                            arrow.goesOn ? kEdgeArrowInk : kEdgeArrowEndInk, false);
    }
}

void paintView() {
    clearBandOutsideView();
    Game::paintScene();
    if (screens::clueMarkersWanted()) {
        Game::placeClueMarkers();
    }
    if (statics.underlayPaintDepth == 0) {
        paintEdgeArrows();
    }
    if (statics.tooltipShown != 0) {
        paintTooltip();
    }
    drawing::paintHud();
    if (statics.cursorOff == 0 && references.hotspotLabel != nullptr && (statics.hintWord & HINT_CURSOR_HIDDEN) == 0 &&
        statics.underlayPaintDepth == 0) {
        paintHotspotLabel();
    }
    statics.softkeyBarDirty = 1;
}

void clearSnapshot(int32_t index) {
    ObjectArray* snapshots = references.viewSnapshots;
    auto* fields = has(snapshots, index) ? static_cast<IntArray*>((*snapshots)[index]) : nullptr;
    for (int32_t i = 0; fields != nullptr && i < fields->length; ++i) {
        (*fields)[i] = -1;
    }
}

void stopBlinking() {
    ShortArray* layers = references.blinkListLayers;
    ShortArray* elements = references.blinkListElements;
    for (int32_t i = 0; i < kBlinkListSize && has(layers, i) && has(elements, i); ++i) {
        if ((*layers)[i] != -1 && (*elements)[i] != -1) {
            Game::clearElementFlags((*layers)[i], (*elements)[i], GUI_BLINK);
            (*layers)[i] = -1;
            (*elements)[i] = -1;
        }
    }
}

void leaveView() {
    clearSnapshot(kViewSnapshot);
    Game::restoreBar();
    statics.previousLocation = statics.currentLocation;
    screens::cancelSceneTimers();
    if (statics.currentLocation == LOCATION_AFTER_SCROLLER && statics.returnLocation != -1) {
        statics.currentLocation = statics.returnLocation;
    }
    if (statics.scriptsLocation == statics.currentLocation) {
        Game::writeLocationSections();
        Game::writeSaveData();
    }
    if (statics.scriptsLocation != LOCATION_INTERROGATION) {
        Game::unloadScenes();
    }
    Game::stopLeftButtonAnim();
    Game::stopRightButtonAnim();
    statics.hudButtonAction = -1;
    Game::restoreInteractionMode();
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME, kLeftButtonIdle);
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME, kRightButtonIdle);
    if (const int32_t text = world::locationValue(statics.currentLocation, LOCATION_TEXT); text != -1) {
        Game::unloadTextPack((text >> 8) & 0xFF);
    }
    statics.viewInitialised = 0;
    statics.tooltipShown = 0;
    statics.cursorBlocked = 0;
    statics.captionBarsShown = 0;
    Game::closeCinemaBars(1);
    stopBlinking();
    if (screens::clueMarkersWanted()) {
        Game::placeClueMarkers();
    }
}

}  // namespace

screens::EdgeArrow screens::sceneEdgeArrow(bool right) {
    const int32_t hint = statics.hintWord;
    const int32_t follow = hint & kFollowBits;
    const bool stylusMovesView = (hint & kCursorModeBits) == CURSOR_FREE &&
                                 (follow == FOLLOW_AT_ONCE || follow == FOLLOW_PUSHED || follow == FOLLOW_GLIDE);
    const int32_t half = statics.viewWidth / 2;
    const bool wider = statics.scrollRight - statics.scrollLeft > statics.viewWidth;
    const bool goesOn = right ? statics.viewCentreX < statics.scrollRight - half
                              : statics.viewCentreX > statics.scrollLeft + half;
    const int32_t x = right ? statics.viewX + statics.viewWidth - kEdgeArrowInset - kEdgeArrowSize - 1
                            : statics.viewX + kEdgeArrowInset;
    const int32_t y = statics.viewY + statics.viewHeight / 2 - kEdgeArrowSize;
    const bool shown = stylusMovesView && wider && statics.viewWidth > 0 && statics.cursorOff == 0 &&
                       (hint & HINT_CURSOR_HIDDEN) == 0 && Game::topStateId() == STATE_LOCATION_VIEW;
    return {shown, shown && goesOn, x, y, kEdgeArrowSize + 1, 2 * kEdgeArrowSize + 1};
}

// ---------------------------------------------------------------------------------------------
// What both location views share
// ---------------------------------------------------------------------------------------------

void screens::setUpSceneBand() {
    Game::setViewport(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
    const int32_t slot = statics.sceneSlot;
    int32_t width = kSceneBandWidth;
    int32_t height = kSceneBandHeight;
    // A map without tiles (its pieces were missing) leaves the scene one band in size.
    const bool hasMap = has(references.sceneMap, slot) && (*references.sceneMap)[slot] != nullptr;
    const int32_t mapWidth = hasMap ? (*references.sceneMapWidth)[slot] * (*references.sceneTileWidth)[slot] : 0;
    const int32_t mapHeight = hasMap ? (*references.sceneMapHeight)[slot] * (*references.sceneTileHeight)[slot] : 0;
    if (mapWidth > 0 && mapHeight > 0) {
        width = mapWidth;
        height = mapHeight;
        Game::setViewport(kSceneBandX, kSceneBandY, width < kSceneBandWidth ? width : kSceneBandWidth,
                          height < kSceneBandHeight ? height : kSceneBandHeight);
    }
    statics.sceneWidth = width;
    statics.sceneHeight = height;
    if (statics.scrollRight == -1) {
        statics.scrollLeft = 0;
        statics.scrollRight = width;
    }
}

void screens::startPickAndMusic() {
    statics.previousPickLayer = statics.pickLayer;
    statics.previousPaintLayer = statics.paintLayer;
    statics.selectedActor = -1;
    statics.pickLayer = kArrivalPickLayer;
    statics.paintLayer = 0;
    const int32_t music = world::backgroundWord(BackgroundWord::music);
    if (statics.musicPending != 0 && music != -1) {
        SoundServer::stopSound();
        SoundServer::playSoundNow(music, -1, 1);
        statics.musicPending = 0;
    }
}

void screens::cancelSceneTimers() {
    statics.flashTick = -1;
    Game::removeEvent(EVENT_FLASH_ENDED);
    statics.shakeTick = -1;
    Game::removeEvent(EVENT_SHAKE_ENDED);
}

bool screens::clueMarkersWanted() {
    ShortArray* statistics = references.statistics;
    return has(statistics, STAT_GAME_MODE) && (*statistics)[STAT_GAME_MODE] != kHighestGameMode &&
           (statics.gameFlags & GAME_FLAG_CLUE_MARKERS) != 0;
}

// ---------------------------------------------------------------------------------------------
// The state
// ---------------------------------------------------------------------------------------------

void Game::locationViewState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: enterView(level); break;
        case MSG_ACTIVATE: activateView(); break;
        case MSG_UPDATE: updateView(); break;
        case MSG_PAINT: paintView(); break;
        case MSG_DEACTIVATE:
            saveViewSnapshot(kViewSnapshot);
            statics.viewCoverCount += 1;
            if (screens::clueMarkersWanted()) {
                placeClueMarkers();
            }
            break;
        case MSG_EXIT: leaveView(); break;
        default: break;
    }
}

void Game::focusMapMarker() {
    // The sign of the location the player comes from, when it has one on the map and is on it;
    // otherwise the first sign that can be stepped to.
    const int32_t previous = statics.previousLocation;
    const int32_t markerId = previous != -1 ? world::locationValue(previous, LOCATION_MAP_ACTOR) : -1;
    int32_t index = -1;
    if (markerId != -1 && world::locationValue(previous, LOCATION_MAP_STATE) >= 1 &&
        CActor::findById(markerId) != nullptr) {
        index = CActor::findHotspotIndexById(markerId);
    }
    if (index == -1) {
        index = nextSelectableHotspot(-1);
    }
    if (index >= 0) {
        focusHotspot(index);
        setCameraNow(statics.cameraTargetX, statics.cameraTargetY);
    }
}

// ---------------------------------------------------------------------------------------------
// The HUD bar's shortcut buttons, on every screen that shows the bar: the left one opens popup 3,
// the right one the case file
// ---------------------------------------------------------------------------------------------

void Game::updateHudButtons() {
    if (statics.hudBarShown == 0) {
        return;
    }
    // The right button wins a frame in which both are used.
    if (statics.rightBarButtonShown != 0 && buttonUsed(KEY_RIGHT_BAR_BUTTON, drawing::kRightButtonZone)) {
        trace(kRightButtonTrace);
        doAction(ACTION_OPEN_CASE_FILE, 0);
        statics.hudButtonAction = -1;
        return;
    }
    if (statics.leftBarButtonShown != 0 && buttonUsed(KEY_LEFT_BAR_BUTTON, drawing::kLeftButtonZone)) {
        trace(kLeftButtonTrace);
        doAction(ACTION_OPEN_POPUP_3, 0);
    }
    statics.hudButtonAction = -1;
}
