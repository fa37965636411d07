/*
 * Runs a slider or scroll bar whose state is a value from 0 to 1 and a cover, the share of the
 * travel its thumb spans. Steps and pages go through SetThumb to SetValueAndCover, which corrects
 * the numbers and raises OnValueChange, and then send an event and action of their own. Setting
 * the scroll position, the coverage or the registry text writes the fields without OnValueChange.
 * Layout sizes the buttons, the buttons give the margins, and the margins give the travel length
 * from which unit steps and thumb lengths are derived. The thumb, buttons, path and effects are
 * referenced objects, let go before the children are cleared.
 */
#include "engine/ui/controls/scales/scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/core/memory.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/buttons/button_icon.h"

namespace {

using frame_scalars::Unit;
using frame_scalars::UnitDecoded;

unsigned long ScaleClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Scale") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

// Values that are not finite give 0, plus infinity included, because std::clamp would let NaN
// through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The button shapes of a scroll bar: left, right, up and down triangles.
constexpr unsigned short kShapeBackHorizontal = 25;
constexpr unsigned short kShapeForwardHorizontal = 26;
constexpr unsigned short kShapeBackVertical = 27;
constexpr unsigned short kShapeForwardVertical = 28;
// The interface style's colour of scroll-bar buttons.
constexpr int kStyleButtonColour = 10;

// A value snapped to the nearest multiple of the unit; exactly half a unit
// goes down.
float SnapToUnit(float v, float unit) {
  // Truncation finds the multiple below, as callers pass values that are not negative; the unit
  // must not be 0. With unit 0.25, 0.4 leaves 0.15 over 0.25, more than half a unit, and becomes
  // 0.5, while 0.375 leaves exactly half and becomes 0.25.
  const float k = std::trunc(v * (1.0f / unit));
  const float q = k * unit;
  return v - q > unit / 2 ? q + unit : q;
}

// Falls back to 1 for a missing or non-positive setting, so that callers can divide by the result.
float ScrollbarAspect(NamedObject* owner) {
  InterfaceStyle* look = g_appContext ? g_appContext->GetInterfaceStyle(owner) : nullptr;
  return look && look->sb_aspect > 0 ? look->sb_aspect : 1.0f;
}

// One number of a registry text, read whatever the locale; false when the
// text does not start with one.
bool ReadRegistryNumber(const char*& text, const char* end, float& out) {
  while (text < end && *text == ' ') ++text;
  // from_chars does not skip leading spaces, hence the loop before it. It does read texts such as
  // "inf" and "nan", so the result is also tested for being finite. On failure the output keeps
  // its old value.
  double v = 0;
  const auto [next, error] = std::from_chars(text, end, v);
  if (error != std::errc() || !std::isfinite(v)) return false;
  text = next;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

// Returns a reference to the pointer, so that other code can install a maker through it; it is
// null until then.
ScaleMenuMaker*& ScaleMenus() {
  static ScaleMenuMaker* maker = nullptr;
  return maker;
}

Scale::Scale(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

Scale::Scale(const char* name, NamedObject* parent) : Scale(ScaleClassId(), name, parent) {}

void Scale::LogScaleFault(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogFault(std::string("Scale \"") + (Name() ? Name() : "") + "\": " + what);
}

// ---- Set-up and references -------------------------------------------------------------------

void Scale::Initialize() {
  Frame::Initialize();
  // Just a thumb inside this scale is hidden and taken out of the client layout; a thumb that
  // lives elsewhere keeps its style.
  if (NamedDrawingObject* shown = DrawableOf(thumb); shown && IsAncestorOf(shown, nullptr))
    shown->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
  // A scroll bar without a direction becomes horizontal. This has to come before the buttons are
  // made, because their shapes depend on the direction.
  if (style & kScaleScrollbar) {
    style |= kScaleScrolling;
    if (!(layout & (kLayHorizontal | kLayVertical))) layout |= kLayHorizontal;
    MakeScrollbarButtons();
  }
  // Runs after MakeScrollbarButtons so that buttons made there are connected along with those set
  // beforehand. The page buttons below are connected too, but are not asked to report state
  // changes.
  for (NamedObject* button : {back, forward}) {
    if (auto* b = dynamic_cast<DrawingButton*>(button)) b->style |= kButtonNotifyStateChange;
    if (button) button->AddConnect(this, 1);
  }
  for (NamedObject* button : {page_back, page_forward})
    if (button) button->AddConnect(this, 1);
  if (NamedDrawingObject* area = DrawableOf(scroll_area))
    area->draw_style |= kDrawStylePickDisable | kDrawStyleNonClient;
  // The bounds of the path fill in just those sides that were not given explicitly.
  if (Outline* path = ThumbPath()) {
    const XYWH box = path->BoundRect();
    if (!frame_scalars::IsExplicitSize(stored_size.w)) stored_size.w = box.w;
    if (!frame_scalars::IsExplicitSize(stored_size.h)) stored_size.h = box.h;
  }
}

// Makes just the buttons that are missing. Their names matter: the margins and the layout find the
// buttons by the names "back" and "forward", not through the members.
void Scale::MakeScrollbarButtons() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("ButtonIcon") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return;
  const bool vertical = IsVertical();
  for (NamedObject** member : {&back, &forward}) {
    if (*member) continue;
    const bool isBack = member == &back;
    auto* button = dynamic_cast<ButtonIcon*>(type->NewObject(isBack ? "back" : "forward", this));
    if (!button) continue;
    // This flag also tells PlaceScrollbarButtons that it may resize the button to fit the bar.
    button->flags |= kObjInternal;
    button->AddRefObject(this);
    if ((style & kScaleDefaultColor) && g_appContext)
      button->bkg_color = g_appContext->GetStyleColor(kStyleButtonColour, this);
    button->shape = isBack ? (vertical ? kShapeBackVertical : kShapeBackHorizontal)
                           : (vertical ? kShapeForwardVertical : kShapeForwardHorizontal);
    button->Initialize();
    *member = button;
  }
}

// The old button is disconnected while the member still points to it; WhenAttributeChanged
// connects the new one.
bool Scale::AllowAttrChange(void* member, TaggedValue& newValue) {
  for (NamedObject** button : {&back, &forward, &page_back, &page_forward})
    if (member == button && *button) (*button)->Disconnect(this);
  return Frame::AllowAttrChange(member, newValue);
}

void Scale::WhenAttributeChanged(void* member) {
  if (member == &scale_value || member == &cover) {
    // The field already holds the new number and is corrected in place. Where value and cover
    // exceed 1 together the value gives way: value 0.9 with cover 0.3 becomes 0.7, and a cover
    // above 1 forces the value to 0.
    scale_value = Clamp01(scale_value);
    cover = std::isfinite(cover) ? std::max(0.0f, cover) : 0.0f;
    if (scale_value + cover > 1) scale_value = std::max(0.0f, 1 - cover);
  } else if (member == &unit_cover) {
    // Zero means that UnitCover derives the step from the travel length.
    if (!std::isfinite(unit_cover) || unit_cover < 0) {
      LogScaleFault("a negative or unreadable unit step is taken as derived from the length");
      unit_cover = 0;
    }
    unit_cover = std::min(unit_cover, 1.0f);
  } else if (member == &thumb || member == &scroll_area) {
    NamedObject* object = member == &thumb ? thumb : scroll_area;
    if (NamedDrawingObject* shown = DrawableOf(object); shown && IsAncestorOf(shown, nullptr))
      shown->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
  } else if (member == &back || member == &forward) {
    NamedObject* button = member == &back ? back : forward;
    if (auto* b = dynamic_cast<DrawingButton*>(button)) b->style |= kButtonNotifyStateChange;
    if (button) button->AddConnect(this, 1);
  } else if ((member == &page_back && page_back) || (member == &page_forward && page_forward)) {
    (member == &page_back ? page_back : page_forward)->AddConnect(this, 1);
  }
  Frame::WhenAttributeChanged(member);
}

void Scale::BeforeChildClearance() {
  for (NamedObject* referred : {thumb, back, forward, page_back, page_forward, scroll_area, thumb_path})
    if (referred) referred->SubRefObject(this);
  // Animation and sound run on the parent, so they are stopped there, and before their references
  // are released below.
  if (NamedDrawingObject* shown = DrawableOf(parent ? parent : nullptr)) {
    if (scroll_animation) shown->RunEffectAnimation(scroll_animation, kAnimationStop);
    if (scroll_sound) shown->PlayEffectSound(scroll_sound, false);
  }
  for (NamedObject* referred : {scroll_animation, scroll_sound})
    if (referred) referred->SubRefObject(this);
  // The timer holds a plain pointer to this scale, so it has to be stopped before the scale goes
  // away.
  if (sliding_state & kSlideRepeat) StopRepeat();
  Frame::BeforeChildClearance();
}

// One call clears one member, the first in this order that matches, and returns its address. A new
// reference member belongs in this list, in RefObjectChanged and in BeforeChildClearance.
void* Scale::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** member : {&thumb_path, &thumb, &back, &forward, &page_back, &page_forward, &scroll_area,
                               &scroll_animation, &scroll_sound}) {
    if (gone && *member == gone) {
      *member = nullptr;
      return member;
    }
  }
  return Frame::RefObjectDeleted(gone);
}

