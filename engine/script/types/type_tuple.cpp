/*
 * Lays out records and handles their instances, which are single blocks with the elements at byte
 * offsets. Elements are added first, with or without an offset; Initialize then places them and
 * fixes the block size that storing and the default check rely on. Reading and storing go through
 * the embedded-block helpers, while clearing and printing walk the elements and leave each one to
 * its own type.
 */
#include "engine/script/types/type_tuple.h"

#include <algorithm>

#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/embedded_block.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_adapt_cost.h"
#include "engine/script/types/type_members.h"
#include "engine/script/types/value_blocks.h"

TypeTuple::TypeTuple() : ObjType(kValueTuple, "tuple") {}
TypeTuple::TypeTuple(const char* name) : ObjType(kValueTuple, name, KernelType(kKernelTuple)) {}
TypeTuple::TypeTuple(const char* name, NamedObject* owner)
    : ObjType(kValueTuple, name, owner, KernelType(kKernelTuple)) {}
TypeTuple::TypeTuple(unsigned long code, const char* name, ObjType* super) : ObjType(code, name, super) {}
TypeTuple::TypeTuple(unsigned long code, const char* name, NamedObject* owner, ObjType* super)
    : ObjType(code, name, owner, super) {}

// A super type is asked the other way round: it fits when it accepts this tuple. For another tuple
// a negative adapt cost means that it cannot be adapted.
bool TypeTuple::AcceptType(ObjType* from) {
  if (!from) return false;
  const ValueType code = from->GetValueType();
  if (code == kValueSuper) return from->AcceptType(this);
  if (code == kValueNull || from == this) return true;
  return code == kValueTuple && from->IsTupleType() && GetTupleAdaptCost(from, this) >= 0;
}

// The offset is kept relative to the end of the head. An element offset of 0 means "not placed
// yet" to Initialize.
ObjTupleEleName* TypeTuple::AddElement(const char* name, ObjType* type, unsigned offset, ObjExpr* defaultValue) {
  auto* element = new ObjTupleEleName(name, this, type, offset - unsigned(HeadOffset()));
  element->valueHolder = defaultValue;
  element->nameFlags |= kNameNative;
  return element;
}

ObjTupleEleName* TypeTuple::AddElement(const char* name, ObjType* type, ObjExpr* defaultValue) {
  auto* element = new ObjTupleEleName(name, this, type, 0);
  element->valueHolder = defaultValue;
  return element;
}

// The default is wrapped in a value node that has the new element as its parent, so the element
// must exist before the node is made.
ObjTupleEleName* TypeTuple::AddElement(const char* name, ObjType* type, Value defaultValue) {
  auto* element = new ObjTupleEleName(name, this, type, 0);
  TaggedValue held(type, defaultValue);
  element->valueHolder = new ObjectValue(nullptr, element, held);
  element->nameFlags |= kNameNative;
  return element;
}

ObjTupleEleName* TypeTuple::FirstElement() {
  return static_cast<ObjTupleEleName*>(NextMemberOfCategory(this, nullptr, kCategoryTupleEleName));
}

ObjTupleEleName* TypeTuple::NextElement(ObjTupleEleName* element) {
  if (!element) return nullptr;
  return static_cast<ObjTupleEleName*>(NextMemberOfCategory(this, element, kCategoryTupleEleName));
}

// Can be called again after more elements are added: it starts from the size reached so far and
// passes over the first `elementCount` elements, whose offsets stay as they are.
void TypeTuple::Initialize() {
  uint32_t size = instanceSize;
  uint32_t end = instanceSize;
  uint32_t index = 0;
  for (ObjTupleEleName* e = FirstElement(); e; e = NextElement(e), ++index) {
    if (index < elementCount) continue;
    ObjType* type = e->declaredType;
    const uint32_t elementSize = type ? type->StaticSize() : 0;
    // Without head offsets, elements of 4 and 8 bytes land at 0 and 4 and bring `size` to 12. A
    // third of 4 bytes with the explicit offset 20 raises `size` to 16 but `end` to 24, so the
    // block gets 24 bytes.
    if (e->offset == 0) e->offset = unsigned(type ? type->HeadOffset() : 0) + size;
    size += elementSize;
    // An element placed at an explicit offset may lie beyond the sum of
    // the sizes; the block must still hold it.
    end = std::max(end, uint32_t(e->offset) + elementSize);
    ++elementCount;
  }
  instanceSize = std::max(size, end);
}

NamedObject* TypeTuple::NewObject(const char* name, NamedObject* parent) {
  return new TupleLiteral(name, static_cast<NamedNode*>(parent), this, nullptr);
}

unsigned TypeTuple::GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) {
  return GetEmbeddedBlock(this, address, out, deepCopy);
}

bool TypeTuple::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  // A negative head offset counts as 0. With a static size of 24 and a head of 8, 16 bytes are
  // passed on; a head as large as the record gives 0 instead of wrapping round.
  const unsigned head = unsigned(std::max(HeadOffset(), 0));
  const unsigned size = StaticSize();
  return SetEmbeddedBlock(this, address, in, owner, size > head ? size - head : 0);
}

// Every element zero; the padding between elements is never written and
// may hold anything.
bool TypeTuple::IsDefaultValue(void* address, NamedObject*) {
  // No instance is not the same as a default one, so null answers false.
  if (!address) return false;
  const auto* bytes = static_cast<const unsigned char*>(address);
  auto zero = [](const unsigned char* from, size_t count) {
    return std::all_of(from, from + count, [](unsigned char b) { return b == 0; });
  };
  for (ObjTupleEleName* e = FirstElement(); e; e = NextElement(e)) {
    const size_t size = ElementSize(e->declaredType);
    // An element of no known size: only the whole block tells.
    if (!size) return zero(bytes, StaticSize());
    if (!zero(bytes + e->offset, size)) return false;
  }
  return true;
}

// The walk reads tags inside the block, so it has to come before the base call, which gets the
// block itself to clear.
bool TypeTuple::ClearValue(Value& v, unsigned char embedded) {
  // Alternatives of super types own what their value owns; the element walk
  // of the base frees only texts, streams and nested blocks.
  if (auto* block = static_cast<char*>(v.p))
    for (ObjTupleEleName* e = FirstElement(); e; e = NextElement(e))
      if (e->declaredType && e->declaredType->GetValueType() == kValueSuper)
        e->declaredType->ClearInstanceValue(block + e->offset, nullptr, 1);
  return ObjType::ClearValue(v, embedded);
}

void TypeTuple::ValueName(DynamicString& out, void* address, NamedObject* context) {
  if (!address) return;
  auto* block = static_cast<char*>(address);
  out.PutChar('(');
  bool first = true;
  for (ObjTupleEleName* e = FirstElement(); e; e = NextElement(e)) {
    if (!first) out.PutChar(',');
    first = false;
    // An element without a type writes no text but keeps its comma, so positions stay readable:
    // "(1,,3)".
    if (e->declaredType) e->declaredType->ValueName(out, block + e->offset, context);
  }
  out.PutChar(')');
}
