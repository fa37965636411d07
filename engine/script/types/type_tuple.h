// Tuple types: records whose elements (ObjTupleEleName children) lie at
// byte offsets inside one block; also the parameter lists of calling
// interfaces. The instance is the tuple block itself.
#pragma once

#include <cstdint>

#include "engine/script/types/obj_type.h"

class TypeTuple : public ObjType {
 public:
  // The generic type "tuple", without a super type.
  TypeTuple();
  // A named tuple under the kernel "tuple" type.
  explicit TypeTuple(const char* name);
  TypeTuple(const char* name, NamedObject* owner);
  // Any code and super type.
  TypeTuple(unsigned long code, const char* name, ObjType* super);
  TypeTuple(unsigned long code, const char* name, NamedObject* owner, ObjType* super);

  unsigned long ExprCategory() override { return kCategoryTypeTuple; }
  bool IsTupleType() override { return true; }
  // "$NULL", this type and tuples that adapt to it.
  bool AcceptType(ObjType* from) override;

  // A native element at `offset` in the record (less the head offset);
  // `defaultValue` is kept in the element's value-holder field, not owned.
  ObjTupleEleName* AddElement(const char* name, ObjType* type, unsigned offset, ObjExpr* defaultValue);
  // An element that Initialize places after the ones before it.
  ObjTupleEleName* AddElement(const char* name, ObjType* type, ObjExpr* defaultValue);
  // A native element that Initialize places, whose default is a value node
  // (owned by the element) holding `defaultValue` as a value of `type`; a
  // default that owns memory is taken over.
  ObjTupleEleName* AddElement(const char* name, ObjType* type, Value defaultValue);
  ObjTupleEleName* FirstElement() override;
  ObjTupleEleName* NextElement(ObjTupleEleName* element) override;
  // Lays out the elements added since the last call: an element without
  // an offset is placed after the size so far; every element adds its
  // static size. The block always reaches past the farthest element.
  void Initialize() override;

  // A tuple literal of this type, without a block yet, for the compiler.
  NamedObject* NewObject(const char* name, NamedObject* parent) override;

  unsigned InstanceSize(void*) override { return instanceSize; }
  unsigned StaticSize() override { return instanceSize; }
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  // True when every byte of the instance is zero.
  bool IsDefaultValue(void* address, NamedObject* owner) override;
  bool ClearValue(Value& v, unsigned char embedded) override;
  using ObjType::ValueName;
  // "(" each element's text, separated by ",", then ")".
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;

  uint32_t instanceSize = 0;
  uint32_t elementCount = 0;
};
