// The timers the event loop measures while it waits: their order, a loop
// that sleeps until the first is due, and timers started or cancelled from
// another thread.
#include "engine/os/loop_timers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/os/headless_display.h"

namespace os {
namespace {

using std::chrono::milliseconds;

// Timers are tried first on a bare LoopTimers, where RunDue is called by hand, and then through
// the EventLoop of a HeadlessDisplay, where waiting for events also runs what is due. Expiries run
// on the thread that waits, while starting and cancelling may come from another thread. Elapsed
// times are checked mostly from below, with wide upper bounds, so that a busy machine does not
// fail them.
TEST(LoopTimersTest, DueTimersRunEarliestFirstAndInStartOrderAmongEqualTimes) {
  LoopTimers timers;
  std::vector<int> order;
  // Started in one go, so several share a due time to the clock's tick.
  timers.Start(0, [&](uint32_t) { order.push_back(1); });
  timers.Start(0, [&](uint32_t) { order.push_back(2); });
  const uint32_t cancelled = timers.Start(0, [&](uint32_t) { order.push_back(3); });
  timers.Start(0, [&](uint32_t) { order.push_back(4); });
  // This one is a minute away, so RunDue must leave it, and it is what FirstDue reports
  // afterwards.
  timers.Start(60000, [&](uint32_t) { order.push_back(5); });
  EXPECT_TRUE(timers.Cancel(cancelled));
  EXPECT_FALSE(timers.Cancel(cancelled)) << "gone already";
  timers.RunDue();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
  ASSERT_TRUE(timers.FirstDue());
  EXPECT_GT(*timers.FirstDue(), LoopTimers::Clock::now() + milliseconds(50000));
}

TEST(LoopTimersTest, ATimerStartedByAnExpiryWaitsForTheNextRun) {
  LoopTimers timers;
  int runs = 0;
  // The function is held in a variable because it has to name itself to start the next timer; it
  // captures by reference, so it must not outlive the test's locals.
  std::function<void(uint32_t)> again = [&](uint32_t) {
    ++runs;
    timers.Start(0, again);
  };
  timers.Start(0, again);
  timers.RunDue();
  EXPECT_EQ(runs, 1) << "a timer that starts itself with no delay must not hold the loop";
  // The timer started during the first run is taken by the second, which makes one expiry for each
  // call.
  timers.RunDue();
  EXPECT_EQ(runs, 2);
}

TEST(LoopTimersTest, AWaitWithoutEventsSleepsUntilTheFirstTimerAndRunsItOnTheLoop) {
  HeadlessDisplay display;
  std::vector<std::thread::id> ran;
  const auto started = LoopTimers::Clock::now();
  const uint32_t id = display.Loop().StartTimer(30, [&](uint32_t) { ran.push_back(std::this_thread::get_id()); });
  EXPECT_NE(id, 0u);
  // Wait returns false when no event is there to be taken, and 5 ms is well short of the 30 ms the
  // timer needs.
  EXPECT_FALSE(display.Loop().Wait(5)) << "not due yet";
  EXPECT_TRUE(ran.empty());
  // The function queues nothing, so the wait runs to its end.
  EXPECT_FALSE(display.Loop().Wait(100));
  ASSERT_EQ(ran.size(), 1u);
  // An expiry on a helper thread would be seen here by its different id.
  EXPECT_EQ(ran[0], std::this_thread::get_id());
  EXPECT_GE(LoopTimers::Clock::now() - started, milliseconds(30));
}

// The expiry queues an event while the loop is inside Next, which must then return with it and not
// sleep on.
TEST(LoopTimersTest, AnExpiryThatQueuesAnEventEndsTheWaitAtItsDueTime) {
  HeadlessDisplay display;
  EventLoop& loop = display.Loop();
  loop.StartTimer(20, [&](uint32_t) {
    Event e;
    e.kind = EventKind::kUser;
    e.message = 1115;
    loop.Queue(e);
  });
  const auto started = LoopTimers::Clock::now();
  Event e;
  // With -1 there is no time limit, so only the timer's event can end this call.
  ASSERT_TRUE(loop.Next(e, -1));
  const auto waited = LoopTimers::Clock::now() - started;
  EXPECT_EQ(e.message, 1115u);
  EXPECT_GE(waited, milliseconds(20));
  EXPECT_LT(waited, milliseconds(2000));
}

TEST(LoopTimersThread, ATimerStartedFromAnotherThreadWakesALoopThatSleepsWithoutLimit) {
  HeadlessDisplay display;
  EventLoop& loop = display.Loop();
  std::thread starter([&loop] {
    std::this_thread::sleep_for(milliseconds(20));  // the loop is asleep by now
    loop.StartTimer(10, [&loop](uint32_t) { loop.PostQuit(3); });
  });
  Event e;
  // The limit of 5 s is only there so that a missed wake-up ends in a failure and not in a hang;
  // the event is expected after about 30 ms.
  const bool got = loop.Next(e, 5000);
  starter.join();
  ASSERT_TRUE(got) << "the new timer did not wake the sleeping loop";
  EXPECT_EQ(e.kind, EventKind::kQuit);
  EXPECT_EQ(e.exit_code, 3);
}

TEST(LoopTimersThread, ConcurrentStartsAndCancelsExpireOnlyWhatStaysStarted) {
  HeadlessDisplay display;
  EventLoop& loop = display.Loop();
  // The counters are atomic because expiries count on the loop's thread while the other thread
  // counts its cancellations.
  std::atomic<int> expired{0};
  std::atomic<int> cancelled{0};
  std::atomic<bool> done{false};
  std::thread other([&] {
    for (int i = 0; i < 200; ++i) {
      const uint32_t id = loop.StartTimer(0, [&](uint32_t) { ++expired; });
      // False when the loop ran it first.
      if (i % 2 == 0 && loop.CancelTimer(id)) ++cancelled;
    }
    done = true;
  });
  while (!done) loop.Wait(0);
  other.join();
  // Timers started last may still be pending when the other thread ends, so the loop gets up to
  // 2000 more short waits to run them. A timer counted twice or lost would spoil the sum of 200.
  for (int waited = 0; waited < 2000 && expired + cancelled < 200; ++waited) loop.Wait(1);
  EXPECT_EQ(expired + cancelled, 200) << "each timer either expired once or was cancelled";
}

}  // namespace
}  // namespace os
