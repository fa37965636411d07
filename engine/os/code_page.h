// Character sets and the 8-bit code pages of text. Engine strings are bytes
// in a code page; they are decoded only where Unicode is needed (glyphs,
// window titles, the X clipboard) with iconv.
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
  // Shared instances, made on first use; never null.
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

  // Bytes that do not decode become U+FFFD; characters that do not encode
  // become '?'.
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

}  // namespace os
