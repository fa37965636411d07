// The last-write date and time of a file, as the engine keeps dates and
// times.
#pragma once

#include <cstdint>

// The file's (or folder's) last-write time as a local date and time. Both
// are zeroed first; false when the path cannot be read.
bool GetFileModifiedTime(const char* path, int32_t& date, int32_t& time);
