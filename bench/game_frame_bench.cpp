// The cost of one frame of the game's loop itself: the input latch, an empty state's update and
// paint, the back buffer drawn turned onto the screen, the present, and the collection after every
// second paint with a few thousand live objects. Target: under 3 ms, a tenth of the 33 ms frame;
// the "share_of_33ms" counter is the time per frame as a share of those 33 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_program.h"
#include "game/game.h"
#include "runtime/arrays.h"

namespace {

constexpr int kLiveObjects = 4000;

void GameFrame(benchmark::State& state) {
    BenchProgram program(buildSampleArchive());
    auto* game = program.start();
    if (game == nullptr) {
        state.SkipWithError("the shell did not start");
        return;
    }
    // Live objects for the collector to mark, held from this frame.
    ObjectArray* live = newObjectArray(0, kLiveObjects);
    for (int32_t i = 0; i < kLiveObjects; ++i) {
        ByteArray* element = newByteArray(16 + i % 48);
        (*live)[i] = element;
    }
    for (auto _ : state) {
        program.clock.advance(34);
        javax_microedition_lcdui_Canvas::repaint(game);
    }
    benchmark::DoNotOptimize(live);
    state.counters["share_of_33ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 0.033, benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(GameFrame)->Unit(benchmark::kMillisecond);

}  // namespace
