// TaggedValue storage: setting, sizing, naming, freeing, deep copying and
// structural comparison of values.
#include "engine/script/types/value.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "engine/script/types/value_kind.h"
#include "engine/script/types/value_records.h"

namespace {

// An element of these kinds is a pointer slot, and the block behind it belongs to the element.
bool OwnsElementPointer(ValueType kind) { return kind == kValueString || kind == kValueStream; }
// An element of these kinds lies with all its bytes inside the surrounding block, so its address
// serves as its value.
bool IsInlineBlock(ValueType kind) { return kind == kValueTuple || kind == kValueArray; }

ValueType KindOf(ObjType* type) { return type ? type->GetValueType() : kValueVoid; }

Value PointerValue(void* p) {
  Value v = ZeroValue();
  v.p = p;
  return v;
}

// Matrix values are blocks whose size their header words tell.
enum class Matrix { kNone, kXYZ, kXY, kInt, kColor };

// Matrices are told apart by type name alone. ClearVal, DeepCopy and DeepSameValue all rely on
// this answer, so a type under one of these names is treated as owning a block with such a header.
Matrix MatrixKind(ObjType* type) {
  if (!type || type->IsAnonymous()) return Matrix::kNone;
  const char* name = type->Name();
  if (std::strcmp(name, "XYZMatrix") == 0) return Matrix::kXYZ;
  if (std::strcmp(name, "XYMatrix") == 0) return Matrix::kXY;
  if (std::strcmp(name, "IntMatrix") == 0) return Matrix::kInt;
  if (std::strcmp(name, "ColorMatrix") == 0) return Matrix::kColor;
  return Matrix::kNone;
}

// A 2 by 3 matrix takes 12 + 12 * 6 = 84 bytes as XYZ, 8 + 8 * 6 = 56 as XY and 8 + 4 * 6 = 32 as
// Int or Color. The XYZ header has one more word in front, so its counts lie at bytes 4 and 8
// instead of 0 and 4.
size_t MatrixSize(Matrix kind, const void* block) {
  const auto* bytes = static_cast<const char*>(block);
  auto count = [&](size_t first, size_t second) {
    const auto a = int32_t(LoadU32(bytes + first));
    const auto b = int32_t(LoadU32(bytes + second));
    // The counts are tested while still signed, since a negative one would turn into a huge size.
    // A count of 0 or less leaves the header alone.
    return a > 0 && b > 0 ? size_t(a) * size_t(b) : size_t(0);
  };
  switch (kind) {
    case Matrix::kXYZ:
      return 12 + 12 * count(4, 8);
    case Matrix::kXY:
      return 8 + 8 * count(0, 4);
    case Matrix::kInt:
    case Matrix::kColor:
      return 8 + 4 * count(0, 4);
    case Matrix::kNone:
      break;
  }
  return 0;
}

// Asks for at least one byte, so that null means a failed allocation and not an empty block. The
// caller owns the result.
void* CopyBlock(const void* from, size_t size) {
  void* block = MemAlloc(std::max<size_t>(size, 1));
  if (block && size) std::memcpy(block, from, size);
  return block;
}

// ---- Freeing ----------------------------------------------------------------

// Whether an element of the type holds blocks of its own (texts, streams),
// itself or in the tuples and arrays it is made of. Elements that hold none
// (points, colours) are copied and freed with the bytes of their block,
// without a step per element.
bool HoldsBlocks(ObjType* type, int depth = 0) {
  constexpr int kDeepestCheck = 16;
  const ValueType kind = KindOf(type);
  if (OwnsElementPointer(kind)) return true;
  if (!IsInlineBlock(kind)) return false;
  // Types nested this deep, or containing themselves, are taken to hold blocks. That costs a step
  // per element but never skips a block that needs freeing or copying.
  if (depth >= kDeepestCheck) return true;
  if (kind == kValueArray) return HoldsBlocks(type->ElementType(), depth + 1);
  for (ObjTupleEleName* m = type->FirstElement(); m; m = type->NextElement(m))
    if (HoldsBlocks(m->declaredType, depth + 1)) return true;
  return false;
}

}  // namespace

