// A player's hands for the story tests. Everything the player does reaches the program through SDL's
// own event queue, a frame at a time, with a player's timing: a click holds the button down for 3 to
// 6 frames while the pointer wanders a pixel or two; a hold stays down until the player lets go; a
// drag moves the pointer over several frames; a key stays down for several frames. The story host
// hands the player one frame at a time (PlayerHands::nextFrame) and waits while a gesture is under
// way, so a stop is looked at only with the player's hands at rest.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>

class PlayerHands {
public:
    // Forgets what was under way and starts the pointer's wandering afresh, so that a run is the same
    // every time.
    void reset();
    // Runs the next frame's part of the gesture under way; false when the hands are at rest.
    bool nextFrame();
    bool busy() const { return !m_frames.empty(); }

    // Points in window coordinates, which are game coordinates on the turned desktop.
    void click(int x, int y);
    // The button down (the pointer moved there first); it stays down until letGo.
    void hold(int x, int y);
    // The pointer, still held, lets go where it is now (near where it was held, up to 2 pixels off).
    void letGo();
    // The pointer, still held, moved to (x, y) unless it is within 2 pixels of it, and let go there.
    void letGoAt(int x, int y);
    // Held at (x, y) and moved to (toX, toY) over `frames` frames, then let go there.
    void drag(int x, int y, int toX, int toY, int frames);
    // Down for 3 to 6 frames, then up.
    void pressKey(SDLKey key);
    // The window's close button: the desktop sends the program SDL's quit event.
    void closeWindow();

    bool holding() const { return m_holding; }

private:
    // The player's jitter, a small generator of our own so that runs repeat exactly.
    int next(int below);
    // The frames of a held button: the pointer wanders up to 2 pixels from where it went down.
    void wander(int frames);

    std::deque<std::function<void()>> m_frames;
    uint32_t m_seed = 1;
    bool m_holding = false;
    int m_downX = 0;
    int m_downY = 0;
    int m_x = 0;
    int m_y = 0;
};

// The one pair of hands the story host feeds to the program.
PlayerHands& player();
