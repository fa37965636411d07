// The script class "Path3D" (on "Outline3D").
#include "engine/3d/objects/walkthrough/path_3d.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// Registers the path class on top of "Outline3D", which has to be registered before it; a missing
// base or a repeated call changes nothing.
void RegisterPath3DClass() {
  ObjType* base = RegisteredType("Outline3D");
  if (!base || RegisteredType("Path3D")) return;
  auto* path = new MakingClass<Path3D>("Path3D", base);
  SampleFields<Path3D> f(path);
  f.Add("way_in", base, &Path3D::way_in);
  f.Add("way_out", base, &Path3D::way_out);
}
