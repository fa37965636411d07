/*
 * Keeps the outer structure of a table: it takes up and releases the header and sample objects,
 * walks the header items, and finds, makes and deletes the slots. The headers are only referred
 * to, while the item sample and the alignment block are owned and freed in Clearance. Slots are
 * looked up by scanning the form's children, which can also include the headers, so other children
 * have to be skipped. Places of items are counted afresh on each call rather than stored, and a
 * failed lookup answers null or -2.
 */
#include "engine/ui/containers/forms/form.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

// The void type counts as not found, so the answer is 0 both then and when there is no script
// context.
unsigned long FormClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Form") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

bool IsTreeView(Frame* header) { return header->show_style & kShowTreeView; }

// A tree header is walked through its depths, a plain one through its direct children only.
// NextItemOf makes the same choice, and the two must stay in step or a walk would miss items.
NamedDrawingObject* FirstItemOf(Frame* header, unsigned long type) {
  if (!header) return nullptr;
  return IsTreeView(header) ? header->FirstClientOffspringInType(type, 0) : header->FirstClientChildInType(type);
}

NamedDrawingObject* NextItemOf(Frame* header, NamedDrawingObject* item, unsigned long type) {
  if (!header || !item) return nullptr;
  return IsTreeView(header) ? header->NextClientOffspringInType(header, item, type, 0, 0)
                            : header->NextClientChildInType(item, type);
}

// The place of `item` among a header's items, or -2.
int ItemPlace(Frame* header, NamedDrawingObject* item) {
  if (!header || !item) return -2;
  int n = 0;
  for (NamedDrawingObject* i = FirstItemOf(header, 0); i; i = NextItemOf(header, i, 0), ++n)
    if (i == item) return n;
  return -2;
}

}  // namespace

Form* FormOf(TreeNode* node) { return dynamic_cast<Form*>(DrawableOf(node)); }

Form::Form(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

Form::Form(const char* name, NamedObject* parent) : Form(FormClassId(), name, parent) {}

// ---- Set-up and references ---------------------------------------------------------------

void Form::AdoptHeader(NamedObject* header) {
  if (!header) return;
  NamedDrawingObject* shown = DrawableOf(header);
  // Only a header lying in the form itself is marked NonClient; one under another parent keeps its
  // draw style. Both kinds are connected.
  if (shown && header->parent == this) shown->draw_style |= kDrawStyleNonClient;
  header->AddConnect(this, 1);
}

void Form::Initialize() {
  Frame::Initialize();
  AdoptHeader(vhead);
  AdoptHeader(hhead);
  // Detaching takes the sample out of the form's children; from then on the member alone holds it,
  // until Clearance frees it.
  if (item_sample && item_sample->parent) item_sample->Detach();
}

bool Form::AllowAttrChange(void* member, TaggedValue& newValue) {
  if ((member == &hhead || member == &vhead) && *static_cast<NamedObject**>(member)) {
    // The member keeps the old header until the new value replaces it and
    // releases the old one's reference.
    NamedObject* old = *static_cast<NamedObject**>(member);
    // WhenConnectionRemoved nulls a matching header member, so the pointer is kept aside here and
    // written back. The new header is connected afterwards, in WhenAttributeChanged.
    old->Disconnect(this);
    *static_cast<NamedObject**>(member) = old;
  }
  return Frame::AllowAttrChange(member, newValue);
}

void Form::WhenAttributeChanged(void* member) {
  if (member == &hhead || member == &vhead) AdoptHeader(member == &hhead ? hhead : vhead);
  Frame::WhenAttributeChanged(member);
}

void Form::Clearance() {
  ClearTable();
  if (item_sample) {
    NamedObject* sample = item_sample;
    // Nulled before the free, so that RefObjectDeleted no longer matches the member if it is told
    // of the deletion.
    item_sample = nullptr;
    TreeNode::Free(sample);
  }
  if (alignment) MemFree(alignment);
  alignment = nullptr;
  Frame::Clearance();
}

void Form::BeforeChildClearance() {
  ClearTable();
  // The references are dropped but the members stay set, because Clearance still needs item_sample
  // to free it.
  for (NamedObject* referred : {hhead, vhead, item_sample})
    if (referred) referred->SubRefObject(this);
  Frame::BeforeChildClearance();
}

// Answers the address of the member it cleared and stops at the first match, so an object held by
// two members loses one of them per call.
void* Form::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** member : {&hhead, &vhead, &item_sample}) {
    if (gone && *member == gone) {
      *member = nullptr;
      return member;
    }
  }
  return Frame::RefObjectDeleted(gone);
}

