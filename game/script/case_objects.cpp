// Case objects, case flags, the trigger codes and the rules they start scripts by, and the popup a
// case object's change of state opens.
//
// A case object is twelve shorts of Game::caseObjects: word 0 its state, the high byte of word 1 its
// flag table (-1 none), words 2..6 bit field A and 7..11 bit field B (bit b is bit b & 15 of the
// field's word b / 16). A flag id is table << 8 | entry; each entry of a flag table is a level word
// (the low byte the level) and a value word. Every index that comes from data (an object, a flag, a
// bit, an actor) is checked against its table: outside it a change does nothing and a query answers
// "nothing there", so a bad script or rule can never write past a table.
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/events.h"
#include "game/game.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/world/actor.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;


constexpr int32_t kFlagSound = 118;
// The first flag entry past a case object's header, and the entries of the header that scripts read.
constexpr int32_t kLastHeaderEntry = 5;
constexpr int32_t ENTRY_NAME = 0;
constexpr int32_t ENTRY_SCRIPT_A = 2;
constexpr int32_t ENTRY_SCRIPT_B = 3;
constexpr int32_t ENTRY_NUMBER = 4;
constexpr int32_t ENTRY_CATEGORY = 6;
constexpr int32_t kSaveSectionBits = 8;
constexpr int32_t kFlagStarSprite = 5;
constexpr int32_t kFlagStarAnimation = 16;

// Object state bits and the state-change popups' titles and icons; objects 67..69 are the places.
constexpr int32_t STATE_SOLVED = 0x4;
constexpr int32_t STATE_FOUND = 0x8;
constexpr int32_t STATE_NOTED = 0x20;
constexpr int32_t kUnchangedLowByte = 0x10;
constexpr int32_t kFirstPlaceObject = 67;
constexpr int32_t kLastPlaceObject = 69;
constexpr int32_t kPictureIconSprite = 140;
constexpr int32_t kPictureEntry = 5;
// The HUD's flash over the clue counter when a case object is solved (uiSprites[kMarkerSprite]).
constexpr int32_t kHudFlashAnimation = 15;
constexpr int32_t kHudFlashX = 18;
constexpr int32_t kHudFlashY = 31;

int32_t objectCount() {
    ShortArray* objects = references.caseObjects;
    return objects == nullptr ? 0 : objects->length / kCaseObjectWords;
}

bool isObject(int32_t object) { return object >= 0 && object < objectCount() && object < kCaseObjectCount; }

int16_t& objectWord(int32_t object, int32_t word) {
    return (*references.caseObjects)[object * kCaseObjectWords + word];
}

// The flag table of a case object, null when it has none or names no table.
ShortArray* flagTable(int32_t table) {
    ObjectArray* tables = references.flagTables;
    if (tables == nullptr || table < 0 || table >= tables->length) {
        return nullptr;
    }
    return static_cast<ShortArray*>((*tables)[table]);
}

bool isFlagEntry(ShortArray* table, int32_t entry) {
    return table != nullptr && entry >= 0 && 2 * entry + 1 < table->length;
}

ShortArray* objectFlagTable(int32_t object) {
    return isObject(object) ? flagTable(objectWord(object, 1) >> 8) : nullptr;
}

// The value word of an entry of the object's flag table; -1 without one.
int32_t objectFlagValue(int32_t object, int32_t entry) {
    ShortArray* table = objectFlagTable(object);
    return isFlagEntry(table, entry) ? (*table)[2 * entry + 1] : -1;
}

bool isBit(int32_t bit) { return bit >= 0 && bit < kObjectBits; }

bool readBit(int32_t object, int32_t field, int32_t bit) {
    return ((objectWord(object, field + bit / 16) >> (bit & 15)) & 1) != 0;
}

// Sets (value 1) or clears the bit; answers whether it changed.
bool writeBit(int32_t object, int32_t field, int32_t bit, int32_t value) {
    int16_t& word = objectWord(object, field + bit / 16);
    const int32_t mask = 1 << (bit & 15);
    const int32_t old = word;
    word = static_cast<int16_t>(value == 1 ? (old | mask) : (old & ~mask));
    return word != old;
}

// After a bit changed: the interrogation's item list shows the bits, and outside scripts the bits
// are saved at once (a script saves when it ends).
void afterBitChange() {
    if (statics.interrogationPhase == 0 || statics.interrogationPhase == 4) {
        Game::buildInterrogationList();
    }
    if (!Game::isAnyScriptRunning()) {
        Game::writeSaveSection(kSaveSectionBits);
    }
}

