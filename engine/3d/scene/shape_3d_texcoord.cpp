/*
 * Computes texture coordinates for a point grid, one (u, v) per grid point in the same row-major
 * order. GetSurfaceTexCoord picks between mappings over the whole grid and, for textures with the
 * local style, mappings stretched over the surface's drawn range; both paths then choose by wrap
 * mode and fall back to arc length. A mapping reads its settings through TextureWrap, fills a
 * zeroed matrix and applies the flips last, with the arc-length and plane mappings fitting the
 * texture window just before that. The caller owns the returned matrix, and null means that the
 * grid is missing or unsuitable. GetViewProjectedTextureMatrix stands apart: it builds a matrix
 * that projects a texture from the world's eye.
 */
#include "engine/3d/scene/shape_3d_texcoord.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/types/type_matrix.h"

namespace {

// Sizes of the sphere mapping's angles: a full turn of longitude spans u and a half turn from the
// pole spans v.
constexpr float kFullTurn = 6.283185f;
constexpr float kHalfTurn = 3.1415925f;
constexpr float kSixth = 0.16666670f;

using Owned = OwnedBlock<XYMatrix>;

// The cells of a grid a mapping fills: rows [r0, r1) and columns [c0, c1).
struct Range {
  int r0, c0, r1, c1;
  static Range Whole(const XYZMatrix& grid) { return {0, 0, grid.rows, grid.columns}; }
  // Hands the visitor row, column and the index into the whole grid, so `columns` must be the
  // grid's column count and not the range's width. Cells come in ascending row and column order,
  // which the running sums of ArcLengths depend on.
  template <class Visit>
  void ForEach(int columns, Visit visit) const {
    for (int i = r0; i < r1; ++i)
      for (int j = c0; j < c1; ++j) visit(i, j, size_t(i) * columns + j);
  }
};

using Wrap = TextureWrap;

// Zeroed, so that points a drawn-range mapping leaves out hold (0, 0).
Owned NewCoords(const XYZMatrix& grid) {
  Owned coords(NewXYMatrix(grid.rows, grid.columns));
  if (coords) std::fill(coords->Points(), coords->Points() + coords->PointCount(), XY{0, 0});
  return coords;
}

bool HasGrid(const XYZMatrix* grid) { return grid && grid->rows > 0 && grid->columns > 0; }

// Takes the matrix over and releases it to the caller; a null one passes through as null. It has
// to come last, since tiles and window are worked out in unflipped coordinates.
XYMatrix* Flipped(Owned coords, uint32_t style) {
  if (coords && (style & (kTextureUFlip | kTextureVFlip | kTextureTranspose)))
    for (int64_t k = 0; k < coords->PointCount(); ++k) ApplyTextureFlips(coords->Points() + k, style);
  return coords.release();
}

// Polyline lengths from the range's first row and column: a along rows,
// b along columns, with the totals of each row and column of the range.
struct ArcLengths {
  std::vector<float> a, b, rowTotal, columnTotal;
  // Points of a row at x = 0, 1 and 3 give a = 0, 1, 3 and a row total of 3. Rows and columns
  // outside the range keep a total of 0, so the largest total is still that of the range.
  ArcLengths(const XYZMatrix& grid, Range r) {
    const int C = grid.columns;
    const XYZ* p = grid.Points();
    a.assign(size_t(grid.rows) * C, 0);
    b.assign(size_t(grid.rows) * C, 0);
    rowTotal.assign(grid.rows, 0);
    columnTotal.assign(C, 0);
    r.ForEach(C, [&](int i, int j, size_t k) {
      // Adds to the sum of the previous cell, which has already been visited; the first column and
      // row of the range stay at 0.
      if (j > r.c0) a[k] = a[k - 1] + Distance(p[k - 1], p[k]);
      if (i > r.r0) b[k] = b[k - C] + Distance(p[k - C], p[k]);
      if (j == r.c1 - 1) rowTotal[i] = a[k];
      if (i == r.r1 - 1) columnTotal[j] = b[k];
    });
  }
};

XYMatrix* ArcLength(Texture* texture, const XYZMatrix* grid, Range r) {
  if (!grid || grid->rows < 2 || grid->columns < 2 || r.r1 - r.r0 < 2 || r.c1 - r.c0 < 2) return nullptr;
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  const ArcLengths lengths(*grid, r);
  const int C = grid->columns;
  r.ForEach(C, [&](int i, int j, size_t k) {
    // Each row and column is divided by its own total, so each runs from 0 to 1 whatever its
    // length. One that has shrunk to a point, such as a pole row, has a total near 0 and gets 0
    // instead of a division.
    const float rowTotal = lengths.rowTotal[i], columnTotal = lengths.columnTotal[j];
    coords->Points()[k] = {rowTotal > 0.001f ? lengths.a[k] / rowTotal : 0,
                           columnTotal > 0.001f ? lengths.b[k] / columnTotal : 0};
  });
  // The longest row and column stand for the size of the whole patch when the window compares
  // proportions. The size check above keeps both lists from being empty.
  const float extentU = *std::max_element(lengths.rowTotal.begin(), lengths.rowTotal.end());
  const float extentV = *std::max_element(lengths.columnTotal.begin(), lengths.columnTotal.end());
  // Only the range's points take the window; those outside hold nothing.
  for (int i = r.r0; i < r.r1; ++i)
    ApplyTextureWindow(texture, coords->Points() + size_t(i) * C + r.c0, r.c1 - r.c0, extentU, extentV);
  return Flipped(std::move(coords), Wrap(texture).style);
}

// The share of `length` within its tile, mirrored on every odd tile.
float MirroredShare(float length, float tile) {
  // Also keeps the loop below from running forever on a tile of length 0.
  if (tile <= 0.001f) return 0;
  int count = 0;
  // With a tile of 1, a length of 1.25 leaves 0.25 in tile 1 and gives 0.75, while 2.5 leaves 0.5
  // in tile 2 and gives 0.5. A length equal to the tile stays in it and gives 1, so neighbouring
  // tiles meet at the same value.
  while (length > tile) {
    length -= tile;
    ++count;
  }
  const float share = length / tile;
  return count % 2 ? 1 - share : share;
}

XYMatrix* MirroredArcLength(Texture* texture, const XYZMatrix* grid, Range r) {
  if (!grid || grid->rows < 2 || grid->columns < 2 || r.r1 - r.r0 < 2 || r.c1 - r.c0 < 2) return nullptr;
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  const Wrap wrap(texture);
  const int rows = r.r1 - r.r0, columns = r.c1 - r.c0;
  // v_number sets the tiles along a row here, and u_number those down a column. A count below 1
  // becomes 1, and one above the number of points becomes the number of cells: 9 tiles over 5
  // columns become 4. The range has at least two points each way, so neither divisor can be 0.
  const int across = wrap.vNumber < 1 ? 1 : wrap.vNumber > columns ? columns - 1 : wrap.vNumber;
  const int down = wrap.uNumber < 1 ? 1 : wrap.uNumber > rows ? rows - 1 : wrap.uNumber;
  const ArcLengths lengths(*grid, r);
  r.ForEach(grid->columns, [&](int i, int j, size_t k) {
    coords->Points()[k] = {MirroredShare(lengths.a[k], lengths.rowTotal[i] / float(across)),
                           MirroredShare(lengths.b[k], lengths.columnTotal[j] / float(down))};
  });
  return Flipped(std::move(coords), wrap.style);
}

// Starts inside out, so the first point visited sets both corners. An empty range leaves hi below
// lo.
struct Bounds {
  XYZ lo{kUnsetValue, kUnsetValue, kUnsetValue};
  XYZ hi{-kUnsetValue, -kUnsetValue, -kUnsetValue};
  Bounds(const XYZMatrix& grid, Range r) {
    r.ForEach(grid.columns, [&](int, int, size_t k) {
      const XYZ p = grid.Points()[k];
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    });
  }
};

// Turns u (or v) seams at the tile edges so that a tile's far edge does not
// restart at its neighbour: along rows for u, down columns for v.
void EvenPlaneSeams(XYMatrix& coords) {
  const int C = coords.columns;
  XY* uv = coords.Points();
  // Works in place, so each value is compared with a neighbour that may already have been changed.
  // Three points on the edges of two tiles read 0, 0, 1: the second becomes 1 because its
  // neighbour is 0, then the third becomes 0 because its neighbour is now 1. The picture thus runs
  // forth and back instead of collapsing in the first cell.
  auto even = [](float& value, float before) {
    if (value < 0.00001f && before < 0.00001f) value = 1;
    else if (value > 0.99999f && before > 0.99999f) value = 0;
  };
  for (int i = 0; i < coords.rows; ++i)
    for (int j = 0; j < C; ++j) {
      XY& here = uv[size_t(i) * C + j];
      if (j > 0) even(here.x, uv[size_t(i) * C + j - 1].x);
      if (i > 0) even(here.y, uv[size_t(i - 1) * C + j].y);
    }
}

XYMatrix* Plane(Texture* texture, const XYZMatrix* grid, Range r, bool evenSeams) {
  if (!HasGrid(grid)) return nullptr;
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  const Wrap wrap(texture);
  const Bounds bounds(*grid, r);
  // The offsets along u and v of a point, and the extents along them.
  auto along = [&](XYZ p, const XYZ& base) -> XY {
    // The pairs follow the cycle x, y, z: axis Z gives (x, y), X gives (y, z), and Y gives (z, x).
    if (wrap.axis == kWrapDimensionZ) return {p.x - base.x, p.y - base.y};
    if (wrap.axis == kWrapDimensionX) return {p.y - base.y, p.z - base.z};
    return {p.z - base.z, p.x - base.x};
  };
  // Using the same function for the extent keeps it matched to the offsets, whichever axis is set.
  const XY extent = along(bounds.hi, bounds.lo);
  const int n = wrap.n(), m = wrap.m();
  r.ForEach(grid->columns, [&](int, int, size_t k) {
    const XY offset = along(grid->Points()[k], bounds.lo);
    coords->Points()[k] = {wrap.Tile(offset.x, extent.x / float(n), n), wrap.Tile(offset.y, extent.y / float(m), m)};
  });
  // Mirrored tiles already meet at equal values on their shared edge, so only plain repetition
  // needs evening.
  if (evenSeams && wrap.axis == kWrapDimensionZ && !wrap.Mirror()) EvenPlaneSeams(*coords);
  for (int i = r.r0; i < r.r1; ++i)
    ApplyTextureWindow(texture, coords->Points() + size_t(i) * grid->columns + r.c0, r.c1 - r.c0, extent.x,
                       extent.y);
  return Flipped(std::move(coords), wrap.style);
}

// Projections from the origin onto the faces of the cube [-1, 1]: a is the
// coordinate along the face's axis, (s, t) the two the face spans.
bool CubeFace(float a, float s, float t, bool positive, XY& out) {
  if (positive ? !(a > 0) : !(a < 0)) return false;
  // The sign cancels that of a, so the factor is 0.5 / |a| and the face's edges land on 0 and 1.
  // On a negative face, a = -2, s = 1, t = -2 gives f = 0.25 and the coordinate (0.75, 0).
  const float f = (positive ? 0.5f : -0.5f) / a;
  out = {f * s + 0.5f, f * t + 0.5f};
  return out.x >= 0 && out.x <= 1 && out.y >= 0 && out.y <= 1;
}

// The order is also the index into the strip offsets in Box; change both together.
enum CubeSide { kPosX, kNegX, kPosY, kNegY, kPosZ, kNegZ };

// The (u, v) of a point on the box, with the face it falls on (-Z for a
// point on none).
XY BoxCoordinate(XYZ p, CubeSide& side) {
  XY uv{0, 0};
  // +X is tried first and is the one face here whose u is reversed. A point on an edge shared by
  // two faces goes to the one tried first: (1, 1, 0) lies on +X and +Y and gets (0.5, 1) on +X.
  if (CubeFace(p.x, p.z, p.y, true, uv)) {
    side = kPosX;
    return {1 - uv.x, uv.y};
  }
  const struct {
    CubeSide side;
    float a, s, t;
    bool positive;
  } faces[] = {{kNegX, p.x, p.z, p.y, false}, {kPosY, p.y, p.x, p.z, true},  {kNegY, p.y, p.x, p.z, false},
               {kPosZ, p.z, p.x, p.y, true},  {kNegZ, p.z, p.x, p.y, false}};
  for (const auto& face : faces)
    if (CubeFace(face.a, face.s, face.t, face.positive, uv)) {
      side = face.side;
      return uv;
    }
  // The origin has no direction and ends up here; with f = 0 it gets the middle, (0.5, 0.5). The
  // clamps keep other leftovers within the picture.
  side = kNegZ;
  const float f = p.z != 0 ? -0.5f / p.z : 0;
  return {1 - std::clamp(f * p.x + 0.5f, 0.0f, 1.0f), std::clamp(f * p.y + 0.5f, 0.0f, 1.0f)};
}

// Only a point's direction from the origin counts, not the grid's bounds: (1, 0, 0) and (5, 0, 0)
// get the same coordinate. The grid should therefore surround its origin to use all six faces.
XYMatrix* Box(Texture* texture, const XYZMatrix* grid, bool sixFaces) {
  if (!HasGrid(grid)) return nullptr;
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  const Wrap wrap(texture);
  const int n = wrap.n(), m = wrap.m();
  Range::Whole(*grid).ForEach(grid->columns, [&](int, int, size_t k) {
    CubeSide side = kNegZ;
    XY uv = BoxCoordinate(grid->Points()[k], side);
    if (n > 1) uv.x = wrap.Tile(uv.x, 1.0f / float(n), n);
    if (m > 1) uv.y = wrap.Tile(uv.y, 1.0f / float(m), m);
    if (sixFaces) {
      // Single-precision offsets slightly above the sixths, as stored.
      constexpr float offsets[] = {0.50000012f, 0.83333349f, 0.16666670f, 0, 0.66666681f, 0.33333340f};
      // Stacks the faces as six strips along v, from 0 upward: -Y, +Y, -Z, +X, +Z, -X. A v of 0.5
      // on +X becomes about 0.083 + 0.5 = 0.583. Tiling comes before this step, so the tiles
      // repeat within a face's strip.
      uv.y = side == kPosY ? (uv.y + 1) * kSixth : uv.y * kSixth + offsets[side];
    }
    coords->Points()[k] = uv;
  });
  return Flipped(std::move(coords), wrap.style);
}

XYMatrix* Cylinder(Texture* texture, const XYZMatrix* grid) {
  if (!HasGrid(grid)) return nullptr;
  const Wrap wrap(texture);
  float lowest = kUnsetValue, highest = -kUnsetValue;
  for (int64_t k = 0; k < grid->PointCount(); ++k) {
    lowest = std::min(lowest, wrap.AxisValue(grid->Points()[k]));
    highest = std::max(highest, wrap.AxisValue(grid->Points()[k]));
  }
  const float height = highest - lowest;
  // v is divided by the height, so a grid that is flat along the axis has no cylinder mapping.
  if (height < kMinimalMappingLength) return nullptr;
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  const float c = std::cos(wrap.startAngle), s = std::sin(wrap.startAngle);
  const int n = wrap.n(), m = wrap.m();
  for (int64_t k = 0; k < grid->PointCount(); ++k) {
    const XYZ p = grid->Points()[k];
    const XY q = wrap.axis == kWrapDimensionZ ? XY{p.x, p.y} : wrap.axis == kWrapDimensionX ? XY{p.y, -p.z}
                                                                                             : XY{p.x, -p.z};
    // Turns the point about the axis by the start angle; with a quarter turn (1, 0) goes to (0,
    // 1).
    const XY turned{q.x * c - q.y * s, q.y * c + q.x * s};
    // A point on the axis has no angle and gets the middle of the picture, whatever its height.
    // This suits the centre of a cap.
    coords->Points()[k] = turned.x == 0 && turned.y == 0
                              ? XY{0.5f, 0.5f}
                              : XY{wrap.Tile(AngleWithX(turned), float(kEngineTwoPi) / float(n), n),
                                   wrap.Tile(wrap.AxisValue(p) - lowest, height / float(m), m)};
  }
  return Flipped(std::move(coords), wrap.style);
}

XYMatrix* Sphere(Texture* texture, const XYZMatrix* grid) {
  if (!HasGrid(grid)) return nullptr;
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  const Wrap wrap(texture);
  const int n = wrap.n(), m = wrap.m();
  for (int64_t k = 0; k < grid->PointCount(); ++k) {
    const XYZ p = grid->Points()[k];
    const XY pair = wrap.SpherePair(p);
    // On the axis the longitude is undefined, so u is 0 and the side decides v: 0 towards the
    // pole, 1 on the other side and at the origin. Elsewhere v is the angle from the pole, so only
    // the direction from the origin matters.
    coords->Points()[k] = pair.x == 0 && pair.y == 0
                              ? XY{0, wrap.AxisValue(p) > 0 ? 0.0f : 1.0f}
                              : XY{wrap.Tile(AngleWithX(pair), kFullTurn / float(n), n),
                                   wrap.Tile(VectorAngle(p, wrap.Pole()), kHalfTurn / float(m), m)};
  }
  return Flipped(std::move(coords), wrap.style);
}

// The drawn range of a surface's draw grid of at least 2 x 2 points; false
// for a smaller grid.
bool DrawnRange(Surface* surface, XYZMatrix*& grid, Range& range) {
  grid = surface ? surface->GetDrawPoints() : nullptr;
  if (!grid || grid->rows < 2 || grid->columns < 2) return false;
  // GetFromTo is handed the whole grid as its starting values.
  range = Range::Whole(*grid);
  if (!surface->GetFromTo(range.r0, range.c0, range.r1, range.c1)) return false;
  // The starts are clamped first because they are the lower limits for the ends; std::clamp needs
  // its limits in order. A reversed range thus becomes an empty one.
  range.r0 = std::clamp(range.r0, 0, grid->rows);
  range.c0 = std::clamp(range.c0, 0, grid->columns);
  range.r1 = std::clamp(range.r1, range.r0, grid->rows);
  range.c1 = std::clamp(range.c1, range.c0, grid->columns);
  return true;
}

// An end one short of the grid's also counts as whole: with 10 rows, an r1 of 9 or 10 passes.
// Callers then map the complete grid, last row and column included.
bool IsWhole(const XYZMatrix& grid, Range r) {
  return r.r0 == 0 && r.c0 == 0 && r.r1 >= grid.rows - 1 && r.c1 >= grid.columns - 1;
}

// Smallest and largest of the defined values.
struct Span {
  // Inside out until the first Add, which is how Defined tells that no value has come in.
  float lo = kUnsetValue, hi = -kUnsetValue;
  void Add(float value) {
    lo = std::min(lo, value);
    hi = std::max(hi, value);
  }
  bool Defined() const { return lo <= hi; }
  float Extent() const { return hi - lo; }
};

}  // namespace

