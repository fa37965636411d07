#include "engine/script/eval/obj_environment.h"

#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"

namespace {

ObjEnvironment* AsEnvironment(TreeNode* node) {
  NamedObject* object = NamedObjectOf(node);
  return object && object->ClassID() == kEnvironmentClassId ? static_cast<ObjEnvironment*>(object) : nullptr;
}

// The first match of a search (the first synonym item when several).
NamedObject* FirstHit(SearchResult& found) { return NamedObjectOf(found.FirstFound()); }

void DeclareLocals(ObjEnvironment* env, ObjExpr* node) {
  ForEachChild(node, [&](TreeNode* child) {
    NamedObject* declaration = NamedObjectOf(child);
    if (CategoryOf(declaration) != kCategoryLocalName) return;
    auto* holder = new RefLiteral(declaration->Name(), env);
    holder->objectClass = static_cast<ObjExpr*>(declaration)->GetFaceType();
  });
}

bool HasLocalDeclaration(ObjExpr* node) {
  bool found = false;
  ForEachChild(node, [&](TreeNode* child) { found = found || CategoryOf(NamedObjectOf(child)) == kCategoryLocalName; });
  return found;
}

// The value a name node gives of its holder, read in place: the reference
// shares what the holder keeps and is never freed by its reader.
void ReadName(NamedObject* name, NamedObject* holder, TaggedValue& out) {
  switch (CategoryOf(name)) {
    case kCategoryTupleEleName:
    case kCategoryFrozenName: {
      TaggedValue address;
      static_cast<ObjName*>(name)->GetAddress(holder, address);
      ObjType* type = address.Type();
      if (type && address.value.p) type->GetInstanceValue(address.value.p, out, 0);
      if (!out.tag) out.tag = type;
      return;
    }
    case kCategoryMemberName:
      if (VariableName* variable = MemberVariable(name, holder)) out = variable->stored;
      return;
    case kCategoryValueMemberName:
    case kCategoryVariableName:
      out = static_cast<VariableName*>(name)->stored;
      return;
    case kCategoryObjectValue:
      out = static_cast<ObjectValue*>(name)->value;
      return;
    default:
      return;
  }
}

// A real object named at compile time follows an overriding member of the
// same name in the current owner.
NamedObject* ReresolveObject(NamedObject* designator, NamedObject* owner) {
  if (!owner || owner == designator || designator->IsAnonymous()) return designator;
  SearchResult found;
  owner->SearchScope(designator->Name(), owner, found, 1);
  NamedObject* hit = FirstHit(found);
  if (!hit) return designator;
  if (!hit->IsExpr() || !IsObjectClass(StaticTypeOf(hit))) return hit;
  if (CategoryOf(hit) == kCategoryFrozenName) {
    TaggedValue value;
    static_cast<ObjName*>(hit)->GetValue(owner, value);
    NamedObject* object = HeldObject(value);
    value.Clearance();
    if (object) return object;
  }
  return designator;
}

// The object a reference literal holds, or what its name means in the owner.
NamedObject* ResolveHeldObject(RefLiteral* literal, NamedObject* owner) {
  NamedObject* held = literal->object;
  if (!owner || !held || held->IsAnonymous()) return held;
  SearchResult found;
  NamedObject* scope = owner->SearchScope(held->Name(), owner, found, 1);
  NamedObject* hit = FirstHit(found);
  if (!hit) return held;
  if (!hit->IsExpr() || !IsObjectClass(StaticTypeOf(hit))) return hit;
  if (CategoryOf(hit) == kCategoryFrozenName && scope) {
    TaggedValue value;
    static_cast<ObjName*>(hit)->GetValue(scope, value);
    NamedObject* object = HeldObject(value);
    value.Clearance();
    if (object) return object;
  }
  return held;
}

// A member expression designator: what its member names in the holder.
NamedObject* MemberDesignated(NamedObject* holder, NamedObject* name, TaggedValue& reference, bool& decided) {
  decided = true;
  const unsigned long category = CategoryOf(name);
  if (category == kCategoryFrozenName) {
    auto* member = static_cast<ObjFrozenName*>(name);
    if (!member->type || !member->type->IsSubtypeOf(KernelType(kKernelObject))) return holder;
    ReadName(member, holder, reference);
    return HeldObject(reference);
  }
  if (category == kCategoryVariableName && name->GetFaceType() && name->GetFaceType()->IsClass())
    return HeldObject(static_cast<VariableName*>(name)->stored);
  if (category == kCategoryMeltedClass) return static_cast<ObjType*>(name)->FirstInstance();
  if (!name->IsExpr() && name->IsSingleton()) {
    SearchResult found;
    holder->SearchScope(name->Name(), holder, found, 0);
    return FirstHit(found);
  }
  decided = false;
  return nullptr;
}

NamedObject* ResolveExpression(ObjEnvironment* env, ObjExpr* designator, TaggedValue& reference) {
  NamedObject* name = nullptr;
  TaggedValue attribute;
  NamedObject* holder = designator->EvaluateName(env, name, attribute);
  if (name && holder && designator->ExprCategory() == kCategoryMemberExpr) {
    bool decided = false;
    NamedObject* answer = MemberDesignated(holder, name, reference, decided);
    if (decided) return answer;
  }
  if (name) {
    ObjType* type = StaticTypeOf(name);
    ReadName(name, holder, reference);
    if (reference.tag == nullptr && type) reference.tag = type;
    return type && type->IsClass() ? HeldObject(reference) : nullptr;
  }
  if (!holder) return nullptr;
  if (CategoryOf(holder) == kCategoryObjectValue) {
    ReadName(holder, nullptr, reference);
    NamedObject* object = HeldObject(reference);
    return object ? object : holder;
  }
  if (designator->ExprCategory() == kCategoryIndexExpr) return ElementObjectAt(attribute);
  return holder;
}

}  // namespace

