#include "engine/3d/scene/geometry_hooks.h"

#include "engine/3d/scene/geometry_3d.h"
#include "engine/platform/drawable_natives.h"

unsigned long ExplodeNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (Geometry3D* node = AsGeometry3D(self)) node->Explode(drawable_natives::ObjectArg(args, "explosion"));
  return 0;
}
