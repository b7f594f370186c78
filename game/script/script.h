// The event scripts and the case tables they change.
//
// Script data (a data entry, little-endian): a signed count of scripts, then per script its id
// (16 bits), a signed track count, two bytes nothing reads, and the tracks. A track is its type
// (1 camera, 2 actor, other commands), its smooth flag, for an actor track the actor id (16 bits),
// a signed 16-bit keyframe count and the keyframes: a time (16 bits, x 30 / 12 gives the tick), a
// signed command count and the commands, each a 16-bit opcode and its operands. The loader keeps
// each track as a copy from its type byte to the end of its last keyframe with two more bytes, the
// position of its first keyframe (low byte first); a track has finished once its position reaches
// the copy's length minus 2.
#pragma once

#include <cstdint>

#include "game/events.h"

// Track types.
inline constexpr int32_t TRACK_CAMERA = 1;
inline constexpr int32_t TRACK_ACTOR = 2;

// The opcodes. Below 100 the track opcodes, which the tick carries out itself (script_engine.cpp);
// 100 and above the script commands (script_commands.cpp). Each table there holds one row per opcode
// with its operand bytes. Operands are little-endian; w0, w1 ... are signed 16-bit words in order,
// and a command may use fewer bytes than its size. Any other opcode below 100 has no operands and no
// effect; an opcode past 162 is no command, and the loader ends the track before it.
enum ScriptOpcode : int16_t {
    // Track opcodes. A move sets the track's target at its keyframe's tick (a smooth track glides
    // there, another jumps); -1 for x or y keeps the camera's or the actor's own value.
    OP_CAMERA_SCROLL_TO = 11,      // x, y: the view's top-left corner (the centre is 400, 162 further)
    OP_CAMERA_CENTRE_ON = 12,      // x, y: the view's centre
    OP_CAMERA_LOOK_AT_ACTOR = 13,  // track number (1 byte), dx, dy: the middle of that track's actor
    OP_ACTOR_MOVE_21 = 21,         // x, y: the track's actor
    OP_ACTOR_ANIMATION_22 = 22,    // animation (1 signed byte): the actor's animation word
    OP_TRACK_UNUSED_23 = 23,       // 4 bytes, no effect
    OP_TRACK_UNUSED_24 = 24,       // 4 bytes, no effect
    OP_ACTOR_MOVE_31 = 31,         // as 21
    OP_ACTOR_ANIMATION_32 = 32,    // as 22
    OP_TRACK_UNUSED_34 = 34,       // 4 bytes, no effect
    OP_TRACK_UNUSED_35 = 35,       // 6 bytes, no effect
    OP_TRACK_UNUSED_36 = 36,       // 8 bytes, no effect
    OP_TRACK_UNUSED_37 = 37,       // 2 bytes, no effect
    OP_TRACK_UNUSED_38 = 38,       // 4 bytes, no effect
    OP_TRACK_UNUSED_39 = 39,       // 6 bytes, no effect
    OP_ACTOR_MOVE_41 = 41,         // as 21
    OP_ACTOR_ANIMATION_42 = 42,    // as 22
    OP_TRACK_UNUSED_43 = 43,       // 4 bytes, no effect
    OP_TRACK_UNUSED_44 = 44,       // 4 bytes, no effect

