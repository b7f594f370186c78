// Arbitrary sprite data, read and then used the ways the game uses a sprite: every module decoded in
// every palette, the image caches built (some palettes sharing another's images), frames, modules
// and animation steps painted uncached and cached at a few places with all four flips into an
// 800 x 480 image, the rectangle queries, and the font functions over a text from the input.
//
// The input: byte 0 option bits, byte 1 the text's reveal end (odd: the page is drawn from a third
// of it on; 255: no reveal), byte 2 a quarter of the wrap width, byte 3 the text's length n; the
// sprite is read from offset 4, and the text is the input's last n bytes. The seeds are sprites and
// fonts the fixture builder writes, so that most inputs reach the pixels and the frames.
//
// Each step's element visits and pixels are counted ahead, walking nested frames as the sprite code
// walks them, and each step goes only as far as its budget, so that every input runs quickly. A
// frame whose walk is longer than the budgets allow (frames that name each other many times over)
// is walked in full once, off the canvas, up to the sprite code's own bound on one walk.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "device/lcdui.h"
#include "fuzz/fuzz_host.h"
#include "game/game.h"
#include "game/drawing/sprite.h"
#include "runtime/arrays.h"

namespace {

using lcdui::Image;
using lcdui::Graphics;

constexpr std::size_t kPrefixSize = 4;
constexpr int32_t kCanvasWidth = 800;
constexpr int32_t kCanvasHeight = 480;
// An 800 x 480 RGB565 canvas and the module images beside it.
constexpr FuzzRuntime kRuntime{1024 * 1024, 4 * 1024 * 1024, registerGameClasses};

// Work units (about one pixel or one element visit each) each step of an input may use.
constexpr int64_t kDecodeBudget = 62'500;
constexpr int64_t kRectangleBudget = 25'000;
constexpr int64_t kPaintBudget = 37'500;
constexpr int64_t kCacheBudget = 62'500;
constexpr int64_t kTextBudget = 37'500;
constexpr int64_t kVisitCost = 16;
constexpr int64_t kCostCeiling = int64_t{1} << 40;
// A walk longer than this is taken only once per input, off the canvas.
constexpr int64_t kLongWalk = 4096;
// Further off the canvas than nested frames can move a module (16 levels of at most 128 pixels).
constexpr int32_t kOffCanvas = -10000;

// Option bits of byte 0.
constexpr int kSharePalettes = 1;
constexpr int kJoinLines = 2;
constexpr int kFirstLineShift = 2;  // 2 bits
constexpr int kLineCountShift = 4;  // 2 bits
constexpr int kAnchorLinesTwo = 0x40;
constexpr int kDropModuleData = 0x80;

constexpr int32_t kLineCounts[4] = {-1, 1, 2, 5};

struct Place {
    int32_t x;
    int32_t y;
};
constexpr Place kPlaces[] = {{0, 0}, {400, 240}, {-30, 470}, {790, -10}};

class Budget {
public:
    explicit Budget(int64_t amount) : m_left(amount) {}
    bool spend(int64_t cost) {
        if (cost > m_left) {
            return false;
        }
        m_left -= cost;
        return true;
    }

private:
    int64_t m_left;
};

// The elements painting or measuring a frame visits, nested frames included, walked as the sprite
// code walks them: an element names a frame only below the nesting limit, and one walk stops after
// the sprite's most elements visited.
class NestingCost {
public:
    explicit NestingCost(Sprite* sprite) : m_sprite(sprite) {
        m_frames = sprite->frameElementCounts != nullptr && sprite->frameFirstElement != nullptr
                       ? std::min(sprite->frameElementCounts->length, sprite->frameFirstElement->length)
                       : 0;
        m_elements = sprite->frameElements != nullptr ? sprite->frameElements->length / 4 : 0;
        m_memo.assign(static_cast<std::size_t>(Sprite::kMaximumNesting + 1) * m_frames, -1);
    }

    // A walk from a frame, or from one element by its number in the element table.
    int64_t frameWalk(int32_t frame) { return std::min<int64_t>(this->frame(frame, 0), Sprite::kMaximumElementsVisited); }
    int64_t elementWalk(int32_t number) { return std::min<int64_t>(element(number, 0), Sprite::kMaximumElementsVisited); }

