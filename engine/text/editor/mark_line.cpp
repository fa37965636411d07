#include "engine/text/editor/mark_line.h"

#include "engine/platform/draw/color.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/stock_cursor.h"

MarkLine::MarkLine(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), colour(AllocColor(229, 229, 229)) {
  draw_style |= kDrawStyleDoubleClick;
}

WH MarkLine::MySize() {
  NamedDrawingObject* frame = DrawableOf(parent);
  if (!frame) return NamedDrawingObject::MySize();
  return WH{width, frame->ClientSize().h};
}

void MarkLine::DrawSelf(XY& position, WH& size) { FillCurrentDeviceRect(position.x, position.y, size.w, size.h, colour); }

NamedObject* MarkLine::GetCursor() { return StockCursorByName("RPointer"); }
