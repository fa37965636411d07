// Scale-unit scalars become logical lengths; the other codes stay.
#include "engine/platform/app_unit_scalar.h"

#include <gtest/gtest.h>

#include "engine/platform/platform_context.h"

namespace {

TEST(ResolveAppUnitScalarTest, OnlyTheScaleUnitBandIsResolved) {
  PlatformContext context;
  context.displayMetrics.unit = 0.25f;
  struct Case {
    float value;
    float expected;
    bool stillCoded;
  } cases[] = {
      {1.5f, 1.5f, false},        {-3, -3, false},        {99999, 99999, false},
      {100000, 100000, true},     {100005, 100005, true}, {109999, 109999, true},
      {110000, -2500, false},     {120000, 0, false},     {120008, 2, false},
      {199999, 19999.75f, false}, {200000, 200000, true}, {610000, 610000, true},
  };
  for (const Case& c : cases) {
    float v = c.value;
    EXPECT_EQ(ResolveAppUnitScalar(v), c.stillCoded) << c.value;
    EXPECT_FLOAT_EQ(v, c.expected) << c.value;
  }
}

}  // namespace
