/*
 * Computes texture coordinates (u, v) for face sets by projecting points on a plane, cylinder,
 * sphere or cube, as one pair per point or one per entry of the index list. GetFaceTexCoords
 * chooses: it returns coordinates already set on the face set, then its own caches, and otherwise
 * builds an array through PointTexCoordsByWrap or a corner function and keeps it. The builders
 * return null when there is nothing to map or no memory, and release a finished array to the
 * caller. GetDisplacementTexCoords reads and fills the same per-point cache; cached arrays are
 * returned without checking that points, texture or material are unchanged.
 */
#include "engine/3d/geometry/face_set_texcoord.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace {

constexpr float kFullTurn = float(kEngineTwoPi);
// Angles from the pole run over half a turn, so v is divided by this, while the longitude in u is
// divided by kFullTurn.
constexpr float kHalfTurn = 3.1415926f;
// A face whose corners spread further round the axis crosses the seam.
constexpr float kSeamSpread = 3.455752f;

using Coords = OwnedBlock<XYStream>;

// The face sets' own pairs round the wrap axis: the longitude round a
// cylinder, and round a sphere the axis plane pair turned a quarter turn
// forward.
XY CylinderPair(const TextureWrap& wrap, const XYZ& p) {
  // The order and signs fix where the seam lies. Round z the pair is (y, -x), so a point on +y has
  // angle 0 and one on -x has a quarter turn.
  return wrap.axis == kWrapDimensionZ ? XY{p.y, -p.x} : wrap.axis == kWrapDimensionX ? XY{-p.z, -p.y} : XY{-p.z, -p.x};
}

XY FaceSpherePair(const TextureWrap& wrap, const XYZ& p) {
  // (1, 0) becomes (0, 1), which moves the longitude and its seam by a quarter turn against the
  // plain pair.
  const XY q = wrap.AxisPlanePair(p);
  return XY{-q.y, q.x};
}

Coords Zeroed(int32_t count) {
  // Null for a count of zero or less and when the allocation fails, so callers test the result
  // before writing. The fill matters because some entries are never written later, and those must
  // read as (0, 0).
  Coords coords(count > 0 ? NewXYStream(count) : nullptr);
  if (coords) std::fill(coords->Elements(), coords->Elements() + count, XY{0, 0});
  return coords;
}

PointExtent BoundsOf(const XYZStream& points) {
  PointExtent extent;
  for (int32_t k = 0; k < points.count; ++k) extent.Add(points[k]);
  return extent;
}

// a - b.
XYZ OffsetFrom(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }

// Every valid corner of every face, as (face, entry, point) with the
// face's entries [first, end): `face` is called once per face with its
// range, before the face's corners are visited by the caller.
template <class Face>
void ForEachIndexedFace(const XYZStream& points, const IntegerStream& index, Face&& face) {
  ForEachFace(&index, points.count, [&](int32_t number, int32_t first, int32_t end) {
    // Empty ranges are dropped here, so callers may divide by end - first. The number is passed on
    // as ForEachFace gives it, which lets PerFaceCorners use it to find the face's normal.
    if (end > first) face(number, first, end);
  });
}

// ---- Points ----------------------------------------------------------------

Coords PlanePoints(const XYZStream& points, Texture* texture) {
  Coords coords = Zeroed(points.count);
  if (!coords) return nullptr;
  const PointExtent bounds = BoundsOf(points);
  const XYZ size = bounds.Size();
  XY* uv = coords->Elements();
  if (!texture) {
    // Across the plane of the two largest extents.
    auto pair = [&](const XYZ& d) -> XY {
      // Drops the axis with the smallest extent. A size of (4, 1, 2) fails both tests and gives
      // (z, x), leaving out y; a cube, with three equal extents, passes the second test and gives
      // (y, z).
      if (size.z < size.x && size.z < size.y) return {d.x, d.y};
      if (size.x <= size.y && size.x <= size.z) return {d.y, d.z};
      return {d.z, d.x};
    };
    const XY extent = pair(size);
    for (int32_t k = 0; k < points.count; ++k) {
      const XY d = pair(OffsetFrom(points[k], bounds.low));
      uv[k] = {GetTileFraction(d.x, extent.x, 1), GetTileFraction(d.y, extent.y, 1)};
    }
    return coords;
  }
  const TextureWrap wrap(texture);
  const XY extent = wrap.AxisPlanePair(size);
  for (int32_t k = 0; k < points.count; ++k) {
    const XY d = wrap.AxisPlanePair(OffsetFrom(points[k], bounds.low));
    // The extent is split into n by m tiles and the value is the place within one tile. With an
    // extent of 2 and n = 2 a tile is 1 wide, so an offset of 1.25 gives 0.25, or 0.75 when
    // mirrored.
    uv[k] = {GetTextureTileFraction(d.x, extent.x / float(wrap.n()), wrap.n(), wrap.style),
             GetTextureTileFraction(d.y, extent.y / float(wrap.m()), wrap.m(), wrap.style)};
  }
  if (wrap.style & (kTextureUFlip | kTextureVFlip | kTextureTranspose))
    for (int32_t k = 0; k < points.count; ++k) ApplyTextureFlips(uv + k, wrap.style);
  // Runs after the flips, so the window is applied to coordinates that are already flipped or
  // transposed.
  ApplyTextureWindow(texture, uv, points.count, extent.x, extent.y);
  return coords;
}

