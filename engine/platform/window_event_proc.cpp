/*
 * Keeps a map from system windows to window objects and routes window events through it: look up
 * the object, deliver the event, then act on destruction or an untaken close request. The map
 * holds plain pointers and owns neither side.
 */
#include "engine/platform/window_event_proc.h"

#include <map>

#include "engine/os/event.h"
#include "engine/os/window.h"
#include "engine/platform/event_delivery.h"
#include "engine/platform/platform_context.h"

namespace {

std::map<const os::Window*, WinObject*>& Bindings() {
  static std::map<const os::Window*, WinObject*> bindings;
  return bindings;
}

}  // namespace

void BindWindowObject(const os::Window* window, WinObject* object) {
  if (!window) return;
  if (object) {
    Bindings()[window] = object;
  } else {
    Bindings().erase(window);
  }
}

WinObject* GetWindowObject(const os::Window* window) {
  // A lookup with find adds no entry for an unknown window, as indexing the map would.
  auto found = Bindings().find(window);
  return found == Bindings().end() ? nullptr : found->second;
}

int WYMWindowEventProc(os::Window* window, const os::Event& event) {
  if (!g_platformContext) return 0;
  WinObject* object = GetWindowObject(window);
  if (!object) return 0;
  const int result = DeliverOsEvent(object, window, event);
  if (event.kind == os::EventKind::kDestroy) BindWindowObject(window, nullptr);
  // A close request that nobody took destroys the window; its object hears
  // the destruction as usual.
  if (event.kind == os::EventKind::kClose && result == 0) window->Destroy();
  return result;
}
