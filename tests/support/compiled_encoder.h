// Test-only writer of compiled application files: the engine reads them
// and writes none. WriteCompiledHeader and WriteCompiledString make files
// by hand; EncodeScriptFile turns a script file's text into its compiled
// twin, the head of the file coded and its body kept as source text, or
// coded when each of its entries is one that CodeBody knows.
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

// A text of the format holds at most this many bytes (a 16-bit length): a
// longer body is written coded, entry by entry, or not at all.
inline constexpr size_t kMaxCompiledString = 0xFFFF;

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

// Splits a body's text into its entries at the ";" outside brackets and
// quotes; the entries come back trimmed, without the ";".
inline std::vector<std::string> BodyEntries(const std::string& body) {
  std::vector<std::string> entries;
  std::string entry;
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (!quoted && body.compare(i, 2, "//") == 0) {
      i = std::min(body.find('\n', i), body.size());
      continue;
    }
    if (c == '"' && (i == 0 || body[i - 1] != '\\')) quoted = !quoted;
    if (!quoted && (c == '(' || c == '{' || c == '[')) ++depth;
    if (!quoted && (c == ')' || c == '}' || c == ']')) --depth;
    if (!quoted && depth == 0 && c == ';') {
      entries.push_back(entry);
      entry.clear();
      continue;
    }
    entry += c;
  }
  entries.push_back(entry);
  std::vector<std::string> trimmed;
  for (const std::string& e : entries) {
    const size_t first = e.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) trimmed.push_back(e.substr(first, e.find_last_not_of(" \t\r\n") - first + 1));
  }
  return trimmed;
}

// The items of "(a, b, c)" at the top level of the brackets, trimmed.
inline std::vector<std::string> ListItems(const std::string& list) {
  std::vector<std::string> items = BodyEntries([&] {
    std::string inner = list.substr(1, list.size() - 2);
    int depth = 0;
    bool quoted = false;
    for (char& c : inner) {
      if (c == '"') quoted = !quoted;
      if (!quoted && (c == '(' || c == '[')) ++depth;
      if (!quoted && (c == ')' || c == ']')) --depth;
      if (!quoted && depth == 0 && c == ',') c = ';';
    }
    return inner;
  }());
  return items;
}

inline bool IsNameText(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  return true;
}

inline bool IsIntText(const std::string& text) {
  size_t start = text[0] == '-' ? 1 : 0;
  if (text.size() <= start) return false;
  const bool hex = text.compare(start, 2, "0x") == 0;
  if (hex) start += 2;
  for (size_t i = start; i < text.size(); ++i)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(text[i])) : std::isdigit(static_cast<unsigned char>(text[i]))))
      return false;
  return text.size() > start;
}

inline int32_t IntOf(const std::string& text) { return int32_t(std::stoll(text, nullptr, 0)); }

inline bool IsStringText(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"' && text.find('"', 1) == text.size() - 1 &&
         text.find('\\') == std::string::npos;
}

// A lone constant: an integer, a string, a name (coded as a name text), or
// "Type::value", a value of a named type (coded as a typed constant).
inline bool CodeConstant(ByteWriter& out, const std::string& text) {
  if (IsIntText(text)) {
    out.U8(201);
    out.I32(IntOf(text));
    return true;
  }
  if (IsStringText(text)) {
    out.U8(200);
    WriteCompiledString(out, text.substr(1, text.size() - 2));
    return true;
  }
  const size_t scope = text.find("::");
  if (scope != std::string::npos && IsNameText(text.substr(0, scope))) {
    out.U8(31);
    out.U8(200);
    WriteCompiledString(out, text.substr(0, scope));
    return CodeConstant(out, text.substr(scope + 2));
  }
  if (!IsNameText(text)) return false;
  out.U8(216);
  WriteCompiledString(out, text);
  return true;
}

// The lone constants of a stream or tuple constant, each after a comma
// code, and the code that ends them.
inline bool CodeListItems(ByteWriter& out, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    out.U8(63);
    if (!CodeConstant(out, item)) return false;
  }
  out.U8(0);
  return true;
}

// The initial value of a declared member as a coded expression: a list
// for a stream ("Element[]"), a picture ("file" or ("file", colour[, low[,
// high]])) for an "ImageStruct", an object's name for a "CursorNode", else
// a lone constant.
inline bool CodeInitialValue(ByteWriter& out, const std::string& type, const std::string& value) {
  if (type == "ImageStruct") {
    std::vector<std::string> items = {value};
    if (value.front() == '(') items = ListItems(value);
    if (items.empty() || items.size() > 4 || !IsStringText(items[0])) return false;
    for (size_t i = 1; i < items.size(); ++i)
      if (!IsIntText(items[i])) return false;
    out.U8(214);
    WriteCompiledString(out, items[0].substr(1, items[0].size() - 2));
    // The colour's red, green and blue bytes, and in the top byte how many
    // tolerance words follow: 0x80 one, 0x81 two.
    uint32_t colour = items.size() > 1 ? uint32_t(IntOf(items[1])) & 0xFFFFFF : 0;
    if (items.size() == 3) colour |= 0x80000000u;
    if (items.size() == 4) colour |= 0x81000000u;
    out.U32(colour);
    for (size_t i = 2; i < items.size(); ++i) out.I32(IntOf(items[i]));
    return true;
  }
  if (type == "CursorNode") {
    if (!IsNameText(value)) return false;
    out.U8(215);
    WriteCompiledString(out, value);
    return true;
  }
  if (type.size() > 2 && type.compare(type.size() - 2, 2, "[]") == 0) {
    if (value.front() != '(' || value.back() != ')') return false;
    const std::vector<std::string> items = ListItems(value);
    out.U8(90);
    out.U32(uint32_t(items.size()));
    out.U32(0);
    return CodeListItems(out, items);
  }
  return CodeConstant(out, value);
}

