// The clean-picture check: the picture the game's incremental drawing leaves in its back buffer must
// be the picture a full redraw of the same state gives. A stale tile cache, a snapshot taken too
// early, a saved background put back over a changed scene all show as a difference.
//
// How it is taken: armed before a frame, the check waits for that frame's paint of the top state
// (the frame's update is done by then). Before the game paints incrementally, the check keeps a copy
// of the whole program state (every statics record and the contents of every object reachable from
// the roots, pixels of drawn-into images included), invalidates everything (the tile cache marked
// stale, every GUI layer redrawn whole, the softkeys, the redraw bits of the screens that paint the
// level below) and sends the top state a paint, and only a paint. That picture is kept, the state put
// back, and the frame goes on: the game paints incrementally from exactly the state the full redraw
// started from, so animations and timers that step while painting step alike in both. After the
// frame, the back buffer is compared with the kept picture.
//
// Two rules of the game make a full redraw differ by design, and the check keeps to them by leaving
// the tile cache as it is: while a focus view or a tool view is open it is no cache but the view's
// own picture of the scene, drawn once as the view opens and shown as it stands; in the picture
// comparison each compared cell is striped in the cache once, and its stripes stay for the round.
// Everywhere else the cache's pixels are dropped too, not only marked stale, so that a part of it no
// tile is drawn into shows in the full redraw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cleanpicture {

// The next paint of the top state (from the game's frame loop) is first drawn in full from the same
// state, and that picture kept. Calling it again while armed keeps it armed; a picture kept from an
// earlier frame is dropped.
void arm();
// Forgets the armed check and any picture kept.
void disarm();
// Whether the armed frame's full redraw was taken.
bool taken();

// The difference between the game's back buffer and the kept full redraw: "" when none, otherwise a
// line naming the stop, how many pixels differ and their bounding box. When no full redraw was kept (no frame painted since arming), the
// full redraw is taken now, from the state after the frame. With TIDEWATCH_SCREEN_DUMPS set, a
// difference saves both pictures there as "<name>-incremental.ppm" and "<name>-redrawn.ppm". Disarms.
std::string difference(const std::string& stopName);

// The observer the check needs on the state machine; install once before the game runs, remove after.
void install();
void uninstall();

// Saves an 800 x 480 RGB 565 picture, row by row, as "<name>.ppm" (spaces turned to '-') in the folder
// TIDEWATCH_SCREEN_DUMPS names; nothing when it is not set.
void savePicture(const std::vector<uint16_t>& picture, const std::string& name);

}  // namespace cleanpicture
