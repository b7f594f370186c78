// The registry of collectable objects and the mark-and-sweep collector. See object_manager.cpp for
// the roots and the rules native code must keep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/object_model.h"

struct Application;

inline constexpr int32_t kMarkStackDepth = 500;

class ObjectManager {
public:
    // gc flags.
    static constexpr int32_t kGcFromPaint = 1;
    static constexpr int32_t kGcFreeEverything = 2;
    static constexpr int32_t kGcKeepNewest = 8;
    static constexpr int32_t kGcAfterFailedAllocation = kGcFromPaint | kGcKeepNewest;

    struct MarkFrame {
        Object* object;
        int32_t nextIndex;
    };

    Object** m_objects = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    Application* m_application = nullptr;

    // The mark stack: kMarkStackDepth frames inline, more from the system heap when a chain is deeper.
    MarkFrame m_markStack[kMarkStackDepth];
    int32_t m_markDepth = 0;

    explicit ObjectManager(Application* application);
    ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    void registerObject(Object* object);
    void gc(int32_t flags);
    void mark(Object* object);
    int contains(Object* object);
    bool isCollecting() const { return m_collecting; }

    void printMemoryStatistics();
    int64_t usedMemory();
    // Writes the class names, the registered objects and the fragments of both heaps as text.
    bool writeMemoryDump(const char* path = "memdump.dat");

    // The registered object that contains address (interior addresses included), or null.
    Object* findObjectContaining(const void* address) const;

    // Statistics of the last collection, for tests and benchmarks.
    int32_t m_lastFreedCount = 0;
    int32_t m_collectionCount = 0;

private:
    void markAndSweep(int32_t flags);
    void markRoots(int32_t flags);
    void gatherStackCandidates();
    void addStackCandidate(uintptr_t word);
    void markStackCandidates();
    void sweep();
    void setStartBit(const Object* object, bool set);
    bool pushMarkFrame(Object* object, int32_t nextIndex);

    bool m_collecting = false;
    // One bit per heap-0 word, set at the start of every registered object.
    uint64_t* m_objectStarts = nullptr;
    std::size_t m_objectStartWords = 0;
    // Mark frames beyond the inline stack.
    MarkFrame* m_overflowFrames = nullptr;
    int32_t m_overflowCapacity = 0;
    bool m_reportedDeepChain = false;
    // Stack words that point into heap 0, gathered at the start of a collection.
    uintptr_t* m_stackCandidates = nullptr;
    int32_t m_candidateCount = 0;
    int32_t m_candidateCapacity = 0;
};

// Zeroed memory for an object of size bytes. flag 0: heap 0, registered with the collector; any other
// flag: from qxl_malloc, not registered. The caller writes the header.
Object* allocObject(int32_t size, int32_t flag);

// A zeroed block of heap 1 (with its collection and defragmentation), else of the system heap.
void* qxl_malloc(int32_t size);
void qxl_free(void* block);
void deleteMemory(void* block);
// Registers the field as the owner of the heap-1 block it points to.
void setRelocOwner(void** field);

// The program's handler for a failed native new.
void installOutOfMemoryHandler();
