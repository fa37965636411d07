// Outline drawing: which road a pen and fill take, and the pixels that the
// device's paths (Cairo and the canvas's own lines) and OpenGL cover.
#include "engine/platform/outline_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "tests/platform/draw/v3d_test_support.h"
#include "tests/platform/outline_fixture.h"

namespace {

// Both tests of roads and tests of pixels build their styles here. The default fill has alpha 0,
// which counts as no fill: a one-unit pen made without a fill gives kStroke, not kStrokeAndFill.
// Fields not set here keep the style's defaults, so a test sets caps, corners or light itself.
StrokeAndFillStyle Pen(int16_t lineStyle, float width, RGBA pen, RGBA fill = RGBA{0, 0, 0, 0}) {
  StrokeAndFillStyle style;
  style.lineStyle = lineStyle;
  style.penWidth = width;
  style.penColor = pen;
  style.fillColor = fill;
  return style;
}

// Alpha 255 matters in both colours, because an alpha of 100 in the pen or the fill takes a solid
// one-unit style off the plain path.
constexpr RGBA kOpaqueRedPen{255, 0, 0, 255};
constexpr RGBA kOpaqueBlueFill{0, 0, 255, 255};

TEST(OutlineRoadTest, PensAndFillsChooseTheirRoads) {
  StrokeAndFillStyle dashDot = Pen(kDashDotLine, 1, kOpaqueRedPen, kOpaqueBlueFill);
  EXPECT_EQ(ChooseOutlineRoad(dashDot, 1, false), OutlineRoad::kPath);
  // The style is the same in both calls; the second argument alone splits the single combined step
  // into a stroke followed by a fill.
  EXPECT_EQ(PlainPathSteps(dashDot, false), OutlinePathSteps::kStrokeAndFill);
  EXPECT_EQ(PlainPathSteps(dashDot, true), OutlinePathSteps::kStrokeThenFill);
  // Antialiasing alone moves this one-unit dashed pen from the path to the general case, where it
  // is still a thin pen.
  dashDot.penStyle = kPenAntialiasing;
  EXPECT_EQ(ChooseOutlineRoad(dashDot, 1, false), OutlineRoad::kGeneral);
  EXPECT_EQ(ChooseGeneralPen(dashDot, 1, 1, 1), OutlinePen::kThinGL);
  // Dashes wider than a pixel and custom lines are OpenGL's.
  EXPECT_EQ(ChooseOutlineRoad(Pen(kDotLine, 2, kOpaqueRedPen), 2, false), OutlineRoad::kGeneral);
  EXPECT_EQ(ChooseOutlineRoad(Pen(kCustomLine, 1, kOpaqueRedPen), 1, false), OutlineRoad::kGeneral);
  // Wide solid pens stay on the path unless they are translucent.
  EXPECT_EQ(ChooseOutlineRoad(Pen(kSolidLine, 6, kOpaqueRedPen), 6, false), OutlineRoad::kPath);
  EXPECT_EQ(ChooseOutlineRoad(Pen(kSolidLine, 6, RGBA{255, 0, 0, 128}), 6, false), OutlineRoad::kGeneral);

  struct Steps {
    StrokeAndFillStyle style;
    // An empty value means that the plain path has no steps for the style, so it must be drawn
    // some other way.
    std::optional<OutlinePathSteps> expected;
  };
  // A custom fill turns the order round: the fill comes first and the pen goes over it.
  StrokeAndFillStyle custom = Pen(kSolidLine, 1, kOpaqueRedPen, kOpaqueBlueFill);
  custom.fillStyle = kCustomFill;
  // A pen with alpha 0 or with width 0 drops out and leaves only the fill. A pen or fill of alpha
  // 100 is neither absent nor opaque, and either one is enough to give no steps.
  const Steps steps[] = {
      {custom, OutlinePathSteps::kFillThenStroke},
      {Pen(kSolidLine, 1, RGBA{0, 0, 0, 0}, kOpaqueBlueFill), OutlinePathSteps::kFill},
      {Pen(kSolidLine, 0, kOpaqueRedPen, kOpaqueBlueFill), OutlinePathSteps::kFill},
      {Pen(kSolidLine, 1, kOpaqueRedPen), OutlinePathSteps::kStroke},
      {Pen(kSolidLine, 1, RGBA{255, 0, 0, 100}, kOpaqueBlueFill), std::nullopt},
      {Pen(kSolidLine, 1, kOpaqueRedPen, RGBA{0, 0, 255, 100}), std::nullopt},
  };
  for (const Steps& s : steps) EXPECT_EQ(PlainPathSteps(s.style, false), s.expected);

  // Light needs an opaque fill to get the variable width road; lowering only the fill's alpha to
  // 100 sends the same lit pen to the general case.
  StrokeAndFillStyle lit = Pen(kSolidLine, 1, kOpaqueRedPen, kOpaqueBlueFill);
  lit.lightStrength = 500;
  EXPECT_EQ(ChooseOutlineRoad(lit, 1, false), OutlineRoad::kVariableWidthPen);
  lit.fillColor.alpha = 100;
  EXPECT_EQ(ChooseOutlineRoad(lit, 1, false), OutlineRoad::kGeneral);
}

TEST(OutlineRoadTest, WidePensOfTheGeneralCaseAreThickStrokes) {
  StrokeAndFillStyle style = Pen(kSolidLine, 6, kOpaqueRedPen);
  // For a plain solid pen the change from thin to thick lies between widths 4 and 6: 4 is still
  // kThinGL, 6 is kThickStroke.
  EXPECT_EQ(ChooseGeneralPen(style, 6, 1, 1), OutlinePen::kThickStroke);
  EXPECT_EQ(ChooseGeneralPen(style, 4, 1, 1), OutlinePen::kThinGL);
  // A stretch of 50 makes the pen up to half as wide again, 4 * 1.5 = 6, which is thick although
  // the nominal width of 4 is not.
  style.calligraphyStretch = 50;
  EXPECT_EQ(ChooseGeneralPen(style, 4, 1, 1), OutlinePen::kThickStroke);
  style.calligraphyStretch = 0;
  // A watermark pen is a thick stroke even at width 1, so here the style decides and not the
  // width.
  style.penStyle = kPenWatermark;
  EXPECT_EQ(ChooseGeneralPen(style, 1, 1, 1), OutlinePen::kThickStroke);
  // The device's transform widens the pen.
  style.penStyle = 0;
  EXPECT_EQ(ChooseGeneralPen(style, 4, 2, 1), OutlinePen::kThickStroke);
  // Dashes stay thin even at width 20, far above the width at which a solid pen turns thick.
  EXPECT_EQ(ChooseGeneralPen(Pen(kOnOffDashLine, 20, kOpaqueRedPen), 20, 1, 1), OutlinePen::kThinGL);
}

TEST(OutlineRoadTest, CalligraphicWidthPeaksAlongTheAngle) {
  StrokeAndFillStyle style = Pen(kSolidLine, 4, kOpaqueRedPen);
  // A stretch of 100 adds the whole width again along the pen's angle: 4 * (1 + 1) = 8. Across it
  // nothing is added, which leaves 4, and at 45 degrees half is added, 4 * 1.5 = 6. The opposite
  // direction gives the same width, and (1, 1) shows that the direction need not have length 1.
  style.calligraphyStretch = 100;
  EXPECT_NEAR(CalligraphicWidth(style, 4, 1, 0), 8, 1e-4);
  EXPECT_NEAR(CalligraphicWidth(style, 4, 0, 1), 4, 1e-4);
  EXPECT_NEAR(CalligraphicWidth(style, 4, -1, 0), 8, 1e-4);
  EXPECT_NEAR(CalligraphicWidth(style, 4, 1, 1), 6, 1e-3);
}

// One logical unit a pixel, on a device with a white bitmap.
using OutlineSidePointsTest = testing_support::OutlineTest;

// Points are stored flat as x, y, so element 1 is the y of the first left point. The pointer is
// dereferenced unchecked; assert that the sides exist before calling this.
float FirstLeftY(Outline* outline) { return (*outline->LeftSidePoints())[1]; }

TEST_F(OutlineSidePointsTest, SidesAreMadeOnceInTheOutlinesUnits) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}});
  line->EnsureSidePoints(4, 2, nullptr);
  ASSERT_NE(line->LeftSidePoints(), nullptr);
  EXPECT_FLOAT_EQ(FirstLeftY(line), -1) << "a 4-unit pen drawn twice as large is 1 unit to each side";
  // Width 40 at scale 1 would put the side at -20. The answer stays -1 because existing side
  // points are kept, whatever width and scale a later call passes.
  line->EnsureSidePoints(40, 1, nullptr);
  EXPECT_FLOAT_EQ(FirstLeftY(line), -1) << "kept while the points stay";
  // Clearing the internal points drops the sides as well; without this the next call would still
  // find the old ones and width 0 would go untested.
  line->ClearInternalPoints();
  line->EnsureSidePoints(0, 1, nullptr);
  ASSERT_NE(line->LeftSidePoints(), nullptr);
  EXPECT_FLOAT_EQ(FirstLeftY(line), -0.1f * GetScreenMetrics().pixelUnit[0]) << "a fifth of a pixel wide";
  line->ClearInternalPoints();
  line->EnsureSidePoints(4, -2, nullptr);
  ASSERT_NE(line->LeftSidePoints(), nullptr);
  EXPECT_FLOAT_EQ(FirstLeftY(line), -1) << "a mirrored drawing keeps the width";
  auto* other = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}});
  // The width is divided by the scale, so a scale of 0 or NaN has no usable result and no sides
  // are made. A fresh outline is used because kept sides would hide this.
  other->EnsureSidePoints(4, 0, nullptr);
  EXPECT_EQ(other->LeftSidePoints(), nullptr);
  other->EnsureSidePoints(4, std::nanf(""), nullptr);
  EXPECT_EQ(other->LeftSidePoints(), nullptr);
}

