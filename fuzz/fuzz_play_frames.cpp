// libFuzzer target: a network-play stream through the frame reader and the
// readers of every record.
#include "fuzz/play_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return play_fuzz::RunFramesFuzzInput(data, size);
}
