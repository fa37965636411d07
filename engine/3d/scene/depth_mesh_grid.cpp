/*
 * Turns a square grid of depth samples into shadow geometry: walls where neighbouring depths jump,
 * and a cap on the near plane where the mesh lies on its shadowed side. MarkDepthEdges flags the
 * jumps and links the flagged cells of a row, then TraceDepthMeshWalls follows the links and
 * stores how it split each cell. For the cap, ClassifyCapCorners sets the shadow bits and
 * TraceDepthMeshCap reads them together with the stored splits. The passes share one word per cell
 * and must run in that order, since marking overwrites the words of the cells it visits. Triangles
 * and cap shapes go to the caller's sinks.
 */
#include "engine/3d/scene/depth_mesh_grid.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

int64_t DepthSign(int64_t v) { return (v > 0) - (v < 0); }

double PlaneDot(const Double4& a, const Double4& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

// Corners of a cell as (row, column) offsets.
enum CellCorner { kCornerBL, kCornerBR, kCornerTL, kCornerTR };
// Indexed by CellCorner. Rows grow upward, so a top corner lies one row further on.
constexpr int kCellCornerRow[4] = {0, 0, 1, 1};
constexpr int kCellCornerColumn[4] = {0, 1, 0, 1};

// The wall triangles of each split code (2 to 7), in corners.
struct WallTriangles {
  int count;
  CellCorner corners[6];
};
// Indexed by split code; codes 0 and 1 draw nothing. Even codes cut along the main diagonal (BL to
// TR), odd ones along the anti-diagonal (BR to TL), and CapCaseOf relies on that parity. With
// columns to the right and rows upward, the triangles wind counterclockwise.
constexpr WallTriangles kWallTriangles[8] = {
    {0, {}},
    {0, {}},
    {1, {kCornerBL, kCornerBR, kCornerTR}},
    {1, {kCornerBL, kCornerBR, kCornerTL}},
    {1, {kCornerBL, kCornerTR, kCornerTL}},
    {1, {kCornerTL, kCornerBR, kCornerTR}},
    {2, {kCornerBL, kCornerBR, kCornerTR, kCornerBL, kCornerTR, kCornerTL}},
    {2, {kCornerBL, kCornerBR, kCornerTL, kCornerTL, kCornerBR, kCornerTR}},
};

// Points of the cap table: the corner points over the cell's samples, and
// the points where the mesh edges between them cross the near plane.
enum CapPoint : uint8_t {
  // The four corners keep the order of CellCorner and the edges that of kEdgeEnds, because
  // TraceCapCell turns these values straight into indices.
  kCapBL,
  kCapBR,
  kCapTL,
  kCapTR,
  kEdgeBottom,
  kEdgeTop,
  kEdgeLeft,
  kEdgeRight,
  kEdgeMain,
  kEdgeAnti,
};
// The two samples of each edge point.
constexpr CellCorner kEdgeEnds[6][2] = {{kCornerBL, kCornerBR}, {kCornerTL, kCornerTR}, {kCornerBL, kCornerTL},
                                        {kCornerBR, kCornerTR}, {kCornerBL, kCornerTR}, {kCornerBR, kCornerTL}};

// A triangle, quadrilateral or pentagon by its number of points.
struct CapShape {
  int count;
  CapPoint points[5];
};
struct CapCase {
  int count;
  CapShape shapes[2];
};

CapPrimitive PrimitiveOf(const CapShape& shape) {
  return shape.count == 3 ? CapPrimitive::kTriangles : shape.count == 4 ? CapPrimitive::kQuads : CapPrimitive::kPolygon;
}

// The cap table's case for a cell: its split code chooses the diagonal; a
// cell the wall pass did not draw is split along the main diagonal when that
// diagonal's corners agree and the other's do not.
const CapCase& CapCaseOf(uint32_t word) {
  // Dividing by the lowest corner bit gives a table index in which BL counts 1, TL 2, BR 4 and TR
  // 8. Only 1 to 14 make sense here: the tables have no entry 15, and TraceDepthMeshCap handles
  // empty and full cells itself.
  const uint32_t corners = (word & kDepthCellCornerBits) / kDepthCellShadowBL;
  const uint32_t code = (word & kDepthCellSplitBits) / kDepthCellSplitUnit;
  bool alongMain = code % 2 == 0;
  // This keeps a single odd corner in one piece. With only BL shadowed, TL and BR agree while BL
  // and TR do not, so kAnti[1] gives one triangle where kMain[1] would need two. When both
  // diagonals agree, as with BL and TR alone, the anti-diagonal is taken.
  if (code == 0) {
    const bool mainAgrees = !(word & kDepthCellShadowBL) == !(word & kDepthCellShadowTR);
    const bool antiAgrees = !(word & kDepthCellShadowTL) == !(word & kDepthCellShadowBR);
    alongMain = mainAgrees && !antiAgrees;
  }
  // Triangles, quadrilaterals and pentagons.
  constexpr auto T = [](CapPoint p, CapPoint q, CapPoint r) { return CapShape{3, {p, q, r}}; };
  constexpr auto Q = [](CapPoint p, CapPoint q, CapPoint r, CapPoint s) { return CapShape{4, {p, q, r, s}}; };
  constexpr auto P = [](CapPoint p, CapPoint q, CapPoint r, CapPoint s, CapPoint t) {
    return CapShape{5, {p, q, r, s, t}};
  };
  constexpr CapPoint BL = kCapBL, BR = kCapBR, TL = kCapTL, TR = kCapTR;
  constexpr CapPoint b = kEdgeBottom, t = kEdgeTop, l = kEdgeLeft, r = kEdgeRight, m = kEdgeMain, a = kEdgeAnti;
  // By corner bits / 0x10 (1 to 14): the shadowed parts of the cell's two
  // triangles when it is split along the main diagonal, and along the anti-diagonal.
  static constexpr CapCase kMain[15] = {
      {0, {}},
      {2, {T(BL, b, m), T(BL, m, l)}},
      {1, {T(TL, l, t)}},
      {2, {T(BL, b, m), Q(BL, m, t, TL)}},
      {1, {T(BR, b, r)}},
      {2, {T(BL, l, m), Q(BL, m, r, BR)}},
      {2, {T(TL, t, l), T(BR, b, r)}},
      {2, {Q(BL, TL, t, m), Q(BL, m, r, BR)}},
      {2, {T(TR, t, m), T(TR, m, r)}},
      {2, {Q(BL, TR, t, l), Q(BL, TR, r, b)}},
      {2, {T(TR, m, r), Q(TL, l, m, TR)}},
      {1, {P(TL, BL, b, r, TR)}},
      {2, {T(TR, m, t), Q(BR, b, m, TR)}},
      {1, {P(BL, l, t, TR, BR)}},
      {2, {Q(TL, TR, m, l), Q(TR, BR, b, m)}},
  };
  // Same index as kMain. Entry 7 (BL, TL and BR shadowed) is a single pentagon, since only the
  // triangle at TR is cut.
  static constexpr CapCase kAnti[15] = {
      {0, {}},
      {1, {T(BL, b, l)}},
      {2, {T(TL, a, t), T(TL, l, a)}},
      {2, {T(TL, t, a), Q(TL, a, b, BL)}},
      {2, {T(BR, b, a), T(BR, a, r)}},
      {2, {T(BR, a, r), Q(BL, l, a, BR)}},
      {2, {Q(TL, BR, r, t), Q(TL, BR, b, l)}},
      {1, {P(BL, TL, t, r, BR)}},
      {1, {T(TR, t, r)}},
      {2, {T(TR, t, r), T(BL, b, l)}},
      {2, {T(TL, a, l), Q(TL, a, r, TR)}},
      {2, {Q(TL, BL, b, a), Q(TL, a, r, TR)}},
      {2, {T(BR, b, a), Q(BR, a, t, TR)}},
      {2, {Q(BL, l, a, BR), Q(BR, a, t, TR)}},
      {1, {P(l, TL, TR, BR, b)}},
  };
  return alongMain ? kMain[corners] : kAnti[corners];
}

// The point over the sample (x, y) on the near plane.
Double4 CapCornerPoint(const Double4& plane, int x, int y) {
  const double z = -(plane[0] * x + plane[1] * y + plane[3]);
  if (plane[2] > 0) return Double4{plane[2] * x, plane[2] * y, z, plane[2]};
  return Double4{-plane[2] * x, -plane[2] * y, -z, -plane[2]};
}

// Where the mesh edge between the grid points u and v crosses the plane.
Double4 CapEdgePoint(const Double4& plane, const Double4& u, const Double4& v) {
  const double su = PlaneDot(plane, u), sv = PlaneDot(plane, v);
  // The share of v at which the plane's value reaches zero: su = -1 and sv = 3 give 0.25. Mixing
  // all four components, w included, keeps this right for background points, whose w is 0.01.
  const double f = su / (su - sv);
  Double4 point;
  for (size_t i = 0; i < 4; ++i) point[i] = (1 - f) * u[i] + f * v[i];
  return point;
}

// Draws a cell that is partly in shadow. With no corner shadowed there would be an End without a
// Begin, so callers must skip such cells.
void TraceCapCell(const DepthMeshGrid& grid, const Double4& plane, int y, int x, DepthMeshCapSink& sink) {
  Double4 samples[4];
  for (int k = 0; k < 4; ++k) {
    const int row = y + kCellCornerRow[k], column = x + kCellCornerColumn[k];
    samples[k] = DepthMeshGridPoint(column, row, grid.Depth(row, column));
  }
  auto point = [&](CapPoint p) {
    // Corner points lie over the samples on the plane; the others are found on the mesh edges and
    // need the sample depths.
    if (p <= kCapTR) return CapCornerPoint(plane, x + kCellCornerColumn[p], y + kCellCornerRow[p]);
    const CellCorner* ends = kEdgeEnds[p - kEdgeBottom];
    return CapEdgePoint(plane, samples[ends[0]], samples[ends[1]]);
  };
  const CapCase& cell = CapCaseOf(grid.Cell(y, x));
  for (int i = 0; i < cell.count; ++i) {
    const CapShape& shape = cell.shapes[i];
    // Neighbouring shapes with the same number of points share one Begin and End. A pentagon
    // stands alone because a polygon primitive takes all its vertices as one outline.
    const bool joinsPrevious = i > 0 && shape.count != 5 && shape.count == cell.shapes[i - 1].count;
    if (!joinsPrevious) {
      if (i > 0) sink.End();
      sink.Begin(PrimitiveOf(shape));
    }
    for (int k = 0; k < shape.count; ++k) sink.Vertex(point(shape.points[k]));
  }
  sink.End();
}

// v cut to lo or hi beyond them (NaN counts as beyond lo), else its
// integer part.
int TruncateWithin(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return int(std::trunc(v));
}

}  // namespace

