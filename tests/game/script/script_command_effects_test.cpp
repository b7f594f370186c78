// What the script commands and tracks change in the game: the actor states and the rules they run,
// the cursor, hint word, HUD label and bar buttons, the camera, the end of the case, the animation of
// actor tracks and the camera track's moves, the soft keys of a wait for a closing screen, the
// notifications of raised case flags and of an object given state 1, the case-object queries and
// lists, and the save after a bit of a case object changed.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "device/device_statics.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/screens/popup_menu.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/game/script/script_test_support.h"

namespace {

// Tests that need a scene actor create it under this id with addActor, and their commands carry
// the same number as first operand. Tests about other actors pick ids away from it, such as 60 to
// 63 for the palette command.
constexpr int16_t kActorId = 50;

// A named case of a command that aims at a point, and the point it should reach.
struct PointCase {
    const char* name;
    ScriptCommand command;
    int32_t x;
    int32_t y;
};

// A test reaches a command in one of two ways. runCommand puts it into a loaded script and ticks
// that script, so waits, fast-forward and the script's running state are real. execute hands the
// operand bytes straight to the interpreter, so no script of the test's own is running when the
// result is looked at. The remaining helpers prepare or read the global statics that both ways
// change.
class ScriptEffectsTest : public ScriptTest {
protected:
    // Index of the pack entry that holds the GUI tables. The pack is built one entry longer than
    // this, 54 entries numbered 0 to 53, and the entries before it are empty text packs.
    static constexpr int32_t kGuiEntry = 53;
    // The GUI data: every layer sixteen elements that draw nothing, the message popup as template 0
    // and a softkey table of 24 entries.
    std::vector<std::vector<Bytes>> gameData() const override {
        // The pair of a layer starts with -1 in word 1, which the browser test reads as the
        // layer's left soft key. Sixteen elements per layer are enough for the element numbers 0
        // to 4 used by the cases. The fourteen numbers of the menu template are compared word for
        // word by the test of command 115, so the two lists have to change together.
        GuiTables tables;
        tables.softkeyPairs.assign(kGuiLayerCount, {-1, -1, 0});
        tables.layers.assign(kGuiLayerCount, guiLayerShorts(std::vector<GuiElementDefinition>(16)));
        tables.listSources.assign(kDrawListCount, {});
        tables.menuTemplates = {-1, -1, 0, -1, 0, 0, 0, 200, 100, 400, 400, -1, 0, 0};
        // A table entry is three words, so 24 entries give 72 words. Entry 13 becomes 0x10D, 13,
        // 0. The soft key numbers that the tests set or expect, 0, 3 and 13, all fall inside this
        // table.
        for (int16_t entry = 0; entry < 24; ++entry) {
            tables.softkeyTable.insert(tables.softkeyTable.end(), {static_cast<int16_t>(0x100 + entry), entry, 0});
        }
        std::vector<Bytes> pack(kGuiEntry + 1, buildTextPack({}));
        pack[kGuiEntry] = buildGuiTables(tables);
        return {pack};
    }
    // The base set-up runs first. The data entries are counted before the GUI tables are loaded
    // from them. The output gathered up to that point is taken and dropped, so that a test which
    // later searches the debug output does not find messages of the loading.
    void SetUp() override {
        ScriptTest::SetUp();
        Game::countDataEntries();
        Game::loadGuiTables();
        takeDebugOutput();
    }

    // The names of the game's record store, so that a save can be stored.
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        // The base fills the map first, and the constants pool is assigned afterwards, so this
        // pool is the one that stays if the base already put one under the same name.
        ScriptTest::prepareResources(resources);
        resources["constants.bin"] = buildConstantsPool(recordStoreTestConstants());
    }
    // A fresh save buffer whose sections 0..9 have the sizes given (the rest none).
    static void useSaveBuffer(std::vector<int16_t> sizes) {
        // The sizes arrive by value, so they can be padded to 32 sections here without touching
        // the caller's list. They must be in the statics before loadSaveData runs, because the
        // buffer is laid out from them. In the tests, section 0 is a 31-byte header whose byte n -
        // 1 becomes 1 once section n is written: byte 3 stands for section 4.
        sizes.resize(32, 0);
        statics.references.saveSectionSizes = shortArrayOf(sizes);
        Game::loadSaveData();
    }
    // The byte comes back as the buffer's element type gives it, possibly negative. A caller that
    // joins two bytes into a word therefore masks both with 0xFF first, as the end-of-case test
    // does for the game flags.
    static int32_t saveByte(int32_t at) { return (*statics.references.saveBuffer)[at]; }
    // What a new start sees: the buffer gone and no store open.
    static void restartStore() {
        // The stored record itself is not touched here. With the buffer gone, the next
        // loadSaveData has to take its bytes from the store, so what saveByte returns afterwards
        // is what was really stored and not what was left in memory.
        statics.references.saveBuffer = nullptr;
        deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
    }
    // Runs one command outside any script, on its keyframe's tick.
    static void execute(int16_t opcode, const std::vector<int16_t>& words) {
        // Operands are 16-bit words with the low byte first, so 0x0456 becomes the bytes 56 04.
        Bytes bytes;
        for (int16_t word : words) {
            bytes.push_back(static_cast<uint8_t>(word & 0xFF));
            bytes.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
        }
        // The buffer is brought to the opcode's operand size plus two bytes. Words that a caller
        // leaves out are read as zero, which is why the end of the case can be run with an empty
        // list. A list longer than that size would be cut off here, so a caller must not pass more
        // words than the opcode takes.
        bytes.resize(static_cast<std::size_t>(scriptOperandBytes(opcode)) + 2, 0);
        Game::execScriptCommand(opcode, byteArrayOf(bytes), 0, 0, 0);
    }
    // Runs one command on its keyframe's tick, in a script that goes on for a while afterwards.
    static void runCommand(const ScriptCommand& command, bool fastForward = false) {
        // The empty keyframe at 50 lies 125 ticks ahead (50 * 30 / 12), so script 40 is still
        // running when this returns. A wait that the command started is therefore still there to
        // be looked at, and callers use endAllScripts when the next step needs a quiet start.
        ScriptTrack track;
        track.keyframes = {{0, {command}}, {50, {}}};
        load({{40, {track}}});
        Game::runScript(40);
        // Fast-forward is switched on after the script has started and off again after one tick.
        // It therefore covers the command's own tick and does not leak into the next command or
        // the checks.
        statics.scriptFastForward = fastForward ? 1 : 0;
        Game::scriptTick();
        statics.scriptFastForward = 0;
    }
    // A layer is one flat array of shorts with GuiElement::SIZE words per element, so element 4
    // starts at 4 * SIZE and its type lies TYPE words further on. The element must exist in the
    // layer, as nothing here checks the range.
    static int32_t elementType(int32_t layer, int32_t element) {
        return (*static_cast<ShortArray*>((*statics.references.guiLayers)[layer]))[element * GuiElement::SIZE +
                                                                                       GuiElement::TYPE];
    }
    static int32_t elementFlags(int32_t layer, int32_t element) {
        return (*static_cast<ShortArray*>((*statics.references.guiLayers)[layer]))[element * GuiElement::SIZE +
                                                                                       GuiElement::FLAGS];
    }
    // The records of open popups lie one after another, and menuDepth counts them, so the top one
    // starts at (menuDepth - 1) * SIZE. With no popup open the index would be negative. The
    // callers that expect a popup therefore assert the top state before they read a field.
    static int32_t topRecord(int32_t field) {
        return (*statics.references.menuStack)[(statics.menuDepth - 1) * MenuTemplate::SIZE + field];
    }
    // Trigger actor 0 of the slot, selectable, and one rule per condition list.
    static void setRules(const std::vector<std::vector<uint32_t>>& rules) {
        // Every new array or object is stored in the statics or in its parent array before the
        // next allocation is made, so nothing fresh is held by a local pointer alone. Keep that
        // order when adding to the set-up.
        ObjectArray* slots = newObjectArray(0, 4);
        statics.references.kind8Actors = slots;
        ObjectArray* actors = newObjectArray(0, 1);
        (*slots)[0] = actors;
        CActor* actor = newObject<CActor>();
        (*actors)[0] = actor;
        CActor::_init_(actor);
        CActor::allocParams(actor, 9);
        setRecordWord(actor, ActorWord::state, ACTOR_SELECTABLE);
        ObjectArray* list = newObjectArray(0, static_cast<int32_t>(rules.size()));
        statics.references.actorTriggers = list;
        // The rule is built in its own statement, and the trigger array is then fetched from the
        // statics for the store, so no pointer to the array is kept across the allocation.
        for (std::size_t r = 0; r < rules.size(); ++r) {
            IntArray* rule = intArrayOf(rules[r]);
            (*statics.references.actorTriggers)[static_cast<int32_t>(r)] = rule;
        }
    }
};

// The view for the tooltip cases: 800 x 320 at (16, 64), centred on scene point (500, 200).
void showTooltipInView() {
    // With these numbers a scene point (x, y) lands at (x + 400 - 500 + 16, y + 160 - 200 + 64),
    // half the view being 400 x 160. The cases' point (30, 40) thus has to appear at (-54, 64).
    // The tooltip's words start at -1 and its shown flag at 0, so the expected text and flag can
    // only come from the command.
    statics.viewX = 16;
    statics.viewY = 64;
    statics.viewWidth = 800;
    statics.viewHeight = 320;
    statics.viewCentreX = 500;
    statics.viewCentreY = 200;
    for (int32_t i = 0; i < 3; ++i) {
        (*statics.references.tooltip)[i] = -1;
    }
    statics.tooltipShown = 0;
}

// The game in this mode with case flag `flag` (6..11) of table 0 the highest raised, the options on.
void caseScoreAt(int32_t mode, int32_t flag) {
    (*statics.references.statistics)[STAT_GAME_MODE] = static_cast<int16_t>(mode);
    ObjectArray* tables = newObjectArray(0, 1);
    statics.references.flagTables = tables;
    // The table has 24 words, two per entry, so it covers entries 0 to 11. The level is the first
    // word of an entry: raising flag 9 writes word 18. The other levels stay 0, as a new array is
    // zeroed, which makes the given flag the highest one raised.
    ShortArray* table = newShortArray(24);
    (*statics.references.flagTables)[0] = table;
    (*table)[2 * flag] = 1;
    statics.gameFlags = 0xE;
}

// The caption bars' labels: none, and the top one's and the bottom one's as one number.
void clearCaptions() {
    (*statics.references.highlightBarLabels)[0] = -1;
    (*statics.references.highlightBarLabels)[1] = -1;
}
// Adding 1 maps the empty label -1 to 0, so two empty bars give 0. Text 0x321 is 801: in the top
// bar it gives 8020000 and in the bottom bar 802. One comparison thus shows both that the right
// bar got the text and that the other stayed empty, as long as the bottom label stays below 9999.
int32_t captions() {
    return ((*statics.references.highlightBarLabels)[0] + 1) * 10000 + (*statics.references.highlightBarLabels)[1] + 1;
}

// The event queue holding only this event.
void postOnly(int32_t event) {
    // Setting the count to 0 drops whatever earlier commands posted, so a later search or count
    // sees this event and what the command under test did with it. The once bit is part of the
    // stored value, which is why the case of command 158 expects it in queue word 0.
    statics.eventCount = 0;
    Game::postEvent(EVENT_ONCE | event);
}

