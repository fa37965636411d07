/*
 * Stores, converts, compares and writes stream values, where an instance is a pointer to a block
 * holding a count and elements. SetInstanceValue takes over a block whose layout matches and
 * deep-copies any other source into this type's layout first. Text output views the block through
 * ViewStream and folds runs of equal elements into one entry with a repeat count. String streams
 * are separate helpers that allocate a zeroed block of text pointers and later free the texts
 * along with it.
 */
#include "engine/script/types/type_stream.h"

#include <charconv>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/stream_methods.h"
#include "engine/script/types/type_adapt_cost.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Element breaks of long stream texts.
constexpr int kCharactersPerLine = 256;

void PutCount(DynamicString& out, uint32_t n) {
  char buffer[16];
  // to_chars writes no terminator, so one byte is held back for it; the largest 32-bit count needs
  // ten digits and fits easily.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, n);
  *result.ptr = 0;
  out.PutString(buffer);
}

// Structural equality of two elements stored in a block.
bool SameElement(ObjType* element, char* a, char* b) {
  const ValueType kind = element->GetValueType();
  Value x = ZeroValue();
  Value y = ZeroValue();
  // Texts and streams are stored in the element as a pointer, which must be loaded. Tuples and
  // arrays lie in the block itself, so below their address serves as the value.
  if (kind == kValueString || kind == kValueStream) {
    x.p = LoadPointer(a);
    y.p = LoadPointer(b);
  } else if (kind == kValueTuple || kind == kValueArray) {
    x.p = a;
    y.p = b;
  } else if (IsNumberKind(kind)) {
    TaggedValue first;
    TaggedValue second;
    element->GetInstanceValue(a, first, 0);
    element->GetInstanceValue(b, second, 0);
    x = first.value;
    y = second.value;
  } else {
    // Other kinds are compared byte by byte, so two elements count as equal only if their whole
    // storage matches.
    return std::memcmp(a, b, ElementSize(element)) == 0;
  }
  return DeepSameValue(element, x, element, y);
}

// Element types whose blocks may be taken over from one stream type by
// another: the same type, or plain values of the same kind and size.
bool SameElementKind(ObjType* a, ObjType* b) {
  if (!a || !b) return false;
  if (a == b) return true;
  const ValueType kind = a->GetValueType();
  if (kind != b->GetValueType() || a->StaticSize() != b->StaticSize()) return false;
  // Kinds outside this list, such as tuples, arrays and nested streams, match only as the
  // identical type, because equal kind and size say nothing about what they contain.
  return IsNumberKind(kind) || kind == kValueString || IsObjectCode(kind);
}

}  // namespace

// Only the generic stream type declares the stream methods; the named types name it as their super
// type.
TypeStream::TypeStream() : ObjType(kValueStream, "stream"), element(KernelType(kKernelAny)) {
  DeclareStreamMethods(this);
}

TypeStream::TypeStream(const char* name, ObjType* elementType)
    : ObjType(kValueStream, name, KernelType(kKernelStream)), element(elementType) {}

TypeStream::TypeStream(const char* name, NamedObject* owner, ObjType* elementType)
    : ObjType(kValueStream, name, owner, KernelType(kKernelStream)), element(elementType) {}

TypeStream::TypeStream(unsigned long code, const char* name, ObjType* super, ObjType* elementType)
    : ObjType(code, name, super), element(elementType) {}

TypeStream::TypeStream(unsigned long code, const char* name, NamedObject* owner, ObjType* super, ObjType* elementType)
    : ObjType(code, name, owner, super), element(elementType) {}

bool TypeStream::AcceptType(ObjType* from) {
  if (!from) return false;
  const ValueType code = from->GetValueType();
  if (code == kValueSuper) return from->AcceptType(this);
  if (code == kValueNull) return true;
  // An array is accepted when its elements can be adapted to this element type; a negative cost
  // means they cannot.
  if (code == kValueArray) return GetTypeAdaptCost(from->ElementType(), element) >= 0;
  // Another named stream type is refused here even where SameBlockLayout would let its block be
  // taken over.
  return from == KernelType(kKernelStream) || from == this;
}

unsigned TypeStream::GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) {
  out.tag = this;
  out.value = ZeroValue();
  void* block = address ? LoadPointer(address) : nullptr;
  // A null block answers size 0 but still leaves a tagged null stream in `out`.
  if (!block) return 0;
  out.value.p = block;
  if (deepCopy) {
    TaggedValue source(this, out.value);
    // The pointer is cleared before copying and again on failure, so `out` never ends up sharing
    // the stored block when a deep copy was asked for.
    out.value.p = nullptr;
    if (DeepCopy(out, source) < 0) out.value.p = nullptr;
  }
  return StaticSize();
}

bool TypeStream::SameBlockLayout(ObjType* from) {
  if (!from || from->GetValueType() != kValueStream) return false;
  if (from == this) return true;
  const bool anyHere = IsAnyElementStream(this);
  const bool anyThere = IsAnyElementStream(from);
  // A stream of any-typed elements matches only another such stream, whatever the element types
  // say.
  if (anyHere || anyThere) return anyHere && anyThere;
  return SameElementKind(element, from->ElementType());
}

