// The set "DecalStyle" and the script classes "Decal" and "DecalImage".
#include "engine/3d/scene/decal.h"

#include <cstring>
#include <utility>

#include "engine/3d/scene/scene_classes.h"
#include "engine/core/memory.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/vector/fill_and_stroke_classes.h"

namespace {

namespace natives = drawable_natives;

// The enum order must match the parameter list registered in RegisterDecalImage: file first, then
// mask. An omitted mask argument counts as false, so the file becomes the picture. A self that is
// not a DecalImage is ignored, and the result is 0 either way.
unsigned long LoadImageNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFile, kMask };
  if (auto* decal = dynamic_cast<DecalImage*>(self))
    decal->LoadImage(natives::TextArg(args, kFile), natives::BoolArg(args, kMask, false));
  return 0;
}

// A decal takes what a script assigns where a decal is expected: a picture
// object becomes a picture decal sharing its picture and mask, any other
// 2D drawing object the picture of a decal that holds it.
class DecalClass : public MakingClass<Decal> {
 public:
  using MakingClass::MakingClass;

  // Judges by type alone; ConvertObject later looks at the object itself and turns down 3D ones.
  bool AcceptType(ObjType* from) override {
    ObjType* drawable = KernelType(kKernelDrawable);
    return ObjClass::AcceptType(from) || (from && drawable && from->IsSubtypeOf(drawable));
  }
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* holder) override {
    return ConvertAssignedObject(*this, out, in, holder);
  }
  NamedObject* ConvertObject(const char* name, NamedObject* parent, NamedObject* existing, bool& reused,
                             unsigned char flag) override {
    // No object, or one that is a decal already, needs no wrapping and takes the base class's
    // path.
    if (!existing || dynamic_cast<Decal*>(existing)) return ObjClass::ConvertObject(name, parent, existing, reused, flag);
    // Cleared first so that the refusal below returns null with the flag false.
    reused = false;
    // Tested before the general drawing case, which would hold the image object as a child instead
    // of sharing its picture.
    if (auto* image = dynamic_cast<ImageObject*>(existing)) return PictureDecal(name, parent, *image, reused);
    auto* drawing = dynamic_cast<NamedDrawingObject*>(existing);
    if (!drawing || AsObject3D(drawing)) return nullptr;
    return ObjectDecal(name, parent, drawing, reused);
  }

 private:
  // The image object keeps its parent and its fields; only its picture and mask entries are
  // shared. Needs "DecalImage" to be registered, as the looked-up type is used at once.
  static NamedObject* PictureDecal(const char* name, NamedObject* parent, ImageObject& image, bool& reused) {
    auto* decal = new DecalImage(RegisteredType("DecalImage")->ClassID(), name, parent);
    for (auto [from, to] : {std::pair{image.pixmap, &decal->pixmap}, std::pair{image.mask, &decal->mask}}) {
      if (!from) continue;
      // The decal is registered on the entry before it stores the pointer. A missing picture or
      // mask leaves that field null.
      from->Register(decal);
      *to = from;
    }
    // Runs after the fields are filled, so initialization already sees the picture and mask.
    decal->Initialize();
    reused = true;
    return decal;
  }
  // Moves the drawing itself under the new decal, so it leaves its former parent. The reference
  // added for the decal goes with its RefObjectDeleted and RefObjectChanged overrides, which deal
  // with `obj` going away or being replaced.
  static NamedObject* ObjectDecal(const char* name, NamedObject* parent, NamedDrawingObject* drawing, bool& reused) {
    auto* decal = new DecalObject(RegisteredType("DecalObject")->ClassID(), name, parent);
    drawing->Reparent(decal);
    // The child takes the name of the script field that holds it. An unnamed drawing is caught
    // before strcmp, which must not get null.
    if (!drawing->Name() || std::strcmp(drawing->Name(), "obj") != 0) drawing->Rename("obj");
    drawing->AddRefObject(decal);
    decal->obj = drawing;
    decal->Initialize();
    reused = true;
    return decal;
  }
};

// The numbers here are positions, not masks: 1 << 1 is kDecalUFlip (2) and 1 << 2 is kDecalVFlip
// (4).
void RegisterDecalStyle() {
  auto* style = new TypeSet("DecalStyle");
  style->AddName("UFlip", 1);
  style->AddName("VFlip", 2);
}

ObjClass* RegisterDecal(ObjType* shape) {
  auto* cls = new DecalClass("Decal", shape);
  // Done before the fields are added, because "center", "angle" and "style" are then defined anew
  // with the decal's own members.
  for (const char* hidden :
       {"center", "scale", "angle", "axis", "material", "back_material", "surface", "style", "colors"})
    cls->DisableMember(hidden);
  SampleFields<Decal> f(cls);
  Value centre = ZeroValue();
  // The defaults repeat the member initializers in Decal: centre (0.5, 0.5) with size (1, 1)
  // covers the parent's whole grid. If an allocation fails, the default's pointer stays null.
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
  // The picture's own mask stands for the shape's colour mask.
  cls->DisableMember("mask");
  // Added after the inherited "mask" is disabled, so the name now means the picture's mask.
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

// Does nothing without "Shape3D" or when "Decal" is already registered, so a repeated call is
// harmless. The style set comes first because RegisterDecal looks it up by name and would fall
// back to a plain int. The other two classes need the decal class as their base.
void RegisterDecalClasses() {
  ObjType* shape = RegisteredType("Shape3D");
  if (!shape || RegisteredType("Decal")) return;
  RegisterDecalStyle();
  ObjClass* decal = RegisterDecal(shape);
  RegisterDecalImage(decal);
  RegisterDecalObject(decal);
}
