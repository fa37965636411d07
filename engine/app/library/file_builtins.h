// The standard library's built-ins on files and folders: free names for
// copies, the file information record, copies with a replace question,
// new folders, the recycle bin, path checks and the screen-saver settings.
// Each built-in is a native of the standard library class, registered by
// the built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0.
#pragma once

#include <string>

#include "engine/app/library/library_native.h"

class NamedObject;

namespace file_builtins {

// The parts of a file name: the prefix up to the first digit or '.', the
// digit run after it and the extension from a '.' that follows either.
struct FileNameParts {
  std::string prefix;
  std::string digits;
  std::string extension;
};
// Splits `name`; the number of the digit run when a '.', a blank or the end
// follows it, else -1 (also without a run).
int GetFileIndex(const char* name, FileNameParts& parts);
// "<folder>/<name>" when that does not exist, else a free name for a copy:
// the number of a numbered name counted up (padded to its width), else
// "Copy of <name>", then "Copy(<n>) of <name>".
std::string GetAvaibleFile(const char* folder, const char* name);
// A new FileInfo record for `path`; null for a null path.
void* MakeFileInfo(const char* path);

// True when the application's scripts may change `path` (write, copy to,
// link, delete, make): inside its places or where the user allowed it
// (see guest_policy.h). False without a running application context.
bool ScriptMayChange(const char* path);

// Answers of the replace question of a copy run: 0 yes, 1 yes to all,
// 2 no, 3 no to all, 4 cancelled; a run starts with kReplaceUnasked.
enum ReplaceState : int {
  kReplaceUnasked = -1,
  kReplaceYes = 0,
  kReplaceYesToAll = 1,
  kReplaceNo = 2,
  kReplaceNoToAll = 3,
  kReplaceCancelled = 4,
};
// Copies one file after asking whether to replace an existing target (not
// asked again after a "to all" answer), then tells `notify` through its
// "OnFileOp" method. Answers the new replace state; `failed` is set when a
// copy was made and did not succeed (a target the user keeps is no failure)
// or when the target may not be changed.
int CopyFileWithProgress(NamedObject* notify, const char* target, const char* source, int state, float percent,
                         bool& failed);

LIBRARY_NATIVE(NewFolder);
LIBRARY_NATIVE(DeleteFile);
LIBRARY_NATIVE(GetScreenSaverInfo);
LIBRARY_NATIVE(SetScreensaver);
LIBRARY_NATIVE(IsInEmbedded);
LIBRARY_NATIVE(EmbeddedToFullscreen);
LIBRARY_NATIVE(RestoreToEmbedded);
LIBRARY_NATIVE(ValidateFilePath);
LIBRARY_NATIVE(IsAbsoluteFilePath);

}  // namespace file_builtins
