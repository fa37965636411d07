// What the 2D primitive kinds share: their curve-type codes, the flips that
// mirror a shape in place, the node hit test through the placement and the
// check of the counts a script gives them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry/primitive_shapes.h"
#include "engine/platform/outline_primitive.h"

enum PrimitiveKind : int {
  kOutlineKindRect = 32,
  kOutlineKindCircle = 33,
  kOutlineKindEllipse = 34,
  kOutlineKindPolygon = 35,
  kOutlineKindSpiral = 36,
  kOutlineKindMesh = 37,
};

// Outline style bits 28 to 31: measured along the points, not by formula.
constexpr uint32_t kMeasuredLengthBits = 0xF0000000u;
// Half a turn as the primitives write it.
constexpr double kHalfTurn = 3.1415926;
// The status a node hit answers.
constexpr unsigned long kNodeHitStatus = 512;
// The most edges of a polygon and cells along a mesh side a script may set.
constexpr int32_t kMostPrimitiveSides = 10000;

inline bool Among(const void* field, std::initializer_list<const void*> fields) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// A new stream of 2D points (null for none).
OwnedGeoStream StreamOfXY(std::span<const XY> points);
// The 2D points of a stream.
std::vector<XY> XYOf(const GeoStream* points);

// Refuses, with a line in the error log, a count above kMostPrimitiveSides
// written to one of `counts`.
bool AllowSideCount(NamedObject& object, void* field, const TaggedValue& value,
                    std::initializer_list<const void*> counts);

// A kind whose flips without a position mirror it about its own centre.
class CentredPrimitive : public OutlinePrimitive {
 public:
  using OutlinePrimitive::OutlinePrimitive;
  void HFlip(float axis) override { OutlinePrimitive::HFlip(axis == kUnsetAxis ? center.x : axis); }
  void VFlip(float axis) override { OutlinePrimitive::VFlip(axis == kUnsetAxis ? center.y : axis); }

 protected:
  // The first of `nodes` (index, unplaced point) within the tolerance of
  // (x, y) taken back through the placement, the tolerance shrunk by the
  // mean scale; false also for a placement that cannot be undone.
  bool HitPlacedNode(std::span<const std::pair<int, XY>> nodes, float x, float y, float tolerance, int& node,
                     unsigned long& status);
  // The points placed by the placement, as a stream.
  OwnedGeoStream PlacedStream(std::span<const XY> points);
};

// The polyline as Bezier curves, each segment a straight cubic (handles at
// a third and two thirds): one curve through all segments, or with
// `separate` one curve a segment under a group (the parent itself when it
// is a group). Curves of 3D points are 3D. Null for no points.
Outline* PolylineToBezier(NamedObject* parent, const GeoStream* points, int dimension, bool separate);

// Tells the error log, once for each primitive, that its parameters ask
// for more sides or points than it makes.
class PointLimitLog {
 public:
  // False, with the report, for more than kMostPrimitiveSides sides.
  bool SidesWithinLimit(NamedObject& object, int64_t sides);
  void TooManyPoints(NamedObject& object);

 private:
  void Report(NamedObject& object, const std::string& what);
  bool reported_ = false;
};
