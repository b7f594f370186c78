// The runtime's two heaps.
//
// Each heap is one block taken from the system heap and cut into fragments that tile it from base to
// base + m_heapSize, each on a word boundary:
//   word 0   signed size in bytes, header included: positive = free, negative = used;
//   free     word 1 = previous free fragment, word 2 = next free fragment (address order);
//   used     relocatable heap: word 1 = owner (the address of the one field that holds the payload's
//            address, null until registered), payload from word 2; fixed heap: payload from word 1.
// A fragment is at least three words, so that it can hold the free-list links when freed.
//
// Invariants:
// - The free list is in address order and no two free fragments touch (free coalesces).
// - m_heapUsed is the sum of the used fragments' sizes; the counts match a walk of the fragments.
// - Blocks move only in the relocatable heap and only inside malloc (collection, then
//   defragmentation, or the collection-stress move). A move rewrites the block's owner field, so
//   every owned block is reached afterwards through its owner; nothing may keep a raw payload
//   pointer across an allocation of the relocatable heap.
// - The fixed heap never moves anything.
//
// In sanitizer builds the bodies of free fragments are poisoned, so that reading through a stale
// payload pointer is reported at once.
#include "runtime/virtual_memory_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/debug.h"
#include "runtime/application.h"
#include "runtime/object_manager.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits inside its own #if because a compiler without __has_feature could not
// parse the call, even behind a defined() on the same line. Compilers that announce the sanitizer
// by macro are caught by the second test.
#define TIDEWATCH_POISON_FREE_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TIDEWATCH_POISON_FREE_MEMORY 1
#endif

#ifdef TIDEWATCH_POISON_FREE_MEMORY
#include <sanitizer/asan_interface.h>
#endif

namespace {

using FreeFragment = VirtualMemoryManager::FreeFragment;

// Works on used and free fragments alike, as both keep the signed size in their first word.
intptr_t& sizeWord(void* fragment) { return *static_cast<intptr_t*>(fragment); }

// This word is the previous link while a fragment is free, so it may be read as an owner only in a
// used fragment of the relocatable heap.
void**& ownerWord(void* fragment) { return *reinterpret_cast<void***>(static_cast<char*>(fragment) + kWordSize); }

char* bytes(void* pointer) { return static_cast<char*>(pointer); }

// Outside sanitizer builds the body is empty, which is why the parameters are marked as possibly
// unused.
void poison([[maybe_unused]] void* start, [[maybe_unused]] std::size_t size) {
#ifdef TIDEWATCH_POISON_FREE_MEMORY
    ASAN_POISON_MEMORY_REGION(start, size);
#endif
}

void unpoison([[maybe_unused]] void* start, [[maybe_unused]] std::size_t size) {
#ifdef TIDEWATCH_POISON_FREE_MEMORY
    ASAN_UNPOISON_MEMORY_REGION(start, size);
#endif
}

// A free fragment's links stay readable; the rest of its body is poisoned.
void poisonFreeBody(FreeFragment* fragment) {
    if (static_cast<std::size_t>(fragment->size) > kMinimumFragmentSize) {
        poison(bytes(fragment) + kMinimumFragmentSize, static_cast<std::size_t>(fragment->size) - kMinimumFragmentSize);
    }
}

}  // namespace

void VirtualMemoryManager::init(int32_t size, bool relocatable) {
    // Rounds down to whole words, so that every fragment boundary is a word boundary: with 8-byte
    // words, 1003 becomes 1000. A negative size counts as 0 and fails below.
    std::size_t usable = static_cast<std::size_t>(std::max<int32_t>(size, 0)) & ~(kWordSize - 1);
    m_relocatable = relocatable ? 1 : 0;
    m_headerSize = static_cast<int32_t>(relocatable ? kRelocatableHeaderSize : kFixedHeaderSize);
    // A heap too small for one fragment takes the same path as a failed system allocation. The
    // null base left behind makes later malloc calls return null.
    m_base = usable >= kMinimumFragmentSize ? static_cast<char*>(std::malloc(usable)) : nullptr;
    if (m_base == nullptr) {
        debugPrint("VirtualMemoryManager malloc failed");
        fatalError();
        m_heapSize = 0;
        m_head = m_tail = nullptr;
        m_fragmentCount = m_freeFragmentCount = 0;
        m_heapUsed = m_peakUsed = 0;
        return;
    }
    m_heapSize = static_cast<int32_t>(usable);
    // The heap starts as one free fragment spanning everything, which is both head and tail of the
    // list.
    m_head = m_tail = reinterpret_cast<FreeFragment*>(m_base);
    m_head->size = m_heapSize;
    m_head->previous = nullptr;
    m_head->next = nullptr;
    m_fragmentCount = 1;
    m_freeFragmentCount = 1;
    m_heapUsed = 0;
    m_peakUsed = 0;
    poisonFreeBody(m_head);
}