// Position of `value` within its tile. With size 1 and count 4, 2.5 gives 0.5 and an inner edge
// such as 2 gives 0, the start of the next tile. The far edge, 4, is counted to the last tile and
// gives 1, so the picture closes there instead of jumping back to 0.
float GetTileFraction(float value, float size, int count) {
  if (size < 0.000001f) return 0;
  const int k = int(value / size);
  if (k > 0 && k == count) return (value - size * float(k - 1)) / size;
  return (value - size * float(std::max(k, 0))) / size;
}

// Odd tiles run backwards. With size 1 and count 2, 1.25 lies in tile 1 and gives 0.75; the far
// edge, 2, is moved back into tile 1 and gives 0.
float GetMirroredTileFraction(float value, float size, int count) {
  if (size < 0.000001f) return 0;
  int k = int(value / size);
  if (k > 0 && k == count) --k;
  const float f = (value - size * float(k)) / size;
  return k % 2 == 0 ? f : 1 - f;
}

// The flips act before the swap, and the order matters: (0.2, 0.7) with u flip and transpose
// becomes (0.8, 0.7) and then (0.7, 0.8), while swapping first would give (0.3, 0.2).
XY& ApplyTextureFlips(XY* coordinate, unsigned style) {
  if (style & kTextureUFlip) coordinate->x = 1 - coordinate->x;
  if (style & kTextureVFlip) coordinate->y = 1 - coordinate->y;
  if (style & kTextureTranspose) std::swap(coordinate->x, coordinate->y);
  return *coordinate;
}