// A named type, or a stream "Element[]" of one.
inline bool CodeType(ByteWriter& out, const std::string& type) {
  const bool stream = type.size() > 2 && type.compare(type.size() - 2, 2, "[]") == 0;
  const std::string name = stream ? type.substr(0, type.size() - 2) : type;
  if (!IsNameText(name) || name.find('.') != std::string::npos) return false;
  if (stream) {
    out.U8(10);
    WriteCompiledString(out, "");
  }
  out.U8(200);
  WriteCompiledString(out, name);
  if (stream) out.U8(60);
  return true;
}

// A constant a setting gives: a lone constant, or a tuple "(a, b, ...)" of
// lone constants.
inline bool CodeSettingValue(ByteWriter& out, const std::string& value) {
  if (value.empty() || value.front() != '(') return CodeConstant(out, value);
  if (value.back() != ')') return false;
  const std::vector<std::string> items = ListItems(value);
  if (items.empty()) return false;
  out.U8(88);
  out.U32(0);
  return CodeListItems(out, items);
}

inline bool CodeEntry(ByteWriter& out, const std::string& entry);

// A coded class body, "{" entries "}", when every entry is one of: a
// member declaration "name : Type [= value]", a setting "name = value" of
// a constant (CodeSettingValue), or an object "object name : Class
// [{ body }]" whose body is kept as source text. False for any other
// entry; `out` then holds a part of the body.
inline bool CodeBody(ByteWriter& out, const std::string& body) {
  out.U8(56);
  for (const std::string& entry : BodyEntries(body))
    if (!CodeEntry(out, entry)) return false;
  out.U8(57);
  return true;
}

inline bool CodeEntry(ByteWriter& out, const std::string& entry) {
  HeadScanner scan(entry);
  const std::string first = scan.Word();
  if (first == "object") {
    out.U8(102);
    WriteCompiledString(out, scan.Peek() == '"' ? scan.Quoted() : scan.Word());
    if (scan.Peek() != ':') return false;
    scan.Skip();
    WriteCompiledString(out, scan.Word());
    if (scan.Peek() != '{') {
      out.U8(60);
      return scan.Peek() == 0;
    }
    const std::string body = scan.Balanced('{', '}');
    out.U8(242);
    WriteCompiledString(out, body.substr(1, body.size() - 2));
    return scan.Peek() == 0;
  }
  auto trim = [](std::string text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    return start == std::string::npos ? std::string()
                                      : text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
  };
  if (scan.Peek() == '=' && entry.compare(entry.find('='), 2, "==") != 0) {
    if (!IsNameText(first) || first.find('.') != std::string::npos) return false;
    out.U8(200);
    WriteCompiledString(out, first);
    out.U8(18);
    return CodeSettingValue(out, trim(entry.substr(entry.find('=') + 1)));
  }
  const size_t colon = entry.find(':');
  if (!IsNameText(first) || colon == std::string::npos || entry.compare(colon, 2, "::") == 0) return false;
  const size_t equals = entry.find('=', colon);
  const std::string type =
      trim(entry.substr(colon + 1, equals == std::string::npos ? std::string::npos : equals - colon - 1));
  out.U8(233);
  out.U32(0);
  WriteCompiledString(out, first);
  if (!CodeType(out, type)) return false;
  if (equals == std::string::npos) {
    out.U8(60);
    return true;
  }
  out.U8(18);
  out.U8(223);
  return CodeInitialValue(out, type, trim(entry.substr(equals + 1)));
}

// The compiled twin of an object or application file: "[persistent]
// object|class name [: class [(arguments)] [at "place"]] [{ body }]"; an
// object without a class is written with the class "Void". Another first
// word gives a body that is no object. Empty when a body too long for a
// text cannot be coded.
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
  const std::string body = scan.Balanced('{', '}').substr(1);
  ByteWriter coded;
  if (CodeBody(coded, body.substr(0, body.size() - 1))) {
    out.Bytes(coded.Data());
    return out.Data();
  }
  if (body.size() - 1 > kMaxCompiledString) return {};
  out.U8(242);
  WriteCompiledString(out, body.substr(0, body.size() - 1));
  return out.Data();
}

// The compiled twin of a class file: "class name [: super] [{ body }]",
// the body kept as source text, or coded when it is too long for a text.
// Empty when a file cannot be written.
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
  if (body.size() - 2 > kMaxCompiledString) {
    ByteWriter coded;
    if (!CodeBody(coded, body.substr(1, body.size() - 2))) return {};
    out.Bytes(coded.Data());
    return out.Data();
  }
  out.U8(242);
  WriteCompiledString(out, body.substr(1, body.size() - 2));
  return out.Data();
}

}  // namespace compiled_encoder
