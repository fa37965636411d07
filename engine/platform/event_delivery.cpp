/*
 * Updates the shared platform context around one synchronous dispatch, so handlers read keyboard
 * and pointer state that matches their event. Keyboard state comes first, then the pointer
 * position, then the call to WhenEvent. An event without a message changes nothing.
 */
#include "engine/platform/event_delivery.h"

#include "engine/os/event.h"
#include "engine/os/window.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"

namespace {

// Kinds outside this list leave the stored keyboard state as it was.
bool CarriesInputFlags(os::EventKind kind) {
  switch (kind) {
    case os::EventKind::kButtonPress:
    case os::EventKind::kButtonRelease:
    case os::EventKind::kDoubleClick:
    case os::EventKind::kWheel:
    case os::EventKind::kMotion:
    case os::EventKind::kKeyDown:
    case os::EventKind::kKeyUp:
    case os::EventKind::kChar: return true;
    default: return false;
  }
}

// The horizontal wheel's number lies outside the run from move to wheel, so it needs its own test.
bool IsPointerMessage(unsigned message) {
  return (message >= kWmMouseMove && message <= kWmMouseWheel) || message == kWmMouseHWheel;
}

}  // namespace

int DeliverOsEvent(WinObject* object, os::Window* window, const os::Event& e) {
  if (!object) return 0;
  std::optional<WinMessage> message = MessageOfOsEvent(e, window);
  if (!message) return 0;
  PlatformContext* context = g_platformContext;
  if (context && CarriesInputFlags(e.kind)) context->keyboardState = KeyStatusOfOsFlags(e.flags);

  MessageEvent event(*message);
  int code = event.EventCode();
  // Only the window the pointer came into hears the cursor enter.
  if (code == kEventCursorEnter && (!window || message->wParam != window->Id())) code = int(message->message);
  if (context && IsPointerMessage(message->message)) context->lastPointerPosition = event.Position();
  if (context && code == kEventButtonPress) context->lastPressPosition = event.Position();
  // This return comes after the position updates, so a move without an engine event still records
  // the pointer.
  if (code < kEventFirst) return 0;

  if (e.kind == os::EventKind::kDropFiles)
    if (auto* receiver = dynamic_cast<WinOSObject*>(object)) receiver->SetDroppedFiles(e.files);
  const int result = object->WhenEvent(object, code, &event);
  const bool dragging = message->message == kWmMouseMove && (message->wParam & (kMkLButton | kMkRButton | kMkMButton));
  // Set after the call, so during a drag the handler still sees the previous position and can
  // measure the step from it.
  if (context && dragging) context->lastPressPosition = event.Position();
  return result;
}
