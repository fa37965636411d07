#include "engine/script/types/class_origin.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

thread_local const char* t_origin = nullptr;

// Workers make types too, hence the lock. A type made where another one
// was freed records its own origin over the old one's, or drops the old
// one's when it has none.
//
// Most types are made outside every origin (a script's classes), at an
// address that never held a type with one: a filter of the addresses that
// ever had an entry tells so without the lock. Its bits are only ever set,
// and the type that set a bit for an address was made before it was freed
// and the address given out again, so a clear bit is never stale.
class OriginTable {
 public:
  void Note(const ObjType* type, const char* origin) {
    if (!origin && !MayHaveEntry(type)) return;
    std::lock_guard lock(mutex_);
    if (origin) {
      origins_[type] = origin;
      MarkEntry(type);
    } else {
      origins_.erase(type);
    }
  }
  const char* Find(const ObjType* type) {
    std::lock_guard lock(mutex_);
    const auto found = origins_.find(type);
    return found == origins_.end() ? nullptr : found->second;
  }

 private:
  static constexpr std::size_t kFilterWords = 1024;

  static std::size_t FilterBit(const ObjType* type) {
    // Types are at least 16 bytes apart; mixing the bits above spreads the
    // addresses of one allocation run over the filter.
    const auto address = reinterpret_cast<std::uintptr_t>(type) >> 4;
    return (address ^ (address >> 16)) % (kFilterWords * 64);
  }
  bool MayHaveEntry(const ObjType* type) const {
    const std::size_t bit = FilterBit(type);
    return (filter_[bit / 64].load(std::memory_order_relaxed) >> (bit % 64)) & 1;
  }
  void MarkEntry(const ObjType* type) {
    const std::size_t bit = FilterBit(type);
    filter_[bit / 64].fetch_or(std::uint64_t{1} << (bit % 64), std::memory_order_relaxed);
  }

  std::mutex mutex_;
  std::unordered_map<const ObjType*, const char*> origins_;
  std::array<std::atomic<std::uint64_t>, kFilterWords> filter_{};
};

// Never destroyed: types may be freed while the program ends.
OriginTable& Origins() {
  static auto* table = new OriginTable;
  return *table;
}

}  // namespace

ClassOrigin::ClassOrigin(const char* origin) : outer_(t_origin) { t_origin = origin; }

ClassOrigin::~ClassOrigin() { t_origin = outer_; }

void NoteClassOrigin(const ObjType* type) { Origins().Note(type, t_origin); }

const char* ClassOriginOf(const ObjType* type) { return Origins().Find(type); }
