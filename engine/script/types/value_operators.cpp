// The script's operators on values. The left operand is the value the
// operation is called on; the right operand is converted to the left one's
// kind first, and the result replaces the left operand.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Result codes of the operators, where zero means success. kNotApplicable covers kinds without the
// operator as well as failed conversions, zero divisors and failed allocations, so a caller cannot
// tell these apart.
constexpr unsigned long kDone = 0;
constexpr unsigned long kNotApplicable = 1;

// The right operand in the left operand's kind; a refused conversion gives zero.
Value RightAs(ValueType kind, TaggedValue& right) {
  // The result of ConvertVal is ignored here, so the zero start value is what callers get on a
  // refusal. Divide and Mod then turn the operand down as a zero divisor, while Plus leaves a
  // number unchanged.
  Value v = ZeroValue();
  ConvertVal(kind, right.Kind(), v, right.value);
  return v;
}

// Sets have no truth value of their own.
bool IsTruthKind(ValueType kind) { return IsNumberKind(kind) && kind != kValueSet; }

// Applies op at the left operand's width: integer kinds as unsigned 32-bit
// words cut back to their width, the floating kinds as they are.
template <typename Op>
unsigned long Arithmetic(ValueType kind, Value& left, const Value& right, Op op) {
  // The casts to uint32_t matter: two 16-bit operands would otherwise be promoted to signed int,
  // where 65535 * 65535 overflows. As unsigned words the product is 0xFFFE0001, cut back to 1. A
  // Byte sum of 200 + 100 is 300 and is stored as 44. Sets have no case here, so callers handle
  // them first or let them be refused.
  switch (kind) {
    case kValueEnum:
    case kValueChar:
    case kValueWord:
      left.w = uint16_t(op(uint32_t(left.w), uint32_t(right.w)));
      return kDone;
    case kValueByte:
      left.b = uint8_t(op(uint32_t(left.b), uint32_t(right.b)));
      return kDone;
    case kValueInt:
    case kValueKeySym:
      left.u = op(left.u, right.u);
      return kDone;
    case kValueFloat:
      left.f = op(left.f, right.f);
      return kDone;
    case kValueDouble:
      left.d = op(left.d, right.d);
      return kDone;
    default:
      return kNotApplicable;
  }
}

// Compares at the kind's width, Int as signed.
template <typename Decide>
bool CompareNumbers(ValueType kind, const Value& left, const Value& right, Decide decide) {
  // The default case takes KeySym and Set as unsigned 32-bit words. The bits 0xFFFFFFFF are
  // therefore below 1 as an Int, but above it as a KeySym.
  switch (kind) {
    case kValueEnum:
    case kValueChar:
    case kValueWord:
      return decide(left.w, right.w);
    case kValueByte:
      return decide(left.b, right.b);
    case kValueInt:
      return decide(left.i, right.i);
    case kValueFloat:
      return decide(left.f, right.f);
    case kValueDouble:
      return decide(left.d, right.d);
    default:
      return decide(left.u, right.u);
  }
}

// Reads only the bytes that belong to the kind, so leftovers in the rest of the Value do not
// count. Negative zero in a Float or Double is zero too.
bool IsZero(ValueType kind, const Value& v) { return CompareNumbers(kind, v, ZeroValue(), std::equal_to<>()); }

// Applies a bit operator at the left operand's width.
template <typename Op>
unsigned long CombineBits(ValueType kind, Value& left, TaggedValue& right, Op op) {
  // The right operand is converted inside each case, so a kind without bit operators is refused
  // before any conversion. Enum and Char are refused here although Arithmetic takes them.
  switch (kind) {
    case kValueByte:
      left.b = uint8_t(op(left.b, RightAs(kind, right).b));
      return kDone;
    case kValueWord:
      left.w = uint16_t(op(left.w, RightAs(kind, right).w));
      return kDone;
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
      left.u = op(left.u, RightAs(kind, right).u);
      return kDone;
    default:
      return kNotApplicable;
  }
}

// The test for a null tag comes first so that an untagged value never matches, even if the kernel
// tag itself were null.
bool IsGeoScalar(TaggedValue& v) { return v.tag && v.tag == KernelTag(kKernelGeoScalar); }

