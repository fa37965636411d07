// libFuzzer target: the readers of other X clients' data on arbitrary bytes.
#include "fuzz/x_client_data_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return x_client_data_fuzz::RunXClientDataFuzzInput(data, size);
}
