// The millisecond clock behind every time read and sleep of the program, with a fake for tests.
#pragma once

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 32 bits.
    virtual uint32_t milliseconds() = 0;
    virtual void sleep(uint32_t milliseconds) = 0;
};

// The monotonic system clock.
class SystemClock final : public Clock {
public:
    uint32_t milliseconds() override;
    void sleep(uint32_t milliseconds) override;
};

// Time moves only when a test advances it or the program sleeps.
class FakeClock final : public Clock {
public:
    explicit FakeClock(uint32_t start = 0) : m_now(start) {}
    uint32_t milliseconds() override { return m_now; }
    void sleep(uint32_t milliseconds) override { m_now += milliseconds; }
    void advance(uint32_t milliseconds) { m_now += milliseconds; }

private:
    uint32_t m_now;
};

// The clock the program uses; the system clock unless a test installs another.
Clock& currentClock();
void setCurrentClock(Clock* clock);
