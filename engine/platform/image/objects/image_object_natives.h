// The native methods of the script class "Image". Each reads its
// parameters by name (a parameter left out is absent), writes its result
// and answers 0.
#pragma once

#include "engine/script/objects/object_natives.h"

namespace image_object_natives {

#define IMAGE_OBJECT_NATIVE(name) \
  unsigned long name(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env)

// "file" becomes the picture (or with "preload" the picture, or with
// "mask" the mask, of a preload); "OnLoadFail" when the file's disk is
// not there. The result is an empty "Object".
IMAGE_OBJECT_NATIVE(LoadImage);
// "pixmap" and "mask" files shown, the transparency back to 0.
IMAGE_OBJECT_NATIVE(SetPixmap);
IMAGE_OBJECT_NATIVE(SetResolution);
IMAGE_OBJECT_NATIVE(GetResolution);
// The picture's width or height in pixels; 0 without picture.
IMAGE_OBJECT_NATIVE(RawWidth);
IMAGE_OBJECT_NATIVE(RawHeight);

#undef IMAGE_OBJECT_NATIVE

}  // namespace image_object_natives
