#include "engine/script/eval/statement_nodes.h"

#include <cstdio>
#include <cstring>

#include "engine/script/eval/eval_context.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/member_name.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_adapt_cost.h"

namespace {

// Converts a value into a kernel type; false when it does not convert.
bool ConvertsTo(int slot, TaggedValue& value, TaggedValue& converted) {
  ObjType* type = KernelType(slot);
  return ConvertOwned(type, value, nullptr, converted);
}

bool TypeMatches(ObjType* valueType, ObjType* caseType, unsigned long mode) {
  if (!valueType || !caseType) return false;
  return mode == kMatchSuper ? GetTypeAdaptCost(caseType, valueType) >= 0 : GetTypeAdaptCost(valueType, caseType) >= 0;
}

bool IsOneOf(NamedObject* node, const char* name) {
  return node && !node->IsAnonymous() && name && std::strcmp(node->Name(), name) == 0;
}

}  // namespace

NamedObject* TransferTarget(const TaggedValue& carrier) {
  return carrier.tag == KernelTag(kKernelObject) ? static_cast<NamedObject*>(carrier.value.p) : nullptr;
}

void SetTransferTarget(TaggedValue& carrier, NamedObject* target) {
  carrier.Clearance();
  carrier.tag = KernelTag(kKernelObject);
  carrier.value.p = target;
}

unsigned long EndBreakAt(ObjExpr* node, unsigned long result, TaggedValue& out, bool innermostToo) {
  if (!(result & EvalBreak)) return result;
  NamedObject* target = TransferTarget(out);
  if (target != node && !(innermostToo && !target)) return result;
  out.Clearance();
  return result & ~EvalBreak;
}

// ---- Local declarations --------------------------------------------------------------

ObjExprLocalName::ObjExprLocalName(const char* name, NamedNode* parentNode, ObjType* type, NamedObject* initial)
    : ObjExpr(name, parentNode), initialExpression(initial) {
  SetDeclaredType(type);
}

void ObjExprLocalName::Clearance() {
  SetDeclaredType(nullptr);
  ObjExpr::Clearance();
}

void* ObjExprLocalName::RefObjectDeleted(NamedObject* o) {
  if (o && o == declaredType) declaredType = nullptr;
  if (o && o == declaredClass_) declaredClass_ = nullptr;
  return ObjExpr::RefObjectDeleted(o);
}

// The script class is noted when the type is set: a class stays while names
// refer to it, but another declared type (an array type declared in the same
// object) may be freed before this name, and is then never asked again.
void ObjExprLocalName::SetDeclaredType(ObjType* type) {
  if (type == declaredType) return;
  RemoveReferringName(TrackedMeltedClass(declaredClass_), this);
  declaredType = type;
  declaredClass_ = TrackedMeltedClass(type);
  AddReferringName(declaredClass_, this);
}

ObjType* ObjExprLocalName::GetFaceType() { return declaredType ? declaredType : KernelType(kKernelAnyObject); }

NamedObject* ObjExprLocalName::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  if (!env) return nullptr;
  ObjName* unused = nullptr;
  TaggedValue shared;
  NamedObject* found = env->SearchName(Name(), unused, shared);
  name = found;
  return found;
}

ValueMemberName* ObjExprLocalName::LocalIn(ObjEnvironment* env) {
  const int slot = env->SlotOf(this);
  NamedObject* existing = env->LocalAt(slot, this);
  if (CategoryOf(existing) == kCategoryValueMemberName) {
    auto* local = static_cast<ValueMemberName*>(existing);
    TaggedValue empty(declaredType, ZeroValue());
    local->SetValue(empty);
    return local;
  }
  ValueMemberName* local = env->BindVariable(this, declaredType, existing);
  // A tuple, array or stream local starts with a zero-filled instance, as a
  // member does, so its elements can be stored before anything is assigned.
  if (declaredType && declaredType->StaticSize() > 0) {
    TaggedValue empty(declaredType, ZeroValue());
    local->SetValue(empty);
  }
  return local;
}

