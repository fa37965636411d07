// Outlines defined by a stream of control points (script "points", in the
// curve's dimension) and the curve kinds made of them: straight lines,
// cubic Bezier chains, uniform cubic B-splines (and the quadratic splines of
// glyph outlines), Catmull-Rom splines through their points and Hermite
// curves with a tangent a point. The editing transforms act on the control
// points; the generated points follow on the next request.
#pragma once

#include <span>
#include <vector>

#include "engine/geometry/cubic_curve.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline.h"

class OutlineCurve : public Outline {
 public:
  OutlineCurve(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  int PointNumber() override;
  float CurveLength() override;
  using Outline::CurveLength;
  using Outline::BoundRect;
  XYWH BoundRect(int mode) override;
  void Transform(const Matrix3& m) override;
  void Transform(const Matrix4& m) override;
  void Translate(float dx, float dy) override;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void DirectionReverse() override;
  bool TakeOverShape(Outline& from) override;

  // The control points as 3D points (z 0 for a 2D curve).
  std::vector<XYZ> ControlPoints();
  // Replaces the control points (written in the curve's dimension).
  void SetControlPoints(std::span<const XYZ> controls);
  // A new curve of the same kind under `parent` through a copy of the
  // control points (3D when this one is), initialised.
  virtual OutlineCurve* MakeCopyInCurve(NamedObject* parent) = 0;

  // Control point i; (0, 0, 0) outside the points.
  XYZ GetPoint(int i);
  // The section that generated point `index` (index / step).
  int GetControlNum(int index);
  // The distance from control point i to the next; 0 when either is missing.
  float PointDistance(int i);

  // ---- Walking a curve section by section
  // The coefficient rows of the record's section; nothing in the base.
  virtual void InitializeMatrix(InterplateStruct& /*rec*/) {}
  // The point and direction at the record's sample: t = step index /
  // (steps − 1) on the record's cubic section (0 for fewer than 2 steps).
  virtual void CalculatePoint(XYZ& point, XYZ& direction, InterplateStruct& rec);
  // The section's direction at t (P(t + 0.05) − P(t − 0.05) inside [0, 1]).
  void CalculateDirection(XYZ& direction, float t, const InterplateStruct& rec);
  // The step + 1 points of one cubic section (rows: its four geometry rows)
  // as a stream of the curve's dimension, moved by `matrix` when given.
  OwnedGeoStream SectionPoints(const CubicBasis& basis, const XYZ (&rows)[4], const Matrix4* matrix);

  void* points = nullptr;  // script "points": a Floats block, owned

 protected:
  // Turns the geometry rows into the section's coefficient rows (in place)
  // and writes its step + 1 points into `out` from its first point, as far
  // as `out` holds them.
  void WriteSectionPoints(const CubicBasis& basis, XYZ (&rows)[4], GeoStream* out);
  // The flips asked for by the style bits VFlip and HFlip, about the middle
  // of the control points' extent; the bits are cleared.
  void ApplyPendingFlips();
  // Called with the axis of each flip, for kinds with points of their own.
  virtual void FlipExtras(bool /*vertical*/, float /*axis*/) {}
  // The first control point within the tolerance in x and in y (moved by
  // `matrix` when given): status 512 and its index, −3 for the last point.
  bool ControlPointHit(float x, float y, float tolerance, const Matrix4* matrix, int& node, unsigned long& status);
  // The copy of MakeCopyInCurve, made as a T.
  template <typename T>
  OutlineCurve* CopyAs(NamedObject* parent);
  // Applies `change` to every control point, then drops the caches.
  template <typename Change>
  void ChangeControlPoints(Change change);
};

// Straight segments through the control points, `step` points a segment
// (script classes "Line" and "Line3D").
class OutlineCurveLine : public OutlineCurve {
 public:
  OutlineCurveLine(const char* name, NamedObject* parent);
  OutlineCurve* MakeCopyInCurve(NamedObject* parent) override;
  int CurveType() override { return kOutlineKindLine; }
  // Element k gets the length of segment k, as far as the vector holds.
  float CurveLength(std::vector<float>& segmentLengths) override;
  using OutlineCurve::CurveLength;
  // Rows 0 and 1: the segment's start and its extent.
  void InitializeMatrix(InterplateStruct& rec) override;
  void CalculatePoint(XYZ& point, XYZ& direction, InterplateStruct& rec) override;
  // The direction of the control points at index i.
  void GetDirection(int i, XYZ& direction);
  bool NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit, XY& direction,
                     unsigned long& status, const Matrix4* matrix) override;

 protected:
  OwnedGeoStream BuildInterPoints() override;
};

