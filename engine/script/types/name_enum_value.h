// The named members of enumeration and set types: an enumerator holds its
// 16-bit code, a set member the number of its bit. Both hang under their
// type and carry its class identifier; as expressions they are complete
// constants, told apart by their object tags.
#pragma once

#include "engine/script/types/obj_expr.h"
#include "engine/script/types/value.h"

// Object tags of the member names (the object bit and one of its own).
enum : unsigned long { kTagEnumValue = 0x3, kTagSetValue = 0x5 };

// Name flag of a set member that is a second name of a bit already named:
// the text form of a set leaves it out.
enum : unsigned long { kNameSecondBitName = 0x10000000 };

class NameEnumValue : public ObjExpr {
 public:
  NameEnumValue(unsigned short code, unsigned long classID, const char* name, NamedNode* parent);

  unsigned long ExprCategory() override { return kCategoryNameEnumValue; }
  unsigned long ObjTag() override { return kTagEnumValue; }
  // A value of the kernel "enum" type holding the code.
  bool ToValue(TaggedValue& out) override;

  unsigned short code;
};

class NameSetValue : public ObjExpr {
 public:
  NameSetValue(unsigned short bit, unsigned long classID, const char* name, NamedNode* parent);

  unsigned long ExprCategory() override { return kCategoryNameSetValue; }
  unsigned long ObjTag() override { return kTagSetValue; }
  // A value of the kernel "set" type holding the bit number.
  bool ToValue(TaggedValue& out) override;

  unsigned short bit;
  unsigned long nameFlags = 0;
};
