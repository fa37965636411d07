#include "engine/script/eval/context_names.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/types/kernel_types.h"

namespace {

NamedObject* OwnerIn(ObjEnvironment* env) { return env ? env->OwnerObject() : nullptr; }

// The first match of `name` from `object` outward; a found member stands
// for the object that has it, and a frozen object attribute for the object
// it holds.
NamedObject* FoundFrom(NamedObject* owner, const char* name, bool& heldInMember) {
  heldInMember = false;
  SearchResult found;
  NamedObject* scope = owner->SearchScope(name, owner, found, 1);
  NamedObject* hit = NamedObjectOf(found.FirstFound());
  if (!hit) return nullptr;
  if (CategoryOf(hit) == kCategoryFrozenName) {
    heldInMember = true;
    if (!IsObjectClass(StaticTypeOf(hit))) return nullptr;
    TaggedValue value;
    static_cast<ObjName*>(hit)->GetValue(scope ? scope : owner, value);
    NamedObject* object = HeldObject(value);
    value.Clearance();
    return object;
  }
  if (hit->IsExpr()) return nullptr;
  return hit;
}

// Whether a search from `object` outward passes only objects and types,
// whose scopes change only with the classes and the name tables (an
// expression may search what it evaluates to).
bool SearchesOnlyObjects(NamedObject* object) {
  for (; object; object = object->Encloser())
    if (object->IsExpr() && !object->IsType()) return false;
  return true;
}

char* CopyText(const char* text) { return text ? NewString(text) : nullptr; }

}  // namespace

// ---- Self, owner, root -----------------------------------------------------------------

NamedObject* ScriptOwnerOf(NamedObject* object) {
  NamedObject* encloser = object ? object->Encloser() : nullptr;
  NamedObject* holderOwner = encloser ? encloser->Encloser() : nullptr;
  if (holderOwner && holderOwner->GetControlNode(nullptr, nullptr) == encloser) return holderOwner;
  return encloser;
}

ObjExprContextName::ObjExprContextName(const char* name, NamedNode* parentNode, NamedObject* staticContext)
    : ObjExpr(name, parentNode), context(staticContext) {}

NamedObject* ObjExprContextName::Encloser() { return context ? context->Encloser() : nullptr; }

NamedObject* ObjExprContextName::SearchScope(const char* name, NamedObject* scope, SearchResult& r,
                                             unsigned char climb) {
  if (!context) return nullptr;
  context->SearchScope(name, scope, r, climb);
  return r.Found() ? this : nullptr;
}

ObjType* ObjExprContextName::GetFaceType() {
  ObjType* type = context ? StaticTypeOf(context) : nullptr;
  return type ? type : KernelType(kKernelVoid);
}

unsigned long ObjExprContextName::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  SetObjectValue(out, Denoted(env));
  return 0;
}

NamedObject* ObjExprContextName::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  return Denoted(env);
}

ObjExprSelf::ObjExprSelf(const char* name, NamedNode* parentNode, NamedObject* staticContext)
    : ObjExprContextName(name, parentNode, staticContext) {}

NamedObject* ObjExprSelf::Denoted(ObjEnvironment* env) { return OwnerIn(env); }

ObjType* ObjExprSelf::GetFaceType(ObjEnvironment* env) {
  NamedObject* owner = OwnerIn(env);
  return owner ? owner->GetFaceType() : GetFaceType();
}

ObjExprOwner::ObjExprOwner(const char* name, NamedNode* parentNode, NamedObject* staticContext)
    : ObjExprContextName(name, parentNode, staticContext) {}

NamedObject* ObjExprOwner::Denoted(ObjEnvironment* env) { return ScriptOwnerOf(OwnerIn(env)); }

ObjExprRoot::ObjExprRoot(const char* name, NamedNode* parentNode, NamedObject* staticContext)
    : ObjExprContextName(name, parentNode, staticContext) {}

NamedObject* ObjExprRoot::Denoted(ObjEnvironment* env) {
  NamedObject* object = OwnerIn(env);
  while (object && object->parent) {
    NamedObject* encloser = object->Encloser();
    if (!encloser) break;
    object = encloser;
  }
  return object;
}

// ---- Scope selector ------------------------------------------------------------------