void Scale::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** member : {&thumb_path, &thumb, &back, &forward, &page_back, &page_forward, &scroll_area,
                               &scroll_animation, &scroll_sound})
    if (old && *member == old) *member = now;
  Frame::RefObjectChanged(old, now);
}

// ---- Value arithmetic -----------------------------------------------------------------------

bool Scale::SetValueAndCover(float v, float c) {
  // On a closed path both ends meet, so a value outside the range goes to the end nearer the
  // present value instead of jumping across the seam. At 0.9, a request for -0.1 gives 1, where
  // plain clamping would give 0.
  Outline* path = ThumbPath();
  if (path && (path->style & kOutlineClosePath) && (!std::isfinite(v) || v < 0 || v > 1))
    v = scale_value > 0.5f ? 1.0f : 0.0f;
  else
    v = Clamp01(v);
  c = Clamp01(c);
  // The value is the middle of a range thumb, so half the cover must fit on either side. Value
  // 0.95 with cover 0.2 becomes 0.9; a cover of 1 leaves just 0.5.
  if (style & kScaleRangeThumb) {
    const float h = c / 2;
    if (v + h > 1) v = 1 - h;
    if (v - h < 0) v = h;
  }
  // Needs a unit that was set or already derived. The cover is snapped just when it changes, so
  // moving the thumb does not alter its length.
  if ((style & kScaleTicking) && unit_cover > 0) {
    v = SnapToUnit(v, unit_cover);
    if (c != cover) c = SnapToUnit(c, unit_cover);
  }
  // Compared after clamping and snapping, so a request that ends on the present state raises no
  // event. The fields are stored before the event, so that the handler reads the new values.
  if (v == scale_value && c == cover) return false;
  scale_value = v;
  cover = c;
  CallEvent("OnValueChange");
  return true;
}

