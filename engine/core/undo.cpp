/*
 * Keeps recorded actions on two stacks, each a ring whose head is the newest action and whose next
 * links run to older ones. A new action goes on the undo stack and empties the redo stack; undoing
 * and redoing run the action first and then move it across. The action count covers both stacks,
 * so such a move leaves it alone. Save marks on the actions, with a flag for discarded changes,
 * tell whether a save is needed. A group runs its members through the same hooks but keeps them in
 * a ring of its own.
 */
#include "engine/core/undo.h"

#include <vector>

namespace {

// Pushes `node` as the newest of the stack whose newest is `head`.
void Push(VUndoNode*& head, VUndoNode* node) {
  if (head) head->Append(node);
  head = node;
}

// Takes the newest node off a stack; null when the stack is empty.
VUndoNode* PopNewest(VUndoNode*& head) {
  VUndoNode* node = head;
  if (node) head = static_cast<VUndoNode*>(node->Remove());
  return node;
}

// The stack's nodes from the newest to the oldest.
std::vector<VUndoNode*> NodesOf(VUndoNode* head) {
  // A copy of the ring's order, so callers can unlink and free nodes while they walk it.
  std::vector<VUndoNode*> nodes;
  if (!head) return nodes;
  RingNode* n = head;
  do {
    nodes.push_back(static_cast<VUndoNode*>(n));
    n = n->next;
  } while (n != head);
  return nodes;
}

// The index counts steps in the order they run, not age: three members get kUndoFirst,
// kUndoMiddle, kUndoLast, whether undone or redone. A single member gets kUndoAlone.
int PositionOf(size_t index, size_t count) {
  if (count == 1) return kUndoAlone;
  if (index == 0) return kUndoFirst;
  return index + 1 == count ? kUndoLast : kUndoMiddle;
}

}  // namespace

// ---- VUndoNode -------------------------------------------------------------

void VUndoNode::Clearance() {
  // The choice rests on the list field alone, so it must name the right stack before the action is
  // freed.
  if (list == kOnUndoStack)
    ClearUndo();
  else
    ClearRedo();
}

std::string VUndoNode::GetUndoInfoText() { return infoText ? *infoText : "Unknown"; }

// ---- VUndoContainer --------------------------------------------------------

VUndoContainer::~VUndoContainer() {
  // A group freed without its Clearance still owns its members.
  FreeMembers(list);
}

void VUndoContainer::AddAction(VUndoNode* action) {
  if (!action) return;
  Push(members_, action);
}

int VUndoContainer::MemberCount() const { return static_cast<int>(NodesOf(members_).size()); }

void VUndoContainer::Undo(unsigned char flag) {
  list = kOnRedoStack;
  const std::vector<VUndoNode*> members = NodesOf(members_);
  for (size_t i = 0; i < members.size(); ++i) {
    members[i]->BeforeUndo(flag);
    members[i]->Undo(flag, PositionOf(i, members.size()));
    members[i]->AfterUndo(flag);
  }
}

void VUndoContainer::Redo(unsigned char flag) {
  list = kOnUndoStack;
  std::vector<VUndoNode*> members = NodesOf(members_);
  for (size_t i = 0; i < members.size(); ++i) {
    // The vector runs from newest to oldest, so it is read from its end: with three members, step
    // 0 takes index 2.
    VUndoNode* member = members[members.size() - 1 - i];
    member->BeforeRedo(flag);
    member->Redo(flag, PositionOf(i, members.size()));
    member->AfterRedo(flag);
  }
}

// Each member releases its data once, through its own Clearance, as the
// group's stack says: the members never move between the stacks themselves.
void VUndoContainer::FreeMembers(uint8_t asList) {
  std::vector<VUndoNode*> members = NodesOf(members_);
  // Emptied first, so a later call, such as the destructor's after a Clearance, finds nothing to
  // free twice.
  members_ = nullptr;
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    (*it)->list = asList;
    (*it)->Remove();
    RingNode::Free(*it);
  }
}

void VUndoContainer::ClearUndo() { FreeMembers(kOnUndoStack); }

void VUndoContainer::ClearRedo() { FreeMembers(kOnRedoStack); }

