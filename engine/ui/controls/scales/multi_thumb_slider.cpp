/*
 * Keeps thumbs on a path, together with a sorted list that gives each thumb its position as a
 * fraction of the path. A press or a drop is turned into client coordinates and projected onto the
 * path; a press then adds a thumb, while a drop moves one or, off the path, deletes it.
 * InsertEntry, UpdateEntry and RemoveEntry keep the list in order through these changes.
 * Afterwards the slider redraws and raises OnValueChanged, and it also tells the parent of thumbs
 * added or removed. The path is held by reference and looked up at each use, so the methods have
 * to cope with its absence.
 */
#include "engine/ui/controls/scales/multi_thumb_slider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/geometry/distribution.h"
#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"
#include "engine/app/app_context.h"

namespace {

// Selection lives in the thumb's own state bits, not in the list entry, so it survives an entry
// being removed and inserted again.
constexpr unsigned long kThumbSelected = kDrawStateFocus;
// A thumb with this bit of its draw style drags as its parent says.
constexpr unsigned long kThumbOwnDragStyle = 0x2000;
constexpr unsigned long kThumbDragStyle = 2;
constexpr float kUnsetSide = 100000.0f;

// Gives 0 when there is no script context or the class is not known, so a slider can still be
// constructed then.
unsigned long SliderClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("MultiThumbSlider") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

// Sides the slider replaces by one inch: unset, not positive, relative to
// the encloser's default or a non-positive scaled length.
bool NeedsInch(float side) {
  // Written as !(side > 0) so that NaN, which fails every comparison, counts as missing too. For
  // example 115000 is replaced, while 105000 is kept.
  return side == kUnsetSide || !(side > 0) || (side >= 200000.0f && side < 600000.0f) ||
         (side > 110000.0f && side <= 120000.0f);
}

}  // namespace

MultiThumbSlider::MultiThumbSlider(unsigned long classId, const char* name, NamedObject* parent)
    : Sizable(classId, name, parent) {}

MultiThumbSlider::MultiThumbSlider(const char* name, NamedObject* parent)
    : MultiThumbSlider(SliderClassId(), name, parent) {}

// The member can hold any named object; one that is not an outline gives null here and is treated
// like no path.
Outline* MultiThumbSlider::Path() { return dynamic_cast<Outline*>(thumb_path); }

void MultiThumbSlider::Initialize() {
  // The sides are settled before the base class initializes. The default path comes last because
  // it reads the client size to choose its direction.
  if (NeedsInch(width)) width = 1.0f;
  if (NeedsInch(height)) height = 1.0f;
  Sizable::Initialize();
  if (!thumb_path) MakeDefaultPath();
}

// Makes a straight line through the middle of the client area along its longer side. A client 1
// wide and 4 high gets a line from (0.5, 0) to (0.5, 1); a square one gets a horizontal line, as
// the test is strict.
void MultiThumbSlider::MakeDefaultPath() {
  // Made as the class itself: the script class "Line" belongs to a module
  // above this one.
  auto* line = new OutlineCurveLine(nullptr, this);
  line->flags |= kObjInternal;
  const WH client = ClientSize();
  const bool vertical = client.h > client.w;
  const XYZ ends[2] = {vertical ? XYZ{0.5f, 0, 0} : XYZ{0, 0.5f, 0}, vertical ? XYZ{0.5f, 1, 0} : XYZ{1, 0.5f, 0}};
  line->SetControlPoints(ends);
  line->Initialize();
  // The end points are fractions of the client size, so this bit has to go with them. Without it
  // the line would be read as one unit long in client coordinates.
  draw_style |= kThumbPathRelative;
  thumb_path = line;
  // Balanced by the SubRefObject in BeforeChildClearance.
  line->AddRefObject(this);
}

// The entries hold plain pointers to the thumbs, so they go before the base class clears the
// children. A WhenChildRemoved call after that finds no entry and so sends no action and raises no
// event.
void MultiThumbSlider::BeforeChildClearance() {
  if (thumb_path) thumb_path->SubRefObject(this);
  entries_.clear();
  Sizable::BeforeChildClearance();
}

