/*
 * Turns blocks of control points into sampled polylines for five curve kinds, and edits, measures
 * and hit-tests those curves. The owned float block in points is the source of truth:
 * ControlPoints unpacks it to XYZ, while SetControlPoints and ChangeControlPoints write it and
 * drop the generated points. BuildInterPoints of each kind then samples the curve anew; the line,
 * Bezier and spline kinds apply pending flips first, so control points must be read after that
 * step. For walking a curve by sections, InitializeMatrix has to fill the record before
 * CalculatePoint evaluates it. Hit tests try control points before edges, except for lines, which
 * leave both to a single polyline test.
 */
#include "engine/platform/outline_curves.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/memory.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"

namespace {

// Length of a tangent made for a Hermite point that has none. On points much further apart than
// this, the sections stay close to their straight chords.
constexpr float kMadeTangentLength = 0.1f;

// Bounds in x and y; z is ignored even for 3D points. No points give an all-zero rectangle, so
// that points[0] is not read from an empty vector.
XYWH ControlBoundsOf(const std::vector<XYZ>& points) {
  if (points.empty()) return XYWH{0, 0, 0, 0};
  XY low{points[0].x, points[0].y};
  XY high = low;
  for (const XYZ& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  return XYWH{low.x, low.y, high.x - low.x, high.y - low.y};
}

// Unpacks a stream into XYZ values so that the bounds code can treat generated points and control
// points alike.
std::vector<XYZ> StreamPointsOf(const GeoStream* stream, int dimension) {
  std::vector<XYZ> out;
  for (int i = 0; i < PointCount(stream, dimension); ++i) out.push_back(PathPoint(stream, dimension, i));
  return out;
}

XYZ PointBetween(const XYZ& a, const XYZ& b, float t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The points a curve of `sections` sections at `step` samples each would
// have, when they fit the limit of generated points.
bool FitsSamples(int64_t sections, int64_t step) { return sections * step + 1 <= kMaxCurveSamples; }

// A quadratic glyph spline: on-curve ends, off-curve controls between, and
// an on-curve point in the middle of two neighbouring controls.
std::vector<XYZ> SampleQuadratic(const std::vector<XYZ>& controls, int step) {
  std::vector<XYZ> out;
  const size_t n = controls.size();
  if (n < 3) return controls;
  XYZ from = controls[0];
  out.push_back(from);
  for (size_t i = 1; i + 1 < n; ++i) {
    const XYZ& control = controls[i];
    // The last section ends on the real end point instead of a midpoint; the test on i + 2 also
    // keeps controls[i + 1] from being taken as an off-curve control when it is that end.
    const XYZ to = i + 2 < n ? PointBetween(control, controls[i + 1], 0.5f) : controls[n - 1];
    for (int k = 1; k <= step; ++k) {
      const float t = float(k) / float(step);
      // Repeated interpolation: one point on each leg of the control triangle, then one between
      // those two, all at the same t. The loop starts at k = 1 because the section's start was
      // already written.
      out.push_back(PointBetween(PointBetween(from, control, t), PointBetween(control, to, t), t));
    }
    from = to;
  }
  return out;
}

}  // namespace

// ---- OutlineCurve ---------------------------------------------------------------------------

OutlineCurve::OutlineCurve(unsigned long classId, const char* name, NamedObject* parent)
    : Outline(classId, name, parent) {}

// Frees the owned block and nulls the pointer before the base class clears up, so nothing that
// runs later reads freed memory.
void OutlineCurve::Clearance() {
  MemFree(points);
  points = nullptr;
  Outline::Clearance();
}

// A script may write these fields directly, bypassing SetControlPoints, so the generated points
// are dropped here. The style matters as well, since the pending flip bits and the close-path bit
// are read while building. Before initialisation nothing is dropped.
void OutlineCurve::WhenAttributeChanged(void* field) {
  if ((field == &points || field == &style) && (flags & kObjInitialized)) ClearInternalPoints();
  Outline::WhenAttributeChanged(field);
}

// Floats left over from an incomplete point are not counted: 7 floats in a 2D curve make 3 points.
int OutlineCurve::PointNumber() { return int(FloatsOfBlock(points).size()) / Dimension(); }

// Returns a copy, so changing the result does not touch the curve until it is passed to
// SetControlPoints. Kinds that use fewer points than are stored, such as the Bezier, still get the
// whole block here.
std::vector<XYZ> OutlineCurve::ControlPoints() {
  const std::span<float> floats = FloatsOfBlock(points);
  const int d = Dimension();
  std::vector<XYZ> out(floats.size() / size_t(d));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = {floats[i * d], floats[i * d + 1], d == 3 ? floats[i * d + 2] : 0.0f};
  return out;
}

// Moves the control points out of another curve of the same kind, leaving that one without points.
// A different kind is refused because the same floats would describe another shape, and the curve
// itself is refused because its own block would be freed.
bool OutlineCurve::TakeOverShape(Outline& from) {
  auto* curve = dynamic_cast<OutlineCurve*>(&from);
  if (!curve || curve == this || curve->CurveType() != CurveType()) return false;
  // After the swap the other curve holds this curve's old block, which is freed there. Ownership
  // changes hands without copying a float.
  std::swap(points, curve->points);
  MemFree(curve->points);
  curve->points = nullptr;
  // The 3D bit travels with the block, since it tells whether a point takes two or three floats.
  // The other style bits of this curve stay.
  style = (style & ~uint32_t(kOutline3D)) | (curve->style & kOutline3D);
  curve->ClearInternalPoints();
  ClearInternalPoints();
  return true;
}

// Packs the points in the curve's own dimension, so z is lost for a 2D curve. The 3D bit must
// therefore be settled before this call. The old block is freed and the new one belongs to the
// curve.
void OutlineCurve::SetControlPoints(std::span<const XYZ> controls) {
  const int d = Dimension();
  std::vector<float> floats;
  floats.reserve(controls.size() * size_t(d));
  for (const XYZ& p : controls) {
    floats.push_back(p.x);
    floats.push_back(p.y);
    if (d == 3) floats.push_back(p.z);
  }
  MemFree(points);
  points = NewFloatsBlock(floats);
  ClearInternalPoints();
}

// Unpacks the whole block for a single point, so code that needs many points does better to call
// ControlPoints once.
XYZ OutlineCurve::GetPoint(int i) {
  const std::vector<XYZ> controls = ControlPoints();
  return i >= 0 && size_t(i) < controls.size() ? controls[size_t(i)] : XYZ{0, 0, 0};
}

// With step 10, generated points 10 to 19 belong to section 1: a point shared by two sections
// counts for the one it starts. The closing point of the curve therefore gives the number of
// sections. A step below 1 is treated as 1 to avoid dividing by zero.
int OutlineCurve::GetControlNum(int index) { return index / std::max(step, 1); }

float OutlineCurve::PointDistance(int i) {
  const int n = PointNumber();
  if (i < 0 || i + 1 >= n) return 0.0f;
  return float(Distance(GetPoint(i), GetPoint(i + 1)));
}

// Relies on InitializeMatrix having filled rec.matrix for the section. The samples include both
// ends: with 5 steps, step index 2 gives t = 2 / 4 = 0.5. One step or none gives t = 0 instead of
// a division by zero.
void OutlineCurve::CalculatePoint(XYZ& point, XYZ& direction, InterplateStruct& rec) {
  const float t = rec.steps > 1 ? float(rec.stepIndex) / float(rec.steps - 1) : 0.0f;
  point = CubicPoint(rec.matrix, t);
  if (!Is3D()) point.z = 0.0f;
  CalculateDirection(direction, t, rec);
}

void OutlineCurve::CalculateDirection(XYZ& direction, float t, const InterplateStruct& rec) {
  direction = CubicDirection(rec.matrix, t);
}

// The rows are replaced by coefficients, so a caller has to refill them with geometry before
// passing them in again; otherwise the basis would be applied twice.
void OutlineCurve::WriteSectionPoints(const CubicBasis& basis, XYZ (&rows)[4], GeoStream* out) {
  const CubicSection m = MakeCubicSection(basis, rows);
  for (int r = 0; r < 4; ++r) rows[r] = m.rows[r];
  const int d = Dimension();
  // A short stream gets the start of the section, not a coarser version of it. With step 10 the
  // samples lie at t = 0, 0.1, 0.2 and so on, so a stream of 6 points ends at t = 0.5.
  const int room = std::min(PointCount(out, d), std::max(step, 1) + 1);
  float* f = room > 0 ? out->Elements() : nullptr;
  for (int i = 0; i < room; ++i) {
    const XYZ p = CubicPoint(m, float(i) / float(std::max(step, 1)));
    f[i * d] = p.x;
    f[i * d + 1] = p.y;
    if (d == 3) f[i * d + 2] = p.z;
  }
}

// Leaves the rows as they are, unlike WriteSectionPoints, and returns null when the samples would
// pass the limit. The matrix is applied to the finished samples, so the rows must not have been
// moved by it already.
OwnedGeoStream OutlineCurve::SectionPoints(const CubicBasis& basis, const XYZ (&rows)[4], const Matrix4* matrix) {
  const int samples = std::max(step, 1);
  if (!FitsSamples(1, samples)) return nullptr;
  std::vector<XYZ> out;
  out.reserve(size_t(samples) + 1);
  // The true asks for the closing sample too, as this section stands alone; chains ask for it just
  // in their last section.
  AppendSectionSamples(MakeCubicSection(basis, rows), samples, true, out);
  if (matrix)
    for (XYZ& p : out) ::Transform(*matrix, p);
  return GeoStreamOfPoints(out, Dimension());
}

// The reach is a square around the point, not a circle, and the lowest index wins when several
// points lie within it. On a curve with a single point, that point is reported as the last one,
// not as index 0.
bool OutlineCurve::ControlPointHit(float x, float y, float tolerance, const Matrix4* matrix, int& node,
                                   unsigned long& status) {
  const std::vector<XYZ> controls = ControlPoints();
  for (size_t i = 0; i < controls.size(); ++i) {
    XYZ p = controls[i];
    if (matrix) ::Transform(*matrix, p);
    if (std::fabs(p.x - x) > tolerance || std::fabs(p.y - y) > tolerance) continue;
    status = kHitVertex;
    node = i + 1 == controls.size() ? kHitLastPoint : int(i);
    return true;
  }
  return false;
}

template <typename T>
OutlineCurve* OutlineCurve::CopyAs(NamedObject* parent) {
  auto* copy = new T(nullptr, parent);
  // The 3D bit is set before the points are written because SetControlPoints packs them in the
  // copy's dimension. Initialisation comes last, when the shape is in place.
  copy->style |= style & kOutline3D;
  copy->SetControlPoints(ControlPoints());
  copy->Initialize();
  return copy;
}

OutlineCurve* OutlineCurveLine::MakeCopyInCurve(NamedObject* parent) { return CopyAs<OutlineCurveLine>(parent); }
OutlineCurve* OutlineCurveBezier::MakeCopyInCurve(NamedObject* parent) { return CopyAs<OutlineCurveBezier>(parent); }
OutlineCurve* OutlineCurveBSpline::MakeCopyInCurve(NamedObject* parent) { return CopyAs<OutlineCurveBSpline>(parent); }
OutlineCurve* OutlineCurveCatmull::MakeCopyInCurve(NamedObject* parent) { return CopyAs<OutlineCurveCatmull>(parent); }
OutlineCurve* OutlineCurveHermite::MakeCopyInCurve(NamedObject* parent) { return CopyAs<OutlineCurveHermite>(parent); }

// Edits the block in place, with no new allocation. For a 2D curve the callback sees z = 0 and
// whatever it writes to z is discarded, which lets callers treat both dimensions alike.
template <typename Change>
void OutlineCurve::ChangeControlPoints(Change change) {
  const std::span<float> floats = FloatsOfBlock(points);
  const int d = Dimension();
  for (size_t i = 0; i + size_t(d) <= floats.size(); i += size_t(d)) {
    XYZ p{floats[i], floats[i + 1], d == 3 ? floats[i + 2] : 0.0f};
    change(p);
    floats[i] = p.x;
    floats[i + 1] = p.y;
    if (d == 3) floats[i + 2] = p.z;
  }
  ClearInternalPoints();
}

// A cached length above 0 is reused. A curve of length 0 is measured again at each call, since 0
// also stands for not yet known.
float OutlineCurve::CurveLength() {
  if (cachedLength > 0.0f) return cachedLength;
  cachedLength = PolylineLength(GetDrawPoints(), Dimension());
  return cachedLength;
}

// Mode 2 measures the control points alone, mode 3 joins them with the generated points, and other
// modes measure the drawn points. When nothing was generated, mode 3 falls back to the control
// points while the other drawn modes give an empty rectangle.
XYWH OutlineCurve::BoundRect(int mode) {
  const XYWH controls = ControlBoundsOf(ControlPoints());
  if (mode == 2) return PointNumber() ? WithLeastOutlineExtent(controls) : XYWH{0, 0, 0, 0};
  const GeoStream* drawn = mode == 3 ? GetInterPoints() : GetDrawPoints();
  if (!drawn) return mode == 3 && PointNumber() ? WithLeastOutlineExtent(controls) : XYWH{0, 0, 0, 0};
  const XYWH generated = ControlBoundsOf(StreamPointsOf(drawn, Dimension()));
  return WithLeastOutlineExtent(mode == 3 ? UniteBounds(controls, generated) : generated);
}

// A 3x3 matrix moves 2D curves and a 4x4 matrix moves 3D ones; a matrix of the wrong size is
// ignored. The leading :: is needed because the member named Transform hides the geometry
// function.
void OutlineCurve::Transform(const Matrix3& m) {
  if (Is3D()) return;
  ChangeControlPoints([&](XYZ& p) {
    XY q{p.x, p.y};
    ::Transform(m, q);
    p = {q.x, q.y, 0.0f};
  });
}

void OutlineCurve::Transform(const Matrix4& m) {
  if (!Is3D()) return;
  ChangeControlPoints([&](XYZ& p) { ::Transform(m, p); });
}

void OutlineCurve::Translate(float dx, float dy) {
  if (Is3D()) return;
  ChangeControlPoints([&](XYZ& p) {
    p.x += dx;
    p.y += dy;
  });
}

// Works in both dimensions without a test, as ChangeControlPoints drops the scaled z of a 2D
// curve.
void OutlineCurve::ScaleAtOrigin(float sx, float sy, float sz) {
  ChangeControlPoints([&](XYZ& p) {
    p.x *= sx;
    p.y *= sy;
    p.z *= sz;
  });
}

// Mirrors about a vertical line at x = axis: with axis 10, a point at x = 4 goes to 16. An unset
// axis becomes the middle of the drawn box, and this has to be worked out before any point moves.
void OutlineCurve::HFlip(float axis) {
  if (!PointNumber()) return;
  if (axis == kUnsetCoordinate) {
    const XYWH box = BoundRect(0);
    axis = box.x + box.w / 2;
  }
  // Points kept outside the block, such as the phantom ends of a spline, are mirrored about the
  // same axis so that the ends keep their shape.
  FlipExtras(false, axis);
  ChangeControlPoints([&](XYZ& p) { p.x = 2 * axis - p.x; });
  const std::span<float> edit = FloatsOfBlock(editPoints);
  for (size_t i = 0; i < edit.size(); i += size_t(Dimension())) edit[i] = -edit[i];
}

// The same as HFlip for y, so reading starts at the second float of each edit point.
void OutlineCurve::VFlip(float axis) {
  if (!PointNumber()) return;
  if (axis == kUnsetCoordinate) {
    const XYWH box = BoundRect(0);
    axis = box.y + box.h / 2;
  }
  FlipExtras(true, axis);
  ChangeControlPoints([&](XYZ& p) { p.y = 2 * axis - p.y; });
  const std::span<float> edit = FloatsOfBlock(editPoints);
  for (size_t i = 1; i < edit.size(); i += size_t(Dimension())) edit[i] = -edit[i];
}

void OutlineCurve::DirectionReverse() {
  std::vector<XYZ> controls = ControlPoints();
  std::reverse(controls.begin(), controls.end());
  SetControlPoints(controls);
}

// Performs flips that were requested through style bits. Each bit is cleared as its flip is done,
// so a later rebuild does not mirror the curve back. Both flips may be pending together; they act
// on different axes, and so their order does not matter.
void OutlineCurve::ApplyPendingFlips() {
  for (const uint32_t bit : {uint32_t(kOutlineVFlip), uint32_t(kOutlineHFlip)}) {
    if (!(style & bit)) continue;
    style &= ~bit;
    // The axis comes from the control points and not from BoundRect(0), which would ask for the
    // drawn points while they are being built. Controls spanning x from 2 to 10 mirror about 6, so
    // the span itself stays in place.
    const XYWH box = ControlBoundsOf(ControlPoints());
    const bool vertical = bit == kOutlineVFlip;
    const float axis = vertical ? box.y + box.h / 2 : box.x + box.w / 2;
    FlipExtras(vertical, axis);
    ChangeControlPoints([&](XYZ& p) {
      if (vertical)
        p.y = 2 * axis - p.y;
      else
        p.x = 2 * axis - p.x;
    });
  }
}

// ---- Line -----------------------------------------------------------------------------------

OutlineCurveLine::OutlineCurveLine(const char* name, NamedObject* parent)
    : OutlineCurve(ClassIdByName("Line"), name, parent) {
  // A straight segment needs no samples between its ends.
  step = 1;
}

// Three control points with step 4 give 2 * 4 + 1 = 9 points. Too many points for the limit give
// null, as does a curve without points.
OwnedGeoStream OutlineCurveLine::BuildInterPoints() {
  ApplyPendingFlips();
  const std::vector<XYZ> controls = ControlPoints();
  if (controls.empty()) return nullptr;
  if (step <= 1) return PointStream(controls);
  if (!FitsSamples(int64_t(controls.size()) - 1, step)) return nullptr;
  std::vector<XYZ> out;
  out.reserve((controls.size() - 1) * size_t(step) + 1);
  out.push_back(controls[0]);
  for (size_t i = 0; i + 1 < controls.size(); ++i) {
    // Inner samples stop before j = step and the end is pushed from the control point itself, so
    // corners are exact and free of interpolation rounding.
    for (int j = 1; j < step; ++j) out.push_back(PointBetween(controls[i], controls[i + 1], float(j) / float(step)));
    out.push_back(controls[i + 1]);
  }
  return PointStream(out);
}

// The local points are the drawn points and hide the member of that name. With a step above 1, the
// lengths are therefore those of the sampled pieces. The total covers every piece even when the
// vector is shorter, and it refreshes the cache that the plain CurveLength reads.
float OutlineCurveLine::CurveLength(std::vector<float>& segmentLengths) {
  const GeoStream* points = GetDrawPoints();
  if (!points) return 0.0f;
  const std::vector<float> segments = SegmentLengths(points, Dimension());
  float total = 0.0f;
  for (size_t k = 0; k < segments.size(); ++k) {
    total += segments[k];
    if (k < segmentLengths.size()) segmentLengths[k] = segments[k];
  }
  cachedLength = total;
  return total;
}

// These rows hold a start and an extent, not cubic coefficients, so they suit the line's own
// CalculatePoint and not the base one. The section needs a control point after it, since GetPoint
// answers (0, 0, 0) past the end.
void OutlineCurveLine::InitializeMatrix(InterplateStruct& rec) {
  const XYZ from = GetPoint(rec.section);
  const XYZ to = GetPoint(rec.section + 1);
  rec.matrix.rows[0] = from;
  rec.matrix.rows[1] = {to.x - from.x, to.y - from.y, to.z - from.z};
}

// The direction is the whole extent of the segment, not a unit vector, and is the same at every
// sample.
void OutlineCurveLine::CalculatePoint(XYZ& point, XYZ& direction, InterplateStruct& rec) {
  const float t = rec.steps > 1 ? float(rec.stepIndex) / float(rec.steps - 1) : 0.0f;
  const XYZ& from = rec.matrix.rows[0];
  direction = rec.matrix.rows[1];
  point = {from.x + t * direction.x, from.y + t * direction.y, from.z + t * direction.z};
  if (!Is3D()) point.z = direction.z = 0.0f;
}

// When i lies past the last control point, direction keeps the value the caller gave it.
void OutlineCurveLine::GetDirection(int i, XYZ& direction) {
  const OwnedGeoStream controls = GeoStreamOfPoints(ControlPoints(), Dimension());
  if (controls && i < PointCount(controls.get(), Dimension())) direction = PathDirection(controls.get(), Dimension(), i);
}

bool OutlineCurveLine::NodeHitStatus(float x, float y, float tolerance, int& node, float& /*length*/, XY& hit,
                                     XY& /*direction*/, unsigned long& status, const Matrix4* matrix) {
  std::vector<XYZ> controls = ControlPoints();
  if (controls.empty()) return false;
  if (matrix)
    for (XYZ& p : controls) ::Transform(*matrix, p);
  // The test runs on the control points instead of the drawn ones, so the index that comes back
  // does not depend on step.
  const OwnedGeoStream polyline = GeoStreamOfPoints(controls, Dimension());
  uint32_t flags = 0;
  int index = 0;
  if (Is3D()) {
    float z = 0.0f;
    XYZ on{};
    EdgeHitTest3D(polyline.get(), x, y, tolerance, tolerance, tolerance, flags, z, index, on);
  } else {
    EdgeHitTest(polyline.get(), x, y, tolerance, flags, index, hit);
  }
  if (!flags) return false;
  status = flags;
  node = index;
  return true;
}

// ---- Bezier ---------------------------------------------------------------------------------

OutlineCurveBezier::OutlineCurveBezier(const char* name, NamedObject* parent)
    : OutlineCurve(ClassIdByName("Bezier"), name, parent) {}

// Drops the points that do not complete a section: 7 stay 7, while 6 and 5 become 4, and 3 and 2
// become 1. Zero is handled apart because the formula would give -2.
int OutlineCurveBezier::PointNumber() {
  const int n = OutlineCurve::PointNumber();
  if (n == 0) return 0;
  return n - (n + 2) % 3;
}

OwnedGeoStream OutlineCurveBezier::BuildInterPoints() {
  ApplyPendingFlips();
  const int b = PointNumber();
  if (b < 1) return nullptr;
  // The default is stored in the curve, so later calls that read step see the value used here.
  if (step < 1) step = kDefaultCurveSteps;
  std::vector<XYZ> controls = ControlPoints();
  std::vector<XYZ> out;
  if (b == 1) {
    // No section: the one usable point is the curve.
    out.push_back(controls[0]);
  } else {
    if (!FitsSamples((b - 1) / 3, step)) return nullptr;
    out.reserve(size_t((b - 1) / 3) * size_t(step) + 1);
    for (int k = 0; 3 * k + 3 < b; ++k) {
      const XYZ g[4] = {controls[size_t(3 * k)], controls[size_t(3 * k + 1)], controls[size_t(3 * k + 2)],
                        controls[size_t(3 * k + 3)]};
      // The last argument is true just for the final section, which alone writes its end point;
      // every other end is the start of the next section. With b = 7, k = 0 compares 4 with 7 and
      // k = 1 compares 7 with 7, giving 2 * step + 1 points.
      AppendSectionSamples(MakeCubicSection(kBezierBasis, g), step, 3 * k + 4 == b, out);
    }
  }
  Combine(out);
  return PointStream(out);
}

// Here rec.section is the index of the section's first control point, not its ordinal: the second
// section of a chain is 3. This matches the node that NodeHitStatus reports for an edge.
void OutlineCurveBezier::InitializeMatrix(InterplateStruct& rec) {
  const int i = rec.section;
  if (i < 0 || i + 3 >= PointNumber()) return;
  const XYZ g[4] = {GetPoint(i), GetPoint(i + 1), GetPoint(i + 2), GetPoint(i + 3)};
  rec.matrix = MakeCubicSection(kBezierBasis, g);
}

void OutlineCurveBezier::GetSectionDrawPoints(XYZ (&rows)[4], GeoStream* out) {
  WriteSectionPoints(kBezierBasis, rows, out);
}

XYZ OutlineCurveBezier::GetValue(const XYZ (&rows)[4], float t) {
  return CubicPoint(MakeCubicSection(kBezierBasis, rows), t);
}

float OutlineCurveBezier::calculate_t(const XYZ (&rows)[4], XY p) {
  return CubicParameterAt(MakeCubicSection(kBezierBasis, rows), p, step);
}

// The pieces own their points, so a shared anchor is stored in both neighbours and later edits to
// one do not reach the other.
Outline* OutlineCurveBezier::ToBezier(NamedObject* parent, bool asGroup) {
  const std::vector<XYZ> controls = ControlPoints();
  if (controls.size() <= 4 || !asGroup) return MakeCopyInCurve(parent);
  auto* group = new OutlineGroup(nullptr, parent);
  group->style = kOutlineSingleStroke | (style & kOutline3D);
  std::vector<OutlineCurveBezier*> pieces;
  for (size_t k = 0; 3 * k + 3 < controls.size(); ++k) {
    auto* piece = new OutlineCurveBezier(nullptr, group);
    piece->style |= style & kOutline3D;
    piece->SetControlPoints(std::span(controls).subspan(3 * k, 4));
    pieces.push_back(piece);
  }
  // The join test looks at x and y alone, so it is made for 2D curves.
  if (!Is3D()) {
    for (size_t k = 1; k < pieces.size(); ++k) {
      const XYZ& before = controls[3 * k - 1];
      const XYZ& anchor = controls[3 * k];
      const XYZ& after = controls[3 * k + 1];
      uint32_t result = 0;
      // Join k lies at control 3k with its handles on either side: for k = 1 these are controls 2,
      // 3 and 4. The join counts as smooth when the anchor lies on the line between the handles,
      // within 0.01.
      PointHitLine(XY{before.x, before.y}, XY{after.x, after.y}, XY{anchor.x, anchor.y}, 0.01f, result);
      if (!(result & 1)) continue;
      pieces[k - 1]->style |= kOutlineEndSmooth;
      pieces[k]->style |= kOutlineStartSmooth;
    }
  }
  // Pieces are initialised after their style bits are complete, and the group after its pieces.
  for (OutlineCurveBezier* piece : pieces) piece->Initialize();
  group->Initialize();
  return group;
}

bool OutlineCurveBezier::NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit,
                                       XY& direction, unsigned long& status, const Matrix4* matrix) {
  const int b = PointNumber();
  if (b < 1) return false;
  std::vector<XYZ> controls = ControlPoints();
  if (matrix)
    for (XYZ& p : controls) ::Transform(*matrix, p);
  const auto within = [&](size_t i) {
    return std::fabs(controls[i].x - x) <= tolerance && std::fabs(controls[i].y - y) <= tolerance;
  };
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!within(i)) continue;
    size_t chosen = i;
    // A handle resting on its anchor could otherwise not be picked, as the anchor comes first in
    // the search. The handle before an anchor needs no such rule, having the lower index: with
    // controls 2, 3 and 4 in one place, 2 is chosen.
    if (i % 3 == 0 && i + 1 < controls.size() && within(i + 1)) chosen = i + 1;
    status = kHitVertex;
    node = chosen + 1 == controls.size() ? kHitLastPoint : int(chosen);
    return true;
  }
  for (int k = 0; 3 * k + 3 < b; ++k) {
    const XYZ rows[4] = {controls[size_t(3 * k)], controls[size_t(3 * k + 1)], controls[size_t(3 * k + 2)],
                         controls[size_t(3 * k + 3)]};
    // No matrix is passed because the control points were moved above; passing it would move them
    // a second time.
    const OwnedGeoStream section = SectionPoints(kBezierBasis, rows, nullptr);
    if (section && SectionEdgeHitStatus(section.get(), x, y, tolerance, length, hit, direction)) {
      status = kHitEdge;
      node = 3 * k;
      return true;
    }
  }
  return false;
}

