// Actors: the class, loading records, the per-scene-slot tables built from a level entry, and the
// look-ups over them. Every walk of a level entry goes through world::levelRecordKind, so the walks
// agree on where the records end and which are skipped.
#include "game/events.h"
#include "game/frame.h"
#include "game/world/actor.h"

#include <algorithm>
#include <vector>

#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/debug.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// An actor type must be 0 to 63; levelRecordKind refuses a record outside that range before the
// type tables are consulted.
constexpr int32_t kActorTypeRows = 64;
// A hotspot record shorter than its minimum gets kind 0 from levelRecordKind: it is passed over,
// but still counts as a record.
constexpr int32_t kMinimumHotspotWords = 18;
constexpr int32_t kMinimumLinkedHotspotWords = 14;
// A linked hotspot's own words move up to pickLayer..followedObject of its set-up words.
constexpr int32_t kLinkedWords = world::wordIndex(world::LinkedHotspotWord::followedObject) + 1;
constexpr int32_t kHotspotWords = world::wordIndex(world::HotspotWord::followedObject) + 1;
// A sprite id with this bit set is a place in uiSprites, given by the low seven bits: 0x85 is
// uiSprites[5]. Without the bit the id is a place in levelSprites.
constexpr int32_t kUiSpriteBit = 0x80;
// The divisors of getParallaxOffset: a parallax word of 50 scales a hotspot's offset by 150/100,
// an object's by 216/166.
constexpr int32_t kHotspotParallaxScale = 100;
constexpr int32_t kObjectParallaxScale = 166;
// Layers drawn without the camera offset, and the layers clipped to the view rather than the scene.
constexpr int32_t kFixedLayers[] = {9, 10, 11, 3, 1};
constexpr int32_t kViewClipArea = 1;
constexpr int32_t kStripeColour = static_cast<int32_t>(0xFF440066);
constexpr int32_t kOutlineDark = 0;
constexpr int32_t kOutlineLight = static_cast<int32_t>(0xFFFFFFFE);
// The highlight values are bits and may be combined; paintHotspot draws the outline over the
// stripes.
constexpr int32_t HIGHLIGHT_OUTLINE = 0x1;
constexpr int32_t HIGHLIGHT_STRIPES = 0x2;
// Animation modes are compared whole in paintObject, not tested as bits, so they cannot be
// combined. A mode outside this list plays to the end once and stays on the last step.
constexpr int32_t ANIM_STOPPED = 1;
constexpr int32_t ANIM_LOOP = 2;
constexpr int32_t ANIM_HIDE = 4;
constexpr int32_t ANIM_HIDE_AND_REWIND = 16;
constexpr int32_t ANIM_REWIND = 32;

// Pick layers a hotspot can never be stepped to.
constexpr int32_t kUnselectableLayers[] = {4, 6, 7, 8};
// Location figures: frame 0 of the two figures of the location.
constexpr int32_t kFigureFlipped = 1;

bool fixedLayer(int32_t layer) {
    for (int32_t fixed : kFixedLayers) {
        if (layer == fixed) {
            return true;
        }
    }
    return false;
}

// Reads a 16-bit word, low byte first: bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF give -1. The
// masks drop sign extension, which would otherwise spill into the other byte. There is no bounds
// check; callers rely on levelRecordKind having checked that the record fits.
int16_t wordAt(ByteArray* data, int32_t position) {
    return static_cast<int16_t>(((*data)[position] & 0xFF) | ((*data)[position + 1] & 0xFF) << 8);
}

// The value in actorTypeRow is the offset of a row's first cell, so the column is added to it
// directly. The columns read here are 0 sprite id, 1 tileset, 2 kind and 3 type flag. A type
// without a row answers 0, which as a kind means that the record is skipped.
int32_t typeColumn(int32_t type, int32_t column) {
    const int32_t row = has(references.actorTypeRow, type) ? (*references.actorTypeRow)[type] : -1;
    // The row test is needed besides the bounds test: with row -1 and column 2 the sum is 1, a
    // valid place in somebody else's row.
    return has(references.actorTypes, row + column) && row >= 0 ? (*references.actorTypes)[row + column] : 0;
}

using world::ActorWord;
using world::FrameWord;
using world::HotspotWord;
using world::ObjectWord;
using world::slotTable;
using world::word;

// Runs visit(position, kind, recordIndex) for every record of the entry; answers the record count.
template <class Visit>
int32_t walkRecords(ByteArray* data, Visit visit) {
    // Records of kind 0 are visited and counted too, so a record keeps the same index in every
    // walk over the same entry. The walk stops at the end of the data or at the first damaged
    // record, and what follows that record is not reached.
    int32_t records = 0;
    for (int32_t position = 0;;) {
        int32_t kind = 0;
        const int32_t size = world::levelRecordKind(data, position, kind);
        if (size < 0) {
            break;
        }
        visit(position, kind, records);
        position += size;
        records += 1;
    }
    return records;
}

// Answers null when the allocation fails; the build then leaves the record's place empty and does
// not load it.
CActor* newActor() {
    CActor* actor = newObject<CActor>();
    if (actor != nullptr) {
        CActor::_init_(actor);
    }
    return actor;
}

// ---- building a level's actors

// The scene's actor tables, each with a place per scene slot.
void makeSceneSlotTables() {
    // Makes the outer tables together; the tables inside them are made later, per slot, by the
    // build steps and compactObjectSprites. The room actors' table, backgroundActors, is not made
    // here.
    for (ObjectArray** tables :
         {&references.levelActors, &references.objectActors, &references.hotspotActors, &references.kind5Actors,
          &references.kind6Actors, &references.kind7Actors, &references.kind8Actors, &references.kind9Actors,
          &references.levelSpriteIds}) {
        ObjectArray* made = newObjectArray(0, kSceneSlots);
        *tables = made;
    }
}

