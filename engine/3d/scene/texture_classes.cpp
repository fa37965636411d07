/*
 * Registers the texture and brush classes with the script system, binding script fields to C++
 * members and script methods to native functions. The natives cast self to the class they serve,
 * unpack their arguments and forward the call to the object. TextureClass also lets drawables be
 * assigned where a texture is wanted, by wrapping them in a new texture. The two Initialize
 * functions at the end do the registration; types that fields look up by name must be registered
 * before the fields are added.
 */
#include "engine/3d/scene/texture_classes.h"

#include <cstring>
#include <optional>
#include <utility>

#include "engine/3d/scene/texture.h"
#include "engine/3d/scene/texture_brush.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/files/thumb_spec.h"
#include "engine/platform/draw/texture_style.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/vector/fill_and_stroke_classes.h"

namespace {

namespace script_values = object_natives::values;

// Also passed to AddNativeMethods, whose tables give parameter and result types by name.
ObjType* Named(const char* name) { return RegisteredTypeOrAny(name); }

// A native may leave its arguments or result unread.
#define TEXTURE_NATIVE(name)                                                                                   \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

TEXTURE_NATIVE(AspectNative) {
  auto* texture = dynamic_cast<Texture*>(self);
  // The result is written even when self is no texture; it is then 1, the ratio of a square.
  drawable_natives::SetFloat(result, texture ? texture->Aspect() : 1.0f, kKernelFloat);
  return 0;
}

TEXTURE_NATIVE(MergeImageNative) {
  // These enumerators are argument positions and must keep the order of the parameter table in
  // AddTextureFields.
  enum Parameter : size_t { kImage, kX, kY };
  auto* texture = dynamic_cast<Texture*>(self);
  if (!texture) return 0;
  texture->MergeImage(script_values::ObjectArg(args, kImage), script_values::IntArg(args, kX, 0),
                      script_values::IntArg(args, kY, 0));
  return 0;
}

TEXTURE_NATIVE(RevertNative) {
  enum Parameter : size_t { kX, kY, kW, kH };
  auto* texture = dynamic_cast<Texture*>(self);
  if (!texture) return 0;
  // A side not given is the texture's own.
  const auto side = [&](const char* name) -> std::optional<int> {
    const TaggedValue* given = script_values::ValueArg(args, name);
    // A value without a tag counts as not given, which keeps "left out" apart from an explicit 0:
    // the first yields nullopt, the second a side of 0. The names used here must match "w" and "h"
    // in the method table.
    if (!given || !given->tag) return std::nullopt;
    return script_values::IntArg(args, name, 0);
  };
  texture->Revert(script_values::IntArg(args, kX, 0), script_values::IntArg(args, kY, 0), side("w"), side("h"));
  return 0;
}

// A picture texture's record; a clone answers for its source.
TEXTURE_NATIVE(GetImageSpecNative) {
  NamedObject* texture = self;
  // Only one step is followed from clone to source. A source that is null or no picture texture
  // makes the result a null object.
  if (auto* clone = dynamic_cast<TextureClone*>(texture)) texture = clone->source;
  auto* picture = dynamic_cast<TextureImage*>(texture);
  script_values::SetObject(result, picture ? picture->GetImageSpec() : nullptr);
  return 0;
}

TEXTURE_NATIVE(LoadTextureNative) {
  enum Parameter : size_t { kFile, kMask, kPreload, kHint };
  auto* texture = dynamic_cast<TextureImage*>(self);
  if (!texture) return 0;
  // A call without a hint uses the texture's own hint field, so a script can set it once and load
  // several files.
  const float hint = float(drawable_natives::NumberArg(args, kHint).value_or(texture->hint));
  texture->LoadTexture(script_values::TextArg(args, kFile), script_values::BoolArg(args, kMask, false),
                       script_values::BoolArg(args, kPreload, true), hint);
  return 0;
}

TEXTURE_NATIVE(ResetBrushNative) {
  if (auto* brush = dynamic_cast<TextureBrush*>(self)) brush->Reset();
  return 0;
}

// A picture texture under `parent` that shares the image's picture and mask.
NamedObject* PictureTextureOf(ImageObject& image, const char* name, NamedObject* parent) {
  // Both objects end up using the same shared entries, with no pixels copied. Each entry is
  // registered for the new texture before its pointer is stored, which balances the unregistering
  // in TextureImage::Release. Initialize comes last, when the fields are already filled.
  auto* texture = new TextureImage(ClassIdByName("TextureImage"), name, parent);
  for (auto [from, to] : {std::pair{image.pixmap, &texture->pixmap}, std::pair{image.mask, &texture->mask}})
    if (from) {
      from->Register(texture);
      *to = from;
    }
  texture->Initialize();
  return texture;
}

// An object texture under `parent` that holds the drawable, moved into it
// as its "obj".
NamedObject* ObjectTextureOf(NamedDrawingObject& drawable, const char* name, NamedObject* parent) {
  auto* texture = new TextureObject(ClassIdByName("TextureObject"), name, parent);
  // The drawable itself moves, so it leaves its former parent. Name may be null and is tested
  // before strcmp.
  drawable.Reparent(texture);
  if (!drawable.Name() || std::strcmp(drawable.Name(), "obj") != 0) drawable.Rename("obj");
  texture->obj = &drawable;
  // Besides being the parent, the texture is recorded as a referrer of the drawable, because its
  // obj field points there.
  drawable.AddRefObject(texture);
  texture->Initialize();
  return texture;
}

// Where a texture is wanted, an "Image" becomes a picture texture sharing
// its picture, and under a "Material" any other drawable becomes an
// object texture.
class TextureClass : public MakingClass<Texture> {
 public:
  using MakingClass::MakingClass;
  // Wider than what ConvertObject can fulfil, since the future parent is not known here: a
  // drawable outside a "Material" passes this test and is turned down there with null.
  bool AcceptType(ObjType* from) override {
    return ObjClass::AcceptType(from) || (from && from->IsSubtypeOf(KernelType(kKernelDrawable)));
  }
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* holder) override {
    return ConvertAssignedObject(*this, out, in, holder);
  }
  NamedObject* ConvertObject(const char* name, NamedObject* parent, NamedObject* existing, bool& reused,
                             unsigned char flag) override {
    // Null and objects that already are of this class need no wrapping and take the general path.
    if (!existing || existing->IsObjectOf(ClassID())) return ObjClass::ConvertObject(name, parent, existing, reused, flag);
    // reused tells whether the existing object lives on in the result. A picture texture only
    // shares the image's entries, so it is false; an object texture holds the drawable itself, so
    // it becomes true below.
    reused = false;
    if (auto* image = dynamic_cast<ImageObject*>(existing); image && existing->IsObjectOf("Image"))
      return PictureTextureOf(*image, name, parent);
    auto* drawable = dynamic_cast<NamedDrawingObject*>(existing);
    // A drawable that contains the parent is refused, because moving it under its own descendant
    // would close a loop in the object tree.
    if (!drawable || !parent || !parent->IsObjectOf("Material") || drawable->IsAncestorOf(parent, nullptr))
      return nullptr;
    reused = true;
    return ObjectTextureOf(*drawable, name, parent);
  }
};

