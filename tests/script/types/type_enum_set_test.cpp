/*
 * Checks enumeration and set types: their named members, the operators they perform, the types
 * they accept and the literals they create. Both give each member a number but use it differently:
 * an enumeration value is the code itself, 16 bits wide, while a set value is a 32-bit mask in
 * which the number picks a bit. A test builds a type, adds members with AddName and then hands it
 * raw values through TextOf, tagged values or literals.
 */
#include <gtest/gtest.h>

#include "engine/script/types/object_literal.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "tests/support/kernel_types.h"
#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

class EnumSetTest : public ::testing::Test {
 protected:
  // Fills the value through its 32-bit member. Enumeration tests read it back through the 16-bit
  // `w`, which sees the low half on a little-endian machine.
  TaggedValue Of(ObjType* type, uint32_t bits) {
    Value v = ZeroValue();
    v.u = bits;
    return TaggedValue(type, v);
  }
  ScriptContext context;
  TypeClassKernel kernel;
};

TEST_F(EnumSetTest, EnumeratorsNameTheirCodes) {
  auto* quality = new TypeEnum("Quality");
  EXPECT_EQ(quality->SuperClass(), KernelType(kKernelEnum));
  EXPECT_EQ(KernelType(kKernelEnum)->SuperClass(), nullptr) << "the generic type has no super type";
  NameEnumValue* low = quality->AddName("Low", 0);
  quality->AddName("High", 4);
  quality->AddName("Top", 4);
  EXPECT_EQ(low->ClassID(), ValueType(kValueEnum));
  EXPECT_EQ(low->ExprCategory(), kCategoryNameEnumValue);
  EXPECT_EQ(low->ObjTag(), 3ul);

  // The text is looked up from the value's address, so the variable has to be as wide as a stored
  // code, two bytes.
  uint16_t code = 4;
  EXPECT_EQ(TextOf(quality, &code), "High") << "the first enumerator of a code";
  code = 2;
  EXPECT_EQ(TextOf(quality, &code), "") << "a code without an enumerator writes nothing";
  EXPECT_EQ(TextOf(KernelType(kKernelEnum), &code), "");
  EXPECT_EQ(TextOf(quality, nullptr), "");

  TaggedValue value;
  EXPECT_TRUE(low->ToValue(value));
  // An enumerator's value carries the generic enumeration type, not `quality`; a literal of the
  // type keeps its own.
  EXPECT_EQ(value.Type(), KernelType(kKernelEnum));
  EXPECT_EQ(value.value.w, 0);
  EXPECT_EQ(value.ValueSize(), 2u);
}

TEST_F(EnumSetTest, IncrementAndDecrementStayWithinTheEnumerators) {
  auto* state = new TypeEnum("State");
  state->AddName("Off", 1);
  state->AddName("On", 2);
  TaggedValue v = Of(state, 2);
  // Answers 0, as a performed step does, even when the value stays where it is.
  EXPECT_EQ(v.Inc(), 0ul);
  EXPECT_EQ(v.value.w, 2) << "no enumerator above the largest code";
  EXPECT_EQ(v.Dec(), 0ul);
  EXPECT_EQ(v.value.w, 1);
  // The floor is the smallest code, 1, and not zero.
  EXPECT_EQ(v.Dec(), 0ul);
  EXPECT_EQ(v.value.w, 1);
}

TEST_F(EnumSetTest, OperatorTables) {
  auto* e = new TypeEnum("E");
  auto* s = new TypeSet("S");
  // A 1 means the type performs the operator in that position. Neighbours can differ: a set
  // performs "|" and "&=" but not "|=". "~" and "!" are accepted by the infix question as well as
  // the prefix one.
  const struct {
    const char* op;
    unsigned char enumInfix, enumPrefix, setInfix, setPrefix;
  } table[] = {
      {"|", 0, 0, 1, 0}, {"|=", 0, 0, 0, 0}, {"has", 0, 0, 1, 0}, {"++", 1, 1, 0, 0},
      {"~", 1, 1, 1, 1}, {"=", 1, 0, 1, 0},  {"&=", 0, 0, 1, 0},  {"-=", 1, 0, 1, 0},
      {"*", 0, 0, 0, 0}, {"!", 1, 1, 1, 1},  {"%", 0, 0, 0, 0},   {"&&", 0, 0, 0, 0},
  };
  for (const auto& row : table) {
    EXPECT_EQ(e->Performs(row.op), row.enumInfix) << row.op;
    EXPECT_EQ(e->PerformsPrefix(row.op), row.enumPrefix) << row.op;
    EXPECT_EQ(s->Performs(row.op), row.setInfix) << row.op;
    EXPECT_EQ(s->PerformsPrefix(row.op), row.setPrefix) << row.op;
  }
}

