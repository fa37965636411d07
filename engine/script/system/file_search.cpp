/*
 * Turns the name an application gives into an open file by trying candidate paths in a fixed
 * order. SearchFile maps special folders with RealPath, settles "%" names on their own, and then
 * makes up to two passes: the name as given and its PackedName form. A pass goes to OpenDirect
 * when the name carries its own location and to SearchRelative otherwise. Both end in TryOpen,
 * which resolves the path, accepts regular files and reports the path it opened. The first success
 * ends the search, so the order of the attempts decides which of several files of the same name
 * wins.
 */
#include "engine/script/system/file_search.h"

#include <strings.h>

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"

namespace {

struct PackedExtension {
  const char* extension;
  const char* packed;
};

// Media extensions map one way: "bmp" gives "yd01", but "yd01" gives nothing. The object and class
// extensions are listed in both directions, so "ycls" gives "ybin" and "ybin" gives "ycls". "ani"
// and "cur" share one packed form.
constexpr PackedExtension kPackedExtensions[] = {
    {"bmp", "yd01"}, {"png", "yd02"},  {"jpg", "yd03"},  {"jpeg", "yd04"}, {"gif", "yd05"},  {"tga", "yd06"},
    {"tif", "yd07"}, {"tiff", "yd08"}, {"pcx", "yd09"},  {"psd", "yd0a"},  {"avi", "yd11"},  {"mov", "yd12"},
    {"mpg", "yd13"}, {"mpeg", "yd14"}, {"pcd", "yd15"},  {"ani", "yd32"},  {"cur", "yd32"},  {"3ds", "yd41"},
    {"dxf", "yd42"}, {"wrl", "yd43"},  {"yobj", "yexe"}, {"ycls", "ybin"}, {"yexe", "yobj"}, {"ybin", "ycls"},
};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t length = std::char_traits<char>::length(prefix);
  return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// A name or folder that begins with a special folder's name, or a virtual
// path, stands for its real folder.
std::string RealPath(const char* path) {
  if (!path) return {};
  const std::string text = path;
  int type = 0, firstId = 0, secondId = 0;
  const char* rest = nullptr;
  // Just the yes or no of the parse counts here; the ids and the rest are filled because the call
  // asks for them.
  bool special = ParseVirtualPath(path, type, firstId, secondId, rest);
  for (const char* name : {"My Documents", "Desktop", "Application Data"}) {
    const size_t length = std::char_traits<char>::length(name);
    // The special name must end the text or be followed by a separator: "Desktop/a.png" is
    // special, "Desktop2/a.png" is not.
    special = special || (StartsWithNoCase(text, name) && (text.size() == length || IsSeparator(text[length])));
  }
  if (!special) return text;
  const std::string real = ResolveFilePath(path);
  // A special path that cannot be resolved goes on as it was written, so the result is empty only
  // for a null or empty path.
  return real.empty() ? text : real;
}

// Opens a regular file; `found` receives its path.
FILE* TryOpen(const std::string& path, std::string& found) {
  const std::string real = ResolveFilePath(path.c_str());
  std::error_code error;
  // The error_code form reports a missing or unreadable path as false instead of throwing. Folders
  // are turned away too, as some platforms let a folder be opened for reading.
  if (real.empty() || !std::filesystem::is_regular_file(real, error)) return nullptr;
  FILE* file = OpenFile(real.c_str(), "rb", false);
  // Written on success alone, so a failed attempt leaves `found` as it was for the next one.
  if (file) found = real;
  return file;
}

// "<folder>/<subFolder>/<name>", then "<folder>/<name>".
FILE* TryInFolder(const std::string& folder, const char* subFolder, const std::string& name, std::string& found) {
  // An empty folder stands for a place that was not given. Callers can therefore pass their places
  // on without testing them first.
  if (folder.empty()) return nullptr;
  if (subFolder && *subFolder)
    if (FILE* file = TryOpen(JoinPath(JoinPath(folder, subFolder), name.c_str()), found)) return file;
  return TryOpen(JoinPath(folder, name.c_str()), found);
}

// Names that are not looked for: absolute paths, names with a scheme or
// drive (':'), network paths and, with a base folder, "./name".
bool IsDirectName(const std::string& name, bool hasBase) {
  // A ':' anywhere covers schemes and drives alike; a leading separator covers absolute and
  // network paths.
  if (name.find(':') != std::string::npos || IsSeparator(name[0])) return true;
  return hasBase && name.size() > 1 && name[0] == '.' && IsSeparator(name[1]);
}

FILE* OpenDirect(const std::string& name, const std::string& base, std::string& found) {
  // An internet path opens as its local copy, fetched by the network
  // module; without it the path names no file.
  if (IsInternetPath(name.c_str())) {
    std::string local;
    return FetchInternetCopy(name.c_str(), local) ? TryOpen(local, found) : nullptr;
  }
  // The offset of 2 drops the "./": "./a.png" with the base "docs" is tried as "docs/a.png".
  if (!base.empty() && name.size() > 1 && name[0] == '.' && IsSeparator(name[1]))
    return TryOpen(JoinPath(base, name.c_str() + 2), found);
  return TryOpen(name, found);
}

FILE* SearchRelative(const std::string& name, const FileSearchRequest& request, const std::string& base,
                     const FileSearchPlaces& places, std::string& found) {
  // For "@pic.bmp", `rest` becomes "pic.bmp" and the language folders are tried first, for
  // instance "lang/en/pic.bmp" under the index folder. The plain search below uses `rest` as well,
  // so a marked name without a language or style file falls back to the unmarked one.
  std::string rest = name;
  const char* kindFolder = nullptr;
  const std::vector<std::string>* kindNames = nullptr;
  if (name[0] == '@' || name[0] == '#') {
    rest = name.substr(1);
    kindFolder = name[0] == '@' ? "lang" : "icon";
    kindNames = name[0] == '@' ? &places.languageFolders : &places.styleFolders;
  }
  // When both places are the same folder, the system folder is left out to avoid trying the same
  // paths twice.
  const bool systemDiffers =
      !places.systemFolder.empty() && !SameFileName(places.systemFolder.c_str(), places.indexFolder.c_str());
  if (kindNames) {
    // The kinds form the outer loop, so the first language in the system folder wins over the
    // second language in the index folder.
    for (const std::string& kind : *kindNames) {
      if (kind.empty()) continue;
      const std::string own = JoinPath(kindFolder, kind.c_str());
      if (!places.indexFolder.empty())
        if (FILE* file = TryInFolder(JoinPath(places.indexFolder, own.c_str()), request.subFolder, rest, found))
          return file;
      if (systemDiffers)
        if (FILE* file = TryInFolder(JoinPath(places.systemFolder, own.c_str()), request.subFolder, rest, found))
          return file;
    }
  }
  const std::string first = request.firstFolder ? request.firstFolder : "";
  // The order is first folder, base folder, index folder, with the system folder last; a file
  // beside the application thus hides a system file of the same name.
  for (const std::string* folder : {&first, &base, &places.indexFolder})
    if (FILE* file = TryInFolder(*folder, request.subFolder, rest, found)) return file;
  if (systemDiffers) return TryInFolder(places.systemFolder, request.subFolder, rest, found);
  return nullptr;
}

// The same file under the packed form of its extension, the name cut at
// its first '.' ("a.b.png" becomes "a.yd02"); empty when it has none.
std::string PackedName(const std::string& name) {
  // The folder is split off first so that its dots do not count: "img.v2/a.b.png" becomes
  // "img.v2/a.yd02". The packed form is chosen by the text after the last dot, though the name is
  // cut at the first. A leading '@' or '#' stays in place, so the second pass searches the
  // language or style folders again.
  const size_t slash = name.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = file.find('.');
  const size_t lastDot = file.rfind('.');
  if (dot == std::string::npos) return {};
  const char* packed = GetRelativeExt(file.c_str() + lastDot + 1);
  if (!packed) return {};
  const std::string renamed = file.substr(0, dot) + "." + packed;
  return folder.empty() ? renamed : folder + "/" + renamed;
}

}  // namespace