void RegisterWrapTypes() {
  auto* axis = new TypeEnum("WrapAxis");
  axis->AddName("DimensionX", kWrapDimensionX);
  axis->AddName("DimensionY", kWrapDimensionY);
  axis->AddName("DimensionZ", kWrapDimensionZ);
  auto* mode = new TypeEnum("WrapMode");
  const char* const modes[] = {"UseDefault", "WrapCylinder", "WrapSphere", "WrapBox",
                               "WrapPlane",  "WrapBoxSix",   "WrapPerFace"};
  unsigned short value = 0;
  // The value is the position in the list: "UseDefault" is 0, "WrapCylinder" 1 and "WrapPerFace"
  // 6. Inserting or reordering names renumbers the modes and breaks their match with the wrap
  // constants used in C++.
  for (const char* name : modes) mode->AddName(name, value++);
}

void AddTextureFields(ObjClass* cls) {
  SampleFields<Texture> f(cls);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* integer = KernelType(kKernelInt);
  ObjType* scale = KernelType(kKernelXYScale);
  f.Add("style", Named("TextureStyle"), &Texture::style);
  f.Add("transparency", number, &Texture::transparency);
  f.Add("u_number", integer, &Texture::u_number, IntValue(-1));
  f.Add("v_number", integer, &Texture::v_number, IntValue(-1));
  f.Add("wrap_axis", Named("WrapAxis"), &Texture::wrap_axis, IntValue(kWrapDimensionY));
  f.Add("wrap_mode", Named("WrapMode"), &Texture::wrap_mode, IntValue(kWrapUseDefault));
  f.Add("start_xy", scale, &Texture::start_xy, FloatPairValue(0, 0));
  f.Add("end_xy", scale, &Texture::end_xy, FloatPairValue(1, 1));
  f.Add("start_angle", KernelType(kKernelAngle), &Texture::start_angle, DoubleValue(1.5707963));
  // The initializer returns the class, so the modifier type is at hand here without a lookup by
  // name.
  f.Add("modifier", InitializeImageModifierClass(), &Texture::modifier);
  AddNativeMethods(cls,
                   {{"Aspect", "Float", AspectNative, {}},
                    {"MergeImage", nullptr, MergeImageNative, {{"image", "AnyObject"}, {"x", "Int"}, {"y", "Int"}}},
                    {"Revert", nullptr, RevertNative, {{"x", "Int"}, {"y", "Int"}, {"w", "Int"}, {"h", "Int"}}},
                    {"GetImageSpec", "ThumbSpec", GetImageSpecNative, {}}},
                   1, Named);
}

