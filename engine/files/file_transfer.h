// Moving and copying files into folders with the user's say: replacing a
// file is asked about first, a script changes files outside its
// application's places only with the user's consent, and a failure is
// reported with the system's text.
#pragma once

#include <cstdint>
#include <string>

class NamedObject;

// The answers of a replacement question, carried from one file to the next.
enum ReplaceAnswer : int {
  kReplaceRefused = -1,  // refused, failed or closed
  kReplace = 0,          // replace (or no conflict)
  kReplaceAll = 1,       // replace, and every later conflict
  kSkipFile = 2,         // leave this file
  kSkipAll = 3,          // leave this and every later conflict
  kProceed = 4,
  kCopyFreeName = 5,     // copy under a free name
  kCancelAll = 6,
};

// Asks before `source` replaces the existing `target` ("The folder ...
// already contains the file ..."): 0 without a conflict; a previous answer
// of 3, 1 or (copying) 5 answers again without asking. A single file gets
// Yes and No, several also Yes to All, No to All and Cancel; No is the
// default and the answer nobody present gives.
int ConfirmFileReplace(NamedObject* owner, const char* target, const char* source, int previous, bool single,
                       bool copying);

// Moves or copies `source` into `folder` under its own name, asking before
// it replaces a file (a virtual folder "|..." records it in its pooled
// index instead, as a copy); `copy` says whether to copy and is set when a move
// across volumes became a copy (the source stays). A forced move across
// volumes copies, checks the copy and only then removes the source. `name`
// receives a free name a copy took. The code of ConfirmFileReplace, or -1
// when nothing was done (refused, or failed with the system's message
// shown).
int MoveOrCopyFileToFolder(NamedObject* owner, const char* source, const char* folder, std::string& name,
                           int previous, bool single, bool& copy, bool forceMove);

// Whether two engine paths lie on one mounted volume (the same device).
bool IsSameVolume(const char* a, const char* b);
// The file's size (its low 32 bits); 0 when it cannot be read.
uint32_t GetFileSizeByPath(const char* path);
// Whether the application's scripts may change `path`: inside its places,
// else with the user's consent (asked once per folder; nobody present
// refuses).
bool MayChangeFile(const char* path);
// Shows the system's text of an error number as a warning.
void ShowFileError(NamedObject* owner, int errorNumber);
