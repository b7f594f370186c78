// The HUD and the drawing helpers that GUI elements, menus and screens share: the rounded panel, a
// sprite frame aligned in a rectangle, pip rows, the arrow head with its triangle filler, stripes;
// the HUD bar's shortcut buttons' animations, the mini-game timer bar, the highlight rectangles, the
// marker placement, and the pieces the screens paint. Drawing stands below the world, the scripts
// and the screens: what the HUD shows of them (the overlay's counters, a case object's popup, the
// bar buttons' actions, the scene's figures) is set from those areas, through the GUI elements here.
//
// The markers are made once by the loading program; everything here only moves, shows and hides
// them. A full sprite-instance pool leaves an animation absent (-1 is stored and ignored).
//
// The triangle filler draws one horizontal line per row with integer arithmetic only; rows outside
// the clip are not visited, which changes no pixel and keeps a huge triangle cheap.
#include <algorithm>
#include <utility>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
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

// Pips: frames of iconSprites[1], full up to the rating's step, empty after it.
constexpr int32_t kPipSprite = 1;
constexpr int32_t kFullPipFrame = 0;
constexpr int32_t kEmptyPipFrame = 1;
constexpr int32_t kPipSpacingDivisor = 10;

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
    if ((flags & TextBoxFlags::RIGHT) != 0) {
        px = x + w - frameWidth;
    } else if ((flags & TextBoxFlags::CENTRE) != 0) {
        px = x + ((w - frameWidth) >> 1);
    }
    int32_t py = y;
    if ((flags & TextBoxFlags::BOTTOM) != 0) {
        py = y + h - frameHeight;
    } else if ((flags & TextBoxFlags::MIDDLE) != 0) {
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
    const bool vertical = direction == drawing::ARROW_UP || direction == drawing::ARROW_DOWN;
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
        case drawing::ARROW_UP:
            outer[0] = {cx - s, cy}, outer[1] = {cx, cy - s}, outer[2] = {cx + s, cy};
            inner[0] = {cx - s + 2, cy - 1}, inner[1] = {cx, cy - s + 1}, inner[2] = {cx + s - 2, cy - 1};
            break;
        case drawing::ARROW_RIGHT:
            outer[0] = {cx, cy - s}, outer[1] = {cx + s, cy}, outer[2] = {cx, cy + s};
            inner[0] = {cx + 1, cy - s + 2}, inner[1] = {cx + s - 1, cy}, inner[2] = {cx + 1, cy + s - 2};
            break;
        case drawing::ARROW_DOWN:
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
        if (direction == drawing::ARROW_RIGHT) {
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

void Game::drawStripes(int32_t colour, int32_t x, int32_t y, int32_t w, int32_t h, int32_t step,
                       javax_microedition_lcdui_Graphics* g) {
    if (g == nullptr || step < 1) {
        return;
    }
    lcdui::Graphics::setColor(g, colour);
    lcdui::Graphics::setClip(g, x, y, w, h);
    for (int32_t row = y; row < y + h; row += step) {
        lcdui::Graphics::drawLine(g, x, row, x + w, row);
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

// ---------------------------------------------------------------------------------------------
// The HUD bar's shortcut buttons' animations (what a use of them runs is the screens' side,
// Game::updateHudButtons in screens/location_view.cpp)
// ---------------------------------------------------------------------------------------------

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// The buttons: the left one (elements 1 and 4 of the bar, 4 animating) opens popup 3, the right one
// (elements 2 and 3, 3 animating) the case file.
constexpr int32_t kLeftButtonX = 158;
constexpr int32_t kRightButtonX = 575;
constexpr int32_t kButtonY = 400;

// The timer bar's fraction of its frame, in 1/256.
constexpr int32_t kFractionOne = 256;

// Highlight rectangles: rectangle 1 stays away from the topic page; labels are font 0, wrapped and
// centred vertically, inside a margin.
constexpr int32_t kLabelFlags = 0x840;
constexpr int32_t kLabelInsetX = 31;
constexpr int32_t kLabelMarginWidth = 58;

// Markers (indices into markerInstances, see kMarkerAnimations).
constexpr int32_t MARKER_BRACKET_LEFT = 12;
constexpr int32_t MARKER_BRACKET_LEFT_SECOND = 13;
constexpr int32_t MARKER_BRACKET_RIGHT = 14;
constexpr int32_t MARKER_BRACKET_RIGHT_SECOND = 15;
constexpr int32_t MARKER_PAGE_LEFT = 16;
constexpr int32_t MARKER_PAGE_LEFT_SECOND = 17;
constexpr int32_t MARKER_PAGE_RIGHT = 18;
constexpr int32_t MARKER_PAGE_RIGHT_SECOND = 19;
constexpr int32_t kBracketOffsetX = 7;
constexpr int32_t kPageArrowOffsetX = 6;

// The browser's picture lies in element 11 of its layer; the comparison's pips under the scene.
constexpr int32_t kBrowserPictureElement = 11;
constexpr int32_t kCandidatePipFrame = 14;
constexpr int32_t kCandidatePipX = 382;
constexpr int32_t kCandidatePipStep = 10;
constexpr int32_t kCandidatePipY = 359;

Sprite* uiSprite(int32_t slot) { return spriteSlot(references.uiSprites, slot); }

int32_t marker(int32_t index) {
    ShortArray* markers = references.markerInstances;
    return markers != nullptr && index < markers->length ? (*markers)[index] : -1;
}

// Ends a slot for good: ending, and no longer held.
void endSlot(int32_t slot) {
    Game::endSpriteInstance(slot);
    Game::releaseHeldSpriteInstance(slot);
}

int32_t startButtonAnimation(int16_t& instance, int32_t element, int32_t x, int32_t animation) {
    Game::setElementFlags(GUI_LAYER_BAR, element, GUI_ANIMATING, 0);
    if (instance != -1) {
        endSlot(instance);
        instance = -1;
    }
    const int32_t slot =
        Game::newSpriteInstance(uiSprite(0), 0, x, kButtonY, animation, 1, END_LOOP, false, false, -1, -1, 0, 0);
    instance = static_cast<int16_t>(slot);
    return slot;
}

void placeMarker(int32_t index, int32_t x, int32_t y) { Game::setSpriteInstancePosition(marker(index), x, y); }
void showMarker(int32_t index, bool visible) { Game::setSpriteInstanceVisible(marker(index), visible); }

}  // namespace

int32_t Game::animateLeftBarButton() {
    return startButtonAnimation(statics.leftButtonInstance, GUI_BAR_LEFT_BUTTON_FRAME, kLeftButtonX, 0);
}

int32_t Game::animateRightBarButton() {
    return startButtonAnimation(statics.rightButtonInstance, GUI_BAR_RIGHT_BUTTON_FRAME, kRightButtonX, 1);
}

// ---------------------------------------------------------------------------------------------
// The mini-game timer
// ---------------------------------------------------------------------------------------------

void Game::startMinigameTimer(int32_t limitMs, int32_t barWidth) {
    statics.timerBarWidth = barWidth;
    statics.minigameElapsed = 0;
    // Each game mode takes a tenth off; a mode outside 0..2 (from a restored save) counts as the
    // nearest one, so the limit stays positive.
    ShortArray* statistics = references.statistics;
    const int32_t mode = statistics != nullptr && statistics->length > STAT_GAME_MODE
                             ? std::clamp(static_cast<int32_t>((*statistics)[STAT_GAME_MODE]), 0, kHighestGameMode)
                             : 0;
    const int64_t cut = static_cast<int64_t>(mode) * limitMs * 10 / 100;
    statics.minigameTimeLimit = static_cast<int32_t>(limitMs - cut);
    setTimerBarFraction(0);
}

bool Game::stepMinigameTimer() {
    statics.minigameElapsed += statics.frameDelta;
    if (statics.minigameTimeLimit <= 0) {
        return false;
    }
    const int64_t ratio = (statics.minigameElapsed * 65536 / statics.minigameTimeLimit) >> 8;
    if (ratio >= kFractionOne) {
        return false;
    }
    setTimerBarFraction(kFractionOne - static_cast<int32_t>(ratio));
    return true;
}

void Game::setTimerBarFraction(int32_t fraction) {
    if (IntArray* dirty = references.guiDirty; dirty != nullptr && GUI_LAYER_TIMER < dirty->length) {
        (*dirty)[GUI_LAYER_TIMER] |= 1 << GUI_TIMER_FRAME;
    }
    statics.timerBarFill =
        static_cast<int32_t>(((static_cast<int64_t>(statics.timerBarWidth) << 8) * fraction >> 8) >> 8);
    if (drawing::elementLayer(GUI_LAYER_TIMER, GUI_TIMER_BAR, "timer bar") == nullptr) {
        return;
    }
    getElementRect(GUI_LAYER_TIMER, GUI_TIMER_BAR);
    IntArray& rect = *references.frameRect;
    setElementRect(GUI_LAYER_TIMER, GUI_TIMER_BAR, rect[0], rect[1], statics.timerBarFill, rect[3]);
}

// ---------------------------------------------------------------------------------------------
// Highlight rectangles and markers
// ---------------------------------------------------------------------------------------------

void drawing::paintHud() {
    Game::redrawOverlayLayer();
    Game::updateBarButtons();
    if (Game::statics.showLayer10 != 0) {
        Game::redrawGuiLayer(GUI_LAYER_BAR, 0, 0);
        Game::drawHighlightRects();
    }
}

void Game::drawHighlightRects() {
    if (statics.highlightBarsEnabled == 0) {
        return;
    }
    for (int32_t r = 0; r < 2; ++r) {
        const int32_t base = r * drawing::kHighlightRecordSize;
        IntArray* bars = references.highlightBars;
        Graphics* g = references.currentGraphics;
        if (bars == nullptr || g == nullptr) {
            return;
        }
        const int32_t colour = (*bars)[base];
        int32_t x = (*bars)[base + 1];
        int32_t y = (*bars)[base + 2];
        int32_t w = (*bars)[base + 3];
        int32_t h = (*bars)[base + 4];
        if (w == 0 || h == 0) {
            continue;
        }
        if (r == 1 && statics.stateLevel >= 0 && (*references.stateLayer)[statics.stateLevel] == GUI_PAGE_TOPICS) {
            continue;
        }
        if (w < 0) {
            x += w;
            w = -w;
        }
        if (h < 0) {
            y += h;
            h = -h;
        }
        Graphics::setColor(g, colour);
        Graphics::setClip(g, x, y, w, h);
        Graphics::fillRect(g, x, y, w, h);
        IntArray* transitions = references.transitions;
        ShortArray* labels = references.highlightBarLabels;
        if (transitions != nullptr && labels != nullptr && (*transitions)[base + 3] == kTransitionFinished) {
            drawTextById((*labels)[r], x + kLabelInsetX, y, w - kLabelMarginWidth, h, kLabelFlags);
        }
        statics.softkeyBarDirty = 1;
    }
}

void Game::placeRowBrackets(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style) {
    if (style == 1) {
        placeMarker(MARKER_BRACKET_LEFT, x1 + kBracketOffsetX, y1);
        placeMarker(MARKER_BRACKET_LEFT_SECOND, x1 + kBracketOffsetX, y1);
        placeMarker(MARKER_BRACKET_RIGHT, x2 + kBracketOffsetX, y2);
        placeMarker(MARKER_BRACKET_RIGHT_SECOND, x2 + kBracketOffsetX, y2);
        showMarker(MARKER_BRACKET_LEFT, true);
        showMarker(MARKER_BRACKET_RIGHT, true);
        showMarker(MARKER_BRACKET_LEFT_SECOND, false);
        showMarker(MARKER_BRACKET_RIGHT_SECOND, false);
    } else if (style == 2) {
        placeMarker(MARKER_PAGE_LEFT_SECOND, x1 + kPageArrowOffsetX, y1);
        placeMarker(MARKER_PAGE_LEFT, x1 + kPageArrowOffsetX, y1);
        placeMarker(MARKER_PAGE_RIGHT_SECOND, x2 + kPageArrowOffsetX, y2);
        placeMarker(MARKER_PAGE_RIGHT, x2 + kPageArrowOffsetX, y2);
        showMarker(MARKER_PAGE_LEFT, true);
        showMarker(MARKER_PAGE_RIGHT, true);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers of the screens
// ---------------------------------------------------------------------------------------------

void Game::drawBrowserPicture(int32_t level) {
    Sprite* picture = references.browserPicture;
    Graphics* g = references.drawGraphics;
    IntArray* layers = references.stateLayer;
    if (picture == nullptr || statics.browserPage == -1 || g == nullptr || layers == nullptr || level < 0 ||
        level >= layers->length) {
        return;
    }
    const int32_t layer = (*layers)[level];
    if (drawing::elementLayer(layer, kBrowserPictureElement, "browser picture") == nullptr) {
        return;
    }
    getElementRect(layer, kBrowserPictureElement);
    IntArray& rect = *references.frameRect;
    const int32_t x = rect[0];
    const int32_t y = rect[1];
    const int32_t w = rect[2];
    const int32_t h = rect[3];
    Graphics::setClip(g, x, y, w, h);
    getFrameRect(picture, -1, statics.browserPictureFrame);
    const int32_t frameWidth = rect[2];
    const int32_t frameHeight = rect[3];
    Sprite::paintFrame(picture, g, statics.browserPictureFrame, x + (w - frameWidth) / 2, y + (h - frameHeight) / 2,
                       0, 0, 0);
}

void Game::drawCandidatePips() {
    Graphics* g = references.drawGraphics;
    Sprite* sprite = uiSprite(kMarkerSprite);
    if (g == nullptr) {
        return;
    }
    Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    IntArray* candidates = references.compareObjects;
    const int32_t count = (candidates != nullptr ? candidates->length : 0) - statics.compareRound;
    for (int32_t i = 0; sprite != nullptr && i < count; ++i) {
        Sprite::paintFrame(sprite, g, kCandidatePipFrame, kCandidatePipX + kCandidatePipStep * i, kCandidatePipY, 0, 0,
                           0);
    }
}
