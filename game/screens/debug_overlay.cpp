// The developer facility: sixteen key-sequence matchers watch the latched key bits every frame, and
// completing a sequence toggles its slot's flag. Flags 0..2 switch lines of a text overlay (frame
// rate, free and total memory) drawn with the stroke font over every frame; the others are one-shot
// changes to the game, done and cleared by the next frame's applyCheatFlags.
//
// A sequence is a byte[] of key indices: index k stands for key bit 1 << k of the pressed keys.
#include <algorithm>
#include <initializer_list>

#include "device/font.h"
#include "device/lcdui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/popup_menu.h"
#include "game/script/script.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "runtime/application.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// The sequence, progress, flag and line arrays share one slot numbering, so slot 2's sequence, its
// matched count, its flag and its overlay line all sit at index 2.
constexpr int32_t kKeySequenceSlots = 16;

// Key indices of the key bits.
constexpr int8_t UP = 10;
constexpr int8_t LEFT = 11;
constexpr int8_t DOWN = 12;
constexpr int8_t RIGHT = 13;
constexpr int8_t RIGHT_SOFTKEY = 16;
constexpr int8_t LEFT_SOFTKEY = 17;

// Slots 3, 4, 5 and 9 get no sequence from the tables below; detectKeySequences passes over a slot
// whose key array is null or empty.
enum Slot : int32_t {
    SLOT_FRAME_RATE = 0,
    SLOT_FREE_MEMORY = 1,
    SLOT_TOTAL_MEMORY = 2,
    SLOT_SOLVE_OBJECTS = 6,
    SLOT_SET_THREE_OBJECTS = 7,
    SLOT_SET_CASE_FLAGS = 8,
    SLOT_OPEN_LOCATIONS = 10,
    SLOT_PROGRESS_BIT = 11,
    SLOT_FLAG_OBJECT_RECORDS = 12,
    SLOT_MINIGAME_RESULT = 13,
    SLOT_DEBUG_MENU = 14,
    SLOT_TEXT_SKIP = 15,
};

// The initializer list only refers to its keys, whose storage lives as long as the namespace-scope
// table holding it. setSequence copies them into a runtime array, so the game's own tables do not
// depend on it.
struct Sequence {
    int32_t slot;
    int32_t name;  // string constant
    std::initializer_list<int8_t> keys;
};

// A player moves with the stylus and the soft keys, or with the arrows and select; nobody playing
// presses a soft key between every two arrow keys. So every sequence alternates a soft key with an
// arrow key: the overlay's take five keys from the right soft key, the one-shot ones six from the
// left soft key.
const Sequence kOverlaySequences[] = {
    {SLOT_FRAME_RATE, 13, {RIGHT_SOFTKEY, UP, LEFT_SOFTKEY, UP, RIGHT_SOFTKEY}},
    {SLOT_FREE_MEMORY, 14, {RIGHT_SOFTKEY, DOWN, LEFT_SOFTKEY, DOWN, RIGHT_SOFTKEY}},
    {SLOT_TOTAL_MEMORY, 15, {RIGHT_SOFTKEY, LEFT, LEFT_SOFTKEY, LEFT, RIGHT_SOFTKEY}},
};
// Sequences may share a beginning because every slot counts its own progress. Slots 6, 11 and 15
// all start with left soft key, up, right soft key, and advance together until the fourth key (up,
// down or left) separates them.
const Sequence kOneShotSequences[] = {
    {SLOT_SOLVE_OBJECTS, 50, {LEFT_SOFTKEY, UP, RIGHT_SOFTKEY, UP, LEFT_SOFTKEY, UP}},
    {SLOT_SET_THREE_OBJECTS, 51, {LEFT_SOFTKEY, DOWN, RIGHT_SOFTKEY, DOWN, LEFT_SOFTKEY, DOWN}},
    {SLOT_SET_CASE_FLAGS, 52, {LEFT_SOFTKEY, LEFT, RIGHT_SOFTKEY, LEFT, LEFT_SOFTKEY, LEFT}},
    {SLOT_OPEN_LOCATIONS, 45, {LEFT_SOFTKEY, RIGHT, RIGHT_SOFTKEY, RIGHT, LEFT_SOFTKEY, RIGHT}},
    {SLOT_PROGRESS_BIT, 48, {LEFT_SOFTKEY, UP, RIGHT_SOFTKEY, DOWN, LEFT_SOFTKEY, UP}},
    {SLOT_FLAG_OBJECT_RECORDS, 46, {LEFT_SOFTKEY, LEFT, RIGHT_SOFTKEY, RIGHT, LEFT_SOFTKEY, LEFT}},
    {SLOT_MINIGAME_RESULT, 49, {LEFT_SOFTKEY, DOWN, RIGHT_SOFTKEY, UP, LEFT_SOFTKEY, DOWN}},
    {SLOT_DEBUG_MENU, 53, {LEFT_SOFTKEY, RIGHT, RIGHT_SOFTKEY, LEFT, LEFT_SOFTKEY, RIGHT}},
    {SLOT_TEXT_SKIP, 47, {LEFT_SOFTKEY, UP, RIGHT_SOFTKEY, LEFT, LEFT_SOFTKEY, DOWN}},
};

