// The primitives built from vertices: regular polygons and stars (an outer
// and an inner ring of vertices, straight or smoothed into a closed spline)
// and rectangular meshes (a border with grid lines across it).
#pragma once

#include <utility>
#include <vector>

#include "engine/vector/outline_conversion.h"
#include "engine/vector/primitives/centred_primitive.h"

class OutlineCurveLine;
class VStroke;

class OutlinePolygon : public CentredPrimitive, public BezierForm {
 public:
  OutlinePolygon(const char* name, NamedObject* parent);
  OutlinePolygon(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindPolygon; }
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;
  float BasicCurveLength() override;
  // Moves the vertex ring and the points with the placement.
  void Transform(const Matrix3& m) override;
  using Outline::Transform;
  // Mirror in place, the vertices' angles turned with the shape.
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  // A placed vertex within the tolerance, the closing repeat left out.
  bool NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit, XY& direction,
                     unsigned long& status, const Matrix4* matrix) override;
  // Smoothed: the fitted form; straight: one straight Bezier a side, closed.
  Outline* ToBezier(NamedObject* parent, bool separate) override;

  // The angle between neighbouring outer vertices.
  float GetAngle() const;
  int GetNum() const;
  // The vertex ring, placed (cached); null without edges.
  const GeoStream* GetControlPoints();
  // The points from the placed ring: smoothed, subdivided by the step or
  // the ring itself.
  OwnedGeoStream GetBasicPoints() override;
  using Object::SetValue;
  // A negative r2 lies on the outer sides; an unset r2 angle halfway
  // between outer vertices.
  void SetValue(XY centre, int edgeCount, float outer, double outerAngle, float inner, double innerAngle);

  float r1 = 0.5f;              // script "r1"
  float r2 = 0.4045f;           // script "r2"
  double r1Angle = 0;           // script "r1_angle"
  double r2Angle = 0.62831852;  // script "r2_angle"
  int32_t edges = 5;            // script "edges"

 protected:
  // The points are kept whatever the step; a change of it is an attribute
  // change, which drops them.
  void DropStaleCaches() override {}
  OwnedGeoStream BuildInterPoints() override;

 private:
  PointLimitLog limitLog_;
};

// A mesh mirrors about the axis it is given (0 when unset).
class OutlineMesh : public OutlinePrimitive, public BezierForm {
 public:
  OutlineMesh(const char* name, NamedObject* parent);
  OutlineMesh(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindMesh; }
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;
  Outline* ToLine(NamedObject* /*parent*/) override { return nullptr; }
  Outline* ToBezier(NamedObject* /*parent*/, bool /*separate*/) override { return nullptr; }
  // The border, then each grid line.
  void HitTest(float x, float y, unsigned long& status, unsigned long mode) override;
  using Outline::HitTest;
  void DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                float end) override;
  // The thick pen along the border and then along each grid line.
  void DrawOutlineInAlpha(float x, float y, const StrokeAndFillStyle& style, WH scale, float start, float end) override;
  // A vector stroke along the border and then along each grid line.
  void DrawStroke(VStroke* stroke, XY& position, WH& scale, float start, float end);

  int GetNum();
  OwnedGeoStream GetBasicPoints() override;
  // The grid lines as index pairs into the border points.
  std::vector<std::pair<int, int>> GetGridLines() const;
  // The two ends of a grid line among the inter points.
  bool GridLineEnds(const std::pair<int, int>& line, XYZ (&ends)[2]);

  float a = 0.5f;    // script "a"
  float b = 0.4f;    // script "b"
  int32_t aNum = 9;  // script "a_num"
  int32_t bNum = 9;  // script "b_num"

 protected:
  void DropStaleCaches() override {}

 private:
  void RaiseCellCounts();
  PointLimitLog limitLog_;
  // Calls `draw` with a temporary line along each grid line in turn.
  template <class Draw>
  void ForEachGridLine(Draw draw);
};
