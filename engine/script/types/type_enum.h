// Enumeration types: a value is a 16-bit code, named by the enumerators
// (NameEnumValue children) of its type.
#pragma once

#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/obj_type.h"

class TypeEnum : public ObjType {
 public:
  // The generic type "enum", without a super type.
  TypeEnum();
  // A named enumeration under the kernel "enum" type.
  explicit TypeEnum(const char* name);
  TypeEnum(const char* name, NamedObject* owner);

  unsigned long ExprCategory() override { return kCategoryTypeEnum; }
  bool IsEnumType() override { return true; }
  unsigned char Performs(const char* op) override;
  unsigned char PerformsPrefix(const char* op) override;
  // Any enumeration, integers, flag sets and floats.
  bool AcceptType(ObjType* from) override;
  using ObjType::ValueName;
  // The name of the first enumerator of the code; nothing when none has it.
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;
  bool HasEnumeratorAbove(unsigned short code) override;
  bool HasEnumeratorBelow(unsigned short code) override;
  // An enumerator literal of this type (code 0) for the compiler.
  NamedObject* NewObject(const char* name, NamedObject* parent) override;

  NameEnumValue* AddName(const char* name, unsigned short code);
  NameEnumValue* FirstEnumerator();
  NameEnumValue* NextEnumerator(NameEnumValue* enumerator);
};

// The kernel enumeration "Bool": it also performs the logical operators,
// and its values read "True" or "False" by their low byte alone.
class TypeBool : public TypeEnum {
 public:
  explicit TypeBool(const char* name);

  unsigned char Performs(const char* op) override;
  unsigned char PerformsPrefix(const char* op) override;
  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;
};
