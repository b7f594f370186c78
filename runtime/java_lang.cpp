/*
 * Implements the core Java language classes on top of the object runtime: throwables, threads,
 * system queries, value boxes, Latin-1 case rules, and floating and 16.16 fixed-point maths. Each
 * class supplies a table of function pointers whose entries take the object as an argument and
 * cast it to the concrete type. Construction has two steps, allocation and then _init_, and
 * classes with reference fields register them with the runtime. Shared objects such as the Runtime
 * instance and the two Booleans live in the static class and exist only after their _clinit_ has
 * run. Creation by class id goes through the factories registered at the end.
 */
#include "runtime/java_lang.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_arithmetic.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "runtime/translated.h"
#include "platform/clock.h"

namespace {

// These are indices for StaticClass::getStringConstant, not text, so they must change together
// with the numbering of the constants.
constexpr int32_t kDefaultMessageConstant = 0;
constexpr int32_t kIndexMessageConstant = 185;
constexpr int32_t kTrueTextConstant = 194;
constexpr int32_t kFalseTextConstant = 195;
constexpr int32_t kFloatTextConstant = 188;

// Dereferences the static class directly, so it must exist before any _clinit_ or getRuntime call
// here.
RuntimeReferenceStatics& statics() { return getStaticClass()->m_references; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Throwable
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable java_lang_Throwable::virtualTable = {
    Object::destroy, Object::equals, Object::clone, java_lang_Throwable::toString, Object::hashCode, Object::queryInterface,
};

// Returns the message object alone, without a class name in front, so the result is null when the
// message is null.
String* java_lang_Throwable::toString(Object* self) { return static_cast<java_lang_Throwable*>(self)->message; }

String* java_lang_Throwable::getMessage(java_lang_Throwable* self) { return self->message; }

void java_lang_Throwable::registerFields(java_lang_Throwable* self) {
    // The runtime is given the addresses of the fields, not their values, so later assignments
    // need no new registration. The count is passed separately: a new reference field needs both
    // an entry here and a higher count.
    Object** const fields[] = {reinterpret_cast<Object**>(&self->message), reinterpret_cast<Object**>(&self->stackTrace)};
    registerReferenceFields(self, fields, 2);
}

// Clears the fields before registering them, so the runtime is not handed a field with an
// indeterminate value. An object from newThrowableOfClass has been registered once already, so
// registration has to accept a repeat.
void java_lang_Throwable::initFields(java_lang_Throwable* self) {
    self->message = nullptr;
    self->stackTrace = nullptr;
    registerFields(self);
}

void java_lang_Throwable::_init_(java_lang_Throwable* self) {
    initFields(self);
    self->message = StaticClass::getStringConstant(kDefaultMessageConstant);
}

// Stores null as it is. The switch to the default message for a null argument is made in
// throwNewException, not here.
void java_lang_Throwable::_init_(java_lang_Throwable* self, String* message) {
    initFields(self);
    self->message = message;
}

void java_lang_Throwable::printStackTrace(java_lang_Throwable*) {
    // The text goes to System.err, whose output is discarded.
}

void java_lang_ArrayIndexOutOfBoundsException::_init_(java_lang_Throwable* self, int32_t index) {
    // The fields are cleared and registered first, because building the text below allocates other
    // objects while this one is still incomplete.
    initFields(self);
    StringBuffer* text = StringBuffer::make(16);
    StringBuffer::append(text, StaticClass::getStringConstant(kIndexMessageConstant));
    // Appends the index as a number after the fixed prefix, so a negative index keeps its sign in
    // the message.
    StringBuffer::append(text, index);
    self->message = StringBuffer::toString(text);
}

// Throwable classes made here share one size and one table and differ only in class id, so a new
// exception class without extra fields needs just an id. No message is set: the caller runs an
// _init_ for that. Returns null if allocation fails.
java_lang_Throwable* newThrowableOfClass(int32_t classId) {
    auto* throwable = static_cast<java_lang_Throwable*>(
        newObjectOfClass(static_cast<int32_t>(sizeof(java_lang_Throwable)), &java_lang_Throwable::virtualTable, classId));
    if (throwable != nullptr) {
        java_lang_Throwable::registerFields(throwable);
    }
    return throwable;
}

void throwNewException(int32_t classId, String* message) {
    java_lang_Throwable* exception = newThrowableOfClass(classId);
    // Without an object there is nothing to initialise or raise, so throwException is not reached.
    if (exception == nullptr) {
        return;
    }
    // A null message selects the constructor that fills in the default text, so callers can pass
    // nullptr when they have nothing to add.
    if (message != nullptr) {
        java_lang_Throwable::_init_(exception, message);
    } else {
        java_lang_Throwable::_init_(exception);
    }
    throwException(exception);
}

// ---------------------------------------------------------------------------------------------
// Thread
// ---------------------------------------------------------------------------------------------

namespace {

// An interface reference is the address of a table pointer inside the object, not the object's own
// address. For Runnable that is m_runnableInterface; other ids give null, meaning the interface is
// not implemented.
const void** threadQueryInterface(Object* self, int32_t classId) {
    return classId == ClassId::java_lang_Runnable ? &static_cast<java_lang_Thread*>(self)->m_runnableInterface : nullptr;
}

const java_lang_Runnable_Interface threadRunnable = {java_lang_Thread::run};

}  // namespace

const java_lang_Thread::VirtualTable java_lang_Thread::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, threadQueryInterface},
    java_lang_Thread::start,
};

