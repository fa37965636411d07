/*
 * Translates the engine's path texts into real file paths and answers questions about the places
 * they name. A text whose first byte is 1 to 31 is virtual: that byte is its type, up to two
 * four-digit hexadecimal ids follow, then the text; other texts are classified by their form.
 * ParseVirtualPath and GetOSDirPath take a path apart, ResolveFilePath turns the text into an
 * operating-system path, and the tests for existence, attributes and optical media build on that
 * result. The one shared state is the installed folder source: until it is set, special folder
 * names resolve to nothing and no mount points are known.
 */
#include "engine/core/paths.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/memory.h"

namespace fs = std::filesystem;

namespace {

// Not owned: nothing here deletes it, so the source must outlive its use or be replaced through
// SetFolderSource. It may be null, and each use tests for that.
FolderSource* g_folderSource = nullptr;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
// `path` must not be null. An empty text is plain, since its first byte is 0.
bool IsVirtual(const char* path) {
  const auto first = static_cast<unsigned char>(path[0]);
  return first >= 1 && first <= 31;
}
// The cast matters: std::tolower is undefined for negative values, which a char above 127 can be.
// Folding goes byte by byte.
int FoldCase(char c) { return std::tolower(static_cast<unsigned char>(c)); }
bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (FoldCase(*a) != FoldCase(*b)) return false;
  // At least one text has ended here; they are equal only if both have.
  return *a == *b;
}
bool StartsNoCase(const char* text, const char* prefix) {
  // A text shorter than the prefix fails at its zero, so nothing past its end is read.
  for (; *prefix; ++text, ++prefix)
    if (!*text || FoldCase(*text) != FoldCase(*prefix)) return false;
  return true;
}

// Number of hexadecimal ids a virtual path of this type carries.
int IdCount(int type) {
  // MakeVirtualPath writes ids and GetOSDirPath skips them by this table, so a change here alters
  // the layout for both: type 13 has its text at offset 5, type 18 at offset 9.
  switch (type) {
    case 13:
    case 15:
    case 17:
      return 1;
    case 18:
    case 19:
    case 21:
      return 2;
    default:
      return 0;
  }
}

int ReadHex4(const char* text) {
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return value;  // a short text stops at its end
    // "00A3" runs through 0, 0, 10 and 163; "1F" followed by the end gives 31.
    value = value * 16 + digit;
  }
  return value;
}

// The type of a plain text: the exact names, UNC forms, '|' texts, files.
int PlainPathType(const char* path, bool collectionType) {
  // "\\\\srv" and "\\\\srv\\" are servers, "\\\\srv\\pub" is a share, and "\\\\srv\\pub\\a" lies
  // in a share. Two backslashes with nothing after them fall through to the tests below.
  if (path[0] == '\\' && path[1] == '\\' && path[2]) {
    const char* rest = path + 2;
    const char* sep = std::strpbrk(rest, "\\/");
    if (!sep || !sep[1]) return kPathServer;
    return std::strpbrk(sep + 1, "\\/") ? kPathShareFolder : kPathShare;
  }
  // These comparisons are exact and cover the whole text: "My Documents/x" and "my documents"
  // count as file system paths, and MapSpecialFolder handles them later.
  if (std::strcmp(path, "My Documents") == 0) return kPathDocuments;
  if (std::strcmp(path, "My Computer") == 0) return kPathComputer;
  if (std::strcmp(path, "Desktop") == 0) return kPathDesktop;
  // ParseVirtualPath asks for this type and GetPathType does not, so a plain "|x" is a collection
  // to the first and a file system path to the second.
  if (collectionType && path[0] == '|') return kPathCollection;
  return kPathFileSystem;
}

// The position of the last separator, or of a drive colon when asked.
const char* LastDelimiter(const char* path, bool colon) {
  const char* last = nullptr;
  for (const char* p = path; *p; ++p)
    if (IsSeparator(*p) || (colon && *p == ':')) last = p;
  return last;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(FoldCase(c));
  return text;
}

