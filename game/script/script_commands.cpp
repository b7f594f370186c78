// The script commands (opcodes 100..162) and the screen effects they start: the white flash, the
// jitter, the caption bars and the blink list. Each command is one row of kScriptCommands at the end
// of this file (its opcode, name, operand bytes, whether it acts under fast-forward, and its function);
// the operand sizes the loader and the tick step over come from the same rows. A command acts only on
// the tick of its keyframe and always answers its operand size, so the tick can step over it whatever
// it did. Under fast-forward the commands that only show, animate or sound something do nothing. Operands that index a table
// (a location, a case object, a flag, an object record, a menu template, a GUI layer or element,
// a hotspot) are checked against it: outside it the command does nothing.
#include <algorithm>
#include <array>
#include <iterator>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/screens/popup_menu.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/location.h"

namespace {

// Control enters through execScriptCommand, which finds the opcode's row, copies the operands out
// of the track and calls the row's handler. The handlers decode the operand words and then set a
// few statics, call another part of Game or pass the words to one of the larger helpers near the
// top. What they share lives in Game::statics and in the arrays behind its references, which the
// helpers test for null and length before indexing. Commands that open a screen fill in its
// parameters or its menu record first and push the state afterwards. A timed effect here just
// records its length and a start tick; the jitter then moves on by one tick per call of
// updateJitter.
GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;


constexpr int32_t kJitterSound = 120;
// The interaction bits a cut-scene puts in the hint word in place of all but the kept flag bits.
constexpr int32_t kCutSceneHint = PLACE_GLIDE | FOLLOW_AT_ONCE | CURSOR_FIXED;

// The locations whose map state changes without a notification: the map, the rooms inside others and
// the interrogation rooms.
constexpr int32_t kQuietLocations[] = {1, 3, 4, 7, 8, 10, 15, 16, 17};

// Script durations count twelfths of a second's 30 ticks, so 12 units give 30 ticks. The
// multiplication comes first to lose less to integer division: 5 units give 150 / 12 = 12 ticks,
// where 5 * (30 / 12) would give 10.
int32_t ticksOf(int32_t units) { return units * 30 / 12; }

// The operand bytes of one command, copied before it runs: whatever it calls may allocate, and the
// track's bytes may move then. Bytes past the command's operand size read as 0.
constexpr int32_t kLongestOperands = 18;
// Words are addressed by index and single bytes by offset, so word 2 starts at byte 4. Neither the
// constructor nor the readers check their positions: execScriptCommand makes sure the bytes lie
// inside the track, and a handler may ask for words 0 to 8, the last of which fills bytes 16 and
// 17.
class Operands {
public:
    Operands(ByteArray* track, int32_t position, int32_t size) {
        for (int32_t b = 0; b < size && b < kLongestOperands; ++b) {
            // The unsigned cast matters when bytes are joined: a byte 0xFF has to count as 255,
            // because as -1 its sign bits would overwrite the other half of the word.
            m_bytes[static_cast<std::size_t>(b)] = static_cast<uint8_t>((*track)[position + b]);
        }
    }
    // w0, w1 ...: signed 16-bit words.
    int32_t word(int32_t index) const {
        // The low byte comes first and the cast to 16 bits brings the sign back: bytes 0x2C 0x01
        // read as 300, and 0xFF 0xFF as -1, the value many commands use for none.
        return static_cast<int16_t>(byteAt(2 * index) | (byteAt(2 * index + 1) << 8));
    }
    // The result is 0..255, never negative, unlike a word.
    int32_t byteAt(int32_t offset) const { return m_bytes[static_cast<std::size_t>(offset)]; }
    // Goes from the highest byte down to the lowest, shifting in an unsigned value so that a set
    // top bit cannot overflow; the cast at the end gives the sign back. The offset may be
    // unaligned with respect to 4, as for the colour at offset 2.
    int32_t intAt(int32_t offset) const {
        uint32_t value = 0;
        for (int32_t b = 3; b >= 0; --b) {
            value = (value << 8) | static_cast<uint32_t>(byteAt(offset + b));
        }
        return static_cast<int32_t>(value);
    }

private:
    // The empty braces are needed: the constructor fills just the command's own bytes, and the
    // rest must read as 0.
    std::array<uint8_t, kLongestOperands> m_bytes{};
};

bool isQuietLocation(int32_t location) {
    for (int32_t quiet : kQuietLocations) {
        if (location == quiet) {
            return true;
        }
    }
    return false;
}

// An element takes 8 shorts of its layer, so a layer of 24 shorts has elements 0 to 2. The
// handlers ask this before they hand a layer and element number to the GUI calls, and a missing
// layer simply has no elements.
bool isElement(int32_t layer, int32_t element) {
    ObjectArray* layers = references.guiLayers;
    if (layers == nullptr || layer < 0 || layer >= layers->length) {
        return false;
    }
    auto* elements = static_cast<ShortArray*>((*layers)[layer]);
    return elements != nullptr && element >= 0 && (element + 1) * 8 <= elements->length;
}

// The bits are added to what the layer already has pending, so a redraw asked for earlier is kept.
// A layer outside the table is ignored.
void orRedrawMode(int32_t layer, int32_t bits) {
    IntArray* modes = references.guiRedrawMode;
    if (modes != nullptr && layer >= 0 && layer < modes->length) {
        (*modes)[layer] |= bits;
    }
}

// The markers are positions in pageArrowInstances, and the values found there are the sprite
// instances to hide. Used when no question is highlighted any more and when the interrogation goes
// idle.
void hideListArrows() {
    ShortArray* arrows = references.pageArrowInstances;
    for (int32_t k : kButtonListArrowMarkers) {
        if (arrows != nullptr && k < arrows->length) {
            Game::setSpriteInstanceVisible((*arrows)[k], false);
        }
    }
}

// Scripts name actors by id while the Game calls take an index. An unknown id gives -1, which the
// command handlers test for before acting; the code entry stores it as it is.
int32_t actorIndexById(int32_t id) {
    CActor* actor = CActor::findById(id);
    return actor != nullptr ? actor->index : -1;
}

// Command 101: the map state of a location.
void setLocationState(int32_t location, int32_t state) {
    ShortArray* table = references.locationTable;
    // The whole record must fit in the table, since the name is read from it as well as the state
    // at its start.
    if (table == nullptr || location < 0 || location >= kLocationCount ||
        (location + 1) * kLocationRecordSize > table->length) {
        return;
    }
    const int32_t base = location * kLocationRecordSize;
    const int32_t old = (*table)[base];
    // The popup belongs to the step from below 1 to 1 or more: 0 to 1 opens it, 1 to 2 does not.
    // The test uses the state read before the table is changed.
    if (old < 1 && state >= 1 && !isQuietLocation(location) && statics.scriptFastForward == 0) {
        // The call may allocate, so the write that follows fetches the table from the references
        // again instead of using the local pointer.
        Game::openMenu(0x2804, (*table)[base + LOCATION_NAME], kNotificationIcon, 30);
    }
    (*references.locationTable)[base] = static_cast<int16_t>(state);
    // Compared in the 16-bit form the table now holds. Setting a location to the state it already
    // had writes no save section.
    if (static_cast<int16_t>(state) != old) {
        Game::writeSaveSection(5);
        Game::writeSaveSection(6);
    }
}

// Command 105: what a script sets in an object record, and the examine list it changes.
void setObjectRecord(int32_t record, int32_t value) {
    ShortArray* records = references.objectRecords;
    if (records == nullptr || record < 0 || (record + 1) * kObjectRecordWords > records->length) {
        return;
    }
    // The call takes the position of the record's first short, not its number: record 3 is passed
    // as 18. When it answers false the held items and the popup are left alone.
    if (!Game::setObjectStateByte(record * kObjectRecordWords, value)) {
        return;
    }
    Game::rebuildHeldItems();
    // Only the value 1 is announced, and never under fast-forward. The records are looked up
    // afresh because the two calls before may have replaced the array; the popup is given word 1
    // of the record.
    if (value == 1 && statics.scriptFastForward == 0 && references.objectRecords != nullptr) {
        Game::openMenu(0x2807, (*references.objectRecords)[record * kObjectRecordWords + 1], kNotificationIcon, 10);
    }
}

// Command 115: a popup from a menu template.
void openMenuTemplate(int32_t menuTemplate) {
    ShortArray* templates = references.menuTemplates;
    ShortArray* stack = references.menuStack;
    // The present depth is also the number of the stack record to fill, so it has to lie below
    // kMenuStackDepth and its record inside the stack array.
    const int32_t depth = statics.menuDepth;
    if (templates == nullptr || stack == nullptr || menuTemplate < 0 ||
        (menuTemplate + 1) * MenuTemplate::SIZE > templates->length || depth < 0 || depth >= kMenuStackDepth ||
        (depth + 1) * MenuTemplate::SIZE > stack->length) {
        return;
    }
    // The stack receives a copy, so whatever the open menu changes in its record leaves the
    // template as it was. The copy must be complete before the state is pushed, because the popup
    // works from the stack record.
    for (int32_t i = 0; i < MenuTemplate::SIZE; ++i) {
        (*stack)[depth * MenuTemplate::SIZE + i] = (*templates)[menuTemplate * MenuTemplate::SIZE + i];
    }
    Game::pushState(STATE_POPUP_MENU);
}

// Command 149: the script numbers and the compared number of a case object's flag table.
void setObjectHeader(int32_t object, int32_t number, int32_t scriptA, int32_t scriptB, int32_t scriptC) {
    ShortArray* objects = references.caseObjects;
    if (objects == nullptr || object < 0 || object >= kCaseObjectCount ||
        (object + 1) * kCaseObjectWords > objects->length) {
        return;
    }
    // The shift keeps the sign: a word 0x0500 gives table 5, and 0xFF00, which is -256 as a short,
    // gives -1 and so no table. An object without a table passes through the loop with nothing
    // written.
    const int32_t table = (*objects)[object * kCaseObjectWords + 1] >> 8;
    ObjectArray* tables = references.flagTables;
    auto* flags = tables != nullptr && table >= 0 && table < tables->length ? static_cast<ShortArray*>((*tables)[table])
                                                                            : nullptr;
    // In table order, not parameter order: the three scripts fill entries 1 to 3 and the compared
    // number entry 4.
    const int32_t values[] = {scriptA, scriptB, scriptC, number};
    // An entry is a pair of shorts and its value is the second one, so entry 1 is written at short
    // 3 and entry 4 at short 9. Each write is checked by itself, and a short table takes the
    // entries that fit.
    for (int32_t entry = 1; entry <= 4; ++entry) {
        int32_t value = values[entry - 1];
        // A script operand of 0 is stored as -1, meaning no script. The number in entry 4 is
        // exempt, as 0 is a value it can be compared with.
        if (entry < 4 && value == 0) {
            value = -1;
        }
        if (flags != nullptr && 2 * entry + 1 < flags->length) {
            (*flags)[2 * entry + 1] = static_cast<int16_t>(value);
        }
    }
}

// Command 150: one of the three highlighted questions.
void setQuestionHighlight(int32_t index, int32_t value) {
    BoolArray* highlights = references.questionBlink;
    if (highlights == nullptr || index < 0 || index >= highlights->length) {
        return;
    }
    (*highlights)[index] = value == 1;
    // The summary flag is worked out again from the whole array, so switching one question off
    // leaves it at 1 while another is still highlighted.
    bool any = false;
    for (int32_t i = 0; i < highlights->length; ++i) {
        any = any || (*highlights)[i];
    }
    statics.questionHighlighted = any ? 1 : 0;
    // With the last highlight gone, the list arrows are hidden and so is element 1 of the layer
    // that belongs to the current state level. The level and the element are both checked first,
    // since a state need not have such an element.
    if (!any) {
        hideListArrows();
        IntArray* layers = references.stateLayer;
        const int32_t level = statics.stateLevel;
        if (layers != nullptr && level >= 0 && level < layers->length && isElement((*layers)[level], 1)) {
            Game::hideElement((*layers)[level], 1);
        }
    }
    // Set on each call with a valid index, even when the value was the same as before.
    statics.questionHighlightsChanged = 1;
}

// Command 154: the palette of an object or of the background.
void setActorPalette(int32_t id, int32_t palette) {
    CActor* actor = CActor::findById(id);
    // Other kinds of actor are refused because the word at this place is a palette just for
    // objects and backgrounds.
    if (actor == nullptr || (actor->kind != ACTOR_OBJECT && actor->kind != ACTOR_BACKGROUND) ||
        !world::hasWord(actor, world::ObjectWord::palette)) {
        return;
    }
    // An object's palette word and the room's lie at the same place.
    static_assert(world::wordIndex(world::ObjectWord::palette) == world::wordIndex(world::BackgroundWord::palette));
    world::setWord(actor, world::ObjectWord::palette, palette);
    // For an object the word is all that changes here. A background goes on to its tileset, whose
    // tiles are kept drawn in the cache and would otherwise stay in the old palette.
    if (actor->kind != ACTOR_BACKGROUND || references.tileCache == nullptr) {
        return;
    }
    ObjectArray* tilesets = references.sceneTileset;
    // The tileset is the one of the scene slot in use; with no tileset there, the palette word
    // stays set and no tiles are reset.
    const int32_t slot = statics.sceneSlot;
    auto* tileset = tilesets != nullptr && slot >= 0 && slot < tilesets->length ? static_cast<Sprite*>((*tilesets)[slot])
                                                                                : nullptr;
    if (tileset != nullptr) {
        Sprite::setCurrentPalette(tileset, palette);
        // Every tile is drawn again, in the cache's ring, by the background's next update.
        Game::resetTileScroll();
    }
}

// Command 159: the code entry of the focus view.
void startCodeEntry(const Operands& operands) {
    // The counters and marks of an earlier entry are cleared before the view opens, so the new
    // entry starts at its first digit with no wrong tries counted.
    statics.codeChanged = 1;
    statics.chainPosition = 0;
    statics.codeDigitCount = 0;
    statics.codeWrongCount = 0;
    statics.keypadTapped = 0;  // a tap of an entry before types nothing into this one
    ShortArray* targets = references.codeTargets;
    // Words 1 and 2 are the two codes, each split into four decimal digits from the last to the
    // first: 1234 as the second code fills targets 4 to 7 with 1, 2, 3, 4, and 57 is stored as 0,
    // 0, 5, 7. Digits beyond the end of the target array are dropped.
    for (int32_t code = 0; code < 2 && targets != nullptr; ++code) {
        int32_t value = operands.word(1 + code);
        for (int32_t digit = 3; digit >= 0 && 4 * code + digit < targets->length; --digit) {
            (*targets)[4 * code + digit] = static_cast<int16_t>(value % 10);
            value /= 10;
        }
    }
    if (ShortArray* digits = references.codeDigits; digits != nullptr) {
        // -1 cannot equal any digit 0..9, so an empty place never matches a code.
        for (int32_t k = 0; k < digits->length; ++k) {
            (*digits)[k] = -1;
        }
    }
    const int32_t digitActor = operands.word(3);
    // The digit actors have consecutive ids counted from the operand: 200 stands for actors 200,
    // 201, 202 and so on, as many as the array holds. An id with no actor leaves -1 in its place.
    for (int32_t k = 0; references.codeDigitActors != nullptr && k < references.codeDigitActors->length; ++k) {
        (*references.codeDigitActors)[k] = static_cast<int16_t>(actorIndexById(digitActor + k));
    }
    // The chain actors are found in the same way, from their own first id.
    const int32_t chainActor = operands.word(4);
    for (int32_t k = 0; references.chainActors != nullptr && k < references.chainActors->length; ++k) {
        (*references.chainActors)[k] = static_cast<int16_t>(actorIndexById(chainActor + k));
    }
    // The script numbers and the count are just kept here; nothing in this command starts a
    // script.
    statics.codeScriptFirst = operands.word(5);
    statics.codeScriptOther = operands.word(6);
    statics.codeScriptEvery = operands.word(7);
    statics.codeEveryCount = operands.word(8);
    // The view is opened with 0 in place of the shade colour that command 136 would read from its
    // operands.
    Game::openFocusView(operands.word(0), 0);
    statics.focusChainMode = 1;
}

// Command 160: the case is closed and saved, and the game goes back to the map.
void endCase() {
    Game::clearSaveBuffer();
    // Without statistics the mode counts as 0, so the first entry of casesSolved is marked.
    const int32_t difficulty = references.statistics != nullptr && references.statistics->length > STAT_GAME_MODE
                                   ? (*references.statistics)[STAT_GAME_MODE]
                                   : 0;
    if (difficulty == 1) {
        statics.gameFlags |= GAME_FLAG_MODE_ONE_SOLVED;
    }
    // The mode comes from stored data, so it is checked against the array before it is used as an
    // index.
    if (difficulty >= 0 && difficulty < static_cast<int32_t>(std::size(statics.casesSolved))) {
        statics.casesSolved[difficulty] = 1;
    }
    statics.gameFlags |= GAME_FLAG_NO_SAVED_GAME;
    // The flags and the solved mark are already set at this point, so whatever a section takes
    // from them is the new value. The buffer was cleared at the top, and writeSaveData has to
    // follow the sections it is to save.
    Game::writeSaveSection(1);
    Game::writeSaveSection(4);
    Game::writeSaveData();
    statics.scrollerSoftkeys = 1;
    Game::goToLocation(GO_SWITCH, LOCATION_AFTER_SCROLLER);
}

// Command 122: an element's blink flag and its place in the blink list.
void toggleBlink(int32_t layer, int32_t element) {
    ShortArray* layers = references.blinkListLayers;
    ShortArray* elements = references.blinkListElements;
    if (!isElement(layer, element) || layers == nullptr || elements == nullptr) {
        return;
    }
    // The two arrays are parallel: the same position in both describes one blinking element. The
    // shorter of them, or the fixed list size if that is less, sets the limit.
    const int32_t size = std::min({layers->length, elements->length, kBlinkListSize});
    // The element's own flag decides the direction, so running the command twice with the same
    // operands returns to where it began.
    if (Game::testElementFlags(layer, element, GUI_BLINK)) {
        Game::clearElementFlags(layer, element, GUI_BLINK);
        // The search goes on after a match, so an element listed more than once is removed
        // completely. Freed places become -1 in both arrays and may lie in the middle of the list.
        for (int32_t i = 0; i < size; ++i) {
            if ((*layers)[i] == layer && (*elements)[i] == element) {
                (*layers)[i] = -1;
                (*elements)[i] = -1;
            }
        }
        return;
    }
    Game::setElementFlags(layer, element, GUI_BLINK, 0);
    for (int32_t i = 0; i < size; ++i) {
        // A place is free when both halves are -1, and the first such place is taken. When the
        // list is full the element has its flag but no place.
        if ((*layers)[i] == -1 && (*elements)[i] == -1) {
            (*layers)[i] = static_cast<int16_t>(layer);
            (*elements)[i] = static_cast<int16_t>(element);
            return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Screen effects
// ---------------------------------------------------------------------------------------------

void Game::startFlash(int32_t duration, int32_t period) {
    // Both lengths arrive in script units: a duration of 12 with a period of 4 gives 30 ticks and
    // 10 ticks.
    statics.flashDuration = ticksOf(duration);
    statics.flashPeriod = ticksOf(period);
    statics.flashTick = 0;
    // An end event left over from an earlier flash would at once satisfy a script that waits for
    // this one.
    removeEvent(EVENT_FLASH_ENDED);
}

// Tick 0 makes the jitter active; it replaces one that is still running. The amplitude is not
// converted, as it is a distance and not a time.
void Game::startJitter(int32_t duration, int32_t amplitude) {
    statics.jitterTick = 0;
    statics.jitterDuration = ticksOf(duration);
    statics.jitterAmplitude = amplitude;
    // As with the flash, an old end event must not be taken for the end of this jitter.
    removeEvent(EVENT_JITTER_ENDED);
}

void Game::stopJitter() {
    // A negative tick is the mark for no jitter, which updateJitter tests. The offsets go back to
    // 0 as well, so no displacement is left behind.
    statics.jitterTick = -1;
    statics.jitterX = 0;
    statics.jitterY = 0;
    statics.jitterAmplitude = 1;
    postEvent(EVENT_ONCE | EVENT_JITTER_ENDED);
}

void Game::updateJitter() {
    // The duration itself still counts: with 30 ticks the offsets are computed for ticks 0 to 30,
    // and the call that finds tick 31 stops the jitter. stopJitter sets the tick to -1, so the
    // next test then returns.
    if (statics.jitterTick >= 0 && statics.jitterDuration < statics.jitterTick) {
        stopJitter();
    }
    if (statics.jitterTick < 0) {
        return;
    }
    const int32_t amplitude = statics.jitterAmplitude;
    // Converts ticks back to script units, so the offsets hold for two or three ticks at a time:
    // ticks 0 to 2 give step 0, ticks 3 and 4 step 1, tick 5 step 2.
    const int32_t step = statics.jitterTick * 12 / 30;
    // No amplitude, no shaking: both offsets stay 0 for the jitter's duration.
    statics.jitterX = amplitude > 0 ? step % (amplitude + 1) : 0;
    // The two offsets run through cycles of different length, so that the path is not a plain
    // diagonal. With amplitude 3, x goes 0, 1, 2, 3 and y goes 1, 2, 0, and the pair repeats after
    // 12 steps. With amplitude 1, y stays at 0.
    statics.jitterY = amplitude > 0 ? (step + 1) % amplitude : 0;
    statics.jitterTick += 1;
}

void Game::setBarMotion(int32_t bar, int32_t widthTicks, int32_t heightTicks, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t colour, int32_t mode) {
    IntArray* transitions = references.transitions;
    IntArray* bars = references.highlightBars;
    constexpr int32_t kRecord = 6;
    // Both arrays hold six ints per bar, and the bar's record has to fit in each of them.
    if (transitions == nullptr || bars == nullptr || bar < 0 || (bar + 1) * kRecord > transitions->length ||
        (bar + 1) * kRecord > bars->length) {
        return;
    }
    const int32_t base = bar * kRecord;
    // Width and height are stored as the distance still to go from the bar's present size: a bar
    // 64 high that is to close to 0 gets -64. The third value, 0, starts the motion afresh. Colour
    // and position are set in the bar at once below, while its width and height are left for the
    // motion to change.
    const int32_t values[kRecord] = {widthTicks, heightTicks, 0, width - (*bars)[base + 3], height - (*bars)[base + 4],
                                     mode};
    for (int32_t i = 0; i < kRecord; ++i) {
        (*transitions)[base + i] = values[i];
    }
    (*bars)[base] = colour;
    (*bars)[base + 1] = x;
    (*bars)[base + 2] = y;
}

void Game::showCaptionBars(int32_t duration, int32_t height, int32_t mode) {
    statics.captionBarsShown = 1;
    // A duration of 1 means a single tick; the usual conversion would make it 2.
    const int32_t ticks = duration == 1 ? 1 : ticksOf(duration);
    setBarMotion(0, ticks, ticks, 0, 0, 800, height, 0, mode);
    // The lower bar is anchored at y 480 and has a negative height, so it reaches up to 388. Its
    // size is fixed: the height parameter concerns the upper bar alone.
    setBarMotion(1, ticks, ticks, 0, 480, 800, -92, 0, mode);
    if (ShortArray* labels = references.highlightBarLabels; labels != nullptr) {
        // Texts of an earlier pair of bars are removed, so the new bars are empty until command
        // 127 sets a caption.
        for (int32_t i = 0; i < labels->length; ++i) {
            (*labels)[i] = -1;
        }
    }
    ObjectArray* fonts = references.fonts;
    auto* font = fonts != nullptr && fonts->length > 0 ? static_cast<Sprite*>((*fonts)[0]) : nullptr;
    if (font != nullptr) {
        // The captions start in the font's first palette; a font without palettes gets -1.
        Sprite::setCurrentPalette(font, font->paletteCount > 0 ? 0 : -1);
        setFontSpacing(font);
    }
}

// Both bars move to height 0, the upper towards the top edge and the lower towards the bottom
// edge. The shown flag is cleared at once, before the motion has run, and the caption labels are
// not touched.
void Game::closeCinemaBars(int32_t duration) {
    const int32_t ticks = duration == 1 ? 1 : duration * 30 / 12;
    statics.captionBarsShown = 0;
    setBarMotion(0, ticks, ticks, 0, 0, kGameWidth, 0, 0, 1);
    setBarMotion(1, ticks, ticks, 0, kGameHeight, kGameWidth, 0, 0, 1);
    if (auto* font = has(references.fonts, 0) ? static_cast<Sprite*>((*references.fonts)[0]) : nullptr) {
        font->currentPalette = font->paletteCount > 0 ? 0 : -1;
        setFontSpacing(font);
    }
}

// ---------------------------------------------------------------------------------------------
// The commands: one function each, then their table
// ---------------------------------------------------------------------------------------------

namespace {

bool fastForwarding() { return statics.scriptFastForward != 0; }

void commandGoToLocation(const Operands& operands) { Game::goToLocation(operands.word(0), operands.word(1)); }

void commandSetLocationState(const Operands& operands) { setLocationState(operands.word(0), operands.word(1)); }

// The flag number comes in two words that are joined by OR, so 0x0300 and 0x0002 name flag 0x0302.
// The level is the unsigned byte at offset 4; the sixth operand byte is not read.
void commandRaiseCaseFlag(const Operands& operands) {
    Game::raiseCaseFlag(operands.word(0) | operands.word(1), operands.byteAt(4));
}

// The call receives both the actor's index and the id the script used. An id without an actor does
// nothing.
void commandSetActorState(const Operands& operands) {
    const int32_t index = actorIndexById(operands.word(0));
    if (index != -1) {
        Game::setActorState(index, operands.word(1), operands.word(0));
    }
}

void commandSetActorState2(const Operands& operands) {
    const int32_t index = actorIndexById(operands.word(0));
    if (index != -1) {
        Game::setActorState2(index, operands.word(1), operands.word(0));
    }
}

void commandSetObjectRecord(const Operands& operands) { setObjectRecord(operands.word(0), operands.word(1)); }

void commandSetCaseObjectState(const Operands& operands) {
    const int32_t object = operands.word(0);
    const int32_t state = operands.word(1);
    if (object >= 0 && object < kCaseObjectCount && references.caseObjects != nullptr &&
        (object + 1) * kCaseObjectWords <= references.caseObjects->length) {
        // setObjectState answers the state the object had before, and the notification needs that
        // to tell which change took place, so the order of these two calls cannot be swapped.
        const int32_t old = Game::setObjectState(object, state);
        Game::notifyObjectChange(object, old, state);
    }
}

void commandStartFlash(const Operands& operands) { Game::startFlash(operands.word(0), operands.word(1)); }

void commandShowCaptionBars(const Operands& operands) {
    const int32_t mode = operands.word(1);
    // Mode 2 lets the upper bar cover the full 480 lines; any other mode gives a bar of 64.
    Game::showCaptionBars(operands.word(0), mode == 2 ? 480 : 64, mode);
}

void commandCloseCaptionBars(const Operands& operands) { Game::closeCinemaBars(operands.word(0)); }

void commandSetScrollLimits(const Operands& operands) {
    // Scales from the script's 480 to the scene's 800: 240 becomes 400 and 480 becomes 800.
    // Multiplying first keeps the fraction from being lost early.
    statics.scrollLeft = static_cast<int16_t>(operands.word(0) * 800 / 480);
    statics.scrollRight = static_cast<int16_t>(operands.word(1) * 800 / 480);
}

void commandPlaySound(const Operands& operands) { SoundServer::playSound(operands.word(0), 1); }

// Under fast-forward the browser's values are only kept, for the screen that comes after the scene.
void commandOpenPagedBrowser(const Operands& operands) {
    const PagedBrowserParams params{
        .mode = operands.word(0), .mask = operands.word(1), .value = operands.word(2), .keepSoftkey = true};
    // This row runs under fast-forward, so the test is made here: the three values are stored
    // directly and no state is pushed.
    if (fastForwarding()) {
        statics.browserMode = params.mode;
        statics.browserMask = params.mask;
        statics.browserValue = params.value;
        return;
    }
    // The parameters have to be in place before the state is pushed, and the same order holds for
    // the other views opened from here.
    states::writePagedBrowserParams(params);
    Game::pushState(STATE_PAGED_BROWSER);
}

void commandOpenMenuTemplate(const Operands& operands) { openMenuTemplate(operands.word(0)); }

void commandSetCursorShown(const Operands& operands) {
    const int32_t mode = operands.word(0);
    // Any value other than -1 and 0 leaves the cursor as it is and just refreshes the scene's
    // input.
    if (mode == -1) {
        Game::hideCursor();
        // The cursor is additionally blocked when it is hidden on the map; showing it again lifts
        // the block at any location.
        if (statics.currentLocation == LOCATION_MAP) {
            statics.cursorBlocked = 1;
        }
    } else if (mode == 0) {
        statics.cursorBlocked = 0;
        Game::showCursor();
    }
    Game::updateSceneInput();
}

void commandSetHintWord(const Operands& operands) {
    // The old word is kept before it is replaced, since the new one is partly built from it.
    statics.previousHintWord = statics.hintWord;
    // The kept flag bits come from the present word and the others from the operand. The mask
    // 0xFFFF cuts the sign extension of a negative operand, which would otherwise set all the bits
    // above 15.
    statics.hintWord = (statics.hintWord & kHintFlagBits) | (operands.word(0) & ~kHintFlagBits & 0xFFFF);
    Game::updateSceneInput();
}

void commandSetHudLabel(const Operands& operands) {
    // Without the label element the text is not remembered in hudLabel either.
    if (isElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL)) {
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, operands.word(0));
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, 0);
        statics.hudLabel = operands.word(0);
    }
}

void commandAnimateRightBarButton(const Operands&) { Game::animateRightBarButton(); }

void commandAnimateLeftBarButton(const Operands&) { Game::animateLeftBarButton(); }

void commandToggleBlink(const Operands& operands) { toggleBlink(operands.word(0), operands.word(1)); }

void commandOpenInterrogationView(const Operands& operands) {
    // The operand travels in the location field of the scene parameters, which is the parameter
    // the view reads.
    states::writeSceneParams({.location = operands.word(0)});
    Game::pushState(STATE_INTERROGATION_VIEW);
}

void commandOpenToolView(const Operands& operands) {
    states::writeToolViewParams({.tool = operands.word(0)});
    Game::pushState(STATE_TOOL_VIEW);
}

void commandEndExamineHint(const Operands&) {
    statics.gameFlags &= ~GAME_FLAG_EXPECTED_ITEM;
    const int32_t hint = statics.examineHintInstance;
    ByteArray* flags = references.spriteInstanceFlags;
    // The instance is not removed here: it is marked as ending and no longer held, in one write
    // that leaves its other flags alone.
    if (hint != -1 && flags != nullptr && hint >= 0 && hint < flags->length) {
        (*flags)[hint] = static_cast<int8_t>(((*flags)[hint] | INSTANCE_ENDING) & ~INSTANCE_HELD);
    }
    // With the number forgotten, a second call changes no sprite flags, even if the instance has
    // been given to something else by then.
    statics.examineHintInstance = -1;
}

void commandWait(const Operands& operands) { Game::setScriptWait(operands.word(0), operands.word(1)); }

void commandCaptionOrDialog(const Operands& operands) {
    const int32_t text = operands.word(0);
    const int32_t mode = operands.word(1);
    ShortArray* labels = references.highlightBarLabels;
    // The mode is itself the index of the bar's label, 0 upper and 1 lower. The text is merely
    // stored, so these modes neither open the bars nor make the script wait.
    if ((mode == 0 || mode == 1) && labels != nullptr && mode < labels->length) {
        (*labels)[mode] = static_cast<int16_t>(text);
    } else if (mode == 2) {
        Game::openDialogBox(text, operands.word(2), operands.word(3), operands.word(4));
        Game::setScriptWait(WAIT_SCREEN_CLOSED, 0);
    }
}

void commandBeginCutScene(const Operands&) {
    // Besides switching the cursor off, this marks that a cut-scene is running: the end command
    // and the camera glide both test it.
    statics.cursorOff = 1;
    // The player's hint word is saved before the cut-scene bits replace all of it but the flag
    // bits.
    statics.previousHintWord = statics.hintWord;
    statics.hintWord = (statics.hintWord & kHintFlagBits) | kCutSceneHint;
    statics.glideSpeedX = 10;
    statics.glideSpeedY = 10;
    statics.hudBarShown = 0;
    statics.selectedActor = -1;
}

void commandEndCutScene(const Operands&) {
    // An end without a beginning changes nothing, so the normal settings are not overwritten
    // twice.
    if (statics.cursorOff == 0) {
        return;
    }
    statics.cursorOff = 0;
    Game::restoreInteractionMode();
    // A duration of 1 closes the bars in a single tick. It runs under fast-forward too, so that no
    // bars stay over the scene.
    Game::closeCinemaBars(1);
    statics.glideSpeedX = 11;
    statics.glideSpeedY = 10;
    statics.hudBarShown = 1;
    // Both layers are asked for a full redraw because the HUD bar, off during the cut-scene, is
    // shown again.
    orRedrawMode(GUI_LAYER_OVERLAY, GUI_REDRAW_FULL);
    orRedrawMode(GUI_LAYER_BAR, GUI_REDRAW_FULL);
}

void commandSelectHotspot(const Operands& operands) {
    using world::ActorWord;
    using world::HotspotWord;
    const int32_t index = CActor::findHotspotIndexById(operands.word(0));
    CActor* hotspot = index != -1 ? world::hotspotAt(index) : nullptr;
    // The position and size words must exist before they are read below; an unknown hotspot id
    // ends here as well and leaves the selection and the camera unchanged.
    if (!world::hasWord(hotspot, ActorWord::y) || !world::hasWord(hotspot, HotspotWord::height)) {
        return;
    }
    statics.selectedActor = index;
    // The camera is set on the middle of the hotspot: with x 100 and width 60 it goes to x 130.
    Game::setCamera(world::word(hotspot, ActorWord::x) + world::word(hotspot, HotspotWord::width) / 2,
                    world::word(hotspot, ActorWord::y) + world::word(hotspot, HotspotWord::height) / 2);
    Game::saveViewSnapshot(1);
}

void commandStartShake(const Operands& operands) {
    statics.shakeDuration = ticksOf(operands.word(0));
    statics.shakeTick = 0;
    // A script may wait for the end of the shake, and the event of an earlier one must not end
    // that wait.
    Game::removeEvent(EVENT_SHAKE_ENDED);
}

void commandSetObjectAnimationMode(const Operands& operands) {
    const int32_t index = actorIndexById(operands.word(0));
    if (index != -1) {
        Game::setObjectAnimMode(index, operands.word(1));
    }
}

void commandSetCamera(const Operands& operands) {
    Game::setCamera(operands.word(0), operands.word(1));
    // Snapshot 1 belongs to the plain scene and 2 to an open focus view; a focus layer of -1 means
    // that none is open.
    Game::saveViewSnapshot(statics.focusLayer == -1 ? 1 : 2);
}

// A cut-scene's scripts stop here until the camera has glided; the glide itself only shows.
void commandGlideCamera(const Operands& operands) {
    // The hold is set under fast-forward too, because it concerns the scripts and not the picture.
    // Outside a cut-scene, or with no script running, the camera glides without holding anything.
    if (statics.cursorOff != 0 && statics.scriptWaiting != 1 && Game::isAnyScriptRunning()) {
        statics.scriptWaiting = 1;
    }
    if (!fastForwarding()) {
        // Scales map coordinates to the scene: 88 of 176 gives x 400, and 102 of 204 gives y 240.
        Game::clampCameraTarget(operands.word(0) * 800 / 176, operands.word(1) * 480 / 204);
    }
}

void commandMatchObject(const Operands&) { Game::setObjectMatched(); }

void commandOpenFocusView(const Operands& operands) { Game::openFocusView(operands.word(0), operands.intAt(2)); }

// Posts an event instead of closing the view itself, so the view is still open while the rest of
// this keyframe's commands run.
void commandCloseFocusView(const Operands&) { Game::postEvent(EVENT_ONCE | EVENT_LEAVE_FOCUS_VIEW); }

void commandSetObjectBit(const Operands& operands) {
    // Any field value other than 1 means bit field A.
    if (operands.word(3) == 1) {
        Game::setObjectBitB(operands.word(0), operands.word(1), operands.word(2));
    } else {
        Game::setObjectBitA(operands.word(0), operands.word(1), operands.word(2));
    }
}

void commandStartJitter(const Operands& operands) {
    Game::startJitter(operands.word(0), operands.word(1));
    // The sound belongs to the command; Game::startJitter called from elsewhere is silent.
    SoundServer::playSound(kJitterSound, 1);
}

void commandStopJitter(const Operands&) { Game::stopJitter(); }

void commandShowInterrogationTopics(const Operands&) {
    statics.interrogationPhase = 0;  // the topics
    orRedrawMode(GUI_LAYER_INTERROGATION, GUI_REDRAW_FULL);
}

void commandIdleInterrogation(const Operands&) {
    statics.interrogationPhase = 4;  // idle
    // Idle leaves neither the list nor its arrows on the layer, and the full redraw then removes
    // what they had drawn.
    if (isElement(GUI_LAYER_INTERROGATION, 0)) {
        Game::hideElement(GUI_LAYER_INTERROGATION, 0);
    }
    hideListArrows();
    orRedrawMode(GUI_LAYER_INTERROGATION, GUI_REDRAW_FULL);
}

void commandSetObjectHeader(const Operands& operands) {
    setObjectHeader(operands.word(0), operands.word(1), operands.word(2), operands.word(3), operands.word(4));
}

void commandSetQuestionHighlight(const Operands& operands) {
    setQuestionHighlight(operands.word(0), operands.word(1));
}

void commandShowCaseScore(const Operands&) {
    // The expected-item flag is cleared just for game mode 1 with a progress of at least 2; in all
    // other cases it keeps its value, and the score is computed either way.
    if (references.statistics != nullptr && references.statistics->length > STAT_GAME_MODE &&
        (*references.statistics)[STAT_GAME_MODE] == 1 && Game::caseProgress() >= 2) {
        statics.gameFlags &= ~GAME_FLAG_EXPECTED_ITEM;
    }
    Game::setProgressDigit();
    Game::computeCaseScore();
    // Holds the script until the score screen has been closed.
    Game::setScriptWait(WAIT_SCREEN_CLOSED, 0);
}

void commandSetPalette(const Operands& operands) { setActorPalette(operands.word(0), operands.word(1)); }

// Turns scene coordinates into screen ones by taking the view's centre as reference. With a view
// 800 wide at viewX 0 and centred on 500, a scene x of 100 becomes 100 + 400 - 500 = 0, the left
// edge. The position is computed once, so it does not follow a camera that moves later.
void commandShowTooltip(const Operands& operands) {
    ShortArray* tooltip = references.tooltip;
    if (tooltip == nullptr || tooltip->length < 3) {
        return;
    }
    (*tooltip)[0] =
        static_cast<int16_t>(operands.word(0) + statics.viewWidth / 2 - statics.viewCentreX + statics.viewX);
    (*tooltip)[1] =
        static_cast<int16_t>(operands.word(1) + statics.viewHeight / 2 - statics.viewCentreY + statics.viewY);
    (*tooltip)[2] = static_cast<int16_t>(operands.word(2));
    statics.tooltipShown = 1;
}

void commandHideTooltip(const Operands&) { statics.tooltipShown = 0; }

// Writes the state word directly, so nothing that setActorState does beyond that takes place.
void commandSetActorStateQuietly(const Operands& operands) {
    world::setWord(CActor::findById(operands.word(0)), world::ActorWord::state, operands.word(1));
}

void commandCloseToolView(const Operands&) { Game::postEvent(EVENT_ONCE | EVENT_CLOSE_TOOL_VIEW); }

void commandStartCodeEntry(const Operands& operands) { startCodeEntry(operands); }

void commandEndCase(const Operands&) { endCase(); }

void commandAdvanceObjectStates(const Operands&) { Game::advanceObjectStates(true, false); }

void commandAllowToolViewExit(const Operands&) { statics.toolViewExitAllowed = 1; }

// Whether a command acts under fast-forward. The skipped ones only show, animate or sound something;
// a command that acts does its own fast-forward part (a notification, a screen) itself.
enum class FastForward : bool { Skipped, Acts };

// A row is found by its position and not by a search, so a new command needs its row at the place
// its opcode dictates.
struct ScriptCommandRow {
    int16_t opcode;
    const char* name;
    // The size in the script data, which may be more than the handler reads. A wrong value would
    // make the loader and the tick take the following bytes for opcodes.
    int32_t operandBytes;
    // Tested before the handler is called, so the handler of a skipped row need not test for
    // fast-forward itself.
    FastForward fastForward;
    void (*handler)(const Operands&);  // nullptr: the command only holds its operands
};

constexpr FastForward kSkipped = FastForward::Skipped;
constexpr FastForward kActs = FastForward::Acts;

// One row per opcode, in opcode order. The trigger conditions are read by the case tables and the
// first-run block by the tick: here they only hold their operands.
constexpr ScriptCommandRow kScriptCommands[] = {
    {OP_GO_TO_LOCATION, "go to location", 4, kActs, commandGoToLocation},
    {OP_SET_LOCATION_STATE, "set location state", 4, kActs, commandSetLocationState},
    {OP_RAISE_CASE_FLAG, "raise case flag", 6, kActs, commandRaiseCaseFlag},
    {OP_SET_ACTOR_STATE, "set actor state", 4, kActs, commandSetActorState},
    {OP_SET_ACTOR_STATE_2, "set actor state 2", 4, kActs, commandSetActorState2},
    {OP_SET_OBJECT_RECORD, "set object record", 4, kActs, commandSetObjectRecord},
    {OP_SET_CASE_OBJECT_STATE, "set case object state", 4, kActs, commandSetCaseObjectState},
    {OP_UNUSED_107, "unused 107", 4, kActs, nullptr},
    {OP_UNUSED_108, "unused 108", 4, kActs, nullptr},
    {OP_START_FLASH, "start flash", 4, kSkipped, commandStartFlash},
    {OP_SHOW_CAPTION_BARS, "show caption bars", 4, kSkipped, commandShowCaptionBars},
    {OP_CLOSE_CAPTION_BARS, "close caption bars", 2, kSkipped, commandCloseCaptionBars},
    {OP_SET_SCROLL_LIMITS, "set scroll limits", 4, kSkipped, commandSetScrollLimits},
    {OP_PLAY_SOUND, "play sound", 2, kSkipped, commandPlaySound},
    {OP_OPEN_PAGED_BROWSER, "open paged browser", 6, kActs, commandOpenPagedBrowser},
    {OP_OPEN_MENU_TEMPLATE, "open menu template", 2, kActs, commandOpenMenuTemplate},
    {OP_SET_CURSOR_SHOWN, "set cursor shown", 2, kSkipped, commandSetCursorShown},
    {OP_SET_HINT_WORD, "set hint word", 2, kSkipped, commandSetHintWord},
    {OP_SET_HUD_LABEL, "set HUD label", 2, kSkipped, commandSetHudLabel},
    {OP_UNUSED_119, "unused 119", 4, kActs, nullptr},
    {OP_ANIMATE_RIGHT_BAR_BUTTON, "animate right bar button", 0, kSkipped, commandAnimateRightBarButton},
    {OP_ANIMATE_LEFT_BAR_BUTTON, "animate left bar button", 0, kSkipped, commandAnimateLeftBarButton},
    {OP_TOGGLE_BLINK, "toggle blink", 4, kSkipped, commandToggleBlink},
    {OP_OPEN_INTERROGATION_VIEW, "open interrogation view", 2, kActs, commandOpenInterrogationView},
    {OP_OPEN_TOOL_VIEW, "open tool view", 4, kSkipped, commandOpenToolView},
    {OP_END_EXAMINE_HINT, "end examine hint", 0, kSkipped, commandEndExamineHint},
    {OP_WAIT, "wait", 4, kActs, commandWait},
    {OP_CAPTION_OR_DIALOG, "caption or dialog", 10, kSkipped, commandCaptionOrDialog},
    {OP_BEGIN_CUT_SCENE, "begin cut-scene", 0, kActs, commandBeginCutScene},
    {OP_END_CUT_SCENE, "end cut-scene", 0, kActs, commandEndCutScene},
    {OP_SELECT_HOTSPOT, "select hotspot", 2, kActs, commandSelectHotspot},
    {OP_START_SHAKE, "start shake", 2, kSkipped, commandStartShake},
    {OP_SET_OBJECT_ANIMATION_MODE, "set object animation mode", 4, kSkipped, commandSetObjectAnimationMode},
    {OP_SET_CAMERA, "set camera", 4, kSkipped, commandSetCamera},
    {OP_GLIDE_CAMERA, "glide camera", 4, kActs, commandGlideCamera},
    {OP_MATCH_OBJECT, "match object", 0, kActs, commandMatchObject},
    {OP_OPEN_FOCUS_VIEW, "open focus view", 6, kSkipped, commandOpenFocusView},
    {OP_CLOSE_FOCUS_VIEW, "close focus view", 0, kSkipped, commandCloseFocusView},
    {OP_SET_OBJECT_BIT, "set object bit", 8, kActs, commandSetObjectBit},
    {OP_START_JITTER, "start jitter", 4, kSkipped, commandStartJitter},
    {OP_STOP_JITTER, "stop jitter", 0, kSkipped, commandStopJitter},
    {OP_TRIGGER_OBJECT_STATE, "trigger on object state", 4, kActs, nullptr},
    {OP_TRIGGER_FLAG_LEVEL, "trigger on flag level", 6, kActs, nullptr},
    {OP_TRIGGER_ACTOR_STATE, "trigger on actor state", 4, kActs, nullptr},
    {OP_TRIGGER_BIT_A, "trigger on bit A", 6, kActs, nullptr},
    {OP_TRIGGER_BIT_B, "trigger on bit B", 6, kActs, nullptr},
    {OP_TRIGGER_INTERROGATION, "trigger on interrogation", 4, kActs, nullptr},
    {OP_SHOW_INTERROGATION_TOPICS, "show interrogation topics", 0, kActs, commandShowInterrogationTopics},
    {OP_IDLE_INTERROGATION, "idle interrogation", 0, kActs, commandIdleInterrogation},
    {OP_SET_OBJECT_HEADER, "set object header", 10, kActs, commandSetObjectHeader},
    {OP_SET_QUESTION_HIGHLIGHT, "set question highlight", 4, kActs, commandSetQuestionHighlight},
    {OP_SHOW_CASE_SCORE, "show case score", 0, kActs, commandShowCaseScore},
    {OP_BEGIN_FIRST_RUN_BLOCK, "begin first-run block", 0, kActs, nullptr},
    {OP_END_FIRST_RUN_BLOCK, "end first-run block", 0, kActs, nullptr},
    {OP_SET_PALETTE, "set palette", 4, kSkipped, commandSetPalette},
    {OP_SHOW_TOOLTIP, "show tooltip", 6, kSkipped, commandShowTooltip},
    {OP_HIDE_TOOLTIP, "hide tooltip", 0, kSkipped, commandHideTooltip},
    {OP_SET_ACTOR_STATE_QUIETLY, "set actor state quietly", 4, kActs, commandSetActorStateQuietly},
    {OP_CLOSE_TOOL_VIEW, "close tool view", 0, kSkipped, commandCloseToolView},
    {OP_START_CODE_ENTRY, "start code entry", 18, kActs, commandStartCodeEntry},
    {OP_END_CASE, "end case", 0, kActs, commandEndCase},
    {OP_ADVANCE_OBJECT_STATES, "advance object states", 0, kActs, commandAdvanceObjectStates},
    {OP_ALLOW_TOOL_VIEW_EXIT, "allow tool view exit", 0, kActs, commandAllowToolViewExit},
};

// rowOf subtracts the first opcode and indexes directly, so row i has to hold opcode 100 + i; two
// rows swapped would run each other's handlers.
constexpr bool rowsFollowOpcodeOrder() {
    for (std::size_t i = 0; i < std::size(kScriptCommands); ++i) {
        if (kScriptCommands[i].opcode != kFirstScriptCommand + static_cast<int32_t>(i)) {
            return false;
        }
    }
    return true;
}
// A larger size would be cut off by the operand reader without notice, and a negative one would
// move the tick backwards.
constexpr bool operandsFitTheReader() {
    for (const ScriptCommandRow& row : kScriptCommands) {
        if (row.operandBytes < 0 || row.operandBytes > kLongestOperands) {
            return false;
        }
    }
    return true;
}
// The order check alone would not notice rows absent at the end, and rowOf would then read past
// the table for the highest opcodes.
static_assert(std::size(kScriptCommands) == kScriptCommandCount, "one row per script command");
static_assert(rowsFollowOpcodeOrder(), "the rows are in opcode order, without gaps");
static_assert(operandsFitTheReader(), "every command's operands fit the operand reader");

// Opcode 133 is row 33. Opcodes outside the range, the track opcodes below 100 among them, give
// nullptr.
const ScriptCommandRow* rowOf(int32_t opcode) {
    if (opcode < kFirstScriptCommand || opcode > kLastScriptCommand) {
        return nullptr;
    }
    return &kScriptCommands[opcode - kFirstScriptCommand];
}

}  // namespace

// -1 keeps an unknown opcode apart from a command that has no operands, whose size is 0.
int32_t script::commandOperandBytes(int32_t opcode) {
    const ScriptCommandRow* row = rowOf(opcode);
    return row != nullptr ? row->operandBytes : -1;
}

const char* script::commandName(int32_t opcode) {
    const ScriptCommandRow* row = rowOf(opcode);
    return row != nullptr ? row->name : "";
}

// A command acts only on the tick of its keyframe and answers its operand size whatever it did.
int32_t Game::execScriptCommand(int32_t opcode, ByteArray* track, int32_t position, int32_t currentTick,
                                int32_t keyframeTick) {
    const ScriptCommandRow* row = rowOf(opcode);
    const int32_t size = scriptOperandSize(opcode);
    // The operands must lie wholly inside the track: with 40 bytes and a size of 4 the last valid
    // position is 36. A keyframe whose tick is not the current one is stepped over without effect.
    if (currentTick != keyframeTick || row == nullptr || track == nullptr || position < 0 ||
        position > track->length - size) {
        return size;
    }
    if (row->handler == nullptr || (row->fastForward == FastForward::Skipped && fastForwarding())) {
        return size;
    }
    // The operands are a temporary copy that lives until the handler returns, so the handler may
    // use them even after a call that moved the track.
    row->handler(Operands(track, position, size));
    return size;
}
