/*
 * Makes the value input controls known to the script system. For each control a class is made on
 * its base type, and its events, fields and native methods are attached where it has them. The two
 * native methods at the top receive a general object and cast it back to the control before using
 * it. InitializeValueInputClasses looks up the base types once and hands them to the helpers, so
 * it has to run after those bases are registered.
 */
#include "engine/ui/controls/inputs/value_input_class.h"

#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/inputs/set_value_input.h"
#include "engine/ui/controls/inputs/set_value_input_name.h"
#include "engine/ui/controls/inputs/value_display.h"
#include "engine/ui/controls/menus/image_input.h"
#include "engine/ui/controls/scales/multi_thumb_slider.h"

namespace {

using object_natives::values::IntArg;
using object_natives::values::SetInt;

unsigned long SetValue(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kVal };
  auto* input = dynamic_cast<SetValueInput*>(self);
  // The control is redrawn only when it reports that the value was taken. An object of another
  // class is ignored.
  if (input && input->SetValue(IntArg(args, kVal, 0))) input->UpdateSelf(0);
  return 0;
}

unsigned long GetValue(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* input = dynamic_cast<SetValueInput*>(self);
  // The result is set in either case; an object that is not a SetValueInput answers 0.
  SetInt(result, input ? input->GetValue() : 0);
  return 0;
}

void RegisterSetValueInput(ObjType* frame, ObjType* entries) {
  auto* cls = new MakingClass<SetValueInput>("SetValueInput", frame);
  // Looks the class up by name, so it has to come after the construction above, which registers
  // it.
  RedeclareAsMade(RegisteredType("SetValueInput"),
                  {"border_style", "layout", "hmargin", "vmargin", "vspacing", "title_pos"});
  DeclareEvents(cls, {
      {"OnValueChanged", {}},
  });
  SampleFields<SetValueInput> f(cls);
  // The entries type is passed in because the field "input" needs the tuple to exist before this
  // class is described.
  f.Add("set_type", KernelType(kKernelType), &SetValueInput::set_type);
  f.Add("input", entries, &SetValueInput::input);
  AddNativeMethods(cls,
                   {
                       {"SetValue", nullptr, SetValue, {{"val", "Int"}}},
                       {"GetValue", "Int", GetValue, {}},
                   },
                   1, RegisteredTypeOrObject);
}

// The kernel types given here must stay the ones ValueDisplay works with: it reads and frees
// value_list through the stream type, and treats name_list as a string it owns.
void RegisterValueDisplay(ObjType* frame) {
  auto* cls = new MakingClass<ValueDisplay>("ValueDisplay", frame);
  SampleFields<ValueDisplay> f(cls);
  f.Add("name_list", KernelType(kKernelString), &ValueDisplay::name_list);
  f.Add("value_list", KernelType(kKernelStream), &ValueDisplay::value_list);
}

void RegisterMultiThumbSlider(ObjType* sizable) {
  auto* cls = new MakingClass<MultiThumbSlider>("MultiThumbSlider", sizable);
  DeclareEvents(cls, {
      {"OnValueChanged", {}},
  });
  SampleFields<MultiThumbSlider> f(cls);
  // Falls back to the plain object type when "Outline" is not registered, so the field exists
  // either way.
  f.Add("thumb_path", RegisteredTypeOr("Outline", kKernelObject), &MultiThumbSlider::thumb_path);
}

void RegisterColorBox(ObjType* sizable) {
  auto* cls = new MakingClass<ColorBox>("ColorBox", sizable);
  RedeclareAsMade(RegisteredType("ColorBox"), {"draw_style"});
  DeclareEvents(cls, {
      {"OnColorChanged", {}},
  });
  SampleFields<ColorBox> f(cls);
  f.AddAsMade("color", KernelType(kKernelRGBA), &ColorBox::color);
  // "Shape" and "BorderStyle" are likewise optional; without them the two fields are plain
  // integers.
  f.AddAsMade("shape", RegisteredTypeOr("Shape", kKernelInt), &ColorBox::shape);
  f.AddAsMade("border_style", RegisteredTypeOr("BorderStyle", kKernelInt), &ColorBox::border_style);
}

}  // namespace

void InitializeValueInputClasses() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* sizable = RegisteredType("Sizable");
  // The last test makes a second call do nothing. A missing base type stops everything before the
  // first class is made, so no half of the set appears.
  if (!g_scriptContext || !frame || !sizable || RegisteredType("SetValueInput")) return;
  ObjType* entries = RegisterSetValueInputName();
  if (!entries) return;
  RegisterSetValueInput(frame, entries);
  RegisterValueDisplay(frame);
  RegisterColorBox(sizable);
  // This class gets no fields, events or methods here; only its inherited "layout" is declared
  // again.
  new MakingClass<PaletteDisplay>("PaletteDisplay", frame);
  RedeclareAsMade(RegisteredType("PaletteDisplay"), {"layout"});
  RegisterMultiThumbSlider(sizable);
  RegisterImageInputClass();
}
