// What the mini-game screens share: the case objects' flag tables, and
// the set-up and leaving of the two sub-location screens (states 16 and 17).
//
// The screens trust their data as the game does, but a missing table, actor or word reads as null
// or -1 (world's rule, actor.h) and is written nowhere, so a scene without the expected actors shows
// nothing instead of crashing.
#pragma once

#include <cstdint>

#include "game/events.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/script/script.h"
#include "game/world/actor.h"

namespace minigames {

// The current scene slot's actors and their words.
using world::actorAt;
using world::ActorWord;
using world::backgroundActor;
using world::BackgroundWord;
using world::levelActor;
using world::ObjectWord;
using world::setWord;
using world::slotTable;
using world::word;

// The flag bits of Game::hintWord (0x1000: the cursor is hidden) that a new hint value keeps.
inline int32_t keepHintFlags(int32_t value) { return (Game::statics.hintWord & kHintFlagBits) | (value & ~kHintFlagBits); }

// The mini-game phases.
inline constexpr int32_t PHASE_START = 0;
inline constexpr int32_t PHASE_RUNNING = -1;
inline constexpr int32_t PHASE_DEALT = 1;
inline constexpr int32_t PHASE_COMPARING = 2;
inline constexpr int32_t PHASE_NEXT_CANDIDATE = 3;
inline constexpr int32_t PHASE_LOST = 4;
inline constexpr int32_t PHASE_WON = 5;

// The mini-game's result is written: the screen closes.
// The popups the mini-games open from templates: the answer, and what to do after a loss.
inline constexpr int32_t MENU_ANSWER = 1;
inline constexpr int32_t MENU_AFTER_LOSS = 2;

// Case objects: 12 words per record; byte 3 names the object's flag table (0xFF none).
inline constexpr int32_t STEP_VIEW_SNAPSHOTS = 51;

// The flag table of case object `object` (its number), null when it has none; the value word of an
// entry of it, -1 when there is none.
ShortArray* objectFlagTable(int32_t object);
int32_t flagValue(ShortArray* table, int32_t entry);

// The sub-location screens' shared activation: the HUD title, bar text, softkeys from the background
// actor; and their music when it is due.
void showSubViewHud();
void startSubViewMusic();
// The scene under the HUD as the sub-location screens show it: the scene viewport and its scroll
// range, the cursor, the camera at the background's start, its hint word, then the HUD.
void activateSubViewScene();
// Saves the progress and replaces the screen by the loading state with the host's re-enter program.
void leaveSubView();

}  // namespace minigames
