// Character sets and the 8-bit code pages of text. Engine strings are bytes
// in a code page; they are decoded only where Unicode is needed (glyphs,
// window titles, key characters, the X clipboard) with iconv.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace os {

enum class Charset : uint8_t {
  Ansi,
  Default,  // the system code page
  Symbol,
  ShiftJis,
  Hangeul,
  Johab,
  GB2312,
  ChineseBig5,
  Greek,
  Turkish,
  Vietnamese,
  Hebrew,
  Arabic,
  Baltic,
  Russian,
  Thai,
  EastEurope,
  Mac,
  Oem,
};

class CodePage {
 public:
  // Shared instances, made on first use; never null. A number that names no
  // charset gives Windows-1252.
  static const CodePage& ForCharset(Charset charset);
  // Windows-1252 unless SetSystemCharset named another.
  static const CodePage& System();
  static void SetSystemCharset(Charset charset);

  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  const std::string& Name() const { return name_; }  // the iconv name
  bool IsMultiByte() const { return multiByte_; }
  bool IsLeadByte(uint8_t byte) const;

  // Bytes that do not decode become U+FFFD (bytes that a single-byte code
  // page leaves undefined stand for the character of the same number, as on
  // Windows); characters that do not encode become '?', and so does each
  // broken character of UTF-8 text.
  std::u32string Decode(std::string_view bytes) const;
  std::string Encode(std::u32string_view text) const;
  std::string ToUtf8(std::string_view bytes) const;
  std::string FromUtf8(std::string_view utf8) const;

 private:
  struct Converter;
  CodePage(std::string name, bool multiByte);
  std::string name_;
  bool multiByte_;
  char32_t table_[256] = {};  // single-byte code pages: byte to character
  std::unique_ptr<Converter> converter_;
};

// UTF-8 of characters; those that are no Unicode scalar value become U+FFFD.
std::string EncodeUtf8(std::u32string_view text);
// Characters of UTF-8 text; each broken character (a bad lead byte, or a lead
// byte with the continuation bytes that follow it when they are too few,
// overlong or out of range) becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace os
