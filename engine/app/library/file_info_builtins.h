// The standard library's built-ins that take paths apart, read and set file
// attributes and times, copy files and folder trees and write text files.
// Each built-in is a native of the standard library class, registered by
// the built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0.
#pragma once

#include "engine/app/library/library_native.h"

namespace file_info_builtins {

LIBRARY_NATIVE(GetParentPath);
LIBRARY_NATIVE(FilePathCompare);
LIBRARY_NATIVE(GetFileName);
LIBRARY_NATIVE(GetFileNameExt);
LIBRARY_NATIVE(PathAvailable);
LIBRARY_NATIVE(GetFileAttribute);
LIBRARY_NATIVE(SetFileAttribute);
LIBRARY_NATIVE(GetFileInfo);
LIBRARY_NATIVE(GetFileUpdateTime);
LIBRARY_NATIVE(CopyFile);
LIBRARY_NATIVE(CreateTextFile);

}  // namespace file_info_builtins
