// Free-standing value records: counted byte and 16-bit arrays (wide texts),
// and the tuple, array and stream records used for argument lists and
// literal data. All live in engine memory and are released with MemFree
// after their Clearance.
#pragma once

#include <cstdint>

#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"

struct Bit8ArrayVal {
  uint32_t count;
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this) + kCountedHeaderSize; }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this) + kCountedHeaderSize; }
  uint32_t Size() const { return count; }
  bool operator==(const Bit8ArrayVal& other) const;
};

struct Bit16ArrayVal {
  uint32_t count;
  uint16_t Unit(uint32_t i) const;
  void SetUnit(uint32_t i, uint16_t unit);
  uint32_t Size() const { return count * 2; }
  bool operator==(const Bit16ArrayVal& other) const;
};

struct TupleVal {
  uint32_t count;
  TaggedValue* Values() { return reinterpret_cast<TaggedValue*>(reinterpret_cast<char*>(this) + kHeader); }
  void Clearance();
  static constexpr size_t kHeader = 8;
};

struct ArrayVal {
  uint32_t count;
  ObjType* element;
  Value* Values() { return reinterpret_cast<Value*>(this + 1); }
  void Clearance();
};

struct StreamVal {
  ObjType* element;
  uint32_t count;
  void* data;
  void Clearance() { data = nullptr; }
};

TupleVal* NewTupleVal(uint32_t count);
TupleVal* NewTupleVal(uint32_t count, const TaggedValue* values);
ArrayVal* NewArrayVal(uint32_t count, TypeTag* element);
ArrayVal* NewArrayVal(uint32_t count, TypeTag* element, const Value* values);
StreamVal* NewStreamVal(TypeTag* element);
Bit8ArrayVal* NewBytes(uint32_t count, const uint8_t* from);
Bit8ArrayVal* NewBytes(uint32_t count, const Value* values);
Bit16ArrayVal* NewWBytes(uint32_t count, const uint16_t* from);
Bit16ArrayVal* NewWBytes(uint32_t count, const Value* values);
