// The script commands: every opcode's operands walked, what fast-forward leaves out, operands outside
// their tables, the jitter, the blink list and the caption bars.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "runtime/application.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/game/game_statics.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/game/script/script_test_support.h"

namespace {

using ScriptCommandsTest = ScriptTest;

// Builds a track from its keyframes alone; type, actor and smoothing keep the defaults that
// ScriptTrack gives them.
ScriptTrack commandTrack(std::vector<ScriptKeyframe> keyframes) {
    ScriptTrack track;
    track.keyframes = std::move(keyframes);
    return track;
}

// Runs one command on its keyframe's tick, with fast-forward on or off.
void runCommand(const ScriptCommand& command, bool fastForward) {
    // The command sits in the keyframe of tick 0, so the single scriptTick below reaches it. The
    // empty keyframe at tick 50 follows it, so the command's keyframe is not the track's last.
    Game::loadScripts(byteArrayOf(buildScripts({{40, {commandTrack({{0, {command}}, {50, {}}})}}})));
    Game::runScript(40);
    // Set after runScript, so that fast-forward covers nothing but the one tick, and cleared again
    // below so that it cannot reach a later command or check.
    statics.scriptFastForward = fastForward ? 1 : 0;
    Game::scriptTick();
    statics.scriptFastForward = 0;
}

// Puts all opcodes into one keyframe and runs them in a single tick. If the tick stepped over any
// one of them by a wrong size, it would read the next opcode from the wrong byte and the track
// position would not land on the second keyframe.
TEST_F(ScriptCommandsTest, EveryOpcodeOnceIsWalkedToExactlyItsEnd) {
    std::vector<ScriptCommand> all;
    int32_t operandBytes = 0;
    for (int16_t opcode = kFirstScriptCommand; opcode <= kLastScriptCommand; ++opcode) {
        // Operands that name nothing the test has, so that each command does as little as it can.
        std::vector<int16_t> words;
        if (opcode == OP_GO_TO_LOCATION) {
            words = {5, 0};  // a kind of location change that changes nothing
        } else if (opcode == OP_WAIT) {
            words = {WAIT_NOW, 0};  // a wait that ends at once
        }
        all.push_back(scriptCommand(opcode, words));
        // An opcode takes 2 bytes on the track, and its operands follow.
        operandBytes += 2 + scriptOperandBytes(opcode);
    }
    // Works out to 126 bytes of opcodes and 206 of operands, 332 in all. It is an ASSERT because
    // the positions below are computed from this sum.
    ASSERT_EQ(operandBytes, 2 * 63 + 206) << "the operand table's bytes";
    // The second keyframe's command would change the interrogation phase, so a tick that ran on
    // too far would show.
    const ScriptTrack walked = commandTrack({{0, all}, {1, {scriptCommand(OP_SHOW_INTERROGATION_TOPICS)}}});
    load({{40, {walked}}});
    // 4 bytes come before the first keyframe, whose own 3 are a 16-bit tick and a command count.
    // With 332 bytes of commands the second keyframe starts at 339.
    const int32_t secondKeyframe = 4 + 3 + operandBytes;
    Bytes entry = buildScripts({{40, {walked}}});
    ASSERT_EQ(track(0, 0)->length, static_cast<int32_t>(entry.size()) - 6 + 2) << "the loader walked it whole";

    Game::runScript(40);
    statics.scriptFastForward = 1;
    // A value that the commands do not leave behind, so that the 4 expected below must have been
    // written during this tick.
    statics.interrogationPhase = 7;
    Game::scriptTick();
    EXPECT_EQ(trackPc(0, 0), secondKeyframe);
    // The count follows the keyframe's 2-byte tick, so it is read at 339 + 2 = 341. Finding 1
    // there shows that the position really is the start of a keyframe and not just a number that
    // agrees.
    EXPECT_EQ((*track(0, 0))[secondKeyframe + 2], 1) << "the next keyframe's command count";
    EXPECT_EQ(statics.toolViewExitAllowed, 1) << "162 ran last";
    EXPECT_EQ(statics.interrogationPhase, 4) << "147 then 148 ran; the next keyframe has not";
}

// The game's opcode tables against the format, opcode by opcode: the size the tick steps over and the
// size table the game keeps.
TEST_F(ScriptCommandsTest, EveryOpcodeHasTheFormatsOperandSize) {
    // Runs from 0 to one past the last command, so that opcodes on both sides of the valid range
    // are asked for as well.
    for (int32_t opcode = 0; opcode <= kLastScriptCommand + 1; ++opcode) {
        // A negative size from the format counts as 0, which is what the game has to answer for an
        // opcode that is no command.
        const int32_t format = std::max(scriptOperandBytes(opcode), 0);
        EXPECT_EQ(Game::scriptOperandSize(opcode), format) << opcode << " " << script::commandName(opcode);
        // The table starts at the first command, so opcodes outside the range have no entry and
        // must not be used as an index.
        if (opcode >= kFirstScriptCommand && opcode <= kLastScriptCommand) {
            EXPECT_EQ((*Game::statics.references.scriptOperandSizes)[opcode - kFirstScriptCommand], format)
                << opcode << " " << script::commandName(opcode);
        }
    }
}

// Runs each command once with fast-forward and once without, and compares one observed number with
// the value expected for that mode. Commands that change the state of the case give the same
// number in both; those that only show or sound leave the starting value in place under
// fast-forward.
TEST_F(ScriptCommandsTest, FastForwardLeavesOutWhatOnlyShowsOrSounds) {
    ShortArray* locations = newShortArray(19 * 8);
    statics.references.locationTable = locations;
    makeCaseTables(2, 10);
    // One command with a function that reduces its effect to a single number. The function is
    // called after the command has run, so it sees the statics as the command left them.
    struct Case {
        const char* name;
        ScriptCommand command;
        std::function<int32_t()> observe;
        int32_t fastForward;
        int32_t normal;
    };
    // Some expected values are converted operands: the scroll limits 48 and 480 become 80 and 800
    // (times 5 / 3), and a shake of 4 becomes 4 x 30 / 12 = 10 ticks. Flag 0x107 is entry 7 of
    // table 1, as the operands 0x100 and 7 name it.
    const Case cases[] = {
        {"101 sets the location state", scriptCommand(OP_SET_LOCATION_STATE, {3, 2}),
         [] { return (*statics.references.locationTable)[3 * 8]; }, 2, 2},
        {"102 raises the flag", scriptCommand(OP_RAISE_CASE_FLAG, {0x100, 7, 1}),
         [] { return Game::getFlagLevel(0x107); }, 1, 1},
        // Without fast-forward the values reach the browser through its parameters.
        {"114 opens the browser or only stores its values", scriptCommand(OP_OPEN_PAGED_BROWSER, {1, 2, 3}),
         [] {
             // Packs four facts into one number: the thousands tell whether the browser is open,
             // the digits below are mode, mask and value. Operands 1, 2, 3 give 123 when they are
             // only stored and 1123 when the browser has opened too.
             return (Game::topStateId() == STATE_PAGED_BROWSER ? 1000 : 0) + statics.browserMode * 100 +
                    statics.browserMask * 10 + statics.browserValue;
         },
         123, 1123},
        {"112 sets the scroll limits", scriptCommand(OP_SET_SCROLL_LIMITS, {48, 480}),
         [] { return statics.scrollLeft * 1000 + statics.scrollRight; }, 0, 80 * 1000 + 800},
        {"131 shakes", scriptCommand(OP_START_SHAKE, {4}), [] { return statics.shakeDuration; }, 0, 10},
        {"109 flashes", scriptCommand(OP_START_FLASH, {4, 2}), [] { return statics.flashPeriod; }, 0, 5},
        {"139 jitters", scriptCommand(OP_START_JITTER, {4, 3}), [] { return statics.jitterTick; }, -1, 0},
        {"137 closes the focus view", scriptCommand(OP_CLOSE_FOCUS_VIEW), [] { return Game::findEvent(16); }, -1, 0},
        {"156 hides the tooltip", scriptCommand(OP_HIDE_TOOLTIP), [] { return statics.tooltipShown; }, 1, 0},
    };
    // Everything a case observes is put back before each run, since a value left by the run before
    // could pass for the effect of this one. The queue is emptied as well, so that findEvent(16)
    // gives 0 for the event command 137 posts and -1 when it posts none.
    for (bool fastForward : {true, false}) {
        for (const Case& c : cases) {
            statics.eventCount = 0;
            (*statics.references.locationTable)[3 * 8] = 0;
            (*static_cast<ShortArray*>((*statics.references.flagTables)[1]))[14] = 0;
            statics.browserMode = statics.browserMask = statics.browserValue = 0;
            statics.scrollLeft = statics.scrollRight = 0;
            statics.shakeDuration = statics.flashPeriod = 0;
            // -1 stands for no jitter running, and a jitter that has just started is at 0. The two
            // modes can be told apart only from this starting value.
            statics.jitterTick = -1;
            // Starts as shown, because command 156 can only be seen to work by taking it away.
            statics.tooltipShown = 1;
            runCommand(c.command, fastForward);
            EXPECT_EQ(c.observe(), fastForward ? c.fastForward : c.normal)
                << c.name << (fastForward ? " (fast-forward)" : "");
            // The normal run of command 114 leaves the browser on top of the state stack. It is
            // popped so that the cases after it run over the same state as those before.
            if (Game::topStateId() == STATE_PAGED_BROWSER) {
                Game::popState();
            }
        }
    }
}

// Gives each command an operand its table has no place for and checks after every one that nothing
// observed has changed. The tables start out at 0 or at marker values, so one stray write is
// enough to fail, and the case's name tells which command did it.
TEST_F(ScriptCommandsTest, OperandsOutsideTheirTablesDoNothing) {
    // Has 19 records, 0 to 18, although command 101 has to refuse location 18. A write to that
    // record would land inside the array, where the check below can see it.
    ShortArray* locations = newShortArray(19 * 8);
    statics.references.locationTable = locations;
    makeCaseTables(2, 10);
    // One case-object record more than the game uses, to see that it is not written.
    ShortArray* objects = newShortArray((kCaseObjectCount + 1) * kCaseObjectWords);
    statics.references.caseObjects = objects;
    ShortArray* records = newShortArray(6);
    statics.references.objectRecords = records;
    // A marker: command 130 looks for an id that is not there and has to leave the selection as it
    // was.
    statics.selectedActor = 3;
    struct Case {
        const char* name;
        ScriptCommand command;
    };
    // Where a range has two ends, both are tried: location -1 and 18, GUI layer -1 and
    // kGuiLayerCount. Bit 80 is asked of case object 5, which does exist, so there it is the bit
    // that has to be refused and not the object.
    const Case cases[] = {
        {"101 location 18", scriptCommand(OP_SET_LOCATION_STATE, {18, 5})},
        {"101 location -1", scriptCommand(OP_SET_LOCATION_STATE, {-1, 5})},
        {"102 a flag table past the list", scriptCommand(OP_RAISE_CASE_FLAG, {0x500, 7, 1})},
        {"102 an entry past the table", scriptCommand(OP_RAISE_CASE_FLAG, {0x100, 10, 1})},
        {"105 an object record past the table", scriptCommand(OP_SET_OBJECT_RECORD, {1, 1})},
        {"106 case object 70", scriptCommand(OP_SET_CASE_OBJECT_STATE, {70, 5})},
        {"115 a menu template past the table", scriptCommand(OP_OPEN_MENU_TEMPLATE, {40})},
        {"122 a GUI layer past the list", scriptCommand(OP_TOGGLE_BLINK, {99, 0})},
        {"122 GUI layer -1", scriptCommand(OP_TOGGLE_BLINK, {-1, 0})},
        {"122 the GUI layer just past the list", scriptCommand(OP_TOGGLE_BLINK, {kGuiLayerCount, 0})},
        {"130 a hotspot id the scene lacks", scriptCommand(OP_SELECT_HOTSPOT, {77})},
        {"138 bit 80 of field A", scriptCommand(OP_SET_OBJECT_BIT, {5, 80, 1, 0})},
        {"138 case object 70", scriptCommand(OP_SET_OBJECT_BIT, {70, 0, 1, 1})},
        {"149 case object 70", scriptCommand(OP_SET_OBJECT_HEADER, {70, 1, 2, 3, 4})},
        {"150 question 3", scriptCommand(OP_SET_QUESTION_HIGHLIGHT, {3, 1})},
        {"155 with no tooltip to place", scriptCommand(OP_SHOW_TOOLTIP, {1, 2, 3})},
    };
    // Command 155 has no tooltip to work on, so tooltipShown must still be 0 afterwards.
    statics.references.tooltip = nullptr;
    statics.tooltipShown = 0;
    ObjectArray* guiLayers = newObjectArray(0, kGuiLayerCount);
    statics.references.guiLayers = guiLayers;
    // Every layer within the list gets four elements, so a toggle that mixed up its layer number
    // would find a real element to blink and would show in the blink list.
    for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
        ShortArray* elements = newShortArray(4 * GuiElement::SIZE);
        (*statics.references.guiLayers)[layer] = elements;
    }
    const int32_t topState = Game::topStateId();
    // Three questions, 0 to 2, which makes question 3 the first one past the end.
    BoolArray* questions = newBoolArray(3);
    statics.references.questionBlink = questions;
    statics.questionHighlightsChanged = 0;
    for (const Case& c : cases) {
        // Runs without fast-forward, because fast-forward leaves out some commands altogether.
        // Here only the operand itself can be the reason that nothing happens.
        runCommand(c.command, false);
        EXPECT_EQ((*statics.references.locationTable)[18 * 8], 0) << c.name;
        // Goes over every word and not just the extra record, as command 138 with bit 80 could
        // also spill into a neighbouring field or object.
        for (int32_t w = 0; w < objects->length; ++w) {
            ASSERT_EQ((*objects)[w], 0) << c.name << ": word " << w;
        }
        EXPECT_EQ(statics.selectedActor, 3) << c.name;
        EXPECT_EQ(Game::topStateId(), topState) << c.name;
        EXPECT_EQ(statics.questionHighlightsChanged, 0) << c.name;
        EXPECT_EQ(statics.tooltipShown, 0) << c.name;
        // The first free place is the one a blinking element takes, so -1 in place 0 means that
        // none was taken.
        EXPECT_EQ((*statics.references.blinkListLayers)[0], -1) << c.name << ": nothing blinks";
    }
}

