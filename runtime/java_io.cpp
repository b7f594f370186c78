/*
 * Implements the java.io byte streams over hand-filled virtual tables: defaults for input and
 * output, data streams that code big-endian values and length-prefixed text over a wrapped stream,
 * streams over byte arrays, and print and console output. Calls through a stream's table reach the
 * subclass's entry, so defaults can be built on methods that the subclass replaces. Errors are not
 * C++ exceptions: a method leaves an exception pending and returns a plain value such as 0 or
 * null, so a caller must look for a pending exception before it trusts a result. The _init_
 * functions register reference fields before they store into them.
 */
#include "runtime/java_io.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/translated.h"

namespace {

// Arguments for StaticClass::getStringConstant in print(bool); they must change whenever the
// string constants are renumbered.
constexpr int32_t kTrueTextConstant = 194;
constexpr int32_t kFalseTextConstant = 195;
// The largest value an unsigned 16-bit length holds. It limits encoded bytes, not characters:
// 21845 units of three bytes make exactly 65535 and pass, one more is refused.
constexpr int32_t kMaximumUtfLength = 65535;

// The check that follows a call that can raise a checked exception: native code here has no
// handler tables, so a pending exception means "return a zero result".
bool raised(int32_t label) { return checkPendingException(label) != 0; }

}  // namespace

// Returns false with an exception pending, so callers just return. An empty range at the very end
// (off equal to the length, len 0) is accepted.
bool checkRange(ByteArray* b, int32_t off, int32_t len) {
    if (b == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return false;
    }
    // Subtracting avoids the overflow that off + len could have: with length 10, off 8 and len
    // 2147483647, the test compares len with 2 and refuses. The sign tests come first so that the
    // subtraction itself cannot overflow.
    if (off < 0 || len < 0 || len > b->length - off) {
        throwNewException(ClassId::java_lang_IndexOutOfBoundsException);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// InputStream and OutputStream defaults
// ---------------------------------------------------------------------------------------------

const java_io_InputStream::VirtualTable java_io_InputStream::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    java_io_InputStream::readInto,
    java_io_InputStream::readArray,
    java_io_InputStream::read,
    java_io_InputStream::skip,
    java_io_InputStream::available,
    java_io_InputStream::close,
    java_io_InputStream::mark,
    java_io_InputStream::reset,
    java_io_InputStream::markSupported,
};

// A stream that does not replace this entry is at its end from the start.
int32_t java_io_InputStream::read(java_io_InputStream*) { return -1; }

// Builds a bulk read from single reads, so a subclass needs to supply only read. It goes on until
// len bytes are stored or the data ends, and bytes stored before an exception stay in b although
// the result is then 0.
int32_t java_io_InputStream::readInto(java_io_InputStream* self, ByteArray* b, int32_t off, int32_t len) {
    if (!checkRange(b, off, len)) {
        return 0;
    }
    if (len == 0) {
        return 0;
    }
    int32_t first = streamRead(self);
    if (raised(0) || first < 0) {
        // -1 is kept for a plain end of data. When an exception is pending the result is 0, even
        // if the read itself gave a negative value.
        return first < 0 && getPendingException() == nullptr ? -1 : 0;
    }
    (*b)[off] = static_cast<int8_t>(first);
    // Starts at 1 because the first byte is already stored. From here the end of data only
    // shortens the count; the next call is the one that answers -1.
    int32_t n = 1;
    for (; n < len; ++n) {
        int32_t c = streamRead(self);
        if (raised(1)) {
            return 0;
        }
        if (c < 0) {
            break;
        }
        (*b)[off + n] = static_cast<int8_t>(c);
    }
    return n;
}

// The null test has to come first because b->length is read here, before any range check can run.
int32_t java_io_InputStream::readArray(java_io_InputStream* self, ByteArray* b) {
    if (b == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return 0;
    }
    int32_t n = streamRead(self, b, 0, b->length);
    return raised(0) ? 0 : n;
}

// Skips by reading and throwing bytes away. The end of data or an exception stops it early, and
// the count so far is returned with that exception still pending; n of 0 or less reads nothing.
int64_t java_io_InputStream::skip(java_io_InputStream* self, int64_t n) {
    int64_t skipped = 0;
    while (skipped < n) {
        int32_t c = streamRead(self);
        if (raised(0) || c < 0) {
            break;
        }
        ++skipped;
    }
    return skipped;
}

int32_t java_io_InputStream::available(java_io_InputStream*) { return 0; }
void java_io_InputStream::close(java_io_InputStream*) {}
void java_io_InputStream::mark(java_io_InputStream*, int32_t) {}
// Raises nothing and moves nothing, so a caller that needs to go back must ask markSupported
// first.
void java_io_InputStream::reset(java_io_InputStream*) {}
bool java_io_InputStream::markSupported(java_io_InputStream*) { return false; }

const java_io_OutputStream::VirtualTable java_io_OutputStream::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    java_io_OutputStream::close,
    java_io_OutputStream::flush,
    java_io_OutputStream::write,
    java_io_OutputStream::writeFrom,
    java_io_OutputStream::writeArray,
};