// Until this has run, the address returned by threadQueryInterface leads to a field that does not
// yet point at the Runnable table.
void java_lang_Thread::writeInterfaceTables(java_lang_Thread* self) { self->m_runnableInterface = &threadRunnable; }

void java_lang_Thread::registerFields(java_lang_Thread* self) {
    Object** const fields[] = {&self->target};
    registerReferenceFields(self, fields, 1);
}

// With no target given, the thread becomes its own target, matching the Java idiom of subclassing
// Thread and overriding run.
void java_lang_Thread::_init_(java_lang_Thread* self) { _init_(self, self); }

void java_lang_Thread::_init_(java_lang_Thread* self, Object* target) {
    registerFields(self);
    self->target = target;
}

// Prints a warning and returns. Neither run nor the target is called, so code must not wait for
// work that a started thread was meant to do.
void java_lang_Thread::start(java_lang_Thread*) { debugPrint("WARNING: multithread not supported"); }

// Takes an interface reference instead of a Thread pointer because it is called through the
// Runnable table.
void java_lang_Thread::run(const void**) {}

void java_lang_Thread::sleep(int64_t milliseconds) {
    // If the host supplies an event hook, the wait is handed to it, and this happens for zero or
    // negative times too. The argument is narrowed to 32 bits, so keep it within the int32_t
    // range.
    if (RuntimeHooks& hooks = runtimeHooks(); hooks.processEvents != nullptr) {
        hooks.processEvents(static_cast<int32_t>(milliseconds));
    } else if (milliseconds > 0) {
        // Reached only for positive times. The cast to unsigned would turn -1 into 4294967295
        // milliseconds.
        currentClock().sleep(static_cast<uint32_t>(milliseconds));
    }
}

// Gives up five milliseconds through sleep, so with an event hook installed a loop that yields
// also lets the host process events.
void java_lang_Thread::yield() { sleep(5); }

// ---------------------------------------------------------------------------------------------
// Runtime and System
// ---------------------------------------------------------------------------------------------

namespace {
// Fills both Runtime slots that follow the Object ones, so calls through them are valid but have
// no effect.
void doNothing(java_lang_Runtime*) {}
}  // namespace

const java_lang_Runtime::VirtualTable java_lang_Runtime::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    doNothing,
    doNothing,
};

// Must run before getRuntime, which returns the stored pointer without creating anything.
void java_lang_Runtime::_clinit_() { statics().java_lang_Runtime_instance = newObject<java_lang_Runtime>(); }

java_lang_Runtime* java_lang_Runtime::getRuntime() { return statics().java_lang_Runtime_instance; }

