// Dates and times written through patterns, with names translated by the
// context, and the patterns made from a language's formats.
#include "engine/script/system/date_time_format.h"

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

// Names come back as "<key>!" so that a test sees every translation.
class TranslatingContext : public ScriptContext {
 public:
  // The result points into translated_ and holds only until the next call, so a caller must copy
  // one name before it asks for another, as with "SUN!", "MAR!" and "PM!" in a single string.
  const char* NationTranslation(NamedObject*, const char* text, FontNode*& font) override {
    font = nullptr;
    translated_ = std::string(text) + "!";
    return translated_.c_str();
  }

 private:
  std::string translated_;
};

class DateTimeFormatTest : public ::testing::Test {
 protected:
  static int32_t DateOf(short year, short month, short day) {
    int32_t date = 0;
    SetDate(date, year, month, day);
    return date;
  }
  static int32_t TimeOf(short hour, short minute, short second, short millisecond = 0) {
    int32_t time = 0;
    SetTime(time, hour, minute, second, millisecond);
    return time;
  }

  // The format functions are not handed this context; the "!" in their results shows that they
  // translate through the one that is current.
  TranslatingContext context;
};

TEST_F(DateTimeFormatTest, TimePatternsFillTimeFieldsAndTranslateTheMarker) {
  const int32_t afternoon = TimeOf(14, 5, 9, 42);
  // %h counts twelve hours, so 14 gives 2, and the 0 in %0n pads 5 to 05.
  EXPECT_EQ(FormatTimeString(afternoon, "%h:%0n:%0s%a"), "2:05:09PM!");
  // %0t writes the 42 milliseconds with four digits.
  EXPECT_EQ(FormatTimeString(afternoon, "%0H.%n.%s.%0t"), "14.5.9.0042");
  // Date fields go with their text up to the next field; a last one ends it.
  EXPECT_EQ(FormatTimeString(afternoon, "%d/%H:%0n %Y tail"), "14:05 ");
  // A null pattern takes the built-in form, whose marker is not translated.
  EXPECT_EQ(FormatTimeString(afternoon, nullptr), "02:05:09PM");
  EXPECT_EQ(FormatTimeString(TimeOf(9, 0, 0), "%h%a%"), "9AM!");
}

TEST_F(DateTimeFormatTest, DatePatternsFillDateFieldsAndStopBeforeTheTime) {
  const int32_t date = DateOf(2004, 3, 15);
  EXPECT_EQ(FormatDateString(date, "%w,%0m/%0d/%Y"), "MON!,03/15/2004");
  // The time field %h ends the output, and the space in front of it goes too. %y gives the full
  // year here.
  EXPECT_EQ(FormatDateString(date, "%d %M %y %h:%0n"), "15 MAR! 2004");
  EXPECT_EQ(FormatDateString(date, "%D.%m.%0Y%H"), "15.3.2004");
  EXPECT_EQ(FormatDateString(date, nullptr), "MAR! 15, 2004");
  // A negative year is written as its absolute value with BC, so -43 gives 43BC; padding to four
  // digits applies to the number alone.
  EXPECT_EQ(FormatDateString(DateOf(-43, 3, 15), "%Y|%0Y|%y"), "43BC|0043BC|43BC");
}

TEST_F(DateTimeFormatTest, DateTimeStringsFillEveryField) {
  const int32_t date = DateOf(2004, 3, 7);
  EXPECT_EQ(GetDateTimeString(nullptr, date, TimeOf(23, 4, 5), "%W %0d %M %Y %H:%0N:%0S %A"),
            "SUN! 07 MAR! 2004 23:04:05 PM!");
  // The built-in form pads month and hour with a blank to two places, but not the day: 3 gives "
  // 3" and 9 gives " 9".
  EXPECT_EQ(GetDateTimeString(nullptr, date, TimeOf(9, 4, 0), nullptr), " 3/7/2004  9:04AM");
  // Letters that are no fields give nothing; a lone '%' at the end stops.
  EXPECT_EQ(GetDateTimeString(nullptr, date, 0, "a%qb%"), "ab");
}

TEST_F(DateTimeFormatTest, FormatsKeepTheSelectedFieldsOfTheLanguagePatterns) {
  EXPECT_EQ(GetDateTimeFormat(nullptr, kFieldYear | kFieldMonth | kFieldDay), "%0m/%0d/%Y");
  // A field keeps the text that follows it, so the colon after %0n stays although the seconds are
  // left out. The time part starts with a blank even without a date part.
  EXPECT_EQ(GetDateTimeFormat(nullptr, kFieldHour | kFieldMinute | kFieldTwelveHour), " %h:%0n:%a");
  // Without kFieldTwelveHour the hour field turns into %H and the marker is dropped.
  EXPECT_EQ(GetDateTimeFormat(nullptr, kFieldHour | kFieldMinute | kFieldSecond), " %H:%0n:%0s");
  EXPECT_EQ(GetDateTimeFormat(nullptr, kFieldWeekday), "%w,");
  RegisterKernelValueTypes();
  InitializeLanguageClasses();
  auto* language = new LanguageSpec("German", nullptr);
  language->dateFormat = NewString("%0d.%0m.%Y");
  language->timeFormat = NewString("%0H:%0n");
  // The year is dropped but the dot after %0m stays, and likewise the colon after %0H.
  EXPECT_EQ(GetDateTimeFormat(language, kFieldDay | kFieldMonth | kFieldHour), "%0d.%0m. %0H:");
  // The twelve-hour flag changes %0H to %0h and keeps the padding; no marker is added, as the
  // language's pattern has none.
  EXPECT_EQ(GetDateTimeFormat(language, kFieldHour | kFieldTwelveHour), " %0h:");
  TreeNode::Free(language);
}

}  // namespace
