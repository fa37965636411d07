// Side points made on demand for drawing a thick pen along an outline.
#include "engine/platform/outline_side_points.h"

#include <gtest/gtest.h>

#include "engine/geometry/screen_metrics.h"
#include "tests/platform/outline_fixture.h"

namespace {

using OutlineSidePointsTest = testing_support::OutlineTest;

// Reads the y of the first x, y pair; the sides must exist.
float FirstLeftY(Outline* outline) { return (*outline->LeftSidePoints())[1]; }

TEST_F(OutlineSidePointsTest, SidesAreMadeOnceInTheOutlinesUnits) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}});
  EnsureSidePoints(*line, 4, 2, PenShape{});
  ASSERT_NE(line->LeftSidePoints(), nullptr);
  EXPECT_FLOAT_EQ(FirstLeftY(line), -1) << "a 4-unit pen drawn twice as large is 1 unit to each side";
  // Without the kept sides, width 40 would give -20.
  EnsureSidePoints(*line, 40, 1, PenShape{});
  EXPECT_FLOAT_EQ(FirstLeftY(line), -1) << "kept while the points stay";
  // Needed before each new width, since existing sides win over the arguments.
  line->ClearInternalPoints();
  EnsureSidePoints(*line, 0, 1, PenShape{});
  ASSERT_NE(line->LeftSidePoints(), nullptr);
  EXPECT_FLOAT_EQ(FirstLeftY(line), -0.1f * GetScreenMetrics().pixelUnit[0]) << "a fifth of a pixel wide";
  // A second outline has no sides yet, so the null result comes from the scale of 0, by which no
  // width can be divided.
  auto* other = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}});
  EnsureSidePoints(*other, 4, 0, PenShape{});
  EXPECT_EQ(other->LeftSidePoints(), nullptr);
}

}  // namespace