void java_io_OutputStream::close(java_io_OutputStream*) {}
void java_io_OutputStream::flush(java_io_OutputStream*) {}
void java_io_OutputStream::write(java_io_OutputStream*, int32_t) {}
// Drops the range instead of looping over write. A subclass that replaces only write would
// therefore lose its bulk output and has to supply writeFrom too.
void java_io_OutputStream::writeFrom(java_io_OutputStream*, ByteArray*, int32_t, int32_t) {}

void java_io_OutputStream::writeArray(java_io_OutputStream* self, ByteArray* b) {
    if (b == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return;
    }
    // Goes through the table, so a subclass that replaces writeFrom also receives whole arrays
    // without replacing writeArray.
    table(self)->writeFrom(self, b, 0, b->length);
}

// ---------------------------------------------------------------------------------------------
// DataInputStream
// ---------------------------------------------------------------------------------------------

namespace {

// The cast holds only for objects laid out as java_io_DataInputStream, so the forwarding functions
// below belong in that class's table alone. They use the wrapped stream without a null test.
java_io_InputStream* inner(java_io_InputStream* self) { return static_cast<java_io_DataInputStream*>(self)->in; }

// Forwards unchanged: range checks are left to the wrapped stream, and an exception it raises
// stays pending for the caller of this one.
int32_t dataReadInto(java_io_InputStream* self, ByteArray* b, int32_t off, int32_t len) { return streamRead(inner(self), b, off, len); }
int32_t dataReadArray(java_io_InputStream* self, ByteArray* b) { return java_io_InputStream::table(inner(self))->readArray(inner(self), b); }
int32_t dataRead(java_io_InputStream* self) { return streamRead(inner(self)); }
int64_t dataSkip(java_io_InputStream* self, int64_t n) { return java_io_InputStream::table(inner(self))->skip(inner(self), n); }
int32_t dataAvailable(java_io_InputStream* self) { return java_io_InputStream::table(inner(self))->available(inner(self)); }
void dataClose(java_io_InputStream* self) { java_io_InputStream::table(inner(self))->close(inner(self)); }
void dataMark(java_io_InputStream* self, int32_t limit) { java_io_InputStream::table(inner(self))->mark(inner(self), limit); }
void dataReset(java_io_InputStream* self) { java_io_InputStream::table(inner(self))->reset(inner(self)); }
bool dataMarkSupported(java_io_InputStream* self) { return java_io_InputStream::table(inner(self))->markSupported(inner(self)); }

void throwEndOfData() { throwNewException(ClassId::java_io_EOFException); }

// Reads `count` bytes through the stream's own read(); -1 (with EOFException pending) at the end.
bool readBytes(java_io_DataInputStream* self, int32_t count, uint32_t* bytes) {
    // Bytes read before a failure are consumed and not put back, and bytes[] is then only partly
    // filled, so callers must ignore it when the result is false.
    for (int32_t i = 0; i < count; ++i) {
        int32_t c = streamRead(self);
        // Tested before the sign of c, so that an exception raised by the read is not replaced by
        // EOFException.
        if (raised(0)) {
            return false;
        }
        if (c < 0) {
            throwEndOfData();
            return false;
        }
        bytes[i] = static_cast<uint32_t>(c);
    }
    return true;
}

}  // namespace

// Entries are matched by position with InputStream's table: readInto, readArray, read, skip,
// available, close, mark, reset, markSupported. Two entries of the same signature, such as close
// and reset, could be swapped without a compile error.
const java_io_InputStream::VirtualTable java_io_DataInputStream::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    dataReadInto, dataReadArray, dataRead, dataSkip, dataAvailable, dataClose, dataMark, dataReset, dataMarkSupported,
};

// A reference field added to the class must join this list, and the count passed below must grow
// with it.
void java_io_DataInputStream::registerFields(java_io_DataInputStream* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->in)};
    registerReferenceFields(self, fields, 1);
}

void java_io_DataInputStream::_init_(java_io_DataInputStream* self, java_io_InputStream* in) {
    registerFields(self);
    self->in = in;
}

java_io_DataInputStream* java_io_DataInputStream::make(java_io_InputStream* in) {
    java_io_DataInputStream* stream = newObject<java_io_DataInputStream>();
    // With no object there is nothing to initialise, so null goes straight to the caller.
    if (stream != nullptr) {
        _init_(stream, in);
    }
    return stream;
}

// Any non-zero byte counts as true. After a failed read the answer is false with the exception
// pending.
bool java_io_DataInputStream::readBoolean(java_io_DataInputStream* self) { return readUnsignedByte(self) != 0; }

// The narrowing restores the sign: byte 0xFF becomes -1, where readUnsignedByte gives 255.
int32_t java_io_DataInputStream::readByte(java_io_DataInputStream* self) { return static_cast<int8_t>(readUnsignedByte(self)); }