// The lowest axial coordinate and the height along the axis.
struct AxialRange {
  float low = 0;
  float height = 0;
  // The first point sets both ends. Starting from zero instead would stretch the range of a model
  // that lies wholly to one side of the origin.
  AxialRange(const XYZStream& points, const TextureWrap& wrap) {
    float high = 0;
    for (int32_t k = 0; k < points.count; ++k) {
      const float a = wrap.AxisValue(points[k]);
      low = k == 0 ? a : std::min(low, a);
      high = k == 0 ? a : std::max(high, a);
    }
    height = high - low;
  }
  // Written as a negated comparison so that a NaN height also counts as empty. The cylinder
  // functions test this before they divide by the height.
  bool Empty() const { return !(height >= kMinimalMappingLength); }
};

Coords CylinderPoints(const XYZStream& points, Texture* texture) {
  const TextureWrap wrap(texture);
  const AxialRange range(points, wrap);
  if (range.Empty()) return nullptr;
  Coords coords = Zeroed(points.count);
  if (!coords) return nullptr;
  for (int32_t k = 0; k < points.count; ++k) {
    // A point on the axis has no longitude and takes the middle of the texture. The others get the
    // plain fraction of a turn and of the height; tile counts play no part here.
    const XY pair = CylinderPair(wrap, points[k]);
    (*coords)[k] = pair.x == 0 && pair.y == 0
                       ? XY{0.5f, 0.5f}
                       : XY{AngleWithX(pair) / kFullTurn, (wrap.AxisValue(points[k]) - range.low) / range.height};
  }
  return coords;
}

Coords SpherePoints(const XYZStream& points, Texture* texture) {
  const TextureWrap wrap(texture);
  Coords coords = Zeroed(points.count);
  if (!coords) return nullptr;
  for (int32_t k = 0; k < points.count; ++k) {
    const XYZ p = points[k];
    // On the axis the longitude is undefined, so u is 0 and v is 0 on the positive side or 1 on
    // the negative side. The centre itself, with an axis value of 0, takes 1.
    const XY pair = FaceSpherePair(wrap, p);
    (*coords)[k] = pair.x == 0 && pair.y == 0 ? XY{0, wrap.AxisValue(p) > 0 ? 0.0f : 1.0f}
                                              : XY{AngleWithX(pair) / kFullTurn, VectorAngle(p, wrap.Pole()) / kHalfTurn};
  }
  return coords;
}

// ---- Corners ---------------------------------------------------------------

