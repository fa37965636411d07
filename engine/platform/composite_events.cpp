// The events of a composite's window: input goes to a modal dialogue, a
// focus or grab window, the keyboard grab child, the child under the
// pointer or the composite itself; window-level events become the
// composite's window handlers ("OnWindowExpose", "OnWindowActivate", ...).
#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/memory.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/user_actions.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value.h"

namespace {

// The window was minimised (no name among the shared event codes).
constexpr int kEventMinimized = 1037;
// Input that a modal dialogue takes over: these raise the dialogue...
bool RaisesModalDialogue(int code) {
  switch (code) {
    case kEventButtonPress:
    case kEventButtonRelease:
    case kEventDoubleClick:
    case kEventMinimized:
    case kEventCaptureChanged:
    case kEventCharacter:
    case kEventFunctionKey:
    case kEventKeyUp:
    case kEventLoseFocus:
    case kEventNull:
      return true;
    default:
      return false;
  }
}

// ...and these are dropped.
bool DroppedUnderModalDialogue(int code) {
  // ModalRedirect answers true for these without raising anything, so a pointer merely crossing
  // the blocked window does not bring the dialogue forward.
  return code == kEventDrag || code == kEventPointerMove || code == kEventWheel;
}

// Null is accepted, so the result of DrawableOf can be passed in unchecked.
bool IsDrawableClass(NamedDrawingObject* object) { return object && object->IsObjectOf("Drawable"); }

}  // namespace

// ---- Common rules ------------------------------------------------------------------------

// Frames draw the borders of an active window apart from those of an
// inactive one: a change repaints the window.
void DrawingComposite::ShowWindowActive(bool active) {
  const bool was = state & kDrawStateWindowActive;
  if (active)
    state |= kDrawStateWindowActive;
  else
    state &= ~kDrawStateWindowActive;
  if (was != active) UpdateSelf(0);
}

// True tells the caller that the event is used up and must go no further. A character typed while
// a modal dialogue is open raises the dialogue and never reaches HandleKey. A dialogue that has no
// window does not block, so the composite keeps its input until the dialogue is open.
bool DrawingComposite::ModalRedirect(int code) {
  if (!modalDialog || !modalDialog->window) return false;
  if (RaisesModalDialogue(code)) {
    modalDialog->window->Raise();
    return true;
  }
  if (code == kEventActivate) {
    // The composite skips its own ShowWindowActive in this case, so the dialogue is marked active
    // in its place. The bit is set directly, which asks for no repaint here.
    modalDialog->state |= kDrawStateWindowActive;
    modalDialog->window->Raise();
    return true;
  }
  return DroppedUnderModalDialogue(code);
}

NamedDrawingObject* DrawingComposite::FirstDrawableChild() {
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* child = DrawableOf(node); IsDrawableClass(child)) return child;
  return nullptr;
}

// The first drawable child is asked before the composite, and the search ends at the first
// receiver that ran the handler, so at most one runs. When none did, the answer keeps the value
// the caller gave it.
bool DrawingComposite::CallWindowHandler(const char* handler, bool* answer) {
  for (NamedDrawingObject* receiver : {FirstDrawableChild(), static_cast<NamedDrawingObject*>(this)}) {
    if (!receiver) continue;
    TaggedValue result;
    const bool ran = receiver->CallScriptHandler(handler, nullptr, result);
    if (ran && answer) *answer = result.value.u != 0;
    // The result is released on each pass, whether or not a handler ran, and only after the answer
    // has been read from it.
    result.Clearance();
    if (ran) return true;
  }
  return false;
}

// ---- The event table ---------------------------------------------------------------------

int DrawingComposite::WhenEvent(WinObject* win, int code, WinEventStruct* event) {
  // A recording sees the event before it is dispatched, and a false answer from RecordWindowEvent
  // swallows it.
  if ((status & kCompositeRecording) && !RecordWindowEvent(this, code, event)) return 0;
  return WhenWindowEvent(win, code, event);
}

