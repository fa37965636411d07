// The set "StairStyle" and the classes "Stair" and "SpiralStair".
#include "engine/3d/objects/architecture/stair.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

// AddName takes a bit number, not a mask: LeftRail at 2 is the bit 1u << 2, the value 4 of
// kStairLeftRail. A second call finds the set registered and changes nothing.
void RegisterStairStyle() {
  if (RegisteredType("StairStyle")) return;
  auto* style = new TypeSet("StairStyle");
  style->AddName("NoBase", 0);
  style->AddName("RightRail", 1);
  style->AddName("LeftRail", 2);
}

// "FaceSet" must be registered first; without it, or when "Stair" already exists, nothing is made.
void RegisterStairClasses() {
  ObjType* faces = RegisteredType("FaceSet");
  if (!faces || RegisteredType("Stair")) return;
  auto* stair = new MakingClass<Stair>("Stair", faces);
  // A stair fills its own points and faces, so these inherited members are disabled for its class.
  for (const char* name : {"motion", "points", "index"}) stair->DisableMember(name);
  ObjType* number = KernelType(kKernelFloat);
  SampleFields<Stair> f(stair);
  // The defaults given here repeat the member initializers in the class; change both together.
  f.Add("height", number, &Stair::height, FloatValue(10.0f));
  f.Add("steps", KernelType(kKernelInt), &Stair::steps, IntValue(10));
  f.Add("guardrail_offset", number, &Stair::guardrail_offset, FloatValue(0.2f));
  f.Add("right_curve", RegisteredTypeOrObject("Outline"), &Stair::right_curve);
  f.Add("left_curve", RegisteredTypeOrObject("Outline"), &Stair::left_curve);
  // Without the set the field becomes a plain integer, so RegisterStairStyle has to run before
  // this function.
  f.Add("stair_style", RegisteredTypeOr("StairStyle", kKernelInt), &Stair::stair_style);
  f.Add("base_material", RegisteredTypeOrObject("Material"), &Stair::base_material);
  f.Add("indent", number, &Stair::indent);
  f.Add("rail", RegisteredTypeOrObject("LineSet"), &Stair::rail);
  f.Add("rail_support", RegisteredTypeOrObject("Geometry"), &Stair::rail_support);
  f.Add("thickness", number, &Stair::thickness);

  auto* spiral = new MakingClass<SpiralStair>("SpiralStair", stair);
  SampleFields<SpiralStair> g(spiral);
  g.Add("inner_r", number, &SpiralStair::inner_r, FloatValue(10.0f));
  g.Add("outer_r", number, &SpiralStair::outer_r, FloatValue(20.0f));
  g.Add("angle", KernelType(kKernelAngle360), &SpiralStair::angle, DoubleValue(0.2617993833333333));
  g.Add("start_angle", KernelType(kKernelAngle360), &SpiralStair::start_angle);
}