// The result tells whether the value really moved: a request past an end that is already reached
// returns false and does not redraw.
bool Scale::SetThumb(float value, bool redraw) {
  if (value == scale_value) return false;
  const bool changed = SetValueAndCover(value, cover);
  if (changed && redraw) UpdateSelf(0);
  return changed;
}

// Changes the cover alone: the value is not moved to make room for it. The return value is the
// cover after clamping.
float Scale::SetThumbCoverage(float coverage, bool redraw) {
  coverage = Clamp01(coverage);
  if (coverage != cover) {
    cover = coverage;
    if (redraw) UpdateSelf(0);
  }
  return cover;
}

float Scale::SetScrollPos(float position, bool redraw) {
  position = Clamp01(position);
  if (position != scale_value) {
    scale_value = position;
    if (redraw) UpdateSelf(0);
  }
  return scale_value;
}

void Scale::SetUnitCover(float unit) { unit_cover = std::isfinite(unit) ? std::clamp(unit, 0.0f, 1.0f) : 0.0f; }

// A step that is set wins; otherwise one step is one pixel of the travel, so 200 pixels give 1 /
// 200 = 0.005. The derived step is stored: later calls return it without measuring, and a ticking
// scale snaps to it from then on.
float Scale::UnitCover() {
  if (unit_cover > 0) return unit_cover;
  const float pixels = std::floor(ScaleLength() / Unit());
  // The negated test also catches NaN. The fault is logged once per scale, however often a step is
  // asked for.
  if (!(pixels >= 1)) {
    // A travel without length has no pixel to step by: one step is the
    // whole travel, and nothing is stored so a later length is used.
    if (!loggedUnitFault_) LogScaleFault("the travel has no length; a unit step covers it whole");
    loggedUnitFault_ = true;
    return 1;
  }
  unit_cover = 1 / pixels;
  return unit_cover;
}

