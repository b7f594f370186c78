// The tool view (state 15): the player sweeps one of the investigation tools over the scene, or over
// the area of the open focus view, to find hidden hotspots. The tool its parameters name picks the mode:
//   mode 1  a lens swept left to right; what it passed over is revealed, the rest stays as drawn
//   mode 2  the same over purple stripes
//   mode 3  a zoom: select holds it, and only while it is held do its hotspots answer
//   mode 4  a scanner swept top to bottom; a scan (event 3) opens two lines from the cursor, and the
//           scan script of the hotspot found runs once both lines reach the view's edges
// Hotspots answer only on the tool's pick layer. The view is left by event 15, by the right softkey
// when no script runs unwaited, or by select after the scripts allowed it; a hotspot with state bit
// 0x10 is run instead of leaving when one exists.
//
// The reach only grows: it is the farthest the cursor has been, within the view, along the sweep.
#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/events.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "runtime/debug.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// Per mode (index mode - 1): the cursor's uiSprites entry, its first animation, the pick and paint
// layer, and the interaction mode: the tools' hint value with the mode's cursor.
constexpr int32_t kToolHint = HINT_HOTSPOT_FORM | PLACE_CLAMPED | FOLLOW_NONE;
struct ToolMode {
    int32_t sprite;
    int32_t animation;
    int32_t layer;
    int32_t hint;
};
constexpr ToolMode kToolModes[] = {
    {6, 0, 1, kToolHint | CURSOR_FREE},
    {7, 5, 2, kToolHint | CURSOR_HORIZONTAL_ARROWS},
    {8, 13, 13, kToolHint | CURSOR_FREE},
    {9, 0, 3, kToolHint | CURSOR_VERTICAL_ARROWS},
};

constexpr int32_t kToolSound = 123;
constexpr int32_t kExitHotspotBits = 0x10;
constexpr int32_t kHighlightLinked = 0x2;
constexpr int32_t kZoomRestFrames = 25;
constexpr int32_t kScanStep = 6;
// The stripes above the scanner's band end this far past the line offset (the band covers them), and
// start from the view's top on its second row, the rows they take below the band too.
constexpr int32_t kStripesLead = 15;
constexpr int32_t kStripesPhase = 1;
constexpr int32_t kPurple = static_cast<int32_t>(0xFF440066);
constexpr int32_t kTeal = static_cast<int32_t>(0xFF008080);


const ToolMode& toolMode() { return kToolModes[statics.toolViewMode - 1]; }

int32_t modeOfTool(int32_t tool) {
    switch (tool) {
        case TOOL_LENS: return TOOL_MODE_LENS;
        case TOOL_STRIPES: return TOOL_MODE_STRIPES;
        case TOOL_ZOOM: return TOOL_MODE_ZOOM;
        default: return TOOL_MODE_SCANNER;
    }
}

using world::ActorWord;
using world::word;

int32_t cursorSlot(int32_t index) {
    ShortArray* slots = references.cursorInstances;
    return slots != nullptr && index < slots->length ? (*slots)[index] : -1;
}

void setCursorHeld(bool held) {
    const int32_t slot = cursorSlot(CURSOR_MAIN);
    ByteArray* flags = references.spriteInstanceFlags;
    if (slot < 0 || flags == nullptr || slot >= flags->length) {
        return;
    }
    (*flags)[slot] = static_cast<int8_t>(held ? (*flags)[slot] | INSTANCE_HELD : (*flags)[slot] & ~INSTANCE_HELD);
}

// The width and height of the animation's first step; 0 x 0 without a sprite.
void measureFrame(Sprite* sprite, int32_t animation, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (sprite != nullptr) {
        Game::getFrameRect(sprite, animation, 0);
        width = (*references.frameRect)[2];
        height = (*references.frameRect)[3];
    }
}

// The view's left edge and top in the scene, as the camera point is measured from them.
int32_t viewSceneLeft() { return statics.viewCentreX + statics.shakeX - statics.viewWidth / 2; }
int32_t viewSceneTop() { return statics.viewCentreY + statics.shakeY - statics.viewHeight / 2; }

