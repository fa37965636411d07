/*
 * Checks a pointer set that gives items back in the order they were added, and the index that
 * finds an item's slot. The index stores slot numbers and not pointers, so each call is also given
 * the vector of keys those numbers refer to. Its cells hold the slot plus one, which leaves 0 free
 * to mean that an item is absent.
 */
#include "engine/core/ordered_pointer_set.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// Empties the set. RemoveFirst answers null when nothing is left, which cannot be mistaken for an
// item because the set refuses null.
std::vector<int*> Drain(OrderedPointerSet<int*>& set) {
  std::vector<int*> out;
  while (int* item = set.RemoveFirst()) out.push_back(item);
  return out;
}

TEST(OrderedPointerSet, KeepsTheOrderOfAddingAndRefusesNullAndRepeats) {
  int a = 0, b = 0, c = 0;
  OrderedPointerSet<int*> set;
  EXPECT_TRUE(set.Append(&a));
  EXPECT_TRUE(set.Append(&b));
  EXPECT_FALSE(set.Append(&a)) << "an item is there once";
  EXPECT_FALSE(set.Append(nullptr));
  EXPECT_TRUE(set.Append(&c));
  EXPECT_EQ(set.Size(), 3u);
  EXPECT_TRUE(set.Contains(&b));
  EXPECT_FALSE(set.Contains(nullptr));
  EXPECT_TRUE(set.Remove(&b));
  EXPECT_FALSE(set.Remove(&b));
  EXPECT_FALSE(set.Contains(&b));
  EXPECT_EQ(set.First(), &a);
  EXPECT_TRUE(set.Remove(&a));
  EXPECT_EQ(set.First(), &c) << "the oldest left";
  EXPECT_TRUE(set.Append(&a));
  EXPECT_EQ(Drain(set), (std::vector<int*>{&c, &a})) << "an item added again goes to the end";
  EXPECT_TRUE(set.Empty());
  EXPECT_EQ(set.First(), nullptr);
}

// Enough removals that the holes are squeezed out several times on the way.
TEST(OrderedPointerSet, OrderSurvivesManyRemovals) {
  std::vector<int> items(1000);
  OrderedPointerSet<int*> set;
  for (int& item : items) set.Append(&item);
  std::vector<int*> expected;
  for (size_t i = 0; i < items.size(); ++i) {
    // Keeps indexes 0, 3, 6 up to 999, which is 334 items, and removes the other 666.
    if (i % 3 == 0)
      expected.push_back(&items[i]);
    else
      set.Remove(&items[i]);
  }
  EXPECT_EQ(set.Size(), expected.size());
  for (int* item : expected) EXPECT_TRUE(set.Contains(item));
  EXPECT_EQ(Drain(set), expected);
}

TEST(OrderedPointerSet, CombineAppendsTheOtherInOrderAndEmptiesIt) {
  int a = 0, b = 0, c = 0, d = 0;
  OrderedPointerSet<int*> set;
  OrderedPointerSet<int*> other;
  set.Append(&a);
  set.Append(&b);
  other.Append(&c);
  other.Append(&b);
  other.Append(&d);
  // Leaves a removed item in the other set's history, which must not reappear when the two are
  // combined.
  other.Remove(&c);
  set.Combine(other);
  EXPECT_TRUE(other.Empty());
  EXPECT_FALSE(other.Contains(&d));
  EXPECT_EQ(Drain(set), (std::vector<int*>{&a, &b, &d})) << "an item both held stays where it was";
}

// Random adds and removals over neighbouring addresses, whose cells collide
// and wrap around the table, answer as an ordered map does. The index reads
// the keys from the slots it was given, as the set keeps them.
TEST(PointerSlotIndex, AnswersAsAMapThroughRandomAddsAndRemovals) {
  std::vector<int> items(3000);
  PointerSlotIndex<int*> index;
  std::vector<int*> keys;
  std::map<int*, uint32_t> expected;
  // The fixed seed repeats the same steps on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int step = 0; step < 200000; ++step) {
    int* item = &items[random() % items.size()];
    if (random() % 3) {
      // The slot is the position the key will take if it is accepted. The key is pushed only then,
      // or later slot numbers would no longer match the vector.
      const auto slot = uint32_t(keys.size());
      const bool added = index.Insert(item, slot, keys);
      // Like emplace, a refused insert leaves the earlier slot in place.
      EXPECT_EQ(added, expected.emplace(item, slot).second);
      if (added) keys.push_back(item);
    } else {
      const auto found = expected.find(item);
      const uint32_t erased = index.Erase(item, keys);
      if (found == expected.end()) {
        EXPECT_EQ(erased, 0u);
      } else {
        // An item put in slot 5 is answered as 6. The vector never shrinks, so an item added again
        // gets a new, higher slot.
        EXPECT_EQ(erased, found->second + 1) << "the slot given back";
        expected.erase(found);
      }
    }
  }
  // Goes through all items, present or not, to catch entries that were lost or left behind without
  // an earlier step showing it.
  for (int& item : items) {
    const auto found = expected.find(&item);
    uint32_t* cell = index.Find(&item, keys);
    ASSERT_EQ(cell != nullptr, found != expected.end());
    if (cell) {
      EXPECT_EQ(*cell - 1, found->second);
    }
  }
}

}  // namespace

