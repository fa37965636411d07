// The file-filter registry: plug-ins register filter classes, each for the
// file extensions it names, and the engine asks the registry for the class
// that handles an extension whenever it reads or writes a file of a kind
// it has no reader or writer of its own for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/objects/named_object.h"
#include "engine/script/types/obj_type.h"

// The class object of a class a plug-in supplies.
class ObjPluginClass : public ObjClass {
 public:
  ObjPluginClass(const char* name, ObjType* super) : ObjClass(name, super) {}

  bool IsPluginClass() override { return true; }
  const char* VendorName() override { return nullptr; }

  // Whether the plug-in's objects stay loaded; the file-filter map keeps it
  // with each extension's choice.
  uint16_t resident = 1;
};

// The class object of a file filter: "FileFilter" and every class derived
// from it. A class registered with RegisterFileFilter leaves the registry
// when it is freed.
class FileFilterClass : public ObjPluginClass {
 public:
  FileFilterClass(const char* name, ObjType* super);
  explicit FileFilterClass(const char* name);
  // Leaves the registry, then the class library.
  void Clearance() override;

  const char* PluginCategory() override { return "filefilter"; }
  // The extensions the class reads or writes, each bare or followed by a
  // comma and a description; the base names none.
  virtual std::vector<std::string> SupportedFileTypes() { return {}; }

  // The type of the values the filters of the class read, and of those
  // they write; none when they read or write none.
  ObjType* importClass = nullptr;
  ObjType* exportClass = nullptr;
};

// A filter object: made for one read or write and freed afterwards.
class FileFilter : public NamedObject {
 public:
  FileFilter(unsigned long classId, const char* name, NamedObject* parent);

  // Reads the file into `result`: a positive number on success. The base
  // reads nothing (-1).
  virtual int Import(const char* path, const char* extension, TaggedValue& result, NamedObject* owner);
  // Writes `value` to the file: non-zero on success. The base writes
  // nothing (-1).
  virtual int Export(const char* path, const char* extension, TaggedValue& value, NamedObject* owner);
};

// Makes the root class "FileFilter" (a second call changes nothing).
void InitializeFileFilterClasses();
// Adds a filter class to the registry (plug-ins do from their
// initialisation); the class object stays the class library's.
void RegisterFileFilter(FileFilterClass* cls);
// The registered classes, in the order of registration.
std::vector<FileFilterClass*> RegisteredFileFilters();
// The class chosen for the extension (without regard to case): the files
// module's choice when it is registered, else the first registered class
// that handles it; null when none does.
FileFilterClass* GetFileFilterClass(const char* extension);
