// The natives of "Composite" that move, size, show and stack the window and
// report its state.
#include <optional>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/window.h"
#include "engine/platform/composite_class.h"
#include "engine/platform/composite_natives.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace composite_natives {

namespace {

// The window is open (drawable state bit 0x1).
constexpr unsigned long kCompositeOpen = 0x1;
// Window objects of the window system carry this tag bit.
constexpr unsigned long kTagOSWindow = 0x10000;

DrawingComposite* AsComposite(NamedObject* self) { return dynamic_cast<DrawingComposite*>(self); }

float Given(const std::optional<double>& number) { return number ? float(*number) : 0.0f; }

// The application object while a host runs its message loop (modes 4 and 5).
bool IsHostedApplication(DrawingComposite* composite) {
  const PlatformContext* context = g_platformContext;
  return context && context->appModel == composite && (context->appMode == 4 || context->appMode == 5);
}

// After a restore or maximise, the children that follow the window's size
// (drawables that are no windows themselves, shown, sized in percent) are
// resized.
void TellChildrenOfResize(DrawingComposite* composite) {
  for (TreeNode* node : ChildrenOf(composite)) {
    auto* child = dynamic_cast<NamedDrawingObject*>(NamedObjectOf(node));
    if (!child) continue;
    const unsigned long tag = child->ObjTag();
    if (!(tag & kTagDrawing) || (tag & kTagTopLevelWindow) || (child->draw_style & kDrawStyleHidden)) continue;
    if (child->SizeHint() & 0xC) child->WhenResized(false);
  }
}

void SetTyped(TaggedValue& result, const char* typeName, unsigned long bits) {
  result.Clearance();
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(typeName) : nullptr;
  result = TaggedValue(type ? type : KernelType(kKernelAny), ZeroValue());
  result.value.u = bits;
}

}  // namespace

unsigned long WindowStatusBits(DrawingComposite* composite) {
  if (!composite) return 0;
  unsigned long bits = 0;
  const uint32_t status = composite->status;
  if ((composite->state & kCompositeOpen) && composite->window && composite->window->WindowID()) bits |= kWinStatusOpen;
  if (status & kCompositeMinimized) bits |= kWinStatusIconized;
  if (status & kCompositeMaximized) bits |= kWinStatusFullscreen;
  if (status & kCompositeFocusTaken) bits |= kWinStatusGrabMouse;
  // The keyboard grab is never reported.
  if (status & kCompositeGrabKept) bits |= kWinStatusActive;
  if (status & kCompositeIdle) bits |= kWinStatusDestroyed;
  if (status & kCompositeDestroyed) bits |= kWinStatusGone;
  return bits;
}

unsigned long MoveWindow(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kX, kY, kW, kH };
  DrawingComposite* composite = AsComposite(self);
  if (!composite) return 0;
  const std::optional<double> x = NumberArg(args, kX);
  const std::optional<double> y = NumberArg(args, kY);
  const std::optional<double> w = NumberArg(args, kW);
  const std::optional<double> h = NumberArg(args, kH);
  if (WinObject* window = composite->window) {
    WH size = window->MySize();
    if (w) size.w = ModifyGW(float(*w));
    if (h) size.h = ModifyGH(float(*h));
    const float px = ModifyGX(Given(x), size.w);
    const float py = ModifyGY(Given(y), size.h);
    // A move keeps the size: like the attribute changes, it goes through
    // the window's boundary, which places the window at once.
    window->ResetBoundary(px, py, size.w, size.h, 0);
    return 0;
  }
  // Closed: the stored attributes, codes left as they are.
  composite->win_x = Given(x);
  composite->win_y = Given(y);
  if (w && h) {
    composite->win_width = float(*w);
    composite->win_height = float(*h);
  }
  return 0;
}

unsigned long MoveWindowR(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kX, kY };
  DrawingComposite* composite = AsComposite(self);
  if (!composite) return 0;
  const float dx = Given(NumberArg(args, kX));
  const float dy = Given(NumberArg(args, kY));
  if (WinObject* window = composite->window) {
    // From where the window stands on the screen: a window of the window
    // system draws its contents from (0, 0).
    const WH size = window->MySize();
    XYWH at{};
    window->Rect(&at);
    window->ResetBoundary(at.x + ModifyGX(dx, size.w), at.y + ModifyGY(dy, size.h), at.w, at.h, 0);
    return 0;
  }
  // An unset position moves too: 100000 + 10 is 100010.
  composite->win_x += dx;
  composite->win_y += dy;
  return 0;
}

