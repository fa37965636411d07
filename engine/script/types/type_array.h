// Fixed arrays: the instance is the array block itself, the element's
// static size times the length ("Float3", "Float4" ...).
#pragma once

#include "engine/script/types/type_stream.h"

class TypeArray : public TypeStream {
 public:
  // The generic type "array" of "Any" elements, under the kernel "stream".
  TypeArray();
  // A named array; its class flags come from the kernel "array" type, its
  // super type is the kernel "stream" type.
  TypeArray(const char* name, ObjType* element, int length);
  TypeArray(const char* name, NamedObject* owner, ObjType* element, int length);

  unsigned long ExprCategory() override { return kCategoryTypeArray; }
  bool IsArrayType() override { return true; }
  int ArrayLength() override { return length; }
  // "$NULL" and texts only.
  bool AcceptType(ObjType* from) override;

  unsigned InstanceSize(void*) override { return StaticSize(); }
  unsigned StaticSize() override;
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  using ObjType::ValueName;
  // "(" the elements ")" with runs compressed; nothing for a null block or
  // an array without elements.
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;

  // Elements; 0 and -1 give an empty array.
  int length;
};
