// Name expressions: a name in compiled code, looked up at run time through
// the chain of environments by its declaration's name.
#pragma once

#include "engine/script/eval/obj_environment.h"
#include "engine/script/types/found_again.h"
#include "engine/script/types/obj_expr.h"

class ObjName;

class ObjExprName : public ObjExpr {
 public:
  ObjExprName(const char* name, NamedNode* parent);
  // The compiler's form: with the designator that qualified the name (or
  // null) and the declaration it found.
  ObjExprName(const char* name, NamedNode* parent, NamedObject* prefixDesignator, NamedObject* declarationNode);

  NamedObject* Encloser() override;
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  bool IsNameExpression() override { return true; }
  unsigned long ExprCategory() override { return kCategoryExprName; }
  ObjType* GetFaceType(ObjEnvironment* env) override;
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  // The declaration's static type.
  ObjType* GetFaceType() override;
  using ObjExpr::Evaluate;
  // Always evaluates what it names with a deep copy.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  // The local variable (a declared local) that the slot found at the last
  // search holds now in `env`; null when the name must be searched for or
  // names anything else.
  VariableName* SlotVariable(ObjEnvironment* env) {
    ObjEnvironment* holder = SlotHolder(env);
    return holder ? holder->VariableAt(localPlace_.slot, declaration) : nullptr;
  }
  // The value a local holds in its frame slot in `env`, where it lies (not
  // copied); null when the name is no such local here.
  const TaggedValue* LocalValue(ObjEnvironment* env) {
    ObjEnvironment* holder = SlotHolder(env);
    return holder ? holder->ValueAt(localPlace_.slot, declaration) : nullptr;
  }
  // A local (a variable or a bound parameter's value holder) holding a
  // value whole in its eight bytes is read from its frame slot, by the
  // slot's index, without a call; false for any other.
  bool ReadLocalInPlace(ObjEnvironment* env, TaggedValue& out) {
    const TaggedValue* stored = LocalValue(env);
    if (!stored || !stored->tag || !IsCopiedByValue(stored->tag->KnownKind())) return false;
    out = *stored;
    return true;
  }

  // The declaration the compiler found; its name is what is looked up.
  NamedObject* declaration = nullptr;
  // The designator that qualified the name at compile time, or null.
  NamedObject* prefix = nullptr;
  // A frozen member that already designates an object, or null.
  NamedObject* resolvedMember = nullptr;

 private:
  const char* LookupName();
  // The environment whose slot held the declaration's local at the last
  // search (so many environments outward), while the environments passed
  // are frames without owner or children of their own, which nothing else
  // could be found in; null otherwise.
  ObjEnvironment* SlotHolder(ObjEnvironment* env) {
    if (resolvedMember || localPlace_.slot < 0) return nullptr;
    ObjEnvironment* holder = env;
    for (int step = 0; holder && step < localPlace_.depth; ++step) {
      if (holder->owner || holder->firstChild) return nullptr;
      holder = holder->outer;
    }
    return holder;
  }
  NamedObject* FindLocal(ObjEnvironment* env);
  void RememberSlot(ObjEnvironment* env, NamedObject* found);

  // The owner's variable that the last search from a frame of `owner`
  // found, found again without a search while the owner, its class, the
  // classes and the name tables stay.
  NamedObject* RememberedMember(ObjEnvironment* env);
  void RememberMember(ObjEnvironment* env, NamedObject* found);

  ObjEnvironment::LocalHit localHit_;
  FoundAgain<NamedObject*> member_;
  // Where the last search found the declaration's local.
  struct LocalPlace {
    int depth = 0;
    int slot = -1;
  };
  LocalPlace localPlace_;
};