// ---- B-spline and Catmull-Rom ---------------------------------------------------------------

void OutlineSpline::WhenAttributeChanged(void* field) {
  if ((field == &startPoint || field == &endPoint) && (flags & kObjInitialized)) ClearInternalPoints();
  OutlineCurve::WhenAttributeChanged(field);
}

// Modes 2 and 3 include the phantom points that are set. An unset one must be left out, since its
// marker coordinate would enter the extent as if it were a place.
XYWH OutlineSpline::BoundRect(int mode) {
  if (mode != 2 && mode != 3) return OutlineCurve::BoundRect(mode);
  std::vector<XYZ> extent = ControlPoints();
  for (const XYZ* phantom : {&startPoint, &endPoint})
    if (IsSet(*phantom)) extent.push_back(*phantom);
  if (mode == 3)
    if (const GeoStream* drawn = GetDrawPoints())
      for (const XYZ& p : StreamPointsOf(drawn, Dimension())) extent.push_back(p);
  return extent.empty() ? XYWH{0, 0, 0, 0} : WithLeastOutlineExtent(ControlBoundsOf(extent));
}

// The phantoms move first and the base call comes last, so that its dropping of the generated
// points covers both changes.
void OutlineSpline::Transform(const Matrix3& m) {
  if (Is3D()) return;
  for (XYZ* phantom : {&startPoint, &endPoint}) {
    if (!IsSet(*phantom)) continue;
    XY q{phantom->x, phantom->y};
    ::Transform(m, q);
    phantom->x = q.x;
    phantom->y = q.y;
  }
  OutlineCurve::Transform(m);
}