// The shake steps 12 times per 30 ticks; x wraps past the amplitude, y (a step ahead) at it.
TEST_F(ScriptCommandsTest, JitterStepsTwelveTimesPerThirtyTicks) {
    struct Case {
        int32_t tick;
        int32_t x;
        int32_t y;
    };
    // The step is tick x 12 / 30 rounded down, x is the step and y the step plus one. Tick 27
    // gives 324 / 30 = 10, so (10, 11); tick 28 gives 336 / 30 = 11, so (11, 12). The ticks chosen
    // lie on both sides of such changes.
    const Case cases[] = {{0, 0, 1}, {2, 0, 1}, {3, 1, 2}, {5, 2, 3}, {24, 9, 10},
                          {25, 10, 11}, {27, 10, 11}, {28, 11, 12}, {29, 11, 12}, {30, 12, 13}};
    statics.eventCount = 0;
    // The amplitude of 20 is above any value reached here (x up to 12, y up to 13), so neither
    // wraps, and the duration of 100 outlasts the 31 updates.
    Game::startJitter(100, 20);
    int32_t tick = 0;
    for (const Case& c : cases) {
        // The count carries on from case to case, so the jitter is never restarted. The first
        // update belongs to tick 0, which means that tick n is seen after n + 1 updates.
        for (; tick <= c.tick; ++tick) {
            Game::updateJitter();
        }
        EXPECT_EQ((std::vector<int32_t>{statics.jitterX, statics.jitterY}), (std::vector<int32_t>{c.x, c.y}))
            << "tick " << c.tick;
    }
}

