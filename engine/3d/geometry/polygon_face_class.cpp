// The script classes "PolygonFace" (on "Geometry"), "PolyFaceText" and
// "OutlineText3D" (on "Group3D").
#include "engine/3d/geometry/polygon_face.h"
#include "engine/3d/geometry/text_3d.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"

namespace {

// Registers T under `name` as a class on `group` and gives it the shared text fields; the sample
// object serves to locate them.
template <class T>
void RegisterTextClass(const char* name, ObjType* group) {
  auto* cls = new MakingClass<T>(name, group);
  SampleFields<T> f(cls);
  AddText3DFields(cls, f.Sample());
}

}  // namespace

// The text fields live in the nested Text member, so each is located by a pointer into that member
// taken together with the enclosing sample.
void AddText3DFields(ObjClass* cls, Text3D* sample) {
  Text& text = sample->text;
  const auto at = [&](const auto* field) { return FieldAt(sample, field); };
  cls->AddField("text", KernelType(kKernelString), at(&text.string), ZeroValue(), 1);
  cls->AddField("font_name", KernelType(kKernelString), at(&text.font_name), ZeroValue(), 1);
  cls->AddField("font_style", RegisteredTypeOr("FontStyle", kKernelAny), at(&text.font_style), ZeroValue(), 1);
  // Unlike its neighbours this field does not default to zero: 400 is the usual number of a normal
  // font weight.
  cls->AddField("font_weight", KernelType(kKernelFontWeight), at(&text.font_weight), IntValue(400), 1);
  cls->AddField("char_set", RegisteredTypeOr("CharSet", kKernelAny), at(&text.char_set), ZeroValue(), 1);
  cls->AddField("language", KernelType(kKernelLanguage), at(&text.language), ZeroValue(), 1);
}

void InitializePolygonFaceClasses() {
  ObjType* geometry = RegisteredType("Geometry");
  ObjType* group = RegisteredType("Group3D");
  // Both base types must be registered before this runs. An already registered PolygonFace ends
  // the call here, which also skips the two text classes.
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