// The rectangle the tool sweeps inside an open focus view: the focused hotspot's linked rectangle,
// or what the selectable objects of the focus layer span. False when neither gives one.
bool focusRectangle(int32_t tool, int32_t rect[4]) {
    if (statics.focusedHotspot != -1) {
        CActor* focused = world::hotspotAt(statics.focusedHotspot);
        if (focused == nullptr || focused->linkIndex == -1) {
            return false;
        }
        CActor* linked = world::hotspotAt(focused->linkIndex);
        if (linked == nullptr) {
            return false;
        }
        rect[0] = word(linked, ActorWord::x, 0);
        rect[1] = word(linked, ActorWord::y, 0);
        rect[2] = word(linked, world::HotspotWord::width, 0);
        rect[3] = word(linked, world::HotspotWord::height, 0);
        if (tool == TOOL_ZOOM) {
            focused->highlight = static_cast<int8_t>(focused->highlight | kHighlightLinked);
        }
        return true;
    }
    // Each later object only lowers the corner and raises the size, so the rectangle need not
    // cover all of them.
    bool found = false;
    for (CActor* actor = CActor::findPreviousObjectOnLayer(nullptr, statics.focusLayer); actor != nullptr;
         actor = CActor::findPreviousObjectOnLayer(actor, statics.focusLayer)) {
        if ((word(actor, ActorWord::state, 0) & ACTOR_SELECTABLE) == 0) {
            continue;
        }
        int32_t w = 0;
        int32_t h = 0;
        measureFrame(actor->sprite, word(actor, ActorWord::animation, 0), w, h);
        const int32_t x = word(actor, ActorWord::x, 0);
        const int32_t y = word(actor, ActorWord::y, 0);
        if (!found) {
            rect[0] = x;
            rect[1] = y;
            rect[2] = w;
            rect[3] = h;
            found = true;
            continue;
        }
        rect[0] = x < rect[0] ? x : rect[0];
        rect[1] = y < rect[1] ? y : rect[1];
        rect[2] = w > rect[2] ? w : rect[2];
        rect[3] = h > rect[3] ? h : rect[3];
    }
    return found;
}

// Every queued code of the event that may be removed by id goes.
void dropQueuedEvent(int32_t event) {
    IntArray* queue = references.eventQueue;
    for (int32_t index = statics.eventCount - 1; queue != nullptr && index >= 0; --index) {
        const int32_t code = (*queue)[index];
        if ((code & kEventIdBits) == event && (code & EVENT_KEPT) == 0) {
            Game::removeEventAt(index);
        }
    }
}

void placeScanLines() {
    const int32_t y =
        statics.viewHeight / 2 - statics.viewCentreY + statics.cameraY + statics.viewY;
    Game::setSpriteInstancePosition(cursorSlot(0), statics.cameraX, y + statics.scanTop);
    Game::setSpriteInstancePosition(cursorSlot(1), statics.cameraX, y + statics.scanBottom);
}

void showScanLines() {
    Game::showCursorSlotClipped(0, 2, END_LOOP, 0);
    Game::showCursorSlotClipped(1, 3, END_LOOP, 0);
}

void onEnter(int32_t level) {
    references.toolCursorSprite = nullptr;
    statics.toolReach = 0;
    statics.toolReady = 0;
    statics.scanDone = 0;
    statics.toolViewExitAllowed = 0;
    const int32_t tool = states::readToolViewParams(level).tool;
    if (statics.focusLayer == -1) {
        references.drawGraphics = references.tileCacheGraphics;
        Game::resetTileScroll();
        Game::updateTileCache(false);
        Game::paintActorsToTileCache(-1);
    } else if (int32_t rect[4] = {0, 0, 0, 0}; focusRectangle(tool, rect)) {
        rect[1] += kSceneBandY;
        if (tool == TOOL_TALL_SCANNER) {
            Game::setViewport(rect[0], rect[1] - 20, rect[2], rect[3] + 40);
        } else {
            Game::setViewport(rect[0], rect[1], rect[2], rect[3]);
        }
    }
    dropQueuedEvent(EVENT_CURSOR_ANIMATION_ENDED);
    dropQueuedEvent(EVENT_CLOSE_TOOL_VIEW);
    Game::hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);

    statics.toolViewMode = modeOfTool(tool);
    const ToolMode& mode = toolMode();
    ObjectArray* sprites = references.uiSprites;
    references.toolCursorSprite =
        sprites != nullptr && mode.sprite < sprites->length ? static_cast<Sprite*>((*sprites)[mode.sprite]) : nullptr;
    statics.previousPickLayer = statics.pickLayer;
    statics.previousPaintLayer = statics.paintLayer;
    statics.pickLayer = mode.layer;
    statics.paintLayer = mode.layer;
    statics.actorLayerMask = (statics.gameFlags & GAME_FLAG_CLUE_MARKERS) != 0 ? ACTOR_LAYERS_WITH_FIGURES : ACTOR_LAYERS_SCENE;
    if (statics.toolViewMode == TOOL_MODE_STRIPES) {
        Game::drawStripes(kPurple, statics.viewX, statics.viewY - kSceneBandY, statics.viewWidth, statics.viewHeight, 2,
                          references.tileCacheGraphics);
    } else if (statics.toolViewMode == TOOL_MODE_ZOOM) {
        statics.toolReady = 1;
        statics.zoomHeld = 0;
        statics.zoomFrames = 0;
    } else if (statics.toolViewMode == TOOL_MODE_SCANNER) {
        statics.scanScript = -1;
    }

    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    measureFrame(references.toolCursorSprite, mode.animation, frameWidth, frameHeight);
    if (statics.toolViewMode != TOOL_MODE_ZOOM) {
        SoundServer::playSound(kToolSound, 1);
    }
    Game::resetCursor();
    Game::showCursorIndicators();
    const int32_t slots = references.cursorInstances != nullptr ? references.cursorInstances->length : 0;
    Game::setCursorSlotsVisible(CURSOR_FIRST_INDICATOR, slots, false);

    int32_t x = viewSceneLeft();
    int32_t y = statics.viewY - kSceneBandY;
    switch (statics.toolViewMode) {
        case TOOL_MODE_SCANNER: y = statics.viewY + frameHeight / 2 - 51; break;
        case TOOL_MODE_ZOOM:
            x += (statics.viewWidth - frameWidth) / 2;
            y = statics.viewY + (statics.viewHeight - frameHeight) / 2 - kSceneBandY;
            break;
        default: x += frameWidth / 2; break;
    }
    Game::setCamera(x, y);

    statics.toolCursorWidth = frameWidth;
    statics.toolCursorHeight = frameHeight;
    if (statics.toolViewMode == TOOL_MODE_ZOOM) {
        Game::showCursorSlotClipped(0, 0, END_LOOP, 0);
    } else {
        Game::showCursorSlotClipped(0, 0, END_CHAIN, EVENT_CURSOR_ANIMATION_ENDED | EVENT_ONCE);
    }
}

