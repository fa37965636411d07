// The first levels of every engine object: Node (allocation), RingNode
// (membership in a circular ring of siblings) and TreeNode (parent and
// children). A tree node owns its children: freeing it frees its subtree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Extra bytes that the next Node allocation of this thread adds to its size.
void SetNodeExtraSize(unsigned extra);
unsigned GetNodeExtraSize();

class Node;

// One allocation shared by several nodes: a node and the nodes made with it
// (an object and the members its class lays out), placed in room allocated
// after it. Each resident is freed on its own as any node is; the block goes
// back when its last resident does, so a resident moved elsewhere keeps
// working. The record sits at the end of the block.
class SharedNodeBlock {
 public:
  // The most room a block takes: its residents keep their distance to the
  // record in 16 bits of 8-byte steps.
  static constexpr size_t kMostRoom = size_t(1) << 16;

  // The next Node allocation of this thread takes `room` more bytes for
  // residents to come (0 asks for none and drops a request not yet taken).
  static void ReserveRoom(size_t room);
  // The block of `first` when it was the allocation that took the room;
  // null otherwise (the room, if any, then stays unused in that node's
  // allocation). The caller adopts `first` as the block's first resident at
  // once.
  static SharedNodeBlock* TakeRoom(Node* first);

  // Storage for a resident of `size` bytes, null when the room is used up.
  void* Place(size_t size);
  // Counts a resident made in storage from Place (or the first resident);
  // answers what it keeps: its distance to the record in 8-byte steps.
  uint16_t Adopt(const void* storage);
  // A resident whose storage lies `steps` 8-byte steps before the record is
  // gone; the last one frees the block.
  static void Release(void* storage, size_t steps);

 private:
  friend class Node;
  SharedNodeBlock(uint32_t recordOffset, uint32_t firstFree) : recordOffset_(recordOffset), used_(firstFree) {}
  char* Start() { return reinterpret_cast<char*>(this) - recordOffset_; }

  uint32_t recordOffset_;
  uint32_t used_;
  uint32_t residents_ = 0;
};

// StructureType bits.
enum : unsigned { kRingStructure = 1, kTreeStructure = 2, kNamedStructure = 8 };

class Node {
 public:
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static void* operator new(size_t size);
  // Destroys the node and gives its storage back, to the block it shares
  // when it is a resident of one.
  static void operator delete(Node* node, std::destroying_delete_t);
  // The storage of a node whose construction failed.
  static void operator delete(void* block);

  virtual bool IsObject() { return false; }
  // The pseudo-destructor: releases what the node holds before it is freed.
  virtual void Clearance() {}
  virtual unsigned StructureType() { return 0; }
  virtual int Category() { return 0; }
  // A resident of a SharedNodeBlock: its distance to the block's record in
  // 8-byte steps; 0 for a node with an allocation of its own.
  virtual size_t SharedBlockSteps() { return 0; }
  // Nodes are freed through their class's Free, which calls Clearance first;
  // the destructor only releases what members own.
  virtual ~Node() = default;
};

// The ring operations of any node type whose `next` and `prev` point to its
// own type: RingNode and the links of a List share them.
template <typename N>
void UnlinkFromRing(N* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
  node->next = node->prev = node;
}

// Splices the ring `ring` in before `node` (at the end of node's ring).
template <typename N>
void SpliceRingBefore(N* node, N* ring) {
  N* ringLast = ring->prev;
  N* myLast = node->prev;
  myLast->next = ring;
  ring->prev = myLast;
  ringLast->next = node;
  node->prev = ringLast;
}

template <typename N>
unsigned long RingCount(const N* node) {
  unsigned long count = 1;
  for (const N* n = node->next; n != node; n = n->next) ++count;
  return count;
}

class RingNode : public Node {
 public:
  RingNode() : next(this), prev(this) {}

  unsigned StructureType() override { return kRingStructure; }
  virtual RingNode* Remove();
  virtual RingNode* NRemove(int n);
  virtual void Append(RingNode* ring);
  virtual RingNode* Insert(RingNode* ring);
  virtual unsigned long NodeNumber();

  static void Free(RingNode* node);
  static void FreeChain(RingNode* head);

  RingNode* next;
  RingNode* prev;

 protected:
  void Unlink();
  void SpliceBefore(RingNode* ring);  // the ring-level Append
  RingNode* CutAfter(int n);          // the ring-level NRemove
};

class TreeNode : public RingNode {
 public:
  TreeNode() = default;
  explicit TreeNode(TreeNode* parent);

  unsigned StructureType() override { return kRingStructure | kTreeStructure; }
  RingNode* Remove() override;
  RingNode* NRemove(int n) override;
  void Append(RingNode* ring) override;
  RingNode* Insert(RingNode* ring) override;
  unsigned long NodeNumber() override;

  virtual void Detach();
  virtual void Attach(TreeNode* parent);
  virtual void Reparent(TreeNode* parent);
  virtual void AppendChildrenAfter(TreeNode* ring, TreeNode* after);
  virtual bool FrontToBack(unsigned char flag);
  virtual bool BackToFront(unsigned char flag);
  virtual bool PlaceInBackOf(TreeNode* n, unsigned char flag);
  virtual bool PlaceInFrontOf(TreeNode* n, unsigned char flag);
  virtual bool RaiseOne(unsigned char flag);
  virtual bool LowerOne(unsigned char flag);
  virtual void InsertChildren(TreeNode* ring);
  // Hooks of the teardown: before the children go, and the exit block.
  virtual void BeforeChildClearance() {}
  // Hook: a child came, went or changed its place in the ring of children.
  virtual void WhenChildRingChanged() {}
  virtual void ExecuteExitFunc() {}

  bool IsRoot() const { return parent == nullptr; }
  bool IsLeaf() const { return firstChild == nullptr; }
  TreeNode* Next() const { return static_cast<TreeNode*>(next); }
  TreeNode* Prev() const { return static_cast<TreeNode*>(prev); }
  TreeNode* LastChild() const { return firstChild ? firstChild->Prev() : nullptr; }

  void AppendChildren(TreeNode* ring);
  unsigned long ChildNumber();
  unsigned long OffspringNumber();

  TreeNode* MyChild(TreeNode* n);
  TreeNode* MyParent(TreeNode* n);
  TreeNode* MyOffspring(TreeNode* n);
  TreeNode* MyAncestor(TreeNode* n);
  TreeNode* MyBrother(TreeNode* n);
  bool IsAncestorOf(TreeNode* n, TreeNode* limit);
  TreeNode* LeastCommonAncestor(TreeNode* n, TreeNode* limit);
  bool PriorTo(TreeNode* n, TreeNode*& limit);
  // The path n, its parent, ..., this node in a MemAlloc array; null when n
  // is not in this subtree (count -1 for a null n).
  TreeNode** GetChildNodePath(TreeNode* n, int& count);
  void ChildOrderReverse();
  void SetToLast(TreeNode* child);
  void SetToFirst(TreeNode* child);
  int DeleteChildAfter(TreeNode* child);

  static void Free(TreeNode* node);
  static void FreeChain(TreeNode* head);
  void FreeChildren();

  TreeNode* parent = nullptr;
  TreeNode* firstChild = nullptr;

 private:
  void UnlinkFromParent();
  bool IsFirstChild() const { return parent && parent->firstChild == this; }
  bool IsLastChild() const { return parent && parent->LastChild() == this; }
};
