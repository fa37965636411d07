// The desktop's own programs for files, read from the freedesktop shared
// MIME database and desktop entries: a file's MIME type by the glob
// patterns of its name, the default application the user or the system
// chose for a type (the "mimeapps.list" files, then the "mimeinfo.cache"
// of the installed entries), and the program a desktop entry runs. Only
// files are read; nothing is run.
#pragma once

#include <string>

// The MIME type of a file name by the globs "*.ext" of the MIME database
// (the highest weight, then the longest pattern, any case); empty when no
// glob matches.
std::string MimeTypeOfName(const std::string& fileName);
// The desktop entry ("name.desktop") chosen for a MIME type; empty when
// none is installed.
std::string DefaultDesktopEntry(const std::string& mimeType);
// The path of the program that the desktop entry's "Exec" line runs; empty
// when the entry or its program cannot be found.
std::string DesktopEntryProgram(const std::string& desktopEntry);
// The program the desktop opens the file `path` with; empty when none.
std::string DefaultProgramForFile(const std::string& path);
