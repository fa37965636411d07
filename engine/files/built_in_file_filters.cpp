/*
 * Creates the two built-in filter classes and ties each to the script type its filters import,
 * looked up by name at construction.
 */
#include "engine/files/built_in_file_filters.h"

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

World3DFileFilterClass::World3DFileFilterClass(const char* name, ObjType* super) : FileFilterClass(name, super) {
  // Looked up once, here, so "World3D" has to be registered before the class is made.
  importClass = RegisteredType("World3D");
}

World3DFileFilterClass::World3DFileFilterClass(const char* name)
    : World3DFileFilterClass(name, RegisteredType("World3DFileFilter")) {}

HyperTextFileFilterClass::HyperTextFileFilterClass(const char* name, ObjType* super) : FileFilterClass(name, super) {
  importClass = RegisteredType("HyperTextFrame");
}

HyperTextFileFilterClass::HyperTextFileFilterClass(const char* name)
    : HyperTextFileFilterClass(name, RegisteredType("HyperTextFileFilter")) {}

void InitializeBuiltInFileFilterClasses() {
  ObjType* root = RegisteredType("FileFilter");
  // Finding the first class stands for both, since they are made together. Without a script
  // context or the "FileFilter" root, nothing is made and a later call can still do it.
  if (!g_scriptContext || !root || RegisteredType("World3DFileFilter")) return;
  new World3DFileFilterClass("World3DFileFilter", root);
  new HyperTextFileFilterClass("HyperTextFileFilter", root);
}
