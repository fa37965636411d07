// The script classes "Wrapper3D" (on "Geometry") and "Label3D" (on
// "Wrapper3D").
#include "engine/3d/objects/extrusions/label_3d.h"
#include "engine/3d/objects/extrusions/wrapper_3d.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

// Describes the two classes and their fields to the script system. Each function returns without
// doing anything when its base type is missing or its own type already exists, so a repeated call
// is harmless. Wrapper3D has to be registered before Label3D, which looks it up as its base.
void RegisterWrapper3DClass() {
  ObjType* geometry = RegisteredType("Geometry");
  if (!geometry || RegisteredType("Wrapper3D")) return;
  auto* cls = new MakingClass<Wrapper3D>("Wrapper3D", geometry);
  for (const char* inherited : {"axis", "pivot", "style", "material", "back_material", "motion"})
    cls->DisableMember(inherited);
  SampleFields<Wrapper3D> f(cls);
  f.Add("obj", KernelType(kKernelDrawable), &Wrapper3D::obj);
  f.Add("draw_start", KernelType(kKernelXYScale), &Wrapper3D::draw_start);
  // The script default is given explicitly, so that a new wrapper shows its whole picture.
  f.Add("draw_size", KernelType(kKernelXYScale), &Wrapper3D::draw_size, FloatPairValue(1, 1));
}

void RegisterLabel3DClass() {
  ObjType* wrapper = RegisteredType("Wrapper3D");
  if (!wrapper || RegisteredType("Label3D")) return;
  auto* cls = new MakingClass<Label3D>("Label3D", wrapper);
  // A label renders its own text and never reads obj.
  cls->DisableMember("obj");
  SampleFields<Label3D> f(cls);
  // These fields lie inside the nested Text, so they are added by their address in the sample
  // object rather than by a member pointer of Label3D.
  Text& text = f.Sample()->text;
  // Falls back to the untyped kind when the enumeration is not registered.
  f.Add("lstyle", RegisteredTypeOr("LabelStyle", kKernelAny), &Label3D::lstyle);
  f.AddAt("text", KernelType(kKernelString), &text.string);
  f.AddAt("font_name", KernelType(kKernelString), &text.font_name);
  f.AddAt("font_style", RegisteredTypeOr("FontStyle", kKernelAny), &text.font_style);
  f.AddAt("font_weight", KernelType(kKernelFontWeight), &text.font_weight);
  f.AddAt("font_size", KernelType(kKernelFontSize), &text.font_size);
  f.AddAt("char_set", RegisteredTypeOr("CharSet", kKernelAny), &text.char_set);
  f.AddAt("language", KernelType(kKernelLanguage), &text.language);
  f.Add("spacing", KernelType(kKernelGeoScalar), &Label3D::spacing);
  f.Add("color", KernelType(kKernelColor), &Label3D::color);
  f.Add("deco_color", KernelType(kKernelColor), &Label3D::deco_color);
  f.Add("deco", RegisteredTypeOr("TextDeco", kKernelAny), &Label3D::deco);
}
