// Case objects, flags and triggers: every trigger type, the rule check's matching, raising flags only
// upward with the rules and notifications that follow, the bit fields' trigger codes, and the object
// states that advance to a script.
#include <functional>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/sound_server.h"
#include "tests/support/fixture_builder.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/game/script/script_test_support.h"
#include "tests/game/sounds_heard.h"

namespace {

// Fixture that puts case objects, flag tables and trigger rules straight into the game's statics,
// so that a test can make one change through a Game call and see what follows. Tests write raw
// words with objectWord and flagWord, install rules with setRules, then make the change or call
// the rule check directly. The outcome shows as a running script, a changed word or a sprite. The
// statics are shared by all the cases of a test, so loops end the scripts and write back the words
// they depend on before each case.
class CaseObjectsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        makeCaseTables(3, 10);
        // Scripts 30 and 31 run for a while: which one a rule starts shows in isScriptRunning.
        ScriptTrack track;
        // A lone empty keyframe at time 100 does nothing itself but keeps the script alive until
        // then, so a script that was started is still running when the test looks.
        track.keyframes = {{100, {}}};
        // Load order gives the indexes: id 30 becomes script 0 and id 31 script 1. Rules name the
        // id, while isScriptRunning takes the index.
        load({{30, {track}}, {31, {track}}});
    }

    // Gives a writable reference to one word of an object's record. Word 0 is the state, the high
    // byte of word 1 is the number of the object's flag table, and two bit fields of 80 bits
    // follow: A in words 2 to 6, B in words 7 to 11.
    static int16_t& objectWord(int32_t object, int32_t word) {
        return (*statics.references.caseObjects)[object * kCaseObjectWords + word];
    }
    // A flag id holds its table in the high byte and its entry in the low byte, and an entry takes
    // two words. Flag 0x108 is therefore table 1, entry 8, with its level in the low byte of word
    // 16 and the entry's value in word 17.
    static int16_t& flagWord(int32_t table, int32_t word) {
        return (*static_cast<ShortArray*>((*statics.references.flagTables)[table]))[word];
    }

    // Trigger actors 0 and 1 of the scene slot (1 not selectable) and one rule per condition list.
    static void setRules(const std::vector<std::vector<uint32_t>>& rules) {
        // The rules name their trigger actor by its position in slot 0 of this array, so the
        // actors have to exist before any rule can pass.
        ObjectArray* slots = newObjectArray(0, 4);
        statics.references.kind8Actors = slots;
        ObjectArray* actors = newObjectArray(0, 2);
        (*slots)[0] = actors;
        for (int32_t i = 0; i < 2; ++i) {
            CActor* actor = newObject<CActor>();
            (*actors)[i] = actor;
            CActor::_init_(actor);
            CActor::allocParams(actor, 9);
            // Actor 1 stays unselectable on purpose: a rule that names it must not start its
            // script even when its conditions hold.
            setRecordWord(actor, ActorWord::state, i == 0 ? ACTOR_SELECTABLE : 0);
        }
        // A rule is its conditions followed by two closing words, the trigger actor's position and
        // the script id. {code(1, 2, 7), 0, 30} asks for object 7 in state 2, goes through actor 0
        // and starts script 30; {0, 31} has no condition at all.
        ObjectArray* list = newObjectArray(0, static_cast<int32_t>(rules.size()));
        statics.references.actorTriggers = list;
        for (std::size_t r = 0; r < rules.size(); ++r) {
            IntArray* rule = intArrayOf(rules[r]);
            (*statics.references.actorTriggers)[static_cast<int32_t>(r)] = rule;
        }
    }
    // Rule lists here are unsigned words while checkTriggers and evalTriggerCode are handed the
    // packed code itself, hence the cast in this one place.
    static uint32_t code(int32_t type, int32_t index, int32_t value) {
        return static_cast<uint32_t>(Game::packTriggerCode(type, index, value));
    }
};

