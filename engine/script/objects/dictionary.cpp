#include "engine/script/objects/dictionary.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {
unsigned long KernelClassID(int slot) {
  ObjType* type = KernelType(slot);
  return type ? type->ClassID() : 0;
}
}  // namespace

unsigned long ClassIdByName(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

// ---- Dictionary ----------------------------------------------------------------------

Dictionary::Dictionary(const char* name, NamedObject* parent)
    : NamedObject(KernelClassID(kKernelDictionary), name, static_cast<NamedNode*>(parent)) {}

Dictionary::Dictionary(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

void Dictionary::Initialize() {
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  SetSingleton();
  NamedObject::Initialize();
}

void Dictionary::ClearChildRecord(NamedObject* child) {
  if (child && child == item) item = nullptr;
}

NamedObject* Dictionary::Lookup(const char* name) { return NamedObjectOf(MyChild(name)); }

NamedObject* Dictionary::LookLast(const char* name) {
  SearchResult found;
  MyChild(name, found);
  return NamedObjectOf(found.LastFound());
}

NamedObject* Dictionary::FirstItem() {
  item = NamedObjectOf(firstChild);
  return item;
}

NamedObject* Dictionary::LastItem() {
  item = NamedObjectOf(LastChild());
  return item;
}

NamedObject* Dictionary::NextItem() {
  if (!IsOwnItem(item)) return item = nullptr;
  const bool wraps = item->Next() == firstChild;
  item = NamedObjectOf(item->Next());
  return wraps ? nullptr : item;
}

NamedObject* Dictionary::PrevItem() {
  if (!IsOwnItem(item)) return item = nullptr;
  const bool wraps = item == firstChild;
  item = NamedObjectOf(item->Prev());
  return wraps ? nullptr : item;
}

// ---- DictionaryItem ------------------------------------------------------------------

DictionaryItem::DictionaryItem(const char* name, NamedObject* parent)
    : NamedObject(KernelClassID(kKernelObject), name, static_cast<NamedNode*>(parent)) {}

void DictionaryItem::Clearance() {
  MemFree(data);
  data = nullptr;
  NamedObject::Clearance();
}
