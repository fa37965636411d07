/*
 * Checks that table entries stay in step with the tree while nodes are created, renamed, moved,
 * linked and freed, and that searches by name and path then find the right nodes. Siblings of one
 * name share an identifier, and anonymous nodes have a negative one. The fixture frees the root a
 * with all below it and then expects an empty table, so its tests also show that no entry is left
 * behind. Some tests use children that keep their name themselves and get an entry when something
 * calls for it.
 */
#include "engine/core/named_node.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/name_table.h"
#include "engine/core/work_counts.h"

namespace {

class NamedNodeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Nodes still attached go with a. A test that detaches a node, or makes another root, has to
    // free it itself.
    TreeNode::Free(a);
    EXPECT_EQ(context.NameTable->Count(), 0);
  }
  std::vector<NamedNode*> Found(SearchResult& r) {
    std::vector<NamedNode*> nodes;
    r.ForEach([&](NamedNode* n) { nodes.push_back(n); });
    return nodes;
  }
  CoreContext context;
  // Declared after context, because the node enters its name in that context's table.
  NamedNode* a = new NamedNode("a");
};

TEST_F(NamedNodeTest, FullAndQualifiedNames) {
  NamedNode* b = new NamedNode("b", a);
  std::string out;
  // The result is the length of the text: 4 for "|a|b", 3 for "a.b".
  EXPECT_EQ(b->FullName(out), 4);
  EXPECT_EQ(out, "|a|b");
  EXPECT_EQ(b->QualifiedName(out), 3);
  EXPECT_EQ(out, "a.b");
  EXPECT_STREQ(b->Name(), "b");
  EXPECT_STREQ(a->Name(), "a");
}

TEST_F(NamedNodeTest, NamesakesShareOneEntryUntilOneIsFreed) {
  NamedNode* b1 = new NamedNode("b", a);
  NamedNode* b2 = new NamedNode("b", a);
  EXPECT_EQ(b1->id, b2->id);
  SearchResult r;
  a->SearchDown("b", r);
  // Both nodes come from the one shared entry, in the order they were made.
  EXPECT_EQ(Found(r), (std::vector<NamedNode*>{b1, b2}));
  EXPECT_TRUE(r.MultipleFound());

  // Remove detaches the node and Free then releases it. The entry survives for b2.
  b1->Remove();
  TreeNode::Free(b1);
  EXPECT_EQ(context.NameTable->GetEntry(b2->id), b2);  // no synonym is left
  SearchResult again;
  a->SearchDown("b", again);
  EXPECT_EQ(Found(again), (std::vector<NamedNode*>{b2}));
}

TEST_F(NamedNodeTest, RenamingToASiblingsNameJoinsItsEntry) {
  NamedNode* b = new NamedNode("b", a);
  NamedNode* c = new NamedNode("c", a);
  // Not zero means that the name was changed. The old entry of c must go as well, or a search for
  // "c" would still find the node.
  EXPECT_NE(c->Rename("b"), 0);
  EXPECT_EQ(b->id, c->id);
  SearchResult r;
  a->SearchDown("b", r);
  EXPECT_EQ(Found(r).size(), 2u);
  EXPECT_EQ(a->MyChild("c"), nullptr);
}

TEST_F(NamedNodeTest, RenameAndAnonymity) {
  NamedNode* b = new NamedNode("b", a);
  EXPECT_EQ(b->Rename("b"), 0);
  EXPECT_NE(b->Rename("bee"), 0);
  EXPECT_EQ(a->MyChild("bee"), b);
  EXPECT_EQ(a->MyChild("b"), nullptr);
  // An empty name makes the node anonymous and answers 0, as does renaming to the name it already
  // has.
  EXPECT_EQ(b->Rename(""), 0);
  EXPECT_TRUE(b->IsAnonymous());
  EXPECT_EQ(std::string(b->Name()), "#" + std::to_string(-b->id));
  EXPECT_NE(b->Rename("back"), 0);
  EXPECT_EQ(a->MyChild("back"), b);
}

TEST_F(NamedNodeTest, ReparentRekeysTheSubtree) {
  NamedNode* x = new NamedNode("x", a);
  NamedNode* y = new NamedNode("y", a);
  NamedNode* child = new NamedNode("child", x);
  NamedNode* leaf = new NamedNode("leaf", child);
  NamedNode* anonymous = new NamedNode(nullptr, child);
  const long anonymousId = anonymous->id;
  // The key of a child contains its parent's identifier. Moving child gives it another entry, so
  // leaf has to be entered again under the new identifier. An anonymous node has no such key and
  // keeps its number.
  child->Reparent(y);
  EXPECT_EQ(x->MyChild("child"), nullptr);
  EXPECT_EQ(a->MyOffspring("y.child.leaf"), leaf);
  SearchResult r;
  a->FullNameSearch("|a|y|child|leaf", r);
  EXPECT_EQ(r.FirstFound(), leaf);
  EXPECT_EQ(anonymous->id, anonymousId);
}

