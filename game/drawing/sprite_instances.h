// The sprite-instance pool: 64 game-wide slots of animated sprites that are not scene actors (the
// cursor and its indicators, effects, buttons and icons of screens, pieces of mini-games). A slot is
// an index into parallel arrays of the statics; Game::spriteInstanceOrder lists the live slots
// first, in update and draw order, then the free ones.
//
// Every operation that changes a slot does nothing for a negative slot (the -1 of a full pool), so an
// effect that finds the pool full silently does not appear; the getters answer -1, null or false.
#pragma once

#include <cstdint>

inline constexpr int32_t kSpriteInstanceSlots = 64;

// A slot's flags.
inline constexpr int32_t INSTANCE_UNREAD_1 = 0x01;  // stored by newSpriteInstance, read by nothing
inline constexpr int32_t INSTANCE_UNREAD_2 = 0x02;
inline constexpr int32_t INSTANCE_HELD = 0x04;      // the animation stands still until released
inline constexpr int32_t INSTANCE_ENDING = 0x08;    // not drawn; becomes removed at its next tick
inline constexpr int32_t INSTANCE_REMOVED = 0x10;   // released at the start of the next update
inline constexpr int32_t INSTANCE_CHANGED = 0x20;   // visibility, animation or step changed
inline constexpr int32_t INSTANCE_VISIBLE = 0x40;

// What a slot does after its animation's last step.
inline constexpr int32_t END_CHAIN = 1;  // into the next animation, else end the slot
inline constexpr int32_t END_LOOP = 2;
inline constexpr int32_t END_HOLD = 3;

// Step flags (the fifth byte of an animation step) that post a slot's step events.
inline constexpr int32_t STEP_EVENT_A = 0x10;
inline constexpr int32_t STEP_EVENT_B = 0x20;

// Clip areas of sprite and actor drawing (Game::setClipArea).
inline constexpr int32_t CLIP_SCREEN = 0;
inline constexpr int32_t CLIP_VIEW = 1;
inline constexpr int32_t CLIP_SCENE_BAND = 2;
inline constexpr int32_t CLIP_EXAMINE_COLUMN = 3;

namespace drawing {

// The pool as the first state leaves it: no live slot, the order 0..63, every sprite null.
void resetSpriteInstances();

// Draw layers 0 and 1 are drawn after every screen's paint (Game::drawSpriteInstances). Draw layer 2
// holds what a screen draws itself inside its own picture, where it stands among the rest: the
// popup's icon in its panel, the loading tip's picture and the badge with their GUI elements. Draws
// the live slot as Game::drawSpriteInstances does (in the slot's clip area with useClip, else in
// the clip as it is) and clears its changed flag: what it shows now is drawn.
void drawSpriteInstance(int32_t slot, bool useClip);
// Whether the live slot's look changed (shown, hidden, moved on a step or to another animation)
// since drawSpriteInstance drew it: the screen that draws it must draw it again over what lies under.
bool spriteInstanceChanged(int32_t slot);

}  // namespace drawing