// Draws real outlines into a bitmap of 100 by 100 pixels and reads the pixels back. The context
// made current in SetUp is a member of the fixture, and the drawing calls reach the bitmap through
// it.
class OutlineDrawingTest : public testing_support::OutlineTest {
 protected:
  static constexpr int kSide = 100;
  static constexpr os::Color32 kWhite = os::Color32::FromRGB(255, 255, 255);

  void SetUp() override {
    gc.logicalPitchX = 1;
    gc.logicalPitchY = 1;
    gc.device = &device;
    SetCurrentDrawGC(&gc);
    // The pixel checks count on a new bitmap being white, since Covered compares with white and
    // nothing here clears the bitmap first.
    device.CreateDeviceBitmap(kSide, kSide);
  }
  // The current context is global and would otherwise point at a destroyed member, for the base
  // class frees the outlines only after gc and device are gone.
  void TearDown() override { SetCurrentDrawGC(nullptr); }

  void WithOpenGL() {
    if (!device.Enable3DDevice(kSide, kSide, nullptr)) GTEST_SKIP() << "no OpenGL here";
  }

  os::Color32 At(int x, int y) { return device.DeviceBitmap()->GetPixel(x, y); }
  // Anything not exactly white counts, so a faintly tinted pixel at an antialiased edge is covered
  // too.
  bool Covered(int x, int y) { return !(At(x, y) == kWhite); }

