#include "engine/app/library/package_builtins.h"

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/thread_preload_package.h"
#include "engine/core/paths.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_natives.h"

namespace package_builtins {

using namespace object_natives::values;

LIBRARY_NATIVE(LoadPackage) {
  enum Parameter : size_t { kSrcPath, kDestPath };
  const char* source = TextArg(args, kSrcPath);
  if (!g_appContext || !source || !*source) return 0;
  // A download the application may not make fails as an unanswered one,
  // which tells the script nothing.
  if (IsInternetPath(source) && !g_appContext->ScriptMaySend(source)) return 0;
  if (const char* destination = TextArg(args, kDestPath))
    g_appContext->StartDownLoadThread(source, destination, ThreadPreloadPackage::kDownloadOnly);
  else
    g_appContext->StartDownLoadThread(source, nullptr, ThreadPreloadPackage::kDownloadAndProcess);
  return 0;
}

void AddNewLanguages() {
  AppContext* context = g_appContext;
  const char* working = context ? context->WorkingPath(nullptr) : nullptr;
  NamedObject* list = context ? context->Languages(nullptr).list : nullptr;
  if (!working || !*working || !list) return;
  const std::string path = MakeResFileName(working, "lang", "lang.yspc");
  NamedObject* loaded = ::LoadObjFromSpec(path.c_str(), nullptr, -1, nullptr, kLoadReport | kLoadInitialize);
  if (!loaded) return;
  std::vector<NamedObject*> added;
  for (TreeNode* node : ChildrenOf(loaded)) {
    NamedObject* language = NamedObjectOf(node);
    if (language && !language->IsAnonymous() && !list->MyChild(language->Name())) added.push_back(language);
  }
  for (NamedObject* language : added) language->Reparent(list);
  loaded->RemoveForDelete();
  TreeNode::Free(loaded);
}

LIBRARY_NATIVE(UpdateLanguageList) {
  AddNewLanguages();
  return 0;
}

}  // namespace package_builtins