// A real zero byte and a failed read both give 0; only the pending exception tells them apart. The
// wider readers built on readBytes share this.
int32_t java_io_DataInputStream::readUnsignedByte(java_io_DataInputStream* self) {
    uint32_t byte = 0;
    return readBytes(self, 1, &byte) ? static_cast<int32_t>(byte) : 0;
}

// Reinterprets the 16 bits as signed: bytes FF FE give 65534 and then -2.
int32_t java_io_DataInputStream::readShort(java_io_DataInputStream* self) { return static_cast<int16_t>(readUnsignedShort(self)); }

// High byte first: bytes 01 02 give 1 * 256 + 2 = 258.
int32_t java_io_DataInputStream::readUnsignedShort(java_io_DataInputStream* self) {
    uint32_t bytes[2];
    return readBytes(self, 2, bytes) ? static_cast<int32_t>((bytes[0] << 8) + bytes[1]) : 0;
}

char16_t java_io_DataInputStream::readChar(java_io_DataInputStream* self) { return static_cast<char16_t>(readUnsignedShort(self)); }

int32_t java_io_DataInputStream::readInt(java_io_DataInputStream* self) {
    uint32_t bytes[4];
    if (!readBytes(self, 4, bytes)) {
        return 0;
    }
    // The sum is made in unsigned arithmetic, so a first byte of 0x80 or more reaches the sign bit
    // without signed overflow: 80 00 00 00 gives -2147483648.
    return static_cast<int32_t>((bytes[0] << 24) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3]);
}

