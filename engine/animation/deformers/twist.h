// Twist turns 3D points about an axis by an angle read along the axis, so a
// column twists like a screw; along a point grid's own spine of row centres
// with "UseSpine". VTwist turns 2D points about a centre by an angle read
// along their distance from it, so an outline swirls. Both angles come from
// an evolving angle (a constant or a drawn curve) and grow with "Evolving".
#pragma once

#include <vector>

#include "engine/animation/deformers/deformer.h"
#include "engine/script/types/evolvement.h"

// The set "TwistStyle".
enum TwistStyleBit : uint32_t { kTwistUseSpine = 0x1 };

// The default angle: the constant 0 within −π … π, no curve.
void SetDefaultTwistAngle(AngleEvolvement& angle);
bool IsDefaultTwistAngle(AngleEvolvement& angle);
// The in-between of two angles: the mean, point by point when either has a
// curve.
void BlendTwistAngles(AngleEvolvement& a, AngleEvolvement& b, AngleEvolvement& out);

class Twist : public Deformer {
 public:
  Twist(unsigned long classID, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  bool IsDefaultAttrValue(void* member, void* value, unsigned char& answer) override;
  using Modifier::Modify;
  void Modify(XYZ& point) override;
  void Modify(XY& point) override;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  using Modifier::SetPara;
  // Fits origin and length to the points when either is not set.
  void SetPara(XYZStream* points) override;
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  uint32_t twistStyle = 0;  // script "twist_style"
  XYZ origin{kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate};  // script "origin"
  XYZ direction{0, 1, 0};                                              // script "direction"
  float length = -1.0f;       // fitted; −1 until then
  AngleEvolvement angleEvolve;  // script "angle_evolve"
  std::vector<XYZ> spine;      // a grid's row centres, kept once built

 private:
  bool FitNeeded() const { return HasUnset(origin) || length <= 0; }
  void Fit(std::span<const XYZ> points);
  // The angle at a place along the axis, grown with "Evolving".
  float AngleAt(float place, float range);
  void TwistGridAlongSpine(XYZMatrix* grid);
};

class VTwist : public VCenteredModifier {
 public:
  VTwist(unsigned long classID, const char* name, NamedObject* parent);

  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  bool IsDefaultAttrValue(void* member, void* value, unsigned char& answer) override;
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  AngleEvolvement angleEvolve;  // script "angle_evolve"

 private:
  void TurnAt(XY& p, const XY& centre, float range);
};
