/*
 * Evaluates binary, prefix, member and index expressions, and finds the places they denote when a
 * value is to be stored. Evaluate yields a value; EvaluateName yields a holder with either a name
 * or a typed address, and StoreBack picks the way of storing from those two. A binary node tries
 * reading kernel Ints where they lie, then the table of scalar routines, then the value's own
 * BinaryEvaluate. What a node learns in one evaluation (operand forms, tags, variables, array
 * layouts) is used later only after a tag, stamp or epoch still matches. An index operand may run
 * script code, so an element's address is taken after the index is known.
 */
#include "engine/script/eval/operator_nodes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/script/eval/context_names.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/member_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Cuts a text longer than size - 1; strncpy writes no terminator in that case, so the last byte is
// set in any case. A null `op` leaves the bytes before the last one as they were.
void CopyOperator(char* to, size_t size, const char* op) {
  if (op) std::strncpy(to, op, size - 1);
  to[size - 1] = 0;
}

}  // namespace

namespace {

// Relies on the enum keeping the comparison operators side by side between kEqual and
// kGreaterEqual; an operator inserted in that range would be taken for a comparison here and in
// the Int paths below.
bool IsComparison(BinaryOp code) { return code >= BinaryOp::kEqual && code <= BinaryOp::kGreaterEqual; }

// The operators whose static type is Bool whatever their operands are. GetFaceType asks this,
// while evaluation goes by the operator's code.
bool IsBoolOperator(const char* op) {
  static const char* const kBool[] = {"!", "!=", "&&", "<", "<=", "==", ">", ">=", "?", "||"};
  for (const char* text : kBool)
    if (IsOperator(op, text)) return true;
  return false;
}

// Writes a changed operand back into what it names; `value` stays the
// caller's. Without a holder there is nothing to store (`missing`).
bool StoreBack(ObjEnvironment* env, NamedObject* operand, TaggedValue& value, bool& missing) {
  // Set on each way out, so that a caller can tell "nowhere to store" from "the store was
  // refused": a prefix step accepts the first and fails on the second, a suffix step fails on
  // both.
  missing = false;
  ObjExpr* expr = AsExpr(operand);
  NamedObject* name = nullptr;
  TaggedValue reference;
  NamedObject* holder = expr ? expr->EvaluateName(env, name, reference) : nullptr;
  if (!holder) {
    missing = true;
    return false;
  }
  // A name wins over an address, and an address over the holder itself. An array element comes
  // back without a name but with its type and address in `reference`, so it is stored by the
  // second way.
  if (name) return StoreThroughName(name, holder, value);
  if (reference.tag && reference.value.p) return StoreAtAddress(reference, holder, value, false);
  return StoreIntoHolder(holder, value);
}

// What one reading of an array or stream value gives: its element type,
// element count and first element.
struct Elements {
  ObjType* type = nullptr;
  uint32_t count = 0;
  // Start of the element area as the type counts it: ElementAt still adds the type's HeadOffset
  // before it steps by the element size.
  char* data = nullptr;
};

// The name a report gives the collection: its own, or for a local (whose
// holder has none) the name the frames know it by.
const char* ReportedName(ObjEnvironment* env, NamedObject* collection) {
  if (!collection || collection->IsAnonymous()) return nullptr;
  const char* own = collection->Name();
  if (*own) return own;
  return env ? env->NameOfLocal(collection) : nullptr;
}

// An index outside its collection fails the evaluation; the report of the
// failure tells which.
void NoteIndexOutside(ObjEnvironment* env, int32_t at, uint32_t count, NamedObject* collection) {
  // The index is printed signed, although the bounds checks compare it unsigned: -1 in a
  // collection of three gives "the index -1 lies outside the 3 elements". Without a script context
  // nothing is noted, and the evaluation fails all the same.
  if (!g_scriptContext) return;
  std::string fault = "the index " + std::to_string(at) + " lies outside the " + std::to_string(count) + " elements";
  if (const char* name = ReportedName(env, collection)) fault += std::string(" of \"") + name + "\"";
  g_scriptContext->NoteRunTimeFault(std::move(fault));
}

// True says that the type is an array or a stream, not that there is anything to read: the element
// type and, for an array, the data may still be null. Callers test the block, the element type and
// the count before they form an address. A negative array length counts as 0.
bool ViewElements(ObjType* collectionType, void* block, Elements& view) {
  const ValueType kind = collectionType ? collectionType->KnownKind() : kValueVoid;
  if (kind == kValueArray) {
    view.type = collectionType->ElementType();
    view.count = uint32_t(std::max(collectionType->ArrayLength(), 0));
    view.data = static_cast<char*>(block);
    return true;
  }
  if (kind != kValueStream) return false;
  StreamView stream = ViewStream(collectionType, block);
  view.type = stream.element;
  view.count = stream.count;
  view.data = stream.data;
  return true;
}

// Checks nothing: `view.type` must be set and `index` must lie below the count. With a head offset
// of 0 and elements of 4 bytes, index 3 lies 12 bytes in. The index is widened before the product,
// so a large one does not wrap at 32 bits.
char* ElementAt(const Elements& view, uint32_t index) {
  return view.data + view.type->HeadOffset() + size_t(index) * ElementSize(view.type);
}

// The index operand converted to "Int" (0 when it does not convert).
unsigned long EvaluateIndex(ObjEnvironment* env, NamedObject* index, int32_t& at) {
  at = 0;
  TaggedValue raw;
  const unsigned long result = index->Evaluate(env, raw, 1);
  ObjType* intType = KernelType(kKernelInt);
  // An Int is the index as it is.
  if (raw.tag && raw.tag == static_cast<TypeTag*>(intType)) {
    at = raw.value.i;
    return result;
  }
  TaggedValue converted;
  if (intType && intType->InstanceConvertFrom(converted, raw, nullptr) >= 0) at = converted.value.i;
  // A conversion may hand back the very block that `raw` holds. Clearing both would then free it
  // twice, so `converted` is cleared only when its pointer differs or its kind keeps no pointer.
  if (converted.value.p != raw.value.p || !IsPointerKind(converted.Kind())) converted.Clearance();
  raw.Clearance();
  return result;
}

// The element's value, owned; an object reference typed by the object's class.
void LoadElement(const Elements& view, char* at, TaggedValue& out) {
  TaggedValue element(view.type, ZeroValue());
  view.type->GetInstanceValue(at, element, 1);
  // A read that leaves no tag falls back to the element type, so the result has a type in any
  // case. The tag set below from the object's own class goes before both.
  if (!element.tag) element.tag = view.type;
  NamedObject* object = HeldObject(element);
  if (object && object->MyClass()) element.tag = object->MyClass();
  // The old value goes only after the element has been read completely, so an `at` inside what
  // `out` still holds would be read before it is freed.
  out.Clearance();
  out = element;
}

// The collection a name designates inside its holder: its type and block.
bool CollectionOf(NamedObject* name, NamedObject* holder, TaggedValue& reference, ObjType*& type, void*& block) {
  // A variable or value node has its block in the value's own pointer; a frozen name or tuple
  // element first gives an address inside the holder, which is read below like an attribute. True
  // can come with a null block (a value that was never filled), which callers test themselves.
  switch (CategoryOf(name)) {
    case kCategoryTupleEleName:
    case kCategoryFrozenName: {
      TaggedValue address;
      static_cast<ObjName*>(name)->GetAddress(holder, address);
      reference = address;
      break;
    }
    case kCategoryValueMemberName:
    case kCategoryVariableName:
      type = static_cast<VariableName*>(name)->stored.Type();
      block = static_cast<VariableName*>(name)->stored.value.p;
      return true;
    case kCategoryObjectValue:
      type = static_cast<ObjectValue*>(name)->value.Type();
      block = static_cast<ObjectValue*>(name)->value.value.p;
      return true;
    default:
      // Without a name the caller's `reference` is itself the attribute, as for the inner array of
      // a[1][2], which is found by address only. A name of any other kind denotes no collection.
      if (name) return false;
  }
  // An attribute: arrays lie in the holder, streams are reached through
  // their pointer.
  type = reference.Type();
  if (!type || !reference.value.p) return false;
  block = type->KnownKind() == kValueStream ? LoadPointer(reference.value.p) : reference.value.p;
  return true;
}

// Where the elements of a tuple lie: the bytes of the tuple a designator
// names (a variable's block, or an attribute, element or array element
// inside its holder) and what keeps them (told when an element changes).
struct TupleStorage {
  NamedObject* keeper = nullptr;
  char* block = nullptr;
};

// What a designator names: a name expression's holder and name, or for a
// declaration itself (a member of the running code's owner) what its name
// finds now and the owner.
NamedObject* DesignatedName(ObjEnvironment* env, ObjExpr* expr, NamedObject*& name, TaggedValue& attribute) {
  if (expr->IsNameExpression()) return expr->EvaluateName(env, name, attribute);
  if (!env || !expr->IsName() || expr->IsAnonymous()) return nullptr;
  ObjName* unused = nullptr;
  TaggedValue scratch;
  NamedObject* found = env->SearchName(expr->Name(), unused, scratch);
  // When the search finds nothing, the declaration itself serves as the name to read through.
  name = found ? found : expr;
  // Null when no environment outward has an owner; LocateTuple then fails even if the name was
  // found.
  return env->OwnerObject();
}

// False leaves `storage` untouched and tells the caller that the tuple has no place of its own, so
// that it must be read from an evaluated value or cannot be stored into.
bool LocateTuple(ObjEnvironment* env, NamedObject* designator, TupleStorage& storage) {
  ObjExpr* expr = AsExpr(designator);
  if (!expr) return false;
  NamedObject* name = nullptr;
  TaggedValue attribute;
  NamedObject* holder = DesignatedName(env, expr, name, attribute);
  if (!holder) return false;
  // The tuple's type and the address of its bytes.
  TaggedValue place;
  // The holder keeps the bytes unless the name is a variable or a value node: those own their
  // block, so they replace the holder as keeper.
  NamedObject* keeper = holder;
  switch (CategoryOf(name)) {
    case kCategoryValueMemberName:
    case kCategoryVariableName:
      place = static_cast<VariableName*>(name)->stored;
      keeper = name;
      break;
    case kCategoryMemberName:
      // Without a variable `place` stays empty, and the type test after the switch turns that into
      // a failure.
      if (VariableName* variable = MemberVariable(name, holder)) place = variable->stored;
      break;
    case kCategoryFrozenName:
    case kCategoryTupleEleName:
      static_cast<ObjName*>(name)->GetAddress(holder, place);
      break;
    case kCategoryObjectValue:
      place = static_cast<ObjectValue*>(name)->value;
      keeper = name;
      break;
    default:
      if (name) return false;
      place = attribute;
  }
  ObjType* type = place.tag ? place.Type() : nullptr;
  // Only a tuple with an address passes; a designator that leads to another kind of value is
  // refused here, whichever case filled `place`.
  if (!type || type->KnownKind() != kValueTuple || !place.value.p) return false;
  storage.keeper = keeper;
  storage.block = static_cast<char*>(place.value.p);
  return true;
}

// The variable that holds a member declared in the target's body, reached
// from outside that body; null for any other kind of member.
VariableName* DeclaredVariable(NamedObject* target, NamedObject* member) {
  // Other categories are refused before the lookup, so VariableOf can be asked about any member, a
  // null one included only if CategoryOf gives it another category.
  const unsigned long category = CategoryOf(member);
  if (category != kCategoryDeclaredName && category != kCategoryMemberName) return nullptr;
  return MemberVariable(member, target);
}

}  // namespace