unsigned long ObjExprLocalName::ApplyDeclaredType(ObjEnvironment* env, ValueMemberName* local) {
  const unsigned long category = declaredType ? declaredType->ExprCategory() : 0;
  if (category == kCategoryTypeOf) {
    NamedObject* name = nullptr;
    TaggedValue reference;
    NamedObject* type = declaredType->EvaluateName(env, name, reference);
    if (type && type->IsType()) local->stored.tag = static_cast<ObjType*>(type);
  }
  if (category == kCategoryTypeTypeName) {
    ObjName* unused = nullptr;
    TaggedValue shared;
    NamedObject* binding = env->SearchName(declaredType->Name(), unused, shared);
    TaggedValue value;
    if (!binding || !binding->ToValue(value)) return EvalFailed;
    TaggedValue copy;
    if (OwnedCopy(value, copy)) local->SetValue(copy);
  }
  return 0;
}

unsigned long ObjExprLocalName::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!env) return EvalFailed;
  ValueMemberName* local = LocalIn(env);
  const unsigned long result = ApplyDeclaredType(env, local);
  if (!initialExpression) return result;
  out.Clearance();
  // The initial expression sees the declared type; a native that frees
  // the old result first must find nothing to free.
  out = TaggedValue(declaredType, ZeroValue());
  // A failed initial expression fails the declaration, which is reported as
  // every failed statement is; the local keeps the zero of its type.
  if (initialExpression->Evaluate(env, out, 1) & EvalFailed) {
    out.Clearance();
    return result | EvalFailed;
  }
  if (StoresDirectly(local, out)) return result;
  TaggedValue stored;
  const bool typed = out.tag != nullptr;
  const bool converted = declaredType ? ConvertTakingOver(out, stored) : OwnedCopy(out, stored);
  out.Clearance();
  if (!converted) {
    if (!typed) NoteValueWithoutType(Name());
    return EvalFailed;
  }
  local->SetValue(stored);
  return result;
}

// A number, character or truth value of exactly the declared type goes
// straight into the local's value place: the local still holds the zero of
// its type and owns nothing, so only the bytes change.
bool ObjExprLocalName::StoresDirectly(ValueMemberName* local, TaggedValue& value) {
  const ValueType kind = value.Kind();
  if (!declaredType || value.tag != declaredType || IsObjectCode(kind) || !IsCopiedByValue(kind)) return false;
  if (local->stored.tag != declaredType) return false;
  local->stored.value = value.value;
  value.tag = nullptr;
  return true;
}

// The conversion into the declared type. The evaluated value is this
// declaration's own and is dropped afterwards, so a text already of the
// declared type, or a result that kept the evaluated block under the same
// tag, takes that block over instead of copying it.
bool ObjExprLocalName::ConvertTakingOver(TaggedValue& value, TaggedValue& converted) {
  converted = TaggedValue();
  if (value.tag == declaredType && value.Kind() == kValueString) {
    converted = value;
    value = TaggedValue();
    return true;
  }
  TaggedValue raw;
  if (declaredType->InstanceConvertFrom(raw, value, nullptr) < 0) return false;
  const bool shared = IsPointerKind(raw.Kind()) && raw.value.p && raw.value.p == value.value.p;
  if (!shared) {
    converted = raw;
    return true;
  }
  if (raw.tag == value.tag && MayOwnBlock(raw.Kind())) {
    converted = raw;
    value = TaggedValue();
    return true;
  }
  return OwnedCopy(raw, converted);
}

// ---- Compound statements -----------------------------------------------------------------

ObjExprCompound::ObjExprCompound(const char* name, NamedNode* parentNode) : ObjExpr(name, parentNode) {}

void ObjExprCompound::Clearance() {
  statements.Clearance();
  places_.clear();
  ObjExpr::Clearance();
}

