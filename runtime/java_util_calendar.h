// The java.util date classes: Calendar (the one concrete calendar, its fields packed into two
// words), Date, the text forms of CalendarImpl, and TimeZone with its one concrete class.
//
// The calendar is Julian before 15 October 1582 and Gregorian from then on, reckoned through Julian
// day numbers. Errors travel as pending exceptions, all unchecked: a method that raises one returns
// a zero result and its caller goes on.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct ObjectArray;
struct ByteArray;
struct java_util_Date;

// ---------------------------------------------------------------------------------------------
// TimeZone
// ---------------------------------------------------------------------------------------------

// Abstract: only java_util_TimeZoneImpl has objects. Zones compare by identity.
struct java_util_TimeZone : Object {
    struct VirtualTable : ObjectVirtualTable {
        int32_t (*getOffset)(java_util_TimeZone* self, int32_t era, int32_t year, int32_t month, int32_t day,
                             int32_t dayOfWeek, int32_t millis);
        int32_t (*getRawOffset)(java_util_TimeZone* self);
        bool (*useDaylightTime)(java_util_TimeZone* self);
        String* (*getID)(java_util_TimeZone* self);
    };
    static constexpr int32_t kClassId = ClassId::java_util_TimeZone;

    static const VirtualTable* virtualTableOf(java_util_TimeZone* self) {
        return static_cast<const VirtualTable*>(self->m_vtable);
    }

    static java_util_TimeZone* getDefault();
    static ObjectArray* getAvailableIDs();
    // The base class's answer.
    static String* getID(java_util_TimeZone* self);
};

// A raw offset plus one yearly start rule and one end rule of daylight time.
struct java_util_TimeZoneImpl : java_util_TimeZone {
    String* ID;
    int32_t startMonth;
    int32_t startDay;
    int32_t startDayOfWeek;
    int32_t startTime;
    int32_t endMonth;
    int32_t endDay;
    int32_t endDayOfWeek;
    int32_t endTime;
    int32_t startYear;
    int32_t rawOffset;
    uint8_t useDaylight;
    ByteArray* monthLength;  // the shared table; February always has 29 days
    int32_t startMode;  // one of the rule modes below, 0 without a rule
    int32_t endMode;
    int32_t dstSavings;

    // How a rule's day is read.
    static constexpr int32_t kDayOfMonthMode = 1;
    static constexpr int32_t kWeekdayInMonthMode = 2;  // n-th weekday of the month, negative n from its end
    static constexpr int32_t kWeekdayOnOrAfterMode = 3;  // first weekday on or after the day
    static constexpr int32_t kWeekdayOnOrBeforeMode = 4;  // last weekday on or before the day

    static constexpr int32_t kClassId = ClassId::java_util_TimeZoneImpl;
    static const VirtualTable virtualTable;

    static void initFields(java_util_TimeZoneImpl* self);
    static void registerFields(java_util_TimeZoneImpl* self);
    static void _init_(java_util_TimeZoneImpl* self);
    static void _init_(java_util_TimeZoneImpl* self, int32_t rawOffset, String* ID);
    static void _init_(java_util_TimeZoneImpl* self, int32_t rawOffset, String* ID, int32_t startMonth,
                       int32_t startDay, int32_t startDayOfWeek, int32_t startTime, int32_t endMonth, int32_t endDay,
                       int32_t endDayOfWeek, int32_t endTime, int32_t dstSavings);

    static ObjectArray* getAvailableIDs();

    // Table slots.
    static int32_t getOffset(java_util_TimeZone* self, int32_t era, int32_t year, int32_t month, int32_t day,
                             int32_t dayOfWeek, int32_t millis);
    static int32_t getRawOffset(java_util_TimeZone* self);
    static bool useDaylightTime(java_util_TimeZone* self);
    static String* getID(java_util_TimeZone* self);

    // The offset at a date whose month has monthLength days.
    static int32_t getOffset(java_util_TimeZoneImpl* self, int32_t era, int32_t year, int32_t month, int32_t day,
                             int32_t dayOfWeek, int32_t millis, int32_t monthLength);
    static void decodeStartRule(java_util_TimeZoneImpl* self);
    static void decodeEndRule(java_util_TimeZoneImpl* self);
    // -1, 0 or 1 as the date lies before, at or after the rule's moment in the date's year.
    static int32_t compareToRule(int32_t month, int32_t monthLength, int32_t dayOfMonth, int32_t dayOfWeek,
                                 int32_t millis, int32_t ruleMode, int32_t ruleMonth, int32_t ruleDayOfWeek,
                                 int32_t ruleDay, int32_t ruleMillis);
};

