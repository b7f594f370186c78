// String and StringBuffer: storage, comparisons, the encoders and decoders, and the buffer's growth.
#include <gtest/gtest.h>

#include <string>

#include "runtime/arrays.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/support/java_values.h"
#include "tests/support/runtime_host.h"

namespace {

using StringTest = RuntimeTest;

// Drives String and StringBuffer through their static functions and checks the results as UTF-8
// text, as raw fields and as debug output. Bad indexes and malformed bytes are reported in the
// debug output while the call still returns, so a test that needs the report of one call empties
// the output first. Texts live either inside the object or in a movable block of the buffer heap;
// the last tests move those blocks between and during calls to show that the pointers are
// followed.
String* make(const char* text) { return String::fromCString(text); }

TEST_F(StringTest, ShortTextsLiveInsideTheObjectAndLongerOnesInABlock) {
    // Fourteen characters and the closing zero make 15 units, which still fit inside the object;
    // one character more makes 16 and needs a block.
    String* fourteen = make("abcdefghijklmn");
    String* fifteen = make("abcdefghijklmno");
    EXPECT_EQ(fourteen->m_chars, fourteen->m_inline);
    EXPECT_EQ(fourteen->m_count, 15);
    EXPECT_NE(fifteen->m_chars, fifteen->m_inline);
    // The heap records the address of the m_chars field as the block's owner, which is how that
    // field can be updated when the block moves.
    EXPECT_EQ(m_application.m_bufferHeap->ownerOf(fifteen->m_chars), reinterpret_cast<void**>(&fifteen->m_chars));
    for (String* original : {fourteen, fifteen}) {
        String* copy = newObject<String>();
        String::_init_(copy, original);
        EXPECT_NE(copy->m_chars, copy->m_inline);  // a copy always uses a block
        // Asked in both directions, because one side may be inline and the other in a block, and
        // the place of storage must not affect equality.
        EXPECT_TRUE(callEquals(original, copy));
        EXPECT_TRUE(callEquals(copy, original));
    }
    String* empty = newObject<String>();
    String::_init_(empty);
    // m_count includes the closing zero, so an empty string has a count of 1 and a length of 0.
    EXPECT_EQ(empty->m_count, 1);
    EXPECT_EQ(callHashCode(empty), 0);
}

TEST_F(StringTest, HashCodeAndCompareToCountTheTerminatingZero) {
    struct Case {
        const char* a;
        const char* b;
        int32_t compare;
    };
    // Units are subtracted at the first difference, and the closing zero takes part: "ab" against
    // "abc" gives 0 - 'c' = -99, not the length difference of -1.
    const Case cases[] = {{"ab", "abc", -'c'}, {"abc", "ab", 'c'}, {"abc", "abc", 0}, {"b", "a", 1}, {"", "a", -'a'}};
    for (const Case& c : cases) {
        EXPECT_EQ(String::compareTo(make(c.a), make(c.b)), c.compare) << c.a << " " << c.b;
    }
    // The closing zero adds one more multiplication by 31: 97 * 31 + 0 = 3007 for "a", and (97 *
    // 31 + 98) * 31 + 0 = 96255 for "ab".
    EXPECT_EQ(callHashCode(make("a")), 31 * 97);
    EXPECT_EQ(callHashCode(make("ab")), 31 * (31 * 97 + 98));
}

TEST_F(StringTest, EqualsAndItsLeadingPartRules) {
    StringBuffer* buffer = StringBuffer::make(16);
    StringBuffer::append(buffer, "abc");
    // The characters are the same, but a StringBuffer is not a String.
    EXPECT_FALSE(callEquals(make("abc"), buffer));
    // Only the first string's length is compared, so the order of the arguments matters: "abc"
    // accepts "ABCD", "abcd" rejects "ABC", and an empty first string accepts anything.
    EXPECT_TRUE(String::equalsIgnoreCase(make("abc"), make("ABCD")));
    EXPECT_FALSE(String::equalsIgnoreCase(make("abcd"), make("ABC")));
    EXPECT_TRUE(String::equalsIgnoreCase(make(""), make("anything")));
    EXPECT_TRUE(String::equalsText(make("micro"), "microedition"));
    EXPECT_TRUE(String::startsWith(make("abc"), make("bc"), 1));
    // From index 1 only two characters are left, one fewer than "bcd" needs.
    EXPECT_FALSE(String::startsWith(make("abc"), make("bcd"), 1));
    EXPECT_TRUE(String::endsWith(make("abc"), make("bc")));
    EXPECT_TRUE(String::regionMatches(make("xAbc"), true, 1, make("abC"), 0, 3));
    // The first unit matches, but three units from index 2 run past the end of both texts.
    EXPECT_FALSE(String::regionMatches(make("abc"), false, 2, make("c"), 0, 3));
}

TEST_F(StringTest, SearchesAndSlicesStayInsideTheText) {
    String* text = make("hello world");
    // A negative start counts as 0, so the first 'o' at index 4 is found; starting from 5 skips it
    // and finds the one at 7.
    EXPECT_EQ(String::indexOf(text, 'o', -5), 4);
    EXPECT_EQ(String::indexOf(text, 'o', 5), 7);
    EXPECT_EQ(String::indexOf(text, 'o', 99), -1);
    EXPECT_EQ(String::lastIndexOf(text, 'o'), 7);
    EXPECT_EQ(String::lastIndexOf(text, 'o', -1), -1);
    EXPECT_EQ(String::indexOf(text, make("wor"), -3), 6);
    EXPECT_EQ(toUtf8(String::substring(text, 6)), "world");
    // The start is clamped to 0 and the end is exclusive, which leaves indexes 0 to 3.
    EXPECT_EQ(toUtf8(String::substring(text, -2, 4)), "hell");
    EXPECT_TRUE(debugOutputContains("substring index"));
    // The end is clamped to the length, 11, so indexes 8 to 10 remain.
    EXPECT_EQ(toUtf8(String::substring(text, 8, 99)), "rld");
    EXPECT_EQ(toUtf8(String::substring(text, 5, 2)), "");
    EXPECT_EQ(toUtf8(String::trim(make("  \t padded \n"))), "padded");
    EXPECT_EQ(toUtf8(String::replace(text, 'l', 'L')), "heLLo worLd");
    // With nothing to replace, the same object comes back, which is why pointers are compared
    // here.
    EXPECT_EQ(String::replace(text, 'z', 'y'), text);
    EXPECT_EQ(toUtf8(String::toUpperCase(make("MiXed 1"))), "MIXED 1");
    EXPECT_EQ(toUtf8(String::concat(make("the first part, long enough "), make("and the second"))),
              "the first part, long enough and the second");
    // A missing part (a string constant a damaged archive lacks reads as null) is left out.
    EXPECT_EQ(toUtf8(String::concat(nullptr, make("only the second"))), "only the second");
    EXPECT_EQ(toUtf8(String::concat(make("only the first"), nullptr)), "only the first");

    CharArray* target = newCharArray(4);
    // The substring calls above have left reports behind; they are dropped so that the exact
    // comparison sees one call only.
    takeDebugOutput();
    // Three units placed from index 2 would need 5 places and the array has 4, so the copy is
    // refused.
    String::getChars(text, 0, 3, target, 2);
    EXPECT_EQ(takeDebugOutput(), "dstBegin + count <= dst->length\nstacktrace:\n");
    String::getChars(text, 0, 3, target, -1);
    EXPECT_NE(takeDebugOutput(), "");
    String::getChars(text, 1, 3, target, 1);
    EXPECT_EQ((*target)[1], u'e');
    EXPECT_EQ((*target)[2], u'l');
    // Still zero, so the refused copy to -1 wrote nothing: its second unit, 'e', would have landed
    // here.
    EXPECT_EQ((*target)[0], 0);

    String* fromChars = newObject<String>();
    // Ten units are asked for but only three follow offset 1, so the count is clamped and
    // reported. The third of them is a zero that still counts towards the length.
    String::_init_(fromChars, target, 1, 10);
    EXPECT_EQ(fromChars->length(), 3);
    EXPECT_TRUE(debugOutputContains("String::init offset/count"));
}

// The last place a text can start a match is its length minus the searched text's length.
TEST_F(StringTest, SearchingForATextFindsAMatchThatEndsTheText) {
    struct Case {
        const char* name;
        const char* text;
        const char* searched;
        int32_t from;
        int32_t expected;
    };
    // In "hello world" the last start for "rld" is 11 - 3 = 8, so searching from 8 succeeds and
    // from 9 fails. In the block-sized text it is 42 - 5 = 37.
    const Case cases[] = {
        {"a match ending at the last unit", "hello world", "rld", 0, 8},
        {"searching from the last possible start", "hello world", "rld", 8, 8},
        {"searching from one past it", "hello world", "rld", 9, -1},
        {"the whole text", "hello world", "hello world", 0, 0},
        {"one unit longer than what is left", "hello world", "world!", 0, -1},
        {"longer than the text", "abc", "abcd", 0, -1},
        {"a long text in a block", "a text that is long enough to need a block", "block", 0, 37},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String::indexOf(make(c.text), make(c.searched), c.from), c.expected) << c.name;
    }
}

