#include "fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
bool started = false;
const void* currentStackBase = nullptr;

const void* stackBase() { return currentStackBase; }
void discard(const char*) {}

// A pool of 200 constants, so that every message the classes name exists.
Object* constantsFromMemory(String* name) {
    if (!String::equalsText(name, "/constants.bin") || name->length() != 14) {
        return nullptr;
    }
    constexpr int32_t kCount = 200;
    ByteArray* bytes = newByteArray(4 + kCount * 2);
    (*bytes)[3] = static_cast<int8_t>(kCount);
    return java_io_ByteArrayInputStream::make(bytes);  // every constant is the empty text
}

void start(const FuzzRuntime& runtime) {
    runtimeHooks().stackBase = stackBase;
    setDebugSink(discard);
    std::snprintf(programFolder, sizeof programFolder, "%s", fuzzProgramFolder().c_str());
    std::snprintf(recordStoreFolder, sizeof recordStoreFolder, "%s", fuzzProgramFolder().c_str());
    std::snprintf(archivePath, sizeof archivePath, "%sdata.bar", fuzzProgramFolder().c_str());
    registerDeviceClasses();
    if (runtime.registerClasses != nullptr) {
        runtime.registerClasses();
    }
    runtimeHooks().getResourceAsStream = constantsFromMemory;
    Application::setInstance(&application);
    if (!application.init(runtime.objectHeapSize, runtime.bufferHeapSize)) {
        std::fprintf(stderr, "fuzz host: the runtime did not start\n");
        std::abort();
    }
    // One String serves every constant: the pool's own 200, each read between two temporary
    // arrays, would leave heap 0 with hundreds of small gaps that every allocation walks past.
    ObjectArray* constants = getStaticClass()->m_stringConstants;
    for (int32_t i = 1; i < constants->length; ++i) {
        static_cast<String*>((*constants)[i])->m_collectable = 1;
        (*constants)[i] = (*constants)[0];
    }
    started = true;
}

// The input's frames lie below the caller's; zeroing them keeps the addresses they held from
// looking like live references to the restart's collection.
__attribute__((noinline)) void clearStackBelow() {
    volatile char area[32 * 1024];
    std::memset(const_cast<char*>(area), 0, sizeof area);
}

}  // namespace

// In memory where the system offers it: every input writes its files anew. The folder goes when
// the process ends normally (its text outlives the statics the exit handlers may already have
// destroyed).
const std::string& fuzzProgramFolder() {
    static const std::string& folder = *[] {
        char inMemory[] = "/dev/shm/tidewatch-fuzz-XXXXXX";
        char onDisk[] = "/tmp/tidewatch-fuzz-XXXXXX";
        const char* made = mkdtemp(inMemory);
        if (made == nullptr) {
            made = mkdtemp(onDisk);
        }
        if (made == nullptr) {
            return new std::string("/tmp/");
        }
        std::atexit([] { std::filesystem::remove_all(fuzzProgramFolder()); });
        return new std::string(std::string(made) + "/");
    }();
    return folder;
}

std::string writeProgramFile(const char* name, const uint8_t* data, std::size_t size) {
    std::string path = fuzzProgramFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void enterRuntime(const FuzzRuntime& runtime, const void* base) {
    if (!started) {
        start(runtime);
        leaveRuntime();  // so that the first input starts from the state every later one does
    }
    currentStackBase = base;
}

__attribute__((noinline)) void leaveRuntime() {
    clearStackBelow();
    currentStackBase = __builtin_frame_address(0);
    application.restart();
}

// Locals must stay on the real stack, where the collector's conservative scan looks for them. A
// quarantine of 16 MB (rather than 256) still holds everything one input frees, and recycles
// memory that is already mapped instead of touching fresh pages for every block.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=0:detect_leaks=0:quarantine_size_mb=16";
}