void ObjExprCompound::AddExpr(NamedObject* statement, SourcePlace place) {
  // Only expressions run: the list holds them alone, so a pass over it asks
  // no statement what it is.
  if (!statement || !statement->IsExpr()) return;
  statements.Append(statement);
  if (place.line >= 0) places_.emplace_back(statement, place);
}

SourcePlace ObjExprCompound::PlaceOf(const NamedObject* statement) const {
  for (const auto& [listed, place] : places_)
    if (listed == statement) return place;
  return {};
}

unsigned long ObjExprCompound::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!firstChild) return 0;
  ObjEnvironment* inner = ownEnvironment ? EnterFrame(env) : env;
  unsigned long result = 0;
  // The walking position is this evaluation's own: a recursive evaluation
  // of the same compound keeps its place.
  auto* head = statements.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next()) {
    NamedObject* statement = link->item;
    if (!statement) continue;
    result = statement->Evaluate(inner, out, 1);
    if (result & EvalFailed) {
      ReportScriptFailure(inner ? inner->OwnerObject() : nullptr, PlaceOf(statement));
      if (ApplicationQuitting()) break;
      result &= ~EvalFailed;
    }
    if (result & (EvalReturn | EvalBreak | EvalContinue)) break;
    out.Clearance();
  }
  if (inner != env) LeaveFrame(inner);
  return EndBreakAt(this, result, out, false);
}

ObjExprCaseGroup::ObjExprCaseGroup(const char* name, NamedNode* parentNode, long value, ObjExprCaseGroup* first)
    : ObjExprCompound(name, parentNode), caseValue(value), firstLabel(first) {}

unsigned long ObjExprCaseGroup::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) {
  if (firstLabel && firstLabel != this) return firstLabel->Evaluate(env, out, deep);
  return ObjExprCompound::Evaluate(env, out, deep);
}

ObjExprInspectCase::ObjExprInspectCase(const char* name, NamedNode* parentNode, ObjType* type, unsigned long mode)
    : ObjExprCompound(name, parentNode), caseType(type), matchMode(mode) {}

unsigned long ObjExprInspectCase::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  return body ? body->Evaluate(env, out, 1) : 0;
}

// ---- Branches ------------------------------------------------------------------------------

ObjExprIf::ObjExprIf(const char* name, NamedNode* parentNode, NamedObject* conditionExpr, NamedObject* thenStatement,
                     NamedObject* elseStatement)
    : ObjExpr(name, parentNode), condition(conditionExpr), thenPart(thenStatement), elsePart(elseStatement) {}

unsigned long ObjExprIf::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!condition) return EvalFailed;
  unsigned long result = 0;
  const bool holds = test_.Holds(condition, env, result);
  if (result & EvalFailed) return result;
  NamedObject* branch = holds ? thenPart : elsePart;
  return branch ? branch->Evaluate(env, out, 1) : 0;
}

ObjExprSwitch::ObjExprSwitch(const char* name, NamedNode* parentNode, NamedObject* selectorExpr)
    : ObjExpr(name, parentNode), selector(selectorExpr) {}

unsigned long ObjExprSwitch::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!selector) return EvalFailed;
  TaggedValue value;
  unsigned long result = selector->Evaluate(env, value, 1);
  if (result & EvalFailed) {
    value.Clearance();
    return result;
  }
  TaggedValue number;
  const bool converted = ConvertsTo(kKernelInt, value, number);
  value.Clearance();
  if (!converted) return EvalFailed;
  char name[16];
  std::snprintf(name, sizeof name, "%u", number.value.u);
  number.Clearance();
  NamedObject* group = NamedObjectOf(MyChild(name));
  if (!group) group = NamedObjectOf(MyChild("default"));
  if (!group) return 0;
  result = group->Evaluate(env, out, 1);
  return EndBreakAt(this, result, out, true);
}

ObjExprInspect::ObjExprInspect(const char* name, NamedNode* parentNode, ObjExprLocalName* bound,
                               NamedObject* inspectedExpr)
    : ObjExpr(name, parentNode), boundName(bound), inspected(inspectedExpr) {}

