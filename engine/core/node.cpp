/*
 * Handles allocation, ring links and tree links for the engine's nodes. A request for extra bytes
 * or shared room waits in thread-local state until the next Node allocation consumes it; TakeRoom
 * then has to see that same node before another request is made. Child order is a closed ring
 * whose start is the parent's firstChild, so a move relinks the ring and, when the front changes,
 * moves firstChild as well. Teardown frees the children first, then calls Clearance, then runs the
 * destructor.
 */
#include "engine/core/node.h"

#include <sanitizer/asan_interface.h>

#include <new>

#include "engine/core/memory.h"

namespace {
// Workers build objects too, so the pending extra size is kept per thread.
thread_local unsigned pendingExtraSize = 0;
// The room asked for the next allocation, and the allocation that took it
// until its first resident claims it.
thread_local size_t pendingRoom = 0;
thread_local void* roomTaker = nullptr;
thread_local SharedNodeBlock* roomRecord = nullptr;

constexpr size_t RoundUp8(size_t n) { return (n + 7) & ~size_t(7); }
}  // namespace

void SetNodeExtraSize(unsigned extra) { pendingExtraSize = extra; }
unsigned GetNodeExtraSize() { return pendingExtraSize; }

void* Node::operator new(size_t size) {
  // Both pending requests are cleared before MemAlloc runs, so they apply to a single allocation,
  // even one that throws.
  const size_t total = size + pendingExtraSize;
  pendingExtraSize = 0;
  const size_t room = pendingRoom;
  pendingRoom = 0;
  if (room) {
    // The node, its residents' room and the record of the block at the end.
    const size_t recordOffset = RoundUp8(total) + RoundUp8(room);
    // With a total of 100 and a room of 40, the residents' room starts at offset 104 and the
    // record lies at 144. Rounding both parts keeps the record a whole number of 8-byte steps from
    // the block's start, which Adopt's division relies on.
    void* block = MemAlloc(recordOffset + sizeof(SharedNodeBlock));
    if (!block) throw std::bad_alloc();
    roomRecord = ::new (static_cast<char*>(block) + recordOffset)
        SharedNodeBlock(uint32_t(recordOffset), uint32_t(RoundUp8(total)));
    roomTaker = block;
    return block;
  }
  void* block = MemAlloc(total);
  if (!block) throw std::bad_alloc();  // a throwing operator new never answers null
  return block;
}

void Node::operator delete(Node* node, std::destroying_delete_t) {
  // The storage starts at the most derived object, which need not be where
  // its Node part lies.
  void* storage = dynamic_cast<void*>(node);
  // Read before the destructor runs, because the virtual call needs the derived object still
  // alive.
  const size_t steps = node->SharedBlockSteps();
  node->~Node();
  if (steps)
    SharedNodeBlock::Release(storage, steps);
  else
    MemFree(storage);
}

void Node::operator delete(void* block) { MemFree(block); }

// ---- SharedNodeBlock -------------------------------------------------------

void SharedNodeBlock::ReserveRoom(size_t room) {
  // A request over the limit is dropped, not clipped: the next node gets a plain allocation and
  // TakeRoom answers null. Clearing roomTaker also ends the claim on an earlier block that nobody
  // took.
  pendingRoom = room <= kMostRoom ? room : 0;
  roomTaker = nullptr;
}

SharedNodeBlock* SharedNodeBlock::TakeRoom(Node* first) {
  // operator new recorded the start of the whole allocation, so the node is compared by its most
  // derived address, not by its Node part.
  void* storage = first ? dynamic_cast<void*>(first) : nullptr;
  SharedNodeBlock* block = storage && storage == roomTaker ? roomRecord : nullptr;
  // Its residents could not keep their distance to the record.
  if (block && block->recordOffset_ / 8 > UINT16_MAX) block = nullptr;
  // Cleared whether or not the node matched, so a block can be claimed once at most.
  roomTaker = nullptr;
  roomRecord = nullptr;
  pendingRoom = 0;
  return block;
}