// The special folder names of the engine's paths and their folder codes.
struct SpecialName {
  const char* name;
  int code;
};
// No name is the start of another, so their order does not affect which one matches.
constexpr SpecialName kSpecialNames[] = {{"My Documents", 3}, {"Desktop", 0}, {"Application Data", 12}};

// Maps a leading special folder name ("My Documents/x") to its real folder.
std::string MapSpecialFolder(const std::string& path) {
  for (const SpecialName& special : kSpecialNames) {
    const size_t length = std::strlen(special.name);
    if (!StartsNoCase(path.c_str(), special.name)) continue;
    // Keeps "Desktop2" from matching "Desktop". Only '/' ends the name, so callers must convert
    // backslashes first.
    if (path.size() > length && path[length] != '/') continue;
    const std::string folder = g_folderSource ? g_folderSource->SpecialFolder(special.code) : std::string();
    // Empty tells ResolveFilePath that the place does not exist; the unmapped text would wrongly
    // be taken as a relative path.
    if (folder.empty()) return {};
    return folder + path.substr(length);
  }
  return path;
}

// Each component that does not exist as written is looked up without
// regard to case; the first one that cannot be found ends the walk.
std::string ResolveCase(const std::string& path) {
  std::error_code error;
  // symlink_status does not follow links, so a link whose target is gone still counts as found as
  // written.
  if (fs::exists(fs::symlink_status(path, error)) || path.empty()) return path;
  fs::path resolved = path[0] == '/' ? fs::path("/") : fs::path();
  const fs::path whole(path);
  auto part = whole.begin();
  // The first component of an absolute path is the root itself, which `resolved` already holds.
  if (path[0] == '/') ++part;
  for (; part != whole.end(); ++part) {
    const fs::path candidate = resolved / *part;
    // A trailing separator yields an empty last component; joining it keeps the separator in the
    // result.
    if (part->empty() || fs::exists(fs::symlink_status(candidate, error))) {
      resolved = candidate;
      continue;
    }
    const std::string wanted = LowerCase(part->string());
    fs::path match;
    // A relative path is searched from the current folder, but "." is used for listing only and
    // does not enter the result.
    const fs::path folder = resolved.empty() ? fs::path(".") : resolved;
    // With the error code, a folder that cannot be listed ends the loop without a match instead of
    // throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      // Where several names differ only in case, the first one listed wins, and the listing order
      // is unspecified.
      if (LowerCase(it->path().filename().string()) == wanted) {
        match = it->path().filename();
        break;
      }
    }
    if (match.empty()) return path;  // stays missing as written
    resolved /= match;
  }
  return resolved.string();
}

// Follows links, unlike the checks in ResolveCase: a link to a missing target resolves there but
// counts as missing here.
fs::file_status StatusOf(const std::string& path) {
  std::error_code error;
  return fs::status(path, error);
}

uint32_t AttributesOf(const std::string& path) {
  const fs::file_status status = StatusOf(path);
  if (!fs::exists(status)) return kAttrMissing;
  uint32_t attributes = 0;
  if (fs::is_directory(status)) attributes |= kAttrFolder;
  // Looks at the owner's write bit alone, the same bit SetFileAttr changes, not at whether this
  // process may write.
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) attributes |= kAttrReadOnly;
  const std::string name = fs::path(path).filename().string();
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= kAttrHidden;
  // Normal stands only where no other attribute does: a writable file "a" gives 0x80, a writable
  // folder ".cfg" gives 0x10 + 0x2 = 0x12.
  return attributes ? attributes : uint32_t(kAttrNormal);
}

// The types GetFileAttr reports as folders without looking at the disk; wider than
// IsVirtualFolderType by 14 and 20.
bool IsTreeType(int type) {
  return type == 1 || type == 2 || type == 4 || type == 12 || type == 13 || type == 14 || (type >= 16 && type <= 20);
}

char* NewStringOf(const std::string& text) { return NewString(text.size(), text.c_str()); }

}  // namespace

void SetFolderSource(FolderSource* source) { g_folderSource = source; }
FolderSource* GetFolderSource() { return g_folderSource; }

