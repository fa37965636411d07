/*
 * Pins down how script values are converted, copied, compared and released, together with the
 * growing text buffer and the byte and digit helpers beside them. A bare Value says nothing of its
 * own kind, so ConvertVal and DeepSameValue take the kind or type next to it, while a TaggedValue
 * carries its type along and is what DeepCopy works on. The integer answers matter as much as the
 * results: -2 marks a refused conversion, and -1 goes with clipped numbers. Ownership is part of
 * what is tested: values filled by a deep copy are given back through Clearance, converted texts
 * through MemFree.
 */
#include "engine/script/types/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/memory.h"
#include "engine/script/types/data_utils.h"
#include "engine/script/types/digits.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/value_records.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

// Members are built in the order they are declared and destroyed in reverse, so the context exists
// before the kernel types and outlives them.
class ValueTest : public ::testing::Test {
 protected:
  ScriptContext context;
  KernelTypes kernel;
  ObjType* Char() { return KernelType(kKernelChar); }
  ObjType* String() { return KernelType(kKernelString); }
};

// One row of the conversion table. The expected bits are compared only when the answer is -1 or
// higher, so the 0 in a -2 row is a mere filler.
struct Conversion {
  const char* what;
  ValueType to, from;
  Value in;
  int answer;
  uint32_t expected;  // the low bits of the target width
};

Value U(uint32_t u) {
  Value v = ZeroValue();
  v.u = u;
  return v;
}
Value F(float f) {
  Value v = ZeroValue();
  v.f = f;
  return v;
}
Value D(double d) {
  Value v = ZeroValue();
  v.d = d;
  return v;
}

TEST(ConvertVal, NumbersAreClippedOrConvertedAsTheTableSays) {
  // Float 200.9 drops its fraction and answers 1 with 200, while 300.7 is clipped to 255 with -1.
  // Float -0.5 also answers -1, although cutting its fraction would give 0 too: the sign counts
  // before the fraction goes. The 1e20 row asks for one fixed bit pattern, because a plain C++
  // cast of a float outside the int range is undefined.
  const Conversion cases[] = {
      {"Word 0xFFFF to Byte", kValueByte, kValueWord, U(0xFFFF), -1, 255},
      {"Int -5 to Byte", kValueByte, kValueInt, U(uint32_t(-5)), -1, 0},
      {"Int -5 to Word", kValueWord, kValueInt, U(uint32_t(-5)), -1, 0},
      {"Float 300.7 to Byte", kValueByte, kValueFloat, F(300.7f), -1, 255},
      {"Float 200.9 to Byte", kValueByte, kValueFloat, F(200.9f), 1, 200},
      {"Float -0.5 to Byte", kValueByte, kValueFloat, F(-0.5f), -1, 0},
      {"Float NaN to Byte", kValueByte, kValueFloat, F(std::nanf("")), -1, 255},
      {"Double 70000 to Word", kValueWord, kValueDouble, D(70000.0), -1, 65535},
      {"KeySym 70000 to Word", kValueWord, kValueKeySym, U(70000), -1, 65535},
      {"Float 3.9 to enum", kValueEnum, kValueFloat, F(3.9f), 0, 3},
      {"Double to enum", kValueEnum, kValueDouble, D(3.0), -2, 0},
      {"$NULL to Byte", kValueByte, kValueNull, U(0), 1, 0},
      {"$NULL to Int", kValueInt, kValueNull, U(0), 0, 0},
      {"Byte to Int", kValueInt, kValueByte, U(200), 1, 200},
      {"enum to Int", kValueInt, kValueEnum, U(7), 0, 7},
      {"Word to Char", kValueChar, kValueWord, U(65), 0, 65},
      {"Byte to Char", kValueChar, kValueByte, U(66), 1, 66},
      {"Int to Char", kValueChar, kValueInt, U(67), -2, 0},
      {"set to Float", kValueFloat, kValueSet, U(1), -2, 0},
      {"Byte to set", kValueSet, kValueByte, U(5), 0, 5},
      {"huge Float to Int", kValueInt, kValueFloat, F(1e20f), 1, 0x80000000u},
      {"Int to a kind without conversions", kValueWord32, kValueInt, U(1), -1, 0},
  };
  for (const Conversion& c : cases) {
    // A fresh zero value for each row keeps bits of an earlier row out of the comparison.
    Value out = ZeroValue();
    EXPECT_EQ(ConvertVal(c.to, c.from, out, c.in), c.answer) << c.what;
    if (c.answer >= -1) {
      // Only the member of the target's width is read. The Float target never gets here, as its
      // one row answers -2.
      const uint32_t got = c.to == kValueByte ? out.b : (c.to == kValueWord || c.to == kValueEnum || c.to == kValueChar) ? out.w : out.u;
      EXPECT_EQ(got, c.expected) << c.what;
    }
  }
  // Checked outside the table, which compares integer bits. The source must be read as signed: the
  // same bits taken as unsigned would give about 4.29 billion instead of -5.
  Value out = ZeroValue();
  EXPECT_EQ(ConvertVal(kValueFloat, kValueInt, out, U(uint32_t(-5))), 1);
  EXPECT_EQ(out.f, -5.0f);
}