unsigned long ResizeWindow(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kW, kH };
  DrawingComposite* composite = AsComposite(self);
  if (!composite) return 0;
  const float w = ModifyGW(Given(NumberArg(args, kW)));
  const float h = ModifyGH(Given(NumberArg(args, kH)));
  if (composite->window) {
    composite->window->Resize(w, h);
  } else {
    composite->win_width = w;
    composite->win_height = h;
  }
  return 0;
}

unsigned long ResizeWindowR(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kW, kH };
  DrawingComposite* composite = AsComposite(self);
  if (!composite) return 0;
  const float w = ModifyGW(Given(NumberArg(args, kW)));
  const float h = ModifyGH(Given(NumberArg(args, kH)));
  if (WinObject* window = composite->window) {
    const WH size = window->MySize();
    window->Resize(size.w + w, size.h + h);
  } else {
    // Closed: the stored size, resolved, grows.
    composite->win_width = ModifyGW(composite->win_width) + w;
    composite->win_height = ModifyGH(composite->win_height) + h;
  }
  return 0;
}

unsigned long IconizeWindow(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  DrawingComposite* composite = AsComposite(self);
  if (!composite || !composite->window || (composite->status & kCompositeMinimized)) return 0;
  if (!(composite->status & kCompositeMaximized)) composite->window->Rect(&composite->restoreRect);
  composite->window->Minimize();
  composite->status |= kCompositeMinimized;
  return 0;
}

unsigned long RestoreWindow(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  DrawingComposite* composite = AsComposite(self);
  if (!composite || !composite->window || !(composite->status & (kCompositeMaximized | kCompositeMinimized))) return 0;
  composite->window->Restore();
  composite->status &= ~(kCompositeMaximized | kCompositeMinimized);
  TellChildrenOfResize(composite);
  return 0;
}

unsigned long MaximizeWindow(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFullscreen };
  DrawingComposite* composite = AsComposite(self);
  if (!composite || !composite->window || IsHostedApplication(composite)) return 0;
  if (!(composite->status & kCompositeMaximized)) composite->window->Rect(&composite->restoreRect);
  composite->window->Maximize(BoolArg(args, kFullscreen, true));
  composite->status = (composite->status & ~kCompositeMinimized) | kCompositeMaximized;
  TellChildrenOfResize(composite);
  return 0;
}

unsigned long RaiseWindow(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  DrawingComposite* composite = AsComposite(self);
  if (composite && composite->window) composite->window->Raise();
  return 0;
}

unsigned long LowerWindow(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  DrawingComposite* composite = AsComposite(self);
  if (composite && composite->window) composite->window->Lower();
  return 0;
}

unsigned long OpenWindow(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kTitle, kX, kY, kH, kW };
  // The position and size arguments are accepted and have no effect.
  if (DrawingComposite* composite = AsComposite(self)) composite->OpenWindow(TextArg(args, kTitle), 1);
  return 0;
}

unsigned long GetWindowStatus(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  SetTyped(result, "WinStatus", WindowStatusBits(AsComposite(self)));
  return 0;
}

unsigned long CloseWindow(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (DrawingComposite* composite = AsComposite(self)) composite->CloseWindow();
  return 0;
}

unsigned long GetWindowRect(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  DrawingComposite* composite = AsComposite(self);
  if (!composite) return 0;
  const XY at = drawable_natives::ShownPosition(composite);
  const float rect[4] = {at.x, at.y, composite->win_width, composite->win_height};
  drawable_natives::SetFloats(result, kKernelXYWH, rect, 4);
  return 0;
}

unsigned long ShowWindowClip(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kShow };
  DrawingComposite* composite = AsComposite(self);
  WinObject* window = composite ? composite->window : nullptr;
  if (!window || !(window->ObjTag() & kTagOSWindow) || !window->WindowID()) return 0;
  // The shape of a shown clip comes from a frame's border, which the
  // window's first drawable child would give; without such a frame the
  // window shows whole either way.
  (void)BoolArg(args, kShow, false);
  window->WindowID()->SetShape(nullptr);
  WinObject* client = window->ClientWindow();
  if (client && client != window && client->WindowID()) client->WindowID()->SetShape(nullptr);
  return 0;
}

}  // namespace composite_natives
