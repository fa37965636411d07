/*
 * Gives the nodes for constants their working parts: making them, producing their value, replacing
 * it and freeing it. A new value comes in through the base SetValue, which asks Accepts, converts
 * to StoredKind and hands the result to the subclass's Store; references replace that path with a
 * class test. The operators run through the same path, working on an evaluated copy and storing
 * the outcome back. ToValue hands out text and tuple pointers without copying them, so the node
 * stays the owner until Store or Clearance frees them.
 */
#include "engine/script/types/object_literal.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_records.h"

namespace {

// Looked up by name on each call. Without a script context, or when the lookup answers the void
// type, the result is null and callers carry on with no type.
ObjType* NullType() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("$NULL") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

// The whole value is zeroed before a caller fills one member: for enumerator 3, `w` becomes 3 and
// the remaining bytes stay zero.
TaggedValue Produced(TypeTag* tag) { return TaggedValue(tag, ZeroValue()); }

}  // namespace

// ---- ObjectLiteral ----------------------------------------------------------------------

ObjectLiteral::ObjectLiteral(unsigned long classID, const char* name, NamedNode* parent)
    : ObjExpr(classID, name, parent) {}

ObjectLiteral::ObjectLiteral(ObjType* type, const char* name, NamedNode* parent)
    : ObjectLiteral(type ? type->ClassID() : 0, type, name, parent) {}

ObjectLiteral::ObjectLiteral(unsigned long classID, ObjType* type, const char* name, NamedNode* parent)
    : ObjExpr(classID, name, parent), literalType(type) {}

ObjectLiteral::ObjectLiteral(ObjType* type, UnlistedNode unlisted)
    : ObjExpr(type ? type->ClassID() : 0, unlisted), literalType(type) {}

// A subclass can report a type here that differs from the one its values carry: an EnumLiteral
// answers the kernel string type, yet its values are tagged with `enumType`.
ObjType* ObjectLiteral::MyClass() { return literalType ? literalType : ObjExpr::MyClass(); }

bool ObjectLiteral::SetValue(TaggedValue& in) {
  if (!Accepts(in)) return false;
  Value converted = ZeroValue();
  // A negative result leaves the old constant untouched. With 1, `converted` is a new value, so
  // the source is still cleared here. With 0, an owning literal keeps the source's own block.
  const int result = ConvertVal(StoredKind(), in.Kind(), converted, in.value);
  if (result < 0) return false;
  Store(converted);
  if (result == 1) {
    in.Clearance();
  } else if (OwnsStoredBlock()) {
    // The block now belongs to the literal: the source must not free it.
    in.tag = nullptr;
    in.value = ZeroValue();
  }
  return true;
}

NamedObject* ObjectLiteral::Perform(const char* op) {
  // The operators consume their left operand: they work on a copy.
  TaggedValue operand;
  // The 1 asks for a copy. Text or a tuple shared with the node would otherwise be consumed by the
  // operator while the node still points at it.
  if (Evaluate(nullptr, operand, 1) != 0) return this;
  operand.PrefixEvaluate(op);
  SetValue(operand);
  operand.Clearance();
  return this;
}

NamedObject* ObjectLiteral::Perform(const char* op, NamedObject* other) {
  ObjType* otherType = other ? other->GetFaceType() : nullptr;
  if (!otherType) return nullptr;
  // A value its type codes (a length in pixels or percent) is known only
  // when the expression runs: nothing is folded with it.
  if (otherType->ClassID() == kValueTypeDefined && otherType != GetFaceType()) return nullptr;
  TaggedValue left;
  if (Evaluate(nullptr, left, 1) != 0) return nullptr;
  TaggedValue right;
  // Stays -1 when the other operand's type would promote the result. The operator is then skipped,
  // the constant is unchanged and the answer is null.
  long read = -1;
  if (GetValueTypeResultKind(left.Kind(), otherType->GetValueType()) < 1)
    read = other->GetValueInType(GetFaceType(), right);
  bool stored = false;
  if (read >= 0) {
    left.BinaryEvaluate(op, right);
    stored = SetValue(left);
  }
  // A value the other object made for the operation is freed; one it
  // shares with the other object is not.
  if (read > 0) right.Clearance();
  // Needed on every path past the evaluation. If the literal took over the block, SetValue has
  // already removed the tag, so the stored block survives this.
  left.Clearance();
  return stored ? this : nullptr;
}

// ---- The constant "null" ---------------------------------------------------------------------

NullLiteral::NullLiteral(const char* name, NamedNode* parent) : ObjectLiteral(NullType(), name, parent) {}
bool NullLiteral::ToValue(TaggedValue& out) {
  out = Produced(NullType());
  return true;
}

// ---- Texts ------------------------------------------------------------------------------------

StringLiteral::StringLiteral(const char* name, NamedNode* parent)
    : ObjectLiteral(KernelType(kKernelString), name, parent) {}
StringLiteral::StringLiteral(const char* name, NamedNode* parent, char* owned) : StringLiteral(name, parent) {
  text = owned;
}
bool StringLiteral::ToValue(TaggedValue& out) {
  out = Produced(KernelTag(kKernelString));
  out.value.s = text;
  return true;
}
void StringLiteral::Store(Value v) {
  // The same pointer can come back, since ToValue shares it; freeing it first would leave `text`
  // dangling.
  if (v.s != text) MemFree(text);
  text = v.s;
}
void StringLiteral::Clearance() {
  MemFree(text);
  text = nullptr;
  ObjectLiteral::Clearance();
}