    // Script commands. FF: does nothing under fast-forward.
    OP_GO_TO_LOCATION = 100,          // w0 kind, w1 argument
    OP_SET_LOCATION_STATE = 101,      // w0 location, w1 map state (its notification FF)
    OP_RAISE_CASE_FLAG = 102,         // w0 | w1 the flag, the byte at 4 its level
    OP_SET_ACTOR_STATE = 103,         // w0 actor id, w1 state (rules checked)
    OP_SET_ACTOR_STATE_2 = 104,       // as 103, through setActorState2
    OP_SET_OBJECT_RECORD = 105,       // w0 object record, w1 state byte (its notification FF)
    OP_SET_CASE_OBJECT_STATE = 106,   // w0 case object, w1 state
    OP_UNUSED_107 = 107,              // 4 bytes, no effect
    OP_UNUSED_108 = 108,              // 4 bytes, no effect
    OP_START_FLASH = 109,             // FF. w0 duration, w1 period
    OP_SHOW_CAPTION_BARS = 110,       // FF. w0 duration, w1 mode (2: full height)
    OP_CLOSE_CAPTION_BARS = 111,      // FF. w0 duration
    OP_SET_SCROLL_LIMITS = 112,       // FF. w0 left, w1 right, in 480ths of the scene's 800
    OP_PLAY_SOUND = 113,              // FF. w0 sound
    OP_OPEN_PAGED_BROWSER = 114,      // w0 mode, w1 mask, w2 value (FF: only stored)
    OP_OPEN_MENU_TEMPLATE = 115,      // w0 menu template
    OP_SET_CURSOR_SHOWN = 116,        // FF. w0: -1 hides the cursor, 0 shows it
    OP_SET_HINT_WORD = 117,           // FF. w0 the hint word below its kept bits
    OP_SET_HUD_LABEL = 118,           // FF. w0 TextId
    OP_UNUSED_119 = 119,              // 4 bytes, no effect
    OP_ANIMATE_RIGHT_BAR_BUTTON = 120,  // FF
    OP_ANIMATE_LEFT_BAR_BUTTON = 121,   // FF
    OP_TOGGLE_BLINK = 122,            // FF. w0 GUI layer, w1 element
    OP_OPEN_INTERROGATION_VIEW = 123, // w0 (a 32-bit state parameter)
    OP_OPEN_TOOL_VIEW = 124,          // FF. w0 the tool (a ToolKind, stored in 16 bits), w1 unread
    OP_END_EXAMINE_HINT = 125,        // FF
    OP_WAIT = 126,                    // w0 wait kind, w1 argument
    OP_CAPTION_OR_DIALOG = 127,       // FF. w0 TextId, w1 mode: 0 the top, 1 the bottom caption, 2 the dialog
                                      // box (w0, w2, w3, w4) and a wait for it to close
    OP_BEGIN_CUT_SCENE = 128,
    OP_END_CUT_SCENE = 129,
    OP_SELECT_HOTSPOT = 130,          // w0 hotspot id
    OP_START_SHAKE = 131,             // FF. w0 duration
    OP_SET_OBJECT_ANIMATION_MODE = 132,  // FF. w0 actor id, w1 mode
    OP_SET_CAMERA = 133,              // FF. w0 x, w1 y
    OP_GLIDE_CAMERA = 134,            // w0 x, w1 y on the 176 x 204 map (the glide FF; holds a cut-scene's scripts)
    OP_MATCH_OBJECT = 135,
    OP_OPEN_FOCUS_VIEW = 136,         // FF. w0 hotspot layer, the 32-bit shade colour at 2
    OP_CLOSE_FOCUS_VIEW = 137,        // FF
    OP_SET_OBJECT_BIT = 138,          // w0 case object, w1 bit, w2 value, w3 field (1: B, else A)
    OP_START_JITTER = 139,            // FF. w0 duration, w1 amplitude
    OP_STOP_JITTER = 140,             // FF
    // Trigger conditions (case_objects.cpp reads them); no effect when a script meets them.
    OP_TRIGGER_OBJECT_STATE = 141,    // w0 state, w1 case object
    OP_TRIGGER_FLAG_LEVEL = 142,      // w0 level, w1 | w2 the flag
    OP_TRIGGER_ACTOR_STATE = 143,     // w0 state, w1 actor id
    OP_TRIGGER_BIT_A = 144,           // w0 value, w1 case object, w2 bit
    OP_TRIGGER_BIT_B = 145,           // w0 value, w1 case object, w2 bit
    OP_TRIGGER_INTERROGATION = 146,   // w0, w1
    OP_SHOW_INTERROGATION_TOPICS = 147,
    OP_IDLE_INTERROGATION = 148,
    OP_SET_OBJECT_HEADER = 149,       // w0 case object, w1 number, w2, w3, w4 scripts
    OP_SET_QUESTION_HIGHLIGHT = 150,  // w0 question, w1 1 highlighted
    OP_SHOW_CASE_SCORE = 151,
    OP_BEGIN_FIRST_RUN_BLOCK = 152,   // the tick skips up to 153 unless the script first ends here
    OP_END_FIRST_RUN_BLOCK = 153,
    OP_SET_PALETTE = 154,             // FF. w0 actor id, w1 palette
    OP_SHOW_TOOLTIP = 155,            // FF. w0 x, w1 y, w2 TextId
    OP_HIDE_TOOLTIP = 156,            // FF
    OP_SET_ACTOR_STATE_QUIETLY = 157, // w0 actor id, w1 state (no rules checked)
    OP_CLOSE_TOOL_VIEW = 158,         // FF
    OP_START_CODE_ENTRY = 159,        // w0 hotspot layer, w1 and w2 the codes, w3 digit actor, w4 chain actor,
                                      // w5..w7 scripts, w8 count
    OP_END_CASE = 160,
    OP_ADVANCE_OBJECT_STATES = 161,
    OP_ALLOW_TOOL_VIEW_EXIT = 162,
};

