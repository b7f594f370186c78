// The heaps on their own: fragment sizes, splitting, coalescing, best fit, moves and
// defragmentation, with a consistency walk after every step of the randomised runs.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "runtime/debug.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/support/runtime_host.h"

namespace {

// Expected sizes are written as multiples of the word, so they scale with kWordSize instead of
// being tied to one byte count.
constexpr std::size_t W = kWordSize;

// Steps back m_headerSize bytes from the payload to the size word that starts the fragment. A used
// fragment stores its size negated, so callers negate the result to get a length. The heap passed
// must be the one that made the payload, because the relocatable heap has a two-word header and
// the fixed heap a one-word header.
intptr_t fragmentSizeAt(const void* payload, const VirtualMemoryManager& heap) {
    return *reinterpret_cast<const intptr_t*>(static_cast<const char*>(payload) - heap.m_headerSize);
}

// Heaps made through makeHeap belong to the fixture, so a test must leave each of them consistent
// when its body ends.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The capture buffer lives outside the fixture, so text from an earlier test has to be
        // dropped first.
        capturedDebugOutput().clear();
        previousSink = setDebugSink([](const char* text) { capturedDebugOutput() += text; });
    }
    // Walks each heap before destroying it. The old sink goes back last, so that whatever the walk
    // reports is still captured and can be printed with the failure.
    void TearDown() override {
        for (VirtualMemoryManager* heap : heaps) {
            EXPECT_TRUE(heap->checkConsistency()) << capturedDebugOutput();
            heap->destroy();
            delete heap;
        }
        setDebugSink(previousSink);
    }
    // The vector holds pointers, so a reference returned earlier stays valid when another heap is
    // added.
    VirtualMemoryManager& makeHeap(std::size_t size, bool relocatable) {
        auto* heap = new VirtualMemoryManager();
        heap->init(static_cast<int32_t>(size), relocatable);
        heaps.push_back(heap);
        return *heap;
    }
    // A payload request that makes a fragment of exactly `fragmentBytes` bytes.
    static int32_t requestFor(std::size_t fragmentBytes, const VirtualMemoryManager& heap) {
        // For 16 words in the fixed heap this asks for 15 words, and in the relocatable heap for
        // 14. The result is exact only for whole words, since malloc rounds a request up to a
        // word.
        return static_cast<int32_t>(fragmentBytes - static_cast<std::size_t>(heap.m_headerSize));
    }

    std::vector<VirtualMemoryManager*> heaps;
    DebugSink previousSink = nullptr;
};

TEST_F(HeapTest, SmallRequestsTakeTheMinimumFragment) {
    VirtualMemoryManager& buffers = makeHeap(64 * W, true);
    VirtualMemoryManager& objects = makeHeap(64 * W, false);
    // One byte in the relocatable heap: aligned up to a word plus a two-word header.
    EXPECT_EQ(fragmentSizeAt(buffers.malloc(1), buffers), -static_cast<intptr_t>(3 * W));
    // Two words in the fixed heap: one-word header, three words in all.
    EXPECT_EQ(fragmentSizeAt(objects.malloc(static_cast<int32_t>(2 * W)), objects), -static_cast<intptr_t>(3 * W));
    // Use is counted in whole fragments, header included: three words for a request of one byte.
    EXPECT_EQ(buffers.m_heapUsed, static_cast<int32_t>(3 * W));
}

TEST_F(HeapTest, TakesTheFragmentWholeUpToTheSlackAndSplitsBeyondIt) {
    struct Case {
        std::size_t restAfterNeed;
        bool split;
    };
    // The two cases sit on either side of the limit. A rest of exactly header plus slack stays
    // with the block, and one word more becomes a free fragment of its own.
    const Case cases[] = {{kRelocatableHeaderSize + kSplitSlack, false}, {kRelocatableHeaderSize + kSplitSlack + W, true}};
    for (const Case& c : cases) {
        // The heap is exactly as large as the need plus the rest, so its single free fragment is
        // the one being judged.
        VirtualMemoryManager& heap = makeHeap(8 * W + c.restAfterNeed, true);
        void* block = heap.malloc(requestFor(8 * W, heap));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(heap.m_fragmentCount, c.split ? 2 : 1);
        EXPECT_EQ(heap.m_freeFragmentCount, c.split ? 1 : 0);
        // When nothing is split, the block's own size has to include the rest, otherwise those
        // bytes would belong to no fragment.
        EXPECT_EQ(-fragmentSizeAt(block, heap), static_cast<intptr_t>(c.split ? 8 * W : 8 * W + c.restAfterNeed));
        EXPECT_TRUE(heap.checkConsistency());
    }
}