// A build step's table and the record kind it takes, in the order of the steps.
struct BuildStep {
    // A pointer to the member rather than to the table, so the step finds whichever table
    // makeSceneSlotTables has put there by the time the step runs.
    ObjectArray* GameReferenceStatics::*table;
    int32_t kind;
};
// Indexed by selector - BUILD_OBJECTS, so the rows must keep the order of the selectors. That is
// not the order of the kinds: kind 5 comes after kind 8.
constexpr BuildStep kBuildSteps[] = {
    {&GameReferenceStatics::objectActors, ACTOR_OBJECT}, {&GameReferenceStatics::hotspotActors, ACTOR_HOTSPOT},
    {&GameReferenceStatics::kind6Actors, 6},             {&GameReferenceStatics::kind7Actors, 7},
    {&GameReferenceStatics::kind8Actors, 8},             {&GameReferenceStatics::kind5Actors, 5},
    {&GameReferenceStatics::kind9Actors, 9},
};

// Makes the step's table of the slot, one place per record of its kind (the hotspots' step takes
// the linked hotspots too).
ObjectArray* makeStepTable(const BuildStep& step, int32_t selector, IntArray* counts, int32_t slot) {
    // The counts must still be the totals here, before buildLevelActors resets them. With 5
    // hotspots and 2 linked hotspots in the entry, the hotspots' table gets 7 places.
    int32_t size = (*counts)[step.kind];
    if (selector == BUILD_HOTSPOTS) {
        size += (*counts)[ACTOR_LINKED_HOTSPOT];
    }
    ObjectArray* table = newObjectArray(0, size);
    if (has(references.*step.table, slot)) {
        (*(references.*step.table))[slot] = table;
    }
    return table;
}

// The actor of record `index` when the step takes its kind, entered in the slot's actor list and in
// the step's table; the room's record reuses the slot's room actor. Null when the step skips it.
CActor* placeRecordActor(const BuildStep& step, int32_t selector, int32_t slot, int32_t kind, int32_t index,
                         ObjectArray* table, IntArray* counts) {
    // The actor list is indexed by record and shared by the steps of a slot, whereas the step's
    // own table is packed. Each actor placed by its step's kind is therefore reachable by two
    // different indices.
    auto* actors = static_cast<ObjectArray*>((*references.levelActors)[slot]);
    // The list was sized by the step that created it, so a later entry with more records could run
    // past its end.
    if (!has(actors, index)) {
        return nullptr;
    }
    CActor* actor = nullptr;
    // The room's record is taken in the objects' step alone and does not enter that step's table
    // or advance its counter.
    if (selector == BUILD_OBJECTS && kind == ACTOR_BACKGROUND) {
        actor = has(references.backgroundActors, slot) ? static_cast<CActor*>((*references.backgroundActors)[slot])
                                                        : nullptr;
        // The room actor may already exist from outside this build; keeping the same object means
        // that load has to cope with arrays it already owns.
        if (actor == nullptr) {
            actor = newActor();
            if (has(references.backgroundActors, slot)) {
                (*references.backgroundActors)[slot] = actor;
            }
        }
        (*actors)[index] = actor;
    } else if (kind == step.kind || (selector == BUILD_HOTSPOTS && kind == ACTOR_LINKED_HOTSPOT)) {
        // Both hotspot kinds share the kind-1 counter.
        const int32_t counter = selector == BUILD_HOTSPOTS ? ACTOR_HOTSPOT : kind;
        // The counts were reset before this walk, so the counter is now the next free place in the
        // step's table. Records hotspot, linked hotspot, hotspot land in places 0, 1 and 2, in
        // record order.
        actor = newActor();
        // Looked up again after the allocation, so the store below goes to the list the slot holds
        // now.
        actors = static_cast<ObjectArray*>((*references.levelActors)[slot]);
        (*actors)[index] = actor;
        if (has(table, (*counts)[counter])) {
            (*table)[(*counts)[counter]] = actor;
        }
        (*counts)[counter] += 1;
    }
    return actor;
}

// The linked flag and the object count depend on the kind that load writes, so load has to come
// first.
void loadRecordActor(CActor* actor, ByteArray* data, int32_t position) {
    CActor::load(actor, data, position);
    actor->isLinked = static_cast<int8_t>(actor->kind == ACTOR_LINKED_HOTSPOT);
    if (actor->kind == ACTOR_OBJECT) {
        statics.objectActorCount += 1;
    }
}

}  // namespace

// Null when the current scene slot has no place in the tables or nothing has been built for it, so
// callers test the result before walking it.
ObjectArray* world::slotTable(ObjectArray* tables) {
    return has(tables, statics.sceneSlot) ? static_cast<ObjectArray*>((*tables)[statics.sceneSlot]) : nullptr;
}

// An index outside the table answers null, so a "none" index of -1 can be passed without a test of
// its own.
CActor* world::actorAt(ObjectArray* table, int32_t index) {
    return has(table, index) ? static_cast<CActor*>((*table)[index]) : nullptr;
}

CActor* world::slotActor(ObjectArray* tables, int32_t index) { return actorAt(slotTable(tables), index); }

// The index is the record's index in the level entry, not a place among the hotspots or objects.
CActor* world::levelActor(int32_t index) { return slotActor(references.levelActors, index); }

// The index is a place in the packed hotspot table, the numbering used by selectedActor, linkIndex
// and the hotspot searches below.
CActor* world::hotspotAt(int32_t index) { return slotActor(references.hotspotActors, index); }

ObjectArray* world::hotspotTable() { return slotTable(references.hotspotActors); }

// backgroundActors holds one actor per slot directly, not a table per slot, hence actorAt and not
// slotActor.
CActor* world::backgroundActor() { return actorAt(references.backgroundActors, statics.sceneSlot); }

int32_t world::backgroundWord(BackgroundWord at, int32_t fallback) { return word(backgroundActor(), at, fallback); }

