// Flag-set types: a value is a 32-bit mask; each member (a NameSetValue
// child) names one bit.
#pragma once

#include <cstdint>

#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/obj_type.h"

class TypeSet : public ObjType {
 public:
  // The generic type "set", without a super type.
  TypeSet();
  // A named set under the kernel "set" type.
  explicit TypeSet(const char* name);
  TypeSet(const char* name, NamedObject* owner);

  unsigned long ExprCategory() override { return kCategoryTypeSet; }
  bool IsSetType() override { return true; }
  unsigned char Performs(const char* op) override;
  unsigned char PerformsPrefix(const char* op) override;
  // Integers and flag sets; no floats and no enumerations.
  bool AcceptType(ObjType* from) override;
  using ObjType::ValueName;
  // "(" the names of the set members, ")"; a type without members writes "( )".
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;
  // As many low bits as the type has members.
  unsigned long FullMask() override { return fullMask; }
  // A set literal of this type (no bit set) for the compiler.
  NamedObject* NewObject(const char* name, NamedObject* parent) override;

  // Adds a member for `bit` (taken modulo 32) and one more bit to the full
  // mask, whatever the bit number.
  NameSetValue* AddName(const char* name, unsigned short bit);
  NameSetValue* FirstMember();
  NameSetValue* NextMember(NameSetValue* member);

  uint32_t fullMask = 0;
};