void* SharedNodeBlock::Place(size_t size) {
  const size_t start = used_;
  // used_ never passes recordOffset_, so the subtraction cannot wrap. With the record at 144 and
  // used_ at 104, a resident of 20 bytes gets offset 104 and moves used_ to 128; a following
  // request for 17 bytes exceeds the 16 left and answers null, leaving used_ as it was.
  if (size > recordOffset_ - start) return nullptr;
  used_ = uint32_t(RoundUp8(start + size));
  return Start() + start;
}

uint16_t SharedNodeBlock::Adopt(const void* storage) {
  ++residents_;
  // A resident at offset 104 with the record at 144 keeps 5. The record lies behind every
  // resident, so the result is not 0, the value that means an allocation of its own.
  return uint16_t((reinterpret_cast<const char*>(this) - static_cast<const char*>(storage)) / 8);
}

void SharedNodeBlock::Release(void* storage, size_t steps) {
  auto* block = reinterpret_cast<SharedNodeBlock*>(static_cast<char*>(storage) + steps * 8);
  if (--block->residents_ == 0) {
    // Residents freed earlier left their first bytes poisoned; the mark has to go before the
    // allocator gets the memory back, or its next user would be reported.
    ASAN_UNPOISON_MEMORY_REGION(block->Start(), block->recordOffset_);
    MemFree(block->Start());
    return;
  }
  // The block lives on: the address sanitizer still catches a call through
  // a pointer to the freed resident, whose table pointer is marked unusable.
  ASAN_POISON_MEMORY_REGION(storage, sizeof(void*));
}

// ---- RingNode ------------------------------------------------------------

void RingNode::Unlink() { UnlinkFromRing(this); }

RingNode* RingNode::Remove() {
  if (next == this) return nullptr;
  RingNode* following = next;
  Unlink();
  return following;
}

// Closes this node and the n - 1 after it into a ring of their own and answers the head of the
// rest. In the ring A B C D, A.CutAfter(2) leaves A B and answers C, heading C D. When n covers
// the whole ring, nothing changes and the answer is null.
RingNode* RingNode::CutAfter(int n) {
  if (n < 1) n = 1;
  RingNode* k = this;
  for (int i = 1; i < n; ++i) {
    k = k->next;
    if (k == this) return nullptr;
  }
  RingNode* r = k->next;
  if (r == this) return nullptr;
  RingNode* last = prev;
  k->next = this;
  prev = k;
  r->prev = last;
  last->next = r;
  return r;
}

RingNode* RingNode::NRemove(int n) { return CutAfter(n); }

void RingNode::SpliceBefore(RingNode* ring) {
  if (ring) SpliceRingBefore(this, ring);
}

void RingNode::Append(RingNode* ring) { SpliceBefore(ring); }

RingNode* RingNode::Insert(RingNode* ring) {
  if (!ring) return this;
  Append(ring);
  return ring;
}

unsigned long RingNode::NodeNumber() { return RingCount(this); }

void RingNode::Free(RingNode* node) {
  if (!node) return;
  node->Clearance();
  delete node;
}

// Frees from the last node back to the head. The nodes are not unlinked, so each predecessor is
// read before its successor's memory goes.
void RingNode::FreeChain(RingNode* head) {
  if (!head) return;
  RingNode* n = head->prev;
  while (n != head) {
    RingNode* before = n->prev;
    Free(n);
    n = before;
  }
  Free(head);
}

// ---- TreeNode ------------------------------------------------------------

TreeNode::TreeNode(TreeNode* parentNode) {
  // The new node becomes the first child. The parent's hook runs while this object is still only a
  // TreeNode, so virtual calls on it do not yet reach a derived class.
  if (parentNode) parentNode->InsertChildren(this);
}

// Leaves `parent` set: Detach and the reordering methods splice the node back under the same
// parent without assigning it again. Remove is the variant that clears it.
void TreeNode::UnlinkFromParent() {
  TreeNode* following = next == this ? nullptr : Next();
  if (IsFirstChild()) parent->firstChild = following;
  Unlink();
  if (parent) parent->WhenChildRingChanged();
}

RingNode* TreeNode::Remove() {
  TreeNode* following = next == this ? nullptr : Next();
  UnlinkFromParent();
  parent = nullptr;
  return following;
}

void TreeNode::Detach() { UnlinkFromParent(); }