void VirtualMemoryManager::destroy() {
    if (m_base != nullptr) {
        // The marks were set by hand, so they are lifted before the block goes back and none
        // remain on memory this heap no longer owns.
        unpoison(m_base, static_cast<std::size_t>(m_heapSize));
        std::free(m_base);
    }
    // Clearing the base makes a second destroy harmless. The peak figure is kept and can still be
    // read afterwards.
    m_base = nullptr;
    m_head = m_tail = nullptr;
    m_heapSize = 0;
    m_fragmentCount = m_freeFragmentCount = 0;
    m_heapUsed = 0;
}

VirtualMemoryManager::FreeFragment* VirtualMemoryManager::findFit(std::size_t need) {
    return findFitExcept(need, nullptr, nullptr);
}

// Best fit: an exact size ends the search at once, otherwise the smallest larger fragment wins.
// For a need of 48 among 96, 64 and 128 the answer is 64. The two exclusions let defragmentation
// keep a run from being moved into the very free space it is meant to enlarge.
VirtualMemoryManager::FreeFragment* VirtualMemoryManager::findFitExcept(std::size_t need, const FreeFragment* first,
                                                                        const FreeFragment* second) {
    FreeFragment* best = nullptr;
    for (FreeFragment* fragment = m_head; fragment != nullptr; fragment = fragment->next) {
        if (fragment == first || fragment == second) {
            continue;
        }
        auto size = static_cast<std::size_t>(fragment->size);
        if (size == need) {
            return fragment;
        }
        // Address order: a later fragment of the same size never replaces an earlier one.
        if (size > need && (best == nullptr || size < static_cast<std::size_t>(best->size))) {
            best = fragment;
        }
    }
    return best;
}

// Takes either the whole fragment or its front part. Because the whole may be larger than need,
// callers read the size word afterwards instead of relying on what they asked for.
void VirtualMemoryManager::takeFragment(FreeFragment* fragment, std::size_t need) {
    auto size = static_cast<std::size_t>(fragment->size);
    std::size_t used;
    FreeFragment* previous = fragment->previous;
    FreeFragment* next = fragment->next;
    // A remainder no larger than the header plus the slack is not worth a fragment of its own, so
    // it goes to the caller. The subtraction is unsigned and relies on size being at least need.
    if (size - need <= static_cast<std::size_t>(m_headerSize) + kSplitSlack) {
        if (previous != nullptr) {
            previous->next = next;
        } else {
            m_head = next;
        }
        if (next != nullptr) {
            next->previous = previous;
        } else {
            m_tail = previous;
        }
        --m_freeFragmentCount;
        used = size;
        unpoison(fragment, used);
    } else {
        auto* rest = reinterpret_cast<FreeFragment*>(bytes(fragment) + need);
        unpoison(fragment, need);
        // The new header falls inside the old fragment's poisoned body and must be opened before
        // its size and links are written.
        unpoison(rest, kMinimumFragmentSize);
        rest->size = static_cast<intptr_t>(size - need);
        // The remainder inherits the list position of the fragment it was cut from, which keeps
        // address order without a walk. One free fragment replaces another, so only the total
        // count rises.
        rest->previous = previous;
        rest->next = next;
        if (previous != nullptr) {
            previous->next = rest;
        } else {
            m_head = rest;
        }
        if (next != nullptr) {
            next->previous = rest;
        } else {
            m_tail = rest;
        }
        ++m_fragmentCount;
        used = need;
    }
    sizeWord(fragment) = -static_cast<intptr_t>(used);
    m_heapUsed += static_cast<int32_t>(used);
    m_peakUsed = std::max(m_peakUsed, m_heapUsed);
}