// The high half comes first, and a failure there stops before the low half is read.
int64_t java_io_DataInputStream::readLong(java_io_DataInputStream* self) {
    auto high = static_cast<uint32_t>(readInt(self));
    if (raised(0)) {
        return 0;
    }
    // Held as unsigned so that its top bit is not spread over the high half: high 0 and low
    // FFFFFFFF give 4294967295, not -1.
    auto low = static_cast<uint32_t>(readInt(self));
    if (raised(1)) {
        return 0;
    }
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

void java_io_DataInputStream::readFully(java_io_DataInputStream* self, ByteArray* b) {
    if (b == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return;
    }
    readFully(self, b, 0, b->length);
}

// Either fills the whole range or leaves an exception pending. In the second case the bytes that
// did arrive stay in b.
void java_io_DataInputStream::readFully(java_io_DataInputStream* self, ByteArray* b, int32_t off, int32_t len) {
    if (!checkRange(b, off, len)) {
        return;
    }
    int32_t n = 0;
    while (n < len) {
        // One read may give less than asked, so the rest is requested again: for len 100 and a
        // first read of 60, the next asks for 40 bytes at off + 60.
        int32_t r = streamRead(self, b, off + n, len - n);
        if (raised(0)) {
            return;
        }
        // Nothing read for a non-empty request is the end of the data too.
        if (r <= 0) {
            throwEndOfData();
            return;
        }
        n += r;
    }
}

// Unlike readFully, running out of data raises nothing here; the caller sees it only as a total
// below n.
int32_t java_io_DataInputStream::skipBytes(java_io_DataInputStream* self, int32_t n) {
    int32_t total = 0;
    while (total < n) {
        int64_t skipped = java_io_InputStream::table(self)->skip(self, n - total);
        // A skip that makes no progress has to end the loop, or it would never finish at the end
        // of the data.
        if (raised(0) || skipped <= 0) {
            break;
        }
        // The narrowing relies on skip moving no further than the n - total it was asked for,
        // which fits an int32_t.
        total += static_cast<int32_t>(skipped);
    }
    return total;
}

String* java_io_DataInputStream::readUTF(java_io_DataInputStream* self) { return readUTF(self, self); }

// Reads the form writeUTF produces: a 16-bit count of encoded bytes, then the bytes. The first
// parameter is not used. Null comes back for a failed read, a failed allocation or malformed
// bytes.
String* java_io_DataInputStream::readUTF(java_io_DataInputStream*, java_io_DataInputStream* in) {
    int32_t utflen = readUnsignedShort(in);
    if (raised(0)) {
        return nullptr;
    }
    // utflen units are always enough, since each decoded unit takes at least one byte.
    CharArray* units = newCharArray(utflen);
    ByteArray* bytes = newByteArray(utflen);
    if (units == nullptr || bytes == nullptr) {
        return nullptr;
    }
    readFully(in, bytes, 0, utflen);
    if (raised(1)) {
        return nullptr;
    }
    // The step through uint8_t prevents sign extension: stored byte 0xC3 is -61 as int8_t and must
    // come out as 195, or c >> 4 would match no case below.
    auto byteAt = [&](int32_t i) { return static_cast<uint32_t>(static_cast<uint8_t>((*bytes)[i])); };
    auto bad = [] {
        throwNewException(ClassId::java_io_UTFDataFormatException);
        return nullptr;
    };
    // count is the place in the bytes and decoded the place in the units. Each step advances count
    // by at least as much as decoded, so the writes stay inside units.
    int32_t count = 0;
    int32_t decoded = 0;
    while (count < utflen) {
        uint32_t c = byteAt(count);
        // The top four bits give the sequence length: 0 to 7 one byte, 12 and 13 two, 14 three.
        // Values 8 to 11 are continuation bytes with no lead and 15 would start a four-byte form;
        // both are refused, so characters beyond U+FFFF must come as two surrogates of three bytes
        // each.
        switch (c >> 4) {
            case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
                (*units)[decoded++] = static_cast<char16_t>(c);
                count += 1;
                break;
            case 12: case 13: {
                // A sequence cut off by the stated length is malformed, and this test also keeps
                // byteAt inside the array.
                if (count + 2 > utflen) {
                    return bad();
                }
                uint32_t b2 = byteAt(count + 1);
                // A continuation byte must have the bits 10 on top. For C3 A9 the low bits are 3
                // and 0x29, and (3 << 6) | 0x29 is U+00E9; C0 80 gives unit 0.
                if ((b2 & 0xC0) != 0x80) {
                    return bad();
                }
                (*units)[decoded++] = static_cast<char16_t>(((c & 0x1F) << 6) | (b2 & 0x3F));
                count += 2;
                break;
            }
            case 14: {
                if (count + 3 > utflen) {
                    return bad();
                }
                // Three bytes carry 4, 6 and 6 bits: E2 82 AC gives 0x2000 | 0x80 | 0x2C, which is
                // U+20AC.
                uint32_t b2 = byteAt(count + 1);
                uint32_t b3 = byteAt(count + 2);
                if ((b2 & 0xC0) != 0x80 || (b3 & 0xC0) != 0x80) {
                    return bad();
                }
                (*units)[decoded++] = static_cast<char16_t>(((c & 0x0F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F));
                count += 3;
                break;
            }
            default:
                return bad();
        }
    }
    // Only the first decoded units count; the array is longer than that when some characters took
    // two or three bytes.
    return String::fromUnits(units, 0, decoded);
}

// ---------------------------------------------------------------------------------------------
// DataOutputStream
// ---------------------------------------------------------------------------------------------

namespace {

java_io_OutputStream* innerOut(java_io_OutputStream* self) { return static_cast<java_io_DataOutputStream*>(self)->out; }

// This layer buffers nothing, so close goes straight on to the wrapped stream with no flush before
// it.
void dataOutClose(java_io_OutputStream* self) { java_io_OutputStream::table(innerOut(self))->close(innerOut(self)); }
void dataOutFlush(java_io_OutputStream* self) { java_io_OutputStream::table(innerOut(self))->flush(innerOut(self)); }
void dataOutWrite(java_io_OutputStream* self, int32_t b) { streamWrite(innerOut(self), b); }
void dataOutWriteFrom(java_io_OutputStream* self, ByteArray* b, int32_t off, int32_t len) {
    java_io_OutputStream::table(innerOut(self))->writeFrom(innerOut(self), b, off, len);
}
void dataOutWriteArray(java_io_OutputStream* self, ByteArray* b) {
    java_io_OutputStream::table(innerOut(self))->writeArray(innerOut(self), b);
}

// Writes the bytes through the stream's own write(int), stopping at the first pending exception.
void writeBytes(java_io_OutputStream* self, std::initializer_list<uint32_t> bytes) {
    // The mask cuts each value to its low byte, which lets the callers pass shifted values with
    // higher bits still set. After a failure the earlier bytes have already gone out.
    for (uint32_t byte : bytes) {
        streamWrite(self, static_cast<int32_t>(byte & 0xFF));
        if (raised(0)) {
            return;
        }
    }
}

}  // namespace

// The order of OutputStream's table is close, flush, write, writeFrom, writeArray; close and flush
// share a signature, so swapping them would compile.
const java_io_OutputStream::VirtualTable java_io_DataOutputStream::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    dataOutClose, dataOutFlush, dataOutWrite, dataOutWriteFrom, dataOutWriteArray,
};

void java_io_DataOutputStream::registerFields(java_io_DataOutputStream* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->out)};
    registerReferenceFields(self, fields, 1);
}

// The out given here is used by the forwarding functions with no null test, so it has to be a real
// stream before anything is written.
void java_io_DataOutputStream::_init_(java_io_DataOutputStream* self, java_io_OutputStream* out) {
    registerFields(self);
    self->out = out;
}

java_io_DataOutputStream* java_io_DataOutputStream::make(java_io_OutputStream* out) {
    java_io_DataOutputStream* stream = newObject<java_io_DataOutputStream>();
    if (stream != nullptr) {
        _init_(stream, out);
    }
    return stream;
}

void java_io_DataOutputStream::writeBoolean(java_io_DataOutputStream* self, bool v) { writeBytes(self, {v ? 1u : 0u}); }

