/*
 * Carries out what the events of a schedule do when they fall due, from running a plain action
 * block to making or deleting an object first. Initialize hooks an event into its parent and sets
 * the due time, which a later change of the time attribute can move. Firing goes through DoEvent:
 * the creating and deleting kinds do their own work and then call the base version, so the action
 * runs after that work is done or queued.
 */
#include "engine/animation/event.h"

#include <cstdlib>

#include "engine/animation/schedule.h"
#include "engine/core/memory.h"
#include "engine/script/eval/block.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

void FreeText(char*& text) {
  MemFree(text);
  text = nullptr;
}

bool IsSet(const char* text) { return text && *text; }

}  // namespace

// ---- Event --------------------------------------------------------------------------------

Event::Event(const char* name, NamedObject* parent) : Event(ClassIdByName("Event"), name, parent) {}

Event::Event(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

// Every run puts the due time back to the script's time, but only the first adds the event to its
// parent, so the parent is not handed the same event twice. The flag is read ahead of the base
// call, which could otherwise hide a first run.
void Event::Initialize() {
  const bool first = !(flags & kObjInitialized);
  NamedObject::Initialize();
  flags |= kObjSingleton;
  dueTime = time;
  if (!first) return;
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
}

void Event::WhenAttributeChanged(void* field) {
  if (field == &time && (flags & kObjInitialized)) {
    // A repeating event's due time runs ahead of its time during a run.
    auto* schedule = dynamic_cast<Schedule*>(ParentObject());
    const bool repeating = dynamic_cast<RepeatEvent*>(this) != nullptr;
    // A plain event follows its time at once. A repeating one follows only while its schedule is
    // idle; under any other parent its due time stays as it is.
    if (!repeating || (schedule && schedule->RunState() == ScheduleRun::kIdle)) dueTime = time;
  }
  NamedObject::WhenAttributeChanged(field);
}

void Event::DoEvent() {
  if (!action) return;
  TaggedValue result;
  action->Evaluate(static_cast<NamedObject*>(this), result, 1);
  result.Clearance();
}

// ---- RepeatEvent --------------------------------------------------------------------------

RepeatEvent::RepeatEvent(const char* name, NamedObject* parent) : Event(ClassIdByName("RepeatEvent"), name, parent) {}

int32_t RepeatEvent::DrawInterval() const {
  if (minInterval == maxInterval) return minInterval;
  // rand() spans 0 to 32767 on this platform's C library as well; the
  // factor 1/32670 lets the result pass the upper bound by at most 0.3 %.
  const int r = std::rand() & 0x7fff;
  // With bounds 50 and 150 a draw of 16384 gives about 100.15, cut to 100. With bounds 50 and 1050
  // the top draw of 32767 gives 1052, a little past the bound.
  const auto drawn =
      int32_t(double(minInterval) + double(r) * 0.00003060912151821243 * double(maxInterval - minInterval));
  // A draw can come out as 0 when the lower bound is 0; the 10 keeps the next firing ahead of this
  // one.
  return drawn <= 0 ? 10 : drawn;
}

// ---- EventCreate --------------------------------------------------------------------------

EventCreate::EventCreate(const char* name, NamedObject* parent) : Event(ClassIdByName("EventCreate"), name, parent) {}

EventCreate::EventCreate(unsigned long classID, const char* name, NamedObject* parent)
    : Event(classID, name, parent) {}

void EventCreate::Clearance() {
  FreeText(className);
  FreeText(objName);
  Event::Clearance();
}

void EventCreate::DoEvent() {
  NamedObject* created = nullptr;
  // Without a class name there is no parent and nothing is made, but the action still runs.
  NamedObject* parent = IsSet(className) ? GetGraphicEncloser() : nullptr;
  if (parent && fromFile) {
    created = parent->LoadChildren(className, objName, 0, nullptr, nullptr);
  } else if (parent && g_scriptContext) {
    // The pop below must match this push even when no object comes out, so only the calls that
    // need the object depend on it.
    g_scriptContext->PushScripts();
    created = CreateObjectFromDynamicSpec(className, parent, objName, 3);
    if (created) {
      parent->WhenChildAdded(created, 0);
      g_scriptContext->DoScript(nullptr);
    }
    g_scriptContext->PopScripts();
  }
  Event::DoEvent();
  // Comes after the action, so the update sees what the action changed on the new object.
  if (created) created->UpdateSelf(0);
}

void EventCreate::WriteAttrToFile(NamedObject* root, FILE* f, int& lines, int indent, ObjType* type,
                                  NamedObject* classFileObject, const char* prefix, unsigned long options) {
  ObjType* own = MyClass();
  auto* field = fromFile && own ? dynamic_cast<ObjFrozenName*>(own->SearchMember("class_name")) : nullptr;
  ObjType* declared = field ? field->type : nullptr;
  // The base writer goes by the member's type, so the type is swapped just for that call. The
  // member belongs to the class description, not to this event, and must get its declared type
  // back afterwards.
  if (field && KernelType(kKernelFileName)) field->type = KernelType(kKernelFileName);
  NamedObject::WriteAttrToFile(root, f, lines, indent, type, classFileObject, prefix, options);
  if (field) field->type = declared;
}

// ---- EventDelete --------------------------------------------------------------------------

EventDelete::EventDelete(const char* name, NamedObject* parent) : Event(ClassIdByName("EventDelete"), name, parent) {}

void EventDelete::Clearance() {
  FreeText(objName);
  Event::Clearance();
}

void EventDelete::DoEvent() {
  NamedObject* target = IsSet(objName) ? ResolveObjectPath(this, objName) : nullptr;
  // Only objects made or loaded as content may be deleted, as with the
  // script method "DeleteChild". The deletion waits for the deletion queue:
  // the target may be this event's own schedule, which is stepping now.
  if (target && target != this && (target->flags & kObjContent)) {
    // The target's encloser does the deleting; the event stands in only for a target that has
    // none.
    NamedObject* owner = target->Encloser();
    (owner ? owner : this)->DeleteChild(target, 1, 0);
  }
  Event::DoEvent();
}
