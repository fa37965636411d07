// The font script types: keywords, numbers and relative values read from
// script text, and the text each value is written back as.
#include "engine/platform/draw/font_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/draw/font_node.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_set.h"

namespace {

// Reads script text into font values and writes the values back as text. The constructor registers
// the kernel value types and then the font classes, after the context member has been built. Read
// drives the compiler's lexer and the type's own reader, and Written asks the type for the name of
// a value, so a test can send a value through both.
class FontTypesTest : public ::testing::Test {
 protected:
  FontTypesTest() {
    RegisterKernelValueTypes();
    InitializeFontClasses();
  }

  // The value read from the whole text as the compiler reads a value of
  // the type, or nothing when it is not one.
  static std::optional<int32_t> Read(ObjType* type, const char* text) {
    SYCompiler compiler;
    if (compiler.PushLexica(text, 1, nullptr) != 1) return std::nullopt;
    // The reader starts from the current symbol, so the first one has to be fetched before it
    // runs.
    compiler.Lexer().GetSym();
    TaggedValue out;
    const long read = type->ReadInstanceValue(&compiler, out, nullptr);
    // Taken before PopLexica, while the lexer is still on this text.
    const bool whole = compiler.Lexer().Sym() == kSymEnd;
    compiler.PopLexica();
    if (read != 4 || out.Type() != type) return std::nullopt;
    // -1 marks a value with text left over behind it, so no case can use -1 as a real value.
    if (!whole) return -1;
    return out.value.i;
  }
  static std::string Written(ObjType* type, int32_t value) {
    DynamicString out;
    type->ValueName(out, &value, nullptr);
    return out.Text();
  }

  ScriptContext context;
};

TEST_F(FontTypesTest, SizesReadAndWriteBackTheSameText) {
  ObjType* size = KernelType(kKernelFontSize);
  ASSERT_NE(size, nullptr);
  struct Case {
    const char* text;
    // Relative sizes lie beyond 65535 on either side: "+20%" is 65535 + 20 = 65555 and "-10%" is
    // -65535 - 10 = -65545. "larger" is 65535 + 40, and a number before it is dropped. Plain
    // numbers, negative ones too, stay as they are.
    int32_t value;
    const char* written;
  } cases[] = {
      {"-10%", -65545, "-10%"},
      {"+20%", 65555, "+20%"},
      {"larger", 65575, "larger"},
      {"smaller", -65575, "smaller"},
      {"12", 12, "12"},
      {"AsIs", 0, "AsIs"},
      {"XLarge", 24, "24"},
      {"0%", 65535, "+0%"},
      {"5 larger", 65575, "larger"},
      {"-3 smaller", -65575, "smaller"},
      {"-7", -7, "-7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(size, c.text), c.value) << c.text;
    const std::string text = Written(size, c.value);
    EXPECT_EQ(text, c.written) << c.value;
    // The written text may differ from what was read, as "XLarge" comes back as "24", but reading
    // it again must give the same value.
    EXPECT_EQ(Read(size, text.c_str()), c.value) << text;
  }
  EXPECT_EQ(Read(size, "huge"), std::nullopt);
  // A keyword of the weight type is not accepted as a size.
  EXPECT_EQ(Read(size, "bold"), std::nullopt);
}

TEST_F(FontTypesTest, WeightsReadKeywordsInAnyCase) {
  ObjType* weight = KernelType(kKernelFontWeight);
  ASSERT_NE(weight, nullptr);
  EXPECT_EQ(Read(weight, "bold"), 700);
  EXPECT_EQ(Read(weight, "Bold"), 700);
  EXPECT_EQ(Written(weight, 700), "Bold");
  EXPECT_EQ(Written(weight, 300), "Light");
  // A weight without a name of its own is written as digits.
  EXPECT_EQ(Written(weight, 450), "450");
  // Weights use the same offset as sizes with a step of 30: 65535 + 30 = 65565. A percentage such
  // as "10%" is 65535 + 10 = 65545.
  EXPECT_EQ(Written(weight, 65565), "Bolder");
  EXPECT_EQ(Written(weight, -65565), "Lighter");
  EXPECT_EQ(Written(weight, 0), "AsIs");
  EXPECT_EQ(Read(weight, "Lighter"), -65565);
  EXPECT_EQ(Read(weight, "2 bolder"), 65565);
  EXPECT_EQ(Read(weight, "10%"), 65545);
  EXPECT_EQ(Read(weight, "larger"), std::nullopt);
}

TEST_F(FontTypesTest, StyleCharSetAndTheFontSpecClass) {
  auto* style = static_cast<TypeSet*>(context.GetObjectClass("FontStyle"));
  ASSERT_NE(style, nullptr);
  // 0x6 has two bits set, 0x2 and 0x4, so two names are listed.
  EXPECT_EQ(Written(style, 0x6), "(Oblique,Italic)");
  ObjType* charSet = context.GetObjectClass("CharSet");
  ASSERT_NE(charSet, nullptr);
  // ValueName gets the value by address, so its width matters: this one is 16 bits wide, while
  // Written would pass an int32_t.
  uint16_t johab = 8;
  DynamicString out;
  charSet->ValueName(out, &johab, nullptr);
  EXPECT_STREQ(out.Text(), "Johab");
  ObjType* font = context.GetObjectClass("Font");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->IsTupleType());

  ObjType* spec = context.GetObjectClass("FontSpec");
  ASSERT_NE(spec, nullptr);
  NamedObject* made = spec->NewObject("f", nullptr);
  ASSERT_NE(made, nullptr);
  auto* node = static_cast<FontNode*>(made);
  EXPECT_EQ(node->weight, 400);
  EXPECT_EQ(node->ClassID(), spec->ClassID());
  EXPECT_NE(spec->SearchMember("weight"), nullptr);
  EXPECT_NE(spec->SearchMember("char_set"), nullptr);
  TreeNode::Free(made);
}

}  // namespace
