#include "engine/core/dictionary.h"

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {
unsigned long DictionaryClassID() {
  ObjType* type = KernelType(kKernelDictionary);
  return type ? type->ClassID() : 0;
}
}  // namespace

Dictionary::Dictionary(const char* name, NamedObject* parent)
    : NamedObject(DictionaryClassID(), name, static_cast<NamedNode*>(parent)) {}

Dictionary::Dictionary(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

void Dictionary::Initialize() {
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  SetSingleton();
  NamedObject::Initialize();
}

NamedObject* Dictionary::Lookup(const char* name) { return NamedObjectOf(MyChild(name)); }
