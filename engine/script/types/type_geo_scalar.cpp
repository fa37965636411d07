#include "engine/script/types/type_geo_scalar.h"

#include <strings.h>

#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/script/compiler/parser.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/script/types/kernel_value_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/type_numeric.h"
#include "engine/script/types/value_blocks.h"

namespace {

constexpr double kDegree = 0.017453292222222222;  // 3.1415926 / 180
constexpr double kPi = 3.1415926;
constexpr double kSinglePi = 3.141592502593994;  // pi as a float

bool IsNumberSym(unsigned long sym) { return sym >= kSymInteger && sym <= kSymDouble; }

bool IsPlainNumberKind(ValueType kind) {
  switch (kind) {
    case kValueChar:
    case kValueByte:
    case kValueWideChar:
    case kValueWord:
    case kValueInt:
    case kValueKeySym:
    case kValueFloat:
    case kValueDouble:
      return true;
    default:
      return false;
  }
}

bool IsSeparator(Lexica& lexer, unsigned long sym) {
  Parser* parser = lexer.GetParser();
  return parser ? parser->isExpressionSeparator(sym) : sym != kSymIdentifier && sym != kSymOperator;
}

bool SimpleExpressions(Lexica& lexer) {
  Parser* parser = lexer.GetParser();
  return parser && parser->AlwaysAssumeSimpleExpr();
}

bool IsSign(Lexica& lexer) { return lexer.IsOperator('+') || lexer.IsOperator('-'); }

bool IsPiWord(Lexica& lexer) { return lexer.Sym() == kSymIdentifier && strcasecmp(lexer.Text(), "pi") == 0; }

// Runs `scan` on the token after a sign, or on the current token.
template <typename Scan>
bool ScanAfterSign(Lexica& lexer, Scan scan) {
  if (!IsSign(lexer)) return scan();
  lexer.PeerSym();
  const bool accepted = scan();
  lexer.RestoreSym();
  return accepted;
}

// What the classification of a scalar literal found.
struct ScalarScan {
  bool accepted = false;
  float value = kGeoUnset;
  bool explicitValue = false;  // asis, default, invalid
  int unit = kUnitNone;
};

void ScanScalarWord(const char* word, bool dimension, bool keep, ScalarScan& scan) {
  if (const float code = GeoScalarCodeOfWord(word); code != 0) {
    scan.value = code;
    scan.accepted = true;
  } else if (strcasecmp(word, "asis") == 0) {
    scan.explicitValue = scan.accepted = true;
  } else if (strcasecmp(word, "default") == 0 || strcasecmp(word, "invalid") == 0) {
    scan.explicitValue = scan.accepted = true;
    scan.value = dimension && !keep ? -1.0f : kGeoUnset;
  }
}

void ScanScalarToken(Lexica& lexer, bool dimension, bool keep, ScalarScan& scan) {
  const unsigned long sym = lexer.Sym();
  if (IsNumberSym(sym)) {
    const unsigned long next = lexer.PeerSym();
    if (next == kSymIdentifier) {
      scan.unit = ParseGeoUnit(lexer.Text());
      scan.accepted = scan.unit != kUnitNone || IsSeparator(lexer, next);
    } else if (lexer.IsOperator('%')) {
      scan.unit = kUnitPercent;
      scan.accepted = true;
    } else {
      scan.accepted = IsSeparator(lexer, next);
    }
    lexer.RestoreSym();
    if (SimpleExpressions(lexer)) scan.unit = GeoScalarUnit();
  } else if (sym == kSymIdentifier) {
    ScanScalarWord(lexer.Text(), dimension, keep, scan);
  } else if (sym == kSymDefault) {
    ScanScalarWord("default", dimension, keep, scan);
  }
}

// A number with its sign and unit word, consumed.
float ReadGeoNumber(Lexica& lexer, int& unit) {
  bool negative = false;
  if (lexer.IsOperator('+')) {
    lexer.GetSym();
  } else if (lexer.IsOperator('-')) {
    negative = true;
    lexer.GetSym();
  }
  float number = float(lexer.DoubleVal());
  if (negative) number = -number;
  lexer.GetSym();
  if (unit == kUnitNone) return number;
  if (lexer.Sym() == kSymIdentifier) {
    const int word = ParseGeoUnit(lexer.Text());
    unit = word == kUnitNone ? kUnitInch : word;
    if (word != kUnitNone) lexer.GetSym();
  } else if (lexer.IsOperator('%')) {
    unit = kUnitPercent;
    lexer.GetSym();
  }
  return number;
}

}  // namespace

// ---- Shared scalar operations ----------------------------------------------------------------

TypeGeoValue::TypeGeoValue(const char* name, ObjType* super, ValueType numberKind, unsigned size)
    : ObjType(kValueTypeDefined, name, super), numberKind_(numberKind), size_(size) {}

unsigned TypeGeoValue::GetInstanceValue(void* address, TaggedValue& out, unsigned char) {
  out.tag = this;
  out.value = ZeroValue();
  if (!address) return 0;
  std::memcpy(&out.value, address, size_);
  return size_;
}

unsigned TypeGeoValue::GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject*) {
  return GetInstanceValue(address, out, 0);
}

bool TypeGeoValue::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  if (!address) return false;
  if (in.tag == this || in.Kind() == numberKind_) {
    std::memcpy(address, &in.value, size_);
    return true;
  }
  // A plain number is stored in this kind's representation.
  TaggedValue converted;
  if (InstanceConvertFrom(converted, in, owner) < 0) return false;
  std::memcpy(address, &converted.value, size_);
  return true;
}

