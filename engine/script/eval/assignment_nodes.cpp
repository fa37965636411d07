#include "engine/script/eval/assignment_nodes.h"

#include <cstring>

#include "engine/script/eval/context_names.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"

namespace {

// The name the assignment's target is written with: a local's, an
// object's, a member's.
const char* AssignedName(NamedObject* target) {
  switch (CategoryOf(target)) {
    case kCategoryExprName:
      target = static_cast<ObjExprName*>(target)->declaration;
      break;
    case kCategoryDynamicName:
      return static_cast<ObjExprDynamicName*>(target)->referencedName;
    case kCategoryMemberExpr:
      return AssignedName(static_cast<ObjExprMember*>(target)->member);
    default:
      break;
  }
  return target && !target->IsAnonymous() ? target->Name() : nullptr;
}

}  // namespace

ObjExprAssign::ObjExprAssign(const char* name, NamedNode* parentNode, const char* text, NamedObject* targetExpr,
                             NamedObject* valueExpr)
    : ObjExpr(name, parentNode), target(targetExpr), value(valueExpr) {
  if (text) std::strncpy(op, text, sizeof op - 1);
  char base[sizeof op] = {};
  std::memcpy(base, op, sizeof base);
  const size_t length = std::strlen(base);
  if (length > 1 && base[length - 1] == '=') base[length - 1] = 0;
  code_ = BinaryOpOf(base);
  intStep_ = !op[0] || code_ == BinaryOp::kPlus || code_ == BinaryOp::kMinus || code_ == BinaryOp::kTimes;
}

ObjType* ObjExprAssign::GetFaceType() { return target ? StaticTypeOf(target) : ObjExpr::GetFaceType(); }

void ObjExprAssign::DecideTarget() {
  const unsigned long category = CategoryOf(target);
  targetForm_ = TargetForm::kOther;
  if (category == kCategoryExprName)
    targetForm_ = TargetForm::kName;
  else if (category == kCategoryIndexExpr && !op[0] && static_cast<ObjExprIndex*>(target)->ReadsInPlace())
    targetForm_ = TargetForm::kIntElement;
  else if (category == kCategoryMemberExpr && op[0] && plainTarget_.Holds(target))
    targetForm_ = TargetForm::kMember;
}

VariableName* ObjExprAssign::LocalVariable(ObjEnvironment* env) {
  return targetForm_ == TargetForm::kName ? static_cast<ObjExprName*>(target)->SlotVariable(env) : nullptr;
}

bool ObjExprAssign::StoreIntElement(ObjEnvironment* env, TaggedValue& out) {
  // Neither the value nor the element runs code: their order does not
  // matter, and a refusal leaves nothing to undo.
  TaggedValue read;
  auto* element = static_cast<ObjExprIndex*>(target);
  if (!valueRead_.ReadInPlace(value, env, read) || read.tag != element->IntTag()) return false;
  if (!element->StoreIntInPlace(env, read.value.i)) return false;
  out = read;
  return true;
}

bool ObjExprAssign::StepIntLocal(VariableName* variable, TaggedValue& out) {
  TypeTag* tag = variable->stored.tag;
  if (!steppedInt_ || tag != steppedInt_ || out.tag != tag || variable->declaredType != tag) return false;
  Value& held = variable->stored.value;
  switch (code_) {
    case BinaryOp::kPlus:
      PutLowWord(held, held.u + out.value.u);
      break;
    case BinaryOp::kMinus:
      PutLowWord(held, held.u - out.value.u);
      break;
    case BinaryOp::kTimes:
      PutLowWord(held, held.u * out.value.u);
      break;
    default:
      held = out.value;
      return true;
  }
  out.value = held;
  return true;
}

bool ObjExprAssign::MayStepInt() {
  if (targetForm_ == TargetForm::kUnknown) DecideTarget();
  return intStep_ && value && (targetForm_ == TargetForm::kName || targetForm_ == TargetForm::kMember) &&
         valueRead_.MayBePlaced(value);
}

// A member's variable is found as the general path finds it (the target
// runs no code) and, holding its own number, written in place as there.
bool ObjExprAssign::FindIntStepPlaces(ObjEnvironment* env, VariableName*& variable, const TaggedValue*& given) {
  if (!steppedInt_) return false;
  if (targetForm_ == TargetForm::kName) {
    variable = static_cast<ObjExprName*>(target)->SlotVariable(env);
  } else if (targetForm_ == TargetForm::kMember) {
    NamedObject* name = nullptr;
    TaggedValue reference;
    variable = static_cast<ObjExpr*>(target)->EvaluateName(env, name, reference) ? PlainNumberVariable(name) : nullptr;
  } else {
    return false;
  }
  // Read where it lies: a local or a value node runs no code.
  given = variable ? valueRead_.PlacedValue(value, env) : nullptr;
  return given != nullptr;
}

