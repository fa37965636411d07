// The class "ImageThumb" (on "Icon") with its natives.
#include "engine/files/image_thumb.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

using namespace object_natives::values;

unsigned long SetDescriptionValue(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (ImageThumb* cell = ImageThumbOf(self)) cell->SetDescriptionValue(TextArg(args, "node"), TextArg(args, "value"));
  return 0;
}

unsigned long GetDescriptionValue(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  ImageThumb* cell = ImageThumbOf(self);
  const std::string value = cell ? cell->GetDescriptionValue(TextArg(args, "node")) : std::string();
  SetText(result, value.empty() ? nullptr : value.c_str(), kKernelString);
  return 0;
}

unsigned long GetFileCreatedTime(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ImageThumb* cell = ImageThumbOf(self);
  const std::string value = cell ? cell->GetFileCreatedTime() : std::string();
  SetText(result, value.empty() ? nullptr : value.c_str(), kKernelString);
  return 0;
}

}  // namespace

void InitializeImageThumbClass() {
  ObjType* icon = RegisteredType("Icon");
  if (!g_scriptContext || !icon || RegisteredType("ImageThumb")) return;
  auto* cls = new MakingClass<ImageThumb>("ImageThumb", icon);
  SampleFields<ImageThumb> f(cls);
  Value unplaced = ZeroValue();
  unplaced.i = -1;
  f.Add("order", KernelType(kKernelInt), &ImageThumb::order, unplaced);
  AddNativeMethods(cls,
                   {
                       {"SetDescriptionValue", nullptr, SetDescriptionValue, {{"node", "String"}, {"value", "String"}}},
                       {"GetDescriptionValue", "String", GetDescriptionValue, {{"node", "String"}}},
                       {"GetFileCreatedTime", "String", GetFileCreatedTime, {}},
                   },
                   1, RegisteredTypeOrAny);
}