// The source is checked to be a spline before the base moves anything, so a refusal leaves both
// curves as they were. The phantoms are copied, unset ones included, replacing those of this
// curve.
bool OutlineSpline::TakeOverShape(Outline& from) {
  auto* spline = dynamic_cast<OutlineSpline*>(&from);
  if (!spline || !OutlineCurve::TakeOverShape(from)) return false;
  startPoint = spline->startPoint;
  endPoint = spline->endPoint;
  return true;
}

// Unset phantoms are skipped because scaling would turn the marker into an ordinary coordinate and
// IsSet would then take it for a real point.
void OutlineSpline::ScaleAtOrigin(float sx, float sy, float sz) {
  for (XYZ* phantom : {&startPoint, &endPoint}) {
    if (!IsSet(*phantom)) continue;
    phantom->x *= sx;
    phantom->y *= sy;
    if (Is3D()) phantom->z *= sz;
  }
  OutlineCurve::ScaleAtOrigin(sx, sy, Is3D() ? sz : 1.0f);
}

// Reached from HFlip, VFlip and the pending flips, each of which passes the axis it uses for the
// control points.
void OutlineSpline::FlipExtras(bool vertical, float axis) {
  for (XYZ* phantom : {&startPoint, &endPoint}) {
    if (!IsSet(*phantom)) continue;
    float& c = vertical ? phantom->y : phantom->x;
    c = 2 * axis - c;
  }
}

