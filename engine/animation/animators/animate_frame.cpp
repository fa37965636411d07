/*
 * Plays a group's drawable children as frames, with currentFrame as the one piece of state that
 * says which is shown. It is a position, turned into a child through the optional frame map, and
 * the geometry, hit and drawing methods look that child up again on each call and pass the work to
 * it. Timer events and commands go through DoAnimationStep, key-point animation through its own
 * two methods; SetCurrentFrame works out the next position and SetFrame swaps the hidden bits. The
 * timer is armed anew after each step for as long as running holds, so stopping means both
 * deleting the timer and clearing running.
 */
#include "engine/animation/animators/animate_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/animation/keyframe/kp_appearance_kinds.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/core/memory.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/platform_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/vector/modifiers/animate_object.h"

namespace {

constexpr uint32_t kEveryTimerCode = uint32_t(-1);
// The automatic start without a delay.
constexpr int32_t kImmediateStartMs = 50;
// The wait before a start while the content still loads.
constexpr uint32_t kLoadingRetryMs = 500;
// Frames a second when neither a rate nor an interval gives one.
constexpr float kFallbackFrameRate = 20;
// The bit of a hit code that a frame's own hit would report.
constexpr unsigned long kHitCodeChildBit = 1ul << 15;

// Converts without leaving the range of int, where a plain cast would be undefined. The negated
// comparison also catches NaN, which becomes 0 like values at or below the lowest int; large
// values stop at 2147483647.
int RoundedInt(double v) {
  if (!(v > -2147483648.0)) return 0;
  return v >= 2147483647.0 ? 2147483647 : int(v);
}

}  // namespace

AnimateFrame::AnimateFrame(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectGroup(classId, name, parent) {
  // The unset mark lets Initialize tell a place given by the script from none at all.
  x = kUnsetCoordinate;
  y = kUnsetCoordinate;
}

unsigned long AnimateFrame::ObjTag() { return ObjectGroup::ObjTag() | kTagAnimatedObject; }

// ---- Object -----------------------------------------------------------------------------------

void AnimateFrame::Initialize() {
  ObjectGroup::Initialize();
  const std::vector<NamedDrawingObject*> frames = Frames();
  // One unset coordinate is enough to replace both, so the animation takes the first frame's place
  // as a whole and not a mix of the two.
  if (!frames.empty() && (x == kUnsetCoordinate || y == kUnsetCoordinate)) {
    x = frames.front()->x;
    y = frames.front()->y;
  }
  // A startTime of 0 still goes through the timer, with 50 ms, while a negative one arms nothing
  // even with AutoStart set.
  if ((style & kAniFrameAutoStart) && startTime >= 0 && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kAnimateTimerStart, nullptr,
                                     uint32_t(startTime == 0 ? kImmediateStartMs : startTime));
}

void AnimateFrame::Clearance() {
  // The timer events hold a pointer to this object, so those of every code go before the object is
  // taken down.
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryTimerCode);
  MemFree(frameMap);
  frameMap = nullptr;
  ObjectGroup::Clearance();
}

// Looks at a new map before it is stored, so a refusal leaves the present map in place. Values of
// another kind, null streams and all other fields go straight to the group's own check.
bool AnimateFrame::AllowAttrChange(void* field, TaggedValue& value) {
  if (field == &frameMap && value.tag && value.Kind() == kValueStream && value.value.p) {
    const StreamView view = ViewStream(value.Type(), value.value.p);
    if (view.count > uint32_t(kMaxFrameMapEntries)) {
      if (g_scriptContext)
        g_scriptContext->LogRefusal("a frame map of " + std::to_string(view.count) + " entries (the most is " +
                                    std::to_string(kMaxFrameMapEntries) + ")");
      return false;
    }
  }
  return ObjectGroup::AllowAttrChange(field, value);
}

bool AnimateFrame::ConfigureChildren(void* data) {
  flags |= kObjConfiguring;
  // Has to be read before kObjConfigured is set at the end, or the first configuration could not
  // be told from later ones.
  const bool first = !(flags & kObjConfigured);
  const std::vector<NamedDrawingObject*> frames = Frames();
  // The base version is named on purpose: the override answers with the current frame's place, and
  // the frames would then be placed by one of themselves instead of by the animation.
  const XY at = NamedDrawingObject::PositionBeforeTransform();
  for (NamedDrawingObject* frame : frames) {
    frame->PositionConfigure(at.x, at.y, 1);
    frame->ConfigureChildren(data);
  }
  // Later configurations leave the hidden bits alone, so a run in progress keeps its frame. All
  // frames are hidden before the current one is shown, which leaves exactly one visible.
  if (first && !frames.empty()) {
    for (NamedDrawingObject* frame : frames) ShowFrame(frame, false);
    ShowFrame(FrameObject(currentFrame), true);
  }
  flags &= ~kObjConfiguring;
  flags |= kObjConfigured;
  return true;
}

