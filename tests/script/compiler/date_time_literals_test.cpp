// Date and time literals in script text, compiled and run in-process.
#include <gtest/gtest.h>

#include "engine/script/types/type_date_time.h"
#include "tests/script/compiler/compiler_test_util.h"

namespace {

using compiler_testing::Compiled;

// run answers 0 or the number of the first group of checks that failed. The four times are all
// 5400000 milliseconds: 1.5 h = 90 min = 5400 s. Months and weekdays count from 0, with SUN first,
// so MAR and TUE are both 2, and the set (SAT, SUN) is 64 + 1 = 65, bits 6 and 0.
TEST(DateTimeLiteralsTest, ScriptsComputeWithDatesAndTimes) {
  Compiled compiled(
      "a: Time = 1.5h; b: Time = 90min; c: Time = 5400s; d: Time = 1:30;\n"
      "e: Date = 15/3/2004; f: Date = 2004/3/15; g: Date = MAR/15/2004;\n"
      "m: Month = MAR; w: DayOfWeek = TUE; s: DaysInWeek = (SAT, SUN);\n"
      "func run(): Int {\n"
      "  if (a != 5400000 || b != a || c != a || d != a) return 1;\n"
      "  if (e != f || f != g || e != 731654) return 2;\n"
      "  if (g - e != 0 || m != 2 || w != 2 || s != 65) return 3;\n"
      "  return 0;\n"
      "}",
      [](NamedObject*) { InitializeDateTimeClasses(); });
  EXPECT_EQ(compiled.Keys(), "");
  EXPECT_EQ(compiled.RunInt(), 0);
}

}  // namespace