// Section s runs between control points s and s + 1, so 4 points give sections 0 to 2; for other
// values the record is left unchanged. An unset phantom is passed as null to keep its marker out
// of the section.
void OutlineSpline::InitializeMatrix(InterplateStruct& rec) {
  const std::vector<XYZ> controls = ControlPoints();
  if (rec.section < 0 || size_t(rec.section) + 1 >= controls.size()) return;
  XYZ rows[4];
  SplineSectionRows(controls, size_t(rec.section), IsSet(startPoint) ? &startPoint : nullptr,
                    IsSet(endPoint) ? &endPoint : nullptr, rows);
  rec.matrix = MakeCubicSection(Basis(), rows);
}

void OutlineSpline::GetSectionDrawPoints(XYZ (&rows)[4], GeoStream* out) { WriteSectionPoints(Basis(), rows, out); }

bool OutlineSpline::NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit,
                                  XY& direction, unsigned long& status, const Matrix4* matrix) {
  const std::vector<XYZ> controls = ControlPoints();
  if (controls.empty()) return false;
  if (ControlPointHit(x, y, tolerance, matrix, node, status)) return true;
  const std::pair<const XYZ*, int> phantoms[] = {{&startPoint, -1}, {&endPoint, -2}};
  for (const auto& [phantom, code] : phantoms) {
    if (!IsSet(*phantom) || std::fabs(phantom->x - x) > tolerance || std::fabs(phantom->y - y) > tolerance) continue;
    status = kHitVertex;
    node = code;
    return true;
  }
  const size_t n = controls.size();
  if (n == 1) return false;
  for (size_t s = 0; s + 1 < n; ++s) {
    XYZ rows[4];
    SplineSectionRows(controls, s, IsSet(startPoint) ? &startPoint : nullptr, IsSet(endPoint) ? &endPoint : nullptr,
                      rows);
    // The rows come from unmoved control points here, so the matrix is handed on and applied to
    // the samples, in contrast to the Bezier test.
    const OwnedGeoStream section = SectionPoints(Basis(), rows, matrix);
    if (section && SectionEdgeHitStatus(section.get(), x, y, tolerance, length, hit, direction)) {
      status = kHitEdge;
      node = int(s);
      return true;
    }
  }
  return false;
}

