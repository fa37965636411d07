/*
 * Turns moves and presses on the items of a form's table into row and cross indices that the form
 * acts on. A slot looks for its form in its parent, and a cell goes through its slot, so both
 * still work without a form, with plain placing and base event handling. Each may hold a reference
 * on a header item: SetHead takes it, BeforeChildClearance gives it back, and RefObjectDeleted
 * drops the pointer when the item itself goes.
 */
#include "engine/ui/containers/forms/form_slot.h"

#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/forms/form.h"
#include "engine/ui/controls/inputs/header.h"

namespace {

// The named-object flag of an object that refuses moves its parent asks
// for (the drawing objects' own test of a move).
constexpr unsigned long kObjRefusesParentMove = 0x80;

// Gives 0 when there is no script context, when no class is found, or when the lookup ends in the
// void kernel type.
unsigned long FormPartClassId(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

// Points a head member at `item`, moving the reference of the old one.
void FollowHead(NamedObject*& member, NamedObject* item, NamedObject* owner) {
  // Setting the same item again must leave the count alone: the release comes before the new
  // reference, so it could otherwise give up the last one on the item being kept.
  if (member == item) return;
  if (member) member->SubRefObject(owner);
  member = item;
  if (item) item->AddRefObject(owner);
}

}  // namespace

FSlot* FormSlotOf(TreeNode* node) { return dynamic_cast<FSlot*>(DrawableOf(node)); }

FCell* FormCellOf(TreeNode* node) { return dynamic_cast<FCell*>(DrawableOf(node)); }

// ---- FSlot -------------------------------------------------------------------------------------

FSlot::FSlot(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

FSlot::FSlot(const char* name, NamedObject* parent) : FSlot(FormPartClassId("FSlot"), name, parent) {}

unsigned long FSlot::GetLayout() {
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? holder->GetLayout() : 0;
}

// Matches the stored `index`, not the place among the children, so children that are not cells are
// passed over. With two cells of the same index the first child wins.
FCell* FSlot::GetCell(int at) {
  for (TreeNode* node : ChildrenOf(this))
    if (FCell* cell = FormCellOf(node); cell && cell->index == at) return cell;
  return nullptr;
}

// The walk starts at the parent row of `other`, so a slot is not its own parent, and a null
// `other` gives false. The chain must end in null, as nothing else stops the loop.
bool FSlot::IsParentRow(FSlot* other) {
  for (FSlot* up = other ? other->parent_row : nullptr; up; up = up->parent_row)
    if (up == this) return true;
  return false;
}

// Looks only above this slot; its own delete flag does not count.
bool FSlot::IsAChildOfDeleteRow() {
  for (FSlot* up = parent_row; up; up = up->parent_row)
    if (up->flags & kObjDeleteFlag) return true;
  return false;
}

void FSlot::SetHead(NamedObject* item) { FollowHead(head, item, this); }

// The reference goes back before the base class clears, and the null keeps a later SetHead from
// releasing it twice.
void FSlot::BeforeChildClearance() {
  if (head) head->SubRefObject(this);
  head = nullptr;
  NamedDrawingObject::BeforeChildClearance();
}

// The item is already going away, so the pointer is dropped without SubRefObject. The result is
// the address of the field that held it; any other object is left to the base class.
void* FSlot::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == head) {
    head = nullptr;
    return &head;
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

NamedObject* FSlot::WhenChildAdded(NamedObject* child, unsigned char update) {
  if (update) UpdateSelf(0);
  return child;
}

bool FSlot::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* /*region*/) {
  // ConfigureChildren stands first so that it runs even when `update` is 0; the redraw needs both.
  if (ConfigureChildren(nullptr) && update) UpdateSelf(0);
  TaggedValue ignored;
  CallScript("OnChildRemoved", nullptr, ignored);
  ignored.Clearance();
  // The form is told last, after the cells are laid out again and the script handler has run.
  if (Form* form = FormOf(parent)) form->RowItemRemoved(this, DrawableOf(child));
  return true;
}

// Coordinates are relative to the slot, and negative ones are taken as 0: a request for (-5, 12)
// becomes (0, 12). Without a form the child goes there directly; with one, the form may refuse the
// move or change both place and size.
bool FSlot::ChildRequestMove(NamedDrawingObject* child, float x, float y) {
  if (!child || (child->flags & kObjRefusesParentMove)) return false;
  XY position{x < 0 ? 0 : x, y < 0 ? 0 : y};
  if (Form* form = FormOf(parent)) {
    const int s = form->GetRowIndex(this);
    if (s < 0) return false;
    const WH old = child->Size();
    WH size = old;
    int cellIndex = 0;
    // `position` and `size` go in as the request and come back as the form's answer, which is why
    // the old size is kept for the comparison below.
    if (!form->ItemRequestMove(child, Size(), s, position, size, cellIndex)) return false;
    if (!(size == old)) child->SetGeometric(size.w, size.h);
  }
  child->PositionConfigure(position.x, position.y, 1);
  return true;
}

// Brings the point into the slot's own coordinates before asking for the move. With x = 50, a view
// port starting at 10, the slot drawn at 30 and a client start of 2, the child is asked to go to
// 50 + 10 - 32 = 28.
bool FSlot::PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* requester) {
  if (!child) return false;
  if (WinObject* port = child->GetViewPort()) {
    const XY start = port->StartXY();
    x += start.x;
    y += start.y;
  }
  if (!(ObjTag() & kTagTopLevelWindow)) {
    const XY at = DrawPosition();
    const XY client = ClientStartXY();
    x -= at.x + client.x;
    y -= at.y + client.y;
  }
  // A refused move still returns true, but nothing is redrawn and the form is not notified.
  if (!ChildRequestMove(child, x, y)) return true;
  // A child placed by another requester is handled as newly added; one moved by the slot itself
  // only needs a redraw and the form's notice.
  if (requester != this) return WhenChildAdded(child, 1) != nullptr;
  UpdateSelf(0);
  if (Form* form = FormOf(parent)) form->ActionNotify(this, kActionChildMoved, child);
  return true;
}

