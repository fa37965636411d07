// Key numbers of the engine: the virtual-key numbers that scripts, recorded
// user actions and key tables were written against. The Linux layer maps the
// X key symbols onto these; letters and digits are their upper-case ASCII codes.
#pragma once

enum VirtualKey : int {
  kVkNone = 0x00,
  kVkLButton = 0x01,
  kVkRButton = 0x02,
  kVkCancel = 0x03,
  kVkMButton = 0x04,
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkClear = 0x0C,
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,  // Alt
  kVkPause = 0x13,
  kVkCapital = 0x14,  // Caps Lock
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkPrior = 0x21,  // Page Up
  kVkNext = 0x22,   // Page Down
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkSelect = 0x29,
  kVkPrint = 0x2A,
  kVkExecute = 0x2B,
  kVkSnapshot = 0x2C,  // Print Screen
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVkHelp = 0x2F,
  kVk0 = 0x30,  // '0' to '9' are 0x30 to 0x39
  kVkA = 0x41,  // 'A' to 'Z' are 0x41 to 0x5A
  kVkLWin = 0x5B,
  kVkRWin = 0x5C,
  kVkApps = 0x5D,
  kVkNumpad0 = 0x60,  // to kVkNumpad0 + 9
  kVkMultiply = 0x6A,
  kVkAdd = 0x6B,
  kVkSeparator = 0x6C,
  kVkSubtract = 0x6D,
  kVkDecimal = 0x6E,
  kVkDivide = 0x6F,
  kVkF1 = 0x70,  // F1 to F24 are 0x70 to 0x87
  kVkNumLock = 0x90,
  kVkScroll = 0x91,
  kVkLShift = 0xA0,
  kVkRShift = 0xA1,
  kVkLControl = 0xA2,
  kVkRControl = 0xA3,
  kVkLMenu = 0xA4,
  kVkRMenu = 0xA5,
  kVkOem1 = 0xBA,       // ';:' on a US keyboard
  kVkOemPlus = 0xBB,    // '=+'
  kVkOemComma = 0xBC,   // ',<'
  kVkOemMinus = 0xBD,   // '-_'
  kVkOemPeriod = 0xBE,  // '.>'
  kVkOem2 = 0xBF,       // '/?'
  kVkOem3 = 0xC0,       // '`~'
  kVkOem4 = 0xDB,       // '[{'
  kVkOem5 = 0xDC,       // '\|'
  kVkOem6 = 0xDD,       // ']}'
  kVkOem7 = 0xDE,       // ''"'
  kVkOem102 = 0xE2,     // the extra key beside left Shift on ISO keyboards
};
