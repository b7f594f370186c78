/*
 * Builds, restarts and takes down the runtime's shared state: two heaps, the collector that serves
 * both, and the record of statics and string constants. Layers above register their statics
 * records and hooks first; init then adds the runtime's own factories and initialisers, makes the
 * heaps and the collector, and hands over to staticInit. That fills the table of reference
 * statics, reads the string pool and runs the eager initialisers, in that order. A restart repeats
 * only the zeroing and the initialisers on the same heaps, while close destroys the objects before
 * the records they may read.
 */
#include "runtime/application.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/java_util_calendar.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "runtime/virtual_memory_manager.h"

namespace {

// Borrowed from the host: setInstance only stores the pointer and frees nothing that was installed
// before.
Application* currentApplication = nullptr;
bool stressEnabled = false;

}  // namespace

Application* Application::getInstance() { return currentApplication; }

void Application::setInstance(Application* application) { currentApplication = application; }

bool collectionStressEnabled() { return stressEnabled; }

void setCollectionStress(bool enabled) { stressEnabled = enabled; }

// The hooks are built on the first call, so code that runs before main can already register one.
// The reference is to the one shared record, and the host assigns its members directly.
RuntimeHooks& runtimeHooks() {
    static RuntimeHooks hooks;
    return hooks;
}

// Null without an installed Application, and also before init has made the record or after close
// has freed it.
StaticClass* getStaticClass() {
    Application* application = Application::getInstance();
    return application != nullptr ? application->m_staticClass : nullptr;
}

ObjectManager* getObjectManager() {
    Application* application = Application::getInstance();
    return application != nullptr ? application->m_objectManager : nullptr;
}

namespace {

constexpr int32_t kMaximumStaticsRecords = 8;
StaticsRecord staticsRecords[kMaximumStaticsRecords];
int32_t staticsRecordCount = 0;
// One slot for each EagerInitialiser value; a slot nobody registered stays null and is skipped
// when the initialisers run.
void (*eagerInitialisers[static_cast<int>(EagerInitialiser::Count)])() = {};

// For a start that fails for want of room; faults in the pool's data go through reportDamagedData
// instead. Callers still return false afterwards and do not count on fatalError ending the
// process.
void reportStartupFailure(const char* message) {
    debugPrint("%s", message);
    fatalError();
}

// Fills only the runtime's own three initialiser slots; the others are left to the layers above.
// Each initialiser registration overwrites its slot, so a further init does not run one twice.
void registerRuntimeClasses() {
    registerInstanceFactory(ClassId::String, makeInstance<String>);
    registerInstanceFactory(ClassId::StringBuffer, makeInstance<StringBuffer>);
    registerJavaLangInstanceFactories();
    registerJavaIoInstanceFactories();
    registerJavaUtilInstanceFactories();
    registerJavaUtilCalendarInstanceFactories();
    registerEagerInitialiser(EagerInitialiser::System, java_lang_System::_clinit_);
    registerEagerInitialiser(EagerInitialiser::Boolean, java_lang_Boolean::_clinit_);
    registerEagerInitialiser(EagerInitialiser::Runtime, java_lang_Runtime::_clinit_);
}

}  // namespace

// The record's address is its identity. Registering A, then B, then A again with another size
// leaves two records, with A still at index 0 and carrying the new size. A new address is stored
// only while fewer than kMaximumStaticsRecords are held.
void registerStaticsRecord(const StaticsRecord& record) {
    for (int32_t i = 0; i < staticsRecordCount; ++i) {
        if (staticsRecords[i].record == record.record) {
            staticsRecords[i] = record;
            return;
        }
    }
    if (staticsRecordCount < kMaximumStaticsRecords) {
        staticsRecords[staticsRecordCount++] = record;
    }
}

int32_t registeredStaticsRecordCount() { return staticsRecordCount; }

// The index is not checked: it must be at least 0 and below registeredStaticsRecordCount().
const StaticsRecord& registeredStaticsRecord(int32_t index) { return staticsRecords[index]; }

// The last registration for a slot wins, and the place in the running order comes from the enum,
// not from the order of these calls.
void registerEagerInitialiser(EagerInitialiser which, void (*initialiser)()) {
    eagerInitialisers[static_cast<int>(which)] = initialiser;
}

// The pool is looked up anew on each call, so a call before the pool is loaded or after a failed
// load ends in the report. With a pool of 3 strings, n may be 0 to 2.
String* StaticClass::getStringConstant(int32_t n) {
    StaticClass* statics = getStaticClass();
    ObjectArray* constants = statics != nullptr ? statics->m_stringConstants : nullptr;
    if (constants == nullptr || n < 0 || n >= constants->length) {
        reportDamagedData("string constant %d missing", n);
        fatalError();
        return nullptr;
    }
    return static_cast<String*>((*constants)[n]);
}

