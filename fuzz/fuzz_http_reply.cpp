// libFuzzer target: the HTTP answer head and date parsers on arbitrary bytes.
#include "fuzz/http_reply_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return http_reply_fuzz::RunHttpReplyFuzzInput(data, size);
}
