/*
 * Fixed arrays keep their elements inside the instance, so their size follows from the element
 * type and a length that the constructors limit. Reading and writing values is left to the
 * embedded block helpers, which get the array type and the instance address.
 */
#include "engine/script/types/type_array.h"

#include <climits>
#include <cstdint>

#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/embedded_block.h"
#include "engine/script/types/kernel_types.h"

namespace {

// An array whose block would not fit in 32 bits has no elements: its size
// could not be told, and a wrapped size would put elements outside it.
int FittingLength(ObjType* element, int length) {
  const uint64_t size = element ? element->StaticSize() : 0;
  if (length <= 0 || size == 0) return length;
  // Multiplied in 64 bits so that the test itself cannot wrap: 300,000,000 elements of 8 bytes
  // need 2,400,000,000 bytes, more than INT_MAX, and the length becomes 0.
  return size * uint64_t(length) > uint64_t(INT_MAX) ? 0 : length;
}

}  // namespace

TypeArray::TypeArray()
    : TypeStream(kValueArray, "array", KernelType(kKernelStream), KernelType(kKernelAny)), length(0) {}

TypeArray::TypeArray(const char* name, ObjType* elementType, int elements)
    : TypeStream(kValueArray, name, KernelType(kKernelArray), elementType),
      length(FittingLength(elementType, elements)) {
  superClass = KernelType(kKernelStream);
}

TypeArray::TypeArray(const char* name, NamedObject* owner, ObjType* elementType, int elements)
    : TypeStream(kValueArray, name, owner, KernelType(kKernelArray), elementType),
      length(FittingLength(elementType, elements)) {
  superClass = KernelType(kKernelStream);
}

bool TypeArray::AcceptType(ObjType* from) {
  if (!from) return false;
  const ValueType code = from->GetValueType();
  // For a super type the question is turned round: it decides whether it takes this array.
  if (code == kValueSuper) return from->AcceptType(this);
  return code == kValueNull || code == kValueString;
}

unsigned TypeArray::StaticSize() {
  if (!element || length <= 0) return 0;
  // Cannot wrap for a length the constructors let through: FittingLength has kept the product
  // within INT_MAX.
  return element->StaticSize() * unsigned(length);
}

unsigned TypeArray::GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) {
  return GetEmbeddedBlock(this, address, out, deepCopy);
}

bool TypeArray::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  return SetEmbeddedBlock(this, address, in, owner, StaticSize());
}

void TypeArray::ValueName(DynamicString& out, void* address, NamedObject* context) {
  // A length of -1 must stop here, since the cast to uint32_t below would turn it into
  // 4,294,967,295 elements.
  if (!address || !element || length <= 0) return;
  out.PutChar('(');
  WriteElements(out, element, static_cast<char*>(address), uint32_t(length), context, false);
  out.PutChar(')');
}