TEST_F(StringTest, DecodesByEncodingName) {
    struct Case {
        std::initializer_list<int> bytes;
        const char* encoding;
        std::u16string expected;
    };
    // The UTF spellings share one decoder, in which C0 80 stands for a zero unit. ISO and a null
    // name widen each byte to a unit. SJIS packs a lead byte and its follower into one unit, 82 A0
    // becoming 0x82A0, without mapping it to Unicode, and leaves B1 as a single unit.
    const Case cases[] = {
        {{0xC3, 0xA9}, "utf-8", u"\u00e9"},
        {{0xC3, 0xA9}, "UTF", u"\u00e9"},
        {{0xC0, 0x80}, "UTF8", std::u16string(1, u'\0')},
        {{0xE2, 0x82, 0xAC}, "UTF-8", u"\u20ac"},
        {{0x41, 0x80, 0x42}, "UTF-8", u"AB"},  // a stray continuation byte is reported and skipped
        {{0xC3}, "UTF-8", u""},                // a sequence cut short
        {{0xC3, 0xA9}, "ISO", u"\u00c3\u00a9"},
        {{0xC3, 0xA9}, nullptr, u"\u00c3\u00a9"},
        {{0x82, 0xA0, 0x41}, "SJIS", u"\u82a0A"},
        {{0xB1}, "SJIS", u"\u00b1"},
        {{0x41}, "iso-8859-1", u""},  // the ISO name is matched exactly
    };
    for (const Case& c : cases) {
        String* decoded = newObject<String>();
        String::_init_(decoded, byteArrayOf(c.bytes), c.encoding != nullptr ? make(c.encoding) : nullptr);
        // The length is passed explicitly because the C0 80 row holds a zero unit, at which a
        // pointer-only constructor would stop.
        EXPECT_EQ(std::u16string(decoded->m_chars, static_cast<std::size_t>(decoded->length())), c.expected)
            << (c.encoding != nullptr ? c.encoding : "null");
    }
    EXPECT_TRUE(debugOutputContains("UTFDataFormatException"));
    EXPECT_TRUE(debugOutputContains("encoding not supported"));
}