TEST(ConvertVal, NarrowTargetsWriteOnlyTheirWidth) {
  Value out = ZeroValue();
  // A pattern in all four bytes shows how far the write reaches: storing 7 as a Byte may change DD
  // to 07 and must leave AABBCC alone.
  out.u = 0xAABBCCDD;
  ConvertVal(kValueByte, kValueInt, out, U(7));
  EXPECT_EQ(out.u, 0xAABBCC07u);
}

TEST_F(ValueTest, SetValueReadsByTheTagsKind) {
  uint16_t word = 0xFFFF;
  TaggedValue v;
  // SetValue gets the address of the data, and the tag decides how much is read there; the local
  // holds just two bytes.
  v.SetValue(KernelTag(kKernelWord), &word);
  EXPECT_EQ(v.value.w, 65535);
  Value out = ZeroValue();
  EXPECT_EQ(ConvertVal(kValueByte, v.Kind(), out, v.value), -1);
  EXPECT_EQ(out.b, 255);

  const char* text = "held";
  // The address of the pointer is passed, not the text. The value then holds the literal's own
  // address, so it must not be released as a heap block.
  v.SetValue(KernelTag(kKernelString), &text);
  EXPECT_EQ(v.value.s, text) << "a text pointer is taken whole";
  v.SetValue(KernelTag(kKernelDouble), nullptr);
  EXPECT_EQ(v.value.d, 0.0);
}

TEST_F(ValueTest, SizesAndNonZeroTests) {
  TaggedValue text = TextVal("abc");
  // Three characters and the closing zero byte make 4; a null text has size 0.
  EXPECT_EQ(text.ValueSize(), 4u);
  EXPECT_EQ(text.GetValueAddress(), text.value.p);
  TaggedValue none = Val(kKernelString, ZeroValue());
  EXPECT_EQ(none.ValueSize(), 0u);
  EXPECT_EQ(ByteVal(1).ValueSize(), 1u);
  EXPECT_EQ(DoubleVal(1).ValueSize(), 8u);

  EXPECT_FALSE(FloatVal(0.0f).HasNonZeroValue());
  // Negative zero has its sign bit set, so a test of the raw bits would wrongly call it non-zero.
  EXPECT_FALSE(FloatVal(-0.0f).HasNonZeroValue());
  EXPECT_TRUE(FloatVal(0.5f).HasNonZeroValue());
  // A pointer whose low half is zero is still a pointer.
  TaggedValue high = Val(kKernelString, ZeroValue());
  high.value.raw = uint64_t(1) << 40;
  EXPECT_TRUE(high.HasNonZeroValue());
  // Only the real text is released; the address in the other value is made up and must never be
  // followed or freed.
  text.Clearance();
  EXPECT_EQ(text.tag, nullptr);
}

