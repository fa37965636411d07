// The default every native attribute registers is the value a new object
// of its class holds: the object writer leaves out what equals the default
// and the reader gives a member it does not find the new object's value,
// so a default that differs loses the attribute on the way through a file
// (and the class reference shows a value no object has). Checked here for
// every class the engine and its modules register.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_origin.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_kind.h"

namespace {

// A class a script can make, registered by the engine or one of its modules.
bool IsRegisteredClass(ObjType* type) {
  if (!type || !type->IsClass() || type->IsFrozenClass() || type->IsIOType() || type->IsMeltedClass()) return false;
  return ClassOriginOf(type) != nullptr;
}

// A value as a script writes it; a tuple without a block of its own is
// the tuple's zero, and an empty pointer "none".
std::string ValueText(TaggedValue value) {
  ObjType* type = value.Type();
  if (!type) return "none";
  DynamicString out;
  if (value.Kind() == kValueTuple && !value.value.p) {
    std::vector<char> zero(type->StaticSize() + sizeof(Value), 0);
    type->ValueName(out, zero.data(), nullptr);
    return out.Text();
  }
  if (KindFacts(value.Kind()).width == ValueWidth::kPointer && !value.value.p) return "none";
  value.ValueName(out, nullptr);
  return out.Text();
}

// "Class.attribute" for each attribute the class registers itself whose
// value in `object` is not its registered default.
void NoteDifferences(ObjType* cls, NamedObject* object, std::vector<std::string>& differing) {
  NamedNode* first = cls->FirstChild();
  for (NamedNode* child = first; child; child = child->NextSibling() == first ? nullptr : child->NextSibling()) {
    auto* field = dynamic_cast<ObjFrozenName*>(child);
    if (!field || !field->type) continue;
    TaggedValue value;
    field->GetValue(object, value);
    if (!field->IsDefaultValue(value, object))
      differing.push_back(std::string(cls->Name()) + "." + field->Name() + ": holds " + ValueText(value) +
                          ", registered " + ValueText(TaggedValue(field->type, field->defaultValue)));
    value.Clearance();
  }
}

TEST(RegisteredDefaults, EveryAttributeOfANewObjectHoldsItsRegisteredDefault) {
  RegisterEngineModules();
  AppContext context;
  auto* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  std::vector<std::string> differing;
  size_t made = 0;
  for (unsigned long id = 0; id < g_scriptContext->ClassTableSize(); ++id) {
    ObjType* cls = g_scriptContext->ClassTableEntry(id);
    if (!IsRegisteredClass(cls)) continue;
    fprintf(stderr, "PROBE %s\n", cls->Name());
    NamedObject* object = cls->NewObject("probe", root);
    if (!object) continue;
    ++made;
    NoteDifferences(cls, object, differing);
    object->Detach();
    TreeNode::Free(object);
  }
  TreeNode::Free(root);
  context.DeleteObjectInQueue();
  EXPECT_GE(made, 400u) << "the registered classes were not made";
  std::string list;
  for (const std::string& name : differing) list += name + "\n";
  EXPECT_TRUE(differing.empty()) << differing.size() << " attributes differ from their defaults:\n" << list;
}

}  // namespace
