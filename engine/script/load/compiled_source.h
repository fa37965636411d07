// A compiled file opened as the compiler's source: the loader reads it
// through the same steps as a source file.
#pragma once

#include <string>

#include "engine/script/load/compiled_file.h"

class NamedObject;
class SYCompiler;

// Reads the compiled file at `path` into `text` and opens that text as the
// compiler's source (`text` must outlive it). Asks for the log-on password
// of a protected file and keeps its content password. False, with the
// fault registered in the error log, when the file cannot be used; a
// refused log-on of the application file also quits.
bool OpenCompiledSource(SYCompiler& compiler, const char* path, CompiledLayout layout, std::string& text);

// Whether the application came from compiled files (its object carries the
// compiled-form flag): their forms are then looked for first.
bool RunsFromCompiledFiles();
// Whether the path names a compiled file by its extension (".ybin", ".yexe").
bool IsCompiledPath(const std::string& path);
// The compiled form of a source path (".yobj" as ".yexe", ".ycls" as
// ".ybin") when the application runs from compiled files and that file
// exists; empty otherwise.
std::string CompiledTwinPath(const char* path);
// Marks the object and the objects below it as made from a compiled file.
void MarkCompiledForm(NamedObject* object);
