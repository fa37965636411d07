// What a search from an object found, kept so that the same search is not
// made again: what a search finds among members and children changes only
// with the object, its class, the classes (the class epoch) and the name
// tables, so a kept answer holds while all four stay as they were. A name
// outside the tables' entries that changes (an anonymous object made or
// freed, a member that kept its name itself let go) touches only the
// answers that start from or found a node without an entry: an answer
// whose nodes all have entries outlives it, so that code making and
// deleting unnamed objects keeps its other answers.
#pragma once

#include <cstdint>
#include <type_traits>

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
  uint64_t unlisted = 0;

  // `from` (not null) as it stands now.
  static SearchStamp Of(NamedObject* from) {
    const uintptr_t fromClass =
        from->IsExpr() ? reinterpret_cast<uintptr_t>(from->MyClass()) : uintptr_t(from->classID);
    return {from, fromClass, ClassEpoch(), NameTableChanges(), UnlistedNameChanges()};
  }
  // Whether an answer kept under this stamp holds at `now`; `inTables`: the
  // start and the answer all have table entries.
  bool Holds(const SearchStamp& now, bool inTables) const {
    return from == now.from && fromClass == now.fromClass && epoch == now.epoch && names == now.names &&
           (inTables || unlisted == now.unlisted);
  }
};

// Whether `node` has an entry in a name table: letting it go changes the
// tables' count.
inline bool InNameTables(const NamedNode* node) { return node && node->id > 0; }

// One kept answer of type `Answer` and the stamp of the search that gave it.
template <typename Answer>
class FoundAgain {
 public:
  bool Empty() const { return stamp_.from == nullptr; }
  // The kept answer when the stamp it was kept under holds at `now`; null
  // otherwise.
  const Answer* At(const SearchStamp& now) const {
    return !Empty() && stamp_.Holds(now, inTables_) ? &answer_ : nullptr;
  }
  // An answer that is a node, or that tells whether its nodes have entries
  // (`InNameTables()`), may outlive the names outside the tables; any other
  // goes with them.
  void Keep(const SearchStamp& stamp, const Answer& answer) {
    stamp_ = stamp;
    answer_ = answer;
    if constexpr (std::is_pointer_v<Answer>)
      inTables_ = InNameTables(stamp.from) && InNameTables(answer);
    else if constexpr (requires { answer.InNameTables(); })
      inTables_ = InNameTables(stamp.from) && answer.InNameTables();
    else
      inTables_ = false;
  }
  void Forget() { *this = {}; }

 private:
  SearchStamp stamp_;
  Answer answer_{};
  bool inTables_ = false;
};
