#include "engine/core/string_scramble.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory.h"

namespace {

// The key constants. Every stored log-on block was made with them: they
// never change. The inner modulus keeps 255 * (value % inner) + addend
// below 2^31.
constexpr long kKeyStart = 0x2F6B1;
constexpr long kKeyInnerModulus = 8388593;
constexpr long kKeyAddend = 40503;
constexpr long kKeyOuterModulus = 2147483629;
constexpr long kKeyReplacement = 0x5A17C3;
// The built-in text from which the string key is derived.
constexpr char kStringKeyText[] = "Wy7mQ2pL";
constexpr int kScrambledBlockSize = 255;

}  // namespace

long psw2key(const char* password) {
  if (!password) return 0;
  long value = kKeyStart;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(password); *p; ++p)
    value = long(*p) * (value % kKeyInnerModulus) + kKeyAddend;
  const long key = value % kKeyOuterModulus;
  return key ? key : kKeyReplacement;
}

int EncrypteString(const char* text, char*& out, int& outLength) {
  out = nullptr;
  outLength = 0;
  if (!text || !*text) return 0;
  out = static_cast<char*>(MemAlloc(kScrambledBlockSize));
  std::memset(out, 0, kScrambledBlockSize);
  const unsigned long key = static_cast<unsigned long>(psw2key(kStringKeyText));
  int length = 0;
  for (; text[length] && length < kScrambledBlockSize - 1; ++length)
    out[length] = char(uint8_t(text[length]) ^ uint8_t(key >> (8 * (length % 4))));
  outLength = length;
  return length;
}
