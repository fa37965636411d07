#include "engine/script/types/name_enum_value.h"

#include "engine/script/types/kernel_types.h"

NameEnumValue::NameEnumValue(unsigned short enumCode, unsigned long classID, const char* name, NamedNode* parent)
    : ObjExpr(classID, name, parent), code(enumCode) {}

bool NameEnumValue::ToValue(TaggedValue& out) {
  out.tag = KernelTag(kKernelEnum);
  out.value = ZeroValue();
  out.value.w = code;
  return out.tag != nullptr;
}

NameSetValue::NameSetValue(unsigned short bitNumber, unsigned long classID, const char* name, NamedNode* parent)
    : ObjExpr(classID, name, parent), bit(bitNumber) {}

bool NameSetValue::ToValue(TaggedValue& out) {
  out.tag = KernelTag(kKernelSet);
  out.value = ZeroValue();
  out.value.u = bit;
  return out.tag != nullptr;
}
