// What the benchmarks of whole frames share: the program started on the desktop shell, over fakes
// of the phone's services and a fake clock, in a program folder of its own holding the archive.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/bench_host.h"
#include "device/app_shell.h"
#include "device/midlet.h"
#include "device/program_paths.h"
#include "game/game_statics.h"
#include "platform/clock.h"
#include "platform/phone_application.h"
#include "platform/system_status.h"
#include "platform/wave_out_volume.h"
#include "platform/window_keys.h"
#include "platform/window_system.h"
#include "runtime/debug.h"
#include "tests/support/fixture_builder.h"

class BenchProgram {
public:
    // The shell is started by start(); the folder and the clock are in place from here on.
    explicit BenchProgram(const Bytes& archive) {
        char pattern[] = "/tmp/tidewatch-bench-XXXXXX";
        m_path = std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp") + "/";
        std::ofstream(m_path + "data.bar", std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        std::snprintf(programFolder, sizeof programFolder, "%s", m_path.c_str());
        std::snprintf(recordStoreFolder, sizeof recordStoreFolder, "%s", m_path.c_str());
        std::snprintf(archivePath, sizeof archivePath, "%sdata.bar", m_path.c_str());
        setCurrentClock(&clock);
        setDebugSink(discardDebugText);
        registerGameClasses();
    }
    ~BenchProgram() {
        if (m_shell) {
            m_shell->close();
            m_shell.reset();
        }
        setDebugSink(nullptr);
        setCurrentClock(nullptr);
        std::filesystem::remove_all(m_path);
    }
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    // The game's canvas once the program runs and is in front, null when the shell did not start.
    javax_microedition_lcdui_Canvas* start() {
        m_shell.emplace(ShellServices{&m_windows, &m_keys, &m_orientation, &m_volume, &m_phone, &m_memory, refuseToEnd},
                        DesktopLayout::Turned);
        m_shell->m_stackBase = benchStackBase();
        if (!m_shell->init()) {
            return nullptr;
        }
        m_shell->m_active = 1;
        setDebugSink(discardDebugText);
        return static_cast<javax_microedition_lcdui_Canvas*>(m_shell->m_application->m_currentDisplayable);
    }

    // The started shell; null before start().
    AppShell* shell() { return m_shell ? &*m_shell : nullptr; }

    FakeClock clock{1000};

private:
    [[noreturn]] static void refuseToEnd(int) { throw std::runtime_error("the program asked to end"); }

    std::string m_path;
    FakeWindowSystem m_windows;
    FakeWindowKeyQueue m_keys;
    FakeDisplayOrientation m_orientation;
    FakeWaveOutVolume m_volume{0};
    FakePhoneApplication m_phone{false};
    FakeMemoryStatus m_memory{uint64_t{1} << 30, uint64_t{2} << 30};
    std::optional<AppShell> m_shell;
};