// One loop drives the whole table: prepare, run the command for one tick, read back one number,
// compare. A case that checks several values packs them into decimal digits of that number, so a
// wrong digit shows which value is off. The statics are not reset between cases, so a case has to
// set whatever its result depends on.
TEST_F(ScriptEffectsTest, CommandsChangeWhatTheyName) {
    CActor* actor = addActor(kActorId, 100, 100, 0);
    // before puts the state in place, usually with values that differ from the expected ones, so
    // that a command which does nothing fails. observe runs after the command's tick but before
    // the script is ended, so it can still see waits and other running effects.
    struct Case {
        const char* name;
        ScriptCommand command;
        std::function<void()> before;
        std::function<int32_t()> observe;
        int32_t expected;
    };
    const Case cases[] = {
        {"103 sets the actor's state", scriptCommand(OP_SET_ACTOR_STATE, {kActorId, 7}), [] {},
         [actor] { return recordWord(actor, ActorWord::state); }, 7},
        {"104 sets the actor's state", scriptCommand(OP_SET_ACTOR_STATE_2, {kActorId, 9}), [] {},
         [actor] { return recordWord(actor, ActorWord::state); }, 9},
        {"157 sets the actor's state", scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {kActorId, 11}), [] {},
         [actor] { return recordWord(actor, ActorWord::state); }, 11},
        {"132 sets the actor's animation mode", scriptCommand(OP_SET_OBJECT_ANIMATION_MODE, {kActorId, 2}), [] {},
         [actor] { return recordWord(actor, ObjectWord::animationMode); }, 2},
        {"116 -1 on the map blocks the cursor", scriptCommand(OP_SET_CURSOR_SHOWN, {-1}),
         [] {
             // Location 1 plays the map here and 9 any other place. The blocked flag is cleared
             // first, so a 1 afterwards comes from the command.
             statics.currentLocation = 1;
             statics.cursorBlocked = 0;
         },
         [] { return statics.cursorBlocked; }, 1},
        {"116 -1 elsewhere leaves the cursor unblocked", scriptCommand(OP_SET_CURSOR_SHOWN, {-1}),
         [] {
             statics.currentLocation = 9;
             statics.cursorBlocked = 0;
         },
         [] { return statics.cursorBlocked; }, 0},
        {"116 0 unblocks the cursor", scriptCommand(OP_SET_CURSOR_SHOWN, {0}), [] { statics.cursorBlocked = 1; },
         [] { return statics.cursorBlocked; }, 0},
        {"116 -1 hides the cursor", scriptCommand(OP_SET_CURSOR_SHOWN, {-1}),
         [] { statics.hintWord &= ~HINT_CURSOR_HIDDEN; }, [] { return statics.hintWord & HINT_CURSOR_HIDDEN; },
         HINT_CURSOR_HIDDEN},
        {"116 0 shows it again", scriptCommand(OP_SET_CURSOR_SHOWN, {0}),
         [] {
             statics.cursorBlocked = 1;
             statics.hintWord |= HINT_CURSOR_HIDDEN;
         },
         [] { return statics.hintWord & HINT_CURSOR_HIDDEN; }, 0},
        {"116 with another value leaves the cursor", scriptCommand(OP_SET_CURSOR_SHOWN, {1}),
         [] { statics.hintWord |= HINT_CURSOR_HIDDEN; }, [] { return statics.hintWord & HINT_CURSOR_HIDDEN; },
         HINT_CURSOR_HIDDEN},
        {"117 keeps the hint word's top bits and takes the rest", scriptCommand(OP_SET_HINT_WORD, {0x0456}),
         [] { statics.hintWord = 0x5123; }, [] { return statics.hintWord; }, 0x5456},
        {"117 remembers the previous hint word", scriptCommand(OP_SET_HINT_WORD, {0x0456}),
         [] { statics.hintWord = 0x5123; }, [] { return statics.previousHintWord; }, 0x5123},
        {"118 shows the HUD label as plain text", scriptCommand(OP_SET_HUD_LABEL, {0x345}),
         [] { Game::setElementType(12, 4, GUI_TYPE_TYPEWRITER); },
         [] {
             // The preparation turns the element into a typewriter text. The label is returned
             // only if the element carries the new text and is back to plain text; otherwise the
             // result is -1, which cannot equal 0x345.
             return Game::getElementParam(12, 4) == 0x345 && elementType(12, 4) == GUI_TYPE_TEXT ? statics.hudLabel : -1;
         },
         0x345},
        {"120 animates the right bar button", scriptCommand(OP_ANIMATE_RIGHT_BAR_BUTTON), [] {},
         [] { return elementFlags(10, 3) & 0x8000; }, 0x8000},
        {"121 animates the left bar button", scriptCommand(OP_ANIMATE_LEFT_BAR_BUTTON), [] {},
         [] { return elementFlags(10, 4) & 0x8000; }, 0x8000},
        {"125 clears option 4 and forgets the hint", scriptCommand(OP_END_EXAMINE_HINT),
         [] {
             // 0xE has the bits 2, 4 and 8. Taking away 4 leaves 0xA, and the forgotten hint is
             // -1, so the expected number is 10 * 100 - 1 = 999.
             statics.gameFlags = 0xE;
             statics.examineHintInstance = 3;
         },
         [] { return statics.gameFlags * 100 + statics.examineHintInstance; }, 0xA * 100 - 1},
        // The tooltip's point is a scene point: it lands where the view shows that point.
        {"156 places the tooltip across", scriptCommand(OP_SHOW_TOOLTIP, {30, 40, 0x222}), showTooltipInView,
         [] { return (*statics.references.tooltip)[0]; }, 30 + 400 - 500 + 16},
        {"156 places the tooltip down", scriptCommand(OP_SHOW_TOOLTIP, {30, 40, 0x222}), showTooltipInView,
         [] { return (*statics.references.tooltip)[1]; }, 40 + 160 - 200 + 64},
        {"156 gives the tooltip its text", scriptCommand(OP_SHOW_TOOLTIP, {30, 40, 0x222}), showTooltipInView,
         [] { return (*statics.references.tooltip)[2] * 10 + statics.tooltipShown; }, 0x222 * 10 + 1},
        // A new shake, flash or jitter takes back the end a previous one posted, so that a script
        // waiting for its end waits for the new one.
        {"131 takes back a posted shake end", scriptCommand(OP_START_SHAKE, {4}),
         [] { postOnly(EVENT_SHAKE_ENDED); }, [] { return Game::findEvent(EVENT_SHAKE_ENDED); }, -1},
        {"109 takes back a posted flash end", scriptCommand(OP_START_FLASH, {4, 2}),
         [] { postOnly(EVENT_FLASH_ENDED); }, [] { return Game::findEvent(EVENT_FLASH_ENDED); }, -1},
        {"139 takes back a posted jitter end", scriptCommand(OP_START_JITTER, {4, 3}),
         [] { postOnly(EVENT_JITTER_ENDED); }, [] { return Game::findEvent(EVENT_JITTER_ENDED); }, -1},
        {"109 starts the flash on its first tick", scriptCommand(OP_START_FLASH, {4, 2}), [] { statics.flashTick = 7; },
         [] { return statics.flashTick; }, 0},
        {"131 starts the shake on its first tick", scriptCommand(OP_START_SHAKE, {4}), [] { statics.shakeTick = 7; },
         [] { return statics.shakeTick; }, 0},
        // Their durations are in script units of 12 per 30 ticks.
        {"131 shakes for its duration", scriptCommand(OP_START_SHAKE, {6}), [] {}, [] { return statics.shakeDuration; },
         15},
        // A cut-scene hides the cursor and the bar, puts its own hint up (keeping the hint word's
        // flag bits) and remembers the one before.
        {"128 begins a cut-scene: the hint", scriptCommand(OP_BEGIN_CUT_SCENE), [] { statics.hintWord = 0x5123; },
         [] { return statics.hintWord; }, 0x5121},
        {"128 begins a cut-scene: the hint before", scriptCommand(OP_BEGIN_CUT_SCENE),
         [] {
             // The word before the cut-scene differs from the one in the case above, and the
             // remembered word is set to -1, so 0x5124 can only be there if this run of the
             // command stored it.
             statics.hintWord = 0x5124;
             statics.previousHintWord = -1;
         },
         [] { return statics.previousHintWord; }, 0x5124},
        {"128 begins a cut-scene: cursor, bar, selection and glide", scriptCommand(OP_BEGIN_CUT_SCENE),
         [] {
             statics.cursorOff = 0;
             statics.hudBarShown = 1;
             statics.selectedActor = 4;
             statics.glideSpeedX = statics.glideSpeedY = 3;
         },
         [] {
             // After the command the cursor is off (10000), the bar hidden (0) and the selection
             // -1, which the added 1 turns into 0. The two glide speeds were 3 each and now add up
             // to 20, so the sum is 10020. Only the sum of the speeds is checked here.
             return statics.cursorOff * 10000 + statics.hudBarShown * 1000 + (statics.selectedActor + 1) * 100 +
                    statics.glideSpeedX + statics.glideSpeedY;
         },
         10000 + 20},
        {"147 shows the topics: phase 0, the interview's layer redrawn and no other", scriptCommand(OP_SHOW_INTERROGATION_TOPICS),
         [] {
             // The redraw modes are cleared for all layers first, because the count of other
             // layers waiting for a redraw is meaningful only from zero. Phase 0, no other layer
             // and the interview's layer on full redraw give 0 * 1000 + 0 * 10 + 1 = 1.
             statics.interrogationPhase = 4;
             for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
                 (*statics.references.guiRedrawMode)[layer] = 0;
             }
         },
         [] {
             int32_t others = 0;
             for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
                 others += layer != GUI_LAYER_INTERROGATION && (*statics.references.guiRedrawMode)[layer] != 0 ? 1 : 0;
             }
             return statics.interrogationPhase * 1000 + others * 10 +
                    ((*statics.references.guiRedrawMode)[GUI_LAYER_INTERROGATION] == GUI_REDRAW_FULL ? 1 : 0);
         },
         1},
        {"148 idles the interview: the question list hides, the rest stays", scriptCommand(OP_IDLE_INTERROGATION),
         [] {
             // Both elements are made visible first, so the result separates a command that hides
             // the list from one that hides the layer. Phase 4, element 0 hidden and element 1
             // still shown read as 401.
             Game::showElement(GUI_LAYER_INTERROGATION, 0);
             Game::showElement(GUI_LAYER_INTERROGATION, 1);
             statics.interrogationPhase = 2;
         },
         [] {
             return statics.interrogationPhase * 100 + Game::isElementVisible(GUI_LAYER_INTERROGATION, 0) * 10 +
                    Game::isElementVisible(GUI_LAYER_INTERROGATION, 1);
         },
         401},
        // The list is the interview layer's own element 0: a first layer of one element has no say.
        {"148 hides the question list whatever the first layer holds", scriptCommand(OP_IDLE_INTERROGATION),
         [] {
             // Layer 0 is cut to the length of one element in place, while its storage keeps all
             // sixteen. If the command looked up the list in the first layer instead of the
             // interview's, this changed length would affect it.
             Game::showElement(GUI_LAYER_INTERROGATION, 0);
             static_cast<ShortArray*>((*statics.references.guiLayers)[0])->length = GuiElement::SIZE;
         },
         [] {
             // The full length goes back before anything is read, since the cases that follow use
             // the same layers. This is valid because the array was allocated with sixteen
             // elements.
             static_cast<ShortArray*>((*statics.references.guiLayers)[0])->length = 16 * GuiElement::SIZE;
             return Game::isElementVisible(GUI_LAYER_INTERROGATION, 0) ? 1 : 0;
         },
         0},
        {"148 hides the question list's four arrows, not the page's", scriptCommand(OP_IDLE_INTERROGATION),
         [] {
             // The eight instance slots are all made visible first. The first four, 10 to 13,
             // belong to the page's arrows and the last four, 14 to 17, to the question list's.
             statics.references.pageArrowInstances = shortArrayOf({10, 11, 12, 13, 14, 15, 16, 17});
             for (int32_t slot = 10; slot <= 17; ++slot) {
                 Game::setSpriteInstanceVisible(slot, true);
             }
         },
         [] {
             int32_t shown = 0;
             for (int32_t slot = 10; slot <= 17; ++slot) {
                 // Each slot adds one decimal digit, slot 10 leftmost, so 11110000 reads as slots
                 // 10 to 13 shown and 14 to 17 hidden.
                 shown = shown * 10 + (Game::isSpriteInstanceVisible(slot) ? 1 : 0);
             }
             return shown;
         },
         11110000},
        {"101 sets the last location's state", scriptCommand(OP_SET_LOCATION_STATE, {static_cast<int16_t>(kLocationCount - 1), 2}),
         [] { statics.references.locationTable = newShortArray(kLocationCount * kLocationRecordSize); },
         [] { return (*statics.references.locationTable)[(kLocationCount - 1) * kLocationRecordSize]; }, 2},
        // The score in mode 1 late in the case takes the expected-item option away; not earlier.
        {"151 late in a mode-1 case", scriptCommand(OP_SHOW_CASE_SCORE), [] { caseScoreAt(1, 9); },
         [] { return statics.gameFlags & GAME_FLAG_EXPECTED_ITEM; }, 0},
        {"151 early in a mode-1 case", scriptCommand(OP_SHOW_CASE_SCORE), [] { caseScoreAt(1, 8); },
         [] { return statics.gameFlags & GAME_FLAG_EXPECTED_ITEM; }, GAME_FLAG_EXPECTED_ITEM},
        {"151 late in a mode-0 case", scriptCommand(OP_SHOW_CASE_SCORE), [] { caseScoreAt(0, 9); },
         [] { return statics.gameFlags & GAME_FLAG_EXPECTED_ITEM; }, GAME_FLAG_EXPECTED_ITEM},
        {"150 highlights a question", scriptCommand(OP_SET_QUESTION_HIGHLIGHT, {2, 1}),
         [] {
             for (int32_t i = 0; i < 3; ++i) {
                 (*statics.references.questionBlink)[i] = 0;
             }
         },
         [] {
             // The three questions become the digits of one number, so highlighting question 2
             // alone must give 001. A highlight put on the wrong question would show as 10 or 100.
             return (*statics.references.questionBlink)[0] * 100 + (*statics.references.questionBlink)[1] * 10 +
                    (*statics.references.questionBlink)[2];
         },
         1},
        {"150 highlights the first question", scriptCommand(OP_SET_QUESTION_HIGHLIGHT, {0, 1}),
         [] {
             for (int32_t i = 0; i < 3; ++i) {
                 (*statics.references.questionBlink)[i] = 0;
             }
         },
         [] { return (*statics.references.questionBlink)[0] * 1; }, 1},
        {"150 takes a highlight off", scriptCommand(OP_SET_QUESTION_HIGHLIGHT, {1, 0}),
         [] { (*statics.references.questionBlink)[1] = 1; }, [] { return (*statics.references.questionBlink)[1]; }, 0},
        {"150 with a value other than 1 takes it off", scriptCommand(OP_SET_QUESTION_HIGHLIGHT, {1, 2}),
         [] { (*statics.references.questionBlink)[1] = 1; }, [] { return (*statics.references.questionBlink)[1]; }, 0},
        {"105 sets the named object record's state", scriptCommand(OP_SET_OBJECT_RECORD, {1, 3}),
         [] { statics.references.objectRecords = newShortArray(3 * 6); },
         [] {
             // The table has three records of six words with the state in word 0, so the states
             // lie at words 0, 6 and 12. State 3 for record 1 gives 0 * 100 + 3 * 10 + 0 = 30,
             // which also proves that the neighbouring records were left alone.
             return (*statics.references.objectRecords)[0] * 100 + (*statics.references.objectRecords)[6] * 10 +
                    (*statics.references.objectRecords)[12];
         },
         30},
        {"111 closes the caption bars", scriptCommand(OP_CLOSE_CAPTION_BARS, {1}), [] { statics.captionBarsShown = 1; },
         [] { return statics.captionBarsShown; }, 0},
        {"111 closes them over its duration", scriptCommand(OP_CLOSE_CAPTION_BARS, {4}), [] {},
         [] { return (*statics.references.transitions)[0]; }, 10},
        // Command 127 puts a caption in the top (mode 0) or bottom (mode 1) bar; mode 3 does nothing.
        {"127 labels the top bar", scriptCommand(OP_CAPTION_OR_DIALOG, {0x321, 0}), clearCaptions, captions,
         (0x321 + 1) * 10000},
        {"127 labels the bottom bar", scriptCommand(OP_CAPTION_OR_DIALOG, {0x321, 1}), clearCaptions, captions,
         0x321 + 1},
        {"127 mode 3 labels nothing and opens nothing", scriptCommand(OP_CAPTION_OR_DIALOG, {0x321, 3}), clearCaptions,
         [] { return captions() * 10 + (Game::topStateId() == STATE_DIALOG_BOX ? 1 : 0); }, 0},
        // The end of a cut-scene gives the cursor, the bar and the hint back and redraws the HUD.
        {"129 ends a cut-scene", scriptCommand(OP_END_CUT_SCENE),
         [] {
             // The state is set up as a running cut-scene: cursor off, bar hidden, caption bars up
             // and slow glide speeds. cursorOff must be 1, because the command takes it as the
             // sign that a cut-scene is running and otherwise does nothing.
             statics.cursorOff = 1;
             statics.hudBarShown = 0;
             statics.glideSpeedX = statics.glideSpeedY = 3;
             statics.hintWord = 0x5121;
             statics.previousHintWord = 0x0456;
             statics.captionBarsShown = 1;
             (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] = 0;
             (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] = 0;
         },
         [] {
             // The expected 10111011 reads from the left as cursor on (0), bar shown (1), caption
             // bars closed (0), glide speed 11 across and 10 down, and both the overlay and the
             // bar layer marked for a full redraw (11).
             return statics.cursorOff * 100000000 + statics.hudBarShown * 10000000 + statics.captionBarsShown * 1000000 +
                    statics.glideSpeedX * 10000 + statics.glideSpeedY * 100 +
                    ((*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] & GUI_REDRAW_FULL ? 10 : 0) +
                    ((*statics.references.guiRedrawMode)[GUI_LAYER_BAR] & GUI_REDRAW_FULL ? 1 : 0);
         },
         10000000 + 11 * 10000 + 10 * 100 + 11},
        // ... and closes the caption bars in the next frame.
        {"129 closes the caption bars at once", scriptCommand(OP_END_CUT_SCENE),
         [] {
             // The bars are opened with a duration of 0 and one update is run, so they are fully
             // open before the command. Otherwise a height of 0 afterwards would prove nothing.
             Game::showCaptionBars(1, 92, 0);
             Game::updateTransitions();
             statics.cursorOff = 1;
         },
         [] {
             // One update stands for the next frame. Words 4 and 10 are the same word of the two
             // bars, six words apart, and both have to be 0 after that single update.
             Game::updateTransitions();
             IntArray* bars = statics.references.highlightBars;
             return (*bars)[4] * 1000 + (*bars)[10];
         },
         0},
        {"129 gives the hint before the cut-scene back", scriptCommand(OP_END_CUT_SCENE),
         [] {
             statics.cursorOff = 1;
             statics.hintWord = 0x5121;
             statics.previousHintWord = 0x0456;
         },
         [] { return statics.hintWord; }, 0x5456},
        {"129 outside a cut-scene changes nothing", scriptCommand(OP_END_CUT_SCENE),
         [] {
             // cursorOff is 0, so no cut-scene is running. The bar stays hidden, the caption bars
             // stay up and both speeds stay 3: 0 * 1000 + 1 * 100 + 3 * 10 + 3 = 133.
             statics.cursorOff = 0;
             statics.hudBarShown = 0;
             statics.glideSpeedX = statics.glideSpeedY = 3;
             statics.captionBarsShown = 1;
         },
         [] { return statics.hudBarShown * 1000 + statics.captionBarsShown * 100 + statics.glideSpeedX * 10 + statics.glideSpeedY; },
         133},
        {"158 asks the tool view to close, once", scriptCommand(OP_CLOSE_TOOL_VIEW),
         [] { postOnly(EVENT_CLOSE_TOOL_VIEW); },
         [] { return statics.eventCount * 1000 + (*statics.references.eventQueue)[0]; },
         1000 + (EVENT_ONCE | EVENT_CLOSE_TOOL_VIEW)},
        {"140 stops the jitter", scriptCommand(OP_STOP_JITTER),
         [] {
             statics.eventCount = 0;
             statics.jitterTick = 5;
             statics.jitterX = 3;
             statics.jitterY = 2;
             statics.jitterAmplitude = 4;
         },
         [] {
             // A stopped jitter has tick -1, no offset in either direction and amplitude 1, and
             // its end event is posted: -10000 + 0 + 0 + 10 + 1 = -9989. The queue was emptied
             // beforehand, so the event found is the one from this stop.
             return statics.jitterTick * 10000 + statics.jitterX * 1000 + statics.jitterY * 100 +
                    statics.jitterAmplitude * 10 + (Game::findEvent(EVENT_JITTER_ENDED) != -1 ? 1 : 0);
         },
         -10000 + 10 + 1},
        {"134 holds a cut-scene's scripts", scriptCommand(OP_GLIDE_CAMERA, {88, 102}),
         [] {
             // The two cases of command 134 differ in cursorOff alone. In a cut-scene the glide
             // holds the scripts, outside one it does not, and clearing scriptWaiting first keeps
             // a hold from an earlier case out of the result.
             statics.cursorOff = 1;
             statics.scriptWaiting = 0;
         },
         [] { return statics.scriptWaiting; }, 1},
        {"134 outside a cut-scene lets them run", scriptCommand(OP_GLIDE_CAMERA, {88, 102}),
         [] {
             statics.cursorOff = 0;
             statics.scriptWaiting = 0;
         },
         [] { return statics.scriptWaiting; }, 0},
    };
    for (const Case& c : cases) {
        c.before();
        runCommand(c.command);
        EXPECT_EQ(c.observe(), c.expected) << c.name;
        // Script 40 would go on for many ticks, so it is ended before the next case loads its own.
        // cursorOff is cleared as well, since several commands act differently while a cut-scene
        // is on and this flag would otherwise carry over.
        Game::endAllScripts();
        statics.cursorOff = 0;
    }
}

