// Bend lays an object along a curve. In 2D the horizontal axis of an
// outline's bounds runs along the bend curve's length and the vertical
// offset along its normal, so a strip or a line of text follows a path. In
// 3D every point of a stream, or every row of a grid, moves from the
// object's own spine onto the curve and turns with its tangent. Without a
// curve of its own it builds a straight one from the object.
#pragma once

#include <vector>

#include "engine/animation/deformers/deformer.h"

// The set "BendStyle".
enum BendStyleBit : uint32_t {
  kBendSimple = 0x1,      // points are moved, not turned with the curve
  kBendFitObject = 0x2,   // 2D: the curve is scaled to the object's width
  kBendStraight = 0x4,    // grids: the spine is a straight line along direction
  kBendAlongSpine = 0x10,
  kBendAutoSpine = 0x20,  // grids: no curve is built when there is none
};

class Bend : public Deformer {
 public:
  using Deformer::Deformer;

  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;
  unsigned long ModifierType() override { return kModifierMovesPoints | kModifierBendsAlongSpine; }
  using Modifier::Modify;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  Matrix3* GetModifierMatrix(XY* from, XY* to, XYWH* bounds) override;
  void ClearTempSettings() override;
  void Transform(Matrix3* m) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  // The bend curve as an outline; null without one.
  Outline* Curve() const;
  // Takes `curve` as the bend curve (a counted reference).
  void SetCurve(Outline* curve);

  uint32_t bendStyle = 0;  // script "bend_style"
  XYZ origin{kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate};  // script "origin"
  XYZ direction{0, 1, 0};                                              // script "direction"
  NamedObject* bendCurve = nullptr;  // script "bend_curve"
  std::vector<XYZ> spine;             // cached feet or row centres
  std::vector<float> spinePositions;  // cached fractions along the spine
  float length = -1.0f;               // fitted to a stream; −1 until then
  XYWH bounds{0, 0, 0, 0};            // the first outline's bounds

 private:
  // Lays the points (x, y pairs) of a rectangle r along the curve.
  void BendPoints(std::span<XY> points, const XYWH& r, Outline& curve);
  void BendSingle(Outline* outline, unsigned char onGroup);
  // A three-point curve of the Bend's own through the points.
  void BuildCurve(const XYZ& a, const XYZ& b, const XYZ& c);
  void DropCurve();
};

// Bends an outline in place along the polyline through the points with a
// Bend of its own; false when no Bend could be made. What a scale uses for
// a thumb along a curved path.
bool BendAlongPolyline(Outline& outline, std::span<const XYZ> path);
