/*
 * Numbers each distinct triple of source texts by its place in a vector, found by a linear search
 * that ignores case.
 */
#include "engine/app/file_index.h"

#include <strings.h>

namespace {

bool SameText(const std::optional<std::string>& kept, const char* given) {
  // strcasecmp needs two texts, so missing ones are settled first.
  if (!kept || !given) return !kept && !given;
  return strcasecmp(kept->c_str(), given) == 0;
}

std::optional<std::string> Copy(const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; }

}  // namespace

int FileIndex::Register(const char* folder, const char* internetPath, const char* webPath) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const FileIndexEntry& entry = entries_[i];
    if (SameText(entry.folder, folder) && SameText(entry.internetPath, internetPath) &&
        SameText(entry.webPath, webPath))
      return static_cast<int>(i);
  }
  entries_.push_back({Copy(folder), Copy(internetPath), Copy(webPath)});
  return static_cast<int>(entries_.size() - 1);
}

// The pointer leads into the vector: a later Register may move the entries, so keep the number
// instead.
const FileIndexEntry* FileIndex::Entry(long index) const {
  return index >= 0 && static_cast<size_t>(index) < entries_.size() ? &entries_[static_cast<size_t>(index)] : nullptr;
}
