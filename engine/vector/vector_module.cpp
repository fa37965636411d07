#include "engine/vector/vector_module.h"

#include "engine/vector/hotspots.h"
#include "engine/vector/outline_class.h"
#include "engine/vector/vector_object_classes.h"

void RegisterVectorModule(ModuleRegistrar& registrar) {
  // After the standard library, whose matrix types the natives take.
  registrar.Classes(ClassLevel::kLibrary, InitializeOutlineClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeVectorClasses);
  registrar.HotspotShapes(HotspotShapeHooks{
      [](NamedObject* drawing, NamedObject* holder, RGBA line, RGBA fill) {
        return CreateHotspotShape(dynamic_cast<NamedDrawingObject*>(drawing), holder, line, fill);
      },
      HotspotShapeCovers});
}
