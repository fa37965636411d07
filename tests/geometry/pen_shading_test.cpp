// Lit pen colours, translucent pen alphas, hatch lines and runs of streams.
#include "engine/geometry/pen_shading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/geometry/hatch_lines.h"
#include "engine/geometry/sub_stream.h"
#include "geometry_test_support.h"

namespace {


TEST(PenShading, ASegmentIsLitTowardsWhiteOrBlackByItsSide) {
  PenShadeStyle style;
  style.colour = RGBA{100, 100, 100, 200};
  style.lightStrength = 1000;
  struct Case {
    XY from, to;
    int strength;
    uint8_t channel;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, 1000, 100},  // across the light: unchanged
      {{0, 0}, {0, 1}, 1000, 255},  // facing it: white
      {{0, 1}, {0, 0}, 1000, 0},    // facing away: black
      {{0, 0}, {0, 1}, 500, 177},
      {{0, 1}, {0, 0}, 500, 50},
      {{0, 0}, {0, 1}, 0, 100},
  };
  for (const Case& c : cases) {
    // The strength is in thousandths of the way to white or black: 500 gives 100 + 155 / 2 =
    // 177.5, cut to 177, and 100 / 2 = 50 on the dark side. Alpha takes no part in the lighting
    // and stays 200.
    style.lightStrength = c.strength;
    const RGBA shade = ShadeSegment(style, c.from, c.to, nullptr);
    EXPECT_EQ(shade, (RGBA{c.channel, c.channel, c.channel, 200})) << c.to.x << "," << c.to.y << " " << c.strength;
  }
  style.lightStrength = 1000;
  // A given colour takes the place of the style's before it is lit, so the alpha that comes out is
  // its own 9.
  const RGBA given{0, 50, 250, 9};
  EXPECT_EQ(ShadeSegment(style, {0, 0}, {0, 1}, &given), (RGBA{255, 255, 255, 9}));
  EXPECT_EQ(ShadeSegment(style, {1, 0}, {0, 0}, nullptr).red, 100);
  style.lightAngle = std::numbers::pi / 2;  // the light turned a quarter
  // The direction lit to white turns with the angle, from +y to -x, so the segment that kept 100
  // just above now reaches 255.
  EXPECT_EQ(ShadeSegment(style, {1, 0}, {0, 0}, nullptr).red, 255);
  EXPECT_EQ(ShadeSegment(style, {0, 0}, {1, 0}, nullptr).red, 0);
}

TEST(PenShading, ASegmentsDrawnColourTakesTheAlphaAndGivesNoneWithoutLength) {
  PenShadeStyle style;
  style.colour = RGBA{100, 100, 100, 200};
  const RGBA given{10, 20, 30, 40};
  // A new style has no lighting, so the colour passes through and only its alpha of 200 gives way
  // to the 90.
  SegmentShade shade = ShadeSegmentColor(style, {0, 0}, {0, 1}, 90, nullptr);
  EXPECT_TRUE(shade.known);
  EXPECT_EQ(shade.colour, (RGBA{100, 100, 100, 90})) << "unlit, in the given alpha";
  EXPECT_EQ(ShadeSegmentColor(style, {0, 0}, {0, 1}, 90, &given).colour, given) << "a given colour keeps its alpha";
  EXPECT_EQ(ShadeSegmentColor(style, {2, 2}, {2, 2}, 90, nullptr).colour.alpha, 90) << "unlit: length is no matter";
  style.lightStrength = 1000;
  shade = ShadeSegmentColor(style, {0, 0}, {0, 1}, 300, nullptr);
  EXPECT_TRUE(shade.known);
  EXPECT_EQ(shade.colour, (RGBA{255, 255, 255, 255})) << "alpha held to 255";
  // Lighting needs a direction, which a segment from a point to itself lacks. The cleared known
  // flag tells this case apart from a real colour.
  shade = ShadeSegmentColor(style, {2, 2}, {2, 2}, 90, nullptr);
  EXPECT_FALSE(shade.known);
  EXPECT_EQ(shade.colour.alpha, 0);
  style.lightStrength = 5000;  // past white and black: held there
  // Five times full strength would give 100 + 5 * 155 = 875 here and 100 - 500 = -400 below,
  // neither of which fits a byte.
  EXPECT_EQ(ShadeSegment(style, {0, 0}, {0, 1}, nullptr).red, 255);
  EXPECT_EQ(ShadeSegment(style, {0, 1}, {0, 0}, nullptr).red, 0);
}

