/*
 * Tests the name table with raw keys and through nodes that enter themselves in a context's table.
 * Making an entry takes two calls: Search in insert mode supplies a free slot, then IDEnter fills
 * it and answers the identifier used later for lookup and removal. A CoreContext has to exist
 * before nodes are made without a table of their own. The last test lets a worker change names
 * while the main thread searches.
 */
#include "engine/core/name_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/core/named_node.h"
#include "engine/core/work_counts.h"

namespace {

// Enters raw keys for anonymous nodes and takes them out again at the end.
class NameTableTest : public ::testing::Test {
 protected:
  NamedNode* Ref() {
    refs.push_back(new NamedNode(nullptr));
    return refs.back();
  }
  // Search supplies a free slot even when the key is already held, and IDEnter needs that slot.
  // The identifier is noted for TearDown, so a test that removes an entry itself must also take it
  // out of entered.
  long Enter(const char* key, NamedNode* ref) {
    long slot = 0;
    table.Search(key, true, slot);
    entered.push_back(table.IDEnter(key, ref, slot));
    return entered.back();
  }
  void TearDown() override {
    // Entries go before the nodes they refer to.
    for (long id : entered) table.IDRemove(id);
    for (NamedNode* n : refs) TreeNode::Free(n);
  }
  CoreContext context{17387};
  // Refers into context, which must therefore be declared first.
  VNameTable& table = *context.NameTable;
  std::vector<NamedNode*> refs;
  std::vector<long> entered;
};

TEST_F(NameTableTest, DummyIdentifiersComeFromCounterAndPool) {
  EXPECT_EQ(table.GetDummyID(), -2);
  EXPECT_EQ(table.GetDummyID(), -3);
  // A pooled identifier is handed out before the counter moves on, so the calls give -2, -3, -2
  // and later -4.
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
  // The prefix is five bytes. The first is 2 for this negative number; the others hold its
  // magnitude in groups of seven bits, lowest first. 300 is 2 * 128 + 44, so the groups begin 44,
  // 2. The top bit is set in each, so even an empty group is not a zero byte that would end the
  // key early.
  QualifyName(key, "abc", -300);
  EXPECT_EQ(key[0], 2);
  for (int i = 1; i < 5; ++i) EXPECT_NE(key[i] & 0x80, 0);
  EXPECT_EQ((key[1] & 0x7F) | (key[2] & 0x7F) << 7, 300);
  EXPECT_STREQ(key + 5, "abc");
  EXPECT_EQ(VNameTable::NameLength(key), 8);
  const std::string longName(600, 'n');
  QualifyName(key, longName.c_str(), 1);
  // The limit applies to the name alone; the five prefix bytes come on top.
  EXPECT_EQ(VNameTable::NameLength(key), 5 + kMaxQualifiedName);
}

TEST_F(NameTableTest, InsertModeReportsTheHolderAndAnswersAFreeSlot) {
  NamedNode* first = Ref();
  const long held = Enter("same", first);
  // The holder is answered, yet the slot is a free one and not the holder's, so a second entry
  // with the same key can be made.
  long second = 0;
  EXPECT_EQ(table.Search("same", true, second), first);
  EXPECT_NE(second, held);
  EXPECT_GT(second, 0);
}

// The counts benchmarks read: an entry made counts once, a search none;
// every operation takes the global lock at least once.
TEST_F(NameTableTest, EntriesAndLockEntriesAreCounted) {
  const uint64_t entries = NameEntriesMade();
  const uint64_t locks = GlobalLockEntries();
  long slot = 0;
  table.Search("counted", false, slot);
  EXPECT_EQ(NameEntriesMade(), entries);
  Enter("counted", Ref());
  EXPECT_EQ(NameEntriesMade(), entries + 1);
  // Three operations ran since the count was read: the search above, then the search and the
  // IDEnter inside Enter.
  EXPECT_GE(GlobalLockEntries(), locks + 3);
}

TEST_F(NameTableTest, KeysDifferingInOneByteHashApart) {
  // item10 and item01 hold the same bytes in another order, so a hash that merely added them up
  // would fail here.
  const std::vector<const char*> keys = {"ab", "xb", "item1", "item2", "item10", "item01"};
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(VNameTable::HashKey(keys[i]), VNameTable::HashKey(keys[j]));
  char key[kQualifiedKeySize];
  // Kept before the buffer is written again. The same text under 1, 2 and -1 must hash apart, so
  // the sign counts as well.
  const uint64_t underOne = VNameTable::HashKey(QualifyName(key, "x", 1));
  EXPECT_NE(VNameTable::HashKey(QualifyName(key, "x", 2)), underOne);
  EXPECT_NE(VNameTable::HashKey(QualifyName(key, "x", -1)), underOne);
}

// Of several entries with one key the oldest is found, through removals of
// other entries and growth of the table; removing it uncovers the next.
TEST(NameTableDuplicates, TheOlderEntryIsFoundFirst) {
  CoreContext context(7);
  VNameTable& table = *context.NameTable;
  std::vector<NamedNode*> holders;
  // One holder for each twin, so the node found tells which entry was hit.
  for (int i = 0; i < 3; ++i) holders.push_back(new NamedNode(nullptr));
  std::vector<long> dup;
  std::vector<long> others;
  auto enter = [&](const std::string& key, NamedNode* ref) {
    long slot = 0;
    table.Search(key.c_str(), true, slot);
    return table.IDEnter(key.c_str(), ref, slot);
  };
  for (int round = 0; round < 3; ++round) {
    // Forty other keys go in before each twin, so the small table has to grow between them: 123
    // entries in all.
    for (int i = 0; i < 40; ++i) others.push_back(enter("o" + std::to_string(round) + "_" + std::to_string(i), holders[0]));
    dup.push_back(enter("twin", holders[size_t(round)]));
  }
  // Takes out every second entry before the lookups, so that the searches have to cope with
  // removed neighbours.
  for (size_t i = 0; i < others.size(); i += 2) table.IDRemove(others[i]);
  long found = 0;
  for (size_t i = 0; i < holders.size(); ++i) {
    EXPECT_EQ(table.Search("twin", false, found), holders[i]);
    EXPECT_EQ(found, dup[i]);
    table.IDRemove(dup[i]);
  }
  EXPECT_EQ(table.Search("twin", false, found), nullptr);
  // A miss also resets the identifier to 0.
  EXPECT_EQ(found, 0);
  for (size_t i = 1; i < others.size(); i += 2) {
    // The name read from an entry must lead back to the same identifier.
    EXPECT_EQ(table.Search(table.Name(others[i]), false, found), holders[0]);
    EXPECT_EQ(found, others[i]);
    table.IDRemove(others[i]);
  }
  EXPECT_EQ(table.Count(), 0);
  for (NamedNode* n : holders) TreeNode::Free(n);
}

TEST_F(NameTableTest, RemovedIdentifiersAreReused) {
  const long first = Enter("first", Ref());
  table.IDRemove(first);
  // The entry is already gone. Left in the list, its number would be removed twice, since the next
  // entry takes it over.
  entered.pop_back();
  EXPECT_EQ(Enter("second", Ref()), first);
  long found = 0;
  EXPECT_EQ(table.Search("first", false, found), nullptr);
}

// A plain name that begins with the byte of a qualified key is read as a
// plain name, never past its end.
TEST_F(NameTableTest, ShortNamesWithAPrefixByteStayPlain) {
  // Each text is shorter than the five-byte prefix, so its end comes before a prefix could be
  // complete.
  for (const char* name : {"\x01", "\x02a", "\x01\x80\x80"}) {
    EXPECT_FALSE(IsQualifiedKey(name));
    EXPECT_EQ(VNameTable::NameLength(name), long(std::strlen(name)));
    NamedNode* root = new NamedNode(name);
    EXPECT_STREQ(root->Name(), name);
    TreeNode::Free(root);
  }
}

TEST(NameTableGrowth, AFullTableGrowsAndKeepsIdentifiers) {
  CoreContext context(7);
  std::vector<NamedNode*> roots;
  std::vector<long> ids;
  for (int i = 0; i < 200; ++i) {
    roots.push_back(new NamedNode(("n" + std::to_string(i)).c_str()));
    ids.push_back(roots.back()->id);
    ASSERT_GT(ids.back(), 0);
  }
  // Running out of room must lead to growth, not to the quit flag.
  EXPECT_EQ(context.StateFlags & kStateQuit, 0u);
  EXPECT_GT(context.NameTable->Capacity(), 200);
  for (int i = 0; i < 200; ++i) {
    // Nodes store their identifier, so growth must not renumber entries.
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
  // A table apart from the context's own. It owns the nodes entered here, two roots of one name
  // among them, so their pointers can be dropped.
  auto* owned = new VNameTable(101);
  NamedNode* root = new NamedNode("root", owned);
  new NamedNode("child", root);
  new NamedNode("twin", owned);
  new NamedNode("twin", owned);
  delete owned;
  EXPECT_EQ(MemBlocksInUse(), blocks) << "every node entered in the table is freed with it";
}

// A worker changes names under the global lock while the main thread
// searches; the table grows meanwhile (it starts small).
TEST(NameTableThreads, AWorkerEntersRenamesAndRemovesWhileTheMainThreadSearches) {
  CoreContext context(7);
  NamedNode* root = new NamedNode("root");
  NamedNode* fixed = new NamedNode("fixed", root);
  constexpr int kNodes = 3000;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    std::vector<NamedNode*> made;
    for (int i = 0; i < kNodes; ++i) {
      // One lock spans creating, renaming and removing, so the main thread cannot see a node under
      // its "w" name; the null check in its loop rests on this. The calls inside take the lock
      // again on the same thread.
      GlobalLock lock;
      made.push_back(new NamedNode(("w" + std::to_string(i)).c_str(), root));
      made.back()->Rename(("r" + std::to_string(i)).c_str());
      // An odd step removes the node made just before it, so the odd "r" names are those left at
      // the end.
      if (i % 2 == 1) {
        NamedNode* gone = made[size_t(i - 1)];
        gone->Remove();
        TreeNode::Free(gone);
      }
    }
    done = true;
  });
  int rounds = 0;
  // Runs at least one round even if the worker has finished first.
  for (; !done || rounds == 0; ++rounds) {
    ASSERT_EQ(root->MyChild("fixed"), fixed);
    SearchResult r;
    root->FullNameSearch("|root|fixed", r);
    ASSERT_EQ(r.FirstFound(), fixed);
    ASSERT_EQ(context.NameTable->QualifySearch("fixed", root->id, false), fixed);
    ASSERT_EQ(context.NameTable->GetEntry(fixed->id), fixed);
    EXPECT_EQ(root->MyChild(("w" + std::to_string(rounds % kNodes)).c_str()), nullptr);
  }
  worker.join();
  for (int i = 0; i < kNodes; ++i) {
    NamedNode* n = root->MyChild(("r" + std::to_string(i)).c_str());
    EXPECT_EQ(n != nullptr, i % 2 == 1) << i;
  }
  TreeNode::Free(root);
  EXPECT_EQ(context.NameTable->Count(), 0);
}

}  // namespace