// An empty result means that the points would not fit the limit; both callers turn it into a null
// stream. They also make step positive beforehand.
std::vector<XYZ> OutlineSpline::SampleControlPoints(const std::vector<XYZ>& controls) {
  if (!FitsSamples(int64_t(controls.size()) - 1, step)) return {};
  return SampleSpline(Basis(), controls, step, IsSet(startPoint) ? &startPoint : nullptr,
                      IsSet(endPoint) ? &endPoint : nullptr);
}

OutlineCurveBSpline::OutlineCurveBSpline(const char* name, NamedObject* parent)
    : OutlineSpline(ClassIdByName("BSpline"), name, parent) {}

const CubicBasis& OutlineCurveBSpline::Basis() const { return kBSplineBasis; }

OwnedGeoStream OutlineCurveBSpline::BuildInterPoints() {
  ApplyPendingFlips();
  const std::vector<XYZ> controls = ControlPoints();
  if (controls.size() <= 1) return nullptr;
  if (step <= 0) step = stepLastUsed = kDefaultCurveSteps;
  std::vector<XYZ> out;
  if (splineKind == kQuadratic) {
    // The check counts one section per control although there are two fewer, so it errs on the
    // strict side: 5 controls at step 10 are checked as 51 points and produce 31.
    if (FitsSamples(int64_t(controls.size()), step)) out = SampleQuadratic(controls, step);
  } else {
    out = SampleControlPoints(controls);
  }
  if (out.empty()) return nullptr;
  Combine(out);
  // The last sample is overwritten by the first instead of a point being added, so the count stays
  // the same.
  if (style & kOutlineClosePath) out.back() = out.front();
  return PointStream(out);
}

