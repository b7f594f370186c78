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
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "runtime/application.h"

GameStatics Game::statics;

// The collector takes the references part as a plain run of object pointers.
static_assert(sizeof(GameReferenceStatics) % sizeof(Object*) == 0);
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

// Operand bytes of script commands 100..162.
constexpr int32_t kScriptOperandSizes[63] = {
    4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 2, 4, 2, 6, 2, 2, 2, 2, 4, 0, 0, 4, 2, 4, 0, 4, 10, 0, 0, 2, 2,
    4, 4, 4, 0, 6, 0, 8, 4, 0, 4, 6, 4, 6, 6, 4, 0, 0, 10, 4, 0, 0, 0, 4, 6, 0, 4, 0, 18, 0, 0, 0,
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

void Game::_clinit_() {
    GameStatics& s = statics;
    GameReferenceStatics& r = s.references;
    s.paused = 1;
    s.gameTick = 0;
    s.tickAccumulator = 0;
    s.frameDelta = 0;
    s.frameStartTime = 0;
    s.frameCapEnabled = 1;
    r.fonts = newObjectArray(0, 2);
    s.fpsTimeAccumulator = 0;
    r.keySequenceNames = newObjectArray(0, 16);
    r.keySequences = newObjectArray(0, 16);
    r.debugLines = newObjectArray(0, 16);
    r.keySequenceProgress = newByteArray(16);
    r.debugFlags = newBoolArray(16);
    r.savedClip = newIntArray(5);
    r.interrogationLayout = newIntArray(3);
    for (int32_t i = 0; r.interrogationLayout != nullptr && i < 3; ++i) {
        (*r.interrogationLayout)[i] = kInterrogationLayout[i];
    }
    s.tipPictureInstance = -1;
    s.scriptWaitKind = -1;
    s.scriptWaitArg = -1;
    s.arrowDownPressed = 0;
    s.arrowUpPressed = 0;
    s.locationMusicStarted = 0;
    s.jitterAmplitude = 1;
    s.sceneSlot = 0;
    s.textScrollArea = 0;
    s.textScrollUp = 0;
    s.textScrollDown = 0;

    constexpr int32_t kSlots = 64;
    r.spriteInstanceOrder = newShortArray(kSlots);
    r.spriteInstanceSprite = newObjectArray(0, kSlots);
    r.spriteInstancePalette = newByteArray(kSlots);
    r.spriteInstanceX = newShortArray(kSlots);
    r.spriteInstanceY = newShortArray(kSlots);
    r.spriteInstanceAnimation = newByteArray(kSlots);
    r.spriteInstanceStep = newByteArray(kSlots);
    r.spriteInstanceTimer = newByteArray(kSlots);
    r.spriteInstanceLayer = newByteArray(kSlots);
    r.spriteInstanceEndMode = newByteArray(kSlots);
    r.spriteInstanceDrawnX = newShortArray(kSlots);
    r.spriteInstanceDrawnY = newShortArray(kSlots);
    r.spriteInstanceBoxX = newShortArray(kSlots);
    r.spriteInstanceBoxY = newShortArray(kSlots);
    r.spriteInstanceBoxWidth = newShortArray(kSlots);
    r.spriteInstanceBoxHeight = newShortArray(kSlots);
    r.spriteInstanceNextAnimation = newByteArray(kSlots);
    r.spriteInstanceNextEndMode = newByteArray(kSlots);
    r.spriteInstanceEndEvent = newShortArray(kSlots);
    r.spriteInstanceStepEventA = newShortArray(kSlots);
    r.spriteInstanceStepEventB = newShortArray(kSlots);
    r.spriteInstanceFlags = newByteArray(kSlots);
    r.spriteInstanceTransform = newByteArray(kSlots);
    r.spriteInstanceClipArea = newByteArray(kSlots);
    r.spriteInstanceRect = newIntArray(4);

    r.actorTypes = newIntArray(256);
    for (int32_t row = 0; r.actorTypes != nullptr && row < 64; ++row) {
        for (int32_t column = 0; column < 4; ++column) {
            (*r.actorTypes)[row * 4 + column] = kActorTypes[row][column];
        }
    }
    r.actorTypeRow = newIntArray(64);
    for (int32_t row = 0; r.actorTypeRow != nullptr && row < 64; ++row) {
        (*r.actorTypeRow)[row] = row * 4;
    }
    r.scriptOperandSizes = newIntArray(63);
    for (int32_t i = 0; r.scriptOperandSizes != nullptr && i < 63; ++i) {
        (*r.scriptOperandSizes)[i] = kScriptOperandSizes[i];
    }
    r.eventQueue = newIntArray(20);
    s.eventCount = 0;

    s.scriptWaiting = 0;
    s.scriptSkipping = 0;
    s.waitTimer = -1;
    s.scriptStartLocation = -1;
    s.queuedScript = -1;
    r.lineBreaks = newIntArray(200);
    s.leftSoftkeyFrame = -1;
    s.rightSoftkeyFrame = -1;
    s.rightSoftkeyOffsetX = 0;
    s.rightSoftkeyOffsetY = 0;
    for (int8_t& pull : s.cursorPulls) {
        pull = 0;
    }
    s.listSelection = 0;
    s.confirmCounter = 0;
    s.confirmBlink = 0;
    s.confirmArmed = 0;
    s.listScroll = 0;
    s.pageScroll = 0;
    s.menuActionFired = 1;
    s.pointerState = POINTER_NONE;
    s.pointerX = -1;
    s.pointerPrevX = -1;
    s.pointerY = -1;
    s.pointerPrevY = -1;
    s.lastTapTime = 0;
    s.lastPressTime = 0;
    s.tapState = 0;
    s.doubleTapX = -1;
    s.doubleTapY = -1;
    s.keyHoldFrames = 0;
    s.keyHoldCode = -1;
    s.lastKeyCode = -1;
}

void Game::_init_(Game* self) {
    GameStatics& s = statics;
    GameReferenceStatics& r = s.references;

    // 1. The object.
    registerFields(self);
    self->backBuffer = nullptr;
    r.instance = self;

    // 2. The state machine.
    r.stateStack = newIntArray(kStateStackSize);
    r.stateLevelStarts = newIntArray(kStateStackSize);
    r.stateParams = newByteArray(kStateParamsSize);
    r.drawGraphics = r.currentGraphics;
    s.stateLevel = -1;
    s.stateParamsPos = 0;

    // 3. Locations.
    s.currentLocation = -1;
    s.previousLocation = -1;
    s.scriptsLocation = 0;
    s.tickAccumulator = 0;

    // 4. Number text and the bars.
    r.numberText = newByteArray(8);
    s.hudBarShown = 1;
    s.showLayer12 = 1;
    s.showLayer10 = 1;
    s.leftButtonInstance = -1;
    s.rightButtonInstance = -1;

    // 5. Interrogation, dialogue, text, highlights and transitions.
    r.topicIds = newShortArray(64);
    r.approachIds = newShortArray(64);
    r.dialogueQueue = newShortArray(12);
    r.dialoguePageLines = newByteArray(12);
    s.topicIndex = -1;
    s.dialogCloseRequest = -1;
    s.hotspotLabelIndex = -1;
    s.selectedActor = -1;
    s.textDrawFrom = -1;
    s.textRevealEnd = -1;
    s.highlightBarsEnabled = 1;
    r.highlightBars = newIntArray(12);
    r.transitions = newIntArray(12);
    r.frameRect = newIntArray(4);
    makeArrayOfArrays(r.viewSnapshots, 3, newIntArray, 5);

    // 6. The four room actors, one per scene slot.
    r.backgroundActors = newObjectArray(0, 4);
    for (int32_t i = 0; r.backgroundActors != nullptr && i < 4; ++i) {
        CActor* actor = newObject<CActor>();
        (*r.backgroundActors)[i] = actor;
        if (actor != nullptr) {
            CActor::_init_(actor);
            CActor::allocParams(actor, 13);
        }
    }

    // 7. Sprites, the tooltip, the portrait cache and the list markers.
    r.unnamedActorShorts = newShortArray(4);
    s.examineItemCount = 0;
    s.examineSelected = 0;
    r.uiSprites = newObjectArray(0, 13);
    r.iconSprites = newObjectArray(0, 7);
    for (int8_t& value : s.unnamedViewBytes) {
        value = -1;
    }
    r.tooltip = filledShortArray(3, -1);
    r.unnamedViewShorts = newShortArray(3);
    r.portraitCacheSprites = newObjectArray(0, 1);
    r.portraitCacheIds = newIntArray(1);
    s.portraitCacheSlot = 0;
    s.listCursorInstance = -1;
    s.examineFrameInstance = -1;
    s.unnamedArrowInstance = -1;
    s.currentWitness = -1;
    s.hideListArrows = 0;

    // 8. Progress.
    r.statistics = newShortArray(17);
    s.pendingMode = 0;
    r.progressFlags = newShortArray(3);
    r.progressValues = newShortArray(4);
    makeArrayOfArrays(r.modeValues, 3, newShortArray, 4);

    // 9. Cursor, redraws, music and menus.
    r.cursorInstances = filledShortArray(6, -1);
    s.scrollLeft = 0;
    s.scrollRight = 0;
    s.fullRedrawFrames = -1;
    s.musicRestartDelay = 0;
    s.savedBarText = -1;
    s.inMainMenu = 0;
    s.titleMusicPending = 0;
    s.raisedMenu = 0;

    // 10. GUI layers.
    r.stateLayer = filledIntArray(kStateStackSize, -1);
    s.underlayPaintDepth = 0;
    r.guiRedrawMode = newIntArray(27);
    r.guiDirty = newIntArray(27);
    s.softkeyLayerActive = -1;
    s.focusedActor = -1;
    restoreInteractionMode();

    // 11. Draw lists.
    makeArrayOfArrays(r.drawListText, 4, newShortArray, 64);
    makeArrayOfArrays(r.drawListFlags, 4, newShortArray, 64);
    makeArrayOfArrays(r.drawListKind, 4, newShortArray, 64);
    r.drawListCount = newIntArray(4);
    r.drawListSelection = newIntArray(4);
    r.drawListSavedSelection = newIntArray(4);
    r.drawListFirst = newIntArray(4);
    r.drawListLast = newIntArray(4);
    s.currentDrawList = 0;

    // 12. Softkeys and scene.
    s.focusedPinInstance = -1;
    s.rightSoftkey = -1;
    s.leftSoftkey = -1;
    r.examineItems = newIntArray(13);
    s.shakeTick = -1;
    s.flashTick = -1;
    s.jitterTick = -1;
    s.hudLabel = -1;
    s.savedHudLabel = -1;
    s.hudHintIndex = -1;
    s.hudButtonAction = -1;
    s.unnamedSceneShorts[0] = 0;
    s.unnamedSceneShorts[1] = 0;
    s.previousHintWord = -1;
    s.softkeyBarLayer = 11;
    s.bottomBarLayer = 10;
    s.focusLayer = -1;
    s.focusedHotspot = -1;
    s.pickLayer = 0;
    s.paintLayer = 0;
    s.previousPickLayer = 0;
    s.previousPaintLayer = 0;

    // 13. The loading program, mini-games and scene tables.
    r.loadingOps = newByteArray(60);
    r.loadingArgs = newIntArray(60);
    s.loadingCount = 0;
    r.comparePairIds = newIntArray(2);
    s.minigameObject = 0;
    s.minigamePhase = 0;
    s.compareRound = 0;
    s.compareStep = 0;
    s.compareSum = 0;
    s.boardHeight = 4;
    s.boardWidth = 6;
    s.firstCard = -1;
    s.ratingStep = 0;
    s.cardsLeft = 0;
    r.codeDigits = newShortArray(4);
    r.codeTargets = newShortArray(8);
    r.codeDigitActors = newShortArray(4);
    r.chainActors = newShortArray(12);

    // 14. A new game not yet saved.
    s.progressWord = 0xFEFF;

    // 15. The popup menus.
    r.menuStack = newShortArray(224);
    s.menuDepth = 0;
    s.popupIconInstance = -1;
    s.badgeInstance = -1;

    // 16. Font spacing per palette.
    r.fontSpacingFont0 = newShortArray(25);
    for (std::size_t i = 0; r.fontSpacingFont0 != nullptr && i < std::size(kFont0Spacing); ++i) {
        (*r.fontSpacingFont0)[static_cast<int32_t>(i)] = kFont0Spacing[i];
    }
    r.fontSpacingFont1 = newShortArray(25);
    for (std::size_t i = 0; r.fontSpacingFont1 != nullptr && i < std::size(kFont1Spacing); ++i) {
        (*r.fontSpacingFont1)[static_cast<int32_t>(i)] = kFont1Spacing[i];
    }

    // 17. Highlight labels and the blink list.
    r.highlightBarLabels = filledShortArray(2, -1);
    r.blinkListLayers = filledShortArray(25, -1);
    r.blinkListElements = filledShortArray(25, -1);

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
    GameStatics& s = Game::statics;
    registerStaticsRecord({&s, sizeof s, reinterpret_cast<Object**>(&s.references),
                           static_cast<int32_t>(sizeof s.references / sizeof(Object*))});
    registerInstanceFactory(ClassId::QuorvTDWM, makeInstance<QuorvTDWM>);
    registerInstanceFactory(ClassId::Game, makeInstance<Game>);
    registerInstanceFactory(ClassId::CActor, makeInstance<CActor>);
    SoundServer::Statics& sound = SoundServer::statics;
    registerStaticsRecord({&sound, sizeof sound, reinterpret_cast<Object**>(&sound.references),
                           static_cast<int32_t>(sizeof sound.references / sizeof(Object*))});
    registerInstanceFactory(ClassId::SoundServer, makeInstance<SoundServer>);
    Sprite::Statics& sprites = Sprite::statics;
    registerStaticsRecord({&sprites, sizeof sprites, reinterpret_cast<Object**>(&sprites.references),
                           static_cast<int32_t>(sizeof sprites.references / sizeof(Object*))});
    registerInstanceFactory(ClassId::Sprite, makeInstance<Sprite>);
    registerEagerInitialiser(EagerInitialiser::Sprite, Sprite::_clinit_);
    registerEagerInitialiser(EagerInitialiser::SoundServer, SoundServer::_clinit_);
    registerEagerInitialiser(EagerInitialiser::Game, Game::_clinit_);
    registerEagerInitialiser(EagerInitialiser::CActor, CActor::_clinit_);
}