// Rewrites the coordinates in place, from 0..1 to the texture's start and end window. With the
// keep-ratio style it also narrows one direction about the middle so that the picture isn't
// stretched.
void ApplyTextureWindow(Texture* texture, XY* coordinates, int count, float extentU, float extentV) {
  if (!texture || !coordinates || count <= 0) return;
  const bool keepRatio = texture->style & kTextureKeepRatio;
  XY start = texture->start_xy, end = texture->end_xy;
  if (!keepRatio && start.x == 0 && start.y == 0 && end.x == 1 && end.y == 1) return;
  // The proportions divide by both extents, so a patch without length or height keeps its
  // coordinates as they are.
  if (!(extentU > 0) || !(extentV > 0)) return;
  float f = 1;
  if (keepRatio) {
    const float r = texture->Aspect();
    // f compares the picture's proportions with the patch's. An aspect of 2 on a square patch
    // gives f = 2, and with the full window u then runs from 0.25 to 0.75 while v keeps 0 to 1. An
    // f below 1 narrows v instead.
    f = texture->style & kTextureTranspose ? (r > 0 ? 1 / r : r) / (extentV / extentU) : r / (extentU / extentV);
  }
  start = {std::clamp(start.x, 0.0f, 1.0f), std::clamp(start.y, 0.0f, 1.0f)};
  end = {std::clamp(end.x, 0.0f, 1.0f), std::clamp(end.y, 0.0f, 1.0f)};
  const float du = end.x - start.x, dv = end.y - start.y;
  // After the clamp, a du and dv of 1 can only mean the full window, so start.y needs no test of
  // its own. Proportions within 0.01 of each other count as equal.
  if (std::fabs(f - 1) <= 0.01f && start.x == 0 && du == 1 && dv == 1) return;
  for (XY* uv = coordinates; uv < coordinates + count; ++uv) {
    if (f > 1) {
      uv->x = start.x / f + du * (0.5f - 0.5f / f + uv->x / f);
      uv->y = start.y + dv * uv->y;
    } else {
      uv->y = f * start.y + dv * (0.5f - 0.5f * f + f * uv->y);
      uv->x = start.x + du * uv->x;
    }
  }
}

