// The script engine: the run-time copies the loader makes and what it refuses, keyframe timing, waits
// inside and at the end of a keyframe, smooth moves, the queue of one, the event queue's flags and
// fast-forward.
#include <string>
#include <vector>

#include "runtime/application.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_statics.h"
#include "tests/game/script/script_test_support.h"

namespace {

// Commands whose effect is one static: 162 allows leaving the tool view, 147 sets the interrogation
// phase to 0.
const ScriptCommand kMark = scriptCommand(OP_ALLOW_TOOL_VIEW_EXIT);
const ScriptCommand kPhaseZero = scriptCommand(OP_SHOW_INTERROGATION_TOPICS);
ScriptCommand waitFor(int16_t kind, int16_t arg = 0) { return scriptCommand(OP_WAIT, {kind, arg}); }

ScriptTrack commandTrack(std::vector<ScriptKeyframe> keyframes) {
    ScriptTrack track;
    track.keyframes = std::move(keyframes);
    return track;
}

// The bytes of a track as the entry holds them.
Bytes trackBytes(const ScriptTrack& track) {
    const Bytes entry = buildScripts({{1, {track}}});
    return Bytes(entry.begin() + 6, entry.end());
}

Bytes arrayBytes(ByteArray* array) {
    Bytes bytes;
    for (int32_t i = 0; array != nullptr && i < array->length; ++i) {
        bytes.push_back(static_cast<uint8_t>((*array)[i]));
    }
    return bytes;
}

// One selectable trigger actor (slot 0 of the rule actors) and rules, each its conditions, then that
// actor's index and the script id.
void useRules(const std::vector<std::vector<uint32_t>>& values) {
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.kind8Actors = slots;
    ObjectArray* triggers = newObjectArray(0, 1);
    (*slots)[0] = triggers;
    CActor* trigger = newObject<CActor>();
    (*triggers)[0] = trigger;
    CActor::_init_(trigger);
    CActor::allocParams(trigger, 9);
    setRecordWord(trigger, ActorWord::state, ACTOR_SELECTABLE);
    ObjectArray* rules = newObjectArray(0, static_cast<int32_t>(values.size()));
    statics.references.actorTriggers = rules;
    for (std::size_t r = 0; r < values.size(); ++r) {
        IntArray* rule = intArrayOf(values[r]);
        (*rules)[static_cast<int32_t>(r)] = rule;
    }
}
void useRule(const std::vector<uint32_t>& values) { useRules({values}); }

using ScriptEngineTest = ScriptTest;

TEST_F(ScriptEngineTest, LoaderCopiesEachTrackWithItsStart) {
    ScriptTrack camera;
    camera.type = TRACK_CAMERA;
    camera.smooth = 1;
    camera.keyframes = {{0,
                         {{OP_CAMERA_LOOK_AT_ACTOR, ByteWriter().u8(1).u16le(5).u16le(6).data()},
                          scriptCommand(OP_CAMERA_SCROLL_TO, {1, 2})}}};
    ScriptTrack actor;
    actor.type = TRACK_ACTOR;
    actor.actorId = 0x1234;
    actor.keyframes = {{2,
                        {scriptCommand(OP_RAISE_CASE_FLAG, {1, 0x105, 2}),
                         scriptCommand(OP_START_CODE_ENTRY, {1, 2, 3, 4, 5, 6, 7, 8, 9})}},
                       {3, {scriptCommand(OP_ACTOR_ANIMATION_22, {}), kMark}}};
    const ScriptTrack commands = commandTrack({{0, {kMark}}});
    load({{500, {camera, actor, commands}}, {501, {}}});

    ASSERT_EQ(Game::findScript(500), 0);
    EXPECT_EQ(Game::findScript(501), 1);
    EXPECT_EQ((*statics.references.scriptIds)[0], 500);
    struct Case {
        const char* name;
        int32_t index;
        const ScriptTrack& track;
        uint8_t start;
    };
    for (const Case& c : {Case{"camera track", 0, camera, 4}, Case{"actor track", 1, actor, 6},
                          Case{"command track", 2, commands, 4}}) {
        Bytes expected = trackBytes(c.track);
        expected.push_back(c.start);
        expected.push_back(0);
        EXPECT_EQ(arrayBytes(track(0, c.index)), expected) << c.name;
        EXPECT_EQ(trackPc(0, c.index), c.start) << c.name;
    }
    EXPECT_EQ((*static_cast<IntArray*>((*statics.references.trackActor)[0]))[1], 0x1234);
    EXPECT_EQ((*static_cast<ByteArray*>((*statics.references.trackSmooth)[0]))[0], 1);
    EXPECT_EQ(scriptTime(0), SCRIPT_IDLE);
    EXPECT_EQ(scriptTime(1), SCRIPT_IDLE);
}

TEST_F(ScriptEngineTest, LoaderEndsATrackItCannotWalk) {
    const ScriptTrack good = commandTrack({{0, {kMark}}});
    const ScriptTrack badOpcode = commandTrack({{0, {kMark}}, {1, {scriptCommand(kLastScriptCommand + 1)}}});
    const ScriptTrack tail = commandTrack({{0, {kPhaseZero}}});
    Bytes goodPart = trackBytes(good);
    goodPart.insert(goodPart.end(), {4, 0});

    // An opcode past the table: the keyframes before it stay, nothing after it is read.
    load({{70, {badOpcode, tail}}, {71, {tail}}});
    ASSERT_EQ(statics.references.scriptTime->length, 1);
    ASSERT_EQ(static_cast<ObjectArray*>((*statics.references.scriptTracks)[0])->length, 1);
    Bytes cut = trackBytes(badOpcode);
    cut.resize(goodPart.size() - 2);
    cut.insert(cut.end(), {4, 0});
    EXPECT_EQ(arrayBytes(track(0, 0)), cut);
    // The report names the opcode and where it stands in the entry: after the entry's count (1), the
    // script's header (5), the track's (4), the first keyframe (5) and the second's header (3).
    const std::string notACommand =
        "opcode " + std::to_string(kLastScriptCommand + 1) + " at " + std::to_string(1 + 5 + 4 + 5 + 3) + " is not a command";
    std::string reported = takeDebugOutput();
    EXPECT_NE(reported.find(notACommand), std::string::npos) << reported;

    // A keyframe that runs past the entry.
    Bytes entry = buildScripts({{72, {good, tail}}});
    entry.pop_back();
    Game::loadScripts(byteArrayOf(entry));
    ASSERT_EQ(statics.references.scriptTime->length, 1);
    ASSERT_EQ(static_cast<ObjectArray*>((*statics.references.scriptTracks)[0])->length, 2);
    EXPECT_EQ(arrayBytes(track(0, 0)), goodPart);
    EXPECT_EQ(track(0, 1)->length, 4 + 2) << "the second track keeps its header only";
    EXPECT_NE(takeDebugOutput().find("past the entry"), std::string::npos);

    // A track whose header the entry cuts short: the tracks before it stay, and it is reported too.
    Bytes header = buildScripts({{72, {good, tail}}});
    header.resize(header.size() - trackBytes(tail).size() + 2);
    Game::loadScripts(byteArrayOf(header));
    ASSERT_EQ(statics.references.scriptTime->length, 1);
    ASSERT_EQ(static_cast<ObjectArray*>((*statics.references.scriptTracks)[0])->length, 1);
    EXPECT_EQ(arrayBytes(track(0, 0)), goodPart);
    EXPECT_NE(takeDebugOutput().find("a track at"), std::string::npos);
    // Nothing after it is read either: not the script's later tracks, not the later scripts.
    Bytes early = buildScripts({{72, {good, tail, tail}}, {73, {tail}}});
    early.resize(1 + 5 + trackBytes(good).size() + 2);
    Game::loadScripts(byteArrayOf(early));
    ASSERT_EQ(statics.references.scriptTime->length, 1);
    EXPECT_EQ(static_cast<ObjectArray*>((*statics.references.scriptTracks)[0])->length, 1);
    reported = takeDebugOutput();
    EXPECT_EQ(reported.find("runs past"), reported.rfind("runs past")) << "one report:\n" << reported;
    EXPECT_NE(reported.find("a track at " + std::to_string(1 + 5 + trackBytes(good).size())), std::string::npos)
        << reported;

    // An empty entry changes nothing; a missing one leaves the location no scripts.
    Game::loadScripts(newByteArray(0));
    EXPECT_EQ(Game::findScript(72), 0);
    Game::loadLocationScripts(999);
    EXPECT_EQ(statics.references.scriptTime->length, 0);
    Game::runScript(72);
    Game::scriptTick();
    EXPECT_FALSE(Game::isAnyScriptRunning());
}

// A script missing one of its run-time tables has no track to step: it ends at its first tick and
// runs nothing.
TEST_F(ScriptEngineTest, AScriptMissingARunTimeTableEndsAtItsFirstTick) {
    ObjectArray** tables[] = {&statics.references.scriptTracks, &statics.references.trackPc,
                              &statics.references.trackSmooth, &statics.references.trackActor,
                              &statics.references.trackResume};
    for (std::size_t t = 0; t < std::size(tables); ++t) {
        load({{5, {commandTrack({{0, {kMark}}})}}});
        statics.toolViewExitAllowed = 0;
        *tables[t] = nullptr;
        Game::runScript(5);
        Game::scriptTick();
        EXPECT_EQ(scriptTime(0), SCRIPT_ENDED) << "table " << t;
        EXPECT_EQ(statics.toolViewExitAllowed, 0) << "table " << t;
    }
}

// Every track opcode (0..99) has its operand size: a keyframe holding each once is walked by the
// loader and by the tick to exactly its end, where the next keyframe's command runs.
TEST_F(ScriptEngineTest, EveryTrackOpcodeOnceIsWalkedToExactlyItsEnd) {
    std::vector<ScriptCommand> all;
    int32_t bytes = 0;
    for (int16_t opcode = 0; opcode < kFirstScriptCommand; ++opcode) {
        all.push_back(scriptCommand(opcode, {}));
        bytes += 2 + scriptOperandBytes(opcode);
    }
    const ScriptTrack walked = commandTrack({{0, all}, {1, {kPhaseZero}}});
    load({{5, {walked}}});
    const Bytes entry = buildScripts({{5, {walked}}});
    ASSERT_EQ(track(0, 0)->length, static_cast<int32_t>(entry.size()) - 6 + 2) << "the loader walked it whole";
    statics.interrogationPhase = 7;
    Game::runScript(5);
    Game::scriptTick();
    EXPECT_EQ(trackPc(0, 0), 4 + 3 + bytes);
    for (int32_t tick = 0; tick < 3; ++tick) {
        Game::scriptTick();
    }
    EXPECT_EQ(statics.interrogationPhase, 0) << "the second keyframe's command";
}

// A track may be as long as a resume point can address (0xFFFF - 2 bytes, the two of its start
// after them): one of exactly that length loads whole; a keyframe more is cut off, and reported.
TEST_F(ScriptEngineTest, TheLongestTrackLoadsWholeAndOneKeyframeMoreIsCut) {
    constexpr int32_t kLongest = 0xFFFF - 2;
    constexpr int32_t kKeyframes = (kLongest - 4) / 3;  // empty keyframes of 3 bytes after the 4 of the header
    static_assert(4 + 3 * kKeyframes == kLongest);
    for (const int32_t extra : {0, 1}) {
        takeDebugOutput();
        load({{5, {commandTrack(std::vector<ScriptKeyframe>(kKeyframes + extra))}}});
        EXPECT_EQ(track(0, 0)->length, kLongest + 2) << "keyframes past the longest: " << extra;
        EXPECT_EQ(takeDebugOutput().find("runs past the entry") != std::string::npos, extra == 1) << extra;
    }
    // One byte past the longest (the last two empty keyframes replaced by one of 7 bytes): cut before it.
    std::vector<ScriptKeyframe> keyframes(kKeyframes - 2);
    keyframes.push_back({0, {scriptCommand(OP_TRACK_UNUSED_37, {0})}});
    takeDebugOutput();
    load({{5, {commandTrack(keyframes)}}});
    EXPECT_EQ(track(0, 0)->length, kLongest - 6 + 2);
    EXPECT_NE(takeDebugOutput().find("runs past the entry"), std::string::npos);
}

// A keyframe's time is in units of 12 per 30 ticks: time 12 runs on tick 30.
TEST_F(ScriptEngineTest, KeyframesRunOnTheirTick) {
    load({{5, {commandTrack({{0, {kPhaseZero}}, {12, {kMark}}})}}});
    statics.interrogationPhase = 7;
    Game::runScript(5);
    for (int32_t tick = 0; tick <= 30; ++tick) {
        Game::scriptTick();
        EXPECT_EQ(statics.interrogationPhase, 0) << "time 0 runs on the first tick";
        EXPECT_EQ(statics.toolViewExitAllowed, tick == 30 ? 1 : 0) << "tick " << tick;
    }
    EXPECT_EQ(scriptTime(0), SCRIPT_ENDED);
}

// Scripts running together each take their keyframes on the same tick, the later ones in the list
// too, and each ends on its own.
TEST_F(ScriptEngineTest, ScriptsRunningTogetherEachTakeEveryTick) {
    load({{5, {commandTrack({{0, {kPhaseZero}}, {3, {}}})}},
          {6, {commandTrack({{100, {}}})}},
          {7, {commandTrack({{0, {kMark}}})}}});
    statics.interrogationPhase = 7;
    Game::startScript(0);
    Game::startScript(2);
    Game::scriptTick();
    EXPECT_EQ(statics.interrogationPhase, 0);
    EXPECT_EQ(statics.toolViewExitAllowed, 1);
    EXPECT_EQ((std::vector<int32_t>{scriptTime(0), scriptTime(1), scriptTime(2)}),
              (std::vector<int32_t>{1, SCRIPT_IDLE, SCRIPT_ENDED}))
        << "the later one ends after its only keyframe";
    for (int32_t tick = 0; tick < 20; ++tick) {
        Game::scriptTick();
    }
    EXPECT_EQ((std::vector<int32_t>{scriptTime(0), scriptTime(1), scriptTime(2)}),
              (std::vector<int32_t>{SCRIPT_ENDED, SCRIPT_IDLE, SCRIPT_ENDED}));
}

// A track whose keyframes are all taken stays at its end while the script's other tracks run on.
TEST_F(ScriptEngineTest, AFinishedTrackStaysAtItsEndWhileTheOthersRun) {
    load({{5, {commandTrack({{0, {kMark}}}), commandTrack({{0, {}}, {12, {kPhaseZero}}})}}});
    statics.interrogationPhase = 7;
    Game::runScript(5);
    const int32_t end = track(0, 0)->length - 2;
    for (int32_t tick = 0; tick < 30; ++tick) {
        Game::scriptTick();
        ASSERT_EQ(trackPc(0, 0), end) << "tick " << tick;
    }
    EXPECT_EQ(statics.interrogationPhase, 7);
    Game::scriptTick();
    EXPECT_EQ(statics.interrogationPhase, 0);
    EXPECT_EQ(scriptTime(0), SCRIPT_ENDED);
}

TEST_F(ScriptEngineTest, AWaitInsideAKeyframeResumesItAtTheSameTime) {
    load({{5, {commandTrack({{0, {waitFor(2), kMark}}, {1, {kPhaseZero}}})}}});
    statics.interrogationPhase = 7;
    Game::runScript(5);
    Game::scriptTick();
    EXPECT_EQ(statics.scriptWaiting, 1);
    EXPECT_EQ(statics.toolViewExitAllowed, 0);
    EXPECT_EQ(scriptTime(0), 0) << "the same tick repeats";
    Game::scriptTick();
    EXPECT_EQ(statics.toolViewExitAllowed, 0) << "event 13 has not come";
    Game::postEvent(13);
    Game::scriptTick();
    EXPECT_EQ(statics.toolViewExitAllowed, 1) << "the rest of the keyframe";
    EXPECT_EQ(statics.scriptWaiting, 0);
    EXPECT_EQ(statics.eventCount, 0) << "the wait consumed the event";
    EXPECT_EQ(scriptTime(0), 1);
    EXPECT_EQ(statics.interrogationPhase, 7) << "the next keyframe is two ticks later";
}

TEST_F(ScriptEngineTest, AWaitOnTheLastCommandLeavesTheKeyframe) {
    load({{5, {commandTrack({{0, {kMark, waitFor(2)}}, {1, {kPhaseZero}}})}}});
    statics.interrogationPhase = 7;
    Game::runScript(5);
    Game::scriptTick();
    EXPECT_EQ(statics.toolViewExitAllowed, 1);
    EXPECT_EQ(statics.scriptWaiting, 1);
    EXPECT_EQ(scriptTime(0), 1);
    EXPECT_EQ(trackPc(0, 0), 4 + 3 + 2 + 2 + 4) << "past the first keyframe";
    Game::scriptTick();
    EXPECT_EQ(scriptTime(0), 1) << "the wait blocks the next tick";
    Game::postEvent(13);
    Game::scriptTick();
    Game::scriptTick();
    EXPECT_EQ(statics.interrogationPhase, 0);
}

TEST_F(ScriptEngineTest, MovesLandOnTheKeyframesTick) {
    struct Case {
        const char* name;
        int16_t opcode;
        int8_t smooth;
        int16_t toY;     // -1 keeps the actor's y
        int16_t firstX;  // after the first tick
        int16_t firstY;
        int16_t lastY;
    };
    const Case cases[] = {
        {"21 smooth, -1 keeps y", OP_ACTOR_MOVE_21, 1, -1, 109, 50, 50},
        {"21 at once, -1 keeps y", OP_ACTOR_MOVE_21, 0, -1, 200, 50, 50},
        {"31 smooth", OP_ACTOR_MOVE_31, 1, 94, 109, 54, 94},
        {"41 at once", OP_ACTOR_MOVE_41, 0, 94, 200, 94, 94},
    };
    for (const Case& c : cases) {
        statics.references.levelActors = nullptr;
        CActor* actor = addActor(7, 100, 50);
        ScriptTrack move;
        move.type = TRACK_ACTOR;
        move.smooth = c.smooth;
        move.actorId = 7;
        move.keyframes = {{4, {scriptCommand(c.opcode, {200, c.toY})}}};
        load({{5, {move, commandTrack({{5, {kMark}}})}}});
        Game::runScript(5);
        Game::scriptTick();
        EXPECT_EQ(recordWord(actor, ActorWord::x), c.firstX) << c.name << ": 100 / 11 on the first of eleven ticks";
        EXPECT_EQ(recordWord(actor, ActorWord::y), c.firstY) << c.name << ": 44 / 11 on the first tick";
        for (int32_t tick = 1; tick <= 10; ++tick) {
            Game::scriptTick();
            EXPECT_EQ(recordWord(actor, ActorWord::x) == 200, tick == 10 || c.smooth == 0)
                << c.name << " tick " << tick;
        }
        EXPECT_EQ(recordWord(actor, ActorWord::y), c.lastY) << c.name;
    }
}

TEST_F(ScriptEngineTest, RunScriptQueuesOne) {
    const ScriptTrack longTrack = commandTrack({{100, {kMark}}});
    const ScriptTrack shortTrack = commandTrack({{0, {kPhaseZero}}});
    load({{1, {shortTrack}}, {2, {longTrack}}, {3, {longTrack}}});

    Game::runScript(1);
    Game::runScript(1);
    EXPECT_EQ(statics.queuedScript, -1) << "a running script is not queued";
    Game::runScript(2);
    EXPECT_EQ(statics.queuedScript, 1);
    EXPECT_FALSE(Game::isScriptRunning(1));
    Game::runScript(99);
    EXPECT_EQ(statics.queuedScript, 1) << "with one queued, an unknown id starts nothing";
    Game::runScript(3);
    EXPECT_TRUE(Game::isScriptRunning(2)) << "with one queued, another id starts at once";
    EXPECT_EQ(statics.queuedScript, 1);

    Game::endScript(2);
    Game::scriptTick();
    EXPECT_EQ(scriptTime(0), SCRIPT_ENDED);
    EXPECT_TRUE(Game::isScriptRunning(1)) << "the queued script starts when nothing runs";
    EXPECT_EQ(statics.queuedScript, -1);

    Game::endAllScripts();
    Game::runScript(1);
    Game::runScript(2);
    Game::runScript(2);
    EXPECT_TRUE(Game::isScriptRunning(1)) << "the queued id starts at once";
    EXPECT_EQ(statics.queuedScript, -1);
}

// Rewinding puts each track back at its start and forgets where it waited; a track with no start to
// read (none, or shorter than its two start bytes) is set at 0.
TEST_F(ScriptEngineTest, RewindingPutsEveryTrackAtItsStart) {
    const ScriptTrack track = commandTrack({{0, {kMark}}, {5, {kMark}}});
    load({{1, {track, track, track}}});
    auto* tracks = static_cast<ObjectArray*>((*statics.references.scriptTracks)[0]);
    (*tracks)[1] = nullptr;
    ByteArray* oneByte = byteArrayOf({9});
    (*tracks)[2] = oneByte;
    auto* positions = static_cast<IntArray*>((*statics.references.trackPc)[0]);
    auto* resumes = static_cast<IntArray*>((*statics.references.trackResume)[0]);
    for (int32_t j = 0; j < 3; ++j) {
        (*positions)[j] = 11;
        (*resumes)[j] = 12;
    }
    Game::rewindScript(0);
    EXPECT_EQ((std::vector<int32_t>{trackPc(0, 0), trackPc(0, 1), trackPc(0, 2)}), (std::vector<int32_t>{4, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>{(*resumes)[0], (*resumes)[1], (*resumes)[2]}), (std::vector<int32_t>{0, 0, 0}));
}

// A script started anew runs at its own pace: a fast-forward left on by whatever ran before goes off,
// so that what it only shows (here a flash) is shown.
TEST_F(ScriptEngineTest, AStartedScriptIsNotFastForwarded) {
    load({{5, {commandTrack({{0, {scriptCommand(OP_START_FLASH, {4, 2})}}, {10, {}}})}}});
    statics.flashTick = -1;
    statics.scriptFastForward = 1;
    Game::runScript(5);
    EXPECT_EQ(statics.scriptFastForward, 0);
    Game::scriptTick();
    EXPECT_EQ(statics.flashTick, 0) << "the flash started";
    Game::endAllScripts();
}

// An id the place has no script for is never queued: a known one asked for afterwards still waits
// its turn.
TEST_F(ScriptEngineTest, AnUnknownScriptIsNotQueued) {
    const ScriptTrack longTrack = commandTrack({{100, {kMark}}});
    load({{1, {longTrack}}, {2, {longTrack}}});
    EXPECT_EQ(Game::findScript(99), -1);
    Game::runScript(1);
    Game::runScript(99);
    EXPECT_EQ(statics.queuedScript, -1);
    Game::runScript(2);
    EXPECT_EQ(statics.queuedScript, 1);
    EXPECT_FALSE(Game::isScriptRunning(1));
}

// Loading another place's scripts forgets a queued one: its index named a script of the old set.
TEST_F(ScriptEngineTest, LoadingScriptsForgetsTheQueuedOne) {
    const ScriptTrack longTrack = commandTrack({{100, {kMark}}});
    load({{1, {longTrack}}, {2, {longTrack}}});
    Game::runScript(1);
    Game::runScript(2);
    ASSERT_EQ(statics.queuedScript, 1);
    load({{5, {longTrack}}, {6, {longTrack}}});
    Game::scriptTick();
    EXPECT_FALSE(Game::isScriptRunning(0));
    EXPECT_FALSE(Game::isScriptRunning(1)) << "script 6 was never asked for";
    Game::runScript(5);
    ASSERT_TRUE(Game::isScriptRunning(0)) << "nothing runs, so it starts at once";
    Game::endScript(0);
    Game::scriptTick();
    EXPECT_FALSE(Game::isScriptRunning(1)) << "its end starts nothing queued";
    Game::runScript(5);
    Game::runScript(6);
    EXPECT_FALSE(Game::isScriptRunning(1)) << "asked while 5 runs, 6 waits for it";
}

// A load starts the new set from rest: no wait, no skipping, no fast-forward, no arrival picked.
TEST_F(ScriptEngineTest, LoadingScriptsLeavesNoWaitOrSkipBehind) {
    statics.scriptWaiting = 1;
    statics.scriptWaitKind = 3;
    statics.scriptWaitArg = 7;
    statics.waitTimer = 40;
    statics.scriptSkipping = 1;
    statics.scriptFastForward = 1;
    statics.arrivalPicked = 1;
    load({{5, {commandTrack({{100, {kMark}}})}}});
    EXPECT_EQ((std::vector<int32_t>{statics.scriptWaiting, statics.scriptWaitKind, statics.scriptWaitArg,
                                    statics.waitTimer, statics.scriptSkipping, statics.scriptFastForward,
                                    statics.arrivalPicked}),
              (std::vector<int32_t>{0, -1, -1, -1, 0, 0, 0}));
}

// The queue holds 20 events in the order they came; a full queue drops what comes, a taken event
// leaves the others in their order, a kept one stays, and ids compare by their low byte.
TEST_F(ScriptEngineTest, TheEventQueueKeepsTwentyInOrder) {
    const auto queued = [] {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < statics.eventCount; ++i) {
            ids.push_back((*statics.references.eventQueue)[i] & 0xFF);
        }
        return ids;
    };
    std::vector<int32_t> expected;
    Game::postEvent(0x100);
    EXPECT_EQ(statics.eventCount, 0) << "id 0 is no event";
    for (int32_t id = 1; id <= 20; ++id) {
        Game::postEvent(id == 7 ? (0x200 | id) : id);
        expected.push_back(id);
    }
    Game::postEvent(21);
    EXPECT_EQ(queued(), expected) << "the 21st is dropped";
    EXPECT_TRUE(Game::removeEvent(0x114)) << "the last, 20";
    // Taking one from the full queue shifts nothing past its twentieth place.
    EXPECT_TRUE(Application::getInstance()->m_bufferHeap->checkConsistency()) << takeDebugOutput();
    EXPECT_TRUE(Game::removeEvent(1));
    EXPECT_TRUE(Game::removeEvent(10));
    EXPECT_TRUE(Game::removeEvent(7)) << "a kept event is found";
    EXPECT_FALSE(Game::removeEvent(21));
    expected = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(queued(), expected) << "and stays";
    EXPECT_EQ(Game::findEvent(0x303), 1);
    Game::removeEventAt(17);
    Game::removeEventAt(-1);
    EXPECT_EQ(queued(), expected) << "no event past the count is taken";
    Game::removeEventAt(16);
    expected.pop_back();
    EXPECT_EQ(queued(), expected);
}

TEST_F(ScriptEngineTest, EventFlagsDecideWhatIsQueuedAndConsumed) {
    Game::postEvent(0x10D);
    Game::postEvent(0x10D);
    EXPECT_EQ(statics.eventCount, 1) << "0x100 queues an id once";
    Game::removeEventAt(0);

    load({{5, {commandTrack({{0, {waitFor(2), waitFor(2), kMark}}})}}});
    Game::postEvent(0x20D);
    Game::runScript(5);
    for (int32_t tick = 0; tick < 3; ++tick) {
        Game::scriptTick();
    }
    EXPECT_EQ(statics.toolViewExitAllowed, 1) << "0x200 ends both waits";
    EXPECT_EQ(statics.eventCount, 1) << "and stays queued";
}

TEST_F(ScriptEngineTest, WaitKinds) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t event;  // posted before the check; 0 none
        bool ends;
        int32_t cameraSpeed = 0;
    };
    const Case cases[] = {
        {"screen closed", 8, 17, true},  {"screen closed, softkeys", 1, 17, true}, {"flash", 2, 13, true},
        {"event 10", 3, 10, true},       {"shake", 5, 12, true},                   {"animation", 6, 5, true},
        {"caption bar", 9, 7, true},     {"another event", 8, 13, false},          {"at once", 7, 0, true},
        {"no event ends it", 12, 0, false},
        {"a kind past the list takes no event", 12, 1, false},
        {"nor does a negative kind", -2, 1, false},
        {"the camera at rest", 0, 0, true},
        {"the camera moving, whatever is queued", 0, 1, false, 4},
    };
    load({{5, {commandTrack({{10, {kMark}}})}}});
    for (const Case& c : cases) {
        Game::runScript(5);
        statics.eventCount = 0;
        statics.cameraSpeedX = c.cameraSpeed;
        Game::setScriptWait(c.kind, 0);
        if (c.event != 0) {
            Game::postEvent(c.event);
        }
        Game::checkScriptWait(c.kind, 0);
        EXPECT_EQ(statics.scriptWaiting == 0, c.ends) << c.name;
        EXPECT_EQ(statics.eventCount, c.ends ? 0 : c.event != 0 ? 1 : 0) << c.name << ": the event taken only by its wait";
        statics.scriptFastForward = 1;
        Game::checkScriptWait(c.kind, 0);
        EXPECT_EQ(statics.scriptWaiting, 0) << c.name << ": fast-forward ends every wait";
        EXPECT_EQ(statics.scriptWaitKind, -1) << c.name;
        statics.scriptFastForward = 0;
        statics.cameraSpeedX = 0;
        Game::endAllScripts();
    }

    // The timer counts frame time from its first check on, and ends when it reaches the time.
    Game::runScript(5);
    Game::setScriptWait(4, 100);
    statics.frameDelta = 50;
    Game::checkScriptWait(4, 100);
    Game::checkScriptWait(4, 100);
    EXPECT_EQ(statics.scriptWaiting, 1);
    EXPECT_EQ(statics.waitTimer, 50);
    Game::checkScriptWait(4, 100);
    EXPECT_EQ(statics.scriptWaiting, 0) << "100 reached";
    EXPECT_EQ(statics.waitTimer, -1);
}

