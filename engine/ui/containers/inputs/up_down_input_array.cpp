/*
 * Runs a column of number inputs that can be locked together. Initialize builds the inputs, the
 * lock and the shared arrows as children, whose notifications arrive in ActionNotify. The lock
 * toggles between the inputs' own arrows and the shared pair, and the hidden bit of the down arrow
 * is the lock's state. While locked, an edit goes through PropagateChange and a shared arrow
 * through StepAll, which a global time-out repeats while the arrow is held. Both work on decoded
 * lengths, so that shares, pixel counts and plain lengths can be scaled without leaving their
 * number bands.
 */
#include "engine/ui/containers/inputs/up_down_input_array.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_icon.h"

namespace {

// The lock's width, the arrows' width and the row height below which the
// shared arrows sit side by side, in pixels.
constexpr float kLockPixels = 10;
constexpr float kArrowPixels = 16;
constexpr float kLowRowPixels = 20;

// The time-out carries a bare pointer to the array, so it has to be killed before the array goes;
// BeforeChildClearance does that.
void RepeatAllExpired(void* argument) { static_cast<UpDownInputArray*>(argument)->RepeatStepAll(); }

// How a length is coded: a share, a pixel count or anything else.
enum class Kind { Share, Count, Plain };

// Shares have to be tested first: their band lies above that of the pixel counts, so a share would
// pass the second test as well. Values that are not lengths are Plain however large they are.
Kind KindOf(double v, bool lengths) {
  if (!lengths) return Kind::Plain;
  if (v >= kGeoRelativeStart) return Kind::Share;
  if (v >= kGeoPixelBandStart) return Kind::Count;
  return Kind::Plain;
}

// Takes off the band's offset, so that ratios are formed from the amount itself. A count of 20
// pixels is stored as kGeoPixelZero + 20 and decodes to 20.
double Decoded(double v, Kind kind) {
  if (kind == Kind::Share) return v - kGeoRelativeZero;
  if (kind == Kind::Count) return v - kGeoPixelZero;
  return v;
}

// A plain length as a count of whole device pixels.
double DevicePixels(double v) { return std::floor(GeoScalarToDeviceWidth(float(v)) + 0.5f); }

}  // namespace

UpDownInputArray::UpDownInputArray(unsigned long classId, const char* name, NamedObject* parent)
    : Sizable(classId, name, parent), scalar_unit(GeoScalarUnit()) {}

// Without a value type the answer is false, and the numbers are then scaled as they stand, with no
// band decoding.
bool UpDownInputArray::Lengths() const {
  ObjType* kernel = KernelType(kKernelGeoScalar);
  return val_type && kernel && val_type->IsSubtypeOf(kernel);
}

float UpDownInputArray::IconWidth() const { return icon ? icon->MySize().w : 0; }

// Derived from the arrow's hidden bit instead of a flag of its own. An array without a down arrow
// counts as unlocked.
bool UpDownInputArray::Locked() const { return down_button && !(down_button->draw_style & kDrawStyleHidden); }

// ---- Inputs -----------------------------------------------------------------------------------

UpDownInput* UpDownInputArray::InputAt(int index) {
  // The search counts the index down to 0, which a negative index would not meet.
  if (index < 0) return nullptr;
  // The lock and the shared arrows are children too, so the index counts the UpDownInput children
  // alone, in child order. Loops over InputAt end at the null that follows the last one.
  for (TreeNode* node : ChildrenOf(this))
    if (auto* input = dynamic_cast<UpDownInput*>(NamedObjectOf(node)))
      if (index-- == 0) return input;
  return nullptr;
}

double UpDownInputArray::GetValueAt(int index) {
  UpDownInput* input = InputAt(index);
  return input ? input->GetValue() : 0;
}

bool UpDownInputArray::SetValueAt(int index, double v, bool redraw) {
  UpDownInput* input = InputAt(index);
  return input && input->SetValue(v, redraw);
}

void UpDownInputArray::ShowInputArrows(bool show) {
  for (int i = 0; UpDownInput* input = InputAt(i); ++i) input->ShowArrows(show, false);
  UpdateSelf(0);
}

