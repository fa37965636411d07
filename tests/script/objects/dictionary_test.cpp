/*
 * Checks lookup by name, walking and ownership in a container whose items are its own child nodes,
 * and then the sorting of a list of objects by name. An item joins by being built with the
 * dictionary as its parent. The walk calls share one current item kept in the dictionary, so each
 * expectation depends on the calls before it. Tests hang their objects under the root, which the
 * fixture frees with everything below it.
 */
#include "engine/script/objects/dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/objects/sort_named_object.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

class DictionaryTest : public ::testing::Test {
 protected:
  void TearDown() override { TreeNode::Free(root); }

  // The parent owns the new item, so callers may drop the result.
  NamedObject* Item(const char* name, NamedObject* parent) {
    return new NamedObject(0, name, static_cast<NamedNode*>(parent));
  }

  ScriptContext context;
  KernelTypes kernel;
  NamedObject* root = new NamedObject(0, "root");
};

TEST_F(DictionaryTest, IsOfTheKernelClassAndAControlNodeOfItsParent) {
  auto* dictionary = new Dictionary("d", root);
  EXPECT_EQ(dictionary->MyClass(), KernelType(kKernelDictionary));
  EXPECT_EQ(dictionary->item, nullptr);
  EXPECT_EQ(dictionary->item_type, nullptr);
  dictionary->Initialize();
  EXPECT_TRUE(dictionary->IsSingleton());
  EXPECT_TRUE(dictionary->flags & kObjControlNode);

  auto* loose = new Dictionary(nullptr, nullptr);
  loose->Initialize();
  EXPECT_FALSE(loose->flags & kObjControlNode) << "no parent to register with";
  // Without a parent the root does not reach it, so the test frees it itself.
  TreeNode::Free(loose);
}

TEST_F(DictionaryTest, LookupAnswersTheFirstAndLookLastTheLastOfEqualNames) {
  auto* dictionary = new Dictionary("d", root);
  NamedObject* first = Item("a", dictionary);
  Item("b", dictionary);
  NamedObject* second = Item("a", dictionary);
  EXPECT_EQ(dictionary->Lookup("a"), first);
  EXPECT_EQ(dictionary->LookLast("a"), second);
  EXPECT_EQ(dictionary->LookLast("b"), dictionary->Lookup("b")) << "the only one";
  EXPECT_EQ(dictionary->LookLast("c"), nullptr);
  EXPECT_EQ(dictionary->Lookup("c"), nullptr);
  EXPECT_EQ(dictionary->NumberOfItems(), 3u);
  EXPECT_FALSE(dictionary->Empty());
  EXPECT_TRUE((new Dictionary("e", root))->Empty());
}

TEST_F(DictionaryTest, ItemWalkStopsAtEitherEnd) {
  auto* dictionary = new Dictionary("d", root);
  EXPECT_EQ(dictionary->FirstItem(), nullptr);
  EXPECT_EQ(dictionary->NextItem(), nullptr) << "no current item";
  EXPECT_EQ(dictionary->PrevItem(), nullptr);

  NamedObject* a = Item("a", dictionary);
  NamedObject* b = Item("b", dictionary);
  NamedObject* c = Item("c", dictionary);
  EXPECT_EQ(dictionary->FirstItem(), a);
  EXPECT_EQ(dictionary->NextItem(), b);
  EXPECT_EQ(dictionary->NextItem(), c);
  // Null marks the end, yet the current item has moved round to the first one. A loop must
  // therefore stop on the null answer and not on CurrentItem.
  EXPECT_EQ(dictionary->NextItem(), nullptr);
  EXPECT_EQ(dictionary->CurrentItem(), a) << "left on the item it wrapped to";

  EXPECT_EQ(dictionary->LastItem(), c);
  EXPECT_EQ(dictionary->PrevItem(), b);
  EXPECT_EQ(dictionary->PrevItem(), a);
  EXPECT_EQ(dictionary->PrevItem(), nullptr);
  EXPECT_EQ(dictionary->CurrentItem(), c);

  EXPECT_EQ(dictionary->LastItem(), c);
  EXPECT_EQ(dictionary->NextItem(), nullptr) << "next after the last item";
}