// A reset forgets the wait a script was in: the next tick neither takes the event that would have
// ended it nor puts the wait's soft key up.
TEST_F(ScriptEngineTest, AResetForgetsThePendingWait) {
    load({{5, {commandTrack({{0, {waitFor(1)}}, {1, {kMark}}})}}});
    Game::runScript(5);
    Game::scriptTick();
    ASSERT_EQ(statics.scriptWaiting, 1);
    Game::resetScripts();
    Game::setSoftkeys(-1, 0);
    Game::postEvent(EVENT_SCREEN_CLOSED);
    statics.rightSoftkey = 4;
    Game::scriptTick();
    EXPECT_NE(Game::findEvent(EVENT_SCREEN_CLOSED), -1) << "the event stays queued";
    EXPECT_EQ(statics.rightSoftkey, 4);
    EXPECT_EQ(statics.leftSoftkey, 0);
}

// Under fast-forward the script queued behind the one that ends runs to its end at once too; with no
// scripts loaded nothing runs.
TEST_F(ScriptEngineTest, AQueuedScriptStartedUnderFastForwardRunsToItsEnd) {
    load({{5, {commandTrack({{0, {kPhaseZero}}})}}, {6, {commandTrack({{100, {kMark}}})}}});
    statics.toolViewExitAllowed = 0;
    Game::runScript(5);
    Game::runScript(6);
    statics.scriptFastForward = 1;
    Game::scriptTick();
    EXPECT_EQ(statics.toolViewExitAllowed, 1);
    EXPECT_FALSE(Game::isAnyScriptRunning());

    statics.references.scriptTime = nullptr;
    EXPECT_FALSE(Game::isScriptRunning(0));
    EXPECT_FALSE(Game::isAnyScriptRunning());
    Game::endAllScripts();
}

