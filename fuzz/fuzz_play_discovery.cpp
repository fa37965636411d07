// libFuzzer target: datagrams through the readers of discovery requests and
// answers.
#include "fuzz/play_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return play_fuzz::RunDiscoveryFuzzInput(data, size);
}