OutlineCurveCatmull::OutlineCurveCatmull(const char* name, NamedObject* parent)
    : OutlineSpline(ClassIdByName("Curve"), name, parent) {}

const CubicBasis& OutlineCurveCatmull::Basis() const { return kCatmullRomBasis; }

// Only indexes of control points have a direction: one past the last
// would read a point that is not there.
void OutlineCurveCatmull::GetDirection(int i, XYZ& direction) {
  const int n = PointNumber();
  if (i < 0 || i >= n) return;
  const XYZ before = GetPoint(i == 0 ? 0 : i - 1);
  const XYZ after = GetPoint(i + 1 < n ? i + 1 : i);
  const XYZ from = i == 0 ? GetPoint(0) : before;
  const XYZ to = i == 0 ? GetPoint(std::min(1, n - 1)) : after;
  direction = {to.x - from.x, to.y - from.y, to.z - from.z};
}

OwnedGeoStream OutlineCurveCatmull::BuildInterPoints() {
  ApplyPendingFlips();
  const std::vector<XYZ> controls = ControlPoints();
  if (controls.empty()) return nullptr;
  // One control point still gives a stream of that point, whereas the B-spline gives null for it.
  if (controls.size() == 1) return PointStream(controls);
  if (step <= 0) step = kDefaultCurveSteps;
  std::vector<XYZ> out = SampleControlPoints(controls);
  if (out.empty()) return nullptr;
  Combine(out);
  return PointStream(out);
}