ObjExprScopeSelector::ObjExprScopeSelector(const char* name, NamedNode* parentNode, NamedObject* staticContext)
    : ObjExprContextName(name, parentNode, staticContext) {}

ObjType* ObjExprScopeSelector::SelectedClass() { return IsAnonymous() ? nullptr : ClassNamed(Name()); }

ObjType* ObjExprScopeSelector::GetFaceType() {
  ObjType* type = SelectedClass();
  return type ? type : KernelType(kKernelAny);
}

NamedObject* ObjExprScopeSelector::Denoted(ObjEnvironment* env) {
  ObjType* selected = SelectedClass();
  if (!selected) return nullptr;
  for (NamedObject* object = OwnerIn(env); object; object = object->Encloser())
    if (object->MyClass() == selected) return object;
  return nullptr;
}

unsigned long ObjExprScopeSelector::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  out = TaggedValue(GetFaceType(), ZeroValue());
  out.value.p = Denoted(env);
  return 0;
}

NamedObject* ObjExprScopeSelector::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  if (IsAnonymous()) return nullptr;
  const char* wanted = Name();
  for (NamedObject* object = OwnerIn(env); object; object = object->Encloser())
    for (ObjType* type = object->MyClass(); type && type->IsMeltedClass(); type = type->SuperClass())
      if (!type->IsAnonymous() && std::strcmp(type->Name(), wanted) == 0) return object;
  return nullptr;
}

// ---- Dynamic name ----------------------------------------------------------------------

ObjExprDynamicName::ObjExprDynamicName(const char* name, NamedNode* parentNode, const char* text,
                                       NamedObject* referencedNode, unsigned char searchPath, const char* pathText)
    : ObjExpr(name, parentNode),
      referencedName(CopyText(text)),
      referenced(referencedNode),
      pathSearch(searchPath),
      path(CopyText(pathText)) {}

void ObjExprDynamicName::Clearance() {
  MemFree(referencedName);
  referencedName = nullptr;
  MemFree(path);
  path = nullptr;
  ObjExpr::Clearance();
}

NamedObject* ObjExprDynamicName::SearchScope(const char* name, NamedObject*, SearchResult& r, unsigned char climb) {
  if (!referenced) return nullptr;
  referenced->SearchScope(name, referenced, r, climb);
  return this;
}

ObjType* ObjExprDynamicName::GetFaceType() {
  ObjType* type = referenced ? StaticTypeOf(referenced) : nullptr;
  return type ? type : ObjExpr::GetFaceType();
}

ObjType* ObjExprDynamicName::GetFaceType(ObjEnvironment* env) {
  TaggedValue value;
  Evaluate(env, value, 0);
  NamedObject* object = HeldObject(value);
  return object && object->MyClass() ? object->MyClass() : GetFaceType();
}

NamedObject* ObjExprDynamicName::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  return Designated(env);
}

NamedObject* ObjExprDynamicName::Designated(ObjEnvironment* env) {
  NamedObject* owner = OwnerIn(env);
  if (!owner) return nullptr;
  if (pathSearch && path) return SearchPath(owner);
  if (referencedName) return FoundFromOwner(owner);
  return owner;
}

// The referenced name searched from the owner outward finds the same
// object again while the owner, its class, the classes and the name tables
// stay: what a search finds among members and children changes only with
// them. An object read from a member may change any time: it is searched
// each time.
NamedObject* ObjExprDynamicName::FoundFromOwner(NamedObject* owner) {
  const SearchStamp stamp = SearchStamp::Of(owner);
  if (NamedObject* const* kept = found_.At(stamp)) return *kept;
  bool heldInMember = false;
  NamedObject* object = FoundFrom(owner, referencedName, heldInMember);
  found_.Forget();
  if (object && !heldInMember && SearchesOnlyObjects(owner)) found_.Keep(stamp, object);
  return object;
}

// What the path search from `owner` found last is found again while the
// owner, its class, the classes and the name tables stay as they were and
// no expression lies between the owner and the root.
NamedObject* ObjExprDynamicName::SearchPath(NamedObject* owner) {
  const SearchStamp stamp = SearchStamp::Of(owner);
  if (NamedObject* const* kept = pathFound_.At(stamp)) return *kept;
  NamedObject* object = SearchPathAnew(owner);
  pathFound_.Forget();
  if (object && SearchesOnlyObjects(owner)) pathFound_.Keep(stamp, object);
  return object;
}

