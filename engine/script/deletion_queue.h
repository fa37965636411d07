// Deferred deletion of objects that are still on the call stack (a button
// whose handler closes its own window, a menu whose item was chosen): they
// are queued and freed later, between two messages. The application keeps
// one queue and every top-level window one of its own; both work alike.
// Queueing, freeing and a freed object leaving the queues take time in
// proportion to the object's depth and subtree, never to the queue's length.
#pragma once

#include "engine/core/ordered_pointer_set.h"

class NamedObject;

class ObjectDeletionQueue {
 public:
  ObjectDeletionQueue();
  // Whatever is still queued is freed, waiting or not.
  ~ObjectDeletionQueue();
  ObjectDeletionQueue(const ObjectDeletionQueue&) = delete;
  ObjectDeletionQueue& operator=(const ObjectDeletionQueue&) = delete;

  // Queues an object. Nothing happens when it is queued already or lies
  // inside a queued object's subtree; queued objects inside its own subtree
  // leave the queue, since they go with it.
  void Queue(NamedObject* object);
  // Frees every queued object that may go now, in queue order, objects
  // queued meanwhile included. An object whose run-time flags carry the
  // in-use bit (kObjDeleteWaits) stays queued for the next call.
  void Flush();
  // Frees every queued object, in use or not.
  void FreeAll();

  bool Empty() const { return entries_.Empty() && waiting_.Empty(); }
  unsigned long Size() const { return entries_.Size() + waiting_.Size(); }
  bool Contains(NamedObject* object) const { return entries_.Contains(object) || waiting_.Contains(object); }

  // An object is being freed: it leaves every queue (its descendants leave
  // as they are freed in turn), so no entry ever points to a freed object.
  static void ObjectFreed(NamedObject* object);

 private:
  void Forget(NamedObject* object);
  bool HoldsAncestorOf(NamedObject* object) const;
  void ForgetDescendantsOf(NamedObject* object);
  static void Free(NamedObject* object);

  OrderedPointerSet<NamedObject*> entries_;
  // Objects of the running Flush that are in use.
  OrderedPointerSet<NamedObject*> waiting_;
  ObjectDeletionQueue* prevLive_ = nullptr;
  ObjectDeletionQueue* nextLive_ = nullptr;
};
