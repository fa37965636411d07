// The script class "Material" (on "Object") with its set "MaterialStyle".
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

// A colour default as the field stores it: red in the lowest byte.
Value ColourDefault(RGBA c) {
  // Each channel is widened to 32 bits before shifting, since 255 << 24 does not fit a signed int.
  // RGBA{51, 51, 51, 255} becomes 0xFF333333.
  return WordValue(uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24);
}

void RegisterMaterialStyle() {
  auto* style = new TypeSet("MaterialStyle");
  // A name's position is its bit number and must match MaterialStyleBit: "Decal" stands at index 9
  // and kMaterialDecal is 1 << 9. New names go at the end, because inserting one earlier would
  // shift the meaning of all that follow.
  const char* const names[] = {"UseCubeMap",  "CubeMapReflective", "TwoSideReflect", "TwoSideRefract",
                               "PlaneReflect", "ReflectSelf",      "ClampModX",      "ClampModY",
                               "Opaque",      "Decal",             "Luminous",       "NoDepthTest",
                               "NoDepthWrite", "Additive"};
  unsigned short bit = 0;
  for (const char* name : names) style->AddName(name, bit++);
}

// The defaults given here repeat the member initialisers in material.h, and both must change
// together. Fields added without a default are those whose initialiser is zero or null.
void AddMaterialFields(ObjClass* cls) {
  SampleFields<Material> f(cls);
  ObjType* colour = KernelType(kKernelRGBA);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* fraction = KernelType(kKernelFloat01);
  ObjType* texture = RegisteredTypeOrObject("Texture");
  ObjType* modifier = RegisteredTypeOrObject("Modifier");
  // The set is looked up by name, with the plain integer type as the fallback.
  f.Add("style", RegisteredTypeOr("MaterialStyle", kKernelInt), &Material::style);
  f.Add("diffuse", colour, &Material::diffuse, ColourDefault(RGBA{234, 234, 234, 255}));
  f.Add("ambient", colour, &Material::ambient, ColourDefault(RGBA{51, 51, 51, 255}));
  f.Add("specular", colour, &Material::specular, ColourDefault(RGBA{0, 0, 0, 255}));
  f.Add("emission", colour, &Material::emission, ColourDefault(RGBA{0, 0, 0, 255}));
  f.Add("shininess", number, &Material::shininess, FloatValue(0.5f));
  f.Add("diffuse_map", texture, &Material::diffuse_map);
  f.Add("specular_map", texture, &Material::specular_map);
  f.Add("bump_map", texture, &Material::bump_map);
  f.Add("shadow_light", RegisteredTypeOrObject("Light"), &Material::shadow_light);
  f.Add("bump_offset", number, &Material::bump_offset, FloatValue(0.004f));
  f.Add("displace_map", texture, &Material::displace_map);
  f.Add("displace_max", number, &Material::displace_max, FloatValue(1.0f));
  f.Add("displace_min", number, &Material::displace_min, FloatValue(-1.0f));
  // Transparency and reflection take the 0 to 1 type, while refraction is a plain number whose
  // neutral value is 1: the drawing code compares it with exactly 1.0f to tell that a material
  // does not refract.
  f.Add("transparency", fraction, &Material::transparency);
  f.Add("refraction", number, &Material::refraction, FloatValue(1.0f));
  f.Add("reflection", fraction, &Material::reflection);
  f.Add("dyn_sides", KernelType(kKernelCubDir), &Material::dyn_sides);
  f.Add("tex_width", KernelType(kKernelInt), &Material::tex_width);
  f.Add("tex_height", KernelType(kKernelInt), &Material::tex_height);
  f.Add("plane_normal", KernelType(kKernelXYZScale), &Material::plane_normal, XYZDefault(0, 0, 1));
  f.Add("tex_modifier", modifier, &Material::tex_modifier);
  f.Add("spec_modifier", modifier, &Material::spec_modifier);
  f.Add("clr_modifier", modifier, &Material::clr_modifier);
  f.Add("ref_modifier", modifier, &Material::ref_modifier);
  f.Add("vex_modifier", modifier, &Material::vex_modifier);
  f.Add("flash_animate", RegisteredTypeOrObject("AnimateFlashing"), &Material::flash_animate);
  f.Add("softness", number, &Material::softness);
}

}  // namespace

// The style set comes first, because AddMaterialFields looks up "MaterialStyle" when it adds the
// style field.
void RegisterMaterialClass() {
  RegisterMaterialStyle();
  auto* cls = new MakingClass<Material>("Material", KernelType(kKernelObject));
  AddMaterialFields(cls);
}
