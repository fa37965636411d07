// libFuzzer target: BVH motion files read into a skeleton.
#include "fuzz/bvh_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return bvh_fuzz::RunBvhFuzzInput(data, size);
}