// The overlay lines: "<label><whole>.<tenth>" style texts from string constants.
constexpr int32_t TEXT_FRAME_RATE = 16;
constexpr int32_t TEXT_SEPARATOR = 17;
constexpr int32_t TEXT_FREE_MEMORY = 18;
constexpr int32_t TEXT_TOTAL_MEMORY = 19;
// Frames per second times ten: 80000 / the milliseconds of the last frame of the sampling tick.
constexpr int32_t kFrameRateScale = 80000;
constexpr int32_t kSampleTicks = 8;
// MIDP's setColor ignores the top byte, which leaves 0xFFFFFE: almost white, behind text drawn in
// colour 0.
constexpr int32_t kLineBackground = static_cast<int32_t>(0xFFFFFFFE);
// MIDP's TOP (16) | LEFT (4): the given point is the top left corner of the text.
constexpr int32_t kAnchorTopLeft = 20;

constexpr int32_t kMapOpened = 2;
constexpr int32_t STATE_HOTSPOT_SHOWN = 6;
constexpr int32_t kThreeObjects[] = {67, 68, 69};
constexpr int32_t RESULT_DEBUG = 520;
constexpr int32_t kDebugMenuTemplate = 10;

// Neither this nor clearFlag checks the array, so a caller must have found debugFlags non-null
// first, as applyCheatFlags and updateDebugOverlay do.
bool flag(int32_t slot) { return (*references.debugFlags)[slot]; }
void clearFlag(int32_t slot) { (*references.debugFlags)[slot] = false; }

// Replaces whatever the slot held but leaves its progress count alone; detectKeySequences copes
// with a count left over from a longer sequence.
void setSequence(const Sequence& sequence) {
    ByteArray* keys = newByteArray(static_cast<int32_t>(sequence.keys.size()));
    int32_t i = 0;
    for (int8_t key : sequence.keys) {
        (*keys)[i++] = key;
    }
    (*references.keySequences)[sequence.slot] = keys;
    (*references.keySequenceNames)[sequence.slot] = StaticClass::getStringConstant(sequence.name);
}

// label, whole, separator, rest: one overlay line.
String* overlayLine(int32_t label, int64_t whole, int64_t rest) {
    StringBuffer* line = StringBuffer::make(32);
    StringBuffer::append(line, StaticClass::getStringConstant(label));
    StringBuffer::append(line, whole);
    StringBuffer::append(line, StaticClass::getStringConstant(TEXT_SEPARATOR));
    // The rest is appended without leading zeros: 2053 bytes split into 2 and 5 read as 2,
    // separator, 5, so for the memory lines the tail is a count of bytes and not a decimal
    // fraction.
    StringBuffer::append(line, rest);
    return StringBuffer::toString(line);
}

// A null line removes the slot from the overlay, since drawDebugLines draws only the slots that
// hold a text.
void setLine(int32_t slot, String* line) { (*references.debugLines)[slot] = line; }

// Callers edit their tables first and call this last, so that the sections are written with the
// edits already made.
void saveSections(std::initializer_list<int32_t> sections) {
    for (int32_t section : sections) {
        Game::writeSaveSection(section);
    }
}

