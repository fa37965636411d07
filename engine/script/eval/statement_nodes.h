// Statement nodes other than the loops: local declarations, compound
// statements with their case forms, if, switch, inspect, assume, with,
// assert, return, break and continue. A statement's label is its name;
// its children are owned and freed with it.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/list.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/eval/source_place.h"

class ObjMeltedClass;
class ObjType;
class ValueMemberName;

// A break aimed at `node` (or, with `innermostToo`, at the innermost
// target) ends at it: the bit is removed and the carrier cleared.
unsigned long EndBreakAt(ObjExpr* node, unsigned long result, TaggedValue& out, bool innermostToo);
// The target statement of a travelling break or continue (null: the
// innermost one).
NamedObject* TransferTarget(const TaggedValue& carrier);
// Sets the carrier of a break or continue aimed at `target`.
void SetTransferTarget(TaggedValue& carrier, NamedObject* target);

// Declaration of a block-local name (also the loop variable of foreach and
// the bound names of with and inspect).
class ObjExprLocalName : public ObjExpr {
 public:
  ObjExprLocalName(const char* name, NamedNode* parent, ObjType* type, NamedObject* initial);

  void Clearance() override;
  // Sets the declared type; a melted class lists the name among its
  // referring names, so it stays while the declaration refers to it.
  void SetDeclaredType(ObjType* type);
  // A class that goes before the declaration is no longer its type.
  void* RefObjectDeleted(NamedObject* o) override;
  unsigned long ExprCategory() override { return kCategoryLocalName; }
  using ObjExpr::GetFaceType;
  // The declared type; "AnyObject" without one.
  ObjType* GetFaceType() override;
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  unsigned long declarationFlags = 0;
  ObjType* declaredType = nullptr;
  NamedObject* initialExpression = nullptr;

 private:
  // The script class of `declaredType`, which counts this name among its
  // referring names; null for any other type.
  ObjMeltedClass* declaredClass_ = nullptr;
  // The local's holder in `env`: a holder left by an earlier run of this
  // declaration in the same environment is used again, and the empty
  // holder made with the environment gives way to it.
  ValueMemberName* LocalIn(ObjEnvironment* env);
  unsigned long ApplyDeclaredType(ObjEnvironment* env, ValueMemberName* local);
  bool StoresDirectly(ValueMemberName* local, TaggedValue& value);
  bool ConvertTakingOver(TaggedValue& value, TaggedValue& converted);
};

// { statements }: with its own environment when it declares locals.
class ObjExprCompound : public ObjExpr {
 public:
  ObjExprCompound(const char* name, NamedNode* parent);

  void Clearance() override;
  unsigned long ExprCategory() override { return kCategoryCompound; }
  using ObjExpr::Evaluate;
  // A failed statement is reported, with its place, and the next one runs.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // Lists `statement` when it is an expression: nothing else runs. `place`
  // is where it stands in its source.
  void AddExpr(NamedObject* statement, SourcePlace place = {});

  List<NamedObject*> statements;
  unsigned char ownEnvironment = 0;

 private:
  // Where a listed statement stands; unknown for one listed without a place.
  SourcePlace PlaceOf(const NamedObject* statement) const;

  // Looked up only when a statement fails.
  std::vector<std::pair<const NamedObject*, SourcePlace>> places_;
};

// One case label of a switch, named after its value ("%u") or "default";
// the labels of one group refer to the first, which holds the statements.
class ObjExprCaseGroup : public ObjExprCompound {
 public:
  ObjExprCaseGroup(const char* name, NamedNode* parent, long value, ObjExprCaseGroup* firstLabel);

  unsigned long ExprCategory() override { return kCategoryCaseGroup; }
  using ObjExprCompound::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  long caseValue = 0;
  ObjExprCaseGroup* firstLabel = nullptr;
};

// One case of an inspect: a type, a match mode and a body compound.
class ObjExprInspectCase : public ObjExprCompound {
 public:
  ObjExprInspectCase(const char* name, NamedNode* parent, ObjType* type, unsigned long mode);

  unsigned long ExprCategory() override { return kCategoryInspectCase; }
  using ObjExprCompound::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  ObjType* caseType = nullptr;
  unsigned long matchMode = kMatchPlain;
  ObjExprCompound* body = nullptr;
};