bool ObjExprAssign::StepIntLocalForEffect(ObjEnvironment* env) {
  if (targetForm_ != TargetForm::kName) return false;
  VariableName* variable = nullptr;
  const TaggedValue* given = nullptr;
  return FindIntStepPlaces(env, variable, given) && StepIntAt(variable, given);
}

bool ObjExprAssign::StoreInLocalSlot(VariableName* variable, TaggedValue& out) {
  if (!variable) return false;
  if (StepIntLocal(variable, out)) return true;
  if (!HoldsOwnNumber(variable)) return false;
  if (!op[0]) {
    if (out.tag != variable->stored.tag) return false;
    variable->stored.value = out.value;
    LearnInt(variable->stored.tag);
    return true;
  }
  TaggedValue current = variable->stored;
  if (!EvaluateScalarOperator(code_, current, out, scalarKind_) || current.tag != variable->stored.tag) return false;
  variable->stored.value = current.value;
  out = current;
  LearnInt(current.tag);
  return true;
}

void ObjExprAssign::LearnInt(TypeTag* stored) {
  if (intStep_ && !steppedInt_ && stored == KernelTag(kKernelInt)) steppedInt_ = stored;
}

unsigned long ObjExprAssign::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!value) return EvalFailed;
  if (targetForm_ == TargetForm::kUnknown) DecideTarget();
  if (targetForm_ == TargetForm::kIntElement && StoreIntElement(env, out)) return 0;
  // A local found by its slot is named without running code: the value
  // comes first and is stored in the slot.
  VariableName* slotVariable = LocalVariable(env);
  const bool local = slotVariable != nullptr;
  if (local && !valueRead_.ReadInPlace(value, env, out)) {
    if (valueRead_.Read(value, env, out) == EvalFailed) return EvalFailed;
    // Found again: the value's evaluation may have run code.
    slotVariable = static_cast<ObjExprName*>(target)->SlotVariable(env);
  }
  if (local && StoreInLocalSlot(slotVariable, out)) return 0;
  ObjExpr* expr = AsExpr(target);
  if (!expr) return EvalFailed;
  NamedObject* name = nullptr;
  TaggedValue reference;
  auto* element = expr->ExprCategory() == kCategoryIndexExpr ? static_cast<ObjExprIndex*>(expr) : nullptr;
  int32_t at = 0;
  NamedObject* holder =
      element ? element->EvaluateName(env, name, reference, at) : expr->EvaluateName(env, name, reference);
  if (!holder) return EvalFailed;
  if (!local && valueRead_.Read(value, env, out) == EvalFailed) return EvalFailed;
  if (op[0]) {
    // target op= value: the operator's refusal is not looked at; what it
    // left is stored.
    TaggedValue current;
    // A number variable is read where the target found it: evaluating a
    // target that runs no code would read the same. A result of its own
    // type is written back in place.
    VariableName* variable = element ? nullptr : PlainNumberVariable(name);
    bool applied = false;
    if (variable && plainTarget_.Holds(target)) {
      current = variable->stored;
      applied = EvaluateScalarOperator(code_, current, out, scalarKind_);
      if (applied && current.tag == variable->stored.tag) {
        variable->stored.value = current.value;
        out = current;
        LearnInt(current.tag);
        return 0;
      }
    } else {
      target->Evaluate(env, current, 1);
    }
    if (!applied && !EvaluateScalarOperator(code_, current, out, scalarKind_)) current.BinaryEvaluate(code_, out);
    out.Clearance();
    out = current;
  }
  // The value may have moved the element (a stream that grew): its place
  // is found again, with the index of the first reading.
  if (element) {
    holder = element->LocateElement(env, at, reference);
    if (!holder) return EvalFailed;
  }
  bool stored = false;
  if (name)
    stored = StoreThroughName(name, holder, out);
  else if (!reference.tag || !reference.value.p)
    stored = StoreIntoHolder(holder, out);
  else
    stored = StoreAtAddress(reference, holder, out, true);
  if (!stored && !out.tag) NoteValueWithoutType(AssignedName(target));
  return stored ? 0 : EvalFailed;
}
