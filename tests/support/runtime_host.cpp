#include "tests/support/runtime_host.h"

#include <cstdlib>
#include <cstring>

#include "runtime/debug.h"

namespace {

const void* testStackBase = nullptr;

const void* stackBase() { return testStackBase; }

void captureDebugText(const char* text) { capturedDebugOutput() += text; }

}  // namespace

std::string& capturedDebugOutput() {
    static std::string output;
    return output;
}

void RuntimeTest::SetUp() {
    capturedDebugOutput().clear();
    setDebugSink(captureDebugText);
    setCurrentClock(&m_clock);
    std::memset(static_cast<void*>(&m_application), 0, sizeof m_application);
    Application::setInstance(&m_application);
    m_application.init(objectHeapSize(), bufferHeapSize());
    capturedDebugOutput().clear();
}

void RuntimeTest::TearDown() {
    m_application.close();
    Application::setInstance(nullptr);
    setCurrentClock(nullptr);
    setDebugSink(nullptr);
}

std::string RuntimeTest::takeDebugOutput() {
    std::string output = capturedDebugOutput();
    capturedDebugOutput().clear();
    return output;
}

// Locals must stay on the real stack, where the collector's conservative scan looks for them.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=0"; }

int main(int argc, char** argv) {
    // Every test runs in frames below this one, so main's frame bounds the collector's stack scan.
    testStackBase = __builtin_frame_address(0);
    runtimeHooks().stackBase = stackBase;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
