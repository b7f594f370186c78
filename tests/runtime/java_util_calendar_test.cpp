// Calendar, Date and TimeZone: millis to fields across the 1582 cutover, set and its on-demand
// normalisation, the 12-hour pairing, rule decoding with its error texts, offsets around the
// daylight-time transitions, the text forms, and statics that survive collections.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/wall_clock.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/java_util_calendar.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/support/runtime_host.h"

namespace {

using util::Calendar;
using util::TimeZoneImpl;

constexpr int32_t kHour = 3600000;
// Held in 64 bits because products such as 365 * kDay, 31536000000, do not fit in 32. kHour stays
// 32-bit like the zone offsets it is used for.
constexpr int64_t kDay = 86400000;

// Gives the calendar tests a wall clock they can set and a string pool with known texts, so that
// results and error messages can be compared exactly.
class CalendarTest : public RuntimeTest {
protected:
    void SetUp() override {
        // Installed before the base set-up, so anything started there already reads the fake
        // clock.
        setCurrentWallClock(&m_wallClock);
        RuntimeTest::SetUp();
        // Constant 0 is the empty text. It is put in place here rather than read from the pool:
        // reading an empty text from the pool passes a null block to memcpy, which UBSan rejects.
        String* empty = String::fromCString("");
        empty->m_collectable = 0;
        (*getStaticClass()->m_stringConstants)[0] = empty;
    }

    void TearDown() override {
        // Taken down in the reverse order: the runtime goes first, and only then the clock it may
        // still read.
        RuntimeTest::TearDown();
        setCurrentWallClock(nullptr);
    }

    // The texts are the archive's data; these only need to be told apart.
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        std::vector<std::string> constants = defaultTestConstants();
        // Constants are found by index, so these numbers must match the ones the calendar classes
        // use. The trailing spaces matter, because the offending value is appended directly to the
        // text.
        constants[143] = "savings";
        constants[144] = "month ";
        constants[145] = "GMT";
        const char* ruleTexts[] = {"month ", "time ", "weekday ", "week ", "day "};
        // The rule texts form two parallel groups of five, 147 to 151 for the start and 152 to 156
        // for the end. With i = 2, 149 becomes "start weekday " and 154 "end weekday ".
        for (int i = 0; i < 5; ++i) {
            constants[147 + i] = std::string("start ") + ruleTexts[i];
            constants[152 + i] = std::string("end ") + ruleTexts[i];
        }
        constants[157] = "UTC";
        constants[164] = "no calendar";
        const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (int i = 0; i < 12; ++i) {
            constants[165 + i] = months[i];
        }
        const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        // Sunday comes first, which matches DAY_OF_WEEK counting from 1 for Sunday.
        for (int i = 0; i < 7; ++i) {
            constants[177 + i] = days[i];
        }
        constants[184] = "no calendar (ISO)";
        resources["constants.bin"] = buildConstantsPool(constants);
    }

    // "class: message" of the pending exception, which is cleared; "" when none is pending.
    std::string takePending() {
        // An exception stays pending until it is cleared here, so each check takes its own and
        // leaves none for the next one.
        java_lang_Throwable* pending = m_application.m_pendingException;
        m_application.m_pendingException = nullptr;
        if (pending == nullptr) {
            return "";
        }
        // For an exception without a message the result is the class name followed by a colon and
        // a space, as several expectations below show.
        return std::string(classNameOf(pending->m_classId)) + ": " + toUtf8(pending->message);
    }

    FakeWallClock m_wallClock;
};

// Passes null through, so a zone can be made without an id.
String* text(const char* s) { return s != nullptr ? String::fromCString(s) : nullptr; }

// A zone with a fixed offset and no daylight-time rules.
TimeZoneImpl* newZone(int32_t rawOffset, const char* id) {
    auto* zone = newObject<TimeZoneImpl>();
    TimeZoneImpl::_init_(zone, rawOffset, text(id));
    return zone;
}

// One end of the daylight period, with month counted from 0. The signs of day and dayOfWeek choose
// the kind of rule. A dayOfWeek of 0 means a plain day of the month, and a positive one means the
// day-th such weekday, counted from the month's end when day is negative. A negative dayOfWeek
// selects the two remaining modes, 3 for a positive day and 4 for a negative one. A day of 0 means
// there is no rule.
struct Rule {
    int32_t month;
    int32_t day;
    int32_t dayOfWeek;
    int32_t time;
};

// Passes both rules to the constructor unchanged, bad values included, so that the decoding tests
// can see how they are refused. The zone has no id.
TimeZoneImpl* newZone(int32_t rawOffset, Rule start, Rule end, int32_t savings = kHour) {
    auto* zone = newObject<TimeZoneImpl>();
    TimeZoneImpl::_init_(zone, rawOffset, nullptr, start.month, start.day, start.dayOfWeek, start.time, end.month, end.day,
                 end.dayOfWeek, end.time, savings);
    return zone;
}

// Last Sunday of March 1:00 to last Sunday of October 2:00, an hour ahead of UTC.
TimeZoneImpl* newNorthernZone() { return newZone(kHour, {2, -1, 1, kHour}, {9, -1, 1, 2 * kHour}); }

// YEAR, MONTH, DATE, DAY_OF_WEEK, HOUR_OF_DAY, MINUTE, SECOND, MILLISECOND, HOUR, AM_PM.
using Fields = std::array<int32_t, 10>;