// The inputs change without a redraw and the array repaints once at the end, if asked.
void UpDownInputArray::SetScalarUnit(unsigned short unit, bool update) {
  if (unit == scalar_unit) return;
  scalar_unit = unit;
  for (int i = 0; UpDownInput* input = InputAt(i); ++i) input->SetScalarUnit(unit, false);
  if (update) UpdateSelf(0);
}

// ---- Steps and proportions --------------------------------------------------------------------

bool UpDownInputArray::StepAll(double k) {
  // The first input sets the ratio for the rest. With values 10 and 20, a step size of 1 and k =
  // 1, q is 1 / 10 = 0.1 and the values become 11 and 22.
  UpDownInput* first = InputAt(0);
  if (!first) return false;
  const bool lengths = Lengths();
  double s = first->StepSize() * k;
  const double d = first->val;
  double q = 1;
  if (d != 0) {
    const Kind kind = KindOf(d, lengths);
    // A step as large as the unset code is no usable length, so it counts as 0; q is then 0 and
    // the nonzero values stay put.
    if (kind == Kind::Plain && s >= kGeoUnset) s = 0;
    const double decoded = Decoded(d, kind);
    q = decoded == 0 ? 1 : s / decoded;
  }
  bool all = true;
  // Declared outside the loop on purpose of the carry: a share or count that decodes to 0 adds the
  // amount last worked out for an earlier input, or 0 if there was none.
  double t = 0;
  for (int i = 0; UpDownInput* input = InputAt(i); ++i) {
    const double e = input->val;
    double v = 0;
    // A value of 0 cannot grow by a ratio, so it moves by k of its own steps instead.
    if (e == 0) {
      v = k * input->StepSize();
    } else if (!lengths) {
      v = e * (q + 1);
    } else {
      const Kind kind = KindOf(e, true);
      if (kind == Kind::Plain)
        t = t >= kGeoUnset ? 0 : q * e;
      else if (Decoded(e, kind) != 0)
        t = q * Decoded(e, kind);
      // The amount is added to the coded value, which keeps the band: with q = 0.1, kGeoPixelZero
      // + 20 becomes kGeoPixelZero + 22.
      v = e + t;
    }
    // SetValue stands before the && so that it still runs for the inputs after one that refused.
    all = input->SetValue(v, false) && all;
    // Brings prev_val level with the stepped value; otherwise PropagateChange would later measure
    // an edit from the value before the step.
    input->prev_val = input->val;
  }
  Committed();
  return all;
}

void UpDownInputArray::RepeatStepAll() {
  // The time-out that led here has run out, so the bit is cleared first and set again only if
  // another is started.
  array_state &= ~kUpDownArrayRepeatArmed;
  const int32_t r = repeat_count;
  if (r == 0) return;
  // The step grows with the count. Counts 1 to 9 move by one step; at 10, k is 10 / 10 + 1 = 2 and
  // the count goes on to 12. Division truncates toward zero, so negative counts mirror this.
  const int32_t k = r > 0 ? r / 10 + 1 : r / 10 - 1;
  repeat_count = r + k;
  const bool stepped = StepAll(k);
  UpdateSelf(0);
  // A refused value ends the repeat, because no new time-out is started.
  if (stepped) {
    SetGlobalTimeOut(kUpDownRepeatMs, RepeatAllExpired, kUpDownRepeatSlot, this);
    array_state |= kUpDownArrayRepeatArmed;
  }
  // Limits the speed for angles: a count held at 100 gives at most 100 / 10 + 1 = 11 steps a tick.
  ObjType* angle = KernelType(kKernelAngle);
  if (val_type && angle && val_type->IsSubtypeOf(angle)) repeat_count = std::clamp(repeat_count, -100, 100);
}

