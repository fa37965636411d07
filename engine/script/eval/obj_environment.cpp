#include "engine/script/eval/obj_environment.h"

#include <atomic>
#include <cstring>

#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/member_name.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"

namespace {

// Gives a holder of a left frame's local back to the thread's pool; false
// when the pool does not take it (it is then freed). A holder that
// BindValue took is known to be a value holder.
bool KeepLocalHolder(NamedObject* holder);
bool KeepValueHolder(ObjectValue* holder);
// A value holder from the thread's pool (a new one when it is empty) that
// takes `value` over.
ObjectValue* TakeValueHolder(TaggedValue& value);
// A variable of `type` from the thread's pool (a new one when it is
// empty), and giving one back.
ValueMemberName* TakeVariable(ObjType* type);
bool KeepVariable(ValueMemberName* variable);

// A number: it owns nothing, and a holder of one keeps no class.
bool IsPlainNumberValue(const TaggedValue& value) { return value.tag && IsNumberKind(value.tag->KnownKind()); }

ObjEnvironment* AsEnvironment(TreeNode* node) {
  NamedObject* object = NamedObjectOf(node);
  return object && object->ClassID() == kEnvironmentClassId ? static_cast<ObjEnvironment*>(object) : nullptr;
}

// The first match of a search (the first synonym item when several).
NamedObject* FirstHit(SearchResult& found) { return NamedObjectOf(found.FirstFound()); }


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

void DeclareLocals(ObjEnvironment* env, ObjExpr* node) {
  ForEachChild(node, [&](TreeNode* child) {
    NamedObject* declaration = NamedObjectOf(child);
    if (CategoryOf(declaration) != kCategoryLocalName) return;
    auto* holder = new RefLiteral(UnlistedNode{});
    holder->objectClass = static_cast<ObjExpr*>(declaration)->GetFaceType();
    env->BindLocal(declaration, holder);
  });
}

VariableName* MemberVariable(NamedObject* name, NamedObject* holder) {
  if (!holder || !name) return nullptr;
  // A drawable keeps its script members in a holder of their own.
  NamedObject* controls = holder->GetControlNode(nullptr, nullptr);
  SearchResult found;
  (controls ? controls : holder)->SearchDown(name->Name(), found);
  NamedObject* hit = NamedObjectOf(found.FirstFound());
  return CategoryOf(hit) == kCategoryVariableName ? static_cast<VariableName*>(hit) : nullptr;
}

// ---- ObjEnvironment --------------------------------------------------------------------

namespace {
// Counted by the main thread and by loading threads, which compile under the
// global lock while the main thread runs scripts. Each thread takes a block
// of serials at a time, so that entering a frame needs no atomic step.
std::atomic<uint64_t> environmentSerial{0};
constexpr uint64_t kSerialBlock = 1024;

uint64_t NextEnvironmentSerial() {
  struct Block {
    uint64_t next = 0;
    uint64_t end = 0;
  };
  thread_local Block block;
  if (block.next == block.end) {
    block.next = environmentSerial.fetch_add(kSerialBlock, std::memory_order_relaxed) + 1;
    block.end = block.next + kSerialBlock;
  }
  return block.next++;
}
}  // namespace

ObjEnvironment::ObjEnvironment(const char* name, NamedObject* parentObject)
    : NamedObject(kEnvironmentClassId, name, static_cast<NamedNode*>(parentObject)),
      outer(AsEnvironment(parentObject)),
      serial(NextEnvironmentSerial()) {}

ObjEnvironment::ObjEnvironment(const char* name, VNameTable* nameTable)
    : NamedObject(kEnvironmentClassId, name, nameTable), serial(NextEnvironmentSerial()) {}

ObjEnvironment::ObjEnvironment(UnlistedNode unlisted)
    : NamedObject(kEnvironmentClassId, unlisted), serial(NextEnvironmentSerial()) {}

void ObjEnvironment::Renew(ObjEnvironment* enclosing) {
  outer = enclosing;
  owner = nullptr;
  word = 0;
  sourceFolder = nullptr;
  flags = 0;
  serial = NextEnvironmentSerial();
  version = 0;
}

// ---- Locals ----------------------------------------------------------------------------

const char* ObjEnvironment::SlotName(const Slot& slot) {
  if (!slot.declaration) return slot.fixedName;
  return slot.declaration->IsAnonymous() ? nullptr : slot.declaration->Name();
}

NamedObject* ObjEnvironment::Local(const char* text) {
  if (!text) return nullptr;
  for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
    const char* name = SlotName(*slot);
    if (name && std::strcmp(name, text) == 0) return HolderOf(*slot);
  }
  return firstChild ? NamedObjectOf(MyChild(text)) : nullptr;
}