// True when an element can be copied with its bytes alone. Tuples and arrays qualify if nothing
// inside them is a text or stream, a matrix does not, and object classes are excluded by their
// code.
bool IsPlainElement(ObjType* element) {
  const ValueType kind = KindOf(element);
  if (IsInlineBlock(kind)) return !HoldsBlocks(element);
  // Values a type reads itself are words (colours, scalars), except matrices.
  if (kind == kValueTypeDefined) return MatrixKind(element) == Matrix::kNone;
  return kind < kFirstClassCode && IsCopiedByValue(kind);
}

namespace {

// A pointer slot is set to null after freeing, so clearing the same element twice does no harm.
// Inline blocks are cleared as embedded, because their memory belongs to the block around them.
void ClearElement(ObjType* element, char* at) {
  const ValueType kind = KindOf(element);
  if (OwnsElementPointer(kind)) {
    Value v = PointerValue(LoadPointer(at));
    ClearVal(element, v, false);
    StorePointer(at, nullptr);
  } else if (IsInlineBlock(kind)) {
    Value v = PointerValue(at);
    ClearVal(element, v, true);
  }
}

void ClearElements(ObjType* element, char* data, uint32_t count) {
  // Elements without blocks of their own need no visit, which spares large streams of points or
  // colours the loop.
  if (!data || !HoldsBlocks(element)) return;
  const size_t size = ElementSize(element);
  for (uint32_t i = 0; i < count; ++i) ClearElement(element, data + i * size);
}

// A negative array length counts as 0 elements.
uint32_t ArrayCount(ObjType* arrayType) {
  const int length = arrayType ? arrayType->ArrayLength() : 0;
  return length > 0 ? uint32_t(length) : 0;
}

// ---- Deep copies of nested elements -----------------------------------------

void DeepCopyElement(ObjType* element, char* at) {
  // Expects `at` to hold a plain byte copy of the source element, whose pointers still lead to the
  // source's blocks. Each such pointer is replaced by one to a new copy; without this step both
  // sides would free the same block.
  const ValueType kind = KindOf(element);
  if (kind == kValueString) {
    if (auto* text = static_cast<const char*>(LoadPointer(at))) StorePointer(at, NewString(text));
  } else if (kind == kValueStream) {
    void* block = LoadPointer(at);
    if (!block) return;
    TaggedValue source(element, PointerValue(block));
    // The copy starts as null, so a stream that cannot be copied leaves null in the slot and not
    // the source's pointer. An empty stream block becomes null as well.
    TaggedValue copy(element, ZeroValue());
    DeepCopy(copy, source);
    StorePointer(at, copy.value.p);
  } else if (IsInlineBlock(kind)) {
    TaggedValue source(element, PointerValue(at));
    TaggedValue copy(element, ZeroValue());
    DeepCopy(copy, source);
    if (copy.value.p) {
      // The bytes of the temporary block, nested pointers included, move into the slot. Only the
      // outer block is freed, since what it pointed to now belongs to the slot.
      std::memcpy(at, copy.value.p, ElementSize(element));
      MemFree(copy.value.p);
    } else {
      // After a failed copy the slot must not keep pointers shared with the source, so it is
      // emptied.
      std::memset(at, 0, ElementSize(element));
    }
  }
}

void DeepCopyElements(ObjType* element, char* data, uint32_t count) {
  if (!data || !HoldsBlocks(element)) return;
  const size_t size = ElementSize(element);
  for (uint32_t i = 0; i < count; ++i) DeepCopyElement(element, data + i * size);
}

// Blocks of two element types are copied byte for byte only when their
// elements are laid out alike; anything else would read one kind as another.
bool SameElementLayout(ObjType* a, ObjType* b) {
  return a && b && (a == b || (KindOf(a) == KindOf(b) && ElementSize(a) == ElementSize(b)));
}

// The destination's own type, or the source's when it accepts "Any".
ObjType* Destination(TaggedValue& to, TaggedValue& from) {
  // Sets the tag as a side effect, so the callers have to ask for the type here before they look
  // at `to`.
  if (to.Kind() == kValueAny) to.tag = from.tag;
  return to.Type();
}

// The destination takes on the source's type, whatever it was before. A null matrix stays null.
int CopyMatrix(TaggedValue& to, TaggedValue& from, Matrix kind) {
  to.tag = from.tag;
  to.value = from.value;
  if (from.value.p) to.value.p = CopyBlock(from.value.p, MatrixSize(kind, from.value.p));
  return 0;
}

// Copies a text into a text, a type name, or an array or stream of characters. Any other
// destination answers -2, as do a failed block allocation and elements that are not characters.
int CopyText(TaggedValue& to, TaggedValue& from) {
  ObjType* type = Destination(to, from);
  const char* text = from.value.s;
  switch (KindOf(type)) {
    case kValueString:
      to.value.p = text ? NewString(text) : nullptr;
      return text ? 1 : 0;
    case kValueTypeName:
      // A null text leaves the destination's value as it was.
      if (text) to.value.p = NewString(text);
      return 0;
    case kValueArray: {
      if (!IsCharType(type->ElementType())) return -2;
      const size_t size = type->StaticSize();
      auto* block = static_cast<char*>(MemAlloc(std::max<size_t>(size, 1)));
      if (!block) return -2;
      std::memset(block, 0, std::max<size_t>(size, 1));
      const size_t length = text ? std::strlen(text) : 0;
      // Copies the terminator only if there is room: "hi" into 8 bytes copies 3, while "hello"
      // into 4 bytes copies "hell" without a terminator. A null text gives a zeroed block.
      std::memcpy(block, text ? text : "", std::min(length < size ? length + 1 : size, size));
      to.value.p = block;
      return 1;
    }
    case kValueStream: {
      if (!IsCharType(type->ElementType())) return -2;
      if (!text) {
        to.value.p = nullptr;
        return 0;
      }
      // A stream carries its count, so the terminator is left out: "hi" becomes a stream of 2
      // characters.
      const auto length = uint32_t(std::strlen(text));
      void* block = NewStreamBlock(type->ElementType(), false, length);
      if (!block) return -2;
      std::memcpy(ViewStream(type, block).data, text, length);
      to.value.p = block;
      return 1;
    }
    default:
      return -2;
  }
}

// Makes a new block of the destination's size, copies the bytes that fit and then gives each
// matching element its own nested blocks.
int CopyTuple(TaggedValue& to, TaggedValue& from) {
  ObjType* type = Destination(to, from);
  if (KindOf(type) != kValueTuple) return -2;
  ObjType* source = from.Type();
  // A value of the generic tuple type only shares the pointer. ClearVal leaves such values alone
  // to match, so the block stays with its owner.
  if (!from.value.p || type == KernelType(kKernelTuple)) {
    to.value.p = from.value.p;
    return 0;
  }
  const size_t size = type->StaticSize();
  const int head = type->HeadOffset();
  auto* block = static_cast<char*>(MemAlloc(std::max<size_t>(size, 1)));
  if (!block) return -2;
  std::memset(block, 0, std::max<size_t>(size, 1));
  // Bytes left after the head: a destination of 24 bytes with a head of 8 has room for 16, so a
  // source of 32 bytes is cut there.
  const size_t room = size > size_t(std::max(head, 0)) ? size - size_t(std::max(head, 0)) : 0;
  std::memcpy(block, from.value.p, std::min(room, size_t(source->StaticSize())));
  // Elements are paired by position, not by name, and the walk ends with the shorter list.
  for (ObjTupleEleName *s = source->FirstElement(), *d = type->FirstElement(); s && d;
       s = source->NextElement(s), d = type->NextElement(d)) {
    if (!SameElementLayout(s->declaredType, d->declaredType)) continue;
    // An element that reaches past the destination block was not copied whole, so its pointers
    // must not be followed.
    if (d->offset + ElementSize(d->declaredType) > size) continue;
    DeepCopyElement(d->declaredType, block + d->offset);
  }
  to.value.p = block;
  return 1;
}

// An array can become another array, a text or a stream. Its length comes from the type and not
// from the block, so `source` is needed for every count.
int CopyArray(TaggedValue& to, TaggedValue& from) {
  ObjType* type = Destination(to, from);
  ObjType* source = from.Type();
  ObjType* element = source->ElementType();
  const void* block = from.value.p;
  switch (KindOf(type)) {
    case kValueArray: {
      if (!block) {
        to.value.p = nullptr;
        return 0;
      }
      if (!SameElementLayout(type->ElementType(), element)) return -2;
      const size_t size = type->StaticSize();
      auto* copy = static_cast<char*>(MemAlloc(std::max<size_t>(size, 1)));
      if (!copy) return -2;
      // A longer destination keeps zeros at its end: 3 elements copied into an array of 5 leave
      // the last 2 zero.
      std::memset(copy, 0, std::max<size_t>(size, 1));
      std::memcpy(copy, block, std::min(size, size_t(source->StaticSize())));
      // Only elements present in both arrays are visited; the others are zeros or were never
      // copied.
      DeepCopyElements(element, copy, std::min(ArrayCount(type), ArrayCount(source)));
      to.value.p = copy;
      return 1;
    }
    case kValueString: {
      // Elements that are not characters answer 0 and leave the destination's value untouched.
      if (!IsCharType(element)) return 0;
      if (!block) {
        to.value.p = nullptr;
        return 0;
      }
      // The length is passed along because a full character array need not end in a terminator.
      to.value.s = NewString(ArrayCount(source), static_cast<const char*>(block));
      return 1;
    }
    case kValueStream: {
      if (!block) {
        to.value.p = nullptr;
        return 0;
      }
      // A stream of "Any" elements records the element type in its block, so it can take elements
      // of any layout.
      const bool anyElements = IsAnyElementStream(type);
      if (!anyElements && !SameElementLayout(type->ElementType(), element)) return -2;
      const uint32_t count = ArrayCount(source);
      void* stream = NewStreamBlock(element, anyElements, count);
      if (!stream) return -2;
      // The view must use the destination's type, as the extra word in an "Any" stream moves the
      // count and the data.
      StreamView view = ViewStream(type, stream);
      std::memcpy(view.data, block, count * ElementSize(element));
      DeepCopyElements(element, view.data, count);
      to.value.p = stream;
      return 1;
    }
    default:
      return -2;
  }
}

// A stream can become another stream, a text or an array. The element type comes from the view,
// since for a stream of "Any" elements the block knows it and the type does not.
int CopyStream(TaggedValue& to, TaggedValue& from) {
  ObjType* type = Destination(to, from);
  const StreamView view = ViewStream(from.Type(), from.value.p);
  switch (KindOf(type)) {
    case kValueStream: {
      const bool anyElements = IsAnyElementStream(type);
      // A null block and one with a count of 0 both become null, so the copy of an empty stream
      // owns nothing.
      if (!view.count) {
        to.value.p = nullptr;
        return 0;
      }
      if (!anyElements && !SameElementLayout(type->ElementType(), view.element)) return -2;
      void* stream = NewStreamBlock(view.element, anyElements, view.count);
      if (!stream) return -2;
      const StreamView copy = ViewStream(type, stream);
      std::memcpy(copy.data, view.data, view.count * ElementSize(view.element));
      DeepCopyElements(view.element, copy.data, view.count);
      to.value.p = stream;
      return 1;
    }
    case kValueString:
      if (!IsCharType(view.element)) return -2;
      if (!view.data) {
        to.value.p = nullptr;
        return 0;
      }
      to.value.s = NewString(view.count, view.data);
      return 1;
    case kValueArray: {
      if (!SameElementLayout(type->ElementType(), view.element)) return -2;
      const bool chars = IsCharType(view.element);
      // Characters get one byte more than the array type asks for. With a static size of 4,
      // "hello" gives a block of 5 bytes holding "hell" and a zero, so the copy can be read as a
      // text.
      const size_t size = type->StaticSize() + (chars ? 1 : 0);
      auto* block = static_cast<char*>(MemAlloc(std::max<size_t>(size, 1)));
      if (!block) return -2;
      std::memset(block, 0, std::max<size_t>(size, 1));
      // Elements beyond the array's length are dropped; missing ones stay zero from the memset.
      const uint32_t count = std::min(view.count, ArrayCount(type));
      if (view.data) std::memcpy(block, view.data, count * ElementSize(view.element));
      DeepCopyElements(view.element, block, count);
      to.value.p = block;
      return 1;
    }
    default:
      return -2;
  }
}

// Takes the sources without a copier of their own. Here the destination's kind decides, where
// DeepCopy chose by the source's kind.
int CopyOther(TaggedValue& to, TaggedValue& from) {
  const ValueType source = from.Kind();
  const ValueType kind = to.Kind();
  // Number destinations, from enumerations up to doubles, are converted by ConvertVal, whose
  // answer is passed on.
  if (kind >= kValueEnum && kind <= kValueDouble) return ConvertVal(kind, source, to.value, from.value);
  switch (kind) {
    case kValueTypeName:
      if (source != kValueTypeName) return -2;
      if (from.value.s) to.value.p = NewString(from.value.s);
      return 0;
    case kValueString:
      // A zero of these two kinds stands for a null text; any other value here has no text form.
      if ((source == kValueInt || source == kValueSuper) && from.value.u == 0) {
        to.value.p = nullptr;
        return 1;
      }
      return -2;
    case kValueAny:
      to.tag = from.tag;
      to.value = from.value;
      // A type name owns its text: "Any" gets a copy of its own.
      if (source == kValueTypeName && from.value.s) to.value.p = NewString(from.value.s);
      return 1;
    case kValueBlock:
    case kValueSuper:
    case kValueTypeDefined:
      // These destinations take over the source's type and raw value without copying a block.
      to.tag = from.tag;
      to.value = from.value;
      return 1;
    default:
      break;
  }
  // Among object classes the pointer is shared and the tag follows the source. Any other source
  // gives a null object, which still answers 1.
  if (!IsObjectCode(kind)) return -2;
  if (IsObjectCode(source)) {
    to.tag = from.tag;
    to.value = from.value;
  } else {
    to.value.p = nullptr;
  }
  return 1;
}

// ---- Structural equality ------------------------------------------------------

bool SameElement(ObjType* element, const char* a, const char* b) {
  // Texts and streams are compared by content through their pointers, tuples and arrays in place,
  // and everything else byte by byte. Floats are thus compared by their bits: 0.0 and -0.0 differ.
  const ValueType kind = KindOf(element);
  if (OwnsElementPointer(kind))
    return DeepSameValue(element, PointerValue(LoadPointer(a)), element, PointerValue(LoadPointer(b)));
  if (IsInlineBlock(kind))
    return DeepSameValue(element, PointerValue(const_cast<char*>(a)), element, PointerValue(const_cast<char*>(b)));
  return std::memcmp(a, b, ElementSize(element)) == 0;
}

bool SameElements(ObjType* element, const char* a, const char* b, uint32_t count) {
  const size_t size = ElementSize(element);
  for (uint32_t i = 0; i < count; ++i)
    if (!SameElement(element, a + i * size, b + i * size)) return false;
  return true;
}

bool SameTuple(ObjType* type, const char* a, const char* b) {
  // Goes by the elements' offsets, so padding between them has no influence.
  for (ObjTupleEleName* e = type->FirstElement(); e; e = type->NextElement(e))
    if (!SameElement(e->declaredType, a + e->offset, b + e->offset)) return false;
  return true;
}

// Two null streams never get here, as DeepSameValue has found them equal by pointer; one null
// makes them different.
bool SameStream(ObjType* first, Value a, ObjType* second, Value b) {
  if (first->ElementType() != second->ElementType() || !a.p || !b.p) return false;
  const StreamView x = ViewStream(first, a.p);
  const StreamView y = ViewStream(second, b.p);
  // The declared element types may both be "Any" while the blocks hold different ones, so the
  // types found in the blocks are compared too.
  if (x.count != y.count || x.element != y.element) return false;
  return SameElements(x.element, x.data, y.data, x.count);
}

bool SameMatrix(Matrix kind, Value a, Value b) {
  if (a.p == b.p) return true;
  if (!a.p || !b.p) return false;
  const size_t header = kind == Matrix::kXYZ ? 12 : 8;
  // Compares the two count words first, at bytes 4 to 11 for XYZ and 0 to 7 for the others. Once
  // they agree, the size worked out from `a` holds for `b` as well.
  if (std::memcmp(static_cast<char*>(a.p) + header - 8, static_cast<char*>(b.p) + header - 8, 8) != 0) return false;
  return std::memcmp(a.p, b.p, MatrixSize(kind, a.p)) == 0;
}

}  // namespace