// Counts the frames while the child is still among them, hence the 1 taken off, and calls the
// group last. With three frames and currentFrame 2, two are left and currentFrame becomes 1. With
// a map, currentFrame is a position in the map and does not depend on the number of children, so
// it stays.
void AnimateFrame::ClearChildRecord(NamedObject* child) {
  const std::vector<NamedDrawingObject*> frames = Frames();
  const auto gone = std::find(frames.begin(), frames.end(), child);
  if (gone != frames.end() && !frameMap) {
    const int left = int(frames.size()) - 1;
    if (currentFrame >= left && currentFrame > 0) currentFrame = std::max(left - 1, 0);
  }
  ObjectGroup::ClearChildRecord(child);
}

bool AnimateFrame::IsTopChild(NamedDrawingObject* child) { return child && !(child->draw_style & kDrawStyleHidden); }

// An animated object found by the group's own search wins; the animation adds itself to the list
// only when that search finds nothing.
NamedObject* AnimateFrame::IsAnimateObj(List<NamedObject*>& out) {
  if (NamedObject* found = ObjectGroup::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

// ---- The current frame's place ---------------------------------------------------------------

XY AnimateFrame::PositionBeforeTransform() {
  // The frame is looked up on each call and not kept, because children, map and currentFrame can
  // all change between calls. The methods below follow the same pattern.
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->PositionBeforeTransform() : NamedDrawingObject::PositionBeforeTransform();
}

XY AnimateFrame::Position() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->Position() : NamedDrawingObject::Position();
}

XY AnimateFrame::DrawPosition() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->DrawPosition() : NamedDrawingObject::DrawPosition();
}

XY AnimateFrame::DrawPositionBeforeTransform(const XY* base) {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->DrawPositionBeforeTransform(base) : NamedDrawingObject::DrawPositionBeforeTransform(base);
}

void AnimateFrame::GetCenterPosition(XYZ& centre) {
  if (NamedDrawingObject* frame = CurrentFrameObject())
    frame->GetCenterPosition(centre);
  else
    NamedDrawingObject::GetCenterPosition(centre);
}

void AnimateFrame::SelfBoundRect(XYWH& rect) {
  if (NamedDrawingObject* frame = CurrentFrameObject())
    frame->SelfBoundRect(rect);
  else
    NamedDrawingObject::SelfBoundRect(rect);
}

void AnimateFrame::ChildBoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) {
  if (NamedDrawingObject* frame = CurrentFrameObject()) {
    frame->ChildBoundRect(position, size, base, matrix);
    return;
  }
  // Without a frame the animation's own rectangle is split into position and size; base and matrix
  // play no part in it.
  XYWH own{};
  NamedDrawingObject::SelfBoundRect(own);
  position = XY{own.x, own.y};
  size = WH{own.w, own.h};
}

WH AnimateFrame::MySize() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->MySize() : WH{0, 0};
}

WH AnimateFrame::SizeBeforeTransform() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->SizeBeforeTransform() : WH{0, 0};
}

WH AnimateFrame::DefaSize() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->DefaSize() : WH{0, 0};
}

WH AnimateFrame::Size() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->Size() : WH{0, 0};
}

XY AnimateFrame::GetScale() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->GetScale() : XY{1, 1};
}

double AnimateFrame::GetAngle() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->GetAngle() : 0;
}

RGBA AnimateFrame::GetRGBA() {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->GetRGBA() : NamedDrawingObject::GetRGBA();
}

bool AnimateFrame::GetThisClipRegion(bool margin, os::Region& out) {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame && frame->GetThisClipRegion(margin, out);
}

void AnimateFrame::DrawOutline(unsigned long flags, unsigned long colour) {
  if (NamedDrawingObject* frame = CurrentFrameObject()) frame->DrawOutline(flags, colour);
}

float AnimateFrame::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                  unsigned char boxOnly) {
  NamedDrawingObject* frame = CurrentFrameObject();
  // The unset coordinate serves as the distance of a miss; code and child stay as the caller
  // passed them.
  if (!frame) return kUnsetCoordinate;
  const float distance = frame->CheckHitState(px, py, code, child, local, boxOnly);
  // The frame may have named itself or a part of it as the hit child. Clearing both child and bit
  // makes the hit count as one on the animation as a whole.
  child = nullptr;
  code &= ~kHitCodeChildBit;
  return distance;
}