// Scales t by the ratio f / g. An edit from 100 to 150 gives o = 0.5 and D = 1.5, so another value
// of 40 becomes 60. For lengths, the kind of the new value f decides the kind of the result in the
// share and count branches.
double UpDownInputArray::Proportioned(double g, double f, double t) const {
  const bool lengths = Lengths();
  const Kind gk = KindOf(g, lengths);
  const Kind fk = KindOf(f, lengths);
  const Kind tk = KindOf(t, lengths);
  const double gd = Decoded(g, gk);
  const double fd = Decoded(f, fk);
  const double b = t - kGeoPixelZero;
  const double u = frame_scalars::Unit();
  if (gd == 0) {
    // No ratio: the change is added.
    if (!lengths) return f + t;
    if (fk == Kind::Share) return tk == Kind::Share ? fd + t : fd + kGeoRelativeZero;
    if (fk == Kind::Count) {
      if (tk == Kind::Share) return fd + kGeoPixelZero;
      if (t < kGeoUnset) return DevicePixels(t) + kGeoPixelZero;
      return fd + t;
    }
    if (t < kGeoPixelBandStart) return f + t;
    if (tk == Kind::Count) return b * u;
    return t == kGeoRelativeZero ? 0 : f;
  }
  // This default remains when the edit switched between a share and another kind, which have no
  // common measure here; D is then 1.1. Counts and plain lengths can be compared, once the count
  // is multiplied by the unit u.
  double o = 0.1;
  if (gk == fk)
    o = (fd - gd) / gd;
  else if (gk == Kind::Plain && fk == Kind::Count)
    o = (fd * u - gd) / gd;
  else if (gk == Kind::Count && fk == Kind::Plain)
    o = (fd - gd * u) / (gd * u);
  const double D = 1 + o;
  if (!lengths) return t * D;
  // A share scales other shares with the offset taken off and put back. A value of another kind
  // has no ratio to a share and takes over the edited one.
  if (fk == Kind::Share) {
    if (fd == 0) return kGeoRelativeZero;
    return tk == Kind::Share ? (t - kGeoRelativeZero) * D + kGeoRelativeZero : fd + kGeoRelativeZero;
  }
  if (fk == Kind::Count) {
    if (fd == 0) return kGeoPixelZero;
    if (tk == Kind::Count && b != 0) return b * D + kGeoPixelZero;
    if (t < kGeoUnset) return DevicePixels(t * D) + kGeoPixelZero;
    // A count of 0 and the other codes take the edited count.
    return fd + kGeoPixelZero;
  }
  if (fd == 0) return 0;
  // A plain 0 would stay 0 under any ratio, so it takes the edited value. A pixel count is turned
  // into a plain length through u before it is scaled.
  if (t < kGeoPixelBandStart) return t == 0 ? f : t * D;
  if (tk == Kind::Count) return b * u * D;
  return f;
}

bool UpDownInputArray::PropagateChange(UpDownInput* edited) {
  if (!edited || edited->val == edited->prev_val) return false;
  // The comparison below is made in float precision, so a difference that exists only in the
  // double's last digits does not rescale the others.
  const auto g = float(edited->prev_val);
  const auto f = float(edited->val);
  const bool lengths = Lengths();
  // An edit that changes the kind but not the number, such as 50 pixels to a plain 50, is not
  // passed on.
  if (Decoded(g, KindOf(g, lengths)) == Decoded(f, KindOf(f, lengths))) return false;
  bool all = true;
  for (int i = 0; UpDownInput* input = InputAt(i); ++i) {
    if (input == edited) continue;
    const double v = Proportioned(g, f, input->val);
    all = input->SetValue(v, false) && all;
    input->prev_val = v;
  }
  return all;
}

// ---- Actions ----------------------------------------------------------------------------------

void UpDownInputArray::Notify(unsigned short code) {
  // The owner hears of the code only if no connection handled it.
  if (NotifyConnection(this, code, nullptr)) return;
  if (NamedObject* owner = ParentObject()) owner->ActionNotify(this, code, nullptr);
}

void UpDownInputArray::Committed() {
  Notify(kUpDownCommitted);
  TaggedValue result;
  CallScriptHandler("OnValueChanged", nullptr, result);
  result.Clearance();
}