char* MakeVirtualPath(int type, const char* text, int firstId, int secondId) {
  if (!((type >= 1 && type <= 5) || type == 12 || type == 13 || (type >= 15 && type <= 19) || type == 21))
    return nullptr;
  // Type 18 with ids 1 and 10 and text "x" becomes the byte 18, then "0001000Ax".
  std::string out(1, static_cast<char>(type));
  char ids[16];
  if (IdCount(type) >= 1) {
    // The mask keeps each id at exactly four digits, as the readers expect. An id of -1 is written
    // "FFFF" and reads back as 65535.
    std::snprintf(ids, sizeof ids, "%04X", static_cast<unsigned>(firstId) & 0xFFFFu);
    out += ids;
  }
  if (IdCount(type) == 2) {
    std::snprintf(ids, sizeof ids, "%04X", static_cast<unsigned>(secondId) & 0xFFFFu);
    out += ids;
  }
  if (text) out += text;
  return NewStringOf(out);
}

const char* GetOSDirPath(const char* path) {
  // The result points into `path` and lives no longer than it; plain texts and null come back
  // unchanged.
  if (!path || !IsVirtual(path)) return path;
  const size_t skip = 1 + 4 * IdCount(static_cast<unsigned char>(path[0]));
  // A truncated virtual path ends at its zero, never past it.
  return path + std::min(skip, std::strlen(path));
}

bool ParseVirtualPath(const char* path, int& type, int& firstId, int& secondId, const char*& text) {
  // The outputs are set before the null test, so they are defined whatever the answer.
  firstId = secondId = 0;
  type = 0;
  text = path;
  if (!path) return false;
  if (IsVirtual(path)) {
    type = static_cast<unsigned char>(path[0]);
    text = GetOSDirPath(path);
    // A truncated path keeps the id 0: after type 13 with only "12", the text starts at offset 3,
    // short of the 5 needed.
    if (IdCount(type) >= 1 && text - path >= 5) firstId = ReadHex4(path + 1);
    if (IdCount(type) == 2 && text - path >= 9) secondId = ReadHex4(path + 5);
    return true;
  }
  type = PlainPathType(path, true);
  // The network levels are not enumerated on Linux: no provider or domain.
  if (type >= kPathServer) firstId = secondId = -1;
  // False means a plain path, not a failure; type and text are filled in all the same.
  return false;
}

int GetPathType(const char* path) {
  if (!path) return 0;
  if (IsVirtual(path)) return static_cast<unsigned char>(path[0]);
  return PlainPathType(path, false);
}

bool IsVirtualFolderType(int type) {
  return type == 1 || type == 2 || type == 4 || type == 12 || type == 13 || (type >= 16 && type <= 19);
}

std::string GetFilePath(const char* path) {
  if (!path) return {};
  const char* last = LastDelimiter(path, true);
  if (!last) return {};
  // A drive colon stays with the folder: "C:a" gives "C:".
  if (*last == ':') return std::string(path, last + 1);
  return std::string(path, last);
}

void GetFilePathAndName(const char* path, std::string& folder, std::string& name, bool keepExtension) {
  // Both outputs are emptied first, so `path` must not point into either.
  folder.clear();
  name.clear();
  if (!path || !*path) return;
  // A bare server name has no file part, so the whole text is the folder.
  const bool uncServer = path[0] == '\\' && path[1] == '\\' && !std::strpbrk(path + 2, "\\/");
  if (EqualNoCase(path, "My Documents") || EqualNoCase(path, "Desktop") ||
      (path[0] == '|' && !std::strpbrk(path, "\\/")) || uncServer) {
    folder = path;
    return;
  }
  folder = GetFilePath(path);
  const char* last = LastDelimiter(path, true);
  name = last ? last + 1 : path;
  // Cuts at the first dot: "a.tar.gz" becomes "a", and ".x" becomes empty.
  if (!keepExtension) name = name.substr(0, name.find('.'));
}

std::string GetPureFileName(const char* path, bool keepExtension) {
  if (!path) return {};
  // A colon does not separate here, so "C:a.txt" keeps its drive part, unlike in
  // GetFilePathAndName.
  const char* last = LastDelimiter(path, false);
  std::string name = last ? last + 1 : path;
  if (name.size() > 512) name.resize(512);
  if (!keepExtension) name = name.substr(0, name.find('.'));
  return name;
}

