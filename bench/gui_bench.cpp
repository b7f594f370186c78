// GUI layers: redrawing one changed element of a full-screen layer against drawing the whole layer,
// in the same run. The layer is a screen as the game builds them: a full-screen gradient, a title,
// and a 5 x 3 grid of panels each with a grouped number over it (32 elements, all with dirty bits),
// every child naming its background as parent. The changed element is one number: its redraw
// repaints it over its panel and the panel over the gradient, all clipped to the number's box.
//   RedrawOneChangedElement / DrawWholeLayer ("vs_DrawWholeLayer"): target under 0.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_constants.h"
#include "bench/bench_host.h"
#include "device/device_statics.h"
#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/text_box.h"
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

constexpr int32_t kLayer = GUI_LAYER_LOADING;
constexpr int32_t kColumns = 5;
constexpr int32_t kRows = 3;
constexpr int32_t kCells = kColumns * kRows;
// Elements 0 and 1 are the gradient and the title, so the panels are elements 2 to 16 and the
// numbers 17 to 31. These indexes must follow the order in which screenLayer appends, because
// parents and the changed element are named by index.
constexpr int32_t kFirstCell = 2;
constexpr int32_t kFirstNumber = kFirstCell + kCells;
// 17 + 7 = 24 is the number of cell 7, in column 2 and row 1, the middle of the grid. Its parent
// is panel 9 at (326, 198), which puts its box at (336, 248).
constexpr int32_t kChangedElement = kFirstNumber + 7;

// Copies the data without a terminator, so the array's length is the text's or file's length. Null
// when the allocation fails.
ByteArray* byteArrayOf(const Bytes& data) {
    ByteArray* bytes = newByteArray(static_cast<int32_t>(data.size()));
    if (bytes != nullptr) {
        std::memcpy(bytes->m_data, data.data(), data.size());
    }
    return bytes;
}

std::vector<GuiElementDefinition> screenLayer() {
    std::vector<GuiElementDefinition> elements = {
        {GUI_TYPE_ROW_GRADIENT, 0x124, 0x39C, 0, 0, 800, 480, -1},
        {GUI_TYPE_TEXT, 0, 0xA01, 0, 8, 800, 40, 0},
    };
    for (int32_t cell = 0; cell < kCells; ++cell) {
        // The pitch of 158 x 138 exceeds the panel's 150 x 120, so panels never overlap. The last
        // one starts at (642, 336) and ends at (792, 456), still inside the 800 x 480 layer.
        const auto x = static_cast<int16_t>(10 + cell % kColumns * 158);
        const auto y = static_cast<int16_t>(60 + cell / kColumns * 138);
        elements.push_back({GUI_TYPE_COLOUR_RECT, static_cast<int16_t>(0x234 + cell), 1, x, y, 150, 120, 0});
    }
    for (int32_t cell = 0; cell < kCells; ++cell) {
        // The reference is good only until push_back, which may move the elements. The new element
        // is built from it before that happens.
        const GuiElementDefinition& panel = elements[static_cast<std::size_t>(kFirstCell + cell)];
        elements.push_back({GUI_TYPE_GROUPED_NUMBER, static_cast<int16_t>(1000 + cell * 37), 0x904,
                            static_cast<int16_t>(panel.x + 10), static_cast<int16_t>(panel.y + 50), 130, 20,
                            static_cast<int16_t>(kFirstCell + cell)});
    }
    return elements;
}

