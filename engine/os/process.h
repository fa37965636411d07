// Starting other programs: an argument vector handed to posix_spawn, never
// a command line read by a shell.
#pragma once

#include <string>
#include <vector>

namespace os {

// Starts `program` (a path, or a name looked up in PATH) with `arguments`
// as its argv[1..]; true when the program was started. Children that have
// ended are reaped at each start.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);
// The path of `name` in PATH (or `name` itself when it holds a '/' and can
// be run); empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace os
