/*
 * Runs the registration functions of the indexed-geometry script classes one after another. The
 * sequence matters: a class looks up its base by name, so the base has to be registered before the
 * classes built on it.
 */
#include "engine/3d/geometry/indexed_geometry_classes.h"

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/geo_sphere.h"
#include "engine/3d/geometry/indexed_face.h"
#include "engine/3d/geometry/point_set.h"
#include "engine/3d/geometry/primitive_face.h"

void InitializeIndexedGeometryClasses() {
  RegisterIndexedGeometryClass();
  RegisterShapeHintEnum();
  RegisterPointSetClasses();
  RegisterFaceSetClass();
  RegisterPrimitiveFaceClass();
  RegisterIndexedFaceClass();
  RegisterGeoBoxClass();
  RegisterPyramidClass();
  RegisterGeoTubeClass();
  RegisterGeoTorusClass();
  RegisterGeoSphereClasses();
  RegisterGeoCylinderClass();
  RegisterIndexStyleEnum();
  RegisterGeoPlaneClass();
}
