// The animations that a script starts on a drawable with "Rotating",
// "Scaling", "Moving" and "MoveOnPath": each becomes one child of the
// drawable, a "KPAnimation" named "$rotating", "$scaling" or "$moving" with
// one section that holds one interpolator. The drawable side decides what
// the animation holds (a KeyPointPlan); the animation layer, which owns the
// animation classes, makes and starts it through the KeyPointAnimationMaker
// it installs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/geo_types.h"

class NamedDrawingObject;
class NamedObject;

// Bits of a section's style ("InterpolationStyle") set by the starters.
enum : unsigned long {
  kSectionPositionRelative = 0x4,
  kSectionScaleRelative = 0x8,
  kSectionRotateRelative = 0x400,
  kSectionMotion3D = 0x800,
  kSectionScale3D = 0x1000,
  kSectionOrientationChange = 0x80000,
};
// The interpolator's flag for a value that goes to an object group's members.
constexpr unsigned long kInterpolatorGroupFlag = 0x20;
// The node flag of an outline that an animation made for itself.
constexpr unsigned long kOutlineOwnedByAnimation = 0x2000000;

enum class KeyPointInterpolator { kRotate, kScale, kMotion };

// One animation with one section and one interpolator.
struct KeyPointPlan {
  const char* name = nullptr;  // "$rotating", "$scaling" or "$moving"
  std::string group;           // the interpolator's name; empty: unnamed
  int steps = 1;               // at least 1
  int interval = 20;           // milliseconds
  unsigned long sectionStyle = 0;
  unsigned long interpolatorFlags = 0;
  KeyPointInterpolator kind = KeyPointInterpolator::kRotate;
  // Rotation: the axis (both stream entries), the centre and the two angles.
  XYZ axis{0, 0, 1};
  XYZ center{0, 0, 0};
  double angles[2] = {0, 0};
  // Scale: the centre above and two XY (four floats) or, for a 3D object,
  // two XYZ scales (six floats).
  std::vector<float> scales;
  // Motion: a new straight "Line" outline through two points of two floats
  // (three for a 3D object, with the outline's 3D style); or, with
  // `pathSource`, a copy of that outline (the maker refuses an empty one and
  // sets kSectionMotion3D for a 3D one).
  std::vector<float> linePoints;
  bool outline3D = false;
  NamedObject* pathSource = nullptr;
};

class KeyPointAnimationMaker {
 public:
  virtual ~KeyPointAnimationMaker() = default;
  // Whether the animation (a child the starters made before) is running.
  virtual bool IsRunning(NamedObject* animation) = 0;
  // Makes the plan's animation as a child of the actor with the actor as
  // its actor and referring to it, initialises the interpolator, the
  // section and the animation and starts it; null when it cannot.
  virtual NamedObject* StartAnimation(NamedDrawingObject* actor, const KeyPointPlan& plan) = 0;
};

// Installed by the animation layer; none until then (the starters then
// start nothing).
void SetKeyPointAnimationMaker(KeyPointAnimationMaker* maker);
KeyPointAnimationMaker* GetKeyPointAnimationMaker();

// The starters: each replaces a stopped animation of its name, builds the
// plan (steps below 1 count as 1) and hands it to the maker. Null when an
// animation of that name is running, when nothing is to be done or when no
// maker is installed.
NamedObject* MakeRotatingAnimation(NamedDrawingObject* object, const char* group, bool relative, double angle1,
                                   double angle2, const XYZ& axis, const XYZ& center, int steps, int interval);
NamedObject* MakeScalingAnimation(NamedDrawingObject* object, const char* group, bool relative, const XYZ& scale1,
                                  const XYZ& scale2, const XYZ& center, int steps, int interval);
NamedObject* MakeMovingAnimation(NamedDrawingObject* object, const char* group, bool relative, bool changeOri,
                                 const XYZ& position1, const XYZ& position2, int steps, int interval);
NamedObject* MakeMovingOnPathAnimation(NamedDrawingObject* object, const char* group, bool changeOri, NamedObject* path,
                                       int steps, int interval);
