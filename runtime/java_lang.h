// The java.lang classes of the runtime: the exception family, Thread, Runtime, System, the boxes,
// Math and the Latin-1 case converter.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct Array;
struct java_io_PrintStream;
struct java_util_Hashtable;

// ---------------------------------------------------------------------------------------------
// Throwable and the exception classes
// ---------------------------------------------------------------------------------------------

// Every exception class shares this layout and one table (Object's slots, with toString answering
// the message). A constructor without a message leaves string constant 0 as the message.
struct java_lang_Throwable : Object {
    String* message;
    String* stackTrace;

    static constexpr int32_t kClassId = ClassId::java_lang_Throwable;
    static const ObjectVirtualTable virtualTable;

    static void initFields(java_lang_Throwable* self);
    // message and stackTrace both point at heap objects. A reference field added to this layout
    // has to be registered too, as the java.util classes do with registerReferenceFields.
    static void registerFields(java_lang_Throwable* self);
    // Constructors are static functions that fill in an object they are given, so the caller
    // allocates it first and checks it for null.
    static void _init_(java_lang_Throwable* self);
    static void _init_(java_lang_Throwable* self, String* message);
    // Takes Object* because it sits in the virtual table shared with other classes; getMessage and
    // printStackTrace are called directly and take the exact type.
    static String* toString(Object* self);
    static String* getMessage(java_lang_Throwable* self);
    static void printStackTrace(java_lang_Throwable* self);
};

// Adds only a class id and no data, so the functions of java_lang_Throwable work on every one of
// these classes through a base pointer. The classes derive straight from Throwable here: nothing
// in the C++ types says that, for example, java_lang_ArithmeticException is a
// java_lang_RuntimeException in Java. Tell exceptions apart by class id, not by a C++ cast.
template <int32_t Id>
struct ThrowableClass : java_lang_Throwable {
    static constexpr int32_t kClassId = Id;
};

struct java_lang_Error : ThrowableClass<ClassId::java_lang_Error> {};
struct java_lang_Exception : ThrowableClass<ClassId::java_lang_Exception> {};
struct java_lang_RuntimeException : ThrowableClass<ClassId::java_lang_RuntimeException> {};
struct java_lang_ArithmeticException : ThrowableClass<ClassId::java_lang_ArithmeticException> {};
struct java_lang_ArrayStoreException : ThrowableClass<ClassId::java_lang_ArrayStoreException> {};
struct java_lang_IllegalArgumentException : ThrowableClass<ClassId::java_lang_IllegalArgumentException> {};
struct java_lang_IllegalStateException : ThrowableClass<ClassId::java_lang_IllegalStateException> {};
struct java_lang_IndexOutOfBoundsException : ThrowableClass<ClassId::java_lang_IndexOutOfBoundsException> {};
// The _init_ declared here would hide the inherited ones, so the using line brings the
// constructors with and without a message back into overload resolution. self stays a
// java_lang_Throwable* because that is what newThrowableOfClass returns. An int32_t argument picks
// the index form, a String* the message form.
struct java_lang_ArrayIndexOutOfBoundsException : ThrowableClass<ClassId::java_lang_ArrayIndexOutOfBoundsException> {
    using java_lang_Throwable::_init_;
    // The message is string constant 185 followed by the decimal index.
    static void _init_(java_lang_Throwable* self, int32_t index);
};
struct java_lang_NullPointerException : ThrowableClass<ClassId::java_lang_NullPointerException> {};
struct java_util_EmptyStackException : ThrowableClass<ClassId::java_util_EmptyStackException> {};
struct java_util_NoSuchElementException : ThrowableClass<ClassId::java_util_NoSuchElementException> {};
struct java_lang_ClassNotFoundException : ThrowableClass<ClassId::java_lang_ClassNotFoundException> {};
struct java_lang_InterruptedException : ThrowableClass<ClassId::java_lang_InterruptedException> {};
struct java_io_IOException : ThrowableClass<ClassId::java_io_IOException> {};
struct java_io_EOFException : ThrowableClass<ClassId::java_io_EOFException> {};
struct java_io_UTFDataFormatException : ThrowableClass<ClassId::java_io_UTFDataFormatException> {};
struct javax_microedition_media_MediaException : ThrowableClass<ClassId::javax_microedition_media_MediaException> {};
struct javax_microedition_rms_RecordStoreException : ThrowableClass<ClassId::javax_microedition_rms_RecordStoreException> {};
struct javax_microedition_rms_InvalidRecordIDException : ThrowableClass<ClassId::javax_microedition_rms_InvalidRecordIDException> {};
struct javax_microedition_rms_RecordStoreFullException : ThrowableClass<ClassId::javax_microedition_rms_RecordStoreFullException> {};
struct javax_microedition_rms_RecordStoreNotFoundException
    : ThrowableClass<ClassId::javax_microedition_rms_RecordStoreNotFoundException> {};
