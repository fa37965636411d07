// The download events: raised at once on the main thread, and queued and
// posted by workers to the main loop as WM_USER+94, +95 and +99, raised
// there in posting order.
#include "engine/media/download_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/core_context.h"
#include "engine/media/download_it.h"
#include "engine/os/display.h"
#include "engine/platform/win_constants.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "tests/media/download_test_support.h"
#include "tests/support/scripted_net_servers.h"

namespace {

using download_test::DownloadTest;
using download_test::Events;

using DownloadEvents = DownloadTest;

TEST_F(DownloadEvents, OnTheMainThreadEventsAreRaisedAtOnce) {
  FireDownloadStart("http://site", nullptr, "/f.txt", nullptr);
  FireDownloadProgress(10, 4, nullptr);
  FireDownloadFinish(true, nullptr);
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnDownloadStart http://site  /f.txt", "OnDownloading 10 4",
                                                "OnDownloadFinish True"}));
}

TEST_F(DownloadEvents, ThreadPostedEventsArriveInPostingOrder) {
  setenv("WYM_HEADLESS", "1", 1);
  std::unique_ptr<os::Display> display = os::Display::Open();
  ASSERT_NE(display, nullptr);
  context->display = display.get();
  ContentStore& store = context->Content();
  auto* worker = new ThreadPreload(store, store.ThreadList());
  std::thread poster([worker] {
    FireDownloadStart("http://site", "/app", "a.txt", worker);
    FireDownloadProgress(0, 493, worker);
    FireDownloadProgress(0, 900, worker);
    FireDownloadFinish(false, worker);
  });
  poster.join();
  EXPECT_TRUE(Events().empty());
  std::vector<uint32_t> messages;
  for (int count = 0; count < 4; ++count) {
    os::Event event;
    ASSERT_TRUE(display->Loop().Next(event, 1000));
    messages.push_back(event.message);
    context->ProcessThreadMessage(event);
  }
  EXPECT_EQ(messages, (std::vector<uint32_t>{kWmUser + 94, kWmUser + 95, kWmUser + 95, kWmUser + 99}));
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnDownloadStart http://site /app a.txt", "OnDownloading 0 493",
                                                "OnDownloading 0 900", "OnDownloadFinish False"}));
  // Messages without a record raise nothing.
  DealDownloadMessge(kWmUser + 94);
  EXPECT_EQ(Events().size(), 4u);
  context->display = nullptr;
  worker->RemoveForDelete();
  TreeNode::Free(worker);
}

TEST_F(DownloadEvents, ThreadAStalledWorkerLeavesTheMainLoopRunningUntilItsTimeout) {
  using Clock = std::chrono::steady_clock;
  net_test::ScriptedHttpServer server([](const std::string&) {
    net_test::HttpReply reply{{"HTTP/1.0 200 OK\r\n\r\n"}};
    reply.stall = true;
    return reply;
  });
  RouteTo(server.Port());
  os::NetSettings settings;
  settings.timeout = std::chrono::milliseconds(700);
  os::SetNetSettings(settings);
  setenv("WYM_HEADLESS", "1", 1);
  std::unique_ptr<os::Display> display = os::Display::Open();
  ASSERT_NE(display, nullptr);
  context->display = display.get();
  ContentStore& store = context->Content();
  auto* worker = new ThreadPreload(store, store.ThreadList());
  std::atomic<bool> ended = false;
  ASSERT_TRUE(worker->Start([worker, &ended](ThreadControl&) {
    std::string local;
    DownLoadIt("http://stalled.example/f.txt", local, false, nullptr, worker);
    ended = true;
  }));
  // Meanwhile the global lock is free and the loop answers at once.
  int turns = 0;
  const auto start = Clock::now();
  while (!ended && Clock::now() - start < std::chrono::seconds(10)) {
    const auto turn = Clock::now();
    { GlobalLock lock; }
    ASSERT_TRUE(context->PostMainMessage(kWmUser + 200));
    std::vector<os::Event> taken;
    for (os::Event event; display->Loop().Next(event, 1000);) {
      taken.push_back(event);
      if (event.message == kWmUser + 200) break;
      context->ProcessThreadMessage(event);
    }
    EXPECT_LT(Clock::now() - turn, std::chrono::milliseconds(500));
    ++turns;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(ended) << "the transfer ends by its time-out";
  EXPECT_GT(turns, 10);
  for (os::Event event; display->Loop().Next(event, 100);) context->ProcessThreadMessage(event);
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().front(), "OnDownloadStart http://stalled.example  /f.txt");
  EXPECT_EQ(Events().back(), "OnDownloadFinish False");
  worker->WaitFinish();
  context->display = nullptr;
  worker->RemoveForDelete();
  TreeNode::Free(worker);
}

}  // namespace
