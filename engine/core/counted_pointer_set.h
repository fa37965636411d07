// CountedPointerSet: distinct non-null pointers in the order they were first
// added, each counted as often as it was added and not taken back; adding,
// finding and taking back one take constant time (on average), so a set that
// many holders enter and leave costs linear time overall. An item added
// more than once (rare) is counted in a side table made on first need.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ordered_pointer_set.h"

template <typename T>
class CountedPointerSet {
 public:
  bool Empty() const { return items_.Empty(); }
  bool Contains(T item) const { return items_.Contains(item); }
  void Add(T item) {
    if (!item || items_.Append(item)) return;
    if (!repeats_) repeats_ = std::make_unique<std::unordered_map<T, unsigned long>>();
    ++(*repeats_)[item];
  }
  // Takes one adding of `item` back: it leaves the set with its last one.
  // False when it was not there.
  bool Remove(T item) {
    if (repeats_) {
      const auto found = repeats_->find(item);
      if (found != repeats_->end()) {
        if (--found->second == 0) repeats_->erase(found);
        return true;
      }
    }
    return items_.Remove(item);
  }
  // The items in their order, as they are now (walks may change the set).
  std::vector<T> Items() const { return items_.Items(); }
  // Calls f for each item in their order; f must not change the set.
  template <typename F>
  void ForEach(F f) const {
    items_.ForEach(f);
  }
  void Clearance() {
    items_.Clearance();
    repeats_.reset();
  }

 private:
  OrderedPointerSet<T> items_;
  std::unique_ptr<std::unordered_map<T, unsigned long>> repeats_;  // adds beyond the first
};
