// The script class "ShapeDisc" (on "Shape3D").
#include "engine/3d/objects/decor/shape_disc.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// Registers the script class on Shape3D, unless the base is missing or the class is already there.
// Several inherited members are disabled first, among them colors, which the disc fills and frees
// itself. The defaults given here repeat the member initialisers and the fallback table in
// ShapeDisc::Initialize, so a changed default such as 36 rings has to be changed in all three. The
// evolving ramps are added by their address in the sample object, not through a member pointer.
void RegisterShapeDiscClass() {
  ObjType* base = RegisteredType("Shape3D");
  if (!base || RegisteredType("ShapeDisc")) return;
  auto* cls = new MakingClass<ShapeDisc>("ShapeDisc", base);
  for (const char* hidden :
       {"proxy", "colors", "material", "up_vector", "orientation", "crease_angle", "transparency"})
    cls->DisableMember(hidden);
  SampleFields<ShapeDisc> f(cls);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* whole = KernelType(kKernelInt);
  ObjType* colours = KernelType(kKernelColorEvolve);
  f.Add("size", number, &ShapeDisc::size, FloatValue(10.0f));
  f.Add("radial_num", whole, &ShapeDisc::radial_num, IntValue(36));
  f.Add("circular_num", whole, &ShapeDisc::circular_num, IntValue(72));
  f.AddAtAsMade("ring_width", KernelType(kKernelIntegerEvolve), &f.Sample()->ring_width);
  f.AddAtAsMade("ring_color", colours, &f.Sample()->ring_color);
  f.Add("ring_start", whole, &ShapeDisc::ring_start);
  f.Add("ring_end", whole, &ShapeDisc::ring_end);
  f.Add("ring_distance", whole, &ShapeDisc::ring_distance, IntValue(1));
  f.Add("ring_shift", number, &ShapeDisc::ring_shift);
  f.AddAtAsMade("ray_color", colours, &f.Sample()->ray_color);
  f.Add("ray_width", whole, &ShapeDisc::ray_width);
  f.Add("ray_start", whole, &ShapeDisc::ray_start);
  f.Add("ray_end", whole, &ShapeDisc::ray_end);
  f.Add("ray_distance", whole, &ShapeDisc::ray_distance, IntValue(1));
  f.Add("ray_shift", number, &ShapeDisc::ray_shift);
  f.Add("len_shift", number, &ShapeDisc::len_shift);
}
