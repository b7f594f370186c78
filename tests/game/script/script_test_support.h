// The game with event scripts loaded from entries the builder writes, a scene slot whose actors the
// tracks move, and case tables small enough to read in a test.
#pragma once

#include <vector>

#include "game/game.h"
#include "game/script/script.h"
#include "game/world/actor.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

class ScriptTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        statics.sceneSlot = 0;
        statics.currentLocation = 9;
        takeDebugOutput();
    }

    static void load(const std::vector<ScriptDefinition>& scripts) { Game::loadScripts(byteArrayOf(buildScripts(scripts))); }

    static ByteArray* track(int32_t script, int32_t index) {
        return static_cast<ByteArray*>((*static_cast<ObjectArray*>((*statics.references.scriptTracks)[script]))[index]);
    }
    static int32_t trackPc(int32_t script, int32_t index) {
        return (*static_cast<IntArray*>((*statics.references.trackPc)[script]))[index];
    }
    static int32_t scriptTime(int32_t script) { return (*statics.references.scriptTime)[script]; }

    // An actor of scene slot 0 with the id at (x, y), selectable with the state word given.
    static CActor* addActor(int16_t id, int16_t x, int16_t y, int16_t state = ACTOR_SELECTABLE) {
        GameReferenceStatics& references = statics.references;
        if (references.levelActors == nullptr) {
            ObjectArray* slots = newObjectArray(0, 4);
            references.levelActors = slots;
        }
        auto* old = static_cast<ObjectArray*>((*references.levelActors)[0]);
        const int32_t count = old == nullptr ? 0 : old->length;
        ObjectArray* actors = newObjectArray(0, count + 1);
        for (int32_t i = 0; i < count; ++i) {
            (*actors)[i] = (*static_cast<ObjectArray*>((*references.levelActors)[0]))[i];
        }
        (*references.levelActors)[0] = actors;
        CActor* actor = ActorRecord(kHotspotWords)
                            .with(ActorWord::id, id)
                            .with(ActorWord::x, x)
                            .with(ActorWord::y, y)
                            .with(ActorWord::state, state)
                            .build();
        (*actors)[count] = actor;
        actor->index = count;
        return actor;
    }

    // Case objects 0..69, object o with flag table o (when the table exists); flag tables of the
    // sizes given, every level and value 0.
    static void makeCaseTables(int32_t flagTables, int32_t entries) {
        GameReferenceStatics& references = statics.references;
        ShortArray* objects = newShortArray(kCaseObjectCount * kCaseObjectWords);
        references.caseObjects = objects;
        for (int32_t o = 0; o < kCaseObjectCount; ++o) {
            (*references.caseObjects)[o * kCaseObjectWords + 1] = static_cast<int16_t>(o < flagTables ? o << 8 : -256);
        }
        ObjectArray* tables = newObjectArray(0, flagTables);
        references.flagTables = tables;
        for (int32_t t = 0; t < flagTables; ++t) {
            ShortArray* table = newShortArray(2 * entries);
            (*references.flagTables)[t] = table;
        }
    }

};
