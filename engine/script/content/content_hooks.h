// What loading content needs of the code that finds, classifies and compiles
// files, and the call of the handlers that tell an object its preload has
// finished. A context's content store starts with LoaderContentHooks.
#pragma once

#include <string>

#include "engine/core/list.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/system/file_type.h"

class Dictionary;
class NamedObject;
class ObjScript;
class ObjType;
class ThreadPreload;

// Object files are of the category of engine files.
constexpr int kFileCategoryObject = kFileCategoryEngine;

// Load option of object files loaded by a preload worker: the tree is made
// detached from the object it is loaded for.
constexpr unsigned long kLoadOptionPreload = kLoadDetached;

struct ResolvedFile {
  std::string path;
  // The file was fetched from the web (it gets a file index of its own).
  bool fromWeb = false;
};

class ContentHooks {
 public:
  virtual ~ContentHooks() = default;
  // The category of a file by its name (CheckFileType).
  virtual int CheckFileType(const char* path) = 0;
  // Resolves `path` in the folders `requester` searches (`folder` and the
  // category's folder first); false when there is no such file.
  virtual bool SearchFile(NamedObject* requester, const char* path, const char* folder, ThreadPreload* worker,
                          ResolvedFile& out) = 0;
  // The file index registered for a file fetched from the web.
  virtual long GetNewFileIndex(const char*) { return -1; }
  // Loads the object of an object file under `parent`; the start-up
  // scripts go to `scripts` when it is given, else they run. On a preload
  // worker `worker` is that worker, and the objects made find their files
  // with it. Null when the file held no object or logged an error.
  virtual NamedObject* LoadObjFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* type,
                                       unsigned long options, const char* name, List<ObjScript*>* scripts,
                                       ThreadPreload* worker) = 0;
  // Calls the script handler `handler` of `object` with `args` (taken over
  // in every case); false when the object has no such handler. A script
  // call of the object's handler (NamedObject::CallScript).
  virtual bool CallScript(NamedObject* object, const char* handler, Dictionary* args);
};
