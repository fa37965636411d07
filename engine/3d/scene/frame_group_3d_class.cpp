// The script class "AnimateFrame3D" (on "Group3D").
#include "engine/3d/scene/frame_group_3d.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// Does nothing while "Group3D" is unregistered or once "AnimateFrame3D" exists, so a repeated call
// is harmless.
void RegisterAnimateFrame3DClass() {
  ObjType* base = RegisteredType("Group3D");
  if (!base || RegisteredType("AnimateFrame3D")) return;
  auto* cls = new MakingClass<AnimateFrame3D>("AnimateFrame3D", base);
  // The member "style" is disabled before the class adds its own under the same name, with a type
  // and field of its own.
  cls->DisableMember("style");
  SampleFields<AnimateFrame3D> f(cls);
  f.Add("frame_map", KernelType(kKernelIntegers), &AnimateFrame3D::frame_map);
  f.Add("interval", KernelType(kKernelTime), &AnimateFrame3D::interval, IntValue(50));
  f.Add("style", RegisteredTypeOr("AniFrameStyle", kKernelInt), &AnimateFrame3D::style);
}
