/*
 * Reads, writes and converts colour values through the script types "Color", "RGBA" and "RGB",
 * then looks names up in lists of colour cells. The fixture registers the drawing module before
 * its script host is built, and the tests reach each type by name through that host's context.
 * Literals go through a compiler's lexer or through the type's own text reader, and the results
 * are compared as 32-bit words with red in the lowest byte.
 */
#include "engine/platform/draw/color_types.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/platform/draw/color.h"
#include "engine/platform/draw/color_cell.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "tests/support/script_host.h"

namespace {

// The kernel registers the colour types through the drawing module, before
// the types made of colours, as the application does.
struct ColorTypeHook {
  ColorTypeHook() { RegisterModules(std::span(&kDrawingModule, 1)); }
  // Puts an empty module list back, so that a later host doesn't start with the drawing module.
  ~ColorTypeHook() { RegisterModules({}); }
};

class ColorTypesTest : public ::testing::Test {
 protected:

  ObjType* Type(const char* name) { return host.Context().GetObjectClass(name); }

  // The literal read from the start of the text; 0 read bytes: none.
  uint32_t Read(const char* typeName, const char* text, long* read = nullptr) {
    // GetSym has to load the first symbol before the type reads, because reading starts at the
    // lexer's current symbol.
    SYCompiler compiler;
    compiler.PushLexica(text, 1, nullptr);
    compiler.Lexer().GetSym();
    TaggedValue out;
    const long bytes = Type(typeName)->ReadInstanceValue(&compiler, out, nullptr);
    if (read) *read = bytes;
    compiler.PopLexica();
    // A failed read gives a word that no case expects; 0 would not do, as it is the valid word of
    // "null".
    return bytes > 0 ? out.value.u : 0xDEADBEEF;
  }

  std::string Text(const char* typeName, uint32_t word) {
    DynamicString out;
    Type(typeName)->ValueName(out, &word, nullptr);
    // An empty string may have no buffer, and a std::string must not be built from null.
    return out.Text() ? out.Text() : "";
  }

