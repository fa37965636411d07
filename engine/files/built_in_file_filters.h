// The built-in filter classes that plug-ins derive theirs from: filters
// that read 3D worlds ("World3DFileFilter") and hypertext
// ("HyperTextFileFilter"). They are made with the engine's classes but not
// registered: they read nothing themselves.
#pragma once

#include "engine/script/system/file_filters.h"

// A filter class whose filters read "World3D" objects.
class World3DFileFilterClass : public FileFilterClass {
 public:
  World3DFileFilterClass(const char* name, ObjType* super);
  // Derived from "World3DFileFilter".
  explicit World3DFileFilterClass(const char* name);
};

// A filter class whose filters read "HyperTextFrame" objects.
class HyperTextFileFilterClass : public FileFilterClass {
 public:
  HyperTextFileFilterClass(const char* name, ObjType* super);
  // Derived from "HyperTextFileFilter".
  explicit HyperTextFileFilterClass(const char* name);
};

class World3DFileFilter : public FileFilter {
 public:
  using FileFilter::FileFilter;
};

class HyperTextFileFilter : public FileFilter {
 public:
  using FileFilter::FileFilter;
};

// Makes "World3DFileFilter" and "HyperTextFileFilter" under "FileFilter";
// a second call changes nothing.
void InitializeBuiltInFileFilterClasses();
