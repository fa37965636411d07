// The time-outs are measured by the event loop while it waits; these tests
// wait for their messages on the loop with generous bounds.
#include "engine/script/system/global_timeout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "engine/os/display.h"
#include "engine/os/event_loop.h"

namespace {

// The main loop's part: waits for time-out messages and dispatches them.
class TimeOutThread : public ::testing::Test {
 protected:
  void SetUp() override {
    display = os::Display::OpenHeadless();
    ASSERT_TRUE(display);
    timeOuts.InitializeTimer(this, &display->Loop());
  }
  // The next time-out message within a generous bound; -1 when none came.
  int NextMessage(int bound_ms = 5000) {
    os::Event e;
    os::EventFilter filter;
    filter.kinds = os::KindBit(os::EventKind::kUser);
    filter.first_message = filter.last_message = kTimeOutMessage;
    for (int waited = 0; waited < bound_ms; waited += 10) {
      if (display->Loop().Peek(e, filter)) return static_cast<int>(e.wparam);
      display->Loop().Wait(10);
    }
    return -1;
  }
  static void Record(void* argument) { static_cast<std::vector<int>*>(argument)->push_back(1); }

  std::unique_ptr<os::Display> display;
  GlobalTimeOuts timeOuts;
  std::vector<int> calls;
};

TEST_F(TimeOutThread, ExpiryRunsTheCallbackOnDispatch) {
  ASSERT_EQ(timeOuts.SetGlobalTimeOut(10, Record, 5, &calls), 1);
  ASSERT_EQ(NextMessage(), 5);
  EXPECT_TRUE(calls.empty());  // nothing runs before the main loop dispatches
  timeOuts.DispatchGlobalTimeOut(5);
  EXPECT_EQ(calls.size(), 1u);
  timeOuts.DispatchGlobalTimeOut(5);  // a dispatched slot is idle again
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TimeOutThread, RearmingReplacesTheEarlierDelay) {
  std::vector<int> first, second;
  ASSERT_EQ(timeOuts.SetGlobalTimeOut(20, Record, 3, &first), 1);
  ASSERT_EQ(timeOuts.SetGlobalTimeOut(60, Record, 3, &second), 1);
  ASSERT_EQ(NextMessage(), 3);
  timeOuts.DispatchGlobalTimeOut(-1);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.size(), 1u);
  EXPECT_EQ(NextMessage(300), -1);  // the first delay never posts
}

TEST_F(TimeOutThread, KillAfterExpiryDropsTheCallback) {
  ASSERT_EQ(timeOuts.SetGlobalTimeOut(1, Record, 2, &calls), 1);
  ASSERT_EQ(NextMessage(), 2);
  EXPECT_EQ(timeOuts.KillGlobalTimeOut(2), 0);
  timeOuts.DispatchGlobalTimeOut(2);
  EXPECT_TRUE(calls.empty());
}

struct Repeat {
  GlobalTimeOuts* table;
  int runs = 0;
};
void RunTwice(void* argument) {
  auto* repeat = static_cast<Repeat*>(argument);
  if (++repeat->runs < 2) repeat->table->SetGlobalTimeOut(1, RunTwice, 1, repeat);
}

TEST_F(TimeOutThread, CallbackMayRearmItsSlot) {
  Repeat repeat{&timeOuts};
  ASSERT_EQ(timeOuts.SetGlobalTimeOut(1, RunTwice, 1, &repeat), 1);
  ASSERT_EQ(NextMessage(), 1);
  timeOuts.DispatchGlobalTimeOut(1);
  EXPECT_EQ(repeat.runs, 1);
  ASSERT_EQ(NextMessage(), 1);  // the slot re-armed from its callback fires again
  timeOuts.DispatchGlobalTimeOut(1);
  EXPECT_EQ(repeat.runs, 2);
  EXPECT_EQ(NextMessage(200), -1);
}

// The tasks of this process, as the kernel lists them.
long TaskCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

// A tick must not pass between two threads (a wake-up of the main loop from
// a timer thread and back costs more than the tick's own work).
TEST_F(TimeOutThread, DelaysExpireOnTheLoopWithoutATaskOfTheirOwn) {
  const long before = TaskCount();
  ASSERT_EQ(timeOuts.SetGlobalTimeOut(5, Record, 0, &calls), 1);
  ASSERT_EQ(timeOuts.SetGlobalTimeOut(500, Record, 1, &calls), 1);
  EXPECT_EQ(TaskCount(), before);
  ASSERT_EQ(NextMessage(), 0);
  timeOuts.DispatchGlobalTimeOut(0);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(TaskCount(), before);
}

// A script that dispatches the time-outs itself, without the loop looking
// for events, still finds the delays that have passed.
TEST_F(TimeOutThread, ADirectDispatchRunsADelayThatHasPassed) {
  ASSERT_EQ(timeOuts.SetGlobalTimeOut(1, Record, 4, &calls), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  timeOuts.DispatchGlobalTimeOut(-1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST(GlobalTimeOuts, SlotsOutsideTheTableAreRefused) {
  GlobalTimeOuts timeOuts;
  std::vector<int> calls;
  EXPECT_EQ(timeOuts.SetGlobalTimeOut(1, [](void*) {}, 16, nullptr), 0);
  EXPECT_EQ(timeOuts.SetGlobalTimeOut(1, [](void*) {}, -1, nullptr), 0);
  EXPECT_EQ(timeOuts.KillGlobalTimeOut(16), 0);
  timeOuts.DispatchGlobalTimeOut(99);  // nothing fired: nothing runs
  EXPECT_EQ(g_globalTimeOuts, &timeOuts);
}

TEST(GlobalTimeOuts, AnOwnerCancelsOnlyItsOwnTimeOut) {
  GlobalTimeOuts timeOuts;
  int first = 0;
  int second = 0;
  timeOuts.SetGlobalTimeOut(500, [](void*) {}, 1, &first);
  EXPECT_EQ(timeOuts.ArmedDelay(1), 500u);
  timeOuts.SetGlobalTimeOut(20, [](void*) {}, 1, &second);
  timeOuts.KillGlobalTimeOutOf(1, &first);
  EXPECT_EQ(timeOuts.ArmedDelay(1), 20u) << "the slot's later owner keeps its time-out";
  timeOuts.KillGlobalTimeOutOf(1, &second);
  EXPECT_EQ(timeOuts.ArmedDelay(1), 0u);
}

TEST(GlobalTimeOutsThread, ConcurrentArmingAndKillingStaysConsistent) {
  auto display = os::Display::OpenHeadless();
  GlobalTimeOuts timeOuts;
  timeOuts.InitializeTimer(&timeOuts, &display->Loop());
  std::atomic<int> runs{0};
  auto count = [](void* argument) { static_cast<std::atomic<int>*>(argument)->fetch_add(1); };
  int armed = 0;
  for (int i = 0; i < 200; ++i) {
    timeOuts.SetGlobalTimeOut(0, count, i % 16, &runs);
    if (i % 3 == 0) timeOuts.KillGlobalTimeOut(i % 16);
    if (i >= 184 && i % 3 != 0) ++armed;  // the last arming of each slot
  }
  // Each slot whose last arming was not killed runs once; the rest never.
  os::Event e;
  for (int waited = 0; waited < 5000 && runs.load() < armed; waited += 10) {
    display->Loop().Wait(10);
    while (display->Loop().Peek(e)) timeOuts.DispatchGlobalTimeOut(static_cast<int>(e.wparam));
  }
  EXPECT_EQ(runs.load(), armed);
}

}  // namespace
