#include "bench/bench_host.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "runtime/application.h"
#include "runtime/debug.h"

namespace {
const void* stackBase = nullptr;
}  // namespace

const void* benchStackBase() { return stackBase; }

void discardDebugText(const char*) {}

int main(int argc, char** argv) {
    stackBase = __builtin_frame_address(0);
    runtimeHooks().stackBase = benchStackBase;
    setDebugSink(discardDebugText);
    // Measure our own drawing, not a terminal renderer that SDL falls back to without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
