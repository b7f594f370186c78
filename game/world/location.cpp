// Going to a location, the builders of the loading programs, the tile-slot tables, and the location
// operations the loading steps call (location.h).
//
// Programs hold at most 60 steps: a step beyond that is refused with a message (the longest program
// the game builds, location 6's, has 55). Arrays are read through the statics after every call that
// can allocate; the data entries a location names may be missing, and a missing one counts as empty.
#include "game/events.h"
#include "game/world/location.h"

#include <algorithm>
#include <initializer_list>

#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "runtime/debug.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

constexpr int32_t kLocationPack = 20;
constexpr int32_t kStartupTextPacks = 4;
constexpr int32_t kStartupPack = 10;
constexpr int32_t kStartupSpriteEntry = 49;
constexpr int32_t kUiSpriteSlots = 13;
constexpr int32_t kFirstLocation = 9;
constexpr int32_t kSubViewPauseSteps = 20;

// The sprites location 5's program loads as icon sprites 6 and 5, and the menu's title sprite.
constexpr int32_t kMenuIcon = 4 << 16 | 50;

// The script commands that test a condition, and what the trigger codes made of them hold.
constexpr int32_t kFirstConditionCommand = 0x8D;
constexpr int32_t kLastConditionCommand = 0x92;
// A track's copy closes with the two bytes of its first keyframe's place.
constexpr int32_t kTrackStartBytes = 2;

// The save sections of a location, in the order they are written and read.
constexpr int32_t kLocationSections[] = {2, -1, 5, 6, 7, 8, 9, 3, 4};

void add(int32_t op, int32_t arg = -1) { Game::addLoadingStep(op, arg); }

void addActorSteps(int32_t actorEntry) {
    for (int32_t op = STEP_FIRST_ACTORS; op <= STEP_COMPACT_SPRITES; ++op) {
        add(op, actorEntry);
    }
    add(STEP_BACKGROUND);
}

// The scene slot, its actors and its background for a location a host prepares.
void addSceneSlotSteps(int32_t slot, int32_t location) {
    add(STEP_SCENE_SLOT, slot);
    addActorSteps(world::locationValue(location, LOCATION_ACTORS));
}

// The steps every location program ends with: scripts first, the text pack, and then the save,
// the scene set-up, the snapshots, the music and the triggers.
void addClosingSteps(bool save) {
    if (save) {
        add(STEP_SAVE);
    }
    add(STEP_SCENE_SETUP);
    add(STEP_CLEAR_SNAPSHOTS);
    add(STEP_MUSIC);
    add(STEP_TRIGGERS);
}

void addScriptSteps(int32_t location) {
    add(STEP_SCRIPTS, world::locationValue(location, LOCATION_SCRIPTS));
    add(STEP_FORGET_PACK, kLocationPack);
    add(STEP_LOCATION_TEXTS, static_cast<int8_t>(world::locationValue(location, LOCATION_TEXT) >> 8));
}

void makeTileSlotTables() {
    if (references.tileSlotTilesets == nullptr) {
        IntArray* tilesets = newIntArray(kTileSlots);
        references.tileSlotTilesets = tilesets;
    }
    if (references.tileSlotMaps == nullptr) {
        ObjectArray* maps = newObjectArray(0, kTileSlots);
        references.tileSlotMaps = maps;
        for (int32_t slot = 0; references.tileSlotMaps != nullptr && slot < kTileSlots; ++slot) {
            IntArray* list = newIntArray(kTileSlotMaps + 1);
            (*references.tileSlotMaps)[slot] = list;
        }
    }
}

IntArray* tileSlotList(int32_t slot) {
    ObjectArray* maps = references.tileSlotMaps;
    return maps != nullptr && slot >= 0 && slot < maps->length ? static_cast<IntArray*>((*maps)[slot]) : nullptr;
}

// A condition command's 16-bit operand; 0 past the track's end.
int32_t operand(ByteArray* track, int32_t at) {
    return at >= 0 && at + 1 < track->length
               ? static_cast<int16_t>(static_cast<uint8_t>((*track)[at]) | static_cast<uint8_t>((*track)[at + 1]) << 8)
               : 0;
}

