// Test support: a context with the kernel types the value and object code
// reach by slot, and small structural types (arrays, streams, tuples, an
// enumeration, a set, a geometric scalar) answering the hooks that the
// built-in type classes answer.
#pragma once

#include <cstring>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace testing_support {

class ArrayType : public ObjType {
 public:
  ArrayType(const char* name, ObjType* element, int length)
      : ObjType(kValueArray, name), element_(element), length_(length) {}
  ObjType* ElementType() override { return element_; }
  int ArrayLength() override { return length_; }
  // Worked out on each call from the element type, so arrays of arrays multiply up: 3 elements of
  // 4 bytes give 12. The length must not be negative, as it is converted to unsigned.
  unsigned StaticSize() override { return element_->StaticSize() * unsigned(length_); }
  unsigned InstanceSize(void*) override { return StaticSize(); }

 private:
  ObjType* element_;
  int length_;
};

class StreamType : public ObjType {
 public:
  StreamType(const char* name, ObjType* element) : ObjType(kValueStream, name), element_(element) {}
  ObjType* ElementType() override { return element_; }
  // A stream value takes one pointer whatever its element type is.
  unsigned StaticSize() override { return sizeof(void*); }
  unsigned InstanceSize(void*) override { return sizeof(void*); }

 private:
  ObjType* element_;
};

// A tuple type laid out by adding elements one after another.
class TupleType : public ObjType {
 public:
  explicit TupleType(const char* name) : ObjType(kValueTuple, name) {}
  ObjTupleEleName* AddElement(const char* name, ObjType* type) {
    // The element gets the size reached so far as its position, so it must be made before size_
    // grows. No padding is added: a 1-byte element followed by a 4-byte one sit at 0 and 1, and
    // the tuple's size is 5.
    auto* element = new ObjTupleEleName(name, this, type, size_);
    size_ += type->StaticSize();
    return element;
  }
  ObjTupleEleName* FirstElement() override { return Next(firstChild); }
  ObjTupleEleName* NextElement(ObjTupleEleName* e) override {
    // Siblings form a ring whose last node leads back to firstChild; without this test the walk
    // would start over instead of ending. A null element also ends it.
    return e && e->Next() != firstChild ? Next(e->Next()) : nullptr;
  }
  unsigned StaticSize() override { return size_; }
  unsigned InstanceSize(void*) override { return size_; }

 private:
  // Answers the first tuple element at or after `from`, passing over children of other kinds; null
  // for an empty child list.
  ObjTupleEleName* Next(TreeNode* from) {
    for (TreeNode* n = from; n; n = n->Next() == firstChild ? nullptr : n->Next()) {
      ObjExpr* e = ExprOf(n);
      if (e && e->ExprCategory() == kCategoryTupleEleName) return static_cast<ObjTupleEleName*>(e);
    }
    return nullptr;
  }
  unsigned size_ = 0;
};

// An enumeration whose codes run from 0 to `last`.
class EnumType : public ObjType {
 public:
  EnumType(const char* name, unsigned short last) : ObjType(kValueEnum, name), last_(last) {}
  // With `last` 1, code 0 has an enumerator above it and code 1 has none.
  bool HasEnumeratorAbove(unsigned short code) override { return code < last_; }
  bool HasEnumeratorBelow(unsigned short code) override { return code > 0; }

 private:
  unsigned short last_;
};

class SetType : public ObjType {
 public:
  // One low bit per member: 3 members give (1 << 3) - 1 = 7, and 0 members give an empty mask. The
  // count must stay below the bit width of unsigned long, since a wider shift is undefined.
  SetType(const char* name, int members) : ObjType(kValueSet, name), mask_((1ul << members) - 1) {}
  unsigned long FullMask() override { return mask_; }

 private:
  unsigned long mask_;
};

// A scalar with units: a float value under the type-defined code.
class GeoScalarType : public ObjType {
 public:
  GeoScalarType() : ObjType(kValueTypeDefined, "GeoScalar") {}
  // Overrides the type-defined code given to the constructor, so code asking through this hook
  // handles the value as a float, the member the conversion below works on.
  ValueType GetValueType() override { return kValueFloat; }
  bool ConvertToValueForEval(Value& v) override { return ConvertGeoScalarForEval(v.f); }
};

