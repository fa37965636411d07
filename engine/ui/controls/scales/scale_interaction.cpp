// The scale under the pointer: hit positions, presses, drags and releases
// with the repeated paging of a held press, the reports of the scale's
// buttons and the scroll bar's context menu.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/drawing_composite.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/stock_cursor.h"

namespace {

using frame_scalars::Unit;

// Animation codes run on the scroll animation.
constexpr int kScrollAnimationStart = 0;
constexpr int kScrollAnimationEnd = 3;
constexpr int kScrollAnimationStep = 4;
// The button states of a press on each of the scale's buttons.
constexpr unsigned long kPressBack = kSlideRepeat | 0xD1;
constexpr unsigned long kPressForward = kSlideRepeat | 0xE1;
constexpr unsigned long kPressPageBack = kSlideRepeat | 0xC5;
constexpr unsigned long kPressPageForward = kSlideRepeat | 0xC9;
// The entries of the scroll bar's menu.
constexpr const char* kMenuEntries[] = {"MenuScrollHere", "MenuScrollRst", "MenuScrollTop", "MenuScrollBot"};

// Marks the view holder as held by one of its children.
void MarkHolderOperated(NamedDrawingObject* holder) {
  if (auto* window = dynamic_cast<DrawingComposite*>(holder)) window->status |= kCompositeChildOperated;
}

// A missing object or an object without a name matches nothing, so callers can pass a sender
// unchecked.
bool NameIs(NamedObject* object, const char* name) {
  return object && object->Name() && std::strcmp(object->Name(), name) == 0;
}

}  // namespace

// Gives the distance that scale_value 0 to 1 is spread over. A growing, range or handle thumb is
// placed by a mark that can reach both ends, so it has the full length. A plain thumb is placed by
// its start and must leave room for itself: with length 200 and thumb 50 it travels 150, so value
// 0.4 puts its start at 60.
float Scale::FreeTravel() {
  const float length = ScaleLength();
  if (style & (kScaleGrowingThumb | kScaleRangeThumb | kScaleHandleThumb)) return length;
  return length - ThumbLength();
}

// Turns a point into fractions of the scrolling area, the units the thumb path is hit-tested in.
// scaleDown is the mean of the area's sides and brings a tolerance into the same units: an area of
// 100 by 300 gives 200, so a tolerance of 10 becomes 0.05.
bool Scale::RelativeToArea(float x, float y, XY& relative, float& scaleDown) {
  XY origin;
  WH size;
  ScrollingArea(origin, size);
  // Written as a negated comparison so that a NaN size is refused along with zero and negative
  // ones, before the divisions below.
  if (!(size.w > 0) || !(size.h > 0)) return false;
  relative = XY{(x - origin.x) / size.w, (y - origin.y) / size.h};
  scaleDown = (size.w + size.h) / 2;
  return true;
}

bool Scale::PathLengthAt(float x, float y, float tolerance, float& length) {
  Outline* path = ThumbPath();
  XY relative;
  float scaleDown = 1;
  // On this early exit `length` is left as the caller set it, so it may be read only after a true
  // result.
  if (!path || !RelativeToArea(x, y, relative, scaleDown)) return false;
  XY foot;
  XY direction;
  return path->EdgeHitStatus(relative.x, relative.y, tolerance / scaleDown, length, foot, direction);
}

// ---- Hit testing ------------------------------------------------------------------------------

float Scale::ScaleHitPosition(float x, float y, unsigned long& hit) {
  // The result is twofold: the return value is the distance along the scale, and `hit` names the
  // part found there. StartPress copies `hit` straight into sliding_state, so the hit codes and
  // the sliding bits have to stay compatible.
  hit = kScaleHitNone;
  const float t = ThumbLength();
  const float start = FreeTravel() * scale_value;
  // Handles reach from the dial's centre to the scale, so distance along the path alone can't find
  // them and they have their own test.
  if (style & kScaleHandleThumb) return HitHandleCheck(x, y, start, t, hit);
  float r = 0;
  if (ThumbPath()) {
    // Half the scale's width to either side of the path counts as on it. Farther off, `hit` stays
    // kScaleHitNone and the returned position means nothing.
    if (!PathLengthAt(x, y, ScaleWidth() / 2, r)) return kGeoUnset;
  } else {
    r = (IsVertical() ? y - ScrollYShift() : x - ScrollXShift()) - StartMargin();
  }
  if (style & kScaleGrowingThumb) {
    // The filled part from 0 to the value is itself the thumb here, so there is no page-back area.
    // StartPress and SlidingContinue make up for this by paging back on a thumb hit.
    hit = (r >= 0 && r <= start) ? kScaleHitThumb : r > 0 ? kScaleHitPageForward : kScaleHitNone;
  } else if (style & kScaleRangeThumb) {
    // A range thumb is centred on its value, not started there: with length 200, value 0.5 and
    // thumb 40 it takes 80 to 120.
    hit = (r >= 0 && r < start - t / 2)                ? kScaleHitPageBack
          : (r >= start - t / 2 && r <= start + t / 2) ? kScaleHitThumb
                                                       : kScaleHitPageForward;
  } else {
    // With start 60 and thumb 50, position 59 pages back, 60 to 110 is the thumb and 111 pages
    // forward.
    hit = (r >= 0 && r < start)            ? kScaleHitPageBack
          : (r >= start && r <= start + t) ? kScaleHitThumb
                                           : kScaleHitPageForward;
  }
  return r;
}

