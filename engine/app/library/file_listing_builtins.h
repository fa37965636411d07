// The standard library's built-ins that list folders and mounted drives and
// find files: ListFile sorts, leaves the engine's index files out and puts
// the names a folder's "_dir.yspc" records first.
// Each built-in is a native of the standard library class, registered by
// the built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/library/library_native.h"

namespace file_listing_builtins {

// The first file or folder exactly `level` folder steps below `folder` that
// `pattern` matches (its name, or with `fullPath` its path); none when no
// sub-folder at that depth holds one.
std::optional<std::string> VFindFileInSubFolder(const char* folder, const char* pattern, int level, bool fullPath);
// The names that the folder's "_dir.yspc" records, in its order.
std::vector<std::string> ListDirSpecNames(const char* folder);

LIBRARY_NATIVE(ListDir);
LIBRARY_NATIVE(ListFile);
LIBRARY_NATIVE(FindFile);
LIBRARY_NATIVE(ListCDROM);
LIBRARY_NATIVE(GetPathOnCD);
LIBRARY_NATIVE(ListDrives);
LIBRARY_NATIVE(GetIndexedFileName);
LIBRARY_NATIVE(GetAvaibleFileName);
LIBRARY_NATIVE(PathHasStartScript);

}  // namespace file_listing_builtins
