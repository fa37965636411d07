// The desktop's trash (the freedesktop.org trash standard): deleting
// a file moves it there with a ".trashinfo" record of where it came from.
#pragma once

#include <string>

namespace os {

// Moves `path` (a file, a link, not followed, or a folder) into the trash of
// its volume: the home trash "$XDG_DATA_HOME/Trash" for the volume of the
// data folder, else the top folder of its own volume: "<top>/.Trash/<uid>"
// when the administrator made "<top>/.Trash" (a sticky folder, no link),
// else "<top>/.Trash-<uid>". The record in "info" is written before the file
// is renamed into "files", under a name no entry of that trash has. A file
// is never copied to another volume: when no trash of its own volume can
// take it the answer is false with the error number, and the file stays.
bool MoveToTrash(const std::string& path, int& error);

// The "Path=" value of a record: the path percent-encoded except for
// letters, digits, "-._~/" and the other characters URIs keep.
std::string TrashInfoPath(const std::string& path);

}  // namespace os
