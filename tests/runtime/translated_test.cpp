// The conventions translated methods run on: handler matching, throwing, the operand stack,
// multi-dimensional arrays and Java arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_arithmetic.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/translated.h"
#include "tests/support/runtime_host.h"

namespace {

// Returns an empty string for a null reference. Each Java char is cut to its low byte, which is
// enough for the ASCII traces compared here.
std::string text(String* string) {
    std::string out;
    for (int32_t i = 0; string != nullptr && i < string->length(); ++i) {
        out += static_cast<char>(string->m_chars[i]);
    }
    return out;
}

using TranslatedTest = RuntimeTest;

// Each case throws one exception, records a call label and then asks which table row handles it. A
// row holds a class, the first label covered and the label just past the range; the row of zeros
// ends the table.
TEST_F(TranslatedTest, HandlerMatchingTakesTheFirstCoveringRowOfAMatchingClass) {
    const HandlerRecord ioHandler[] = {{ClassId::java_io_IOException, 1, 3}, {0, 0, 0}};
    // Both rows cover label 2 and both accept an EOFException. The expected answer of row 0 shows
    // that table order decides, even though row 1 names the exact class.
    const HandlerRecord twoRows[] = {{ClassId::java_lang_Exception, 0, 4}, {ClassId::java_io_EOFException, 0, 4}, {0, 0, 0}};
    const HandlerRecord exceptionRow[] = {{ClassId::java_lang_Exception, 0, 3}, {0, 0, 0}};
    struct Case {
        const HandlerRecord* table;
        int32_t thrownClass;
        int32_t label;
        int32_t expectedRow;
    };
    const Case cases[] = {
        {ioHandler, ClassId::java_io_EOFException, 1, 0},                            // caught by its superclass
        {ioHandler, ClassId::java_lang_NullPointerException, 1, -1},                  // class does not match
        {ioHandler, ClassId::java_io_IOException, 0, -1},                             // label before the range
        {ioHandler, ClassId::java_io_IOException, 3, -1},                             // end is exclusive
        {twoRows, ClassId::java_io_EOFException, 2, 0},                               // first matching row wins
        {exceptionRow, ClassId::javax_microedition_rms_RecordStoreException, 2, 0},  //
        {exceptionRow, ClassId::javax_microedition_rms_RecordStoreException, 3, -1},  //
    };
    for (const Case& c : cases) {
        java_lang_Throwable* thrown = newThrowableOfClass(c.thrownClass);
        throwException(thrown);
        // This has to run before matchHandler, which receives no label of its own: the range test
        // depends on the label recorded here.
        ASSERT_EQ(checkPendingException(c.label), 1);
        EXPECT_EQ(getPendingException(), thrown);
        EXPECT_EQ(matchHandler(c.table), c.expectedRow) << "class " << c.thrownClass << " label " << c.label;
        // A match takes the exception out of the pending state, so a later check reports nothing,
        // even with an unrelated label such as 7.
        if (c.expectedRow >= 0) {
            EXPECT_EQ(getPendingException(), nullptr);
            EXPECT_EQ(checkPendingException(7), 0);
        } else {
            // Uncaught: it stays pending with the label of the call that saw it.
            EXPECT_EQ(getPendingException(), thrown);
            EXPECT_EQ(m_application.m_pendingLabel, c.label);
            // Cleared by hand because no handler took it; otherwise it would still be pending when
            // the next case throws.
            m_application.m_pendingException = nullptr;
        }
    }
}

// The worked example: calls 1 and 2 in a try block catching IOException; the handler throws again.
int32_t methodWithHandler(int32_t failingCall, int32_t thrownClass, bool handlerRethrows, int32_t* handled) {
    // Labels 1 and 2 lie inside the range and label 0 lies before it, so a failure in call 0 is
    // not handled even when the class matches.
    static const HandlerRecord table[] = {{ClassId::java_io_IOException, 1, 3}, {0, 0, 0}};
    OperandFrame<2> frame;
    // Each turn stands for one call followed by its check. The result tells the test which way the
    // method ended: 0 with an exception leaving it, 1 with no failure, 2 through the handler.
    for (int32_t label = 0; label < 3; ++label) {
        if (label == failingCall) {
            throwException(newThrowableOfClass(thrownClass));
        }
        if (checkPendingException(label) != 0) {
            // The reference is pushed before matching because a successful match clears the
            // pending exception, after which it could no longer be fetched from there.
            OperandStack::pushReference(frame, getPendingException());
            // With no matching row the method returns at once and leaves the exception pending, so
            // its caller can make the same check.
            if (matchHandler(table) < 0) {
                return 0;
            }
            // The handler starts with the exception on the operand stack and has to consume it to
            // leave the frame balanced.
            OperandStack::popReference(frame);
            // Counted before the possible rethrow, so a handler that throws again still counts as
            // having run.
            ++*handled;
            if (handlerRethrows) {
                throwException(newThrowableOfClass(ClassId::java_io_IOException));
                return 0;  // the throw lies outside every range
            }
            return 2;
        }
    }
    return 1;
}

// The first run passes label 0, fails at label 1 and is caught through the superclass row. The
// next two leave the method unhandled, once for the class and once for the label, and the recorded
// label shows which call failed.
TEST_F(TranslatedTest, WorkedExampleOfTheExceptionProtocol) {
    int32_t handled = 0;
    EXPECT_EQ(methodWithHandler(1, ClassId::java_io_EOFException, false, &handled), 2);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(getPendingException(), nullptr);

    EXPECT_EQ(methodWithHandler(1, ClassId::java_lang_NullPointerException, false, &handled), 0);
    EXPECT_EQ(m_application.m_pendingLabel, 1);
    m_application.m_pendingException = nullptr;

    EXPECT_EQ(methodWithHandler(0, ClassId::java_io_IOException, false, &handled), 0);
    EXPECT_EQ(m_application.m_pendingLabel, 0);
    m_application.m_pendingException = nullptr;

    // The counter carries over from the first run, so 2 means the handler ran once more. The
    // exception left pending is the new one thrown by the handler, not the one it caught.
    EXPECT_EQ(methodWithHandler(2, ClassId::java_io_IOException, true, &handled), 0);
    EXPECT_EQ(handled, 2);
    ASSERT_NE(getPendingException(), nullptr);
    EXPECT_EQ(getPendingException()->m_classId, ClassId::java_io_IOException);
}

// Names are pushed from the outermost call inwards, while the trace lists the innermost first. The
// text is stored in the throwable when it is thrown, whereas fatalError prints the names on the
// stack at the time it is called.
TEST_F(TranslatedTest, ThrowRecordsTheCallNamesAsStackTrace) {
    pushCallName("Outer::run");
    pushCallName("Inner::step");
    java_lang_Throwable* thrown = newThrowableOfClass(ClassId::java_lang_RuntimeException);
    throwException(thrown);
    EXPECT_EQ(text(thrown->stackTrace), "stacktrace:\nInner::step\nOuter::run\n");
    fatalError();
    EXPECT_EQ(takeDebugOutput(), "stacktrace:\nInner::step\nOuter::run\n");
    popCallName();
    popCallName();
    // With both names popped only the heading is left. The exact comparison also relies on the
    // previous takeDebugOutput having emptied the buffer.
    fatalError();
    EXPECT_EQ(takeDebugOutput(), "stacktrace:\n");
}

// Counts are pushed from the outermost dimension inwards, so 3 then 4 gives three arrays of four
// elements.
TEST_F(TranslatedTest, MultianewarrayBuildsEveryLevel) {
    OperandFrame<4> frame;
    OperandStack::pushInt(frame, 3);
    OperandStack::pushInt(frame, 4);
    // The descriptor has three dimensions but only two counts are given, so the third level is not
    // allocated and the elements of the inner arrays stay null.
    OperandStack::multianewarray(frame, "[[[I", 2);
    auto* outer = static_cast<ObjectArray*>(OperandStack::popReference(frame));
    ASSERT_EQ(outer->length, 3);
    for (int32_t i = 0; i < 3; ++i) {
        auto* inner = static_cast<ObjectArray*>((*outer)[i]);
        ASSERT_EQ(inner->m_classId, ClassId::ObjectArray);
        ASSERT_EQ(inner->length, 4);
        EXPECT_EQ((*inner)[3], nullptr);
    }

    OperandStack::pushInt(frame, 3);
    OperandStack::pushInt(frame, 4);
    OperandStack::pushInt(frame, 5);
    OperandStack::multianewarray(frame, "[[[I", 3);
    outer = static_cast<ObjectArray*>(OperandStack::popReference(frame));
    // Index 2 of 3 and index 3 of 4 are the last elements of their levels, so this also shows that
    // the loops building them reach the end.
    auto* leaf = static_cast<IntArray*>((*static_cast<ObjectArray*>((*outer)[2]))[3]);
    EXPECT_EQ(leaf->m_classId, ClassId::IntArray);
    EXPECT_EQ(leaf->length, 5);

    // The innermost element type selects the array class. A reference type such as String gives a
    // plain ObjectArray.
    const std::pair<const char*, int32_t> leafTypes[] = {{"[[B", ClassId::ByteArray}, {"[[S", ClassId::ShortArray},
                                                         {"[[J", ClassId::Long64Array}, {"[[D", ClassId::DoubleArray},
                                                         {"[[Z", ClassId::BoolArray},   {"[[Ljava/lang/String;", ClassId::ObjectArray}};
    for (const auto& [descriptor, classId] : leafTypes) {
        OperandStack::pushInt(frame, 1);
        OperandStack::pushInt(frame, 2);
        OperandStack::multianewarray(frame, descriptor, 2);
        auto* array = static_cast<ObjectArray*>(OperandStack::popReference(frame));
        EXPECT_EQ((*array)[0]->m_classId, classId) << descriptor;
    }

    // An outer length of 0 leaves no inner arrays to build, but the count 7 must still be popped,
    // which the final depth check confirms.
    OperandStack::pushInt(frame, 0);
    OperandStack::pushInt(frame, 7);
    OperandStack::multianewarray(frame, "[[I", 2);
    EXPECT_EQ(static_cast<Array*>(OperandStack::popReference(frame))->length, 0);
    EXPECT_EQ(OperandStack::depth(frame), 0);
}

TEST_F(TranslatedTest, StackOperationsKeepValuesAndTags) {
    OperandFrame<8> frame;
    Object* object = newObjectOfClass(sizeof(Object), &Object::virtualTable, ClassId::java_util_Random);
    OperandStack::pushInt(frame, 1);
    OperandStack::pushReference(frame, object);
    OperandStack::pushInt(frame, 3);
    // The object moves from slot 1 to slot 2 and its tag must move with it, since the tag is what
    // marks a slot as a reference.
    OperandStack::dup_x2(frame);  // 3, 1, object, 3
    EXPECT_EQ(OperandStack::depth(frame), 4);
    EXPECT_EQ(frame.tags[0], kTagPrimitive);
    EXPECT_EQ(frame.tags[2], kTagReference);
    EXPECT_EQ(OperandStack::popInt(frame), 3);
    EXPECT_EQ(OperandStack::popReference(frame), object);
    EXPECT_EQ(OperandStack::popInt(frame), 1);
    EXPECT_EQ(OperandStack::popInt(frame), 3);

    // A long fills two slots, so dup2 copies one whole long rather than two separate values.
    OperandStack::pushLong(frame, 0x123456789ALL);
    OperandStack::dup2(frame);
    EXPECT_EQ(OperandStack::popLong(frame), 0x123456789ALL);
    // Replaces the two slots of the remaining long with a low half of 5 and a high half of 6,
    // which reads back as 6 * 2^32 + 5 = 25769803781.
    OperandStack::popPushLong(frame, 5, 6, 2);
    EXPECT_EQ(frame.tags[0], kTagWideHalf);
    EXPECT_EQ(OperandStack::popLong(frame), (int64_t{6} << 32) | 5);

    // The two NaN rows expect -1 whichever side the NaN is on; fcmpg differs by giving 1.
    const std::tuple<float, float, int32_t> comparisons[] = {{1, 1, 0}, {2, 1, 1}, {1, 2, -1}, {NAN, 1, -1}, {1, NAN, -1}};
    for (const auto& [a, b, expected] : comparisons) {
        OperandStack::pushFloat(frame, a);
        OperandStack::pushFloat(frame, b);
        OperandStack::fcmpl(frame);
        EXPECT_EQ(OperandStack::popInt(frame), expected);
    }

    // Storing into a short keeps the low 16 bits, so 0x12345 becomes 0x2345.
    ShortArray* shorts = fillShortArray(newShortArray(2), 2, -2, 0x12345);
    OperandStack::pushReference(frame, shorts);
    OperandStack::pushInt(frame, 1);
    OperandStack::saload(frame);
    EXPECT_EQ(OperandStack::popInt(frame), 0x2345);
    // The byte 0xF0 is sign-extended when loaded, so it comes back as 240 - 256 = -16.
    ByteArray* bytes = fillByteArray(newByteArray(1), 1, 0xF0);
    OperandStack::pushReference(frame, bytes);
    OperandStack::pushInt(frame, 0);
    OperandStack::baload(frame);
    EXPECT_EQ(OperandStack::popInt(frame), -16);
    OperandStack::pushReference(frame, bytes);
    OperandStack::arraylength(frame);
    EXPECT_EQ(OperandStack::popInt(frame), 1);

    uint8_t field = 0;
    OperandStack::pushReference(frame, object);
    OperandStack::pushInt(frame, 42);
    // The low bit of 42 is 0, so a stored 1 cannot come from masking that bit. Both the value and
    // the object reference are popped.
    OperandStack::putfieldBoolean(frame, &field);
    EXPECT_EQ(field, 1);
    EXPECT_EQ(OperandStack::depth(frame), 0);
}

// The matching cast prints nothing. The failing one prints a message and a trace, then returns
// normally with the reference still on the stack for the code that follows.
TEST_F(TranslatedTest, FailingCheckcastReportsAndLeavesTheReference) {
    OperandFrame<2> frame;
    Object* object = newObjectOfClass(sizeof(Object), &Object::virtualTable, ClassId::java_util_Random);
    OperandStack::pushReference(frame, object);
    OperandStack::checkcast(frame, ClassId::java_util_Random);
    EXPECT_EQ(takeDebugOutput(), "");
    OperandStack::checkcast(frame, ClassId::java_util_Vector);
    EXPECT_EQ(takeDebugOutput(), "check cast\nstacktrace:\n");
    EXPECT_EQ(OperandStack::popReference(frame), object);
}

TEST_F(TranslatedTest, DumpListsSlotsFromTheTop) {
    OperandFrame<3> frame;
    OperandStack::pushInt(frame, 0x2A);
    OperandStack::pushReference(frame, newObjectOfClass(sizeof(Object), &Object::virtualTable, ClassId::java_util_Random));
    OperandStack::pushReference(frame, nullptr);
    OperandStack::dump(frame);
    std::string output = takeDebugOutput();
    // The object's address differs between runs, so the text is compared in two parts around it. A
    // null reference and an int both print a question mark as their class.
    EXPECT_EQ(output.rfind("OperandStack dump:\n\t-1 value=0x0 class=?\n\t-2 value=0x", 0), 0u) << output;
    EXPECT_NE(output.find(" class=java_util_Random\n\t-3 value=0x2a class=?\n"), std::string::npos) << output;
}

TEST(JavaArithmetic, WrapsMasksAndSaturates) {
    constexpr int32_t intMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t longMin = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(java::iadd(std::numeric_limits<int32_t>::max(), 1), intMin);
    EXPECT_EQ(java::imul(0x10000, 0x10000), 0);
    // The true quotient 2^31 does not fit in an int. C++ leaves this division undefined, while
    // Java wraps it to the minimum with remainder 0.
    EXPECT_EQ(java::idiv(intMin, -1), intMin);
    EXPECT_EQ(java::irem(intMin, -1), 0);
    EXPECT_EQ(java::ldiv(longMin, -1), longMin);
    EXPECT_EQ(java::idiv(-7, 2), -3);
    EXPECT_EQ(java::irem(-7, 2), -1);
    // Java uses only the low five bits of an int shift count and the low six of a long one: 33
    // shifts by 1, 34 by 2 and 65 by 1.
    EXPECT_EQ(java::ishl(1, 33), 2);
    EXPECT_EQ(java::iushr(-1, 28), 15);
    EXPECT_EQ(java::ishr(-16, 34), -4);
    EXPECT_EQ(java::lshl(1, 65), 2);
    // Out-of-range values stop at the nearest limit, NaN becomes 0 and fractions are cut towards
    // zero, so -2.9 gives -2.
    EXPECT_EQ(java::f2i(1e20f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(java::d2i(-1e20), intMin);
    EXPECT_EQ(java::f2i(NAN), 0);
    EXPECT_EQ(java::d2l(-2.9), -2);
    // A byte is signed and a char is not, so 0xFF narrows to -1 while -1 widens to 0xFFFF.
    EXPECT_EQ(java::i2b(0xFF), -1);
    EXPECT_EQ(java::i2c(-1), 0xFFFF);
    EXPECT_EQ(java::fcmpg(NAN, 0), 1);
}

// Execution goes on with a result of 0 after each report, so both messages appear in the order of
// the two calls.
TEST_F(TranslatedTest, DivisionByZeroReportsAndGivesZero) {
    EXPECT_EQ(java::idiv(5, 0), 0);
    EXPECT_EQ(java::lrem(5, 0), 0);
    EXPECT_EQ(takeDebugOutput(), "ArithmeticException: / by zero\nstacktrace:\nArithmeticException: / by zero\nstacktrace:\n");
}

}  // namespace
