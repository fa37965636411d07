// The script classes "PolygonFace" (on "Geometry"), "PolyFaceText" and
// "OutlineText3D" (on "Group3D").
#include "engine/3d/geometry/polygon_face.h"
#include "engine/3d/geometry/text_3d.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"

namespace {

template <class T>
void RegisterTextClass(const char* name, ObjType* group) {
  auto* cls = new MakingClass<T>(name, group);
  SampleFields<T> f(cls);
  Text& text = f.Sample()->text;
  f.AddAt("text", KernelType(kKernelString), &text.string);
  f.AddAt("font_name", KernelType(kKernelString), &text.font_name);
  f.AddAt("font_style", RegisteredTypeOr("FontStyle", kKernelAny), &text.font_style);
  f.AddAt("font_weight", KernelType(kKernelFontWeight), &text.font_weight, IntValue(400));
  f.AddAt("char_set", RegisteredTypeOr("CharSet", kKernelAny), &text.char_set);
  f.AddAt("language", KernelType(kKernelLanguage), &text.language);
}

}  // namespace

void InitializePolygonFaceClasses() {
  ObjType* geometry = RegisteredType("Geometry");
  ObjType* group = RegisteredType("Group3D");
  if (!geometry || !group || RegisteredType("PolygonFace")) return;
  auto* face = new MakingClass<PolygonFace>("PolygonFace", geometry);
  face->DisableMember("motion");
  {
    SampleFields<PolygonFace> f(face);
    f.Add("outline", RegisteredTypeOrObject("Outline"), &PolygonFace::outline);
    MarkField(f.Add("decal", RegisteredTypeOrObject("Decal"), &PolygonFace::decal), 0x400);
  }
  RegisterTextClass<PolyFaceText>("PolyFaceText", group);
  RegisterTextClass<OutlineText3D>("OutlineText3D", group);
}
