// One reading of a folder for the file enumerators: its sub-folders and the
// files that a filter accepts, each sorted by name without regard to case.
// The folder is read once and every entry is looked at with one stat (so
// that links to folders count as folders), whatever the size of the folder.
// Names that begin with '.' are hidden files and are not listed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The file names a filter text accepts: a media word ("images", "movies",
// "sounds", "yimages", "mimages", "multimedia") or a comma list of
// extensions (".jpg", "jpg") and patterns ("*.txt", "f?.yobj"); "*.*" or
// an empty text accepts every file.
class FolderFilter {
 public:
  explicit FolderFilter(const char* filter);
  bool Accepts(const char* name) const;

 private:
  std::vector<std::string> patterns_;  // empty: every file
};

struct FolderListing {
  std::vector<std::string> folders;
  std::vector<std::string> files;
};

// None when the folder cannot be opened.
std::optional<FolderListing> ListFolder(const std::string& folder, const FolderFilter& filter);

// Test hook: the number of entries stat'ed by ListFolder since the start.
size_t FolderListingStatCount();
