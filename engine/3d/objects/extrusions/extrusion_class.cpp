// The script class "Extrusion" (on "Geometry").
#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

void RegisterExtrusionClass() {
  ObjType* geometry = RegisteredType("Geometry");
  if (!geometry || RegisteredType("Extrusion")) return;
  auto* cls = new MakingClass<Extrusion>("Extrusion", geometry);
  cls->DisableMember("motion");
  SampleFields<Extrusion> f(cls);
  ExtrusionRecord& r = f.Sample()->record;
  ObjType* outline = RegisteredTypeOrObject("Outline");
  ObjType* evolve = KernelType(kKernelFloatEvolve);
  ObjType* decal = RegisteredTypeOrObject("Decal");
  f.Add("crease_angle", KernelType(kKernelAngle360), &Extrusion::crease_angle, DoubleValue(kExtrusionCreaseAngle));
  f.AddAt("ex_style", RegisteredTypeOr("ExtrusionStyle", kKernelInt), &r.style);
  f.AddAt("cross_section", outline, &r.cross_section);
  f.AddAt("spine", outline, &r.spine);
  f.AddAt("spine_step", KernelType(kKernelInt), &r.spine_step);
  // The evolving values are registered at their records; each field adds
  // its type's head offset.
  f.AddAt("rotation", KernelType(kKernelAngleEvolve), &r.rotation);
  f.AddAt("size", evolve, &r.scale);
  f.AddAt("flatness", evolve, &r.flatness);
  f.AddAt("xcenter", evolve, &r.xcenter);
  f.AddAt("ycenter", evolve, &r.ycenter);
  f.AddAt("xscale_center", evolve, &r.xscale_center);
  f.AddAt("yscale_center", evolve, &r.yscale_center);
  f.Add("colors", KernelType(kKernelColorMatrix), &Extrusion::colors);
  f.Add("top_indent", KernelType(kKernelFloat), &Extrusion::top_indent);
  f.Add("bottom_indent", KernelType(kKernelFloat), &Extrusion::bottom_indent);
  f.AddAt("orientation", KernelType(kKernelXYZScaleStream), &r.orientation);
  f.AddAt("section_spectrum", KernelType(kKernelFloats), &r.section_spectrum);
  f.Add("top_decal", decal, &Extrusion::top_decal);
  f.Add("bottom_decal", decal, &Extrusion::bottom_decal);
  // The declared default is opaque white; a new extrusion starts with
  // white of alpha 0, which lets a material colour its caps.
  f.AddAsMade("top_color", KernelType(kKernelRGBA), &Extrusion::top_color);
  f.AddAsMade("bottom_color", KernelType(kKernelRGBA), &Extrusion::bottom_color);
}
