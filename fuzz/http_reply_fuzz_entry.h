// One fuzz input as the head of an HTTP answer: what the parser accepts
// must point inside the bytes, with a size and a date that make sense.
// Shared by the libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/os/http_client.h"
#include "fuzz/fuzz_fail.h"

namespace http_reply_fuzz {

inline void Fail(const char* what) { FuzzFail("http reply", what); }

inline int RunHttpReplyFuzzInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const std::optional<os::HttpHead> head = os::ParseHttpHead(bytes)) {
    if (head->bodyStart > bytes.size()) Fail("the body starts past the bytes");
    if (bytes.substr(0, head->bodyStart).find("\r\n\r\n") == std::string_view::npos) Fail("a head without its end");
    if (head->status < 0 || head->status > 999) Fail("a status of more than three digits");
    if (head->contentLength && *head->contentLength < 0) Fail("a negative length");
    if (head->lastModified && (head->lastModified->month < 1 || head->lastModified->month > 12))
      Fail("a month out of range");
  }
  if (const std::optional<os::HttpDate> date = os::ParseHttpDate(bytes)) {
    if (date->day < 1 || date->day > 31 || date->hour > 23 || date->minute > 59) Fail("a date out of range");
    (void)date->ToTime();
  }
  return 0;
}

}  // namespace http_reply_fuzz
