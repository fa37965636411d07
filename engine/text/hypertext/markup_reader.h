// Reading hypertext markup (".yht" files, <ht> bodies, strings) into a
// document: tags and text runs become paragraphs of elements; character
// tags nest through a reading context of the read's own. Broken markup
// gives errors, never a failure of the read: what was read stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/hypertext/hyper_document.h"

struct MarkupError {
  std::string key;  // the error's key in the error tables
  size_t offset;    // where in the text it was found
};

struct MarkupReadOptions {
  // The length of one unit, for positions.
  float unitScale = 1.0f;
  // The colour links are shown in.
  uint32_t linkColor = 0xFF0000;
  // Continue in the document's last paragraph instead of starting anew.
  bool continueLastParagraph = false;
  // Read style definitions that the plain "field = value;" form does not
  // cover (the script's own syntax), from the class name's ":" to the
  // closing "}"; none when the text is no style of that class.
  std::function<std::optional<TextStyleFields>(const std::string& definition)> textStyleDefinition;
  std::function<std::optional<ParaStyleFields>(const std::string& definition)> paraStyleDefinition;
};

// Tag codes of the tag words; kTagUnknown for any other word.
enum : int {
  kTagBreak = 211,
  kTagBlank = 212,
  kTagEmbeddedObject = 215,
  kTagCount = 216,
  kTagAnchor = 217,
  kTagBegin = 220,
  kTagEndBody = 221,
  kTagBody = 222,
  kTagTab = 226,
  kTagParagraph = 230,
  kTagUnorderedList = 231,
  kTagOrderedList = 232,
  kTagDefinitionList = 233,
  kTagPre = 234,
  kTagListItem = 235,
  kTagHeading1 = 240,
  kTagHeading6 = 245,
  kTagDate = 251,
  kTagTime = 252,
  kTagVariable = 253,
  kTagUnknown = 600,
};

// The code of a tag word (case-insensitive).
int MarkupTagCode(std::string_view word);

// Reads `text` into `document` (appending paragraphs); answers the errors
// found. The text ends at its end or at an end-of-body tag (</ht>, <end>);
// `consumed`, when given, receives how far the read went.
std::vector<MarkupError> ReadHyperTextMarkup(std::string_view text, HyperDocument& document,
                                             const MarkupReadOptions& options, size_t* consumed = nullptr);

// The largest hypertext file that is read: 8 MiB, far above any document
// written by hand, small enough that a stray file cannot exhaust memory.
inline constexpr size_t kHyperTextFileLimit = size_t{8} << 20;

// The whole text of an open hypertext file; none when it holds more than
// `limit` bytes or a read fails.
std::optional<std::string> ReadMarkupFile(FILE* file, size_t limit = kHyperTextFileLimit);
