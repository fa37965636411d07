/*
 * Lets named slots read, write and free the values they stand for. Names of tuple elements and
 * native fields keep a type and an offset, and reach into the block or object given with the call.
 * A variable keeps its value itself, along with whether it must free the block behind it. It is
 * also listed by the script class of its declared type and, where that differs, by the class of
 * the value it holds, which is kept in a locked table on the side. SetValue goes through Hold,
 * which drops the old value, takes or copies the new one and brings ownership and listing up to
 * date.
 */
#include "engine/script/types/obj_name.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Values whose word points at a block the name must free; of the values a
// type reads itself, ClearVal frees only those that own one (matrices).
bool OwnsBlock(ValueType kind) {
  // The answer goes by kind alone and says nothing of the pointer: a String that is still null
  // counts as owning. Callers therefore test the pointer as well before they free.
  return kind == kValueTypeName || kind == kValueString || kind == kValueTuple || kind == kValueArray ||
         kind == kValueStream || kind == kValueTypeDefined;
}

}  // namespace

// ---- ObjName ------------------------------------------------------------------------

ObjName::ObjName(unsigned long kind, const char* name, NamedNode* parentNode) : ObjExpr(kind, name, parentNode) {}

ObjName::ObjName(unsigned long kind, const char* name, VNameTable* nameTable) : ObjExpr(kind, name, nameTable) {}

// Names whose values are strings, counted values, streams or objects are of the reference kind,
// all others of the static kind. A name without a face type counts as void and so is static.
ObjType* ObjName::NameClass() {
  ObjType* face = GetFaceType();
  const ValueType code = face ? face->GetValueType() : kValueVoid;
  const bool reference = code == kValueString || code == kValueCounted || code == kValueStream || IsObjectCode(code);
  return KernelType(reference ? kKernelRef : kKernelStatic);
}

bool ObjName::IsGlobalName() { return !parent || (g_scriptContext && parent == g_scriptContext->ClassLibrary); }

// ---- ObjDeclaredName ----------------------------------------------------------------

ObjDeclaredName::ObjDeclaredName(unsigned long kind, const char* name, NamedNode* parentNode, ObjType* type,
                                 NamedObject* holder)
    : ObjName(kind, name, parentNode), declaredType(type), valueHolder(holder) {
  // TrackedMeltedClass gives null for a type that is not melted and during teardown, and adding to
  // null does nothing, so no test is needed here.
  AddReferringName(TrackedMeltedClass(type), this);
}

void ObjDeclaredName::Clearance() {
  // The class must not keep a name that is gone.
  RemoveReferringName(TrackedMeltedClass(declaredType), this);
  ObjName::Clearance();
}

bool ObjDeclaredName::IsType() { return NameClass() == KernelType(kKernelType); }

ObjType* ObjDeclaredName::GetFaceType() {
  if (declaredType) {
    // A type-of expression or a type name stands for another type, so its own face is asked for
    // instead of the declared type itself.
    if (declaredType->ExprCategory() == kCategoryTypeOf || declaredType->GetValueType() == kValueTypeName)
      return declaredType->GetFaceType();
    return declaredType;
  }
  if (valueHolder) return valueHolder->GetFaceType();
  return KernelType(kKernelAnyObject);
}

long ObjDeclaredName::GetValueInType(ObjType* type, TaggedValue& out) {
  // Without a holder, or without the flag to read through it, -1 tells that there is no value.
  if (valueHolder && (nameFlags & kNameReadThroughHolder)) return valueHolder->GetValueInType(type, out);
  return -1;
}

// ---- ObjTupleEleName -------------------------------------------------------------------

ObjTupleEleName::ObjTupleEleName(const char* name, NamedNode* parentNode, ObjType* type, unsigned elementOffset)
    : ObjDeclaredName(kValueRef, name, parentNode, type), offset(elementOffset) {}

unsigned ObjTupleEleName::GetValue(void* block, TaggedValue& out) {
  if (!block || !declaredType) return 0;
  // With an offset of 8 the value is read 8 bytes into the block. The block must be laid out as
  // the tuple this element belongs to, as nothing here checks it.
  return declaredType->GetInstanceValue(static_cast<char*>(block) + offset, out, 1);
}