int32_t triggerCode(int32_t type, int32_t index, int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(type) << 28 | static_cast<uint32_t>(index & 0xFFF) << 16 |
                                static_cast<uint32_t>(value & 0xFFFF));
}

// Where a keyframe walk stopped: the conditions it found, or the command it could not read.
struct ConditionWalk {
    int32_t conditions = 0;
    int32_t brokenCommand = -1;  // the command's number in the keyframe, -1 none
    int32_t brokenAt = 0;        // and its place in the track
};

// Walks `commands` commands of a keyframe from p (past its header, or its resume point), each over
// its opcode and the operand bytes the opcode table gives it, and puts the trigger codes of the
// condition commands into list (when given) from place 0. The loader keeps whole keyframes only, so
// a command that runs into the track's closing start word is damaged data, and the walk stops there.
ConditionWalk collectConditions(ByteArray* track, int32_t p, int32_t commands, int32_t firstCommand, IntArray* list) {
    ConditionWalk walk;
    const int32_t end = track->length - kTrackStartBytes;
    for (int32_t k = 0; k < commands; ++k) {
        const int32_t op = p + 2 <= end ? operand(track, p) : 0;
        const int32_t next = p + 2 + Game::scriptOperandSize(op);
        if (p + 2 > end || next > end) {
            walk.brokenCommand = firstCommand + k;
            walk.brokenAt = p;
            return walk;
        }
        p += 2;
        if (op < kFirstConditionCommand || op > kLastConditionCommand) {
            p = next;
            continue;
        }
        const int32_t a = operand(track, p);
        const int32_t b = operand(track, p + 2);
        const bool three = op == 0x8E || op == 0x90 || op == 0x91;
        const int32_t c = three ? operand(track, p + 4) : 0;
        p = next;
        int32_t code = 0;
        switch (op) {
            case 0x8D: code = triggerCode(1, a, b); break;
            case 0x8E: code = triggerCode(2, a & 0xFF, b | c); break;
            case 0x8F: code = triggerCode(4, a, b); break;
            case 0x90: code = triggerCode(5, a, (b << 8) | c); break;
            case 0x91: code = triggerCode(6, a, (b << 8) | c); break;
            default: code = triggerCode(7, a, b); break;
        }
        if (list != nullptr && walk.conditions < list->length) {
            (*list)[walk.conditions] = code;
        }
        walk.conditions += 1;
    }
    return walk;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Location records
// ---------------------------------------------------------------------------------------------

int32_t world::locationValue(int32_t location, int32_t field) {
    ShortArray* table = references.locationTable;
    const int32_t at = location * kLocationRecordSize + field;
    if (table == nullptr || location < 0 || field < 0 || field >= kLocationRecordSize || at >= table->length) {
        return 0;
    }
    return (*table)[at];
}

int32_t world::countLevelRecords(int32_t entry) {
    ByteArray* data = Game::getDataEntry(entry);
    int32_t records = 0;
    for (int32_t position = 0; data != nullptr && position < data->length;) {
        // A count below the seven common words (a negative one would walk backwards for ever) or a
        // record that the entry cannot hold ends the walk.
        const int32_t words = (*data)[position];
        if (words < kMinimumLevelRecordWords || position + 1 + 2 * words > data->length) {
            break;
        }
        position += 1 + 2 * words;
        records += 1;
    }
    return records;
}

// ---------------------------------------------------------------------------------------------
// Going to a location
// ---------------------------------------------------------------------------------------------

void Game::goToLocation(int32_t kind, int32_t arg) {
    switch (kind) {
        case GO_BACK:
            goToLocation(GO_SWITCH, statics.previousLocation);
            break;
        case GO_PUSH_STATE:
            pushState(arg);
            break;
        case GO_SWITCH:
            if (statics.currentLocation == LOCATION_MAP) {
                SoundServer::playSound(kClickSound, 1);
            }
            popStatesUntil(STATE_LOCATION_VIEW);
            // The view replaced here was entered by a switch and owns no parameter bytes, so the new
            // view reads this from the start of its own level.
            states::writeSceneParams({.location = arg});
            switchState(arg >= LOCATION_FIRST_ROOM && arg <= LOCATION_LAST_ROOM ? STATE_INTERROGATION_VIEW
                                                                                  : STATE_LOCATION_VIEW);
            break;
        case GO_SUB_VIEW:
            states::writeSceneParams({.location = arg});
            if (arg == LOCATION_SLIDER) {
                pushState(STATE_SLIDER);
            } else if (arg == LOCATION_COMPARISON) {
                pushState(STATE_PICTURE_COMPARISON);
            } else if (arg == LOCATION_PAIRS) {
                pushState(STATE_PAIR_GAME);
            }
            break;
        case GO_MAP:
            goToLocation(GO_SWITCH, LOCATION_MAP);
            break;
        case GO_RESULT:
            postEvent(EVENT_RESULT | EVENT_ONCE);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Program building
// ---------------------------------------------------------------------------------------------

void Game::addLoadingStep(int32_t op, int32_t arg) {
    const int32_t count = statics.loadingCount;
    if (count < 0 || count >= kLoadingCapacity) {
        debugPrint("loading step %d: the program already holds %d steps", static_cast<int>(op),
                   static_cast<int>(count));
        return;
    }
    (*references.loadingOps)[count] = static_cast<int8_t>(op);
    (*references.loadingArgs)[count] = arg;
    statics.loadingCount = static_cast<int8_t>(count + 1);
}

void world::insertLoadingStepBeforeEnd(int32_t op, int32_t arg) {
    const int32_t count = statics.loadingCount;
    int32_t end = count;
    for (int32_t i = 0; i < count; ++i) {
        if ((*references.loadingOps)[i] == STEP_END) {
            end = i;
            break;
        }
    }
    Game::addLoadingStep(op, arg);
    if (statics.loadingCount == count) {
        return;  // refused: the program is full
    }
    for (int32_t i = count; i > end; --i) {
        (*references.loadingOps)[i] = (*references.loadingOps)[i - 1];
        (*references.loadingArgs)[i] = (*references.loadingArgs)[i - 1];
    }
    (*references.loadingOps)[end] = static_cast<int8_t>(op);
    (*references.loadingArgs)[end] = arg;
}

void Game::removeLoadingStep(int32_t op, int32_t) {
    const int32_t count = statics.loadingCount;
    for (int32_t i = 0; i < count; ++i) {
        if ((*references.loadingOps)[i] != op) {
            continue;
        }
        for (int32_t j = i; j + 1 < count; ++j) {
            (*references.loadingOps)[j] = (*references.loadingOps)[j + 1];
            (*references.loadingArgs)[j] = (*references.loadingArgs)[j + 1];
        }
        statics.loadingCount = static_cast<int8_t>(count - 1);
        return;
    }
}

void Game::addTableSteps() {
    for (int32_t op : {STEP_LOCATIONS, STEP_TABLES, STEP_CASE_TABLES, STEP_OBJECT_RECORDS, STEP_TOPICS, STEP_TIPS}) {
        add(op);
    }
}

void Game::addLocation5Steps() {
    add(STEP_ICON_SPRITE, kLocation5IconA);
    add(STEP_ICON_SPRITE, kLocation5IconB);
    makeTileSlotTables();
    setTileSlotRange(0, 71, 76, 8);
    setTileSlotRange(1, 72, 84, 3);
    setTileSlotRange(2, 73, 87, 3);
    setTileSlotRange(3, 74, 90, 4);
    setTileSlot(4, 75, 94);
    setTileSlot(5, 175, 187);
    setTileSlot(6, 169, 180);  // described, not loaded here
    for (int32_t slot = 0; slot <= 5; ++slot) {
        add(STEP_TILE_SLOT, slot);
    }
    addSceneSlotSteps(2, LOCATION_PAIRS);
    addSceneSlotSteps(1, LOCATION_COMPARISON);
}

void Game::addLocation6Steps() {
    makeTileSlotTables();
    setTileSlot(0, 175, 187);
    setTileSlot(1, 171, 183);
    add(STEP_TILE_SLOT, 0);
    add(STEP_TILE_SLOT, 1);
    for (int32_t room = LOCATION_LAST_ROOM; room >= LOCATION_FIRST_ROOM; --room) {
        addSceneSlotSteps(room - 14, room);
    }
}

void Game::buildLocationProgram(int32_t location, bool save) {
    if (statics.previousLocation >= 0) {
        add(STEP_LOADING_SCREEN);
    }
    add(STEP_TABLES);
    add(STEP_LOAD_PACK, kLocationPack);
    if (location == LOCATION_SUB_HOST) {
        addLocation5Steps();
    } else if (location == LOCATION_INTERROGATION) {
        addLocation6Steps();
    }
    addSceneSlotSteps(0, location);
    addScriptSteps(location);
    add(STEP_SLOT_SPRITES);
    addClosingSteps(save);
    add(STEP_END);
    statics.loadingMode = LOADING_LOCATION;
}

void Game::buildSubLocationProgram(int32_t location, bool save) {
    add(STEP_LOADING_SCREEN);
    int32_t slot = 1;
    if (location >= LOCATION_FIRST_ROOM && location <= LOCATION_LAST_ROOM) {
        slot = location - 14;
    } else if (location == LOCATION_PAIRS) {
        slot = 2;
    }
    add(STEP_SCENE_SLOT, slot);
    addScriptSteps(location);
    add(STEP_BACKGROUND);
    addClosingSteps(save);
    for (int32_t i = 0; i < kSubViewPauseSteps; ++i) {
        add(STEP_PAUSE);
    }
    add(STEP_END);
    statics.loadingMode = LOADING_LOCATION;
}

void Game::buildReenterProgram(int32_t location, bool save) {
    add(STEP_LOADING_SCREEN);
    add(STEP_SCENE_SLOT, 0);
    addScriptSteps(location);
    addClosingSteps(save);
    add(STEP_END);
    statics.loadingMode = LOADING_LOCATION;
}

void world::buildStartupProgram() {
    add(STEP_COUNT_ENTRIES);
    for (int32_t pack = 1; pack <= kStartupTextPacks; ++pack) {
        add(STEP_TEXT_PACKS, pack);
    }
    add(STEP_LOAD_PACK, kStartupPack);
    add(STEP_FONTS);
    add(STEP_TILE_CACHE);
    add(STEP_GUI_TABLES);
    Game::addTableSteps();
    add(STEP_ACTOR_COUNTS);
    add(STEP_SECTION_SIZES);
    add(STEP_LOAD_SAVE);
    add(STEP_READ_SAVE);
    ShortArray* sprites = Game::readShortArray(Game::openDataEntry(kStartupSpriteEntry), 1);
    const int32_t count = sprites != nullptr ? sprites->length : 0;
    if (count > kUiSpriteSlots) {
        reportDamagedData("start-up sprites: %d listed, the interface holds %d", static_cast<int>(count),
                          static_cast<int>(kUiSpriteSlots));
    }
    for (int32_t i = 0; i < count && i < kUiSpriteSlots; ++i) {
        add(STEP_UI_SPRITE, i << 16 | ((*sprites)[i] & 0xFFFF));
    }
    add(STEP_FORGET_PACK, kStartupPack);
    add(STEP_SCENE_VIEWPORT);
    add(STEP_MARKERS);
    add(STEP_PACK_7_TEXTS);
    add(STEP_SOUNDS);
    add(STEP_SOUND_QUESTION);
    statics.loadingMode = LOADING_STARTUP;
}

void world::buildNewGameProgram() {
    add(STEP_LOADING_SCREEN);
    add(STEP_NEW_SAVE);
    Game::addTableSteps();
    Game::goToLocation(GO_SWITCH, kFirstLocation);
}

void world::buildContinueProgram(int32_t savedLocation) {
    add(STEP_LOADING_SCREEN);
    add(STEP_TABLES);
    int32_t location = savedLocation;
    if (location == LOCATION_COMPARISON || location == LOCATION_PAIRS) {
        location = LOCATION_SUB_HOST;
    } else if (location >= LOCATION_FIRST_ROOM && location <= LOCATION_LAST_ROOM) {
        location = LOCATION_INTERROGATION;
    } else if (location == LOCATION_AFTER_SCROLLER) {
        location = LOCATION_MAP;
    }
    statics.currentLocation = location;
    Game::goToLocation(GO_SWITCH, location);
}

void world::buildMenuProgram(bool toTitlePage) {
    add(STEP_ICON_SPRITE, kMenuIcon);
    add(toTitlePage ? STEP_TITLE_PAGE : STEP_END);
    statics.loadingMode = LOADING_MENU;
}

// ---------------------------------------------------------------------------------------------
// Tile slots
// ---------------------------------------------------------------------------------------------

void Game::setTileSlot(int32_t slot, int32_t tileset, int32_t map) { setTileSlotRange(slot, tileset, map, 1); }

void Game::setTileSlotRange(int32_t slot, int32_t tileset, int32_t firstMap, int32_t n) {
    makeTileSlotTables();
    IntArray* list = tileSlotList(slot);
    if (list == nullptr || references.tileSlotTilesets == nullptr) {
        return;
    }
    (*references.tileSlotTilesets)[slot] = tileset;
    for (int32_t i = 0; i < kTileSlotMaps; ++i) {
        (*list)[i] = i < n ? firstMap + i : -1;
    }
    (*list)[kTileSlotMaps] = n;
}

int32_t Game::findTileSlot(int32_t mapId) {
    for (int32_t slot = 0; slot < kTileSlots; ++slot) {
        IntArray* list = tileSlotList(slot);
        for (int32_t i = 0; list != nullptr && i < kTileSlotMaps; ++i) {
            if ((*list)[i] == mapId) {
                return slot;
            }
        }
    }
    return -1;
}

int32_t Game::tileSlotMapCount(int32_t slot) {
    IntArray* list = tileSlotList(slot);
    return list != nullptr ? (*list)[kTileSlotMaps] : 0;
}

// ---------------------------------------------------------------------------------------------
// Scripts and triggers of a location
// ---------------------------------------------------------------------------------------------

void Game::loadLocationScripts(int32_t entry) {
    // A missing entry leaves the location without scripts; an empty one keeps those loaded.
    ByteArray* data = getDataEntry(entry);
    loadScripts(data);
    ObjectArray* triggers = world::slotTable(references.kind8Actors);
    if (triggers == nullptr || triggers->length == 0) {
        return;
    }
    ObjectArray* rules = newObjectArray(0, triggers->length);
    references.actorTriggers = rules;
    for (int32_t i = 0; i < triggers->length; ++i) {
        auto* actor = static_cast<CActor*>((*triggers)[i]);
        if (!world::hasWord(actor, world::TriggerWord::script)) {
            continue;
        }
        // An actor whose script is missing, or has no condition list left, gets no rule: it stays
        // null, and the rule check passes over it.
        const int32_t script = findScript(world::word(actor, world::TriggerWord::conditions));
        if (script == -1) {
            continue;
        }
        IntArray* list = collectScriptConditions(script);
        if (list == nullptr || list->length < 2 || references.actorTriggers == nullptr) {
            continue;
        }
        (*list)[list->length - 2] = i;
        (*list)[list->length - 1] = world::word(actor, world::TriggerWord::script);
        (*references.actorTriggers)[i] = list;
    }
}

IntArray* Game::collectScriptConditions(int32_t script) {
    auto element = [](ObjectArray* array, int32_t index) -> Object* {
        return array != nullptr && index >= 0 && index < array->length ? (*array)[index] : nullptr;
    };
    auto* tracks = static_cast<ObjectArray*>(element(references.scriptTracks, script));
    auto* positions = static_cast<IntArray*>(element(references.trackPc, script));
    auto* resumes = static_cast<IntArray*>(element(references.trackResume, script));
    if (tracks == nullptr || positions == nullptr) {
        return nullptr;
    }
    IntArray* list = nullptr;
    for (int32_t j = 0; j < tracks->length && j < positions->length; ++j) {
        auto* track = static_cast<ByteArray*>((*tracks)[j]);
        int32_t p = (*positions)[j];
        if (track == nullptr || p < 0 || p >= track->length - kTrackStartBytes) {
            continue;
        }
        // A negative count is a keyframe of no commands, as the loader and the tick read it.
        const int32_t commands = std::max<int32_t>((*track)[p + 2], 0);
        p += 3;
        int32_t skip = 0;
        if (resumes != nullptr && j < resumes->length && ((*resumes)[j] & 0xFFFF) != 0) {
            skip = (*resumes)[j] & 0xFFFF;
            p = static_cast<int32_t>(static_cast<uint32_t>((*resumes)[j]) >> 16);
            (*resumes)[j] = 0;
        }
        // The first walk counts the conditions, so that the rule holds them and nothing else; a
        // keyframe that cannot be read makes no list, rather than a rule on part of its conditions.
        const ConditionWalk walk = collectConditions(track, p, commands - skip, skip, nullptr);
        if (walk.brokenCommand != -1) {
            reportDamagedData("script %d track %d: command %d of %d at %d runs past the keyframe",
                              static_cast<int>(script), static_cast<int>(j), static_cast<int>(walk.brokenCommand + 1),
                              static_cast<int>(commands), static_cast<int>(walk.brokenAt));
            list = nullptr;
            continue;
        }
        list = newIntArray(walk.conditions + 2);
        if (list != nullptr) {
            collectConditions(track, p, commands - skip, skip, list);
        }
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Save sections, the scene band, snapshots and unloading
// ---------------------------------------------------------------------------------------------

void Game::writeLocationSections() {
    const int32_t location = statics.currentLocation;
    if (location < 0 || location >= kLocationCount) {
        return;
    }
    for (int32_t section : kLocationSections) {
        writeSaveSection(section == -1 ? kFirstLocationSection + location : section);
    }
}

void Game::resetSceneViewport() {
    statics.sceneViewport[0] = kSceneBandX;
    statics.sceneViewport[1] = kSceneBandY;
    statics.sceneViewport[2] = kSceneBandWidth;
    statics.sceneViewport[3] = kSceneBandHeight;
}

void Game::clearViewSnapshots() {
    ObjectArray* snapshots = references.viewSnapshots;
    for (int32_t k = 0; snapshots != nullptr && k < snapshots->length; ++k) {
        auto* fields = static_cast<IntArray*>((*snapshots)[k]);
        for (int32_t i = 0; fields != nullptr && i < fields->length; ++i) {
            (*fields)[i] = -1;
        }
    }
}

void Game::unloadScenes() {
    clearSceneSlots();
    references.actorTriggers = nullptr;
    releaseActorSprites();
    // The background of every scene slot.
    for (int32_t slot = 0; references.sceneMap != nullptr && slot < references.sceneMap->length; ++slot) {
        (*references.sceneMap)[slot] = nullptr;
        for (IntArray* sizes : {references.sceneTileWidth, references.sceneTileHeight, references.scenePieceWidth,
                                references.sceneMapHeight, references.sceneMapWidth}) {
            if (sizes != nullptr && slot < sizes->length) {
                (*sizes)[slot] = 0;
            }
        }
        if (ObjectArray* tilesets = references.sceneTileset; tilesets != nullptr && slot < tilesets->length) {
            if (auto* tileset = static_cast<Sprite*>((*tilesets)[slot]); tileset != nullptr) {
                Sprite::freeImageCaches(tileset);
            }
            (*tilesets)[slot] = nullptr;
        }
    }
    statics.sceneSlot = 0;
    for (int32_t slot = 0; slot < kTileSlots; ++slot) {
        for (ObjectArray* objects : {references.tileSlotSprites, references.tileSlotPieces}) {
            if (objects != nullptr && slot < objects->length) {
                (*objects)[slot] = nullptr;
            }
        }
        for (IntArray* sizes : {references.tileSlotTileWidth, references.tileSlotTileHeight,
                                references.tileSlotPieceWidth, references.tileSlotPieceHeight}) {
            if (sizes != nullptr && slot < sizes->length) {
                (*sizes)[slot] = 0;
            }
        }
    }
    statics.tileSlotCount = 0;
}