  // Every pixel farther than `reach` + 1 from the polyline stays white;
  // with `solid` every one nearer than `reach` - 1 to a segment, and more
  // than a pixel inside its ends, is covered.
  void ExpectBand(std::vector<XY> line, float reach, bool solid) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        float nearest = 1e9f;
        bool inside = false;
        for (size_t i = 1; i < line.size(); ++i) {
          const XY a = line[i - 1], b = line[i];
          // The two divisions below need a length above zero, so neighbouring points of the
          // polyline must differ.
          const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
          // t is the distance along the segment, across the distance from its line, and beyond how
          // far the pixel lies past an end. For the segment (10, 20) to (60, 20) and the pixel
          // (64, 23), t is 54, beyond 4 and across 3, so the distance is 5; with a reach of 3 that
          // pixel must be white.
          const float t = ((float(x) - a.x) * dx + (float(y) - a.y) * dy) / length;
          const float across = std::fabs((float(x) - a.x) * dy - (float(y) - a.y) * dx) / length;
          const float beyond = t < 0 ? -t : t > length ? t - length : 0;
          nearest = std::min(nearest, std::hypot(across, beyond));
          inside = inside || (t >= 1 && t <= length - 1 && across < reach - 1);
        }
        // Pixels between the two limits are not checked, which leaves room for the different edge
        // rounding of Cairo and OpenGL. With a reach of 3, distances above 4 must be white and
        // those under 2 covered.
        if (nearest > reach + 1) {
          EXPECT_FALSE(Covered(x, y)) << x << "," << y;
        } else if (solid && inside) {
          EXPECT_TRUE(Covered(x, y)) << x << "," << y;
        }
      }
    }
  }

  // Runs of covered pixels along row y from x0 to x1.
  std::vector<int> Runs(int y, int x0, int x1, bool covered) {
    std::vector<int> runs;
    int run = 0;
    for (int x = x0; x <= x1; ++x) {
      if (Covered(x, y) == covered) {
        ++run;
      } else if (run) {
        // A run is recorded when a pixel of the other kind ends it, so one that is still open at
        // x1 is left out of the result.
        runs.push_back(run);
        run = 0;
      }
    }
    return runs;
  }

  DeviceDrawGC gc;
  WinDrawDevice device;
};

