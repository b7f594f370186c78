// The java.lang classes of the runtime.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct Array;

// Every exception class shares this layout and one table (Object's slots, with toString answering
// the message).
struct java_lang_Throwable : Object {
    String* message;
    String* stackTrace;

    static constexpr int32_t kClassId = ClassId::java_lang_Throwable;
    static void registerFields(java_lang_Throwable* self);
    static String* toString(Object* self);
    static const ObjectVirtualTable virtualTable;
};

// An exception object of class id classId with the Throwable layout and table, its fields
// registered; its constructor has not run. Null when the heap has no room.
java_lang_Throwable* newThrowableOfClass(int32_t classId);

struct java_lang_System {
    static void arraycopy(Array* source, int32_t sourcePosition, Array* destination, int32_t destinationPosition,
                          int32_t length);
};
