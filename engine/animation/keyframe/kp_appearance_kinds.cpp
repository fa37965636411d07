/*
 * Works out what a frame, colour or outline interpolator yields at a section's current step.
 * Colours and outlines give their key count to PickKey, which fills a KeyPick with a from key, a
 * to key and a fraction; a negative to means the from key is used alone. Frame numbers bypass
 * PickKey and come from a pattern, velocity points or a start and end frame. Current wraps a frame
 * or colour as a TaggedValue, while an outline is built as a new object held in inBetween_ until
 * it is replaced or handed to the caller.
 */
#include "engine/animation/keyframe/kp_appearance_kinds.h"

#include <span>
#include <vector>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/vector/outline_conversion.h"

namespace {

constexpr uint32_t kSectionFrameLoop = 0x4000;
constexpr float kFullChannel = 255.0f;

// A step beyond `count` entries wraps with the frame loop, else stays on
// the last entry.
int LimitToEntries(int a, int count, bool loop) {
  if (a < count) return a;
  // With 3 entries, step 4 gives entry 1 when looping and entry 2 otherwise. The count must be
  // above zero, since the remainder divides by it.
  return loop ? a % count : count - 1;
}

// Truncates, rounding up when the rest exceeds one half.
int32_t RoundHalfDown(int64_t numerator, int64_t denominator) {
  const int64_t whole = numerator / denominator;
  // An exact half stays down: 10 / 4 is 2 with rest 2, and 4 > 4 fails, so the result is 2. 11 / 4
  // leaves rest 3 and gives 3.
  return int32_t(whole + (2 * (numerator % denominator) > denominator ? 1 : 0));
}

float BlendChannel(float a, float b, float t) { return a + (b - a) * t; }

std::array<float, 4> Channels(const RGBA& c) { return {float(c.red), float(c.green), float(c.blue), float(c.alpha)}; }

// The fraction is cut, not rounded: 127.5 becomes 127.
uint8_t Byte(float channel) { return uint8_t(int(channel)); }

}  // namespace

// ---- KPFrame ------------------------------------------------------------------------------------

KPFrame::KPFrame(unsigned long classID, const char* name, NamedObject* parent) : Interpolator(classID, name, parent) {}

ObjType* KPFrame::KPAttrType() { return KernelType(kKernelInt); }

void KPFrame::Clearance() {
  MemFree(pattern);
  pattern = nullptr;
  Interpolator::Clearance();
}

int32_t KPFrame::FrameNumberAtStep(KPSection* section, int32_t frame) {
  if (!section) return frame;
  const int n = section->steps;
  const bool loop = section->style & kSectionFrameLoop;
  int a = section->counter;
  if (a < 0) a = 0;
  // The sources are tried in order of precedence: a pattern with entries wins over velocity
  // points, and these win over the start and end frames.
  const std::span<const int32_t> entries = StreamElements<int32_t>(pattern);
  if (!entries.empty()) return entries[size_t(LimitToEntries(a, int(entries.size()), loop))];
  if (const FloatStream* positions = velocity.GetVelocityPoints(n); ElementCount(positions) > 0) {
    const float at = (*positions)[LimitToEntries(a, ElementCount(positions), loop)];
    // Without the scaling flag a velocity point is itself a frame number, cut to an integer. With
    // it the point is a share of the step count: 0.5 of 20 steps gives frame 10, and a negative
    // point gives 0.
    if (!(interpolatorFlags & kInterpolatorFramesScaleVelocity)) return int32_t(at);
    const int32_t scaled = std::max(int32_t(float(n) * at), 0);
    return scaled > n ? n - 1 : scaled;
  }
  if (startFrame <= 0 && endFrame <= 0) return 0;
  // Both formulas below divide by n - 1, so a section of one step has to leave here with the
  // caller's frame.
  if (n < 2 || startFrame == endFrame) return frame;
  if (startFrame < endFrame) return startFrame + RoundHalfDown(int64_t(endFrame - startFrame) * a, n - 1);
  // A falling run is measured up from the end frame, which keeps the numerator positive for
  // RoundHalfDown. From 10 to 0 in 5 steps, step 1 gives 0 + 30 / 4 = 7 and step 4 gives 0.
  return endFrame + RoundHalfDown(int64_t(n - a - 1) * (startFrame - endFrame), n - 1);
}

void KPFrame::Current(KPSection* section, TaggedValue& out) {
  out.Clearance();
  Value v = ZeroValue();
  v.i = FrameNumberAtStep(section, 0);
  out = TaggedValue(KernelType(kKernelInt), v);
}

// ---- KPColor ------------------------------------------------------------------------------------

KPColor::KPColor(unsigned long classID, const char* name, NamedObject* parent) : Interpolator(classID, name, parent) {}

void KPColor::Clearance() {
  MemFree(color);
  color = nullptr;
  Interpolator::Clearance();
}

int KPColor::Dimension() {
  if (colorKind & (kColorAlphaOnly | kColorRedOnly | kColorGreenOnly | kColorBlueOnly)) return 1;
  if (colorKind & (kColorRGBOnly | kColorDrivesColor)) return 3;
  return 4;
}

