// The script class "SweepSurface".
#include "engine/3d/geometry/sweep_surface.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

void RegisterSweepSurface(ObjType* surface) {
  auto* cls = new MakingClass<SweepSurface>("SweepSurface", surface);
  for (const char* inherited : {"points", "i_num", "j_num"}) cls->DisableMember(inherited);
  SampleFields<SweepSurface> f(cls);
  SweepSurface* s = f.Sample();
  ObjType* evolve = KernelType(kKernelFloatEvolve);
  ObjType* angle = KernelType(kKernelAngle);
  f.Add("contour", RegisteredTypeOrAny("Outline"), &SweepSurface::contour);
  f.AddAt("radius", evolve, &s->radius);
  f.AddAt("height", evolve, &s->height);
  f.Add("axis", KernelType(kKernelXYZScale), &SweepSurface::axis, XYZDefault(0, 1, 0));
  // The defaults a new sweep has, so that a sweep written without them
  // reads back as it was.
  f.Add("division", KernelType(kKernelInt), &SweepSurface::division, IntValue(64));
  f.Add("start_angle", angle, &SweepSurface::start_angle);
  f.Add("sweep_angle", angle, &SweepSurface::sweep_angle, DoubleValue(6.283185307179586));
}