// Answers the record's size in bytes and its kind, or -1 at the end of the data and on damage. A
// record is a count byte followed by that many two-byte words: 20 words take 41 bytes, so a record
// at 100 is followed by one at 141.
int32_t world::levelRecordKind(ByteArray* data, int32_t position, int32_t& kind) {
    kind = 0;
    // Reaching the end exactly is the normal way for a walk to finish, so nothing is reported
    // here.
    if (data == nullptr || position < 0 || position >= data->length) {
        return -1;
    }
    const int32_t words = (*data)[position];
    // Both bounds are checked before a word is read: the count must cover the fixed words, and the
    // record must end inside the data. A negative count fails the first test.
    if (words < kMinimumLevelRecordWords || position + 1 + 2 * words > data->length) {
        reportDamagedData("level record at %d: %d words do not fit", static_cast<int>(position),
                          static_cast<int>(words));
        return -1;
    }
    const int32_t type = wordAt(data, position + 1);
    // The size could still be computed, but a type out of range is taken as damage and ends the
    // walk, unlike the short hotspot below.
    if (type < 0 || type >= kActorTypeRows) {
        reportDamagedData("level record at %d: actor type %d", static_cast<int>(position), static_cast<int>(type));
        return -1;
    }
    kind = typeColumn(type, 2);
    if ((kind == ACTOR_HOTSPOT && words < kMinimumHotspotWords) ||
        (kind == ACTOR_LINKED_HOTSPOT && words < kMinimumLinkedHotspotWords)) {
        reportDamagedData("level record at %d: a hotspot of %d words", static_cast<int>(position),
                          static_cast<int>(words));
        // The kind is dropped while the size is still returned, so the walk stays in step and the
        // later records keep their indices.
        kind = 0;
    }
    return 1 + 2 * words;
}

const ObjectVirtualTable& CActor::virtualTable = Object::virtualTable;

void CActor::registerFields(CActor* self) {
    // The object references an actor holds. The count passed below has to match this list, so a
    // field added here changes both.
    Object** const fields[] = {reinterpret_cast<Object**>(&self->params), reinterpret_cast<Object**>(&self->extraParams),
                               reinterpret_cast<Object**>(&self->sprite), reinterpret_cast<Object**>(&self->snapshot)};
    registerReferenceFields(self, fields, 4);
}

void CActor::initFields(CActor* self) {
    registerFields(self);
    self->params = nullptr;
    self->extraParams = nullptr;
    self->index = 0;
    self->isLinked = 0;
    self->isSetUp = 0;
    self->kind = 0;
    self->spriteId = 0;
    self->typeFlag = 0;
    self->sprite = nullptr;
    self->snapshot = nullptr;
    self->highlight = 0;
    self->linkIndex = 0;
    self->animStep = 0;
    self->animTimer = 0;
}

void CActor::_init_(CActor* self) {
    initFields(self);
    self->isSetUp = 0;
    // The same value updateAnimation leaves behind when an animation has run out; load puts it
    // back to 0.
    self->animTimer = 255;
}

void CActor::_clinit_() { Game::statics.CActor_unnamedStatic = -1; }

// Fills in the arrays that are missing and leaves existing ones alone, even if extraParams is
// shorter than count. The count covers the extra words only, since params has a fixed size.
void CActor::allocParams(CActor* self, int32_t count) {
    if (self->params == nullptr) {
        ShortArray* params = newShortArray(kMinimumLevelRecordWords);
        self->params = params;
    }
    if (self->extraParams == nullptr) {
        ShortArray* extra = newShortArray(count);
        self->extraParams = extra;
    }
}

// Copies a record into the actor and answers its size in bytes, or 0 when the record is skipped or
// damaged or its extra array cannot be made. The first kMinimumLevelRecordWords words go to
// params, the rest to extraParams. isLinked, index, sprite and isSetUp are not touched;
// loadRecordActor and setupSceneActors deal with them.
int32_t CActor::load(CActor* self, ByteArray* data, int32_t offset) {
    int32_t kind = 0;
    const int32_t size = world::levelRecordKind(data, offset, kind);
    if (size < 0 || kind == 0) {
        return 0;
    }
    const int32_t words = (*data)[offset];
    if (self->params == nullptr) {
        ShortArray* params = newShortArray(kMinimumLevelRecordWords);
        self->params = params;
    }
    for (int32_t i = 0; i < kMinimumLevelRecordWords; ++i) {
        (*self->params)[i] = wordAt(data, offset + 1 + 2 * i);
    }
    // Read back from the words just copied; levelRecordKind has already checked that it lies in
    // the type table's range.
    const int32_t type = word(self, ActorWord::type);
    self->kind = static_cast<int8_t>(kind);
    self->spriteId = static_cast<int16_t>(typeColumn(type, 0));
    self->typeFlag = static_cast<int8_t>(typeColumn(type, 3));
    // A reused actor (the room's) whose words are fewer than this record's gets a larger array.
    const int32_t extraWords = words - kMinimumLevelRecordWords;
    // A plain hotspot gets one place more than its record fills. setupSceneActors later writes
    // followedObject into unlinked hotspots.
    const int32_t wanted = extraWords + (kind == ACTOR_HOTSPOT ? 1 : 0);
    if (self->extraParams == nullptr || self->extraParams->length < extraWords) {
        ShortArray* extra = newShortArray(wanted);
        if (extra == nullptr) {
            return 0;
        }
        // The old words fit, because an existing array gets here only when it is shorter than
        // extraWords.
        for (int32_t i = 0; self->extraParams != nullptr && i < self->extraParams->length; ++i) {
            (*extra)[i] = (*self->extraParams)[i];
        }
        self->extraParams = extra;
    }
    // Word i of this part is word kMinimumLevelRecordWords + i of the record, each two bytes wide,
    // after the count byte.
    for (int32_t i = 0; i < extraWords; ++i) {
        (*self->extraParams)[i] = wordAt(data, offset + 1 + 2 * (kMinimumLevelRecordWords + i));
    }
    if (kind == ACTOR_BACKGROUND) {
        // The room's tileset comes from its type, replacing what the record holds in that word.
        world::setWord(self, ActorWord::tileset, typeColumn(type, 1));
    }
    // 0 would name the first hotspot, so "no link" has to be written explicitly over the 0 from
    // initFields.
    self->linkIndex = -1;
    self->animStep = 0;
    self->animTimer = 0;
    self->snapshot = nullptr;
    self->highlight = 0;
    return size;
}

// Searches the records of every kind built so far in the slot. With duplicate ids the lowest
// record index wins.
CActor* CActor::findById(int32_t id) {
    ObjectArray* actors = slotTable(references.levelActors);
    for (int32_t i = 0; actors != nullptr && i < actors->length; ++i) {
        auto* actor = static_cast<CActor*>((*actors)[i]);
        if (world::hasWord(actor, ActorWord::id) && word(actor, ActorWord::id) == id) {
            return actor;
        }
    }
    return nullptr;
}

