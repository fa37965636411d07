/*
 * Checks the constants of the script language as tree nodes that hold a value: what they produce,
 * what they accept in SetValue and how operators fold into them. The literals are created under a
 * shared root, which frees them after the test, so a test only clears values that stayed with it.
 * A value enters through SetValue, which converts it or takes it over and refuses it without
 * changing the literal, and leaves through ToValue or Evaluate. The tag of the source afterwards
 * tells who owns the value: null means that the literal consumed it.
 */
#include "engine/script/types/object_literal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/types/value_blocks.h"
#include "engine/script/types/value_records.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

// The context and the kernel types come first in declaration order, so the three types below are
// created with both in place. Root is freed in TearDown, before either of them is destroyed.
class ObjectLiteralTest : public ::testing::Test {
 protected:
  void TearDown() override { TreeNode::Free(root); }

  // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. On
  // failure the caller still gets the empty value.
  static TaggedValue Of(ObjectLiteral* literal) {
    TaggedValue v;
    EXPECT_TRUE(literal->ToValue(v));
    return v;
  }

  ScriptContext context;
  KernelTypes kernel;
  ObjType* nullType = new ObjType(kValueNull, "$NULL");
  EnumType* quality = new EnumType("Quality", 4);
  SetType* buttons = new SetType("JoystickButton", 8);
  NamedObject* root = new NamedObject(0, "root");
};

