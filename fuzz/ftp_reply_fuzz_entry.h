// One fuzz input as the bytes of an FTP control connection: replies are
// taken off its front until none is whole; each takes bytes, and a code is
// three digits or the code of a reply that could not be read. Shared by the
// libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/os/ftp_client.h"
#include "fuzz/fuzz_fail.h"

namespace ftp_reply_fuzz {

inline void Fail(const char* what) { FuzzFail("ftp reply", what); }

inline int RunFtpReplyFuzzInput(const uint8_t* data, size_t size) {
  std::string pending(reinterpret_cast<const char*>(data), size);
  for (;;) {
    const size_t before = pending.size();
    const std::optional<int> code = os::TakeFtpReply(pending);
    if (!code) break;
    if (*code == os::kFtpNoReply) break;
    if (*code < 0 || *code > 999) Fail("a code of more than three digits");
    if (pending.size() >= before) Fail("a reply taken without its bytes");
  }
  return 0;
}

}  // namespace ftp_reply_fuzz