float Scale::HitHandleCheck(float x, float y, float start, float thumbLength, unsigned long& hit) {
  hit = kScaleHitNone;
  Outline* path = ThumbPath();
  if (!path) return -1;
  XY origin;
  WH size;
  ScrollingArea(origin, size);
  XY centre;
  ScaleCenter(centre);
  // The centre comes as fractions of the scrolling area and is brought into the coordinates of x
  // and y here.
  const XY dial{origin.x + size.w * centre.x, origin.y + size.h * centre.y};
  const float tolerance = ScaleWidth() / 2;
  // Whether the point lies within the tolerance of the handle to `length`.
  auto onHandle = [&](float length) {
    // Measures the distance from the point to the straight line between the dial's centre and the
    // mark at `length`. `along` is the foot of the perpendicular as a fraction of that line, 0 at
    // the centre and 1 at the mark.
    XY end;
    ScaleMarkPosition(length, end);
    const float dx = end.x - dial.x;
    const float dy = end.y - dial.y;
    const float span = dx * dx + dy * dy;
    // A mark that falls on the centre has no direction, and the division by span below would fail.
    if (!(span > 0)) return false;
    const float along = ((x - dial.x) * dx + (y - dial.y) * dy) / span;
    if (along < 0 || along > 1) return false;
    const float fx = dial.x + dx * along - x;
    const float fy = dial.y + dy * along - y;
    return std::sqrt(fx * fx + fy * fy) <= tolerance;
  };
  if (style & kScaleRangeThumb) {
    const float h = thumbLength / 2;
    // The two handles of a narrow range can overlap, and the one tested first wins. In the lower
    // half that is the end handle, in the upper half the start handle, so the handle with more
    // room to move is the one picked up.
    const bool endFirst = scale_value <= 0.5f;
    for (int pass = 0; pass < 2; ++pass) {
      const bool endHandle = (pass == 0) == endFirst;
      if (onHandle(endHandle ? start + h : start - h)) {
        hit = endHandle ? kScaleHitRangeEnd : kScaleHitRangeStart;
        return endHandle ? start + thumbLength : start;
      }
    }
  }
  // Reached by a range only after both handles have missed, so the handles take precedence over
  // the band between them. The band is tested along the path, from the start handle to the end
  // handle for a range, or over one thumb length from the value otherwise.
  if (style & (kScaleVariantThumb | kScaleRangeThumb)) {
    float length = 0;
    if (PathLengthAt(x, y, tolerance, length)) {
      const bool range = style & kScaleRangeThumb;
      const float from = range ? start - thumbLength / 2 : start;
      const float to = range ? start + thumbLength / 2 : start + thumbLength;
      if (length >= from && length <= to) {
        hit = kScaleHitThumb;
        return length;
      }
    }
    return -1;
  }
  if (onHandle(start)) {
    hit = kScaleHitThumb;
    return start;
  }
  return -1;
}

