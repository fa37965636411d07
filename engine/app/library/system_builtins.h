// The standard library's built-ins that report on the operating system,
// the user's language and the engine's folders, and the file operations
// that other built-ins share: numbered file names and the spelling of a
// file as the file system stores it.
// Each built-in is a native of the standard library class, registered by
// the built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0.
#pragma once

#include <optional>
#include <string>

#include "engine/app/library/library_native.h"

namespace system_builtins {

// The operating-system folder; empty on this system, which has none.
std::string NewOSPathString();
// The first "<folder>/<name><n><extension>" (n from 1; the extension
// carries its own dot and may be null) that does not exist; none without a
// folder or name, or when the folder does not exist.
std::optional<std::string> MakeIndexedFileName(const char* folder, const char* name, const char* extension);
// The name (without folder, spelled as stored) of the first file or folder
// in `folder` that `name` matches ('*' and '?', any case); `folder` itself
// names the entry without a name. None when nothing matches.
std::optional<std::string> VFindFile(const char* folder, const char* name);
// The language name of a locale text such as "en_GB.UTF-8"; "English" for
// the C locale, empty for a language the engine does not name.
std::string UserLanguageName(const std::string& locale);

LIBRARY_NATIVE(OSVersion);
LIBRARY_NATIVE(GetUserLanguage);
LIBRARY_NATIVE(DirectXVersion);
LIBRARY_NATIVE(AppName);
LIBRARY_NATIVE(OSPath);
LIBRARY_NATIVE(AppPath);
LIBRARY_NATIVE(WYMPath);
LIBRARY_NATIVE(ULMPath);
LIBRARY_NATIVE(ULMVersion);
LIBRARY_NATIVE(GetFolder);

}  // namespace system_builtins
