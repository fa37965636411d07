/*
 * Opens a group of libraries, then looks up each wanted function across them and stores its
 * address in the caller's slot. A failure at either stage closes the libraries opened so far and
 * leaves the reason in `error`; on success the handles are dropped unclosed, which keeps the
 * libraries mapped.
 */
#include "engine/os/shared_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace os {

namespace {

// dlerror may give null, which a std::string cannot be built from.
std::string LoaderError() {
  const char* reason = dlerror();
  return reason ? reason : "unknown reason";
}

void* FindSymbol(const std::vector<void*>& libraries, const char* name) {
  for (void* library : libraries) {
    dlerror();
    if (void* address = dlsym(library, name)) return address;
  }
  return nullptr;
}

std::string Listed(std::span<const char* const> sonames) {
  std::string listed;
  for (const char* soname : sonames) listed += (listed.empty() ? "" : ", ") + std::string(soname);
  return listed;
}

void CloseAll(const std::vector<void*>& libraries) {
  for (void* library : libraries) dlclose(library);
}

}  // namespace

bool OpenSharedLibraries(std::span<const char* const> sonames, std::span<const SymbolSlot> slots,
                         std::string& error) {
  error.clear();
  std::vector<void*> libraries;
  for (const char* soname : sonames) {
    // Only a bare soname: a path or an empty name is no library of the
    // system's.
    if (!soname || !*soname || std::strchr(soname, '/')) {
      error = std::string("no library name: \"") + (soname ? soname : "") + "\"";
      CloseAll(libraries);
      return false;
    }
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
    // keeps the library's names out of other libraries' lookups.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      error = "cannot load " + std::string(soname) + ": " + LoaderError();
      CloseAll(libraries);
      return false;
    }
    libraries.push_back(library);
  }
  for (const SymbolSlot& slot : slots) {
    void* address = FindSymbol(libraries, slot.name);
    if (!address) {
      error = std::string("no function ") + slot.name + " in " + Listed(sonames);
      // Slots filled before this one still hold addresses in the libraries being closed, so the
      // table must not be used after a false return.
      CloseAll(libraries);
      return false;
    }
    // POSIX makes an object pointer from dlsym a valid function pointer.
    static_assert(sizeof(void (*)()) == sizeof(void*));
    std::memcpy(slot.slot, &address, sizeof address);
  }
  return true;
}

void TellLibraryUnavailable(const char* purpose, const std::string& error) {
  std::fprintf(stderr, "wym: %s unavailable: %s\n", purpose, error.c_str());
}

}  // namespace os