float Scale::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                           unsigned char boxOnly) {
  const float distance = Frame::CheckHitState(x, y, code, child, local, boxOnly);
  // The frame's own answer stands for a miss, a child under the pointer, a box-only query and the
  // border. Only a hit on the scale's own inside is refined below.
  if (distance >= kHitMissDistance || child || boxOnly || (code & kFrameHitBorder)) return distance;
  if (ThumbPath()) {
    // While a press lasts, the pointer may stray from the path, so the frame's answer is kept
    // without asking whether the path is still hit.
    if (sliding_state & kSlidePress) return distance;
    unsigned long hit = 0;
    const float r = ScaleHitPosition(x, y, hit);
    // Inside the frame but off the path, the code keeps its kHitCodeNoFallback bit. The bit is
    // cleared only where the scale itself is hit.
    if (hit == kScaleHitNone) return distance;
    code &= ~static_cast<unsigned long>(kHitCodeNoFallback);
    return r;
  }
  code &= ~static_cast<unsigned long>(kHitCodeNoFallback);
  return IsVertical() ? y : x;
}

NamedObject* Scale::GetCursor() { return StockCursorByName((sliding_state & kSlideThumb) ? "HandMove" : "Pointer"); }

// ---- Pointer events ---------------------------------------------------------------------------

int Scale::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  const bool left = event && event->Button() == 1;
  switch (code) {
    case kEventButtonPress:
      // An output-only scale answers the pointer events here and never reaches StartPress,
      // ContinueDrag or EndPress through them.
      if (style & kScaleOutputOnly) return 0;
      if (left) StartPress(event);
      break;
    case kEventDrag:
      if (style & kScaleOutputOnly) return 0;
      if (event && (sliding_state & kSlidePress)) {
        // Read before ContinueDrag, which can send actions, so the choice below rests on the style
        // the drag began with.
        const bool scrolling = style & kScaleScrolling;
        ContinueDrag(event);
        if (scrolling) return 0;
      }
      break;
    case kEventButtonRelease:
      if (style & kScaleOutputOnly) return 0;
      if (left) {
        if (!parent) return 0;
        EndPress();
      }
      break;
    case kEventPointerMove:
      if (style & kScaleOutputOnly) return 1;
      if (event && g_platformContext) {
        XY at = event->Position();
        ConvertAbs2LogPos(this, at);
        unsigned long hit = 0;
        // Hit-tests afresh on each move, so the hand shows over the thumb before any press.
        // GetCursor, by contrast, goes by sliding_state.
        ScaleHitPosition(at.x, at.y, hit);
        g_platformContext->ChangeCursor(this, StockCursorByName(hit == kScaleHitThumb ? "HandMove" : "Pointer"));
      }
      return 0;
    default:
      break;
  }
  return Frame::WhenEvent(window, code, event);
}

void Scale::StartPress(WinEventStruct* event) {
  // Remembered so that EndPress can tell whether the press moved the value and can keep the old
  // one for the menu's reset entry.
  press_value = scale_value;
  if (NamedDrawingObject* holder = GetViewHolder(); holder && holder != this) {
    holder->ChildRequestFocus(this, 0, 1);
    MarkHolderOperated(holder);
  }
  XY at = event->Position();
  ConvertAbs2LogPos(this, at);
  // Kept in the scale's own coordinates, because SlidingContinue gets no event and hit-tests this
  // position again at each repeat.
  if (g_platformContext) g_platformContext->lastPointerPosition = at;
  unsigned long hit = 0;
  pointer_position = ScaleHitPosition(at.x, at.y, hit);
  sliding_state = hit;
  const float t = ThumbLength();
  // drag_offset is the distance from the thumb's reference point to the pointer, so the thumb
  // doesn't jump when grabbed. With length 200, plain thumb 50 and value 0.4, a press at 80 gives
  // 80 - 150 * 0.4 = 20, and MoveThumb then finds (80 - 20) / 150 = 0.4, unchanged.
  if (hit & kSlideThumb) {
    NamedDrawingObject* shown = DrawableOf(thumb);
    const float length = ScaleLength();
    float free = length - t;
    if (style & (kScaleGrowingThumb | kScaleRangeThumb))
      free = shown ? length - (IsVertical() ? shown->SizeBeforeTransform().h : shown->SizeBeforeTransform().w) : length;
    if (hit == kScaleHitRangeStart)
      drag_offset = pointer_position - scale_value * (free - t / 2);
    else if (hit == kScaleHitRangeEnd)
      drag_offset = pointer_position - (free * scale_value + t / 2);
    else
      drag_offset = pointer_position - free * scale_value;
    if (scroll_animation) RunEffectAnimation(scroll_animation, kScrollAnimationStart);
    if (scroll_sound) PlayEffectSound(scroll_sound, true);
  } else {
    drag_offset = 0;
  }
  sliding_state |= kSlidePress;
  const bool growing = style & kScaleGrowingThumb;
  // A scrolling scale pages once at the press and arms the repeat. A press on its plain thumb only
  // records the state and waits for a drag.
  if (style & kScaleScrolling) {
    const bool back = growing ? hit == kScaleHitThumb : hit == kScaleHitPageBack;
    const bool ahead = hit == kScaleHitPageForward;
    if (back || ahead) {
      if (back)
        PageUpThumb();
      else
        PageDownThumb();
      sliding_state |= kSlideRepeat;
      ArmRepeat(kRepeatFirstDelayMs);
    }
    return;
  }
  // Without scrolling, a press beside the thumb does nothing unless the scale is ticking. Then the
  // thumb is centred on the pointer and the press carries on as a thumb drag: a press at 150 with
  // thumb 50 and free travel 150 gives (150 - 25) / 150, about 0.83, so the thumb covers 125 to
  // 175.
  if (!growing && hit != kScaleHitThumb && !(hit & kSlideRangeEnd) && !(hit & kSlideRangeStart)) {
    if (!(style & kScaleTicking)) return;
    drag_offset = t / 2;
    sliding_state = (sliding_state & ~0xFul) | kSlideThumb;
  }
  MoveThumb(at.x, at.y);
}

