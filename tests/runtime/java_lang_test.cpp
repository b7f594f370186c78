// The java.lang classes: exception messages, boxes, number texts, properties and the case converter.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "tests/support/runtime_host.h"

namespace {

using JavaLangTest = RuntimeTest;

TEST_F(JavaLangTest, ExceptionMessages) {
    auto* plain = newObject<java_lang_Exception>();
    java_lang_Exception::_init_(plain);
    // Compared by pointer: without a message the result is string constant 0 itself, not an equal
    // copy.
    EXPECT_EQ(callToString(plain), StaticClass::getStringConstant(0));
    auto* withMessage = newObject<java_lang_Exception>();
    String* message = String::fromCString("broken");
    java_lang_Exception::_init_(withMessage, message);
    EXPECT_EQ(callToString(withMessage), message);
    auto* index = newObject<java_lang_ArrayIndexOutOfBoundsException>();
    java_lang_ArrayIndexOutOfBoundsException::_init_(index, 7);
    // The constructor that takes an index puts it into the message text.
    EXPECT_EQ(toUtf8(java_lang_Throwable::getMessage(index)), "Array index out of range: 7");
    EXPECT_EQ(index->m_classId, ClassId::java_lang_ArrayIndexOutOfBoundsException);
}

TEST_F(JavaLangTest, NumberTextsAndParsing) {
    EXPECT_EQ(toUtf8(java_lang_Integer::toHexString(-1)), "ffffffff");
    // 5000000000 does not fit in 32 bits, so a conversion that narrowed the value would show here.
    EXPECT_EQ(toUtf8(java_lang_Long::toString(int64_t{5000000000})), "5000000000");
    struct Case {
        const char* text;
        int64_t value;
    };
    // Parsing skips leading spaces, accepts a sign and stops at the first character that is not a
    // digit. A text without digits gives 0 and raises nothing.
    const Case cases[] = {{"12ab", 12}, {"x", 0}, {"  -45", -45}, {"+8", 8}, {"", 0}, {"9223372036854775807", INT64_MAX}};
    for (const Case& c : cases) {
        EXPECT_EQ(java_lang_Long::parseLong(String::fromCString(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(java_lang_Integer::parseInt(String::fromCString("12ab")), 12);
    // The base is not applied: "10" with base 16 still gives 10, and the mismatch is only noted in
    // the debug output checked next.
    EXPECT_EQ(java_lang_Integer::parseInt(String::fromCString("10"), 16), 10);
    EXPECT_TRUE(debugOutputContains("base == 10"));
}

TEST_F(JavaLangTest, BoxesCompareByValue) {
    java_lang_Integer* seven = java_lang_Integer::make(7);
    EXPECT_TRUE(callEquals(seven, java_lang_Integer::make(7)));
    EXPECT_FALSE(callEquals(seven, java_lang_Integer::make(8)));
    EXPECT_FALSE(callEquals(seven, nullptr));
    EXPECT_EQ(callHashCode(seven), 7);
    EXPECT_EQ(toUtf8(callToString(seven)), "7");
    // The low byte of 0x1FF is 0xFF, which is -1 as a signed byte.
    EXPECT_EQ(java_lang_Integer::byteValue(java_lang_Integer::make(0x1FF)), -1);
    java_lang_Boolean* yes = getStaticClass()->m_references.java_lang_Boolean_TRUE;
    EXPECT_EQ(toUtf8(callToString(yes)), "true");
    EXPECT_EQ(callHashCode(yes), 1);
    // The positive counterpart of the smallest int32 does not exist, so abs returns its argument,
    // still negative.
    EXPECT_EQ(java_lang_Math::abs(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
}

TEST_F(JavaLangTest, PropertiesAnswerByTheLeadingPartRule) {
    EXPECT_EQ(toUtf8(java_lang_System::getProperty(String::fromCString("microedition.media.version"))), "1.0");
    // A key that is only the beginning of longer property names still gets an answer.
    EXPECT_EQ(toUtf8(java_lang_System::getProperty(String::fromCString("microedition"))), "1.0");
    EXPECT_EQ(toUtf8(java_lang_System::getProperty(String::fromCString("microedition.platform"))), "Tidewatch");
    // An unknown key yields this text and not null.
    EXPECT_EQ(toUtf8(java_lang_System::getProperty(String::fromCString("no.such.key"))), "PROPERTY VALUE EMPTY");
}

TEST_F(JavaLangTest, CaseConverterIsLatinOne) {
    using i18n::DefaultCaseConverter;
    // Letters continue after 9, so z is 10 + 25 = 35, the highest digit of base 36.
    EXPECT_EQ(DefaultCaseConverter::digit(u'z', 36), 35);
    EXPECT_EQ(DefaultCaseConverter::digit(0xE9, 36), 18);
    // A digit has to be smaller than the base, so 5 in base 4 gives -1.
    EXPECT_EQ(DefaultCaseConverter::digit(u'5', 4), -1);
    EXPECT_EQ(DefaultCaseConverter::digit(u'5', 1), -1);
    EXPECT_EQ(DefaultCaseConverter::toUpperCase(0xDF), 0xBF);
    EXPECT_EQ(DefaultCaseConverter::toUpperCase(0xFF), 0xDF);
    EXPECT_EQ(DefaultCaseConverter::toLowerCase(u'Q'), u'q');
}

TEST_F(JavaLangTest, ThreadStartOnlyWarnsAndSleepAdvancesTheClock) {
    auto* thread = newObject<java_lang_Thread>();
    java_lang_Thread::_init_(thread);
    // Without a separate target, the thread is its own.
    EXPECT_EQ(thread->target, thread);
    EXPECT_TRUE(instanceOf(thread, ClassId::java_lang_Runnable));
    java_lang_Thread::virtualTable.start(thread);
    EXPECT_EQ(takeDebugOutput(), "WARNING: multithread not supported\n");
    int64_t before = java_lang_System::currentTimeMillis();
    java_lang_Thread::sleep(40);
    // The difference can be exact because sleep moves the clock that currentTimeMillis reads.
    EXPECT_EQ(java_lang_System::currentTimeMillis() - before, 40);
}

TEST_F(JavaLangTest, FixedPointHelpers) {
    // Values are 16.16 fixed point, so 65536 stands for 1.0 and the square root of 4.0 is 2 << 16.
    EXPECT_EQ(java_lang_Math::fixedSqrt(4 << 16), 2 << 16);
    EXPECT_EQ(java_lang_Math::fixedSinDegrees(90 << 16), 65536);
    EXPECT_EQ(java_lang_Math::fixedSinDegrees(-90 << 16), -65536);
    EXPECT_NEAR(java_lang_Math::fixedAtan(65536), 51472, 40);  // pi/4
    // Pi/2 in 16.16 is about 102944, and the function's answer lies a few units below it.
    EXPECT_NEAR(java_lang_Math::fixedAcos(0), 102939, 1);
}

}  // namespace
