/*
 * Checks the two steps from a keyboard event to a script key: MapKey turns a virtual key into an
 * engine code, and KeyName, GetLowercaseKey and GetUppercaseKey work on such codes. Code 0 means
 * no key throughout.
 */
#include "engine/script/types/key_code.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/os/key_codes.h"

namespace {

// Letters map to lower case and function keys count up from 0x10000000, so 0x7B, eleven after F1,
// gives 0x1000000B. The range ends at 0x7F; 0x80 already gives 0. Two virtual keys may share a
// code, as both quote entries do.
TEST(MapKeyTest, VirtualKeysGiveEngineKeyCodes) {
  const struct {
    unsigned virtualKey;
    unsigned key;
  } cases[] = {
      {kVkBack, 1},       {kVkReturn, 2},  {kVkCancel, 3},   {kVkEscape, 4},  {kVkTab, 5},         {kVkInsert, 7},
      {kVkDelete, 8},     {kVkLeft, 9},    {kVkRight, 10},   {kVkUp, 11},     {kVkDown, 12},       {kVkHome, 13},
      {kVkEnd, 14},       {kVkPrior, 15},  {kVkNext, 16},    {kVkShift, 20},  {kVkControl, 21},    {kVkMenu, 22},
      {kVkSpace, 32},     {kVkA, 'a'},     {kVkA + 25, 'z'}, {kVk0 + 7, '7'}, {kVkF1, 0x10000000}, {0x7B, 0x1000000B},
      {0x7F, 0x1000000F}, {0x80, 0},       {kVkOem1, ';'},   {kVkOem3, '\''}, {kVkOem7, '\''},     {kVkOem5, '\\'},
      {219, 0},           {kVkLButton, 0}, {kVkNumpad0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MapKey(c.virtualKey), c.key) << "virtual key " << c.virtualKey;
}

}  // namespace

namespace {

TEST(KeyNameTest, CodesAreNamedByTheirTables) {
  const struct {
    unsigned key;
    const char* name;
  } cases[] = {
      {91, "lbracket:"}, {93, "rbracket"}, {'a', "a"},      {'A', "A"},          {200, ""},
      {1, "Back"},       {6, "TabBack"},   {19, "Control"}, {0x10000009, "F10"}, {0x1000000F, "F16"},
      {0x10000010, ""},  {48, "Zero"},     {32, "space"},   {96, "grave"},       {0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << c.key;
}

TEST(KeyNameTest, ShiftedKeysFoldBothWays) {
  // Starts at 99 so that the 0 found afterwards proves a failed lookup overwrites it.
  unsigned out = 99;
  EXPECT_FALSE(GetLowercaseKey('"', out));
  EXPECT_EQ(out, 0u);
  const struct {
    unsigned shifted;
    unsigned plain;
  } pairs[] = {{'A', 'a'}, {'!', '1'}, {'@', '2'}, {'~', '`'}, {'|', '\\'}, {6, 5}, {17, 15}, {18, 16}};
  for (const auto& p : pairs) {
    ASSERT_TRUE(GetLowercaseKey(p.shifted, out)) << p.shifted;
    EXPECT_EQ(out, p.plain);
    ASSERT_TRUE(GetUppercaseKey(p.plain, out)) << p.plain;
    EXPECT_EQ(out, p.shifted);
  }
  // A key that is already the shifted one has no further upper case.
  EXPECT_FALSE(GetUppercaseKey('A', out));
}

}  // namespace
