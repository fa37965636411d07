/*
 * Evaluates conditions and carries values into variables, members, attributes and value nodes. A
 * store mostly runs in two steps: ConvertOwned makes a value of the target's type with blocks of
 * its own, then the target takes that value over or it is released here. The caller's value is
 * thus never given away. Numbers already of the variable's declared type skip both steps and are
 * written in place.
 */
#include "engine/script/eval/eval_nodes.h"

#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/member_name.h"
#include "engine/script/types/obj_type.h"

ObjType* StaticTypeOf(NamedObject* node) {
  if (!node) return nullptr;
  return node->IsExpr() ? static_cast<ObjExpr*>(node)->GetFaceType() : node->GetFaceType();
}

bool IsObjectClass(ObjType* type) {
  ObjType* object = KernelType(kKernelObject);
  return type && object && type->IsSubtypeOf(object);
}

NamedObject* HeldObject(const TaggedValue& value) {
  return IsObjectCode(value.Kind()) ? static_cast<NamedObject*>(value.value.p) : nullptr;
}

void SetObjectValue(TaggedValue& out, NamedObject* object) {
  ObjType* type = object ? object->MyClass() : nullptr;
  // A null object still gets the kernel Object tag, so the result is a typed null and not a value
  // without a type.
  out.tag = type ? static_cast<TypeTag*>(type) : KernelTag(kKernelObject);
  out.value = ZeroValue();
  out.value.p = object;
}

bool OwnedCopy(TaggedValue& value, TaggedValue& copy) {
  // The copy starts with the tag and a zero value before CopyOwned fills it. A value without a tag
  // has nothing to copy and succeeds; a failed copy is left empty.
  copy = TaggedValue(value.tag, ZeroValue());
  if (!value.tag) return true;
  if (CopyOwned(copy, value) >= 0) return true;
  copy = TaggedValue();
  return false;
}

bool ConvertOwned(ObjType* type, TaggedValue& value, NamedObject* context, TaggedValue& converted) {
  converted = TaggedValue();
  if (!type) return false;
  TaggedValue raw;
  const long answer = type->InstanceConvertFrom(raw, value, context);
  if (answer < 0) return false;
  // A conversion that kept the representation shares the caller's blocks.
  const bool shared = IsPointerKind(raw.Kind()) && raw.value.p && raw.value.p == value.value.p;
  // Blocks the conversion made anew are handed over as they are. When raw still points to the
  // caller's block, a real copy is needed: otherwise the caller and the target would both release
  // the same block. Neither raw nor value is cleared here, since that block stays the caller's.
  if (!shared) {
    converted = raw;
    return true;
  }
  return OwnedCopy(raw, converted);
}

bool ConditionHolds(ObjEnvironment* env, NamedObject* condition, unsigned long& result) {
  TaggedValue value;
  result = condition->Evaluate(env, value, 1);
  return ConditionValueHolds(result, value);
}

// A false answer alone does not tell a failed condition from one that does not hold; the caller
// has the result word for that.
bool ConditionValueHolds(unsigned long result, TaggedValue& value) {
  if (result & EvalFailed) {
    value.Clearance();
    return false;
  }
  // A comparison answers a truth value, 16 bits wide, that owns nothing.
  if (value.tag && value.tag->KnownKind() == kValueEnum) return value.value.w != 0;
  // The answer is read before Clearance, which releases what it is read from.
  const bool holds = value.HasNonZeroValue();
  value.Clearance();
  return holds;
}

// Goes down the object side of member expressions: for a.b.c it asks a.b, then a, and the plain
// name answers true. Categories not listed answer false, so a new node kind counts as having
// effects until it is added here.
bool ReadsWithoutEffects(NamedObject* target) {
  if (!target) return false;
  if (!target->IsExpr()) return true;
  switch (static_cast<ObjExpr*>(target)->ExprCategory()) {
    case kCategoryExprName:
    case kCategorySelf:
    case kCategoryOwner:
    case kCategoryRoot:
    case kCategoryDynamicName:
      return true;
    case kCategoryMemberExpr:
      return ReadsWithoutEffects(static_cast<ObjExprMember*>(target)->object);
    default:
      return false;
  }
}