XYMatrix* GetArcLengthTexCoord(Texture* texture, const XYZMatrix* grid) {
  return grid ? ArcLength(texture, grid, Range::Whole(*grid)) : nullptr;
}

XYMatrix* GetMirroredArcLengthTexCoord(Texture* texture, const XYZMatrix* grid) {
  return grid ? MirroredArcLength(texture, grid, Range::Whole(*grid)) : nullptr;
}

XYMatrix* GetCylinderTexCoord(Texture* texture, const XYZMatrix* grid) { return Cylinder(texture, grid); }
XYMatrix* GetSphereTexCoord(Texture* texture, const XYZMatrix* grid) { return Sphere(texture, grid); }
XYMatrix* GetBoxTexCoord(Texture* texture, const XYZMatrix* grid) { return Box(texture, grid, false); }
XYMatrix* GetBoxSixTexCoord(Texture* texture, const XYZMatrix* grid) { return Box(texture, grid, true); }

XYMatrix* GetPlaneTexCoord(Texture* texture, const XYZMatrix* grid) {
  return grid ? Plane(texture, grid, Range::Whole(*grid), true) : nullptr;
}

XYMatrix* GetPerFaceTexCoord(Texture* texture, const XYZMatrix* grid) {
  if (!HasGrid(grid)) return nullptr;
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  Range::Whole(*grid).ForEach(grid->columns, [&](int i, int j, size_t k) {
    // Parity alone places the points: columns 0, 1, 2 get u = 0, 1, 0. Each cell shows the whole
    // picture, mirrored against its neighbours, and neither the positions nor the tile counts
    // matter.
    coords->Points()[k] = {float(j % 2), float(i % 2)};
  });
  return Flipped(std::move(coords), Wrap(texture).style);
}

