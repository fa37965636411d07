/*
 * Checks the operators of tagged values. BinaryEvaluate and PrefixEvaluate choose an operation by
 * its text, work on the left operand in place and answer 0 when done or 1 when refused. The result
 * replaces the left value and, for comparisons and mixed kinds, often its type; the right operand
 * stays with the caller. A refusal has to leave the left operand as it was, so many checks look at
 * the value after a failed call. Since a success overwrites the left operand, later checks start
 * from a fresh value or a copy.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

class OperatorTest : public ::testing::Test {
 protected:
  // A truth value is kept in the 16-bit member w and must carry the kernel Bool tag, so an Int 1
  // does not pass.
  bool IsBool(const TaggedValue& v, bool truth) { return v.tag == KernelTag(kKernelBool) && v.value.w == (truth ? 1 : 0); }
  // Relative and coded sizes are plain floats whose range carries the meaning: 50% is 600000 + 50
  // * 100 = 605000.
  TaggedValue Geo(float f) {
    Value v = ZeroValue();
    v.f = f;
    return Val(kKernelGeoScalar, v);
  }
  ScriptContext context;
  KernelTypes kernel;
};

TEST_F(OperatorTest, DivisionByZeroIsRefusedAndLeavesTheLeftOperand) {
  TaggedValue seven = IntVal(7);
  TaggedValue zero = IntVal(0);
  // The answer 1 reports the refusal, and the operand keeps its 7 so that a caller can go on with
  // it.
  EXPECT_EQ(seven.BinaryEvaluate("/", zero), 1u);
  EXPECT_EQ(seven.value.i, 7);
  EXPECT_EQ(seven.BinaryEvaluate("%", zero), 1u);
  TaggedValue f = FloatVal(7.0f);
  TaggedValue fz = FloatVal(0.0f);
  EXPECT_EQ(f.BinaryEvaluate("/", fz), 1u);
  EXPECT_EQ(f.value.f, 7.0f);

  // The one quotient that does not fit wraps instead of trapping.
  TaggedValue lowest = IntVal(INT_MIN);
  TaggedValue minusOne = IntVal(-1);
  EXPECT_EQ(lowest.BinaryEvaluate("/", minusOne), 0u);
  EXPECT_EQ(lowest.value.i, INT_MIN);
  // The remainder needs the same care as the quotient. Its result 0 would fit, but in C++ INT_MIN
  // % -1 is undefined because the quotient 2147483648 does not fit in an int.
  TaggedValue lowest2 = IntVal(INT_MIN);
  EXPECT_EQ(lowest2.BinaryEvaluate("%", minusOne), 0u);
  EXPECT_EQ(lowest2.value.i, 0);
}

TEST_F(OperatorTest, RemaindersAreSignedForIntsAndUnsignedForKeySyms) {
  TaggedValue a = IntVal(-7);
  TaggedValue three = IntVal(3);
  EXPECT_EQ(a.BinaryEvaluate("%", three), 0u);
  // The quotient is cut towards zero: -7 / 3 gives -2, and -7 - (-6) leaves -1.
  EXPECT_EQ(a.value.i, -1);
  Value big = ZeroValue();
  // These are the bits of the Int -7. Read unsigned they are 4294967289, which 3 divides evenly,
  // so the expected remainder is 0 and a signed one would give -1.
  big.u = 0xFFFFFFF9u;
  TaggedValue key(kernel.keySym, big);
  Value k3 = ZeroValue();
  k3.u = 3;
  TaggedValue keyThree(kernel.keySym, k3);
  EXPECT_EQ(key.Mod(keyThree), 0u);
  EXPECT_EQ(key.value.u, 0xFFFFFFF9u % 3);
  TaggedValue f = FloatVal(5.0f);
  EXPECT_EQ(f.BinaryEvaluate("%", three), 1u) << "floats have no remainder";
}

TEST_F(OperatorTest, TheLeftOperandTakesTheResultKindOfTheRightOne) {
  // A left value too large for the new kind is held at its maximum, while the sum itself wraps.
  // Int 300 becomes Byte 255 and 255 + 1 gives 0; Int 70000 becomes Word 65535 and wraps to 0 in
  // the same way. A Byte stays a Byte beside an Int, so 200 + 100 = 300 leaves 300 - 256 = 44.
  struct Case {
    const char* what;
    const char* op;
    TaggedValue left, right;
    int slot;
    uint32_t expected;
  } cases[] = {
      {"Int 300 + Byte 1 is the Byte 0", "+", IntVal(300), ByteVal(1), kKernelByte, 0},
      {"Byte 200 + Int 100 is the Byte 44", "+", ByteVal(200), IntVal(100), kKernelByte, 44},
      {"Int 70000 + Word 1 is the Word 65535 + 1", "+", IntVal(70000), WordVal(1), kKernelWord, 0},
      {"Word 5 * Byte 3 is the Byte 15", "*", WordVal(5), ByteVal(3), kKernelByte, 15},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.left.BinaryEvaluate(c.op, c.right), 0u) << c.what;
    EXPECT_EQ(c.left.tag, KernelTag(c.slot)) << c.what;
    // Reads the union member that fits the expected kind, so leftover upper bytes do not enter the
    // comparison.
    const uint32_t got = c.slot == kKernelByte ? c.left.value.b : c.left.value.w;
    EXPECT_EQ(got, c.expected) << c.what;
  }
  TaggedValue i = IntVal(1);
  TaggedValue f = FloatVal(0.5f);
  EXPECT_EQ(i.BinaryEvaluate("+", f), 0u);
  EXPECT_EQ(i.tag, KernelTag(kKernelFloat));
  EXPECT_EQ(i.value.f, 1.5f);
}

TEST_F(OperatorTest, TextsConcatenateAndCompareCaseSensitively) {
  TaggedValue abc = TextVal("abc");
  TaggedValue def = TextVal("def");
  EXPECT_EQ(abc.BinaryEvaluate("+", def), 0u);
  EXPECT_STREQ(abc.value.s, "abcdef");
  TaggedValue five = IntVal(5);
  // An Int is not turned into digits when added to a text.
  EXPECT_EQ(abc.BinaryEvaluate("+", five), 1u);
  EXPECT_STREQ(abc.value.s, "abcdef");
  TaggedValue zero = IntVal(0);
  // Int 0 is the exception: it passes as an empty text, so the call succeeds and nothing is
  // appended.
  EXPECT_EQ(abc.BinaryEvaluate("+", zero), 0u);
  EXPECT_STREQ(abc.value.s, "abcdef");
  TaggedValue none = Val(kKernelString, ZeroValue());
  EXPECT_EQ(none.BinaryEvaluate("+", def), 0u);
  EXPECT_STREQ(none.value.s, "def");
  // Adding to a null text must copy the right one. Sharing the pointer would have both values free
  // the same text in the loop at the end.
  EXPECT_NE(none.value.s, def.value.s);

  TaggedValue lower = TextVal("abc");
  TaggedValue upper = TextVal("ABC");
  EXPECT_EQ(lower.BinaryEvaluate("==", upper), 0u);
  EXPECT_TRUE(IsBool(lower, false));
  TaggedValue null = Val(kKernelString, ZeroValue());
  TaggedValue empty = TextVal("");
  // A null text and an empty one count as equal.
  EXPECT_EQ(null.BinaryEvaluate("==", empty), 0u);
  EXPECT_TRUE(IsBool(null, true));
  TaggedValue same = TextVal("x");
  TaggedValue x = TextVal("x");
  EXPECT_EQ(same.BinaryEvaluate("!=", x), 0u);
  EXPECT_TRUE(IsBool(same, false));
  // lower, null and same are left out because their comparisons turned them into Bools. none is in
  // the list because it now holds the copy of "def".
  for (TaggedValue* v : {&abc, &def, &upper, &empty, &x, &none}) v->Clearance();
}

TEST_F(OperatorTest, CharArrayPlusTextBecomesAString) {
  ArrayType* three = new ArrayType("Char3", KernelType(kKernelChar), 3);
  TaggedValue array(three, ZeroValue());
  // The block is three characters without a terminator, so the length has to come from the array
  // type.
  array.value.p = MemAlloc(3);
  std::memcpy(array.value.p, "abc", 3);
  TaggedValue tail = TextVal("de");
  EXPECT_EQ(array.BinaryEvaluate("+", tail), 0u);
  // The type changes with the value: the joined text no longer fits the three-character array, and
  // Clearance must now free it as a string.
  EXPECT_EQ(array.tag, KernelTag(kKernelString));
  EXPECT_STREQ(array.value.s, "abcde");
  array.Clearance();
  tail.Clearance();
}

TEST_F(OperatorTest, OperatorsACharArrayLacksLeaveNoCopyOfTheRightText) {
  ArrayType* three = new ArrayType("Char3", KernelType(kKernelChar), 3);
  TaggedValue array(three, ZeroValue());
  array.value.p = MemAlloc(3);
  std::memcpy(array.value.p, "abc", 3);
  TaggedValue text = TextVal("de");
  // Taking the text in the array's kind would copy it; no copy may be made
  // and dropped.
  const long blocks = MemBlocksInUse();
  // One array and one text serve the whole loop, which works because a refusal changes neither.
  for (const char* op : {"-", "*", "/", "%", "<", ">=", "&", "|", "^"}) {
    EXPECT_EQ(array.BinaryEvaluate(op, text), 1u) << op;
    EXPECT_EQ(MemBlocksInUse(), blocks) << op;
    EXPECT_EQ(array.tag, three) << op;
    EXPECT_EQ(std::memcmp(array.value.p, "abc", 3), 0) << op;
  }
  array.Clearance();
  text.Clearance();
}

TEST_F(OperatorTest, StreamsConcatenate) {
  StreamType* ints = new StreamType("Integers", KernelType(kKernelInt));
  // Writes the items straight into the block at 4 bytes an Int, so the count given to
  // NewStreamBlock has to match the items written.
  auto make = [&](std::initializer_list<int32_t> items) {
    void* block = NewStreamBlock(KernelType(kKernelInt), false, uint32_t(items.size()));
    char* data = ViewStream(ints, block).data;
    for (int32_t i : items) {
      StoreU32(data, uint32_t(i));
      data += 4;
    }
    Value v = ZeroValue();
    v.p = block;
    return TaggedValue(ints, v);
  };
  TaggedValue left = make({1, 2});
  TaggedValue right = make({3});
  EXPECT_EQ(left.BinaryEvaluate("+", right), 0u);
  StreamView view = ViewStream(ints, left.value.p);
  ASSERT_EQ(view.count, 3u);
  // The appended item is the third one, at byte 2 * 4 = 8 of the data.
  EXPECT_EQ(LoadU32(view.data + 8), 3u);
  TaggedValue empty(ints, ZeroValue());
  // An empty stream is a null pointer, so appending it must not read a block; the count stays 3.
  EXPECT_EQ(left.BinaryEvaluate("+", empty), 0u);
  EXPECT_EQ(ViewStream(ints, left.value.p).count, 3u);
  TaggedValue nothing(ints, ZeroValue());
  EXPECT_EQ(nothing.BinaryEvaluate("==", empty), 0u);
  EXPECT_TRUE(IsBool(nothing, true)) << "two empty streams are equal";
  left.Clearance();
  right.Clearance();
}

TEST_F(OperatorTest, ShiftTextsAreCrossed) {
  TaggedValue one = IntVal(1);
  TaggedValue three = IntVal(3);
  // The operator text runs against the C++ meaning: << computes 1 >> 3 = 0 and >> computes 1 << 3
  // = 8. The methods RShift and LShift below do go by their names.
  EXPECT_EQ(one.BinaryEvaluate("<<", three), 0u);
  EXPECT_EQ(one.value.i, 0) << "<< shifts right";
  TaggedValue again = IntVal(1);
  EXPECT_EQ(again.BinaryEvaluate(">>", three), 0u);
  EXPECT_EQ(again.value.i, 8) << ">> shifts left";
  TaggedValue negative = IntVal(-16);
  TaggedValue two = IntVal(2);
  EXPECT_EQ(negative.RShift(two), 0u);
  EXPECT_EQ(negative.value.i, -4) << "Ints shift arithmetically";
  TaggedValue byte = ByteVal(0x81);
  TaggedValue big = IntVal(33);
  // 33 keeps its low five bits, 33 & 31 = 1, and 0x81 << 1 = 0x102 is cut to the Byte 0x02.
  EXPECT_EQ(byte.LShift(big), 0u);
  EXPECT_EQ(byte.value.b, 0x02) << "the count is its low five bits";
}

TEST_F(OperatorTest, SetsTestMembershipAndComplementWithinTheirMask) {
  SetType* flags = new SetType("Flags", 3);
  Value mask = ZeroValue();
  mask.u = 0b101;
  TaggedValue set(flags, mask);
  TaggedValue four = IntVal(4);
  TaggedValue copy = set;
  // The Int is a mask, not the number of a member: 0b101 contains 0b100.
  EXPECT_EQ(copy.BinaryEvaluate("has", four), 0u);
  EXPECT_TRUE(IsBool(copy, true));
  TaggedValue six = IntVal(6);
  copy = set;
  // Every bit asked for must be present: 6 is 0b110, and bit 1 is missing from 0b101 although bit
  // 2 is there.
  EXPECT_EQ(copy.BinaryEvaluate("?", six), 0u);
  EXPECT_TRUE(IsBool(copy, false));
  TaggedValue word = WordVal(4);
  copy = set;
  EXPECT_EQ(copy.InSet(word), 1u) << "only sets and the kernel Int name members";

  copy = set;
  EXPECT_EQ(copy.PrefixEvaluate("~"), 0u);
  // The complement stays within the three bits of the type: ~0b101 & 0b111 = 0b010. Without the
  // mask all higher bits would be set too.
  EXPECT_EQ(copy.value.u, 0b010u);
  copy = set;
  TaggedValue other(flags, mask);
  other.value.u = 0b001;
  EXPECT_EQ(copy.BinaryEvaluate(">", other), 0u);
  // The answer 1 comes back under the kernel Set type, neither Flags nor Bool, so IsBool would
  // fail on it.
  EXPECT_EQ(copy.tag, KernelTag(kKernelSet)) << "set orderings keep the set type";
  EXPECT_EQ(copy.value.u, 1u);
  copy = set;
  EXPECT_EQ(copy.BinaryEvaluate("-", other), 0u);
  EXPECT_EQ(copy.value.u, 0b100u);
}

TEST_F(OperatorTest, OneOperandOperations) {
  EnumType* levels = new EnumType("Levels", 2);
  Value top = ZeroValue();
  top.w = 2;
  TaggedValue level(levels, top);
  // Stepping past the last enumerator is not a refusal: the call answers 0 and the value stays at
  // 2.
  EXPECT_EQ(level.Inc(), 0u);
  EXPECT_EQ(level.value.w, 2) << "no greater enumerator";
  EXPECT_EQ(level.Dec(), 0u);
  EXPECT_EQ(level.value.w, 1);

  TaggedValue byte = ByteVal(3);
  // A Byte has no negation, so the call is refused and the 3 is still there for the increment.
  EXPECT_EQ(byte.PrefixEvaluate("-"), 1u);
  EXPECT_EQ(byte.PrefixEvaluate("++"), 0u);
  EXPECT_EQ(byte.value.b, 4) << "a Byte steps as its += 1 does";
  TaggedValue top8 = ByteVal(255);
  EXPECT_EQ(top8.PrefixEvaluate("++"), 0u);
  EXPECT_EQ(top8.value.b, 0) << "and wraps at 8 bits";
  TaggedValue i = IntVal(5);
  EXPECT_EQ(i.PrefixEvaluate("-"), 0u);
  EXPECT_EQ(i.value.i, -5);
  EXPECT_EQ(i.PrefixEvaluate("+"), 0u);
  TaggedValue zero = IntVal(0);
  EXPECT_EQ(zero.PrefixEvaluate("not"), 0u);
  EXPECT_TRUE(IsBool(zero, true));
  TaggedValue nan = FloatVal(std::nanf(""));
  EXPECT_EQ(nan.PrefixEvaluate("!"), 0u);
  // NaN is not equal to zero, so it counts as true and its negation is false.
  EXPECT_TRUE(IsBool(nan, false));
  TaggedValue text = TextVal("t");
  EXPECT_EQ(text.PrefixEvaluate("?"), 1u);
  text.Clearance();
}

TEST_F(OperatorTest, LogicOperatorsReadTheRightOperandAsAnEnumerationCode) {
  TaggedValue one = IntVal(1);
  TaggedValue half = FloatVal(0.5f);
  EXPECT_EQ(one.BinaryEvaluate("&&", half), 0u);
  EXPECT_TRUE(IsBool(one, false)) << "0.5 truncates to the code 0";
  TaggedValue zero = IntVal(0);
  TaggedValue two = IntVal(2);
  // A code other than 0 counts as true, so 0 or 2 gives the Bool 1, not the value 2.
  EXPECT_EQ(zero.BinaryEvaluate("or", two), 0u);
  EXPECT_TRUE(IsBool(zero, true));
  TaggedValue text = TextVal("a");
  EXPECT_EQ(text.BinaryEvaluate("||", two), 1u);
  EXPECT_EQ(text.BinaryEvaluate("**", two), 1u) << "unknown operator";
  text.Clearance();
}

TEST_F(OperatorTest, OrderingsAndIdentity) {
  TaggedValue a = IntVal(-1);
  TaggedValue b = IntVal(1);
  EXPECT_EQ(a.BinaryEvaluate("<", b), 0u);
  EXPECT_TRUE(IsBool(a, true));
  TaggedValue w = WordVal(65535);
  TaggedValue one = WordVal(1);
  EXPECT_EQ(w.BinaryEvaluate(">=", one), 0u);
  // Taken as a signed 16-bit number, 65535 would be -1 and the answer would turn false.
  EXPECT_TRUE(IsBool(w, true)) << "Words compare unsigned";
  TaggedValue nan = DoubleVal(std::nan(""));
  TaggedValue d = DoubleVal(1.0);
  EXPECT_EQ(nan.BinaryEvaluate("<=", d), 0u);
  // An ordering with NaN is false. Writing <= as the negation of > would wrongly give true here.
  EXPECT_TRUE(IsBool(nan, false));

  // Object references are equal only when the whole pointers are.
  Value p = ZeroValue(), q = ZeroValue();
  // The two values share their low 32 bits, 0x00001000, and differ above them, so comparing half
  // the pointer would find them equal. They are made-up addresses that must not be followed.
  p.raw = 0x0000000100001000;
  q.raw = 0x0000000200001000;
  TaggedValue left(KernelType(kKernelObject), p);
  TaggedValue right(KernelType(kKernelObject), q);
  EXPECT_EQ(left.BinaryEvaluate("==", right), 0u);
  EXPECT_TRUE(IsBool(left, false));
  TaggedValue null = Val(kKernelObject, ZeroValue());
  TaggedValue nullRight(KernelType(kKernelObject), ZeroValue());
  EXPECT_EQ(null.BinaryEvaluate("==", nullRight), 0u);
  EXPECT_TRUE(IsBool(null, true));
}

// The result is the kind the left operand has to be converted to, or 0 when it keeps its own. Int
// gives way to Word, but Byte stays beside Int and Float beside Word, so the narrower integer wins
// and a floating kind is not given up for an integer.
TEST_F(OperatorTest, ResultKindRule) {
  EXPECT_EQ(GetValueTypeResultKind(kValueInt, kValueInt), 0u);
  EXPECT_EQ(GetValueTypeResultKind(kValueAny, kValueString), ValueType(kValueString));
  EXPECT_EQ(GetValueTypeResultKind(kValueByte, kValueInt), 0u);
  EXPECT_EQ(GetValueTypeResultKind(kValueInt, kValueWord), ValueType(kValueWord));
  EXPECT_EQ(GetValueTypeResultKind(kValueFloat, kValueWord), 0u);
  EXPECT_EQ(GetValueTypeResultKind(kValueDouble, kValueFloat), 0u);
  EXPECT_EQ(GetValueTypeResultKind(kValueInt, kValueDouble), ValueType(kValueDouble));
}

TEST_F(OperatorTest, RelativeScalarsCombineAndCompare) {
  TaggedValue half = Geo(605000.0f);  // 50%
  TaggedValue whole = Geo(610000.0f);  // 100%
  EXPECT_EQ(half.BinaryEvaluate("+", whole), 0u);
  // The percentages are added, not the codes: 50 + 100 = 150 gives 600000 + 15000 = 615000, where
  // a plain sum would be 1215000.
  EXPECT_FLOAT_EQ(half.value.f, 615000.0f);

  TaggedValue a = Geo(610000.0f);
  TaggedValue b = Geo(605000.0f);
  EXPECT_EQ(a.BinaryEvaluate("-", b), 0u);
  EXPECT_FLOAT_EQ(a.value.f, 605000.0f);

  struct Comparison {
    const char* op;
    bool truth;
  } comparisons[] = {{"==", false}, {"!=", true}, {"<", true}, {"<=", true}, {">", false}, {">=", false}};
  for (const Comparison& c : comparisons) {
    TaggedValue left = Geo(605000.0f);
    TaggedValue right = Geo(610000.0f);
    EXPECT_EQ(left.BinaryEvaluate(c.op, right), 0u) << c.op;
    EXPECT_TRUE(IsBool(left, c.truth)) << c.op;
  }
  TaggedValue times = Geo(605000.0f);
  TaggedValue other = Geo(610000.0f);
  // Two relative sizes have no product; the refusal leaves the 50% as it was.
  EXPECT_EQ(times.BinaryEvaluate("*", other), 1u);
  EXPECT_FLOAT_EQ(times.value.f, 605000.0f);
}

TEST_F(OperatorTest, CodedScalarsStaySymbolicAndPixelsBecomeInches) {
  TaggedValue top = Geo(100001.0f);
  TaggedValue inch = FloatVal(1.0f);
  // Answers 0 although nothing changes: the code stands for a position without a number to add to,
  // so both the sum and the negation below keep it.
  EXPECT_EQ(top.BinaryEvaluate("+", inch), 0u);
  EXPECT_EQ(top.value.f, 100001.0f);
  EXPECT_EQ(top.PrefixEvaluate("-"), 0u);
  EXPECT_EQ(top.value.f, 100001.0f);

  // The metrics are shared beyond this fixture, so they are saved and put back. The check in
  // between is an EXPECT, which lets the restoring line run even when it fails; an ASSERT would
  // return before it.
  const ScreenMetrics saved = GetScreenMetrics();
  SetScreenMetrics(ScreenMetrics::FromDisplay(1024, 768, 100.0f, 100.0f));  // 0.01 inch a pixel
  TaggedValue pixels = Geo(120010.0f);
  TaggedValue one = FloatVal(1.0f);
  EXPECT_EQ(pixels.BinaryEvaluate("+", one), 0u);
  // 120010 stands for 10 pixels: 10 * 0.01 = 0.1 inch, plus 1 gives 1.1. The result is plain
  // inches and no longer a pixel code.
  EXPECT_FLOAT_EQ(pixels.value.f, 1.1f);
  SetScreenMetrics(saved);
  TaggedValue plain = Geo(2.0f);
  TaggedValue three = Geo(3.0f);
  // Small values are ordinary numbers, so the product refused for relative sizes is allowed here.
  EXPECT_EQ(plain.BinaryEvaluate("*", three), 0u);
  EXPECT_FLOAT_EQ(plain.value.f, 6.0f);
}

}  // namespace
