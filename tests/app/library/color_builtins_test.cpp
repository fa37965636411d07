// The colour, conversion and URL built-ins called from script text.
#include "engine/app/library/color_builtins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value_blocks.h"
#include "tests/app/library/builtin_value_fixture.h"

namespace {

// Evaluates script expressions through the fixture's Value, TextOf and IntOf and compares the
// results with exact words, texts and numbers. Colours are compared as one 32-bit word, so a
// single expectation covers the three channels and alpha together. Results that are blocks, such
// as lists of floats or strings, are checked for null, read in place and then released with
// Clearance. Variables a test declares through Compile can be named in its later expressions.
class ColorBuiltInsTest : public BuiltInValueTest {
 protected:
  // The colour as the word 0xAABBGGRR.
  uint32_t ColorOf(const std::string& expression) { return Value("RGBA", expression).value.u; }
};

TEST_F(ColorBuiltInsTest, ColoursAreMadeInThreeModesKeepingTheLowByte) {
  // Red is the low byte of the word, and 300 - 256 = 44 is what remains of it.
  EXPECT_EQ(ColorOf("MakeColor(300, 0, 0, 255)") & 0xFF, 44u);
  // Mode 1 takes fractions: .5 * 255 = 127.5 is rounded up to 0x80.
  EXPECT_EQ(ColorOf("MakeColor(.5, .5, .5, 1, 1)"), 0xFF808080u);
  // Hue 0 at full saturation and value is red; alpha in percent.
  EXPECT_EQ(ColorOf("MakeColor(0, 1, 1, 100, 2)"), 0xFF0000FFu);
  EXPECT_EQ(ColorOf("MakeColor()"), 0u);
}

TEST_F(ColorBuiltInsTest, ColoursBlendInvertAndComeApart) {
  ASSERT_EQ(
      Compile("white: RGBA = (255, 255, 255, 255); blue: RGBA = (0, 0, 128, 255); dark: RGBA = (200, 200, 0, 10);"), 0);
  EXPECT_EQ(ColorOf("InvertColor(white, 1)"), 0xFF000000u);
  // Blue 128 comes out as 255 here; without the 1 it is 255 - 128 = 127, the 0x7F of the next
  // expectation.
  EXPECT_EQ(ColorOf("InvertColor(blue, 1)"), 0xFFFFFFFFu);
  EXPECT_EQ(ColorOf("InvertColor(blue)"), 0xFF7FFFFFu);
  // The default mix is halfway and drops the fraction: (255 + 0) / 2 gives 0x7F, (255 + 128) / 2
  // gives 0xBF.
  EXPECT_EQ(ColorOf("BlendColor(white, blue)"), 0xFFBF7F7Fu);
  EXPECT_EQ(ColorOf("BlendColor(white, blue, 2.0, 1)"), 0xFFFFFFFFu);
  // Mode 3 adds and stops at 255: 200 + 200 becomes 0xFF, while alpha 10 + 10 becomes 0x14.
  EXPECT_EQ(ColorOf("BlendColor(dark, dark, 0.5, 3)"), 0x1400FFFFu);
  // An unknown mode answers the first colour, not the halfway mix.
  EXPECT_EQ(ColorOf("BlendColor(white, blue, 0.5, 9)"), 0xFFFFFFFFu);
  TaggedValue parts = Value("Floats", "ColorComponents(white, 1)");
  ASSERT_NE(parts.value.p, nullptr);
  // Read as a script reads its stream blocks.
  const StreamView view = ViewStream(KernelType(kKernelFloats), parts.value.p);
  // Must hold before the copy below, which reads four floats whatever the count is.
  ASSERT_EQ(view.count, 4u);
  float floats[4];
  std::memcpy(floats, view.data, sizeof floats);
  for (float part : floats) EXPECT_NEAR(part, 1.0f, 1e-6f);
  parts.Clearance();
}

TEST_F(ColorBuiltInsTest, UrlsEncodeEveryByteAndDecodeBack) {
  EXPECT_EQ(TextOf("StrUrlEncode(\" &\xE9\")"), "+%26%E9");
  EXPECT_EQ(TextOf("StrUrlEncode(\"a-b.c_9\")"), "a-b.c_9");
  EXPECT_EQ(TextOf("StrUrlDecode(\"%4a\")"), "J");
  EXPECT_EQ(TextOf("StrUrlDecode(StrUrlEncode(\"x &\xE9y\"))"), "x &\xE9y");
  // A '%' without two hexadecimal digits stays as written.
  EXPECT_EQ(TextOf("StrUrlDecode(\"50%\")"), "50%");
  // "%4g" is kept whole because g is no hexadecimal digit, yet the '+' after it still turns into a
  // space.
  EXPECT_EQ(TextOf("StrUrlDecode(\"%4g+%\")"), "%4g %");
  // A decoded zero byte ends the text.
  EXPECT_EQ(TextOf("StrUrlDecode(\"ab%00cd\")"), "ab");
  EXPECT_EQ(TextOf("StrUrlEncode(\"\")"), "(null)");
}

TEST_F(ColorBuiltInsTest, TextsConvertToNamesNumbersAndLists) {
  // Blanks alone make no name, but blanks before a name are kept.
  EXPECT_EQ(TextOf("StrToName(\"  \t\")"), "(null)");
  EXPECT_EQ(TextOf("StrToName(\"  x\")"), "  x");
  EXPECT_EQ(IntOf("StrToInteger(\" -42abc\")"), -42);
  // A number too large for an Int stops at the largest one.
  EXPECT_EQ(IntOf("StrToInteger(\"99999999999\")"), 2147483647);
  EXPECT_FLOAT_EQ(Value("Float", "StrToFloat(\"2.5e1x\")").value.f, 25.0f);
  for (const char* name : {"NoSuchType", "Void"}) {
    TaggedValue type = Value("Any", std::string("StrToType(\"") + name + "\")");
    EXPECT_STREQ(type.value.s, "AnyObject") << name;
    type.Clearance();
  }
  // "\r\n" counts as one break, the doubled "\f" adds no empty line and neither does the final
  // "\n", which leaves three lines.
  TaggedValue lines = Value("Strings", "GetTextLines(\"one\\r\\ntwo\\f\\fthree\\n\")");
  ASSERT_NE(lines.value.p, nullptr);
  EXPECT_EQ(*static_cast<const uint32_t*>(lines.value.p), 3u);
  lines.Clearance();
  // A text that starts with a line break gives the null array, even with text after it.
  EXPECT_EQ(Value("Strings", "GetTextLines(\"\\nlost\")").value.p, nullptr);
  TaggedValue words = Value("Strings", "StrSeparate(\"a, b;c\")");
  ASSERT_NE(words.value.p, nullptr);
  auto* stream = static_cast<StringStream*>(words.value.p);
  ASSERT_EQ(stream->count, 3u);
  EXPECT_STREQ(stream->Texts()[1], "b");
  words.Clearance();
  EXPECT_EQ(Value("Strings", "ListNetworkProtocol()").value.p, nullptr);
}

}  // namespace