// Among children A B C D, B.NRemove(2) cuts out B C and answers D, with A still first;
// A.NRemove(2) cuts out A B, so firstChild has to move to C.
RingNode* TreeNode::NRemove(int n) {
  TreeNode* p = parent;
  bool firstAmongCut = false;
  if (p && p->firstChild) {
    TreeNode* walk = this;
    for (int i = 0; i < (n < 1 ? 1 : n); ++i) {
      if (walk == p->firstChild) firstAmongCut = true;
      walk = walk->Next();
      if (walk == this) break;
    }
  }
  RingNode* rest = CutAfter(n);
  if (rest && firstAmongCut) p->firstChild = static_cast<TreeNode*>(rest);
  if (p) p->WhenChildRingChanged();
  return rest;
}

void TreeNode::Append(RingNode* ring) {
  if (!ring) return;
  RingNode* n = ring;
  // The parent is set while the ring is still separate, so the walk ends after the new nodes and
  // does not run through the existing siblings.
  do {
    static_cast<TreeNode*>(n)->parent = parent;
    n = n->next;
  } while (n != ring);
  SpliceBefore(ring);
  if (parent) parent->WhenChildRingChanged();
}

RingNode* TreeNode::Insert(RingNode* ring) {
  if (!ring) return this;
  Append(ring);
  if (parent) parent->firstChild = static_cast<TreeNode*>(ring);
  return ring;
}

void TreeNode::AppendChildren(TreeNode* ring) {
  if (!ring) return;
  TreeNode* n = ring;
  do {
    n->parent = this;
    n = n->Next();
  } while (n != ring);
  if (firstChild)
    firstChild->SpliceBefore(ring);
  else
    firstChild = ring;
  WhenChildRingChanged();
}

void TreeNode::InsertChildren(TreeNode* ring) {
  if (!ring) return;
  AppendChildren(ring);
  // The place before the old first child is also the end of the ring, so moving firstChild turns
  // the append into a prepend: children A B and ring X Y become X Y A B.
  firstChild = ring;
}

// Places the ring directly before `after`. With children A B C, adding X at B gives A X B C; at A,
// firstChild stays put and the result is A B C X. An `after` that is null or not a child means a
// plain append.
void TreeNode::AppendChildrenAfter(TreeNode* ring, TreeNode* after) {
  if (!ring) return;
  if (!firstChild || MyChild(after) == nullptr) {
    AppendChildren(ring);
    return;
  }
  TreeNode* n = ring;
  do {
    n->parent = this;
    n = n->Next();
  } while (n != ring);
  after->SpliceBefore(ring);
  WhenChildRingChanged();
}

void TreeNode::Attach(TreeNode* newParent) {
  if (newParent) newParent->AppendChildren(this);
}

void TreeNode::Reparent(TreeNode* newParent) {
  if (!newParent || newParent == parent) return;
  Detach();
  Attach(newParent);
}

// Counts this node, its siblings and all their subtrees, from whichever sibling it is called.
unsigned long TreeNode::NodeNumber() {
  unsigned long count = 0;
  TreeNode* n = this;
  do {
    ++count;
    if (n->firstChild) count += n->firstChild->NodeNumber();
    n = n->Next();
  } while (n != this);
  return count;
}

// The qualified call bypasses the override above, so only direct children are counted.
unsigned long TreeNode::ChildNumber() { return firstChild ? firstChild->RingNode::NodeNumber() : 0; }

unsigned long TreeNode::OffspringNumber() { return firstChild ? firstChild->NodeNumber() : 0; }

TreeNode* TreeNode::MyChild(TreeNode* n) { return n && n->parent == this ? n : nullptr; }

TreeNode* TreeNode::MyParent(TreeNode* n) { return n && parent == n ? n : nullptr; }

TreeNode* TreeNode::MyOffspring(TreeNode* n) {
  if (!n) return nullptr;
  for (TreeNode* a = n->parent; a; a = a->parent)
    if (a == this) return n;
  return nullptr;
}

TreeNode* TreeNode::MyAncestor(TreeNode* n) {
  if (!n) return nullptr;
  for (TreeNode* a = parent; a; a = a->parent)
    if (a == n) return n;
  return nullptr;
}

TreeNode* TreeNode::MyBrother(TreeNode* n) {
  if (!n) return nullptr;
  RingNode* walk = n;
  do {
    if (walk == this) return n;
    walk = walk->next;
  } while (walk != n);
  return nullptr;
}