void AnimateFrame::PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt,
                                const XY* offset, const Matrix3* matrix) {
  if (NamedDrawingObject* frame = CurrentFrameObject()) frame->PickHit(list, region, stopAt, offset, matrix);
}

bool AnimateFrame::GetTransformMatrix(Matrix3& m) {
  return ChainTransformMatrix(m, DrawableOf(parent), CurrentFrameObject());
}

bool AnimateFrame::GetTransformMatrix(Matrix3& m, const Matrix3* base) {
  return ComposeTransformMatrix(m, base, false, CurrentFrameObject());
}

V3DTexture* AnimateFrame::CreateTextureHandle(int mode, bool mipmap) {
  NamedDrawingObject* frame = CurrentFrameObject();
  return frame ? frame->CreateTextureHandle(mode, mipmap) : nullptr;
}

WH AnimateFrame::ClientSize() {
  if (NamedDrawingObject* holder = DrawableOf(parent)) return holder->ClientSize();
  return NamedDrawingObject::ClientSize();
}

// A vector frame draws in the animation's client size, from the
// animation's origin; any other frame at the animation's place in its own
// size.
void AnimateFrame::DrawChildren(XY& pos, WH& /*size*/, WinObject* /*win*/) {
  NamedDrawingObject* frame = CurrentFrameObject();
  if (!frame || (frame->draw_style & kDrawStyleHidden)) return;
  if (frame->ObjTag() & kTagVectorObject) {
    // PositionBeforeTransform is the current frame's own place here, and it is taken off to get
    // the origin: a pos of (110, 60) with the frame at (10, 10) gives (100, 50).
    const XY own = PositionBeforeTransform();
    XY at{pos.x - own.x, pos.y - own.y};
    WH client = ClientSize();
    frame->Draw(at, client, nullptr);
    return;
  }
  XY at = pos;
  WH own = frame->SizeBeforeTransform();
  frame->Draw(at, own, nullptr);
}

void AnimateFrame::DrawChildren(ObjectTreeList* /*node*/, XY& pos) {
  // The size is only a filler, since the overload called here ignores both size and window.
  WH size{0, 0};
  DrawChildren(pos, size, nullptr);
}

// This and the setters below reach hidden frames too; changing the current one alone would make
// the picture jump at the next step.
void AnimateFrame::SetCenterPosition(const XYZ& centre) {
  for (NamedDrawingObject* frame : Frames()) frame->SetCenterPosition(centre);
}

void AnimateFrame::SetRotation(const XYZ& centre, double angle) {
  for (NamedDrawingObject* frame : Frames()) frame->SetRotation(centre, angle);
}

void AnimateFrame::SetAngle(double angle) {
  for (NamedDrawingObject* frame : Frames()) frame->SetAngle(angle);
}

void AnimateFrame::SetScale(XY factors) {
  for (NamedDrawingObject* frame : Frames()) frame->SetScale(factors);
}

void AnimateFrame::SetShear(const XY& shear) {
  for (NamedDrawingObject* frame : Frames()) frame->SetShear(shear);
}

void AnimateFrame::SetRGBAIntensity(float* rgba) {
  for (NamedDrawingObject* frame : Frames()) frame->SetRGBAIntensity(rgba);
}

bool AnimateFrame::SizeConfigure(float w, float h, unsigned char /*force*/) {
  const auto kept = [](NamedDrawingObject* o) {
    return (o->state & kDrawStateInCursor) || (o->flags & kObjMarkedDestroy);
  };
  if (kept(this)) return false;
  // A wanted size or raw size that is not positive leaves that axis alone. With a raw width of 40,
  // a wanted width of 80 gives 2 and a wanted width of 0 gives 1.
  const auto factor = [](float wanted, float raw) { return wanted > 0 && raw > 0 && wanted != raw ? wanted / raw : 1.0f; };
  for (NamedDrawingObject* frame : Frames()) {
    // A frame in a cursor or marked for destruction is passed over without stopping the others;
    // only the animation's own mark, tested above, refuses the whole call.
    if (kept(frame)) continue;
    const WH raw = frame->RawSize();
    frame->Strech(factor(w, raw.w), factor(h, raw.h));
  }
  return true;
}

