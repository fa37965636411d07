// The script classes "GeoSphere" (on "PrimitiveFace") and the polyhedra on
// it.
#include "engine/3d/geometry/geo_sphere.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

void RegisterGeoSphereClasses() {
  ObjType* primitive = RegisteredType("PrimitiveFace");
  // Nothing is registered while "PrimitiveFace" is missing, and the test for "GeoSphere" keeps a
  // second call from making the types twice.
  if (!primitive || RegisteredType("GeoSphere")) return;
  auto* sphere = new MakingClass<GeoSphere>("GeoSphere", primitive);
  RedeclareAsMade(RegisteredType("GeoSphere"), {"shape_hint"});
  for (const char* hidden : {"points", "index", "data"}) sphere->DisableMember(hidden);
  {
    SampleFields<GeoSphere> f(sphere);
    // The defaults given here, 5 and -1, match the initialisers of r and level in the class, so
    // change them together.
    f.Add("r", KernelType(kKernelFloat), &GeoSphere::r, FloatValue(5));
    f.Add("level", KernelType(kKernelInt), &GeoSphere::level, IntValue(-1));
  }
  new MakingClass<Tetrahedron>("Tetrahedron", sphere);
  new MakingClass<Octahedron>("Octahedron", sphere);
  new MakingClass<Dodecahedron>("Dodecahedron", sphere);
  new MakingClass<Icosahedron>("Icosahedron", sphere);
}