// Follows short jitters to their end. With amplitude 3, x is the step modulo 4 and y the step plus
// one modulo 3: tick 5 is step 2, which gives x = 2 and y = 3 mod 3 = 0. Amplitudes of 0 and below
// offer nothing to divide by and must keep both at 0.
TEST_F(ScriptCommandsTest, JitterWithoutAmplitudeKeepsStill) {
    struct Case {
        const char* name;
        int32_t amplitude;
        int32_t xAtTick5;
        int32_t yAtTick5;
    };
    for (const Case& c : {Case{"amplitude 3", 3, 2, 0}, Case{"amplitude 0", 0, 0, 0}, Case{"amplitude -1", -1, 0, 0}}) {
        statics.eventCount = 0;
        // The duration is converted like the steps: 10 x 30 / 12 = 25 ticks.
        Game::startJitter(10, c.amplitude);
        // These are 26 updates, for ticks 0 to 25, and the jitter is still running after the last.
        // The next update, after the loop, is the one that ends it.
        for (int32_t tick = 0; tick <= 25; ++tick) {
            Game::updateJitter();
            if (tick == 5) {
                EXPECT_EQ(statics.jitterX, c.xAtTick5) << c.name;
                EXPECT_EQ(statics.jitterY, c.yAtTick5) << c.name;
            }
            // Tick 10 is step 4, where x = 4 mod 4 = 0 and y = 5 mod 3 = 2. The two wrap at
            // different lengths, so a shared divisor would fail here.
            if (tick == 10 && c.amplitude == 3) {
                EXPECT_EQ((std::vector<int32_t>{statics.jitterX, statics.jitterY}), (std::vector<int32_t>{0, 2}))
                    << "step 4: x wraps at 4, y at 3";
            }
            // Joined by OR, the two are 0 only if both are 0. It is asked on each tick, since a
            // movement in between would be gone again by the end.
            if (c.amplitude <= 0) {
                ASSERT_EQ(statics.jitterX | statics.jitterY, 0) << c.name << " tick " << tick;
            }
        }
        EXPECT_EQ(Game::findEvent(EVENT_JITTER_ENDED), -1) << c.name << ": 25 ticks long";
        Game::updateJitter();
        EXPECT_NE(Game::findEvent(EVENT_JITTER_ENDED), -1) << c.name << ": its end is posted";
        EXPECT_EQ(statics.jitterTick, -1) << c.name;
        // The amplitude comes back to 1 whatever it was, also after 0 and -1.
        EXPECT_EQ(statics.jitterAmplitude, 1) << c.name;
        EXPECT_EQ(statics.jitterX, 0) << c.name << ": the scene comes back to rest";
        EXPECT_EQ(statics.jitterY, 0) << c.name << ": the scene comes back to rest";
    }
    // A jitter whose duration is below 0 ends on its first tick without moving the scene.
    statics.eventCount = 0;
    // The queue has just been emptied, as the case before left its own ended event there and the
    // check below would find that one.
    Game::startJitter(-1, 3);
    Game::updateJitter();
    EXPECT_EQ((std::vector<int32_t>{statics.jitterTick, statics.jitterX, statics.jitterY}),
              (std::vector<int32_t>{-1, 0, 0}));
    EXPECT_NE(Game::findEvent(EVENT_JITTER_ENDED), -1);
}