// Fast-forward carries on into a script queued behind the one it ended: on the very tick it starts,
// what it only shows (here a flash) is left out, and it runs to its end.
TEST_F(ScriptEngineTest, FastForwardCarriesOnIntoAQueuedScript) {
    load({{5, {commandTrack({{0, {kPhaseZero}}})}},
          {6, {commandTrack({{0, {scriptCommand(OP_START_FLASH, {4, 2})}}, {4, {kMark}}})}}});
    statics.toolViewExitAllowed = 0;
    statics.flashTick = -1;
    Game::runScript(5);
    Game::runScript(6);
    ASSERT_EQ(statics.queuedScript, 1);
    Game::runPendingScripts();
    EXPECT_EQ(statics.flashTick, -1) << "no flash";
    EXPECT_EQ(statics.toolViewExitAllowed, 1);
    EXPECT_FALSE(Game::isAnyScriptRunning());
}

// A timed wait ended some other way leaves no count behind: the next timed wait starts at 0.
TEST_F(ScriptEngineTest, ATimedWaitEndedAnotherWayLeavesTheNextOneWhole) {
    struct Case {
        const char* name;
        void (*end)();
    };
    const Case cases[] = {
        {"fast-forward", [] { Game::runPendingScripts(); }},
        {"the script ended", [] { Game::endScript(0); }},
        {"the scripts reset", [] { Game::resetScripts(); }},
    };
    for (const Case& c : cases) {
        load({{5, {commandTrack({{0, {waitFor(4, 3000)}}, {1, {kPhaseZero}}})}},
              {6, {commandTrack({{0, {waitFor(4, 1000), kMark}}})}}});
        statics.toolViewExitAllowed = 0;
        statics.frameDelta = 33;
        Game::runScript(5);
        for (int32_t frame = 0; frame <= 61; ++frame) {  // 1,980 ms of the 3,000
            Game::scriptTick();
        }
        ASSERT_EQ(statics.scriptWaiting, 1) << c.name;
        c.end();
        ASSERT_FALSE(Game::isAnyScriptRunning()) << c.name;
        Game::runScript(6);
        Game::scriptTick();  // the wait begins
        Game::scriptTick();  // its first check
        EXPECT_EQ(statics.toolViewExitAllowed, 0) << c.name << ": a 1,000 ms wait does not end at once";
        for (int32_t frame = 1; frame <= 31; ++frame) {  // 1,023 ms later
            Game::scriptTick();
        }
        EXPECT_EQ(statics.toolViewExitAllowed, 1) << c.name << ": and ends after its time";
        Game::endAllScripts();
    }
}

