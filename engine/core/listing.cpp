/*
 * Reads folders through std::filesystem, filters and sorts what it finds, and works out how engine
 * paths relate to each other. A listing resolves its path, Search collects the matching files or
 * folders, and AddAll puts new strings or entries into the caller's list. Listings add to what
 * that list already holds, except that a filter containing "*.*" empties it first. The place
 * functions decode a path into a Place and branch on its type, so the numeric order of the path
 * types matters to several comparisons.
 */
#include "engine/core/listing.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"

namespace fs = std::filesystem;

namespace {

// Stops at the first difference or at the shared end. A prefix sorts first, because its closing
// zero is below any other character: "ab" comes before "abc". The unsigned char casts matter,
// since tolower is undefined for negative values.
int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int x = std::tolower(static_cast<unsigned char>(*a));
    const int y = std::tolower(static_cast<unsigned char>(*b));
    if (x != y || !x) return x - y;
  }
}

// Negative when a sorts before b for the kind.
long long SortKey(const FileDescription* a, const FileDescription* b, int kind) {
  // The sign describes ascending order even for the Down kinds; EntrySortsBefore reverses it. An
  // unknown kind makes all entries equal.
  switch (kind) {
    case kSortNameUp:
    case kSortNameDown:
      return CompareNoCase(a->name ? a->name : "", b->name ? b->name : "");
    case kSortSizeUp:
    case kSortSizeDown:
      // Widening the left side first makes the subtraction run in long long, so a smaller size
      // minus a larger one comes out negative.
      return static_cast<long long>(a->sizeKB) - b->sizeKB;
    case kSortDateUp:
    case kSortDateDown:
      // The time decides only between entries with the same date.
      return a->lastWriteDate != b->lastWriteDate ? static_cast<long long>(a->lastWriteDate) - b->lastWriteDate
                                                  : static_cast<long long>(a->lastWriteTime) - b->lastWriteTime;
    default:
      return 0;
  }
}
// Relies on the numbering of the sort kinds: 1, 3 and 5 go up, 2, 4 and 6 go down.
bool Ascending(int kind) { return kind % 2 == 1; }

// Places the item before the first one it strictly sorts before, so an item equal to existing ones
// goes after them. The list must already be in the same order, and T must be a pointer, as a null
// ends the walk.
template <typename T, typename Compare>
void InsertSorted(T item, List<T>& list, Compare sortsBefore) {
  for (T existing = list.First(); existing; existing = list.Next()) {
    if (sortsBefore(item, existing)) {
      list.InsertCurrent(item);
      return;
    }
  }
  list.Append(item);
}

// Adds items in sorted order; into an empty list in one stable sort, which
// keeps large folders fast.
template <typename T, typename Compare>
void AddAll(std::vector<T>& items, List<T>& list, bool sorted, Compare sortsBefore) {
  // Clearing the flag after the sort makes the loop below append in the order just made. A list
  // that already holds items gets one insertion walk per new item instead.
  if (sorted && list.Empty()) {
    std::stable_sort(items.begin(), items.end(), sortsBefore);
    sorted = false;
  }
  for (T item : items) {
    if (sorted)
      InsertSorted(item, list, sortsBefore);
    else
      list.Append(item);
  }
}

// Strict in both directions, so equal names never sort before each other, as std::stable_sort
// requires.
bool NameSortsBefore(const char* a, const char* b, int kind) {
  const int order = CompareNoCase(a, b);
  return Ascending(kind) ? order < 0 : order > 0;
}

bool EntrySortsBefore(const FileDescription* a, const FileDescription* b, int kind) {
  const long long order = SortKey(a, b, kind);
  return Ascending(kind) ? order < 0 : order > 0;
}

// The name is kept apart from the directory entry because matching, joining and copying all work
// on the bare file name.
struct Found {
  std::string name;
  fs::directory_entry entry;
};

// The entries of a folder that the pattern matches: files or folders.
bool Search(const std::string& folder, const char* pattern, bool folders, std::vector<Found>& found) {
  // With the error code overloads an unreadable folder ends in a false result instead of an
  // exception.
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? "." : folder, error);
  if (error) return false;
  // The increment sets the error code anew before the loop test, so a failed type check on one
  // entry does not end the walk, while a failed step does.
  for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The check follows symbolic links, so a link to a folder counts as a folder. Whatever is not
    // a folder counts as a file.
    if (it->is_directory(error) != folders) continue;
    if (MatchWildcard(pattern, name.c_str())) found.push_back({name, *it});
  }
  return !error;
}