// Works only on the map. Anywhere else the sequence is used up without effect, because
// applyCheatFlags has already cleared the flag.
void openAllLocations() {
    if (statics.currentLocation != LOCATION_MAP) {
        return;
    }
    ShortArray* table = references.locationTable;
    // The bound asks for a whole record, so an incomplete one at the end of the table is left
    // untouched and a null table skips the loop.
    for (int32_t i = 0; table != nullptr && i + kLocationRecordSize <= table->length; i += kLocationRecordSize) {
        (*table)[i + LOCATION_MAP_STATE] = kMapOpened;
    }
    ObjectArray* hotspots = world::hotspotTable();
    for (int32_t i = 0; hotspots != nullptr && i < hotspots->length; ++i) {
        CActor* hotspot = world::actorAt(hotspots, i);
        // Entries without an id word are left out, because that id is the value handed on with the
        // new state.
        if (world::hasWord(hotspot, world::ActorWord::id)) {
            Game::setActorState2(hotspot->index, STATE_HOTSPOT_SHOWN, world::word(hotspot, world::ActorWord::id));
        }
    }
    Game::focusMapMarker();
}

void flagObjectRecords() {
    ShortArray* records = references.objectRecords;
    // The division drops an incomplete last record, and a missing table counts as zero records;
    // the rebuild and the save below run in either case.
    const int32_t count = records != nullptr ? records->length / kObjectRecordWords : 0;
    for (int32_t record = 0; record < count; ++record) {
        // The call takes the word offset of the record, not its number: record 3 is passed as 3 *
        // kObjectRecordWords.
        Game::setObjectStateByte(record * kObjectRecordWords, 1);
    }
    // Must follow the loop, so that the rebuild works from the finished flags, and precede the
    // save.
    Game::rebuildHeldItems();
    saveSections({7});
}

void solveObjects() {
    ShortArray* objects = references.caseObjects;
    for (int32_t object = kFirstCaseObject;
         objects != nullptr && object <= kLastCaseObject && (object + 1) * kCaseObjectWords <= objects->length;
         ++object) {
        // Only the first word of each object is changed; the reference writes straight back into
        // the table.
        int16_t& state = (*objects)[object * kCaseObjectWords];
        // An object with either of the two low bits set keeps its state. Otherwise the high byte
        // stays 4 if it was 4 and becomes 2 if not: 0x0400 turns into 0x404, 0x0100 into 0x204,
        // and 0x0101 is left alone. Both results have the low bits clear and map to themselves, so
        // a second run changes nothing.
        if ((state & 0x3) == 0) {
            state = static_cast<int16_t>((state >> 8 & 0xFF) == 4 ? 0x404 : 0x204);
        }
    }
    saveSections({8, 9});
}

void setThreeObjects() {
    ShortArray* objects = references.caseObjects;
    // Unlike solveObjects, this overwrites the whole word whatever it held, so the high byte
    // becomes 0. Each object is checked on its own, and one beyond the end of the table is
    // skipped.
    for (int32_t object : kThreeObjects) {
        if (objects != nullptr && (object + 1) * kCaseObjectWords <= objects->length) {
            (*objects)[object * kCaseObjectWords] = 4;
        }
    }
    statics.debugRevealHotspots = 1;
    saveSections({8, 9});
}

void setCaseFlags() {
    ShortArray* objects = references.caseObjects;
    ObjectArray* tables = references.flagTables;
    // Both tables are needed, since an object only leads to its flag table by index; if one is
    // missing, nothing is changed.
    const int32_t objectCount = objects != nullptr && tables != nullptr ? objects->length / kCaseObjectWords : 0;
    for (int32_t object = 0; object < objectCount; ++object) {
        // The high byte of the object's second word, read as signed: 0x0503 gives table 5, while
        // 0xFF03 gives -1 and so no table.
        const int32_t index = static_cast<int8_t>((*objects)[object * kCaseObjectWords + 1] >> 8);
        auto* table = index >= 0 && index < tables->length ? static_cast<ShortArray*>((*tables)[index]) : nullptr;
        // A flag table holds two words per entry, hence length / 2. One that ends before
        // kCategoryEntry has nothing to set.
        if (table == nullptr || table->length / 2 <= kCategoryEntry) {
            continue;
        }
        // Entries before kCategoryEntry keep their values. In the others the first word keeps its
        // high byte and gets 1 as its low byte, so 0x0300 becomes 0x0301; objects that share a
        // table just write the same result again.
        for (int32_t entry = kCategoryEntry; entry < table->length / 2; ++entry) {
            int16_t& level = (*table)[entry * 2];
            level = static_cast<int16_t>((level & 0xFF00) | 1);
        }
    }
    saveSections({8, 9});
}

