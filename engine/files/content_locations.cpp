/*
 * Turns the paths used by content into file paths and finds the file a folder starts with.
 * ResolveContentPath looks at the leading characters in a fixed order and hands language and
 * absolute paths to helpers; what remains is tried as it stands, then in the base, then in the
 * object's working folder. Success doesn't mean that the file exists, since several branches
 * return a joined path untested.
 */
#include "engine/files/content_locations.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/app_setting.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/objects/language_spec.h"

namespace {

bool Exists(const std::string& path) { return FilePathAvailable(path.c_str(), false); }

std::string TextOrEmpty(const char* text) { return text ? text : ""; }

std::string WorkingFolderOf(NamedObject* object) {
  return g_scriptContext ? TextOrEmpty(g_scriptContext->WorkingPath(object)) : std::string();
}

// The application's languages in the order they are tried.
std::vector<std::string> ContentLanguages(NamedObject* object) {
  std::vector<std::string> names;
  auto* application = g_scriptContext ? dynamic_cast<AppModel*>(g_scriptContext->appModel) : nullptr;
  LanguageSpec* native = application ? application->nativeLanguage : nullptr;
  LanguageSpec* reference = application ? application->refLanguage : nullptr;
  // The settings are asked when the application names neither language, and then supply a native
  // language but no reference one.
  if (!native && !reference && g_appContext)
    if (AppSetting* settings = g_appContext->GetEnvironment(object)) native = settings->nativeLanguage;
  for (LanguageSpec* language : {native, reference})
    if (language && language->Name()) names.emplace_back(language->Name());
  return names;
}

// "@rest": the first language file that exists, else the working-folder
// form of the last language.
bool ResolveLanguagePath(NamedObject* object, std::string& out, const char* rest, const char* base) {
  const std::vector<std::string> languages = ContentLanguages(object);
  // Counts as resolved although `out` keeps the caller's value.
  if (languages.empty()) return true;
  std::string last;
  for (const std::string& language : languages) {
    if (base && *base) {
      const std::string inBase = std::string(base) + "/lang/" + language + "/" + rest;
      if (Exists(inBase)) return out = inBase, true;
    }
    // With base "/app", working folder "/w", languages "de" and "en" and rest "a.txt", the order
    // is /app/lang/de/a.txt, /w/lang/de/a.txt, /app/lang/en/a.txt, /w/lang/en/a.txt. The last one
    // is the answer even when it is missing too.
    last = WorkingFolderOf(object) + "/lang/" + language + "/" + rest;
    if (Exists(last)) break;
  }
  out = last;
  return true;
}

// A path with a drive, a scheme or a network server: kept, and a missing
// one is taken only from an application that came from a web site.
bool ResolveAbsolutePath(NamedObject* object, std::string& out, const char* path) {
  if (!Exists(path)) {
    const char* folder = nullptr;
    const char* internet = nullptr;
    const char* web = nullptr;
    if (g_appContext) g_appContext->GetObjFileIndexContent(object, folder, internet, web);
    // Any non-empty internet text lets the missing path through unchanged.
    if (!internet || !*internet) return false;
  }
  out = path;
  return true;
}

bool IsContentSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool ResolveContentPath(NamedObject* object, std::string& out, const char* path, const char* base) {
  if (!path || !*path) {
    if (!base) return false;
    out = base;
    return true;
  }
  if (path[0] == '%') {
    const char* system = g_scriptContext ? g_scriptContext->SystemPath() : nullptr;
    // The work folder stands in for a null system path, not for an empty one, which fails below.
    // With "/sys" as system path, "%fonts/a" gives "/sys/fonts/a".
    const std::string work = system ? system : (g_scriptContext ? g_scriptContext->workFolder : std::string());
    if (work.empty()) return false;
    out = work + "/" + (path + 1);
    return true;
  }
  if (path[0] == '@') return ResolveLanguagePath(object, out, path + 1, base);
  // Has to come before the test for a single '/', which would also accept "//server". For a path
  // of one character path[1] is the terminator, so the read stays in bounds.
  if (std::strchr(path, ':') || (IsContentSeparator(path[0]) && IsContentSeparator(path[1])))
    return ResolveAbsolutePath(object, out, path);
  // An absolute path names its place whether or not something is there.
  if (path[0] == '/' || Exists(path)) {
    out = path;
    return true;
  }
  if (base && *base) {
    // The base is used only when the file is there; otherwise the working folder is taken without
    // a check.
    const std::string inBase = std::string(base) + "/" + path;
    if (Exists(inBase)) return out = inBase, true;
  }
  out = WorkingFolderOf(object) + "/" + path;
  return true;
}

std::optional<std::string> FindStartFile(const char* folder) {
  if (!folder || !*folder) return std::nullopt;
  std::string root = folder;
  while (root.size() > 1 && IsContentSeparator(root.back())) root.pop_back();
  const std::string name = GetPureFileName(root.c_str(), true);
  const std::string candidates[] = {"_start.yexe", "_start.yobj", name + ".yexe", name + ".yobj",
                                    "start.yexe",  "start.yobj",  "main.yexe",    "main.yobj"};
  // An empty folder name turns two candidates into ".yexe" and ".yobj", which are skipped. A
  // folder whose own name begins with '.' still has its candidates tried.
  for (const std::string& candidate : candidates)
    if (!name.empty() || candidate[0] != '.')
      if (Exists(root + "/" + candidate)) return candidate;
  return std::nullopt;
}

std::optional<std::string> ToSlashPath(const char* path) {
  const char* os = path ? GetOSDirPath(path) : nullptr;
  if (!os || !*os) return std::nullopt;
  // The separators are replaced in a copy, so the text that GetOSDirPath returned stays as it was.
  std::string slashed = os;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  return slashed;
}
