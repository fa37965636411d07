/*
 * Keeps the engine-wide platform context reachable through one global pointer and supplies the few
 * hooks that have an answer without an application: focus, places and the memo dialogue. The
 * constructor publishes the context, and the destructor withdraws it only if it is still the
 * published one.
 */
#include "engine/platform/platform_context.h"

#include "engine/os/display.h"
#include "engine/os/window.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"

PlatformContext* g_platformContext = nullptr;
CookieEditDialogueFn g_cookieEditDialogue = nullptr;

std::optional<std::string> PlatformContext::StartCookieEditDialogue(const char* category, const char* memo,
                                                                    const char* current, const char* title,
                                                                    const char* help, NamedDrawingObject* object) {
  // Without an installed editor the result is the same as for a cancelled dialogue.
  if (!g_cookieEditDialogue) return std::nullopt;
  return g_cookieEditDialogue(category, memo, current, title, help, object);
}

std::vector<NamedDrawingObject*> PlatformContext::ObjectGroupMembers(const char* group) {
  std::vector<NamedDrawingObject*> drawables;
  for (NamedObject* member : ObjectGroupObjects(group))
    if (auto* drawable = dynamic_cast<NamedDrawingObject*>(member)) drawables.push_back(drawable);
  return drawables;
}

// Until a display is opened (and in runs without one) lengths in pixels are
// those of the headless screen.
PlatformContext::PlatformContext(long nameTableSize)
    : ScriptContext(nameTableSize), displayMetrics(ReadDisplayMetrics(nullptr)) {
  g_platformContext = this;
}

PlatformContext::~PlatformContext() {
  // Freed while the global still points here, so teardown code can reach the context.
  TreeNode::Free(desktopWindow);
  if (g_platformContext != this) return;
  // The textures and lists that 3D surfaces kept for the whole run.
  FreeRenderCache(std::move(CurrentV3dState().renderCache));
  g_platformContext = nullptr;
}

GuestPlaces PlatformContext::ApplicationPlaces() {
  GuestPlaces places;
  places.folders.push_back(workingPath);
  return places;
}

os::Window* PlatformContext::GetFocus() { return display ? display->FocusWindow() : nullptr; }

// A null window leaves the focus where it is; the previous holder is returned either way.
os::Window* PlatformContext::SetFocus(os::Window* window) {
  os::Window* previous = GetFocus();
  if (window) window->Focus();
  return previous;
}
