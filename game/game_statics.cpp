// The Game class's two initialisers, in the game's order, and the registration of the game's classes
// with the runtime. This file keeps the order in which the game creates its statics; the header
// groups the same statics by the file that owns them.
//
// Every array made here is stored in its static (a collector root) before the next allocation, and
// arrays of arrays are filled through the rooted outer array, because any allocation may collect
// and move element blocks.
#include <cstddef>
#include <iterator>

#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/midlet.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "runtime/application.h"

GameStatics Game::statics;

// The collector takes the references part as a plain run of object pointers.
static_assert(offsetof(GameStatics, references) == 0);

namespace {

// The actor type table: 64 rows of {sprite or map, tileset, kind, flag}.
constexpr int32_t kActorTypes[64][4] = {
    {185, 173, 4, 0}, {186, 174, 4, 0}, {178, 168, 4, 0}, {184, 172, 4, 0},
    {187, 175, 4, 0}, {183, 171, 4, 0}, {182, 170, 4, 0}, {180, 169, 4, 0},
    {189, 176, 4, 0}, {0, 0, 2, 0},     {0, 0, 1, 0},     {153, 0, 3, 0},
    {155, 0, 3, 0},   {0, 0, 7, 0},     {157, 0, 3, 0},   {160, 0, 3, 0},
    {154, 0, 3, 0},   {157, 0, 3, 1},   {158, 0, 3, 0},   {151, 0, 3, 0},
    {163, 0, 3, 0},   {128, 0, 3, 0},   {129, 0, 3, 0},   {130, 0, 3, 0},
    {149, 0, 3, 0},   {150, 0, 3, 0},   {70, 0, 3, 0},    {161, 0, 3, 0},
    {99, 0, 3, 0},    {100, 0, 3, 0},   {101, 0, 3, 0},   {0, 0, 8, 0},
    {96, 0, 3, 0},    {97, 0, 3, 0},    {0, 0, 3, 0},     {0, 0, 5, 0},
    {147, 0, 3, 0},   {138, 0, 3, 0},   {145, 0, 3, 0},   {190, 177, 4, 0},
    {140, 0, 3, 0},   {179, 168, 4, 0}, {0, 0, 9, 0},     {146, 0, 3, 0},
    {139, 0, 3, 1},   {152, 0, 3, 0},   {144, 0, 3, 0},   {156, 0, 3, 0},
    {159, 0, 3, 1},   {129, 0, 3, 1},   {162, 0, 3, 0},   {167, 0, 3, 0},
    {165, 0, 3, 1},   {181, 174, 4, 0}, {143, 0, 3, 0},   {0, 0, 3, 0},
    {188, 168, 4, 0}, {166, 0, 3, 0},   {164, 0, 3, 0},   {141, 0, 3, 2},
    {136, 0, 3, 2},   {142, 0, 3, 0},   {148, 0, 3, 0},   {137, 0, 3, 1},
};

constexpr int32_t kInterrogationLayout[3] = {109, 180, 260};
constexpr int16_t kFont0Spacing[] = {0, 1, 0, 1, 0, 1};
constexpr int16_t kFont1Spacing[] = {0, -1, -1, -1, 0, -1, -1};

IntArray* filledIntArray(int32_t length, int32_t value) {
    IntArray* array = newIntArray(length);
    for (int32_t i = 0; array != nullptr && i < length; ++i) {
        (*array)[i] = value;
    }
    return array;
}

ShortArray* filledShortArray(int32_t length, int16_t value) {
    ShortArray* array = newShortArray(length);
    for (int32_t i = 0; array != nullptr && i < length; ++i) {
        (*array)[i] = value;
    }
    return array;
}

// An ObjectArray of `count` arrays made by makeInner, stored into *slot before the inner ones are made.
template <class Inner>
void makeArrayOfArrays(ObjectArray*& slot, int32_t count, Inner* (*makeInner)(int32_t), int32_t innerLength) {
    slot = newObjectArray(0, count);
    for (int32_t i = 0; slot != nullptr && i < count; ++i) {
        Inner* inner = makeInner(innerLength);
        (*slot)[i] = inner;
    }
}

}  // namespace

