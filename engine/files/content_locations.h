// Content paths: how the paths an application gives its content (relative
// to it, into the work folder, by language, absolute or on the web) become
// file paths, and which file a content folder starts with.
#pragma once

#include <optional>
#include <string>

class NamedObject;

// Resolves `path` for `object` against `base`, its caller's working folder:
// none gives the base; "%rest" lies under the system folder (else the work
// folder); "@rest" is looked for under "lang/<language>" of the base, then
// of the object's working folder, for the application's native and then
// its reference language; a path with ':' or a leading double separator is
// kept (unless it is missing and the application came not from the web);
// any other is kept when it exists, else joined to the base when that
// gives a file, else to the object's working folder. False when it cannot
// be resolved; `out` is left unchanged then, and when no language is set.
bool ResolveContentPath(NamedObject* object, std::string& out, const char* path, const char* base);

// The file name of the folder's start file: "_start.yexe", "_start.yobj",
// "<folder name>.yexe", "<folder name>.yobj", "start.yexe", "start.yobj",
// "main.yexe", "main.yobj", the first that exists; none when none does.
std::optional<std::string> FindStartFile(const char* folder);

// The operating-system part of the path with '/' separators; none for a
// missing or empty path.
std::optional<std::string> ToSlashPath(const char* path);
