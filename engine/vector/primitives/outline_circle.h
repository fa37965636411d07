// The primitives swept over an angle range: circles and circular arcs,
// axis-aligned ellipses and elliptic arcs, Archimedean and logarithmic
// spirals.
#pragma once

#include "engine/vector/outline_conversion.h"
#include "engine/vector/primitives/centred_primitive.h"

// What circles and ellipses share: an arc from a start angle over a sweep,
// its end points as nodes and its Bezier form.
class ArcPrimitive : public CentredPrimitive, public BezierForm {
 public:
  using CentredPrimitive::CentredPrimitive;
  // Mirror in place; the start angle turns so that the arc keeps its ends.
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  // At the arc's ends the tangent of the circle through them.
  void GetInternalDirection(int index, XYZ& direction) override;
  // The end point first (node 1), then the start point (node 0).
  bool NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit, XY& direction,
                     unsigned long& status, const Matrix4* matrix) override;
  // The fitted Bezier form, closed for a whole turn.
  Outline* ToBezier(NamedObject* parent, bool separate) override;
  // The arc's start and end point, unplaced.
  void BuildPoints(XY (&ends)[2]);
  // The end points, placed (cached).
  const GeoStream* GetControlPoints();
  // The number of points: the step, else one for every four pixels.
  virtual int GetNum() = 0;

  double startAngle = 0;          // script "start_angle"
  double sweepAngle = 6.2831852;  // script "sweep_angle"

 protected:
  // The point of the unplaced shape at an angle.
  virtual XY ArcPoint(double angle) = 0;
  ArcEnd EndOfArc() const;
};

class OutlineCircle : public ArcPrimitive {
 public:
  OutlineCircle(const char* name, NamedObject* parent);
  OutlineCircle(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindCircle; }
  float BasicCurveLength() override;
  void WhenAttributeChanged(void* field) override;
  int GetNum() override;
  OwnedGeoStream GetBasicPoints() override;
  using Object::SetValue;
  void SetValue(XY centre, float radius, double start, double sweep);
  // The radius with a pixel code resolved; 0 for other codes.
  float ResolvedRadius() const;

  float r = 0.5f;  // script "r"

 protected:
  XY ArcPoint(double angle) override;
};

class OutlineEllipse : public ArcPrimitive {
 public:
  OutlineEllipse(const char* name, NamedObject* parent);
  OutlineEllipse(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindEllipse; }
  float BasicCurveLength() override;
  void WhenAttributeChanged(void* field) override;
  int GetNum() override;
  OwnedGeoStream GetBasicPoints() override;
  using Object::SetValue;
  void SetValue(XY centre, float halfA, float halfB, double start, double sweep);
  // The angle of a point about the ellipse's origin, 0 to 2π.
  double GetAngle(XY p) const;

  float a = 0.5f;  // script "a"
  float b = 0.3f;  // script "b"

 protected:
  XY ArcPoint(double angle) override;
};

class OutlineSpiral : public CentredPrimitive {
 public:
  OutlineSpiral(const char* name, NamedObject* parent);
  OutlineSpiral(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindSpiral; }
  void WhenAttributeChanged(void* field) override;
  // Mirror in place, turning the other way.
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  // The first point (node 0), then the last (node 1), as placed.
  bool NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit, XY& direction,
                     unsigned long& status, const Matrix4* matrix) override;
  // The step, else 30 points a turn and 30 more.
  int GetNum();
  OwnedGeoStream GetBasicPoints() override;
  // The first and the last point (cached).
  const GeoStream* GetControlPoints();

  float a = 0.1f;                  // script "a"
  double startAngle = 0;           // script "start_angle"
  double sweepAngle = 12.5663704;  // script "sweep_angle"

 private:
  PointLimitLog limitLog_;
};
