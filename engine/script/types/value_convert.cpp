// Conversion of one value between kinds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "engine/core/memory.h"
#include "engine/script/types/data_utils.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_records.h"

namespace {

constexpr int kSame = 0;
constexpr int kConverted = 1;
constexpr int kClipped = -1;
constexpr int kIncompatible = -2;

// Float to integer the way the engine's processor does it: truncation, and
// the "integer indefinite" 0x80000000 for what does not fit.
uint32_t TruncateToWord(double d) {
  if (std::isnan(d) || d <= -2147483649.0 || d >= 4294967296.0) return 0x80000000u;
  const double t = std::trunc(d);
  return t < 0 ? uint32_t(int32_t(t)) : uint32_t(t);
}

int32_t TruncateToInt(double d) {
  if (std::isnan(d) || d <= -2147483649.0 || d >= 2147483648.0) return INT32_MIN;
  return int32_t(std::trunc(d));
}

double Floating(ValueType from, const Value& in) { return from == kValueFloat ? double(in.f) : in.d; }

bool IsFloating(ValueType kind) { return kind == kValueFloat || kind == kValueDouble; }

// An integer source as an unsigned 32-bit word: the low bits of its width.
uint32_t UnsignedOf(ValueType from, const Value& in) {
  switch (from) {
    case kValueNull:
      return 0;
    case kValueByte:
      return in.b;
    case kValueEnum:
    case kValueChar:
    case kValueWideChar:
    case kValueWord:
      return in.w;
    default:
      return in.u;
  }
}

// The source kinds numeric targets take, in the column order of kNumericAnswers.
constexpr ValueType kNumericSources[] = {kValueNull, kValueEnum,   kValueChar, kValueByte,  kValueWideChar, kValueWord,
                                         kValueInt,  kValueKeySym, kValueSet,  kValueFloat, kValueDouble};

// What each numeric target answers for each source kind: 'S' the value is the
// same, 'C' it was converted (Byte, Word and the characters answer kClipped
// instead when it did not fit), '-' the kinds are incompatible.
struct NumericAnswers {
  ValueType to;
  std::string_view answers;
};
constexpr NumericAnswers kNumericAnswers[] = {
    // Columns: Null Enum Char Byte WideChar Word Int KeySym Set Float Double.
    {kValueEnum,     "SS-S-SSS-S-"},
    {kValueChar,     "S-SCCS-C---"},
    {kValueWideChar, "S-CCSS-C---"},
    {kValueByte,     "CCCSCCCCCCC"},
    {kValueWord,     "CCCCCSCCCCC"},
    {kValueInt,      "SSCCCCSCSCC"},
    {kValueKeySym,   "CCCCCCCSCCC"},
    {kValueSet,      "S--S-SSSS--"},
    {kValueFloat,    "SCCCCCCC-SC"},
    {kValueDouble,   "S-CCCCCC-CS"},
};
static_assert(std::all_of(std::begin(kNumericAnswers), std::end(kNumericAnswers),
                          [](const NumericAnswers& row) { return row.answers.size() == std::size(kNumericSources); }),
              "one answer for every source kind");

const NumericAnswers* NumericRow(ValueType to) {
  for (const NumericAnswers& row : kNumericAnswers)
    if (row.to == to) return &row;
  return nullptr;
}

char NumericAnswer(const NumericAnswers& row, ValueType from) {
  const auto column = std::find(std::begin(kNumericSources), std::end(kNumericSources), from);
  return column == std::end(kNumericSources) ? '-' : row.answers[size_t(column - std::begin(kNumericSources))];
}

// The source as a 32-bit word; floating sources are truncated as the target reads them.
uint32_t WordOf(ValueType to, ValueType from, const Value& in) {
  if (!IsFloating(from)) return UnsignedOf(from, in);
  const double d = Floating(from, in);
  return to == kValueInt ? uint32_t(TruncateToInt(d)) : TruncateToWord(d);
}

double NumberOf(ValueType from, const Value& in) {
  if (IsFloating(from)) return Floating(from, in);
  return from == kValueInt ? double(in.i) : double(UnsignedOf(from, in));
}

struct Fitted {
  uint32_t value;
  bool clipped;
};

// The source in 0..max; what lies outside (and NaN) clips to the nearer end.
Fitted Fit(ValueType from, const Value& in, uint32_t max) {
  if (IsFloating(from)) {
    const double d = Floating(from, in);
    if (d < 0.0) return {0, true};
    if (d > double(max) || std::isnan(d)) return {max, true};
    return {uint32_t(d), false};
  }
  if (from == kValueInt && in.i < 0) return {0, true};
  const uint32_t u = UnsignedOf(from, in);
  if (u > max) return {max, true};
  return {u, false};
}

// Writes the source in the target's width; false when it had to be clipped.
bool WriteNumber(ValueType to, ValueType from, Value& out, const Value& in) {
  switch (to) {
    case kValueByte: {
      // A character gives its low byte as it is.
      if (from == kValueChar) {
        out.b = uint8_t(in.w);
        return true;
      }
      const Fitted fitted = Fit(from, in, 255);
      out.b = uint8_t(fitted.value);
      return !fitted.clipped;
    }
    case kValueWord:
    case kValueChar:
    case kValueWideChar: {
      const Fitted fitted = Fit(from, in, 65535);
      out.w = uint16_t(fitted.value);
      return !fitted.clipped;
    }
    case kValueEnum:
      out.w = uint16_t(WordOf(to, from, in));
      return true;
    case kValueFloat:
      out.f = from == kValueFloat ? in.f : float(NumberOf(from, in));
      return true;
    case kValueDouble:
      out.d = NumberOf(from, in);
      return true;
    default:
      out.u = WordOf(to, from, in);
      return true;
  }
}

int ToNumber(const NumericAnswers& row, ValueType from, Value& out, const Value& in) {
  const char answer = NumericAnswer(row, from);
  if (answer == '-') return kIncompatible;
  if (!WriteNumber(row.to, from, out, in)) return kClipped;
  return answer == 'S' ? kSame : kConverted;
}

bool ElementsOfKind(TupleVal& tuple, ValueType kind) {
  for (uint32_t i = 0; i < tuple.count; ++i) {
    TypeTag* tag = tuple.Values()[i].tag;
    if (!tag || tag->GetValueType() != kind) return false;
  }
  return true;
}

bool IsArrayOf(const ArrayVal& array, ValueType kind) { return array.element && array.element->GetValueType() == kind; }

// What both text kinds take as it is: null, their own kind, and a null tuple
// or array (which gives null text).
bool PassesThrough(ValueType to, ValueType from, Value& out, const Value& in) {
  if (from == to) {
    out.p = in.p;
    return true;
  }
  if (from == kValueNull || ((from == kValueTuple || from == kValueArray) && !in.p)) {
    out.p = nullptr;
    return true;
  }
  return false;
}

char* TextOf(TupleVal& chars) {
  char* text = NewString(size_t(chars.count));
  if (!text) return nullptr;
  for (uint32_t i = 0; i < chars.count; ++i) text[i] = char(chars.Values()[i].value.b);
  text[chars.count] = 0;
  return text;
}

Bit16ArrayVal* WideTextOf(TupleVal& chars) {
  Bit16ArrayVal* units = NewWBytes(chars.count, static_cast<const uint16_t*>(nullptr));
  for (uint32_t i = 0; i < chars.count && units; ++i) units->SetUnit(i, chars.Values()[i].value.w);
  return units;
}

// Besides what passes through, a text kind takes the tuples and arrays of its
// own character kind.
int ToTextKind(ValueType to, ValueType from, Value& out, const Value& in) {
  if (PassesThrough(to, from, out, in)) return kSame;
  const bool wide = to == kValueWideString;
  const ValueType unit = wide ? kValueWideChar : kValueChar;
  if (from == kValueTuple) {
    TupleVal& tuple = *static_cast<TupleVal*>(in.p);
    if (!ElementsOfKind(tuple, unit)) return kIncompatible;
    out.p = wide ? static_cast<void*>(WideTextOf(tuple)) : TextOf(tuple);
    return kConverted;
  }
  if (from == kValueArray) {
    ArrayVal& array = *static_cast<ArrayVal*>(in.p);
    if (!IsArrayOf(array, unit)) return kIncompatible;
    if (!wide) {
      out.s = NewString(size_t(array.count), array.Values());
      return kConverted;
    }
    // The copied units count as the same value.
    out.p = NewWBytes(array.count, array.Values());
    return kSame;
  }
  return kIncompatible;
}

int ToPointerKind(ValueType to, ValueType from, Value& out, const Value& in) {
  if (from == kValueNull) {
    out.p = nullptr;
    return kSame;
  }
  if (from == to) {
    out.p = in.p;
    return kSame;
  }
  if (to == kValueArray && from == kValueString) {
    out.s = NewString(static_cast<const char*>(in.p));
    return kConverted;
  }
  // A tuple does not convert into an array; the destination stays as it was.
  if (to == kValueArray && from == kValueTuple) return kConverted;
  if (to == kValueStream && from == kValueArray) out.p = nullptr;
  return kIncompatible;
}

}  // namespace

