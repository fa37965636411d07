// Names that denote objects relative to the running code: self (the
// owner of the running code), owner (its encloser), root (the top of its
// tree), a class-qualified scope (Class::), a named object found at run
// time, and the type of an expression.
#pragma once

#include <cstdint>

#include "engine/script/eval/eval_result.h"
#include "engine/script/types/found_again.h"
#include "engine/script/types/obj_type.h"

// The object's encloser as scripts see it, its owner: the holder of a
// drawable's control nodes is passed over for the drawable itself.
NamedObject* ScriptOwnerOf(NamedObject* object);

// The base of self, owner, root and the scope selector: the static
// context is the object whose type is the node's static type at compile
// time, and compile-time lookups through the node search it.
class ObjExprContextName : public ObjExpr {
 public:
  ObjExprContextName(const char* name, NamedNode* parent, NamedObject* staticContext);

  NamedObject* Encloser() override;
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  bool IsNameExpression() override { return true; }
  using ObjExpr::GetFaceType;
  // The static context's type; "Void" without one.
  ObjType* GetFaceType() override;
  using ObjExpr::Evaluate;
  // The object the node denotes, typed by its class.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  // The object the node denotes in `env`, or null.
  virtual NamedObject* Denoted(ObjEnvironment* env) = 0;

  NamedObject* context = nullptr;
};

class ObjExprSelf : public ObjExprContextName {
 public:
  ObjExprSelf(const char* name, NamedNode* parent, NamedObject* staticContext);
  unsigned long ExprCategory() override { return kCategorySelf; }
  ObjType* GetFaceType(ObjEnvironment* env) override;
  using ObjExprContextName::GetFaceType;
  NamedObject* Denoted(ObjEnvironment* env) override;
};

class ObjExprOwner : public ObjExprContextName {
 public:
  ObjExprOwner(const char* name, NamedNode* parent, NamedObject* staticContext);
  unsigned long ExprCategory() override { return kCategoryOwner; }
  NamedObject* Denoted(ObjEnvironment* env) override;
};

class ObjExprRoot : public ObjExprContextName {
 public:
  ObjExprRoot(const char* name, NamedNode* parent, NamedObject* staticContext);
  NamedObject* Encloser() override { return nullptr; }
  unsigned long ExprCategory() override { return kCategoryRoot; }
  NamedObject* Denoted(ObjEnvironment* env) override;
};

// Class:: — named after the class it selects.
class ObjExprScopeSelector : public ObjExprContextName {
 public:
  ObjExprScopeSelector(const char* name, NamedNode* parent, NamedObject* staticContext);
  unsigned long ExprCategory() override { return kCategoryScopeSelector; }
  using ObjExprContextName::GetFaceType;
  // The selected class; "Any" when no class bears the name.
  ObjType* GetFaceType() override;
  using ObjExprContextName::Evaluate;
  // The value is typed by the selected class.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // The nearest object from the owner outward whose class is exactly the
  // selected class.
  NamedObject* Denoted(ObjEnvironment* env) override;
  // Accepts an object whose melted classes at the start of its class
  // chain include one of the selector's name.
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;

 private:
  ObjType* SelectedClass();
};

// A named object found at run time from the running code's owner.
class ObjExprDynamicName : public ObjExpr {
 public:
  // `text` and `pathText` are copied.
  ObjExprDynamicName(const char* name, NamedNode* parent, const char* text, NamedObject* referencedNode,
                     unsigned char searchPath, const char* pathText);

  void Clearance() override;
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  bool IsNameExpression() override { return true; }
  unsigned long ExprCategory() override { return kCategoryDynamicName; }
  ObjType* GetFaceType(ObjEnvironment* env) override;
  using ObjExpr::GetFaceType;
  // The referenced node's static type.
  ObjType* GetFaceType() override;
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  // The object the name stands for in `env` (EvaluateName's answer, which
  // names no member).
  NamedObject* Designated(ObjEnvironment* env);
  // Whether Designated keeps its last answer from the owner `stamp` was
  // taken of: it answers that object again while the stamp holds.
  bool KeepsAnswer(const SearchStamp& stamp) const {
    if (pathSearch && path) return pathFound_.At(stamp) != nullptr;
    return !referencedName || found_.At(stamp) != nullptr;
  }
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  char* referencedName = nullptr;
  NamedObject* referenced = nullptr;
  unsigned char pathSearch = 0;
  char* path = nullptr;

 private:
  NamedObject* SearchPath(NamedObject* owner);
  NamedObject* SearchPathAnew(NamedObject* owner);
  NamedObject* FoundFromOwner(NamedObject* owner);

  // The class whose members held the path when the owner itself answered
  // the last path search, and the class epoch of that search: an owner of
  // that class answers itself again while the epoch stays.
  ObjType* pathClass_ = nullptr;
  uint64_t pathEpoch_ = 0;
  // The object the referenced name found last from `owner` (an object in
  // the tree, not a value read from a member), kept while the classes and
  // the name tables stay as they were.
  FoundAgain<NamedObject*> found_;
  // The object the path search found last from `owner`, kept alike.
  FoundAgain<NamedObject*> pathFound_;
};

// The type of an expression: a type object whose operations forward to
// the expression's static type.
class ObjExprTypeOf : public ObjType {
 public:
  ObjExprTypeOf(const char* name, NamedNode* parent, ObjExpr* expr);

  unsigned long ExprCategory() override { return kCategoryTypeOf; }
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  using ObjType::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // The static type of what the expression names at run time.
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  bool AcceptType(ObjType* from) override;
  unsigned char Performs(const char* op) override;
  unsigned char PerformsPrefix(const char* op) override;
  using ObjType::SearchMember;
  void SearchMember(const char* name, SearchResult& result) override;
  ObjName* SearchMember(const char* name) override;
  unsigned StaticSize() override;

  ObjExpr* expression = nullptr;

 private:
  ObjType* ExpressionType();
};