bool TypeStream::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  if (!address) return false;
  const ValueType kind = in.Kind();
  // Without this early exit the clearing further down would release the very block that is about
  // to be stored.
  if (kind == kValueStream && in.value.p && in.value.p == LoadPointer(address)) {
    // The instance's own block: it stays where it is.
    in.value.p = nullptr;
    return true;
  }
  void* block = nullptr;
  bool copied = false;
  // A null value, or a pointer kind holding null, empties the instance without any conversion.
  if (kind == kValueNull || (IsPointerKind(kind) && !in.value.p)) {
    block = nullptr;
  } else if (SameBlockLayout(in.Type())) {
    block = in.value.p;
  } else {
    // Another layout (an array, a text, a stream of other elements) is
    // converted; taking its block over would misread it.
    TaggedValue converted(this, ZeroValue());
    // Conversion comes before the old value is cleared, so a failure leaves both the instance and
    // `in` as they were.
    if (DeepCopy(converted, in) < 0) return false;
    block = converted.value.p;
    copied = true;
  }
  ClearInstanceValue(address, owner, 0);
  StorePointer(address, block);
  // After a conversion the instance holds the copy, so the source that was handed over is released
  // here.
  if (copied) ClearVal(in.tag, in.value, false);
  // The caller's pointer is emptied because its block now belongs to the instance or has been
  // released.
  if (IsPointerKind(kind)) in.value.p = nullptr;
  return true;
}

void TypeStream::ValueName(DynamicString& out, void* address, NamedObject* context) {
  if (!address) return;
  void* block = LoadPointer(address);
  const StreamView view = ViewStream(this, block);
  if (!view.element) return;
  // A missing block and a block with no elements give the same text, "null".
  if (!block || !view.count) {
    out.PutString("null");
    return;
  }
  out.PutChar('(');
  WriteElements(out, view.element, view.data, view.count, context, true);
  out.PutChar(')');
}

void TypeStream::WriteElements(DynamicString& out, ObjType* element, char* data, uint32_t count, NamedObject* context,
                               bool lineBreaks) {
  const size_t size = ElementSize(element);
  // Tuple and stream elements each start a new line, but only while the script context is writing
  // an object and the caller allows breaks.
  const bool ownLines = lineBreaks && (element->IsTupleType() || element->IsStreamType()) && g_scriptContext &&
                        (g_scriptContext->StateFlags & kStateWritingObject);
  int sinceBreak = 0;
  for (uint32_t i = 0; i < count;) {
    char* at = data + size_t(i) * size;
    // Counts how many neighbours equal this element, itself included. For the integers 7, 7, 7, 2
    // the run is 3, the text becomes "7;3,2", and `i` then jumps from 0 to 3. Equal elements that
    // are not adjacent are written separately.
    uint32_t run = 1;
    while (i + run < count && SameElement(element, at, data + size_t(i + run) * size)) ++run;
    if (i > 0) {
      if (ownLines) {
        out.PutString(",\n\t\t");
        sinceBreak = 0;
      } else {
        out.PutChar(',');
        // Checked only between elements, so no element is split and a line may run past the limit.
        // A line with 256 counted characters continues; one with 257 breaks.
        if (lineBreaks && sinceBreak > kCharactersPerLine) {
          out.PutString("\n\t\t");
          sinceBreak = 0;
        }
      }
    }
    // Taken after the comma and any break, so separators do not count towards the line length.
    const int before = out.length;
    element->ValueName(out, at, context);
    if (run > 1) {
      out.PutChar(';');
      PutCount(out, run);
    }
    sinceBreak += out.length - before;
    i += run;
  }
}

unsigned TypeStream::ElementNumber(void* block) { return block ? ViewStream(this, block).count : 0; }

void* TypeStream::ElementAddress(void* block) { return block ? ViewStream(this, block).data : nullptr; }

// ---- String streams ---------------------------------------------------------------

char** StringStream::Texts() { return reinterpret_cast<char**>(reinterpret_cast<char*>(this) + kStreamHeaderSize); }

StringStream* NewStringStream(int count) {
  // A zero or negative count still gives one slot, so NewStringStream(0) returns a stream whose
  // count is 1 and whose only text is null.
  const uint32_t slots = count > 0 ? uint32_t(count) : 1u;
  const size_t size = kStreamHeaderSize + size_t(slots) * sizeof(char*);
  auto* stream = static_cast<StringStream*>(MemAlloc(size));
  if (!stream) return nullptr;
  std::memset(stream, 0, size);
  // Must equal the number of slots allocated, since DeleteStringStream relies on it to walk them.
  stream->count = slots;
  return stream;
}

void DeleteStringStream(StringStream* stream) {
  if (!stream) return;
  char** texts = stream->Texts();
  // The texts go first because their pointers lie inside the block freed afterwards. The stream
  // owns them, so each must come from the allocator MemFree belongs to and sit in one slot only.
  for (uint32_t i = 0; i < stream->count; ++i) MemFree(texts[i]);
  MemFree(stream);
}
