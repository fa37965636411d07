/*
 * Plays the geometry children of a 3D group as a sequence, driven by timer events, script commands
 * or key-point animation. Stepping ends in SetFrame, which hides the old frame, moves `current`
 * and shows the new one; drawing, picking and measuring then ask for the current frame. `current`
 * is a sequence position: with a frame map it selects a map entry, which names the frame, and
 * without one it indexes the frame list directly. The list is rebuilt from the children as they
 * come and go, or on first need. While `playing` is set, each frame timer event arms the next.
 */
#include "engine/3d/scene/frame_group_3d.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/animation/animators/animate_frame.h"
#include "engine/animation/keyframe/kp_appearance_kinds.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/core/memory.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/platform_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/groups/animate_group.h"

namespace {

constexpr uint32_t kEveryTimerCode = uint32_t(-1);

}  // namespace

AnimateFrame3D* AsAnimateFrame3D(TreeNode* node) { return dynamic_cast<AnimateFrame3D*>(NamedObjectOf(node)); }

AnimateFrame3D::AnimateFrame3D(unsigned long classId, const char* name, NamedObject* parent)
    : Group3D(classId, name, parent) {}

// ---- Object model

void AnimateFrame3D::Initialize() {
  // A negative delay arms nothing, and a delay of 0 is replaced by kAutoStartDelay.
  if ((style & kAniFrameAutoStart) && startDelay >= 0 && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kAnimateTimerStart, nullptr,
                                     uint32_t(startDelay == 0 ? kAutoStartDelay : startDelay));
  Group3D::Initialize();
}

void AnimateFrame3D::Clearance() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryTimerCode);
  frames = {};
  MemFree(frame_map);
  frame_map = nullptr;
  Group3D::Clearance();
}

// Fields are told apart by their address. The length is checked before the base class sees the
// value; without a script context the refusal still holds but is not logged.
bool AnimateFrame3D::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &frame_map && newValue.tag && newValue.Kind() == kValueStream && newValue.value.p) {
    const StreamView view = ViewStream(newValue.Type(), newValue.value.p);
    if (view.count > uint32_t(kMaxFrameMapEntries)) {
      if (g_scriptContext)
        g_scriptContext->LogRefusal("a frame map of " + std::to_string(view.count) + " entries (the most is " +
                                    std::to_string(kMaxFrameMapEntries) + ")");
      return false;
    }
  }
  if (member == &interval) RefuseNegativeInterval(this, interval, newValue);
  return Group3D::AllowAttrChange(member, newValue);
}

NamedObject* AnimateFrame3D::WhenChildAdded(NamedObject* child, unsigned char update) {
  if (AsGeometry3D(child)) {
    // The list is rebuilt before the parent is told, so a parent that looks at the frames in its
    // handler finds the new ones.
    BuildFrameList();
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kNotifyFramesChanged, child);
  }
  return Group3D::WhenChildAdded(child, update);
}

bool AnimateFrame3D::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  // Runs for a child of any kind, because the list's length counts all children and not just the
  // geometry.
  BuildFrameList();
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, kNotifyFramesChanged, child);
  return Group3D::WhenChildRemoved(child, update, region);
}

void AnimateFrame3D::ClearChildRecord(NamedObject* child) {
  const auto at = std::find(frames.begin(), frames.end(), static_cast<TreeNode*>(child));
  if (at != frames.end()) {
    frames.erase(at);
    // Without a map, `current` indexes the list and must stay inside it: with three frames and
    // current 2, losing one makes it 1. With a map it is a map position, so it stays.
    if (!frame_map && current >= int32_t(frames.size()) && current > 0) --current;
  }
  Group3D::ClearChildRecord(child);
}

bool AnimateFrame3D::IsTopChild(NamedDrawingObject* child) { return child && !(child->draw_style & kDrawStyleHidden); }

