// The loading state (state 6): runs the current loading program one step a frame with the frame cap
// off, shows its progress (the loading screen of GUI layer 14, or in start-up mode a black screen
// with a text and a bar), and pops itself after the last step, so that the screen below is activated
// with everything loaded. The programs are built in world/location.cpp.
//
// Steps load data and so allocate: every array is read through the statics after a step's calls.
#include <algorithm>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/minigames/minigames.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "game/world/tile_map.h"
#include "runtime/debug.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// The loading screen's elements (layer 14).
constexpr int32_t ELEMENT_TIP_LIST = 3;
constexpr int32_t ELEMENT_PROGRESS_A = 4;
constexpr int32_t ELEMENT_PROGRESS_B = 5;
constexpr int32_t ELEMENT_TIP_TITLE = 7;
constexpr int32_t ELEMENT_TIP_SUBTITLE = 8;
constexpr int32_t ELEMENT_TIP_TEXT = 9;
constexpr int32_t ELEMENT_LOCATION_NAME = 10;
constexpr int32_t ELEMENT_TAP_A = 11;
constexpr int32_t ELEMENT_TAP_B = 12;
constexpr int32_t ELEMENT_WORKING = 13;

// A loading tip: [0] title, [1] subtitle, [2] the picture's sprite entry, then pairs (picture
// animation, tip text) from [3]; a list needs one pair.
constexpr int32_t kTipPairsStart = 3;
constexpr int32_t kTipMinimumLength = 5;
constexpr int32_t kTipFirstPick = 5;

// Start-up mode's picture: a text in the middle and a bar that grows with the steps.
constexpr int32_t kStartupText = 0x1503;
constexpr int32_t kBarY = 437;
constexpr int32_t kBarHeight = 3;
constexpr int32_t kBarFill = static_cast<int32_t>(0xFFFF6A00);
constexpr int32_t kBarOutline = static_cast<int32_t>(0xFFDDDDDD);

constexpr int32_t kLoadingTapTrace = 97;
constexpr int32_t kSceneTrace = 98;

// Jobs of the steps.
constexpr int32_t kTileSize = 36;
constexpr int32_t kMarkerCreationOrder[kMarkerCount] = {5, 2, 22, 23, 24, 25, 26, 27, 28, 29, 3,
                                                        4, 0, 1,  13, 14, 11, 12, 34, 35, 32, 33};
constexpr int32_t kSectionSizesEntry = 59;
constexpr int32_t kFigureSprites[3] = {124, 125, 126};
constexpr int32_t kSoundQuestionState = STATE_SOUND_QUESTION;

// What a step leaves the state to do after it.
enum class After { Advance, Stop };

int32_t stateLayerOf(int32_t level) {
    IntArray* layers = references.stateLayer;
    return layers != nullptr && level >= 0 && level < layers->length ? (*layers)[level] : -1;
}

int32_t wrap(int32_t value, int32_t by) { return ((value % by) + by) % by; }


void storeSprite(ObjectArray* table, int32_t slot, int32_t entry, int32_t palette, const char* what) {
    if (table == nullptr || slot < 0 || slot >= table->length) {
        reportDamagedData("%s %d: no such slot", what, static_cast<int>(slot));
        return;
    }
    Sprite* sprite = Game::loadSprite(entry, palette, true, false);
    (*table)[slot] = sprite;
}

void makeTileCache() {
    Image* cache = Image::createImage(kTileCacheWidth, kTileCacheHeight);
    references.tileCache = cache;
    Graphics* graphics = cache != nullptr ? Image::getGraphics(references.tileCache) : nullptr;
    references.tileCacheGraphics = graphics;
    statics.tileCacheWidth = kTileCacheWidth;
    statics.tileCacheHeight = kTileCacheHeight;
}

