#include "engine/script/types/member_name.h"

#include "engine/core/core_context.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"

// ---- MemberName ----------------------------------------------------------------------

MemberName::MemberName(const char* name, NamedNode* parentNode, ObjType* type)
    : ObjName(kValueRef, name, parentNode), declaredType(type) {
  AddReferringName(TrackedMeltedClass(type), this);
}

void MemberName::Clearance() {
  RemoveReferringName(TrackedMeltedClass(declaredType), this);
  ObjName::Clearance();
}

ObjType* MemberName::GetFaceType() { return declaredType ? declaredType : ObjName::GetFaceType(); }

VariableName* MemberName::VariableIn(void* object) {
  auto* holder = static_cast<NamedObject*>(object);
  if (!holder) return nullptr;
  if (NamedObject* control = holder->GetControlNode(nullptr, nullptr)) holder = control;
  SearchResult found;
  holder->SearchDown(Name(), found);
  ObjExpr* match = ExprOf(found.FirstFound());
  return match && match->ExprCategory() == kCategoryVariableName ? static_cast<VariableName*>(match) : nullptr;
}

unsigned MemberName::GetValue(void* object, TaggedValue& out) {
  VariableName* variable = VariableIn(object);
  return variable ? variable->GetValue(out) : 0;
}

unsigned long MemberName::SetValue(void* object, TaggedValue& value, NamedObject* owner) {
  VariableName* variable = VariableIn(object);
  return variable ? variable->SetValue(object, value, owner) : 0;
}

NamedObject* MemberName::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  NamedObject* first = env ? env->OwnerObject() : nullptr;
  if (!first) return nullptr;
  const SearchStamp stamp = SearchStamp::Of(first);
  if (const OwnerAndVariable* kept = found_ ? found_->At(stamp) : nullptr) {
    name = kept->variable;
    return kept->owner;
  }
  NamedObject* answer = SearchOwners(first, name);
  if (found_) found_->Forget();
  if (answer && name && name != this) {
    if (!found_) found_ = std::make_unique<FoundAgain<OwnerAndVariable>>();
    found_->Keep(stamp, {answer, name});
  }
  return answer;
}

// From `first` outward, the first owner holding a variable of this name
// (`name` is that variable); another match found first answers itself with
// this node as `name`.
NamedObject* MemberName::SearchOwners(NamedObject* first, NamedObject*& name) {
  // The name and each owner's search read the name table: one entry of the
  // lock for the whole walk.
  GlobalLock lock;
  for (NamedObject* owner = first; owner; owner = owner->Encloser()) {
    NamedObject* holder = owner->GetControlNode(nullptr, nullptr);
    NamedObject* match = NamedObjectOf((holder ? holder : owner)->MyChild(Name()));
    if (!match) continue;
    ObjExpr* expr = ExprOf(match);
    if (expr && expr->ExprCategory() == kCategoryVariableName) {
      name = match;
      return owner;
    }
    name = this;
    return match;
  }
  return nullptr;
}

unsigned long MemberName::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) {
  if (!declaredType) return 1;
  NamedObject* name = nullptr;
  TaggedValue reference;
  if (!EvaluateName(env, name, reference) || name == this || !name) return 1;
  auto* variable = static_cast<VariableName*>(name);
  if (deep)
    variable->GetValue(out);
  else
    out = variable->stored;
  return 0;
}

// ---- UntrackedMemberName -------------------------------------------------------------

UntrackedMemberName::UntrackedMemberName(const char* name, NamedNode* parentNode, ObjType* type)
    : MemberName(name, parentNode, type) {
  RemoveReferringName(TrackedMeltedClass(type), this);
}

// An untracked name was never registered, so MemberName's unregistering is skipped.
void UntrackedMemberName::Clearance() { ObjName::Clearance(); }  // NOLINT(bugprone-parent-virtual-call)

// ---- ValueMemberName -----------------------------------------------------------------

DataShared* ValueMemberName::HeldSharedData() {
  TypeTag* shared = KernelTag(kKernelDataShared);
  return shared && stored.tag == shared ? static_cast<DataShared*>(stored.value.p) : nullptr;
}

void ValueMemberName::Leave(DataShared* shared) {
  // While the tree is torn down the shared data may be gone already.
  const bool treeFreed = g_scriptContext && (g_scriptContext->StateFlags & kStateTreeFreed);
  if (shared && !treeFreed) UnregisterSharedData(shared, this);
}

void ValueMemberName::Rejoin(DataShared* old) {
  if (DataShared* now = HeldSharedData()) now->Register(this);
  Leave(old);
}

unsigned long ValueMemberName::SetValue(void* holder, TaggedValue& value, NamedObject* owner) {
  DataShared* old = HeldSharedData();
  const unsigned long answer = VariableName::SetValue(holder, value, owner);
  Rejoin(old);
  return answer;
}

bool ValueMemberName::SetValue(TaggedValue& value) {
  DataShared* old = HeldSharedData();
  const bool answer = VariableName::SetValue(value);
  Rejoin(old);
  return answer;
}

void* ValueMemberName::RefObjectDeleted(NamedObject* deleted) {
  DataShared* shared = HeldSharedData();
  if (!deleted || static_cast<NamedObject*>(shared) != deleted) return VariableName::RefObjectDeleted(deleted);
  stored.value.p = nullptr;
  return &stored.value;
}

void ValueMemberName::Renew(ObjType* type) {
  Leave(HeldSharedData());
  Retype(type);
}

void ValueMemberName::Clearance() {
  Leave(HeldSharedData());
  VariableName::Clearance();
}
