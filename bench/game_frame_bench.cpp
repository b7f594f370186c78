// The cost of one frame of the game's loop itself: the input latch, an empty state's update and
// paint, the back buffer drawn turned onto the screen, the present, and the collection after every
// second paint with a few thousand live objects. Target: under 3 ms, a tenth of the 33 ms frame;
// the "share_of_33ms" counter is the time per frame as a share of those 33 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/bench_host.h"
#include "device/app_shell.h"
#include "device/midlet.h"
#include "device/program_paths.h"
#include "game/game.h"
#include "platform/clock.h"
#include "platform/phone_application.h"
#include "platform/system_status.h"
#include "platform/wave_out_volume.h"
#include "platform/window_keys.h"
#include "platform/window_system.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "tests/support/fixture_builder.h"

namespace {

[[noreturn]] void refuseToEnd(int) { throw std::runtime_error("the program asked to end"); }

constexpr int kLiveObjects = 4000;

// A program folder with the sample archive, removed afterwards.
class ProgramFolder {
public:
    ProgramFolder() {
        char pattern[] = "/tmp/tidewatch-bench-XXXXXX";
        m_path = std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp") + "/";
        const Bytes archive = buildSampleArchive();
        std::ofstream(m_path + "data.bar", std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        std::snprintf(programFolder, sizeof programFolder, "%s", m_path.c_str());
        std::snprintf(recordStoreFolder, sizeof recordStoreFolder, "%s", m_path.c_str());
        std::snprintf(archivePath, sizeof archivePath, "%sdata.bar", m_path.c_str());
    }
    ~ProgramFolder() { std::filesystem::remove_all(m_path); }

private:
    std::string m_path;
};

void GameFrame(benchmark::State& state) {
    ProgramFolder folder;
    FakeClock clock(1000);
    setCurrentClock(&clock);
    setDebugSink(discardDebugText);
    FakeWindowSystem windows;
    FakeWindowKeyQueue keys;
    FakeDisplayOrientation orientation;
    FakeWaveOutVolume volume{0};
    FakePhoneApplication phone{false};
    FakeMemoryStatus memory{uint64_t{1} << 30, uint64_t{2} << 30};
    registerGameClasses();
    {
        AppShell shell({&windows, &keys, &orientation, &volume, &phone, &memory, refuseToEnd}, DesktopLayout::Turned);
        shell.m_stackBase = benchStackBase();
        if (!shell.init()) {
            state.SkipWithError("the shell did not start");
            return;
        }
        shell.m_active = 1;
        setDebugSink(discardDebugText);
        // Live objects for the collector to mark, held from this frame.
        ObjectArray* live = newObjectArray(0, kLiveObjects);
        for (int32_t i = 0; i < kLiveObjects; ++i) {
            ByteArray* element = newByteArray(16 + i % 48);
            (*live)[i] = element;
        }
        auto* game = static_cast<javax_microedition_lcdui_Canvas*>(shell.m_application->m_currentDisplayable);
        for (auto _ : state) {
            clock.advance(34);
            javax_microedition_lcdui_Canvas::repaint(game);
        }
        benchmark::DoNotOptimize(live);
        state.counters["share_of_33ms"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * 0.033, benchmark::Counter::kIsRate |
                                                                                     benchmark::Counter::kInvert);
        shell.close();
    }
    setDebugSink(nullptr);
    setCurrentClock(nullptr);
}
BENCHMARK(GameFrame)->Unit(benchmark::kMillisecond);

}  // namespace
