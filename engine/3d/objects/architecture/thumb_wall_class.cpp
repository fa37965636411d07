// The set "Thumb3DStyle" and the class "Thumb3D".
#include "engine/3d/objects/architecture/thumb_wall.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

// "Group3D" must be registered first. The set is made after both checks, so a repeated call adds
// neither the set nor the class twice.
void RegisterThumb3DClasses() {
  ObjType* group = RegisteredType("Group3D");
  if (!group || RegisteredType("Thumb3D")) return;
  auto* style = new TypeSet("Thumb3DStyle");
  style->AddName("Orientation", 0);
  auto* wall = new MakingClass<Thumb3D>("Thumb3D", group);
  SampleFields<Thumb3D> f(wall);
  f.Add("size", KernelType(kKernelFloat), &Thumb3D::size, FloatValue(1.0f));
  f.Add("path", KernelType(kKernelFileName), &Thumb3D::path);
  f.Add("thumb_style", style, &Thumb3D::thumb_style);
  f.Add("start_num", KernelType(kKernelInt), &Thumb3D::start_num);
  // The field takes any "Object"; GetThumbPositions decides whether it is an outline, 3D line or
  // surface, and other kinds leave the grid layout.
  f.Add("distribute", RegisteredTypeOrObject("Object"), &Thumb3D::distribute);
}
