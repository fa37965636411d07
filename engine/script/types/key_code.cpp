#include "engine/script/types/key_code.h"

#include <charconv>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "engine/os/key_codes.h"

unsigned MapKey(unsigned virtualKey) {
  switch (virtualKey) {
    case kVkCancel:
      return kKeyExit;
    case kVkBack:
      return kKeyBack;
    case kVkTab:
      return kKeyTab;
    case kVkReturn:
      return kKeyEnter;
    case kVkShift:
      return kKeyShift;
    case kVkControl:
      return kKeyCtrl;
    case kVkMenu:
      return kKeyAlt;
    case kVkEscape:
      return kKeyEsc;
    case kVkSpace:
      return kKeySpace;
    case kVkPrior:
      return kKeyPgUp;
    case kVkNext:
      return kKeyPgDn;
    case kVkEnd:
      return kKeyEnd;
    case kVkHome:
      return kKeyHome;
    case kVkLeft:
      return kKeyLeft;
    case kVkUp:
      return kKeyUp;
    case kVkRight:
      return kKeyRight;
    case kVkDown:
      return kKeyDown;
    case kVkInsert:
      return kKeyIns;
    case kVkDelete:
      return kKeyDel;
    case kVkOem1:
      return ';';
    case kVkOemPlus:
      return '=';
    case kVkOemComma:
      return ',';
    case kVkOemMinus:
      return '-';
    case kVkOemPeriod:
      return '.';
    case kVkOem2:
      return '/';
    case kVkOem3:
    case kVkOem7:
      return '\'';
    case kVkOem5:
      return '\\';
    default:
      break;
  }
  if (virtualKey >= unsigned(kVk0) && virtualKey <= unsigned(kVk0) + 9) return virtualKey;
  if (virtualKey >= unsigned(kVkA) && virtualKey < unsigned(kVkA) + 26) return virtualKey - kVkA + 'a';
  if (virtualKey >= unsigned(kVkF1) && virtualKey < unsigned(kVkF1) + 16) return kKeyF1 + (virtualKey - kVkF1);
  return 0;
}

namespace {

struct NamedKey {
  unsigned key;
  const char* name;
};

// The special keys that a "KeySym" literal may name, in the order of their codes.
constexpr NamedKey kSpecialKeys[] = {
    {kKeyBack, "Back"},       {kKeyEnter, "Enter"}, {kKeyExit, "Exit"}, {kKeyEsc, "Esc"},     {kKeyTab, "Tab"},
    {kKeyIns, "Ins"},         {kKeyDel, "Del"},     {kKeyLeft, "Left"}, {kKeyRight, "Right"}, {kKeyUp, "Up"},
    {kKeyDown, "Down"},       {kKeyHome, "Home"},   {kKeyEnd, "End"},   {kKeyPgUp, "PgUp"},   {kKeyPgDn, "PgDn"},
    {kKeyControl, "Control"}, {kKeyShift, "Shift"}, {kKeyCtrl, "Ctrl"}, {kKeyAlt, "Alt"},
};

// Named only by KeyName.
constexpr NamedKey kShiftedMoveKeys[] = {{kKeyTabBack, "TabBack"}, {kKeyTop, "Top"}, {kKeyBottom, "Bottom"}};

constexpr NamedKey kPrintableKeys[] = {
    {32, "space"},     {33, "exclam"},     {34, "quote"},   {35, "numsign"},   {36, "dollar"},    {37, "percent"},
    {38, "ampersand"}, {39, "apostrophe"}, {40, "lparent"}, {41, "rparent"},   {42, "asterisk"},  {43, "plus"},
    {44, "comma"},     {45, "minus"},      {46, "period"},  {47, "slash"},     {48, "Zero"},      {49, "One"},
    {50, "Two"},       {51, "Three"},      {52, "Four"},    {53, "Five"},      {54, "Six"},       {55, "Seven"},
    {56, "Eight"},     {57, "Nine"},       {58, "colon"},   {59, "semicolon"}, {60, "less"},      {61, "equal"},
    {62, "greater"},   {63, "question"},   {64, "at"},      {91, "lbracket:"}, {92, "backslash"}, {93, "rbracket"},
    {94, "circum"},    {95, "underscore"}, {96, "grave"},
};

constexpr int kFunctionKeys = 16;

// Shifted and unshifted characters of a US keyboard, and the shifted move keys.
constexpr std::pair<unsigned, unsigned> kShiftPairs[] = {
    {'!', '1'},
    {'@', '2'},
    {'#', '3'},
    {'$', '4'},
    {'%', '5'},
    {'^', '6'},
    {'&', '7'},
    {'*', '8'},
    {'(', '9'},
    {')', '0'},
    {'_', '-'},
    {'+', '='},
    {':', ';'},
    {'<', ','},
    {'>', '.'},
    {'?', '/'},
    {'|', '\\'},
    {'~', '`'},
    {kKeyTabBack, kKeyTab},
    {kKeyTop, kKeyPgUp},
    {kKeyBottom, kKeyPgDn},
};

const char* TableName(std::span<const NamedKey> table, unsigned key) {
  for (const NamedKey& entry : table)
    if (entry.key == key) return entry.name;
  return nullptr;
}

}  // namespace

std::string KeyName(unsigned key) {
  if (const char* name = TableName(kSpecialKeys, key)) return name;
  if (const char* name = TableName(kShiftedMoveKeys, key)) return name;
  if (const char* name = TableName(kPrintableKeys, key)) return name;
  if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z')) return std::string(1, char(key));
  if (key >= kKeyF1 && key < kKeyF1 + kFunctionKeys) return "F" + std::to_string(key - kKeyF1 + 1);
  return {};
}

bool GetLowercaseKey(unsigned key, unsigned& out) {
  out = 0;
  if (key >= 'A' && key <= 'Z') {
    out = key - 'A' + 'a';
    return true;
  }
  for (const auto& [shifted, plain] : kShiftPairs)
    if (shifted == key) {
      out = plain;
      return true;
    }
  return false;
}

bool GetUppercaseKey(unsigned key, unsigned& out) {
  out = 0;
  if (key >= 'a' && key <= 'z') {
    out = key - 'a' + 'A';
    return true;
  }
  for (const auto& [shifted, plain] : kShiftPairs)
    if (plain == key) {
      out = shifted;
      return true;
    }
  return false;
}

bool KeySymCode(const char* name, unsigned& out) {
  if (!name) return false;
  for (const NamedKey& entry : kSpecialKeys)
    if (std::strcmp(entry.name, name) == 0) {
      out = entry.key;
      return true;
    }
  if (name[0] != 'F') return false;
  const std::string_view digits(name + 1);
  unsigned number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || digits[0] == '0' || number < 1 ||
      number > unsigned(kFunctionKeys))
    return false;
  out = kKeyF1 + number - 1;
  return true;
}
