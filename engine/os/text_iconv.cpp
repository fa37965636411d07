#include "engine/os/text_iconv.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace os {
namespace {

iconv_t OpenConverter(const std::string& to, const std::string& from, bool code_page_is_to) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd != iconv_t(-1)) return cd;
  return code_page_is_to ? iconv_open("WINDOWS-1252", from.c_str()) : iconv_open(to.c_str(), "WINDOWS-1252");
}

// The bytes of the broken or unconvertible UTF-8 character at text: its
// lead byte and the continuation bytes that follow it.
size_t Utf8Length(const char* text, size_t left) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t expected = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  size_t length = 1;
  while (length < expected && length < left && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  return length;
}

// Converts, writing '?' for each input unit that cannot be converted; unit
// gives the length of the unit at the failing position.
template <typename UnitLength>
std::string Convert(iconv_t cd, std::string_view text, UnitLength unit) {
  std::string out;
  if (cd == iconv_t(-1)) return out;
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char buffer[256];
  while (in_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    const size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, size_t(dst - buffer));
    if (r != size_t(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip the unit that failed.
    const size_t skip = std::min(in_left, unit(in, in_left));
    in += skip;
    in_left -= skip;
    out.push_back('?');
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dst_left);
  out.append(buffer, size_t(dst - buffer));
  iconv_close(cd);
  return out;
}

}  // namespace

std::string CodePageToUtf8(const std::string& code_page, std::string_view text) {
  return Convert(OpenConverter("UTF-8", code_page, false), text, [](const char*, size_t) { return size_t(1); });
}

std::string Utf8ToCodePage(const std::string& code_page, std::string_view utf8) {
  return Convert(OpenConverter(code_page, "UTF-8", true), utf8, Utf8Length);
}

}  // namespace os