// A script a rule starts at the end of another under fast-forward is fast-forwarded too: what it only
// shows (here a flash on a later tick) is left out, and it runs to its end.
TEST_F(ScriptEngineTest, FastForwardCarriesOnIntoAScriptARuleStartsAtAnEnd) {
    useRule({static_cast<uint32_t>(Game::packTriggerCode(TRIGGER_INTERROGATION, 7, 0)), 0, 6});
    load({{5, {commandTrack({{0, {kMark}}})}},
          {6, {commandTrack({{0, {}}, {2, {scriptCommand(OP_START_FLASH, {4, 2})}}, {4, {kPhaseZero}}})}}});
    statics.interrogationPhase = 7;
    statics.flashTick = -1;
    Game::runScript(5);
    Game::runPendingScripts();
    EXPECT_EQ(statics.interrogationPhase, 0) << "the rule's script ran to its end";
    EXPECT_EQ(statics.flashTick, -1) << "no flash";
    EXPECT_FALSE(Game::isAnyScriptRunning());
}

TEST_F(ScriptEngineTest, FastForwardRunsToTheEndAndIsBounded) {
    load({{5, {commandTrack({{0, {waitFor(2), kMark}}, {40, {waitFor(9), kPhaseZero}}})}}});
    statics.interrogationPhase = 7;
    Game::runScript(5);
    Game::runPendingScripts();
    EXPECT_EQ(scriptTime(0), SCRIPT_ENDED);
    EXPECT_EQ(statics.toolViewExitAllowed, 1);
    EXPECT_EQ(statics.interrogationPhase, 0);
    EXPECT_EQ(statics.scriptFastForward, 0) << "the end turns it off";
    EXPECT_EQ(trackPc(0, 0), 4);

    // A rule without conditions restarts its script at every end: fast-forward gives up.
    useRule({0, 6});
    load({{6, {commandTrack({{0, {kMark}}})}}});
    takeDebugOutput();
    Game::runScript(6);
    Game::runPendingScripts();
    EXPECT_FALSE(Game::isAnyScriptRunning());
    EXPECT_NE(takeDebugOutput().find("fast-forward stopped after"), std::string::npos);
}

