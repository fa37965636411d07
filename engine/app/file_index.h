// The file index: where every loaded object came from. Each entry names the
// folder, the internet path and the web path of one source (any of them
// may be missing); objects keep the number of their source's entry, so that
// relative file names in them are resolved against the right place. The
// index only grows during a run: numbers held by objects stay valid.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct FileIndexEntry {
  std::optional<std::string> folder;
  std::optional<std::string> internetPath;
  std::optional<std::string> webPath;
};

class FileIndex {
 public:
  // The number of the entry of these three texts, made when there is none.
  // A missing text matches only a missing one; texts match ignoring case.
  int Register(const char* folder, const char* internetPath, const char* webPath);
  // The entry of a number Register gave; null for any other number.
  const FileIndexEntry* Entry(long index) const;
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  std::vector<FileIndexEntry> entries_;
};

// A text of an entry as the C interface hands it out: null when missing.
inline const char* TextOf(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }
