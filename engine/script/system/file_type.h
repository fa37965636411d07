// File types by extension: what a file is (image, text or web page, engine
// file, movie, sound, 3D model, program) before it is opened.
#pragma once

#include <cstdint>

// Categories of file types.
enum : uint16_t {
  kFileCategoryImage = 1,
  kFileCategoryText = 2,
  kFileCategoryEngine = 3,
  kFileCategoryMovie = 4,
  kFileCategorySound = 5,
  kFileCategoryModel = 6,
  kFileCategoryProgram = 9,
};

// Engine file types.
enum : uint16_t {
  kFileTypeClass = 0x0100,
  kFileTypeObject = 0x0200,
  kFileTypeCompiledClass = 0x0300,
  kFileTypeCompiledObject = 0x0400,
  kFileTypeWeb = 0x2000,
};

// The file type of an extension (without the dot, any case) and its
// category; 0 and category 0 for an unknown extension.
uint16_t GetFileTypeFromExtension(const char* extension, uint16_t& category);
// The media code of a path's extension (any case, at most 23 characters
// compared) and, through `folder`, the resource folder that holds such
// files ("image", "cursor", "sound", "movie", "data"). 0, with `folder`
// untouched, for a path without extension or with another one. The packed
// media extensions "YD01" to "YD05" count only while an application runs.
uint16_t CheckResourceType(const char* path, const char*& folder);
// The file type of a path: by its extension, else 0x2000 for a web address
// ("http:", "ftp:", "www."), else, in an application running from compiled
// files, by a packed media extension ("yd0…" to "yd4…"); 0 otherwise.
uint16_t CheckFileType(const char* path, uint16_t& category);
