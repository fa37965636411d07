/*
 * Turns mouse, accelerator, timer and script input into a button's on/off level, redraws, sounds
 * and notifications. WhenEvent moves `phase` between idle, focused, pressed and pressed outside;
 * the press and release steps change `level`, and ActivateButton reports a completed click. These
 * are separate, so dragging the pointer off a pressed button releases it without activating it.
 * `buttonFlags` ties the steps to drawing: VisualUpdateRequest draws only while the pending bit is
 * set.
 */
#include "engine/ui/controls/buttons/drawing_button.h"

#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The "MultiSel" bit of a frame's show style.
constexpr unsigned long kShowMultiSelect = 1ul << 20;
// The container tag bit of frames: they hear item selections and lend
// their sounds to buttons.
constexpr unsigned long kTagSelectionHolder = kTagFrame;

bool TellsFrames(NamedObject* object) { return object && (object->ObjTag() & kTagSelectionHolder); }

NamedObject* SoundChild(NamedObject* holder, const char* name) {
  // A child of the right name that is not a "Sound" counts as missing, so the searches below go on
  // to the next owner.
  NamedObject* found = NamedObjectOf(holder->MyChild(name));
  return found && found->IsObjectOf("Sound") ? found : nullptr;
}

void RaiseButtonEvent(DrawingButton* button, const char* handler) {
  TaggedValue result;
  button->CallScriptHandler(handler, nullptr, result);
  // The handler's result is not used, but it still has to be cleared after the call.
  result.Clearance();
}

}  // namespace

DrawingButton* ButtonOf(NamedObject* object) { return dynamic_cast<DrawingButton*>(object); }

bool UnusableButtonSide(float v) {
  // 120000 is the base of pixel counts: 120000 itself means 0 pixels and is unusable, while 120016
  // means 16 pixels and passes.
  return v <= 0 || v == 100000.0f || (v >= 200000.0f && v <= 600000.0f) || (v > 110000.0f && v <= 120000.0f);
}

DrawingButton::DrawingButton(unsigned long classId, const char* name, NamedObject* parent)
    : Sizable(classId, name, parent) {}

// ---- State steps ------------------------------------------------------------------------

bool DrawingButton::InRadioGroup() {
  Frame* owner = FrameOf(parent);
  return IsToggle() && owner && !(owner->show_style & kShowMultiSelect);
}

void DrawingButton::Notify(unsigned short code) {
  if (NotifyConnection(this, code, nullptr)) return;
  if (NamedObject* owner = ParentObject()) owner->ActionNotify(this, code, nullptr);
}

void DrawingButton::FinishStateStep() {
  // The marks (0x7) include the pending bit (0x2). Without them VisualUpdateRequest would return
  // at once and the new level would not be drawn; after the draw that bit is consumed.
  buttonFlags |= kButtonChangeMarks;
  VisualUpdateRequest(this);
  if (style & kButtonNotifyStateChange) Notify(kNotifyStateChanged);
}

void DrawingButton::button_press() {
  // The focus is requested before the script handler and the level change. A button that is its
  // own view holder has nobody to ask.
  if (NamedDrawingObject* holder = GetViewHolder(); holder && holder != this) holder->ChildRequestFocus(this, 0, 1);
  RaiseButtonEvent(this, "OnButtonPress");
  if (IsToggle()) {
    if (!IsOn()) {
      // A toggle that is off goes on. One that is on goes off only outside a radio group, so
      // pressing the chosen radio button leaves it chosen.
      level = 1;
    } else if (!InRadioGroup()) {
      level = 0;
    }
  } else if (IsOn()) {
    // A push button already on has nothing to change, so it skips the redraw and the state
    // notification; the script event has been raised by then.
    buttonFlags &= uint8_t(~kButtonStateChanged);
    return;
  } else {
    level = 1;
  }
  FinishStateStep();
}

void DrawingButton::button_release() {
  RaiseButtonEvent(this, "OnButtonRelease");
  if (IsToggle()) {
    // A toggle gets here when the pointer is dragged off it while pressed: a press took it from 0
    // to 1, and this flips it back to 0.
    level = IsOn() ? 0.0f : 1.0f;
  } else if (IsOn()) {
    level = 0;
  } else {
    buttonFlags &= uint8_t(~kButtonStateChanged);
    return;
  }
  FinishStateStep();
}