std::string VUndoContainer::GetUndoInfoText() {
  if (!members_) return VUndoNode::GetUndoInfoText();
  std::string text = members_->GetUndoInfoText();
  return members_->next != members_ ? "..., " + text : text;
}

// ---- VUndo -----------------------------------------------------------------

VUndo::~VUndo() { VUndo::ClearUndoList(); }

void VUndo::RegisterUndoAction(VUndoNode* action, unsigned char isNew) {
  if (!action) return;
  // With a bound of 0 the action is freed at once; the caller must not use it afterwards.
  if (maxUndos_ == 0) {
    action->Remove();
    RingNode::Free(action);
    return;
  }
  if (isNew) {
    // Counted before it is pushed, so the trimming below makes room for it. With a bound of 20, 15
    // undo and 5 redo actions give 21, then 16 once the redo stack is emptied, and no undo action
    // is lost. With 20 undo actions the oldest one goes.
    ++count_;
    while (DiscardOldest(redo_)) {
    }
    if (count_ > maxUndos_) {
      ClearUndoList(count_ - maxUndos_);
      count_ = maxUndos_;
    }
  }
  action->list = kOnUndoStack;
  Push(undo_, action);
}

void VUndo::RegisterRedoAction(VUndoNode* action, unsigned char) {
  if (!action) return;
  action->list = kOnRedoStack;
  Push(redo_, action);
}

void VUndo::UndoAction(int count, unsigned char flag) {
  for (int i = 0; i < count && undo_; ++i) {
    // The action stays the newest of its stack while its hooks run and is moved only afterwards.
    VUndoNode* action = undo_;
    action->BeforeUndo(flag);
    action->Undo(flag);
    action->AfterUndo(flag);
    PopNewest(undo_);
    RegisterRedoAction(action, 0);
  }
}

void VUndo::RedoAction(int count, unsigned char flag) {
  for (int i = 0; i < count && redo_; ++i) {
    VUndoNode* action = redo_;
    action->BeforeRedo(flag);
    action->Redo(flag);
    action->AfterRedo(flag);
    PopNewest(redo_);
    RegisterUndoAction(action, 0);
  }
}

bool VUndo::DiscardOldest(VUndoNode*& stack) {
  if (!stack) return false;
  // The ring is closed, so the node before the newest is the oldest. A lone node is its own
  // neighbour, and the head must then become null.
  VUndoNode* oldest = static_cast<VUndoNode*>(stack->prev);
  if (oldest == stack)
    stack = nullptr;
  else
    oldest->Remove();
  // An action that was not on the undo stack at the save takes a change
  // with it that no save holds.
  if (oldest->list == kOnUndoStack && oldest->saveMark != kSavedOnUndo) changed_ = true;
  RingNode::Free(oldest);
  --count_;
  return true;
}

void VUndo::ClearUndoList(int n) {
  for (int i = 0; i < n; ++i)
    if (!DiscardOldest(redo_) && !DiscardOldest(undo_)) break;
}

void VUndo::ClearUndoList() {
  while (DiscardOldest(redo_) || DiscardOldest(undo_)) {
  }
  // Reset after the loop, because discarding unsaved undo actions sets it. NeedSave is false from
  // here until something new is recorded.
  changed_ = false;
  count_ = 0;
}

bool VUndo::IsEmpty() { return undo_ == nullptr; }

void VUndo::SetMaxUndos(int n) { maxUndos_ = n < 0 ? 0 : n; }

void VUndo::EndSaved() {
  // Marks record the stack at the save and do not follow later moves, which is what lets NeedSave
  // spot a move.
  for (VUndoNode* n : NodesOf(undo_)) n->saveMark = kSavedOnUndo;
  for (VUndoNode* n : NodesOf(redo_)) n->saveMark = kSavedOnRedo;
  changed_ = false;
}

// After a save, undoing one action leaves a kSavedOnUndo mark on the redo stack, which gives true;
// redoing it gives false again. A newly recorded action has no mark and counts as a change.
bool VUndo::NeedSave() const {
  if (changed_) return true;
  for (VUndoNode* n : NodesOf(undo_))
    if (n->saveMark != kSavedOnUndo) return true;
  for (VUndoNode* n : NodesOf(redo_))
    if (n->saveMark == kSavedOnUndo) return true;
  return false;
}
