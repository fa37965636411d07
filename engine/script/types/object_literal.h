// Literal nodes: expression nodes that hold one constant of a fixed type,
// as the compiler puts them into expression trees and the value types make
// them as their instances. ObjectLiteral is the base; each subclass holds
// its own kind of constant and produces it as a value.
#pragma once

#include <cstdint>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_expr.h"
#include "engine/script/types/value.h"

class ObjectLiteral : public ObjExpr {
 public:
  // A literal of the type registered under `classID`.
  ObjectLiteral(unsigned long classID, const char* name, NamedNode* parent);

  unsigned long ExprCategory() override { return kCategoryObjectLiteral; }
  // The type the literal was made as; without one, the type registered
  // under its class identifier.
  ObjType* MyClass() override;
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override { return MyClass(); }
  // Converts `in` into the literal's kind and stores it: false when the
  // kinds do not convert. A source that was converted into a new value is
  // cleared; a block the literal keeps as it is leaves the source.
  bool SetValue(TaggedValue& in) override;
  using NamedObject::Perform;
  // Applies a prefix operator to the constant; answers the node.
  NamedObject* Perform(const char* op) override;
  // Applies a binary operator with the value of `other` in this literal's
  // class, when the other's type does not promote this one; the node, or
  // null when the operator was not applied.
  NamedObject* Perform(const char* op, NamedObject* other) override;

 protected:
  // A literal made as `type`, under that type's class identifier.
  ObjectLiteral(ObjType* type, const char* name, NamedNode* parent);
  // A literal made as `type` under another class identifier.
  ObjectLiteral(unsigned long classID, ObjType* type, const char* name, NamedNode* parent);
  ObjectLiteral(ObjType* type, UnlistedNode unlisted);

  // The kind values are converted into before they are stored.
  virtual ValueType StoredKind() { return ClassID(); }
  // Stores a converted value of the stored kind.
  virtual void Store(Value) {}
  // Whether the literal owns the block of a stored value.
  virtual bool OwnsStoredBlock() { return false; }
  // May a value of this type be stored at all.
  virtual bool Accepts(const TaggedValue&) { return true; }

 private:
  ObjType* literalType = nullptr;
};

// A number or character constant: of the class of the kernel type in
// `ClassSlot`, producing values of the kernel type in `ValueSlot`, held in
// the `Member` part of a value.
template <typename T, KernelSlot ClassSlot, KernelSlot ValueSlot, unsigned long LiteralCategory, T Value::*Member>
class NumberLiteral : public ObjectLiteral {
 public:
  NumberLiteral(const char* name, NamedNode* parent) : ObjectLiteral(KernelType(ClassSlot), name, parent) {}
  NumberLiteral(const char* name, NamedNode* parent, T number) : NumberLiteral(name, parent) { value = number; }

  unsigned long ExprCategory() override { return LiteralCategory; }
  bool ToValue(TaggedValue& out) override {
    out = TaggedValue(KernelTag(ValueSlot), ZeroValue());
    out.value.*Member = value;
    return true;
  }
  using ObjectLiteral::Evaluate;
  // A number is whole in its eight bytes: the value is written as it is,
  // with no copy to make.
  unsigned long Evaluate(ObjEnvironment*, TaggedValue& out, unsigned char) override {
    NumberLiteral::ToValue(out);
    return 0;
  }
  void* ValueAddress() override { return &value; }
  unsigned ValueSize() override { return unsigned(sizeof(value)); }
  T value = 0;

 protected:
  void Store(Value v) override { value = v.*Member; }
};

using CharLiteral = NumberLiteral<uint16_t, kKernelChar, kKernelChar, kCategoryCharLiteral, &Value::w>;
// Of the class "Char", producing "Byte" values.
using ByteLiteral = NumberLiteral<uint8_t, kKernelChar, kKernelByte, kCategoryByteLiteral, &Value::b>;
using WordLiteral = NumberLiteral<uint16_t, kKernelWord, kKernelWord, kCategoryWordLiteral, &Value::w>;
using IntLiteral = NumberLiteral<int32_t, kKernelInt, kKernelInt, kCategoryIntLiteral, &Value::i>;
using FloatLiteral = NumberLiteral<float, kKernelFloat, kKernelFloat, kCategoryFloatLiteral, &Value::f>;
using DoubleLiteral = NumberLiteral<double, kKernelDouble, kKernelDouble, kCategoryDoubleLiteral, &Value::d>;

// An instance of a geometric scalar type ("GeoScalar", "GeoDimension"): the
// float it holds, produced as a value of that type.
class GeoScalarLiteral : public ObjectLiteral {
 public:
  GeoScalarLiteral(const char* name, NamedNode* parent, ObjType* type) : ObjectLiteral(type, name, parent) {}
  bool ToValue(TaggedValue& out) override;
  void* ValueAddress() override { return &value; }
  unsigned ValueSize() override { return unsigned(sizeof(value)); }
  float value = 0;