void makeMarkers() {
    if (references.markerInstances == nullptr) {
        ShortArray* markers = newShortArray(kMarkerCount);
        references.markerInstances = markers;
    }
    if (references.pageArrowInstances == nullptr) {
        ShortArray* arrows = newShortArray(kPageArrowCount);
        references.pageArrowInstances = arrows;
    }
    for (int32_t animation : kMarkerCreationOrder) {
        const int16_t slot = Game::newHiddenUiInstance(animation);
        for (int32_t marker = 0; marker < kMarkerCount; ++marker) {
            if (kMarkerAnimations[marker] == animation && references.markerInstances != nullptr) {
                (*references.markerInstances)[marker] = slot;
            }
        }
        for (int32_t arrow = 0; arrow < kPageArrowCount; ++arrow) {
            if (kPageArrowAnimations[arrow] == animation && references.pageArrowInstances != nullptr) {
                (*references.pageArrowInstances)[arrow] = slot;
            }
        }
    }
}

void readSectionSizes() {
    ShortArray* sizes = Game::readShortArray(Game::openDataEntry(kSectionSizesEntry), 1);
    references.saveSectionSizes = sizes;
    IntArray* actorCounts = references.locationActorCounts;
    ObjectArray* scriptFlags = references.locationScriptFlags;
    for (int32_t location = 0; sizes != nullptr && location < kLocationCount; ++location) {
        const int32_t section = kFirstLocationSection + location;
        if (section >= sizes->length) {
            break;
        }
        const int32_t actors = actorCounts != nullptr && location < actorCounts->length ? (*actorCounts)[location] : 0;
        auto* flags = scriptFlags != nullptr && location < scriptFlags->length
                          ? static_cast<ByteArray*>((*scriptFlags)[location])
                          : nullptr;
        (*sizes)[section] = static_cast<int16_t>(actors + (flags != nullptr ? flags->length : 0));
    }
}

// The location records, the two tables of lists the HUD counts, and a done byte per script of each
// location (the first byte of its script entry counts them; a missing entry has none).
void readLocations() {
    java_io_DataInputStream* stream = Game::openDataEntry(kLocationEntry);
    ShortArray* table = Game::readShortArray(stream, kLocationRecordSize);
    references.locationTable = table;
    ObjectArray* clueLists = Game::readShortArrays(stream, 1);
    references.locationClueLists = clueLists;
    ObjectArray* stageLists = Game::readShortArrays(stream, 1);
    references.stageFlagLists = stageLists;
    const int32_t locations = table != nullptr ? table->length / kLocationRecordSize : 0;
    ObjectArray* flags = newObjectArray(0, locations);
    references.locationScriptFlags = flags;
    for (int32_t location = 0; location < locations && references.locationScriptFlags != nullptr; ++location) {
        ByteArray* scripts = Game::getDataEntry(world::locationValue(location, LOCATION_SCRIPTS));
        const int32_t count = scripts != nullptr && scripts->length > 0 && (*scripts)[0] > 0 ? (*scripts)[0] : 0;
        ByteArray* done = newByteArray(count);
        (*references.locationScriptFlags)[location] = done;
    }
}

void countLocationActors() {
    ShortArray* table = references.locationTable;
    const int32_t locations = table != nullptr ? table->length / kLocationRecordSize : 0;
    IntArray* counts = newIntArray(locations);
    references.locationActorCounts = counts;
    for (int32_t location = 0; location < locations && references.locationActorCounts != nullptr; ++location) {
        const int32_t records = world::countLevelRecords(world::locationValue(location, LOCATION_ACTORS));
        (*references.locationActorCounts)[location] = records;
    }
}

// The two figures drawn over the scenes of locations 2, 3, 4 and 13.
void chooseFigures() {
    const int32_t location = statics.currentLocation;
    int32_t first = -1;
    int32_t second = -1;
    if (location == 2 || location == 4) {
        first = kFigureSprites[0];
        second = kFigureSprites[1];
    } else if (location == 13) {
        first = kFigureSprites[0];
        second = kFigureSprites[2];
    } else if (location == LOCATION_SLIDER) {
        first = kFigureSprites[1];
    } else {
        return;
    }
    if (references.locationFigures == nullptr) {
        ObjectArray* figures = newObjectArray(0, 2);
        references.locationFigures = figures;
    }
    for (int32_t i = 0; references.locationFigures != nullptr && i < 2; ++i) {
        if (auto* figure = static_cast<Sprite*>((*references.locationFigures)[i]); figure != nullptr) {
            Sprite::freeImageCaches(figure);
        }
    }
    storeSprite(references.locationFigures, 0, first, -1, "figure");
    if (second != -1) {
        storeSprite(references.locationFigures, 1, second, -1, "figure");
    }
}