// Fast-forward gives up only after its whole bound of ticks: a chain of five scripts of 30,000 ticks
// each, each started by a rule at the end of the one before (actor 200's state counts them), runs
// to its last end; a chain of ten (300,000 ticks) is cut short in its ninth link, past 2^18 ticks.
TEST_F(ScriptEngineTest, FastForwardRunsAChainLongerThanHalfItsBound) {
    struct Case {
        int16_t links;
        int32_t linksEnded;
        bool stopped;
    };
    const Case cases[] = {{5, 5, false}, {10, 8, true}};
    addActor(200, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.links);
        setRecordWord(CActor::findById(200), ActorWord::state, 0);
        statics.toolViewExitAllowed = 0;
        std::vector<std::vector<uint32_t>> rules;
        std::vector<ScriptDefinition> scripts;
        for (int16_t link = 0; link < c.links; ++link) {
            std::vector<ScriptCommand> last = {
                scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {200, static_cast<int16_t>(link + 1)})};
            if (link == c.links - 1) {
                last.push_back(kMark);
            }
            scripts.push_back({static_cast<uint16_t>(10 + link), {commandTrack({{12000, last}})}});
            if (link > 0) {
                rules.push_back({static_cast<uint32_t>(Game::packTriggerCode(TRIGGER_ACTOR_STATE, link, 200)), 0,
                                 static_cast<uint32_t>(10 + link)});
            }
        }
        useRules(rules);
        load(scripts);
        takeDebugOutput();
        Game::runScript(10);
        Game::runPendingScripts();
        EXPECT_EQ(recordWord(CActor::findById(200), ActorWord::state), c.linksEnded) << "the links run to their end";
        EXPECT_EQ(statics.toolViewExitAllowed, c.stopped ? 0 : 1);
        EXPECT_FALSE(Game::isAnyScriptRunning());
        EXPECT_EQ(takeDebugOutput().find("fast-forward stopped after") != std::string::npos, c.stopped);
    }
}

