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

  char op[5] = {};
  NamedObject* target = nullptr;
  NamedObject* value = nullptr;

 private:
  // The value operator of a compound assignment ("+=" combines with "+"),
  // resolved when the node is made.
  BinaryOp code_ = BinaryOp::kNone;
  EffectFreeOperand plainTarget_;
  ScalarKindMemo scalarKind_;
};