// ---- Hermite --------------------------------------------------------------------------------

OutlineCurveHermite::OutlineCurveHermite(const char* name, NamedObject* parent)
    : OutlineCurve(ClassIdByName("Hermite"), name, parent) {}

void OutlineCurveHermite::Clearance() {
  MemFree(tangents);
  tangents = nullptr;
  OutlineCurve::Clearance();
}

void OutlineCurveHermite::WhenAttributeChanged(void* field) {
  if (field == &tangents) ClearInternalPoints();
  OutlineCurve::WhenAttributeChanged(field);
}

bool OutlineCurveHermite::NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit,
                                        XY& direction, unsigned long& status, const Matrix4* matrix) {
  if (!PointNumber()) return false;
  // Control points go before the edge because the curve passes through them, and a point on the
  // curve would otherwise be reported as an edge.
  if (ControlPointHit(x, y, tolerance, matrix, node, status)) return true;
  if (!EdgeHitStatus(x, y, tolerance, length, hit, direction)) return false;
  status = kHitEdge;
  return true;
}

void OutlineCurveHermite::InitializeMatrix(InterplateStruct& rec) {
  const std::vector<XYZ> controls = ControlPoints();
  // The empty test also protects the size - 1 below, which would wrap around to a huge index.
  if (controls.empty() || rec.section < 0) return;
  const std::vector<XYZ> tangent = CompleteTangents(controls);
  const size_t last = controls.size() - 1;
  const size_t s = std::min(size_t(rec.section), last);
  const size_t next = std::min(s + 1, last);
  const XYZ g[4] = {controls[s], controls[next], tangent[s], tangent[next]};
  rec.matrix = MakeCubicSection(kHermiteBasis, g);
}