TEST_F(OutlineDrawingTest, DashedOutlineWithFillThroughThePath) {
  auto* square = Make<OutlineCurveLine>({{10, 10, 0}, {60, 10, 0}, {60, 50, 0}, {10, 50, 0}, {10, 10, 0}});
  const StrokeAndFillStyle style = Pen(kDashDotLine, 1, kOpaqueRedPen, kOpaqueBlueFill);
  square->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0, 1);
  EXPECT_EQ(At(35, 30), os::Color32::FromRGB(0, 0, 255));
  // The top edge alternates between the pen and the fill or background.
  int red = 0;
  // The 46 samples keep two pixels away from the corners at 10 and 60. More than 15 must be red,
  // so the dashes are there, and fewer than 46, so there are gaps.
  for (int x = 12; x < 58; ++x) red += At(x, 10) == os::Color32::FromRGB(255, 0, 0);
  EXPECT_GT(red, 46 / 3);
  EXPECT_LT(red, 46);
  // Rows 8 and 52 lie two pixels outside the edges at 10 and 50, which a one-pixel pen must not
  // reach.
  for (int x = 0; x < kSide; ++x) {
    EXPECT_FALSE(Covered(x, 8)) << x;
    EXPECT_FALSE(Covered(x, 52)) << x;
  }
}

TEST_F(OutlineDrawingTest, EmptyRangeDrawsNothing) {
  auto* line = Make<OutlineCurveLine>({{10, 20, 0}, {60, 20, 0}});
  const StrokeAndFillStyle style = Pen(kSolidLine, 6, kOpaqueRedPen);
  // The last two arguments are the start and end of the part to draw, as fractions of the outline;
  // equal ones leave nothing. The next call keeps the full range but has a horizontal scale of 0.
  line->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0.5f, 0.5f);
  line->DrawSelf(0, 0, &style, WH{0, 1}, 0, 0, 1);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) ASSERT_FALSE(Covered(x, y)) << x << "," << y;
}

TEST_F(OutlineDrawingTest, ThickStrokeThroughCairo) {
  auto* line = Make<OutlineCurveLine>({{10, 20, 0}, {60, 20, 0}});
  StrokeAndFillStyle style = Pen(kSolidLine, 6, kOpaqueRedPen);
  // Flat caps end the ink at the end points, so that it doesn't run on past x = 10 and x = 60.
  style.lineCaps = kFlatCap;
  line->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0, 1);
  ExpectBand({{10, 20}, {60, 20}}, 3, true);
}

