// The script class "ImageInput": its attributes and native methods.
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/menus/image_input.h"

namespace {

using object_natives::values::SetText;

ImageInput* InputOf(NamedObject* self) { return dynamic_cast<ImageInput*>(self); }

unsigned long GetFilePath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ImageInput* input = InputOf(self);
  const std::string text = input ? input->FilePathValue() : std::string();
  // An empty value is handed over as null, so an input without a path and an object that is no
  // ImageInput give the same result.
  SetText(result, text.empty() ? nullptr : text.c_str(), kKernelString);
  return 0;
}

unsigned long GetImage(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ImageInput* input = InputOf(self);
  ObjType* type = KernelType(kKernelImageStruct);
  if (!type) return 0;
  // `entry` stays null without an input or a picture; its address is passed on either way, so the
  // result is still filled in through the ImageStruct type.
  DataShared* entry = input && input->picture ? input->picture->pixmap : nullptr;
  type->GetInstanceValue(&entry, result, 0);
  return 0;
}

unsigned long OpenImageBrowser(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (ImageInput* input = InputOf(self)) input->OpenImageBrowser();
  return 0;
}

Value True() {
  Value v = ZeroValue();
  v.w = 1;
  return v;
}

}  // namespace

void RegisterImageInputClass() {
  ObjType* sizable = RegisteredType("Sizable");
  // Does nothing without a script context or "Sizable", and a second call finds the class
  // registered and returns, so it is declared once.
  if (!g_scriptContext || !sizable || RegisteredType("ImageInput")) return;
  auto* cls = new MakingClass<ImageInput>("ImageInput", sizable);
  RedeclareAsMade(RegisteredType("ImageInput"), {"width", "height", "draw_style"});
  // The names must match the texts given to CallHandler, and "file" the argument OpenImageBrowser
  // adds for "OnSelectAsk".
  DeclareEvents(cls, {
      {"OnSelect", {}},
      {"OnAskOpenPath", {}},
      {"OnOpenBrowser", {}},
      {"OnSelectAsk", {{"file", "String"}}},
      {"OnMenuActivate", {{"menu", "String"}}},
  });
  {
    // The inner block ends the life of `f` before the native methods are added.
    SampleFields<ImageInput> f(cls);
    f.Add("path", KernelType(kKernelFileName), &ImageInput::path);
    f.Add("original_path", KernelType(kKernelFileName), &ImageInput::original_path);
    f.Add("dialogue_title", KernelType(kKernelString), &ImageInput::dialogue_title);
    f.Add("catagory", KernelType(kKernelString), &ImageInput::catagory);
    f.Add("sub_cat", KernelType(kKernelString), &ImageInput::sub_cat);
    f.Add("show_trans_color", KernelType(kKernelBool), &ImageInput::show_trans_color);
    // The default is given outright because it is not zero; it agrees with the member's
    // initialiser of 1.
    f.Add("start_at_default", KernelType(kKernelBool), &ImageInput::start_at_default, True());
    f.Add("no_remove", KernelType(kKernelBool), &ImageInput::no_remove);
  }
  // The functions named here are the free ones above, not the members of ImageInput; a null result
  // type marks a method that returns nothing.
  AddNativeMethods(cls,
                   {
                       {"GetFilePath", "String", GetFilePath, {}},
                       {"GetImage", "ImageStruct", GetImage, {}},
                       {"OpenImageBrowser", nullptr, OpenImageBrowser, {}},
                   },
                   1, RegisteredTypeOrObject);
}
