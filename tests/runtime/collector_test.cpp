// The collector: what it frees, what its roots keep, and arrays over the moving heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/object_manager.h"
#include "runtime/translated.h"
#include "runtime/string.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/support/runtime_host.h"

namespace {

int destroyedNodes = 0;
bool allocateInDestroy = false;

// A class with two reference fields whose destroy slot counts.
struct Node : Object {
    Node* next;
    Object* payload;
    int32_t value;

    // A class id that no runtime class makes objects of, so the layout registered here is the only one.
    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_game_Sprite;
    static void registerFields(Node* self) {
        Object** const fields[] = {reinterpret_cast<Object**>(&self->next), &self->payload};
        registerReferenceFields(self, fields, 2);
    }
    static void destroy(Object*) {
        ++destroyedNodes;
        if (allocateInDestroy) {
            newObject<Node>();
        }
    }
    static const ObjectVirtualTable virtualTable;
};
const ObjectVirtualTable Node::virtualTable = {Node::destroy,    Object::equals,   Object::clone,
                                               Object::toString, Object::hashCode, Object::queryInterface};

class CollectorTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        destroyedNodes = 0;
        allocateInDestroy = false;
        // The runtime's own statics and string constants stay; count what the tests add.
        getObjectManager()->gc(0);
        m_baseline = manager().m_count;
        clearStackBelow();
    }
    // The start-up, which under the collection stress collects at every allocation, leaves object
    // addresses in the stack below; the test body's frame lies there too, and its unwritten slots
    // would hand them to the conservative scan, keeping alive whatever new object takes such an
    // address. A test here counts exactly what one collection frees, so that stack is cleared. It is
    // cleared without the sanitizer's redzones, which would leave the words next to the caller's frame.
    __attribute__((noinline, no_sanitize_address)) static void clearStackBelow() {
        volatile uintptr_t area[8 * 1024];
        for (auto& word : area) {
            word = 0;
        }
    }
    ObjectManager& manager() { return *m_application.m_objectManager; }
    int32_t addedObjects() { return manager().m_count - m_baseline; }
    int32_t m_baseline = 0;
};

// Runs fn well below the frames of the test and of a later collection, so that stale copies of the
// addresses it handled lie outside the stack the collector scans and keep nothing alive.
template <class Function>
__attribute__((noinline)) void runDeep(Function fn) {
    volatile char padding[16 * 1024];
    padding[0] = 0;
    fn();
    padding[sizeof padding - 1] = padding[0];
}

__attribute__((noinline)) void makeGarbageNodes(int count) {
    runDeep([count] {
        for (int i = 0; i < count; ++i) {
            newObject<Node>();
        }
    });
}

void collect(int32_t flags) { getObjectManager()->gc(flags); }

TEST_F(CollectorTest, UnreachableObjectsAreDestroyedAndFreed) {
    makeGarbageNodes(50);
    int32_t usedBefore = m_application.m_objectHeap->m_heapUsed;
    collect(0);
    EXPECT_EQ(destroyedNodes, 50);
    EXPECT_EQ(addedObjects(), 0);
    EXPECT_LT(m_application.m_objectHeap->m_heapUsed, usedBefore);
    EXPECT_TRUE(m_application.m_objectHeap->checkConsistency());
}

TEST_F(CollectorTest, AnObjectHeldByANativeLocalSurvives) {
    Node* volatile held = newObject<Node>();
    held->payload = String::fromCString("kept through a field");
    makeGarbageNodes(3);
    collect(0);
    EXPECT_EQ(destroyedNodes, 3);
    EXPECT_EQ(manager().contains(held), 1);
    EXPECT_EQ(manager().contains(held->payload), 1);
}

TEST_F(CollectorTest, AnInteriorPointerKeepsItsObjectButAFreeAddressKeepsNothing) {
    Node* node = newObject<Node>();
    int32_t* volatile inside = &node->value;
    node = nullptr;
    collect(0);
    EXPECT_EQ(destroyedNodes, 0);
    EXPECT_EQ(addedObjects(), 1);
    ASSERT_NE(inside, nullptr);

    // An address past every object, inside heap 0, finds nothing.
    const char* beyond = m_application.m_objectHeap->m_base + m_application.m_objectHeap->m_heapSize - 8;
    EXPECT_EQ(manager().findObjectContaining(beyond), nullptr);
}

