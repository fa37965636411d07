/*
 * Runs short series of calls on small lists and compares the walk that results. The one-letter
 * strings are mostly compared by pointer, while Items joins a whole list into one text so that a
 * wrong order shows at once. The scan counter is not tied to one list, so it is read as a
 * difference from a value taken first.
 */
#include "engine/core/list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

const char* a = "a";
const char* b = "b";
const char* c = "c";
const char* x = "x";
const char* q = "q";

// Uses the list's own cursor, so a test that checks the cursor has to do so before calling this.
// The walk ends at the first null.
std::string Items(List<const char*>& list) {
  std::string out;
  for (const char* i = list.First(); i; i = list.Next()) out += i;
  return out;
}

void Fill(List<const char*>& list) {
  list.Append(a);
  list.Append(b);
  list.Append(c);
}

TEST(List, WalksInOrderThenWrapsToHead) {
  List<const char*> list;
  Fill(list);
  EXPECT_EQ(list.First(), a);
  EXPECT_EQ(list.Next(), b);
  EXPECT_EQ(list.Next(), c);
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(list.Current(), a);
  EXPECT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.Last(), c);
  // With an argument, Next and Prev start from that item, not from the cursor. The head has
  // nothing before it, although the cursor wraps.
  EXPECT_EQ(list.Next(b), c);
  EXPECT_EQ(list.Prev(a), nullptr);
}

TEST(List, AddingOperations) {
  struct Case {
    const char* what;
    void (*op)(List<const char*>&);
    const char* expected;
  };
  // Rows start from abc. Contains is called for its side effect: it leaves the cursor on b. There
  // both Current operations put x before b (axbc). On the head they differ: AppendCurrent puts x
  // at the tail (abcx), InsertCurrent makes it the new head (xabc).
  const Case cases[] = {
      {"Insert", [](List<const char*>& l) { l.Insert(c); }, "cabc"},
      {"AppendCurrent on b", [](List<const char*>& l) { l.Contains(b); l.AppendCurrent(x); }, "axbc"},
      {"InsertCurrent on b", [](List<const char*>& l) { l.Contains(b); l.InsertCurrent(x); }, "axbc"},
      {"AppendCurrent on head", [](List<const char*>& l) { l.First(); l.AppendCurrent(x); }, "abcx"},
      {"InsertCurrent on head", [](List<const char*>& l) { l.First(); l.InsertCurrent(x); }, "xabc"},
      {"Append before b", [](List<const char*>& l) { l.Append(b, x); }, "axbc"},
      {"Append before absent", [](List<const char*>& l) { l.Append(q, x); }, "abcx"},
      {"Insert before a", [](List<const char*>& l) { l.Insert(a, x); }, "xabc"},
      {"Remove b", [](List<const char*>& l) { l.Remove(b); }, "ac"},
      {"RemoveHead", [](List<const char*>& l) { l.RemoveHead(); }, "bc"},
  };
  for (const Case& t : cases) {
    List<const char*> list;
    Fill(list);
    t.op(list);
    EXPECT_EQ(Items(list), t.expected) << t.what;
  }
}

TEST(List, RemoveCurrentMovesTheCursor) {
  List<const char*> list;
  Fill(list);
  // Last also moves the cursor, so RemoveCurrent takes c; afterwards there is no current item.
  list.Last();
  EXPECT_EQ(list.RemoveCurrent(), c);
  EXPECT_EQ(list.Current(), nullptr);
  List<const char*> one;
  one.Append(a);
  one.First();
  EXPECT_EQ(one.RemoveCurrent(), a);
  EXPECT_TRUE(one.Empty());
  EXPECT_EQ(one.Remove(a), nullptr);
}

TEST(List, EqualIsMembershipAndCombineMoves) {
  List<const char*> ab, ba, aa;
  ab.Append(a), ab.Append(b);
  ba.Append(b), ba.Append(a);
  aa.Append(a), aa.Append(a);
  EXPECT_TRUE(ab.Equal(ba));
  // Holds although b is missing from aa: both items of aa are found in ab.
  EXPECT_TRUE(aa.Equal(ab));
  ab.Combine(ba);
  EXPECT_EQ(Items(ab), "abba");
  EXPECT_TRUE(ba.Empty());
  List<const char*> copy;
  copy.Copy(ab);
  EXPECT_EQ(Items(copy), "abba");
}

TEST(List, DeepClearanceFreesItems) {
  List<char*> list;
  list.Append(NewString("one"));
  list.Append(NewString("two"));
  // Frees the strings too, so the items must be heap blocks and not literals.
  list.DeepClearance();
  EXPECT_TRUE(list.Empty());
}

// Searches by item add the items they stepped over to the work count, so
// that a test can tell a search per object from end to end of a long list.
TEST(List, SearchesCountTheItemsTheyStepOver) {
  List<const char*> list;
  Fill(list);
  const uint64_t before = ListItemsScanned();
  // Finding c looks at a, b and c (3), the miss looks at three more (6), Next stops at a (7), and
  // Remove passes a to reach b (9).
  EXPECT_TRUE(list.Contains(c));
  EXPECT_EQ(ListItemsScanned() - before, 3u);
  EXPECT_FALSE(list.Contains(x));
  EXPECT_EQ(ListItemsScanned() - before, 6u);
  EXPECT_EQ(list.Next(a), b);
  EXPECT_EQ(ListItemsScanned() - before, 7u);
  EXPECT_EQ(list.Remove(b), b);
  EXPECT_EQ(ListItemsScanned() - before, 9u);
}

TEST(DynamicStream, GrowsByItsStepKeepingAFreeSlot) {
  DynamicStream<int> stream(4);
  for (int i = 0; i < 4; ++i) stream.Append(i * 10);
  // The fourth item already adds the second step of 4, since a slot has to stay free.
  EXPECT_EQ(stream.count, 4);
  EXPECT_EQ(stream.capacity, 8);
  EXPECT_EQ(stream[3], 30);
}

}  // namespace
