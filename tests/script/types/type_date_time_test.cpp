// The date and time types: their literals as the compiler reads them and
// the texts they are written as.
#include "engine/script/types/type_date_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/date_time.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"

namespace {

class DateTimeTypesTest : public ::testing::Test {
 protected:
  DateTimeTypesTest() {
    // The base types come first, then the date and time classes, which the tests fetch from the
    // same table with KernelType.
    RegisterKernelValueTypes();
    InitializeDateTimeClasses();
  }

  // The value read from the whole text, -2 when text is left over, nothing
  // when it is not one; `errors` receives the lexer's errors.
  static std::optional<int32_t> Read(ObjType* type, const char* text, int* errors = nullptr) {
    SYCompiler compiler;
    if (compiler.PushLexica(text, 1, nullptr) != 1) return std::nullopt;
    // Loads the first symbol, since ReadInstanceValue starts from the current one.
    compiler.Lexer().GetSym();
    TaggedValue out;
    const long read = type->ReadInstanceValue(&compiler, out, nullptr);
    // The end test and the error count are taken before PopLexica, which drops the text they
    // belong to.
    const bool whole = compiler.Lexer().Sym() == kSymEnd;
    if (errors) *errors = compiler.Lexer().Errors() ? compiler.Lexer().Errors()->Errors() : 0;
    compiler.PopLexica();
    // Both types store four bytes, and any other answer means no value was read. This check comes
    // before the one for leftover text, so -2 implies that a value was read. It also differs from
    // -1, the value of "undefined".
    if (read != 4 || out.Type() != type) return std::nullopt;
    if (!whole) return -2;
    return out.value.i;
  }
  static std::string Written(ObjType* type, int32_t value) {
    DynamicString out;
    type->ValueName(out, &value, nullptr);
    return out.Text();
  }
  static int32_t DateOf(short year, short month, short day) {
    int32_t date = 0;
    SetDate(date, year, month, day);
    return date;
  }

  ScriptContext context;
};

TEST_F(DateTimeTypesTest, TimeLiteralsReadHoursMinutesSecondsAndClockTimes) {
  ObjType* time = KernelType(kKernelTime);
  ASSERT_NE(time, nullptr);
  // All are ninety minutes: 90 * 60 * 1000 = 5,400,000 milliseconds. A bare number counts
  // milliseconds, and "1:30" is hours and minutes.
  for (const char* text : {"1.5h", "90min", "5400s", "1:30", "5400000", "1.5 hours", "90 Minutes"})
    EXPECT_EQ(Read(time, text), 5'400'000) << text;
  EXPECT_EQ(Read(time, "250ms"), 250);
  EXPECT_EQ(Read(time, "2msec"), 2);
  // Case decides here: "msec" is milliseconds, while "mSec" is read as minutes, 2 * 60,000.
  EXPECT_EQ(Read(time, "2mSec"), 120000);
  EXPECT_EQ(Read(time, "-1.5s"), -1500);
  // 1.5 milliseconds are cut to 1, not rounded.
  EXPECT_EQ(Read(time, "0.0015s"), 1);
  // 50,400,000 for the hours, 300,000 for the minutes, 9,000 for the seconds, plus 250.
  EXPECT_EQ(Read(time, "14:05:09:250"), 50'709'250);
  EXPECT_EQ(Read(time, "undefined"), -1);
  // A value too large for 32 bits stops at the maximum instead of wrapping round.
  EXPECT_EQ(Read(time, "9e99h"), INT32_MAX);
  EXPECT_EQ(Read(time, "x"), std::nullopt);
  EXPECT_EQ(Read(time, "-x"), std::nullopt);
}

TEST_F(DateTimeTypesTest, DateLiteralsReadInThreeOrders) {
  ObjType* date = KernelType(kKernelDate);
  ASSERT_NE(date, nullptr);
  const int32_t march15 = DateOf(2004, 3, 15);
  // The orders are day, month, year; year, month, day; and month word, day, year. Slash and hyphen
  // both separate.
  for (const char* text : {"15/3/2004", "2004/3/15", "MAR/15/2004", "Mar-15-2004", "2004-3-15", "15/March/2004"})
    EXPECT_EQ(Read(date, text), march15) << text;
  EXPECT_EQ(Read(date, "undefined"), -1);
  // Two numbers are day and month, the 3rd of February, with the year left at 0.
  EXPECT_EQ(Read(date, "3/2"), DateOf(0, 2, 3));
  // A single number is an Int; a lower-case month is no month word.
  EXPECT_EQ(Read(date, "2004"), std::nullopt);
  EXPECT_EQ(Read(date, "mar/15/2004"), std::nullopt);
  int errors = 0;
  EXPECT_EQ(Read(date, "15/3/x", &errors), -2);
  EXPECT_EQ(errors, 1);
}

TEST_F(DateTimeTypesTest, ValuesAreWrittenAsTheyAreRead) {
  ObjType* date = KernelType(kKernelDate);
  ObjType* time = KernelType(kKernelTime);
  // Values go both ways, so a text must read back to the exact number. Parts are written without
  // leading zeros, and zero seconds or milliseconds at the end are left out. In "15/3/-44" the
  // hyphen is the sign of the year, not a separator.
  struct Case {
    ObjType* type;
    int32_t value;
    const char* text;
  } cases[] = {
      {time, 5'400'000, "1:30"},
      {time, 50'709'000, "14:5:9"},
      {time, 50'709'250, "14:5:9:250"},
      {time, -1, "undefined"},
      {date, -1, "undefined"},
      {date, DateOf(2004, 3, 15), "15/3/2004"},
      {date, DateOf(-44, 3, 15), "15/3/-44"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.type, c.value), c.text);
    EXPECT_EQ(Read(c.type, c.text), c.value) << c.text;
  }
}

}  // namespace