TEST_F(CaseObjectsTest, EveryTriggerType) {
    objectWord(7, 0) = 6;
    objectWord(9, 0) = 3;
    objectWord(11, 0) = 9;
    // Word 2 * 8 is the level word of entry 8. Only its low byte, 2, is the level, so a reader
    // that forgot to mask would see 0x4502 and fail the level 2 case.
    flagWord(1, 2 * 8) = 0x4502;  // flag 0x108 at level 2, the high byte kept from the data
    statics.gameFlags = 0x0A;
    addActor(40, 0, 0, 0x12);
    // Field A starts at word 2 with 16 bits to a word, so bit 19 is 19 / 16 = 1 word further on,
    // at bit 19 % 16 = 3.
    objectWord(5, 2 + 1) = 1 << 3;  // bit 19 of field A
    // Bit 79 is the last of field B: word 79 / 16 = 4 of the field, bit 15. That is the sign bit
    // of the word, which is why it is written as INT16_MIN.
    objectWord(5, 7 + 4) = INT16_MIN;  // bit 79 of field B
    statics.interrogationPhase = 2;
    (*statics.references.topicIds)[4] = 0x21;
    // Type 7 compares a topic's id, not its position: the index 4 leads to the id 0x21 stored
    // above, and 0x21 is what a code has to ask for.
    statics.topicIndex = 4;
    struct Case {
        const char* name;
        int32_t type;
        int32_t index;
        int32_t value;
        bool holds;
    };
    // The meaning of index and value depends on the type. Type 1 has the wanted state in index and
    // the object in value; types 5 and 6 have the expected bit in index and object and bit
    // together in value, so 5 << 8 | 19 is bit 19 of object 5. State 9 answering to 4 matters: 9
    // has no bit 4 set, so the test is a comparison and not a mask, whereas a wanted 3 or 10 must
    // not be met by a merely different state.
    const Case cases[] = {
        {"state 6 counts as at least 4", 1, 4, 7, true},
        {"state 6 is not at least 8", 1, 8, 7, false},
        {"state 3 needs exactly 3", 1, 3, 9, true},
        {"state 3 is not at least 4", 1, 4, 9, false},
        {"state 9 counts as at least 8", 1, 8, 11, true},
        {"and as at least 4", 1, 4, 11, true},
        {"but not as exactly 9's neighbour", 1, 10, 11, false},
        {"the first case object", 1, 0, 0, true},
        {"the last case object", 1, 0, 69, true},
        {"a case object past 69", 1, 0, 70, false},
        {"flag level 2", 2, 2, 0x108, true},
        {"flag level 1", 2, 1, 0x108, false},
        {"a flag table past the list", 2, 0, 0x908, false},
        {"an entry past the table", 2, 0, 0x10A, false},
        {"every bit of the mask", 3, 0x0A, 0, true},
        {"a bit of the mask missing", 3, 0x0B, 0, false},
        {"actor state", 4, 0x12, 40, true},
        {"another actor state", 4, 0x02, 40, false},
        {"an actor the scene lacks", 4, 0x12, 41, false},
        {"bit A set", 5, 1, 5 << 8 | 19, true},
        {"bit A clear", 5, 0, 5 << 8 | 18, true},
        {"bit A expected set", 5, 1, 5 << 8 | 18, false},
        {"bit A above 79", 5, 0, 5 << 8 | 80, false},
        {"bit B 79", 6, 1, 5 << 8 | 79, true},
        {"bit B reads field B", 6, 1, 5 << 8 | 19, false},
        {"phase", 7, 2, 0, true},
        {"phase and topic", 7, 2, 0x21, true},
        {"another topic", 7, 2, 0x22, false},
        {"another phase", 7, 3, 0, false},
        {"type 0", 0, 0, 0, false},
        {"type 8", 8, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::evalTriggerCode(Game::packTriggerCode(c.type, c.index, c.value)), c.holds) << c.name;
    }
    // With no topic chosen there is no id to compare, so a code that asks for one fails, while a
    // topic of 0 asks for nothing and leaves the phase alone to decide.
    statics.topicIndex = -1;
    EXPECT_FALSE(Game::evalTriggerCode(Game::packTriggerCode(7, 2, 0x21))) << "no topic chosen";
    EXPECT_TRUE(Game::evalTriggerCode(Game::packTriggerCode(7, 2, 0))) << "no topic asked for";
}

