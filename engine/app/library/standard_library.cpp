#include "engine/app/library/standard_library.h"

#include "engine/app/library/library_class.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

StandardLibrary::StandardLibrary(unsigned long classID) : NamedObject(classID, "Standard Library") {}

FieldPlace StandardLibraryPiPlace() {
  // Measured on an object made for the purpose: the class is not standard
  // layout, so offsetof does not apply.
  auto* sample = new StandardLibrary(0);
  const FieldPlace place = FieldAt(sample, &sample->pi);
  TreeNode::Free(sample);
  return place;
}

void CreateStandardLibrary() {
  if (!g_scriptContext || g_scriptContext->standardLibrary) return;
  ObjType* library = KernelType(kKernelLibrary);
  if (!library) return;
  auto* object = new StandardLibrary(library->ClassID());
  object->Initialize();
  g_scriptContext->standardLibrary = object;
}

void FreeStandardLibrary() {
  if (!g_scriptContext || !g_scriptContext->standardLibrary) return;
  NamedObject* object = g_scriptContext->standardLibrary;
  g_scriptContext->standardLibrary = nullptr;
  TreeNode::Free(object);
}
