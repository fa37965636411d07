/*
 * Registers the script classes of the 3D scene in one fixed sequence and builds default values
 * made of three floats. The sequence starts only when a script context exists, the 2D base type is
 * there and the 3D base type is not yet registered. Its last step connects the scene to the
 * pointer sensors.
 */
#include "engine/3d/scene/scene_classes.h"

#include <cstring>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/indexed_geometry_classes.h"
#include "engine/3d/geometry/polygon_face.h"
#include "engine/3d/geometry/surface_classes.h"
#include "engine/3d/objects/architecture/truss.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/3d/objects/solids/object_bool.h"
#include "engine/3d/scene/clone_3d.h"
#include "engine/3d/scene/clone_3d_tween.h"
#include "engine/3d/scene/decal.h"
#include "engine/3d/scene/frame_group_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/sensor_hooks_3d.h"
#include "engine/core/geo_types.h"
#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

// A class reads the ones before it by name, so the order binds.
void Initialize3DClasses() {
  // "Object3D" doubles as the mark of a finished run: a second call in the same context finds it
  // and returns before a class is registered twice.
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
  RegisterGroup3DClass();
  RegisterAnimateFrame3DClass();
  InitializeIndexedGeometryClasses();
  RegisterObjectModifiedClasses();
  RegisterClone3DClass();
  RegisterCloneGroupClass();
  RegisterDecalClasses();
  RegisterTween3DClass();
  RegisterWorld3DClasses();
  InitializeObjectBoolClasses();
  InitializeLightningClasses();
  InitializeTrussAndStairClasses();
  InitializeMotion3DClasses();
  InitializePolygonFaceClasses();
  InstallSceneSensorHooks();
}

Value XYZDefault(float x, float y, float z) {
  Value v = ZeroValue();
  // The triple lives in a block of its own. If the allocation fails, v.p is null and the value
  // goes back without a triple.
  v.p = MemAlloc(sizeof(XYZ));
  if (v.p) {
    const XYZ triple{x, y, z};
    std::memcpy(v.p, &triple, sizeof triple);
  }
  return v;
}
