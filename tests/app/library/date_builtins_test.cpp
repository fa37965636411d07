// The date and time built-ins called from script text, with the patterns
// and translations of the application's native language.
#include "engine/app/library/date_builtins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_model.h"
#include "engine/core/memory.h"
#include "engine/script/objects/language_spec.h"
#include "tests/app/library/builtin_value_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using DateBuiltInsTest = BuiltInValueTest;

// Literals are read where a Date or a Time is declared.
constexpr char kDayAndTimes[] = "d: Date = 15/3/2004; t: Time = 14:5:9; s: Time = 1.5s;";

// Dates are day numbers and times are milliseconds, so both can be compared as plain integers
// through value.i.
TEST_F(DateBuiltInsTest, DaysAndTimesAreMadeAndTakenApart) {
  ASSERT_EQ(Compile(kDayAndTimes), 0);
  // Counted from 1 January of year 1 as day 0: 1999 * 365 + 484 leap days + 59 days = 730178.
  EXPECT_EQ(Value("Date", "DateInDay(2000, 2, 29)").value.i, 730178);
  // Without a day there is no valid date, which -1 stands for.
  EXPECT_EQ(Value("Date", "DateInDay(2000, 2)").value.i, -1);
  EXPECT_EQ(IntOf("WeekDayOf(DateInDay(2000, 2, 29))"), 2);
  EXPECT_EQ(IntOf("YearOf(DateInDay(2000, 2, 29))"), 2000);
  EXPECT_EQ(IntOf("MonthOf(d)"), 3);
  EXPECT_EQ(IntOf("DateOf(d)"), 15);
  // A missing date counts as day 0, which lies in year 1.
  EXPECT_EQ(IntOf("YearOf()"), 1);
  // 90 minutes * 60 * 1000 milliseconds.
  EXPECT_EQ(Value("Time", "TimeInMSec(1, 30, 0, 0)").value.i, 5'400'000);
  EXPECT_EQ(IntOf("HourOf(t)"), 14);
  EXPECT_EQ(IntOf("MinuteOf(t)"), 5);
  EXPECT_EQ(IntOf("SecondOf(t)"), 9);
  // Only the part below a full second: 1500 - 1000.
  EXPECT_EQ(IntOf("MillisecondOf(s)"), 500);
  EXPECT_EQ(TextOf("MonthName()"), "Janurary");
  EXPECT_EQ(TextOf("MonthName(12)"), "December");
  EXPECT_EQ(TextOf("MonthName(13)"), "(null)");
  EXPECT_EQ(TextOf("WeekDayName(TUE)"), "Tuesday");
  const int today = Value("Date", "Today(True)").value.i;
  // The clock moves, so only bounds are checked: later than the day above, and a time within 24 *
  // 3600 * 1000 milliseconds.
  EXPECT_GT(today, 730178);
  const int now = Value("Time", "Now()").value.i;
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86'400'000);
}

TEST_F(DateBuiltInsTest, TextsFollowTheNativeLanguagesPatternsAndWords) {
  TempFolder folder;
  context.workingPath = folder.Path();
  const auto write = [&](const std::string& relative, const std::string& text) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  };
  // The language list and its dictionary must be on disk before GetLanguage looks for German.
  write("lang/lang.yspc", "object Languages\n{\n  object German : LanguageSpec {};\n};\n");
  write("lang/German/dictionary", "PM \"nachm.\"\nMAR \"Maerz\"\n");
  auto* model = new AppModel("App");
  context.appModel = model;
  LanguageSpec* german = context.GetLanguage("German", nullptr);
  ASSERT_NE(german, nullptr);
  german->dateFormat = NewString("%d. %M %Y %h:%0n");
  german->timeFormat = NewString("%h:%0n:%0s%a");
  model->SetNativeLanguage(german);
  ASSERT_EQ(Compile(kDayAndTimes), 0);
  // %h counts in twelve hours, so 14 becomes 2; the 0 in %0n and %0s pads to two digits, and %a is
  // PM put through the dictionary.
  EXPECT_EQ(TextOf("GetTimeString(t)"), "2:05:09nachm.");
  // The pattern's hour and minute, with the colon between them, drop out because a Date holds no
  // time.
  EXPECT_EQ(TextOf("GetDateString(d)"), "15. Maerz 2004");
}

TEST_F(DateBuiltInsTest, WithoutALanguageTheDefaultFormsAreUsed) {
  ASSERT_EQ(Compile(kDayAndTimes), 0);
  // No language is set here, so the hour is padded and the words stay untranslated.
  EXPECT_EQ(TextOf("GetTimeString(t)"), "02:05:09PM");
  EXPECT_EQ(TextOf("GetDateString(d)"), "MAR 15, 2004");
}

}  // namespace
