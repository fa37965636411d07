// The set "FlareStyle" and the script classes "LensFlare" (on "Shape3D")
// and "LensFlareGroup" (on "BillBoard").
#include "engine/3d/objects/decor/lens_flare.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

void RegisterFlareStyle() {
  if (RegisteredType("FlareStyle")) return;
  auto* style = new TypeSet("FlareStyle");
  unsigned short bit = 0;
  // Names take bits 0, 1 and 2 in list order, giving 0x1, 0x2 and 0x4. The order must match
  // FlareStyleBit, since drawing tests those masks.
  for (const char* name : {"RayOnTop", "NoWashOut", "Rotating"}) style->AddName(name, bit++);
}

// Waits for "Shape3D" and ignores a repeated call.
void RegisterLensFlareClass() {
  ObjType* base = RegisteredType("Shape3D");
  if (!base || RegisteredType("LensFlare")) return;
  auto* cls = new MakingClass<LensFlare>("LensFlare", base);
  // The flare builds its own central plane and Initialize drops a surface that was carried in, so
  // scripts do not set this member.
  cls->DisableMember("surface");
  SampleFields<LensFlare> f(cls);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* whole = KernelType(kKernelInt);
  // The set "FlareStyle" should be registered before this runs; otherwise the field is typed as a
  // plain integer.
  f.Add("flare_style", RegisteredTypeOr("FlareStyle", kKernelInt), &LensFlare::flare_style);
  f.Add("flare_mat", RegisteredTypeOrObject("Material"), &LensFlare::flare_mat);
  // The defaults given here repeat the member initialisers in the class, so a change to one needs
  // the same change in the other.
  f.Add("size", number, &LensFlare::size, FloatValue(10.0f));
  f.Add("flare_num", whole, &LensFlare::flare_num, IntValue(24));
  f.Add("flare_start", number, &LensFlare::flare_start);
  f.Add("flare_length", number, &LensFlare::flare_length, FloatValue(1.5f));
  f.Add("flare_width", number, &LensFlare::flare_width, FloatValue(1.0f));
  f.Add("flare_detail", whole, &LensFlare::flare_detail, IntValue(1));
  f.Add("detail_level", whole, &LensFlare::detail_level, IntValue(1));
  f.Add("rotate_speed", number, &LensFlare::rotate_speed, FloatValue(1.0f));
  f.Add("start_angle", KernelType(kKernelAngle360), &LensFlare::start_angle);
  f.Add("red_tint", number, &LensFlare::red_tint);
  f.Add("green_tint", number, &LensFlare::green_tint);
  f.Add("blue_tint", number, &LensFlare::blue_tint);
  f.Add("length_shift", number, &LensFlare::length_shift);
  f.Add("width_shift", number, &LensFlare::width_shift);
  f.Add("start_shift", number, &LensFlare::start_shift);
  f.Add("space_shift", number, &LensFlare::space_shift);
  // This is a structure inside the flare, so it is added by its address in the sample object,
  // whose constructor has already set the percentage style and its limits.
  f.AddAtAsMade("length_evolve", KernelType(kKernelFloatEvolve), &f.Sample()->length_evolve);
}

// "BillBoard" must be registered first, and that class in turn waits for "Group3D".
void RegisterLensFlareGroupClass() {
  ObjType* base = RegisteredType("BillBoard");
  if (!base || RegisteredType("LensFlareGroup")) return;
  auto* cls = new MakingClass<LensFlareGroup>("LensFlareGroup", base);
  cls->DisableMember("style");
  SampleFields<LensFlareGroup> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  // Both triples repeat the initial values of the class members and have to be kept equal to them.
  f.Add("start_pos", triple, &LensFlareGroup::start_pos, XYZDefault(0, 5, -5));
  f.Add("end_pos", triple, &LensFlareGroup::end_pos, XYZDefault(5, 0, 10));
  f.AddAt("distribute", KernelType(kKernelVelocity), &f.Sample()->distribute);
}