// Reads the fields through Calendar::get, in the order in which Fields lists them. The two orders
// must stay the same, because the expected rows rely on position alone.
Fields fieldsOf(Calendar* calendar) {
    const int32_t numbers[] = {Calendar::YEAR,   Calendar::MONTH,  Calendar::DATE,        Calendar::DAY_OF_WEEK,
                               Calendar::HOUR_OF_DAY, Calendar::MINUTE, Calendar::SECOND, Calendar::MILLISECOND,
                               Calendar::HOUR,   Calendar::AM_PM};
    Fields fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = Calendar::get(calendar, numbers[i]);
    }
    return fields;
}

// The shared calendar at a time in a zone.
Calendar* calendarAt(int64_t millis, java_util_TimeZone* zone) {
    // There is a single shared calendar, so each call changes the zone and time of any calendar
    // obtained earlier in the same test.
    Calendar* calendar = Calendar::getInstance(zone);
    Calendar::setTimeInMillis(calendar, millis);
    return calendar;
}

// Goes through the zone's own table, so that TimeZoneImpl's getOffset answers. The era is fixed at
// 1, and millis is the time of day in the zone's standard time, without the daylight hour.
int32_t offsetAt(java_util_TimeZone* zone, int32_t month, int32_t day, int32_t dayOfWeek, int32_t millis, int32_t year = 2009) {
    return java_util_TimeZone::virtualTableOf(zone)->getOffset(zone, 1, year, month, day, dayOfWeek, millis);
}

// A slow reference: the Julian day number of a date (month 1..12) by the Fliegel - Van Flandern
// formulas, Julian calendar before the cutover and Gregorian from it.
int64_t referenceJulianDay(int64_t year, int64_t month, int64_t day) {
    // C++ division rounds towards zero, while the formula needs rounding down: -1 divided by 4
    // must give -1 and not 0.
    auto floorDiv = [](int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); };
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // at the year's end. For 1 January 1970, a is 1, y is 6769 and m is 10. The common part is 1 +
    // 306 + 2470685 + 1692 = 2472684, and the Gregorian terms -67, +16 and -32045 bring it to
    // 2440588.
    int64_t a = (14 - month) / 12;
    int64_t y = year + 4800 - a;
    int64_t m = month + 12 * a - 3;
    int64_t common = day + (153 * m + 2) / 5 + 365 * y + floorDiv(y, 4);
    bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
    return gregorian ? common - floorDiv(y, 100) + floorDiv(y, 400) - 32045 : common - 32083;
}

TEST_F(CalendarTest, MillisToFieldsAcrossTheCutover) {
    struct Case {
        int64_t millis;
        Fields fields;
    };
    // Midnight and noon both read as HOUR 12 and differ only in AM_PM. The fourth row is the first
    // instant of 15 October 1582, and one millisecond earlier is the end of 4 October, since the
    // ten days between do not exist. Years before 1 are plain numbers: 0, then -100.
    const Case cases[] = {
        {0, {1970, 0, 1, 5, 0, 0, 0, 0, 12, 0}},
        {951782400000, {2000, 1, 29, 3, 0, 0, 0, 0, 12, 0}},
        {1255521909000, {2009, 9, 14, 4, 12, 5, 9, 0, 12, 1}},
        {-12219292800000, {1582, 9, 15, 6, 0, 0, 0, 0, 12, 0}},
        {-12219292800001, {1582, 9, 4, 5, 23, 59, 59, 999, 11, 1}},
        {-30627072000000, {999, 5, 15, 5, 0, 0, 0, 0, 12, 0}},
        {-62135773200000, {0, 11, 31, 6, 23, 0, 0, 0, 11, 1}},
        {-65317924800000, {-100, 2, 1, 3, 12, 0, 0, 0, 12, 1}},
    };
    // The default zone has offset 0, so the fields can be compared without any shift.
    java_util_TimeZone* utc = java_util_TimeZone::getDefault();
    for (const Case& c : cases) {
        EXPECT_EQ(fieldsOf(calendarAt(c.millis, utc)), c.fields) << c.millis;
    }
    EXPECT_EQ(takePending(), "");
}

// Computing the time first reads a date of 1582 as Gregorian. The days of October 1582 before the
// cutover are not Gregorian days, so they are counted again as Julian ones and read back ten days on;
// the 4th, the last Julian day, stays itself.
TEST_F(CalendarTest, DaysOfTheCutoverMonthBeforeTheCutoverDayReadAsJulian) {
    // This is 141427 days before 1 January 1970, which gives Julian day 2440588 - 141427 =
    // 2299161, the first Gregorian day.
    constexpr int64_t kCutover = -12219292800000;
    struct Case {
        int32_t day;
        int64_t millis;
        Fields fields;
    };
    // Julian 5 October is the same day as Gregorian 15 October. Julian 10 October lies five days
    // later and therefore reads back as the 20th.
    const Case cases[] = {
        {4, kCutover - kDay, {1582, 9, 4, 5, 0, 0, 0, 0, 12, 0}},
        {5, kCutover, {1582, 9, 15, 6, 0, 0, 0, 0, 12, 0}},
        {10, kCutover + 5 * kDay, {1582, 9, 20, 4, 0, 0, 0, 0, 12, 0}},
        {14, kCutover + 9 * kDay, {1582, 9, 24, 1, 0, 0, 0, 0, 12, 0}},
        {15, kCutover, {1582, 9, 15, 6, 0, 0, 0, 0, 12, 0}},
    };
    Calendar* calendar = calendarAt(0, java_util_TimeZone::getDefault());
    for (const Case& c : cases) {
        // Back to the epoch first, so the time of day is zero and nothing remains of the previous
        // case.
        Calendar::setTimeInMillis(calendar, 0);
        Calendar::set(calendar, Calendar::YEAR, 1582);
        Calendar::set(calendar, Calendar::MONTH, 9);
        Calendar::set(calendar, Calendar::DATE, c.day);
        EXPECT_EQ(Calendar::getTimeInMillis(calendar), c.millis) << c.day;
        // Giving the time explicitly makes the fields come from the millis, not from the values
        // just set.
        Calendar::setTimeInMillis(calendar, c.millis);
        EXPECT_EQ(fieldsOf(calendar), c.fields) << c.day;
    }
    EXPECT_EQ(takePending(), "");
}

