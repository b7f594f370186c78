// A frame of a scrolling scene against copying the visible band: the tile cache updated by one new
// column of 36 x 36 tiles, then blitted into the back buffer in its four pieces, as the background
// actor's paint does every frame while the view scrolls right.
//   ScrollFrame: target within 3x of MemcpyVisibleBand, a plain copy of the 800 x 324 band.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_constants.h"
#include "bench/bench_host.h"
#include "device/device_statics.h"
#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "tests/support/fixture_builder.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;

constexpr int32_t kTile = 36;
// The tile pattern, the sprite's frame list and the map values all depend on this count: map
// entries are taken modulo it, so each one names a frame that exists.
constexpr int32_t kFrames = 6;
constexpr int32_t kMapColumns = 2000;
constexpr int32_t kMapRows = 9;
constexpr int32_t kBandWidth = 800;
// Nine rows of 36 pixels, the full height of the map, so the scene scrolls only sideways.
constexpr int32_t kBandHeight = 324;

// Six tiles of a checked pattern in eight colours, one frame each.
Bytes tileset() {
    SpriteDefinition sprite;
    std::vector<uint32_t> palette;
    for (uint32_t c = 0; c < 8; ++c) {
        // No channel leaves its byte for c up to 7, so the shifted parts never overlap: the last
        // colour has 7 * 0x24 = 0xFC, 255 - 7 * 0x20 = 0x1F and 7 * 0x11 = 0x77, giving
        // 0xFFFC1F77.
        palette.push_back(0xFF000000u | (c * 0x24u) << 16 | (255 - c * 0x20u) << 8 | c * 0x11u);
    }
    sprite.palettes = {palette};
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        SpriteModule tile{kTile, kTile, {}, std::nullopt};
        for (int32_t y = 0; y < kTile; ++y) {
            for (int32_t x = 0; x < kTile; ++x) {
                // Squares of 6 x 6 pixels share a palette index, and the frame number shifts the
                // pattern by one colour. In frame 2 the pixel at x 13, y 20 gets 2 + 3 + 2 = 7;
                // the modulo keeps sums up to 15 inside the eight colours.
                tile.pixels.push_back(static_cast<uint8_t>((x / 6 + y / 6 + frame) % 8));
            }
        }
        // Module, element and frame are added together in each round, so one number finds the same
        // tile in all three lists.
        sprite.modules.push_back(tile);
        sprite.elements.push_back({static_cast<uint8_t>(frame), 0, 0, 0});
        sprite.frames.push_back({1, static_cast<int16_t>(frame)});
    }
    return buildSprite(sprite);
}

