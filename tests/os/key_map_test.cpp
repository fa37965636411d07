// Key symbols to engine key numbers and characters.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "engine/os/event.h"
#include "engine/os/key_codes.h"
#include "engine/os/key_map.h"

namespace os {
namespace {

// Keysyms from the X11 headers go through three independent conversions: to a virtual key number,
// to a Unicode character and to a modifier bit. No state is shared, so each check is a plain pair
// of input and expected result. In all three, 0 is the answer for a keysym that has no
// counterpart.
TEST(KeyMapTest, KeysymsGiveVirtualKeys) {
  const struct {
    uint32_t keysym;
    // Letters, digits and function keys are numbered in a row, so Z is kVkA + 25 and F12 is kVkF1
    // + 11. Several keysyms may share a key, as the two Enter keys do.
    int key;
  } cases[] = {
      {XK_a, kVkA},         {XK_Z, kVkA + 25},       {XK_0, kVk0},          {XK_9, kVk0 + 9},
      {XK_F1, kVkF1},       {XK_F12, kVkF1 + 11},    {XK_KP_3, kVkNumpad0 + 3}, {XK_KP_Add, kVkAdd},
      {XK_Return, kVkReturn}, {XK_KP_Enter, kVkReturn}, {XK_Escape, kVkEscape}, {XK_BackSpace, kVkBack},
      {XK_Tab, kVkTab},     {XK_ISO_Left_Tab, kVkTab}, {XK_Prior, kVkPrior}, {XK_Next, kVkNext},
      {XK_Home, kVkHome},   {XK_End, kVkEnd},        {XK_Left, kVkLeft},     {XK_Down, kVkDown},
      {XK_Insert, kVkInsert}, {XK_Delete, kVkDelete}, {XK_Shift_R, kVkShift}, {XK_Control_L, kVkControl},
      {XK_Alt_L, kVkMenu},  {XK_space, kVkSpace},    {XK_semicolon, kVkOem1}, {XK_comma, kVkOemComma},
      {XK_minus, kVkOemMinus}, {XK_slash, kVkOem2},  {XK_bracketleft, kVkOem4}, {XK_apostrophe, kVkOem7},
      {XK_KP_Home, kVkHome}, {XK_Caps_Lock, kVkCapital}, {XK_eacute, 0},      {0xFFFFFF, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.key) << std::hex << c.keysym;
}

TEST(KeyMapTest, KeysymsGiveCharacters) {
  EXPECT_EQ(UnicodeFromKeysym(XK_a), uint32_t('a'));
  EXPECT_EQ(UnicodeFromKeysym(XK_Return), 0x0Du);
  EXPECT_EQ(UnicodeFromKeysym(XK_KP_5), uint32_t('5'));
  EXPECT_EQ(UnicodeFromKeysym(XK_udiaeresis), 0xFCu);
  // X11 writes a character without a keysym of its own as 0x1000000 plus its code point, so
  // 0x1000416 gives 0x416.
  EXPECT_EQ(UnicodeFromKeysym(0x1000416), 0x416u);
  // The euro's keysym is not its code point, so this one needs a real translation.
  EXPECT_EQ(UnicodeFromKeysym(XK_EuroSign), 0x20ACu);
  EXPECT_EQ(UnicodeFromKeysym(XK_F1), 0u);
}

TEST(KeyMapTest, KeysymsGiveModifiers) {
  EXPECT_EQ(ModifierFromKeysym(XK_Shift_R), uint32_t(kModShift));
  EXPECT_EQ(ModifierFromKeysym(XK_Control_L), uint32_t(kModControl));
  EXPECT_EQ(ModifierFromKeysym(XK_Alt_L), uint32_t(kModAlt));
  EXPECT_EQ(ModifierFromKeysym(XK_Meta_R), uint32_t(kModAlt));
  // Caps Lock has a virtual key but counts as no modifier.
  EXPECT_EQ(ModifierFromKeysym(XK_Caps_Lock), 0u);
  EXPECT_EQ(ModifierFromKeysym(XK_a), 0u);
}

}  // namespace
}  // namespace os
