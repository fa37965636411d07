// The interpolator base of key-point animation ("KPInterpolator"): what
// every kind shares. A kind computes one value for the current step of its
// section, either from keys spread over the steps by the speed curve
// ("velocity") or from keys placed at given steps ("keyframes"). Its effect
// may walk it over the children of the actor, one or two at a time. The
// timing kind ("KPTiming") spreads a period over the steps of its section.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/geometry/geo_stream.h"
#include "engine/platform/key_point_animation.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/evolvement.h"
#include "engine/script/types/value_blocks.h"

class KPSection;
class NamedDrawingObject;

// The modes of an interpolator.
enum : uint16_t { kKeyframeMode = 0, kDistributionMode = 1, kModeUndetermined = 10 };

// The enumeration "InterEffect".
enum InterEffect : uint16_t {
  kEffectAsWhole = 0,
  kEffectOnChild = 1,
  kEffectFirstLast = 2,
  kEffectLastFirst = 3,
  kEffectFirstLastFirst = 4,
  kEffectLastFirstLast = 5,
  kEffectMidEnd = 6,
  kEffectEndMid = 7,
  kEffectMidEndMid = 8,
  kEffectEndMidEnd = 9,
};

// Interpolator flag bits.
enum : uint32_t {
  kInterpolatorFramesScaleVelocity = 0x1,
  kInterpolatorHeld = 0x10,
  kInterpolatorToGroup = 0x20,
  kInterpolatorCurrentTurned = 0x40,
  kInterpolatorNextTurned = 0x80,
};

// Kind numbers (KPType).
enum : int {
  kKPTypeBase = 0,
  kKPTypeTiming = 1,
  kKPTypeOutline = 6,
  kKPTypeInteger = 9,
  kKPTypeFloat = 10,
  kKPTypeGeoScalar = 11,
  kKPTypeAngle = 12,
  kKPTypeXYZ = 13,
  kKPTypeXY = 14,
  kKPTypeXYZScale = 15,
  kKPTypeXYScale = 16,
  kKPTypeTime = 17,
  kKPTypeStream = 18,
  kKPTypeFloatStream = 21,
};

// Where a step falls among `count` keys: the whole part of
// (count - 1) × position, with the rest left in `position`.
int GetDistributionDelta(float& position, int count);

// The child of the same parent after or before `node`; null at either end.
TreeNode* SiblingBeside(TreeNode* node, bool after);

// The elements of a script stream block (null: none).
template <class T>
std::span<const T> StreamElements(const void* block);

// Which keys give the value of a step: `from` alone, or `from` blended
// toward `to` by `fraction` (in keyframe mode also as the exact ratio
// numerator ÷ denominator).
struct KeyPick {
  int from = 0;
  int to = -1;  // -1: no blend
  float fraction = 0;
  int32_t numerator = 0;
  int32_t denominator = 1;
  bool keyframed = false;
};

class Interpolator : public NamedObject, public InterpolatorInterface {
 public:
  Interpolator(unsigned long classID, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return 6; }
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  virtual int KPType() { return kKPTypeBase; }
  // The script type of the value a kind gives; none in the base.
  virtual ObjType* KPAttrType() { return nullptr; }
  virtual int Dimension() { return 1; }
  // The value for the section's current step; the base gives a Void value.
  virtual void Current(KPSection* section, TaggedValue& out);

  // Where a step falls among the keys (positions: the speed curve's, or
  // none).
  static void GetDistributionDelta(const FloatStream* positions, int step, int steps, int keys, int& index,
                                   float& fraction);
  // The keys of the section's current step among `keyCount` keys; false
  // when the kind's default applies.
  bool PickKey(KPSection* section, int keyCount, KeyPick& pick);

  // The walk over the drawable children of the actor (effects 2 to 9).
  NamedDrawingObject* GetStartChild(NamedDrawingObject* actor);
  void GetNextChild();
  bool GetControlledChild(NamedDrawingObject* actor, NamedDrawingObject*& current, NamedDrawingObject*& next);
  void ClearCurrentChild();
  NamedDrawingObject* CurrentChild() const { return currentChild_; }
  NamedDrawingObject* NextChild() const { return nextChild_; }

  // Keyframes that are not strictly ascending from 1; empty when sound.
  const char* KeyframeFault();
  KPSection* ParentSection();

  // The drawable's view.
  NamedObject* InterpolatorObject() override { return this; }
  unsigned ValueKind() override { return unsigned(KPType()); }
  unsigned short TargetMode() override { return effect; }
  void SetTargetMode(unsigned short mode) override { effect = mode; }
  bool ToGroup() override { return interpolatorFlags & kInterpolatorToGroup; }
  void SetToGroup(bool toGroup) override;
  bool Steps() override { return !(interpolatorFlags & kInterpolatorHeld); }
  XYZ PointAt(KPSectionInterface* section, XYZ& orientation) override;
  double AngleAt(KPSectionInterface*) override { return 0; }
  NamedObject* MakeValueObject(KPSectionInterface*) override { return nullptr; }
  bool TakeOver(NamedObject*, NamedObject*) override { return false; }
  bool ValueAt(KPSectionInterface* section, TaggedValue& value) override;
  std::vector<NamedDrawingObject*> ControlledChildren(NamedDrawingObject* object) override;

  uint16_t mode = kModeUndetermined;
  uint16_t effect = kEffectAsWhole;  // script "effect" and "on_child"
  uint32_t interpolatorFlags = 0;
  Velocity velocity;               // script "velocity"
  void* keyframes = nullptr;       // script "keyframes": an Integers block, owned

 private:
  void Hold(NamedDrawingObject*& slot, NamedDrawingObject* child);
  void Release(NamedDrawingObject*& slot);
  void SetModeFromKeyframes();

  NamedDrawingObject* currentChild_ = nullptr;
  NamedDrawingObject* nextChild_ = nullptr;
  NamedDrawingObject* middleChild_ = nullptr;
};

// "KPTiming": the wait before each step of its section, from a period
// spread over the steps (by the speed curve when there is one).
class KPTiming : public Interpolator {
 public:
  KPTiming(unsigned long classID, const char* name, NamedObject* parent);
  int KPType() override { return kKPTypeTiming; }
  // The wait before the section's current step, in milliseconds.
  int32_t WaitBefore(KPSection* section);

  int32_t period = 0;  // script "period", milliseconds
};

template <class T>
std::span<const T> StreamElements(const void* block) {
  if (!block) return {};
  const uint32_t count = LoadU32(block);
  return {reinterpret_cast<const T*>(static_cast<const char*>(block) + kStreamHeaderSize), count};
}