void setUpScene() {
    Game::trace(kSceneTrace);
    chooseFigures();
    Game::setupSceneActors();
    // The credits' place takes nothing from the saved game and gives it nothing: read back, the save
    // would name the place the game was saved in as the current one while the credits roll.
    if (statics.currentLocation != LOCATION_AFTER_SCROLLER) {
        Game::writeSaveSection(2);
        Game::readLocationSections();
        Game::writeLocationSections();
    }
    Game::rebuildHeldItems();
}

// A room record too short to hold a music id has none (not sound 0).
void startMusic() {
    const int32_t music = world::backgroundWord(world::BackgroundWord::music);
    if (music != -1) {
        SoundServer::loadSound(music);
        statics.musicPending = 1;
    }
}

// Location 7's background follows the kind of its case object: {kind, tileset, map, palette}.
struct Location7Background {
    int32_t kind;
    int32_t tileset;
    int32_t map;
    int32_t palette;
};
constexpr Location7Background kLocation7Backgrounds[] = {
    {0, 71, 76, 0}, {1, 73, 87, 0}, {2, 73, 87, 0}, {3, 75, 94, 0}, {9, 74, 90, 0},
    {4, 72, 84, 0}, {5, 72, 84, 1}, {6, 72, 84, 4}, {7, 72, 84, 2}, {8, 72, 84, 3}, {10, 72, 84, 0},
};

void setUpBackground() {
    using world::BackgroundWord;
    CActor* actor = world::backgroundActor();
    if (!world::hasWord(actor, world::ActorWord::state) || !world::hasWord(actor, BackgroundWord::palette)) {
        return;
    }
    if (statics.currentLocation == LOCATION_COMPARISON) {
        // The backdrop follows the kind of the mini-game's object, the value its comparison reads too.
        const int32_t kind = minigames::flagValue(
            minigames::objectFlagTable(statics.minigameObject + kFirstCaseObject),
            kCategoryEntry);
        for (const Location7Background& choice : kLocation7Backgrounds) {
            if (choice.kind == kind) {
                world::setWord(actor, world::ActorWord::tileset, choice.tileset);
                actor->spriteId = static_cast<int16_t>(choice.map);
                world::setWord(actor, BackgroundWord::palette, choice.palette);
            }
        }
    }
    Game::setupBackground(world::word(actor, world::ActorWord::tileset), actor->spriteId,
                          world::word(actor, BackgroundWord::tileWidth), world::word(actor, BackgroundWord::tileHeight),
                          world::word(actor, BackgroundWord::palette));
}

// Tile slot a: its tileset and maps, loaded as a map set of its own.
void loadTileSlot(int32_t slot) {
    if (slot < 0 || slot >= kTileSlots || references.tileSlotTilesets == nullptr || references.tileSlotMaps == nullptr) {
        reportDamagedData("tile slot %d: not described", static_cast<int>(slot));
        return;
    }
    if (references.tileSlotSprites == nullptr) {
        ObjectArray* sprites = newObjectArray(0, kTileSlots);
        references.tileSlotSprites = sprites;
        ObjectArray* pieces = newObjectArray(0, kTileSlots);
        references.tileSlotPieces = pieces;
        IntArray* widths = newIntArray(kTileSlots);
        references.tileSlotTileWidth = widths;
        IntArray* heights = newIntArray(kTileSlots);
        references.tileSlotTileHeight = heights;
        IntArray* pieceWidths = newIntArray(kTileSlots);
        references.tileSlotPieceWidth = pieceWidths;
        IntArray* pieceHeights = newIntArray(kTileSlots);
        references.tileSlotPieceHeight = pieceHeights;
        statics.tileSlotCount = 0;
    }
    statics.tileSlotCount = slot;
    Sprite* tileset = Game::loadSprite((*references.tileSlotTilesets)[slot], -1, true, false);
    if (tileset != nullptr) {
        Sprite::setCurrentPalette(tileset, 0);
    }
    if (references.tileSlotSprites != nullptr) {
        (*references.tileSlotSprites)[slot] = tileset;
    }
    if (references.tileSlotTileWidth != nullptr && references.tileSlotTileHeight != nullptr) {
        (*references.tileSlotTileWidth)[slot] = kTileSize;
        (*references.tileSlotTileHeight)[slot] = kTileSize;
    }
    auto* list = static_cast<IntArray*>((*references.tileSlotMaps)[slot]);
    const int32_t count = list != nullptr ? std::min(std::max((*list)[kTileSlotMaps], 0), kTileSlotMaps) : 0;
    IntArray* ids = newIntArray(count);
    list = static_cast<IntArray*>((*references.tileSlotMaps)[slot]);
    for (int32_t i = 0; ids != nullptr && i < count; ++i) {
        (*ids)[i] = (*list)[i];
    }
    Game::loadMapSet(ids, 0);
    statics.tileSlotCount += 1;
}

