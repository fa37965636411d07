#include "engine/ui/containers/docking/floating_dock.h"

#include "engine/app/interface_style.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/window.h"
#include "engine/platform/win_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/script_context.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

constexpr unsigned long kDropStyles =
    kCompositeStyleFullScreen | kCompositeStyleCenter | kCompositeStyleMaxWidth | kCompositeStyleMaxHeight;
constexpr unsigned long kFloatingStyles = kCompositeStyleChild | kCompositeStylePopup | kCompositeStyleFloating |
                                          kWinStyleKeepZOrder | kWinStyleSaveUnder | kWinStyleToolWindow;

}  // namespace

FloatingDock* FloatingDockOf(TreeNode* node) { return dynamic_cast<FloatingDock*>(DrawableOf(node)); }

FloatingDock::FloatingDock(unsigned long classId, const char* name, NamedObject* parent)
    : DrawingComposite(classId, name, parent), workspace(WorkspaceOf(parent)) {}

void FloatingDock::Clearance() {
  if (workspace) workspace->LeaveFloating(this);
  frame = nullptr;
  DrawingComposite::Clearance();
}

void FloatingDock::Initialize() {
  DrawingComposite::Initialize();
  win_style = (win_style & ~kDropStyles) | kFloatingStyles;
  if (!frame)
    for (TreeNode* node : ChildrenOf(this))
      if ((frame = DockableOf(node))) break;
  if (!frame) return;
  frame->workspace = workspace;
  frame->dock_frame = nullptr;
  frame->dock_state = (frame->dock_state & ~kDockDocked) | kDockFloating;
}

void FloatingDock::OpenWindow(const char*, unsigned char keepOnScreen) {
  DrawingComposite::OpenWindow(frame ? frame->Name() : Name(), keepOnScreen);
  // The window stays above the window of the application that holds it.
  NamedDrawingObject* above = DrawableOf(parent);
  NamedDrawingObject* holder = above ? above->GetViewHolder() : nullptr;
  WinObject* own = Window();
  WinObject* main = holder ? holder->Window() : nullptr;
  if (own && main && own != main && own->WindowID() && main->WindowID()) own->WindowID()->SetOwner(main->WindowID());
}

void FloatingDock::MinimumXYWH(XYWH& rect) {
  using dock_units::U;
  rect = XYWH{kGeoUnset, -U(4), U(24), U(20)};
}

NamedDrawingObject* FloatingDock::GetWindowBkgImage(unsigned long* style) {
  InterfaceStyle* look = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  if (!look) return nullptr;
  NamedDrawingObject* image = DrawableOf(look->floating_border ? look->floating_border : look->active_border);
  if (image && style) *style = kBkgTile | (*style & kBkgNoClient);
  return image;
}

int FloatingDock::WhenEvent(WinObject* win, int code, WinEventStruct* event) {
  if (!window) return NamedDrawingObject::WhenEvent(win, code, event);
  const bool typed = code == kEventCharacter || code == kEventFunctionKey;
  const unsigned long keys = g_platformContext ? g_platformContext->keyboardState : 0;
  if (!typed || !event || GetGrabWindow() || !(keys & kKeyStatusCtrl))
    return DrawingComposite::WhenEvent(win, code, event);
  char text[8] = {};
  const unsigned key = event->Character(text, sizeof text, 0);
  if (NamedDrawingObject* focus = FocusChild(); focus && focus->WhenAcceleratorKey(key, text)) return 0;
  auto* main = dynamic_cast<DrawingComposite*>(g_scriptContext ? g_scriptContext->appModel : nullptr);
  const unsigned long modifiers = keys & (kKeyStatusShift | kKeyStatusCtrl | kKeyStatusAlt);
  if (main && main != this && main->IsAncestorOf(this, nullptr) && !AcceleratorsDisabled() &&
      main->RunAccelerator(key, modifiers))
    return 0;
  WhenAcceleratorKey(key, text);
  return 0;
}

void* FloatingDock::RefObjectDeleted(NamedObject* gone) {
  if (gone == frame) frame = nullptr;
  if (gone == workspace) workspace = nullptr;
  return DrawingComposite::RefObjectDeleted(gone);
}

XY RaisedToMinimum(NamedDrawingObject* holder, XY wanted) {
  XYWH limit{kGeoUnset, kGeoUnset, 0, 0};
  holder->MinimumXYWH(limit);
  if (limit.x != kGeoUnset && limit.x > wanted.x) wanted.x = limit.x;
  if (limit.y != kGeoUnset && limit.y > wanted.y) wanted.y = limit.y;
  return wanted;
}
