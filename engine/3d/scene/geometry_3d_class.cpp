// The script class "Geometry" (on "Object3D") with its set "FaceStyle".
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine/3d/scene/geometry_3d.h"
#include "engine/3d/scene/geometry_hooks.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

namespace natives = drawable_natives;

// Gives the natives below one common signature; the arguments and the result are marked as
// possibly unused because some natives ignore them.
#define GEOMETRY_NATIVE(name)                                                                                  \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

// The colour of a material that "SetMaterial" names by its "attr".
enum class MaterialColour { kDiffuse, kAmbient, kSpecular, kEmission, kTransparency };

// Case does not matter, and a missing or unknown name means the diffuse colour rather than an
// error.
MaterialColour ColourNamed(const char* attr) {
  if (!attr) return MaterialColour::kDiffuse;
  if (strcasecmp(attr, "ambient") == 0) return MaterialColour::kAmbient;
  if (strcasecmp(attr, "specular") == 0) return MaterialColour::kSpecular;
  if (strcasecmp(attr, "emission") == 0) return MaterialColour::kEmission;
  if (strcasecmp(attr, "transparency") == 0) return MaterialColour::kTransparency;
  return MaterialColour::kDiffuse;
}

void SetMaterialColour(Material* paint, MaterialColour which, RGBA colour) {
  void* changed = nullptr;
  switch (which) {
    case MaterialColour::kDiffuse:
      // The assignment yields the field itself, so its address is taken after the colour is
      // stored. That address tells WhenAttributeChanged which field changed.
      changed = &(paint->diffuse = colour);
      break;
    case MaterialColour::kAmbient:
      changed = &(paint->ambient = colour);
      break;
    case MaterialColour::kSpecular:
      changed = &(paint->specular = colour);
      break;
    case MaterialColour::kEmission:
      changed = &(paint->emission = colour);
      break;
    // Only alpha is used, and it runs the other way: alpha 0 gives transparency 1, alpha 128 about
    // 0.498 and alpha 255 gives 0.
    case MaterialColour::kTransparency:
      // 255 × 0.00392157 is a hair above 1: the result is kept within 0 to 1.
      changed = &(paint->transparency = std::clamp(1.0f - float(colour.alpha) * 0.00392157f, 0.0f, 1.0f));
      break;
  }
  paint->WhenAttributeChanged(changed);
}

// The node's own material and those of its "Geometry" descendants; nodes
// without a material of their own are passed over, not their children.
void SetTreeMaterialColour(Geometry3D* node, MaterialColour which, RGBA colour) {
  // The field is read directly, since GetMaterial would also return an inherited material and
  // recolour the nodes above. A material shared by several nodes is set once for each of them, and
  // nodes outside this tree that use it change as well.
  if (Material* paint = AsMaterial(node->material)) SetMaterialColour(paint, which, colour);
  // The descent passes through geometry children only: geometry below a child of another kind is
  // not reached.
  for (TreeNode* child : ChildrenOf(node))
    if (Geometry3D* geometry = AsGeometry3D(child)) SetTreeMaterialColour(geometry, which, colour);
}

GEOMETRY_NATIVE(GetMaterial) {
  Geometry3D* node = AsGeometry3D(self);
  natives::SetTypedObject(result, node ? node->GetMaterial() : nullptr, "Material");
  return 0;
}

GEOMETRY_NATIVE(SetMaterial) {
  // These positions must keep the order of the parameters listed for "SetMaterial" in
  // AddGeometryMethods.
  enum Parameter : size_t { kColor, kAttr, kUpdate };
  Geometry3D* node = AsGeometry3D(self);
  TaggedValue* colour = natives::ValueArg(args, kColor);
  // A colour without a type tag counts as not given, and the call then changes nothing.
  if (!node || !colour || !colour->tag) return 0;
  // The value holds the four bytes in place, red first.
  RGBA rgba{};
  std::memcpy(&rgba, &colour->value.u, sizeof rgba);
  SetTreeMaterialColour(node, ColourNamed(natives::TextArg(args, kAttr)), rgba);
  // The redraw comes once, after the whole tree has its colour, instead of once per material.
  natives::RedrawOrMark(node, natives::UpdateArg(args, kUpdate));
  return 0;
}

GEOMETRY_NATIVE(GetTexture) {
  Geometry3D* node = AsGeometry3D(self);
  natives::SetTypedObject(result, node ? node->GetTexture() : nullptr, "Texture");
  return 0;
}

GEOMETRY_NATIVE(ResetDrawList) {
  if (Geometry3D* node = AsGeometry3D(self)) {
    node->ClearDrawList();
    // The render list and the texture coordinates are dropped for this node only, not for its
    // children.
    node->ClearTexCoord();
  }
  return 0;
}

void RegisterFaceStyle() {
  auto* style = new TypeSet("FaceStyle");
  const char* const names[] = {"DrawWire",      "Clockwise",     "ColorFrontOnly", "ColorBackOnly", "ColorPerFace",
                               "ColorPerRow",   "ColorPerCol",   "ColorTile",      "ColorAsIs",     "SharpEdge",
                               "NoTop",         "NoBottom",      "FrontFaceOnly",  "BackFaceOnly",  "Normalization",
                               "DrawFrontWire", "UseDrawList",   "Wrapper2D",      "DragonMove",    "ReverseTrack"};
  // The place in the list is the bit number: "DrawWire" is bit 0, "Wrapper2D" bit 17 and
  // "DragonMove" bit 18. A name added in the middle would shift all later ones away from the style
  // bits that the C++ code tests.
  unsigned short bit = 0;
  for (const char* name : names) style->AddName(name, bit++);
}

void AddGeometryFields(ObjClass* cls) {
  SampleFields<Geometry3D> f(cls);
  ObjType* paint = RegisteredTypeOrObject("Material");
  f.Add("style", RegisteredTypeOr("FaceStyle", kKernelInt), &Geometry3D::style);
  f.Add("material", paint, &Geometry3D::material);
  f.Add("back_material", paint, &Geometry3D::back_material);
  f.Add("motion", RegisteredTypeOrObject("Motion3D"), &Geometry3D::motion);
}

void AddGeometryMethods(ObjClass* cls) {
  AddNativeMethods(cls,
                   {
                       {"GetMaterial", "Material", GetMaterial, {}},
                       {"SetMaterial", nullptr, SetMaterial, {{"color", "RGBA"}, {"attr", "String"}, {"update", "Bool"}}},
                       {"GetTexture", "Texture", GetTexture, {}},
                       {"Explode", nullptr, ExplodeNative, {{"explosion", "Object"}}},
                       {"ResetDrawList", nullptr, ResetDrawList, {}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void RegisterGeometryClass() {
  ObjType* base = RegisteredType("Object3D");
  if (!base || RegisteredType("Geometry")) return;
  // The set has to exist before the fields are added: AddGeometryFields looks up "FaceStyle" by
  // name and would otherwise give "style" the plain integer type.
  RegisterFaceStyle();
  auto* cls = new MakingClass<Geometry3D>("Geometry", base);
  AddGeometryFields(cls);
  AddGeometryMethods(cls);
}