TEST_F(ScriptEngineTest, SkippedBlockRunsOnceWhileTheOptionIsOn) {
    ObjectArray* locations = newObjectArray(0, 18);
    statics.references.locationScriptFlags = locations;
    ByteArray* ended = newByteArray(1);
    (*locations)[9] = ended;
    load({{5,
           {commandTrack({{0,
                           {scriptCommand(OP_BEGIN_FIRST_RUN_BLOCK), kMark, scriptCommand(OP_END_FIRST_RUN_BLOCK),
                            kPhaseZero}}})}}});
    struct Case {
        const char* name;
        int32_t gameFlags;
        bool markRuns;
        bool fastForward = false;
    };
    for (const Case& c : {Case{"first run", 2, true}, Case{"second run", 2, false}, Case{"option off", 0, false},
                          Case{"fast-forward skips nothing", 0, true, true}}) {
        if (c.markRuns) {
            (*ended)[0] = 0;
        }
        statics.gameFlags = c.gameFlags;
        statics.toolViewExitAllowed = 0;
        statics.interrogationPhase = 7;
        Game::runScript(5);
        statics.scriptFastForward = c.fastForward ? 1 : 0;
        Game::scriptTick();
        statics.scriptFastForward = 0;
        EXPECT_EQ(statics.toolViewExitAllowed, c.markRuns ? 1 : 0) << c.name;
        EXPECT_EQ(statics.interrogationPhase, 0) << c.name << ": after the block";
        EXPECT_EQ((*ended)[0], 1) << c.name;
    }
}

