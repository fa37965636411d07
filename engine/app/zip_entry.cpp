#include "engine/app/zip_entry.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/key_value_dictionary.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/object_writer.h"

namespace {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

bool IsDriveLetter(std::string_view part) {
  return part.size() >= 2 && std::isalpha(static_cast<unsigned char>(part[0])) && part[1] == ':';
}

std::vector<std::string> SplitParts(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(path.substr(start, slash - start));
  parts.push_back(path.substr(start));
  return parts;
}

// Where an entry goes: an open folder (never reached through a symbolic
// link below the destination), the file's name in it, and the folder's
// path text for the readers that take paths.
struct OutputPlace {
  UniqueFd folder;
  std::string folderPath;
  std::string leaf;  // empty for a folder entry
};

// Opens `name` in `parent`, making it first when missing; no link is
// followed.
UniqueFd OpenSubfolder(int parent, const std::string& name) {
  if (mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) return UniqueFd();
  return UniqueFd(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool OpenPlace(const char* folder, const char* target, const char* entryName, OutputPlace& place) {
  std::string base;
  std::vector<std::string> parts;
  if (target) {
    // A target chosen by the engine itself.
    const std::string path(target);
    const size_t slash = path.rfind('/');
    base = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    parts.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    if (parts.back().empty()) return false;
  } else {
    std::string relative = SafeEntryPath(entryName);
    if (relative.empty() || !folder || !*folder) return false;
    // A folder entry's own folder is its last part.
    if (relative.back() == '/') relative.pop_back();
    base = folder;
    parts = SplitParts(relative);
  }
  place.folder = UniqueFd(open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  place.folderPath = base;
  if (place.folder.Get() < 0) return false;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    place.folder = OpenSubfolder(place.folder.Get(), parts[i]);
    if (place.folder.Get() < 0) return false;
    place.folderPath += "/" + parts[i];
  }
  place.leaf = parts.back();
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size) {
    const ssize_t count = write(fd, data, size);
    if (count <= 0) return false;
    data += count;
    size -= size_t(count);
  }
  return true;
}

// A fresh file beside the entry's place, made exclusively; its name in
// `name`.
UniqueFd CreatePartFile(int folder, const std::string& leaf, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = "." + leaf + ".part" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return UniqueFd(fd);
    if (errno != EEXIST) break;
  }
  name.clear();
  return UniqueFd();
}

// Copies the open entry into the file: exactly its declared size, no more
// (a deflate stream must end there), with the declared check sum. A
// minizip code: UNZ_ERRNO when the file cannot be written, UNZ_BADZIPFILE
// for unpacked bytes that differ from what the entry declares.
int CopyEntry(unzFile zip, int fd, const unz_file_info64& info) {
  std::vector<char> buffer(kZipTransferSize);
  uLong sum = crc32(0, nullptr, 0);
  for (uint64_t left = info.uncompressed_size; left > 0;) {
    const int count = unzReadCurrentFile(zip, buffer.data(), unsigned(std::min<uint64_t>(left, buffer.size())));
    if (count <= 0) return UNZ_BADZIPFILE;
    sum = crc32(sum, reinterpret_cast<const Bytef*>(buffer.data()), uInt(count));
    if (!WriteAll(fd, buffer.data(), size_t(count))) return UNZ_ERRNO;
    left -= uint64_t(count);
  }
  // Stored bytes end at the declared size by definition; a deflate stream
  // must have ended there.
  const bool ended = info.compression_method == kZipStored || unzReadCurrentFile(zip, buffer.data(), 1) == 0;
  return ended && sum == info.crc ? UNZ_OK : UNZ_BADZIPFILE;
}

// What an existing file of the entry's name holds that survives the entry.
enum class MergeKind { kNone, kDictionary, kLanguageList };

MergeKind MergeKindOf(const std::string& leaf) {
  if (strcasecmp(leaf.c_str(), "dictionary") == 0) return MergeKind::kDictionary;
  if (strcasecmp(leaf.c_str(), "lang.yspc") == 0) return MergeKind::kLanguageList;
  return MergeKind::kNone;
}

NamedObject* LoadLanguageListFile(const std::string& path) {
  if (!g_scriptContext) return nullptr;
  NamedObject* parent = g_appContext ? g_appContext->appModel : nullptr;
  // The list is a plain object of LanguageSpec children (its class is
  // whatever the file says).
  NamedObject* list = ::LoadObjFromSpec(path.c_str(), parent, -1, nullptr, 0);
  // Anonymous, so that the old and the new list never clash by name.
  if (list) list->RenameToAnonymous();
  return list;
}

void FreeLoaded(NamedObject* object) {
  if (!object) return;
  object->RemoveForDelete();
  TreeNode::Free(object);
}

// Merges the new file at `path` into the one held from before and writes
// the result into `path`; a failed read leaves `path` as extracted.
void MergeDictionary(MapDictionary* held, const std::string& path) {
  MapDictionary* fresh = LoadKeyValueDictionary(path.c_str(), nullptr);
  if (fresh) {
    MergeMapDictionary(held, fresh);
    SaveKeyValueDictionary(held, path.c_str());
    TreeNode::Free(fresh);
  }
  TreeNode::Free(held);
}

void MergeLanguageList(NamedObject* held, const std::string& path) {
  if (NamedObject* fresh = LoadLanguageListFile(path)) {
    MergeLanguageSpecs(held, fresh);
    // Languages copied in are objects of the list's file as much as the
    // ones read from it, and are written with it.
    for (TreeNode* node : ChildrenOf(held))
      if (NamedObject* language = NamedObjectOf(node)) language->flags |= kObjSingleton;
    SaveObject(held, "LanguageList", path.c_str(), nullptr, 1);
    FreeLoaded(fresh);
  }
  FreeLoaded(held);
}

}  // namespace