// Takes the first hit of a scope search that starts at `object`. The callers here pass a `climb`
// of 0 for names known only at run time and 1 for members looked up by their own name.
NamedObject* FirstInScope(NamedObject* object, const char* name, unsigned char climb) {
  if (!object || !name) return nullptr;
  SearchResult found;
  object->SearchScope(name, object, found, climb);
  return NamedObjectOf(found.FirstFound());
}

// ---- ObjExprBinary ---------------------------------------------------------------------

ObjExprBinary::ObjExprBinary(const char* name, NamedNode* parentNode, const char* text, NamedObject* leftOperand,
                             NamedObject* rightOperand)
    : ObjExpr(name, parentNode), left(leftOperand), right(rightOperand) {
  // The code is derived from the copied text, so the copy comes first. `shortCircuit_` repeats the
  // code for || and && alone, and EvaluateOperands tests that member without looking at the text
  // again.
  CopyOperator(op, sizeof op, text);
  code = BinaryOpOf(op);
  if (IsOperator(op, "||") || IsOperator(op, "&&")) shortCircuit_ = code;
}

// Anything but a truth operator takes the left operand's static type, in keeping with the scalar
// routines, which leave their result in the left value.
ObjType* ObjExprBinary::GetFaceType() {
  if (IsBoolOperator(op)) return KernelType(kKernelBool);
  return left ? StaticTypeOf(left) : ObjExpr::GetFaceType();
}

// Sorts an operand once by its node category. An index expression counts as an Int element only
// when both its collection and its index can be read without running code; otherwise it is kOther
// and goes through Evaluate.
void DirectOperand::Decide(NamedObject* operand) {
  const unsigned long category = CategoryOf(operand);
  const bool element = category == kCategoryIndexExpr && static_cast<ObjExprIndex*>(operand)->ReadsInPlace();
  form_ = category == kCategoryExprName      ? Form::kLocalName
          : category == kCategoryObjectValue ? Form::kValueNode
          : element                          ? Form::kIntElement
                                             : Form::kOther;
}

// False means that nothing was read and `out` is untouched, so the operand can still be evaluated
// in full.
bool DirectOperand::ReadIntElement(NamedObject* operand, ObjEnvironment* env, TaggedValue& out) {
  auto* index = static_cast<ObjExprIndex*>(operand);
  int32_t element = 0;
  if (!index->ReadIntInPlace(env, element)) return false;
  // An element is read in place only when it has the kernel Int type.
  out = TaggedValue(index->IntTag(), ZeroValue());
  out.value.i = element;
  return true;
}

// The first call decides the form and goes back to Read. Decide never leaves kUnknown, so if Read
// comes here again, the first line evaluates the operand and the round trip ends.
unsigned long DirectOperand::ReadOtherwise(NamedObject* operand, ObjEnvironment* env, TaggedValue& out) {
  if (form_ != Form::kUnknown) return operand->Evaluate(env, out, 1);
  Decide(operand);
  return form_ == Form::kOther ? operand->Evaluate(env, out, 1) : Read(operand, env, out);
}

// A node without a right operand is a suffix step such as i++; one without a left operand has
// nothing to evaluate and fails.
unsigned long ObjExprBinary::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!left) return EvalFailed;
  if (!right) return EvaluateSuffix(env, out);
  return EvaluateOperands(env, out);
}

// An element reader checks the Int type on its own way; any other operand must lie in place with
// the learned tag. `value` is written only when the answer is true.
bool ObjExprBinary::IntInPlace(NamedObject* operand, DirectOperand& read, ObjExprIndex* element,
                               ObjEnvironment* env, int32_t& value) {
  if (element) return element->ReadIntInPlace(env, value);
  const TaggedValue* placed = read.PlacedValue(operand, env);
  if (!placed || placed->tag != comparedIntElements_) return false;
  value = placed->value.i;
  return true;
}

// Both operands must be readable. When the second is not, the first reading is dropped, `result`
// and `holds` stay as they were, and Holds evaluates both operands from the start.
bool ObjExprBinary::IntElementsHold(ObjEnvironment* env, unsigned long& result, bool& holds) {
  int32_t first = 0, second = 0;
  if (!IntInPlace(left, leftRead_, leftElement_, env, first) ||
      !IntInPlace(right, rightRead_, rightElement_, env, second))
    return false;
  result = 0;
  holds = CompareInts(code, first, second);
  return true;
}

