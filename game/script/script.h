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

// Track types and the track commands below 100 that the tick carries out itself.
inline constexpr int32_t TRACK_CAMERA = 1;
inline constexpr int32_t TRACK_ACTOR = 2;
inline constexpr int32_t kFirstScriptCommand = 100;
inline constexpr int32_t kLastScriptCommand = 162;
inline constexpr int32_t kScriptCommandCount = kLastScriptCommand - kFirstScriptCommand + 1;

// Script time: -1 idle, -2 ended, 0 and above the tick the next tick processes.
inline constexpr int16_t SCRIPT_IDLE = -1;
inline constexpr int16_t SCRIPT_ENDED = -2;

// The events scripts wait for (the low byte of an event code).
inline constexpr int32_t EVENT_SCREEN_CLOSED = 17;
inline constexpr int32_t EVENT_JITTER_ENDED = 18;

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
