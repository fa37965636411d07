// OnDemand<T>: room for one T, made only when asked for and destroyed with
// the holder. It serves where std::optional would, on paths taken so often
// that making the holder must cost nothing: GCC clears the whole storage of
// a std::optional that is made empty.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

template <class T>
class OnDemand {
 public:
  OnDemand() = default;
  ~OnDemand() {
    if (made_) std::destroy_at(Get());
  }
  OnDemand(const OnDemand&) = delete;
  OnDemand& operator=(const OnDemand&) = delete;

  explicit operator bool() const { return made_; }
  // Makes the value (in place of one made before).
  template <class... Arguments>
  T& Make(Arguments&&... arguments) {
    if (made_) {
      std::destroy_at(Get());
      made_ = false;
    }
    T* value = std::construct_at(Get(), std::forward<Arguments>(arguments)...);
    made_ = true;
    return *value;
  }
  T* operator->() { return Get(); }
  T& operator*() { return *Get(); }

 private:
  T* Get() { return std::launder(reinterpret_cast<T*>(storage_)); }

  alignas(T) std::byte storage_[sizeof(T)];
  bool made_ = false;
};