void UpDownInputArray::ToggleLock() {
  // Read before the loop, since the loop changes the very bit that Locked looks at.
  const bool lockNow = !Locked();
  for (ButtonIcon* arrow : {down_button, up_button}) {
    if (!arrow) continue;
    if (lockNow)
      arrow->draw_style &= ~kDrawStyleHidden;
    else
      arrow->draw_style |= kDrawStyleHidden;
    arrow->Erase(nullptr, lockNow, nullptr, nullptr);
  }
  ShowInputArrows(!lockNow);
}

void UpDownInputArray::SharedArrow(ButtonIcon* arrow) {
  // A level below 0.5 is the release: it zeroes the count and kills the time-out, so even a late
  // RepeatStepAll would return at once.
  if (arrow->level < 0.5f) {
    repeat_count = 0;
    KillGlobalTimeOutOf(kUpDownRepeatSlot, this);
    array_state &= ~kUpDownArrayRepeatArmed;
    return;
  }
  const int direction = arrow == down_button ? -1 : 1;
  // The press steps immediately; the repeat is armed only if the step was accepted, with a first
  // delay of its own.
  if (!StepAll(direction)) return;
  repeat_count = direction;
  UpdateSelf(0);
  SetGlobalTimeOut(kUpDownFirstRepeatMs, RepeatAllExpired, kUpDownRepeatSlot, this);
  array_state |= kUpDownArrayRepeatArmed;
}

int UpDownInputArray::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (state & kDrawStateDisabled || !sender) return 0;
  if (sender == lock) {
    if (code == kNotifyToggleActivated && down_button) ToggleLock();
    return 0;
  }
  if (code == kNotifyStateChanged && (sender == down_button || sender == up_button)) {
    SharedArrow(static_cast<ButtonIcon*>(sender));
    return 0;
  }
  if (auto* input = dynamic_cast<UpDownInput*>(sender); input && input->ParentObject() == this) {
    if (code == kUpDownCommitted) {
      // The others are rescaled before Committed, so that listeners and the script handler see the
      // finished set of values.
      if (Locked() && PropagateChange(input)) UpdateSelf(0);
      Committed();
    } else if (code == kUpDownEnter) {
      Notify(kUpDownEnter);
    }
    return 0;
  }
  return Sizable::ActionNotify(sender, code, data);
}

bool UpDownInputArray::EnvironmentChanged(unsigned short kind) {
  // An array with a fixed unit leaves its own scalar_unit alone and just passes the change to the
  // base.
  if (kind != kUpDownUnitChange || (style & kUpDownFixedGeoScalar)) return Sizable::EnvironmentChanged(kind);
  scalar_unit = GeoScalarUnit();
  // The inputs are the array's children: they take the new unit themselves.
  Sizable::EnvironmentChanged(kind);
  return true;
}

// ---- Parts ------------------------------------------------------------------------------------

void UpDownInputArray::MakeInputs() {
  // A missing list gives n = 0, and its address is then not asked for.
  const int n = val_list ? int(static_cast<TypeStream*>(KernelType(kKernelDoubles))->ElementNumber(val_list)) : 0;
  const auto* values = n > 0 ? static_cast<const double*>(
                                   static_cast<TypeStream*>(KernelType(kKernelDoubles))->ElementAddress(val_list))
                             : nullptr;
  const float row = frame_scalars::UnitDecoded(height) / float(size);
  for (int i = 0; i < size; ++i) {
    auto* input = new UpDownInput(ClassIdByName("UpDownInput"), nullptr, this);
    input->val_type = val_type;
    input->min_val = min_val;
    input->max_val = max_val;
    input->inc_val = inc_val;
    input->style = style;
    input->scalar_unit = scalar_unit;
    input->flags |= kObjInternal;
    input->height = row;
    // Inputs beyond the end of the list keep their default value, and surplus list entries are
    // ignored.
    if (i < n) input->val = values[i];
    input->draw_style |= draw_style & kDrawStylePopHint;
    input->Initialize();
    input->AddConnect(this, 1);
    // With no step given, the first input's step size is adopted, and the later inputs receive it
    // through inc_val above.
    if (inc_val == 0) inc_val = input->StepSize();
  }
}