TEST_F(CalendarTest, DaylightTimeShiftsTheFieldsAndCarriesPastMidnight) {
    struct Case {
        int64_t millis;
        Fields fields;
    };
    // The zone is one hour ahead, two in summer. In the last row 22:30 UTC becomes 0:30 the next
    // day, so the date and the weekday must both move on.
    const Case cases[] = {
        {1231977600000 + 12 * kHour, {2009, 0, 15, 5, 13, 0, 0, 0, 1, 1}},  // winter: raw offset only
        {1247616000000 + 12 * kHour, {2009, 6, 15, 4, 14, 0, 0, 0, 2, 1}},  // summer
        {1247616000000 + 22 * kHour + kHour / 2, {2009, 6, 16, 5, 0, 30, 0, 0, 12, 0}},  // past midnight
    };
    TimeZoneImpl* zone = newNorthernZone();
    Calendar* calendar = Calendar::getInstance(zone);
    for (const Case& c : cases) {
        Calendar::setTimeInMillis(calendar, c.millis);
        EXPECT_EQ(fieldsOf(calendar), c.fields) << c.millis;
        // Back from the fields: the zone's offsets come off again.
        Calendar::set(calendar, Calendar::SECOND, 0);
        // SECOND already was 0, but setting it marks the time as not computed. The millis must
        // therefore be worked out from the fields and cannot be the stored value.
        EXPECT_EQ(Calendar::getTimeInMillis(calendar), c.millis) << c.millis;
    }
    EXPECT_EQ(takePending(), "");
}

TEST_F(CalendarTest, SetStoresTheBitsAndPairsHourWithAmPm) {
    using Set = std::pair<int32_t, int32_t>;
    struct Case {
        std::vector<Set> sets;
        int32_t field;
        int32_t expected;
    };
    // Oversized values lose their high bits: 75 is 64 + 11 and reads as 11, and 32 reads as 0,
    // while month 12 and year -44 fit and stay. HOUR and AM_PM take effect as a pair in either
    // order, so 5 with PM gives 17, and 12 gives 0 with AM and 12 with PM. Setting HOUR_OF_DAY
    // cancels a waiting half, which is why AM_PM after it leaves 3 alone.
    const Case cases[] = {
        {{{Calendar::MINUTE, 75}}, Calendar::MINUTE, 11},
        {{{Calendar::DATE, 32}}, Calendar::DATE, 0},
        {{{Calendar::MONTH, 12}}, Calendar::MONTH, 12},
        {{{Calendar::YEAR, -44}}, Calendar::YEAR, -44},
        {{{Calendar::HOUR_OF_DAY, 27}}, Calendar::HOUR_OF_DAY, 3},
        {{{Calendar::HOUR, 15}}, Calendar::HOUR_OF_DAY, 12},
        {{{Calendar::HOUR, 5}, {Calendar::AM_PM, 1}}, Calendar::HOUR_OF_DAY, 17},
        {{{Calendar::HOUR, 12}, {Calendar::AM_PM, 0}}, Calendar::HOUR_OF_DAY, 0},
        {{{Calendar::AM_PM, 1}, {Calendar::HOUR, 12}}, Calendar::HOUR_OF_DAY, 12},
        {{{Calendar::AM_PM, 0}, {Calendar::HOUR, 12}}, Calendar::HOUR_OF_DAY, 0},
        {{{Calendar::AM_PM, 1}, {Calendar::HOUR, 5}}, Calendar::HOUR_OF_DAY, 17},
        {{{Calendar::AM_PM, 1}}, Calendar::HOUR_OF_DAY, 0},  // waits for its hour
        {{{Calendar::HOUR, 5}, {Calendar::HOUR_OF_DAY, 3}, {Calendar::AM_PM, 1}}, Calendar::HOUR_OF_DAY, 3},
    };
    Calendar* calendar = calendarAt(0, java_util_TimeZone::getDefault());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // An hour of day drops whatever half of a pair an earlier case left waiting.
        Calendar::set(calendar, Calendar::HOUR_OF_DAY, 0);
        // Comes after the set above, so that each case starts from the fields of the epoch and not
        // from a changed hour.
        Calendar::setTimeInMillis(calendar, 0);
        for (const Set& set : cases[i].sets) {
            Calendar::set(calendar, set.first, set.second);
        }
        // Any set leaves the time uncomputed. It is checked before get, to show that the sets did
        // not already trigger the computation.
        EXPECT_EQ(calendar->isTimeSet, 0) << i;
        EXPECT_EQ(Calendar::get(calendar, cases[i].field), cases[i].expected) << i;
    }
    EXPECT_EQ(takePending(), "");
}