void openDebugMenu() { screens::openPopup(kDebugMenuTemplate); }

}  // namespace

// The sequence and name arrays must exist by now, as setSequence stores into them unchecked.
void Game::initKeySequences() {
    for (const Sequence& sequence : kOverlaySequences) {
        setSequence(sequence);
    }
    statics.fpsTimeAccumulator = 0;
    initDebugSequences();
}

// Besides installing the one-shot sequences this switches the text skip off again, which the
// skip's own sequence can only switch on.
void Game::initDebugSequences() {
    for (const Sequence& sequence : kOneShotSequences) {
        setSequence(sequence);
    }
    statics.debugTextSkip = 0;
}

// Each slot advances by at most one key per call. A frame with no key pressed leaves the progress
// as it is, so there is no time limit between two keys.
void Game::detectKeySequences() {
    ObjectArray* sequences = references.keySequences;
    ByteArray* progress = references.keySequenceProgress;
    for (int32_t slot = 0; sequences != nullptr && progress != nullptr && slot < kKeySequenceSlots; ++slot) {
        auto* keys = static_cast<ByteArray*>((*sequences)[slot]);
        if (keys == nullptr || keys->length == 0) {
            continue;
        }
        // Keeps the index inside the current sequence: a stored 5 against a five-key sequence is
        // read as 4.
        int32_t matched = std::clamp<int32_t>((*progress)[slot], 0, keys->length - 1);
        const int32_t key = (*keys)[matched];
        // The range test keeps the shift within the 32 bits of an int; an index outside it counts
        // as a key that is not pressed.
        if (key >= 0 && key < 32 && isKeyPressed(1 << key)) {
            matched += 1;
            if (matched == keys->length) {
                (*references.debugFlags)[slot] = !(*references.debugFlags)[slot];
                matched = 0;
                // Switching a flag off also drops its text, which drawDebugLines would otherwise
                // go on drawing with the last figures.
                if (!(*references.debugFlags)[slot]) {
                    setLine(slot, nullptr);
                }
            }
        } else if (isAnyKeyPressed()) {
            // The wrong key is not tried as the start of a new attempt. For slot 0, pressing the
            // right soft key twice gives 1 and then 0, so it has to be pressed a third time before
            // up counts.
            matched = 0;
        }
        (*progress)[slot] = static_cast<int8_t>(matched);
    }
}

void Game::applyCheatFlags() {
    if (references.debugFlags == nullptr) {
        return;
    }
    // The actions take no arguments and the lambdas capture nothing, which is what lets them
    // convert to plain function pointers in a constant table.
    struct OneShot {
        int32_t slot;
        void (*apply)();
    };
    // When several flags are set in one frame, their actions run in this order and not in slot
    // order: locations first, the debug menu last.
    static constexpr OneShot kOrder[] = {
        {SLOT_OPEN_LOCATIONS, openAllLocations},
        {SLOT_PROGRESS_BIT,
         [] {
             // Takes effect only in the main menu; elsewhere the flag is cleared and nothing
             // happens.
             if (statics.inMainMenu != 0) {
                 statics.gameFlags |= GAME_FLAG_MODE_ONE_SOLVED;
             }
         }},
        {SLOT_FLAG_OBJECT_RECORDS, flagObjectRecords},
        {SLOT_TEXT_SKIP, [] { statics.debugTextSkip = 1; }},
        {SLOT_MINIGAME_RESULT,
         [] {
             // Limited to the two minigame locations, again with the sequence used up anywhere
             // else.
             if (statics.currentLocation == LOCATION_COMPARISON || statics.currentLocation == LOCATION_PAIRS) {
                 Game::setMinigameObjectState(true, RESULT_DEBUG);
             }
         }},
        {SLOT_SOLVE_OBJECTS, solveObjects},
        {SLOT_SET_THREE_OBJECTS, setThreeObjects},
        {SLOT_SET_CASE_FLAGS, setCaseFlags},
        {SLOT_DEBUG_MENU, openDebugMenu},
    };
    for (const OneShot& oneShot : kOrder) {
        if (flag(oneShot.slot)) {
            // Cleared before the action so that it runs once, and so that the next completion of
            // the sequence toggles the flag on again rather than off.
            clearFlag(oneShot.slot);
            oneShot.apply();
        }
    }
}