// The runtime on the program's heaps with a Game made as the MIDlet makes it, the sample's two fonts
// and one text, and the layer above on the back buffer.
class GuiScope {
public:
    // A failure is only recorded in m_started, so a benchmark has to ask started() before it
    // draws. The early return still completes the construction, and the destructor then runs as
    // usual.
    GuiScope() {
        m_started = startGameRuntime(m_application);
        Game* game = m_started ? makeGame() : nullptr;
        if (game == nullptr) {
            m_started = false;
            return;
        }
        GameReferenceStatics& references = Game::statics.references;
        m_started = game->backBuffer != nullptr && loadFont(0, {0xFFFFFFFF, 0xFFFFE066}) &&
                    loadFont(1, {0xFFFFFFFF, 0xFF80C8FF});
        Game::loadFonts();

        // Each array is stored in the game's statics or in its parent array before the next one is
        // allocated, so the tree can be reached from there. The single text sits in pack 0 at
        // index 0.
        ObjectArray* packs = newObjectArray(0, 1);
        references.textPacks = packs;
        ObjectArray* texts = newObjectArray(0, 1);
        (*references.textPacks)[0] = texts;
        ByteArray* title = byteArrayOf(Bytes{'T', 'i', 'd', 'e', 'w', 'a', 't', 'c', 'h'});
        (*texts)[0] = title;

        ObjectArray* layers = newObjectArray(0, kGuiLayerCount);
        references.guiLayers = layers;
        const std::vector<int16_t> shorts = guiLayerShorts(screenLayer());
        ShortArray* layer = newShortArray(static_cast<int32_t>(shorts.size()));
        (*references.guiLayers)[kLayer] = layer;
        // The loop's condition covers a failed allocation: nothing is copied, and m_started turns
        // false below.
        for (std::size_t i = 0; layer != nullptr && i < shorts.size(); ++i) {
            (*layer)[static_cast<int32_t>(i)] = shorts[i];
        }
        references.drawGraphics = Image::getGraphics(game->backBuffer);
        m_started = m_started && layer != nullptr && references.drawGraphics != nullptr;
    }
    // The application is closed while it is still the current instance. The instance and the
    // resource hook are cleared after that, so that neither outlives this scope.
    ~GuiScope() {
        m_application.close();
        Application::setInstance(nullptr);
        runtimeHooks().getResourceAsStream = nullptr;
    }
    bool started() const { return m_started; }

private:
    // Puts the sprite in its font slot before allocating the data, then parses the data into it.
    // False when an allocation or the parsing fails.
    static bool loadFont(int32_t index, const std::vector<uint32_t>& inks) {
        Sprite* font = newObject<Sprite>();
        (*Game::statics.references.fonts)[index] = font;
        ByteArray* data = byteArrayOf(buildFont({1, inks, 0x64F0}));
        if (font == nullptr || data == nullptr) {
            return false;
        }
        Sprite::_init_(font);
        if (!Sprite::parseSpriteData(font, data, 0)) {
            return false;
        }
        // The caches are built here for each palette the parsed font has, which keeps this work
        // out of the timed loops.
        for (int32_t palette = 0; palette < font->paletteCount; ++palette) {
            Sprite::buildPaletteCaches(font, palette, 0, -1, -1);
        }
        return true;
    }

    // The runtime holds this member's address as its instance, so a GuiScope must stay where it
    // was constructed.
    Application m_application;
    bool m_started = false;
};

// Carries the result from DrawWholeLayer to RedrawOneChangedElement, which is registered after it.
// It stays 0 when a filter leaves DrawWholeLayer out, and the ratio is then not reported.
double wholeLayerSeconds = 0;

class LoopTimer {
public:
    LoopTimer() : m_start(std::chrono::steady_clock::now()) {}
    // Wall time since construction over the iterations run, so construct it right before the loop
    // and call this right after. 1000 iterations in 0.5 s give 0.0005. Without iterations the
    // result is 0, not a division by zero.
    double secondsPerIteration(const benchmark::State& state) const {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
        return state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0;
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

void fullRedraw() {
    (*Game::statics.references.guiRedrawMode)[kLayer] |= GUI_REDRAW_FULL;
    Game::redrawGuiLayer(kLayer, 0, 0);
}

void DrawWholeLayer(benchmark::State& state) {
    GuiScope scope;
    if (!scope.started()) {
        return state.SkipWithError("the runtime did not start");
    }
    // One draw before the timer starts keeps first-time work out of the average.
    fullRedraw();
    const LoopTimer timer;
    for (auto _ : state) {
        fullRedraw();
        benchmark::ClobberMemory();
    }
    wholeLayerSeconds = timer.secondsPerIteration(state);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(screenLayer().size()));
}
BENCHMARK(DrawWholeLayer)->Unit(benchmark::kMicrosecond);

void RedrawOneChangedElement(benchmark::State& state) {
    GuiScope scope;
    if (!scope.started()) {
        return state.SkipWithError("the runtime did not start");
    }
    // Paints the whole layer once, so that the loop starts from a complete picture and has only
    // the changed number to repaint.
    fullRedraw();
    int32_t value = 0;
    const LoopTimer timer;
    for (auto _ : state) {
        // Alternates 1234 and 30000, so each iteration sets a value different from the last. Both
        // fit the 16-bit values that the layer is made of.
        value = value == 1234 ? 30000 : 1234;
        Game::setElementParam(kLayer, kChangedElement, value);
        Game::redrawGuiLayer(kLayer, 0, 0);
        benchmark::ClobberMemory();
    }
    if (wholeLayerSeconds > 0) {
        state.counters["vs_DrawWholeLayer"] = timer.secondsPerIteration(state) / wholeLayerSeconds;
    }
    // A bit still set means that the redraw did not finish its work, so the run ends as an error
    // instead of reporting a flattering time.
    if ((*Game::statics.references.guiDirty)[kLayer] != 0) {
        state.SkipWithError("the layer was left dirty");
    }
}
BENCHMARK(RedrawOneChangedElement)->Unit(benchmark::kMicrosecond);

}  // namespace
