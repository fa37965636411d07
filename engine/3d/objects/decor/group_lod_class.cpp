// The script class "GroupLOD" (on "Group3D").
#include "engine/3d/objects/decor/group_lod.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// Needs "Group3D" registered beforehand; a repeated call leaves the existing class alone. The
// range field holds a pointer to a block of floats.
void RegisterGroupLODClass() {
  ObjType* base = RegisteredType("Group3D");
  if (!base || RegisteredType("GroupLOD")) return;
  SampleFields<GroupLOD> f(new MakingClass<GroupLOD>("GroupLOD", base));
  f.Add("range", KernelType(kKernelFloats), &GroupLOD::range);
}
