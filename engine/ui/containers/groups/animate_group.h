// AnimateGroup (script class "AnimateGroup"): a group that gathers the
// key-point animations of its direct children and repaints what they
// changed together on a timer of its own, so that several animated
// children cost one region update per interval.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/os/region.h"
#include "engine/ui/containers/groups/object_group.h"

// The set "AniGroupStyle".
enum : uint32_t { kAniGroupAutoStart = 0x2 };

// Timer codes of the animated containers.
enum : unsigned { kGroupTimerStep = 8, kGroupTimerStart = 11 };

// The class tag of animated objects: a drawable with bit 24.
constexpr unsigned long kTagAnimated = kTagDrawable | 0x1000000;

// The delays of the automatic start: start_time 0 waits this long, and a
// start is tried again this much later while content is still loading.
constexpr int32_t kAutoStartDelay = 50;
constexpr int32_t kPreloadRetryDelay = 500;

class KPAnimationInterface;

class AnimateGroup : public ObjectGroup {
 public:
  AnimateGroup(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override { return kTagAnimated; }
  void Initialize() override;
  void Clearance() override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  void ClearChildRecord(NamedObject* child) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void SetAnimateStartFrame(int frame, float rate) override;
  float AnimateStartFrame(float rate) override;
  int ExecuteAnimation(unsigned short command) override;
  int ExecuteAnimation(unsigned short command, int value) override;
  void KPAnimationStart(KPAnimationInterface* animation) override;
  void KPAnimationStop(KPAnimationInterface* animation) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;

  // One animation being watched; `animation` and `object` are cleared when
  // the animation ends or its object goes, and the entry is dropped at the
  // next tick. The animation is compared, never called, through it.
  struct Entry {
    KPAnimationInterface* animation = nullptr;
    NamedDrawingObject* object = nullptr;
    std::optional<os::Region> region;  // where the object was last repainted
  };
  const std::vector<Entry>& Entries() const { return entries_; }

  uint8_t running = 0;
  int32_t interval = 50;
  int32_t start_time = 0;
  uint32_t style = 0;

 private:
  void Arm(unsigned code, int32_t delay);
  void RepaintTick();
  void DropFinished();

  std::vector<Entry> entries_;
};

// The start time of a frame number and back, at `rate` frames a second
// (above 0), else one frame per interval (above 0), else 20 a second.
int32_t StartTimeOfFrame(int frame, float rate, int32_t interval);
float FrameOfStartTime(int32_t startTime, float rate, int32_t interval);
// A negative interval from a script is refused with a logged fault: the
// new value becomes the current one, so that the store leaves it as it was.
void RefuseNegativeInterval(NamedObject* object, int32_t current, TaggedValue& newValue);