// Sets one of two tags, and Holds chooses its path by which one is set. For a[i] < n the left
// reader is kept and comparedIntElements_ is set; for i < n neither side is an element and
// comparedInt_ is set.
void ObjExprBinary::LearnComparedInts(TypeTag* intTag) {
  auto element = [](NamedObject* operand) {
    auto* index = CategoryOf(operand) == kCategoryIndexExpr ? static_cast<ObjExprIndex*>(operand) : nullptr;
    return index && index->ReadsInPlace() ? index : nullptr;
  };
  leftElement_ = element(left);
  rightElement_ = element(right);
  if (leftElement_ || rightElement_)
    comparedIntElements_ = intTag;
  else
    comparedInt_ = intTag;
}

// Answers a condition, trying the cheapest reading first: a local against a constant, two Ints in
// place, Ints with an element among them, and at last the full evaluation. A path that does not
// fit this time falls through to the next, so operands whose types change are still compared
// correctly.
bool ObjExprBinary::Holds(ObjEnvironment* env, unsigned long& result) {
  const TaggedValue* slot = nullptr;
  uint32_t a = 0, b = 0;
  if (localWithConstant_ && IsComparison(code) && LocalAndConstant(env, slot, a, b)) {
    result = 0;
    return CompareInts(code, static_cast<int32_t>(a), static_cast<int32_t>(b));
  }
  if (comparedInt_) {
    // Two Ints where they lie: the kernel Int is copied by value, so its
    // tag alone tells the value can be read there.
    const TaggedValue* first = leftRead_.PlacedValue(left, env);
    // The right operand is looked at only after the left one has proved to be the learned Int; a
    // null here sends both to the full evaluation below.
    const TaggedValue* second = first && first->tag == comparedInt_ ? rightRead_.PlacedValue(right, env) : nullptr;
    if (second && second->tag == comparedInt_) {
      result = 0;
      return CompareInts(code, first->value.i, second->value.i);
    }
  } else if (comparedIntElements_) {
    bool holds = false;
    if (IntElementsHold(env, result, holds)) return holds;
  }
  TaggedValue value;
  // With an operand missing, Evaluate sorts the case out: a suffix step is run, a node without a
  // left operand fails.
  result = left && right ? EvaluateOperands(env, value) : Evaluate(env, value, 1);
  // A comparison on the direct path answers the kernel "Bool", which owns
  // nothing.
  if (result == 0 && value.tag && value.tag == scalarKind_.truth) {
    // Learned only after a comparison took the scalar path with two kernel Ints, which the memo's
    // tag shows, and only while neither tag is set yet.
    if (!comparedInt_ && !comparedIntElements_ && IsComparison(code) && scalarKind_.tag == KernelTag(kKernelInt))
      LearnComparedInts(scalarKind_.tag);
    // SetTruth writes just the 16-bit word, so just that word is read.
    return value.value.w != 0;
  }
  return ConditionValueHolds(result, value);
}

unsigned long ObjExprBinary::EvaluateForEffect(ObjEnvironment* env) {
  TaggedValue value;
  // An Int stepped in place leaves its old value, which owns nothing.
  if (!right && left && StepIntInPlace(env, value)) return 0;
  const unsigned long result = ObjExprBinary::Evaluate(env, value, 1);
  // Cleared after a failure too: when the right operand fails, the left operand's value is still
  // in here.
  value.Clearance();
  return result;
}

// Both tags are checked on each call, since a variable may hold another type by now; false leaves
// `out` untouched. Multiplication is the last choice, so combinedInt_ must be set for plus, minus
// and times only, as LearnCombinedInts does.
bool ObjExprBinary::CombineIntsInPlace(ObjEnvironment* env, TaggedValue& out) {
  const TaggedValue* first = leftRead_.PlacedValue(left, env);
  if (!first || first->tag != combinedInt_) return false;
  const TaggedValue* second = rightRead_.PlacedValue(right, env);
  if (!second || second->tag != combinedInt_) return false;
  // Both numbers are taken before `out` is written, so `out` may be the place one of them lies in.
  // Unsigned arithmetic makes the wrap well defined: 2147483647 + 1 gives -2147483648.
  const uint32_t a = first->value.u;
  const uint32_t b = second->value.u;
  out = *first;
  PutLowWord(out.value, code == Code::kPlus ? a + b : code == Code::kMinus ? a - b : a * b);
  return true;
}

// Recognizes i + 1, i < 10 and the mirrored 10 - i; two names or two constants leave the node as
// it was. The order of the operands is kept in constantOnLeft_, as it matters for minus and for
// the comparisons.
void ObjExprBinary::LearnLocalWithConstant(TypeTag* intTag) {
  const bool combines = code == Code::kPlus || code == Code::kMinus || code == Code::kTimes;
  if (!combines && !IsComparison(code)) return;
  const unsigned long first = CategoryOf(left), second = CategoryOf(right);
  if (first == kCategoryExprName && second == kCategoryObjectValue) {
    intLocal_ = static_cast<ObjExprName*>(left);
    intConstant_ = static_cast<ObjectValue*>(right);
  } else if (first == kCategoryObjectValue && second == kCategoryExprName) {
    intLocal_ = static_cast<ObjExprName*>(right);
    intConstant_ = static_cast<ObjectValue*>(left);
    constantOnLeft_ = true;
  } else {
    return;
  }
  // Set last and only when a pair was found: this tag is what switches on the path for a local
  // with a constant, which needs intLocal_ and intConstant_ filled.
  localWithConstant_ = intTag;
}

// Runs once, after the first scalar operation that worked. A node that met two Doubles then will
// not learn the Int paths later; Ints still get the right result through the scalar routines.
void ObjExprBinary::LearnCombinedInts(ObjEnvironment* env) {
  combineDecided_ = true;
  if (scalarKind_.tag == KernelTag(kKernelInt)) LearnLocalWithConstant(scalarKind_.tag);
  if ((code == Code::kPlus || code == Code::kMinus || code == Code::kTimes) &&
      scalarKind_.tag == KernelTag(kKernelInt) && leftRead_.PlacedValue(left, env) &&
      rightRead_.PlacedValue(right, env))
    combinedInt_ = scalarKind_.tag;
}

unsigned long ObjExprBinary::EvaluateOperands(ObjEnvironment* env, TaggedValue& out) {
  const TaggedValue* slot = nullptr;
  uint32_t a = 0, b = 0;
  // A comparison is left out because its result is a Bool and not a copy of the left operand;
  // Holds has its own use of the same pair.
  if (localWithConstant_ && !IsComparison(code) && LocalAndConstant(env, slot, a, b)) {
    // Int's own operators: a 32-bit wrap, the result of the left operand's
    // kind (both are the kernel Int here).
    out = constantOnLeft_ ? intConstant_->value : *slot;
    PutLowWord(out.value, code == Code::kPlus ? a + b : code == Code::kMinus ? a - b : a * b);
    return 0;
  }
  if (combinedInt_ && CombineIntsInPlace(env, out)) return 0;
  // A failure returns with `out` as the operand left it, so the caller clears it.
  unsigned long result = leftRead_.Read(left, env, out);
  if (result) return result;
  // For || a left word of 1 settles the answer, for && a left word of 0. The left value then
  // stands as the result and the right operand is not evaluated, so none of its effects take
  // place.
  if ((shortCircuit_ == Code::kLogicOr && out.value.w == 1) || (shortCircuit_ == Code::kLogicAnd && out.value.w == 0))
    return 0;
  TaggedValue second;
  result = rightRead_.Read(right, env, second);
  if (result) {
    second.Clearance();
    return result;
  }
  // `second` needs no clearing on this way: the routines accept only kernel numbers, which own
  // nothing. Other operands go to BinaryEvaluate, and there `second` is freed whether or not it
  // succeeds.
  if (EvaluateScalarOperator(code, out, second, scalarKind_)) {
    if (!combineDecided_) LearnCombinedInts(env);
    return 0;
  }
  result = out.BinaryEvaluate(code, second);
  second.Clearance();
  return result;
}