void VirtualMemoryManager::reportFailure(std::size_t need) {
    debugPrint("totalFragmentSizeNeeded=%d m_heapUsed=%d m_heapSize=%d", static_cast<int>(need), m_heapUsed, m_heapSize);
    debugPrint("Malloc failed");
    fatalError();
}

// Tries ever costlier ways to find room: a direct fit, a collection, then moving blocks. In the
// relocatable heap any call may therefore change the address of other blocks, and the caller has
// to register an owner for the new block before the next allocation can move it.
void* VirtualMemoryManager::malloc(int32_t size) {
    if (m_base == nullptr) {
        return nullptr;
    }
    // With 8-byte words and a two-word header, a request of 20 becomes 24 + 16 = 40. A request of
    // 0 gives just 16 and is raised to the minimum, so that the fragment can hold free-list links
    // later.
    std::size_t need = alignUpToWord(static_cast<std::size_t>(std::max<int32_t>(size, 0))) + static_cast<std::size_t>(m_headerSize);
    need = std::max(need, kMinimumFragmentSize);
    // A request larger than the entire heap is refused here, before time is spent on a collection
    // that could not help.
    if (size < 0 || need > static_cast<std::size_t>(m_heapSize)) {
        reportFailure(need);
        return nullptr;
    }

    // Stress mode collects and relocates before every allocation made outside a collection, so
    // code that kept a raw payload pointer fails early. The isCollecting test prevents a
    // collection from starting another one when it allocates.
    if (m_collector != nullptr && collectionStressEnabled() && !m_collector->isCollecting()) {
        m_collector->gc(ObjectManager::kGcAfterFailedAllocation);
        if (m_relocatable != 0) {
            moveAllBlocks();
        }
    }

    FreeFragment* fragment = findFit(need);
    if (fragment == nullptr && m_collector != nullptr && !m_collector->isCollecting()) {
        m_collector->gc(ObjectManager::kGcAfterFailedAllocation);
        fragment = findFit(need);
    }
    if (fragment == nullptr) {
        // Moving blocks gathers free space but creates none, so it is attempted only if the total
        // free space exceeds the need. The sum is formed in 64 bits to avoid overflow.
        if (m_relocatable == 0 || static_cast<int64_t>(m_heapUsed) + static_cast<int64_t>(need) >= m_heapSize) {
            reportFailure(need);
            return nullptr;
        }
        // Joining two free neighbours usually moves little for much gain, so it goes first;
        // growing one fragment step by step is the fallback.
        fragment = defragmentGaps(need);
        if (fragment == nullptr) {
            fragment = defragmentGrow(need);
        }
        if (fragment == nullptr) {
            reportFailure(need);
            return nullptr;
        }
    }

    takeFragment(fragment, need);
    // Read back from the header because the fragment may have been taken whole. The clearing below
    // then covers the extra bytes too.
    std::size_t fragmentSize = static_cast<std::size_t>(-sizeWord(fragment));
    char* payload = bytes(fragment) + m_headerSize;
    if (m_relocatable != 0) {
        // The word still holds a former free-list link. Left in place, it would be taken for an
        // owner address by the next move, which would write through it.
        ownerWord(fragment) = nullptr;
    }
    std::memset(payload, 0, fragmentSize - static_cast<std::size_t>(m_headerSize));
    return payload;
}