// Actor 7 exists and track 1 names it, so a command that fell back on some other track would move
// the camera away from the markers 11 and 22.
TEST_F(ScriptCommandsTest, LookingAtATrackWithoutAnActorFindsNone) {
    addActor(7, 300, 100);
    statics.cameraX = 11;
    statics.cameraY = 22;
    ScriptTrack camera;
    camera.type = TRACK_CAMERA;
    ScriptTrack actor;
    actor.type = TRACK_ACTOR;
    actor.actorId = 7;
    // The track number is a single byte followed by two 16-bit offsets, so the operands are
    // written by hand. Track -1 goes in as the byte 0xFF.
    auto lookAt = [](int8_t trackNumber) {
        return ScriptCommand{OP_CAMERA_LOOK_AT_ACTOR, ByteWriter().u8(static_cast<uint8_t>(trackNumber)).u16le(0).u16le(0).data()};
    };
    // 5 is past the script's two tracks, -1 is before the first, and 0 is the camera track itself,
    // which has no actor.
    for (int8_t missing : {int8_t{5}, int8_t{-1}, int8_t{0}}) {
        camera.keyframes = {{0, {lookAt(missing)}}};
        // The order sets the track numbers: camera is 0 and actor is 1.
        load({{1, {camera, actor}}});
        Game::runScript(1);
        Game::scriptTick();
        EXPECT_EQ(statics.cameraX, 11) << "track " << int{missing};
        EXPECT_EQ(statics.cameraY, 22) << "track " << int{missing};
    }
}

