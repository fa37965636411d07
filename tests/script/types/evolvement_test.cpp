/*
 * Tests values that change over a run of steps: numbers following a curve, velocities and blended
 * colours. Curve points are flat lists of x, y pairs in a unit box, from which a record derives a
 * cache of values that can be dropped and rebuilt. The later tests reach the same records through
 * their EvolveType, which sees a record as a tuple starting at its style member, behind a head
 * that the tuple does not cover. Values pass between records as TaggedValue copies, which the test
 * releases with Clearance.
 */
#include "engine/script/types/evolvement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/kernel_types.h"
#include "tests/script/types/literal_test_util.h"

namespace {

using literal_testing::Named;

class EvolvementTest : public ::testing::Test {
 protected:
  // As a fixture member the host exists before a test body constructs its records and is destroyed
  // after them.
  testing_support::ScriptHost host;
};

TEST_F(EvolvementTest, ACurveOfTwoEqualHeightsIsAConstant) {
  FloatEvolvement e;
  ASSERT_NE(e.base.type, nullptr);
  // Both points lie at y = 0.25, a quarter of the way down from the maximum: 100 - 0.25 * 100 =
  // 75. A level curve needs no cached values, so just the constant is kept.
  const std::vector<float> flat = {0, 0.25f, 1, 0.25f};
  EXPECT_TRUE(e.base.SetEvolvePoints(flat, kCurveStraightLines, 0.5, 100, 0));
  EXPECT_EQ(e.base.values, nullptr);
  EXPECT_FLOAT_EQ(e.constValue, 75.0f);
  EXPECT_DOUBLE_EQ(e.base.GetEvolveValue(3, 10), 75.0);
}

TEST_F(EvolvementTest, StepsFollowTheCurvesSpacingAndEndOnTheLastValue) {
  FloatEvolvement e;
  // y = 1 is the bottom of the box (the minimum), y = 0 the top (the maximum).
  const std::vector<float> uneven = {0, 1, 0.75f, 0.5f, 1, 0};
  e.base.SetEvolvePoints(uneven, kCurveStraightLines, 0, 100, 0);
  ASSERT_NE(e.base.widths, nullptr);
  // Steps count from 0 to count - 1, so step 4 of 5 is the end of the curve.
  EXPECT_NEAR(e.base.GetEvolveValue(0, 5), 0.0, 1e-4);
  EXPECT_NEAR(e.base.GetEvolveValue(4, 5), 100.0, 1e-4);
  // The float form takes a position and a total. 0.75 falls on the middle point, whose y of 0.5
  // gives 50; ignoring the uneven spacing would give 75 here.
  EXPECT_NEAR(e.base.GetEvolveValue(0.75f, 1.0f), 50.0, 1e-3);
  EXPECT_EQ(e.base.GetText(), "[0,100]");
  // Two points interpolate evenly.
  IntegerEvolvement line;
  const std::vector<float> two = {0, 1, 1, 0};
  line.base.SetEvolvePoints(two, kCurveStraightLines, 0, 100, 0);
  EXPECT_EQ(line.base.widths, nullptr);
  // Step 1 of 3 lies at 1 / (3 - 1) = 0.5, half way from 0 to 100.
  EXPECT_NEAR(line.base.GetEvolveValue(1, 3), 50.0, 1e-4);
}

TEST_F(EvolvementTest, SmoothCurvesAreClampedToTheirRange) {
  FloatEvolvement e;
  const std::vector<float> peak = {0, 1, 0.4f, 0, 0.6f, 0, 1, 1};
  // Smoothing through the two equal top points at 0.4 and 0.6 can overshoot between them, so these
  // flags hold the values to the range. They are set first because SetEvolvePoints works the curve
  // out.
  e.base.style = kEvolveForceMax | kEvolveForceMin;
  e.base.SetEvolvePoints(peak, 0, 0, 1, 0);
  EXPECT_NE(e.base.style & kEvolveSmoothCurve, 0u);
  double highest = 0;
  for (int step = 0; step < 50; ++step) highest = std::max(highest, e.base.GetEvolveValue(step, 50));
  EXPECT_DOUBLE_EQ(highest, 1.0);
  // The values are a cache: dropped, they are rebuilt from the curve points.
  e.base.ClearPoints();
  EXPECT_DOUBLE_EQ(e.base.GetEvolveValue(49, 50), 0.0);
}

TEST_F(EvolvementTest, IntegerConstantsTruncateTowardZeroAndWriteTheirPercentSign) {
  IntegerEvolvement e;
  e.base.SetConstValue(2.9);
  EXPECT_EQ(e.constValue, 2);
  e.base.SetConstValue(-2.9);
  EXPECT_EQ(e.constValue, -2);
  // Out of range for an int, the value saturates at the largest one; a plain cast would be
  // undefined.
  e.base.SetConstValue(1e30);
  EXPECT_EQ(e.constValue, 2147483647);
  e.base.SetConstValue(50);
  e.base.style = kEvolvePercentage;
  EXPECT_EQ(e.base.GetText(), "50%");
}

TEST_F(EvolvementTest, VelocityPositionsNeverFallAndStopAtOne) {
  Velocity v;
  const std::vector<float> twoPoints = {0, 0, 1, 1};
  // Two points change nothing on a velocity without a curve, so the answer is false. The result
  // tells whether something changed: the same three points answer true once and false when
  // repeated, and two points answer true later because they drop that curve.
  EXPECT_FALSE(v.SetVelocityPoints(twoPoints));
  const std::vector<float> flatThenUp = {0, 1, 0.5f, 1, 1, 0};
  EXPECT_TRUE(v.SetVelocityPoints(flatThenUp));
  EXPECT_FALSE(v.SetVelocityPoints(flatThenUp));
  FloatStream* positions = v.GetVelocityPoints(20);
  ASSERT_NE(positions, nullptr);
  ASSERT_EQ(positions->count, 20);
  // The first half of the curve is flat at the bottom, so its positions would stand still. Each is
  // lifted 0.0001 above the one before to keep the sequence strictly rising.
  EXPECT_FLOAT_EQ((*positions)[1], (*positions)[0] + 0.0001f);
  for (int k = 1; k < 20; ++k) EXPECT_GT((*positions)[k], (*positions)[k - 1]);
  EXPECT_LE((*positions)[19], 1.0f);
  EXPECT_EQ(v.GetVelocityPoints(0), nullptr);
  EXPECT_TRUE(v.SetVelocityPoints(twoPoints));
  EXPECT_EQ(v.curvePoints, nullptr);
}

TEST_F(EvolvementTest, ColoursBlendAlongTheirDistribution) {
  ColorEvolvement c;
  c.constColor = {9, 9, 9, 9};
  EXPECT_EQ(c.GetEvolveValue(3, 10), (RGBA{9, 9, 9, 9}));
  const std::vector<RGBA> colours = {{0, 0, 0, 0}, {100, 200, 0, 255}, {100, 0, 0, 255}};
  EXPECT_TRUE(c.SetValue(colours, {}));
  EXPECT_FALSE(c.SetValue(colours, {}));
  EXPECT_EQ(c.GetEvolveValue(0, 5), (RGBA{0, 0, 0, 0}));
  EXPECT_EQ(c.GetEvolveValue(4, 5), (RGBA{100, 0, 0, 255}));
  // Three colours without a distribution are evenly spaced, so 0.25 is half way from the first to
  // the second. Alpha 255 / 2 = 127.5 is truncated to 127.
  EXPECT_EQ(c.GetEvolveValue(0.25f, 1.0f), (RGBA{50, 100, 0, 127}));
  FloatStream* sections = c.SetDistribution({0, 0}, {3, 4});
  ASSERT_NE(sections, nullptr);
  // The line from (0, 0) to (3, 4) is 5 long, and three colours divide it into two sections of
  // 2.5. The returned stream is the caller's to free.
  EXPECT_FLOAT_EQ((*sections)[0], 2.5f);
  MemFree(sections);
  ColorStream* ramp = c.SetSectionSpectrum(0, 4);
  ASSERT_NE(ramp, nullptr);
  // Entry 2 of 4 is at 2 / 4 of the section, so the ramp stops short of the section's end colour,
  // unlike GetEvolveValue, whose last step reaches it.
  EXPECT_EQ((*ramp)[2], (RGBA{50, 100, 0, 127}));
  MemFree(ramp);
  // Three colours have sections 0 and 1, so index 2 answers null.
  EXPECT_EQ(c.SetSectionSpectrum(2, 4), nullptr);
  EXPECT_EQ(c.SetConicalDistribution(1 << 30), nullptr);
}

TEST_F(EvolvementTest, TupleTypesViewTheRecordsFromTheirStyleMember) {
  auto* type = static_cast<EvolveType*>(KernelType(kKernelIntegerEvolve));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->StaticSize(), sizeof(IntegerEvolvement));
  IntegerEvolvement record;
  void* tuple = &record.base.style;
  // These three style bits still leave the record at its default; a changed maxValue does not.
  record.base.style = kEvolveForceMax | kEvolveForceMin | kEvolvePercentage;
  EXPECT_TRUE(type->IsDefaultValue(tuple, nullptr));
  record.maxValue = 99;
  EXPECT_FALSE(type->IsDefaultValue(tuple, nullptr));
  // Taking the value out clears the tuple part of the record, and no byte past it.
  TaggedValue out;
  // StaticSize counts from the start of the record, but the tuple pointer lies further in, at
  // style. Clearing StaticSize bytes from there would run over the end of the record and into the
  // guard.
  struct Guarded {
    IntegerEvolvement record;
    uint32_t guard = 0xA5A5A5A5;
  };
  auto* guarded = new Guarded;
  guarded->record.constValue = 7;
  type->GetInstanceValueAndClearValue(&guarded->record.base.style, out, nullptr);
  EXPECT_EQ(guarded->guard, 0xA5A5A5A5u);
  EXPECT_EQ(guarded->record.constValue, 0);
  delete guarded;
  out.Clearance();
  ObjTupleEleName* first = type->FirstElement();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Name(), "style");
}

