/*
 * Sizes the desktop window for the chosen layout, maps window points back to the portrait screen,
 * and copies the 16-bit screen into a window turned by a quarter. The point mapping and the copy
 * use the same formula, so a click lands on the pixel drawn under it.
 */
#include "device/desktop_view.h"

WindowSize desktopWindowSize(DesktopLayout layout) {
    if (layout == DesktopLayout::Turned) {
        return {kScreenHeight, kScreenWidth};
    }
    return {kScreenWidth, kScreenHeight};
}

void screenPointOfWindowPoint(DesktopLayout layout, int32_t& x, int32_t& y) {
    if (layout != DesktopLayout::Turned) {
        return;
    }
    // x is overwritten before y is set, so the window's x is saved first. On a screen 480 wide,
    // window point (10, 0) becomes (479, 10).
    const int32_t windowX = x;
    x = kScreenWidth - 1 - y;
    y = windowX;
}

void blitTurned(SDL_Surface* screen, SDL_Surface* window) {
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) {
        return;
    }
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0) {
        if (SDL_MUSTLOCK(screen)) {
            SDL_UnlockSurface(screen);
        }
        return;
    }
    // Each window side is held to the opposite screen side, so mismatched sizes copy only the
    // common part.
    const int32_t width = window->w < screen->h ? window->w : screen->h;
    const int32_t height = window->h < screen->w ? window->h : screen->w;
    const int32_t screenPitch = screen->pitch / 2;
    const auto* screenPixels = static_cast<const uint16_t*>(screen->pixels);
    auto* windowRow = static_cast<uint8_t*>(window->pixels);
    for (int32_t y = 0; y < height; ++y) {
        // A window row is a screen column, read top to bottom.
        const uint16_t* source = screenPixels + (screen->w - 1 - y);
        auto* destination = reinterpret_cast<uint16_t*>(windowRow);
        for (int32_t x = 0; x < width; ++x) {
            destination[x] = *source;
            source += screenPitch;
        }
        windowRow += window->pitch;
    }
    if (SDL_MUSTLOCK(window)) {
        SDL_UnlockSurface(window);
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
}
