// Script values: a TaggedValue is a pointer to the type tag of its script
// type and an eight-byte Value. The tag's value-type code says how the eight
// bytes are read and whether they own memory. Pointer kinds hold whole
// pointers; every other kind uses only its own width.
#pragma once

#include <cstddef>
#include <cstdint>

class TypeTag;
class ObjType;
class NamedObject;
class DynamicString;

using ValueType = unsigned long;

// Value-type codes. Codes 39 and above are object classes.
enum : ValueType {
  kValueVoid = 0,
  kValueAny = 1,
  kValueNull = 2,
  kValueWord32 = 3,
  kValueEnum = 4,
  kValueChar = 5,
  kValueByte = 6,
  kValueWideChar = 7,
  kValueWord = 8,
  kValueInt = 10,
  kValueKeySym = 11,
  kValueSet = 12,
  kValueFloat = 15,
  kValueDouble = 16,
  kValueTypeName = 17,
  kValueStatic = 18,
  kValueRef = 19,
  kValueExpression = 20,
  kValueStatement = 21,
  kValueBlock = 22,
  kValueFunction = 23,
  kValueEnvironment = 24,
  kValueString = 25,
  kValueWideString = 26,
  kValueTuple = 27,
  kValueArray = 28,
  kValueIO = 29,
  kValueSuper = 31,
  kValueCounted = 32,
  kValueStream = 33,
  kValueTypeDefinedFirst = 36,  // 36 to 38: values the type reads itself
  kValueTypeDefined = 38,
  kFirstClassCode = 39,
};

inline bool IsObjectCode(ValueType code) { return code >= kFirstClassCode; }
// Kinds whose eight bytes hold a pointer (texts, blocks, nodes, objects).
bool IsPointerKind(ValueType code);

union Value {
  uint8_t b;
  uint16_t w;
  int32_t i;
  uint32_t u;
  float f;
  double d;
  void* p;
  char* s;
  uint64_t raw;
};
static_assert(sizeof(Value) == 8, "a script value is eight bytes");

// The operators of two operands (a suffix "++" or "--" has no right one),
// told apart once from their texts. The shift texts are crossed: "<<"
// shifts right and ">>" shifts left.
enum class BinaryOp : uint8_t {
  kNone,
  kPlus,
  kMinus,
  kTimes,
  kDivide,
  kMod,
  kEqual,
  kNotEqual,
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kShiftRight,
  kShiftLeft,
  kBitAnd,
  kBitXor,
  kBitOr,
  kLogicAnd,
  kLogicOr,
  kInSet,
  kIncrement,
  kDecrement,
  kCount
};
// The operator a text names ("and", "or" and "has" are the word forms of
// "&&", "||" and "?"); kNone for any other text or null.
BinaryOp BinaryOpOf(const char* text);

// The operators of one operand in front of it.
enum class PrefixOp : uint8_t { kNone, kNot, kPositive, kIncrement, kNegative, kDecrement, kBitNot, kCount };
// "not" is the word form of "!"; kNone for any other text or null.
PrefixOp PrefixOpOf(const char* text);

inline Value ZeroValue() {
  Value v;
  v.raw = 0;
  return v;
}

// Values of one number, the rest of the payload zero (defaults of fields).
inline Value IntValue(int32_t number) {
  Value v = ZeroValue();
  v.i = number;
  return v;
}

inline Value WordValue(uint32_t word) {
  Value v = ZeroValue();
  v.u = word;
  return v;
}

inline Value FloatValue(float number) {
  Value v = ZeroValue();
  v.f = number;
  return v;
}

inline Value DoubleValue(double number) {
  Value v = ZeroValue();
  v.d = number;
  return v;
}

class TaggedValue {
 public:
  TaggedValue() : tag(nullptr), value(ZeroValue()) {}
  TaggedValue(TypeTag* t, Value v) : tag(t), value(v) {}

  // The value-type code of the tag; 0 for a value without a tag. Read from
  // the tag's field, without a virtual call (type_tag.h).
  inline ValueType Kind() const;
  ObjType* Type() const;

  void SetValue(TypeTag* newTag, void* from);
  void* GetValueAddress();
  unsigned ValueSize();
  bool HasNonZeroValue();
  void ValueName(DynamicString& out, NamedObject* context);
  // Frees what the value owns; the tag becomes null. A value of a kind
  // that owns nothing is only forgotten.
  inline void Clearance();