// The credits are no place to play: the screen before them gives no tip (no tip list, so no picture,
// and no texts); the next loading screen shows its list again as it is entered.
void leaveOutTip() {
    Game::hideElement(GUI_LAYER_LOADING, ELEMENT_TIP_LIST);
    for (int32_t element : {ELEMENT_TIP_TITLE, ELEMENT_TIP_SUBTITLE, ELEMENT_TIP_TEXT}) {
        Game::setElementParam(GUI_LAYER_LOADING, element, -1);
    }
    statics.tipAnim = -1;
}

void showLoadingScreen() {
    Game::setStateLayer(GUI_LAYER_LOADING);
    statics.softkeyLayerActive = -1;
    if (statics.currentLocation == LOCATION_AFTER_SCROLLER) {
        leaveOutTip();
    } else {
        Game::pickLoadingTip();
    }
    // A location the table does not hold has no name (TextId 0 is a text of its own).
    const int32_t location = statics.currentLocation;
    ShortArray* locations = references.locationTable;
    const bool listed = locations != nullptr && location >= 0 &&
                        location < locations->length / kLocationRecordSize;
    Game::setElementParam(GUI_LAYER_LOADING, ELEMENT_LOCATION_NAME,
                          listed ? world::locationValue(location, LOCATION_NAME) : -1);
}

void openTitlePage() {
    statics.pageOptions[0] = 0;
    statics.pageOptions[1] = 0;
    Game::popState();
    states::writeGuiPageParams({.page = GUI_PAGE_TITLE});
    Game::pushState(STATE_GUI_PAGE);
    SoundServer::playSound(kTitleMusic, 1);
}

// The loading screen is drawn whole as it opens, before the location's texts are loaded: its name,
// title, tip and "Loading" come from a pack read later in the program, and an element drawn without
// its text is not drawn again until it changes. Once a pack is read, the screen is drawn whole again.
void redrawLoadingScreenTexts(int32_t level) {
    if (stateLayerOf(level) == GUI_LAYER_LOADING && references.guiRedrawMode != nullptr) {
        (*references.guiRedrawMode)[GUI_LAYER_LOADING] |= GUI_REDRAW_FULL;
    }
}

// The end: a location program turns its screen into the tap-to-continue form and waits for a tap or
// the select key; a program without the loading screen pops at once.
After endProgram(int32_t level) {
    if (statics.loadingAwaitTap == 0 && stateLayerOf(level) == GUI_LAYER_LOADING) {
        Game::showElement(GUI_LAYER_LOADING, ELEMENT_TAP_B);
        Game::showElement(GUI_LAYER_LOADING, ELEMENT_TAP_A);
        Game::hideElement(GUI_LAYER_LOADING, ELEMENT_WORKING);
        statics.loadingAwaitTap = 1;
        statics.frameCapEnabled = 1;
        return After::Stop;
    }
    if (statics.loadingAwaitTap != 0) {
        if (!Game::isKeyPressed(KEYS_SELECT) && !Game::isAreaTapped(0, 0, kGameWidth, kGameHeight, true)) {
            return After::Stop;
        }
        Game::trace(kLoadingTapTrace);
    }
    Game::popState();
    return After::Stop;
}

// The scene's viewport: the scene's pick layer, and the figures' layer while the clue markers are on.
void setUpSceneViewport() {
    statics.previousPickLayer = statics.pickLayer;
    statics.pickLayer = 0;
    Game::resetSceneViewport();
    statics.actorLayerMask =
        (statics.gameFlags & GAME_FLAG_CLUE_MARKERS) != 0 ? ACTOR_LAYERS_WITH_FIGURES : ACTOR_LAYERS_SCENE;
}

