// What the program asks the system about itself: the free physical memory (GlobalMemoryStatus on
// the device) and the path of its own program file (GetModuleFileNameW).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class MemoryStatus {
public:
    virtual ~MemoryStatus() = default;
    // Bytes of physical memory available to a new allocation; nothing when it cannot be told.
    virtual std::optional<uint64_t> availablePhysicalBytes() = 0;
    virtual std::optional<uint64_t> totalPhysicalBytes() = 0;
};

// Linux: MemAvailable of /proc/meminfo (MemFree on kernels too old to report it), and MemTotal.
class ProcMemoryStatus final : public MemoryStatus {
public:
    std::optional<uint64_t> availablePhysicalBytes() override;
    std::optional<uint64_t> totalPhysicalBytes() override;
};

// The available and the total bytes that a /proc/meminfo text reports.
std::optional<uint64_t> availableBytesFromMeminfo(std::string_view meminfo);
std::optional<uint64_t> totalBytesFromMeminfo(std::string_view meminfo);

class FakeMemoryStatus final : public MemoryStatus {
public:
    FakeMemoryStatus(std::optional<uint64_t> available, std::optional<uint64_t> total)
        : m_available(available), m_total(total) {}
    std::optional<uint64_t> availablePhysicalBytes() override { return m_available; }
    std::optional<uint64_t> totalPhysicalBytes() override { return m_total; }

private:
    std::optional<uint64_t> m_available;
    std::optional<uint64_t> m_total;
};

class ModulePath {
public:
    virtual ~ModulePath() = default;
    // The full path of the running program file; nothing when it cannot be told.
    virtual std::optional<std::u16string> programFilePath() = 0;
};

// Linux: the link /proc/self/exe.
class ProcModulePath final : public ModulePath {
public:
    std::optional<std::u16string> programFilePath() override;
};

class FakeModulePath final : public ModulePath {
public:
    explicit FakeModulePath(std::u16string path) : m_path(std::move(path)) {}
    std::optional<std::u16string> programFilePath() override { return m_path; }

private:
    std::u16string m_path;
};
