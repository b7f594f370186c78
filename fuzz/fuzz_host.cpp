#include "fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "device/device_statics.h"
#include "device/program_paths.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/string.h"

namespace {

Application application;
const void* currentStackBase = nullptr;

const void* stackBase() { return currentStackBase; }
void discard(const char*) {}

// A pool of 200 constants "c<n>", so that every message the classes name exists.
Object* constantsFromMemory(String* name) {
    if (!String::equalsText(name, "/constants.bin") || name->length() != 14) {
        return nullptr;
    }
    constexpr int32_t kCount = 200;
    ByteArray* bytes = newByteArray(4 + kCount * 2);
    (*bytes)[3] = static_cast<int8_t>(kCount);
    return java_io_ByteArrayInputStream::make(bytes);  // every constant is the empty text
}

}  // namespace

const std::string& fuzzProgramFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tidewatch-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp") + "/";
    }();
    return folder;
}

std::string writeProgramFile(const char* name, const uint8_t* data, std::size_t size) {
    std::string path = fuzzProgramFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void startRuntime(const void* base, FuzzHeaps heaps) {
    currentStackBase = base;
    runtimeHooks().stackBase = stackBase;
    setDebugSink(discard);
    std::snprintf(programFolder, sizeof programFolder, "%s", fuzzProgramFolder().c_str());
    std::snprintf(recordStoreFolder, sizeof recordStoreFolder, "%s", fuzzProgramFolder().c_str());
    std::snprintf(archivePath, sizeof archivePath, "%sdata.bar", fuzzProgramFolder().c_str());
    registerDeviceClasses();
    runtimeHooks().getResourceAsStream = constantsFromMemory;
    std::memset(static_cast<void*>(&application), 0, sizeof application);
    Application::setInstance(&application);
    application.init(heaps.objectHeapSize, heaps.bufferHeapSize);
}

void stopRuntime() {
    application.close();
    Application::setInstance(nullptr);
}

// Locals must stay on the real stack, where the collector's conservative scan looks for them.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=0:detect_leaks=0"; }