// Only links the fragment in at its address position; counting and merging are left to free. The
// two ends are handled first, so the walk below starts with a fragment strictly inside the list.
void VirtualMemoryManager::insertFree(FreeFragment* fragment) {
    if (m_head == nullptr) {
        if (m_tail != nullptr) {
            debugPrint("m_tail error");
            fatalError();
        }
        fragment->previous = nullptr;
        fragment->next = nullptr;
        m_head = m_tail = fragment;
        return;
    }
    if (fragment < m_head) {
        fragment->previous = nullptr;
        fragment->next = m_head;
        m_head->previous = fragment;
        m_head = fragment;
        return;
    }
    if (fragment > m_tail) {
        fragment->previous = m_tail;
        fragment->next = nullptr;
        m_tail->next = fragment;
        m_tail = fragment;
        return;
    }
    FreeFragment* below = m_head;
    // Stops at the last entry below the fragment, so that the fragment belongs between below and
    // below->next.
    while (below->next != nullptr && below->next < fragment) {
        below = below->next;
    }
    // The fragment lies under m_tail, so reaching the end of the list means that m_tail is not its
    // last entry and the links cannot be trusted.
    if (below->next == nullptr) {
        debugPrint("listFragment");
        fatalError();
        return;
    }
    fragment->previous = below;
    fragment->next = below->next;
    below->next->previous = fragment;
    below->next = fragment;
}

// Merges with the lower neighbour first, then with the upper one, and returns whichever header
// survives. Freeing 48 bytes at offset 32 between free fragments at 0 (32 bytes) and 80 (40 bytes)
// gives 80 bytes at offset 0, then 120. One merge per side is enough, since free neighbours were
// already joined earlier.
VirtualMemoryManager::FreeFragment* VirtualMemoryManager::coalesce(FreeFragment* fragment) {
    FreeFragment* previous = fragment->previous;
    if (previous != nullptr && bytes(previous) + previous->size == bytes(fragment)) {
        previous->size += fragment->size;
        previous->next = fragment->next;
        if (fragment->next != nullptr) {
            fragment->next->previous = previous;
        } else {
            m_tail = previous;
        }
        --m_fragmentCount;
        --m_freeFragmentCount;
        // The absorbed header is now in the middle of a free body, so its words are closed off
        // like the rest.
        poison(fragment, kMinimumFragmentSize);
        fragment = previous;
    }
    // Read again from fragment, which may by now be the lower neighbour.
    FreeFragment* next = fragment->next;
    if (next != nullptr && bytes(fragment) + fragment->size == bytes(next)) {
        fragment->size += next->size;
        fragment->next = next->next;
        if (next->next != nullptr) {
            next->next->previous = fragment;
        } else {
            m_tail = fragment;
        }
        --m_fragmentCount;
        --m_freeFragmentCount;
        poison(next, kMinimumFragmentSize);
    }
    return fragment;
}

// The result tells whether the address belongs to this heap: 0 means that nothing was touched, 1
// is returned even when the size check reports an error.
int VirtualMemoryManager::free(void* payload) {
    if (!contains(payload)) {
        return 0;
    }
    auto* fragment = reinterpret_cast<FreeFragment*>(bytes(payload) - m_headerSize);
    intptr_t size = -sizeWord(fragment);
    // A fragment still marked free has a positive size word, which turns negative here and fails
    // the minimum test. That catches a second free before the list is changed.
    if (size < static_cast<intptr_t>(kMinimumFragmentSize) || bytes(fragment) + size > m_base + m_heapSize) {
        debugPrint("fragment size error");
        fatalError();
        return 1;
    }
    fragment->size = size;
    insertFree(fragment);
    // Counted before merging, because coalesce subtracts one for each fragment it absorbs.
    ++m_freeFragmentCount;
    m_heapUsed -= static_cast<int32_t>(size);
    // Must come before coalesce, which may absorb this header into the lower neighbour; afterwards
    // the pointer no longer names a fragment of its own.
    poisonFreeBody(fragment);
    coalesce(fragment);
    return 1;
}

// Stores the address of the owner's field, not the block's address. Moves write the new payload
// address through it, so the field has to stay where it is until another one is registered or the
// block is freed.
void VirtualMemoryManager::setFragmentRelocPointer(void* payload, void** ownerField) {
    if (m_relocatable == 0 || !contains(payload)) {
        debugPrint("setFragmentRelocPointer");
        fatalError();
        return;
    }
    ownerWord(bytes(payload) - m_headerSize) = ownerField;
}

