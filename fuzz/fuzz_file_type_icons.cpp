// libFuzzer target: the readers of the desktop's file-type and icon files on arbitrary bytes.
#include "fuzz/file_type_icons_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return file_type_icons_fuzz::RunFileTypeIconsFuzzInput(data, size);
}