// Adds up the header items' sizes until one span holds the pointer. Spans include their start but
// not their end: with widths 40 and 60, a pointer at 40 hits the second item, giving 1. When the
// crossing head lies inside, the first item counts as -1, so the same hit gives 0.
int FSlot::CrossIndexAt(WinEventStruct* event, NamedDrawingObject*& item) {
  item = nullptr;
  Form* form = FormOf(parent);
  if (!form || !event) return -2;
  const bool columns = form->GetLayout() & kLayVertical;
  Frame* header = FrameOf(columns ? form->vhead : form->hhead);
  if (!header) return -2;
  const XY at = DrawPosition();
  const XY client = form->ClientStartXY();
  const XY pointer = event->Position();
  const float along = columns ? pointer.y + header->start_xy.y - at.y + client.y
                              : pointer.x + header->start_xy.x - at.x + client.x;
  const bool cornerInside = columns ? form->HHeadInside() : form->VHeadInside();
  float from = 0;
  int n = 0;
  for (NamedDrawingObject* i = columns ? form->FirstVItem(0) : form->FirstHItem(0); i;
       i = columns ? form->NextVItem(i, 0) : form->NextHItem(i, 0), ++n) {
    const WH size = i->ThisItemSize();
    const float to = from + (columns ? size.h : size.w);
    if (along >= from && along < to) {
      item = i;
      return cornerInside ? n - 1 : n;
    }
    from = to;
  }
  return -2;
}

int FSlot::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  Form* form = FormOf(parent);
  if (code == kEventButtonPress && form && event && event->Button() == 1) {
    const bool columns = form->GetLayout() & kLayVertical;
    NamedDrawingObject* item = nullptr;
    const int cross = CrossIndexAt(event, item);
    const int own = form->GetRowIndex(this);
    NamedDrawingObject* ownHead = DrawableOf(head);
    // -1 is a valid index here, while the -2 of CrossIndexAt fails the test. In a vertical layout
    // the slot's index and head go first, otherwise second.
    if (cross >= -1 && own >= -1) {
      if (columns)
        form->OnCellSelected(own, cross, ownHead, item, nullptr, event);
      else
        form->OnCellSelected(cross, own, item, ownHead, nullptr, event);
    }
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}

// ---- FCell -------------------------------------------------------------------------------------

FCell::FCell(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

FCell::FCell(const char* name, NamedObject* parent) : FCell(FormPartClassId("FCell"), name, parent) {}

void FCell::SetHead(NamedObject* item) { FollowHead(head, item, this); }

void FCell::BeforeChildClearance() {
  if (head) head->SubRefObject(this);
  head = nullptr;
  NamedDrawingObject::BeforeChildClearance();
}

void* FCell::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == head) {
    head = nullptr;
    return &head;
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

// A cell knows its own index, so no header search is needed. The press is reported only when the
// cell sits in a slot of a form, and the base class gets the event in either case.
int FCell::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code == kEventButtonPress && event && event->Button() == 1) {
    FSlot* slot = FormSlotOf(parent);
    Form* form = slot ? FormOf(slot->parent) : nullptr;
    if (form)
      form->OnCellSelected(index, form->GetRowIndex(slot), DrawableOf(head), DrawableOf(slot->head), nullptr, event);
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}