// ---- References -------------------------------------------------------------------------------

RefLiteral::RefLiteral(const char* name, NamedNode* parent) : ObjectLiteral(KernelType(kKernelRef), name, parent) {}
RefLiteral::RefLiteral(const char* name, NamedNode* parent, NamedObject* held) : RefLiteral(name, parent) {
  object = held;
  objectClass = held ? held->MyClass() : nullptr;
}
RefLiteral::RefLiteral(UnlistedNode unlisted) : ObjectLiteral(KernelType(kKernelRef), unlisted) {}
bool RefLiteral::ToValue(TaggedValue& out) {
  out = Produced(KernelTag(kKernelRef));
  out.value.p = object;
  return true;
}
// No conversion takes place and the source is left as it was. `objectClass` is not narrowed to the
// stored object's class, so a later object of a sibling subclass still fits. While `objectClass`
// is null, every value is refused.
bool RefLiteral::SetValue(TaggedValue& in) {
  ObjType* type = in.Type();
  if (!IsObjectCode(in.Kind()) || !type || !objectClass || !type->IsSubtypeOf(objectClass)) return false;
  object = static_cast<NamedObject*>(in.value.p);
  return true;
}

// ---- Enumerations and sets ------------------------------------------------------------------------

bool GeoScalarLiteral::ToValue(TaggedValue& out) {
  out = Produced(MyClass());
  out.value.f = value;
  return true;
}

EnumLiteral::EnumLiteral(const char* name, NamedNode* parent)
    : ObjectLiteral(KernelType(kKernelString), name, parent) {}
EnumLiteral::EnumLiteral(const char* name, NamedNode* parent, ObjType* type, uint16_t enumerator)
    : EnumLiteral(name, parent) {
  enumType = type;
  code = enumerator;
}
bool EnumLiteral::ToValue(TaggedValue& out) {
  out = Produced(enumType);
  out.value.w = code;
  return true;
}

SetLiteral::SetLiteral(const char* name, NamedNode* parent) : ObjectLiteral(KernelType(kKernelString), name, parent) {}
SetLiteral::SetLiteral(const char* name, NamedNode* parent, ObjType* type, uint32_t flags) : SetLiteral(name, parent) {
  setType = type;
  mask = flags;
}
bool SetLiteral::ToValue(TaggedValue& out) {
  out = Produced(setType);
  out.value.u = mask;
  return true;
}

// ---- Tuples and super values ----------------------------------------------------------------------

// Literals of the structural kinds carry the kind itself as their class.
TupleLiteral::TupleLiteral(const char* name, NamedNode* parent)
    : ObjectLiteral(kValueTuple, KernelType(kKernelTuple), name, parent) {}
TupleLiteral::TupleLiteral(const char* name, NamedNode* parent, ObjType* type, void* block)
    : TupleLiteral(name, parent) {
  tupleType = type;
  tuple = block;
}
bool TupleLiteral::ToValue(TaggedValue& out) {
  out = Produced(tupleType);
  out.value.p = tuple;
  return true;
}
// Values of other kinds pass here and are left for ConvertVal to judge.
bool TupleLiteral::Accepts(const TaggedValue& in) {
  // A block is read through its own type's layout: one of another tuple
  // type would be read and freed wrongly.
  return in.Kind() != kValueTuple || in.Type() == tupleType;
}
void TupleLiteral::Store(Value v) {
  // The old block must go before `tuple` is overwritten, because FreeTuple works on the member.
  if (v.p != tuple) FreeTuple();
  tuple = v.p;
}
// The type decides how the block is freed: a generic tuple clears its record and then frees it,
// another type clears it through ClearValue, and an untyped block is simply freed. Changing
// `tupleType` while a block is held would pick the wrong way.
void TupleLiteral::FreeTuple() {
  if (!tuple) return;
  if (tupleType && tupleType == KernelType(kKernelTuple)) {
    auto* record = static_cast<TupleVal*>(tuple);
    record->Clearance();
    MemFree(record);
  } else {
    Value held = ZeroValue();
    held.p = tuple;
    if (tupleType)
      tupleType->ClearValue(held, 0);
    else
      MemFree(tuple);
  }
  tuple = nullptr;
}
void TupleLiteral::Clearance() {
  FreeTuple();
  ObjectLiteral::Clearance();
}

SuperLiteral::SuperLiteral(const char* name, NamedNode* parent)
    : ObjectLiteral(kValueSuper, KernelType(kKernelSuper), name, parent) {}
SuperLiteral::SuperLiteral(const char* name, NamedNode* parent, ObjType* type, TaggedValue& value)
    : SuperLiteral(name, parent) {
  superType = type;
  held = value;
  // Without its tag the caller's value no longer owns what `held` now frees in Clearance.
  value.tag = nullptr;
}
bool SuperLiteral::ToValue(TaggedValue& out) {
  out = held;
  return true;
}
void SuperLiteral::Clearance() {
  held.Clearance();
  ObjectLiteral::Clearance();
}