class ObjExprIf : public ObjExpr {
 public:
  ObjExprIf(const char* name, NamedNode* parent, NamedObject* conditionExpr, NamedObject* thenStatement,
            NamedObject* elseStatement);
  unsigned long ExprCategory() override { return kCategoryIf; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* condition = nullptr;
  NamedObject* thenPart = nullptr;
  NamedObject* elsePart = nullptr;

 private:
  DirectCondition test_;
};

// switch (selector): the case groups are the children.
class ObjExprSwitch : public ObjExpr {
 public:
  ObjExprSwitch(const char* name, NamedNode* parent, NamedObject* selectorExpr);
  unsigned long ExprCategory() override { return kCategorySwitch; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* selector = nullptr;
};

// inspect (bound name = expression): the cases are the children.
class ObjExprInspect : public ObjExpr {
 public:
  ObjExprInspect(const char* name, NamedNode* parent, ObjExprLocalName* bound, NamedObject* inspectedExpr);
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  unsigned long ExprCategory() override { return kCategoryInspect; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  ObjExprLocalName* boundName = nullptr;
  NamedObject* inspected = nullptr;

 private:
  ObjExprInspectCase* ChooseCase(ObjType* valueType);
  unsigned long EvaluateCase(ObjEnvironment* env, ObjExprInspectCase* chosen, TaggedValue& value, TaggedValue& out);
};

// The tested name of an assume statement: named as given before the colon.
class ObjExprAssumedName : public ObjExpr {
 public:
  ObjExprAssumedName(const char* name, NamedNode* parent, NamedObject* testedExpr, unsigned long mode, ObjType* type);
  void Clearance() override;
  // Sets the assumed type, listed by a melted class as a referring name.
  void SetAssumedType(ObjType* type);
  void* RefObjectDeleted(NamedObject* o) override;
  unsigned long ExprCategory() override { return kCategoryAssumedName; }
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override;

  NamedObject* tested = nullptr;
  unsigned long matchMode = kMatchPlain;
  ObjType* assumedType = nullptr;
};

class ObjExprAssume : public ObjExpr {
 public:
  ObjExprAssume(const char* name, NamedNode* parent, ObjExprAssumedName* assumed, NamedObject* thenStatement,
                NamedObject* elseStatement);
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  unsigned long ExprCategory() override { return kCategoryAssume; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  ObjExprAssumedName* assumedName = nullptr;
  NamedObject* thenPart = nullptr;
  NamedObject* elsePart = nullptr;
};

// with (bound name = expression) or with (expression): the body runs with
// the object as the first scope of its names.
class ObjExprWith : public ObjExpr {
 public:
  ObjExprWith(const char* name, NamedNode* parent, ObjExprLocalName* bound, NamedObject* objectExpr,
              NamedObject* bodyStatement);
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  unsigned long ExprCategory() override { return kCategoryWith; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  ObjExprLocalName* boundName = nullptr;
  NamedObject* object = nullptr;
  NamedObject* body = nullptr;
};

class ObjExprAssert : public ObjExpr {
 public:
  ObjExprAssert(const char* name, NamedNode* parent, NamedObject* conditionExpr);
  unsigned long ExprCategory() override { return kCategoryAssert; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* condition = nullptr;
};

class ObjExprReturn : public ObjExpr {
 public:
  ObjExprReturn(const char* name, NamedNode* parent, NamedObject* valueExpr);
  unsigned long ExprCategory() override { return kCategoryReturn; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* value = nullptr;

 private:
  // A local or a constant answered is read where it lies.
  DirectOperand valueRead_;
};

// break and continue: the target statement is set by the compiler (null:
// the innermost loop, switch or inspect).
class ObjExprBreak : public ObjExpr {
 public:
  ObjExprBreak(const char* name, NamedNode* parent, NamedObject* targetStatement);
  unsigned long ExprCategory() override { return kCategoryBreak; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* target = nullptr;
};

class ObjExprContinue : public ObjExpr {
 public:
  ObjExprContinue(const char* name, NamedNode* parent, NamedObject* targetStatement);
  unsigned long ExprCategory() override { return kCategoryContinue; }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* target = nullptr;
};