// Moves towards 0 by one cover, so value 0.5 with cover 0.2 becomes 0.3. A growing thumb moves by
// a unit step instead, since its length follows the value and not the cover. The event and the
// action are sent even when the value could not move.
void Scale::PageUpThumb() {
  SetThumb(scale_value - ((style & kScaleGrowingThumb) ? UnitCover() : cover), true);
  CallEvent("OnPageBack");
  SendAction(kScalePageBack);
}

void Scale::PageDownThumb() {
  SetThumb(scale_value + ((style & kScaleGrowingThumb) ? UnitCover() : cover), true);
  CallEvent("OnPageForward");
  SendAction(kScalePageForward);
}

// Like a page but by one unit step; here too the event and the action follow whether or not the
// value changed.
void Scale::UnitUpThumb() {
  SetThumb(scale_value - UnitCover(), true);
  CallEvent("OnUnitBack");
  SendAction(kScaleUnitBack);
}

void Scale::UnitDownThumb() {
  SetThumb(scale_value + UnitCover(), true);
  CallEvent("OnUnitForward");
  SendAction(kScaleUnitForward);
}

// A connection that takes the action keeps it from the parent.
void Scale::SendAction(unsigned short code) {
  if (NotifyConnection(this, code, nullptr)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, nullptr);
}

void Scale::CallEvent(const char* name) {
  TaggedValue result;
  CallScriptHandler(name, nullptr, result);
}

// ---- Registry text and value ------------------------------------------------------------------

char* Scale::GetRegiterString() {
  // Room for two floats in their shortest form, the comma and the closing zero; the second number
  // is written up to end - 1 to leave space for that zero. Value 0.25 with cover 0.1 gives
  // "0.25,0.1", whatever the locale.
  char text[64];
  char* at = text;
  char* end = text + sizeof text;
  at = std::to_chars(at, end, scale_value).ptr;
  *at++ = ',';
  at = std::to_chars(at, end - 1, cover).ptr;
  *at = 0;
  return NewString(text);
}

// Null resets the value and keeps the cover. A part that cannot be read leaves its field alone, so
// "0.3" sets just the value and ",0.5" just the cover. No event is raised.
void Scale::SetRegiterString(const char* text, unsigned char redraw) {
  if (!text) {
    scale_value = 0;
  } else {
    const char* at = text;
    const char* end = text + std::strlen(text);
    float v = 0;
    if (ReadRegistryNumber(at, end, v)) scale_value = Clamp01(v);
    float c = 0;
    while (at < end && *at == ' ') ++at;
    // The position moves past the comma just when there is one, as the conditions are tested from
    // left to right.
    if (at < end && *at == ',' && ReadRegistryNumber(++at, end, c)) cover = Clamp01(c);
  }
  if (redraw) UpdateSelf(0);
}

