/*
 * Answers which operators number types perform, and moves 32-bit integer values between storage,
 * their own type and other number types. The operator answers come from fixed tables, with the
 * lone "%" picked out beforehand. TypeIntWord copies its value as raw bytes and goes through
 * ConvertVal, as an Int, for types other than itself; a null result tag marks a failed conversion.
 */
#include "engine/script/types/type_numeric.h"

#include <cstring>

#include "engine/script/types/operator_table.h"
#include "engine/script/types/value.h"

namespace {

// The lone "%" answers 4 rather than 1; any answer but 0 means performed.
constexpr unsigned char kPerformsRemainder = 4;

bool IsRemainder(const char* op) { return op && op[0] == '%' && op[1] == 0; }

}  // namespace

unsigned char NumericPerforms(const char* op) {
  // Asked before the table, which does not list the lone "%". "%=" fails this test because its
  // second character is not the terminator, and so gets its answer from the table.
  if (IsRemainder(op)) return kPerformsRemainder;
  return InOperatorTable(
      op, {"*", "+", "-", "/", "<", ">", "?", "!=", "%=", "&&", "*=", "+=", "-=", "/=", "<=", "==", ">=", "||"});
}

unsigned char NumericPerformsPrefix(const char* op) { return InOperatorTable(op, {"!", "+", "-", "++", "--"}); }

unsigned char IntegralPerforms(const char* op) {
  if (IsRemainder(op)) return kPerformsRemainder;
  return InOperatorTable(
      op, {"&",  "*",  "+",  "-",  "/",  "<",  ">",  "?",  "^",  "|",  "!=", "%=", "&&", "&=", "*=",  "++",  "+=",
           "+>", "--", "-=", "/=", "<+", "<<", "<=", "==", ">=", ">>", "^=", "|=", "||", "~=", "+>=", "<<=", ">>="});
}

unsigned char IntegralPerformsPrefix(const char* op) { return InOperatorTable(op, {"!", "+", "-", "~", "++", "--"}); }

TypeNumeric::TypeNumeric(unsigned long code, const char* name) : ObjType(code, name) {}
TypeNumeric::TypeNumeric(unsigned long code, const char* name, ObjType* super) : ObjType(code, name, super) {}
TypeNumeric::TypeNumeric(unsigned long code, const char* name, NamedObject* owner, ObjType* super)
    : ObjType(code, name, owner, super) {}

TypeIntegral::TypeIntegral(unsigned long code, const char* name) : ObjType(code, name) {}
TypeIntegral::TypeIntegral(unsigned long code, const char* name, ObjType* super) : ObjType(code, name, super) {}
TypeIntegral::TypeIntegral(unsigned long code, const char* name, NamedObject* owner, ObjType* super)
    : ObjType(code, name, owner, super) {}

// Registered under kValueTypeDefined rather than kValueInt, so the conversions below have to name
// kValueInt themselves.
TypeIntWord::TypeIntWord(const char* name, ObjType* super) : TypeIntegral(kValueTypeDefined, name, super) {}

long TypeIntWord::InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject*) {
  if (!to) return -1;
  if (to == this) {
    out = TaggedValue(this, in.value);
    return 0;
  }
  out.value = ZeroValue();
  const int result = ConvertVal(to->GetValueType(), kValueInt, out.value, in.value);
  // A negative result leaves a null tag, so the zeroed or half-converted value is not labelled as
  // one of `to`.
  out.tag = result >= 0 ? to : nullptr;
  return result;
}

unsigned TypeIntWord::GetInstanceValue(void* address, TaggedValue& out, unsigned char) {
  out.tag = this;
  // For a null address the tag is already set, but the answer is 0 bytes and `out.value` keeps
  // what it held.
  if (!address) return 0;
  // Only four bytes are copied in, so any bytes of the value beyond them would otherwise keep old
  // contents.
  out.value = ZeroValue();
  std::memcpy(&out.value.i, address, sizeof(int32_t));
  return sizeof(int32_t);
}

// Reads the integer member of `in` without looking at its tag, so a value of another kind must be
// converted before it gets here.
bool TypeIntWord::SetInstanceValue(void* address, TaggedValue& in, NamedObject*) {
  if (!address) return false;
  std::memcpy(address, &in.value.i, sizeof(int32_t));
  return true;
}

long TypeIntWord::InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject*) {
  if (in.Type() == this) {
    out = TaggedValue(this, in.value);
    return 0;
  }
  out.value = ZeroValue();
  // An untagged input is refused with -1 before its kind is asked for.
  const int result = in.tag ? ConvertVal(kValueInt, in.Kind(), out.value, in.value) : -1;
  out.tag = result >= 0 ? this : nullptr;
  return result;
}
