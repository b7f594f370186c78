/*
 * Implements the UTF-16 String and StringBuffer of the runtime, with conversion to and from bytes,
 * C strings and numbers. A String keeps short text inside the object and longer text in a
 * qxl_malloc block, while a StringBuffer has only the block and grows it by at least doubling.
 * String::m_count includes the terminating zero, StringBuffer::m_length does not. An allocation
 * may move heap-1 blocks, so the code allocates first, reads source pointers afterwards, and
 * registers each new block's field with setRelocOwner. Multi-byte decoding passes through one
 * buffer shared by the whole application, whose contents last only until its next use.
 */
#include "runtime/string.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/object_manager.h"

namespace {

// Copies count units (overlapping ranges allowed); nothing at all for an empty range, whose
// pointers may be null.
void copyUnits(char16_t* to, const char16_t* from, int32_t count) {
    if (count > 0) {
        std::memmove(to, from, static_cast<std::size_t>(count) * sizeof(char16_t));
    }
}

// Callers go on after this returns and leave the object in a usable state, so a report must be
// followed by a fallback or a return. The message goes through "%s" so that a percent sign in it
// is printed as it is.
void report(const char* message) {
    debugPrint("%s", message);
    fatalError();
}

// Folds the ASCII letters only: 'a' (97) becomes 'A' (65), and an accented letter stays as it is.
char16_t foldCase(char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit; }

// The name has to be a beginning of the given text, not the other way round: "utf" fits "UTF-8",
// while "UTF-16" is longer than it and fails. A name of length zero fits everything.
bool isAsciiPrefixIgnoringCase(const String* name, const char* of) {
    int32_t length = name->length();
    if (static_cast<std::size_t>(length) > std::strlen(of)) {
        return false;
    }
    for (int32_t i = 0; i < length; ++i) {
        if (foldCase(name->m_chars[i]) != foldCase(static_cast<unsigned char>(of[i]))) {
            return false;
        }
    }
    return true;
}

// Case counts here, so "SJIS" is accepted and "sjis" is not.
bool isExactPrefix(const String* name, const char* of) {
    int32_t length = name->length();
    if (static_cast<std::size_t>(length) > std::strlen(of)) {
        return false;
    }
    for (int32_t i = 0; i < length; ++i) {
        if (name->m_chars[i] != static_cast<unsigned char>(of[i])) {
            return false;
        }
    }
    return true;
}

enum class Encoding { Latin1, Utf8, Sjis, Unsupported };

// The order decides for shortened names: the UTF tests come first, so a name of length zero is
// taken as UTF-8. A null name means Latin-1, and a lower-case "iso-8859-1" ends as Unsupported
// because that test is exact.
Encoding decodingOf(String* name) {
    if (name == nullptr) {
        return Encoding::Latin1;
    }
    if (isAsciiPrefixIgnoringCase(name, "UTF-8") || isAsciiPrefixIgnoringCase(name, "UTF8")) {
        return Encoding::Utf8;
    }
    if (isExactPrefix(name, "ISO-8859-1")) {
        return Encoding::Latin1;
    }
    if (isExactPrefix(name, "SJIS")) {
        return Encoding::Sjis;
    }
    return Encoding::Unsupported;
}

// Clamps [offset, offset + count) to an array of `length` elements, reporting when it had to.
bool clampRange(int32_t& offset, int32_t& count, int32_t length, const char* message) {
    // The sum is formed in 64 bits so that a large offset plus a large count cannot wrap and pass
    // the test.
    int64_t first = offset;
    int64_t end = first + count;
    if (first >= 0 && count >= 0 && end <= length) {
        return true;
    }
    report(message);
    // The start is clamped first and then serves as the lower limit of the end, so the count never
    // becomes negative. With length 8, offset 3 and count 10 become 3 and 5; offset -2 and count 5
    // have their end at 3 and become 0 and 3.
    first = std::clamp<int64_t>(first, 0, length);
    end = std::clamp<int64_t>(end, first, length);
    offset = static_cast<int32_t>(first);
    count = static_cast<int32_t>(end - first);
    return false;
}

// Copies units into a new string's storage after it exists, so that a source inside heap 1 is
// read only once the allocation (which may move it) is done.
void fillFromShared(String* self, int32_t length) {
    String::setLength(self, length);
    StringBuffer* shared = getSharedStringBuffer();
    if (shared != nullptr && length > 0) {
        // Uses the string's own length, which is 0 when setLength found no memory, so that nothing
        // is then copied.
        copyUnits(self->m_chars, shared->m_chars, self->length());
    }
}

// The unit is passed by the address of the parameter on the native stack, which a move of heap
// blocks does not touch.
void appendUnit(StringBuffer* buffer, char16_t unit) { StringBuffer::insertUnits(buffer, buffer->m_length, &unit, 1); }

// Decodes count bytes of b from off into the shared buffer; answers the number of units.
int32_t decodeIntoShared(ByteArray* bytes, int32_t off, int32_t count, Encoding encoding) {
    StringBuffer* shared = getSharedStringBuffer();
    if (shared == nullptr) {
        return 0;
    }
    // Drops the previous text but keeps the block, so repeated decoding seldom has to allocate.
    StringBuffer::setLength(shared, 0);
    // Goes through the array object for each byte and keeps no pointer to the elements, because
    // appendUnit may grow the buffer and that allocation may move blocks.
    auto byteAt = [&](int32_t i) { return static_cast<uint8_t>((*bytes)[off + i]); };
    for (int32_t i = 0; i < count;) {
        uint8_t b = byteAt(i);
        if (encoding == Encoding::Sjis) {
            // Bytes 0 to 127 and 160 to 223 stand alone; the others lead a pair. The pair is
            // stored as one unit without conversion to Unicode: 0x82 0xA0 becomes 0x82A0.
            if (b > 127 && (b < 160 || b > 223)) {
                if (i + 1 >= count) {
                    report("SJISDataFormatException");
                    // This leaves the whole loop, so the units decoded before the cut-off pair are
                    // kept.
                    break;
                }
                appendUnit(shared, static_cast<char16_t>((b << 8) | byteAt(i + 1)));
                i += 2;
            } else {
                appendUnit(shared, b);
                i += 1;
            }
            continue;
        }
        if (encoding != Encoding::Utf8) {
            appendUnit(shared, b);
            i += 1;
            continue;
        }
        // The upper four bits tell the length of the sequence. Values 8 to 11 are continuation
        // bytes without a start and 15 would start a four-byte form; both go to the default case,
        // which reports and skips one byte.
        switch (b >> 4) {
            case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
                appendUnit(shared, b);
                i += 1;
                break;
            case 12: case 13:
                if (i + 1 >= count || (byteAt(i + 1) & 0xC0) != 0x80) {
                    report("UTFDataFormatException");
                    i += 1;  // go on after the byte that starts no valid sequence
                    break;
                }
                // Five bits of the first byte and six of the second: C3 A9 gives (3 << 6) | 0x29 =
                // 0xE9. The pair C0 80 gives unit 0, the form in which getBytes writes it.
                appendUnit(shared, static_cast<char16_t>(((b & 0x1F) << 6) | (byteAt(i + 1) & 0x3F)));
                i += 2;
                break;
            case 14:
                if (i + 2 >= count || (byteAt(i + 1) & 0xC0) != 0x80 || (byteAt(i + 2) & 0xC0) != 0x80) {
                    report("UTFDataFormatException");
                    // Only the first byte is skipped, so the bytes after it are examined afresh:
                    // E2 82 41 reports twice and then still yields 'A'.
                    i += 1;
                    break;
                }
                // Four, six and six bits: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. Halves of
                // a surrogate pair pass through as two separate units.
                appendUnit(shared, static_cast<char16_t>(((b & 0x0F) << 12) | ((byteAt(i + 1) & 0x3F) << 6) | (byteAt(i + 2) & 0x3F)));
                i += 3;
                break;
            default:
                report("UTFDataFormatException");
                i += 1;
                break;
        }
    }
    // Read from the buffer and not counted in the loop, so units that found no room are not
    // included.
    return shared->m_length;
}

// The memory is zeroed, so m_chars starts as null. setLength depends on that, since it frees any
// other pointer that is not the inline storage.
String* newString() { return newObject<String>(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// String
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable String::virtualTable = {
    String::destroy, String::equals, Object::clone, String::toString, String::hashCode, Object::queryInterface,
};

// Only a separate block is freed; the inline storage goes with the object. The null afterwards
// makes a second call harmless.
void String::destroy(Object* self) {
    auto* string = static_cast<String*>(self);
    if (string->m_chars != nullptr && string->m_chars != string->m_inline) {
        qxl_free(string->m_chars);
    }
    string->m_chars = nullptr;
}

bool String::equals(Object* self, Object* other) {
    if (other == nullptr || other->m_classId != ClassId::String) {
        return false;
    }
    if (self == other) {
        return true;
    }
    auto* a = static_cast<String*>(self);
    auto* b = static_cast<String*>(other);
    // The counts are compared first, so memcmp stays inside both texts. Lengths include the
    // terminator on both sides, which makes no difference to the result.
    return a->m_count == b->m_count &&
           std::memcmp(a->m_chars, b->m_chars, static_cast<std::size_t>(a->m_count) * sizeof(char16_t)) == 0;
}

String* String::toString(Object* self) { return static_cast<String*>(self); }

// Uses Java's factor of 31 but runs over the terminator too, so "a" gives 31 * 97 + 0 = 3007.
// Equal strings have equal counts and therefore equal hashes. The sum is unsigned so that overflow
// wraps.
int32_t String::hashCode(Object* self) {
    auto* string = static_cast<String*>(self);
    uint32_t hash = 0;
    for (int32_t i = 0; i < string->m_count; ++i) {
        hash = 31 * hash + string->m_chars[i];
    }
    return static_cast<int32_t>(hash);
}

// Throws the old text away and sets up storage for length units plus the zero; the units before
// the zero are for the caller to fill. A negative length counts as 0. When memory runs out the
// string becomes empty, so a caller has to look at length() to learn how much it may write.
char16_t* String::setLength(String* self, int32_t length) {
    if (self->m_chars != nullptr && self->m_chars != self->m_inline) {
        qxl_free(self->m_chars);
    }
    length = std::max(length, 0);
    self->m_count = length + 1;
    // The comparison is strict and m_count includes the zero, so the longest inline text has
    // kInlineUnits - 2 units.
    if (self->m_count < kInlineUnits) {
        self->m_chars = self->m_inline;
    } else {
        self->m_chars = static_cast<char16_t*>(qxl_malloc(self->m_count * 2));
        if (self->m_chars == nullptr) {
            self->m_count = 1;
            self->m_chars = self->m_inline;
            length = 0;
        } else {
            // Has to come after the assignment, because the call registers the field as owner of
            // the block it points to at that moment. Without it a defragmentation could not update
            // m_chars.
            setRelocOwner(reinterpret_cast<void**>(&self->m_chars));
        }
    }
    self->m_chars[length] = 0;
    return self->m_chars;
}

void String::_init_(String* self) { setLength(self, 0); }

void String::_init_(String* self, String* s) {
    if (s == nullptr) {
        report("String::_init_ s=null");
        setLength(self, 0);
        return;
    }
    // A copy always uses a block, however short.
    if (self->m_chars != nullptr && self->m_chars != self->m_inline) {
        qxl_free(self->m_chars);
    }
    self->m_count = s->m_count;
    self->m_chars = static_cast<char16_t*>(qxl_malloc(self->m_count * 2));
    if (self->m_chars == nullptr) {
        setLength(self, 0);
        return;
    }
    setRelocOwner(reinterpret_cast<void**>(&self->m_chars));
    // m_count covers the terminator, so the zero is copied along with the text. The source pointer
    // is read here, after the allocation that may have moved it.
    copyUnits(self->m_chars, s->m_chars, s->m_count);
}

void String::_init_(String* self, CharArray* ca, int32_t offset, int32_t count) {
    if (ca == nullptr) {
        report("String::init ca=null");
        setLength(self, 0);
        return;
    }
    clampRange(offset, count, ca->length, "String::init offset/count");
    setLength(self, count);
    // elements() is called only now, since setLength may have moved the array's storage.
    copyUnits(self->m_chars, ca->elements() + offset, count);
}

void String::_init_(String* self, CharArray* ca) { _init_(self, ca, 0, ca != nullptr ? ca->length : 0); }

void String::_init_(String* self, StringBuffer* sb) {
    if (sb == nullptr) {
        report("String::_init_ sb=null");
        setLength(self, 0);
        return;
    }
    setLength(self, sb->m_length);
    // Takes the length from the new string, so nothing is copied if its allocation failed.
    copyUnits(self->m_chars, sb->m_chars, self->length());
}

void String::_init_(String* self, ByteArray* b, int32_t off, int32_t len) { _init_(self, b, off, len, nullptr); }

void String::_init_(String* self, ByteArray* b) { _init_(self, b, 0, b != nullptr ? b->length : 0, nullptr); }

void String::_init_(String* self, ByteArray* b, String* enc) { _init_(self, b, 0, b != nullptr ? b->length : 0, enc); }

// Latin-1 is widened directly into the string. The other encodings yield a number of units that is
// known only after decoding, so they go through the shared buffer.
void String::_init_(String* self, ByteArray* b, int32_t off, int32_t len, String* enc) {
    if (b == nullptr) {
        report("String::init b=null");
        setLength(self, 0);
        return;
    }
    clampRange(off, len, b->length, "String::init offset/count");
    Encoding encoding = decodingOf(enc);
    if (encoding == Encoding::Unsupported) {
        report("encoding not supported");
        setLength(self, 0);
        return;
    }
    if (encoding == Encoding::Latin1) {
        setLength(self, len);
        // Fetched after setLength, which may move blocks. The loop below allocates nothing, so the
        // pointer stays good for its duration.
        const int8_t* bytes = b->elements() + off;
        for (int32_t i = 0; i < len; ++i) {
            // The cast to uint8_t prevents sign extension: the byte 0xE9 becomes unit 0x00E9 and
            // not 0xFFE9.
            self->m_chars[i] = static_cast<uint8_t>(bytes[i]);
        }
        return;
    }
    fillFromShared(self, decodeIntoShared(b, off, len, encoding));
}

// Each byte becomes one unit, as in Latin-1, so UTF-8 text with accents passed here would come out
// as two units per letter. Null gives the empty string.
void String::_init_(String* self, const char* s) {
    if (s == nullptr) {
        s = "";
    }
    auto length = static_cast<int32_t>(std::strlen(s));
    setLength(self, length);
    for (int32_t i = 0; i < length; ++i) {
        self->m_chars[i] = static_cast<unsigned char>(s[i]);
    }
}

String* String::fromCString(const char* text) {
    String* string = newString();
    if (string != nullptr) {
        _init_(string, text);
    }
    return string;
}

// The units must be non-null and end with a zero, which is not copied as part of the count.
String* String::fromUtf16(const char16_t* units) {
    int32_t count = 0;
    while (units[count] != 0) {
        ++count;
    }
    return fromUnitPointer(units, count);
}

// Two allocations run before units is read, so the pointer must not lead into a heap-1 block,
// which could move meanwhile. A native array or a local variable is fine.
String* String::fromUnitPointer(const char16_t* units, int32_t count) {
    String* string = newString();
    if (string == nullptr) {
        return nullptr;
    }
    setLength(string, count);
    copyUnits(string->m_chars, units, string->length());
    return string;
}

String* String::fromUnits(CharArray* units, int32_t offset, int32_t count) {
    String* string = newString();
    if (string != nullptr) {
        _init_(string, units, offset, count);
    }
    return string;
}

// Keeps the low byte of each unit, so U+20AC becomes 0xAC. Running to m_count copies the zero as
// well and ends the C string. The result points into a new ByteArray and is good only while that
// array's storage stays where it is; callers neither free it nor keep it.
const char* String::toCString(String* self) {
    ByteArray* bytes = newByteArray(self->m_count);
    if (bytes == nullptr || bytes->m_data == nullptr) {
        return "";
    }
    for (int32_t i = 0; i < self->m_count; ++i) {
        (*bytes)[i] = static_cast<int8_t>(self->m_chars[i] & 0xFF);
    }
    return reinterpret_cast<const char*>(bytes->elements());
}

String* String::valueOf(int32_t value) {
    // The longest value, "-2147483648", needs 12 bytes with its zero. The 64-bit version below
    // needs 21 of its 24.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return fromCString(text);
}

String* String::valueOf(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    return fromCString(text);
}

String* String::valueOf(bool value) { return fromCString(value ? "true" : "false"); }

// Unit 0 gives an empty string, not a string of length 1 that holds a zero.
String* String::valueOf(char16_t value) { return value == 0 ? fromCString("") : fromUnitPointer(&value, 1); }

String* String::valueOf(CharArray* data) { return data != nullptr ? callToString(data) : fromCString("null"); }

// Answers whether text begins with this string: "ab" against "abc" is true, and "abcd" against
// "abc" meets the zero at index 3 and is false. Testing for that zero first keeps the loop inside
// text.
bool String::equalsText(String* self, const char* text) {
    for (int32_t i = 0; i < self->length(); ++i) {
        if (text[i] == '\0' || self->m_chars[i] != static_cast<unsigned char>(text[i])) {
            return false;
        }
    }
    return true;
}

bool String::equalsIgnoreCaseText(String* self, const char* text) {
    for (int32_t i = 0; i < self->length(); ++i) {
        if (text[i] == '\0' || foldCase(self->m_chars[i]) != foldCase(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

// Like equalsIgnoreCaseText, this looks only at this string's units: "AB" against "abc" is true,
// while a longer string against a shorter one is false.
bool String::equalsIgnoreCase(String* self, String* other) {
    if (other == nullptr) {
        return false;
    }
    if (self->length() > other->length()) {
        return false;
    }
    for (int32_t i = 0; i < self->length(); ++i) {
        if (foldCase(self->m_chars[i]) != foldCase(other->m_chars[i])) {
            return false;
        }
    }
    return true;
}

// The terminator takes part, so a shorter text sorts before a longer one that begins with it: "ab"
// against "abc" gives 0 - 'c' = -99. Callers should use only the sign. The other string must not
// be null.
int32_t String::compareTo(String* self, String* other) {
    int32_t shorter = std::min(self->m_count, other->m_count);
    for (int32_t i = 0; i < shorter; ++i) {
        if (self->m_chars[i] != other->m_chars[i]) {
            return self->m_chars[i] - other->m_chars[i];
        }
    }
    return self->m_count - other->m_count;
}

// A negative start counts as 0, and a start past the end finds nothing. The unit is compared as a
// 32-bit number, so a character above 0xFFFF is never found.
int32_t String::indexOf(String* self, int32_t ch, int32_t from) {
    for (int32_t i = std::max(from, 0); i < self->length(); ++i) {
        if (self->m_chars[i] == ch) {
            return i;
        }
    }
    return -1;
}

int32_t String::indexOf(String* self, int32_t ch) { return indexOf(self, ch, 0); }

int32_t String::lastIndexOf(String* self, int32_t ch, int32_t from) {
    // Starting at length() looks at the terminator first, which can match only when ch is 0. A
    // negative start skips the loop and gives -1.
    for (int32_t i = std::min(from, self->length()); i >= 0; --i) {
        if (self->m_chars[i] == ch) {
            return i;
        }
    }
    return -1;
}

int32_t String::lastIndexOf(String* self, int32_t ch) { return lastIndexOf(self, ch, self->length()); }

int32_t String::indexOf(String* self, String* str, int32_t from) {
    if (str == nullptr) {
        return -1;
    }
    if (str->length() == 1) {
        return indexOf(self, str->m_chars[0], from);
    }
    // The last position tried is where str still fits: for "hello" and "lo" that is 5 - 2 = 3,
    // where it is found. A longer str makes the limit negative and the loop does not run. An empty
    // str matches at the first position tried.
    for (int32_t i = std::max(from, 0); i <= self->length() - str->length(); ++i) {
        if (std::memcmp(self->m_chars + i, str->m_chars, static_cast<std::size_t>(str->length()) * sizeof(char16_t)) == 0) {
            return i;
        }
    }
    return -1;
}

int32_t String::indexOf(String* self, String* str) { return indexOf(self, str, 0); }

bool String::startsWith(String* self, String* prefix, int32_t toffset) {
    // An offset equal to length() is still allowed, so an empty prefix matches at the very end.
    // The sum is 64-bit to keep a large offset from wrapping.
    if (toffset < 0 || toffset >= self->m_count || prefix == nullptr ||
        static_cast<int64_t>(toffset) + prefix->length() > self->length()) {
        return false;
    }
    return std::memcmp(self->m_chars + toffset, prefix->m_chars, static_cast<std::size_t>(prefix->length()) * sizeof(char16_t)) == 0;
}

bool String::startsWith(String* self, String* prefix) { return startsWith(self, prefix, 0); }

bool String::endsWith(String* self, String* suffix) {
    // A suffix longer than the string gives a negative offset, which startsWith rejects: for "ab"
    // and "cab" it is -1.
    return suffix != nullptr && startsWith(self, suffix, self->length() - suffix->length());
}

bool String::regionMatches(String* self, bool ignoreCase, int32_t toffset, String* other, int32_t ooffset, int32_t len) {
    // The limits are m_count, so a region may reach over the terminator: in "ab", offset 1 and len
    // 2 compare 'b' and the zero. A negative len that passes these tests compares nothing and
    // gives true.
    if (other == nullptr || toffset < 0 || ooffset < 0 || static_cast<int64_t>(toffset) + len > self->m_count ||
        static_cast<int64_t>(ooffset) + len > other->m_count) {
        return false;
    }
    for (int32_t i = 0; i < len; ++i) {
        char16_t a = self->m_chars[toffset + i];
        char16_t b = other->m_chars[ooffset + i];
        if (a != b && (!ignoreCase || foldCase(a) != foldCase(b))) {
            return false;
        }
    }
    return true;
}

// Checks everything before copying, so a rejected call leaves dst unchanged. srcEnd may equal
// m_count, in which case the terminator is copied too.
void String::getChars(String* self, int32_t srcBegin, int32_t srcEnd, CharArray* dst, int32_t dstBegin) {
    if (srcBegin < 0) {
        return report("getChars srcBegin >= 0");
    }
    if (srcEnd > self->m_count) {
        return report("getChars srcEnd <= m_count");
    }
    if (srcBegin > srcEnd) {
        return report("srcBegin <= srcEnd");
    }
    int32_t count = srcEnd - srcBegin;
    if (dst == nullptr || dstBegin < 0 || static_cast<int64_t>(dstBegin) + count > dst->length) {
        return report("dstBegin + count <= dst->length");
    }
    copyUnits(dst->elements() + dstBegin, self->m_chars + srcBegin, count);
}

CharArray* String::toCharArray(String* self) {
    CharArray* array = newCharArray(self->length());
    // An array object can exist without its storage, so both are tested.
    if (array != nullptr && array->m_data != nullptr) {
        copyUnits(array->elements(), self->m_chars, array->length);
    }
    return array;
}

ByteArray* String::getBytes(String* self) {
    ByteArray* array = newByteArray(self->length());
    for (int32_t i = 0; array != nullptr && i < array->length; ++i) {
        (*array)[i] = static_cast<int8_t>(self->m_chars[i] & 0xFF);
    }
    return array;
}

ByteArray* String::getBytes(String* self, String* enc) {
    // Unlike the constructors, a null encoding is refused here; the overload without a name
    // returns the low byte of each unit.
    if (enc == nullptr || !(isAsciiPrefixIgnoringCase(enc, "UTF-8") || isAsciiPrefixIgnoringCase(enc, "UTF8"))) {
        report("encoding not supported");
        return nullptr;
    }
    int32_t size = 0;
    for (int32_t i = 0; i < self->length(); ++i) {
        char16_t unit = self->m_chars[i];
        // This pass only measures. Its limits have to agree with those of the writing pass below,
        // or the array would be too small or end in unused bytes. Unit 0 takes two bytes (C0 80),
        // so the output contains no zero byte.
        size += unit >= 1 && unit <= 127 ? 1 : (unit <= 2047 ? 2 : 3);
    }
    ByteArray* array = newByteArray(size);
    if (array == nullptr) {
        return nullptr;
    }
    int32_t at = 0;
    for (int32_t i = 0; i < self->length(); ++i) {
        // For example 0xE9 is written as C3 A9 and 0x20AC as E2 82 AC. The two halves of a
        // surrogate pair are written separately, three bytes each.
        char16_t unit = self->m_chars[i];
        if (unit >= 1 && unit <= 127) {
            (*array)[at++] = static_cast<int8_t>(unit);
        } else if (unit <= 2047) {
            (*array)[at++] = static_cast<int8_t>(0xC0 | ((unit >> 6) & 0x1F));
            (*array)[at++] = static_cast<int8_t>(0x80 | (unit & 0x3F));
        } else {
            (*array)[at++] = static_cast<int8_t>(0xE0 | (unit >> 12));
            (*array)[at++] = static_cast<int8_t>(0x80 | ((unit >> 6) & 0x3F));
            (*array)[at++] = static_cast<int8_t>(0x80 | (unit & 0x3F));
        }
    }
    return array;
}

// A reversed range gives an empty string, while one that sticks out is cut to fit: (2, 9) on
// "hello" becomes (2, 5) and gives "llo". Both are reported. The result is a new string even for
// the full range.
String* String::substring(String* self, int32_t begin, int32_t end) {
    if (begin > end) {
        report("substring index");
        return fromCString("");
    }
    if (begin < 0 || end > self->length()) {
        report("substring index");
        begin = std::clamp(begin, 0, self->length());
        // begin is already clamped here and serves as the lower limit, so the length below cannot
        // be negative.
        end = std::clamp(end, begin, self->length());
    }
    String* result = newString();
    if (result == nullptr) {
        return nullptr;
    }
    setLength(result, end - begin);
    copyUnits(result->m_chars, self->m_chars + begin, end - begin);
    return result;
}

String* String::substring(String* self, int32_t begin) { return substring(self, begin, self->length()); }

String* String::concat(String* self, String* str) {
    // A null part is left out, either side: a string constant that a damaged archive lacks reads as
    // null, and the names built from constants must not end the program.
    if (str == nullptr || str->length() == 0) {
        // Returns the same object and not a copy; with both parts null the result is null.
        return self;
    }
    if (self == nullptr) {
        return str;
    }
    String* result = newString();
    if (result == nullptr) {
        return nullptr;
    }
    setLength(result, self->length() + str->length());
    copyUnits(result->m_chars, self->m_chars, self->length());
    copyUnits(result->m_chars + self->length(), str->m_chars, str->length());
    return result;
}

namespace {

// A new string of self's units, each passed through change.
template <class Change>
String* mapUnits(String* self, Change change) {
    String* result = newObject<String>();
    if (result == nullptr) {
        return nullptr;
    }
    String::setLength(result, self->length());
    for (int32_t i = 0; i < self->length(); ++i) {
        // Both pointers are read through their objects for each unit, so no raw pointer outlives
        // the allocation above.
        result->m_chars[i] = change(self->m_chars[i]);
    }
    return result;
}

}  // namespace

String* String::replace(String* self, char16_t oldChar, char16_t newChar) {
    // Returns the string itself when nothing would change, which saves an allocation.
    if (oldChar == newChar || indexOf(self, oldChar, 0) < 0) {
        return self;
    }
    return mapUnits(self, [=](char16_t unit) { return unit == oldChar ? newChar : unit; });
}

// Only A to Z are changed, but the result is always a new string, even when there was nothing to
// convert.
String* String::toLowerCase(String* self) {
    return mapUnits(self, [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; });
}

String* String::toUpperCase(String* self) {
    return mapUnits(self, [](char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit; });
}

String* String::trim(String* self) {
    int32_t begin = 0;
    int32_t end = self->length();
    // Strips every unit up to 32, control characters included. Because both loops stop when the
    // ends meet, a text of blanks gives an empty string: "  a " ends with begin 2 and end 3.
    while (begin < end && self->m_chars[begin] <= 32) {
        ++begin;
    }
    while (end > begin && self->m_chars[end - 1] <= 32) {
        --end;
    }
    return substring(self, begin, end);
}

// Returns native memory outside the collected heaps, so the result stays good across collections.
// Unit 0 becomes a single zero byte here, unlike in getBytes, and a null string gives empty text.
std::string toUtf8(String* string) {
    std::string out;
    for (int32_t i = 0; string != nullptr && i < string->length(); ++i) {
        char16_t unit = string->m_chars[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// StringBuffer
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable StringBuffer::virtualTable = {
    StringBuffer::destroy, Object::equals, Object::clone, StringBuffer::toString, Object::hashCode, Object::queryInterface,
};

void StringBuffer::destroy(Object* self) {
    auto* buffer = static_cast<StringBuffer*>(self);
    if (buffer->m_chars != nullptr) {
        qxl_free(buffer->m_chars);
        buffer->m_chars = nullptr;
    }
}

String* StringBuffer::toString(Object* self) {
    String* string = newObject<String>();
    if (string != nullptr) {
        String::_init_(string, static_cast<StringBuffer*>(self));
    }
    return string;
}

void StringBuffer::_init_(StringBuffer* self, int32_t capacity) {
    // Overwrites the pointer without freeing it, so this is only for a buffer that owns no block
    // yet. With capacity 0 no block is made and m_chars stays null until something is inserted.
    self->m_chars = nullptr;
    self->m_capacity = 0;
    self->m_length = 0;
    ensureCapacity(self, capacity);
    self->m_length = 0;
}

void StringBuffer::_init_(StringBuffer* self, String* s) {
    // Just enough for the text and its terminator, so the insert below does not have to grow the
    // buffer. The 5 is for "null" and its zero, which insert writes for a null string.
    _init_(self, s != nullptr ? s->m_count : 5);
    insert(self, 0, s);
}

StringBuffer* StringBuffer::make(int32_t capacity) {
    StringBuffer* buffer = newObject<StringBuffer>();
    if (buffer != nullptr) {
        _init_(buffer, capacity);
    }
    return buffer;
}

// Reports no result: callers compare m_capacity afterwards, since on failure the buffer stays as
// it was. The minimum must already include room for the terminator if one is wanted.
void StringBuffer::ensureCapacity(StringBuffer* self, int32_t minimum) {
    if (self->m_capacity >= minimum) {
        return;
    }
    // Doubling keeps a series of appends from copying the text each time: from 16, a minimum of 17
    // gives 32 and a minimum of 100 gives 100. The 64-bit sum and the limit below make sure that
    // the size in bytes, twice the capacity, fits in an int32_t.
    int64_t wanted = std::max<int64_t>(minimum, 2 * static_cast<int64_t>(self->m_capacity));
    if (wanted > INT32_MAX / 2) {
        report("StringBuffer capacity");
        return;
    }
    auto capacity = static_cast<int32_t>(wanted);
    auto* units = static_cast<char16_t*>(qxl_malloc(capacity * 2));
    if (units == nullptr) {
        return;
    }
    // The old block may have moved during that allocation: read it through the field now.
    if (self->m_chars != nullptr) {
        copyUnits(units, self->m_chars, self->m_capacity);
        qxl_free(self->m_chars);
    }
    self->m_chars = units;
    self->m_capacity = capacity;
    setRelocOwner(reinterpret_cast<void**>(&self->m_chars));
}

void StringBuffer::setLength(StringBuffer* self, int32_t length) {
    if (length < 0) {
        report("StringBuffer setLength");
        return;
    }
    // A length equal to the capacity does not grow the buffer. The text then fills the block with
    // no room for a terminator, which is why the zero is written below only when it fits.
    if (length >= self->m_capacity) {
        ensureCapacity(self, length);
    }
    if (length > self->m_capacity) {
        return;  // no room: nothing changes
    }
    // Units past the old length read zero, never what an earlier, longer text left there.
    if (length > self->m_length) {
        std::memset(self->m_chars + self->m_length, 0, static_cast<std::size_t>(length - self->m_length) * sizeof(char16_t));
    }
    if (length < self->m_capacity) {
        self->m_chars[length] = 0;
    }
    self->m_length = length;
}

namespace {

// Makes room for count units at offset; answers false (after reporting) when nothing may be inserted.
bool openGap(StringBuffer* self, int32_t offset, int32_t count) {
    if (offset < 0 || offset > self->m_length) {
        report("StringBuffer insert offset");
        return false;
    }
    // The extra unit is for the terminator: a length of 3 with 2 units to insert needs a capacity
    // of 6.
    StringBuffer::ensureCapacity(self, self->m_length + count + 1);
    if (self->m_capacity < self->m_length + count + 1) {
        return false;
    }
    // Moves the tail up and leaves m_length alone; the caller fills the gap, adds count and writes
    // the zero. In "abc" with offset 1 and count 2, "bc" moves to index 3. The ranges may overlap,
    // which copyUnits allows.
    copyUnits(self->m_chars + offset + count, self->m_chars + offset, self->m_length - offset);
    return true;
}

}  // namespace

// The units are read after openGap may have allocated and moved blocks, so they must not come from
// a heap-1 block or from this buffer. Text of a String goes through its own overload.
StringBuffer* StringBuffer::insertUnits(StringBuffer* self, int32_t offset, const char16_t* units, int32_t count) {
    if (!openGap(self, offset, count)) {
        return self;
    }
    copyUnits(self->m_chars + offset, units, count);
    self->m_length += count;
    self->m_chars[self->m_length] = 0;
    return self;
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, const char* text) {
    auto count = static_cast<int32_t>(std::strlen(text));
    if (!openGap(self, offset, count)) {
        return self;
    }
    for (int32_t i = 0; i < count; ++i) {
        self->m_chars[offset + i] = static_cast<unsigned char>(text[i]);
    }
    self->m_length += count;
    self->m_chars[self->m_length] = 0;
    return self;
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, String* s) {
    if (s == nullptr) {
        return insert(self, offset, "null");
    }
    int32_t count = s->length();
    if (!openGap(self, offset, count)) {
        return self;
    }
    // Read the string's units only now: making room may have moved them.
    copyUnits(self->m_chars + offset, s->m_chars, count);
    self->m_length += count;
    self->m_chars[self->m_length] = 0;
    return self;
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, Object* object) {
    if (object == nullptr) {
        return insert(self, offset, "null");
    }
    // If toString finds no memory and returns null, the String overload inserts "null".
    return insert(self, offset, callToString(object));
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, bool value) {
    return insert(self, offset, value ? "true" : "false");
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, char16_t value) {
    // A zero is inserted as a real unit and counted, unlike in String::valueOf, which turns it
    // into empty text.
    return insertUnits(self, offset, &value, 1);
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return insert(self, offset, text);
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    return insert(self, offset, text);
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, float value) {
    return insert(self, offset, static_cast<double>(value));
}

StringBuffer* StringBuffer::insert(StringBuffer* self, int32_t offset, double value) {
    // "%lf" writes all digits before the point and six after it, so 1.5 becomes "1.500000". The
    // largest double has 309 digits before the point; with sign, point, decimals and zero that
    // makes 318 bytes.
    char text[400];
    std::snprintf(text, sizeof text, "%lf", value);
    return insert(self, offset, text);
}

StringBuffer* StringBuffer::deleteRange(StringBuffer* self, int32_t start, int32_t end) {
    if (end < start) {
        report("StringBuffer::delete end >= start");
        return self;
    }
    if (start < 0 || start > self->m_length) {
        report("StringBuffer::delete start >= 0 && start <= currentLength");
        return self;
    }
    // An end past the text means up to the end, without a report. Deleting 2 to 4 from "abcdef"
    // moves "ef" down to index 2 and leaves length 4.
    end = std::min(end, self->m_length);
    copyUnits(self->m_chars + start, self->m_chars + end, self->m_length - end);
    self->m_length -= end - start;
    // When nothing was removed the text may still fill the whole block, or there may be no block
    // at all, so the zero is written only if it has a place.
    if (self->m_length < self->m_capacity) {
        self->m_chars[self->m_length] = 0;
    }
    return self;
}

// An index equal to the length removes nothing and is not reported, because deleteRange cuts the
// end back to the length.
StringBuffer* StringBuffer::deleteCharAt(StringBuffer* self, int32_t index) { return deleteRange(self, index, index + 1); }

StringBuffer* StringBuffer::reverse(StringBuffer* self) {
    // A buffer made with capacity 0 has no block yet.
    if (self->m_chars != nullptr) {
        std::reverse(self->m_chars, self->m_chars + self->m_length);
    }
    return self;
}

void StringBuffer::getChars(StringBuffer* self, int32_t srcBegin, int32_t srcEnd, CharArray* dst, int32_t dstBegin) {
    if (dst == nullptr) {
        return report("dst");
    }
    if (srcBegin < 0) {
        return report("srcBegin >= 0");
    }
    if (dstBegin < 0) {
        return report("dstBegin >= 0");
    }
    if (srcEnd > self->m_length) {
        return report("srcEnd <= currentLength");
    }
    if (srcBegin > srcEnd) {
        return report("srcBegin <= srcEnd");
    }
    // srcBegin <= srcEnd <= m_length holds by now, so the difference is not negative, and the
    // 64-bit sum cannot wrap.
    if (static_cast<int64_t>(dstBegin) + (srcEnd - srcBegin) > dst->length) {
        return report("dstBegin + (srcEnd - srcBegin) < dst->length");
    }
    copyUnits(dst->elements() + dstBegin, self->m_chars + srcBegin, srcEnd - srcBegin);
}

// Made on first use and then kept by the application. If memory is short the field stays null and
// the next call tries again, so callers have to test the result. Since everyone gets the same
// buffer, text must be copied out before other code can decode into it, as fillFromShared does.
StringBuffer* getSharedStringBuffer() {
    Application* application = Application::getInstance();
    if (application->m_stringBuffer == nullptr) {
        application->m_stringBuffer = StringBuffer::make(kSharedStringBufferCapacity);
    }
    return application->m_stringBuffer;
}
