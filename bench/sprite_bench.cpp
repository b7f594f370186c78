// Sprites, each read against drawing the same pixels with Graphics directly in the same run; the
// "vs_<baseline>" counters are the ratio of the two times:
//   SpriteDecodeAndCache (64 modules of 32 x 32 in 16 colours, packed runs or mixed runs: every
//   module decoded and made into its cached image for one palette) / ImagesFromArgb (createRGBImage
//   of the same decoded pixels and one drawRegion of each image), target within 1.5x;
//   SpritePaintScreen (an 800 x 480 screen tiled with a cached frame of 4 x 4 modules through
//   paintFrame) / DrawRegionScreen (drawRegion of the same images at the same places), target
//   within 1.5x; the mirrored pair likewise.
//
// Why ImagesFromArgb is the baseline of the cache: a module's cached image is the one-time cost of
// making its pixels drawable. With plain Graphics the same pixels, already in ARGB, become drawable
// through createRGBImage, and are seen once through one drawRegion; the cache should cost no more
// than 1.5 times that. DrawRegion64 (the blits alone) is measured beside it for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_constants.h"
#include "bench/bench_host.h"
#include "device/device_statics.h"
#include "device/lcdui.h"
#include "game/game.h"
#include "game/drawing/sprite.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "tests/support/fixture_builder.h"

namespace {

using lcdui::Image;
using lcdui::Graphics;

constexpr int32_t kModules = 64;
constexpr int32_t kModuleSize = 32;
constexpr int32_t kModulePixels = kModuleSize * kModuleSize;
constexpr int kColours = 16;
// The screen frame: 4 x 4 modules, element i is module i at its place in the grid.
constexpr int32_t kFrameSide = 4;
constexpr int32_t kFrameElements = kFrameSide * kFrameSide;
constexpr int32_t kFrameSize = kFrameSide * kModuleSize;
constexpr int32_t kCanvasWidth = 800;
constexpr int32_t kCanvasHeight = 480;
constexpr int32_t kTilesAcross = (kCanvasWidth + kFrameSize - 1) / kFrameSize;
constexpr int32_t kTilesDown = (kCanvasHeight + kFrameSize - 1) / kFrameSize;

// ---- the sprite

// A small linear congruential generator, so that every run draws the same pictures.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    int next(int bound) {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) % static_cast<uint32_t>(bound));
    }

private:
    uint32_t m_state;
};

// Pixels as the game's art has them: every fourth module an opaque tile of horizontal runs, the
// others a figure on transparent index 0 whose rows are runs of one to eight pixels.
std::vector<uint8_t> modulePixels(int32_t module) {
    Noise noise(static_cast<uint32_t>(module) * 7919u + 1u);
    std::vector<uint8_t> pixels(kModulePixels, 0);
    const bool tile = module % 4 == 0;
    for (int32_t y = 0; y < kModuleSize; ++y) {
        const int32_t inset = tile ? 0 : std::abs(y - kModuleSize / 2) / 2 + noise.next(3);
        int32_t x = inset;
        while (x < kModuleSize - inset) {
            const int32_t run = tile ? 2 + noise.next(11) : 1 + noise.next(8);
            const auto colour = static_cast<uint8_t>(1 + noise.next(kColours - 1));
            for (int32_t k = 0; k < run && x < kModuleSize - inset; ++k, ++x) {
                pixels[static_cast<std::size_t>(y * kModuleSize + x)] = colour;
            }
        }
    }
    return pixels;
}

Bytes spriteData(uint16_t encoding) {
    SpriteDefinition sprite;
    sprite.encoding = encoding;
    std::vector<uint32_t> palette = {0x00000000};  // index 0 transparent
    for (int c = 1; c < kColours; ++c) {
        palette.push_back(0xFF000000u | static_cast<uint32_t>(c * 16) << 16 | static_cast<uint32_t>(255 - c * 12) << 8 |
                          static_cast<uint32_t>(c * 7));
    }
    sprite.palettes = {palette};
    for (int32_t m = 0; m < kModules; ++m) {
        sprite.modules.push_back({kModuleSize, kModuleSize, modulePixels(m), std::nullopt});
    }
    for (int32_t i = 0; i < kFrameElements; ++i) {
        sprite.elements.push_back({static_cast<uint8_t>(i), static_cast<int8_t>(i % kFrameSide * kModuleSize),
                                   static_cast<int8_t>(i / kFrameSide * kModuleSize), 0});
    }
    sprite.frames = {{kFrameElements, 0}};
    return buildSprite(sprite);
}

