/*
 * Drives the timer queue with a clock that moves only when a test moves it, so due times and armed
 * delays can be checked exactly. An added event becomes the current one, waits in the queue or is
 * held back while its object is still loading; a dispatch runs what is due and arms the next
 * delay. Handlers may change the queue while they run. The last tests cover the global lock and
 * adding from a second thread.
 */
#include "engine/app/timer_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"

namespace {

uint32_t g_now = 1000;
uint32_t FakeClock() { return g_now; }

// An object that logs its timer events and may act from inside the handler.
class Ticker : public NamedObject {
 public:
  Ticker(const char* name, std::vector<std::string>& log) : NamedObject(0, name), log_(log) {}
  void WhenTimerEvent(unsigned int code, void*) override {
    // Logged before onEvent runs, so an event stands ahead of anything its handler sets off.
    log_.push_back(std::string(Name()) + ":" + std::to_string(code));
    if (onEvent) onEvent();
  }
  std::function<void()> onEvent;

 private:
  std::vector<std::string>& log_;
};

class TimerQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { g_now = 1000; }
  void TearDown() override {
    // Queued events point at the tickers, so the queue is emptied before they are freed.
    queue.ClearTimerEventQueue();
    TreeNode::Free(a);
    TreeNode::Free(b);
  }

  AppContext context;
  std::vector<std::string> log;
  TimerQueue queue{FakeClock};
  Ticker* a = new Ticker("a", log);
  Ticker* b = new Ticker("b", log);
};

TEST_F(TimerQueueTest, EqualDueTimesFireInOrderOfArrival) {
  // The first argument tells whether the event repeats, and the last is the delay in milliseconds.
  // With the clock at 1000, a:3 is due at 1020 and the others at 1050.
  queue.AddTimerEvent(0, a, 1, nullptr, 50);
  queue.AddTimerEvent(0, b, 2, nullptr, 50);
  queue.AddTimerEvent(0, a, 3, nullptr, 20);
  queue.AddTimerEvent(0, b, 4, nullptr, 50);
  EXPECT_EQ(queue.ArmedDelay(), 20u) << "re-armed for the earlier event";
  g_now += 50;
  queue.DispatchTimerEvent();
  EXPECT_EQ(log, (std::vector<std::string>{"a:3", "a:1", "b:2", "b:4"}));
  EXPECT_EQ(queue.Current(), nullptr);
  EXPECT_EQ(queue.QueuedCount(), 0u);
}

TEST_F(TimerQueueTest, OneDispatchActivatesAtMost22OverdueEvents) {
  // All 30 are due at 1005. The first dispatch runs codes 0 to 21 and arms a delay of 10 although
  // 8 are overdue; the second runs those 8.
  for (uint32_t i = 0; i < 30; ++i) queue.AddTimerEvent(0, a, i, nullptr, 5);
  g_now += 100;
  queue.DispatchTimerEvent();
  EXPECT_EQ(log.size(), 22u);
  EXPECT_EQ(log.back(), "a:21");
  EXPECT_EQ(queue.ArmedDelay(), 10u);
  queue.DispatchTimerEvent();
  EXPECT_EQ(log.size(), 30u);
}

// The drawing after the handlers takes time of its own: the wait for the
// next due time is measured once the drawing has ended, so the period stays
// the one asked for.
TEST_F(TimerQueueTest, TheDelayIsMeasuredAfterTheDrawingOfWhatTheHandlersChanged) {
  queue.afterDispatch = [] { g_now += 30; };
  queue.AddTimerEvent(1, a, 1, nullptr, 50);
  g_now += 50;
  // First round: the handler returns at 1050, so the next due time is 1100. Drawing moves the
  // clock to 1080, which leaves 20. Measured before the drawing, the delay would be 50 and the
  // period would grow to 80.
  for (int tick = 0; tick < 3; ++tick) {
    queue.DispatchTimerEvent();
    EXPECT_EQ(queue.ArmedDelay(), 20u) << "due 50 ms after the handler returned, 30 of them went to drawing";
    g_now += 20;
  }
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TimerQueueTest, ARepeatingEventWithoutIntervalFiresOncePerDispatch) {
  // Without an interval the event is due again as soon as it has run. It must still wait for the
  // next dispatch, or this one would not end.
  queue.AddTimerEvent(1, a, 7, nullptr, 0);
  queue.DispatchTimerEvent();
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(queue.ArmedDelay(), 10u);
  queue.DispatchTimerEvent();
  EXPECT_EQ(log.size(), 2u);
  ASSERT_NE(queue.Current(), nullptr) << "still scheduled";
}

TEST_F(TimerQueueTest, DeletingEveryCodeRemovesCurrentQueuedAndHeldBackEvents) {
  queue.preloadPending = [](NamedObject* object) { return std::string(object->Name()) == "b"; };
  queue.AddTimerEvent(0, a, 1, nullptr, 10);
  queue.AddTimerEvent(1, a, 2, nullptr, 20);
  // Held back because the callback answers true for b. With the callback removed below, the next
  // event of b goes into the queue, so b has one event in each place.
  queue.AddTimerEvent(0, b, 3, nullptr, 30);
  EXPECT_EQ(queue.HeldBackCount(), 1u);
  queue.preloadPending = nullptr;
  queue.AddTimerEvent(0, b, 4, nullptr, 40);
  // At this point a:1 is current, with a:2 and b:4 queued. QueuedCount leaves the current event
  // out, so taking a:2 away gives 1.
  queue.DeleteTimerEvent(a, 2);
  EXPECT_EQ(queue.QueuedCount(), 1u) << "only code 2 of a went";
  // The code -1 matches every code of that object, in the queue as well as among the held-back
  // events.
  queue.DeleteTimerEvent(b, uint32_t(-1));
  EXPECT_EQ(queue.HeldBackCount(), 0u);
  EXPECT_EQ(queue.QueuedCount(), 0u);
  queue.DeleteTimerEvent(a, uint32_t(-1));
  EXPECT_EQ(queue.Current(), nullptr);
  g_now += 100;
  queue.DispatchTimerEvent();
  EXPECT_TRUE(log.empty());
}

