/*
 * Makes the colour controls known to the script system: their classes, fields, events and native
 * methods. Each registering helper gets its base type from one of the two Initialize functions at
 * the end, which look these up by name and do nothing when a needed one is missing or the classes
 * are already there. The natives take their arguments by index, check the object's type themselves
 * and hand the work to the slider's virtual methods, so one set serves the plain and the spectrum
 * slider.
 */
#include "engine/ui/controls/colour/color_widget_class.h"

#include <vector>

#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/evolvement.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/ui/controls/colour/color_dialog.h"
#include "engine/ui/controls/colour/color_input.h"
#include "engine/ui/controls/colour/color_pad.h"
#include "engine/ui/controls/colour/color_pick_box.h"
#include "engine/ui/controls/colour/color_scale.h"
#include "engine/ui/controls/colour/color_slider.h"
#include "engine/ui/controls/colour/gradient.h"

namespace {

using object_natives::values::BoolArg;
using object_natives::values::ValueArg;

unsigned long SetSpectrum(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // The enumerators are argument positions and must follow the order of the parameter list in
  // RegisterColorSlider.
  enum Parameter : size_t { kColors, kSpectrum };
  auto* slider = dynamic_cast<ColorSlider*>(self);
  TaggedValue* colours = ValueArg(args, kColors);
  // Without colours nothing changes. Lengths may be left out, in which case a null block is passed
  // on.
  if (!slider || !colours || !colours->value.p) return 0;
  TaggedValue* lengths = ValueArg(args, kSpectrum);
  slider->SetSpectrumStreams(colours->value.p, lengths ? lengths->value.p : nullptr);
  return 0;
}

unsigned long SetAllColor(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kColor, kChangeAlpha, kUpdate };
  auto* slider = dynamic_cast<ColorSlider*>(self);
  TaggedValue* colour = ValueArg(args, kColor);
  if (!slider || !colour) return 0;
  // Red is the lowest byte and alpha the highest: 0x80402010 is red 16, green 32, blue 64, alpha
  // 128. ColourValue packs in the same order, and the two must agree.
  const uint32_t word = colour->value.u;
  const RGBA c{uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
  slider->SetAllColor(c, BoolArg(args, kChangeAlpha, true), BoolArg(args, kUpdate, true));
  slider->ReportValueChange();
  return 0;
}

// A plain colour slider yields empty lists, so its result is made from an evolvement without
// colours. The evolvement is a local, so the result must not lean on it after the return.
unsigned long GetColorEvolve(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* slider = dynamic_cast<ColorSlider*>(self);
  ObjType* type = KernelType(kKernelColorEvolve);
  if (!slider || !type) return 0;
  std::vector<RGBA> colours;
  std::vector<float> lengths;
  slider->GetSpectrum(colours, lengths, false);
  ColorEvolvement evolve;
  evolve.SetValue(colours, lengths);
  type->GetInstanceValue(&evolve, result, 1);
  return 0;
}

void RegisterColorSlider(ObjType* multiThumb) {
  auto* cls = new MakingClass<ColorSlider>("ColorSlider", multiThumb);
  // The constructor adds a bit to draw_style, so the value of a fresh object differs from the
  // base's.
  RedeclareAsMade(RegisteredType("ColorSlider"), {"draw_style"});
  DeclareEvents(cls, {
      {"OnValueChanged", {}},
  });
  AddNativeMethods(
      cls,
      {
          {"SetSpectrum", nullptr, SetSpectrum, {{"colors", "ColorStream"}, {"spectrum", "Floats"}}},
          {"GetColorEvolve", "ColorEvolve", GetColorEvolve, {}},
          {"SetAllColor", nullptr, SetAllColor, {{"color", "RGBA"}, {"change_alpha", "Bool"}, {"update", "Bool"}}},
      },
      1, RegisteredTypeOrObject);
}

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

void RegisterColorPickBox(ObjType* sizable) {
  auto* cls = new MakingClass<ColorPickBox>("ColorPickBox", sizable);
  DeclareEvents(cls, {
      {"OnColorChanged", {}},
  });
}

void RegisterColorScale(ObjType* scale) {
  SampleFields<ColorScale> f(new MakingClass<ColorScale>("ColorScale", scale));
  // The defaults repeat the member initialisers in the ColorScale class; change both together.
  f.Add("color1", KernelType(kKernelRGBA), &ColorScale::color1, ColourValue(RGBA{0, 0, 0, 255}));
  f.Add("color2", KernelType(kKernelRGBA), &ColorScale::color2, ColourValue(RGBA{255, 255, 255, 255}));
}

ObjType* RegisterColorInputMode() {
  auto* type = new TypeEnum("ColorInputMode");
  const char* names[] = {"RGB", "HLV", "HSV", "CMYK", "CMY", "Uniform", "Uniform2", "Blend", "PenTest", "Gray"};
  // The names are numbered upwards from kInputRGB: "RGB" has that value, "HLV" the next, "Gray"
  // the one nine above it. Their order must match the mode constants, and a name put in the middle
  // shifts all that follow.
  unsigned short value = kInputRGB;
  for (const char* name : names) type->AddName(name, value++);
  return type;
}

void RegisterColorInput(ObjType* sizable, ObjType* modes) {
  SampleFields<ColorInput> f(new MakingClass<ColorInput>("ColorInput", sizable));
  // Looked up by name, which works only because making the class above has registered it.
  RedeclareAsMade(RegisteredType("ColorInput"), {"width", "height"});
  f.AddAsMade("mode", modes, &ColorInput::mode);
}

// Only the followed swatch becomes a script field here; the pad's other public members, such as
// with_alpha and image, are for native owners.
void RegisterColorPad(ObjType* frame, ObjType* swatch) {
  SampleFields<ColorPad> f(new MakingClass<ColorPad>("ColorPad", frame));
  f.Add("color_output", swatch, &ColorPad::color_output);
}

}  // namespace

void InitializeColorDialogueClasses() {
  ObjType* sizable = RegisteredType("Sizable");
  ObjType* frame = RegisteredType("Frame");
  ObjType* swatch = RegisteredType("ColorBox");
  // "ColorInput" marks this set as done, so a second call returns here and does not reach the
  // widget classes either. If those were held back for want of a base,
  // InitializeColorWidgetClasses has to be called directly.
  if (!g_scriptContext || !sizable || RegisteredType("ColorInput")) return;
  RegisterColorInput(sizable, RegisterColorInputMode());
  // The pad edits with number inputs.
  if (frame && swatch && RegisteredType("UpDownInput")) RegisterColorPad(frame, swatch);
  RegisterColorDialogClasses();
  InitializeColorWidgetClasses();
}

void InitializeColorWidgetClasses() {
  ObjType* sizable = RegisteredType("Sizable");
  ObjType* scale = RegisteredType("Scale");
  ObjType* multiThumb = RegisteredType("MultiThumbSlider");
  // All bases are checked before the first class is made, so the set is not left half registered
  // for want of one. "Gradient" marks it as done, which lets this function be called both directly
  // and from the one above.
  if (!g_scriptContext || !sizable || !scale || !multiThumb || RegisteredType("Gradient")) return;
  RegisterColorSlider(multiThumb);
  RegisterGradient(sizable);
  // Must come after RegisterColorSlider, whose class is looked up as the base.
  new MakingClass<ColorSpectrumSlider>("ColorSpectrumSlider", RegisteredType("ColorSlider"));
  RegisterColorPickBox(sizable);
  RegisterColorScale(scale);
}
