// Conversion of 8-bit code-page text to and from UTF-8 at the edges of the
// window layer (window titles, key characters, clipboard text).
#pragma once

#include <string>
#include <string_view>

namespace os {

// Bytes that have no character in the code page become '?'. An unknown code
// page name counts as Windows-1252.
std::string CodePageToUtf8(const std::string& code_page, std::string_view text);
// Characters that the code page lacks, and broken UTF-8, become '?'.
std::string Utf8ToCodePage(const std::string& code_page, std::string_view utf8);

}  // namespace os
