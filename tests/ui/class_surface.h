// What a script sees of a registered class: its own fields with the names
// of their types in registration order, and the names of a set's or an
// enumeration's members with their bits or codes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"

namespace testing_support {

using FieldList = std::vector<std::pair<std::string, std::string>>;
using MemberList = std::vector<std::pair<std::string, unsigned>>;

// The class of that name; null when none is registered.
inline ObjType* ScriptClass(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

inline std::string BaseName(const char* name) {
  ObjType* cls = ScriptClass(name);
  return cls && cls->superClass && cls->superClass->Name() ? cls->superClass->Name() : "";
}

// The fields a class registers itself. A member it declares again only to
// give it a default of its own stays its base's field.
inline FieldList OwnFields(const char* name) {
  FieldList fields;
  ObjType* cls = ScriptClass(name);
  if (!cls) return fields;
  for (TreeNode* node : ChildrenOf(cls))
    if (auto* field = dynamic_cast<ObjFrozenName*>(NamedObjectOf(node)))
      if (!cls->superClass || !cls->superClass->SearchMember(field->Name()))
        fields.emplace_back(field->Name(), field->type && field->type->Name() ? field->type->Name() : "");
  return fields;
}

inline MemberList SetMembers(const char* name) {
  MemberList members;
  auto* set = dynamic_cast<TypeSet*>(ScriptClass(name));
  for (NameSetValue* m = set ? set->FirstMember() : nullptr; m; m = set->NextMember(m))
    members.emplace_back(m->Name(), m->bit);
  return members;
}

inline MemberList EnumMembers(const char* name) {
  MemberList members;
  auto* type = dynamic_cast<TypeEnum*>(ScriptClass(name));
  for (NameEnumValue* e = type ? type->FirstEnumerator() : nullptr; e; e = type->NextEnumerator(e))
    members.emplace_back(e->Name(), e->code);
  return members;
}

}  // namespace testing_support
