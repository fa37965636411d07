/*
 * Gives file-filter entries their script class, construction and release. Registration has to run
 * before the two-argument constructor, which reads the class id straight from the registered type.
 */
#include "engine/files/file_filter_spec.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_filters.h"
#include "engine/script/system/plugins.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

FileFilterSpec::FileFilterSpec(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

FileFilterSpec::FileFilterSpec(const char* name, NamedObject* parent)
    : FileFilterSpec(RegisteredType("FileFilterSpec")->ClassID(), name, parent) {}

void FileFilterSpec::Clearance() {
  MemFree(dll_name);
  dll_name = nullptr;
  // Each member is nulled once let go, so a second call cannot release the same library again.
  if (library) ReleasePlugin(library);
  library = nullptr;
  NamedObject::Clearance();
}

void InitializeFileFilterSpecClass() {
  InitializeFileFilterClasses();
  // The filter classes above are asked for even when this returns early.
  if (!g_scriptContext || RegisteredType("FileFilterSpec")) return;
  auto* cls = new MakingClass<FileFilterSpec>("FileFilterSpec", KernelType(kKernelObject));
  SampleFields<FileFilterSpec> fields(cls);
  fields.Add("dll_name", KernelType(kKernelString), &FileFilterSpec::dll_name);
  fields.Add("resident", KernelType(kKernelBool), &FileFilterSpec::resident, IntValue(1));
}
