// Number types: TypeNumeric (floating) and TypeIntegral (integer and
// character) differ from a plain type only in the operators they perform.
// The kernel number types of their own classes share the same tables
// through the free functions below.
#pragma once

#include "engine/script/types/obj_type.h"

// The operator tables of floating and of integer types. The lone "%"
// answers 4, every other operator performed 1, anything else 0.
unsigned char NumericPerforms(const char* op);
unsigned char NumericPerformsPrefix(const char* op);
unsigned char IntegralPerforms(const char* op);
unsigned char IntegralPerformsPrefix(const char* op);

class TypeNumeric : public ObjType {
 public:
  TypeNumeric(unsigned long code, const char* name);
  TypeNumeric(unsigned long code, const char* name, ObjType* super);
  TypeNumeric(unsigned long code, const char* name, NamedObject* owner, ObjType* super);

  unsigned char Performs(const char* op) override { return NumericPerforms(op); }
  unsigned char PerformsPrefix(const char* op) override { return NumericPerformsPrefix(op); }
};

class TypeIntegral : public ObjType {
 public:
  TypeIntegral(unsigned long code, const char* name);
  TypeIntegral(unsigned long code, const char* name, ObjType* super);
  TypeIntegral(unsigned long code, const char* name, NamedObject* owner, ObjType* super);

  unsigned char Performs(const char* op) override { return IntegralPerforms(op); }
  unsigned char PerformsPrefix(const char* op) override { return IntegralPerformsPrefix(op); }
};

// An integral type whose value is one 32-bit integer that the type reads and
// writes itself (font sizes, dates): its values pass as they are, and other
// numbers are converted to and from an Int.
class TypeIntWord : public TypeIntegral {
 public:
  TypeIntWord(const char* name, ObjType* super);

  long InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject* owner) override;
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* owner) override;
  // Inside records and argument lists the value takes four bytes.
  unsigned InstanceSize(void*) override { return sizeof(int32_t); }
  unsigned StaticSize() override { return sizeof(int32_t); }
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
};