// Command 109 flashes the view white for its period and leaves it clear for its period, over its
// duration, both in script units of 12 per 30 ticks (4 and 2: 10 ticks, a period of 5); the tick after
// the duration says the flash has ended.
TEST_F(ScriptEffectsTest, TheFlashCommandFlashesTheViewForItsDurationAtItsPeriod) {
    // runCommand ticks the script once, which starts the flash but draws nothing. The drawing is
    // done by updateFlash in the loop below, so its first call shows tick 0.
    runCommand(scriptCommand(OP_START_FLASH, {4, 2}));
    Canvas canvas(16, 16);
    statics.references.currentGraphics = canvas.g;
    Game::setViewport(4, 4, 8, 8);
    std::string white;
    // Eleven calls cover ticks 0 to 10: five white, five clear and white again on tick 10, which
    // still belongs to the flash. The canvas is cleared before each call, so a white pixel was
    // painted by that call and is not a leftover. Pixel (8, 8) lies inside the 8 x 8 viewport that
    // starts at (4, 4).
    for (int32_t tick = 0; tick <= 10; ++tick) {
        canvas.clear();
        Game::updateFlash();
        white += canvas.pixel(8, 8) == kWhite565 ? 'W' : '.';
    }
    EXPECT_EQ(white, "WWWWW.....W");
    EXPECT_EQ(Game::findEvent(EVENT_FLASH_ENDED), -1) << "still flashing on its last tick";
    canvas.clear();
    // This is the twelfth call, the first past the duration. It draws nothing and posts the end
    // event, which a script waiting for the flash needs in order to go on.
    Game::updateFlash();
    EXPECT_EQ(canvas.pixel(8, 8), 0) << "over";
    EXPECT_GE(Game::findEvent(EVENT_FLASH_ENDED), 0) << "over";
    Game::endAllScripts();
}