void UpDownInputArray::MakeLock() {
  auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this);
  button->flags |= kObjInternal;
  button->shape = kUpDownRectShape;
  button->SetFocusIcon("LockArrow");
  button->style |= kButtonToggle;
  button->draw_style |= draw_style & kDrawStylePopHint;
  button->info = NewString("@SyncLock");
  button->Initialize();
  lock = button;
  // The reference taken here is given back in BeforeChildClearance or, when a script replaces the
  // lock, in AllowAttrChange.
  lock->AddRefObject(this);
}

void UpDownInputArray::MakeSharedArrows() {
  auto arrow = [this](uint16_t shape, const char* focusIcon) {
    auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this);
    button->flags |= kObjInternal;
    // Created hidden, so the array starts unlocked.
    button->draw_style |= kDrawStyleNonClient | kDrawStyleHidden;
    button->shape = shape;
    button->SetFocusIcon(focusIcon);
    button->style |= kButtonNotifyStateChange;
    button->Initialize();
    return button;
  };
  down_button = arrow(kUpDownUpArrowShape, "DownArrow");
  up_button = arrow(kUpDownDownArrowShape, "UpArrow");
}

void UpDownInputArray::Initialize() {
  // Has to come first: the row height is found by dividing by size, here and in MakeInputs.
  if (size < 1) size = 1;
  const float u = frame_scalars::Unit();
  // A negative height means none was given. Four rows get 4 * 9 = 36 pixels, one or two rows get
  // 25.
  if (height < 0) height = kGeoPixelZero + (size > 2 ? float(size) * 9 : 25);
  if (width < 0) {
    // Low rows need more width. Two rows in 25 pixels are 12.5 high, below 24, so the width is 74,
    // or 84 with a lock.
    const float pixels = (lockable ? kLockPixels : 0) +
                         (24 * u > frame_scalars::UnitDecoded(height) / float(size) ? 74 : 56);
    width = icon ? IconWidth() + (4 + pixels) * u : kGeoPixelZero + pixels;
  }
  MakeInputs();
  if (lockable && !lock) MakeLock();
  if (lock) lock->AddConnect(this, 1);
  if (!down_button && !up_button) MakeSharedArrows();
  for (ButtonIcon* arrow : {down_button, up_button})
    if (arrow) arrow->AddConnect(this, 1);
  Group();
  Sizable::Initialize();
}

void UpDownInputArray::Clearance() {
  MemFree(info);
  info = nullptr;
  MemFree(val_list);
  val_list = nullptr;
  Sizable::Clearance();
}

void UpDownInputArray::BeforeChildClearance() {
  // The pointers are dropped before the children are cleared, and an armed time-out is killed
  // because it would call into an array that is gone.
  if (lock) {
    lock->Disconnect(this);
    lock->SubRefObject(this);
  }
  lock = nullptr;
  down_button = up_button = nullptr;
  if (array_state & kUpDownArrayRepeatArmed) KillGlobalTimeOutOf(kUpDownRepeatSlot, this);
  Sizable::BeforeChildClearance();
}

bool UpDownInputArray::AllowAttrChange(void* member, TaggedValue& newValue) {
  // Lets go of the old lock while the field still points to it; WhenAttributeChanged takes hold of
  // the new one after the assignment.
  if (member == &lock && lock) {
    lock->Disconnect(this);
    lock->SubRefObject(this);
  }
  return Sizable::AllowAttrChange(member, newValue);
}

void UpDownInputArray::WhenAttributeChanged(void* member) {
  if (member == &lock && lock) {
    lock->AddRefObject(this);
    lock->AddConnect(this, 1);
  }
  Sizable::WhenAttributeChanged(member);
}

void* UpDownInputArray::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == lock) {
    lock = nullptr;
    return &lock;
  }
  return Sizable::RefObjectDeleted(gone);
}

void UpDownInputArray::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement that is not a DrawingButton leaves the array without a lock.
  if (old && old == lock) lock = dynamic_cast<DrawingButton*>(now);
  Sizable::RefObjectChanged(old, now);
}

// ---- Drawable side ----------------------------------------------------------------------------

