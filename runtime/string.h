// String and StringBuffer: UTF-16 text with a terminating zero unit that the count includes.
// Texts of up to 14 characters live inside the String; longer ones, and all StringBuffer characters,
// live in heap-1 blocks owned by the object's m_chars field, which a move rewrites.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct CharArray;

inline constexpr int32_t kInlineUnits = 16;

struct String : Object {
    char16_t m_inline[kInlineUnits];
    char16_t* m_chars;  // m_inline when m_count < 16, else heap 1
    int32_t m_count;    // units stored, the terminating zero included

    static constexpr int32_t kClassId = ClassId::String;
    static const ObjectVirtualTable virtualTable;

    int32_t length() const { return m_count - 1; }

    // Table slots.
    static void destroy(Object* self);
    static bool equals(Object* self, Object* other);
    static String* toString(Object* self);
    static int32_t hashCode(Object* self);

    // One unit per byte (0..255) of a zero-terminated 8-bit text.
    static String* fromCString(const char* text);
    // count units of a CharArray from offset.
    static String* fromUnits(CharArray* units, int32_t offset, int32_t count);
    // count units of native memory (not of a heap-1 block: the allocation may move those).
    static String* fromUnitPointer(const char16_t* units, int32_t count);

    // Sets the characters of a new String for a text of `length` units and returns where to write
    // them (valid until the next allocation); the terminating zero is written.
    static char16_t* setLength(String* self, int32_t length);
};

struct StringBuffer : Object {
    char16_t* m_chars;  // heap 1, owner registered as this field
    int32_t m_capacity;
    int32_t m_length;

    static constexpr int32_t kClassId = ClassId::StringBuffer;
};
