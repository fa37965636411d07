// The script classes "Clone3D" (on "Object3D"), "CloneGroup" (on "Group3D")
// with the set "CloneGroupStyle", and "Tween3D" (on "Geometry").
#include "engine/3d/scene/clone_3d.h"
#include "engine/3d/scene/clone_3d_tween.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

// The base class has to be registered first: without it the call returns and registers nothing. A
// second call finds the name taken and returns as well, changing nothing.
void RegisterClone3DClass() {
  ObjType* base = RegisteredType("Object3D");
  if (!base || RegisteredType("Clone3D")) return;
  auto* cls = new MakingClass<Clone3D>("Clone3D", base);
  SampleFields<Clone3D> f(cls);
  f.Add("source", RegisteredTypeOrObject("Object3D"), &Clone3D::source);
}

void RegisterCloneGroupClass() {
  ObjType* base = RegisteredType("Group3D");
  if (!base || RegisteredType("CloneGroup")) return;
  auto* style = new TypeSet("CloneGroupStyle");
  // The numbers are bit positions, not masks: 1, 2 and 3 stand for 0x2, 0x4 and 0x8, the values of
  // CloneGroupStyleBit, so the two lists must be changed together.
  style->AddName("KeepRatio", 1);
  style->AddName("GroundSpread", 2);
  style->AddName("WaterSpread", 3);
  auto* cls = new MakingClass<CloneGroup>("CloneGroup", base);
  // The inherited script name "style" is disabled before a field of that name is added below,
  // where it stands for clone_style.
  cls->DisableMember("style");
  SampleFields<CloneGroup> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  f.Add("source", RegisteredTypeOrObject("Geometry"), &CloneGroup::source);
  f.Add("pos_shift", triple, &CloneGroup::pos_shift, XYZDefault(0, 0, 0));
  f.Add("style", style, &CloneGroup::clone_style);
  f.Add("ground", RegisteredTypeOrObject("Surface"), &CloneGroup::ground);
  f.Add("path", RegisteredTypeOrObject("Outline"), &CloneGroup::path);
  // The default here repeats the member's initial value in the class; change both or neither.
  f.Add("number", KernelType(kKernelInt), &CloneGroup::number, IntValue(20));
  f.Add("scale_shift", triple, &CloneGroup::scale_shift, XYZDefault(0, 0, 0));
  f.Add("angle_shift", number, &CloneGroup::angle_shift);
  f.Add("red_shift", number, &CloneGroup::red_shift);
  f.Add("green_shift", number, &CloneGroup::green_shift);
  f.Add("blue_shift", number, &CloneGroup::blue_shift);
  f.Add("alpha_shift", number, &CloneGroup::alpha_shift);
}

void RegisterTween3DClass() {
  ObjType* base = RegisteredType("Geometry");
  if (!base || RegisteredType("Tween3D")) return;
  auto* cls = new MakingClass<Tween3D>("Tween3D", base);
  cls->DisableMember("motion");
  SampleFields<Tween3D> f(cls);
  ObjType* shape = RegisteredTypeOrObject("Shape3D");
  f.Add("start_shape", shape, &Tween3D::start_shape);
  f.Add("end_shape", shape, &Tween3D::end_shape);
  // As with the clone group's number, the default 4 repeats the member's initial value.
  f.Add("step", KernelType(kKernelInt), &Tween3D::step, IntValue(4));
}