    // The frame whose walk is the longest, and that walk unbounded (at most kCostCeiling).
    int32_t longestFrame() {
        int32_t longest = -1;
        for (int32_t f = 0; f < m_frames; ++f) {
            if (longest < 0 || frame(f, 0) > frame(longest, 0)) {
                longest = f;
            }
        }
        return longest;
    }
    int64_t unboundedWalk(int32_t frame) { return this->frame(frame, 0); }

    int32_t frames() const { return m_frames; }

private:
    int64_t frame(int32_t frame, int32_t depth) {
        if (frame < 0 || frame >= m_frames || depth > Sprite::kMaximumNesting) {
            return 0;
        }
        int64_t& memo = m_memo[static_cast<std::size_t>(depth) * m_frames + frame];
        if (memo >= 0) {
            return memo;
        }
        const int32_t count = static_cast<uint8_t>((*m_sprite->frameElementCounts)[frame]);
        const int32_t first = (*m_sprite->frameFirstElement)[frame];
        int64_t total = 0;
        for (int32_t i = 0; i < count && total < kCostCeiling; ++i) {
            total += element(first + i, depth);
        }
        memo = std::min(total, kCostCeiling);
        return memo;
    }

    int64_t element(int32_t number, int32_t depth) {
        if (number < 0 || number >= m_elements) {
            return 1;
        }
        const int32_t index = static_cast<uint8_t>((*m_sprite->frameElements)[number * 4]);
        const int32_t flags = static_cast<uint8_t>((*m_sprite->frameElements)[number * 4 + 3]);
        if ((flags & Sprite::ELEMENT_IS_FRAME) == 0 || depth >= Sprite::kMaximumNesting) {
            return 1;
        }
        return std::min(1 + frame(index, depth + 1), kCostCeiling);
    }

    Sprite* m_sprite;
    int32_t m_frames = 0;
    int32_t m_elements = 0;
    std::vector<int64_t> m_memo;
};

int32_t largestModuleArea(Sprite* sprite) {
    int32_t largest = 0;
    for (int32_t m = 0; m < sprite->moduleCount; ++m) {
        largest = std::max(largest, static_cast<uint8_t>((*sprite->moduleWidths)[m]) *
                                        static_cast<uint8_t>((*sprite->moduleHeights)[m]));
    }
    return largest;
}

int32_t moduleArea(Sprite* sprite, int32_t module) {
    return static_cast<uint8_t>((*sprite->moduleWidths)[module]) * static_cast<uint8_t>((*sprite->moduleHeights)[module]);
}

ByteArray* byteArrayOf(const uint8_t* data, std::size_t size) {
    ByteArray* bytes = newByteArray(static_cast<int32_t>(size));
    if (bytes != nullptr && size > 0) {
        std::memcpy(bytes->elements(), data, size);
    }
    return bytes;
}

class SpriteRun {
public:
    SpriteRun(Sprite* sprite, Graphics* g, const uint8_t* prefix)
        : m_sprite(sprite), m_g(g), m_options(prefix[0]), m_revealEnd(prefix[1]), m_wrapWidth(prefix[2] * 4),
          m_cost(sprite) {
        m_paintCost = static_cast<int64_t>(largestModuleArea(sprite)) + kVisitCost;
    }

    void decodeEverything() {
        m_budget = Budget(kDecodeBudget);
        const int32_t saved = m_sprite->currentPalette;
        for (int32_t p = -1; p <= m_sprite->paletteCount; ++p) {
            Sprite::setCurrentPalette(m_sprite, p);
            Sprite::decodeModule(m_sprite, -1);
            Sprite::decodeModule(m_sprite, m_sprite->moduleCount);
            for (int32_t m = 0; m < m_sprite->moduleCount; ++m) {
                if (!m_budget.spend(moduleArea(m_sprite, m) + kVisitCost)) {
                    break;
                }
                Sprite::decodeModule(m_sprite, m);
            }
        }
        Sprite::setCurrentPalette(m_sprite, saved);
    }