TEST_F(CaseObjectsTest, RulesStartTheirScriptWhenTheyNameTheChange) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint32_t>> rules;
        int32_t code;
        int32_t only;
        int32_t started;  // index of the script running afterwards, -1 none
    };
    // Both codes serve as conditions. The first holds once object 7 is put in state 2 below; the
    // second never does, because nothing in this test raises flag 0x105.
    const uint32_t state7 = code(1, 2, 7);
    const uint32_t flag = code(2, 1, 0x105);
    // A rule needs two things: the change must be named by a condition, matched on type and value,
    // and all its conditions must hold. In the carrying case rule 0 names the change but fails on
    // its flag, and rule 1, which has no conditions, still starts on the strength of that match.
    // With only = 1 rule 0 is not looked at, so there is no match to carry and nothing starts.
    const Case cases[] = {
        {"the index field is ignored", {{state7, 0, 30}}, Game::packTriggerCode(1, 9, 7), -1, 0},
        {"another object", {{state7, 0, 30}}, Game::packTriggerCode(1, 2, 8), -1, -1},
        {"a condition that fails", {{state7, flag, 0, 30}}, Game::packTriggerCode(1, 2, 7), -1, -1},
        {"the wildcard", {{state7, 0, 31}}, -1, -1, 1},
        {"an unselectable trigger actor", {{state7, 1, 30}}, Game::packTriggerCode(1, 2, 7), -1, -1},
        {"the match carries to a later rule", {{state7, flag, 0, 30}, {0, 31}}, Game::packTriggerCode(1, 2, 7), -1, 1},
        {"only another rule", {{state7, 0, 30}, {0, 31}}, Game::packTriggerCode(1, 2, 7), 1, -1},
        {"only this rule", {{state7, 0, 30}, {0, 31}}, Game::packTriggerCode(1, 2, 7), 0, 0},
    };
    objectWord(7, 0) = 2;
    for (const Case& c : cases) {
        // A script left running from the case before would keep every rule from starting one, so
        // this has to come before the check.
        Game::endAllScripts();
        setRules(c.rules);
        Game::checkTriggers(statics.references.actorTriggers, c.code, c.only);
        for (int32_t script = 0; script < 2; ++script) {
            EXPECT_EQ(Game::isScriptRunning(script), script == c.started) << c.name << ": script " << script;
        }
    }

    // A null rule is passed over; while a script runs no rule starts one.
    Game::endAllScripts();
    // Rule 0 would win if it were read, since its condition holds; clearing it leaves rule 1, and
    // code -1 needs no condition to name the change.
    setRules({{state7, 0, 30}, {0, 31}});
    (*statics.references.actorTriggers)[0] = nullptr;
    Game::checkTriggers(statics.references.actorTriggers, -1, -1);
    EXPECT_TRUE(Game::isScriptRunning(1));
    // Scripts are deliberately not ended here: script 1 still runs, so the new rule must neither
    // start script 0 nor leave it queued for later.
    setRules({{0, 30}});
    Game::checkTriggers(statics.references.actorTriggers, -1, -1);
    EXPECT_FALSE(Game::isScriptRunning(0));
    EXPECT_EQ(statics.queuedScript, -1);
}

TEST_F(CaseObjectsTest, ChangesRunTheRulesThatNameThem) {
    // Setting object 7 to state 2 fires a rule that expects state 2 and names object 7.
    setRules({{code(1, 2, 7), 0, 30}});
    EXPECT_EQ(Game::setObjectState(7, 2), 0);
    EXPECT_TRUE(Game::isScriptRunning(0));
    EXPECT_EQ(Game::getObjectState(7), 2);

    // An actor's state word: only a change runs the rules.
    Game::endAllScripts();
    CActor* actor = addActor(40, 0, 0, 0);
    setRules({{code(4, 6, 40), 0, 31}});
    // The actor was added with state 0, so this call changes nothing and must not reach the rules.
    // The next one goes from 0 to 6 and does.
    Game::setActorState(actor->index, 0, 40);
    EXPECT_FALSE(Game::isScriptRunning(1));
    Game::setActorState(actor->index, 6, 40);
    EXPECT_EQ(recordWord(actor, ActorWord::state), 6);
    EXPECT_TRUE(Game::isScriptRunning(1));

    // Bit field A: a change re-checks every rule; setting a bit already set names it in the code.
    struct Case {
        const char* name;
        int32_t value;
        bool wasSet;
        bool fires;
    };
    // This rule's condition holds but names object 9, not the bit being set. It can therefore fire
    // only when the check is made for every rule and not for one code.
    const std::vector<uint32_t> otherChange = {code(1, 0, 9), 0, 30};
    for (const Case& c : {Case{"a change re-checks every rule", 1, false, true},
                          Case{"no change names the bit, not object 9", 1, true, false}}) {
        Game::endAllScripts();
        objectWord(9, 2) = 0;
        // Presetting the bit turns the same call into a non-change: word 2 already holds 1 << 3 =
        // 8 before bit 3 is set again.
        objectWord(5, 2) = static_cast<int16_t>(c.wasSet ? 1 << 3 : 0);
        setRules({otherChange});
        Game::setObjectBitA(5, 3, c.value);
        EXPECT_EQ(objectWord(5, 2), 1 << 3) << c.name;
        EXPECT_EQ(Game::isScriptRunning(0), c.fires) << c.name;
    }
    Game::endAllScripts();
    // Bit 3 of object 5 is still set from the last case of the loop, so the call below changes
    // nothing and the rule is reached by the bit's own code.
    setRules({{code(5, 1, 5 << 8 | 3), 0, 31}});
    Game::setObjectBitA(5, 3, 1);
    EXPECT_TRUE(Game::isScriptRunning(1)) << "the unchanged bit's own code";
    Game::endAllScripts();
    setRules({otherChange});
    Game::setObjectBitB(5, 3, 0);
    EXPECT_TRUE(Game::isScriptRunning(0)) << "field B always re-checks every rule";
}