// Commands 116 and 117 update the scene's input at once: a cut-scene held until its camera arrived
// goes on as soon as either runs.
TEST_F(ScriptEffectsTest, TheCursorAndHintCommandsUpdateTheSceneAtOnce) {
    const struct {
        const char* name;
        int16_t opcode;
        std::vector<int16_t> words;
    } cases[] = {{"116", OP_SET_CURSOR_SHOWN, {1}}, {"117", OP_SET_HINT_WORD, {0}}};
    for (const auto& c : cases) {
        // This is the state of a held cut-scene whose camera has arrived: scripts waiting, no wait
        // kind (-1), and the camera exactly on its target. The release depends on all of it, so a
        // camera away from its target would not show the effect.
        statics.cursorOff = 1;
        statics.scriptWaiting = 1;
        statics.scriptWaitKind = -1;
        statics.hintWord = 0;
        statics.cameraX = statics.cameraTargetX = 400;
        statics.cameraY = statics.cameraTargetY = 200;
        // The command runs without a script and without any tick after it. The hold can therefore
        // only have been released by the command itself.
        execute(c.opcode, c.words);
        EXPECT_EQ(statics.scriptWaiting, 0) << c.name;
    }
    statics.cursorOff = 0;
}

// Command 127 in mode 2 opens the dialog box on its text, with its flags, speaker and animation, and
// the script waits for it to close.
TEST_F(ScriptEffectsTest, TheDialogCommandOpensTheBoxAndWaitsForIt) {
    const int32_t level = statics.stateLevel;
    // The operands are text 0x321, mode 2, flags 5, speaker 7 and animation 9. The mode selects
    // the box and is not among the parameters read back below, and the width 750 found there is
    // not an operand of the command.
    runCommand(scriptCommand(OP_CAPTION_OR_DIALOG, {0x321, 2, 5, 7, 9}));
    ASSERT_EQ(statics.stateLevel, level + 1);
    EXPECT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    const DialogBoxParams box = states::readDialogBoxParams(statics.stateLevel);
    EXPECT_EQ((std::vector<int32_t>{box.text, box.flags, box.speaker, box.width, box.animation}),
              (std::vector<int32_t>{0x321, 5, 7, 750, 9}));
    EXPECT_EQ(statics.scriptWaitKind, WAIT_SCREEN_CLOSED);
    EXPECT_EQ(statics.scriptWaiting, 1);
    // The box is popped and the waiting script ended, since nothing else in this test would close
    // the box and release the script.
    Game::popState();
    Game::endAllScripts();
}

// Command 150 sets one question's highlight; once none is left the question list's four arrows and
// element 1 of the screen's layer go away, while a highlight left anywhere keeps them. The layer may
// be as short as two elements.
TEST_F(ScriptEffectsTest, TheLastQuestionHighlightTakenOffHidesTheListArrows) {
    struct Case {
        const char* name;
        std::vector<int8_t> before;
        int16_t index;
        int16_t value;
        std::vector<int8_t> after;
    };
    const Case cases[] = {
        {"one put on", {0, 0, 0}, 1, 1, {0, 1, 0}},
        {"the only one taken off", {0, 1, 0}, 1, 0, {0, 0, 0}},
        {"the first taken off, the last still on", {1, 0, 1}, 0, 0, {0, 0, 1}},
        {"the last taken off, the first still on", {1, 0, 1}, 2, 0, {1, 0, 0}},
        {"a value other than 1 takes the last one off", {0, 0, 1}, 2, 2, {0, 0, 0}},
    };
    // The first four slots, 10 to 13, are the page's arrows, and 14 to 17 the question list's. The
    // current screen's layer is set to the interview's, because element 1 is hidden in the layer
    // of the screen on top.
    statics.references.pageArrowInstances = shortArrayOf({10, 11, 12, 13, 14, 15, 16, 17});
    (*statics.references.stateLayer)[statics.stateLevel] = GUI_LAYER_INTERROGATION;
    // The second round replaces the layer by one of two elements, so element 1 is its last. A
    // command that reached for a higher element would leave the array. The long round must come
    // first, as the short layer is not put back.
    for (const int32_t elements : {16, 2}) {
        if (elements != 16) {
            ShortArray* shortLayer = newShortArray(elements * GuiElement::SIZE);
            (*statics.references.guiLayers)[GUI_LAYER_INTERROGATION] = shortLayer;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(elements) + " elements");
            for (int32_t i = 0; i < 3; ++i) {
                (*statics.references.questionBlink)[i] = c.before[i];
            }
            for (int32_t slot = 10; slot <= 17; ++slot) {
                Game::setSpriteInstanceVisible(slot, true);
            }
            Game::showElement(GUI_LAYER_INTERROGATION, 1);
            // 7 is neither of the two values the command may leave, so a 0 or 1 afterwards shows
            // that it was written. The changed mark starts at 0 for the same reason and has to be
            // 1 even when other highlights remain.
            statics.questionHighlighted = 7;
            statics.questionHighlightsChanged = 0;
            runCommand(scriptCommand(OP_SET_QUESTION_HIGHLIGHT, {c.index, c.value}));
            std::vector<int8_t> after;
            // any is worked out from the highlights actually left and then decides what must be
            // visible. With {1, 0, 1} and question 0 taken off, {0, 0, 1} remains, so all eight
            // arrows and element 1 stay. With {0, 1, 0} and question 1 taken off nothing remains,
            // and slots 14 to 17 and element 1 disappear.
            bool any = false;
            for (int32_t i = 0; i < 3; ++i) {
                after.push_back(static_cast<int8_t>((*statics.references.questionBlink)[i]));
                any = any || after.back() != 0;
            }
            EXPECT_EQ(after, c.after) << c.name;
            EXPECT_EQ(statics.questionHighlighted, any ? 1 : 0) << c.name;
            EXPECT_EQ(statics.questionHighlightsChanged, 1) << c.name;
            for (int32_t slot = 10; slot <= 17; ++slot) {
                EXPECT_EQ(Game::isSpriteInstanceVisible(slot), slot < 14 || any) << c.name << ": arrow " << slot;
            }
            EXPECT_EQ(Game::isElementVisible(GUI_LAYER_INTERROGATION, 1), any) << c.name << ": the layer's element 1";
            Game::endAllScripts();
        }
    }
}

// Command 125 ends the examine hint's picture (not drawn, released at its next tick, no longer held)
// and forgets it, whichever slot of the pool it has.
TEST_F(ScriptEffectsTest, EndingTheExamineHintEndsItsPicture) {
    // Slot 0 is among the tried ones because it is a valid slot and must not be taken for no hint,
    // which is -1.
    for (const int16_t hint : {0, 5, 63}) {
        // All slots start held and visible, so an instance ended by mistake is caught in whatever
        // slot it lies. In the hint's slot the held bit has to go and the ending bit to come,
        // while the visible bit itself remains set.
        for (int32_t slot = 0; slot < kSpriteInstanceSlots; ++slot) {
            (*statics.references.spriteInstanceFlags)[slot] = INSTANCE_HELD | INSTANCE_VISIBLE;
        }
        statics.examineHintInstance = hint;
        runCommand(scriptCommand(OP_END_EXAMINE_HINT));
        for (int32_t slot = 0; slot < kSpriteInstanceSlots; ++slot) {
            EXPECT_EQ((*statics.references.spriteInstanceFlags)[slot] & (INSTANCE_HELD | INSTANCE_ENDING | INSTANCE_VISIBLE),
                      slot == hint ? INSTANCE_ENDING | INSTANCE_VISIBLE : INSTANCE_HELD | INSTANCE_VISIBLE)
                << "hint " << hint << ", slot " << slot;
        }
        EXPECT_EQ(statics.examineHintInstance, -1) << hint;
        Game::endAllScripts();
    }
}

// The scene limits are wide enough that neither point is moved to stay inside. For command 134, 88
// and 102 are half of 176 and 204, and they come out as (400, 240), half of 800 x 480: 88 * 800 /
// 176 = 400 and 102 * 480 / 204 = 240.
TEST_F(ScriptEffectsTest, ACameraCommandAimsTheCameraInsideTheScene) {
    statics.scrollLeft = 0;
    statics.scrollRight = 1600;
    statics.viewY = 64;
    statics.viewHeight = 324;
    const PointCase cases[] = {
        {"133 aims at the point", scriptCommand(OP_SET_CAMERA, {500, 200}), 500, 200},
        {"134 scales the point from the map's 176 x 204", scriptCommand(OP_GLIDE_CAMERA, {88, 102}), 400, 240},
    };
    for (const PointCase& c : cases) {
        statics.cursorWidth = 0;
        statics.cursorHeight = 0;
        runCommand(c.command);
        EXPECT_EQ(statics.cameraTargetX, c.x) << c.name;
        EXPECT_EQ(statics.cameraTargetY, c.y) << c.name;
        Game::endAllScripts();
    }
    // 133 also keeps the view for the screen that comes back to it: the scene's (1), or with a focus
    // layer open the focus view's (2).
    auto target = [](int32_t snapshot) {
        // A snapshot keeps its camera target in one int, x in the high 16 bits and y in the low
        // ones. (500, 200) is therefore stored as 500 * 65536 + 200 = 32768200, and -1 means that
        // nothing was kept.
        return (*static_cast<IntArray*>((*statics.references.viewSnapshots)[snapshot]))[SNAPSHOT_TARGET];
    };
    for (const int32_t focusLayer : {-1, 3}) {
        // Without clearing, the scene's snapshot from the first round would still hold the target
        // in the second round, where only the focus view's may hold it.
        Game::clearViewSnapshots();
        statics.focusLayer = focusLayer;
        runCommand(scriptCommand(OP_SET_CAMERA, {500, 200}));
        const int32_t kept = focusLayer == -1 ? 1 : 2;
        for (int32_t snapshot = 0; snapshot < 3; ++snapshot) {
            EXPECT_EQ(target(snapshot), snapshot == kept ? (500 << 16 | 200) : -1)
                << "focus layer " << focusLayer << ", snapshot " << snapshot;
        }
        Game::endAllScripts();
    }
    statics.focusLayer = -1;
}

TEST_F(ScriptEffectsTest, ActorStatesSetBy103And104RunTheRulesAnd157DoesNot) {
    CActor* actor = addActor(kActorId, 100, 100, 0);
    // The rule is three words: the packed condition that actor kActorId has state 6, a 0, and the
    // script to start, 31. That script has nothing but a keyframe far ahead, so it is still
    // running after the command, and a running script is the sign that the rule was applied.
    setRules({{static_cast<uint32_t>(Game::packTriggerCode(4, 6, kActorId)), 0, 31}});
    ScriptTrack idle;
    idle.keyframes = {{100, {}}};
    load({{31, {idle}}});
    for (const int16_t opcode : {OP_SET_ACTOR_STATE, OP_SET_ACTOR_STATE_2, OP_SET_ACTOR_STATE_QUIETLY}) {
        SCOPED_TRACE(opcode);
        // The state goes back to 0 in each round so that 6 is a real change. The command is run
        // with execute because a script of its own would make the check for a running script true
        // in all three rounds.
        setRecordWord(actor, ActorWord::state, 0);
        execute(opcode, {kActorId, 6});
        EXPECT_EQ(recordWord(actor, ActorWord::state), 6);
        EXPECT_EQ(Game::isAnyScriptRunning(), opcode != OP_SET_ACTOR_STATE_QUIETLY) << "the rule on the actor's state";
        Game::endAllScripts();
    }
}

TEST_F(ScriptEffectsTest, ActorTracksSetTheAnimationOnTheirKeyframesTick) {
    CActor* actor = addActor(kActorId, 100, 100);
    for (const int16_t opcode : {OP_ACTOR_ANIMATION_22, OP_ACTOR_ANIMATION_32, OP_ACTOR_ANIMATION_42}) {
        SCOPED_TRACE(opcode);
        setRecordWord(actor, ActorWord::animation, 0);
        // A track of type 2 belongs to the actor named in actorId, so its commands carry just the
        // animation number as a single byte. The second keyframe at 4 falls on tick 10, because 4
        // * 30 / 12 = 10.
        ScriptTrack track;
        track.type = 2;
        track.actorId = kActorId;
        track.keyframes = {{0, {ScriptCommand{opcode, Bytes{5}}}}, {4, {ScriptCommand{opcode, Bytes{9}}}}};
        load({{40, {track}}});
        Game::runScript(40);
        Game::scriptTick();
        EXPECT_EQ(recordWord(actor, ActorWord::animation), 5) << "the first keyframe";
        // The call before this loop was tick 0, and the loop runs ticks 1 to 9. The next call is
        // tick 10, so the two checks around it pin the change to that very tick.
        for (int32_t tick = 1; tick < 10; ++tick) {
            Game::scriptTick();
        }
        EXPECT_EQ(recordWord(actor, ActorWord::animation), 5) << "before tick 10";
        Game::scriptTick();
        EXPECT_EQ(recordWord(actor, ActorWord::animation), 9) << "on tick 10";
    }
}