void Scale::ContinueDrag(WinEventStruct* event) {
  XY at = event->Position();
  ConvertAbs2LogPos(this, at);
  if (g_platformContext) g_platformContext->lastPointerPosition = at;
  const bool growing = style & kScaleGrowingThumb;
  const bool held = sliding_state & kSlideThumb;
  if (!(style & kScaleScrolling)) {
    if (growing || held) MoveThumb(at.x, at.y);
    return;
  }
  // A growing thumb follows the pointer wherever the press began; other thumbs follow only when
  // they were grabbed.
  if (growing || held) {
    MoveThumb(at.x, at.y);
    return;
  }
  // What remains is a press that began beside the thumb. It keeps paging in its first direction
  // only, whatever area the pointer moves to later.
  const unsigned long area = sliding_state & (kSlidePageBack | kSlidePageForward);
  if (!area) return;
  unsigned long hit = 0;
  ScaleHitPosition(at.x, at.y, hit);
  const WH size = SizeBeforeTransform();
  const bool inside = at.x >= 0 && at.y >= 0 && at.x < size.w && at.y < size.h && (hit & kSlideInside);
  if (!inside) {
    // Without kSlideInside, SlidingContinue takes no page step for this press, so paging pauses
    // until the pointer comes back.
    sliding_state &= ~kSlideInside;
    return;
  }
  sliding_state |= kSlideInside;
  // Once the thumb lies under the pointer the pressed area is no longer hit, and paging stops
  // there instead of running past it.
  if (!(hit & area)) return;
  if (area == kSlidePageBack)
    PageUpThumb();
  else
    PageDownThumb();
  sliding_state |= kSlideRepeat;
  ArmRepeat(kRepeatFirstDelayMs);
}

void Scale::EndPress() {
  // An unmoved value leaves reset_value alone, so a mere click doesn't lose the position that the
  // menu can return to.
  if (scale_value != press_value) reset_value = press_value;
  if (NamedDrawingObject* holder = GetViewHolder(); holder && holder != this) holder->ChildReleaseFocus();
  // Goes by the kind of press, not by a comparison of values, so a thumb pressed and released in
  // place also raises the event.
  if (sliding_state & (kSlideThumb | kSlideRepeat)) CallEvent("OnValueChanged");
  if (style & kScaleScrolling) StopRepeat();
  if (scroll_animation) RunEffectAnimation(scroll_animation, kScrollAnimationEnd);
  if (scroll_sound) PlayEffectSound(scroll_sound, false);
  SendAction(kScalePressEnded);
  // Cleared last, since the test for OnValueChanged above still needs to know what was pressed.
  sliding_state = 0;
}

// ---- Dragging -------------------------------------------------------------------------------

