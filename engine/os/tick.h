// The monotonic millisecond clock of the engine.
#pragma once

#include <cstdint>

namespace os {

// Milliseconds of CLOCK_MONOTONIC, truncated to 32 bits: compare two ticks
// by their difference (int32_t(a - b)), never directly, since they wrap.
uint32_t TickMs();

}  // namespace os