TEST_F(CollectorTest, AnObjectHeldOnlyByNativeHeapMemoryIsFreed) {
    auto** nativeList = static_cast<Node**>(std::malloc(sizeof(Node*)));
    runDeep([nativeList] { *nativeList = newObject<Node>(); });
    collect(0);
    EXPECT_EQ(destroyedNodes, 1);
    std::free(nativeList);
}

TEST_F(CollectorTest, FlagEightKeepsTheNewestObject) {
    makeGarbageNodes(2);
    collect(ObjectManager::kGcAfterFailedAllocation);
    EXPECT_EQ(destroyedNodes, 1);
    EXPECT_EQ(addedObjects(), 1);
}

TEST_F(CollectorTest, FreeingEverythingIncludesStringConstants) {
    Node* volatile held = newObject<Node>();
    String* constant = String::fromCString("constant");
    constant->m_collectable = 0;
    m_application.m_midlet = held;
    collect(0);
    EXPECT_EQ(addedObjects(), 2);
    collect(ObjectManager::kGcFreeEverything);
    EXPECT_EQ(manager().m_count, 0);
    EXPECT_EQ(destroyedNodes, 1);
    m_application.m_midlet = nullptr;
}

Object* staticField = nullptr;

// Hangs a self-holding array with a node in it on a reference static, and a node on the current
// displayable.
void hangObjectsOnRoots(Application& application) {
    ObjectArray* array = newObjectArray(0, 2);
    (*array)[0] = array;  // an array that holds itself is marked once
    (*array)[1] = newObject<Node>();
    staticField = array;
    StaticClass* statics = application.m_staticClass;
    statics->m_referenceStatics[statics->m_referenceStaticCount++] = &staticField;
    application.m_currentDisplayable = newObject<Node>();
}

TEST_F(CollectorTest, RootsKeepWhatTheyReach) {
    runDeep([this] { hangObjectsOnRoots(m_application); });
    collect(0);
    EXPECT_EQ(destroyedNodes, 0);
    EXPECT_EQ(addedObjects(), 3);
    staticField = nullptr;
    m_application.m_currentDisplayable = nullptr;
    collect(0);
    EXPECT_EQ(destroyedNodes, 2);
    EXPECT_EQ(addedObjects(), 0);
}

TEST_F(CollectorTest, APendingExceptionSurvivesUntilAHandlerTakesIt) {
    runDeep([] { throwNewException(ClassId::java_io_IOException, String::fromCString("kept while pending")); });
    collect(0);
    ASSERT_NE(m_application.m_pendingException, nullptr);
    EXPECT_EQ(m_application.m_pendingException->m_classId, ClassId::java_io_IOException);
    EXPECT_EQ(toUtf8(m_application.m_pendingException->message), "kept while pending");
    m_application.m_pendingException = nullptr;
}

TEST_F(CollectorTest, AChainDeeperThanTheMarkStackSurvives) {
    constexpr int kLength = 3000;
    Node* head = newObject<Node>();
    m_application.m_midlet = head;
    Node* tail = head;
    for (int i = 1; i < kLength; ++i) {
        Node* next = newObject<Node>();
        next->value = i;
        tail->next = next;
        tail = next;
    }
    tail = nullptr;
    collect(0);
    EXPECT_EQ(destroyedNodes, 0);
    EXPECT_EQ(addedObjects(), kLength);
    int length = 0;
    for (Node* node = head; node != nullptr; node = node->next) {
        ASSERT_EQ(node->value, length++);
    }
    EXPECT_EQ(length, kLength);
    m_application.m_midlet = nullptr;
}

TEST_F(CollectorTest, ADestroyThatAllocatesStartsNoCollection) {
    allocateInDestroy = true;
    makeGarbageNodes(5);
    int32_t collections = manager().m_collectionCount;
    int destroyedBefore = destroyedNodes;
    collect(0);
    allocateInDestroy = false;
    int destroyedNow = destroyedNodes - destroyedBefore;
    EXPECT_GE(destroyedNow, 1);
    EXPECT_EQ(manager().m_collectionCount, collections + 1);
    // Each destroy made one node, which the running sweep leaves alone.
    EXPECT_EQ(addedObjects(), destroyedNow);
}

