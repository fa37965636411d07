// Assignment: target = value and the compound forms (target += value ...).
#pragma once

#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/operator_nodes.h"

class ObjExprAssign : public ObjExpr {
 public:
  // `op` is the compound operator ("+=", "<<=" ...; copied, at most four
  // characters) or empty (or null) for a plain assignment.
  ObjExprAssign(const char* name, NamedNode* parent, const char* op, NamedObject* targetExpr, NamedObject* valueExpr);

  bool IsExecutable() override { return true; }
  unsigned long ExprCategory() override { return kCategoryAssign; }
  using ObjExpr::GetFaceType;
  // The target's static type.
  ObjType* GetFaceType() override;
  using ObjExpr::Evaluate;
  // The caller's value receives the assigned value.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  // The fused step of an Int local by an Int local or constant (s += i,
  // s = i) run for its effect alone, as a loop's body: true when it was
  // done, false, nothing changed, when the target or the value holds
  // anything else now or the step has not yet been learned (Evaluate then
  // takes its general way).
  bool StepIntLocalForEffect(ObjEnvironment* env);
  // Whether StepIntLocalForEffect or FindIntStepPlaces may ever answer
  // true: the operator has the fused step, the target is a name (or, for a
  // compound operator, a member that runs no code) and the value a name or
  // constant.
  bool MayStepInt();
  // The places the fused step works on in `env` once it has been learned:
  // the target's variable (a local's, or a member's holding its own number)
  // and where the value lies. A loop whose passes run no code finds them
  // once; false when the step is not learned yet or the places are not
  // found here.
  bool FindIntStepPlaces(ObjEnvironment* env, VariableName*& variable, const TaggedValue*& given);
  // Whether the places FindIntStepPlaces found both hold the kernel Int
  // now, which StepIntAt steps.
  bool StepsIntAt(const VariableName* variable, const TaggedValue* given) const {
    return variable->stored.tag == steppedInt_ && variable->declaredType == steppedInt_ && given->tag == steppedInt_;
  }
  // The fused step on places FindIntStepPlaces found, when both hold the
  // kernel Int: false, nothing changed, otherwise.
  bool StepIntAt(VariableName* variable, const TaggedValue* given) const {
    if (!StepsIntAt(variable, given)) return false;
    Value& held = variable->stored.value;
    switch (code_) {
      case BinaryOp::kPlus:
        PutLowWord(held, held.u + given->value.u);
        break;
      case BinaryOp::kMinus:
        PutLowWord(held, held.u - given->value.u);
        break;
      case BinaryOp::kTimes:
        PutLowWord(held, held.u * given->value.u);
        break;
      default:
        held = given->value;
        break;
    }
    return true;
  }

  char op[5] = {};
  NamedObject* target = nullptr;
  NamedObject* value = nullptr;

 private:
  // The value operator of a compound assignment ("+=" combines with "+"),
  // resolved when the node is made.
  // The local variable the target names, found by its frame slot; null
  // when it names anything else.
  VariableName* LocalVariable(ObjEnvironment* env);
  // Such a local holding a number of its declared type takes a value of
  // that type (combined by a compound operator) in its slot: true when it
  // did (`out` receives the value stored), false to take the general way
  // with `out` unchanged.
  bool StoreInLocalSlot(VariableName* variable, TaggedValue& out);
  // The fused step of an Int local by an Int (=, +=, -=, *=): the kernel
  // Int held and given is combined in the slot with the 32-bit wrap of
  // Int's own operators. False, nothing changed, for anything else.
  bool StepIntLocal(VariableName* variable, TaggedValue& out);
  // Keeps the kernel Int as the type of the fused step once a store left
  // one in a local.
  void LearnInt(TypeTag* stored);
  // The plain store of an Int read where it lies (a local, a value node, an
  // Int element) into an Int element (`v[i] = v[j]`, `v[j] = t`) in place:
  // true when it did (`out` receives the value stored), false to take the
  // general way with `out` unchanged.
  bool StoreIntElement(ObjEnvironment* env, TaggedValue& out);
  void DecideTarget();

  BinaryOp code_ = BinaryOp::kNone;
  // Whether the operator has the fused Int step, decided when the node is
  // made; the kernel Int once a store of one took the general way.
  bool intStep_ = false;
  TypeTag* steppedInt_ = nullptr;
  EffectFreeOperand plainTarget_;
  ScalarKindMemo scalarKind_;
  DirectOperand valueRead_;
  // The target when it is a name, or an element that StoreIntElement may
  // store into, found once: the target stays what the compiler made it.
  enum class TargetForm : unsigned char { kUnknown, kName, kIntElement, kMember, kOther };
  TargetForm targetForm_ = TargetForm::kUnknown;
};