// Corner pairs by an angle round an axis: u from the angle, v from
// `along`. A face whose corners spread more than the seam allows round the
// axis has its u pulled to the side of its smallest u.
template <class Corner>
Coords AngularCorners(const XYZStream& points, const IntegerStream& index, Corner&& corner) {
  // The array runs parallel to the index list, so entries that belong to no face keep (0, 0).
  // Faces are handled in two passes, because the seam can be judged only when the angles of all
  // the face's corners are known.
  Coords coords = Zeroed(ElementCount(&index));
  if (!coords) return nullptr;
  ForEachIndexedFace(points, index, [&](int32_t, int32_t first, int32_t end) {
    float lowAngle = kUnsetValue, highAngle = -kUnsetValue, lowU = kUnsetValue;
    for (int32_t k = first; k < end; ++k) {
      float angle = 0;
      XY& uv = (*coords)[k];
      // A corner that returns false lies on the axis and has no angle, so it is left out of the
      // spread. Its u still counts towards the smallest u below.
      if (corner(points[index[k]], uv, angle)) {
        lowAngle = std::min(lowAngle, angle);
        highAngle = std::max(highAngle, angle);
      }
      lowU = std::min(lowU, uv.x);
    }
    // The limit is 198 degrees, a little over half a turn. If no corner had an angle the
    // difference is hugely negative, and the face is left alone.
    if (!(highAngle - lowAngle > kSeamSpread)) return;
    for (int32_t k = first; k < end; ++k) {
      float& u = (*coords)[k].x;
      // Brings both sides of the seam together, judged on u within its tile. With one tile,
      // corners at 0.05 and 0.95 become 1 and 0.95, a narrow strip instead of nearly the whole
      // texture; corners at 0.15 and 0.9 become 0.15 and 0.
      if (lowU < 0.1f && u <= 0.1f) u = 1;
      else if (lowU >= 0.1f && u > 0.8f) u = 0;
    }
  });
  return coords;
}

Coords CylinderCorners(const XYZStream& points, const IntegerStream& index, Texture* texture) {
  const TextureWrap wrap(texture);
  const AxialRange range(points, wrap);
  // A model with no height along the axis gets no cylinder coordinates, and returning here keeps
  // range.height from being a zero divisor.
  if (range.Empty()) return nullptr;
  return AngularCorners(points, index, [&](const XYZ& p, XY& uv, float& angle) {
    const XY pair = CylinderPair(wrap, p);
    if (pair.x == 0 && pair.y == 0) {
      uv = {0.5f, 0.5f};
      return false;
    }
    angle = AngleWithX(pair);
    // A tile covers 1/n of the turn and 1/m of the height. With n = 4 it spans a quarter turn, so
    // u runs through the texture four times round the cylinder.
    uv = {wrap.Tile(angle, kFullTurn / float(wrap.n()), wrap.n()),
          wrap.Tile(wrap.AxisValue(p) - range.low, range.height / float(wrap.m()), wrap.m())};
    return true;
  });
}

Coords SphereCorners(const XYZStream& points, const IntegerStream& index, Texture* texture) {
  const TextureWrap wrap(texture);
  return AngularCorners(points, index, [&](const XYZ& p, XY& uv, float& angle) {
    const XY pair = FaceSpherePair(wrap, p);
    if (pair.x == 0 && pair.y == 0) {
      // The u of 0 makes this the face's smallest u. When such a face crosses the seam, its
      // corners with u up to 0.1, the one on the axis included, are therefore moved to 1.
      uv = {0, wrap.AxisValue(p) > 0 ? 0.0f : 1.0f};
      return false;
    }
    angle = AngleWithX(pair);
    uv = {wrap.Tile(angle, kFullTurn / float(wrap.n()), wrap.n()),
          wrap.Tile(VectorAngle(p, wrap.Pole()), kHalfTurn / float(wrap.m()), wrap.m())};
    return true;
  });
}