bool Is(const char* op, const char* text) { return std::strcmp(op, text) == 0; }

}  // namespace

// Writes only the low 16 bits of the value; the other bytes keep what the operand held before. The
// result must therefore be read through w. An operand that owns a block has to release it before
// this call, because the pointer is damaged here.
void TaggedValue::SetBool(bool truth) {
  tag = KernelTag(kKernelBool);
  value.w = truth ? 1 : 0;
}

// ---- Operator codes -------------------------------------------------------------

namespace {

struct OperatorText {
  const char* text;
  BinaryOp op;
};

// Searched from the top for an exact match of the whole text, so "<" does not catch "<=". Words
// and signs for the same operator, such as "and" and "&&", are separate rows with one code.
constexpr OperatorText kBinaryTexts[] = {
    {"+", BinaryOp::kPlus},        {"-", BinaryOp::kMinus},        {"*", BinaryOp::kTimes},
    {"/", BinaryOp::kDivide},      {"%", BinaryOp::kMod},          {"==", BinaryOp::kEqual},
    {"!=", BinaryOp::kNotEqual},   {"<", BinaryOp::kLess},         {"<=", BinaryOp::kLessEqual},
    {">", BinaryOp::kGreater},     {">=", BinaryOp::kGreaterEqual}, {"<<", BinaryOp::kShiftRight},
    {">>", BinaryOp::kShiftLeft},  {"&", BinaryOp::kBitAnd},       {"^", BinaryOp::kBitXor},
    {"|", BinaryOp::kBitOr},       {"&&", BinaryOp::kLogicAnd},    {"and", BinaryOp::kLogicAnd},
    {"||", BinaryOp::kLogicOr},    {"or", BinaryOp::kLogicOr},     {"?", BinaryOp::kInSet},
    {"has", BinaryOp::kInSet},     {"++", BinaryOp::kIncrement},   {"--", BinaryOp::kDecrement}};

struct PrefixText {
  const char* text;
  PrefixOp op;
};

// Kept apart from the binary table because "+" and "-" mean different operators in front of a
// single operand. The caller has to know the position of the sign to pick the right lookup.
constexpr PrefixText kPrefixTexts[] = {{"!", PrefixOp::kNot},       {"not", PrefixOp::kNot},
                                       {"+", PrefixOp::kPositive},  {"++", PrefixOp::kIncrement},
                                       {"-", PrefixOp::kNegative},  {"--", PrefixOp::kDecrement},
                                       {"~", PrefixOp::kBitNot}};

}  // namespace

// A null or unknown text gives kNone, which BinaryEvaluate answers with kNotApplicable for
// ordinary operands.
BinaryOp BinaryOpOf(const char* text) {
  if (!text) return BinaryOp::kNone;
  for (const OperatorText& entry : kBinaryTexts)
    if (Is(text, entry.text)) return entry.op;
  return BinaryOp::kNone;
}

PrefixOp PrefixOpOf(const char* text) {
  if (!text) return PrefixOp::kNone;
  for (const PrefixText& entry : kPrefixTexts)
    if (Is(text, entry.text)) return entry.op;
  return PrefixOp::kNone;
}

// ---- Dispatch -----------------------------------------------------------------