// Gives the variable only when its number can be changed directly; null sends the step through the
// general way of reading, stepping and storing back.
VariableName* ObjExprBinary::PlainNumberOperand(ObjEnvironment* env) {
  ObjExpr* expr = AsExpr(left);
  if (!expr || !plainLeft_.Holds(expr)) return nullptr;
  if (expr->ExprCategory() == kCategoryExprName) {
    VariableName* local = static_cast<ObjExprName*>(expr)->SlotVariable(env);
    // A local found in its slot settles the question even when it is not suitable, so the same
    // name is not searched for again.
    if (local) return HoldsOwnNumber(local) ? local : nullptr;
  }
  NamedObject* name = nullptr;
  TaggedValue reference;
  return expr->EvaluateName(env, name, reference) ? PlainNumberVariable(name) : nullptr;
}

// Handles ++ and -- on a kernel Int variable without a copy and a store. False means that neither
// the variable nor `out` was changed, so both callers can start the ordinary evaluation without
// stepping twice.
bool ObjExprBinary::StepIntInPlace(ObjEnvironment* env, TaggedValue& out) {
  if (code != Code::kIncrement && code != Code::kDecrement) return false;
  VariableName* variable = leftRead_.SlotVariable(left, env);
  // A local Int variable of the kernel Int stepped before is known to
  // hold its own number.
  const bool known = variable && steppedInt_ && variable->stored.tag == steppedInt_ &&
                     variable->declaredType == steppedInt_;
  // The full test is made until one variable passes; its tag is then kept in steppedInt_. Later
  // steps compare the stored and the declared type with it, which fails again when the slot holds
  // a variable of another type.
  if (!known) {
    if (!variable) variable = PlainNumberOperand(env);
    if (!variable || !HoldsOwnNumber(variable) || variable->stored.tag->KnownKind() != kValueInt) return false;
    if (variable->stored.tag != KernelTag(kKernelInt)) return false;
    steppedInt_ = variable->stored.tag;
  }
  // The old value is taken before the step: with 5 in the variable, i++ answers 5 and leaves 6.
  // Adding ~0u subtracts one modulo 2^32, so 0 steps down to -1.
  out = variable->stored;
  // An Int steps by one with a 32-bit wrap, as its own operator does.
  PutLowWord(variable->stored.value, variable->stored.value.u + (code == Code::kIncrement ? 1u : ~0u));
  return true;
}

unsigned long ObjExprBinary::EvaluateSuffix(ObjEnvironment* env, TaggedValue& out) {
  if (StepIntInPlace(env, out)) return 0;
  // The left operand's value becomes the working copy, which is stepped below and then stored.
  if (left->Evaluate(env, out, 1) & EvalFailed) return EvalFailed;
  if (code != Code::kIncrement && code != Code::kDecrement) {
    // The value read is the node's own: it goes before the failure.
    out.Clearance();
    return EvalFailed;
  }
  // The answer of a suffix step is the value from before it, while `out` itself is stepped, so a
  // separate copy is needed. With 5 in the operand, `old` keeps 5, `out` becomes 6 and is stored,
  // and `out` then takes 5 back.
  TaggedValue old;
  if (!OwnedCopy(out, old)) return EvalFailed;
  TaggedValue none;
  if (out.tag && out.tag == KernelTag(kKernelInt)) {
    // An Int steps by one with a 32-bit wrap, as its own operator does.
    PutLowWord(out.value, out.value.u + (code == Code::kIncrement ? 1u : ~0u));
  } else if (out.BinaryEvaluate(code, none)) {
    old.Clearance();
    return EvalFailed;
  }
  bool missing = false;
  const bool stored = StoreBack(env, left, out, missing);
  out.Clearance();
  out = old;
  // A refused store and a missing place both fail here, though `out` already holds the old value.
  return stored ? 0 : EvalFailed;
}

namespace {

// How the operators read and write one kernel number kind: integers combine
// as unsigned 32-bit words cut back to their width and compare at their
// width (Int signed); the floating kinds work as they are.
struct ByteLane {
  // A sum is formed in 32 bits and cut when it is put back: 200 + 100 is 300, stored as 44.
  // Comparisons use the byte itself, without a sign.
  static uint32_t Get(const Value& v) { return v.b; }
  static void Put(Value& v, uint32_t x) { v.b = uint8_t(x); }
  static uint8_t Ordered(const Value& v) { return v.b; }
};
// Taking the operands as uint32_t keeps a product unsigned: 65535 * 65535 as plain uint16_t would
// be promoted to int and overflow. Here it is 4294836225, which is cut to 1.
struct WordLane {
  static uint32_t Get(const Value& v) { return v.w; }
  static void Put(Value& v, uint32_t x) { v.w = uint16_t(x); }
  static uint16_t Ordered(const Value& v) { return v.w; }
};
// Arithmetic goes through the unsigned view, so it wraps; comparison goes through the signed one,
// so -1 < 1 holds although the bits of -1 are 4294967295.
struct IntLane {
  static uint32_t Get(const Value& v) { return v.u; }
  static void Put(Value& v, uint32_t x) { PutLowWord(v, x); }
  static int32_t Ordered(const Value& v) { return v.i; }
};
// The result is put back as its bit pattern through PutLowWord, the same way an Int is, and not by
// a numeric conversion.
struct FloatLane {
  static float Get(const Value& v) { return v.f; }
  static void Put(Value& v, float x) { PutLowWord(v, std::bit_cast<uint32_t>(x)); }
  static float Ordered(const Value& v) { return v.f; }
};
// A double takes up the whole value, so it is assigned as it is and no part of the old value
// remains.
struct DoubleLane {
  static double Get(const Value& v) { return v.d; }
  static void Put(Value& v, double x) { v.d = x; }
  static double Ordered(const Value& v) { return v.d; }
};

// Overwrites the left operand, so the comparison must be finished before; ApplyScalar computes it
// as the argument of this call. Only the low word is written: other bytes of the operand may
// remain, and a reader must look at `w` alone.
void SetTruth(TaggedValue& left, TypeTag* truthTag, bool truth) {
  left.tag = truthTag;
  left.value.w = truth ? 1 : 0;
}

// `a` is a view of the very value that Put changes; that works because both operands are read
// before Put is entered. The closing else stands for kNotEqual, so an operator added to the table
// needs its own branch before it.
template <typename Lane, BinaryOp kOp>
void ApplyScalar(TaggedValue& left, const TaggedValue& right, [[maybe_unused]] TypeTag* truth) {
  const Value& a = left.value;
  const Value& b = right.value;
  if constexpr (kOp == BinaryOp::kPlus)
    Lane::Put(left.value, Lane::Get(a) + Lane::Get(b));
  else if constexpr (kOp == BinaryOp::kMinus)
    Lane::Put(left.value, Lane::Get(a) - Lane::Get(b));
  else if constexpr (kOp == BinaryOp::kTimes)
    Lane::Put(left.value, Lane::Get(a) * Lane::Get(b));
  else if constexpr (kOp == BinaryOp::kLess)
    SetTruth(left, truth, Lane::Ordered(a) < Lane::Ordered(b));
  else if constexpr (kOp == BinaryOp::kLessEqual)
    SetTruth(left, truth, Lane::Ordered(a) <= Lane::Ordered(b));
  else if constexpr (kOp == BinaryOp::kGreater)
    SetTruth(left, truth, Lane::Ordered(a) > Lane::Ordered(b));
  else if constexpr (kOp == BinaryOp::kGreaterEqual)
    SetTruth(left, truth, Lane::Ordered(a) >= Lane::Ordered(b));
  else if constexpr (kOp == BinaryOp::kEqual)
    SetTruth(left, truth, Lane::Ordered(a) == Lane::Ordered(b));
  else
    SetTruth(left, truth, Lane::Ordered(a) != Lane::Ordered(b));
}

// The row of one kind: a routine for each operator with a direct path.
template <typename Lane>
constexpr std::array<ScalarRoutine, size_t(BinaryOp::kCount)> ScalarRow() {
  // Starts with null routines. An operator that is not filled in below keeps null, which
  // EvaluateScalarOperatorAnew reports as having no direct path.
  std::array<ScalarRoutine, size_t(BinaryOp::kCount)> row{};
  row[size_t(BinaryOp::kPlus)] = ApplyScalar<Lane, BinaryOp::kPlus>;
  row[size_t(BinaryOp::kMinus)] = ApplyScalar<Lane, BinaryOp::kMinus>;
  row[size_t(BinaryOp::kTimes)] = ApplyScalar<Lane, BinaryOp::kTimes>;
  row[size_t(BinaryOp::kLess)] = ApplyScalar<Lane, BinaryOp::kLess>;
  row[size_t(BinaryOp::kLessEqual)] = ApplyScalar<Lane, BinaryOp::kLessEqual>;
  row[size_t(BinaryOp::kGreater)] = ApplyScalar<Lane, BinaryOp::kGreater>;
  row[size_t(BinaryOp::kGreaterEqual)] = ApplyScalar<Lane, BinaryOp::kGreaterEqual>;
  row[size_t(BinaryOp::kEqual)] = ApplyScalar<Lane, BinaryOp::kEqual>;
  row[size_t(BinaryOp::kNotEqual)] = ApplyScalar<Lane, BinaryOp::kNotEqual>;
  return row;
}

// The kinds with a direct path, in the row order of kScalarRoutines.
enum class ScalarKind : uint8_t { kByte, kWord, kInt, kFloat, kDouble, kNone };

// Indexed by ScalarKind and then by operator code. A new kind belongs before kNone, with its row
// at the same position here; a wrong order would read values through another kind's lane.
constexpr std::array<std::array<ScalarRoutine, size_t(BinaryOp::kCount)>, size_t(ScalarKind::kNone)> kScalarRoutines = {
    ScalarRow<ByteLane>(), ScalarRow<WordLane>(), ScalarRow<IntLane>(), ScalarRow<FloatLane>(),
    ScalarRow<DoubleLane>()};

// The row of a tag: only the kernel number types themselves, whose values
// are never coded.
ScalarKind ScalarKindOf(TypeTag* tag) {
  // The kind alone is not enough: a type that shares the kind Int but is not the kernel Int itself
  // gets kNone, and its operators run through BinaryEvaluate.
  switch (tag->KnownKind()) {
    case kValueByte:
      return tag == KernelTag(kKernelByte) ? ScalarKind::kByte : ScalarKind::kNone;
    case kValueWord:
      return tag == KernelTag(kKernelWord) ? ScalarKind::kWord : ScalarKind::kNone;
    case kValueInt:
      return tag == KernelTag(kKernelInt) ? ScalarKind::kInt : ScalarKind::kNone;
    case kValueFloat:
      return tag == KernelTag(kKernelFloat) ? ScalarKind::kFloat : ScalarKind::kNone;
    case kValueDouble:
      return tag == KernelTag(kKernelDouble) ? ScalarKind::kDouble : ScalarKind::kNone;
    default:
      return ScalarKind::kNone;
  }
}

}  // namespace

