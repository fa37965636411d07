#include "engine/platform/image/objects/image_wrapper_class.h"

#include "engine/platform/image/objects/image_dynamic.h"
#include "engine/platform/image/objects/image_glass.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

ObjType* AddDynamicClass(ObjType* image) {
  auto* cls = new MakingClass<ImageDynamic>("ImageDynamic", image);
  cls->DisableMember("quality");
  SampleFields<ImageDynamic> fields(cls);
  ObjType* time = KernelType(kKernelTime);
  ObjType* integer = KernelType(kKernelInt);
  fields.Add("interval", time, &ImageDynamic::interval, IntValue(50));
  fields.Add("start_time", time, &ImageDynamic::startTime, IntValue(50));
  fields.Add("image_width", integer, &ImageDynamic::imageWidth);
  fields.Add("image_height", integer, &ImageDynamic::imageHeight);
  fields.Add("frames", integer, &ImageDynamic::frames, IntValue(100));
  fields.Add("buffer_size", integer, &ImageDynamic::bufferSize);
  return cls;
}

void AddTurbulenceClass(ObjType* dynamic) {
  auto* styles = new TypeSet("ImageTurbuStyle");
  const std::pair<const char*, unsigned short> bits[] = {
      {"XWrap", 0}, {"YWrap", 1}, {"XBorder", 3}, {"YBorder", 4}, {"Random", 5}};
  for (const auto& [name, bit] : bits) styles->AddName(name, bit);
  auto* cls = new MakingClass<ImageTurbu>("ImageTurbu", dynamic);
  SampleFields<ImageTurbu> fields(cls);
  ObjType* float01 = KernelType(kKernelFloat01);
  fields.Add("scatter", KernelType(kKernelInt), &ImageTurbu::scatter, IntValue(10));
  fields.Add("intensity", KernelType(kKernelFloat), &ImageTurbu::intensity, FloatValue(4.0f));
  fields.Add("style", styles, &ImageTurbu::style, IntValue(kTurbuXWrap));
  fields.Add("xfactor", float01, &ImageTurbu::xfactor, FloatValue(1.0f));
  fields.Add("yfactor", float01, &ImageTurbu::yfactor, FloatValue(1.0f));
}

}  // namespace

void InitializeImageWrapperClasses() {
  ObjType* image = RegisteredType("Image");
  if (!g_scriptContext || !image || RegisteredType("ImageDynamic")) return;
  AddTurbulenceClass(AddDynamicClass(image));
  AddImageGlassClass(image);
}
