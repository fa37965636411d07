// The error log's files: where the log lies, and the lines a report shows
// of a log (or of any other report file).
#pragma once

#include <optional>
#include <string>
#include <vector>

// "<systemPath>/work/error.log"; empty without a system folder.
std::string ErrorLogPath(const char* systemPath);

// The lines a report shows of the file `path`: lines of up to 1023
// characters (a longer one is split), empty lines skipped, the character
// that follows each complete line dropped (in the error log, the tab that
// starts an error line), at most 38 lines. None when the file cannot be
// opened; a symbolic link is not followed.
std::optional<std::vector<std::string>> ReadReportLines(const char* path);

// Tells the threads that emptied an error log that some log may have
// changed since: an entry or a line was written, a log emptied or a context
// made.
void NoteErrorLogChanged();
