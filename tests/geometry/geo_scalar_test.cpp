/*
 * Checks how one float can hold either a plain length or a code for an alignment, a share of a
 * reference, a number of pixels or a screen size. Each function resolves these bands in its own
 * way, and values outside them must pass through unchanged. The expected numbers rest on the
 * fixture's metrics of 1024 by 768 pixels at 96 per inch; tests replace parts of them through
 * Modify and read the effect. Work area, snapping and line thickness are covered as well.
 */
#include "engine/geometry/geo_scalar.h"

#include <gtest/gtest.h>

#include "headless_screen.h"

namespace {

constexpr float kPixel = 1.0f / 96;

class GeoScalarTest : public HeadlessScreen {};

struct ModifyXCase {
  float s;
  float own;
  float reference;
  unsigned char relative;
  float expected;
};

TEST_F(GeoScalarTest, ModifyXResolvesEveryBand) {
  // Alignments use own size 4 and reference 10: right is 10 - 4 = 6, centre is (10 - 4) / 2 = 3,
  // and at left is -4. The relative flag multiplies plain values, 0.5 * 8 = 4, and even the unset
  // value. The code 605000 is half the reference, flag or not.
  const ModifyXCase cases[] = {
      {kGeoRight, 4, 10, 0, 6},       {kGeoAtLeft, 4, 10, 0, -4},   {kGeoCenter, 4, 10, 0, 3},
      {kGeoLeft, 4, 10, 0, 0},        {kGeoTop, 4, 10, 0, 0},       {kGeoAtTop, 4, 10, 0, -4},
      {kGeoAtRight, 4, 10, 0, 10},    {kGeoBottom, 4, 10, 0, 6},    {kGeoAtBottom, 4, 10, 0, 10},
      {0.5f, 4, 8, 1, 4},             {0.5f, 4, 8, 0, 0.5f},        {-2, 4, 8, 0, -2},
      {kGeoUnset, 4, 10, 0, kGeoUnset}, {kGeoUnset, 4, 2, 1, 200000}, {120010, 4, 10, 0, 10 * kPixel},
      {605000, 4, 10, 0, 5},          {100015, 4, 10, 0, 100015},   {kGeoScreenWidth, 4, 10, 0, 1024 * kPixel},
      {kGeoScreenHeight, 4, 10, 0, 768 * kPixel},
  };
  for (const ModifyXCase& c : cases) {
    // Both functions accept the codes of either axis, so one table serves both.
    EXPECT_NEAR(ModifyX(c.s, c.own, c.reference, c.relative), c.expected, 1e-5) << "s = " << c.s;
    EXPECT_NEAR(ModifyY(c.s, c.own, c.reference, c.relative), c.expected, 1e-5) << "s = " << c.s;
  }
}

TEST_F(GeoScalarTest, UnsetAndRelativeValuesDependOnTheFunction) {
  // Here unset becomes 0, while the width functions hand it back, so a caller of those has to test
  // for it.
  EXPECT_EQ(ModifiedGeoScalar(kGeoUnset, 7), 0);
  EXPECT_EQ(ModifyGW(kGeoUnset), kGeoUnset);
  EXPECT_EQ(ModifyW(kGeoUnset), kGeoUnset);

  // ModifyW gives the bare share, ModifyGW the share of the display. Shares are counted from
  // 600000 with 10000 for the whole: 605000 is 0.5 and 595000 is -0.5.
  EXPECT_FLOAT_EQ(ModifyW(605000), 0.5f);
  EXPECT_FLOAT_EQ(ModifyH(kGeoRelativeFull), 1.0f);
  EXPECT_FLOAT_EQ(ModifyGW(605000), DisplayWidth() / 2);
  EXPECT_FLOAT_EQ(ModifyGH(605000), DisplayHeight() / 2);
  EXPECT_FLOAT_EQ(ModifiedGeoScalar(605000, 8), 4);
  EXPECT_FLOAT_EQ(ModifiedGeoScalar(595000, 8), -4);
  EXPECT_FLOAT_EQ(ModifyGX(kGeoCenter, 2), (DisplayWidth() - 2) / 2);
  EXPECT_FLOAT_EQ(ModifyGY(kGeoBottom, 2), DisplayHeight() - 2);
}

TEST_F(GeoScalarTest, PixelBandAndMeaninglessCodes) {
  const float tenPixels = 10 * kPixel;
  EXPECT_FLOAT_EQ(ModifiedGeoScalar(120010, 3), tenPixels);
  EXPECT_FLOAT_EQ(ModifyGW(120010), tenPixels);
  EXPECT_FLOAT_EQ(ModifyW(120010), tenPixels);
  // Pixels are counted from 120000, so 110000 means -10000 pixels and is still in the band; 109999
  // below is not and comes back unchanged.
  EXPECT_FLOAT_EQ(ModifyW(110000), -10000 * kPixel);
  EXPECT_EQ(GetGeoXY(XY{120010, kGeoCenter}, WH{10, 10}, WH{2, 2}).x, 120010);

  for (float code : {100015.0f, 100010.0f, 109999.0f}) {
    EXPECT_EQ(ModifiedGeoScalar(code, 5), code);
    EXPECT_EQ(ModifyX(code, 1, 5, 1), code);
    EXPECT_EQ(ModifyGW(code), code);
    EXPECT_EQ(ModifyW(code), code);
    EXPECT_EQ(GetGeoXY(XY{code, code}, WH{5, 5}, WH{1, 1}), (XY{code, code}));
  }
}

TEST_F(GeoScalarTest, GetGeoXYUsesEachAxisOwnCodes) {
  const WH parent{10, 20};
  const WH own{2, 4};
  EXPECT_EQ(GetGeoXY(XY{kGeoUnset, kGeoUnset}, parent, own), (XY{kGeoUnset, kGeoUnset}));
  EXPECT_EQ(GetGeoXY(XY{3, 5}, parent, own), (XY{3, 5}));
  // "Top" is not an x code: x stays, y is centred.
  EXPECT_EQ(GetGeoXY(XY{kGeoTop, kGeoCenter}, parent, own), (XY{kGeoTop, 8}));
  // x is 10 - 2 = 8 and y is 20 - 4 = 16, each from its own side of the parent.
  EXPECT_EQ(GetGeoXY(XY{kGeoRight, kGeoBottom}, parent, own), (XY{8, 16}));
  EXPECT_EQ(GetGeoXY(XY{kGeoAtLeft, kGeoAtTop}, parent, own), (XY{-2, -4}));
  EXPECT_EQ(GetGeoXY(XY{kGeoAtRight, kGeoAtBottom}, parent, own), (XY{10, 20}));
  EXPECT_EQ(GetGeoXY(XY{kGeoLeft, 605000}, parent, own), (XY{0, 10}));
  // The screen codes work on either axis, so x can take the height and y the width.
  XY screen = GetGeoXY(XY{kGeoScreenHeight, kGeoScreenWidth}, parent, own);
  EXPECT_FLOAT_EQ(screen.x, DisplayHeight());
  EXPECT_FLOAT_EQ(screen.y, DisplayWidth());
}

TEST_F(GeoScalarTest, DisplaySizeFollowsTheScreenScale) {
  EXPECT_FLOAT_EQ(DisplayWidth(), 1024.0f / 96);
  EXPECT_FLOAT_EQ(DisplayHeight(), 8.0f);
  Modify([](ScreenMetrics& m) {
    m.scaleX = 2;
    m.scaleY = 4;
  });
  // The scale divides the size: the height goes from 8 to 8 / 4 = 2.
  EXPECT_FLOAT_EQ(DisplayWidth(), 1024.0f / 96 / 2);
  EXPECT_FLOAT_EQ(DisplayHeight(), 2.0f);
}

TEST_F(GeoScalarTest, WorkAreaLeavesOutOnlyAnAlwaysOnTopBar) {
  EXPECT_EQ(WorkAreaWidth(1), 1024);
  EXPECT_EQ(WorkAreaHeight(1), 768);

  // The bar takes its own extent off the axis it is docked on: 768 - 40 = 728 here, and 1024 - 50
  // = 974 for the left one. Argument 1 asks for pixels, 0 for inches.
  Modify([](ScreenMetrics& m) { m.taskBar = TaskBar{true, TaskBar::kAlwaysOnTop, TaskBarEdge::Bottom, {0, 728, 1024, 768}}; });
  EXPECT_EQ(WorkAreaHeight(1), 728);
  EXPECT_EQ(WorkAreaWidth(1), 1024);
  EXPECT_FLOAT_EQ(WorkAreaHeight(0), 728.0f / 96);

  Modify([](ScreenMetrics& m) { m.taskBar = TaskBar{true, TaskBar::kAlwaysOnTop, TaskBarEdge::Left, {0, 0, 50, 768}}; });
  EXPECT_EQ(WorkAreaWidth(1), 974);
  Modify([](ScreenMetrics& m) { m.taskBar = TaskBar{true, TaskBar::kAlwaysOnTop, TaskBarEdge::Right, {1000, 0, 1024, 768}}; });
  EXPECT_EQ(WorkAreaWidth(1), 1000);
  Modify([](ScreenMetrics& m) { m.taskBar = TaskBar{true, TaskBar::kAlwaysOnTop, TaskBarEdge::Top, {0, 0, 1024, 30}}; });
  EXPECT_EQ(WorkAreaHeight(1), 738);

  // Auto-hidden, or a failed position query: the full screen.
  Modify([](ScreenMetrics& m) {
    m.taskBar = TaskBar{true, TaskBar::kAlwaysOnTop | TaskBar::kAutoHide, TaskBarEdge::Top, {0, 0, 1024, 30}};
  });
  EXPECT_EQ(WorkAreaHeight(1), 768);
  Modify([](ScreenMetrics& m) { m.taskBar = TaskBar{false, TaskBar::kAlwaysOnTop, TaskBarEdge::Top, {0, 0, 1024, 30}}; });
  EXPECT_EQ(WorkAreaHeight(1), 768);
}

TEST_F(GeoScalarTest, PixelConversionsAndSnapping) {
  EXPECT_FLOAT_EQ(GEO_SCALAR_X(96), 1.0f);
  EXPECT_FLOAT_EQ(GEO_SCALAR_Y(48), 0.5f);
  Modify([](ScreenMetrics& m) { m.scaleX = 2; });
  EXPECT_FLOAT_EQ(GEO_SCALAR_X(96), 0.5f);
  // Drops the scale of 2 set above, since kPixel holds only for unscaled metrics.
  SetScreenMetrics(Headless());

  // Snapping cuts towards zero: -1.5 pixels becomes -1, not -2, and 7.5 on a grid of 2 becomes 6.
  float v = -1.5f * kPixel;
  SNAPX(v, 1);
  EXPECT_FLOAT_EQ(v, -kPixel);
  v = 1.99f * kPixel;
  SNAPY(v, 1);
  EXPECT_FLOAT_EQ(v, kPixel);
  v = 7.5f * kPixel;
  SNAPX(v, 2);
  EXPECT_FLOAT_EQ(v, 6 * kPixel);
  v = 0.3f;
  SNAPX(v, 0);  // no grid: unchanged
  EXPECT_FLOAT_EQ(v, 0.3f);
}

// Kept outside the test because the metrics take a plain function, which can reach the matrix only
// at this scope.
Matrix3 testTransform;
const Matrix3* CurrentTestTransform() { return &testTransform; }

TEST_F(GeoScalarTest, ActualThicknessFollowsTheSmallerAxisScale) {
  EXPECT_EQ(ActualThickness(1), 96);
  EXPECT_EQ(ActualThickness(0.5f / 96), 1);  // half a pixel rounds up
  EXPECT_EQ(ActualThickness(-0.5f / 96), -1);

  const Matrix3 scaled{{2, 0, 0}, {0, 0.5f, 0}, {0, 0, 1}};
  std::copy(&scaled[0][0], &scaled[0][0] + 9, &testTransform[0][0]);
  Modify([](ScreenMetrics& m) { m.currentTransform = CurrentTestTransform; });
  // The axis scales are 2 and 0.5, and the smaller one counts: 96 * 0.5 = 48. With -4 below, the
  // smaller magnitude is 2, which gives 192.
  EXPECT_EQ(ActualThickness(1), 48);
  testTransform[1][1] = -4;  // magnitudes count
  EXPECT_EQ(ActualThickness(1), 192);
}

TEST_F(GeoScalarTest, MetricsFromAnUnusableResolutionFallBackTo96) {
  // Resolutions of zero or less would make each conversion divide by zero or change sign, so both
  // axes fall back to 96.
  ScreenMetrics m = ScreenMetrics::FromDisplay(800, 600, 0, -5);
  EXPECT_EQ(m.pixelsPerInchX, 96);
  EXPECT_EQ(m.pixelsPerInchY, 96);
  EXPECT_FLOAT_EQ(m.pixelUnit[11], 12.0f / 96);
  // A length too large for an int is held at the maximum, since converting such a float directly
  // is undefined.
  EXPECT_EQ(m.PixelX(1e30f), INT32_MAX);
}

}  // namespace