TEST_F(CalendarTest, ComputingTheTimeNormalisesTheStoredFields) {
    // stored is what the field reads just after the time has been computed, and fields is what the
    // calendar shows once they are derived again from that time.
    struct Case {
        int32_t field;
        int32_t value;
        int32_t stored;
        int64_t millis;
        Fields fields;
        const char* pending;
    };
    const Case cases[] = {
        // The day before the 1st, but the zone is asked about day 0.
        {Calendar::DATE, 32, 0, -kDay, {1969, 11, 31, 4, 0, 0, 0, 0, 12, 0}, "java_lang_IllegalArgumentException: "},
        {Calendar::MINUTE, 75, 11, 11 * 60000, {1970, 0, 1, 5, 0, 11, 0, 0, 12, 0}, ""},
        // January of the next year, but the zone is asked about month 12.
        {Calendar::MONTH, 12, 12, 365 * kDay, {1971, 0, 1, 6, 0, 0, 0, 0, 12, 0}, "java_lang_IllegalArgumentException: month 12"},
    };
    for (const Case& c : cases) {
        Calendar* calendar = calendarAt(0, java_util_TimeZone::getDefault());
        Calendar::set(calendar, c.field, c.value);
        // The result is complete even when the zone has refused the arguments: the day before the
        // epoch, or 365 days after it. The exception is only left pending beside it.
        EXPECT_EQ(Calendar::getTimeInMillis(calendar), c.millis) << c.field;
        // Taken before the reads below, so that it can only come from computing the time.
        EXPECT_EQ(takePending(), c.pending) << c.field;
        // Read as stored until the day of the week asks for the fields again.
        EXPECT_EQ(Calendar::get(calendar, c.field), c.stored) << c.field;
        // Asking for the weekday derives the whole set of fields from the time. Only after this
        // does DATE read 31 December instead of the stored 0.
        EXPECT_EQ(Calendar::get(calendar, Calendar::DAY_OF_WEEK), c.fields[3]) << c.field;
        EXPECT_EQ(fieldsOf(calendar), c.fields) << c.field;
    }
}

TEST_F(CalendarTest, UnsupportedFieldsRaiseAndChangeNothing) {
    Calendar* calendar = calendarAt(1255521909000, java_util_TimeZone::getDefault());
    Fields before = fieldsOf(calendar);
    Calendar::set(calendar, Calendar::DAY_OF_WEEK, 3);
    EXPECT_EQ(takePending(), "java_lang_ArrayIndexOutOfBoundsException: ");
    // The refused set still marks the time as not computed. The final check relies on that:
    // recomputing from unchanged fields must give the same millis.
    EXPECT_EQ(calendar->isTimeSet, 0);
    // Field number 3 is not supported, so get returns 0 and raises.
    EXPECT_EQ(Calendar::get(calendar, 3), 0);
    EXPECT_EQ(takePending(), "java_lang_ArrayIndexOutOfBoundsException: ");
    EXPECT_EQ(fieldsOf(calendar), before);
    EXPECT_EQ(Calendar::getTimeInMillis(calendar), 1255521909000);
}

TEST_F(CalendarTest, FieldsTimeFieldsRoundTripOverTheYears) {
    Calendar* calendar = calendarAt(0, java_util_TimeZone::getDefault());
    // Steps of 7 vary the month and day along with the year. They go from 1576 straight to 1583,
    // so no date falls into October 1582. A different start or step could land there, where a date
    // does not read back as it was set.
    for (int32_t year = -1000; year <= 3000; year += 7) {
        // The second modulo keeps the result positive for negative years: -1000 % 12 is -4, which
        // becomes month 8.
        int32_t month = (year % 12 + 12) % 12;
        // Days run from 1 to 28, so they exist in every month.
        int32_t day = (year % 28 + 28) % 28 + 1;
        const std::pair<int32_t, int32_t> sets[] = {
            {Calendar::YEAR, year},      {Calendar::MONTH, month},  {Calendar::DATE, day},
            {Calendar::HOUR_OF_DAY, 17}, {Calendar::MINUTE, 42},    {Calendar::SECOND, 7},
            {Calendar::MILLISECOND, 345},
        };
        for (const auto& set : sets) {
            Calendar::set(calendar, set.first, set.second);
        }
        int64_t millis = Calendar::getTimeInMillis(calendar);
        // 2440588 is the Julian day of 1 January 1970, and 7345 is 7 seconds plus 345
        // milliseconds. The product is 64-bit because both the day count and kDay are.
        int64_t expected = (referenceJulianDay(year, month + 1, day) - 2440588) * kDay + 17 * kHour + 42 * 60000 + 7345;
        ASSERT_EQ(millis, expected) << year;
        Calendar::setTimeInMillis(calendar, millis);
        // Adding 1 to the Julian day makes Sunday 0 in the remainder, and the final 1 gives Sunday
        // the value 1. For 2440588 the remainder is 4, so the result is 5, a Thursday.
        int32_t dayOfWeek = static_cast<int32_t>(((referenceJulianDay(year, month + 1, day) + 1) % 7 + 7) % 7) + 1;
        ASSERT_EQ(fieldsOf(calendar), (Fields{year, month, day, dayOfWeek, 17, 42, 7, 345, 5, 1})) << year;
    }
    EXPECT_EQ(takePending(), "");
}