TEST_F(NamedNodeTest, PathSearches) {
  NamedNode* b = new NamedNode("b", a);
  NamedNode* c = new NamedNode("c", b);
  new NamedNode("abc", a);
  // Blanks around the dot are skipped.
  EXPECT_EQ(a->MyOffspring("b . c"), c);
  EXPECT_EQ(a->MyOffspring(""), nullptr);
  EXPECT_EQ(a->MyOffspring("b.zz"), nullptr);
  SearchResult r;
  a->FullNameSearch("|a|b|c", r);
  EXPECT_EQ(r.FirstFound(), c);
  SearchResult up;
  // The search climbs from c: abc is no relative below it but a child of a, two levels up.
  c->SearchUp("abc", up);
  EXPECT_EQ(up.FirstFound(), a->MyChild("abc"));
  SearchResult root;
  c->Search("a", root);
  EXPECT_EQ(root.FirstFound(), a);
  // The start of a name is enough while abc is the one child that begins with "ab". Once a child
  // "ab" exists beside it, the answer is null.
  EXPECT_STREQ(a->MyClosestChild("ab")->Name(), "abc");
  new NamedNode("ab", a);
  EXPECT_EQ(a->MyClosestChild("ab"), nullptr);
  // A node created with a path name lands under the node the path names.
  NamedNode* d = new NamedNode("|a|b|d");
  EXPECT_EQ(d->parent, b);
  EXPECT_EQ(b->MyChild("d"), d);
}

TEST_F(NamedNodeTest, StoredPathsFindTheNodeAgain) {
  NamedNode* b = new NamedNode("b", a);
  NamedNode* anonymous = new NamedNode(nullptr, b);
  NamedNode* c = new NamedNode("c", anonymous);
  List<ObjectSearchName*> steps;
  int count = 0;
  // The steps are b, the anonymous node and c, hence 3. A path in text form could not be relied on
  // here, since the middle node has no name of its own. The caller owns the steps and frees them.
  a->GetChildNodePathInName(c, count, steps);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(a->MyOffspring(steps), c);
  steps.DeepClearance();
}

TEST_F(NamedNodeTest, SortChildPutsAnonymousFirstAndSkipsOneUnderscore) {
  NamedNode* underscored = new NamedNode("_b", a);
  NamedNode* plain = new NamedNode("a", a);
  NamedNode* anonymous = new NamedNode(nullptr, a);
  a->SortChild(1);
  // The children form a ring, so the last one leads back to the first. "_b" is compared as "b" and
  // follows "a"; with the underscore counted it would come first, as its code is lower than that
  // of a small letter.
  EXPECT_EQ(a->firstChild, anonymous);
  EXPECT_EQ(anonymous->next, plain);
  EXPECT_EQ(plain->next, underscored);
  EXPECT_EQ(underscored->next, anonymous);
}

TEST_F(NamedNodeTest, NewLinkFindsTheNodeUnderAnother) {
  NamedNode* b = new NamedNode("b", a);
  NamedNode* other = new NamedNode("other", a);
  EXPECT_EQ(b->NewLink(other), nullptr);
  // The link is a second entry, under the identifier of other; b itself stays a child of a.
  EXPECT_EQ(other->MyChild("b"), b);
  SearchResult r;
  // The path may also be given as an array of names, ended by a null pointer.
  LookupNamedNode(std::vector<const char*>{"a", "other", "b", nullptr}.data(), context.NameTable, r);
  EXPECT_EQ(r.FirstFound(), b);
}

// The link is the older entry: a real child of that name is found once the
// linked node is gone, and the link never outlives its node.
TEST_F(NamedNodeTest, ALinkGoesWithItsNode) {
  NamedNode* b = new NamedNode("b", a);
  NamedNode* other = new NamedNode("other", a);
  b->NewLink(other);
  NamedNode* own = new NamedNode("b", other);
  EXPECT_EQ(other->MyChild("b"), b);
  EXPECT_EQ(a->MyChild("b"), b);
  EXPECT_EQ(own->id == b->id, false) << "the child shares no entry with the linked node";
  const long entries = context.NameTable->Count();
  b->Remove();
  TreeNode::Free(b);
  // Two entries go with b: its own under a and the link under other.
  EXPECT_EQ(context.NameTable->Count(), entries - 2);
  EXPECT_EQ(other->MyChild("b"), own);
  EXPECT_EQ(a->MyChild("b"), nullptr);
}

