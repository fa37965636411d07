// The set "DecalStyle" and the script classes "Decal" and "DecalImage".
#include "engine/3d/scene/decal.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/core/memory.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

namespace natives = drawable_natives;

unsigned long LoadImageNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (auto* decal = dynamic_cast<DecalImage*>(self))
    decal->LoadImage(natives::TextArg(args, "file"), natives::BoolArg(args, "mask", false));
  return 0;
}

void RegisterDecalStyle() {
  auto* style = new TypeSet("DecalStyle");
  style->AddName("UFlip", 1);
  style->AddName("VFlip", 2);
}

ObjClass* RegisterDecal(ObjType* shape) {
  auto* cls = new MakingClass<Decal>("Decal", shape);
  for (const char* hidden :
       {"center", "scale", "angle", "axis", "material", "back_material", "surface", "style", "colors"})
    cls->DisableMember(hidden);
  SampleFields<Decal> f(cls);
  Value centre = ZeroValue();
  centre.p = MemAlloc(sizeof(XY));
  if (centre.p) *static_cast<XY*>(centre.p) = XY{0.5f, 0.5f};
  Value whole = ZeroValue();
  whole.p = MemAlloc(sizeof(WH));
  if (whole.p) *static_cast<WH*>(whole.p) = WH{1, 1};
  f.Add("center", KernelType(kKernelXY), &Decal::center, centre);
  f.Add("size", KernelType(kKernelWH), &Decal::size, whole);
  f.Add("style", RegisteredTypeOr("DecalStyle", kKernelInt), &Decal::decal_style);
  f.Add("angle", KernelType(kKernelAngle), &Decal::angle);
  return cls;
}

void RegisterDecalImage(ObjType* decal) {
  auto* cls = new MakingClass<DecalImage>("DecalImage", decal);
  SampleFields<DecalImage> f(cls);
  ObjType* image = KernelType(kKernelImageStruct);
  f.Add("pixmap", image, &DecalImage::pixmap);
  f.Add("mask", image, &DecalImage::mask);
  AddNativeMethods(cls, {{"LoadImage", nullptr, LoadImageNative, {{"file", "String"}, {"mask", "Bool"}}}}, 1,
                   RegisteredTypeOrObject);
}

void RegisterDecalObject(ObjType* decal) {
  SampleFields<DecalObject> f(new MakingClass<DecalObject>("DecalObject", decal));
  MarkField(f.Add("obj", KernelType(kKernelDrawable), &DecalObject::obj), 0x400);
}

}  // namespace

void RegisterDecalClasses() {
  ObjType* shape = RegisteredType("Shape3D");
  if (!shape || RegisteredType("Decal")) return;
  RegisterDecalStyle();
  ObjClass* decal = RegisterDecal(shape);
  RegisterDecalImage(decal);
  RegisterDecalObject(decal);
}
