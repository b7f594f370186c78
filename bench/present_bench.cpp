// The way of a frame from the screen to the window: the 480 x 800 screen compared with the one the
// window was last given, and only when it changed turned onto the window's surface and sent. Read
// against a memcmp of the same 768000 bytes measured in the same run:
//   PresentUnchangedScreen / Memcmp768000: target within 1.5x, an idle frame costs the comparison;
//   PresentChangedScreen (only the last pixel changed, so the whole screen is compared, then turned,
//   kept for the next comparison and sent) / PresentUnchangedScreen: the work an idle frame skips.
//   GameFrameUnchangedBackBuffer / GameFrameChangedBackBuffer: a frame of the game whose back buffer
//   did not change (compared twice, turned and sent never) against one whose last pixel changed.
// With SDL's dummy video the window is a 16-bit surface and sending it costs nothing; run with
// SDL_VIDEODRIVER=x11 and a DISPLAY to include SDL's conversion to the desktop's pixels and the
// X server's copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_program.h"
#include "device/lcdui.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/states.h"
#include "runtime/arrays.h"

namespace {

constexpr size_t kScreenBytes = size_t{kScreenWidth} * kScreenHeight * 2;

// The shell of the sample program with no displayable to paint: a frame is the present alone.
AppShell* startPresentOnly(BenchProgram& program, benchmark::State& state) {
    if (program.start() == nullptr) {
        state.SkipWithError("the shell did not start");
        return nullptr;
    }
    AppShell* shell = program.shell();
    shell->m_application->m_currentDisplayable = nullptr;
    std::memset(shell->m_backBuffer->pixels, 0x5A, kScreenBytes);
    shell->presentFrame();
    return shell;
}

void PresentUnchangedScreen(benchmark::State& state) {
    BenchProgram program(buildSampleArchive());
    AppShell* shell = startPresentOnly(program, state);
    if (shell == nullptr) {
        return;
    }
    for (auto _ : state) {
        shell->presentFrame();
    }
    state.counters["frames_sent"] = shell->m_framesSent;
}
BENCHMARK(PresentUnchangedScreen)->Unit(benchmark::kMicrosecond);

void PresentChangedScreen(benchmark::State& state) {
    BenchProgram program(buildSampleArchive());
    AppShell* shell = startPresentOnly(program, state);
    if (shell == nullptr) {
        return;
    }
    auto* lastPixel = static_cast<uint16_t*>(shell->m_backBuffer->pixels) + kScreenBytes / 2 - 1;
    for (auto _ : state) {
        *lastPixel ^= 1;
        shell->presentFrame();
    }
    state.counters["frames_sent"] = shell->m_framesSent;
}
BENCHMARK(PresentChangedScreen)->Unit(benchmark::kMicrosecond);

// The whole way of the game's picture: a frame of the sample game on a screen that draws nothing
// over the back buffer, the back buffer turned onto the screen (or found unchanged), then presented.
void GameFrame(benchmark::State& state, bool changeEachFrame) {
    BenchProgram program(buildSampleArchive());
    auto* game = program.start();
    if (game == nullptr) {
        state.SkipWithError("the shell did not start");
        return;
    }
    Game::switchState(STATE_UNHANDLED_9, true);
    AppShell* shell = program.shell();
    const uint32_t sentBefore = shell->m_framesSent;
    for (auto _ : state) {
        if (changeEachFrame) {
            // Nothing below allocates until the frame, so the payload stays where it is.
            auto* pixels = static_cast<uint16_t*>(static_cast<Game*>(game)->backBuffer->m_pixels->m_data);
            pixels[kGameWidth * kGameHeight - 1] ^= 1;
        }
        program.clock.advance(34);
        javax_microedition_lcdui_Canvas::repaint(game);
    }
    state.counters["frames_sent"] = shell->m_framesSent - sentBefore;
}
void GameFrameUnchangedBackBuffer(benchmark::State& state) { GameFrame(state, false); }
void GameFrameChangedBackBuffer(benchmark::State& state) { GameFrame(state, true); }
BENCHMARK(GameFrameUnchangedBackBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameChangedBackBuffer)->Unit(benchmark::kMicrosecond);

void Memcmp768000(benchmark::State& state) {
    std::vector<uint8_t> screen(kScreenBytes, 0x5A);
    std::vector<uint8_t> shown(kScreenBytes, 0x5A);
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::memcmp(screen.data(), shown.data(), kScreenBytes));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcmp768000)->Unit(benchmark::kMicrosecond);

}  // namespace
