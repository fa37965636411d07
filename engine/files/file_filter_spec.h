// One entry of the file-filter map: the filter class chosen for the file
// extension the entry is named after (script class "FileFilterSpec").
#pragma once

#include "engine/os/dynamic_library.h"
#include "engine/script/objects/named_object.h"

class FileFilterSpec : public NamedObject {
 public:
  FileFilterSpec(unsigned long classId, const char* name, NamedObject* parent);
  // Of the class "FileFilterSpec"; entered under `parent` when one is given.
  FileFilterSpec(const char* name, NamedObject* parent);

  // Frees the class name and lets go of the library when one is held.
  void Clearance() override;

  // The name of the chosen class (script field "dll_name"), owned.
  char* dll_name = nullptr;
  // Copied from the chosen class when the registry makes the entry; kept
  // and saved, not acted on.
  uint16_t resident = 1;  // Bool
  // A plug-in library the entry holds; the registry itself never keeps one.
  os::LibraryHandle library = nullptr;
};

// Makes the root filter class "FileFilter" and the class "FileFilterSpec";
// a second call changes nothing.
void InitializeFileFilterSpecClass();