void reloadSounds() {
    SoundServer::resetCache();
    SoundServer::preloadSounds();
}

void writeNewSave() {
    Game::clearSaveBuffer();
    Game::writeSaveData();
}

void saveGame() {
    statics.gameFlags &= ~GAME_FLAG_NO_SAVED_GAME;
    Game::writeSaveSections();
    Game::writeSaveData();
}

// The cache still holds the background of the slot shown before (the interview's room when the
// hallway comes back, a mini-game's board): every tile is drawn anew.
void useSceneSlot(int32_t slot) {
    statics.sceneSlot = static_cast<int8_t>(slot);
    Game::resetTileScroll();
}

void queueLocation5Icons() {
    Game::addLoadingStep(STEP_ICON_SPRITE, kLocation5IconA);
    Game::addLoadingStep(STEP_ICON_SPRITE, kLocation5IconB);
}

void loadScripts(int32_t location) {
    Game::loadLocationScripts(location);
    statics.scriptsLocation = statics.currentLocation;
}

void reloadTexts(int32_t level, int32_t pack, int32_t entry) {
    Game::reloadTextPacks(pack, entry);
    redrawLoadingScreenTexts(level);
}

// The texts of one entry of a pack; -1 names none.
void reloadEntryTexts(int32_t level, int32_t pack, int32_t entry) {
    if (entry != -1) {
        reloadTexts(level, pack, entry);
    }
}

After runStep(int32_t level, int32_t op, int32_t a) {
    switch (op) {
        case STEP_TILE_CACHE: makeTileCache(); break;
        case STEP_MARKERS: makeMarkers(); break;
        case STEP_LOAD_PACK: Game::loadDataPack(a); break;
        case STEP_FONTS: Game::loadFonts(); break;
        case STEP_SCENE_VIEWPORT: setUpSceneViewport(); break;
        case STEP_UI_SPRITE: storeSprite(references.uiSprites, a >> 16, a & 0xFFFF, -1, "interface sprite"); break;
        case STEP_SOUNDS: reloadSounds(); break;
        case STEP_COUNT_ENTRIES: Game::countDataEntries(); break;
        case STEP_GUI_TABLES: Game::loadGuiTables(); break;
        case STEP_ICON_SPRITE: storeSprite(references.iconSprites, a >> 16, a & 0xFFFF, 0, "icon sprite"); break;
        case STEP_END: return endProgram(level);
        case STEP_READ_SAVE: Game::readSaveSections(); break;
        case STEP_SECTION_SIZES: readSectionSizes(); break;
        case STEP_LOAD_SAVE: Game::loadSaveData(); break;
        case STEP_NEW_SAVE: writeNewSave(); break;
        case STEP_SAVE: saveGame(); break;
        case STEP_SCENE_SETUP: setUpScene(); break;
        case STEP_MUSIC: startMusic(); break;
        case STEP_SLOT_SPRITES: Game::loadSlotSprites(); break;
        case STEP_BACKGROUND: setUpBackground(); break;
        case STEP_TILE_SLOT: loadTileSlot(a); break;
        case STEP_LOCATIONS: readLocations(); break;
        case STEP_COMPACT_SPRITES: Game::compactObjectSprites(); break;
        case STEP_SCENE_SLOT: useSceneSlot(a); break;
        case STEP_LOCATION_5_ICONS: queueLocation5Icons(); break;
        case STEP_TOPICS: Game::loadTopicLists(); break;
        case STEP_SCRIPTS: loadScripts(a); break;
        case STEP_VIEW_TABLE: Game::loadViewTable(a); break;
        case STEP_CASE_TABLES: Game::loadCaseTables(); break;
        case STEP_OBJECT_RECORDS: Game::loadObjectRecords(); break;
        case STEP_LOADING_SCREEN: showLoadingScreen(); break;
        case STEP_TEXT_PACKS: reloadTexts(level, a, -1); break;
        case STEP_PACK_5_TEXTS: reloadEntryTexts(level, 5, a); break;
        case STEP_LOCATION_TEXTS: reloadEntryTexts(level, 0, a); break;
        case STEP_SOUND_QUESTION:
            Game::switchState(kSoundQuestionState);
            return After::Stop;
        case STEP_TITLE_PAGE:
            openTitlePage();
            return After::Stop;
        case STEP_FORGET_PACK: Game::freeDataPack(a); break;
        case STEP_ACTOR_COUNTS: countLocationActors(); break;
        case STEP_PACK_7_TEXTS: Game::reloadTextPacks(7, -1); break;
        case STEP_TIPS: Game::loadTipTable(); break;
        case STEP_CLEAR_SNAPSHOTS: Game::clearViewSnapshots(); break;
        case STEP_TRIGGERS: Game::checkTriggers(references.actorTriggers, -1, -1); break;
        default:
            if (op >= STEP_FIRST_ACTORS && op <= STEP_LAST_ACTORS) {
                Game::buildLevelActors(a, op);
            }
            // Every other opcode only takes its frame.
            break;
    }
    return After::Advance;
}

