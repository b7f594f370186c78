/*
 * Carries out stack-machine instructions for translated methods by moving machine words and
 * one-byte tags through a pair of parallel arrays that the calling frame owns. The helpers push,
 * pop and drop move both tops in step, and the public operations are built on them, so a value and
 * its tag share one index. Exceptions do not unwind here: throwException parks the object in the
 * Application, checkPendingException adds the label of the call that saw it, and matchHandler uses
 * both to choose a handler row. The label must therefore be recorded before the table is searched.
 */
#include "runtime/translated.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_arithmetic.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"

namespace {

constexpr int32_t kStackTraceBytes = 512;
constexpr int32_t kMaximumDimensions = 255;

// There is no bounds check: the frame's Depth has to cover the deepest point the method reaches,
// counting two slots for each long or double.
void push(OperandStack* stack, StackSlot value, uint8_t tag) {
    *stack->m_top++ = value;
    *stack->m_tagTop++ = tag;
}

StackSlot pop(OperandStack* stack) {
    --stack->m_tagTop;
    return *--stack->m_top;
}

void drop(OperandStack* stack, int32_t slots) {
    stack->m_top -= slots;
    stack->m_tagTop -= slots;
}

// Null is tagged as a primitive, so a slot pushed through pushReference carries kTagReference only
// when there is an object behind it.
uint8_t referenceTag(const Object* reference) { return reference != nullptr ? kTagReference : kTagPrimitive; }

// Going through uint32_t stops sign extension into a wider slot: -1 is stored as 0xFFFFFFFF with
// any upper bits zero.
StackSlot intSlot(int32_t value) { return static_cast<StackSlot>(static_cast<uint32_t>(value)); }

int32_t classIdForElement(char element) {
    switch (element) {
        case 'B':
            return ClassId::ByteArray;
        case 'C':
            return ClassId::CharArray;
        case 'D':
            return ClassId::DoubleArray;
        case 'F':
            return ClassId::FloatArray;
        case 'I':
            return ClassId::IntArray;
        case 'J':
            return ClassId::Long64Array;
        case 'S':
            return ClassId::ShortArray;
        case 'Z':
            return ClassId::BoolArray;
        // Both 'L' (a class) and '[' (a further array level) end up here, since either kind of
        // element is a reference.
        default:
            return ClassId::ObjectArray;
    }
}

// Level `level` of a multi-dimensional array and everything below it. Each child is stored through
// the parent array after it exists, re-reading the parent's elements, which the child's allocation
// may have moved.
Array* makeLevel(const int32_t* sizes, int32_t dimensions, int32_t level, int32_t lastElementClass) {
    // The deepest level holds the real elements; the levels above hold references. Sizes {2, 3}
    // give an object array of 2 whose entries are two arrays of 3.
    if (level == dimensions - 1) {
        return newArrayOfClass(lastElementClass, sizes[level]);
    }
    ObjectArray* array = newObjectArray(0, sizes[level]);
    if (array == nullptr) {
        return nullptr;
    }
    // An outer size of 0 creates no children, so the inner sizes are then not used at all.
    for (int32_t i = 0; i < array->length; ++i) {
        Array* child = makeLevel(sizes, dimensions, level + 1, lastElementClass);
        (*array)[i] = child;
    }
    return array;
}

}  // namespace

void OperandStack::init(OperandStack* stack, StackSlot* slots, uint8_t* tags) {
    stack->m_base = slots;
    stack->m_top = slots;
    stack->m_tags = tags;
    stack->m_tagTop = tags;
}

void OperandStack::pushInt(OperandStack* stack, int32_t value) { push(stack, intSlot(value), kTagPrimitive); }

// The bit pattern is copied, not the numeric value: 1.0f travels as 0x3F800000, and popFloat
// reverses the copy exactly.
void OperandStack::pushFloat(OperandStack* stack, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    push(stack, bits, kTagPrimitive);
}

