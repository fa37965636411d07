// Literals of the value types that read their own text (key codes, angles,
// scalars, point streams), compiled from script text and run in-process.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/script/types/geo_scalar_text.h"
#include "tests/script/compiler/compiler_test_util.h"

namespace {

using compiler_testing::Compiled;

struct RunCase {
  const char* what;
  const char* body;
  int expected;
};

// Each run answers 1 when the value lies where it must.
const RunCase kCases[] = {
    {"a key name compares with its code",
     "k: KeySym = Key_F10; func run(): Int { if (k == 0x10000009) return 1; return 0; }", 1},
    // A number compared with an angle is read as an angle too.
    {"an angle in degrees is held in radians", "a: Angle = 90; func run(): Int { if (a == 90) return 1; return 0; }",
     1},
    {"pi alone is pi", "a: Angle = pi; func run(): Int { if (a == pi) return 1; return 0; }", 1},
    {"two radians stay two", "a: Angle = 2 rad; func run(): Int { if (a == 2 rad) return 1; return 0; }", 1},
    {"a scalar with a unit word is held in inches",
     "s: GeoScalar = +5mm; func run(): Int { if (s > 0.1968503 && s < 0.1968505) return 1; return 0; }", 1},
    {"a fraction with a unit word",
     "s: GeoScalar = 2.5cm; func run(): Int { if (s > 0.984251 && s < 0.984253) return 1; return 0; }", 1},
    {"a percentage is coded", "s: GeoScalar = 50%; func run(): Int { if (s == 605000) return 1; return 0; }", 1},
    {"a point stream repeats an element",
     "p: XYStream = ( (0, 0);3, (1, 1) ); func run(): Int { if (p.Length() == 4) return 1; return 0; }", 1},
    // Runs up to the most elements a constant holds (1 << 20); what lies
    // beyond is not kept.
    {"a constant of runs up to the cap",
     "n: Int[] = ( 7;1000000, 9;100000 ); func run(): Int { "
     "if (n.Length() == 1048576 && n[999999] == 7 && n[1000000] == 9 && n[1048575] == 9) return 1; return 0; }",
     1},
    {"texts of a run are copies of their own",
     "s: String[] = ( \"a\";3, \"b\" ); func run(): Int { "
     "if (s.Length() == 4 && s[0] == \"a\" && s[2] == \"a\" && s[3] == \"b\") return 1; return 0; }",
     1},
};

class ValueTypeLiteralsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(ValueTypeLiteralsTest, RunsAndAnswers) {
  const RunCase& c = GetParam();
  Compiled compiled(c.body);
  EXPECT_EQ(compiled.Keys(), "") << c.what;
  EXPECT_EQ(compiled.RunInt(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueTypeLiteralsTest, ::testing::ValuesIn(kCases));

// Restores the numeric locale when the test ends.
class NumericLocale {
 public:
  explicit NumericLocale(const char* name) : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
    active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

TEST(ValueTypeLiteralsLocaleTest, TextsReadAndWriteTheSameUnderADecimalCommaLocale) {
  NumericLocale german("de_DE.UTF-8");
  if (!german.Active()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  for (const RunCase& c : kCases) {
    Compiled compiled(c.body);
    EXPECT_EQ(compiled.Keys(), "") << c.what;
    EXPECT_EQ(compiled.RunInt(), c.expected) << c.what;
  }
  EXPECT_EQ(AngleText(2.0), "114.59");
  EXPECT_EQ(GetGeoXYString(kUnitCentimetre, 1.0f, 2.0f), "2.54x5.08 cm");
}

}  // namespace