// A range that ends inside a sequence is decoded from its own bytes only: the bytes after it, here the
// rest of a valid sequence, are never taken in.
TEST_F(StringTest, DecodingStopsAtTheEndOfItsByteRange) {
    struct Case {
        const char* name;
        std::initializer_list<int> bytes;
        int32_t offset;
        int32_t count;
        std::u16string expected;
        bool reported;
    };
    // In the third row the range covers indexes 3 and 4, so the AC at index 5 that would complete
    // the sequence lies just outside. The last row covers exactly E2 82 AC and must report
    // nothing.
    const Case cases[] = {
        {"a three-byte sequence cut after two bytes", {0x41, 0xE2, 0x82, 0xAC}, 0, 3, u"A", true},
        {"a three-byte sequence cut after one byte", {0x41, 0xE2, 0x82, 0xAC}, 0, 2, u"A", true},
        {"a range from an offset cut inside its sequence", {0xE2, 0x82, 0xAC, 0xE2, 0x82, 0xAC}, 3, 2, u"", true},
        {"a two-byte sequence cut", {0xC3, 0xA9, 0x42}, 0, 1, u"", true},
        {"the whole sequence inside the range", {0x41, 0xE2, 0x82, 0xAC, 0x42}, 1, 3, u"\u20ac", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, since a report left by an earlier row would make the last one
        // fail.
        takeDebugOutput();
        String* decoded = newObject<String>();
        String::_init_(decoded, byteArrayOf(c.bytes), c.offset, c.count, make("UTF-8"));
        EXPECT_EQ(std::u16string(decoded->m_chars, static_cast<std::size_t>(decoded->length())), c.expected) << c.name;
        EXPECT_EQ(debugOutputContains("UTFDataFormatException"), c.reported) << c.name;
    }
}

TEST_F(StringTest, EncodesToBytes) {
    // One character for each UTF-8 length: 1 + 2 + 3 = 6 bytes.
    String* text = String::fromUtf16(u"A\u00e9\u20ac");
    ByteArray* utf8 = String::getBytes(text, make("UTF-8"));
    ASSERT_EQ(utf8->length, 6);
    const int expected[] = {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC};
    for (int32_t i = 0; i < 6; ++i) {
        // Array bytes are signed, so without the cast 0xC3 would compare as -61.
        EXPECT_EQ(static_cast<uint8_t>((*utf8)[i]), expected[i]);
    }
    ByteArray* low = String::getBytes(text);
    // Without an encoding name only the low byte of each unit is kept: 0x20AC becomes 0xAC.
    EXPECT_EQ(static_cast<uint8_t>((*low)[2]), 0xAC);
    // SJIS is accepted for decoding but not for encoding, and the caller gets null instead of an
    // array.
    EXPECT_EQ(String::getBytes(text, make("SJIS")), nullptr);
    EXPECT_STREQ(String::toCString(make("plain")), "plain");
}

TEST_F(StringTest, ValueOfTexts) {
    EXPECT_EQ(toUtf8(String::valueOf(int32_t{-42})), "-42");
    // The value does not fit in 32 bits, so it shows that the 64-bit overload keeps all its
    // digits.
    EXPECT_EQ(toUtf8(String::valueOf(int64_t{5000000000})), "5000000000");
    EXPECT_EQ(toUtf8(String::valueOf(true)), "true");
    EXPECT_EQ(toUtf8(String::valueOf(u'\0')), "");
    CharArray* units = newCharArray(4);
    (*units)[0] = u'h';
    (*units)[1] = u'i';
    // Two of the four units were never set; those zeros do not appear in the text.
    EXPECT_EQ(toUtf8(String::valueOf(units)), "hi");
}

TEST_F(StringTest, StringBufferGrowsAndAppendsNumbers) {
    StringBuffer* buffer = StringBuffer::make(16);
    for (int i = 0; i < 17; ++i) {
        StringBuffer::append(buffer, u'x');
    }
    // The seventeenth character no longer fits in 16, and the capacity doubles.
    EXPECT_EQ(buffer->m_capacity, 32);
    StringBuffer* empty = StringBuffer::make(0);
    StringBuffer::append(empty, "12345");
    // Doubling 0 would give no room, so here the capacity follows the need: five characters and
    // one unit more.
    EXPECT_EQ(empty->m_capacity, 6);

    StringBuffer* numbers = StringBuffer::make(16);
    StringBuffer::append(numbers, int64_t{5000000000});
    StringBuffer::append(numbers, u' ');
    StringBuffer::append(numbers, 1.5f);
    StringBuffer::append(numbers, u' ');
    StringBuffer::append(numbers, int32_t{-7});
    // The cast selects the String overload. A null string is appended as the word "null", whereas
    // String::concat leaves a null part out.
    StringBuffer::append(numbers, static_cast<String*>(nullptr));
    StringBuffer::append(numbers, false);
    EXPECT_EQ(toUtf8(StringBuffer::toString(numbers)), "5000000000 1.500000 -7nullfalse");
}

TEST_F(StringTest, StringBufferEditsAndChecks) {
    StringBuffer* buffer = StringBuffer::make(16);
    StringBuffer::append(buffer, "hello");
    StringBuffer::insert(buffer, 0, "[");
    StringBuffer::append(buffer, "]");
    EXPECT_EQ(toUtf8(StringBuffer::toString(buffer)), "[hello]");
    // Position 99 is past the end, so the insert is reported and the text stays as it was, as the
    // next comparison shows.
    StringBuffer::insert(buffer, 99, "x");
    EXPECT_TRUE(debugOutputContains("StringBuffer insert offset"));
    // The end is exclusive: indexes 1 and 2, 'h' and 'e', go.
    StringBuffer::deleteRange(buffer, 1, 3);
    EXPECT_EQ(toUtf8(StringBuffer::toString(buffer)), "[llo]");
    StringBuffer::deleteRange(buffer, 3, 99);  // end clamped to the length
    EXPECT_EQ(toUtf8(StringBuffer::toString(buffer)), "[ll");
    StringBuffer::deleteCharAt(buffer, 0);
    StringBuffer::reverse(buffer);
    EXPECT_EQ(toUtf8(StringBuffer::toString(buffer)), "ll");

    // Shrinking then growing again shows zeros, never the old characters.
    StringBuffer::setLength(buffer, 0);
    StringBuffer::setLength(buffer, 2);
    EXPECT_EQ(buffer->m_chars[0], 0);
    EXPECT_EQ(buffer->m_chars[1], 0);

    CharArray* target = newCharArray(2);
    takeDebugOutput();
    // The start lies after the end, so the range is refused before anything is copied. The next
    // call has a valid source range, but two units from index 1 do not fit in an array of two.
    StringBuffer::getChars(buffer, 2, 1, target, 0);
    EXPECT_EQ(takeDebugOutput(), "srcBegin <= srcEnd\nstacktrace:\n");
    StringBuffer::getChars(buffer, 0, 2, target, 1);
    EXPECT_NE(takeDebugOutput(), "");
}

TEST_F(StringTest, TextsSurviveCollectionsThatMoveTheirBlocks) {
    // The volatile pointers stay in stack memory, where the collector's scan can find them;
    // nothing else keeps these objects alive.
    String* volatile text = make("a text long enough to need a block");
    StringBuffer* volatile buffer = StringBuffer::make(40);
    StringBuffer::append(buffer, "buffered text");
    for (int round = 0; round < 3; ++round) {
        getObjectManager()->gc(0);
        // Each block gets a new address here, so the append that follows works only if both
        // m_chars fields were updated.
        m_application.m_bufferHeap->moveAllBlocks();
        StringBuffer::append(buffer, text);
    }
    EXPECT_EQ(toUtf8(text), "a text long enough to need a block");
    EXPECT_EQ(toUtf8(StringBuffer::toString(buffer)).substr(0, 13), "buffered text");
    // 13 + 3 * 34 = 115 units, well over the initial 40, so the buffer also grew between the
    // moves.
    EXPECT_EQ(buffer->m_length, 13 + 3 * text->length());
    EXPECT_TRUE(m_application.m_bufferHeap->checkConsistency());
}

// With collection stress on, every allocation collects and moves every block of heap 1, so a payload
// pointer read before an allocation points at memory that no longer holds the text (and, in sanitizer
// builds, is poisoned). The texts here are long enough to live in blocks.
TEST_F(StringTest, SlicingAndGrowingReadTheTextsAfterTheirAllocations) {
    // The destructor puts the earlier setting back even when the ASSERT below leaves the test
    // early, so stress does not leak into later tests.
    struct StressOn {
        bool before = collectionStressEnabled();
        StressOn() { setCollectionStress(true); }
        ~StressOn() { setCollectionStress(before); }
    } stress;
    const std::string source = "the quick brown fox jumps over the lazy dog";
    String* volatile text = make(source.c_str());
    // An inline text would have no block to move, and the checks below would prove nothing.
    ASSERT_NE(text->m_chars, text->m_inline);

    // substring: the new string's block is allocated before the units are copied.
    EXPECT_EQ(toUtf8(String::substring(text, 4, 40)), source.substr(4, 36));
    // The expected text comes from the std::string, whose memory is outside the runtime's heaps
    // and is not moved.
    EXPECT_EQ(toUtf8(String::substring(text, 10)), source.substr(10));

    // StringBuffer growth: the old units are copied after the larger block exists, and an appended
    // string's units are read after making room for them.
    StringBuffer* volatile buffer = StringBuffer::make(16);
    std::string expected;
    // Each round adds 43 + 1 units, 176 in all, so the buffer has to grow again after its first
    // enlargement.
    for (int round = 0; round < 4; ++round) {
        StringBuffer::append(buffer, text);
        expected += source;
        StringBuffer::append(buffer, "|");
        expected += "|";
    }
    EXPECT_GT(buffer->m_capacity, 16 * 4);
    EXPECT_EQ(toUtf8(StringBuffer::toString(buffer)), expected);
    EXPECT_EQ(toUtf8(text), source);
    EXPECT_TRUE(m_application.m_bufferHeap->checkConsistency());
}

}  // namespace
