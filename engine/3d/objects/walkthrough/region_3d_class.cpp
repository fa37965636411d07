// The script classes "Region3D" and "Region3DList" (on "Object").
#include "engine/3d/objects/walkthrough/region_3d.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

// Registers the style enumeration and both region classes on the kernel's object type. The
// enumeration is made first because the `style` field is typed by it. Without the base type, or
// when "Region3D" is already registered, nothing is made, so a repeated call adds no second set.
void RegisterRegion3DClasses() {
  ObjType* base = KernelType(kKernelObject);
  if (!base || RegisteredType("Region3D")) return;
  auto* style = new TypeEnum("Region3DStyle");
  style->AddName("Normal", kRegionNormal);
  style->AddName("Prohibit", kRegionProhibit);
  style->AddName("Constrain", kRegionConstrain);
  auto* region = new MakingClass<Region3D>("Region3D", base);
  DeclareEvents(region, {
      {"OnOffense", {{"pos", "XYZScale"}, {"dir", "XYZScale"}}},
      {"OnExit", {}},
      {"OnEnter", {}},
  });
  SampleFields<Region3D> f(region);
  f.Add("style", style, &Region3D::style);
  f.Add("outline", RegisteredTypeOrObject("Outline"), &Region3D::outline);
  new MakingClass<Region3DList>("Region3DList", base);
}
