// Loading script files: the application file, object files, class files
// and object specifications held in strings, and command texts. Every entry
// point makes a compiler of its own, loads, and lets it go; failures go to
// the error log and the result is null. A load whose own sources registered
// errors leaves nothing behind: the object it made is removed and freed and
// its start-up scripts are dropped.
//
// Files are found in the class path (the folder of the file being read),
// its "class" folder, the application folder and its "class" folder, and
// the "class" folder of the engine's system folder.
#pragma once

#include <vector>

#include "engine/core/list.h"
#include "engine/core/node.h"

class NamedObject;
class ObjBlock;
class ObjScript;
class ObjType;
class ThreadPreload;

// The header lines of a script file ("//by <name> <version>").
class SYHeader : public Node {
 public:
  SYHeader() = default;
  ~SYHeader() override;

  char* name = nullptr;  // engine memory, owned; null until read
  float version = 0;
};

// Load options: unsigned flags passed to the loading operations and kept as
// the compiler's compile flags.
enum : unsigned long {
  // An unusable first token registers "ObjectExpected"; errors of the load
  // are shown with the context's error report.
  kLoadReport = 0x1,
  // The loaded object is initialised and its children configured.
  kLoadInitialize = 0x2,
  // The object is made detached from its parent (for a worker thread), under
  // the global lock, and attached later by the caller.
  kLoadDetached = 0x4,
  // Set by CreateObject.
  kLoadCreateObject = 0x8,
  // Methods are passed over: the objects carry no scripts (kCompileNoMethods).
  kLoadNoScripts = 0x10,
  // The file is data from outside the application: nothing of it runs
  // (kCompileDataOnly). Used through LoadObjAsData.
  kLoadDataOnly = 0x40,
};

// Object flags that loading sets.
enum : unsigned long {
  // The load of an application file into this parent failed.
  kObjLoadFailed = 0x80,
  // Made detached by a load for a worker thread.
  kObjLoadedDetached = 0x1000000,
};

// Loads one object from the file `path` under `parent`. With `scripts` the
// object's start-up scripts are appended to that list and nothing runs;
// without it they run once at the end of the load. Null when the file is
// missing, its first token is neither "object" nor "class", or the load
// registered an error. A load on a preload worker names the worker: the
// objects made search their files with it (SYCompiler::PreloadWorker).
NamedObject* LoadObjFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* wantedClass,
                             unsigned long options, const char* objectName = nullptr,
                             List<ObjScript*>* scripts = nullptr, SYHeader* header = nullptr,
                             ThreadPreload* worker = nullptr);
// Loads one object from the file `path` under `parent` keeping only its
// data: methods, handlers, "enter" and "exit" blocks, "with" blocks,
// class declarations and constructor calls are passed over, no class file
// is imported (the class must be known), start values are constants and
// nothing of the file runs, now or later. For files from places the
// application does not own. Null, as LoadObjFromSpec answers, when the
// file is missing or holds no usable object of `wantedClass`.
NamedObject* LoadObjAsData(const char* path, NamedObject* parent, ObjType* wantedClass,
                           unsigned long options = kLoadInitialize);
// Loads every object of the file (headers after one another, optionally
// separated by ";") under `parent` and runs their start-up scripts.
void LoadObjsFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* wantedClass,
                      unsigned long options);
// How a load of the application file failed.
enum : unsigned char {
  // The file is missing or holds no ScriptY object or class.
  kLoadFailedNotScript = 1,
  // Its script did not compile; the errors were reported.
  kLoadFailedCompileErrors = 2,
};
// Loads the application file `path`: its object becomes the context's
// application object or a new object under `parent`. When the load failed
// `failed` tells how, `parent` gets kObjLoadFailed and no start-up script
// is handed over; the object made is answered all the same.
NamedObject* LoadEnvironment(const char* path, NamedObject* parent, unsigned char& failed);

// Objects that never ran their "enter" block (a load that failed) run no
// "exit" block either: marks the object and its descendants.
void MarkExitDone(NamedObject* object);
// An object named `objectName` under `parent` from the specification text
// "[: class-folder] class-name [(arguments)] [at place] [{ body }]".
NamedObject* CreateObject(const char* objectName, NamedObject* parent, const char* specification,
                          unsigned long options);
// The same without the option CreateObject adds. Null when the text
// registered an error: nothing is left under the parent.
NamedObject* CreateObjectFromDynamicSpec(const char* specification, NamedObject* parent, const char* objectName,
                                         unsigned long options);
// An object of the known script class `className` (a bare name) made under
// `parent` by copying the prototypes of its class chain, without compiling
// anything, as CreateObjectFromDynamicSpec would make it; null when the
// class or the object needs the compiler (a name given, a constructor
// without parameters, a class file that gives more than members or has
// changed, a native class other than the plain object class). A caller
// that reports errors (kLoadReport) empties the error log first.
NamedObject* CreateFromClassPrototypes(const char* className, NamedObject* parent, const char* objectName,
                                       unsigned long options);
// The same for the class `type` itself, found already by its name.
NamedObject* CreateFromClassPrototypes(ObjType* type, NamedObject* parent, const char* objectName,
                                       unsigned long options);
// Imports the class `className` from its class file (searched from `place`
// when given) and makes an object of it under `parent`, or fills `object`.
// `cls` receives the class. The given object when the class name is null or
// the file cannot be used.
NamedObject* ReadClassSpec(const char* className, const char* objectName, ObjType*& cls, NamedObject* object,
                           NamedObject* parent, const char* extension, const char* place);
// The objects of an object text (an optional quoted folder to search classes
// in, then object specifications, each optionally followed by ";") compiled
// under `parent` as plain objects, in order. An object whose specification
// registered an error is dropped; no start-up script is registered or run.
std::vector<NamedObject*> LoadObjectsFromText(const char* text, NamedObject* parent);
// The same with load options (kLoadNoScripts).
std::vector<NamedObject*> LoadObjectsFromText(const char* text, NamedObject* parent, unsigned long options);
// One statement of the text compiled into a new unattached block; null for
// a null text. Names resolve globally.
ObjBlock* TranslateCommand(const char* text, NamedObject* object);