struct javax_microedition_rms_RecordStoreNotOpenException
    : ThrowableClass<ClassId::javax_microedition_rms_RecordStoreNotOpenException> {};

// An exception object of class id classId with the Throwable layout and table, its fields
// registered; its constructor has not run. Null when the heap has no room.
java_lang_Throwable* newThrowableOfClass(int32_t classId);

// Registers the java.lang classes that the instance factory makes.
void registerJavaLangInstanceFactories();

// new E(message) (or new E() for a null message) followed by throwException: the common shape of a
// throw in native code.
void throwNewException(int32_t classId, String* message = nullptr);

// ---------------------------------------------------------------------------------------------
// Thread, Runtime, System
// ---------------------------------------------------------------------------------------------

struct java_lang_Thread : Object {
    // Holds the pointer to the Runnable table. The address of this field serves as the thread's
    // Runnable interface pointer, which is why run takes a const void** and not a
    // java_lang_Thread*. It has to be written before the thread is used through that interface.
    const void* m_runnableInterface;
    Object* target;

    // Extends the Object table by appending, so the inherited slots keep their positions and code
    // that knows only ObjectVirtualTable can still call through it. A new method goes after start.
    struct VirtualTable : ObjectVirtualTable {
        void (*start)(java_lang_Thread* self);
    };
    static constexpr int32_t kClassId = ClassId::java_lang_Thread;
    static const VirtualTable virtualTable;

    static void writeInterfaceTables(java_lang_Thread* self);
    static void registerFields(java_lang_Thread* self);
    static void _init_(java_lang_Thread* self);
    static void _init_(java_lang_Thread* self, Object* target);
    static void start(java_lang_Thread* self);
    static void run(const void** runnable);
    static void sleep(int64_t milliseconds);
    static void yield();
};

// The table behind a java_lang_Runnable interface pointer.
struct java_lang_Runnable_Interface {
    // The argument is the interface pointer itself: *self is this table, and self is passed back
    // so that the method can find its object.
    void (*run)(const void** self);
};

struct java_lang_Runtime : Object {
    struct VirtualTable : ObjectVirtualTable {
        // The inherited table holds six entries, numbered 0 to 5, so these two are numbers 6 and
        // 7. Their order decides which call lands on which function.
        void (*slot6)(java_lang_Runtime* self);
        void (*slot7)(java_lang_Runtime* self);
    };
    static constexpr int32_t kClassId = ClassId::java_lang_Runtime;
    static const VirtualTable virtualTable;

    static void _clinit_();
    static java_lang_Runtime* getRuntime();
    static int64_t freeMemory(java_lang_Runtime* self);
    static int64_t totalMemory(java_lang_Runtime* self);
};

// Has no Object base and no fields: the streams and the properties table live in
// RuntimeReferenceStatics, reached through getStaticClass, and are set up by _clinit_.
struct java_lang_System {
    static void _clinit_();
    static int64_t currentTimeMillis();
    static void gc();
    static String* getProperty(String* key);
    // Positions and length count elements, not bytes. java_util_Vector shifts elements within one
    // array through this function, so source and destination may be the same array with
    // overlapping ranges, and the result has to be as if the whole source were read before the
    // first write.
    static void arraycopy(Array* source, int32_t sourcePosition, Array* destination, int32_t destinationPosition,
                          int32_t length);
};

// ---------------------------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------------------------

struct java_lang_Integer : Object {
    int32_t value;

    struct VirtualTable : ObjectVirtualTable {
        // Integer and Long both put longValue in the first slot after Object's, with the same
        // signature, so one kind of call through that slot fits either box. Keep the two tables
        // alike.
        int64_t (*longValue)(Object* self);
    };
    static constexpr int32_t kClassId = ClassId::java_lang_Integer;
    static const VirtualTable virtualTable;

    static java_lang_Integer* make(int32_t value);
    static void _init_(java_lang_Integer* self, int32_t value);
    static int32_t intValue(java_lang_Integer* self) { return self->value; }
    // Keeps the low 8 bits and extends their sign: 200 is 0xC8, which comes back as -56.
    static int32_t byteValue(java_lang_Integer* self) { return static_cast<int8_t>(self->value); }
    // Keeps the low 16 bits in the same way: 40000 is 0x9C40, which comes back as -25536.
    static int32_t shortValue(java_lang_Integer* self) { return static_cast<int16_t>(self->value); }
    static int64_t longValue(Object* self);
    static bool equals(Object* self, Object* other);
    static int32_t hashCode(Object* self);
    static String* toString(Object* self);
    // Converts a bare number, so no box has to be allocated first; the Object* overload above is
    // the one whose signature fits the virtual table.
    static String* toString(int32_t value);
    static String* toHexString(int32_t value);
    static int32_t parseInt(String* s);
    static int32_t parseInt(String* s, int32_t radix);
};