TEST_F(ValueTest, DeepCopyOfTextIntoCharArraysKeepsTheArrayLength) {
  ArrayType* two = new ArrayType("Char2", Char(), 2);
  ArrayType* eight = new ArrayType("Char8", Char(), 8);
  TaggedValue text = TextVal("abc");

  TaggedValue shortArray(two, ZeroValue());
  EXPECT_EQ(DeepCopy(shortArray, text), 1);
  ASSERT_NE(shortArray.value.p, nullptr);
  // The array has no room for a closing zero, so its bytes are compared by count and not as a C
  // string.
  EXPECT_EQ(std::memcmp(shortArray.value.p, "ab", 2), 0);

  TaggedValue longArray(eight, ZeroValue());
  EXPECT_EQ(DeepCopy(longArray, text), 1);
  EXPECT_EQ(std::memcmp(longArray.value.p, "abc\0\0\0\0\0", 8), 0);

  // The way back has to add the zero byte itself, since the two-byte source holds none.
  TaggedValue back(String(), ZeroValue());
  EXPECT_EQ(DeepCopy(back, shortArray), 1);
  EXPECT_STREQ(back.value.s, "ab");

  ArrayType* ints = new ArrayType("Int2", KernelType(kKernelInt), 2);
  TaggedValue wrong(ints, ZeroValue());
  EXPECT_EQ(DeepCopy(wrong, text), -2);
  // A refused copy leaves no block behind, which is why this value is absent from the release loop
  // below.
  EXPECT_EQ(wrong.value.p, nullptr);
  for (TaggedValue* v : {&text, &shortArray, &longArray, &back}) v->Clearance();
}

TEST_F(ValueTest, DeepCopyIntoTextsAndObjects) {
  TaggedValue zero = IntVal(0);
  TaggedValue five = IntVal(5);
  TaggedValue text(String(), ZeroValue());
  // Integer 0 is accepted as the null text, while any other integer, such as 5, is refused.
  EXPECT_EQ(DeepCopy(text, zero), 1);
  EXPECT_EQ(text.value.p, nullptr);
  text.value.s = nullptr;
  EXPECT_EQ(DeepCopy(text, five), -2);

  TaggedValue object(KernelType(kKernelObject), ZeroValue());
  // A made-up old pointer proves that the copy overwrites the field with null instead of leaving
  // it, while the object tag stays.
  object.value.raw = 0x1234;
  EXPECT_EQ(DeepCopy(object, five), 1);
  EXPECT_EQ(object.value.p, nullptr);
  EXPECT_EQ(object.tag, KernelTag(kKernelObject));

  TaggedValue any(KernelType(kKernelAny), ZeroValue());
  TaggedValue source = TextVal("copied");
  EXPECT_EQ(DeepCopy(any, source), 1);
  // A target of the any type takes over the source's tag but gets a text block of its own, so both
  // values are released.
  EXPECT_EQ(any.tag, source.tag);
  EXPECT_STREQ(any.value.s, "copied");
  EXPECT_NE(any.value.s, source.value.s);
  any.Clearance();
  source.Clearance();
}

TEST_F(ValueTest, StreamsOfTextsAreCopiedDeeplyAndFreedOnce) {
  StreamType* strings = new StreamType("Strings", String());
  void* block = NewStreamBlock(String(), false, 2);
  StreamView view = ViewStream(strings, block);
  StorePointer(view.data, NewString("one"));
  StorePointer(view.data + sizeof(void*), NewString("two"));
  TaggedValue source(strings, ZeroValue());
  // From here the source value owns the block and both texts in it; they are released through its
  // Clearance alone.
  source.value.p = block;

  TaggedValue copy(strings, ZeroValue());
  EXPECT_EQ(DeepCopy(copy, source), 1);
  StreamView copied = ViewStream(strings, copy.value.p);
  ASSERT_EQ(copied.count, 2u);
  EXPECT_STREQ(static_cast<char*>(LoadPointer(copied.data)), "one");
  EXPECT_NE(LoadPointer(copied.data), LoadPointer(view.data));
  EXPECT_TRUE(DeepSameValue(strings, source.value, strings, copy.value));
  // The old text is freed before its slot is overwritten, as the slot holds the only pointer to
  // it. The new text differs in case alone, so the comparison must be case-sensitive.
  MemFree(LoadPointer(copied.data + sizeof(void*)));
  StorePointer(copied.data + sizeof(void*), NewString("TWO"));
  EXPECT_FALSE(DeepSameValue(strings, source.value, strings, copy.value));

  source.Clearance();
  copy.Clearance();
}