char* Scale::GetObjectValue(int& length, unsigned char& flag) {
  // Adding 0.5 before the cast rounds to the nearest percent: 0.374 gives 37 and 0.375 gives 38.
  const int percent = std::clamp(static_cast<int>(scale_value * 100 + 0.5f), 0, 100);
  char* text = NewString(std::to_string(percent).c_str());
  length = static_cast<int>(std::strlen(text));
  flag = 1;
  return text;
}

// ---- Lengths --------------------------------------------------------------------------------

Outline* Scale::ThumbPath() { return dynamic_cast<Outline*>(thumb_path); }

// The breadth across the travel. A positive face width wins over measuring. Along a path there is
// no client side to use, so the mean of the thumb's sides stands in, 16 for a thumb of 20 by 12,
// or 16 units without a thumb.
float Scale::ScaleWidth() {
  if (face_width > 0) return UnitDecoded(face_width);
  Frame* area = FrameOf(scroll_area);
  if (IsVertical()) return area ? area->ClientSize().w : ClientSize().w;
  if (ThumbPath()) {
    NamedDrawingObject* shown = DrawableOf(thumb);
    if (!shown) return 16 * Unit();
    const WH s = shown->SizeBeforeTransform();
    return (s.w + s.h) / 2;
  }
  return area ? area->ClientSize().h : ClientSize().h;
}

// A path counts with its full length. A straight travel loses the button margins and one unit at
// each end: 200 units with two margins of 16 leave 166. It does not go below 0, however small the
// client is.
float Scale::ScaleLength() {
  if (Outline* path = ThumbPath()) return path->CurveLength();
  Frame* area = FrameOf(scroll_area);
  const WH client = area ? area->ClientSize() : ClientSize();
  const float extent = IsVertical() ? client.h : client.w;
  return std::max(0.0f, extent - (StartMargin() + EndMargin() + 2 * Unit()));
}

// The order of the tests decides when several styles are set: the first match wins. A range thumb
// has exactly the length of its cover, while a variant thumb has a minimum length.
float Scale::ThumbLength() {
  if (style & kScaleVariantThumb) return ThumbCoverageLength();
  if (style & kScaleGrowingThumb) return ScaleLength() * scale_value;
  if (style & kScaleRangeThumb) return ScaleLength() * cover;
  if (style & kScaleNoThumbLength) return 0;
  if (NamedDrawingObject* shown = DrawableOf(thumb)) {
    if (style & kScaleHandleThumb) return 0;
    const WH s = shown->Size();
    return IsVertical() ? s.h : s.w;
  }
  // Without a thumb object the thumb is as long as the scale is broad, less one unit on either
  // side.
  if (!(style & kScaleHandleThumb)) return ScaleWidth() - 2 * Unit();
  return 0;
}

float Scale::ThumbCoverageLength() {
  const float t = ScaleLength() * cover;
  // No cover means no thumb, so the minimum must not apply to it. Otherwise the thumb is at least
  // as long as the scale is broad and at least 16 units: a cover of 0.05 on 200 units gives 10,
  // raised to 16 on a scale 12 units broad.
  if (!(t > 0)) return t;
  return std::max({t, ScaleWidth(), 16 * Unit()});
}

NamedDrawingObject* Scale::NamedButton(const char* name) {
  for (TreeNode* n = firstChild; n; n = n->Next()) {
    NamedDrawingObject* child = DrawableOf(n);
    if (child && child->Name() && std::strcmp(child->Name(), name) == 0) return child;
    // The child list may be a ring, so the walk also ends when the next node is the first one.
    if (n->Next() == firstChild) break;
  }
  return nullptr;
}

float Scale::ButtonLength(NamedDrawingObject* button) {
  if (!button) return 0;
  const WH s = button->SizeBeforeTransform();
  return (IsVertical() ? s.h : s.w) / ScrollbarAspect(this);
}

