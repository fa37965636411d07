/*
 * Registers the image enumerations and the script classes over the C++ image objects in one
 * guarded pass. The enumerations come first because the attribute table looks up "BlendMode" by
 * name. "Image" then gets its event, attributes and native methods, and is handed on as the base
 * for the animated class and to the setup of the modified one. Attribute places are measured on
 * temporary objects, which are freed again before the helpers return.
 */
#include "engine/platform/image/objects/image_object_class.h"

#include <initializer_list>

#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/image/objects/image_modified.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

namespace {

// The mark some attributes carry in their descriptor.
constexpr unsigned long kImageFieldMark = 0x1;

// Members are numbered from 0 in list order, so a name's position is its value: in "BlendMode",
// "Normal" is 0, "Add" is 1 and "Dissolve" is 18. A name inserted anywhere but at the end
// renumbers all those after it.
void MakeImageEnum(const char* name, std::initializer_list<const char*> names) {
  auto* type = new TypeEnum(name);
  unsigned short value = 0;
  for (const char* member : names) type->AddName(member, value++);
}

// One row of the attribute table: the script name and type, where the value sits in the object,
// its default, and whether the descriptor gets kImageFieldMark.
struct ImageField {
  const char* name;
  ObjType* type;
  FieldPlace place;
  Value fallback;
  bool marked;
};

// The fallbacks repeat the member initialisers of ImageObject, such as 1 for the intensities and
// kImageSideUnset for the sides. Change both together, or the declared default and a freshly
// constructed object disagree. The members scale and initialCenter get no attribute here.
void AddImageFields(ObjClass* cls) {
  auto* sample = new ImageObject(cls->ClassID(), nullptr, nullptr);
  // A place is worked out from a member's address inside the sample, so the sample has to live
  // until the table is complete.
  const auto at = [&](const auto* field) { return FieldAt(sample, field); };
  ObjType* float01 = KernelType(kKernelFloat01);
  ObjType* dimension = KernelType(kKernelGeoDimension);
  ObjType* picture = KernelType(kKernelImageStruct);
  const ImageField fields[] = {
      {"pixmap", picture, at(&sample->pixmap), ZeroValue(), false},
      {"mask", picture, at(&sample->mask), ZeroValue(), true},
      {"threshold", float01, at(&sample->threshold), FloatValue(1.0f), true},
      {"blend_mode", RegisteredTypeOrAny("BlendMode"), at(&sample->blendMode), ZeroValue(), false},
      {"quality", RegisteredTypeOrAny("Quality"), at(&sample->quality), ZeroValue(), false},
      {"info", KernelType(kKernelString), at(&sample->info), ZeroValue(), false},
      {"width", dimension, at(&sample->width), FloatValue(kImageSideUnset), false},
      {"height", dimension, at(&sample->height), FloatValue(kImageSideUnset), false},
      {"center", KernelType(kKernelXYScale), at(&sample->center), ZeroValue(), false},
      {"angle", KernelType(kKernelAngle360), at(&sample->angle), ZeroValue(), false},
      {"shear", KernelType(kKernelXYScale), at(&sample->shear), ZeroValue(), false},
      {"distort", KernelType(kKernelXYStream), at(&sample->distort), ZeroValue(), true},
      {"transparency", float01, at(&sample->transparency), ZeroValue(), false},
      {"red_intense", float01, at(&sample->redIntensity), FloatValue(1.0f), false},
      {"green_intense", float01, at(&sample->greenIntensity), FloatValue(1.0f), false},
      {"blue_intense", float01, at(&sample->blueIntensity), FloatValue(1.0f), false},
      {"bkg_color", KernelType(kKernelRGBA), at(&sample->background), ZeroValue(), true},
  };
  TreeNode::Free(sample);
  for (const ImageField& field : fields) {
    ObjFrozenName* added = cls->AddField(field.name, field.type, field.place, field.fallback, 1);
    // The mark is set on the name that AddField returns, so it can only follow the adding. Four
    // rows carry it: mask, threshold, distort and bkg_color.
    if (field.marked) MarkField(added, kImageFieldMark);
  }
}

void AddImageMethods(ObjClass* cls) {
  using namespace image_object_natives;
  // Argument and result types are given by name and looked up through RegisteredTypeOrAny. The two
  // setters name no result type and pass null instead.
  AddNativeMethods(cls,
                   {
                       {"LoadImage",
                        "Object",
                        LoadImage,
                        {{"file", "FileName"},
                         {"mask", "Bool"},
                         {"preload", "Bool"},
                         {"load_size", "Int"},
                         {"scale_threshold", "Float"},
                         {"vpath", "String"}}},
                       {"SetPixmap", nullptr, SetPixmap, {{"pixmap", "FileName"}, {"mask", "FileName"}}},
                       {"SetResolution", nullptr, SetResolution, {{"dpi", "Int"}}},
                       {"GetResolution", "Int", GetResolution, {}},
                       {"RawWidth", "Int", RawWidth, {}},
                       {"RawHeight", "Int", RawHeight, {}},
                   },
                   1, RegisteredTypeOrAny);
}

// "AnimateImage" under "Image": its one attribute, the time between two
// frames.
void AddAnimateImageClass(ObjClass* image) {
  auto* animated = new MakingClass<AnimateImage>("AnimateImage", image);
  DeclareEvents(animated, {
      {"OnSectionEnd", {}},
  });
  // A separate sample is needed because interval is a member of AnimateImage and has no place in a
  // plain ImageObject.
  auto* sample = new AnimateImage(animated->ClassID(), nullptr, nullptr);
  Value fallback = ZeroValue();
  fallback.i = 50;
  animated->AddField("interval", KernelType(kKernelTime), FieldAt(sample, &sample->interval), fallback, 1);
  TreeNode::Free(sample);
}

}  // namespace

void InitializeImageObjectClasses() {
  // Nothing is registered without a script context or before the drawable class exists, since
  // "Image" needs it as parent. An "Image" that is already registered ends the call, which makes
  // repeated calls harmless.
  if (!g_scriptContext || RegisteredType("Image") || !KernelType(kKernelDrawable)) return;
  MakeImageEnum("MaskBlendMode", {"Normal", "PictureFrame"});
  MakeImageEnum("BlendMode", {"Normal", "Add", "Subtract", "Difference", "Multiply", "Screen", "Overlay", "Exclusion",
                              "Darken", "Lighten", "ColorDodge", "ColorBurn", "SoftLight", "HardLight", "Hue",
                              "Saturation", "Color", "Luminosity", "Dissolve"});
  auto* image = new MakingClass<ImageObject>("Image", KernelType(kKernelDrawable));
  DeclareEvents(image, {
      {"OnLoadFail", {}},
  });
  AddImageFields(image);
  AddImageMethods(image);
  AddAnimateImageClass(image);
  InitializeImageModifiedClass(image);
}