TEST_F(CaseObjectsTest, FlagsOnlyRise) {
    // The second rule waits for level 3. It would start script 1 if a call that leaves the flag at
    // 3 still checked the rules, which makes the silence further down meaningful.
    setRules({{code(2, 1, 0x107), 0, 30}, {code(2, 3, 0x107), 0, 31}});
    Game::raiseCaseFlag(0x107, 1);
    EXPECT_EQ(Game::getFlagLevel(0x107), 1);
    EXPECT_TRUE(Game::isScriptRunning(0));
    Game::endAllScripts();
    // Written directly, past raiseCaseFlag, so that the flag stands at 3 without any rule having
    // run.
    flagWord(1, 14) = static_cast<int16_t>(0x3300 | 3);
    // One equal and one lower level: neither is a rise, so the word stays as it is and no rule is
    // checked.
    for (int32_t level : {3, 2}) {
        Game::raiseCaseFlag(0x107, level);
        EXPECT_EQ(flagWord(1, 14), 0x3303) << "level " << level;
        EXPECT_FALSE(Game::isAnyScriptRunning()) << "level " << level << ": no rule runs";
    }
    // 200 is 0xC8 and fills the low byte above 127, so the level has to be read as unsigned; as a
    // signed byte it would be negative and not count as a rise.
    Game::raiseCaseFlag(0x107, 200);
    EXPECT_EQ(flagWord(1, 14), 0x33C8) << "the high byte stays";
    // Table 1 has entries 0 to 9, so 0x10A is one past its end, and 0x90A names a table that does
    // not exist. Both calls must leave the data alone.
    Game::raiseCaseFlag(0x10A, 1);
    Game::raiseCaseFlag(0x90A, 1);
    EXPECT_EQ(Game::getFlagLevel(0x10A), -1) << "nothing outside the tables";
}

TEST_F(CaseObjectsTest, ACaseFlagOfTableOneShowsItsStar) {
    // The star: uiSprites[5] animation 16 at (680, 31), only while the top bar shows no element 13.
    SpriteDefinition star;
    // The smallest sprite that can be seen: one module of 2 by 2 pixels, all of colour 1, which
    // the palette below makes opaque white.
    star.modules = {{2, 2, std::vector<uint8_t>(4, 1), std::nullopt}};
    star.elements = {{0, 0, 0, 0}};
    star.frames = {{1, 0}};
    star.steps = {{0, 1, 0, 0, 0}};
    // Seventeen animations are needed for number 16 to exist. They all share the single step.
    star.animations = std::vector<SpriteRange>(17, SpriteRange{1, 0});
    star.palettes = {{0, 0xFFFFFFFF}};
    ObjectArray* sprites = newObjectArray(0, 13);
    statics.references.uiSprites = sprites;
    Sprite* sprite = spriteOf(star);
    ASSERT_NE(sprite, nullptr);
    (*sprites)[5] = sprite;
    statics.showLayer12 = 1;
    ObjectArray* layers = newObjectArray(0, 27);
    statics.references.guiLayers = layers;
    // An element takes 8 words, so 14 of them are the fewest that include element 13.
    ShortArray* topBar = newShortArray(14 * 8);
    (*layers)[12] = topBar;
    // Element 13 is hidden so that it does not stand in the star's way; the cases then differ only
    // in flag, level and caption bars.
    Game::setElementFlags(12, 13, GUI_HIDDEN, 0);
    struct Case {
        const char* name;
        int32_t id;
        int32_t level;
        int8_t captionBars;
        bool star;
    };
    // Each case raises a different flag, because a flag only rises and one already at its level
    // would show nothing for the wrong reason. The last case has the right table and level but a
    // low entry, 5, and still gets no star.
    const Case cases[] = {
        {"table 1, level 1", 0x107, 1, 0, true},
        {"caption bars shown", 0x108, 1, 1, false},
        {"level 2", 0x109, 2, 0, false},
        {"table 2", 0x207, 1, 0, false},
        {"a header entry", 0x105, 1, 0, false},
    };
    for (const Case& c : cases) {
        // Clears the instances of the case before, so that a star found afterwards belongs to this
        // flag.
        drawing::resetSpriteInstances();
        statics.captionBarsShown = c.captionBars;
        Game::raiseCaseFlag(c.id, c.level);
        EXPECT_EQ(Game::findSpriteInstance(sprite, 16) != -1, c.star) << c.name;
        // Drawn with the first layer of sprites, its top left at (680, 31).
        Canvas canvas(800, 64);
        statics.references.currentGraphics = canvas.g;
        Game::drawSpriteInstances(0, false);
        EXPECT_EQ(canvas.pixel(680, 31) != 0, c.star) << c.name;
        // The pixels to the left and above must stay empty. Together with the lit pixel at (680,
        // 31) this fixes the star's top left corner exactly.
        EXPECT_EQ(canvas.pixel(679, 31) + canvas.pixel(680, 30), 0) << c.name;
        // It shows its animation once and goes.
        for (int32_t frame = 0; frame < 4; ++frame) {
            Game::updateSpriteInstances(0);
        }
        EXPECT_EQ(Game::findSpriteInstance(sprite, 16), -1) << c.name;
    }
}