// Normally the back button stands at the start and the forward button at the end. With both at the
// start, two buttons of length 16 make this margin 32 and EndMargin 0.
float Scale::StartMargin() {
  if (!(style & kScaleScrollbar) || !(layout & (kLayHorizontal | kLayVertical))) return 0;
  float m = (style & kScaleButtonAtEnd) ? 0 : ButtonLength(NamedButton("back"));
  if (style & kScaleButtonAtStart) m += ButtonLength(NamedButton("forward"));
  return m;
}

// The counterpart of StartMargin: a button left out there is counted here, so together they cover
// both buttons in every arrangement. Change the two together, or the travel length goes wrong.
float Scale::EndMargin() {
  if (!(style & kScaleScrollbar) || !(layout & (kLayHorizontal | kLayVertical))) return 0;
  float m = (style & kScaleButtonAtStart) ? 0 : ButtonLength(NamedButton("forward"));
  if (style & kScaleButtonAtEnd) m += ButtonLength(NamedButton("back"));
  return m;
}

// The position and margin of the scrolling area count just for a straight travel; with a path they
// are left out.
float Scale::ScrollXShift() {
  float shift = LeftFrameMargin();
  if (Frame* area = FrameOf(scroll_area); area && !ThumbPath())
    shift += area->PositionBeforeTransform().x + area->LeftFrameMargin();
  return shift;
}

float Scale::ScrollYShift() {
  float shift = TopFrameMargin();
  if (Frame* area = FrameOf(scroll_area); area && !ThumbPath())
    shift += area->PositionBeforeTransform().y + area->TopFrameMargin();
  return shift;
}

void Scale::ScrollingArea(XY& origin, WH& size) {
  origin = ClientStartXY();
  Frame* area = FrameOf(scroll_area);
  if (!area) {
    size = ClientSize();
    return;
  }
  const XY at = area->PositionBeforeTransform();
  const XY inner = area->ClientStartXY();
  // The area's position is relative to this scale's client area, so the client start, the position
  // and the area's own client start add up.
  origin = XY{origin.x + at.x + inner.x, origin.y + at.y + inner.y};
  size = area->ClientSize();
}

void Scale::ScaleCenter(XY& point) {
  // Each axis falls back on its own, so a centre may have one coordinate set and the other at the
  // middle.
  point.x = thumb_center.x >= kGeoUnset ? 0.5f : thumb_center.x;
  point.y = thumb_center.y >= kGeoUnset ? 0.5f : thumb_center.y;
}

void Scale::ScaleMarkPosition(float position, XY& point) {
  XY origin;
  WH size;
  ScrollingArea(origin, size);
  if (Outline* path = ThumbPath()) {
    XYZ p{};
    XYZ direction{};
    path->CalculatePointAtLength(position, p, direction);
    // The position is a length along the path, and the point found there is taken as a fraction of
    // the scrolling area: (0.5, 0.25) in an area of 200 by 40 lies 100 across and 10 down from its
    // origin.
    point = XY{origin.x + size.w * p.x, origin.y + size.h * p.y};
    return;
  }
  point = IsVertical() ? XY{size.w / 2, position} : XY{position, size.h / 2};
}

// ---- Layout -----------------------------------------------------------------------------------

bool Scale::ConfigureChildren(void* arg) {
  const unsigned long kept = layout;
  // The base class lays out the children without seeing a direction. The bits must be back before
  // the code below, which asks for the direction again.
  layout &= ~(kLayHorizontal | kLayVertical);
  const bool result = Frame::ConfigureChildren(arg);
  layout = kept;
  if (NamedDrawingObject* shown = DrawableOf(thumb)) shown->ConfigureChildren(nullptr);
  const WH client = ClientSize();
  const bool oriented = layout & (kLayHorizontal | kLayVertical);
  // With a direction the face width is measured again at each layout; without one a positive width
  // is kept. The buttons are sized from it, so it must be settled first.
  if (face_width <= 0 || oriented) face_width = IsVertical() ? client.w : client.h;
  if ((style & kScaleScrollbar) && oriented) PlaceScrollbarButtons(client);
  return result;
}

