// The script classes of the cubic surfaces.
#include "engine/3d/geometry/cubic_surface.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

void RegisterCubicSurfaceClasses() {
  ObjType* surface = RegisteredType("Surface");
  if (!surface || RegisteredType("SurfaceCubic")) return;
  // The common base only lends its attribute: it is never made by name.
  auto* cubic = new ObjClass("SurfaceCubic", surface);
  {
    SampleFields<SurfaceCubic> f(cubic);
    f.Add("step", KernelType(kKernelInt), &SurfaceCubic::step, IntValue(10));
  }
  new MakingClass<SurfaceBSpline>("SurfaceBSpline", cubic);
  RedeclareAsMade(RegisteredType("SurfaceBSpline"), {"i_num", "j_num"});
  {
    SampleFields<SurfaceCR> f(new MakingClass<SurfaceCR>("SurfaceCR", cubic));
    f.Add("sharp", RegisteredTypeOrObject("IntMatrix"), &SurfaceCR::sharp);
    RedeclareAsMade(RegisteredType("SurfaceCR"), {"i_num", "j_num"});
  }
  new MakingClass<SurfaceBezier>("SurfaceBezier", cubic);
  RedeclareAsMade(RegisteredType("SurfaceBezier"), {"i_num", "j_num"});
}
