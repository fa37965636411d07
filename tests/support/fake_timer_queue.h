// A context whose timer events wait in a list instead of the kernel's
// queue: tests fire them one by one, or up to a time, on a clock of their
// own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/script/objects/named_object.h"

namespace testing_support {

template <typename Context>
class FakeTimerQueue : public Context {
 public:
  struct Armed {
    NamedObject* target;
    uint32_t code;
    uint32_t delay;
    uint32_t due;
  };
  void AddTimerEvent(uint16_t, NamedObject* target, uint32_t code, void*, uint32_t delay) override {
    armed.push_back({target, code, delay, now + delay});
  }
  void DeleteTimerEvent(NamedObject* target, uint32_t code) override {
    std::erase_if(armed, [&](const Armed& a) { return a.target == target && (int32_t(code) < 0 || a.code == code); });
  }
  // Fires the event due first, the clock moved on to its due time; false
  // when none is waiting.
  bool Fire() {
    if (armed.empty()) return false;
    const Armed fired = *First();
    armed.erase(First());
    if (int32_t(fired.due - now) > 0) now = fired.due;
    fired.target->WhenTimerEvent(fired.code, nullptr);
    return true;
  }
  // Fires what falls due up to `until` on the clock.
  void RunUntil(uint32_t until) {
    while (!armed.empty() && int32_t(First()->due - until) <= 0) Fire();
    now = until;
  }
  std::vector<Armed> ArmedFor(NamedObject* target) const {
    std::vector<Armed> found;
    for (const Armed& a : armed)
      if (a.target == target) found.push_back(a);
    return found;
  }

  std::vector<Armed> armed;
  uint32_t now = 0;

 private:
  typename std::vector<Armed>::iterator First() {
    return std::min_element(armed.begin(), armed.end(),
                            [](const Armed& a, const Armed& b) { return int32_t(a.due - b.due) < 0; });
  }
};

}  // namespace testing_support