 protected:
  ValueType StoredKind() override { return kValueFloat; }
  void Store(Value v) override { value = v.f; }
};

// The constant "null": of the type "$NULL", holding nothing.
class NullLiteral : public ObjectLiteral {
 public:
  NullLiteral(const char* name, NamedNode* parent);
  unsigned long ExprCategory() override { return kCategoryNullLiteral; }
  bool ToValue(TaggedValue& out) override;
};

// A text the node owns; the values it produces share it.
class StringLiteral : public ObjectLiteral {
 public:
  StringLiteral(const char* name, NamedNode* parent);
  // Takes `text` (engine memory) over.
  StringLiteral(const char* name, NamedNode* parent, char* text);
  unsigned long ExprCategory() override { return kCategoryStringLiteral; }
  bool ToValue(TaggedValue& out) override;
  void* ValueAddress() override { return &text; }
  unsigned ValueSize() override { return unsigned(sizeof(text)); }
  void Clearance() override;
  char* text = nullptr;

 protected:
  void Store(Value v) override;
  bool OwnsStoredBlock() override { return true; }
};

// An object and the class it is held as; stores only objects of that class.
class RefLiteral : public ObjectLiteral {
 public:
  RefLiteral(const char* name, NamedNode* parent);
  // Holds `object` as its own class.
  RefLiteral(const char* name, NamedNode* parent, NamedObject* object);
  // An unlisted one: the empty holder of a local not yet declared.
  explicit RefLiteral(UnlistedNode unlisted);
  unsigned long ExprCategory() override { return kCategoryRefLiteral; }
  // It names the object it holds.
  bool IsDynamicName() override { return true; }
  bool ToValue(TaggedValue& out) override;
  bool SetValue(TaggedValue& in) override;
  void* ValueAddress() override { return &object; }
  unsigned ValueSize() override { return unsigned(sizeof(object)); }
  NamedObject* object = nullptr;
  ObjType* objectClass = nullptr;
};

// An enumerator code of an enumeration type.
class EnumLiteral : public ObjectLiteral {
 public:
  EnumLiteral(const char* name, NamedNode* parent);
  EnumLiteral(const char* name, NamedNode* parent, ObjType* type, uint16_t code);
  unsigned long ExprCategory() override { return kCategoryEnumLiteral; }
  bool ToValue(TaggedValue& out) override;
  void* ValueAddress() override { return &code; }
  unsigned ValueSize() override { return unsigned(sizeof(code)); }
  ObjType* enumType = nullptr;
  uint16_t code = 0;

 protected:
  ValueType StoredKind() override { return kValueEnum; }
  void Store(Value v) override { code = v.w; }
};

// A flag mask of a set type.
class SetLiteral : public ObjectLiteral {
 public:
  SetLiteral(const char* name, NamedNode* parent);
  SetLiteral(const char* name, NamedNode* parent, ObjType* type, uint32_t mask);
  unsigned long ExprCategory() override { return kCategorySetLiteral; }
  bool ToValue(TaggedValue& out) override;
  void* ValueAddress() override { return &mask; }
  unsigned ValueSize() override { return unsigned(sizeof(mask)); }
  ObjType* setType = nullptr;
  uint32_t mask = 0;

 protected:
  ValueType StoredKind() override { return kValueSet; }
  void Store(Value v) override { mask = v.u; }
};

// A tuple block of a tuple type (a value record of the generic "tuple"),
// owned by the node; the values it produces share it.
class TupleLiteral : public ObjectLiteral {
 public:
  TupleLiteral(const char* name, NamedNode* parent);
  // Takes `block` over.
  TupleLiteral(const char* name, NamedNode* parent, ObjType* type, void* block);
  unsigned long ExprCategory() override { return kCategoryTupleLiteral; }
  bool ToValue(TaggedValue& out) override;
  void* ValueAddress() override { return &tuple; }
  unsigned ValueSize() override { return unsigned(sizeof(tuple)); }
  void Clearance() override;
  ObjType* tupleType = nullptr;
  void* tuple = nullptr;

 protected:
  void Store(Value v) override;
  bool OwnsStoredBlock() override { return true; }
  // Only blocks of the literal's own tuple type (or none).
  bool Accepts(const TaggedValue& in) override;

 private:
  void FreeTuple();
};

// A value of a super type, produced as it is held.
class SuperLiteral : public ObjectLiteral {
 public:
  SuperLiteral(const char* name, NamedNode* parent);
  // Takes `value` over.
  SuperLiteral(const char* name, NamedNode* parent, ObjType* type, TaggedValue& value);
  unsigned long ExprCategory() override { return kCategorySuperLiteral; }
  bool ToValue(TaggedValue& out) override;
  void* ValueAddress() override { return &held.value; }
  unsigned ValueSize() override { return unsigned(sizeof(held.value)); }
  void Clearance() override;
  ObjType* superType = nullptr;
  TaggedValue held;
};