// Does not stop at the first match, so an object serving as both headers is replaced in both.
void Form::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** member : {&hhead, &vhead, &item_sample})
    if (old && *member == old) *member = now;
  Frame::RefObjectChanged(old, now);
}

void Form::WhenConnectionRemoved(NamedObject* from) {
  if (from && from == hhead) hhead = nullptr;
  if (from && from == vhead) vhead = nullptr;
  Frame::WhenConnectionRemoved(from);
}

// ---- Header items and slots ----------------------------------------------------------------

NamedDrawingObject* Form::FirstVItem(unsigned long type) { return FirstItemOf(VHead(), type); }

NamedDrawingObject* Form::NextVItem(NamedDrawingObject* item, unsigned long type) {
  return NextItemOf(VHead(), item, type);
}

NamedDrawingObject* Form::LastVItem(unsigned long type) {
  Frame* header = VHead();
  if (!header) return nullptr;
  return IsTreeView(header) ? header->LastClientOffspringInType(type, 0) : header->LastClientChildInType(type);
}

NamedDrawingObject* Form::PrevVItem(NamedDrawingObject* item, unsigned long type) {
  Frame* header = VHead();
  if (!header || !item) return nullptr;
  return IsTreeView(header) ? header->PrevClientOffspringInType(header, item, type, 0, 0)
                            : header->PrevClientChildInType(item, type);
}

NamedDrawingObject* Form::FirstHItem(unsigned long type) { return FirstItemOf(HHead(), type); }

NamedDrawingObject* Form::NextHItem(NamedDrawingObject* item, unsigned long type) {
  return NextItemOf(HHead(), item, type);
}

bool Form::HHeadInside() { return hhead && hhead->parent == this; }

bool Form::VHeadInside() { return vhead && vhead->parent == this; }

int Form::RowNumber() {
  int n = 0;
  for (TreeNode* node : ChildrenOf(this)) n += FormSlotOf(node) != nullptr;
  return n;
}

// Counts slots only: with the children header, A, B, asking for 1 skips the header, passes A and
// returns B.
FSlot* Form::GetRow(int n) {
  int at = 0;
  for (TreeNode* node : ChildrenOf(this)) {
    FSlot* slot = FormSlotOf(node);
    if (!slot) continue;
    if (at >= n) return slot;
    ++at;
  }
  return nullptr;
}

FSlot* Form::GetRow(NamedDrawingObject* item) {
  if (!item) return nullptr;
  for (TreeNode* node : ChildrenOf(this))
    if (FSlot* slot = FormSlotOf(node); slot && slot->head == item) return slot;
  return nullptr;
}

int Form::GetRowIndex(FSlot* slot) {
  if (!slot) return -2;
  return ItemPlace(Columns() ? HHead() : VHead(), DrawableOf(slot->head));
}

// With the vertical header inside the form, the first horizontal item is the corner. An item at
// place 3 then answers 2 and the corner itself -1, which differs from the -2 of an absent item.
int Form::GetHHeadIndex(NamedDrawingObject* item) {
  const int n = ItemPlace(HHead(), item);
  return n >= 0 && VHeadInside() ? n - 1 : n;
}

int Form::GetVHeadIndex(NamedDrawingObject* item) {
  const int n = ItemPlace(VHead(), item);
  return n >= 0 && HHeadInside() ? n - 1 : n;
}

FSlot* Form::NewSlot(NamedDrawingObject* head) {
  auto* slot = new FSlot(nullptr, this);
  slot->SetHead(head);
  return slot;
}

void Form::DeleteSlot(FSlot* slot) {
  // Slots made below this one forget it rather than point at freed memory.
  for (TreeNode* node : ChildrenOf(this))
    if (FSlot* other = FormSlotOf(node); other && other->parent_row == slot) other->parent_row = nullptr;
  slot->RemoveForDelete();
  TreeNode::Free(slot);
}

unsigned long Form::AlignmentAt(int index) {
  if (!alignment || index < 0) return 0;
  // The block starts with the entry count, and the entries follow kStreamHeaderSize bytes in. With
  // entries 4 bytes wide, index 2 is read 8 bytes past the header. Narrower entries answer 0,
  // since a full word would reach beyond them.
  const uint32_t count = LoadU32(alignment);
  const size_t width = ElementSize(RegisteredType("Alignment"));
  if (uint32_t(index) >= count || width < sizeof(uint32_t)) return 0;
  return LoadU32(static_cast<char*>(alignment) + kStreamHeaderSize + size_t(index) * width);
}