NamedObject* AnimateFrame3D::IsAnimateObj(List<NamedObject*>& out) {
  // The base search goes first; the group offers itself only when that finds nothing.
  if (NamedObject* found = Group3D::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

// ---- Scene node

void AnimateFrame3D::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if (Object3D* frame = CurrentFrameObject()) frame->Draw(0, world, drawStyle, stack, 0);
}

NamedDrawingObject* AnimateFrame3D::Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                         XYZ& normal, XY& texcoord, bool flag) {
  if (draw_style & kDrawStylePickDisable) return nullptr;
  // Bit 0 of the mode asks for cursor-sensitive objects. The group answers that with its own style
  // and clears the bit, so the frame is asked without it.
  if (mode & 1) {
    if (!(draw_style & kDrawStyleCursorSensitive)) return nullptr;
    mode &= ~1ul;
  }
  Object3D* frame = CurrentFrameObject();
  return frame ? frame->Pick(point, matrix, mode, value, hit, normal, texcoord, flag) : nullptr;
}

void AnimateFrame3D::BoundBox(XYZWHD& measured, int flag) {
  if (Object3D* frame = CurrentFrameObject()) frame->BoundBox(measured, flag);
}

// ---- Frames

std::span<const int32_t> AnimateFrame3D::MapEntries() const {
  if (!frame_map) return {};
  const StreamView view = ViewStream(nullptr, frame_map);
  return {reinterpret_cast<const int32_t*>(view.data), view.count};
}

// Geometry children are packed to the front and the rest of the list stays null: geometry, light,
// geometry gives two frames and one null. The null places count in the sequence length but show
// nothing. Without geometry the list is empty. Frames also take over the group's x and y.
void AnimateFrame3D::BuildFrameList() {
  frames.clear();
  std::vector<TreeNode*> shown;
  int children = 0;
  for (TreeNode* node : ChildrenOf(this)) {
    ++children;
    if (Geometry3D* frame = AsGeometry3D(node)) {
      frame->x = x;
      frame->y = y;
      shown.push_back(frame);
    }
  }
  if (!shown.empty()) {
    frames.assign(size_t(children), nullptr);
    std::copy(shown.begin(), shown.end(), frames.begin());
  }
  current = std::max(0, std::min(current, int32_t(frames.size()) - 1));
}

bool AnimateFrame3D::EnsureFrames() {
  if (frames.empty()) BuildFrameList();
  return !frames.empty();
}

int AnimateFrame3D::SequenceLength() { return frame_map ? int(MapEntries().size()) : int(frames.size()); }

// Builds the list first when there is no map, whereas SequenceLength takes the list as it stands
// and can answer 0 before the first build.
int AnimateFrame3D::FrameNumber() {
  if (frame_map) return int(MapEntries().size());
  EnsureFrames();
  return int(frames.size());
}

// Before the list exists, the first geometry child stands in, so the group can be drawn without
// building it. A position outside the map counts as frame 0, and the frame number is then clamped
// to the list: entry 9 with three frames gives frame 2.
Object3D* AnimateFrame3D::FrameObject(int position) {
  if (frames.empty()) {
    for (TreeNode* node : ChildrenOf(this))
      if (Geometry3D* first = AsGeometry3D(node)) return first;
    return nullptr;
  }
  int frame = position;
  if (frame_map) {
    const std::span<const int32_t> map = MapEntries();
    frame = position >= 0 && size_t(position) < map.size() ? map[size_t(position)] : 0;
  }
  frame = std::max(0, std::min(frame, int(frames.size()) - 1));
  return HeldFrame(frames[size_t(frame)]);
}

Object3D* AnimateFrame3D::HeldFrame(TreeNode* node) {
  if (!node) return nullptr;
  // The node is only compared, not dereferenced, until it is found among the children, since it
  // may have been freed elsewhere.
  for (TreeNode* child : ChildrenOf(this))
    if (child == node) return AsObject3D(child);
  return nullptr;
}

std::vector<Object3D*> AnimateFrame3D::Frames() {
  std::vector<Object3D*> held;
  for (TreeNode* node : frames)
    if (Object3D* frame = HeldFrame(node)) held.push_back(frame);
  return held;
}

