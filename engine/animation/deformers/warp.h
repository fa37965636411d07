// Warp fits a 2D outline into a frame of four curves: the edges of the
// outline's bounds are mapped onto the top, bottom, left and right curves
// and every point follows by the field warp of line pairs. A straight frame
// along the edges leaves the outline as it was; bowed curves bulge it.
#pragma once

#include <array>
#include <vector>

#include "engine/animation/deformers/deformer.h"

class Warp : public Deformer {
 public:
  using Deformer::Deformer;

  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  using Modifier::Modify;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  Matrix3* GetModifierMatrix(XY* from, XY* to, XYWH* bounds) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  // The source lines on the rectangle's edges and the destination lines on
  // the curves, four floats a segment, in the order top, bottom, left,
  // right; false (both empty) unless every curve has two points or more.
  bool BuildLineSets(const XYWH& r, std::vector<float>& source, std::vector<float>& destination);

  // Script "top_curve", "bottom_curve", "left_curve", "right_curve": counted
  // references to curves.
  NamedObject* topCurve = nullptr;
  NamedObject* bottomCurve = nullptr;
  NamedObject* leftCurve = nullptr;
  NamedObject* rightCurve = nullptr;

 private:
  std::array<NamedObject**, 4> CurveSlots() { return {&topCurve, &bottomCurve, &leftCurve, &rightCurve}; }
};
