#include "engine/vector/vector_module.h"

#include "engine/vector/hotspots.h"
#include "engine/vector/outline_class.h"
#include "engine/vector/v_object_modified.h"
#include "engine/vector/vector_object_classes.h"

void RegisterVectorModule(ModuleRegistrar& registrar) {
  // The first unit of the 2D classes, after the standard library, whose
  // matrix types the natives take: the outlines, which shapes and frames'
  // clips take, then the vector classes.
  registrar.ClassUnit("InitializeVectorClasses", [] {
    InitializeOutlineClasses();
    InitializeVectorClasses();
  });
  registrar.HotspotShapes(HotspotShapeHooks{
      [](NamedObject* drawing, NamedObject* holder, RGBA line, RGBA fill) {
        return CreateHotspotShape(dynamic_cast<NamedDrawingObject*>(drawing), holder, line, fill);
      },
      HotspotShapeCovers});
  registrar.OutlineChanges(OutlineChangeHooks{RefreshModifiedAboveOutline, nullptr, nullptr});
}
