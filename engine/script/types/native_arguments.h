// The arguments of a native call, held by the position of their parameters
// in the chosen calling interface. The natives read them by position,
// through an enumeration of the interface's parameters; a few helpers
// shared by natives of several interfaces read them by the parameter
// names, which the record takes from a list the method keeps for the
// interface. Binding and reading an argument neither enter the name table
// nor take the global lock. A parameter left out (neither given nor
// defaulted) has no argument.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/script/types/type_tag.h"
#include "engine/script/types/value.h"

class NamedObject;

class NativeArguments {
 public:
  // Arguments for the parameters called `names` (kept while the record
  // lives), in their order; none without.
  explicit NativeArguments(std::shared_ptr<const std::vector<std::string>> names);
  // The same for names whose owner keeps them while the record lives.
  // Inline, as the destructor: a native call makes one on the stack.
  explicit NativeArguments(const std::vector<std::string>* names) : names_(names) {
    const size_t count = names_ ? names_->size() : 0;
    if (count > kInlineSlots) {
      MakeMore(count);
      return;
    }
    Slot* first = reinterpret_cast<Slot*>(inline_);
    for (size_t i = 0; i < count; ++i) new (first + i) Slot();
    slots_ = std::span<Slot>(first, count);
  }
  // Frees the values the arguments own; most calls lend every argument.
  ~NativeArguments() {
    static_assert(std::is_trivially_destructible_v<Slot>);
    if (owning_) FreeOwned();
  }
  NativeArguments(const NativeArguments&) = delete;
  NativeArguments& operator=(const NativeArguments&) = delete;

  size_t Count() const { return slots_.size(); }
  // The name of the parameter at `position` (< Count()).
  const std::string& NameAt(size_t position) const { return (*names_)[position]; }
  // Takes over `value` as the argument of the parameter at `position`.
  void Bind(size_t position, TaggedValue& value);
  // Gives the parameter at `position` a value that stays its owner's: the
  // record never frees it.
  void Lend(size_t position, const TaggedValue& value) {
    if (position >= slots_.size()) return;
    Slot& slot = slots_[position];
    if (slot.owns) Free(slot);
    slot.value = value;
    slot.bound = true;
  }
  // The scope and owner of the calling code, which a call with a type
  // argument hands on as "%static_scope%" and "%static_owner%".
  void BindStaticContext(NamedObject* scope, NamedObject* owner);

  // The argument of the parameter at `position`; null when left out.
  TaggedValue* At(size_t position) {
    return position < slots_.size() && slots_[position].bound ? &slots_[position].value : nullptr;
  }
  // The argument of the first parameter called `name`, or of one of the
  // static context names; null when left out or when there is none.
  TaggedValue* Named(const char* name);

 private:
  struct Slot {
    TaggedValue value;
    bool bound = false;
    // Whether the value owns a block, judged while its type surely lives:
    // an object the native deletes may take its class with it.
    bool owns = false;
  };
  static constexpr size_t kInlineSlots = 8;
  static void Free(Slot& slot);
  void MakeMore(size_t count);
  void FreeOwned();

  std::shared_ptr<const std::vector<std::string>> keeper_;
  const std::vector<std::string>* names_ = nullptr;
  // Only the slots a call uses are made: the rest stay raw bytes.
  alignas(Slot) std::byte inline_[kInlineSlots * sizeof(Slot)];
  // For interfaces of more parameters than the inline slots hold.
  std::unique_ptr<Slot[]> more_;
  std::span<Slot> slots_;
  // Whether a slot may own its value (Bind took one over).
  bool owning_ = false;
  Slot staticScope_;
  Slot staticOwner_;
};