XYMatrix* GetTexCoord(Texture* texture, XYZMatrix* grid) {
  if (!grid) return nullptr;
  const Wrap wrap(texture);
  switch (wrap.mode) {
    case kWrapCylinder: return GetCylinderTexCoord(texture, grid);
    case kWrapSphere: return GetSphereTexCoord(texture, grid);
    case kWrapBox: return GetBoxTexCoord(texture, grid);
    case kWrapPlane: return GetPlaneTexCoord(texture, grid);
    case kWrapBoxSix: return GetBoxSixTexCoord(texture, grid);
    case kWrapPerFace: return GetPerFaceTexCoord(texture, grid);
    default: break;
  }
  // Mirroring needs at least two tiles in one direction to show. The plain arc length doesn't read
  // the tile counts.
  if (wrap.Mirror() && (wrap.uNumber > 1 || wrap.vNumber >= 2)) return GetMirroredArcLengthTexCoord(texture, grid);
  return GetArcLengthTexCoord(texture, grid);
}

// Lengths start at the edge of the drawn range, so 0 to 1 spans just the drawn part and points
// outside it keep (0, 0).
XYMatrix* GetArcLengthTexCoordLocal(Texture* texture, Surface* surface) {
  XYZMatrix* grid = nullptr;
  Range range{};
  if (!DrawnRange(surface, grid, range)) return nullptr;
  return ArcLength(texture, grid, IsWhole(*grid, range) ? Range::Whole(*grid) : range);
}