void paintStartupProgress() {
    Graphics* g = references.drawGraphics;
    if (g == nullptr) {
        return;
    }
    Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    Graphics::setColor(g, 0);
    Graphics::fillRect(g, 0, 0, kGameWidth, kGameHeight);
    ObjectArray* fonts = references.fonts;
    auto* font = fonts != nullptr && fonts->length > 1 ? static_cast<Sprite*>((*fonts)[1]) : nullptr;
    if (font == nullptr) {
        return;
    }
    if (Sprite* logo = references.logoSprite; logo != nullptr) {
        Game::endSpriteInstance(Game::findSpriteInstance(logo, -1));
    }
    Sprite::drawString(font, g, Game::getText(kStartupText), kGameCentreX, kGameCentreY,
                       Graphics::HCENTER | Graphics::VCENTER);
    const int32_t step = statics.loadingStep;
    const int32_t count = statics.loadingCount;
    Graphics::setColor(g, kBarFill);
    Graphics::fillRect(g, kGameCentreX - step, kBarY, 2 * step, kBarHeight);
    Graphics::setColor(g, kBarOutline);
    Graphics::drawRect(g, kGameCentreX - count, kBarY, 2 * count, kBarHeight);
}

}  // namespace

void Game::loadingState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER:
            statics.loadingStep = 0;
            if (statics.loadingMode != LOADING_STARTUP) {
                hideElement(GUI_LAYER_LOADING, ELEMENT_TAP_A);
                hideElement(GUI_LAYER_LOADING, ELEMENT_TAP_B);
                showElement(GUI_LAYER_LOADING, ELEMENT_PROGRESS_B);
                showElement(GUI_LAYER_LOADING, ELEMENT_PROGRESS_A);
                showElement(GUI_LAYER_LOADING, ELEMENT_WORKING);
                showElement(GUI_LAYER_LOADING, ELEMENT_TIP_LIST);
            }
            break;
        case MSG_ACTIVATE:
            hideCursor();
            setSoftkeys(-1, -1);
            statics.softkeyLayerActive = -1;
            statics.loadingAwaitTap = 0;
            statics.frameCapEnabled = 0;  // frames follow each other without the wait while loading
            break;
        case MSG_UPDATE: {
            // A program that runs out without an end step ends there.
            const int32_t at = statics.loadingStep;
            const bool inside = at >= 0 && at < statics.loadingCount;
            const int32_t op = inside ? static_cast<uint8_t>((*references.loadingOps)[at]) : STEP_END;
            const int32_t argument = inside ? (*references.loadingArgs)[at] : -1;
            if (runStep(level, op, argument) == After::Stop) {
                return;
            }
            if (stateLayerOf(level) == GUI_LAYER_LOADING) {
                (*references.guiDirty)[GUI_LAYER_LOADING] |= 1 << ELEMENT_PROGRESS_B;
                (*references.guiDirty)[GUI_LAYER_LOADING] |= 1 << ELEMENT_PROGRESS_A;
            }
            statics.loadingStep = static_cast<int8_t>(statics.loadingStep + 1);
            break;
        }
        case MSG_PAINT:
            if (const int32_t layer = stateLayerOf(level); layer != -1) {
                redrawGuiLayer(layer, 0, 0);
            } else if (statics.loadingMode == LOADING_STARTUP) {
                paintStartupProgress();
            }
            break;
        case MSG_DEACTIVATE:
            if (statics.tipPictureInstance != -1) {
                endSpriteInstance(statics.tipPictureInstance);
                releaseHeldSpriteInstance(statics.tipPictureInstance);
                statics.tipPictureInstance = -1;
            }
            statics.frameCapEnabled = 1;
            break;
        case MSG_EXIT:
            statics.tipAnim = -1;
            statics.loadingCount = 0;  // the program is emptied
            break;
        default:
            break;
    }
}

