#include "engine/ui/containers/groups/animate_group.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/app_context.h"
#include "engine/platform/key_point_animation.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_tag.h"

namespace {

constexpr float kDefaultFrameRate = 20;

const char* ClassLabel(NamedObject* object) {
  for (ObjType* type = object->MyClass(); type; type = type->SuperClass())
    if (!type->IsAnonymous()) return type->Name();
  return "Group";
}

float FrameRate(float rate, int32_t interval) {
  if (rate > 0) return rate;
  return interval > 0 ? 1000.0f / float(interval) : kDefaultFrameRate;
}

}  // namespace

int32_t StartTimeOfFrame(int frame, float rate, int32_t interval) {
  if (frame < 1) return 0;
  return int32_t(std::trunc(float(frame - 1) / FrameRate(rate, interval) * 1000.0f + 0.5f));
}

float FrameOfStartTime(int32_t startTime, float rate, int32_t interval) {
  if (startTime <= 0) return 1;
  return std::trunc(float(startTime) * FrameRate(rate, interval) * 0.001f + 0.5f) + 1;
}

void RefuseNegativeInterval(NamedObject* object, int32_t current, TaggedValue& newValue) {
  if (newValue.value.i >= 0) return;
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string(ClassLabel(object)) + " \"" + (object->Name() ? object->Name() : "") +
                              "\": the interval " +
                              std::to_string(newValue.value.i) + " is below 0 and is not taken");
  newValue.value.i = current;
}

AnimateGroup::AnimateGroup(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectGroup(classId, name, parent) {}

void AnimateGroup::Arm(unsigned code, int32_t delay) {
  if (g_appContext) g_appContext->AddTimerEvent(0, this, code, nullptr, uint32_t(std::max(delay, 0)));
}

void AnimateGroup::Initialize() {
  const bool first = !(flags & kObjInitialized);
  ObjectGroup::Initialize();
  if (interval < 0) interval = 50;
  if (first && (style & kAniGroupAutoStart) && start_time >= 0)
    Arm(kGroupTimerStart, start_time == 0 ? kAutoStartDelay : start_time);
}

void AnimateGroup::Clearance() {
  entries_.clear();
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  ObjectGroup::Clearance();
}

bool AnimateGroup::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &interval) RefuseNegativeInterval(this, interval, newValue);
  return ObjectGroup::AllowAttrChange(member, newValue);
}

void AnimateGroup::DropFinished() {
  std::erase_if(entries_, [](const Entry& entry) { return !entry.animation; });
}

void AnimateGroup::KPAnimationStart(KPAnimationInterface* animation) {
  if (!animation) return;
  NamedObject* actor = animation->Actor();
  if (actor == this) {
    CallHandler("OnKPAnimationStart", nullptr);
    return;
  }
  DropFinished();
  Entry entry;
  entry.animation = animation;
  entry.object = DrawableOf(actor);
  if (entry.object) {
    os::Region region;
    if (entry.object->GetThisClipRegion(true, region)) entry.region = std::move(region);
  }
  entries_.push_back(std::move(entry));
  if (!running) {
    Arm(kGroupTimerStep, interval);
    running = 1;
  }
}

void AnimateGroup::KPAnimationStop(KPAnimationInterface* animation) {
  if (entries_.empty() || !animation) return;
  if (animation->Actor() == this) {
    CallHandler("OnKPAnimationStop", nullptr);
    return;
  }
  for (Entry& entry : entries_)
    if (entry.animation == animation) entry.animation = nullptr;
}

void AnimateGroup::RepaintTick() {
  os::Region changed;
  bool any = false;
  for (Entry& entry : entries_) {
    if (!entry.animation || !entry.object || !(entry.object->state & kDrawStateChanged)) continue;
    os::Region now;
    const bool has = entry.object->GetThisClipRegion(true, now);
    if (has) changed.Combine(changed, now, os::RegionOp::Or);
    if (entry.region) changed.Combine(changed, *entry.region, os::RegionOp::Or);
    entry.region.reset();
    if (has) entry.region = std::move(now);
    entry.object->state &= ~kDrawStateChanged;
    any = true;
  }
  DropFinished();
  if (any && !changed.IsEmpty()) Erase(nullptr, true, &changed, nullptr);
  if (!entries_.empty()) {
    Arm(kGroupTimerStep, interval);
    return;
  }
  running = 0;
  CallHandler("OnKPAnimationStop", nullptr);
}

void AnimateGroup::WhenTimerEvent(unsigned int code, void* data) {
  if (flags & (kObjMarkedDestroy | kObjDeleteFlag)) return;
  if (code == kGroupTimerStep) {
    if (entries_.empty()) {
      running = 0;
      return;
    }
    RepaintTick();
  } else if (code == kGroupTimerStart) {
    if (flags & kObjLoadedDetached) {
      Arm(kGroupTimerStart, kPreloadRetryDelay);
    } else if (!entries_.empty()) {
      Arm(kGroupTimerStep, interval);
      running = 1;
    }
  } else {
    ObjectGroup::WhenTimerEvent(code, data);
  }
}

void AnimateGroup::ClearChildRecord(NamedObject* child) {
  for (Entry& entry : entries_)
    if (entry.object && static_cast<NamedObject*>(entry.object) == child) {
      entry.object = nullptr;
      entry.animation = nullptr;
    }
  ObjectGroup::ClearChildRecord(child);
}

bool AnimateGroup::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  for (Entry& entry : entries_)
    if (entry.object && static_cast<NamedObject*>(entry.object) == child) {
      entry.object = nullptr;
      entry.animation = nullptr;
    }
  return ObjectGroup::WhenChildRemoved(child, update, region);
}

NamedObject* AnimateGroup::IsAnimateObj(List<NamedObject*>& out) {
  out.Append(this);
  return this;
}

void AnimateGroup::SetAnimateStartFrame(int frame, float rate) { start_time = StartTimeOfFrame(frame, rate, interval); }

float AnimateGroup::AnimateStartFrame(float rate) { return FrameOfStartTime(start_time, rate, interval); }

int AnimateGroup::ExecuteAnimation(unsigned short command) {
  List<NamedObject*> animated;
  for (NamedDrawingObject* child : DrawingChildren()) child->NamedDrawingObject::IsAnimateObj(animated);
  std::vector<NamedObject*> once;
  for (NamedObject* object = animated.First(); object; object = animated.Next())
    if (std::find(once.begin(), once.end(), object) == once.end()) once.push_back(object);
  animated.Clearance();
  for (NamedObject* object : once) object->ExecuteAnimation(command);
  return -1;
}

int AnimateGroup::ExecuteAnimation(unsigned short command, int) { return ExecuteAnimation(command); }