// The factors apply to the animation's raw size, not to each frame's. With a raw width of 40 and
// fx 1.5 the target is 60, so a frame with a raw width of 20 is stretched by 3, and frames of
// unequal size end up alike.
void AnimateFrame::Strech(float fx, float fy) {
  const WH raw = RawSize();
  SizeConfigure(raw.w * fx, raw.h * fy, 0);
}

bool AnimateFrame::PositionConfigure(float px, float py, unsigned char flag) {
  NamedDrawingObject::PositionConfigure(px, py, flag);
  for (NamedDrawingObject* frame : Frames()) frame->PositionConfigure(px, py, flag);
  return true;
}

// ---- Frames -----------------------------------------------------------------------------------

std::span<const int32_t> AnimateFrame::MapEntries() const {
  // The span points into the map's block without copying it, so it must not be kept across
  // SetFrameMap or Clearance, which free that block.
  if (!frameMap) return {};
  const StreamView view = ViewStream(nullptr, frameMap);
  return {reinterpret_cast<const int32_t*>(view.data), view.count};
}

int AnimateFrame::Positions(int frameCount) const { return frameMap ? int(MapEntries().size()) : frameCount; }

// With three frames and the map {2, -1, 7}, position 0 gives 2, position 1 gives 0, position 2
// gives -1 and position 5, past the map, gives 0. Without a map, position 5 gives -1.
int AnimateFrame::FrameIndexAt(int position, int frameCount) const {
  int index = position;
  if (frameMap) {
    const std::span<const int32_t> map = MapEntries();
    index = position >= 0 && size_t(position) < map.size() ? map[size_t(position)] : 0;
  }
  // A negative entry names no frame: the first one stands for it.
  if (index < 0) index = 0;
  return index < frameCount ? index : -1;
}

NamedDrawingObject* AnimateFrame::FrameObject(int position) {
  const std::vector<NamedDrawingObject*> frames = Frames();
  if (frames.empty()) return nullptr;
  const int index = FrameIndexAt(position, int(frames.size()));
  // An index of -1 falls back to the last frame, so callers get null only when there are no
  // frames. SetFrame treats the same case as no frame at all.
  return frames[index < 0 ? frames.size() - 1 : size_t(index)];
}

int AnimateFrame::FrameNumber() { return Positions(int(Frames().size())); }

void AnimateFrame::ShowFrame(NamedDrawingObject* frame, bool shown) {
  if (!frame) return;
  if (shown)
    frame->draw_style &= ~kDrawStyleHidden;
  else
    frame->draw_style |= kDrawStyleHidden;
  frame->state |= kDrawStateChanged;
}

void AnimateFrame::SetFrame(int frame, bool wrap) {
  const std::vector<NamedDrawingObject*> frames = Frames();
  if (frames.empty()) return;
  const int count = int(frames.size());
  const int n = Positions(count);
  // A map with no entries has no position to show, and the remainder below would divide by zero.
  if (n <= 0) return;
  // With five positions, frame 7 becomes 2 when wrapping and 4 otherwise. Negative values become 0
  // in both cases and do not wrap.
  if (frame >= n) frame = wrap ? frame % n : n - 1;
  if (frame < 0) frame = 0;
  const auto shownAt = [&](int position) -> NamedDrawingObject* {
    // For a map entry past the frames this gives null: moving to such a position hides the
    // previous frame and shows none.
    const int index = FrameIndexAt(position, count);
    return index < 0 ? nullptr : frames[size_t(index)];
  };
  NamedDrawingObject* now = shownAt(frame);
  if (frame != currentFrame) {
    NamedDrawingObject* before = shownAt(currentFrame);
    // Neighbouring positions may name the same frame, as in the map {0, 0, 1}; it is then left
    // visible while currentFrame still moves on.
    if (before != now) ShowFrame(before, false);
    currentFrame = frame;
    state |= kDrawStateChanged;
  }
  // Runs even when the position has not changed, so a current frame that was hidden elsewhere
  // becomes visible again. A null frame is ignored by ShowFrame.
  ShowFrame(now, true);
}

void AnimateFrame::SetFrameMap(std::vector<int> map) {
  // The old map is freed before the new one is checked, so a map over the limit also leaves none,
  // and the frames then show in child order. currentFrame is not adjusted.
  MemFree(frameMap);
  frameMap = nullptr;
  if (map.empty() || map.size() > size_t(kMaxFrameMapEntries)) return;
  frameMap = NewStreamBlock(KernelType(kKernelInt), false, uint32_t(map.size()));
  if (frameMap) std::memcpy(ViewStream(nullptr, frameMap).data, map.data(), map.size() * sizeof(int32_t));
}