TEST_F(OutlineDrawingTest, ThickStrokeThroughOpenGL) {
  WithOpenGL();
  auto* line = Make<OutlineCurveLine>({{10, 20, 0}, {60, 20, 0}, {60, 70, 0}});
  // Alpha 254 looks almost opaque, yet it makes the pen translucent, which takes a wide solid pen
  // off the path and into the general case.
  StrokeAndFillStyle style = Pen(kSolidLine, 8, RGBA{255, 0, 0, 254});
  style.lineCaps = kFlatCap;
  // The half width is 4. (62, 18) is 2.8 from the corner (60, 20) and inside the arc; (64, 16),
  // where a miter would end, is 5.7 away and outside it.
  style.cornerStyle = kRoundCorner;
  line->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0, 1);
  // Side points on the outline show that the thick stroke was built from them, and not by the
  // device's path.
  ASSERT_TRUE(line->LeftSidePoints() && line->RightSidePoints());
  ExpectBand({{10, 20}, {60, 20}, {60, 70}}, 4, true);
  // The round join reaches the outer corner's arc, not its miter point.
  EXPECT_TRUE(Covered(62, 18));
  EXPECT_FALSE(Covered(64, 16));
}

TEST_F(OutlineDrawingTest, DashedThinPenThroughOpenGL) {
  WithOpenGL();
  auto* line = Make<OutlineCurveLine>({{10, 20, 0}, {90, 20, 0}});
  // 8 pixels on, 8 off.
  const StrokeAndFillStyle style = Pen(kOnOffDashLine, 3, kOpaqueRedPen);
  line->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0, 1);
  // The check is not solid because the gaps between dashes lie inside the band.
  ExpectBand({{10, 20}, {90, 20}}, 1.5f, false);
  const std::vector<int> on = Runs(20, 10, 89, true);
  const std::vector<int> off = Runs(20, 10, 89, false);
  // The 80 pixels from 10 to 89 hold five periods of 16. The last gap, 82 to 89, is still open at
  // the end of the row and isn't recorded, which leaves four gaps.
  ASSERT_GE(on.size(), 4u);
  ASSERT_GE(off.size(), 4u);
  // The last run is skipped, as the end of the line may cut it short.
  for (size_t i = 0; i + 1 < on.size(); ++i) EXPECT_NEAR(on[i], 8, 1) << i;
  for (size_t i = 0; i + 1 < off.size(); ++i) EXPECT_NEAR(off[i], 8, 1) << i;
}

TEST_F(OutlineDrawingTest, TranslucentFillBlendsOverThePicture) {
  auto* square = Make<OutlineCurveLine>({{10, 10, 0}, {60, 10, 0}, {60, 50, 0}, {10, 50, 0}, {10, 10, 0}});
  const StrokeAndFillStyle style = Pen(kSolidLine, 0, RGBA{0, 0, 0, 0}, RGBA{0, 0, 255, 128});
  square->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0, 1);
  const os::Color32 inside = At(35, 30);
  // Half-transparent blue over white keeps 255 * (1 - 128 / 255) = 127 of the red, while blue is
  // 255 in both colours and stays so.
  EXPECT_NEAR(inside.r, 127, 1);
  EXPECT_EQ(inside.b, 255);
  EXPECT_FALSE(Covered(70, 30));
}

TEST_F(OutlineDrawingTest, TranslucentHatchBlendsItsLinesOnly) {
  gc.logicalPitchX = gc.logicalPitchY = 100;  // hatch lines 5 pixels apart
  // At 100 pixels a unit, 0.1 to 0.6 become the pixels 10 to 60, and 0.1 to 0.5 the rows 10 to 50.
  auto* square = Make<OutlineCurveLine>({{0.1f, 0.1f, 0}, {0.6f, 0.1f, 0}, {0.6f, 0.5f, 0}, {0.1f, 0.5f, 0}});
  StrokeAndFillStyle style = Pen(kSolidLine, 0, RGBA{0, 0, 0, 0}, RGBA{0, 0, 255, 128});
  style.fillStyle = kHorizontalFill;
  square->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0, 1);
  int lines = 0;
  // These 36 rows lie inside the square; with a line every 5 rows they hold 7 or 8 lines,
  // depending on where the first one falls. The row after each line must be white, so a line is
  // one pixel thick.
  for (int y = 12; y < 48; ++y) {
    lines += Covered(30, y);
    if (Covered(30, y)) {
      EXPECT_FALSE(Covered(30, y + 1)) << y;
    }
  }
  EXPECT_GE(lines, 7);
  EXPECT_LE(lines, 8);
  EXPECT_FALSE(Covered(70, 30));
}