// Null can mean a fixed heap, an address outside this heap or a block that has no registered owner
// yet.
void** VirtualMemoryManager::ownerOf(const void* payload) const {
    if (m_relocatable == 0 || !contains(payload)) {
        return nullptr;
    }
    return ownerWord(const_cast<char*>(static_cast<const char*>(payload)) - m_headerSize);
}

// Gives the usable capacity, which can exceed the size requested through rounding, the minimum
// size or an unsplit remainder.
int32_t VirtualMemoryManager::blockSize(const void* payload) const {
    if (!contains(payload)) {
        return 0;
    }
    const char* fragment = static_cast<const char*>(payload) - m_headerSize;
    intptr_t size = *reinterpret_cast<const intptr_t*>(fragment);
    return static_cast<int32_t>((size < 0 ? -size : size) - m_headerSize);
}

// Moves a run of adjacent used fragments, size bytes in total with headers, into one free
// fragment, then frees the old place. The source must start at a fragment and end exactly at
// another's boundary, because the owner update steps from header to header.
void VirtualMemoryManager::moveBlocks(char* source, FreeFragment* destination, std::size_t size) {
    if (static_cast<std::size_t>(destination->size) < size) {
        debugPrint("move dst size");
        fatalError();
        return;
    }
    takeFragment(destination, size);
    char* target = bytes(destination);
    // Has to be read before the copy, which overwrites this header with that of the first moved
    // block.
    auto taken = static_cast<std::size_t>(-sizeWord(target));
    // Headers travel with their payloads, so each block arrives with its size and owner already in
    // place.
    std::memmove(target, source, size);

    // Point every owner at its block's new place; the last block also takes the bytes of the
    // destination beyond size when the destination was taken whole.
    int32_t movedFragments = 0;
    char* last = target;
    for (std::size_t offset = 0; offset < size;) {
        char* fragment = target + offset;
        if (m_relocatable != 0) {
            void** owner = ownerWord(fragment);
            if (owner != nullptr) {
                *owner = fragment + m_headerSize;
            }
        }
        last = fragment;
        offset += static_cast<std::size_t>(-sizeWord(fragment));
        ++movedFragments;
    }
    // Enlarging the last block keeps the fragments tiling the heap. If a run of 96 landed in a
    // fragment of 104, a last block marked -40 becomes -48.
    if (taken > size) {
        sizeWord(last) -= static_cast<intptr_t>(taken - size);
    }
    // The destination's one used fragment became movedFragments fragments, and the source run's
    // movedFragments fragments become one: the total stays the same.
    m_fragmentCount += movedFragments - 1;
    // Disguises the old run as a single used block, so that one free call returns it all and
    // merges it with free space on both sides.
    sizeWord(source) = -static_cast<intptr_t>(size);
    m_fragmentCount -= movedFragments - 1;
    free(source + m_headerSize);
}

// Looks for two free fragments separated by used blocks, moves those blocks elsewhere and so joins
// both fragments and the gap into one. Several passes may be needed; merges made by earlier passes
// remain even if the result is still too small.
VirtualMemoryManager::FreeFragment* VirtualMemoryManager::defragmentGaps(std::size_t need) {
    for (int pass = 0; pass < kDefragmentPasses; ++pass) {
        FreeFragment* best = nullptr;
        FreeFragment* bestDestination = nullptr;
        std::size_t bestGap = 0;
        // Below any score a real pair can reach, since a gap is smaller than the heap, so the
        // first pair with a destination is accepted.
        int64_t bestScore = -static_cast<int64_t>(m_heapSize);
        for (FreeFragment* fragment = m_head; fragment != nullptr && fragment->next != nullptr; fragment = fragment->next) {
            FreeFragment* next = fragment->next;
            char* gapStart = bytes(fragment) + fragment->size;
            auto gap = static_cast<std::size_t>(bytes(next) - gapStart);
            // Favours much free space joined for few bytes copied. Free 64, gap 32, free 96 scores
            // 128 and beats free 200, gap 150, free 40, which scores 90.
            int64_t score = static_cast<int64_t>(fragment->size) + static_cast<int64_t>(next->size) - static_cast<int64_t>(gap);
            if (gap == 0 || score <= bestScore) {
                continue;
            }
            // Neither side of the gap may serve as destination, as filling it would use up the
            // space being joined.
            FreeFragment* destination = findFitExcept(gap, fragment, next);
            if (destination != nullptr) {
                best = fragment;
                bestDestination = destination;
                bestGap = gap;
                bestScore = score;
            }
        }
        if (best == nullptr) {
            return nullptr;
        }
        moveBlocks(bytes(best) + best->size, bestDestination, bestGap);
        // The pointer is still valid: merging keeps the lowest header, and best lies directly
        // below the freed run.
        if (static_cast<std::size_t>(best->size) >= need) {
            return best;
        }
    }
    return nullptr;
}

