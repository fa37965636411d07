// Reading a whole text file for the editors: the bytes as they are, with a
// zero after them, within a size limit the user may trim to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class NamedObject;

// The most a text file may hold when read without a limit of the caller's:
// a larger one is handled as if this were the caller's limit.
inline constexpr size_t kTextFileCap = size_t(64) << 20;

// The file's bytes, or nothing. A missing file answers nothing without a
// message; a file that cannot be measured or read answers nothing after the
// "fileopen" warning. A file at or above `limit` (0: kTextFileCap) asks
// "txtsize" with "Trim,Cancel": Trim reads limit - 1 bytes, anything else
// answers nothing.
std::optional<std::string> ReadTextFile(const char* name, size_t limit);

// Finds the file the way the application finds its other files for
// `owner`, then reads it without a limit of its own.
std::optional<std::string> FindAndReadTextFile(const char* name, NamedObject* owner);