    void queryRectangles() {
        m_budget = Budget(kRectangleBudget);
        GameReferenceStatics& r = Game::statics.references;
        IntArray* rect = newIntArray(4);
        for (int32_t m = -1; m <= m_sprite->moduleCount && m_budget.spend(kVisitCost); ++m) {
            Sprite::getModuleRect(m_sprite, rect, m, 256, -512);
        }
        for (int32_t f = -1; f <= m_cost.frames(); ++f) {
            if (!m_budget.spend((m_cost.frameWalk(f) + 1) * 6 * kVisitCost)) {
                break;
            }
            Game::getFrameRect(m_sprite, -1, f);
            for (int32_t flips = 0; flips < 4; ++flips) {
                Sprite::getFrameBounds(m_sprite, rect, f, 1000, 2000, flips, 3, -4);
            }
            Sprite::getFrameBounds(m_sprite, nullptr, f, 0, 0, 0, 0, 0);
        }
        for (int32_t f = 0; f < std::min(m_cost.frames(), 1); ++f) {
            const int32_t count = static_cast<uint8_t>((*m_sprite->frameElementCounts)[f]);
            for (int32_t i = -1; i <= count; ++i) {
                if (!m_budget.spend((m_cost.elementWalk((*m_sprite->frameFirstElement)[f] + i) + 1) * kVisitCost)) {
                    break;
                }
                Sprite::getFrameElementRect(m_sprite, rect, f, i, -300, 300, i & 3);
            }
        }
        const int32_t anims = m_sprite->animStepCounts != nullptr ? m_sprite->animStepCounts->length : 0;
        for (int32_t a = -1; a <= anims; ++a) {
            const int32_t steps = Sprite::getAnimStepCount(m_sprite, a);
            for (int32_t s = -1; s <= steps; ++s) {
                if (!m_budget.spend((stepCost(a, s) + 1) * 3 * kVisitCost)) {
                    return;
                }
                Sprite::getStepDuration(m_sprite, a, s);
                Game::getFrameRect(rect, m_sprite, a, s);
                Game::getFrameRect(r.frameRect, m_sprite, a, s);
                Sprite::getAnimStepBounds(m_sprite, rect, a, s, -256, 256, s & 3);
            }
        }
    }

    // The longest walk once in full, where nothing is drawn, when the budgets stop short of it: the
    // sprite code's own bound on the elements of one walk is what ends it. Measured for an even
    // frame, painted off the canvas for an odd one (each walk is slow under the sanitizers).
    void walkLongestFrame() {
        const int32_t frame = m_cost.longestFrame();
        if (frame < 0 || m_cost.unboundedWalk(frame) <= kLongWalk) {
            return;
        }
        if (frame % 2 == 0) {
            IntArray* rect = newIntArray(4);
            Sprite::getFrameBounds(m_sprite, rect, frame, 0, 0, Sprite::FLIP_HORIZONTAL, 0, 0);
        } else {
            Sprite::paintFrame(m_sprite, m_g, frame, kOffCanvas, kOffCanvas, Sprite::FLIP_VERTICAL, 0, 0);
        }
    }

    // Every frame, module and animation step at each place with each flip, as far as the budget goes.
    void paintEverything() {
        m_budget = Budget(kPaintBudget);
        for (int32_t f = -1; f <= m_cost.frames(); ++f) {
            for (const Place& place : kPlaces) {
                for (int32_t flips = 0; flips < 4; ++flips) {
                    if (!m_budget.spend((m_cost.frameWalk(f) + 1) * m_paintCost)) {
                        return;
                    }
                    Sprite::paintFrame(m_sprite, m_g, f, place.x, place.y, flips, flips, -flips);
                }
            }
        }
        for (int32_t m = -1; m <= m_sprite->moduleCount; ++m) {
            for (int32_t flips = 0; flips < 4; ++flips) {
                if (!m_budget.spend(m_paintCost)) {
                    return;
                }
                const Place& place = kPlaces[(m + flips + 1) % 4];
                Sprite::paintModule(m_sprite, m_g, m, place.x, place.y, flips);
            }
        }
        const int32_t anims = m_sprite->animStepCounts != nullptr ? m_sprite->animStepCounts->length : 0;
        for (int32_t a = -1; a <= anims; ++a) {
            const int32_t steps = Sprite::getAnimStepCount(m_sprite, a);
            for (int32_t s = -1; s <= steps; ++s) {
                for (int32_t flips = 0; flips < 4; ++flips) {
                    if (!m_budget.spend((stepCost(a, s) + 1) * m_paintCost)) {
                        return;
                    }
                    const Place& place = kPlaces[(s + flips + 1) & 3];
                    Sprite::paintAnimStep(m_sprite, m_g, a, s, place.x, place.y, flips, 2, 1);
                }
            }
        }
        if (m_cost.frames() > 0) {
            const int32_t count = static_cast<uint8_t>((*m_sprite->frameElementCounts)[0]);
            for (int32_t i = -1; i <= count; ++i) {
                if (!m_budget.spend((m_cost.elementWalk((*m_sprite->frameFirstElement)[0] + i) + 1) * m_paintCost)) {
                    return;
                }
                Sprite::paintFrameElement(m_sprite, m_g, 0, i, 100, 100, i & 3, 0, 0);
            }
        }
    }

