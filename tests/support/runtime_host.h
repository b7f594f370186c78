// The display-less host for runtime tests: the gtest main records the stack base that the
// collector's scan needs, and RuntimeTest brings an Application up on small heaps with the debug
// output captured and a fake clock installed.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/clock.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

inline constexpr int32_t kTestObjectHeapSize = 256 * 1024;
inline constexpr int32_t kTestBufferHeapSize = 512 * 1024;

// Everything debugPrint wrote since the last clear.
std::string& capturedDebugOutput();

// A new byte array holding the bytes.

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The heap sizes a test wants; override before SetUp runs.
    virtual int32_t objectHeapSize() const { return kTestObjectHeapSize; }
    virtual int32_t bufferHeapSize() const { return kTestBufferHeapSize; }

    // The resources Class::getResourceAsStream serves, by name without the leading "/" and in
    // lower case; "constants.bin" holds defaultTestConstants() unless a test changes it before SetUp.
    virtual void prepareResources(std::map<std::string, Bytes>& resources);
    // Installs what resolves resource names at start-up; the default serves m_resources. A fixture
    // that opens the real resource archive installs the device layer's instead.
    virtual void installResourceHook();

    std::string takeDebugOutput();
    bool debugOutputContains(const std::string& text) const { return capturedDebugOutput().find(text) != std::string::npos; }

    Application m_application{};
    FakeClock m_clock;
    std::map<std::string, Bytes> m_resources;
    bool m_started = false;
};