// A chain of cubic sections: anchor, handle, handle, anchor, … (script
// classes "Bezier" and "Bezier3D"). Only the longest prefix of 3k + 1
// points is used.
class OutlineCurveBezier : public OutlineCurve {
 public:
  OutlineCurveBezier(const char* name, NamedObject* parent);
  OutlineCurve* MakeCopyInCurve(NamedObject* parent) override;
  int CurveType() override { return kOutlineKindBezier; }
  int PointNumber() override;
  // Left alone when fewer than four usable points remain from the section.
  void InitializeMatrix(InterplateStruct& rec) override;
  // The rows hold four control points; see WriteSectionPoints.
  void GetSectionDrawPoints(XYZ (&rows)[4], GeoStream* out);
  // The point at t of the section through four control points.
  XYZ GetValue(const XYZ (&rows)[4], float t);
  // The parameter at which that section passes through p, or −1.
  float calculate_t(const XYZ (&rows)[4], XY p);
  // With `asGroup` and more than one section: a single-stroke group of one
  // Bezier a section, the pieces of a smooth join (the shared anchor
  // between its two handles) marked EndSmooth and StartSmooth. Otherwise a
  // copy.
  Outline* ToBezier(NamedObject* parent, bool asGroup);
  // A handle that follows a hit anchor wins when it is also within reach.
  bool NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit, XY& direction,
                     unsigned long& status, const Matrix4* matrix) override;

 protected:
  OwnedGeoStream BuildInterPoints() override;
};

// The B-spline and the Catmull-Rom spline: both may carry a phantom point
// before the first and after the last control point.
class OutlineSpline : public OutlineCurve {
 public:
  using OutlineCurve::OutlineCurve;
  void WhenAttributeChanged(void* field) override;
  using Outline::BoundRect;
  XYWH BoundRect(int mode) override;
  void Transform(const Matrix3& m) override;
  using OutlineCurve::Transform;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  bool TakeOverShape(Outline& from) override;
  // Control points, then the start point (node −1) and the end point
  // (node −2), then the sections (status 2, node the section).
  bool NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit, XY& direction,
                     unsigned long& status, const Matrix4* matrix) override;

  void InitializeMatrix(InterplateStruct& rec) override;
  // The rows hold the section's geometry rows; see WriteSectionPoints.
  void GetSectionDrawPoints(XYZ (&rows)[4], GeoStream* out);

  static bool IsSet(const XYZ& p) {
    return p.x != kUnsetCoordinate && p.y != kUnsetCoordinate && p.z != kUnsetCoordinate;
  }

  XYZ startPoint = kUnsetPoint;  // script "start_point"
  XYZ endPoint = kUnsetPoint;    // script "end_point"

 protected:
  void FlipExtras(bool vertical, float axis) override;
  // The spline of the curve's basis through the control points.
  std::vector<XYZ> SampleControlPoints(const std::vector<XYZ>& controls);
  virtual const CubicBasis& Basis() const = 0;
};

// The uniform cubic B-spline (script classes "BSpline" and "BSpline3D"):
// it approaches its control points. Glyph outlines make quadratic ones:
// every point but the first and the last is an off-curve control, and
// between two controls the curve passes their middle.
class OutlineCurveBSpline : public OutlineSpline {
 public:
  static constexpr int kCubic = 3;
  static constexpr int kQuadratic = 2;
  OutlineCurveBSpline(const char* name, NamedObject* parent);
  OutlineCurve* MakeCopyInCurve(NamedObject* parent) override;
  int CurveType() override { return kOutlineKindBSpline; }

  int splineKind = kCubic;

 protected:
  OwnedGeoStream BuildInterPoints() override;
  const CubicBasis& Basis() const override;
};

// The Catmull-Rom spline through its control points (script classes
// "Curve" and "Curve3D").
class OutlineCurveCatmull : public OutlineSpline {
 public:
  OutlineCurveCatmull(const char* name, NamedObject* parent);
  OutlineCurve* MakeCopyInCurve(NamedObject* parent) override;
  int CurveType() override { return kOutlineKindCatmull; }
  // The chord through the neighbours of control point i (one-sided at the
  // ends); nothing outside the points.
  void GetDirection(int i, XYZ& direction);

 protected:
  OwnedGeoStream BuildInterPoints() override;
  const CubicBasis& Basis() const override;
};

// A curve through its control points with a tangent at each (script class
// "Hermite"); missing tangents are made from the chords and kept.
class OutlineCurveHermite : public OutlineCurve {
 public:
  OutlineCurveHermite(const char* name, NamedObject* parent);
  OutlineCurve* MakeCopyInCurve(NamedObject* parent) override;
  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  int CurveType() override { return kOutlineKindHermite; }
  // Completes the tangents, then the section from P(s) to P(s + 1) with
  // their tangents (points past the last one are the last one).
  void InitializeMatrix(InterplateStruct& rec) override;
  bool NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit, XY& direction,
                     unsigned long& status, const Matrix4* matrix) override;

  void* tangents = nullptr;  // script "tangents": a block of floats, owned

 protected:
  OwnedGeoStream BuildInterPoints() override;

 private:
  // One tangent a control point: the given ones, then 0.1 along the chord
  // from the point before.
  std::vector<XYZ> CompleteTangents(const std::vector<XYZ>& controls);
};
