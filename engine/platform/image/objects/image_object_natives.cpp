/*
 * Binds the script methods of "Image" to ImageObject. Each one casts the script object first and
 * does nothing, or writes a fallback result, when it is no image. Loading either happens at once
 * or is handed to a preload, while the raw sizes come from the picture the object holds at the
 * time of the call.
 */
#include "engine/platform/image/objects/image_object_natives.h"

#include "engine/core/paths.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/objects/named_object.h"

namespace image_object_natives {

namespace {

using namespace drawable_natives;

constexpr float kDefaultScaleThreshold = 1.5f;

ImageObject* AsImage(NamedObject* self) { return dynamic_cast<ImageObject*>(self); }

// One lookup serves RawWidth and RawHeight; an object that is no image gives 0, just like an image
// without a picture.
int PictureSide(NamedObject* self, bool wide) {
  ImageObject* image = AsImage(self);
  ImageStruct* picture = image ? image->GetPixmapImageStruct() : nullptr;
  if (!picture) return 0;
  return wide ? picture->Width() : picture->Height();
}

// The file becomes the picture now, or (with a preload, at its full size)
// the picture or the mask once a worker has loaded it.
void LoadImageObjectPicture(ImageObject* image, const char* file, bool preload, int loadSize, float threshold,
                            uint16_t kind) {
  if (!file || !*file) return;
  // A preload takes neither the load size nor the threshold, and a load at once does not look at
  // the kind: "mask" matters only with a preload.
  if (preload)
    image->Preload(file, nullptr, nullptr, image->sourceFolder, kind);
  else
    image->LoadPicture(file, loadSize, threshold);
}

}  // namespace

unsigned long LoadImage(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kFile, kMask, kPreload, kLoadSize, kScaleThreshold, kVpath };
  // Written before any check, so every early return leaves a defined result.
  SetObject(result, nullptr);
  ImageObject* image = AsImage(self);
  const char* file = TextArg(args, kFile);
  if (!image || !file) return 0;
  // A call that leaves "preload" out gets the preload, so the new picture need not be there when
  // the call returns.
  const bool preload = BoolArg(args, kPreload, true);
  const int loadSize = IntArg(args, kLoadSize, 0);
  const float threshold = float(NumberArg(args, kScaleThreshold).value_or(kDefaultScaleThreshold));
  const uint16_t kind = BoolArg(args, kMask, false) ? kPreloadImageMask : kPreloadImage;
  // Only the answer 1 lets the load start; any other goes to the failure path.
  if (CheckVirtualPathDisk(file, TextArg(args, kVpath)) == 1)
    LoadImageObjectPicture(image, file, preload, loadSize, threshold, kind);
  else
    image->LoadFailed();
  return 0;
}

unsigned long SetPixmap(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kPixmap, kMask };
  if (ImageObject* image = AsImage(self)) image->SetImage(TextArg(args, kPixmap), TextArg(args, kMask), 0.0f);
  return 0;
}

unsigned long SetResolution(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kDpi };
  if (ImageObject* image = AsImage(self)) image->SetResolution(IntArg(args, kDpi, 0));
  return 0;
}

unsigned long GetResolution(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ImageObject* image = AsImage(self);
  // An object that is no image reports 72 rather than 0.
  SetInt(result, image ? image->GetResolution() : 72);
  return 0;
}

unsigned long RawWidth(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  SetInt(result, PictureSide(self, true));
  return 0;
}

unsigned long RawHeight(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  SetInt(result, PictureSide(self, false));
  return 0;
}

}  // namespace image_object_natives
