// Native attributes of a class and their copying between objects.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/objects/copy_record.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/value_blocks.h"

namespace {

ObjFrozenName* AsField(TreeNode* node) {
  ObjExpr* expr = ExprOf(node);
  return expr && expr->ExprCategory() == kCategoryFrozenName ? static_cast<ObjFrozenName*>(expr) : nullptr;
}

std::vector<ObjFrozenName*> FieldsOf(ObjType* type) {
  std::vector<ObjFrozenName*> fields;
  if (TreeNode* first = type->firstChild) {
    TreeNode* n = first;
    do {
      if (ObjFrozenName* field = AsField(n)) fields.push_back(field);
      n = n->Next();
    } while (n != first);
  }
  return fields;
}

void StoreReference(ObjFrozenName* field, NamedObject* to, NamedObject* object) {
  TaggedValue value(field->type, ZeroValue());
  value.value.p = object;
  field->SetValue(to, value, to);
}

// The object at the same child path under `copyRoot` as `object` has under `sourceRoot`.
NamedObject* SamePlaceIn(NamedObject* sourceRoot, NamedObject* copyRoot, NamedObject* object) {
  List<ObjectSearchName*> steps;
  int count = 0;
  sourceRoot->GetChildNodePathInName(object, count, steps);
  NamedObject* found = count >= 0 ? NamedObjectOf(copyRoot->MyOffspring(steps)) : nullptr;
  steps.DeepClearance();
  return found;
}

// A type found by name; "Any" when no type bears it.
ObjType* TypeNamed(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return !type || type == KernelType(kKernelVoid) ? KernelType(kKernelAny) : type;
}

// A reference that leaves the copied object: into the tree of the whole
// copy it points at the copied counterpart, once that exists.
void StoreAcrossCopy(ObjFrozenName* field, NamedObject* to, NamedObject* object, Dictionary* fixups) {
  Object* top = g_scriptContext ? g_scriptContext->CopyTop : nullptr;
  Object* topSource = g_scriptContext ? g_scriptContext->CopyTopSource : nullptr;
  NamedObject* copyRoot = top ? top->AsNamedObject() : nullptr;
  NamedObject* sourceRoot = topSource ? topSource->AsNamedObject() : nullptr;
  if (!sourceRoot || !copyRoot || !sourceRoot->IsAncestorOf(object, nullptr)) return;
  if (Object* copy = RecordedCopy(fixups, object)) {
    StoreReference(field, to, copy->AsNamedObject());
  } else if (NamedObject* same = SamePlaceIn(sourceRoot, copyRoot, object)) {
    StoreReference(field, to, same);
  } else if (!object->IsDetached()) {
    RecordPendingReference(fixups, object, field, to);
  }
}

// A field whose type writes past its member would overwrite the members
// after it whenever a script sets it.
void ReportMisfit(ObjType* cls, const char* name, ObjType* type, unsigned memberSize) {
  const std::string what = std::string("Class \"") + (cls->Name() ? cls->Name() : "") + "\": the field \"" + name +
                           "\" of type \"" + (type->Name() ? type->Name() : "") + "\" writes " +
                           std::to_string(type->StaticSize()) + " bytes into a member of " +
                           std::to_string(memberSize) + ": not added";
  if (g_scriptContext)
    g_scriptContext->LogFault(what);
  else
    std::fprintf(stderr, "%s\n", what.c_str());
}

}  // namespace

ObjFrozenName* ObjType::AddField(const char* name, ObjType* type, FieldPlace place, Value defaultValue,
                                 unsigned char flag) {
  if (type && type->StaticSize() > place.size) {
    ReportMisfit(this, name, type, place.size);
    return nullptr;
  }
  auto* field = new ObjFrozenName(name, this, type, defaultValue, place.offset - unsigned(HeadOffset()));
  field->memberSize = place.size;
  field->nameFlags |= kNameNative | (flag ? static_cast<unsigned long>(kNameSaved) : 0ul);
  // Lists of the class's fields made before are out of date.
  MoveClassEpoch();
  return field;
}

ObjFrozenName* ObjType::AddField(const char* name, const char* typeName, FieldPlace place, Value defaultValue,
                                 unsigned char flag) {
  return AddField(name, TypeNamed(typeName), place, defaultValue, flag);
}

ObjFrozenName* ObjType::RedeclareAsMade(const char* name, NamedObject* made) {
  ObjName* found = superClass ? superClass->SearchMember(name) : nullptr;
  auto* inherited = found && found->ExprCategory() == kCategoryFrozenName ? static_cast<ObjFrozenName*>(found) : nullptr;
  if (!inherited || !inherited->type) {
    const std::string what = std::string("Class \"") + (Name() ? Name() : "") + "\": no inherited attribute \"" +
                             name + "\" to declare again";
    if (g_scriptContext)
      g_scriptContext->LogFault(what);
    else
      std::fprintf(stderr, "%s\n", what.c_str());
    return nullptr;
  }
  DisableMember(name);
  auto* field = new ObjFrozenName(name, this, inherited->type, ZeroValue(),
                                  inherited->offset - unsigned(inherited->type->HeadOffset()));
  field->memberSize = inherited->memberSize;
  field->nameFlags |= inherited->nameFlags & (kNameNative | kNameSaved);
  field->options = inherited->options;
  field->TakeDefaultFrom(made);
  MoveClassEpoch();
  return field;
}

