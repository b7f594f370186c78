// The game's picture and the frame loop's timing (frame.cpp).
#pragma once

#include <cstdint>

// The game's landscape picture, drawn turned onto the 480 x 800 portrait screen.
inline constexpr int32_t kGameWidth = 800;
inline constexpr int32_t kGameHeight = 480;
inline constexpr int32_t kGameCentreX = kGameWidth / 2;
inline constexpr int32_t kGameCentreY = kGameHeight / 2;
// The scene band of the picture, between the top bar and the HUD bar.
inline constexpr int32_t kSceneBandX = 0;
inline constexpr int32_t kSceneBandY = 64;
inline constexpr int32_t kSceneBandWidth = 800;
inline constexpr int32_t kSceneBandHeight = 324;

// Frame timing.
inline constexpr int32_t kFrameCapMilliseconds = 33;
inline constexpr int32_t kTickMilliseconds = 83;
inline constexpr int32_t kPausedSleepMilliseconds = 5;
// The longest wait of one turn of the frame loop for events (the thread's yield waits as long).
inline constexpr int32_t kIdleWaitMilliseconds = 5;