Coords PlaneCorners(const XYZStream& points, const IntegerStream& index, Texture* texture) {
  Coords coords = Zeroed(ElementCount(&index));
  if (!coords) return nullptr;
  TextureWrap wrap(texture);
  // Without a texture the projection is fixed along z, whatever axis the wrap was constructed
  // with.
  if (!texture) wrap.axis = kWrapDimensionZ;
  const PointExtent bounds = BoundsOf(points);
  const XY extent = wrap.AxisPlanePair(bounds.Size());
  const XY tile{extent.x / float(wrap.n()), extent.y / float(wrap.m())};
  // A tile edge falls on both its tiles' sides: a corner at the far side
  // of its face takes the far edge (1), at the near side the near one (0).
  const bool evenSeams = wrap.axis == kWrapDimensionZ && !wrap.Mirror();
  // The first loop sets the coordinates and gathers the face's own range. The second needs the
  // complete range to tell the near side from the far side.
  ForEachIndexedFace(points, index, [&](int32_t, int32_t first, int32_t end) {
    XY low{kUnsetValue, kUnsetValue}, high{-kUnsetValue, -kUnsetValue};
    for (int32_t k = first; k < end; ++k) {
      const XY d = wrap.AxisPlanePair(OffsetFrom(points[index[k]], bounds.low));
      (*coords)[k] = {wrap.Tile(d.x, tile.x, wrap.n()), wrap.Tile(d.y, tile.y, wrap.m())};
      low = {std::min(low.x, d.x), std::min(low.y, d.y)};
      high = {std::max(high.x, d.x), std::max(high.y, d.y)};
    }
    if (!evenSeams) return;
    // Takes the outer quarters of the face's range as its sides. For a face from 0 to 1 on tiles 1
    // wide, a corner at 1 that came out as 0, the start of the next tile, becomes 1, as 1 >= 0.75.
    // For the face from 1 to 2, a corner at 1 that came out as 1 becomes 0.
    auto even = [](float& value, float at, float lowest, float highest) {
      const float quarter = (highest - lowest) / 4;
      if (value < 0.00001f && at >= highest - quarter) value = 1;
      else if (std::fabs(value - 1) < 0.00001f && at <= lowest + quarter) value = 0;
    };
    for (int32_t k = first; k < end; ++k) {
      const XY d = wrap.AxisPlanePair(OffsetFrom(points[index[k]], bounds.low));
      XY& uv = (*coords)[k];
      // A direction with a single tile has no inner tile edges, so its values need no evening.
      if (wrap.n() > 1) even(uv.x, d.x, low.x, high.x);
      if (wrap.m() > 1) even(uv.y, d.y, low.y, high.y);
    }
  });
  return coords;
}

// The cube faces in the order a point is tried on them.
enum CubeSide : int { kPosX, kNegX, kPosY, kNegY, kPosZ, kNegZ, kNoSide };

// The (u, v) of `point` on a face of the cube around `centre`: false when
// the point lies behind the face; `inside` whether it falls on the face.
bool CubeFaceUV(CubeSide side, const XYZ& centre, const XYZ& point, XY& out, bool& inside) {
  // Projects from the centre onto the face: a is the depth along the face's axis, s and t the two
  // offsets across it. The <= tests depend on CubeSide listing the sides in pairs by axis.
  const XYZ d = OffsetFrom(point, centre);
  const bool positive = side == kPosX || side == kPosY || side == kPosZ;
  const float a = side <= kNegX ? d.x : side <= kNegY ? d.y : d.z;
  const float s = side <= kNegX ? d.z : d.x;
  const float t = side <= kNegX ? d.y : side <= kNegY ? d.z : d.y;
  inside = false;
  // Catches a depth of zero, which would be a divisor, and NaN as well. In this case out is left
  // untouched.
  if (positive ? !(a > 0) : !(a < 0)) return false;
  // The sign makes f equal to 0.5 / |a| on both sides. For +X and an offset of (2, 1, 0), f is
  // 0.25 and the result is (0.5, 0.75).
  const float f = (positive ? 0.5f : -0.5f) / a;
  out = {f * s + 0.5f, f * t + 0.5f};
  inside = out.x >= 0 && out.x <= 1 && out.y >= 0 && out.y <= 1;
  return true;
}

// A false result does not mean that out is unchanged: a point in front of the face but outside its
// square has already been written there.
bool OnCubeFace(CubeSide side, const XYZ& centre, const XYZ& point, XY& out) {
  bool inside = false;
  return CubeFaceUV(side, centre, point, out, inside) && inside;
}

