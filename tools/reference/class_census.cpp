/*
 * Copies what the running context's type objects hold into plain strings and vectors.
 * TakeClassCensus feeds the kernel types and then the class table to one ClassReader, which builds
 * a record per class and adds shared findings to the census: enumerations and sets met on the way,
 * classes without an origin, event types not found. A last pass over the class library collects
 * value names alone. The script context has to exist and hold its registered types beforehand, as
 * nothing here creates them.
 */
#include "tools/reference/class_census.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/script/eval/context_names.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/class_origin.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_array.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_super.h"
#include "engine/script/types/value_text.h"
#include "engine/script/types/value_kind.h"

namespace {

// The drawing module stands in the platform layer (platform/draw).
std::string PageOfOrigin(std::string_view origin) { return origin == "drawing" ? "platform" : std::string(origin); }

// Null gives the empty string, which the records read as no base class or no result. The call
// recurses through element types: a "#" array whose elements are a "#" array of T comes out as
// "T[][]".
std::string TypeName(ObjType* type) {
  if (!type) return "";
  const char* name = type->Name();
  // A type made for one declaration has only a number of the name table
  // ("#760"), which moves with every registration: it is named after what
  // it holds.
  if (name && *name == '#') {
    if (type->ElementType())
      return TypeName(type->ElementType()) + (dynamic_cast<TypeArray*>(type) ? "[]" : " stream");
    // A type taken from an argument's value when the call is made.
    if (dynamic_cast<ObjExprTypeOf*>(type)) return "the argument's type";
    // One of several types: each member is named after its type.
    if (auto* super = dynamic_cast<TypeSuper*>(type); super && super->FirstMember()) {
      std::string members;
      for (ObjDeclaredName* member = super->FirstMember(); member; member = super->NextMember(member))
        members += (members.empty() ? "" : " | ") + std::string(member->Name() ? member->Name() : "?");
      return members;
    }
  }
  // A "#" type that fits none of the cases above keeps its number as its name.
  return name && *name ? name : "?";
}


bool IsNamedValues(ObjType* type) { return type && (type->IsEnumType() || type->IsSetType()); }

// Call it only for a type that passed IsNamedValues: whatever is not a set is cast to TypeEnum
// without a check.
NamedValuesRecord ReadNamedValues(ObjType* type) {
  NamedValuesRecord record;
  record.isSet = type->IsSetType();
  if (record.isSet) {
    auto* set = static_cast<TypeSet*>(type);
    for (NameSetValue* member = set->FirstMember(); member; member = set->NextMember(member))
      record.names.push_back(member->Name() ? member->Name() : "?");
  } else {
    auto* enumeration = static_cast<TypeEnum*>(type);
    for (NameEnumValue* name = enumeration->FirstEnumerator(); name; name = enumeration->NextEnumerator(name))
      record.names.push_back(name->Name() ? name->Name() : "?");
  }
  return record;
}

class ClassReader {
 public:
  explicit ClassReader(ClassCensus& census) : census_(census) {}

  // The name is set first because ReadEvent puts it into its messages. Members are read before
  // events, and that order decides the order of namedValueTypes.
  void Read(ObjType* type) {
    ClassRecord record;
    record.name = TypeName(type);
    record.base = TypeName(type->SuperClass());
    const char* origin = ClassOriginOf(type);
    record.module = origin ? PageOfOrigin(origin) : "";
    ForEachMember(type, [&](TreeNode* node) {
      if (auto* field = dynamic_cast<ObjFrozenName*>(node))
        record.attributes.push_back(ReadAttribute(field, record));
      else if (auto* method = dynamic_cast<ObjFrozenClass*>(node))
        record.methods.push_back(ReadMethod(method, record));
    });
    for (const ScriptEvent& event : ClassEvents(type)) record.events.push_back(ReadEvent(event, record));
    // A class without an origin is listed here and still joins the classes. The test has to come
    // before the move below, which empties the record.
    if (record.module.empty()) census_.withoutModule.push_back(record.name);
    census_.classes.push_back(std::move(record));
  }

 private:
  template <class Visit>
  static void ForEachMember(ObjType* type, Visit visit) {
    // The children form a ring in which the last one's Next() is the first again. Testing at the
    // end of the loop visits the first child once and also handles a ring of one.
    TreeNode* first = type->firstChild;
    if (!first) return;
    TreeNode* node = first;
    do {
      visit(node);
      node = node->Next();
    } while (node != first);
  }

