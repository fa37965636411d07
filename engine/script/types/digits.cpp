/*
 * Turns digits and whole texts into numbers through one loop that is handed the digit function of
 * its base, and tells which characters an input field of that base lets through.
 */
#include "engine/script/types/digits.h"

namespace {

bool OutsideInput(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 32 || u >= 127;
}

uint32_t Number(const char* text, uint32_t base, int (*digit)(char)) {
  uint32_t value = 0;
  if (!text) return 0;
  // The loop does not stop at a foreign character, which still shifts the number by one place:
  // "1x2" in base 10 goes 1, 10, 102.
  for (; *text; ++text) value = value * base + uint32_t(digit(*text));
  return value;
}

}  // namespace

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int DecimalDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }
int BinaryDigit(char c) { return c == '1' ? 1 : 0; }

bool VerifyHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || OutsideInput(c);
}
bool VerifyDecimal(char c) { return (c >= '0' && c <= '9') || OutsideInput(c); }
bool VerifyBinary(char c) { return c == '0' || c == '1' || OutsideInput(c); }

uint32_t GetHexNumber(const char* text) { return Number(text, 16, HexDigit); }
uint32_t GetDecimal(const char* text) { return Number(text, 10, DecimalDigit); }
uint32_t GetBinary(const char* text) { return Number(text, 2, BinaryDigit); }