// Counts the words of the stack just below the caller's frame, where the collector's frames ran
// when the caller collected, that hold an address inside heap 0.
__attribute__((noinline, no_sanitize_address)) int heapAddressesJustBelow(const VirtualMemoryManager& heap) {
    volatile uintptr_t here = 0;
    const auto top = reinterpret_cast<uintptr_t>(&here);
    int found = 0;
    for (uintptr_t i = 1; i < 1024; ++i) {
        const uintptr_t word = *reinterpret_cast<const volatile uintptr_t*>(top - i * sizeof(uintptr_t));
        if (heap.contains(reinterpret_cast<const void*>(word))) {
            ++found;
        }
    }
    return found;
}

TEST_F(CollectorTest, ACollectionLeavesNoObjectAddressInItsFrames) {
    // A chain that the mark walks node by node, holding each address in its frames.
    runDeep([this] {
        Node* head = newObject<Node>();
        for (int i = 0; i < 20; ++i) {
            Node* node = newObject<Node>();
            node->next = head;
            head = node;
        }
        m_application.m_midlet = head;
    });
    collect(0);
    EXPECT_EQ(heapAddressesJustBelow(*m_application.m_objectHeap), 0);
    m_application.m_midlet = nullptr;
}

TEST_F(CollectorTest, AFullObjectHeapCollectsAndRetries) {
    // Fill heap 0 with garbage in rounds; every allocation keeps succeeding.
    for (int round = 0; round < 20; ++round) {
        makeGarbageNodes(2000);
    }
    EXPECT_GT(manager().m_collectionCount, 0);
    EXPECT_GT(destroyedNodes, 0);
    EXPECT_FALSE(debugOutputContains("Malloc returned null"));
}

TEST_F(CollectorTest, ArrayElementsFollowTheirBlockWhenHeapOneMoves) {
    IntArray* volatile numbers = newIntArray(100);
    for (int32_t i = 0; i < 100; ++i) {
        (*numbers)[i] = i * 7;
    }
    void* before = numbers->m_data;
    m_application.m_bufferHeap->moveAllBlocks();
    EXPECT_NE(numbers->m_data, before);
    for (int32_t i = 0; i < 100; ++i) {
        ASSERT_EQ((*numbers)[i], i * 7);
    }
    EXPECT_TRUE(m_application.m_bufferHeap->checkConsistency());
}

TEST_F(CollectorTest, ArraycopyChecksInOrderAndCopiesNothingOnFailure) {
    IntArray* ints = fillIntArray(newIntArray(4), 4, 1, 2, 3, 4);
    IntArray* other = newIntArray(4);
    ByteArray* bytes = newByteArray(4);
    IntArray* empty = newIntArray(0);
    struct Case {
        Array* source;
        int32_t sourcePosition;
        Array* destination;
        int32_t destinationPosition;
        int32_t length;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, 0, other, 0, 1, "NullPointerException"},
        {bytes, 0, ints, 0, 1, "ArrayStoreException"},
        {ints, 0, other, 0, -1, "arraycopy length"},
        {empty, 50, empty, 90, 0, nullptr},
        {ints, -1, other, 0, 1, "src_position"},
        {ints, 0, other, -1, 1, "dst_position"},
        {ints, 4, other, 0, 1, "src_position"},
        {ints, 0, other, 4, 1, "dst_position"},
        {ints, 2, other, 0, 3, "src_position"},
        {ints, 0, other, 2, 3, "dst_position"},
        {ints, 1, other, 0, INT32_MAX, "src_position"},
    };
    for (const Case& c : cases) {
        java_lang_System::arraycopy(c.source, c.sourcePosition, c.destination, c.destinationPosition, c.length);
        std::string expected = c.message == nullptr ? "" : std::string(c.message) + "\nstacktrace:\n";
        EXPECT_EQ(takeDebugOutput(), expected);
        EXPECT_EQ((*other)[0], 0);
    }
    java_lang_System::arraycopy(ints, 0, ints, 1, 3);
    EXPECT_EQ((*ints)[0], 1);
    EXPECT_EQ((*ints)[1], 1);
    EXPECT_EQ((*ints)[3], 3);
    DoubleArray* doubles = newDoubleArray(3);
    DoubleArray* copies = newDoubleArray(3);
    (*doubles)[2] = 2.5;
    java_lang_System::arraycopy(doubles, 0, copies, 0, 3);
    EXPECT_EQ((*copies)[2], 2.5);
}

TEST_F(CollectorTest, NegativeArrayLengthReportsAndGivesAnEmptyArray) {
    IntArray* array = newIntArray(-3);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->length, 0);
    EXPECT_EQ(array->m_data, nullptr);
    EXPECT_TRUE(debugOutputContains("length of array should be >= 0"));
}

}  // namespace
