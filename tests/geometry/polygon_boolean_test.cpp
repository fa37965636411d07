// Intersections, unions and differences of even-odd areas: overlapping,
// nested, disjoint and touching squares, shared and collinear edges,
// crossing contours, pieces cut again where rounded crossings make them
// meet, and the limits on the work of one call.
#include "engine/geometry/polygon_boolean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/geometry/segment_sweep.h"

namespace {

using Contours = std::vector<std::vector<XY>>;

// The first corner is not repeated at the end: contours are taken as closed without it.
std::vector<XY> Square(float x, float y, float side) { return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}; }

// The sum keeps the sign of each contour, so a hole takes its area away from the outline around
// it.
double TotalArea(const Contours& contours) {
  double area = 0;
  for (const auto& c : contours) area += ContourArea(c);
  return area;
}

struct Case {
  const char* what;
  Contours first;
  Contours second;
  PolygonOperation operation;
  size_t contours;
  double area;  // signed sum: holes run the other way
  // Set as soon as the boundaries touch, even along a shared edge or at one corner, and not only
  // where they cross. It does not depend on whether the result holds any area.
  bool meet;
};

TEST(PolygonBoolean, SquaresCombineIntoTheExpectedContoursAndAreas) {
  const Contours a{Square(0, 0, 10)};
  const Contours b{Square(5, 5, 10)};
  const Contours inner{Square(2, 2, 4)};
  const Contours far{Square(20, 0, 10)};
  const Contours side{Square(10, 0, 10)};
  const Contours corner{Square(10, 10, 10)};
  // The squares a and b share 5 * 5 = 25, so their union is 100 + 100 - 25 = 175 and the
  // difference 75. The nested difference is an outline of 100 with a hole of 16, two contours
  // adding up to 84. Squares sharing an edge melt into one contour, while squares sharing only a
  // corner stay two.
  const Case cases[] = {
      {"overlap and", a, b, PolygonOperation::kAnd, 1, 25, true},
      {"overlap or", a, b, PolygonOperation::kOr, 1, 175, true},
      {"overlap diff", a, b, PolygonOperation::kDiff, 1, 75, true},
      {"nested or", a, inner, PolygonOperation::kOr, 1, 100, false},
      {"nested diff", a, inner, PolygonOperation::kDiff, 2, 84, false},
      {"nested and", a, inner, PolygonOperation::kAnd, 1, 16, false},
      {"disjoint and", a, far, PolygonOperation::kAnd, 0, 0, false},
      {"disjoint or", a, far, PolygonOperation::kOr, 2, 200, false},
      {"shared edge or", a, side, PolygonOperation::kOr, 1, 200, true},
      {"shared edge and", a, side, PolygonOperation::kAnd, 0, 0, true},
      {"corner or", a, corner, PolygonOperation::kOr, 2, 200, true},
      {"same square diff", a, a, PolygonOperation::kDiff, 0, 0, true},
      {"same square and", a, a, PolygonOperation::kAnd, 1, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PolygonBooleanResult r = CombinePolygons(c.first, c.second, c.operation);
    EXPECT_TRUE(r.fault.empty());
    EXPECT_EQ(r.contours.size(), c.contours);
    EXPECT_NEAR(TotalArea(r.contours), c.area, 1e-3);
    EXPECT_EQ(r.boundariesMeet, c.meet);
  }
}

TEST(PolygonBoolean, TheDifferenceOfOverlappingSquaresIsAnLShape) {
  const Contours a{Square(0, 0, 10)};
  const Contours b{Square(5, 5, 10)};
  const PolygonBooleanResult r = CombinePolygons(a, b, PolygonOperation::kDiff);
  ASSERT_EQ(r.contours.size(), 1u);
  // Three corners come from the first square, two from the crossings (10, 5) and (5, 10), and one
  // from the second square's corner (5, 5). More points would mean that needless cuts were left on
  // straight edges.
  EXPECT_EQ(r.contours[0].size(), 6u);
  EXPECT_TRUE(InsideEvenOdd(r.contours, {2, 8}));
  EXPECT_FALSE(InsideEvenOdd(r.contours, {8, 8}));
}

TEST(PolygonBoolean, CollinearEdgesAndTouchingCornersStayClosedContours) {
  // Two rows of squares sharing edges, with one square overlapping along a
  // collinear edge.
  Contours row;
  for (int i = 0; i < 4; ++i) row.push_back(Square(float(i) * 2, 0, 2));
  // This strip lies wholly within the 8 by 2 row, so the union must stay at 16. Its lower edge
  // runs along those of the squares but starts and ends in the middle of them, at x = 1 and x = 7.
  const Contours over{{{1, 0}, {7, 0}, {7, 1}, {1, 1}}};
  const PolygonBooleanResult r = CombinePolygons(row, over, PolygonOperation::kOr);
  EXPECT_NEAR(TotalArea(r.contours), 16, 1e-4);
  for (const auto& contour : r.contours) EXPECT_GE(contour.size(), 3u);
}

TEST(PolygonBoolean, ACrossingContourCountsByEvenOdd) {
  // A bow tie: its two triangles are inside, each once.
  const Contours bow{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}};
  // With an empty second operand the union only resolves the first one by the even-odd rule.
  const PolygonBooleanResult r = CombinePolygons(bow, {}, PolygonOperation::kOr);
  ASSERT_EQ(r.contours.size(), 2u);
  // The contour crosses itself at (5, 5), which leaves two triangles of base 10 and height 5, 25
  // each. Their absolute areas are added so that the check does not depend on which way each one
  // runs.
  EXPECT_NEAR(std::fabs(ContourArea(r.contours[0])) + std::fabs(ContourArea(r.contours[1])), 50, 1e-4);
}

