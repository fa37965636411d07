// Focus, keyboard grab and cursor of drawables: what the window tells a
// child when it gains or loses the focus or the keyboard, and which cursor
// the object shows.
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"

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
    if (window && !(window->WindowStatus() & kWindowStatusMaximized)) return context->StockCursor(kStockMove4Way);
  }
  if (link) return context->StockCursor(kStockHandPoint);
  NamedDrawingObject* holder = DrawableOf(parent);
  if (holder && (holder->ObjTag() & kTagFrame) && (holder->DragStyle() & kDragStyleHand))
    return context->StockCursor(kStockHand);
  return context->StockCursor(kStockPointer);
}
