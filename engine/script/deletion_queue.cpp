#include "engine/script/deletion_queue.h"

#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

namespace {

// Every queue that exists, so that a freed object leaves them all. Objects
// are freed on the main thread, or by workers under the global lock.
ObjectDeletionQueue* g_liveQueues = nullptr;

// The node after `node` in a walk of the descendants of `top` (down by the
// first children, on by the sibling rings, back up by the parents); null
// at the end.
TreeNode* NextQueuedDescendant(TreeNode* top, TreeNode* node) {
  if (node->firstChild) return node->firstChild;
  for (; node != top; node = node->parent) {
    TreeNode* next = node->Next();
    if (next != node->parent->firstChild) return next;
  }
  return nullptr;
}

// Most objects are freed without ever having been queued: they need no
// look-up in the queues.
bool MayBeQueued(const NamedObject* object) { return object->flags & kObjMayBeQueued; }

}  // namespace

ObjectDeletionQueue::ObjectDeletionQueue() {
  nextLive_ = g_liveQueues;
  if (nextLive_) nextLive_->prevLive_ = this;
  g_liveQueues = this;
}

ObjectDeletionQueue::~ObjectDeletionQueue() {
  FreeAll();
  if (prevLive_) prevLive_->nextLive_ = nextLive_;
  if (nextLive_) nextLive_->prevLive_ = prevLive_;
  if (g_liveQueues == this) g_liveQueues = nextLive_;
}

void ObjectDeletionQueue::Queue(NamedObject* object) {
  if (!object || (MayBeQueued(object) && Contains(object)) || HoldsAncestorOf(object)) return;
  // Queued descendants go with their ancestor; left queued they would be
  // freed twice, and dropping the ancestor instead would never free it.
  ForgetDescendantsOf(object);
  object->flags |= kObjMayBeQueued;
  entries_.Append(object);
}

bool ObjectDeletionQueue::HoldsAncestorOf(NamedObject* object) const {
  for (TreeNode* up = object->parent; up; up = up->parent)
    if (NamedObject* ancestor = NamedObjectOf(up); ancestor && MayBeQueued(ancestor) && Contains(ancestor))
      return true;
  return false;
}

// Forgetting changes no tree: the descendants are walked in place.
void ObjectDeletionQueue::ForgetDescendantsOf(NamedObject* object) {
  TreeNode* node = object->firstChild;
  while (node && !Empty()) {
    if (NamedObject* descendant = NamedObjectOf(node); descendant && MayBeQueued(descendant)) Forget(descendant);
    node = NextQueuedDescendant(object, node);
  }
}

void ObjectDeletionQueue::Flush() {
  // The walk restarts at the head each time, so objects queued by a
  // deletion go in this call too.
  while (NamedObject* object = entries_.RemoveFirst()) {
    if (object->flags & kObjDeleteWaits) {
      waiting_.Append(object);
      continue;
    }
    Free(object);
  }
  // Those in use are tried again at the next call, in their old order.
  entries_.Combine(waiting_);
}

void ObjectDeletionQueue::FreeAll() {
  entries_.Combine(waiting_);
  while (NamedObject* object = entries_.RemoveFirst()) Free(object);
}

void ObjectDeletionQueue::Free(NamedObject* object) {
  if (NamedObject* parent = object->ParentObject()) {
    parent->DeleteChild(object, (object->flags & kObjDeleteFlag) ? 1 : 0, 1);
  } else {
    object->Remove();
    TreeNode::Free(object);
  }
}

void ObjectDeletionQueue::Forget(NamedObject* object) {
  entries_.Remove(object);
  waiting_.Remove(object);
}

void ObjectDeletionQueue::ObjectFreed(NamedObject* object) {
  if (!MayBeQueued(object)) return;
  for (ObjectDeletionQueue* queue = g_liveQueues; queue; queue = queue->nextLive_) queue->Forget(object);
}

// ---- The application's queue -------------------------------------------------------------

void ScriptContext::DeleteObject(NamedObject* object) { DeletionQueue.Queue(object); }

void ScriptContext::DeleteObjectInQueue() { DeletionQueue.Flush(); }