// Enlarges one free fragment upwards by moving away the blocks right behind it, one at a time. It
// can succeed where no complete gap finds a destination, because each block needs room just for
// itself.
VirtualMemoryManager::FreeFragment* VirtualMemoryManager::defragmentGrow(std::size_t need) {
    char* end = m_base + m_heapSize;
    for (int pass = 0; pass < kDefragmentPasses; ++pass) {
        FreeFragment* largest = nullptr;
        for (FreeFragment* fragment = m_head; fragment != nullptr; fragment = fragment->next) {
            // Growth goes towards the end of the heap, so a fragment that starts too late could
            // not reach the need: in a heap of 1000 with a need of 300, offsets above 700 are out.
            // The list is in address order, so later ones fail as well. The head stays a candidate
            // in any case.
            if (fragment != m_head && bytes(fragment) + need > end) {
                break;
            }
            if (largest == nullptr || fragment->size > largest->size) {
                largest = fragment;
            }
        }
        if (largest == nullptr) {
            return nullptr;
        }
        while (bytes(largest) + largest->size < end) {
            // Recomputed each round, because the free inside moveBlocks has merged the vacated
            // space into largest.
            char* following = bytes(largest) + largest->size;
            intptr_t followingSize = -sizeWord(following);
            if (followingSize <= 0) {
                break;
            }
            FreeFragment* destination = findFitExcept(static_cast<std::size_t>(followingSize), largest,
                                                      reinterpret_cast<FreeFragment*>(following));
            if (destination == nullptr) {
                break;
            }
            moveBlocks(following, destination, static_cast<std::size_t>(followingSize));
            if (static_cast<std::size_t>(largest->size) >= need) {
                return largest;
            }
        }
    }
    return nullptr;
}

// The need is compared with whole fragments, so it must include the header. The fragment returned
// is still on the free list; taking it is up to the caller.
VirtualMemoryManager::FreeFragment* VirtualMemoryManager::defragment(int32_t need) {
    auto bytesNeeded = static_cast<std::size_t>(std::max<int32_t>(need, 0));
    FreeFragment* fragment = defragmentGaps(bytesNeeded);
    return fragment != nullptr ? fragment : defragmentGrow(bytesNeeded);
}

void VirtualMemoryManager::moveAllBlocks() {
    if (m_base == nullptr) {
        return;
    }
    // Note every run of used fragments first, then move each once. A move only takes free space and
    // frees its own run, so the runs not yet moved stay where they were noted.
    struct Run {
        char* start;
        std::size_t size;
    };
    std::vector<Run> runs;
    char* end = m_base + m_heapSize;
    for (char* fragment = m_base; fragment < end;) {
        if (sizeWord(fragment) > 0) {
            fragment += sizeWord(fragment);
            continue;
        }
        Run run{fragment, 0};
        // Adjacent used blocks are gathered into one run, so they are copied together and keep
        // their order and spacing.
        while (fragment < end && sizeWord(fragment) < 0) {
            run.size += static_cast<std::size_t>(-sizeWord(fragment));
            fragment += -sizeWord(fragment);
        }
        runs.push_back(run);
    }
    for (const Run& run : runs) {
        // A run for which no free fragment is large enough stays where it is.
        if (FreeFragment* destination = findFit(run.size); destination != nullptr) {
            moveBlocks(run.start, destination, run.size);
        }
    }
}

