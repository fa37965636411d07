/*
 * Finds native ".so" libraries under the engine's plug-in folder, checks where they lie and who
 * may write to them, loads them and tests their interface version. Single and whole-group loading
 * share one path: names are validated before any path is built from them, the path is resolved and
 * checked, and only then is the library opened. Single loads hand the handle to the caller, while
 * group loads drop it. The root comes from the script context, so without one nothing is found
 * unless the caller passes a root. A separate table lookup turns file extensions into
 * descriptions.
 */
#include "engine/script/system/plugins.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/script/script_context.h"

namespace fs = std::filesystem;

namespace {

// Compared with exact equality, which works because 3.0 has an exact float representation; a
// library answering 3.1 is refused.
constexpr float kPluginInterfaceVersion = 3.0f;
using PluginVersionFunction = float (*)();
using PluginInitializeFunction = void (*)(void* context);

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // Equal only if both strings ended together: "tif" against "tiff" stops at the zero against 'f'
  // and fails.
  return *a == *b;
}

// Names become path parts, so refusing '.' and '/' keeps ".." and extra folders out of the paths
// built from them.
bool IsPluginName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Plug-ins come only from the engine's own system folder: an application's
// folder never supplies native code.
std::string PluginRoot() {
  const char* system = g_scriptContext ? g_scriptContext->SystemPath() : nullptr;
  return system ? std::string(system) + "/plugin" : std::string();
}

bool WorldWritable(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A status that cannot be read counts as world-writable, so the caller refuses the path.
  return error || (status.permissions() & fs::perms::others_write) != fs::perms::none;
}

// The library at `path` when it exists and, links resolved, lies inside the
// plug-in folder, and neither it nor a folder on the way to it from the
// plug-in folder is world-writable (anyone could have put code there).
std::string CheckedCandidate(const std::string& root, const std::string& path) {
  std::error_code error;
  // Resolving fails for a missing file, so this also serves as the existence test.
  const fs::path real = fs::canonical(path, error);
  if (error || !fs::is_regular_file(real, error)) return {};
  const fs::path realRoot = fs::canonical(root, error);
  if (error) return {};
  // Compares whole path components, not characters: with root /s/plugin, /s/plugin2/x.so differs
  // at the second component and is refused. Afterwards `rest` stands at the first component below
  // the root.
  auto [rootEnd, rest] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  if (rootEnd != realRoot.end()) return {};
  fs::path step = realRoot;
  if (WorldWritable(step)) return {};
  // For /s/plugin/object/x.so this tests /s/plugin/object and then the file; the root was tested
  // just before.
  for (; rest != real.end(); ++rest) {
    step /= *rest;
    if (WorldWritable(step)) return {};
  }
  return real.string();
}

// Loads the library and keeps it when its version is 3.0, calling its
// initializer with the context.
os::LibraryHandle LoadChecked(const std::string& path) {
  os::LibraryHandle library = os::OpenLibrary(path);
  if (!library) return nullptr;
  auto version = reinterpret_cast<PluginVersionFunction>(os::LibrarySymbol(library, "PluginVersion"));
  // The version must be accepted before the initializer runs; a refused library is closed without
  // being initialized.
  if (!version || version() != kPluginInterfaceVersion) {
    os::CloseLibrary(library);
    return nullptr;
  }
  if (auto initialize = reinterpret_cast<PluginInitializeFunction>(os::LibrarySymbol(library, "PluginInitialize")))
    initialize(g_scriptContext);
  return library;
}

}  // namespace

os::LibraryHandle LoadPlugin(const char* group, const char* name) {
  if (!name) return nullptr;
  std::string plugin = name;
  // ":..."..."" is a quoted class name: the plug-in is named after its last quote.
  if (plugin[0] == ':' && plugin.find('"') != std::string::npos) plugin = plugin.substr(plugin.rfind('"') + 1);
  // A quoted name that ends with its quote leaves an empty string here and is refused.
  if (!IsPluginName(plugin) || (group && !IsPluginName(group))) return nullptr;
  const std::string root = PluginRoot();
  if (root.empty()) return nullptr;
  // With a group the second candidate is empty and gets skipped below.
  const std::string candidates[] = {group ? root + "/" + group + "/" + plugin + ".so" : root + "/" + plugin + ".so",
                                    group ? std::string() : root + "/object/" + plugin + ".so"};
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    const std::string checked = CheckedCandidate(root, candidate);
    // The first candidate that passes the checks decides the result: if it then fails to load,
    // null is returned and the next one is not tried.
    if (!checked.empty()) return LoadChecked(checked);
  }
  return nullptr;
}

void LoadPlugins(const char* group) { LoadPluginsFrom(PluginRoot(), group); }