void ScriptContext::GetSearchPlaces(NamedObject*, FileSearchPlaces& places) {
  // Fills the two folders alone; the language folders, style folders and internet fields keep what
  // the caller put there.
  places.indexFolder = workingPath;
  places.systemFolder = systemPath;
}

bool FetchInternetCopy(const char* url, std::string& localPath) {
  localPath.clear();
  const DownloadHooks downloads = RegisteredDownloadHooks();
  // A null url or a missing hook gives false, with `localPath` already emptied above.
  return url && downloads.fetch && downloads.fetch(url, localPath);
}

const char* GetRelativeExt(const char* extension) {
  if (!extension) return nullptr;
  for (const PackedExtension& entry : kPackedExtensions)
    if (strcasecmp(entry.extension, extension) == 0) return entry.packed;
  return nullptr;
}

FILE* SearchFile(const FileSearchRequest& request, const FileSearchPlaces& places, std::string& found) {
  found.clear();
  // Rejecting an empty name here means `name` has a first character in everything that follows.
  if (!request.name || !*request.name) return nullptr;
  const std::string base = RealPath(request.baseFolder);
  std::string name = RealPath(request.name);
  // "%name" lies in the system folder and nowhere else.
  if (name[0] == '%' && !places.systemFolder.empty()) {
    // The order is the reverse of TryInFolder: the system folder itself comes before its sub
    // folder. These names get no second pass under a packed extension. With no system folder set,
    // the '%' is treated as an ordinary character of the name.
    const std::string rest = name.substr(1);
    if (FILE* file = TryOpen(JoinPath(places.systemFolder, rest.c_str()), found)) return file;
    if (request.subFolder && *request.subFolder)
      return TryOpen(JoinPath(JoinPath(places.systemFolder, request.subFolder), rest.c_str()), found);
    return nullptr;
  }
  // "pic.bmp" is searched through all its places first, and then "pic.yd01" through the same
  // places. An unpacked file anywhere on the route therefore wins over a packed one. Internet
  // paths stop after the first pass.
  for (int pass = 0; pass < 2; ++pass) {
    FILE* file = IsDirectName(name, !base.empty()) ? OpenDirect(name, base, found)
                                                   : SearchRelative(name, request, base, places, found);
    if (file) return file;
    if (pass == 1 || IsInternetPath(name.c_str())) break;
    name = PackedName(name);
    if (name.empty()) break;
  }
  found.clear();
  return nullptr;
}
