// The set "Ray3DStyle" and the script class "Ray" (on "Geometry").
#include "engine/3d/objects/lines/ray.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

// Registers the style set and the ray class with its script fields and their defaults. It does
// nothing when "Geometry" is not registered yet, so that has to come first, or when "Ray" already
// is, so a second call is harmless.
void RegisterRayClasses() {
  ObjType* base = RegisteredType("Geometry");
  if (!base || RegisteredType("Ray")) return;
  auto* style = new TypeSet("Ray3DStyle");
  style->AddName("Neon", 1);
  auto* cls = new MakingClass<Ray>("Ray", base);
  cls->DisableMember("motion");
  SampleFields<Ray> f(cls);
  ObjType* colour = KernelType(kKernelRGBA);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* shape = RegisteredTypeOrObject("Outline");
  f.Add("start_color", colour, &Ray::start_color, WordValue(0xFFFFFFFFu));
  // The top byte is alpha: white at alpha 0, so a default ray fades out towards its end.
  f.Add("end_color", colour, &Ray::end_color, WordValue(0x00FFFFFFu));
  // Read from the sample object because the constructor works the sizes out from the pixel length.
  f.Add("start_size", number, &Ray::start_size, FloatValue(f.Sample()->start_size));
  f.Add("end_size", number, &Ray::end_size, FloatValue(f.Sample()->end_size));
  f.Add("t1", number, &Ray::t1);
  f.Add("t2", number, &Ray::t2, FloatValue(1.0f));
  f.Add("source", triple, &Ray::source);
  f.Add("dest", triple, &Ray::dest, XYZDefault(10, 10, 0));
  f.Add("source_outline", shape, &Ray::source_outline);
  f.Add("dest_outline", shape, &Ray::dest_outline);
  f.Add("ray_num", KernelType(kKernelInt), &Ray::ray_num);
  f.Add("ray_style", style, &Ray::ray_style);
}