inline constexpr int32_t kFirstScriptCommand = OP_GO_TO_LOCATION;
inline constexpr int32_t kLastScriptCommand = OP_ALLOW_TOOL_VIEW_EXIT;
inline constexpr int32_t kScriptCommandCount = kLastScriptCommand - kFirstScriptCommand + 1;

// The popup a case object's state change opens: -1 fields are left as the popup's template has them.
struct ObjectChangePopup {
    bool opened;
    int32_t title;
    int32_t body;
    int32_t iconSprite;
    int32_t iconAnimation;
};

namespace script {

// Which popup, if any, the change of the object's state opens (nothing while fast-forwarding).
ObjectChangePopup objectChangePopup(int32_t object, int32_t oldState, int32_t newState);
// The operand bytes of a script command from its row (script_commands.cpp); -1 outside 100..162.
int32_t commandOperandBytes(int32_t opcode);
// A script command's name from its row, for messages; "" outside 100..162.
const char* commandName(int32_t opcode);

}  // namespace script

// Script time: -1 idle, -2 ended, 0 and above the tick the next tick processes.
inline constexpr int16_t SCRIPT_IDLE = -1;
inline constexpr int16_t SCRIPT_ENDED = -2;

// What a script's wait (OP_WAIT) ends on; a kind without a name below ends only under fast-forward.
inline constexpr int32_t WAIT_CAMERA = 0;           // the camera stands at its target
inline constexpr int32_t WAIT_SCREEN_SOFTKEYS = 1;  // EVENT_SCREEN_CLOSED, offering the left softkey meanwhile
inline constexpr int32_t WAIT_FLASH = 2;            // EVENT_FLASH_ENDED
inline constexpr int32_t WAIT_EVENT_10 = 3;         // event 10, which nothing posts
inline constexpr int32_t WAIT_TIMER = 4;            // the argument's milliseconds
inline constexpr int32_t WAIT_SHAKE = 5;            // EVENT_SHAKE_ENDED
inline constexpr int32_t WAIT_ANIMATION = 6;        // EVENT_ACTOR_ANIMATION_ENDED: an object's animation ended
inline constexpr int32_t WAIT_NOW = 7;              // at the next check
inline constexpr int32_t WAIT_SCREEN_CLOSED = 8;    // EVENT_SCREEN_CLOSED
inline constexpr int32_t WAIT_CAPTION_BAR = 9;      // EVENT_TRANSITION_ENDED: the top caption bar arrived

// CaseObject: twelve shorts per record of Game::caseObjects; records 0..69 are used, 4..65 are the
// case objects proper. Word 0 the state, the high byte of word 1 the flag table (-1 none), words
// 2..6 bit field A, words 7..11 bit field B.
inline constexpr int32_t kCaseObjectWords = 12;
inline constexpr int32_t kCaseObjectCount = 70;
inline constexpr int32_t kFirstCaseObject = 4;
inline constexpr int32_t kLastCaseObject = 65;
inline constexpr int32_t kObjectBits = 80;
inline constexpr int32_t kObjectRecordWords = 6;  // the shorts of a record of Game::objectRecords
inline constexpr int32_t kBitFieldA = 2;           // the words of a case object holding its two bit fields
inline constexpr int32_t kBitFieldB = 7;
inline constexpr int32_t kFirstCaseFlag = 7;       // the first word of a case object's flags
inline constexpr int32_t OBJECT_HELD = 0x1;        // a case object's state bit: the player holds it
// The icon sprite of the notification popups the scripts, the case objects and the mini-games open
// (Game::openMenu's iconSprite).
inline constexpr int32_t kNotificationIcon = 133;
// The entries of an object's flag table whose value words are the object's name and its kind.
inline constexpr int32_t kNameEntry = 0;
inline constexpr int32_t kCategoryEntry = 6;

// Trigger code types: type << 28 | (index & 0xFFF) << 16 | (value & 0xFFFF); -1 re-checks every rule.
inline constexpr int32_t TRIGGER_OBJECT_STATE = 1;
inline constexpr int32_t TRIGGER_FLAG_LEVEL = 2;
inline constexpr int32_t TRIGGER_GAME_FLAGS = 3;
inline constexpr int32_t TRIGGER_ACTOR_STATE = 4;
inline constexpr int32_t TRIGGER_BIT_A = 5;
inline constexpr int32_t TRIGGER_BIT_B = 6;
inline constexpr int32_t TRIGGER_INTERROGATION = 7;
