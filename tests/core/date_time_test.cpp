// Day numbers and times of day: the calendar both ways, the 12-hour clock
// and the clock readings.
#include "engine/core/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int32_t DateOf(short year, short month, short day) {
  int32_t date = 0;
  SetDate(date, year, month, day);
  return date;
}

}  // namespace

TEST(DateTimeTest, DayNumbersFollowTheGregorianCalendar) {
  EXPECT_EQ(DateOf(1, 1, 1), 0);
  EXPECT_EQ(DateOf(2000, 1, 1), 730119);
  EXPECT_EQ(DateOf(2000, 2, 29), 730178);
  short year, month, day, weekday;
  GetDate(730178, year, month, day, weekday);
  EXPECT_EQ(year, 2000);
  EXPECT_EQ(month, 2);
  EXPECT_EQ(day, 29);
  EXPECT_EQ(weekday, 2);
  EXPECT_EQ(DateOf(1900, 3, 1) - DateOf(1900, 2, 28), 1);
  EXPECT_EQ(DateOf(2000, 3, 1) - DateOf(2000, 2, 28), 2);
  EXPECT_EQ(WeekDay(0), 1);
  // Unchecked parts count on past the month.
  EXPECT_EQ(DateOf(2001, 1, 40), DateOf(2001, 2, 9));
  EXPECT_EQ(DateOf(2000, 13, 1), DateOf(2001, 1, 1));
}

TEST(DateTimeTest, EveryDayReadsBackAsTheDateItWasMadeFrom) {
  // Across leap centuries and into the years before 1, one day after another.
  int32_t expected = DateOf(-401, 1, 1);
  for (int year = -401; year <= 2401; ++year)
    for (short month = 1; month <= 12; ++month)
      for (short day = 1; day <= DaysInMonth(month - 1, IsLeapYear(year)); ++day) {
        const int32_t date = DateOf(short(year), month, day);
        ASSERT_EQ(date, expected) << year << "-" << month << "-" << day;
        short y, m, d, w;
        GetDate(date, y, m, d, w);
        ASSERT_EQ(y, year);
        ASSERT_EQ(m, month);
        ASSERT_EQ(d, day);
        ASSERT_EQ(w, WeekDay(date));
        ASSERT_GE(w, 0);
        ++expected;
      }
}

TEST(DateTimeTest, TimesSplitIntoTheirPartsAndTheTwelveHourClock) {
  int32_t time = 0;
  SetTime(time, 14, 5, 9, 250);
  EXPECT_EQ(time, 50'709'250);
  short h, m, s, ms, pm;
  GetTime(time, h, m, s, ms);
  EXPECT_EQ(h * 10000 + m * 100 + s, 140509);
  EXPECT_EQ(ms, 250);
  struct Case {
    short hour, minute, hour12, pm;
  } cases[] = {{12, 30, 12, 0}, {0, 15, 0, 0}, {13, 0, 1, 1}, {23, 59, 11, 1}};
  for (const Case& c : cases) {
    SetTime(time, c.hour, c.minute, 0, 0);
    GetTime12(time, h, m, s, pm);
    EXPECT_EQ(h, c.hour12) << c.hour;
    EXPECT_EQ(pm, c.pm) << c.hour;
    EXPECT_EQ(m, c.minute);
  }
  GetTime(-61'000, h, m, s, ms);
  EXPECT_EQ(m, -1);
  EXPECT_EQ(s, -1);
}

TEST(DateTimeTest, TheClockGivesADayAndATimeOfDay) {
  int32_t date = 0, time = 0, utcDate = 0, utcTime = 0;
  GetCurrentDateTime(date, time);
  GetCurrentGMTDateTime(utcDate, utcTime);
  EXPECT_GT(date, DateOf(2020, 1, 1));
  EXPECT_LE(std::abs(date - utcDate), 1);
  EXPECT_GE(time, 0);
  EXPECT_LT(time, kMillisecondsPerDay);
  EXPECT_GE(utcTime, 0);
  EXPECT_LT(utcTime, kMillisecondsPerDay);
}