void onActivate() {
    if (statics.toolViewMode == TOOL_MODE_ZOOM || statics.toolViewMode == TOOL_MODE_SCANNER) {
        statics.scrollLeft = -10;
        statics.scrollRight = statics.sceneWidth;
    } else {
        statics.scrollLeft = viewSceneLeft();
        statics.scrollRight = statics.scrollLeft + statics.viewWidth;
    }
    statics.previousHintWord = statics.hintWord;
    statics.hintWord = (statics.hintWord & kHintFlagBits) | toolMode().hint;
    Game::showCursor();
    if (statics.toolViewMode == TOOL_MODE_SCANNER && statics.scanDone != 0) {
        statics.hintWord = (statics.hintWord & ~kCursorModeBits) | CURSOR_FIXED;
    }
    Game::hideLeftBarButton();
    Game::hideRightBarButton();
    Game::hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
    Game::setSoftkeys(3, 0);
    setCursorHeld(false);
}

void updateScan() {
    if (statics.scanDone != 0) {
        showScanLines();
        placeScanLines();
        return;
    }
    const bool scanRequested = Game::removeEvent(EVENT_SCAN);
    if (!scanRequested && statics.scanRunning == 0) {
        return;
    }
    if (statics.scanRunning == 0) {
        statics.scanTop = 0;
        statics.scanBottom = 0;
        showScanLines();
        statics.scanRunning = 1;
        statics.hintWord = (statics.hintWord & ~kCursorModeBits) | CURSOR_FIXED;
        return;
    }
    const int32_t topLimit = statics.viewY - statics.cameraY - 15;
    const int32_t bottomLimit = statics.viewY - statics.cameraY + statics.viewHeight - 105;
    statics.scanTop = statics.scanTop - kScanStep > topLimit ? statics.scanTop - kScanStep : topLimit;
    statics.scanBottom = statics.scanBottom + kScanStep < bottomLimit ? statics.scanBottom + kScanStep : bottomLimit;
    placeScanLines();
    // Without a scan script the lines stay at their limits and the scan never finishes.
    if (statics.scanTop == topLimit && statics.scanBottom == bottomLimit && statics.scanScript >= 0) {
        Game::runScript(statics.scanScript);
        statics.scanScript = -1;
        statics.scanRunning = 0;
        statics.scanDone = 1;
    }
}

bool leaveRequested() {
    if (Game::removeEvent(EVENT_CLOSE_TOOL_VIEW)) {
        return true;
    }
    if ((Game::isKeyPressed(KEY_RIGHT_SOFTKEY) ||
         Game::isAreaTapped(kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight)) &&
        (statics.scriptWaiting == 1 || !Game::isAnyScriptRunning())) {
        return true;
    }
    return statics.toolViewExitAllowed != 0 && Game::isKeyPressed(KEYS_SELECT);
}

