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
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The slot numbers of distinct non-null pointers whose slots lie in an
// array the caller keeps (`keys`, where slot s holds its pointer while it is
// indexed): open addressing with linear probing over 32-bit cells (the slot
// plus one, 0 for an empty cell), a multiplicative hash of the address, and
// removal by shifting the following cells back (no tombstones). It keeps at
// most three quarters of its cells in use: four to eight bytes an item, as
// the keys are read from the caller's array instead of being kept twice. No
// allocation per item, and a look-up reads a few neighbouring cells.
template <typename T>
class PointerSlotIndex {
 public:
  // The slot of `key`, or null.
  uint32_t* Find(T key, const std::vector<T>& keys) {
    if (cells_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      if (!cells_[i]) return nullptr;
      if (keys[cells_[i] - 1] == key) return &cells_[i];
    }
  }
  // Gives `key` the slot `slot` (which `keys` need not hold yet); false when
  // `key` is there already.
  bool Insert(T key, uint32_t slot, const std::vector<T>& keys) {
    if ((count_ + 1) * 4 > cells_.size() * 3) Grow(keys);
    size_t i = Home(key);
    for (; cells_[i]; i = (i + 1) & mask_)
      if (keys[cells_[i] - 1] == key) return false;
    cells_[i] = slot + 1;
    ++count_;
    return true;
  }
  // Takes `key` out and answers its slot plus one; 0 when `key` was not
  // there. `keys` still holds it at its slot.
  uint32_t Erase(T key, const std::vector<T>& keys) {
    if (cells_.empty()) return 0;
    size_t hole = Home(key);
    for (; !cells_[hole] || keys[cells_[hole] - 1] != key; hole = (hole + 1) & mask_)
      if (!cells_[hole]) return 0;
    const uint32_t erased = cells_[hole];
    // Each following cell of the run moves into the hole unless its home
    // lies after the hole (cyclically), where it must stay findable.
    for (size_t next = (hole + 1) & mask_; cells_[next]; next = (next + 1) & mask_) {
      const size_t home = Home(keys[cells_[next] - 1]);
      if (((next - home) & mask_) >= ((next - hole) & mask_)) {
        cells_[hole] = cells_[next];
        hole = next;
      }
    }
    cells_[hole] = 0;
    --count_;
    return erased;
  }
  void Reserve(size_t items, const std::vector<T>& keys) {
    while (items * 4 > cells_.size() * 3) Grow(keys);
  }
  // Forgets every key and keeps the cells for the keys given again.
  void Clear() {
    std::fill(cells_.begin(), cells_.end(), 0u);
    count_ = 0;
  }

 private:
  size_t Home(T key) const {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  void Grow(const std::vector<T>& keys) {
    std::vector<uint32_t> old(std::max<size_t>(cells_.size() * 2, 32));
    old.swap(cells_);
    mask_ = cells_.size() - 1;
    shift_ = 64 - std::countr_zero(cells_.size());
    count_ = 0;
    for (const uint32_t cell : old)
      if (cell) Insert(keys[cell - 1], cell - 1, keys);
  }

  std::vector<uint32_t> cells_;  // a power of two in size
  size_t mask_ = 0;
  int shift_ = 64;
  size_t count_ = 0;
};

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
    if (index_) return index_->Find(item, slots_) != nullptr;
    return std::find(slots_.begin(), slots_.end(), item) != slots_.end();
  }

  // Adds `item` at the end; false when it is null or there already.
  bool Append(T item) {
    if (!item) return false;
    if (!index_) {
      if (Contains(item)) return false;
      if (slots_.size() >= kIndexedFrom) BuildIndex();
    }
    if (index_ && !index_->Insert(item, uint32_t(slots_.size()), slots_)) return false;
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
    const uint32_t cell = index_->Erase(item, slots_);
    if (!cell) return false;
    slots_[cell - 1] = nullptr;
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
  // Calls f for each item in their order; f must not change the set.
  template <typename F>
  void ForEach(F f) const {
    for (size_t i = front_; i < slots_.size(); ++i)
      if (slots_[i]) f(slots_[i]);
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
    index_ = std::make_unique<PointerSlotIndex<T>>();
    IndexSlots();
  }
  void IndexSlots() {
    index_->Reserve(slots_.size() * 2, slots_);
    for (size_t i = 0; i < slots_.size(); ++i) index_->Insert(slots_[i], uint32_t(i), slots_);
  }
  void Squeeze() {
    size_t kept = 0;
    for (T item : slots_)
      if (item) slots_[kept++] = item;
    slots_.resize(kept);
    holes_ = 0;
    front_ = 0;
    index_->Clear();
    IndexSlots();
  }

  std::vector<T> slots_;  // in order of adding; null where an indexed item was removed
  std::unique_ptr<PointerSlotIndex<T>> index_;  // from kIndexedFrom items on
  // Counts of slots in 32 bits: a set is kept by every class, and no set
  // comes near four thousand million slots.
  uint32_t holes_ = 0;
  uint32_t front_ = 0;  // no item lies before this slot
};
