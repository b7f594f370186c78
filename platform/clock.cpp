/*
 * Counts milliseconds from the first reading, which itself returns about 0, and hands out one
 * replaceable clock.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

uint32_t SystemClock::milliseconds() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<std::chrono::milliseconds>(steady_clock::now() - start).count());
}

void SystemClock::sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

namespace {
SystemClock systemClock;
Clock* installedClock = &systemClock;
}  // namespace

Clock& currentClock() { return *installedClock; }

// The pointer is kept, not owned: an installed clock must stay alive until another call replaces
// it. Null puts the system clock back.
void setCurrentClock(Clock* clock) { installedClock = clock != nullptr ? clock : &systemClock; }