// The pool is the archive's entry "/constants.bin": a 32-bit count, then each string as readUTF reads
// it (a 16-bit length and its bytes). A pool the runtime cannot read in full stops the start; what is
// wrong with it is reported as damaged data, so that the host can name the file and the fault.
bool StaticClass::loadStringConstants() {
    constexpr int32_t kCountSize = 4;
    constexpr int32_t kSmallestString = 2;  // an empty string is its length alone
    RuntimeHooks& hooks = runtimeHooks();
    Object* resource = nullptr;
    // An unset hook leaves the resource null and is reported just like an archive without the
    // entry.
    if (hooks.getResourceAsStream != nullptr) {
        resource = hooks.getResourceAsStream(String::fromCString("/constants.bin"));
    }
    if (resource == nullptr) {
        reportDamagedData("the string constants (/constants.bin) are missing");
        fatalError();
        return false;
    }
    java_io_DataInputStream* in = java_io_DataInputStream::make(static_cast<java_io_InputStream*>(resource));
    if (in == nullptr) {
        reportStartupFailure("/constants.bin: no room");
        return false;
    }
    // Checked before the read: the end-of-data exception would ask for a constant, and there are none yet.
    if (java_io_InputStream::table(in)->available(in) < kCountSize) {
        reportDamagedData("the string constants (/constants.bin) end before their count");
        fatalError();
        return false;
    }
    const int32_t count = java_io_DataInputStream::readInt(in);
    Application* application = Application::getInstance();
    // The count is checked against the bytes left before its slots are allocated.
    const int32_t left = java_io_InputStream::table(in)->available(in);
    // The pending exception covers a failed readInt. Each string takes at least 2 bytes, so 10
    // bytes left allow a count of 5, while 6 would need 12 and is refused. The product is taken in
    // 64 bits because a large count would overflow 32.
    if (application->m_pendingException != nullptr || count < 0 ||
        static_cast<int64_t>(count) * kSmallestString > left) {
        application->m_pendingException = nullptr;
        reportDamagedData("the string constants (/constants.bin) count %d strings, more than their %d bytes hold",
                          count, left);
        fatalError();
        return false;
    }
    m_stringConstants = newObjectArray(0, count);
    // newObjectArray can also answer an array whose length was cut to 0 because its elements found
    // no room, so a null check alone would miss that case. A count of 0 passes and gives an empty
    // pool.
    if (m_stringConstants == nullptr || m_stringConstants->length != count) {
        reportStartupFailure("/constants.bin: no room");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        String* constant = java_io_DataInputStream::readUTF(in);
        if (application->m_pendingException != nullptr || constant == nullptr) {
            // The exception is kept in a local before the field is cleared, since its class
            // decides the message: bad text, data that ended early, or, with no exception at all,
            // a string that could not be allocated.
            java_lang_Throwable* raised = application->m_pendingException;
            application->m_pendingException = nullptr;
            if (raised != nullptr && instanceOf(raised, ClassId::java_io_UTFDataFormatException)) {
                reportDamagedData("the string constants (/constants.bin) hold string %d of %d as bytes that are "
                                  "not text",
                                  i, count);
            } else if (raised != nullptr) {
                reportDamagedData("the string constants (/constants.bin) end inside string %d of %d", i, count);
            } else {
                debugPrint("/constants.bin: no room for string %d of %d", i, count);
            }
            fatalError();
            // A partly read pool is dropped whole, so getStringConstant reports every index as
            // missing and never hands out an entry that was not read.
            m_stringConstants = nullptr;
            return false;
        }
        // With the flag cleared the constant outlives ordinary collections, including the one in
        // restart, which does not read the pool again.
        constant->m_collectable = 0;
        (*m_stringConstants)[i] = constant;
    }
    java_io_InputStream::table(in)->close(in);
    // The pool is complete by now, so an exception from closing the stream does not fail the
    // start.
    application->m_pendingException = nullptr;
    return true;
}

// The records are cleared in place. The addresses in the table of reference statics therefore stay
// valid, and restart can call this without building the table again.
void StaticClass::zeroStatics() {
    std::memset(static_cast<void*>(&m_references), 0, sizeof m_references);
    for (int32_t i = 0; i < staticsRecordCount; ++i) {
        std::memset(staticsRecords[i].record, 0, staticsRecords[i].size);
    }
}

void StaticClass::runEagerInitialisers() {
    for (auto* initialiser : eagerInitialisers) {
        if (initialiser != nullptr) {
            initialiser();
        }
    }
}

// Expects the heaps and the collector to be in place, because reading the pool allocates. A false
// answer leaves the eager initialisers unrun.
bool StaticClass::staticInit() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    zeroStatics();
    fillClassRecords(m_classes);

    // Every word of each references part is a root, in increasing address order. The table is
    // filled before the pool is read: reading it opens the archive, whose index lives in statics
    // that a collection during the read must already see.
    auto addReferences = [this](Object** first, int32_t count) {
        for (int32_t i = 0; i < count && m_referenceStaticCount < kReferenceStaticCapacity; ++i) {
            m_referenceStatics[m_referenceStaticCount++] = first + i;
        }
    };
    // The runtime's own part adds 16 entries, one for each pointer in RuntimeReferenceStatics.
    addReferences(reinterpret_cast<Object**>(&m_references), static_cast<int32_t>(sizeof m_references / sizeof(Object*)));
    for (int32_t i = 0; i < staticsRecordCount; ++i) {
        addReferences(staticsRecords[i].references, staticsRecords[i].referenceCount);
    }
    // The registered records lie anywhere in memory, so registration order says nothing about
    // address order and the whole table is sorted once.
    std::sort(m_referenceStatics, m_referenceStatics + m_referenceStaticCount);

    if (!loadStringConstants()) {
        return false;
    }
    runEagerInitialisers();
    return true;
}

