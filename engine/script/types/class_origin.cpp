#include "engine/script/types/class_origin.h"

#include <mutex>
#include <unordered_map>

namespace {

thread_local const char* t_origin = nullptr;

// Workers make types too, hence the lock. A type made where another one
// was freed records its own origin over the old one's.
class OriginTable {
 public:
  void Note(const ObjType* type, const char* origin) {
    std::lock_guard lock(mutex_);
    if (origin)
      origins_[type] = origin;
    else
      origins_.erase(type);
  }
  const char* Find(const ObjType* type) {
    std::lock_guard lock(mutex_);
    const auto found = origins_.find(type);
    return found == origins_.end() ? nullptr : found->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<const ObjType*, const char*> origins_;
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