bool EvaluateScalarOperator(BinaryOp code, TaggedValue& left, const TaggedValue& right) {
  // The memo is thrown away, for callers that have no node to keep it in.
  ScalarKindMemo memo;
  return EvaluateScalarOperatorAnew(code, left, right, memo);
}

// Both operands must have the same tag: an Int and a Double are not converted here but refused,
// with `left` unchanged. A null tag on the left or a code outside the table is refused too.
bool EvaluateScalarOperatorAnew(BinaryOp code, TaggedValue& left, const TaggedValue& right, ScalarKindMemo& memo) {
  if (!left.tag || left.tag != right.tag || code >= BinaryOp::kCount) return false;
  const ScalarKind kind = ScalarKindOf(left.tag);
  if (kind == ScalarKind::kNone) return false;
  // Filled before the routine runs, because a comparison replaces left.tag with the Bool tag. The
  // memo would otherwise remember Bool as the operands' type, and the Int paths would never be
  // learned from it.
  memo = {left.tag, kScalarRoutines[size_t(kind)][size_t(code)], KernelTag(kKernelBool)};
  if (!memo.routine) return false;
  memo.routine(left, right, memo.truth);
  return true;
}

// ---- ObjExprPrefix ---------------------------------------------------------------------

ObjExprPrefix::ObjExprPrefix(const char* name, NamedNode* parentNode, const char* text, NamedObject* operandNode)
    : ObjExpr(name, parentNode), operand(operandNode) {
  CopyOperator(op, sizeof op, text);
  // Derived from the node's own copy of the text, as in the binary node.
  code_ = PrefixOpOf(op);
}

ObjType* ObjExprPrefix::GetFaceType() {
  if (IsOperator(op, "!")) return KernelType(kKernelBool);
  return operand ? StaticTypeOf(operand) : ObjExpr::GetFaceType();
}

// The operand's value is changed in `out` and, for ++ and --, also stored back. The answer is thus
// the new value: with 5 in the operand, ++x answers 6 and leaves 6.
unsigned long ObjExprPrefix::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!operand || (operand->Evaluate(env, out, 1) & EvalFailed)) return EvalFailed;
  if (out.PrefixEvaluate(code_) == 1) return EvalFailed;
  if (code_ != PrefixOp::kIncrement && code_ != PrefixOp::kDecrement) return 0;
  if (!AsExpr(operand)) return 0;
  bool missing = false;
  // A step on something without a place (a call's answer, say) still succeeds and just answers the
  // new value; only a store that was refused fails.
  if (StoreBack(env, operand, out, missing) || missing) return 0;
  return EvalFailed;
}

// ---- ObjExprMember ---------------------------------------------------------------------

ObjExprMember::ObjExprMember(const char* name, NamedNode* parentNode, NamedObject* objectDesignator,
                             NamedObject* memberNode)
    : ObjExpr(name, parentNode), object(objectDesignator), member(memberNode) {}

NamedObject* ObjExprMember::Encloser() { return member ? member->Encloser() : ObjExpr::Encloser(); }

NamedObject* ObjExprMember::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  const unsigned long category = CategoryOf(member);
  // These members already lead to a scope of their own, so the search goes on inside them. The
  // node answers itself even when nothing was found; whether there was a hit stands in `r`.
  if (category == kCategorySelf || category == kCategoryOwner || category == kCategoryDynamicName) {
    member->SearchScope(name, member, r, climb);
    return this;
  }
  if (category == kCategoryExprName) {
    NamedObject* resolved = static_cast<ObjExprName*>(member)->resolvedMember;
    if (resolved) {
      resolved->SearchScope(name, resolved, r, climb);
      return this;
    }
  }
  return ObjExpr::SearchScope(name, scope, r, climb);
}

ObjType* ObjExprMember::GetFaceType() { return member ? StaticTypeOf(member) : ObjExpr::GetFaceType(); }

unsigned long ObjExprMember::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (CategoryOf(member) == kCategoryTupleEleName) return EvaluateElement(env, out);
  TaggedValue reference;
  NamedObject* target = Target(env, reference);
  if (!member) return EvalFailed;
  // A designator may give no target but a value that holds an object, as an expression does that
  // answers one; the member is then read from that object.
  if (!target) target = HeldObject(reference);
  if (!target) return EvalFailed;
  // An expression node is read by its category; any other member is looked up in the target by its
  // name.
  if (member->IsExpr()) return EvaluateExpressionMember(target, out);
  EvaluateNamedMember(target, out);
  return 0;
}

// A tuple element is read in the tuple's own storage; a tuple that no
// name keeps (a call's answer) is read from its value.
unsigned long ObjExprMember::EvaluateElement(ObjEnvironment* env, TaggedValue& out) {
  // First looks for the tuple's own bytes and reads one element there, without copying the tuple.
  // Otherwise the whole tuple is evaluated, and it must live until the element has been read from
  // its block.
  auto* element = static_cast<ObjName*>(member);
  TupleStorage storage;
  if (LocateTuple(env, object, storage)) {
    out.Clearance();
    element->GetValue(storage.block, out);
    return 0;
  }
  if (!object) return EvalFailed;
  TaggedValue whole;
  const unsigned long result = object->Evaluate(env, whole, 1);
  ObjType* type = whole.tag ? whole.Type() : nullptr;
  // All four conditions are needed before the block may be read as a tuple; `whole` is freed below
  // in either case.
  const bool tuple = !(result & EvalFailed) && type && type->KnownKind() == kValueTuple && whole.value.p;
  if (tuple) {
    out.Clearance();
    element->GetValue(whole.value.p, out);
  }
  whole.Clearance();
  return tuple ? 0 : EvalFailed;
}

NamedObject* ObjExprMember::Target(ObjEnvironment* env, TaggedValue& held) {
  // The category test is repeated only when `object` has been replaced since the last call.
  if (object != decidedObject_) {
    decidedObject_ = object;
    namedObject_ = CategoryOf(object) == kCategoryDynamicName ? static_cast<ObjExprDynamicName*>(object) : nullptr;
  }
  if (namedObject_) {
    held = TaggedValue();
    NamedObject* found = namedObject_->Designated(env);
    // An object found by name is answered with `held` left empty, which later sends EvaluateName
    // to NameWithoutReference. A value node, or an expression that is no dynamic name, is resolved
    // by ResolveDesignator, which may fill `held`.
    if (!found || CategoryOf(found) != kCategoryObjectValue) return found;
  }
  return ResolveDesignator(env, object, &held);
}

// Keeps one answer, valid for the stamp of its target; asking about another object searches again
// and replaces it. A missing variable is not kept, so such a member is looked up each time.
VariableName* ObjExprMember::VariableOf(NamedObject* target) {
  const SearchStamp stamp = SearchStamp::Of(target);
  if (VariableName* const* kept = variable_.At(stamp)) return *kept;
  VariableName* variable = DeclaredVariable(target, member);
  variable_.Forget();
  if (variable) variable_.Keep(stamp, variable);
  return variable;
}

unsigned long ObjExprMember::EvaluateExpressionMember(NamedObject* target, TaggedValue& out) {
  // The variable comes first: a member declared in the object's body has its value there, and the
  // switch below covers members without one.
  if (VariableName* variable = VariableOf(target)) {
    out.Clearance();
    variable->GetValue(out);
    return 0;
  }
  switch (CategoryOf(member)) {
    case kCategoryFrozenName:
    case kCategoryMemberName:
    case kCategoryVariableName:
      out.Clearance();
      static_cast<ObjName*>(member)->GetValue(target, out);
      return 0;
    case kCategorySelf:
      SetObjectValue(out, target);
      return 0;
    case kCategoryExprName: {
      auto* name = static_cast<ObjExprName*>(member);
      out.Clearance();
      // Only a name that is already resolved to a declaration can be read in the target; any other
      // yields a zero that carries just the static type.
      if (name->resolvedMember && name->declaration && name->declaration->IsName())
        static_cast<ObjName*>(name->declaration)->GetValue(target, out);
      else
        out = TaggedValue(StaticTypeOf(name->declaration), ZeroValue());
      return 0;
    }
    case kCategoryOwner: {
      NamedObject* encloser = ScriptOwnerOf(target);
      SetObjectValue(out, encloser);
      // An object without an owner gives a null of the kernel Object type, so the result has a
      // type even here.
      if (!encloser) out.tag = KernelTag(kKernelObject);
      return 0;
    }
    case kCategoryDynamicName: {
      // The answer is the node found by the run-time name itself, typed by its static type;
      // nothing is copied.
      NamedObject* hit = FirstInScope(target, static_cast<ObjExprDynamicName*>(member)->referencedName, 0);
      if (!hit) return EvalFailed;
      out = TaggedValue(StaticTypeOf(hit), ZeroValue());
      out.value.p = hit;
      return 0;
    }
    default:
      return EvalFailed;
  }
}

void ObjExprMember::EvaluateNamedMember(NamedObject* target, TaggedValue& out) {
  NamedObject* hit = FirstInScope(target, member->Name(), 1);
  // A name that is not found leaves `out` as it was, and the caller still reports success.
  if (!hit) return;
  // When the hit is itself an expression, the member node is shown in its place.
  NamedObject* shown = hit->IsExpr() ? member : hit;
  out.Clearance();
  out = TaggedValue(StaticTypeOf(shown), ZeroValue());
  out.value.p = shown;
}

NamedObject* ObjExprMember::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  if (CategoryOf(member) == kCategoryTupleEleName) {
    // The element's address inside the tuple's own storage.
    TupleStorage storage;
    // The element is answered by address with `name` left null, and the tuple's keeper is the
    // holder, so that a store tells the node that owns the bytes.
    if (!LocateTuple(env, object, storage)) return nullptr;
    static_cast<ObjName*>(member)->GetAddress(storage.block, reference);
    return storage.keeper;
  }
  TaggedValue held;
  NamedObject* target = Target(env, held);
  NamedObject* answer = nullptr;
  // Without a target, the object held by the value becomes the holder and the member its name.
  // With one, a value read on the way decides whether the member may be answered by address or by
  // name only.
  if (!target) {
    answer = HeldObject(held);
    if (answer) name = member;
  } else if (held.tag && member && member->IsExpr()) {
    answer = NameWithReference(target, name, reference);
  } else if (member) {
    answer = NameWithoutReference(target, name);
  }
  return answer;
}

NamedObject* ObjExprMember::NameWithReference(NamedObject* target, NamedObject*& name, TaggedValue& reference) {
  if (VariableName* variable = VariableOf(target)) {
    name = variable;
    return target;
  }
  switch (CategoryOf(member)) {
    case kCategoryFrozenName:
      // A member of an object class is answered by name, any other by its typed address. StoreBack
      // then stores the first through the name and the second at the address.
      if (IsObjectClass(StaticTypeOf(member))) {
        name = member;
        return target;
      }
      static_cast<ObjName*>(member)->GetAddress(target, reference);
      return target;
    case kCategoryExprName:
      name = static_cast<ObjExprName*>(member)->declaration;
      return target;
    case kCategoryDynamicName:
      return FirstInScope(target, static_cast<ObjExprDynamicName*>(member)->referencedName, 0);
    default:
      return target;
  }
}

// Unlike the variant with a reference, this one gives no addresses: a frozen member ends in the
// default case and is answered by name.
NamedObject* ObjExprMember::NameWithoutReference(NamedObject* target, NamedObject*& name) {
  if (VariableName* variable = VariableOf(target)) {
    name = variable;
    return target;
  }
  // Such a member stands for an object of its own, so the object found is the answer itself,
  // without a name.
  if (!member->IsExpr() && member->IsSingleton()) {
    NamedObject* hit = FirstInScope(target, member->Name(), 1);
    return hit ? hit : member;
  }
  switch (CategoryOf(member)) {
    case kCategoryMemberName: {
      SearchResult found;
      target->SearchDown(member->Name(), found);
      NamedObject* hit = NamedObjectOf(found.FirstFound());
      // The node found below the target is preferred; the compiled member serves when the target
      // has none of that name.
      name = hit ? hit : member;
      return target;
    }
    case kCategorySelf:
      return target;
    case kCategoryExprName:
      name = static_cast<ObjExprName*>(member)->declaration;
      return target;
    case kCategoryOwner:
      return ScriptOwnerOf(target);
    case kCategoryDynamicName:
      return FirstInScope(target, static_cast<ObjExprDynamicName*>(member)->referencedName, 0);
    default:
      name = member;
      return target;
  }
}

// ---- ObjExprIndex ----------------------------------------------------------------------