VariableName* MemberVariable(NamedObject* name, NamedObject* holder) {
  if (!holder || !name) return nullptr;
  SearchResult found;
  holder->SearchDown(name->Name(), found);
  NamedObject* hit = NamedObjectOf(found.FirstFound());
  return CategoryOf(hit) == kCategoryVariableName ? static_cast<VariableName*>(hit) : nullptr;
}

// ---- ObjEnvironment --------------------------------------------------------------------

namespace {
uint64_t environmentSerial = 0;
}  // namespace

ObjEnvironment::ObjEnvironment(const char* name, NamedObject* parentObject)
    : NamedObject(kEnvironmentClassId, name, static_cast<NamedNode*>(parentObject)), serial(++environmentSerial) {}

ObjEnvironment::ObjEnvironment(const char* name, VNameTable* nameTable)
    : NamedObject(kEnvironmentClassId, name, nameTable), serial(++environmentSerial) {}

void ObjEnvironment::AddChild(NamedNode* child, const char* name) {
  ++version;
  NamedObject::AddChild(child, name);
}

NamedObject* ObjEnvironment::SearchName(const char* text, LocalHit& hit, ObjName*& name, TaggedValue& value) {
  name = nullptr;
  if (NamedObject* remembered = Remembered(hit)) return remembered;
  NamedObject* local = text && firstChild ? NamedObjectOf(MyChild(text)) : nullptr;
  if (!local) return SearchName(text, name, value);
  hit = {this, serial, version, local};
  return local;
}

NamedObject* ObjEnvironment::OwnerObject() {
  for (ObjEnvironment* env = this; env; env = AsEnvironment(env->parent))
    if (env->owner) return env->owner;
  return nullptr;
}

NamedObject* ObjEnvironment::GetOwner(TaggedValue& value) {
  for (ObjEnvironment* env = this; env; env = AsEnvironment(env->Encloser()))
    if (env->owner) return ResolveDesignator(env, env->owner, &value);
  return nullptr;
}

NamedObject* ObjEnvironment::SearchName(const char* text, ObjName*& name, TaggedValue& value) {
  name = nullptr;
  if (!text) return nullptr;
  bool ownerConsulted = false;
  for (ObjEnvironment* env = this; env; env = AsEnvironment(env->parent)) {
    if (env->firstChild) {
      if (NamedObject* local = NamedObjectOf(env->MyChild(text))) return local;
      if (NamedNode* input = env->MyChild("$input")) {
        SearchResult found;
        input->SearchDown(text, found);
        if (NamedObject* hit = FirstHit(found)) return hit;
      }
    }
    if (!env->owner || ownerConsulted) continue;
    ownerConsulted = true;
    NamedObject* resolved = ResolveDesignator(env, env->owner, &value);
    NamedObject* hit = nullptr;
    if (resolved) {
      SearchResult found;
      resolved->SearchScope(text, resolved, found, 1);
      hit = FirstHit(found);
    }
    // A with statement's owner lets the search go on outward; the owner
    // of the running code ends it.
    if (hit || !(env->flags & kEnvWithOwner)) return hit;
  }
  return nullptr;
}

// ---- Creating and deleting -------------------------------------------------------------

ObjEnvironment* CreateNewEnv(const char* name, ObjEnvironment* parent, ObjExpr* node) {
  ObjEnvironment* env =
      parent ? new ObjEnvironment(name, parent) : new ObjEnvironment(name, static_cast<VNameTable*>(nullptr));
  if (node) DeclareLocals(env, node);
  return env;
}

ObjEnvironment* CreateNewEnvOnlyNeed(ObjEnvironment* env, ObjExpr* node) {
  if (!node || !HasLocalDeclaration(node)) return env;
  ObjEnvironment* inner = new ObjEnvironment(nullptr, env);
  DeclareLocals(inner, node);
  return inner;
}

void DeleteEnv(ObjEnvironment* env) {
  if (!env) return;
  env->Remove();
  TreeNode::Free(env);
}

// ---- Designators -----------------------------------------------------------------------

NamedObject* ResolveDesignator(ObjEnvironment* env, NamedObject* designator, TaggedValue* reference) {
  TaggedValue scratch;
  TaggedValue& ref = reference ? *reference : scratch;
  ref = TaggedValue();
  if (!designator) return nullptr;
  NamedObject* owner = env ? env->OwnerObject() : nullptr;
  ObjExpr* expr = AsExpr(designator);
  NamedObject* answer = nullptr;
  if (!expr)
    answer = ReresolveObject(designator, owner);
  else if (expr->IsDynamicName())
    answer = expr->ExprCategory() == kCategoryRefLiteral ? ResolveHeldObject(static_cast<RefLiteral*>(expr), owner)
                                                         : HeldObject(ref);
  else
    answer = ResolveExpression(env, expr, ref);
  return answer;
}