bool Application::init(int32_t objectHeapSize, int32_t bufferHeapSize) {
    const char* stress = std::getenv("TIDEWATCH_GC_STRESS");
    // Unset, empty and exactly "0" leave stress off; any other text turns it on, even "no" or
    // "00".
    setCollectionStress(stress != nullptr && stress[0] != '\0' && std::strcmp(stress, "0") != 0);
    // Must come before staticInit, which runs whatever the initialiser slots hold.
    registerRuntimeClasses();

    debugPrint("new MemoryManagers");
    m_objectHeap = new VirtualMemoryManager();
    m_objectHeap->init(objectHeapSize, false);
    m_bufferHeap = new VirtualMemoryManager();
    m_bufferHeap->init(bufferHeapSize, true);

    debugPrint("new ObjectManager");
    m_objectManager = new ObjectManager(this);
    m_objectHeap->m_collector = m_objectManager;
    m_bufferHeap->m_collector = m_objectManager;

    debugPrint("new StaticClass");
    // Comes from calloc, so close must release it with std::free and not with delete.
    m_staticClass = static_cast<StaticClass*>(std::calloc(1, sizeof(StaticClass)));

    // The call state is set before staticInit because the pool's reader takes a pending exception
    // as a failed read.
    m_callDepth = 0;
    std::memset(m_callNames, 0, sizeof m_callNames);
    m_pendingException = nullptr;
    m_pendingLabel = 0;
    m_stringBuffer = nullptr;

    debugPrint("Application::init");
    // The chain stops at the first failure, so staticInit never runs without both heaps and its
    // record. Nothing is released here.
    bool started = m_objectHeap->m_base != nullptr && m_bufferHeap->m_base != nullptr && m_staticClass != nullptr &&
                   m_staticClass->staticInit();
    m_paintCount = 0;
    m_pendingException = nullptr;
    return started;
}

void Application::restart() {
    m_midlet = nullptr;
    m_currentDisplayable = nullptr;
    m_screenImage = nullptr;
    m_screenGraphics = nullptr;
    m_stringBuffer = nullptr;
    m_pendingException = nullptr;
    m_pendingLabel = 0;
    m_callDepth = 0;
    m_paintCount = 0;
    if (m_staticClass == nullptr || m_objectManager == nullptr) {
        return;
    }
    // The roots and statics are cleared before the collection; otherwise they would still hold the
    // old program's objects. The initialisers follow it and fill the zeroed statics again.
    m_staticClass->zeroStatics();
    m_objectManager->gc(0);
    m_staticClass->runEagerInitialisers();
    m_pendingException = nullptr;
}

// Copes with a start that failed halfway, since each part is tested before use. Pointers are set
// to null once released, so a second call finds nothing left to free.
void Application::close() {
    debugPrint("Application::close");
    // Runs while the MIDlet, the statics and the heaps are all still usable.
    if (runtimeHooks().destroyMidlet != nullptr && m_midlet != nullptr) {
        runtimeHooks().destroyMidlet();
    }
    m_screenImage = nullptr;
    m_screenGraphics = nullptr;
    m_midlet = nullptr;
    m_stringBuffer = nullptr;
    m_currentDisplayable = nullptr;

    // Every object goes first, while the statics and Class records its destroy slot may read are
    // still there; then the records themselves.
    if (m_objectManager != nullptr) {
        m_objectManager->gc(ObjectManager::kGcFreeEverything);
        // Both heaps let go of the collector before it is deleted, because they are destroyed
        // later and would otherwise hold a dangling pointer.
        m_objectHeap->m_collector = nullptr;
        m_bufferHeap->m_collector = nullptr;
        delete m_objectManager;
        m_objectManager = nullptr;
    }
    if (m_staticClass != nullptr) {
        m_staticClass->m_stringConstants = nullptr;
        // Must precede the free, as it works on the Class records inside the StaticClass.
        freeClassRecordOffsets(m_staticClass->m_classes);
        std::free(m_staticClass);
        m_staticClass = nullptr;
    }
    m_pendingException = nullptr;
    if (m_objectHeap != nullptr) {
        m_objectHeap->destroy();
        delete m_objectHeap;
        m_objectHeap = nullptr;
    }
    if (m_bufferHeap != nullptr) {
        m_bufferHeap->destroy();
        delete m_bufferHeap;
        m_bufferHeap = nullptr;
    }
}
