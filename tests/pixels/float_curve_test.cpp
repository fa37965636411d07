// The table of an evolving float's curve.
#include "engine/pixels/float_curve.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SampleFloatCurveTable, FewPointsGiveConstantTables) {
  std::vector<float> values(4, 9.0f);
  SampleFloatCurve(nullptr, 4, values.data());
  EXPECT_EQ(values, std::vector<float>(4, 0.0f));
  const float one[] = {2, 0.5f, 0.25f};
  SampleFloatCurve(one, 4, values.data());
  EXPECT_EQ(values, std::vector<float>(4, 0.25f));
}

TEST(SampleFloatCurveTable, PassesThroughThePointsAndStaysInRange) {
  // A rising diagonal: the table is the identity.
  const float line[] = {6, 0, 0, 0.5f, 0.5f, 1, 1};
  std::vector<float> values(5);
  SampleFloatCurve(line, 5, values.data());
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(values[size_t(i)], i * 0.25f, 1e-4f) << i;
  // A peak above 1 is limited; the points themselves are met.
  const float peak[] = {6, 0, 0, 0.5f, 1, 1, 0};
  std::vector<float> table(3);
  SampleFloatCurve(peak, 3, table.data());
  EXPECT_FLOAT_EQ(table[0], 0.0f);
  EXPECT_FLOAT_EQ(table[1], 1.0f);
  EXPECT_FLOAT_EQ(table[2], 0.0f);
  // A count of 1 takes the value at 0.
  float first = -1;
  SampleFloatCurve(peak, 1, &first);
  EXPECT_FLOAT_EQ(first, 0.0f);
}

}  // namespace