int ObjEnvironment::SlotOf(NamedNode* declaration) const {
  if (!declaration) return -1;
  for (size_t i = slots_.size(); i-- > 0;)
    if (slots_[i].declaration == declaration) return int(i);
  return -1;
}

const char* ObjEnvironment::NameOfLocal(const NamedObject* holder) {
  if (!holder) return nullptr;
  for (ObjEnvironment* env = this; env; env = env->outer)
    for (auto slot = env->slots_.rbegin(); slot != env->slots_.rend(); ++slot)
      if (slot->holder == holder || slot->variable == holder) return env->SlotName(*slot);
  return nullptr;
}

namespace {
VariableName* AsLocalVariable(NamedObject* holder) {
  const unsigned long category = CategoryOf(holder);
  return category == kCategoryVariableName || category == kCategoryValueMemberName ? static_cast<VariableName*>(holder)
                                                                                   : nullptr;
}

// The value a local's holder keeps in place: a variable's or a value
// holder's; null for any other holder.
TaggedValue* HeldLocalValue(NamedObject* holder, VariableName* variable) {
  if (variable) return &variable->stored;
  return CategoryOf(holder) == kCategoryObjectValue ? &static_cast<ObjectValue*>(holder)->value : nullptr;
}
}  // namespace

void ObjEnvironment::BindLocal(NamedNode* declaration, NamedObject* holder, const char* fixedName) {
  if (!holder) return;
  ++version;
  VariableName* variable = AsLocalVariable(holder);
  ++holderSlots_;
  slots_.push_back({declaration, fixedName, holder, variable, HeldLocalValue(holder, variable), Pooled::kNo});
}

void ObjEnvironment::BindValue(NamedNode* declaration, TaggedValue& value, const char* fixedName) {
  ++version;
  if (valuePlacesUsed_ < kValuePlaces && IsPlainNumberValue(value)) {
    TaggedValue* place = &valuePlaces_[valuePlacesUsed_++];
    *place = value;
    value.tag = nullptr;
    slots_.push_back({declaration, fixedName, nullptr, nullptr, place, Pooled::kValuePlace});
    return;
  }
  ObjectValue* holder = TakeValueHolder(value);
  ++holderSlots_;
  slots_.push_back({declaration, fixedName, holder, nullptr, &holder->value, Pooled::kValueHolder});
}

ValueMemberName* ObjEnvironment::BindVariable(NamedNode* declaration, ObjType* type, NamedObject* replaced) {
  // A variable of a script class is counted among the class's referring
  // names when it is made: it is made for its local alone.
  const bool pooled = !TrackedMeltedClass(type);
  ValueMemberName* variable = pooled ? TakeVariable(type) : new ValueMemberName(UnlistedNode{}, type);
  if (replaced)
    ReplaceLocal(replaced, variable);
  else
    BindLocal(declaration, variable);
  if (!pooled) return variable;
  for (size_t i = slots_.size(); i-- > 0;)
    if (slots_[i].holder == variable) {
      slots_[i].pooled = Pooled::kVariable;
      break;
    }
  return variable;
}

NamedObject* ObjEnvironment::GiveHolder(Slot& slot) {
  if (slot.pooled != Pooled::kValuePlace) return nullptr;
  ObjectValue* holder = TakeValueHolder(*slot.value);
  ++holderSlots_;
  slot.holder = holder;
  slot.value = &holder->value;
  slot.pooled = Pooled::kValueHolder;
  return holder;
}