namespace {
// Checked while compiling: IsNumberKind and the table of kinds state the same fact separately, and
// a change to one alone stops the build.
constexpr bool NumberKindsAgreeWithTheTable() {
  for (ValueType code = 0; code <= kFirstClassCode; ++code)
    if (IsNumberKind(code) != KindFacts(code).number) return false;
  return true;
}
static_assert(NumberKindsAgreeWithTheTable());
}  // namespace

bool IsPointerKind(ValueType code) { return KindFacts(code).width == ValueWidth::kPointer; }

// ---- TaggedValue --------------------------------------------------------------

ObjType* TaggedValue::Type() const { return TypeOfTag(tag); }

// Reads a value of the given type from raw memory; a null `from` gives zero. The old value is
// overwritten without being freed, so the caller clears it first if it owns something.
void TaggedValue::SetValue(TypeTag* newTag, void* from) {
  tag = newTag;
  if (!tag) {
    value.u = 0;
    return;
  }
  const ValueType kind = tag->GetValueType();
  switch (kind) {
    case kValueAny:
      value.u = 0;
      break;
    case kValueEnum:
    case kValueChar:
    case kValueWord:
      value.w = from ? *static_cast<uint16_t*>(from) : 0;
      break;
    case kValueByte:
      value.b = from ? *static_cast<uint8_t*>(from) : 0;
      break;
    case kValueFloat:
      value.f = from ? *static_cast<float*>(from) : 0.0f;
      break;
    case kValueDouble:
      value.d = from ? *static_cast<double*>(from) : 0.0;
      break;
    case kValueTuple:
    case kValueArray:
      // Tuples and arrays are not copied: the value points into the memory it was read from and is
      // good only as long as that memory.
      value.p = from;
      break;
    case kValueSuper:
      if (!from) {
        tag = nullptr;
        value.u = 0;
        return;
      }
      // A super type's instance is unwrapped: the tag in its first word becomes the type and the
      // value is read from behind it. An empty instance has a null tag and so gives a value
      // without a type.
      SetValue(static_cast<TypeTag*>(LoadPointer(from)), static_cast<char*>(from) + sizeof(void*));
      break;
    case kValueTypeDefinedFirst:
    case kValueTypeDefinedFirst + 1:
    case kValueTypeDefined:
      if (from)
        tag->GetInstanceValue(from, *this, 1);
      else
        value.u = 0;
      break;
    default:
      if (IsPointerKind(kind))
        value.p = from ? LoadPointer(from) : nullptr;
      else
        value.u = from ? LoadU32(from) : 0;
  }
}

