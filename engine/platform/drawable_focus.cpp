// Focus, keyboard grab and cursor of drawables: what the window tells a
// child when it gains or loses the focus or the keyboard, and which cursor
// the object shows.
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/value.h"

namespace {

// The status bits of a top-level window; 0 for anything else.
uint32_t WindowStatusOf(NamedDrawingObject* window) {
  auto* composite = dynamic_cast<DrawingComposite*>(window);
  return composite ? composite->status : 0;
}

}  // namespace

// ---- Focus and keyboard grab -------------------------------------------------------------

void NamedDrawingObject::GetFocus() {
  state |= kDrawStateFocus;
  CallHandler("OnFocus", nullptr);
}

void NamedDrawingObject::LoseFocus() {
  state &= ~kDrawStateFocus;
  CallHandler("OnLoseFocus", nullptr);
  HideHint();
}

void NamedDrawingObject::GrabKeyboard() {
  CallHandler("OnGrab", nullptr);
  modeFlags |= kModeKeyboardGrab;
}

void NamedDrawingObject::LoseKeyboard() {
  CallHandler("OnLoseGrab", nullptr);
  modeFlags &= ~kModeKeyboardGrab;
}

void NamedDrawingObject::FocusOnChild(NamedDrawingObject* child, unsigned char a, unsigned char b) {
  if (child) Select(child, 1, a, b);
}

// ---- Cursor ------------------------------------------------------------------------------

void NamedDrawingObject::SetInCursor() {
  state |= kDrawStateInCursor;
  for (TreeNode* n : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(n);
    if (child && child->IsObjectOf("Drawable")) child->SetInCursor();
  }
}

NamedObject* NamedDrawingObject::GetCursor() {
  if (user_cursor) return user_cursor;
  PlatformContext* context = g_platformContext;
  if (!context) return nullptr;
  if (draw_style & kDrawStyleWinMoveSash) {
    NamedDrawingObject* window = GetViewHolder();
    if (window && !(WindowStatusOf(window) & kCompositeMaximized)) return context->StockCursor(kStockMove4Way);
  }
  if (link) return context->StockCursor(kStockHandPoint);
  NamedDrawingObject* holder = DrawableOf(parent);
  if (holder && (holder->ObjTag() & kTagFrame) && (holder->DragStyle() & kDragStyleHand))
    return context->StockCursor(kStockHand);
  return context->StockCursor(kStockPointer);
}

// ---- Blinking ----------------------------------------------------------------------------

void NamedDrawingObject::StartBlink() {
  PlatformContext* context = g_platformContext;
  if (!context || (flags & kObjMarkedDestroy) || (state & kDrawStateBlinking)) return;
  const uint32_t interval = context->blinkInterval;
  // The first event carries the interval as its data, as it always has.
  context->AddTimerEvent(0, this, kTimerBlink, reinterpret_cast<void*>(uintptr_t{interval}), interval);
  state |= kDrawStateBlinking;
}

void NamedDrawingObject::StopBlink(unsigned char show) {
  PlatformContext* context = g_platformContext;
  if (!context || (flags & kObjMarkedDestroy) || !(state & kDrawStateBlinking)) return;
  context->DeleteTimerEvent(this, uint32_t(-1));
  state &= ~kDrawStateBlinking;
  const bool hidden = draw_style & kDrawStyleHidden;
  if (show && hidden) {
    draw_style &= ~kDrawStyleHidden;
    Erase(nullptr, true, nullptr, nullptr);
  } else if (!show && !hidden) {
    draw_style |= kDrawStyleHidden;
    Erase(nullptr, false, nullptr, nullptr);
  }
}

void NamedDrawingObject::WhenTimerEvent(unsigned int code, void*) {
  if (code != kTimerBlink) return;
  draw_style ^= kDrawStyleHidden;
  Erase(nullptr, !(draw_style & kDrawStyleHidden), nullptr, nullptr);
  if ((draw_style & kDrawStyleNotifyChange) || (state & kDrawStateHiddenMark))
    if (NamedDrawingObject* holder = DrawableOf(parent)) holder->ActionNotify(this, kActionVisibilityChanged, nullptr);
  if (PlatformContext* context = g_platformContext)
    context->AddTimerEvent(0, this, kTimerBlink, nullptr, context->blinkInterval);
}

// ---- Dragging the window by the object ---------------------------------------------------

namespace {

// Window styles of the window object that decide where it stands.
constexpr unsigned long kWinStyleChild = 0x1;
constexpr unsigned long kWinStylePopup = 0x4;

bool InEmbeddedMode(const PlatformContext& context) { return context.appMode == 4 || context.appMode == 5; }

// Where the pointer of the event stands in a top-level window whose screen
// origin is `origin`, read from its place on the screen: motions queued
// before the window followed the previous one still tell the right place.
XY PointerInWindow(WinEventStruct& event, const XY& origin) {
  int px = 0;
  int py = 0;
  event.ScreenPixelPosition(px, py);
  return XY{GEO_SCALAR_X(px) - origin.x, GEO_SCALAR_Y(py) - origin.y};
}

}  // namespace

void NamedDrawingObject::StartDragWindow(WinEventStruct* event) {
  PlatformContext* context = g_platformContext;
  if (!context || !(context->pickState & 0x1)) return;
  context->interactionMode = kInteractionDragWindow;
  NamedDrawingObject* window = GetViewHolder();
  if (!window) return;
  context->dragStartPoint = event ? event->Position() : context->lastPointerPosition;
  window->ChildRequestFocus(this, 0, 1);
}

void NamedDrawingObject::DragWindow(WinEventStruct* event) {
  PlatformContext* context = g_platformContext;
  if (!context || !event) return;
  NamedDrawingObject* window = GetViewHolder();
  if (!window) return;
  // The application's own window stays while a host embeds it or while it
  // is maximised.
  if (window == context->appModel && (InEmbeddedMode(*context) || (WindowStatusOf(window) & kCompositeMaximized)))
    return;
  WinObject* windowObject = window->Window();
  if (!windowObject || window->FocusChild() != this) return;
  const bool onScreen = !(windowObject->style & kWinStyleChild) || (windowObject->style & kWinStylePopup);
  XY base{0, 0};
  if (onScreen) {
    base = windowObject->Position();
  } else {
    XYWH rect{};
    windowObject->Rect(&rect);
    base = XY{rect.x, rect.y};
  }
  const XY pointer = onScreen && windowObject->WindowID() ? PointerInWindow(*event, base) : event->Position();
  const XY start = context->dragStartPoint;
  if (pointer == start) return;
  XY to{base.x + pointer.x - start.x, base.y + pointer.y - start.y};
  // "pos" is a WH: its w holds x and its h holds y.
  DictionaryPtr args = NewHandlerArguments(this);
  AddPairArgument(args.get(), "pos", "WH", to.x, to.y);
  TaggedValue result;
  float answer[2];
  if (CallHandler("OnMoveWindow", std::move(args), result) && ReadPairResult(result, answer))
    to = XY{answer[0], answer[1]};
  result.Clearance();
  windowObject->Move(to.x, to.y);
}

void NamedDrawingObject::EndDragWindow(WinEventStruct*) {
  PlatformContext* context = g_platformContext;
  if (!context || context->interactionMode != kInteractionDragWindow) return;
  if (NamedDrawingObject* window = GetViewHolder()) {
    context->dragStartPoint = XY{0, 0};
    window->ChildReleaseFocus();
  }
  context->interactionMode = 0;
}