// Box corners: each face goes onto the cube face its mean falls on; with
// `strip` the six cube faces share one texture as a column of six cells.
Coords BoxCorners(const XYZStream& points, const IntegerStream& index, Texture* texture, bool primitive, bool strip) {
  Coords coords = Zeroed(ElementCount(&index));
  if (!coords) return nullptr;
  const TextureWrap wrap(texture);
  XYZ centre{0, 0, 0};
  // Primitives are projected from the origin, other face sets from the middle of their bounding
  // box.
  if (!primitive) {
    const PointExtent bounds = BoundsOf(points);
    const XYZ size = bounds.Size();
    centre = XYZ{bounds.low.x + size.x / 2, bounds.low.y + size.y / 2, bounds.low.z + size.z / 2};
  }
  // The strip's cells, bottom up: -Y, +Y, -Z, +X, +Z, -X.
  constexpr float kStripOffset[] = {0.5000001f, 0.8333335f, 0.1666667f, 0, 0.6666668f, 0.3333334f};
  constexpr float kStripCell = 0.1666667f;
  ForEachIndexedFace(points, index, [&](int32_t, int32_t first, int32_t end) {
    XYZ mean{0, 0, 0};
    for (int32_t k = first; k < end; ++k) mean = XYZ{mean.x + points[index[k]].x, mean.y + points[index[k]].y,
                                                     mean.z + points[index[k]].z};
    const float count = float(end - first);
    mean = XYZ{mean.x / count, mean.y / count, mean.z / count};
    CubeSide side = kNoSide;
    XY ignored;
    // The first match wins, so a mean on a cube edge goes to the earlier side: an offset of (1, 1,
    // 0) lies on both +X and +Y and is given to +X.
    for (int s = kPosX; s < kNoSide && side == kNoSide; ++s)
      if (OnCubeFace(CubeSide(s), centre, mean, ignored)) side = CubeSide(s);
    // A mean that coincides with the centre lies on no side, and the face's corners keep (0, 0).
    if (side == kNoSide) return;
    for (int32_t k = first; k < end; ++k) {
      XY uv{0, 0};
      bool inside = false;
      // The side was chosen by the mean, so single corners may lie beyond it. Those are clamped to
      // its edge, and a corner behind the side keeps the (0, 0) set above.
      CubeFaceUV(side, centre, points[index[k]], uv, inside);
      uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
      // With y up in right-handed axes, this makes u run from left to right on the four upright
      // sides when they are seen from outside.
      if (side == kPosX || side == kNegZ) uv.x = 1 - uv.x;
      if (!strip || wrap.n() > 1) uv.x = wrap.Tile(uv.x, 1.0f / float(wrap.n()), wrap.n());
      if (!strip || wrap.m() > 1) uv.y = wrap.Tile(uv.y, 1.0f / float(wrap.m()), wrap.m());
      // Comes after the tiling, so tiles repeat inside the side's own cell and do not run into its
      // neighbours. On +Z a v of 0.5 becomes about 0.75, the middle of the cell from 0.667 to
      // 0.833. The offsets are indexed by CubeSide and must follow its order.
      if (strip) uv.y = uv.y * kStripCell + kStripOffset[side];
      (*coords)[k] = uv;
    }
  });
  return coords;
}

// Each face spans the whole texture, seen along its normal.
Coords PerFaceCorners(const XYZStream& points, const IntegerStream& index, Texture* texture,
                      const XYZStream* normals) {
  Coords coords = Zeroed(ElementCount(&index));
  if (!coords) return nullptr;
  const TextureWrap wrap(texture);
  std::vector<XYZ> corners;
  corners.reserve(256);
  ForEachIndexedFace(points, index, [&](int32_t face, int32_t first, int32_t end) {
    // Faces beyond the end of the normals keep (0, 0).
    if (face >= ElementCount(normals)) return;
    Matrix4 frame;
    // Turns the face so that its normal points along the view; x and y then measure it across its
    // own plane, and the extent is taken in that frame.
    MakeLookAlongMatrix(XYZ{0, 0, 0}, (*normals)[face], frame, 0);
    // The buffer is shared by the faces to save allocations, so it has to be emptied before each
    // one; corner k is then found at k - first.
    corners.clear();
    PointExtent extent;
    for (int32_t k = first; k < end; ++k) {
      XYZ p = points[index[k]];
      Transform(frame, p);
      corners.push_back(p);
      extent.Add(p);
    }
    const XYZ size = extent.Size();
    for (int32_t k = first; k < end; ++k) {
      const XYZ& p = corners[size_t(k - first)];
      (*coords)[k] = {wrap.Tile(p.x - extent.low.x, size.x, 1), wrap.Tile(p.y - extent.low.y, size.y, 1)};
    }
  });
  return coords;
}

}  // namespace

// Expects a value from 0 to count * size. For size 0.5 and count 2, a value of 0.6 lies in tile 1
// and gives 0.2, or 0.8 when mirrored, since odd tiles run backwards.
float GetTextureTileFraction(float value, float size, int count, uint32_t style) {
  // A tile too small to divide by, or a NaN size, gives 0.
  if (!(size >= 0.0001f)) return 0;
  int k = int(value / size);
  // Keeps the far edge in the last tile: for size 0.5 and count 2, a value of 1 gives 1 instead of
  // the 0 that would start a third tile.
  if (k > 0 && k == count) --k;
  const float f = (value - size * float(k)) / size;
  return (style & kTextureMirror) && k % 2 != 0 ? 1 - f : f;
}