// Answers a place in the hotspot table, linked hotspots included, not a record index; -1 when
// there is none. The first of several equal ids wins.
int32_t CActor::findHotspotIndexById(int32_t id) {
    ObjectArray* hotspots = slotTable(references.hotspotActors);
    for (int32_t i = 0; hotspots != nullptr && i < hotspots->length; ++i) {
        auto* actor = static_cast<CActor*>((*hotspots)[i]);
        if (world::hasWord(actor, ActorWord::id) && word(actor, ActorWord::id) == id) {
            return i;
        }
    }
    return -1;
}

// An actor without a state word counts as not selectable.
bool CActor::isSelectable(CActor* self) {
    return (word(self, ActorWord::state, 0) & ACTOR_SELECTABLE) != 0;
}

// Selects the first selectable hotspot that shares at least one bit with stateBits and has a
// script, and runs that script. For stateBits 0x6 a state holding just 0x2 of them is enough.
// Answers false, with the selection unchanged, when none qualifies.
bool CActor::activateFirstHotspot(int32_t stateBits) {
    ObjectArray* hotspots = slotTable(references.hotspotActors);
    for (int32_t i = 0; hotspots != nullptr && i < hotspots->length; ++i) {
        auto* hotspot = static_cast<CActor*>((*hotspots)[i]);
        if (hotspot == nullptr || !isSelectable(hotspot) || (word(hotspot, ActorWord::state) & stateBits) == 0 ||
            word(hotspot, HotspotWord::script) == world::kNoWord) {
            continue;
        }
        // Set before the script runs, so the script already finds this hotspot selected.
        statics.selectedActor = i;
        // The hotspot table is not touched after this call, so it does not matter here if the
        // script replaces it.
        Game::runScript(word(hotspot, HotspotWord::script));
        return true;
    }
    return false;
}

// Adds to what the counts already hold, so the caller passes a cleared array.
void Game::countActorKinds(IntArray* counts, ByteArray* data) {
    walkRecords(data, [counts](int32_t, int32_t kind, int32_t) {
        // Skipped records have kind 0 and are left out, so the counts can add up to less than the
        // number of records.
        if (kind != 0 && has(counts, kind)) {
            (*counts)[kind] += 1;
        }
    });
}

// Runs one build step for the current scene slot: it creates the actors of one kind and leaves the
// places of the others for their own steps. The entry is walked twice to size the tables and once
// more to fill them.
void Game::buildLevelActors(int32_t entry, int32_t selector) {
    // The selector indexes kBuildSteps below, so it has to be refused before then.
    if (selector < BUILD_OBJECTS || selector > BUILD_KIND9) {
        debugPrint("actors: no table for step %d", static_cast<int>(selector));
        return;
    }
    ByteArray* data = getDataEntry(entry);
    if (data == nullptr) {
        reportDamagedData("actors: data entry %d is missing", static_cast<int>(entry));
        return;
    }
    IntArray* counts = newIntArray(kActorKinds);
    if (counts == nullptr) {
        return;
    }
    countActorKinds(counts, data);
    // Counts skipped records as well, since the actor list needs a place for them: 10 records with
    // 2 skipped give a list of 10 places, 2 of them empty.
    const int32_t records = walkRecords(data, [](int32_t, int32_t, int32_t) {});
    statics.actorBuildIndex = records;
    if (references.levelActors == nullptr) {
        makeSceneSlotTables();
    }
    const int32_t slot = statics.sceneSlot;
    if (!has(references.levelActors, slot)) {
        return;
    }
    // The first step run for a slot makes the list and restarts the object count; later steps find
    // the list and add to it.
    if ((*references.levelActors)[slot] == nullptr) {
        statics.objectActorCount = 0;
        ObjectArray* actors = newObjectArray(0, records);
        (*references.levelActors)[slot] = actors;
    }
    const BuildStep& step = kBuildSteps[selector - BUILD_OBJECTS];
    // The table is sized from the totals, so this must come before the loop that clears them. From
    // there on the same array holds the next free place per kind.
    ObjectArray* table = makeStepTable(step, selector, counts, slot);
    for (int32_t kind = 0; kind < kActorKinds; ++kind) {
        (*counts)[kind] = 0;
    }
    statics.actorBuildIndex = 0;
    walkRecords(data, [&](int32_t position, int32_t kind, int32_t index) {
        // During the walk this is the index of the record being built; before and after the walk
        // it is the number of records.
        statics.actorBuildIndex = index;
        CActor* actor = placeRecordActor(step, selector, slot, kind, index, table, counts);
        if (actor != nullptr) {
            loadRecordActor(actor, data, position);
        }
    });
    statics.actorBuildIndex = records;
}

// Renumbers the objects' sprite ids to places in a list of distinct ids, kept per slot in
// levelSpriteIds in order of first use. Ids 12, 5, 12 become 0, 1, 0 and the list is 12, 5. It has
// to run once per build: a second run would see the new numbers and replace the list with 0, 1.
void Game::compactObjectSprites() {
    ObjectArray* actors = slotTable(references.levelActors);
    std::vector<int16_t> seen;
    for (int32_t i = 0; actors != nullptr && i < actors->length; ++i) {
        auto* actor = static_cast<CActor*>((*actors)[i]);
        if (actor == nullptr || actor->kind != ACTOR_OBJECT) {
            continue;
        }
        std::size_t at = 0;
        while (at < seen.size() && seen[at] != actor->spriteId) {
            ++at;
        }
        // The search ran off the end, so the id is new; `at` is then exactly the place push_back
        // gives it.
        if (at == seen.size()) {
            seen.push_back(actor->spriteId);
        }
        actor->spriteId = static_cast<int16_t>(at);
    }
    ShortArray* ids = newShortArray(static_cast<int32_t>(seen.size()));
    for (std::size_t i = 0; ids != nullptr && i < seen.size(); ++i) {
        (*ids)[static_cast<int32_t>(i)] = seen[i];
    }
    if (has(references.levelSpriteIds, statics.sceneSlot)) {
        (*references.levelSpriteIds)[statics.sceneSlot] = ids;
    }
}

