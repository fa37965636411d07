// libFuzzer target: the cursor file reader on arbitrary bytes.
#include "fuzz/cursor_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return cursor_fuzz::RunCursorFuzzInput(data, size);
}