bool AnimateFrame3D::ShowsFrame(int position) {
  if (!frame_map) return true;
  const std::span<const int32_t> map = MapEntries();
  // A position outside the map passes because FrameObject turns it into frame 0. An entry past the
  // list fails, so ShowFrameAt leaves the clamped frame's hidden flag alone.
  return position < 0 || size_t(position) >= map.size() || map[size_t(position)] < int32_t(frames.size());
}

void AnimateFrame3D::ShowFrameAt(int position, bool shown) {
  if (!ShowsFrame(position)) return;
  Object3D* frame = FrameObject(position);
  if (!frame) return;
  if (shown)
    frame->draw_style &= ~kDrawStyleHidden;
  else
    frame->draw_style |= kDrawStyleHidden;
}

void AnimateFrame3D::SetFrame(int position, bool wrap) {
  if (!EnsureFrames()) return;
  const int n = SequenceLength();
  // With five frames, position 7 becomes 2 when wrapping and 4 when not. The test of n keeps an
  // empty map from dividing by zero.
  if (n > 0 && position >= n) position = wrap ? position % n : n - 1;
  if (position < 0) position = 0;
  if (position != current) {
    // Hiding comes before showing because two map positions can name the same frame; the other way
    // round it would end up hidden.
    ShowFrameAt(current, false);
    current = position;
    state |= kDrawStateChanged;
  }
  // Runs even when the position is unchanged, so a current frame that was left hidden becomes
  // visible.
  ShowFrameAt(current, true);
}

void AnimateFrame3D::SetFrameMap(std::vector<int> map) {
  // The old map goes first, so an empty or too long map, or a failed allocation, leaves the group
  // without one and the list order applies.
  MemFree(frame_map);
  frame_map = nullptr;
  if (map.empty() || map.size() > size_t(kMaxFrameMapEntries)) return;
  frame_map = NewStreamBlock(KernelType(kKernelInt), false, uint32_t(map.size()));
  if (frame_map) std::memcpy(ViewStream(nullptr, frame_map).data, map.data(), map.size() * sizeof(int32_t));
}

int AnimateFrame3D::StepFrame(int how) {
  if (how >= 0) {
    SetFrame(how, (style & (kAniFrameLoop | kAniFramePingPong)) != 0);
    return current;
  }
  const int n = SequenceLength();
  // `reversed` swaps the meaning of next and previous, so stepping back during the return leg of a
  // ping-pong moves forward.
  const bool forward = (how == kAnimateStepNext && !reversed) || (how == kAnimateStepPrevious && reversed);
  int result = 0;
  if (forward) {
    result = current + 1;
    if (result >= n) {
      // The end frame is not shown twice: with n = 4, a step on from position 3 turns round and
      // lands on 2. Without loop or ping-pong the sequence stays at its last position and playing
      // ends.
      if ((style & kAniFramePingPong) && n > 1) {
        reversed = !reversed;
        result = n - 2;
      } else {
        result = 0;
        if (!(style & kAniFrameLoop)) {
          playing = 0;
          result = n - 1;
        }
      }
    }
  } else {
    result = current - 1;
    if (result < 0) {
      if ((style & kAniFramePingPong) && frames.size() > 1) {
        reversed = !reversed;
        result = 1;
      } else {
        result = (style & kAniFrameLoop) && n > 0 ? n - 1 : 0;
      }
    }
  }
  SetFrame(result, (style & (kAniFrameLoop | kAniFramePingPong)) != 0);
  return current;
}

// ---- Animation

void AnimateFrame3D::ArmStep() {
  if (g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kAnimateTimerFrame, nullptr, uint32_t(std::max(interval, 0)));
}

// The pending events have to go as well as the flag: WhenTimerEvent steps without testing
// `playing`, so an armed event would still move the frame.
void AnimateFrame3D::StopPlaying() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryTimerCode);
  playing = 0;
}