NamedObject* ObjExprInspect::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  if (boundName && IsOneOf(boundName, name)) {
    r.AddName(boundName, nullptr);
    return this;
  }
  return ObjExpr::SearchScope(name, scope, r, climb);
}

ObjExprInspectCase* ObjExprInspect::ChooseCase(ObjType* valueType) {
  ObjExprInspectCase* fallback = nullptr;
  TreeNode* first = firstChild;
  for (TreeNode* node = first; node; node = node->Next() == first ? nullptr : node->Next()) {
    NamedObject* child = NamedObjectOf(node);
    if (CategoryOf(child) != kCategoryInspectCase) continue;
    auto* item = static_cast<ObjExprInspectCase*>(child);
    if (IsOneOf(item, "default")) {
      if (!fallback) fallback = item;
      continue;
    }
    // A case whose type was not found ends the walk.
    if (!item->caseType) return fallback;
    if (TypeMatches(valueType, item->caseType, item->matchMode)) return item;
  }
  return fallback;
}

unsigned long ObjExprInspect::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!inspected) return EvalFailed;
  TaggedValue value;
  const unsigned long result = inspected->Evaluate(env, value, 1);
  if (result & EvalFailed) {
    value.Clearance();
    return result;
  }
  ObjType* type = value.Type();
  if (type && type->ExprCategory() == kCategoryTypeTypeName) type = type->GetFaceType();
  ObjExprInspectCase* chosen = ChooseCase(type);
  if (!chosen) {
    value.Clearance();
    return 0;
  }
  return EvaluateCase(env, chosen, value, out);
}

unsigned long ObjExprInspect::EvaluateCase(ObjEnvironment* env, ObjExprInspectCase* chosen, TaggedValue& value,
                                           TaggedValue& out) {
  ObjEnvironment* inner = EnterFrame(env);
  if (boundName)
    inner->BindLocal(boundName, new ObjectValue(UnlistedNode{}, value));
  else
    value.Clearance();
  const unsigned long result = chosen->Evaluate(inner, out, 1);
  LeaveFrame(inner);
  return EndBreakAt(this, result, out, true);
}

ObjExprAssumedName::ObjExprAssumedName(const char* name, NamedNode* parentNode, NamedObject* testedExpr,
                                       unsigned long mode, ObjType* type)
    : ObjExpr(name, parentNode), tested(testedExpr), matchMode(mode) {
  SetAssumedType(type);
}

void ObjExprAssumedName::Clearance() {
  SetAssumedType(nullptr);
  ObjExpr::Clearance();
}

void* ObjExprAssumedName::RefObjectDeleted(NamedObject* o) {
  if (o && o == assumedType) assumedType = nullptr;
  return ObjExpr::RefObjectDeleted(o);
}

void ObjExprAssumedName::SetAssumedType(ObjType* type) {
  if (type == assumedType) return;
  RemoveReferringName(TrackedMeltedClass(assumedType), this);
  assumedType = type;
  AddReferringName(TrackedMeltedClass(type), this);
}

ObjType* ObjExprAssumedName::GetFaceType() { return assumedType ? assumedType : ObjExpr::GetFaceType(); }

ObjExprAssume::ObjExprAssume(const char* name, NamedNode* parentNode, ObjExprAssumedName* assumed,
                             NamedObject* thenStatement, NamedObject* elseStatement)
    : ObjExpr(name, parentNode), assumedName(assumed), thenPart(thenStatement), elsePart(elseStatement) {}

NamedObject* ObjExprAssume::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  if (assumedName && IsOneOf(assumedName, name)) {
    r.AddName(assumedName, nullptr);
    return this;
  }
  return ObjExpr::SearchScope(name, scope, r, climb);
}