namespace {

void SetTruth(TaggedValue& v, bool truth) {
  v.tag = KernelTag(kKernelBool);
  v.value.w = truth ? 1 : 0;
}

// The distance of a relative scalar from the encoded zero point. Subtracting as doubles keeps
// digits that a float subtraction could round away.
double RelativeOffset(float f) { return double(f) - double(kGeoRelativeZero); }

// Relative scalars (percentages) combine among themselves; any other coded
// operand stays symbolic until drawing.
unsigned long CodedEvaluate(BinaryOp op, TaggedValue& left, TaggedValue& right) {
  // Both operands must be geo scalars at or above the start of the relative range. Otherwise kDone
  // is returned with left as it stands and no operator applied, so success here does not mean that
  // something was computed.
  if (!IsGeoScalar(left) || !IsGeoScalar(right) || left.value.f < kGeoRelativeStart ||
      right.value.f < kGeoRelativeStart)
    return kDone;
  const float l = left.value.f;
  const float r = right.value.f;
  switch (op) {
    case BinaryOp::kPlus:
      // The zero point is part of both encodings, so it is removed from each operand and added
      // back once. Offsets of 30 and 20 give the zero point plus 50; adding the raw floats would
      // count the zero point twice.
      left.value.f = float((RelativeOffset(r) + RelativeOffset(l)) * 0.01 * 100.0 + double(kGeoRelativeZero));
      return kDone;
    case BinaryOp::kMinus:
      left.value.f = float((RelativeOffset(l) - RelativeOffset(r)) * 0.01 * 100.0 + double(kGeoRelativeZero));
      return kDone;
    case BinaryOp::kEqual:
      // The encoding grows with the offset, so comparing the raw floats orders the percentages
      // correctly without decoding them. The result is no longer a scalar but a Bool.
      SetTruth(left, l == r);
      return kDone;
    case BinaryOp::kNotEqual:
      SetTruth(left, l != r);
      return kDone;
    case BinaryOp::kLess:
      SetTruth(left, l < r);
      return kDone;
    case BinaryOp::kLessEqual:
      SetTruth(left, l <= r);
      return kDone;
    case BinaryOp::kGreater:
      SetTruth(left, l > r);
      return kDone;
    case BinaryOp::kGreaterEqual:
      SetTruth(left, l >= r);
      return kDone;
    default:
      return kNotApplicable;
  }
}

// + - * / first bring the left operand to the kind of a right operand that
// reaches further.
TaggedValue& WidenedLeft(TaggedValue& left, TaggedValue& right) {
  // Without this step the right operand would be converted down to the left kind and lose what
  // does not fit. A widened left stays widened even when the operator then returns kNotApplicable,
  // for example on a zero divisor.
  if (GetValueTypeResultKind(left.Kind(), right.Kind())) {
    // ConvertVal writes into left.value, so the source is kept in a copy to stop input and output
    // from sharing storage.
    const Value before = left.value;
    ConvertVal(right.Kind(), left.Kind(), left.value, before);
    left.tag = right.tag;
  }
  return left;
}

unsigned long NotEqual(TaggedValue& left, TaggedValue& right) {
  // Equal has already replaced left by a Bool when it returns kDone, so flipping w is enough. On
  // any other result left is not a truth value and must not be flipped.
  const unsigned long result = left.Equal(right);
  if (result == kDone) left.value.w = left.value.w ? 0 : 1;
  return result;
}

using BinaryRoutine = unsigned long (*)(TaggedValue& left, TaggedValue& right);
using PrefixRoutine = unsigned long (*)(TaggedValue& operand);

// The routine of each operator, in the order of BinaryOp.
constexpr BinaryRoutine kBinaryRoutines[] = {
    nullptr,
    [](TaggedValue& l, TaggedValue& r) { return WidenedLeft(l, r).Plus(r); },
    [](TaggedValue& l, TaggedValue& r) { return WidenedLeft(l, r).Minus(r); },
    [](TaggedValue& l, TaggedValue& r) { return WidenedLeft(l, r).Multiply(r); },
    [](TaggedValue& l, TaggedValue& r) { return WidenedLeft(l, r).Divide(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.Mod(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.Equal(r); },
    NotEqual,
    [](TaggedValue& l, TaggedValue& r) { return l.Less(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.LessEqual(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.Greater(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.GreaterEqual(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.RShift(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.LShift(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.BinaryAnd(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.BinaryXor(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.BinaryOr(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.LogicAnd(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.LogicOr(r); },
    [](TaggedValue& l, TaggedValue& r) { return l.InSet(r); },
    [](TaggedValue& l, TaggedValue&) { return l.Inc(); },
    [](TaggedValue& l, TaggedValue&) { return l.Dec(); },
};
// This checks only the number of entries. Two routines in the wrong order still compile, so a new
// operator has to go at the same position in the enum and in this table.
static_assert(std::size(kBinaryRoutines) == size_t(BinaryOp::kCount), "one routine for every operator");

// The routine of each operator, in the order of PrefixOp.
constexpr PrefixRoutine kPrefixRoutines[] = {
    nullptr,
    [](TaggedValue& v) { return v.LogicNot(); },
    [](TaggedValue& v) { return v.Positive(); },
    [](TaggedValue& v) { return v.Inc(); },
    [](TaggedValue& v) { return v.Negative(); },
    [](TaggedValue& v) { return v.Dec(); },
    [](TaggedValue& v) { return v.BinaryNeg(); },
};
static_assert(std::size(kPrefixRoutines) == size_t(PrefixOp::kCount), "one routine for every operator");

}  // namespace

unsigned long TaggedValue::BinaryEvaluate(BinaryOp op, TaggedValue& right) {
  // The code is used as an index into the routine table, so values past the end are stopped before
  // anything else.
  if (op >= BinaryOp::kCount) return kNotApplicable;
  // Both conversions run in statements of their own because each may change its operand. Joined in
  // one || expression, the right one would be skipped whenever the left one is coded.
  const bool leftCoded = tag && tag->ConvertToValueForEval(value);
  const bool rightCoded = right.tag && right.tag->ConvertToValueForEval(right.value);
  if (leftCoded || rightCoded) return CodedEvaluate(op, *this, right);
  // Slot zero of the routine table is null, so kNone must not reach the call below.
  if (op == BinaryOp::kNone) return kNotApplicable;
  return kBinaryRoutines[size_t(op)](*this, right);
}

unsigned long TaggedValue::PrefixEvaluate(PrefixOp op) {
  if (op >= PrefixOp::kCount) return kNotApplicable;
  // A coded operand counts as handled without its routine being run, so the sign or the negation
  // is not applied to it here.
  if (tag && tag->ConvertToValueForEval(value)) return kDone;
  if (op == PrefixOp::kNone) return kNotApplicable;
  return kPrefixRoutines[size_t(op)](*this);
}

// ---- Arithmetic -------------------------------------------------------------------

unsigned long TaggedValue::Plus(TaggedValue& right) {
  const ValueType kind = Kind();
  // These three kinds own a block and are joined by building a new one. They must be picked out
  // before the number test, which would refuse them.
  switch (kind) {
    case kValueString:
      return PlusText(right);
    case kValueArray:
      return PlusCharArray(right);
    case kValueStream:
      return PlusStream(right);
    default:
      break;
  }
  if (!IsNumberKind(kind)) return kNotApplicable;
  const Value r = RightAs(kind, right);
  // For sets, plus is the union: masks 5 and 3 give 7, not 8.
  if (kind == kValueSet) {
    value.u |= r.u;
    return kDone;
  }
  return Arithmetic(kind, value, r, std::plus<>());
}

unsigned long TaggedValue::Minus(TaggedValue& right) {
  const ValueType kind = Kind();
  if (!IsNumberKind(kind)) return kNotApplicable;
  const Value r = RightAs(kind, right);
  // For sets, minus removes members: mask 5 minus mask 2 stays 5, because that member was not in
  // it, where a subtraction would give 3.
  if (kind == kValueSet) {
    value.u &= ~r.u;
    return kDone;
  }
  return Arithmetic(kind, value, r, std::minus<>());
}

unsigned long TaggedValue::Multiply(TaggedValue& right) {
  const ValueType kind = Kind();
  if (!IsNumberKind(kind)) return kNotApplicable;
  // Sets pass the number test above but have no case in Arithmetic, so multiplying them ends in
  // kNotApplicable.
  return Arithmetic(kind, value, RightAs(kind, right), std::multiplies<>());
}

unsigned long TaggedValue::Divide(TaggedValue& right) {
  const ValueType kind = Kind();
  if (!IsNumberKind(kind)) return kNotApplicable;
  const Value r = RightAs(kind, right);
  // The test is made on the converted operand, so a value that only becomes zero in the left kind
  // is refused as well. Float and Double are refused too instead of giving an infinity.
  if (IsZero(kind, r)) return kNotApplicable;
  // Int cannot go through Arithmetic, which divides unsigned words: -6 / 2 would come out as
  // 2147483645 instead of -3.
  if (kind == kValueInt) {
    // The one quotient that does not fit wraps instead of trapping.
    value.i = (value.i == INT32_MIN && r.i == -1) ? INT32_MIN : value.i / r.i;
    return kDone;
  }
  return Arithmetic(kind, value, r, std::divides<>());
}

unsigned long TaggedValue::Mod(TaggedValue& right) {
  const ValueType kind = Kind();
  if (!IsNumberKind(kind)) return kNotApplicable;
  const Value r = RightAs(kind, right);
  if (IsZero(kind, r)) return kNotApplicable;
  switch (kind) {
    case kValueChar:
    case kValueWord:
      value.w = uint16_t(value.w % r.w);
      return kDone;
    case kValueByte:
      value.b = uint8_t(value.b % r.b);
      return kDone;
    case kValueInt:
      // INT32_MIN % -1 is undefined in C++, and every remainder by -1 is zero, so that divisor is
      // answered directly. Otherwise the sign follows the left operand: -7 % 3 is -1.
      value.i = r.i == -1 ? 0 : value.i % r.i;
      return kDone;
    case kValueKeySym:
      value.u %= r.u;
      return kDone;
    default:
      return kNotApplicable;
  }
}

// ---- Texts, arrays and streams ----------------------------------------------------

unsigned long TaggedValue::PlusText(TaggedValue& right) {
  // The right operand is deep-copied into a text of its own, so this method may free or keep that
  // copy while right stays untouched.
  TaggedValue text(KernelTag(kKernelString), ZeroValue());
  if (DeepCopy(text, right) < 0) return kNotApplicable;
  char* left = value.s;
  char* added = text.value.s;
  if (left && added) {
    const size_t a = std::strlen(left);
    const size_t b = std::strlen(added);
    // The new block is made before the old ones are freed, so a failed allocation leaves left as
    // it was. The terminator goes to index a + b, which relies on NewString reserving one
    // character more than the length it is given.
    char* joined = NewString(a + b);
    if (!joined) {
      text.Clearance();
      return kNotApplicable;
    }
    std::memcpy(joined, left, a);
    std::memcpy(joined + a, added, b);
    joined[a + b] = 0;
    MemFree(left);
    MemFree(added);
    value.s = joined;
  } else if (left) {
    value.s = NewString(left);
    MemFree(left);
  } else {
    // With no text on the left, the copy of the right one is taken over without another
    // allocation. If both are null, the result stays null.
    value.s = added;
  }
  return kDone;
}

unsigned long TaggedValue::PlusCharArray(TaggedValue& right) {
  // The type has to be read before the tag changes to String below, because the element type and
  // the length of the array come from it.
  ObjType* type = Type();
  if (!IsCharType(type->ElementType())) return kNotApplicable;
  TaggedValue text(KernelTag(kKernelString), ZeroValue());
  if (DeepCopy(text, right) < 0) return kNotApplicable;
  const int length = type->ArrayLength();
  // A missing block or a length that is not positive counts as no characters. Cast directly, a
  // negative length would become a huge size_t.
  const size_t own = value.p && length > 0 ? size_t(length) : 0;
  const size_t added = text.value.s ? std::strlen(text.value.s) : 0;
  char* joined = NewString(own + added);
  if (!joined) {
    text.Clearance();
    return kNotApplicable;
  }
  // The array part is copied by its declared length because an array need not end in a zero. Three
  // characters plus "de" fill indexes 0 to 4, and the terminator goes to index 5.
  if (own) std::memcpy(joined, value.p, own);
  if (added) std::memcpy(joined + own, text.value.s, added);
  joined[own + added] = 0;
  MemFree(value.p);
  MemFree(text.value.s);
  // Tag and value change together, after the array block is freed: from here on left is a String
  // that owns the joined text.
  tag = KernelTag(kKernelString);
  value.s = joined;
  return kDone;
}

unsigned long TaggedValue::PlusStream(TaggedValue& right) {
  // Appending nothing leaves the left stream and its block as they are, with no copy made.
  if (!right.value.p) return kDone;
  if (right.Kind() == kValueStream && ViewStream(right.Type(), right.value.p).count == 0) return kDone;
  // The copy carries the tag of the left stream, so DeepCopy brings the right operand to that
  // type. Its elements belong to the copy, which is why the failure paths below release it with
  // ClearVal and not just MemFree.
  TaggedValue added(tag, ZeroValue());
  if (DeepCopy(added, right) < 0) return kNotApplicable;
  ObjType* type = Type();
  const StreamView mine = ViewStream(type, value.p);
  const StreamView theirs = ViewStream(type, added.value.p);
  // Streams of "Any" elements are joined only when they hold the same type.
  if (mine.anyElements && value.p && mine.element != theirs.element) {
    ClearVal(added.tag, added.value, false);
    return kNotApplicable;
  }
  // The element type comes from the added stream because a null left stream of "Any" elements has
  // none to offer. When such a left stream does hold a block, the check above has made sure that
  // both types agree.
  ObjType* element = theirs.element;
  const size_t size = ElementSize(element);
  void* joined = NewStreamBlock(element, theirs.anyElements, mine.count + theirs.count);
  if (!joined) {
    ClearVal(added.tag, added.value, false);
    return kNotApplicable;
  }
  const StreamView both = ViewStream(type, joined);
  // Elements are moved as raw bytes. With 2 elements of 8 bytes on the left, the added ones start
  // at byte 16. The count tests keep memcpy away from the data pointer of an empty stream.
  if (mine.count) std::memcpy(both.data, mine.data, mine.count * size);
  if (theirs.count) std::memcpy(both.data + mine.count * size, theirs.data, theirs.count * size);
  // Only the blocks are freed. Clearing the streams with ClearVal would also release what the
  // elements own, and the joined block now holds those elements.
  MemFree(value.p);
  MemFree(added.value.p);
  value.p = joined;
  return kDone;
}

// ---- Comparison ------------------------------------------------------------------------

unsigned long TaggedValue::EqualText(TaggedValue& right) {
  char* left = value.s;
  Value converted = ZeroValue();
  const int conversion = ConvertVal(kValueString, right.Kind(), converted, right.value);
  // A refused conversion is treated like a null text. Null and empty texts count as equal below,
  // so such an operand equals a left text that is null or "".
  const char* other = conversion >= 0 ? converted.s : nullptr;
  bool truth;
  if (!left && !other)
    truth = true;
  else if (left && other)
    truth = std::strcmp(left, other) == 0;
  else if (left)
    truth = left[0] == 0;
  else
    truth = other[0] == 0;
  // A conversion result of 1 marks a text made just for this comparison, which has to be freed
  // here. For other results the text is not ours to free.
  if (conversion == 1) MemFree(converted.p);
  // The comparison uses up the left text, since the Bool takes its place in the same Value. The
  // pointer is cleared first because SetBool overwrites only its low 16 bits.
  MemFree(left);
  value.p = nullptr;
  SetBool(truth);
  return kDone;
}

unsigned long TaggedValue::EqualStream(TaggedValue& right) {
  const uint32_t mine = ViewStream(Type(), value.p).count;
  const uint32_t theirs = right.Kind() == kValueStream ? ViewStream(right.Type(), right.value.p).count : 0;
  // Two empty streams are equal even if their blocks differ; streams with elements are equal only
  // if they share one block. The elements themselves are not compared. A right operand of another
  // kind has a count of zero.
  SetBool((mine == 0 && theirs == 0) || value.p == right.value.p);
  return kDone;
}

unsigned long TaggedValue::Equal(TaggedValue& right) {
  const ValueType kind = Kind();
  if (kind == kValueString) return EqualText(right);
  if (kind == kValueStream) return EqualStream(right);
  bool truth;
  // Numbers are compared by value after the right one is converted to the left kind. The remaining
  // kinds are compared as they are, without conversion.
  if (IsNumberKind(kind)) {
    truth = CompareNumbers(kind, value, RightAs(kind, right), std::equal_to<>());
  } else {
    // Identity: whole pointers for the pointer kinds; "$NULL" is the null pointer.
    if (right.Kind() == kValueNull)
      truth = IsPointerKind(kind) ? value.p == nullptr : value.u == 0;
    else if (IsPointerKind(kind) || IsPointerKind(right.Kind()))
      truth = value.p == right.value.p;
    else
      truth = value.u == right.value.u;
  }
  SetBool(truth);
  return kDone;
}

unsigned long TaggedValue::Compare(TaggedValue& right, Order order) {
  const ValueType kind = Kind();
  if (!IsNumberKind(kind)) return kNotApplicable;
  // A generic lambda, because CompareNumbers calls it with a different operand type for each
  // width.
  auto decide = [order](auto a, auto b) {
    switch (order) {
      case Order::kLess:
        return a < b;
      case Order::kLessEqual:
        return a <= b;
      case Order::kGreater:
        return a > b;
      case Order::kGreaterEqual:
        return a >= b;
    }
    return false;
  };
  // The truth is worked out before the tag or the value changes, as both are inputs to the
  // comparison.
  const bool truth = CompareNumbers(kind, value, RightAs(kind, right), decide);
  // The order is that of the mask numbers, not of containment: mask 3 is less than mask 4 although
  // they share no member. InSet is the test for containment.
  if (kind == kValueSet) {
    // Sets compare their masks as numbers and keep the set type.
    if (TypeTag* set = KernelTag(kKernelSet)) tag = set;
    value.u = truth ? 1 : 0;
    return kDone;
  }
  SetBool(truth);
  return kDone;
}

unsigned long TaggedValue::Less(TaggedValue& right) { return Compare(right, Order::kLess); }
unsigned long TaggedValue::LessEqual(TaggedValue& right) { return Compare(right, Order::kLessEqual); }
unsigned long TaggedValue::Greater(TaggedValue& right) { return Compare(right, Order::kGreater); }
unsigned long TaggedValue::GreaterEqual(TaggedValue& right) { return Compare(right, Order::kGreaterEqual); }

// ---- Bits and shifts -------------------------------------------------------------------

unsigned long TaggedValue::BinaryOr(TaggedValue& right) { return CombineBits(Kind(), value, right, std::bit_or<>()); }
unsigned long TaggedValue::BinaryAnd(TaggedValue& right) { return CombineBits(Kind(), value, right, std::bit_and<>()); }
unsigned long TaggedValue::BinaryXor(TaggedValue& right) { return CombineBits(Kind(), value, right, std::bit_xor<>()); }

unsigned long TaggedValue::RShift(TaggedValue& right) {
  // The count is kept within 0 to 31 because shifting a 32-bit word by 32 or more is undefined. A
  // count of 33 therefore shifts by 1.
  const unsigned count = RightAs(kValueInt, right).u & 31;
  switch (Kind()) {
    case kValueByte:
      value.b = uint8_t(value.b >> count);
      return kDone;
    case kValueWord:
      value.w = uint16_t(value.w >> count);
      return kDone;
    case kValueInt:
      // Int shifts as a signed number and keeps its sign, so -8 shifted by 1 is -4. KeySym below
      // shifts zeros in from the top.
      value.i = value.i >> count;
      return kDone;
    case kValueKeySym:
      value.u >>= count;
      return kDone;
    default:
      return kNotApplicable;
  }
}

unsigned long TaggedValue::LShift(TaggedValue& right) {
  const unsigned count = RightAs(kValueInt, right).u & 31;
  switch (Kind()) {
    case kValueByte:
      // Bits pushed past the width of the kind are dropped by the cast: 0x81 shifted by 1 is 0x102
      // and is stored as 0x02.
      value.b = uint8_t(unsigned(value.b) << count);
      return kDone;
    case kValueWord:
      value.w = uint16_t(unsigned(value.w) << count);
      return kDone;
    case kValueInt:
    case kValueKeySym:
      // Int shares the unsigned path here, since the bits that result are the same and no signed
      // overflow can arise.
      value.u <<= count;
      return kDone;
    default:
      return kNotApplicable;
  }
}

// ---- Logic and sets --------------------------------------------------------------------------

unsigned long TaggedValue::LogicOr(TaggedValue& right) {
  if (!IsTruthKind(Kind())) return kNotApplicable;
  // The right operand is converted only if the left one is zero. Its truth is read from the 16
  // bits of an Enum, whatever kind it had.
  SetBool(HasNonZeroValue() || RightAs(kValueEnum, right).w != 0);
  return kDone;
}

unsigned long TaggedValue::LogicAnd(TaggedValue& right) {
  if (!IsTruthKind(Kind())) return kNotApplicable;
  // Here the right operand is converted only if the left one is not zero.
  SetBool(HasNonZeroValue() && RightAs(kValueEnum, right).w != 0);
  return kDone;
}

unsigned long TaggedValue::InSet(TaggedValue& right) {
  if (Kind() != kValueSet) return kNotApplicable;
  // Besides another set, only a value tagged with the kernel Int type itself may serve as the
  // mask. Its bits are used directly, without conversion.
  if (right.Kind() != kValueSet && !(right.tag && right.tag == KernelTag(kKernelInt))) return kNotApplicable;
  const uint32_t mask = right.value.u;
  // Every bit of the mask must be present: 6 contains 2, but not 3. An empty mask is contained in
  // every set.
  SetBool((value.u & mask) == mask);
  return kDone;
}

// ---- One operand --------------------------------------------------------------------------

unsigned long TaggedValue::LogicNot() {
  if (!IsTruthKind(Kind())) return kNotApplicable;
  SetBool(!HasNonZeroValue());
  return kDone;
}

unsigned long TaggedValue::BinaryNeg() {
  switch (Kind()) {
    case kValueByte:
      value.b = uint8_t(~value.b);
      return kDone;
    case kValueWord:
      value.w = uint16_t(~value.w);
      return kDone;
    case kValueInt:
    case kValueKeySym:
      value.u = ~value.u;
      return kDone;
    case kValueSet:
      // The complement is limited to the bits the set type defines: with a full mask of 7, the
      // complement of 5 is 2. Without the limit, the undefined high bits would be set and spoil
      // later comparisons, which look at the whole word.
      value.u = ~value.u & uint32_t(Type()->FullMask());
      return kDone;
    default:
      return kNotApplicable;
  }
}

unsigned long TaggedValue::Negative() {
  switch (Kind()) {
    case kValueInt:
      // Negating in unsigned arithmetic keeps INT32_MIN defined; it comes out as itself.
      value.u = 0u - value.u;
      return kDone;
    case kValueFloat:
      value.f = -value.f;
      return kDone;
    case kValueDouble:
      value.d = -value.d;
      return kDone;
    default:
      return kNotApplicable;
  }
}

unsigned long TaggedValue::Positive() {
  const ValueType kind = Kind();
  // Accepts the same kinds as Negative and leaves the value alone, so only the result code carries
  // information.
  return kind == kValueInt || kind == kValueFloat || kind == kValueDouble ? kDone : kNotApplicable;
}

unsigned long TaggedValue::Inc() {
  switch (Kind()) {
    case kValueEnum:
      // An Enum does not wrap: when the type reports no enumerator above, the value stays and the
      // result is still kDone.
      if (Type()->HasEnumeratorAbove(value.w)) ++value.w;
      return kDone;
    case kValueByte:
      // The integer kinds wrap at their width, so a Byte of 255 becomes 0.
      value.b = uint8_t(value.b + 1);
      return kDone;
    case kValueChar:
    case kValueWord:
      value.w = uint16_t(value.w + 1);
      return kDone;
    case kValueInt:
    case kValueKeySym:
      // Counting in the unsigned word lets an Int wrap from INT32_MAX to INT32_MIN without signed
      // overflow.
      ++value.u;
      return kDone;
    case kValueFloat:
      value.f += 1.0f;
      return kDone;
    case kValueDouble:
      value.d += 1.0;
      return kDone;
    default:
      return kNotApplicable;
  }
}

unsigned long TaggedValue::Dec() {
  switch (Kind()) {
    case kValueEnum:
      // The mirror of Inc: the value stays put when the type reports no enumerator below, and the
      // result is still kDone.
      if (Type()->HasEnumeratorBelow(value.w)) --value.w;
      return kDone;
    case kValueByte:
      // A Byte of 0 wraps to 255, just as a Char or Word of 0 wraps to 65535.
      value.b = uint8_t(value.b - 1);
      return kDone;
    case kValueChar:
    case kValueWord:
      value.w = uint16_t(value.w - 1);
      return kDone;
    case kValueInt:
    case kValueKeySym:
      --value.u;
      return kDone;
    case kValueFloat:
      value.f -= 1.0f;
      return kDone;
    case kValueDouble:
      value.d -= 1.0;
      return kDone;
    default:
      return kNotApplicable;
  }
}