// Clears the pointer to a path that is going away and returns the address of the cleared member;
// other objects are left to the base class.
void* MultiThumbSlider::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == thumb_path) {
    thumb_path = nullptr;
    return &thumb_path;
  }
  return Sizable::RefObjectDeleted(gone);
}

void MultiThumbSlider::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && thumb_path == old) thumb_path = now;
  Sizable::RefObjectChanged(old, now);
}

// Accepts just the object being dragged, and just if it is already a child of this slider, so a
// thumb of another slider is refused.
bool MultiThumbSlider::AcceptAtNormal(NamedObject* object) {
  return g_platformContext && object && g_platformContext->draggedObject == object && object->parent == this;
}

// ---- Entries ----------------------------------------------------------------------------------

void MultiThumbSlider::InsertEntry(NamedDrawingObject* thumb, float position) {
  // Stops at the first entry that is not smaller, which keeps the list ascending. Inserting 0.5
  // into 0.2, 0.5, 0.5 puts it at index 1, before its equals.
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const ThumbEntry& e) { return e.position >= position; });
  entries_.insert(at, ThumbEntry{thumb, position});
}

void MultiThumbSlider::UpdateEntry(NamedDrawingObject* thumb, float position) {
  // With a single entry the order cannot change, so it is updated in place.
  if (entries_.size() == 1 && entries_.front().thumb == thumb) {
    entries_.front().position = position;
    return;
  }
  // Taking the entry out and inserting it again restores the order. A thumb that had no entry
  // gains one here. Indexes into the list and references to its entries do not hold across this
  // call.
  RemoveEntry(thumb);
  InsertEntry(thumb, position);
}

void MultiThumbSlider::RemoveEntry(NamedDrawingObject* thumb) {
  std::erase_if(entries_, [&](const ThumbEntry& e) { return e.thumb == thumb; });
}

NamedDrawingObject* MultiThumbSlider::FirstSelectedThumb(int& index) {
  for (index = 0; index < int(entries_.size()); ++index)
    if (entries_[index].thumb->state & kThumbSelected) return entries_[index].thumb;
  index = -1;
  return nullptr;
}

// An index out of range returns null and leaves the present selection alone.
NamedDrawingObject* MultiThumbSlider::SelectThumb(int index, bool redraw) {
  if (index < 0 || index >= int(entries_.size())) return nullptr;
  NamedDrawingObject* chosen = entries_[index].thumb;
  for (const ThumbEntry& e : entries_) {
    const bool wanted = e.thumb == chosen;
    // Thumbs whose bit is already right are skipped, so selecting the same thumb twice causes no
    // second redraw.
    if (bool(e.thumb->state & kThumbSelected) == wanted) continue;
    e.thumb->state = wanted ? e.thumb->state | kThumbSelected : e.thumb->state & ~kThumbSelected;
    if (redraw) e.thumb->UpdateSelf(0);
  }
  return chosen;
}

// ---- Geometry ---------------------------------------------------------------------------------

float MultiThumbSlider::ThumbLength() { return Pixels(16); }

// For a relative path the half width becomes a fraction of the client width: a thumb 16 wide in a
// client 320 wide gives 8 / 320 = 0.025. A client without width gives 0 instead of a division by
// zero.
float MultiThumbSlider::HalfThumbLength(const WH& client, const WH& thumbSize) {
  const float half = thumbSize.w / 2;
  if (!IsRelative()) return half;
  return client.w > 0 ? half / client.w : 0;
}

bool MultiThumbSlider::ProjectOntoPath(XY point, float& length) {
  Outline* path = Path();
  if (!path) return false;
  float tolerance = ThumbLength();
  if (IsRelative()) {
    const WH client = ClientSize();
    if (!(client.w > 0) || !(client.h > 0)) return false;
    point = XY{point.x / client.w, point.y / client.h};
    // Dividing by the smaller side makes the reach at least the thumb length in both directions. A
    // tolerance of 16 in a client of 320 by 160 becomes 0.1, which is 32 across and 16 down.
    tolerance /= std::min(client.w, client.h);
  }
  XY foot;
  XY direction;
  return path->EdgeHitStatus(point.x, point.y, tolerance, length, foot, direction);
}