void Game::pickLoadingTip() {
    ObjectArray* tips = references.loadingTips;
    const int32_t lists = tips != nullptr ? tips->length : 0;
    if (lists == 0) {
        return;
    }
    // A list needs its title, subtitle, picture and one pair; the index wraps by the number of lists.
    int32_t index = wrap(wrap(statics.gameTick, kTipFirstPick), lists);
    ShortArray* chosen = nullptr;
    for (int32_t tries = 0; tries <= lists; ++tries) {
        auto* list = static_cast<ShortArray*>((*tips)[index]);
        if (list != nullptr && list->length >= kTipMinimumLength) {
            chosen = list;
            break;
        }
        index = wrap(index + 1, lists);
    }
    if (chosen == nullptr) {
        return;
    }
    setElementParam(GUI_LAYER_LOADING, ELEMENT_TIP_TITLE, (*chosen)[0]);
    setElementParam(GUI_LAYER_LOADING, ELEMENT_TIP_SUBTITLE, (*chosen)[1]);
    setElementParam(GUI_LAYER_LOADING, ELEMENT_TIP_LIST, index);
    const int32_t pair = wrap(statics.gameTick, (chosen->length - kTipPairsStart) / 2);
    setElementParam(GUI_LAYER_LOADING, ELEMENT_TIP_TEXT, (*chosen)[kTipPairsStart + 2 * pair + 1]);
    statics.tipAnim = (*chosen)[kTipPairsStart + 2 * pair];
}

void Game::loadSlotSprites() {
    ObjectArray* slots = references.levelSpriteIds;
    if (slots == nullptr) {
        return;
    }
    int32_t total = 0;
    for (int32_t slot = 0; slot < slots->length; ++slot) {
        if (auto* ids = static_cast<ShortArray*>((*slots)[slot]); ids != nullptr) {
            total += ids->length;
        }
    }
    if (total == 0) {
        return;
    }
    ObjectArray* sprites = newObjectArray(0, total);
    references.levelSprites = sprites;
    int32_t base = 0;
    for (int32_t slot = 0; slot < slots->length && references.levelSprites != nullptr; ++slot) {
        auto* ids = static_cast<ShortArray*>((*slots)[slot]);
        const int32_t count = ids != nullptr ? ids->length : 0;
        if (count == 0) {
            continue;
        }
        // Sprites are loaded from their pack as a whole only when more than two come from it.
        ByteArray* packs = references.entryPack;
        const int32_t first = (*ids)[0];
        const int32_t pack = packs != nullptr && first >= 0 && first < packs->length
                                 ? static_cast<uint8_t>((*packs)[first])
                                 : -1;
        if (base + count > 2 && pack != -1) {
            loadDataPack(pack);
        }
        for (int32_t j = 0; j < count; ++j) {
            Sprite* sprite = loadSprite((*ids)[j], -1, true, false);
            if (sprite != nullptr) {
                Sprite::setCurrentPalette(sprite, 0);
            }
            (*references.levelSprites)[base + j] = sprite;
        }
        if (count > 2 && pack != -1) {
            freeDataPack(pack);
        }
        ObjectArray* objectSlots = references.objectActors;
        auto* objects = objectSlots != nullptr && slot < objectSlots->length
                            ? static_cast<ObjectArray*>((*objectSlots)[slot])
                            : nullptr;
        for (int32_t i = 0; objects != nullptr && i < objects->length; ++i) {
            if (auto* actor = static_cast<CActor*>((*objects)[i]); actor != nullptr) {
                actor->spriteId = static_cast<int16_t>(actor->spriteId + base);
            }
        }
        (*slots)[slot] = nullptr;
        base += count;
    }
}
