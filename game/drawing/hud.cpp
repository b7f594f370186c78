// The drawing helpers that GUI elements, menus and screens share: the rounded panel, a sprite frame
// aligned in a rectangle, pip rows, and the arrow head with its triangle filler.
//
// The triangle filler draws one horizontal line per row with integer arithmetic only; rows outside
// the clip are not visited, which changes no pixel and keeps a huge triangle cheap.
#include <algorithm>
#include <utility>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "runtime/java_arithmetic.h"

namespace {

using lcdui::Graphics;

// The panel's corners and the speech tail's frames (uiSprites[5]).
constexpr int32_t kPanelArcWidth = 12;
constexpr int32_t kPanelArcHeight = 13;
constexpr int32_t kTailSprite = 5;
constexpr int32_t kLeftTailFrame = 9;
constexpr int32_t kRightTailFrame = 10;

// Aligned frames: the alignment bits of the flags.
constexpr int32_t ALIGN_RIGHT = 0x100;
constexpr int32_t ALIGN_CENTRE = 0x200;
constexpr int32_t ALIGN_BOTTOM = 0x400;
constexpr int32_t ALIGN_MIDDLE = 0x800;

// Pips: frames of iconSprites[1], full up to the rating's step, empty after it.
constexpr int32_t kPipSprite = 1;
constexpr int32_t kFullPipFrame = 0;
constexpr int32_t kEmptyPipFrame = 1;
constexpr int32_t kPipSpacingDivisor = 10;

// Arrow heads.
constexpr int32_t ARROW_UP = 0;
constexpr int32_t ARROW_RIGHT = 1;
constexpr int32_t ARROW_DOWN = 2;

Sprite* spriteSlot(ObjectArray* sprites, int32_t slot) {
    return sprites != nullptr && slot < sprites->length ? static_cast<Sprite*>((*sprites)[slot]) : nullptr;
}

struct Point {
    int32_t x;
    int32_t y;
};

// x on the edge from a to b at row y (a.y != b.y), truncating toward zero as the game does.
int32_t edgeX(Point a, Point b, int32_t y) {
    const int64_t offset = static_cast<int64_t>(y - a.y) * (b.x - a.x) / (b.y - a.y);
    return static_cast<int32_t>(a.x + offset);
}

}  // namespace

void Game::drawRoundPanel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t tailX, int32_t tailY, int32_t,
                          bool tailLeft, bool, int32_t fill, int32_t border) {
    Graphics* g = statics.references.drawGraphics;
    if (g == nullptr) {
        return;
    }
    Graphics::setColor(g, border);
    Graphics::fillRoundRect(g, x - 1, y - 1, w + 2, h + 2, kPanelArcWidth, kPanelArcHeight);
    Graphics::setColor(g, fill);
    Graphics::fillRoundRect(g, x, y, w, h, kPanelArcWidth, kPanelArcHeight);
    if (tailX != -1 && tailY != -1) {
        if (Sprite* sprite = spriteSlot(statics.references.uiSprites, kTailSprite); sprite != nullptr) {
            Sprite::paintFrame(sprite, g, tailLeft ? kLeftTailFrame : kRightTailFrame, tailX, tailY, 0, 0, 0);
        }
    }
}

void Game::drawFrameAligned(Sprite* sprite, int32_t frame, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags) {
    Graphics* g = statics.references.drawGraphics;
    IntArray* rect = statics.references.frameRect;
    if (sprite == nullptr || frame < 0 || g == nullptr || rect == nullptr) {
        return;
    }
    getFrameRect(sprite, -1, frame);
    const int32_t frameWidth = (*rect)[2];
    const int32_t frameHeight = (*rect)[3];
    int32_t px = x;
    if ((flags & ALIGN_RIGHT) != 0) {
        px = x + w - frameWidth;
    } else if ((flags & ALIGN_CENTRE) != 0) {
        px = x + ((w - frameWidth) >> 1);
    }
    int32_t py = y;
    if ((flags & ALIGN_BOTTOM) != 0) {
        py = y + h - frameHeight;
    } else if ((flags & ALIGN_MIDDLE) != 0) {
        py = y + ((h - frameHeight) >> 1);
    }
    Sprite::paintFrame(sprite, g, frame, px, py, 0, 0, 0);
}

void Game::drawPips(int32_t x, int32_t y, int32_t w, int32_t, int32_t count) {
    Graphics* g = statics.references.drawGraphics;
    Sprite* sprite = spriteSlot(statics.references.iconSprites, kPipSprite);
    if (g == nullptr || sprite == nullptr) {
        return;
    }
    const int32_t step = w / kPipSpacingDivisor;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t frame = i < statics.ratingStep ? kFullPipFrame : kEmptyPipFrame;
        Sprite::paintFrame(sprite, g, frame, x + i * step, y, 0, 0, 0);
    }
}