TEST(PolygonBoolean, DegenerateInputGivesNothing) {
  const Contours flat{{{0, 0}, {5, 0}, {10, 0}}};
  const Contours point{{{1, 1}, {1, 1}, {1, 1}}};
  const Contours nan{{{0, 0}, {NAN, 1}, {1, 1}}};
  for (const Contours* c : {&flat, &point, &nan}) {
    const PolygonBooleanResult r = CombinePolygons(*c, *c, PolygonOperation::kOr);
    // Either no contour is left or the sum is not negative. A sum that is not a number fails too,
    // since comparing it with 0 is false.
    EXPECT_TRUE(r.contours.empty() || TotalArea(r.contours) >= 0);
  }
  EXPECT_TRUE(CombinePolygons(flat, {}, PolygonOperation::kOr).contours.empty());
}

TEST(PolygonBoolean, PiecesThatRoundedCrossingsMakeMeetAreCutAgain) {
  // Two zigzags of long edges through nearly one centre each: their
  // crossings lie so close together that, rounded, some pieces ending at
  // them cross others.
  const Contours first{{{-10.9252777f, 28.0086403f},
                        {60.0560074f, -25.7019577f},
                        {25.2663765f, 45.6539192f},
                        {23.8643532f, -43.3472366f},
                        {-19.7111416f, 5.66818142f},
                        {68.8418732f, -3.36149931f},
                        {-14.7760725f, 21.9630527f},
                        {63.9068031f, -19.6563702f},
                        {25.2330971f, 45.6544304f},
                        {23.8976326f, -43.3477478f}}};
  // Nine significant digits are enough to name one exact float. The case hangs on how these very
  // values round, so shortening them could make it vanish.
  const Contours second{{{67.6753922f, 12.2131157f},
                         {-18.5446587f, -9.90643311f},
                         {31.2738438f, 45.1509438f},
                         {17.856884f, -42.8442612f},
                         {-8.91409206f, 30.4777126f},
                         {58.0448227f, -28.17103f},
                         {-13.9797277f, 23.4034786f},
                         {63.1104584f, -21.096796f},
                         {68.4348984f, 8.65378189f},
                         {-19.3041706f, -6.34709978f}}};
  std::vector<SweepSegment> pieces;
  bool meet = false, swept = false;
  std::string fault;
  ASSERT_TRUE(CutIntoPieces(first, second, pieces, meet, fault, swept));
  EXPECT_TRUE(meet);
  // Pairs are compared directly, without the sweep, so the check does not lean on the method it
  // tests. Pieces may share end points; meeting anywhere within one means that a cut is lacking.
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j)
      ASSERT_FALSE(SegmentsMeetInside(pieces[i], pieces[j])) << "pieces " << i << " and " << j;
}

TEST(PolygonBoolean, EdgesAllThroughOnePointAreRefusedWithAFault) {
  // A fan of long spikes through one centre: every pair meets there.
  std::vector<XY> fan;
  // The count has to be large enough to pass the limit on work: 8000 spikes make 16000 long edges,
  // which is about 128 million pairs.
  const int spikes = 8000;
  for (int i = 0; i < spikes; ++i) {
    const double a = 2 * M_PI * i / spikes;
    fan.push_back({float(100 * std::cos(a)), float(100 * std::sin(a))});
    // The small extra angle keeps opposite spikes apart. Without it spike i and spike i + 4000
    // would run between the same two points and lie on each other instead of crossing.
    fan.push_back({float(-100 * std::cos(a + 1e-5)), float(-100 * std::sin(a + 1e-5))});
  }
  const PolygonBooleanResult r = CombinePolygons(Contours{fan}, {}, PolygonOperation::kOr);
  // A refusal must name its fault and return no contours, so that a partial result cannot be taken
  // for an empty or finished area.
  EXPECT_FALSE(r.fault.empty());
  EXPECT_TRUE(r.contours.empty());
}

}  // namespace