void MultiThumbSlider::PlaceThumb(NamedDrawingObject* thumb, float distance, float thumbWidth, float thumbHeight,
                                  const WH& client) {
  Outline* path = Path();
  if (!path || !thumb) return;
  XYZ point{};
  XYZ direction{};
  path->CalculatePointAtLength(distance, point, direction);
  XY at{point.x, point.y};
  if (IsRelative()) {
    at = XY{at.x * client.w, at.y * client.h};
    // The direction is stretched like the point, so that the angle is the one seen on screen.
    // Direction (1, 1) in a client of 200 by 100 becomes (200, 100), about 26.6 degrees and not
    // 45.
    direction = XYZ{direction.x * client.w, direction.y * client.h, direction.z};
  }
  thumb->PositionConfigure(at.x - thumbWidth / 2, at.y - thumbHeight / 2, 1);
  if (draw_style & kThumbsKeepAngle) return;
  const double angle = std::atan2(double(direction.y), double(direction.x)) * 180 / std::numbers::pi;
  thumb->SetRotation(XYZ{0.5f, 0.5f, 0}, angle);
}

// Returns null when the button class cannot be found or makes something else; AddThumbAt then adds
// no entry.
NamedDrawingObject* MultiThumbSlider::CreateThumb() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("ButtonIcon") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return nullptr;
  auto* thumb = dynamic_cast<ButtonIcon*>(type->NewObject(nullptr, this));
  if (!thumb) return nullptr;
  thumb->shape = kShapeRect;
  if (g_appContext) thumb->focus_icon = dynamic_cast<BitmapSpec*>(g_appContext->GetIcon(thumb, "DocHead1"));
  thumb->Initialize();
  thumb->UpdateSelf(0);
  return thumb;
}

std::optional<ThumbEntry> MultiThumbSlider::AddThumbAt(const XY& point) {
  float d = 0;
  // Projecting before creating means that a click off the path leaves no stray child behind.
  if (!ProjectOntoPath(point, d)) return std::nullopt;
  NamedDrawingObject* thumb = CreateThumb();
  if (!thumb) return std::nullopt;
  const WH client = ClientSize();
  const WH size = thumb->SizeBeforeTransform();
  const float h = HalfThumbLength(client, size);
  // The centre of a new thumb stays half a thumb away from both ends, and the position is the
  // fraction of what remains. With length 1 and half 0.05, a click at 0.5 gives 0.45 / 0.9 = 0.5;
  // a click at 0.02 is clamped to position 0 and placed at 0.05.
  const float usable = Path()->CurveLength() - 2 * h;
  d = std::clamp(d - h, 0.0f, std::max(usable, 0.0f));
  const ThumbEntry entry{thumb, usable > 0 ? d / usable : 0};
  InsertEntry(entry.thumb, entry.position);
  PlaceThumb(thumb, h + d, size.w, size.h, client);
  return entry;
}

void MultiThumbSlider::MoveThumb(NamedDrawingObject* thumb, float x, float y) {
  if (!thumb || !Path()) return;
  if (g_platformContext) {
    x += g_platformContext->drag.hotOffset.x;
    y += g_platformContext->drag.hotOffset.y;
  }
  float distance = 0;
  if (!ProjectOntoPath(XY{x, y}, distance)) {
    // The entry is not dropped here: WhenChildRemoved does that and reports the removal. The thumb
    // must not be used after this.
    DeleteChild(thumb, 1, 0);
    return;
  }
  const float length = Path()->CurveLength();
  distance = std::clamp(distance, 0.0f, length);
  UpdateEntry(thumb, length > 0 ? distance / length : 0);
  const WH size = thumb->SizeBeforeTransform();
  PlaceThumb(thumb, distance, size.w, size.h, ClientSize());
}

bool MultiThumbSlider::SizeConfigure(float w, float h, unsigned char force) {
  // The old client size has to be read before the base class changes it.
  const WH before = ClientSize();
  if (!Sizable::SizeConfigure(w, h, force)) return false;
  const WH after = ClientSize();
  const float one = Pixels(1);
  // The old size counts as at least one pixel, which avoids dividing by zero. Going from 100 to
  // 150 wide gives 1.5, so a thumb at 40 moves to 60; its fraction in the list stays the same.
  const XY factor{after.w / std::max(before.w, one), after.h / std::max(before.h, one)};
  // Thumbs placed in pixels scale from where they stand, not from their code.
  for (const ThumbEntry& e : entries_) {
    const XY at = e.thumb->PositionBeforeTransform();
    e.thumb->PositionConfigure(at.x * factor.x, at.y * factor.y, 1);
  }
  return true;
}