TEST_F(EvolvementTest, StoringAValueDropsTheCachesAndRebuildsThemLater) {
  auto* type = static_cast<EvolveType*>(KernelType(kKernelFloatEvolve));
  FloatEvolvement source;
  const std::vector<float> rising = {0, 1, 1, 0};
  source.base.SetEvolvePoints(rising, kCurveStraightLines, 0, 10, 0);
  FloatEvolvement target;
  target.base.SetEvolvePoints(rising, kCurveStraightLines, 0, 1, 0);
  // The target must hold a cache before the store, or finding it null afterwards would prove
  // nothing.
  ASSERT_NE(target.base.values, nullptr);
  TaggedValue copy;
  type->GetInstanceValue(&source.base.style, copy, 1);
  ASSERT_TRUE(type->SetInstanceValue(&target.base.style, copy, nullptr));
  copy.Clearance();
  EXPECT_EQ(target.base.values, nullptr);
  ASSERT_NE(target.base.curvePoints, nullptr);
  // The stored value has its own copy of the curve, so clearing one record leaves the other's
  // points alone.
  EXPECT_NE(target.base.curvePoints, source.base.curvePoints);
  EXPECT_FLOAT_EQ(target.maxValue, 10.0f);
  // Asking for a value rebuilds the cache with the new range: half of 10 is 5, where the target's
  // former maximum of 1 would give 0.5.
  EXPECT_NEAR(target.base.GetEvolveValue(1, 3), 5.0, 1e-4);
  type->ClearInstanceValue(&target.base.style, nullptr, 1);
  EXPECT_EQ(target.base.values, nullptr);
  EXPECT_EQ(target.base.curvePoints, nullptr);
}