XYMatrix* GetMirroredArcLengthTexCoordLocal(Texture* texture, Surface* surface) {
  XYZMatrix* grid = nullptr;
  Range range{};
  if (!DrawnRange(surface, grid, range)) return nullptr;
  return MirroredArcLength(texture, grid, IsWhole(*grid, range) ? Range::Whole(*grid) : range);
}

XYMatrix* GetPlaneTexCoordLocal(Texture* texture, Surface* surface) {
  XYZMatrix* grid = nullptr;
  Range range{};
  if (!DrawnRange(surface, grid, range)) return nullptr;
  if (IsWhole(*grid, range)) return GetPlaneTexCoord(texture, grid);
  // No seam evening here: it walks the complete matrix and would turn the zeros outside the range
  // into ones.
  return Plane(texture, grid, range, false);
}

XYMatrix* GetCylinderTexCoordLocal(Texture* texture, Surface* surface) {
  XYZMatrix* grid = nullptr;
  Range range{};
  if (!DrawnRange(surface, grid, range)) return nullptr;
  if (IsWhole(*grid, range)) return GetCylinderTexCoord(texture, grid);
  const Wrap wrap(texture);
  Span axis, angle;
  // kUnsetValue marks points without an angle: those on the axis and those outside the range.
  std::vector<float> angles(size_t(grid->PointCount()), kUnsetValue);
  range.ForEach(grid->columns, [&](int, int, size_t k) {
    const XYZ p = grid->Points()[k];
    axis.Add(wrap.AxisValue(p));
    XY pair = wrap.axis == kWrapDimensionZ ? XY{p.x, p.y} : wrap.axis == kWrapDimensionX ? XY{p.y, p.z} : XY{p.z, p.x};
    // Without a start angle SpherePair would give this same pair, so the turn is skipped.
    if (wrap.startAngle != 0) pair = wrap.SpherePair(p);
    if (pair.x == 0 && pair.y == 0) return;
    angles[k] = AngleWithX(pair);
    angle.Add(angles[k]);
  });
  // An empty range, one flat along the axis and one with all its points on the axis have nothing
  // to stretch over.
  if (!axis.Defined() || axis.Extent() < kMinimalMappingLength || !angle.Defined()) return nullptr;
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  const int n = wrap.n(), m = wrap.m();
  range.ForEach(grid->columns, [&](int, int, size_t k) {
    // Angles count from the smallest one drawn, so the drawn arc fills u: on an arc from 1 to 2
    // radians, 1.5 gives 0.5 with one tile. Points on the axis get longitude 0 but keep their
    // height for v, unlike in the whole-grid mapping.
    const float longitude = angles[k] == kUnsetValue ? 0 : angles[k] - angle.lo;
    coords->Points()[k] = {wrap.Tile(longitude, angle.Extent() / float(n), n),
                           wrap.Tile(wrap.AxisValue(grid->Points()[k]) - axis.lo, axis.Extent() / float(m), m)};
  });
  return Flipped(std::move(coords), wrap.style);
}