void DrawingButton::SwapSounds(NamedObject* stopping, NamedObject* starting) {
  // Only a sound that is playing is stopped. Either argument may be null, as the searches leave
  // null for a sound they did not find.
  if (stopping && EffectSoundPlaying(stopping)) PlayEffectSound(stopping, false);
  if (starting) PlayEffectSound(starting, true);
}

void DrawingButton::ButtonPress() {
  button_press();
  NamedObject* press = nullptr;
  NamedObject* release = nullptr;
  // The search runs after the state step, so it sees the sound children as the script handler left
  // them.
  FindPressSounds(this, press, release);
  SwapSounds(release, press);
}

void DrawingButton::ButtonRelease() {
  button_release();
  NamedObject* press = nullptr;
  NamedObject* release = nullptr;
  FindPressSounds(this, press, release);
  SwapSounds(press, release);
}

void DrawingButton::VisualUpdateRequest(NamedDrawingObject*) {
  if (!(buttonFlags & kButtonVisualPending)) return;
  // Cleared before drawing, so a further request made during UpdateSelf does not draw again.
  buttonFlags &= uint8_t(~kButtonVisualPending);
  UpdateSelf(0);
}

void DrawingButton::SetState(float value, unsigned char notify) {
  // The comparison is exact, not by IsOn: going from 0 to 0.3 counts as a change although the
  // button stays off.
  if (value == level) {
    buttonFlags &= uint8_t(~kButtonStateChanged);
    return;
  }
  level = value;
  // StateChanged sets the pending bit too. With notify the redraw consumes it; without, it is
  // dropped below so that a later request does not draw this change.
  StateChanged();
  if (notify)
    VisualUpdateRequest(this);
  else
    buttonFlags &= uint8_t(~kButtonVisualPending);
}

unsigned char DrawingButton::Selected(unsigned char redraw) {
  if (!IsToggle()) return 0;
  level = 1;
  buttonFlags |= kButtonChangeMarks;
  // Without redraw the pending bit stays set, so the next VisualUpdateRequest draws the change. No
  // script event or notification is sent from here.
  if (redraw) VisualUpdateRequest(this);
  return 0;
}

unsigned char DrawingButton::Deselected(unsigned char redraw) {
  if (!IsToggle()) return 0;
  level = 0;
  buttonFlags |= kButtonChangeMarks;
  if (redraw) VisualUpdateRequest(this);
  return 0;
}

// ---- Activation ---------------------------------------------------------------------------

void ActivateButton(NamedObject* object) {
  DrawingButton* button = ButtonOf(object);
  if (!button) return;
  RaiseButtonEvent(button, "OnButtonActivate");
  // The link is followed after the script event and before the owner is notified.
  if (button->link && g_platformContext) g_platformContext->LoadHyperTarget(button->link, button->target, button);
  NamedObject* owner = button->ParentObject();
  if (!button->IsToggle()) {
    // The owner is notified only when no connection has taken the code.
    if (!button->NotifyConnection(button, kNotifyPushActivated, nullptr) && owner)
      owner->ActionNotify(button, kNotifyPushActivated, nullptr);
    return;
  }
  // This code goes straight to the owner, past the connections, and only when the toggle ended up
  // on. The next one is sent for both states and offers itself to the connections first.
  if (owner && button->IsOn()) owner->ActionNotify(button, kNotifyToggleOn, nullptr);
  if (!button->NotifyConnection(button, kNotifyToggleActivated, nullptr) && owner)
    owner->ActionNotify(button, kNotifyToggleActivated, nullptr);
  // Raised whether the toggle went on or off; a handler that cares must look at the button's
  // state.
  if (TellsFrames(owner)) CallItemScriptEvent("OnItemSelected", owner, button);
}

void DrawingButton::AcceleratorKey(NamedObject*) {
  if (!IsToggle()) {
    // A key has no press step. Setting the level to 1 first lets button_release find the button on
    // and take it to 0 with a redraw; at 0 it would return early.
    level = 1;
    ButtonRelease();
  }
  ActivateButton(this);
}

// ---- Sounds -------------------------------------------------------------------------------

