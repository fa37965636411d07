// The package built-ins of the standard library: downloading a package and
// taking the application's new languages into the language list.
#pragma once

#include "engine/app/library/library_native.h"

namespace package_builtins {

// "src_path" (an internet address) is downloaded on a worker thread; with
// "dest_path" the download only keeps the file, without it the package is
// processed when it has arrived. No result.
LIBRARY_NATIVE(LoadPackage);
// Adds to the context's language list, in order, every language of the
// application's "lang/lang.yspc" that the list does not have yet.
LIBRARY_NATIVE(UpdateLanguageList);

// What UpdateLanguageList does.
void AddNewLanguages();

}  // namespace package_builtins
