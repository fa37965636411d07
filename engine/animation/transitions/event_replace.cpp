/*
 * Carries out a scheduled replacement of one dynamic object by a new one. DoEvent finds the old
 * object by name, builds the new one beside it, and then either queues the old one for deletion or
 * hands both to the transition, which finishes the exchange over its own run. The name is owned
 * memory, freed in Clearance. The transition is a counted reference, given up earlier, in
 * BeforeChildClearance.
 */
#include "engine/animation/transitions/event_replace.h"

#include "engine/animation/transitions/transition.h"
#include "engine/core/memory.h"
#include "engine/core/named_node.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"

namespace {

bool IsSet(const char* text) { return text && *text; }

// The deletion waits for the queue: the old object may be running the
// script that is being served.
void DeleteOld(NamedObject* old) {
  if (NamedObject* keeper = old->ParentObject()) keeper->DeleteChild(old, 1, 0);
}

}  // namespace

EventReplace::EventReplace(const char* name, NamedObject* parent)
    : EventCreate(ClassIdByName("EventReplace"), name, parent) {}

void EventReplace::Clearance() {
  MemFree(replaceName);
  replaceName = nullptr;
  EventCreate::Clearance();
}

void EventReplace::BeforeChildClearance() {
  if (transition) transition->SubRefObject(this);
  transition = nullptr;
  EventCreate::BeforeChildClearance();
}

void* EventReplace::RefObjectDeleted(NamedObject* deleted) {
  // The object is already going, so the slot is emptied without SubRefObject, and the slot's
  // address is the answer.
  if (deleted && deleted == transition) {
    transition = nullptr;
    return &transition;
  }
  return EventCreate::RefObjectDeleted(deleted);
}

void EventReplace::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && transition == old) transition = now;
  EventCreate::RefObjectChanged(old, now);
}

NamedObject* EventReplace::FindOld(NamedObject* where) {
  SearchResult found;
  where->SearchScope(replaceName, where, found, 1);
  NamedObject* old = nullptr;
  found.ForEach([&](NamedNode* node) {
    auto* object = dynamic_cast<NamedObject*>(node);
    // The first match wins, and it must carry kObjContent. The event itself is skipped, since it
    // may bear the searched name too.
    if (!old && object && object != this && (object->flags & kObjContent)) old = object;
  });
  return old;
}

NamedObject* EventReplace::MakeNew(NamedObject* where, NamedObject* old) {
  if (fromFile) {
    NamedObject* loaded = where->LoadContent(className, nullptr, objName, nullptr, nullptr);
    if (loaded) Settle(loaded, where, old);
    return loaded;
  }
  if (!g_scriptContext) return nullptr;
  // The push is paired with the pop below on the failing path as well. Settle comes before
  // DoScript, so the parent knows the new object by the time its scripts run.
  g_scriptContext->PushScripts();
  NamedObject* made = CreateObjectFromDynamicSpec(className, where, objName, kLoadReport | kLoadInitialize);
  if (made) {
    made->SetDynamic();
    made->flags |= kObjContent;
    Settle(made, where, old);
    g_scriptContext->DoScript(nullptr);
  }
  g_scriptContext->PopScripts();
  return made;
}

// The new object takes the old one's place in the child order when asked
// to, and its parent hears of it.
void EventReplace::Settle(NamedObject* made, NamedObject* where, NamedObject* old) {
  NamedDrawingObject* drawn = DrawableOf(made);
  if (keepZorder && drawn && DrawableOf(old) && old->parent == made->parent) drawn->PlaceInFrontOf(old, 0);
  where->WhenChildAdded(made, 1);
}

void EventReplace::DoEvent() {
  NamedObject* where = GetGraphicEncloser();
  if (!where) return;
  NamedObject* old = IsSet(replaceName) ? FindOld(where) : nullptr;
  // The search may find the old object deeper in the scope. The new one goes under the old one's
  // own parent, which also meets the same-parent test for the child order in Settle.
  if (old && old->ParentObject()) where = old->ParentObject();
  NamedObject* made = IsSet(className) ? MakeNew(where, old) : nullptr;
  if (!old && !made) return;
  Event::DoEvent();
  Transition* moving = AsTransitionObject(transition);
  if (!moving) {
    if (old) DeleteOld(old);
    if (NamedDrawingObject* shown = DrawableOf(where)) shown->UpdateSelf(0);
    return;
  }
  NamedDrawingObject* in = DrawableOf(made);
  if (in) in->Hide(false);
  // An old object that cannot be drawn has no part in a transition, so it goes now and the new
  // object comes in alone.
  if (old && !DrawableOf(old)) {
    DeleteOld(old);
    old = nullptr;
  }
  if (!in) {
    if (old) DeleteOld(old);
    return;
  }
  moving->SetObjectInTransition(in, DrawableOf(old), DrawableOf(where));
  moving->StartTransition(true);
}
