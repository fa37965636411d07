// libFuzzer target: the FTP reply reader on arbitrary control-connection bytes.
#include "fuzz/ftp_reply_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ftp_reply_fuzz::RunFtpReplyFuzzInput(data, size);
}
