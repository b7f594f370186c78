// The stream classes: byte layouts, end of data, modified UTF-8 and the byte-array streams.
#include <gtest/gtest.h>

#include "runtime/arrays.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/translated.h"
#include "tests/support/runtime_host.h"

namespace {

// Bytes written through out end up in sink, where written() picks them up. Runtime errors arrive
// as a pending exception on the application, which pendingClass() reads.
class JavaIoTest : public RuntimeTest {
protected:
    java_io_ByteArrayOutputStream* sink = nullptr;
    java_io_DataOutputStream* out = nullptr;

    void SetUp() override {
        RuntimeTest::SetUp();
        sink = java_io_ByteArrayOutputStream::make();
        out = java_io_DataOutputStream::make(sink);
    }
    // Returns the collected bytes and empties the sink, so the next check sees only what was
    // written after this one.
    Bytes written() {
        ByteArray* array = java_io_ByteArrayOutputStream::toByteArray(sink);
        Bytes bytes;
        for (int32_t i = 0; i < array->length; ++i) {
            // Array elements are signed, and the cast turns -1 back into 0xFF for the comparison.
            bytes.push_back(static_cast<uint8_t>((*array)[i]));
        }
        java_io_ByteArrayOutputStream::reset(sink);
        return bytes;
    }
    static java_io_DataInputStream* reader(const Bytes& bytes) {
        ByteArray* array = newByteArray(static_cast<int32_t>(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            (*array)[static_cast<int32_t>(i)] = static_cast<int8_t>(bytes[i]);
        }
        return java_io_DataInputStream::make(java_io_ByteArrayInputStream::make(array));
    }
    // Returns the class id of the pending exception and clears it, or 0 when there is none. Call
    // it after each step that may fail, otherwise the exception would be charged to a later check.
    int32_t pendingClass() {
        java_lang_Throwable* pending = m_application.m_pendingException;
        m_application.m_pendingException = nullptr;
        return pending != nullptr ? pending->m_classId : 0;
    }
};

TEST_F(JavaIoTest, WritersLayOutBigEndianBytes) {
    java_io_DataOutputStream::writeInt(out, 0x01020304);
    EXPECT_EQ(written(), (Bytes{1, 2, 3, 4}));
    // As 16 bits, -2 is 0xFFFE, with the high byte first.
    java_io_DataOutputStream::writeShort(out, -2);
    EXPECT_EQ(written(), (Bytes{0xFF, 0xFE}));
    java_io_DataOutputStream::writeLong(out, 1);
    EXPECT_EQ(written(), (Bytes{0, 0, 0, 0, 0, 0, 0, 1}));
    java_io_DataOutputStream::writeBoolean(out, true);
    java_io_DataOutputStream::writeChars(out, String::fromCString("A"));
    // Both writes are checked together: one byte for true, then a two-byte unit for the letter
    // without any length in front.
    EXPECT_EQ(written(), (Bytes{1, 0, 0x41}));
    // The first two bytes hold the encoded length in bytes, not the number of characters. U+0000
    // takes the two-byte form C0 80, and the last text has 1 + 2 = 3 bytes for its two characters.
    const std::pair<std::u16string, Bytes> utf[] = {
        {u"", {0, 0}},
        {std::u16string(1, u'\0'), {0, 2, 0xC0, 0x80}},
        {u"\u20ac", {0, 3, 0xE2, 0x82, 0xAC}},
        {u"A\u00e9", {0, 3, 0x41, 0xC3, 0xA9}},
    };
    for (const auto& [text, bytes] : utf) {
        // The length is passed explicitly because one of the texts contains a zero unit.
        java_io_DataOutputStream::writeUTF(out, String::fromUnitPointer(text.data(), static_cast<int32_t>(text.size())));
        EXPECT_EQ(written(), bytes);
    }
}

TEST_F(JavaIoTest, WriteUtfRefusesATextLongerThanItsLengthField) {
    std::u16string longText(22000, u'\u20ac');  // 66000 bytes of modified UTF-8
    java_io_DataOutputStream::writeUTF(out, String::fromUnitPointer(longText.data(), static_cast<int32_t>(longText.size())));
    EXPECT_EQ(pendingClass(), ClassId::java_io_UTFDataFormatException);
    // The length is checked before any output, so not even the two length bytes are written.
    EXPECT_EQ(written(), Bytes{});
}

TEST_F(JavaIoTest, ReadersAndTheirEndOfData) {
    // Two bytes for the short, four for the int, and a single 0x7F that is too little for another
    // short.
    java_io_DataInputStream* in = reader({0xFF, 0xFE, 0x01, 0x02, 0x03, 0x04, 0x7F});
    EXPECT_EQ(java_io_DataInputStream::readShort(in), -2);
    EXPECT_EQ(java_io_DataInputStream::readInt(in), 0x01020304);
    EXPECT_EQ(pendingClass(), 0);
    EXPECT_EQ(java_io_DataInputStream::readUnsignedShort(in), 0);  // one byte left
    EXPECT_EQ(pendingClass(), ClassId::java_io_EOFException);

    in = reader({0, 0, 0, 0, 0, 0, 0, 1, 0x80});
    EXPECT_EQ(java_io_DataInputStream::readLong(in), 1);
    // Bytes are signed, so 0x80 reads as -128.
    EXPECT_EQ(java_io_DataInputStream::readByte(in), -128);
    // At the end of data a reader returns a zero value and leaves the exception pending, so the
    // value alone does not show the failure.
    EXPECT_EQ(java_io_DataInputStream::readBoolean(in), false);
    EXPECT_EQ(pendingClass(), ClassId::java_io_EOFException);
}

TEST_F(JavaIoTest, ReadFullyCopiesWhatThereIsThenEnds) {
    java_io_DataInputStream* in = reader({1, 2, 3});
    ByteArray* target = newByteArray(5);
    java_io_DataInputStream::readFully(in, target);
    EXPECT_EQ(pendingClass(), ClassId::java_io_EOFException);
    // The bytes that were available stay in the target although the call failed.
    EXPECT_EQ((*target)[2], 3);
    // Offset 3 plus length 5 passes the array's 5 elements. The stream is already at its end, so
    // getting the index exception shows that the range is checked before anything is read.
    java_io_DataInputStream::readFully(in, target, 3, 5);
    EXPECT_EQ(pendingClass(), ClassId::java_lang_IndexOutOfBoundsException);
}

TEST_F(JavaIoTest, ReadUtfDecodesAndRejects) {
    struct Case {
        Bytes bytes;
        std::u16string expected;
        int32_t exception;
    };
    // The malformed texts are a continuation byte with no lead byte and a three-byte sequence cut
    // off by the stated length. The last two rows run out of stream instead: four bytes promised
    // with one present, and half a length field.
    const Case cases[] = {
        {{0, 2, 0xC0, 0x80}, std::u16string(1, u'\0'), 0},
        {{0, 3, 0xE2, 0x82, 0xAC}, u"\u20ac", 0},
        {{0, 1, 0x80}, u"", ClassId::java_io_UTFDataFormatException},
        {{0, 2, 0xE2, 0x82}, u"", ClassId::java_io_UTFDataFormatException},
        {{0, 4, 0x41}, u"", ClassId::java_io_EOFException},
        {{0}, u"", ClassId::java_io_EOFException},
    };
    for (const Case& c : cases) {
        String* text = java_io_DataInputStream::readUTF(reader(c.bytes));
        EXPECT_EQ(pendingClass(), c.exception);
        if (c.exception == 0) {
            ASSERT_NE(text, nullptr);
            // Built from pointer and length, because the first case decodes to a single zero unit.
            EXPECT_EQ(std::u16string(text->m_chars, static_cast<std::size_t>(text->length())), c.expected);
        } else {
            EXPECT_EQ(text, nullptr);
        }
    }
}

TEST_F(JavaIoTest, ByteArrayStreamsValidateRangesAndGrow) {
    ByteArray* source = newByteArray(4);
    java_io_ByteArrayInputStream* in = java_io_ByteArrayInputStream::make(source);
    ByteArray* target = newByteArray(2);
    // Offset 1 plus length 2 passes the two-element target, so the call returns 0 with an
    // exception pending.
    EXPECT_EQ(streamRead(in, target, 1, 2), 0);
    EXPECT_EQ(pendingClass(), ClassId::java_lang_IndexOutOfBoundsException);
    // The refused read consumed nothing.
    EXPECT_EQ(java_io_InputStream::table(in)->available(in), 4);
    // A skip stops at the end of the data and reports the 4 bytes it really passed over.
    EXPECT_EQ(java_io_InputStream::table(in)->skip(in, 1000), 4);
    EXPECT_EQ(streamRead(in, target, 0, 2), -1);

    // Creating and initialising are separate steps here, so the object can still be inspected
    // after its constructor has raised.
    java_io_ByteArrayInputStream* shifted = newObject<java_io_ByteArrayInputStream>();
    java_io_ByteArrayInputStream::_init_(shifted, source, -1, 2);
    EXPECT_EQ(pendingClass(), ClassId::java_lang_IllegalArgumentException);
    EXPECT_EQ(java_io_InputStream::table(shifted)->available(shifted), 0);

    for (int i = 0; i < 33; ++i) {
        streamWrite(sink, i);
    }
    // The buffer grows ahead of the count: 33 bytes are held in 64.
    EXPECT_EQ(sink->buf->length, 64);
    java_io_OutputStream::table(sink)->writeFrom(sink, target, 1, 5);
    EXPECT_EQ(pendingClass(), ClassId::java_lang_IndexOutOfBoundsException);
    // The refused write added nothing to the 33 bytes.
    EXPECT_EQ(sink->count, 33);

    java_io_ByteArrayOutputStream* exact = newObject<java_io_ByteArrayOutputStream>();
    java_io_ByteArrayOutputStream::_init_(exact, 2);
    streamWrite(exact, 1);
    streamWrite(exact, 2);
    java_io_OutputStream::table(exact)->close(exact);
    // When the buffer is exactly full, toByteArray hands out the buffer itself and not a copy, so
    // the caller shares it with the stream. The preceding close leaves the contents in place.
    EXPECT_EQ(java_io_ByteArrayOutputStream::toByteArray(exact), exact->buf);
}

TEST_F(JavaIoTest, PrintStreamWritesLowBytesAndLineFeeds) {
    java_io_PrintStream* printer = newObject<java_io_PrintStream>();
    java_io_PrintStream::_init_(printer, sink);
    // U+00E9 goes out as the single byte E9, not as two bytes of UTF-8.
    java_io_PrintStream::print(printer, String::fromUtf16(u"\u00e9"));
    java_io_PrintStream::println(printer);
    // The explicit type picks the overload that prints a number as decimal text.
    java_io_PrintStream::println(printer, int32_t{12});
    java_io_PrintStream::print(printer, true);
    EXPECT_EQ(written(), (Bytes{0xE9, 0x0A, '1', '2', 0x0A, 't', 'r', 'u', 'e'}));
}

TEST_F(JavaIoTest, ATruncatedStreamEndsEveryLoop) {
    // A stream that answers 0 bytes for a non-empty request is at its end.
    struct ZeroStream {
        static int32_t readInto(java_io_InputStream*, ByteArray*, int32_t, int32_t) { return 0; }
    };
    static java_io_InputStream::VirtualTable zeroTable = java_io_InputStream::virtualTable;
    // The table is a copy with one entry replaced, so the real InputStream table stays untouched.
    // It is static because the object made below refers to it.
    zeroTable.readInto = ZeroStream::readInto;
    auto* zero = static_cast<java_io_InputStream*>(newObjectOfClass(sizeof(java_io_InputStream), &zeroTable, ClassId::java_io_InputStream));
    java_io_DataInputStream* in = java_io_DataInputStream::make(zero);
    // If a count of 0 were taken as progress, the loop would never reach the eighth byte.
    java_io_DataInputStream::readFully(in, newByteArray(8));
    EXPECT_EQ(pendingClass(), ClassId::java_io_EOFException);
    // The same rule ends the skip loop, which reports that nothing was skipped.
    EXPECT_EQ(java_io_DataInputStream::skipBytes(in, 10), 0);
}

}  // namespace