TEST_F(NamedNodeTest, ALinkToARootGoesWithTheTable) {
  auto* owned = new VNameTable(101);
  NamedNode* root = new NamedNode("root", owned);
  NamedNode* other = new NamedNode("other", owned);
  root->NewLink(other);
  EXPECT_EQ(other->MyChild("root"), root);
  delete owned;  // frees root once, though two entries refer to it
}

TEST_F(NamedNodeTest, ReleaseSubtreeNameIDsEmptiesTheSubtree) {
  NamedNode* b = new NamedNode("b", a);
  NamedNode* c = new NamedNode("c", b);
  // The nodes stay in the tree with identifier 0, so TearDown still frees them through a.
  ReleaseSubtreeNameIDs(b);
  EXPECT_EQ(b->id, 0);
  EXPECT_EQ(c->id, 0);
  EXPECT_EQ(a->MyChild("b"), nullptr);
}

// A holder whose children may keep their names themselves, and such a
// child, as the object model makes them for members copied into an object.
class Holder : public NamedNode {
 public:
  using NamedNode::NamedNode;
  bool HoldsKeptNames() override { return holds; }
  void SetHoldsKeptNames(bool on) override { holds = on; }
  // Set while children may have names without entries, which tells a search to look at the
  // children themselves. It is cleared once those names have been entered.
  bool holds = false;
};

class Keeper : public NamedNode {
 public:
  // The base is built without entering a name, so the table has to be copied from the holder by
  // hand. Without the flag set at the end, the holder would not report that it has kept names.
  Keeper(const char* name, Holder* holder) : NamedNode(UnlistedNode{}), kept(KeptNameText(name)) {
    table = holder->table;
    holder->AppendChildren(this);
    holder->holds = true;
  }
  const char* KeptName() override { return kept; }
  // After this the name is read through the identifier, or as "#0" if there is none.
  void ForgetKeptName() override { kept = nullptr; }
  const char* kept;
};

TEST_F(NamedNodeTest, KeptNamesAreFoundWithoutEntriesUntilTheHolderTakesANamedChild) {
  auto* holder = new Holder("h", a);
  const long entries = context.NameTable->Count();
  auto* x = new Keeper("x", holder);
  auto* y = new Keeper("y", holder);
  EXPECT_EQ(context.NameTable->Count(), entries);
  EXPECT_STREQ(x->Name(), "x");
  EXPECT_EQ(holder->MyChild("y"), y);
  SearchResult byPath;
  a->FullNameSearch("|a|h|x", byPath);
  EXPECT_EQ(byPath.FirstFound(), x);
  // A child named like a kept one comes after it, as if both had entries.
  auto* later = new NamedNode("x", holder);
  EXPECT_GT(x->id, 0);
  EXPECT_FALSE(holder->holds);
  SearchResult both;
  holder->SearchDown("x", both);
  EXPECT_EQ(Found(both), (std::vector<NamedNode*>{x, later}));
  // Adding the named child first entered x and y. The new x shares the entry of the kept one, so
  // three nodes make two entries.
  EXPECT_EQ(context.NameTable->Count(), entries + 2);
}

TEST_F(NamedNodeTest, AKeptNameEntersTheTableWhenItsNodeIsRenamedOrMoved) {
  auto* holder = new Holder("h", a);
  auto* other = new NamedNode("o", a);
  auto* x = new Keeper("x", holder);
  auto* y = new Keeper("y", holder);
  // Enters y under its new name; the kept name must stop being found.
  y->Rename("z");
  EXPECT_STREQ(y->Name(), "z");
  EXPECT_EQ(holder->MyChild("z"), y);
  EXPECT_EQ(holder->MyChild("y"), nullptr);
  // The move gives x an entry under other, since other is no holder and finds its children through
  // the table.
  x->Reparent(other);
  EXPECT_EQ(other->MyChild("x"), x);
  EXPECT_EQ(holder->MyChild("x"), nullptr);
  // A kept name released alone tells the searches that may have found it
  // and reads as a released entry's name.
  auto* w = new Keeper("w", holder);
  const uint64_t changes = UnlistedNameChanges();
  ReleaseSubtreeNameIDs(w);
  EXPECT_GT(UnlistedNameChanges(), changes);
  EXPECT_STREQ(w->Name(), "#0");
}

