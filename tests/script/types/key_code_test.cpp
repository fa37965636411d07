#include <gtest/gtest.h>

#include "engine/os/key_codes.h"
#include "engine/script/types/key_code.h"

namespace {

TEST(MapKeyTest, VirtualKeysGiveEngineKeyCodes) {
  const struct {
    unsigned virtualKey;
    unsigned key;
  } cases[] = {
      {kVkBack, 1},       {kVkReturn, 2},     {kVkCancel, 3},    {kVkEscape, 4},   {kVkTab, 5},
      {kVkInsert, 7},     {kVkDelete, 8},     {kVkLeft, 9},      {kVkRight, 10},   {kVkUp, 11},
      {kVkDown, 12},      {kVkHome, 13},      {kVkEnd, 14},      {kVkPrior, 15},   {kVkNext, 16},
      {kVkShift, 20},     {kVkControl, 21},   {kVkMenu, 22},     {kVkSpace, 32},   {kVkA, 'a'},
      {kVkA + 25, 'z'},   {kVk0 + 7, '7'},    {kVkF1, 0x10000000}, {0x7B, 0x1000000B}, {0x7F, 0x1000000F},
      {0x80, 0},          {kVkOem1, ';'},     {kVkOem3, '\''},   {kVkOem7, '\''},  {kVkOem5, '\\'},
      {219, 0},           {kVkLButton, 0},    {kVkNumpad0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MapKey(c.virtualKey), c.key) << "virtual key " << c.virtualKey;
}

}  // namespace
