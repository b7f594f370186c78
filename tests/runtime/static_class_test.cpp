// Runtime start-up: the string-constant pool, the reference statics and the eager initialisers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "runtime/arrays.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "tests/support/runtime_host.h"

namespace {

using StaticClassTest = RuntimeTest;

TEST_F(StaticClassTest, ConstantsComeFromThePoolAndSurviveEveryCollection) {
    ASSERT_TRUE(m_started);
    EXPECT_EQ(toUtf8(StaticClass::getStringConstant(185)), "Array index out of range: ");
    EXPECT_EQ(toUtf8(StaticClass::getStringConstant(3)), "constant 3");
    String* constant = StaticClass::getStringConstant(42);
    EXPECT_EQ(constant->m_collectable, 0);
    getObjectManager()->gc(0);
    getObjectManager()->gc(ObjectManager::kGcAfterFailedAllocation);
    EXPECT_EQ(StaticClass::getStringConstant(42), constant);
    EXPECT_EQ(toUtf8(constant), "constant 42");
    EXPECT_EQ(StaticClass::getStringConstant(200), nullptr);
    EXPECT_TRUE(debugOutputContains("string constant 200 missing"));
}

TEST_F(StaticClassTest, TheTableHoldsEveryReferenceStaticInAddressOrder) {
    StaticClass* statics = getStaticClass();
    auto** first = reinterpret_cast<Object**>(&statics->m_references);
    std::size_t words = sizeof statics->m_references / sizeof(Object*);
    ASSERT_GE(static_cast<std::size_t>(statics->m_referenceStaticCount), words);
    Object*** table = statics->m_referenceStatics;
    EXPECT_TRUE(std::is_sorted(table, table + statics->m_referenceStaticCount));
    for (std::size_t i = 0; i < words; ++i) {
        EXPECT_NE(std::find(table, table + statics->m_referenceStaticCount, first + i), table + statics->m_referenceStaticCount)
            << "reference static " << i << " is not a root";
    }
    // The eager initialisers ran after the pool existed and filled their statics.
    EXPECT_NE(statics->m_references.java_lang_System_out, nullptr);
    EXPECT_EQ(statics->m_references.java_lang_System_out, statics->m_references.java_lang_System_err);
    EXPECT_NE(statics->m_references.java_lang_System_properties, nullptr);
    EXPECT_EQ(statics->m_references.java_lang_Boolean_TRUE->value, 1);
    EXPECT_EQ(statics->m_references.java_lang_Boolean_FALSE->value, 0);
    EXPECT_NE(java_lang_Runtime::getRuntime(), nullptr);
    EXPECT_EQ(statics->m_references.java_lang_Character_caseConverter, nullptr);
    getObjectManager()->gc(0);
    EXPECT_EQ(getObjectManager()->contains(statics->m_references.java_lang_System_out), 1);
}

class EmptyPoolTest : public RuntimeTest {
protected:
    void prepareResources(std::map<std::string, Bytes>& resources) override { resources["constants.bin"] = buildConstantsPool({}); }
};

TEST_F(EmptyPoolTest, ACountOfZeroGivesAnEmptyPool) {
    ASSERT_TRUE(m_started);
    EXPECT_EQ(getStaticClass()->m_stringConstants->length, 0);
    EXPECT_EQ(StaticClass::getStringConstant(0), nullptr);
}

class DamagedPoolTest : public RuntimeTest, public ::testing::WithParamInterface<int> {
protected:
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        switch (GetParam()) {
            case 0:
                break;  // no pool at all
            case 1:
                resources["constants.bin"] = Bytes{0, 0};  // not even a count
                break;
            default: {
                Bytes pool = buildConstantsPool({"first", "second", "third"});
                pool.resize(pool.size() - 3);  // the last string is cut short
                resources["constants.bin"] = pool;
            }
        }
    }
};

TEST_P(DamagedPoolTest, StartUpFailsCleanlyWithAMessage) {
    EXPECT_FALSE(m_started);
    EXPECT_EQ(m_application.m_pendingException, nullptr);
    EXPECT_EQ(getStaticClass()->m_stringConstants, nullptr);
    // Close still takes everything down (TearDown), and nothing is left half-made to crash it.
}

INSTANTIATE_TEST_SUITE_P(MissingShortOrTruncated, DamagedPoolTest, ::testing::Values(0, 1, 2));

// A restart as a host runs it: the stack below zeroed, and the collector's scan ending at the frame
// that calls restart, so that no address the old program left on the stack keeps its objects.
const void* scanEnd = nullptr;

__attribute__((noinline)) void zeroStackBelow() {
    volatile char area[16 * 1024];
    std::memset(const_cast<char*>(area), 0, sizeof area);
}

__attribute__((noinline)) void restartWithTheScanEndingHere(Application& application) {
    zeroStackBelow();
    scanEnd = __builtin_frame_address(0);
    const void* (*testBase)() = runtimeHooks().stackBase;
    runtimeHooks().stackBase = [] { return scanEnd; };
    application.restart();
    runtimeHooks().stackBase = testBase;
}

// What a host that runs many short programs on one runtime relies on: after a restart the program
// is where init left it, on the same heaps, with only the constants and the eager initialisers'
// objects alive.
TEST_F(StaticClassTest, RestartBringsBackTheStateInitLeft) {
    ASSERT_TRUE(m_started);
    ObjectManager* objects = getObjectManager();
    VirtualMemoryManager* heap = m_application.m_objectHeap;
    restartWithTheScanEndingHere(m_application);  // also drops what reading the constants left
    const int32_t liveAfterRestart = objects->m_count;
    String* constant = StaticClass::getStringConstant(42);
    RuntimeReferenceStatics& statics = getStaticClass()->m_references;

    m_application.m_currentDisplayable = String::fromCString("displayable");
    m_application.m_pendingException = newObject<java_lang_Throwable>();
    m_application.m_callDepth = 3;
    statics.java_lang_Character_caseConverter = newIntArray(8);  // a static init leaves null
    for (int i = 0; i < 50; ++i) {
        newByteArray(100);
    }
    restartWithTheScanEndingHere(m_application);

    EXPECT_EQ(m_application.m_currentDisplayable, nullptr);
    EXPECT_EQ(m_application.m_pendingException, nullptr);
    EXPECT_EQ(m_application.m_callDepth, 0);
    EXPECT_EQ(statics.java_lang_Character_caseConverter, nullptr);
    EXPECT_NE(statics.java_lang_System_out, nullptr);
    EXPECT_EQ(statics.java_lang_Boolean_TRUE->value, 1);
    EXPECT_EQ(StaticClass::getStringConstant(42), constant);
    EXPECT_EQ(toUtf8(constant), "constant 42");
    EXPECT_EQ(m_application.m_objectHeap, heap);
    // The fifty arrays are gone, and the eager objects were made once more, not added to. The scan
    // is conservative: a stale register may keep an object for one more round.
    EXPECT_LT(objects->m_count, liveAfterRestart + 10);
}

TEST_F(StaticClassTest, CloseFreesEveryObjectAndClearsTheRecord) {
    m_application.m_currentDisplayable = String::fromCString("displayable");
    m_application.close();
    EXPECT_EQ(m_application.m_currentDisplayable, nullptr);
    EXPECT_EQ(m_application.m_staticClass, nullptr);
    EXPECT_EQ(m_application.m_objectManager, nullptr);
    EXPECT_EQ(m_application.m_objectHeap, nullptr);
    // TearDown closes again: a second close finds nothing to do.
}

}  // namespace