// The factors are widened before multiplying so that the product is not formed in int.
DepthMeshGrid::DepthMeshGrid(int size)
    : size_(size), depth_(size_t(size) * size_t(size)), cells_(size_t(size) * size_t(size)) {}

std::optional<DepthMeshGrid> DepthMeshGrid::Create(int size) {
  if (size < 1 || size > kLargestSize) return std::nullopt;
  return DepthMeshGrid(size);
}

// Scales fractions of the largest signed value of the given width up to a common 32-bit range. For
// 24 bits the largest is 8388607 and the shift 9, so the first threshold is 8191 << 9 = 4193792.
// At 16 bits the other two come out as 0. Other widths than 16 to 32 give no thresholds.
std::optional<DepthEdgeThresholds> DepthEdgeThresholdsFor(int depthBits) {
  if (depthBits < 16 || depthBits > 32) return std::nullopt;
  const int32_t largest = int32_t((int64_t{1} << (depthBits - 1)) - 1);
  const int shift = 33 - depthBits;
  return DepthEdgeThresholds{(largest >> 10) << shift, (largest >> 15) << shift, (largest >> 18) << shift};
}

bool IsDepthDiscontinuity(int32_t before, int32_t p, int32_t q, int32_t after, const DepthEdgeThresholds& thresholds) {
  // Taken in 64 bits, as two int32 depths can differ by more than an int32 holds.
  const int64_t jump = int64_t{q} - p;
  const int64_t size = std::llabs(jump);
  if (size <= thresholds.small) return false;
  if (size > thresholds.large) return true;
  const int64_t sign = DepthSign(jump);
  const int64_t bendBefore = int64_t{before} - 2 * int64_t{p} + q;
  const int64_t bendAfter = int64_t{p} - 2 * int64_t{q} + after;
  // A middling jump counts only if it is steeper than the steps on both sides, which keeps even
  // slopes whole. Depths 0, 0, 100, 100 give bends of 100 and -100, an edge if the bend threshold
  // is below 100; the ramp 0, 100, 200, 300 gives 0 and 0.
  return sign * bendBefore > thresholds.bend && sign * bendAfter < -int64_t{thresholds.bend};
}

