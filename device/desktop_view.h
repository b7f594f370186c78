// How a desktop window shows the phone's portrait screen. The game draws its landscape picture
// turned onto the screen (game pixel (x, y) lands on screen pixel (479 - y, x)); the turned window
// undoes that, so the player sees the picture upright, and maps mouse points back to screen points.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "device/app_shell.h"

struct WindowSize {
    int32_t width;
    int32_t height;
};

WindowSize desktopWindowSize(DesktopLayout layout);

// The screen point shown at a window point.
void screenPointOfWindowPoint(DesktopLayout layout, int32_t& x, int32_t& y);

// Copies the portrait screen into the landscape window turned back: window pixel (x, y) shows screen
// pixel (screen width - 1 - y, x). The window must be as wide as the screen is high and as high as
// it is wide; both are 16-bit.
void blitTurned(SDL_Surface* screen, SDL_Surface* window);

// Only the left button is the stylus; the wheel and the other buttons are no taps.
inline constexpr uint8_t kStylusButton = SDL_BUTTON_LEFT;
