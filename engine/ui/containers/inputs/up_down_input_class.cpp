// The script set "UpDownStyle" and the class "UpDownInput" (on "DropItem")
// with its natives.
#include <cmath>

#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/containers/inputs/up_down_input_array.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

UpDownInput* UpDownInputOf(NamedObject* self) { return dynamic_cast<UpDownInput*>(self); }

// Changes the value and the slider's stored position without drawing; a single UpdateSelf follows
// if the script asked for it. A missing value argument changes nothing.
unsigned long SetValueNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kVal, kUpdate };
  UpDownInput* input = UpDownInputOf(self);
  const std::optional<double> v = drawable_natives::NumberArg(args, kVal);
  // A value that is no number (NaN, infinity) leaves the input as it is.
  if (!input || !v || !std::isfinite(*v)) return 0;
  input->SetValue(*v, false);
  input->UpdateSlide(false);
  if (drawable_natives::UpdateArg(args, kUpdate)) input->UpdateSelf(0);
  return 0;
}

unsigned long GetValueNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  UpDownInput* input = UpDownInputOf(self);
  result.Clearance();
  TaggedValue number(KernelTag(kKernelDouble), ZeroValue());
  number.value.d = input ? input->GetValue() : 0;
  // The plain double is put in place first and serves as the answer when the input has no value
  // type or the conversion below fails.
  result = number;
  if (!input || !input->val_type) return 0;
  TaggedValue typed(input->val_type, ZeroValue());
  // A negative return means the conversion failed; the half-made value is then released and the
  // double stays. An absent input reads as 0.
  if (input->val_type->InstanceConvertFrom(typed, number, nullptr) >= 0)
    result = typed;
  else
    typed.Clearance();
  return 0;
}

unsigned long SetScalarUnitNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUnit, kUpdate };
  UpDownInput* input = UpDownInputOf(self);
  // A missing argument becomes -1, which the range test below turns away like an unknown unit.
  const int unit = object_natives::IntArg(args, kUnit, -1);
  // Codes outside the five units leave the input as it is.
  if (input && unit >= 0 && unit <= 4)
    input->SetScalarUnit(static_cast<unsigned short>(unit), drawable_natives::UpdateArg(args, kUpdate));
  return 0;
}

unsigned long SetResolutionNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kResolution, kUpdate };
  // A call without the argument writes the present resolution back, so it has no effect.
  if (UpDownInput* input = UpDownInputOf(self))
    input->resolution = object_natives::IntArg(args, kResolution, input->resolution);
  return 0;
}

unsigned long PopEditNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kTitle };
  UpDownInput* input = UpDownInputOf(self);
  // Both the input and its text part have to exist, since the title goes to the text's own popup
  // editor.
  if (input && input->input) input->input->StartPopupEdit(object_natives::TextArg(args, kTitle));
  return 0;
}

ObjType* RegisterUpDownStyle() {
  auto* style = new TypeSet("UpDownStyle");
  // The position in this list is the number a name gets: ForceMin is 0, FixedGeoScalar 6 and
  // CustomScaling 8. A name inserted before the end renumbers those after it, and the numbers have
  // to agree with the style bits the C++ code tests.
  const char* names[] = {"ForceMin",  "ForceMax",       "AdjustMin", "AdjustMax",    "NoSlidePop",
                         "NoBorder", "FixedGeoScalar", "UseSlide",  "CustomScaling"};
  int bit = 0;
  for (const char* name : names) style->AddName(name, bit++);
  return style;
}

UpDownInputArray* ArrayOf(NamedObject* self) { return dynamic_cast<UpDownInputArray*>(self); }

unsigned long ArraySetValueNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kIndex, kVal };
  UpDownInputArray* array = ArrayOf(self);
  const std::optional<double> index = drawable_natives::NumberArg(args, kIndex);
  const std::optional<double> v = drawable_natives::NumberArg(args, kVal);
  // The index is checked for presence here and read as a whole number below. An index with no
  // input behind it changes no value, but the array is still redrawn.
  if (!array || !index || !v || !std::isfinite(*v)) return 0;
  array->SetValueAt(object_natives::IntArg(args, kIndex, -1), *v, false);
  array->UpdateSelf(0);
  return 0;
}

unsigned long ArrayGetValueNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kIndex };
  UpDownInputArray* array = ArrayOf(self);
  result.Clearance();
  TaggedValue number(KernelTag(kKernelDouble), ZeroValue());
  // The answer stays a plain double and is not converted to val_type, unlike GetValue of a single
  // input. A missing or out-of-range index gives 0, which a script cannot tell from a stored 0.
  number.value.d = array ? array->GetValueAt(object_natives::IntArg(args, kIndex, -1)) : 0;
  result = number;
  return 0;
}

unsigned long ArraySetScalarUnitNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUnit, kUpdate };
  UpDownInputArray* array = ArrayOf(self);
  const int unit = object_natives::IntArg(args, kUnit, -1);
  // The same range of units as for a single input; the array hands the unit on to its inputs and
  // redraws once.
  if (array && unit >= 0 && unit <= 4)
    array->SetScalarUnit(static_cast<unsigned short>(unit), drawable_natives::UpdateArg(args, kUpdate));
  return 0;
}

