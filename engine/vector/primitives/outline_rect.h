// The rectangle primitive: a rectangle a wide and b high about its origin
// whose corners are rounded out, curved in, notched or cut straight by a
// roundness between 0 and 1.
#pragma once

#include "engine/vector/outline_conversion.h"
#include "engine/vector/primitives/centred_primitive.h"

class OutlineRect : public CentredPrimitive, public BezierForm {
 public:
  OutlineRect(const char* name, NamedObject* parent);
  OutlineRect(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindRect; }
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  // From the parameters (and kept as the curve length).
  float BasicCurveLength() override;
  // A placed node within the tolerance of (x, y).
  bool NodeHitStatus(float x, float y, float tolerance, int& node, float& length, XY& hit, XY& direction,
                     unsigned long& status, const Matrix4* matrix) override;
  // With corners the fitted form; square, one straight Bezier a side, closed.
  Outline* ToBezier(NamedObject* parent, bool separate) override;

  // The ends of the straight sides, unplaced.
  void BuildPoints(XY (&nodes)[8]);
  float CurveLengthEllipse(float rx, float ry);
  // The step, else a share of the automatic count by the roundness, 3 to 64.
  int GetNum();
  // The node points, placed (cached).
  const GeoStream* GetControlPoints();
  OwnedGeoStream GetBasicPoints() override;
  using Object::SetValue;
  void SetValue(XY centre, float width, float height, float corners);

  float a = 0.5f;           // script "a"
  float b = 0.5f;           // script "b"
  float roundness = 0;      // script "roundness", 0 to 1
  int16_t cornerStyle = 0;  // script "corner_style", a RectCornerStyle

 private:
  RectShape Shape();
  void ClampRoundness();
};