void AnimateFrame3D::StartPlaying() {
  // The test of `playing` keeps a second Play from starting another chain of timer events beside
  // the first.
  if (playing || MapEmpty() || !EnsureFrames()) return;
  playing = 1;
  ArmStep();
}

void AnimateFrame3D::WhenTimerEvent(unsigned int code, void* data) {
  if (code == kAnimateTimerStart) {
    // While the group is still flagged as loaded detached, the start is put off and tried again
    // after kPreloadRetryDelay.
    if (flags & kObjLoadedDetached) {
      if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kAnimateTimerStart, nullptr, kPreloadRetryDelay);
      return;
    }
    StartPlaying();
  } else if (code == kAnimateTimerFrame) {
    DoAnimationStep(current, kAnimateStepNext);
    // Tested after the step, because StepFrame clears `playing` at the end of a sequence that
    // neither loops nor bounces.
    if (playing && SequenceLength() > 0) ArmStep();
  } else {
    Group3D::WhenTimerEvent(code, data);
  }
}

int AnimateFrame3D::ExecuteAnimation(unsigned short command) {
  switch (command) {
    case kAnimateBegin:
      StopPlaying();
      SetFrame(0, false);
      break;
    case kAnimateEnd:
      StopPlaying();
      // FrameNumber is used because it builds the list if needed; the lower bound keeps an empty
      // sequence at 0.
      SetFrame(std::max(FrameNumber() - 1, 0), false);
      break;
    case kAnimatePlay:
      StartPlaying();
      break;
    case kAnimateStop:
      StopPlaying();
      break;
    case kAnimateStep:
    case kAnimateNext:
      StopPlaying();
      DoAnimationStep(current, kAnimateStepNext);
      break;
    case kAnimateBack:
      StopPlaying();
      DoAnimationStep(current, kAnimateStepPrevious);
      break;
    default:
      break;
  }
  return current;
}

int AnimateFrame3D::ExecuteAnimation(unsigned short command, int value) {
  if (command != kAnimateGoto) return current;
  DoAnimationStep(current, value);
  DoAnimationStep(current, value);
  return value + 1;
}

void AnimateFrame3D::AnimationStep(XYWH&, ClipRegion&, int how) {
  if (EnsureFrames()) StepFrame(how);
}

KPSectionInterface* AnimateFrame3D::KPAnimationStep(KPAnimationInterface* animation, XYWH& rect, ClipRegion& region) {
  KPSectionInterface* section = Group3D::KPAnimationStep(animation, rect, region);
  auto* own = dynamic_cast<KPSection*>(section);
  // The section's counter chooses the position unless a KPFrame key has already done so and set
  // the flag in StepKPAnimation.
  if (own && !own->secondStepFlag) StepFrame(own->counter);
  return section;
}

void AnimateFrame3D::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  if (!section || !interpolator) return;
  if (auto* key = dynamic_cast<KPFrame*>(interpolator)) {
    auto* own = dynamic_cast<KPSection*>(section);
    if (!own) return;
    SetFrame(key->FrameNumberAtStep(own, current), false);
    own->secondStepFlag = 1;
    return;
  }
  // Kinds up to kInterpolateRotation act on the group itself; later kinds go to the current frame,
  // whose changed bit is copied up so that the group counts as changed too.
  if (interpolator->ValueKind() > kInterpolateRotation) {
    if (Object3D* frame = CurrentFrameObject()) {
      frame->StepKPAnimation(section, interpolator);
      if (frame->state & kDrawStateChanged) state |= kDrawStateChanged;
    }
    return;
  }
  Group3D::StepKPAnimation(section, interpolator);
}

// Only the delay is stored; AnimateStartFrame works the frame number out from it again.
void AnimateFrame3D::SetAnimateStartFrame(int frame, float framesPerSecond) {
  startDelay = StartTimeOfFrame(frame, framesPerSecond, interval);
}

float AnimateFrame3D::AnimateStartFrame(float framesPerSecond) {
  return FrameOfStartTime(startDelay, framesPerSecond, interval);
}