// Answers where the content lies: the text, the data behind a counted or stream header, or else
// the value word inside this object. That last address is good only while this TaggedValue exists.
void* TaggedValue::GetValueAddress() {
  switch (Kind()) {
    case kValueString:
      return value.p;
    case kValueWideString:
    case kValueCounted:
      return value.p ? static_cast<char*>(value.p) + kCountedHeaderSize : nullptr;
    case kValueStream:
      return value.p ? ViewStream(Type(), value.p).data : nullptr;
    default:
      return &value;
  }
}

unsigned TaggedValue::ValueSize() {
  switch (const ValueType kind = Kind()) {
    case kValueString:
      // The terminator counts, so "abc" takes 4 bytes; a null text takes 0.
      return value.s ? unsigned(std::strlen(value.s) + 1) : 0;
    case kValueWideString:
      return value.p ? static_cast<Bit16ArrayVal*>(value.p)->Size() : 0;
    default:
      return KindFacts(kind).size;
  }
}

// Looks only at the width of the kind. SetValue writes just 2 bytes for a character, for example,
// so the rest of the word may hold old bits.
bool TaggedValue::HasNonZeroValue() { return !SameAtWidth(KindFacts(Kind()).width, value, ZeroValue()); }

void TaggedValue::ValueName(DynamicString& out, NamedObject* context) {
  const ValueType kind = Kind();
  ObjType* type = Type();
  if (!type) return;
  // These kinds are read from a slot, so the type gets the address of the value word. A tuple's or
  // array's instance is the block itself, so it gets the pointer below. The remaining kinds write
  // nothing.
  if ((kind >= kValueEnum && kind <= kValueSet) || kind == kValueFloat || kind == kValueDouble ||
      kind == kValueString || kind == kValueWideString || kind == kValueCounted || kind == kValueStream ||
      kind == kValueTypeDefined || IsObjectCode(kind))
    type->ValueName(out, &value, context);
  else if (kind == kValueTuple || kind == kValueArray)
    type->ValueName(out, value.p, context);
}

