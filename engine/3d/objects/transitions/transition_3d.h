// Transition3D (script class "Transition3D", on "Transition"): a transition
// played in a small 3D world instead of as a flat wipe. The captured
// pictures, brought to the transition's size in device pixels, become the
// textures of the world's two shapes (shape_in takes the first picture,
// shape_out the second); at every step the section's
// surface in-betweens ("surface_in", else "surface"; "surface_out") shape
// them, the animations under the shapes and their textures follow the
// transition's progress, and the world is drawn in the transition's place.
// Turning and orienting the transition turn and orient its world, and its
// colour is its world's.
//
// Without a world it runs as a plain transition but draws no wipe: the
// first picture is shown whole while the run lasts.
//
// Main thread only.
#pragma once

#include "engine/animation/transitions/transition.h"

class KPSection;
class KPSurface;
class Shape3D;
class TransitionWorld;

class Transition3D : public Transition {
 public:
  Transition3D(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;
  void SetObjectImages() override;
  void SetCompositeObjectImage(DrawingComposite* composite) override;
  using NamedObject::KPAnimationStep;
  KPSectionInterface* KPAnimationStep(KPAnimationInterface* animation, XYWH& rect, ClipRegion& region) override;
  using Transition::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override;

  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRotation(const XYZ& centre, double turn) override;
  void SetAngle(double turn) override;
  double GetAngle() override;
  using Transition::SetOrientation;
  void SetOrientation(KPSectionInterface* section, const XYZ& direction) override;
  void SetCenterPosition(const XYZ& centre) override;

  TransitionWorld* World() const;

  NamedObject* world = nullptr;  // script "world", a TransitionWorld, referenced

 private:
  // The first picture becomes shape_in's texture, the second shape_out's;
  // a picture handed over is freed.
  void FirstImageToTexture();
  void SecondImageToTexture();
  // The section's in-between surface of `name` (else of `fallback`) shapes
  // the shape; answers the interpolator, held so that the transition's own
  // step leaves it alone, with its flags before.
  struct HeldSurface {
    KPSurface* interpolator = nullptr;
    uint32_t flagsBefore = 0;
  };
  HeldSurface ShapeBySurface(KPSection* section, Shape3D* shape, const char* name, const char* fallback);
  void Unhold(KPSection* section, const HeldSurface& held);
  // The animations under the shape and under the object carrying its
  // texture brought to the transition's progress.
  void FollowProgress(Shape3D* shape);
};
