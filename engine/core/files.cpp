#include "engine/core/files.h"

#include <sys/xattr.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"

namespace fs = std::filesystem;

namespace {

// Deeper folder trees than this are taken for a loop (a bind mount of a
// folder into itself) and not walked further.
constexpr int kMaxFolderDepth = 256;
constexpr size_t kCopyBlock = 1000;

bool Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::exists(fs::symlink_status(path, error));
}
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(fs::status(path, error));
}
bool IsLink(const std::string& path) {
  std::error_code error;
  return fs::is_symlink(fs::symlink_status(path, error));
}

void SetDayAndTime(fs::file_time_type when, int32_t& date, int32_t& time) {
  const auto system = std::chrono::file_clock::to_sys(when);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
  std::tm local{};
  localtime_r(&seconds, &local);
  // The engine's day number of the local date, as script dates count.
  SetDate(date, short(local.tm_year + 1900), short(local.tm_mon + 1), short(local.tm_mday));
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count() % 1000;
  time = static_cast<int32_t>(int64_t{(local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec} * 1000 + millis);
}

// The creation time kept in the file's attribute; none without one.
std::optional<std::time_t> CreationTimeAttribute(const std::string& path) {
  char text[32];
  const ssize_t size = getxattr(path.c_str(), kCreationTimeAttribute, text, sizeof text);
  if (size <= 0) return std::nullopt;
  long long seconds = 0;
  const auto [end, error] = std::from_chars(text, text + size, seconds);
  if (error != std::errc() || end != text + size) return std::nullopt;
  return std::time_t(seconds);
}

// Removes a link or file; a folder with its contents, never following links.
bool RemoveTree(const std::string& path, int depth);

bool RemoveContents(const std::string& folder, int depth) {
  if (depth > kMaxFolderDepth) return false;
  std::error_code error;
  std::vector<std::string> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path().string());
  if (error) return false;
  bool ok = true;
  for (const std::string& entry : entries) ok = RemoveTree(entry, depth + 1) && ok;
  return ok;
}

bool RemoveTree(const std::string& path, int depth) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (fs::is_directory(status) && !RemoveContents(path, depth)) return false;
  return fs::remove(path, error) && !error;
}

// A name beside `path` that no file has yet, for writing before a rename.
std::string TemporaryBeside(const std::string& path) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name = path + ".wym" + std::to_string(attempt);
    if (!Exists(name)) return name;
  }
  return {};
}

// Replaces `destination` by what `write` puts into a temporary file beside
// it, so that a failed write leaves the old file whole.
template <typename Write>
bool WriteThenRename(const std::string& destination, Write write) {
  const std::string temporary = TemporaryBeside(destination);
  std::error_code error;
  if (temporary.empty() || !write(temporary)) {
    if (!temporary.empty()) fs::remove(temporary, error);
    return false;
  }
  fs::rename(temporary, destination, error);
  if (error) fs::remove(temporary, error);
  return !error;
}

bool CopyTree(const std::string& source, const std::string& destination, int depth);

bool CopyEntry(const std::string& source, const std::string& destination, int depth) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(source, error);
  if (fs::is_symlink(status)) {
    if (Exists(destination)) fs::remove(destination, error);
    fs::copy_symlink(source, destination, error);
    return !error;
  }
  if (fs::is_directory(status)) return CopyTree(source, destination, depth + 1);
  return WriteThenRename(destination, [&](const std::string& temporary) {
    std::error_code copyError;
    return fs::copy_file(source, temporary, copyError) && !copyError;
  });
}

bool CopyTree(const std::string& source, const std::string& destination, int depth) {
  if (depth > kMaxFolderDepth) return false;
  std::error_code error;
  if (!IsFolder(destination)) fs::create_directories(destination, error);
  if (error) return false;
  bool ok = true;
  for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error))
    ok = CopyEntry(it->path().string(), destination + "/" + it->path().filename().string(), depth) && ok;
  return ok && !error;
}

// Whether `inner` is `outer` or lies below it, both made absolute.
bool LiesWithin(const std::string& outer, const std::string& inner) {
  std::error_code error;
  const fs::path a = fs::weakly_canonical(outer, error);
  const fs::path b = fs::weakly_canonical(inner, error);
  auto [end, rest] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return end == a.end();
}