// One assignment per static, in the order the game makes them: the allocations' order is the
// game's own, and a list read top to bottom shows every static's first value in one place.
void Game::_clinit_() {
    GameReferenceStatics& references = statics.references;
    statics.paused = 1;
    statics.gameTick = 0;
    statics.tickAccumulator = 0;
    statics.frameDelta = 0;
    statics.frameStartTime = 0;
    statics.frameCapEnabled = 1;
    references.fonts = newObjectArray(0, 2);
    statics.fpsTimeAccumulator = 0;
    references.keySequenceNames = newObjectArray(0, 16);
    references.keySequences = newObjectArray(0, 16);
    references.debugLines = newObjectArray(0, 16);
    references.keySequenceProgress = newByteArray(16);
    references.debugFlags = newBoolArray(16);
    references.savedClip = newIntArray(5);
    references.interrogationLayout = newIntArray(3);
    for (int32_t i = 0; references.interrogationLayout != nullptr && i < 3; ++i) {
        (*references.interrogationLayout)[i] = kInterrogationLayout[i];
    }
    statics.tipPictureInstance = -1;
    statics.scriptWaitKind = -1;
    statics.scriptWaitArg = -1;
    statics.arrowDownPressed = 0;
    statics.arrowUpPressed = 0;
    statics.locationMusicStarted = 0;
    statics.jitterAmplitude = 1;
    statics.sceneSlot = 0;
    for (int32_t& value : statics.textScrollArea) {
        value = 0;
    }
    statics.textScrollUp = 0;
    statics.textScrollDown = 0;

    constexpr int32_t kSlots = 64;
    references.spriteInstanceOrder = newShortArray(kSlots);
    references.spriteInstanceSprite = newObjectArray(0, kSlots);
    references.spriteInstancePalette = newByteArray(kSlots);
    references.spriteInstanceX = newShortArray(kSlots);
    references.spriteInstanceY = newShortArray(kSlots);
    references.spriteInstanceAnimation = newByteArray(kSlots);
    references.spriteInstanceStep = newByteArray(kSlots);
    references.spriteInstanceTimer = newByteArray(kSlots);
    references.spriteInstanceLayer = newByteArray(kSlots);
    references.spriteInstanceEndMode = newByteArray(kSlots);
    references.spriteInstanceDrawnX = newShortArray(kSlots);
    references.spriteInstanceDrawnY = newShortArray(kSlots);
    references.spriteInstanceBoxX = newShortArray(kSlots);
    references.spriteInstanceBoxY = newShortArray(kSlots);
    references.spriteInstanceBoxWidth = newShortArray(kSlots);
    references.spriteInstanceBoxHeight = newShortArray(kSlots);
    references.spriteInstanceNextAnimation = newByteArray(kSlots);
    references.spriteInstanceNextEndMode = newByteArray(kSlots);
    references.spriteInstanceEndEvent = newShortArray(kSlots);
    references.spriteInstanceStepEventA = newShortArray(kSlots);
    references.spriteInstanceStepEventB = newShortArray(kSlots);
    references.spriteInstanceFlags = newByteArray(kSlots);
    references.spriteInstanceTransform = newByteArray(kSlots);
    references.spriteInstanceClipArea = newByteArray(kSlots);
    references.spriteInstanceRect = newIntArray(4);

    references.actorTypes = newIntArray(256);
    for (int32_t row = 0; references.actorTypes != nullptr && row < 64; ++row) {
        for (int32_t column = 0; column < 4; ++column) {
            (*references.actorTypes)[row * 4 + column] = kActorTypes[row][column];
        }
    }
    references.actorTypeRow = newIntArray(64);
    for (int32_t row = 0; references.actorTypeRow != nullptr && row < 64; ++row) {
        (*references.actorTypeRow)[row] = row * 4;
    }
    references.scriptOperandSizes = newIntArray(kScriptCommandCount);
    for (int32_t i = 0; references.scriptOperandSizes != nullptr && i < kScriptCommandCount; ++i) {
        (*references.scriptOperandSizes)[i] = script::commandOperandBytes(kFirstScriptCommand + i);
    }
    references.eventQueue = newIntArray(20);
    statics.eventCount = 0;

    statics.scriptWaiting = 0;
    statics.scriptSkipping = 0;
    statics.waitTimer = -1;
    statics.scriptStartLocation = -1;
    statics.queuedScript = -1;
    references.lineBreaks = newIntArray(200);
    statics.leftSoftkeyFrame = -1;
    statics.rightSoftkeyFrame = -1;
    statics.rightSoftkeyOffsetX = 0;
    statics.rightSoftkeyOffsetY = 0;
    for (int8_t& pull : statics.cursorPulls) {
        pull = 0;
    }
    statics.listSelection = 0;
    statics.confirmCounter = 0;
    statics.confirmBlink = 0;
    statics.confirmArmed = 0;
    statics.listScroll = 0;
    statics.pageScroll = 0;
    statics.menuActionFired = 1;
    statics.pointerState = POINTER_NONE;
    statics.pointerX = -1;
    statics.pointerPrevX = -1;
    statics.pointerY = -1;
    statics.pointerPrevY = -1;
    statics.lastTapTime = 0;
    statics.lastPressTime = 0;
    statics.tapState = 0;
    statics.pressBeforeScreen = 0;
    statics.doubleTapX = -1;
    statics.doubleTapY = -1;
    statics.keyHoldFrames = 0;
    statics.keyHoldCode = -1;
    statics.lastKeyCode = -1;
}

