/*
 * Keeps named script values as items of one dictionary on the application context, made when the
 * first value is stored. An item whose value is an object reference registers itself with that
 * object, so replacing or dropping the value must also take the registration back. The object's
 * own deletion or replacement comes in through the two RefObject callbacks. Reads, writes and
 * deletions by name go through FindGlobalValue.
 */
#include "engine/app/library/global_values.h"

#include "engine/app/app_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

GlobalValueItem::GlobalValueItem(const char* name, NamedObject* values)
    : NamedObject(KernelType(kKernelObject)->ClassID(), name, static_cast<NamedNode*>(values)) {}

NamedObject* GlobalValueItem::ReferencedObject() const {
  return IsObjectCode(value.Kind()) ? static_cast<NamedObject*>(value.value.p) : nullptr;
}

// Overwrites the old value without freeing it, so an item in use needs ClearValue first. Removing
// the source's tag leaves the item as the only owner.
void GlobalValueItem::Store(TaggedValue& taken) {
  value = taken;
  taken.tag = nullptr;
  if (NamedObject* object = ReferencedObject()) object->AddRefObject(this);
}

void GlobalValueItem::ClearValue() {
  if (IsObjectCode(value.Kind())) {
    if (NamedObject* object = ReferencedObject()) object->SubRefObject(this);
    value.value.p = nullptr;
    value.tag = nullptr;
    return;
  }
  value.Clearance();
}

void GlobalValueItem::Clearance() {
  ClearValue();
  NamedObject::Clearance();
}

// The tag stays but the pointer goes, so a later ClearValue finds no object and does not take the
// reference back twice.
void GlobalValueItem::BeforeChildClearance() {
  if (NamedObject* object = ReferencedObject()) {
    object->SubRefObject(this);
    value.value.p = nullptr;
  }
  NamedObject::BeforeChildClearance();
}

void* GlobalValueItem::RefObjectDeleted(NamedObject* deleted) {
  if (!deleted || deleted != ReferencedObject()) return NamedObject::RefObjectDeleted(deleted);
  // The name stays, and the type unless it is the object's own class,
  // which goes with it; the object has already forgotten its referrers.
  if (value.Type()->IsMeltedClass()) value.tag = KernelTag(kKernelObject);
  value.value.p = nullptr;
  return &value.value.p;
}

void GlobalValueItem::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Without the test of `old`, a null would match an item holding, say, an Int, whose
  // ReferencedObject is null too, and overwrite its number.
  if (old && old == ReferencedObject()) value.value.p = now;
  NamedObject::RefObjectChanged(old, now);
}

GlobalValueItem* FindGlobalValue(const char* name) {
  Dictionary* values = g_appContext ? g_appContext->globalValues : nullptr;
  return values && name ? dynamic_cast<GlobalValueItem*>(values->Lookup(name)) : nullptr;
}

unsigned char SetGlobalValue(const char* name, TaggedValue& value) {
  if (!g_appContext || !name) return 1;
  Dictionary*& values = g_appContext->globalValues;
  if (!values) values = new Dictionary(nullptr, nullptr);
  GlobalValueItem* item = FindGlobalValue(name);
  if (item)
    item->ClearValue();
  else
    item = new GlobalValueItem(name, values);
  item->Store(value);
  return 1;
}

unsigned char GetGlobalValue(const char* name, TaggedValue& value) {
  if (!g_appContext || !g_appContext->globalValues) {
    value.Clearance();
    value = TaggedValue();
    return 0;
  }
  GlobalValueItem* item = FindGlobalValue(name);
  if (!item) return 0;
  value = item->value;
  // The assignment overwrites `value` unfreed, so callers empty it beforehand.
  DeepCopy(value, item->value);
  return 1;
}

long GetGlobalInteger(const char* name) {
  GlobalValueItem* item = FindGlobalValue(name);
  ObjType* integer = KernelType(kKernelInt);
  if (!item || !integer) return 0;
  TaggedValue converted;
  if (integer->InstanceConvertFrom(converted, item->value, item) < 0) return 0;
  return converted.value.i;
}

char* GetGlobalString(const char* name) {
  GlobalValueItem* item = FindGlobalValue(name);
  return item && item->value.Type() == KernelType(kKernelString) ? item->value.value.s : nullptr;
}

void DeleteGlobalValue(const char* name) {
  GlobalValueItem* item = FindGlobalValue(name);
  if (!item) return;
  item->RemoveForDelete();
  TreeNode::Free(item);
}

void AppContext::ClearGlobalValues() {
  if (!globalValues) return;
  Dictionary* values = globalValues;
  // Detached before the free, so lookups made during the teardown find no globals.
  globalValues = nullptr;
  TreeNode::Free(values);
}
