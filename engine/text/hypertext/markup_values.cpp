/*
 * Maps the named values of markup to numbers and back through fixed name tables, in which a name's
 * position is its value. Lookups from text scan a table in order, ignore ASCII case through the
 * shared comparison and answer none for an unknown word.
 */
#include "engine/text/hypertext/markup_values.h"

#include <cctype>

namespace {

// A name's index is its tag value, so inserting or reordering names would shift the values that
// both lookups give.
constexpr std::string_view kVariableTags[] = {
    "FileName",  "FileNameAndExt", "FileType",    "ImageRes",     "ImageWidth", "ImageHeight",  "FileDate",
    "Today",     "ImageColors",    "ImageBitDepth", "FileSize",   "FileSizeInKB", "FileSizeInMB", "FileTime",
    "Now",       "Description",    "Registry",    "CameraInfo",   "Global",     "UserName",     "FilePath",
};

constexpr std::string_view kTimeModes[] = {"no_update", "update_on_save", "update_on_time"};

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// With the decoration names, bits 10 (2 + 8) select indexes 1 and 3 and give "(Underline,
// LineThrough)". Bits beyond the names are dropped silently.
std::string SetValueText(unsigned bits, std::span<const std::string_view> names) {
  std::string text = "(";
  bool first = true;
  for (size_t bit = 0; bit < names.size(); ++bit) {
    if (!(bits & (1u << bit))) continue;
    if (!first) text += ", ";
    text += names[bit];
    first = false;
  }
  return text + ")";
}

// Answers the bit's index, not its mask: "box" among the decoration names gives 4, and the mask is
// 1 << 4 = 16.
std::optional<unsigned> SetBitOfName(std::string_view name, std::span<const std::string_view> names) {
  for (size_t bit = 0; bit < names.size(); ++bit)
    if (EqualIgnoringCase(names[bit], name)) return unsigned(bit);
  return std::nullopt;
}

std::optional<int> VariableTagOfName(std::string_view name) {
  for (size_t tag = 0; tag < std::size(kVariableTags); ++tag)
    if (EqualIgnoringCase(kVariableTags[tag], name)) return int(tag);
  return std::nullopt;
}

std::string_view VariableTagName(int tag) {
  return tag >= 0 && size_t(tag) < std::size(kVariableTags) ? kVariableTags[size_t(tag)] : std::string_view();
}

std::optional<int> TimeModeOfName(std::string_view name) {
  for (size_t mode = 0; mode < std::size(kTimeModes); ++mode)
    if (EqualIgnoringCase(kTimeModes[mode], name)) return int(mode);
  return std::nullopt;
}