void java_io_DataOutputStream::writeByte(java_io_DataOutputStream* self, int32_t v) { writeBytes(self, {static_cast<uint32_t>(v)}); }

void java_io_DataOutputStream::writeShort(java_io_DataOutputStream* self, int32_t v) {
    auto bits = static_cast<uint32_t>(v);
    // For 258 the values are 1 and 258, and the mask in writeBytes turns them into 01 02. For -2
    // they become FF FE, which readShort turns back into -2.
    writeBytes(self, {bits >> 8, bits});
}

void java_io_DataOutputStream::writeChar(java_io_DataOutputStream* self, int32_t v) { writeShort(self, v); }

void java_io_DataOutputStream::writeInt(java_io_DataOutputStream* self, int32_t v) {
    // Made unsigned so that the right shifts bring in zeros whatever the sign of v.
    auto bits = static_cast<uint32_t>(v);
    writeBytes(self, {bits >> 24, bits >> 16, bits >> 8, bits});
}

// Writes the halves in the order readLong expects. If the high half fails, the low half is not
// sent.
void java_io_DataOutputStream::writeLong(java_io_DataOutputStream* self, int64_t v) {
    auto bits = static_cast<uint64_t>(v);
    writeInt(self, static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
    if (raised(0)) {
        return;
    }
    writeInt(self, static_cast<int32_t>(static_cast<uint32_t>(bits)));
}

// Writes two bytes per unit and no length, so the reader has to know the count from elsewhere. s
// must not be null.
void java_io_DataOutputStream::writeChars(java_io_DataOutputStream* self, String* s) {
    for (int32_t i = 0; i < s->length(); ++i) {
        writeShort(self, s->m_chars[i]);
        if (raised(0)) {
            return;
        }
    }
}

// Works in two passes: the first counts the encoded bytes for the length field and the array, the
// second encodes. Both must sort units by the same limits, or the bytes would not match the array
// or the stated length.
void java_io_DataOutputStream::writeUTF(java_io_DataOutputStream* self, String* s) {
    int32_t utflen = 0;
    for (int32_t i = 0; i < s->length(); ++i) {
        char16_t unit = s->m_chars[i];
        // Unit 0 fails the first test on purpose of the form and takes two bytes, C0 80, so no
        // zero byte appears in the encoded text. "A", U+00E9 and U+20AC count as 1 + 2 + 3 = 6.
        utflen += unit >= 0x0001 && unit <= 0x007F ? 1 : (unit <= 0x07FF ? 2 : 3);
    }
    // The length must fit its 16-bit field: a longer text is refused whole.
    if (utflen > kMaximumUtfLength) {
        throwNewException(ClassId::java_io_UTFDataFormatException);
        return;
    }
    // The 2 extra bytes hold the length, which does not count itself.
    ByteArray* bytes = newByteArray(utflen + 2);
    if (bytes == nullptr) {
        return;
    }
    int32_t at = 0;
    (*bytes)[at++] = static_cast<int8_t>(utflen >> 8);
    (*bytes)[at++] = static_cast<int8_t>(utflen);
    // Reverses the decoding in readUTF: U+00E9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
    // Surrogates are encoded singly, three bytes each.
    for (int32_t i = 0; i < s->length(); ++i) {
        char16_t unit = s->m_chars[i];
        if (unit >= 0x0001 && unit <= 0x007F) {
            (*bytes)[at++] = static_cast<int8_t>(unit);
        } else if (unit <= 0x07FF) {
            (*bytes)[at++] = static_cast<int8_t>(0xC0 | ((unit >> 6) & 0x1F));
            (*bytes)[at++] = static_cast<int8_t>(0x80 | (unit & 0x3F));
        } else {
            (*bytes)[at++] = static_cast<int8_t>(0xE0 | ((unit >> 12) & 0x0F));
            (*bytes)[at++] = static_cast<int8_t>(0x80 | ((unit >> 6) & 0x3F));
            (*bytes)[at++] = static_cast<int8_t>(0x80 | (unit & 0x3F));
        }
    }
    // Length and text go out in a single call, and an exception from it is left pending for the
    // caller.
    table(self)->writeArray(self, bytes);
}

// ---------------------------------------------------------------------------------------------
// ByteArrayInputStream
// ---------------------------------------------------------------------------------------------

namespace {

java_io_ByteArrayInputStream* bytesIn(java_io_InputStream* self) { return static_cast<java_io_ByteArrayInputStream*>(self); }

// The result is unsigned so that a data byte 0xFF comes out as 255 and cannot be taken for the -1
// that marks the end.
int32_t bytesRead(java_io_InputStream* self) {
    java_io_ByteArrayInputStream* in = bytesIn(self);
    if (in->pos >= in->count) {
        return -1;
    }
    return static_cast<uint8_t>((*in->buf)[in->pos++]);
}

int32_t bytesReadInto(java_io_InputStream* self, ByteArray* b, int32_t off, int32_t len) {
    java_io_ByteArrayInputStream* in = bytesIn(self);
    if (!checkRange(b, off, len)) {
        return 0;
    }
    // Tested before the length, so at the end of the data even an empty request answers -1.
    if (in->pos >= in->count) {
        return -1;
    }
    // Cuts the request to what is left: pos 8, count 10 and len 5 give 2. After the test above at
    // least one byte is left, so n is below 1 only for a len of 0.
    int32_t n = std::min(len, in->count - in->pos);
    if (n < 1) {
        return 0;
    }
    java_lang_System::arraycopy(in->buf, in->pos, b, off, n);
    in->pos += n;
    return n;
}

int64_t bytesSkip(java_io_InputStream* self, int64_t n) {
    java_io_ByteArrayInputStream* in = bytesIn(self);
    if (n <= 0) {
        return 0;
    }
    // The minimum is taken in 64 bits, so a very large n is cut to the bytes left before it is
    // narrowed for pos.
    int64_t step = std::min<int64_t>(n, in->count - in->pos);
    step = std::max<int64_t>(step, 0);
    in->pos += static_cast<int32_t>(step);
    return step;
}

int32_t bytesAvailable(java_io_InputStream* self) { return std::max(bytesIn(self)->count - bytesIn(self)->pos, 0); }
// The limit is ignored because the whole array stays at hand, so a mark does not expire.
void bytesMark(java_io_InputStream* self, int32_t) { bytesIn(self)->mark = bytesIn(self)->pos; }
// With no mark set this returns to the starting offset, since _init_ sets mark along with pos.
void bytesReset(java_io_InputStream* self) { bytesIn(self)->pos = bytesIn(self)->mark; }
bool bytesMarkSupported(java_io_InputStream*) { return true; }

}  // namespace

// readArray is the inherited one, which passes the whole array to the bulk read. close is the
// inherited no-op, so the stream can still be read after it.
const java_io_InputStream::VirtualTable java_io_ByteArrayInputStream::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    bytesReadInto,
    java_io_InputStream::readArray,
    bytesRead,
    bytesSkip,
    bytesAvailable,
    java_io_InputStream::close,
    bytesMark,
    bytesReset,
    bytesMarkSupported,
};

