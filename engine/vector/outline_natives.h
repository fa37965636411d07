// The natives of "Outline": evenly spaced points, bounds, length, reset and
// transform. Each answers 0.
#pragma once

#include "engine/script/objects/object_natives.h"

#define OUTLINE_NATIVE(name) \
  unsigned long name(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env)

namespace outline_natives {

OUTLINE_NATIVE(GetPoints2D);
OUTLINE_NATIVE(GetPoints3D);
OUTLINE_NATIVE(GetBoundRect);
OUTLINE_NATIVE(Length);
OUTLINE_NATIVE(Reset);
OUTLINE_NATIVE(Transform);

}  // namespace outline_natives