void ObjEnvironment::ReplaceLocal(NamedObject* old, NamedObject* holder) {
  for (Slot& slot : slots_)
    if (slot.holder == old) {
      ++version;
      slot.holder = holder;
      slot.variable = AsLocalVariable(holder);
      slot.value = HeldLocalValue(holder, slot.variable);
      slot.pooled = Pooled::kNo;
      TreeNode::Free(old);
      return;
    }
}

void ObjEnvironment::FreeLocals() {
  if (holderSlots_ == 0) {
    // Numbers in value places alone, as the parameters of most calls: a
    // number owns nothing, and its place is reached only through its slot.
    slots_.clear();
    valuePlacesUsed_ = 0;
    ++version;
    return;
  }
  // The newest first, as a tree frees its children from the last.
  while (!slots_.empty()) {
    const Slot& slot = slots_.back();
    NamedObject* holder = slot.holder;
    bool kept = false;
    switch (slot.pooled) {
      case Pooled::kValueHolder: kept = KeepValueHolder(static_cast<ObjectValue*>(holder)); break;
      case Pooled::kVariable: kept = KeepVariable(static_cast<ValueMemberName*>(holder)); break;
      case Pooled::kNo: kept = KeepLocalHolder(holder); break;
      // A number owns nothing: its place is simply emptied.
      case Pooled::kValuePlace: slot.value->tag = nullptr; kept = true; break;
    }
    slots_.pop_back();
    if (!kept) TreeNode::Free(holder);
  }
  holderSlots_ = 0;
  valuePlacesUsed_ = 0;
  ++version;
}

void ObjEnvironment::Clearance() {
  FreeLocals();
  NamedObject::Clearance();
}

void ObjEnvironment::AddChild(NamedNode* child, const char* name) {
  ++version;
  if (table) {
    NamedObject::AddChild(child, name);
    return;
  }
  AppendChildren(child);
  child->table = nullptr;
  child->id = 0;
}

NamedObject* ObjEnvironment::SearchName(const char* text, LocalHit& hit, ObjName*& name, TaggedValue& value) {
  name = nullptr;
  if (NamedObject* remembered = Remembered(hit)) return remembered;
  NamedObject* local = Local(text);
  if (!local) return SearchName(text, name, value);
  hit = {this, serial, version, local};
  return local;
}

NamedObject* ObjEnvironment::OwnerObject() {
  for (ObjEnvironment* env = this; env; env = env->outer)
    if (env->owner) return env->owner;
  return nullptr;
}

NamedObject* ObjEnvironment::GetOwner(TaggedValue& value) {
  for (ObjEnvironment* env = this; env; env = env->outer)
    if (env->owner) return ResolveDesignator(env, env->owner, &value);
  return nullptr;
}

