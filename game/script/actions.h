// The actions (actions.cpp): Game::doAction (action, flags) carries out the action a button names
// (its names are in game/action_ids.h, where every area can use them).
#pragma once

#include <cstdint>

#include "game/action_ids.h"

// The flag word of an action call: a script id instead of an action, a close of the top state
// afterwards, and an argument in the low twelve bits.
inline constexpr int32_t ACTION_FLAG_RUNS_SCRIPT = 0x1000;
inline constexpr int32_t ACTION_FLAG_CLOSES_STATE = 0x2000;
inline constexpr int32_t ACTION_ARGUMENT_MASK = 0xFFF;

// Game::selectPageItem(page, item, row), page by page:
//   GUI_PAGE_MODE          item is the game mode shown, wrapped into 0..2; row is not used.
//   GUI_PAGE_OPTIONS       item PAGE_OPTIONS_MOVE moves the cursor to row 0..3 (past the rows the game
//                          mode locks); any other item toggles the option under the cursor.
//   GUI_PAGE_TOPICS        item is the topic shown, wrapped into the list; row is the text's scroll,
//                          and scroll 0 fills the page afresh.
//   GUI_PAGE_OPTIONS_LIST  row is the list entry chosen; item is not used.
inline constexpr int32_t PAGE_OPTIONS_MOVE = 0;
