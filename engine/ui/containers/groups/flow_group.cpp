#include "engine/ui/containers/groups/flow_group.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/app_context.h"
#include "engine/core/random.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/outline.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/types/type_tag.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/groups/animate_group.h"
#include "engine/ui/containers/groups/scrolling_window.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr uint32_t kLayoutValid = 0x1;
// The class tag of a flowing group: an animated drawable with bit 22.
constexpr unsigned long kTagFlowGroup = kTagAnimated | 0x400000;
// The random factor of a frame: rand / 32670 of the frames.
constexpr float kRandFrameScale = 32670.0f;
// Bounds of the random size factor.
constexpr float kMinSizeFactor = 0.0001f;
constexpr float kMaxSizeFactor = 10.0f;
constexpr double kFlowHalfTurn = 3.141592653589793;
// The drawing-mode bits of the track's outline.
constexpr unsigned long kTrackOutlineFlags = 24;

struct EvolveStart {
  uint32_t style;
  double constant;
  double min;
  double max;
};

constexpr EvolveStart kPercentStart{kEvolvePercentage, 100, 0, 100};
constexpr EvolveStart kSizeStart{kEvolvePercentage, 100, 0, 200};
constexpr EvolveStart kFlatnessStart{kEvolveForceMax | kEvolveForceMin | kEvolvePercentage, 0, -100, 100};
constexpr EvolveStart kCentreStart{kEvolvePercentage, 50, -100, 100};
constexpr EvolveStart kAngleStart{0, 0, -kFlowHalfTurn, kFlowHalfTurn};
constexpr EvolveStart kAlphaStart{kEvolveForceMax | kEvolveForceMin | kEvolvePercentage, 100, 0, 100};

void SetEvolveStart(Evolvement& e, const EvolveStart& s) {
  e.style = s.style;
  if (!e.type) return;
  e.type->SetConstValue(&e, s.constant);
  e.type->SetMaxMinValue(&e, s.max, s.min);
}

bool IsAtEvolveStart(Evolvement& e, const EvolveStart& s) {
  if (e.curvePoints || e.style != s.style || !e.type) return false;
  // Compared in the record's own precision.
  auto same = [](double stored, double start) { return float(stored) == float(start); };
  return same(e.type->GetConstValue(&e), s.constant) && same(e.type->GetMaxValue(&e), s.max) &&
         same(e.type->GetMinValue(&e), s.min);
}

void RefuseFlowValue(NamedObject* object, const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("FlowGroup \"") + (object->Name() ? object->Name() : "") + "\": " + what +
                              " is not taken");
}

}  // namespace

FlowGroup::FlowGroup(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectGroup(classId, name, parent) {
  SetEvolveStart(size_evolve.base, kSizeStart);
  SetEvolveStart(flatness_evolve.base, kFlatnessStart);
  SetEvolveStart(xcenter_evolve.base, kCentreStart);
  SetEvolveStart(ycenter_evolve.base, kCentreStart);
  SetEvolveStart(angle_evolve.base, kAngleStart);
  SetEvolveStart(alpha_evolve.base, kAlphaStart);
  SetEvolveStart(red_evolve.base, kPercentStart);
  SetEvolveStart(blue_evolve.base, kPercentStart);
  SetEvolveStart(green_evolve.base, kPercentStart);
}

unsigned long FlowGroup::ObjTag() { return kTagFlowGroup; }

Outline* FlowGroup::Track() { return dynamic_cast<Outline*>(track); }

Outline* FlowGroup::GetOutline() { return Track(); }

std::vector<Evolvement*> FlowGroup::Evolves() {
  return {&size_evolve.base,  &flatness_evolve.base, &xcenter_evolve.base, &ycenter_evolve.base, &angle_evolve.base,
          &alpha_evolve.base, &red_evolve.base,      &blue_evolve.base,    &green_evolve.base};
}

void FlowGroup::Arm(unsigned code, int32_t delay) {
  if (g_appContext) g_appContext->AddTimerEvent(0, this, code, nullptr, uint32_t(std::max(delay, 0)));
}

void FlowGroup::StopTimer() {
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  running = 0;
}

void FlowGroup::Initialize() {
  const bool first = !(flags & kObjInitialized);
  // Values written in the object's text are checked as a script's are.
  if (number < 0 || number > kMaxFlowItems) {
    RefuseFlowValue(this, "the number " + std::to_string(number));
    number = 8;
  }
  if (steps < 1 || steps > kMaxFlowSteps) {
    RefuseFlowValue(this, std::to_string(steps) + " steps");
    steps = 100;
  }
  if (interval < 0) interval = 50;
  ObjectGroup::Initialize();
  if (first && (style & kFlowAutoStart) && start_time >= 0)
    Arm(kGroupTimerStart, start_time == 0 ? kAutoStartDelay : start_time);
}

void FlowGroup::Clearance() {
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  items.clear();
  for (Evolvement* e : Evolves()) e->ClearPoints();
  ObjectGroup::Clearance();
}

void FlowGroup::BeforeChildClearance() {
  if (track) {
    track->SubRefObject(this);
    track = nullptr;
  }
  ObjectGroup::BeforeChildClearance();
}

void* FlowGroup::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == track) {
    track = nullptr;
    layout_state &= ~kLayoutValid;
    return &track;
  }
  return ObjectGroup::RefObjectDeleted(gone);
}

