#include "engine/script/eval/obj_expr_name.h"

#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"

namespace {

ObjName* AsFrozenMember(NamedObject* node) {
  return CategoryOf(node) == kCategoryFrozenName ? static_cast<ObjName*>(node) : nullptr;
}

// The owner of the running code when a search from `env` reaches it
// before anything else could answer: no frame on the way holds children (a
// handler's inputs) and the owner is an object, not a with statement's
// designator.
NamedObject* PlainOwner(ObjEnvironment* env) {
  for (; env; env = env->outer) {
    if (env->firstChild) return nullptr;
    if (env->owner) return (env->flags & kEnvWithOwner) || env->owner->IsExpr() ? nullptr : env->owner;
  }
  return nullptr;
}

}  // namespace

ObjExprName::ObjExprName(const char* name, NamedNode* parentNode) : ObjExpr(name, parentNode) {}

ObjExprName::ObjExprName(const char* name, NamedNode* parentNode, NamedObject* prefixDesignator,
                         NamedObject* declarationNode)
    : ObjExpr(name, parentNode), declaration(declarationNode), prefix(prefixDesignator) {}

const char* ObjExprName::LookupName() { return declaration ? declaration->Name() : nullptr; }

// The local is found where the last search found it (so many environments
// outward, at that slot) while that slot holds the same declaration's
// local; else what the last search of this environment found.
NamedObject* ObjExprName::FindLocal(ObjEnvironment* env) {
  if (resolvedMember) return nullptr;
  ObjEnvironment* holder = SlotHolder(env);
  if (NamedObject* local = holder ? holder->LocalAt(localPlace_.slot, declaration) : nullptr) return local;
  return env->Remembered(localHit_);
}

void ObjExprName::RememberSlot(ObjEnvironment* env, NamedObject* found) {
  if (resolvedMember || !declaration) return;
  int depth = 0;
  for (ObjEnvironment* holder = env; holder; holder = holder->outer, ++depth) {
    const int slot = holder->SlotOf(declaration);
    if (slot >= 0) {
      if (holder->LocalAt(slot, declaration) == found) localPlace_ = {depth, slot};
      return;
    }
  }
}

NamedObject* ObjExprName::RememberedMember(ObjEnvironment* env) {
  if (member_.Empty() || CategoryOf(declaration) != kCategoryMemberName) return nullptr;
  NamedObject* owner = PlainOwner(env);
  if (!owner) return nullptr;
  NamedObject* const* variable = member_.At(SearchStamp::Of(owner));
  return variable ? *variable : nullptr;
}

void ObjExprName::RememberMember(ObjEnvironment* env, NamedObject* found) {
  member_.Forget();
  if (CategoryOf(declaration) != kCategoryMemberName || CategoryOf(found) != kCategoryVariableName) return;
  NamedObject* owner = PlainOwner(env);
  if (owner && found->parent == owner) member_.Keep(SearchStamp::Of(owner), found);
}

NamedObject* ObjExprName::Encloser() { return resolvedMember ? resolvedMember->Encloser() : NamedObjectOf(parent); }

unsigned long ObjExprName::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!env) return EvalFailed;
  if (ReadLocalInPlace(env, out)) return 0;
  ObjName* name = nullptr;
  TaggedValue scratch;
  NamedObject* found = FindLocal(env);
  if (!found) found = RememberedMember(env);
  if (!found) {
    found = env->SearchName(LookupName(), localHit_, name, scratch);
    if (!found) return EvalFailed;
    RememberSlot(env, found);
    RememberMember(env, found);
  }
  if (!resolvedMember) return found->Evaluate(env, out, 1);
  ObjName* member = AsFrozenMember(found);
  NamedObject* owner = member ? env->OwnerObject() : nullptr;
  if (!owner) return EvalFailed;
  member->GetValue(owner, out);
  return 0;
}

NamedObject* ObjExprName::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  if (!env) return nullptr;
  if (!resolvedMember) {
    NamedObject* local = FindLocal(env);
    if (!local) local = RememberedMember(env);
    if (local) {
      name = local;
      return local;
    }
  }
  const char* text = LookupName();
  ObjName* unused = nullptr;
  if (resolvedMember) {
    TaggedValue scratch;
    NamedObject* hit = env->SearchName(text, unused, scratch);
    if (AsFrozenMember(hit)) {
      for (NamedObject* object = env->OwnerObject(); object; object = object->Encloser()) {
        ObjType* type = object->MyClass();
        if (type && type->SearchMember(text) == hit) {
          name = hit;
          return object;
        }
      }
      return nullptr;
    }
  }
  // The reference of a name stays empty: the owner's value read on the
  // way is not what the name refers to.
  TaggedValue scratch;
  NamedObject* found = env->SearchName(text, localHit_, unused, scratch);
  // A member reached through a with statement's object is stored in that
  // object: the member finds its variable there.
  if (CategoryOf(found) == kCategoryMemberName) return ExprOf(found)->EvaluateName(env, name, reference);
  RememberSlot(env, found);
  RememberMember(env, found);
  name = found;
  return found;
}

ObjType* ObjExprName::GetFaceType() { return declaration ? StaticTypeOf(declaration) : ObjExpr::GetFaceType(); }

ObjType* ObjExprName::GetFaceType(ObjEnvironment* env) {
  TaggedValue value;
  if (env && !(Evaluate(env, value, 0) & EvalFailed)) {
    NamedObject* object = HeldObject(value);
    value.Clearance();
    if (object) return object->MyClass();
  }
  value.Clearance();
  return GetFaceType();
}

NamedObject* ObjExprName::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  if (resolvedMember) {
    resolvedMember->SearchScope(name, resolvedMember, r, climb);
    return this;
  }
  if (NamedObject* hit = ObjExpr::SearchScope(name, scope, r, climb)) return hit;
  const unsigned long category = CategoryOf(declaration);
  if (category != kCategoryLocalName && category != kCategoryTupleEleName) return nullptr;
  ObjType* type = StaticTypeOf(declaration);
  if (!type || !type->IsMeltedClass()) return nullptr;
  type->SearchMember(name, r);
  return r.Found() ? this : nullptr;
}
