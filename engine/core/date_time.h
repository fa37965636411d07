// Calendar dates and times of day as the engine keeps them: a date is a day
// number (day 0 is 1 January of year 1 of the proleptic Gregorian calendar,
// a Monday) and a time is milliseconds since midnight, each in 32 bits. The
// value -1 means "undefined" for both. Years before 1 follow the same
// calendar counted astronomically (year 0 is 1 BC and a leap year).
#pragma once

#include <cstdint>

constexpr int32_t kUndefinedDateTime = -1;
constexpr int32_t kMillisecondsPerDay = 86'400'000;

bool IsLeapYear(int year);
// Days in month 0 (January) to 11; 0 for any other month.
int DaysInMonth(int month0, bool leap);

// No range checks: month 13 or day 40 count on past the month's end.
void SetDate(int32_t& date, short year, short month, short day);
void GetDate(int32_t date, short& year, short& month, short& day, short& weekday);
// 0 = Sunday.
int WeekDay(int32_t date);
// The English name of month 1 to 12 as the engine spells it; null for any
// other month.
const char* GetMonthName(int month);

// ((hour · 60 + minute) · 60 + second) · 1000 + millisecond, unchecked.
void SetTime(int32_t& time, short hour, short minute, short second, short millisecond);
// Truncating division: a negative time gives negative parts.
void GetTime(int32_t time, short& hour, short& minute, short& second, short& millisecond);
void GetTime24(int32_t time, short& hour, short& minute, short& second);
// Hours 13 to 23 become 1 to 11 with pm 1; hours 0 to 12 stay, pm 0.
void GetTime12(int32_t time, short& hour, short& minute, short& second, short& pm);

// The local and the UTC date and time of the system clock.
void GetCurrentDateTime(int32_t& date, int32_t& time);
void GetCurrentGMTDateTime(int32_t& date, int32_t& time);