XYMatrix* GetSphereTexCoordLocal(Texture* texture, Surface* surface) {
  XYZMatrix* grid = nullptr;
  Range range{};
  if (!DrawnRange(surface, grid, range)) return nullptr;
  if (IsWhole(*grid, range)) return GetSphereTexCoord(texture, grid);
  if (range.r1 - range.r0 < 2 || range.c1 - range.c0 < 2) return nullptr;
  const Wrap wrap(texture);
  Span longitude, latitude;
  const size_t count = size_t(grid->PointCount());
  std::vector<float> longitudes(count, kUnsetValue), latitudes(count, kUnsetValue);
  std::vector<signed char> pole(count, 0);  // 1 top, -1 bottom
  range.ForEach(grid->columns, [&](int, int, size_t k) {
    const XYZ p = grid->Points()[k];
    const XY pair = wrap.SpherePair(p);
    // Poles are noted and left out of both spans, as they have no longitude to add.
    if (pair.x == 0 && pair.y == 0) {
      pole[k] = wrap.AxisValue(p) > 0 ? 1 : -1;
      return;
    }
    longitudes[k] = AngleWithX(pair);
    latitudes[k] = VectorAngle(p, wrap.Pole());
    longitude.Add(longitudes[k]);
    latitude.Add(latitudes[k]);
  });
  Owned coords = NewCoords(*grid);
  if (!coords) return nullptr;
  const int n = wrap.n(), m = wrap.m();
  // A range of nothing but poles leaves the spans undefined; they count as 0, and Tile answers 0
  // for a size that small.
  const float latitudeSpan = latitude.Defined() ? latitude.Extent() : 0;
  range.ForEach(grid->columns, [&](int, int, size_t k) {
    const float u = pole[k] ? 0 : longitudes[k] - longitude.lo;
    // A pole takes the end of the drawn latitudes on its side: 0 at the top, the full span at the
    // bottom.
    const float v = pole[k] > 0 ? 0 : pole[k] < 0 ? latitudeSpan : latitudes[k] - latitude.lo;
    coords->Points()[k] = {wrap.Tile(u, (longitude.Defined() ? longitude.Extent() : 0) / float(n), n),
                           wrap.Tile(v, latitudeSpan / float(m), m)};
  });
  return Flipped(std::move(coords), wrap.style);
}

// Box coordinates depend on each point alone, so the drawn range would change nothing and the
// whole grid is mapped. The same holds for the six-face and per-face variants below.
XYMatrix* GetBoxTexCoordLocal(Texture* texture, Surface* surface) {
  return surface ? GetBoxTexCoord(texture, surface->GetDrawPoints()) : nullptr;
}

XYMatrix* GetBoxSixTexCoordLocal(Texture* texture, Surface* surface) {
  return surface ? GetBoxSixTexCoord(texture, surface->GetDrawPoints()) : nullptr;
}

XYMatrix* GetPerFaceTexCoordLocal(Texture* texture, Surface* surface) {
  return surface ? GetPerFaceTexCoord(texture, surface->GetDrawPoints()) : nullptr;
}