void RedeclareAsMade(ObjType* cls, std::initializer_list<const char*> names) {
  NamedObject* made = cls ? cls->NewObject(nullptr, nullptr) : nullptr;
  if (!made) return;
  for (const char* name : names) cls->RedeclareAsMade(name, made);
  TreeNode::Free(made);
}

ObjFrozenClass* ObjType::AddClass(const char* name, ObjType* result, NativeFunction native, unsigned char flag) {
  auto* method = new ObjFrozenClass(name, this, result, native);
  if (flag) method->nameFlags |= kNameSaved;
  return method;
}

ObjFrozenClass* ObjType::AddClass(const char* name, const char* resultName, NativeFunction native, unsigned char flag) {
  return AddClass(name, TypeNamed(resultName), native, flag);
}

ObjFrozenClass* ObjType::AddCallbackClass(const char* name, ObjType* result, NativeFunction native,
                                          unsigned char flag) {
  ObjFrozenClass* method = AddClass(name, result, native, flag);
  method->nameFlags |= kNameCallback | kNameCallbackMark;
  return method;
}

TypeIO* ObjClass::AddInterface(ObjType* result) {
  auto* io = new TypeIO(nullptr, this, result);
  interfaces.Append(io);
  return io;
}

void ObjType::CopyThisMember(NamedObject* to, NamedObject* from, Dictionary* fixups) {
  if (!to || !from) return;
  for (ObjFrozenName* field : FieldsOf(this)) {
    if (!field->type) continue;
    TaggedValue value;
    field->GetValue(from, value);
    if (!IsObjectCode(field->type->GetValueType())) {
      field->SetValue(to, value, to);
      continue;
    }
    auto* object = static_cast<NamedObject*>(value.value.p);
    if (!object) continue;
    if (object == from) {
      StoreReference(field, to, to);
    } else if (from->IsAncestorOf(object, nullptr)) {
      if (object->IsDetached()) {
        // Not in the child ring, so the tree copy will not make it: copy it
        // here (the copy keeps the roots of the copy in progress).
        Object* copy = object->Copy(to, object->IsAnonymous() ? nullptr : object->Name(), 0, 0);
        StoreReference(field, to, copy ? copy->AsNamedObject() : nullptr);
      } else {
        RecordPendingReference(fixups, object, field, to);
      }
    } else {
      StoreAcrossCopy(field, to, object, fixups);
    }
  }
}

const std::vector<ObjFrozenName*>& ObjType::ObjectFields() {
  if (objectFields_ && objectFields_->epoch == ClassEpoch()) return objectFields_->fields;
  // Kept even when empty (most classes): every deletion of an object asks
  // each class of its chain, the kernel classes with many members included.
  if (!objectFields_) objectFields_ = std::make_unique<ObjectFieldList>();
  objectFields_->fields.clear();
  if (TreeNode* first = firstChild) {
    TreeNode* n = first;
    do {
      if (ObjFrozenName* field = AsField(n); field && IsObjectType(field->type)) objectFields_->fields.push_back(field);
      n = n->Next();
    } while (n != first);
  }
  objectFields_->epoch = ClassEpoch();
  return objectFields_->fields;
}

void ObjType::ModifyMember(NamedObject* to, NamedObject* from) {
  if (!to || !from || !g_scriptContext || !g_scriptContext->CopyTop) return;
  NamedObject* copyRoot = g_scriptContext->CopyTop->AsNamedObject();
  Object* topSource = g_scriptContext->CopyTopSource;
  NamedObject* sourceRoot = topSource ? topSource->AsNamedObject() : nullptr;
  if (!copyRoot || !sourceRoot) return;
  // By place: what the loop does may list the fields again.
  for (size_t i = 0; i < ObjectFields().size(); ++i) {
    ObjFrozenName* field = ObjectFields()[i];
    TaggedValue value;
    field->GetValue(from, value);
    auto* object = static_cast<NamedObject*>(value.value.p);
    if (!object || !sourceRoot->IsAncestorOf(object, nullptr)) continue;
    if (NamedObject* same = SamePlaceIn(sourceRoot, copyRoot, object)) StoreReference(field, to, same);
  }
}

void ObjType::ReleaseObjectFields(NamedObject* holder) {
  // By place: what the loop does may list the fields again.
  for (size_t i = 0; i < ObjectFields().size(); ++i) {
    ObjFrozenName* field = ObjectFields()[i];
    auto* object = static_cast<NamedObject*>(LoadPointer(reinterpret_cast<char*>(holder) + field->offset));
    if (object) object->SubRefObject(holder);
  }
}

bool ObjType::IsObjectField(NamedObject* holder, const void* address) {
  for (ObjFrozenName* field : ObjectFields())
    if (reinterpret_cast<char*>(holder) + field->offset == address) return true;
  return false;
}

void* ObjType::ClearObjectField(NamedObject* holder, NamedObject* target) {
  for (ObjFrozenName* field : ObjectFields()) {
    char* address = reinterpret_cast<char*>(holder) + field->offset;
    if (LoadPointer(address) != target) continue;
    StorePointer(address, nullptr);
    return address;
  }
  return nullptr;
}
