// The kinds a drawable actor applies itself: "KPScale" (its size or scale),
// "KPRotate" (its angle, applied after every other kind of the section) and
// "KPMotion" (its place along a path outline, sampled once per step count).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/keyframe/interpolator.h"

class Outline;

class KPScale : public Interpolator {
 public:
  KPScale(unsigned long classID, const char* name, NamedObject* parent);
  int KPType() override { return 3; }
  int Dimension() override;
  void Clearance() override;
  unsigned ValueKind() override { return kInterpolateScale; }
  // The scale of the step; unset (100000 each) without keys.
  XYZ PointAt(KPSectionInterface* section, XYZ& orientation) override;
  XYZ CentreOfChange() override { return center; }

  void* scale = nullptr;  // script "scale": a Floats block, owned
  XYZ center{100000.0f, 100000.0f, 100000.0f};
};

class KPRotate : public Interpolator {
 public:
  KPRotate(unsigned long classID, const char* name, NamedObject* parent);
  int KPType() override { return 5; }
  void Clearance() override;
  unsigned ValueKind() override { return kInterpolateRotation; }
  double AngleAt(KPSectionInterface* section) override;
  // The axis of the step: blended between the axis keys that go with the
  // angle keys ((0, 0, 1) for a missing one); (0, 0, 0) in keyframe mode
  // without keys, unset in distribution mode without angle keys.
  XYZ PointAt(KPSectionInterface* section, XYZ& orientation) override;
  XYZ CentreOfChange() override { return center; }

  void* axis = nullptr;    // script "axis": an XYZScaleStream block, owned
  void* rotate = nullptr;  // script "rotate": an AngleStream block, owned
  XYZ center{100000.0f, 100000.0f, 100000.0f};
};

class KPMotion : public Interpolator {
 public:
  KPMotion(unsigned long classID, const char* name, NamedObject* parent);
  int KPType() override { return 4; }
  int Dimension() override;
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  unsigned ValueKind() override { return kInterpolatePosition; }
  // The place of the step and, in `orientation`, the direction there; the
  // unset place without samples.
  XYZ PointAt(KPSectionInterface* section, XYZ& orientation) override;

  // Samples the path for `count` steps; a count below 1 drops them.
  void PreparePath(int count);
  void DropSamples();

  Outline* path = nullptr;  // script "path", referenced

 private:
  void SampleByDistribution(int count, std::vector<float>& lengths);
  void SampleByKeyframes(int count, std::vector<float>& lengths);

  std::vector<XYZ> positions_;
  std::vector<XYZ> directions_;
  // The path's shape the samples were taken from.
  uint64_t pathGeneration_ = 0;
};