TEST_F(ObjectLiteralTest, EachLiteralHasItsClassCategoryAndProducedValue) {
  struct Case {
    ObjectLiteral* literal;
    // The class code does not always match the produced tag. A byte literal has the character code
    // but yields a byte, and enum and set literals have the string code but yield their own type.
    unsigned long classID;
    unsigned long category;
    // Null for a tuple or super literal made without a type or a value.
    TypeTag* tag;
    // A std::function rather than a plain function pointer, because the reference case captures
    // the fixture to compare with root.
    std::function<bool(const Value&)> holds;
  };
  const std::vector<Case> cases = {
      {new CharLiteral("c", root, 'A'), kValueChar, kCategoryCharLiteral, KernelTag(kKernelChar),
       [](const Value& v) { return v.w == 'A'; }},
      {new ByteLiteral("b", root, 200), kValueChar, kCategoryByteLiteral, KernelTag(kKernelByte),
       [](const Value& v) { return v.b == 200; }},
      {new WordLiteral("w", root, 65535), kValueWord, kCategoryWordLiteral, KernelTag(kKernelWord),
       [](const Value& v) { return v.w == 65535; }},
      {new IntLiteral("i", root, -7), kValueInt, kCategoryIntLiteral, KernelTag(kKernelInt),
       [](const Value& v) { return v.i == -7; }},
      {new FloatLiteral("f", root, 0.5f), kValueFloat, kCategoryFloatLiteral, KernelTag(kKernelFloat),
       [](const Value& v) { return v.f == 0.5f; }},
      {new DoubleLiteral("d", root, 1e300), kValueDouble, kCategoryDoubleLiteral, KernelTag(kKernelDouble),
       [](const Value& v) { return v.d == 1e300; }},
      {new NullLiteral("n", root), kValueNull, kCategoryNullLiteral, nullType,
       [](const Value& v) { return v.raw == 0; }},
      {new StringLiteral("s", root, NewString("text")), kValueString, kCategoryStringLiteral,
       KernelTag(kKernelString), [](const Value& v) { return std::strcmp(v.s, "text") == 0; }},
      {new RefLiteral("r", root, root), kValueRef, kCategoryRefLiteral, KernelTag(kKernelRef),
       [this](const Value& v) { return v.p == root; }},
      {new EnumLiteral("e", root, quality, 3), kValueString, kCategoryEnumLiteral, quality,
       [](const Value& v) { return v.w == 3; }},
      {new SetLiteral("m", root, buttons, 0x81), kValueString, kCategorySetLiteral, buttons,
       [](const Value& v) { return v.u == 0x81; }},
      {new TupleLiteral("t", root), kValueTuple, kCategoryTupleLiteral, nullptr,
       [](const Value& v) { return v.p == nullptr; }},
      {new SuperLiteral("u", root), kValueSuper, kCategorySuperLiteral, nullptr,
       [](const Value& v) { return v.raw == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal->Name());
    EXPECT_EQ(c.literal->ClassID(), c.classID);
    EXPECT_EQ(c.literal->ExprCategory(), c.category);
    EXPECT_EQ(c.literal->GetFaceType(), c.literal->MyClass());
    TaggedValue v = Of(c.literal);
    EXPECT_EQ(v.tag, c.tag);
    EXPECT_TRUE(c.holds(v.value));
    TaggedValue evaluated;
    EXPECT_EQ(c.literal->Evaluate(nullptr, evaluated, 0), 0u);
    EXPECT_EQ(evaluated.tag, c.tag);
  }
  // The base class has no category of its own per kind, so it reports the general one, and its
  // face type follows from the code it was given.
  auto* plain = new ObjectLiteral(kValueInt, "plain", root);
  EXPECT_EQ(plain->ExprCategory(), kCategoryObjectLiteral);
  EXPECT_EQ(plain->GetFaceType(), KernelType(kKernelInt));
}

TEST_F(ObjectLiteralTest, SetValueConvertsIntoTheLiteralsKind) {
  auto* literal = new IntLiteral("i", root);
  // Dropping a fraction counts as a valid conversion, so 2.9 is stored as 2. Leaving the range
  // does not, as with -5 for the word below.
  TaggedValue d = DoubleVal(2.9);
  EXPECT_TRUE(literal->SetValue(d));
  EXPECT_EQ(literal->value, 2);
  EXPECT_EQ(d.tag, nullptr) << "a converted source is cleared";

  TaggedValue i = IntVal(41);
  EXPECT_TRUE(literal->SetValue(i));
  EXPECT_EQ(literal->value, 41);
  EXPECT_EQ(i.tag, KernelTag(kKernelInt)) << "a value taken as it is stays with its source";

  TaggedValue text = TextVal("12");
  EXPECT_FALSE(literal->SetValue(text)) << "texts do not convert into numbers";
  EXPECT_EQ(literal->value, 41);
  text.Clearance();

  auto* word = new WordLiteral("w", root, 9);
  TaggedValue negative = IntVal(-5);
  EXPECT_FALSE(word->SetValue(negative)) << "a value that would be clipped is refused";
  EXPECT_EQ(word->value, 9);
  // 300 is within a word's range of 0 to 65535, so the same int source that was refused for -5 is
  // now converted.
  TaggedValue fits = IntVal(300);
  EXPECT_TRUE(word->SetValue(fits));
  EXPECT_EQ(word->value, 300);
}

TEST_F(ObjectLiteralTest, StringLiteralOwnsItsText) {
  auto* literal = new StringLiteral("s", root, NewString("old"));
  TaggedValue text = TextVal("new");
  EXPECT_TRUE(literal->SetValue(text));
  EXPECT_STREQ(literal->text, "new");
  EXPECT_EQ(text.tag, nullptr) << "the text moved into the literal";
  text.Clearance();

  // The value holds the literal's own text, not a copy. SetValue must notice this, since freeing
  // the old text before storing the new one would leave the literal with freed memory.
  TaggedValue own = Of(literal);
  EXPECT_TRUE(literal->SetValue(own)) << "its own text given back";
  EXPECT_STREQ(literal->text, "new");

  // A null value is accepted and empties the literal, in contrast to a value of an unsuitable
  // type, which is refused.
  TaggedValue none(nullType, ZeroValue());
  EXPECT_TRUE(literal->SetValue(none));
  EXPECT_EQ(literal->text, nullptr);
}

TEST_F(ObjectLiteralTest, RefLiteralStoresObjectsOfItsClassOnly) {
  auto* widget = new WidgetClass("Widget", KernelType(kKernelObject));
  auto* button = new ObjClass("Button", widget);
  NamedObject* first = widget->NewObject("first", root);
  // The literal takes its class from the object it is given, Widget here, and that class then
  // limits what it accepts.
  auto* literal = new RefLiteral("r", root, first);
  EXPECT_EQ(literal->objectClass, widget);

  TaggedValue number = IntVal(3);
  EXPECT_FALSE(literal->SetValue(number));
  EXPECT_EQ(literal->object, first);

  // Button is a subtype of Widget, so its object is accepted: the class of the literal is an upper
  // bound, not an exact match.
  NamedObject* derived = new Widget(button->ClassID(), "derived", root);
  TaggedValue ref(button, ZeroValue());
  ref.value.p = derived;
  EXPECT_TRUE(literal->SetValue(ref));
  EXPECT_EQ(literal->object, derived);

  TaggedValue stranger(KernelType(kKernelDictionary), ZeroValue());
  stranger.value.p = root;
  EXPECT_FALSE(literal->SetValue(stranger)) << "not of the literal's class";

  // With no object there is no class to compare with, so even a reference accepted by the other
  // literal is refused.
  auto* empty = new RefLiteral("empty", root);
  EXPECT_FALSE(empty->SetValue(ref)) << "without a class nothing is of it";
}

TEST_F(ObjectLiteralTest, EnumAndSetLiteralsStoreCodesAndMasks) {
  auto* level = new EnumLiteral("level", root, quality, 1);
  TaggedValue code(quality, ZeroValue());
  code.value.w = 4;
  EXPECT_TRUE(level->SetValue(code));
  EXPECT_EQ(level->code, 4);
  // Enumerators are not looked up by name here. Only a value that already carries a code is taken.
  TaggedValue text = TextVal("High");
  EXPECT_FALSE(level->SetValue(text)) << "a text is no enumerator";
  EXPECT_EQ(level->code, 4);
  text.Clearance();

  auto* pressed = new SetLiteral("pressed", root, buttons, 0);
  // A set accepts a plain int as its mask, where 0x5 sets bits 0 and 2. A float is refused even
  // when it is a whole number.
  TaggedValue mask = IntVal(0x5);
  EXPECT_TRUE(pressed->SetValue(mask));
  EXPECT_EQ(pressed->mask, 0x5u);
  TaggedValue fraction = FloatVal(1.0f);
  EXPECT_FALSE(pressed->SetValue(fraction));
}

TEST_F(ObjectLiteralTest, PrefixOperatorsApplyToTheConstant) {
  auto* five = new IntLiteral("five", root, 5);
  EXPECT_EQ(five->Perform("-"), five);
  EXPECT_EQ(five->value, -5);
  // The value is -5 at this point, and ~(-5) is 4. The operators change the literal in place, so
  // the steps build on each other.
  five->Perform("~");
  EXPECT_EQ(five->value, 4);
  five->Perform("?");
  EXPECT_EQ(five->value, 4) << "an unknown operator leaves it";

  auto* text = new StringLiteral("s", root, NewString("keep"));
  // An operator that does not apply still answers the literal itself, so for prefix operators the
  // answer does not show whether anything changed.
  EXPECT_EQ(text->Perform("-"), text);
  EXPECT_STREQ(text->text, "keep");
}

TEST_F(ObjectLiteralTest, BinaryOperatorsTakeTheOtherInThisClass) {
  auto* sum = new IntLiteral("sum", root, 5);
  auto* three = new IntLiteral("three", root, 3);
  EXPECT_EQ(sum->Perform("+", three), sum);
  EXPECT_EQ(sum->value, 8);

  auto* half = new FloatLiteral("half", root, 0.5f);
  // For two operands null means refused, and the left literal stays as it was. The left side
  // decides: an int cannot hold the float result, but the float below takes the int, 0.5 * 3 =
  // 1.5.
  EXPECT_EQ(sum->Perform("+", half), nullptr) << "a float would promote the int";
  EXPECT_EQ(sum->value, 8);
  EXPECT_EQ(half->Perform("*", three), half) << "an int does not promote the float";
  EXPECT_EQ(half->value, 1.5f);

  auto* left = new StringLiteral("left", root, NewString("ab"));
  auto* right = new StringLiteral("right", root, NewString("cd"));
  EXPECT_EQ(left->Perform("+", right), left);
  EXPECT_STREQ(left->text, "abcd");
  EXPECT_STREQ(right->text, "cd") << "the other literal keeps its text";

  EXPECT_EQ(sum->Perform("+", left), nullptr) << "a text is no int";
  // The cast gives the null the pointer type of the second operand, selecting the form with two
  // operands.
  EXPECT_EQ(sum->Perform("+", static_cast<NamedObject*>(nullptr)), nullptr);
  EXPECT_EQ(sum->value, 8);
}

TEST_F(ObjectLiteralTest, TupleLiteralOwnsABlockOfItsType) {
  auto* person = new TupleType("Person");
  person->AddElement("name", KernelType(kKernelString));
  auto* other = new TupleType("Other");
  other->AddElement("label", KernelType(kKernelString));

  auto NewPerson = [&](const char* name) {
    // The only element is a text, so the block holds a single pointer at its start. The block and
    // the text in it pass to whoever takes the value.
    void* block = MemAlloc(person->StaticSize());
    StorePointer(block, NewString(name));
    return block;
  };
  auto* literal = new TupleLiteral("t", root, person, NewPerson("Ada"));
  TaggedValue v = Of(literal);
  EXPECT_EQ(v.tag, static_cast<TypeTag*>(person));
  // This is the address of the pointer to the block, not of the block, in line with types reading
  // values through the address of a slot.
  EXPECT_EQ(literal->ValueAddress(), &literal->tuple);

  TaggedValue replacement(person, ZeroValue());
  replacement.value.p = NewPerson("Grace");
  EXPECT_TRUE(literal->SetValue(replacement));
  EXPECT_EQ(replacement.tag, nullptr) << "the block moved into the literal";
  EXPECT_STREQ(static_cast<char*>(LoadPointer(literal->tuple)), "Grace");

  // Both types consist of one text, so the layout would fit. The tuple type itself is compared,
  // and the refused block stays with the caller, who clears it.
  TaggedValue foreign(other, ZeroValue());
  foreign.value.p = NewPerson("Linus");
  EXPECT_FALSE(literal->SetValue(foreign)) << "a block of another tuple type";
  foreign.Clearance();

  // A value record of the generic "tuple" is freed with its elements.
  TaggedValue elements[2] = {TextVal("x"), IntVal(1)};
  // Nothing is asserted and the pointer is not kept: the literal belongs to root, so freeing it
  // happens in TearDown.
  new TupleLiteral("generic", root, KernelType(kKernelTuple), NewTupleVal(2, elements));
}

TEST_F(ObjectLiteralTest, SuperLiteralProducesItsValueUnchanged) {
  TaggedValue text = TextVal("inside");
  // The constructor takes the value over and clears the tag of its source, so text must not be
  // used as an owner afterwards.
  auto* literal = new SuperLiteral("u", root, nullptr, text);
  EXPECT_EQ(text.tag, nullptr);
  TaggedValue v = Of(literal);
  // The tag is that of the value held, a string, and not one for the super literal's own code.
  EXPECT_EQ(v.tag, KernelTag(kKernelString));
  EXPECT_STREQ(v.value.s, "inside");
  EXPECT_EQ(literal->ValueAddress(), &literal->held.value);
  TaggedValue number = IntVal(1);
  EXPECT_FALSE(literal->SetValue(number)) << "nothing converts into a super value";
}

}  // namespace
