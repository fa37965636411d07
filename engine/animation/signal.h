// Signal: objects wait on it through the script method "Wait" that every
// object has, and waking it calls "OnSignalWake" of the first waiting
// object or of all of them, in the order in which they began to wait. The
// signal holds its waiters by reference: a waiter deleted while it waits
// leaves the list and is never woken. Everything runs on the main thread,
// inside the script call that wakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "engine/script/objects/named_object.h"

class Signal : public NamedObject {
 public:
  Signal(unsigned long classID, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* deleted) override;

  // Puts the waiter at the end of the list (once more for every call);
  // false when the list is full.
  bool AddWaiting(NamedObject* waiter);
  // Without an object: wakes the first waiting object, taking it off the
  // list. With one: calls its "OnSignalWake" whether it waits or not, and
  // leaves its entries on the list.
  void Wake(NamedObject* object = nullptr);
  // Wakes the objects that wait when the call begins. An object that waits
  // again from its handler waits for the next wake.
  void WakeAll();

  // The first waiting object, the cursor set to it; null with none.
  NamedObject* FirstWaiting();
  // The object after the cursor, the cursor moved to it; null past the
  // last one (the cursor stays there) or without a cursor.
  NamedObject* NextWaiting();

  size_t WaitingCount() const { return waiting_.size(); }

  // Entries a list holds at most; "Wait" fails beyond.
  static constexpr size_t kMaxWaiting = 65536;

 private:
  struct Entry {
    NamedObject* object;
    uint64_t order;  // when it began to wait, counted on this signal
  };
  static constexpr size_t kNoCursor = size_t(-1);

  NamedObject* TakeFirst();
  void RemoveAt(size_t index);
  // Takes one entry of the object off the count; true when it was its last.
  bool Uncount(NamedObject* object);
  void CallWake(NamedObject* object);
  bool Deleted() const { return flags & (kObjMarkedDestroy | kObjDeleteFlag); }

  std::deque<Entry> waiting_;
  std::unordered_map<NamedObject*, size_t> entries_;  // entries per waiting object
  size_t cursor_ = kNoCursor;
  uint64_t nextOrder_ = 0;
};

// The script method "Wait" of every object: puts `waiter` on the list of
// `signal`; false when `signal` is no signal or its list is full.
bool WaitOnSignal(NamedObject* signal, NamedObject* waiter);