// Adds a slash only where the base lacks a separator: "/" and "a" give "/a", "/a" and "b" give
// "/a/b", and an empty base gives the bare name.
std::string JoinDisplay(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  return (base.back() == '/' || base.back() == '\\') ? base + name : base + "/" + name;
}

// The display path of a listed entry, wrapped again when the base was virtual.
char* EntryPath(const std::string& path, bool wasVirtual, int type, int firstId, int secondId) {
  // Both branches hand back a string that the caller must release with MemFree.
  if (!wasVirtual) return NewString(path.c_str());
  return MakeVirtualPath(type, path.c_str(), firstId, secondId);
}

// Reads the details from the real path on disk. The path the entry shows is set afterwards by
// ListEntries, which may wrap it as a virtual one.
FileDescription* MakeEntry(const Found& found, const std::string& resolvedFolder, bool withDates) {
  auto* entry = new FileDescription(found.name.c_str());
  const std::string osPath = JoinDisplay(resolvedFolder, found.name);
  GetFileSpec(osPath.c_str(), *entry, withDates);
  return entry;
}

// A decoded engine path. The text is not owned here and may point into the decoded path, so keep
// that path alive while the Place is in use.
struct Place {
  bool isVirtual;
  int type, firstId, secondId;
  const char* text;
};
Place Decode(const char* path) {
  // Zeroing first gives each field a defined value even if the parser leaves some unset.
  Place place{};
  place.isVirtual = ParseVirtualPath(path, place.type, place.firstId, place.secondId, place.text);
  return place;
}

// Shared by the file and folder listings. Failure is returned before anything is added, so the
// caller's list is then unchanged; a readable folder with no matches is a success.
bool ListEntries(const char* path, const char* pattern, List<FileDescription*>& list, bool withDates, int sort,
                 bool includeIndexFiles, bool folders) {
  const Place place = Decode(path);
  const std::string resolved = ResolveFilePath(path);
  std::vector<Found> found;
  if (resolved.empty() || !Search(resolved, pattern, folders, found)) return false;
  // The type given to children of a virtual folder: below 12 they become file system paths, from
  // 12 up share folder paths. Subfolders of types 15 and 5 keep the parent's type instead.
  const int wrapType = place.type < 12 ? kPathFileSystem : kPathShareFolder;
  std::vector<FileDescription*> entries;
  for (const Found& item : found) {
    // Folders whose names start with a dot are left out, but files with such names are kept.
    if (folders && item.name[0] == '.') continue;
    if (!folders && !includeIndexFiles && IsThumbnailSpecFile(item.name.c_str())) continue;
    FileDescription* entry = MakeEntry(item, resolved, withDates);
    char* entryPath = EntryPath(JoinDisplay(place.text, item.name), place.isVirtual,
                                folders && (place.type == 15 || place.type == 5) ? place.type : wrapType, place.firstId,
                                place.secondId);
    entry->SetPath(entryPath);
    MemFree(entryPath);
    entries.push_back(entry);
  }
  // Entries are gathered first and added together, so an empty list needs one sort and not an
  // insertion per entry.
  AddAll(entries, list, sort != kSortNone,
         [sort](const FileDescription* a, const FileDescription* b) { return EntrySortsBefore(a, b, sort); });
  return true;
}

// Appends without regard to sorting, so made-up places appear in the order of the calls.
void AddVirtualEntry(List<FileDescription*>& list, const char* name, int type, const char* text, int firstId = 0,
                     int secondId = 0) {
  auto* entry = new FileDescription(name);
  char* path = MakeVirtualPath(type, text, firstId, secondId);
  entry->SetPath(path);
  MemFree(path);
  entry->attributes = kAttrVirtual | kAttrFolder;
  list.Append(entry);
}