TEST_F(ValueTest, TextsStreamsAndCharArraysConvertIntoEachOther) {
  StreamType* chars = new StreamType("Chars", Char());
  ArrayType* four = new ArrayType("Char4", Char(), 4);
  TaggedValue text = TextVal("hello");

  TaggedValue stream(chars, ZeroValue());
  EXPECT_EQ(DeepCopy(stream, text), 1);
  StreamView view = ViewStream(chars, stream.value.p);
  EXPECT_EQ(view.count, 5u);
  EXPECT_STREQ(view.data, "hello") << "a Char stream ends with a zero byte";

  TaggedValue array(four, ZeroValue());
  EXPECT_EQ(DeepCopy(array, stream), 1);
  // Five characters go into four places: the last one is dropped and no zero byte is added.
  EXPECT_EQ(std::memcmp(array.value.p, "hell", 4), 0);

  TaggedValue again(String(), ZeroValue());
  EXPECT_EQ(DeepCopy(again, stream), 1);
  EXPECT_STREQ(again.value.s, "hello");
  for (TaggedValue* v : {&text, &stream, &array, &again}) v->Clearance();
}

TEST_F(ValueTest, TuplesOwnTheirNestedTexts) {
  TupleType* pair = new TupleType("Pair");
  pair->AddElement("count", KernelType(kKernelInt));
  pair->AddElement("label", String());
  auto* block = static_cast<char*>(MemAlloc(pair->StaticSize()));
  std::memset(block, 0, pair->StaticSize());
  StoreU32(block, 3);
  // The label follows the four-byte count directly, at offset 4. A pointer there can be unaligned,
  // hence the load and store helpers instead of a plain cast.
  StorePointer(block + 4, NewString("three"));
  TaggedValue source(pair, ZeroValue());
  source.value.p = block;

  TaggedValue copy(pair, ZeroValue());
  EXPECT_EQ(DeepCopy(copy, source), 1);
  auto* copied = static_cast<char*>(copy.value.p);
  EXPECT_EQ(LoadU32(copied), 3u);
  EXPECT_STREQ(static_cast<char*>(LoadPointer(copied + 4)), "three");
  EXPECT_NE(LoadPointer(copied + 4), LoadPointer(block + 4));
  EXPECT_TRUE(DeepSameValue(pair, source.value, pair, copy.value));

  TaggedValue shared(KernelType(kKernelTuple), ZeroValue());
  EXPECT_EQ(DeepCopy(shared, source), 0) << "the generic tuple shares the block";
  EXPECT_EQ(shared.value.p, block);
  // The source and its deep copy are released, but not the generic tuple: it points to the
  // source's block, which would then be freed twice.
  source.Clearance();
  copy.Clearance();
}

TEST_F(ValueTest, StructuralEquality) {
  TaggedValue a = TextVal("x");
  TaggedValue b = TextVal("x");
  EXPECT_TRUE(DeepSameValue(String(), a.value, String(), b.value));
  EXPECT_FALSE(DeepSameValue(String(), a.value, KernelType(kKernelInt), b.value));

  ObjType* wide = new ObjType(kValueWideString, "WString");
  const uint16_t units[] = {'x'};
  Bit16ArrayVal* w1 = NewWBytes(1, units);
  Bit16ArrayVal* w2 = NewWBytes(1, units);
  EXPECT_TRUE(*w1 == *w2);
  Value v1 = ZeroValue(), v2 = ZeroValue();
  v1.p = w1;
  v2.p = w2;
  // The two records are equal by their own operator, yet DeepSameValue tells them apart because
  // they are separate blocks.
  EXPECT_FALSE(DeepSameValue(wide, v1, wide, v2)) << "wide texts compare by identity";
  MemFree(w1);
  MemFree(w2);

  // Objects compare whole pointers: equal low halves are not enough.
  Value p = ZeroValue(), q = ZeroValue();
  p.raw = 0x0000000100001000;
  q.raw = 0x0000000200001000;
  EXPECT_FALSE(DeepSameValue(KernelType(kKernelObject), p, KernelType(kKernelObject), q));
  a.Clearance();
  b.Clearance();
}