// An actor track's commands inside a skipped block (152 .. 153, skipped with the option off) do
// nothing; the one after the block runs.
TEST_F(ScriptEffectsTest, ASkippedBlockLeavesTheActorsAnimation) {
    CActor* actor = addActor(kActorId, 100, 100);
    (*actor->params)[5] = 0;
    // With no option set, the block that opens at command 152 is skipped. Were the option on, the
    // hint inside the block would be set as well and the checks below would fail.
    Game::statics.gameFlags = 0;
    ScriptTrack track;
    track.type = 2;
    track.actorId = kActorId;
    // A skipped command is stepped over with its operands, so the command after the block runs.
    track.keyframes = {{0,
                        {scriptCommand(OP_BEGIN_FIRST_RUN_BLOCK), ScriptCommand{OP_ACTOR_ANIMATION_22, Bytes{5}},
                         scriptCommand(OP_SET_HINT_WORD, {0x0456}), scriptCommand(OP_END_FIRST_RUN_BLOCK),
                         scriptCommand(OP_SET_HINT_WORD, {0x0789})}},
                       {4, {ScriptCommand{OP_ACTOR_ANIMATION_42, Bytes{9}}}},
                       {50, {}}};
    load({{40, {track}}});
    statics.hintWord = 0x5000;
    Game::runScript(40);
    Game::scriptTick();
    EXPECT_EQ((*actor->params)[5], 0) << "skipped";
    EXPECT_EQ(statics.hintWord, 0x5789) << "the command in the block skipped, the one after it run";
    // The remembered word tells the two possible histories apart. Had the skipped 0x0456 been
    // applied, the later command would have remembered 0x5456 instead of 0x5000, although the
    // final hint word would be the same 0x5789.
    EXPECT_EQ(statics.previousHintWord, 0x5000);
    for (int32_t tick = 1; tick <= 10; ++tick) {
        Game::scriptTick();
    }
    EXPECT_EQ((*actor->params)[5], 9) << "after the block, on tick 10";
}

// A cut-scene skipped while its camera glides (command 134 holds the scripts without a wait kind):
// the rest of it runs under the skip, so its flag is raised and the cut-scene ends; the skip does not
// run out of ticks.
TEST_F(ScriptEffectsTest, SkippingACutSceneAtACameraGlideRunsItsRest) {
    // One table of eight entries is enough for the flag that the second keyframe raises: table 0,
    // entry 3, level 1.
    makeCaseTables(1, 8);
    ScriptTrack track;
    track.keyframes = {{0,
                        {scriptCommand(OP_BEGIN_CUT_SCENE), scriptCommand(OP_SHOW_CAPTION_BARS, {1, 0}),
                         scriptCommand(OP_GLIDE_CAMERA, {150, 100})}},
                       {20, {scriptCommand(OP_RAISE_CASE_FLAG, {0, 3, 1}), scriptCommand(OP_END_CUT_SCENE)}}};
    load({{40, {track}}});
    statics.cursorOff = 0;
    Game::runScript(40);
    // The keyframe at 20 falls on tick 50, so five ticks run the opening commands and leave the
    // rest to the skip. The glide holds the script before that keyframe in any case, which the two
    // assertions below confirm before the skip is tried.
    for (int32_t tick = 0; tick < 5; ++tick) {
        Game::scriptTick();
    }
    ASSERT_EQ(statics.cursorOff, 1);
    ASSERT_EQ(statics.scriptWaiting, 1) << "held by the glide";
    // The output is emptied right before the skip, so the search at the end of the test covers
    // only what the skip wrote.
    takeDebugOutput();
    // The action returns after the rest of the cut-scene has run, as no tick follows before the
    // checks. The flag, the shown bar and the closed captions must therefore all come from the
    // second keyframe run inside the skip.
    Game::doAction(ACTION_SKIP_CUT_SCENE, 0);
    EXPECT_FALSE(Game::isAnyScriptRunning());
    EXPECT_EQ(Game::getFlagLevel(3), 1) << "the cut-scene's flag";
    EXPECT_EQ(statics.cursorOff, 0) << "the cut-scene ended";
    EXPECT_EQ(statics.hudBarShown, 1);
    EXPECT_EQ(statics.captionBarsShown, 0);
    EXPECT_EQ(statics.scriptWaiting, 0);
    EXPECT_EQ(takeDebugOutput().find("fast-forward stopped"), std::string::npos);
}

TEST_F(ScriptEffectsTest, CameraTracksMoveTheViewCentre) {
    // The view is 800 x 324, so its middle is (400, 162). Command 11 with (100, 50) gives (500,
    // 212). With -1 it takes the camera's own (600, 200) and still adds the middle, giving (1000,
    // 362). The last case is limited to half a view from the edges: 1600 - 400 = 1200 across and
    // 162 down.
    const PointCase cases[] = {
        {"11 counts from the view's middle", scriptCommand(OP_CAMERA_SCROLL_TO, {100, 50}), 500, 212},
        {"12 takes the point as it is", scriptCommand(OP_CAMERA_CENTRE_ON, {700, 250}), 700, 250},
        {"-1 keeps the camera's own value", scriptCommand(OP_CAMERA_CENTRE_ON, {-1, 300}), 600, 300},
        {"11 with -1 adds the middle to the camera's value", scriptCommand(OP_CAMERA_SCROLL_TO, {-1, -1}), 1000, 362},
        {"held inside the scene", scriptCommand(OP_CAMERA_CENTRE_ON, {5000, -40}), 1200, 162},
    };
    for (const PointCase& c : cases) {
        statics.scrollLeft = 0;
        statics.scrollRight = 1600;
        statics.viewWidth = 800;
        statics.viewHeight = 324;
        statics.sceneHeight = 800;
        // The centre is set again for every case after the limits and view size are in place. The
        // cases with -1 start from it, and without this they would start from wherever the case
        // before left the camera.
        Game::setViewCentre(600, 200);
        // Type 1 marks a camera track. The empty keyframe at 50 keeps the script alive past the
        // one tick that is run.
        ScriptTrack track;
        track.type = 1;
        track.keyframes = {{0, {c.command}}, {50, {}}};
        load({{40, {track}}});
        Game::runScript(40);
        Game::scriptTick();
        EXPECT_EQ(statics.viewCentreX, c.x) << c.name;
        EXPECT_EQ(statics.viewCentreY, c.y) << c.name;
        Game::endAllScripts();
    }
}

TEST_F(ScriptEffectsTest, AWaitForAClosingScreenOffersItsLeftSoftkeyUntilTheScreenCloses) {
    ScriptTrack track;
    track.keyframes = {{10, {}}};
    load({{40, {track}}});
    Game::runScript(40);
    // The checks below show the order of the arguments: 3 is the right key and 0 the left one. The
    // wait replaces the left key by entry 13 for as long as it lasts and then puts 0 back, while
    // the right key is not touched.
    Game::setSoftkeys(3, 0);
    // The queue has to be empty before the wait starts. A closing event left from earlier would
    // satisfy the first check at once, and the state during the wait could not be observed.
    statics.eventCount = 0;
    Game::setScriptWait(1, 0);
    Game::checkScriptWait(1, 0);
    EXPECT_EQ(statics.leftSoftkey, 13) << "while no screen has closed";
    EXPECT_EQ(statics.rightSoftkey, 3);
    EXPECT_EQ(statics.scriptWaiting, 1);
    // This event stands for a screen having closed. The wait is not ended by posting it but by the
    // next check, which finds it in the queue.
    Game::postEvent(17);
    Game::checkScriptWait(1, 0);
    EXPECT_EQ(statics.leftSoftkey, 0) << "once it has";
    EXPECT_EQ(statics.rightSoftkey, 3);
    EXPECT_EQ(statics.scriptWaiting, 0);
}

// The flag id holds the table in its high byte and the entry in its low byte, so 0x107 is table 1,
// entry 7. The title depends on the table and the level together, and level 2 of table 2 has none.
// The level itself has to be stored in all cases, whether or not a popup opens.
TEST_F(ScriptEffectsTest, RaisedCaseFlagsNotifyByTableAndLevel) {
    makeCaseTables(3, 10);
    struct Case {
        const char* name;
        int32_t id;
        int32_t level;
        bool fastForward;
        int32_t title;  // -1: no notification
        int32_t animation;
    };
    const Case cases[] = {
        {"table 1, level 1", 0x107, 1, false, 0x2805, 16},
        {"table 2, level 1", 0x207, 1, false, 0x2803, 19},
        {"table 1, level 2", 0x108, 2, false, 0x2808, 16},
        {"table 2, level 2", 0x208, 2, false, -1, 0},
        {"a header entry", 0x105, 1, false, -1, 0},
        {"table 0", 0x007, 1, false, -1, 0},
        {"table 1 under fast-forward", 0x109, 1, true, -1, 0},
        {"table 2 under fast-forward", 0x209, 1, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry's value word is the notification's text.
        auto* table = static_cast<ShortArray*>((*statics.references.flagTables)[c.id >> 8]);
        (*table)[2 * (c.id & 0xFF) + 1] = static_cast<int16_t>(0x600 + c.id);
        const int32_t level = statics.stateLevel;
        statics.scriptFastForward = c.fastForward ? 1 : 0;
        // Fast-forward is set just around this call, so the popup checks and the next case run at
        // normal speed. For 0x107 the text was put into word 2 * 7 + 1 = 15 of table 1 as 0x600 +
        // 0x107 = 0x707, and this is what the popup's body must show.
        Game::raiseCaseFlag(c.id, c.level);
        statics.scriptFastForward = 0;
        EXPECT_EQ(Game::getFlagLevel(c.id), c.level);
        if (c.title == -1) {
            EXPECT_EQ(statics.stateLevel, level) << "no notification";
            continue;
        }
        ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
        EXPECT_EQ(topRecord(MenuTemplate::title), c.title);
        EXPECT_EQ(topRecord(MenuTemplate::body), 0x600 + c.id);
        EXPECT_EQ(topRecord(MenuTemplate::iconSprite), 133);
        EXPECT_EQ(topRecord(MenuTemplate::iconAnim), c.animation);
        // The popup is closed so that the next case finds the level it started from. Cases without
        // a notification compare against that level.
        Game::popState();
    }
}

// A case flag raised past the header updates the HUD's flag counter (the flags of the case's stage
// that are set, and those at level 2), under fast-forward too; a header entry or table 0 does not.
TEST_F(ScriptEffectsTest, RaisedCaseFlagsUpdateTheFlagCounter) {
    makeCaseTables(3, 12);
    ObjectArray* lists = newObjectArray(0, 6);
    statics.references.stageFlagLists = lists;
    // The list has the flags that the stage counts. It includes the header entry 0x105, so the
    // case for that entry shows that raising it does not refresh the counter even though the stage
    // names it.
    ShortArray* stage1 = shortArrayOf({0x107, 0x207, 0x108, 0x209, 0x105});
    (*statics.references.stageFlagLists)[1] = stage1;  // the stage of a case without progress
    const struct {
        const char* name;
        int32_t id, level;
        bool fastForward;
        int32_t set, atTwo;  // -5: not updated
    } cases[] = {
        {"table 1, level 1", 0x107, 1, false, 1, 0},
        {"table 2, level 1, under fast-forward", 0x207, 1, true, 2, 0},
        {"table 1, level 2", 0x108, 2, false, 3, 1},
        {"table 2, level 2", 0x209, 2, false, -5, -5},
        {"the last header entry", 0x105, 1, false, -5, -5},
        {"table 0", 0x009, 1, false, -5, -5},
    };
    for (const auto& c : cases) {
        // Both counters start at -5, which no count can give, so a counter that was not refreshed
        // is told apart from one that was refreshed to 0.
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_FLAGS_SET, -5);
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_FLAGS_AT_TWO, -5);
        statics.scriptFastForward = c.fastForward ? 1 : 0;
        Game::raiseCaseFlag(c.id, c.level);
        statics.scriptFastForward = 0;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_FLAGS_SET), c.set) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_FLAGS_AT_TWO), c.atTwo) << c.name;
        // The popups of the cases at normal speed are removed here. A case that opened none simply
        // does not enter the loop.
        while (Game::topStateId() == STATE_POPUP_MENU) {
            Game::popState();
        }
    }
}