    // Caches for every palette, some sharing the images of the palette before, then for palettes
    // outside the sprite's.
    void buildCaches() {
        m_budget = Budget(kCacheBudget);
        int32_t lastModule = -1;
        int64_t perPalette = 0;
        for (int32_t m = 0; m < m_sprite->moduleCount; ++m) {
            perPalette += 2 * moduleArea(m_sprite, m) + kVisitCost;
            if (perPalette > kCacheBudget / 4) {
                break;
            }
            lastModule = m;
        }
        for (int32_t p = 0; p < m_sprite->paletteCount; ++p) {
            if ((m_options & kSharePalettes) != 0 && p % 2 == 1) {
                Sprite::buildPaletteCaches(m_sprite, p, -3, lastModule + 2, p - 1);
                continue;
            }
            if (!m_budget.spend(perPalette)) {
                break;
            }
            Sprite::buildPaletteCaches(m_sprite, p, -3, std::max(lastModule, 0), -1);
        }
        Sprite::buildPaletteCaches(m_sprite, m_sprite->paletteCount, 0, -1, 0);
        Sprite::buildPaletteCaches(m_sprite, -1, 0, 0, -1);
        Sprite::cacheModuleImage(m_sprite, Sprite::kMaximumPalettes, 0);
        Sprite::cacheModuleImage(m_sprite, 0, m_sprite->moduleCount);
    }

    // The font functions over the text, with a character map of c -> c - 32.
    void useAsFont(ByteArray* text) {
        m_budget = Budget(kTextBudget);
        GameStatics& gs = Game::statics;
        ByteArray* charMap = newByteArray(256);
        m_sprite->charMap = charMap;
        for (int32_t c = 32; charMap != nullptr && c < 256; ++c) {
            (*m_sprite->charMap)[c] = static_cast<int8_t>(c - 32);
        }
        if (gs.references.fonts != nullptr) {
            (*gs.references.fonts)[0] = m_sprite;  // so that palette codes set the game's font spacing
        }
        Sprite::setLineSpacing(m_sprite, 2);
        for (int32_t c = -1; c <= 256; ++c) {
            Sprite::charWidth(m_sprite, c);
        }
        Sprite::measureString(m_sprite, text, false);
        Sprite::measureString(m_sprite, text, true);
        Sprite::stringWidthRange(m_sprite, text, -5, text->length + 5, true, false);
        Sprite::substringWidth(m_sprite, text, 1, text->length / 2);
        Sprite::applyTextCodes(m_sprite, text, 0, text->length);

        // The text is drawn glyph by glyph, each glyph an element that may name nested frames.
        int64_t elementCost = 1;
        const int32_t first = m_cost.frames() > 0 ? (*m_sprite->frameFirstElement)[0] : 0;
        for (int32_t e = 0; e < 256; ++e) {
            elementCost = std::max(elementCost, m_cost.elementWalk(first + e));
        }
        const int64_t drawCost = (text->length + 1) * (elementCost + 1) * m_paintCost;
        constexpr int32_t kAnchors[] = {
            Graphics::TOP | Graphics::LEFT,
            Graphics::HCENTER | Graphics::VCENTER,
            Graphics::RIGHT | Graphics::BOTTOM,
            Graphics::BASELINE | Graphics::HCENTER,
        };
        for (const int32_t anchor : kAnchors) {
            if (m_budget.spend(drawCost)) {
                Sprite::drawString(m_sprite, m_g, text, 400, 240, anchor);
            }
        }
        Sprite::setTextRange(2, text->length - 2);
        if (m_budget.spend(drawCost)) {
            Sprite::drawString(m_sprite, m_g, text, 10, 470, Graphics::BOTTOM | Graphics::LEFT);
        }
        Sprite::setTextRange(-1, -1);

        ByteArray* wrapped = newByteArray(text->length);
        for (int32_t i = 0; wrapped != nullptr && i < text->length; ++i) {
            (*wrapped)[i] = (*text)[i];
        }
        Sprite::wrapText(m_sprite, wrapped, m_wrapWidth, (m_options & kJoinLines) != 0);
        Sprite::wrapText(m_sprite, wrapped, 0);

        constexpr int32_t kPageAnchors[] = {
            Graphics::TOP | Graphics::LEFT,
            Graphics::BOTTOM | Graphics::HCENTER,
            Graphics::VCENTER | Graphics::RIGHT,
        };
        for (const int32_t anchor : kPageAnchors) {
            if (!m_budget.spend(drawCost)) {
                break;
            }
            gs.textRevealEnd = m_revealEnd == 255 ? -1 : m_revealEnd;
            gs.textDrawFrom = (m_revealEnd & 1) != 0 ? m_revealEnd / 3 : -1;
            Sprite::drawTextPage(m_sprite, m_g, wrapped, 400, 240, anchor, (m_options >> kFirstLineShift) & 3,
                                 kLineCounts[(m_options >> kLineCountShift) & 3],
                                 (m_options & kAnchorLinesTwo) != 0 ? 2 : -1);
        }
    }

