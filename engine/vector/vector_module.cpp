#include "engine/vector/vector_module.h"

#include "engine/vector/outline_class.h"

void RegisterVectorModule(ModuleRegistrar& registrar) {
  // After the standard library, whose matrix types the natives take.
  registrar.Classes(ClassLevel::kLibrary, InitializeOutlineClasses);
}