// The children of the places that the engine makes up rather than reads.
bool ListVirtualFolder(const char* path, const Place& place, List<FileDescription*>& list, bool withDates, int sort) {
  // Documents is the one case that reads the disk and honours the date and sort arguments.
  switch (place.type) {
    case kPathDesktop:
      AddVirtualEntry(list, "My Documents", kPathDocuments, "My Documents");
      AddVirtualEntry(list, "@MyCollection", kPathCollection, "|MyCollection");
      AddVirtualEntry(list, "@Category", kPathCollection, "|Category");
      AddVirtualEntry(list, "My Computer", kPathComputer, "My Computer");
      AddVirtualEntry(list, "NetworkNeighbor", kPathNetwork, "NetworkNeighbor");
      return true;
    case kPathComputer: {
      // Mount points stand for the drives.
      const std::vector<std::string> mounts =
          GetFolderSource() ? GetFolderSource()->MountPoints() : std::vector<std::string>{"/"};
      // Without a folder source the root "/" is the single drive shown.
      for (const std::string& mount : mounts) AddVirtualEntry(list, mount.c_str(), kPathFileSystem, mount.c_str());
      return true;
    }
    case kPathDocuments:
      return ListEntries(path, "*", list, withDates, sort, true, true);
    case kPathNetwork:
      // The network neighbourhood is not enumerated on Linux.
      AddVirtualEntry(list, "EntireNetwork", kPathEntireNetwork, "EntireNetwork");
      return true;
    default:
      return true;  // network levels: empty
  }
}

// The strings are copied into the result before the temporary list is cleared, so the caller has
// nothing to release.
std::vector<std::string> Split(const char* text) {
  List<char*> items;
  IsolateString(text, items);
  std::vector<std::string> out;
  for (char* item = items.First(); item; item = items.Next()) out.emplace_back(item);
  items.DeepClearance();
  return out;
}

// The patterns of a filter, in order; "*.*" ends the list.
std::vector<std::string> FilterPatterns(const char* filter) {
  std::vector<std::string> patterns;
  // Each extension is taken by value because its prefix may be cut off below.
  for (std::string extension : ExpandMediaFilter(filter)) {
    // One "*.*" replaces the patterns gathered so far. Callers recognise the lone "*" and clear
    // their list before listing everything.
    if (extension == "*.*") return {"*"};
    // "png", ".png" and "*.png" all end up as "*.png". A bare "*" becomes "*.*", which matches
    // only names containing a dot.
    if (extension.rfind("*.", 0) == 0) extension.erase(0, 2);
    patterns.push_back(extension[0] == '.' ? "*" + extension : "*." + extension);
  }
  return patterns;
}

}  // namespace

bool MatchWildcard(const char* pattern, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    // The star is tested before plain characters, so a star that occurs in the name cannot use it
    // up as a literal. It starts by matching nothing.
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' ||
               std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      // Lets the latest star take one more character and tries again. For "*.txt" and "a.b.txt",
      // the first dot matches but "b" fails against "t", so the star grows until it covers "a.b".
      // Earlier stars never need another try.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  // Once the name is used up only trailing stars may remain: "a*" matches "a", but "a?" does not.
  return !*pattern;
}

std::vector<std::string> ExpandMediaFilter(const char* filter) {
  if (!filter) return {};
  static const std::vector<std::string> images = {"bmp", "jpg", "jpeg", "gif", "png", "tif", "tiff", "tga", "pcx"};
  static const std::vector<std::string> movies = {"avi", "asf", "mpeg", "mpg", "mpa", "mpe", "m1v",
                                                  "mov", "peg", "qt",   "rm",  "wm",  "wmv"};
  static const std::vector<std::string> sounds = {"wav", "snd", "aif", "au", "mp3", "wma", "mid", "rmi", "rif"};
  std::vector<std::string> out;
  auto add = [&out](const std::vector<std::string>& more) { out.insert(out.end(), more.begin(), more.end()); };
  const std::string word = filter;
  // Media words must match exactly, in lower case. Any other text, such as "Images", is split as a
  // list of extensions.
  if (word == "images")
    add(images);
  else if (word == "movies")
    add(movies);
  else if (word == "sounds")
    add(sounds);
  else if (word == "yimages")
    add(images), out.push_back("yobj");
  else if (word == "mimages")
    add(images), add(movies);
  else if (word == "multimedia")
    add(images), add(movies), add(sounds), out.push_back("yobj");
  else
    out = Split(filter);
  // Empty items are dropped, as they would otherwise turn into the pattern "*.".
  std::erase_if(out, [](const std::string& e) { return e.empty(); });
  return out;
}

// The pointer itself goes into the list, not a copy, so the text must live as long as the list
// uses it.
void InsertStringSorted(char* text, List<char*>& list, int kind) {
  InsertSorted(text, list, [kind](const char* a, const char* b) { return NameSortsBefore(a, b, kind); });
}

void InsertFileDescriptionSorted(FileDescription* entry, List<FileDescription*>& list, int kind) {
  // With a kind outside 1 to 6 the entry is not added and remains the caller's to release.
  if (kind < kSortNameUp || kind > kSortDateDown) return;
  InsertSorted(entry, list,
               [kind](const FileDescription* a, const FileDescription* b) { return EntrySortsBefore(a, b, kind); });
}

