// Vector, Stack, Hashtable and Random: growth and bounds, bucket and enumeration order, the
// generator's published values, and elements that survive collections which move heap 1.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "runtime/translated.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/support/runtime_host.h"

namespace {

// The texts are the archive's data; these only need to be told apart.
struct ConstantText {
    // Index into the string constant pool; SetUp stores the text at exactly this slot.
    int32_t number;
    const char* text;
};
// The expected results further down are put together from these entries: 185 followed by a number
// gives "index 3", 159 to 162 give the "{2=20, 23=230}" form of a table. Changing a text here
// changes what takePending() and the toString checks see.
const ConstantText kConstants[] = {
    {0, ""},      {142, "capacity"}, {158, "bound"}, {159, "{"},     {160, "="},
    {161, ", "}, {162, "}"},        {163, "none"},  {185, "index "},
};
// One more than the highest number in kConstants, 185. A constant with a higher number needs a
// larger pool, or SetUp would store past its end.
constexpr int32_t kPoolSize = 186;

// Stands for a null reference wherever the tests compare plain integers. An Integer holding
// INT32_MIN could not be told from null, so no test may store that value as an element.
constexpr int32_t kNullSlot = INT32_MIN;

// Fixture for the collection tests: it supplies the pool of literals that the collections'
// messages and texts need, and turns a pending exception into a string that can be compared.
class JavaUtilTest : public RuntimeTest {
protected:
    // The base SetUp comes first because the pool and the strings below are runtime objects, and
    // their allocation needs the application it prepares. The pool is hung on the static class
    // before it is filled.
    void SetUp() override {
        RuntimeTest::SetUp();
        ObjectArray* pool = newObjectArray(0, kPoolSize);
        getStaticClass()->m_stringConstants = pool;
        for (const ConstantText& constant : kConstants) {
            String* text = String::fromCString(constant.text);
            text->m_collectable = 0;
            (*pool)[constant.number] = text;
        }
    }

