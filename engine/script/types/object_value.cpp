#include "engine/script/types/object_value.h"

#include <utility>
#include <vector>

#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"

namespace {
// The class identifier every value node starts with.
constexpr unsigned long kValueNodeClassID = 35;
}  // namespace

ObjectValue::ObjectValue(const char* name, NamedObject* parent)
    : ObjExpr(kValueNodeClassID, name, static_cast<NamedNode*>(parent)) {
  headerBits_ |= kHeaderClassOfValue;
}

ObjectValue::ObjectValue(const char* name, NamedObject* parent, TaggedValue& in)
    : ObjExpr(kValueNodeClassID, name, static_cast<NamedNode*>(parent)) {
  headerBits_ |= kHeaderClassOfValue;
  TakeOver(in);
  KeepClassOfValue();
}

ObjectValue::ObjectValue(UnlistedNode unlisted, TaggedValue& in) : ObjExpr(kValueNodeClassID, unlisted) {
  headerBits_ |= kHeaderClassOfValue;
  TakeOver(in);
  KeepClassOfValue();
}

unsigned long ObjectValue::ClassOfValue() {
  ObjType* type = value.Type();
  return type ? type->ClassID() : 0;
}

ObjType* ObjectValue::GetFaceType() { return value.Type(); }

bool ObjectValue::ToValue(TaggedValue& out) {
  out = value;
  return true;
}

unsigned long ObjectValue::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) {
  if (!value.tag || !IsCopiedByValue(value.tag->KnownKind())) return ObjExpr::Evaluate(env, out, deep);
  out = value;
  return 0;
}

bool ObjectValue::SetValue(TaggedValue& in) {
  if (TakeNumberSimply(in)) return true;
  TaggedValue old = value;
  // The new value is registered first: the same DataShared given again
  // must not lose its last user on the way.
  TakeOver(in);
  // The held block given back again is kept, not freed.
  const bool sameBlock = IsPointerKind(old.Kind()) && old.Kind() == value.Kind() && old.value.p == value.value.p;
  if (!sameBlock) Release(old);
  KeepClassOfValue();
  return true;
}

// A number given to an empty holder, or nothing given to a holder of a
// number, registers and releases nothing: the words are simply taken.
bool ObjectValue::TakeNumberSimply(TaggedValue& in) {
  if (keptClass_) return false;
  const bool numberIntoEmpty = !value.tag && in.tag && IsNumberKind(in.tag->KnownKind());
  const bool emptyOverNumber = !in.tag && value.tag && IsNumberKind(value.tag->KnownKind());
  if (!numberIntoEmpty && !emptyOverNumber) return false;
  value = in;
  in.tag = nullptr;
  return true;
}

DataShared* ObjectValue::SharedDataOf(const TaggedValue& v) {
  TypeTag* shared = KernelTag(kKernelDataShared);
  return shared && v.tag == shared ? static_cast<DataShared*>(v.value.p) : nullptr;
}

namespace {
// A number is neither shared data nor typed by a script class: a holder of
// one has nothing to register.
bool HoldsNumber(const TaggedValue& v) { return v.tag && IsNumberKind(v.tag->KnownKind()); }
}  // namespace

void ObjectValue::TakeOver(TaggedValue& in) {
  value = in;
  in.tag = nullptr;
  if (HoldsNumber(value)) return;
  if (DataShared* shared = SharedDataOf(value)) shared->Register(this);
}

// A value typed by a script class keeps the class while the node holds it.
// The class kept is remembered, not read from the value again when it is
// given up: callers may write the value directly.
void ObjectValue::KeepClassOfValue() {
  ObjMeltedClass* now = value.tag && !HoldsNumber(value) ? TrackedMeltedClass(value.Type()) : nullptr;
  if (now == keptClass_) return;
  AddReferringName(now, this);
  ReleaseMeltedClass(std::exchange(keptClass_, now), this);
}

void ObjectValue::Release(TaggedValue& old) {
  if (HoldsNumber(old)) {
    old.tag = nullptr;
    return;
  }
  // While the tree is torn down the shared data may be gone already.
  const bool tearingDown = g_scriptContext && (g_scriptContext->StateFlags & kStateTreeFreed);
  if (DataShared* shared = SharedDataOf(old); shared && !tearingDown) UnregisterSharedData(shared, this);
  old.Clearance();
}

void* ObjectValue::RefObjectDeleted(NamedObject* deleted) {
  DataShared* shared = SharedDataOf(value);
  if (!deleted || static_cast<NamedObject*>(shared) != deleted) return ObjExpr::RefObjectDeleted(deleted);
  value.tag = nullptr;
  value.value = ZeroValue();
  return &value.value;
}

void ObjectValue::ReleaseValue() {
  Release(value);
  value.value = ZeroValue();
}

namespace {

void ReleaseHeldValue(ObjExpr* expr) {
  const unsigned long category = expr->ExprCategory();
  if (category == kCategoryObjectValue)
    static_cast<ObjectValue*>(expr)->ReleaseValue();
  else if (category == kCategoryVariableName || category == kCategoryValueMemberName)
    static_cast<VariableName*>(expr)->ReleaseValue();
}

}  // namespace

void FreeObjectTree(TreeNode* root) {
  if (!root) return;
  // The exit blocks see the tree whole.
  root->ExecuteExitFunc();
  std::vector<TreeNode*> pending{root};
  while (!pending.empty()) {
    TreeNode* node = pending.back();
    pending.pop_back();
    if (ObjExpr* expr = ExprOf(node)) ReleaseHeldValue(expr);
    for (TreeNode* child : ChildrenOf(node)) pending.push_back(child);
  }
  TreeNode::Free(root);
}

void ObjectValue::Clearance() {
  ReleaseValue();
  ReleaseMeltedClass(std::exchange(keptClass_, nullptr), this);
  ObjExpr::Clearance();
}