void FlowGroup::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == track) {
    track = now;
    layout_state &= ~kLayoutValid;
  }
  ObjectGroup::RefObjectChanged(old, now);
}

bool FlowGroup::IsDefaultAttrValue(void* member, void*, unsigned char& answer) {
  const std::pair<Evolvement*, const EvolveStart*> starts[] = {
      {&size_evolve.base, &kSizeStart},       {&flatness_evolve.base, &kFlatnessStart},
      {&xcenter_evolve.base, &kCentreStart},  {&ycenter_evolve.base, &kCentreStart},
      {&angle_evolve.base, &kAngleStart},     {&alpha_evolve.base, &kAlphaStart},
      {&red_evolve.base, &kPercentStart},     {&blue_evolve.base, &kPercentStart},
      {&green_evolve.base, &kPercentStart}};
  for (const auto& [e, s] : starts)
    if (member == &e->style) {
      answer = IsAtEvolveStart(*e, *s) ? 1 : 0;
      return true;
    }
  return false;
}

bool FlowGroup::AllowAttrChange(void* member, TaggedValue& newValue) {
  // A refused value is replaced by the current one, so that the store
  // leaves the attribute as it was.
  const int32_t asked = newValue.value.i;
  if (member == &number && (asked < 0 || asked > kMaxFlowItems)) {
    RefuseFlowValue(this, "the number " + std::to_string(asked) + " (0 to " + std::to_string(kMaxFlowItems) + ")");
    newValue.value.i = number;
  }
  if (member == &steps && (asked < 1 || asked > kMaxFlowSteps)) {
    RefuseFlowValue(this, std::to_string(asked) + " steps (1 to " + std::to_string(kMaxFlowSteps) + ")");
    newValue.value.i = steps;
  }
  if (member == &interval) RefuseNegativeInterval(this, interval, newValue);
  for (float* value : {&start, &spacing})
    if (member == value && !std::isfinite(newValue.value.f)) {
      RefuseFlowValue(this, "a value that is not a number");
      newValue.value.f = *value;
    }
  return ObjectGroup::AllowAttrChange(member, newValue);
}

void FlowGroup::WhenAttributeChanged(void* member) {
  layout_state &= ~kLayoutValid;
  const void* drawn[] = {&number,          &size_shift,        &flatness_shift,    &xcenter_shift,
                         &ycenter_shift,   &angle_shift,       &alpha_shift,       &red_shift,
                         &blue_shift,      &green_shift,       &track_pos_shift,   &track_scale_shift,
                         &track_angle_shift, &track_shear_shift, &track_center_shift, &track_center};
  if (std::find(std::begin(drawn), std::end(drawn), member) != std::end(drawn)) items.clear();
  if (flags & kObjInitialized)
    for (Evolvement* e : Evolves())
      if (member == &e->style || member == &e->curvePoints) e->ClearPoints();
  ObjectGroup::WhenAttributeChanged(member);
}

// ---- Items --------------------------------------------------------------------------------------

int FlowGroup::ItemCount() {
  if (style & kFlowClone) return std::clamp(number, 0, kMaxFlowItems);
  return int(DrawingChildren().size());
}

NamedDrawingObject* FlowGroup::ItemChild(size_t i, const std::vector<NamedDrawingObject*>& children) {
  if (children.empty()) return nullptr;
  if (style & kFlowClone) return children.front();
  return i < children.size() ? children[i] : nullptr;
}

