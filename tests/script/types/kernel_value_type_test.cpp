/*
 * Checks the type objects behind plain script values: which types accept which others, which
 * operators each performs, how a Bool is written as text, and which literal object each type
 * makes. Types are looked up by name through the context or by slot through KernelType, so both
 * routes must lead to registered kernel types before a test body runs. The fixture supplies those
 * and a root object that owns the literals made during a test. The acceptance and literal tests
 * are driven by tables, where one row states the whole expectation for one type.
 */
#include "engine/script/types/kernel_value_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/types/object_literal.h"
#include "tests/support/kernel_types.h"
#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

class KernelValueTypeTest : public ::testing::Test {
 protected:
  // The destructor body runs before the members are destroyed, so the tree under root is freed
  // while the context and the kernel types its objects refer to still exist.
  ~KernelValueTypeTest() override { TreeNode::Free(root); }

  ObjType* Named(const char* name) { return context.GetObjectClass(name); }

  ScriptContext context;
  // Declared after context because members are built in order of declaration, and the kernel types
  // need a context to register in.
  TypeClassKernel kernel;
  NamedObject* root = new NamedObject(0, "root");
};

// Nine pairs are asked for Int, each variant with itself included, so acceptance holds in both
// directions. The Float variants are compared by value code alone.
TEST_F(KernelValueTypeTest, TheIntegerVariantsShareTheirCodeAndAcceptEachOther) {
  const char* variants[] = {"Int10", "Int100", "Int"};
  for (const char* a : variants) {
    EXPECT_EQ(Named(a)->ClassID(), ValueType(kValueInt)) << a;
    for (const char* b : variants) EXPECT_TRUE(Named(a)->AcceptType(Named(b))) << a << " from " << b;
  }
  const char* floats[] = {"Float01", "Float10", "Float100", "Float"};
  for (const char* a : floats) EXPECT_EQ(Named(a)->ClassID(), ValueType(kValueFloat)) << a;
}

// Which of the sample types each kernel value type accepts: the value codes
// of its kind, "$NULL" and itself; a super type is asked in turn.
TEST_F(KernelValueTypeTest, AcceptanceByValueCode) {
  auto* keySym = new ObjType(kValueKeySym, "KeySym");
  auto* wide = new ObjType(kValueWideChar, "WideChar");
  // A super type stands for its elements. With String as the single element, it is accepted where
  // String is accepted, as in the String and FontName rows, and refused by the number types.
  auto* textSuper = new TypeSuper("TextSuper");
  textSuper->AddElement(KernelType(kKernelString));
  textSuper->Initialize();
  const std::vector<std::pair<const char*, ObjType*>> from = {
      {"$NULL", kernel.null},
      {"Quality", Named("Quality")},
      {"Char", KernelType(kKernelChar)},
      {"Byte", KernelType(kKernelByte)},
      {"WideChar", wide},
      {"Word", KernelType(kKernelWord)},
      {"Int100", kernel.int100},
      {"KeySym", keySym},
      {"JoystickButton", Named("JoystickButton")},
      {"Float01", KernelType(kKernelFloat01)},
      {"Double", KernelType(kKernelDouble)},
      {"String", KernelType(kKernelString)},
      {"FileName", KernelType(kKernelFileName)},
      {"Float3", kernel.float3},
      {"Integers", kernel.ints},
      {"TextSuper", textSuper},
  };
  // Names are listed in the order of the from list, because the result is compared as a vector; a
  // row with the right names in another order fails. Kinds do not mix simply: Int takes
  // JoystickButton while Float does not, and Char refuses Quality and Int100 although Byte takes
  // both. Float3 and Integers appear in no row, so each listed type must refuse them.
  const struct {
    const char* type;
    std::vector<std::string> accepted;
  } table[] = {
      {"Char", {"$NULL", "Char", "Byte", "WideChar", "Word", "KeySym"}},
      {"Byte", {"$NULL", "Quality", "Char", "Byte", "WideChar", "Word", "Int100", "KeySym"}},
      {"Word", {"$NULL", "Quality", "Char", "Byte", "WideChar", "Word", "Int100", "KeySym"}},
      {"Int",
       {"$NULL", "Quality", "Char", "Byte", "WideChar", "Word", "Int100", "KeySym", "JoystickButton", "Float01",
        "Double"}},
      {"Float", {"$NULL", "Quality", "Char", "Byte", "WideChar", "Word", "Int100", "KeySym", "Float01", "Double"}},
      {"Double", {"$NULL", "Quality", "Char", "Byte", "WideChar", "Word", "Int100", "KeySym", "Float01", "Double"}},
      {"String", {"$NULL", "String", "FileName", "TextSuper"}},
      {"FontName", {"$NULL", "String", "FileName", "TextSuper"}},
  };
  for (const auto& row : table) {
    std::vector<std::string> accepted;
    for (const auto& [name, type] : from)
      if (Named(row.type)->AcceptType(type)) accepted.push_back(name);
    EXPECT_EQ(accepted, row.accepted) << row.type;
  }
  // A missing type is answered with a refusal, so callers may pass the result of a failed lookup.
  EXPECT_FALSE(KernelType(kKernelInt)->AcceptType(nullptr));
}