void FindFocusSounds(NamedObject* from, NamedObject*& lose, NamedObject*& grab) {
  lose = grab = nullptr;
  for (NamedObject* at = from; at; at = at->ParentObject()) {
    const bool button = at->ObjTag2() == kKindButton;
    // Owners that are neither buttons nor frames are passed over, even if they have children with
    // these names.
    if (!button && !TellsFrames(at)) continue;
    lose = SoundChild(at, "lose_sound");
    grab = SoundChild(at, "grab_sound");
    // "focus_sound" is a fallback for frames only, used when the frame has no "grab_sound".
    if (!button && !grab) grab = SoundChild(at, "focus_sound");
    // Both sounds come from one holder. A button with only a "lose_sound" ends the search, and its
    // frame's "grab_sound" is not used.
    if (lose || grab) return;
  }
}

void FindPressSounds(NamedObject* from, NamedObject*& press, NamedObject*& release) {
  press = release = nullptr;
  for (NamedObject* at = from; at; at = at->ParentObject()) {
    if (at->ObjTag2() != kKindButton && !TellsFrames(at)) continue;
    press = SoundChild(at, "press_sound");
    release = SoundChild(at, "release_sound");
    // As with the focus sounds, one hit ends the search: a button with only a "press_sound" is
    // silent on release even if its frame has a "release_sound".
    if (press || release) return;
  }
}

// ---- Focus --------------------------------------------------------------------------------

void DrawingButton::RedrawWhenCursorSensitive() {
  if (draw_style & kDrawStyleCursorSensitive) UpdateSelf(0);
}

void DrawingButton::GetFocus() {
  Sizable::GetFocus();
  // Only the idle phase moves on. HandleLeftPress enters the pressed phase before the press step
  // asks for the focus, and gaining it must not undo that phase.
  if (phase == kPhaseIdle) phase = kPhaseFocused;
  NamedObject* lose = nullptr;
  NamedObject* grab = nullptr;
  FindFocusSounds(this, lose, grab);
  SwapSounds(lose, grab);
  RedrawWhenCursorSensitive();
}

void DrawingButton::LoseFocus() {
  Sizable::LoseFocus();
  // Losing the focus ends a press under way as well: a mouse release that follows is handled as
  // idle and does not activate.
  phase = kPhaseIdle;
  NamedObject* lose = nullptr;
  NamedObject* grab = nullptr;
  FindFocusSounds(this, lose, grab);
  SwapSounds(grab, lose);
  RedrawWhenCursorSensitive();
}

// ---- Mouse --------------------------------------------------------------------------------

bool DrawingButton::PointInside(const XY& point) { return HitBox(point.x, point.y, nullptr, 0); }

void DrawingButton::HandleLeftPress() {
  phase = kPhasePressed;
  ButtonPress();
  // The armed bit keeps a second timer from being added while one is running. It is set only when
  // a timer was really added.
  if ((style & kButtonHoldTimer) && !(buttonFlags & kButtonHoldArmed) && g_platformContext) {
    g_platformContext->AddTimerEvent(0, this, kTimerButtonHold, nullptr, kButtonHoldDelayMs);
    buttonFlags |= kButtonHoldArmed;
  }
}

void DrawingButton::DisarmHoldTimer() {
  if (!(buttonFlags & kButtonHoldArmed)) return;
  if (g_platformContext) g_platformContext->DeleteTimerEvents(this);
  buttonFlags &= uint8_t(~kButtonHoldArmed);
}

void DrawingButton::ReleaseStep(const XY* at) {
  // Done first in whatever phase, so a release before the delay is up sends no hold notification.
  DisarmHoldTimer();
  NamedDrawingObject* holder = GetViewHolder();
  if (holder == this) holder = nullptr;
  switch (phase) {
    case kPhasePressed:
      phase = kPhaseFocused;
      // A toggle already changed its level on the press; releasing it here would flip it back.
      // Only push buttons take the release step.
      if (!IsToggle()) {
        ButtonRelease();
        if (auto* dialogue = dynamic_cast<AppDialogue*>(holder)) dialogue->currentNotifier = this;
      }
      // The focus is given back before activation, so scripts and owners notified by
      // ActivateButton run after that.
      if (holder) holder->ChildReleaseFocus();
      ActivateButton(this);
      break;
    case kPhasePressedOutside:
      if (holder) holder->ChildReleaseFocus();
      break;
    case kPhaseIdle: {
      if (!at || !holder) break;
      const XY origin = ActualDrawPosition();
      const WH size = Size();
      // The right and bottom edges are outside: with origin 10 and width 20, x = 29 is inside and
      // x = 30 is not.
      if (at->x >= origin.x && at->y >= origin.y && at->x < origin.x + size.w && at->y < origin.y + size.h)
        holder->ChildRequestFocus(this, 0, 1);
      break;
    }
    default:
      break;
  }
}