TEST_F(CaseObjectsTest, ObjectsReadyToAdvanceStartTheirScripts) {
    // The high byte of word 1 puts object 4 on flag table 2.
    objectWord(4, 1) = 2 << 8;
    flagWord(2, 2 * 2 + 1) = 31;  // entry 2's script of object 4
    objectWord(4, 0) = 0x208 | 0x40;
    objectWord(6, 0) = 0x210;
    // -256 is 0xFF00, a high byte of -1: object 6 has no flag table and so no script to start, yet
    // its state must still advance.
    objectWord(6, 1) = -256;
    // The first argument says whether the new states are written, the second whether scripts may
    // start. The result tells whether a script was started, not whether a state moved, as the
    // second call shows: it returns false and changes both states.
    EXPECT_TRUE(Game::advanceObjectStates(false, true));
    EXPECT_TRUE(Game::isScriptRunning(1));
    EXPECT_EQ(objectWord(4, 0), 0x248) << "without apply the states stay";
    EXPECT_FALSE(Game::advanceObjectStates(true, true)) << "script 31 runs already, object 6 has none";
    // 0x248 becomes 0x108, so the extra bit 0x40 does not survive the step.
    EXPECT_EQ(objectWord(4, 0), 0x108);
    EXPECT_EQ(objectWord(6, 0), 0x204);

    statics.minigameObject = 3;
    // The minigame's object counts from the first case object, which is 4: number 3 is object 7.
    Game::setMinigameObjectState(true, 5);
    EXPECT_EQ(objectWord(7, 0), 5);
    EXPECT_NE(Game::findEvent(20), -1);
}

// Command 161 moves every object ready to advance on to its next state, and starts none of their
// scripts.
TEST_F(CaseObjectsTest, TheAdvanceCommandMovesTheStatesOnAndStartsNoScript) {
    // Scripts 30 and 31 are loaded again beside the command's own script and last long enough to
    // be caught running if the command started them.
    ScriptTrack waiting;
    waiting.keyframes = {{100, {}}};
    ScriptTrack command;
    command.keyframes = {{0, {scriptCommand(OP_ADVANCE_OBJECT_STATES)}}, {50, {}}};
    load({{30, {waiting}}, {31, {waiting}}, {40, {command}}});
    // Objects 5 and 6 share table 1, whose entries 2 and 3 name a script for each of their steps,
    // so the check below cannot pass merely because there was no script to start.
    objectWord(5, 1) = 1 << 8;
    flagWord(1, 2 * 2 + 1) = 31;
    flagWord(1, 2 * 3 + 1) = 30;
    objectWord(5, 0) = 0x208;
    objectWord(6, 1) = 1 << 8;
    objectWord(6, 0) = 0x210;
    Game::runScript(40);
    // The command sits at time 0 of script 40, so one tick carries it out.
    Game::scriptTick();
    EXPECT_EQ(objectWord(5, 0), 0x108);
    EXPECT_EQ(objectWord(6, 0), 0x204);
    for (int32_t id : {30, 31}) {
        EXPECT_FALSE(Game::isScriptRunning(Game::findScript(id))) << id;
    }
}

