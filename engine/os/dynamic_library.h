// Shared libraries loaded at run time.
#pragma once

#include <string>

namespace os {

// An opaque handle of a loaded library; null when none.
using LibraryHandle = void*;

// Loads a library by its path (never searched for); null on failure.
LibraryHandle OpenLibrary(const std::string& path);
void CloseLibrary(LibraryHandle library);
// The address of an exported symbol, or null.
void* LibrarySymbol(LibraryHandle library, const char* name);

}  // namespace os