void DrawingButton::WhenCursorOn(WinEventStruct* event) {
  // A missing event counts as outside, so it releases a pressed button.
  const bool inside = event && PointInside(event->Position());
  NamedDrawingObject* holder = GetViewHolder();
  if (holder == this) holder = nullptr;
  switch (phase) {
    case kPhaseIdle:
      if (holder) holder->ChildRequestFocus(this, 0, 1);
      break;
    case kPhaseFocused:
      if (!inside) {
        phase = kPhaseIdle;
        if (holder) holder->ChildReleaseFocus();
      }
      break;
    case kPhasePressed:
      if (!inside) {
        // The button comes up but stays in a press of its own: coming back presses it again, while
        // letting go outside does not activate it.
        phase = kPhasePressedOutside;
        ButtonRelease();
      }
      break;
    case kPhasePressedOutside:
      if (inside) {
        phase = kPhasePressed;
        ButtonPress();
        if (holder) holder->ChildRequestFocus(this, 0, 1);
      }
      break;
    default:
      break;
  }
}

int DrawingButton::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // An inert button leaves its events to the base class, so neither its phase nor its level moves
  // here.
  if (IsInert()) return Sizable::WhenEvent(window, code, event);
  switch (code) {
    case kEventButtonPress:
      // The hint is hidden for a press of any mouse button, before the test for button 1.
      if ((draw_style & kDrawStylePopHint) && g_platformContext) g_platformContext->HideHintInfo(this);
      if (!event || event->Button() != 1) return Sizable::WhenEvent(window, code, event);
      HandleLeftPress();
      return 0;
    case kEventButtonRelease:
      if (!event || event->Button() != 1) return Sizable::WhenEvent(window, code, event);
      {
        const XY at = event->Position();
        ReleaseStep(&at);
      }
      return 0;
    case kEventDrag:
      // Drags are used up here, while plain pointer moves also go on to the base class.
      WhenCursorOn(event);
      return 0;
    case kEventPointerMove:
      WhenCursorOn(event);
      return Sizable::WhenEvent(window, code, event);
    default:
      return Sizable::WhenEvent(window, code, event);
  }
}

// ---- Hold timer ---------------------------------------------------------------------------

void DrawingButton::WhenTimerEvent(unsigned int code, void* data) {
  if (code != kTimerButtonHold) {
    Sizable::WhenTimerEvent(code, data);
    return;
  }
  // The timer has fired, so the bit is cleared before notifying and the next press can arm a new
  // one. The phase is left alone, so letting go inside can still activate the button.
  buttonFlags &= uint8_t(~kButtonHoldArmed);
  Notify(kNotifyHoldExpired);
}

// ---- Enabling -----------------------------------------------------------------------------

void DrawingButton::Disable(unsigned char redraw) {
  if (style & kButtonDisabled) return;
  NamedDrawingObject* holder = GetViewHolder();
  if (holder && holder != this && holder->FocusChild()) holder->ChildReleaseFocus();
  // The disabled state is kept twice, in the drawable's `state` and in `style`. Both change
  // together here and in Enable, and the style bit decides whether there is anything to do.
  NamedDrawingObject::state |= kDrawStateDisabled;
  style |= kButtonDisabled;
  if (redraw) UpdateSelf(0);
}

void DrawingButton::Enable(unsigned char redraw) {
  if (!(style & kButtonDisabled)) return;
  NamedDrawingObject::state &= ~kDrawStateDisabled;
  style &= ~kButtonDisabled;
  if (redraw) UpdateSelf(0);
}

// ---- Texts and values ---------------------------------------------------------------------

const char* DrawingButton::GetInfoText() { return info && *info ? info : Sizable::GetInfoText(); }

const char* DrawingButton::IndexName() {
  if (NamedDrawingObject::state & kDrawStateParentIndexName) return nullptr;
  // The object's own name comes first, then the info text without a leading '@': "@Save" is
  // indexed as "Save".
  if (!IsAnonymous() && Name()) return Name();
  if (!info) return nullptr;
  return info[0] == '@' ? info + 1 : info;
}

