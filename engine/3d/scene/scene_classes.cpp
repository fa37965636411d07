#include "engine/3d/scene/scene_classes.h"

#include <cstring>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/indexed_geometry_classes.h"
#include "engine/3d/geometry/surface_classes.h"
#include "engine/3d/scene/decal.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/sensor_hooks_3d.h"
#include "engine/core/geo_types.h"
#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

// A class reads the ones before it by name, so the order binds: the style
// sets, the surfaces, the scene node, the lights and the camera, the
// material, the geometry holders, then the worlds.
void Initialize3DClasses() {
  if (!g_scriptContext || RegisteredType("Object3D") || !KernelType(kKernelDrawable)) return;
  RegisterView3DStyle();
  InitializeSurfaceClasses();
  InitializeSurfaceShapeClasses();
  InitializeTerrainSurfaceClass();
  RegisterObject3DClass();
  InitializeLightCameraClasses();
  RegisterMaterialClass();
  RegisterGeometryClass();
  RegisterShape3DClass();
  InitializeIndexedGeometryClasses();
  RegisterGroup3DClass();
  RegisterObjectModifiedClasses();
  RegisterWorld3DClasses();
  RegisterDecalClasses();
  InstallSceneSensorHooks();
}

Value XYZDefault(float x, float y, float z) {
  Value v = ZeroValue();
  v.p = MemAlloc(sizeof(XYZ));
  if (v.p) {
    const XYZ triple{x, y, z};
    std::memcpy(v.p, &triple, sizeof triple);
  }
  return v;
}