// ---- Free functions ---------------------------------------------------------------

void ClearVal(TypeTag* tag, Value& value, bool embedded) {
  // With `embedded` set, an array's own memory is left alone because it lies within a larger
  // block. Texts and streams ignore the flag, as they are always reached through a pointer. Freed
  // pointers are set to null, so a second call finds nothing to do.
  if (!tag) return;
  const ValueType kind = tag->KnownKind();
  if (!MayOwnBlock(kind)) return;
  ObjType* type = TypeOfTag(tag);
  switch (kind) {
    case kValueTypeName:
    case kValueString:
      MemFree(value.p);
      value.p = nullptr;
      break;
    case kValueTypeDefined:
      // A matrix value owns its block; the other self-read values are words.
      if (MatrixKind(type) != Matrix::kNone) {
        MemFree(value.p);
        value.p = nullptr;
      }
      break;
    case kValueTuple:
      // Values of the generic tuple type share their block, as CopyTuple leaves them, so they are
      // not cleared.
      if (value.p && type != KernelType(kKernelTuple)) type->ClearValue(value, embedded);
      break;
    case kValueArray:
      if (!value.p) break;
      // The elements have to go before the block, since the pointers to their own blocks lie
      // inside it.
      ClearElements(type->ElementType(), static_cast<char*>(value.p), ArrayCount(type));
      if (!embedded) {
        MemFree(value.p);
        value.p = nullptr;
      }
      break;
    case kValueStream: {
      if (!value.p) break;
      // The view points into the block, so it is used up before the block is freed.
      const StreamView view = ViewStream(type, value.p);
      ClearElements(view.element, view.data, view.count);
      MemFree(value.p);
      value.p = nullptr;
      break;
    }
    default:
      break;
  }
}

