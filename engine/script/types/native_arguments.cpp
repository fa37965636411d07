#include "engine/script/types/native_arguments.h"

#include <cstring>
#include <memory>
#include <utility>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_tag.h"

NativeArguments::NativeArguments(std::shared_ptr<const std::vector<std::string>> names)
    : NativeArguments(names.get()) {
  keeper_ = std::move(names);
}

void NativeArguments::MakeMore(size_t count) {
  more_ = std::make_unique<Slot[]>(count);
  slots_ = std::span<Slot>(more_.get(), count);
}

void NativeArguments::FreeOwned() {
  for (Slot& slot : slots_)
    if (slot.owns) slot.value.Clearance();
}

void NativeArguments::Free(Slot& slot) {
  if (slot.owns) slot.value.Clearance();
  slot = Slot();
}

void NativeArguments::Bind(size_t position, TaggedValue& value) {
  if (position >= slots_.size()) {
    value.Clearance();
    return;
  }
  Slot& slot = slots_[position];
  Free(slot);
  slot.value = value;
  slot.bound = true;
  slot.owns = value.tag && MayOwnBlock(value.Kind());
  owning_ = owning_ || slot.owns;
  value = TaggedValue();
}

void NativeArguments::BindStaticContext(NamedObject* scope, NamedObject* owner) {
  for (auto [slot, object] : {std::pair{&staticScope_, scope}, std::pair{&staticOwner_, owner}}) {
    slot->value = TaggedValue(KernelTag(kKernelObject), ZeroValue());
    slot->value.value.p = object;
    slot->bound = true;
  }
}

TaggedValue* NativeArguments::Named(const char* name) {
  if (!name) return nullptr;
  if (name[0] == '%') {
    Slot* slot = std::strcmp(name, "%static_scope%") == 0   ? &staticScope_
                 : std::strcmp(name, "%static_owner%") == 0 ? &staticOwner_
                                                            : nullptr;
    return slot && slot->bound ? &slot->value : nullptr;
  }
  // Natives ask by short literal names: the first letter settles most
  // misses before the whole name is compared.
  for (size_t position = 0; position < slots_.size(); ++position) {
    const std::string& parameter = (*names_)[position];
    if (parameter[0] == name[0] && parameter == name) return At(position);
  }
  return nullptr;
}
