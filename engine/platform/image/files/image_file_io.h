// Reading and writing picture files: the file's kind chooses the built-in
// reader (BMP, GIF, JPEG, PNG) or writer (BMP, JPEG, PNG); every other
// extension goes to the picture format plug-in registered for it, when
// there is one. A scrambled content file is read through a temporary plain
// copy.
#pragma once

#include <functional>

#include "engine/core/list.h"

class ImageStruct;

// Load flags, one word for every load operation.
inline constexpr unsigned long kLoadOnePicture = 0x1;      // GIF files give their first frame only
inline constexpr unsigned long kLoadReloading = 0x2;       // set by reloads
inline constexpr unsigned long kLoadEmptyIfMissing = 0x4;  // a missing file gets an empty shared entry
inline constexpr unsigned long kLoadNoUser = 0x8;          // the requester is not recorded as a user
inline constexpr unsigned long kLoadReuseScaled = 0x10;    // see LoadSharedImageScaled
inline constexpr unsigned long kLoadDeferred = 0x20;       // register the entry without reading the file

// Save flags.
inline constexpr unsigned long kSaveReportFailure = 0x1;     // a failure is shown to the user
inline constexpr unsigned long kSaveRefuseReadOnly = 0x100;  // a read-only destination fails without asking

// Appends the pictures of the file at `resolvedPath` (`name` gives the
// extension that chooses the reader) to `list`: 1 when a picture (or the
// frames of a GIF) was read, 0 when nothing was. The scrambled form of a
// file is unscrambled with `password` first.
int ReadImageFile(const char* name, List<ImageStruct*>& list, unsigned long flags, const char* resolvedPath,
                  const char* password);
// Runs `read` on the plain content of the file at `path`: the file itself,
// or for a scrambled content file a temporary plain copy unscrambled with
// `password` (0 when none can be made). What `read` answers.
int ReadPlainContent(const char* path, const char* extension, const char* password,
                     const std::function<int(const char* plainPath)>& read);
// Finds the file through the application's file search (kind folder
// "image") and reads it with ReadImageFile; 0 when it is not found. The
// pictures belong to the caller.
int LoadImageA(const char* name, List<ImageStruct*>& list, unsigned long flags, const char* password);
// LoadImageA of one picture (kLoadOnePicture added): the first picture, or
// null; the caller owns it.
ImageStruct* LoadOneImage(const char* name, unsigned long flags, const char* password);

// Writes one picture by the path's extension; true on success. See the save
// flags; quality below 0 is the writer's default.
bool SaveImage(const char* path, ImageStruct* image, unsigned long flags, int quality);
// Writes a list of pictures through the filter of the path's extension
// (the built-in writers write single pictures only): the filter's answer,
// 0 without a filter ("fnosupp" with the extension under
// kSaveReportFailure). A read-only destination is always asked about.
int SaveImage(const char* path, List<ImageStruct*>& list, unsigned long flags, int quality);
// The built-in writers for "bmp", "jpg" and "png" (any case): 1 written, 0
// failed, -1 for another extension.
int WriteImageFile(const char* path, const char* extension, ImageStruct* image, unsigned long flags, int quality);