void MarkDepthEdges(DepthMeshGrid& grid, const DepthEdgeThresholds& thresholds) {
  const int size = grid.Size();
  // Row 0 is not visited as `here`, but it serves as `below` for k = 1, so old marks and links
  // must go first.
  for (int c = 0; c < size; ++c) grid.Cell(0, c) = 0;
  // Each test reads one sample before and two after, so a grid of three or fewer has nothing to
  // test.
  if (size - 2 <= 1) return;
  for (int k = 1; k <= size - 3; ++k) {
    const int32_t* before = &grid.Depth(k - 1, 0);
    const int32_t* here = &grid.Depth(k, 0);
    const int32_t* above = &grid.Depth(k + 1, 0);
    const int32_t* beyond = &grid.Depth(k + 2, 0);
    uint32_t* cells = &grid.Cell(k, 0);
    uint32_t* below = &grid.Cell(k - 1, 0);
    cells[0] = 0;
    // Cell (k − 1, i) is complete once column i of row k is tested: link it
    // to the last marked cell before it at once.
    int previous = 0;
    for (int i = 1; i <= size - 3; ++i) {
      uint32_t word = 0;
      if (IsDepthDiscontinuity(before[i], here[i], above[i], beyond[i], thresholds)) {
        // A jump between rows k and k + 1 in column i lies on the side shared by cells i - 1 and
        // i, so both are marked. Cell i - 1 already has its word, while cell i gets its own below.
        cells[i - 1] |= kDepthCellRightEdge;
        word = kDepthCellLeftEdge;
      }
      if (IsDepthDiscontinuity(here[i - 1], here[i], here[i + 1], here[i + 2], thresholds)) {
        below[i] |= kDepthCellTopEdge;
        word |= kDepthCellBottomEdge;
      }
      cells[i] = word;
      if (below[i] & kDepthCellEdgeBits) {
        // The link is the distance to the next marked cell, with column 0 as the head of the list.
        // Marks in columns 3 and 7 store 3 in cell 0 and 4 in cell 3; cell 7 keeps 0, which ends
        // the row. Adding suffices because the word was written afresh without a link.
        below[previous] += uint32_t(i - previous) * kDepthCellLinkUnit;
        previous = i;
      }
    }
  }
}

