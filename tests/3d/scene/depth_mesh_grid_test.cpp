/*
 * Checks how a square grid of depth samples is turned into wall triangles at depth jumps and into
 * a cap that closes the cut of the near plane. The passes share one word per cell: MarkDepthEdges
 * writes edge bits and row links, TraceDepthMeshWalls follows them and adds split codes,
 * ClassifyCapCorners writes corner bits, and TraceDepthMeshCap reads corners and split codes. Full
 * runs keep that order, while single tests set the bits by hand. Recording sinks collect the
 * output so that order, points and counts can be compared.
 */
#include "engine/3d/scene/depth_mesh_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

namespace {

// In the order large, bend, small; the same values the first test expects for 24 depth bits.
constexpr DepthEdgeThresholds kBits24{4193792, 130560, 15872};

struct Corner {
  int column;
  int row;
  int32_t depth;
  // Lets whole vectors of corners be compared in one expectation, order included.
  bool operator==(const Corner&) const = default;
};

class RecordedWalls : public DepthMeshWallSink {
 public:
  void Corner(int column, int row, int32_t depth) override { corners.push_back({column, row, depth}); }
  // The global qualifier is needed because the method Corner hides the type of that name inside
  // this class.
  std::vector<::Corner> corners;
};

struct Primitive {
  CapPrimitive kind;
  std::vector<Double4> points;
};

// Besides keeping the points, it checks the protocol: primitives may not nest, and vertices come
// only between Begin and End. A test can look at open afterwards to see that the last primitive
// was closed.
class RecordedCap : public DepthMeshCapSink {
 public:
  void Begin(CapPrimitive kind) override {
    EXPECT_FALSE(open);
    open = true;
    primitives.push_back({kind, {}});
  }
  void Vertex(const Double4& point) override {
    EXPECT_TRUE(open);
    primitives.back().points.push_back(point);
  }
  void End() override {
    EXPECT_TRUE(open);
    open = false;
  }
  bool open = false;
  std::vector<Primitive> primitives;
};

DepthMeshGrid FlatGrid(int size, int32_t depth) {
  // Create gives an empty optional for sizes such as 0 and 4097, so callers pass sizes that it
  // accepts.
  std::optional<DepthMeshGrid> grid = DepthMeshGrid::Create(size);
  EXPECT_TRUE(grid);
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) grid->SetDepth(r, c, depth);
  return std::move(*grid);
}

// Zero for a point on the plane. The point is homogeneous, so with w = 0 the plane's last
// coefficient drops out and only the direction counts.
double PlaneValue(const Double4& plane, const Double4& p) {
  return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] * p[3];
}

}  // namespace

TEST(DepthEdgeThresholds, FollowTheDepthBitsFrom16To32AndNoneBeyond) {
  // The values follow 2^22, 2^17 and 2^14, each less 2^(33 - bits) and never below 0. For 24 bits
  // that takes off 512: 4194304 - 512 = 4193792. For 16 bits it takes off 131072, which leaves 0
  // for the last two.
  const std::tuple<int, int32_t, int32_t, int32_t> cases[] = {
      {16, 4063232, 0, 0}, {24, 4193792, 130560, 15872}, {32, 4194302, 131070, 16382}};
  for (const auto& [bits, large, bend, small] : cases) {
    const std::optional<DepthEdgeThresholds> t = DepthEdgeThresholdsFor(bits);
    ASSERT_TRUE(t) << bits;
    EXPECT_EQ(t->large, large) << bits;
    EXPECT_EQ(t->bend, bend) << bits;
    EXPECT_EQ(t->small, small) << bits;
  }
  for (int bits : {-1, 0, 8, 15, 33, 64}) EXPECT_FALSE(DepthEdgeThresholdsFor(bits)) << bits;
}