struct java_lang_Long : Object {
    int64_t value;

    struct VirtualTable : ObjectVirtualTable {
        int64_t (*longValue)(Object* self);
    };
    static constexpr int32_t kClassId = ClassId::java_lang_Long;
    static const VirtualTable virtualTable;

    static void _init_(java_lang_Long* self, int64_t value);
    static int64_t longValue(Object* self);
    static bool equals(Object* self, Object* other);
    static int32_t hashCode(Object* self);
    static String* toString(Object* self);
    static String* toString(int64_t value);
    static int64_t parseLong(String* s);
    static int64_t parseLong(String* s, int32_t radix);
};

struct java_lang_Boolean : Object {
    uint8_t value;

    static constexpr int32_t kClassId = ClassId::java_lang_Boolean;
    static const ObjectVirtualTable virtualTable;

    static void _clinit_();
    static void _init_(java_lang_Boolean* self, int32_t value);
    // Any nonzero byte counts as true, so compare the results of this function and not the raw
    // value fields.
    static bool booleanValue(java_lang_Boolean* self) { return self->value != 0; }
    static bool equals(Object* self, Object* other);
    static int32_t hashCode(Object* self);
    static String* toString(Object* self);
};

struct java_lang_Character : Object {
    // One UTF-16 code unit. A character above U+FFFF takes two units and so does not fit in one
    // box.
    char16_t value;

    static constexpr int32_t kClassId = ClassId::java_lang_Character;
    static const ObjectVirtualTable virtualTable;

    static void _init_(java_lang_Character* self, char16_t value);
    static char16_t charValue(java_lang_Character* self) { return self->value; }
    static bool equals(Object* self, Object* other);
    static int32_t hashCode(Object* self);
    static String* toString(Object* self);
    static bool isLowerCase(char16_t c);
    static bool isUpperCase(char16_t c);
    static bool isDigit(char16_t c);
    static char16_t toLowerCase(char16_t c);
    static char16_t toUpperCase(char16_t c);
    static int32_t digit(char16_t c, int32_t radix);
};

struct java_lang_Float : Object {
    float value;

    static constexpr int32_t kClassId = ClassId::java_lang_Float;
    static const ObjectVirtualTable virtualTable;

    static void _init_(java_lang_Float* self, float value);
    static int32_t intValue(java_lang_Float* self);
    static bool equals(Object* self, Object* other);
    static String* toString(Object* self);
};

// Latin-1 case conversion.
struct com_sun_cldc_i18n_uclc_DefaultCaseConverter {
    static bool isLowerCase(char16_t c);
    static bool isUpperCase(char16_t c);
    static bool isDigit(char16_t c);
    static char16_t toLowerCase(char16_t c);
    static char16_t toUpperCase(char16_t c);
    static int32_t digit(char16_t c, int32_t radix);
};

struct java_lang_Math {
    static int32_t abs(int32_t a);
    static int64_t abs(int64_t a);
    static float abs(float a);
    static double abs(double a);
    // The overloads need both arguments to have the same type: max(int32_t, int64_t) is ambiguous
    // and does not compile, so widen one side first.
    static int32_t max(int32_t a, int32_t b) { return a > b ? a : b; }
    static int64_t max(int64_t a, int64_t b) { return a > b ? a : b; }
    static float max(float a, float b) { return a > b ? a : b; }
    static double max(double a, double b) { return a > b ? a : b; }
    static int32_t min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int64_t min(int64_t a, int64_t b) { return a < b ? a : b; }
    static float min(float a, float b) { return a < b ? a : b; }
    static double min(double a, double b) { return a < b ? a : b; }
    static float sqrt(float a);
    static float sin(float a);
    static float cos(float a);
    static float tan(float a);
    static float asin(float a);
    static float acos(float a);
    static float atan2(float y, float x);
    static double sqrt(double a);
    static double sin(double a);
    static double cos(double a);
    static double toRadians(double x);
    static double toDegrees(double x);

    // 16.16 fixed-point helpers.
    static int32_t fixedSqrt(int32_t value);
    // The high 16 bits hold whole degrees and the low 16 the fraction: 90 degrees is 90 * 65536 =
    // 5898240, and half a degree is 32768. Angles from 32768 degrees up do not fit in the type.
    static int32_t fixedSinDegrees(int32_t angle);  // angle in 16.16 degrees
    static int32_t fixedAtan(int32_t x);
    // A cosine lies between -1.0 and 1.0, which is -65536 to 65536 in this format.
    static int32_t fixedAcos(int32_t x);
    static int32_t fixedAsin(int32_t x);
};

// Short names for the classes above.
namespace i18n {
using DefaultCaseConverter = com_sun_cldc_i18n_uclc_DefaultCaseConverter;
}  // namespace i18n
