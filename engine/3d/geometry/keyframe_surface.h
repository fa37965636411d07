// KPSurface (script class "KPSurface", on "KPInterpolator"): blends its key
// surfaces (its children of class "Surface", in child order) for the
// current step of its key-point section, by frame numbers ("keyframes") or
// spread over the steps by the speed curve. The blend is a plain surface
// the interpolator keeps until its next request. A key-frame step shows it
// through the animated object's surface attribute named like the
// interpolator.
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/3d/geometry/surface.h"
#include "engine/animation/keyframe/interpolator.h"

class KPSection;

// The interpolator kind of surface in-betweens.
constexpr int kKPTypeSurface = 7;

class KPSurface : public Interpolator {
 public:
  KPSurface(unsigned long classID, const char* name, NamedObject* parent);

  void Clearance() override;
  int KPType() override { return kKPTypeSurface; }
  ObjType* KPAttrType() override;
  // The in-between surface of the section's current step as an object
  // value; an empty "Surface" value without one.
  void Current(KPSection* section, TaggedValue& out) override;
  // A step's value: a plain surface showing the in-between of the section's
  // step (owned by the caller); the in-between itself stays here.
  NamedObject* MakeValueObject(KPSectionInterface* section) override;
  // The animated surface shows the step's grid and vertex normals in place
  // of its own.
  bool TakeOver(NamedObject* existing, NamedObject* made) override;

  // Frees the previous in-between surface and makes the one of the
  // section's current step; false (none) without key surfaces.
  bool GetInBetweenSurface(KPSection* section, Surface*& result);
  Surface* CurrentSurface() const { return current_.get(); }
  // The in-between surface handed to a new owner; the interpolator forgets
  // it.
  Surface* GiveUpCurrentSurface() { return current_.release(); }

 private:
  struct SurfaceFree {
    void operator()(Surface* surface) const;
  };
  std::unique_ptr<Surface, SurfaceFree> current_;
};

// "KPSurface" (on "KPInterpolator", when the animation classes are there).
void RegisterKPSurfaceClass();
