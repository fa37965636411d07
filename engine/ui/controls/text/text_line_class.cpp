// The script class "TextInput" (on "Drawable") with its flag set
// "TextLineStyle", after the caret classes.
#include "engine/platform/drop_list_natives.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/controls/text/carret.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/controls/text/text_line_popup.h"

namespace {

// Field flags: an attribute that names a drawable, and the second name of
// the caret attribute.
constexpr unsigned kInputDrawableField = 0x400;
constexpr unsigned kInputSecondNameField = 0x10000;

// Script objects of class "TextInput" are TextLine instances: NewObject hands on the class's own
// id together with the name and parent it was given.
class TextInputClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new TextLine(ClassID(), name, parent);
  }
};

// The enum gives the position of each argument and must keep the order of the parameter list
// registered for "SetText" below. With the last argument set, SaveContent runs after the new text
// is in place, the same call GrabKeyboard makes when editing starts.
unsigned long SetTextNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText, kUpdate, kRefreshOldContent };
  TextLine* input = TextLineOf(self);
  if (!input) return 0;
  const char* value = object_natives::TextArg(args, kText);
  // A missing text argument empties the input, and a missing update argument counts as true.
  input->ResetText(value ? value : "", object_natives::BoolArg(args, kUpdate, true));
  if (object_natives::BoolArg(args, kRefreshOldContent, false)) input->SaveContent();
  return 0;
}

// The title may be null; the Ctrl+Enter key and the "EditText" menu entry open the same popup with
// no title.
unsigned long PopEditNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kTitle };
  if (TextLine* input = TextLineOf(self)) input->StartPopupEdit(object_natives::TextArg(args, kTitle));
  return 0;
}

// The place of a name in the table is its bit number, from 0 for "MutiLine" to 15 for
// "NumberOnly". A name put in the middle would renumber the ones after it, so new names belong at
// the end.
void RegisterTextLineStyle() {
  auto* style = new TypeSet("TextLineStyle");
  const char* names[] = {"MutiLine", "HyperText",   "Lowercase",     "Uppercase",  "Password",    "ShowMark",
                         "ReadOnly", "CommandLine", "AlignLeft",     "AlignRight", "AlignCenter", "AlignTab",
                         "AutoWrap", "AutoExpand",  "LimitedExpand", "NumberOnly"};
  unsigned short bit = 0;
  for (const char* name : names) style->AddName(name, bit++);
}

// Builds a sample TextLine with no name or parent, so that field places can be taken from the
// addresses of its members and some defaults from its freshly constructed values.
void AddTextInputFields(ObjClass* cls) {
  auto* s = new TextLine(cls->ClassID(), nullptr, nullptr);
  auto field = [&](const char* name, ObjType* type, FieldPlace place, Value fallback = ZeroValue()) {
    return cls->AddField(name, type, place, fallback, 1);
  };
  // Falls back to a plain int when the set is not registered, which is why RegisterTextLineStyle
  // has to run before this function.
  field("style", RegisteredTypeOr("TextLineStyle", kKernelInt), FieldAt(s, &s->style));
  field("width", KernelType(kKernelGeoDimension), FieldAt(s, &s->width));
  field("height", KernelType(kKernelGeoDimension), FieldAt(s, &s->height));
  MarkField(field("caret", KernelType(kKernelDrawable), FieldAt(s, &s->caret)), kInputDrawableField);
  // A second name for the same member as "caret": writing either one changes the same value.
  MarkField(field("carret", KernelType(kKernelDrawable), FieldAt(s, &s->caret)), kInputSecondNameField);
  field("font_name", KernelType(kKernelString), FieldAt(s, &s->font_name));
  DefaultAsMade(field("font_style", RegisteredTypeOr("FontStyle", kKernelAny), FieldAt(s, &s->font_style)), s);
  field("font_weight", KernelType(kKernelFontWeight), FieldAt(s, &s->font_weight));
  field("font_size", KernelType(kKernelFontSize), FieldAt(s, &s->font_size));
  field("char_set", RegisteredTypeOr("CharSet", kKernelAny), FieldAt(s, &s->char_set));
  DefaultAsMade(field("color", KernelType(kKernelColor), FieldAt(s, &s->color)), s);
  DefaultAsMade(field("bkg_color", KernelType(kKernelColor), FieldAt(s, &s->bkg_color)), s);
  field("buff_size", KernelType(kKernelInt), FieldAt(s, &s->buff_size));
  field("text", KernelType(kKernelString), FieldAt(s, &s->text));
  // Without the explicit 3 the fallback would be the zero value that the lambda supplies.
  field("border_style", RegisteredTypeOr("BorderStyle", kKernelAny), FieldAt(s, &s->border_style),
        IntValue(3));
  field("max_width", KernelType(kKernelGeoScalar), FieldAt(s, &s->max_width));
  field("info", KernelType(kKernelString), FieldAt(s, &s->info));
  field("cookie", KernelType(kKernelString), FieldAt(s, &s->cookie));
  // The sample can go only now, because FieldAt and DefaultAsMade above are handed its address.
  TreeNode::Free(s);
}

}  // namespace

// May be called again: once "TextInput" is registered it returns before making a second class. The
// style set comes first, then the class, then its events, fields and methods, since the fields
// look the style set up by name.
void InitializeTextInputClasses() {
  InitializeCaretClasses();
  if (!g_scriptContext || RegisteredType("TextInput")) return;
  g_cookieEditDialogue = StartCookieEditDialogue;
  RegisterTextLineStyle();
  auto* input = new TextInputClass("TextInput", KernelType(kKernelDrawable));
  // The names must match the strings passed to CallHandler: KeyEnter_Handler raises the first,
  // WhenTextureChanged the second.
  DeclareEvents(input, {
      {"OnEnterPressed", {}},
      {"OnTextChanged", {}},
  });
  AddTextInputFields(input);
  AddNativeMethods(input,
                   {
                       {"SetText",
                        nullptr,
                        SetTextNative,
                        {{"text", "String"}, {"update", "Bool"}, {"refresh_old_content", "Bool", ZeroValue()}}},
                       {"GetTextInput", "String", DropListGetTextInput, {}},
                       {"PopEdit", nullptr, PopEditNative, {{"title", "String"}}},
                   },
                   1, RegisteredTypeOrObject);
}