  // Returns the name of any type, and for an enumeration or set also notes it, once per class and
  // once per census. If two classes take the same enumeration, both list its name but namedValues
  // holds one entry. WriteNamedValues relies on each listed name having that entry.
  std::string NoteType(ObjType* type, ClassRecord& record) {
    if (IsNamedValues(type)) {
      const std::string name = TypeName(type);
      if (std::find(record.namedValueTypes.begin(), record.namedValueTypes.end(), name) ==
          record.namedValueTypes.end())
        record.namedValueTypes.push_back(name);
      if (!census_.namedValues.count(name)) census_.namedValues[name] = ReadNamedValues(type);
    }
    return TypeName(type);
  }

  AttributeRecord ReadAttribute(ObjFrozenName* field, ClassRecord& record) {
    AttributeRecord attribute;
    attribute.name = field->Name() ? field->Name() : "?";
    attribute.type = NoteType(field->type, record);
    // The stored default is paired with the field's type to be turned into text; a field without a
    // type gets "none" and an empty type name.
    attribute.byDefault = field->type ? ValueText(TaggedValue(field->type, field->defaultValue)) : "none";
    return attribute;
  }

  MethodRecord ReadMethod(ObjFrozenClass* method, ClassRecord& record) {
    MethodRecord entry;
    entry.name = method->Name() ? method->Name() : "?";
    for (ObjType* io = method->FirstIO(); io; io = method->NextIO())
      entry.overloads.push_back(ReadOverload(static_cast<TypeIO*>(io), record));
    // A method without any calling interface still gets one overload, so that its row on the page
    // has a signature. Its result is then read from the method's SuperClass().
    if (entry.overloads.empty()) {
      OverloadRecord bare;
      bare.hasList = false;
      bare.result = NoteType(method->SuperClass(), record);
      entry.overloads.push_back(bare);
    }
    return entry;
  }

  EventRecord ReadEvent(const ScriptEvent& event, ClassRecord& record) {
    EventRecord entry;
    entry.name = event.name;
    for (const EventParameter& declared : event.parameters) {
      ParameterRecord parameter;
      parameter.name = declared.name;
      ObjType* type = RegisteredType(declared.type);
      // An unknown type is reported, yet the parameter stays in the record under the type text as
      // declared.
      if (!type) census_.unknownTypes.push_back(record.name + "." + entry.name + ": " + declared.type);
      parameter.type = type ? NoteType(type, record) : declared.type;
      entry.parameters.push_back(parameter);
    }
    return entry;
  }

  OverloadRecord ReadOverload(TypeIO* io, ClassRecord& record) {
    OverloadRecord overload;
    overload.result = NoteType(io->resultType, record);
    for (ObjTupleEleName* element = io->FirstElement(); element; element = io->NextElement(element)) {
      ParameterRecord parameter;
      parameter.name = element->Name() ? element->Name() : "?";
      parameter.type = NoteType(element->declaredType, record);
      // Any other kind of holder, or none, leaves hasDefault false, and the signature then shows
      // no default.
      if (auto* held = dynamic_cast<ObjectValue*>(element->valueHolder)) {
        parameter.hasDefault = true;
        parameter.byDefault = ValueText(held->value);
      }
      overload.parameters.push_back(parameter);
    }
    return overload;
  }

  ClassCensus& census_;
};

// The null test comes first, so visit can be handed an empty entry.
bool IsScriptClass(ObjType* type) {
  return type && type->IsClass() && !type->IsFrozenClass() && !type->IsIOType() && !type->IsMeltedClass();
}

}  // namespace

ClassCensus TakeClassCensus() {
  ClassCensus census;
  ClassReader reader(census);
  // A type found both among the kernel types and in the class table is read once, at its first
  // position.
  std::set<ObjType*> seen;
  auto visit = [&](ObjType* type) {
    if (IsScriptClass(type) && seen.insert(type).second) reader.Read(type);
  };
  for (ObjType* type : g_scriptContext->KernelTypes) visit(type);
  for (unsigned long id = 0; id < g_scriptContext->ClassTableSize(); ++id) visit(g_scriptContext->ClassTableEntry(id));
  // Enumerations and sets stand in the class library, not all in the class
  // table.
  if (NamedNode* library = g_scriptContext->GetClassLibrary(); library && library->firstChild) {
    TreeNode* node = library->firstChild;
    do {
      // The cast gives null for a library object that is not a type, and IsNamedValues turns null
      // away. Names are gathered here even from enumerations that no class takes, so valueNames
      // can hold more than namedValues does.
      if (auto* type = dynamic_cast<ObjType*>(NamedObjectOf(node)); IsNamedValues(type))
        for (const std::string& name : ReadNamedValues(type).names) census.valueNames.insert(name);
      node = node->Next();
    } while (node != library->firstChild);
  }
  return census;
}