unsigned ObjTupleEleName::GetAddress(void* block, TaggedValue& out) {
  if (!block || !declaredType) return 0;
  out.tag = declaredType;
  // The result points into the block itself and lasts no longer than the block does. The 0
  // answered is the same as for a missing block, so callers must look at `out` to tell them apart.
  out.value.p = static_cast<char*>(block) + offset;
  return 0;
}

unsigned long ObjTupleEleName::SetValue(void* block, TaggedValue& value, NamedObject* owner) {
  if (!block || !declaredType) return 0;
  // When the block is the owner object itself, the element's type is given no owner.
  if (static_cast<void*>(owner) == block) owner = nullptr;
  return declaredType->SetInstanceValue(static_cast<char*>(block) + offset, value, owner);
}

// ---- ObjFrozenName ------------------------------------------------------------------------

ObjFrozenName::ObjFrozenName(const char* name, NamedObject* ownerClass, ObjType* fieldType, Value defaultValue_,
                             unsigned memberOffset)
    : ObjName(kValueStatic, name, static_cast<NamedNode*>(ownerClass)),
      type(fieldType),
      offset(memberOffset + unsigned(fieldType ? fieldType->HeadOffset() : 0)),
      defaultValue(defaultValue_),
      defaultKind(fieldType ? fieldType->GetValueType() : kValueVoid) {}

ObjType* ObjFrozenName::GetFaceType() { return type; }

void ObjFrozenName::Clearance() {
  // Only a default that owns a block needs its type, which may be gone at
  // the end of the context.
  if (OwnsBlock(defaultKind) && defaultValue.p) ClearVal(type, defaultValue, false);
  ObjName::Clearance();
}

unsigned ObjFrozenName::GetValue(void* object, TaggedValue& out) {
  if (!object || !type) return 0;
  return type->GetInstanceValue(static_cast<char*>(object) + offset, out, 1);
}

unsigned ObjFrozenName::GetAddress(void* object, TaggedValue& out) {
  if (!object || !type) return 0;
  out.tag = type;
  out.value.p = static_cast<char*>(object) + offset;
  return 0;
}

unsigned long ObjFrozenName::SetValue(void* object, TaggedValue& value, NamedObject*) {
  if (!object || !type) return 0;
  auto* target = static_cast<NamedObject*>(object);
  void* address = static_cast<char*>(object) + offset;
  // The object may refuse the change before anything is written; the field then keeps its value,
  // and neither the notice nor the route follows.
  if (!target->AllowAttrChange(address, value)) return 1;
  const unsigned long result = type->SetInstanceValue(address, value, target);
  // The object hears of the change before the route fires, so what the route sets off finds the
  // object already brought up to date. Both follow whatever SetInstanceValue answered.
  target->WhenAttributeChanged(address);
  RouteAttribute(target, Name(), value);
  return result;
}

bool ObjFrozenName::IsDefaultValue(TaggedValue& value, NamedObject* object) {
  // A field that takes a value of any type and holds none is at its empty
  // default.
  if (!value.Type() && type && type->GetValueType() == kValueSuper && !defaultValue.p) return true;
  // A tuple field without a default block has nothing to compare with, so its type judges the
  // bytes in the object. Without an object the answer is false.
  if (value.Kind() == kValueTuple && type && !defaultValue.p)
    return object && type->IsDefaultValue(reinterpret_cast<char*>(object) + offset, object);
  // An object's own test of its evolving and compound members comes first.
  unsigned char answer = 0;
  if (value.Kind() == kValueTuple && object &&
      object->IsDefaultAttrValue(reinterpret_cast<char*>(object) + offset, type, answer))
    return answer != 0;
  // All other values are compared by content, so an equal text in another block still counts as
  // the default.
  return DeepSameValue(type, defaultValue, value.Type(), value.value);
}

