// What translated methods run on: the operand-stack frame, array literals, string constants, the
// pending-exception protocol with call labels and handler tables, and the call-name stack.
//
// A translated method keeps its bytecode locals as native locals and moves expression values through
// an OperandStack in its own frame. A call whose callee declares a checked exception is followed by
// checkPendingException(label); when that answers 1 the method pushes getPendingException() and asks
// matchHandler for its table: k >= 0 continues at handler k, -1 returns at once with a zero result.
// Translated code makes no implicit null, bounds, cast or division checks.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct Array;
struct ObjectArray;
struct ByteArray;
struct ShortArray;
struct IntArray;
struct java_lang_Throwable;

// Tags of the value slots.
inline constexpr uint8_t kTagPrimitive = 0;
inline constexpr uint8_t kTagReference = 1;
inline constexpr uint8_t kTagWideHalf = 2;

// One slot holds a machine word, so a reference takes one slot; long and double take two slots
// (low 32 bits first), as in the bytecode.
using StackSlot = uintptr_t;

struct OperandStack {
    StackSlot* m_base;
    StackSlot* m_top;
    uint8_t* m_tagTop;
    uint8_t* m_tags;

    static void init(OperandStack* stack, StackSlot* slots, uint8_t* tags);

    static void pushInt(OperandStack* stack, int32_t value);
    static void pushFloat(OperandStack* stack, float value);
    static void pushReference(OperandStack* stack, Object* reference);
    static void pushLong(OperandStack* stack, int64_t value);
    static int32_t popInt(OperandStack* stack);
    static float popFloat(OperandStack* stack);
    static Object* popReference(OperandStack* stack);
    static int64_t popLong(OperandStack* stack);
    static int32_t depth(const OperandStack* stack) { return static_cast<int32_t>(stack->m_top - stack->m_base); }

    static void pushReferenceDup(OperandStack* stack, Object* reference);
    static String* pushStringConstant(OperandStack* stack, int32_t n);
    static void popPushReference(OperandStack* stack, Object* value, int32_t consumed);
    static void popPushInt(OperandStack* stack, int32_t value, int32_t consumed);
    static void popPushFloat(OperandStack* stack, float value, int32_t consumed);
    static void popPushLong(OperandStack* stack, uint32_t low, uint32_t high, int32_t consumed);
    static void dup2(OperandStack* stack);
    static void dup_x2(OperandStack* stack);
    static void aaload(OperandStack* stack);
    static void iaload(OperandStack* stack);
    static void saload(OperandStack* stack);
    static void baload(OperandStack* stack);
    static void putfieldBoolean(OperandStack* stack, void* fieldAddress);
    static void arraylength(OperandStack* stack);
    static void fcmpl(OperandStack* stack);
    static void instanceOf(OperandStack* stack, int32_t classId);
    static void checkcast(OperandStack* stack, int32_t classId);
    static void athrow(OperandStack* stack);
    static void newInstance(OperandStack* stack, int32_t classId);
    static void multianewarray(OperandStack* stack, const char* descriptor, int32_t dimensions);
    static void dump(OperandStack* stack);
};

// A frame sized to a method's maximum stack depth.
template <int Depth>
struct OperandFrame {
    OperandStack stack;
    uint8_t tags[Depth];
    StackSlot slots[Depth];

    OperandFrame() { OperandStack::init(&stack, slots, tags); }
    OperandStack* operator->() { return &stack; }
    operator OperandStack*() { return &stack; }
};

// One row of a method's exception-handler table; a row with class id 0 ends the table.
struct HandlerRecord {
    int32_t classId;
    int32_t firstLabel;
    int32_t endLabel;  // exclusive
};

void throwException(java_lang_Throwable* exception);
java_lang_Throwable* getPendingException();
int32_t checkPendingException(int32_t label);
int32_t matchHandler(const HandlerRecord* table);

void pushCallName(const char* name);
void popCallName();

// Array literals: store the trailing arguments (truncated to the element width) into elements
// 0..count-1 and return the array.
ByteArray* fillByteArray(ByteArray* array, int32_t count, ...);
ShortArray* fillShortArray(ShortArray* array, int32_t count, ...);
IntArray* fillIntArray(IntArray* array, int32_t count, ...);
