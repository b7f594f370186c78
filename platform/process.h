// Starting programs as new processes, as CreateProcessW does on the device.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device_paths.h"

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program at a device path as a new process with no command line and does not wait
    // for it. False when the program could not be started.
    virtual bool startProcess(std::u16string_view programPath) = 0;
};

// Linux: posix_spawn of the program under the device root, no shell in between. The new process
// gets the caller's environment and folder but none of its open files beyond the three standard
// streams, as no handles are inherited on the device. Nobody waits for it: it stays a child of the
// caller until the caller ends.
class SpawnProcessLauncher final : public ProcessLauncher {
public:
    explicit SpawnProcessLauncher(DevicePaths paths) : m_paths(std::move(paths)) {}
    bool startProcess(std::u16string_view programPath) override;

private:
    DevicePaths m_paths;
};

// Records every program asked for and answers as scripted.
class FakeProcessLauncher final : public ProcessLauncher {
public:
    explicit FakeProcessLauncher(bool startsSucceed) : m_startsSucceed(startsSucceed) {}

    bool startProcess(std::u16string_view programPath) override {
        m_requested.emplace_back(programPath);
        return m_startsSucceed;
    }

    const std::vector<std::u16string>& requested() const { return m_requested; }

private:
    bool m_startsSucceed;
    std::vector<std::u16string> m_requested;
};
