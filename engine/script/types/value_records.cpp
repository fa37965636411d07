/*
 * Allocates the counted value records as single memory blocks, a header with the count followed
 * directly by the elements, and compares, reads and clears them. Each creator that copies elements
 * first calls, or itself does, the plain allocation, which sets the count, and then fills the
 * slots. A failed allocation gives null. A count of zero gives null for tuples and arrays, but an
 * empty block for byte and 16-bit records.
 */
#include "engine/script/types/value_records.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/obj_type.h"

bool Bit8ArrayVal::operator==(const Bit8ArrayVal& other) const {
  // The counts are compared first, so memcmp never reads past the shorter record.
  return count == other.count && std::memcmp(Bytes(), other.Bytes(), count) == 0;
}

// Copying with memcpy needs no alignment of the address. Unit 3 lies 6 bytes past the header; `i`
// is not checked against `count`.
uint16_t Bit16ArrayVal::Unit(uint32_t i) const {
  uint16_t unit;
  std::memcpy(&unit, reinterpret_cast<const char*>(this) + kCountedHeaderSize + 2 * size_t(i), sizeof unit);
  return unit;
}

void Bit16ArrayVal::SetUnit(uint32_t i, uint16_t unit) {
  std::memcpy(reinterpret_cast<char*>(this) + kCountedHeaderSize + 2 * size_t(i), &unit, sizeof unit);
}

bool Bit16ArrayVal::operator==(const Bit16ArrayVal& other) const {
  return count == other.count &&
         std::memcmp(reinterpret_cast<const char*>(this) + kCountedHeaderSize,
                     reinterpret_cast<const char*>(&other) + kCountedHeaderSize, 2 * size_t(count)) == 0;
}

// Each slot carries its own tag, so a tuple may mix kinds and each value is cleared by its own.
void TupleVal::Clearance() {
  for (uint32_t i = 0; i < count; ++i) ClearVal(Values()[i].tag, Values()[i].value, false);
}

void ArrayVal::Clearance() {
  if (!element) return;
  const ValueType kind = element->GetValueType();
  // Of the elements, just nested tuples and arrays are cleared here; other kinds are left as they
  // are.
  if (kind != kValueTuple && kind != kValueArray) return;
  for (uint32_t i = 0; i < count; ++i) ClearVal(element, Values()[i], false);
}

TupleVal* NewTupleVal(uint32_t count) {
  if (!count) return nullptr;
  const size_t size = TupleVal::kHeader + sizeof(TaggedValue) * count;
  auto* tuple = static_cast<TupleVal*>(MemAlloc(size));
  if (!tuple) return nullptr;
  // Slots hold a null tag and a zero value until the caller fills them.
  std::memset(static_cast<void*>(tuple), 0, size);
  tuple->count = count;
  return tuple;
}

TupleVal* NewTupleVal(uint32_t count, const TaggedValue* values) {
  TupleVal* tuple = NewTupleVal(count);
  if (tuple && values)
    for (uint32_t i = 0; i < count; ++i) tuple->Values()[i] = values[i];
  return tuple;
}

ArrayVal* NewArrayVal(uint32_t count, TypeTag* element) {
  if (!count) return nullptr;
  const size_t size = sizeof(ArrayVal) + sizeof(Value) * count;
  auto* array = static_cast<ArrayVal*>(MemAlloc(size));
  if (!array) return nullptr;
  std::memset(static_cast<void*>(array), 0, size);
  array->count = count;
  array->element = TypeOfTag(element);
  return array;
}

ArrayVal* NewArrayVal(uint32_t count, TypeTag* element, const Value* values) {
  ArrayVal* array = NewArrayVal(count, element);
  if (array && values)
    for (uint32_t i = 0; i < count; ++i) array->Values()[i] = values[i];
  return array;
}

StreamVal* NewStreamVal(TypeTag* element) {
  if (!element) return nullptr;
  auto* stream = static_cast<StreamVal*>(MemAlloc(sizeof(StreamVal)));
  if (!stream) return nullptr;
  stream->element = TypeOfTag(element);
  stream->count = 0;
  stream->data = nullptr;
  return stream;
}

Bit8ArrayVal* NewBytes(uint32_t count, const uint8_t* from) {
  auto* bytes = static_cast<Bit8ArrayVal*>(MemAlloc(kCountedHeaderSize + count));
  if (!bytes) return nullptr;
  bytes->count = count;
  // Without a source this function writes no payload, so the caller must fill it before reading.
  if (from) std::memcpy(bytes->Bytes(), from, count);
  return bytes;
}

Bit8ArrayVal* NewBytes(uint32_t count, const Value* values) {
  // The cast selects the raw-byte overload; a bare nullptr would fit both pointer overloads.
  Bit8ArrayVal* bytes = NewBytes(count, static_cast<const uint8_t*>(nullptr));
  if (bytes && values)
    for (uint32_t i = 0; i < count; ++i) bytes->Bytes()[i] = values[i].b;
  return bytes;
}

Bit16ArrayVal* NewWBytes(uint32_t count, const uint16_t* from) {
  // Widening before doubling keeps a count such as 0x80000000 from wrapping to 0 in 32 bits.
  auto* units = static_cast<Bit16ArrayVal*>(MemAlloc(kCountedHeaderSize + 2 * size_t(count)));
  if (!units) return nullptr;
  units->count = count;
  if (from)
    for (uint32_t i = 0; i < count; ++i) units->SetUnit(i, from[i]);
  return units;
}

Bit16ArrayVal* NewWBytes(uint32_t count, const Value* values) {
  Bit16ArrayVal* units = NewWBytes(count, static_cast<const uint16_t*>(nullptr));
  if (units && values)
    for (uint32_t i = 0; i < count; ++i) units->SetUnit(i, values[i].w);
  return units;
}
