// The script class "Group3D" (on "Geometry").
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

namespace natives = drawable_natives;

// Gives the natives below one signature; the unused marks let a native ignore its arguments or
// result.
#define GROUP_NATIVE(name)                                                                                     \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

GROUP_NATIVE(Size) {
  Group3D* group = AsGroup3D(self);
  if (!group) return 0;
  XYZWHD box;
  // Reading the size may rebuild the group's world box. The three floats are read onward from
  // box.w, so w, h and d must stay adjacent in XYZWHD.
  group->BoundBox(box, 0);
  natives::SetFloats(result, kKernelWHDScale, &box.w, 3);
  return 0;
}

GROUP_NATIVE(Center) {
  Group3D* group = AsGroup3D(self);
  if (!group) return 0;
  natives::SetFloats(result, kKernelXYZScale, &group->center.x, 3);
  return 0;
}

// The defaults given here repeat the member initialisers of Group3D, and a change to one needs the
// same change to the other.
void AddGroupFields(ObjClass* cls) {
  SampleFields<Group3D> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  f.Add("up_vector", triple, &Group3D::up_vector, XYZDefault(0, 1, 0));
  f.Add("orientation", triple, &Group3D::orientation, XYZDefault(0, 0, 1));
  f.Add("spacing", KernelType(kKernelFloat), &Group3D::spacing);
}

void AddGroupMethods(ObjClass* cls) {
  AddNativeMethods(cls,
                   {
                       {"Size", "WHDScale", Size, {}},
                       {"Center", "XYZScale", Center, {}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void RegisterGroup3DClass() {
  ObjType* base = RegisteredType("Geometry");
  // A second call does nothing, and without "Geometry" there is no base to build on, so that class
  // has to be registered first.
  if (!base || RegisteredType("Group3D")) return;
  auto* cls = new MakingClass<Group3D>("Group3D", base);
  DeclareEvents(cls, {
      {"OnItemSelected", {{"item", "Object3D"}}},
  });
  // Withdraws the "motion" member for groups before their own fields and methods are added.
  cls->DisableMember("motion");
  AddGroupFields(cls);
  AddGroupMethods(cls);
}