ObjExprIndex::ObjExprIndex(const char* name, NamedNode* parentNode, NamedObject* collectionOperand,
                           NamedObject* indexOperand)
    : ObjExpr(name, parentNode), collection(collectionOperand), index(indexOperand) {}

// An array or stream has its element's type; anything else keeps the collection's own type, which
// also serves when an element type is missing.
ObjType* ObjExprIndex::GetFaceType() {
  ObjType* type = StaticTypeOf(collection);
  if (type && (type->IsArrayType() || type->IsStreamType()) && type->ElementType()) return type->ElementType();
  return type ? type : ObjExpr::GetFaceType();
}

// A type named as the collection ("ColorStream[2]") holds no elements:
// the value it evaluates to is the type object itself, whose bytes no
// element may be read from.
bool ObjExprIndex::IndexesAType() const { return collection && collection->IsType(); }

unsigned long ObjExprIndex::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!collection || !index || IndexesAType()) return EvalFailed;
  unsigned long result = 0;
  // True means that the matter is settled, failures included, and `result` counts; false means
  // that the collection is no plain name with a usable place and must be evaluated.
  if (EvaluateInPlace(env, out, result)) return result;
  return EvaluateCopy(env, out);
}

// What one evaluation reads lives on its own stack: the index may call
// code that evaluates this very node again, or changes the collection.
bool ObjExprIndex::EvaluateInPlace(ObjEnvironment* env, TaggedValue& out, unsigned long& result) {
  ObjExpr* expr = AsExpr(collection);
  if (!expr || expr->ExprCategory() != kCategoryExprName) return false;
  NamedObject* name = nullptr;
  TaggedValue attribute;
  ObjType* type = nullptr;
  void* block = nullptr;
  NamedObject* holder = expr->EvaluateName(env, name, attribute);
  if (!holder || !name || !CollectionOf(name, holder, attribute, type, block)) return false;
  Elements view;
  if (!ViewElements(type, block, view)) {
    result = EvalFailed;
    return true;
  }
  result = 0;
  // A collection that was never filled gives success with `out` untouched, not an index failure.
  if (!block) return true;
  int32_t at = 0;
  // An index that runs no code leaves the collection where it was found.
  const bool direct = IndexInPlace(env, at);
  if (!direct) {
    EvaluateIndex(env, index, at);
    // The collection is read again after the index: its storage may have moved.
    holder = expr->EvaluateName(env, name, attribute);
  }
  // After an index that ran code each earlier finding is checked again, and ViewElements refreshes
  // the view as the last step. The unsigned comparison covers both ends: -1 becomes 4294967295 and
  // is outside any smaller count.
  if ((!direct && (!holder || !name || !CollectionOf(name, holder, attribute, type, block) || !block ||
                   !ViewElements(type, block, view))) ||
      !view.type || uint32_t(at) >= view.count) {
    if (view.type && uint32_t(at) >= view.count) NoteIndexOutside(env, at, view.count, name);
    // SetValue and ElementObject must not reach the element of an earlier evaluation after this
    // one failed.
    lastElementType = nullptr;
    result = EvalFailed;
    return true;
  }
  char* element = IntElementAt(view.type, view.data, uint32_t(at));
  LoadIntOrElement(view.type, element, out);
  // Remembered for SetValue and ElementObject, which work on the element read last.
  lastElementType = view.type;
  lastElement = element;
  return true;
}

namespace {

// A store through an element asks its holder and then tells it (see
// StoreAtAddress): a plain object, a variable or a value node allows every
// change and tells only its referrers, so one without referrers needs
// neither. Any other holder (a drawable, which watches its attributes) is
// asked and told.
bool TellsNoOneOfChanges(NamedObject* holder) {
  if (!holder->referrers.Empty()) return false;
  const unsigned long category = CategoryOf(holder);
  // typeid compares the exact class, so an object of a derived class does not pass and is asked
  // and told.
  return category == kCategoryVariableName || category == kCategoryValueMemberName ||
         category == kCategoryObjectValue || typeid(*holder) == typeid(NamedObject);
}

}  // namespace

// Asked once: the operands stay what the compiler made them.
bool ObjExprIndex::ReadsInPlace() {
  // Negative means not yet decided, after that 0 or 1. Only names and constants qualify as an
  // index, since reading them runs no script code.
  if (readsInPlace_ < 0) {
    const unsigned long collected = CategoryOf(collection);
    const unsigned long indexed = CategoryOf(index);
    readsInPlace_ = (collected == kCategoryExprName || collected == kCategoryMemberName) &&
                    (indexed == kCategoryExprName || indexed == kCategoryObjectValue);
  }
  return readsInPlace_ == 1;
}

// `holder` is set only together with a non-null answer. Without an owner there is no stamp to
// check the kept variable against, so it is not used.
inline VariableName* ObjExprIndex::KeptCollection(ObjEnvironment* env, NamedObject*& holder) {
  if (keptCollection_.Empty()) return nullptr;
  NamedObject* owner = env ? env->OwnerObject() : nullptr;
  const HeldCollection* kept = owner ? keptCollection_.At(SearchStamp::Of(owner)) : nullptr;
  if (!kept) return nullptr;
  holder = kept->holder;
  return kept->variable;
}

// A member name finds its variable from the running code's owner outward:
// what it found holds while that owner, its class, the classes and the
// name tables stay (as the member name's own kept answer does).
void ObjExprIndex::KeepCollection(ObjEnvironment* env, NamedObject* holder, NamedObject* name) {
  // Forgotten first, so that a collection which cannot be kept this time leaves no older answer
  // behind.
  keptCollection_.Forget();
  if (CategoryOf(collection) != kCategoryMemberName || CategoryOf(name) != kCategoryVariableName) return;
  if (NamedObject* owner = env ? env->OwnerObject() : nullptr)
    keptCollection_.Keep(SearchStamp::Of(owner), {holder, static_cast<VariableName*>(name)});
}

bool ObjExprIndex::ViewIntElements(ObjEnvironment* env, NamedObject*& holder, IntElements& view) {
  ObjType* type = nullptr;
  void* block = nullptr;
  if (VariableName* kept = KeptCollection(env, holder)) {
    type = kept->stored.Type();
    block = kept->stored.value.p;
  } else {
    NamedObject* name = nullptr;
    TaggedValue attribute;
    holder = static_cast<ObjExpr*>(collection)->EvaluateName(env, name, attribute);
    if (!holder || !name || !CollectionOf(name, holder, attribute, type, block)) return false;
    KeepCollection(env, holder, name);
  }
  // An unfilled collection has no element to read in place; the ordinary evaluation decides what
  // it answers.
  if (!block) return false;
  Elements elements;
  const uint64_t epoch = ClassEpoch();
  // Reuses the layout for the same array type while the class epoch stands. A stream stores null
  // as the viewed type, so it is never taken from here and its count is read anew each time.
  if (type && type == viewedArray_ && epoch == viewedEpoch_) {
    elements = {viewedElement_, viewedCount_, static_cast<char*>(block)};
  } else {
    if (!ViewElements(type, block, elements)) return false;
    // An array's type fixes its element type and count; a stream's count
    // lies in its block.
    viewedArray_ = type->KnownKind() == kValueArray ? type : nullptr;
    viewedEpoch_ = epoch;
    viewedElement_ = elements.type;
    viewedCount_ = elements.count;
  }
  if (elements.type != IntTag()) return false;
  // A size of 0 means not measured yet. The numbers are those of the kernel Int alone, which is
  // why the type test comes first; IntElementAt shares them.
  if (!intElementSize_) {
    intElementHead_ = size_t(elements.type->HeadOffset());
    intElementSize_ = ElementSize(elements.type);
  }
  view = {elements.data, elements.count, intElementHead_, intElementSize_, indexRead_.PlacedValue(index, env)};
  return view.index != nullptr;
}