  // Declared before the host: members are built in this order and destroyed in reverse, so the
  // module is registered for the host's whole life.
  ColorTypeHook hook;
  testing_support::ScriptHost host;
};

TEST_F(ColorTypesTest, TypesTakeTheirSlots) {
  EXPECT_EQ(KernelType(kKernelRGBA), Type("RGBA"));
  EXPECT_EQ(KernelType(kKernelColor), Type("Color"));
  ASSERT_NE(Type("RGB"), nullptr);
  EXPECT_EQ(Type("RGB")->StaticSize(), 3u);
  ObjType* color = Type("Color");
  InitializeColorTypes();  // a second call changes nothing
  EXPECT_EQ(Type("Color"), color);
}

TEST_F(ColorTypesTest, ColorLiterals) {
  struct Case {
    const char* text;
    uint32_t word;
  };
  // A real number makes the tuple fractions, cut down rather than rounded: 0.5 × 255 = 127.5 gives
  // 127. The suffix f does the same for whole numbers. 300 is held at 255, where AllocColor alone
  // would keep the low byte, 44. A hue of 120 is in degrees but pi is in radians, so it gives cyan
  // at 180 degrees.
  const Case cases[] = {
      {"(1.0, 0.5, 0)", AllocColor(255, 127, 0)},
      {"(255, 128, 0)", AllocColor(255, 128, 0)},
      {"(300, 0, 0)", AllocColor(255, 0, 0)},
      {"(1, 0, 0) f", AllocColor(255, 0, 0)},
      {"0xFF8000", 0x000080FF},  // red 255, green 128, top byte 0
      {"null", 0},
      {"red", AllocColor(255, 0, 0)},
      {"\"sky blue\"", AllocColor(0, 204, 255)},
      {"hsv(120, 1, 1)", AllocColor(0, 255, 0)},
      {"hsv(pi, 1, 1)", AllocColor(0, 255, 255)},
      {"Background", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Read("Color", c.text), c.word) << c.text;
}

TEST_F(ColorTypesTest, RGBALiteralsKeepAlpha) {
  // The top byte is alpha here, not the 2 of a colour word; a tuple without a fourth part is
  // opaque, and 0.5 becomes 0x7F.
  EXPECT_EQ(Read("RGBA", "(255, 128, 0)"), 0xFF0080FFu);
  EXPECT_EQ(Read("RGBA", "(1.0, 0, 0, 0.5)"), 0x7F0000FFu);
  EXPECT_EQ(Read("RGBA", "hsv(0, 1, 1, 0.5)"), 0x7F0000FFu);
}

TEST_F(ColorTypesTest, WhatIsNoColorLiteral) {
  // Starts at neither a success nor the expected 0, so the 0 has to come from the reader.
  long read = -1;
  Read("Color", "nosuchcolour", &read);
  EXPECT_EQ(read, 0);
  Read("Color", "12 34", &read);  // a number not ending the value
  EXPECT_EQ(read, 0);
}

TEST_F(ColorTypesTest, MalformedTupleIsReported) {
  SYCompiler compiler;
  compiler.PushLexica("(1, x, 3)", 1, nullptr);
  compiler.Lexer().GetSym();
  // Called directly rather than through Read, since the errors belong to this compiler's lexer and
  // are looked at before the text is popped.
  GetColor(compiler, false);
  ASSERT_NE(compiler.Lexer().Errors(), nullptr);
  EXPECT_GT(compiler.Lexer().Errors()->Total(), 0);
  compiler.PopLexica();
}

TEST_F(ColorTypesTest, TextForms) {
  EXPECT_EQ(Text("Color", 0), "null");
  EXPECT_EQ(Text("Color", AllocColor(255, 128, 0)), "(255, 128, 0)");
  EXPECT_EQ(Read("Color", Text("Color", 0).c_str()), 0u);
  EXPECT_EQ(Text("RGBA", 0x80010203), "(3, 2, 1, 128)");
  // The lowest byte is red and is written first: 0x010203 has red 3, green 2 and blue 1.
  EXPECT_EQ(Text("RGB", 0x010203), "(3, 2, 1)");
}

TEST_F(ColorTypesTest, WrittenTextsReadBackThroughTheValueReader) {
  struct Case {
    const char* type;
    uint32_t word;
  };
  const Case cases[] = {
      {"Color", AllocColor(255, 128, 0)}, {"Color", AllocColor(0, 0, 255)}, {"Color", 0},
      {"RGBA", 0x80010203},               {"RGBA", 0xFF0080FF},             {"RGBA", 0},
      {"RGB", 0x010203},
  };
  for (const Case& c : cases) {
    const std::string text = Text(c.type, c.word);
    TaggedValue read;
    // The reader returns how many characters it used, so the whole text must be consumed: 13 for
    // "(255, 128, 0)".
    EXPECT_EQ(Type(c.type)->ValueFromName(text.c_str(), read, nullptr), int(text.size())) << c.type << " " << text;
    EXPECT_EQ(read.tag, Type(c.type)) << text;
    EXPECT_EQ(read.value.u, c.word) << c.type << " " << text;
  }
}

TEST_F(ColorTypesTest, BrokenColourTextsReadNothing) {
  const char* const broken[] = {"(1, x, 3)", "((", "hsv 1", "nosuchcolour", "", "+"};
  for (const char* type : {"Color", "RGBA", "RGB"})
    for (const char* text : broken) {
      // A new value for each text, so that a null tag shows the failed read left it unset.
      TaggedValue read;
      EXPECT_EQ(Type(type)->ValueFromName(text, read, nullptr), -1) << type << " " << text;
      EXPECT_EQ(read.tag, nullptr) << type << " " << text;
    }
}

TEST_F(ColorTypesTest, ConversionsBetweenForms) {
  TaggedValue in(Type("RGBA"), ZeroValue());
  // Alpha 255, blue 0, green 128 and red 255; the conversion swaps the alpha byte for the colour
  // word's 2.
  in.value.u = 0xFF0080FF;
  TaggedValue out;
  EXPECT_EQ(Type("Color")->InstanceConvertFrom(out, in, nullptr), 1);
  EXPECT_EQ(out.value.u, AllocColor(255, 128, 0));
  in.value.u = 0x000080FF;  // alpha 0: no colour
  Type("Color")->InstanceConvertFrom(out, in, nullptr);
  EXPECT_EQ(out.value.u, 0u);

  TaggedValue word(Type("Color"), ZeroValue());
  word.value.u = AllocColor(1, 2, 3);
  Type("RGBA")->InstanceConvertFrom(out, word, nullptr);
  // The word 0x02030201 loses its top byte: RGBA puts an opaque alpha there, and RGB keeps just
  // the three colour bytes.
  EXPECT_EQ(out.value.u, 0xFF030201u);
  Type("RGB")->InstanceConvertFrom(out, word, nullptr);
  EXPECT_EQ(out.value.u, 0x030201u);
}

TEST_F(ColorTypesTest, ColourListOfCells) {
  ASSERT_NE(Type("ColorCell"), nullptr);
  auto* list = new NamedObject(KernelType(kKernelObject)->ClassID(), "$ColorList", host.Root());
  list->Initialize();
  LoadNamedColors(list);
  ColorCell* sky = FindColorCell(list, "Sky Blue");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->ColorWord(), AllocColor(0, 204, 255));
  // The same colour with alpha on top: FF, then blue FF, green CC (204) and red 00.
  EXPECT_EQ(sky->RGBAColor(), 0xFFFFCC00u);
  EXPECT_EQ(FindColorCell(list, "no such"), nullptr);

  // A cell of the application's list wins over the built-in names.
  auto* own = new NamedObject(KernelType(kKernelObject)->ClassID(), "$Own", host.Root());
  own->Initialize();
  auto* red = new ColorCell("red", own);
  red->rgba = RGBA{200, 0, 0, 255};
  red->Initialize();
  SetColorList(own);
  uint32_t word = 0;
  // "Red" finds the cell named "red", so case doesn't matter, and 200 instead of 255 tells the
  // cell from the built-in name.
  EXPECT_TRUE(ResolveColorName("Red", word, false));
  EXPECT_EQ(word, AllocColor(200, 0, 0));
  // Ends the use of the list while the host that holds it is still alive.
  SetColorList(nullptr);
}

}  // namespace