TEST(DepthEdgeThresholds, JumpsAndBendsDecideDiscontinuities) {
  const DepthEdgeThresholds bits16 = *DepthEdgeThresholdsFor(16);
  const int32_t kMax = kDepthBackground;
  const struct {
    // Four neighbouring samples in a line; the question is whether the surface breaks between p
    // and q. The outer two show how the surface runs on each side, which separates a step from a
    // steep but even slope.
    int32_t before, p, q, after;
    const DepthEdgeThresholds& thresholds;
    bool expected;
  } cases[] = {
      // A step between flat stretches: exactly when higher than the bend.
      {0, 0, 130560, 130560, kBits24, false},
      {0, 0, 130561, 130561, kBits24, true},
      {500, 500, 500 - 130561, 500 - 130561, kBits24, true},
      // A steady ramp: only a step above the large jump.
      {0, 4193792, 2 * 4193792, 3 * 4193792, kBits24, false},
      {0, 4193793, 2 * 4193793, 3 * 4193793, kBits24, true},
      // A jump of exactly the small one never, with any bends.
      {-10000000, 0, 15872, 20000000, kBits24, false},
      {7, 7, 7, 7, kBits24, false},
      // Background beside a near surface; the sums need more than 32 bits.
      {0, 0, kMax, kMax, kBits24, true},
      {kMax, kMax, -kMax, -kMax, kBits24, true},
      // 16 bits: any jump with the right bends.
      {0, 0, 1, 1, bits16, true},
      {0, 5, 10, 15, bits16, false},
      {0, 0, 0, 0, bits16, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsDepthDiscontinuity(c.before, c.p, c.q, c.after, c.thresholds), c.expected)
        << c.before << " " << c.p << " " << c.q << " " << c.after;
}

TEST(DepthMeshEdges, AStepMarksItsCellsAndLinksEachRowToThem) {
  constexpr int kSize = 8;
  DepthMeshGrid grid = FlatGrid(kSize, 1000);
  // The step of 999000 between flat halves is far above the bend threshold of 130560, so every
  // tested row finds it.
  for (int r = 0; r < kSize; ++r)
    for (int c = 4; c < kSize; ++c) grid.SetDepth(r, c, 1000000);
  // Leftovers of a frame before are overwritten.
  for (int r = 0; r < kSize - 2; ++r)
    for (int c = 0; c < kSize - 2; ++c) grid.Cell(r, c) = 0xffffffffu;
  MarkDepthEdges(grid, kBits24);
  // The step lies between columns 3 and 4: the bottom and top edges of the
  // cells of column 3.
  EXPECT_EQ(grid.Cell(0, 0), 3 * kDepthCellLinkUnit);
  // An edge lies between two cells and is marked in both: as the top of the cell below and the
  // bottom of the cell above. Row 0 is not tested itself and gets only the top mark, from the test
  // of row 1.
  EXPECT_EQ(grid.Cell(0, 3), kDepthCellTopEdge);
  for (int r = 1; r <= 4; ++r) {
    // The first cell of a row holds the column of the first marked cell, here 3, so that the wall
    // pass can skip the empty cells before it.
    EXPECT_EQ(grid.Cell(r, 0), 3 * kDepthCellLinkUnit) << r;
    EXPECT_EQ(grid.Cell(r, 3), kDepthCellBottomEdge | kDepthCellTopEdge) << r;
    for (int c : {1, 2, 4, 5}) EXPECT_EQ(grid.Cell(r, c), 0u) << r << " " << c;
  }
  // The last tested row is marked but not linked.
  EXPECT_EQ(grid.Cell(5, 0), 0u);
  EXPECT_EQ(grid.Cell(5, 3), kDepthCellBottomEdge);

  // Walls for rows 1 to 4, each cell split along the anti-diagonal (equal
  // diagonal differences) into two triangles.
  RecordedWalls walls;
  // Four rows with two triangles each, three corners per triangle. Row 0 is linked as well but
  // adds none.
  EXPECT_EQ(TraceDepthMeshWalls(grid, walls), 8);
  ASSERT_EQ(walls.corners.size(), 24u);
  const std::vector<Corner> first(walls.corners.begin(), walls.corners.begin() + 6);
  EXPECT_EQ(first, (std::vector<Corner>{
                       {3, 1, 1000}, {4, 1, 1000000}, {3, 2, 1000}, {3, 2, 1000}, {4, 1, 1000000}, {4, 2, 1000000}}));
  // The wall pass leaves its choice of split in the cell, where the cap pass finds it later.
  EXPECT_EQ(grid.Cell(1, 3) & kDepthCellSplitBits, 7 * kDepthCellSplitUnit);
  // The split codes are set, not added: a second pass draws the same.
  RecordedWalls again;
  EXPECT_EQ(TraceDepthMeshWalls(grid, again), 8);
  EXPECT_EQ(again.corners, walls.corners);
}

TEST(DepthMeshEdges, GridsTooSmallToTestClearOnlyTheirFirstRow) {
  for (int size : {1, 2, 3}) {
    DepthMeshGrid grid = FlatGrid(size, 0);
    grid.Cell(0, 0) = 5;
    // Even a jump to the background is not seen here: a test needs a sample on each side of the
    // pair, and these grids have no row or column with enough neighbours.
    if (size > 1) grid.SetDepth(0, 1, kDepthBackground);
    MarkDepthEdges(grid, kBits24);
    EXPECT_EQ(grid.Cell(0, 0), 0u);
    RecordedWalls walls;
    EXPECT_EQ(TraceDepthMeshWalls(grid, walls), 0);
  }
  EXPECT_FALSE(DepthMeshGrid::Create(0));
  EXPECT_FALSE(DepthMeshGrid::Create(4097));
}

TEST(DepthMeshWalls, SplitCodesFollowTheEdgeBitsAndTheFlatterDiagonal) {
  // Two adjacent edges cut off one corner, giving codes 2 to 5. Opposite edges, or all four, split
  // the cell in two along the diagonal with the smaller depth difference: bl 0, tr 5 against br
  // 10, tl 0 gives 5 < 10 and code 6. A tie, 10 against 10, gives 7. Other bits in the word have
  // no influence.
  const struct {
    uint32_t word;
    int32_t bl, br, tl, tr;
    int expected;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},   {6, 0, 0, 0, 0, 2},
      {5, 0, 0, 0, 0, 3},   {9, 0, 0, 0, 0, 4},
      {10, 0, 0, 0, 0, 5},  {3, 0, 10, 0, 5, 6},
      {3, 0, 10, 0, 10, 7}, {15, 0, 10, 10, 20, 7},
      {12, 0, 10, 0, 4, 6}, {3 | 0x1f0 | 0x3800, kDepthBackground, 0, 0, kDepthBackground, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(DepthMeshSplitCode(c.word, c.bl, c.br, c.tl, c.tr), c.expected) << c.word;
}

TEST(DepthMeshWalls, ALinkedCellCutAtOneCornerIsOneTriangleWithBackgroundAtTheFarPoint) {
  DepthMeshGrid grid = FlatGrid(8, 500);
  grid.SetDepth(2, 2, kDepthBackground);
  // Link and edge bits are written by hand, so the wall pass is tested apart from the marking. The
  // background sample at row 2, column 2 is the cell's top left corner.
  grid.Cell(1, 0) = 2 * kDepthCellLinkUnit;
  grid.Cell(1, 2) = kDepthCellLeftEdge | kDepthCellBottomEdge;
  RecordedWalls walls;
  EXPECT_EQ(TraceDepthMeshWalls(grid, walls), 1);
  EXPECT_EQ(walls.corners, (std::vector<Corner>{{2, 1, 500}, {3, 1, 500}, {2, 2, kDepthBackground}}));
  EXPECT_EQ(grid.Cell(1, 2), kDepthCellLeftEdge | kDepthCellBottomEdge | 3 * kDepthCellSplitUnit);
  // Background gets w = 0.01 with x and y scaled alike: 0.02 / 0.01 is still column 2, while the
  // depth becomes 1e10.
  EXPECT_EQ(DepthMeshGridPoint(2, 2, kDepthBackground), (Double4{0.02, 0.02, 1e8, 0.01}));
  EXPECT_EQ(DepthMeshGridPoint(7, 3, 500), (Double4{7, 3, 500, 1}));
}

TEST(DepthMeshCap, FootprintsTakeTheFirstCornerWithLessRoomAndStayOnTheGrid) {
  auto footprint = [](std::array<Double4, 4> corners, int size) { return NearPlaneFootprint(corners, size); };
  // The first corner has the greatest x: 10.45 + 1.5 gives 11, not 12.
  DepthMeshFootprint f = footprint({Double4{10.45, 5, 0, 1}, {3, 5, 0, 1}, {3, 8, 0, 1}, {4, 8, 0, 1}}, 32);
  EXPECT_EQ(f.maxx, 11);
  // Low sides round up and high sides round down: 3 - 1.6 = 1.4 gives 2, and 8 + 1.6 = 9.6 gives
  // 9.
  EXPECT_EQ(f.minx, 2);
  EXPECT_EQ(f.miny, 4);
  EXPECT_EQ(f.maxy, 9);
  // Elsewhere 1.6; homogeneous corners are divided by w.
  f = footprint({Double4{6, 4, 0, 2}, {20.9, 10, 0, 2}, {6, 10, 0, 2}, {6, 10, 0, 2}}, 32);
  // The second corner is 20.9 / 2 = 10.45, the same x as before, but not the first corner now:
  // 10.45 + 1.6 = 12.05 gives 12.
  EXPECT_EQ(f.maxx, 12);
  EXPECT_EQ(f.minx, 2);
  // Clamped to the grid, at least 1.
  f = footprint({Double4{-40, -40, 0, 1}, {400, -40, 0, 1}, {-40, 400, 0, 1}, {400, 400, 0, 1}}, 32);
  EXPECT_EQ(f.minx, 1);
  EXPECT_EQ(f.miny, 1);
  EXPECT_EQ(f.maxx, 31);
  EXPECT_EQ(f.maxy, 31);
  // Off the grid: empty.
  EXPECT_TRUE(footprint({Double4{-40, 5, 0, 1}, {-41, 5, 0, 1}, {-40, 6, 0, 1}, {-41, 6, 0, 1}}, 32).IsEmpty());
  EXPECT_TRUE(footprint({Double4{90, 5, 0, 1}, {91, 5, 0, 1}, {90, 6, 0, 1}, {91, 6, 0, 1}}, 32).IsEmpty());
  // Corners at infinity or of no direction reach the border, never beyond.
  f = footprint({Double4{1, 0, 0, 0}, {5, 5, 0, 1}, {0, 0, 0, 0}, {5, 6, 0, 1}}, 32);
  EXPECT_EQ(f.minx, 1);
  EXPECT_EQ(f.miny, 1);
  EXPECT_EQ(f.maxx, 31);
  EXPECT_EQ(f.maxy, 31);
}

TEST(DepthMeshCap, ShadowedRunsBecomeOneQuadAndTheCellAfterARunComesFromTheTable) {
  DepthMeshGrid grid = FlatGrid(16, 1000);
  // The plane is turned so that its depth coefficient is positive. A sample of depth 1000 then
  // gives 1000 - 2000 = -1000, and a negative value is what counts as shadowed.
  const Double4 plane = OrientNearPlane(Double4{0, 0, -1, 2000});
  EXPECT_EQ(plane, (Double4{0, 0, 1, -2000}));
  const DepthMeshFootprint footprint{2, 2, 10, 10};
  // Split codes and edges of the wall pass stay; corner bits are rewritten.
  grid.Cell(3, 3) = kDepthCellCornerBits | 6 * kDepthCellSplitUnit | kDepthCellLeftEdge;
  // True means that every corner in the footprint is shadowed.
  EXPECT_TRUE(ClassifyCapCorners(grid, plane, footprint));
  EXPECT_EQ(grid.Cell(3, 3), kDepthCellCornerBits | 6 * kDepthCellSplitUnit | kDepthCellLeftEdge);
  RecordedCap whole;
  TraceDepthMeshCap(grid, plane, footprint, whole);
  // Rows 2 to 9 are eight rows of cells, each one quad from column 2 to column 10, laid on the
  // plane at depth 2000.
  ASSERT_EQ(whole.primitives.size(), 8u);
  for (const Primitive& p : whole.primitives) EXPECT_EQ(p.kind, CapPrimitive::kQuads);
  EXPECT_EQ(whole.primitives[0].points,
            (std::vector<Double4>{{2, 3, 2000, 1}, {2, 2, 2000, 1}, {10, 2, 2000, 1}, {10, 3, 2000, 1}}));

  // One sample beyond the plane breaks the runs around it.
  grid.SetDepth(5, 5, 5000);
  EXPECT_FALSE(ClassifyCapCorners(grid, plane, footprint));
  // The changed sample is the top right corner of cell (4, 4), so only that bit is missing.
  EXPECT_EQ(grid.Cell(4, 4) & kDepthCellCornerBits, kDepthCellShadowBL | kDepthCellShadowTL | kDepthCellShadowBR);
  RecordedCap broken;
  TraceDepthMeshCap(grid, plane, footprint, broken);
  // Rows 4 and 5: a run, two cells by the table, a run; six rows of one run.
  ASSERT_EQ(broken.primitives.size(), 14u);
  const Primitive& before = broken.primitives[2];
  EXPECT_EQ(before.points.back(), (Double4{4, 5, 2000, 1}));
  const Primitive& afterRun = broken.primitives[3];
  EXPECT_EQ(afterRun.kind, CapPrimitive::kPolygon);
  // Three shadowed corners plus the two points where the cell's sides cross the plane.
  ASSERT_EQ(afterRun.points.size(), 5u);
  for (const Primitive& p : broken.primitives)
    for (const Double4& v : p.points) EXPECT_NEAR(PlaneValue(plane, v), 0, 1e-9);
}

TEST(DepthMeshCap, SplitCodesChooseTheDiagonalAndEdgePointsLieWhereTheMeshCrossesThePlane) {
  DepthMeshGrid grid = FlatGrid(10, 3000);
  grid.SetDepth(4, 4, 1000);
  const Double4 plane{0, 0, 1, -2000};
  const DepthMeshFootprint footprint{1, 1, 8, 8};
  EXPECT_FALSE(ClassifyCapCorners(grid, plane, footprint));
  // The code is set after the classification, which would have kept it anyway. It stands in for a
  // wall pass that chose the main diagonal.
  grid.Cell(4, 4) |= 6 * kDepthCellSplitUnit;
  RecordedCap cap;
  TraceDepthMeshCap(grid, plane, footprint, cap);
  // Cells (3, 3), (3, 4) and (4, 3) one triangle each; cell (4, 4), split
  // along its main diagonal, two in one primitive.
  ASSERT_EQ(cap.primitives.size(), 4u);
  for (const Primitive& p : cap.primitives) EXPECT_EQ(p.kind, CapPrimitive::kTriangles);
  EXPECT_EQ(cap.primitives[3].points.size(), 6u);
  // Depth goes from 1000 to 3000 between neighbours, so the plane at 2000 is crossed halfway, at
  // 4.5. The third point is the crossing on the diagonal, which exists only with this split.
  EXPECT_EQ(cap.primitives[3].points[0], (Double4{4, 4, 2000, 1}));
  EXPECT_EQ(cap.primitives[3].points[1], (Double4{4.5, 4, 2000, 1}));
  EXPECT_EQ(cap.primitives[3].points[2], (Double4{4.5, 4.5, 2000, 1}));
  // Without the split code the same corner is the single triangle of the
  // anti-diagonal split.
  grid.Cell(4, 4) &= ~kDepthCellSplitBits;
  RecordedCap unsplit;
  TraceDepthMeshCap(grid, plane, footprint, unsplit);
  EXPECT_EQ(unsplit.primitives[3].points.size(), 3u);
}

TEST(DepthMeshCap, EveryCapVertexIsFiniteAndOnThePlane) {
  // The fixed seed makes a failure repeatable. The expectations hold for whatever depths are
  // drawn, so they do not depend on the particular sequence.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> depth(0, 4000);
  std::uniform_int_distribution<int> background(0, 9);
  for (int round = 0; round < 20; ++round) {
    DepthMeshGrid grid = FlatGrid(24, 0);
    for (int r = 0; r < 24; ++r)
      for (int c = 0; c < 24; ++c) grid.SetDepth(r, c, background(random) == 0 ? kDepthBackground : depth(random));
    MarkDepthEdges(grid, kBits24);
    RecordedWalls walls;
    TraceDepthMeshWalls(grid, walls);
    // The slopes change sign over the rounds, and a slope is exactly zero in x at round 8 and in y
    // at round 3.
    const Double4 plane = OrientNearPlane(Double4{0.5 * round - 4, 3.0 - round, -1, 2000});
    const DepthMeshFootprint footprint{1, 1, 23, 23};
    ClassifyCapCorners(grid, plane, footprint);
    RecordedCap cap;
    TraceDepthMeshCap(grid, plane, footprint, cap);
    EXPECT_FALSE(cap.open);
    for (const Primitive& p : cap.primitives) {
      EXPECT_GE(p.points.size(), 3u);
      for (const Double4& v : p.points) {
        for (double x : v) ASSERT_TRUE(std::isfinite(x));
        // The tolerance grows with the size of the terms, because background points bring in very
        // large depths whose rounding error would exceed a fixed limit.
        const double scale = std::fabs(plane[0] * v[0]) + std::fabs(plane[1] * v[1]) + std::fabs(plane[2] * v[2]) +
                             std::fabs(plane[3] * v[3]);
        EXPECT_LE(std::fabs(PlaneValue(plane, v)), 1e-9 * scale);
      }
    }
  }
}

TEST(DepthMeshCap, ANearPlaneAlongTheRaysGivesCornersAtInfinity) {
  DepthMeshGrid grid = FlatGrid(8, 1000);
  // The plane x = 3.5 runs along the depth direction, so no depth at a grid point lies on it.
  // Columns 1 to 3 are shadowed, and their cap corners become directions with w = 0 in place of a
  // division by zero.
  const Double4 plane = OrientNearPlane(Double4{1, 0, 0, -3.5});
  const DepthMeshFootprint footprint{1, 1, 6, 6};
  EXPECT_FALSE(ClassifyCapCorners(grid, plane, footprint));
  RecordedCap cap;
  TraceDepthMeshCap(grid, plane, footprint, cap);
  ASSERT_FALSE(cap.primitives.empty());
  EXPECT_EQ(cap.primitives[0].kind, CapPrimitive::kQuads);
  for (const Double4& v : cap.primitives[0].points) EXPECT_EQ(v[3], 0);
}
