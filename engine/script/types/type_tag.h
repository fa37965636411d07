// The value-handling part of every script type. A TaggedValue points to the
// TypeTag of its type; every TypeTag is the tag part of an ObjType, which is
// reached from it with TypeOfTag (obj_type.h).
#pragma once

#include <atomic>

#include "engine/script/types/value.h"

class NamedObject;

class TypeTag {
 public:
  virtual ~TypeTag() = default;

  virtual ValueType Tag() = 0;
  // Bytes one instance occupies.
  virtual unsigned InstanceSize(void* address) = 0;
  // Frees a block made for the type (null is ignored).
  virtual void FreeInstance(void* block);
  // Bytes reserved for an instance embedded in a record.
  virtual unsigned StaticSize() = 0;
  // Reads the instance at `address` into `out`; answers the bytes read.
  virtual unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) = 0;
  // Stores `in` at `address`, taking over what `in` owns.
  virtual bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) = 0;
  // Frees what the instance at `address` owns.
  virtual bool ClearInstanceValue(void* address, NamedObject* owner, unsigned char embedded) = 0;
  // May rewrite a coded value in place; true while the value stays coded.
  virtual bool ConvertToValueForEval(Value& v) = 0;
  virtual ValueType GetValueType() { return Tag(); }

  // What GetValueType answers, asked once (again after the type's code
  // changes) and kept, so that a value's kind is read without a virtual
  // call; kKindUnknown until then. Types are shared with a loading thread,
  // which may ask first: the kept word is atomic (a plain load and store
  // on this machine).
  static constexpr ValueType kKindUnknown = ~ValueType(0);
  std::atomic<ValueType> kindCode{kKindUnknown};
  ValueType KnownKind() {
    const ValueType kind = kindCode.load(std::memory_order_relaxed);
    return kind != kKindUnknown ? kind : KindAnew();
  }

 private:
  // Asks GetValueType and keeps the answer; kept out of line, so that
  // KnownKind stays small enough to be inlined wherever a kind is read.
  [[gnu::noinline]] ValueType KindAnew();
};

inline ValueType TaggedValue::Kind() const { return tag ? tag->KnownKind() : kValueVoid; }

inline void TaggedValue::Clearance() {
  if (tag && MayOwnBlock(tag->KnownKind())) ClearVal(tag, value, false);
  tag = nullptr;
}

inline int CopyOwned(TaggedValue& to, TaggedValue& from) {
  const ValueType kind = from.Kind();
  if (to.tag != from.tag || !from.tag || !IsCopiedByValue(kind)) return DeepCopy(to, from);
  to.value = from.value;
  return IsObjectCode(kind) ? 1 : 0;
}