// A script that gives an object state 1 (command 105) announces the object, with its name; giving it
// the state it already has announces nothing.
TEST_F(ScriptEffectsTest, AnObjectGivenStateOneIsAnnouncedOnce) {
    constexpr int16_t kObjectName = 0x0612;
    std::vector<int16_t> records(2 * 6, 0);
    records[6 + 1] = kObjectName;  // record 1's name
    Game::statics.references.objectRecords = shortArrayOf(records);
    const int32_t level = Game::statics.stateLevel;
    runCommand(scriptCommand(OP_SET_OBJECT_RECORD, {1, 1}));
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    EXPECT_EQ(topRecord(MenuTemplate::title), 0x2807);
    EXPECT_EQ(topRecord(MenuTemplate::body), kObjectName);
    Game::popState();
    // The second run finds the state already at 1. The level is compared with the one taken before
    // the first popup, which has been closed in between, so an equal level means that no new popup
    // opened.
    runCommand(scriptCommand(OP_SET_OBJECT_RECORD, {1, 1}));
    EXPECT_EQ(Game::statics.stateLevel, level) << "the same state again: no notification";
    EXPECT_EQ((*Game::statics.references.objectRecords)[6] & 0xFF, 1);
    // The held items follow: record 1 held, then given back.
    ASSERT_EQ(Game::statics.examineItemCount, 1);
    // The list of held items names an object by the place of its record and not by its number:
    // record 1 starts at word 1 * 6 = 6.
    EXPECT_EQ((*Game::statics.references.examineItems)[0], 6);
    runCommand(scriptCommand(OP_SET_OBJECT_RECORD, {1, 0}));
    EXPECT_EQ(Game::statics.examineItemCount, 0);
    EXPECT_EQ(Game::statics.stateLevel, level) << "given back: no notification";
    // Another state, or state 1 under fast-forward, is not announced either.
    runCommand(scriptCommand(OP_SET_OBJECT_RECORD, {1, 2}));
    EXPECT_EQ(Game::statics.stateLevel, level) << "state 2";
    // The state is 2 at this point, so this is a real change to 1 and would be announced at normal
    // speed. The check after it confirms that the state was stored although nothing opened.
    runCommand(scriptCommand(OP_SET_OBJECT_RECORD, {1, 1}), true);
    EXPECT_EQ(Game::statics.stateLevel, level) << "fast-forward";
    EXPECT_EQ((*Game::statics.references.objectRecords)[6] & 0xFF, 1);
}

TEST_F(ScriptEffectsTest, CaseObjectQueries) {
    makeCaseTables(8, 12);
    // The lambda returns a reference into the flat table, so it serves for both reading and
    // writing. It looks up the array in the statics on each call and keeps no pointer of its own.
    auto object = [](int32_t o, int32_t word) -> int16_t& {
        return (*statics.references.caseObjects)[o * kCaseObjectWords + word];
    };
    auto flags = [](int32_t t) { return static_cast<ShortArray*>((*statics.references.flagTables)[t]); };
    // Objects 4..7: 4 met (4), 5 known (8) with field A's word 2 = 1, 6 in state 0x402 (category 3),
    // 7 in state 0x404 (category 3, number 9).
    object(4, 0) = 4;
    object(5, 0) = 8;
    object(5, 2) = 1;
    object(6, 0) = 0x402;
    object(7, 0) = 0x404;
    // An entry of a flag table is a level word and a value word, so the value of entry e is word 2
    // * e + 1. For an object's table, entry 6 holds its category, entry 4 its number and entry 0
    // its name.
    for (int32_t o : {6, 7}) {
        (*flags(o))[2 * 6 + 1] = 3;
    }
    (*flags(7))[2 * 4 + 1] = 9;
    (*flags(5))[2 * 0 + 1] = 0x555;
    // Table 1: entries 7..11 at levels 1, 0, 2, 1 and 1 (in the low byte); entry 3 at level 1 is a
    // header, not counted.
    for (const auto& [entry, level] : std::vector<std::pair<int32_t, int16_t>>{{3, 1}, {7, 1}, {9, 2}, {10, 1},
                                                                              {11, 0x301}}) {
        (*flags(1))[2 * entry] = level;
    }
    struct Case {
        const char* name;
        std::function<int32_t()> query;
        int32_t expected;
    };
    // Traced over objects 4 to 7, the states 4, 8, 0x402 and 0x404 leave three objects met or
    // known: 4, 5 and 7, since 0x402 has neither bit. The mask 0x404 fits object 7 alone. In table
    // 1, entries 7, 10 and 11 are at level 1, the last because 0x301 has the low byte 1, so three
    // flags are set.
    const Case cases[] = {
        {"objects met or known", [] { return Game::countObjects(0, -1, 4, 8); }, 3},
        {"only the counted ones in the count mode",
         [] {
             statics.objectCountMode = 1;
             const int32_t n = Game::countObjects(0, -1, 4, 8);
             statics.objectCountMode = 0;
             return n;
         },
         1},
        {"a mask needs all its bits", [] { return Game::countObjects(0x404, -1, 4, 8); }, 1},
        {"a value needs entry 4", [] { return Game::countObjects(0x400, 9, 4, 8); }, 1},
        {"a range past the table counts nothing", [] { return Game::countObjects(0, -1, 4, 71); }, 0},
        {"an empty range counts nothing", [] { return Game::countObjects(0, -1, 7, 7); }, 0},
        {"collected records",
         [] {
             // The mask 0x400 fits objects 6 and 7, so the number packs a count of 2 and the two
             // records in ascending order: 200 + 60 + 7 = 267.
             Game::collectObjects(0x400, -1, 4, 8);
             const IntArray* found = statics.references.collectedObjects;
             return statics.collectedObjectCount * 100 + (*found)[0] * 10 + (*found)[1];
         },
         267},
        {"a count forgets the collected records",
         [] {
             Game::collectObjects(0x400, -1, 4, 8);
             Game::countObjects(0, -1, 4, 8);
             return statics.collectedObjectCount;
         },
         0},
        {"flags set from entry 7 on", [] { return Game::countFlagsSet(1); }, 3},
        {"a flag of level 1 is set", [] { return Game::isFlagSet(1, 10) ? 1 : 0; }, 1},
        {"a flag of level 2 is not", [] { return Game::isFlagSet(1, 9) ? 1 : 0; }, 0},
        {"the level is the low byte", [] { return Game::isFlagSet(1, 11) ? 1 : 0; }, 1},
        {"the object's name", [] { return Game::getObjectNameText(5); }, 0x555},
        {"no name without a flag table", [] { return Game::getObjectNameText(60); }, -1},
        {"category objects to question (value 1)",
         [] {
             statics.browserValue = 1;
             return Game::countCategoryObjects(3);
         },
         1},
        {"category objects to compare (value 2)",
         [] {
             statics.browserValue = 2;
             return Game::countCategoryObjects(3);
         },
         1},
        {"category objects for any other value",
         [] {
             statics.browserValue = 3;
             return Game::countCategoryObjects(3);
         },
         0},
        {"the last case object in the category counts too",
         [object] {
             // The high byte of word 1 names the flag table an object uses, so 6 << 8 lends it
             // object 6's table and with it category 3. Together with object 6 this makes two
             // objects in state 0x402. Afterwards the state goes back to 0 and the word to -256,
             // whose high byte is -1.
             object(kLastCaseObject, 0) = 0x402;
             object(kLastCaseObject, 1) = 6 << 8;  // object 6's table: category 3
             statics.browserValue = 2;
             const int32_t n = Game::countCategoryObjects(3);
             object(kLastCaseObject, 0) = 0;
             object(kLastCaseObject, 1) = -256;
             return n;
         },
         2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.query(), c.expected) << c.name;
    }
}

// The kinds of case object the counts and collections walk: 0 record 2 alone, 1 records 67..69, 2
// the case objects 4..65; any other kind none.
TEST_F(ScriptEffectsTest, EachKindOfCaseObjectIsItsRangeOfRecords) {
    makeCaseTables(8, 12);
    for (int32_t o = 0; o < kCaseObjectCount; ++o) {
        (*statics.references.caseObjects)[o * kCaseObjectWords] = 4;  // every one met
    }
    struct Case {
        int32_t kind;
        int32_t count;
        int32_t first;
        int32_t last;
    };
    // The ranges include both ends: 67 to 69 are three records and 4 to 65 are 62. The kinds 3 and
    // -1 lie just outside the known ones on either side, and their -1 entries say that there is no
    // first or last record.
    const Case cases[] = {{0, 1, 2, 2}, {1, 3, 67, 69}, {2, 62, 4, 65}, {3, 0, -1, -1}, {-1, 0, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Game::countObjectsOfKind(c.kind, 0, -1), c.count) << "kind " << c.kind;
        // The results of the round before are dropped, so the count and the records below come
        // from this collection. For an unknown kind no array may exist afterwards, which is why
        // the elements are read only when the count is above 0.
        statics.references.collectedObjects = nullptr;
        statics.collectedObjectCount = 0;
        Game::collectObjectsOfKind(c.kind, 0, -1);
        const int32_t n = statics.collectedObjectCount;
        EXPECT_EQ(n, c.count) << "kind " << c.kind;
        IntArray* found = statics.references.collectedObjects;
        EXPECT_EQ(n > 0 ? (*found)[0] : -1, c.first) << "kind " << c.kind;
        EXPECT_EQ(n > 0 ? (*found)[n - 1] : -1, c.last) << "kind " << c.kind;
    }
}