TEST_F(TimerQueueTest, HandlersMayDeleteTheirOwnEventsAndAddNewOnes) {
  queue.AddTimerEvent(1, a, 1, nullptr, 10);
  a->onEvent = [&] {
    // The event removes itself while its handler is running, so the dispatch must not schedule it
    // again afterwards. The new event has no delay and still fires in the same dispatch.
    queue.DeleteTimerEvent(a, 1);
    queue.AddTimerEvent(0, b, 2, nullptr, 0);
  };
  g_now += 10;
  queue.DispatchTimerEvent();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:2"}));
  EXPECT_EQ(queue.Current(), nullptr);
}

TEST_F(TimerQueueTest, AnEventPromotedWhileAHandlerDeletesItsOwnKeepsItsDueTime) {
  queue.AddTimerEvent(0, a, 1, nullptr, 1000);
  queue.AddTimerEvent(0, b, 2, nullptr, 2000);
  // Deleting a's events makes b current in the middle of the dispatch. Its due time is 3000 and
  // the clock is at 2000, so 1000 remain; counting its delay anew would give 2000.
  a->onEvent = [&] { queue.DeleteTimerEvent(a, uint32_t(-1)); };
  g_now += 1000;
  queue.DispatchTimerEvent();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
  EXPECT_EQ(queue.ArmedDelay(), 1000u) << "b stays due 2000 ms after it was armed";
  g_now += 1000;
  queue.DispatchTimerEvent();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:2"}));
}

TEST_F(TimerQueueTest, HeldBackEventsJoinTheQueueWhenReleased) {
  queue.preloadPending = [](NamedObject*) { return true; };
  queue.AddTimerEvent(0, a, 1, nullptr, 0);
  EXPECT_EQ(queue.Current(), nullptr);
  // The callback still answers true here, so the release does not depend on its answer.
  queue.ClearTimerPending();
  EXPECT_EQ(queue.HeldBackCount(), 0u);
  queue.DispatchTimerEvent();
  EXPECT_EQ(log, std::vector<std::string>{"a:1"});
}

TEST_F(TimerQueueTest, TheContextHoldsBackEventsOfObjectsInAParkedTree) {
  // Hides the fixture's context and is destroyed when the test body ends, before a and b are
  // freed.
  AppContext context;
  b->flags |= kObjLoadedDetached;
  context.AddTimerEvent(0, a, 1, nullptr, 0);
  context.AddTimerEvent(0, b, 2, nullptr, 0);
  EXPECT_EQ(context.timers.HeldBackCount(), 1u);
  b->flags &= ~kObjLoadedDetached;
  context.ClearTimerPending();
  EXPECT_EQ(context.timers.HeldBackCount(), 0u);
  // One of the two events is current and so not part of QueuedCount.
  EXPECT_EQ(context.timers.QueuedCount() + (context.timers.Current() ? 1 : 0), 2u);
  context.DeleteTimerEvents(a);
  context.DeleteTimerEvents(b);
}

TEST_F(TimerQueueTest, ThreadHandlersRunWithoutTheGlobalLock) {
  std::atomic<bool> workerGotTheLock = false;
  bool seenInHandler = false;
  std::thread worker;
  a->onEvent = [&] {
    worker = std::thread([&] {
      GlobalLock lock;
      workerGotTheLock = true;
    });
    // Waits up to 2 s inside the handler. If the dispatch kept the lock, the loop would run out
    // and the flag would be noted as false; the worker could then finish after the dispatch, so
    // the join does not hang.
    for (int i = 0; i < 200 && !workerGotTheLock; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seenInHandler = workerGotTheLock;
  };
  queue.AddTimerEvent(0, a, 1, nullptr, 0);
  queue.DispatchTimerEvent();
  worker.join();
  EXPECT_TRUE(seenInHandler) << "a worker could take the lock while the handler ran";
}

TEST_F(TimerQueueTest, ConcurrentWorkersAddAndDeleteWhileTheMainThreadDispatches) {
  std::atomic<bool> done = false;
  std::thread worker([&] {
    for (uint32_t i = 0; i < 300; ++i) {
      // Every third event repeats without an interval, and every seventh step deletes all events
      // of b while the other thread may be running one.
      queue.AddTimerEvent(i % 3 == 0, b, i, nullptr, 0);
      if (i % 7 == 0) queue.DeleteTimerEvent(b, uint32_t(-1));
    }
    done = true;
  });
  while (!done) queue.DispatchTimerEvent();
  worker.join();
  // The worker's last delete is at 294, so the repeating event 297 may still be scheduled. It has
  // to go before the queue can be empty.
  queue.DeleteTimerEvent(b, uint32_t(-1));
  EXPECT_EQ(queue.Current(), nullptr);
  EXPECT_EQ(queue.QueuedCount(), 0u);
}

}  // namespace