// From the owner up its parents, the first object in whose scope the path
// is found, else the global script name. An object that is no expression
// finds a name first among its class's members, so an owner whose class
// had the path answers itself as long as the classes stay as they were.
NamedObject* ObjExprDynamicName::SearchPathAnew(NamedObject* owner) {
  const bool plainObject = !owner->IsExpr();
  ObjType* ownerClass = plainObject ? owner->MyClass() : nullptr;
  if (ownerClass && ownerClass == pathClass_ && pathEpoch_ == ClassEpoch()) return owner;
  for (NamedObject* object = owner; object; object = NamedObjectOf(object->parent)) {
    SearchResult found;
    if (object->SearchScope(path, object, found, 0)) {
      const bool byClass = object == owner && ownerClass && ownerClass->SearchMember(path);
      pathClass_ = byClass ? ownerClass : nullptr;
      pathEpoch_ = ClassEpoch();
      return object;
    }
  }
  SearchResult found;
  NamedObject* global = SearchGlobalScriptName(path, found);
  return global ? global : NamedObjectOf(found.FirstFound());
}

unsigned long ObjExprDynamicName::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  NamedObject* owner = OwnerIn(env);
  NamedObject* found = owner && referencedName ? FoundFromOwner(owner) : nullptr;
  if (found) SetObjectValue(out, found);
  return 0;
}

// ---- Type of an expression ----------------------------------------------------------------

namespace {

unsigned long TypeCodeOf(ObjExpr* expr) {
  ObjType* type = expr ? expr->GetFaceType() : nullptr;
  return type ? type->GetValueType() : kValueAny;
}

}  // namespace

ObjExprTypeOf::ObjExprTypeOf(const char* name, NamedNode* parentNode, ObjExpr* expr)
    : ObjType(TypeCodeOf(expr), name, NamedObjectOf(parentNode), nullptr), expression(expr) {
  // An object class's code is the class's own: the type takes no fresh one.
  const unsigned long code = TypeCodeOf(expr);
  if (IsObjectCode(code) && ClassID() != code) {
    ReleaseClassCode(ClassID());
    SetClassID(code);
  }
}

ObjType* ObjExprTypeOf::ExpressionType() {
  ObjType* type = expression ? expression->GetFaceType() : nullptr;
  return type == this ? nullptr : type;
}

NamedObject* ObjExprTypeOf::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  if (!expression) return nullptr;
  expression->SearchScope(name, scope, r, climb);
  return r.Found() ? this : nullptr;
}

unsigned long ObjExprTypeOf::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  return expression ? expression->Evaluate(env, out, 1) : EvalFailed;
}

NamedObject* ObjExprTypeOf::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  if (!expression) return nullptr;
  if (expression->IsType()) return expression->GetFaceType();
  NamedObject* found = nullptr;
  TaggedValue ignored;
  NamedObject* holder = expression->EvaluateName(env, found, ignored);
  NamedObject* named = found ? found : holder;
  return named ? StaticTypeOf(named) : nullptr;
}

bool ObjExprTypeOf::AcceptType(ObjType* from) {
  ObjType* type = ExpressionType();
  return type ? type->AcceptType(from) : ObjType::AcceptType(from);
}

unsigned char ObjExprTypeOf::Performs(const char* op) {
  ObjType* type = ExpressionType();
  return type ? type->Performs(op) : 0;
}

unsigned char ObjExprTypeOf::PerformsPrefix(const char* op) {
  ObjType* type = ExpressionType();
  return type ? type->PerformsPrefix(op) : 0;
}

void ObjExprTypeOf::SearchMember(const char* name, SearchResult& result) {
  if (ObjType* type = ExpressionType()) type->SearchMember(name, result);
}

ObjName* ObjExprTypeOf::SearchMember(const char* name) {
  ObjType* type = ExpressionType();
  return type ? type->SearchMember(name) : nullptr;
}

unsigned ObjExprTypeOf::StaticSize() {
  ObjType* type = ExpressionType();
  return type ? type->StaticSize() : 0;
}