void java_io_ByteArrayInputStream::registerFields(java_io_ByteArrayInputStream* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->buf)};
    registerReferenceFields(self, fields, 1);
}

void java_io_ByteArrayInputStream::_init_(java_io_ByteArrayInputStream* self, ByteArray* buf) {
    // The null test only avoids reading the length; the longer _init_ is what raises the
    // exception.
    _init_(self, buf, 0, buf != nullptr ? buf->length : 0);
}

void java_io_ByteArrayInputStream::_init_(java_io_ByteArrayInputStream* self, ByteArray* buf, int32_t offset, int32_t length) {
    registerFields(self);
    // The array is shared and not copied, so later changes to it show in what is read.
    self->buf = buf;
    // Set before the checks so that a refused stream is still consistent: pos equals count, and
    // reads answer -1.
    self->pos = self->mark = self->count = 0;
    if (buf == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return;
    }
    // A stream that starts before its array, or runs backwards, holds nothing.
    if (offset < 0 || length < 0) {
        throwNewException(ClassId::java_lang_IllegalArgumentException);
        return;
    }
    self->pos = self->mark = std::min(offset, buf->length);
    // count is an end index in buf, not a number of bytes. For a 10-byte array, offset 4 with
    // length 3 gives pos 4 and count 7, and offset 8 with length 5 stops at 10. The 64-bit sum
    // cannot overflow.
    self->count = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(offset) + length, buf->length));
}

java_io_ByteArrayInputStream* java_io_ByteArrayInputStream::make(ByteArray* buf) {
    java_io_ByteArrayInputStream* stream = newObject<java_io_ByteArrayInputStream>();
    if (stream != nullptr) {
        // A null buf still yields a stream object, an empty one with NullPointerException pending.
        _init_(stream, buf);
    }
    return stream;
}

// ---------------------------------------------------------------------------------------------
// ByteArrayOutputStream
// ---------------------------------------------------------------------------------------------

