// The script class "Site3D" (on "Object3D").
#include "engine/3d/objects/lines/site_3d.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

// Registers the class once, provided "Object3D" is already there, hiding the inherited members
// that scale, turn or proxy a node and adding the radius with default 1.
void RegisterSite3DClass() {
  ObjType* base = RegisteredType("Object3D");
  if (!base || RegisteredType("Site3D")) return;
  auto* cls = new MakingClass<Site3D>("Site3D", base);
  for (const char* hidden : {"scale", "axis", "angle", "proxy"}) cls->DisableMember(hidden);
  SampleFields<Site3D> f(cls);
  f.Add("radius", KernelType(kKernelFloat), &Site3D::radius, FloatValue(1.0f));
}