struct KernelTypes {
  // Order matters for the three classes near the end: each reads its base from a slot that an
  // earlier line filled, Any before AnyObject, then Object, then Dictionary.
  KernelTypes() {
    Put(kKernelAny, new ObjType(kValueAny, "Any"));
    Put(kKernelVoid, new ObjType(kValueVoid, "Void"));
    Put(kKernelChar, new ObjType(kValueChar, "Char"));
    Put(kKernelByte, new ObjType(kValueByte, "Byte"));
    Put(kKernelWord, new ObjType(kValueWord, "Word"));
    Put(kKernelInt, new ObjType(kValueInt, "Int"));
    // Goes into no slot, so tests reach it through this member.
    keySym = new ObjType(kValueKeySym, "KeySym");
    Put(kKernelFloat, new ObjType(kValueFloat, "Float"));
    Put(kKernelDouble, new ObjType(kValueDouble, "Double"));
    Put(kKernelString, new ObjType(kValueString, "String"));
    Put(kKernelFileName, new ObjType(kValueString, "FileName"));
    Put(kKernelTuple, new ObjType(kValueTuple, "tuple"));
    Put(kKernelSet, new ObjType(kValueSet, "set"));
    Put(kKernelBool, new EnumType("Bool", 1));
    Put(kKernelType, new ObjType(kValueTypeName, "Type"));
    Put(kKernelStatic, new ObjType(kValueStatic, "Static"));
    Put(kKernelRef, new ObjType(kValueRef, "Ref"));
    Put(kKernelFunction, new ObjType(23, "Function"));
    Put(kKernelGeoScalar, new GeoScalarType);
    Put(kKernelAnyObject, new ObjClass("AnyObject", Kernel(kKernelAny)));
    Put(kKernelObject, new ObjClass("Object", Kernel(kKernelAnyObject)));
    Put(kKernelDictionary, new ObjClass("Dictionary", Kernel(kKernelObject)));
    Put(kKernelExpression, new ObjType(kValueExpression, "Expression"));
  }
  // Overwrites the slot without deleting the type that was there.
  static void Put(int slot, ObjType* type) { g_scriptContext->KernelTypes[slot] = type; }
  static ObjType* Kernel(int slot) { return KernelType(slot); }

  ObjType* keySym;
};

inline TaggedValue Val(int slot, Value v) { return TaggedValue(KernelTag(slot), v); }
inline TaggedValue IntVal(int32_t i) {
  // Zeroed first so that the parts of the value not covered by the assigned member are defined.
  Value v = ZeroValue();
  v.i = i;
  return Val(kKernelInt, v);
}
inline TaggedValue FloatVal(float f) {
  Value v = ZeroValue();
  v.f = f;
  return Val(kKernelFloat, v);
}
inline TaggedValue DoubleVal(double d) {
  Value v = ZeroValue();
  v.d = d;
  return Val(kKernelDouble, v);
}
inline TaggedValue ByteVal(uint8_t b) {
  Value v = ZeroValue();
  v.b = b;
  return Val(kKernelByte, v);
}
inline TaggedValue WordVal(uint16_t w) {
  Value v = ZeroValue();
  v.w = w;
  return Val(kKernelWord, v);
}
// A String value owning a copy of the text (null for null).
TaggedValue TextVal(const char* text);

// Enters a plain "DataShared" type in its kernel slot and answers it.
inline ObjType* DataSharedType() {
  // Each call makes a new type object, so a pointer from an earlier call no longer matches the
  // slot.
  KernelTypes::Put(kKernelDataShared, new ObjType(kValueTypeDefined, "DataShared"));
  return KernelType(kKernelDataShared);
}

}  // namespace testing_support

inline TaggedValue testing_support::TextVal(const char* text) {
  Value v = ZeroValue();
  // Null text stays a null pointer, distinct from an empty string, which still goes through
  // NewString.
  v.s = text ? NewString(text) : nullptr;
  return Val(kKernelString, v);
}