XY FlowGroup::GetTrackCenter() {
  if (track_center.x != kUnsetValue && track_center.y != kUnsetValue) return track_center;
  Outline* outline = Track();
  if (!outline) {
    track_center = zeroPoint;
    return track_center;
  }
  const XYWH box = outline->BoundRect();
  track_center = XY{box.x + box.w / 2, box.y + box.h / 2};
  return track_center;
}

void FlowGroup::GetCenterPosition(XYZ& centre) {
  const XY c = GetTrackCenter();
  centre = XYZ{c.x, c.y, 0};
}

void FlowGroup::MakeItems() {
  const std::vector<NamedDrawingObject*> children = DrawingChildren();
  const int count = ItemCount();
  items.assign(size_t(count), FlowItem{});
  // Taken once: the children have the items' sizes since the first layout.
  if (childSizes.size() != children.size()) {
    childSizes.clear();
    for (NamedDrawingObject* child : children) childSizes.push_back(child->RawSize());
  }
  const XY origin = DrawPositionBeforeTransform(nullptr);
  for (int i = 0; i < count; ++i) {
    FlowItem& item = items[size_t(i)];
    item.flags = FlowItem::kInUse;
    float flat = NormalDistribution(flatness_shift, 0);
    float s = NormalDistribution(size_shift, 1);
    if (s <= 0) s = kMinSizeFactor;
    if (s > kMaxSizeFactor) s = kMaxSizeFactor;
    item.sizeFactor = XY{s, s};
    flat = std::clamp(flat, -1.0f, 1.0f);
    if (flat > 0) item.sizeFactor.y *= 1 - flat;
    if (flat < 0) item.sizeFactor.x *= 1 + flat;
    item.centreShift.x = NormalDistribution(xcenter_shift, 0);
    item.centreShift.y = NormalDistribution(ycenter_shift, 0);
    item.angleShift = NormalDistribution(angle_shift, 0);
    item.alpha = NormalDistribution(alpha_shift, 1);
    item.red = NormalDistribution(red_shift, 1);
    item.green = NormalDistribution(green_shift, 1);
    item.blue = NormalDistribution(blue_shift, 1);
    item.trackShift.x = NormalDistribution(track_pos_shift.x, 0);
    item.trackShift.y = NormalDistribution(track_pos_shift.y, 0);
    XY scale{NormalDistribution(track_scale_shift.x, 1), 0};
    scale.y = NormalDistribution(track_scale_shift.y, 1);
    const float turn = NormalDistribution(track_angle_shift, 0);
    XY shear{NormalDistribution(track_shear_shift.x, 0), 0};
    shear.y = NormalDistribution(track_shear_shift.y, 0);
    XY centre{NormalDistribution(track_center_shift.x, 0), 0};
    centre.y = NormalDistribution(track_center_shift.y, 0);
    const XY middle = GetTrackCenter();
    centre = XY{centre.x + middle.x, centre.y + middle.y};
    if (!(scale == unitPoint && turn == 0 && shear == zeroPoint)) {
      transform_2d(origin, centre, turn, scale, shear, item.trackTransform);
      item.flags |= FlowItem::kOwnTransform;
    }
    NamedDrawingObject* child = ItemChild(size_t(i), children);
    const int frames = child ? std::max(child->FrameNumber(), 1) : 1;
    if (style & kFlowRandomFrame)
      item.frame = int(float(EngineRand()) / kRandFrameScale * float(frames - 1));
    else if (style & kFlowSameFrame)
      item.frame = 0;
    else
      item.frame = i % frames;
  }
}

float FlowGroup::Wrapped(float distance) {
  if ((style & kFlowLoop) && distance >= track_length) distance -= track_length;
  return distance;
}

float FlowGroup::Evolve(Evolvement& evolve, float distance) {
  return float(evolve.GetEvolveValue(Wrapped(distance), track_length));
}

XY FlowGroup::ItemSize(const FlowItem& item, float distance) {
  const float size = Evolve(size_evolve.base, distance) * 0.01f;
  const float flat = Evolve(flatness_evolve.base, distance) * 0.01f;
  XY wh{size * item.sizeFactor.x, size * item.sizeFactor.y};
  if (flat > 0) wh.y *= 1 - flat;
  if (flat < 0) wh.x *= 1 + flat;
  return wh;
}

