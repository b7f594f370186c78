// The camera: what part of the scene the player sees and where the player aims. Three points describe
// it: the view rectangle on the screen, the view centre (the scene point shown at the middle of that
// rectangle) and the camera point (the scene point the cursor is drawn at). A scene point (sx, sy) is
// drawn at (viewX + viewWidth / 2 + sx - viewCentreX, viewY + viewHeight / 2 + sy - viewCentreY),
// halves taken as arithmetic shifts.
#pragma once

#include <cstdint>

#include "game/frame.h"      // the scene band
#include "game/hint_word.h"  // the hint values the camera reads

// The cursor's slots in Game::cursorInstances: the cursor, its companion and four indicators.
inline constexpr int32_t kCursorSlots = 6;
inline constexpr int32_t CURSOR_MAIN = 0;
inline constexpr int32_t CURSOR_COMPANION = 1;
inline constexpr int32_t CURSOR_FIRST_INDICATOR = 2;
// The cursor sprite is uiSprites[2].
inline constexpr int32_t kCursorSprite = 2;

// The three view snapshots and their fields; a field of -1 is not set.
inline constexpr int32_t kViewSnapshots = 3;
inline constexpr int32_t SNAPSHOT_CAMERA = 0;
inline constexpr int32_t SNAPSHOT_SCROLL = 1;
inline constexpr int32_t SNAPSHOT_TARGET = 2;
inline constexpr int32_t SNAPSHOT_CENTRE = 3;
inline constexpr int32_t SNAPSHOT_HINT = 4;
inline constexpr int32_t kSnapshotFields = 5;
