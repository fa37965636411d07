// The spatial questions a surface answers about its draw grid: where the
// z axis crosses it, the nearest ray hit, the height below a point and the
// cell under a window point.
#include "engine/3d/geometry/surface_pick.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/app/app_context.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/types/type_matrix.h"

namespace {

using OwnedGrid = OwnedBlock<XYZMatrix>;

XYZ Minus(XYZ a, XYZ b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ Plus(XYZ a, XYZ b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
XYZ Times(XYZ a, float t) { return {a.x * t, a.y * t, a.z * t}; }
// The share is not clamped: a t outside 0 to 1 continues the line beyond its ends.
XYZ Between(XYZ a, XYZ b, float t) { return Plus(a, Times(Minus(b, a), t)); }
XY Between(XY a, XY b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A copy of the grid moved by the matrix (the grid itself without one).
OwnedGrid MovedCopy(const XYZMatrix* grid, const Matrix4* matrix) {
  // The copy leaves the surface's own grid untouched. It can be null, which callers must check.
  OwnedGrid copy(NewXYZMatrix(grid));
  if (copy && matrix) Transform(*matrix, copy.get());
  return copy;
}

// The grid's points through the matrix, in memory kept from pick to pick:
// a world picks its nodes on every pointer move.
const XYZ* MovedPoints(const XYZMatrix& grid, const Matrix4* matrix, std::vector<XYZ>& scratch) {
  // assign reuses the vector's capacity. The returned pointer holds only until the same scratch
  // vector is filled again.
  scratch.assign(grid.Points(), grid.Points() + grid.PointCount());
  if (matrix)
    for (XYZ& p : scratch) Transform(*matrix, p);
  return scratch.data();
}

// Whether the grid's x and y bounds hold the z axis.
bool SpansZAxis(const XYZMatrix& grid) {
  float loX = kUnsetValue, loY = kUnsetValue, hiX = -kUnsetValue, hiY = -kUnsetValue;
  for (int64_t k = 0; k < grid.PointCount(); ++k) {
    const XYZ p = grid.Points()[k];
    loX = std::min(loX, p.x), hiX = std::max(hiX, p.x);
    loY = std::min(loY, p.y), hiY = std::max(hiY, p.y);
  }
  // Bounds that merely touch the axis count as holding it, so a grid with x from 0 to 4 is still
  // examined.
  return !(loX > 0 || loY > 0 || hiX < 0 || hiY < 0);
}

// The grid indices of a cell's corners in the ring (r-1, c-1), (r-1, c),
// (r, c), (r, c-1).
struct Ring {
  int index[4];
  // With 5 columns, cell (2, 3) has the corners 7, 8, 13 and 12. Walking round the cell lets
  // corner k and corner (k + 1) % 4 form edge k.
  Ring(int r, int c, int columns)
      : index{(r - 1) * columns + c - 1, (r - 1) * columns + c, r * columns + c, r * columns + c - 1} {}
};

// A cell is named by its far corner, hence the start at 1. A grid with fewer than two rows or
// columns has no cells and visit is not called.
template <class Visit>
void ForEachCell(const XYZMatrix& grid, Visit visit) {
  for (int r = 1; r < grid.rows; ++r)
    for (int c = 1; c < grid.columns; ++c) visit(r, c);
}

// The initial ring is only a placeholder; the record has meaning once NearestAxisHit has returned
// true.
struct AxisHit {
  unsigned long flags = 0;
  float depth = kUnsetValue;
  int index = 0;
  Ring ring{1, 1, 2};
};

// The nearest positive crossing of the z axis over every cell.
bool NearestAxisHit(const XYZMatrix& grid, AxisHit& best) {
  bool found = false;
  ForEachCell(grid, [&](int r, int c) {
    const Ring ring(r, c, grid.columns);
    const XYZ corners[4] = {grid.Points()[ring.index[0]], grid.Points()[ring.index[1]], grid.Points()[ring.index[2]],
                            grid.Points()[ring.index[3]]};
    AxisHit hit;
    // The axis is tested as the point (0, 0) with no tolerance. Crossings at depth 0 or below are
    // dropped, so only those ahead of the origin along +z compete.
    if (!PickOnQuad(XY{0, 0}, 0, corners, hit.flags, hit.depth, hit.index) || !(hit.depth > 0)) return;
    // On equal depths the cell visited first stays.
    if (found && !(hit.depth < best.depth)) return;
    hit.ring = ring;
    best = hit;
    found = true;
  });
  return found;
}

// The direction of a surface normal at a grid point once the grid has gone
// through the matrix.
XYZ MovedNormal(const Matrix4* matrix, XYZ point, XYZ normal) {
  if (matrix) TransformVector(*matrix, point, normal);
  return normal;
}

// Solves the cell's plane for y at the given x and z. With a corner at (0, 2, 0) and the normal
// (0.6, 0.8, 0), x = 4 gives 2 - 4 * 0.6 / 0.8 = -1. A degenerate or nearly upright cell would
// divide by almost nothing, so it returns the first corner's y.
float PlaneHeight(const XYZ (&corner)[4], XYZ at) {
  XYZ n = GetNormal(corner[0], corner[1], corner[2], corner[3]);
  Normalization(n);
  const XYZ p = corner[0];
  if ((n.x == 0 && n.y == 0 && n.z == 0) || std::fabs(n.y) < 0.0001f) return p.y;
  return p.y - ((at.z - p.z) * n.z + (at.x - p.x) * n.x) / n.y;
}

// The share of `value` between a and b; 0 when they are within 0.0001.
float ShareBetween(float value, float a, float b) { return std::fabs(b - a) > 0.0001f ? (value - a) / (b - a) : 0; }

}  // namespace

// For a at y 1, z 0 and b at y 3, z 4, a point at z = 1 gives 1.5. Extents of 0.0001 or less count
// as none, which keeps the divisions stable.
float EdgeHeight(XYZ a, XYZ b, XYZ at) {
  if (std::fabs(b.z - a.z) > 0.0001f) return a.y + (b.y - a.y) * (at.z - a.z) / (b.z - a.z);
  if (std::fabs(b.x - a.x) > 0.0001f) return a.y + (b.y - a.y) * (at.x - a.x) / (b.x - a.x);
  return std::max(a.y, b.y);
}

// In the square (0,0), (4,0), (4,2), (0,2) the point (1,1) gives u = 0.25, u2 = 0.75 and v = 0.5.
// u2 is the larger because the corners run round the quad, so the edge q2-q3 goes the opposite
// way. An edge with almost no width in x gets the share 0.
QuadShares::QuadShares(XY point, const XYZ (&q)[4]) {
  u = ShareBetween(point.x, q[0].x, q[1].x);
  u2 = ShareBetween(point.x, q[2].x, q[3].x);
  const XYZ a = Between(q[0], q[1], u), b = Between(q[2], q[3], u2);
  v = ShareBetween(point.y, a.y, b.y);
}

// The four values must be in the same corner order as the quad that the shares were made from.
XYZ QuadShares::Blend(const XYZ (&w)[4]) const { return Between(Between(w[0], w[1], u), Between(w[2], w[3], u2), v); }

XY QuadShares::Blend(const XY (&w)[4]) const { return Between(Between(w[0], w[1], u), Between(w[2], w[3], u2), v); }

XY EdgeTexCoord(XY point, XYZ qa, XYZ qb, XY ta, XY tb) {
  return {qb.x != qa.x ? ta.x + (tb.x - ta.x) * (point.x - qa.x) / (qb.x - qa.x) : ta.x,
          qb.y != qa.y ? ta.y + (tb.y - ta.y) * (point.y - qa.y) / (qb.y - qa.y) : ta.y};
}

bool Surface::GetMinPlusZ(Matrix4* matrix, float& z) {
  const XYZMatrix* grid = GetDrawPoints();
  if (!grid) return false;
  OwnedGrid copy = MovedCopy(grid, matrix);
  // The bounds test is a cheap way out before every cell is tried. z is written only on success.
  if (!copy || !SpansZAxis(*copy)) return false;
  AxisHit hit;
  if (!NearestAxisHit(*copy, hit)) return false;
  z = hit.depth;
  return true;
}

// The ray is the z axis in the space the matrix leads to, while the hit point and normal are
// handed back in the surface's own space. If the matrix has no inverse, both stay in the moved
// space.
bool Surface::GetRayHitPosition(XYMatrix*, Matrix4* matrix, XYZ& hitPoint, XYZ& normal, XY&, float& distance) {
  const XYZMatrix* grid = GetDrawPoints();
  if (!grid) return false;
  OwnedGrid copy = MovedCopy(grid, matrix);
  if (!copy || !SpansZAxis(*copy)) return false;
  const XYZMatrix* normals = GetNormals();
  // Once the bounds test has passed, a miss leaves distance at kUnsetValue; the earlier returns do
  // not touch it.
  distance = kUnsetValue;
  AxisHit hit;
  if (!NearestAxisHit(*copy, hit)) return false;
  distance = hit.depth;
  // Vertex normals belong to the unmoved grid: they are moved with it so
  // that every kind of hit gives its normal in the same space.
  auto vertexNormal = [&](int corner) {
    const int k = hit.ring.index[corner];
    // Without a normal grid every vertex counts as facing +z.
    return normals ? MovedNormal(matrix, grid->Points()[k], normals->Points()[k]) : XYZ{0, 0, 1};
  };
  if (hit.flags & kPickFlagNode) {
    normal = vertexNormal(hit.index);
  } else if (hit.flags & kPickFlagEdge) {
    // The edge's two end normals are averaged; the modulo joins corner 3 back to corner 0.
    normal = Times(Plus(vertexNormal(hit.index), vertexNormal((hit.index + 1) % 4)), 0.5f);
  } else {
    const XYZ* p = copy->Points();
    // An interior hit takes the normal of the moved cell itself, so it needs no vertex normals.
    normal = GetNormal(p[hit.ring.index[0]], p[hit.ring.index[1]], p[hit.ring.index[2]], p[hit.ring.index[3]]);
  }
  hitPoint = {0, 0, distance};
  if (matrix) {
    Matrix4 inverse;
    std::copy(&(*matrix)[0][0], &(*matrix)[0][0] + 16, &inverse[0][0]);
    if (GetInverseMatrix(inverse)) TransformVector(inverse, hitPoint, normal);
  }
  Normalization(normal);
  XYZWHD box{};
  BoundBox(box, 1);
  if (matrix) Transform(matrix, box);
  // When the ray's origin lies strictly inside the moved bounding box, the normal is turned round.
  // An origin on the box's face does not count as inside.
  if (box.x < 0 && box.x + box.w > 0 && box.y < 0 && box.y + box.h > 0 && box.z < 0 && box.z + box.d > 0)
    normal = Times(normal, -1);
  return true;
}

// Finds the highest point of the surface that is strictly below the position. The grid is moved by
// the matrix but the position is not, so the position must already be in the moved space.
bool Surface::GetHeight(XYZ position, Matrix4* matrix, float& height) {
  const XYZMatrix* grid = GetDrawPoints();
  if (!grid) return false;
  OwnedGrid copy = MovedCopy(grid, matrix);
  int fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;
  if (!copy || !GetFromTo(fromRow, fromColumn, toRow, toColumn)) return false;
  // The limits are cut to the copy's size, since they are used as exclusive ends for indexing its
  // points.
  toRow = std::min(toRow, copy->rows);
  toColumn = std::min(toColumn, copy->columns);
  // Ten values hold five (z, x) pairs: the four corners and the first one again to close the
  // outline. The one stream is refilled for every cell.
  OwnedBlock<GeoStream> outline(NewGeoStream(10));
  if (!outline) return false;
  height = kUnsetValue;
  const uint32_t insideTest = GetHitSettings().interiorTest;
  for (int r = fromRow + 1; r < toRow; ++r)
    for (int c = fromColumn + 1; c < toColumn; ++c) {
      const Ring ring(r, c, copy->columns);
      XYZ corner[4];
      for (int k = 0; k < 4; ++k) corner[k] = copy->Points()[ring.index[k]];
      for (int k = 0; k < 5; ++k) {
        (*outline)[2 * k] = corner[k % 4].z;
        (*outline)[2 * k + 1] = corner[k % 4].x;
      }
      uint32_t code = 0;
      int index = 0;
      // The position is passed as z, then x, to match the order of the outline's pairs.
      CommonHitTest(outline.get(), position.z, position.x, code, insideTest, 0.001f, index);
      if (!code) continue;
      // An index outside 0 to 3 falls back to corner 0 for a vertex hit and to the closing edge 3
      // for an edge hit, so corner[] is not read out of bounds.
      const int k = index < 0 || index > 3 ? (code & kHitVertex ? 0 : 3) : index;
      float candidate = 0;
      if (code & kHitVertex) candidate = corner[k].y;
      else if (code & kHitEdge) candidate = EdgeHeight(corner[k], corner[(k + 1) % 4], position);
      else candidate = PlaneHeight(corner, position);
      // With the position at y = 10 and candidates 2, 7 and 12, the result is 7: 12 is not below
      // the position and 7 beats 2.
      if (candidate < position.y && (height == kUnsetValue || candidate > height)) height = candidate;
    }
  return height != kUnsetValue;
}

// Tests each cell's projected quad against the window point and keeps the hit with the greatest
// world z. Without a surface shape as holder or without an outmost model there is no hit.
bool Surface::Pick(XY point, XYMatrix* texCoords, Matrix4* matrix, EditState state, SurfacePickInfo& info,
                   unsigned char fill) {
  const float tolerance = GetHitSettings().hitTolerance;
  if (SurfaceType() != 2) {
    XYZWHD box{};
    BoundBox(box, kBoxDrawnAndControl);
    unsigned long flags = 0;
    if (!PickOnBox(point, tolerance, matrix, box, flags)) return false;
  }
  const XYZMatrix* grid = (state.flags & EditState::kControlGrid) ? GetControlPoints() : GetDrawPoints();
  if (!grid || grid->rows < 1 || grid->columns < 1) return false;
  const int C = grid->columns;
  // The end index is inclusive, and a negative or too large one means the last row: 5 rows with
  // end_i = -1 end at row 4.
  const int lastRow = end_i < 0 || end_i >= grid->rows ? grid->rows - 1 : end_i;
  const int lastColumn = end_j < 0 || end_j >= C ? C - 1 : end_j;
  const int firstRow = std::max(start_i, 0), firstColumn = std::max(start_j, 0);

  Object3D* shape = AsObject3D(HoldingNode());
  if (shape && !(shape->ObjTag3D() & kTag3DSurfaceShape)) shape = nullptr;
  Model3D* world = GetOutmostModel();
  if (!shape || !world) return false;
  // Projected and world points are read side by side in the loop, so each needs its own buffer.
  // Being per thread, the buffers are not shared between simultaneous picks.
  thread_local std::vector<XYZ> projectedScratch, worldScratch;
  const XYZ* projected = MovedPoints(*grid, matrix, projectedScratch);
  Matrix4 placement;
  const XYZ* worldPoints = MovedPoints(*grid, shape->GetGeometryMatrix(placement) ? &placement : nullptr, worldScratch);
  const XYZMatrix* normals = GetNormals();
  // Normals are read with the picked grid's indices, so a normal grid with a different number of
  // points cannot be used.
  if (normals && normals->PointCount() != grid->PointCount()) normals = nullptr;

  const XYZ eye = world->eye;
  const XYZ axis = Minus(world->centre, world->eye);
  // The cone is made wider than viewAngle itself: an angle of 45 degrees becomes about 54.7.
  const float halfAngle = std::atan(std::tan(float(world->viewAngle)) * 1.4143f);

  bool accepted = false;
  SurfacePickInfo found;
  unsigned long hitKind = 0;
  PickStruct* record = g_appContext ? &g_appContext->pickInfo : nullptr;
  for (int r = firstRow + 1; r <= lastRow; ++r)
    for (int c = firstColumn + 1; c <= lastColumn; ++c) {
      // This order starts at (r, c), unlike Ring: with 5 columns, cell (2, 3) gives 13, 12, 7, 8.
      // q, w and the texture and normal lookups all follow it, so one corner number fits them all.
      const int index[4] = {r * C + c, r * C + c - 1, (r - 1) * C + c - 1, (r - 1) * C + c};
      XYZ q[4], w[4];
      bool seen = false;
      for (int k = 0; k < 4; ++k) {
        q[k] = projected[index[k]];
        w[k] = worldPoints[index[k]];
        // One corner within the cone around the view axis is enough for the cell to be tested.
        seen = seen || VectorAngle(Minus(w[k], eye), axis) < halfAngle;
      }
      if (!seen) continue;
      unsigned long flags = 0;
      float depth = 0;
      int corner = 0;
      if (!PickOnQuad(point, tolerance, q, flags, depth, corner)) continue;
      // The shares come from the projected quad but are applied to the world corners, which turns
      // the window point into a world position.
      const QuadShares shares(point, q);
      const XYZ position = shares.Blend(w);
      // Only a strictly greater z replaces an accepted hit; among equals the first cell stays.
      if (accepted && !(position.z > found.depth)) continue;
      accepted = true;
      found.depth = position.z;
      hitKind = flags & kPickFlagNode ? kSurfaceHitPoint : flags & kPickFlagEdge ? kSurfaceHitEdge : kSurfaceHitCell;
      if (record) {
        // Each better hit clears the record before adding its indices, so in the end it lists only
        // the winner's: one for a point, two for an edge, four for a cell.
        record->ClearPickInfo();
        const int edge[2] = {index[corner], index[(corner + 1) % 4]};
        const std::span<const int> picked = hitKind == kSurfaceHitPoint  ? std::span<const int>(edge, 1)
                                            : hitKind == kSurfaceHitEdge ? std::span<const int>(edge, 2)
                                                                         : std::span<const int>(index, 4);
        record->hitIndices.insert(record->hitIndices.end(), picked.begin(), picked.end());
      }
      // Without fill the loop still has to go on, because a later cell may give a greater depth.
      if (!fill) continue;
      const bool haveTex = texCoords && texCoords->PointCount() == grid->PointCount();
      auto tex = [&](int k) { return haveTex ? texCoords->Points()[index[k]] : XY{0, 0}; };
      auto vertexNormal = [&](int k) { return normals ? normals->Points()[index[k]] : XYZ{0, 0, 0}; };
      XYZ normal{0, 0, 0};
      if (hitKind == kSurfaceHitPoint) {
        // A point hit snaps to the grid point, while found.depth keeps the z blended at the window
        // point, so the two may differ slightly.
        found.position = w[corner];
        if (haveTex) found.texCoord = tex(corner);
        normal = vertexNormal(corner);
      } else if (hitKind == kSurfaceHitEdge) {
        const int a = corner, b = (corner + 1) % 4;
        found.position = position;
        if (haveTex) found.texCoord = EdgeTexCoord(point, q[a], q[b], tex(a), tex(b));
        normal = Plus(vertexNormal(a), vertexNormal(b));
      } else {
        found.position = position;
        if (haveTex) {
          const XY t[4] = {tex(0), tex(1), tex(2), tex(3)};
          found.texCoord = shares.Blend(t);
        }
        // The sum is not divided by four, since the normalization below removes the length anyway.
        for (int k = 0; k < 4; ++k) normal = Plus(normal, vertexNormal(k));
      }
      Normalization(normal);
      found.normal = normals ? normal : XYZ{0, 0, 1};
      found.row = r;
      found.column = c;
    }
  if (!accepted) return false;
  // A miss leaves info untouched. Without fill only its depth is written, because the other fields
  // of found were not worked out.
  if (fill) info = found;
  info.depth = found.depth;
  if (record) record->hitKind = hitKind;
  return true;
}
