// The HUD's pieces that screens share (hud.cpp): the shortcut buttons' zones and animations, the
// mini-game timer bar, the highlight rectangles, the marker placement and the shared drawing
// helpers.
#pragma once

#include <cstdint>

// A transition record (Game::transitions, one per highlight rectangle, kHighlightRecordSize words)
// whose change A, word 3, holds this has finished.
inline constexpr int32_t kTransitionFinished = 666;

namespace drawing {

// The highlight rectangles' records in Game::highlightBars: colour, x, y, width, height, unused.
inline constexpr int32_t kHighlightRecordSize = 6;

// The directions of Game::drawArrowHead: where the head points.
inline constexpr int32_t ARROW_UP = 0;
inline constexpr int32_t ARROW_RIGHT = 1;
inline constexpr int32_t ARROW_DOWN = 2;
inline constexpr int32_t ARROW_LEFT = 3;

// The bottom bar's side buttons answer the stylus in these areas (x, y, width, height).
inline constexpr int32_t kLeftButtonZone[4] = {141, 390, 100, 72};
inline constexpr int32_t kRightButtonZone[4] = {558, 390, 100, 72};

// The HUD over a screen's own picture, the same on every screen that shows it: the overlay layer,
// the bar's side buttons pressed or idle under the stylus, and, while the bar shows, its layer with
// the highlight rectangles on top.
void paintHud();

}  // namespace drawing
