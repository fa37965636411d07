// libFuzzer target: the editor's text file reader and line split, and its
// keyword file reader, on arbitrary bytes.
#include "fuzz/editor_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return editor_fuzz::RunEditorFuzzInput(data, size);
}