// Turns a step into a position and hands it to SetFrame, which does the final range check.
// Ping-pong is tested before loop, so it wins when both bits are set.
int AnimateFrame::SetCurrentFrame(int step) {
  const int n = FrameNumber();
  const bool pingPong = style & kAniFramePingPong;
  const bool loop = style & kAniFrameLoop;
  int f = step;
  if (step == kStepOn || step == kStepAgainst) {
    // kStepOn follows the backward flag and kStepAgainst goes the other way, so "against" during
    // the return leg of a ping-pong run moves towards the last frame.
    const bool forward = !(step == kStepOn ? backward : !backward);
    if (forward) {
      f = currentFrame + 1;
      if (f >= n) {
        // The end frame is not shown twice: with four positions, a step on from 3 turns round and
        // lands on 2. A single position has no neighbour to turn to, so n - 2 would be -1; it
        // takes the loop or the stop branch instead.
        if (pingPong && n > 1) {
          backward = !backward;
          f = n - 2;
        } else if (loop) {
          f = 0;
        } else {
          f = n - 1;
          // Tells WhenTimerEvent not to arm another step. Only this forward end clears running;
          // reaching the first frame backwards just stays at 0.
          running = false;
        }
      }
    } else {
      f = currentFrame - 1;
      if (f < 0) {
        if (pingPong && n > 1) {
          backward = !backward;
          f = 1;
        } else if (loop) {
          f = std::max(n - 1, 0);
        } else {
          f = 0;
        }
      }
    }
  }
  SetFrame(f, loop || pingPong);
  return currentFrame;
}

// ---- Animation --------------------------------------------------------------------------------

void AnimateFrame::AnimationStep(XYWH& /*rect*/, ClipRegion& /*region*/, int step) {
  if (Frames().empty()) return;
  SetCurrentFrame(step);
}

KPSectionInterface* AnimateFrame::KPAnimationStep(KPAnimationInterface* animation, XYWH& rect, ClipRegion& region) {
  // The group's step comes first, because a frame key handled in StepKPAnimation sets
  // secondStepFlag. Only with that flag clear does the section's counter choose the frame;
  // reversed, the counter would overrule the key.
  KPSectionInterface* section = ObjectGroup::KPAnimationStep(animation, rect, region);
  auto* own = dynamic_cast<KPSection*>(section);
  if (own && !own->secondStepFlag) SetCurrentFrame(own->counter);
  return section;
}

void AnimateFrame::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  if (!section || !interpolator || Frames().empty()) return;
  if (auto* key = dynamic_cast<KPFrame*>(interpolator)) {
    auto* own = dynamic_cast<KPSection*>(section);
    if (!own) return;
    // Wrapping is off, so a key past the end holds the last position even if the style loops.
    SetFrame(key->FrameNumberAtStep(own, currentFrame), false);
    own->secondStepFlag = 1;
    return;
  }
  // The order of the kinds matters here: those above kInterpolateRotation change the look and go
  // to the current frame alone, those up to it go to the group and act on the animation.
  if (interpolator->ValueKind() > kInterpolateRotation) {
    if (NamedDrawingObject* frame = CurrentFrameObject()) {
      frame->StepKPAnimation(section, interpolator);
      // The change is noted on the animation as well, since the key was applied to its child and
      // not to itself.
      if (frame->state & kDrawStateChanged) state |= kDrawStateChanged;
    }
    return;
  }
  ObjectGroup::StepKPAnimation(section, interpolator);
}

void AnimateFrame::ArmStep() {
  // A negative interval is raised to 0 first; cast directly to unsigned it would become a wait of
  // many days.
  if (g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kAnimateTimerFrame, nullptr, uint32_t(std::max(interval, 0)));
}

void AnimateFrame::StopRun() {
  // Deletes the events of every code, so a pending automatic start is cancelled too and cannot set
  // the animation running after a stop.
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryTimerCode);
  running = false;
}