// ---------------------------------------------------------------------------------------------
// Calendar and Date
// ---------------------------------------------------------------------------------------------

struct java_util_Calendar : Object {
    uint32_t timeFields;  // millisecond bits 0-9, second 10-15, minute 16-21, hour of day 22-26
    int32_t dateFields;  // day of month bits 0-4, month 5-8, signed year 9-31
    int32_t dayOfWeek;  // 1 Sunday .. 7 Saturday; 0 until computed
    int64_t time;  // milliseconds since 1970-01-01 00:00 UTC
    uint8_t isTimeSet;  // 1 while time agrees with the fields
    java_util_TimeZone* zone;
    java_util_Date* date;  // what getTime hands out, made on first use
    int32_t pendingHour;  // a 12-hour value waiting for its AM/PM, or -1
    int32_t pendingAmPm;  // an AM/PM value waiting for its hour, or -1

    // Field numbers.
    static constexpr int32_t YEAR = 1;
    static constexpr int32_t MONTH = 2;
    static constexpr int32_t DATE = 5;
    static constexpr int32_t DAY_OF_WEEK = 7;
    static constexpr int32_t AM_PM = 9;
    static constexpr int32_t HOUR = 10;
    static constexpr int32_t HOUR_OF_DAY = 11;
    static constexpr int32_t MINUTE = 12;
    static constexpr int32_t SECOND = 13;
    static constexpr int32_t MILLISECOND = 14;

    struct VirtualTable : ObjectVirtualTable {
        void (*timeToFields)(java_util_Calendar* self, int64_t millis);
        int64_t (*calculateJulianDay)(java_util_Calendar* self, bool gregorian, int32_t year);
    };
    static constexpr int32_t kClassId = ClassId::java_util_Calendar;
    static const VirtualTable virtualTable;

    static const VirtualTable* virtualTableOf(java_util_Calendar* self) {
        return static_cast<const VirtualTable*>(self->m_vtable);
    }

    static void initFields(java_util_Calendar* self);
    static void registerFields(java_util_Calendar* self);
    static void _init_(java_util_Calendar* self);

    static java_util_Calendar* getInstance();
    static java_util_Calendar* getInstance(java_util_TimeZone* zone);

    static int64_t getTimeInMillis(java_util_Calendar* self);
    static void setTimeInMillis(java_util_Calendar* self, int64_t millis);
    static java_util_Date* getTime(java_util_Calendar* self);
    static void setTime(java_util_Calendar* self, java_util_Date* date);
    static java_util_TimeZone* getTimeZone(java_util_Calendar* self);
    static void setTimeZone(java_util_Calendar* self, java_util_TimeZone* zone);
    static int32_t get(java_util_Calendar* self, int32_t field);
    static void set(java_util_Calendar* self, int32_t field, int32_t value);
    static bool equals(Object* self, Object* other);
    static bool before(java_util_Calendar* self, Object* other);
    static bool after(java_util_Calendar* self, Object* other);

    // Time to fields, in the zone's local time with its daylight time.
    static void computeFields(java_util_Calendar* self);
    // Fields to time.
    static void computeTime(java_util_Calendar* self);
    // Table slots: local milliseconds to dateFields and dayOfWeek; the Julian day of dateFields' date.
    static void timeToFields(java_util_Calendar* self, int64_t millis);
    static int64_t calculateJulianDay(java_util_Calendar* self, bool gregorian, int32_t year);
};

struct java_util_Date : Object {
    java_util_Calendar* calendar;  // the shared Calendar
    int64_t time;

    static constexpr int32_t kClassId = ClassId::java_util_Date;
    static const ObjectVirtualTable virtualTable;

    static void initFields(java_util_Date* self);
    static void registerFields(java_util_Date* self);
    static void _init_(java_util_Date* self);
    static void _init_(java_util_Date* self, int64_t time);
    static int64_t getTime(java_util_Date* self);
    static void setTime(java_util_Date* self, int64_t time);
    static bool equals(Object* self, Object* other);
    static int32_t hashCode(Object* self);
    static String* toString(Object* self);
};

// Only the text forms are in use; nothing makes a CalendarImpl object.
struct java_util_CalendarImpl {
    static String* toString(java_util_Calendar* calendar);
    static String* toISO8601String(java_util_Calendar* calendar);
};

// Registers the date classes that NewInstanceFactory makes.
void registerJavaUtilCalendarInstanceFactories();

// Short names for the classes above.
namespace util {
using Calendar = java_util_Calendar;
using TimeZoneImpl = java_util_TimeZoneImpl;
}  // namespace util
