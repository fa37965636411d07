// ObjBlock: the statements of a method, constructor ("enter"), destructor
// ("exit"), handler or command, its children in order.
#pragma once

#include <cstdint>

#include "engine/script/eval/eval_result.h"
#include "engine/script/types/obj_type.h"

class ObjBlock : public ObjExpr {
 public:
  ObjBlock(const char* name, NamedNode* owner);
  explicit ObjBlock(const char* name);

  NamedObject* Encloser() override;
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  unsigned long ExprCategory() override { return kCategoryBlock; }
  using ObjExpr::GetFaceType;
  // The output type; the kernel type "Block" without one.
  ObjType* GetFaceType() override;
  void SetOutputType(ObjType* type) { outputType = type; }
  using ObjExpr::Evaluate;
  // Runs the statements in `env` until one fails or returns.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // Runs the block for `owner` in a root environment of its own.
  unsigned long Evaluate(NamedObject* owner, TaggedValue& out, unsigned char deep);
  ObjEnvironment* NewEvaluationEnvironment(NamedObject* owner) override;
  void FreeEvaluationEnvironment(ObjEnvironment* env) override;

  ObjType* outputType = nullptr;
  // The object on whose behalf a compiled constructor call in the block
  // was compiled; not read by the evaluator.
  NamedObject* contextObject = nullptr;

  // The sole child's statement (null: it is none), or false when the block
  // has no child or more than one. Evaluating the block then evaluates
  // that statement, a return's value becoming the block's.
  bool SoleStatement(NamedObject*& statement) {
    TreeNode* first = firstChild;
    if (!first || first->Next() != first) return false;
    if (sole_.node != first || sole_.epoch != ClassEpoch()) LearnSoleChild();
    statement = sole_.statement;
    return true;
  }

 private:
  // The statement of a block that has one child alone (a method's body:
  // its compound statement), null when that child is no statement: what
  // the child is, found once while the child and the class epoch stay
  // (compiling moves the epoch).
  struct SoleChild {
    TreeNode* node = nullptr;
    uint64_t epoch = 0;
    NamedObject* statement = nullptr;
  };
  SoleChild sole_;
  void LearnSoleChild();
};

// Whether a child of a block is one of its statements: an expression node
// that is no type. Types a declaration in the block names without a name of
// their own ("Int[]") live in the block as their home; they are no
// statements, and their value would be the type object read as a value of
// the type's kind.
bool IsBlockStatement(NamedObject* child);
