/*
 * Checks that key literals and key codes map onto each other. A key is one unsigned number, read
 * from a quoted character, an integer or a Key_ name, and the writer picks whichever form reads
 * back as the same number.
 */
#include "engine/script/types/type_key_sym.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "tests/script/types/literal_test_util.h"

namespace {

using literal_testing::Read;
using literal_testing::ReadLiteral;

TEST(KeySymTest, LiteralsAreCharactersIntegersAndKeyNames) {
  testing_support::ScriptHost host;
  ObjType* keySym = KernelType(kKernelKeySym);
  ASSERT_NE(keySym, nullptr);
  EXPECT_EQ(keySym->Tag(), 11u);
  EXPECT_EQ(keySym->SuperClass(), KernelType(kKernelNumeric));
  // Function keys count up from 0x10000000, so Key_F10 is 0x10000000 + 9. Names have to match
  // exactly: a different case, a leading zero or F17 answers 0, and then the value is not checked.
  const struct {
    const char* text;
    long answer;
    unsigned key;
  } cases[] = {
      {"Key_F10", 4, 0x10000009}, {"Key_F1", 4, 0x10000000}, {"Key_Enter", 4, 2},
      {"Key_Ctrl", 4, 21},        {"'x'", 4, 'x'},           {"65", 4, 65},
      {"Key_F17", 0, 0},          {"Key_TabBack", 0, 0},     {"Key_up", 0, 0},
      {"Key_F01", 0, 0},          {"Enter", 0, 0},           {"\"a\"", 0, 0},
  };
  for (const auto& c : cases) {
    Read read;
    ReadLiteral(keySym, c.text, read);
    EXPECT_EQ(read.answer, c.answer) << c.text;
    if (c.answer) {
      EXPECT_EQ(read.value.value.u, c.key) << c.text;
    }
  }
}

TEST(KeySymTest, EveryKeyIsWrittenAsTheLiteralThatReadsItBack) {
  testing_support::ScriptHost host;
  ObjType* keySym = KernelType(kKernelKeySym);
  ASSERT_NE(keySym, nullptr);
  // Printable characters are written in quotes, except the space, the quote and the backslash,
  // which are written as decimal numbers. Codes whose names the reader does not know also fall
  // back to a number: Key_TabBack is refused above, so kKeyTabBack is written as 6.
  const struct {
    unsigned key;
    const char* text;
  } cases[] = {
      {'a', "'a'"},         {'B', "'B'"},           {'~', "'~'"},          {' ', "32"},
      {'\'', "39"},         {'\\', "92"},           {kKeyLeft, "Key_Left"}, {kKeyF10, "Key_F10"},
      {kKeyTabBack, "6"},   {kKeyTop, "17"},        {0, "0"},              {200, "200"},
  };
  for (const auto& c : cases) {
    uint32_t stored = c.key;
    const std::string text = literal_testing::TextOf(keySym, &stored);
    EXPECT_EQ(text, c.text) << c.key;
    Read read;
    ReadLiteral(keySym, text.c_str(), read);
    EXPECT_EQ(read.answer, 4) << text;
    EXPECT_EQ(read.value.value.u, c.key) << text;
  }
}

}  // namespace