int64_t java_lang_Runtime::freeMemory(java_lang_Runtime*) {
    RuntimeHooks& hooks = runtimeHooks();
    // A result of 0 can simply mean that no hook is installed, so do not read it as exhausted
    // memory. totalMemory follows the same rule.
    return hooks.availablePhysicalMemory != nullptr ? hooks.availablePhysicalMemory() : 0;
}

int64_t java_lang_Runtime::totalMemory(java_lang_Runtime*) {
    RuntimeHooks& hooks = runtimeHooks();
    return hooks.totalPhysicalMemory != nullptr ? hooks.totalPhysicalMemory() : 0;
}

// Uses the same clock that sleep falls back on, so measured time and blocking waits agree if that
// clock is replaced.
int64_t java_lang_System::currentTimeMillis() { return static_cast<int64_t>(currentClock().milliseconds()); }

void java_lang_System::gc() {
    // Without an object manager the request is ignored, so this may be called while none is
    // installed.
    if (ObjectManager* manager = getObjectManager(); manager != nullptr) {
        manager->gc(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------------------------

const java_lang_Integer::VirtualTable java_lang_Integer::virtualTable = {
    {Object::destroy, java_lang_Integer::equals, Object::clone, java_lang_Integer::toString, java_lang_Integer::hashCode,
     Object::queryInterface},
    java_lang_Integer::longValue,
};

// Allocates a new box on each call and keeps no cache, so equal numbers have different addresses:
// compare boxes with equals. Returns null if allocation fails.
java_lang_Integer* java_lang_Integer::make(int32_t value) {
    java_lang_Integer* box = newObject<java_lang_Integer>();
    if (box != nullptr) {
        _init_(box, value);
    }
    return box;
}

// The box holds no references, so unlike a throwable or a thread it has no fields to register.
void java_lang_Integer::_init_(java_lang_Integer* self, int32_t value) { self->value = value; }

// Takes an Object* and widens the value, keeping its sign, so an Integer and a Long can both be
// read as 64 bits.
int64_t java_lang_Integer::longValue(Object* self) { return static_cast<java_lang_Integer*>(self)->value; }

bool java_lang_Integer::equals(Object* self, Object* other) {
    // The class id is compared before the cast, which is itself unchecked. The match is exact, so
    // an Integer 5 does not equal a Long 5.
    return other != nullptr && other->m_classId == ClassId::java_lang_Integer &&
           static_cast<java_lang_Integer*>(other)->value == static_cast<java_lang_Integer*>(self)->value;
}

int32_t java_lang_Integer::hashCode(Object* self) { return static_cast<java_lang_Integer*>(self)->value; }

String* java_lang_Integer::toString(Object* self) { return toString(static_cast<java_lang_Integer*>(self)->value); }

String* java_lang_Integer::toString(int32_t value) { return String::valueOf(value); }

String* java_lang_Integer::toHexString(int32_t value) {
    char text[16];
    // The unsigned cast gives the two's complement digits without a sign: -1 becomes ffffffff and
    // 255 becomes ff. Eight digits and the terminator are the longest result, which fits the
    // buffer.
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return String::fromCString(text);
}

namespace {

// The platform's decimal conversion of a string's low bytes: leading blanks and a sign, then
// digits up to the first non-digit; no digits give 0. Java's wrapping keeps all 64 bits.
int64_t parseDecimal(String* s) {
    // A null string counts as 0 and raises no exception, so callers cannot tell it from the text
    // "0".
    if (s == nullptr) {
        return 0;
    }
    int32_t i = 0;
    int32_t length = s->length();
    // Only the low byte of each character is examined, so U+0131 is taken for 0x31, the digit 1.
    auto low = [&](int32_t at) { return static_cast<unsigned char>(s->m_chars[at] & 0xFF); };
    while (i < length && (low(i) == ' ' || (low(i) >= '\t' && low(i) <= '\r'))) {
        ++i;
    }
    bool negative = false;
    // Accepts a single sign. In "+-5" the second sign is not a digit, so the digit loop stops at
    // once and the result is 0.
    if (i < length && (low(i) == '-' || low(i) == '+')) {
        negative = low(i) == '-';
        ++i;
    }
    // Unsigned arithmetic wraps by definition, whereas overflow of a signed accumulator would be
    // undefined behaviour.
    uint64_t value = 0;
    for (; i < length && low(i) >= '0' && low(i) <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(low(i) - '0');
    }
    // Negation is also done unsigned, so "-9223372036854775808" works: the digits give 2^63, 0 -
    // 2^63 is again 2^63, and the cast makes it the smallest int64_t.
    return static_cast<int64_t>(negative ? 0 - value : value);
}

void checkRadix(int32_t radix) {
    // Any other base ends in fatalError instead of a Java exception, so callers cannot catch it or
    // fall back on a default.
    if (radix != 10) {
        debugPrint("base == 10");
        fatalError();
    }
}

}  // namespace

// Keeps the low 32 bits of the 64-bit result: "4294967301" gives 5 and "2147483648" gives
// -2147483648. Malformed text raises nothing: "12ab" gives 12 and "abc" gives 0.
int32_t java_lang_Integer::parseInt(String* s) { return static_cast<int32_t>(parseDecimal(s)); }

int32_t java_lang_Integer::parseInt(String* s, int32_t radix) {
    checkRadix(radix);
    return parseInt(s);
}

const java_lang_Long::VirtualTable java_lang_Long::virtualTable = {
    {Object::destroy, java_lang_Long::equals, Object::clone, java_lang_Long::toString, java_lang_Long::hashCode,
     Object::queryInterface},
    java_lang_Long::longValue,
};

void java_lang_Long::_init_(java_lang_Long* self, int64_t value) { self->value = value; }

int64_t java_lang_Long::longValue(Object* self) { return static_cast<java_lang_Long*>(self)->value; }

bool java_lang_Long::equals(Object* self, Object* other) {
    // longValue reads other as a Long without checking, so the class id test has to stand before
    // it.
    return other != nullptr && other->m_classId == ClassId::java_lang_Long &&
           longValue(other) == static_cast<java_lang_Long*>(self)->value;
}

int32_t java_lang_Long::hashCode(Object* self) {
    auto bits = static_cast<uint64_t>(static_cast<java_lang_Long*>(self)->value);
    // Folds the upper half into the lower. 2^32 hashes to 1, and a non-negative value that fits in
    // 31 bits hashes to itself, as in Integer; -1 hashes to 0 because its halves cancel.
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

String* java_lang_Long::toString(Object* self) { return toString(static_cast<java_lang_Long*>(self)->value); }

String* java_lang_Long::toString(int64_t value) { return String::valueOf(value); }

int64_t java_lang_Long::parseLong(String* s) { return parseDecimal(s); }

int64_t java_lang_Long::parseLong(String* s, int32_t radix) {
    checkRadix(radix);
    return parseLong(s);
}

const ObjectVirtualTable java_lang_Boolean::virtualTable = {
    Object::destroy, java_lang_Boolean::equals, Object::clone, java_lang_Boolean::toString, java_lang_Boolean::hashCode,
    Object::queryInterface,
};

// Creates the two shared Booleans. If one allocation fails, its static holds null and the other is
// still attempted.
void java_lang_Boolean::_clinit_() {
    java_lang_Boolean* yes = newObject<java_lang_Boolean>();
    statics().java_lang_Boolean_TRUE = yes;
    if (yes != nullptr) {
        _init_(yes, 1);
    }
    java_lang_Boolean* no = newObject<java_lang_Boolean>();
    statics().java_lang_Boolean_FALSE = no;
    if (no != nullptr) {
        _init_(no, 0);
    }
}

// Reduces any non-zero argument to 1, so that equals can compare the stored values directly: boxes
// made from 1 and from 2 are equal.
void java_lang_Boolean::_init_(java_lang_Boolean* self, int32_t value) { self->value = value != 0 ? 1 : 0; }

bool java_lang_Boolean::equals(Object* self, Object* other) {
    return other != nullptr && other->m_classId == ClassId::java_lang_Boolean &&
           static_cast<java_lang_Boolean*>(other)->value == static_cast<java_lang_Boolean*>(self)->value;
}

// Gives 1 and 0, not the 1231 and 1237 of the standard Java library, so anything that orders
// entries by hash depends on these values.
int32_t java_lang_Boolean::hashCode(Object* self) { return static_cast<java_lang_Boolean*>(self)->value != 0 ? 1 : 0; }

String* java_lang_Boolean::toString(Object* self) {
    // Returns a shared string constant, so no string is built per call.
    return StaticClass::getStringConstant(static_cast<java_lang_Boolean*>(self)->value != 0 ? kTrueTextConstant : kFalseTextConstant);
}

const ObjectVirtualTable java_lang_Character::virtualTable = {
    Object::destroy, java_lang_Character::equals, Object::clone, java_lang_Character::toString, java_lang_Character::hashCode,
    Object::queryInterface,
};

void java_lang_Character::_init_(java_lang_Character* self, char16_t value) { self->value = value; }

bool java_lang_Character::equals(Object* self, Object* other) {
    return other != nullptr && other->m_classId == ClassId::java_lang_Character &&
           static_cast<java_lang_Character*>(other)->value == static_cast<java_lang_Character*>(self)->value;
}

// char16_t is unsigned, so the hash lies between 0 and 65535 and is never negative.
int32_t java_lang_Character::hashCode(Object* self) { return static_cast<java_lang_Character*>(self)->value; }

String* java_lang_Character::toString(Object* self) { return String::valueOf(static_cast<java_lang_Character*>(self)->value); }

// This and the following functions only forward, so the character rules live in one place, the
// case converter below, and a change there reaches both classes.
bool java_lang_Character::isLowerCase(char16_t c) { return com_sun_cldc_i18n_uclc_DefaultCaseConverter::isLowerCase(c); }
bool java_lang_Character::isUpperCase(char16_t c) { return com_sun_cldc_i18n_uclc_DefaultCaseConverter::isUpperCase(c); }
bool java_lang_Character::isDigit(char16_t c) { return com_sun_cldc_i18n_uclc_DefaultCaseConverter::isDigit(c); }
char16_t java_lang_Character::toLowerCase(char16_t c) { return com_sun_cldc_i18n_uclc_DefaultCaseConverter::toLowerCase(c); }
char16_t java_lang_Character::toUpperCase(char16_t c) { return com_sun_cldc_i18n_uclc_DefaultCaseConverter::toUpperCase(c); }
int32_t java_lang_Character::digit(char16_t c, int32_t radix) { return com_sun_cldc_i18n_uclc_DefaultCaseConverter::digit(c, radix); }

const ObjectVirtualTable java_lang_Float::virtualTable = {
    Object::destroy, java_lang_Float::equals, Object::clone, java_lang_Float::toString, Object::hashCode, Object::queryInterface,
};

void java_lang_Float::_init_(java_lang_Float* self, float value) { self->value = value; }

// Goes through java::f2i because a plain C++ cast from float to int is undefined for NaN and for
// values outside the int range.
int32_t java_lang_Float::intValue(java_lang_Float* self) { return java::f2i(self->value); }

bool java_lang_Float::equals(Object* self, Object* other) {
    if (other == nullptr || other->m_classId != ClassId::java_lang_Float) {
        return false;
    }
    return java::fcmpl(static_cast<java_lang_Float*>(self)->value, static_cast<java_lang_Float*>(other)->value) == 0;
}

String* java_lang_Float::toString(Object*) { return StaticClass::getStringConstant(kFloatTextConstant); }

// ---------------------------------------------------------------------------------------------
// Case conversion and Math
// ---------------------------------------------------------------------------------------------

bool com_sun_cldc_i18n_uclc_DefaultCaseConverter::isLowerCase(char16_t c) {
    // Covers ASCII and Latin-1 only. The range skips 0xF7, the division sign, which sits among the
    // accented letters; characters above 0xFF do not count as lower case.
    return (c >= u'a' && c <= u'z') || (c >= 0xDF && c <= 0xF6) || (c >= 0xF8 && c <= 0xFF);
}

bool com_sun_cldc_i18n_uclc_DefaultCaseConverter::isUpperCase(char16_t c) {
    // Skips 0xD7, the multiplication sign, for the same reason, and stops at 0xDE because 0xDF is
    // a lower-case letter.
    return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE);
}

bool com_sun_cldc_i18n_uclc_DefaultCaseConverter::isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t com_sun_cldc_i18n_uclc_DefaultCaseConverter::toLowerCase(char16_t c) {
    // Each upper-case range lies exactly 32 below its lower-case partner: 0x41 becomes 0x61 and
    // 0xC0 becomes 0xE0. Other characters come back unchanged.
    return isUpperCase(c) ? static_cast<char16_t>(c + 32) : c;
}

char16_t com_sun_cldc_i18n_uclc_DefaultCaseConverter::toUpperCase(char16_t c) {
    return isLowerCase(c) ? static_cast<char16_t>(c - 32) : c;
}

int32_t com_sun_cldc_i18n_uclc_DefaultCaseConverter::digit(char16_t c, int32_t radix) {
    // Rejects the radix before looking at the character: ten digits and 26 letters allow no base
    // above 36.
    if (radix < 2 || radix > 36) {
        return -1;
    }
    int32_t value = -1;
    if (isDigit(c)) {
        value = c - u'0';
    } else if (isUpperCase(c) || isLowerCase(c)) {
        // Bit 0x20 separates the ASCII cases, so the mask numbers a and A both as 1, and adding 9
        // makes that 10. F gives 6 + 9 = 15 and Z gives 26 + 9 = 35.
        value = (c & 0x1F) + 9;
    }
    // In base 16, F gives 15 and passes, while G gives 16 and becomes -1. A character that is
    // neither digit nor letter still has the initial -1, which passes the comparison unchanged.
    return value < radix ? value : -1;
}

// Negates through java::ineg, because writing -a for INT32_MIN would be signed overflow, which C++
// leaves undefined. The 64-bit version uses java::lneg for the same reason.
int32_t java_lang_Math::abs(int32_t a) { return a < 0 ? java::ineg(a) : a; }
int64_t java_lang_Math::abs(int64_t a) { return a < 0 ? java::lneg(a) : a; }
float java_lang_Math::abs(float a) { return a < 0 ? -a : a; }
double java_lang_Math::abs(double a) { return a < 0 ? -a : a; }
// The float versions compute in double and round to float once at the end. Angles are in radians
// here, unlike fixedSinDegrees below.
float java_lang_Math::sqrt(float a) { return static_cast<float>(std::sqrt(static_cast<double>(a))); }
float java_lang_Math::sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float java_lang_Math::cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float java_lang_Math::tan(float a) { return static_cast<float>(std::tan(static_cast<double>(a))); }
float java_lang_Math::asin(float a) { return static_cast<float>(std::asin(static_cast<double>(a))); }
float java_lang_Math::acos(float a) { return static_cast<float>(std::acos(static_cast<double>(a))); }
// y comes first. Taking both coordinates, not their quotient, lets the result cover all four
// quadrants and allows x to be 0.
float java_lang_Math::atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
double java_lang_Math::sqrt(double a) { return std::sqrt(a); }
double java_lang_Math::sin(double a) { return std::sin(a); }
double java_lang_Math::cos(double a) { return std::cos(a); }
double java_lang_Math::toRadians(double x) { return x * 0.017453292519943295; }
// The last factor is 1/pi. Regrouping the product can change the last bit of the result, so keep
// the order of the two multiplications.
double java_lang_Math::toDegrees(double x) { return (x * 180) * 0.3183098861837907; }

namespace {

// sin(d degrees) x 65536, rounded, for d = 0..360.
const int32_t* sineTable() {
    // Has 361 entries so that an angle between 359 and 360 degrees still has an upper neighbour to
    // interpolate towards.
    static int32_t table[361];
    // Initialising a local static runs the lambda once, on the first call, and later calls reuse
    // the filled table.
    static const bool filled = [] {
        for (int degrees = 0; degrees <= 360; ++degrees) {
            // Rounding to nearest makes sin 30 exactly 32768, where plain truncation could lose a
            // unit to floating-point error.
            table[degrees] = static_cast<int32_t>(std::lround(std::sin(degrees * 3.14159265358979323846 / 180.0) * 65536.0));
        }
        return true;
    }();
    (void)filled;
    return table;
}

// The product of two 16.16 numbers has 32 fraction bits and needs 64 bits before the shift: 1.5 x
// 2.0 is 98304 x 131072 >> 16 = 196608, or 3.0. The shift rounds down, so a tiny negative product
// becomes -1, not 0.
int32_t fixedMultiply(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 16); }

}  // namespace

int32_t java_lang_Math::fixedSqrt(int32_t value) {
    // Zero and negative input both give 0 with no error. This also guarantees a non-zero operand,
    // without which the first loop below would not end.
    if (value <= 0) {
        return 0;
    }
    // The square root of a 16.16 value is the integer root of value << 16.
    uint64_t operand = static_cast<uint64_t>(value) << 16;
    uint64_t root = 0;
    // Starts at a power of four and moves down in steps of two bits to the largest one not above
    // the operand, since each bit of a root accounts for two bits of its square.
    uint64_t bit = uint64_t{1} << 62;
    while (bit > operand) {
        bit >>= 2;
    }
    while (bit != 0) {
        // Each pass settles one bit of the root: if the trial amount fits, it is subtracted and
        // the bit is set, otherwise the bit stays 0. The result is rounded down. For 4.0, or
        // 262144, the operand is 2^34 and the root 131072, which is 2.0.
        if (operand >= root + bit) {
            operand -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<int32_t>(root);
}

int32_t java_lang_Math::fixedSinDegrees(int32_t angle) {
    // The angle is in degrees as a 16.16 number, so one full turn is 360 << 16.
    int64_t wrapped = angle % (int64_t{360} << 16);
    // The C++ remainder keeps the sign of the angle. For -90 degrees one turn is added, giving
    // 270, whose table entry is -65536.
    if (wrapped < 0) {
        wrapped += int64_t{360} << 16;
    }
    auto whole = static_cast<int32_t>(wrapped >> 16);
    auto fraction = static_cast<int32_t>(wrapped & 0xFFFF);
    const int32_t* table = sineTable();
    int32_t low = table[whole];
    int32_t high = table[whole == 360 ? 360 : whole + 1];
    // Interpolates linearly between whole degrees. At 30.5 degrees low is 32768, high is 33754 and
    // the fraction is 32768, so half of 986 is added and the result is 33261.
    return low + fixedMultiply(high - low, fraction);
}

int32_t java_lang_Math::fixedAtan(int32_t x) {
    // Half of pi in 16.16 form, rounded down.
    constexpr int32_t halfPi = 102943;
    if (x < 0) {
        // Arctangent is odd, so negative input is mirrored. INT32_MIN has no positive counterpart
        // in 32 bits, so the largest int32_t stands in for it.
        return -fixedAtan(x == INT32_MIN ? INT32_MAX : -x);
    }
    // The polynomial serves inputs up to 1.0. Larger ones use atan(x) = pi/2 - atan(1/x): 2.0, or
    // 131072, becomes 32768, or 0.5. The inverse is always below 65536, so this branch does not
    // recurse again.
    if (x > 65536) {
        int32_t inverse = static_cast<int32_t>((int64_t{65536} << 16) / x);
        return halfPi - fixedAtan(inverse);
    }
    int32_t square = fixedMultiply(x, x);
    int32_t polynomial = 1365;
    // Horner's scheme in x squared, highest power first, with the odd factor x multiplied in at
    // the end. For x = 65536 the steps give -4214, 7591, -14055 and 51472, close to pi/4 x 65536.
    for (int32_t coefficient : {-5579, 11805, -21646, 65527}) {
        polynomial = fixedMultiply(polynomial, square) + coefficient;
    }
    return fixedMultiply(polynomial, x);
}

int32_t java_lang_Math::fixedAcos(int32_t x) {
    int32_t polynomial = -1228;
    for (int32_t coefficient : {4866, -13901, 102939}) {
        polynomial = fixedMultiply(polynomial, x) + coefficient;
    }
    // The polynomial is scaled by the square root of 1 - x, so 1.0 gives exactly 0. For 0.5 the
    // polynomial is 97051 and the root 46340, giving 68624, close to pi/3 in 16.16 radians. Above
    // 1.0 the root's argument is negative, so the result is 0.
    return fixedMultiply(fixedSqrt(65536 - x), polynomial);
}

// Uses asin(x) = pi/2 - acos(x) and so carries over the approximation error: 0.5 gives 102943 -
// 68624 = 34319, and 0 gives 4 instead of 0.
int32_t java_lang_Math::fixedAsin(int32_t x) { return 102943 - fixedAcos(x); }

namespace {

// Binds the class id at compile time, so each exception class gets its own function without
// arguments, the form in which factories are registered. The object comes back without a message,
// because no _init_ runs here.
template <int32_t Id>
Object* makeThrowable() {
    return newThrowableOfClass(Id);
}

}  // namespace

// Classes with their own layout use makeInstance, while the exceptions share the Throwable layout
// and use makeThrowable. The id appears twice in each exception entry and must match, or creating
// one class by id would yield another.
void registerJavaLangInstanceFactories() {
    registerInstanceFactory(ClassId::java_lang_Boolean, makeInstance<java_lang_Boolean>);
    registerInstanceFactory(ClassId::java_lang_Integer, makeInstance<java_lang_Integer>);
    registerInstanceFactory(ClassId::java_lang_Runtime, makeInstance<java_lang_Runtime>);
    registerInstanceFactory(ClassId::java_lang_Thread, makeInstance<java_lang_Thread>);
    registerInstanceFactory(ClassId::java_io_EOFException, makeThrowable<ClassId::java_io_EOFException>);
    registerInstanceFactory(ClassId::java_io_UTFDataFormatException, makeThrowable<ClassId::java_io_UTFDataFormatException>);
    registerInstanceFactory(ClassId::java_lang_ArrayIndexOutOfBoundsException,
                            makeThrowable<ClassId::java_lang_ArrayIndexOutOfBoundsException>);
    registerInstanceFactory(ClassId::java_lang_IllegalArgumentException, makeThrowable<ClassId::java_lang_IllegalArgumentException>);
    registerInstanceFactory(ClassId::java_lang_IndexOutOfBoundsException, makeThrowable<ClassId::java_lang_IndexOutOfBoundsException>);
    registerInstanceFactory(ClassId::java_lang_NullPointerException, makeThrowable<ClassId::java_lang_NullPointerException>);
    registerInstanceFactory(ClassId::java_lang_RuntimeException, makeThrowable<ClassId::java_lang_RuntimeException>);
    registerInstanceFactory(ClassId::java_util_EmptyStackException, makeThrowable<ClassId::java_util_EmptyStackException>);
    registerInstanceFactory(ClassId::java_util_NoSuchElementException, makeThrowable<ClassId::java_util_NoSuchElementException>);
    registerInstanceFactory(ClassId::javax_microedition_rms_InvalidRecordIDException,
                            makeThrowable<ClassId::javax_microedition_rms_InvalidRecordIDException>);
    registerInstanceFactory(ClassId::javax_microedition_rms_RecordStoreException,
                            makeThrowable<ClassId::javax_microedition_rms_RecordStoreException>);
    registerInstanceFactory(ClassId::javax_microedition_rms_RecordStoreFullException,
                            makeThrowable<ClassId::javax_microedition_rms_RecordStoreFullException>);
    registerInstanceFactory(ClassId::javax_microedition_rms_RecordStoreNotFoundException,
                            makeThrowable<ClassId::javax_microedition_rms_RecordStoreNotFoundException>);
}