char* DrawingButton::GetObjectValue(int& length, unsigned char& callerFrees) {
  // The length counts the one letter, not the terminator. The string is newly made on each call
  // and the caller has to free it.
  length = 1;
  callerFrees = 1;
  return NewString(level < 0.5f ? "n" : "y");
}

char* DrawingButton::GetRegiterString() { return NewString(IsOn() ? "1" : "0"); }

void DrawingButton::SetRegiterString(const char* value, unsigned char redraw) {
  // Only the first character counts: null and "0" turn the button off, while "1" and even "no"
  // turn it on. No event is raised.
  level = !value || value[0] == '0' ? 0.0f : 1.0f;
  if (redraw) UpdateSelf(0);
}

NamedObject* DrawingButton::GetCursor() {
  if (style & kButtonDisabled) return Sizable::GetCursor();
  NamedObject* hand = g_platformContext ? g_platformContext->StockCursor(kStockHandPoint) : nullptr;
  // The base class's cursor also serves when there is no platform context or no stock hand.
  return hand ? hand : Sizable::GetCursor();
}

// ---- Bad input ----------------------------------------------------------------------------

namespace {

// The style bits a button knows: the named ones and the two of native code.
constexpr unsigned long kKnownButtonStyle = kButtonStyleMask & ~(1ul << 3);

// The pixels a stored side asks for: plain lengths and pixel counts; other
// forms are resolved against the encloser and are not counted here.
float AskedPixels(float side) {
  if (side > 0 && side < 100000.0f) return side / PixelLength(1);
  // A stored 120500 asks for 500 pixels. 136385 asks for 16385, one more than kMaxButtonPixels,
  // and is refused.
  if (side > 120000.0f && side < 200000.0f) return side - 120000.0f;
  return 0;
}

}  // namespace

bool DrawingButton::RefuseBadAttributes() {
  // Holds one reason only: when several values are refused, each is put back but the log names the
  // last.
  std::string refused;
  if (style & ~kKnownButtonStyle) {
    // Only the unknown bits are dropped: 0xC, bits 2 and 3, becomes 0x4 and the button remains a
    // toggle.
    style &= kKnownButtonStyle;
    refused = "an unknown style";
  }
  if (shape > kButtonShapeLast) {
    shape = kButtonShapeNone;
    refused = "an unknown shape";
  }
  for (float* side : {&width, &height}) {
    if (AskedPixels(*side) <= kMaxButtonPixels) continue;
    *side = -1.0f;
    refused = "a size beyond 16384 pixels";
  }
  if (refused.empty()) return false;
  // Without a script context the values are still put back, just without the log line.
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("Button \"") + (Name() ? Name() : "") + "\": " + refused +
                              " is not taken; the default stays");
  return true;
}

// ---- Object side --------------------------------------------------------------------------

void DrawingButton::Initialize() {
  // Comes before the base class's initialization, so that it works with the corrected style, shape
  // and sides.
  RefuseBadAttributes();
  Sizable::Initialize();
  // A radio button that starts on is reported to its frame, so the frame's selection agrees with
  // it. InRadioGroup has already made sure that the parent is a frame.
  if (IsOn() && InRadioGroup()) FrameOf(parent)->Select(this, 1, 0, 0);
}

void DrawingButton::WhenAttributeChanged(void* member) {
  NamedDrawingObject* owner = DrawableOf(parent);
  const bool drawnOwner = owner && (owner->ObjTag() & 0x1000);
  const unsigned long ready = static_cast<unsigned long>(kObjInitialized) | kObjConfigured;
  if ((member == &style || member == &shape || member == &width || member == &height) && RefuseBadAttributes())
    UpdateSelf(0);
  // Levels set before the button is both initialized and configured are not drawn from here.
  if (member == &level && drawnOwner && (flags & ready) == ready) {
    // Writing `level` directly sets no marks, so the pending bit is set by hand; otherwise the
    // request would do nothing.
    buttonFlags |= kButtonVisualPending;
    VisualUpdateRequest(this);
  }
  Sizable::WhenAttributeChanged(member);
}

void DrawingButton::Clearance() {
  MemFree(info);
  // Nulled after freeing, so GetInfoText and IndexName do not read freed memory.
  info = nullptr;
  // Removes a running hold timer before the base class is cleared, so it does not fire for a
  // button that is gone.
  DisarmHoldTimer();
  Sizable::Clearance();
}
