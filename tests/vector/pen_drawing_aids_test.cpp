// Hatches, lit segments and quadrilaterals drawn through OpenGL on an
// off-screen device, and the contour points of outlines.
#include "engine/vector/pen_drawing_aids.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/vector/contour_points.h"
#include "tests/platform/draw/v3d_test_support.h"
#include "tests/platform/outline_fixture.h"

namespace {

// Draws hatches and quads into the fixture's small off-screen picture and reads the pixels back;
// colours of lit segments are checked from the returned value. DrawnRows reduces a picture to the
// set of rows with a pixel that is not white, so that line spacing can be measured. Rows count
// from the bottom, while the quad's corners are given with y down. The contour test at the end
// needs no drawing and compares points.
class PenDrawingAidsTest : public V3dFixture {
 protected:
  // The rows (from the bottom) and columns holding drawn pixels.
  std::set<int> DrawnRows() {
    std::set<int> rows;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (!(At(x, y) == kWhite)) rows.insert(y);
    return rows;
  }
};

TEST_F(PenDrawingAidsTest, HorizontalHatchesAreAFifthOfAnInchApartAndTransparentOnesAreNotDrawn) {
  // A rectangle of 32 pixels at 96 per inch: a line every 4.8 pixels.
  const float side = kSide / 96.0f;
  // The transparent hatch goes first, while the picture is still blank, so a single stray pixel
  // would show.
  HatchHorizontal(XY{0, 0.001f}, WH{side, side}, RGBA{0, 0, 0, 0});
  EXPECT_EQ(CountNot(kWhite), 0);
  HatchHorizontal(XY{0, 0.001f}, WH{side, side}, RGBA{200, 0, 0, 255});
  const std::set<int> rows = DrawnRows();
  // 32 / 4.8 is about 6.7, which leaves room for six whole spacings.
  ASSERT_EQ(rows.size(), 6u);
  int previous = -10;
  for (const int row : rows) {
    // The first row has no neighbour, and its comparison of row + 10 with row + 10 holds for any
    // row. Later rows must be 4 to 6 apart, since 4.8 does not fall on whole pixels.
    EXPECT_NEAR(row - previous, previous < 0 ? row + 10 : 5, 1) << row;
    previous = row;
  }
  EXPECT_TRUE(At(3, *rows.begin()) == os::Color32::FromRGB(200, 0, 0));
}

TEST_F(PenDrawingAidsTest, ALitSegmentSetsTheOpenGLColourAndAQuadIsFilledWithYDown) {
  PenShadeStyle style;
  style.colour = RGBA{100, 100, 100, 255};
  style.lightStrength = 1000;
  // The strong light takes each channel from 100 up to the limit of 255, where it stops and does
  // not wrap round.
  EXPECT_EQ(ShadeSegmentColorGL(style, XYZ{0, 0, 0}, XYZ{0, 1, 0}, 255, nullptr), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(ShadeSegmentColorGL(style, XYZ{0, 1, 0}, XYZ{0, 1, 0}, 255, nullptr).alpha, 0) << "no length";
  const RGBA own{10, 20, 30, 40};
  style.lightStrength = 0;
  // With no light the segment's own colour comes back whole, with its alpha of 40 and not the 255
  // passed in.
  EXPECT_EQ(ShadeSegmentColorGL(style, XYZ{0, 0, 0}, XYZ{0, 1, 0}, 255, &own), own);
  const XY corners[4] = {{4, 4}, {12, 4}, {12, 12}, {4, 12}};
  DrawQuadGL(corners, kSide, RGBA{0, 0, 200, 255});
  // Eight rows down from the top is row 32 - 8 = 24 from the bottom; row 8 from the bottom stays
  // white.
  EXPECT_TRUE(At(8, kSide - 8) == os::Color32::FromRGB(0, 0, 200));
  EXPECT_TRUE(At(8, 8) == kWhite);
}

using ContourPointsTest = testing_support::OutlineTest;

TEST_F(ContourPointsTest, TheContoursLineTakesTheMovedPoints) {
  auto* base = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}});
  auto* result = new OutlineCurveLine(nullptr, holder);
  result->Initialize();
  ContourPoints(3, *base, *result);
  // For a line running towards positive x, a distance of 3 moves the points to y = -3 and leaves
  // their x alone.
  EXPECT_EQ(InterPoints(result), (std::vector<XYZ>{{0, -3, 0}, {10, -3, 0}}));
  auto* empty = new OutlineGroup(nullptr, holder);
  ContourPoints(3, *empty, *result);
  EXPECT_EQ(InterPoints(result).size(), 2u) << "a base without points changes nothing";
}

}  // namespace
