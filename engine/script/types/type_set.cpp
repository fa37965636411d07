/*
 * Implements flag sets as 32-bit masks whose bits are named by child nodes of the type. Members
 * are found by walking those children by category, and ValueName uses that walk to turn a stored
 * mask into a list of names. AddName extends both the children and the full mask, so members
 * should be added through it to keep the two in step.
 */
#include "engine/script/types/type_set.h"

#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/operator_table.h"
#include "engine/script/types/type_members.h"
#include "engine/script/types/value_blocks.h"

TypeSet::TypeSet() : ObjType(kValueSet, "set") {}
TypeSet::TypeSet(const char* name) : ObjType(kValueSet, name, KernelType(kKernelSet)) {}
TypeSet::TypeSet(const char* name, NamedObject* owner) : ObjType(kValueSet, name, owner, KernelType(kKernelSet)) {}

NamedObject* TypeSet::NewObject(const char* name, NamedObject* parent) {
  // The cast is unchecked: `parent` must really be a NamedNode.
  return new SetLiteral(name, static_cast<NamedNode*>(parent), this, 0);
}

unsigned char TypeSet::Performs(const char* op) {
  return InOperatorTable(op, {"!",  "&",  "+",  "-",  "<",  "=",  ">",  "?",  "^",  "|",  "~",
                              "!=", "&=", "+=", "-=", "<=", "==", ">=", "^=", "~=", "has"});
}

unsigned char TypeSet::PerformsPrefix(const char* op) { return InOperatorTable(op, {"!", "~"}); }

bool TypeSet::AcceptType(ObjType* from) {
  if (!from) return false;
  switch (from->GetValueType()) {
    case kValueSuper:
      // A super type is asked the other way round, whether it accepts this set, so its own rules
      // decide.
      return from->AcceptType(this);
    case kValueNull:
    case kValueByte:
    case kValueWord:
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
      return true;
    default:
      return false;
  }
}

NameSetValue* TypeSet::FirstMember() {
  return static_cast<NameSetValue*>(NextMemberOfCategory(this, nullptr, kCategoryNameSetValue));
}

NameSetValue* TypeSet::NextMember(NameSetValue* member) {
  // Null has to stop here, since NextMemberOfCategory takes a null `from` as a request for the
  // first child and the walk would start over.
  if (!member) return nullptr;
  return static_cast<NameSetValue*>(NextMemberOfCategory(this, member, kCategoryNameSetValue));
}

void TypeSet::ValueName(DynamicString& out, void* address, NamedObject*) {
  if (!address) return;
  if (!FirstMember()) {
    out.PutString("( )");
    return;
  }
  const uint32_t mask = LoadU32(address);
  bool first = true;
  out.PutChar('(');
  for (NameSetValue* m = FirstMember(); m; m = NextMember(m)) {
    // Bit numbers wrap, so a member with bit 33 tests bit 1. With members A, B and C on bits 0, 1
    // and 2, a mask of 5 writes "(A,C)", and a mask of 0 writes "()". Members flagged
    // kNameSecondBitName are passed over even when their bit is set, and set bits without a member
    // leave no trace in the text.
    if (!(mask & (1u << (m->bit % 32))) || (m->nameFlags & kNameSecondBitName)) continue;
    if (!first) out.PutChar(',');
    out.PutString(m->Name());
    first = false;
  }
  out.PutChar(')');
}

NameSetValue* TypeSet::AddName(const char* name, unsigned short bit) {
  // Grows by one bit per call: three calls give 7, even if two of them named the same bit.
  fullMask = (fullMask << 1) | 1u;
  return new NameSetValue(bit, ClassID(), name, this);
}
