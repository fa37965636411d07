/*
 * Checks how the context opens, searches, loads and saves dictionaries, using a temporary folder
 * as the working folder. Opened dictionaries form a list that is searched from the latest to the
 * earliest. Files are looked up in folders below the working folder, and the application's
 * variables are written out when the context is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/kernel_classes.h"
#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"
#include "tests/support/temp_folder.h"

namespace {

class ContextDictionariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The kernel classes are set up after the context exists and before any dictionary is made.
    InitializeWYMKernelClasses();
    context.workingPath = folder.Path();
  }
  void Write(const std::string& relative, const std::string& text) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }
  // With a null key the map stays empty, which OpenDictionary treats as a case of its own. A map
  // with a parent is freed along with that parent.
  MapDictionary* Map(const char* name, NamedObject* parent, const char* key) {
    auto* map = new MapDictionary(name, parent);
    if (key) new MapNode(key, map);
    return map;
  }

  TempFolder folder;
  AppContext context;
};

TEST_F(ContextDictionariesTest, OpenDictionariesAreSearchedNewestFirst) {
  Dictionary* group = new Dictionary("group", nullptr);
  MapDictionary* older = Map("older", group, "shared");
  MapDictionary* newer = Map("newer", group, "shared");
  // Only the older map has "own", so finding it shows that the search goes on past the newest
  // dictionary.
  new MapNode("own", older);
  MapDictionary* empty = Map("empty", nullptr, nullptr);
  context.OpenDictionary(empty, true);
  EXPECT_TRUE(context.openDictionaries.empty()) << "an empty dictionary is ignored";
  context.OpenDictionary(group, true);
  ASSERT_EQ(context.openDictionaries.size(), 2u) << "the group opens its members, not itself";

  SearchResult result;
  context.SearchOpenDictionaries("shared", result);
  ASSERT_TRUE(result.Found());
  // Both maps hold "shared". The group opens "older" and then "newer", so the first hit must lie
  // in "newer".
  EXPECT_EQ(result.FirstFound()->parent, newer);
  SearchResult own;
  context.SearchOpenDictionaries("own", own);
  EXPECT_TRUE(own.Found());
  SearchResult none;
  context.SearchOpenDictionaries("none", none);
  EXPECT_FALSE(none.Found());

  // Both maps are closed before the group that owns them is freed, or the open list would be left
  // with pointers to freed maps.
  context.CloseDictionary(older);
  context.CloseDictionary(newer);
  EXPECT_TRUE(context.openDictionaries.empty());
  TreeNode::Free(group);
  TreeNode::Free(empty);
}

TEST_F(ContextDictionariesTest, DictionaryFilesAreFoundBelowTheWorkingFolder) {
  Write("supp/dictionary/words", "hello \"Hallo\"");
  Dictionary* words = context.LoadDictionary("words");
  ASSERT_NE(words, nullptr);
  EXPECT_STREQ(static_cast<MapDictionary*>(words)->Map("hello"), "Hallo");
  // The loaded dictionary belongs to the caller. It is freed here, and the next call reads from
  // the files again instead of answering with the old map.
  TreeNode::Free(words);
  // Now "words" exists in both places, and the file directly in "supp" is taken before the one in
  // "supp/dictionary".
  Write("supp/words", "hello \"Servus\"");
  words = context.LoadDictionary("words");
  ASSERT_NE(words, nullptr);
  EXPECT_STREQ(static_cast<MapDictionary*>(words)->Map("hello"), "Servus") << "the nearer folder wins";
  TreeNode::Free(words);
  EXPECT_EQ(context.LoadDictionary("missing"), nullptr);
  EXPECT_EQ(context.LoadDictionary("missing.ydic"), nullptr);
}

TEST(ContextDictionaries, TheVariablesAreMadeOnFirstUseAndSavedAtTheEnd) {
  // The folder is declared outside the inner block so that it outlives the first context, whose
  // destruction writes the file that the second context reads.
  TempFolder folder;
  {
    AppContext context;
    InitializeWYMKernelClasses();
    context.workingPath = folder.Path();
    MapDictionary* variables = context.GetAppVariableDic();
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(context.GetAppVariableDic(), variables);
    auto* entry = new MapNode("score", variables);
    // The value is a string made with NewString, handed to the node without a later free in this
    // test.
    entry->value = NewString("12");
  }
  std::stringstream text;
  text << std::ifstream(folder / "supp/dictionary/variables").rdbuf();
  // One line for each entry: the key, two tabs, the quoted value and a line end.
  EXPECT_EQ(text.str(), "score\t\t\"12\"\n");
  AppContext context;
  InitializeWYMKernelClasses();
  context.workingPath = folder.Path();
  EXPECT_STREQ(context.GetAppVariableDic()->Map("score"), "12");
}

}  // namespace
