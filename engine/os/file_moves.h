// Moving and copying files and folder trees so that a failure never loses
// data: a move is a rename, and across file systems a copy that is checked
// against its source before the source is removed.
#pragma once

#include <string>

namespace os {

// Copies a file, a symbolic link or a folder tree to `target`. Links are
// copied as links and never followed; devices, pipes and sockets are not
// copied (the copy fails). A file is written beside its target and renamed
// into place, so an existing file is replaced whole or not at all; a folder
// is merged into an existing one. Afterwards every copied file is compared
// with its source byte for byte. On failure what the copy created is
// removed again and `error` holds the error number.
bool CopyVerified(const std::string& source, const std::string& target, int& error);

// rename(2) through the test hook below; false with the error number.
bool RenameEntry(const std::string& source, const std::string& target, int& error);

// Renames `source` to `target` only while nothing has that name: an entry
// that appears there meanwhile is never replaced (EEXIST).
bool RenameWithoutReplacing(const std::string& source, const std::string& target, int& error);

// Renames `source` to `target`. Across file systems (EXDEV) the tree is
// copied with CopyVerified and the source removed only after the copy is
// complete and checked; when the copy fails the source is untouched.
// `crossedVolumes` tells whether the copy was made. False with the error
// number on failure; a source that could not be removed after a good copy
// is a failure too, and both copies stay.
bool MoveFileOrTree(const std::string& source, const std::string& target, int& error, bool& crossedVolumes);

// Removes a file, a link (never its target) or a folder with everything
// below it; false with the error number at the first entry that cannot go.
bool RemoveFileOrTree(const std::string& path, int& error);

// Test hook: the rename that RenameEntry and MoveFileOrTree make (a function answering 0
// or -1 with errno set, as rename(2)); null restores rename(2).
using RenameCall = int (*)(const char* from, const char* to);
void SetRenameCallForTests(RenameCall call);

}  // namespace os
