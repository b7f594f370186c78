// The game's state machine: the messages every state handler answers, the state ids that have a
// handler, and the shape of the state stack (states.cpp).
#pragma once

#include <cstdint>

// State messages.
inline constexpr int32_t MSG_ENTER = 0;
inline constexpr int32_t MSG_EXIT = 1;
inline constexpr int32_t MSG_UPDATE = 2;
inline constexpr int32_t MSG_PAINT = 3;
inline constexpr int32_t MSG_DEACTIVATE = 4;
inline constexpr int32_t MSG_ACTIVATE = 5;
inline constexpr int32_t MSG_PAUSE = 6;
inline constexpr int32_t MSG_RESUME = 7;

// State ids with a handler.
inline constexpr int32_t STATE_DIALOG_BOX = 0;
inline constexpr int32_t STATE_FOCUS_VIEW = 1;
inline constexpr int32_t STATE_LOCATION_VIEW = 2;
inline constexpr int32_t STATE_PAGED_BROWSER = 3;
inline constexpr int32_t STATE_STARTUP = 4;
inline constexpr int32_t STATE_INTERROGATION_VIEW = 5;
inline constexpr int32_t STATE_LOADING_PROGRAM = 6;
inline constexpr int32_t STATE_TEXT_SCROLLER = 7;
inline constexpr int32_t STATE_MAIN_MENU = 8;
inline constexpr int32_t STATE_GUI_PAGE = 11;
inline constexpr int32_t STATE_POPUP_MENU = 12;
inline constexpr int32_t STATE_EXAMINE_PANEL = 14;
inline constexpr int32_t STATE_TOOL_VIEW = 15;
inline constexpr int32_t STATE_PICTURE_COMPARISON = 16;
inline constexpr int32_t STATE_PAIR_GAME = 17;
inline constexpr int32_t STATE_SLIDER = 18;
inline constexpr int32_t STATE_SOUND_QUESTION = 19;
// Ids 9, 10 and 13 have no handler: their messages are ignored. Id 9 still counts among the screens
// that resume without opening the in-game menu.
inline constexpr int32_t STATE_UNHANDLED_9 = 9;

// The stack holds levels 0..14; a push also writes the start of the next level's parameters.
inline constexpr int32_t kStateStackSize = 16;
inline constexpr int32_t kMaximumStateLevel = kStateStackSize - 2;
inline constexpr int32_t kStateParamsSize = 256;

// State parameters: each level's values lie one after the other in stateParams from the start of
// the level, big-endian, each as wide as its type (int8_t, int16_t or int32_t); a read gives the
// value sign-extended. Both move stateParamsPos past the value; one that would not fit in the
// buffer is reported, and neither written nor read (the read gives 0). Writing begins with
// Game::beginStateParams (the next level), reading with Game::beginReadingStateParams (a level's
// own); Game::writeStateParam and Game::readStateParam are the int32_t ones.
namespace states {

template <class Value>
void writeParam(Value value);
template <class Value>
Value readParam();

}  // namespace states
inline constexpr int32_t kStateActivated = static_cast<int32_t>(0x80000000u);
