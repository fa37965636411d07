// Super types: a value of any one of several member types. Each member is
// an ObjDeclaredName child named after and typed with its type. An instance
// is the tag of the member type the value has, then the value.
#pragma once

#include <cstdint>

#include "engine/script/types/obj_type.h"

class TypeSuper : public ObjType {
 public:
  // Bytes of the tag word in front of the value.
  static constexpr unsigned kTagSize = unsigned(sizeof(void*));

  // The generic type "super", without a super type and without members;
  // it keeps tuples and arrays in blocks of their own.
  TypeSuper();
  // A named super type under the kernel "super" type.
  explicit TypeSuper(const char* name);
  TypeSuper(const char* name, NamedObject* owner);
  // Any code and super type.
  TypeSuper(unsigned long code, const char* name, ObjType* super);
  TypeSuper(unsigned long code, const char* name, NamedObject* owner, ObjType* super);

  unsigned long ExprCategory() override { return kCategoryTypeSuper; }
  bool IsSuperType() override { return true; }
  // An operator applies when every member type performs it (any, without members).
  unsigned char Performs(const char* op) override;
  unsigned char PerformsPrefix(const char* op) override;
  // When any member type accepts `from`.
  bool AcceptType(ObjType* from) override;

  // A member for a type (null for none).
  ObjDeclaredName* AddElement(ObjType* member);
  ObjDeclaredName* FirstMember();
  ObjDeclaredName* NextMember(ObjDeclaredName* member);
  // The instance size: the largest member's static size and the tag word.
  void Initialize() override;

  // The generic type's instance holds the tag and one word.
  unsigned InstanceSize(void*) override { return StaticSize(); }
  unsigned StaticSize() override { return instanceSize ? instanceSize : kTagSize + unsigned(sizeof(void*)); }
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  // Stores the value's tag, then the value; a value too large for the
  // instance is refused.
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  // Frees what the stored value owns and empties the instance.
  bool ClearInstanceValue(void* address, NamedObject* owner, unsigned char embedded) override;
  using ObjType::ValueName;
  // The stored value's text; enumerations, sets and the font-size,
  // font-weight and language types are preceded by their type's name and "::".
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;

  uint32_t instanceSize = 0;
  uint32_t memberCount = 0;

 private:
  // Bytes after the tag.
  unsigned Room() { return StaticSize() - kTagSize; }
  // Tuples and arrays in the generic type live in a block of their own.
  bool OutOfLine(ObjType* stored);
};
