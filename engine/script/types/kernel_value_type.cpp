#include "engine/script/types/kernel_value_type.h"

#include <cstdint>

#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/operator_table.h"
#include "engine/script/types/type_numeric.h"
#include "engine/script/types/value_kind.h"

namespace {

bool IsFloating(ValueType kind) { return kind == kValueFloat || kind == kValueDouble; }

}  // namespace

KernelValueType::KernelValueType(unsigned long code, const char* name, ObjType* super) : ObjType(code, name, super) {
  DeclareValueField(this);
}

unsigned char KernelValueType::Performs(const char* op) {
  const ValueType kind = Tag();
  if (kind == kValueString) return InOperatorTable(op, {"+", "+=", "==", "!="});
  if (!IsFloating(kind)) return IntegralPerforms(op);
  // A Float or Double steps by one as an integer does.
  return InOperatorTable(op, {"++", "--"}) ? 1 : NumericPerforms(op);
}

unsigned char KernelValueType::PerformsPrefix(const char* op) {
  const ValueType kind = Tag();
  if (kind == kValueString) return 0;
  return IsFloating(kind) ? NumericPerformsPrefix(op) : IntegralPerformsPrefix(op);
}

bool KernelValueType::AcceptType(ObjType* from) {
  if (!from) return false;
  if (from == this) return true;
  const ValueType code = from->GetValueType();
  if (code == kValueSuper) return from->AcceptType(this);
  return code < 64 && (KindFacts(Tag()).accepts >> code & 1);
}

NamedObject* KernelValueType::NewObject(const char* name, NamedObject* parent) {
  auto* node = static_cast<NamedNode*>(parent);
  switch (Tag()) {
    case kValueChar:
      return new CharLiteral(name, node);
    case kValueByte:
      return new ByteLiteral(name, node);
    case kValueWord:
      return new WordLiteral(name, node);
    case kValueInt:
      return new IntLiteral(name, node);
    case kValueFloat:
      return new FloatLiteral(name, node);
    case kValueDouble:
      return new DoubleLiteral(name, node);
    case kValueString:
      return new StringLiteral(name, node);
    default:
      return nullptr;
  }
}

void DeclareValueField(ObjType* type) {
  // The value's place inside a literal, measured on one made for the purpose.
  NamedObject* sample = type->NewObject(nullptr, nullptr);
  if (!sample) return;
  const FieldPlace place{FieldOffset(sample, static_cast<const char*>(sample->ValueAddress())), sample->ValueSize()};
  TreeNode::Free(sample);
  type->AddField("val", type, place, ZeroValue(), 1);
}