// ---- the runtime

// The runtime on the program's heaps with the game's classes (the sprites' pixel buffer), an
// 800 x 480 canvas like the game's back buffer, and a rooted table for what a benchmark keeps.
class SpriteScope {
public:
    static constexpr int32_t kCanvasSlot = 0;
    static constexpr int32_t kSpriteSlot = 1;
    static constexpr int32_t kPixelsSlot = 2;
    static constexpr int32_t kImagesSlot = 3;

    SpriteScope() {
        m_started = startGameRuntime(m_application);
        ObjectArray* roots = newObjectArray(0, 4);
        m_application.m_midlet = roots;
        Image* canvas = Image::createImage(kCanvasWidth, kCanvasHeight);
        hold(kCanvasSlot, canvas);
        m_started = m_started && roots != nullptr && canvas != nullptr && Sprite::statics.references.pixelBuffer != nullptr;
    }
    ~SpriteScope() {
        m_application.close();
        Application::setInstance(nullptr);
        runtimeHooks().getResourceAsStream = nullptr;
    }

    bool started() const { return m_started; }
    void hold(int32_t slot, Object* object) { (*roots())[slot] = object; }
    Object* held(int32_t slot) { return (*roots())[slot]; }
    Graphics* canvasGraphics() { return Image::getGraphics(static_cast<Image*>(held(kCanvasSlot))); }

    // The sprite read from its data, kept in the table; null (and the benchmark skipped) if it
    // cannot be read.
    Sprite* loadSprite(benchmark::State& state, uint16_t encoding) {
        const Bytes data = spriteData(encoding);
        ByteArray* bytes = newByteArray(static_cast<int32_t>(data.size()));
        Sprite* sprite = newObject<Sprite>();
        if (bytes == nullptr || sprite == nullptr) {
            state.SkipWithError("no room for the sprite");
            return nullptr;
        }
        hold(kSpriteSlot, sprite);
        std::memcpy(bytes->m_data, data.data(), data.size());
        Sprite::_init_(sprite);
        if (!Sprite::parseSpriteData(sprite, bytes, 0) || sprite->moduleCount != kModules) {
            state.SkipWithError("the sprite was not read");
            return nullptr;
        }
        return sprite;
    }

private:
    ObjectArray* roots() { return static_cast<ObjectArray*>(m_application.m_midlet); }

    Application m_application;
    bool m_started = false;
};

// ---- timing against a baseline of the same run

enum Baseline { kImagesFromArgb, kDrawRegion64, kDrawRegionScreen, kDrawRegionScreenMirrored, kBaselineCount };
constexpr const char* kBaselineNames[kBaselineCount] = {"ImagesFromArgb", "DrawRegion64", "DrawRegionScreen",
                                                        "DrawRegionScreenMirrored"};
double baselineSeconds[kBaselineCount] = {};

