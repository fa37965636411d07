// The corpora of the HTTP answer and FTP reply fuzz targets replayed
// through their entries: every input is read without a fault.
#include <gtest/gtest.h>

#include "fuzz/ftp_reply_fuzz_entry.h"
#include "fuzz/http_reply_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(NetReplyFuzzCorpus, EveryHttpHeadReadsSafely) {
  const auto inputs = FuzzCorpusInputs("fuzz_http_reply");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(http_reply_fuzz::RunHttpReplyFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

TEST(NetReplyFuzzCorpus, EveryFtpReplyReadsSafely) {
  const auto inputs = FuzzCorpusInputs("fuzz_ftp_reply");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(ftp_reply_fuzz::RunFtpReplyFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

}  // namespace