// Finds the hotspot whose rectangle this one borrows: the first on the same pick layer that is
// marked as providing one. The answer is a place in the hotspot table, as paintHotspot expects in
// linkIndex, or -1.
int32_t CActor::findLinkedHotspot(CActor* self) {
    ObjectArray* hotspots = slotTable(references.hotspotActors);
    if (!world::hasWord(self, HotspotWord::pickLayer)) {
        return -1;
    }
    for (int32_t i = 0; hotspots != nullptr && i < hotspots->length; ++i) {
        auto* other = static_cast<CActor*>((*hotspots)[i]);
        if (world::hasWord(other, HotspotWord::pickLayer) && world::hasWord(other, ActorWord::rectLink) &&
            word(other, HotspotWord::pickLayer) == word(self, HotspotWord::pickLayer) &&
            word(other, ActorWord::rectLink) == HOTSPOT_PROVIDES_RECT) {
            return i;
        }
    }
    return -1;
}

// Answers how far to shift the actor left: painters draw at viewX + x minus this offset.
int32_t CActor::getParallaxOffset(CActor* self) {
    // The scene x at the view's left edge, with the shake added: centre 200 and width 240 without
    // shake give 80.
    const int32_t base = statics.shakeX + statics.viewCentreX - statics.viewWidth / 2;
    int32_t scale = 0;
    int32_t width = 0;
    if (self->kind == ACTOR_HOTSPOT || self->kind == ACTOR_LINKED_HOTSPOT) {
        scale = kHotspotParallaxScale;
        width = word(self, HotspotWord::width, 0);
    } else if (self->kind == ACTOR_OBJECT) {
        scale = kObjectParallaxScale;
        if (self->sprite != nullptr && world::hasWord(self, ActorWord::animation)) {
            // getFrameRect leaves its answer in the shared frameRect, so a caller that needs an
            // earlier rectangle must have copied it out.
            Game::getFrameRect(self->sprite, word(self, ActorWord::animation), self->animStep);
            width = has(references.frameRect, 2) ? (*references.frameRect)[2] : 0;
        }
    } else {
        return 0;
    }
    // Hotspots are read through the object's word names too, so parallax and both limits have to
    // sit at the same index in the two layouts.
    const int32_t factor = word(self, ObjectWord::parallax, 0);
    // Without parallax the actor moves with the scene, and its limits are not applied.
    if (factor == 0) {
        return base;
    }
    // With base 80, a hotspot factor of 50 gives 150 * 80 / 100 = 120, a factor of -50 gives 40,
    // and -100 gives 0, which pins the hotspot to the view. The product is taken in 64 bits so
    // that it cannot overflow before the division.
    int32_t offset = static_cast<int32_t>(static_cast<int64_t>(factor + scale) * base / scale);
    if (!world::hasWord(self, ObjectWord::rightLimit) || !world::hasWord(self, ActorWord::x)) {
        return offset;
    }
    const int32_t x = word(self, ActorWord::x);
    const int32_t left = word(self, ObjectWord::leftLimit);
    const int32_t right = word(self, ObjectWord::rightLimit);
    // Equal limits mean no limits.
    if (left != right) {
        // A limit applies only to an actor whose own x respects it. With x 100, left 50 and offset
        // -70 the sum 30 is too small, so the offset becomes -50.
        if (x + offset < left && x >= left) {
            offset = left - x;
        }
        // Tested after the left limit, so the right one has the last word. With x 100, width 30,
        // right 200 and offset 90 the end would be 220, so the offset becomes 70.
        if (x + offset + width > right && x + width <= right) {
            offset = right - width - x;
        }
    }
    return offset;
}

// Advances the animation by one tick and answers true when its last step has run out. The timer
// counts up to the step's duration before the step changes, so a duration of 2 lasts three calls.
bool CActor::updateAnimation(CActor* self) {
    if (self->sprite == nullptr || !world::hasWord(self, ActorWord::animation)) {
        return false;
    }
    const int32_t anim = word(self, ActorWord::animation);
    if (self->animTimer >= Sprite::getStepDuration(self->sprite, anim, self->animStep)) {
        self->animStep = static_cast<int16_t>(self->animStep + 1);
        self->animTimer = 0;
        const int32_t steps = Sprite::getAnimStepCount(self->sprite, anim);
        if (self->animStep >= steps) {
            // Stays on the last step with a high timer, so for durations up to 255 a further call
            // reports the end again. paintObject prevents that by rewinding or by stopping the
            // mode.
            self->animStep = static_cast<int16_t>(steps - 1);
            self->animTimer = 255;
            return true;
        }
        return false;
    }
    self->animTimer = static_cast<int16_t>(self->animTimer + 1);
    return false;
}