VariableName* PlainNumberVariable(NamedObject* name) {
  const unsigned long category = CategoryOf(name);
  if (category != kCategoryValueMemberName && category != kCategoryVariableName) return nullptr;
  auto* variable = static_cast<VariableName*>(name);
  return HoldsOwnNumber(variable) ? variable : nullptr;
}

namespace {

// A number of exactly the variable's declared type: converting it and
// handing it over would give the same bits, so it is written in place.
bool StoreSameKindNumber(NamedObject* name, TaggedValue& value) {
  VariableName* variable = PlainNumberVariable(name);
  // PlainNumberVariable has checked that the stored tag is the declared type, so equal tags mean
  // the value has that type too. Numbers own no blocks, so the old value needs no release.
  if (!variable || variable->stored.tag != value.tag) return false;
  variable->stored.value = value.value;
  return true;
}

}  // namespace

// Ownership of converted depends on the category: a case that returns early has given it away,
// while one that breaks leaves it to the Clearance at the end. A new category must choose the
// right way out, or the value is leaked or released twice.
bool StoreThroughName(NamedObject* name, NamedObject* holder, TaggedValue& value) {
  if (StoreSameKindNumber(name, value)) return true;
  TaggedValue converted;
  if (!ConvertOwned(StaticTypeOf(name), value, holder, converted)) return false;
  bool stored = false;
  switch (CategoryOf(name)) {
    case kCategoryValueMemberName:
    case kCategoryVariableName:
      // These take the value over.
      stored = name->SetValue(converted);
      if (stored) return true;
      break;
    case kCategoryMemberName:
      // The member's variable keeps a copy of its own.
      stored = static_cast<ObjName*>(name)->SetValue(holder, converted, holder) != 0;
      break;
    case kCategoryFrozenName:
    case kCategoryTupleEleName:
      stored = static_cast<ObjName*>(name)->SetValue(holder, converted, holder) != 0;
      if (stored) return true;
      break;
    default:
      // Literals and value holders empty the source of what they keep.
      stored = name->SetValue(converted);
      break;
  }
  converted.Clearance();
  return stored;
}

bool StoreAtAddress(TaggedValue& reference, NamedObject* holder, TaggedValue& value, bool ask) {
  ObjType* type = reference.Type();
  if (!type || !reference.value.p) return false;
  TaggedValue converted;
  if (!ConvertOwned(type, value, holder, converted)) return false;
  // The holder is asked about the converted value, the one that would be written, and before
  // anything changes. Without a holder the store goes ahead with neither question nor notice.
  if (ask && holder && !holder->AllowAttrChange(reference.value.p, converted)) {
    converted.Clearance();
    return false;
  }
  if (!type->SetInstanceValue(reference.value.p, converted, holder)) {
    converted.Clearance();
    return false;
  }
  // Told only after the write has succeeded, so the holder finds the new value at the address. The
  // attribute has taken converted over by then, hence no Clearance.
  if (holder) holder->WhenAttributeChanged(reference.value.p);
  return true;
}

bool StoreIntoHolder(NamedObject* holder, TaggedValue& value) {
  TaggedValue copy;
  if (!holder || !OwnedCopy(value, copy)) return false;
  if (holder->SetValue(copy)) {
    // Value nodes take the copy over; other holders keep what they need.
    if (CategoryOf(holder) != kCategoryObjectValue && CategoryOf(holder) != kCategoryValueMemberName &&
        CategoryOf(holder) != kCategoryVariableName && copy.tag)
      copy.Clearance();
    return true;
  }
  copy.Clearance();
  return false;
}