const char* GetFileNameExt(const char* name) {
  if (!name) return nullptr;
  const char* last = LastDelimiter(name, false);
  // Searching after the last separator keeps a dot in a folder name out: "a.b/c" has no extension.
  // "a.tar.gz" gives "gz", a pointer into `name`.
  const char* dot = std::strrchr(last ? last + 1 : name, '.');
  return (dot && dot[1]) ? dot + 1 : nullptr;
}

const char* GetNextFileNameExt(const char* name, const char* extension) {
  if (!extension) return GetFileNameExt(name);
  if (!name || extension <= name + 1) return nullptr;
  // `extension` must point into `name`, just past a dot; the walk starts before that dot. In
  // "a.tar.gz", "gz" leads to "tar.gz", and the next call gives null.
  for (const char* p = extension - 2; p >= name; --p) {
    if (IsSeparator(*p)) return nullptr;
    if (*p == '.') return p + 1;
  }
  return nullptr;
}

int SameFileName(const char* a, const char* b) {
  if (a == b) return 1;
  if (!a || !b) return 0;
  a = GetOSDirPath(a);
  b = GetOSDirPath(b);
  while (*a && *b) {
    // Runs of separators are skipped where the two texts use different ones, or after a colon:
    // "a\\b" equals "a//b", and "C:a" equals "C:/a". Identical separators are compared one by one.
    const bool mixedSeparators = IsSeparator(*a) && IsSeparator(*b) && *a != *b;
    const bool afterColon = *a == ':' && *b == ':';
    if (mixedSeparators || afterColon) {
      if (afterColon) ++a, ++b;
      while (IsSeparator(*a)) ++a;
      while (IsSeparator(*b)) ++b;
      continue;
    }
    if (FoldCase(*a) != FoldCase(*b)) return 0;
    ++a;
    ++b;
  }
  return *a == *b ? 1 : 0;
}

int ComparePathContainment(const char* outer, const char* inner) {
  if (!outer || !inner) return -1;
  if (EqualNoCase(outer, inner)) return 0;
  const size_t length = std::strlen(outer);
  if (!StartsNoCase(inner, outer)) return -1;
  // In bounds, because the prefix matched in full. It tells "/data/x", which lies below "/data",
  // from "/data2", which does not.
  const char next = inner[length];
  // An outer text that ends in its own separator ("/") contains what follows.
  if (length && IsSeparator(outer[length - 1])) return 1;
  return (next == '/' || next == ':' || next == '\\') ? 1 : -1;
}

bool FileInFolder(const char* file, const char* folder) {
  if (!file || !folder) return false;
  if (*file && static_cast<unsigned char>(*file) < 32) ++file;
  if (*folder && static_cast<unsigned char>(*folder) < 32) ++folder;
  // Only files directly in the folder match: "/a/b/c" is in "/a/b", not in "/a". The folder is
  // compared without a trailing separator.
  return EqualNoCase(GetFilePath(file).c_str(), folder);
}

