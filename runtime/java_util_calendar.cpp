/*
 * Converts between a 64-bit millisecond time and calendar fields packed into two words, applies a
 * zone's raw offset and daylight rule, and writes the result as text. Storing a time fills the
 * fields at once; setting a field edits the packed words and marks the time stale, so it is
 * recomputed when next asked for. Both directions ask the zone for its offset on a local date. The
 * shared Calendar, the default zone and the lookup tables sit in the runtime's statics and are
 * built on first use, so a constructor must run before code that indexes the tables.
 */
#include "runtime/java_util_calendar.h"

#include <cstdint>
#include <limits>

#include "platform/wall_clock.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/java_arithmetic.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/translated.h"

namespace {

// The string constants this file uses.
constexpr int32_t kNonPositiveSavingsMessage = 143;
constexpr int32_t kBadMonthMessage = 144;
constexpr int32_t kFirstZoneId = 145;
// The start rule's messages; the end rule's follow in the same order.
constexpr int32_t kStartRuleMessages = 147;
constexpr int32_t kEndRuleMessages = 152;
constexpr int32_t kSecondZoneId = 157;
constexpr int32_t kNullCalendarText = 164;
constexpr int32_t kFirstMonthName = 165;  // January; December is 176
constexpr int32_t kFirstDayName = 177;  // Sunday; Saturday is 183
constexpr int32_t kNullCalendarIsoText = 184;
constexpr int32_t kEmptyText = 0;

// Offsets from a rule's first message.
constexpr int32_t kRuleMonthMessage = 0;
constexpr int32_t kRuleTimeMessage = 1;
constexpr int32_t kRuleDayOfWeekMessage = 2;
constexpr int32_t kRuleWeekInMonthMessage = 3;
constexpr int32_t kRuleDayMessage = 4;

constexpr int32_t kMillisPerHour = 3600000;
constexpr int32_t kMillisPerDay = 86400000;
constexpr int32_t kDefaultSavings = 3600000;
constexpr int64_t kEpochJulianDay = 2440588;  // 1970-01-01
// This is 141427 days before the epoch, so the first Gregorian day is Julian day 2440588 - 141427
// = 2299161.
constexpr int64_t kCutoverMillis = -12219292800000;  // 1582-10-15 00:00 UTC
// Gives computeTime its first guess only. Dates within 1582 fall on both sides of the cutover, so
// the guess is checked against kCutoverMillis afterwards.
constexpr int32_t kCutoverYear = 1582;
// The Julian day of the most negative millisecond value, which the cutover test leaves alone.
constexpr int64_t kExemptJulianDay = -106749550580;

// Indexed by zero-based month. Adding the day of the month gives a day of the year that starts at
// 1.
constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int32_t kDaysBeforeMonthInLeapYear[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
// February counts 29 days whatever the year, so range checks against this table accept 29 February
// without knowing whether the year is leap.
constexpr int8_t kMonthLength[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

RuntimeReferenceStatics& statics() { return getStaticClass()->m_references; }

// The quotient toward minus infinity, and the matching non-negative remainder.
int64_t floorDivide(int64_t numerator, int64_t denominator) {
    // C++ division truncates toward zero, so a negative numerator is moved up by one, divided and
    // moved back down: -7 / 4 becomes -6 / 4 - 1 = -2, and -8 / 4 becomes -7 / 4 - 1 = -2. Adding
    // one first also cannot overflow at the lowest value. The denominator must be positive.
    return numerator >= 0 ? numerator / denominator : (numerator + 1) / denominator - 1;
}

// The numerator is passed by value, so a caller may give the same variable as numerator and
// remainder. timeToFields relies on this to peel off one cycle after another.
int64_t floorDivide(int64_t numerator, int64_t denominator, int64_t& remainder) {
    int64_t quotient = floorDivide(numerator, denominator);
    remainder = numerator - quotient * denominator;
    return quotient;
}

int32_t floorDivide(int32_t numerator, int32_t denominator) {
    return numerator >= 0 ? numerator / denominator : (numerator + 1) / denominator - 1;
}

// For a positive denominator the result lies in 0 .. denominator - 1, which is why narrowing it to
// 32 bits loses nothing. A time of -1 ms gives 86399999, the last millisecond of the day before.
int32_t floorModulo(int64_t numerator, int32_t denominator) {
    int64_t remainder = 0;
    floorDivide(numerator, denominator, remainder);
    return static_cast<int32_t>(remainder);
}

// time + offset, held at the ends of the 64-bit range instead of wrapping.
int64_t pinnedSum(int64_t time, int32_t offset) {
    // Only operands of the same sign can overflow, and the wrapped sum then has the opposite sign.
    // That flip is what the two tests look for.
    int64_t sum = java::ladd(time, offset);
    if (time > 0 && offset > 0 && sum < 0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (time < 0 && offset < 0 && sum >= 0) {
        return std::numeric_limits<int64_t>::min();
    }
    return sum;
}

// 1 Sunday .. 7 Saturday.
int32_t weekdayOfJulianDay(int64_t julianDay) {
    // The remainder takes the sign of the dividend, so days before the count's start need the
    // extra 7. For 1970-01-01, 2440589 % 7 is 4, which gives 5, a Thursday.
    int64_t weekday = (julianDay + 1) % 7;
    if (weekday < 0) {
        weekday += 7;
    }
    return static_cast<int32_t>(weekday) + 1;
}

// The message is the constant's text followed by the value in decimal. Control comes back to the
// caller after the raise, so a caller that must not go on has to return by itself.
void raiseIllegalArgument(int32_t messageConstant, int32_t value) {
    StringBuffer* text = StringBuffer::make(32);
    StringBuffer::append(text, StaticClass::getStringConstant(messageConstant));
    StringBuffer::append(text, value);
    throwNewException(ClassId::java_lang_IllegalArgumentException, StringBuffer::toString(text));
}

// ---------------------------------------------------------------------------------------------
// Packed fields
// ---------------------------------------------------------------------------------------------

constexpr int32_t kDayShift = 0;
// The date word holds the day in bits 0 to 4, the zero-based month in bits 5 to 8 and the year in
// the upper 23 bits. 29 February 2024 is 2024 * 512 + 1 * 32 + 29 = 1036349.
constexpr int32_t kMonthShift = 5;
constexpr int32_t kYearShift = 9;
constexpr uint32_t kDayMask = 0x1F;
constexpr uint32_t kMonthMask = 0xF;
constexpr uint32_t kYearMask = 0x7FFFFF;

constexpr int32_t kMillisecondShift = 0;
// The time word holds milliseconds in bits 0 to 9, seconds in 10 to 15, minutes in 16 to 21 and
// the 24-hour clock's hour in 22 to 26. Each shift is the sum of the widths below it, so a mask
// cannot grow without moving the fields above.
constexpr int32_t kSecondShift = 10;
constexpr int32_t kMinuteShift = 16;
constexpr int32_t kHourShift = 22;
constexpr uint32_t kMillisecondMask = 0x3FF;
constexpr uint32_t kSecondMask = 0x3F;
constexpr uint32_t kMinuteMask = 0x3F;
constexpr uint32_t kHourMask = 0x1F;

// The year is at the top of the word, so a signed shift brings it down with its sign and needs no
// mask. Month and day go through unsigned because their upper neighbours must be masked off.
int32_t yearOf(const java_util_Calendar* calendar) { return calendar->dateFields >> kYearShift; }
int32_t monthOf(const java_util_Calendar* calendar) {
    return static_cast<int32_t>((static_cast<uint32_t>(calendar->dateFields) >> kMonthShift) & kMonthMask);
}
int32_t dayOf(const java_util_Calendar* calendar) {
    return static_cast<int32_t>((static_cast<uint32_t>(calendar->dateFields) >> kDayShift) & kDayMask);
}
int32_t timeFieldOf(const java_util_Calendar* calendar, int32_t shift, uint32_t mask) {
    return static_cast<int32_t>((calendar->timeFields >> shift) & mask);
}
int32_t hourOf(const java_util_Calendar* calendar) { return timeFieldOf(calendar, kHourShift, kHourMask); }

// Replaces one field and leaves its neighbours alone. Bits of the value above the mask are
// dropped, not rejected: with the six-bit minute mask 60 is kept as 60, while 64 becomes 0.
int32_t withBits(int32_t word, int32_t shift, uint32_t mask, int32_t value) {
    uint32_t bits = (static_cast<uint32_t>(value) & mask) << shift;
    return static_cast<int32_t>((static_cast<uint32_t>(word) & ~(mask << shift)) | bits);
}
void setTimeField(java_util_Calendar* calendar, int32_t shift, uint32_t mask, int32_t value) {
    calendar->timeFields = static_cast<uint32_t>(withBits(static_cast<int32_t>(calendar->timeFields), shift, mask, value));
}
void setHour(java_util_Calendar* calendar, int32_t hour) { setTimeField(calendar, kHourShift, kHourMask, hour); }

// The year needs no mask, because the shift pushes its excess high bits out of the word. Month and
// day are masked so that they cannot spill into the year.
int32_t packDate(int32_t year, int32_t month, int32_t day) {
    return java::ishl(year, kYearShift) | static_cast<int32_t>((static_cast<uint32_t>(month) & kMonthMask) << kMonthShift) |
           static_cast<int32_t>(static_cast<uint32_t>(day) & kDayMask);
}

// ---------------------------------------------------------------------------------------------
// Calls through the tables
// ---------------------------------------------------------------------------------------------

int32_t rawOffsetOf(java_util_TimeZone* zone) { return java_util_TimeZone::virtualTableOf(zone)->getRawOffset(zone); }

// The era argument is fixed at 1, so the zone's daylight rule is not ruled out by era; years
// before 1 are told apart by their number alone.
int32_t offsetOf(java_util_TimeZone* zone, int32_t year, int32_t month, int32_t day, int32_t dayOfWeek, int32_t millis) {
    return java_util_TimeZone::virtualTableOf(zone)->getOffset(zone, 1, year, month, day, dayOfWeek, millis);
}

void timeToFieldsOf(java_util_Calendar* calendar, int64_t millis) {
    java_util_Calendar::virtualTableOf(calendar)->timeToFields(calendar, millis);
}

int64_t julianDayOf(java_util_Calendar* calendar, bool gregorian, int32_t year) {
    return java_util_Calendar::virtualTableOf(calendar)->calculateJulianDay(calendar, gregorian, year);
}

void makeDayTables() {
    RuntimeReferenceStatics& references = statics();
    // The first table stands for both: if it is present, neither is built again. The Calendar
    // constructor calls this before it computes any fields.
    if (references.java_util_Calendar_daysBeforeMonth != nullptr) {
        return;
    }
    IntArray* common = newIntArray(12);
    references.java_util_Calendar_daysBeforeMonth = common;
    IntArray* leap = newIntArray(12);
    references.java_util_Calendar_daysBeforeMonthInLeapYear = leap;
    for (int32_t month = 0; month < 12; ++month) {
        (*common)[month] = kDaysBeforeMonth[month];
        (*leap)[month] = kDaysBeforeMonthInLeapYear[month];
    }
}

// The month must already be in 0 .. 11; calculateJulianDay folds larger values before it calls
// this.
int32_t daysBefore(bool leap, int32_t month) {
    RuntimeReferenceStatics& references = statics();
    IntArray* table = leap ? references.java_util_Calendar_daysBeforeMonthInLeapYear : references.java_util_Calendar_daysBeforeMonth;
    return (*table)[month];
}

// Brings the time up to date with fields that a set changed.
void ensureTimeSet(java_util_Calendar* self) {
    // Only the time is refreshed here. The packed fields keep the values they were set to, such as
    // a minute of 60, until computeFields rewrites them.
    if (self->isTimeSet == 0) {
        java_util_Calendar::computeTime(self);
        self->isTimeSet = 1;
    }
}

// Discards any fields that were set and not yet computed, since the new time replaces them. The
// time has to be stored before computeFields, which reads it.
void storeTime(java_util_Calendar* calendar, int64_t time) {
    calendar->isTimeSet = 1;
    calendar->dayOfWeek = 0;
    calendar->time = time;
    java_util_Calendar::computeFields(calendar);
}

// An array of string constants first .. first + count - 1.
ObjectArray* newConstantTable(int32_t first, int32_t count) {
    ObjectArray* table = newObjectArray(0, count);
    for (int32_t i = 0; i < count; ++i) {
        (*table)[i] = StaticClass::getStringConstant(first + i);
    }
    return table;
}

// Each table is tested on its own, so this can be called before every formatting at little cost.
// The text forms index the tables without checking for null.
void makeNameTables() {
    RuntimeReferenceStatics& references = statics();
    if (references.java_util_CalendarImpl_monthNames == nullptr) {
        references.java_util_CalendarImpl_monthNames = newConstantTable(kFirstMonthName, 12);
    }
    if (references.java_util_CalendarImpl_dayNames == nullptr) {
        references.java_util_CalendarImpl_dayNames = newConstantTable(kFirstDayName, 7);
    }
}

// Expects a non-negative value: 7 becomes 07, and 10 or more is appended as it is.
void appendTwoDigits(StringBuffer* text, int32_t value) {
    if (value < 10) {
        StringBuffer::append(text, u'0');
    }
    StringBuffer::append(text, value);
}

// Years 0 to 999 are padded to four digits.
void appendYear(StringBuffer* text, int32_t year) {
    // One zero goes out for each of 1000, 100 and 10 that exceeds the year. Year 45 gets two zeros
    // and reads 0045; year 0 gets three and reads 0000. Negative years skip the loop and are not
    // padded.
    for (int32_t limit = 1000; year >= 0 && limit > 1 && year < limit; limit /= 10) {
        StringBuffer::append(text, u'0');
    }
    StringBuffer::append(text, year);
}

// ---------------------------------------------------------------------------------------------
// Rule decoding
// ---------------------------------------------------------------------------------------------

struct RuleFields {
    // These are references into the zone, because decoding writes the mode and strips the signs in
    // place. The time is a copy, as it is only checked.
    int32_t& month;
    int32_t& day;
    int32_t& dayOfWeek;
    int32_t time;
    int32_t& mode;
    int32_t firstMessage;
};

// Each failing check raises and the decoding goes on, so the last failure is the one left pending;
// only a bad month stops it at once, before the month indexes the month-length table.
void decodeRule(java_util_TimeZoneImpl* self, RuleFields rule) {
    // Daylight time needs both rules, and a day of 0 means that a rule is absent. Both days must
    // therefore be stored before either rule is decoded.
    self->useDaylight = self->startDay != 0 && self->endDay != 0;
    // An absent rule is left undecoded and its other fields are not checked.
    if (rule.day == 0) {
        return;
    }
    if (rule.month < 0 || rule.month > 11) {
        raiseIllegalArgument(rule.firstMessage + kRuleMonthMessage, rule.month);
        return;
    }
    // The upper bound is included: 86400000 means the end of the day. A time of day stays below
    // that value, so the whole of the rule's day then compares as earlier than the rule.
    if (rule.time < 0 || rule.time > kMillisPerDay) {
        raiseIllegalArgument(rule.firstMessage + kRuleTimeMessage, rule.time);
    }
    // The signs choose the kind of rule. Weekday 0 takes the day as a plain date. Weekday 1 with
    // day 2 is the second Sunday, and with day -1 the last Sunday. Weekday -1 with day 8 is the
    // first Sunday on or after the 8th, and with day -25 the last Sunday on or before the 25th.
    if (rule.dayOfWeek == 0) {
        rule.mode = java_util_TimeZoneImpl::kDayOfMonthMode;
    } else if (rule.dayOfWeek > 0) {
        rule.mode = java_util_TimeZoneImpl::kWeekdayInMonthMode;
    } else {
        rule.dayOfWeek = java::ineg(rule.dayOfWeek);
        if (rule.day > 0) {
            rule.mode = java_util_TimeZoneImpl::kWeekdayOnOrAfterMode;
        } else {
            rule.day = java::ineg(rule.day);
            rule.mode = java_util_TimeZoneImpl::kWeekdayOnOrBeforeMode;
        }
    }
    // Tested after the sign has been removed, so one comparison covers the positive and the
    // negated forms.
    if (rule.dayOfWeek > 7) {
        raiseIllegalArgument(rule.firstMessage + kRuleDayOfWeekMessage, rule.dayOfWeek);
    }
    // In this mode the day counts weeks from the start or the end of the month, so its limit is 5
    // either way; 0 has already returned above. In the other modes it is a date and is held to the
    // month's length.
    if (rule.mode == java_util_TimeZoneImpl::kWeekdayInMonthMode) {
        if (rule.day < -5 || rule.day > 5) {
            raiseIllegalArgument(rule.firstMessage + kRuleWeekInMonthMessage, rule.day);
        }
    } else if (rule.day > (*self->monthLength)[rule.month]) {
        raiseIllegalArgument(rule.firstMessage + kRuleDayMessage, rule.day);
    }
}

void makeZoneStatics() {
    RuntimeReferenceStatics& references = statics();
    // This also ends the nested call made by each zone built below. Without it, building the first
    // zone would start building zones again without end.
    if (references.java_util_TimeZoneImpl_monthLength != nullptr) {
        return;
    }
    // The table first: the two zones below run this constructor too.
    ByteArray* lengths = newByteArray(12);
    references.java_util_TimeZoneImpl_monthLength = lengths;
    for (int32_t month = 0; month < 12; ++month) {
        (*lengths)[month] = kMonthLength[month];
    }
    references.java_util_TimeZoneImpl_zones = newObjectArray(0, 2);
    // Both listed zones have a raw offset of 0 and no daylight rule; only their ids differ.
    const int32_t ids[2] = {kFirstZoneId, kSecondZoneId};
    for (int32_t i = 0; i < 2; ++i) {
        auto* zone = newObject<java_util_TimeZoneImpl>();
        java_util_TimeZoneImpl::_init_(zone, 0, StaticClass::getStringConstant(ids[i]));
        (*references.java_util_TimeZoneImpl_zones)[i] = zone;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TimeZone
// ---------------------------------------------------------------------------------------------

java_util_TimeZone* java_util_TimeZone::getDefault() {
    RuntimeReferenceStatics& references = statics();
    // The default zone comes from the constructor without arguments, so its raw offset is 0, its
    // ID is null and it has no daylight rule.
    if (references.java_util_TimeZone_defaultZone == nullptr) {
        auto* zone = newObject<java_util_TimeZoneImpl>();
        java_util_TimeZoneImpl::_init_(zone);
        references.java_util_TimeZone_defaultZone = zone;
    }
    return references.java_util_TimeZone_defaultZone;
}

ObjectArray* java_util_TimeZone::getAvailableIDs() {
    // Called for its side effect: constructing the default zone fills the zone list whose length
    // the next call reads.
    getDefault();
    return java_util_TimeZoneImpl::getAvailableIDs();
}

// The base class has no ID to give, so callers that go through the table must be ready for null,
// as the calendar's toString is.
String* java_util_TimeZone::getID(java_util_TimeZone*) { return nullptr; }

const java_util_TimeZone::VirtualTable java_util_TimeZoneImpl::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    java_util_TimeZoneImpl::getOffset,
    java_util_TimeZoneImpl::getRawOffset,
    java_util_TimeZoneImpl::useDaylightTime,
    java_util_TimeZoneImpl::getID,
};

// Gives every field a defined value before the reference fields are registered. Zero rule days
// also mean that a zone has no daylight rule until a constructor stores one.
void java_util_TimeZoneImpl::initFields(java_util_TimeZoneImpl* self) {
    self->ID = nullptr;
    self->startMonth = 0;
    self->startDay = 0;
    self->startDayOfWeek = 0;
    self->startTime = 0;
    self->endMonth = 0;
    self->endDay = 0;
    self->endDayOfWeek = 0;
    self->endTime = 0;
    self->startYear = 0;
    self->rawOffset = 0;
    self->useDaylight = 0;
    self->monthLength = nullptr;
    self->startMode = 0;
    self->endMode = 0;
    self->dstSavings = 0;
    registerFields(self);
}

void java_util_TimeZoneImpl::registerFields(java_util_TimeZoneImpl* self) {
    // The count passed below must equal the number of addresses listed here, and a new reference
    // field has to be added to both.
    Object** const fields[] = {reinterpret_cast<Object**>(&self->ID), reinterpret_cast<Object**>(&self->monthLength)};
    registerReferenceFields(self, fields, 2);
}

void java_util_TimeZoneImpl::_init_(java_util_TimeZoneImpl* self) {
    initFields(self);
    // Must come before the next line, which takes the month-length table out of the statics. Both
    // getOffset and the rule decoding index that table through the zone.
    makeZoneStatics();
    self->monthLength = statics().java_util_TimeZoneImpl_monthLength;
}

void java_util_TimeZoneImpl::_init_(java_util_TimeZoneImpl* self, int32_t rawOffset, String* ID) {
    _init_(self);
    self->rawOffset = rawOffset;
    self->ID = ID;
    // A default that has no effect on a zone built this way, as its rule days are 0 and daylight
    // time stays off.
    self->dstSavings = kDefaultSavings;
}

void java_util_TimeZoneImpl::_init_(java_util_TimeZoneImpl* self, int32_t rawOffset, String* ID, int32_t startMonth,
                                    int32_t startDay, int32_t startDayOfWeek, int32_t startTime, int32_t endMonth,
                                    int32_t endDay, int32_t endDayOfWeek, int32_t endTime, int32_t dstSavings) {
    // Runs first because it clears all the rule fields and supplies the month-length table that
    // decoding needs.
    _init_(self, rawOffset, ID);
    self->startMonth = startMonth;
    self->startDay = startDay;
    self->startDayOfWeek = startDayOfWeek;
    self->startTime = startTime;
    self->endMonth = endMonth;
    self->endDay = endDay;
    self->endDayOfWeek = endDayOfWeek;
    self->endTime = endTime;
    self->dstSavings = dstSavings;
    // Decoding starts only when all rule fields are in place, since each call looks at both the
    // start day and the end day to decide whether daylight time applies.
    decodeStartRule(self);
    decodeEndRule(self);
    // Checked after the rules, so if a rule was bad as well, this failure is the one left pending.
    if (dstSavings <= 0) {
        throwNewException(ClassId::java_lang_IllegalArgumentException, StaticClass::getStringConstant(kNonPositiveSavingsMessage));
    }
}

ObjectArray* java_util_TimeZoneImpl::getAvailableIDs() {
    RuntimeReferenceStatics& references = statics();
    // The list is built once and the same array is handed to every caller, so a change made by one
    // is seen by the others.
    if (references.java_util_TimeZoneImpl_availableIDs == nullptr) {
        int32_t count = references.java_util_TimeZoneImpl_zones->length;
        ObjectArray* ids = newObjectArray(0, count);
        for (int32_t i = 0; i < count; ++i) {
            auto* zone = static_cast<java_util_TimeZone*>((*references.java_util_TimeZoneImpl_zones)[i]);
            (*ids)[i] = java_util_TimeZone::virtualTableOf(zone)->getID(zone);
        }
        references.java_util_TimeZoneImpl_availableIDs = ids;
    }
    return references.java_util_TimeZoneImpl_availableIDs;
}

int32_t java_util_TimeZoneImpl::getOffset(java_util_TimeZone* self, int32_t era, int32_t year, int32_t month, int32_t day,
                                          int32_t dayOfWeek, int32_t millis) {
    // The month has to be checked before it indexes the month-length table; the overload called
    // below checks everything else.
    if (month < 0 || month > 11) {
        raiseIllegalArgument(kBadMonthMessage, month);
        return 0;
    }
    auto* zone = static_cast<java_util_TimeZoneImpl*>(self);
    return getOffset(zone, era, year, month, day, dayOfWeek, millis, (*zone->monthLength)[month]);
}

int32_t java_util_TimeZoneImpl::getRawOffset(java_util_TimeZone* self) {
    return static_cast<java_util_TimeZoneImpl*>(self)->rawOffset;
}

bool java_util_TimeZoneImpl::useDaylightTime(java_util_TimeZone* self) {
    return static_cast<java_util_TimeZoneImpl*>(self)->useDaylight != 0;
}

String* java_util_TimeZoneImpl::getID(java_util_TimeZone* self) { return static_cast<java_util_TimeZoneImpl*>(self)->ID; }

int32_t java_util_TimeZoneImpl::getOffset(java_util_TimeZoneImpl* self, int32_t era, int32_t year, int32_t month, int32_t day,
                                          int32_t dayOfWeek, int32_t millis, int32_t monthLength) {
    // The rule arithmetic relies on these ranges: its added constants keep the dividends positive
    // only for real days and weekdays. The time of day is in standard time and must be below
    // 86400000.
    if ((era != 0 && era != 1) || month < 0 || month > 11 || day < 1 || day > monthLength || dayOfWeek < 1 ||
        dayOfWeek > 7 || millis < 0 || millis >= kMillisPerDay || monthLength < 28 || monthLength > 31) {
        throwNewException(ClassId::java_lang_IllegalArgumentException);
        return 0;
    }
    int32_t result = self->rawOffset;
    // Without a rule, before the rule's first year or outside era 1, the raw offset is the whole
    // answer.
    if (self->useDaylight != 1 || year < self->startYear || era != 1) {
        return result;
    }
    // An end month before the start month means that daylight time runs across the new year.
    bool southern = self->endMonth < self->startMonth;
    int32_t startComparison = compareToRule(month, monthLength, day, dayOfWeek, millis, self->startMode, self->startMonth,
                                            self->startDayOfWeek, self->startDay, self->startTime);
    int32_t endComparison = 0;
    // The end rule is compared only where it can decide the result: at or after the start in a
    // year that holds daylight time in one piece, and before the start in one where it wraps round
    // the new year. Otherwise the start comparison settles it alone.
    if (southern != (startComparison >= 0)) {
        // The end rule is in daylight time: compare the date as it reads with the savings added.
        millis = java::iadd(millis, self->dstSavings);
        // Added savings can carry past midnight, so day, month and weekday move too. With one
        // hour, 23:30 on Saturday the 31st is 84600000 + 3600000 - 86400000 = 1800000, which is
        // 00:30 on Sunday the 1st. December may become month 12, which simply compares as later
        // than any rule month.
        while (millis >= kMillisPerDay) {
            millis -= kMillisPerDay;
            ++day;
            if (day > monthLength) {
                day = 1;
                ++month;
            }
            dayOfWeek = dayOfWeek % 7 + 1;
        }
        endComparison = compareToRule(month, monthLength, day, dayOfWeek, millis, self->endMode, self->endMonth,
                                      self->endDayOfWeek, self->endDay, self->endTime);
    }
    // In the one-piece case the date must be past the start and before the end; in the wrapped
    // case either is enough. The moment of the start itself counts as daylight time and the moment
    // of the end does not.
    if ((!southern && startComparison >= 0 && endComparison < 0) || (southern && (startComparison >= 0 || endComparison < 0))) {
        result = java::iadd(result, self->dstSavings);
    }
    return result;
}

void java_util_TimeZoneImpl::decodeStartRule(java_util_TimeZoneImpl* self) {
    decodeRule(self, {self->startMonth, self->startDay, self->startDayOfWeek, self->startTime, self->startMode, kStartRuleMessages});
}

void java_util_TimeZoneImpl::decodeEndRule(java_util_TimeZoneImpl* self) {
    decodeRule(self, {self->endMonth, self->endDay, self->endDayOfWeek, self->endTime, self->endMode, kEndRuleMessages});
}

int32_t java_util_TimeZoneImpl::compareToRule(int32_t month, int32_t monthLength, int32_t dayOfMonth, int32_t dayOfWeek,
                                              int32_t millis, int32_t ruleMode, int32_t ruleMonth, int32_t ruleDayOfWeek,
                                              int32_t ruleDay, int32_t ruleMillis) {
    // Returns -1, 0 or 1 for a date before, at or after the rule. The month alone often decides;
    // otherwise the rule is turned into a day of this month, using the given date's weekday as the
    // anchor, and then day and time are compared.
    if (month < ruleMonth) {
        return -1;
    }
    if (month > ruleMonth) {
        return 1;
    }
    int32_t ruleDayOfMonth = 0;
    switch (ruleMode) {
    case kDayOfMonthMode:
        ruleDayOfMonth = ruleDay;
        break;
    case kWeekdayInMonthMode:
        if (ruleDay > 0) {
            // Finds the first such weekday and adds whole weeks. If the 10th is a Wednesday (4),
            // the second Sunday is 14 - 6 + (10 - 4 + 1 + 6) % 7 = 8 + 6 = 14. The added 6 keeps
            // the dividend from going negative.
            ruleDayOfMonth = 7 * ruleDay - 6 + (dayOfMonth - dayOfWeek + ruleDayOfWeek + 6) % 7;
        } else {
            // Counts back from the end of the month. If the 10th of a 31-day month is a Wednesday,
            // the last Sunday (-1) is 31 + 0 - (31 - 10 + 4 - 1 + 7) % 7 = 31 - 3 = 28.
            ruleDayOfMonth = monthLength + 7 * (ruleDay + 1) - (monthLength - dayOfMonth + dayOfWeek - ruleDayOfWeek + 7) % 7;
        }
        break;
    case kWeekdayOnOrAfterMode:
        // Steps forward from the rule's day by 0 to 6 days. With the 10th a Wednesday, Sunday on
        // or after the 8th is 8 + (10 - 4 - 8 + 1 + 49) % 7 = 8 + 6 = 14. The 49 is a multiple of
        // 7, so it keeps the dividend positive without changing the result.
        ruleDayOfMonth = ruleDay + (dayOfMonth - dayOfWeek - ruleDay + ruleDayOfWeek + 49) % 7;
        break;
    case kWeekdayOnOrBeforeMode:
        // Steps back by 0 to 6 days. With the 10th a Wednesday, Sunday on or before the 25th is 25
        // - (4 - 10 + 25 - 1 + 49) % 7 = 25 - 4 = 21.
        ruleDayOfMonth = ruleDay - (dayOfWeek - dayOfMonth + ruleDay - ruleDayOfWeek + 49) % 7;
        break;
    default:
        break;
    }
    if (dayOfMonth != ruleDayOfMonth) {
        return dayOfMonth < ruleDayOfMonth ? -1 : 1;
    }
    if (millis != ruleMillis) {
        return millis < ruleMillis ? -1 : 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Calendar
// ---------------------------------------------------------------------------------------------

const java_util_Calendar::VirtualTable java_util_Calendar::virtualTable = {
    {Object::destroy, java_util_Calendar::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    java_util_Calendar::timeToFields,
    java_util_Calendar::calculateJulianDay,
};

void java_util_Calendar::initFields(java_util_Calendar* self) {
    self->timeFields = 0;
    self->dateFields = 0;
    self->dayOfWeek = 0;
    self->time = 0;
    self->isTimeSet = 0;
    self->zone = nullptr;
    self->date = nullptr;
    self->pendingHour = 0;
    self->pendingAmPm = 0;
    registerFields(self);
}

void java_util_Calendar::registerFields(java_util_Calendar* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->zone), reinterpret_cast<Object**>(&self->date)};
    registerReferenceFields(self, fields, 2);
}

void java_util_Calendar::_init_(java_util_Calendar* self) {
    initFields(self);
    makeDayTables();
    // -1 marks that no hour or half of the day is waiting for its partner. The zeros from
    // initFields will not do, as set would take them for a real hour and for AM.
    self->pendingHour = -1;
    self->pendingAmPm = -1;
    self->zone = java_util_TimeZone::getDefault();
    // The clock is read in whole seconds, so a new calendar starts with a millisecond field of 0.
    self->time = java::lmul(currentWallClock().secondsSince1970(), 1000);
    self->isTimeSet = 1;
    self->dayOfWeek = 0;
    // Comes last because it reads both the zone and the time.
    computeFields(self);
}

java_util_Calendar* java_util_Calendar::getInstance() {
    RuntimeReferenceStatics& references = statics();
    // One calendar serves all callers, so a time, field or zone set through one reference shows
    // through every other.
    if (references.java_util_Calendar_instance == nullptr) {
        auto* calendar = newObject<java_util_Calendar>();
        if (calendar != nullptr) {
            _init_(calendar);
        }
        references.java_util_Calendar_instance = calendar;
    }
    return references.java_util_Calendar_instance;
}

java_util_Calendar* java_util_Calendar::getInstance(java_util_TimeZone* zone) {
    java_util_Calendar* calendar = getInstance();
    if (calendar != nullptr) {
        // This changes the zone of the shared calendar, not of a new one. The zone is stored
        // first, so fields set but not yet computed are read as local time in the new zone; if the
        // time was already current, the instant stays and the fields move.
        calendar->zone = zone;
        ensureTimeSet(calendar);
        computeFields(calendar);
    }
    return calendar;
}

int64_t java_util_Calendar::getTimeInMillis(java_util_Calendar* self) {
    ensureTimeSet(self);
    return self->time;
}

void java_util_Calendar::setTimeInMillis(java_util_Calendar* self, int64_t millis) { storeTime(self, millis); }

java_util_Date* java_util_Calendar::getTime(java_util_Calendar* self) {
    // The Date is made once and updated afterwards, so one returned earlier changes with later
    // calls. Both branches also store the time in the calendar that all Dates share.
    if (self->date == nullptr) {
        auto* date = newObject<java_util_Date>();
        if (date != nullptr) {
            java_util_Date::_init_(date, getTimeInMillis(self));
        }
        self->date = date;
    } else {
        java_util_Date::setTime(self->date, getTimeInMillis(self));
    }
    return self->date;
}

void java_util_Calendar::setTime(java_util_Calendar* self, java_util_Date* date) {
    // Takes the Date's own time rather than its calendar's, which may hold the time of another
    // Date.
    storeTime(self, java_util_Date::getTime(date));
}

java_util_TimeZone* java_util_Calendar::getTimeZone(java_util_Calendar* self) { return self->zone; }

void java_util_Calendar::setTimeZone(java_util_Calendar* self, java_util_TimeZone* zone) {
    self->zone = zone;
    // The order matters as in getInstance: a stale time is worked out under the new zone, and the
    // fields are then rebuilt from it.
    ensureTimeSet(self);
    computeFields(self);
}

int32_t java_util_Calendar::get(java_util_Calendar* self, int32_t field) {
    switch (field) {
    case YEAR:
        return yearOf(self);
    case MONTH:
        return monthOf(self);
    case DATE:
        return dayOf(self);
    case DAY_OF_WEEK:
        // 0 means that the weekday is not known, as after a set. Working it out rebuilds all the
        // fields, so values out of range are carried over here; the other cases return what the
        // words hold.
        if (self->dayOfWeek == 0) {
            ensureTimeSet(self);
            computeFields(self);
        }
        return self->dayOfWeek;
    case AM_PM:
        return hourOf(self) >= 12 ? 1 : 0;
    case HOUR: {
        // The 12-hour clock has no 0: hours 0 and 12 both read as 12, and 13 reads as 1.
        int32_t hour = hourOf(self) % 12;
        return hour == 0 ? 12 : hour;
    }
    case HOUR_OF_DAY:
        return hourOf(self);
    case MINUTE:
        return timeFieldOf(self, kMinuteShift, kMinuteMask);
    case SECOND:
        return timeFieldOf(self, kSecondShift, kSecondMask);
    case MILLISECOND:
        return timeFieldOf(self, kMillisecondShift, kMillisecondMask);
    default:
        throwNewException(ClassId::java_lang_ArrayIndexOutOfBoundsException);
        return 0;
    }
}

void java_util_Calendar::set(java_util_Calendar* self, int32_t field, int32_t value) {
    // The fields are now the master copy and the stored time is stale. Nothing is computed yet, so
    // several fields can be set in a row without a half-changed date being resolved in between.
    self->isTimeSet = 0;
    self->dayOfWeek = 0;
    switch (field) {
    case YEAR:
        self->dateFields = withBits(self->dateFields, kYearShift, kYearMask, value);
        break;
    case MONTH:
        self->dateFields = withBits(self->dateFields, kMonthShift, kMonthMask, value);
        break;
    case DATE:
        self->dateFields = withBits(self->dateFields, kDayShift, kDayMask, value);
        break;
    case MINUTE:
        setTimeField(self, kMinuteShift, kMinuteMask, value);
        break;
    case SECOND:
        setTimeField(self, kSecondShift, kSecondMask, value);
        break;
    case MILLISECOND:
        setTimeField(self, kMillisecondShift, kMillisecondMask, value);
        break;
    case HOUR_OF_DAY:
        // An hour of 24 becomes 0. A 24-hour value is complete by itself, so a waiting 12-hour
        // part is dropped.
        setHour(self, java::irem(value, 24));
        self->pendingHour = -1;
        self->pendingAmPm = -1;
        break;
    // HOUR and AM_PM can arrive in either order: the first waits and the second combines the two.
    // An hour that comes first is stored as given in the meantime, and values above 12 count as
    // 12.
    case HOUR: {
        int32_t hour = value > 12 ? 12 : value;
        if (self->pendingAmPm == -1) {
            self->pendingHour = hour;
            setHour(self, hour);
            break;
        }
        if (self->pendingAmPm == 1) {
            // Twelve is the exception on the 12-hour clock: 12 PM stays 12 and 12 AM becomes 0,
            // while 3 PM becomes 15.
            setHour(self, hour == 12 ? hour : hour + 12);
        } else {
            setHour(self, hour == 12 ? 0 : hour);
        }
        self->pendingHour = -1;
        self->pendingAmPm = -1;
        break;
    }
    case AM_PM: {
        if (self->pendingHour == -1) {
            // With no hour waiting, the half of the day is only remembered and the stored hour
            // does not change until HOUR is set.
            self->pendingAmPm = value;
            break;
        }
        int32_t hour = self->pendingHour;
        if (value == 1) {
            setHour(self, hour == 12 ? hour : hour + 12);
        } else {
            setHour(self, hour == 12 ? 0 : hour);
        }
        self->pendingHour = -1;
        self->pendingAmPm = -1;
        break;
    }
    default:
        throwNewException(ClassId::java_lang_ArrayIndexOutOfBoundsException);
        break;
    }
}

bool java_util_Calendar::equals(Object* self, Object* other) {
    if (self == other) {
        return true;
    }
    if (!instanceOf(other, ClassId::java_util_Calendar)) {
        return false;
    }
    auto* calendar = static_cast<java_util_Calendar*>(self);
    auto* otherCalendar = static_cast<java_util_Calendar*>(other);
    // Asking for the times brings both calendars up to date first, so fields just set take part in
    // the comparison.
    return getTimeInMillis(calendar) == getTimeInMillis(otherCalendar) && callEquals(calendar->zone, otherCalendar->zone);
}

bool java_util_Calendar::before(java_util_Calendar* self, Object* other) {
    // An object that is not a Calendar is neither before nor after, and the type test must come
    // first because the cast is unchecked.
    return instanceOf(other, ClassId::java_util_Calendar) &&
           getTimeInMillis(self) < getTimeInMillis(static_cast<java_util_Calendar*>(other));
}

bool java_util_Calendar::after(java_util_Calendar* self, Object* other) {
    return instanceOf(other, ClassId::java_util_Calendar) &&
           getTimeInMillis(self) > getTimeInMillis(static_cast<java_util_Calendar*>(other));
}

void java_util_Calendar::computeFields(java_util_Calendar* self) {
    java_util_TimeZone* zone = self->zone;
    int32_t raw = rawOffsetOf(zone);
    // The date is first worked out in standard time, because the zone wants a standard date,
    // weekday and time of day to decide on savings.
    int64_t local = pinnedSum(self->time, raw);
    timeToFieldsOf(self, local);
    int32_t dayMillis = floorModulo(local, kMillisPerDay);
    // The zone returns its total offset; taking off the raw part leaves the savings. The weekday
    // used here was filled in by timeToFields just above.
    int32_t savings = java::isub(offsetOf(zone, yearOf(self), monthOf(self), dayOf(self), self->dayOfWeek, dayMillis), raw);
    dayMillis = java::iadd(dayMillis, savings);
    if (dayMillis >= kMillisPerDay) {
        // Daylight time carried the clock past midnight.
        dayMillis -= kMillisPerDay;
        // The date is rebuilt from the shifted time: 23:30 standard with one hour of savings
        // becomes 00:30, and day, month, year and weekday all have to follow.
        timeToFieldsOf(self, pinnedSum(local, savings));
    }
    self->timeFields = 0;
    setTimeField(self, kMillisecondShift, kMillisecondMask, dayMillis % 1000);
    setTimeField(self, kSecondShift, kSecondMask, dayMillis / 1000 % 60);
    setTimeField(self, kMinuteShift, kMinuteMask, dayMillis / 60000 % 60);
    // Midnight has already been carried, so the hour fits its five bits.
    setHour(self, dayMillis / kMillisPerHour);
}

void java_util_Calendar::computeTime(java_util_Calendar* self) {
    int32_t year = yearOf(self);
    bool gregorian = year >= kCutoverYear;
    // The year gives a first guess at which calendar applies. 4 October 1582 is guessed as
    // Gregorian, giving day 2299150, which lies before the cutover at 2299161; the second pass as
    // a Julian date gives 2299160, the day just before it.
    int64_t julianDay = julianDayOf(self, gregorian, year);
    int64_t millis = java::lmul(julianDay - kEpochJulianDay, kMillisPerDay);
    if (gregorian != (millis >= kCutoverMillis) && julianDay != kExemptJulianDay) {
        // The date lies on the other side of the cutover than its year suggested.
        gregorian = !gregorian;
        julianDay = julianDayOf(self, gregorian, year);
        millis = java::lmul(julianDay - kEpochJulianDay, kMillisPerDay);
    }
    // Summing whole units lets values beyond their range carry: 10 hours and 60 minutes make
    // 11:00. Even with every field at its largest bit pattern the sum fits in 32 bits.
    int32_t dayPart = ((hourOf(self) * 60 + timeFieldOf(self, kMinuteShift, kMinuteMask)) * 60 +
                       timeFieldOf(self, kSecondShift, kSecondMask)) * 1000 +
                      timeFieldOf(self, kMillisecondShift, kMillisecondMask);
    millis = java::ladd(millis, dayPart);
    int32_t raw = rawOffsetOf(self->zone);
    // The weekday comes from the Julian day, because set has cleared the stored one.
    int32_t savings = java::isub(offsetOf(self->zone, year, monthOf(self), dayOf(self), weekdayOfJulianDay(julianDay),
                                          floorModulo(millis, kMillisPerDay)),
                                 raw);
    // The fields are local wall-clock time, so both the raw offset and the savings come off to
    // reach the stored time.
    self->time = java::lsub(java::lsub(millis, raw), savings);
}

void java_util_Calendar::timeToFields(java_util_Calendar* self, int64_t millis) {
    // Rounding down puts times before 1970 on the right day: -1 ms belongs to day -1, not day 0.
    int64_t days = floorDivide(millis, int64_t{kMillisPerDay});
    int64_t year = 0;
    int64_t dayOfYear = 0;
    int64_t weekday = 0;
    bool leap = false;
    if (millis >= kCutoverMillis) {
        // Counts days from 1 January of year 1 in the Gregorian calendar, which is 719162 days
        // before the epoch.
        int64_t sinceYearOne = days + 719162;
        int64_t remainder = 0;
        // Splits the days into 400-, 100-, 4- and 1-year runs. For 1970-01-01, 719162 gives 4, 3,
        // 17 and 1 with 0 left: 1600 + 300 + 68 + 1 = 1969 full years, so the date is day 0 of
        // 1970.
        int64_t fourCenturies = floorDivide(sinceYearOne, 146097, remainder);
        int64_t centuries = floorDivide(remainder, 36524, remainder);
        int64_t fourYears = floorDivide(remainder, 1461, remainder);
        int64_t years = floorDivide(remainder, 365, remainder);
        year = 400 * fourCenturies + 100 * centuries + 4 * fourYears + years;
        dayOfYear = remainder;
        // The last day of a leap year ends a four-year or four-century run.
        if (centuries == 4 || years == 4) {
            // For 31 December 2000 the century count comes out as 4 with nothing left. The sum is
            // then already 2000, so no year is added and the day is the 366th, counted from 0.
            dayOfYear = 365;
        } else {
            ++year;
        }
        leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        weekday = (sinceYearOne + 1) % 7;
    } else {
        // Counts days from 1 January of year 1 in the Julian calendar, which starts two days
        // before the Gregorian count. Here every fourth year is leap, so one division gives the
        // year; day 0 gives 1464 / 1461 = 1, and the day before it gives year 0.
        int64_t julianDays = days + 719164;
        year = floorDivide(4 * julianDays + 1464, int64_t{1461});
        dayOfYear = julianDays - (365 * (year - 1) + floorDivide(year - 1, int64_t{4}));
        leap = year % 4 == 0;
        weekday = (julianDays - 1) % 7;
    }
    int64_t correction = 0;
    // From March on, the day is shifted as if February had 30 days, which lets one linear formula
    // find the month. 1 March of a common year is day 59: (12 * 61 + 6) / 367 = 2, and 59 - 59 + 1
    // = 1.
    if (dayOfYear >= (leap ? 60 : 59)) {
        correction = leap ? 1 : 2;
    }
    auto month = static_cast<int32_t>((12 * (dayOfYear + correction) + 6) / 367);
    auto day = static_cast<int32_t>(dayOfYear - daysBefore(leap, month) + 1);
    // Counts far enough back leave a negative remainder, so those get 8 instead of 1: -1 becomes
    // 7, Saturday.
    self->dayOfWeek = static_cast<int32_t>(weekday) + (weekday < 0 ? 8 : 1);
    self->dateFields = packDate(static_cast<int32_t>(year), month, day);
}

int64_t java_util_Calendar::calculateJulianDay(java_util_Calendar* self, bool gregorian, int32_t year) {
    int32_t month = monthOf(self);
    // Four bits can hold months up to 15; the excess goes into the year, so month 13 of 2023 is
    // taken as February 2024. This must happen before the leap test and the table lookup.
    if (month > 11) {
        year = java::iadd(year, floorDivide(month, 12));
        month %= 12;
    }
    bool leap = year % 4 == 0;
    int64_t previous = int64_t{year} - 1;
    // Starts from the day before 1 January of year 1 in the Julian calendar, adding 365 days for
    // each earlier year and one for every fourth.
    int64_t julianDay = 365 * previous + floorDivide(previous, int64_t{4}) + 1721423;
    if (gregorian) {
        leap = leap && (year % 100 != 0 || year % 400 == 0);
        // Takes out the century leap days, puts back each 400th year's and adds the two days
        // between the calendars' starts. For 1970-01-01, 2440600 + 4 - 19 + 2 + 0 + 1 = 2440588.
        julianDay += floorDivide(previous, int64_t{400}) - floorDivide(previous, int64_t{100}) + 2;
    }
    return julianDay + daysBefore(leap, month) + dayOf(self);
}

// ---------------------------------------------------------------------------------------------
// Date
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable java_util_Date::virtualTable = {
    Object::destroy, java_util_Date::equals, Object::clone, java_util_Date::toString, java_util_Date::hashCode, Object::queryInterface,
};

void java_util_Date::initFields(java_util_Date* self) {
    self->calendar = nullptr;
    self->time = 0;
    registerFields(self);
}

void java_util_Date::registerFields(java_util_Date* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->calendar)};
    registerReferenceFields(self, fields, 1);
}

void java_util_Date::_init_(java_util_Date* self) { _init_(self, java_lang_System::currentTimeMillis()); }

void java_util_Date::_init_(java_util_Date* self, int64_t time) {
    initFields(self);
    // The first Date creates the shared calendar. Storing the time in it below replaces whatever
    // that calendar held, including fields set but not yet computed.
    self->calendar = java_util_Calendar::getInstance();
    if (self->calendar != nullptr) {
        storeTime(self->calendar, time);
    }
    self->time = time;
}

// Every Date shares one Calendar, which holds whichever time was given last; the Date's own time
// is the one it reports.
int64_t java_util_Date::getTime(java_util_Date* self) { return self->time; }

void java_util_Date::setTime(java_util_Date* self, int64_t time) {
    // Keeps the shared calendar on the time set last; the Date's own copy is stored whether or not
    // there is a calendar.
    if (self->calendar != nullptr) {
        storeTime(self->calendar, time);
    }
    self->time = time;
}

bool java_util_Date::equals(Object* self, Object* other) {
    // Only the times count; the calendar and its zone play no part, which fits a hash made from
    // the time alone.
    return other != nullptr && instanceOf(other, ClassId::java_util_Date) &&
           getTime(static_cast<java_util_Date*>(self)) == getTime(static_cast<java_util_Date*>(other));
}

int32_t java_util_Date::hashCode(Object* self) {
    int64_t time = getTime(static_cast<java_util_Date*>(self));
    // Folds the upper half of the time into the lower, so that times that differ only in their
    // high bits usually hash apart.
    return static_cast<int32_t>(time ^ (time >> 32));
}

String* java_util_Date::toString(Object* self) {
    auto* date = static_cast<java_util_Date*>(self);
    if (date->calendar == nullptr) {
        return java_util_CalendarImpl::toString(nullptr);
    }
    // A calendar of its own in the shared one's zone: the shared one may hold another Date's time,
    // or fields set and not yet computed that formatting would overwrite.
    auto* view = newObject<java_util_Calendar>();
    if (view == nullptr) {
        return nullptr;
    }
    // Only the field set-up is run, since the zone and time are given below. The day tables that
    // storeTime needs exist already, because constructing the shared calendar made them.
    java_util_Calendar::initFields(view);
    view->pendingHour = -1;
    view->pendingAmPm = -1;
    view->zone = date->calendar->zone;
    storeTime(view, date->time);
    return java_util_CalendarImpl::toString(view);
}

// ---------------------------------------------------------------------------------------------
// CalendarImpl's text forms
// ---------------------------------------------------------------------------------------------

String* java_util_CalendarImpl::toString(java_util_Calendar* calendar) {
    if (calendar == nullptr) {
        return StaticClass::getStringConstant(kNullCalendarText);
    }
    makeNameTables();
    StringBuffer* text = StringBuffer::make(40);
    // The weekday is asked for first on purpose: if fields were set, this brings all of them up to
    // date, so the values read below belong to one consistent date.
    int32_t dayOfWeek = java_util_Calendar::get(calendar, java_util_Calendar::DAY_OF_WEEK);
    StringBuffer::append(text, static_cast<String*>((*statics().java_util_CalendarImpl_dayNames)[dayOfWeek - 1]));
    StringBuffer::append(text, u' ');
    int32_t month = java_util_Calendar::get(calendar, java_util_Calendar::MONTH);
    StringBuffer::append(text, static_cast<String*>((*statics().java_util_CalendarImpl_monthNames)[month]));
    StringBuffer::append(text, u' ');
    appendTwoDigits(text, java_util_Calendar::get(calendar, java_util_Calendar::DATE));
    StringBuffer::append(text, u' ');
    appendTwoDigits(text, java_util_Calendar::get(calendar, java_util_Calendar::HOUR_OF_DAY));
    StringBuffer::append(text, u':');
    appendTwoDigits(text, java_util_Calendar::get(calendar, java_util_Calendar::MINUTE));
    StringBuffer::append(text, u':');
    appendTwoDigits(text, java_util_Calendar::get(calendar, java_util_Calendar::SECOND));
    StringBuffer::append(text, u' ');
    java_util_TimeZone* zone = java_util_Calendar::getTimeZone(calendar);
    String* id = java_util_TimeZone::virtualTableOf(zone)->getID(zone);
    if (id == nullptr) {
        id = StaticClass::getStringConstant(kEmptyText);
    }
    // An ID of length zero is left out together with its space, so the year does not follow two
    // spaces.
    if (id->length() > 0) {
        StringBuffer::append(text, id);
        StringBuffer::append(text, u' ');
    }
    appendYear(text, java_util_Calendar::get(calendar, java_util_Calendar::YEAR));
    return StringBuffer::toString(text);
}

String* java_util_CalendarImpl::toISO8601String(java_util_Calendar* calendar) {
    if (calendar == nullptr) {
        return StaticClass::getStringConstant(kNullCalendarIsoText);
    }
    StringBuffer* text = StringBuffer::make(32);
    appendYear(text, java_util_Calendar::get(calendar, java_util_Calendar::YEAR));
    const int32_t fields[] = {java_util_Calendar::MONTH, java_util_Calendar::DATE, java_util_Calendar::HOUR_OF_DAY,
                              java_util_Calendar::MINUTE, java_util_Calendar::SECOND};
    for (int32_t field : fields) {
        StringBuffer::append(text, u' ');
        int32_t value = java_util_Calendar::get(calendar, field);
        // Months are stored from 0 but written from 1, so January comes out as 01.
        appendTwoDigits(text, field == java_util_Calendar::MONTH ? value + 1 : value);
    }
    StringBuffer::append(text, u' ');
    java_util_TimeZone* zone = java_util_Calendar::getTimeZone(calendar);
    int32_t minutes = rawOffsetOf(zone) / 60000;
    // The sign goes out before the minus is dropped, so the divisions below work on a non-negative
    // number. A raw offset of -12600000 is -210 minutes and reads -0330; an offset of 0 reads
    // +0000.
    StringBuffer::append(text, minutes < 0 ? u'-' : u'+');
    if (minutes < 0) {
        minutes = -minutes;
    }
    appendTwoDigits(text, minutes / 60);
    appendTwoDigits(text, minutes % 60);
    return StringBuffer::toString(text);
}

void registerJavaUtilCalendarInstanceFactories() {
    // In each line the class id and the type given to makeInstance must name the same class, as
    // the factory found by that id decides which object gets built.
    registerInstanceFactory(ClassId::java_util_Calendar, makeInstance<java_util_Calendar>);
    registerInstanceFactory(ClassId::java_util_Date, makeInstance<java_util_Date>);
    registerInstanceFactory(ClassId::java_util_TimeZoneImpl, makeInstance<java_util_TimeZoneImpl>);
}