void FlowGroup::ComputeDistances() {
  Outline* outline = Track();
  track_length = outline->CurveLength();
  step_fraction = 1.0f / float(std::max(steps, 1));
  if (items.empty()) MakeItems();
  if (items.empty()) return;
  const std::vector<NamedDrawingObject*> children = DrawingChildren();
  const WH group = SizeBeforeTransform();
  const bool clone = style & kFlowClone;
  const bool vertical = style & kFlowVertical;
  float gap = spacing;
  if (!clone && gap >= kGeoUnset) gap = frame_scalars::UnitDecoded(gap);
  float p = start * track_length;
  for (size_t i = 0; i < items.size(); ++i) {
    FlowItem& item = items[i];
    const size_t c = clone ? 0 : i;
    const WH child = c < childSizes.size() ? childSizes[c] : zeroSize;
    const XY wh = ItemSize(item, p);
    const float across = vertical ? group.h : group.w;
    float ratio = across > 0 ? (vertical ? wh.y : wh.x) / across : 0;
    if (!clone) ratio *= ratio;
    const float extent = ratio * (vertical ? child.h : child.w);
    item.distance = p + extent / 2;
    p += extent + gap * track_length;
  }
}

void FlowGroup::PlaceItems() {
  Outline* outline = Track();
  if (!outline) return;
  ComputeDistances();
  const size_t n = items.size();
  if (n == 0) return;
  // The runs asked from the track: with Loop the items past its end start
  // again at its beginning.
  size_t split = n;
  if (style & kFlowLoop)
    for (size_t i = 0; i < n; ++i)
      if (items[i].distance >= track_length) {
        split = i;
        break;
      }
  std::vector<float> lengths(n);
  for (size_t i = 0; i < n; ++i) lengths[i] = i < split ? items[i].distance : items[i].distance - track_length;
  std::vector<XYZ> points(n, XYZ{kUnsetValue, kUnsetValue, 0});
  std::vector<XYZ> directions(n, zeroPoint3);
  for (const auto& [from, to] : {std::pair<size_t, size_t>{0, split}, std::pair<size_t, size_t>{split, n}}) {
    if (from >= to) continue;
    const bool ascending = std::is_sorted(lengths.begin() + long(from), lengths.begin() + long(to));
    if (ascending) {
      outline->CalculatePointsAtLength(int(to - from), 0, lengths.data() + from, points.data() + from,
                                       directions.data() + from, false);
    } else {
      for (size_t i = from; i < to; ++i) outline->CalculatePointAtLength(lengths[i], points[i], directions[i]);
    }
    bool beyond = false;
    for (size_t i = from; i < to; ++i) {
      FlowItem& item = items[i];
      beyond = beyond || points[i].x == kUnsetValue;
      if (beyond) {
        item.position = i > 0 ? items[i - 1].position : zeroPoint;
        item.direction = i > 0 ? items[i - 1].direction : zeroPoint;
        continue;
      }
      item.position = XY{points[i].x + item.trackShift.x, points[i].y + item.trackShift.y};
      item.direction = XY{directions[i].x, directions[i].y};
      if (item.flags & FlowItem::kOwnTransform) {
        Transform(item.trackTransform, item.position);
        XY tip = item.direction;
        XY base = zeroPoint;
        Transform(item.trackTransform, tip);
        Transform(item.trackTransform, base);
        item.direction = XY{tip.x - base.x, tip.y - base.y};
      }
    }
  }
  layout_state |= kLayoutValid;
}

bool FlowGroup::Layout() {
  if (!(layout_state & kLayoutValid)) PlaceItems();
  return Track() && !items.empty() && (layout_state & kLayoutValid);
}

void FlowGroup::AdvanceFrame(FlowItem& item, NamedDrawingObject* child) {
  const int frames = std::max(child->FrameNumber(), 1);
  if (style & kFlowRandomFrame)
    item.frame = int(float(EngineRand()) / kRandFrameScale * float(frames - 1));
  else
    item.frame = item.frame + 1 >= frames ? 0 : item.frame + 1;
}

