#include "engine/core/key_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory.h"

namespace {

// Keys of every size class and beyond, made in numbers that take several
// slabs, keep their text while the others are made and released.
TEST(KeyStore, KeysKeepTheirTextAndPlaceWhileOthersComeAndGo) {
  KeyStore store;
  const long blocksBefore = MemBlocksInUse();
  std::vector<std::string> texts;
  std::vector<char*> keys;
  for (int i = 0; i < 12000; ++i) {
    texts.push_back(std::string(size_t(i % 90), char('a' + i % 26)) + std::to_string(i));
    keys.push_back(store.Copy(texts.back().c_str(), texts.back().size()));
  }
  for (size_t i = 0; i < keys.size(); i += 2) store.Release(keys[i]);
  for (size_t i = 0; i < keys.size(); i += 2) keys[i] = store.Copy(texts[i].c_str(), texts[i].size());
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(texts[i], keys[i]) << i;
  for (char* key : keys) store.Release(key);
  // Long keys live on the engine heap and went back to it.
  EXPECT_EQ(MemBlocksInUse(), blocksBefore);
}

TEST(KeyStore, AReleasedBlockIsTheNextOfItsSize) {
  KeyStore store;
  char* first = store.Copy("abc", 3);
  store.Release(first);
  EXPECT_EQ(store.Copy("xyz", 3), first);
  EXPECT_STREQ(first, "xyz");
  store.Release(first);
}

}  // namespace