    void dropModuleData() {
        if ((m_options & kDropModuleData) != 0) {
            m_sprite->moduleData = nullptr;
        }
    }

private:
    // The frame a step shows; Game::getFrameRect takes a negative animation as "step is a frame".
    int64_t stepCost(int32_t anim, int32_t step) {
        if (anim < 0) {
            return m_cost.frameWalk(step);
        }
        if (m_sprite->animFirstStep == nullptr || m_sprite->animSteps == nullptr ||
            anim >= m_sprite->animFirstStep->length) {
            return 0;
        }
        const int64_t number = static_cast<int64_t>((*m_sprite->animFirstStep)[anim]) + step;
        if (number < 0 || number >= m_sprite->animSteps->length / 5) {
            return 0;
        }
        return m_cost.frameWalk(static_cast<uint8_t>((*m_sprite->animSteps)[static_cast<int32_t>(number * 5)]));
    }

    Sprite* m_sprite;
    Graphics* m_g;
    int m_options;
    int32_t m_revealEnd;
    int32_t m_wrapWidth;
    NestingCost m_cost;
    Budget m_budget{0};
    int64_t m_paintCost = kVisitCost;
};

// The game's tables the sprite and font functions use that the game's own instance would make.
void makeGameTables() {
    GameReferenceStatics& r = Game::statics.references;
    r.frameRect = newIntArray(4);
    r.fontSpacingFont0 = newShortArray(25);
    constexpr int16_t kSpacing[] = {0, 1, 0, 1, 0, 1};
    for (int32_t i = 0; r.fontSpacingFont0 != nullptr && i < 6; ++i) {
        (*r.fontSpacingFont0)[i] = kSpacing[i];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kPrefixSize) {
        return 0;
    }
    runInput(
        kRuntime,
        [data, size] {
            ByteArray* bytes = byteArrayOf(data, size);
            const std::size_t textLength = std::min<std::size_t>(data[3], size - kPrefixSize);
            ByteArray* text = byteArrayOf(data + size - textLength, textLength);
            Image* canvas = Image::createImage(kCanvasWidth, kCanvasHeight);
            Graphics* g = canvas != nullptr ? Image::getGraphics(canvas) : nullptr;
            Sprite* sprite = newObject<Sprite>();
            if (bytes == nullptr || text == nullptr || g == nullptr || sprite == nullptr) {
                return;
            }
            Sprite::_init_(sprite);
            makeGameTables();
            if (!Sprite::parseSpriteData(sprite, bytes, static_cast<int32_t>(kPrefixSize))) {
                return;
            }
            SpriteRun run(sprite, g, data);
            run.decodeEverything();
            run.queryRectangles();
            run.walkLongestFrame();
            run.paintEverything();  // uncached: decoded into the pixel buffer and drawn unflipped
            run.buildCaches();
            run.dropModuleData();
            run.paintEverything();  // cached: the images, flipped by drawRegion
            run.useAsFont(text);
            Sprite::freeImageCaches(sprite);
            Sprite::freeImageCaches(sprite);
            run.paintEverything();
        });
    return 0;
}
