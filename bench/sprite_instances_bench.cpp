// The sprite-instance pool at full load: 64 animated instances, half on draw layer 1 and half on
// layer 0, spread over the 800 x 480 back buffer, each a 32 x 32 frame of a looping four-step
// animation whose steps change every two or three frames. One iteration is one frame's pool work:
// every instance updated, then layer 1 and layer 0 drawn with their clips, as the common update and
// paint do.
//   UpdateAndDraw64Instances: target under 1.5 ms ("of_1.5ms" is the ratio to that target).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_constants.h"
#include "bench/bench_host.h"
#include "device/device_statics.h"
#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "tests/support/fixture_builder.h"

namespace {

using lcdui::Image;

constexpr int32_t kModuleSide = 32;
constexpr int32_t kAnimations = 4;
constexpr int32_t kStepsPerAnimation = 4;
constexpr double kTargetSeconds = 1.5e-3;

// Four 32 x 32 modules of a round figure in 8 colours on a transparent ground, one frame each, and
// four animations that step through the frames.
Bytes instanceSprite() {
    SpriteDefinition sprite;
    sprite.encoding = 0x64F0;
    std::vector<uint32_t> palette = {0x00000000};
    for (uint32_t c = 1; c < 8; ++c) {
        palette.push_back(0xFF000000u | (c * 0x24u) << 16 | (255 - c * 0x20u) << 8 | c * 0x11u);
    }
    sprite.palettes = {palette};
    for (int32_t module = 0; module < kAnimations; ++module) {
        SpriteModule figure{kModuleSide, kModuleSide, {}, std::nullopt};
        for (int32_t y = 0; y < kModuleSide; ++y) {
            for (int32_t x = 0; x < kModuleSide; ++x) {
                const int32_t dx = x - kModuleSide / 2;
                const int32_t dy = y - kModuleSide / 2;
                const bool inside = dx * dx + dy * dy < (kModuleSide / 2 - module) * (kModuleSide / 2 - module);
                figure.pixels.push_back(inside ? static_cast<uint8_t>(1 + (x / 4 + y / 4 + module) % 7) : 0);
            }
        }
        sprite.modules.push_back(figure);
        sprite.elements.push_back({static_cast<uint8_t>(module), 0, 0, 0});
        sprite.frames.push_back({1, static_cast<int16_t>(module)});
    }
    for (int32_t animation = 0; animation < kAnimations; ++animation) {
        sprite.animations.push_back({kStepsPerAnimation, static_cast<int16_t>(sprite.steps.size())});
        for (int32_t step = 0; step < kStepsPerAnimation; ++step) {
            sprite.steps.push_back({static_cast<uint8_t>((animation + step) % kAnimations), 1, 0, 0, 0});
        }
    }
    return buildSprite(sprite);
}

// The runtime on the program's heaps with a Game made as the MIDlet makes it, the sprite cached for
// its palette, and the pool full of its instances.
class PoolScope {
public:
    PoolScope() {
        m_started = startGameRuntime(m_application);
        Game* game = m_started ? makeGame() : nullptr;
        if (game == nullptr) {
            m_started = false;
            return;
        }
        Game::statics.references.currentGraphics = Image::getGraphics(game->backBuffer);
        const Bytes bytes = instanceSprite();
        ByteArray* data = newByteArray(static_cast<int32_t>(bytes.size()));
        Sprite* sprite = newObject<Sprite>();
        if (data == nullptr || sprite == nullptr || Game::statics.references.currentGraphics == nullptr) {
            m_started = false;
            return;
        }
        std::memcpy(data->m_data, bytes.data(), bytes.size());
        Sprite::_init_(sprite);
        (*Game::statics.references.uiSprites)[0] = sprite;
        m_started = Sprite::parseSpriteData(sprite, data, 0);
        if (!m_started) {
            return;
        }
        Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
        drawing::resetSpriteInstances();
        for (int32_t i = 0; i < kSpriteInstanceSlots; ++i) {
            const int32_t x = 20 + i % 16 * 48;
            const int32_t y = 40 + i / 16 * 100;
            Game::newSpriteInstance(sprite, 0, x, y, i % kAnimations, i % 2, END_LOOP, false);
        }
        m_started = Game::statics.spriteInstanceCount == kSpriteInstanceSlots;
    }
    ~PoolScope() {
        m_application.close();
        Application::setInstance(nullptr);
        runtimeHooks().getResourceAsStream = nullptr;
    }
    bool started() const { return m_started; }

private:
    Application m_application;
    bool m_started = false;
};

void frame() {
    Game::updateSpriteInstances(-1);
    Game::drawSpriteInstances(1, true);
    Game::drawSpriteInstances(0, true);
}

void UpdateAndDraw64Instances(benchmark::State& state) {
    PoolScope scope;
    if (!scope.started()) {
        return state.SkipWithError("the runtime did not start");
    }
    frame();
    // The first instance's figure is drawn at its place: its middle is inked.
    Image* back = Game::statics.references.instance->backBuffer;
    const auto* pixels = static_cast<const uint16_t*>(back->m_pixels->m_data);
    if (pixels[(40 + kModuleSide / 2) * (back->m_stride / 2) + 20 + kModuleSide / 2] == 0) {
        return state.SkipWithError("the instances were not drawn");
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0) {
        state.counters["of_1.5ms"] = elapsed.count() / static_cast<double>(state.iterations()) / kTargetSeconds;
    }
    state.SetItemsProcessed(state.iterations() * kSpriteInstanceSlots);
}
BENCHMARK(UpdateAndDraw64Instances)->Unit(benchmark::kMicrosecond);

}  // namespace