  // Operators: the left operand is this value, the result replaces it.
  // Each answers 0 when performed, 1 when the operator does not apply.
  // The operator picks its routine from a table; the text forms read the
  // text first.
  unsigned long BinaryEvaluate(BinaryOp op, TaggedValue& right);
  unsigned long PrefixEvaluate(PrefixOp op);
  unsigned long BinaryEvaluate(const char* op, TaggedValue& right) {
    return op ? BinaryEvaluate(BinaryOpOf(op), right) : 1;
  }
  unsigned long PrefixEvaluate(const char* op) { return op ? PrefixEvaluate(PrefixOpOf(op)) : 1; }
  unsigned long Plus(TaggedValue& right);
  unsigned long Minus(TaggedValue& right);
  unsigned long Multiply(TaggedValue& right);
  unsigned long Divide(TaggedValue& right);
  unsigned long Mod(TaggedValue& right);
  unsigned long Equal(TaggedValue& right);
  unsigned long Less(TaggedValue& right);
  unsigned long LessEqual(TaggedValue& right);
  unsigned long Greater(TaggedValue& right);
  unsigned long GreaterEqual(TaggedValue& right);
  unsigned long BinaryOr(TaggedValue& right);
  unsigned long BinaryAnd(TaggedValue& right);
  unsigned long BinaryXor(TaggedValue& right);
  unsigned long RShift(TaggedValue& right);
  unsigned long LShift(TaggedValue& right);
  unsigned long LogicOr(TaggedValue& right);
  unsigned long LogicAnd(TaggedValue& right);
  unsigned long InSet(TaggedValue& right);
  unsigned long LogicNot();
  unsigned long BinaryNeg();
  unsigned long Negative();
  unsigned long Positive();
  unsigned long Inc();
  unsigned long Dec();

  TypeTag* tag;
  Value value;

 private:
  enum class Order { kLess, kLessEqual, kGreater, kGreaterEqual };
  unsigned long Compare(TaggedValue& right, Order order);
  unsigned long PlusText(TaggedValue& right);
  unsigned long PlusCharArray(TaggedValue& right);
  unsigned long PlusStream(TaggedValue& right);
  unsigned long EqualText(TaggedValue& right);
  unsigned long EqualStream(TaggedValue& right);
  void SetBool(bool truth);
};

// Whether a value of this kind may own a block (texts, type names, tuples,
// arrays, streams and the values a type reads itself, such as matrices).
constexpr bool MayOwnBlock(ValueType kind) {
  return kind == kValueTypeName || kind == kValueString || kind == kValueTuple || kind == kValueArray ||
         kind == kValueStream || kind == kValueTypeDefined;
}
// Numbers, characters, truth values, sets and object references: whole in
// their eight bytes, so copying the bytes copies the value.
constexpr bool IsCopiedByValue(ValueType kind) {
  constexpr uint64_t kScalars = (uint64_t(1) << kValueEnum) | (uint64_t(1) << kValueChar) |
                                (uint64_t(1) << kValueByte) | (uint64_t(1) << kValueWideChar) |
                                (uint64_t(1) << kValueWord) | (uint64_t(1) << kValueInt) |
                                (uint64_t(1) << kValueKeySym) | (uint64_t(1) << kValueSet) |
                                (uint64_t(1) << kValueFloat) | (uint64_t(1) << kValueDouble);
  return kind >= kFirstClassCode || ((kScalars >> kind) & 1);
}
// The kinds the arithmetic, the comparisons and the logic read at their own
// width (the value kind table agrees).
constexpr bool IsNumberKind(ValueType kind) {
  constexpr uint64_t kNumbers = (uint64_t(1) << kValueEnum) | (uint64_t(1) << kValueChar) |
                                (uint64_t(1) << kValueByte) | (uint64_t(1) << kValueWord) |
                                (uint64_t(1) << kValueInt) | (uint64_t(1) << kValueKeySym) |
                                (uint64_t(1) << kValueSet) | (uint64_t(1) << kValueFloat) |
                                (uint64_t(1) << kValueDouble);
  return kind < kFirstClassCode && ((kNumbers >> kind) & 1);
}

// Whether an element of the type is whole in its bytes inside a block:
// numbers, characters, truth values, sets, the words a type reads itself
// (colours, scalars; not matrices), and tuples and arrays made of elements
// that hold no blocks. Copying its bytes copies the element.
bool IsPlainElement(ObjType* element);
// Frees what a value owns. `embedded` is true for an element stored inside
// another block (the block itself is then not freed).
void ClearVal(TypeTag* tag, Value& value, bool embedded);
// Copies `from` into `to`, whose tag names the wanted type (or "Any"),
// duplicating owned blocks. 0 copied, 1 converted or deep-copied, -1 clipped,
// -2 incompatible (`to` unchanged).
int DeepCopy(TaggedValue& to, TaggedValue& from);
// DeepCopy; a value copied by value into one of its own tag takes the
// bytes as they are, without a conversion.
inline int CopyOwned(TaggedValue& to, TaggedValue& from);
bool DeepSameValue(ObjType* firstType, Value first, ObjType* secondType, Value second);
// Converts one value between kinds: 0 same representation, 1 converted,
// -1 clipped (or no conversion to that kind at all), -2 incompatible.
int ConvertVal(ValueType to, ValueType from, Value& out, Value in);
// Which kind the left operand of + - * / is first converted to (0: none).
ValueType GetValueTypeResultKind(ValueType left, ValueType right);

// The tag's class, for the inline TaggedValue::Kind, Clearance and CopyOwned.
#include "engine/script/types/type_tag.h"