// Two marked sides that meet cut off the corner between them, which takes one triangle: right and
// bottom give code 2, the triangle BL, BR, TR. Other marks fill the whole cell with two triangles,
// split along the diagonal with the smaller depth difference; a tie gives 7.
int DepthMeshSplitCode(uint32_t word, int32_t bl, int32_t br, int32_t tl, int32_t tr) {
  switch (word & kDepthCellEdgeBits) {
    case 0:
      return 0;
    case kDepthCellRightEdge | kDepthCellBottomEdge:
      return 2;
    case kDepthCellLeftEdge | kDepthCellBottomEdge:
      return 3;
    case kDepthCellLeftEdge | kDepthCellTopEdge:
      return 4;
    case kDepthCellRightEdge | kDepthCellTopEdge:
      return 5;
    default:
      return std::llabs(int64_t{tr} - bl) < std::llabs(int64_t{tl} - br) ? 6 : 7;
  }
}

// Needs the marks and links of MarkDepthEdges. Returns the number of triangles sent to the sink,
// three corners each.
int TraceDepthMeshWalls(DepthMeshGrid& grid, DepthMeshWallSink& sink) {
  const int size = grid.Size();
  int triangles = 0;
  for (int r = 1; r <= size - 3; ++r) {
    // Column 0 only starts the list; a mark on that cell itself draws nothing.
    int c = 0;
    for (uint32_t link = grid.Cell(r, 0) / kDepthCellLinkUnit; link != 0 && c + int(link) < size;
         link = grid.Cell(r, c) / kDepthCellLinkUnit) {
      c += int(link);
      uint32_t& word = grid.Cell(r, c);
      if (!(word & kDepthCellEdgeBits)) continue;
      int32_t depth[4];
      for (int k = 0; k < 4; ++k) depth[k] = grid.Depth(r + kCellCornerRow[k], c + kCellCornerColumn[k]);
      const int code = DepthMeshSplitCode(word, depth[kCornerBL], depth[kCornerBR], depth[kCornerTL], depth[kCornerTR]);
      // Set, not added: a second pass over the same marks keeps the links.
      word = (word & ~kDepthCellSplitBits) | uint32_t(code) * kDepthCellSplitUnit;
      const WallTriangles& walls = kWallTriangles[code];
      for (int k = 0; k < 3 * walls.count; ++k) {
        const CellCorner corner = walls.corners[k];
        sink.Corner(c + kCellCornerColumn[corner], r + kCellCornerRow[corner], depth[corner]);
      }
      triangles += walls.count;
    }
  }
  return triangles;
}

Double4 DepthMeshGridPoint(int column, int row, int32_t depth) {
  // After division by w this is the same column and row at depth 1e10, beyond what an int32 depth
  // can reach, so the background lies behind real samples.
  if (depth == kDepthBackground) return Double4{0.01 * column, 0.01 * row, 100000000.0, 0.01};
  return Double4{double(column), double(row), double(depth), 1.0};
}

