/*
 * Reads the monotonic clock and folds it into wrapping 32-bit milliseconds.
 */
#include "engine/os/tick.h"

#include <time.h>

namespace os {

uint32_t TickMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

}  // namespace os