void ObjFrozenName::TakeDefaultFrom(NamedObject* made) {
  if (!made || !type) return;
  TaggedValue held;
  // The new value is read before the old default is freed.
  GetValue(made, held);
  if (OwnsBlock(defaultKind) && defaultValue.p) ClearVal(type, defaultValue, false);
  // The copy's block, if any, is the descriptor's now.
  defaultValue = held.value;
}

// ---- VariableName -------------------------------------------------------------------------

namespace {

// The script classes that variables hold values of, besides their declared
// types, by variable. Workers build objects too, hence the lock.
class HeldClasses {
 public:
  ObjMeltedClass* Find(const VariableName* name) {
    std::lock_guard lock(mutex_);
    const auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : found->second;
  }
  void Set(const VariableName* name, ObjMeltedClass* cls) {
    std::lock_guard lock(mutex_);
    if (cls)
      classes_[name] = cls;
    else
      classes_.erase(name);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<const VariableName*, ObjMeltedClass*> classes_;
};

// Never destroyed: variables may go while the program ends.
HeldClasses& HeldClassesOfVariables() {
  static auto* classes = new HeldClasses;
  return *classes;
}

}  // namespace

VariableName::VariableName(const char* name, NamedNode* parentNode, ObjType* type)
    : ObjName(kValueRef, name, parentNode), declaredType(type), stored(type, ZeroValue()) {
  ownsBlock_ = OwnsBlock(type ? type->GetValueType() : kValueVoid);
  AddReferringName(TrackedMeltedClass(type), this);
}

VariableName::VariableName(UnlistedNode unlisted, ObjType* type)
    : ObjName(kValueRef, unlisted), declaredType(type), stored(type, ZeroValue()) {
  ownsBlock_ = OwnsBlock(type ? type->GetValueType() : kValueVoid);
  AddReferringName(TrackedMeltedClass(type), this);
}

ObjType* VariableName::GetFaceType() { return declaredType ? declaredType : KernelType(kKernelVoid); }

// The flag spares variables that hold no other class, the usual case, the lock and the lookup.
ObjMeltedClass* VariableName::HeldClass() { return holdsOtherClass_ ? HeldClassesOfVariables().Find(this) : nullptr; }

void VariableName::KeepHeldClass(ObjMeltedClass* now) {
  if (!now && !holdsOtherClass_) return;
  ObjMeltedClass* before = HeldClass();
  if (now == before) return;
  // The new class is listed before the old one is released, because the release frees a class left
  // unused. If both derive from one melted class, that class would otherwise stand without this
  // name for a moment and could go.
  AddReferringName(now, this);
  HeldClassesOfVariables().Set(this, now);
  holdsOtherClass_ = now != nullptr;
  ReleaseMeltedClass(before, this);
}

void* VariableName::RefObjectDeleted(NamedObject* deleted) {
  if (deleted && holdsOtherClass_ && deleted == static_cast<NamedObject*>(HeldClass())) {
    // The entry is dropped without ReleaseMeltedClass, since the class is already going and clears
    // its own list of names.
    HeldClassesOfVariables().Set(this, nullptr);
    holdsOtherClass_ = false;
  }
  return ObjName::RefObjectDeleted(deleted);
}

void VariableName::ReleaseValue() {
  // The stored tag is used, not the declared type, because the value held may be of another type
  // and must be freed as what it is.
  if (ownsBlock_ && stored.value.p) ClearVal(stored.tag, stored.value, false);
  stored = TaggedValue();
}

void VariableName::Retype(ObjType* type) {
  ReleaseValue();
  KeepHeldClass(nullptr);
  declaredType = type;
  stored = TaggedValue(type, ZeroValue());
  ownsBlock_ = OwnsBlock(type ? type->GetValueType() : kValueVoid);
}

void VariableName::Clearance() {
  // The value goes first, while the types that describe it still exist: each of the two releases
  // below may free a class.
  ReleaseValue();
  KeepHeldClass(nullptr);
  ReleaseMeltedClass(TrackedMeltedClass(declaredType), this);
  ObjName::Clearance();
}

unsigned VariableName::GetValue(TaggedValue& out) {
  out.tag = stored.tag;
  out.value = stored.value;
  // The plain assignment above shares the variable's block; this step gives `out` a copy of its
  // own where the value owns one.
  CopyOwned(out, stored);
  return stored.ValueSize();
}

unsigned long VariableName::Evaluate(ObjEnvironment*, TaggedValue& out, unsigned char deep) {
  if (!stored.tag) return 1;
  out = stored;
  // Without `deep` the caller only borrows the block, which lasts until the variable is given
  // another value or cleared. A variable without a type answers 1 and leaves `out` as it was.
  if (deep) CopyOwned(out, stored);
  return 0;
}

unsigned long VariableName::SetValue(void*, TaggedValue& value, NamedObject*) {
  // The caller keeps its value, as the variable takes a copy.
  Hold(value, true);
  return 1;
}

bool VariableName::SetValue(TaggedValue& value) {
  // The variable takes over the block of `value` and will free it, so the caller must not.
  Hold(value, false);
  return true;
}

void VariableName::CopyStartValue(VariableName& member) {
  const ValueType kind = member.stored.Kind();
  const bool number = kind < kFirstClassCode && IsCopiedByValue(kind);
  // A number of the declared type replacing another of the same type changes neither tag,
  // ownership nor held class, so copying the word is enough. If any of these could change, the
  // full way through SetValue is taken.
  if (number && member.stored.tag == declaredType && stored.tag == declaredType && !ownsBlock_ && !holdsOtherClass_) {
    stored.value = member.stored.value;
    return;
  }
  SetValue(nullptr, member.stored, nullptr);
}

void VariableName::Hold(TaggedValue& value, bool copy) {
  if (ownsBlock_ && stored.value.p) ClearVal(stored.tag, stored.value, false);
  stored = value;
  // A copy that failed must not share the caller's block.
  if (copy && DeepCopy(stored, value) < 0) stored = TaggedValue();
  ObjType* type = declaredType;
  const unsigned long category = type ? type->ExprCategory() : 0;
  // An empty stream has the header of its kind, which an Any stream's
  // element type makes longer than the stream's own size. The block made
  // here is of the declared type, and the value is tagged so whatever it
  // came tagged with: it is then freed as what it is.
  if (!stored.value.p && category == kCategoryTypeStream) {
    Value block = ZeroValue();
    block.p = NewStreamBlock(type->ElementType(), IsAnyElementStream(type), 0);
    stored = TaggedValue(type, block);
  } else if (!stored.value.p && (category == kCategoryTypeTuple || category == kCategoryTypeArray)) {
    // An empty tuple or array gets a zeroed block of its type's size: 12 bytes for a size of 12,
    // and 1 byte for a size of 0, so that the pointer is not null even then.
    const unsigned size = type->StaticSize();
    Value block = ZeroValue();
    block.p = MemAlloc(size ? size : 1);
    if (block.p) std::memset(block.p, 0, size ? size : 1);
    stored = TaggedValue(type, block);
  }
  // Ownership follows the value now held, not the declared type: a variable of any type owns a
  // block while it holds a String and none once it holds a number.
  ownsBlock_ = OwnsBlock(stored.Kind());
  ObjType* now = stored.tag ? stored.Type() : nullptr;
  // A value of the declared type needs no second listing, as the variable is already listed by
  // that class.
  KeepHeldClass(now != declaredType ? TrackedMeltedClass(now) : nullptr);
}

// ---- Routes ---------------------------------------------------------------------------------

bool RouteAttribute(NamedObject* object, const char* attribute, TaggedValue& value) {
  // An object not yet marked initialized fires no routes, so values set while it is being built
  // stay silent.
  if (!object || !attribute || !(object->flags & kObjInitialized) || !object->reference) return false;
  NamedObject* route = NamedObjectOf(object->reference->MyChild(attribute));
  // The child found by the attribute's name may be something other than a route, so its tag is
  // checked before it is fired.
  if (!route || !(route->ObjTag() & kTagRoute)) return false;
  return route->FireRoute(object, attribute, value);
}
