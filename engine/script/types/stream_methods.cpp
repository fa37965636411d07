#include "engine/script/types/stream_methods.h"

#include <climits>
#include <cstring>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value_blocks.h"

namespace {

// The largest stream block "Append" makes: a longer one could not be
// measured in 32 bits, and one number from a script must not ask for more.
constexpr uint64_t kMaxStreamBlockBytes = INT_MAX;

TaggedValue* Argument(NativeArguments* args, size_t position) { return args ? args->At(position) : nullptr; }

// The stream value a method is called on; null when it is no stream.
TaggedValue* TargetStream(NamedObject* self) {
  TaggedValue* target = self ? &AsStreamTarget(self)->value : nullptr;
  return target && target->Kind() == kValueStream ? target : nullptr;
}

void SetCount(void* block, bool anyElements, uint32_t count) {
  StoreU32(static_cast<char*>(block) + (anyElements ? kAnyStreamCountOffset : 0), count);
}

TaggedValue StreamValue(TypeTag* tag, void* block) {
  TaggedValue value(tag, ZeroValue());
  value.value.p = block;
  return value;
}

// The appended value as an element: converted into the element type, an
// "Any" value (or none) as an empty one. False when it does not convert.
bool ElementValue(ObjType* element, TaggedValue& in, TaggedValue& out) {
  if (!in.tag || in.tag == KernelTag(kKernelAny)) {
    out = TaggedValue(element, ZeroValue());
    return true;
  }
  return element->InstanceConvertFrom(out, in, nullptr) >= 0;
}

unsigned long StreamLength(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  int32_t length = 0;
  TaggedValue* target = self ? &AsStreamTarget(self)->value : nullptr;
  if (target && target->Kind() == kValueStream)
    length = int32_t(ViewStream(target->Type(), target->value.p).count);
  else if (target && target->Kind() == kValueArray)
    length = target->Type()->ArrayLength();
  result = TaggedValue(KernelTag(kKernelInt), ZeroValue());
  result.value.i = length;
  return 0;
}

unsigned long StreamAppend(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kElement, kNum };
  TaggedValue* target = TargetStream(self);
  TaggedValue* element = Argument(args, kElement);
  if (!target || !element) return 0;
  TaggedValue* num = Argument(args, kNum);
  const int32_t added = num ? num->value.i : 1;
  // Appending no elements (or a negative number of them) changes nothing.
  if (added < 1) return 0;

  const StreamView old = ViewStream(target->Type(), target->value.p);
  ObjType* elementType = old.element;
  // An "Any" stream without a block yet takes the appended value's type.
  if (old.anyElements && !target->value.p) {
    TaggedValue& given = *element;
    elementType = given.tag && given.tag != KernelTag(kKernelAny) ? given.Type() : nullptr;
  }
  const size_t size = ElementSize(elementType);
  if (!elementType || size == 0) return 1;
  const uint64_t count = uint64_t(old.count) + uint64_t(added);
  const size_t header = old.anyElements ? kAnyStreamHeaderSize : kStreamHeaderSize;
  if (header + count * size > kMaxStreamBlockBytes) return 1;

  TaggedValue converted;
  if (!ElementValue(elementType, *element, converted)) return 1;
  void* block = NewStreamBlock(elementType, old.anyElements, uint32_t(count));
  if (!block) {
    converted.Clearance();
    return 1;
  }
  char* data = ViewStream(target->Type(), block).data;
  if (old.count) std::memcpy(data, old.data, size_t(old.count) * size);
  // A value that owns memory goes to the first new element; the others stay empty.
  for (uint64_t i = old.count; i < count; ++i) elementType->SetInstanceValue(data + i * size, converted, nullptr);
  converted.Clearance();
  if (target->value.p) SetCount(target->value.p, old.anyElements, 0);
  result = StreamValue(target->tag, block);
  return 0;
}

unsigned long StreamRemove(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kNumber };
  TaggedValue* target = TargetStream(self);
  TaggedValue* number = Argument(args, kNumber);
  if (!target || !number || !target->value.p) return 0;
  const StreamView old = ViewStream(target->Type(), target->value.p);
  const int32_t index = number->value.i;
  if (index < 0 || uint32_t(index) >= old.count) return 0;

  const size_t size = ElementSize(old.element);
  void* block = NewStreamBlock(old.element, old.anyElements, old.count - 1);
  if (!block) return 1;
  char* data = ViewStream(target->Type(), block).data;
  const size_t before = size_t(index) * size;
  std::memcpy(data, old.data, before);
  std::memcpy(data + before, old.data + before + size, size_t(old.count - uint32_t(index) - 1) * size);
  // The old block keeps only the removed element, so freeing it frees that one.
  if (index > 0) std::memcpy(old.data, old.data + before, size);
  SetCount(target->value.p, old.anyElements, 1);
  result = StreamValue(target->tag, block);
  return 0;
}

}  // namespace

void DeclareStreamMethods(TypeStream* stream) {
  ObjType* any = KernelType(kKernelAny);
  ObjType* integer = KernelType(kKernelInt);
  ObjType* none = nullptr;

  stream->AddClass("Length", integer, StreamLength, 0)->AddInterface(integer);

  TypeIO* append = stream->AddClass("Append", none, StreamAppend, 0)->AddInterface(none);
  append->AddElement("element", any, static_cast<ObjExpr*>(nullptr));
  append->AddElement("num", integer, static_cast<ObjExpr*>(nullptr));
  append->Initialize();

  TypeIO* remove = stream->AddClass("Remove", none, StreamRemove, 0)->AddInterface(none);
  remove->AddElement("number", integer, static_cast<ObjExpr*>(nullptr));
  remove->Initialize();
}