void LoadPluginsFrom(const std::string& root, const char* group) {
  if (root.empty() || !group || !IsPluginName(group)) return;
  const std::string folder = root + "/" + group;
  if (!FilePathAvailable(folder.c_str(), false)) return;
  List<char*> names;
  ListAllFileName(folder.c_str(), names, "so", kSortNone);
  for (char* name = names.First(); name; name = names.Next()) {
    const std::string file = name;
    // Four characters are the minimum, one for the name plus ".so"; the check also keeps the
    // subtractions from wrapping below zero.
    if (file.size() < 4 || file.compare(file.size() - 3, 3, ".so") != 0 || !IsPluginName(file.substr(0, file.size() - 3)))
      continue;
    std::string candidate = folder;
    candidate.append("/").append(file);
    const std::string checked = CheckedCandidate(root, candidate);
    // Loaded plug-ins stay until the process ends.
    if (!checked.empty()) LoadChecked(checked);
  }
  // Frees the listed names too; the loop works on its own copy of each.
  names.DeepClearance();
}

void ReleasePlugin(os::LibraryHandle plugin) { os::CloseLibrary(plugin); }

void* GetPluginFunction(os::LibraryHandle plugin, const char* name) { return os::LibrarySymbol(plugin, name); }

char* GetFileTypeDescription(const char* extension) {
  if (!extension || !*extension) return nullptr;
  // First: the first character as written, the rest in any case.
  enum Match { First, Exact, AnyCase };
  struct Row {
    const char* extension;
    Match match;
    const char* description;
  };
  static constexpr Row kRows[] = {
      {"3ds", First, "3D Studio Format"}, {"avi", First, "AVI Movie"}, {"bmp", First, "Windows Bitmap"},
      {"dxf", First, "Drawing Interchange Format"}, {"eps", First, "Encapsulated PostScript"},
      {"fli", First, "AutoDest Flick Format"}, {"flc", Exact, "AutoDest Flick Format"},
      {"gif", First, "CompuServe Bitmap"}, {"jpg", First, "Jpeg Format"}, {"jpeg", Exact, "Jpeg Format"},
      {"mov", First, "QuickTime Movie"}, {"mpg", First, "MPEG Format"}, {"mpeg", Exact, "MPEG Format"},
      {"mp2", Exact, "MPEG Format"}, {"max", First, "3D Studio MAX Format"}, {"mid", First, "MIDI Music"},
      {"midi", Exact, "MIDI Music"}, {"mp3", First, "MP3 Sound"}, {"mp2", AnyCase, "MP2 Sound"},
      {"psd", First, "Adobe Photoshop"}, {"png", First, "Portable Network Graphics"}, {"pcx", First, "PaintBrush"},
      {"pmb", First, "Portable Bitmap"}, {"pict", First, "QuickDraw Picture"}, {"ps", First, "PostScript"},
      {"pcd", Exact, "Kodak Photo CD"}, {"qt", First, "QuickTime Movie"},
      {"rib", First, "Renderman Interface Bytestream"}, {"rif", First, "RIFF Sound"}, {"riff", Exact, "RIFF Sound"},
      {"rmi", First, "MIDI Music"}, {"rm", First, "RealMedia Movie"}, {"tif", First, "Tag Image FIle Format"},
      {"tiff", Exact, "Tag Image FIle Format"}, {"tga", First, "Targa Bitmap"}, {"yobj", First, "ScriptY Object"},
      {"ycls", First, "ScriptY Class"}, {"yspc", First, "ScriptY Specification"}, {"ybin", First, "ScriptY Binary"},
      {"yexe", Exact, "ScriptY Binary"}, {"ymat", First, "ScriptY Material"}, {"yprj", First, "ULM Project"},
      {"wmf", First, "Windows Metafile"}, {"wav", First, "Wave Sound"}, {"wave", Exact, "Wave Sound"},
      {"wmv", First, "Windows Media"}, {"xbm", First, "X Monochrome Bitmap"}, {"xwd", First, "X Window Bitmap"},
  };
  // The first matching row wins, so order matters: "mp2" meets its exact row and gives "MPEG
  // Format", while "MP2" passes it and reaches the any-case row, "MP2 Sound". Likewise "jPG"
  // matches "jpg", but "JPG" matches no row.
  for (const Row& row : kRows) {
    const bool match = row.match == Exact ? std::strcmp(extension, row.extension) == 0
                       : row.match == AnyCase ? EqualNoCase(extension, row.extension)
                                              : extension[0] == row.extension[0] && EqualNoCase(extension + 1, row.extension + 1);
    if (match) return NewString(row.description);
  }
  return nullptr;
}