// Completes the loaded actors in two passes. The first gives objects their sprites; the second
// needs those sprites to size the linked hotspots. Compact sprite ids must be in place before this
// runs.
void Game::setupSceneActors() {
    ObjectArray* actors = slotTable(references.levelActors);
    for (int32_t i = 0; actors != nullptr && i < actors->length; ++i) {
        auto* actor = static_cast<CActor*>((*actors)[i]);
        // isSetUp is set below for hotspots only, so objects get their sprite looked up again each
        // time this runs.
        if (actor == nullptr || actor->isSetUp) {
            continue;
        }
        // The record index, by which findPreviousObjectOnLayer and setActorState know the actor.
        actor->index = i;
        if (actor->kind == ACTOR_OBJECT) {
            const int32_t id = actor->spriteId;
            ObjectArray* sprites = (id & kUiSpriteBit) != 0 ? references.uiSprites : references.levelSprites;
            const int32_t at = (id & kUiSpriteBit) != 0 ? id & 0x7F : id;
            actor->sprite = has(sprites, at) ? static_cast<Sprite*>((*sprites)[at]) : nullptr;
        } else if (actor->kind == ACTOR_HOTSPOT && world::hasWord(actor, ActorWord::rectLink) &&
                   word(actor, ActorWord::rectLink) == HOTSPOT_BORROWS_RECT) {
            actor->linkIndex = CActor::findLinkedHotspot(actor);
        }
    }
    ObjectArray* hotspots = slotTable(references.hotspotActors);
    for (int32_t i = 0; hotspots != nullptr && i < hotspots->length; ++i) {
        auto* hotspot = static_cast<CActor*>((*hotspots)[i]);
        if (hotspot == nullptr || hotspot->isSetUp || hotspot->params == nullptr) {
            continue;
        }
        if (hotspot->isLinked) {
            // A linked hotspot's record is laid out differently from a hotspot's. Its extra words
            // are moved into a full-size array so that the rest of the code can read both kinds
            // through HotspotWord.
            ShortArray* words = newShortArray(kHotspotWords);
            ShortArray* own = hotspot->extraParams;
            // Words the record did not carry become 0.
            for (int32_t k = 0; words != nullptr && k < kLinkedWords; ++k) {
                (*words)[world::wordIndex(HotspotWord::pickLayer) + k] = has(own, k) ? (*own)[k] : 0;
            }
            if (words != nullptr) {
                hotspot->extraParams = words;
                // Read through the hotspot layout, so this works only after the new array has been
                // installed.
                const int32_t followed = word(hotspot, HotspotWord::followedObject);
                CActor* object = CActor::findById(followed);
                // The limit test guards the object words copied below, as a short object record
                // may not have them.
                if (object == nullptr || object->params == nullptr || !world::hasWord(object, ObjectWord::rightLimit)) {
                    // Without its object the hotspot has no rectangle of its own.
                    debugPrint("hotspot %d: no object %d to follow", static_cast<int>(word(hotspot, ActorWord::id)),
                               static_cast<int>(followed));
                } else {
                    world::setWord(hotspot, ActorWord::x, word(object, ActorWord::x));
                    world::setWord(hotspot, ActorWord::y, word(object, ActorWord::y));
                    // The object's parallax and its limits become the hotspot's.
                    world::setWord(hotspot, HotspotWord::parallax, word(object, ObjectWord::parallax));
                    world::setWord(hotspot, HotspotWord::leftLimit, word(object, ObjectWord::leftLimit));
                    world::setWord(hotspot, HotspotWord::rightLimit, word(object, ObjectWord::rightLimit));
                    if (object->sprite != nullptr) {
                        // Sized by the first step of the object's current animation. The result is
                        // in the shared frameRect and is read at once, before another call can
                        // overwrite it.
                        getFrameRect(object->sprite, word(object, ActorWord::animation), 0);
                        world::setWord(hotspot, HotspotWord::width, (*references.frameRect)[2]);
                        world::setWord(hotspot, HotspotWord::height, (*references.frameRect)[3]);
                    }
                }
            }
        } else {
            // Marks the hotspot as following no object.
            world::setWord(hotspot, HotspotWord::followedObject, -1);
        }
        // Keeps a later call from moving a linked hotspot's words a second time, which would shift
        // words that are already in place.
        hotspot->isSetUp = 1;
    }
}

// The index is a record index. The step and timer are left alone: an object that stopped at its
// last step ends again at once, and with ANIM_LOOP that rewinds it to step 0.
void Game::setObjectAnimMode(int32_t index, int32_t mode) {
    ObjectArray* actors = slotTable(references.levelActors);
    world::setWord(world::actorAt(actors, index), ObjectWord::animationMode, mode);
}

namespace {

// The index must lie inside the table; the callers' loops see to that.
bool selectableHotspot(ObjectArray* hotspots, int32_t index) {
    auto* hotspot = static_cast<CActor*>((*hotspots)[index]);
    if (!world::hasWord(hotspot, HotspotWord::pickLayer) || !world::hasWord(hotspot, ActorWord::state)) {
        return false;
    }
    for (int32_t layer : kUnselectableLayers) {
        if (word(hotspot, HotspotWord::pickLayer) == layer) {
            return false;
        }
    }
    return (word(hotspot, ActorWord::state) & ACTOR_SELECTABLE) != 0;
}

}  // namespace

