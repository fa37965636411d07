// Loops: while, do, for and foreach. A break aimed at the loop (or at the
// innermost target) ends it; a continue aimed at it goes on with the next
// pass; other transfers travel on. Each pass counts against the script
// step budget.
#pragma once

#include "engine/core/list.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/operator_nodes.h"

class ObjExprLocalName;

class ObjExprWhile : public ObjExpr {
 public:
  ObjExprWhile(const char* name, NamedNode* parent, NamedObject* conditionExpr, NamedObject* bodyStatement);
  unsigned long ExprCategory() override { return kCategoryWhile; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* condition = nullptr;
  NamedObject* body = nullptr;

 private:
  DirectCondition test_;
  // The kernel Int, asked once: kernel types live as long as the compiled
  // code does.
  TypeTag* intTag_ = nullptr;
};

class ObjExprDo : public ObjExpr {
 public:
  ObjExprDo(const char* name, NamedNode* parent, NamedObject* conditionExpr, NamedObject* bodyStatement);
  unsigned long ExprCategory() override { return kCategoryDo; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* condition = nullptr;
  NamedObject* body = nullptr;

 private:
  DirectCondition test_;
};

class ObjExprFor : public ObjExpr {
 public:
  ObjExprFor(const char* name, NamedNode* parent);

  void Clearance() override;
  unsigned long ExprCategory() override { return kCategoryFor; }
  using ObjExpr::Evaluate;
  // A failing body does not end the loop.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  void AddInitial(NamedObject* expr) { initials.Append(expr); }
  void AddStep(NamedObject* expr) { steps.Append(expr); }

  NamedObject* condition = nullptr;
  List<NamedObject*> initials;
  List<NamedObject*> steps;
  NamedObject* body = nullptr;

 private:
  // The only step when it is an operator node ("i++"), run directly; null
  // for any other steps.
  ObjExprBinary* SingleOperatorStep();

  DirectCondition test_;
  // The kernel Int, asked once, as a while loop does.
  TypeTag* intTag_ = nullptr;
};

// foreach (variable in collection): over the characters of a text, the
// members of a tuple, the elements of an array or stream, or the children
// of an object. The variable is written back into the element after
// each pass (not for objects).
class ObjExprForeach : public ObjExpr {
 public:
  ObjExprForeach(const char* name, NamedNode* parent, ObjExprLocalName* variable, NamedObject* collectionExpr,
                 NamedObject* bodyStatement);
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  unsigned long ExprCategory() override { return kCategoryForeach; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  ObjExprLocalName* loopVariable = nullptr;
  NamedObject* collection = nullptr;
  NamedObject* body = nullptr;
};