CActor* triggerActor(int32_t index) { return world::slotActor(references.kind8Actors, index); }

// The selection of countObjects and collectObjects.
bool objectSelected(int32_t object, int32_t mask, int32_t value) {
    const int32_t state = objectWord(object, 0);
    if (mask == 0) {
        return (state & (4 | 8)) != 0 && (statics.objectCountMode == 0 || objectWord(object, kBitFieldA) == 1);
    }
    return (state & mask) == mask && (value == -1 || objectFlagValue(object, ENTRY_NUMBER) == value);
}

// The record range of a kind of object: 0 the one of record 2, 1 records 67..69, 2 records 4..65.
bool kindRange(int32_t kind, int32_t& first, int32_t& end) {
    switch (kind) {
        case 0: first = 2, end = 3; return true;
        case 1: first = 67, end = 70; return true;
        case 2: first = kFirstCaseObject, end = kLastCaseObject + 1; return true;
        default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Trigger codes and rules
// ---------------------------------------------------------------------------------------------

int32_t Game::packTriggerCode(int32_t type, int32_t index, int32_t value) {
    return static_cast<int32_t>((static_cast<uint32_t>(type) << 28) | (static_cast<uint32_t>(index & 0xFFF) << 16) |
                                static_cast<uint32_t>(value & 0xFFFF));
}

int32_t Game::clampState(int32_t state, int32_t expected) {
    if (expected == 8 && state >= 8) {
        return 8;
    }
    if (expected == 4 && state >= 4) {
        return 4;
    }
    return state;
}

bool Game::evalTriggerCode(int32_t code) {
    const int32_t type = static_cast<int32_t>(static_cast<uint32_t>(code) >> 28);
    const int32_t index = (code >> 16) & 0xFFF;
    const int32_t value = code & 0xFFFF;
    switch (type) {
        case TRIGGER_OBJECT_STATE:
            return isObject(value) && clampState(getObjectState(value), index) == index;
        case TRIGGER_FLAG_LEVEL:
            return getFlagLevel(value) == index;
        case TRIGGER_GAME_FLAGS:
            return (statics.gameFlags & index) == index;
        case TRIGGER_ACTOR_STATE: {
            CActor* actor = CActor::findById(value);
            return world::hasWord(actor, world::ActorWord::state) &&
                   world::word(actor, world::ActorWord::state) == index;
        }
        case TRIGGER_BIT_A:
        case TRIGGER_BIT_B: {
            const int32_t object = value >> 8;
            const int32_t bit = value & 0xFF;
            if (!isObject(object) || !isBit(bit)) {
                return false;
            }
            return (readBit(object, type == TRIGGER_BIT_A ? kBitFieldA : kBitFieldB, bit) ? 1 : 0) == index;
        }
        case TRIGGER_INTERROGATION: {
            if (statics.interrogationPhase != index) {
                return false;
            }
            if (value == 0) {
                return true;
            }
            // Phase 0 of the interrogation leaves no topic chosen (-1): a topic condition is then false.
            ShortArray* topics = references.topicIds;
            const int32_t topic = statics.topicIndex;
            return topics != nullptr && topic >= 0 && topic < topics->length && ((*topics)[topic] & 0xFFFF) == value;
        }
        default:
            return false;
    }
}

void Game::checkTriggers(ObjectArray* rules, int32_t code, int32_t only) {
    if (rules == nullptr) {
        return;
    }
    constexpr uint32_t kMatchedFields = 0xF000FFFF;
    // The match stays set from one rule to the next: once a condition named the change, every later
    // rule whose conditions hold may start its script too.
    bool matched = code == -1;
    for (int32_t r = only >= 0 ? only : 0; r < rules->length && (only < 0 || r == only); ++r) {
        auto* rule = static_cast<IntArray*>((*rules)[r]);
        if (rule == nullptr || rule->length < 2) {
            continue;
        }
        const int32_t conditions = rule->length - 2;
        CActor* actor = triggerActor((*rule)[conditions]);
        if (actor == nullptr || !CActor::isSelectable(actor)) {
            continue;
        }
        bool holds = true;
        for (int32_t c = 0; c < conditions; ++c) {
            const int32_t condition = (*rule)[c];
            if (!evalTriggerCode(condition)) {
                holds = false;
                break;
            }
            if ((static_cast<uint32_t>(condition) & kMatchedFields) == (static_cast<uint32_t>(code) & kMatchedFields)) {
                matched = true;
            }
        }
        if (holds && matched && !isAnyScriptRunning()) {
            runScript((*rule)[conditions + 1]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

int32_t Game::getObjectState(int32_t object) { return isObject(object) ? objectWord(object, 0) : 0; }

int32_t Game::getFlagLevel(int32_t id) {
    ShortArray* table = flagTable(id >> 8);
    const int32_t entry = id & 0xFF;
    return isFlagEntry(table, entry) ? (*table)[2 * entry] & 0xFF : -1;
}

int32_t Game::getObjectNameText(int32_t object) { return objectFlagValue(object, ENTRY_NAME); }

bool Game::isFlagSet(int32_t table, int32_t entry) { return getFlagLevel(table << 8 | (entry & 0xFF)) == 1; }

int32_t Game::countObjects(int32_t mask, int32_t value, int32_t first, int32_t end) {
    statics.collectedObjectCount = 0;
    if (first < 0 || end > objectCount() || first >= end) {
        return 0;
    }
    int32_t count = 0;
    for (int32_t object = first; object < end; ++object) {
        count += objectSelected(object, mask, value) ? 1 : 0;
    }
    return count;
}

int32_t Game::countObjectsOfKind(int32_t kind, int32_t mask, int32_t value) {
    int32_t first = 0;
    int32_t end = 0;
    return kindRange(kind, first, end) ? countObjects(mask, value, first, end) : 0;
}

void Game::collectObjects(int32_t mask, int32_t value, int32_t first, int32_t end) {
    statics.collectedObjectCount = 0;
    IntArray* collected = newIntArray(objectCount());
    references.collectedObjects = collected;
    if (collected == nullptr || first < 0 || end > objectCount() || first >= end) {
        return;
    }
    for (int32_t object = first; object < end; ++object) {
        if (objectSelected(object, mask, value)) {
            (*collected)[statics.collectedObjectCount] = object;
            statics.collectedObjectCount += 1;
        }
    }
}

void Game::collectObjectsOfKind(int32_t kind, int32_t mask, int32_t value) {
    int32_t first = 0;
    int32_t end = 0;
    if (kindRange(kind, first, end)) {
        collectObjects(mask, value, first, end);
    }
}

int32_t Game::countFlagsSet(int32_t table) {
    ShortArray* flags = flagTable(table);
    int32_t count = 0;
    for (int32_t entry = kFirstCaseFlag; flags != nullptr && 2 * entry + 1 < flags->length; ++entry) {
        count += ((*flags)[2 * entry] & 0xFF) == 1 ? 1 : 0;
    }
    return count;
}

int32_t Game::countCategoryObjects(int32_t category) {
    int32_t count = 0;
    for (int32_t object = kFirstCaseObject; object <= kLastCaseObject && isObject(object); ++object) {
        if (objectFlagValue(object, ENTRY_CATEGORY) != category) {
            continue;
        }
        const int32_t state = objectWord(object, 0);
        if (statics.browserValue == 1) {
            count += (state & 0x400) != 0 && (state & (1 | 2)) == 0 ? 1 : 0;
        } else if (statics.browserValue == 2) {
            count += (state & 0x402) == 0x402 ? 1 : 0;
        }
    }
    return count;
}

int32_t Game::findObjectList(int32_t object) {
    ObjectArray* lists = references.objectLists;
    for (int32_t list = 0; lists != nullptr && list < lists->length; ++list) {
        if (isInObjectList(object, list)) {
            return list;
        }
    }
    return -1;
}

bool Game::isInObjectList(int32_t object, int32_t list) {
    // The lists hold case-object record numbers (4..65), as every other table of the case does; a
    // caller that counts its objects from record 4 (the mini-games) adds 4 first.
    ObjectArray* lists = references.objectLists;
    if (lists == nullptr || list < 0 || list >= lists->length) {
        return false;
    }
    auto* members = static_cast<ShortArray*>((*lists)[list]);
    for (int32_t i = 0; members != nullptr && i < members->length; ++i) {
        if ((*members)[i] == object) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Changes
// ---------------------------------------------------------------------------------------------

int32_t Game::setObjectState(int32_t object, int32_t state) {
    if (!isObject(object)) {
        return 0;
    }
    if ((state & 4) != 0) {
        SoundServer::playSound(kFlagSound, 1);
    }
    const int32_t old = objectWord(object, 0);
    objectWord(object, 0) = static_cast<int16_t>(state);
    checkTriggers(references.actorTriggers, packTriggerCode(TRIGGER_OBJECT_STATE, state, object), -1);
    return old;
}

bool Game::setObjectStateByte(int32_t wordIndex, int32_t value) {
    ShortArray* records = references.objectRecords;
    if (!has(records, wordIndex)) {
        return false;
    }
    const int32_t old = (*records)[wordIndex];
    (*records)[wordIndex] = static_cast<int16_t>((old & 0xFF00) | (value & 0xFF));
    return old != value;
}

void Game::raiseCaseFlag(int32_t id, int32_t level) {
    const int32_t table = id >> 8;
    const int32_t entry = id & 0xFF;
    ShortArray* flags = flagTable(table);
    if (!isFlagEntry(flags, entry) || getFlagLevel(id) >= level) {
        return;
    }
    (*flags)[2 * entry] = static_cast<int16_t>(((*flags)[2 * entry] & 0xFF00) | (level & 0xFF));
    checkTriggers(references.actorTriggers, packTriggerCode(TRIGGER_FLAG_LEVEL, level, id), -1);
    if (entry <= kLastHeaderEntry || table == 0) {
        return;
    }
    // The rule check may have started a script that replaced the tables: read the value again.
    flags = flagTable(table);
    const int32_t text = isFlagEntry(flags, entry) ? (*flags)[2 * entry + 1] : -1;
    const bool fastForward = statics.scriptFastForward != 0;
    if (level == 1 && table == 1) {
        SoundServer::playSound(kFlagSound, 1);
        if (!fastForward) {
            openMenu(0x2805, text, kNotificationIcon, 16);
        }
        ObjectArray* sprites = references.uiSprites;
        if (statics.showLayer12 != 0 && statics.captionBarsShown == 0 && statics.cursorOff == 0 &&
            !isElementVisible(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT) && sprites != nullptr &&
            kFlagStarSprite < sprites->length && (*sprites)[kFlagStarSprite] != nullptr) {
            newSpriteInstance(static_cast<Sprite*>((*sprites)[kFlagStarSprite]), 0, 680, 31, kFlagStarAnimation, 0, 1,
                              false);
        }
        updateFlagCounter();
    } else if (level == 1) {
        if (!fastForward) {
            SoundServer::playSound(kFlagSound, 1);
            openMenu(0x2803, text, kNotificationIcon, 19);
        }
        updateFlagCounter();
    } else if (level == 2 && table == 1) {
        updateFlagCounter();
        if (!fastForward) {
            openMenu(0x2808, text, kNotificationIcon, 16);
        }
    }
}

void Game::setActorState(int32_t index, int32_t state, int32_t id) {
    CActor* actor = world::levelActor(index);
    if (!world::hasWord(actor, world::ActorWord::state) ||
        world::word(actor, world::ActorWord::state) == static_cast<int16_t>(state)) {
        return;
    }
    world::setWord(actor, world::ActorWord::state, state);
    checkTriggers(references.actorTriggers, packTriggerCode(TRIGGER_ACTOR_STATE, state, id), -1);
}

void Game::setActorState2(int32_t index, int32_t state, int32_t id) { setActorState(index, state, id); }

void Game::setObjectBitA(int32_t object, int32_t bit, int32_t value) {
    if (!isObject(object) || !isBit(bit)) {
        return;
    }
    if (writeBit(object, kBitFieldA, bit, value)) {
        checkTriggers(references.actorTriggers, -1, -1);
    } else {
        checkTriggers(references.actorTriggers, packTriggerCode(TRIGGER_BIT_A, value, object << 8 | bit), -1);
    }
    afterBitChange();
}

void Game::setObjectBitB(int32_t object, int32_t bit, int32_t value) {
    if (!isObject(object) || !isBit(bit)) {
        return;
    }
    writeBit(object, kBitFieldB, bit, value);
    checkTriggers(references.actorTriggers, -1, -1);
    afterBitChange();
}

void Game::rebuildHeldItems() {
    ShortArray* records = references.objectRecords;
    IntArray* items = references.examineItems;
    int32_t count = 0;
    // The list holds 13; the records past that many held ones are not listed.
    for (int32_t record = 0; records != nullptr && items != nullptr && count < items->length &&
                             (record + 1) * kObjectRecordWords <= records->length;
         ++record) {
        if (((*records)[record * kObjectRecordWords] & OBJECT_HELD) != 0) {
            (*items)[count] = record * kObjectRecordWords;
            count += 1;
        }
    }
    statics.examineItemCount = count;
}

void Game::setMinigameObjectState(bool report, int32_t state) {
    if (statics.minigameObject >= 0 && state != -1) {
        setObjectState(statics.minigameObject + kFirstCaseObject, state);
    }
    if (report) {
        postEvent(EVENT_RESULT | EVENT_ONCE);
    }
}

bool Game::advanceObjectStates(bool apply, bool runScripts) {
    struct Step {
        int32_t bits;
        int32_t next;
        int32_t scriptEntry;
    };
    constexpr Step kEntryScriptSteps[] = {{0x208, 0x108, ENTRY_SCRIPT_A}, {0x210, 0x204, ENTRY_SCRIPT_B}};
    for (int32_t object = kFirstCaseObject; object <= kLastCaseObject && isObject(object); ++object) {
        for (const Step& step : kEntryScriptSteps) {
            if ((objectWord(object, 0) & step.bits) != step.bits) {
                continue;
            }
            if (apply) {
                setObjectState(object, step.next);
            }
            if (runScripts) {
                const int32_t script = objectFlagValue(object, step.scriptEntry);
                if (script != -1 && !isScriptRunning(findScript(script))) {
                    runScript(script);
                    return true;
                }
            }
            break;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The popup of a case object's state change
// ---------------------------------------------------------------------------------------------

ObjectChangePopup script::objectChangePopup(int32_t object, int32_t oldState, int32_t newState) {
    const ObjectChangePopup none = {false, -1, -1, -1, -1};
    const bool changed = (oldState & 0xFF) != (newState & 0xFF) && (oldState & 0xFF) != kUnchangedLowByte;
    if (!changed || statics.scriptFastForward != 0) {
        return none;
    }
    const int32_t name = Game::getObjectNameText(object);
    if (object >= kFirstPlaceObject && object <= kLastPlaceObject) {
        return (newState & STATE_SOLVED) != 0 ? ObjectChangePopup{true, 0x2806, name, kNotificationIcon, 31} : none;
    }
    if (object < kFirstCaseObject || object > kLastCaseObject) {
        return none;
    }
    if ((newState & STATE_SOLVED) != 0) {
        // An object without a flag table has no picture: the popup keeps its template's icon.
        return {true, 0x2802, name, kPictureIconSprite, objectFlagValue(object, kPictureEntry)};
    }
    if ((newState & STATE_FOUND) != 0) {
        return {true, 0x2809, name, kNotificationIcon, 10};
    }
    if ((newState & STATE_NOTED) != 0) {
        return {true, 0x2800, name, kNotificationIcon, 10};
    }
    return none;
}

bool Game::notifyObjectChange(int32_t object, int32_t oldState, int32_t newState) {
    const ObjectChangePopup popup = script::objectChangePopup(object, oldState, newState);
    if (popup.opened) {
        openMenu(popup.title, popup.body, popup.iconSprite, popup.iconAnimation);
    }
    const bool changed = (oldState & 0xFF) != (newState & 0xFF) && (oldState & 0xFF) != kUnchangedLowByte;
    // The HUD notices a solved case object even while the scripts fast-forward.
    if (changed && object >= kFirstCaseObject && object <= kLastCaseObject && (newState & STATE_SOLVED) != 0 &&
        statics.showLayer12 != 0 && statics.captionBarsShown == 0 && statics.cursorOff == 0 &&
        statics.currentLocation != 5) {
        ObjectArray* sprites = references.uiSprites;
        Sprite* marker = has(sprites, kMarkerSprite) ? static_cast<Sprite*>((*sprites)[kMarkerSprite]) : nullptr;
        newSpriteInstance(marker, 0, kHudFlashX, kHudFlashY, kHudFlashAnimation, 0, END_CHAIN, false, false, -1, -1, 0,
                          0);
        updateCaseCounter(statics.currentLocation);
    }
    return popup.opened;
}
