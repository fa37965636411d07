// The primitives laid into 3D space: a flat circle, ellipse, spiral,
// polygon, rectangle or mesh placed by a centre, a scale, a turn about its
// own normal and an axis that gives the direction of that normal. Each
// kind makes its flat twin for a moment, takes the twin's unplaced points,
// lifts them to z = 0 and places them with the 3D matrix.
#pragma once

#include <memory>

#include "engine/core/memory.h"
#include "engine/vector/outline_conversion.h"
#include "engine/vector/primitives/outline_circle.h"
#include "engine/vector/primitives/outline_polygon.h"
#include "engine/vector/primitives/outline_rect.h"

enum Primitive3DKind : int {
  kOutlineKindRect3D = 64,
  kOutlineKindCircle3D = 65,
  kOutlineKindEllipse3D = 66,
  kOutlineKindPolygon3D = 67,
  kOutlineKindSpiral3D = 68,
  kOutlineKindMesh3D = 69,
};

class OutlinePrimitive3D : public Outline, public BezierForm {
 public:
  OutlinePrimitive3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- The model
  void Clearance() override;
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;

  // ---- Placement: scale, the turn about z, z turned onto the axis, then
  // the centre. Null stands for the identity.
  const Matrix4* GetMatrix();
  // Drops the control points and the points; the matrix stays.
  void ClearPoints();
  // The kind's nodes, placed (cached); the points themselves in the base.
  virtual const GeoStream* GetControlPoints();

  // ---- Conversions and measures
  // The twin's Bezier form lifted into place: a group of 3D Beziers, or
  // one closed 3D Bezier.
  Outline* ToBezier(NamedObject* parent, bool separate) override;
  // Of a tilted shape: the bounds of its points turned flat, moved by the
  // centre.
  XYWH BoundRect(int mode) override;
  using Outline::BoundRect;

  // ---- Transforms of the placement
  // The points move now; `m` joins the matrix after the placement.
  void Transform(const Matrix4& m) override;
  using Outline::Transform;
  void ScaleAtOrigon(float sx, float sy) override;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  // Mirror at x = axis (y, z); the unset axis 100000 means 0.
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  virtual void ZFlip(float axis);

  XYZ center{0, 0, 0};  // script "center"
  XYZ axis{0, 0, 1};    // script "axis": the normal of the shape's plane
  XYZ scale{1, 1, 1};   // script "scale"
  double angle = 0;     // script "angle": the turn about the normal
  int16_t reverse = 0;  // script "reverse"

  static constexpr float kUnsetAxis = 100000.0f;

 protected:
  struct TwinFree {
    void operator()(OutlinePrimitive* twin) const;
  };
  using Twin = std::unique_ptr<OutlinePrimitive, TwinFree>;

  // The flat twin under this object, initialised; null in the base.
  virtual Twin GetRelated2DLine() { return nullptr; }
  // A new twin of kind T under this object with the step, "reverse" and
  // style (flat, no pending flips); the kind sets its parameters.
  template <class T>
  T* NewTwin() {
    auto* twin = new T(nullptr, this);
    twin->flags |= kObjInternal;
    twin->step = step;
    twin->reverse = reverse;
    twin->style = style & ~uint32_t(kOutline3D | kOutlineVFlip | kOutlineHFlip);
    return twin;
  }
  // What the kind keeps of its twin before it goes (the polygon its ring).
  virtual void KeepFromTwin(OutlinePrimitive& /*twin*/) {}
  // The spiral and arcs short of a whole turn.
  virtual bool IsOpenShape() { return false; }
  // The 2D points lifted to z = 0 and placed.
  std::vector<XYZ> Placed(std::span<const XY> points);
  // The twin's points placed, with the edit points and pending flips.
  OwnedGeoStream BuildInterPoints() override;
  // Drops the matrix with the points.
  void PlacementChanged();
  void FlipAt(int coordinate, float at);

  struct MatrixFree {
    void operator()(Matrix4* m) const { MemFree(m); }
  };
  std::unique_ptr<Matrix4, MatrixFree> matrix_;
  bool matrixMade_ = false;
  OwnedGeoStream controlPoints_;
  PointLimitLog limitLog_;

 private:
  Outline* Bezier2DTo3D(Outline& bezier, NamedObject* parent);
};

// ---- The kinds -----------------------------------------------------------------------------

class OutlineCircle3D : public OutlinePrimitive3D {
 public:
  OutlineCircle3D(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindCircle3D; }
  void WhenAttributeChanged(void* field) override;
  const GeoStream* GetControlPoints() override;
  void GetInternalDirection(int index, XYZ& direction) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void ZFlip(float axis) override;

  float r = 0.5f;                 // script "r"
  double startAngle = 0;          // script "start_angle"
  double sweepAngle = 6.2831852;  // script "sweep_angle"

 protected:
  Twin GetRelated2DLine() override;
  bool IsOpenShape() override { return !(sweepAngle > 6.2831 && sweepAngle < 6.2832); }
};

class OutlineEllipse3D : public OutlinePrimitive3D {
 public:
  OutlineEllipse3D(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindEllipse3D; }
  void WhenAttributeChanged(void* field) override;
  const GeoStream* GetControlPoints() override;
  void GetInternalDirection(int index, XYZ& direction) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void ZFlip(float axis) override;

  float a = 0.5f;                 // script "a"
  float b = 0.3f;                 // script "b"
  double startAngle = 0;          // script "start_angle"
  double sweepAngle = 6.2831852;  // script "sweep_angle"

 protected:
  Twin GetRelated2DLine() override;
  bool IsOpenShape() override { return !(sweepAngle > 6.2831 && sweepAngle < 6.2832); }
};

class OutlineSpiral3D : public OutlinePrimitive3D {
 public:
  OutlineSpiral3D(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindSpiral3D; }
  void WhenAttributeChanged(void* field) override;
  const GeoStream* GetControlPoints() override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void ZFlip(float axis) override;

  float a = 0.1f;                  // script "a"
  double startAngle = 0;           // script "start_angle"
  double sweepAngle = 12.5663704;  // script "sweep_angle"

 protected:
  Twin GetRelated2DLine() override;
  bool IsOpenShape() override { return true; }
};

class OutlinePolygon3D : public OutlinePrimitive3D {
 public:
  OutlinePolygon3D(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindPolygon3D; }
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;
  // The placed vertex ring the points were made from; null before.
  const GeoStream* GetControlPoints() override { return controlPoints_.get(); }
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void ZFlip(float axis) override;

  float r1 = 0.5f;              // script "r1"
  float r2 = 0.4045f;           // script "r2"
  double r1Angle = 0;           // script "r1_angle"
  double r2Angle = 0.62831852;  // script "r2_angle"
  int32_t edges = 5;            // script "edges"

 protected:
  Twin GetRelated2DLine() override;
  void KeepFromTwin(OutlinePrimitive& twin) override;
};

class OutlineRect3D : public OutlinePrimitive3D {
 public:
  OutlineRect3D(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindRect3D; }
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  const GeoStream* GetControlPoints() override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void ZFlip(float axis) override;

  float a = 0.5f;           // script "a"
  float b = 0.5f;           // script "b"
  float roundness = 0;      // script "roundness"
  int16_t cornerStyle = 0;  // script "corner_style"

 protected:
  Twin GetRelated2DLine() override;
};

// Only the border is drawn; the flips are the base's.
class OutlineMesh3D : public OutlinePrimitive3D {
 public:
  OutlineMesh3D(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindMesh3D; }
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;

  float a = 0.5f;    // script "a"
  float b = 0.4f;    // script "b"
  int32_t aNum = 9;  // script "a_num"
  int32_t bNum = 9;  // script "b_num"

 protected:
  Twin GetRelated2DLine() override;
};
