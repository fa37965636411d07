// The script class "Surface" (on "Object") and its natives.
#include <optional>

#include "engine/3d/geometry/cubic_surface.h"
#include "engine/3d/geometry/keyframe_surface.h"
#include "engine/3d/geometry/modified_surface.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_classes.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

namespace natives = drawable_natives;

// The shared signature lets one method table hold all the natives below. args and result are
// marked unused because Reset touches neither.
#define SURFACE_NATIVE(name)                                                                                   \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

// Parameter places of the natives, in interface order.
enum InBetweenArgument : size_t { kFirstSurface, kSecondSurface, kDelta };
// The natives fetch arguments by position, so these values must follow the parameter lists in
// AddSurfaceMethods: "n" is place 0 and "m" is place 1.
enum GridSizeArgument : size_t { kRows, kColumns };

SURFACE_NATIVE(MakeInBetweenSurface) {
  Surface* first = AsSurface(natives::ObjectArg(args, kFirstSurface));
  Surface* second = AsSurface(natives::ObjectArg(args, kSecondSurface));
  const TaggedValue* delta = natives::ValueArg(args, kDelta);
  // An absent delta, or one that yields no number, leaves t empty and blends at 0 on the next
  // line.
  const std::optional<double> t = delta ? natives::NumberOf(*delta) : std::nullopt;
  // The leading :: reaches the global function, which this native's own name would otherwise hide.
  // If either argument is no surface, made is null and is still stored with the type "Surface".
  Surface* made = first && second ? ::MakeInBetweenSurface(first, second, float(t.value_or(0)), self) : nullptr;
  natives::SetTypedObject(result, made, "Surface");
  return 0;
}

SURFACE_NATIVE(GetPoints) {
  Surface* surface = AsSurface(self);
  const XYZMatrix* grid = surface ? surface->GetPoints(natives::IntArg(args, kRows, 0), natives::IntArg(args, kColumns, 0))
                                  : nullptr;
  Value v = ZeroValue();
  // The script receives a newly made matrix, not a pointer to the surface's own grid.
  v.p = NewXYZMatrix(grid);
  result.Clearance();
  result = TaggedValue(KernelType(kKernelXYZMatrix), v);
  return 0;
}

SURFACE_NATIVE(Reset) {
  if (Surface* surface = AsSurface(self)) surface->ClearInternalPoints();
  return 0;
}

void AddSurfaceFields(ObjClass* cls) {
  SampleFields<Surface> f(cls);
  ObjType* number = KernelType(kKernelInt);
  ObjType* grid = KernelType(kKernelXYZMatrix);
  f.Add("start_i", number, &Surface::start_i);
  f.Add("start_j", number, &Surface::start_j);
  f.Add("end_i", number, &Surface::end_i, IntValue(-1));
  f.Add("end_j", number, &Surface::end_j, IntValue(-1));
  f.Add("i_num", number, &Surface::i_num, IntValue(10));
  f.Add("j_num", number, &Surface::j_num, IntValue(10));
  f.Add("points", grid, &Surface::points);
  f.Add("edit_mesh", grid, &Surface::edit_mesh);
}

void AddSurfaceMethods(ObjClass* cls) {
  // The order inside each parameter list is binding: "delta" stands third because the native reads
  // it at kDelta, which is 2. A new parameter needs its enum entry at the same place.
  AddNativeMethods(cls,
                   {
                       {"MakeInBetweenSurface",
                        "Surface",
                        MakeInBetweenSurface,
                        {{"surface1", "Surface"}, {"surface2", "Surface"}, {"delta", "Float"}}},
                       {"GetPoints", "XYZMatrix", GetPoints, {{"n", "Int"}, {"m", "Int"}}},
                       {"Reset", nullptr, Reset, {}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

// Does nothing at all when "Surface" is already registered, so the three calls at the end are
// skipped too. The base class is made and filled before they run.
void InitializeSurfaceClasses() {
  if (RegisteredType("Surface")) return;
  auto* cls = new MakingClass<Surface>("Surface", KernelType(kKernelObject));
  AddSurfaceFields(cls);
  AddSurfaceMethods(cls);
  RegisterCubicSurfaceClasses();
  RegisterKPSurfaceClass();
  RegisterModifiedSurfaceClass();
}
