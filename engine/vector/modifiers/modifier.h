// Modifier: an animator that changes how the object it belongs to is drawn
// (points and outlines of vector shapes, positions, sizes and bounds of
// drawables, colours, 3D points) without touching the object's stored
// description: the drawing code hands it copies through its Modify
// operations just before they are used. ModifierGroup applies its member
// modifiers in child order and steps them as one. The kinds derive from
// Modifier and override the operations they need; here each leaves its
// input unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"
#include "engine/platform/draw/modifier.h"
#include "engine/vector/modifiers/animate_object.h"

class NamedDrawingObject;
class WinEventStruct;

// The set "ModifierStyle".
enum ModifierStyleBit : uint32_t {
  kModifierControlPoint = 0x1,
  kModifierOnGroup = 0x2,
  kModifierSpace = 0x4,
  kModifierInactive = 0x8,
  kModifierOnChild = 0x10,
  kModifierSimple = 1u << 25,
  kModifierFitObject = 1u << 26,
  kModifierStraightSpine = 1u << 27,
  kModifierAlongSpine = 1u << 28,
  kModifierNormalNoise = 1u << 29,
  kModifierSpinebone = 1u << 30,
  kModifierOnVGroup = 1u << 31,
};

// Kind bits of ModifierType(), read by the drawing code to choose the
// operation to call.
enum ModifierKind : unsigned long {
  kModifierMovesPoints = 1,
  kModifierChangesColours = 2,
  kModifierPlainTransform = 4,
  kModifierIsGroup = 8,
  kModifierBendsAlongSpine = 16,
  kModifierDeformsVertexGrid = 32,
};

class Modifier : public AnimateObject, public ModifierBase {
 public:
  // Takes the animator style of the outermost group it is made in.
  Modifier(unsigned long classID, const char* name, NamedObject* parent);

  void Initialize() override;
  unsigned long ObjTag() override { return kTagObject | kTagAnimatedObject | kTagModifier; }
  // Inside groups, the outermost group steps and the modifier shows its
  // frame.
  void AnimationStep(int unused, int code) override;

  // The drawing code's view (ModifierBase).
  bool DrawableRect(XY& position, WH& size) override;
  bool ModifierRunning() override { return running; }
  bool SkipsDrawing() override { return style & kModifierInactive; }

  virtual unsigned long ModifierType() { return kModifierMovesPoints; }
  using ModifierBase::Modify;
  virtual void Modify(XYZ& /*point*/, RGBA& /*colour*/) {}
  // A drawable's placement: position, size, angle and further values.
  virtual void Modify(XY& /*position*/, WH& /*size*/, double& /*angle*/, float* /*values*/) {}
  virtual void Modify(XYZ& /*point*/) {}
  virtual void Modify(XYZStream* /*points*/) {}
  virtual void Modify(XYZMatrix* /*grid*/) {}
  virtual void ModifyDrawPosition(XY& /*position*/) {}
  virtual void ModifyColor(XY& /*position*/, WH& /*size*/, float* /*values*/) {}
  virtual void SetPara(XYWH /*rect*/) {}
  virtual void SetPara(XYZStream* /*points*/) {}
  // The matrix a transforming kind applies for a segment and bounds; null.
  virtual Matrix3* GetModifierMatrix(XY* /*from*/, XY* /*to*/, XYWH* /*bounds*/) { return nullptr; }
  virtual void ClearTempSettings() {}
  virtual void Transform(Matrix3* /*m*/) {}
  virtual void HFlip(float /*axis*/) {}
  virtual void VFlip(float /*axis*/) {}
  // The blend at t with another modifier of the same kind; the base makes
  // none and answers itself with made 0.
  virtual Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent);
  // A pointer event on the modified object; 0 when not taken.
  virtual int WhenEvent(NamedDrawingObject* /*drawing*/, int /*code*/, WinEventStruct* /*event*/) { return 0; }
  virtual void Flip(unsigned short /*axis*/, float /*at*/) {}

  // How far the effect has grown: frame ÷ (frames − 1) (frame itself with
  // one frame, 0 with none), counted down with "Reverse".
  float EvolutionFraction() const;
  // The outermost group in the chain of modifier ancestors; null.
  Modifier* OutermostGroup();

  uint32_t style = 0;  // script "style", a ModifierStyle set
  // The 3D part of the reference box (the 2D part is the device's
  // reference rectangle).
  float refZ = 0;
  float refDepth = 0;
};

class ModifierGroup : public Modifier {
 public:
  using Modifier::Modifier;

  unsigned long ModifierType() override { return kModifierMovesPoints | kModifierIsGroup; }
  void Modify(XY& point, RGBA& colour) override;
  void Modify(XYZ& point, RGBA& colour) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  void Modify(XYZMatrix* grid) override;
  void Modify(XYZStream* points) override;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  using Modifier::Modify;
  void Modify(XY& position, WH& size, double& angle, float* values) override;
  void ModifyDrawPosition(XY& position) override;
  void ModifySize(WH& size) override;
  void ModifyBoundRect(XY& position, WH& size) override;
  void ModifyColor(XY& position, WH& size, float* values) override;
  // Each member hears of the event; 0 without members, else 1.
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;

  // The member modifiers: the children of class "Modifier", in order.
  std::vector<Modifier*> Members();

 private:
  template <typename Apply>
  void ForEachMember(Apply&& apply);
};

// The shape every in-between of a modifier kind follows: this side up to
// t = 0 (or for another class), the other side from t = 1, else a new
// internal modifier of the same class that the caller blends and owns.
template <typename Kind>
Kind* NewModifierInBetween(Kind* self, float t, Modifier* other, unsigned char& made, NamedObject* parent,
                           Modifier*& side) {
  made = 0;
  side = self;
  if (t <= 0 || !other || other->ClassID() != self->ClassID()) return nullptr;
  side = other;
  if (t >= 1) return nullptr;
  auto* blend = new Kind(self->ClassID(), nullptr, parent ? parent : self);
  blend->flags |= kObjInternal;
  made = 1;
  return blend;
}