bool CopyBytes(const std::string& source, const std::string& destination, long offset, const char* mode) {
  if (std::strcmp(mode, "wb") == 0) {
    return WriteThenRename(destination, [&](const std::string& temporary) {
      return CopyBytes(source, temporary, offset, "wbx");
    });
  }
  FILE* in = std::fopen(source.c_str(), "rb");
  if (!in) return false;
  FILE* out = std::fopen(destination.c_str(), mode);
  bool ok = out != nullptr && std::fseek(in, offset, SEEK_SET) == 0;
  char block[kCopyBlock];
  while (ok) {
    const size_t read = std::fread(block, 1, sizeof block, in);
    if (read && std::fwrite(block, 1, read, out) != read) ok = false;
    if (read < sizeof block) {
      ok = ok && !std::ferror(in);
      break;
    }
  }
  if (out && std::fclose(out) != 0) ok = false;
  std::fclose(in);
  return ok;
}

// "." components dropped, each ".." takes back one kept component; an
// absolute path keeps its root.
std::string NormalizeDots(const std::string& path) {
  std::vector<std::string> kept;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
    start = end + 1;
  }
  std::string out = !path.empty() && path[0] == '/' ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
  return out;
}

}  // namespace

FileDescription::FileDescription(const char* entryName) { SetName(entryName); }

FileDescription::~FileDescription() {
  MemFree(name);
  MemFree(path);
}

void FileDescription::SetName(const char* text) {
  MemFree(name);
  name = text ? NewString(text) : nullptr;
}

void FileDescription::SetPath(const char* text) {
  MemFree(path);
  path = text ? NewString(text) : nullptr;
}

void FreeFileDescriptions(List<FileDescription*>& list) {
  for (FileDescription* entry = list.First(); entry; entry = list.Next()) delete entry;
  list.Clearance();
}

bool GetFileSpec(const char* path, FileDescription& entry, bool withDates) {
  const std::string resolved = ResolveFilePath(path);
  if (!Exists(resolved)) return false;
  entry.attributes = GetFileAttr(path);
  std::error_code error;
  const uintmax_t size = IsFolder(resolved) ? 0 : fs::file_size(resolved, error);
  if (!error) {
    entry.sizeKB = static_cast<uint32_t>(size / 1024);
    entry.sizeRemainder = static_cast<uint32_t>(size % 1024);
  }
  if (withDates) {
    const fs::file_time_type written = fs::last_write_time(resolved, error);
    if (!error) {
      // Linux keeps no creation time that every file system offers, and
      // access times are often not kept: all three are the last write.
      SetDayAndTime(written, entry.lastWriteDate, entry.lastWriteTime);
      entry.creationDate = entry.lastAccessDate = entry.lastWriteDate;
      entry.creationTime = entry.lastAccessTime = entry.lastWriteTime;
    }
    // A time that a download took from its server stands for the creation.
    if (const std::optional<std::time_t> created = CreationTimeAttribute(resolved))
      SetDayAndTime(fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(*created)),
                    entry.creationDate, entry.creationTime);
  }
  return true;
}

bool SetCreationTimeAttribute(const char* path, std::time_t when) {
  const std::string resolved = ResolveFilePath(path);
  const std::string text = std::to_string(static_cast<long long>(when));
  return setxattr(resolved.c_str(), kCreationTimeAttribute, text.data(), text.size(), 0) == 0;
}

void GetRootDirDesc(FileDescription& entry) {
  entry.SetName("Desktop");
  char* path = MakeVirtualPath(kPathDesktop, "Desktop", 0, 0);
  entry.SetPath(path);
  MemFree(path);
  // A made-up place, as the desktop's own entries are, and a folder.
  entry.attributes = kAttrVirtual | kAttrFolder;
}

size_t FileWriteBin(const void* data, size_t itemSize, size_t count, FILE* stream) {
  return std::fwrite(data, itemSize, count, stream);
}
size_t FileReadBin(void* buffer, size_t itemSize, size_t count, FILE* stream) {
  return std::fread(buffer, itemSize, count, stream);
}
long FileTell(FILE* stream) { return std::ftell(stream); }
int FileSeek(FILE* stream, long offset, int origin) { return std::fseek(stream, offset, origin); }
int FileWriteStr(const char* text, FILE* stream) { return std::fputs(text, stream); }
void CloseFile(FILE* stream) {
  if (stream) std::fclose(stream);
}

