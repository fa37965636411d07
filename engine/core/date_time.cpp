#include "engine/core/date_time.h"

#include <chrono>
#include <ctime>

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from day 0 to 1 January of `year`.
int64_t DaysBeforeYear(int64_t year) {
  const int64_t y = year - 1;
  return 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

int64_t DaysBeforeMonth(int month0, bool leap) {
  int64_t days = 0;
  for (int m = 0; m < month0 && m < 12; ++m) days += DaysInMonth(m, leap);
  return days;
}

void DateTimeOf(const std::tm& t, int32_t& date, int32_t& time) {
  SetDate(date, short(t.tm_year + 1900), short(t.tm_mon + 1), short(t.tm_mday));
  SetTime(time, short(t.tm_hour), short(t.tm_min), short(t.tm_sec), 0);
}

// The current calendar time and its milliseconds.
std::time_t Now(int& milliseconds) {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  milliseconds = int(ms % 1000);
  return std::time_t(ms / 1000);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month0, bool leap) {
  if (month0 < 0 || month0 > 11) return 0;
  return month0 == 1 && leap ? 29 : kMonthDays[month0];
}

void SetDate(int32_t& date, short year, short month, short day) {
  // A month past December counts the whole year; days count on past the
  // month's end.
  const int64_t days = DaysBeforeYear(year) + DaysBeforeMonth(month - 1, IsLeapYear(year)) + day - 1;
  date = int32_t(days);
}

void GetDate(int32_t date, short& year, short& month, short& day, short& weekday) {
  int64_t y = 1 + FloorDiv(date, 365);
  // The estimate is at most a few years late; walk to the year holding the day.
  while (DaysBeforeYear(y) > date) --y;
  while (DaysBeforeYear(y + 1) <= date) ++y;
  int64_t rest = date - DaysBeforeYear(y);
  const bool leap = IsLeapYear(int(y));
  int m = 0;
  while (m < 11 && rest >= DaysInMonth(m, leap)) rest -= DaysInMonth(m++, leap);
  year = short(y);
  month = short(m + 1);
  day = short(rest + 1);
  weekday = short(WeekDay(date));
}

int WeekDay(int32_t date) { return int(((int64_t(date) + 1) % 7 + 7) % 7); }

const char* GetMonthName(int month) {
  static constexpr const char* kMonthNames[] = {"Janurary", "February", "March",     "April",   "May",      "June",
                                                "July",     "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : nullptr;
}

void SetTime(int32_t& time, short hour, short minute, short second, short millisecond) {
  time = int32_t(((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond);
}

void GetTime(int32_t time, short& hour, short& minute, short& second, short& millisecond) {
  hour = short(time / 3'600'000);
  minute = short(time % 3'600'000 / 60'000);
  second = short(time % 60'000 / 1'000);
  millisecond = short(time % 1'000);
}

void GetTime24(int32_t time, short& hour, short& minute, short& second) {
  short millisecond = 0;
  GetTime(time, hour, minute, second, millisecond);
}

void GetTime12(int32_t time, short& hour, short& minute, short& second, short& pm) {
  GetTime24(time, hour, minute, second);
  pm = hour > 12 && hour < 24 ? 1 : 0;
  if (pm) hour = short(hour - 12);
}

void GetCurrentDateTime(int32_t& date, int32_t& time) {
  int milliseconds = 0;
  const std::time_t now = Now(milliseconds);
  std::tm local{};
  localtime_r(&now, &local);
  DateTimeOf(local, date, time);
  time += milliseconds;
}

void GetCurrentGMTDateTime(int32_t& date, int32_t& time) {
  int milliseconds = 0;
  const std::time_t now = Now(milliseconds);
  std::tm utc{};
  gmtime_r(&now, &utc);
  DateTimeOf(utc, date, time);
  time += milliseconds;
}