// Recreates links, counts and usage from the size words alone, so those must be correct and
// nonzero or the walk would not advance properly. Walking upwards and appending at the tail yields
// address order. Touching free fragments are not merged here; whoever wrote the sizes must have
// done that.
void VirtualMemoryManager::rebuildFreeList() {
    m_head = m_tail = nullptr;
    m_fragmentCount = 0;
    m_freeFragmentCount = 0;
    m_heapUsed = 0;
    char* end = m_base + m_heapSize;
    for (char* fragment = m_base; fragment < end; fragment += std::abs(sizeWord(fragment))) {
        ++m_fragmentCount;
        if (sizeWord(fragment) > 0) {
            auto* free = reinterpret_cast<FreeFragment*>(fragment);
            free->previous = m_tail;
            free->next = nullptr;
            if (m_tail != nullptr) {
                m_tail->next = free;
            } else {
                m_head = free;
            }
            m_tail = free;
            ++m_freeFragmentCount;
        } else {
            m_heapUsed += static_cast<int32_t>(-sizeWord(fragment));
        }
    }
    m_peakUsed = std::max(m_peakUsed, m_heapUsed);
}

// Counts the heap twice, once by stepping over sizes and once by following links, and compares the
// results with each other and with the stored counters. Most mismatches are reported without
// stopping, so one call can show several.
bool VirtualMemoryManager::checkConsistency() {
    bool consistent = true;
    auto report = [&](const char* message) {
        debugPrint("%s", message);
        fatalError();
        consistent = false;
    };
    if (m_base == nullptr) {
        return true;
    }
    char* end = m_base + m_heapSize;
    int32_t walkedFragments = 0;
    int32_t walkedFree = 0;
    int64_t walkedFreeBytes = 0;
    int64_t walkedBytes = 0;
    for (char* fragment = m_base; fragment < end;) {
        intptr_t size = sizeWord(fragment);
        intptr_t magnitude = size < 0 ? -size : size;
        // Without a usable size the next header cannot be located, so the check has to end here.
        if (magnitude == 0 || fragment + magnitude > end) {
            report("fragment size error");
            return false;
        }
        ++walkedFragments;
        walkedBytes += magnitude;
        if (size > 0) {
            ++walkedFree;
            walkedFreeBytes += size;
            auto* free = reinterpret_cast<FreeFragment*>(fragment);
            // A free fragment with no predecessor must be the head; otherwise it has dropped out
            // of the list.
            if (free->previous == nullptr && free != m_head) {
                report("head error");
            }
        }
        fragment += magnitude;
    }

    int32_t listedFree = 0;
    int64_t listedBytes = 0;
    FreeFragment* last = nullptr;
    for (FreeFragment* fragment = m_head; fragment != nullptr; fragment = fragment->next) {
        if (fragment->next == fragment) {
            report("fragment next error");
            break;
        }
        if (fragment->next != nullptr && fragment->next->previous != fragment) {
            report("fragment prev error");
        }
        if (fragment->size < 1) {
            report("fragment size");
        }
        ++listedFree;
        listedBytes += fragment->size;
        last = fragment;
        // The list cannot hold more entries than the heap has fragments, so passing that number
        // proves a cycle and ends the loop.
        if (listedFree > walkedFragments) {
            report("fragment next error");
            break;
        }
    }
    if (last != m_tail) {
        report("tail error");
    }
    if (walkedFragments != m_fragmentCount) {
        report("fragment count error");
    }
    if (walkedBytes != m_heapSize) {
        report("fragment size error");
    }
    if (walkedFree != listedFree || listedFree != m_freeFragmentCount) {
        report("avail fragment count error");
    }
    // In a heap of 1000 with 700 used, both the walk and the list must arrive at 300 free bytes.
    if (walkedFreeBytes != listedBytes || listedBytes != static_cast<int64_t>(m_heapSize) - m_heapUsed) {
        report("avail size count error");
    }
    return consistent;
}
