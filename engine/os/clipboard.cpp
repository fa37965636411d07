/*
 * Registered names sit in one list, and a name's position gives its number: the second new name
 * becomes 0xC001. RegisterFormat adds only at the end, so earlier numbers stay valid.
 */
#include "engine/os/clipboard.h"

namespace os {

ClipboardFormat Clipboard::RegisterFormat(const std::string& name) {
  if (name.empty()) return 0;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return kFirstRegisteredFormat + ClipboardFormat(i);
  }
  names_.push_back(name);
  return kFirstRegisteredFormat + ClipboardFormat(names_.size() - 1);
}

std::string Clipboard::FormatName(ClipboardFormat format) const {
  if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= names_.size()) return {};
  return names_[format - kFirstRegisteredFormat];
}

}  // namespace os