TEST_F(CalendarTest, OneSharedCalendarStartsAtTheWallClock) {
    // The wall clock counts seconds, while the calendar reports the same instant in milliseconds.
    m_wallClock.set(1255521909);
    Calendar* calendar = Calendar::getInstance();
    EXPECT_EQ(Calendar::getInstance(), calendar);
    EXPECT_EQ(Calendar::getTimeInMillis(calendar), 1255521909000);
    EXPECT_EQ(Calendar::getTimeZone(calendar), java_util_TimeZone::getDefault());
    EXPECT_EQ(Calendar::get(calendar, Calendar::HOUR_OF_DAY), 12);

    TimeZoneImpl* ahead = newZone(2 * kHour, "EET");
    // Asking with a zone returns the same object and switches its zone, which also affects holders
    // of the earlier pointer.
    EXPECT_EQ(Calendar::getInstance(ahead), calendar);
    EXPECT_EQ(Calendar::getTimeZone(calendar), ahead);
    // The instant stays the same and the fields are derived again: 12 o'clock becomes 14.
    EXPECT_EQ(Calendar::get(calendar, Calendar::HOUR_OF_DAY), 14);
    EXPECT_EQ(Calendar::getTimeInMillis(calendar), 1255521909000);

    // Fields set and not yet computed are read in the new zone.
    Calendar::set(calendar, Calendar::HOUR_OF_DAY, 15);
    Calendar::setTimeZone(calendar, java_util_TimeZone::getDefault());
    EXPECT_EQ(Calendar::get(calendar, Calendar::HOUR_OF_DAY), 15);
    // 15:05:09 is taken in the default zone, three hours after the original 12:05:09. Had the time
    // been computed before the zone changed, it would have come out two hours earlier.
    EXPECT_EQ(Calendar::getTimeInMillis(calendar), 1255532709000);
    EXPECT_EQ(takePending(), "");
}

TEST_F(CalendarTest, CalendarsCompareByTimeAndZone) {
    Calendar* shared = calendarAt(1000, java_util_TimeZone::getDefault());
    // Made directly, because getInstance would return the shared calendar and there would be
    // nothing to compare it with.
    auto* other = newObject<Calendar>();
    Calendar::_init_(other);
    Calendar::setTimeInMillis(other, 1000);
    EXPECT_TRUE(callEquals(shared, other));
    EXPECT_FALSE(Calendar::before(shared, other));
    Calendar::set(other, Calendar::SECOND, 2);  // compared by the time computed from it
    EXPECT_FALSE(callEquals(shared, other));
    EXPECT_TRUE(Calendar::before(shared, other));
    EXPECT_TRUE(Calendar::after(other, shared));
    Calendar::setTimeInMillis(other, 1000);
    Calendar::setTimeZone(other, newZone(0, nullptr));  // same offset, another zone
    EXPECT_FALSE(callEquals(shared, other));

    auto* date = newObject<java_util_Date>();
    java_util_Date::_init_(date, 0);
    // A Date is not a Calendar, so equality and order both answer false without raising.
    EXPECT_FALSE(callEquals(shared, date));
    EXPECT_FALSE(Calendar::after(shared, date));
    EXPECT_FALSE(callEquals(shared, nullptr));
    EXPECT_EQ(takePending(), "");
}

TEST_F(CalendarTest, EachDateReportsItsOwnTime) {
    auto* first = newObject<java_util_Date>();
    java_util_Date::_init_(first, 0);
    auto* second = newObject<java_util_Date>();
    java_util_Date::_init_(second, 1000);
    Calendar* shared = Calendar::getInstance();
    // Every Date made here refers to the shared calendar, so creating the second one moved that
    // calendar to 1000. Each Date must therefore keep its own time as well, which the following
    // checks confirm.
    EXPECT_EQ(first->calendar, shared);
    EXPECT_EQ(Calendar::getTimeInMillis(shared), 1000);  // the last time given to any Date

    EXPECT_EQ(java_util_Date::getTime(first), 0);
    EXPECT_EQ(java_util_Date::getTime(second), 1000);
    EXPECT_EQ(toUtf8(callToString(first)), "Thu Jan 01 00:00:00 1970");
    EXPECT_EQ(toUtf8(callToString(second)), "Thu Jan 01 00:00:01 1970");
    EXPECT_FALSE(callEquals(first, second));
    auto* again = newObject<java_util_Date>();
    java_util_Date::_init_(again, 0);
    EXPECT_TRUE(callEquals(first, again));
    EXPECT_FALSE(callEquals(first, nullptr));

    // Changing a Date also moves the shared calendar to the new time.
    java_util_Date::setTime(first, 5000000000);
    EXPECT_EQ(Calendar::getTimeInMillis(shared), 5000000000);
    // The hash folds the upper half into the lower one: 5000000000 has the upper half 1 and the
    // lower half 705032704, which gives 705032705.
    EXPECT_EQ(callHashCode(first), static_cast<int32_t>(5000000000 ^ (5000000000 >> 32)));

    // Formatting a Date leaves the shared calendar's pending sets alone.
    Calendar::set(shared, Calendar::YEAR, 1999);
    // The text is not used. The call is made for its possible effect on the year just set and not
    // yet computed.
    callToString(second);
    EXPECT_EQ(Calendar::get(shared, Calendar::YEAR), 1999);

    // The calendar hands out one Date, kept at its time.
    Calendar::setTimeInMillis(shared, 7000);
    java_util_Date* handedOut = Calendar::getTime(shared);
    EXPECT_EQ(java_util_Date::getTime(handedOut), 7000);
    Calendar::setTimeInMillis(shared, 8000);
    // The same Date object is returned again with a new time, so a caller who keeps the earlier
    // result sees it change from 7000 to 8000.
    EXPECT_EQ(Calendar::getTime(shared), handedOut);
    EXPECT_EQ(java_util_Date::getTime(handedOut), 8000);
    Calendar::setTime(shared, first);
    EXPECT_EQ(Calendar::getTimeInMillis(shared), 5000000000);

    // The no-argument Date counts from the program's start.
    m_clock.advance(1234);
    auto* now = newObject<java_util_Date>();
    java_util_Date::_init_(now);
    // The expected value comes from the runtime's millisecond clock, not from the wall clock that
    // the calendar starts at.
    EXPECT_EQ(java_util_Date::getTime(now), static_cast<int64_t>(m_clock.milliseconds()));
    EXPECT_EQ(takePending(), "");
}

