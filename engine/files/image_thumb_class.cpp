// The class "ImageThumb" (on "FileIcon") with its natives.
#include "engine/files/image_thumb.h"
#include "engine/files/thumb_spec.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

using namespace object_natives::values;

// Each native here returns 0 whatever happens; an answer travels in `result`. When ImageThumbOf
// gives null for `self`, the setter does nothing and the getters answer a null text.
unsigned long SetDescriptionValue(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kNode, kValue };
  if (ImageThumb* cell = ImageThumbOf(self)) cell->SetDescriptionValue(TextArg(args, kNode), TextArg(args, kValue));
  return 0;
}

unsigned long GetDescriptionValue(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kNode };
  ImageThumb* cell = ImageThumbOf(self);
  const std::string value = cell ? cell->GetDescriptionValue(TextArg(args, kNode)) : std::string();
  // An empty value is answered as null, not as "", so a script can't tell a missing description
  // value from an empty one.
  SetText(result, value.empty() ? nullptr : value.c_str(), kKernelString);
  return 0;
}

unsigned long CopySpec(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  ImageThumb* thumb = ImageThumbOf(self);
  ThumbSpec* record = thumb ? thumb->Record() : nullptr;
  NamedObject* target = ObjectArg(args, kObj);
  // The conversion goes through a registered hook. Without a hook, a record or a target object the
  // call silently does nothing.
  if (const SpecToTextureHook toTexture = RegisteredSpecToTextureHook(); toTexture && record && target)
    toTexture(record, target);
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
  ObjType* fileIcon = RegisteredType("FileIcon");
  // "FileIcon" must be registered before this runs. A later call finds "ImageThumb" registered and
  // returns.
  if (!g_scriptContext || !fileIcon || RegisteredType("ImageThumb")) return;
  auto* cls = new MakingClass<ImageThumb>("ImageThumb", fileIcon);
  // Looks the new class up by name, so it has to follow the line that makes it.
  RedeclareAsMade(RegisteredType("ImageThumb"), {"draw_style"});
  SampleFields<ImageThumb> f(cls);
  Value unplaced = ZeroValue();
  // Places count from 1, so -1 can't be one; it is also the member's own initial value.
  unplaced.i = -1;
  f.Add("order", KernelType(kKernelInt), &ImageThumb::order, unplaced);
  // Arguments are read by position: the order of parameters in this table must match the enums in
  // the natives, as "node" 0 and "value" 1 do for SetDescriptionValue.
  AddNativeMethods(cls,
                   {
                       {"SetDescriptionValue", nullptr, SetDescriptionValue, {{"node", "String"}, {"value", "String"}}},
                       {"GetDescriptionValue", "String", GetDescriptionValue, {{"node", "String"}}},
                       {"GetFileCreatedTime", "String", GetFileCreatedTime, {}},
                       {"CopySpec", nullptr, CopySpec, {{"obj", "Object"}}},
                   },
                   1, RegisteredTypeOrAny);
}