// ---- Drawing ----------------------------------------------------------------------------------

void MultiThumbSlider::DrawSelf(XY& position, WH&) {
  Outline* path = Path();
  if (!path || !g_platformContext) return;
  const XY start = ClientStartXY();
  const XY at{position.x + start.x, position.y + start.y};
  const WH scale = IsRelative() ? ClientSize() : WH{1, 1};
  const RGBA colour = ColorToRGBA(g_platformContext->outlineColor, 255);
  StrokeAndFillStyle stroke;
  stroke.penColor = colour;
  path->DrawSelf(at.x, at.y, &stroke, scale, 0, 0, 1);
  // The second pass, one pixel to the right in the inverse colour, keeps the path visible on a
  // background close to the first colour. Black is paired with white.
  stroke.penColor = RGBA{uint8_t(255 - colour.red), uint8_t(255 - colour.green), uint8_t(255 - colour.blue), 255};
  path->DrawSelf(at.x + Pixels(1), at.y, &stroke, scale, 0, 0, 1);
}

// ---- Events -----------------------------------------------------------------------------------

void MultiThumbSlider::TellParent(unsigned short code, void* data) {
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, data);
}

void MultiThumbSlider::RaiseValueChanged() {
  TaggedValue result;
  CallScriptHandler("OnValueChanged", nullptr, result);
}

int MultiThumbSlider::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // Handles just a press of button 1 on an enabled slider. Such a press returns 0 even when it
  // misses the path, so the base class does not see it.
  if (code != kEventButtonPress || !event || event->Button() != 1 || (state & kDrawStateDisabled))
    return Sizable::WhenEvent(window, code, event);
  XY at = event->Position();
  ConvertAbs2LogPos(this, at);
  if (std::optional<ThumbEntry> added = AddThumbAt(XY{at.x - ClientStartXY().x, at.y - ClientStartXY().y})) {
    UpdateSelf(0);
    TellParent(kThumbAdded, added->thumb);
    RaiseValueChanged();
  }
  return 0;
}

bool MultiThumbSlider::PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject*) {
  if (!child) return false;
  const XY at = DrawPosition();
  const XY start = ClientStartXY();
  // MoveThumb wants client coordinates, so the draw position and the client start are taken off.
  // It may delete the child, so nothing below touches it.
  MoveThumb(child, x - at.x - start.x, y - at.y - start.y);
  UpdateSelf(0);
  RaiseValueChanged();
  return true;
}

bool MultiThumbSlider::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  const bool result = Sizable::WhenChildRemoved(child, update, region);
  // The path and other children without an entry end here, with no action or event.
  auto* drawable = DrawableOf(child);
  if (!drawable || std::none_of(entries_.begin(), entries_.end(), [&](const ThumbEntry& e) {
        return e.thumb == drawable;
      }))
    return result;
  // The entry goes first, so that the parent and the script handler see a list without the removed
  // thumb.
  RemoveEntry(drawable);
  UpdateSelf(0);
  TellParent(kThumbRemoved, child);
  RaiseValueChanged();
  return result;
}

int MultiThumbSlider::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (state & kDrawStateDisabled) return 0;
  // An action from a direct child is passed on in the slider's own name, with the child as data if
  // it sent none. A connection that takes it keeps it from the parent.
  if (sender && sender->parent == this) {
    if (NotifyConnection(this, code, data ? data : sender)) return 0;
    NamedObject* up = ParentObject();
    return up ? up->ActionNotify(this, code, data ? data : sender) : 0;
  }
  return Sizable::ActionNotify(sender, code, data);
}

unsigned long MultiThumbSlider::ChildRequestDragStyle(NamedDrawingObject* child) {
  if (child && (child->draw_style & kThumbOwnDragStyle)) return Sizable::ChildRequestDragStyle(child);
  return kThumbDragStyle;
}

unsigned short MultiThumbSlider::ChildRequestDragReason(NamedDrawingObject*) { return kDragRemove; }