// Times the benchmark's loop by the wall clock beside the library's own timing, for the ratios.
class LoopTimer {
public:
    LoopTimer() : m_start(std::chrono::steady_clock::now()) {}
    double secondsPerIteration(const benchmark::State& state) const {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
        return state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0;
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

void recordBaseline(benchmark::State& state, const LoopTimer& timer, Baseline baseline) {
    baselineSeconds[baseline] = timer.secondsPerIteration(state);
}

void reportAgainst(benchmark::State& state, const LoopTimer& timer, Baseline baseline) {
    if (baselineSeconds[baseline] > 0) {
        state.counters[std::string("vs_") + kBaselineNames[baseline]] =
            timer.secondsPerIteration(state) / baselineSeconds[baseline];
    }
}

// Where module m is seen once in the cache baselines: an 8 x 8 grid of the 32 x 32 modules.
int32_t moduleX(int32_t module) { return module % 8 * kModuleSize; }
int32_t moduleY(int32_t module) { return module / 8 * kModuleSize; }

// ---- decoding and caching

void ImagesFromArgb(benchmark::State& state) {
    SpriteScope scope;
    Sprite* sprite = scope.started() ? scope.loadSprite(state, Sprite::ENCODING_PACKED_RUNS) : nullptr;
    if (sprite == nullptr) {
        return state.SkipWithError("the runtime did not start");
    }
    // The decoded pixels of every module, each in an int[] of its own.
    ObjectArray* decoded = newObjectArray(0, kModules);
    scope.hold(SpriteScope::kPixelsSlot, decoded);
    for (int32_t m = 0; m < kModules; ++m) {
        IntArray* pixels = newIntArray(kModulePixels);
        (*decoded)[m] = pixels;
        IntArray* buffer = Sprite::decodeModule(sprite, m);
        std::memcpy(pixels->m_data, buffer->m_data, kModulePixels * sizeof(int32_t));
    }
    Graphics* g = scope.canvasGraphics();
    const LoopTimer timer;
    for (auto _ : state) {
        for (int32_t m = 0; m < kModules; ++m) {
            Image* image = Image::createRGBImage(static_cast<IntArray*>((*decoded)[m]), kModuleSize, kModuleSize, true);
            Graphics::drawRegion(g, image, 0, 0, kModuleSize, kModuleSize, Graphics::TRANS_NONE, moduleX(m),
                                 moduleY(m), 0);
        }
        benchmark::ClobberMemory();
    }
    recordBaseline(state, timer, kImagesFromArgb);
    state.SetItemsProcessed(state.iterations() * kModules * kModulePixels);
}
BENCHMARK(ImagesFromArgb)->Unit(benchmark::kMicrosecond);

void DrawRegion64(benchmark::State& state) {
    SpriteScope scope;
    Sprite* sprite = scope.started() ? scope.loadSprite(state, Sprite::ENCODING_PACKED_RUNS) : nullptr;
    if (sprite == nullptr) {
        return state.SkipWithError("the runtime did not start");
    }
    Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
    auto* images = static_cast<ObjectArray*>((*sprite->imageCaches)[0]);
    Graphics* g = scope.canvasGraphics();
    const LoopTimer timer;
    for (auto _ : state) {
        for (int32_t m = 0; m < kModules; ++m) {
            Graphics::drawRegion(g, static_cast<Image*>((*images)[m]), 0, 0, kModuleSize, kModuleSize,
                                 Graphics::TRANS_NONE, moduleX(m), moduleY(m), 0);
        }
        benchmark::ClobberMemory();
    }
    recordBaseline(state, timer, kDrawRegion64);
    state.SetItemsProcessed(state.iterations() * kModules * kModulePixels);
}
BENCHMARK(DrawRegion64)->Unit(benchmark::kMicrosecond);

// The decoding alone, for scale: every module into the shared pixel buffer.
void SpriteDecodeModules(benchmark::State& state, uint16_t encoding) {
    SpriteScope scope;
    Sprite* sprite = scope.started() ? scope.loadSprite(state, encoding) : nullptr;
    if (sprite == nullptr) {
        return state.SkipWithError("the runtime did not start");
    }
    for (auto _ : state) {
        for (int32_t m = 0; m < kModules; ++m) {
            benchmark::DoNotOptimize(Sprite::decodeModule(sprite, m));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kModules * kModulePixels);
}
BENCHMARK_CAPTURE(SpriteDecodeModules, PackedRuns, Sprite::ENCODING_PACKED_RUNS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SpriteDecodeModules, MixedRuns, Sprite::ENCODING_MIXED_RUNS)->Unit(benchmark::kMicrosecond);

void SpriteDecodeAndCache(benchmark::State& state, uint16_t encoding) {
    SpriteScope scope;
    Sprite* sprite = scope.started() ? scope.loadSprite(state, encoding) : nullptr;
    if (sprite == nullptr) {
        return state.SkipWithError("the runtime did not start");
    }
    const LoopTimer timer;
    for (auto _ : state) {
        Sprite::freeImageCaches(sprite);
        Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
        benchmark::ClobberMemory();
    }
    reportAgainst(state, timer, kImagesFromArgb);
    reportAgainst(state, timer, kDrawRegion64);
    auto* images = static_cast<ObjectArray*>((*sprite->imageCaches)[0]);
    if (images == nullptr || (*images)[kModules - 1] == nullptr) {
        state.SkipWithError("the caches were not built");
    }
    state.SetItemsProcessed(state.iterations() * kModules * kModulePixels);
}
BENCHMARK_CAPTURE(SpriteDecodeAndCache, PackedRuns, Sprite::ENCODING_PACKED_RUNS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SpriteDecodeAndCache, MixedRuns, Sprite::ENCODING_MIXED_RUNS)->Unit(benchmark::kMicrosecond);

// ---- painting a screen of cached frames

// The frame's images, cached for palette 0; null (and the benchmark skipped) when they are missing.
ObjectArray* screenImages(benchmark::State& state, SpriteScope& scope) {
    Sprite* sprite = scope.started() ? scope.loadSprite(state, Sprite::ENCODING_PACKED_RUNS) : nullptr;
    if (sprite == nullptr) {
        state.SkipWithError("the runtime did not start");
        return nullptr;
    }
    Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
    auto* images = static_cast<ObjectArray*>((*sprite->imageCaches)[0]);
    for (int32_t i = 0; images != nullptr && i < kFrameElements; ++i) {
        if ((*images)[i] == nullptr) {
            images = nullptr;
        }
    }
    if (images == nullptr) {
        state.SkipWithError("the caches were not built");
    }
    return images;
}

// Tile (tx, ty) of the screen; a mirrored frame hangs to the left of its point.
int32_t tileX(int32_t tx, bool mirrored) { return tx * kFrameSize + (mirrored ? kFrameSize : 0); }
int32_t tileY(int32_t ty) { return ty * kFrameSize; }

void drawRegionScreen(benchmark::State& state, bool mirrored) {
    SpriteScope scope;
    ObjectArray* images = screenImages(state, scope);
    if (images == nullptr) {
        return;
    }
    Graphics* g = scope.canvasGraphics();
    const int32_t transform = mirrored ? Graphics::TRANS_MIRROR : Graphics::TRANS_NONE;
    const LoopTimer timer;
    for (auto _ : state) {
        for (int32_t ty = 0; ty < kTilesDown; ++ty) {
            for (int32_t tx = 0; tx < kTilesAcross; ++tx) {
                for (int32_t i = 0; i < kFrameElements; ++i) {
                    const int32_t dx = i % kFrameSide * kModuleSize;
                    const int32_t x = mirrored ? tileX(tx, true) - dx - kModuleSize : tileX(tx, false) + dx;
                    Graphics::drawRegion(g, static_cast<Image*>((*images)[i]), 0, 0, kModuleSize, kModuleSize,
                                         transform, x, tileY(ty) + i / kFrameSide * kModuleSize, 0);
                }
            }
        }
        benchmark::ClobberMemory();
    }
    recordBaseline(state, timer, mirrored ? kDrawRegionScreenMirrored : kDrawRegionScreen);
    state.SetItemsProcessed(state.iterations() * kCanvasWidth * kCanvasHeight);
}

void paintScreen(benchmark::State& state, bool mirrored) {
    SpriteScope scope;
    if (screenImages(state, scope) == nullptr) {
        return;
    }
    auto* sprite = static_cast<Sprite*>(scope.held(SpriteScope::kSpriteSlot));
    Graphics* g = scope.canvasGraphics();
    const int32_t flips = mirrored ? Sprite::FLIP_HORIZONTAL : 0;
    const LoopTimer timer;
    for (auto _ : state) {
        for (int32_t ty = 0; ty < kTilesDown; ++ty) {
            for (int32_t tx = 0; tx < kTilesAcross; ++tx) {
                Sprite::paintFrame(sprite, g, 0, tileX(tx, mirrored), tileY(ty), flips, 0, 0);
            }
        }
        benchmark::ClobberMemory();
    }
    reportAgainst(state, timer, mirrored ? kDrawRegionScreenMirrored : kDrawRegionScreen);
    state.SetItemsProcessed(state.iterations() * kCanvasWidth * kCanvasHeight);
}

void DrawRegionScreen(benchmark::State& state) { drawRegionScreen(state, false); }
BENCHMARK(DrawRegionScreen)->Unit(benchmark::kMicrosecond);

void SpritePaintScreen(benchmark::State& state) { paintScreen(state, false); }
BENCHMARK(SpritePaintScreen)->Unit(benchmark::kMicrosecond);

void DrawRegionScreenMirrored(benchmark::State& state) { drawRegionScreen(state, true); }
BENCHMARK(DrawRegionScreenMirrored)->Unit(benchmark::kMicrosecond);

void SpritePaintScreenMirrored(benchmark::State& state) { paintScreen(state, true); }
BENCHMARK(SpritePaintScreenMirrored)->Unit(benchmark::kMicrosecond);

}  // namespace
