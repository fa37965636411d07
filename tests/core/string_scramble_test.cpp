/*
 * Checks the password key and the text scrambling that undoes itself when applied twice.
 * EncrypteString hands back a new buffer through its out parameter and returns the byte count, so
 * the tests read the result by length and release it with MemFree before out is used again.
 */
#include "engine/core/string_scramble.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/memory.h"

namespace {

TEST(StringScramble, KeysArePositiveAndStableAndNullGivesZero) {
  EXPECT_EQ(psw2key(nullptr), 0);
  for (const char* password : {"", "a", "secret", "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"}) {
    EXPECT_GT(psw2key(password), 0) << password;
    EXPECT_EQ(psw2key(password), psw2key(password));
  }
  // A change of case in one letter is enough to give another key.
  EXPECT_NE(psw2key("secret"), psw2key("secreT"));
}

TEST(StringScramble, ScramblingTwiceGivesTheTextBackAndStopsAt254Bytes) {
  char* out = nullptr;
  int length = -1;
  EXPECT_EQ(EncrypteString(nullptr, out, length), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(EncrypteString("", out, length), 0);
  EXPECT_EQ(length, 0);

  ASSERT_EQ(EncrypteString("password", out, length), 8);
  EXPECT_NE(std::string(out, 8), "password");
  const std::string once(out, 8);
  MemFree(out);
  // The same text scrambles alike: a typed password is compared this way.
  ASSERT_EQ(EncrypteString("password", out, length), 8);
  EXPECT_EQ(std::string(out, 8), once);
  char* back = nullptr;
  EncrypteString(out, back, length);
  EXPECT_EQ(std::string(back, 8), "password");
  MemFree(out);
  MemFree(back);

  const std::string longText(300, 'x');
  EXPECT_EQ(EncrypteString(longText.c_str(), out, length), 254);
  // Of the 300 bytes 254 are kept, and a zero follows them at index 254.
  EXPECT_EQ(out[254], 0);
  MemFree(out);
}

}  // namespace
