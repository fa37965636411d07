/*
 * Keeps one value of several possible member types in a single instance: a tag word first, then
 * the value itself. Readers and writers go through the tag to the stored type and hand it the
 * address behind the tag, so that type does the real reading, storing, freeing and printing. A
 * null tag means an empty instance, which is why the tag is written last and cleared whenever the
 * value goes. `instanceSize` decides the storage: while it is 0, tuples and arrays live in
 * separate blocks, and once Initialize has set it every value lies inline.
 */
#include "engine/script/types/type_super.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_members.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Super types may name each other as members; the walks over members stop
// at this depth instead of running round such a cycle forever.
constexpr int kMaxMemberNesting = 32;
// One count per thread, shared by Performs, PerformsPrefix and AcceptType, so a walk that passes
// from one super type into another keeps counting.
thread_local int memberNesting = 0;

// Counts one nested walk for as long as it is in scope; the destructor takes the count back on
// every early return. It cannot be copied, as a copy would count down twice.
class NestingGuard {
 public:
  NestingGuard() { ++memberNesting; }
  ~NestingGuard() { --memberNesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  // With a limit of 32, the 32nd nested walk still runs and the 33rd stops.
  bool TooDeep() const { return memberNesting > kMaxMemberNesting; }
};

// The kernel types are compared by identity, so a type derived from one of them gets no prefix
// through that comparison.
bool WritesTypeName(ObjType* type) {
  return type->IsEnumType() || type->IsSetType() || type == KernelType(kKernelFontSize) ||
         type == KernelType(kKernelFontWeight) || type == KernelType(kKernelLanguage);
}

}  // namespace

TypeSuper::TypeSuper() : ObjType(kValueSuper, "super") {}
TypeSuper::TypeSuper(const char* name) : ObjType(kValueSuper, name, KernelType(kKernelSuper)) {}
TypeSuper::TypeSuper(const char* name, NamedObject* owner)
    : ObjType(kValueSuper, name, owner, KernelType(kKernelSuper)) {}
TypeSuper::TypeSuper(unsigned long code, const char* name, ObjType* super) : ObjType(code, name, super) {}
TypeSuper::TypeSuper(unsigned long code, const char* name, NamedObject* owner, ObjType* super)
    : ObjType(code, name, owner, super) {}

ObjDeclaredName* TypeSuper::FirstMember() {
  return static_cast<ObjDeclaredName*>(NextMemberOfCategory(this, nullptr, kCategoryDeclaredName));
}

ObjDeclaredName* TypeSuper::NextMember(ObjDeclaredName* member) {
  if (!member) return nullptr;
  return static_cast<ObjDeclaredName*>(NextMemberOfCategory(this, member, kCategoryDeclaredName));
}

// Stops at the first member that lacks the operator or has no type. Nesting beyond the limit
// counts as "no", so a cycle of super types that never reaches an answer ends in 0.
unsigned char TypeSuper::Performs(const char* op) {
  NestingGuard guard;
  if (guard.TooDeep()) return 0;
  for (ObjDeclaredName* m = FirstMember(); m; m = NextMember(m)) {
    ObjType* type = m->GetFaceType();
    if (!type || !type->Performs(op)) return 0;
  }
  return 1;
}

unsigned char TypeSuper::PerformsPrefix(const char* op) {
  NestingGuard guard;
  if (guard.TooDeep()) return 0;
  for (ObjDeclaredName* m = FirstMember(); m; m = NextMember(m)) {
    ObjType* type = m->GetFaceType();
    if (!type || !type->PerformsPrefix(op)) return 0;
  }
  return 1;
}

// One accepting member is enough. Reaching the nesting limit refuses only that branch; the callers
// further up still try their remaining members.
bool TypeSuper::AcceptType(ObjType* from) {
  NestingGuard guard;
  if (!from || guard.TooDeep()) return false;
  for (ObjDeclaredName* m = FirstMember(); m; m = NextMember(m)) {
    ObjType* type = m->GetFaceType();
    if (type && type->AcceptType(from)) return true;
  }
  return false;
}

ObjDeclaredName* TypeSuper::AddElement(ObjType* member) {
  if (!member) return nullptr;
  return new ObjDeclaredName(0, member->IsAnonymous() ? nullptr : member->Name(), this, member);
}

