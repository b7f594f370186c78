#include "fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_set>
#include <vector>

#include "device/device_statics.h"
#include "device/lcdui.h"
#include "device/program_paths.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/support/kept_state.h"

namespace {

Application application;
bool started = false;
const void* currentStackBase = nullptr;

// The host's own statics record: the objects the kept start-up left reachable (runKeptInput).
struct HostStatics {
    struct {
        ObjectArray* kept;
    } references;
};
HostStatics hostStatics;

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
    registerStatics(hostStatics);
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
        // Start-up collects too (on every allocation under the collection stress): its frames are
        // scanned up to the input's.
        currentStackBase = base;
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

// ---- the kept start-up

namespace {

// The state the kept start-up left, as the host copied it.
struct KeptState {
    bool taken = false;
    Application application;
    RuntimeReferenceStatics runtimeReferences;
    std::vector<keptstate::Bytes> records;
    // Per element of hostStatics.references.kept, in the same order: its contents.
    std::vector<keptstate::Bytes> contents;
    // Heap 0's used bytes after the first put-back: every later one must come back to them.
    int32_t objectHeapUsed = 0;
};
KeptState kept;

[[noreturn]] void refuseStartUp(const char* what, const Object* object) {
    std::fprintf(stderr, "fuzz host: the kept start-up left %s (%s) reachable; its contents cannot be put back\n", what,
                 classNameOf(object->m_classId));
    std::abort();
}

void takeKeptState() {
    // The shared builder of string concatenation is made again when needed, as after a restart.
    application.m_stringBuffer = nullptr;
    std::vector<Object*> objects = keptstate::reachableObjects();
    for (Object* object : objects) {
        if (object->m_classId == ClassId::StringBuffer) {
            refuseStartUp("a StringBuffer", object);
        }
        if (object->m_classId == ClassId::java_io_InputStream || object->m_classId == ClassId::java_io_OutputStream) {
            refuseStartUp("a stream", object);
        }
    }
    // Every object found is reachable from the statics, so this allocation's collection keeps
    // them, and heap 0 does not move them.
    ObjectArray* held = newObjectArray(0, static_cast<int32_t>(objects.size()));
    if (held == nullptr) {
        std::fprintf(stderr, "fuzz host: no room to keep the start-up's objects\n");
        std::abort();
    }
    hostStatics.references.kept = held;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        (*held)[static_cast<int32_t>(i)] = objects[i];
    }
    // The pixels of an image drawn into (the game's 800 x 480 back buffer above all) are not put
    // back: they are only drawn over and shown, and nothing decides by them, so what one input drew
    // cannot change what the next one does. Copying them back cost more than some inputs.
    kept.contents = keptstate::copyContents(objects, keptstate::imagePixels(objects, true));
    kept.records = keptstate::copyStaticsRecords();
    kept.runtimeReferences = application.m_staticClass->m_references;
    std::memcpy(static_cast<void*>(&kept.application), &application, sizeof application);
    kept.taken = true;
}

// Writes the kept state back, then collects everything else and orders the free lists.
__attribute__((noinline)) void putKeptStateBack() {
    application.m_midlet = kept.application.m_midlet;
    application.m_currentDisplayable = kept.application.m_currentDisplayable;
    application.m_screenImage = kept.application.m_screenImage;
    application.m_screenGraphics = kept.application.m_screenGraphics;
    application.m_stringBuffer = nullptr;
    application.m_pendingException = kept.application.m_pendingException;
    application.m_pendingLabel = kept.application.m_pendingLabel;
    application.m_callDepth = kept.application.m_callDepth;
    application.m_paintCount = kept.application.m_paintCount;
    application.m_staticClass->m_references = kept.runtimeReferences;
    keptstate::putStaticsRecordsBack(kept.records);
    ObjectArray* held = hostStatics.references.kept;
    for (int32_t i = 0; i < held->length; ++i) {
        keptstate::putContentsBack((*held)[i], kept.contents[static_cast<std::size_t>(i)]);
    }
    // A collection without the stack scan: everything kept is reachable from the statics, and the
    // frames and the registers the collector spills may still name the input's objects, which
    // must go whatever the input left there.
    RuntimeHooks& hooks = runtimeHooks();
    const void* (*scan)() = hooks.stackBase;
    hooks.stackBase = nullptr;
    application.m_objectManager->gc(0);
    hooks.stackBase = scan;
    application.m_objectHeap->rebuildFreeList();
    application.m_bufferHeap->rebuildFreeList();
}

// TIDEWATCH_FUZZ_CHECK_KEPT=1: after every put-back, checks that the objects left are exactly the
// ones the start-up left (all of them reachable, none other registered) and that heap 0 holds as
// much as after the first put-back, so that nothing an input made outlives it. (The pixel heap's
// total may differ by a block's slack when blocks have moved.) Slow; for checking a target, not
// for campaigns.
void checkKeptState() {
    static const bool enabled = std::getenv("TIDEWATCH_FUZZ_CHECK_KEPT") != nullptr;
    if (!enabled) {
        return;
    }
    const std::vector<Object*> found = keptstate::reachableObjects();
    const auto held = static_cast<std::size_t>(hostStatics.references.kept->length);
    ObjectManager* manager = application.m_objectManager;
    if (found.size() != held + 1 || static_cast<std::size_t>(manager->m_count) != found.size() ||
        application.m_objectHeap->m_heapUsed != kept.objectHeapUsed) {
        std::fprintf(stderr,
                     "fuzz host: the state after the input is not the kept one: %zu objects reachable, %zu kept, "
                     "%d registered; heap 0 %d bytes used, %d kept\n",
                     found.size(), held + 1, manager->m_count, application.m_objectHeap->m_heapUsed,
                     kept.objectHeapUsed);
        const std::unordered_set<Object*> live(found.begin(), found.end());
        for (int32_t i = 0; i < manager->m_count; ++i) {
            if (live.count(manager->m_objects[i]) == 0) {
                std::fprintf(stderr, "  left over: a %s\n", classNameOf(manager->m_objects[i]->m_classId));
            }
        }
        std::abort();
    }
}

}  // namespace

void enterKeptRuntime(const FuzzRuntime& runtime, void (*startUp)(), const void* base) {
    if (!started) {
        enterRuntime(runtime, base);
    }
    currentStackBase = base;
    if (!kept.taken) {
        startUp();
        // Each input writes its own archive: its index is read again by the first entry it opens.
        DeviceReferenceStatics& device = deviceStatics().references;
        device.Class_archiveFile = nullptr;
        device.Class_entryNames = nullptr;
        device.Class_entryOffsets = nullptr;
        device.Class_entrySizes = nullptr;
        takeKeptState();
        clearStackBelow();
        putKeptStateBack();
        kept.objectHeapUsed = application.m_objectHeap->m_heapUsed;
        currentStackBase = base;
    }
}

__attribute__((noinline)) void leaveKeptRuntime() {
    clearStackBelow();
    putKeptStateBack();
    checkKeptState();
}

// Locals must stay on the real stack, where the collector's conservative scan looks for them. A
// quarantine of 16 MB (rather than 256) still holds everything one input frees, and recycles
// memory that is already mapped instead of touching fresh pages for every block.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=0:detect_leaks=0:quarantine_size_mb=16";
}