// Given tangents are used as they are, and extra ones beyond the control points are returned too
// without harm to callers, which index by control point. When some are missing, this also rewrites
// the tangents block, so a call that seems to read may change the curve.
std::vector<XYZ> OutlineCurveHermite::CompleteTangents(const std::vector<XYZ>& controls) {
  const size_t n = controls.size();
  const std::span<float> given = FloatsOfBlock(tangents);
  const size_t d = size_t(Dimension());
  const size_t k = given.size() / d;
  std::vector<XYZ> out;
  out.reserve(std::max(n, k));
  for (size_t i = 0; i < k; ++i) out.push_back({given[i * d], given[i * d + 1], d == 3 ? given[i * d + 2] : 0.0f});
  if (k >= n) return out;
  for (size_t i = k; i < n; ++i) {
    // The first point has no point before it and borrows the chord to the second, so tangents 0
    // and 1 are equal when both are made. For points (0, 0) and (3, 4) the unit chord is (0.6,
    // 0.8) and the tangent (0.06, 0.08).
    const size_t from = i == 0 ? 0 : i - 1;
    const size_t to = i == 0 ? std::min<size_t>(1, n - 1) : i;
    XYZ chord{controls[to].x - controls[from].x, controls[to].y - controls[from].y, controls[to].z - controls[from].z};
    Normalization(chord);
    out.push_back({kMadeTangentLength * chord.x, kMadeTangentLength * chord.y, kMadeTangentLength * chord.z});
  }
  // The made tangents are kept and only extended when points are added.
  std::vector<float> floats;
  floats.reserve(out.size() * d);
  for (const XYZ& t : out) {
    floats.push_back(t.x);
    floats.push_back(t.y);
    if (d == 3) floats.push_back(t.z);
  }
  // The span named given points into this block, so it may be freed just now, after its values
  // were copied into out.
  MemFree(tangents);
  tangents = NewFloatsBlock(floats);
  return out;
}

OwnedGeoStream OutlineCurveHermite::BuildInterPoints() {
  const std::vector<XYZ> controls = ControlPoints();
  const size_t n = controls.size();
  if (n == 0) return nullptr;
  // A negative step counts as 0.
  const int samples = std::max(step, 0);
  std::vector<XYZ> out;
  // With no samples, or with a single control point, the curve shrinks to its last control point.
  // Tangents are not completed on this path, so the tangents block stays untouched.
  if (n == 1 || samples == 0) {
    out.push_back(controls.back());
  } else {
    // Checked before CompleteTangents, so a curve that is too large is refused without its
    // tangents being rewritten.
    if (!FitsSamples(int64_t(n) - 1, samples)) return nullptr;
    const std::vector<XYZ> tangent = CompleteTangents(controls);
    out.reserve((n - 1) * size_t(samples) + 1);
    for (size_t s = 0; s + 1 < n; ++s) {
      const XYZ g[4] = {controls[s], controls[s + 1], tangent[s], tangent[s + 1]};
      // Neighbouring sections share a tangent as well as a point, which lets the curve pass each
      // inner control point without a corner. Three points with 4 samples give 9 points.
      AppendSectionSamples(MakeCubicSection(kHermiteBasis, g), samples, s + 2 == n, out);
    }
  }
  Combine(out);
  return PointStream(out);
}
