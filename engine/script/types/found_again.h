// What a search from an object found, kept so that the same search is not
// made again: what a search finds among members and children changes only
// with the object, its class, the classes (the class epoch) and the name
// tables, so a kept answer holds while all four stay as they were.
#pragma once

#include <cstdint>

#include "engine/core/work_counts.h"
#include "engine/script/types/obj_type.h"

// The object a search started from and the state it was made in.
struct SearchStamp {
  NamedObject* from = nullptr;
  // The class of `from`: a plain object's class identifier names one class
  // while the class epoch stays, so it is read from the object's header; an
  // expression node (a value node is of the type of the value it holds)
  // gives the address of its class. An object is always read the same way.
  uintptr_t fromClass = 0;
  uint64_t epoch = 0;
  uint64_t names = 0;

  // `from` (not null) as it stands now.
  static SearchStamp Of(NamedObject* from) {
    const uintptr_t fromClass =
        from->IsExpr() ? reinterpret_cast<uintptr_t>(from->MyClass()) : uintptr_t(from->classID);
    return {from, fromClass, ClassEpoch(), NameTableChanges()};
  }
  bool operator==(const SearchStamp&) const = default;
};

// One kept answer of type `Answer` and the stamp of the search that gave it.
template <typename Answer>
class FoundAgain {
 public:
  bool Empty() const { return stamp_.from == nullptr; }
  // The kept answer when `now` is the stamp it was kept under; null otherwise.
  const Answer* At(const SearchStamp& now) const { return !Empty() && stamp_ == now ? &answer_ : nullptr; }
  void Keep(const SearchStamp& stamp, const Answer& answer) {
    stamp_ = stamp;
    answer_ = answer;
  }
  void Forget() { *this = {}; }

 private:
  SearchStamp stamp_;
  Answer answer_{};
};
