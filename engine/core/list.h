// List: pointer-sized items on a ring of nodes, with a built-in cursor.
// The list owns its nodes, never its items (unless a deep clearance hands
// them back).
#pragma once

#include "engine/core/memory.h"
#include "engine/core/node.h"
#include "engine/core/work_counts.h"

// One node of a list's ring: two ring pointers and the item, no vtable, so
// that a list of one item costs the smallest block the allocator gives.
template <typename T>
class LinkNode {
 public:
  explicit LinkNode(T value) : next(this), prev(this), item(value) {}
  LinkNode(const LinkNode&) = delete;
  LinkNode& operator=(const LinkNode&) = delete;

  static void* operator new(size_t size) { return Node::operator new(size); }
  static void operator delete(void* block) { Node::operator delete(block); }

  LinkNode* Next() const { return next; }
  LinkNode* Prev() const { return prev; }
  // Splices the ring `ring` in before this node (at the end of this ring).
  void Append(LinkNode* ring) { SpliceRingBefore(this, ring); }
  void Unlink() { UnlinkFromRing(this); }
  unsigned long NodeNumber() const { return RingCount(this); }
  static void FreeChain(LinkNode* head) {
    LinkNode* n = head->prev;
    while (n != head) {
      LinkNode* before = n->prev;
      delete n;
      n = before;
    }
    delete head;
  }

  LinkNode* next;
  LinkNode* prev;
  T item;
};

template <typename T>
class List {
 public:
  using Link = LinkNode<T>;

  List() = default;
  ~List() { Clearance(); }
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  void Clearance() {
    if (head) Link::FreeChain(head);
    head = current = nullptr;
  }
  void DeepClearance() {
    ForEachNode([](Link* n) { MemFree(reinterpret_cast<void*>(n->item)); });
    Clearance();
  }
  // Releases every item's storage through the node allocator (no destructor).
  void DeepNodeClearance() {
    ForEachNode([](Link* n) { Node::operator delete(reinterpret_cast<void*>(n->item)); });
    Clearance();
  }

  bool Empty() const { return head == nullptr; }
  unsigned long Size() const { return head ? head->NodeNumber() : 0; }

  T First() {
    current = head;
    return head ? head->item : T();
  }
  T Last() {
    current = head ? head->Prev() : nullptr;
    return current ? current->item : T();
  }
  T Current() const { return current ? current->item : T(); }
  T Next() {
    if (!current) return T();
    current = current->Next();
    return current == head ? T() : current->item;
  }
  T Prev() {
    if (!current) return T();
    const bool wrapped = current == head;
    current = current->Prev();
    return wrapped ? T() : current->item;
  }
  T Next(T item) const {
    Link* n = Find(item);
    if (!n || n->Next() == head) return T();
    return n->Next()->item;
  }
  T Prev(T item) const {
    Link* n = Find(item);
    if (!n || n == head) return T();
    return n->Prev()->item;
  }

  void Append(T item) {
    Link* n = new Link(item);
    if (!head) {
      head = current = n;
    } else {
      head->Append(n);
    }
  }
  void Insert(T item) {
    Link* n = new Link(item);
    if (!head) {
      head = current = n;
    } else {
      head->Append(n);
      head = n;
    }
  }
  void AppendCurrent(T item) {
    if (!head || !current) return Append(item);
    current->Append(new Link(item));
  }
  void InsertCurrent(T item) {
    if (!head || !current) return Insert(item);
    Link* n = new Link(item);
    current->Append(n);
    if (current == head) head = n;
  }
  void Append(T at, T item) {
    Link* n = Find(at);
    if (!n || n == head) return Append(item);
    n->Append(new Link(item));
  }
  void Insert(T at, T item) {
    Link* n = Find(at);
    if (!n || n == head) return Insert(item);
    n->Append(new Link(item));
  }

  T RemoveCurrent() {
    if (!current) return T();
    Link* gone = current;
    T item = gone->item;
    Link* following = gone->Next();
    const bool wasLast = following == head;
    if (gone == head) head = following == gone ? nullptr : following;
    gone->Unlink();
    delete gone;
    current = (wasLast || !head) ? nullptr : following;
    return item;
  }
  T RemoveHead() {
    if (!head) return T();
    Link* gone = head;
    T item = gone->item;
    Link* following = gone->Next();
    head = following == gone ? nullptr : following;
    if (current == gone) current = head;
    gone->Unlink();
    delete gone;
    return item;
  }
  T Remove(T item) {
    if (!Contains(item)) return T();
    return RemoveCurrent();
  }
  bool Contains(T item) {
    current = head;
    if (!head) return false;
    uint64_t scanned = 0;
    Link* n = head;
    do {
      ++scanned;
      if (n->item == item) {
        CountListItemsScanned(scanned);
        current = n;
        return true;
      }
      if (!n->item) break;  // scans stop at the first null item
      n = n->Next();
    } while (n != head);
    CountListItemsScanned(scanned);
    current = head;
    return false;
  }
  bool Equal(List& other) {
    if (Size() != other.Size()) return false;
    bool same = true;
    ForEachNode([&](Link* n) { same = same && other.Contains(n->item); });
    return same;
  }
  void Copy(List& other) {
    other.ForEachNode([&](Link* n) { Append(n->item); });
    other.current = other.head;
  }
  void Combine(List& other) {
    if (other.head) {
      if (head)
        head->Append(other.head);
      else
        head = other.head;
    }
    other.head = other.current = nullptr;
    current = head;
  }
  Link* SaveCurrent() const { return current; }
  void RestoreCurrent(Link* node) { current = node; }
  Link* Head() const { return head; }

 private:
  Link* Find(T item) const {
    if (!head) return nullptr;
    uint64_t scanned = 0;
    Link* n = head;
    do {
      ++scanned;
      if (n->item == item || !n->item) break;
      n = n->Next();
    } while (n != head);
    CountListItemsScanned(scanned);
    return n->item == item ? n : nullptr;
  }
  template <typename F>
  void ForEachNode(F f) {
    if (!head) return;
    Link* n = head;
    do {
      Link* following = n->Next();
      f(n);
      n = following;
    } while (n != head);
  }

  Link* head = nullptr;
  Link* current = nullptr;
};

// A growable array of trivially copyable elements in engine memory; it grows
// by a fixed step and always keeps one free slot after an append.
template <typename T>
class DynamicStream {
 public:
  explicit DynamicStream(int step = 256) : growStep(step > 0 ? step : 1) {}
  ~DynamicStream() { Clearance(); }
  DynamicStream(const DynamicStream&) = delete;
  DynamicStream& operator=(const DynamicStream&) = delete;

  bool Append(const T& element) {
    if (!data) {
      data = static_cast<T*>(MemAlloc(sizeof(T) * size_t(growStep)));
      if (!data) return false;
      count = 0;
      capacity = growStep;
    }
    data[count++] = element;
    if (count >= capacity) {
      auto* grown = static_cast<T*>(MemRealloc(data, sizeof(T) * (size_t(capacity) + size_t(growStep))));
      if (!grown) {
        --count;
        return false;
      }
      data = grown;
      capacity += growStep;
    }
    return true;
  }
  void Clearance() {
    MemFree(data);
    data = nullptr;
    count = capacity = 0;
  }
  T& operator[](int index) { return data[index]; }

  T* data = nullptr;
  int count = 0;
  int capacity = 0;
  int growStep;
};