TEST_F(ValueTest, RecordsConvertToTexts) {
  EXPECT_EQ(NewTupleVal(0), nullptr);
  TaggedValue chars[2] = {Val(kKernelChar, U('h')), Val(kKernelChar, U('i'))};
  TupleVal* tuple = NewTupleVal(2, chars);
  Value in = ZeroValue(), out = ZeroValue();
  in.p = tuple;
  EXPECT_EQ(ConvertVal(kValueString, kValueTuple, out, in), 1);
  EXPECT_STREQ(out.s, "hi");
  // The converted text belongs to the caller and must be freed before the next conversion reuses
  // the output value.
  MemFree(out.p);
  tuple->Values()[1] = IntVal(1);
  // One item that is not a Char makes the whole tuple unfit for a text. The output still holds the
  // freed pointer here, so it is neither read nor freed again.
  EXPECT_EQ(ConvertVal(kValueString, kValueTuple, out, in), -2);
  // Clearance comes first because it works on the items inside the block that MemFree then gives
  // back.
  tuple->Clearance();
  MemFree(tuple);

  const Value values[] = {U('o'), U('k')};
  ArrayVal* array = NewArrayVal(2, Char(), values);
  in.p = array;
  EXPECT_EQ(ConvertVal(kValueString, kValueArray, out, in), 1);
  EXPECT_STREQ(out.s, "ok");
  MemFree(out.p);
  MemFree(array);

  char* text = NewString(2, values);
  EXPECT_STREQ(text, "ok");
  MemFree(text);
  Bit8ArrayVal* bytes = NewBytes(2, values);
  EXPECT_EQ(bytes->Size(), 2u);
  EXPECT_EQ(bytes->Bytes()[1], 'k');
  MemFree(bytes);
  EXPECT_EQ(NewStreamVal(nullptr), nullptr);
}

TEST(DynamicString, GrowsInStepsAndHandsOverItsText) {
  DynamicString s;
  EXPECT_EQ(s.GetString(), nullptr);
  for (int i = 0; i < 255; ++i) s.PutChar('x');
  // One byte stays reserved behind the characters: 255 still fit into 256, and the next one forces
  // the step to 512.
  EXPECT_EQ(s.capacity, 256);
  s.PutChar('x');
  EXPECT_EQ(s.capacity, 512) << "256 characters grow the buffer once";
  EXPECT_EQ(s.length, 256);
  char* text = s.GetString();
  EXPECT_EQ(std::strlen(text), 256u);
  // GetString hands the buffer to the caller, who frees it; the string itself is left empty and
  // can be filled again.
  MemFree(text);
  EXPECT_EQ(s.data, nullptr);
  EXPECT_EQ(s.length, 0);

  s.PutString("ab");
  s.PutString("cdef", 2);
  // The count exceeds the one-letter text, so the rest is padded with zero bytes that count
  // towards the length: 2 + 2 + 3 = 7.
  s.PutString("g", 3);
  EXPECT_EQ(s.length, 7);
  EXPECT_EQ(std::memcmp(s.data, "abcdg\0\0", 8), 0);
  const std::string longer(600, 'y');
  // One step from 256 to 512 would not hold 607 characters, so a single call must be able to grow
  // the buffer further.
  s.PutString(longer.c_str());
  EXPECT_EQ(s.length, 607);
  EXPECT_GT(s.capacity, 607);
}

TEST(DataUtils, CopiesAndDigits) {
  char from[16] = "0123456789abcde";
  char to[16] = {};
  EXPECT_EQ(DataCopy(to, from, 10), from + 10);
  EXPECT_EQ(std::memcmp(to, from, 10), 0);
  // Source and target overlap by three bytes. A simple forward copy would smear the first
  // character into "00000"; the right result is "00123".
  EXPECT_EQ(DataMove(from + 1, from, 4), from + 1);
  EXPECT_EQ(std::memcmp(from, "00123", 5), 0);
  DataSet(to, 'z', 3);
  // The fourth byte is still the 3 from the earlier copy, which shows that exactly three bytes
  // were set.
  EXPECT_EQ(std::memcmp(to, "zzz3", 4), 0);

  // A character that is no digit still takes up a place but adds nothing: 1 * 16 + 0 = 16.
  EXPECT_EQ(GetHexNumber("1g"), 16u);
  EXPECT_EQ(GetHexNumber("FF"), 255u);
  EXPECT_EQ(GetDecimal("123"), 123u);
  EXPECT_EQ(GetBinary("101"), 5u);
  EXPECT_EQ(GetHexNumber("100000000"), 0u) << "wraps at 32 bits";
  EXPECT_TRUE(VerifyHexDigit('b'));
  EXPECT_FALSE(VerifyHexDigit('g'));
  // The checks let more than digits through: backspace passes, and so does a character code above
  // 127, which is negative where char is signed.
  EXPECT_TRUE(VerifyDecimal('\b'));
  EXPECT_TRUE(VerifyBinary(char(200)));
  EXPECT_FALSE(VerifyBinary('2'));
}

}  // namespace