// A node counts as its own ancestor, and `limit` counts as an ancestor of any node without a
// check. Otherwise the climb stops at `limit`.
bool TreeNode::IsAncestorOf(TreeNode* n, TreeNode* limit) {
  if (!n) return false;
  if (this == n || this == limit) return true;
  for (TreeNode* a = n->parent; a && a != limit; a = a->parent)
    if (a == this) return true;
  return false;
}

// Both nodes climb one level per round. Their depths may differ, because the ancestor tests catch
// the round in which one of them reaches a node above the other. Null means that the two share no
// tree.
TreeNode* TreeNode::LeastCommonAncestor(TreeNode* n, TreeNode* limit) {
  TreeNode* a = this;
  TreeNode* b = n;
  while (b) {
    if (a == limit || b == limit) return limit;
    if (a == b) return a;
    if (a->parent && a->parent == b->parent) return a->parent;
    if (a->IsAncestorOf(b, nullptr)) return a;
    if (b->IsAncestorOf(a, nullptr)) return b;
    if (!a->parent) return nullptr;
    a = a->parent;
    b = b->parent;
  }
  return nullptr;
}

// Answers whether this node comes before n with parents ahead of their children, and leaves the
// common ancestor in `limit`. For P with children A(a1) and B(b1), a1 is prior to b1: a1 has no
// later sibling, but A's later sibling B holds b1.
bool TreeNode::PriorTo(TreeNode* n, TreeNode*& limit) {
  limit = LeastCommonAncestor(n, limit);
  if (!limit) return false;
  if (limit == this) return true;
  if (limit == n) return false;
  for (TreeNode* walk = this; walk && walk != limit; walk = walk->parent) {
    if (!walk->parent) break;
    TreeNode* first = walk->parent->firstChild;
    for (TreeNode* s = walk->Next(); s != first; s = s->Next())
      if (s->IsAncestorOf(n, limit)) return true;
  }
  return false;
}

TreeNode** TreeNode::GetChildNodePath(TreeNode* n, int& count) {
  count = -1;
  if (!n) return nullptr;
  int length = 1;
  TreeNode* walk = n;
  while (walk != this) {
    walk = walk->parent;
    if (!walk) {
      count = 0;
      return nullptr;
    }
    ++length;
  }
  // NOLINTNEXTLINE(bugprone-sizeof-expression): a block of pointers
  auto** path = static_cast<TreeNode**>(MemAlloc(sizeof(TreeNode*) * size_t(length)));
  // A failed allocation leaves count at -1, while a node outside this subtree gives 0.
  if (!path) return nullptr;
  walk = n;
  for (int i = 0; i < length; ++i, walk = walk->parent) path[i] = walk;
  count = length;
  return path;
}

void TreeNode::ChildOrderReverse() {
  if (!firstChild || firstChild->next == firstChild) return;
  firstChild = LastChild();
  TreeNode* n = firstChild;
  do {
    RingNode* oldNext = n->next;
    n->next = n->prev;
    n->prev = oldNext;
    // The links are already swapped, so Next() now follows the old prev and the walk runs
    // backwards through the former order.
    n = n->Next();
  } while (n != firstChild);
  WhenChildRingChanged();
}

bool TreeNode::FrontToBack(unsigned char) {
  if (!parent || !parent->firstChild) return false;
  if (parent->firstChild != this) {
    TreeNode* p = parent;
    UnlinkFromParent();
    p->firstChild->SpliceBefore(this);
    p->firstChild = this;
  }
  return true;
}

bool TreeNode::BackToFront(unsigned char) {
  if (!parent || !parent->firstChild) return false;
  if (parent->LastChild() != this) {
    TreeNode* p = parent;
    UnlinkFromParent();
    p->firstChild->SpliceBefore(this);
  }
  return true;
}

bool TreeNode::LowerOne(unsigned char) {
  if (!parent || !parent->firstChild || IsFirstChild()) return false;
  TreeNode* p = parent;
  TreeNode* first = p->firstChild;
  TreeNode* before = Prev();
  // The second child needs its own branch: AppendChildrenAfter before the first child would put it
  // at the end. Here B of A B C goes to the ring's end and becomes firstChild, giving B A C.
  if (before == first) {
    Unlink();
    first->SpliceBefore(this);
    p->firstChild = this;
    p->WhenChildRingChanged();
  } else {
    Remove();
    p->AppendChildrenAfter(this, before);
  }
  return true;
}

