// The checks of paths that users type and the special and virtual folders
// they may name. Paths are read with either separator and written with '/';
// a path that begins with a drive letter names nothing here and fails.
// Virtual paths ("|Category/...", "|MyCollection/...", "|SearchResult/...")
// name folders of the application's own file system under the
// application-data folder's "Corlund/VirtualPath".
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class DrawingComposite;

// The real folder of a virtual path or of a path that begins with "My
// Documents", "Desktop" or "Application Data" (any case; the rest follows
// the folder directly); none for any other path, a virtual name with "..",
// "." or ':' in a component, or a folder that cannot be found.
std::optional<std::string> CheckSpecialFolder(const char* path);

// 1 for a virtual root or a network path, 0 for a path from the root (or
// with a drive letter), -1 for a relative one.
int GetPathRootKind(const char* text);
// The length of the virtual root the text begins with (any case): the whole
// text after "|MyCollection", "|Category" or "|SearchResult", 12 for "My
// Documents", 11 for "My Computer", 7 for "Desktop"; 0 for none.
size_t VirtualRootLength(const char* text);

// The typed text as a normalised path: blanks before it skipped, runs of
// separators made one '/', a trailing one dropped; none without a root, with
// a drive letter, or with a name that begins with '.', '*', '?', '<', '>'
// or '|' or holds ':', '*', '?', '<', '>' or '|' after its first byte.
std::optional<std::string> ValidFilePath(const char* text);
// The path (a virtual path's type prefix and leading blanks skipped) made
// valid: a relative one joined to `base`, or without a base to the
// documents folder; none for an empty base.
std::optional<std::string> ValidateFilePath(const char* path, const char* base);
// ValidateFilePath without a base, so that relative paths fail; a failure
// is told to the user over `owner` (the tool text "invpath", the path shown
// as written).
std::optional<std::string> ConfirmFilePath(const char* path, DrawingComposite* owner);
// Asks whether to delete the item (or, with `several`, the items): the
// index of the pressed button, 0 for "@Yes".
int ConfirmFileDelete(const char* path, bool several, bool isFolder, bool isLink, DrawingComposite* owner);
