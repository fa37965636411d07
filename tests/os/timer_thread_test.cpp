// The timer thread of the time-outs: expiry, cancelling a timer while the
// thread waits for it, and ending with timers pending.
#include "engine/os/timer_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(TimerThreadTest, ATimerCancelledWhileTheThreadWaitsForItNeverExpires) {
  std::atomic<int> expired{0};
  {
    os::TimerThread timers;
    for (int round = 0; round < 20; ++round) {
      const uint32_t id = timers.Start(60000, [&](uint32_t) { ++expired; });
      // Let the thread start waiting for this very timer, then take it away.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      EXPECT_TRUE(timers.Cancel(id));
      EXPECT_FALSE(timers.Cancel(id)) << "gone already";
    }
    std::atomic<uint32_t> firedId{0};
    const uint32_t id = timers.Start(1, [&](uint32_t which) { firedId = which; });
    for (int wait = 0; wait < 5000 && firedId == 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(firedId, id);
    timers.Start(60000, [&](uint32_t) { ++expired; });
  }
  EXPECT_EQ(expired, 0) << "cancelled and pending timers expire nothing";
}

}  // namespace
