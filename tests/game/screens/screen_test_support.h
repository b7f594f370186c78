// The screens on whole frames: each frame latches the keys, updates and paints the top state as the
// canvas does, 40 ms after the last; input arrives through the canvas's own callbacks, with stylus
// points given in game coordinates.
#pragma once

#include "game/game.h"
#include "game/input.h"
#include "tests/game/drawing/drawing_test_support.h"

class ScreenTest : public DrawingTest {
public:
    static constexpr uint32_t kFrameMs = 40;

    void frame() {
        m_clock.advance(kFrameMs);
        paintFrame();
    }
    void frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            frame();
        }
    }
    // Game point (x, y) is screen point (480 - y, x).
    void press(int32_t x, int32_t y) { Game::pointerPressed(game(), 480 - y, x); }
    void release(int32_t x, int32_t y) { Game::pointerReleased(game(), 480 - y, x); }
    void key(int32_t code) {
        Game::keyPressed(game(), code);
        Game::keyReleased(game(), code);
    }
};