bool GetAllFile(const char* pattern, List<char*>& list, int sort, bool includeIndexFiles) {
  if (!pattern) return false;
  const std::string text = GetOSDirPath(pattern);
  if (!text.empty() && text[0] == '|') return false;  // collections are listed by the thumbnail service
  const size_t cut = text.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? "" : text.substr(0, cut);
  const std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
  const std::string resolved = folder.empty() ? "." : ResolveFilePath(folder.c_str());
  std::vector<Found> found;
  // Finding no match counts as failure here, which differs from the other listings.
  // ListAllFileName therefore ignores this result.
  if (resolved.empty() || !Search(resolved, name.c_str(), false, found) || found.empty()) return false;
  std::vector<char*> names;
  for (const Found& item : found)
    if (includeIndexFiles || !IsThumbnailSpecFile(item.name.c_str())) names.push_back(NewString(item.name.c_str()));
  // Bare names carry no size or date, so those sort kinds leave the names in the order they were
  // read.
  const bool sorted = sort == kSortNameUp || sort == kSortNameDown;
  AddAll(names, list, sorted, [sort](const char* a, const char* b) { return NameSortsBefore(a, b, sort); });
  return true;
}

bool ListAllFileName(const char* folder, List<char*>& list, const char* filter, int sort) {
  if (!folder) return false;
  // A folder that cannot be read is a failure, not an empty listing.
  std::error_code error;
  if (!fs::is_directory(ResolveFilePath(folder), error)) return false;
  const std::string base = GetOSDirPath(folder);
  if (!filter || !*filter) {
    // Without a filter the thumbnail spec files are listed too; with any filter they are left out.
    GetAllFile((base + "/*").c_str(), list, sort, true);
    return true;
  }
  const std::vector<std::string> patterns = FilterPatterns(filter);
  if (patterns.size() == 1 && patterns[0] == "*") list.DeepClearance();
  for (const std::string& pattern : patterns) {
    std::string path = base;
    path.append("/").append(pattern);
    // The first pattern that finds names in an empty list sorts them in one go, and later patterns
    // are merged in by insertion. A file matching two patterns is listed twice.
    GetAllFile(path.c_str(), list, sort, false);
  }
  return true;
}

// Unlike ListAllSubDir, this keeps folders whose names start with a dot and does not list made-up
// places.
bool ListAllSubDirName(const char* folder, List<char*>& list, const char* pattern, int sort) {
  if (!folder) return false;
  const std::string resolved = ResolveFilePath(folder);
  std::vector<Found> found;
  if (resolved.empty() || !Search(resolved, pattern ? pattern : "*", true, found)) return false;
  std::vector<char*> names;
  names.reserve(found.size());
  for (const Found& item : found) names.push_back(NewString(item.name.c_str()));
  const bool sorted = sort == kSortNameUp || sort == kSortNameDown;
  AddAll(names, list, sorted, [sort](const char* a, const char* b) { return NameSortsBefore(a, b, sort); });
  return true;  // an empty folder was still read
}

bool ListAllFile(const char* path, List<FileDescription*>& list, const char* filter, bool withDates, int sort) {
  if (!path) return false;
  if (!filter || !*filter) return ListEntries(path, "*", list, withDates, sort, true, false);
  const std::vector<std::string> patterns = FilterPatterns(filter);
  if (patterns.size() == 1 && patterns[0] == "*") FreeFileDescriptions(list);
  // ListEntries stands before "&& ok", so every pattern is still tried after one has failed. The
  // result is true only if all succeeded.
  bool ok = true;
  for (const std::string& pattern : patterns)
    ok = ListEntries(path, pattern.c_str(), list, withDates, sort, pattern == "*", false) && ok;
  return ok;
}

bool ListAllSubDir(const char* path, List<FileDescription*>& list, bool withDates, int sort) {
  if (!path) return false;
  const Place place = Decode(path);
  // Made-up places must be caught before ListEntries, which needs a path that resolves to a folder
  // on disk.
  if (place.isVirtual && IsVirtualFolderType(place.type)) return ListVirtualFolder(path, place, list, withDates, sort);
  return ListEntries(path, "*", list, withDates, sort, true, true);
}

