/*
 * Draws the strip as one filled rectangle and turns mouse events on it into action codes for its
 * parent. The `pressed` flag links the events: a press of button 1 sets it, drags are told only
 * while it is set, and a release clears it.
 */
#include "engine/text/editor/mark_line.h"

#include "engine/platform/draw/color.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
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

int MarkLine::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // Zero means nothing to tell; the event then goes to the base class, as it does without a
  // parent.
  unsigned short told = 0;
  if (event && event->Button() == 1) {
    if (code == kEventButtonPress) told = 14;
    if (code == kEventButtonRelease) told = 11;
    if (code == kEventDoubleClick) told = 16;
  }
  if (code == kEventDrag && pressed) told = 7;
  if (code == kEventButtonPress && told) pressed = true;
  // A release of any button ends the drag, though only button 1 is told.
  if (code == kEventButtonRelease) pressed = false;
  NamedObject* editor = ParentObject();
  if (told && editor) {
    editor->ActionNotify(this, told, event);
    return 1;
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}