// An index out of range, a negative one included, gives null without a report; the ordinary
// evaluation that follows meets it again and reports it.
char* ObjExprIndex::IntElementInPlace(ObjEnvironment* env, NamedObject*& holder) {
  IntElements view;
  if (!ViewIntElements(env, holder, view) || view.index->tag != IntTag()) return nullptr;
  const auto at = uint32_t(view.index->value.i);
  return at < view.count ? view.data + view.head + size_t(at) * view.size : nullptr;
}

bool ObjExprIndex::ReadIntInPlace(ObjEnvironment* env, int32_t& value) {
  NamedObject* holder = nullptr;
  char* element = IntElementInPlace(env, holder);
  if (!element) return false;
  // Copied bytewise, so the element's address needs no particular alignment. The element is then
  // recorded as the last one, as an ordinary evaluation does.
  std::memcpy(&value, element, sizeof value);
  lastElementType = IntTag();
  lastElement = element;
  return true;
}

// False means that nothing was written: either there is no Int element in place, or the holder has
// to be asked and told, which a direct write would pass over.
bool ObjExprIndex::StoreIntInPlace(ObjEnvironment* env, int32_t value) {
  NamedObject* holder = nullptr;
  char* element = IntElementInPlace(env, holder);
  if (!element || !TellsNoOneOfChanges(holder)) return false;
  std::memcpy(element, &value, sizeof value);
  return true;
}

TypeTag* ObjExprIndex::IntTag() {
  if (!intTag_) intTag_ = KernelTag(kKernelInt);
  return intTag_;
}

// `at` is written only when the index is a kernel Int lying in place. True also promises that no
// script code ran, so addresses found before it still hold.
bool ObjExprIndex::IndexInPlace(ObjEnvironment* env, int32_t& at) {
  const TaggedValue* placed = indexRead_.PlacedValue(index, env);
  if (!placed || !placed->tag || placed->tag != IntTag()) return false;
  at = placed->value.i;
  return true;
}

// Takes elements of any type and keeps the head offset and size for Int alone. The caller has
// checked the bounds: the count handed to ElementAt is 0 and is not looked at.
char* ObjExprIndex::IntElementAt(ObjType* type, char* data, uint32_t at) {
  if (type != IntTag()) return ElementAt(Elements{type, 0, data}, at);
  if (!intElementSize_) {
    intElementHead_ = size_t(type->HeadOffset());
    intElementSize_ = ElementSize(type);
  }
  return data + intElementHead_ + size_t(at) * intElementSize_;
}

// Leaves `out` with a value of its own, so the collection may be freed or changed afterwards;
// EvaluateCopy frees it right after this call.
void ObjExprIndex::LoadIntOrElement(ObjType* type, char* at, TaggedValue& out) {
  if (type != IntTag()) {
    LoadElement(Elements{type, 0, nullptr}, at, out);
    return;
  }
  // An Int element is its four bytes.
  out.Clearance();
  out = TaggedValue(type, ZeroValue());
  std::memcpy(&out.value.i, at, sizeof(int32_t));
}

unsigned long ObjExprIndex::EvaluateCopy(ObjEnvironment* env, TaggedValue& out) {
  TaggedValue whole;
  // A name is evaluated without a deep copy, so `whole` points into the name's own storage and
  // must not be cleared; any other collection gives a value that belongs to this call and is freed
  // below.
  const bool shared = collection->IsExpr() && collection->IsName();
  collection->Evaluate(env, whole, shared ? 0 : 1);
  Elements view;
  if (!ViewElements(whole.Type(), whole.value.p, view)) {
    if (!shared) whole.Clearance();
    return EvalFailed;
  }
  if (!whole.value.p) return 0;
  if (shared) {
    // The name's own storage: read it again after an index that may have
    // run code.
    int32_t at = 0;
    lastElementType = nullptr;
    if (!IndexInPlace(env, at)) {
      EvaluateIndex(env, index, at);
      TaggedValue again;
      collection->Evaluate(env, again, 0);
      // `view` must come from the second reading, since code run by the index may have replaced
      // the storage that the first one saw.
      if (!ViewElements(again.Type(), again.value.p, view) || !again.value.p) return EvalFailed;
    }
    if (!view.type) return EvalFailed;
    if (uint32_t(at) >= view.count) {
      NoteIndexOutside(env, at, view.count, collection);
      return EvalFailed;
    }
    LoadIntOrElement(view.type, IntElementAt(view.type, view.data, uint32_t(at)), out);
    return 0;
  }
  int32_t at = 0;
  EvaluateIndex(env, index, at);
  unsigned long result = EvalFailed;
  if (view.type && uint32_t(at) < view.count) {
    LoadIntOrElement(view.type, IntElementAt(view.type, view.data, uint32_t(at)), out);
    result = 0;
  } else if (view.type) {
    NoteIndexOutside(env, at, view.count, collection);
  }
  // The element lay inside `whole`, which is freed next, so its address must not be remembered.
  lastElementType = nullptr;
  whole.Clearance();
  return result;
}

NamedObject* ObjExprIndex::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  int32_t at = 0;
  return EvaluateName(env, name, reference, at);
}

NamedObject* ObjExprIndex::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference, int32_t& at) {
  name = nullptr;
  reference = TaggedValue();
  at = 0;
  ObjExpr* expr = AsExpr(collection);
  if (!expr || !index || IndexesAType()) return nullptr;
  // An index that runs no code is read first: the collection is then
  // found once.
  if (IndexInPlace(env, at)) return LocateElement(env, at, reference);
  NamedObject* collectionName = nullptr;
  TaggedValue attribute;
  // Asked only to stop before the index runs when the collection denotes nothing; what it finds is
  // dropped, and LocateElement looks again afterwards.
  if (!expr->EvaluateName(env, collectionName, attribute)) return nullptr;
  EvaluateIndex(env, index, at);
  // Read after the index: the index may have changed the collection.
  return LocateElement(env, at, reference);
}

// Answers the collection's holder and puts the element's type and address in `reference`. A
// missing collection name is accepted here, so the element of an inner array, known by address
// only, is found too.
NamedObject* ObjExprIndex::LocateElement(ObjEnvironment* env, int32_t at, TaggedValue& reference) {
  reference = TaggedValue();
  ObjExpr* expr = AsExpr(collection);
  NamedObject* collectionName = nullptr;
  TaggedValue attribute;
  NamedObject* holder = expr ? expr->EvaluateName(env, collectionName, attribute) : nullptr;
  ObjType* type = nullptr;
  void* block = nullptr;
  Elements view;
  if (!holder || !CollectionOf(collectionName, holder, attribute, type, block) || !block ||
      !ViewElements(type, block, view) || !view.type)
    return nullptr;
  if (uint32_t(at) >= view.count) {
    // Without a collection name the report gives just the index and the count.
    NoteIndexOutside(env, at, view.count, collectionName);
    return nullptr;
  }
  reference.tag = view.type;
  reference.value.p = IntElementAt(view.type, view.data, uint32_t(at));
  return holder;
}

bool ObjExprIndex::SetValue(TaggedValue& value) {
  // Works only right after an evaluation that recorded its element; the address is used as it was
  // found, so the collection's storage must not have moved since.
  if (!lastElementType || !lastElement) return false;
  TaggedValue reference(lastElementType, ZeroValue());
  reference.value.p = lastElement;
  return StoreAtAddress(reference, nullptr, value, false);
}

// Reads the object pointer kept in the last element's bytes; null when no element was recorded or
// its type is no object type.
NamedObject* ObjExprIndex::ElementObject() {
  if (!lastElementType || !lastElement || !IsObjectCode(lastElementType->Tag())) return nullptr;
  return static_cast<NamedObject*>(LoadPointer(lastElement));
}

// Goes by the reference that EvaluateName filled and not by the node's last element, so evaluating
// the node again in between does not change the answer.
NamedObject* ElementObjectAt(const TaggedValue& reference) {
  if (!reference.tag || !reference.value.p || !IsObjectCode(reference.Kind())) return nullptr;
  return static_cast<NamedObject*>(LoadPointer(reference.value.p));
}