// An object ready to advance takes its next state and starts the script its header names for that
// step: entry 2's from bits 0x208, entry 3's from bits 0x210.
TEST_F(CaseObjectsTest, EachAdvanceStepStartsItsOwnHeaderScript) {
    struct Case {
        const char* name;
        int16_t state;
        int32_t next;
        int32_t script;  // -1 none
    };
    const Case cases[] = {
        {"bits 0x208: entry 2's script", 0x208, 0x108, 31},
        {"bits 0x210: entry 3's script", 0x210, 0x204, 30},
        {"bits 0x200 alone: no step", 0x200, 0x200, -1},
    };
    for (const Case& c : cases) {
        // A script still running from the previous case would block this one, and
        // advanceObjectStates would then return false.
        Game::endAllScripts();
        objectWord(5, 1) = 1 << 8;
        flagWord(1, 2 * 2 + 1) = 31;
        flagWord(1, 2 * 3 + 1) = 30;
        objectWord(5, 0) = c.state;
        // The return value stands for a started script, so it is expected to be false for 0x200
        // alone, where neither step bit is present and the state stays.
        EXPECT_EQ(Game::advanceObjectStates(true, true), c.script != -1) << c.name;
        EXPECT_EQ(objectWord(5, 0), c.next) << c.name;
        for (int32_t id : {30, 31}) {
            EXPECT_EQ(Game::isScriptRunning(Game::findScript(id)), id == c.script) << c.name << ": script " << id;
        }
    }
}

// Command 149 writes the object's header: its three scripts (0 meaning none, -1) and its number,
// which keeps a 0.
TEST_F(CaseObjectsTest, TheHeaderCommandWritesScriptsAndNumber) {
    objectWord(5, 1) = 1 << 8;
    objectWord(kCaseObjectCount - 1, 1) = 1 << 8;
    const struct {
        const char* name;
        int32_t table;                  // the object's flag table
        // The order differs from the entries': the number comes second here but lands in entry 4,
        // after the three scripts. {4, 6, 34, 35, 36} is stored as 34, 35, 36, 6.
        std::vector<int16_t> operands;  // object, number, scripts A, B, C
        std::vector<int32_t> entries;   // the values of entries 1..4
    } cases[] = {
        {"an object of the first table", 0, {4, 6, 34, 35, 36}, {34, 35, 36, 6}},
        {"the last object", 1, {kCaseObjectCount - 1, 7, 40, 41, 42}, {40, 41, 42, 7}},
        {"all given", 1, {5, 9, 30, 31, 32}, {30, 31, 32, 9}},
        {"zeros", 1, {5, 0, 0, 0, 0}, {-1, -1, -1, 0}},
        {"one script", 1, {5, 4, 0, 33, 0}, {-1, 33, -1, 4}},
    };
    for (const auto& c : cases) {
        // The command finds the table through the object, so the link is written before the
        // command runs.
        objectWord(c.operands[0], 1) = static_cast<int16_t>(c.table << 8);
        Bytes bytes;
        for (int16_t word : c.operands) {
            // Operands are 16-bit words with the low byte first.
            bytes.push_back(static_cast<uint8_t>(word & 0xFF));
            bytes.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
        }
        bytes.resize(static_cast<std::size_t>(scriptOperandBytes(OP_SET_OBJECT_HEADER)) + 2, 0);
        Game::execScriptCommand(OP_SET_OBJECT_HEADER, byteArrayOf(bytes), 0, 0, 0);
        std::vector<int32_t> entries;
        for (int32_t entry = 1; entry <= 4; ++entry) {
            // The second word of an entry holds its value, so entries 1 to 4 are read from words
            // 3, 5, 7 and 9.
            entries.push_back(flagWord(c.table, 2 * entry + 1));
        }
        EXPECT_EQ(entries, c.entries) << c.name;
    }
    // A table of exactly the header's five entries still takes the number.
    ShortArray* shortTable = newShortArray(10);
    (*statics.references.flagTables)[2] = shortTable;
    // From here on object 6 uses table 2, which is replaced by smaller and smaller ones while the
    // same operand bytes are used again.
    objectWord(6, 1) = 2 << 8;
    Bytes bytes = {6, 0, 8, 0, 30, 0, 31, 0, 32, 0};
    bytes.resize(static_cast<std::size_t>(scriptOperandBytes(OP_SET_OBJECT_HEADER)) + 2, 0);
    Game::execScriptCommand(OP_SET_OBJECT_HEADER, byteArrayOf(bytes), 0, 0, 0);
    EXPECT_EQ((std::vector<int32_t>{flagWord(2, 3), flagWord(2, 5), flagWord(2, 7), flagWord(2, 9)}),
              (std::vector<int32_t>{30, 31, 32, 8}));
    // A shorter table takes the entries it has room for; an object whose table is missing takes none.
    ShortArray* shorter = newShortArray(6);
    (*statics.references.flagTables)[2] = shorter;
    // Six words are three entries, 0 to 2. Scripts 30 and 31 fit in words 3 and 5; script 32 and
    // the number would need words 7 and 9.
    Game::execScriptCommand(OP_SET_OBJECT_HEADER, byteArrayOf(bytes), 0, 0, 0);
    EXPECT_EQ((std::vector<int32_t>{flagWord(2, 3), flagWord(2, 5)}), (std::vector<int32_t>{30, 31}));
    (*statics.references.flagTables)[2] = nullptr;
    Game::execScriptCommand(OP_SET_OBJECT_HEADER, byteArrayOf(bytes), 0, 0, 0);
    // The table number 0x7F lies far beyond the three tables there are. This call and the null
    // table before it have to return without writing.
    objectWord(6, 1) = 0x7F << 8;
    Game::execScriptCommand(OP_SET_OBJECT_HEADER, byteArrayOf(bytes), 0, 0, 0);
    // 33 was put there by the last case of the loop, so a stray write into table 1 would show.
    EXPECT_EQ(flagWord(1, 5), 33) << "the other tables keep their entries";
    // The words past the 70 objects (the case's tail) are no object: 149 on "object 70" writes nothing.
    ShortArray* withTail = newShortArray(kCaseObjectCount * kCaseObjectWords + 36);
    statics.references.caseObjects = withTail;
    (*withTail)[kCaseObjectCount * kCaseObjectWords + 1] = 1 << 8;
    // The tail word set above makes "object 70" look as if it had table 1. Without a bound on the
    // object number, scripts 30 and 31 would overwrite the -1 and 33 expected below.
    Bytes past = {70, 0, 8, 0, 30, 0, 31, 0, 32, 0};
    past.resize(static_cast<std::size_t>(scriptOperandBytes(OP_SET_OBJECT_HEADER)) + 2, 0);
    Game::execScriptCommand(OP_SET_OBJECT_HEADER, byteArrayOf(past), 0, 0, 0);
    EXPECT_EQ((std::vector<int32_t>{flagWord(1, 3), flagWord(1, 5)}), (std::vector<int32_t>{-1, 33}));
}