bool FlowGroup::ApplyItem(FlowItem& item, NamedDrawingObject* child, WH raw) {
  if (!child || item.position.x == kUnsetValue || item.position.y == kUnsetValue) return false;
  if (item.flags & FlowItem::kAdvanceFrame) {
    AdvanceFrame(item, child);
    item.flags &= ~FlowItem::kAdvanceFrame;
  }
  const float d = item.distance;
  child->SetCenterPosition(XYZ{Evolve(xcenter_evolve.base, d) * 0.01f + item.centreShift.x,
                               Evolve(ycenter_evolve.base, d) * 0.01f + item.centreShift.y, 0});
  const XY wh = ItemSize(item, d);
  child->SetGeometric(wh.x * raw.w, wh.y * raw.h);
  const WH group = SizeBeforeTransform();
  child->PositionConfigure(group.w * item.position.x - wh.x * raw.w / 2,
                           group.h * item.position.y - wh.y * raw.h / 2, 1);
  double turn = Evolve(angle_evolve.base, d) + item.angleShift;
  if (!(style & kFlowSimpleTranslate)) turn += AngleWithX(item.direction);
  child->SetAngle(turn);
  float rgba[4] = {Evolve(red_evolve.base, d) * 0.01f * item.red, Evolve(green_evolve.base, d) * 0.01f * item.green,
                   Evolve(blue_evolve.base, d) * 0.01f * item.blue, Evolve(alpha_evolve.base, d) * 0.01f * item.alpha};
  child->SetRGBAIntensity(rgba);
  child->InvalidateGeometry();
  return true;
}

template <typename Visit>
void FlowGroup::ForEachAppliedItem(Visit visit) {
  if (!Layout()) return;
  const std::vector<NamedDrawingObject*> children = DrawingChildren();
  if (children.empty()) return;
  const bool clone = style & kFlowClone;
  for (size_t i = 0; i < items.size(); ++i) {
    const size_t c = clone ? 0 : i;
    NamedDrawingObject* child = ItemChild(i, children);
    const WH raw = c < childSizes.size() ? childSizes[c] : (child ? child->RawSize() : zeroSize);
    if (!ApplyItem(items[i], child, raw)) return;
    child->SetFrame(items[i].frame, false);
    if (!visit(items[i], child)) return;
  }
}

void FlowGroup::DrawSelf(XY& position, WH&) {
  ForEachAppliedItem([&](FlowItem&, NamedDrawingObject* child) {
    XY at;
    WH size;
    child->BoundRectBeforeTransform(at, size);
    at = XY{at.x + position.x, at.y + position.y};
    child->Draw(at, size, nullptr);
    return true;
  });
}

void FlowGroup::SelfBoundRect(XYWH& rect) {
  rect = zeroRect;
  bool first = true;
  ForEachAppliedItem([&](FlowItem&, NamedDrawingObject* child) {
    XYWH part;
    child->SelfBoundRect(part);
    if (first) {
      rect = part;
    } else {
      const XYWH sofar = rect;
      UnionRect(rect, sofar, part);
    }
    first = false;
    return true;
  });
}

bool FlowGroup::GetThisClipRegion(bool margin, os::Region& out) {
  out.Clear();
  ForEachAppliedItem([&](FlowItem&, NamedDrawingObject* child) {
    os::Region part;
    if (child->GetThisClipRegion(margin, part)) out.Combine(out, part, os::RegionOp::Or);
    return true;
  });
  return !out.IsEmpty();
}

float FlowGroup::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                               unsigned char) {
  if (!Track()) return kHitMissDistance;
  code = 0;
  child = nullptr;
  XY point;
  if (!HitBox(x, y, &point, 1)) return kHitMissDistance;
  if (local) *local = point;
  bool hit = false;
  ForEachAppliedItem([&](FlowItem&, NamedDrawingObject* member) {
    XYWH box;
    member->SelfBoundRect(box);
    hit = point.x >= box.x && point.x <= box.x + box.w && point.y >= box.y && point.y <= box.y + box.h;
    return !hit;
  });
  if (!hit) return kHitMissDistance;
  code = kHitCodeHit;
  return 0.0f;
}

void FlowGroup::DrawOutline(unsigned long, unsigned long) {
  Outline* outline = Track();
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!outline || !device) return;
  XY at = DrawPositionBeforeTransform(nullptr);
  WH size = SizeBeforeTransform();
  Matrix3 m;
  const bool turned = GetTransformMatrix(m);
  if (turned) device->PushTransformMatrix(&m);
  outline->DrawSelf(at.x, at.y, nullptr, size, kTrackOutlineFlags, 0, 1.0f);
  if (turned) device->PopTransformMatrix();
}