int DrawingComposite::WhenWindowEvent(WinObject* win, int code, WinEventStruct* event) {
  // Without a window the base class takes the event, so the cases below can use the window
  // unchecked.
  if (!window) return NamedDrawingObject::WhenEvent(win, code, event);
  PlatformContext* context = g_platformContext;
  switch (code) {
    case kEventDisplay:
      RequestRedisplay(win, 0);
      CallWindowHandler("OnWindowExpose");
      return 0;
    case kEventResized: {
      const WH client = window->ClientSize();
      return SizeConfigure(client.w, client.h, 1) ? 1 : 0;
    }
    case kEventDestroy:
      // The script handler runs before WhenDestroy. Its answer is not asked for, unlike on Esc in
      // HandleKey, where it can keep the window open.
      CallWindowHandler("OnWindowDestroy");
      WhenDestroy(win);
      return 0;
    case kEventButtonPress:
      // Any press ends the just-opened phase, even one that a modal dialogue takes over. Left set,
      // the flag would stop later releases from closing a popup menu.
      status &= ~kCompositeJustOpened;
      if (ModalRedirect(code)) return 0;
      if (focusWindow) {
        focusWindow->WhenEvent(win, code, event);
      } else {
        // The mark says that the press began in this composite. Drags and releases reach its own
        // handlers only while it is set, so a release whose press went elsewhere is ignored.
        status |= kCompositeSelfPressed;
        WhenButtonPress(win, event);
      }
      DeleteObjectInQueue();
      return 0;
    case kEventButtonRelease:
      if (ModalRedirect(code)) return 0;
      // With an instance menu target but no popup menu, the release is used up here and reaches
      // neither the focus window nor WhenButtonRelease.
      if (instanceMenuTarget && !(context && context->popupMenu)) {
        DeleteObjectInQueue();
        return 0;
      }
      if (focusWindow) {
        focusWindow->WhenEvent(win, code, event);
      } else if (status & kCompositeSelfPressed) {
        WhenButtonRelease(win, event);
        status &= ~kCompositeSelfPressed;
      }
      // A composite that is itself the popup menu closes on release, with two exceptions. The
      // release of the click that opened it finds the just-opened flag still set, and a release
      // after a child was operated only clears that child's flag. The usual course is open,
      // release (stays), press (clears just-opened), release (closes).
      if (context && context->popupMenu == this) {
        if (!(status & (kCompositeJustOpened | kCompositeChildOperated))) {
          context->DeletePopMenu();
        } else {
          status &= ~kCompositeChildOperated;
        }
      }
      DeleteObjectInQueue();
      return 0;
    case kEventDoubleClick:
      if (ModalRedirect(code)) return 0;
      if (focusWindow) {
        focusWindow->WhenEvent(win, code, event);
      } else {
        WhenButtonPress(win, event);
      }
      return 0;
    case kEventMinimized:
      if (ModalRedirect(code)) return 0;
      status |= kCompositeMinimized;
      CallWindowHandler("OnWindowMinimized");
      return 0;
    case kEventCaptureChanged:
      if (ModalRedirect(code)) return 0;
      if (focusWindow) {
        focusWindow->WhenEvent(win, code, event);
      } else if (focusChild) {
        ChildReleaseFocus();
      }
      return 0;
    case kEventCharacter:
      if (ModalRedirect(code)) return 0;
      if (grabWindow) {
        grabWindow->WhenEvent(win, code, event);
      } else {
        HandleKey(win, code, event);
      }
      return 0;
    case kEventFunctionKey:
      if (ModalRedirect(code)) return 0;
      if (grabWindow) {
        grabWindow->WhenEvent(win, code, event);
      } else {
        HandleKeyDown(event);
      }
      return 0;
    case kEventKeyDown:
      if (ModalRedirect(code)) return 0;
      if (grabWindow) {
        grabWindow->WhenEvent(win, code, event);
      } else if (event) {
        char text[8] = {};
        const unsigned key = event->Character(text, sizeof text, 0);
        // Only Alt and Shift pressed by themselves are handled here; other keys are left to the
        // character and function key events.
        if (key == kKeyAlt || key == kKeyShift) HandleKey(win, code, event);
      }
      return 0;
    case kEventKeyUp:
      if (ModalRedirect(code)) return 0;
      if (grabWindow) {
        grabWindow->WhenEvent(win, code, event);
      } else if (grabChild) {
        grabChild->WhenEvent(win, code, event);
      }
      return 0;
    case kEventLoseFocus:
      if (ModalRedirect(code)) return 0;
      if (grabWindow) grabWindow->WhenEvent(win, code, event);
      return 0;
    case kEventCursorEnter:
      WhenEnterWindow(win, event);
      CallWindowHandler("OnWindowEnter");
      return 0;
    case kEventCursorLeave:
    case kEventMouseLeave:
      WhenLeaveWindow(win, event);
      CallWindowHandler("OnWindowLeave");
      return 0;
    case kEventActivate:
      if (ModalRedirect(code)) return 0;
      ShowWindowActive(true);
      // The user's own activation: the playback takes the pointer position
      // afresh from the next live move.
      if (event && !event->RecordedAction()) ForgetPlaybackPointer(this);
      for (NamedDrawingObject* sensor = activeSensors.First(); sensor; sensor = activeSensors.Next())
        sensor->WhenEvent(win, code, event);
      CallWindowHandler("OnWindowActivate");
      return 0;
    case kEventDeactivate:
      if (focusWindow) focusWindow->WhenEvent(win, code, event);
      if (NamedDrawingObject* lost = focusChild) {
        // The pointer is cleared before LoseFocus runs, so code called from there already finds no
        // focus child.
        focusChild = nullptr;
        lost->LoseFocus();
      }
      focusType = nullptr;
      focusCarrier = nullptr;
      if (context) {
        context->HideHintInfo(nullptr);
        // Losing activation closes a popup menu, except when this composite is the menu.
        if (context->popupMenu != this) context->DeletePopMenu();
      }
      status &= ~(kCompositeIdle | kCompositeIdleSeen);
      ShowWindowActive(false);
      for (NamedDrawingObject* sensor = activeSensors.First(); sensor; sensor = activeSensors.Next())
        sensor->WhenEvent(win, code, event);
      CallWindowHandler("OnWindowDeactivate");
      return 0;
    case kEventDrag:
      if (ModalRedirect(code) || instanceMenuTarget) return 0;
      // The position is recorded even when the drag then goes to a focus window or to nobody.
      if (event) lastPointer = event->Position();
      if (focusWindow) {
        focusWindow->WhenEvent(win, code, event);
      } else if (status & kCompositeSelfPressed) {
        WhenDrag(win, event);
      }
      return 0;
    case kEventPointerMove:
    case kEventWheel:
      RoutePointer(win, code, event);
      return 0;
    case kEventNull:
      if (ModalRedirect(code)) return 0;
      if (focusWindow) focusWindow->WhenEvent(win, code, event);
      status |= kCompositeIdle;
      return 0;
    case kEventMciNotify:
      if (event) WhenDeviceSignal(static_cast<uintptr_t>(event->LParam()), event->WParam());
      return 0;
    case kEventDisplayChange:
      if (context) context->ReloadDisplayMetrics();
      return 0;
    case kEventDeviceChange:
      // LParam carries the address of the notice and may be zero, so the code that reads the
      // notice tests for null first.
      if (event) WhenDeviceChange(event->WParam(), reinterpret_cast<const DeviceChangeNotice*>(event->LParam()));
      return 0;
    default:
      return 0;
  }
}

