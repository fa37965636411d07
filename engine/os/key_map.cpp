/*
 * Translates X11 keysyms in three ways: into the engine's virtual-key numbers, into the character
 * a key types and into a modifier flag. The three functions share no state and do not call one
 * another, so they can be asked in any order about the same keysym. Contiguous blocks of keysyms
 * are translated by arithmetic, the rest by a table or a switch. An answer of 0 means that nothing
 * matched.
 */
#include "engine/os/key_map.h"

#include <X11/keysym.h>

#include "engine/os/event.h"
#include "engine/os/key_codes.h"

namespace os {
namespace {

// Several keysyms may name the same key, but a keysym belongs in one row only, as the search stops
// at the first match.
struct KeyPair {
  uint32_t keysym;
  int key;
};

// Holds keysyms that the range tests in VirtualKeyFromKeysym do not cover, so letters, plain
// digits, keypad digits and function keys are absent. Left and right Shift, Control and Alt give
// the side-neutral number, and shifted punctuation gives the number of its partner on a US
// keyboard: semicolon and colon are both kVkOem1.
constexpr KeyPair kKeyTable[] = {
    {XK_BackSpace, kVkBack},
    {XK_Tab, kVkTab},
    {XK_ISO_Left_Tab, kVkTab},
    {XK_Clear, kVkClear},
    {XK_Return, kVkReturn},
    {XK_KP_Enter, kVkReturn},
    {XK_Pause, kVkPause},
    {XK_Break, kVkCancel},
    {XK_Scroll_Lock, kVkScroll},
    {XK_Sys_Req, kVkSnapshot},
    {XK_Print, kVkSnapshot},
    {XK_Escape, kVkEscape},
    {XK_Delete, kVkDelete},
    {XK_Home, kVkHome},
    {XK_Left, kVkLeft},
    {XK_Up, kVkUp},
    {XK_Right, kVkRight},
    {XK_Down, kVkDown},
    {XK_Prior, kVkPrior},
    {XK_Next, kVkNext},
    {XK_End, kVkEnd},
    {XK_Begin, kVkClear},
    {XK_Select, kVkSelect},
    {XK_Execute, kVkExecute},
    {XK_Insert, kVkInsert},
    {XK_Menu, kVkApps},
    {XK_Help, kVkHelp},
    {XK_Cancel, kVkCancel},
    {XK_Num_Lock, kVkNumLock},
    {XK_KP_Space, kVkSpace},
    {XK_KP_Tab, kVkTab},
    {XK_KP_Home, kVkHome},
    {XK_KP_Left, kVkLeft},
    {XK_KP_Up, kVkUp},
    {XK_KP_Right, kVkRight},
    {XK_KP_Down, kVkDown},
    {XK_KP_Prior, kVkPrior},
    {XK_KP_Next, kVkNext},
    {XK_KP_End, kVkEnd},
    {XK_KP_Begin, kVkClear},
    {XK_KP_Insert, kVkInsert},
    {XK_KP_Delete, kVkDelete},
    {XK_KP_Multiply, kVkMultiply},
    {XK_KP_Add, kVkAdd},
    {XK_KP_Separator, kVkSeparator},
    {XK_KP_Subtract, kVkSubtract},
    {XK_KP_Decimal, kVkDecimal},
    {XK_KP_Divide, kVkDivide},
    {XK_Shift_L, kVkShift},
    {XK_Shift_R, kVkShift},
    {XK_Control_L, kVkControl},
    {XK_Control_R, kVkControl},
    {XK_Alt_L, kVkMenu},
    {XK_Alt_R, kVkMenu},
    {XK_Meta_L, kVkMenu},
    {XK_Meta_R, kVkMenu},
    {XK_ISO_Level3_Shift, kVkMenu},
    {XK_Caps_Lock, kVkCapital},
    {XK_Super_L, kVkLWin},
    {XK_Super_R, kVkRWin},
    {XK_space, kVkSpace},
    {XK_semicolon, kVkOem1},
    {XK_colon, kVkOem1},
    {XK_equal, kVkOemPlus},
    {XK_plus, kVkOemPlus},
    {XK_comma, kVkOemComma},
    {XK_less, kVkOemComma},
    {XK_minus, kVkOemMinus},
    {XK_underscore, kVkOemMinus},
    {XK_period, kVkOemPeriod},
    {XK_greater, kVkOemPeriod},
    {XK_slash, kVkOem2},
    {XK_question, kVkOem2},
    {XK_grave, kVkOem3},
    {XK_asciitilde, kVkOem3},
    {XK_bracketleft, kVkOem4},
    {XK_braceleft, kVkOem4},
    {XK_backslash, kVkOem5},
    {XK_bar, kVkOem5},
    {XK_bracketright, kVkOem6},
    {XK_braceright, kVkOem6},
    {XK_apostrophe, kVkOem7},
    {XK_quotedbl, kVkOem7},
    // Shifted digits of a US keyboard name their digit key.
    {XK_exclam, kVk0 + 1},
    {XK_at, kVk0 + 2},
    {XK_numbersign, kVk0 + 3},
    {XK_dollar, kVk0 + 4},
    {XK_percent, kVk0 + 5},
    {XK_asciicircum, kVk0 + 6},
    {XK_ampersand, kVk0 + 7},
    {XK_asterisk, kVk0 + 8},
    {XK_parenleft, kVk0 + 9},
    {XK_parenright, kVk0},
};

}  // namespace

// Tries the ranges before the linear search of the table. Both cases of a letter give one number:
// XK_c and XK_C are each kVkA + 2, which is 0x43.
int VirtualKeyFromKeysym(uint32_t keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return kVkA + int(keysym - XK_a);
  if (keysym >= XK_A && keysym <= XK_Z) return kVkA + int(keysym - XK_A);
  if (keysym >= XK_0 && keysym <= XK_9) return kVk0 + int(keysym - XK_0);
  // Keypad digits stay apart from the top row: XK_KP_5 gives 0x65, XK_5 gives 0x35. With Num Lock
  // off the keypad sends symbols such as XK_KP_Home, which the table maps to the navigation keys.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return kVkNumpad0 + int(keysym - XK_KP_0);
  if (keysym >= XK_F1 && keysym <= XK_F24) return kVkF1 + int(keysym - XK_F1);
  if (keysym >= XK_KP_F1 && keysym <= XK_KP_F4) return kVkF1 + int(keysym - XK_KP_F1);
  for (const KeyPair& pair : kKeyTable) {
    if (pair.keysym == keysym) return pair.key;
  }
  return 0;
}

// Control and keypad keysyms lie outside the Latin-1 ranges, so they are spelled out in the
// switch; a Latin-1 keysym already equals its code point.
uint32_t UnicodeFromKeysym(uint32_t keysym) {
  switch (keysym) {
    case XK_BackSpace: return 0x08;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab: return 0x09;
    case XK_Return:
    case XK_KP_Enter: return 0x0D;
    case XK_Escape: return 0x1B;
    case XK_KP_Space: return 0x20;
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    default: break;
  }
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return '0' + (keysym - XK_KP_0);
  // The currency symbols (the euro among them) keep their old numbers.
  if (keysym >= 0x20A0 && keysym <= 0x20AC) return keysym;
  // The gap from 0x7F to 0x9F holds control codes, not printable characters, and ends in the final
  // 0.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return keysym;
  // These keysyms are the code point plus 0x01000000: 0x01000416 gives 0x0416.
  if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) return keysym - 0x01000000;
  return 0;
}

// XK_ISO_Level3_Shift is kVkMenu in the key table but gives 0 here, so it does not count as
// kModAlt.
uint32_t ModifierFromKeysym(uint32_t keysym) {
  switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R: return kModShift;
    case XK_Control_L:
    case XK_Control_R: return kModControl;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return kModAlt;
    default: return 0;
  }
}

}  // namespace os
