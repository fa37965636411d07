#include "engine/app/key_value_dictionary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/kernel_classes.h"
#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"
#include "tests/support/temp_folder.h"

namespace {

class KeyValueDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeWYMKernelClasses(); }

  std::string Write(const std::string& text) {
    const std::string path = folder / "map";
    std::ofstream(path) << text;
    return path;
  }
  std::string Read(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }
  static void Free(MapDictionary* map) {
    if (map) TreeNode::Free(map);
  }

  AppContext context;
  TempFolder folder;
};

TEST_F(KeyValueDictionaryTest, PairsOfNamesAndStringsAreRead) {
  struct Case {
    const char* text;
    size_t entries;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"key1 \"one\"\n\tkey2 two", 2, "key2", "two"},
      {"12 \"v\" k w", 1, "k", "w"},
      {"\"a b\" \"x y\" c 5", 1, "a b", "x y"},
  };
  for (const Case& c : cases) {
    MapDictionary* map = LoadKeyValueDictionary(Write(c.text).c_str(), nullptr);
    ASSERT_NE(map, nullptr) << c.text;
    EXPECT_EQ(ChildrenOf(map).size(), c.entries) << c.text;
    EXPECT_STREQ(map->Map(c.key), c.value) << c.text;
    Free(map);
  }
  MapDictionary* map = LoadKeyValueDictionary(Write("key1 \"one\" key2 two").c_str(), nullptr);
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->Map("key1"), "one");
  Free(map);
}

TEST_F(KeyValueDictionaryTest, NoUsablePairGivesNoMap) {
  for (const char* text : {"key", "", "12 13 k w"})
    EXPECT_EQ(LoadKeyValueDictionary(Write(text).c_str(), nullptr), nullptr) << text;
  EXPECT_EQ(LoadKeyValueDictionary((folder / "missing").c_str(), nullptr), nullptr);
}

TEST_F(KeyValueDictionaryTest, SavedMapsReadBackTheSame) {
  MapDictionary* map =
      LoadKeyValueDictionary(Write("plain \"a \\\"quoted\\\" text\" \"two words\" x empty \"\"").c_str(), nullptr);
  ASSERT_NE(map, nullptr);
  const std::string saved = folder / "sub/saved";
  SaveKeyValueDictionary(map, saved.c_str());
  const std::string text = Read(saved);
  EXPECT_NE(text.find("plain\t\t\"a \\\"quoted\\\" text\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"two words\"\t\t\"x\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("empty\t\t\"\"\n"), std::string::npos) << text;
  MapDictionary* again = LoadKeyValueDictionary(saved.c_str(), nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(again->Map("plain"), "a \"quoted\" text");
  EXPECT_STREQ(again->Map("two words"), "x");
  EXPECT_STREQ(again->Map("empty"), "") << "an entry without a value keeps its place";
  Free(map);
  Free(again);
}

TEST_F(KeyValueDictionaryTest, MergingAddsAndReplacesButNeverClears) {
  MapDictionary* target = LoadKeyValueDictionary(Write("a old b keep").c_str(), nullptr);
  MapDictionary* source = LoadKeyValueDictionary(Write("a new b \"\" c added").c_str(), nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(source, nullptr);
  MergeMapDictionary(target, source);
  EXPECT_STREQ(target->Map("a"), "new");
  EXPECT_STREQ(target->Map("b"), "keep");
  EXPECT_STREQ(target->Map("c"), "added");
  EXPECT_STREQ(source->Map("a"), "new");
  Free(target);
  Free(source);
}

TEST_F(KeyValueDictionaryTest, UpdatingAFileSetsItsEntriesAndKeepsTheRest) {
  const std::string path = Write("key1 \"one\" key2 two");
  const char* keys[] = {"start_file", "key2", "", "key3"};
  const char* values[] = {"", "", "x", "three"};
  UpdateKeyValueFile(path.c_str(), keys, values);
  MapDictionary* map = LoadKeyValueDictionary(path.c_str(), nullptr);
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->Map("key1"), "one");
  EXPECT_EQ(map->MyChild("start_file"), nullptr) << "an empty value adds no entry";
  EXPECT_STREQ(map->Map("key2"), "") << "an empty value clears the entry's";
  EXPECT_STREQ(map->Map("key3"), "three");
  Free(map);
  const std::string fresh = folder / "fresh";
  const char* one[] = {"a"};
  const char* value[] = {"b"};
  UpdateKeyValueFile(fresh.c_str(), one, value);
  map = LoadKeyValueDictionary(fresh.c_str(), nullptr);
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->Map("a"), "b");
  Free(map);
}

}  // namespace
