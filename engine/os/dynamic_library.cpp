#include "engine/os/dynamic_library.h"

#include <dlfcn.h>

namespace os {

LibraryHandle OpenLibrary(const std::string& path) {
  // Only a path names a library here: a bare name would be searched for.
  if (path.find('/') == std::string::npos) return nullptr;
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void CloseLibrary(LibraryHandle library) {
  if (library) dlclose(library);
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
  if (!library || !name) return nullptr;
  return dlsym(library, name);
}

}  // namespace os