void Game::drawArrowHead(Graphics* g, int32_t cx, int32_t cy, int32_t s, int32_t direction, int32_t edgeColour,
                         int32_t fillColour, bool halfClip) {
    if (g == nullptr) {
        return;
    }
    Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    const bool vertical = direction == ARROW_UP || direction == ARROW_DOWN;
    if (halfClip) {
        if (vertical) {
            Graphics::setClip(g, cx - s + 1, 0, 2 * s - 1, kGameHeight);
        } else {
            Graphics::setClip(g, 0, cy - s + 1, kGameWidth, s);
        }
    }
    Point outer[3];
    Point inner[3];
    switch (direction) {
        case ARROW_UP:
            outer[0] = {cx - s, cy}, outer[1] = {cx, cy - s}, outer[2] = {cx + s, cy};
            inner[0] = {cx - s + 2, cy - 1}, inner[1] = {cx, cy - s + 1}, inner[2] = {cx + s - 2, cy - 1};
            break;
        case ARROW_RIGHT:
            outer[0] = {cx, cy - s}, outer[1] = {cx + s, cy}, outer[2] = {cx, cy + s};
            inner[0] = {cx + 1, cy - s + 2}, inner[1] = {cx + s - 1, cy}, inner[2] = {cx + 1, cy + s - 2};
            break;
        case ARROW_DOWN:
            outer[0] = {cx + s, cy}, outer[1] = {cx, cy + s}, outer[2] = {cx - s, cy};
            inner[0] = {cx + s - 2, cy + 1}, inner[1] = {cx, cy + s - 1}, inner[2] = {cx - s + 2, cy + 1};
            break;
        default:  // left, and any other direction
            outer[0] = {cx, cy + s}, outer[1] = {cx - s, cy}, outer[2] = {cx, cy - s};
            inner[0] = {cx - 1, cy + s - 2}, inner[1] = {cx - s + 1, cy}, inner[2] = {cx - 1, cy - s + 2};
            break;
    }
    Graphics::setColor(g, edgeColour);
    fillTriangle(g, outer[0].x, outer[0].y, outer[1].x, outer[1].y, outer[2].x, outer[2].y);
    Graphics::setColor(g, fillColour);
    fillTriangle(g, inner[0].x, inner[0].y, inner[1].x, inner[1].y, inner[2].x, inner[2].y);
    if (halfClip && !vertical) {
        // The cut row closes the half head's lower edge.
        Graphics::setColor(g, edgeColour);
        if (direction == ARROW_RIGHT) {
            Graphics::drawLine(g, cx + s - 1, cy, cx + 1, cy);
        } else {
            Graphics::drawLine(g, cx - s + 1, cy, cx - 1, cy);
        }
    }
}

void Game::fillTriangle(Graphics* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    if (g == nullptr) {
        return;
    }
    const Point vertices[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    int32_t top = 0;
    int32_t middle = 1;
    int32_t bottom = 2;
    if (y2 <= y1 && y2 <= y3) {
        top = 1, middle = 0, bottom = 2;
    } else if (y3 > y1) {
        top = 0, middle = 1, bottom = 2;
    } else {
        top = 2, middle = 1, bottom = 0;
    }
    if (vertices[bottom].y < vertices[middle].y) {
        std::swap(middle, bottom);
    }
    const Point t = vertices[top];
    const Point m = vertices[middle];
    const Point b = vertices[bottom];

    // Only the rows inside the clip can change a pixel.
    const int32_t clipTop = Graphics::getClipY(g);
    const int32_t clipBottom = clipTop + Graphics::getClipHeight(g) - 1;
    auto row = [g, clipTop, clipBottom](int32_t from, int32_t y, int32_t to) {
        if (y >= clipTop && y <= clipBottom) {
            Graphics::drawLine(g, from, y, to, y);
        }
    };
    int32_t y = t.y;
    if (t.y < m.y) {
        const int32_t last = std::min(m.y, clipBottom);
        for (y = std::max(t.y, clipTop); y <= last; ++y) {
            row(edgeX(t, m, y), y, edgeX(t, b, y));
        }
        y = m.y + 1;
    }
    if (b.y > m.y) {
        for (y = std::max(y, clipTop); y <= std::min(b.y, clipBottom); ++y) {
            row(edgeX(m, b, y), y, edgeX(t, b, y));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Marker instances
// ---------------------------------------------------------------------------------------------

int16_t Game::newHiddenUiInstance(int32_t animation) {
    ObjectArray* sprites = statics.references.uiSprites;
    auto* sprite = sprites != nullptr && sprites->length > kMarkerSprite ? static_cast<Sprite*>((*sprites)[kMarkerSprite])
                                                                         : nullptr;
    const int32_t slot = newSpriteInstance(sprite, 0, 0, 0, animation, 0, END_LOOP, false, false, -1, -1, 0, 0);
    setSpriteInstanceVisible(slot, false);
    return static_cast<int16_t>(slot);
}
