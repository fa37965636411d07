/*
 * Registers the wrapper, the generated images and the glass image as script classes, and supplies
 * the natives scripts call on a wrapper. InitializeImageWrapperClasses is the way in: it checks
 * that registration can run and has not run yet, then calls the helpers in order, since ImageTurbu
 * is built on the type that AddDynamicClass returns. Each native casts the object it is called on,
 * reads its drawable argument where it has one, and forwards to the ImageWrapper method of the
 * same purpose. A failed cast or a missing drawable makes the call do nothing.
 */
#include "engine/platform/image/objects/image_wrapper_class.h"

#include "engine/platform/image/objects/image_dynamic.h"
#include "engine/platform/image/objects/image_glass.h"
#include "engine/platform/image/objects/image_wrapper.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

// The natives of "ImageWrapper": each answers null.
ImageWrapper* AsWrapper(NamedObject* self) { return dynamic_cast<ImageWrapper*>(self); }

// Reads the first argument, the one declared as "obj" in the method table below. The result can be
// null, so callers test it before use.
NamedDrawingObject* DrawableArgument(NativeArguments* args) {
  return DrawableOf(object_natives::ObjectArg(args, size_t(0)));
}

unsigned long FreezeAll(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (ImageWrapper* wrapper = AsWrapper(self)) wrapper->FreezeAll();
  return 0;
}

unsigned long MeltAll(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (ImageWrapper* wrapper = AsWrapper(self)) wrapper->MeltAll();
  return 0;
}

unsigned long Freeze(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  ImageWrapper* wrapper = AsWrapper(self);
  // The drawable is fetched in the initializer and both pointers are tested together, so the call
  // is skipped unless the object is a wrapper and the argument a drawable. The script gets the
  // same answer either way.
  if (NamedDrawingObject* object = DrawableArgument(args); wrapper && object) wrapper->FreezeObject(object);
  return 0;
}

unsigned long Melt(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  ImageWrapper* wrapper = AsWrapper(self);
  if (NamedDrawingObject* object = DrawableArgument(args); wrapper && object) wrapper->MeltObject(object);
  return 0;
}

// The numbers given to AddName are bit positions, not masks: 0 stands for kWrapperCaptureAtStart
// (1 << 0 = 0x1) and 1 for kWrapperOpaque (1 << 1 = 0x2). They must stay in step with
// WrapperStyleBit, which the wrapper tests.
void AddWrapperClass() {
  auto* styles = new TypeSet("WrapperStyle");
  styles->AddName("CaptureAtStart", 0);
  styles->AddName("Opaque", 1);
  auto* cls = new MakingClass<ImageWrapper>("ImageWrapper", KernelType(kKernelDrawable));
  SampleFields<ImageWrapper> fields(cls);
  ObjType* dimension = KernelType(kKernelGeoDimension);
  ObjType* scale = KernelType(kKernelXYScale);
  // The defaults given to these fields repeat the initial values of the members in ImageWrapper. A
  // change to one belongs in the other too; 100000 marks a side that is not set.
  fields.Add("width", dimension, &ImageWrapper::width, FloatValue(100000.0f));
  fields.Add("height", dimension, &ImageWrapper::height, FloatValue(100000.0f));
  fields.AddAsMade("bkg_color", KernelType(kKernelColor), &ImageWrapper::background);
  fields.Add("center", scale, &ImageWrapper::center, FloatPairValue(0.5f, 0.5f));
  fields.Add("angle", KernelType(kKernelAngle360), &ImageWrapper::angle);
  fields.Add("shear", scale, &ImageWrapper::shear, FloatPairValue(0, 0));
  fields.Add("scale", scale, &ImageWrapper::scale, FloatPairValue(1, 1));
  fields.Add("transparency", KernelType(kKernelFloat01), &ImageWrapper::transparency);
  fields.Add("style", styles, &ImageWrapper::style);
  AddNativeMethods(cls,
                   {
                       {"FreezeAll", nullptr, FreezeAll, {}},
                       {"MeltAll", nullptr, MeltAll, {}},
                       {"Freeze", nullptr, Freeze, {{"obj", "Drawable"}}},
                       {"Melt", nullptr, Melt, {{"obj", "Drawable"}}},
                   },
                   1, RegisteredTypeOrAny);
}

// Returns the new type because AddTurbulenceClass needs it as the base of ImageTurbu.
ObjType* AddDynamicClass(ObjType* image) {
  auto* cls = new MakingClass<ImageDynamic>("ImageDynamic", image);
  cls->DisableMember("quality");
  SampleFields<ImageDynamic> fields(cls);
  ObjType* time = KernelType(kKernelTime);
  ObjType* integer = KernelType(kKernelInt);
  fields.Add("interval", time, &ImageDynamic::interval, IntValue(50));
  fields.AddAsMade("start_time", time, &ImageDynamic::startTime);
  fields.Add("image_width", integer, &ImageDynamic::imageWidth);
  fields.Add("image_height", integer, &ImageDynamic::imageHeight);
  fields.Add("frames", integer, &ImageDynamic::frames, IntValue(100));
  fields.Add("buffer_size", integer, &ImageDynamic::bufferSize);
  return cls;
}

void AddTurbulenceClass(ObjType* dynamic) {
  auto* styles = new TypeSet("ImageTurbuStyle");
  // Bit 2 has no name here, so the positions run 0, 1, 3, 4, 5 and "XBorder" is 1 << 3 = 0x8.
  // Closing the gap would change the meaning of stored styles.
  const std::pair<const char*, unsigned short> bits[] = {
      {"XWrap", 0}, {"YWrap", 1}, {"XBorder", 3}, {"YBorder", 4}, {"Random", 5}};
  for (const auto& [name, bit] : bits) styles->AddName(name, bit);
  auto* cls = new MakingClass<ImageTurbu>("ImageTurbu", dynamic);
  SampleFields<ImageTurbu> fields(cls);
  ObjType* float01 = KernelType(kKernelFloat01);
  fields.Add("scatter", KernelType(kKernelInt), &ImageTurbu::scatter, IntValue(10));
  fields.Add("intensity", KernelType(kKernelFloat), &ImageTurbu::intensity, FloatValue(4.0f));
  fields.AddAsMade("style", styles, &ImageTurbu::style);
  fields.Add("xfactor", float01, &ImageTurbu::xfactor, FloatValue(1.0f));
  fields.Add("yfactor", float01, &ImageTurbu::yfactor, FloatValue(1.0f));
}

}  // namespace

void InitializeImageWrapperClasses() {
  ObjType* image = RegisteredType("Image");
  // "ImageDynamic" serves as the mark of an earlier run, so a second call adds nothing. "Image"
  // has to be registered beforehand, as it is the base of the classes added after the wrapper.
  if (!g_scriptContext || !image || RegisteredType("ImageDynamic")) return;
  AddWrapperClass();
  AddTurbulenceClass(AddDynamicClass(image));
  AddImageGlassClass(image);
}