// The camera looks at the middle of the other track's actor (a hotspot: its width and height), moved
// by the command's dx and dy; a gliding camera track brings the view there too.
TEST_F(ScriptCommandsTest, LookingAtATracksActorAimsAtItsMiddlePlusTheOffset) {
    // The scroll limits and the scene height leave room for all the aims below, which reach 525
    // across and 404 down.
    statics.scrollLeft = 0;
    statics.scrollRight = 2000;
    statics.viewY = 0;
    statics.viewHeight = 480;
    statics.cursorWidth = 0;
    statics.cursorHeight = 0;
    CActor* hotspot = addActor(7, 300, 400);
    statics.sceneHeight = 1000;
    setRecordWord(hotspot, HotspotWord::width, 40);
    setRecordWord(hotspot, HotspotWord::height, 20);
    ScriptTrack camera;
    camera.type = TRACK_CAMERA;
    ScriptTrack actor;
    actor.type = TRACK_ACTOR;
    actor.actorId = 7;
    // Aims at track 1 with dx 15 and dy -6. The cast stores -6 as 0xFFFA, which the command has to
    // read back as a signed word.
    camera.keyframes = {{0, {ScriptCommand{OP_CAMERA_LOOK_AT_ACTOR, ByteWriter().u8(1).u16le(15).u16le(static_cast<uint16_t>(-6)).data()}}}};
    // A gliding camera track also brings the view there, by the keyframe's tick (here the first).
    for (const int8_t smooth : {int8_t{0}, int8_t{1}}) {
        camera.smooth = smooth;
        // Put back on each pass, so that the pass without gliding can show that the centre of the
        // view stays at (100, 50) while only the camera's aim moves.
        statics.viewCentreX = 100;
        statics.viewCentreY = 50;
        load({{1, {camera, actor}}});
        Game::runScript(1);
        Game::scriptTick();
        // Left edge 300, offset 15 and half the width of 40 make 335; the line below makes 400 - 6
        // + 10 = 404.
        EXPECT_EQ(statics.cameraX, 300 + 15 + 20) << "smooth " << int{smooth};
        EXPECT_EQ(statics.cameraY, 400 - 6 + 10) << "smooth " << int{smooth};
        EXPECT_EQ(statics.viewCentreX, smooth != 0 ? 300 + 15 + 20 : 100) << "smooth " << int{smooth};
        EXPECT_EQ(statics.viewCentreY, smooth != 0 ? 400 - 6 + 10 : 50) << "smooth " << int{smooth};
    }
    camera.smooth = 0;

    // An object: the middle of its frame (20 x 6) instead.
    CActor* object = addActor(8, 500, 200);
    object->kind = ACTOR_OBJECT;
    // The smallest sprite that has a size: one module of 20 x 6, one element that places it at the
    // origin, and one frame made of that element.
    SpriteDefinition definition;
    definition.modules = {solidModule(20, 6, 1)};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    definition.palettes = {{0, 0xFF0000}};
    object->sprite = spriteOf(definition);
    setRecordWord(object, ActorWord::animation, -1);
    ScriptTrack objectTrack;
    objectTrack.type = TRACK_ACTOR;
    objectTrack.actorId = 8;
    camera.keyframes = {{0, {ScriptCommand{OP_CAMERA_LOOK_AT_ACTOR, ByteWriter().u8(2).u16le(15).u16le(static_cast<uint16_t>(-6)).data()}}}};
    load({{1, {camera, actor, objectTrack}}});
    Game::runScript(1);
    Game::scriptTick();
    // Half of the 20 x 6 frame is added here, which gives 525 and 197.
    EXPECT_EQ(statics.cameraX, 500 + 15 + 10);
    EXPECT_EQ(statics.cameraY, 200 - 6 + 3);

    // A hotspot that has a sprite still counts by its own width and height; an object without one
    // has no size.
    hotspot->sprite = object->sprite;
    // Cleared only after the hotspot has taken the sprite over in the line above; the other way
    // round both would be without one.
    object->sprite = nullptr;
    camera.keyframes = {{0, {ScriptCommand{OP_CAMERA_LOOK_AT_ACTOR, ByteWriter().u8(1).u16le(15).u16le(static_cast<uint16_t>(-6)).data()}}}};
    load({{1, {camera, actor, objectTrack}}});
    Game::runScript(1);
    Game::scriptTick();
    // Had the size come from the sprite, the aim would be 300 + 15 + 10 = 325 and 400 - 6 + 3 =
    // 397 instead of 335 and 404.
    EXPECT_EQ(statics.cameraX, 300 + 15 + 20) << "the hotspot with a sprite";
    EXPECT_EQ(statics.cameraY, 400 - 6 + 10) << "the hotspot with a sprite";
    camera.keyframes = {{0, {ScriptCommand{OP_CAMERA_LOOK_AT_ACTOR, ByteWriter().u8(2).u16le(15).u16le(static_cast<uint16_t>(-6)).data()}}}};
    load({{1, {camera, actor, objectTrack}}});
    Game::runScript(1);
    Game::scriptTick();
    EXPECT_EQ(statics.cameraX, 500 + 15) << "the object without a sprite";
    EXPECT_EQ(statics.cameraY, 200 - 6) << "the object without a sprite";
}