void OperandStack::pushReference(OperandStack* stack, Object* reference) {
    push(stack, reinterpret_cast<StackSlot>(reference), referenceTag(reference));
}

// The low half goes in first and the high half ends on top: 0x0000000100000002 pushes 2, then 1.
// popLong has to take them back in the opposite order.
void OperandStack::pushLong(OperandStack* stack, int64_t value) {
    auto bits = static_cast<uint64_t>(value);
    push(stack, static_cast<uint32_t>(bits), kTagWideHalf);
    push(stack, static_cast<uint32_t>(bits >> 32), kTagWideHalf);
}

int32_t OperandStack::popInt(OperandStack* stack) { return static_cast<int32_t>(static_cast<uint32_t>(pop(stack))); }

float OperandStack::popFloat(OperandStack* stack) {
    auto bits = static_cast<uint32_t>(pop(stack));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Object* OperandStack::popReference(OperandStack* stack) { return reinterpret_cast<Object*>(pop(stack)); }

int64_t OperandStack::popLong(OperandStack* stack) {
    auto high = static_cast<uint32_t>(pop(stack));
    auto low = static_cast<uint32_t>(pop(stack));
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

void OperandStack::pushReferenceDup(OperandStack* stack, Object* reference) {
    pushReference(stack, reference);
    pushReference(stack, reference);
}

String* OperandStack::pushStringConstant(OperandStack* stack, int32_t n) {
    String* constant = StaticClass::getStringConstant(n);
    push(stack, reinterpret_cast<StackSlot>(constant), kTagReference);
    return constant;
}

// In the popPush family the caller has already computed the result from operands still on the
// stack; they are dropped here and the result takes their place. The count is in slots, not
// values, so replacing two long operands needs consumed = 4.
void OperandStack::popPushReference(OperandStack* stack, Object* value, int32_t consumed) {
    drop(stack, consumed);
    pushReference(stack, value);
}

void OperandStack::popPushInt(OperandStack* stack, int32_t value, int32_t consumed) {
    drop(stack, consumed);
    pushInt(stack, value);
}

void OperandStack::popPushFloat(OperandStack* stack, float value, int32_t consumed) {
    drop(stack, consumed);
    pushFloat(stack, value);
}

void OperandStack::popPushLong(OperandStack* stack, uint32_t low, uint32_t high, int32_t consumed) {
    drop(stack, consumed);
    push(stack, low, kTagWideHalf);
    push(stack, high, kTagWideHalf);
}

// Copies two slots with their tags, which serves one long or two single-slot values alike. Both
// are read before the first push, because pushing moves the top that the offsets are measured
// from.
void OperandStack::dup2(OperandStack* stack) {
    StackSlot below = stack->m_top[-2];
    StackSlot top = stack->m_top[-1];
    uint8_t belowTag = stack->m_tagTop[-2];
    uint8_t topTag = stack->m_tagTop[-1];
    push(stack, below, belowTag);
    push(stack, top, topTag);
}

void OperandStack::dup_x2(OperandStack* stack) {
    // ..., v3, v2, v1  ->  ..., v1, v3, v2, v1
    StackSlot* slots = stack->m_top;
    uint8_t* tags = stack->m_tagTop;
    StackSlot v1 = slots[-1];
    uint8_t t1 = tags[-1];
    // The new top is written first and the shift then runs downwards, so each slot is read before
    // it is overwritten. v1 survives in a local for the lowest place.
    slots[0] = v1;
    tags[0] = t1;
    slots[-1] = slots[-2];
    tags[-1] = tags[-2];
    slots[-2] = slots[-3];
    tags[-2] = tags[-3];
    slots[-3] = v1;
    tags[-3] = t1;
    ++stack->m_top;
    ++stack->m_tagTop;
}

void OperandStack::aaload(OperandStack* stack) {
    int32_t index = popInt(stack);
    auto* array = static_cast<ObjectArray*>(popReference(stack));
    pushReference(stack, (*array)[index]);
}

void OperandStack::iaload(OperandStack* stack) {
    int32_t index = popInt(stack);
    auto* array = static_cast<IntArray*>(popReference(stack));
    pushInt(stack, (*array)[index]);
}

void OperandStack::saload(OperandStack* stack) {
    int32_t index = popInt(stack);
    auto* array = static_cast<ShortArray*>(popReference(stack));
    pushInt(stack, (*array)[index]);
}

void OperandStack::baload(OperandStack* stack) {
    int32_t index = popInt(stack);
    auto* array = static_cast<ByteArray*>(popReference(stack));
    pushInt(stack, (*array)[index]);
}

// The caller supplies the address of the field itself, so the object reference under the value is
// popped just to balance the stack. Comparing with zero matters because a plain narrowing would
// turn 256 into 0.
void OperandStack::putfieldBoolean(OperandStack* stack, void* fieldAddress) {
    int32_t value = popInt(stack);
    *static_cast<uint8_t*>(fieldAddress) = value != 0 ? 1 : 0;
    popReference(stack);
}

void OperandStack::arraylength(OperandStack* stack) {
    auto* array = static_cast<Array*>(popReference(stack));
    pushInt(stack, array->length);
}

void OperandStack::fcmpl(OperandStack* stack) {
    // The right-hand operand was pushed last and comes off first. If either operand is NaN the
    // difference is NaN, both comparisons fail and -1 is pushed: the "l" behaviour of the
    // bytecode.
    float b = popFloat(stack);
    float a = popFloat(stack);
    float difference = a - b;
    pushInt(stack, difference == 0.0f ? 0 : (difference > 0.0f ? 1 : -1));
}

void OperandStack::instanceOf(OperandStack* stack, int32_t classId) {
    Object* reference = popReference(stack);
    // The leading :: is required, as the bare name would find this member instead of the runtime's
    // function.
    pushInt(stack, ::instanceOf(reference, classId) ? 1 : 0);
}

// Looks at the top slot without popping it, so the reference stays for the next instruction. Null
// passes any cast; a mismatch is a fatal error and does not become a pending exception.
void OperandStack::checkcast(OperandStack* stack, int32_t classId) {
    auto* reference = reinterpret_cast<Object*>(stack->m_top[-1]);
    if (reference != nullptr && !::instanceOf(reference, classId)) {
        debugPrint("check cast");
        fatalError();
    }
}

// Recording the exception does not leave the translated method; its own code must branch to a
// handler or return afterwards.
void OperandStack::athrow(OperandStack* stack) {
    throwException(static_cast<java_lang_Throwable*>(popReference(stack)));
}

void OperandStack::newInstance(OperandStack* stack, int32_t classId) { pushReference(stack, NewInstanceFactory(classId)); }

void OperandStack::multianewarray(OperandStack* stack, const char* descriptor, int32_t dimensions) {
    if (dimensions < 1 || dimensions > kMaximumDimensions) {
        debugPrint("multianewarray dimensions %d", dimensions);
        fatalError();
        return;
    }
    int32_t sizes[kMaximumDimensions];
    // Sizes were pushed outermost first, so they come off innermost first and the array is filled
    // from its end.
    for (int32_t i = dimensions - 1; i >= 0; --i) {
        sizes[i] = popInt(stack);
    }
    int32_t lastElementClass = ClassId::ObjectArray;
    // Skipping one '[' per created dimension leads to the element type. "[[I" with 2 dimensions
    // reads 'I' and ends in int arrays; "[[[I" with 2 reads '[' and ends in object arrays whose
    // entries are arrays.
    if (descriptor != nullptr && std::strlen(descriptor) > static_cast<std::size_t>(dimensions)) {
        lastElementClass = classIdForElement(descriptor[dimensions]);
    }
    // A single dimension has no nested level: the descriptor's element decides the array itself.
    Array* array = dimensions == 1 ? newArrayOfClass(lastElementClass, sizes[0])
                                   : makeLevel(sizes, dimensions, 0, lastElementClass);
    pushReference(stack, array);
}

void OperandStack::dump(OperandStack* stack) {
    debugPrint("OperandStack dump:");
    int32_t count = depth(stack);
    for (int32_t i = 1; i <= count; ++i) {
        StackSlot value = stack->m_top[-i];
        uint8_t tag = stack->m_tagTop[-i];
        const char* name = "?";
        // The tag decides whether the slot may be followed as an object; reading a class id
        // through an integer would touch an arbitrary address.
        if (tag == kTagReference && value != 0) {
            name = classNameOf(reinterpret_cast<Object*>(value)->m_classId);
        }
        debugPrint("\t%d value=0x%x class=%s", -i, static_cast<unsigned>(value), name);
    }
}

void throwException(java_lang_Throwable* exception) {
    char text[kStackTraceBytes];
    formatStackTrace(text, sizeof text);
    if (exception != nullptr) {
        String* trace = String::fromCString(text);
        exception->stackTrace = trace;
    }
    Application::getInstance()->m_pendingException = exception;
}

java_lang_Throwable* getPendingException() { return Application::getInstance()->m_pendingException; }

// The label is stored only when something is pending, so an ordinary call leaves the previous
// label untouched.
int32_t checkPendingException(int32_t label) {
    Application* application = Application::getInstance();
    if (application->m_pendingException == nullptr) {
        return 0;
    }
    application->m_pendingLabel = label;
    return 1;
}

// Rows are tried in table order and the first fit wins, so a subclass handler has to stand before
// its superclass. A row with labels 3 to 5 covers calls 3 and 4. A match clears the pending
// exception, so the caller must fetch it beforehand; a miss leaves it pending for the method
// above.
int32_t matchHandler(const HandlerRecord* table) {
    Application* application = Application::getInstance();
    int32_t label = application->m_pendingLabel;
    for (int32_t row = 0; table[row].classId != 0; ++row) {
        const HandlerRecord& handler = table[row];
        if (label >= handler.firstLabel && label < handler.endLabel &&
            ::instanceOf(application->m_pendingException, handler.classId)) {
            application->m_pendingException = nullptr;
            return row;
        }
    }
    return -1;
}

void pushCallName(const char* name) {
    Application* application = Application::getInstance();
    if (application != nullptr && application->m_callDepth < kCallNameCapacity) {
        application->m_callNames[application->m_callDepth++] = name;
    }
}

void popCallName() {
    Application* application = Application::getInstance();
    // A pop at depth zero is ignored, which keeps the index from going negative.
    if (application != nullptr && application->m_callDepth > 0) {
        --application->m_callDepth;
    }
}

// The array must already have at least count elements, and count must equal the number of trailing
// arguments, as neither is checked. Small integers passed through an ellipsis arrive as int, hence
// va_arg with int; 200 is then stored as -56.
ByteArray* fillByteArray(ByteArray* array, int32_t count, ...) {
    std::va_list values;
    va_start(values, count);
    for (int32_t i = 0; i < count; ++i) {
        (*array)[i] = static_cast<int8_t>(va_arg(values, int));
    }
    va_end(values);
    return array;
}

ShortArray* fillShortArray(ShortArray* array, int32_t count, ...) {
    std::va_list values;
    va_start(values, count);
    for (int32_t i = 0; i < count; ++i) {
        (*array)[i] = static_cast<int16_t>(va_arg(values, int));
    }
    va_end(values);
    return array;
}

IntArray* fillIntArray(IntArray* array, int32_t count, ...) {
    std::va_list values;
    va_start(values, count);
    for (int32_t i = 0; i < count; ++i) {
        (*array)[i] = static_cast<int32_t>(va_arg(values, int));
    }
    va_end(values);
    return array;
}

namespace java {

void reportDivisionByZero() {
    debugPrint("ArithmeticException: / by zero");
    fatalError();
}

}  // namespace java
