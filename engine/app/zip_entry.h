// Writing the entries of a zip archive (read with minizip) to disk. An
// entry lands inside its destination folder or nowhere: its name is checked
// first (no absolute, drive-letter, "." or ".." parts), every folder on the
// way is opened without following symbolic links, and the file is written
// under a temporary name beside its place and renamed over it at the end.
// A word dictionary ("dictionary") or a language list ("lang.yspc") that is
// already there is merged with the new one instead of being replaced.
#pragma once

#include <unzip.h>

#include <cstdint>
#include <string>

// Limits on what one archive may ask for. Declared sizes are checked before
// anything is written, and the bytes actually unpacked never pass them.
constexpr uint64_t kZipMaxEntries = 65536;
constexpr uint64_t kZipMaxEntrySize = uint64_t(1) << 30;  // 1 GiB
constexpr uint64_t kZipMaxTotalSize = uint64_t(4) << 30;  // 4 GiB for the whole archive
constexpr size_t kZipMaxNameLength = 256;
constexpr size_t kZipTransferSize = 16384;
// The compression methods that are unpacked: stored and deflate.
constexpr uLong kZipStored = 0;
constexpr uLong kZipDeflated = 8;

// Reads the current entry's information and its name (into a buffer of
// kZipMaxNameLength + 1 chars) of an archive opened as a ZipArchive, whose
// view shows the zip64 sizes. A minizip code.
int ReadEntryInfo(unzFile zip, unz_file_info64& info, char* name);
// Whether the entry may be unpacked: a name within the limit, no
// encryption, stored (as many bytes as it declares) or deflated, and a
// size within the entry cap.
bool EntryAcceptable(const unz_file_info64& info);

// The entry's name as a relative path inside its destination ('\\' taken
// as '/'), or empty when the name may not be used: empty, absolute, with a
// drive letter, a "." or ".." part, an empty part or a line break (which
// would split the name in any line-wise listing of the folder).
// A folder entry keeps its trailing '/'.
std::string SafeEntryPath(const char* name);

// Writes the archive's current entry to `target` when given, else to
// `folder` joined with the entry's name; answers a minizip code (UNZ_OK on
// success; UNZ_ERRNO for a file that could not be written or a name that
// may not be used; UNZ_BADZIPFILE for an entry past the limits or
// encrypted, compressed another way, or whose unpacked bytes differ from
// its declared size or check sum). A folder entry makes the folder.
int ExtractZipEntry(unzFile zip, const char* folder, const char* target);

// Gives the file the DOS date and time (date in the high 16 bits, time in
// the low 16 bits, local time) as its modification time, keeping its
// access time; nothing happens when the file cannot be opened. (The file
// system keeps no settable creation time.)
void SetFileDosTime(const char* path, uint32_t dosDateTime);
// The DOS date and time as seconds since 1970; -1 for an invalid one.
int64_t DosTimeToUnix(uint32_t dosDateTime);
