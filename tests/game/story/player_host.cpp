/*
 * Turns a player's gestures into a queue of small closures, one per frame, that feed
 * ScriptedInput. The gesture methods only append to the queue; nextFrame takes the oldest closure
 * and runs it. Pointer position and the held flag therefore change when a frame runs, not when a
 * gesture is queued, and gestures queued together play in order.
 */
#include "tests/game/story/player_host.h"

#include <algorithm>
#include <cstdlib>

#include "tests/support/device_host.h"

namespace {

// A click holds the button for this many frames or up to 3 more; a key likewise.
constexpr int kShortestPress = 3;
constexpr int kPressSpread = 4;
// How far the pointer wanders from where the button went down.
constexpr int kWander = 2;

}  // namespace

void PlayerHands::reset() {
    m_frames.clear();
    m_seed = 1;
    m_holding = false;
}

bool PlayerHands::nextFrame() {
    if (m_frames.empty()) {
        return false;
    }
    // Taken off the queue before it runs, so a frame that queues or clears frames does not disturb
    // the closure being executed.
    const std::function<void()> frame = std::move(m_frames.front());
    m_frames.pop_front();
    frame();
    return true;
}

int PlayerHands::next(int below) {
    // The low bits of such a generator repeat quickly, so the upper half is used. The result lies
    // in 0 to below - 1; below must be positive.
    m_seed = m_seed * 1103515245u + 12345u;
    return static_cast<int>((m_seed >> 16) % static_cast<uint32_t>(below));
}

void PlayerHands::wander(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        m_frames.push_back([this] {
            const int x = std::clamp(m_x + next(3) - 1, m_downX - kWander, m_downX + kWander);
            const int y = std::clamp(m_y + next(3) - 1, m_downY - kWander, m_downY + kWander);
            if (x != m_x || y != m_y) {
                m_x = x;
                m_y = y;
                ScriptedInput::move(m_x, m_y, SDL_BUTTON(SDL_BUTTON_LEFT));
            }
        });
    }
}

void PlayerHands::hold(int x, int y) {
    // A button still down from a hold is let go first.
    letGo();
    m_frames.push_back([this, x, y] {
        // The pointer comes to the point with the button up, which the program does not see.
        ScriptedInput::move(x, y, 0);
        m_downX = m_x = x;
        m_downY = m_y = y;
        m_holding = true;
        ScriptedInput::press(x, y);
    });
}

void PlayerHands::letGo() {
    m_frames.push_back([this] {
        if (m_holding) {
            m_holding = false;
            ScriptedInput::release(m_x, m_y);
        }
    });
}

void PlayerHands::letGoAt(int x, int y) {
    m_frames.push_back([this, x, y] {
        // Decided when the frame runs, since earlier wandering frames settle m_x and m_y only
        // then.
        if (m_holding && (std::abs(x - m_x) > kWander || std::abs(y - m_y) > kWander)) {
            m_x = x;
            m_y = y;
            ScriptedInput::move(x, y, SDL_BUTTON(SDL_BUTTON_LEFT));
        }
    });
    letGo();
}

void PlayerHands::click(int x, int y) {
    hold(x, y);
    // The hold's own frame counts as the first: 2 to 5 wandering frames make 3 to 6 with the
    // button down.
    wander(kShortestPress - 1 + next(kPressSpread));
    letGo();
}

void PlayerHands::drag(int x, int y, int toX, int toY, int frames) {
    hold(x, y);
    for (int frame = 1; frame <= frames; ++frame) {
        m_frames.push_back([this, x, y, toX, toY, frame, frames] {
            // Multiplying before dividing makes the last frame land exactly on the target: 10 to
            // 20 in 3 frames gives 13, 16, 20.
            m_x = x + (toX - x) * frame / frames;
            m_y = y + (toY - y) * frame / frames;
            ScriptedInput::move(m_x, m_y, SDL_BUTTON(SDL_BUTTON_LEFT));
        });
    }
    letGo();
}

void PlayerHands::pressKey(SDLKey key) {
    m_frames.push_back([key] { ScriptedInput::key(key, true); });
    for (int frame = kShortestPress - 1 + next(kPressSpread); frame > 0; --frame) {
        // An empty frame just lets time pass with the key down.
        m_frames.push_back([] {});
    }
    m_frames.push_back([key] { ScriptedInput::key(key, false); });
}

void PlayerHands::closeWindow() {
    m_frames.push_back([] { ScriptedInput::quit(); });
}

PlayerHands& player() {
    static PlayerHands hands;
    return hands;
}