// Works from all members afresh on each call, so it may run again after members are added. The
// type itself is skipped as a member, because its static size is what is being worked out.
void TypeSuper::Initialize() {
  unsigned largest = 0;
  uint32_t count = 0;
  for (ObjDeclaredName* m = FirstMember(); m; m = NextMember(m), ++count) {
    ObjType* type = m->GetFaceType();
    if (type && type != this) largest = std::max(largest, type->StaticSize());
  }
  // With 8-byte pointers, members of 4 and 16 bytes give 16 + 8 = 24, and Room() is then 16. The
  // result is never 0, so from here on OutOfLine answers false.
  instanceSize = largest + kTagSize;
  memberCount = count;
}

// An `instanceSize` of 0 leaves one word behind the tag. That word holds a pointer to the tuple or
// array, whose size has no bound there.
bool TypeSuper::OutOfLine(ObjType* stored) {
  const ValueType kind = stored->GetValueType();
  return instanceSize == 0 && (kind == kValueTuple || kind == kValueArray);
}

// Empties `out` first, so an empty instance gives a value without a type and 0 bytes read.
// Otherwise the answer is the tag word plus what the stored type reports.
unsigned TypeSuper::GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) {
  out.tag = nullptr;
  out.value = ZeroValue();
  auto* stored = address ? static_cast<TypeTag*>(LoadPointer(address)) : nullptr;
  if (!stored) return 0;
  ObjType* type = TypeOfTag(stored);
  char* at = static_cast<char*>(address) + kTagSize;
  if (OutOfLine(type)) at = static_cast<char*>(LoadPointer(at));
  return kTagSize + type->GetInstanceValue(at, out, deepCopy);
}

// The two storage forms differ on failure. Out of line, the new block is filled before the old
// value is freed, so a failure keeps the old value; inline, the old value has to go first, so a
// failure in the stored type leaves the instance empty.
bool TypeSuper::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  if (!address || !in.tag) return false;
  ObjType* type = in.Type();
  char* at = static_cast<char*>(address) + kTagSize;
  if (OutOfLine(type)) {
    const unsigned size = std::max(type->StaticSize(), 1u);
    void* block = MemAlloc(size);
    if (!block) return false;
    // The stored type must find null pointers here, not leftover bytes it could take for an old
    // value.
    std::memset(block, 0, size);
    if (!type->SetInstanceValue(block, in, owner)) {
      MemFree(block);
      return false;
    }
    ClearInstanceValue(address, owner, 1);
    StorePointer(at, block);
    StorePointer(address, in.tag);
    return true;
  }
  // A value that does not fit would be written past the instance.
  if (type->StaticSize() > Room()) return false;
  ClearInstanceValue(address, owner, 1);
  // ClearInstanceValue returns early for an empty instance without touching the bytes behind the
  // tag, so they are zeroed here in any case.
  std::memset(at, 0, Room());
  if (!type->SetInstanceValue(at, in, owner)) return false;
  StorePointer(address, in.tag);
  return true;
}

// The tag must still be in place on entry, as it alone tells how to free the value. The answer is
// false on every path, so it says nothing about success.
bool TypeSuper::ClearInstanceValue(void* address, NamedObject* owner, unsigned char) {
  auto* stored = address ? static_cast<TypeTag*>(LoadPointer(address)) : nullptr;
  if (!stored) return false;
  ObjType* type = TypeOfTag(stored);
  char* at = static_cast<char*>(address) + kTagSize;
  if (OutOfLine(type)) {
    if (void* block = LoadPointer(at)) {
      Value held = ZeroValue();
      held.p = block;
      // "Embedded" frees only what the value holds; the block around it is released by the next
      // call.
      ClearVal(type, held, true);
      MemFree(block);
    }
  } else {
    type->ClearInstanceValue(at, owner, 1);
  }
  StorePointer(address, nullptr);
  std::memset(at, 0, Room());
  return false;
}

void TypeSuper::ValueName(DynamicString& out, void* address, NamedObject* context) {
  auto* stored = address ? static_cast<TypeTag*>(LoadPointer(address)) : nullptr;
  if (!stored) return;
  ObjType* type = TypeOfTag(stored);
  if (WritesTypeName(type)) {
    out.PutString(type->Name());
    out.PutString("::");
  }
  char* at = static_cast<char*>(address) + kTagSize;
  if (OutOfLine(type)) at = static_cast<char*>(LoadPointer(at));
  type->ValueName(out, at, context);
}