void updateZoom() {
    if (Game::isKeyPressed(KEYS_SELECT)) {
        Game::trace(107);
        statics.zoomHeld = 1;
        statics.zoomFrames = 0;
        Game::showCursorSlotClipped(0, 2, END_HOLD, EVENT_CURSOR_ANIMATION_ENDED | EVENT_ONCE);
    }
    if (statics.zoomHeld != 0) {
        return;
    }
    if (Game::isCameraAtRest()) {
        if (statics.zoomFrames == kZoomRestFrames) {
            Game::showCursorSlotClipped(0, 1, END_LOOP, 0);
        }
        statics.zoomFrames += 1;
    } else {
        if (statics.zoomFrames > kZoomRestFrames) {
            Game::showCursorSlotClipped(0, 0, END_LOOP, 0);
        }
        statics.zoomFrames = 0;
    }
}

void onUpdate() {
    if (statics.toolReady != 0) {
        Game::updateSceneInput();
        const int32_t position = statics.toolViewMode == TOOL_MODE_SCANNER ? statics.cameraY - viewSceneTop()
                                                                   : statics.cameraX - viewSceneLeft();
        if (position > statics.toolReach) {
            statics.toolReach = position;
        }
    }
    Game::pickHotspot();
    if (Game::removeEvent(EVENT_CURSOR_ANIMATION_ENDED)) {
        if (statics.toolViewMode == TOOL_MODE_ZOOM) {
            statics.zoomHeld = 0;
        }
        statics.toolReady = 1;
        Game::showCursorSlotClipped(0, statics.toolViewMode == TOOL_MODE_ZOOM ? 0 : 1, END_LOOP, 0);
    }
    if (statics.toolViewMode == TOOL_MODE_SCANNER) {
        updateScan();
    }
    Game::scriptTick();
    if (leaveRequested()) {
        Game::trace(106);
        if (!CActor::activateFirstHotspot(kExitHotspotBits)) {
            const int32_t mode = statics.toolViewMode;
            Game::popState();
            // The lens leaves the screen below it too, but never the bottom of the stack.
            if (mode == TOOL_MODE_LENS && statics.stateLevel >= 1) {
                Game::popState();
            }
            statics.scanTop = 0;
            statics.scanBottom = 0;
            return;
        }
    }
    if (statics.toolViewMode == TOOL_MODE_ZOOM) {
        updateZoom();
    }
    Game::updateHudButtons();
}

void onPaint() {
    drawing::paintHud();
    Graphics* g = references.drawGraphics;
    Game::setClipArea(g, CLIP_SCENE_BAND);
    if (g != nullptr && references.tileCache != nullptr) {
        Graphics::drawImage(g, references.tileCache, kSceneBandX, kSceneBandY, Graphics::TOP | Graphics::LEFT);
    }
    if (statics.toolViewMode == TOOL_MODE_SCANNER) {
        Game::setSceneViewport(statics.viewX, statics.viewY, statics.viewWidth, statics.toolReach);
    } else {
        Game::setSceneViewport(statics.viewX, statics.viewY, statics.toolReach, statics.viewHeight);
    }
    if (statics.focusLayer != -1) {
        Game::setSceneViewport(statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight);
        Game::setClipArea(references.drawGraphics, CLIP_SCENE_BAND);
        Game::drawActorFrame(statics.previousPaintLayer);
        Game::paintFocusedActors();
    }
    const bool bandShown = statics.toolViewMode == TOOL_MODE_SCANNER &&
                           !((statics.hintWord & HINT_CURSOR_HIDDEN) != 0 && statics.scanDone == 0);
    if (statics.toolViewMode == TOOL_MODE_SCANNER && !bandShown) {
        Game::setSceneViewport(0, 0, 0, 0);
    }
    if (bandShown) {
        // The band between the two scan lines; striped above and below it. The stripes above start at
        // the view's top, so that no strip of the view above the band is left untinted.
        const int32_t h = statics.toolCursorHeight;
        const int32_t lineOffset = statics.viewHeight / 2 - h / 2 - statics.shakeY - statics.viewCentreY;
        int32_t bandTop = lineOffset + statics.scanTop + statics.viewY + statics.cameraY;
        bandTop = bandTop < statics.viewY ? statics.viewY
                                          : (bandTop > statics.viewY + statics.viewHeight ? statics.viewY +
                                                                                                statics.viewHeight
                                                                                          : bandTop);
        const int32_t bandHeight = h - statics.scanTop + statics.scanBottom;
        Game::setSceneViewport(statics.viewX, bandTop, statics.viewWidth, bandHeight);
        const int32_t stripesTop = statics.viewY + kStripesPhase;
        Game::shadeRect(kTeal, statics.viewX, stripesTop, statics.viewWidth,
                        statics.viewY + kStripesLead + lineOffset + statics.cameraY - stripesTop, 2);
        Game::shadeRect(kTeal, statics.viewX,
                        h / 2 + statics.viewHeight / 2 - statics.shakeY - statics.viewCentreY + statics.cameraY +
                            statics.viewY,
                        statics.viewWidth,
                        statics.shakeY - statics.viewHeight / 2 + statics.viewCentreY - h / 2 - statics.cameraY +
                            statics.viewHeight - 10,
                        2);
        const int32_t clipY = lineOffset + statics.scanTop + statics.cameraY + statics.viewY;
        if (Graphics* band = references.drawGraphics; band != nullptr) {
            Graphics::setClip(band, statics.viewX, clipY, statics.viewWidth, bandHeight);
        }
        Game::drawColorRect(statics.viewX, clipY, statics.viewWidth, bandHeight, 0, 1);
    }
    Game::paintActors(statics.actorLayerMask, statics.paintLayer, true, 0);
    statics.softkeyBarDirty = 1;
}

