/*
 * Checks the text helpers for case, item lists, free child names, paths and markup. The splitting
 * functions fill a list of char pointers, which Drain copies into strings and then empties, so one
 * list can serve several cases in a row.
 */
#include "engine/core/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/named_node.h"

namespace {

std::vector<std::string> Drain(List<char*>& items) {
  std::vector<std::string> out;
  for (char* i = items.First(); i; i = items.Next()) out.push_back(i);
  items.DeepClearance();
  return out;
}

TEST(TextUtils, CaseConversionHonoursItsLimits) {
  char out[8];
  // The two limits count differently: 2 gives both letters of "AB" here, while LowercaseString
  // counts the closing zero too and has room for "a" alone.
  CaptalizeString(out, "abc", 2);
  EXPECT_STREQ(out, "AB");
  LowercaseString(out, "ABC", 2);
  EXPECT_STREQ(out, "a");
  CaptalizeString(out, "", 4);
  EXPECT_STREQ(out, "");
}

TEST(TextUtils, InStringComparesWholeItems) {
  EXPECT_TRUE(InString("b", "a,b,c"));
  // The blank after the comma is part of the item, so " b" is not "b".
  EXPECT_FALSE(InString("b", "a, b"));
  EXPECT_FALSE(InString("b", "abc"));
  EXPECT_FALSE(InString(nullptr, "a"));
}

TEST(TextUtils, IsolateStringSplitsAtSeparators) {
  List<char*> items;
  IsolateString("  x;y\n\nz", items);
  EXPECT_EQ(Drain(items), (std::vector<std::string>{"x", "y", "z"}));
  IsolateString("x,,", items);
  EXPECT_EQ(Drain(items), (std::vector<std::string>{"x"}));
  IsolateString("a b ,c", items);
  // Blanks before an item are skipped, but those after it stay.
  EXPECT_EQ(Drain(items), (std::vector<std::string>{"a b ", "c"}));
  IsolateStringWithSeparator("a, b,,c", items, ',');
  EXPECT_EQ(Drain(items), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TextUtils, AskForNameFindsTheFirstFreeChildName) {
  CoreContext context;
  NamedNode* parent = new NamedNode("parent");
  new NamedNode("Item1", parent);
  new NamedNode("Item2", parent);
  EXPECT_STREQ(AskForName("Item", parent), "Item3");
  EXPECT_STREQ(AskForName("Item", nullptr), "Item1");
  EXPECT_STREQ(AskForIndexedName("Item", parent, 4), "Item_4_1");
  // With Item1 to Item998 all taken the search gives up and returns null, so a caller has to check
  // the result.
  for (int i = 3; i <= 998; ++i) new NamedNode(("Item" + std::to_string(i)).c_str(), parent);
  EXPECT_EQ(AskForName("Item", parent), nullptr);
  TreeNode::Free(parent);
}

TEST(TextUtils, JoinPathPutsOneSeparatorBetween) {
  EXPECT_EQ(JoinPath("/opt/wym", "work"), "/opt/wym/work");
  EXPECT_EQ(JoinPath("/opt/wym/", "work"), "/opt/wym/work");
  EXPECT_EQ(JoinPath("C:\\wym\\", "work"), "C:\\wym\\work");
  EXPECT_EQ(JoinPath("", "work"), "work");
}

TEST(TextUtils, EscapeMarkupQuotesTheMarkupCharacters) {
  EXPECT_EQ(EscapeMarkup("a<b>&\"c\"</ht>"), "a&lt;b&gt;&amp;&quot;c&quot;&lt;/ht&gt;");
  EXPECT_EQ(EscapeMarkup("plain 'text'"), "plain 'text'");
}

}  // namespace