bool UpDownInputArray::SizeConfigure(float w, float h, unsigned char force) {
  const bool changed = Sizable::SizeConfigure(w, h, force);
  if (changed) ConfigureChildren(nullptr);
  return changed;
}

bool UpDownInputArray::ConfigureChildren(void* unused) {
  const WH box = SizeBeforeTransform();
  const float u = frame_scalars::Unit();
  const float L = lockable ? kLockPixels * u : 0;
  const float I = IconWidth();
  // The size is a script field, so the divisor is kept at 1 or more here too.
  const float r = box.h / float(std::max(size, 1));
  for (int i = 0; i < size; ++i) {
    UpDownInput* input = InputAt(i);
    if (!input) break;
    input->x = I;
    input->y = float(i) * r;
    const float w = box.w - L - I;
    // An array narrower than its icon and lock would give a negative width; the input gets one
    // pixel instead.
    input->SizeConfigure(w < 0 ? u : w, r, 1);
  }
  auto place = [](NamedDrawingObject* part, float x, float y, float w, float h) {
    // Parts supplied by a script lack the internal flag and keep the place they were given.
    if (!part || !(part->flags & kObjInternal)) return;
    part->x = x;
    part->y = y;
    part->SetGeometric(w, h);
  };
  place(lock, box.w - L, 0, L, box.h);
  // In rows under 20 pixels the two arrows stand side by side at full height, 16 wide and 17
  // apart; otherwise they are stacked in halves. They overlap the right end of the inputs, whose
  // own arrows are hidden while these show.
  const bool low = r < kLowRowPixels * u;
  const float arrow = kArrowPixels * u;
  if (low) {
    place(down_button, box.w - 34 * u - L, 0, arrow, box.h);
    place(up_button, box.w - 17 * u - L, 0, arrow, box.h);
  } else {
    place(down_button, box.w - 17 * u - L, box.h / 2 + u, arrow, box.h / 2);
    place(up_button, box.w - 17 * u - L, 0, arrow, box.h / 2);
  }
  return Sizable::ConfigureChildren(unused);
}

void UpDownInputArray::DrawSelf(XY& position, WH& size) {
  if (!icon) return;
  WH iconSize = icon->MySize();
  XY at{position.x, position.y + (size.h - iconSize.h) / 2};
  icon->DrawSelf(at, iconSize, state & kDrawStateDisabled);
}

void UpDownInputArray::Disable(unsigned char redraw) {
  for (int i = 0; UpDownInput* input = InputAt(i); ++i) input->Disable(0);
  NamedDrawingObject::Disable(redraw);
}

void UpDownInputArray::Enable(unsigned char redraw) {
  for (int i = 0; UpDownInput* input = InputAt(i); ++i) input->Enable(0);
  NamedDrawingObject::Enable(redraw);
}

const char* UpDownInputArray::GetInfoText() { return info ? info : Sizable::GetInfoText(); }

char* UpDownInputArray::GetRegiterString() {
  std::string text;
  for (int i = 0; UpDownInput* input = InputAt(i); ++i) {
    char* one = input->GetRegiterString();
    if (i > 0) text += ',';
    // An input without a text still gets its comma, so the fields keep their positions.
    if (one) text += one;
    MemFree(one);
  }
  return NewString(text.c_str());
}

void UpDownInputArray::SetRegiterString(const char* text, unsigned char redraw) {
  std::string rest = text ? text : "";
  for (int i = 0; UpDownInput* input = InputAt(i); ++i) {
    if (!text) {
      input->SetValue(0, false);
      continue;
    }
    // A text with too few fields leaves the remaining inputs unchanged, whereas a null text sets
    // them to 0.
    if (rest.empty() && i > 0) break;
    const size_t comma = rest.find(',');
    const std::string field = rest.substr(0, comma);
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    // The input reads its own registry form (lengths in its unit).
    const double kept = input->val;
    input->SetRegiterString(field.c_str(), 0);
    const double v = input->val;
    // The old value is put back so that SetValue sees the real change and can apply its own rules
    // to the parsed number.
    input->val = kept;
    input->SetValue(v, false);
    if (comma == std::string::npos) break;
  }
  if (redraw) UpdateSelf(0);
}
