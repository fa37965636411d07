// Deferred deletion: objects still in use are queued and freed at the start
// of the next pass of the main loop.
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

void ScriptContext::DeleteObject(NamedObject* object) {
  if (!object) return;
  // Already queued, or inside a queued subtree: it goes with that one.
  for (NamedObject* queued = DeletionQueue.First(); queued; queued = DeletionQueue.Next())
    if (queued == object || queued->IsAncestorOf(object, nullptr)) return;
  // Queued descendants go with their ancestor; left queued they would be
  // freed twice, and dropping the ancestor instead would never free it.
  NamedObject* queued = DeletionQueue.First();
  while (queued) {
    if (object->IsAncestorOf(queued, nullptr)) {
      DeletionQueue.RemoveCurrent();
      queued = DeletionQueue.Current();
    } else {
      queued = DeletionQueue.Next();
    }
  }
  DeletionQueue.Append(object);
}

void ScriptContext::DeleteObjectInQueue() {
  if (DeletionQueue.Empty()) return;
  List<NamedObject*> waiting;
  while (NamedObject* object = DeletionQueue.RemoveHead()) {
    if (object->flags & kObjDeleteWaits) {
      waiting.Append(object);
      continue;
    }
    if (NamedObject* parent = object->ParentObject()) {
      parent->DeleteChild(object, (object->flags & kObjDeleteFlag) ? 1 : 0, 1);
    } else {
      object->Remove();
      TreeNode::Free(object);
    }
  }
  DeletionQueue.Clearance();
  DeletionQueue.Combine(waiting);
}