// Only ever sets the bit, so the other attributes stay as the caller passed them.
void SetDirMediaType(const char* path, uint32_t& attributes) {
  // Every mounted file system counts as a fixed local drive.
  if (GetPathType(path) == kPathFileSystem && GetOSDirPath(path)[0] == '/') attributes |= kAttrFixedDrive;
}

// The caller releases the result with MemFree. Null means a null path or the desktop, which has no
// parent.
char* GetUplevelPath(const char* path) {
  if (!path) return nullptr;
  const Place place = Decode(path);
  auto makeVirtual = [](int type, const char* text, int first = 0, int second = 0) {
    return MakeVirtualPath(type, text, first, second);
  };
  switch (place.type) {
    case kPathDesktop:
      return nullptr;
    case kPathComputer:
    case kPathDocuments:
    case kPathNetwork:
      return makeVirtual(kPathDesktop, "Desktop");
    case kPathNetComputer:
    case kPathEntireNetwork:
    case kPathNetItem:
      return makeVirtual(kPathNetwork, "NetworkNeighbor");
    case kPathProvider:
    case kPathDomain:
    case kPathServer:
    case kPathShare:
    case kPathShareFolder:
      return makeVirtual(kPathEntireNetwork, "EntireNetwork");
    case kPathCollection: {
      const std::string folder = GetFilePath(place.text);
      if (folder.empty()) return makeVirtual(kPathDesktop, "Desktop");
      // The parent keeps the form of the input: a virtual path gives a virtual parent, a plain one
      // a plain parent.
      return place.isVirtual ? makeVirtual(kPathCollection, folder.c_str()) : NewString(folder.c_str());
    }
    default: {
      const std::string text = place.text;
      // A mount point's parent is the computer that lists it.
      if (text == "/" || text.empty()) return makeVirtual(kPathComputer, "My Computer");
      std::string folder = GetFilePath(place.text);
      // Restores the root when the split leaves no folder: the parent of "/a" is "/", and the
      // parent of "/" is My Computer.
      if (folder.empty() && text[0] == '/') folder = "/";
      if (folder.empty()) return place.isVirtual ? makeVirtual(kPathComputer, "My Computer") : NewString("My Computer");
      return place.isVirtual ? makeVirtual(kPathFileSystem, folder.c_str()) : NewString(folder.c_str());
    }
  }
}

int IsSubDirPath(const char* outer, const char* inner) {
  if (!outer || !inner) return -1;
  // This copy must outlive b, whose text may point into it.
  std::string innerText = inner;
  if (inner[0] == '%') {
    const std::string working = GetFolderSource() ? GetFolderSource()->WorkingFolder() : std::string();
    // A leading "%" stands for the working folder: with "/w" as that folder, "%x" becomes "/w/x".
    innerText = working + "/" + (inner + 1);
  }
  const Place a = Decode(outer);
  const Place b = Decode(innerText.c_str());
  switch (a.type) {
    case kPathDesktop:
      return b.type == kPathDesktop ? 0 : 1;
    case kPathComputer:
      // Types below 12 lie under the computer; the network types from 12 up do not.
      return b.type == kPathComputer ? 0 : b.type < 12 ? 1 : -1;
    case kPathDocuments: {
      // "My Documents" is 12 characters long. An inner path starting with it is compared as
      // display text; any other is compared with the real documents folder.
      if (CompareNoCase(std::string(b.text).substr(0, 12).c_str(), "My Documents") == 0)
        return ComparePathContainment(a.text, b.text);
      char* documents = GetSpecialFolder(3);
      // Without a documents folder the answer is -1, and MemFree accepts the null.
      const int result = documents && b.type < 16 ? ComparePathContainment(documents, b.text) : -1;
      MemFree(documents);
      return result;
    }
    case kPathNetwork:
      return b.type == 12 ? 0 : b.type < 13 ? -1 : 1;
    case kPathEntireNetwork:
      return b.type == 16 ? 0 : b.type < 17 ? -1 : 1;
    case kPathProvider:
      // Ids are compared as well as types: two places of type 17 with different first ids are
      // unrelated.
      if (b.type == 17) return a.firstId == b.firstId ? 0 : -1;
      return b.type > 17 && a.firstId == b.firstId ? 1 : -1;
    case kPathDomain:
      if (a.firstId != b.firstId || a.secondId != b.secondId) return -1;
      return b.type == 18 ? 0 : b.type > 18 ? 1 : -1;
    case kPathNetComputer:
    case kPathNetItem:
      return b.type == kPathNetItem && a.firstId == b.firstId ? ComparePathContainment(a.text, b.text) : -1;
    case kPathFileSystem:
    case kPathCollection:
      return ComparePathContainment(a.text, b.text);
    case kPathServer:
    case kPathShareFolder:
      return b.type == kPathShareFolder && a.firstId == b.firstId && a.secondId == b.secondId
                 ? ComparePathContainment(a.text, b.text)
                 : -1;
    default:
      return -1;
  }
}

