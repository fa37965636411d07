// The set "LightningStyle" and the script class "Lightning" (on "Outline3D").
#include "engine/3d/objects/lines/lightning.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

// Makes the script class whose fields are tied to the C++ members of the bolt, each with its type
// and, where that is not zero or null, the default its member starts with. Outline3D must be
// registered first; without it, or when Lightning already exists, the call changes nothing.
void RegisterLightningClasses() {
  ObjType* base = RegisteredType("Outline3D");
  if (!base || RegisteredType("Lightning")) return;
  auto* style = new TypeSet("LightningStyle");
  unsigned short bit = 0;
  // The order of the names sets their bits and must match the kLightning constants: Fork takes bit
  // 0 (0x1), Electric bit 1 (0x2), Grow bit 2 (0x4) and FixedEnd bit 3 (0x8).
  for (const char* name : {"Fork", "Electric", "Grow", "FixedEnd"}) style->AddName(name, bit++);
  auto* cls = new MakingClass<Lightning>("Lightning", base);
  cls->DisableMember("outline");
  SampleFields<Lightning> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* whole = KernelType(kKernelInt);
  ObjType* angle = KernelType(kKernelAngle360);
  f.Add("start", triple, &Lightning::start, XYZDefault(0, 100, 0));
  f.Add("hit_pos", triple, &Lightning::hit_pos);
  f.Add("steps", whole, &Lightning::steps, IntValue(50));
  f.Add("lightning_style", style, &Lightning::lightning_style);
  f.Add("flash_animate", RegisteredTypeOrObject("AnimateFlashing"), &Lightning::flash_animate);
  f.Add("shift", number, &Lightning::shift, FloatValue(35.0f));
  f.Add("gene_length", number, &Lightning::gene_length, FloatValue(0.8f));
  f.Add("gene_thick", number, &Lightning::gene_thick, FloatValue(0.5f));
  f.Add("fork_angle", angle, &Lightning::fork_angle, DoubleValue(1.0));
  f.Add("fork_range", angle, &Lightning::fork_range, DoubleValue(0.2));
  f.Add("max_forks", whole, &Lightning::max_forks, IntValue(20));
  f.Add("sound", RegisteredTypeOrObject("Sound"), &Lightning::sound);
}
