// Type tests, Class records, the base slots and the instance factory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "tests/support/runtime_host.h"

namespace {

// Exercises the runtime's object model from the outside: objects are made with a chosen class id
// and slot table, then the type test, the class records and the base slots are asked about them.
// The id and the table are given separately, so a test can pair any registered id with the plain
// Object slots. RunnableObject fills its table with the Object functions except for the interface
// query, which is what ties its objects to Runnable.
std::string text(String* string) {
    std::string out;
    for (int32_t i = 0; i < string->length(); ++i) {
        // The cast keeps only the low byte of a unit, which is enough for the ASCII names and hex
        // digits compared here.
        out += static_cast<char>(string->m_chars[i]);
    }
    return out;
}

// A class with one interface, laid out as the runnable canvas is: the interface pointer first.
struct RunnableObject : Object {
    // Only the address of this field is handed out, so the tests leave its value unset.
    const void* m_runnable;

    // Returns where the interface pointer sits inside the object, or null for every other id. The
    // downcast is unchecked, so the table may only be given to objects allocated with room for
    // m_runnable.
    static const void** queryInterface(Object* self, int32_t classId) {
        return classId == ClassId::java_lang_Runnable ? &static_cast<RunnableObject*>(self)->m_runnable : nullptr;
    }
    static const ObjectVirtualTable virtualTable;
};
// The entries are matched to the slots by position, so their order must follow ObjectVirtualTable.
const ObjectVirtualTable RunnableObject::virtualTable = {Object::destroy, Object::equals,   Object::clone,
                                                         Object::toString, Object::hashCode, RunnableObject::queryInterface};

using ObjectModelTest = RuntimeTest;

TEST_F(ObjectModelTest, InstanceOfFollowsSuperclassesAndInterfaces) {
    // The full RunnableObject size matters: with sizeof(Object), the address returned by
    // queryInterface would lie outside the allocation.
    Object* game = newObjectOfClass(sizeof(RunnableObject), &RunnableObject::virtualTable, ClassId::Game);
    Object* indexError = newThrowableOfClass(ClassId::java_lang_ArrayIndexOutOfBoundsException);
    Object* storeFull = newThrowableOfClass(ClassId::javax_microedition_rms_RecordStoreFullException);
    struct Case {
        Object* object;
        int32_t classId;
        bool expected;
    };
    // The game rows climb from Game through Canvas and Displayable to Object, then leave that
    // chain for the interface. The error rows climb one branch and must miss its sibling. Null is
    // an instance of nothing, not even Object.
    const Case cases[] = {
        {game, ClassId::Game, true},
        {game, ClassId::javax_microedition_lcdui_Canvas, true},
        {game, ClassId::javax_microedition_lcdui_Displayable, true},
        {game, ClassId::Object, true},
        {game, ClassId::java_lang_Runnable, true},
        {game, ClassId::java_util_Enumeration, false},
        {game, ClassId::javax_microedition_midlet_MIDlet, false},
        {indexError, ClassId::java_lang_IndexOutOfBoundsException, true},
        {indexError, ClassId::java_lang_RuntimeException, true},
        {indexError, ClassId::java_lang_Exception, true},
        {indexError, ClassId::java_lang_Throwable, true},
        {indexError, ClassId::java_io_IOException, false},
        {storeFull, ClassId::javax_microedition_rms_RecordStoreException, true},
        {storeFull, ClassId::java_lang_RuntimeException, false},
        {nullptr, ClassId::Object, false},
        {game, 500, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(instanceOf(c.object, c.classId), c.expected) << "class " << c.classId;
    }
    EXPECT_FALSE(Class::isInstance(getClassById(ClassId::Object), nullptr));
}

TEST_F(ObjectModelTest, ObjectToStringNamesClassIdAndAddress) {
    // The id is Random's but the table is Object's, so the base toString and hashCode run.
    Object* object = newObjectOfClass(sizeof(Object), &Object::virtualTable, ClassId::java_util_Random);
    char expected[64];
    // Only the low 32 address bits are printed, so the text needs at most 16 + 8 characters and
    // the closing zero.
    std::snprintf(expected, sizeof expected, "Object_id=60 @0x%x", static_cast<unsigned>(addressLow32(object)));
    EXPECT_EQ(text(callToString(object)), expected);
    EXPECT_EQ(callHashCode(object), addressLow32(object));
}

TEST_F(ObjectModelTest, CloneIsNeverSupported) {
    Object* object = newObjectOfClass(sizeof(Object), &Object::virtualTable, ClassId::java_util_Random);
    EXPECT_EQ(object->m_vtable->clone(object), nullptr);
    EXPECT_EQ(takeDebugOutput(), "clone\nstacktrace:\n");
}

TEST_F(ObjectModelTest, ForNameMatchesTheFirstRecordThatBeginsWithTheName) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Dots match underscores and a prefix is enough: "java.lang.String" stops at
    // java_lang_StringDecoder, and the empty name fits the very first record, Object.
    const Case cases[] = {
        {"java.lang.String", "java_lang_StringDecoder"},
        {"", "Object"},
        {"java.util.Vector", "java_util_Vector"},
        {"Sprite", "Sprite"},
        {"no.such.Class", nullptr},
    };
    for (const Case& c : cases) {
        Class* record = Class::forName(String::fromCString(c.name));
        if (c.expected == nullptr) {
            EXPECT_EQ(record, nullptr) << c.name;
        } else {
            ASSERT_NE(record, nullptr) << c.name;
            EXPECT_STREQ(record->m_name, c.expected);
            EXPECT_EQ(text(Class::getName(record)), c.expected);
        }
    }
}

TEST_F(ObjectModelTest, ClassRecordsCarryNamesAndSuperclasses) {
    Class* canvas = getClassById(ClassId::javax_microedition_lcdui_Canvas);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->m_superClassId, ClassId::javax_microedition_lcdui_Displayable);
    EXPECT_EQ(getClassById(ClassId::Object)->m_superClassId, kNoSuperclass);
    EXPECT_STREQ(getClassById(ClassId::Sprite)->m_name, "Sprite");
    // Ids run from 0 to kClassCount - 1, so the count itself is the first one out of range.
    EXPECT_EQ(getClassById(kClassCount), nullptr);
}

TEST_F(ObjectModelTest, TheFirstRegistrationOfAClassCounts) {
    // Making the throwable registers its two reference fields, message and stackTrace, for the
    // class.
    auto* first = newThrowableOfClass(ClassId::java_lang_Exception);
    Class* record = getClassById(ClassId::java_lang_Exception);
    ASSERT_EQ(record->m_referenceCount, 2);
    Object** const shorter[] = {reinterpret_cast<Object**>(&first->message)};
    // Had this one-field list replaced the first, the count would drop to 1.
    registerReferenceFields(first, shorter, 1);
    EXPECT_EQ(record->m_referenceCount, 2);
    EXPECT_EQ(record->m_referenceOffsets[1], static_cast<int32_t>(offsetof(java_lang_Throwable, stackTrace)));
}

TEST_F(ObjectModelTest, InstanceFactoryMakesRegisteredClassesOnly) {
    Object* string = NewInstanceFactory(ClassId::String);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->m_classId, ClassId::String);
    EXPECT_EQ(string->m_vtable, &String::virtualTable);
    EXPECT_EQ(string->m_collectable, 1);
    // Game has an id and can be made by newObjectOfClass, but the factory has no entry for it.
    EXPECT_EQ(NewInstanceFactory(ClassId::Game), nullptr);
    EXPECT_EQ(NewInstanceFactory(-1), nullptr);
}

}  // namespace
