// The script classes "ObjectModified" (on "Geometry") and "GroupModified"
// (on "ObjectModified").
#include "engine/3d/scene/object_modified.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

// A self that is not an ObjectModified makes the cast null and the call does nothing. A
// GroupModified passes the cast too, since it derives from ObjectModified. The result is 0 either
// way.
unsigned long ResetModified(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* node = dynamic_cast<ObjectModified*>(self)) node->Reset();
  return 0;
}

}  // namespace

// Does nothing while "Geometry" is unregistered or once "ObjectModified" is registered, so a
// repeated call adds no second pair of classes. The order inside matters: the group class is built
// last because it takes `modified` as its base.
void RegisterObjectModifiedClasses() {
  ObjType* base = RegisteredType("Geometry");
  if (!base || RegisteredType("ObjectModified")) return;
  auto* modified = new MakingClass<ObjectModified>("ObjectModified", base);
  modified->DisableMember("motion");
  {
    SampleFields<ObjectModified> f(modified);
    f.Add("source", RegisteredTypeOrObject("Object3D"), &ObjectModified::source);
    f.Add("modifier", RegisteredTypeOrObject("Modifier"), &ObjectModified::modifier);
  }
  AddNativeMethods(modified, {{"Reset", nullptr, ResetModified, {}}}, 1, RegisteredTypeOrObject);
  auto* group = new MakingClass<GroupModified>("GroupModified", modified);
  SampleFields<GroupModified> f(group);
  f.Add("source1", RegisteredTypeOrObject("Object3D"), &GroupModified::source1);
}
