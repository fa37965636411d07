#include "engine/script/types/key_code.h"

#include "engine/os/key_codes.h"

unsigned MapKey(unsigned virtualKey) {
  switch (virtualKey) {
    case kVkCancel: return kKeyExit;
    case kVkBack: return kKeyBack;
    case kVkTab: return kKeyTab;
    case kVkReturn: return kKeyEnter;
    case kVkShift: return kKeyShift;
    case kVkControl: return kKeyCtrl;
    case kVkMenu: return kKeyAlt;
    case kVkEscape: return kKeyEsc;
    case kVkSpace: return kKeySpace;
    case kVkPrior: return kKeyPgUp;
    case kVkNext: return kKeyPgDn;
    case kVkEnd: return kKeyEnd;
    case kVkHome: return kKeyHome;
    case kVkLeft: return kKeyLeft;
    case kVkUp: return kKeyUp;
    case kVkRight: return kKeyRight;
    case kVkDown: return kKeyDown;
    case kVkInsert: return kKeyIns;
    case kVkDelete: return kKeyDel;
    case kVkOem1: return ';';
    case kVkOemPlus: return '=';
    case kVkOemComma: return ',';
    case kVkOemMinus: return '-';
    case kVkOemPeriod: return '.';
    case kVkOem2: return '/';
    case kVkOem3:
    case kVkOem7: return '\'';
    case kVkOem5: return '\\';
    default: break;
  }
  if (virtualKey >= unsigned(kVk0) && virtualKey <= unsigned(kVk0) + 9) return virtualKey;
  if (virtualKey >= unsigned(kVkA) && virtualKey < unsigned(kVkA) + 26) return virtualKey - kVkA + 'a';
  if (virtualKey >= unsigned(kVkF1) && virtualKey < unsigned(kVkF1) + 16) return kKeyF1 + (virtualKey - kVkF1);
  return 0;
}
