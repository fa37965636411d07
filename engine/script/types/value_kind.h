// The facts about each value kind in one table, indexed by value code: how
// the eight bytes of a Value are read, the kind's value size, whether it is
// a number, and which codes the kernel value type of the kind accepts.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/script/types/value.h"

// How a kind reads the eight bytes of its Value.
enum class ValueWidth : uint8_t {
  k8,       // the low byte
  k16,      // the low 16 bits
  k32,      // the low 32 bits
  kFloat,   // a float in the low 32 bits
  kDouble,  // all eight bytes as a double
  kPointer, // all eight bytes as a pointer
};

struct ValueKindFacts {
  ValueWidth width = ValueWidth::k32;
  // ValueSize of a value of this kind; texts (25) and wide texts (26)
  // measure their block instead.
  uint8_t size = 4;
  // Read at its own width by the arithmetic, the comparisons and the logic.
  bool number = false;
  // The codes (below 64) that the kernel value type of this kind accepts
  // besides itself.
  uint64_t accepts = 0;
};

namespace value_kind_detail {

constexpr uint64_t Codes(std::initializer_list<ValueType> codes) {
  uint64_t mask = 0;
  for (ValueType code : codes) mask |= uint64_t(1) << code;
  return mask;
}

constexpr uint64_t kCharCodes = Codes({kValueNull, kValueChar, kValueByte, kValueWideChar, kValueWord, kValueKeySym});
constexpr uint64_t kSmallIntegerCodes =
    Codes({kValueNull, kValueEnum, kValueChar, kValueByte, kValueWideChar, kValueWord, kValueInt, kValueKeySym});
constexpr uint64_t kIntegerCodes = kSmallIntegerCodes | Codes({kValueSet, kValueFloat, kValueDouble});
constexpr uint64_t kFloatingCodes = kSmallIntegerCodes | Codes({kValueFloat, kValueDouble});
constexpr uint64_t kTextCodes = Codes({kValueNull, kValueString});

constexpr ValueKindFacts Facts(ValueWidth width, uint8_t size, bool number = false, uint64_t accepts = 0) {
  return ValueKindFacts{width, size, number, accepts};
}

constexpr std::array<ValueKindFacts, kFirstClassCode> MakeTable() {
  using W = ValueWidth;
  constexpr uint8_t kPointerSize = sizeof(void*);
  std::array<ValueKindFacts, kFirstClassCode> t{};  // every other code: a 32-bit word of size 4
  t[kValueVoid] = Facts(W::k32, 0);
  t[kValueEnum] = Facts(W::k16, 2, true);
  t[kValueChar] = Facts(W::k16, 2, true, kCharCodes);
  t[kValueByte] = Facts(W::k8, 1, true, kSmallIntegerCodes);
  t[kValueWideChar] = Facts(W::k16, 2);
  t[kValueWord] = Facts(W::k16, 2, true, kSmallIntegerCodes);
  t[kValueInt] = Facts(W::k32, 4, true, kIntegerCodes);
  t[kValueKeySym] = Facts(W::k32, 4, true);
  t[kValueSet] = Facts(W::k32, 4, true);
  t[kValueFloat] = Facts(W::kFloat, 4, true, kFloatingCodes);
  t[kValueDouble] = Facts(W::kDouble, 8, true, kFloatingCodes);
  for (ValueType pointer : {kValueTypeName, kValueRef, kValueExpression, kValueStatement, kValueBlock, kValueFunction,
                            kValueEnvironment, kValueString, kValueWideString, kValueTuple, kValueArray, kValueCounted,
                            kValueStream})
    t[pointer] = Facts(W::kPointer, kPointerSize);
  t[kValueString].accepts = kTextCodes;
  return t;
}

inline constexpr std::array<ValueKindFacts, kFirstClassCode> kTable = MakeTable();
inline constexpr ValueKindFacts kObjectFacts = Facts(ValueWidth::kPointer, sizeof(void*));

}  // namespace value_kind_detail

// The facts of a value code; every object class (39 and above) holds a pointer.
constexpr const ValueKindFacts& KindFacts(ValueType code) {
  return code < kFirstClassCode ? value_kind_detail::kTable[code] : value_kind_detail::kObjectFacts;
}

// Compares the bits of two Values that a width reads (zero tests and
// equality).
inline bool SameAtWidth(ValueWidth width, const Value& a, const Value& b) {
  switch (width) {
    case ValueWidth::k8:
      return a.b == b.b;
    case ValueWidth::k16:
      return a.w == b.w;
    case ValueWidth::k32:
      return a.u == b.u;
    case ValueWidth::kFloat:
      return a.f == b.f;
    case ValueWidth::kDouble:
      return a.d == b.d;
    case ValueWidth::kPointer:
      return a.p == b.p;
  }
  return false;
}
