// Arbitrary script data, loaded and run as a location runs it: the scripts are loaded, each gets a
// trigger rule from its conditions, and then every script is started in turn and ticked, with the
// events the input names posted between ticks, the last part of the run under fast-forward. The
// commands act on small case tables, a location table, object records and a scene slot with two
// actors that the target makes, so that every table a command or condition indexes is there to be
// read or missed. They act on the game's own instance, made first as the game's start makes it, so
// that the screens and the scene input the commands reach find the statics they always have.
//
// The input: byte 0 the ticks per script (its low 6 bits), byte 1 the event posted before every
// tick, byte 2 bit 0 ends each run with the fast-forward loop; the rest is the script data entry.
// The first 8 scripts are run. Fast-forward is run here as the engine runs it, tick after tick with
// the flag set, but for a bounded number of ticks: a keyframe time near 32767 would otherwise take
// 81917 ticks, and a rule that restarts its script up to the engine's own bound. The seeds are
// entries the fixture builder writes (fuzz/make_seed_corpora.cpp).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_host.h"
#include "game/game.h"
#include "game/script/script.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "runtime/arrays.h"

namespace {

constexpr std::size_t kPrefixSize = 3;
// The buffer heap holds the game's back buffer.
constexpr FuzzRuntime kRuntime{1024 * 1024, 4 * 1024 * 1024, registerGameClasses};
constexpr int32_t kTickMask = 63;
constexpr int32_t kFastForwardTicks = 100;
constexpr int32_t kMaximumScripts = 8;

// The state machine as the game's constructor makes it (commands push screens), without the rest of
// the instance: its 800 x 480 back buffer would cost more than the scripts.
void makeStateMachine() {
    GameReferenceStatics& references = Game::statics.references;
    IntArray* stack = newIntArray(kStateStackSize);
    references.stateStack = stack;
    IntArray* starts = newIntArray(kStateStackSize);
    references.stateLevelStarts = starts;
    ByteArray* params = newByteArray(kStateParamsSize);
    references.stateParams = params;
    ShortArray* topics = newShortArray(64);
    references.topicIds = topics;
    Game::statics.stateLevel = -1;
    Game::statics.topicIndex = -1;
}

void makeTables() {
    GameReferenceStatics& references = Game::statics.references;
    ShortArray* objects = newShortArray(kCaseObjectCount * kCaseObjectWords);
    references.caseObjects = objects;
    for (int32_t o = 0; o < kCaseObjectCount; ++o) {
        (*references.caseObjects)[o * kCaseObjectWords + 1] = static_cast<int16_t>(o < 3 ? o << 8 : -256);
    }
    ObjectArray* tables = newObjectArray(0, 3);
    references.flagTables = tables;
    for (int32_t t = 0; t < 3; ++t) {
        ShortArray* table = newShortArray(2 * 12);
        (*references.flagTables)[t] = table;
    }
    ShortArray* locations = newShortArray(18 * 8);
    references.locationTable = locations;
    ShortArray* records = newShortArray(4 * 6);
    references.objectRecords = records;
    IntArray* items = newIntArray(13);
    references.examineItems = items;
    ObjectArray* flags = newObjectArray(0, 18);
    references.locationScriptFlags = flags;
    ByteArray* ended = newByteArray(kMaximumScripts);
    (*references.locationScriptFlags)[9] = ended;
    Game::statics.currentLocation = 9;
    Game::statics.sceneSlot = 0;
    // A script's end saves the location's sections in memory; the tool-view mode keeps it from also
    // writing the record store's file for every script of every input.
    Game::statics.toolViewMode = 1;
}

// Two actors (ids 1 and 2) in the scene slot, and actor 2 also as the trigger actor of every rule.
void makeScene() {
    GameReferenceStatics& references = Game::statics.references;
    ObjectArray* slots = newObjectArray(0, 4);
    references.levelActors = slots;
    ObjectArray* actors = newObjectArray(0, 2);
    (*references.levelActors)[0] = actors;
    ObjectArray* triggerSlots = newObjectArray(0, 4);
    references.kind8Actors = triggerSlots;
    ObjectArray* triggers = newObjectArray(0, 1);
    (*references.kind8Actors)[0] = triggers;
    for (int32_t i = 0; i < 2; ++i) {
        CActor* actor = newObject<CActor>();
        if (actor == nullptr) {
            return;
        }
        (*actors)[i] = actor;
        CActor::_init_(actor);
        CActor::allocParams(actor, 12);
        actor->index = i;
        (*actor->params)[1] = static_cast<int16_t>(i + 1);
        (*actor->params)[6] = ACTOR_SELECTABLE;
        (*triggers)[0] = actor;
    }
}

void makeRules() {
    GameReferenceStatics& references = Game::statics.references;
    const int32_t count = references.scriptIds == nullptr ? 0 : references.scriptIds->length;
    ObjectArray* rules = newObjectArray(0, count);
    references.actorTriggers = rules;
    for (int32_t i = 0; i < count && rules != nullptr; ++i) {
        IntArray* rule = Game::collectScriptConditions(i);
        if (rule != nullptr && rule->length >= 2) {
            (*rule)[rule->length - 2] = 0;
            (*rule)[rule->length - 1] = (*references.scriptIds)[i];
            (*references.actorTriggers)[i] = rule;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kPrefixSize) {
        return 0;
    }
    const int32_t ticks = data[0] & kTickMask;
    const int32_t event = data[1];
    const bool fastForward = (data[2] & 1) != 0;
    runInput(kRuntime, [&] {
        Game* game = newObject<Game>();
        if (game == nullptr) {
            return;
        }
        Game::_init_(game);
        makeStateMachine();
        makeTables();
        makeScene();
        ByteArray* entry = newByteArray(static_cast<int32_t>(size - kPrefixSize));
        if (entry == nullptr) {
            return;
        }
        for (std::size_t i = kPrefixSize; i < size; ++i) {
            (*entry)[static_cast<int32_t>(i - kPrefixSize)] = static_cast<int8_t>(data[i]);
        }
        Game::loadScripts(entry);
        makeRules();
        GameStatics& statics = Game::statics;
        const int32_t count = statics.references.scriptIds == nullptr ? 0 : statics.references.scriptIds->length;
        for (int32_t i = 0; i < count && i < kMaximumScripts; ++i) {
            Game::runScript((*statics.references.scriptIds)[i]);
            for (int32_t tick = 0; tick < ticks && Game::isAnyScriptRunning(); ++tick) {
                Game::postEvent(event);
                Game::scriptTick();
                Game::updateJitter();
            }
            for (int32_t tick = 0; fastForward && tick < kFastForwardTicks && Game::isAnyScriptRunning(); ++tick) {
                statics.scriptFastForward = 1;
                Game::scriptTick();
            }
            Game::endAllScripts();
            statics.eventCount = 0;
        }
        Game::resetScripts();
    });
    return 0;
}
