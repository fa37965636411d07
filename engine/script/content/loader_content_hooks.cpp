/*
 * Adapts the content loader's hooks to the script engine's free functions; the leading :: picks
 * the global function, since the plain name would find the member itself again. SearchFile alone
 * adds work: it asks g_scriptContext for the requester's places and hands back just the path that
 * was found.
 */
#include "engine/script/content/loader_content_hooks.h"

#include <cstdio>
#include <string>

#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"

int LoaderContentHooks::CheckFileType(const char* path) {
  uint16_t category = 0;
  ::CheckFileType(path, category);
  return category;
}

bool LoaderContentHooks::SearchFile(NamedObject* requester, const char* path, const char* folder, ThreadPreload*,
                                    ResolvedFile& out) {
  // Without a running context no places are known, so the file counts as not found; `out` is
  // written only on success.
  if (!g_scriptContext) return false;
  FileSearchPlaces places;
  g_scriptContext->GetSearchPlaces(requester, places);
  FileSearchRequest request;
  request.name = path;
  request.subFolder = folder;
  std::string found;
  FILE* file = ::SearchFile(request, places, found);
  if (!file) return false;
  // Only the name is wanted: the loader opens the file itself.
  std::fclose(file);
  out.path = found;
  return true;
}

NamedObject* LoaderContentHooks::LoadObjFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* type,
                                                 unsigned long options, const char* name, List<ObjScript*>* scripts,
                                                 ThreadPreload* worker) {
  return ::LoadObjFromSpec(path, parent, fileIndex, type, options, name, scripts, nullptr, worker);
}
