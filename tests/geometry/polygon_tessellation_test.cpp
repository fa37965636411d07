// Filled areas as triangle strips: squares, holes, nested and separate
// contours, crossing contours, and the cleaning of contour points.
#include "engine/geometry/polygon_tessellation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "engine/geometry/polygon_boolean.h"

namespace {

using Contours = std::vector<std::vector<XY>>;

// The corners run round the outline from (x, y) without repeating the first one, so these contours
// are given open.
std::vector<XY> TessSquare(float x, float y, float side) { return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}; }

TEST(PolygonTessellation, AreasFollowTheEvenOddRule) {
  struct Case {
    const char* what;
    Contours contours;
    double area;
  };
  std::vector<XY> star;
  // Even steps lie at radius 10 and odd ones at 4, so 100 tips alternate with 100 dents.
  for (int i = 0; i < 200; ++i) {
    const double a = 2 * M_PI * i / 200;
    const double r = i % 2 ? 4 : 10;
    star.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  const double starArea = std::fabs(ContourArea(star));
  // A point is filled when an odd number of contours encloses it. Nested three: 100 − 36 leaves
  // the outer ring, and the 2 × 2 square, enclosed three times, is filled again, giving 68. The
  // overlapping squares share 25, enclosed twice and so empty, which leaves 75 of each. The bow
  // tie crosses itself at (5, 5) and keeps two triangles of 25.
  const Case cases[] = {
      {"square", {TessSquare(0, 0, 10)}, 100},
      {"square closed explicitly", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}, 100},
      {"frame", {TessSquare(0, 0, 10), TessSquare(2, 2, 4)}, 84},
      {"nested three", {TessSquare(0, 0, 10), TessSquare(2, 2, 6), TessSquare(4, 4, 2)}, 100 - 36 + 4},
      {"separate", {TessSquare(0, 0, 10), TessSquare(20, 5, 10)}, 200},
      {"touching corner", {TessSquare(0, 0, 10), TessSquare(10, 10, 10)}, 200},
      {"shared edge", {TessSquare(0, 0, 10), TessSquare(10, 0, 10)}, 200},
      {"star", {star}, starArea},
      {"bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 50},
      {"overlapping squares", {TessSquare(0, 0, 10), TessSquare(5, 5, 10)}, 150},
      {"nothing", {}, 0},
      {"flat", {{{0, 0}, {5, 0}, {10, 0}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TessellationResult r = TessellateEvenOdd(c.contours);
    EXPECT_TRUE(r.fault.empty()) << r.fault;
    // The tolerance grows with the area, about 0.1 for 100, yet stays at 1e-3 where the area is 0.
    EXPECT_NEAR(StripListArea(r.strips), c.area, 1e-3 * (1 + c.area));
  }
}

std::vector<XY> Circle(float cx, float cy, float r, int n) {
  std::vector<XY> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    points.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
  }
  return points;
}

// Walks the list record by record. A record tagged 3 gives its number of coordinates next;
// otherwise six coordinates, one triangle, follow the tag directly. A strip of v vertices makes v
// − 2 triangles: 8 coordinates are 4 vertices, hence 2 triangles, and the walk moves on by 10. The
// list must be well formed.
int Triangles(std::span<const float> strips) {
  int triangles = 0;
  for (size_t i = 0; i < strips.size();) {
    const bool strip = strips[i] == 3.0f;
    const size_t coordinates = strip ? size_t(strips[i + 1]) : 6;
    triangles += int(coordinates / 2) - 2;
    i += coordinates + (strip ? 2 : 1);
  }
  return triangles;
}

// Contours that neither cross nor touch are cut without added points:
// at most n + 2·holes − 2 triangles for each outer contour with its holes.
TEST(PolygonTessellation, SimpleContoursNeedNoExtraPoints) {
  struct Case {
    const char* what;
    Contours contours;
    double area;
    int triangles;
  };
  // Taken from the polygons themselves, since an inscribed polygon covers less than the true
  // circle.
  const double disc = std::fabs(ContourArea(Circle(0, 0, 10, 64)));
  const double small = std::fabs(ContourArea(Circle(0, 0, 2, 16)));
  // The last number is the triangle limit. The frame has n = 8 and one hole, so 8 + 2 − 2 = 8. The
  // island is an outer contour of its own and adds 2 triangles to those 8.
  const Case cases[] = {
      {"frame", {TessSquare(0, 0, 10), TessSquare(2, 2, 4)}, 84, 8},
      {"disc with three holes in a row",
       {Circle(0, 0, 10, 64), Circle(-5, 0, 2, 16), Circle(0, 0, 2, 16), Circle(5, 0, 2, 16)},
       disc - 3 * small,
       64 + 48 + 6 - 2},
      {"holes above each other", {Circle(0, 0, 10, 64), Circle(0, 5, 2, 16), Circle(0, -5, 2, 16)}, disc - 2 * small,
       64 + 32 + 4 - 2},
      {"island in a hole", {TessSquare(0, 0, 30), TessSquare(5, 5, 20), TessSquare(10, 10, 10)}, 900 - 400 + 100,
       (4 + 4 + 2 - 2) + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TessellationResult r = TessellateEvenOdd(c.contours);
    EXPECT_TRUE(r.fault.empty()) << r.fault;
    EXPECT_NEAR(StripListArea(r.strips), c.area, 1e-3 * (1 + c.area));
    EXPECT_LE(Triangles(r.strips), c.triangles);
    EXPECT_GE(Triangles(r.strips), c.triangles - 2);
  }
}

TEST(PolygonTessellation, ASquareIsOneStripOfFourVertices) {
  const Contours square{TessSquare(0, 0, 10)};
  const TessellationResult r = TessellateEvenOdd(square);
  // Ten floats: the tag, the coordinate count 8 and four x, y pairs. The assertion stops the test
  // before the entries are read if the size differs.
  ASSERT_EQ(r.strips.size(), 10u);
  EXPECT_EQ(r.strips[0], 3.0f);
  EXPECT_EQ(r.strips[1], 8.0f);
}

TEST(PolygonTessellation, CleaningDropsClosePointsRunsAndSpikes) {
  // (10, 0.005) lies within the distance of (10, 0); (5, 0) is on the run
  // to (10, 0), (10, 10) on the run to (10, 20); (10, 10.5) goes straight
  // back down.
  const std::vector<XY> points{{0, 0}, {5, 0}, {10, 0}, {10, 0.005f}, {10, 10}, {10, 20}, {10, 10.5f}, {0, 10}};
  const std::vector<XY> clean = CleanTessellationContour(points, 0.02f, 0.01f);
  const std::vector<XY> expected{{0, 0}, {10, 0}, {10, 20}, {0, 10}};
  EXPECT_EQ(clean, expected);
  // Three points come back unchanged, even though two of them coincide.
  const std::vector<XY> three{{0, 0}, {0, 0}, {1, 1}};
  EXPECT_EQ(CleanTessellationContour(three, 1, 0.01f), three);
}

TEST(PolygonTessellation, AMalformedListHasNoArea) {
  // The strip announces 8 coordinates but only 4 follow.
  const std::vector<float> cut{3.0f, 8.0f, 0, 0, 1, 1};
  EXPECT_EQ(StripListArea(cut), -1);
  const std::vector<float> unknown{2.0f, 0, 0};
  EXPECT_EQ(StripListArea(unknown), -1);
}

}  // namespace
