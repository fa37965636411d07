// Test support of the timed animators: a context whose timer queue the test
// fires by hand on a clock of its own, and an animator that records the
// script events it raises.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/vector/modifiers/animate_object.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/platform/drawable_fixture.h"

namespace animator_testing {

// Timer events are kept in a list; Fire delivers the first one due and
// moves the clock to its time.
template <typename Context>
class TimerQueueOf : public Context {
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
  // False when nothing is armed.
  bool Fire() {
    if (armed.empty()) return false;
    const auto first = std::min_element(armed.begin(), armed.end(),
                                        [](const Armed& a, const Armed& b) { return int32_t(a.due - b.due) < 0; });
    const Armed fired = *first;
    armed.erase(first);
    now = std::max(now, fired.due);
    fired.target->WhenTimerEvent(fired.code, nullptr);
    return true;
  }
  std::vector<Armed> armed;
  uint32_t now = 0;
};

using TimerContext = TimerQueueOf<testing_support::RecordingContext>;

// Records the names of the script events it raises.
template <typename Base>
class Recording : public Base {
 public:
  using Base::Base;
  // The animators raise their events without arguments.
  unsigned char CallScript(const char* name, Dictionary*, TaggedValue&) override {
    events.push_back(name);
    return 1;
  }
  std::vector<std::string> events;
};

using RecordingAnimator = Recording<AnimateObject>;

}  // namespace animator_testing