// One assignment per static, in numbered groups and in the game's order: the allocations and the
// first state must come in this order, and split into functions the order would be spread over them.
void Game::_init_(Game* self) {
    GameReferenceStatics& references = statics.references;

    // 1. The object.
    registerFields(self);
    self->backBuffer = nullptr;
    references.instance = self;
    forgetTurnedPicture();

    // 2. The state machine.
    references.stateStack = newIntArray(kStateStackSize);
    references.stateLevelStarts = newIntArray(kStateStackSize);
    references.stateParams = newByteArray(kStateParamsSize);
    references.drawGraphics = references.currentGraphics;
    statics.stateLevel = -1;
    statics.stateParamsPos = 0;

    // 3. Locations.
    statics.currentLocation = -1;
    statics.previousLocation = -1;
    statics.scriptsLocation = 0;
    statics.tickAccumulator = 0;

    // 4. Number text and the bars.
    references.numberText = newByteArray(8);
    statics.hudBarShown = 1;
    statics.showLayer12 = 1;
    statics.showLayer10 = 1;
    statics.leftButtonInstance = -1;
    statics.rightButtonInstance = -1;

    // 5. Interrogation, dialogue, text, highlights and transitions.
    references.topicIds = newShortArray(64);
    references.approachIds = newShortArray(64);
    references.dialogueQueue = newShortArray(12);
    references.dialoguePageLines = newByteArray(12);
    statics.topicIndex = -1;
    statics.dialogCloseRequest = -1;
    statics.hotspotLabelIndex = -1;
    statics.selectedActor = -1;
    statics.textDrawFrom = -1;
    statics.textRevealEnd = -1;
    statics.highlightBarsEnabled = 1;
    references.highlightBars = newIntArray(12);
    references.transitions = newIntArray(12);
    references.frameRect = newIntArray(4);
    makeArrayOfArrays(references.viewSnapshots, 3, newIntArray, 5);

    // 6. The four room actors, one per scene slot.
    references.backgroundActors = newObjectArray(0, 4);
    for (int32_t i = 0; references.backgroundActors != nullptr && i < 4; ++i) {
        CActor* actor = newObject<CActor>();
        (*references.backgroundActors)[i] = actor;
        if (actor != nullptr) {
            CActor::_init_(actor);
            CActor::allocParams(actor, 13);
        }
    }

    // 7. Sprites, the tooltip, the portrait cache and the list markers.
    references.unnamedActorShorts = newShortArray(4);
    statics.examineItemCount = 0;
    statics.examineSelected = 0;
    references.uiSprites = newObjectArray(0, 13);
    references.iconSprites = newObjectArray(0, 7);
    for (int8_t& value : statics.unnamedViewBytes) {
        value = -1;
    }
    references.tooltip = filledShortArray(3, -1);
    references.unnamedViewShorts = newShortArray(3);
    references.portraitCacheSprites = newObjectArray(0, 1);
    references.portraitCacheIds = newIntArray(1);
    statics.portraitCacheSlot = 0;
    references.dialogArrowInstances = filledShortArray(4, -1);
    statics.dialogPortraitInstance = -1;
    statics.dialogNextInstance = -1;
    statics.examineHintInstance = -1;
    statics.listCursorInstance = -1;
    statics.examineFrameInstance = -1;
    statics.unnamedArrowInstance = -1;
    statics.currentWitness = -1;
    statics.hideListArrows = 0;

    // 8. Progress.
    references.statistics = newShortArray(kStatisticCount);
    statics.pendingMode = 0;
    references.progressFlags = newShortArray(3);
    references.progressValues = newShortArray(4);
    makeArrayOfArrays(references.modeValues, 3, newShortArray, 4);

    // 9. Cursor, redraws, music and menus.
    references.cursorInstances = filledShortArray(6, -1);
    statics.scrollLeft = 0;
    statics.scrollRight = 0;
    statics.fullRedrawFrames = -1;
    statics.musicRestartDelay = 0;
    statics.savedBarText = -1;
    statics.inMainMenu = 0;
    statics.titleMusicPending = 0;
    statics.raisedMenu = 0;

    // 10. GUI layers.
    references.stateLayer = filledIntArray(kStateStackSize, -1);
    statics.underlayPaintDepth = 0;
    references.guiRedrawMode = newIntArray(27);
    references.guiDirty = newIntArray(27);
    statics.softkeyLayerActive = -1;
    statics.tipSpriteEntry = -1;
    statics.focusedActor = -1;
    restoreInteractionMode();

    // 11. Draw lists.
    makeArrayOfArrays(references.drawListText, 4, newShortArray, 64);
    makeArrayOfArrays(references.drawListFlags, 4, newShortArray, 64);
    makeArrayOfArrays(references.drawListKind, 4, newShortArray, 64);
    references.drawListCount = newIntArray(4);
    references.drawListSelection = newIntArray(4);
    references.drawListSavedSelection = newIntArray(4);
    references.drawListFirst = newIntArray(4);
    references.drawListLast = newIntArray(4);
    statics.currentDrawList = 0;

    // 12. Softkeys and scene.
    statics.focusedPinInstance = -1;
    statics.rightSoftkey = -1;
    statics.leftSoftkey = -1;
    references.examineItems = newIntArray(13);
    statics.shakeTick = -1;
    statics.flashTick = -1;
    statics.jitterTick = -1;
    statics.hudLabel = -1;
    statics.savedHudLabel = -1;
    statics.hudHintIndex = -1;
    statics.hudButtonAction = -1;
    statics.unnamedSceneShorts[0] = 0;
    statics.unnamedSceneShorts[1] = 0;
    statics.previousHintWord = -1;
    statics.softkeyBarLayer = 11;
    statics.bottomBarLayer = 10;
    statics.focusLayer = -1;
    statics.focusedHotspot = -1;
    statics.pickLayer = 0;
    statics.paintLayer = 0;
    statics.previousPickLayer = 0;
    statics.previousPaintLayer = 0;

    // 13. The loading program, mini-games and scene tables.
    references.loadingOps = newByteArray(60);
    references.loadingArgs = newIntArray(60);
    statics.loadingCount = 0;
    references.comparePairIds = newIntArray(2);
    statics.minigameObject = 0;
    statics.minigamePhase = 0;
    statics.compareRound = 0;
    statics.compareStep = 0;
    statics.compareSum = 0;
    statics.boardHeight = 4;
    statics.boardWidth = 6;
    statics.firstCard = -1;
    statics.ratingStep = 0;
    statics.cardsLeft = 0;
    references.codeDigits = newShortArray(4);
    references.codeTargets = newShortArray(8);
    references.codeDigitActors = newShortArray(4);
    references.chainActors = newShortArray(12);

    // 14. A new game not yet saved.
    statics.gameFlags = 0xFEFF;

    // 15. The popup menus.
    references.menuStack = newShortArray(224);
    statics.menuDepth = 0;
    statics.popupIconInstance = -1;
    statics.badgeInstance = -1;

    // 16. Font spacing per palette.
    references.fontSpacingFont0 = newShortArray(25);
    for (std::size_t i = 0; references.fontSpacingFont0 != nullptr && i < std::size(kFont0Spacing); ++i) {
        (*references.fontSpacingFont0)[static_cast<int32_t>(i)] = kFont0Spacing[i];
    }
    references.fontSpacingFont1 = newShortArray(25);
    for (std::size_t i = 0; references.fontSpacingFont1 != nullptr && i < std::size(kFont1Spacing); ++i) {
        (*references.fontSpacingFont1)[static_cast<int32_t>(i)] = kFont1Spacing[i];
    }

    // 17. Highlight labels and the blink list.
    references.highlightBarLabels = filledShortArray(2, -1);
    references.blinkListLayers = filledShortArray(kBlinkListSize, -1);
    references.blinkListElements = filledShortArray(kBlinkListSize, -1);

    // 18. Data, the first state and the key sequences. The first state is entered before the back
    // buffer exists, so its enter step must not paint.
    loadDataIndex();
    pushState(STATE_STARTUP);
    initKeySequences();

    // 19. The back buffer every state paints into.
    javax_microedition_lcdui_Image* backBuffer = javax_microedition_lcdui_Image::createImage(kGameWidth, kGameHeight);
    self->backBuffer = backBuffer;
}

void registerGameClasses() {
    registerStatics(Game::statics);
    registerInstanceFactory(ClassId::QuorvTDWM, makeInstance<QuorvTDWM>);
    registerInstanceFactory(ClassId::Game, makeInstance<Game>);
    registerInstanceFactory(ClassId::CActor, makeInstance<CActor>);
    registerStatics(SoundServer::statics);
    registerInstanceFactory(ClassId::SoundServer, makeInstance<SoundServer>);
    registerStatics(Sprite::statics);
    registerInstanceFactory(ClassId::Sprite, makeInstance<Sprite>);
    registerEagerInitialiser(EagerInitialiser::Sprite, Sprite::_clinit_);
    registerEagerInitialiser(EagerInitialiser::SoundServer, SoundServer::_clinit_);
    registerEagerInitialiser(EagerInitialiser::Game, Game::_clinit_);
    registerEagerInitialiser(EagerInitialiser::CActor, CActor::_clinit_);
}