// Gives the sample range around the four projected corners, with a margin. The lower limits start
// at 1 because ClassifyCapCorners also writes to the cells one row and one column before. A
// footprint off the grid comes out empty: at size 8, x = 20 for all corners gives minx 8 and maxx
// 7, and the loops do not run.
DepthMeshFootprint NearPlaneFootprint(const std::array<Double4, 4>& corners, int size) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  double lowX = kInfinity, highX = -kInfinity, lowY = kInfinity, highY = -kInfinity;
  for (size_t k = 0; k < 4; ++k) {
    const double x = corners[k][0] / corners[k][3], y = corners[k][1] / corners[k][3];
    // A corner with w = 0 may divide to NaN, which would make the comparisons below meaningless.
    if (std::isnan(x) || std::isnan(y)) {
      // A corner of unknown direction: the whole grid.
      lowX = lowY = -kInfinity;
      highX = highY = kInfinity;
      continue;
    }
    lowX = std::min(lowX, x - 0.5);
    highX = std::max(highX, x + (k == 0 ? 1.5 : 1.6));
    lowY = std::min(lowY, y - 0.5);
    highY = std::max(highY, y + 1.6);
  }
  return DepthMeshFootprint{TruncateWithin(lowX, 1, size), TruncateWithin(lowY, 1, size),
                            TruncateWithin(highX, 0, size - 1), TruncateWithin(highY, 0, size - 1)};
}

// Negating all four components leaves the plane where it is but swaps its sides.
// ClassifyCapCorners takes a negative value as shadow, so the sign decides which side gets the
// cap; with plane[2] above zero, that is the side of smaller depth.
Double4 OrientNearPlane(const Double4& plane) {
  if (plane[2] >= 0) return plane;
  return Double4{-plane[0], -plane[1], -plane[2], -plane[3]};
}

// Returns whether every sample in the footprint is in shadow, which is also true of an empty
// footprint.
bool ClassifyCapCorners(DepthMeshGrid& grid, const Double4& plane, const DepthMeshFootprint& footprint) {
  bool allInShadow = true;
  for (int y = footprint.miny; y <= footprint.maxy; ++y) {
    for (int x = footprint.minx; x <= footprint.maxx; ++x) {
      uint32_t& word = grid.Cell(y, x);
      // Rows and columns must run upward: a cell is cleared at its BL sample, and its other three
      // corners come later and add their bits.
      word &= ~kDepthCellCornerBits;
      // Written as a negated test so that a sample exactly on the plane, or a NaN, counts as not
      // in shadow.
      if (!(PlaneDot(plane, DepthMeshGridPoint(x, y, grid.Depth(y, x))) < 0)) {
        allInShadow = false;
        continue;
      }
      // One sample is a corner of four cells, in each under a different name: BL here, TL one row
      // below, BR one column to the left and TR diagonally.
      word |= kDepthCellShadowBL;
      grid.Cell(y - 1, x) |= kDepthCellShadowTL;
      grid.Cell(y, x - 1) |= kDepthCellShadowBR;
      grid.Cell(y - 1, x - 1) |= kDepthCellShadowTR;
    }
  }
  return allInShadow;
}

void TraceDepthMeshCap(const DepthMeshGrid& grid, const Double4& plane, const DepthMeshFootprint& footprint,
                       DepthMeshCapSink& sink) {
  // Stops before maxy and maxx, because a cell there has corners outside the footprint that
  // ClassifyCapCorners did not look at.
  for (int y = footprint.miny; y < footprint.maxy; ++y) {
    int x = footprint.minx;
    while (x < footprint.maxx) {
      const uint32_t corners = grid.Cell(y, x) & kDepthCellCornerBits;
      if (corners == 0) {
        ++x;
      } else if (corners == kDepthCellCornerBits) {
        // A run of fully shadowed cells lies flat on the plane, so one quadrilateral covers it.
        // Full cells 2, 3 and 4 give end = 5, the column of the right side of cell 4.
        int end = x + 1;
        while (end < footprint.maxx && (grid.Cell(y, end) & kDepthCellCornerBits) == kDepthCellCornerBits) ++end;
        sink.Begin(CapPrimitive::kQuads);
        sink.Vertex(CapCornerPoint(plane, x, y + 1));
        sink.Vertex(CapCornerPoint(plane, x, y));
        sink.Vertex(CapCornerPoint(plane, end, y));
        sink.Vertex(CapCornerPoint(plane, end, y + 1));
        sink.End();
        x = end;
      } else {
        TraceCapCell(grid, plane, y, x, sink);
        ++x;
      }
    }
  }
}