// Command 130 selects the hotspot with the id and aims the camera at its middle.
TEST_F(ScriptCommandsTest, SelectingAHotspotAimsAtItsMiddle) {
    statics.scrollLeft = 0;
    statics.scrollRight = 2000;
    statics.viewY = 0;
    statics.viewHeight = 480;
    statics.cursorWidth = 0;
    statics.cursorHeight = 0;
    // Takes place 0, so that the hotspot with id 7 gets place 1. The selection can then be told to
    // hold the place and not the id.
    addActor(6, 10, 10);
    CActor* hotspot = addActor(7, 300, 100);
    setRecordWord(hotspot, HotspotWord::width, 40);
    setRecordWord(hotspot, HotspotWord::height, 20);
    statics.references.hotspotActors = statics.references.levelActors;  // the same actors as hotspots
    statics.selectedActor = -1;
    // Empties the snapshots first, so that the one checked at the end must come from this command.
    Game::clearViewSnapshots();
    runCommand(scriptCommand(OP_SELECT_HOTSPOT, {7}), false);
    EXPECT_EQ(statics.selectedActor, 1);
    EXPECT_EQ(statics.cameraX, 320);
    EXPECT_EQ(statics.cameraY, 110);
    // The snapshot keeps its target in one word, x in the upper 16 bits and y in the lower: 320
    // and 110 here.
    EXPECT_EQ((*static_cast<IntArray*>((*statics.references.viewSnapshots)[1]))[SNAPSHOT_TARGET], 320 << 16 | 110)
        << "the scene's view kept";
}

// Follows one element through switching on and off, then two elements at once, then a full list.
// Each toggle changes bit 0x4000 of the element's flags and takes or frees a place in the two
// parallel lists, where -1 marks a free place.
TEST_F(ScriptCommandsTest, BlinkListTakesAndFreesPairs) {
    ObjectArray* layers = newObjectArray(0, 27);
    statics.references.guiLayers = layers;
    // 30 elements, 0 to 29, so that there are more than the blink list can hold and element 30 is
    // the first one missing.
    ShortArray* elements = newShortArray(30 * 8);
    (*layers)[3] = elements;
    ShortArray* blinkLayers = statics.references.blinkListLayers;
    ShortArray* blinkElements = statics.references.blinkListElements;
    // Read afresh each time: the elements' block may move at any allocation.
    constexpr int32_t kFlags = 2 * GuiElement::SIZE + GuiElement::FLAGS;
    auto flags = [elements] { return (*elements)[kFlags]; };
    (*elements)[kFlags] = 0x0013;  // the element's other flags, which the blink leaves as they are
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, 2}), false);
    EXPECT_EQ(flags(), 0x4013);
    EXPECT_EQ((*blinkLayers)[0], 3);
    EXPECT_EQ((*blinkElements)[0], 2);
    // The same command again takes the blink off. It has to clear the place in both lists, or the
    // pair would still count as blinking.
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, 2}), false);
    EXPECT_EQ(flags(), 0x0013);
    EXPECT_EQ((*blinkLayers)[0], -1);
    EXPECT_EQ((*blinkElements)[0], -1);
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, 30}), false);
    EXPECT_EQ((*blinkLayers)[0], -1) << "an element past the layer takes no place";
    // Taking one element off frees its own place only.
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, 2}), false);
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, 5}), false);
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, 2}), false);
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.blinkListLayers)[0], (*statics.references.blinkListElements)[0],
                                    (*statics.references.blinkListLayers)[1], (*statics.references.blinkListElements)[1]}),
              (std::vector<int32_t>{-1, -1, 3, 5}));
    // Takes element 5 off too, so that the list is empty before it is filled.
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, 5}), false);

    // Fills all 25 places. As the first free place is taken each time, element i ends up in place
    // i.
    for (int16_t element = 0; element < 25; ++element) {
        runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, element}), false);
    }
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {3, 29}), false);
    EXPECT_TRUE(Game::testElementFlags(3, 29, 0x4000)) << "a full list still sets the flag";
    for (int32_t i = 0; i < 25; ++i) {
        EXPECT_EQ((*blinkElements)[i], i) << "but records nothing";
    }
    // The first layer's elements blink as well.
    ShortArray* first = newShortArray(4 * 8);
    (*statics.references.guiLayers)[0] = first;
    // Layer 0 is a valid layer and must not be taken for none. The list is still full, so only the
    // flag can show that the command worked.
    runCommand(scriptCommand(OP_TOGGLE_BLINK, {0, 3}), false);
    EXPECT_TRUE(Game::testElementFlags(0, 3, 0x4000)) << "layer 0's last element";
}