bool GetCubeFaceTexCoordPosX(const XYZ& c, const XYZ& p, XY& out) { return OnCubeFace(kPosX, c, p, out); }
bool GetCubeFaceTexCoordNegX(const XYZ& c, const XYZ& p, XY& out) { return OnCubeFace(kNegX, c, p, out); }
bool GetCubeFaceTexCoordPosY(const XYZ& c, const XYZ& p, XY& out) { return OnCubeFace(kPosY, c, p, out); }
bool GetCubeFaceTexCoordNegY(const XYZ& c, const XYZ& p, XY& out) { return OnCubeFace(kNegY, c, p, out); }
bool GetCubeFaceTexCoordPosZ(const XYZ& c, const XYZ& p, XY& out) { return OnCubeFace(kPosZ, c, p, out); }
bool GetCubeFaceTexCoordNegZ(const XYZ& c, const XYZ& p, XY& out) { return OnCubeFace(kNegZ, c, p, out); }

XYStream* PointTexCoordsByWrap(const XYZStream* points, Texture* texture) {
  if (ElementCount(points) == 0) return nullptr;
  // Without a texture the points are mapped on a plane, as they are for any mode other than
  // cylinder and sphere.
  const int32_t mode = texture ? texture->wrap_mode : kWrapPlane;
  if (mode == kWrapCylinder) return CylinderPoints(*points, texture).release();
  if (mode == kWrapSphere) return SpherePoints(*points, texture).release();
  return PlanePoints(*points, texture).release();
}

XYStream* CornerTexCoordsByMode(const XYZStream* points, const IntegerStream* index, Texture* texture, int32_t mode,
                                const XYZStream* faceNormals, bool primitive) {
  if (ElementCount(points) == 0 || ElementCount(index) == 0) return nullptr;
  // Modes not listed fall back to the plane. The normals matter just to the per-face mode, and
  // primitive just to the two box modes.
  switch (mode) {
    case kWrapCylinder:
      return CylinderCorners(*points, *index, texture).release();
    case kWrapSphere:
      return SphereCorners(*points, *index, texture).release();
    case kWrapBox:
    case kWrapBoxSix:
      return BoxCorners(*points, *index, texture, primitive, mode == kWrapBoxSix).release();
    case kWrapPerFace:
      return PerFaceCorners(*points, *index, texture, faceNormals).release();
    default:
      return PlaneCorners(*points, *index, texture).release();
  }
}

XYStream* CornerTexCoordsOnReflectionPlane(const XYZStream* points, const IntegerStream* index, XYZ normal) {
  if (ElementCount(points) == 0 || ElementCount(index) == 0) return nullptr;
  Coords coords = Zeroed(ElementCount(index));
  if (!coords) return nullptr;
  // XY when the normal leans off y toward z, YZ when it lies along x, ZX
  // when it has neither an x nor a z part.
  auto pair = [&](const XYZ& d) -> XY {
    if (normal.x == 0 && normal.z == 0) return {d.z, d.x};
    if (normal.y != 0 || normal.z != 0) return {d.x, d.y};
    return {d.y, d.z};
  };
  const PointExtent bounds = BoundsOf(*points);
  // Extent and offsets go through the same pair choice, so each offset is divided by the size
  // along its own axis.
  const XY extent = pair(bounds.Size());
  ForEachIndexedFace(*points, *index, [&](int32_t, int32_t first, int32_t end) {
    for (int32_t k = first; k < end; ++k) {
      const XY d = pair(OffsetFrom((*points)[(*index)[k]], bounds.low));
      (*coords)[k] = {GetTileFraction(d.x, extent.x, 1), GetTileFraction(d.y, extent.y, 1)};
    }
  });
  return coords.release();
}

// ---- The face set's coordinates -------------------------------------------------

