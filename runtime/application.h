// The Application record, the runtime's one context reached from everywhere, and the StaticClass
// record that holds the static state of the classes.
//
// The first five fields of the Application are roots of the collector; keep them first and in order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/object_model.h"

class ObjectManager;
class VirtualMemoryManager;
struct StaticClass;
struct ObjectArray;
struct StringBuffer;
struct java_lang_Throwable;

inline constexpr int32_t kCallNameCapacity = 256;

// Sizes of the two heaps. They were chosen for the 32-bit layout; a 64-bit build's headers and
// references are twice as wide, so the heaps grow by the same ratio to hold the same objects.
inline constexpr int32_t kObjectHeapSize = static_cast<int32_t>(0x300000 * kWordRatio);
inline constexpr int32_t kBufferHeapSize = static_cast<int32_t>(0x700000 * kWordRatio);

struct Application {
    // Roots of the collector.
    Object* m_midlet;
    Object* m_currentDisplayable;
    Object* m_screenImage;
    Object* m_screenGraphics;
    StringBuffer* m_stringBuffer;

    StaticClass* m_staticClass;
    ObjectManager* m_objectManager;
    int32_t m_paintCount;
    VirtualMemoryManager* m_objectHeap;
    VirtualMemoryManager* m_bufferHeap;
    const char* m_callNames[kCallNameCapacity];
    int32_t m_callDepth;
    java_lang_Throwable* m_pendingException;
    int32_t m_pendingLabel;

    static Application* getInstance();
    // The host creates the record zeroed and installs it; null uninstalls.
    static void setInstance(Application* application);

    // Builds the heaps, the ObjectManager and the StaticClass and runs the static initialisation.
    // heap sizes default to the program's; tests pass small ones.
    // Answers false when start-up failed (no heap, or no string-constant pool); the reason has been
    // printed, and close() still takes down what was built.
    bool init(int32_t objectHeapSize = kObjectHeapSize, int32_t bufferHeapSize = kBufferHeapSize);
    // Takes everything down again: every object is destroyed and freed, then the heaps.
    void close();
    // Brings the program back to where init left it, on the same heaps: the roots and the call state
    // cleared, every statics record zeroed, a collection, then the eager initialisers again. The
    // string constants and the Class records stay. For a host that runs many short programs on one
    // runtime (the fuzz host), which bounds the stack scan so that the old program's objects go.
    void restart();
};

// The runtime's flag word for the collection-stress switch (environment variable
// TIDEWATCH_GC_STRESS, read by Application::init): every allocation collects and every buffer-heap
// allocation also moves blocks.
bool collectionStressEnabled();
void setCollectionStress(bool enabled);

// Hooks that the host registers so that the runtime can reach up without including the layers above.
struct RuntimeHooks {
    // The outer end of the collector's native stack scan: an address in main's frame.
    const void* (*stackBase)() = nullptr;
    // Pumps input and then waits the given milliseconds (Thread.sleep and yield).
    void (*processEvents)(int32_t milliseconds) = nullptr;
    // The device's physical memory in bytes.
    int64_t (*availablePhysicalMemory)() = nullptr;
    int64_t (*totalPhysicalMemory)() = nullptr;
    // Opens a resource of the archive by name, or null (the string-constant pool is one).
    Object* (*getResourceAsStream)(String* name) = nullptr;
    // Destroys the MIDlet (destroyApp(true)) as the runtime closes.
    void (*destroyMidlet)() = nullptr;
};
RuntimeHooks& runtimeHooks();

// ---------------------------------------------------------------------------------------------
// StaticClass
// ---------------------------------------------------------------------------------------------

struct java_io_PrintStream;
struct java_util_Hashtable;
struct java_lang_Runtime;
struct java_lang_Boolean;
struct java_util_Calendar;
struct java_util_TimeZone;
struct IntArray;
struct ByteArray;

// The runtime's reference statics, named Class_field. Only references belong here: every word of
// this record is a root of the collector. Add a class's reference statics here, and nowhere else.
struct RuntimeReferenceStatics {
    java_io_PrintStream* java_lang_System_out;
    java_io_PrintStream* java_lang_System_err;
    java_util_Hashtable* java_lang_System_properties;
    java_lang_Runtime* java_lang_Runtime_instance;
    Object* java_lang_Character_caseConverter;
    java_lang_Boolean* java_lang_Boolean_TRUE;
    java_lang_Boolean* java_lang_Boolean_FALSE;
    IntArray* java_util_Calendar_daysBeforeMonth;
    IntArray* java_util_Calendar_daysBeforeMonthInLeapYear;
    java_util_Calendar* java_util_Calendar_instance;
    ObjectArray* java_util_CalendarImpl_monthNames;
    ObjectArray* java_util_CalendarImpl_dayNames;
    java_util_TimeZone* java_util_TimeZone_defaultZone;
    ByteArray* java_util_TimeZoneImpl_monthLength;
    ObjectArray* java_util_TimeZoneImpl_zones;
    ObjectArray* java_util_TimeZoneImpl_availableIDs;
};

// A layer above the runtime keeps its classes' statics in a record of its own and registers it
// before Application::init: the whole record is zeroed by the static initialisation, and the
// references part (a run of object pointers) joins the collector's table of reference statics.
struct StaticsRecord {
    void* record;
    std::size_t size;
    Object** references;
    int32_t referenceCount;
};
void registerStaticsRecord(const StaticsRecord& record);
// The records registered so far, in registration order (the fuzz host copies them so that every
// input starts from the same state).
int32_t registeredStaticsRecordCount();
const StaticsRecord& registeredStaticsRecord(int32_t index);
// The usual shape: a record whose first member, `references`, is a struct of object pointers only.
template <typename Record>
void registerStatics(Record& record) {
    static_assert(sizeof record.references % sizeof(Object*) == 0, "references must hold object pointers only");
    registerStaticsRecord({&record, sizeof record, reinterpret_cast<Object**>(&record.references),
                           static_cast<int32_t>(sizeof record.references / sizeof(Object*))});
}

// The eager class initialisers, in the order the static initialisation runs them.
enum class EagerInitialiser { System, Boolean, Sprite, Runtime, SoundServer, Game, CActor, Count };
void registerEagerInitialiser(EagerInitialiser which, void (*initialiser)());

inline constexpr int32_t kReferenceStaticCapacity = 512;

struct StaticClass {
    RuntimeReferenceStatics m_references;
    // The collector's table of reference statics: the address of every static field of reference
    // type, in increasing address order.
    Object** m_referenceStatics[kReferenceStaticCapacity];
    int32_t m_referenceStaticCount;
    ObjectArray* m_stringConstants;
    Class m_classes[kClassCount];

    // String constant n; null (reported) when the pool is missing or has no such entry.
    static String* getStringConstant(int32_t n);
    // Answers false when the string-constant pool could not be read.
    bool staticInit();
    bool loadStringConstants();
    // Every statics record and the runtime's reference statics zeroed; the rest stays.
    void zeroStatics();
    void runEagerInitialisers();
};

StaticClass* getStaticClass();
ObjectManager* getObjectManager();
