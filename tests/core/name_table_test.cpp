#include "engine/core/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/core/named_node.h"

namespace {

// Enters raw keys for anonymous nodes and takes them out again at the end.
class NameTableTest : public ::testing::Test {
 protected:
  NamedNode* Ref() {
    refs.push_back(new NamedNode(nullptr));
    return refs.back();
  }
  long Enter(const char* key, NamedNode* ref) {
    long slot = 0;
    table.Search(key, true, slot);
    entered.push_back(table.IDEnter(key, ref, slot));
    return entered.back();
  }
  void TearDown() override {
    for (long id : entered) table.IDRemove(id);
    for (NamedNode* n : refs) TreeNode::Free(n);
  }
  AppContext context{17387};
  VNameTable& table = *context.NameTable;
  std::vector<NamedNode*> refs;
  std::vector<long> entered;
};

TEST_F(NameTableTest, DummyIdentifiersComeFromCounterAndPool) {
  EXPECT_EQ(table.GetDummyID(), -2);
  EXPECT_EQ(table.GetDummyID(), -3);
  table.PoolDummyID(-2);
  EXPECT_EQ(table.GetDummyID(), -2);
  table.PoolDummyID(-1000005);  // made by ReplaceAnonymousID: never pooled
  EXPECT_EQ(table.GetDummyID(), -4);
}

TEST_F(NameTableTest, NamesOfNonEntriesReadAsNumbers) {
  EXPECT_STREQ(table.Name(-7), "#7");
  EXPECT_STREQ(table.Name(0), "#0");
  EXPECT_STREQ(table.Name(12), "#12");  // an unused entry
}

TEST_F(NameTableTest, QualifiedKeysHaveAPrefixWithoutZeroBytes) {
  char key[kQualifiedKeySize];
  QualifyName(key, "abc", -300);
  EXPECT_EQ(key[0], 2);
  for (int i = 1; i < 5; ++i) EXPECT_NE(key[i] & 0x80, 0);
  EXPECT_EQ((key[1] & 0x7F) | (key[2] & 0x7F) << 7, 300);
  EXPECT_STREQ(key + 5, "abc");
  EXPECT_EQ(VNameTable::NameLength(key), 8);
  const std::string longName(600, 'n');
  QualifyName(key, longName.c_str(), 1);
  EXPECT_EQ(VNameTable::NameLength(key), 5 + kMaxQualifiedName);
}

TEST_F(NameTableTest, PlainKeysIgnoreTheirFirstByteInTheHash) {
  const long slotA = Enter("ab", Ref());
  NamedNode* y = Ref();
  const long slotB = Enter("xb", y);
  // Same start slot and step: the second key lands one step further.
  EXPECT_EQ(slotB, (slotA + slotA) % 17387);
  long found = 0;
  EXPECT_EQ(table.Search("xb", false, found), y);
}

TEST_F(NameTableTest, InsertModeReportsTheHolderAndAnswersAFreeSlot) {
  NamedNode* first = Ref();
  const long held = Enter("same", first);
  long second = 0;
  EXPECT_EQ(table.Search("same", true, second), first);
  EXPECT_NE(second, held);
  EXPECT_GT(second, 0);
}

TEST_F(NameTableTest, TombstonesDoNotHideLaterEntries) {
  const long s1 = Enter("ab", Ref());
  NamedNode* q = Ref();
  const long s2 = Enter("xb", q);  // collides with "ab"
  table.IDRemove(s1);
  long found = 0;
  EXPECT_EQ(table.Search("xb", false, found), q);
  EXPECT_EQ(found, s2);
  // An insert of a key that lies past the tombstone still sees it.
  EXPECT_EQ(table.Search("xb", true, found), q);
  EXPECT_EQ(found, s1);
}

TEST(NameTableGrowth, AFullTableGrowsAndKeepsIdentifiers) {
  AppContext context(7);
  std::vector<NamedNode*> roots;
  std::vector<long> ids;
  for (int i = 0; i < 200; ++i) {
    roots.push_back(new NamedNode(("n" + std::to_string(i)).c_str()));
    ids.push_back(roots.back()->id);
    ASSERT_GT(ids.back(), 0);
  }
  EXPECT_EQ(context.StateFlags & kStateQuit, 0u);
  EXPECT_GT(context.NameTable->Capacity(), 200);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(roots[size_t(i)]->id, ids[size_t(i)]);
    SearchResult r;
    LookupNamedNode(("n" + std::to_string(i)).c_str(), context.NameTable, r);
    EXPECT_EQ(r.FirstFound(), roots[size_t(i)]);
  }
  for (NamedNode* n : roots) TreeNode::Free(n);
  EXPECT_EQ(context.NameTable->Count(), 0);
}

TEST_F(NameTableTest, ReplaceIDLeavesAnonymousNodesAlone) {
  NamedNode* anonymous = new NamedNode(nullptr);
  const long id = anonymous->id;
  EXPECT_LT(id, 0);
  EXPECT_EQ(table.ReplaceID(anonymous, 5), id);
  TreeNode::Free(anonymous);
}

TEST_F(NameTableTest, DestroyingTheTableFreesTheTreesEnteredInIt) {
  const long blocks = MemBlocksInUse();
  auto* owned = new VNameTable(101);
  NamedNode* root = new NamedNode("root", owned);
  new NamedNode("child", root);
  new NamedNode("twin", owned);
  new NamedNode("twin", owned);
  delete owned;
  EXPECT_EQ(MemBlocksInUse(), blocks) << "every node entered in the table is freed with it";
}

}  // namespace
