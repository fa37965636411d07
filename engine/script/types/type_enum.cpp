/*
 * Enumerators are member nodes of their enum type, found by walking the members and picking one
 * category, while an instance holds only a 16-bit code. Printing and the range questions therefore
 * search the enumerators afresh on each call. The Bool type builds on this, adding logical
 * operators and printing from a single byte without any search.
 */
#include "engine/script/types/type_enum.h"

#include <cstdint>
#include <cstring>

#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/operator_table.h"
#include "engine/script/types/type_members.h"

TypeEnum::TypeEnum() : ObjType(kValueEnum, "enum") {}
TypeEnum::TypeEnum(const char* name) : ObjType(kValueEnum, name, KernelType(kKernelEnum)) {}
TypeEnum::TypeEnum(const char* name, NamedObject* owner) : ObjType(kValueEnum, name, owner, KernelType(kKernelEnum)) {}

unsigned char TypeEnum::Performs(const char* op) {
  return InOperatorTable(
      op, {"!", "+", "-", "<", "=", ">", "?", "~", "!=", "++", "+=", "--", "-=", "<=", "==", ">=", "~="});
}

// Tells which operators may stand in front of a value. "+" and "-" are missing, so an enum has
// them only between operands.
unsigned char TypeEnum::PerformsPrefix(const char* op) { return InOperatorTable(op, {"!", "~", "++", "--"}); }

bool TypeEnum::AcceptType(ObjType* from) {
  if (!from) return false;
  switch (from->GetValueType()) {
    case kValueSuper:
      // A super type is asked the other way round, whether it takes this enum.
      return from->AcceptType(this);
    case kValueNull:
    case kValueEnum:
    case kValueByte:
    case kValueWord:
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
    case kValueFloat:
      return true;
    default:
      return false;
  }
}

NameEnumValue* TypeEnum::FirstEnumerator() {
  return static_cast<NameEnumValue*>(NextMemberOfCategory(this, nullptr, kCategoryNameEnumValue));
}

NameEnumValue* TypeEnum::NextEnumerator(NameEnumValue* enumerator) {
  // Null has to end the walk here: passed on, it would make the member search start again from the
  // first enumerator.
  if (!enumerator) return nullptr;
  return static_cast<NameEnumValue*>(NextMemberOfCategory(this, enumerator, kCategoryNameEnumValue));
}

void TypeEnum::ValueName(DynamicString& out, void* address, NamedObject*) {
  if (!address) return;
  uint16_t code;
  std::memcpy(&code, address, sizeof code);
  // The first enumerator with the code gives the name when several share it. A code that none has
  // writes nothing.
  for (NameEnumValue* e = FirstEnumerator(); e; e = NextEnumerator(e)) {
    if (e->code != code) continue;
    out.PutString(e->Name());
    return;
  }
}

// The enumerators need not be in order of their codes, so the walk goes on until one is above.
// With codes 0 to 11, 10 gives true and 11 gives false.
bool TypeEnum::HasEnumeratorAbove(unsigned short code) {
  for (NameEnumValue* e = FirstEnumerator(); e; e = NextEnumerator(e))
    if (e->code > code) return true;
  return false;
}

bool TypeEnum::HasEnumeratorBelow(unsigned short code) {
  for (NameEnumValue* e = FirstEnumerator(); e; e = NextEnumerator(e))
    if (e->code < code) return true;
  return false;
}

NameEnumValue* TypeEnum::AddName(const char* name, unsigned short code) {
  return new NameEnumValue(code, ClassID(), name, this);
}

NamedObject* TypeEnum::NewObject(const char* name, NamedObject* parent) {
  return new EnumLiteral(name, static_cast<NamedNode*>(parent), this, 0);
}

// ---- Bool -------------------------------------------------------------------------------

TypeBool::TypeBool(const char* name) : TypeEnum(name) {}

// Adds the logical operators, as signs and as words, to those every enum performs.
unsigned char TypeBool::Performs(const char* op) {
  return TypeEnum::Performs(op) || InOperatorTable(op, {"&&", "||", "and", "or"});
}

unsigned char TypeBool::PerformsPrefix(const char* op) {
  return TypeEnum::PerformsPrefix(op) || InOperatorTable(op, {"not"});
}

void TypeBool::ValueName(DynamicString& out, void* address, NamedObject*) {
  if (!address) return;
  // Reads one byte, not the two of other enums, and takes any value but 0 as "True".
  out.PutString(*static_cast<const uint8_t*>(address) ? "True" : "False");
}
