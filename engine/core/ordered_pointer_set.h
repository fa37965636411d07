// OrderedPointerSet: distinct non-null pointers kept in the order they were
// added, where adding, finding and removing one take constant time (on
// average), so that a list every object of a program enters and leaves
// costs linear time overall, not quadratic. A small set is a plain array
// searched from the start (most sets hold an item or two); from
// kIndexedFrom items on, a hash index finds the items, and a removed item
// leaves a hole that walks skip until the holes outnumber the items and are
// squeezed out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

template <typename T>
class OrderedPointerSet {
 public:
  OrderedPointerSet() = default;
  OrderedPointerSet(const OrderedPointerSet&) = delete;
  OrderedPointerSet& operator=(const OrderedPointerSet&) = delete;

  bool Empty() const { return Size() == 0; }
  unsigned long Size() const { return slots_.size() - holes_; }
  bool Contains(T item) const {
    if (!item) return false;
    if (index_) return index_->contains(item);
    return std::find(slots_.begin(), slots_.end(), item) != slots_.end();
  }

  // Adds `item` at the end; false when it is null or there already.
  bool Append(T item) {
    if (!item) return false;
    if (!index_) {
      if (Contains(item)) return false;
      if (slots_.size() >= kIndexedFrom) BuildIndex();
    }
    if (index_ && !index_->try_emplace(item, slots_.size()).second) return false;
    slots_.push_back(item);
    return true;
  }
  // False when `item` was not there.
  bool Remove(T item) {
    if (!item) return false;
    if (!index_) {
      const auto found = std::find(slots_.begin(), slots_.end(), item);
      if (found == slots_.end()) return false;
      slots_.erase(found);
      return true;
    }
    const auto found = index_->find(item);
    if (found == index_->end()) return false;
    slots_[found->second] = nullptr;
    index_->erase(found);
    ++holes_;
    if (holes_ > kIndexedFrom && holes_ > Size()) Squeeze();
    return true;
  }
  // The oldest item, or null.
  T First() {
    while (front_ < slots_.size() && !slots_[front_]) ++front_;
    return front_ < slots_.size() ? slots_[front_] : nullptr;
  }
  // Takes the oldest item out; null when there is none.
  T RemoveFirst() {
    T item = First();
    if (item) Remove(item);
    return item;
  }
  // The items in their order, as they are now.
  std::vector<T> Items() const {
    std::vector<T> items;
    items.reserve(Size());
    for (size_t i = front_; i < slots_.size(); ++i)
      if (slots_[i]) items.push_back(slots_[i]);
    return items;
  }
  // Appends the items of `other` in their order (those here already stay
  // where they are) and empties it.
  void Combine(OrderedPointerSet& other) {
    for (size_t i = other.front_; i < other.slots_.size(); ++i)
      if (other.slots_[i]) Append(other.slots_[i]);
    other.Clearance();
  }
  void Clearance() {
    std::vector<T>().swap(slots_);
    index_.reset();
    holes_ = 0;
    front_ = 0;
  }

 private:
  static constexpr size_t kIndexedFrom = 16;

  void BuildIndex() {
    index_ = std::make_unique<std::unordered_map<T, size_t>>();
    index_->reserve(slots_.size() * 2);
    for (size_t i = 0; i < slots_.size(); ++i) index_->emplace(slots_[i], i);
  }
  void Squeeze() {
    size_t kept = 0;
    for (T item : slots_) {
      if (!item) continue;
      (*index_)[item] = kept;
      slots_[kept++] = item;
    }
    slots_.resize(kept);
    holes_ = 0;
    front_ = 0;
  }

  std::vector<T> slots_;  // in order of adding; null where an indexed item was removed
  std::unique_ptr<std::unordered_map<T, size_t>> index_;  // from kIndexedFrom items on
  size_t holes_ = 0;
  size_t front_ = 0;  // no item lies before this slot
};
