// Stand-ins for the key-point animation interfaces that the keyframe module
// fills: an interpolator of one value kind that answers a fixed point (and,
// for frame kinds, a whole number), and a section listing what it is given,
// with a fixed rotation angle and its oriented mark.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/key_point_animation.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"

namespace testing_support {

class StandInInterpolator : public InterpolatorInterface {
 public:
  explicit StandInInterpolator(unsigned valueKind = kInterpolatePosition, XYZ at = XYZ{0, 0, 0})
      : kind(valueKind), point(at) {}
  NamedObject* InterpolatorObject() override { return named; }
  unsigned ValueKind() override { return kind; }
  unsigned short TargetMode() override { return mode; }
  void SetTargetMode(unsigned short m) override { mode = m; }
  bool ToGroup() override { return toGroup; }
  void SetToGroup(bool on) override { toGroup = on; }
  bool Steps() override { return true; }
  XYZ PointAt(KPSectionInterface*, XYZ& orientation) override {
    orientation = XYZ{0, 0, 0};
    return point;
  }
  double AngleAt(KPSectionInterface*) override { return 0; }
  NamedObject* MakeValueObject(KPSectionInterface*) override { return nullptr; }
  bool TakeOver(NamedObject*, NamedObject*) override { return false; }
  bool ValueAt(KPSectionInterface*, TaggedValue& value) override {
    if (kind != kInterpolateFrame) return false;
    value = TaggedValue(KernelType(kKernelInt), ZeroValue());
    value.value.i = number;
    return true;
  }
  std::vector<NamedDrawingObject*> ControlledChildren(NamedDrawingObject*) override { return {}; }

  unsigned kind;
  unsigned short mode = 0;
  XYZ point;
  int32_t number = 0;
  // The object that names the interpolator, and its group flag.
  NamedObject* named = nullptr;
  bool toGroup = false;
};

class StandInSection : public KPSectionInterface {
 public:
  NamedObject* SectionObject() override { return object; }
  KPAnimationInterface* Animation() override { return nullptr; }
  unsigned long Style() override { return style; }
  std::vector<InterpolatorInterface*> Interpolators() override { return listed; }
  InterpolatorInterface* FinalInterpolator() override { return nullptr; }
  void ClearStepFlags() override { oriented = false; }
  bool FirstStepFlag() override { return oriented; }
  double RotationAngle() override { return rotationAngle; }
  void MarkOriented() override { oriented = true; }

  NamedObject* object = nullptr;
  unsigned long style = 0;
  std::vector<InterpolatorInterface*> listed;
  double rotationAngle = 0;
  bool oriented = false;
};

}  // namespace testing_support
