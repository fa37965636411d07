/*
 * Keeps one table, shared by all threads behind a lock, of the events declared under each type's
 * address. Declaring merges into the type's list, and reading hands out a copy, so the caller may
 * walk it without the lock. A type made at a reused address has to be forgotten before it declares
 * its own events, or the old ones stay in its list.
 */
#include "engine/script/types/class_events.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Workers make types too, hence the lock.
class EventTable {
 public:
  void Declare(const ObjType* type, std::initializer_list<ScriptEvent> events) {
    std::lock_guard lock(mutex_);
    std::vector<ScriptEvent>& declared = events_[type];
    for (const ScriptEvent& event : events) {
      // Names are compared as text, not by address. A replaced event keeps its place in the order.
      const auto same = std::find_if(declared.begin(), declared.end(),
                                     [&](const ScriptEvent& e) { return std::strcmp(e.name, event.name) == 0; });
      if (same == declared.end())
        declared.push_back(event);
      else
        *same = event;
    }
  }
  std::vector<ScriptEvent> Of(const ObjType* type) {
    std::lock_guard lock(mutex_);
    const auto found = events_.find(type);
    return found == events_.end() ? std::vector<ScriptEvent>() : found->second;
  }
  void Forget(const ObjType* type) {
    std::lock_guard lock(mutex_);
    events_.erase(type);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<const ObjType*, std::vector<ScriptEvent>> events_;
};

// Never destroyed: types may be freed while the program ends.
EventTable& Events() {
  static auto* table = new EventTable;
  return *table;
}

}  // namespace

void DeclareEvents(const ObjType* type, std::initializer_list<ScriptEvent> events) {
  if (type) Events().Declare(type, events);
}

std::vector<ScriptEvent> ClassEvents(const ObjType* type) { return Events().Of(type); }

void ForgetClassEvents(const ObjType* type) { Events().Forget(type); }