    // "class: message" of the pending exception, which is cleared; "" when none is pending.
    std::string takePending() {
        // Errors are left in m_pendingException instead of being thrown as C++ exceptions, so a
        // test notices one only by asking. Clearing it here keeps an expected exception from
        // showing up in the next check; many tests end by expecting "" to prove that nothing was
        // raised unnoticed.
        java_lang_Throwable* pending = m_application.m_pendingException;
        m_application.m_pendingException = nullptr;
        if (pending == nullptr) {
            return "";
        }
        // A null message prints as "(null)", while an empty one leaves nothing after the colon.
        // That is why "java_lang_NullPointerException: " with its trailing space is a full match:
        // it demands a message that exists and is empty.
        return std::string(classNameOf(pending->m_classId)) + ": " + (pending->message ? toUtf8(pending->message) : "(null)");
    }
};

Object* integer(int32_t value) { return java_lang_Integer::make(value); }

// The cast is unchecked, so the argument must be null or a java_lang_Integer. Null becomes
// kNullSlot, which lets a failed lookup fail a comparison instead of crashing the test.
int32_t valueOf(Object* object) { return object == nullptr ? kNullSlot : static_cast<java_lang_Integer*>(object)->value; }

// Elements go in through addElement, so a list longer than the capacity makes the vector grow.
// Tests that compare whole slot arrays therefore pass a capacity that holds the list.
java_util_Vector* vectorOf(int32_t capacity, std::initializer_list<int32_t> values) {
    auto* vector = newObject<java_util_Vector>();
    java_util_Vector::_init_(vector, capacity);
    for (int32_t value : values) {
        java_util_Vector::addElement(vector, integer(value));
    }
    return vector;
}

// Every slot of the element array, null slots included, so that freed slots show.
std::vector<int32_t> slotsOf(java_util_Vector* vector) {
    std::vector<int32_t> slots;
    // Bounded by the array's length and not by elementCount, so the result also shows the
    // capacity: three elements in a vector of ten give ten entries.
    for (int32_t i = 0; i < vector->elementData->length; ++i) {
        slots.push_back(valueOf((*vector->elementData)[i]));
    }
    return slots;
}

// Cuts the slots down to the elements in use. This relies on elementCount being no larger than the
// array; otherwise resize would add zeros, which look like real elements.
std::vector<int32_t> contentsOf(java_util_Vector* vector) {
    std::vector<int32_t> slots = slotsOf(vector);
    slots.resize(static_cast<std::size_t>(vector->elementCount));
    return slots;
}

// A null slot, short enough for the tables.
constexpr int32_t N = kNullSlot;

// ---------------------------------------------------------------------------------------------
// Vector and Stack
// ---------------------------------------------------------------------------------------------

TEST_F(JavaUtilTest, VectorGrowsByItsIncrementOrByDoublingOrStraightToTheNeed) {
    struct Case {
        int32_t initialCapacity;
        int32_t capacityIncrement;
        int32_t adds;
        int32_t capacity;
    };
    // A positive increment is added, while zero or a negative one doubles: with 10 slots the
    // eleventh add gives 13 for increment 3 but 20 for 0 and for -2. Doubling 0 still gives 0, so
    // the first add takes the needed size 1, and the next steps are 2, 4 and 8.
    const Case cases[] = {
        {10, 0, 10, 10}, {10, 0, 11, 20}, {10, 0, 21, 40}, {10, 3, 11, 13}, {10, -2, 11, 20},
        {0, 0, 1, 1},    {0, 0, 2, 2},    {0, 0, 3, 4},    {0, 0, 5, 8},
    };
    for (const Case& c : cases) {
        auto* vector = newObject<java_util_Vector>();
        java_util_Vector::_init_(vector, c.initialCapacity, c.capacityIncrement);
        // The values are the indexes themselves, so finding adds - 1 at the last index also shows
        // that growth did not shift the elements.
        for (int32_t i = 0; i < c.adds; ++i) {
            java_util_Vector::addElement(vector, integer(i));
        }
        EXPECT_EQ(java_util_Vector::capacity(vector), c.capacity) << c.initialCapacity << "/" << c.capacityIncrement << " + " << c.adds;
        EXPECT_EQ(valueOf(java_util_Vector::elementAt(vector, c.adds - 1)), c.adds - 1);
    }
    java_util_Vector* fresh = java_util_Vector::make();
    EXPECT_EQ(java_util_Vector::capacity(fresh), 10);
    // Doubling 10 gives 20, which is still short of 25, so the capacity becomes exactly the size
    // asked for. The request for 5 that follows must leave it alone: ensureCapacity does not
    // shrink.
    java_util_Vector::ensureCapacity(fresh, 25);
    EXPECT_EQ(java_util_Vector::capacity(fresh), 25);
    java_util_Vector::ensureCapacity(fresh, 5);
    EXPECT_EQ(java_util_Vector::capacity(fresh), 25);
    EXPECT_EQ(takePending(), "");
}

TEST_F(JavaUtilTest, VectorSetSizeAndTrimToSize) {
    java_util_Vector* vector = vectorOf(10, {1, 2, 3, 4, 5});
    // Shrinking keeps the capacity of 10 but nulls slots 2 to 4. Dropped elements left in the
    // array would still be referenced by it, and would reappear when the size grows again.
    java_util_Vector::setSize(vector, 2);
    EXPECT_EQ(slotsOf(vector), (std::vector<int32_t>{1, 2, N, N, N, N, N, N, N, N}));
    EXPECT_EQ(vector->elementCount, 2);
    // Growing the size past the capacity enlarges the array, here from 10 to 20, and the new
    // elements are null. lastElement therefore answers null for a vector of size 20.
    java_util_Vector::setSize(vector, 20);
    EXPECT_EQ(java_util_Vector::capacity(vector), 20);
    EXPECT_EQ(vector->elementCount, 20);
    EXPECT_EQ(valueOf(java_util_Vector::lastElement(vector)), N);

    java_util_Vector* trimmed = vectorOf(10, {7, 8, 9});
    java_util_Vector::trimToSize(trimmed);
    EXPECT_EQ(slotsOf(trimmed), (std::vector<int32_t>{7, 8, 9}));
    // Trimming an empty vector leaves an array of length 0. The add after it is the edge case:
    // doubling 0 does not help, so the capacity must come from the need, 1.
    java_util_Vector* empty = vectorOf(4, {});
    java_util_Vector::trimToSize(empty);
    EXPECT_EQ(java_util_Vector::capacity(empty), 0);
    java_util_Vector::addElement(empty, integer(1));
    EXPECT_EQ(java_util_Vector::capacity(empty), 1);
    EXPECT_EQ(takePending(), "");
}

TEST_F(JavaUtilTest, VectorOutOfRangeOperationsRaiseAndChangeNothing) {
    struct Case {
        const char* operation;
        // A plain function pointer is enough because the lambdas capture nothing; the vector
        // arrives as the argument. Some lambdas also check the value returned along with the
        // exception.
        void (*run)(java_util_Vector* vector);
        const char* raised;
    };
    // With three elements, index 3 is the first one out of range, except for insertion, where 3
    // means append and 4 is the first error. lastIndexOf differs from the rest: it raises the more
    // general IndexOutOfBounds class, with the bare number as message, and returns 0. For copyInto
    // the reported index is the length of the target, the first slot it lacks.
    const Case cases[] = {
        {"elementAt(size)", [](java_util_Vector* v) { EXPECT_EQ(java_util_Vector::elementAt(v, 3), nullptr); },
         "java_lang_ArrayIndexOutOfBoundsException: index 3"},
        {"elementAt(-1)", [](java_util_Vector* v) { EXPECT_EQ(java_util_Vector::elementAt(v, -1), nullptr); },
         "java_lang_ArrayIndexOutOfBoundsException: index -1"},
        {"setElementAt(size)", [](java_util_Vector* v) { java_util_Vector::setElementAt(v, integer(9), 3); },
         "java_lang_ArrayIndexOutOfBoundsException: index 3"},
        {"set(-1)", [](java_util_Vector* v) { java_util_Vector::set(v, -1, integer(9)); },
         "java_lang_ArrayIndexOutOfBoundsException: index -1"},
        {"removeElementAt(size)", [](java_util_Vector* v) { java_util_Vector::removeElementAt(v, 3); },
         "java_lang_ArrayIndexOutOfBoundsException: index 3"},
        {"removeElementAt(-1)", [](java_util_Vector* v) { java_util_Vector::removeElementAt(v, -1); },
         "java_lang_ArrayIndexOutOfBoundsException: index -1"},
        {"insertElementAt(size + 1)", [](java_util_Vector* v) { java_util_Vector::insertElementAt(v, integer(9), 4); },
         "java_lang_ArrayIndexOutOfBoundsException: index 4"},
        {"insertElementAt(-1)", [](java_util_Vector* v) { java_util_Vector::insertElementAt(v, integer(9), -1); },
         "java_lang_ArrayIndexOutOfBoundsException: index -1"},
        {"setSize(-1)", [](java_util_Vector* v) { java_util_Vector::setSize(v, -1); },
         "java_lang_ArrayIndexOutOfBoundsException: index -1"},
        {"indexOf(x, -1)", [](java_util_Vector* v) { java_util_Vector::indexOf(v, integer(1), -1); },
         "java_lang_ArrayIndexOutOfBoundsException: index -1"},
        {"lastIndexOf(x, size)", [](java_util_Vector* v) { EXPECT_EQ(java_util_Vector::lastIndexOf(v, integer(1), 3), 0); },
         "java_lang_IndexOutOfBoundsException: 3"},
        {"copyInto(shorter)", [](java_util_Vector* v) { java_util_Vector::copyInto(v, newObjectArray(0, 2)); },
         "java_lang_ArrayIndexOutOfBoundsException: index 2"},
        {"copyInto(null)", [](java_util_Vector* v) { java_util_Vector::copyInto(v, nullptr); },
         "java_lang_NullPointerException: "},
    };
    for (const Case& c : cases) {
        // A fresh vector for each case, so that damage done by one operation cannot hide or cause
        // a failure in the next. The comparison over ten slots also catches a capacity change or a
        // stray write behind the last element.
        java_util_Vector* vector = vectorOf(10, {1, 2, 3});
        c.run(vector);
        EXPECT_EQ(takePending(), c.raised) << c.operation;
        EXPECT_EQ(slotsOf(vector), (std::vector<int32_t>{1, 2, 3, N, N, N, N, N, N, N})) << c.operation;
        EXPECT_EQ(vector->elementCount, 3) << c.operation;
    }
    // On an empty vector removal by index raises, but firstElement and lastElement just answer
    // null. Callers cannot tell that null from a stored null element.
    java_util_Vector* empty = vectorOf(10, {});
    java_util_Vector::removeElementAt(empty, 0);
    EXPECT_EQ(takePending(), "java_lang_ArrayIndexOutOfBoundsException: index 0");
    EXPECT_EQ(java_util_Vector::firstElement(empty), nullptr);
    EXPECT_EQ(java_util_Vector::lastElement(empty), nullptr);
    EXPECT_EQ(takePending(), "");

    // A negative capacity is refused with the text "capacity", constant 142 of the pool.
    auto* negative = newObject<java_util_Vector>();
    java_util_Vector::_init_(negative, -1);
    EXPECT_EQ(takePending(), "java_lang_IllegalArgumentException: capacity");
}

// Covers shifting on insert and remove, then searches in both directions over duplicates and a
// null element. Some calls go through the virtual table to show that its entries lead to the same
// behaviour.
TEST_F(JavaUtilTest, VectorInsertRemoveAndSearch) {
    java_util_Vector* vector = vectorOf(4, {1, 2, 3});
    java_util_Vector::insertElementAt(vector, integer(4), 3);  // at size(): appends
    java_util_Vector::insertElementAt(vector, integer(0), 0);  // a full vector grows first
    EXPECT_EQ(slotsOf(vector), (std::vector<int32_t>{0, 1, 2, 3, 4, N, N, N}));
    // Index 4 is the last element, so nothing has to move; index 1 closes a gap by moving 2 and 3
    // down. In both cases the slot that falls free at the end must become null.
    java_util_Vector::removeElementAt(vector, 4);
    java_util_Vector::removeElementAt(vector, 1);
    EXPECT_EQ(slotsOf(vector), (std::vector<int32_t>{0, 2, 3, N, N, N, N, N}));
    EXPECT_TRUE(java_util_Vector::removeElement(vector, integer(0)));
    EXPECT_FALSE(java_util_Vector::remove(vector, integer(0)));
    EXPECT_EQ(contentsOf(vector), (std::vector<int32_t>{2, 3}));

    // With the two additions below, the contents are 5, 6, 5, null, 6 at indexes 0 to 4, which is
    // what the table of cases refers to.
    java_util_Vector* search = vectorOf(10, {5, 6, 5});
    java_util_Vector::addElement(search, nullptr);
    java_util_Vector::add(search, integer(6));
    struct Case {
        int32_t value;  // kNullSlot searches for null
        // Start index for both directions and itself included: indexOf goes up from here,
        // lastIndexOf goes down. For value 5 from 1 the answers are thus 2 and 0.
        int32_t from;
        int32_t indexOf;
        int32_t lastIndexOf;
    };
    const Case cases[] = {
        {5, 0, 0, 0}, {5, 1, 2, 0}, {5, 4, -1, 2}, {6, 0, 1, -1}, {6, 2, 4, 1},
        {N, 0, 3, -1}, {N, 3, 3, 3}, {7, 0, -1, -1}, {5, 9, -1, -1},
    };
    for (const Case& c : cases) {
        Object* elem = c.value == N ? nullptr : integer(c.value);
        EXPECT_EQ(java_util_Vector::indexOf(search, elem, c.from), c.indexOf) << c.value << " from " << c.from;
        // The case that starts at 9 is for indexOf alone, which answers -1 when it starts past the
        // end. lastIndexOf raises for such a start, and that would spoil the final check for a
        // pending exception.
        if (c.from < search->elementCount) {
            EXPECT_EQ(java_util_Vector::lastIndexOf(search, elem, c.from), c.lastIndexOf) << c.value << " from " << c.from;
        }
    }
    EXPECT_EQ(java_util_Vector::lastIndexOf(search, integer(6)), 4);
    // A start of -1 is accepted here and finds nothing, whereas indexOf raises for -1.
    EXPECT_EQ(java_util_Vector::lastIndexOf(search, integer(5), -1), -1);
    EXPECT_TRUE(java_util_Vector::contains(search, nullptr));
    EXPECT_TRUE(java_util_Vector::virtualTableOf(search)->contains(search, integer(6)));
    EXPECT_EQ(java_util_Vector::virtualTableOf(search)->size(search), 5);
    // Emptying keeps the capacity of 10 and nulls the slots, as the comparison of the whole array
    // shows.
    java_util_Vector::virtualTableOf(search)->removeAllElements(search);
    EXPECT_TRUE(java_util_Vector::isEmpty(search));
    EXPECT_EQ(slotsOf(search), (std::vector<int32_t>(10, N)));
    EXPECT_EQ(takePending(), "");
}

TEST_F(JavaUtilTest, VectorCopies) {
    java_util_Vector* source = vectorOf(10, {1, 2, 3});
    // One slot longer than the source, to show that copyInto accepts a larger target and leaves
    // the surplus slot as it was.
    ObjectArray* target = newObjectArray(0, 4);
    java_util_Vector::copyInto(source, target);
    EXPECT_EQ(valueOf((*target)[0]), 1);
    EXPECT_EQ(valueOf((*target)[2]), 3);
    EXPECT_EQ(valueOf((*target)[3]), N);

    // The length is checked before anything is copied: both slots are still null after the
    // exception, although two of the three elements would have fitted.
    ObjectArray* shorter = newObjectArray(0, 2);
    java_util_Vector::copyInto(source, shorter);
    EXPECT_EQ(takePending(), "java_lang_ArrayIndexOutOfBoundsException: index 2");
    EXPECT_EQ((*shorter)[0], nullptr);
    EXPECT_EQ((*shorter)[1], nullptr);

    // Copying makes a new array of exactly the three elements, without the spare capacity of the
    // source. The elements themselves are shared, which the pointer comparison checks.
    auto* copy = newObject<java_util_Vector>();
    java_util_Vector::_init_(copy, source);
    EXPECT_EQ(slotsOf(copy), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ((*copy->elementData)[1], (*source->elementData)[1]);

    auto* fromNothing = newObject<java_util_Vector>();
    // The cast gives the null a vector pointer type, so that the copying _init_ is chosen.
    java_util_Vector::_init_(fromNothing, static_cast<java_util_Vector*>(nullptr));
    EXPECT_EQ(takePending(), "java_lang_NullPointerException: ");
}

// search counts from the top starting at 1, so with b above a it gives 1 for b and 2 for a, and -1
// for a value that is not there.
TEST_F(JavaUtilTest, StackPushPeekSearchPop) {
    auto* stack = newObject<java_util_Stack>();
    java_util_Stack::_init_(stack);
    EXPECT_EQ(stack->m_classId, ClassId::java_util_Stack);
    EXPECT_EQ(java_util_Stack::capacity(stack), 10);
    Object* a = integer(1);
    Object* b = integer(2);
    EXPECT_EQ(java_util_Stack::push(stack, a), a);
    java_util_Stack::push(stack, b);
    EXPECT_EQ(java_util_Stack::peek(stack), b);
    EXPECT_EQ(java_util_Stack::search(stack, a), 2);
    EXPECT_EQ(java_util_Stack::search(stack, b), 1);
    EXPECT_EQ(java_util_Stack::search(stack, integer(3)), -1);
    EXPECT_EQ(java_util_Stack::pop(stack), b);
    EXPECT_FALSE(java_util_Stack::empty(stack));
    EXPECT_EQ(java_util_Stack::pop(stack), a);
    EXPECT_TRUE(java_util_Stack::empty(stack));
    EXPECT_EQ(takePending(), "");

    // The exception of peek is taken before pop is tried. On an empty stack pop looks at the top
    // and then removes index size - 1, which is -1; the text checked for pop thus comes from the
    // removal.
    EXPECT_EQ(java_util_Stack::peek(stack), nullptr);
    EXPECT_EQ(takePending(), "java_util_EmptyStackException: ");
    // The removal's exception replaces the peek's.
    EXPECT_EQ(java_util_Stack::pop(stack), nullptr);
    EXPECT_EQ(takePending(), "java_lang_ArrayIndexOutOfBoundsException: index -1");
}

// ---------------------------------------------------------------------------------------------
// Hashtable
// ---------------------------------------------------------------------------------------------

std::vector<int32_t> enumerate(java_util_Hashtable_HashtableEnumerator* enumerator) {
    // Enumeration methods take the interface pointer and not the object, so the enumerator has to
    // be asked for it first. The loop uses the enumerator up; a second pass over the table needs a
    // new one.
    const void** enumeration = callQueryInterface(enumerator, ClassId::java_util_Enumeration);
    std::vector<int32_t> values;
    while (java_util_Enumeration::hasMoreElements(enumeration)) {
        values.push_back(valueOf(java_util_Enumeration::nextElement(enumeration)));
    }
    return values;
}

std::vector<int32_t> keysOf(java_util_Hashtable* table) { return enumerate(java_util_Hashtable::keys(table)); }

// Pins the enumeration order, which follows from three things: buckets are visited from the
// highest down, a new entry goes to the head of its chain, and a rehash walks the old buckets
// downward while again inserting at the head.
TEST_F(JavaUtilTest, HashtableEnumeratesBucketsDownwardAndRehashReversesChains) {
    java_util_Hashtable* table = java_util_Hashtable::make(11);
    // Three quarters of the capacity, rounded down: 11 * 0.75 = 8.25 gives 8.
    EXPECT_EQ(table->threshold, 8);
    // Buckets of 11: 1, 254 and 12 share bucket 1, 5 and 16 share bucket 5.
    for (int32_t key : {1, 254, 12, 2, 5, 16, 7, 30}) {
        // put returns the value it replaces, so null here confirms that the key was new.
        EXPECT_EQ(java_util_Hashtable::put(table, integer(key), integer(key * 10)), nullptr);
    }
    // The buckets in use are 8, 7, 5, 2 and 1. Bucket 5 gives 16 before 5, and bucket 1 gives 12,
    // 254, 1: the reverse of the order in which they were put.
    EXPECT_EQ(keysOf(table), (std::vector<int32_t>{30, 7, 16, 5, 2, 12, 254, 1}));
    EXPECT_EQ(enumerate(java_util_Hashtable::elements(table)), (std::vector<int32_t>{300, 70, 160, 50, 20, 120, 2540, 10}));

    // Replacing at the threshold never rehashes.
    EXPECT_EQ(valueOf(java_util_Hashtable::put(table, integer(254), integer(-254))), 2540);
    EXPECT_EQ(table->count, 8);
    EXPECT_EQ(table->table->length, 11);

    // The ninth key rehashes to 23 first: 254 and 1 stay together, reversed.
    java_util_Hashtable::put(table, integer(40), integer(400));
    // The new length is twice the old plus one, 2 * 11 + 1 = 23, and the threshold is 17.25
    // rounded down. Among 23 buckets 30 and 7 now meet in bucket 7; 30 is moved first because its
    // old bucket 8 is higher, so 7 ends up in front of it.
    EXPECT_EQ(table->table->length, 23);
    EXPECT_EQ(table->threshold, 17);
    EXPECT_EQ(keysOf(table), (std::vector<int32_t>{40, 16, 12, 7, 30, 5, 2, 1, 254}));
    EXPECT_EQ(java_util_Hashtable::size(table), 9);

    java_util_Hashtable* small = java_util_Hashtable::make(11);
    for (int32_t key : {1, 12, 2}) {
        java_util_Hashtable::put(small, integer(key), integer(key));
    }
    EXPECT_EQ(keysOf(small), (std::vector<int32_t>{2, 12, 1}));
    EXPECT_EQ(takePending(), "");
}

TEST_F(JavaUtilTest, HashtableCapacityZeroRehashesOnTheFirstPut) {
    // A capacity of 0 still gets one bucket, since an index modulo 0 would be undefined. The
    // threshold of 0 means that the first put already finds the table full and grows it to 2 * 1 +
    // 1 = 3, with threshold 2. Key 4 then lands in bucket 4 mod 3 = 1.
    java_util_Hashtable* table = java_util_Hashtable::make(0);
    EXPECT_EQ(table->table->length, 1);
    EXPECT_EQ(table->threshold, 0);
    java_util_Hashtable::put(table, integer(4), integer(1));
    EXPECT_EQ(table->table->length, 3);
    EXPECT_EQ(table->threshold, 2);
    EXPECT_EQ(valueOf((*table->table)[1] != nullptr ? static_cast<java_util_HashtableEntry*>((*table->table)[1])->key : nullptr), 4);

    auto* defaults = newObject<java_util_Hashtable>();
    java_util_Hashtable::_init_(defaults);
    EXPECT_EQ(defaults->table->length, 11);
    EXPECT_EQ(defaults->threshold, 8);
}

TEST_F(JavaUtilTest, HashtableBucketsOfStringAndNegativeKeys) {
    // String hash codes run over the terminating zero: "a" is 3007, not 97.
    struct Case {
        const char* key;
        int32_t bucket;
    };
    // For "a" the hash is 97 * 31 + 0 = 3007, and 3007 mod 11 = 4; without the final zero it would
    // be bucket 9. Six keys stay below the threshold of 8, so the table keeps its 11 buckets and
    // the numbers hold.
    const Case cases[] = {
        {"a", 4}, {"b", 2}, {"c", 0}, {"key", 10}, {"microedition.platform", 5}, {"microedition.locale", 2},
    };
    java_util_Hashtable* table = java_util_Hashtable::make(11);
    for (const Case& c : cases) {
        java_util_Hashtable::put(table, String::fromCString(c.key), String::fromCString(c.key));
    }
    for (const Case& c : cases) {
        bool found = false;
        // The chain has to be walked because two keys of the table, "b" and "microedition.locale",
        // share bucket 2.
        for (auto* e = static_cast<java_util_HashtableEntry*>((*table->table)[c.bucket]); e != nullptr; e = e->next) {
            found = found || toUtf8(static_cast<String*>(e->key)) == c.key;
        }
        EXPECT_TRUE(found) << c.key;
        // Found by an equal string, not only by the same object.
        Object* value = java_util_Hashtable::get(table, String::fromCString(c.key));
        ASSERT_NE(value, nullptr) << c.key;
        EXPECT_EQ(toUtf8(static_cast<String*>(value)), c.key);
        EXPECT_TRUE(java_util_Hashtable::containsKey(table, String::fromCString(c.key)));
    }
    EXPECT_FALSE(java_util_Hashtable::containsKey(table, String::fromCString("d")));
    EXPECT_EQ(java_util_Hashtable::get(table, String::fromCString("microedition")), nullptr);

    // The sign bit is masked off before the remainder is taken, as C++ would otherwise give a
    // negative index. For -5 that is 2147483643 mod 11 = 8.
    java_util_Hashtable* numbers = java_util_Hashtable::make(11);
    java_util_Hashtable::put(numbers, integer(-5), integer(1));
    ASSERT_NE((*numbers->table)[8], nullptr);  // (-5 & 0x7FFFFFFF) mod 11
    EXPECT_EQ(valueOf(java_util_Hashtable::get(numbers, integer(-5))), 1);
    EXPECT_EQ(takePending(), "");
}

TEST_F(JavaUtilTest, HashtableRemoveContainsClearAndToString) {
    java_util_Hashtable* table = java_util_Hashtable::make(11);
    EXPECT_EQ(toUtf8(callToString(table)), "{}");
    // 1, 12 and 23 all fall into bucket 1 and form the chain 23, 12, 1. Removing 12 and then 23
    // exercises both ways of unlinking: from a predecessor and from the bucket itself.
    for (int32_t key : {1, 12, 23, 2}) {
        java_util_Hashtable::put(table, integer(key), integer(key * 10));
    }
    EXPECT_EQ(toUtf8(callToString(table)), "{2=20, 23=230, 12=120, 1=10}");
    EXPECT_EQ(valueOf(java_util_Hashtable::remove(table, integer(12))), 120);  // the middle of a chain
    EXPECT_EQ(java_util_Hashtable::remove(table, integer(12)), nullptr);
    EXPECT_EQ(keysOf(table), (std::vector<int32_t>{2, 23, 1}));
    EXPECT_EQ(valueOf(java_util_Hashtable::remove(table, integer(23))), 230);  // the head of a chain
    EXPECT_EQ(keysOf(table), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(java_util_Hashtable::virtualTableOf(table)->size(table), 2);
    // contains looks at values, not keys: 10 is the value stored under 1, and 1 itself is only a
    // key.
    EXPECT_TRUE(java_util_Hashtable::virtualTableOf(table)->contains(table, integer(10)));
    EXPECT_FALSE(java_util_Hashtable::contains(table, integer(1)));
    java_util_Hashtable::virtualTableOf(table)->clear(table);
    EXPECT_TRUE(java_util_Hashtable::virtualTableOf(table)->isEmpty(table));
    EXPECT_EQ(keysOf(table), (std::vector<int32_t>{}));
    EXPECT_EQ(takePending(), "");
}

TEST_F(JavaUtilTest, HashtableRaisesForNullsNegativeCapacityAndExhaustion) {
    struct Case {
        const char* operation;
        void (*run)(java_util_Hashtable* table);
        const char* raised;
    };
    // Null is refused both as key and as value, so a null from get can only mean that the key is
    // absent. The enumeration case reads the single key 3 first and then steps past it, which
    // gives null and the pool's text "none".
    const Case cases[] = {
        {"put(key, null)", [](java_util_Hashtable* t) { EXPECT_EQ(java_util_Hashtable::put(t, integer(1), nullptr), nullptr); },
         "java_lang_NullPointerException: "},
        {"put(null, value)", [](java_util_Hashtable* t) { java_util_Hashtable::put(t, nullptr, integer(1)); },
         "java_lang_NullPointerException: "},
        {"get(null)", [](java_util_Hashtable* t) { java_util_Hashtable::get(t, nullptr); }, "java_lang_NullPointerException: "},
        {"containsKey(null)", [](java_util_Hashtable* t) { java_util_Hashtable::containsKey(t, nullptr); },
         "java_lang_NullPointerException: "},
        {"remove(null)", [](java_util_Hashtable* t) { java_util_Hashtable::remove(t, nullptr); },
         "java_lang_NullPointerException: "},
        {"contains(null)", [](java_util_Hashtable* t) { java_util_Hashtable::contains(t, nullptr); },
         "java_lang_NullPointerException: "},
        {"nextElement past the end",
         [](java_util_Hashtable* t) {
             const void** keys = callQueryInterface(java_util_Hashtable::keys(t), ClassId::java_util_Enumeration);
             EXPECT_EQ(valueOf(java_util_Enumeration::nextElement(keys)), 3);
             EXPECT_FALSE(java_util_Enumeration::hasMoreElements(keys));
             EXPECT_EQ(java_util_Enumeration::nextElement(keys), nullptr);
         },
         "java_util_NoSuchElementException: none"},
        {"new Hashtable(-1)", [](java_util_Hashtable*) { java_util_Hashtable::make(-1); }, "java_lang_IllegalArgumentException: "},
    };
    for (const Case& c : cases) {
        // A new table for each case, holding just the key 3. Enumerating it afterwards shows that
        // a refused put left no entry behind.
        java_util_Hashtable* table = java_util_Hashtable::make(5);
        java_util_Hashtable::put(table, integer(3), integer(30));
        c.run(table);
        EXPECT_EQ(takePending(), c.raised) << c.operation;
        EXPECT_EQ(keysOf(table), (std::vector<int32_t>{3})) << c.operation;
    }
}

TEST_F(JavaUtilTest, EnumeratorAnswersOnlyTheEnumerationInterface) {
    java_util_Hashtable* table = java_util_Hashtable::make(3);
    java_util_Hashtable_HashtableEnumerator* keys = java_util_Hashtable::keys(table);
    // The interface pointer is the address of a field inside the enumerator, so it points into the
    // object and not to its start. It must not be cast back to an Object pointer.
    EXPECT_EQ(callQueryInterface(keys, ClassId::java_util_Enumeration), &keys->m_enumerationInterface);
    EXPECT_EQ(callQueryInterface(keys, ClassId::java_lang_Runnable), nullptr);
    EXPECT_TRUE(instanceOf(keys, ClassId::java_util_Enumeration));
    EXPECT_EQ(keys->hashtable, table);

    Object* made = NewInstanceFactory(ClassId::java_util_Hashtable_HashtableEnumerator);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(instanceOf(made, ClassId::java_util_Enumeration));
    struct Made {
        int32_t classId;
        const ObjectVirtualTable* table;
    };
    // Entries and Random have no virtual table of their own and share the one of Object, while
    // Vector and Hashtable bring theirs.
    const Made classes[] = {
        {ClassId::java_util_Vector, &java_util_Vector::virtualTable},
        {ClassId::java_util_Hashtable, &java_util_Hashtable::virtualTable},
        {ClassId::java_util_HashtableEntry, &Object::virtualTable},
        {ClassId::java_util_Random, &Object::virtualTable},
    };
    for (const Made& m : classes) {
        Object* object = NewInstanceFactory(m.classId);
        ASSERT_NE(object, nullptr) << m.classId;
        EXPECT_EQ(object->m_classId, m.classId);
        EXPECT_EQ(object->m_vtable, m.table) << m.classId;
    }
    // The factory does not know Stack and answers null, so a Stack has to be made with newObject
    // and _init_, as in the stack test.
    EXPECT_EQ(NewInstanceFactory(ClassId::java_util_Stack), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Random
// ---------------------------------------------------------------------------------------------

java_util_Random* randomWithSeed(int64_t seed) {
    // Returns a new generator on each call, so two calls with the same seed give independent
    // objects at the same starting state.
    auto* random = newObject<java_util_Random>();
    java_util_Random::_init_(random, seed);
    return random;
}

TEST_F(JavaUtilTest, RandomGivesThePublishedSequence) {
    java_util_Random* random = randomWithSeed(0);
    // The seed is combined with this constant by exclusive or, so seed 0 leaves the constant
    // itself as the state.
    EXPECT_EQ(random->seed, 0x5DEECE66DLL);
    EXPECT_EQ(java_util_Random::next(random, 32), -1155484576);
    EXPECT_EQ(java_util_Random::next(random, 32), -723955400);
    EXPECT_EQ(java_util_Random::next(random, 32), 1033096058);

    EXPECT_EQ(java_util_Random::nextInt(randomWithSeed(0)), -1155484576);
    // The state has 48 bits, so bit 48 of a seed is masked away and the sequence equals that of
    // seed 0.
    EXPECT_EQ(java_util_Random::nextInt(randomWithSeed(int64_t{1} << 48)), -1155484576);
    // Made of two 32-bit draws: the first times 2^32 plus the second as a signed number. The
    // negative second draw, -723955400, therefore lowers the result instead of just filling the
    // low half.
    EXPECT_EQ(java_util_Random::nextLong(randomWithSeed(0)), -4962768465676381896LL);
    EXPECT_FLOAT_EQ(java_util_Random::nextFloat(randomWithSeed(0)), 0.73096776f);

    // A state whose next step is all ones gives the largest float, still below 1.
    java_util_Random* top = randomWithSeed(0);
    // Written straight into the state, past the exclusive or that _init_ applies. All ones in 24
    // bits give 16777215 over 2^24, which a float holds exactly, so the comparison can be exact.
    top->seed = 0x817BB27B1744LL;
    EXPECT_EQ(java_util_Random::nextFloat(top), 16777215.0f / 16777216.0f);

    m_clock.advance(1234);
    // Without a seed the generator starts from the clock. The expected state uses 1234 alone, so
    // it holds only while the test clock starts at zero.
    auto* timed = newObject<java_util_Random>();
    java_util_Random::_init_(timed);
    EXPECT_EQ(timed->seed, (1234 ^ 0x5DEECE66DLL));
    EXPECT_EQ(takePending(), "");
}

TEST_F(JavaUtilTest, RandomBoundedDrawsRejectTheLastIncompleteBlock) {
    struct Case {
        int64_t seed;
        int32_t bound;
        int32_t value;
        // How many times the generator must step, rejected draws included.
        int32_t draws;
    };
    // From seed 0 the first 31-bit draw is 1569741360. Bound 1000 takes the remainder, 360; bound
    // 16 is a power of two and takes the top bits, 1569741360 / 2^27 = 11. For 1073741825 that
    // draw and the next, 1785505948, lie in the incomplete block and are rejected; the third,
    // 516548029, is the result.
    const Case cases[] = {
        {0, 1, 0, 1},          {0, 10, 0, 1},          {42, 10, 0, 1},         {12345, 10, 1, 1},
        {0, 16, 11, 1},        {12345, 16, 5, 1},      {0, 1000, 360, 1},      {42, 6, 2, 1},
        // 2^30 + 1 leaves almost half of the draws in an incomplete block.
        {0, 1073741825, 516548029, 3}, {4, 1073741825, 467700105, 6}, {12345, 1073741825, 776966251, 1},
    };
    for (const Case& c : cases) {
        java_util_Random* random = randomWithSeed(c.seed);
        // The twin counts the draws: stepped by the expected number, it must reach the same state
        // as the generator under test. A missing or extra rejection shows here even if the value
        // happened to match.
        java_util_Random* twin = randomWithSeed(c.seed);
        EXPECT_EQ(java_util_Random::nextInt(random, c.bound), c.value) << c.seed << " " << c.bound;
        for (int32_t i = 0; i < c.draws; ++i) {
            java_util_Random::next(twin, 31);
        }
        EXPECT_EQ(random->seed, twin->seed) << c.seed << " " << c.bound;
    }
    // A bound that is not positive is refused before any draw, so the state is still that of a
    // fresh seed 0.
    for (int32_t bound : {0, -5, INT32_MIN}) {
        java_util_Random* random = randomWithSeed(0);
        EXPECT_EQ(java_util_Random::nextInt(random, bound), 0);
        EXPECT_EQ(takePending(), "java_lang_IllegalArgumentException: bound") << bound;
        EXPECT_EQ(random->seed, 0x5DEECE66DLL);
    }
}

// ---------------------------------------------------------------------------------------------
// Collections across collections
// ---------------------------------------------------------------------------------------------

constexpr int32_t kElementCount = 150;

// The number makes the texts distinct, so a block that ends up with another string's contents
// fails the comparison. The test calls this again for the expected text instead of keeping the
// strings, which would hold them alive.
std::string keyText(int32_t i) { return "a key long enough for heap one " + std::to_string(i); }

// Built in a frame that is gone by the time the collector runs, so that only the collections
// themselves hold their elements.
__attribute__((noinline)) void fillCollections(java_util_Vector* vector, java_util_Hashtable* table) {
    // The large array puts distance between the caller's frame and the frames of the calls made in
    // the loop, so that leftover pointers lie away from the test's own stack. It is volatile, and
    // touched at both ends, so that the compiler keeps it.
    volatile char padding[8 * 1024];
    padding[0] = 0;
    for (int32_t i = 0; i < kElementCount; ++i) {
        // The vector's element and the table's key are separate strings with equal text, so the
        // later lookup with the element has to succeed by equality.
        java_util_Vector::addElement(vector, String::fromCString(keyText(i).c_str()));
        java_util_Hashtable::put(table, String::fromCString(keyText(i).c_str()), integer(i));
        newIntArray(16);  // garbage between the blocks that stay
    }
    padding[sizeof padding - 1] = padding[0];
}

TEST_F(JavaUtilTest, CollectionsKeepTheirElementsWhenHeapOneMoves) {
    // The volatile pointers are kept in memory, so the test's frame still holds both collections
    // while the collector runs. They are the roots through which the elements must be found.
    java_util_Vector* volatile vector = vectorOf(0, {});
    java_util_Hashtable* volatile table = java_util_Hashtable::make(0);
    fillCollections(vector, table);
    // The order matters: the first collection drops the garbage between the surviving blocks, the
    // move then changes the addresses, and the second collection has to follow the references at
    // their new places.
    getObjectManager()->gc(0);
    m_application.m_bufferHeap->moveAllBlocks();
    getObjectManager()->gc(0);
    EXPECT_TRUE(m_application.m_bufferHeap->checkConsistency());

    ASSERT_EQ(java_util_Vector::size(vector), kElementCount);
    ASSERT_EQ(java_util_Hashtable::size(table), kElementCount);
    for (int32_t i = 0; i < kElementCount; ++i) {
        Object* element = java_util_Vector::elementAt(vector, i);
        // Asserted before the text is read, so that the test stops instead of reading through an
        // element the object manager no longer knows.
        ASSERT_EQ(getObjectManager()->contains(element), 1) << i;
        EXPECT_EQ(toUtf8(static_cast<String*>(element)), keyText(i));
        EXPECT_EQ(valueOf(java_util_Hashtable::get(table, element)), i);
    }
    // Walks all chains once more and counts, which would reveal an entry lost or met twice,
    // something the lookups by key cannot fully show.
    EXPECT_EQ(enumerate(java_util_Hashtable::elements(table)).size(), static_cast<std::size_t>(kElementCount));
    EXPECT_EQ(takePending(), "");
}

}  // namespace