int ConvertVal(ValueType to, ValueType from, Value& out, Value in) {
  if (const NumericAnswers* row = NumericRow(to)) return ToNumber(*row, from, out, in);
  switch (to) {
    case kValueTypeName:
      if (from != kValueTypeName && from != kValueString) return kIncompatible;
      out.p = in.p;
      return kSame;
    case kValueString:
    case kValueWideString:
      return ToTextKind(to, from, out, in);
    case kValueTuple:
    case kValueArray:
    case kValueStream:
      return ToPointerKind(to, from, out, in);
    default:
      return kClipped;
  }
}

ValueType GetValueTypeResultKind(ValueType left, ValueType right) {
  constexpr ValueType kNoResultKind = 0;
  if (left == right) return kNoResultKind;
  if (left == kValueAny) return right;
  switch (right) {
    case kValueDouble:
      return kValueDouble;
    case kValueFloat:
      return left == kValueDouble ? kNoResultKind : ValueType(kValueFloat);
    case kValueKeySym:
      return left == kValueFloat || left == kValueDouble ? kNoResultKind : ValueType(kValueKeySym);
    case kValueWord:
    case kValueByte:
      return left == kValueDouble || left == kValueFloat || left == kValueKeySym ? kNoResultKind : right;
    default:
      return 0;
  }
}
