// Conversion of one value between kinds.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/memory.h"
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

// The source of an unsigned 32-bit test: the low bits of its width.
uint32_t UnsignedOf(ValueType from, const Value& in) {
  switch (from) {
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

int ToEnum(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.w = 0;
      return kSame;
    case kValueEnum:
    case kValueWord:
    case kValueInt:
    case kValueKeySym:
      out.w = uint16_t(in.u);
      return kSame;
    case kValueByte:
      out.w = in.b;
      return kSame;
    case kValueFloat:
      out.w = uint16_t(TruncateToWord(in.f));
      return kSame;
    default:
      return kIncompatible;
  }
}

int ToByte(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.b = 0;
      return kConverted;
    case kValueEnum:
    case kValueWideChar:
    case kValueWord:
    case kValueKeySym:
    case kValueSet: {
      const uint32_t u = UnsignedOf(from, in);
      if (u > 255) {
        out.b = 255;
        return kClipped;
      }
      out.b = uint8_t(u);
      return kConverted;
    }
    case kValueChar:
      out.b = uint8_t(in.w);
      return kConverted;
    case kValueByte:
      out.b = in.b;
      return kSame;
    case kValueInt:
      if (in.i < 0 || in.i > 255) {
        out.b = in.i < 0 ? 0 : 255;
        return kClipped;
      }
      out.b = uint8_t(in.i);
      return kConverted;
    case kValueFloat:
    case kValueDouble: {
      const double d = Floating(from, in);
      if (d < 0.0) {
        out.b = 0;
        return kClipped;
      }
      if (d > 255.0 || std::isnan(d)) {
        out.b = 255;
        return kClipped;
      }
      out.b = uint8_t(d);
      return kConverted;
    }
    default:
      return kIncompatible;
  }
}

int ToWord(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.w = 0;
      return kConverted;
    case kValueEnum:
    case kValueChar:
    case kValueWideChar:
      out.w = in.w;
      return kConverted;
    case kValueByte:
      out.w = in.b;
      return kConverted;
    case kValueWord:
      out.w = in.w;
      return kSame;
    case kValueInt:
      if (in.i < 0 || in.i > 65535) {
        out.w = in.i < 0 ? 0 : 65535;
        return kClipped;
      }
      out.w = uint16_t(in.i);
      return kConverted;
    case kValueKeySym:
    case kValueSet:
      if (in.u > 65535) {
        out.w = 65535;
        return kClipped;
      }
      out.w = uint16_t(in.u);
      return kConverted;
    case kValueFloat:
    case kValueDouble: {
      const double d = Floating(from, in);
      if (d < 0.0) {
        out.w = 0;
        return kClipped;
      }
      if (d > 65535.0 || std::isnan(d)) {
        out.w = 65535;
        return kClipped;
      }
      out.w = uint16_t(d);
      return kConverted;
    }
    default:
      return kIncompatible;
  }
}

// Char and the wide character take Byte, Word and KeySym sources as Word does.
int ToCharacter(ValueType to, ValueType from, Value& out, const Value& in) {
  if (from == kValueNull) {
    out.w = 0;
    return kSame;
  }
  if (from == to) {
    out.w = in.w;
    return kSame;
  }
  const ValueType other = to == kValueChar ? kValueWideChar : kValueChar;
  if (from == kValueByte || from == kValueWord || from == kValueKeySym || from == other)
    return ToWord(from, out, in);
  return kIncompatible;
}

int ToInt(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.i = 0;
      return kSame;
    case kValueEnum:
      out.u = in.w;
      return kSame;
    case kValueChar:
    case kValueWideChar:
    case kValueWord:
      out.u = in.w;
      return kConverted;
    case kValueByte:
      out.u = in.b;
      return kConverted;
    case kValueInt:
    case kValueSet:
      out.u = in.u;
      return kSame;
    case kValueKeySym:
      out.u = in.u;
      return kConverted;
    case kValueFloat:
    case kValueDouble:
      out.i = TruncateToInt(Floating(from, in));
      return kConverted;
    default:
      return kIncompatible;
  }
}

int ToKeySym(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.u = 0;
      return kConverted;
    case kValueEnum:
    case kValueChar:
    case kValueWideChar:
    case kValueWord:
      out.u = in.w;
      return kConverted;
    case kValueByte:
      out.u = in.b;
      return kConverted;
    case kValueInt:
    case kValueSet:
      out.u = in.u;
      return kConverted;
    case kValueKeySym:
      out.u = in.u;
      return kSame;
    case kValueFloat:
    case kValueDouble:
      out.u = TruncateToWord(Floating(from, in));
      return kConverted;
    default:
      return kIncompatible;
  }
}