// Steps forward from a place in the hotspot table and wraps round. With 1 and 4 selectable, 1
// leads to 4 and 4 to 1. A sole selectable hotspot leads back to itself, and -1 as the start takes
// the first one.
int32_t Game::nextSelectableHotspot(int32_t from) {
    ObjectArray* hotspots = slotTable(references.hotspotActors);
    const int32_t count = hotspots != nullptr ? hotspots->length : 0;
    for (int32_t i = std::max(from + 1, 0); i < count; ++i) {
        if (selectableHotspot(hotspots, i)) {
            return i;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        if (selectableHotspot(hotspots, i)) {
            return i;
        }
    }
    return -1;
}

// The mirror of nextSelectableHotspot. Starting from 0 or -1 the first loop does not run and the
// search wraps to the last one; a start beyond the table is pulled back to its end.
int32_t Game::previousSelectableHotspot(int32_t from) {
    ObjectArray* hotspots = slotTable(references.hotspotActors);
    const int32_t count = hotspots != nullptr ? hotspots->length : 0;
    for (int32_t i = std::min(from, count) - 1; i >= 0; --i) {
        if (selectableHotspot(hotspots, i)) {
            return i;
        }
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        if (selectableHotspot(hotspots, i)) {
            return i;
        }
    }
    return -1;
}

// Passing the previous answer back in walks a layer from the last record to the first; null starts
// at the end. It relies on the index that setupSceneActors assigns.
CActor* CActor::findPreviousObjectOnLayer(CActor* from, int32_t layer) {
    ObjectArray* actors = slotTable(references.levelActors);
    if (actors == nullptr) {
        return nullptr;
    }
    // The upper bound covers an index from a longer list: the search then ends without an answer.
    for (int32_t i = (from != nullptr ? from->index : actors->length) - 1; i >= 0 && i < actors->length; --i) {
        auto* actor = static_cast<CActor*>((*actors)[i]);
        if (actor != nullptr && actor->kind == ACTOR_OBJECT && world::hasWord(actor, ObjectWord::layer) &&
            word(actor, ObjectWord::layer) == layer) {
            return actor;
        }
    }
    return nullptr;
}

namespace {

void paintHotspot(CActor* self, lcdui::Graphics* g) {
    // Without a snapshot nothing is drawn, the highlight included.
    if (self->snapshot == nullptr) {
        return;
    }
    ObjectArray* hotspots = slotTable(references.hotspotActors);
    CActor* source = self;
    // A borrowing hotspot takes its position and size from the linked one, but keeps its own
    // snapshot, highlight, pick layer and parallax.
    if (self->linkIndex != -1) {
        source = world::actorAt(hotspots, self->linkIndex);
    }
    if (!world::hasWord(source, ActorWord::y)) {
        return;
    }
    int32_t x = word(source, ActorWord::x);
    const int32_t y = kSceneBandY + word(source, ActorWord::y);
    const int32_t w = word(source, HotspotWord::width, 0);
    const int32_t h = word(source, HotspotWord::height, 0);
    if (!fixedLayer(word(self, HotspotWord::pickLayer, 0))) {
        x = statics.viewX + x - CActor::getParallaxOffset(self);
    }
    lcdui::Graphics::drawImage(g, self->snapshot, x, y, lcdui::Graphics::TOP | lcdui::Graphics::LEFT);
    if ((self->highlight & HIGHLIGHT_STRIPES) != 0) {
        Game::drawStripes(kStripeColour, x, y, w, h, 2, g);
    }
    if ((self->highlight & HIGHLIGHT_OUTLINE) != 0) {
        lcdui::Graphics::setColor(g, kOutlineDark);
        // drawRect covers one pixel more than the width and height it is given. For a width of 20
        // the dark frame spans x to x + 19 and the light one, just inside it, x + 1 to x + 18.
        lcdui::Graphics::drawRect(g, x, y, w - 1, h - 1);
        lcdui::Graphics::setColor(g, kOutlineLight);
        lcdui::Graphics::drawRect(g, x + 1, y + 1, w - 3, h - 3);
    }
}

void paintBackground() {
    const int32_t slot = statics.sceneSlot;
    if (has(references.sceneTileset, slot) && (*references.sceneTileset)[slot] != nullptr &&
        has(references.sceneMap, slot) && (*references.sceneMap)[slot] != nullptr) {
        // The cache must be brought up to date before it is copied to the screen.
        Game::updateTileCache(true);
        Game::blitTileCache(statics.viewClip[0], statics.viewClip[1], statics.viewClip[2], statics.viewClip[3]);
    }
    // -1 means that no flash is running; otherwise it is updated after the background has been
    // copied.
    if (statics.flashTick != -1) {
        Game::updateFlash();
    }
}

void paintObject(CActor* self, lcdui::Graphics* g, int32_t yOffset) {
    const int32_t id = self->spriteId;
    // The sprite is looked up from the id, while getParallaxOffset and updateAnimation use the
    // actor's sprite field. Both therefore need setupSceneActors to have run to have an effect.
    ObjectArray* sprites = (id & kUiSpriteBit) != 0 ? references.uiSprites : references.levelSprites;
    const int32_t at = (id & kUiSpriteBit) != 0 ? id & 0x7F : id;
    auto* sprite = has(sprites, at) ? static_cast<Sprite*>((*sprites)[at]) : nullptr;
    if (sprite == nullptr) {
        return;
    }
    const int32_t anim = word(self, ActorWord::animation);
    Game::getFrameRect(sprite, anim, self->animStep);
    // Copied out now because getParallaxOffset below writes frameRect again.
    const int32_t frameWidth = has(references.frameRect, 2) ? (*references.frameRect)[2] : 0;
    const bool flip = (word(self, ActorWord::state) & ACTOR_FLIPPED) != 0;
    const int32_t layer = word(self, ObjectWord::layer, 0);
    int32_t x = word(self, ActorWord::x);
    // Type flag 1 and the fixed layers keep x as a position on the screen; the rest is converted
    // from scene to view.
    if (self->typeFlag != 1 && !fixedLayer(layer)) {
        x = statics.viewX + x - CActor::getParallaxOffset(self);
    }
    const int32_t y = kSceneBandY + word(self, ActorWord::y) + yOffset;
    if (layer == 0 || layer == 14) {
        Game::setClipArea(g, kViewClipArea);
    } else {
        lcdui::Graphics::setClip(g, statics.sceneViewport[0], statics.sceneViewport[1], statics.sceneViewport[2],
                                 statics.sceneViewport[3]);
    }
    // An object outside the view leaves before its animation is advanced, so its animation waits
    // and its end event is not posted until it comes into view.
    if (x > kGameWidth || x + frameWidth < 0) {
        return;
    }
    Sprite::setCurrentPalette(sprite, word(self, ObjectWord::palette, 0));
    const int32_t mode = word(self, ObjectWord::animationMode, 0);
    // updateAnimation changes the actor, so it must stay last in this condition: an open menu or
    // selector, or a stopped mode, then freezes the step.
    if (!statics.raisedMenu && !statics.browserSelectorOpen && mode != ANIM_STOPPED && CActor::updateAnimation(self)) {
        if (mode == ANIM_HIDE || mode == ANIM_HIDE_AND_REWIND) {
            // The drawing at the end of this function still takes place in this call.
            Game::setActorState(self->index, 0, word(self, ActorWord::id));
        }
        if (mode == ANIM_LOOP || mode == ANIM_HIDE_AND_REWIND || mode == ANIM_REWIND) {
            self->animStep = 0;
            self->animTimer = 0;
        }
        if (mode != ANIM_LOOP) {
            // Stopping the mode makes the end event come once per run. A looping animation keeps
            // its mode and posts no event.
            world::setWord(self, ObjectWord::animationMode, ANIM_STOPPED);
            Game::postEvent(EVENT_ACTOR_ANIMATION_ENDED | EVENT_ONCE);
        }
    }
    // A flipped object is anchored at its right edge: x 100 with a frame 30 wide passes 130.
    Sprite::paintAnimStep(sprite, g, anim, self->animStep, flip ? x + frameWidth : x, y,
                          flip ? Sprite::FLIP_HORIZONTAL : 0, 0, 0);
}

}  // namespace

// An actor without the visible bit is not drawn, and an object's animation then stands still,
// since painting is what advances it. yOffset reaches objects only.
void CActor::paint(CActor* self, javax_microedition_lcdui_Graphics* g, int32_t yOffset) {
    if (g == nullptr || !world::hasWord(self, ActorWord::state) ||
        (word(self, ActorWord::state) & ACTOR_VISIBLE) == 0) {
        return;
    }
    switch (self->kind) {
        case ACTOR_HOTSPOT:
        case ACTOR_LINKED_HOTSPOT: paintHotspot(self, g); break;
        case ACTOR_BACKGROUND: paintBackground(); break;
        case ACTOR_OBJECT: paintObject(self, g, yOffset); break;
        default: break;
    }
}

// Paints one layer in record order, so later records cover earlier ones. A layerMask of -1 lets
// every actor with a state word through; otherwise the actor's layer bits must share a bit with
// the mask.
void Game::paintActors(int32_t layerMask, int32_t layer, bool withBackground, int32_t yOffset) {
    ObjectArray* actors = slotTable(references.levelActors);
    for (int32_t i = 0; actors != nullptr && i < actors->length; ++i) {
        auto* actor = static_cast<CActor*>((*actors)[i]);
        if (!world::hasWord(actor, ActorWord::state) ||
            (layerMask != -1 && (word(actor, ActorWord::layerBits) & layerMask) == 0)) {
            continue;
        }
        bool painted = true;
        if (actor->kind == ACTOR_HOTSPOT || actor->kind == ACTOR_LINKED_HOTSPOT) {
            const int32_t pick = word(actor, HotspotWord::pickLayer, 0);
            // Hotspots on pick layer 14 are painted with layer 0, whereas objects on layer 14 need
            // a pass of their own.
            painted = layer == 0 ? pick == 0 || pick == 14 : pick == layer;
        } else if (actor->kind == ACTOR_OBJECT) {
            painted = word(actor, ObjectWord::layer, 0) == layer;
        } else if (actor->kind == ACTOR_BACKGROUND) {
            painted = layer == 0 && withBackground;
        }
        if (painted) {
            CActor::paint(actor, references.drawGraphics, yOffset);
            // Painting can change actor states and post events, so the list is fetched again
            // instead of trusting the old pointer; the loop ends if it is gone.
            actors = slotTable(references.levelActors);
        }
    }
}

void Game::paintFocusedActors() {
    // focusLayer only decides whether to paint; the layer painted is previousPaintLayer.
    if (statics.focusLayer != -1) {
        paintActors(statics.actorLayerMask, statics.previousPaintLayer, true, 0);
    }
}

void Game::paintScene() {
    // A view of no height has no actors to paint, but the location's figures below do not depend
    // on it.
    if (statics.viewClip[3] > 0) {
        setClipArea(references.drawGraphics, CLIP_VIEW);
        paintActors(statics.actorLayerMask, statics.paintLayer, true, 0);
    }
    if (topStateId() == 0) {
        return;
    }
    lcdui::Graphics* g = references.drawGraphics;
    ObjectArray* figures = references.locationFigures;
    Sprite* first = has(figures, 0) ? static_cast<Sprite*>((*figures)[0]) : nullptr;
    Sprite* second = has(figures, 1) ? static_cast<Sprite*>((*figures)[1]) : nullptr;
    if (g == nullptr) {
        return;
    }
    auto paint = [g](Sprite* figure, int32_t x, int32_t y, int32_t flips) {
        if (figure != nullptr) {
            Sprite::paintFrame(figure, g, 0, x, y, flips, 0, 0);
        }
    };
    // The figures are drawn after the actors and so cover them. Their positions are fixed numbers,
    // independent of the view and the parallax.
    switch (statics.currentLocation) {
        case 2:
        case 4:
            paint(second, 145, 187, kFigureFlipped);
            paint(first, 630, 199, 0);
            break;
        case 13:
            paint(second, 223, 198, kFigureFlipped);
            paint(first, 630, 199, 0);
            break;
        case 3:
            paint(first, 158, 187, kFigureFlipped);
            break;
        default:
            break;
    }
}

// Paints the actors into the tile cache, whose rows start at 0 where the screen's view starts at
// clipY. The view is moved to 0 for the call and the objects are raised by clipY: with clipY 40,
// an object at screen row 100 lands on row 60.
void Game::paintActorsToTileCache(int32_t mask) {
    references.drawGraphics = references.tileCacheGraphics;
    const int32_t clipY = statics.viewClip[1];
    statics.viewY = 0;
    statics.viewClip[0] = statics.viewX;
    statics.viewClip[1] = 0;
    statics.viewClip[2] = statics.viewWidth;
    statics.viewClip[3] = statics.viewHeight;
    // A mask of -1 stands for the current actor mask and leaves the background out; an explicit
    // mask paints the background too.
    paintActors(mask != -1 ? mask : statics.actorLayerMask, statics.paintLayer, mask != -1, -clipY);
    // The view is rebuilt from viewX, viewWidth, viewHeight and the saved clipY, so viewY is
    // expected to equal viewClip[1] on entry.
    statics.viewY = clipY;
    statics.viewClip[0] = statics.viewX;
    statics.viewClip[1] = clipY;
    statics.viewClip[2] = statics.viewWidth;
    statics.viewClip[3] = statics.viewHeight;
}

// Outlines in the tile cache the first kind-6 actor whose layer word equals the key, one pixel in
// from its left and top edges.
void Game::drawActorFrame(int32_t key) {
    references.drawGraphics = references.tileCacheGraphics;
    lcdui::Graphics* g = references.drawGraphics;
    ObjectArray* actors = slotTable(references.kind6Actors);
    for (int32_t i = 0; g != nullptr && actors != nullptr && i < actors->length; ++i) {
        auto* actor = static_cast<CActor*>((*actors)[i]);
        if (world::hasWord(actor, ActorWord::y) && world::hasWord(actor, FrameWord::layer) &&
            word(actor, FrameWord::layer) == key) {
            lcdui::Graphics::setColor(g, kOutlineLight);
            lcdui::Graphics::drawRect(g, word(actor, ActorWord::x) + 1, word(actor, ActorWord::y) + 1,
                                      word(actor, FrameWord::width) - 2, word(actor, FrameWord::height) - 2);
            break;
        }
    }
    // Drawing goes back to currentGraphics whether or not a frame was found.
    references.drawGraphics = references.currentGraphics;
}

// Every scene slot forgets its room, its level table and its object and hotspot tables; the next
// build makes them afresh from the data. The tables of the other kinds stay until their selector
// builds them again, which every scene slot's program does.
void Game::clearSceneSlots() {
    for (ObjectArray* tables :
         {references.backgroundActors, references.levelActors, references.objectActors, references.hotspotActors}) {
        // The outer tables stay, so the next build does not make them again; the null entry tells
        // it to make a new actor list for the slot.
        for (int32_t slot = 0; tables != nullptr && slot < tables->length; ++slot) {
            (*tables)[slot] = nullptr;
        }
    }
    statics.objectActorCount = 0;
}