// ---- Devices -----------------------------------------------------------------------------

std::optional<std::string> DeviceChangeDrive(uintptr_t change, const DeviceChangeNotice* notice) {
  // Only an arriving volume yields a drive, so a removal is reported to the script without one.
  if (change != kDeviceArrival || !notice || notice->deviceType != kDeviceTypeVolume) return std::nullopt;
  // An empty mask has to stop here, because the calculation below would turn it into -1.
  if (!notice->unitMask) return std::nullopt;
  // The highest set bit names the drive, so several units arriving together give only the last
  // letter. Mask 0x18 (D: and E:) has a bit width of 5, which makes drive 4, "E:".
  const int drive = std::bit_width(notice->unitMask) - 1;
  // Drives run from A: to Z:.
  if (drive >= 26) return std::nullopt;
  return std::string{char('A' + drive), ':'};
}

void DrawingComposite::WhenDeviceChange(uintptr_t change, const DeviceChangeNotice* notice) {
  if (change != kDeviceArrival && change != kDeviceRemoveComplete) return;
  // A changed medium in a drive is no new device.
  if (change == kDeviceArrival && notice && notice->deviceType == kDeviceTypeVolume &&
      (notice->volumeFlags & kVolumeMediaChanged))
    return;
  const std::optional<std::string> drive = DeviceChangeDrive(change, notice);
  DictionaryPtr args = NewHandlerArguments(this);
  // If the String type is not registered, the handler is still called, but without its argument.
  if (ObjType* type = KernelType(kKernelString)) {
    Value v = ZeroValue();
    v.p = drive ? NewString(drive->c_str()) : nullptr;
    TaggedValue value(type, v);
    // The new object is placed under the argument dictionary, which is why no pointer to it is
    // kept here.
    new ObjectValue("driver", args.get(), value);
  }
  // CallWindowHandler would not do here, since it passes no arguments.
  CallHandler("OnDeviceChanged", std::move(args));
}