std::string MakeResFileName(const char* base, const char* subFolder, const char* name) {
  const std::string b = base ? base : "";
  const std::string n = name ? name : "";
  std::string out;
  // A name starting with a dot ignores the subfolder: base "/d" and ".x" give "/d/.x", while
  // "a.png" with subfolder "image" gives "/d/image/a.png".
  if (!n.empty() && n[0] == '.')
    out = b + "/" + n;
  else if (subFolder)
    out = b + "/" + subFolder + (!n.empty() && IsSeparator(n[0]) ? "" : "/") + n;
  else
    out = b + (!n.empty() && IsSeparator(n[0]) ? "" : "/") + n;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

void SetPathSeparator(char* path) { ToForwardSlashes(path); }

void ToForwardSlashes(char* path) {
  if (!path) return;
  std::replace(path, path + std::strlen(path), '\\', '/');
}

char* RemoveLastSeparatorChar(char* path, bool alsoSlash) {
  if (!path || !*path) return path;
  // The empty text was turned away above, as this index would wrap around. One separator goes at
  // most: "a//" becomes "a/".
  char& last = path[std::strlen(path) - 1];
  if (last == '\\' || (alsoSlash && last == '/')) last = 0;
  return path;
}

char* GetRootDir() { return NewString("/"); }

bool IsSystemDirectory(const char* name) {
  if (!name) return false;
  if (name[0] == '_' || name[0] == '.') return true;
  static constexpr const char* kReserved[] = {"class", "data",       "hypertext", "icon", "image", "lang",
                                              "movie", "persistent", "sound",     "supp", "work"};
  // The cut cannot make a long name match, since the longest reserved word has 10 characters.
  const std::string lower = LowerCase(std::string(name).substr(0, 31));
  return std::any_of(std::begin(kReserved), std::end(kReserved), [&](const char* r) { return lower == r; });
}

bool IsThumbnailSpecFile(const char* name) {
  if (!name) return false;
  static constexpr const char* kIndexFiles[] = {"img_ythumb.yspc", "obj_ythumb.yspc", "_dir.yspc", "img_ythumb.jpg",
                                                "obj_ythumb.jpg"};
  // Compares the whole text, so a name with a folder before it does not match.
  return std::any_of(std::begin(kIndexFiles), std::end(kIndexFiles),
                     [&](const char* f) { return EqualNoCase(name, f); });
}

char* GetFirstFixedDrive() {
  if (!g_folderSource) return nullptr;
  const std::vector<std::string> mounts = g_folderSource->MountPoints();
  return mounts.empty() ? nullptr : NewStringOf(mounts.front());
}

void ListCDROM(List<char*>& list) {
  if (!g_folderSource) return;
  for (const std::string& mount : g_folderSource->OpticalMountPoints()) list.Append(NewStringOf(mount));
}

bool IsCDROMPath(const char* path) {
  if (!path || !g_folderSource) return false;
  // An unresolvable path is empty here and lies on no named mount point. The mount point itself
  // counts as on the disc.
  const std::string resolved = ResolveFilePath(path);
  for (const std::string& mount : g_folderSource->OpticalMountPoints())
    if (ComparePathContainment(mount.c_str(), resolved.c_str()) >= 0) return true;
  return false;
}

char* GetSpecialFolder(int code) {
  const std::string folder = g_folderSource ? g_folderSource->SpecialFolder(code) : std::string();
  return folder.empty() ? nullptr : NewStringOf(folder);
}

char* GetProductPathInSpecialFolder(int code, const char* text) {
  const std::string folder = g_folderSource ? g_folderSource->SpecialFolder(code) : std::string();
  if (folder.empty()) return nullptr;
  // Only builds the text and creates nothing; a null `text` leaves a trailing '/'.
  return NewStringOf(folder + "/Corlund/WYM/" + (text ? text : ""));
}

std::string ResolveFilePath(const char* path) {
  if (!path) return {};
  int type, firstId, secondId;
  const char* text;
  ParseVirtualPath(path, type, firstId, secondId, text);
  // Types 6 to 11 can only come from a virtual path's first byte. Network places, plain "|" texts
  // and the computer end here.
  if (type != kPathFileSystem && type != kPathDocuments && type != kPathDesktop && !(type >= 6 && type <= 11))
    return {};
  std::string os = text;
  std::replace(os.begin(), os.end(), '\\', '/');
  // No drive letters on Linux: such a path names nothing.
  if (os.size() >= 2 && os[1] == ':' && std::isalpha(static_cast<unsigned char>(os[0]))) return {};
  // Must follow the conversion to '/'. If code 0 is "/top", "Desktop\\a.TXT" becomes "/top/a.TXT",
  // which ResolveCase may then match to "a.txt".
  os = MapSpecialFolder(os);
  if (os.empty()) return {};
  return ResolveCase(os);
}

bool IsRelativeFilePath(const char* path) {
  if (!path || !*path || IsVirtual(path) || IsSeparator(path[0])) return false;
  if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return false;
  std::string os = path;
  std::replace(os.begin(), os.end(), '\\', '/');
  // Any change means a special name leads the path; with no folder known the mapping is empty,
  // which differs too.
  return MapSpecialFolder(os) == os;
}

bool FilePathAvailable(const char* path, bool /*allowFetch*/) {
  if (!path) return false;
  int type, firstId, secondId;
  const char* text;
  ParseVirtualPath(path, type, firstId, secondId, text);
  if (IsVirtual(path)) {
    if ((type == kPathDesktop && std::strcmp(text, "Desktop") == 0) ||
        (type == kPathComputer && std::strcmp(text, "My Computer") == 0) ||
        (type == kPathDocuments && std::strcmp(text, "My Documents") == 0))
      return true;
    // Network places count as present without a lookup. Those with a "\\\\" text go on to
    // ResolveFilePath, which gives nothing for these types, so the answer is false.
    if ((type == 12 || type == 13 || (type >= 16 && type <= 19)) && !(text[0] == '\\' && text[1] == '\\')) return true;
  }
  const std::string resolved = ResolveFilePath(path);
  return !resolved.empty() && fs::exists(StatusOf(resolved));
}

int CheckVirtualPathDisk(const char* path, const char* /*displayPath*/) {
  // Every folder counts as on a fixed drive: there is no medium to ask for.
  return FilePathAvailable(path, true) ? 1 : 0;
}

uint32_t GetFileAttr(const char* path) {
  // Null gives 0, distinct from kAttrMissing.
  if (!path) return 0;
  const int type = GetPathType(path);
  if (IsVirtual(path) && IsTreeType(type)) return kAttrFolder;
  const char* text = GetOSDirPath(path);
  uint32_t attributes = kAttrMissing;
  if (const std::string resolved = ResolveFilePath(path); !resolved.empty()) attributes = AttributesOf(resolved);
  // These bits join what the lookup found. A plain "|x" never resolves, so it gives 0x10000000 +
  // 0x10000 = 0x10010000.
  if (text[0] == '|') attributes |= StartsNoCase(text, "|Category") ? kAttrCollection | kAttrCategory : kAttrCollection;
  return attributes;
}

bool SetFileAttr(const char* path, uint32_t flags) {
  if (!path || (IsVirtual(path) && IsTreeType(GetPathType(path)))) return false;
  const std::string resolved = ResolveFilePath(path);
  if (resolved.empty() || !fs::exists(StatusOf(resolved))) return false;  // a missing path is a failure
  // Hidden is a name on Linux: only the read-only attribute can change.
  std::error_code error;
  const auto write = fs::perms::owner_write;
  // Changes the owner's write bit alone and leaves the other permissions; flags without
  // kAttrReadOnly make the file writable.
  fs::permissions(resolved, write, (flags & kAttrReadOnly) ? fs::perm_options::remove : fs::perm_options::add, error);
  return !error;
}

// Backslash is refused as well, since path resolution turns it into '/'. A zero byte is refused
// because C calls would see a shorter name than the one tested.
bool IsSafeComponent(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsInternetPath(const char* path) {
  if (!path) return false;
  size_t scheme = 0;
  if (strncasecmp(path, "http://", 7) == 0)
    scheme = 7;
  else if (strncasecmp(path, "https://", 8) == 0)
    scheme = 8;
  else if (strncasecmp(path, "ftp://", 6) == 0)
    scheme = 6;
  else
    return false;
  const char* host = path + scheme;
  return host[0] && host[0] != '/' && std::strchr(host + 1, '/') != nullptr;
}

bool IsInternetPath(const char* path, std::string& site, std::string& rest) {
  if (!path) return false;
  std::string text = path;
  // Converting before the test lets addresses written with backslashes pass, which the
  // one-argument form refuses.
  std::replace(text.begin(), text.end(), '\\', '/');
  if (!IsInternetPath(text.c_str())) return false;
  const size_t host = text.find("//") + 2;
  const size_t slash = text.find('/', host + 1);
  site = text.substr(0, slash);
  rest = text.substr(slash);
  return true;
}
