/*
 * Shows one wrapped drawable in a window of its own and keeps a counted reference to it in obj.
 * SetWrappedObject and BeforeChildClearance take and release that reference, while the two
 * RefObject callbacks keep the pointer right when the object is deleted or replaced. Erase
 * requests arrive at Erase, and EraseArea either repaints the object or moves the window.
 */
#include "engine/ui/controls/menus/win_wrapper.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/win_object.h"

WinWrapper::WinWrapper(unsigned long classId, const char* name, NamedObject* parent)
    : DrawingComposite(classId, name, parent) {
  draw_style |= kDrawStylePickDisable;
  win_style |= kCompositeStyleWinWrapper | (1ul << 21);
}

void WinWrapper::SetWrappedObject(NamedObject* object) {
  // Setting the same object again must not count a second reference.
  if (object == obj) return;
  if (obj) obj->SubRefObject(this);
  obj = object;
  if (obj) obj->AddRefObject(this);
}

void WinWrapper::BeforeChildClearance() {
  if (obj) obj->SubRefObject(this);
  obj = nullptr;
  DrawingComposite::BeforeChildClearance();
}

void* WinWrapper::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == obj) {
    // The object is already going away, so the pointer is only cleared, with no SubRefObject.
    obj = nullptr;
    return &obj;
  }
  return DrawingComposite::RefObjectDeleted(gone);
}

void WinWrapper::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == obj) obj = now;
  DrawingComposite::RefObjectChanged(old, now);
}

WH WinWrapper::MySize() { return WH{DisplayWidth(), DisplayHeight()}; }

WH WinWrapper::ClientSize() { return MySize(); }

NamedObject* WinWrapper::SearchScope(const char* name, NamedObject* requester, SearchResult& result,
                                     unsigned char outward) {
  // The wrapped object is skipped when the request came from it, which would otherwise send the
  // search straight back into it.
  if (obj && obj != requester)
    if (NamedObject* scope = obj->SearchScope(name, requester, result, 0)) return scope;
  if (!outward) return nullptr;
  NamedObject* encloser = Encloser();
  return encloser ? encloser->SearchScope(name, encloser, result, outward) : nullptr;
}

void WinWrapper::Erase(XYWH* rect, bool, const os::Region*, const os::Region*) { EraseArea(rect, rect == nullptr); }

void WinWrapper::EraseArea(const XYWH* rect, bool all) {
  NamedDrawingObject* shown = DrawableOf(obj);
  if (!shown || !window || (flags & kObjMarkedDestroy)) return;
  const WH size = shown->SizeBeforeTransform();
  if (rect) {
    const XY at = PositionBeforeTransform();
    // A rectangle equal to the object's place falls through to the repaint. Any difference, such
    // as a width of 120 against 100, only resets the window's boundary and returns without
    // drawing.
    if (rect->x != at.x || rect->y != at.y || rect->w != size.w || rect->h != size.h) {
      window->ResetBoundary(rect->x, rect->y, rect->w, rect->h, 1);
      return;
    }
  } else if (!all) {
    return;
  }
  window->StartDraw();
  XY origin{0, 0};
  WH drawn = size;
  shown->Draw(origin, drawn, window);
  window->FlushWindow(nullptr);
  window->EndDraw();
}
