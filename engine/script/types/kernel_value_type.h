// The kernel's character, number and text types ("Char", "Byte", "Word",
// "Int", "Float", "Double", "String" and their named variants such as
// "Int10" or "FileName"). Each accepts a fixed set of value codes, performs
// the operators of its kind and makes the literal node of its kind as its
// instance; its attribute "val" reaches the value that instance holds.
#pragma once

#include "engine/script/types/obj_type.h"

class KernelValueType : public ObjType {
 public:
  // `code` is one of the codes of a character, byte, word, integer, float,
  // double or text. Declares the attribute "val" of this type at the value
  // of the literal that NewObject makes.
  KernelValueType(unsigned long code, const char* name, ObjType* super);

  // Integer tables for characters, bytes, words and integers, floating
  // tables for floats and doubles; texts join and compare only.
  unsigned char Performs(const char* op) override;
  unsigned char PerformsPrefix(const char* op) override;
  // This type, "$NULL" and the value codes its kind converts from; a super
  // type is asked whether it accepts this one.
  bool AcceptType(ObjType* from) override;
  // The literal node of the kind.
  NamedObject* NewObject(const char* name, NamedObject* parent) override;
};

// Declares the attribute "val" of `type` (its own type, zero default, saved)
// at the value member of the literal that the type's NewObject makes, so
// that scripts reach the value an instance holds. Value types with a
// literal instance of their own call it from their constructor.
void DeclareValueField(ObjType* type);