char* FileGetStr(FILE* stream, long start, long end) {
  if (!stream) return nullptr;
  const long saved = std::ftell(stream);
  std::fseek(stream, start, SEEK_SET);
  std::string text;
  if (end < 0) {
    for (int c; (c = std::fgetc(stream)) != EOF;) {
      if (c == '\r') continue;
      text += (c == 0 || c >= 32) ? static_cast<char>(c) : ' ';
    }
  } else {
    for (long position = start; position < end; ++position) {
      const int c = std::fgetc(stream);
      if (c == EOF) break;
      text += static_cast<char>(c);
    }
  }
  std::fseek(stream, saved, SEEK_SET);
  return NewString(text.size(), text.data());
}

namespace {

// A name that stays inside the folder it is joined to: relative, without
// ".." components.
bool StaysInFolder(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

FILE* OpenFile(const char* folder, const char* name, const char* mode) {
  if (!name || !*name || !mode) return nullptr;
  if (!folder || !*folder) return OpenFile(name, mode, false);
  if (!StaysInFolder(name)) return nullptr;
  std::string base = ResolveFilePath(folder);
  if (base.empty()) return nullptr;
  if (base.size() > 1 && base.back() == '/') base.pop_back();
  if (!IsFolder(base)) {
    if (mode[0] != 'w' || !CreateFolder(base.c_str(), true, nullptr)) return nullptr;
  }
  const std::string file = base + "/" + name;
  return OpenFile(file.c_str(), mode, false);
}

FILE* OpenFile(const char* path, const char* mode, bool createFolder) {
  if (!path || !mode) return nullptr;
  std::string resolved = ResolveFilePath(path);
  if (resolved.empty()) return nullptr;
  if (createFolder && mode[0] == 'w') {
    std::string folder, name;
    GetFilePathAndName(resolved.c_str(), folder, name, true);
    if (!folder.empty() && !IsFolder(folder) && !CreateFolder(folder.c_str(), true, nullptr)) return nullptr;
  } else if (resolved.find("..") != std::string::npos) {
    resolved = ResolveFilePath(NormalizeDots(resolved).c_str());
  }
  return std::fopen(resolved.c_str(), mode);
}

int MakeFolder(const char* path) {
  const std::string resolved = ResolveFilePath(path);
  if (resolved.empty()) return -1;
  if (IsFolder(resolved)) return -2;
  std::error_code error;
  return fs::create_directory(resolved, error) && !error ? 1 : -1;
}

bool CreateFolder(const char* path, bool createLast, std::string* firstCreated) {
  if (firstCreated) firstCreated->clear();
  const std::string resolved = ResolveFilePath(path);
  if (resolved.empty()) return false;
  if (resolved.find('/') == std::string::npos) return IsFolder(resolved);
  size_t next = resolved.find('/', resolved[0] == '/' ? 1 : 0);
  auto create = [&](const std::string& prefix) {
    if (IsFolder(prefix)) return true;
    std::error_code error;
    if (!fs::create_directory(prefix, error) || error) return false;
    if (firstCreated && firstCreated->empty()) *firstCreated = prefix;
    return true;
  };
  for (; next != std::string::npos; next = resolved.find('/', next + 1))
    if (next && !create(resolved.substr(0, next))) return false;
  if (createLast && resolved.back() != '/' && !create(resolved)) return false;
  return true;
}

int MakeSubdirectory(const char* parent, const char* name, FileDescription* entry, bool findFree) {
  if (!parent || !name || !IsSafeComponent(name)) return -1;
  int type, firstId, secondId;
  const char* text;
  const bool isVirtual = ParseVirtualPath(parent, type, firstId, secondId, text);
  if (isVirtual && type != kPathFileSystem && type != kPathNetItem && type != kPathShareFolder) return -1;
  std::string base = text;
  if (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  std::string folder = base + "/" + name;
  std::string entryName = name;
  int result = MakeFolder(folder.c_str());
  for (int n = 2; result == -2 && findFree && n <= 100; ++n) {
    entryName = std::string(name).append(" (").append(std::to_string(n)).append(")");
    folder = base;
    folder.append("/").append(entryName);
    result = MakeFolder(folder.c_str());
  }
  if (result == 1 && entry) {
    entry->SetName(entryName.c_str());
    if (isVirtual) {
      char* path = MakeVirtualPath(type, folder.c_str(), firstId, secondId);
      entry->SetPath(path);
      MemFree(path);
    } else {
      entry->SetPath(folder.c_str());
    }
    entry->attributes = kAttrFolder;
  }
  return result;
}

bool VMoveFile(const char* from, const char* to) {
  const std::string source = ResolveFilePath(from);
  const std::string destination = ResolveFilePath(to);
  if (!Exists(source) || destination.empty()) return false;
  std::error_code error;
  fs::rename(source, destination, error);
  return !error;
}

bool FileAppend(const char* source, const char* destination) {
  const std::string from = ResolveFilePath(source), to = ResolveFilePath(destination);
  return !from.empty() && !to.empty() && CopyBytes(from, to, 0, "ab");
}

bool FileExtract(const char* source, const char* destination, long offset) {
  const std::string from = ResolveFilePath(source), to = ResolveFilePath(destination);
  return !from.empty() && !to.empty() && offset >= 0 && CopyBytes(from, to, offset, "wb");
}

bool CompareFileDate(const char* a, const char* b) {
  const std::string first = ResolveFilePath(a), second = ResolveFilePath(b);
  if (!Exists(first) || !Exists(second)) return false;
  std::error_code error;
  const auto timeA = fs::last_write_time(first, error);
  const auto timeB = fs::last_write_time(second, error);
  return !error && timeA >= timeB;
}

bool FileDelete(const char* path, bool toRecycleBin) {
  const std::string resolved = ResolveFilePath(path);
  if (!Exists(resolved)) return false;
  // A file that should go to the recycle bin is never deleted for good
  // instead: without a trash that takes it, it stays.
  if (toRecycleBin) return GetFolderSource() && GetFolderSource()->MoveToTrash(resolved);
  return RemoveTree(resolved, 0);
}

bool EmptyFolder(const char* folder) {
  const std::string resolved = ResolveFilePath(folder);
  if (!IsFolder(resolved) || IsLink(resolved)) return false;
  return RemoveContents(resolved, 0);
}

bool FileCopy(const char* source, const char* destination, bool clearReadOnly) {
  const std::string from = ResolveFilePath(source);
  std::string to = ResolveFilePath(destination);
  if (!Exists(from) || to.empty()) return false;
  std::error_code error;
  if (clearReadOnly && Exists(to)) fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, error);
  if (IsFolder(from) && !IsLink(from)) {
    if (LiesWithin(from, to)) return false;  // a copy into itself never ends
    return CopyTree(from, to, 0);
  }
  if (!Exists(to)) {
    const std::string folder = GetFilePath(to.c_str());
    if (!folder.empty() && !IsFolder(folder) && !CreateFolder(folder.c_str(), true, nullptr)) return false;
  }
  if (!CopyEntry(from, to, 0)) return false;
  if (!IsLink(to)) fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, error);
  return true;
}

bool IsRootFolder(const char* path) {
  if (!path) return false;
  const char* text = GetOSDirPath(path);
  if (!*text) return true;
  if (std::strcmp(text, "My Documents") == 0 || std::strcmp(text, "Desktop") == 0) return true;
  for (; *text; ++text)
    if (*text != '/' && *text != '\\') return false;
  return true;
}

bool isDirectory(const char* path) { return (GetFileAttr(path) & kAttrFolder) != 0; }

bool HasSubDir(const char* path, bool includeReserved) {
  if (!path) return false;
  const int type = GetPathType(path);
  if (static_cast<unsigned char>(path[0]) < 32 && type != kPathFileSystem && type != 5 && type != 15 && type != 21)
    return true;
  const std::string resolved = ResolveFilePath(path);
  std::error_code error;
  for (fs::directory_iterator it(resolved, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!it->is_directory(error) || name[0] == '.') continue;
    if (includeReserved || !IsSystemDirectory(name.c_str())) return true;
  }
  return false;
}

bool MakeNumberedFileName(const char* folder, const char* base, const char* extension) {
  char* buffer = SharedTextBuffer();
  for (int n = 1; n < 999999; ++n) {
    const int written = extension
        ? std::snprintf(buffer, kTextBufferSize, "%s/%s%d.%s", folder ? folder : "", base ? base : "", n, extension)
        : std::snprintf(buffer, kTextBufferSize, "%s/%s%d", folder ? folder : "", base ? base : "", n);
    if (written < 0 || written >= kTextBufferSize) return false;
    if (!FilePathAvailable(buffer, true)) return true;
  }
  return false;
}

bool ReplaceFileContent(const char* path, const void* data, size_t size) {
  const std::string resolved = ResolveFilePath(path);
  if (resolved.empty()) return false;
  return WriteThenRename(resolved, [&](const std::string& temporary) {
    FILE* out = std::fopen(temporary.c_str(), "wbx");
    if (!out) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && ok;
  });
}