void Scale::MoveThumb(float x, float y) {
  if (scroll_animation) RunEffectAnimation(scroll_animation, kScrollAnimationStep);
  float p = 0;
  if (ThumbPath()) {
    // A drag may stray four times as far from the path as a press: with width 10, a press must be
    // within 5 and a drag within 20. Beyond that the thumb keeps its last place.
    if (!PathLengthAt(x, y, 2 * ScaleWidth(), p)) return;
  } else {
    p = (IsVertical() ? y - ScrollYShift() : x - ScrollXShift()) - StartMargin();
  }
  if (style & kScaleRangeThumb) {
    SetRangeThumb(p);
    return;
  }
  const float free = FreeTravel();
  // Used when there is no free travel to divide by: a growing thumb then counts as full, a plain
  // one as being at its start.
  float value = (style & kScaleGrowingThumb) ? 1.0f : 0.0f;
  if (free > 0) value = (style & kScaleGrowingThumb) ? p / free : (p - drag_offset) / free;
  const bool changed = SetThumb(value, false);
  pointer_position = p;
  // The action and the redraw follow only a real change, so pointer moves that leave the value as
  // it was cause neither.
  if (changed) {
    SendAction(kScaleDragged);
    UpdateSelf(0);
  }
}

// Moves one edge of the range or the whole of it, depending on which bit the press left in
// sliding_state. The value is the range's centre and cover its width, both as fractions of the
// length.
void Scale::SetRangeThumb(float p) {
  const float length = ScaleLength();
  if (!(length > 0)) return;
  const float inv = 1 / length;
  const float c = length * scale_value;
  const float span = length * cover;
  float value = scale_value;
  float coverage = cover;
  if (sliding_state & kSlideRangeStart) {
    if (style & kScaleSymmetry) {
      // Both edges move about a fixed centre. Stopping p at the centre keeps the coverage from
      // going negative: with length 200 and centre 100, p = 60 gives coverage 0.4, the range 60 to
      // 140.
      p = std::min(p, c);
      coverage = 2 * (c - p) * inv;
    } else {
      // The far edge e stays put, so value and coverage must change together. With length 200,
      // value 0.5 and cover 0.2 the range is 80 to 120; dragging the start to 60 gives value 0.45
      // and coverage 0.3, which is 60 to 120.
      const float e = c + span / 2;
      p = std::min(p, e);
      value = (p + (e - p) / 2) * inv;
      coverage = (e - p) * inv;
    }
  } else if (sliding_state & kSlideRangeEnd) {
    if (style & kScaleSymmetry) {
      p = std::max(p, c);
      coverage = 2 * (p - c) * inv;
    } else {
      // The mirror case, with the start edge s fixed: from 80 to 120, dragging the end to 140
      // gives value 0.55 and coverage 0.3, which is 80 to 140.
      const float s = c - span / 2;
      p = std::max(p, s);
      value = (p - (p - s) / 2) * inv;
      coverage = (p - s) * inv;
    }
  } else {
    // Held between its edges, the range keeps its width and its centre goes to the pointer.
    value = p * inv;
  }
  if (SetValueAndCover(value, coverage)) UpdateSelf(0);
}

// ---- The repeat -------------------------------------------------------------------------------

void Scale::SlidingContinue() {
  // A repeat that comes after EndPress has cleared the state ends here without a step.
  if (!(sliding_state & kSlidePress)) return;
  const XY last = g_platformContext ? g_platformContext->lastPointerPosition : XY{0, 0};
  unsigned long hit = 0;
  const bool fromButton = sliding_state & kSlideFromButton;
  bool stepped = false;
  if (!(sliding_state & kSlideInside)) {
    // The filled part of a growing thumb serves as its page-back area. Paging goes on while the
    // fill still reaches the pointer.
    if ((style & kScaleGrowingThumb) && (sliding_state & kSlideThumb)) {
      ScaleHitPosition(last.x, last.y, hit);
      if (hit == kScaleHitThumb) {
        PageUpThumb();
        stepped = true;
      }
    }
  } else if (sliding_state & kSlidePageBack) {
    // Each page moves the thumb, so the resting pointer is tested again before the next one. A
    // press on a button skips this, as the pointer is then not on the track.
    if (!fromButton) ScaleHitPosition(last.x, last.y, hit);
    if (scale_value > 0 && (fromButton || hit == kScaleHitPageBack)) {
      PageUpThumb();
      stepped = true;
    }
  } else if (sliding_state & kSlidePageForward) {
    if (!fromButton) ScaleHitPosition(last.x, last.y, hit);
    if (scale_value < 1 && (fromButton || hit == kScaleHitPageForward)) {
      PageDownThumb();
      stepped = true;
    }
  } else if (sliding_state & kSlideUnitBack) {
    if (scale_value > 0) {
      UnitUpThumb();
      stepped = true;
    }
  } else if (sliding_state & kSlideUnitForward) {
    if (scale_value < 1) {
      UnitDownThumb();
      stepped = true;
    }
  }
  // The next repeat is armed only after a step, so reaching an end of the scale or the pointer
  // lets the repeat run out by itself.
  if (stepped && (sliding_state & kSlideRepeat)) ArmRepeat(kRepeatPeriodMs);
}