namespace {

java_io_ByteArrayOutputStream* bytesOut(java_io_OutputStream* self) { return static_cast<java_io_ByteArrayOutputStream*>(self); }

// Makes room for `needed` bytes in all; false when no buffer could be made.
bool growTo(java_io_ByteArrayOutputStream* out, int64_t needed) {
    // needed is the total size and not the increase, and out->buf must not be null.
    if (needed <= out->buf->length) {
        return true;
    }
    // Doubling keeps the number of copies low, and needed covers larger jumps and an empty buffer:
    // length 32 becomes 64 for 33 bytes, 100 for 100 bytes, and length 0 becomes 1. The 64-bit
    // product cannot overflow before the limit test.
    int64_t size = std::max<int64_t>(2 * static_cast<int64_t>(out->buf->length), needed);
    if (size > INT32_MAX) {
        throwNewException(ClassId::java_io_IOException);
        return false;
    }
    ByteArray* grown = newByteArray(static_cast<int32_t>(size));
    // An array object can come without its element block. size is at least 1 here, so a null
    // m_data means there was no room, and the old buffer stays in use.
    if (grown == nullptr || grown->m_data == nullptr) {
        return false;
    }
    // Only the first count bytes hold data, and they must be copied before buf is replaced.
    java_lang_System::arraycopy(out->buf, 0, grown, 0, out->count);
    out->buf = grown;
    return true;
}

void bytesOutWrite(java_io_OutputStream* self, int32_t b) {
    java_io_ByteArrayOutputStream* out = bytesOut(self);
    // When no room can be made the byte is dropped and count stays as it was, so the earlier
    // contents remain whole.
    if (!growTo(out, static_cast<int64_t>(out->count) + 1)) {
        return;
    }
    (*out->buf)[out->count++] = static_cast<int8_t>(b);
}

void bytesOutWriteFrom(java_io_OutputStream* self, ByteArray* b, int32_t off, int32_t len) {
    java_io_ByteArrayOutputStream* out = bytesOut(self);
    if (!checkRange(b, off, len) || len == 0) {
        return;
    }
    // May replace out->buf, so the copy below has to read that field afresh and not use a pointer
    // taken earlier.
    if (!growTo(out, static_cast<int64_t>(out->count) + len)) {
        return;
    }
    java_lang_System::arraycopy(b, off, out->buf, out->count, len);
    // Raised only after the copy, so count never covers bytes that have not been written.
    out->count += len;
}

// Does not stop later writes; the flag only lets toByteArray hand out the buffer itself.
void bytesOutClose(java_io_OutputStream* self) { bytesOut(self)->closed = 1; }

String* bytesOutToString(Object* self) {
    auto* out = static_cast<java_io_ByteArrayOutputStream*>(self);
    String* text = newObject<String>();
    if (text != nullptr) {
        // Only the count written bytes become text, not the spare room behind them.
        String::_init_(text, out->buf, 0, out->count);
    }
    return text;
}

}  // namespace

// Extends OutputStream's table with reset and size. The inherited part comes first, so code that
// knows only OutputStream finds its entries in the usual places.
const java_io_ByteArrayOutputStream::VirtualTable java_io_ByteArrayOutputStream::virtualTable = {
    {
        {Object::destroy, Object::equals, Object::clone, bytesOutToString, Object::hashCode, Object::queryInterface},
        bytesOutClose,
        java_io_OutputStream::flush,
        bytesOutWrite,
        bytesOutWriteFrom,
        java_io_OutputStream::writeArray,
    },
    java_io_ByteArrayOutputStream::reset,
    java_io_ByteArrayOutputStream::size,
};

void java_io_ByteArrayOutputStream::registerFields(java_io_ByteArrayOutputStream* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->buf)};
    registerReferenceFields(self, fields, 1);
}

void java_io_ByteArrayOutputStream::_init_(java_io_ByteArrayOutputStream* self) { _init_(self, 32); }

void java_io_ByteArrayOutputStream::_init_(java_io_ByteArrayOutputStream* self, int32_t size) {
    registerFields(self);
    self->count = 0;
    self->closed = 0;
    if (size < 0) {
        throwNewException(ClassId::java_lang_IllegalArgumentException);
        // The exception is pending, but buf still gets an array of length 0, because growTo reads
        // buf->length without a null test.
        size = 0;
    }
    self->buf = newByteArray(size);
}

java_io_ByteArrayOutputStream* java_io_ByteArrayOutputStream::make() {
    java_io_ByteArrayOutputStream* stream = newObject<java_io_ByteArrayOutputStream>();
    if (stream != nullptr) {
        _init_(stream);
    }
    return stream;
}

// Keeps the buffer for reuse and leaves the closed flag as it is.
void java_io_ByteArrayOutputStream::reset(java_io_ByteArrayOutputStream* self) { self->count = 0; }

int32_t java_io_ByteArrayOutputStream::size(java_io_ByteArrayOutputStream* self) { return self->count; }

