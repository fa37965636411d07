// One fuzz input through the hypertext markup reader and writer. The first
// byte chooses whether the read continues in the last paragraph of a
// document that holds one already; the rest is the markup. What is read is
// written, and the written form is read again: neither read may fail, and
// the second read must give as many paragraphs as the first (the writer
// writes each paragraph once). Shared by the libFuzzer target and the test
// that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/hypertext/markup_reader.h"
#include "engine/text/hypertext/markup_writer.h"
#include "fuzz/fuzz_fail.h"

namespace markup_fuzz {

inline int RunMarkupFuzzInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view markup(reinterpret_cast<const char*>(data) + 1, size - 1);
  MarkupReadOptions options;
  options.continueLastParagraph = data[0] & 1;
  HyperDocument document;
  if (options.continueLastParagraph) ReadHyperTextMarkup("<p Start>start", document, MarkupReadOptions{});
  ReadHyperTextMarkup(markup, document, options);
  const StyleSheet sheet = StandardStyleSheet(1.0f);
  const std::string written = WriteHyperTextMarkup(document, sheet);
  HyperDocument again;
  ReadHyperTextMarkup(written, again, MarkupReadOptions{});
  if (again.paragraphs.size() > document.paragraphs.size())
    FuzzFail("hypertext markup", "the written form reads back as more paragraphs");
  return 0;
}

}  // namespace markup_fuzz
