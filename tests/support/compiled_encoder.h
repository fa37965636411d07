// Test-only writer of compiled application files: the engine reads them
// and writes none. WriteCompiledHeader and WriteCompiledString make files
// by hand; EncodeScriptFile turns a script file's text into its compiled
// twin, the head of the file coded and its body kept as source text.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/byte_reader.h"

namespace compiled_encoder {

inline constexpr char kTagWym[] = "@W@Y@M@";
inline constexpr char kTagUlm[] = "@U@L@M@";

inline void WriteCompiledString(ByteWriter& out, const std::string& text) {
  out.U16(uint16_t(text.size()));
  out.Bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// The 36-byte header (the tag's seven characters and a zero), then the
// log-on and string blocks the flags name.
inline void WriteCompiledHeader(ByteWriter& out, const char* tag, uint8_t flags, const std::string& logOn = {},
                                const std::string& stringBlock = {}) {
  out.Bytes({reinterpret_cast<const uint8_t*>(tag), 8});
  for (size_t offset = 8; offset < 36; ++offset) {
    uint8_t byte = 0;
    if (offset == 12) byte = flags;
    if (offset == 20) byte = uint8_t(logOn.size());
    if (offset == 21) byte = uint8_t(stringBlock.size());
    out.U8(byte);
  }
  if (flags & 2) out.Bytes({reinterpret_cast<const uint8_t*>(logOn.data()), logOn.size()});
  if (flags & 4) out.Bytes({reinterpret_cast<const uint8_t*>(stringBlock.data()), stringBlock.size()});
}

// A small scanner of a script file's head.
class HeadScanner {
 public:
  explicit HeadScanner(const std::string& text) : text_(text) {}

  // Skips blanks and comments; the next character, 0 at the end.
  char Peek() {
    for (;;) {
      while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
      if (text_.compare(at_, 2, "//") == 0) {
        at_ = std::min(text_.find('\n', at_), text_.size());
      } else if (text_.compare(at_, 2, "/*") == 0) {
        at_ = std::min(text_.find("*/", at_), text_.size() - 2) + 2;
      } else {
        return at_ < text_.size() ? text_[at_] : 0;
      }
    }
  }
  std::string Word() {
    Peek();
    const size_t start = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_' ||
                                  text_.compare(at_, 2, "::") == 0))
      at_ += text_[at_] == ':' ? 2 : 1;
    return text_.substr(start, at_ - start);
  }
  std::string Quoted() {
    Peek();
    const size_t end = text_.find('"', at_ + 1);
    std::string inner = text_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    return inner;
  }
  // The text from the current bracket to its partner, both included.
  std::string Balanced(char open, char close) {
    Peek();
    const size_t start = at_;
    int depth = 0;
    for (; at_ < text_.size(); ++at_) {
      if (text_[at_] == '"') at_ = text_.find('"', at_ + 1);
      if (at_ == std::string::npos) at_ = text_.size() - 1;
      if (text_[at_] == open) ++depth;
      if (text_[at_] == close && --depth == 0) break;
    }
    return text_.substr(start, ++at_ - start);
  }
  void Skip() { ++at_; }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

// The compiled twin of an object or application file: "[persistent]
// object|class name [: class [(arguments)] [at "place"]] [{ body }]"; an
// object without a class is written with the class "Void". Another first
// word gives a body that is no object.
inline std::vector<uint8_t> EncodeScriptFile(const std::string& text, const char* tag = kTagWym) {
  ByteWriter out;
  WriteCompiledHeader(out, tag, 0);
  HeadScanner scan(text);
  std::string word = scan.Word();
  if (word == "persistent") {
    out.U8(184);
    word = scan.Word();
  }
  if (word != "object" && word != "class") {
    out.U8(0);
    return out.Data();
  }
  out.U8(word == "class" ? 101 : 102);
  WriteCompiledString(out, scan.Peek() == '"' ? scan.Quoted() : scan.Word());
  if (scan.Peek() != ':') {
    WriteCompiledString(out, "Void");
  } else {
    scan.Skip();
    WriteCompiledString(out, scan.Word());
    if (scan.Peek() == '(') {
      out.U8(54);
      WriteCompiledString(out, scan.Balanced('(', ')'));
    }
    if (scan.Peek() == 'a') {
      scan.Word();
      out.U8(166);
      WriteCompiledString(out, scan.Quoted());
    }
  }
  if (scan.Peek() != '{') {
    out.U8(60);
    return out.Data();
  }
  const std::string body = scan.Balanced('{', '}');
  out.U8(242);
  WriteCompiledString(out, body.substr(1, body.size() - 2));
  return out.Data();
}

// The compiled twin of a class file: "class name [: super] [{ body }]",
// the body kept as source text.
inline std::vector<uint8_t> EncodeClassFile(const std::string& text, const char* tag = kTagWym) {
  ByteWriter out;
  WriteCompiledHeader(out, tag, 0);
  HeadScanner scan(text);
  out.U8(scan.Word() == "class" ? 101 : 0);
  WriteCompiledString(out, scan.Word());
  std::string super;
  if (scan.Peek() == ':') {
    scan.Skip();
    super = scan.Word();
  }
  WriteCompiledString(out, super);
  if (scan.Peek() != '{') {
    out.U8(60);
    return out.Data();
  }
  const std::string body = scan.Balanced('{', '}');
  out.U8(242);
  WriteCompiledString(out, body.substr(1, body.size() - 2));
  return out.Data();
}

}  // namespace compiled_encoder