int ReadEntryInfo(unzFile zip, unz_file_info64& info, char* name) {
  const int code = unzGetCurrentFileInfo64(zip, &info, name, kZipMaxNameLength + 1, nullptr, 0, nullptr, 0);
  name[kZipMaxNameLength] = 0;
  return code;
}

bool EntryAcceptable(const unz_file_info64& info) {
  const bool method = (info.compression_method == kZipStored && info.compressed_size == info.uncompressed_size) ||
                      info.compression_method == kZipDeflated;
  return info.size_filename <= kZipMaxNameLength && !(info.flag & 1) && method &&
         info.uncompressed_size <= kZipMaxEntrySize;
}

std::string SafeEntryPath(const char* name) {
  if (!name || !*name) return {};
  std::string path(name);
  if (path.size() > kZipMaxNameLength) return {};
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path[0] == '/' || IsDriveLetter(path)) return {};
  const bool folder = path.back() == '/';
  if (folder) path.pop_back();
  for (const std::string& part : SplitParts(path)) {
    if (part.empty() || part == "." || part == "..") return {};
    if (part.find_first_of("\n\r") != std::string::npos) return {};
  }
  return folder ? path + "/" : path;
}

int64_t DosTimeToUnix(uint32_t dosDateTime) {
  const uint32_t date = dosDateTime >> 16;
  const uint32_t time = dosDateTime & 0xffff;
  std::tm parts{};
  parts.tm_year = int((date >> 9) & 0x7f) + 80;
  parts.tm_mon = int((date >> 5) & 0x0f) - 1;
  parts.tm_mday = int(date & 0x1f);
  parts.tm_hour = int((time >> 11) & 0x1f);
  parts.tm_min = int((time >> 5) & 0x3f);
  parts.tm_sec = int(time & 0x1f) * 2;
  parts.tm_isdst = -1;
  if (parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_hour > 23 || parts.tm_min > 59 ||
      parts.tm_sec > 59)
    return -1;
  return int64_t(std::mktime(&parts));
}

void SetFileDosTime(const char* path, uint32_t dosDateTime) {
  if (!path) return;
  const int64_t seconds = DosTimeToUnix(dosDateTime);
  UniqueFd fd(open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (fd.Get() < 0 || seconds < 0) return;
  timespec times[2] = {};
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = time_t(seconds);
  futimens(fd.Get(), times);
}

int ExtractZipEntry(unzFile zip, const char* folder, const char* target) {
  unz_file_info64 info{};
  char name[kZipMaxNameLength + 1] = {};
  int code = ReadEntryInfo(zip, info, name);
  if (code != UNZ_OK) return code;
  if (!EntryAcceptable(info)) return UNZ_BADZIPFILE;
  OutputPlace place;
  if (!OpenPlace(folder, target, name, place)) return UNZ_ERRNO;
  // A folder entry ("name/") only makes its folder.
  if (!target && SafeEntryPath(name).back() == '/') {
    UniqueFd made = OpenSubfolder(place.folder.Get(), place.leaf);
    return made.Get() >= 0 ? UNZ_OK : UNZ_ERRNO;
  }
  code = unzOpenCurrentFile(zip);
  if (code != UNZ_OK) return code;

  const std::string finalPath = place.folderPath + "/" + place.leaf;
  MapDictionary* heldDictionary = nullptr;
  NamedObject* heldLanguages = nullptr;
  struct stat existing {};
  const bool exists = fstatat(place.folder.Get(), place.leaf.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISREG(existing.st_mode)) {
    if (MergeKindOf(place.leaf) == MergeKind::kDictionary)
      heldDictionary = LoadKeyValueDictionary(finalPath.c_str(), nullptr);
    else if (MergeKindOf(place.leaf) == MergeKind::kLanguageList)
      heldLanguages = LoadLanguageListFile(finalPath);
  }

  std::string partName;
  UniqueFd out = CreatePartFile(place.folder.Get(), place.leaf, partName);
  const int copied = out.Get() >= 0 ? CopyEntry(zip, out.Get(), info) : UNZ_ERRNO;
  out.Reset();
  const int closed = unzCloseCurrentFile(zip);
  bool ok = copied == UNZ_OK && closed == UNZ_OK;
  const std::string partPath = place.folderPath + "/" + partName;
  if (ok) {
    if (heldDictionary) MergeDictionary(std::exchange(heldDictionary, nullptr), partPath);
    if (heldLanguages) MergeLanguageList(std::exchange(heldLanguages, nullptr), partPath);
    SetFileDosTime(partPath.c_str(), uint32_t(info.dosDate));
    ok = renameat(place.folder.Get(), partName.c_str(), place.folder.Get(), place.leaf.c_str()) == 0;
  }
  if (heldDictionary) TreeNode::Free(heldDictionary);
  FreeLoaded(heldLanguages);
  if (!partName.empty() && !ok) unlinkat(place.folder.Get(), partName.c_str(), 0);
  if (ok) return UNZ_OK;
  if (copied != UNZ_OK) return copied;
  return closed != UNZ_OK ? closed : UNZ_ERRNO;
}