TEST_F(EnumSetTest, AcceptanceByValueCode) {
  auto* e = new TypeEnum("E");
  auto* s = new TypeSet("S");
  auto* other = new TypeEnum("Other");
  // The two differ in two rows only: another enumeration and Float are accepted by an enumeration
  // but not by a set. Char is refused by both, although Byte and Word are accepted.
  const struct {
    ObjType* from;
    bool byEnum, bySet;
  } table[] = {
      {kernel.null, true, true},
      {other, true, false},
      {KernelType(kKernelByte), true, true},
      {KernelType(kKernelChar), false, false},
      {KernelType(kKernelWord), true, true},
      {KernelType(kKernelInt), true, true},
      {KernelType(kKernelSet), true, true},
      {KernelType(kKernelFloat), true, false},
      {KernelType(kKernelDouble), false, false},
      {KernelType(kKernelString), false, false},
  };
  for (const auto& row : table) {
    EXPECT_EQ(e->AcceptType(row.from), row.byEnum) << row.from->Name();
    EXPECT_EQ(s->AcceptType(row.from), row.bySet) << row.from->Name();
  }
  EXPECT_FALSE(e->AcceptType(nullptr));

  // A super type is asked the other way round.
  auto* choice = new TypeSuper("Choice");
  // String does not accept an enumeration but the second alternative does, and one is enough.
  choice->AddElement(KernelType(kKernelString));
  choice->AddElement(other);
  choice->Initialize();
  EXPECT_TRUE(e->AcceptType(choice)) << "the other enumeration, an alternative, accepts it";
  auto* texts = new TypeSuper("Texts");
  texts->AddElement(KernelType(kKernelString));
  EXPECT_FALSE(s->AcceptType(texts));
}

TEST_F(EnumSetTest, SetsNameTheirSetBits) {
  auto* style = new TypeSet("Style");
  EXPECT_EQ(style->SuperClass(), KernelType(kKernelSet));
  uint32_t mask = 0;
  EXPECT_EQ(TextOf(style, &mask), "( )") << "a set type without members";

  NameSetValue* bold = style->AddName("Bold", 0);
  style->AddName("Italic", 2);
  NameSetValue* strong = style->AddName("Strong", 0);
  // Marks Strong as a further name of bit 0, which Bold already names, so that writing a mask
  // skips it.
  strong->nameFlags |= kNameSecondBitName;
  style->AddName("Wrapped", 33);
  EXPECT_EQ(bold->ObjTag(), 5ul);
  EXPECT_EQ(bold->ExprCategory(), kCategoryNameSetValue);
  EXPECT_EQ(bold->ClassID(), ValueType(kValueSet));

  EXPECT_EQ(TextOf(style, &mask), "()") << "members, but no bit set";
  // Bits 0 and 2, that is Bold and Italic.
  mask = 0x5;
  EXPECT_EQ(TextOf(style, &mask), "(Bold,Italic)") << "a second name of a bit is left out";
  mask = 0x2;
  EXPECT_EQ(TextOf(style, &mask), "(Wrapped)") << "bit 33 is bit 1";

  // Four members give the low four bits, although they use only bits 0, 1 and 2.
  EXPECT_EQ(style->FullMask(), 0xFul) << "one more bit per member, whatever its bit";
  TaggedValue v = Of(style, 0x1);
  // Negation stays within the full mask: 0xF without 0x1 is 0xE.
  EXPECT_EQ(v.BinaryNeg(), 0ul);
  EXPECT_EQ(v.value.u, 0xEu);

  TaggedValue member;
  EXPECT_TRUE(strong->ToValue(member));
  EXPECT_EQ(member.Type(), KernelType(kKernelSet));
  // A mask for this member would be 1; the 0 is the position of its bit.
  EXPECT_EQ(member.value.u, 0u) << "the value holds the bit number";
}

TEST_F(EnumSetTest, TheFullMaskStopsAtThirtyTwoBits) {
  auto* many = new TypeSet("Many");
  // One bit per member would run past the mask after the 32nd, so the last eight members must
  // leave it full.
  for (int i = 0; i < 40; ++i) many->AddName(nullptr, static_cast<unsigned short>(i));
  EXPECT_EQ(many->FullMask(), 0xFFFFFFFFul);
}

TEST_F(EnumSetTest, NewObjectMakesTheLiteralOfTheType) {
  auto* quality = new TypeEnum("Quality");
  quality->AddName("Low", 0);
  quality->AddName("High", 4);
  // Made without a parent, so no tree owns the literal and the test frees it itself. The cast
  // relies on an enumeration type making an EnumLiteral, which the category check below confirms.
  auto* level = static_cast<EnumLiteral*>(quality->NewObject("level", nullptr));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->ExprCategory(), kCategoryEnumLiteral);
  EXPECT_EQ(level->enumType, quality);
  // A new literal starts at code 0, which is Low in this type.
  EXPECT_EQ(level->code, 0);
  TaggedValue high = Of(quality, 4);
  EXPECT_TRUE(level->SetValue(high));
  TaggedValue v;
  EXPECT_TRUE(level->ToValue(v));
  EXPECT_EQ(v.Type(), quality);
  EXPECT_EQ(TextOf(quality, &v.value.w), "High");
  TreeNode::Free(level);

  auto* flags = new TypeSet("Flags");
  flags->AddName("A", 0);
  flags->AddName("B", 1);
  auto* pressed = static_cast<SetLiteral*>(flags->NewObject("pressed", nullptr));
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->ExprCategory(), kCategorySetLiteral);
  EXPECT_EQ(pressed->setType, flags);
  EXPECT_EQ(pressed->mask, 0u);
  TaggedValue v2;
  EXPECT_TRUE(pressed->ToValue(v2));
  // The type has members but the new mask is empty, so the text is "()" and not the "( )" of a set
  // type without members.
  EXPECT_EQ(TextOf(flags, &v2.value.u), "()");
  TreeNode::Free(pressed);
}

}  // namespace
