// What the mini-game screens share: the actors of the current scene slot by table, the words of an
// actor, the statistics they count, the case objects' flag tables, and the set-up and leaving of the
// two sub-location screens (states 16 and 17).
//
// The screens trust their data as the game does, but a missing table, actor or word reads as null
// or -1 and is written nowhere, so a scene without the expected actors shows nothing instead of
// crashing.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/script/events.h"
#include "game/script/script.h"
#include "game/world/actor.h"

namespace minigames {

// Words of an actor's params.
inline constexpr int32_t PARAM_ID = 1;
inline constexpr int32_t PARAM_X = 2;
inline constexpr int32_t PARAM_Y = 3;
inline constexpr int32_t PARAM_ANIMATION = 5;
inline constexpr int32_t PARAM_STATE = 6;
// Words of an actor's extra params.
inline constexpr int32_t EXTRA_PALETTE = 3;
inline constexpr int32_t EXTRA_ANIMATION_MODE = 5;
// Of the background actor: the scene's set-up.
inline constexpr int32_t EXTRA_CAMERA_X = 4;
inline constexpr int32_t EXTRA_CAMERA_Y = 5;
inline constexpr int32_t EXTRA_HINT_WORD = 6;
inline constexpr int32_t EXTRA_TITLE = 7;
inline constexpr int32_t EXTRA_LEFT_BUTTON = 8;
inline constexpr int32_t EXTRA_RIGHT_BUTTON = 9;
inline constexpr int32_t EXTRA_RIGHT_SOFTKEY = 10;
inline constexpr int32_t EXTRA_LEFT_SOFTKEY = 11;
inline constexpr int32_t EXTRA_MUSIC = 12;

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
// The notifications' icon sprite.
inline constexpr int32_t kNotificationIcon = 133;
// The popups the mini-games open from templates: the answer, and what to do after a loss.
inline constexpr int32_t MENU_ANSWER = 1;
inline constexpr int32_t MENU_AFTER_LOSS = 2;

// Case objects: 12 words per record; byte 3 names the object's flag table (0xFF none).
inline constexpr int32_t STEP_VIEW_SNAPSHOTS = 51;

// The current scene slot's table of the per-slot tables, null when there is none.
ObjectArray* slotTable(ObjectArray* tables);
CActor* actorAt(ObjectArray* table, int32_t index);
// The background actor of the current scene slot.
CActor* backgroundActor();
// -1 for a word the actor does not have.
int32_t param(CActor* actor, int32_t index);
int32_t extraParam(CActor* actor, int32_t index);
void setParam(CActor* actor, int32_t index, int32_t value);
void setExtraParam(CActor* actor, int32_t index, int32_t value);
// The actor of the current slot's level table at the index (actors 7, 9, 10, 75, 76 ...).
CActor* levelActor(int32_t index);

int32_t statistic(int32_t index);
void setStatistic(int32_t index, int32_t value);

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
