/*
 * Carries 2D points between vectors and float streams, applies or undoes a primitive's placement,
 * and turns polylines into cubic curves. PlacedStream moves the points forward through the matrix,
 * while the hit test takes the probed position back through it, so both expect unplaced points.
 * Counts are guarded twice: AllowSideCount refuses a script's write, and PointLimitLog reports
 * parameters that ask for too much when points are made.
 */
#include "engine/vector/primitives/centred_primitive.h"

#include <cmath>
#include <string>

#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"

namespace {

std::string Described(NamedObject& object) {
  return std::string(object.MyClassName()) + " \"" + std::string(object.IsAnonymous() ? "" : object.Name()) + "\"";
}

}  // namespace

OwnedGeoStream StreamOfXY(std::span<const XY> points) {
  if (points.empty()) return nullptr;
  // Counted in floats, two a point: 3 points need 6 elements.
  OwnedGeoStream s(NewGeoStream(int(points.size()) * 2));
  if (!s) return nullptr;
  float* out = s->Elements();
  for (XY p : points) {
    *out++ = p.x;
    *out++ = p.y;
  }
  return s;
}

std::vector<XY> XYOf(const GeoStream* points) {
  std::vector<XY> out(size_t(PointCount(points, 2)));
  for (size_t i = 0; i < out.size(); ++i) out[i] = XY{(*points)[int(2 * i)], (*points)[int(2 * i + 1)]};
  return out;
}

bool AllowSideCount(NamedObject& object, void* field, const TaggedValue& value,
                    std::initializer_list<const void*> counts) {
  // The field is checked first because value.i is meaningful only for the count fields; other
  // fields pass whatever they hold. Only the upper bound is tested: 10000 passes, 10001 is
  // refused.
  if (!Among(field, counts) || value.value.i <= kMostPrimitiveSides) return true;
  if (g_scriptContext)
    g_scriptContext->LogFault(Described(object) + ": " + std::to_string(value.value.i) + " is more than " +
                              std::to_string(kMostPrimitiveSides) + " sides or cells");
  return false;
}

bool CentredPrimitive::HitPlacedNode(std::span<const std::pair<int, XY>> nodes, float x, float y, float tolerance,
                                     int& node, unsigned long& status) {
  XY p{x, y};
  if (const Matrix3* placement = GetMatrix()) {
    Matrix3 inverse;
    // Copied because GetInverseMatrix works in place and the object's own placement must stay as
    // it is.
    std::copy(&(*placement)[0][0], &(*placement)[0][0] + 9, &inverse[0][0]);
    if (!GetInverseMatrix(inverse)) return false;
    ::Transform(inverse, p);
    // Scales of 2 and 4 average 3, so a tolerance of 6 becomes 2. Absolute values keep a mirrored
    // axis from cancelling the other: -2 and 2 give 2, not 0. A mean of zero leaves the tolerance
    // unchanged rather than dividing by it.
    const float meanScale = (std::fabs(scale.x) + std::fabs(scale.y)) / 2;
    if (meanScale > 0) tolerance /= meanScale;
  }
  // The first node in range wins, not the nearest, so the order of `nodes` decides between
  // overlapping ones. On a miss `node` and `status` are left untouched.
  for (const auto& [index, at] : nodes) {
    if (std::hypot(at.x - p.x, at.y - p.y) <= tolerance) {
      node = index;
      status = kNodeHitStatus;
      return true;
    }
  }
  return false;
}

OwnedGeoStream CentredPrimitive::PlacedStream(std::span<const XY> points) {
  OwnedGeoStream s = StreamOfXY(points);
  if (const Matrix3* placement = GetMatrix(); placement && s) ::Transform(*placement, s.get());
  return s;
}

Outline* PolylineToBezier(NamedObject* parent, const GeoStream* points, int dimension, bool separate) {
  if (!points) return nullptr;
  const int n = PointCount(points, dimension);
  const uint32_t bits = dimension == 3 ? uint32_t(kOutline3D) : 0u;
  const auto point = [&](int i) { return PathPoint(points, dimension, i); };
  const auto between = [](XYZ p, XYZ q, float t) {
    return XYZ{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t};
  };
  const auto newBezier = [&](NamedObject* under, std::span<const XYZ> controls) {
    auto* curve = new OutlineCurveBezier(nullptr, under);
    curve->style |= bits;
    curve->SetControlPoints(controls);
    curve->Initialize();
    return curve;
  };
  if (!separate) {
    if (n < 1) return nullptr;
    // The chain holds one start point and then three controls a segment, neighbours sharing their
    // joint: 3 points give 2 segments and 7 controls. A single point gives a curve with one
    // control point.
    std::vector<XYZ> controls{point(0)};
    for (int i = 0; i + 1 < n; ++i) {
      const XYZ p = point(i), q = point(i + 1);
      controls.insert(controls.end(), {between(p, q, 0.3333f), between(p, q, 0.6667f), q});
    }
    return newBezier(parent, controls);
  }
  // A null parent also fails the cast and gets a new group. When the parent is itself a group, the
  // curves join whatever children it already has.
  auto* group = dynamic_cast<OutlineGroup*>(parent);
  if (!group) group = new OutlineGroup(nullptr, parent);
  for (int i = 0; i + 1 < n; ++i) {
    const XYZ p = point(i), q = point(i + 1);
    const XYZ controls[] = {p, between(p, q, 0.3333f), between(p, q, 0.6667f), q};
    newBezier(group, controls);
  }
  group->Initialize();
  return group;
}

void PointLimitLog::Report(NamedObject& object, const std::string& what) {
  // The mark is set only when there is a log to write to, so a report that comes up without a
  // script context does not use up the single message.
  if (reported_ || !g_scriptContext) return;
  reported_ = true;
  g_scriptContext->LogFault(Described(object) + ": " + what);
}

bool PointLimitLog::SidesWithinLimit(NamedObject& object, int64_t sides) {
  if (sides <= kMostPrimitiveSides) return true;
  Report(object, std::to_string(sides) + " sides or cells are more than " + std::to_string(kMostPrimitiveSides) +
                     "; no points made");
  return false;
}

void PointLimitLog::TooManyPoints(NamedObject& object) {
  Report(object, "more than " + std::to_string(kMostShapePoints) + " points asked for; none made");
}