// A first-run block left unfinished by a skip (here passed over on the hardest difficulty, the block
// spanning two keyframes) or by the script's end leaves no skipping behind: what follows the block runs
// under the skip, and the place's later scripts run.
TEST_F(ScriptEngineTest, AFirstRunBlockCutShortLeavesTheLaterScriptsRunning) {
    struct Case {
        const char* name;
        void (*end)();
        int32_t phaseAfter;  // the interrogation phase: 0 once the command after the block ran
    };
    const Case cases[] = {
        {"skipped inside the block", [] { Game::runPendingScripts(); }, 0},
        {"ended inside the block", [] { Game::endAllScripts(); }, 7},
    };
    for (const Case& c : cases) {
        load({{5,
               {commandTrack({{0, {scriptCommand(OP_BEGIN_FIRST_RUN_BLOCK), kMark}},
                              {4, {scriptCommand(OP_END_FIRST_RUN_BLOCK), kPhaseZero}}})}},
              {6, {commandTrack({{0, {kMark}}})}}});
        statics.gameFlags = 0;
        statics.toolViewExitAllowed = 0;
        statics.interrogationPhase = 7;
        Game::runScript(5);
        Game::scriptTick();
        ASSERT_EQ(statics.scriptSkipping, 1) << c.name;
        c.end();
        EXPECT_FALSE(Game::isAnyScriptRunning()) << c.name;
        EXPECT_EQ(statics.toolViewExitAllowed, 0) << c.name << ": the block passed over";
        EXPECT_EQ(statics.interrogationPhase, c.phaseAfter) << c.name;
        Game::runScript(6);
        Game::scriptTick();
        EXPECT_EQ(statics.toolViewExitAllowed, 1) << c.name << ": a later script of the place ran";
    }
}

}  // namespace

