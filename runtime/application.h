// The Application record, the runtime's one context reached from everywhere, and the StaticClass
// record that holds the static state of the classes.
//
// The first five fields of the Application are roots of the collector; keep them first and in order.
#pragma once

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
    void init(int32_t objectHeapSize = kObjectHeapSize, int32_t bufferHeapSize = kBufferHeapSize);
    // Takes everything down again: every object is destroyed and freed, then the heaps.
    void close();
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
};
RuntimeHooks& runtimeHooks();

// ---------------------------------------------------------------------------------------------
// StaticClass
// ---------------------------------------------------------------------------------------------

inline constexpr int32_t kReferenceStaticCapacity = 256;

struct StaticClass {
    // The collector's table of reference statics: the address of every static field of reference
    // type, in increasing address order.
    Object** m_referenceStatics[kReferenceStaticCapacity];
    int32_t m_referenceStaticCount;
    ObjectArray* m_stringConstants;
    Class m_classes[kClassCount];

    static String* getStringConstant(int32_t n);
    void staticInit();
};

StaticClass* getStaticClass();
ObjectManager* getObjectManager();
