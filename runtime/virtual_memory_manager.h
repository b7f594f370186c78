// The runtime's two heaps. See virtual_memory_manager.cpp for the fragment layout and its invariants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/word_size.h"

class ObjectManager;

// Fragment layout numbers, in machine words (4 bytes on a 32-bit build).
inline constexpr std::size_t kFixedHeaderSize = 1 * kWordSize;
inline constexpr std::size_t kRelocatableHeaderSize = 2 * kWordSize;
inline constexpr std::size_t kMinimumFragmentSize = 3 * kWordSize;
// A fragment whose rest after an allocation is at most header + this is taken whole.
inline constexpr std::size_t kSplitSlack = 8 * kWordSize;
inline constexpr int kDefragmentPasses = 20;

class VirtualMemoryManager {
public:
    struct FreeFragment {
        intptr_t size;  // positive: free
        FreeFragment* previous;
        FreeFragment* next;
    };

    char* m_base = nullptr;
    FreeFragment* m_head = nullptr;
    FreeFragment* m_tail = nullptr;
    int32_t m_heapSize = 0;
    int32_t m_fragmentCount = 0;
    int32_t m_freeFragmentCount = 0;
    int32_t m_heapUsed = 0;
    int32_t m_peakUsed = 0;
    int32_t m_relocatable = 0;
    int32_t m_headerSize = 0;

    // Collects when a search finds nothing (null in a heap that stands alone).
    ObjectManager* m_collector = nullptr;

    void init(int32_t size, bool relocatable);
    void destroy();

    void* malloc(int32_t size);
    int free(void* payload);

    void setFragmentRelocPointer(void* payload, void** ownerField);
    int32_t blockSize(const void* payload) const;
    bool contains(const void* address) const {
        return m_base != nullptr && address >= m_base && address < m_base + m_heapSize;
    }
    // The owner field registered for the block at payload (relocatable heap only).
    void** ownerOf(const void* payload) const;

    // Walks every fragment and the free list and reports what does not add up. Returns true when
    // nothing was reported.
    bool checkConsistency();

    // Rebuilds the free list, its counts and the used total from a walk of all fragments.
    void rebuildFreeList();
    // Gaps first, then growing; the fragment that now holds need bytes, or null.
    FreeFragment* defragment(int32_t need);

    FreeFragment* findFit(std::size_t need);
    FreeFragment* findFitExcept(std::size_t need, const FreeFragment* first, const FreeFragment* second);
    void takeFragment(FreeFragment* fragment, std::size_t need);
    void moveBlocks(char* source, FreeFragment* destination, std::size_t size);
    FreeFragment* defragmentGaps(std::size_t need);
    FreeFragment* defragmentGrow(std::size_t need);

    // Collection stress: moves every run of used blocks once, so that any payload pointer kept
    // across an allocation goes stale at once.
    void moveAllBlocks();

private:
    void insertFree(FreeFragment* fragment);
    FreeFragment* coalesce(FreeFragment* fragment);
    void reportFailure(std::size_t need);
};
