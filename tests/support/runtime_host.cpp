/*
 * Provides the test program's entry point and the fixture that starts and stops an Application
 * around each test. main() installs the stack base hook once; SetUp() then puts the sink, clock
 * and resources in place before init(), and TearDown() closes the application before removing
 * them. The hooks are plain functions, so they reach the running test's data through file-level
 * pointers.
 */
#include "tests/support/runtime_host.h"

#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <cctype>

#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/string.h"

namespace {

const void* testStackBase = nullptr;

const void* stackBase() { return testStackBase; }

void captureDebugText(const char* text) { capturedDebugOutput() += text; }

std::map<std::string, Bytes>* currentResources = nullptr;

// Serves the fixture's resources the way the archive does: one leading "/" dropped, case ignored.
Object* openTestResource(String* name) {
    std::string key = toUtf8(name);
    if (!key.empty() && key[0] == '/') {
        key.erase(0, 1);
    }
    // Only the requested name is lowered, so "/Foo.PNG" finds the key "foo.png", while a key with
    // capitals would not be found.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (currentResources == nullptr) {
        return nullptr;
    }
    auto found = currentResources->find(key);
    if (found == currentResources->end()) {
        return nullptr;
    }
    return java_io_ByteArrayInputStream::make(byteArrayOf(found->second));
}

}  // namespace

std::string& capturedDebugOutput() {
    static std::string output;
    return output;
}

void RuntimeTest::SetUp() {
    capturedDebugOutput().clear();
    setDebugSink(captureDebugText);
    setCurrentClock(&m_clock);
    m_resources.clear();
    prepareResources(m_resources);
    currentResources = &m_resources;
    installResourceHook();
    // Clears every field first, so init() starts from zeroes.
    std::memset(static_cast<void*>(&m_application), 0, sizeof m_application);
    Application::setInstance(&m_application);
    // A failed start does not stop the test here; the result is left in m_started.
    m_started = m_application.init(objectHeapSize(), bufferHeapSize());
    // Drops the start-up text, so a test sees just what is printed after this.
    capturedDebugOutput().clear();
}

void RuntimeTest::TearDown() {
    // Comes first, while the instance, clock and debug sink are still set.
    m_application.close();
    Application::setInstance(nullptr);
    setCurrentClock(nullptr);
    setDebugSink(nullptr);
    runtimeHooks().getResourceAsStream = nullptr;
    currentResources = nullptr;
}

void RuntimeTest::installResourceHook() { runtimeHooks().getResourceAsStream = openTestResource; }

void RuntimeTest::prepareResources(std::map<std::string, Bytes>& resources) {
    resources["constants.bin"] = buildConstantsPool(defaultTestConstants());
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
    // The final 0 keeps a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
