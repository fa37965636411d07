#include "engine/ui/controls/inputs/sliding_list.h"

#include "engine/ui/controls/inputs/header.h"

SlidingList::SlidingList(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {
  border_style = 0;
}

// ---- Children in order ------------------------------------------------------------------------

NamedDrawingObject* SlidingList::FirstChild() {
  if (!firstChild) return nullptr;
  if (NamedDrawingObject* d = DrawableOf(firstChild)) return d;
  return NextChild(firstChild);
}

NamedDrawingObject* SlidingList::NextChild(TreeNode* node) {
  for (TreeNode* n = node->Next(); n != firstChild; n = n->Next())
    if (NamedDrawingObject* d = DrawableOf(n)) return d;
  return nullptr;
}

float SlidingList::Near(NamedDrawingObject* d) {
  const XY p = d->PositionBeforeTransform();
  return Horizontal() ? p.x : p.y;
}

float SlidingList::Far(NamedDrawingObject* d) {
  const WH s = d->Size();
  return Near(d) + (Horizontal() ? s.w : s.h);
}

void SlidingList::Report(unsigned short code, void* data) {
  if (NotifyConnection(this, code, data)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, data);
}

// ---- Layout -----------------------------------------------------------------------------------

bool SlidingList::RepositionChildren(NamedDrawingObject* /*unused*/) {
  if (!firstChild) return false;
  float pos = 0;
  for (TreeNode* n = firstChild; n; n = n->Next() == firstChild ? nullptr : n->Next()) {
    NamedDrawingObject* d = DrawableOf(n);
    if (!d || (d->flags & kObjMarkedDestroy) || (d->draw_style & kDrawStyleNonClient)) continue;
    d->SetGeometric(0, 0);
    if (Horizontal())
      d->PositionConfigure(pos, 0, 1);
    else
      d->PositionConfigure(0, pos, 1);
    const WH s = d->Size();
    pos += Horizontal() ? s.w : s.h;
  }
  return true;
}

bool SlidingList::Reconfigure(NamedDrawingObject* child, NamedDrawingObject* /*changed*/, XYWH* /*old*/) {
  if (!child || !firstChild) return false;
  RepositionChildren(nullptr);
  UpdateSelf(0);
  Report(kActionLaidOut, nullptr);
  return true;
}

void SlidingList::Relayout(bool redraw) {
  if (flags & kObjConfiguring) return;
  if (ConfigureChildren(nullptr) && redraw) UpdateSelf(0);
}

float SlidingList::ContentLength() {
  if (!firstChild) return 0;
  NamedDrawingObject* last = DrawableOf(firstChild->Prev());
  return last ? Far(last) : 0;
}

// ---- Child reports ----------------------------------------------------------------------------

NamedObject* SlidingList::WhenChildAdded(NamedObject* child, unsigned char /*update*/) {
  if (Frame* frame = FrameOf(child)) {
    if (!(frame->layout & kLayFixedW)) frame->layout |= kLayUseMaxW;
    if (!(frame->layout & kLayFixedH)) frame->layout |= kLayUseMaxH;
  }
  Relayout(true);
  Report(kActionChildAdded, child);
  return child;
}

bool SlidingList::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  Relayout(update);
  const bool handled = NamedDrawingObject::WhenChildRemoved(child, update, region);
  Report(kActionChildRemoved, child);
  return handled;
}

void SlidingList::WhenChildReparented(NamedDrawingObject* child, NamedDrawingObject* /*oldParent*/) {
  Relayout(true);
  Report(kActionChildReparented, child);
}

void SlidingList::WhenChildMoved(NamedDrawingObject* /*child*/) {
  Relayout(true);
  Report(kActionChildMoved, nullptr);
}

void SlidingList::WhenChildResized(NamedDrawingObject* child) {
  NamedDrawingObject::WhenChildResized(child);
  Report(kActionChildResized, child);
}

void SlidingList::LoseFocus() {
  Frame::LoseFocus();
  Report(kActionLaidOut, nullptr);
}

bool SlidingList::ChildRequestMove(NamedDrawingObject* child, float x, float y) {
  if (!child || (child->flags & kObjInternal)) return false;
  child->PositionConfigure(x, y, 1);
  Reconfigure(child, child, nullptr);
  return true;
}

bool SlidingList::ChildRequestResize(NamedDrawingObject* child, float w, float h) {
  if (!child) return false;
  child->SizeConfigure(w, h, 1);
  Reconfigure(child, child, nullptr);
  return true;
}

// ---- What is shown where ----------------------------------------------------------------------

NamedDrawingObject* SlidingList::FirstShownObject() {
  const float start = ScrollStart();
  for (NamedDrawingObject* d = FirstChild(); d; d = NextChild(d))
    if (Far(d) > start) return d;
  return nullptr;
}

NamedDrawingObject* SlidingList::NextShownObject(NamedDrawingObject* child) {
  if (!child || child->parent != this) return nullptr;
  NamedDrawingObject* next = NextChild(child);
  if (!next || Near(next) >= ScrollStart() + GlideLength()) return nullptr;
  return next;
}

NamedDrawingObject* SlidingList::LocateObject(float pos) {
  const float at = pos + ScrollStart();
  for (NamedDrawingObject* d = FirstChild(); d; d = NextChild(d))
    if (Near(d) <= at && at < Far(d)) return d;
  return nullptr;
}