// A closed stream whose buffer is exactly full gives out that buffer without copying: 32 bytes in
// a 32-byte buffer are shared, 20 are copied into a new array. After sharing, a reset followed by
// more writes would change the array the caller holds.
ByteArray* java_io_ByteArrayOutputStream::toByteArray(java_io_ByteArrayOutputStream* self) {
    if (self->closed != 0 && self->count == self->buf->length) {
        return self->buf;
    }
    ByteArray* copy = newByteArray(self->count);
    if (copy != nullptr) {
        java_lang_System::arraycopy(self->buf, 0, copy, 0, self->count);
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// PrintStream and ConsoleOutputStream
// ---------------------------------------------------------------------------------------------

namespace {

java_io_OutputStream* printTarget(java_io_OutputStream* self) { return static_cast<java_io_PrintStream*>(self)->out; }

// An IOException of the stream is caught and dropped; anything else stays pending.
void swallowIOException(int32_t label) {
    // The list is passed without a count, so the all-zero record has to stay last.
    static const HandlerRecord handlers[] = {{ClassId::java_io_IOException, 0, 1}, {0, 0, 0}};
    if (checkPendingException(label) != 0) {
        matchHandler(handlers);
    }
}

// This and the four functions below forward to the wrapped stream and then drop an IOException, so
// code that prints gets no sign that output failed.
void printClose(java_io_OutputStream* self) {
    java_io_OutputStream::table(printTarget(self))->close(printTarget(self));
    swallowIOException(0);
}
void printFlush(java_io_OutputStream* self) {
    java_io_OutputStream::table(printTarget(self))->flush(printTarget(self));
    swallowIOException(0);
}
void printWrite(java_io_OutputStream* self, int32_t b) {
    streamWrite(printTarget(self), b);
    swallowIOException(0);
}
void printWriteFrom(java_io_OutputStream* self, ByteArray* b, int32_t off, int32_t len) {
    java_io_OutputStream::table(printTarget(self))->writeFrom(printTarget(self), b, off, len);
    swallowIOException(0);
}
void printWriteArray(java_io_OutputStream* self, ByteArray* b) {
    java_io_OutputStream::table(printTarget(self))->writeArray(printTarget(self), b);
    swallowIOException(0);
}

// Console output is discarded: these three accept the data, check nothing and raise nothing, even
// for a null array.
void discardByte(java_io_OutputStream*, int32_t) {}
void discardBytes(java_io_OutputStream*, ByteArray*, int32_t, int32_t) {}
void discardArray(java_io_OutputStream*, ByteArray*) {}

}  // namespace

const java_io_OutputStream::VirtualTable java_io_PrintStream::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    printClose, printFlush, printWrite, printWriteFrom, printWriteArray,
};

void java_io_PrintStream::registerFields(java_io_PrintStream* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->out)};
    registerReferenceFields(self, fields, 1);
}

void java_io_PrintStream::_init_(java_io_PrintStream* self, java_io_OutputStream* out) {
    registerFields(self);
    self->out = out;
}

// Only the low byte is written, so characters above U+00FF lose their high part: U+20AC goes out
// as AC.
void java_io_PrintStream::print(java_io_PrintStream* self, char16_t c) { printWrite(self, c & 0xFF); }

void java_io_PrintStream::print(java_io_PrintStream* self, CharArray* s) {
    // A null array prints nothing, while a null String or Object prints "null". The elements are
    // reached through s on each pass, as the block may move.
    for (int32_t i = 0; s != nullptr && i < s->length; ++i) {
        print(self, (*s)[i]);
    }
}

void java_io_PrintStream::print(java_io_PrintStream* self, String* s) {
    if (s == nullptr) {
        s = String::fromCString("null");
    }
    // The text goes out as one array, not unit by unit as in the CharArray version.
    printWriteArray(self, String::getBytes(s));
}

void java_io_PrintStream::print(java_io_PrintStream* self, Object* o) {
    // If callToString itself gives null, the String version still prints "null".
    print(self, o != nullptr ? callToString(o) : String::fromCString("null"));
}

void java_io_PrintStream::print(java_io_PrintStream* self, bool b) {
    print(self, StaticClass::getStringConstant(b ? kTrueTextConstant : kFalseTextConstant));
}

void java_io_PrintStream::print(java_io_PrintStream* self, int32_t i) { print(self, String::valueOf(i)); }

void java_io_PrintStream::print(java_io_PrintStream* self, int64_t l) { print(self, String::valueOf(l)); }

// Writes a single line feed (10) with no carriage return, whatever the platform.
void java_io_PrintStream::println(java_io_PrintStream* self) { printWrite(self, 10); }

// Replaces only the three write entries; close and flush stay the inherited ones that do nothing.
const java_io_OutputStream::VirtualTable java_io_ConsoleOutputStream::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    java_io_OutputStream::close,
    java_io_OutputStream::flush,
    discardByte,
    discardBytes,
    discardArray,
};

// Ties each concrete stream class to its maker. InputStream and OutputStream get no factory here;
// a new stream class that is to be made by class id needs its own line.
void registerJavaIoInstanceFactories() {
    registerInstanceFactory(ClassId::java_io_ByteArrayInputStream, makeInstance<java_io_ByteArrayInputStream>);
    registerInstanceFactory(ClassId::java_io_ByteArrayOutputStream, makeInstance<java_io_ByteArrayOutputStream>);
    registerInstanceFactory(ClassId::java_io_ConsoleOutputStream, makeInstance<java_io_ConsoleOutputStream>);
    registerInstanceFactory(ClassId::java_io_DataInputStream, makeInstance<java_io_DataInputStream>);
    registerInstanceFactory(ClassId::java_io_DataOutputStream, makeInstance<java_io_DataOutputStream>);
    registerInstanceFactory(ClassId::java_io_PrintStream, makeInstance<java_io_PrintStream>);
}