int ToSet(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.u = 0;
      return kSame;
    case kValueByte:
      out.u = in.b;
      return kSame;
    case kValueWord:
      out.u = in.w;
      return kSame;
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
      out.u = in.u;
      return kSame;
    default:
      return kIncompatible;
  }
}

int ToFloat(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.f = 0.0f;
      return kSame;
    case kValueEnum:
    case kValueChar:
    case kValueByte:
    case kValueWideChar:
    case kValueWord:
    case kValueKeySym:
      out.f = float(UnsignedOf(from, in));
      return kConverted;
    case kValueInt:
      out.f = float(in.i);
      return kConverted;
    case kValueFloat:
      out.f = in.f;
      return kSame;
    case kValueDouble:
      out.f = float(in.d);
      return kConverted;
    default:
      return kIncompatible;
  }
}

int ToDouble(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.d = 0.0;
      return kSame;
    case kValueChar:
    case kValueByte:
    case kValueWideChar:
    case kValueWord:
    case kValueKeySym:
      out.d = double(UnsignedOf(from, in));
      return kConverted;
    case kValueInt:
      out.d = double(in.i);
      return kConverted;
    case kValueFloat:
      out.d = double(in.f);
      return kConverted;
    case kValueDouble:
      out.d = in.d;
      return kSame;
    default:
      return kIncompatible;
  }
}

bool ElementsOfKind(TupleVal* tuple, ValueType kind) {
  for (uint32_t i = 0; i < tuple->count; ++i) {
    TypeTag* tag = tuple->Values()[i].tag;
    if (!tag || tag->GetValueType() != kind) return false;
  }
  return true;
}

int ToText(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.p = nullptr;
      return kSame;
    case kValueString:
      out.p = in.p;
      return kSame;
    case kValueTuple: {
      auto* tuple = static_cast<TupleVal*>(in.p);
      if (!tuple) {
        out.p = nullptr;
        return kSame;
      }
      if (!ElementsOfKind(tuple, kValueChar)) return kIncompatible;
      char* text = NewString(size_t(tuple->count));
      for (uint32_t i = 0; i < tuple->count; ++i) text[i] = char(tuple->Values()[i].value.b);
      text[tuple->count] = 0;
      out.s = text;
      return kConverted;
    }
    case kValueArray: {
      auto* array = static_cast<ArrayVal*>(in.p);
      if (!array) {
        out.p = nullptr;
        return kSame;
      }
      if (!array->element || array->element->GetValueType() != kValueChar) return kIncompatible;
      char* text = NewString(size_t(array->count));
      for (uint32_t i = 0; i < array->count; ++i) text[i] = char(array->Values()[i].b);
      text[array->count] = 0;
      out.s = text;
      return kConverted;
    }
    default:
      return kIncompatible;
  }
}

int ToWideText(ValueType from, Value& out, const Value& in) {
  switch (from) {
    case kValueNull:
      out.p = nullptr;
      return kSame;
    case kValueWideString:
      out.p = in.p;
      return kSame;
    case kValueTuple: {
      auto* tuple = static_cast<TupleVal*>(in.p);
      if (!tuple) {
        out.p = nullptr;
        return kSame;
      }
      if (!ElementsOfKind(tuple, kValueWideChar)) return kIncompatible;
      Bit16ArrayVal* units = NewWBytes(tuple->count, static_cast<const uint16_t*>(nullptr));
      for (uint32_t i = 0; i < tuple->count && units; ++i) units->SetUnit(i, tuple->Values()[i].value.w);
      out.p = units;
      return kConverted;
    }
    case kValueArray: {
      auto* array = static_cast<ArrayVal*>(in.p);
      if (!array) {
        out.p = nullptr;
        return kSame;
      }
      if (!array->element || array->element->GetValueType() != kValueWideChar) return kIncompatible;
      out.p = NewWBytes(array->count, array->Values());
      return kSame;
    }
    default:
      return kIncompatible;
  }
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
  switch (to) {
    case kValueEnum:
      return ToEnum(from, out, in);
    case kValueChar:
    case kValueWideChar:
      return ToCharacter(to, from, out, in);
    case kValueByte:
      return ToByte(from, out, in);
    case kValueWord:
      return ToWord(from, out, in);
    case kValueInt:
      return ToInt(from, out, in);
    case kValueKeySym:
      return ToKeySym(from, out, in);
    case kValueSet:
      return ToSet(from, out, in);
    case kValueFloat:
      return ToFloat(from, out, in);
    case kValueDouble:
      return ToDouble(from, out, in);
    case kValueTypeName:
      if (from != kValueTypeName && from != kValueString) return kIncompatible;
      out.p = in.p;
      return kSame;
    case kValueString:
      return ToText(from, out, in);
    case kValueWideString:
      return ToWideText(from, out, in);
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