// The runtime with a Game, its tile cache, the tileset cached and a 2000 x 9 map in scene slot 0.
class SceneScope {
public:
    // A failed step leaves m_started false and returns early; the destructor still runs, so the
    // caller only has to ask started().
    SceneScope() {
        m_started = startGameRuntime(m_application);
        Game* game = m_started ? makeGame() : nullptr;
        if (game == nullptr) {
            m_started = false;
            return;
        }
        GameStatics& statics = Game::statics;
        auto& references = statics.references;
        references.drawGraphics = Image::getGraphics(game->backBuffer);
        // 828 is 23 columns of 36 pixels, as the 800-pixel band spans 22 whole tiles and 8 pixels
        // more; 324 is the nine rows. The two statics below must match this size.
        references.tileCache = Image::createImage(828, 324);
        references.tileCacheGraphics = references.tileCache != nullptr ? Image::getGraphics(references.tileCache) : nullptr;
        statics.tileCacheWidth = 828;
        statics.tileCacheHeight = 324;
        const Bytes bytes = tileset();
        ByteArray* data = newByteArray(static_cast<int32_t>(bytes.size()));
        Sprite* sprite = newObject<Sprite>();
        // One test covers the three allocations above, and it has to come before the copy into
        // data->m_data.
        if (data == nullptr || sprite == nullptr || references.tileCacheGraphics == nullptr) {
            m_started = false;
            return;
        }
        std::memcpy(data->m_data, bytes.data(), bytes.size());
        Sprite::_init_(sprite);
        m_started = Sprite::parseSpriteData(sprite, data, 0);
        if (!m_started) {
            return;
        }
        Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
        // No pieces: the scene tables are made with an empty map, which the bench's map replaces.
        IntArray* none = newIntArray(1);
        (*none)[0] = -1;
        Game::loadMap(none, 0, 0, true);
        ObjectArray* map = newObjectArray(0, kMapRows);
        (*references.sceneMap)[0] = map;
        for (int32_t r = 0; r < kMapRows; ++r) {
            ShortArray* row = newShortArray(kMapColumns);
            (*map)[r] = row;
            // Since 7 leaves 1 modulo 6, each column shows the frame after its left neighbour's,
            // and each row is shifted by three: column 10 of row 2 holds 76 % 6 = 4. A row that
            // could not be allocated skips the loop.
            for (int32_t c = 0; row != nullptr && c < kMapColumns; ++c) {
                (*row)[c] = static_cast<int16_t>((c * 7 + r * 3) % kFrames);
            }
        }
        (*references.sceneTileset)[0] = sprite;
        (*references.sceneTileWidth)[0] = kTile;
        (*references.sceneTileHeight)[0] = kTile;
        (*references.sceneMapWidth)[0] = kMapColumns;
        (*references.sceneMapHeight)[0] = kMapRows;
        (*references.scenePieceWidth)[0] = kMapColumns;
        // The band starts 64 pixels down; the clip's second entry and the blit in ScrollFrame use
        // the same value and must change with it.
        statics.viewY = 64;
        statics.viewWidth = kBandWidth;
        statics.viewHeight = kBandHeight;
        statics.viewClip[1] = 64;
        statics.viewClip[2] = kBandWidth;
        statics.viewClip[3] = kBandHeight;
        statics.viewCentreX = kBandWidth / 2;
        statics.viewCentreY = kBandHeight / 2;
        // The cache is reset and filled here, outside the timed loop, so that the first measured
        // frame starts from a drawn cache.
        Game::resetTileScroll();
        Game::updateTileCache(true);
    }
    // The instance pointer and the hook are shared by the whole process, so both are cleared
    // before m_application, a member, is destroyed.
    ~SceneScope() {
        m_application.close();
        Application::setInstance(nullptr);
        runtimeHooks().getResourceAsStream = nullptr;
    }
    bool started() const { return m_started; }

private:
    Application m_application;
    bool m_started = false;
};

void ScrollFrame(benchmark::State& state) {
    SceneScope scope;
    if (!scope.started()) {
        return state.SkipWithError("the runtime did not start");
    }
    GameStatics& statics = Game::statics;
    // The limit is 1970 * 36 = 70920. Half a band further is 71320, still inside the map's 72000
    // pixels.
    const int32_t lastCentre = (kMapColumns - 30) * kTile;
    for (auto _ : state) {
        // A step of exactly one tile brings one new column into view. From 400 the centre reaches
        // 70888 after 1958 steps; the next would pass the limit and goes back to 400, so one frame
        // in 1959 is a long jump instead.
        statics.viewCentreX += kTile;
        if (statics.viewCentreX > lastCentre) {
            statics.viewCentreX = kBandWidth / 2;
        }
        Game::updateTileCache(true);
        Game::blitTileCache(0, 64, kBandWidth, kBandHeight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ScrollFrame)->Unit(benchmark::kMicrosecond);

void MemcpyVisibleBand(benchmark::State& state) {
    // 800 * 324 pixels of two bytes make 518400 bytes per copy. Both buffers are filled before the
    // loop, so their allocation is not timed.
    std::vector<uint16_t> from(kBandWidth * kBandHeight, 0x1234);
    std::vector<uint16_t> to(kBandWidth * kBandHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
        // The pointer is made visible to the optimiser's outside world and the clobber then counts
        // as a read of it, so the copy cannot be dropped as unused.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyVisibleBand)->Unit(benchmark::kMicrosecond);

}  // namespace
