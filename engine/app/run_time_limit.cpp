/*
 * Runs a watcher thread that waits in two stages, first the limit and then the grace time, and
 * ends early when the destructor sets `stop_`.
 */
#include "engine/app/run_time_limit.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/core_context.h"
#include "engine/os/event_loop.h"

std::optional<uint32_t> RunTimeLimitFromEnvironment() {
  const char* text = std::getenv("WYM_TIMEOUT_MS");
  if (!text) return std::nullopt;
  uint32_t ms = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, ms);
  // The whole text must be a number that fits 32 bits: "5000" gives 5000, while "5000ms" and
  // "4294967296" give nothing.
  if (error != std::errc() || at != end || ms == 0) return std::nullopt;
  return ms;
}

RunTimeLimit::RunTimeLimit(os::EventLoop& loop, std::atomic<uint32_t>& stateFlags, uint32_t limitMs, uint32_t graceMs)
    : loop_(loop), stateFlags_(stateFlags) {
  watcher_ = std::thread([this, limitMs, graceMs] { Watch(limitMs, graceMs); });
}

RunTimeLimit::~RunTimeLimit() {
  {
    // Set under the lock, so the watcher cannot miss the notification between testing `stop_` and
    // going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  stopped_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

bool RunTimeLimit::WaitForStop(uint32_t ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate absorbs spurious wakeups and returns at once when the stop came before the wait.
  return stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
}

void RunTimeLimit::Watch(uint32_t limitMs, uint32_t graceMs) {
  if (WaitForStop(limitMs)) return;
  expired_ = true;
  // Only the atomic flag word and the loop's own posting: the main thread
  // may hold the global lock in a script that does not return.
  stateFlags_ |= kStateQuit;
  loop_.PostQuit(kTimedOutStatus);
  if (WaitForStop(graceMs)) return;
  std::fputs("wym: the application did not end after its time limit\n", stderr);
  // Ends the process without running destructors or exit handlers, which could wait for the main
  // thread that is still busy.
  std::_Exit(kTimedOutStatus);
}