TEST(PathTexts, DecomposeIsolateAndQualident) {
  std::string out;
  // Cuts off the first step: the text before the bar goes to out and the result points behind it,
  // or is null when no further step follows.
  EXPECT_STREQ(DecomposeFullName("a|b|c", out), "b|c");
  EXPECT_EQ(out, "a");
  EXPECT_EQ(DecomposeFullName("c", out), nullptr);
  EXPECT_EQ(out, "c");
  EXPECT_STREQ(DecomposeFullName("|b", out), nullptr);
  EXPECT_EQ(out, "|b") << "the first character is taken as it is";
  EXPECT_EQ(DecomposeFullName("", out), nullptr);
  EXPECT_EQ(out, "");
  // Cuts at the last bar instead: what stands before it goes to out, and the result is the last
  // step. Without a bar, out is emptied and the whole text is returned.
  EXPECT_STREQ(IsolateQualifier("|a|b", out), "b");
  EXPECT_EQ(out, "|a");
  EXPECT_STREQ(IsolateQualifier("plain", out), "plain");
  EXPECT_EQ(out, "");
  // Has to be a writable array, because the bars after the first are turned into dots in place.
  // The result points past the first step.
  char full[] = "|a|b|c";
  EXPECT_STREQ(MakeQualident(full), "b.c");
  EXPECT_STREQ(full, "|a.b.c");
}

// Names and paths come from script text: any length is taken whole where it
// is kept as text and cut to the key limit where it becomes a key.
TEST_F(NamedNodeTest, LongNamesAndPaths) {
  const std::string longPath = "|" + std::string(2998, 'p') + "|x";
  // No node matches the path, so the last step alone names a new root, which this test frees
  // itself.
  NamedNode* x = new NamedNode(longPath.c_str());
  EXPECT_EQ(x->parent, nullptr) << "the path names no node";
  EXPECT_STREQ(x->Name(), "x");
  TreeNode::Free(x);

  const std::string longName(3000, 'n');
  NamedNode* b = new NamedNode("b", a);
  NamedNode* child = new NamedNode(longName.c_str(), b);
  EXPECT_EQ(std::string(child->Name()), longName.substr(0, kMaxQualifiedName));
  // The search text is cut to the same limit, so the full 3000 letters still find the child.
  EXPECT_EQ(b->MyChild(longName.c_str()), child);
  NamedNode* deep = new NamedNode(("|a|b|" + longName + "|" + longName).c_str());
  EXPECT_EQ(deep->parent, child);
  std::string full;
  // "|a|b" is 4 characters, followed by two steps of a bar and a name cut to the limit.
  EXPECT_EQ(deep->FullName(full), 4 + 2 * (1 + kMaxQualifiedName));
  EXPECT_EQ(b->MyChild(longName.c_str()), child);
  std::string part;
  EXPECT_EQ(std::string(IsolateQualifier(longPath.c_str(), part)), "x");
  // The part before the last bar is the leading bar and 2998 letters; the next call starts behind
  // that bar and gets 2998.
  EXPECT_EQ(part.size(), 2999u);
  EXPECT_EQ(std::string(DecomposeFullName(longPath.c_str() + 1, part)), "x");
  EXPECT_EQ(part.size(), 2998u);
}

// Many nodes created, renamed, moved and freed leave nothing behind.
TEST(NamedNodeStress, HundredThousandNodesLeaveTheTableEmpty) {
  CoreContext context;
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<NamedNode*> parents;
  for (int i = 0; i < 10; ++i) parents.push_back(new NamedNode(("root" + std::to_string(i)).c_str()));
  std::vector<NamedNode*> nodes;
  for (int i = 0; i < 100000; ++i) {
    // About one node in four goes under an earlier node, which builds deeper trees. The check for
    // an empty vector keeps the remainder from being taken by zero on the first pass.
    NamedNode* parent = random() % 4 == 0 && !nodes.empty() ? nodes[random() % nodes.size()]
                                                             : parents[random() % parents.size()];
    // About one in eight is anonymous. The others share 500 names, so namesakes under one parent
    // are frequent.
    const std::string name = random() % 8 == 0 ? "" : "n" + std::to_string(random() % 500);
    nodes.push_back(new NamedNode(name.c_str(), parent));
  }
  for (int i = 0; i < 20000; ++i) {
    NamedNode* n = nodes[random() % nodes.size()];
    n->Rename(("r" + std::to_string(random() % 300)).c_str());
  }
  for (int i = 0; i < 20000; ++i) {
    NamedNode* n = nodes[random() % nodes.size()];
    // Targets are roots, which are not among the nodes moved, so no node can end up beneath
    // itself.
    NamedNode* target = parents[random() % parents.size()];
    n->Reparent(target);
  }
  for (NamedNode* p : parents) {
    SearchResult r;
    p->SearchDown("r1", r);
    // Among many nodes called "r1", a search below p must give its own children and not those of
    // another root.
    r.ForEach([&](NamedNode* n) { EXPECT_EQ(n->parent, p); });
  }
  for (NamedNode* p : parents) TreeNode::Free(p);
  EXPECT_EQ(context.NameTable->Count(), 0);
}

}  // namespace