unsigned long ObjExprAssume::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!assumedName || !assumedName->tested || !assumedName->assumedType) return EvalFailed;
  TaggedValue value;
  unsigned long result = assumedName->tested->Evaluate(env, value, 1);
  if (result & EvalFailed) {
    value.Clearance();
    return result;
  }
  ObjType* type = value.Type();
  if (NamedObject* object = HeldObject(value)) type = object->MyClass();
  const bool holds = TypeMatches(type, assumedName->assumedType, assumedName->matchMode);
  ObjEnvironment* inner = EnterFrame(env);
  inner->BindLocal(assumedName, new ObjectValue(UnlistedNode{}, value));
  NamedObject* branch = holds && thenPart ? thenPart : elsePart;
  result = branch ? branch->Evaluate(inner, out, 1) : 0;
  LeaveFrame(inner);
  return result;
}

// ---- With, assert, return, break, continue ----------------------------------------------

ObjExprWith::ObjExprWith(const char* name, NamedNode* parentNode, ObjExprLocalName* bound, NamedObject* objectExpr,
                         NamedObject* bodyStatement)
    : ObjExpr(name, parentNode), boundName(bound), object(objectExpr), body(bodyStatement) {}

NamedObject* ObjExprWith::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  if (boundName && IsOneOf(boundName, name)) {
    r.AddName(boundName, nullptr);
    return this;
  }
  if (boundName) {
    if (ObjType* type = boundName->GetFaceType()) type->SearchMember(name, r);
    if (r.Found()) return this;
  } else if (object && object->SearchScope(name, object, r, 0)) {
    return this;
  }
  return ObjExpr::SearchScope(name, scope, r, climb);
}

unsigned long ObjExprWith::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!object) return EvalFailed;
  if (!body) return 0;
  TaggedValue value;
  unsigned long result = object->Evaluate(env, value, 1);
  if (result & EvalFailed) {
    value.Clearance();
    return result;
  }
  ObjEnvironment* inner = EnterFrame(env);
  if (boundName) {
    inner->BindLocal(boundName, new ObjectValue(UnlistedNode{}, value));
  } else {
    if (NamedObject* target = HeldObject(value)) {
      inner->owner = target;
      inner->flags |= kEnvWithOwner;
    }
    value.Clearance();
  }
  result = body->Evaluate(inner, out, 1);
  LeaveFrame(inner);
  return EndBreakAt(this, result, out, false);
}

ObjExprAssert::ObjExprAssert(const char* name, NamedNode* parentNode, NamedObject* conditionExpr)
    : ObjExpr(name, parentNode), condition(conditionExpr) {}

unsigned long ObjExprAssert::Evaluate(ObjEnvironment* env, TaggedValue&, unsigned char) {
  if (!condition) return EvalFailed;
  TaggedValue value;
  const unsigned long result = condition->Evaluate(env, value, 1);
  if (result & EvalFailed) {
    value.Clearance();
    return result;
  }
  TaggedValue truth;
  const bool converted = ConvertsTo(kKernelBool, value, truth);
  value.Clearance();
  truth.Clearance();
  return converted ? 0 : EvalFailed;
}

ObjExprReturn::ObjExprReturn(const char* name, NamedNode* parentNode, NamedObject* valueExpr)
    : ObjExpr(name, parentNode), value(valueExpr) {}

unsigned long ObjExprReturn::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!value) {
    out.Clearance();
    return EvalReturn;
  }
  return valueRead_.Read(value, env, out) | EvalReturn;
}

ObjExprBreak::ObjExprBreak(const char* name, NamedNode* parentNode, NamedObject* targetStatement)
    : ObjExpr(name, parentNode), target(targetStatement) {}

unsigned long ObjExprBreak::Evaluate(ObjEnvironment*, TaggedValue& out, unsigned char) {
  SetTransferTarget(out, target);
  return EvalBreak;
}

ObjExprContinue::ObjExprContinue(const char* name, NamedNode* parentNode, NamedObject* targetStatement)
    : ObjExpr(name, parentNode), target(targetStatement) {}

unsigned long ObjExprContinue::Evaluate(ObjEnvironment*, TaggedValue& out, unsigned char) {
  SetTransferTarget(out, target);
  return EvalContinue;
}
