// Type names: values that name a class. An instance holds a pointer to the
// named class; the value form is a copy of the class's name. A type name
// may be constrained to the classes that derive from a given one.
#pragma once

#include "engine/script/types/obj_type.h"

class TypeTypeName : public ObjType {
 public:
  // Under "Any", constrained to "Any".
  explicit TypeTypeName(const char* name);
  TypeTypeName(const char* name, NamedObject* owner);

  unsigned long ExprCategory() override { return kCategoryTypeTypeName; }
  using ObjExpr::GetFaceType;
  // The constraint's face type.
  ObjType* GetFaceType() override;
  // Classes derived from the constraint, and texts of the kernel "String" type.
  bool AcceptType(ObjType* from) override;
  // A pointer to the named class.
  unsigned InstanceSize(void*) override { return unsigned(sizeof(void*)); }
  unsigned StaticSize() override { return unsigned(sizeof(void*)); }
  // Another type name is copied; a text naming a class derived from the
  // constraint becomes a "Type" value of that name.
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* context) override;
  using ObjType::ValueName;
  // "class " and the class name; "null" without a class.
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;

  ObjType* constraint;
};