void KPColor::FindColorKind() {
  // The search runs until a kind is stored; a nonzero kind is kept even if the actor changes
  // later.
  if (colorKind) return;
  NamedObject* actor = nullptr;
  // Walks up to the nearest animation that has an actor; an animation without one is passed over.
  for (TreeNode* node = parent; node && !actor; node = node->parent)
    if (auto* animation = dynamic_cast<KPAnimation*>(NamedObjectOf(node))) actor = animation->actor;
  ObjType* type = actor && !IsAnonymous() ? actor->MyClass() : nullptr;
  ObjName* member = type ? type->SearchMember(Name()) : nullptr;
  ObjType* held = member ? member->GetFaceType() : nullptr;
  if (held && held == KernelType(kKernelRGBA)) {
    colorKind = kColorDrivesRGBA;
    driven_ = held;
  } else if (held && held == KernelType(kKernelColor)) {
    colorKind = kColorDrivesColor;
    driven_ = held;
  } else {
    // No actor, an anonymous interpolator, an unknown member or a member of another type all end
    // up here.
    colorKind = kColorRGBOnly;
    driven_ = RegisteredTypeOrAny("RGB");
  }
}

ObjType* KPColor::KPAttrType() {
  FindColorKind();
  return driven_;
}

std::array<float, 4> KPColor::ColorAtStep(KPSection* section) {
  std::array<float, 4> channels{kFullChannel, kFullChannel, kFullChannel, kFullChannel};
  const std::span<const RGBA> keys = StreamElements<RGBA>(color);
  KeyPick pick;
  if (keys.empty() || !PickKey(section, int(keys.size()), pick)) return channels;
  if (pick.keyframed) {
    const std::span<const int32_t> frames = StreamElements<int32_t>(keyframes);
    const size_t last = std::min(keys.size(), frames.size()) - 1;
    // Keyframes count from 1 and the counter from 0. With a last keyframe of 10, counter 9 still
    // blends and counter 10 gives full white.
    if (section->counter + 1 > frames[last]) return channels;
  }
  // Callers may come here without KPAttrType, and the alpha rule below depends on the kind.
  FindColorKind();
  // Outside keyframes, a kind without alpha ignores the alpha stored in the keys and reports 255;
  // keyframed colours keep the blended alpha.
  const bool opaque = !pick.keyframed && (colorKind & (kColorRGBOnly | kColorDrivesColor));
  const std::array<float, 4> from = Channels(keys[size_t(pick.from)]);
  const std::array<float, 4> to = pick.to < 0 ? from : Channels(keys[size_t(pick.to)]);
  for (size_t i = 0; i < 4; ++i) channels[i] = BlendChannel(from[i], to[i], pick.to < 0 ? 0.0f : pick.fraction);
  if (opaque) channels[3] = kFullChannel;
  return channels;
}

uint32_t KPColor::RGBAAtStep(KPSection* section) {
  const std::array<float, 4> c = ColorAtStep(section);
  return RGBAWord(RGBA{Byte(c[0]), Byte(c[1]), Byte(c[2]), Byte(c[3])});
}

void KPColor::Current(KPSection* section, TaggedValue& out) {
  out.Clearance();
  // This call has to precede the test of colorKind, because it is what fills the kind in.
  ObjType* type = KPAttrType();
  Value v = ZeroValue();
  if (colorKind & kColorDrivesRGBA) {
    v.u = RGBAAtStep(section);
  } else {
    const std::array<float, 4> c = ColorAtStep(section);
    v.u = AllocColor(uint32_t(c[0]), uint32_t(c[1]), uint32_t(c[2]));
    // The value is now an allocated colour, so the tag must say so even where KPAttrType reported
    // the RGB type.
    type = KernelType(kKernelColor);
  }
  out = TaggedValue(type, v);
}

// ---- KPOutline ----------------------------------------------------------------------------------

KPOutline::KPOutline(unsigned long classID, const char* name, NamedObject* parent) : Interpolator(classID, name, parent) {}

ObjType* KPOutline::KPAttrType() { return RegisteredTypeOrAny("Outline"); }

void KPOutline::Free::operator()(Outline* outline) const {
  if (!outline) return;
  outline->RemoveForDelete();
  TreeNode::Free(outline);
}

void KPOutline::Clearance() {
  inBetween_.reset();
  Interpolator::Clearance();
}

// A script may still hold the last in-between: it goes by the deletion
// queue.
void KPOutline::DropInBetween() {
  // Ownership leaves the smart pointer first, so that its deleter cannot free an outline which the
  // script context is about to delete.
  Outline* old = inBetween_.release();
  if (!old) return;
  old->MarkDestroy();
  old->RemoveForDelete();
  if (g_scriptContext)
    g_scriptContext->DeleteObject(old);
  else
    TreeNode::Free(old);
}

Outline* KPOutline::OutlineAtStep(KPSection* section) {
  // The old outline goes even when no new one can be made, so inBetween_ is null after a failed
  // pick.
  DropInBetween();
  const std::vector<Outline*> keys = OutlineChildren(this);
  KeyPick pick;
  if (keys.empty() || !PickKey(section, int(keys.size()), pick)) return nullptr;
  Outline* to = pick.to < 0 ? nullptr : keys[size_t(pick.to)];
  inBetween_.reset(MakeInBetween(*keys[size_t(pick.from)], to, pick.fraction, nullptr));
  return inBetween_.get();
}

NamedObject* KPOutline::MakeValueObject(KPSectionInterface* section) {
  OutlineAtStep(dynamic_cast<KPSection*>(section));
  // Releasing makes the caller the owner, and InBetween returns null until another step is
  // computed. Without keys the result is null.
  return inBetween_.release();
}

bool KPOutline::TakeOver(NamedObject* existing, NamedObject* made) {
  auto* outline = dynamic_cast<Outline*>(existing);
  auto* inBetween = dynamic_cast<Outline*>(made);
  return outline && inBetween && outline->TakeOverShape(*inBetween);
}