// The tick checks the wait a script stands in, whatever its kind: the camera's (kind 0) ends with the
// camera at rest, an event's with its event, "at once" at the next tick.
TEST_F(ScriptEngineTest, TheTickEndsEachKindOfWaitAndTheKeyframeGoesOn) {
    const struct {
        const char* name;
        int16_t kind;
        int32_t event;  // posted between the ticks; 0 none
    } cases[] = {{"the camera at rest", WAIT_CAMERA, 0},
                 {"the flash", WAIT_FLASH, EVENT_FLASH_ENDED},
                 {"at once", WAIT_NOW, 0}};
    for (const auto& c : cases) {
        load({{5, {commandTrack({{0, {waitFor(c.kind), kMark}}})}}});
        statics.toolViewExitAllowed = 0;
        statics.cameraSpeedX = 0;
        Game::runScript(5);
        Game::scriptTick();
        ASSERT_EQ(statics.scriptWaiting, 1) << c.name;
        if (c.event != 0) {
            Game::postEvent(c.event);
        }
        Game::scriptTick();
        EXPECT_EQ(statics.scriptWaiting, 0) << c.name;
        EXPECT_EQ(statics.toolViewExitAllowed, 1) << c.name << ": the rest of the keyframe ran";
        Game::endAllScripts();
    }
}

// A keyframe reached after its tick has passed (here one at tick 1 after one at tick 3) moves nothing,
// whether its track glides or jumps, an actor or the camera.
TEST_F(ScriptEngineTest, AMoveWhoseTickHasPassedMovesNothing) {
    const struct {
        const char* name;
        int8_t type;
        int8_t smooth;
        int16_t opcode;
    } cases[] = {
        {"an actor jumping", TRACK_ACTOR, 0, OP_ACTOR_MOVE_41},
        {"an actor gliding", TRACK_ACTOR, 1, OP_ACTOR_MOVE_21},
        {"the camera jumping", TRACK_CAMERA, 0, OP_CAMERA_CENTRE_ON},
    };
    for (const auto& c : cases) {
        statics.references.levelActors = nullptr;
        CActor* actor = addActor(7, 100, 50);
        statics.scrollLeft = 0;
        statics.scrollRight = 1600;
        statics.viewWidth = 800;
        statics.viewHeight = 324;
        statics.sceneHeight = 800;
        Game::setViewCentre(600, 200);
        const std::vector<int32_t> before = {recordWord(actor, ActorWord::x), recordWord(actor, ActorWord::y),
                                             statics.viewCentreX, statics.viewCentreY};
        ScriptTrack late;
        late.type = c.type;
        late.smooth = c.smooth;
        late.actorId = 7;
        late.keyframes = {{3, {kMark}}, {1, {scriptCommand(c.opcode, {200, 94})}}};
        load({{5, {late, commandTrack({{8, {kPhaseZero}}})}}});
        Game::runScript(5);
        for (int32_t tick = 0; tick <= 8; ++tick) {
            Game::scriptTick();
        }
        EXPECT_EQ((std::vector<int32_t>{recordWord(actor, ActorWord::x), recordWord(actor, ActorWord::y),
                                        statics.viewCentreX, statics.viewCentreY}),
                  before)
            << c.name;
        Game::endAllScripts();
    }
}

// A smooth actor track whose keyframe sets no target leaves its actor where it stands.
TEST_F(ScriptEngineTest, ASmoothTrackWithoutAMoveLeavesItsActor) {
    statics.references.levelActors = nullptr;
    CActor* actor = addActor(7, 100, 50);
    ScriptTrack still;
    still.type = TRACK_ACTOR;
    still.smooth = 1;
    still.actorId = 7;
    still.keyframes = {{4, {kMark}}};
    load({{5, {still, commandTrack({{6, {kPhaseZero}}})}}});
    Game::runScript(5);
    for (int32_t tick = 0; tick <= 6; ++tick) {
        Game::scriptTick();
        EXPECT_EQ((std::vector<int32_t>{recordWord(actor, ActorWord::x), recordWord(actor, ActorWord::y)}),
                  (std::vector<int32_t>{100, 50}))
            << "tick " << tick;
    }
}