// The commands that move to a frame stop the run first, so a timer step left over from it cannot
// move the animation away again.
int AnimateFrame::ExecuteAnimation(unsigned short code) {
  switch (code) {
    case kAnimateBegin:
      StopRun();
      DoAnimationStep(currentFrame, 0);
      break;
    case kAnimateEnd: {
      StopRun();
      const int n = FrameNumber();
      DoAnimationStep(currentFrame, n > 0 ? n - 1 : 0);
      break;
    }
    case kAnimatePlay:
      // Testing running keeps a second Play from starting another chain of timer events, which
      // would double the speed. Without frames, or with an empty map, nothing starts.
      if (!running && !MapEmpty() && !Frames().empty()) {
        running = true;
        ArmStep();
      }
      break;
    case kAnimateStop:
      StopRun();
      break;
    case kAnimateStep:
    case kAnimateNext:
      StopRun();
      DoAnimationStep(currentFrame, kStepOn);
      break;
    case kAnimateBack:
      StopRun();
      DoAnimationStep(currentFrame, kStepAgainst);
      break;
    default:
      break;
  }
  return currentFrame;
}

int AnimateFrame::ExecuteAnimation(unsigned short code, int n) {
  // Goto leaves the timer alone, so a running animation carries on from the new frame. The answer
  // is n + 1 whatever the code and wherever the frame ends up.
  if (code == kAnimateGoto) DoAnimationStep(currentFrame, n);
  return n + 1;
}

void AnimateFrame::WhenTimerEvent(unsigned int code, void* data) {
  if (code == kAnimateTimerFrame) {
    DoAnimationStep(currentFrame, kStepOn);
    // running is read after the step, since a step past the last frame without loop or ping-pong
    // clears it and the run ends here.
    if (running && !MapEmpty() && !Frames().empty()) ArmStep();
    return;
  }
  if (code == kAnimateTimerStart) {
    // While this flag is set the start is put off by another 500 ms, as often as needed, so the
    // run does not begin on incomplete content.
    if (flags & kObjLoadedDetached) {
      if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kAnimateTimerStart, nullptr, kLoadingRetryMs);
      return;
    }
    if (MapEmpty() || Frames().empty()) return;
    running = true;
    ArmStep();
    return;
  }
  ObjectGroup::WhenTimerEvent(code, data);
}

// Converts startTime to a frame count, rounded to the nearest: 130 ms at a rate of 25 is 3.25,
// which gives 3. Without a rate, the interval supplies it, so 50 ms means 20 frames a second. No
// delay answers 1, not 0.
float AnimateFrame::AnimateStartFrame(float rate) {
  if (startTime <= 0) return 1;
  const float r = rate > 0 ? rate : interval > 0 ? 1000.0f / float(interval) : kFallbackFrameRate;
  return float(RoundedInt(std::trunc(double(startTime) * r * 0.001 + 0.5)));
}

// Works the other way with the same choice of rate: frame 30 with no rate and an interval of 40 ms
// runs at 25 a second and gives 1200 ms. A negative frame gives 0, which AutoStart treats as an
// immediate start.
void AnimateFrame::SetAnimateStartFrame(int frame, float rate) {
  const float r = rate > 0 ? rate : interval > 0 ? 1000.0f / float(interval) : kFallbackFrameRate;
  startTime = frame < 0 ? 0 : RoundedInt(std::trunc(double(frame) / r * 1000.0 + 0.5));
}

// ---- Registration -----------------------------------------------------------------------------

void RegisterAnimateFrameClass() {
  ObjType* group = RegisteredType("Group");
  // "Group" has to be registered before this call; without it nothing is registered, and a
  // repeated call does nothing.
  if (!g_scriptContext || !group || RegisteredType("AnimateFrame")) return;
  // The set comes before the class because the "style" field below looks it up by name and would
  // otherwise fall back to a plain integer. The numbers given are bit positions, so 0, 1 and 2
  // match the masks 0x1, 0x2 and 0x4.
  auto* styles = new TypeSet("AniFrameStyle");
  styles->AddName("Loop", 0);
  styles->AddName("PingPong", 1);
  styles->AddName("AutoStart", 2);
  // "Once" takes bit 30 and "AsIs" bit 31, apart from the three style bits tested in this code.
  // Either name therefore switches on neither looping, ping-pong nor the automatic start.
  for (const char* alias : {"Once", "AsIs"})
    if (NameSetValue* member = styles->AddName(alias, alias[0] == 'O' ? 30 : 31))
      member->nameFlags |= kNameSecondBitName;
  auto* cls = new MakingClass<AnimateFrame>("AnimateFrame", group);
  SampleFields<AnimateFrame> fields(cls);
  fields.Add("frame_map", KernelType(kKernelIntegers), &AnimateFrame::frameMap);
  fields.Add("interval", KernelType(kKernelTime), &AnimateFrame::interval, IntValue(50));
  fields.Add("style", RegisteredTypeOr("AniFrameStyle", kKernelInt), &AnimateFrame::style);
}
