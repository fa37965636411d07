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

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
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
    const size_t skip = std::min(in_left, unit(static_cast<unsigned char>(*in)));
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
  return Convert(OpenConverter("UTF-8", code_page, false), text, [](unsigned char) { return size_t(1); });
}

std::string Utf8ToCodePage(const std::string& code_page, std::string_view utf8) {
  return Convert(OpenConverter(code_page, "UTF-8", true), utf8, Utf8Length);
}

}  // namespace os
