#include "engine/script/objects/object.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "engine/script/objects/copy_record.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

void ConvertNameFromPointer(const void* p, char* out) {
  const auto result = std::to_chars(out, out + kPointerNameSize - 1, reinterpret_cast<uintptr_t>(p), 16);
  *result.ptr = 0;
  for (char* c = out; *c; ++c)
    if (*c >= 'a' && *c <= 'f') *c = char(*c - 'a' + 'A');
}

NamedObject* Object::AsNamedObject() { return dynamic_cast<NamedObject*>(this); }

// Only value nodes are marked so.
unsigned long Object::ClassOfHeldValue() { return static_cast<ObjectValue*>(this)->ClassOfValue(); }

// ---- Class tests ------------------------------------------------------------------

ObjType* Object::MyClass() { return g_scriptContext ? g_scriptContext->GetObjectType(ClassID()) : nullptr; }

const char* Object::MyClassName() {
  ObjType* type = MyClass();
  while (type && type->IsAnonymous()) type = type->SuperClass();
  return type ? type->Name() : nullptr;
}

bool Object::SameTypeOf(Object* other) { return other && ClassID() == other->ClassID(); }

bool Object::IsInstanceOf(const char* className) {
  const char* own = MyClassName();
  return own && className && std::strcmp(own, className) == 0;
}

bool Object::IsInstanceOf(unsigned long classId) { return ClassID() == classId; }

bool Object::IsObjectOfType(ObjType* type) {
  ObjType* own = MyClass();
  if (type == own || type == KernelType(kKernelAny)) return true;
  return own && own->IsSubtypeOf(type);
}

bool Object::IsObjectOf(const char* className) {
  if (!g_scriptContext || !className) return false;
  ObjType* type = g_scriptContext->GetObjectClass(className);
  if (!type || type == KernelType(kKernelVoid)) return false;
  return IsObjectOfType(type);
}

bool Object::IsObjectOf(unsigned long classId) {
  if (IsInstanceOf(classId)) return true;
  ObjType* type = g_scriptContext ? g_scriptContext->ClassTableEntry(classId) : nullptr;
  return type && IsObjectOfType(type);
}

// ---- Titles and values --------------------------------------------------------------

const char* Object::GetTitle(FontNode*& font, bool& isClassName) {
  isClassName = true;
  font = nullptr;
  ObjType* type = MyClass();
  if (!type) type = KernelType(kKernelAnyObject);
  const char* name = type && !type->IsAnonymous() ? type->Name() : "";
  return g_scriptContext ? g_scriptContext->NationTranslation(AsNamedObject(), name, font) : name;
}

long Object::Convert(ObjType* to, TaggedValue& out) {
  TaggedValue value;
  if (!ToValue(value)) return -3;
  ObjType* type = MyClass();
  if (!type) return -3;
  return type->InstanceConvertTo(to, out, value, nullptr);
}

void Object::ValueName(DynamicString& out, NamedObject* context) {
  if (ObjType* type = MyClass()) type->ValueName(out, ValueAddress(), context);
}

unsigned long Object::Evaluate(ObjEnvironment*, TaggedValue& v, unsigned char) {
  ObjType* type = MyClass();
  if (!type) return 1;
  if (IsObjectCode(type->ClassID()))
    v.value.p = AsNamedObject();
  else if (!ToValue(v))
    return 1;
  v.tag = type;
  return 0;
}

unsigned long Object::Evaluate(ObjEnvironment* env, unsigned char deep) {
  TaggedValue value;
  const unsigned long result = Evaluate(env, value, deep);
  value.Clearance();
  return result;
}

// ---- Copying and transfer -------------------------------------------------------------

Object* Object::CopySelf(Object* parent, const char* name, int anonymousId) {
  const bool askedForName = name != nullptr;
  if (parent && name && parent->HasChild(name, 0)) name = nullptr;
  ObjType* type = MyClass();
  if (!type) return nullptr;
  NamedObject* copy = type->NewObject(name, parent ? parent->AsNamedObject() : nullptr);
  if (!copy) return nullptr;
  copy->TakeOverOutlineKind(this);
  if (!askedForName && anonymousId > 0) copy->ReplaceAnonymousID(anonymousId);
  return copy;
}