void AddTextureImageFields(ObjClass* cls) {
  SampleFields<TextureImage> f(cls);
  ObjType* picture = KernelType(kKernelImageStruct);
  f.Add("pixmap", picture, &TextureImage::pixmap);
  f.Add("mask", picture, &TextureImage::mask);
  f.Add("mask_mode", Named("MaskBlendMode"), &TextureImage::mask_mode);
  f.Add("hint", KernelType(kKernelFloat), &TextureImage::hint, FloatValue(0.5f));
  AddNativeMethods(
      cls,
      {{"LoadTexture", nullptr, LoadTextureNative,
        {{"file", "FileName"}, {"mask", "Bool"}, {"preload", "Bool"}, {"hint", "Float"}}}},
      1, Named);
}

void AddTextureObjectFields(ObjClass* cls) {
  SampleFields<TextureObject> f(cls);
  f.Add("obj", KernelType(kKernelDrawable), &TextureObject::obj);
  f.Add("bkg_offset", KernelType(kKernelXY), &TextureObject::bkg_offset, FloatPairValue(0, 0));
}

}  // namespace

void InitializeTextureClasses() {
  // The presence of "Texture" marks the whole group as done, so repeated calls are harmless.
  if (!g_scriptContext || RegisteredType("Texture")) return;
  // The style and wrap types come first, because AddTextureFields looks up "TextureStyle",
  // "WrapAxis" and "WrapMode" by name.
  RegisterTextureStyle();
  RegisterWrapTypes();
  auto* texture = new TextureClass("Texture", KernelType(kKernelObject));
  AddTextureFields(texture);
  // The derived classes need the finished base class as their parent, and the clone's source field
  // uses it as its type.
  auto* clone = new MakingClass<TextureClone>("TextureClone", texture);
  SampleFields<TextureClone>(clone).Add("source", texture, &TextureClone::source);
  AddTextureImageFields(new MakingClass<TextureImage>("TextureImage", texture));
  AddTextureObjectFields(new MakingClass<TextureObject>("TextureObject", texture));
}

void InitializeTextureBrushClass() {
  if (!g_scriptContext || RegisteredType("TextureBrush")) return;
  auto* style = new TypeSet("TexModifierStyle");
  // The numbers are bit positions matching the kBrush flags: "Inactive" at 2 corresponds to 1u <<
  // 2, the value 4 in the style field.
  style->AddName("Progressive", 0);
  style->AddName("Eraser", 1);
  style->AddName("Inactive", 2);
  auto* cls = new MakingClass<TextureBrush>("TextureBrush", KernelType(kKernelObject));
  SampleFields<TextureBrush> f(cls);
  ObjType* scale = KernelType(kKernelXYScale);
  f.Add("modifier", InitializeImageModifierClass(), &TextureBrush::modifier);
  f.Add("brush", KernelType(kKernelDrawable), &TextureBrush::brush);
  f.Add("size", scale, &TextureBrush::size, FloatPairValue(1, 1));
  f.Add("center", scale, &TextureBrush::center, FloatPairValue(0.5f, 0.5f));
  f.Add("style", style, &TextureBrush::style);
  AddNativeMethods(cls, {{"Reset", nullptr, ResetBrushNative, {}}}, 1, Named);
}