bool FlowGroup::PositionConfigure(float dx, float dy, unsigned char flag) {
  const bool moved = NamedDrawingObject::PositionConfigure(dx, dy, flag);
  layout_state &= ~kLayoutValid;
  return moved;
}

bool FlowGroup::ConfigureChildren(void* unused) {
  const bool answer = NamedDrawingObject::ConfigureChildren(unused);
  for (NamedDrawingObject* child : DrawingChildren()) child->draw_style |= kDrawStyleHidden;
  flags |= kObjConfigured;
  return answer;
}

// ---- Animation ----------------------------------------------------------------------------------

void FlowGroup::MarkFrameAdvance(int step) {
  if (items.empty() || !(frame_cycle < 2 || step % frame_cycle == 0)) return;
  for (FlowItem& item : items) item.flags |= FlowItem::kAdvanceFrame;
}

void FlowGroup::RepaintAfterStep(const ClipRegion& region) {
  // The whole group, as a box: its place is its container's client area.
  const XY at = DrawPosition();
  const WH size = Size();
  XYWH whole{at.x, at.y, size.w, size.h};
  if (!(style & kFlowRepaintLocal)) {
    Erase(&whole, true, nullptr, nullptr);
    return;
  }
  // Only where the items are now and where they were before the step.
  os::Region area;
  GetThisClipRegion(true, area);
  if (region) area.Combine(area, *region, os::RegionOp::Or);
  if (!area.IsEmpty()) Erase(&whole, true, nullptr, &area);
}

void FlowGroup::AnimationStep(XYWH&, ClipRegion& region, int mode) {
  step_fraction = 1.0f / float(std::max(steps, 1));
  // The sum of the fractions drifts: an end missed by less than a
  // thousandth of a step counts as reached.
  const float snap = step_fraction * 0.001f;
  if (mode == kStepForward) {
    start += step_fraction;
    if (std::fabs(start - 1) < snap) start = 1;
    if (start <= 1)
      ++current_step;
    else
      start = (style & kFlowLoop) ? 0 : 1;
  } else if (mode == kStepBackward) {
    start -= step_fraction;
    if (std::fabs(start) < snap) start = 0;
    if (start >= 0)
      --current_step;
    else
      start = (style & kFlowLoop) ? 1 : 0;
  } else {
    current_step = std::clamp(mode, 0, steps);
    start = float(current_step) * step_fraction;
  }
  layout_state &= ~kLayoutValid;
  MarkFrameAdvance(current_step);
  RepaintAfterStep(region);
  state &= ~kDrawStateChanged;
}

int FlowGroup::ExecuteAnimation(unsigned short command, int value) {
  if (command != 7) return ExecuteAnimation(command);
  DoAnimationStep(current_step, value);
  return -1;
}

int FlowGroup::ExecuteAnimation(unsigned short command) {
  switch (command) {
    case 0:
    case 1:
      StopTimer();
      start = command == 0 ? 0.0f : 1.0f;
      current_step = command == 0 ? 0 : steps;
      layout_state &= ~kLayoutValid;
      break;
    case 2:
      if (!running) {
        running = 1;
        Arm(kGroupTimerStep, interval);
      }
      break;
    case 3:
      StopTimer();
      break;
    case 4:
    case 5:
      DoAnimationStep(current_step, kStepForward);
      break;
    case 6:
      DoAnimationStep(current_step, kStepBackward);
      break;
    default:
      break;
  }
  return -1;
}

void FlowGroup::WhenTimerEvent(unsigned int code, void* data) {
  if (flags & (kObjMarkedDestroy | kObjDeleteFlag)) return;
  if (code == kGroupTimerStep) {
    DoAnimationStep(current_step, kStepForward);
    if (running) Arm(kGroupTimerStep, interval);
  } else if (code == kGroupTimerStart) {
    if (flags & kObjLoadedDetached) {
      Arm(kGroupTimerStart, kPreloadRetryDelay);
      return;
    }
    running = 1;
    Arm(kGroupTimerStep, interval);
  } else {
    ObjectGroup::WhenTimerEvent(code, data);
  }
}

NamedObject* FlowGroup::IsAnimateObj(List<NamedObject*>& out) {
  if (NamedObject* found = ObjectGroup::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

void FlowGroup::SetAnimateStartFrame(int frame, float rate) { start_time = StartTimeOfFrame(frame, rate, interval); }

float FlowGroup::AnimateStartFrame(float rate) { return FrameOfStartTime(start_time, rate, interval); }
