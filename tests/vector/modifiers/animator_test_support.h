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
#include "tests/support/fake_timer_queue.h"

namespace animator_testing {

template <typename Context>
using TimerQueueOf = testing_support::FakeTimerQueue<Context>;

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
