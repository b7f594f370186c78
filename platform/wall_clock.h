// The calendar clock: whole seconds since 1970-01-01 00:00 UTC, with a fake for tests. Kept apart
// from the millisecond clock, which counts from an arbitrary start and wraps.
//
// Header-only, so the runtime can use it without another source in the platform library.
#pragma once

#include <cstdint>
#include <ctime>

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t secondsSince1970() = 0;
};

// time() of the C library.
class SystemWallClock final : public WallClock {
public:
    int64_t secondsSince1970() override { return static_cast<int64_t>(std::time(nullptr)); }
};

// Stands still at whatever a test sets.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(int64_t seconds = 0) : m_seconds(seconds) {}
    int64_t secondsSince1970() override { return m_seconds; }
    void set(int64_t seconds) { m_seconds = seconds; }

private:
    int64_t m_seconds;
};

namespace wall_clock_detail {
inline SystemWallClock systemWallClock;
inline WallClock* installedWallClock = &systemWallClock;
}  // namespace wall_clock_detail

// The wall clock the program reads; the system's unless a test installs another.
inline WallClock& currentWallClock() { return *wall_clock_detail::installedWallClock; }

// Null puts the system's clock back.
inline void setCurrentWallClock(WallClock* clock) {
    wall_clock_detail::installedWallClock = clock != nullptr ? clock : &wall_clock_detail::systemWallClock;
}