// Performs answers with a number and not just yes or no: "%" must give exactly 4 for Int and
// Float01, and the text operators exactly 1. Operators and prefix operators are asked separately,
// which is why "-" is refused as a prefix for text in its own loop.
TEST_F(KernelValueTypeTest, OperatorTablesOfTheirKind) {
  ObjType* integer = KernelType(kKernelInt);
  ObjType* character = KernelType(kKernelChar);
  ObjType* floating = KernelType(kKernelFloat01);
  ObjType* text = KernelType(kKernelFileName);
  EXPECT_TRUE(integer->Performs("+>="));
  EXPECT_FALSE(integer->Performs("<+="));
  EXPECT_TRUE(character->Performs("<<"));
  EXPECT_TRUE(character->PerformsPrefix("~"));
  EXPECT_EQ(floating->Performs("%"), 4);
  EXPECT_EQ(integer->Performs("%"), 4);
  EXPECT_FALSE(floating->Performs("<<"));
  EXPECT_FALSE(floating->PerformsPrefix("~"));
  EXPECT_TRUE(floating->PerformsPrefix("-"));
  for (const char* op : {"+", "+=", "==", "!="}) EXPECT_EQ(text->Performs(op), 1) << op;
  for (const char* op : {"-", "<", "*", "%"}) EXPECT_EQ(text->Performs(op), 0) << op;
  for (const char* op : {"!", "-", "++"}) EXPECT_EQ(text->PerformsPrefix(op), 0) << op;

  ObjType* boolean = KernelType(kKernelBool);
  ObjType* quality = Named("Quality");
  for (const char* op : {"&&", "||", "and", "or", "==", "++"}) EXPECT_TRUE(boolean->Performs(op)) << op;
  EXPECT_TRUE(boolean->PerformsPrefix("not"));
  EXPECT_TRUE(boolean->PerformsPrefix("!"));
  // The word operators belong to Bool; Quality, although a type of named values too, must refuse
  // them.
  EXPECT_FALSE(quality->Performs("and"));
  EXPECT_FALSE(quality->PerformsPrefix("not"));
}

// Only the low byte decides: 0x100 has low byte 0 and reads "False", while 0x1FF has low byte 0xFF
// and reads "True". A value tested as a full 16-bit number would get 0x100 wrong. A null address
// gives empty text.
TEST_F(KernelValueTypeTest, BoolIsWrittenByItsLowByte) {
  const struct {
    uint16_t code;
    const char* text;
  } table[] = {{0, "False"}, {1, "True"}, {2, "True"}, {0x100, "False"}, {0x1FF, "True"}};
  for (const auto& row : table) EXPECT_EQ(TextOf(KernelType(kKernelBool), const_cast<uint16_t*>(&row.code)), row.text);
  EXPECT_EQ(TextOf(KernelType(kKernelBool), nullptr), "");
}

// Each type makes the literal of its kind, whose value its "val" reaches.
TEST_F(KernelValueTypeTest, InstancesAreLiteralsWhoseValueIsTheAttributeVal) {
  const struct {
    const char* type;
    unsigned long category;
    // Slot of the class the made literal reports, which may differ from the type that made it:
    // Byte makes a literal of class Char, and Int10 one of class Int.
    int classSlot;
  } table[] = {
      {"Char", kCategoryCharLiteral, kKernelChar},       {"Byte", kCategoryByteLiteral, kKernelChar},
      {"Word", kCategoryWordLiteral, kKernelWord},       {"Int10", kCategoryIntLiteral, kKernelInt},
      {"Int", kCategoryIntLiteral, kKernelInt},          {"Float100", kCategoryFloatLiteral, kKernelFloat},
      {"Double", kCategoryDoubleLiteral, kKernelDouble}, {"ImageFileName", kCategoryStringLiteral, kKernelString},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.type);
    ObjType* type = Named(row.type);
    NamedObject* made = type->NewObject("made", root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<ObjExpr*>(made)->ExprCategory(), row.category);
    EXPECT_EQ(made->MyClass(), KernelType(row.classSlot));

    ObjName* val = type->SearchMember("val");
    ASSERT_NE(val, nullptr);
    EXPECT_EQ(val->ExprCategory(), kCategoryFrozenName);
    EXPECT_EQ(static_cast<ObjFrozenName*>(val)->type, type) << "the attribute is of the type itself";
    EXPECT_TRUE(val->nameFlags & kNameSaved);
    // Taken out of root before it is freed, so that the fixture does not meet it again when it
    // frees root.
    made->Remove();
    TreeNode::Free(made);
  }

  NamedObject* number = Named("Int100")->NewObject("n", root);
  TaggedValue in = IntVal(42);
  EXPECT_TRUE(number->SetAttributeValue("val", in));
  // Reads the field directly, which proves that writing "val" reached the literal's own storage
  // and not a separate attribute.
  EXPECT_EQ(static_cast<IntLiteral*>(number)->value, 42);
  TaggedValue out;
  EXPECT_TRUE(number->GetAttributeValue("val", out));
  EXPECT_EQ(out.value.i, 42);

  NamedObject* fraction = Named("Double")->NewObject("d", root);
  TaggedValue half = DoubleVal(0.5);
  EXPECT_TRUE(fraction->SetAttributeValue("val", half));
  // 0.5 has an exact binary form, so comparing with plain equality is sound here.
  EXPECT_EQ(static_cast<DoubleLiteral*>(fraction)->value, 0.5);

  NamedObject* text = Named("FontName")->NewObject("t", root);
  TaggedValue name = TextVal("Arial");
  EXPECT_TRUE(text->SetAttributeValue("val", name));
  EXPECT_STREQ(static_cast<StringLiteral*>(text)->text, "Arial");
  TaggedValue copy;
  EXPECT_TRUE(text->GetAttributeValue("val", copy));
  EXPECT_STREQ(copy.value.s, "Arial");
  EXPECT_NE(copy.value.s, static_cast<StringLiteral*>(text)->text) << "read as a copy";
  // The text read back is a separate allocation that belongs to the reader, so the reader has to
  // release it.
  copy.Clearance();
}

}  // namespace