void onDeactivate() {
    Game::restoreInteractionMode();
    setCursorHeld(true);
}

void onExit() {
    if (CActor* focused = statics.focusedHotspot != -1 ? world::hotspotAt(statics.focusedHotspot) : nullptr;
        focused != nullptr && focused->linkIndex != -1) {
        focused->highlight = static_cast<int8_t>(focused->highlight & ~kHighlightLinked);
    }
    if (statics.toolViewMode == TOOL_MODE_STRIPES && statics.focusLayer != -1) {
        ObjectArray* objects = world::slotTable(references.objectActors);
        for (int32_t i = 0; objects != nullptr && i < objects->length; ++i) {
            CActor* actor = world::actorAt(objects, i);
            if (actor != nullptr && word(actor, world::ObjectWord::layer, 0) == statics.focusLayer &&
                (actor->kind == ACTOR_OBJECT || actor->kind == ACTOR_BACKGROUND)) {
                world::setWord(actor, world::ObjectWord::palette, 0);
            }
        }
    }
    statics.scrollRight = -1;
    statics.scrollLeft = 0;
    references.toolCursorSprite = nullptr;
    statics.toolReady = 0;
    statics.toolViewMode = 0;
    Game::resetCursor();
    Game::resetInteractionMode();
    if (statics.focusLayer != -1) {
        statics.pickLayer = statics.previousPickLayer;
        statics.paintLayer = statics.previousPaintLayer;
    } else {
        statics.previousPickLayer = statics.pickLayer;
        statics.pickLayer = 0;
        statics.actorLayerMask = (statics.gameFlags & GAME_FLAG_CLUE_MARKERS) != 0 ? ACTOR_LAYERS_WITH_FIGURES : ACTOR_LAYERS_SCENE;
    }
    Game::resetSceneViewport();
    statics.scanRunning = 0;
    statics.scanTop = 0;
    statics.scanBottom = 0;
    // Without a focus view the cache holds the unwrapped picture of the whole scene, actors and all,
    // that entering drew: the view below must redraw it in its wrapped layout on its next update.
    if (statics.focusLayer == -1) {
        Game::resetTileScroll();
    }
}

}  // namespace

void Game::toolViewState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: onEnter(level); break;
        case MSG_ACTIVATE: onActivate(); break;
        case MSG_UPDATE: onUpdate(); break;
        case MSG_PAINT: onPaint(); break;
        case MSG_DEACTIVATE: onDeactivate(); break;
        case MSG_EXIT: onExit(); break;
        default: break;
    }
}

void Game::setSceneViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    statics.sceneViewport[0] = x;
    statics.sceneViewport[1] = y;
    statics.sceneViewport[2] = width;
    statics.sceneViewport[3] = height;
}

void Game::showCursorSlotClipped(int32_t slot, int32_t animation, int32_t endMode, int32_t endEvent) {
    showCursorInstance(references.toolCursorSprite, slot, animation, endMode, endEvent);
    ShortArray* cursors = references.cursorInstances;
    if (cursors != nullptr && slot >= 0 && slot < cursors->length && (*cursors)[slot] >= 0) {
        setSpriteInstanceClip((*cursors)[slot], CLIP_VIEW);
    }
}