// A plain number stands for the whole evolution: the value at both ends,
// in the kind's own number type (an integer one truncates), and it replaces
// a curve and a style the record had.
TEST_F(EvolvementTest, APlainNumberIsTheValueAtBothEnds) {
  auto* integer = static_cast<EvolveType*>(KernelType(kKernelIntegerEvolve));
  auto* real = static_cast<EvolveType*>(KernelType(kKernelFloatEvolve));
  ASSERT_EQ(integer->NumberType(), KernelType(kKernelInt));
  ASSERT_EQ(real->NumberType(), KernelType(kKernelFloat));
  EXPECT_EQ(static_cast<EvolveType*>(Named("Evolve"))->NumberType(), nullptr) << "the base holds no number";

  IntegerEvolvement record;
  // The record starts with a curve, a maximum of 100 and a percentage style, so that the checks
  // below show the number replacing them.
  const std::vector<float> rising = {0, 1, 1, 0};
  record.base.SetEvolvePoints(rising, kCurveStraightLines, 0, 100, 0);
  record.base.style = kEvolvePercentage;
  Value two = ZeroValue();
  two.i = 2;
  TaggedValue number(KernelType(kKernelInt), two);
  TaggedValue tuple;
  // FromNumber only builds the tuple; SetInstanceValue stores it in the record, and the test still
  // has to release the tuple.
  ASSERT_TRUE(integer->FromNumber(number, tuple));
  ASSERT_TRUE(integer->SetInstanceValue(&record.base.style, tuple, nullptr));
  tuple.Clearance();
  EXPECT_EQ(record.constValue, 2);
  EXPECT_EQ(record.maxValue, 2);
  EXPECT_EQ(record.minValue, 2);
  EXPECT_EQ(record.base.style, 0u);
  EXPECT_EQ(record.base.curvePoints, nullptr);
  EXPECT_EQ(record.base.GetEvolveValue(0, 10), 2.0);
  EXPECT_EQ(record.base.GetEvolveValue(9, 10), 2.0);

  // Read by the compiler: signed numbers in the kind's own type.
  struct Case {
    EvolveType* type;
    const char* text;
    double want;
  };
  // The same number must arrive in the constant, maximum and minimum. For the integer kind "7.9"
  // becomes 7 in the three of them.
  for (const Case& c : {Case{integer, "-3", -3}, Case{real, "2.5", 2.5}, Case{integer, "7.9", 7}}) {
    SYCompiler compiler;
    ASSERT_EQ(compiler.PushLexica(c.text, 1, nullptr), 1);
    // The first symbol is read before the expression is parsed, while the pushed text is still the
    // current source.
    compiler.Lexer().GetSym();
    TaggedValue read;
    EXPECT_EQ(compiler.ConstantExpression(c.type, read), 0) << c.text;
    compiler.PopLexica();
    ASSERT_NE(read.value.p, nullptr) << c.text;
    // The tuple data begins at the record's style.
    auto* e = reinterpret_cast<Evolvement*>(static_cast<char*>(read.value.p) - c.type->HeadOffset());
    EXPECT_EQ(c.type->GetConstValue(e), c.want) << c.text;
    EXPECT_EQ(c.type->GetMaxValue(e), c.want) << c.text;
    EXPECT_EQ(c.type->GetMinValue(e), c.want) << c.text;
    read.Clearance();
  }
}

}  // namespace