TEST_F(CalendarTest, TextForms) {
    struct Case {
        int64_t millis;
        int32_t rawOffset;
        const char* id;  // null: the default zone
        const char* text;
        const char* iso;
    };
    // Years are padded to four characters, so 5 becomes 0005, while -100 already fills them. The
    // id stands before the year, and an empty or absent id leaves no extra space. The offset is
    // written as hours and minutes: three and a half hours behind is -0330, and 12:05:09 becomes
    // 08:35:09.
    const Case cases[] = {
        {1255521909000, 0, nullptr, "Wed Oct 14 12:05:09 2009", "2009 10 14 12 05 09 +0000"},
        {1255521909000, 0, "", "Wed Oct 14 12:05:09 2009", "2009 10 14 12 05 09 +0000"},
        {1255521909000, kHour, "GMT", "Wed Oct 14 13:05:09 GMT 2009", "2009 10 14 13 05 09 +0100"},
        {1255521909000, -(3 * kHour + kHour / 2), "NST", "Wed Oct 14 08:35:09 NST 2009", "2009 10 14 08 35 09 -0330"},
        {-62004441600000, 0, nullptr, "Sun Mar 01 00:00:00 0005", "0005 03 01 00 00 00 +0000"},
        {-30627072000000, 0, nullptr, "Thu Jun 15 00:00:00 0999", "0999 06 15 00 00 00 +0000"},
        {-65317924800000, 0, nullptr, "Tue Mar 01 12:00:00 -100", "-100 03 01 12 00 00 +0000"},
    };
    for (const Case& c : cases) {
        java_util_TimeZone* zone = c.id == nullptr ? java_util_TimeZone::getDefault() : newZone(c.rawOffset, c.id);
        Calendar* calendar = calendarAt(c.millis, zone);
        EXPECT_EQ(toUtf8(java_util_CalendarImpl::toString(calendar)), c.text);
        EXPECT_EQ(toUtf8(java_util_CalendarImpl::toISO8601String(calendar)), c.iso);
    }
    // A null calendar is answered with a fixed text, a different one for each form, and raises
    // nothing.
    EXPECT_EQ(toUtf8(java_util_CalendarImpl::toString(nullptr)), "no calendar");
    EXPECT_EQ(toUtf8(java_util_CalendarImpl::toISO8601String(nullptr)), "no calendar (ISO)");
    EXPECT_EQ(takePending(), "");
}

TEST_F(CalendarTest, DefaultZoneAndTheTableOfZones) {
    java_util_TimeZone* zone = java_util_TimeZone::getDefault();
    EXPECT_EQ(java_util_TimeZone::getDefault(), zone);
    const auto* table = java_util_TimeZone::virtualTableOf(zone);
    EXPECT_EQ(table->getRawOffset(zone), 0);
    EXPECT_FALSE(table->useDaylightTime(zone));
    EXPECT_EQ(table->getID(zone), nullptr);
    // The default zone has no savings at all, unlike a zone made with only an offset and an id,
    // which gets one hour below even though it does not use daylight time.
    EXPECT_EQ(static_cast<TimeZoneImpl*>(zone)->dstSavings, 0);

    ObjectArray* ids = java_util_TimeZone::getAvailableIDs();
    ASSERT_EQ(ids->length, 2);
    // Compared by pointer: the array holds the pool's own strings.
    EXPECT_EQ((*ids)[0], StaticClass::getStringConstant(145));
    EXPECT_EQ((*ids)[1], StaticClass::getStringConstant(157));
    // The array is made once and handed out again, so a caller that changed it would change it for
    // everyone.
    EXPECT_EQ(java_util_TimeZone::getAvailableIDs(), ids);

    TimeZoneImpl* named = newZone(-kHour, "AZOT");
    EXPECT_EQ(named->dstSavings, kHour);
    EXPECT_EQ(named->useDaylight, 0);
    EXPECT_EQ(toUtf8(java_util_TimeZone::virtualTableOf(named)->getID(named)), "AZOT");
    // Zones share one month-length array, so it must not be altered through any of them.
    EXPECT_EQ(named->monthLength, static_cast<TimeZoneImpl*>(zone)->monthLength);
    // Calling the class's function directly bypasses the table, so the named zone's id is not
    // found this way. The call through virtualTableOf above does find it.
    EXPECT_EQ(java_util_TimeZone::getID(named), nullptr);  // the base class's answer
}