void Scale::PlaceScrollbarButtons(const WH& client) {
  const float lm = LeftFrameMargin();
  const float tm = TopFrameMargin();
  const float u = Unit();
  const bool vertical = IsVertical();
  // A button the scale made is sized to the bar; another keeps its size.
  auto length = [&](NamedDrawingObject* button) {
    if (!button) return 0.0f;
    if (button->flags & kObjInternal) {
      const float along = face_width * ScrollbarAspect(this);
      if (vertical)
        button->SetGeometric(face_width, along);
      else
        button->SetGeometric(along, face_width);
      return along;
    }
    const WH s = button->SizeBeforeTransform();
    return vertical ? s.h : s.w;
  };
  NamedDrawingObject* backButton = NamedButton("back");
  NamedDrawingObject* forwardButton = NamedButton("forward");
  // Measuring also resizes the buttons the scale made, so it has to happen before the positions
  // are worked out.
  const float mb = length(backButton);
  const float mf = length(forwardButton);
  if (backButton) {
    XY at = vertical ? XY{lm, 0} : XY{0, tm};
    // Both buttons at the end: back stands two button lengths before the edge and forward one. In
    // a client 200 long with buttons of 16 and no margins that is 168 and 184.
    if (style & kScaleButtonAtEnd) {
      if (forwardButton)
        at = vertical ? XY{lm - u, client.h - 2 * mb} : XY{client.w - 2 * mb, tm - u};
      else
        at = vertical ? XY{lm, client.h - mb} : XY{client.w - mb, tm};
    }
    backButton->PositionConfigure(at.x, at.y, 1);
  }
  if (forwardButton) {
    XY at = vertical ? XY{lm, client.h - mf + tm} : XY{client.w - mf + lm, tm};
    // Both buttons at the start: forward follows back, one button length in. Alone, it takes the
    // start itself.
    if (style & kScaleButtonAtStart) {
      if (backButton)
        at = vertical ? XY{lm, tm + mf} : XY{lm + mf, tm};
      else
        at = XY{lm, tm};
    }
    forwardButton->PositionConfigure(at.x, at.y, 1);
  }
  if (Frame* area = FrameOf(scroll_area)) {
    // The area starts after the buttons that stand before it, counted in face widths: two, none or
    // one.
    const float along = (style & kScaleButtonAtStart) ? 2 * face_width : (style & kScaleButtonAtEnd) ? 0 : face_width;
    area->PositionConfigure(vertical ? lm : lm + along, vertical ? tm + along : tm, 1);
    WH s = area->SizeBeforeTransform();
    // Just sides that float or take the full size are fitted; a fixed side keeps its length.
    if (area->layout & (kLayFloatingW | kLayUseMaxW)) s.w = std::max(0.0f, client.w - 2 * face_width);
    if (area->layout & (kLayFloatingH | kLayUseMaxH)) s.h = std::max(0.0f, client.h - 2 * face_width);
    area->SetGeometric(s.w, s.h);
  }
}

// Buttons and margins depend on the size, so the children are laid out again. That layout sets the
// geometry of the children and not of the scale, so it does not come back here.
void Scale::SetGeometric(float w, float h) {
  Frame::SetGeometric(w, h);
  ConfigureChildren(nullptr);
}

// ---- The repeat timer -------------------------------------------------------------------------

namespace {
// The argument is the scale that ArmRepeat passed, so it has to be alive when the timer expires.
void ScaleRepeatExpired(void* argument) { static_cast<Scale*>(argument)->SlidingContinue(); }
}  // namespace

// The slot and the scale together identify the timer, and StopRepeat names the same pair. The
// kSlideRepeat bit is not set here; the caller must see to it, since BeforeChildClearance stops
// the timer just when the bit is set.
void Scale::ArmRepeat(uint32_t delay) { SetGlobalTimeOut(delay, ScaleRepeatExpired, kRepeatSlot, this); }

void Scale::StopRepeat() {
  sliding_state &= ~kSlideRepeat;
  KillGlobalTimeOutOf(kRepeatSlot, this);
}
