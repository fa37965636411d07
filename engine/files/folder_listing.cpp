/*
 * Reads a folder in one pass, sorting its entries into sub-folders and accepted regular files. The
 * filter text is turned into wildcard patterns once, when the filter is built, and each file name
 * is then tested against them. Folders bypass the filter, and both lists are sorted only after
 * reading ends.
 */
#include "engine/files/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "engine/core/listing.h"
#include <strings.h>

namespace {

// Relaxed order is enough, since the number guards no other data.
std::atomic<size_t> g_statCount{0};

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Names that differ only in case fall back to byte order, so "README" comes before "readme"
// whatever order the directory returns them in.
bool NameBefore(const std::string& a, const std::string& b) {
  const int order = strcasecmp(a.c_str(), b.c_str());
  return order != 0 ? order < 0 : a < b;
}

}  // namespace

FolderFilter::FolderFilter(const char* filter) {
  for (std::string extension : ExpandMediaFilter(filter)) {
    if (extension == "*.*" || extension == "*") {
      // An empty list means every file, so one catch-all drops the patterns gathered so far:
      // "jpg,*.*" accepts everything.
      patterns_.clear();
      return;
    }
    if (extension.find_first_of("*?") != std::string::npos) {
      patterns_.push_back(extension);
      continue;
    }
    // ".jpg" and "jpg" both end up as "*.jpg".
    if (extension[0] == '.') extension.erase(0, 1);
    patterns_.push_back("*." + extension);
  }
}

bool FolderFilter::Accepts(const char* name) const {
  if (patterns_.empty()) return true;
  return std::any_of(patterns_.begin(), patterns_.end(),
                     [name](const std::string& pattern) { return MatchWildcard(pattern.c_str(), name); });
}

std::optional<FolderListing> ListFolder(const std::string& folder, const FolderFilter& filter) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return std::nullopt;
  const int fd = dirfd(dir.get());
  FolderListing listing;
  while (const dirent* entry = readdir(dir.get())) {
    const char* name = entry->d_name;
    if (name[0] == '.') continue;
    struct stat facts;
    g_statCount.fetch_add(1, std::memory_order_relaxed);
    // Flags of 0 follow links. An entry that cannot be examined, such as a broken link, is left
    // out, though it has been counted.
    if (fstatat(fd, name, &facts, 0) != 0) continue;
    if (S_ISDIR(facts.st_mode))
      listing.folders.emplace_back(name);
    else if (S_ISREG(facts.st_mode) && filter.Accepts(name))
      listing.files.emplace_back(name);
  }
  std::sort(listing.folders.begin(), listing.folders.end(), NameBefore);
  std::sort(listing.files.begin(), listing.files.end(), NameBefore);
  return listing;
}

size_t FolderListingStatCount() { return g_statCount.load(std::memory_order_relaxed); }
