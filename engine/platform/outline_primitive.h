// Outlines whose points are generated from a few shape parameters (circles,
// ellipses, spirals, polygons, rectangles, meshes, glyphs). Every kind builds
// its points around the origin in unit space; the base places them by a
// centre, a scale, a shear and an angle, adds the edit points and caches the
// result until a parameter changes.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/outline.h"

class NamedDrawingObject;

class OutlinePrimitive : public Outline {
 public:
  OutlinePrimitive(const char* name, NamedObject* parent);
  OutlinePrimitive(unsigned long classId, const char* name, NamedObject* parent);

  // ---- The model
  void Clearance() override;
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;

  // ---- Placement: scale, x shear, y shear, angle, then the centre. Null
  // stands for the identity.
  const Matrix3* GetMatrix();
  // Drops the control points, then every other cache.
  void ClearPoints();
  void ClearInternalPoints() override;

  // ---- Measures
  float CurveLength() override;
  using Outline::CurveLength;
  // The length from the parameters alone; 0 for kinds that cannot tell.
  virtual float BasicCurveLength() { return 0; }
  XYWH BoundRect(int mode) override;
  using Outline::BoundRect;

  // ---- Transforms of the placement
  // `m` applies after the placement, which takes the result.
  void Transform(const Matrix3& m) override;
  using Outline::Transform;
  void Translate(float dx, float dy) override;
  void ScaleAtOrigon(float sx, float sy) override;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  // Mirror at x = axis (y = axis); the unset axis 100000 means 0.
  void HFlip(float axis) override;
  void VFlip(float axis) override;

  XY center{0.5f, 0.5f};  // script "center"
  XY scale{1, 1};         // script "scale"
  XY shear{0, 0};         // script "shear": along x, along y
  double angle = 0;       // script "angle", radians
  int16_t reverse = 0;    // script "reverse": the points run backwards

  static constexpr float kUnsetAxis = 100000.0f;

  // The kind's points around the origin, 2 floats a point, reversed with
  // "reverse"; null when the parameters make no shape.
  virtual OwnedGeoStream GetBasicPoints() { return nullptr; }

 protected:
  // A shape parameter changed: the points of an initialised primitive are
  // dropped (with those of the shape it belongs to) and the count is
  // counted again.
  void ParametersChanged();
  // The pipeline: basic points, placed, with the edit points added.
  OwnedGeoStream BuildInterPoints() override;
  // A step other than the one the points were built with drops them.
  void DropStaleCaches() override;
  // The automatic point count: one point for every four pixels of the
  // drawn length, 13 to 181, kept until the placement changes; a step
  // above 1 is the count (no more than the curve sample limit).
  int AutomaticPointCount(float length);
  // The vector shape the primitive belongs to, or null.
  NamedDrawingObject* EnclosingVectorShape();
  // The size into which the nearest drawable above the outline scales it
  // (a vector shape: its graph size); 1 x 1 without one.
  WH GetOutlineBounderSize();

  struct MatrixFree {
    void operator()(Matrix3* m) const { MemFree(m); }
  };
  std::unique_ptr<Matrix3, MatrixFree> matrix_;
  bool matrixMade_ = false;
  OwnedGeoStream controlPoints_;
  float pointCount_ = -1;

 private:
  void InitState();
};

// A new stream of the same points in reverse order, `dimension` floats a
// point; streams of fewer than two points are handed back as they are.
OwnedGeoStream ReversePoints(OwnedGeoStream points, int dimension);
