// What a drawable needs of the key-point animations that drive it: the
// animation ("KPAnimation"), its sections and their interpolators. The
// animation classes derive from NamedObject and from these interfaces; a
// drawable finds them with AsKPAnimation and the like, asks the current
// section for its values on every step and applies them to itself.
#pragma once

#include <vector>

#include "engine/core/geo_types.h"

class NamedDrawingObject;
class NamedObject;
class TaggedValue;
class InterpolatorInterface;
class KPSectionInterface;

// Bits of the set "InterpolationStyle" read by drawables.
enum : unsigned long {
  kInterpolatePositionRelative = 0x4,
  kInterpolateScaleRelative = 0x8,
  kInterpolateAngleRelative = 0x400,
  kInterpolateOrientationChange = 0x80000,
  kInterpolateReverseOrientation = 0x100000,
  kInterpolateHideWhenStop = 0x40000000,
};

// The value an interpolator drives.
enum InterpolatorValueKind : unsigned {
  kInterpolateFrame = 2,  // a frame number ("KPFrame"), read with ValueAt
  kInterpolateScale = 3,
  kInterpolatePosition = 4,
  kInterpolateRotation = 5,
  kInterpolateColors = 6,
  kInterpolateOutline = 7,
};

// Object kinds (ObjTag2) of the animation objects.
enum : unsigned long { kKindKPAnimation = 1, kKindFrameAnimation = 2, kKindAnimator = 19, kKindHypertextElement = 31 };

// The play mode in which an animation drives the children of its actor.
constexpr int kPlayModeChildren = 6;

class KPAnimationInterface {
 public:
  virtual ~KPAnimationInterface() = default;
  // The animation as an object (its class is "KPAnimation" or derives from it).
  virtual NamedObject* AnimationObject() = 0;
  virtual NamedObject* Actor() = 0;
  virtual void SetActor(NamedObject* actor) = 0;
  virtual unsigned long Style() = 0;
  virtual int PlayMode() = 0;
  // Null when the animation has no section.
  virtual KPSectionInterface* CurrentSection() = 0;
  virtual void Start(unsigned short how) = 0;
  virtual void Stop(unsigned short how) = 0;
};

class KPSectionInterface {
 public:
  virtual ~KPSectionInterface() = default;
  virtual NamedObject* SectionObject() = 0;
  // The animation that holds the section; null when it is held by another
  // kind of object.
  virtual KPAnimationInterface* Animation() = 0;
  virtual unsigned long Style() = 0;
  // In order; the final interpolator is among them.
  virtual std::vector<InterpolatorInterface*> Interpolators() = 0;
  virtual InterpolatorInterface* FinalInterpolator() = 0;
  // The two step flags: cleared before a step; the first one set by an
  // interpolator ends the step before the final interpolator.
  virtual void ClearStepFlags() = 0;
  virtual bool FirstStepFlag() = 0;
  // The angle the section's rotation gives for the current step; 0 when the
  // section has no rotation.
  virtual double RotationAngle() = 0;
  // A motion step has turned the actor (the rotation angle included): sets
  // the first step flag, so the rotation is not applied again this step.
  virtual void MarkOriented() = 0;
};

class InterpolatorInterface {
 public:
  virtual ~InterpolatorInterface() = default;
  virtual NamedObject* InterpolatorObject() = 0;
  virtual unsigned ValueKind() = 0;
  // 0 the object itself, 1 its drawable children, 2 and more the children
  // that ControlledChildren names.
  virtual unsigned short TargetMode() = 0;
  virtual void SetTargetMode(unsigned short mode) = 0;
  // The value goes to the members of the object group named like the
  // interpolator.
  virtual bool ToGroup() = 0;
  virtual void SetToGroup(bool toGroup) = 0;
  // Whether a step applies the interpolator (it is active and not held).
  virtual bool Steps() = 0;
  // Scale or position (with the orientation) of the section's current step;
  // the axis of a rotation.
  virtual XYZ PointAt(KPSectionInterface* section, XYZ& orientation) = 0;
  // The point a scale or a rotation keeps in place; unset (100000 each)
  // where the interpolator leaves it to the object.
  virtual XYZ CentreOfChange() { return XYZ{100000.0f, 100000.0f, 100000.0f}; }
  virtual double AngleAt(KPSectionInterface* section) = 0;
  // A new outline or colour object for the step (owned by the caller).
  virtual NamedObject* MakeValueObject(KPSectionInterface* section) = 0;
  // `existing` takes over the data of `made`, which gives it up; false
  // when `existing` cannot hold what `made` describes.
  virtual bool TakeOver(NamedObject* existing, NamedObject* made) = 0;
  // Any other attribute value of the step; false when there is none.
  virtual bool ValueAt(KPSectionInterface* section, TaggedValue& value) = 0;
  // The children of `object` that a target mode of 2 and more names.
  virtual std::vector<NamedDrawingObject*> ControlledChildren(NamedDrawingObject* object) = 0;
};

// The interface of an animation object, or null when it is none.
KPAnimationInterface* AsKPAnimation(NamedObject* object);
