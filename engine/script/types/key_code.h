// Key codes: how keyboard keys travel through the engine. Printable keys are
// their own characters (letters in lower case); the other keys are small
// numbers, and the function keys lie from 0x10000000 up.
#pragma once

#include <string>

enum EngineKey : unsigned {
  kKeyBack = 1,
  kKeyEnter = 2,
  kKeyExit = 3,  // Cancel
  kKeyEsc = 4,
  kKeyTab = 5,
  kKeyTabBack = 6,  // Shift+Tab
  kKeyIns = 7,
  kKeyDel = 8,
  kKeyLeft = 9,
  kKeyRight = 10,
  kKeyUp = 11,
  kKeyDown = 12,
  kKeyHome = 13,
  kKeyEnd = 14,
  kKeyPgUp = 15,
  kKeyPgDn = 16,
  kKeyTop = 17,     // Shift+Page Up
  kKeyBottom = 18,  // Shift+Page Down
  kKeyControl = 19,
  kKeyShift = 20,
  kKeyCtrl = 21,
  kKeyAlt = 22,
  kKeySpace = 32,
  kKeyF1 = 0x10000000,  // F1 to F16 are kKeyF1 to kKeyF1 + 15
  kKeyF10 = 0x10000009,
  kKeyFunction = 0x10000000,  // the bit every function key carries
};

// The key code of a virtual-key number (engine/os/key_codes.h); 0 for keys
// without one.
unsigned MapKey(unsigned virtualKey);

// The name of a key code: the special keys by their names ("Enter", "F10"),
// printable characters by a word ("lbracket:", "Zero", "space"), letters by
// themselves; the empty text for a code without a name.
std::string KeyName(unsigned key);
// The unshifted key of a shifted one on a US keyboard ('A' gives 'a', '!'
// gives '1', TabBack gives Tab); false with `out` 0 for any other key.
bool GetLowercaseKey(unsigned key, unsigned& out);
// The shifted key, the inverse of GetLowercaseKey.
bool GetUppercaseKey(unsigned key, unsigned& out);
// The code of a name that a "KeySym" literal writes after the prefix Key_
// ("Enter", "F1" to "F16", ...); false for any other name, the printable
// key names and "TabBack", "Top" and "Bottom" included.
bool KeySymCode(const char* name, unsigned& out);
