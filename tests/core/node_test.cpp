/*
 * Checks circular rings of nodes and the trees built on them: a parent points at its first child
 * and the children form a ring, so a walk ends when it comes back to its start and not at a null.
 * Small helpers build rings and families and read them back as vectors, which the tests compare
 * with the expected order. The later tests cover extra bytes on a node's allocation and blocks
 * where an owner and its members share one allocation. Those need a fixed order of calls: reserve
 * room, allocate the owner, take the room, adopt the owner, then place, construct and adopt each
 * member.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/memory.h"

namespace {

// A tree node that records its teardown hooks in a shared log.
class LoggingNode : public TreeNode {
 public:
  LoggingNode(std::string n, std::vector<std::string>* l, TreeNode* p = nullptr) : TreeNode(p), name(std::move(n)), log(l) {}
  void BeforeChildClearance() override { log->push_back("before " + name); }
  void Clearance() override { log->push_back("clear " + name); }
  std::string name;
  std::vector<std::string>* log;
};

// Appending to node 0 puts a node at the end of the ring, just before the head, so index i in the
// vector is also position i in the ring. The nodes belong to the caller.
std::vector<RingNode*> MakeRing(int n) {
  std::vector<RingNode*> nodes;
  for (int i = 0; i < n; ++i) {
    nodes.push_back(new RingNode);
    if (i) nodes[0]->Append(nodes[i]);
  }
  return nodes;
}

// The head must not be null. The loop tests after the step because a ring of one, whose next is
// itself, still has to give one entry.
std::vector<RingNode*> Walk(RingNode* head) {
  std::vector<RingNode*> order;
  RingNode* n = head;
  do {
    order.push_back(n);
    // Checking the back link at each step shows that both directions agree, which the order of the
    // next pointers alone would not.
    EXPECT_EQ(n->next->prev, n);
    n = n->next;
  } while (n != head);
  return order;
}

std::vector<TreeNode*> Children(TreeNode* parent) {
  std::vector<TreeNode*> order;
  // A childless parent has a null firstChild, so there is no ring to walk.
  if (!parent->firstChild) return order;
  TreeNode* n = parent->firstChild;
  do {
    EXPECT_EQ(n->parent, parent);
    order.push_back(n);
    n = n->Next();
  } while (n != parent->firstChild);
  return order;
}

// A root with n children attached in order. The kids vector keeps the original numbering, whatever
// a test does to the ring afterwards.
struct Family {
  TreeNode* root = new TreeNode;
  std::vector<TreeNode*> kids;
  explicit Family(int n) {
    for (int i = 0; i < n; ++i) {
      kids.push_back(new TreeNode);
      kids.back()->Attach(root);
    }
  }
  // Frees the root with the children still under it. A child that a test has removed is no longer
  // reached from here and must be freed by that test.
  ~Family() { TreeNode::Free(root); }
};

TEST(RingNode, FreshRingIsARingOfOne) {
  RingNode* n = new RingNode;
  EXPECT_EQ(n->next, n);
  EXPECT_EQ(n->prev, n);
  // Nothing is left of the ring once its only node is taken out, so there is no following node to
  // answer with.
  EXPECT_EQ(n->Remove(), nullptr);
  EXPECT_EQ(n->NodeNumber(), 1u);
  RingNode::Free(n);
}

TEST(RingNode, AppendKeepsOrderAtTheEnd) {
  auto two = MakeRing(2);
  auto three = MakeRing(3);
  // The argument is the head of a ring of three, and its whole ring is spliced in. All five nodes
  // then form one ring, which a single FreeChain gives back.
  two[0]->Append(three[0]);
  EXPECT_EQ(Walk(two[0]), (std::vector<RingNode*>{two[0], two[1], three[0], three[1], three[2]}));
  RingNode::FreeChain(two[0]);
}

TEST(RingNode, NRemoveCutsAfterTheNthNode) {
  auto five = MakeRing(5);
  // Two nodes stay with the head and the other three become a ring of their own, so each part
  // needs its own FreeChain.
  RingNode* rest = five[0]->NRemove(2);
  EXPECT_EQ(rest, five[2]);
  EXPECT_EQ(Walk(five[0]), (std::vector<RingNode*>{five[0], five[1]}));
  EXPECT_EQ(Walk(rest), (std::vector<RingNode*>{five[2], five[3], five[4]}));
  RingNode::FreeChain(five[0]);
  RingNode::FreeChain(rest);

  auto two = MakeRing(2);
  // A cut after the last node leaves no second ring: the answer is null and the ring stays whole.
  EXPECT_EQ(two[0]->NRemove(2), nullptr);
  EXPECT_EQ(Walk(two[0]).size(), 2u);
  RingNode::FreeChain(two[0]);
}

TEST(RingNode, InsertAnswersTheNewHead) {
  auto ring = MakeRing(2);
  RingNode* extra = new RingNode;
  EXPECT_EQ(ring[0]->Insert(nullptr), ring[0]);
  // The inserted node goes in front and becomes the head, so the caller must go on with the
  // answer: ring[0] is now second.
  RingNode* head = ring[0]->Insert(extra);
  EXPECT_EQ(Walk(head), (std::vector<RingNode*>{extra, ring[0], ring[1]}));
  RingNode::FreeChain(head);
}

TEST(TreeNode, FreeingRunsHooksParentFirstChildrenLastToFirst) {
  std::vector<std::string> log;
  auto* root = new LoggingNode("root", &log);
  auto* a = new LoggingNode("a", &log);
  auto* b = new LoggingNode("b", &log);
  a->Attach(root);
  b->Attach(root);
  // The constructor links the node under a, so freeing the root reaches it and no pointer has to
  // be kept.
  new LoggingNode("a1", &log, a);
  TreeNode::Free(root);
  // The before hook runs on the way down and the clear hook once the children are gone. So b, the
  // last child, is finished before a starts, a1 goes inside a, and the root is cleared last.
  EXPECT_EQ(log, (std::vector<std::string>{"before root", "before b", "clear b", "before a", "before a1",
                                           "clear a1", "clear a", "clear root"}));
}

TEST(TreeNode, ConstructorPutsFirstAttachPutsLast) {
  TreeNode* root = new TreeNode;
  TreeNode* attached = new TreeNode;
  attached->Attach(root);
  // Made after the attached node, yet it comes first: the constructor inserts at the front of the
  // children, while Attach adds at the end.
  TreeNode* constructed = new TreeNode(root);
  EXPECT_EQ(Children(root), (std::vector<TreeNode*>{constructed, attached}));
  EXPECT_EQ(root->ChildNumber(), 2u);
  EXPECT_EQ(root->OffspringNumber(), 2u);
  TreeNode::Free(root);
}

TEST(TreeNode, DetachKeepsParentRemoveClearsIt) {
  Family f(3);
  // Takes the node out of the ring but leaves its parent pointer set, so a non-null parent does
  // not prove that a node is among the children.
  f.kids[0]->Detach();
  EXPECT_EQ(f.kids[0]->parent, f.root);
  EXPECT_EQ(f.root->firstChild, f.kids[1]);
  // Attaching puts it at the end, which makes the order 1, 2, 0 before the next removal.
  f.kids[0]->Attach(f.root);
  // Remove answers the sibling that followed, here kid 2, which also becomes the first child.
  // Unlike Detach it clears the parent pointer.
  TreeNode* following = static_cast<TreeNode*>(f.kids[1]->Remove());
  EXPECT_EQ(following, f.kids[2]);
  EXPECT_EQ(f.kids[1]->parent, nullptr);
  TreeNode::Free(f.kids[1]);
  EXPECT_EQ(Children(f.root), (std::vector<TreeNode*>{f.kids[2], f.kids[0]}));
}

TEST(TreeNode, ReorderingOperations) {
  struct Case {
    const char* what;
    std::function<bool(Family&)> op;
    std::vector<int> order;
    bool answer;
  };
  // Each row starts from the order 0, 1, 2, and the front is the end of the list: FrontToBack on
  // kid 2 gives 2, 0, 1. An operation answers false when the order stays as it was. The lambdas of
  // the last three rows return true themselves, as those calls give no answer to check.
  const std::vector<Case> cases = {
      {"FrontToBack last", [](Family& f) { return f.kids[2]->FrontToBack(0); }, {2, 0, 1}, true},
      {"BackToFront first", [](Family& f) { return f.kids[0]->BackToFront(0); }, {1, 2, 0}, true},
      {"RaiseOne next-to-last", [](Family& f) { return f.kids[1]->RaiseOne(0); }, {0, 2, 1}, true},
      {"RaiseOne first", [](Family& f) { return f.kids[0]->RaiseOne(0); }, {1, 0, 2}, true},
      {"RaiseOne last", [](Family& f) { return f.kids[2]->RaiseOne(0); }, {0, 1, 2}, false},
      {"LowerOne second", [](Family& f) { return f.kids[1]->LowerOne(0); }, {1, 0, 2}, true},
      {"LowerOne last", [](Family& f) { return f.kids[2]->LowerOne(0); }, {0, 2, 1}, true},
      {"LowerOne first", [](Family& f) { return f.kids[0]->LowerOne(0); }, {0, 1, 2}, false},
      {"PlaceInFrontOf", [](Family& f) { return f.kids[0]->PlaceInFrontOf(f.kids[1], 0); }, {1, 0, 2}, true},
      {"PlaceInFrontOf already", [](Family& f) { return f.kids[1]->PlaceInFrontOf(f.kids[0], 0); }, {0, 1, 2}, false},
      {"PlaceInFrontOf stranger", [](Family& f) { return f.kids[0]->PlaceInFrontOf(nullptr, 0); }, {1, 2, 0}, true},
      {"PlaceInBackOf", [](Family& f) { return f.kids[2]->PlaceInBackOf(f.kids[0], 0); }, {2, 0, 1}, true},
      {"PlaceInBackOf self", [](Family& f) { return f.kids[2]->PlaceInBackOf(f.kids[2], 0); }, {0, 1, 2}, false},
      {"SetToFirst last", [](Family& f) { f.root->SetToFirst(f.kids[2]); return true; }, {2, 0, 1}, true},
      {"SetToLast middle", [](Family& f) { f.root->SetToLast(f.kids[1]); return true; }, {0, 2, 1}, true},
      {"ChildOrderReverse", [](Family& f) { f.root->ChildOrderReverse(); return true; }, {2, 1, 0}, true},
  };
  for (const Case& c : cases) {
    // Each case needs a new family, since the operation changes the order the next one would start
    // from.
    Family f(3);
    EXPECT_EQ(c.op(f), c.answer) << c.what;
    std::vector<TreeNode*> expected;
    for (int i : c.order) expected.push_back(f.kids[size_t(i)]);
    EXPECT_EQ(Children(f.root), expected) << c.what;
    // The ring must still be closed after the move, with the last child leading back to the first.
    EXPECT_EQ(f.root->LastChild()->Next(), f.root->firstChild) << c.what;
  }
}

TEST(TreeNode, DeleteChildAfterFirstFreesAll) {
  Family f(4);
  // The given child is deleted too, along with those after it: from kid 0 of four that makes 4,
  // from kid 2 it makes 2.
  EXPECT_EQ(f.root->DeleteChildAfter(f.kids[0]), 4);
  EXPECT_EQ(f.root->firstChild, nullptr);
  Family g(4);
  EXPECT_EQ(g.root->DeleteChildAfter(g.kids[2]), 2);
  EXPECT_EQ(Children(g.root), (std::vector<TreeNode*>{g.kids[0], g.kids[1]}));
  TreeNode* stranger = new TreeNode;
  // A node that is not a child of this parent deletes nothing and still belongs to the caller.
  EXPECT_EQ(g.root->DeleteChildAfter(stranger), 0);
  TreeNode::Free(stranger);
}

TEST(TreeNode, AncestryAndPaths) {
  Family f(2);
  TreeNode* grandchild = new TreeNode(f.kids[1]);
  int count = 0;
  // The path runs upwards with both ends included: grandchild, kid 1, root, hence a count of 3.
  // The array is the caller's to release with MemFree.
  TreeNode** path = f.root->GetChildNodePath(grandchild, count);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(path[0], grandchild);
  EXPECT_EQ(path[2], f.root);
  MemFree(path);
  path = f.root->GetChildNodePath(f.root, count);
  EXPECT_EQ(count, 1);
  MemFree(path);
  // The grandchild is under kid 1, so there is no path from kid 0 and nothing to free.
  EXPECT_EQ(f.kids[0]->GetChildNodePath(grandchild, count), nullptr);

  EXPECT_EQ(f.root->MyOffspring(grandchild), grandchild);
  EXPECT_EQ(grandchild->MyAncestor(f.root), f.root);
  EXPECT_EQ(f.kids[0]->MyBrother(f.kids[1]), f.kids[1]);
  EXPECT_EQ(f.kids[0]->MyBrother(grandchild), nullptr);
  EXPECT_EQ(f.kids[0]->LeastCommonAncestor(grandchild, nullptr), f.root);
  TreeNode* limit = nullptr;
  // Kid 0 comes before the grandchild because its branch comes before that of kid 1, though the
  // two nodes are at different depths.
  EXPECT_TRUE(f.kids[0]->PriorTo(grandchild, limit));
  limit = nullptr;
  EXPECT_FALSE(grandchild->PriorTo(f.kids[0], limit));
  // The count takes in the node itself: the root, two kids and one grandchild.
  EXPECT_EQ(f.root->NodeNumber(), 4u);
}

TEST(Node, ExtraSizeAppliesToTheNextAllocationOnly) {
  struct Sized : RingNode {
    // Pads the type to exactly 40 bytes, so that the extra tail starts at offset 40.
    char body[40 - sizeof(RingNode)];
  };
  static_assert(sizeof(Sized) == 40);
  // The first allocation uses up the request and sets it back to zero, so the second node gets no
  // tail.
  SetNodeExtraSize(12);
  Sized* withTail = new Sized;
  Sized* plain = new Sized;
  EXPECT_EQ(GetNodeExtraSize(), 0u);
  // The tail is usable memory (the sanitizer would catch a shorter block).
  std::memset(reinterpret_cast<char*>(withTail) + 40, 0xAB, 12);
  // 40 bytes of object and 12 of tail make 52. The plain node must stay below that even with the
  // allocator's rounding.
  EXPECT_GE(malloc_usable_size(withTail), 52u);
  EXPECT_LT(malloc_usable_size(plain), 52u);
  RingNode::Free(withTail);
  RingNode::Free(plain);
}

// A tree node that may live in a SharedNodeBlock, as an object and its
// members do.
class Resident : public TreeNode {
 public:
  Resident() = default;
  explicit Resident(TreeNode* parent) : TreeNode(parent) {}
  // Reports the number Adopt gave for this node. It stays 0 for a node with an allocation of its
  // own.
  size_t SharedBlockSteps() override { return steps; }
  uint16_t steps = 0;
  char body[40] = {};
};

// An owner with `members` residents made in its room, as children.
struct SharedFamily {
  Resident* owner = nullptr;
  std::vector<Resident*> members;
  explicit SharedFamily(int count) {
    // Must come directly before the owner's allocation, since the next node allocated gets the
    // room. The size covers the members only; the owner's own size comes from its new.
    SharedNodeBlock::ReserveRoom(size_t(count) * sizeof(Resident));
    owner = new Resident;
    SharedNodeBlock* block = SharedNodeBlock::TakeRoom(owner);
    EXPECT_NE(block, nullptr);
    if (!block) return;
    owner->steps = block->Adopt(owner);
    for (int i = 0; i < count; ++i) {
      void* storage = block->Place(sizeof(Resident));
      EXPECT_NE(storage, nullptr);
      // Place hands out raw storage, so the member is constructed in it. The constructor links it
      // as first child, which makes the ring run opposite to the members vector.
      auto* member = ::new (storage) Resident(owner);
      // Set after construction, because the member initializer would put steps back to 0.
      member->steps = block->Adopt(member);
      members.push_back(member);
    }
  }
};

TEST(SharedNodeBlock, OwnerAndMembersAreOneAllocationGivenBackByTheLastResident) {
  // Members freed alone (by number), then the owner (0) with those still
  // under it; the block stays while any resident lives.
  const std::vector<std::vector<int>> orders = {{0}, {1, 0}, {3, 2, 1, 0}, {2, 0}};
  // With {2, 0}, member 2 goes first and the block stays. Freeing the owner then takes members 1
  // and 3 along, and the count falls back to its start.
  for (const std::vector<int>& order : orders) {
    const long before = MemBlocksInUse();
    SharedFamily family(3);
    ASSERT_EQ(MemBlocksInUse(), before + 1);
    std::vector<bool> freed(4, false);
    for (size_t step = 0; step < order.size(); ++step) {
      const int which = order[step];
      if (which == 0) {
        // The members still under it go with it.
        TreeNode::Free(family.owner);
        std::fill(freed.begin(), freed.end(), true);
      } else {
        // Leaves the owner's ring first, so that freeing the owner later does not reach this
        // member again.
        family.members[size_t(which - 1)]->Remove();
        TreeNode::Free(family.members[size_t(which - 1)]);
      }
      freed[size_t(which)] = true;
      const bool allFreed = std::all_of(freed.begin(), freed.end(), [](bool f) { return f; });
      EXPECT_EQ(MemBlocksInUse(), allFreed ? before : before + 1) << "after step " << step;
    }
  }
}

TEST(SharedNodeBlock, MemberMovedAwayOutlivesItsOwner) {
  const long before = MemBlocksInUse();
  SharedFamily family(2);
  auto* elsewhere = new Resident;
  Resident* moved = family.members[1];
  moved->Reparent(elsewhere);
  // Keeps the bare address for the poison check, which looks at the address without reading the
  // freed object.
  void* ownerStorage = family.owner;
  TreeNode::Free(family.owner);
#if defined(__SANITIZE_ADDRESS__)
  // A call through a pointer to a freed resident is caught.
  EXPECT_TRUE(__asan_address_is_poisoned(ownerStorage));
  EXPECT_FALSE(__asan_address_is_poisoned(moved));
#endif
  (void)ownerStorage;
  // The moved member's storage is still the block's: it stays usable.
  std::memset(moved->body, 0x5A, sizeof(moved->body));
  EXPECT_EQ(moved->parent, elsewhere);
  // The two blocks are the shared one, held by the moved member alone, and the new parent's own.
  EXPECT_EQ(MemBlocksInUse(), before + 2);
  TreeNode::Free(elsewhere);
  EXPECT_EQ(MemBlocksInUse(), before);
}

TEST(SharedNodeBlock, RoomGoesOnlyToTheNextNodeAndOnlyAsFarAsAsked) {
  // No room asked: none to take.
  auto* plain = new Resident;
  EXPECT_EQ(SharedNodeBlock::TakeRoom(plain), nullptr);
  // Room taken by one node is not another's.
  SharedNodeBlock::ReserveRoom(sizeof(Resident));
  auto* first = new Resident;
  auto* second = new Resident;
  EXPECT_EQ(SharedNodeBlock::TakeRoom(second), nullptr);
  // The refused request from the other node has ended the offer, so even the node whose allocation
  // carried the room gets null.
  EXPECT_EQ(SharedNodeBlock::TakeRoom(first), nullptr);
  // A request dropped before the allocation leaves it plain.
  SharedNodeBlock::ReserveRoom(4096);
  SharedNodeBlock::ReserveRoom(0);
  auto* dropped = new Resident;
  EXPECT_LT(malloc_usable_size(dropped), 4096u);
  EXPECT_EQ(SharedNodeBlock::TakeRoom(dropped), nullptr);
  // The room holds what was asked for and no more.
  SharedNodeBlock::ReserveRoom(2 * sizeof(Resident));
  auto* owner = new Resident;
  SharedNodeBlock* block = SharedNodeBlock::TakeRoom(owner);
  ASSERT_NE(block, nullptr);
  owner->steps = block->Adopt(owner);
  // No resident is constructed or adopted in this storage, so the owner stays the only one and
  // freeing it ends the block.
  EXPECT_NE(block->Place(sizeof(Resident)), nullptr);
  EXPECT_NE(block->Place(sizeof(Resident)), nullptr);
  EXPECT_EQ(block->Place(sizeof(Resident)), nullptr);
  for (TreeNode* node : std::vector<TreeNode*>{plain, first, second, dropped, owner}) TreeNode::Free(node);
}

}  // namespace
