// Transition2D (script class "Transition2D"): a transition that draws its
// picture whole through an envelope outline (animated by the section's
// "KPOutline" named "envelope", or a fixed one), through a pattern of
// copies of a clip outline, under its own 2D transform, with transparency
// and a mask.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/transitions/transition.h"
#include "engine/geometry/matrix.h"

class Outline;

// The enumeration "ClipMode".
enum : uint16_t { kClipModeRandom = 0, kClipModeTile = 1 };

class Transition2D : public Transition {
 public:
  Transition2D(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;
  using NamedObject::KPAnimationStep;
  KPSectionInterface* KPAnimationStep(KPAnimationInterface* animation, XYWH& rect, ClipRegion& region) override;
  using Transition::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override;
  void ClearObjectImages() override;
  void StartTransition(bool timed) override;

  void SetRotation(const XYZ& centre, double turn) override;
  // The angle brought into [0, 2π) by one turn at most.
  void SetAngle(double turn) override;
  double GetAngle() override { return angle; }
  void SetShear(const XY& value) override;
  void GetCenterPosition(XYZ& centre) override { centre = XYZ{center.x, center.y, 0}; }
  void SetCenterPosition(const XYZ& centre) override;
  // The scale becomes (w, h) over the transition's size; true when it
  // changed.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  Matrix3* GetSelfTransformMatrix() override;
  void ClearTransformMatrix() override { matrix.reset(); }
  void SetTransformMatrix(const XY& position) override;

  Outline* AnimatedEnvelope() const { return animatedEnvelope.get(); }

  NamedObject* envelope = nullptr;  // script "envelope", an Outline, referenced
  NamedObject* clip = nullptr;      // script "clip", an Outline, referenced
  XY clipXY{kUnsetValue, kUnsetValue};  // script "clip_xy"
  int32_t clipRow = 5;              // script "clip_row"
  int32_t clipCol = 5;              // script "clip_col"
  uint16_t clipMode = kClipModeRandom;  // script "clip_mode"
  double angle = 0;                 // script "angle", radians
  XY scale{1, 1};                   // script "scale"
  XY shear{0, 0};                   // script "shear"
  XY center{0, 0};                  // script "center", relative to the size
  float transparency = 0;           // script "transparency"
  NamedObject* mask = nullptr;      // script "mask", a drawable, referenced

 private:
  struct OutlineFree {
    void operator()(Outline* outline) const;
  };
  bool IsIdentityTransform() const;
  // The clip outline's copies over the drawing, cut by the clip set before.
  void ClipToPattern(Outline& pattern, const XY& pos, const WH& extent);
  void DrawWhole(const XY& pos, const WH& extent);
  void DropMaskImage();

  std::unique_ptr<Outline, OutlineFree> animatedEnvelope;
  struct MatrixBox {
    Matrix3 m;
  };
  std::unique_ptr<MatrixBox> matrix;  // none while the identity or not yet made
  // The mask drawn at the drawing's size, made once a run.
  ImagePtr maskImage;
  // The picture carries the transparency or the mask.
  bool blended_ = false;
};
