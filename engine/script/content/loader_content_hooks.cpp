#include "engine/script/content/loader_content_hooks.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/paths.h"
#include "engine/script/compiler/sy_compiler.h"

int LoaderContentHooks::CheckFileType(const char* path) {
  uint16_t category = 0;
  ::CheckFileType(path, category);
  return category;
}

bool LoaderContentHooks::SearchFile(NamedObject*, const char* path, const char* folder, ThreadPreload*,
                                    ResolvedFile& out) {
  if (!path || !*path || IsInternetPath(path)) return false;
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    out.path = path;
    return true;
  }
  // The class search takes the name and the extension apart.
  const char* extension = GetFileNameExt(path);
  if (!extension) return false;
  const std::string stem(path, extension - 1);
  SYCompiler compiler;
  std::string found;
  std::string foundFolder;
  const unsigned char opened = compiler.SearchFile(stem.c_str(), folder, extension, found, foundFolder);
  // The search opens the file it finds for reading; only its name is wanted.
  if (opened == 1) compiler.PopLexica();
  if (opened != 1 || found.empty()) return false;
  out.path = found;
  return true;
}

NamedObject* LoaderContentHooks::LoadObjFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* type,
                                                 unsigned long options, const char* name, List<ObjScript*>* scripts) {
  return ::LoadObjFromSpec(path, parent, fileIndex, type, options, name, scripts);
}