// The source's kind picks the copier, and the copier then looks at the destination's. The
// destination's old value is overwritten and not freed. A result of -2 means that the value cannot
// be turned into the destination's type or that a new block could not be made.
int DeepCopy(TaggedValue& to, TaggedValue& from) {
  const ValueType source = from.Kind();
  if (source == kValueNull) {
    // A null source sets the destination to null or zero but keeps its type.
    if (IsPointerKind(to.Kind()))
      to.value.p = nullptr;
    else
      to.value.u = 0;
    return 0;
  }
  if (to.tag == from.tag && IsCopiedByValue(source)) return CopyOwned(to, from);
  // Only a value its type reads itself may be a matrix block: no other
  // type needs a look-up by name.
  const Matrix matrix = source == kValueTypeDefined ? MatrixKind(from.Type()) : Matrix::kNone;
  if (matrix != Matrix::kNone) return CopyMatrix(to, from, matrix);
  switch (source) {
    case kValueString:
      return CopyText(to, from);
    case kValueTuple:
      return CopyTuple(to, from);
    case kValueArray:
      return CopyArray(to, from);
    case kValueStream:
      return CopyStream(to, from);
    default:
      return CopyOther(to, from);
  }
}

// Compares without converting: an int 1 and a double 1.0 are different because their kinds differ.
// Two values without a type are equal when their raw words are.
bool DeepSameValue(ObjType* firstType, Value first, ObjType* secondType, Value second) {
  if (!firstType || !secondType) return !firstType && !secondType && first.u == second.u;
  const ValueType kind = firstType->GetValueType();
  if (kind != secondType->GetValueType()) return false;
  switch (kind) {
    case kValueString:
      // The same pointer, including null on both sides, is equal at once; a null text and an empty
      // one are not.
      return first.p == second.p || (first.s && second.s && std::strcmp(first.s, second.s) == 0);
    case kValueWideString:
      return first.p == second.p;
    case kValueTuple:
      if (first.p == second.p) return true;
      // Tuples must have the very same type, as SameTuple applies one set of offsets to both
      // blocks.
      return firstType == secondType && first.p && second.p &&
             SameTuple(firstType, static_cast<char*>(first.p), static_cast<char*>(second.p));
    case kValueArray: {
      if (first.p == second.p) return true;
      ObjType* element = firstType->ElementType();
      // Arrays may have different types as long as the element type and the length agree.
      if (element != secondType->ElementType() || firstType->ArrayLength() != secondType->ArrayLength()) return false;
      if (!first.p || !second.p) return false;
      return SameElements(element, static_cast<char*>(first.p), static_cast<char*>(second.p), ArrayCount(firstType));
    }
    case kValueStream:
      return first.p == second.p || SameStream(firstType, first, secondType, second);
    case kValueTypeDefined: {
      if (firstType != secondType) return false;
      const Matrix matrix = MatrixKind(firstType);
      if (matrix != Matrix::kNone) return SameMatrix(matrix, first, second);
      return first.u == second.u;
    }
    default:
      // Only the bytes that the kind uses are compared, so leftover bits in the value word do not
      // count.
      return SameAtWidth(KindFacts(kind).width, first, second);
  }
}