NamedObject* ObjEnvironment::SearchName(const char* text, ObjName*& name, TaggedValue& value) {
  name = nullptr;
  if (!text) return nullptr;
  bool ownerConsulted = false;
  for (ObjEnvironment* env = this; env; env = env->outer) {
    if (NamedObject* local = env->Local(text)) return local;
    if (env->firstChild) {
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

namespace {


// The frames a thread has left, ready to be taken again. Frames given
// back beyond the cap are freed; the pool's frames are empty and go with
// the thread.
class FramePool {
 public:
  static constexpr size_t kCap = 256;
  FramePool() = default;
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;
  ~FramePool() {
    for (ObjEnvironment* frame : frames_) delete frame;
  }
  ObjEnvironment* Take() {
    if (frames_.empty()) return new ObjEnvironment(UnlistedNode{});
    ObjEnvironment* frame = frames_.back();
    frames_.pop_back();
    return frame;
  }
  bool Keep(ObjEnvironment* frame) {
    if (frames_.size() >= kCap) return false;
    frames_.push_back(frame);
    return true;
  }

 private:
  std::vector<ObjEnvironment*> frames_;
};

thread_local FramePool framePool;

// The value holders of left frames, emptied, for the next locals bound to
// a value. A holder that anything else came to know of (a child, a
// connection, a referrer, a flag set since it was made) is freed instead.
class HolderPool {
 public:
  static constexpr size_t kCap = 1024;
  HolderPool() = default;
  HolderPool(const HolderPool&) = delete;
  HolderPool& operator=(const HolderPool&) = delete;
  ~HolderPool() {
    for (ObjectValue* holder : holders_) delete holder;
  }
  ObjectValue* Take(TaggedValue& value) {
    if (holders_.empty()) {
      auto* holder = new ObjectValue(UnlistedNode{}, value);
      freshFlags_ = holder->flags;
      return holder;
    }
    ObjectValue* holder = holders_.back();
    holders_.pop_back();
    // An emptied holder keeps no class: a number is simply taken.
    if (IsPlainNumberValue(value)) {
      holder->value = value;
      value.tag = nullptr;
    } else {
      holder->SetValue(value);
    }
    return holder;
  }
  // Takes back a holder of any kind; false when it is no value holder or
  // the pool does not take it (it is then freed).
  bool Keep(NamedObject* node) {
    return CategoryOf(node) == kCategoryObjectValue && KeepValueHolder(static_cast<ObjectValue*>(node));
  }
  bool KeepValueHolder(ObjectValue* holder) {
    if (holders_.size() >= kCap || holder->flags != freshFlags_ || holder->HasConnectionRecord() || !holder->referrers.Empty() ||
        holder->firstChild || holder->parent || holder->table)
      return false;
    // A holder of a number keeps no class and registers nothing.
    if (IsPlainNumberValue(holder->value)) {
      holder->value.tag = nullptr;
    } else {
      TaggedValue none;
      holder->ObjectValue::SetValue(none);
    }
    holders_.push_back(holder);
    return true;
  }

 private:
  std::vector<ObjectValue*> holders_;
  unsigned long freshFlags_ = 0;
};

thread_local HolderPool holderPool;

// The variables of declared locals of left frames, emptied and without a
// type, for the next locals declared. As with value holders, a variable
// that anything else came to know of is freed instead.
class VariablePool {
 public:
  static constexpr size_t kCap = 1024;
  VariablePool() = default;
  VariablePool(const VariablePool&) = delete;
  VariablePool& operator=(const VariablePool&) = delete;
  ~VariablePool() {
    for (ValueMemberName* variable : variables_) delete variable;
    gone_ = true;
  }
  ValueMemberName* Take(ObjType* type) {
    if (gone_ || variables_.empty()) {
      auto* variable = new ValueMemberName(UnlistedNode{}, type);
      freshFlags_ = variable->flags;
      return variable;
    }
    ValueMemberName* variable = variables_.back();
    variables_.pop_back();
    variable->Renew(type);
    return variable;
  }
  bool Keep(ValueMemberName* variable) {
    if (gone_ || variables_.size() >= kCap || variable->flags != freshFlags_ || variable->HasConnectionRecord() ||
        !variable->referrers.Empty() || variable->firstChild || variable->parent || variable->table)
      return false;
    variable->Renew(nullptr);
    variables_.push_back(variable);
    return true;
  }

 private:
  std::vector<ValueMemberName*> variables_;
  unsigned long freshFlags_ = 0;
  // Environments of the tree may be freed after the thread's pool has gone
  // (at the end of the program): their variables are then simply freed.
  static thread_local bool gone_;
};

thread_local bool VariablePool::gone_ = false;
thread_local VariablePool variablePool;

bool KeepLocalHolder(NamedObject* holder) { return holderPool.Keep(holder); }
bool KeepValueHolder(ObjectValue* holder) { return holderPool.KeepValueHolder(holder); }
ObjectValue* TakeValueHolder(TaggedValue& value) { return holderPool.Take(value); }
ValueMemberName* TakeVariable(ObjType* type) { return variablePool.Take(type); }
bool KeepVariable(ValueMemberName* variable) { return variablePool.Keep(variable); }

}  // namespace

ObjEnvironment* EnterFrame(ObjEnvironment* outer) {
  ObjEnvironment* frame = framePool.Take();
  frame->Renew(outer);
  return frame;
}

void LeaveFrame(ObjEnvironment* frame) {
  if (!frame) return;
  frame->FreeLocals();
  if (frame->firstChild) frame->FreeChildren();
  // A pooled frame points at nothing; it is renewed when it is taken again.
  frame->outer = nullptr;
  frame->owner = nullptr;
  if (!framePool.Keep(frame)) TreeNode::Free(frame);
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
