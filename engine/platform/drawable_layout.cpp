// Moving, resizing and layout of drawables, and the small queries that
// drags use.
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"

// ---- Drag queries ------------------------------------------------------------------------

unsigned long NamedDrawingObject::ChildRequestDragStyle(NamedDrawingObject*) {
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? holder->ChildRequestDragStyle(this) : 0;
}

unsigned short NamedDrawingObject::ChildRequestDragReason(NamedDrawingObject*) {
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? holder->ChildRequestDragReason(this) : 0;
}

unsigned short NamedDrawingObject::DragReason() {
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? holder->ChildRequestDragReason(this) : 0;
}

unsigned long NamedDrawingObject::DragStyle() {
  if (g_platformContext) g_platformContext->dragStyleFlag = 0;
  return kDragStyleDefault;
}