bool TreeNode::RaiseOne(unsigned char) {
  if (!parent || !parent->firstChild || IsLastChild()) return false;
  TreeNode* p = parent;
  if (IsFirstChild()) {
    Remove();
    p->AppendChildrenAfter(this, p->firstChild->Next());
  } else {
    // Going before the sibling two places on is one step later: B of A B C D lands before D,
    // giving A C B D. If that sibling is the first child, the node goes to the end.
    TreeNode* s = Next()->Next();
    Remove();
    p->AppendChildrenAfter(this, s);
  }
  return true;
}

// Both place the node directly before n in child order when that is a move;
// the drawing classes override them with their own drawing order.
bool TreeNode::PlaceInFrontOf(TreeNode* n, unsigned char flag) {
  TreeNode* p = parent;
  if (!p || !p->firstChild || p->firstChild->next == p->firstChild) return false;
  if (!n || n->parent != p) return BackToFront(flag);
  if (n == this) return false;
  // The first child's Prev() is the last child, because the ring is closed. Without the second
  // test, moving A behind C in A B C would be taken as already done.
  if (Prev() == n && !IsFirstChild()) return false;
  Remove();
  // In front of n means after it in drawing order: just behind n's successor.
  TreeNode* after = n->Next();
  if (after == p->firstChild)
    p->AppendChildren(this);
  else
    p->AppendChildrenAfter(this, after);
  return true;
}

bool TreeNode::PlaceInBackOf(TreeNode* n, unsigned char flag) {
  TreeNode* p = parent;
  if (!p || !p->firstChild || p->firstChild->next == p->firstChild) return false;
  if (!n || n->parent != p) return FrontToBack(flag);
  if (n == this) return false;
  if (Next() == n && !IsLastChild()) return false;
  Remove();
  if (n == p->firstChild) {
    p->InsertChildren(this);
  } else {
    p->AppendChildrenAfter(this, n);
  }
  return true;
}

void TreeNode::SetToLast(TreeNode* child) {
  if (!MyChild(child) || child->next == child || child == LastChild()) return;
  child->Detach();
  firstChild->SpliceBefore(child);
}

void TreeNode::SetToFirst(TreeNode* child) {
  if (!MyChild(child) || child->next == child || child == firstChild) return;
  if (child == LastChild()) {
    // The last child already sits before the first in the ring, so moving the start is enough: A B
    // C becomes C A B.
    firstChild = child;
    WhenChildRingChanged();
    return;
  }
  child->Detach();
  firstChild->SpliceBefore(child);
  firstChild = child;
}

int TreeNode::DeleteChildAfter(TreeNode* child) {
  if (!firstChild || !MyChild(child)) return 0;
  const bool fromFirst = child == firstChild;
  int freed = 0;
  while (child) {
    TreeNode* following = child->Next();
    // Decided before Remove, which can move firstChild. From B in A B C D, the walk frees B, C and
    // D, stops because D's successor is A, and answers 3.
    const bool last = following == firstChild || following == child;
    child->Remove();
    Free(child);
    ++freed;
    child = last ? nullptr : following;
  }
  if (fromFirst) firstChild = nullptr;
  return freed;
}

// Does not take the node out of its ring or its parent; a caller that keeps the siblings removes
// it first, as DeleteChildAfter does.
void TreeNode::Free(TreeNode* node) {
  if (!node) return;
  node->BeforeChildClearance();
  node->FreeChildren();
  node->Clearance();
  delete node;
}

void TreeNode::FreeChain(TreeNode* head) {
  if (!head) return;
  TreeNode* n = head->Prev();
  while (n != head) {
    TreeNode* before = n->Prev();
    Free(n);
    n = before;
  }
  Free(head);
}

void TreeNode::FreeChildren() {
  if (!firstChild) return;
  // The hook runs once while the children still exist and again when firstChild is null, so an
  // override sees both states.
  WhenChildRingChanged();
  FreeChain(firstChild);
  firstChild = nullptr;
  WhenChildRingChanged();
}