TEST(PenShading, TranslucentPensFollowACosineOrHalveWithWatermark) {
  struct Case {
    uint8_t alpha;
    bool watermark;
    int expected;
  };
  // The plain alphas fit 255 * (1 - cos(90 degrees * alpha / 255)): 128 gives 255 * (1 - 0.705),
  // cut to 75. A watermark leaves the curve aside and halves, rounding down, so 255 becomes 127.
  for (const Case& c : {Case{255, false, 255}, Case{0, false, 0}, Case{128, false, 75}, Case{255, true, 127},
                        Case{100, true, 50}}) {
    PenShadeStyle style;
    style.colour.alpha = c.alpha;
    style.watermark = c.watermark;
    EXPECT_EQ(PenAlphaGL(style), c.expected) << int(c.alpha) << " " << c.watermark;
  }
}

TEST(HatchLines, StraightFamiliesAreSpacedInTheRectanglesUnits) {
  // Line ends are fractions of the rectangle, while the spacing follows its real size: a height of
  // 0.2 holds three rows, the middle one at 0.5.
  const std::vector<HatchLine> rows = HatchLines(HatchKind::Horizontal, WH{1, 0.2f});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FLOAT_EQ(rows[1][0].y, 0.5f);
  EXPECT_EQ(rows[1][0].x, 0);
  EXPECT_EQ(rows[1][1].x, 1);
  EXPECT_EQ(HatchLines(HatchKind::Vertical, WH{0.2f, 1}).size(), 3u);
  EXPECT_EQ(HatchLines(HatchKind::Cross, WH{0.2f, 0.2f}).size(), 6u);
  // A rectangle without width gets no lines in either direction, although its height is 1.
  EXPECT_TRUE(HatchLines(HatchKind::Cross, WH{0, 1}).empty());
  // The number of lines grows with the size, so the cap bounds the work and memory for a huge
  // rectangle.
  EXPECT_EQ(HatchLines(HatchKind::Horizontal, WH{1, 1e9f}).size(), size_t(kMaxHatchLines));
}

TEST(HatchLines, DiagonalsRunAtFortyFiveDegreesInTheRectangleAndEndOnItsEdges) {
  const WH size{0.1f, 0.2f};
  const std::vector<HatchLine> down = HatchLines(HatchKind::DiagonalDown, size);
  const std::vector<HatchLine> up = HatchLines(HatchKind::DiagonalUp, size);
  ASSERT_EQ(down.size(), 5u);
  ASSERT_EQ(up.size(), 5u);
  EXPECT_EQ(HatchLines(HatchKind::DiagonalCross, size).size(), 10u);
  for (size_t k = 0; k < down.size(); ++k) {
    // Multiplying the fractions by the size gives real units, in which x + y = a runs at 45
    // degrees. In steps of 0.05 below 0.1 + 0.2 = 0.3 there are five such lines, from 0.05 to
    // 0.25.
    const float a = float(k + 1) * 0.05f;
    for (const XY& end : down[k]) {
      EXPECT_NEAR(end.x * size.w + end.y * size.h, a, 1e-5) << k;
      EXPECT_TRUE(end.x >= -1e-6 && end.x <= 1 + 1e-6 && end.y >= -1e-6 && end.y <= 1 + 1e-6) << k;
    }
    for (const XY& end : up[k]) {
      // This family mirrors the other top to bottom: with h - y for y, x + y = a turns into y - x
      // = h - a.
      EXPECT_NEAR(end.y * size.h - end.x * size.w, size.h - a, 1e-5) << k;
      EXPECT_TRUE(end.x >= -1e-6 && end.x <= 1 + 1e-6 && end.y >= -1e-6 && end.y <= 1 + 1e-6) << k;
    }
  }
}

TEST(SubStream, RunsByFractionsOfThePointCount) {
  const auto points = geometry_test_support::Stream({0, 0, 1, 1, 2, 2, 3, 3});
  // A range covering the whole stream hands back the same pointer, so no copy is made. Fractions
  // outside 0 to 1 are held to those limits, as -1 to 7 shows.
  EXPECT_EQ(SubStream(points.get(), 2, 0, 1).points, points.get());
  EXPECT_EQ(SubStream(points.get(), 2, -1, 7).points, points.get());
  EXPECT_EQ(SubStream(points.get(), 2, 0.5f, 0.5f).points, nullptr);
  EXPECT_EQ(SubStream(points.get(), 2, 0.8f, 0.2f).points, nullptr);
  // Of four points, 0.25 * 4 = 1 is the first taken and 0.75 * 4 = 3 the first left out, so the
  // run holds points 1 and 2.
  const SubStreamRun middle = SubStream(points.get(), 2, 0.25f, 0.75f);
  ASSERT_NE(middle.points, nullptr);
  ASSERT_EQ(PointCount(middle.points, 2), 2);
  EXPECT_EQ((*middle.points)[0], 1);
  EXPECT_EQ((*middle.points)[3], 2);
  EXPECT_EQ(SubStream(nullptr, 2, 0, 1).points, nullptr);
  // The two checks put the tolerance between 0.0009 and 0.0011.
  EXPECT_TRUE(NearlyEqual(1, 1.0009f));
  EXPECT_FALSE(NearlyEqual(1, 1.0011f));
}

}  // namespace