void Game::updateDebugOverlay() {
    // Runs on every call, ahead of the sampling test, so a one-shot does not wait for the eighth
    // tick.
    applyCheatFlags();
    // Between sampling ticks the stored lines stay as they are, and drawDebugLines repeats them.
    if (statics.gameTick % kSampleTicks != 0 || references.debugFlags == nullptr) {
        return;
    }
    if (flag(SLOT_FRAME_RATE)) {
        statics.fpsTimeAccumulator += statics.frameDelta;
        // Frames under a millisecond apart (the frame cap is off while loading) count as one.
        const int32_t rate = kFrameRateScale / std::max(statics.fpsTimeAccumulator, 1);
        setLine(SLOT_FRAME_RATE, overlayLine(TEXT_FRAME_RATE, rate / 10, rate % 10));
        statics.fpsTimeAccumulator = 0;
    }
    java_lang_Runtime* runtime = java_lang_Runtime::getRuntime();
    if (flag(SLOT_FREE_MEMORY)) {
        // Asks for a collection before measuring, so that garbage is less likely to be counted as
        // used memory. This happens on each sampling tick while the line is on.
        java_lang_System::gc();
        const int64_t free = java_lang_Runtime::freeMemory(runtime);
        // Whole kilobytes and the bytes left over: 1536100 bytes give 1500 and 100.
        setLine(SLOT_FREE_MEMORY, overlayLine(TEXT_FREE_MEMORY, free >> 10, free % 1024));
    }
    if (flag(SLOT_TOTAL_MEMORY)) {
        const int64_t total = java_lang_Runtime::totalMemory(runtime);
        setLine(SLOT_TOTAL_MEMORY, overlayLine(TEXT_TOTAL_MEMORY, total >> 10, total % 1024));
    }
}

void Game::drawDebugLines() {
    lcdui::Graphics* g = references.currentGraphics;
    if (g == nullptr || references.debugLines == nullptr) {
        return;
    }
    // The lines change both clip and colour, so the caller's values are kept here and put back
    // after the loop.
    saveClip();
    javax_microedition_lcdui_Font* font = javax_microedition_lcdui_Font::getDefaultFont();
    const int32_t height = javax_microedition_lcdui_Font::getHeight(font);
    int32_t y = 0;
    for (int32_t slot = 0; slot < kKeySequenceSlots; ++slot) {
        auto* line = static_cast<String*>((*references.debugLines)[slot]);
        // An empty slot takes no room, so the visible lines close up at the top whatever their
        // slots are.
        if (line == nullptr) {
            continue;
        }
        const int32_t width = javax_microedition_lcdui_Font::stringWidth(font, line);
        // The box is two pixels larger than the text each way, and the text starts at x 1, which
        // leaves a pixel on either side. With a font height of 12 the lines start at y 0, 14 and
        // 28.
        lcdui::Graphics::setClip(g, 0, y, width + 2, height + 2);
        lcdui::Graphics::setColor(g, kLineBackground);
        lcdui::Graphics::fillRect(g, 0, y, width + 2, height + 2);
        lcdui::Graphics::setColor(g, 0);
        GraphicsText::drawString(g, line, 1, y, kAnchorTopLeft);
        y += height + 2;
    }
    IntArray* saved = references.savedClip;
    lcdui::Graphics::setColor(g, (*saved)[4]);
    lcdui::Graphics::setClip(g, (*saved)[0], (*saved)[1], (*saved)[2], (*saved)[3]);
}

// Fills one shared array of five ints: the clip's x, y, width and height, then the colour. There
// is room for one saved state only, so a second call before the restore overwrites the first.
void Game::saveClip() {
    lcdui::Graphics* g = references.currentGraphics;
    IntArray* saved = references.savedClip;
    if (g == nullptr || saved == nullptr) {
        return;
    }
    (*saved)[0] = lcdui::Graphics::getClipX(g);
    (*saved)[1] = lcdui::Graphics::getClipY(g);
    (*saved)[2] = lcdui::Graphics::getClipWidth(g);
    (*saved)[3] = lcdui::Graphics::getClipHeight(g);
    (*saved)[4] = lcdui::Graphics::getColor(g);
}