TEST_F(OutlineDrawingTest, XorRegionGroupFillsAFrame) {
  auto* group = new OutlineGroup(nullptr, holder);
  group->style |= kOutlineXorRegion;
  Make<OutlineCurveLine>({{10, 10, 0}, {80, 10, 0}, {80, 80, 0}, {10, 80, 0}, {10, 10, 0}}, group);
  Make<OutlineCurveLine>({{30, 30, 0}, {60, 30, 0}, {60, 60, 0}, {30, 60, 0}, {30, 30, 0}}, group);
  // The group is initialized last, once both squares are its children.
  group->Initialize();
  const StrokeAndFillStyle style = Pen(kSolidLine, 1, kOpaqueRedPen, kOpaqueBlueFill);
  group->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0, 1);
  // (20, 20) lies in the outer square only and is filled; (45, 45) lies in both, so the two cancel
  // and it stays white.
  EXPECT_EQ(At(20, 20), os::Color32::FromRGB(0, 0, 255));
  EXPECT_FALSE(Covered(45, 45));
  // The children's pens are drawn after the fill.
  EXPECT_EQ(At(45, 30), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(At(45, 10), os::Color32::FromRGB(255, 0, 0));
}

TEST_F(OutlineDrawingTest, DragFeedbackDrawsOnePixelLinesWithoutFill) {
  auto* square = Make<OutlineCurveLine>({{10, 10, 0}, {60, 10, 0}, {60, 50, 0}, {10, 50, 0}, {10, 10, 0}});
  const StrokeAndFillStyle style = Pen(kSolidLine, 6, kOpaqueRedPen, kOpaqueBlueFill);
  // Exclusive-or with the feedback colour (white) turns white black; a
  // second pass gives the picture back.
  square->DrawSelf(0, 0, &style, WH{1, 1}, kOutlineXorFeedback, 0, 1);
  EXPECT_EQ(At(30, 10), os::Color32::FromRGB(0, 0, 0));
  // The pen is 6 wide, but the row next to the line stays white, so feedback ignores the pen's
  // width.
  EXPECT_FALSE(Covered(30, 11));
  EXPECT_FALSE(Covered(35, 30));
  square->DrawSelf(0, 0, &style, WH{1, 1}, kOutlineXorFeedback, 0, 1);
  // The picture is white again here, so the copy feedback that follows starts without traces of
  // the first two passes.
  EXPECT_FALSE(Covered(30, 10));
  // Copy feedback takes the pen colour, still without the fill.
  square->DrawSelf(0, 0, &style, WH{1, 1}, kOutlineCopyFeedback, 0, 1);
  EXPECT_EQ(At(30, 10), os::Color32::FromRGB(255, 0, 0));
  EXPECT_FALSE(Covered(35, 30));
}

TEST_F(OutlineDrawingTest, LitPenShadesEachSegment) {
  auto* square = Make<OutlineCurveLine>({{10, 10, 0}, {60, 10, 0}, {60, 50, 0}, {10, 50, 0}, {10, 10, 0}});
  // Mid grey leaves room both ways: strength 1000 drives 128 up to white on one edge and down to 0
  // on the other.
  StrokeAndFillStyle style = Pen(kSolidLine, 1, RGBA{128, 128, 128, 255}, kOpaqueBlueFill);
  style.lightStrength = 1000;
  square->DrawSelf(0, 0, &style, WH{1, 1}, 0, 0, 1);
  // Light at the angle 0: the right edge (running down) turns white, the
  // left one (running up) black, the top and bottom ones keep the colour.
  EXPECT_GE(At(60, 30).r, 254);
  EXPECT_EQ(At(10, 30), os::Color32::FromRGB(0, 0, 0));
  // The top edge runs across the light and gets neither lighter nor darker.
  EXPECT_EQ(At(30, 10), os::Color32::FromRGB(128, 128, 128));
  EXPECT_EQ(At(35, 30), os::Color32::FromRGB(0, 0, 255));
}

}  // namespace