unsigned char TypeGeoValue::Performs(const char* op) { return NumericPerforms(op); }
unsigned char TypeGeoValue::PerformsPrefix(const char* op) { return NumericPerformsPrefix(op); }

bool TypeGeoValue::AcceptType(ObjType* from) {
  if (!from) return false;
  if (from == this || from->IsSubtypeOf(this)) return true;
  // A dimension takes every scalar, "Angle360" every angle.
  if (auto* kind = dynamic_cast<TypeGeoValue*>(superClass); kind && from->IsSubtypeOf(kind)) return true;
  return IsPlainNumberKind(from->Tag());
}

long TypeGeoValue::InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject*) {
  if (!to) return -1;
  if (to == this) {
    out = TaggedValue(this, in.value);
    return 0;
  }
  out.value = ZeroValue();
  const int result = ConvertVal(to->GetValueType(), numberKind_, out.value, in.value);
  out.tag = result >= 0 ? to : nullptr;
  return result;
}

long TypeGeoValue::InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject*) {
  if (in.tag == this) {
    out = TaggedValue(this, in.value);
    return 0;
  }
  out.value = ZeroValue();
  const int result = ConvertVal(numberKind_, in.Kind(), out.value, in.value);
  out.tag = result >= 0 ? this : nullptr;
  return result;
}

// ---- GeoScalar and GeoDimension --------------------------------------------------------------

TypeGeoScalar::TypeGeoScalar(const char* name, ObjType* super, bool dimension)
    : TypeGeoValue(name, super, kValueFloat, sizeof(float)), dimension_(dimension ? 1 : 0) {
  DeclareValueField(this);
}

NamedObject* TypeGeoScalar::NewObject(const char* name, NamedObject* parent) {
  return new GeoScalarLiteral(name, static_cast<NamedNode*>(parent), this);
}

bool TypeGeoScalar::ConvertToValueForEval(Value& v) { return ConvertGeoScalarForEval(v.f); }

void TypeGeoScalar::ValueName(DynamicString& out, void* address, NamedObject* owner) {
  if (!address) return;
  float v;
  std::memcpy(&v, address, sizeof v);
  if (IsDimension()) {
    const bool keep = owner && owner->SupportTransform();
    // Types that carry higher class flags write their sizes as they are.
    if ((keep || (classFlags & ~0x1Ful) == 0) && GeoDimensionIsDefault(v, keep)) {
      out.PutString("Default");
      return;
    }
  }
  AppendGeoScalarText(out, v, GeoScalarUnit());
}

long TypeGeoScalar::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) {
  if (!compiler) return 0;
  Lexica& lexer = compiler->Lexer();
  const bool keep = owner && owner->SupportTransform();
  ScalarScan scan;
  ScanAfterSign(lexer, [&] {
    ScanScalarToken(lexer, IsDimension(), keep, scan);
    return scan.accepted;
  });
  if (!scan.accepted && !SimpleExpressions(lexer)) return 0;
  float result = scan.value;
  if (scan.value != kGeoUnset || scan.explicitValue) {
    lexer.GetSym();
  } else {
    if (!IsNumberSym(lexer.Sym()) && !IsSign(lexer)) return 0;
    int unit = scan.unit;
    const float number = ReadGeoNumber(lexer, unit);
    NamedObject* current = compiler->CurrentOwner();
    if (current && current->DisableGeometryConversion())
      result = unit == kUnitPercent ? number * 0.01f : number;
    else
      result = EncodeGeoScalar(number, unit);
  }
  Value v = ZeroValue();
  v.f = result;
  out = TaggedValue(this, v);
  return 4;
}

// ---- Angle and Angle360 ----------------------------------------------------------------------

TypeAngle::TypeAngle(const char* name, ObjType* super) : TypeGeoValue(name, super, kValueDouble, sizeof(double)) {}

void TypeAngle::ValueName(DynamicString& out, void* address, NamedObject*) {
  if (!address) return;
  double v;
  std::memcpy(&v, address, sizeof v);
  out.PutString(AngleText(v).c_str());
}

bool ScanAngleLiteral(Lexica& lexer) {
  return ScanAfterSign(lexer, [&] {
    if (IsPiWord(lexer)) {
      const unsigned long next = lexer.PeerSym();
      const bool separated = IsSeparator(lexer, next);
      lexer.RestoreSym();
      return separated;
    }
    if (!IsNumberSym(lexer.Sym())) return false;
    const unsigned long next = lexer.PeerSym();
    const bool accepted = (next == kSymIdentifier && ParseAngleUnit(lexer.Text()) != 0) || IsSeparator(lexer, next);
    lexer.RestoreSym();
    return accepted;
  });
}

double ReadAngle(Lexica& lexer) {
  bool negative = false;
  if (lexer.IsOperator('+')) {
    lexer.GetSym();
  } else if (lexer.IsOperator('-')) {
    negative = true;
    lexer.GetSym();
  }
  double value = 0;
  if (IsPiWord(lexer)) {
    value = kSinglePi;
    lexer.GetSym();
  } else {
    const double number = lexer.DoubleVal();
    lexer.GetSym();
    const int unit = lexer.Sym() == kSymIdentifier ? ParseAngleUnit(lexer.Text()) : 0;
    if (unit != 0) lexer.GetSym();
    value = unit == 2 ? number : unit == 3 ? number * kPi : number * kDegree;
  }
  return negative ? -value : value;
}

long TypeAngle::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject*) {
  if (!compiler || !ScanAngleLiteral(compiler->Lexer())) return 0;
  Value v = ZeroValue();
  v.d = ReadAngle(compiler->Lexer());
  out = TaggedValue(this, v);
  return 8;
}
