// Packages: zip archives (".ypkg") whose archive comment says where their
// content goes and whether a start file is opened afterwards, and the zip
// extraction they share with the rest of the engine.
//
// The comment: "ypkg" (any case), then a mode letter: "A" asks the user for
// the destination, "D" unpacks into a fresh private temporary folder, "E"
// does the same and then opens the start file named by the rest of the
// comment (when the whole comment is shorter than 250 characters). Without
// the tag the package counts as "A"; any other letter makes it do nothing.
// A start file is opened only when the user agrees, and only with the
// installed player ("<system folder>/bin/wym", the file as its argument).
#pragma once

#include <optional>
#include <string>
#include <string_view>

class NamedDrawingObject;
class NamedObject;

// The characters of a package comment that are read.
constexpr size_t kPackageCommentCap = 1023;
// A mode "E" comment of this length or more opens no start file.
constexpr size_t kPackageStartCommentLimit = 250;

struct PackageComment {
  char mode = 'A';        // upper case; 0 for a letter that is no mode
  std::string startFile;  // mode "E" only; empty when none
};
PackageComment ParsePackageComment(std::string_view comment);

// The questions a package asks. Until the engine's dialogues fill them the
// WYM_DIALOG_ANSWER test hook answers (button 0 is "Okay"); without it
// every question is cancelled.
struct PackageDialogues {
  // "Path where the package will be unpacked:" over the owner's window,
  // starting from `proposal`; the chosen folder, none for "Cancel".
  std::optional<std::string> (*askDestination)(const std::string& proposal, NamedDrawingObject* owner);
  // Whether the user agrees to open the package's start file.
  bool (*confirmStart)(const std::string& startFile);
  // "Cannot Find Default Execution File."
  void (*warnMissingStart)();
};
PackageDialogues& GetPackageDialogues();

// Extracts every entry of the archive into `folder`. Every entry's name and
// declared size is checked before anything is written: an archive that
// cannot be read, holds too many entries or too much data, or names an
// entry outside the folder writes nothing. An entry that fails ends the
// extraction (earlier entries stay). With an owner, the progress is
// reported to its "OnExtractingFile" handler as "percent" (0 to 1) each
// time its whole percent changes; `done` and `total` (both or neither)
// count over several archives. With `pumpMessages` waiting messages are
// handled between entries. True when every entry was extracted.
bool UnCompressZip(const char* zipPath, const char* folder, bool pumpMessages, NamedObject* owner, int* done,
                   int* total);

// Unpacks the package as its comment says; true when it was extracted
// whole. False when the file is missing or unreadable, no destination was
// chosen, the mode letter is none of the three, or an entry failed.
bool ProcessYPKG(const char* path, NamedDrawingObject* owner);
// ProcessYPKG on a thread of its own (not waited for), under the global
// lock; true when the thread was started.
bool Thread_ProcessYPKG(const char* path, NamedDrawingObject* owner);