// Command 154 sets an object's or the room's palette word; only the room's also recolours the scene's
// tileset and draws every tile again, and only once the scene has its tile cache.
TEST_F(ScriptEffectsTest, APaletteCommandRecoloursTheTilesOnlyForTheRoom) {
    // The smallest sprite that can show a palette change: one solid 2 x 2 module drawn by one
    // frame, with two palettes that differ in the colour at index 1. The test reads the number of
    // the current palette and not any pixels.
    SpriteDefinition definition;
    definition.modules = {solidModule(2, 2, 1)};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    definition.palettes = {{0, 0xFF0000}, {0, 0x00FF00}};
    statics.references.sceneTileset = newObjectArray(0, 4);
    Sprite* tileset = spriteOf(definition);
    (*statics.references.sceneTileset)[0] = tileset;
    CActor* object = addActor(60, 0, 0);
    object->kind = ACTOR_OBJECT;
    CActor* room = addActor(61, 0, 0);
    room->kind = ACTOR_BACKGROUND;
    // A hotspot holds a word where the palette would be (its width), and a room whose record stops
    // short of its palette word has none: the command leaves both alone.
    CActor* hotspot = addActor(62, 0, 0);
    hotspot->kind = ACTOR_HOTSPOT;
    CActor* shortRoom = addActor(63, 0, 0);
    shortRoom->kind = ACTOR_BACKGROUND;
    // The record is made exactly as long as the index of the palette word, so the last valid word
    // is the one before it and writing the palette would go one past the end.
    shortRoom->extraParams = newShortArray(world::wordIndex(BackgroundWord::palette));
    Canvas cache(8, 8);
    const struct {
        const char* name;
        int16_t id;
        bool tileCache;
        bool recoloured;
    } cases[] = {{"an object", 60, true, false},
                 {"the room", 61, true, true},
                 {"the room before its tiles", 61, false, false},
                 {"a hotspot", 62, true, false},
                 {"a room without a palette word", 63, true, false}};
    for (const auto& c : cases) {
        // All three words and the tileset's palette return to 0 before each case, because the
        // command sets 1 and a leftover 1 would pass for a new one. The tileset is fetched again
        // from its array here and after the command rather than kept in the local pointer.
        setRecordWord(object, ObjectWord::palette, 0);
        setRecordWord(room, BackgroundWord::palette, 0);
        setRecordWord(hotspot, HotspotWord::width, 0);
        tileset = static_cast<Sprite*>((*statics.references.sceneTileset)[0]);
        Sprite::setCurrentPalette(tileset, 0);
        statics.references.tileCache = c.tileCache ? cache.image : nullptr;
        // 5 is a marker for a column already drawn. Any other value after the command means that
        // the tile cache's progress was reset and the tiles will be drawn afresh.
        statics.lastTileColumn = 5;
        runCommand(scriptCommand(OP_SET_PALETTE, {c.id, 1}));
        // Ids 60 and 61 have a palette word that must become 1. This includes the room without a
        // tile cache, where the word is stored although nothing is recoloured. The other two ids
        // have no such word to read.
        if (c.id <= 61) {
            EXPECT_EQ(c.id == 60 ? recordWord(object, ObjectWord::palette) : recordWord(room, BackgroundWord::palette), 1)
                << c.name;
        }
        EXPECT_EQ(recordWord(hotspot, HotspotWord::width), 0) << c.name;
        tileset = static_cast<Sprite*>((*statics.references.sceneTileset)[0]);
        EXPECT_EQ(Sprite::getCurrentPalette(tileset), c.recoloured ? 1 : 0) << c.name;
        EXPECT_EQ(statics.lastTileColumn != 5, c.recoloured) << c.name << ": every tile drawn again";
        Game::endAllScripts();
    }
    // The cache image belongs to the local canvas, so the static must not go on naming it after
    // the test.
    statics.references.tileCache = nullptr;
}

// Command 106 gives a case object a state and announces the change; an object past the end of a
// short case table is no object: nothing changes and nothing is announced.
TEST_F(ScriptEffectsTest, TheObjectStateCommandAnnouncesOnlyObjectsOfTheTable) {
    makeCaseTables(0, 0);
    // The case table is replaced by one of ten objects, numbered 0 to 9, so object 9 is the last
    // valid one and 10 the first past the end.
    statics.references.caseObjects = newShortArray(10 * kCaseObjectWords);
    const struct {
        const char* name;
        int16_t object;
        bool announced;
    } cases[] = {{"the table's last object", 9, true}, {"one past it", 10, false}, {"further on", 20, false}};
    for (const auto& c : cases) {
        const int32_t level = statics.stateLevel;
        runCommand(scriptCommand(OP_SET_CASE_OBJECT_STATE, {c.object, 0x20}));
        EXPECT_EQ(statics.stateLevel, level + (c.announced ? 1 : 0)) << c.name;
        if (c.announced) {
            EXPECT_EQ(topRecord(MenuTemplate::title), 0x2800) << c.name;
            EXPECT_EQ(Game::getObjectState(c.object), 0x20) << c.name;
            Game::popState();
        }
        Game::endAllScripts();
    }
}

TEST_F(ScriptEffectsTest, ObjectListsNameTheFirstListHoldingAnObject) {
    // Object 9 is in lists 0 and 1 and object 11 in lists 1 and 2. The search returns the lowest
    // list number, 0 and 1. Asking about one list directly still finds 11 in list 2. A list number
    // of -1 or 3 is outside the three lists and gives false.
    ObjectArray* lists = newObjectArray(0, 3);
    statics.references.objectLists = lists;
    (*statics.references.objectLists)[0] = shortArrayOf({8, 9});
    (*statics.references.objectLists)[1] = shortArrayOf({10, 9, 11});
    (*statics.references.objectLists)[2] = shortArrayOf({11});
    EXPECT_EQ(Game::findObjectList(9), 0);
    EXPECT_EQ(Game::findObjectList(11), 1);
    EXPECT_EQ(Game::findObjectList(12), -1);
    EXPECT_TRUE(Game::isInObjectList(11, 2));
    EXPECT_FALSE(Game::isInObjectList(8, 1));
    EXPECT_FALSE(Game::isInObjectList(8, -1));
    EXPECT_FALSE(Game::isInObjectList(8, 3));
}

TEST_F(ScriptEffectsTest, TheEndOfTheCaseClearsTheSaveRecordsTheCaseAndRollsTheCredits) {
    for (const int16_t difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        // The stack is brought down to a single known state, so what the credits push can be found
        // by counting down from the top.
        Game::switchState(STATE_UNHANDLED_9, true);
        statics.references.statistics = newShortArray(17);
        (*statics.references.statistics)[16] = difficulty;
        useSaveBuffer({31, 2, 2, 2, 2});
        Game::writeSaveSection(3);  // the statistics of the case, which the end forgets
        // The end of the case adds bit 1 to the flags and, at difficulty 1, also 0x100. The result
        // is 0x0F for difficulties 0 and 2 and 0x10F for 1.
        statics.gameFlags = 0xE;
        statics.casesSolved[0] = statics.casesSolved[1] = statics.casesSolved[2] = 0;
        statics.scrollerSoftkeys = 0;
        execute(OP_END_CASE, {});
        EXPECT_EQ(statics.gameFlags, 0xE | 1 | (difficulty == 1 ? 0x100 : 0));
        EXPECT_EQ(statics.casesSolved[difficulty], 1);
        EXPECT_EQ(statics.casesSolved[0] + statics.casesSolved[1] + statics.casesSolved[2], 1);
        EXPECT_EQ(statics.scrollerSoftkeys, 1);
        // The stored save holds the flags (1) and section 4; the credits' place (2) is none a saved game
        // goes on from, so arriving there saves no place.
        restartStore();
        Game::loadSaveData();
        // The header bytes belong to sections 1 to 4. Sections 1 and 4 are marked as written, and
        // section 3, which was written before the command, is not marked any more, so the old
        // statistics did not reach the store.
        EXPECT_EQ(std::vector<int32_t>({saveByte(0), saveByte(1), saveByte(2), saveByte(3)}),
                  std::vector<int32_t>({1, 0, 0, 1}));
        const int32_t flagsAt = Game::saveSectionOffset(1);
        // The flags are stored low byte first. Both bytes are masked, because a stored byte can be
        // negative and would otherwise fill the upper bits.
        EXPECT_EQ((saveByte(flagsAt) & 0xFF) | (saveByte(flagsAt + 1) & 0xFF) << 8, statics.gameFlags);
        EXPECT_FALSE(Game::hasSaveData()) << "nothing to continue";
        // The credits: the location view of location 0 under the scroller, loading.
        ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
        ASSERT_GE(statics.stateLevel, 2);
        EXPECT_EQ((*statics.references.stateStack)[statics.stateLevel - 1] & ~kStateActivated, STATE_TEXT_SCROLLER);
        // From the top down the stack holds the loading program, the text scroller and the
        // location view, so the view lies two levels below the top. The activated bit is masked
        // off when comparing, as it may be set on a state that has already run.
        const int32_t viewLevel = statics.stateLevel - 2;
        EXPECT_EQ((*statics.references.stateStack)[viewLevel] & ~kStateActivated, STATE_LOCATION_VIEW);
        EXPECT_EQ(states::readSceneParams(viewLevel).location, 0);
    }
}

// A script's end saves the place it started in (section 2 holds that location while the location's
// sections are written) and stores the save, but not while the tool view runs in its mode 1; the
// game stays where it is.
TEST_F(ScriptEffectsTest, AScriptsEndSavesThePlaceItStartedIn) {
    addActor(7, 0, 0);  // a scene in the slot
    ScriptTrack track;
    // The last keyframe at 2 falls on tick 5, so the loop's limit of ten ticks leaves room for the
    // end and still stops if the script hangs.
    track.keyframes = {{0, {}}, {2, {}}};
    for (const int8_t toolViewMode : {int8_t{0}, int8_t{1}}) {
        SCOPED_TRACE(int{toolViewMode});
        restartStore();
        useSaveBuffer({31, 2, 2, 2, 2});
        // Location 5 is written and stored first, so the stored save has a value that differs from
        // both the starting place 3 and the later place 9. Whichever of the three is read back
        // tells which save took place.
        statics.currentLocation = 5;  // the place stored before
        Game::writeSaveSection(2);
        ASSERT_TRUE(Game::writeSaveData());
        load({{40, {track}}});
        statics.toolViewMode = toolViewMode;
        statics.currentLocation = 3;
        Game::runScript(40);
        statics.currentLocation = 9;  // the script took the game elsewhere
        for (int32_t tick = 0; tick < 10 && Game::isAnyScriptRunning(); ++tick) {
            Game::scriptTick();
        }
        ASSERT_FALSE(Game::isAnyScriptRunning());
        EXPECT_EQ(statics.currentLocation, 9);
        const int32_t at = Game::saveSectionOffset(2);
        // The buffer receives the starting place in both modes. The mode decides only about
        // storing it, so after the restart below the store gives 3 in mode 0 and still the old 5
        // in mode 1.
        EXPECT_EQ(saveByte(at), 3) << "the buffer";
        restartStore();
        Game::loadSaveData();
        EXPECT_EQ(saveByte(at), toolViewMode == 0 ? 3 : 5) << "the stored save";
    }
    statics.toolViewMode = 0;
}

TEST_F(ScriptEffectsTest, ABitChangeRebuildsTheItemListAndSavesOutsideScripts) {
    makeCaseTables(2, 10);
    // Section 8 is the only one besides the header that has a size here, so its header byte,
    // number 7, is the one that shows whether the save took place.
    useSaveBuffer({31, 0, 0, 0, 0, 0, 0, 0, 67 + 134 + 72});
    const int32_t bitsAt = Game::saveSectionOffset(8);
    ScriptTrack idle;
    idle.keyframes = {{100, {}}};
    load({{31, {idle}}});
    struct Case {
        const char* name;
        int32_t phase;
        bool scriptRuns;
        bool fieldB;
        bool rebuilt;
        bool saved;
    };
    const Case cases[] = {
        {"phase 0, no script", 0, false, false, true, true},
        {"phase 4, field B", 4, false, true, true, true},
        {"phase 2 keeps the list", 2, false, false, false, true},
        {"a running script saves at its end instead", 0, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*statics.references.saveBuffer)[7] = 0;  // section 8 not written
        (*statics.references.saveBuffer)[bitsAt + 5] = 'B';
        // List 3 gets one item so that its count is not 0. The rebuild clears the list and finds
        // nothing to add, so a count of 0 afterwards means rebuilt and 1 means left alone.
        Game::resetDrawList(3);
        Game::addListItem(7, 0, 4, 3);
        statics.interrogationPhase = c.phase;
        // Script 31 has only a keyframe far ahead and is not ticked, so it counts as running
        // during the bit change without doing anything itself.
        if (c.scriptRuns) {
            Game::runScript(31);
        }
        (*statics.references.caseObjects)[5 * kCaseObjectWords + 2] = 0;
        c.fieldB ? Game::setObjectBitB(5, 3, 1) : Game::setObjectBitA(5, 3, 1);
        EXPECT_EQ((*statics.references.drawListCount)[3] == 0, c.rebuilt) << "the item list";
        EXPECT_EQ(saveByte(7), c.saved ? 1 : 0) << "section 8's header byte";
        // The compared byte belongs to field A, so the case that sets a bit of field B is left
        // out.
        if (c.saved && !c.fieldB) {
            EXPECT_EQ(saveByte(bitsAt + 5), 8) << "the first word of field A of object 5";
        }
        Game::endAllScripts();
    }
}