// ---- Keys --------------------------------------------------------------------------------

namespace {

// Shift, Ctrl and Alt: the key-state bits that name an accelerator.
constexpr unsigned long kAcceleratorModifiers = 0x7;

}  // namespace

// A script turns every accelerator off by defining a global variable of this
// name (spelled as scripts have always written it).
bool AcceleratorsDisabled() {
  if (!g_scriptContext) return false;
  SearchResult found;
  g_scriptContext->SearchGlobalName("DisableAccelorator", found);
  // Only the existence of the name counts. Its value is not read, so a script that defines it as 0
  // turns accelerators off as well.
  return found.Found();
}

// The window's own style is enough; otherwise the platform context decides, and without a context
// the answer is no.
bool DrawingComposite::ClosesOnEscape() {
  if (win_style & kCompositeStyleEnableEsc) return true;
  return g_platformContext && g_platformContext->EscapeClosesApplicationWindow(this);
}

// A key passes through stages, and a stage that uses it ends the walk: closing on Esc, the Ctrl
// combinations, the composite's own key handling, and last the grab child or, without one, the
// first drawable child.
void DrawingComposite::HandleKey(WinObject*, int, WinEventStruct* event) {
  if (!event) return;
  char text[8] = {};
  const unsigned key = event->Character(text, sizeof text, 0);
  PlatformContext* context = g_platformContext;
  if (key == kKeyEsc && ClosesOnEscape()) {
    // Hosted applications leave closing to their host.
    if (context && (context->appMode == 4 || context->appMode == 5)) return;
    bool answer = false;
    // The window closes when no handler ran or when the handler answered non-zero; a handler that
    // answers 0 keeps it open.
    if (!CallWindowHandler("OnWindowDestroy", &answer) || answer) CloseWindow();
    return;
  }
  // Reached only when Esc does not close the window. The handler does not use up the key, which
  // goes on to the stages below.
  if (key == kKeyEsc) CallWindowHandler("OnEscape");
  // The key state kept by the context takes precedence over the event's own, which serves only
  // when there is no context.
  const unsigned long keyState = context ? context->keyboardState : event->KeyStatus();
  // With Ctrl down, the grab child comes first, then the script accelerators, then
  // WhenAcceleratorKey. Turning accelerators off skips only the middle step, and the key never
  // goes on to the plain key handling below.
  if (keyState & kKeyStatusCtrl) {
    if (grabChild && grabChild->WhenAcceleratorKey(key, text)) return;
    if (!AcceleratorsDisabled() && RunAccelerator(key, keyState & kAcceleratorModifiers)) return;
    WhenAcceleratorKey(key, text);
    return;
  }
  // Esc is offered to a grab child, but unlike other keys it does not fall to the first drawable
  // child when there is none.
  if (key == kKeyEsc) {
    if (!NamedDrawingObject::WhenKey(key, text) && grabChild) grabChild->WhenKey(key, text);
    return;
  }
  if (NamedDrawingObject::WhenKey(key, text)) return;
  if (!grabChild) {
    if (NamedDrawingObject* first = FirstDrawableChild()) first->WhenKey(key, text);
  } else if (key) {
    grabChild->WhenKey(key, text);
  }
}

// Function keys, editing keys with Alt and the characters typed with Alt
// (the system character message): the accelerator named by the key and the
// event's own key state runs, so Alt+letter reaches the shortcut letters of
// buttons and menus.
void DrawingComposite::HandleKeyDown(WinEventStruct* event) {
  if (!event) return;
  char text[8] = {};
  const unsigned key = event->Character(text, sizeof text, 0);
  // F1 is offered to the composite before the grab child; if it is declined, the usual order
  // follows.
  if (key == kKeyF1 && NamedDrawingObject::WhenKey(key, text)) return;
  if (grabChild && grabChild->WhenAcceleratorKey(key, text)) return;
  if (RunAccelerator(key, event->KeyStatus() & kAcceleratorModifiers)) return;
  WhenAcceleratorKey(key, text);
}

// The last stop for a key that no accelerator took: the composite, then its first drawable child.
// False means that neither used it, as when there is no such child.
bool DrawingComposite::WhenAcceleratorKey(unsigned key, const char* text) {
  // The qualified call is not virtual, so an override such as AppDialogue::WhenKey does not run
  // from here.
  if (NamedDrawingObject::WhenKey(key, text)) return true;
  NamedDrawingObject* first = FirstDrawableChild();
  return first && first->WhenKey(key, text);
}