Object* Object::Copy(Object* parent, const char* name, int anonymousId, unsigned char configure) {
  if (!g_scriptContext) return nullptr;
  auto* map = new Dictionary(nullptr, nullptr);
  map->Initialize();
  // The roots of an enclosing copy come back afterwards, so the outermost
  // copy leaves none behind for a later transfer to read.
  Object* enclosingTop = g_scriptContext->CopyTop;
  Object* enclosingTopSource = g_scriptContext->CopyTopSource;
  g_scriptContext->CopyTop = nullptr;
  g_scriptContext->CopyTopSource = this;
  Object* copy = Copy(parent, map, name, anonymousId, configure);
  g_scriptContext->CopyTop = enclosingTop;
  g_scriptContext->CopyTopSource = enclosingTopSource;
  map->Remove();
  TreeNode::Free(map);
  return copy;
}

Object* Object::Copy(Object* parent, Dictionary* map, const char* name, int anonymousId, unsigned char configure) {
  if (!g_scriptContext) return nullptr;
  ScriptContext& context = *g_scriptContext;
  Object* copy = CopySelf(parent, name, name ? 0 : anonymousId);
  if (!context.CopyTop) context.CopyTop = copy;
  // Records are named after the named object's address, as references hold it.
  if (copy) RecordCopy(map, AsNamedObject(), copy);
  Object* savedTarget = context.CopyTarget;
  Object* savedSource = context.CopySource;
  context.CopyTarget = copy;
  context.CopySource = nullptr;
  if (copy) {
    copy->SetDynamic();
    context.CopySource = this;
    TransferObject(copy, map);
    WhenCopied(copy);
    copy->Initialize();
    if (configure) copy->ConfigureChildren(nullptr);
  }
  context.CopyTarget = savedTarget;
  context.CopySource = savedSource;
  return copy;
}

void Object::TransferAttributes(Object* target, Dictionary* map) {
  NamedObject* to = target ? target->AsNamedObject() : nullptr;
  NamedObject* from = AsNamedObject();
  if (!to || !from) return;
  for (ObjType* type = MyClass(); type; type = type->SuperClass()) type->CopyThisMember(to, from, map);
}

void Object::TransferObject(Object* target, Dictionary* map) {
  TransferAttributes(target, map);
  if (target && (!g_scriptContext || target != g_scriptContext->CopyTarget)) target->Initialize();
}

Object* Object::Transfer(Object* parent, const char* name, int anonymousId, Dictionary* map) {
  Object* copy = nullptr;
  if (!IsDynamic() && name && parent) {
    Object* existing = parent->HasChild(name, 0);
    if (existing && SameTypeOf(existing)) {
      TransferObject(existing, map);
      return existing;
    }
  }
  copy = CopySelf(parent, name, anonymousId);
  if (!copy) return nullptr;
  NamedObject* copied = copy->AsNamedObject();
  NamedObject* self = AsNamedObject();
  RecordCopy(map, self, copy);
  if (map && copied && self) {
    char address[kPointerNameSize];
    ConvertNameFromPointer(self, address);
    SearchResult waiting;
    map->SearchDown(address, waiting);
    std::vector<PendingReference*> records;
    waiting.ForEach([&](NamedNode* node) {
      if (node->Category() == kPendingReferenceCategory) records.push_back(static_cast<PendingReference*>(node));
    });
    for (PendingReference* record : records) {
      TaggedValue value;
      record->field->GetValue(record->holder, value);
      value.value.p = copied;
      record->field->SetValue(record->holder, value, record->holder);
      if (self->flags & kObjSharedReference) copied->flags |= kObjSharedReference;
    }
  }
  TransferObject(copy, map);
  return copy;
}