// Command 138 sets (value 1) or clears (any other value) one bit of a case object's field A (words
// 2..6) or, with its last operand 1, field B (words 7..11); bit b is bit b & 15 of the field's word b / 16.
TEST_F(ScriptEffectsTest, TheBitCommandWritesTheBitItNames) {
    makeCaseTables(0, 0);
    struct Case {
        const char* name;
        std::vector<int16_t> operands;  // object, bit, value, field
        int16_t before;                 // every word of both fields
        int32_t word;                   // the one word that changes
        int16_t after;
    };
    // Bit 19 is bit 3 of the second word: 2 + 19 / 16 = word 3, value 8. Bit 79 is bit 15 of the
    // fifth word, so word 6 in field A and word 11 in field B, the last bit of 5 * 16. The
    // clearing cases start from all ones, where losing bit 3 gives 0xFFF7.
    const Case cases[] = {
        {"A: bit 0 set", {5, 0, 1, 0}, 0, 2, 0x0001},
        {"A: bit 19 set", {5, 19, 1, 0}, 0, 3, 0x0008},
        {"A: bit 79, the last, set", {5, 79, 1, 0}, 0, 6, static_cast<int16_t>(0x8000)},
        {"A: bit 3 cleared", {5, 3, 0, 0}, -1, 2, static_cast<int16_t>(0xFFF7)},
        {"A: a value other than 1 clears", {5, 3, 2, 0}, -1, 2, static_cast<int16_t>(0xFFF7)},
        {"A: a field other than 1", {5, 17, 1, 2}, 0, 3, 0x0002},
        {"B: bit 0 set", {5, 0, 1, 1}, 0, 7, 0x0001},
        {"B: bit 79 set", {5, 79, 1, 1}, 0, 11, static_cast<int16_t>(0x8000)},
        {"B: bit 16 cleared", {5, 16, 0, 1}, -1, 8, static_cast<int16_t>(0xFFFE)},
        {"the first object", {0, 4, 1, 0}, 0, 2, 0x0010},
        {"the last object", {kCaseObjectCount - 1, 4, 1, 1}, 0, 7, 0x0010},
    };
    for (const Case& c : cases) {
        const int32_t object = c.operands[0];
        for (int32_t word = 2; word < kCaseObjectWords; ++word) {
            (*statics.references.caseObjects)[object * kCaseObjectWords + word] = c.before;
        }
        runCommand(scriptCommand(OP_SET_OBJECT_BIT, c.operands));
        // All words of both fields are compared, so a bit that landed in the other field or in a
        // neighbouring word fails the case even if the right word is correct too.
        for (int32_t word = 2; word < kCaseObjectWords; ++word) {
            EXPECT_EQ((*statics.references.caseObjects)[object * kCaseObjectWords + word],
                      word == c.word ? c.after : c.before)
                << c.name << ": word " << word;
        }
        Game::endAllScripts();
    }
}

// A location's new state goes into the save: its states and its second words (sections 5 and 6), and
// nothing else; the same state again writes nothing.
TEST_F(ScriptEffectsTest, ALocationsNewStateIsSavedWithItsRecords) {
    std::vector<int16_t> sizes(10, 0);
    sizes[0] = 31;
    sizes[5] = kLocationCount;
    sizes[6] = kLocationCount;
    sizes[7] = 3;
    useSaveBuffer(sizes);
    statics.references.locationTable = newShortArray(kLocationCount * kLocationRecordSize);
    statics.references.objectRecords = newShortArray(3 * kObjectRecordWords);
    (*statics.references.locationTable)[3 * kLocationRecordSize + 1] = 9;
    (*statics.references.objectRecords)[kObjectRecordWords] = 4;  // not saved by a location's change
    const auto headers = [] { return std::vector<int32_t>{saveByte(4), saveByte(5), saveByte(6)}; };
    // The byte of section 7 is read before any change, and the same value is expected at the end.
    // Together with the header byte this shows that the object records were not written along.
    const int32_t unwritten = saveByte(Game::saveSectionOffset(7) + 1);
    // Both commands run under fast-forward, so the opening of location 3 shows no popup. The table
    // is zeroed, so state 0 is the state the location already has, while 2 is a change. After it,
    // byte 3 of section 5 holds the state and byte 3 of section 6 the second word, 9.
    runCommand(scriptCommand(OP_SET_LOCATION_STATE, {3, 0}), true);
    EXPECT_EQ(headers(), (std::vector<int32_t>{0, 0, 0})) << "the same state";
    runCommand(scriptCommand(OP_SET_LOCATION_STATE, {3, 2}), true);
    EXPECT_EQ(headers(), (std::vector<int32_t>{1, 1, 0})) << "sections 5 and 6 written, 7 not";
    EXPECT_EQ(saveByte(Game::saveSectionOffset(5) + 3), 2);
    EXPECT_EQ(saveByte(Game::saveSectionOffset(6) + 3), 9);
    EXPECT_EQ(saveByte(Game::saveSectionOffset(7) + 1), unwritten);
}

// A location that opens on the map (a state of 1 or more from below 1) is announced with its name,
// except the quiet ones and under fast-forward.
TEST_F(ScriptEffectsTest, ALocationThatOpensIsAnnouncedUnlessQuiet) {
    const std::set<int32_t> quiet = {1, 3, 4, 7, 8, 10, 15, 16, 17};
    struct Case {
        int32_t location;
        int16_t old;
        int16_t state;
        bool fastForward;
        bool announced;
    };
    std::vector<Case> cases;
    // Every location goes from 0 to 1 once, which covers the whole quiet list. The four cases
    // added after the loop use location 2, which is not quiet: from -1 to 3 opens it, from 1 to 2
    // it was open already, 0 to 0 does not open it, and fast-forward suppresses the notice.
    for (int32_t location = 0; location < kLocationCount; ++location) {
        cases.push_back({location, 0, 1, false, quiet.count(location) == 0});
    }
    cases.push_back({2, -1, 3, false, true});
    cases.push_back({2, 1, 2, false, false});
    cases.push_back({2, 0, 0, false, false});
    cases.push_back({2, 0, 1, true, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "location " << c.location << " from " << c.old << " to " << c.state
                                        << (c.fastForward ? " fast" : ""));
        // A new table per case keeps the states of the earlier cases out of this one. The name
        // 0x0700 plus the location number is different for each location, so the popup's body
        // shows which record it was taken from.
        statics.references.locationTable = newShortArray(kLocationCount * kLocationRecordSize);
        (*statics.references.locationTable)[c.location * kLocationRecordSize] = c.old;
        (*statics.references.locationTable)[c.location * kLocationRecordSize + LOCATION_NAME] =
            static_cast<int16_t>(0x0700 + c.location);
        const int32_t level = statics.stateLevel;
        runCommand(scriptCommand(OP_SET_LOCATION_STATE, {static_cast<int16_t>(c.location), c.state}), c.fastForward);
        // The state has to be stored in the silent cases as well; only the popup depends on the
        // quiet list and on fast-forward.
        EXPECT_EQ((*statics.references.locationTable)[c.location * kLocationRecordSize], c.state);
        if (!c.announced) {
            EXPECT_EQ(statics.stateLevel, level);
            continue;
        }
        ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
        EXPECT_EQ(topRecord(MenuTemplate::title), 0x2804);
        EXPECT_EQ(topRecord(MenuTemplate::body), 0x0700 + c.location);
        Game::popState();
    }
}

TEST_F(ScriptEffectsTest, CommandsThatOpenAScreenHandItTheirParameter) {
    struct Case {
        const char* name;
        int16_t opcode;
        int16_t value;
        int32_t state;
        int32_t (*read)(int32_t level);  // what the screen reads from its parameters
        int16_t kind = -1;               // 100's kind of change, before the value
    };
    const auto location = [](int32_t level) { return states::readSceneParams(level).location; };
    const auto tool = [](int32_t level) { return states::readToolViewParams(level).tool; };
    const Case cases[] = {
        {"123 the interrogation view, its location", OP_OPEN_INTERROGATION_VIEW, 16, STATE_INTERROGATION_VIEW, location},
        {"124 the tool view, its tool", OP_OPEN_TOOL_VIEW, 0x0203, STATE_TOOL_VIEW, tool},
        {"100 kind 2: the pair game, on its location", OP_GO_TO_LOCATION, LOCATION_PAIRS, STATE_PAIR_GAME, location, GO_SUB_VIEW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::switchState(STATE_UNHANDLED_9, true);
        // Command 100 takes the kind of change first and the value second. The other two take the
        // value first and get a 0 after it. The default kind of -1 marks the commands that have
        // none.
        execute(c.opcode, c.kind >= 0 ? std::vector<int16_t>{c.kind, c.value} : std::vector<int16_t>{c.value, 0});
        int32_t level = 1;
        // The opened screen need not be on top, since another state may have been pushed over it.
        // The stack is therefore searched upwards from level 1, just above the state set before,
        // with the activated bit masked off.
        while (level <= statics.stateLevel && ((*statics.references.stateStack)[level] & ~kStateActivated) != c.state) {
            ++level;
        }
        ASSERT_LE(level, statics.stateLevel) << "the screen was pushed";
        EXPECT_EQ(level, 1) << "over the screen below";
        EXPECT_EQ(c.read(level), c.value);
    }
}

// 115 copies the whole template, its first word (the title) included, onto the popup stack.
TEST_F(ScriptEffectsTest, AMenuTemplateOpensAsItIs) {
    // The whole stack is filled with 0x55 first. A word that the command does not copy would then
    // show as 85, which does not occur in the template, instead of a zero that might match by
    // chance.
    for (int32_t i = 0; i < statics.references.menuStack->length; ++i) {
        (*statics.references.menuStack)[i] = 0x55;
    }
    execute(OP_OPEN_MENU_TEMPLATE, {0});
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    std::vector<int32_t> record;
    for (int32_t field = 0; field < MenuTemplate::SIZE; ++field) {
        record.push_back(topRecord(field));
    }
    EXPECT_EQ(record, (std::vector<int32_t>{-1, -1, 0, -1, 0, 0, 0, 200, 100, 400, 400, -1, 0, 0}));
}

// The browser a script opens on a chosen value keeps the scene's left soft key; one it opens with no
// value, like the one the player opens, offers its own (entry 0).
TEST_F(ScriptEffectsTest, ABrowserAScriptOpensOnAValueKeepsTheLeftSoftkey) {
    struct Case {
        const char* name;
        std::function<void()> open;
        int32_t layer;
        int32_t leftSoftkey;
    };
    const Case cases[] = {
        {"114 on value 3", [] { execute(OP_OPEN_PAGED_BROWSER, {1, 2, 3}); }, GUI_LAYER_BROWSER_PICTURES, -1},
        {"114 on the names, value 3", [] { execute(OP_OPEN_PAGED_BROWSER, {0, 2, 3}); }, GUI_LAYER_BROWSER_NAMES, -1},
        {"114 with no value", [] { execute(OP_OPEN_PAGED_BROWSER, {1, 2, -1}); }, GUI_LAYER_BROWSER_PICTURES, 0},
        {"the player's browser", [] { Game::doAction(ACTION_BROWSE_PORTRAITS, 0); }, GUI_LAYER_BROWSER_PICTURES, 0},
    };
    for (const Case& c : cases) {
        Game::switchState(STATE_UNHANDLED_9, true);
        // Word 1 of the layer's pair is its left soft key. It is set back to -1 for each case, so
        // -1 afterwards means that the browser left the key alone and 0 that it put in its own
        // entry.
        auto* pair = static_cast<ShortArray*>((*statics.references.softkeyPairs)[c.layer]);
        (*pair)[1] = -1;
        // The read position is moved away from where it was, so the browser must find its
        // parameters without relying on the place where an earlier state stopped reading.
        statics.stateParamsPos += 9;  // where the last state to read its parameters left off
        c.open();
        ASSERT_EQ(Game::topStateId(), STATE_PAGED_BROWSER) << c.name;
        EXPECT_EQ((*pair)[1], c.leftSoftkey) << c.name;
    }
}

}  // namespace
