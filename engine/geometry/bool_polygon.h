// The planar faces of a solid while two solids are combined (union,
// intersection, difference): each BoolPolygon is a closed list of indices
// into its solid's DoublePointList (the last index repeats the first), with
// its bounds, its cached normal and the links the stages of the combination
// use. The polygons of one solid form one ring (BoolRing), in which a
// polygon is replaced by its pieces when it is split.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "engine/geometry/double_geometry.h"

// The points of one solid in double precision. Indices are never reused or
// removed while one combination runs.
class DoublePointList {
 public:
  int32_t Count() const { return int32_t(points_.size()); }
  const Double3& operator[](int32_t k) const { return points_[size_t(k)]; }
  // The index of the new point.
  int32_t Append(Double3 p);

 private:
  std::vector<Double3> points_;
};

class BoolPolygon;
using BoolRing = std::list<BoolPolygon>;

// Flag bits of a BoolPolygon.
constexpr uint32_t kBoolInside = 1;      // inside the other solid (else outside)
constexpr uint32_t kBoolClassified = 2;  // bit 0 is meaningful
constexpr uint32_t kBoolBoundary = 4;    // a piece of a split, or touched along an edge

class BoolPolygon {
 public:
  explicit BoolPolygon(uint32_t serial) : serial(serial) {}

  // Minimum and maximum over the points of all indices.
  void ComputeBounds(const DoublePointList& points);
  // The cached normal, computed on first use (not normalised); kDoubleUnset
  // in every component when the polygon spans no plane.
  Double3 GetNormal(const DoublePointList& points);
  bool HasTested(uint32_t other) const;
  void AddTested(uint32_t other) { tested.push_back(other); }
  int32_t Count() const { return int32_t(indices.size()); }
  bool IsClassified() const { return flags & kBoolClassified; }
  bool IsBoundary() const { return flags & kBoolBoundary; }
  void SetClass(bool inside) { flags = (flags & ~kBoolInside) | (inside ? kBoolInside : 0) | kBoolClassified; }

  // Tells the polygons apart: the tested lists hold serials, so that a
  // polygon made where a freed one was is never taken for it.
  uint32_t serial;
  // Polygons of the same solid sharing an edge with this one.
  std::vector<BoolPolygon*> neighbours;
  // Serials of the polygons of the other solid already intersected with
  // this one (or with the polygon it was split from).
  std::vector<uint32_t> tested;
  uint32_t flags = 0;
  std::vector<int32_t> indices;
  // The polygon of the other solid from which the splitting continues; null
  // for the start of the other ring.
  BoolPolygon* resume = nullptr;
  Double3 min{0, 0, 0};
  Double3 max{0, 0, 0};
  Double3 normal{kDoubleUnset, kDoubleUnset, kDoubleUnset};
  // Where the polygon stands in its ring, and while the polygons are split
  // a number that grows along the ring.
  BoolRing::iterator self;
  double order = 0;
};

// The point k of a polygon: the entry at position k of its index list.
inline const Double3& PolygonPoint(const BoolPolygon& polygon, const DoublePointList& points, int32_t k) {
  return points[polygon.indices[size_t(k)]];
}

// ((p0 + p1) / 2 + p[count / 2]) / 2 of a polygon with an index (p1 is p0
// for a single one): the point its normal and its ray test start from.
Double3 PolygonTestPoint(const BoolPolygon& polygon, const DoublePointList& points);

// One solid during a combination: its points (base count: those converted
// from the source, before any cut point), its ring of polygons and the
// serial the next new polygon takes.
struct BoolSolid {
  DoublePointList points;
  int32_t basePointCount = 0;
  BoolRing ring;
  uint32_t nextSerial = 0;

  // A new empty polygon appended to `to` (the ring itself or a ring of
  // pieces); its place in `to` is recorded.
  BoolPolygon& NewPolygon(BoolRing& to);
};