void RegisterArray(ObjType* style) {
  // Without the base class the array is left unregistered, and nothing has been created yet that
  // would need undoing.
  ObjType* base = RegisteredType("Sizable");
  if (!base) return;
  auto* cls = new MakingClass<UpDownInputArray>("UpDownInputArray", base);
  DeclareEvents(cls, {
      {"OnValueChanged", {}},
  });
  SampleFields<UpDownInputArray> f(cls);
  f.Add("lockable", KernelType(kKernelBool), &UpDownInputArray::lockable);
  // Assigning this field from a script is what AllowAttrChange and WhenAttributeChanged of the
  // array watch for by the member's address, so that references and connections follow the new
  // lock.
  f.Add("lock", RegisteredTypeOrObject("AbstractButton"), &UpDownInputArray::lock);
  f.Add("val_type", KernelType(kKernelType), &UpDownInputArray::val_type);
  ObjType* number = KernelType(kKernelDouble);
  f.Add("max_val", number, &UpDownInputArray::max_val);
  f.Add("min_val", number, &UpDownInputArray::min_val);
  f.Add("inc_val", number, &UpDownInputArray::inc_val);
  // The size is the one field here with an explicit default, equal to the member's initial value
  // in C++. If one of the two changes, the other has to follow.
  Value two = ZeroValue();
  two.i = 2;
  f.Add("size", KernelType(kKernelInt), &UpDownInputArray::size, two);
  f.Add("icon", RegisteredTypeOr("Bitmap", kKernelObject), &UpDownInputArray::icon);
  f.Add("val_list", KernelType(kKernelDoubles), &UpDownInputArray::val_list);
  f.Add("info", KernelType(kKernelString), &UpDownInputArray::info);
  // The set is the same object that the single input uses, because MakeInputs copies the array's
  // style bits unchanged into its inputs.
  f.Add("style", style, &UpDownInputArray::style);
  AddNativeMethods(cls,
                   {
                       {"SetValue", nullptr, ArraySetValueNative, {{"index", "Int"}, {"val", "Double"}}},
                       {"GetValue", "Double", ArrayGetValueNative, {{"index", "Int"}}},
                       {"SetScalarUnit", nullptr, ArraySetScalarUnitNative, {{"unit", "ScalarUnit"}, {"update", "Bool"}}},
                   },
                   1, RegisteredTypeOrObject);
}

void RegisterUpDownInput(ObjType* base, ObjType* style) {
  auto* cls = new MakingClass<UpDownInput>("UpDownInput", base);
  // OnValueChanging is raised by SliderMoved while a thumb is being dragged, so a handler may run
  // many times before the value is committed.
  DeclareEvents(cls, {
      {"OnValueChanged", {}},
      {"OnValueChanging", {}},
      {"OnEnterPressed", {}},
  });
  SampleFields<UpDownInput> f(cls);
  f.Add("back", RegisteredTypeOrObject("AbstractButton"), &UpDownInput::back);
  f.Add("forward", RegisteredTypeOrObject("AbstractButton"), &UpDownInput::forward);
  f.Add("input", RegisteredTypeOrObject("TextInput"), &UpDownInput::input);
  f.Add("slide", RegisteredTypeOrObject("Scale"), &UpDownInput::slide);
  f.Add("val_type", KernelType(kKernelType), &UpDownInput::val_type);
  ObjType* number = KernelType(kKernelDouble);
  f.Add("val", number, &UpDownInput::val);
  f.Add("max_val", number, &UpDownInput::max_val);
  f.Add("min_val", number, &UpDownInput::min_val);
  f.Add("inc_val", number, &UpDownInput::inc_val);
  f.Add("icon", RegisteredTypeOr("Bitmap", kKernelObject), &UpDownInput::icon);
  f.Add("resolution", KernelType(kKernelInt), &UpDownInput::resolution);
  f.Add("slide_width", KernelType(kKernelGeoScalar), &UpDownInput::slide_width);
  // The inherited member is switched off before the class adds its own field under the same name,
  // so that a script's "style" means the UpDownStyle bits.
  cls->DisableMember("style");
  f.Add("style", style, &UpDownInput::style);
  AddNativeMethods(cls,
                   {
                       {"SetValue", nullptr, SetValueNative, {{"val", "Double"}, {"update", "Bool"}}},
                       {"GetValue", "Double", GetValueNative, {}},
                       {"SetScalarUnit", nullptr, SetScalarUnitNative, {{"unit", "ScalarUnit"}, {"update", "Bool"}}},
                       {"SetResolution", nullptr, SetResolutionNative, {{"resolution", "Int"}, {"update", "Bool"}}},
                       {"PopEdit", nullptr, PopEditNative, {{"title", "String"}}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void InitializeUpDownInputClasses() {
  ObjType* base = RegisteredType("DropItem");
  // A repeated call ends here because the class is already registered; a missing script context or
  // base class ends it too. Checking before RegisterUpDownStyle avoids creating a second set.
  if (!g_scriptContext || !base || RegisteredType("UpDownInput")) return;
  // The style set has to exist first, as both classes declare a field of that type.
  ObjType* style = RegisterUpDownStyle();
  RegisterUpDownInput(base, style);
  RegisterArray(style);
}
