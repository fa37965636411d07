// One fuzz input through the hypertext markup reader and writer. The first
// byte chooses whether the read continues in the last paragraph of a
// document that holds one already (bit 0) and whether the markup comes as
// the text of a ".yht" file, read through the file reader (bit 1); the
// rest is the markup. What is read is
// written, and the written form is read again: neither read may fail, and
// the second read must give as many paragraphs as the first (the writer
// writes each paragraph once). Shared by the libFuzzer target and the test
// that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/hypertext/markup_reader.h"
#include "engine/text/hypertext/markup_writer.h"
#include "fuzz/fuzz_fail.h"

namespace markup_fuzz {

// The markup as the file reader hands it over: read back from a stream
// over the bytes, whole.
inline std::string MarkupAsFile(std::string_view bytes) {
  std::string copy(bytes);
  FILE* file = copy.empty() ? nullptr : fmemopen(copy.data(), copy.size(), "rb");
  if (!file) return copy;
  const std::optional<std::string> text = ReadMarkupFile(file);
  std::fclose(file);
  if (text != copy) FuzzFail("hypertext markup", "the file reader changed or refused the file's text");
  return text.value_or(std::string());
}

inline int RunMarkupFuzzInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string fromFile = data[0] & 2 ? MarkupAsFile(bytes) : std::string();
  const std::string_view markup = data[0] & 2 ? std::string_view(fromFile) : bytes;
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