TEST_F(HeapTest, FreeingTheBlockBetweenTwoFreeFragmentsLeavesOneFragment) {
    VirtualMemoryManager& heap = makeHeap(256 * W, false);
    void* a = heap.malloc(requestFor(16 * W, heap));
    void* b = heap.malloc(requestFor(16 * W, heap));
    void* c = heap.malloc(requestFor(16 * W, heap));
    ASSERT_TRUE(a && b && c);
    heap.free(a);
    heap.free(c);  // merges with the free tail
    EXPECT_EQ(heap.m_freeFragmentCount, 2);
    // Block b now has the old a on one side and c joined with the tail on the other. Both merges
    // must happen in this one call for the count to drop to 1.
    heap.free(b);
    EXPECT_EQ(heap.m_fragmentCount, 1);
    EXPECT_EQ(heap.m_freeFragmentCount, 1);
    EXPECT_EQ(heap.m_heapUsed, 0);
    // A positive size marks the fragment as free, and here it spans the whole heap again.
    EXPECT_EQ(heap.m_head->size, heap.m_heapSize);
}

TEST_F(HeapTest, BestFitPrefersExactThenSmallestThenLowestAddress) {
    VirtualMemoryManager& heap = makeHeap(1024 * W, false);
    // Free fragments, in address order, of 40, 24, 24 and 16 words, separated by used blocks.
    std::vector<void*> keep;
    std::vector<void*> holes;
    for (std::size_t words : {40, 24, 24, 16}) {
        holes.push_back(heap.malloc(requestFor(words * W, heap)));
        // The 4-word blocks stay in use so that the freed holes cannot merge, and the last one
        // keeps the 16-word hole apart from the free tail.
        keep.push_back(heap.malloc(requestFor(4 * W, heap)));
    }
    for (void* hole : holes) {
        heap.free(hole);
    }
    // Exactly 16 words: the last hole, although larger ones come first.
    EXPECT_EQ(heap.malloc(requestFor(16 * W, heap)), holes[3]);
    // 20 words: the smallest that fits is 24 words, and of the two the lower one.
    EXPECT_EQ(heap.malloc(requestFor(20 * W, heap)), holes[1]);
    EXPECT_EQ(heap.malloc(requestFor(20 * W, heap)), holes[2]);
}

TEST_F(HeapTest, MovingBlocksRewritesOwnersAndKeepsContents) {
    VirtualMemoryManager& heap = makeHeap(512 * W, true);
    void* gapBefore = heap.malloc(requestFor(32 * W, heap));
    void* owned = heap.malloc(40);
    void* unowned = heap.malloc(24);
    // Allocated last, so that the run to be moved does not border on the free tail.
    void* guard = heap.malloc(8);
    ASSERT_TRUE(gapBefore && owned && unowned && guard);
    std::memset(owned, 0x5A, 40);
    std::memset(unowned, 0x3C, 24);
    void* ownerField = owned;
    // Registers the address of the variable that holds the payload pointer. The heap writes the
    // new address there when it moves the block, so the variable has to outlive any move.
    heap.setFragmentRelocPointer(owned, &ownerField);
    heap.free(gapBefore);

    // moveBlocks takes a run by the start of its first fragment, not by its payload.
    char* runStart = static_cast<char*>(owned) - heap.m_headerSize;
    // Both sizes are negative because the fragments are in use, so negating one and subtracting
    // the other gives the positive length of the run.
    std::size_t runSize = static_cast<std::size_t>(-fragmentSizeAt(owned, heap) - fragmentSizeAt(unowned, heap));
    heap.moveBlocks(runStart, heap.m_head, runSize);

    // From here the old pointers are stale, and the moved block can be reached only through its
    // owner.
    EXPECT_NE(ownerField, owned);
    EXPECT_EQ(heap.ownerOf(ownerField), &ownerField);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(static_cast<unsigned char*>(ownerField)[i], 0x5A);
    }
    // The unowned block moved along, right after the owned one, with nothing rewritten.
    char* movedUnowned = static_cast<char*>(ownerField) + (-fragmentSizeAt(ownerField, heap));
    // A payload address plus its own fragment size lands on the next payload, because both headers
    // have the same length.
    for (int i = 0; i < 24; ++i) {
        ASSERT_EQ(static_cast<unsigned char>(movedUnowned[i]), 0x3C);
    }
    EXPECT_TRUE(heap.checkConsistency()) << capturedDebugOutput();
}

TEST_F(HeapTest, RelocatableHeapFailsWithoutMovingWhenUseWouldReachTheSize) {
    VirtualMemoryManager& heap = makeHeap(64 * W, true);
    void* first = heap.malloc(requestFor(32 * W, heap));
    void* ownerField = first;
    heap.setFragmentRelocPointer(first, &ownerField);
    std::size_t remaining = static_cast<std::size_t>(heap.m_heapSize - heap.m_heapUsed);
    // With 32 of 64 words used, this asks for a 33-word fragment. The total of 65 words cannot fit
    // however the blocks are arranged.
    EXPECT_EQ(heap.malloc(requestFor(remaining + W, heap)), nullptr);
    EXPECT_NE(capturedDebugOutput().find("Malloc failed"), std::string::npos);
    EXPECT_EQ(ownerField, first);
}

