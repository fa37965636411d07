/*
 * Builds small regions, then combines, shifts or rasterises them and checks the outcome through
 * Kind, Box, Contains and equality. Rectangles are half-open: left and top belong to the region,
 * right and bottom do not. Combine stores its result in the object it is called on and also
 * returns the kind, so the tests look at both. Polygon cases turn on whether a pixel's centre,
 * half a unit in from its corner, lies inside.
 */
#include "engine/os/region.h"

#include <gtest/gtest.h>

namespace os {
namespace {

TEST(RegionTest, UnionOfOverlappingSquaresIsComplex) {
  Region a(IRect{0, 0, 10, 10});
  Region b(IRect{5, 5, 15, 15});
  Region r;
  EXPECT_EQ(r.Combine(a, b, RegionOp::Or), RegionKind::Complex);
  EXPECT_EQ(r.Box(), (IRect{0, 0, 15, 15}));
  // Box is only the bounding rectangle: (12, 2) lies within 0 to 15 both ways, yet in neither
  // square.
  EXPECT_FALSE(r.Contains(12, 2));
  EXPECT_TRUE(r.Contains(2, 2));
  EXPECT_TRUE(r.Contains(12, 12));
  EXPECT_FALSE(r.Contains(15, 15));  // right and bottom edges are outside
}

TEST(RegionTest, CombineOperations) {
  const Region a(IRect{0, 0, 10, 10});
  const Region b(IRect{5, 0, 15, 10});
  struct Case {
    RegionOp op;
    RegionKind kind;
    IRect box;
    bool at2, at7, at12;
  };
  // Probes at x 2, 7 and 12 fall in a alone, in both, and in b alone. Or is Simple because the two
  // join into one 15 by 10 rectangle. Xor loses x 5 to 10 and keeps two pieces, so it is Complex
  // while its box still spans the full width.
  const Case cases[] = {
      {RegionOp::And, RegionKind::Simple, {5, 0, 10, 10}, false, true, false},
      {RegionOp::Or, RegionKind::Simple, {0, 0, 15, 10}, true, true, true},
      {RegionOp::Xor, RegionKind::Complex, {0, 0, 15, 10}, true, false, true},
      {RegionOp::Diff, RegionKind::Simple, {0, 0, 5, 10}, true, false, false},
      {RegionOp::Copy, RegionKind::Simple, {0, 0, 10, 10}, true, true, false},
  };
  for (const Case& c : cases) {
    Region r;
    EXPECT_EQ(r.Combine(a, b, c.op), c.kind) << int(c.op);
    EXPECT_EQ(r.Box(), c.box) << int(c.op);
    EXPECT_EQ(r.Contains(2, 5), c.at2) << int(c.op);
    EXPECT_EQ(r.Contains(7, 5), c.at7) << int(c.op);
    EXPECT_EQ(r.Contains(12, 5), c.at12) << int(c.op);
  }
}

TEST(RegionTest, CombineIntoAnOperand) {
  Region a(IRect{0, 0, 10, 10});
  const Region b(IRect{20, 0, 30, 10});
  // The destination is also an operand, so its old rectangles must be read before the result
  // replaces them.
  EXPECT_EQ(a.Combine(a, b, RegionOp::Or), RegionKind::Complex);
  EXPECT_EQ(a.Rects().size(), 2u);
  EXPECT_EQ(a.Combine(a, a, RegionOp::Diff), RegionKind::Null);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.Box(), IRect{});
}

TEST(RegionTest, RectanglesAreOrderedAndEmptyOnesAreNull) {
  EXPECT_EQ(Region(IRect{10, 10, 0, 0}).Box(), (IRect{0, 0, 10, 10}));
  EXPECT_EQ(Region(IRect{3, 3, 3, 9}).Kind(), RegionKind::Null);
  // The width here is 2^32 - 1, more than an int can hold.
  Region r(IRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  EXPECT_TRUE(r.Contains(0, 0));
}

TEST(RegionTest, OffsetIntersectsAndValueSemantics) {
  Region r(IRect{0, 0, 4, 4});
  Region copy = r;
  r.Offset(10, 20);
  EXPECT_EQ(r.Box(), (IRect{10, 20, 14, 24}));
  EXPECT_EQ(copy.Box(), (IRect{0, 0, 4, 4}));  // the copy is independent
  EXPECT_TRUE(r.Intersects(IRect{13, 23, 50, 50}));
  // r ends at x 14, which is exclusive, so a rectangle starting there only touches it.
  EXPECT_FALSE(r.Intersects(IRect{14, 20, 50, 50}));
  Region moved = std::move(copy);
  EXPECT_EQ(moved, Region(IRect{0, 0, 4, 4}));
  copy = moved;  // a moved-from region can be assigned again
  EXPECT_EQ(copy, moved);
}

TEST(RegionTest, OffsetPastTheEndsOfIntCutsTheRegionThere) {
  Region r = Region::FromRects({{INT32_MIN, 0, 8, 4}, {0, 10, INT32_MAX, 12}});
  r.Offset(4, 0);
  EXPECT_EQ(r, Region::FromRects({{INT32_MIN + 4, 0, 12, 4}, {4, 10, INT32_MAX, 12}}));
  // Each edge is cut on its own: INT32_MIN + 4 - 10 stops at INT32_MIN, while 12 - 10 gives 2.
  // Downwards, 12 + INT32_MAX - 11 stops at INT32_MAX, leaving the second rectangle one row high.
  r.Offset(-10, INT32_MAX - 11);
  EXPECT_EQ(r, Region::FromRects({{INT32_MIN, INT32_MAX - 11, 2, INT32_MAX - 7},
                                  {-6, INT32_MAX - 1, INT32_MAX - 10, INT32_MAX}}));
  Region far(IRect{INT32_MAX - 2, INT32_MAX - 2, INT32_MAX, INT32_MAX});
  far.Offset(5, 5);
  EXPECT_TRUE(far.IsEmpty());
}

TEST(RegionTest, FromRectsIsTheirUnion) {
  // The third rectangle has left equal to right, so it adds nothing.
  const Region r = Region::FromRects({{0, 0, 10, 10}, {5, 5, 15, 15}, {9, 9, 9, 20}});
  Region expected;
  expected.Combine(Region(IRect{0, 0, 10, 10}), Region(IRect{5, 5, 15, 15}), RegionOp::Or);
  EXPECT_EQ(r, expected);
}

TEST(RegionTest, PolygonTakesPixelsWithCentresInside) {
  const IPoint square[] = {{2, 3}, {12, 3}, {12, 8}, {2, 8}};
  EXPECT_EQ(Region::Polygon(square, 4, FillMode::Alternate), Region(IRect{2, 3, 12, 8}));
  const IPoint triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  const Region t = Region::Polygon(triangle, 3, FillMode::Alternate);
  EXPECT_TRUE(t.Contains(0, 0));
  // The centre (8.5, 0.5) sums to 9, under the slanted edge's x + y = 10.
  EXPECT_TRUE(t.Contains(8, 0));
  EXPECT_FALSE(t.Contains(9, 1));  // centre (9.5, 1.5) lies outside
  EXPECT_FALSE(t.Contains(5, 5));  // centre on the edge's far side
  EXPECT_TRUE(t.Contains(4, 4));
}

TEST(RegionTest, SelfOverlappingPolygonByFillMode) {
  // A pentagram: its centre is covered twice.
  const IPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  const Region alternate = Region::Polygon(star, 5, FillMode::Alternate);
  const Region winding = Region::Polygon(star, 5, FillMode::Winding);
  // Alternate counts crossings, and two layers cancel out; Winding keeps whatever the outline goes
  // round at all.
  EXPECT_FALSE(alternate.Contains(50, 50));
  EXPECT_TRUE(winding.Contains(50, 50));
  EXPECT_TRUE(alternate.Contains(50, 10));
  EXPECT_TRUE(winding.Contains(50, 10));
}

TEST(RegionTest, DegenerateAndHugePolygonsAreSafe) {
  EXPECT_TRUE(Region::Polygon(nullptr, 3, FillMode::Alternate).IsEmpty());
  const IPoint line[] = {{0, 0}, {10, 10}};
  EXPECT_TRUE(Region::Polygon(line, 2, FillMode::Winding).IsEmpty());
  const IPoint huge[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}};
  const Region r = Region::Polygon(huge, 4, FillMode::Alternate);
  EXPECT_EQ(r.Kind(), RegionKind::Simple);
  EXPECT_TRUE(r.Contains(1000, -1000));
}

}  // namespace
}  // namespace os
