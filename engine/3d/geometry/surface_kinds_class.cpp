// The script classes of the surface kinds and of the terrain surface.
#include "engine/3d/geometry/extrusion_surface.h"
#include "engine/3d/geometry/surface_classes.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/geometry/sweep_surface.h"
#include "engine/3d/geometry/terrain_surface.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// A kind whose points are generated: the inherited "points" are not the
// script's to give.
template <class Kind>
ObjClass* GeneratedKind(const char* name, ObjType* base) {
  // The callers look the class up by name straight after this, so they depend on its construction
  // having registered it.
  auto* cls = new MakingClass<Kind>(name, base);
  cls->DisableMember("points");
  return cls;
}

// "r" and "h" of a solid turned about y.
template <class Kind>
void AddRadiusAndHeight(ObjClass* cls) {
  // Kind must derive from RoundSolid, since both fields are bound through RoundSolid's members.
  // Cone and Cylinder share these defaults of 5 and 10.
  SampleFields<Kind> f(cls);
  ObjType* number = KernelType(kKernelFloat);
  f.Add("r", number, &RoundSolid::r, FloatValue(5));
  f.Add("h", number, &RoundSolid::h, FloatValue(10));
}

// Each solid is constructed before RedeclareAsMade looks it up by name; swapping the two would
// look for a class that does not exist yet. Plane is the one solid here whose i_num and j_num are
// not redeclared.
void RegisterSolids(ObjType* surface) {
  AddRadiusAndHeight<Cone>(GeneratedKind<Cone>("Cone", surface));
  RedeclareAsMade(RegisteredType("Cone"), {"i_num", "j_num"});
  {
    SampleFields<Sphere> f(GeneratedKind<Sphere>("Sphere", surface));
    RedeclareAsMade(RegisteredType("Sphere"), {"i_num", "j_num"});
    f.Add("r", KernelType(kKernelFloat), &Sphere::r, FloatValue(5));
  }
  {
    SampleFields<Plane> f(GeneratedKind<Plane>("Plane", surface));
    ObjType* number = KernelType(kKernelFloat);
    f.Add("normal", KernelType(kKernelXYZScale), &Plane::normal, XYZDefault(0, 0, 1));
    f.Add("x_size", number, &Plane::x_size, FloatValue(10));
    f.Add("y_size", number, &Plane::y_size, FloatValue(10));
    f.Add("keep_ratio", KernelType(kKernelBool), &Plane::keep_ratio);
  }
  {
    SampleFields<Box> f(GeneratedKind<Box>("Box", surface));
    RedeclareAsMade(RegisteredType("Box"), {"i_num", "j_num"});
    f.Add("size", KernelType(kKernelXYZScale), &Box::size, XYZDefault(10, 10, 10));
  }
  AddRadiusAndHeight<Cylinder>(GeneratedKind<Cylinder>("Cylinder", surface));
  RedeclareAsMade(RegisteredType("Cylinder"), {"i_num", "j_num"});
}

void RegisterHeightFields(ObjType* surface) {
  // The class is kept in a variable because it is also the base of the two smoothed variants,
  // which add no script fields of their own.
  ObjClass* grid = GeneratedKind<ElevationGrid>("ElevationGrid", surface);
  SampleFields<ElevationGrid> f(grid);
  ObjType* number = KernelType(kKernelFloat);
  f.Add("height", KernelType(kKernelFloats), &ElevationGrid::height);
  f.Add("x_spacing", number, &ElevationGrid::x_spacing, FloatValue(1));
  f.Add("z_spacing", number, &ElevationGrid::z_spacing, FloatValue(1));
  new MakingClass<ElevationBSpline>("ElevationBSpline", grid);
  new MakingClass<ElevationCR>("ElevationCR", grid);
}

}  // namespace

void InitializeSurfaceShapeClasses() {
  ObjType* surface = RegisteredType("Surface");
  // SurfaceBetween is registered first and stands for the whole batch: once it exists, a second
  // call registers nothing. Without the "Surface" base the call returns without registering
  // anything.
  if (!surface || RegisteredType("SurfaceBetween")) return;
  {
    // This one is a plain MakingClass rather than a GeneratedKind, so its inherited "points"
    // member is not disabled here.
    SampleFields<SurfaceBetween> f(new MakingClass<SurfaceBetween>("SurfaceBetween", surface));
    f.Add("delta", KernelType(kKernelFloat), &SurfaceBetween::delta, FloatValue(0.5f));
  }
  RegisterSolids(surface);
  RegisterHeightFields(surface);
  RegisterExtrusionSurface(surface);
  RegisterSweepSurface(surface);
}

void InitializeTerrainSurfaceClass() {
  ObjType* grid = RegisteredType("ElevationGrid");
  // ElevationGrid comes from InitializeSurfaceShapeClasses, so that has to run first; otherwise
  // this returns silently and TerrainSurface stays unregistered. Repeated calls do nothing.
  if (!grid || RegisteredType("TerrainSurface")) return;
  SampleFields<TerrainSurface> f(new MakingClass<TerrainSurface>("TerrainSurface", grid));
  ObjType* image = KernelType(kKernelImageStruct);
  ObjType* number = KernelType(kKernelFloat);
  f.Add("height_map", image, &TerrainSurface::height_map);
  f.Add("map_image", image, &TerrainSurface::map_image);
  f.Add("bottom", number, &TerrainSurface::bottom);
  f.Add("top", number, &TerrainSurface::top, FloatValue(0.2f));
}