// Each bar has six words of its own in highlightBars and in transitions, the top bar first. The
// bars hold where the movement starts, and the transitions hold its duration and how far width and
// height have to change.
TEST_F(ScriptCommandsTest, CaptionBarsSlideInOverTheirDuration) {
    IntArray* bars = statics.references.highlightBars;
    (*bars)[3] = 800;
    (*bars)[4] = 10;
    for (int32_t at : {0, 1, 2, 6}) {
        (*bars)[at] = 0x123456;  // a colour and a place the bars held before
    }
    (*statics.references.highlightBarLabels)[1] = 77;
    // The duration is 4 and the mode is 2, in which the top bar grows over the whole screen.
    runCommand(scriptCommand(OP_SHOW_CAPTION_BARS, {4, 2}), false);
    EXPECT_EQ(statics.captionBarsShown, 1);
    IntArray* transitions = statics.references.transitions;
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    for (int32_t i = 0; i < 6; ++i) {
        first.push_back((*transitions)[i]);
        second.push_back((*transitions)[6 + i]);
    }
    // 4 x 30 / 12 is 10 ticks. The bar starts at 800 x 10, so its width changes by 0 and its
    // height by 480 - 10 = 470.
    EXPECT_EQ(first, (std::vector<int32_t>{10, 10, 0, 0, 470, 2})) << "to 800 x 480 over 4 x 30 / 12 ticks";
    EXPECT_EQ(second, (std::vector<int32_t>{10, 10, 0, 800, -92, 2})) << "upwards from the bottom";
    EXPECT_EQ((std::vector<int32_t>{(*bars)[0], (*bars)[1], (*bars)[2]}), (std::vector<int32_t>{0, 0, 0}))
        << "the top bar: black, from the top left";
    EXPECT_EQ((std::vector<int32_t>{(*bars)[6], (*bars)[7], (*bars)[8]}), (std::vector<int32_t>{0, 0, 480}))
        << "the bottom bar: black, from the bottom";
    // The label of the bars shown before is taken away, or the old 77 would come up with the new
    // bars.
    EXPECT_EQ((*statics.references.highlightBarLabels)[1], -1);
    // Duration 1 is a single tick; any mode but 2 slides the top bar to 64 high.
    (*bars)[4] = 10;
    // The usual conversion would make 1 x 30 / 12 = 2 ticks, so a duration of 1 is a case of its
    // own. The height change is 64 - 10 = 54.
    runCommand(scriptCommand(OP_SHOW_CAPTION_BARS, {1, 1}), false);
    first.clear();
    for (int32_t i = 0; i < 6; ++i) {
        first.push_back((*transitions)[i]);
    }
    EXPECT_EQ(first, (std::vector<int32_t>{1, 1, 0, 0, 54, 1})) << "to 800 x 64 at once";
}

}  // namespace

// The operands start at position 2, so a track of size + 2 bytes just holds them and one of size +
// 1 lacks their last byte. In the second case nothing may be stored, not even the first operand,
// which would still be readable.
TEST_F(ScriptCommandsTest, ACommandRunsOnlyWhenItsOperandsAreWholeOnTheTrack) {
    const int32_t size = Game::scriptOperandSize(OP_OPEN_PAGED_BROWSER);
    ASSERT_GE(size, 6);
    struct Case {
        const char* name;
        int32_t trackBytes;
        int32_t position;
        int32_t browserMode;
    };
    const Case cases[] = {
        {"ending exactly at the track's end", size + 2, 2, 9},
        {"one byte past the track's end", size + 1, 2, 0},
    };
    for (const Case& c : cases) {
        Bytes bytes(static_cast<std::size_t>(c.trackBytes), 0);
        bytes[static_cast<std::size_t>(c.position)] = 9;  // the browser mode, the first operand
        statics.browserMode = 0;
        // Under fast-forward the command stores its values without opening the browser, so the
        // state stack stays as it is.
        statics.scriptFastForward = 1;
        // The size comes back whether or not the command ran, so that the caller can step over the
        // operands in both cases.
        EXPECT_EQ(Game::execScriptCommand(OP_OPEN_PAGED_BROWSER, byteArrayOf(bytes), c.position, 0, 0), size) << c.name;
        statics.scriptFastForward = 0;
        EXPECT_EQ(statics.browserMode, c.browserMode) << c.name;
    }
}