XYStream* FaceSet::GetFaceTexCoords() {
  // Coordinates set on the face set win over computed ones, and per-point arrays over per-corner
  // ones. The layouts differ, so a caller needs IsPointTexCoords to know how to index the result.
  if (point_tex) return point_tex;
  if (index_tex) return index_tex;
  if (pointTexCoords_) return pointTexCoords_.get();
  if (cornerTexCoords_) return cornerTexCoords_.get();
  XYZStream* shared = GetPoints();
  if (ElementCount(shared) == 0) return nullptr;
  if (auto* texture = dynamic_cast<Texture*>(GetTexture())) {
    const int32_t mode = texture->wrap_mode == kWrapUseDefault ? DefaultWrapMode() : texture->wrap_mode;
    const bool untiled = texture->u_number <= 1 && texture->v_number <= 1;
    // One pair per point works only while the faces round a point can share it. Tiles, sharp edges
    // or another crease angle may need different values at the same point, so those cases use
    // corners.
    if (untiled && !(style & kFaceSharpEdge) && std::fabs(crease_angle - kFaceSetDefaultCrease) <= 0.001) {
      pointTexCoords_.reset(PointTexCoordsByWrap(shared, texture));
      return pointTexCoords_.get();
    }
    cornerTexCoords_.reset(CornerTexCoordsByMode(shared, index, texture, mode,
                                                 mode == kWrapPerFace ? GetFaceNormals() : nullptr,
                                                 IndexedType() & kIndexedPrimitive));
    return cornerTexCoords_.get();
  }
  const Material* material = AsMaterial(GetMaterial());
  // Without a texture, a material that reflects or refracts is mapped on its plane; other
  // materials, and a missing one, get sphere corners.
  if (material && (material->reflection != 0 || material->refraction != 1))
    cornerTexCoords_.reset(CornerTexCoordsOnReflectionPlane(shared, index, material->plane_normal));
  else
    cornerTexCoords_.reset(CornerTexCoordsByMode(shared, index, nullptr, kWrapSphere, nullptr, false));
  return cornerTexCoords_.get();
}

// Used by GetFaceTexCoords when the texture's wrap mode is kWrapUseDefault.
int32_t FaceSet::DefaultWrapMode() { return kWrapPlane; }

bool FaceSet::IsPointTexCoords(const XYStream* coords) const {
  // Compares addresses, so a copy of the array is not recognised. The null test is needed because
  // both members may be null and would then match a null argument.
  return coords && (coords == point_tex || coords == pointTexCoords_.get());
}

// Gives one pair per point, so index_tex and the corner cache are not consulted. What it computes
// is a longitude and an angle from the pole round the chosen axis.
XYStream* FaceSet::GetDisplacementTexCoords() {
  if (point_tex) return point_tex;
  if (pointTexCoords_) return pointTexCoords_.get();
  XYZStream* p = GetPoints();
  const int32_t n = ElementCount(p);
  if (n == 0) return nullptr;
  // Needs no zero fill, as the loop writes an entry for each point.
  Coords coords(NewXYStream(n));
  if (!coords) return nullptr;
  // The axis: y without a material or when the plane normal has neither an
  // x nor a z part; else z when it has a y or z part, else x.
  const Material* material = AsMaterial(GetMaterial());
  const XYZ normal = material ? material->plane_normal : XYZ{0, 0, 0};
  enum class Axis { kX, kY, kZ };
  // A normal of (0, 1, 0) gives y, (1, 0, 0) gives x, and (1, 1, 0) gives z because its y part is
  // not zero.
  const Axis axis = !material || (normal.x == 0 && normal.z == 0) ? Axis::kY
                    : normal.y != 0 || normal.z != 0                ? Axis::kZ
                                                                    : Axis::kX;
  const XYZ direction = axis == Axis::kX ? XYZ{1, 0, 0} : axis == Axis::kY ? XYZ{0, 1, 0} : XYZ{0, 0, 1};
  for (int32_t k = 0; k < n; ++k) {
    const XYZ& q = (*p)[k];
    const XY pair = axis == Axis::kZ ? XY{q.x, q.y} : axis == Axis::kX ? XY{q.y, q.z} : XY{q.z, q.x};
    const float along = axis == Axis::kZ ? q.z : axis == Axis::kX ? q.x : q.y;
    if (pair.x == 0 && pair.y == 0) {
      // On the axis both u and v take the end value: (0, 0) on the positive side, (1, 1) on the
      // negative side and at the centre.
      const float end = along > 0 ? 0.0f : 1.0f;
      (*coords)[k] = XY{end, end};
      continue;
    }
    (*coords)[k] = XY{GetTileFraction(AngleWithX(pair), 6.283185f, 1),
                      GetTileFraction(VectorAngle(q, direction), 3.1415925f, 1)};
  }
  // The face set keeps ownership, and the caller gets a borrowed pointer that lasts as long as the
  // cache entry.
  pointTexCoords_ = std::move(coords);
  return pointTexCoords_.get();
}
