// The codes of the event queue (Game::postEvent, removeEvent and findEvent in events.cpp).
// A code is an event id in its low byte and how it is queued in the bits above it; the queue finds
// and removes an event by its id alone. Scripts wait for some of them (script.h's wait kinds); the
// screens, the camera and the actors post and take the rest.
#pragma once

#include <cstdint>

inline constexpr int32_t kEventIdBits = 0xFF;
inline constexpr int32_t EVENT_ONCE = 0x100;  // not posted while an event of its id is queued
inline constexpr int32_t EVENT_KEPT = 0x200;  // stays queued when it is taken

inline constexpr int32_t EVENT_SCAN = 3;                    // the tool view's scan is asked for
inline constexpr int32_t EVENT_CURSOR_ANIMATION_ENDED = 4;  // a cursor slot's animation (or the logo's) has run
inline constexpr int32_t EVENT_ACTOR_ANIMATION_ENDED = 5;
inline constexpr int32_t EVENT_TRANSITION_ENDED = 7;        // and one more per transition record
inline constexpr int32_t EVENT_PROCEED = 9;                 // the examine panel closes, the text scroller skips
inline constexpr int32_t EVENT_UNPOSTED = 10;             // a wait kind waits for it; nothing posts it
inline constexpr int32_t EVENT_SHAKE_ENDED = 12;
inline constexpr int32_t EVENT_FLASH_ENDED = 13;
inline constexpr int32_t EVENT_CLOSE_TOOL_VIEW = 15;
inline constexpr int32_t EVENT_LEAVE_FOCUS_VIEW = 16;
inline constexpr int32_t EVENT_SCREEN_CLOSED = 17;        // a screen over the scene has closed
inline constexpr int32_t EVENT_JITTER_ENDED = 18;
inline constexpr int32_t EVENT_RESULT = 20;                 // a mini-game's result is left