namespace {

// Command 110 writes the caption bars' texts in font 0's first palette, with that palette's letter
// spacing, whatever palette and spacing the font was left in.
using CaptionFontTest = ScreenTest;

TEST_F(CaptionFontTest, TheCaptionBarsTakeTheFirstFontsFirstPaletteAndItsSpacing) {
    auto* font = static_cast<Sprite*>((*statics.references.fonts)[0]);
    Sprite::setCurrentPalette(font, 1);
    Game::setFontSpacing(font);
    // Makes sure that the font really starts with another spacing, as otherwise the 0 expected
    // below would prove nothing.
    ASSERT_EQ(font->charSpacing, 1);
    // Two words, low byte first: duration 4 and mode 1.
    Bytes bytes = {4, 0, 1, 0};
    // Filled up with zeros beyond the operands' full size, since a command whose operands are cut
    // short by the end of the track does not run.
    bytes.resize(static_cast<std::size_t>(scriptOperandBytes(OP_SHOW_CAPTION_BARS)) + 2, 0);
    Game::execScriptCommand(OP_SHOW_CAPTION_BARS, byteArrayOf(bytes), 0, 0, 0);
    font = static_cast<Sprite*>((*statics.references.fonts)[0]);
    EXPECT_EQ(font->currentPalette, 0);
    EXPECT_EQ(font->charSpacing, 0);

    // An empty font table leaves the font alone and the bars still come.
    ObjectArray* noFonts = newObjectArray(0, 0);
    statics.references.fonts = noFonts;
    // Cleared, as the first command has already set it and the check must see the second one do
    // so.
    statics.captionBarsShown = 0;
    Game::execScriptCommand(OP_SHOW_CAPTION_BARS, byteArrayOf(bytes), 0, 0, 0);
    EXPECT_EQ(statics.captionBarsShown, 1);
}

// Command 136 shades the scene in the 32-bit colour it carries, all four bytes of it, and opens the
// focus view on the hotspot layer it names.
class FocusCommandTest : public ScreenOverLocationTest {};

TEST_F(FocusCommandTest, TheFocusViewCommandShadesInItsWholeColour) {
    Canvas cache(800, 324);
    // The shading goes into the tile cache, so a canvas of the test's own takes its place and its
    // pixels can be read afterwards.
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    useWholePictureView();
    statics.viewHeight = 324;
    // The layer number 3 as a word, then the colour from its lowest byte to its highest. The pixel
    // read below holds the same colour in 16-bit 565 form.
    Bytes bytes = {3, 0, kCyan & 0xFF, (kCyan >> 8) & 0xFF, (kCyan >> 16) & 0xFF, kCyan >> 24};
    bytes.resize(static_cast<std::size_t>(scriptOperandBytes(OP_OPEN_FOCUS_VIEW)) + 2, 0);
    Game::execScriptCommand(OP_OPEN_FOCUS_VIEW, byteArrayOf(bytes), 0, 0, 0);
    EXPECT_EQ(Game::topStateId(), STATE_FOCUS_VIEW);
    EXPECT_EQ(statics.focusLayer, 3);
    EXPECT_EQ(cache.pixel(10, 0), kCyan565);
}

// Command 159 starts a code entry afresh: its two codes as digits, no digit typed, no tap on the
// keypad left over, no wrong entry counted, the scripts it names, and the focus view open in chain mode.
TEST_F(FocusCommandTest, TheCodeEntryCommandStartsAfresh) {
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    useWholePictureView();
    // All that a former entry could have left behind is given a value other than the expected one,
    // so that anything the command forgets to reset shows up.
    statics.codeWrongCount = 2;
    statics.codeDigitCount = 3;
    statics.chainPosition = 5;
    statics.keypadTapped = 1;  // a tap on the keypad of an entry before
    for (int32_t k = 0; k < statics.references.codeDigits->length; ++k) {
        (*statics.references.codeDigits)[k] = 7;
    }
    Bytes bytes;
    // In order: the layer, the two codes, the first actor ids of digits and chain, the three
    // scripts and the count for the third. Each word goes in low byte first, so 1234 (0x04D2)
    // becomes D2 04.
    for (int16_t word : std::vector<int16_t>{3, 1234, 5678, 40, 50, 11, 12, 13, 3}) {
        bytes.push_back(static_cast<uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
    }
    bytes.resize(static_cast<std::size_t>(scriptOperandBytes(OP_START_CODE_ENTRY)) + 2, 0);
    Game::execScriptCommand(OP_START_CODE_ENTRY, byteArrayOf(bytes), 0, 0, 0);
    std::vector<int32_t> targets, digits;
    // The two codes share one array: 1234 fills places 0 to 3 with its digits, the leading one
    // first, and 5678 fills places 4 to 7.
    for (int32_t k = 0; k < 8; ++k) {
        targets.push_back((*statics.references.codeTargets)[k]);
    }
    for (int32_t k = 0; k < statics.references.codeDigits->length; ++k) {
        digits.push_back((*statics.references.codeDigits)[k]);
    }
    EXPECT_EQ(targets, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Compares the whole array, whatever its length, so a place that kept its 7 would fail.
    EXPECT_EQ(digits, std::vector<int32_t>(digits.size(), -1));
    EXPECT_TRUE(Application::getInstance()->m_bufferHeap->checkConsistency()) << "nothing written past the digits\n"
                                                                              << takeDebugOutput();
    EXPECT_EQ((std::vector<int32_t>{statics.codeWrongCount, statics.codeDigitCount, statics.chainPosition,
                                    statics.keypadTapped}),
              (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>{statics.codeScriptFirst, statics.codeScriptOther, statics.codeScriptEvery,
                                    statics.codeEveryCount}),
              (std::vector<int32_t>{11, 12, 13, 3}));
    EXPECT_EQ(Game::topStateId(), STATE_FOCUS_VIEW);
    EXPECT_EQ(statics.focusLayer, 3);
    EXPECT_EQ(statics.focusChainMode, 1);
    // The scene has no actors 40.. or 50..: no digit or chain actor.
    for (ShortArray* actors : {statics.references.codeDigitActors, statics.references.chainActors}) {
        // An array that was never made counts as holding no actor, just like one filled with -1.
        for (int32_t k = 0; actors != nullptr && k < actors->length; ++k) {
            EXPECT_EQ((*actors)[k], -1) << k;
        }
    }
}

}  // namespace

// A hotspot whose record ends before its height is not selected, nor does the camera move.
TEST_F(ScriptCommandsTest, AHotspotWithoutAHeightIsNotSelected) {
    statics.scrollLeft = 0;
    statics.scrollRight = 2000;
    statics.viewY = 0;
    statics.viewHeight = 480;
    addActor(6, 10, 10);
    // Puts an actor into place 1, whose record is then replaced below.
    addActor(7, 300, 100);
    // The new record has as many words as the index of the height, so it ends one word short of
    // it. Id, position and the selectable state are all in order, which leaves the missing height
    // as the only reason to refuse it.
    auto* actors = static_cast<ObjectArray*>((*statics.references.levelActors)[0]);
    (*actors)[1] = ActorRecord(world::wordIndex(HotspotWord::height))
                       .with(ActorWord::id, 7)
                       .with(ActorWord::x, 300)
                       .with(ActorWord::y, 100)
                       .with(ActorWord::state, ACTOR_SELECTABLE)
                       .build();
    statics.references.hotspotActors = statics.references.levelActors;
    statics.selectedActor = -1;
    // Markers: with a whole record the command would aim the camera at the hotspot's middle and
    // select place 1.
    statics.cameraX = 11;
    statics.cameraY = 12;
    runCommand(scriptCommand(OP_SELECT_HOTSPOT, {7}), false);
    EXPECT_EQ(statics.selectedActor, -1);
    EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{11, 12}));
}