// ---- Buttons and menu entries -----------------------------------------------------------------

int Scale::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code == kNotifyStateChanged && sender && sender->ObjTag2() == kKindButton) {
    ButtonReport(sender);
    return 0;
  }
  if (code == kScaleMenuChosen) {
    MenuEntryChosen(sender);
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

void Scale::ButtonReport(NamedObject* sender) {
  // A hidden scale ignores its buttons.
  if (draw_style & kDrawStyleHidden) return;
  auto* button = dynamic_cast<DrawingButton*>(sender);
  if (!button) return;
  struct Role {
    const char* name;
    bool atStart;  // stops at value 0, else at 1
    unsigned long state;
    void (Scale::*step)();
    bool operated;
  };
  // Ties each button's name to the end where it stops, the state it leaves for SlidingContinue,
  // its first step and whether it marks the holder.
  static constexpr Role kRoles[] = {
      {"back", true, kPressBack, &Scale::UnitUpThumb, true},
      {"forward", false, kPressForward, &Scale::UnitDownThumb, true},
      {"page_back", true, kPressPageBack, &Scale::PageUpThumb, false},
      {"page_forward", false, kPressPageForward, &Scale::PageDownThumb, false},
  };
  for (const Role& role : kRoles) {
    if (!NameIs(sender, role.name)) continue;
    // A level of at least 0.5 is taken as pressed, anything lower as released.
    if (button->level >= 0.5f) {
      // At the end the button leads to, the press is dropped before any state changes: "back" does
      // nothing at 0, "forward" nothing at 1.
      if (scale_value == (role.atStart ? 0.0f : 1.0f)) return;
      // Must precede the step, or the release below would find no difference and reset_value would
      // miss the old position.
      press_value = scale_value;
      (this->*role.step)();
      sliding_state = role.state;
      if (role.operated) MarkHolderOperated(GetViewHolder());
      ArmRepeat(kRepeatFirstDelayMs);
    } else {
      if (press_value != scale_value) reset_value = press_value;
      StopRepeat();
      SendAction(kScalePressEnded);
    }
    return;
  }
}

void Scale::MenuEntryChosen(NamedObject* sender) {
  float target = 0;
  if (NameIs(sender, "MenuScrollHere")) {
    // GetInstanceMenu has stored the value for the pointer's position in press_value, so no hit
    // test is needed once the menu is up.
    target = press_value;
  } else if (NameIs(sender, "MenuScrollRst")) {
    target = reset_value;
  } else if (NameIs(sender, "MenuScrollTop")) {
    target = 0;
  } else if (NameIs(sender, "MenuScrollBot")) {
    target = 1;
  } else {
    return;
  }
  // Leaves before reset_value is overwritten, so choosing the current position keeps the earlier
  // one available.
  if (scale_value == target) return;
  // Makes the reset entry work both ways: going from 0.2 to the bottom stores 0.2, and a reset
  // then returns to 0.2 and stores 1.
  reset_value = scale_value;
  SetThumb(target, true);
  SendAction(kScaleDragged);
}

NamedDrawingObject* Scale::GetInstanceMenu(DrawingComposite*) {
  // Only scroll bars have this menu, and only while the cover is below 1, that is, while there is
  // something to scroll.
  if (!(style & kScaleScrollbar) || cover >= 1) return nullptr;
  XY at = g_platformContext ? g_platformContext->lastPointerPosition : XY{0, 0};
  ConvertAbs2LogPos(this, at);
  unsigned long hit = 0;
  const float p = ScaleHitPosition(at.x, at.y, hit);
  sliding_state = hit;
  const float t = ThumbLength();
  const float length = ScaleLength();
  // Keeps the division below from a zero or negative divisor when the thumb fills the scale.
  if (t >= length) return nullptr;
  // The value that would centre the thumb on the pointer: with length 200 and thumb 50, p = 100
  // gives 75 / 150 = 0.5. Near the ends the centre can't be reached, so p = 10 gives 0.
  press_value = std::clamp((p - t / 2) / (length - t), 0.0f, 1.0f);
  ScaleMenuMaker* maker = ScaleMenus();
  if (!maker || !maker->MakeEntryMenu(this, kMenuEntries, static_cast<int>(std::size(kMenuEntries)))) return nullptr;
  return this;
}
