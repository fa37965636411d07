// A compiled file opened as the compiler's source: the loader reads it
// through the same steps as a source file.
#pragma once

#include <string>

#include "engine/script/load/compiled_file.h"

class SYCompiler;

// Reads the compiled file at `path` into `text` and opens that text as the
// compiler's source (`text` must outlive it). Asks for the log-on password
// of a protected file and keeps its content password. False, with the
// fault registered in the error log, when the file cannot be used; a
// refused log-on of the application file also quits.
bool OpenCompiledSource(SYCompiler& compiler, const char* path, CompiledLayout layout, std::string& text);
