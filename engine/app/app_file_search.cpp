// The application's file search: the places of an object's files and the
// application object's opening of files.
#include <cstring>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/system/file_search.h"

namespace {

// A std::string may not be built from a null pointer, so a place that is not known becomes an
// empty string.
std::string TextOrEmpty(const char* text) { return text ? text : ""; }

// Takes the first child that really is a language; other children are passed over, and a null list
// or one without languages gives null.
LanguageSpec* FirstListedLanguage(NamedObject* list) {
  if (!list) return nullptr;
  for (TreeNode* child : ChildrenOf(list))
    if (auto* language = dynamic_cast<LanguageSpec*>(NamedObjectOf(child))) return language;
  return nullptr;
}

}  // namespace

// Fills the places for one object; SearchFile below hands them on to the core search. Folders that
// are not known stay empty strings, while the language and style folders are appended to whatever
// the lists already hold.
void AppContext::GetSearchPlaces(NamedObject* object, FileSearchPlaces& places) {
  const char* folder = nullptr;
  const char* address = nullptr;
  const char* path = nullptr;
  GetObjFileIndexContent(object, folder, address, path);
  places.indexFolder = TextOrEmpty(folder);
  places.internetAddress = TextOrEmpty(address);
  places.internetPath = TextOrEmpty(path);
  places.systemFolder = TextOrEmpty(SystemPath());
  LanguageTables& tables = Languages(object);
  // The native language comes before the reference one. Only when neither is set is the language
  // list loaded and its first language taken.
  LanguageSpec* first = tables.native ? tables.native : tables.reference;
  if (!first) {
    LoadLanguageList();
    first = FirstListedLanguage(tables.list);
  }
  if (first && !first->IsAnonymous()) places.languageFolders.emplace_back(first->Name());
  // With a native and a different reference language both folders are listed, native first; when
  // the reference language already is the first one, it is not listed twice.
  if (tables.reference && tables.reference != first && !tables.reference->IsAnonymous())
    places.languageFolders.emplace_back(tables.reference->Name());
  places.styleFolders.push_back(InterfaceStyleName(object));
}

// Tries the local places first and the application's web site last. The caller owns the returned
// FILE and must close it; on failure the result is null.
FILE* AppModel::SearchFile(const char* name, std::string& found, NamedObject* object, const char* subFolder,
                           const char* firstFolder, const char* baseFolder, bool* downloaded, ThreadPreload* preload) {
  found.clear();
  if (downloaded) *downloaded = false;
  if (!g_scriptContext) return nullptr;
  FileSearchPlaces places;
  g_scriptContext->GetSearchPlaces(object, places);
  FileSearchRequest request;
  request.name = name;
  request.subFolder = subFolder;
  request.firstFolder = firstFolder;
  request.baseFolder = baseFolder;
  if (FILE* file = ::SearchFile(request, places, found)) return file;
  // A plain name the application's folders lack may lie on its web site.
  const DownloadHooks downloads = RegisteredDownloadHooks();
  std::string local;
  // Only a relative name is fetched: an internet path, a drive or scheme colon, a leading slash,
  // backslash or percent sign rules it out. The fetch stands last in the condition, so nothing is
  // downloaded for a name that fails a test.
  if (places.internetAddress.empty() || !downloads.fetchSiteFile || !name || !*name || IsInternetPath(name) ||
      std::strchr(name, ':') || name[0] == '/' || name[0] == '\\' || name[0] == '%' ||
      !downloads.fetchSiteFile(object, name, subFolder, preload, local))
    return nullptr;
  FILE* file = std::fopen(local.c_str(), "rb");
  if (file) {
    // The found path and the downloaded flag are set only once the fetched copy has opened.
    found = local;
    if (downloaded) *downloaded = true;
  }
  return file;
}

bool AppContext::SearchLinkFile(const char* link, NamedObject* object, const char* baseFolder, std::string& found,
                                std::string& url) {
  url.clear();
  auto* application = dynamic_cast<AppModel*>(appModel);
  FILE* file = application && link
                   ? application->SearchFile(link, found, object, nullptr, nullptr, baseFolder, nullptr, nullptr)
                   : nullptr;
  if (!file) return false;
  // The file was opened just to prove that it exists; only its path is of use here.
  std::fclose(file);
  return true;
}

// Passes the kind as the subfolder of the search and returns the path found, or an empty string.
std::string AppContext::SearchFile(const char* name, NamedObject* object, const char* kind) {
  auto* application = dynamic_cast<AppModel*>(appModel);
  std::string found;
  FILE* file = application && name
                   ? application->SearchFile(name, found, object, kind, nullptr, nullptr, nullptr, nullptr)
                   : nullptr;
  if (!file) return {};
  std::fclose(file);
  return found;
}

FILE* AppModel::OpenAppFile(const char* name, const char* folder, const char* mode) {
  if (!name || !g_scriptContext) return nullptr;
  const char* working = g_scriptContext->WorkingPath(nullptr);
  const char* system = g_scriptContext->SystemPath();
  const std::string inFolder = JoinPath(folder ? folder : "", name);
  if (working)
    if (FILE* file = OpenFile(JoinPath(working, inFolder.c_str()).c_str(), mode, false)) return file;
  // The system folder is the second choice, skipped when it is the working folder, where the open
  // has just failed.
  if (system && (!working || !SameFileName(system, working)))
    return OpenFile(JoinPath(system, inFolder.c_str()).c_str(), mode, false);
  return nullptr;
}
