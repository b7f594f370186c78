// String and StringBuffer: UTF-16 text with a terminating zero unit that the count includes.
// Texts of up to 14 characters live inside the String; longer ones, and all StringBuffer characters,
// live in heap-1 blocks owned by the object's m_chars field, which a move rewrites. So a unit pointer
// taken from m_chars is good only until the next allocation.
//
// Checks report through debugPrint and fatalError and then do nothing further; none throws.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/object_model.h"

struct ByteArray;
struct CharArray;
struct StringBuffer;

inline constexpr int32_t kInlineUnits = 16;
inline constexpr int32_t kSharedStringBufferCapacity = 256;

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

    // Constructors of an allocated String.
    static void _init_(String* self);
    static void _init_(String* self, String* s);
    static void _init_(String* self, CharArray* ca, int32_t offset, int32_t count);
    static void _init_(String* self, CharArray* ca);
    static void _init_(String* self, StringBuffer* sb);
    static void _init_(String* self, ByteArray* b, int32_t off, int32_t len);
    static void _init_(String* self, ByteArray* b);
    static void _init_(String* self, ByteArray* b, int32_t off, int32_t len, String* enc);
    static void _init_(String* self, ByteArray* b, String* enc);
    static void _init_(String* self, const char* s);

    // Creation and conversion.
    static String* fromCString(const char* text);
    static String* fromUtf16(const char16_t* units);
    static String* fromUnits(CharArray* units, int32_t offset, int32_t count);
    // count units of native memory (not of a heap-1 block: the allocation may move those).
    static String* fromUnitPointer(const char16_t* units, int32_t count);
    // The low byte of every unit and the terminating zero, in a new ByteArray nothing refers to:
    // valid only until the next allocation.
    static const char* toCString(String* self);
    static String* valueOf(int32_t value);
    static String* valueOf(int64_t value);
    static String* valueOf(bool value);
    static String* valueOf(char16_t value);
    static String* valueOf(CharArray* data);

    // Queries.
    static bool equalsText(String* self, const char* text);            // equals(byte text)
    static bool equalsIgnoreCaseText(String* self, const char* text);  // equalsIgnoreCase(byte text)
    static bool equalsIgnoreCase(String* self, String* other);
    static int32_t compareTo(String* self, String* other);
    static int32_t indexOf(String* self, int32_t ch, int32_t from);
    static int32_t indexOf(String* self, int32_t ch);
    static int32_t lastIndexOf(String* self, int32_t ch, int32_t from);
    static int32_t lastIndexOf(String* self, int32_t ch);
    static int32_t indexOf(String* self, String* str, int32_t from);
    static int32_t indexOf(String* self, String* str);
    static bool startsWith(String* self, String* prefix, int32_t toffset);
    static bool startsWith(String* self, String* prefix);
    static bool endsWith(String* self, String* suffix);
    static bool regionMatches(String* self, bool ignoreCase, int32_t toffset, String* other, int32_t ooffset, int32_t len);
    static void getChars(String* self, int32_t srcBegin, int32_t srcEnd, CharArray* dst, int32_t dstBegin);
    static CharArray* toCharArray(String* self);
    static ByteArray* getBytes(String* self);
    static ByteArray* getBytes(String* self, String* enc);
    static String* substring(String* self, int32_t begin, int32_t end);
    static String* substring(String* self, int32_t begin);
    static String* concat(String* self, String* str);
    static String* replace(String* self, char16_t oldChar, char16_t newChar);
    static String* toLowerCase(String* self);
    static String* toUpperCase(String* self);
    static String* trim(String* self);

    // Sets the characters of a String for a text of `length` units and returns where to write them
    // (valid until the next allocation); the terminating zero is written.
    static char16_t* setLength(String* self, int32_t length);
};

struct StringBuffer : Object {
    char16_t* m_chars;  // heap 1, owner registered as this field
    int32_t m_capacity;
    int32_t m_length;

    static constexpr int32_t kClassId = ClassId::StringBuffer;
    static const ObjectVirtualTable virtualTable;

    static void destroy(Object* self);
    static String* toString(Object* self);

    static void _init_(StringBuffer* self, int32_t capacity);
    static void _init_(StringBuffer* self, String* s);
    static StringBuffer* make(int32_t capacity);

    static void ensureCapacity(StringBuffer* self, int32_t minimum);
    static void setLength(StringBuffer* self, int32_t length);
    static int32_t length(StringBuffer* self) { return self->m_length; }

    // insert(offset, units) is the one primitive; every typed insert and append goes through it.
    static StringBuffer* insertUnits(StringBuffer* self, int32_t offset, const char16_t* units, int32_t count);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, String* s);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, Object* object);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, bool value);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, char16_t value);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, int32_t value);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, int64_t value);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, float value);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, double value);
    static StringBuffer* insert(StringBuffer* self, int32_t offset, const char* text);
    template <class Value>
    static StringBuffer* append(StringBuffer* self, Value value) {
        return insert(self, self->m_length, value);
    }

    static StringBuffer* deleteRange(StringBuffer* self, int32_t start, int32_t end);  // Java's delete
    static StringBuffer* deleteCharAt(StringBuffer* self, int32_t index);
    static StringBuffer* reverse(StringBuffer* self);
    static void getChars(StringBuffer* self, int32_t srcBegin, int32_t srcEnd, CharArray* dst, int32_t dstBegin);
};

// Application::m_stringBuffer, made with capacity 256 on first use.
StringBuffer* getSharedStringBuffer();

// The text of a string as UTF-8 bytes for native use (tests, messages).
std::string toUtf8(String* string);
