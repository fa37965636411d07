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
  bool Empty() const { return !body_ || body_->items.Empty(); }
  bool Contains(T item) const { return body_ && body_->items.Contains(item); }
  void Add(T item) {
    if (!item) return;
    if (!body_) body_ = std::make_unique<Body>();
    if (body_->items.Append(item)) return;
    if (!body_->repeats) body_->repeats = std::make_unique<std::unordered_map<T, unsigned long>>();
    ++(*body_->repeats)[item];
  }
  // Takes one adding of `item` back: it leaves the set with its last one.
  // False when it was not there.
  bool Remove(T item) {
    if (!body_) return false;
    if (body_->repeats) {
      const auto found = body_->repeats->find(item);
      if (found != body_->repeats->end()) {
        if (--found->second == 0) body_->repeats->erase(found);
        return true;
      }
    }
    return body_->items.Remove(item);
  }
  // The items in their order, as they are now (walks may change the set).
  std::vector<T> Items() const { return body_ ? body_->items.Items() : std::vector<T>(); }
  // Calls f for each item in their order; f must not change the set.
  template <typename F>
  void ForEach(F f) const {
    if (body_) body_->items.ForEach(f);
  }
  void Clearance() { body_.reset(); }

 private:
  struct Body {
    OrderedPointerSet<T> items;
    std::unique_ptr<std::unordered_map<T, unsigned long>> repeats;  // adds beyond the first
  };
  // Made with the first item: most sets that are kept (one per class) stay
  // empty.
  std::unique_ptr<Body> body_;
};