// The examine panel's list holds the records the player holds, in record order, at most 13; the
// last record of the table counts too.
TEST_F(CaseObjectsTest, TheHeldItemsAreTheHeldRecordsInOrder) {
    // In the longest case 15 records are held and the list stops at 13, so records 13 and 14 are
    // left out and the earliest ones are kept.
    const struct {
        const char* name;
        int32_t records;
        std::vector<int32_t> held;
        std::vector<int32_t> listed;  // record numbers
    } cases[] = {
        {"some held", 5, {0, 2, 4}, {0, 2, 4}},
        {"a state without the held bit", 3, {}, {}},
        {"the last record", 3, {2}, {2}},
        {"more than the list holds", 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        ShortArray* records = newShortArray(c.records * kObjectRecordWords);
        statics.references.objectRecords = records;
        for (int32_t r = 0; r < c.records; ++r) {
            (*records)[r * kObjectRecordWords] = 0x0E;  // states without the held bit
        }
        for (int32_t r : c.held) {
            (*records)[r * kObjectRecordWords] = static_cast<int16_t>(0x0E | OBJECT_HELD);
        }
        Game::rebuildHeldItems();
        std::vector<int32_t> listed;  // each item is its record's first word
        for (int32_t i = 0; i < statics.examineItemCount; ++i) {
            // An item is an offset into the records, not a record number: record 2 appears as 2 *
            // kObjectRecordWords. The expected list is converted the same way.
            listed.push_back((*statics.references.examineItems)[i]);
        }
        std::vector<int32_t> expected;
        for (int32_t r : c.listed) {
            expected.push_back(r * kObjectRecordWords);
        }
        EXPECT_EQ(listed, expected) << c.name;
    }
}

// A change runs every rule that names it, wherever the rule stands in the list.
TEST_F(CaseObjectsTest, AChangeChecksTheWholeRuleList) {
    // Asks for object 8 in state 5, which nothing here sets. As the first rule it neither names
    // the change nor holds, and the search must go on past it.
    const uint32_t otherObject = code(TRIGGER_OBJECT_STATE, 5, 8);
    struct Case {
        const char* name;
        uint32_t named;
        // Kept as a function so that the change happens only after the rules are installed; made
        // any earlier, it would be checked against the rules of the case before.
        std::function<void()> change;
    };
    const Case cases[] = {
        {"an object's state", code(TRIGGER_OBJECT_STATE, 2, 7), [] { Game::setObjectState(7, 2); }},
        {"a flag's level", code(TRIGGER_FLAG_LEVEL, 2, 0x205), [] { Game::raiseCaseFlag(0x205, 2); }},
        {"an actor's state", code(4, 6, 40), [] { Game::setActorState(addActor(40, 0, 0, 0)->index, 6, 40); }},
        {"a bit set again", code(5, 1, 5 << 8 | 3),
         [] {
             // The bit is set beforehand, so the call is no change and reaches the rule through
             // the bit's own code. The next case clears the word first to get a real change.
             objectWord(5, 2) = 1 << 3;
             Game::setObjectBitA(5, 3, 1);
         }},
        // A changed bit checks every rule whose conditions hold.
        {"a bit of field A changed", code(5, 1, 5 << 8 | 4),
         [] {
             objectWord(5, 2) = 0;
             Game::setObjectBitA(5, 4, 1);
         }},
        {"a bit of field B changed", code(6, 1, 5 << 8 | 4),
         [] {
             objectWord(5, 7) = 0;
             Game::setObjectBitB(5, 4, 1);
         }},
    };
    for (const Case& c : cases) {
        Game::endAllScripts();
        setRules({{otherObject, 0, 30}, {c.named, 0, 31}});
        c.change();
        EXPECT_FALSE(Game::isScriptRunning(0)) << c.name;
        EXPECT_TRUE(Game::isScriptRunning(1)) << c.name << ": the second rule";
    }
}


// The kinds of object a count or a collection takes: 0 object 2 alone, 1 objects 67..69, 2 the case
// objects 4..65; any other kind none.
TEST_F(CaseObjectsTest, EachKindCountsAndCollectsItsOwnObjects) {
    // All objects get the same state, so only the kind can decide which are taken. Objects 0, 1, 3
    // and 66 belong to no kind and must not turn up anywhere.
    for (int32_t object = 0; object < kCaseObjectCount; ++object) {
        objectWord(object, 0) = 4;
    }
    statics.objectCountMode = 0;
    auto range = [](int32_t first, int32_t last) {
        std::vector<int32_t> objects;
        for (int32_t object = first; object <= last; ++object) {
            objects.push_back(object);
        }
        return objects;
    };
    const struct {
        int32_t kind;
        std::vector<int32_t> objects;
    } cases[] = {{0, {2}}, {1, range(67, 69)}, {2, range(kFirstCaseObject, kLastCaseObject)}, {3, {}}, {-1, {}}};
    for (const auto& c : cases) {
        // The count and the collection are checked against the same list, so the two cannot drift
        // apart: kind 2 has to give 65 - 4 + 1 = 62 both times.
        EXPECT_EQ(Game::countObjectsOfKind(c.kind, 0, -1), static_cast<int32_t>(c.objects.size())) << "kind " << c.kind;
        // Set back to 0 so that the objects read below come from this kind alone.
        statics.collectedObjectCount = 0;
        Game::collectObjectsOfKind(c.kind, 0, -1);
        std::vector<int32_t> collected;
        for (int32_t i = 0; i < statics.collectedObjectCount; ++i) {
            collected.push_back((*statics.references.collectedObjects)[i]);
        }
        EXPECT_EQ(collected, c.objects) << "kind " << c.kind;
    }
}

// The flag sound (entry 118) with the sound on: a case object's state with bit 4, and a case flag of
// table 1 raised to level 1 (and of another table, unless fast-forwarded), play it once.
class CaseFlagSoundTest : public WithSoundsHeard<CaseObjectsTest> {
protected:
    // Names the sound entry that the sound support makes available to this fixture, the one the
    // test asks about.
    std::vector<int32_t> soundEntries() const override { return {118}; }
};

TEST_F(CaseFlagSoundTest, TheFlagSoundPlaysOnceWhereTheRulesSayIt) {
    const struct {
        const char* name;
        std::function<void()> change;
        bool heard;
    } cases[] = {
        {"an object state with bit 4", [] { Game::setObjectState(5, 4); }, true},
        {"an object state without it", [] { Game::setObjectState(5, 2); }, false},
        {"table 1, level 1", [] { Game::raiseCaseFlag(0x107, 1); }, true},
        {"table 2, level 1", [] { Game::raiseCaseFlag(0x207, 1); }, true},
        {"table 1, level 2", [] { Game::raiseCaseFlag(0x108, 2); }, false},
    };
    for (const auto& c : cases) {
        // Silences what the case before left playing, so that isPlaying answers for this change
        // only.
        SoundServer::stopSound();
        m_clock.advance(1000);
        c.change();
        EXPECT_EQ(SoundServer::isPlaying(118), c.heard) << c.name;
        if (c.heard) {
            // A loop count of 1 is what "once" means. It is looked up through the current sound,
            // so it is read only where a sound is expected.
            EXPECT_EQ((*SoundServer::statics.references.playerLoops)[SoundServer::statics.currentSound], 1) << c.name;
        }
    }
}

}  // namespace
