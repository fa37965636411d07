// The event loop's reading of its source: the window system's connection is
// read when its descriptor has news, and what other calls on the connection
// read meanwhile is taken before the loop sleeps.
#include "engine/os/event_loop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

namespace os {
namespace {

// A connection whose descriptor (a pipe) never becomes readable: its events
// were read off the socket by another call on it (a reply wait, a rendering
// library), so only a reading look finds them.
class ReadAlreadySource : public EventLoop::Source {
 public:
  ReadAlreadySource() { EXPECT_EQ(pipe(fds_), 0); }
  ~ReadAlreadySource() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  int Fd() const override { return fds_[0]; }
  void ReadNative(bool readable) override {
    if (!readable || !read_already || !loop) return;
    read_already = false;
    Event e;
    e.kind = EventKind::kUser;
    e.message = 1234;
    loop->Queue(e);
  }
  void FlushNative() override {}
  bool HasPaint() const override { return false; }
  bool TakePaint(const EventFilter&, Event&) override { return false; }
  bool Deliver(const Event&) override { return false; }

  EventLoop* loop = nullptr;
  bool read_already = false;

 private:
  int fds_[2] = {-1, -1};
};

TEST(EventLoopTest, EventsReadOffTheConnectionByOtherCallsDoNotWaitForTheNextWakeUp) {
  ReadAlreadySource source;
  EventLoop loop(source);
  source.loop = &loop;
  source.read_already = true;
  const auto start = std::chrono::steady_clock::now();
  Event e;
  ASSERT_TRUE(loop.Next(e, 3000)) << "the loop slept on a descriptor that had nothing";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(e.message, 1234u);
}

}  // namespace
}  // namespace os
