#include "engine/ui/controls/colour/color_widget_class.h"

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/ui/controls/colour/color_input.h"
#include "engine/ui/controls/colour/color_pick_box.h"
#include "engine/ui/controls/colour/color_scale.h"
#include "engine/ui/controls/colour/gradient.h"

namespace {

Value ColourValue(RGBA c) {
  Value v = ZeroValue();
  v.u = uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24;
  return v;
}

void RegisterGradient(ObjType* sizable) {
  SampleFields<Gradient> f(new MakingClass<Gradient>("Gradient", sizable));
  f.Add("colors", KernelType(kKernelColorStream), &Gradient::colors);
  f.Add("spectrum", KernelType(kKernelFloats), &Gradient::spectrum);
  f.Add("transparency", KernelType(kKernelFloat), &Gradient::transparency);
}

void RegisterColorPickBox(ObjType* sizable) { new MakingClass<ColorPickBox>("ColorPickBox", sizable); }

void RegisterColorScale(ObjType* scale) {
  SampleFields<ColorScale> f(new MakingClass<ColorScale>("ColorScale", scale));
  f.Add("color1", KernelType(kKernelRGBA), &ColorScale::color1, ColourValue(RGBA{0, 0, 0, 255}));
  f.Add("color2", KernelType(kKernelRGBA), &ColorScale::color2, ColourValue(RGBA{255, 255, 255, 255}));
}

ObjType* RegisterColorInputMode() {
  auto* type = new TypeEnum("ColorInputMode");
  const char* names[] = {"RGB", "HLV", "HSV", "CMYK", "CMY", "Uniform", "Uniform2", "Blend", "PenTest", "Gray"};
  unsigned short value = kInputRGB;
  for (const char* name : names) type->AddName(name, value++);
  return type;
}

void RegisterColorInput(ObjType* sizable, ObjType* modes) {
  SampleFields<ColorInput> f(new MakingClass<ColorInput>("ColorInput", sizable));
  Value hsv = ZeroValue();
  hsv.w = kInputHSV;
  f.Add("mode", modes, &ColorInput::mode, hsv);
}

}  // namespace

void InitializeColorDialogueClasses() {
  ObjType* sizable = RegisteredType("Sizable");
  if (!g_scriptContext || !sizable || RegisteredType("ColorInput")) return;
  RegisterColorInput(sizable, RegisterColorInputMode());
  InitializeColorWidgetClasses();
}

void InitializeColorWidgetClasses() {
  ObjType* sizable = RegisteredType("Sizable");
  ObjType* scale = RegisteredType("Scale");
  if (!g_scriptContext || !sizable || !scale || RegisteredType("Gradient")) return;
  RegisterGradient(sizable);
  RegisterColorPickBox(sizable);
  RegisterColorScale(scale);
}