TEST_F(HeapTest, DefragmentationMakesRoomAndKeepsOwnedBlocksReachable) {
    VirtualMemoryManager& heap = makeHeap(400 * W, true);
    // Alternate owned blocks and holes so that no hole alone holds the request.
    std::vector<void*> owners(12, nullptr);
    std::vector<void*> holes;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        holes.push_back(heap.malloc(requestFor(16 * W, heap)));
        owners[i] = heap.malloc(requestFor(8 * W, heap));
        // The vector was given its full length at the start and does not grow, so the slot
        // addresses registered here stay valid.
        heap.setFragmentRelocPointer(owners[i], &owners[i]);
        // The fill leaves out the header, which is part of the 8 words, and i + 1 gives each block
        // a different non-zero byte.
        std::memset(owners[i], static_cast<int>(i + 1), 8 * W - static_cast<std::size_t>(heap.m_headerSize));
    }
    for (void* hole : holes) {
        heap.free(hole);
    }
    ASSERT_TRUE(heap.checkConsistency());
    void* large = heap.malloc(requestFor(40 * W, heap));
    ASSERT_NE(large, nullptr) << capturedDebugOutput();
    for (std::size_t i = 0; i < owners.size(); ++i) {
        EXPECT_EQ(heap.ownerOf(owners[i]), &owners[i]);
        EXPECT_EQ(static_cast<unsigned char*>(owners[i])[0], i + 1);
    }
}

// Random allocations, frees and forced moves on small heaps, each step checked by the walk.
TEST_F(HeapTest, RandomAllocateFreeAndMoveStaysConsistent) {
    for (bool relocatable : {false, true}) {
        VirtualMemoryManager& heap = makeHeap(2048 * W, relocatable);
        // Fixed seeds make a failing step repeatable.
        std::mt19937 random(relocatable ? 7 : 11);
        struct Block {
            void* payload;
            unsigned char fill;
            int32_t size;
        };
        std::vector<Block> blocks;
        // Owners point into this vector, so it must not reallocate. At most 2000 steps can add a
        // block, well below 4096.
        blocks.reserve(4096);
        for (int step = 0; step < 2000; ++step) {
            // Values 0 to 5 allocate, 6 to 8 free and 9 moves. With no blocks left, 6 to 8 also
            // fall through to the move, and the fixed heap then does nothing.
            int action = static_cast<int>(random() % 10);
            if (action < 6) {
                int32_t size = static_cast<int32_t>(random() % (24 * W));
                void* payload = heap.malloc(size);
                // Running out of room is a normal outcome here, and the step then changes nothing
                // in the list.
                if (payload != nullptr) {
                    auto fill = static_cast<unsigned char>(random());
                    std::memset(payload, fill, static_cast<std::size_t>(size));
                    blocks.push_back({payload, fill, size});
                    if (relocatable) {
                        heap.setFragmentRelocPointer(payload, &blocks.back().payload);
                    }
                }
            } else if (action < 9 && !blocks.empty()) {
                std::size_t index = random() % blocks.size();
                EXPECT_EQ(heap.free(blocks[index].payload), 1);
                // Keep the owners pointing at their vector slots after the swap.
                blocks[index] = blocks.back();
                blocks.pop_back();
                // The block copied into this slot still has the popped slot as its owner, so it is
                // registered again. If the freed block was the last one, index equals the new size
                // and nothing was copied.
                if (relocatable && index < blocks.size()) {
                    heap.setFragmentRelocPointer(blocks[index].payload, &blocks[index].payload);
                }
            } else if (relocatable) {
                heap.moveAllBlocks();
            }
            ASSERT_TRUE(heap.checkConsistency()) << "step " << step << "\n" << capturedDebugOutput();
            for (const Block& block : blocks) {
                for (int32_t i = 0; i < block.size; ++i) {
                    // Reading through the stored payload also checks that the heap rewrote the
                    // owner when it moved the block.
                    ASSERT_EQ(static_cast<unsigned char*>(block.payload)[i], block.fill) << "step " << step;
                }
            }
        }
    }
}

TEST_F(HeapTest, ConsistencyWalkReportsADamagedFreeList) {
    VirtualMemoryManager& heap = makeHeap(64 * W, false);
    void* a = heap.malloc(8);
    heap.malloc(8);
    heap.free(a);
    // Only the counter is falsified and the fragments stay intact, so the damage can be undone
    // exactly.
    heap.m_freeFragmentCount += 1;
    EXPECT_FALSE(heap.checkConsistency());
    EXPECT_NE(capturedDebugOutput().find("avail fragment count error"), std::string::npos);
    // TearDown walks this heap again and expects it to be consistent.
    heap.m_freeFragmentCount -= 1;
}

}  // namespace