TEST_F(CalendarTest, RuleDecodingAndItsErrors) {
    struct Case {
        Rule start;
        Rule end;
        int32_t savings;
        std::array<int32_t, 7> decoded;  // startMode, startDay, startDayOfWeek, endMode, endDay, endDayOfWeek, useDaylight
        const char* pending;
    };
    const char* kIllegal = "java_lang_IllegalArgumentException: ";
    // The modes are 0 for no rule, 1 for a day of the month, 2 for a counted weekday, and 3 and 4
    // for a negative weekday with a positive or negative day. Modes 3 and 4 store both numbers as
    // positive. A missing start rule leaves useDaylight at 0. February allows day 29 but not 30,
    // and the refused week counts are 6 and -6. Where several values are bad, the last failure is
    // the one left pending, so a savings error replaces one from the end rule.
    const Case cases[] = {
        {{2, -1, 1, kHour}, {9, -1, 1, 2 * kHour}, kHour, {2, -1, 1, 2, -1, 1, 1}, ""},
        {{2, 8, -1, 0}, {9, -8, -1, 0}, kHour, {3, 8, 1, 4, 8, 1, 1}, ""},
        {{1, 29, 0, 0}, {9, 31, 0, 0}, kHour, {1, 29, 0, 1, 31, 0, 1}, ""},
        {{0, 0, 0, 0}, {9, -1, 1, 0}, kHour, {0, 0, 0, 2, -1, 1, 0}, ""},
        // A bad month ends the rule at once, before its bad time and day are looked at.
        {{12, 40, 0, -1}, {9, 1, 0, 0}, kHour, {0, 40, 0, 1, 1, 0, 1}, "start month 12"},
        {{2, 1, 0, -1}, {9, 1, 0, 0}, kHour, {1, 1, 0, 1, 1, 0, 1}, "start time -1"},
        {{2, 1, 0, 86400001}, {9, 1, 0, 0}, kHour, {1, 1, 0, 1, 1, 0, 1}, "start time 86400001"},
        {{2, 1, 8, -1}, {9, 1, 0, 0}, kHour, {2, 1, 8, 1, 1, 0, 1}, "start weekday 8"},  // the later failure wins
        {{2, 6, 1, 0}, {9, 1, 0, 0}, kHour, {2, 6, 1, 1, 1, 0, 1}, "start week 6"},
        {{1, 30, 0, 0}, {9, 1, 0, 0}, kHour, {1, 30, 0, 1, 1, 0, 1}, "start day 30"},
        {{2, -40, -1, 0}, {9, 1, 0, 0}, kHour, {4, 40, 1, 1, 1, 0, 1}, "start day 40"},
        {{-1, 1, 0, 0}, {9, 1, 9, 0}, kHour, {0, 1, 0, 2, 1, 9, 1}, "end weekday 9"},
        {{2, 1, 0, 0}, {13, 1, 0, 0}, kHour, {1, 1, 0, 0, 1, 0, 1}, "end month 13"},
        {{2, 1, 0, 0}, {9, -6, 1, 0}, kHour, {1, 1, 0, 2, -6, 1, 1}, "end week -6"},
        {{2, 1, 0, 0}, {10, 31, 0, 90000000}, kHour, {1, 1, 0, 1, 31, 0, 1}, "end day 31"},
        {{2, -1, 1, kHour}, {9, -1, 1, 2 * kHour}, 0, {2, -1, 1, 2, -1, 1, 1}, "savings"},
        {{2, 1, 0, 0}, {9, 1, 9, 0}, -5, {1, 1, 0, 2, 1, 9, 1}, "savings"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // A refused rule still leaves a zone object behind, so the decoded fields can be compared
        // even when an exception is pending.
        TimeZoneImpl* zone = newZone(0, c.start, c.end, c.savings);
        std::array<int32_t, 7> decoded = {zone->startMode, zone->startDay, zone->startDayOfWeek, zone->endMode,
                                          zone->endDay,    zone->endDayOfWeek, zone->useDaylight};
        EXPECT_EQ(decoded, c.decoded) << i;
        // The class prefix is added only when a failure is expected, because takePending returns
        // an empty text otherwise.
        EXPECT_EQ(takePending(), *c.pending == '\0' ? "" : kIllegal + std::string(c.pending)) << i;
    }
}

TEST_F(CalendarTest, OffsetArgumentsAreChecked) {
    struct Case {
        int32_t era;
        int32_t month;
        int32_t day;
        int32_t dayOfWeek;
        int32_t millis;
        int32_t offset;
        const char* pending;
    };
    const char* kNoMessage = "java_lang_IllegalArgumentException: ";
    // A refused argument gives offset 0 and not the raw hour, so the two kinds of result can be
    // told apart. Only a bad month names its value in the message.
    const Case cases[] = {
        {1, 1, 29, 1, 0, kHour, ""},  // February has 29 days in every year
        {0, 6, 15, 4, 0, kHour, ""},  // no daylight time before the era
        {1, 12, 1, 1, 0, 0, "java_lang_IllegalArgumentException: month 12"},
        {1, -1, 1, 1, 0, 0, "java_lang_IllegalArgumentException: month -1"},
        {1, 0, 1, 5, 86400000, 0, kNoMessage},
        {1, 0, 1, 5, -1, 0, kNoMessage},
        {2, 0, 1, 5, 0, 0, kNoMessage},
        {1, 0, 0, 5, 0, 0, kNoMessage},
        {1, 1, 30, 1, 0, 0, kNoMessage},
        {1, 0, 1, 0, 0, 0, kNoMessage},
        {1, 0, 1, 8, 0, 0, kNoMessage},
    };
    TimeZoneImpl* zone = newNorthernZone();
    // Shows that making the zone raised nothing, so whatever is pending below comes from
    // getOffset.
    EXPECT_EQ(takePending(), "");
    for (const Case& c : cases) {
        EXPECT_EQ(java_util_TimeZone::virtualTableOf(zone)->getOffset(zone, c.era, 2009, c.month, c.day, c.dayOfWeek, c.millis),
                  c.offset)
            << c.month << " " << c.day;
        EXPECT_EQ(takePending(), c.pending) << c.month << " " << c.day;
    }
}

TEST_F(CalendarTest, OffsetsAroundTheTransitions) {
    TimeZoneImpl* northern = newNorthernZone();
    // First Sunday of October to the third Sunday of February, three hours behind UTC.
    TimeZoneImpl* southern = newZone(-3 * kHour, {9, 1, 1, 0}, {1, 3, 1, 0});
    // 1 March to 1 November 0:30, by day of month: the end falls just past a month's end.
    TimeZoneImpl* monthEnd = newZone(0, {2, 1, 0, 0}, {10, 1, 0, kHour / 2});
    // 1 January to 1 March 0:15.
    TimeZoneImpl* march = newZone(0, {0, 1, 0, 0}, {2, 1, 0, kHour / 4});
    struct Case {
        TimeZoneImpl* zone;
        int32_t month;
        int32_t day;
        int32_t dayOfWeek;
        int32_t millis;
        int32_t offset;
    };
    // End times are given in daylight time and the millis here in standard time, so a period ends
    // an hour earlier on this scale. The northern end at 2:00 is reached at 1:00. The southern end
    // at 0:00 on 15 February is reached at 23:00 on the 14th. The one at 0:30 on 1 November falls
    // at 23:30 on 31 October, between the two monthEnd rows. The southern period starts in a later
    // month than it ends, so it runs across the new year, which the December and January rows
    // cover.
    const Case cases[] = {
        // 2009: Sunday 29 March and Sunday 25 October.
        {northern, 2, 28, 7, 12 * kHour, kHour},
        {northern, 2, 29, 1, kHour - 1, kHour},
        {northern, 2, 29, 1, kHour, 2 * kHour},
        {northern, 6, 15, 4, 12 * kHour, 2 * kHour},
        {northern, 9, 25, 1, kHour - 1, 2 * kHour},  // 1:59:59.999 in daylight time
        {northern, 9, 25, 1, kHour, kHour},
        {northern, 11, 25, 6, 12 * kHour, kHour},
        // 2009: Sunday 4 October and Sunday 15 February.
        {southern, 9, 3, 7, 86399999, -3 * kHour},
        {southern, 9, 4, 1, 0, -2 * kHour},
        {southern, 11, 25, 6, 12 * kHour, -2 * kHour},
        {southern, 0, 15, 5, 12 * kHour, -2 * kHour},
        {southern, 1, 14, 7, 23 * kHour - 1, -2 * kHour},
        {southern, 1, 14, 7, 23 * kHour, -3 * kHour},  // moved past midnight onto the rule
        {southern, 5, 15, 2, 12 * kHour, -3 * kHour},
        // Saturday 31 October moves into November.
        {monthEnd, 9, 31, 7, 23 * kHour + kHour / 4, kHour},
        {monthEnd, 9, 31, 7, 23 * kHour + 3 * kHour / 4, 0},
        // Saturday 28 February 2009 moves to a 29th, not to 1 March.
        {march, 1, 28, 7, 23 * kHour + kHour / 2, kHour},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(offsetAt(c.zone, c.month, c.day, c.dayOfWeek, c.millis), c.offset) << i;
    }
    EXPECT_EQ(takePending(), "");
}

// Made in a frame that is gone by the time the collector runs, so only the statics hold them.
__attribute__((noinline)) void makeDateStatics() {
    // The array makes this frame large, so the calls below run further down the stack, away from
    // the frames the test uses afterwards. It is volatile so that the compiler cannot drop it.
    volatile char padding[8 * 1024];
    padding[0] = 0;
    Calendar::getInstance();
    java_util_TimeZone::getAvailableIDs();
    java_util_CalendarImpl::toString(Calendar::getInstance());
    for (int32_t i = 0; i < 32; ++i) {
        newIntArray(16);  // garbage between the blocks that stay
    }
    // Reading and writing the array after the calls keeps it in use until they are done.
    padding[sizeof padding - 1] = padding[0];
}

TEST_F(CalendarTest, StaticsSurviveCollectionsThatMoveHeapOne) {
    makeDateStatics();
    // The first collection clears the garbage arrays, which leaves gaps for the move to close. The
    // second one has to work with the addresses after the move.
    getObjectManager()->gc(0);
    m_application.m_bufferHeap->moveAllBlocks();
    getObjectManager()->gc(0);
    EXPECT_TRUE(m_application.m_bufferHeap->checkConsistency());

    // Uses the shared calendar again after the move. Midnight UTC reads 01:00 because late
    // February still lies outside the northern zone's daylight period.
    Calendar* calendar = calendarAt(951782400000, newNorthernZone());
    EXPECT_EQ(toUtf8(java_util_CalendarImpl::toString(calendar)), "Tue Feb 29 01:00:00 2000");
    ObjectArray* ids = java_util_TimeZone::getAvailableIDs();
    // Reads a string through the kept array, so both the array and its element must have survived.
    EXPECT_EQ(toUtf8(static_cast<String*>((*ids)[1])), "UTC");
    EXPECT_EQ(takePending(), "");
}

}  // namespace