TEST_F(DictionaryTest, AnItemRemovedForDeletionStopsBeingTheCurrentOne) {
  auto* dictionary = new Dictionary("d", root);
  Item("a", dictionary);
  NamedObject* b = Item("b", dictionary);
  dictionary->FirstItem();
  EXPECT_EQ(dictionary->NextItem(), b);
  // The walk stands on b when b goes. It loses its place instead of falling back to a, so NextItem
  // answers null although a is still in the dictionary.
  EXPECT_TRUE(dictionary->DeleteChild(b, 0, 1));
  EXPECT_EQ(dictionary->CurrentItem(), nullptr);
  EXPECT_EQ(dictionary->NextItem(), nullptr);

  // An item moved elsewhere is no step of this walk either.
  NamedObject* c = Item("c", dictionary);
  EXPECT_EQ(dictionary->LastItem(), c);
  // Now c is a child of the root, and stepping on from it would lead among nodes that are not
  // items of this dictionary.
  c->Reparent(root);
  EXPECT_EQ(dictionary->NextItem(), nullptr);
  EXPECT_EQ(dictionary->CurrentItem(), nullptr);
}

TEST_F(DictionaryTest, DictionaryItemFreesItsBlock) {
  // Counted before the dictionary is made, so the dictionary, the item and the string must all be
  // given back.
  const long blocks = MemBlocksInUse();
  auto* dictionary = new Dictionary("d", root);
  auto* item = new DictionaryItem("x", dictionary);
  EXPECT_EQ(item->MyClass(), KernelType(kKernelObject));
  EXPECT_EQ(item->data, nullptr);
  // The item takes over this block and frees it, so it has to come from engine memory.
  item->data = NewString("owned");
  EXPECT_EQ(dictionary->Lookup("x"), item);
  dictionary->Remove();
  TreeNode::Free(dictionary);
  EXPECT_EQ(MemBlocksInUse(), blocks) << "the item's block goes with the tree";
}

// Walks with the list's own cursor, and so moves it. Anonymous objects show as "?".
std::vector<std::string> Names(List<NamedObject*>& list) {
  std::vector<std::string> names;
  for (NamedObject* o = list.First(); o; o = list.Next()) names.push_back(o->IsAnonymous() ? "?" : o->Name());
  return names;
}

TEST_F(DictionaryTest, SortNamedObjectPutsAnonymousFirstAscendingAndLastDescending) {
  struct Case {
    std::vector<const char*> names;  // null: anonymous
    unsigned char ascending;
    std::vector<std::string> sorted;
  };
  // Names compare by byte value: B is 66, _ is 95, a is 97 and b is 98, which puts capitals before
  // the underscore. The byte \xe9 counts as 233 and sorts after z at 122; taken as a signed char
  // it would be -23 and come first.
  const std::vector<Case> cases = {
      {{"b", nullptr, "a"}, 1, {"?", "a", "b"}},
      {{"b", nullptr, "a"}, 0, {"b", "a", "?"}},
      {{"a", "B", "b", "_"}, 1, {"B", "_", "a", "b"}},
      {{nullptr, "x", nullptr, "y"}, 1, {"?", "?", "x", "y"}},
      {{nullptr, "x", nullptr, "y"}, 0, {"y", "x", "?", "?"}},
      {{"\xe9t\xe9", "zoo"}, 1, {"zoo", "\xe9t\xe9"}},
      {{"only"}, 1, {"only"}},
  };
  for (const Case& c : cases) {
    List<NamedObject*> list;
    for (const char* name : c.names) list.Append(Item(name, root));
    // The head node stays while the object in it changes, from "b" to the anonymous one in the
    // first case: sorting moves the objects between nodes and does not relink the nodes.
    auto* headNode = list.Head();
    SortNamedObject(list, c.ascending);
    EXPECT_EQ(Names(list), c.sorted);
    EXPECT_EQ(list.Head(), headNode) << "the list keeps its nodes";
  }
  List<NamedObject*> empty;
  SortNamedObject(empty, 1);
  EXPECT_TRUE(empty.Empty());
}

TEST_F(DictionaryTest, EqualNamesKeepTheirOrder) {
  NamedObject* first = Item("same", root);
  NamedObject* second = Item("same", root);
  List<NamedObject*> list;
  list.Append(first);
  list.Append(second);
  SortNamedObject(list, 1);
  EXPECT_EQ(list.First(), first);
  // Descending order is not ascending order reversed, as that would put the second of two equal
  // names in front.
  SortNamedObject(list, 0);
  EXPECT_EQ(list.First(), first);
}

}  // namespace