XYMatrix* GetSurfaceTexCoord(Texture* texture, Surface* surface) {
  if (!surface) return nullptr;
  // A null texture also goes this way and is mapped with TextureWrap's default settings.
  if (!texture || !(texture->style & kTextureLocal)) return GetTexCoord(texture, surface->GetDrawPoints());
  const Wrap wrap(texture);
  // Mirrors the choice in GetTexCoord; a new wrap mode has to be added to both.
  switch (wrap.mode) {
    case kWrapCylinder: return GetCylinderTexCoordLocal(texture, surface);
    case kWrapSphere: return GetSphereTexCoordLocal(texture, surface);
    case kWrapBox: return GetBoxTexCoordLocal(texture, surface);
    case kWrapPlane: return GetPlaneTexCoordLocal(texture, surface);
    case kWrapBoxSix: return GetBoxSixTexCoordLocal(texture, surface);
    case kWrapPerFace: return GetPerFaceTexCoordLocal(texture, surface);
    default: break;
  }
  if (wrap.Mirror() && (wrap.uNumber > 1 || wrap.vNumber >= 2))
    return GetMirroredArcLengthTexCoordLocal(texture, surface);
  return GetArcLengthTexCoordLocal(texture, surface);
}

// The result takes points in the object's own coordinates to texture coordinates as seen from the
// world's eye. Without an object or a world the caller gets the initial matrix.
void GetViewProjectedTextureMatrix(Object3D* object, Matrix4& matrix) {
  InitialMatrix(matrix);
  Model3D* world = object ? object->GetOutmostModel() : nullptr;
  if (!world) return;
  XYZWHD box{};
  object->BoundBoxBeforeTransform(box, 0);
  XYZ centre{box.x + box.w / 2, box.y + box.h / 2, box.z + box.d / 2};
  Matrix4 placement;
  const bool placed = object->GetGeometryMatrix(placement);
  // The box is in the object's own coordinates while the eye is in the world's, so the centre has
  // to be moved before the view is built.
  if (placed) Transform(placement, centre);
  MakeLookAlongMatrix(centre, world->eye, matrix, 0);
  Matrix4 step;
  // Scales by the box's size, with a floor of 0.001 so that a flat box doesn't divide by 0. At a
  // width of 4, offsets from -2 to 2 become 0.5 to -0.5, and the shift below makes them 1 to 0.
  scale_3d(-1 / std::max(box.w, 0.001f), 1 / std::max(box.h, 0.001f), 1 / std::max(box.d, 0.001f), step);
  array_multiplication_444(step, matrix, matrix);
  translation_3d(0.5f, 0.5f, 0, step);
  array_multiplication_444(step, matrix, matrix);
  // The placement is multiplied on the right and so acts first, before view, scale and shift,
  // which were each put on the left.
  if (placed) array_multiplication_444(matrix, placement, matrix);
}

// Without a texture the members keep their default values.
TextureWrap::TextureWrap(const Texture* texture) {
  if (!texture) return;
  mode = texture->wrap_mode;
  // An axis other than X or Z is read as Y, so the later tests can treat Y as the remaining case.
  axis = texture->wrap_axis == kWrapDimensionX || texture->wrap_axis == kWrapDimensionZ ? texture->wrap_axis
                                                                                        : kWrapDimensionY;
  style = texture->style;
  uNumber = texture->u_number;
  vNumber = texture->v_number;
  startAngle = float(texture->start_angle);
}

float TextureWrap::Tile(float value, float size, int count) const {
  return Mirror() ? GetMirroredTileFraction(value, size, count) : GetTileFraction(value, size, count);
}

float TextureWrap::AxisValue(XYZ p) const { return axis == kWrapDimensionX ? p.x : axis == kWrapDimensionZ ? p.z : p.y; }

XYZ TextureWrap::Pole() const {
  return axis == kWrapDimensionZ ? XYZ{0, 0, 1} : axis == kWrapDimensionX ? XYZ{1, 0, 0} : XYZ{0, 1, 0};
}

// The pairs are cyclic, so angles grow in the same sense about each axis.
XY TextureWrap::AxisPlanePair(XYZ p) const {
  return axis == kWrapDimensionZ ? XY{p.x, p.y} : axis == kWrapDimensionX ? XY{p.y, p.z} : XY{p.z, p.x};
}

// Turns the pair by minus the start angle: with a quarter turn (1, 0) goes to (0, -1). A pair of
// (0, 0) stays exactly that, and callers rely on it to recognise points on the axis.
XY TextureWrap::SpherePair(XYZ p) const {
  const XY q = AxisPlanePair(p);
  const float c = std::cos(-startAngle), s = std::sin(-startAngle);
  return {q.x * c - q.y * s, q.x * s + q.y * c};
}
