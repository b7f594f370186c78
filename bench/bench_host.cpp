#include "bench/bench_host.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/application.h"
#include "runtime/debug.h"

namespace {
const void* stackBase = nullptr;

// The console's report, which also counts the runs that stopped with an error (SkipWithError), so
// that a benchmark which no longer works ends its program with a failure status.
class FailureCountingReporter final : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only, as Google Benchmark's own console report.
    FailureCountingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                ++m_failedRuns;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    int failedRuns() const { return m_failedRuns; }

private:
    int m_failedRuns = 0;
};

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
    FailureCountingReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failedRuns() > 0) {
        std::fprintf(stderr, "%d of the benchmarks stopped with an error\n", reporter.failedRuns());
        return 1;
    }
    // A filter that matches nothing runs nothing: that is a mistake too, not a pass.
    if (ran == 0) {
        std::fprintf(stderr, "no benchmark ran\n");
        return 1;
    }
    return 0;
}
