// The scalar value types of geometry: "GeoScalar" and "GeoDimension"
// (a float that is a length in inches or a symbolic code, geo_scalar.h) and
// "Angle" and "Angle360" (a double in radians, written in degrees). They
// read and write their own literals and take part in arithmetic as floats
// or doubles.
#pragma once

#include "engine/script/types/obj_type.h"

class Lexica;

// Operations shared by the two scalar kinds: the numeric operators, plain
// numbers accepted, conversions through the kind's number code.
class TypeGeoValue : public ObjType {
 public:
  TypeGeoValue(const char* name, ObjType* super, ValueType numberKind, unsigned size);

  ValueType GetValueType() override { return numberKind_; }
  unsigned InstanceSize(void*) override { return size_; }
  unsigned StaticSize() override { return size_; }
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  unsigned GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject* owner) override;
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  bool ClearInstanceValue(void*, NamedObject*, unsigned char) override { return false; }
  unsigned char Performs(const char* op) override;
  unsigned char PerformsPrefix(const char* op) override;
  bool IsCustomized() override { return true; }
  // This type, its subtypes and plain numbers (characters, bytes, words,
  // integers, key codes, floats and doubles).
  bool AcceptType(ObjType* from) override;
  long InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject*) override;
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject*) override;

 private:
  ValueType numberKind_;
  unsigned size_;
};

class TypeGeoScalar : public TypeGeoValue {
 public:
  // "GeoScalar" under "Numeric"; a dimension ("GeoDimension") under it.
  TypeGeoScalar(const char* name, ObjType* super, bool dimension);

  bool IsDimension() const { return dimension_ != 0; }
  // The literal node that holds one scalar of this type; its attribute
  // "val" reaches the value.
  NamedObject* NewObject(const char* name, NamedObject* parent) override;
  bool ConvertToValueForEval(Value& v) override;
  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* address, NamedObject* owner) override;
  // A scalar literal: a number with an optional unit word or "%", or a
  // position word (Left, AtRight, ScreenWidth, Default ...). 4 when read,
  // 0 when the text is an expression for the caller.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;

 private:
  uint16_t dimension_;  // 1 for a dimension
};

class TypeAngle : public TypeGeoValue {
 public:
  TypeAngle(const char* name, ObjType* super);

  using ObjType::ValueName;
  // Degrees with at most two decimals, no unit word.
  void ValueName(DynamicString& out, void* address, NamedObject* owner) override;
  // A number in degrees, or with the unit word deg, rad or pi; or pi alone.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;
};

// Whether the current token starts an angle literal (a number with a unit
// word or an expression end after it, or the word pi); the lexer is left
// where it was.
bool ScanAngleLiteral(Lexica& lexer);
// Reads the angle literal at the current token, in radians.
double ReadAngle(Lexica& lexer);