// Works from the innermost level outwards and inserts at the front, which leaves both results
// outermost first. An absolute path gives equally many ancestors and names, while "a/b" gives one
// ancestor for two names.
void SplitPathLevels(const char* path, std::vector<std::string>& ancestors, std::vector<std::string>& names) {
  ancestors.clear();
  names.clear();
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    std::string folder, name;
    GetFilePathAndName(rest.c_str(), folder, name, true);
    if (name.empty()) break;
    // The root of an absolute path is the outermost folder.
    if (folder.empty() && (rest[0] == '/' || rest[0] == '\\')) folder = "/";
    names.insert(names.begin(), name);
    if (!folder.empty()) ancestors.insert(ancestors.begin(), folder);
    // Stops at the root, and also when a split makes no progress, which would otherwise loop
    // forever.
    if (folder == "/" || folder == rest) break;
    rest = folder;
  }
}

TreeNode* ExpandColumnList(TreeNode* start, const char* path, ColumnCallback callback, TreeNode* owner, float* values,
                           int argument) {
  if (!path || !callback) return nullptr;
  const Place place = Decode(path);
  const bool documents = CompareNoCase(std::string(place.text).substr(0, 12).c_str(), "My Documents") == 0;
  const int type = documents ? kPathDocuments : place.type;
  TreeNode* node = start;
  // Each new node becomes the previous node of the next call. A null from the callback ends the
  // walk.
  auto level = [&](const char* name, const char* levelPath, int placeType) {
    node = callback(node, name, levelPath, owner, values, argument, placeType);
    return node != nullptr;
  };
  auto levelAt = [&](const std::string& name, const std::string& folder) {
    char* levelPath = MakeVirtualPath(kPathFileSystem, folder.c_str(), 0, 0);
    const bool going = level(name.c_str(), levelPath, 0);
    // The path is freed once the callback returns, so a callback that needs it later must copy it.
    MemFree(levelPath);
    return going;
  };
  std::string text = place.text;
  // Depends on the network types being numbered from kPathNetwork upwards.
  if (type >= kPathNetwork) {
    // The network levels below these two are not enumerated here.
    if (!level("NetworkNeighbor", "NetworkNeighbor", kPathNetwork)) return nullptr;
    return level("EntireNetwork", "EntireNetwork", kPathEntireNetwork) ? node : nullptr;
  }
  if (type == kPathDocuments) {
    if (!level("My Documents", "My Documents", kPathDocuments)) return nullptr;
  } else if (type == kPathCollection) {
    // The top is everything before the first separator, so "|MyCollection/x" gives
    // "|MyCollection". Without a separator it is the whole text.
    const std::string top = text.substr(0, text.find_first_of("/\\"));
    if (!level(top.c_str(), top.c_str(), kPathCollection)) return nullptr;
  } else {
    if (!level("My Computer", "My Computer", kPathComputer)) return nullptr;
    if (type == kPathComputer) return node;
    if (type == kPathDesktop) {
      const std::string desktop = GetFolderSource() ? GetFolderSource()->SpecialFolder(0) : std::string();
      if (desktop.empty()) return node;
      // The desktop is walked as its real folder; if that is unknown, the walk ends at My
      // Computer.
      text = desktop;
    }
  }
  std::vector<std::string> ancestors, names;
  SplitPathLevels(text.c_str(), ancestors, names);
  if (names.empty()) return node;
  const bool drivePath = type != kPathDocuments && type != kPathCollection;
  // The outermost folder gets a level of its own. For "/a/b" the calls are My Computer, "/", "a"
  // with path "/a", and then "b".
  if (drivePath && !ancestors.empty() && !levelAt(ancestors[0], ancestors[0])) return nullptr;
  for (size_t i = 0; i + 1 < names.size(); ++i)
    if (!levelAt(names[i], i + 1 < ancestors.size() ? ancestors[i + 1] : text)) return nullptr;
  // The last level receives the caller's path unchanged, not one wrapped again.
  return level(names.back().c_str(), path, 0) ? node : nullptr;
}
