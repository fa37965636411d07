// Deferred deletion: objects still in use are queued and freed at the start
// of the next pass of the main loop.
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

void ScriptContext::DeleteObject(NamedObject* object) {
  if (!object) return;
  for (NamedObject* queued = DeletionQueue.First(); queued; queued = DeletionQueue.Next())
    if (queued == object || object->IsAncestorOf(queued, nullptr) || queued->IsAncestorOf(object, nullptr)) return;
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
